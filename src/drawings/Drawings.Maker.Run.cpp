// The drawing run of the maker: from the model window to its sheets.
//
// MakeDrawings drills the model and shows the panels comparison, prepares
// the lists, shows the drawing-creation dialog, asks about hidden objects,
// tells the host the run starts and disables the main form; collects the
// drawing objects with their holes, keeps the earlier drawings still right
// (closing the others), opens the library when asked, makes the assembly
// drawing, the working copies, the specifications (per block when asked),
// the part drawings and the partner export, and closes:
//   stage 4  working copies exist: dropped, panels leaving both band lists;
//   stage 3  the library saved when it is new or was unchanged, the
//            progress window freed;
//   stage 2  the main form enabled, the host told (31, 32), the drawings
//            that did not fit their frame listed, the library handed to
//            the host, the model window shown.
// Every stage closes on every path out of it. A run starts with the
// drawing objects, the not-fit list, the cancel flag and the run's names
// cleared, so a maker kept between runs starts afresh.
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "base/FileDialogTable.h"
#include "base/LibManager.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawgen/Drawings.MainForm.h"
#include "drawings/Drawings.Assembly.h"
#include "drawings/Drawings.CustomDrawing.h"
#include "drawings/Drawings.MainDialog.Frames.h"
#include "drawings/Drawings.Maker.h"
#include "drawings/Drawings.Objects3D.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Classes.Holes.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/GeomObjects3D.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/MainFormIntf.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

namespace {

// Lets a run go through where no user interface is installed: the comparison and the replacement
// are accepted and progress reports no cancel. The library name is still asked for, through the
// file dialog table.
class TStandInWindows : public IDrawingMakerWindows {
public:
  bool PanelsCompare(THoleDrilling&, TModel3D*, TUndo3D*) override { return true; }
  bool ReplaceWindows(TReplaceWindowsData&) override { return true; }
  bool LibraryFileDialog(std::string& fileName) override {
    return TFileDialogTable::ExecuteSaveDialogNoPrompt(SBLNDr, fileName);
  }
  void ShowProgress(const std::string&) override {}
  bool Progress(const std::string&, double) override { return false; }
  void FreeProgress() override {}
  void EnableMainForm(bool) override {}
  void ShowModelWindow(TCustomChild3D*) override {}
};

IDrawingMakerWindows*& WindowsSlot() {
  static IDrawingMakerWindows* windows = nullptr;
  return windows;
}

struct TDrawingKind {
  T3DObjectClass Class;
  TDrawingFactory Factory;
};

// GetDrawingObjClass takes the first entry an object inherits from, so the order of this list
// decides. A new kind has to stand before any entry for a class it derives from, or its own
// factory is not reached.
std::vector<TDrawingKind> DefaultDrawingKinds() {
  auto custom = [](TDrawingObj* obj) -> std::unique_ptr<TCustomDrawing> {
    return std::make_unique<TDrawingCustomObj>(obj);
  };
  // Spheres before the rotation bodies they derive from.
  std::vector<TDrawingKind> kinds = {
      {&TFurnPanel::ClassInfo,
       [](TDrawingObj* obj) -> std::unique_ptr<TCustomDrawing> { return std::make_unique<TDrawingPanel>(obj); }},
      {&TSphere3D::ClassInfo,
       [](TDrawingObj* obj) -> std::unique_ptr<TCustomDrawing> { return std::make_unique<TDrawingSphere>(obj); }}};
  for (T3DObjectClass cls : {&TExtrusionBody::ClassInfo, &T2DRotationBody::ClassInfo, &T2DTrajectoryBody::ClassInfo,
                             &TPyramid3D::ClassInfo, &TCSGOperation::ClassInfo})
    kinds.push_back({cls, custom});
  return kinds;
}

// Built on the first call and kept until the program ends, so registrations made before, between
// or after runs change the same list.
std::vector<TDrawingKind>& DrawingKinds() {
  static std::vector<TDrawingKind> kinds = DefaultDrawingKinds();
  return kinds;
}

TCreateDrawingsParamsSet& ActiveSet() {
  return *DrawingsParams()->ActiveSet();
}

bool IsPanel(const TObject3D* obj) {
  return dynamic_cast<const TFurnPanel*>(obj) != nullptr;
}

bool IsCsg(const TObject3D* obj) {
  return dynamic_cast<const TCSGOperation*>(obj) != nullptr;
}

// Any object (at any depth) but the model limits that is not visible.
bool HasHiddenObjects(const T3DObjectList* list) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    const TObject3D* obj = list->Objects(i);
    // A hidden group counts by itself, before its contents are looked at. The search ends at the
    // first hit.
    if (!obj->Visible() && !dynamic_cast<const TModelLimits*>(obj)) return true;
    if (auto* group = dynamic_cast<const T3DObjectList*>(obj))
      if (HasHiddenObjects(group)) return true;
  }
  return false;
}

