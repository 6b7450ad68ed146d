// The entry points of the shared library Stoverk, in the calling form the
// programs bind (base/OrvUtils.h): UTF-8 texts, out texts written into the
// caller's buffer and always terminated.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "base/OrvUtils.h"
#include "stoverk/StoverkServices.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/forms/StoverkForms.h"

#define STOVERK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string Text(const char* s) {
  return s ? std::string(s) : std::string();
}
void CopyOut(const std::string& value, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return;
  const size_t n = std::min(value.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
}
} // namespace

STOVERK_EXPORT void dxInitializeBase() {
  stoverk::ConnectLibraryWindows();
  stoverk::InitializeBase();
}

STOVERK_EXPORT void dxFinalizeBase() {
  stoverk::FinalizeBase();
}

STOVERK_EXPORT int32_t ShowFormOpenBase(const char* folderSetting, const char* language, void* appHandle,
                                        char* pathBase, int32_t pathBaseSize) {
  stoverk::ConnectLibraryWindows();
  std::string path = pathBase && pathBaseSize > 0 ? std::string(pathBase, strnlen(pathBase, pathBaseSize)) : "";
  const bool ok = stoverk::ShowFormOpenBase(Text(folderSetting), Text(language), path);
  CopyOut(path, pathBase, pathBaseSize);
  return ok ? 1 : 0;
}

STOVERK_EXPORT void GetCutName(char* name, int32_t nameSize, const char* folderSetting, const char* language,
                               void* appHandle) {
  stoverk::ConnectLibraryWindows();
  CopyOut(stoverk::GetCutName(Text(folderSetting), Text(language)), name, nameSize);
}

// Creates a new, empty materials base file: 1 when created, 0 when the file
// exists (silently) or the creation failed (after its message). The client
// library argument is accepted and ignored.
STOVERK_EXPORT int32_t CreateMaterialBase(const char* dbFile, const char* clientLibrary, const char* language) {
  stoverk::ConnectLibraryWindows();
  return stoverk::CreateMaterialBase(Text(dbFile), Text(clientLibrary), Text(language));
}

static_assert(std::is_same_v<decltype(&ShowFormOpenBase), orv::TShowFormOpenBaseProc>);
static_assert(std::is_same_v<decltype(&GetCutName), orv::TGetCutNameProc>);
