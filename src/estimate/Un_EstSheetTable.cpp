/*
 * Turns estimate data into the cells of a host table. The three price builders each fill a local
 * TExportData and hand it to the shared FillTable, which writes two caption rows, the data rows
 * and a totals row. The panel builder does without the model and walks the estimate's operations
 * itself. Rows are appended one at a time and addressed through LastRow, so AddRow has to come
 * before the cells meant for that row.
 */
#include "estimate/Un_EstSheetTable.h"

#include <cstdio>

#include "base/Localization.h"
#include "platform/DateTime.h"
#include "platform/StrUtils.h"

namespace estimate {

using CT = TColumnType;

namespace {

enum class TKind { Material, Operation, Costs };

void AddRow(orv::ISpecificTable& t) {
  t.SetRowCount(t.GetRowCount() + 1);
}

int32_t LastRow(orv::ISpecificTable& t) {
  return t.GetRowCount() - 1;
}

void Cell(orv::ISpecificTable& t, int32_t col, int32_t row, const std::string& text) {
  t.SetCells(col, row, text.c_str());
}

// Gate in front of the model's pair tests: a column whose type number is not listed for the kind
// is never treated as half of a pair. The numbers are positions in TColumnType, so reordering that
// enum changes the result here.
bool PairType(TKind kind, CT type) {
  const int n = static_cast<int>(type);
  switch (kind) {
  case TKind::Material: return n >= 8 && n <= 11;
  case TKind::Operation: return (n >= 8 && n <= 11) || n == 13 || n == 14;
  case TKind::Costs: return n == 9 || n == 11;
  }
  return false;
}

// Costs tables pair only their price columns, materials also their counts, and operations their
// labour as well. IsPairEnd has to keep the same cases, because FillTable uses the two together to
// skip the second half of a pair.
bool IsPairStart(const TExportData& d, TKind kind, int32_t i) {
  if (!PairType(kind, d.GetHeader(i).HeadType)) return false;
  if (d.PairStart(CT::ctPriceProduct, CT::ctPriceOrder, i)) return true;
  if (kind == TKind::Costs) return false;
  if (d.PairStart(CT::ctCountProduct, CT::ctCountOrder, i)) return true;
  return kind == TKind::Operation && d.PairStart(CT::ctLabourProduct, CT::ctLabourOrder, i);
}

bool IsPairEnd(const TExportData& d, TKind kind, int32_t i) {
  if (!PairType(kind, d.GetHeader(i).HeadType)) return false;
  if (d.PairEnd(CT::ctPriceProduct, CT::ctPriceOrder, i)) return true;
  if (kind == TKind::Costs) return false;
  if (d.PairEnd(CT::ctCountProduct, CT::ctCountOrder, i)) return true;
  return kind == TKind::Operation && d.PairEnd(CT::ctLabourProduct, CT::ctLabourOrder, i);
}

bool IsTotalColumn(TKind kind, CT type) {
  if (type == CT::ctPriceProduct || type == CT::ctPriceOrder) return true;
  return kind == TKind::Operation && (type == CT::ctLabourProduct || type == CT::ctLabourOrder);
}

bool FillTable(TExportData& d, TKind kind, TEstimate& estimate, orv::ISpecificTable& t, const char* title,
               const std::string& formName) {
  // Leaves before touching the table, so an empty model adds no captions and no rows.
  if (d.CountRow() == 0) return false;
  FillSheetTableHeader(estimate, t, title, formName);
  // One column more than the visible ones, for the running number in column 0. Rows 0 and 1 take
  // the captions, so the data start at row 2.
  t.SetColCount(d.CountVisible() + 1);
  t.SetRowCount(2);
  Cell(t, 0, 0, orv::TranslateStr("№"));
  t.MergeCells(0, 0, 0, 1, 5);

  // The headers; a pair shares its first caption line over two columns.
  int32_t c = 1;
  // Model indexes of the visible columns, in order. The column shown[k] stands in table column k +
  // 1, which the data rows and the totals below rely on.
  std::vector<int32_t> shown;
  for (int32_t i = 0; i < d.CountHeaders(); ++i)
    if (d.GetHeader(i).Visible) shown.push_back(i);
  for (size_t k = 0; k < shown.size(); ++k) {
    const int32_t i = shown[k];
    const TExportData::TExHeader& h = d.GetHeader(i);
    // The second half of a pair was already written together with the first, which moved c on by
    // two. With shown = {0, 1, 4, 5} and a pair at 4 and 5, k = 2 fills table columns 3 and 4 and
    // sets c to 5, and k = 3 is skipped here.
    if (k > 0 && IsPairEnd(d, kind, i) && IsPairStart(d, kind, shown[k - 1])) continue;
    // A joint caption needs the partner to be the next visible column. When the partner is hidden,
    // the first half falls through and gets a caption of its own.
    if (IsPairStart(d, kind, i) && k + 1 < shown.size() && shown[k + 1] == i + 1) {
      Cell(t, c, 0, h.FFName);
      Cell(t, c, 1, h.FSName);
      Cell(t, c + 1, 1, d.GetHeader(i + 1).FSName);
      t.MergeCells(c, 0, c + 1, 0, 0);
      c += 2;
      continue;
    }
    if (h.HasSecondName()) {
      Cell(t, c, 0, h.FFName);
      Cell(t, c, 1, h.FSName);
      t.MergeCells(c, 0, c, 1, -1);
    } else {
      Cell(t, c, 0, h.FullName());
      t.MergeCells(c, 0, c, 1, 5);
    }
    ++c;
  }

  // The rows.
  std::string lastGroup;
  int32_t number = 0;
  const int32_t visible = d.CountVisible();
  for (d.First(); !d.Eof(); d.Next()) {
    if (kind != TKind::Material) {
      // A heading row is added when the group id differs from that of the previous row, so the
      // rows of a group have to arrive together or its heading repeats. Since lastGroup starts
      // empty, leading rows with an empty id get no heading.
      const std::string group = d.GetColumn(GroupIDKey);
      if (group != lastGroup) {
        AddRow(t);
        Cell(t, 1, LastRow(t), d.GetColumn(GroupNameKey));
        t.MergeCells(1, LastRow(t), visible, LastRow(t), 5);
        lastGroup = group;
      }
    }
    AddRow(t);
    const int32_t row = LastRow(t);
    // Material tables have no heading rows, so the number follows from the row: the first data row
    // is 2 and gives 1. The other kinds need a counter, because their headings use up row indexes
    // too.
    Cell(t, 0, row, std::to_string(kind == TKind::Material ? row - 1 : ++number));
    int32_t col = 1;
    for (int32_t i : shown)
      Cell(t, col++, row, d.GetColumn(i));
  }

  // The totals.
  AddRow(t);
  const int32_t row = LastRow(t);
  t.MergeCells(0, row, kind == TKind::Material ? 2 : 1, row, 6);
  Cell(t, 0, row, orv::TranslateStr("Итого") + " ");
  int32_t col = 1;
  for (int32_t i : shown) {
    if (IsTotalColumn(kind, d.GetHeader(i).HeadType)) {
      // The sums are keyed by model index, not by table column. A missing sum leaves its cell
      // empty, and col advances for every shown column so that later sums stay under their
      // captions.
      auto it = d.Summary().find(i);
      if (it != d.Summary().end()) Cell(t, col, row, it->second);
    }
    ++col;
  }
  return true;
}

} // namespace

// The 5th of March 2024 gives "05.03.2024": ten characters and the terminator, which fit the 16
// bytes.
std::string ShortDateText() {
  int y, mo, d, h, mi, s, ms;
  orv::DecodeDateTime(orv::Now(), y, mo, d, h, mi, s, ms);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, mo, y);
  return buf;
}

