/*
 * Turns the objects of an estimate into rows of cell texts with column totals. Each of the three
 * DataTable methods sets the headers, sorts its source list in place, then for every object it
 * takes appends a row, fills it and adds to the sums, which are stored last. Writing and reading
 * share one current row: Append moves it to the new row, so a reader calls First before walking
 * with Next until Eof. SetHeaders must come before FillRow and SetSummary, because both look the
 * columns up in FHeaders.
 */
#include "estimate/Un_DataExport.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/FiltrKlawChisla.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_BaseHelpers.h"

namespace estimate {

using CT = TColumnType;

std::string ExportNumberText(double value, int32_t digits) {
  if (digits >= 0) return stoverk::FormatRounded(digits, value, static_cast<char>(orv::kDecimalSeparator));
  char buf[64];
  // Up to 15 significant digits, which a double can carry without showing its binary rest: 0.1
  // gives "0.1", not a long tail.
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

double ExportTextNumber(const std::string& text) {
  std::string t = orv::Trim(text);
  for (char& c : t)
    if (c == ',') c = '.';
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text has to be a number: "12,5" gives 12.5, while "12 m" stops at the blank and
  // gives 0, as does an empty text.
  return r.ec == std::errc() && r.ptr == t.data() + t.size() ? v : 0;
}

std::string TExportData::TExHeader::FullName() const {
  return orv::Trim(FFName + " " + FSName);
}

bool TExportData::TExHeader::IsText() const {
  return HeadType == CT::ctArticle || HeadType == CT::ctName || HeadType == CT::ctMeasure || HeadType == CT::ctNote;
}

int32_t TExportData::CountVisible() const {
  int32_t n = 0;
  for (const auto& [i, h] : FHeaders)
    if (h.Visible) ++n;
  return n;
}

void TExportData::Append() {
  // Rows are never removed, so the row count is the next free key and the keys run from 0 without
  // gaps, as Eof needs.
  const int32_t index = CountRow();
  FRow[index];
  FCurrentRow = index;
}

std::string TExportData::GetColumn(int32_t col) const {
  auto row = FRow.find(FCurrentRow);
  if (row == FRow.end()) return std::string();
  auto cell = row->second.find(col);
  return cell == row->second.end() ? std::string() : cell->second;
}

int32_t TExportData::IndexOfColumnType(TColumnType type) const {
  for (const auto& [i, h] : FHeaders)
    if (h.HeadType == type) return i;
  return -1;
}

void TExportData::SetColumn(int32_t col, const std::string& value) {
  auto row = FRow.find(FCurrentRow);
  if (row == FRow.end()) return;
  row->second.emplace(col, value);
}

void TExportData::SetSummary(TColumnType type, const std::string& value) {
  FSummary.emplace(IndexOfColumnType(type), value);
}

bool TExportData::PairStart(TColumnType a, TColumnType b, int32_t index) const {
  // Only the neighbour has to be visible; the flag of the column at index itself is not looked at.
  // At the last column there is no neighbour, so the answer is false.
  auto x = FHeaders.find(index), y = FHeaders.find(index + 1);
  if (x == FHeaders.end() || y == FHeaders.end() || !y->second.Visible) return false;
  const CT p = x->second.HeadType, q = y->second.HeadType;
  return (p == a && q == b) || (p == b && q == a);
}

bool TExportData::PairEnd(TColumnType a, TColumnType b, int32_t index) const {
  auto x = FHeaders.find(index), y = FHeaders.find(index - 1);
  if (x == FHeaders.end() || y == FHeaders.end() || !y->second.Visible) return false;
  const CT p = x->second.HeadType, q = y->second.HeadType;
  return (p == a && q == b) || (p == b && q == a);
}

void TExportData::SetHeaders(const TListColumns& columns) {
  FHeaders.clear();
  for (int32_t i = 0; i < columns.Count(); ++i) {
    const TOutColumns& c = columns.Items(i);
    // Hidden columns keep their index, so a cell key is the column's place in the full set, not
    // among the visible ones.
    FHeaders[i] = {c.FirstName(), c.SecondName(), c.TypeColumn(), columns.ItemVisible(i)};
  }
}

void TExportData::AppendObject(const TEstimateObject& obj) {
  Append();
  // The negative keys cannot meet a column index, which starts at 0, so the group data travel in
  // the same map as the cells.
  SetColumn(GroupIDKey, std::to_string(obj.ParentID_GR()));
  SetColumn(GroupNameKey, obj.ParentGroupName());
}

// Goes by the headers and writes a cell only where the column applies to the object's kind;
// elsewhere GetColumn later gives an empty text. The meaning of amount depends on the caller: the
// total count for materials, 0 for operations, the order price for cost items.
void TExportData::FillRow(const TEstimateObject& obj, double amount, const TOptionEstimate& options) {
  const int32_t pd = options.DigitsPrice(), cd = options.DigitsCount();
  const auto* mat = dynamic_cast<const TEstimateMaterial*>(&obj);
  const auto* opr = dynamic_cast<const TEstimateOperation*>(&obj);
  const auto* cost = dynamic_cast<const TEstimateCosts*>(&obj);
  for (const auto& [i, h] : FHeaders) {
    switch (h.HeadType) {
    case CT::ctArticle: SetColumn(i, obj.Article()); break;
    case CT::ctName: SetColumn(i, obj.Name()); break;
    case CT::ctMeasure:
      if (mat) SetColumn(i, mat->Measure());
      if (opr) SetColumn(i, opr->Measure());
      break;
    case CT::ctPrice:
      if (mat) SetColumn(i, ExportNumberText(mat->Price(), pd));
      if (opr) SetColumn(i, ExportNumberText(opr->Price(), pd));
      break;
    case CT::ctCalcCount: SetColumn(i, ExportNumberText(amount, cd)); break;
    case CT::ctCoef:
      if (mat) SetColumn(i, ExportNumberText(mat->Coef(), -1));
      break;
    case CT::ctCountProduct:
      // With an amount of 2.5, a coefficient of 1.1 and 2 count digits the cell holds "2.75".
      // Operations leave amount aside and take CountTotal, since their caller passes 0.
      if (mat) SetColumn(i, ExportNumberText(amount * mat->Coef(), cd));
      if (opr) SetColumn(i, ExportNumberText(obj.CountTotal(), cd));
      break;
    case CT::ctPriceProduct: SetColumn(i, ExportNumberText(obj.PriceEstimate(), pd)); break;
    case CT::ctCountOrder:
      if (mat) SetColumn(i, ExportNumberText(mat->CountCurrentOrder(options.HasMatAftRound(), false), cd));
      if (opr) SetColumn(i, ExportNumberText(opr->CountCurrentOrder(options.HasOprAftRound(), false), cd));
      break;
    case CT::ctPriceOrder:
      if (mat) SetColumn(i, ExportNumberText(mat->PriceCurrentOrder(options.HasMatAftRound(), false), pd));
      if (opr) SetColumn(i, ExportNumberText(opr->PriceCurrentOrder(options.HasOprAftRound(), false), pd));
      if (cost) SetColumn(i, ExportNumberText(amount, pd));
      break;
    case CT::ctNote: SetColumn(i, obj.Note()); break;
    case CT::ctLabourProduct:
      if (opr) SetColumn(i, ExportNumberText(opr->LabourRatio(), cd));
      break;
    case CT::ctLabourOrder:
      if (opr) SetColumn(i, ExportNumberText(opr->LabourRatioCurrentOrder(options.HasOprAftRound()), cd));
      break;
    case CT::ctOutputNorm:
      if (opr) SetColumn(i, ExportNumberText(opr->OutputNorm(), -1));
      break;
    case CT::ctAttCount:
    case CT::ctHandCount: break;
    }
  }
}

namespace {
bool PassesFilter(const TEstimateObject& obj, const std::string& tableClasses) {
  return stoverk::ClassCodesOverlap(obj.ClassLabel(), tableClasses, true);
}
} // namespace

void TExportData::DataTableMaterial(TEstimate& source, const std::string& tableClasses,
                                    const TOptionEstimate& options) {
  SetHeaders(options.ColumnsOutMat());
  TListEstimateObject& list = source.ListObjectMat();
  list.SortByName();
  double sumProduct = 0, sumOrder = 0;
  for (int32_t k = 0; k < list.Count(); ++k) {
    const TEstimateObject& obj = list.Items(k);
    if (!PassesFilter(obj, tableClasses)) continue;
    const double amount = obj.CountTotal();
    // Leaves out materials whose count is practically zero, and their prices with them, since the
    // sums are taken further down. The absolute value keeps negative counts in the table.
    if (std::abs(amount) < 1e-8) continue;
    AppendObject(obj);
    FillRow(obj, amount, options);
    // Sums take unrounded prices, so a total may differ from the sum of the shown cells: three
    // prices of 0.333 at 2 digits show 0.33 each, but the total of 0.999 rounds to 1.
    sumProduct += obj.PriceEstimate();
    sumOrder += obj.PriceCurrentOrder(options.HasMatAftRound(), false);
  }
  SetSummary(CT::ctPriceProduct, ExportNumberText(sumProduct, options.DigitsPrice()));
  SetSummary(CT::ctPriceOrder, ExportNumberText(sumOrder, options.DigitsPrice()));
}

void TExportData::DataTableOperation(TEstimate& source, const std::string& tableClasses,
                                     const TOptionEstimate& options) {
  SetHeaders(options.ColumnsOutOper());
  TListEstimateObject& list = source.ListObjectOpr();
  list.SortByParentName();
  double labour = 0, labourOrder = 0, sumProduct = 0, sumOrder = 0;
  for (int32_t k = 0; k < list.Count(); ++k) {
    const TEstimateObject& obj = list.Items(k);
    if (!PassesFilter(obj, tableClasses)) continue;
    AppendObject(obj);
    FillRow(obj, 0, options);
    if (const auto* opr = dynamic_cast<const TEstimateOperation*>(&obj)) {
      labour += opr->LabourRatio();
      labourOrder += opr->LabourRatioCurrentOrder(options.HasOprAftRound());
    }
    sumProduct += obj.PriceEstimate();
    sumOrder += obj.PriceCurrentOrder(options.HasOprAftRound(), false);
  }
  SetSummary(CT::ctLabourProduct, ExportNumberText(labour, options.DigitsCount()));
  SetSummary(CT::ctLabourOrder, ExportNumberText(labourOrder, options.DigitsCount()));
  SetSummary(CT::ctPriceProduct, ExportNumberText(sumProduct, options.DigitsPrice()));
  SetSummary(CT::ctPriceOrder, ExportNumberText(sumOrder, options.DigitsPrice()));
}

void TExportData::DataTableCosts(TEstimate& source, const std::string& tableClasses, const TOptionEstimate& options) {
  SetHeaders(options.ColumnsOutCost());
  TListEstimateObject& list = source.ListObjectCost();
  list.SortByParentName();
  double sumProduct = 0, sumOrder = 0;
  for (int32_t k = 0; k < list.Count(); ++k) {
    const TEstimateObject& obj = list.Items(k);
    if (!PassesFilter(obj, tableClasses)) continue;
    // Worked out once for both the row and the sum. Cost items pass both rounding flags, for
    // materials and for operations, where the other two tables pass their own flag and false.
    const double amount = obj.PriceCurrentOrder(options.HasMatAftRound(), options.HasOprAftRound());
    AppendObject(obj);
    FillRow(obj, amount, options);
    sumProduct += obj.PriceEstimate();
    sumOrder += amount;
  }
  SetSummary(CT::ctPriceProduct, ExportNumberText(sumProduct, options.DigitsPrice()));
  SetSummary(CT::ctPriceOrder, ExportNumberText(sumOrder, options.DigitsPrice()));
}

} // namespace estimate
