// The entry points of the shared library Stoverk, in the calling form the
// programs bind (base/OrvUtils.h): UTF-8 texts, out texts written into the
// caller's buffer and always terminated.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "base/OrvUtils.h"
#include "stoverk/StoverkEntryPoints.h"
#include "stoverk/StoverkServices.h"
#include "stoverk/Un_CallFrame.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/Un_ImportOldBase.h"
#include "stoverk/forms/StoverkForms.h"

// C linkage keeps the names unmangled so a host can look them up by plain name, and default
// visibility exports them even when the library is built with hidden symbols.
#define STOVERK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// A null pointer from the host becomes an empty text, because building std::string from null is
// undefined.
std::string Text(const char* s) {
  return s ? std::string(s) : std::string();
}
// The size counts bytes and includes the terminator, so longer texts are cut: "abcdef" into a
// buffer of 4 gives "abc" and the zero byte. A null buffer or a size of 0 or less writes nothing;
// testing this first also keeps a negative size from turning into a huge unsigned one.
void CopyOut(const std::string& value, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return;
  const size_t n = std::min(value.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
}
// Carries the host's window handle on as a plain integer; nothing here dereferences it.
uintptr_t Handle(void* h) {
  return reinterpret_cast<uintptr_t>(h);
}
} // namespace

// Windows are connected before the base is initialised. The entry points that may show a window
// repeat the connection, since the host may create its QApplication after this call; once
// connected, the repeat returns at once.
STOVERK_EXPORT void dxInitializeBase() {
  stoverk::ConnectLibraryWindows();
  stoverk::InitializeBase();
}

STOVERK_EXPORT void dxFinalizeBase() {
  stoverk::FinalizeBase();
}

// Uses the registered window when there is one; without a QApplication it falls back to the
// variant that takes no window handle. The path starts empty and is copied out whatever the
// result, so a usable buffer is terminated even when the answer is 0.
STOVERK_EXPORT int32_t ShowFormOpenBase(const char* folderSetting, const char* language, void* appHandle,
                                        char* pathBase, int32_t pathBaseSize) {
  stoverk::ConnectLibraryWindows();
  std::string path;
  bool ok = false;
  if (stoverk::HasBaseChooserWindow())
    ok = stoverk::RunShowFormOpenBase(Text(folderSetting), Text(language), Handle(appHandle), path);
  else
    ok = stoverk::ShowFormOpenBase(Text(folderSetting), Text(language), path);
  CopyOut(path, pathBase, pathBaseSize);
  return ok ? 1 : 0;
}

// The groove chooser, pick-only, behind the login.
STOVERK_EXPORT void GetCutName(char* name, int32_t nameSize, const char* folderSetting, const char* language,
                               void* appHandle) {
  // The name is returned through the buffer alone; an empty result leaves an empty, terminated
  // text there.
  stoverk::ConnectLibraryWindows();
  CopyOut(stoverk::RunGetCutName(Text(folderSetting), Text(language), Handle(appHandle)), name, nameSize);
}

// Opens kind 1, with -1 in the place where ShowMaterialCard passes its material. The exports that
// follow differ mainly in the kind number, which must match the kinds the windows are registered
// for.
STOVERK_EXPORT int32_t ShowMaterialBase(const char* folderSetting, const char* language, void* appHandle) {
  stoverk::ConnectLibraryWindows();
  return stoverk::RunBaseWindow(Text(folderSetting), Text(language), Handle(appHandle), 1, -1);
}

// Shares kind 1 with ShowMaterialBase and differs in the last argument: 42 asks for material 42,
// while -1 makes exactly the same call as ShowMaterialBase.
STOVERK_EXPORT int32_t ShowMaterialCard(const char* folderSetting, const char* language, void* appHandle,
                                        int32_t idMaterial) {
  stoverk::ConnectLibraryWindows();
  return stoverk::RunBaseWindow(Text(folderSetting), Text(language), Handle(appHandle), 1, idMaterial);
}

// Kind 2, without a material.
STOVERK_EXPORT int32_t ShowOperationBase(const char* folderSetting, const char* language, void* appHandle) {
  stoverk::ConnectLibraryWindows();
  return stoverk::RunBaseWindow(Text(folderSetting), Text(language), Handle(appHandle), 2, -1);
}

// Kind 3, without a material.
STOVERK_EXPORT int32_t ShowCostsBase(const char* folderSetting, const char* language, void* appHandle) {
  stoverk::ConnectLibraryWindows();
  return stoverk::RunBaseWindow(Text(folderSetting), Text(language), Handle(appHandle), 3, -1);
}