// Each c_str() here points into a string that may end with its statement, so the host table has to
// take the text during the call.
void FillSheetTableHeader(const TEstimate& estimate, orv::ISpecificTable& table, const std::string& titleFormat,
                          const std::string& formName) {
  table.AddCaptionLine(orv::TranslateFmt(titleFormat, {ShortDateText()}).c_str());
  if (!formName.empty()) table.AddCaptionLine(orv::TranslateFmt("Таблица %s", {formName}).c_str());
  table.AddHeaderLine(orv::TranslateStr("Заказ").c_str(), estimate.OrderName().c_str());
  table.AddHeaderLine(orv::TranslateStr("Изделие").c_str(), estimate.ProductName().c_str());
  table.AddHeaderLine(orv::TranslateStr("Заказчик").c_str(), estimate.CustomerName().c_str());
  table.AddHeaderLine(orv::TranslateStr("Количество изделий в заказе").c_str(),
                      std::to_string(estimate.OrderCount()).c_str());
}

bool FillMaterialSheetTable(TEstimate& estimate, orv::ISpecificTable& table, const std::string& formName,
                            const std::string& tableClasses, const TOptionEstimate& options) {
  TExportData d;
  d.DataTableMaterial(estimate, tableClasses, options);
  return FillTable(d, TKind::Material, estimate, table, "Расчет стоимости материалов и комплектующих на %s", formName);
}

