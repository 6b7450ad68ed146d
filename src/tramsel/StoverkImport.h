// Stoverk's ImportOldBase, bound from "libStoverk.so" in the wizard's own
// folder when the program starts (a library or entry point that cannot be
// bound raises ELibraryLoadError naming it).
#pragma once

#include <cstdint>
#include <string>

#include "platform/DynamicLibrary.h"
#include "tramsel/Converter.h"

namespace orv::tramsel {

inline constexpr const char* StoverkLibraryFile = "libStoverk.so";

// The calling form of the entry point: UTF-8 texts, 1 on success.
using TImportOldBaseProc = int32_t (*)(const char* oldBaseFolder, const char* textureFolder, const char* textureFile,
                                       const char* newBaseFile, const char* clientLibrary, const char* language,
                                       double hourPrice);

class TStoverkImport {
public:
  // Loads folder + "libStoverk.so" and binds "ImportOldBase".
  explicit TStoverkImport(const std::string& folder);
  bool Import(const TImportBaseArgs& args) const;
  // A base import for the converter that calls this object.
  TImportBase Function() const {
    return [this](const TImportBaseArgs& a) { return Import(a); };
  }

private:
  TDynamicLibrary FLibrary;
  TImportOldBaseProc FProc = nullptr;
};

} // namespace orv::tramsel
