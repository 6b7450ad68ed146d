#include "mebrin/MebrinDll.h"

#include <algorithm>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "stoverk/Un_BaseErrors.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_MainDM.h"

namespace mebrin {

namespace {
std::atomic<int> Live{0};
bool Initialized = false;

TTimerFactory& Timers() {
  static TTimerFactory f;
  return f;
}
TBaseConnector& Connector() {
  static TBaseConnector c = ConnectMaterialBase;
  return c;
}
TBaseChoosers& Choosers() {
  static TBaseChoosers c;
  return c;
}

// Without an event loop the connection stays until the object goes.
class TIdleTimer : public IConnectionTimer {
public:
  bool IsActive() const override { return FActive; }
  void Start(int32_t, std::function<void()>) override { FActive = true; }
  void Stop() override { FActive = false; }

private:
  bool FActive = false;
};

// A data module of its own and the base on it.
class TConnectedBase : public TMdmMebrinBase {
public:
  explicit TConnectedBase(std::unique_ptr<stoverk::Tmdm> mdm) : TMdmMebrinBase(*mdm), FMdm(std::move(mdm)) {}

private:
  std::unique_ptr<stoverk::Tmdm> FMdm;
};

void ReportBaseUnavailable() {
  orv::TDialogs::ErrBox(orv::TranslateStr("Ошибка при подключении к базе материалов") + ":\n" +
                        orv::TranslateStr("База материалов в этой версии программы недоступна"));
}

int32_t CopyOut(const std::string& text, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return static_cast<int32_t>(text.size());
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  // A cut text ends before a whole character.
  while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
    --n;
  text.copy(buffer, n);
  buffer[n] = 0;
  return static_cast<int32_t>(n);
}
} // namespace

TTimerFactory SetTimerFactory(TTimerFactory factory) {
  TTimerFactory old = std::move(Timers());
  Timers() = std::move(factory);
  return old;
}

TBaseConnector SetBaseConnector(TBaseConnector connector) {
  TBaseConnector old = std::move(Connector());
  Connector() = connector ? std::move(connector) : TBaseConnector(ConnectMaterialBase);
  return old;
}

TBaseChoosers SetBaseChoosers(TBaseChoosers choosers) {
  TBaseChoosers old = std::move(Choosers());
  Choosers() = std::move(choosers);
  return old;
}

std::unique_ptr<IMebrinBase> ConnectMaterialBase(const std::string& folderSetting) {
  stoverk::TBaseOption& options = stoverk::BaseOption();
  options.SetDirectorySetting(folderSetting);
  options.LoadFromFile(folderSetting + "BaseSettings.xml");
  auto mdm = std::make_unique<stoverk::Tmdm>();
  if (!mdm->ConnectionBase(options, false)) return nullptr;
  return std::make_unique<TConnectedBase>(std::move(mdm));
}

TMebrinDll::TMebrinDll(std::string folderSetting, std::string folderTexture, std::string language, void* appHandle)
    : FFolderSetting(std::move(folderSetting)), FFolderTexture(std::move(folderTexture)),
      FUILanguage(std::move(language)), FAppHandle(appHandle) {
  ++Live;
  if (Timers()) FTimer = Timers()();
  if (!FTimer) FTimer = std::make_unique<TIdleTimer>();
  if (!FUILanguage.empty() && FUILanguage != orv::CurrentLanguage()) orv::TLocalization::SetLanguage(FUILanguage);
}

TMebrinDll::~TMebrinDll() {
  FTimer->Stop();
  FBase.reset();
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
  if (!base) return;
  if (!FFurnDB)
    FFurnDB = orv::MakeIntf<TListMaterialFurn>(
        FFolderSetting, FFolderTexture, FUILanguage, FAppHandle,
        [this](const std::string& n, const std::string& a, TInfoMaterial& i) { return FindMaterialInfo(n, a, i); },
        true);
  FFurnDB->AddRef();
  *base = FFurnDB.Get();
}

void TMebrinDll::GetButtMaterialBase(orv::IButtMaterialBase** base) {
  if (!base) return;
  if (!FButtDB)
    FButtDB = orv::MakeIntf<TListMaterialButt>(
        FFolderSetting, FFolderTexture, FUILanguage, FAppHandle,
        [this](const std::string& n, const std::string& a, TInfoMaterial& i) { return FindMaterialInfo(n, a, i); },
        true);
  FButtDB->AddRef();
  *base = FButtDB.Get();
}

IMebrinBase* TMebrinDll::Base() {
  if (!FBase) FBase = Connector()(FFolderSetting);
  return FBase.get();
}

void TMebrinDll::EnableTimer() {
  // A running timer keeps its time: the connection closes a minute after the
  // first operation since the last close.
  if (!FTimer->IsActive()) FTimer->Start(ConnectionMilliseconds, [this] { TimerFired(); });
}

void TMebrinDll::TimerFired() {
  FTimer->Stop();
  FBase.reset();
}

std::string TMebrinDll::SelectBaseMaterial() {
  if (!Choosers().SelectMaterial) {
    ReportBaseUnavailable();
    return {};
  }
  return Choosers().SelectMaterial(FFolderSetting, FAppHandle);
}

int32_t TMebrinDll::SelectBaseMaterial(char* name, int32_t nameSize) {
  return CopyOut(SelectBaseMaterial(), name, nameSize);
}

std::string TMebrinDll::GetNameGroove() {
  if (!Choosers().Groove) {
    ReportBaseUnavailable();
    return {};
  }
  return Choosers().Groove(FFolderSetting, FAppHandle, FUILanguage);
}

int32_t TMebrinDll::GetNameGroove(char* name, int32_t nameSize) {
  return CopyOut(GetNameGroove(), name, nameSize);
}

std::string TMebrinDll::GetTextureParams(const std::string& key) {
  std::string xml;
  if (IMebrinBase* base = Base()) {
    try {
      int32_t idM = 0, group = 0;
      TTextureRow row;
      if (base->FindMaterial(orv::ExtractMaterialName(key), orv::ExtractMaterialArticle(key), idM, group) &&
          group != 0 && base->ReadTexture(idM, row))
        xml = TextureParamsToXml(row, FFolderTexture);
    } catch (const std::exception& e) {
      orv::TDialogs::ErrBox(stoverk::BaseErrorText(e));
    }
  }
  EnableTimer();
  return xml;
}

int32_t TMebrinDll::GetTextureParams(const char* materialName, char* xml, int32_t bufferSize) {
  const std::string text = GetTextureParams(std::string(materialName ? materialName : ""));
  if (xml && bufferSize > static_cast<int32_t>(text.size())) {
    text.copy(xml, text.size());
    xml[text.size()] = 0;
  } else if (xml && bufferSize > 0) {
    xml[0] = 0;
  }
  return static_cast<int32_t>(text.size());
}

void TMebrinDll::SetTextureParams(const std::string& key, const std::string& xml) {
  if (IMebrinBase* base = Base()) {
    try {
      int32_t idM = 0, group = 0;
      if (base->FindMaterial(orv::ExtractMaterialName(key), orv::ExtractMaterialArticle(key), idM, group))
        base->WriteTexture(idM, TextureParamsFromXml(xml, FFolderTexture));
    } catch (const std::exception& e) {
      orv::TDialogs::ErrBox(stoverk::BaseErrorText(e));
    }
  }
  EnableTimer();
}

void TMebrinDll::SetTextureParams(const char* materialName, const char* xml) {
  SetTextureParams(std::string(materialName ? materialName : ""), std::string(xml ? xml : ""));
}

bool TMebrinDll::FindMaterialInfo(const std::string& name, const std::string& article, TInfoMaterial& info) {
  info = TInfoMaterial();
  bool found = false;
  if (IMebrinBase* base = Base()) {
    try {
      found = base->ReadInfo(name, article, info);
    } catch (const std::exception& e) {
      orv::TDialogs::ErrBox(stoverk::BaseErrorText(e));
    }
    if (!found) info = TInfoMaterial();
  }
  EnableTimer();
  return found;
}

TInfoMaterial TMebrinDll::MaterialInfo(const std::string& key) {
  TInfoMaterial info;
  FindMaterialInfo(orv::ExtractMaterialName(key), orv::ExtractMaterialArticle(key), info);
  return info;
}

void TMebrinDll::GetMaterialInfo(const char* materialName, orv::IMebrinerialInfo** info) {
  if (!info) return;
  TInfoMaterial m = MaterialInfo(materialName ? materialName : "");
  auto* obj = new TMebrinerialInfo(m);
  obj->AddRef();
  *info = obj;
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