bool FillOperationSheetTable(TEstimate& estimate, orv::ISpecificTable& table, const std::string& formName,
                             const std::string& tableClasses, const TOptionEstimate& options) {
  TExportData d;
  d.DataTableOperation(estimate, tableClasses, options);
  return FillTable(d, TKind::Operation, estimate, table, "Расчет стоимости работ по заказу на %s", formName);
}

bool FillCostsSheetTable(TEstimate& estimate, orv::ISpecificTable& table, const std::string& formName,
                         const std::string& tableClasses, const TOptionEstimate& options) {
  TExportData d;
  d.DataTableCosts(estimate, tableClasses, options);
  return FillTable(d, TKind::Costs, estimate, table, "Расчет стоимости заказа на %s", formName);
}

// The caption and header lines are written before the operations are looked at, so the table
// already has content when the answer is false. The group headings merge up to column 6, which
// ties them to the column count of 7.
bool FillPanelOperationsSheetTable(TEstimate& estimate, orv::ISpecificTable& t, const TOptionEstimate& options) {
  t.AddCaptionLine(orv::TranslateFmt("Список операций для панели %s", {estimate.CustomerName()}).c_str());
  t.AddHeaderLine(orv::TranslateStr("Заказ").c_str(), "");
  t.AddHeaderLine(orv::TranslateStr("Изделие").c_str(), estimate.ProductName().c_str());
  t.AddHeaderLine(orv::TranslateStr("Количество деталей").c_str(), std::to_string(estimate.OrderCount()).c_str());
  t.SetColCount(7);
  t.SetRowCount(2);
  const auto whole = [&](int32_t col, const char* caption) {
    Cell(t, col, 0, orv::TranslateStr(caption));
    t.MergeCells(col, 0, col, 1, 5);
  };
  const auto twoLines = [&](int32_t col, const char* first, const char* second) {
    Cell(t, col, 0, orv::TranslateStr(first));
    Cell(t, col, 1, orv::TranslateStr(second));
    t.MergeCells(col, 0, col, 1, -1);
  };
  whole(0, "№");
  whole(1, "Наименование операции");
  whole(2, "Ед. изм.");
  twoLines(3, "Объем", "(1 дет.)");
  twoLines(4, "Трудоемкость", "(1 дет.)");
  whole(5, "Фамилия");
  whole(6, "Подпись");

  TListEstimateObject& oprs = estimate.ListObjectOpr();
  // Sorting brings the operations of a group next to each other, which the heading test in the
  // loop needs. It reorders the estimate's own list, not a copy.
  oprs.SortByParentName();
  std::string lastGroup;
  int32_t number = 0;
  const int32_t cd = options.DigitsCount();
  for (int32_t k = 0; k < oprs.Count(); ++k) {
    const auto* o = dynamic_cast<const TEstimateOperation*>(&oprs.Items(k));
    if (!o) continue;
    // When the group name changes, this row becomes the heading and a second one is added for the
    // operation. The first operation of a named group gets its heading in row 2 and itself row 3
    // as number 1; the next of that group goes to row 4 as number 2.
    AddRow(t);
    if (o->ParentGroupName() != lastGroup) {
      Cell(t, 1, LastRow(t), o->ParentGroupName());
      t.MergeCells(1, LastRow(t), 6, LastRow(t), 5);
      lastGroup = o->ParentGroupName();
      AddRow(t);
    }
    const int32_t row = LastRow(t);
    Cell(t, 0, row, std::to_string(++number));
    Cell(t, 1, row, o->Name());
    Cell(t, 2, row, o->Measure());
    Cell(t, 3, row, ExportNumberText(o->CountHand(), cd));
    Cell(t, 4, row, ExportNumberText(o->LabourRatio(), cd));
  }
  return number > 0;
}

} // namespace estimate