// Searches groups at any depth and stops at the first selected object. PrepareModelLists turns the
// result into MakeForSelected, so one selected part deep in a group makes the run one for the
// selection.
bool HasSelection(const T3DObjectList* list) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    const TObject3D* obj = list->Objects(i);
    if (obj->Selected()) return true;
    if (auto* group = dynamic_cast<const T3DObjectList*>(obj))
      if (HasSelection(group)) return true;
  }
  return false;
}

// The article name made fit for a file name.
std::string CleanName(std::string name) {
  // Each forbidden character becomes one underscore, so the length stays: "A/B:1" gives "A_B_1".
  // The backslash has to go as well, because OpenDrawingsLibrary uses the result as one folder
  // name and adds its own separator.
  for (char& c : name)
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
  return name;
}

// Null entries are passed over, and the list is emptied so that no pointer to a closed window
// stays in it.
void CloseWindows(std::vector<TCustomChild*>& windows) {
  for (TCustomChild* w : windows)
    if (w) w->Close();
  windows.clear();
}

} // namespace

IDrawingMakerWindows* SetDrawingMakerWindows(IDrawingMakerWindows* windows) {
  IDrawingMakerWindows* old = WindowsSlot();
  WindowsSlot() = windows;
  return old;
}

// The slot is read on each call. MakeDrawings keeps the reference it got at its start, while
// DoProgress and CheckExistingDrawings ask again, so exchanging the windows during a run would
// split it between two sets.
IDrawingMakerWindows& DrawingMakerWindows() {
  static TStandInWindows standIn;
  IDrawingMakerWindows* windows = WindowsSlot();
  return windows ? *windows : standIn;
}

namespace {
IGostSpecifDialog*& GostSlot() {
  static IGostSpecifDialog* dialog = nullptr;
  return dialog;
}
} // namespace

IGostSpecifDialog* SetGostSpecifDialog(IGostSpecifDialog* dialog) {
  IGostSpecifDialog* old = GostSlot();
  GostSlot() = dialog;
  return old;
}

IGostSpecifDialog* GostSpecifDialog() {
  return GostSlot();
}

// Goes in at the front, so the latest registration wins over earlier ones and over the defaults.
// It also catches derived classes: one for T2DRotationBody would take spheres away from the
// TSphere3D entry.
void RegisterDrawingClass(T3DObjectClass objectClass, TDrawingFactory factory) {
  DrawingKinds().insert(DrawingKinds().begin(), TDrawingKind{objectClass, std::move(factory)});
}

// Erases only the first entry for the class, which is its latest registration, and an earlier one
// then applies again. When no registration is left, a further call removes the default entry; a
// class not in the list changes nothing.
void UnregisterDrawingClass(T3DObjectClass objectClass) {
  std::vector<TDrawingKind>& kinds = DrawingKinds();
  const auto latest =
      std::find_if(kinds.begin(), kinds.end(), [&](const TDrawingKind& k) { return k.Class == objectClass; });
  if (latest != kinds.end()) kinds.erase(latest);
}

// Gives an empty function for a null object and for a class without an entry. MakeObjectDrawings
// tests for this and passes such an object over.
TDrawingFactory TDrawingMaker::GetDrawingObjClass(const TObject3D* obj) {
  if (!obj) return {};
  for (const TDrawingKind& kind : DrawingKinds())
    if (obj->InheritsFrom(kind.Class)) return kind.Factory;
  return {};
}

