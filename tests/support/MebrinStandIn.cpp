// The stand-in of the materials library "Mebrin" for the tests: a shared
// library libMebrin.so built into the folder of the test programs, where the
// wrappers of base/OrvUtils.h (GetMebrinDll, GetMebrinerialBase,
// GetButtMaterialBase) find it by absolute path, as the programs find the
// real one in theirs. Its material bases are the temporary material lists
// of base/MaterialDB.h, empty at first.
//
// A test loads it simply by calling the wrappers (no resolver set). To put
// materials into its lists, bind the extra entry points through the same
// library file:
//   orv::TDynamicLibrary lib;
//   lib.Load(orv::ProgramFolder() + orv::LibraryFileName("Mebrin"));
//   auto add = reinterpret_cast<TStandInAddMaterialProc>(lib.Procedure("StandInAddMaterial"));
//   add("ЛДСП Белый", 16, 0);
// (the library is loaded once per process, so the wrappers see the same
// lists). StandInAddButtMaterial adds an edge facing; StandInSetHardwareChoice
// sets what the hardware chooser answers; StandInSetTextureParams what the
// texture parameters of a material name are; StandInClear empties
// the sheet list and starts a new facing list (bases handed out before keep
// the old one).
#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>

#include "base/MaterialDB.h"
#include "base/OrvUtils.h"

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct TLists {
  std::mutex Lock;
  orv::TIntf<orv::TTempMebrinerials> Sheets = orv::MakeIntf<orv::TTempMebrinerials>();
  orv::TIntf<orv::TTempButtMaterials> Butts = orv::MakeIntf<orv::TTempButtMaterials>();
  std::string FolderSetting, FolderTexture, Language;
  std::string HardwareChoice;                       // what the hardware chooser answers
  std::map<std::string, std::string> TextureParams; // by stored material name
};

TLists& Lists() {
  static TLists l;
  return l;
}

class TStandInMebrinDll : public orv::TRefCountedImpl<orv::IMebrinDll> {
public:
  void GetMaterialBase(orv::IMebrinerialBase** base) override {
    if (!base) return;
    orv::TTempMebrinerials* list = Lists().Sheets.Get();
    list->AddRef();
    *base = list;
  }
  void GetButtMaterialBase(orv::IButtMaterialBase** base) override {
    if (!base) return;
    orv::TTempButtMaterials* list = Lists().Butts.Get();
    list->AddRef();
    *base = list;
  }
  int32_t SelectBaseMaterial(char* name, int32_t nameSize) override {
    if (!name || nameSize <= 0) return 0;
    std::lock_guard<std::mutex> g(Lists().Lock);
    const std::string& chosen = Lists().HardwareChoice;
    size_t n = std::min(chosen.size(), static_cast<size_t>(nameSize - 1));
    chosen.copy(name, n);
    name[n] = 0;
    return static_cast<int32_t>(n);
  }
  int32_t GetTextureParams(const char* materialName, char* xml, int32_t bufferSize) override {
    std::lock_guard<std::mutex> g(Lists().Lock);
    auto it = Lists().TextureParams.find(materialName ? materialName : "");
    if (it == Lists().TextureParams.end()) {
      if (xml && bufferSize > 0) xml[0] = 0;
      return 0;
    }
    const std::string& text = it->second;
    if (xml && bufferSize > static_cast<int32_t>(text.size())) {
      text.copy(xml, text.size());
      xml[text.size()] = 0;
    }
    return static_cast<int32_t>(text.size());
  }
  // What is stored is what GetTextureParams answers afterwards.
  void SetTextureParams(const char* materialName, const char* xml) override {
    std::lock_guard<std::mutex> g(Lists().Lock);
    Lists().TextureParams[materialName ? materialName : ""] = xml ? xml : "";
  }
  void SetFolderTexture(const char* folder) override {
    std::lock_guard<std::mutex> g(Lists().Lock);
    Lists().FolderTexture = folder ? folder : "";
  }
};

} // namespace

// Every call makes a new object; the caller holds its one reference.
STANDIN_EXPORT void InitMebrinDll(orv::IMebrinDll** intf, const char* folderSetting, const char* dirTexture,
                                  const char* language, void* appHandle) {
  if (!intf) return;
  {
    std::lock_guard<std::mutex> g(Lists().Lock);
    Lists().FolderSetting = folderSetting ? folderSetting : "";
    Lists().FolderTexture = dirTexture ? dirTexture : "";
    Lists().Language = language ? language : "";
  }
  auto* dll = new TStandInMebrinDll;
  dll->AddRef();
  *intf = dll;
}
static_assert(std::is_same_v<decltype(&InitMebrinDll), orv::TInitMebrinDllProc>);

using TStandInAddMaterialProc = void (*)(const char* name, double thickness, double width);
using TStandInAddButtMaterialProc = void (*)(const char* name, double thickness);
using TStandInClearProc = void (*)();
using TStandInSetHardwareChoiceProc = void (*)(const char* storedName);
using TStandInSetTextureParamsProc = void (*)(const char* materialName, const char* xml);

// The texture parameters answered for a material name (nil or "": none).
STANDIN_EXPORT void StandInSetTextureParams(const char* materialName, const char* xml) {
  std::lock_guard<std::mutex> g(Lists().Lock);
  std::string name = materialName ? materialName : "";
  if (xml && *xml)
    Lists().TextureParams[name] = xml;
  else
    Lists().TextureParams.erase(name);
}
static_assert(std::is_same_v<decltype(&StandInSetTextureParams), TStandInSetTextureParamsProc>);

// What the hardware chooser answers from now on ("" or nil: nothing chosen).
STANDIN_EXPORT void StandInSetHardwareChoice(const char* storedName) {
  std::lock_guard<std::mutex> g(Lists().Lock);
  Lists().HardwareChoice = storedName ? storedName : "";
}
static_assert(std::is_same_v<decltype(&StandInSetHardwareChoice), TStandInSetHardwareChoiceProc>);

STANDIN_EXPORT void StandInAddMaterial(const char* name, double thickness, double width) {
  std::lock_guard<std::mutex> g(Lists().Lock);
  Lists().Sheets->Add(name ? name : "", thickness, width);
}
static_assert(std::is_same_v<decltype(&StandInAddMaterial), TStandInAddMaterialProc>);

STANDIN_EXPORT void StandInAddButtMaterial(const char* name, double thickness) {
  std::lock_guard<std::mutex> g(Lists().Lock);
  Lists().Butts->Add(name ? name : "", thickness);
}
static_assert(std::is_same_v<decltype(&StandInAddButtMaterial), TStandInAddButtMaterialProc>);

STANDIN_EXPORT void StandInClear() {
  std::lock_guard<std::mutex> g(Lists().Lock);
  Lists().Sheets->Clear();
  Lists().Butts = orv::MakeIntf<orv::TTempButtMaterials>();
}
static_assert(std::is_same_v<decltype(&StandInClear), TStandInClearProc>);
