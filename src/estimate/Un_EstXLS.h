// The spreadsheet exports of the estimate's price tables: one worksheet
// filled from the export model with the shown columns in order. Rows from
// 0: the title (today's date) and "Таблица %s" merged over the columns,
// the order header in rows 3 to 6, the column captions in row 8 (boxed,
// width 2669/256 characters, height 580 twips), the data rows from row 9
// (boxed; operations and cost items under a group row whenever the group
// changes, the last group starting as "0"), then one totals row. The page
// has margins of 1 cm (2 cm at the bottom) and prints the cell notes.
// Creating the workbook and writing the file are the caller's.
#pragma once

#include <string>

#include "estimate/Un_DataExport.h"
#include "formats/XlsWorkbook.h"

namespace estimate {

class TEstimateHelperXLS {
public:
  static void SaveTableMaterialToFileXLS(TEstimate& estimate, orv::TXlsWorksheet& sheet,
                                         const std::string& tableClasses, const std::string& tableName,
                                         const TOptionEstimate& options);
  static void SaveTableOperationToFileXLS(TEstimate& estimate, orv::TXlsWorksheet& sheet,
                                          const std::string& tableClasses, const std::string& tableName,
                                          const TOptionEstimate& options);
  static void SaveTableCostsToFileXLS(TEstimate& estimate, orv::TXlsWorksheet& sheet, const std::string& tableClasses,
                                      const std::string& tableName, const TOptionEstimate& options);
};

} // namespace estimate