namespace {

// What the drawing-creation dialog reaches of the maker.
class TMakerDialogSide : public IDrawingsMainMaker {
public:
  explicit TMakerDialogSide(TDrawingMaker& maker) : FMaker(maker) {}
  // With a model window the text lives in that window. Without one it is kept in this object and
  // lasts only as long as it does.
  std::string EstimateData() const override {
    return FMaker.Child3D() ? FMaker.Child3D()->EstimateData() : FEstimateData;
  }
  void SetEstimateData(const std::string& text) override {
    if (FMaker.Child3D())
      FMaker.Child3D()->SetEstimateData(text);
    else
      FEstimateData = text;
  }
  TDrawingRunArticle& FurnInfo() override { return DrawingRunArticle(); }
  TDrawingMaterialList& Materials() override { return FMaker.Materials(); }
  void SetActiveParams(TCreateDrawingsParamsSet* set) override { FMaker.SetActiveParams(set); }
  void CheckAllButts() override {
    FMaker.ButtsDrawing().CheckAll();
    FMaker.ButtsSpecif().CheckAll();
  }
  TFastenerList* Fasteners() override { return &FMaker.Fasteners(); }
  TButtList* ButtsDrawing() override { return &FMaker.ButtsDrawing(); }
  TButtList* ButtsSpecif() override { return &FMaker.ButtsSpecif(); }
  const TModel3D* Model() override { return FMaker.Model(); }
  // Each node a block of its own, under the block of its parent node.
  void SetBlockModels(std::vector<TBlockSpecNode> blocks) override {
    // The blocks of an earlier dialog are dropped first, since the indexes in the nodes count from
    // the start of this list.
    TBlockModelList& list = FMaker.ModelList();
    list.clear();
    for (const TBlockSpecNode& node : blocks) {
      // A parent is found only among the blocks already built, so it has to come before its
      // children. With two blocks in the list, Parent 0 gives the first one, while -1 or 5 makes a
      // block without a parent.
      TBlockModel* parent =
          node.Parent >= 0 && size_t(node.Parent) < list.size() ? list[size_t(node.Parent)].get() : nullptr;
      auto block = std::make_unique<TBlockModel>(node.Name, parent);
      for (TObject3D* obj : node.Objects)
        block->Add(obj);
      block->SetBlockSize(node.Size.x, node.Size.y, node.Size.z);
      block->SetChecked(node.Checked);
      list.push_back(std::move(block));
    }
  }
  void LoadParams() override { FMaker.LoadParams(); }
  void SaveParams() override { FMaker.SaveParams(); }

private:
  TDrawingMaker& FMaker;
  std::string FEstimateData;
};

} // namespace

std::unique_ptr<IDrawingsMainMaker> TDrawingMaker::MakeDialogSide(TDrawingMaker& maker) {
  return std::make_unique<TMakerDialogSide>(maker);
}

// The dialog edits the run's own article record, which it reaches through FurnInfo. Only after it
// is confirmed are the name, code and order name carried back to the model's article; a cancelled
// dialog leaves the article as it was.
void TDrawingMaker::TakeDialogArticle() {
  if (!FArticle) return;
  const TDrawingRunArticle& run = DrawingRunArticle();
  FArticle->SetName(run.Name);
  FArticle->SetCode(run.Code);
  FArticle->SetOrderName(run.OrderName);
}

// The lists are given addresses inside the set, so this has to be called again whenever another
// set becomes active or the old one may be gone. A null set leaves the present filters in place.
void TDrawingMaker::SetActiveParams(TCreateDrawingsParamsSet* set) {
  if (!set) return;
  FFasteners->SetFastFilter(&set->Drawing().AdvParams().FastFilter);
  FButtsDrawing->SetButtFilter(&set->Drawing().AdvParams().ButtFilter);
  FButtsSpecif->SetButtFilter(&set->Specif().ButtFilter);
}

// The model and the article are taken from the window here and nowhere recomputed, so they change
// only together with it. A null window clears both.
void TDrawingMaker::SetChild3D(TCustomChild3D* value) {
  FChild3D = value;
  FModel = value && value->DS() ? value->DS()->Model() : nullptr;
  FArticle = value ? value->Article() : nullptr;
}

std::string TDrawingMaker::UniqueName(const std::string& name) {
  // The count goes by the name asked for: "Door" stays "Door" the first time, then becomes "Door
  // (2)" and "Door (3)". FNames is cleared at the start of a run, so the numbering starts again
  // with each one.
  const int32_t seen = ++FNames[name];
  return seen > 1 ? name + orv::Format(" (%d)", seen) : name;
}

namespace {

// Loading and saving share this path so that they can't drift apart. A missing node is created,
// also when only loading.
TXBSNode* MaterialsNode(TFurnArticle& article) {
  return article.ExtraInfo().FindOrCreate("Drawings")->FindOrCreate("Materials");
}

} // namespace

void TDrawingMaker::LoadParams() {
  if (FArticle) FMaterials->MaterialList().LoadFrom(MaterialsNode(*FArticle));
}

void TDrawingMaker::SaveParams() {
  if (!FArticle) return;
  // The undo is told before the article is written to, while it still holds its old state.
  if (FChild3D && FChild3D->Undo()) FChild3D->Undo()->Changing(FArticle, TranslateStr("Редактирование параметров"));
  FMaterials->MaterialList().SaveTo(MaterialsNode(*FArticle));
}

// The progress window is shown only when drawings go to a library, so in other runs this does
// nothing. The cancel flag is only raised here, so a later report without a cancel doesn't take
// back an earlier one.
void TDrawingMaker::DoProgress(const std::string& text, double percent) {
  if (!FProgressShown) return;
  if (DrawingMakerWindows().Progress(text, percent)) FCancel = true;
}

