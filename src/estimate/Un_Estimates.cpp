/*
 * Runs the estimate window and the silent price query over one shared list of estimates. Slot 0
 * holds the model's estimate or the united one, and opened files follow from slot 1, so grid row r
 * is estimate r + 1. Prepare sets up the data modules and options, CreateLists builds the lists on
 * them, and BeginWindow needs both done. Loading puts raw data into the estimates,
 * CompleteEstimates matches materials and prices them, and CalculateUnitedEstimate then updates
 * the united result. Commands that change the data end in RefreshView, which brings mode and focus
 * into line before telling the window.
 */
#include "estimate/Un_Estimates.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "estimate/Un_EstSheetTable.h"
#include "estimate/Un_EstimateFiles.h"
#include "estimate/Un_OldTypeSmeta.h"
#include "furniture/FurnArticles.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.h"
#include "platform/CodePages.h"
#include "platform/DateTime.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_BaseOption.h"
#include "view3d/ModelDocument.h"

namespace estimate {

namespace {

// A whole number in the text (blanks around allowed).
bool TextToInt(const std::string& text, int32_t& value) {
  const std::string t = orv::Trim(text);
  if (t.empty()) return false;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  // A lone sign is refused, and so are more than nine digits, which keeps std::stoi within 32
  // bits: 999999999 still fits. On failure the value is left untouched.
  if (i == t.size() || t.size() - i > 9) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  value = std::stoi(t);
  return true;
}

std::string DateTimeText(orv::TDateTime dt) {
  int y, mo, d, h, mi, s, ms;
  orv::DecodeDateTime(dt, y, mo, d, h, mi, s, ms);
  char buf[32];
  // The milliseconds are decoded but not written. A four-digit year gives 19 characters, which
  // leaves room in the buffer.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
  return buf;
}

} // namespace

// A parsed and drilled model together with the bytes it came from. LoadModelInto keeps one in
// FPricedModel, so that pricing the same bytes again skips the costly steps. Article is made from
// the address of DS and declared after it, so it is destroyed first.
struct TEstimates::TLoadedModel {
  std::vector<uint8_t> Bytes;
  orv::TDesigner3D DS;
  std::unique_ptr<orv::TFurnArticle> Article;
  orv::THoleDrilling Drilling;
  std::string Saved; // the estimate text saved in the model
};

TEstimates::TEstimates() = default;

TEstimates::~TEstimates() {
  // The lists go first because FList holds a plain pointer to the lookups, which FreeDataModules
  // destroys.
  FreeLists();
  FreeDataModules();
}

std::string TEstimates::CorrespFile() const {
  const std::string& dir = stoverk::BaseOption().DirectorySetting();
  // An empty directory gives the bare file name; adding a delimiter to it would point to the root.
  return (dir.empty() ? std::string() : orv::IncludeTrailingPathDelimiter(dir)) + CorrespFileName;
}

// ---- the run ----

void TEstimates::Prepare(const TVariableRunEst& run) {
  // The data modules are made once and kept over later calls, while the options and host
  // interfaces below are set anew each time.
  if (!FMdm) FMdm = std::make_unique<stoverk::Tmdm>();
  if (!FDmEst) {
    FDmEst = std::make_unique<TdmEst>(*FMdm);
    FDmEst->OnUpdateEstimate = [this] { EventUpdateEstimate(); };
  }
  stoverk::TBaseOption& o = stoverk::BaseOption();
  o.SetUILanguage(run.UILanguage);
  o.SetDirectorySetting(run.DirSetting);
  o.SetAppHandle(run.AppHandle);
  // The file names are appended directly, so DirSetting must already end with a path delimiter.
  o.LoadFromFile(run.DirSetting + "BaseSettings.xml");
  FSettingsFile = run.DirSetting + "EstimateSettings.xml";
  // Drops the interfaces of the previous run first, so a run without a host does not keep using
  // the old ones.
  FOptions.NullInterface();
  if (run.OrvelMaker) {
    orv::IOrvQueryable* maker = nullptr;
    run.OrvelMaker->GetSheetMaker(&maker);
    FOptions.SetSheetMaker(orv::TIntf<orv::IOrvQueryable>(maker));
    std::shared_ptr<orv::IPathInterface> paths;
    run.OrvelMaker->GetPathMaker(paths);
    FOptions.SetPathMaker(std::move(paths));
  }
  try {
    FOptions.LoadFromXml(FSettingsFile);
  } catch (const orv::Exception&) {
    // A damaged settings file leaves the settings as they are.
  }
}

bool TEstimates::ConnectBase() {
  return FMdm && FMdm->ConnectionBase(stoverk::BaseOption(), false);
}

void TEstimates::FreeDataModules() {
  // FDmEst and FLookups were both built on the main data module, so it is released last.
  FDmEst.reset();
  FLookups.reset();
  FMdm.reset();
}

void TEstimates::LoadBaseData() {
  // FList must exist here. The cost items are loaded before the current estimate is given its cost
  // lines from them.
  FList->LoadFromBaseCosts();
  FList->LoadFromBaseOutFormClass();
  FList->LoadFromBaseUserParam();
  FList->LoadModelOperations();
  if (TEstimate* cur = FList->EstimateCurrent()) cur->FillDataListCost(*FList);
}

void TEstimates::CreateLists() {
  // The old list must go before its lookups are replaced on the next line. FMdm must already
  // exist, so Prepare comes before this.
  FreeLists();
  FLookups = std::make_unique<TEstimateLookups>(*FMdm);
  FList = std::make_unique<TListEstimate>(FLookups.get());
  // Comparison and rounding are set before any base data is loaded, so the first fill already
  // follows the options.
  FList->SetCompareByName(FOptions.CompareByName());
  FList->SetModeRoundEstimate(FOptions.HasMatAftRound(), FOptions.HasOprAftRound());
  FListMatCor = std::make_unique<TListMaterCorresp>();
  FListProjects = std::make_unique<TListProjects>(FOptions.PathMaker().get());
  FTasks = std::make_unique<TListTasksUser>();
  LoadBaseData();
}

void TEstimates::FreeLists() {
  FList.reset();
  FListMatCor.reset();
  FListProjects.reset();
  FTasks.reset();
}

void TEstimates::Release() {
  FPricedModel.reset();
  FreeLists();
  FreeDataModules();
  FOptions.NullInterface();
  // The model stream belongs to the caller; it is only forgotten here, not freed.
  FModel3D = nullptr;
}

void TEstimates::BeginWindow(const TVariableRunEst& run) {
  // The stream is borrowed and must outlive the window's use of it. CreateLists must have run, as
  // FTasks is used below, and Prepare too, as it sets the settings file name.
  FModel3D = run.ModelStream;
  FProjectFileName = run.ProjectFileName;
  FOrvelMaker = run.OrvelMaker;
  FMode = TModeEstimate::meEstimate;
  FModeViewEst = true;
  FHandCoef = true;
  FCoefText = "1";
  FBaseChanged = false;
  FSaveEst.clear();
  FFocusedRow = 0;
  FWindowOpen = true;
  FTasks->LoadFromFile(FSettingsFile);
}

void TEstimates::EndWindow() {
  // Closing the window leaves the lists and the base connection alive. FSaveEst also stays, so the
  // estimate text can still be fetched until the next BeginWindow clears it.
  FWindowOpen = false;
  FOrvelMaker.Reset();
  // The callbacks are dropped so that later events do not call into a window that is gone.
  OnRefresh = nullptr;
  OnBaseChanged = nullptr;
  CorrespChooser = nullptr;
}

double TEstimates::GetPriceModel3D(TVariableRunEst& run) {
  // If the data modules already exist, Prepare is skipped and the settings already loaded stay in
  // use. The query returns 0 when the base is not active or there is no model stream.
  const bool existed = FMdm != nullptr;
  if (!existed) Prepare(run);
  if (!FMdm->Activated(stoverk::BaseOption())) return 0;
  // Lists from an earlier call are emptied and used again, which saves loading the base data for
  // every price.
  if (existed && FList)
    FList->Clear(true);
  else
    CreateLists();
  FModel3D = run.ModelStream;
  FMode = TModeEstimate::meEstimate;
  if (!FModel3D) return 0;
  // Runs without message boxes and allows the kept model to be used again.
  LoadModelStream(false, true);
  return Current() ? Current()->PriceCosts() : 0;
}

// ---- loading ----

bool TEstimates::LoadModelInto(orv::TStream& stream, TEstimate& est, bool messages, bool reuse) {
  // Only a memory stream can be matched against the kept model, as its bytes are at hand for
  // comparison. In every other case the model is loaded afresh and the kept one is left as it is.
  auto* memory = reuse ? dynamic_cast<orv::TMemoryStream*>(&stream) : nullptr;
  std::unique_ptr<TLoadedModel> fresh;
  TLoadedModel* model = FPricedModel.get();
  if (!memory || !model || model->Bytes != memory->Bytes()) {
    fresh = std::make_unique<TLoadedModel>();
    fresh->DS.SetModelAccuracy(0.2);
    fresh->Article = orv::TFurnArticle::Create(&fresh->DS);
    try {
      // The stream may stand at its end after being written or read, so it is rewound first.
      stream.SetPosition(0);
      fresh->Saved = orv::LoadModelDocument(stream, fresh->DS, fresh->DS.Model(), *fresh->Article, true);
    } catch (const orv::Exception& e) {
      if (memory) FPricedModel.reset();
      if (messages) orv::TDialogs::ErrBox(e.what());
      return false;
    }
    TComputeParam::BuildAndDrill(*fresh->DS.Model(), fresh->Drilling);
    // The plain pointer stays valid when the unique pointer is moved into FPricedModel below.
    // Otherwise the local one keeps the model alive until this function returns.
    model = fresh.get();
    if (memory) {
      fresh->Bytes = memory->Bytes();
      FPricedModel = std::move(fresh);
    }
  }
  // This runs for a kept model too, so the estimate is always filled from the current base data
  // and only parsing and drilling are saved. The loader gets the whole list; est itself receives
  // only the saved values and the header below.
  TComputeParam::LoadDataFromModel(*model->DS.Model(), &model->Drilling, *FList, FListMatCor.get());
  const std::string& saved = model->Saved;
  const orv::TFurnArticle* article = model->Article.get();

  if (!saved.empty()) {
    std::unique_ptr<TEstimate> old;
    try {
      old = EstimateFromText(saved, *FList, FOptions.HasMatAftRound(), FOptions.HasOprAftRound());
    } catch (const orv::Exception&) {
      // A saved text that can't be read is left out.
    }
    if (old) {
      // Takes over what the user had entered by hand: counts, notes and the order count. The rest
      // of the old estimate is discarded with the temporary object.
      est.AddCountHandFromEstimate(*old);
      est.AddNoteFromEstimate(*old);
      est.SetOrderCount(old->OrderCount());
      est.SetProductName(old->ProductName());
      est.SetProductArticle(old->ProductArticle());
      if (messages) orv::TDialogs::MsgBox(orv::TranslateStr("Учтена сохраненная ранее смета"));
    }
  }
  // The product and order names of the model itself win over those in the saved estimate.
  est.SetProductArticle(article->Code());
  est.SetProductName(article->Name());
  est.SetOrderName(article->OrderName());
  return true;
}

bool TEstimates::LoadModelStream(bool messages, bool reuse) {
  if (!FModel3D || !Current()) return false;
  const bool ok = LoadModelInto(*FModel3D, *Current(), messages, reuse);
  // Runs even after a failed load, so the estimate still gets its cost lines and sums. The stream
  // is then rewound for its owner.
  CompleteEstimates(messages);
  FModel3D->SetPosition(0);
  return ok;
}

void TEstimates::CompleteEstimates(bool messages) {
  // First pass: gathers the materials with a negative identifier from all estimates, so that one
  // matching step can deal with them together.
  for (int32_t i = 0; i < FList->Count(); ++i) {
    TEstimate& e = FList->Items(i);
    bool unknown = false;
    TListEstimateObject& mats = e.ListObjectMat();
    for (int32_t k = 0; k < mats.Count(); ++k) {
      TEstimateObject& m = mats.Items(k);
      if (m.ID() >= 0) continue;
      FListMatCor->Add(m.Name(), m.Article(), TTypeMaterCorresp::tmcMaterial);
      unknown = true;
    }
    if (unknown) e.SetModified(false);
  }
  // With messages on, the gathered materials go through the matching. In silent mode they are
  // dropped, so they do not pile up for the next run.
  if (messages)
    ResolveMaterialCorresp(*FList, *FListMatCor, CorrespChooser, CorrespFile(), FOptions.NoCorrespMat());
  else
    FListMatCor->Clear();
  FList->AddParamsMaterial();
  // Second pass, after the matching, because the attendant materials, operations and costs build
  // on the materials now settled. The calculation comes last for each estimate.
  for (int32_t i = 0; i < FList->Count(); ++i) {
    TEstimate& e = FList->Items(i);
    e.SetCorrectAttendant();
    e.FillDataListMatOper();
    e.FillDataListOperModel(*FList);
    e.FillDataListCost(*FList);
    e.SetOrderCount(e.OrderCount());
    e.CalculateEstimate();
  }
  FList->SetBaseComment(FOptions.HasComment());
}

void TEstimates::StartModelMode() {
  FList->Clear(true);
  FSaveEst.clear();
  if (FModel3D)
    LoadModelStream(true);
  else
    Current()->FillDataListCost(*FList);
  RefreshView();
}

void TEstimates::OpenEstimateFiles(const std::vector<std::string>& files) {
  // Coming from another mode discards what was loaded. In file mode the new files are added to
  // those already open.
  if (FMode != TModeEstimate::meFileEstimate) {
    FList->Clear(true);
    FMode = TModeEstimate::meFileEstimate;
    FModeViewEst = true;
    FList->SetEstimateCurrent(0);
  }
  for (const std::string& f : files) {
    // A file that is already listed is counted once more instead of being loaded twice: opening
    // the same file two times gives one row with the count 2. Slot 0 is excluded because it is not
    // a file row.
    TEstimate* e = FList->GetEstimateByFileName(f);
    if (e && e != &FList->Items(0))
      e->SetOrderCount(e->OrderCount() + 1);
    else
      LoadEstimateFile(f, 1);
  }
  FList->CalculateUnitedEstimate();
  RefreshView();
}

bool TEstimates::LoadEstimateFile(const std::string& fileName, int32_t count) {
  // A missing file or a foreign extension returns false without a message; only a file that cannot
  // be read shows one.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return false;
  const std::string ext = orv::UnicodeLowerCase(orv::ExtractFileExt(fileName));
  if (ext != ".est" && ext != ".cmt") return false;
  try {
    // The namespace must be written out, since the member function of the same name would
    // otherwise hide the free one.
    std::unique_ptr<TEstimate> e =
        ext == ".est"
            ? estimate::LoadEstimateFile(fileName, *FList, FOptions.HasMatAftRound(), FOptions.HasOprAftRound())
            : ReadOldEstimate(fileName, *FList, FOptions.HasMatAftRound(), FOptions.HasOprAftRound());
    e->SetFileName(fileName);
    e->SetModified(false);
    e->SetOrderCount(count);
    FList->Add(std::move(e));
    return true;
  } catch (const orv::Exception&) {
    orv::TDialogs::ErrBox(orv::TranslateFmt("Ошибка в структуре файла %s", {fileName}));
    return false;
  }
}

void TEstimates::StartProjectMode() {
  // Changing over from another mode starts a new project list; in project mode the existing list
  // object is used again.
  if (FMode != TModeEstimate::meFileProject)
    FListProjects = std::make_unique<TListProjects>(FOptions.PathMaker().get());
  try {
    FListProjects->LoadFromFile(FProjectFileName);
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
  }
  // Runs even after a read error, with whatever the project list then holds.
  LoadProject();
}

bool TEstimates::OpenProject() {
  if (FMode != TModeEstimate::meFileProject)
    FListProjects = std::make_unique<TListProjects>(FOptions.PathMaker().get());
  if (!FOrvelMaker) return false;
  orv::IOrvelProjectDialog* raw = nullptr;
  FOrvelMaker->GetProjectDialog(&raw);
  orv::TIntf<orv::IOrvelProjectDialog> dialog(raw);
  if (!dialog) return false;
  std::string text, second;
  dialog->Execute(text, 1, second);
  // An empty text means that no project was chosen; the estimates are then left as they are.
  if (text.empty()) return false;
  FListProjects->LoadFromString(text);
  LoadProject();
  return true;
}

void TEstimates::LoadProject() {
  FList->Clear(true);
  FModeViewEst = true;
  FList->SetEstimateCurrent(0);
  if (FMode == TModeEstimate::meFileProject) {
    bool any = false;
    for (int32_t i = 0; i < FListProjects->Count(); ++i) {
      const TItemProject& item = FListProjects->Items(i);
      TEstimate* e = FList->GetEstimateByFileName(item.FileName);
      // A file that is already loaded only has its count brought up to date, while the others are
      // loaded. The finishing pass over the whole list is needed only when at least one was added.
      if (e && e != &FList->Items(0)) {
        if (e->OrderCount() != item.Count) e->SetOrderCount(item.Count);
      } else if (LoadProjectItem(item)) {
        any = true;
      }
    }
    if (any) CompleteEstimates(true);
  } else {
    FList->Clear(true);
    FMode = TModeEstimate::meFileProject;
    for (int32_t i = 0; i < FListProjects->Count(); ++i)
      LoadProjectItem(FListProjects->Items(i));
    CompleteEstimates(true);
  }
  // The united estimate becomes the current one before it is calculated and shown.
  FList->SetEstimateCurrent(0);
  FList->CalculateUnitedEstimate();
  RefreshView();
}

bool TEstimates::LoadProjectItem(const TItemProject& item) {
  // The estimate is added to the list before loading because the model loader works through the
  // list. Every failure below must therefore take it out again.
  TEstimate& est = FList->AddNewEstimate();
  est.SetFileName(item.FileName);
  // The extension is compared in capitals, so ".b3d" and ".B3D" are the same.
  const std::string ext = orv::AnsiUpperCase(orv::ExtractFileExt(item.FileName));
  std::unique_ptr<orv::TStream> stream;
  try {
    if (ext == ".LDW") {
      // This format can only be converted by the host. Without one the stream stays empty and the
      // error message at the end appears.
      if (FOrvelMaker) {
        auto m = std::make_unique<orv::TMemoryStream>();
        if (FOrvelMaker->ConvertLDWToStream(item.FileName.c_str(), m.get())) stream = std::move(m);
      }
    } else if (ext == ".B3D") {
      stream = std::make_unique<orv::TFileStream>(item.FileName, orv::fmOpenRead);
    }
  } catch (const orv::Exception&) {
    stream.reset();
  }
  const auto remove = [&] {
    // Finds the estimate by its address and never touches slot 0. After the deletion est refers to
    // nothing, so the search stops at once.
    for (int32_t i = FList->Count() - 1; i > 0; --i)
      if (&FList->Items(i) == &est) {
        FList->Delete(i);
        break;
      }
    FList->SetEstimateCurrent(0);
  };
  if (stream && LoadModelInto(*stream, est, false)) {
    // Set after loading, so that the project's count replaces one taken from an estimate saved in
    // the model.
    est.SetOrderCount(item.Count);
    if (est.ListObjectMat().Count() > 0) return true;
    orv::TDialogs::ErrBox(orv::TranslateFmt("Файл \"%s\" не содержит модель", {item.FileName}));
    remove();
    return false;
  }
  orv::TDialogs::ErrBox(orv::TranslateFmt("Невозможно открыть файл \"%s\".", {item.FileName}) + "\r" +
                        orv::TranslateStr("Файл отсутствует или занят другим приложением"));
  remove();
  return false;
}

// ---- what the window shows ----

double TEstimates::Rounded(double value) const {
  // Only the returned value is rounded; the estimate keeps its full precision.
  return RoundToDigits(FOptions.DigitsPrice(), value);
}

std::vector<TEstimateGridRow> TEstimates::GridRows() const {
  std::vector<TEstimateGridRow> rows;
  if (!FList) return rows;
  // Slot 0 is skipped because it is not a file.
  for (int32_t i = 1; i < FList->Count(); ++i) {
    const TEstimate& e = FList->Items(i);
    rows.push_back({i, e.FileName(), e.OrderCount(), Rounded(e.PriceCosts())});
  }
  return rows;
}

bool TEstimates::HasRows() const {
  return FList && FList->Count() > 1;
}

bool TEstimates::CanRecalcEstimates() const {
  // Depends on slot 0 alone; the flags of the files are not looked at.
  return FList && FList->Count() > 0 && !FList->Items(0).Modified();
}

void TEstimates::RefreshView() {
  // When the last file has gone, the window falls back to model mode. The list must exist whenever
  // a file mode is set.
  if (!HasRows() && FMode != TModeEstimate::meEstimate) {
    FMode = TModeEstimate::meEstimate;
    FList->SetEstimateCurrent(0);
  }
  // A focus beyond the last row returns to the first. The callback comes last, so the window sees
  // mode and focus already settled.
  if (FFocusedRow >= static_cast<int32_t>(GridRows().size())) FFocusedRow = 0;
  if (OnRefresh) OnRefresh();
}

void TEstimates::ShowFileEstimate(int32_t row) {
  // Row 0 is estimate 1, so the row plus one must lie inside the list; other rows are ignored.
  if (row < 0 || row + 1 >= FList->Count()) return;
  FModeViewEst = false;
  FFocusedRow = row;
  FList->SetEstimateCurrent(row + 1);
  RefreshView();
}

void TEstimates::ShowAllEstimate() {
  FModeViewEst = true;
  FList->SetEstimateCurrent(0);
  RefreshView();
}

void TEstimates::FocusRow(int32_t row) {
  FFocusedRow = row;
  // The focus is always remembered, but the shown estimate follows it only while a single file is
  // on view.
  if (!FModeViewEst && row >= 0 && row + 1 < FList->Count()) {
    FList->SetEstimateCurrent(row + 1);
    RefreshView();
  }
}

// ---- commands ----

void TEstimates::SetHeaderText(int32_t tag, const std::string& text) {
  TEstimate* e = Current();
  if (!e) return;
  const std::string t = orv::Trim(text);
  switch (tag) {
  case 1: e->SetOrderName(t); break;
  case 2: e->SetProductName(t); break;
  case 3: e->SetProductArticle(t); break;
  case 4: e->SetCustomerName(t); break;
  default: break;
  }
}

// Returns the text the input field is to show. " 5 " gives "5", while "abc" or "0" gives back the
// count in force.
std::string TEstimates::SetOrderCountText(const std::string& text) {
  TEstimate* e = Current();
  if (!e) return text;
  int32_t v = 0;
  // A count below 1 is no order count: the current one stays.
  if (!TextToInt(text, v) || v < 1) v = e->OrderCount();
  if (v != e->OrderCount()) e->SetOrderCount(v);
  RefreshView();
  return std::to_string(e->OrderCount());
}

void TEstimates::SetHandCoefMode(bool hand) {
  FHandCoef = hand;
  // In the file modes the choice is only remembered; ApplyCoefToFiles carries it over at the next
  // recalculation.
  if (FMode == TModeEstimate::meEstimate && Current()) Current()->SetAutoCoefSeria(!hand);
  RefreshView();
}

std::string TEstimates::SetCoefText(const std::string& text) {
  std::string t = orv::Trim(text);
  if (t.empty() || t == "0") t = "1";
  FCoefText = t;
  if (FMode == TModeEstimate::meEstimate && Current()) {
    double v = 1;
    // Text that is no number counts as 1 in the calculation, although the text itself is kept and
    // returned.
    if (!orv::TryTextToFloat(t, v)) v = 1;
    // A difference below 1e-8 is treated as no change: going from 1 to 1.000000001 sets nothing.
    if (std::fabs(v - Current()->HandCoefSeria()) >= 1e-8) Current()->SetHandCoefSeria(v);
    RefreshView();
  }
  return t;
}

void TEstimates::ApplyCoefToFiles() {
  double v = 1;
  if (!orv::TryTextToFloat(FCoefText, v)) v = 1;
  for (int32_t i = 1; i < FList->Count(); ++i) {
    TEstimate& e = FList->Items(i);
    if (FHandCoef) {
      // Automatic mode is switched off before the hand coefficient is set. Slot 0 is left out, as
      // the united estimate is worked out from the files afterwards.
      if (e.AutoCoefSeria()) e.SetAutoCoefSeria(false);
      if (std::fabs(v - e.HandCoefSeria()) >= 1e-8) e.SetHandCoefSeria(v);
    } else {
      e.SetAutoCoefSeria(true);
    }
  }
}

void TEstimates::RecalcEstimates() {
  // The united estimate and the attendant counts are cleared first because CompleteEstimates
  // determines the attendant materials again. The coefficients must be in place before the united
  // estimate is calculated.
  FList->Items(0).Clear();
  for (int32_t i = 1; i < FList->Count(); ++i)
    FList->Items(i).NullingDataCountByAttend();
  CompleteEstimates(true);
  ApplyCoefToFiles();
  FList->CalculateUnitedEstimate();
  RefreshView();
}

bool TEstimates::SetFileCount(int32_t row, const std::string& text) {
  int32_t v = 0;
  // False means that the input was refused; an unchanged count is accepted and returns true
  // without recalculating.
  if (!TextToInt(text, v) || v < 1 || row < 0 || row + 1 >= FList->Count()) return false;
  TEstimate& e = FList->Items(row + 1);
  if (v != e.OrderCount()) {
    e.SetOrderCount(v);
    FList->CalculateUnitedEstimate();
    RefreshView();
  }
  return true;
}

bool TEstimates::DeleteFile(int32_t row) {
  if (row < 0 || row + 1 >= FList->Count()) return false;
  // This refers to the estimate's own name, so it may be used only until the deletion below.
  const std::string& name = FList->Items(row + 1).FileName();
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить из расчетов файл \"%s\"?", {name}), orv::mtConfirmation))
    return false;
  // Must be found out before the deletion, which shifts the following estimates down by one.
  const bool wasCurrent = Current() == &FList->Items(row + 1);
  FList->Delete(row + 1);
  if (wasCurrent || FModeViewEst) FList->SetEstimateCurrent(0);
  FList->CalculateUnitedEstimate();
  RefreshView();
  return true;
}

