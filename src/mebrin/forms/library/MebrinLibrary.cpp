// The entry points of the shared library Mebrin, in the calling form the
// programs bind (base/OrvUtils.h).
#include <string>
#include <type_traits>

#include "base/OrvUtils.h"
#include "mebrin/MebrinDll.h"
#include "mebrin/forms/MebrinForms.h"

#define MEBRIN_EXPORT extern "C" __attribute__((visibility("default")))

MEBRIN_EXPORT void dxInitializeFurn() {
  mebrin::ConnectLibraryWindows();
  mebrin::InitializeFurn();
}

MEBRIN_EXPORT void dxFinalizeFurn() {
  mebrin::FinalizeFurn();
}

// Every call makes a new object; the caller holds its one reference.
MEBRIN_EXPORT void InitMebrinDll(orv::IMebrinDll** intf, const char* folderSetting, const char* dirTexture,
                                 const char* language, void* appHandle) {
  if (!intf) return;
  mebrin::ConnectLibraryWindows();
  *intf = new mebrin::TMebrinDll(folderSetting ? folderSetting : "", dirTexture ? dirTexture : "",
                                 language ? language : "", appHandle);
}

static_assert(std::is_same_v<decltype(&InitMebrinDll), orv::TInitMebrinDllProc>);