// The filters are set before the lists are filled. Each list is cleared first, since a maker kept
// between runs would otherwise gather the same model twice.
void TDrawingMaker::PrepareModelLists() {
  SetActiveParams(&ActiveSet());
  DrawingsParams()->MakeForSelected = FModel && HasSelection(FModel);
  FMaterials->Clear();
  FMaterials->AddMaterials(FModel);
  FFasteners->Clear();
  FFasteners->AddFasteners(FModel);
  for (TButtList* list : {FButtsDrawing.get(), FButtsSpecif.get()}) {
    list->Clear();
    list->AddButts(FModel);
  }
  if (FModel) {
    DrawingsParams()->CutSymbols().AddCuts(FModel);
    DrawingsParams()->FastSymbols().ImportHolesFromFasteners(FModel);
  }
}

// Writes its answer into the active set, so it has to run after the dialog has settled which set
// that is. Without hidden objects the answer is yes and nothing is asked.
void TDrawingMaker::AskHiddenObjects() {
  TCreateDrawingsParamsSet& set = ActiveSet();
  set.AddHiddenObjects = true;
  if (FModel && HasHiddenObjects(FModel))
    set.AddHiddenObjects = TDialogs::MsgDlgYesNo(
        TranslateStr("В модели есть скрытые элементы, делать на них чертежи и спецификации?"), mtConfirmation);
}

TDrawingMaker::TLibraryStage::~TLibraryStage() noexcept(false) {
  // A new library is saved, and so is an existing one that had no unsaved changes when it was
  // opened. An existing one with the user's own pending changes is not saved here; Library then
  // stays empty and stage 2 doesn't hand it to the host.
  if (Maker.FDrawingsLibrary && (Maker.FNewLibrary || !Maker.FLibIsChanged)) {
    if (std::uncaught_exceptions() == 0) {
      Library = Maker.FDrawingsLibrary->GetName();
      Maker.FDrawingsLibrary->Save();
    } else {
      // A run stopped by a failure keeps the drawings it made; the user is
      // told of the failure itself, so a save failing as well adds nothing.
      try {
        Maker.FDrawingsLibrary->Save();
      } catch (const Exception&) {
      }
    }
  }
  // The plain pointer only borrows from FLibraryHeld, so it is cleared before the holder lets the
  // library go. Other steps test this pointer to choose between the library and windows.
  Maker.FDrawingsLibrary = nullptr;
  Maker.FLibraryHeld.reset();
  if (Maker.FProgressShown) Windows.FreeProgress();
  Maker.FProgressShown = false;
}