bool TEstimates::DeleteAllFiles() {
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateStr("Удалить из расчетов все файлы?"), orv::mtConfirmation))
    return false;
  // Deletes from the end, so no index shifts, and keeps slot 0.
  while (FList->Count() > 1)
    FList->Delete(FList->Count() - 1);
  FList->SetEstimateCurrent(0);
  FModeViewEst = true;
  FList->CalculateUnitedEstimate();
  RefreshView();
  return true;
}

bool TEstimates::NullingHandCount() {
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateStr("Обнулить ручное количество данных в смете?"), orv::mtConfirmation))
    return false;
  // Recalculates only when a hand count was really cleared.
  if (Current()->NullingDataCountHand()) Current()->CalculateEstimate();
  RefreshView();
  return true;
}

bool TEstimates::ClearCurrentData() {
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateStr("Удалить все данные в смете?"), orv::mtConfirmation)) return false;
  TEstimate& e = *Current();
  e.Clear();
  // Clearing also takes away the cost lines, so they are filled in again before the calculation.
  e.FillDataListCost(*FList);
  e.CalculateEstimate();
  RefreshView();
  return true;
}

void TEstimates::SaveEstimateAs(const std::string& fileName) const {
  SaveEstimateFile(*Current(), fileName);
}

void TEstimates::WriteEstimateToModel() {
  // Only the text is prepared here; the model stream itself is not written.
  FSaveEst = EstimateToText(*Current());
}

