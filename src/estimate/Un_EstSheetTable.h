// The estimate's tables printed on the host's specification sheets: the
// calling window makes a sheet and a new table on it, a builder fills the
// table from the export model (or, for the operations list of one panel,
// from the estimate directly) and answers whether it wrote a data row; the
// caller deletes the table again when it did not.
//
// Rows and columns count from 0; the merge codes are the host table's: 5
// centred both ways, 6 right-aligned and vertically centred, 0 its
// default, -1 merged without moving the texts.
#pragma once

#include <string>

#include "base/DrawingSpecif.h"
#include "estimate/Un_DataExport.h"

namespace estimate {

// The caption lines (the title, translated, with today's date for %s, "Таблица %s"
// with the form's name when there is one) and the header lines of order,
// product, customer and order count.
void FillSheetTableHeader(const TEstimate& estimate, orv::ISpecificTable& table, const std::string& titleFormat,
                          const std::string& formName);
bool FillMaterialSheetTable(TEstimate& estimate, orv::ISpecificTable& table, const std::string& formName,
                            const std::string& tableClasses, const TOptionEstimate& options);
bool FillOperationSheetTable(TEstimate& estimate, orv::ISpecificTable& table, const std::string& formName,
                             const std::string& tableClasses, const TOptionEstimate& options);
bool FillCostsSheetTable(TEstimate& estimate, orv::ISpecificTable& table, const std::string& formName,
                         const std::string& tableClasses, const TOptionEstimate& options);
// The operations of one panel with fixed columns, a worker's name and
// signature left empty.
bool FillPanelOperationsSheetTable(TEstimate& estimate, orv::ISpecificTable& table, const TOptionEstimate& options);

// Today in the short date form ("dd.mm.yyyy").
std::string ShortDateText();

} // namespace estimate