// The stages are local objects whose destructors do the closing, so the order of their
// declarations is the order of closing reversed: stage 4, stage 3, the estimate, then stage 2.
// Moving a declaration changes what is still open when a stage closes.
void TDrawingMaker::MakeDrawings() {
  FCancel = false;
  FDrawingObjects->Clear();
  FDrawingsNotFitInShtamp.clear();
  FNames.clear();
  FCurItem = nullptr;
  FCurSheet.Reset();
  FillDrawingRunArticle(FArticle);
  IDrawingMakerWindows& windows = DrawingMakerWindows();

  // Stage 1: nothing to close.
  FHoleDrilling = std::make_unique<THoleDrilling>();
  if (FModel) {
    FHoleDrilling->AddBodies(FModel);
    FHoleDrilling->AddFasteners(FModel);
    FHoleDrilling->DrillHoles();
  }
  // Leaving here or at the dialog needs no closing: the host has not been told of a run and the
  // main form is still enabled.
  if (!windows.PanelsCompare(*FHoleDrilling, FModel, FChild3D ? FChild3D->Undo() : nullptr)) return;
  PrepareModelLists();
  if (!RunDrawingsMain(*FDialogSide)) return;
  TakeDialogArticle();
  // The set the dialog closed on (it may have deleted the one it opened on).
  SetActiveParams(&ActiveSet());
  // Saved before the question about hidden objects, so the answer to that question is not part of
  // this save.
  DrawingsParams()->SaveToFile();
  AskHiddenObjects();

  if (IMainFormDrawings* host = DrawingsHost(MainFormIntf())) host->DrawingRunStarted();
  windows.EnableMainForm(false);
  // Stage 2: the main form disabled.
  std::string keptLibrary;
  struct TStage2 {
    TDrawingMaker& Maker;
    IDrawingMakerWindows& Windows;
    std::string& Library;
    ~TStage2() noexcept(false) {
      // The form is enabled before the message below can appear, so the user doesn't meet it with
      // the main form still disabled.
      Windows.EnableMainForm(true);
      if (IMainFormDrawings* host = DrawingsHost(MainFormIntf())) {
        host->DrawingRunEnding();
        host->DrawingRunEnded();
      }
      // Shown only when the run ends normally. After a failure the exception is on its way to the
      // user, and a second message would only get in between.
      if (std::uncaught_exceptions() == 0 && !Maker.FDrawingsNotFitInShtamp.empty()) {
        std::string text = TranslateStr("Некоторые чертежи не вписываются в рамку:") + "\n\r";
        for (const std::string& name : Maker.FDrawingsNotFitInShtamp)
          text += name + "\r\n";
        text += "\r" + TranslateStr("Попробуйте изменить параметры размеров");
        TDialogs::ErrBox(text);
      }
      // By now stage 3 has closed and the run has let go of the library, so the host opens it by
      // its file name.
      if (ActiveSet().SaveToLibrary && !Library.empty())
        if (IMainForm* host = MainFormIntf()) host->OpenFile(Library, true);
      if (Maker.FChild3D) Windows.ShowModelWindow(Maker.FChild3D);
    }
  } stage2{*this, windows, keptLibrary};

  FFasteners->UnCheckAllHoles();
  FMaterials->SetOnlySelected(DrawingsParams()->MakeForSelected);
  FDrawingObjects->AddObjects(FModel);
  // The drilled holes of the drawn bodies.
  for (const auto& obj : *FDrawingObjects) {
    if (IsCsg(obj->Obj()) || !obj->IsMakeDrawing(*FMaterials)) continue;
    // The drilling was built from the bodies of the model, so the lookup goes by the original
    // object. A body without an entry keeps its hole list as it is.
    if (TBodyDrillInfo* body = FHoleDrilling->Bodies().FindBodyInfo(obj->OriginalObj()))
      obj->HoleList().AddList(body->Holes(), true);
  }
  // A cancel here comes before the estimate and the library are opened, so only stage 2 has to
  // close.
  if (!CheckExistingDrawings()) return;
  // The operations tables; the estimate is ended after stage 3 closes.
  const TEstimateScope estimate(*this);
  if (ActiveSet().Drawing().AdvParams().TableOperCreate) MakeOperationsTables();
  // The user may decline the file dialog, which switches SaveToLibrary off, so the steps below
  // test FDrawingsLibrary instead of the setting.
  if (ActiveSet().SaveToLibrary) OpenDrawingsLibrary();
  // The members written into the library on the way (the model, the GOST
  // sheets) wait for the one save at the end of stage 3.
  std::optional<TLibManager::TSaveHold> libraryHold;
  if (FDrawingsLibrary) libraryHold.emplace(GetLibManager(), FDrawingsLibrary);
  if (FDrawingsLibrary) {
    SaveModelToLibrary();
    windows.ShowProgress(TranslateStr("Сохранение чертежей в библиотеку"));
    FProgressShown = true;
  }

  // Stage 3: the progress window and the open library.
  const TLibraryStage stage3{*this, windows, keptLibrary};

  DoProgress(TranslateStr("Создание сборочного чертежа..."), 0);
  // FReplaceAssembly comes from CheckExistingDrawings and is false when the user chose to keep the
  // assembly drawing that is already open. The drawing is made from the model itself, before any
  // working copy exists.
  if (ActiveSet().Assembly().AssemblyCreate && FReplaceAssembly) MakeAssemblyDrawing();

  // Stage 4: the working copies.
  struct TStage4 {
    TDrawingMaker& Maker;
    ~TStage4() {
      for (const auto& obj : *Maker.FDrawingObjects) {
        // The panel leaves the lists before its copy is deleted, because Obj() has to give the
        // same object that was added after MakeCopy.
        if (IsPanel(obj->Obj())) {
          Maker.FButtsDrawing->RemoveObj(obj->Obj());
          Maker.FButtsSpecif->RemoveObj(obj->Obj());
        }
        obj->DeleteCopy();
      }
    }
  } stage4{*this};
  for (const auto& obj : *FDrawingObjects) {
    obj->MakeCopy();
    if (IsPanel(obj->Obj())) {
      FButtsDrawing->AddObj(obj->Obj());
      FButtsSpecif->AddObj(obj->Obj());
    }
  }
  // The specifications come before the reduction, so they also count parts whose earlier drawing
  // is kept. Swapping the two calls would run the specifications on objects whose copies are
  // already deleted.
  MakeRunSpecifications();
  RemoveNotDrawnObjects();
  MakeObjectDrawings();
  TSpecifRunContext context;
  context.ModelWindow = FChild3D;
  context.Model = FModel;
  TDrawingMakerSpecif(context).ExportPartnerXml(FHoleDrilling.get());
}

