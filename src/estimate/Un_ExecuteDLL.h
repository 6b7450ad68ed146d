// The materials base's own windows, opened by name without linking its
// library: "libStoverk.so" is loaded for the call from the folder of the
// library that holds this code (never through the system's library search,
// so that a planted file of that name elsewhere does not run), the display
// export of the table kind is looked up and called in the Stoverk exports'
// form (UTF-8 texts: settings folder, language, application handle, and
// the material's identifier for its card), and the library is unloaded on
// every path. The low byte of the export's result is the answer.
//
// Errors: "Can not load library <full path>", "Procedure with name %s was
// not found" (also with an empty name, for a table kind without a window).
#pragma once

#include <cstdint>
#include <string>

#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_MainDM.h"

namespace estimate {

inline constexpr const char* StoverkLibraryName = "libStoverk.so";

class TStoverkDLLFunc {
public:
  // The export of a table kind's window ("" for a kind without one).
  static std::string ShowTableExport(stoverk::TBaseTable table);
  static bool ShowTable(stoverk::TBaseTable table, const stoverk::TBaseOption& option);
  // The card of material idRec (only btMaterial has one).
  static bool ShowCard(stoverk::TBaseTable table, int32_t idRec, const stoverk::TBaseOption& option);
  // The same with the library's folder given (a trailing separator
  // optional); the forms above use LibraryFolder().
  static bool ShowTable(stoverk::TBaseTable table, const stoverk::TBaseOption& option, const std::string& folder);
  static bool ShowCard(stoverk::TBaseTable table, int32_t idRec, const stoverk::TBaseOption& option,
                       const std::string& folder);
  // The folder of the file (program or shared library) holding this code.
  static std::string LibraryFolder();
};

} // namespace estimate
