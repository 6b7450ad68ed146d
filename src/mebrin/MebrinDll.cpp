#include "mebrin/MebrinDll.h"

#include <algorithm>

#include "base/Localization.h"
#include "base/MessageDialogs.h"

namespace mebrin {

namespace {
std::atomic<int> Live{0};
bool Initialized = false;

void ReportBaseUnavailable() {
  orv::TDialogs::ErrBox(orv::TranslateStr("Ошибка при подключении к базе материалов") + ":\n" +
                        orv::TranslateStr("База материалов в этой версии программы недоступна"));
}
} // namespace

TMebrinDll::TMebrinDll(std::string folderSetting, std::string folderTexture, std::string language, void* appHandle)
    : FFolderSetting(std::move(folderSetting)), FFolderTexture(std::move(folderTexture)),
      FUILanguage(std::move(language)), FAppHandle(appHandle) {
  ++Live;
  if (!FUILanguage.empty() && FUILanguage != orv::CurrentLanguage()) orv::TLocalization::SetLanguage(FUILanguage);
}

TMebrinDll::~TMebrinDll() {
  --Live;
}

int TMebrinDll::LiveCount() {
  return Live.load();
}

int32_t TMebrinDll::AddRef() {
  return ++FRefCount;
}

int32_t TMebrinDll::Release() {
  const int32_t n = --FRefCount;
  if (n == 0) delete this;
  return n;
}

void TMebrinDll::GetMaterialBase(orv::IMebrinerialBase** base) {
  if (base) *base = nullptr;
}

void TMebrinDll::GetButtMaterialBase(orv::IButtMaterialBase** base) {
  if (base) *base = nullptr;
}

std::string TMebrinDll::SelectBaseMaterial() {
  ReportBaseUnavailable();
  return {};
}

int32_t TMebrinDll::SelectBaseMaterial(char* name, int32_t nameSize) {
  std::string chosen = SelectBaseMaterial();
  if (!name || nameSize <= 0) return 0;
  size_t n = std::min(chosen.size(), static_cast<size_t>(nameSize - 1));
  chosen.copy(name, n);
  name[n] = 0;
  return static_cast<int32_t>(n);
}

std::string TMebrinDll::GetNameGroove() {
  ReportBaseUnavailable();
  return {};
}

void InitializeFurn() {
  Initialized = true;
}

void FinalizeFurn() {
  Initialized = false;
}

bool FurnInitialized() {
  return Initialized;
}

} // namespace mebrin
