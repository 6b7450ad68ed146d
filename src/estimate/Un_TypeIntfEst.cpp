/*
 * Takes a host's calls and turns them into work on one run record, which goes to the registered
 * windows, the shared estimates or the partner data functions. The constructor fills the record,
 * later calls replace its stream, project name or host service, and results come back as return
 * values or through output arguments. The estimates, the kept list and the base options are
 * reached through global functions, so two interface objects work on the same ones.
 */
#include "estimate/Un_TypeIntfEst.h"

#include "base/DrawingSpecif.h"
#include "base/Localization.h"
#include "estimate/Un_EstSheetTable.h"
#include "estimate/Un_Estimates.h"
#include "estimate/Un_PartnerSoft.h"
#include "platform/FileUtils.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_CallFrame.h"
#include "stoverk/Un_MainDM.h"

namespace estimate {

namespace {
// A borrowed pointer: whoever registers the windows keeps them alive until another call replaces
// them.
TEstimateWindows* WindowsSlot = nullptr;
} // namespace

// Stopping before the callback lets the callback start the timer again without that start being
// undone.
void TReleaseTimer::Fire() {
  if (!Active()) return;
  Stop();
  if (OnTimer) OnTimer();
}

TEstimateWindows* SetEstimateWindows(TEstimateWindows* windows) {
  TEstimateWindows* old = WindowsSlot;
  WindowsSlot = windows;
  return old;
}

TEstimateWindows* EstimateWindows() {
  return WindowsSlot;
}

TIntfEstimate::TIntfEstimate(const std::string& dirSetting, const std::string& dirTexture, const std::string& language,
                             uintptr_t appHandle) {
  // An empty folder stays empty, since a lone delimiter would name the root: "" plus
  // "BaseSettings.xml" has to remain a relative name.
  FVarFunc.DirSetting = dirSetting.empty() ? dirSetting : orv::IncludeTrailingPathDelimiter(dirSetting);
  FVarFunc.DirTexture = dirTexture;
  FVarFunc.UILanguage = language;
  FVarFunc.AppHandle = appHandle;
  // The timer is chosen once, so windows registered after this point do not change it.
  if (TEstimateWindows* w = EstimateWindows()) FTimer = w->MakeTimer();
  if (!FTimer) FTimer = std::make_unique<TManualReleaseTimer>();
  FTimer->OnTimer = [this] { OnTimer(); };
  orv::TLocalization::SetLanguage(language);
}

TIntfEstimate::~TIntfEstimate() {
  OnTimer();
}

void TIntfEstimate::OnTimer() {
  Estimates().Release();
  FTimer->Stop();
}

// A null stream leaves the record pointing at an empty memory stream, not at null. The record
// never refers to the host's own stream.
void TIntfEstimate::SetModelStream(orv::TStream* stream) {
  FVarFunc.ModelStream = nullptr;
  FStreamData.Clear();
  if (stream) {
    stream->SetPosition(0);
    FStreamData.CopyFrom(*stream, 0);
  }
  FStreamData.SetPosition(0);
  FVarFunc.ModelStream = &FStreamData;
}

void TIntfEstimate::LoadFileProject(const char* fileName) {
  FVarFunc.ProjectFileName = fileName ? fileName : "";
  if (TEstimateWindows* w = EstimateWindows()) w->LoadFileProject(FVarFunc);
}

bool TIntfEstimate::ShowForm() {
  TEstimateWindows* w = EstimateWindows();
  return w && w->ShowForm(FVarFunc);
}

void TIntfEstimate::FreeData() {
  TPartnerSoft::FreeData();
}

bool TIntfEstimate::ShowTableOper() {
  FreeData();
  return false;
}

void TIntfEstimate::GetOperationTable(const char* article, orv::IOrvQueryable** sheet) {
  if (!sheet) return;
  *sheet = nullptr;
  TListEstimate* list = TPartnerSoft::KeptList();
  if (!list || !FVarFunc.OrvelMaker) return;
  const std::string wanted = article ? article : "";
  orv::TIntf<orv::ISpecificSheet> result;
  for (int32_t i = 1; i < list->Count(); ++i) {
    TEstimate& e = list->Items(i);
    if (e.ProductArticle() != wanted) continue;
    orv::IOrvQueryable* rawMaker = nullptr;
    FVarFunc.OrvelMaker->GetSheetMaker(&rawMaker);
    orv::TIntf<orv::ISheetMaker> maker = orv::Supports<orv::ISheetMaker>(orv::TIntf<orv::IOrvQueryable>(rawMaker));
    if (!maker) continue;
    orv::ISpecificSheet* rawSheet = nullptr;
    maker->NewSheet((e.CustomerName() + "_" + orv::TranslateStr("Таблица операций")).c_str(), &rawSheet);
    orv::TIntf<orv::ISpecificSheet> s(rawSheet);
    if (!s) continue;
    orv::ISpecificTable* rawTable = nullptr;
    s->NewTable(&rawTable);
    orv::TIntf<orv::ISpecificTable> table(rawTable);
    if (table && FillPanelOperationsSheetTable(e, *table.Get(), Estimates().Options())) {
      result = s;
    } else {
      if (table) s->DeleteTable(s->CountTables() - 1);
      result.Reset();
    }
  }
  // The added reference belongs to the caller; the local holder gives up its own on return.
  if (result) {
    result->AddRef();
    *sheet = result.Get();
  }
}

double TIntfEstimate::GetPriceModel3D(orv::TStream* stream) {
  SetModelStream(stream);
  const double result = Estimates().GetPriceModel3D(FVarFunc);
  // The minute counts from the end of the first pricing: with pricings ending at 0 s and 50 s the
  // release comes at 60 s, 10 s after the second.
  FTimer->Start();
  return result;
}

bool TIntfEstimate::ShowFormOpenBase(std::string& pathBase) {
  return stoverk::RunShowFormOpenBase(FVarFunc.DirSetting, FVarFunc.UILanguage, FVarFunc.AppHandle, pathBase);
}

void TIntfEstimate::GetDBNameForConnect(std::string& name) {
  stoverk::TBaseOption& o = stoverk::BaseOption();
  o.SetDirectorySetting(FVarFunc.DirSetting);
  o.LoadFromFile(FVarFunc.DirSetting + "BaseSettings.xml");
  name = o.GetDBNameForConnect();
}

void TIntfEstimate::GetPathToBase(std::string& path) {
  path = stoverk::Tmdm::GetPathToBase(FVarFunc.DirSetting);
}

void TIntfEstimate::GetEstimateData(std::string& data) {
  data = FVarFunc.EstimateData;
}

// Null, or an object without the service interface, clears the held service. The cast adds no
// reference, so one is added here for the holder to own.
void TIntfEstimate::SetOrvelMaker(orv::IOrvUnknown* maker) {
  auto* service = dynamic_cast<orv::IOrvelEstimateInterface*>(maker);
  if (service) service->AddRef();
  FVarFunc.OrvelMaker = orv::TIntf<orv::IOrvelEstimateInterface>(service);
}

void TIntfEstimate::GetPartnerSoftData(orv::TStream* stream, std::string& xml) {
  SetModelStream(stream);
  xml = TPartnerSoft::GetData(FVarFunc, false);
}

void TIntfEstimate::GetPartnerSoftDataOper(orv::TStream* stream, std::string& xml) {
  SetModelStream(stream);
  xml = TPartnerSoft::GetData(FVarFunc, true);
}

} // namespace estimate
