/*
 * Sums the prices of estimate items per output table and writes the resulting grid to a workbook
 * or a text file. SummaryByTables gives rows already formatted as text; both exports split a row
 * with Cells and match it by index with SummaryCaptions. Index 2 is the product sum in both lists,
 * the one column showProduct can hide, so the two orders have to stay the same.
 */
#include "estimate/Un_EstSummaryTab.h"

#include "base/Localization.h"
#include "estimate/Un_DataExport.h"
#include "formats/XlsWorkbook.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "stoverk/Un_BaseHelpers.h"

namespace estimate {

std::vector<TSummaryRow> SummaryByTables(const std::vector<TSummaryTable>& tables, const TListEstimateObject& items,
                                         int32_t orderCount, const TOptionEstimate& options) {
  std::vector<TSummaryRow> rows;
  const bool mat = options.HasMatAftRound(), opr = options.HasOprAftRound();
  for (const TSummaryTable& t : tables) {
    double product = 0, order = 0;
    for (int32_t i = 0; i < items.Count(); ++i) {
      const TEstimateObject& o = items.Items(i);
      // Every table scans all items, so an item whose classes overlap several tables counts in
      // each of them, and the rows need not add up to the estimate's total. A table without
      // matching items still gets a row, with zero sums.
      if (!stoverk::ClassCodesOverlap(o.ClassLabel(), t.EntryClasses, true)) continue;
      product += o.PriceEstimate();
      // Costs work out their order price from both switches. Materials and operations with their
      // own switch on add PriceEstAftRound as it stands, without the order count. The rest is
      // multiplied: a price of 12.5 with orderCount 4 adds 50.
      if (dynamic_cast<const TEstimateCosts*>(&o))
        order += o.PriceCurrentOrder(mat, opr);
      else if ((dynamic_cast<const TEstimateMaterial*>(&o) && mat) ||
               (dynamic_cast<const TEstimateOperation*>(&o) && opr))
        order += o.PriceEstAftRound();
      else
        order += orderCount * o.PriceEstimate();
    }
    rows.push_back({t.EntryClasses, t.Name, ExportNumberText(product, options.DigitsPrice()),
                    ExportNumberText(order, options.DigitsPrice())});
  }
  return rows;
}

std::vector<std::string> SummaryCaptions() {
  return {orv::TranslateStr("Входящие классы"), orv::TranslateStr("Наименование таблицы"),
          orv::TranslateStr("Стоимость в изделии"), orv::TranslateStr("Стоимость в заказе")};
}

namespace {
std::vector<std::string> Cells(const TSummaryRow& r) {
  return {r.Classes, r.Name, r.Product, r.Order};
}
} // namespace

void SaveSummaryToXLS(const std::vector<TSummaryRow>& rows, bool showProduct, const std::string& fileName) {
  orv::TXlsWorkbook book;
  orv::TXlsWorksheet& sheet = book.AddSheet(book.MakeSheetName(orv::TranslateStr("Сводная стоимость")));
  const std::vector<std::string> captions = SummaryCaptions();
  int32_t col = 0;
  for (int32_t c = 0; c < 4; ++c)
    if (c != 2 || showProduct) sheet.SetText(0, col++, captions[c]);
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string> cells = Cells(rows[r]);
    col = 0;
    for (int32_t c = 0; c < 4; ++c) {
      // col advances only for shown cells, so a hidden product sum leaves no gap: the order sum, c
      // = 3, then lands in sheet column 2.
      if (c == 2 && !showProduct) continue;
      // The sums are read back from their rounded text, so the sheet gets the rounded values and
      // not the full doubles.
      if (c >= 2)
        sheet.SetNumber(static_cast<int32_t>(r) + 1, col++, ExportTextNumber(cells[c]));
      else
        sheet.SetText(static_cast<int32_t>(r) + 1, col++, cells[c]);
    }
  }
  book.SaveToFile(fileName);
}

void SaveSummaryToTXT(const std::vector<TSummaryRow>& rows, bool showProduct, const std::string& fileName) {
  std::string out;
  const std::vector<std::string> captions = SummaryCaptions();
  for (int32_t c = 0; c < 4; ++c)
    if (c != 2 || showProduct) out += captions[c] + '\t';
  out += "\r\n";
  for (const TSummaryRow& r : rows) {
    const std::vector<std::string> cells = Cells(r);
    for (int32_t c = 0; c < 4; ++c)
      if (c != 2 || showProduct) out += cells[c] + '\t';
    out += "\r\n";
  }
  const std::string bytes = orv::Utf8ToAnsi(out);
  orv::WriteFileAtomically(fileName, bytes.data(), bytes.size());
}

} // namespace estimate