// A shorter run for the specifications alone: no creation dialog, no drawings and no operations
// tables, with the active set used as it stands. Returns null when the panels comparison is
// declined, otherwise whatever FCurItem holds after MakeSpecifications; it is cleared at the
// start, so a sheet of an earlier run can't be returned.
TSpecificSheet* TDrawingMaker::MakeSpecificsForProject() {
  FCancel = false;
  FCurItem = nullptr;
  FCurSheet.Reset();
  FNames.clear();
  FillDrawingRunArticle(FArticle);
  IDrawingMakerWindows& windows = DrawingMakerWindows();
  FHoleDrilling = std::make_unique<THoleDrilling>();
  if (FModel) {
    FHoleDrilling->AddBodies(FModel);
    FHoleDrilling->AddFasteners(FModel);
    FHoleDrilling->DrillHoles();
  }
  if (!windows.PanelsCompare(*FHoleDrilling, FModel, FChild3D ? FChild3D->Undo() : nullptr)) return nullptr;
  PrepareModelLists();
  AskHiddenObjects();
  if (IMainFormDrawings* host = DrawingsHost(MainFormIntf())) host->DrawingRunStarted();
  windows.EnableMainForm(false);
  std::string keptLibrary;
  struct TStage2 {
    TDrawingMaker& Maker;
    IDrawingMakerWindows& Windows;
    std::string& Library;
    ~TStage2() noexcept(false) {
      Windows.EnableMainForm(true);
      if (IMainFormDrawings* host = DrawingsHost(MainFormIntf())) {
        host->DrawingRunEnding();
        host->DrawingRunEnded();
      }
      if (ActiveSet().SaveToLibrary && !Library.empty())
        if (IMainForm* host = MainFormIntf()) host->OpenFile(Library, true);
      if (Maker.FChild3D) Windows.ShowModelWindow(Maker.FChild3D);
    }
  } stage2{*this, windows, keptLibrary};

  // The whole model is specified here, whatever is selected, although PrepareModelLists has set
  // MakeForSelected from the selection.
  FMaterials->SetOnlySelected(false);
  FDrawingObjects->Clear();
  FDrawingObjects->AddObjects(FModel);
  if (ActiveSet().SaveToLibrary) OpenDrawingsLibrary();
  std::optional<TLibManager::TSaveHold> libraryHold;
  if (FDrawingsLibrary) libraryHold.emplace(GetLibManager(), FDrawingsLibrary);
  if (FDrawingsLibrary) {
    windows.ShowProgress(TranslateStr("Сохранение чертежей в библиотеку"));
    FProgressShown = true;
  }
  const TLibraryStage stage3{*this, windows, keptLibrary};
  struct TStage4 {
    TDrawingMaker& Maker;
    ~TStage4() {
      for (const auto& obj : *Maker.FDrawingObjects) {
        // Only the specification list is cleaned, since the loop below adds the copies to that
        // list alone.
        if (IsPanel(obj->Obj())) Maker.FButtsSpecif->RemoveObj(obj->Obj());
        obj->DeleteCopy();
      }
    }
  } stage4{*this};
  for (const auto& obj : *FDrawingObjects) {
    obj->MakeCopy();
    if (IsPanel(obj->Obj())) FButtsSpecif->AddObj(obj->Obj());
  }
  MakeSpecifications(*FDrawingObjects);
  return FCurItem;
}

// Without blocks one pass writes every format. With blocks the GOST format is made once for the
// whole model and the rest per block: GOST plus one other format gives a pass with GOST alone,
// then the blocks with the other one.
void TDrawingMaker::MakeRunSpecifications() {
  TCrDrawingParSpecif& specif = ActiveSet().Specif();
  // The formats as they were, whatever happens.
  struct TKeepFormats {
    TCrDrawingParSpecif& Specif;
    TSpecifFileFormats Kept;
    ~TKeepFormats() { Specif.FileFormats = Kept; }
  } keep{specif, specif.FileFormats};
  if (!specif.ModelBlocks()) {
    MakeSpecifications(*FDrawingObjects);
    return;
  }
  if (keep.Kept.Contains(ffGOST)) {
    specif.FileFormats = {ffGOST};
    MakeSpecifications(*FDrawingObjects);
  }
  // Taken from the kept copy again, since the GOST pass has narrowed the set to one format. If
  // GOST was the only format, the blocks run with an empty set.
  specif.FileFormats = keep.Kept;
  specif.FileFormats.Exclude(ffGOST);
  MakeBlockSpecifications(FModelList);
}

void TDrawingMaker::RemoveNotDrawnObjects() {
  FToDraw.clear();
  for (const auto& obj : *FDrawingObjects)
    FToDraw.push_back(obj.get());
  // FToDraw starts with the same indexes as FDrawingObjects, and going backwards keeps them equal
  // for the entries still to come. With four objects and 1 and 3 dropped, 3 is erased first, then
  // 1, leaving 0 and 2. FDrawingObjects keeps its entries, so stage 4 still visits each object.
  for (int32_t i = FDrawingObjects->Count() - 1; i >= 0; --i) {
    TDrawingObj* obj = FDrawingObjects->Items(i);
    // A CSG body is drawn unless it is left as it is, like any other.
    const bool drawn = (IsCsg(obj->OriginalObj()) || obj->IsMakeDrawing(*FMaterials)) && obj->ReplaceType() != rwtLeave;
    if (drawn) continue;
    FButtsDrawing->RemoveObj(obj->Obj());
    FButtsSpecif->RemoveObj(obj->Obj());
    obj->DeleteCopy();
    // Asked a second time because Obj() may give another object once the copy is gone, and that
    // one has to leave the lists as well.
    FButtsDrawing->RemoveObj(obj->Obj());
    FButtsSpecif->RemoveObj(obj->Obj());
    FToDraw.erase(FToDraw.begin() + i);
  }
}

