/*
 * Turns a filled export model into one worksheet. Each of the three public methods builds its own
 * model and passes it to the shared FillSheet with its kind and title. The list of shown headers
 * fixes the sheet columns, so captions, data and totals stay aligned. The rows are read once with
 * the model's cursor, and the totals are then taken from its summary. Fonts and formats are added
 * to the sheet's workbook on each call.
 */
#include "estimate/Un_EstXLS.h"

#include <algorithm>
#include <vector>

#include "base/Localization.h"
#include "estimate/Un_EstSheetTable.h"

namespace estimate {

using CT = TColumnType;

namespace {

// The kind decides two things: materials get no group rows, and only operations get totals in the
// labour columns.
enum class TKind { Material, Operation, Costs };

// Heights are given in twips, 20 to a point: 648 / 20 = 32.4 points.
constexpr double TitleHeight = 648 / 20.0;  // points
constexpr double HeaderHeight = 580 / 20.0; // points
constexpr double GroupHeight = 360 / 20.0;  // points
// The width is in 256ths of a character: 2669 / 256 is about 10.4 characters.
constexpr double ColumnWidth = 2669 / 256.0;

void FillSheet(TExportData& d, TKind kind, const TEstimate& e, orv::TXlsWorksheet& sheet, orv::TXlsWorkbook& book,
               const char* title, const std::string& tableName) {
  orv::TXlsFont big;
  big.Height = 12;
  big.Bold = true;
  orv::TXlsFont bold;
  bold.Bold = true;
  const int32_t bigFont = book.AddFont(big), boldFont = book.AddFont(bold);
  orv::TXlsCellFormat f;
  f.Font = bigFont;
  f.HAlign = orv::TXlsHAlign::Center;
  f.VAlign = orv::TXlsVAlign::Center;
  const int32_t titleFmt = book.AddFormat(f);
  // The format is reset here so that the large title font does not carry over into the captions.
  f = {};
  f.HAlign = orv::TXlsHAlign::Center;
  f.VAlign = orv::TXlsVAlign::Top;
  f.Border = orv::TXlsBorder::Thin();
  const int32_t headerFmt = book.AddFormat(f);
  f = {};
  f.Border = orv::TXlsBorder::Thin();
  const int32_t boxFmt = book.AddFormat(f);
  // There is no reset here: the group format keeps the thin border just set for the boxed cells.
  f.Font = boldFont;
  f.HAlign = orv::TXlsHAlign::Left;
  f.VAlign = orv::TXlsVAlign::Center;
  const int32_t groupFmt = book.AddFormat(f);

  orv::TXlsPageSetup page;
  page.LeftMargin = page.RightMargin = page.TopMargin = 1;
  page.BottomMargin = 2;
  page.PrintNotes = true;
  sheet.SetPageSetup(page);

  // Maps a sheet column to its index in the model. With headers 0, 2 and 5 visible, sheet column 1
  // shows model column 2.
  std::vector<int32_t> shown;
  for (int32_t i = 0; i < d.CountHeaders(); ++i)
    if (d.GetHeader(i).Visible) shown.push_back(i);
  const int32_t n = static_cast<int32_t>(shown.size());
  // Without a visible column this stays 0 instead of -1, which keeps the merge ranges below valid.
  const int32_t last = std::max(n - 1, 0);

  sheet.SetText(0, 0, orv::TranslateFmt(title, {ShortDateText()}), titleFmt);
  sheet.Merge(0, 0, 0, last);
  sheet.SetRowHeight(0, TitleHeight);
  sheet.SetText(1, 0, orv::TranslateFmt("Таблица %s", {tableName}), titleFmt);
  sheet.Merge(1, 0, 1, last);
  sheet.SetText(3, 0, orv::TranslateStr("Заказ"));
  sheet.SetText(3, 1, e.OrderName());
  sheet.SetText(4, 0, orv::TranslateStr("Изделие"));
  sheet.SetText(4, 1, e.ProductName());
  sheet.SetText(5, 0, orv::TranslateStr("Заказчик"));
  sheet.SetText(5, 1, e.CustomerName());
  sheet.SetText(6, 0, orv::TranslateStr("Количество изделий в заказе"));
  sheet.SetNumber(6, 1, e.OrderCount());

  for (int32_t c = 0; c < n; ++c) {
    sheet.SetText(8, c, d.GetHeader(shown[c]).FullName(), headerFmt);
    sheet.SetColumnWidth(c, ColumnWidth);
  }
  sheet.SetRowHeight(8, HeaderHeight);

  int32_t row = 9;
  // Leading rows of group "0" get no group row, but the same group does after another one.
  // Identifiers 0, 7, 7, 0 give a group row before the first 7 and before the last 0.
  std::string lastGroup = "0";
  for (d.First(); !d.Eof(); d.Next()) {
    if (kind != TKind::Material && d.GetColumn(GroupIDKey) != lastGroup) {
      lastGroup = d.GetColumn(GroupIDKey);
      sheet.SetText(row, 0, d.GetColumn(GroupNameKey), groupFmt);
      // The whole range is formatted, not just the first cell, so the border runs along the full
      // merged row.
      sheet.SetRangeFormat({row, 0, row, last}, groupFmt);
      sheet.Merge(row, 0, row, last);
      sheet.SetRowHeight(row, GroupHeight);
      ++row;
    }
    for (int32_t c = 0; c < n; ++c) {
      const int32_t i = shown[c];
      const std::string text = d.GetColumn(i);
      // Columns that are not text are written as numbers, so the spreadsheet can calculate with
      // them.
      if (d.GetHeader(i).IsText())
        sheet.SetText(row, c, text, boxFmt);
      else
        sheet.SetNumber(row, c, ExportTextNumber(text), boxFmt);
    }
    ++row;
  }

  // The row counter now stands just below the last data row. Columns without a total are left
  // empty there.
  for (int32_t c = 0; c < n; ++c) {
    const CT type = d.GetHeader(shown[c]).HeadType;
    const bool total = type == CT::ctPriceProduct || type == CT::ctPriceOrder ||
                       (kind == TKind::Operation && (type == CT::ctLabourProduct || type == CT::ctLabourOrder));
    if (!total) continue;
    // The summary is keyed by the model's column index, not the sheet's. A column without an entry
    // shows 0.
    auto it = d.Summary().find(shown[c]);
    sheet.SetNumber(row, c, it == d.Summary().end() ? 0 : ExportTextNumber(it->second), boxFmt);
  }
}

} // namespace

// The classes go only to the model and the table name only to the second title line. The model
// must be filled before FillSheet reads its headers.
void TEstimateHelperXLS::SaveTableMaterialToFileXLS(TEstimate& estimate, orv::TXlsWorksheet& sheet,
                                                    const std::string& tableClasses, const std::string& tableName,
                                                    const TOptionEstimate& options) {
  TExportData d;
  d.DataTableMaterial(estimate, tableClasses, options);
  FillSheet(d, TKind::Material, estimate, sheet, sheet.Book(), "Расчет стоимости материалов и комплектующих на %s",
            tableName);
}

void TEstimateHelperXLS::SaveTableOperationToFileXLS(TEstimate& estimate, orv::TXlsWorksheet& sheet,
                                                     const std::string& tableClasses, const std::string& tableName,
                                                     const TOptionEstimate& options) {
  TExportData d;
  d.DataTableOperation(estimate, tableClasses, options);
  FillSheet(d, TKind::Operation, estimate, sheet, sheet.Book(), "Расчет стоимости работ по заказу на %s", tableName);
}

void TEstimateHelperXLS::SaveTableCostsToFileXLS(TEstimate& estimate, orv::TXlsWorksheet& sheet,
                                                 const std::string& tableClasses, const std::string& tableName,
                                                 const TOptionEstimate& options) {
  TExportData d;
  d.DataTableCosts(estimate, tableClasses, options);
  FillSheet(d, TKind::Costs, estimate, sheet, sheet.Book(), "Расчет стоимости заказа на %s", tableName);
}

} // namespace estimate