bool TEstimates::CanCancel() const {
  const TEstimate* e = Current();
  // Without counts entered by hand there is nothing to lose, so the user is not asked.
  if (!e || !e->HasDataCountHand()) return true;
  return orv::TDialogs::MsgDlgYesNo(
      orv::TranslateStr("Данные, введенные пользователем, могут быть потеряны. Продолжить?"), orv::mtConfirmation);
}

bool TEstimates::RecalculateAfterBaseChange() {
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateStr("Изменения, внесенные в сметы вручную в текущем сеансе, будут "
                                                    "обнулены.") +
                                      "\r" + orv::TranslateStr("Продолжить?"),
                                  orv::mtConfirmation))
    return false;
  const TEstimate& cur = *Current();
  // These are copies, not references: clearing the list below destroys the estimate they come
  // from.
  const std::string orderName = cur.OrderName(), productName = cur.ProductName(), article = cur.ProductArticle(),
                    customer = cur.CustomerName();
  const int32_t count = cur.OrderCount();
  std::vector<std::pair<std::string, int32_t>> files;
  for (int32_t i = 1; i < FList->Count(); ++i)
    files.emplace_back(FList->Items(i).FileName(), FList->Items(i).OrderCount());

  // The estimates are cleared before the shared objects because their lines point to them. A new
  // slot 0 must then exist before the base data is loaded, as it receives the cost lines.
  FList->Clear(false);
  FList->ListEstimateObject().Clear();
  FList->ListParentData().Clear();
  FList->ListBaseObject().Raw().clear();
  FList->AddNewEstimate();
  LoadBaseData();
  switch (FMode) {
  case TModeEstimate::meEstimate: {
    LoadModelStream(true);
    TEstimate& e = *Current();
    // Loading the model has just set its own names, so the header the user saw is put back
    // afterwards.
    e.SetOrderName(orderName);
    e.SetProductName(productName);
    e.SetProductArticle(article);
    e.SetCustomerName(customer);
    if (e.OrderCount() != count) e.SetOrderCount(count);
    break;
  }
  case TModeEstimate::meFileEstimate:
    for (const auto& [name, n] : files)
      LoadEstimateFile(name, n);
    break;
  case TModeEstimate::meFileProject:
    for (int32_t i = 0; i < FListProjects->Count(); ++i)
      LoadProjectItem(FListProjects->Items(i));
    CompleteEstimates(true);
    FList->SetEstimateCurrent(0);
    break;
  }
  if (FMode != TModeEstimate::meEstimate) {
    FList->SetEstimateCurrent(0);
    FModeViewEst = true;
    FList->CalculateUnitedEstimate();
  }
  // Cleared only here, so refusing the question leaves the change of the base marked.
  FBaseChanged = false;
  RefreshView();
  return true;
}