// Kinds 10, 11 and 12 are the output-form tables of materials, operations and costs, in the order
// of these three exports.
STOVERK_EXPORT int32_t ShowTableOutFormMaterial(const char* folderSetting, const char* language, void* appHandle) {
  stoverk::ConnectLibraryWindows();
  return stoverk::RunBaseWindow(Text(folderSetting), Text(language), Handle(appHandle), 10, -1);
}

STOVERK_EXPORT int32_t ShowTableOutFormOperation(const char* folderSetting, const char* language, void* appHandle) {
  stoverk::ConnectLibraryWindows();
  return stoverk::RunBaseWindow(Text(folderSetting), Text(language), Handle(appHandle), 11, -1);
}

STOVERK_EXPORT int32_t ShowTableOutFormCosts(const char* folderSetting, const char* language, void* appHandle) {
  stoverk::ConnectLibraryWindows();
  return stoverk::RunBaseWindow(Text(folderSetting), Text(language), Handle(appHandle), 12, -1);
}

// The runner's number goes back to the host unchanged, not reduced to 1 or 0 as in
// ShowFormOpenBase.
STOVERK_EXPORT int32_t ShowFormPassword(const char* folderSetting, const char* language, void* appHandle) {
  stoverk::ConnectLibraryWindows();
  return stoverk::RunShowFormPassword(Text(folderSetting), Text(language), Handle(appHandle));
}

// Any nonzero value counts as true. This call and the two getters below do not connect the
// windows.
STOVERK_EXPORT void SetVisiblePassword(const char* folderSetting, int32_t value) {
  stoverk::RunSetVisiblePassword(Text(folderSetting), value != 0);
}

STOVERK_EXPORT int32_t GetVisiblePassword(const char* folderSetting) {
  return stoverk::RunGetVisiblePassword(Text(folderSetting));
}

STOVERK_EXPORT void GetPathToBase(char* path, int32_t pathSize, const char* folderSetting) {
  CopyOut(stoverk::RunGetPathToBase(Text(folderSetting)), path, pathSize);
}

// Creates a new, empty materials base file: 1 when created, 0 when the file
// exists (silently) or the creation failed (after its message). The client
// library argument is accepted and ignored.
STOVERK_EXPORT int32_t CreateMaterialBase(const char* dbFile, const char* clientLibrary, const char* language) {
  stoverk::ConnectLibraryWindows();
  return stoverk::CreateMaterialBase(Text(dbFile), Text(clientLibrary), Text(language));
}

// Converts the older file price base of a folder into a materials base
// (created when it does not exist): nonzero on success, 0 after the
// failure's message. The client library argument is accepted and ignored.
STOVERK_EXPORT int32_t ImportOldBase(const char* oldBaseFolder, const char* textureFolder, const char* textureFile,
                                     const char* newBaseFile, const char* clientLibrary, const char* language,
                                     double hourPrice) {
  stoverk::ConnectLibraryWindows();
  // The structure holds its own copies of the texts, so the host's pointers need to stay valid
  // only during the call.
  stoverk::TImportOldBaseParams p;
  p.OldBaseFolder = Text(oldBaseFolder);
  p.TextureFolder = Text(textureFolder);
  p.TextureFile = Text(textureFile);
  p.NewBaseFile = Text(newBaseFile);
  p.ClientLibrary = Text(clientLibrary);
  p.Language = Text(language);
  p.HourPrice = hourPrice;
  return stoverk::ImportOldBase(p);
}

// C linkage carries no parameter types, so a host that binds a changed signature would still link
// and then pass wrong arguments. These checks turn such a change into a build error: an edited
// signature has to be matched in the shared type, and the programs that bind it rebuilt.
static_assert(std::is_same_v<decltype(&ShowFormOpenBase), orv::TShowFormOpenBaseProc>);
static_assert(std::is_same_v<decltype(&GetCutName), orv::TGetCutNameProc>);
static_assert(std::is_same_v<decltype(&ShowMaterialBase), stoverk::TShowBaseProc>);
static_assert(std::is_same_v<decltype(&ShowTableOutFormCosts), stoverk::TShowBaseProc>);
static_assert(std::is_same_v<decltype(&ShowFormPassword), stoverk::TShowBaseProc>);
static_assert(std::is_same_v<decltype(&ShowMaterialCard), stoverk::TShowMaterialCardProc>);
static_assert(std::is_same_v<decltype(&SetVisiblePassword), stoverk::TSetVisiblePasswordProc>);
static_assert(std::is_same_v<decltype(&GetVisiblePassword), stoverk::TGetVisiblePasswordProc>);
static_assert(std::is_same_v<decltype(&GetPathToBase), stoverk::TGetPathToBaseProc>);
static_assert(std::is_same_v<decltype(&CreateMaterialBase), stoverk::TCreateMaterialBaseProc>);
static_assert(std::is_same_v<decltype(&ImportOldBase), stoverk::TImportOldBaseProc>);
