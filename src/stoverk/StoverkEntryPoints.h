// The calling form of the entry points of the shared library "Stoverk" that
// the programs bind by name: UTF-8 texts, out texts written into the
// caller's buffer (always terminated), integer results (0 false, 1 true).
#pragma once

#include <cstdint>

namespace stoverk {

// ShowMaterialBase, ShowOperationBase, ShowCostsBase,
// ShowTableOutFormMaterial, ShowTableOutFormOperation,
// ShowTableOutFormCosts, ShowFormPassword.
using TShowBaseProc = int32_t (*)(const char* folderSetting, const char* language, void* appHandle);
using TShowMaterialCardProc = int32_t (*)(const char* folderSetting, const char* language, void* appHandle,
                                          int32_t idMaterial);
using TSetVisiblePasswordProc = void (*)(const char* folderSetting, int32_t value);
using TGetVisiblePasswordProc = int32_t (*)(const char* folderSetting);
using TGetPathToBaseProc = void (*)(char* path, int32_t pathSize, const char* folderSetting);
using TImportOldBaseProc = int32_t (*)(const char* oldBaseFolder, const char* textureFolder, const char* textureFile,
                                       const char* newBaseFile, const char* clientLibrary, const char* language,
                                       double hourPrice);
using TCreateMaterialBaseProc = int32_t (*)(const char* dbFile, const char* clientLibrary, const char* language);

} // namespace stoverk
