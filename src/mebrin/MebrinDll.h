// The interface object of the hardware and edging materials library: what
// InitMebrinDll hands to a host. It keeps the four host values; the lists of
// used materials and the database choosers come with the materials base,
// which this version cannot reach: the choosers say so once and answer
// empty.
#pragma once

#include <atomic>
#include <string>

#include "base/OrvUtils.h"

namespace mebrin {

class TMebrinDll : public orv::IMebrinDll {
public:
  // Made with one reference, held by the caller.
  TMebrinDll(std::string folderSetting, std::string folderTexture, std::string language, void* appHandle);

  int32_t AddRef() override;
  int32_t Release() override;

  // The used sheet materials and edge facings: none in this version (the
  // out interface is left empty).
  void GetMaterialBase(orv::IMebrinerialBase** base) override;
  void GetButtMaterialBase(orv::IButtMaterialBase** base) override;

  // The material chooser of the base: "name" CR "article", empty when
  // nothing was chosen or the base cannot be reached.
  std::string SelectBaseMaterial();
  int32_t SelectBaseMaterial(char* name, int32_t nameSize) override;
  // The groove chooser of the base: a groove name, empty likewise.
  std::string GetNameGroove();
  void SetFolderTexture(const std::string& folder) { FFolderTexture = folder; }

  const std::string& FolderSetting() const { return FFolderSetting; }
  const std::string& FolderTexture() const { return FFolderTexture; }
  const std::string& UILanguage() const { return FUILanguage; }
  void* AppHandle() const { return FAppHandle; }

  // Objects alive in the process (tests).
  static int LiveCount();

private:
  ~TMebrinDll() override;

  std::atomic<int32_t> FRefCount{1};
  std::string FFolderSetting;
  std::string FFolderTexture;
  std::string FUILanguage;
  void* FAppHandle = nullptr;
};

// The deferred start and end of the library's window components (none are
// needed in this version; both keep the state only).
void InitializeFurn();
void FinalizeFurn();
bool FurnInitialized();

} // namespace mebrin