void TEstimates::ExportOrderXml(const std::string& fileName) const {
  const TEstimate& e = *Current();
  orv::TNativeXml doc("Document");
  orv::TXmlNode order = doc.Root().NodeNew("Order");
  order.NodeNew("Order_Date").SetValueAsString(DateTimeText(orv::Now()));
  order.NodeNew("Order_Name").SetValueAsString(e.OrderName());
  order.NodeNew("Order_Count").SetValueAsString(std::to_string(e.OrderCount()));
  order.NodeNew("Product_Name").SetValueAsString(e.ProductName());
  order.NodeNew("Product_Article").SetValueAsString(e.ProductArticle());
  order.NodeNew("Customer_Name").SetValueAsString(e.CustomerName());
  orv::TXmlNode mats = doc.Root().NodeNew("Materials");
  const bool rnd = FOptions.HasMatAftRound();
  for (int32_t i = 0; i < e.ListObjectMat().Count(); ++i) {
    const auto* m = dynamic_cast<const TEstimateMaterial*>(&e.ListObjectMat().Items(i));
    if (!m) continue;
    orv::TXmlNode n = mats.NodeNew("Material");
    n.NodeNew("Article").SetValueAsString(m->Article());
    n.NodeNew("Name").SetValueAsString(m->Name());
    n.NodeNew("Measure").SetValueAsString(m->Measure());
    n.NodeNew("Price").SetValueAsString(EstFloatToText(RoundToDigits(FOptions.DigitsPrice(), m->Price())));
    n.NodeNew("Count").SetValueAsString(
        EstFloatToText(RoundToDigits(FOptions.DigitsCount(), m->CountCurrentOrder(rnd, false))));
    // The sum is rounded from the estimate's own figure, not multiplied from the rounded price and
    // count, so the product of those two may differ slightly from it.
    n.NodeNew("Summa").SetValueAsString(
        EstFloatToText(RoundToDigits(FOptions.DigitsPrice(), m->PriceCurrentOrder(rnd, false))));
  }
  doc.SaveToFile(fileName);
}