// Decides per object whether its drawing is made again, and returns false when the user cancels
// the replacement. The choice is left in ReplaceType, which RemoveNotDrawnObjects reads later.
bool TDrawingMaker::CheckExistingDrawings() {
  FReplaceAssembly = true;
  const int32_t modelId = FChild3D ? FChild3D->UID() : 0;
  std::vector<TCustomChild*> windows, assembly, specification;
  TDrawingForms::GetChildListByModelID(windows, modelId);
  int32_t drawn = 0;
  for (const auto& obj : *FDrawingObjects) {
    obj->ExistWindows().clear();
    if (!obj->IsMakeDrawing(*FMaterials) && !IsCsg(obj->Obj())) continue;
    TDrawingForms::GetChildListByObjUID(windows, obj->ExistWindows(), obj->ObjUID());
    // No earlier drawing means there is nothing to keep, so the object is marked for drawing and
    // doesn't count towards asking the user.
    if (obj->ExistWindows().empty()) {
      obj->SetReplaceType(rwtReplace);
      continue;
    }
    ++drawn;
    // Only the first window found is compared. A match proposes to keep the drawing, a difference
    // to replace it; the dialog below gets the same objects and its outcome is read back from
    // them.
    const bool same = obj->Compare(&obj->ExistWindows().front()->DrawingInfo());
    obj->SetReplaceType(same ? rwtLeave : rwtReplace);
  }
  TDrawingForms::GetChildListByDrawingType(windows, assembly, dotAssembly);
  TReplaceWindowsData data;
  data.DrawingObjects = FDrawingObjects.get();
  data.ModelId = modelId;
  data.AssemblyExist = !assembly.empty() && ActiveSet().Assembly().AssemblyCreate;
  data.AssemblyReplace = true;
  // Earlier specification sheets are gathered only if this run has a format to write and materials
  // to list. They are then closed without a question, but not before the user has had the chance
  // to cancel.
  if (!ActiveSet().Specif().FileFormats.Empty() && FMaterials->MaterialList().SpecificCount() > 0)
    TDrawingForms::GetChildListByDrawingType(windows, specification, dotSpecific);
  if (drawn > 0 || data.AssemblyExist) {
    if (!DrawingMakerWindows().ReplaceWindows(data)) {
      // The objects outlive this check, so they must not keep pointers to windows the user may
      // close at any time.
      for (const auto& obj : *FDrawingObjects)
        obj->ExistWindows().clear();
      return false;
    }
    for (const auto& obj : *FDrawingObjects) {
      if (obj->ReplaceType() == rwtReplace) CloseWindows(obj->ExistWindows());
      obj->ExistWindows().clear();
    }
    FReplaceAssembly = data.AssemblyReplace;
    if (data.AssemblyExist && data.AssemblyReplace) CloseWindows(assembly);
  }
  CloseWindows(specification);
  // What is still in the list is closed for a run over the whole model. A run for a selection
  // leaves it open, since those drawings can belong to parts outside the selection.
  if (!DrawingsParams()->MakeForSelected) CloseWindows(windows);
  return true;
}

void TDrawingMaker::OpenDrawingsLibrary() {
  TDialogs::MsgBoxCheck(TranslateStr("При выборе существующей библиотеки, она НЕ будет перезаписана.") + "\n\r" +
                        TranslateStr("Новые документы будут добавлены в библиотеку.") + "\n\r" +
                        TranslateStr("При совпадении имен, существующие документы будут перезаписаны!"));
  TCreateDrawingsParamsSet& set = ActiveSet();
  std::string fileName = TDrawingCalc::FormatNameByFormat(set.Drawing().FormatNameLibrary, "000", std::string());
  if (!DrawingMakerWindows().LibraryFileDialog(fileName)) {
    // Declining the file dialog doesn't stop the run: the setting is switched off and the drawings
    // open as windows.
    set.SaveToLibrary = false;
    return;
  }
  // Tested before the library is created, because afterwards the file may exist in both cases.
  // Stage 3 needs the answer to decide on saving.
  FNewLibrary = !FileExists(fileName);
  FLibraryHeld = FNewLibrary ? GetLibManager().CreateLibrary(fileName) : GetLibManager().OpenLibrary(fileName, false);
  FDrawingsLibrary = FLibraryHeld.get();
  if (!FDrawingsLibrary) return;
  // Whether the user left changes unsaved in it, before the run makes its
  // folder.
  FLibIsChanged = FDrawingsLibrary->GetIsChanged();
  const std::string path = CleanName(FArticle ? FArticle->Name() : DrawingRunArticle().Name);
  std::vector<std::string> folders;
  FDrawingsLibrary->GetDirectories(std::string(), folders);
  // An existing folder is used again, so drawings of a repeated run land beside the earlier ones.
  // An article named "Box 1/2" gets the folder "Box 1_2".
  if (std::find(folders.begin(), folders.end(), path) == folders.end()) FDrawingsLibrary->CreateDirectory(path);
  FDrawingsLibrary->SetActivePath(path + "\\");
}

