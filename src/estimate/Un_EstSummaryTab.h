// "Сводная стоимость по таблицам": for every output table of a price
// window's kind, the classes it takes and what the items of those classes
// cost for one product and for the order, and the two exports of that
// grid (a workbook of the shown columns, tab-separated Windows-1251 text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "estimate/Un_EstSettings.h"
#include "estimate/Un_TypeEstimateData.h"

namespace estimate {

// An output table: its name and the class codes it takes.
struct TSummaryTable {
  std::string Name, EntryClasses;
};

struct TSummaryRow {
  std::string Classes, Name, Product, Order; // the sums rounded to the price digits
};

// One row per table in order; items of overlapping classes (the zero rule
// on) summed, the order part by the rounding switches of the settings.
std::vector<TSummaryRow> SummaryByTables(const std::vector<TSummaryTable>& tables, const TListEstimateObject& items,
                                         int32_t orderCount, const TOptionEstimate& options);

// The grid's captions ("Входящие классы", "Наименование таблицы",
// "Стоимость в изделии", "Стоимость в заказе"), translated.
std::vector<std::string> SummaryCaptions();
// The exports of the shown columns (showProduct: the product sum shown):
// a workbook of one sheet "Сводная стоимость" with captions in row 0 and
// the rows below (sums as numbers), and a text of the same with every
// cell followed by a tab and CR LF line ends. Errors of the file reach the
// caller; nothing already there is lost.
void SaveSummaryToXLS(const std::vector<TSummaryRow>& rows, bool showProduct, const std::string& fileName);
void SaveSummaryToTXT(const std::vector<TSummaryRow>& rows, bool showProduct, const std::string& fileName);

} // namespace estimate