bool TEstimates::HasSheetMaker() const {
  return static_cast<bool>(FOptions.SheetMakerIntf());
}

bool TEstimates::SaveMaterialTablesOfFiles() {
  orv::TIntf<orv::ISheetMaker> maker = FOptions.SheetMakerIntf();
  if (!maker || !FList) return false;
  orv::ISpecificSheet* rawSheet = nullptr;
  maker->NewSheet(("_" + orv::TranslateStr("Расчет стоимости заказа")).c_str(), &rawSheet);
  orv::TIntf<orv::ISpecificSheet> sheet(rawSheet);
  if (!sheet) return false;
  sheet->SetHorizOrientation(true);
  for (int32_t i = 1; i < FList->Count(); ++i) {
    orv::ISpecificTable* rawTable = nullptr;
    sheet->NewTable(&rawTable);
    orv::TIntf<orv::ISpecificTable> table(rawTable);
    if (!table) continue;
    // A table that receives no data is removed again. It was just added at the end, so its index
    // is the count minus one: with three tables, index 2.
    if (!FillMaterialSheetTable(FList->Items(i), *table.Get(), "", "M0", FOptions))
      sheet->DeleteTable(sheet->CountTables() - 1);
  }
  sheet->DrawSheet();
  return true;
}

void TEstimates::PriceTableClosed(bool changed) {
  if (!FList || !Current()) return;
  // A changed table needs a new calculation. Otherwise the rounding modes are set back to those in
  // the options.
  if (changed)
    Current()->CalculateEstimate();
  else
    FList->SetModeRoundEstimate(FOptions.HasMatAftRound(), FOptions.HasOprAftRound());
  // When one file's estimate was on view, the united estimate depends on it and is brought up to
  // date too.
  if (FMode != TModeEstimate::meEstimate && Current() != &FList->Items(0)) FList->CalculateUnitedEstimate();
  RefreshView();
}

void TEstimates::OptionsChanged() {
  // The tasks are written to the same settings file BeginWindow reads them from. The rounding and
  // comment switches then go to the whole list, not just the shown estimate.
  FTasks->SaveToFile(FSettingsFile);
  FList->SetModeRoundEstimate(FOptions.HasMatAftRound(), FOptions.HasOprAftRound());
  FList->SetBaseComment(FOptions.HasComment());
  RefreshView();
}

void TEstimates::EventUpdateEstimate() {
  // Changes of the base matter only while a window is open. They are merely marked here; the
  // estimates change when RecalculateAfterBaseChange is called.
  if (!FWindowOpen) return;
  FBaseChanged = true;
  if (OnBaseChanged) OnBaseChanged();
}

TEstimates& Estimates() {
  // The single instance is made on the first call and destroyed at program exit. Release gives up
  // its lists and connection earlier.
  static TEstimates e;
  return e;
}

} // namespace estimate