void TDrawingMaker::SaveModelToLibrary() {
  if (!FDrawingsLibrary || !FChild3D) return;
  const std::string inner =
      FDrawingsLibrary->GetActivePath() + CleanName(FArticle ? FArticle->Name() : std::string()) + ".b3d";
  // The model of an earlier run under the same name is removed first, so the new one takes its
  // place.
  if (FDrawingsLibrary->FileExists(inner)) FDrawingsLibrary->DeleteFile(inner);
  // The selection as it was, whatever happens.
  std::vector<TObject3D*> selected;
  if (FModel)
    for (TObject3D* obj : FModel->GetEnumerator())
      if (obj->Selected()) selected.push_back(obj);
  struct TRestoreSelection {
    std::vector<TObject3D*>& Selected;
    ~TRestoreSelection() {
      for (TObject3D* obj : Selected)
        obj->SetSelected(true);
    }
  } restore{selected};
  // The target is the file name of the library, two backslashes and the path of the member inside
  // it.
  FChild3D->SaveToXBS(FDrawingsLibrary->GetName() + "\\\\" + inner, true, true, false);
}

void TDrawingMaker::MakeAssemblyDrawing() {
  if (!FModel) return;
  // This object stands for the whole model and lives only in this method; it is not among
  // FDrawingObjects, so stage 4 doesn't deal with it.
  TDrawingObj obj(FModel);
  obj.SetDrawingObjType(dotAssembly);
  obj.SetChild3D(FChild3D);
  TDrawingAssembly drawing(&obj);
  drawing.DrawAction();
  FCancel = drawing.Cancel();
  // A cancelled assembly drawing is dropped before it gets a name, so it uses up no number in
  // UniqueName.
  if (FCancel) return;
  const std::string name = UniqueName(TDrawingCalc::FormatAssemblyName("000", TranslateStr("СБ")));
  if (FDrawingsLibrary)
    drawing.SaveToLibrary(*FDrawingsLibrary, name);
  else
    drawing.CreateWindow(name);
  if (drawing.DrawingsNotFitInShtamp()) FDrawingsNotFitInShtamp.push_back(name);
  DoProgress(std::string(), 100);
}

void TDrawingMaker::MakeObjectDrawings() {
  FButtsDrawing->UnCheckAllButts();
  const int32_t n = static_cast<int32_t>(FToDraw.size());
  for (int32_t i = 0; i < n; ++i) {
    TDrawingObj* obj = FToDraw[size_t(i)];
    const TDrawingFactory factory = GetDrawingObjClass(obj->Obj());
    // An object without a drawing of its kind is passed over.
    if (factory) {
      obj->SetChild3D(FChild3D);
      std::unique_ptr<TCustomDrawing> drawing = factory(obj);
      // The sheet is handed over before DrawAction, so that it is there when the drawing is made.
      // Without a held estimate the call does nothing.
      GiveOperationTable(*obj, *drawing);
      drawing->DrawAction();
      // The name comes from the original object while the drawing is made from the working copy.
      // Parts that format to the same name are told apart by UniqueName, so the second doesn't
      // overwrite the first in the library.
      const std::string name = UniqueName(TDrawingCalc::FormatDrawingName(obj->Position(), obj->OriginalObj()->Name()));
      if (FDrawingsLibrary)
        drawing->SaveToLibrary(*FDrawingsLibrary, name);
      else
        drawing->CreateWindow(name);
      if (drawing->DrawingsNotFitInShtamp()) FDrawingsNotFitInShtamp.push_back(name);
    }
    // Objects passed over count as well, so the bar reaches its end: with three objects it shows
    // 33, 67 and 100. The division is safe from zero because the loop body runs only when n is at
    // least 1.
    DoProgress(TranslateFmt("Создано: %s из %s чертежей", {std::to_string(i + 1), std::to_string(n)}),
               std::round((i + 1) * 100.0 / n));
    // Looked at after a drawing is finished, so the one in work is completed and the earlier ones
    // are kept.
    if (FCancel) break;
  }
  DoProgress(std::string(), 100);
}

} // namespace orv
