/*
 * Builds a drawer preview on a worker thread and shows the result in the window's designer.
 * TPreviewBoxLogic::UpdateBox numbers each request, stops older runs and starts a TPreviewThread,
 * whose callbacks are posted back to the main thread with that number. When the build ends, its
 * objects are copied into the window's designer through an in-memory document, and its leftovers
 * move to a second run that looks only for intersecting bodies. FLastRequest decides which results
 * still count, and FAlive lets calls still queued after the logic is destroyed do nothing. A
 * worker must be joined before its model or error list is used on the main thread.
 */
#include "boxes/FormBoxPreview.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <typeinfo>

#include "base/Localization.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.BuildContext.h"
#include "boxes/Boxes.Params.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "platform/StrUtils.h"
#include "view3d/FileFormatX3D.h"

namespace orv {

// ---------------------------------------------------------------------------
// Sizes, view styles, progress

bool PreviewDrawMode(int32_t style, TModelDrawMode& mode) {
  // Styles count from 1 and the table from 0, so style 5 reads modes[4]. If PreviewViewStyleCount
  // grows, add entries here too, because missing ones would be zero-initialised without a compile
  // error.
  static constexpr TModelDrawMode modes[PreviewViewStyleCount] = {dmShade, dmShadeAndLines, dmVisibleLine,
                                                                  dmVisibleAndHideLine, dmLines};
  // The caller's mode is left untouched on false, so it must not be read then.
  if (style < 1 || style > PreviewViewStyleCount) return false;
  mode = modes[style - 1];
  return true;
}

std::string PreviewSizeText(double value) {
  // Fixed notation, so that every value reads back through the size check.
  char buffer[400];
  // Without a precision argument, to_chars writes the fewest digits that read back to the same
  // double. Fixed notation of the largest double takes 309 digits, which the buffer holds.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

// valid is only cleared here and never set, so the caller starts it at true and can pass the same
// flag through several edits.
double ReadPreviewSize(const std::string& text, bool& valid, const std::function<void(const std::string&)>& showError) {
  std::string s = Trim(text);
  std::replace(s.begin(), s.end(), ',', '.');
  double value = 0;
  // The text " 812,5 " is trimmed, becomes "812.5" and returns 812.5; "100" passes and "99.9" does
  // not. The isfinite test keeps out an infinite value, which would pass the minimum.
  if (!s.empty() && ParseFloat(s, value) && std::isfinite(value) && value >= PreviewMinSize) return value;
  valid = false;
  if (showError) showError(TranslateStr("Значение должно быть больше 100 мм"));
  return 0;
}

int32_t PreviewProgressPosition(double progress, int32_t count, int32_t index) {
  if (count < 1) return 0;
  // Each drawer owns an equal share of the bar. With count 4, index 1 and progress 50.7, the share
  // is 25, the progress is cut to 50, and 12.5 + 25 = 37.5 gives position 37.
  const long double share = 100.0L / count;
  const long double position = std::trunc(static_cast<long double>(std::trunc(progress))) / 100.0L * share +
                               share * static_cast<long double>(index);
  return static_cast<int32_t>(std::trunc(position));
}

// ---------------------------------------------------------------------------
// Marker colours and the hand-over

const std::array<TPreviewMarker, 5> PreviewMarkers = {{
    {0x0080FF, "MatBottom"},
    {0x004080, "MatKorob"},
    {0x009300, "MatFacade"},
    {0x808080, "MatRails"},
    {0x606060, "MatFixBox"},
}};

bool ApplyMarkerMaterial(TSolidBody* body, const TPreviewMarker& marker, TMaterialList& materials) {
  // The colour must match exactly. A null body or another colour returns false before the material
  // list is touched, so no unused material is added.
  if (!body || body->Color() != marker.Color) return false;
  TMaterial* material = materials.AddMaterial(marker.MaterialName);
  body->SetMaterial(material);
  material->SetColorUse(true);
  material->SetDiffuseColor(marker.Color);
  return true;
}

namespace {

// The lists the hand-over walks into: those whose build is their
// children's builds.
bool PlainList(const TObject3D& obj) {
  // The exact typeid test keeps out other classes derived from T3DObjectList, which may build in
  // their own way; TAnimBlock3D and its descendants are let in by name. Members of a CSG are
  // refused, so BuildCopy gives them a full Build.
  return obj.List() && (typeid(obj) == typeid(T3DObjectList) || dynamic_cast<const TAnimBlock3D*>(&obj)) &&
         !obj.IsPartOfCSG();
}

// Builds a copy read from the document beside the object it was written
// from: a panel takes the body the worker built (its cuts are not run
// again), a plain list walks its children in pairs, anything else builds.
void BuildCopy(TObject3D& copy, TObject3D& built) {
  // Equal dynamic types make the static casts below valid for both objects. Any mismatch falls
  // through to the ordinary Build at the end.
  if (typeid(copy) == typeid(built)) {
    if (typeid(copy) == typeid(TFurnPanel)) {
      // When TakeBuiltBody returns false the panel is not lost: control leaves the branches and
      // the copy is built normally.
      if (static_cast<TFurnPanel&>(copy).TakeBuiltBody(static_cast<TFurnPanel&>(built))) return;
    } else if (PlainList(copy)) {
      auto& list = static_cast<T3DObjectList&>(copy);
      auto& builtList = static_cast<T3DObjectList&>(built);
      // Children are paired by index, so the counts must agree. Otherwise the whole list is built
      // from scratch rather than matched in part.
      if (list.Count() == builtList.Count()) {
        TUpdateBracket bracket(&list);
        for (int32_t i = 0; i < list.Count(); ++i)
          BuildCopy(*list.Objects(i), *builtList.Objects(i));
        bracket.Close();
        return;
      }
    }
  }
  copy.Build();
}

// The hand-over; with built set (the source itself), the copies take the
// bodies built there.
void HandOver(const T3DObjectList& source, T3DObjectList* built, TDesigner3D& target,
              const std::function<void()>& clearModel, const std::function<void()>& viewAll) {
  auto file = std::make_unique<TXBS3DFile>(&target);
  TList3D list;
  TList3D read;
  TModel3D* model = target.Model();
  model->BeginUpdate();
  // Closes the update opened by BeginUpdate and fits the view, on success and on failure alike.
  // viewAll runs even when EndUpdate raises, and that error is then passed on.
  auto finish = [&] {
    try {
      model->EndUpdate(true);
    } catch (...) {
      if (viewAll) viewAll();
      throw;
    }
    if (viewAll) viewAll();
  };
  try {
    if (clearModel) clearModel();
    // Comes after clearModel, which restarts the identifiers and would otherwise undo this
    // advance.
    target.UIDGen()->IncCounter(99);

    for (int32_t i = 0; i < source.Count(); ++i)
      list.Add(source.Objects(i));
    TXBSNode* node = file->ModelNode();
    file->SaveList(list, node);
    try {
      // A failed read can leave objects in the list. Those without an owner are deleted here;
      // those with one are left to it.
      file->LoadList(node, read);
    } catch (...) {
      // Objects read before the failure belong to nobody yet.
      for (TObject3D* obj : read)
        if (!obj->Owner()) delete obj;
      throw;
    }
    // From here the target model owns the copies, so a later failure no longer needs to delete
    // them one by one.
    for (TObject3D* obj : read)
      obj->SetOwner(model);

    for (TObject3D* obj : model->Enumerate(&TSolidBody::ClassInfo)) {
      // The cast relies on Enumerate having been asked for TSolidBody objects only.
      auto* body = static_cast<TSolidBody*>(obj);
      for (const TPreviewMarker& marker : PreviewMarkers)
        ApplyMarkerMaterial(body, marker, *target.MtList());
    }
    // read[i] is taken as the copy of built->Objects(i), which needs equal counts. If they differ,
    // or no built source was given, the model runs its complete build instead.
    if (built && read.Count() == built->Count()) {
      // What the model's build would do, less the panels' cuts.
      TUpdateBracket bracket(model);
      for (int32_t i = 0; i < built->Count(); ++i)
        BuildCopy(*read[i], *built->Objects(i));
      bracket.Close();
    } else {
      model->Build();
    }
    target.ViewAll(-1, false);
  } catch (...) {
    // An error raised while finishing is swallowed here, so the caller gets the first error, the
    // one that stopped the hand-over.
    try {
      finish();
    } catch (...) {
    }
    throw;
  }
  // Stands outside the try block. Inside it, an error from finish would reach the handler and run
  // finish a second time, ending the update twice.
  finish();
}

} // namespace

void HandOverPreviewModel(const T3DObjectList& source, TDesigner3D& target, const std::function<void()>& clearModel,
                          const std::function<void()>& viewAll) {
  HandOver(source, nullptr, target, clearModel, viewAll);
}

void HandOverBuiltPreviewModel(T3DObjectList& source, TDesigner3D& target, const std::function<void()>& clearModel,
                               const std::function<void()>& viewAll) {
  // The source is passed twice: once to be written to the document, once to give up its panel
  // bodies. Afterwards it no longer serves as a complete model.
  HandOver(source, &source, target, clearModel, viewAll);
}

// ---------------------------------------------------------------------------
// The worker

void TPreviewThreadParams::Clear() {
  Params = nullptr;
  BoxesSetupParams = nullptr;
  Gabs = TVector3d{0, 0, 0};
  OnProgress = nullptr;
  OnNextProgress = nullptr;
  SetupErrorList = nullptr;
  CheckIntersectionsOnly = false;
}

TPreviewThread::TPreviewThread(const TPreviewThreadParams& data)
    : FDS(std::make_unique<TDesigner3D>(nullptr)), FContext(std::make_unique<TBoxBuildContext>()), FData(data) {
  if (data.Params) FParams = data.Params->MakeCopy();
  if (data.BoxesSetupParams) FSetup = data.BoxesSetupParams->MakeCopy();
  // FData still holds the caller's pointers at this point. They are redirected to the private
  // copies, so the caller can change its own parameters while the worker runs.
  FData.Params = FParams.get();
  FData.BoxesSetupParams = FSetup.get();
  // Whatever the builders need of files and settings, read here on the
  // calling (main) thread.
  FContext->Collect(FSetup.get(), FParams.get());
}

std::unique_ptr<TPreviewThread> TPreviewThread::ForCheck(TPreviewThread& finished, TBoxSetupErrorList* errors) {
  // The worker uses the copies, context and designer until it ends, so nothing may be moved out
  // before the join.
  finished.Join();
  // Uses new because the default constructor is private and make_unique cannot reach it.
  std::unique_ptr<TPreviewThread> check(new TPreviewThread);
  check->FDS = std::move(finished.FDS);
  check->FParams = std::move(finished.FParams);
  check->FSetup = std::move(finished.FSetup);
  check->FContext = std::move(finished.FContext);
  // Drops the progress events and other settings; just what the check needs is filled in again
  // below.
  check->FData.Clear();
  check->FData.Params = check->FParams.get();
  check->FData.BoxesSetupParams = check->FSetup.get();
  check->FData.Gabs = finished.FData.Gabs;
  check->FData.SetupErrorList = errors;
  check->FData.CheckIntersectionsOnly = true;
  // The finished thread no longer owns these objects, so its pointers to them go too. Its
  // Designer() is null from now on, and BuildContext() must not be called on it.
  finished.FData.Clear();
  return check;
}

TPreviewThread::~TPreviewThread() {
  // The stop request comes first, so that the join waits only until the build next looks at the
  // flag. The members may be freed only after the join, because the worker reads them.
  RequestStop();
  Join();
  // The copies first, then the designer with its model.
  FParams.reset();
  FSetup.reset();
  FDS.reset();
}

void TPreviewThread::Start(std::function<void()> onStart, std::function<void()> onTerminate) {
  // A thread that has finished but was not joined is still joinable, so a second Start raises in
  // that case too.
  if (FThread.joinable()) throw EInvalidOperation("The preview build has been started already");
  // The lambda captures this, so the object must outlive the thread; the destructor's join sees to
  // that. onTerminate runs on the worker, which is still alive at that moment, so whoever reacts
  // to it has to join before using the results.
  FThread = std::jthread([this, onStart = std::move(onStart), onTerminate = std::move(onTerminate)] {
    if (onStart) onStart();
    Execute();
    if (onTerminate) onTerminate();
  });
}

void TPreviewThread::Join() {
  // A joined thread is no longer joinable, so repeated calls do nothing.
  if (FThread.joinable()) FThread.join();
}

void TPreviewThread::Execute() {
  TBoxSetupErrorList* errors = FData.SetupErrorList;
  if (errors) errors->Clear();
  if (!FData.CheckIntersectionsOnly) {
    Build(errors);
    return;
  }
  // What is left of the shown build goes here, and this build's model at
  // the end, so that neither is freed on the main thread. A check that
  // raises tells nothing: the shown build has told its errors.
  const auto empty = [this] {
    FDS->Model()->Clear();
    FDS->Model()->Temp()->Clear();
  };
  try {
    // The old model must go before the build, or the new drawers would stand among the old
    // objects.
    empty();
    Build(errors);
    empty();
  } catch (...) {
    // Drops pairs collected before the failure, so an incomplete check shows nothing.
    if (errors) errors->Clear();
  }
}

void TPreviewThread::Build(TBoxSetupErrorList* errors) {
  try {
    TBoxesMaker maker;
    maker.Gabarits = {{0, 0, 0}, FData.Gabs};
    maker.Owner = FDS->Model();
    maker.SetupParams = FSetup.get();
    maker.Params = FParams.get();
    maker.OnProgress = [this](double progress, bool& cancel, const std::string& info) {
      // The stop flag is answered before the progress is passed on, so a stopped build reports no
      // further progress from here.
      if (FStop.stop_requested()) {
        cancel = true;
        return;
      }
      if (FData.OnProgress && !FData.CheckIntersectionsOnly) FData.OnProgress(progress, cancel, info);
    };
    maker.BuildContext = FContext.get();
    if (FData.CheckIntersectionsOnly) {
      // The build's messages go to this throwaway list, because the shown build has already
      // reported them. The real list is attached only for the intersection step.
      TBoxSetupErrorList buildErrors;
      maker.SetupErrorList = &buildErrors;
      maker.DeleteGabPanels = false;
      // A build that failed or was stopped has no complete set of drawers to compare, so the
      // intersection step is skipped.
      if (!maker.MakeBoxes() || FStop.stop_requested() || !errors) return;
      maker.SetupErrorList = errors;
      maker.CheckIntersections([this] { return FStop.stop_requested(); });
      return;
    }
    maker.OnNextProgress = FData.OnNextProgress;
    maker.SetupErrorList = errors;
    maker.DeleteGabPanels = FData.DeleteGabPanels;
    // Impossible sizes and fasteners that cannot be set are told beside the
    // preview.
    maker.CheckBuiltAll = true;
    maker.MakeBoxes();
  } catch (const std::exception& e) {
    // A check passes the exception on to Execute, which clears the list. For a shown build the
    // message becomes a hard error in the list instead, so the user sees why the preview is empty.
    if (FData.CheckIntersectionsOnly) throw;
    if (errors) errors->AddNew(e.what(), nullptr, nullptr, true);
  } catch (...) {
    if (FData.CheckIntersectionsOnly) throw;
    if (errors) errors->AddNew(TranslateStr("Неизвестная ошибка построения ящиков"), nullptr, nullptr, true);
  }
}

// ---------------------------------------------------------------------------
// The window's state

struct TPreviewBoxLogic::TBuild {
  // Declared before the thread, which writes into it until it ends.
  std::unique_ptr<TBoxSetupErrorList> Errors = std::make_unique<TBoxSetupErrorList>();
  // As the last member it is destroyed first, and its destructor joins the worker while Errors
  // still exists.
  std::unique_ptr<TPreviewThread> Thread;
};

TPreviewBoxLogic::TPreviewBoxLogic(IPreviewBoxView& view)
    : FView(view), FBoxesSetupParams(std::make_unique<TBoxesSetupParams>()),
      FSetupErrorList(std::make_unique<TBoxSetupErrorList>()), FAlive(std::make_shared<TPreviewBoxLogic*>(this)) {
  // Stays disabled until the first UpdateBox has started a build.
  FView.SetSetupParamsEnabled(false);
  TXBSDoc defaults("BoxesSetupParams");
  FBoxesSetupParams->LoadFrom(&defaults);
}

TPreviewBoxLogic::~TPreviewBoxLogic() {
  // The workers are joined before anything else goes. Calls they posted earlier may still be
  // queued; these hold only a weak pointer to FAlive and find it expired.
  StopBuilds();
  *FAlive = nullptr;
  FAlive.reset();
}

void TPreviewBoxLogic::LoadFromRoot(TXBSNode* node) {
  // Only the edit's text is set here. FWidth and FHeight take their values when ApplySizes reads
  // the edits.
  FView.SetWidthText(PreviewSizeText(node ? node->ReadFloat("Width", PreviewDefaultWidth) : PreviewDefaultWidth));
  FView.SetHeightText(PreviewSizeText(node ? node->ReadFloat("Height", PreviewDefaultHeight) : PreviewDefaultHeight));
  FViewIndex = node ? node->ReadInteger("ViewStyle", PreviewDefaultViewStyle) : PreviewDefaultViewStyle;
  if (FViewIndex >= 1 && FViewIndex <= PreviewViewStyleCount) {
    FView.CheckViewItem(FViewIndex);
    SetViewStyle(FViewIndex);
  }
  FView.SetNisheVisible(node ? node->ReadBool("NisheVisible", true) : true);
  if (node) {
    FBoxesSetupParams->LoadFrom(node->FindOrCreate("BoxesSetupParams"));
  } else {
    TXBSDoc defaults("BoxesSetupParams");
    FBoxesSetupParams->LoadFrom(&defaults);
  }
}

void TPreviewBoxLogic::SaveToRoot(TXBSNode* node) const {
  if (!node) return;
  // Clears first, so that keys from an earlier save do not linger beside the new ones.
  node->NodesClear();
  node->WriteFloat("Width", FWidth);
  node->WriteFloat("Height", FHeight);
  node->OverwriteInteger("ViewStyle", FViewIndex);
  node->OverwriteBool("NisheVisible", FView.NisheVisible());
  FBoxesSetupParams->SaveTo(node->FindOrCreate("BoxesSetupParams"));
}

bool TPreviewBoxLogic::ApplySizes() {
  bool valid = true;
  const auto showError = [this](const std::string& message) { FView.ShowError(message); };
  // Both edits are read even if the first is bad, so two bad sizes give two messages. With "50"
  // and "500", FWidth becomes 0, FHeight 500, and OnUpdateView is not called.
  FWidth = ReadPreviewSize(FView.WidthText(), valid, showError);
  FHeight = ReadPreviewSize(FView.HeightText(), valid, showError);
  if (valid && OnUpdateView) OnUpdateView();
  return valid;
}

void TPreviewBoxLogic::SetViewStyle(int32_t style) {
  TModelDrawMode mode;
  if (!PreviewDrawMode(style, mode)) return;
  // Without a designer or an active viewport the draw mode is not set, but the style is still
  // remembered in FViewIndex.
  if (TDesigner3D* ds = FView.Designer(); ds && ds->ActiveViewport()) ds->SetDrawMode(mode);
  FViewIndex = style;
}

void TPreviewBoxLogic::SelectPanPanSetup() {
  FBoxesSetupParams->FBox->FSetupSelectType = bsstPanPan;
}

void TPreviewBoxLogic::Post(std::function<void()> call) {
  FView.PostToMainThread(std::move(call));
}

void TPreviewBoxLogic::UpdateBox(TBoxParamsCustom* params) {
  if (!params) return;
  FBoxParams = params;
  FProgressCount = FBoxesSetupParams->FBoxCount;
  FProgressIndex = 0;
  // Previews never carry handles.
  FBoxesSetupParams->FForPreView = true;
  FBoxesSetupParams->FHandles->FHandleType = bhtNone;

  // Older runs are only asked to stop, not waited for, so the window does not block. Each stays in
  // its map until its own end call collects it.
  for (auto& [number, build] : FBuilds)
    build->Thread->RequestStop();
  for (auto& [number, check] : FChecks)
    check->Thread->RequestStop();
  const int32_t request = ++FLastRequest;
  auto build = std::make_unique<TBuild>();

  // The worker reaches the logic only through calls posted to the main
  // thread, which find nothing once the logic is gone.
  IPreviewBoxView* view = &FView;
  const std::weak_ptr<TPreviewBoxLogic*> alive = FAlive;
  TPreviewThreadParams data;
  data.Clear();
  data.Params = params;
  data.BoxesSetupParams = FBoxesSetupParams.get();
  data.Gabs = TVector3d{FWidth, FHeight, params->BoxWidthList().FCurrentWidth};
  // The weak pointer is locked inside the posted call, on the main thread where the logic is also
  // destroyed, so the logic cannot vanish between the test and the use.
  data.OnProgress = [view, alive, request](double progress, bool&, const std::string&) {
    view->PostToMainThread([alive, request, progress] {
      if (auto logic = alive.lock(); logic && *logic) (*logic)->PreviewProgress(request, progress);
    });
  };
  data.OnNextProgress = [view, alive, request] {
    view->PostToMainThread([alive, request] {
      if (auto logic = alive.lock(); logic && *logic) (*logic)->PreviewNextProgress(request);
    });
  };
  // The list lives on the heap, so this pointer stays valid when the TBuild is moved into the map.
  data.SetupErrorList = build->Errors.get();
  data.DeleteGabPanels = !FView.NisheVisible();
  build->Thread = std::make_unique<TPreviewThread>(data);

  std::function<void()> onStart;
  if (OnWorkerStart) onStart = [hook = OnWorkerStart, request] { hook(request); };
  // Taken before the move, which empties build. The entry is stored before Start, so that it is
  // there when the end call looks it up.
  TPreviewThread* thread = build->Thread.get();
  FBuilds.emplace(request, std::move(build));
  thread->Start(std::move(onStart), [view, alive, request] {
    view->PostToMainThread([alive, request] {
      if (auto logic = alive.lock(); logic && *logic) (*logic)->PreviewThreadTerminate(request);
    });
  });
  FView.SetSetupParamsEnabled(true);
}

void TPreviewBoxLogic::StopBuilds() {
  // Raising the number makes progress calls already queued count as outdated.
  ++FLastRequest;
  // All runs are asked to stop before the first join, so they wind down side by side and the wait
  // is not the sum of each one's.
  for (auto* runs : {&FBuilds, &FChecks})
    for (auto& [number, build] : *runs)
      build->Thread->RequestStop();
  for (auto* runs : {&FBuilds, &FChecks}) {
    for (auto& [number, build] : *runs)
      build->Thread->Join();
    // End calls still queued for these runs find no entry and return.
    runs->clear();
  }
}

void TPreviewBoxLogic::ClearBox() {
  // Unlike StopBuilds this does not wait. The entries stay until their end calls arrive, and the
  // changed number keeps their results from being shown.
  ++FLastRequest;
  for (auto* runs : {&FBuilds, &FChecks})
    for (auto& [number, build] : *runs)
      build->Thread->RequestStop();
  FBoxParams = nullptr;
  FSetupErrorList->Clear();
  FView.ShowSetupErrors({});
  FView.ClearModel();
  FView.SetProgress(0);
}

void TPreviewBoxLogic::PreviewProgress(int32_t request, double progress) {
  if (request != FLastRequest) return;
  FView.SetProgress(PreviewProgressPosition(progress, FProgressCount, FProgressIndex));
}

void TPreviewBoxLogic::PreviewNextProgress(int32_t request) {
  // Only the index moves; the bar follows with the next progress call. With two drawers, 100
  // percent of the first gives 50, and 0 percent of the second gives 50 again, so the bar does not
  // jump.
  if (request == FLastRequest) ++FProgressIndex;
}

void TPreviewBoxLogic::PreviewThreadTerminate(int32_t request) {
  auto it = FBuilds.find(request);
  if (it == FBuilds.end()) return;
  // Taken out of the map, so the build is freed when this method returns, on whichever path.
  std::unique_ptr<TBuild> build = std::move(it->second);
  FBuilds.erase(it);
  // The worker has posted its last call; after the join its model is ours.
  build->Thread->Join();
  if (request != FLastRequest) return; // superseded: freed with its thread

  // The previous list moves into build and is freed with it, so a reference got earlier from
  // SetupErrorList() is not valid after this method.
  FSetupErrorList.swap(build->Errors);
  // Resets the bar on every way out from here, including a missing designer or an error during the
  // hand-over.
  struct TResetBar {
    IPreviewBoxView& View;
    ~TResetBar() { View.SetProgress(0); }
  } resetBar{FView};
  ShowErrors();
  TDesigner3D* target = FView.Designer();
  if (!target) return;
  // A build that made nothing has nothing to check.
  const bool built = build->Thread->Designer()->Model()->Count() > 0;
  HandOverBuiltPreviewModel(
      *build->Thread->Designer()->Model(), *target, [this] { FView.ClearModel(); }, [this] { FView.ViewAll(); });
  // Has to follow the hand-over, because StartCheck takes the designer and its model away from
  // this thread object. The panels have given up their bodies by then, which is why the check
  // builds the drawers again.
  if (built) StartCheck(request, *build->Thread);
}

void TPreviewBoxLogic::ShowErrors() {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < FSetupErrorList->Count(); ++i)
    texts.push_back(FSetupErrorList->Items(i).FullText());
  FView.ShowSetupErrors(texts);
}

void TPreviewBoxLogic::StartCheck(int32_t request, TPreviewThread& shown) {
  auto check = std::make_unique<TBuild>();
  // After this call the shown thread is only an empty shell, which the caller frees.
  check->Thread = TPreviewThread::ForCheck(shown, check->Errors.get());
  IPreviewBoxView* view = &FView;
  const std::weak_ptr<TPreviewBoxLogic*> alive = FAlive;
  TPreviewThread* thread = check->Thread.get();
  FChecks.emplace(request, std::move(check));
  thread->Start(nullptr, [view, alive, request] {
    view->PostToMainThread([alive, request] {
      if (auto logic = alive.lock(); logic && *logic) (*logic)->PreviewCheckTerminate(request);
    });
  });
}

void TPreviewBoxLogic::PreviewCheckTerminate(int32_t request) {
  auto it = FChecks.find(request);
  if (it == FChecks.end()) return;
  std::unique_ptr<TBuild> check = std::move(it->second);
  FChecks.erase(it);
  check->Thread->Join();
  // A stopped check may have compared only some of the pairs, so its list is not shown, nor is one
  // from an outdated request.
  if (request != FLastRequest || check->Thread->StopRequested() || check->Errors->Count() == 0) return;
  // The pairs name bodies of the check's own model, which goes with it:
  // only their texts are kept.
  for (int32_t i = 0; i < check->Errors->Count(); ++i) {
    const TBoxSetupError& e = check->Errors->Items(i);
    // Appended to the shown build's own messages, so ShowErrors then sends the view the full list,
    // build errors first.
    FSetupErrorList->AddNew(e.FText, nullptr, nullptr, e.FIsHardError);
  }
  ShowErrors();
}

} // namespace orv
