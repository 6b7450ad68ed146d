// The text exports of the estimate's price tables: the full captions of
// the shown columns, then one line per row of the export model with the
// shown cells, every caption and cell followed by a tab, lines ended by CR
// LF, in the system's ANSI code page without a byte-order mark. No title,
// totals or group lines. A file that cannot be written raises the file
// error (nothing already there is lost: the file is replaced atomically).
#pragma once

#include <string>

#include "estimate/Un_DataExport.h"

namespace estimate {

class TEstimateHelperTXT {
public:
  static void SaveTableMaterialToFileTXT(TEstimate& source, const std::string& tableClasses,
                                         const std::string& fileName, const TOptionEstimate& options);
  static void SaveTableOperationToFileTXT(TEstimate& source, const std::string& tableClasses,
                                          const std::string& fileName, const TOptionEstimate& options);
  static void SaveTableCostsToFileTXT(TEstimate& source, const std::string& tableClasses, const std::string& fileName,
                                      const TOptionEstimate& options);
  // The text of a model (UTF-8, before the code page).
  static std::string ModelText(TExportData& data);
};

} // namespace estimate
