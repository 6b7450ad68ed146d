// The dBase III exports of the estimate: the three price tables of an
// estimate (one field per shown column that has a field, one record per
// row of the export model, no totals), the operations of a project's
// estimates in a fixed layout, and the order of an estimate as two files
// of fixed layout (the order and its composition) for an accounting
// program.
//
// Number fields have the price or count digits of the settings as their
// decimals; a money field (price, price per product and per order) holds
// 13 digits before the point, the other number fields are "digits + 7"
// wide. A value that does not fit its field ends the export with
// "Значение %s не помещается в поле %s" (the value and the field) instead
// of leaving asterisks in the file. A file that cannot be written ends the
// export with the writer's own message ("Недопустимое имя файла", "Файл
// занят другим приложением"). Either way the message is shown and the
// export answers false.
#pragma once

#include <string>

#include "estimate/Un_DataExport.h"

namespace estimate {

class TEstimateHelperDBF {
public:
  static bool SaveTableMaterialToFileDBF(TEstimate& source, const std::string& tableClasses,
                                         const std::string& fileName, const TOptionEstimate& options);
  static bool SaveTableOperationToFileDBF(TEstimate& source, const std::string& tableClasses,
                                          const std::string& fileName, const TOptionEstimate& options);
  static bool SaveTableCostsToFileDBF(TEstimate& source, const std::string& tableClasses, const std::string& fileName,
                                      const TOptionEstimate& options);
  // Every estimate of the list in order, its operations by group name:
  // POZ, KOLPOZ, OPERATION, EDIZ, KOL, TRUD, ARTICLE.
  static bool SaveTableOperationToFileDBF(TListEstimate& source, const std::string& fileName,
                                          const TOptionEstimate& options);
  // The order file (one record) and the composition file (one record per
  // material, in list order). Both are tried; true when both were written.
  static bool SaveOrderToFilesDBF(const TEstimate& source, const std::string& orderFile,
                                  const std::string& compositionFile, const TOptionEstimate& options);
};

} // namespace estimate
