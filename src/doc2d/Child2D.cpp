/*
 * Runs one drawing window: it owns the document, canvas parameters and snap raster, and turns
 * mouse, keyboard and menu input into steps of the current command. Much of the working state
 * (current document, view origin and scale, layer table, selection buffer, grips) is global and
 * shared by the windows, so a window loads its own canvas parameters before it converts pixels or
 * paints, and activation points the globals at it. Input generally passes through gdwmrk, which
 * stores the command point, and then through ProcessCommandStep. Code that changes the view saves
 * the canvas parameters before it repaints, because RepaintAll loads them again.
 */
#include "doc2d/Child2D.h"

#include <cmath>

#include "base/FileDialogTable.h"
#include "base/FileNameRepair.h"
#include "base/LibManager.h"
#include "base/Localization.h"
#include "base/OrvParams.Paths.h"
#include "base/OrvParams.h"
#include "doc2d/ExtClipboard.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/Search2D.h"
#include "draw2d/Screen2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/geom.h"
#include "draw2d/gprdat.Helpers.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

// Grows with each window made and is never lowered, so window names are not reused within a run.
int32_t GWindowCounter = 0;
// While set, snap points go to this raster instead of the active window's. Null means the active
// window decides.
TMaspntRastr* GRepaintRaster = nullptr;

TOvParams* Params() {
  return OvParams();
}

bool GridShown() {
  TOvParams* p = Params();
  return p && p->Drawing().ShowGrig();
}

// Returns a reference because callers also write the flag. Without parameters the writes land in
// one static flag that the windows share.
bool& AutoBindingEnabled() {
  static bool none = false;
  TOvParams* p = Params();
  return p ? p->Drawing().AutoBinding().AutoBindingEnabled : none;
}

bool StyleBit(int bit) {
  TOvParams* p = Params();
  if (!p) return false;
  const auto& s = p->Drawing().AutoBinding().AutoBindingStyle;
  // The bit number is split into a byte and a place in it: bit 16 is the lowest bit of byte 2, and
  // bit 4 is in byte 0.
  return (s[static_cast<size_t>(bit / 8)] >> (bit % 8)) & 1;
}

double CurrentStep() {
  TOvParams* p = Params();
  return p ? p->Drawing().CurrentStep : 0;
}

void AddToRecent(const std::string& fileName) {
  if (TOvParams* p = Params()) p->Main().AddFileToList(fileName);
}

// True when the default command runs and no auto command, such as picking a zoom window, is laid
// over it.
bool IsDefaultAndIdle(const TAutoCommand* awto) {
  return DefaultCommandCurrent() && !(awto && awto->Active);
}

int32_t GripCount() {
  TShapeList* grips = Gpr().SpisMarkerov;
  return grips ? grips->Count() : 0;
}

// Puts the snap raster that collects points for the life of the scope.
class TRasterScope {
public:
  // The previous raster is remembered rather than reset to null, so scopes can be nested.
  explicit TRasterScope(TMaspntRastr* raster) : FOld(GRepaintRaster) { GRepaintRaster = raster; }
  ~TRasterScope() { GRepaintRaster = FOld; }

private:
  TMaspntRastr* FOld;
};

} // namespace

bool IChild2DSite::ExecuteSaveDialog(std::string& fileName) {
  return TFileDialogTable::ExecuteSaveDialog(64, fileName);
}

void TPopupItem2D::Click() {
  // The state flips before the handler runs, so the Ortho and Grid handlers read the new value
  // from Checked.
  if (AutoCheck) Checked = !Checked;
  if (OnClick) OnClick();
}

// ---- globals ----

TChild2D*& ActiveChild2D() {
  static TChild2D* active = nullptr;
  return active;
}

TMaspntRastr* CurrentSnapRaster2D() {
  // The override comes first: a window that gathers its points while another one is active must
  // not fill the other's raster.
  if (GRepaintRaster) return GRepaintRaster;
  TChild2D* a = ActiveChild2D();
  return a ? &a->MaspntZaxwat() : nullptr;
}

void RegisterChild2DHooks() {
  // The hooks capture no window and look up the raster on each call, so they follow activation and
  // survive the closing of any window.
  SnapRasterHook() = [](const Pnt& p, int32_t kind) {
    if (TMaspntRastr* r = CurrentSnapRaster2D()) r->add(static_cast<uint8_t>(kind), p);
  };
  ActiveSnapRasterHook() = []() -> ISnapRaster2D* { return CurrentSnapRaster2D(); };
}

bool& RescaleTextHeight2D() {
  static bool answer = false;
  return answer;
}

std::function<bool(const std::string&)>& OpenFRWHook() {
  static std::function<bool(const std::string&)> hook;
  return hook;
}

std::function<void(TElement*)>& ElementPickedHook2D() {
  static std::function<void(TElement*)> hook;
  return hook;
}

// The folder is joined as it stands, so it must end with its separator. With uid 7 and a caption
// "Plan" that the name repair leaves alone, the result is the folder plus "AutoSave7_Plan.ldw"; a
// caption ending in ".LDW" gets no second extension, because the comparison is in lower case.
std::string AutoSaveFileName(const std::string& folder, int32_t uid, const std::string& caption) {
  std::string name = folder + "AutoSave" + std::to_string(uid) + "_" + IspravImjFaila(caption, false);
  std::string ext = ExtractFileExt(name);
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".ldw") name += ".ldw";
  return name;
}

// ---- the drawing state ----

void TChild2D::TDrawingState::Update(const TOblOkn& Root) {
  CountElemsObl = Root.CountElems();
  // Cleared first, so the counts are zero when the document has no current buffer.
  ClearCountElems(CountElemsCurrentBufer);
  if (TOblBufer* b = Root.TekBufer()) CountElemsCurrentBufer = b->CountElems();
}

// Saves the current document, paint box, canvas and snap raster and puts them back on every way
// out, exceptions included. Painting one window therefore leaves the others' globals as they were.
class TChild2D::TGlobalsScope {
public:
  TGlobalsScope() : FOkn(Gpr().TekOkn), FBox(Gpr().TekPaintBox), FCanvas(Gpr().TekCanvas), FRaster(GRepaintRaster) {}
  ~TGlobalsScope() {
    Gpr().TekOkn = FOkn;
    Gpr().TekPaintBox = FBox;
    Gpr().TekCanvas = FCanvas;
    GRepaintRaster = FRaster;
  }
  TGlobalsScope(const TGlobalsScope&) = delete;
  TGlobalsScope& operator=(const TGlobalsScope&) = delete;

private:
  TOblOkn* FOkn;
  IPaintBox2D* FBox;
  ICanvas2D* FCanvas;
  TMaspntRastr* FRaster;
};

// ---- life cycle ----

int32_t TChild2D::LastWindowNumber() {
  return GWindowCounter;
}

TChild2D::TChild2D(IChild2DSite* site, IPaintBox2D* paintBox) : FSite(site), FPaintBox(paintBox) {
  // The selection buffer, the found elements and the grips of the process.
  if (!Gpr().WydBufer || !Gpr().SpisMarkerov) InitTypebuf();
  const int32_t n = ++GWindowCounter;
  FName = "Window2D_" + std::to_string(n);
  FSite->SetCaption(TranslateStr("Чертеж") + std::to_string(n));
  FMaspntZaxwat = std::make_unique<TMaspntRastr>();
  // Asks the window that is active at the time of the search, not the one that owns this raster,
  // and captures nothing that could outlive its window.
  FMaspntZaxwat->CanSearch = [] {
    TChild2D* a = ActiveChild2D();
    return !a || a->NadoFintT();
  };
  FParamCanvas = std::make_unique<TParCanvas>();
  FParamCanvas->PaintBox = FPaintBox;
  FOknObl = NewOknObl();
  FOknObl->ParentForm = this;
  FOknObl->AdrParamCanvas = FParamCanvas.get();
  FOknObl->SaveNameIzdelie = FName;
  if (TOvParams* p = Params()) FSite->SetWindowColor(p->Colors().ColorFon);
  SelectRect = UnSelectRect = false;
  SetTekCursor(1);
  // DoActivate returns at once while this is false, so it must be set before the call. By now the
  // document, canvas parameters and raster that activation uses exist.
  FCreated = true;
  DoActivate();
  InvalidateDrawingState();
}

TChild2D::~TChild2D() {
  *FAlive = false;
  TGprDat& g = Gpr();
  if (TOvParams* p = Params())
    if (p->Main().DeleteAutoSaveFiles && !FAutoSaveFile.empty() && FAutoSaveFile != FSite->FileName())
      DeleteFile(FAutoSaveFile);
  TOblOkn* doc = FForeignOkn ? FForeignOkn : FOknObl.get();
  if (g.TekOkn == doc || g.TekOkn == FOknObl.get()) g.TekOkn = nullptr;
  FOknObl.reset();
  if (g.TekOkn == doc) g.TekOkn = nullptr;
  FScreenMoveMF.reset();
  TCommandState2D& s = CommandState2D();
  // The command state holds a plain pointer to the auto command, so it is dropped before the
  // object is destroyed.
  if (s.Awto == FAwto.get()) s.Awto = nullptr;
  FAwto.reset();
  // Selection, grips, layer table and current command belong to the active window. Closing a
  // window in the background must leave them to the one in use.
  if (ActiveChild2D() == this) {
    ActiveChild2D() = nullptr;
    s.Current.reset();
    s.Pick = nullptr;
    s.PickState = 0;
    for (int32_t i = 0; i <= 255; ++i)
      g.TablSloev[i] = nullptr;
    g.TekWid = nullptr;
    if (g.WydBufer) g.WydBufer->AllClear();
    if (g.SpisMarkerov) g.SpisMarkerov->Empty();
  }
  if (g.TekPaintBox == FPaintBox) {
    g.TekPaintBox = nullptr;
    g.TekCanvas = nullptr;
  }
  FParamCanvas.reset();
  FMaspntZaxwat.reset();
}

void TChild2D::AfterConstruction() {
  UpdateSettings();
  MakePopupItems();
}

void TChild2D::BeforeDestruction() {}

void TChild2D::SetOknObl(TOblOkn* value) {
  // The foreign document is not owned. SaveTo writes it in place of the window's own document,
  // while painting and loading go on using FOknObl.
  FForeignOkn = value;
}

IPaintBox2D* TChild2D::PaintBox() const {
  if (!FPaintBox) throw Exception("PaintBox = nil");
  return FPaintBox;
}

void TChild2D::SetPaintBox(IPaintBox2D* box) {
  FPaintBox = box;
  FParamCanvas->PaintBox = box;
}

TAutoCommand& TChild2D::Awto() {
  // Created on first use. Only the active window publishes it to the shared command state here; a
  // window activated later does so in DoActivate.
  if (!FAwto) {
    FAwto = std::make_unique<TAutoCommand>();
    if (ActiveChild2D() == this) CommandState2D().Awto = FAwto.get();
    FAwto->Step = [this](int32_t draw) {
      // Mode 5 picks the two corners of a zoom window, mode 6 picks the new local origin. Other
      // modes do nothing here.
      if (FAwto->Mode == 5)
        ZoomWindowStep(draw);
      else if (FAwto->Mode == 6)
        LskStep(draw);
    };
  }
  return *FAwto;
}

TChild2D::TDrawingState& TChild2D::DrawingState() {
  // Counting the elements is put off until somebody asks, and the result is kept until the state
  // is marked invalid again.
  if (!FDrawingState.Valid) {
    FDrawingState.Update(*FOknObl);
    FDrawingState.Valid = true;
  }
  return FDrawingState;
}

void TChild2D::SetTekCursor(uint8_t value) {
  FTekCursor = value;
  FSite->SetCursorKind(value);
}

bool TChild2D::GetContentChanged() {
  const bool changed = !FOknObl->Pusto() && FOknObl->GetEditOkn();
  // Asking also sets the autosave flag, so MakeAutosave writes what the last call here found. An
  // empty document never counts as changed.
  FNeedAutoSave = changed;
  return changed;
}

void TChild2D::DoActivate() {
  if (!FCreated) return;
  TGprDat& g = Gpr();
  ActiveChild2D() = this;
  TCommandState2D& s = CommandState2D();
  // Null when this window has made no auto command yet, which also drops the pointer to the
  // previous window's.
  s.Awto = FAwto.get();
  // The site pointer is copied into the closure, while the pick handler below holds this window.
  // Each activation replaces both.
  s.Host.RequestCommand = [site = FSite](const std::string& cls) { site->StartPendingCommand(cls); };
  s.Host.DefaultCommandPick = [this] { PickElementAtCursor(true); };
  // Without a paint box there is nothing to load the canvas parameters from, so the step is left
  // out.
  if (FPaintBox) FParamCanvas->LoadParamCanvas();
  {
    TGprGuard<bool> quiet(g.NeRisovat, true);
    FOknObl->Activate();
  }
  if (g.SpisMarkerov) g.SpisMarkerov->Cleer();
  // Selection and grips are shared, so what the previous window left is cleared before the default
  // command starts here.
  UnhighlightAll();
  ClearSelectionBuffer();
  FScreenMove = false;
  RequestCommand(cmDefault);
  FSite->BaseActivate();
}

void TChild2D::DoDeactivate() {
  TGprDat& g = Gpr();
  SetDefaultCommand();
  // Another window may already have made its own document current, and that one must stay.
  if (g.TekOkn == FOknObl.get()) g.TekOkn = nullptr;
  for (int32_t i = 0; i <= 255; ++i)
    g.TablSloev[i] = nullptr;
}

void TChild2D::PositionChanged() {
  double x = 0, y = 0;
  if (!FSite->GetPosition(x, y)) return;
  // The site shows coordinates relative to the local origin, and the command point is absolute:
  // with the origin at 100, an entered 25 becomes 125. gdwmrk subtracts the origin again for
  // display.
  gdwmrk({x + Gpr().Xsk, y + Gpr().Ysk}, true);
}

void TChild2D::UpdateSettings() {
  TOvParams* p = Params();
  AutoBinding(p && p->GLPar().CapturePoints);
  const uint32_t fon = p ? p->Colors().ColorFon : 0xFFFFFF;
  // On a pure black or white background a layer of the same colour would be invisible, so it is
  // switched to the opposite one. Other backgrounds leave the layer colours alone.
  if (fon == 0 || fon == 0xFFFFFF) {
    const uint32_t opposite = fon == 0 ? 0xFFFFFF : 0;
    for (int32_t v = 0; v < FOknObl->Count(); ++v) {
      TOblWid* view = FOknObl->Items(v);
      for (int32_t i = 0; i < view->Count(); ++i)
        if (view->Items(i)->Color == fon) view->Items(i)->Color = opposite;
    }
  }
  if (FPaintBox) RepaintAll();
  FSite->Invalidate();
  FSite->SetWindowColor(fon);
  FSite->SetPrecision(p ? p->Main().DigitsCount : 3);
}

void TChild2D::UpdateHint() {
  if (FAwto) SetCommandStep(CommandState2D().Step);
}

// ---- loading and saving ----

bool TChild2D::LoadFromFile(const std::string& AFileName) {
  // The document is read in place, so a failed load leaves the window with an empty document, not
  // with its former contents. Each failure shows a message and returns false.
  TGprDat& g = Gpr();
  bool result = false;
  try {
    const bool ok = TRWFiles::ReadLDWFromFile(AFileName, FOknObl.get());
    if (ok) {
      // A sheet cut short opens with what was read, as a recovered drawing
      // that has no file: saving it never overwrites the damaged original.
      const bool recovered = !g.TekSoobsh.empty();
      FOknObl->DeleteMebelElems();
      FSite->SetCaption(ExtractFileName(AFileName));
      if (recovered) {
        TDialogs::ErrBox(TranslateFmt("Ошибка в структуре файла %s", {AFileName}));
        g.TekSoobsh.clear();
        // With no file name, the next save asks for one, and the edited flag marks the document as
        // not yet saved.
        FSite->SetFileName("");
        FOknObl->SetEditOkn(true);
      } else {
        AddToRecent(AFileName);
        FSite->SetFileName(AFileName);
        // A drawing from the library counts as edited at once, which fits SaveToFile: it does not
        // write back to a library path but asks for a name.
        FOknObl->SetEditOkn(IsLibraryPath(AFileName));
      }
      {
        TGprGuard<bool> quiet(g.NeRisovat, true);
        FOknObl->Activate();
      }
      result = true;
      ShowAll();
    } else {
      FOknObl->AllClear();
      g.TekSoobsh.clear();
      TDialogs::ErrBox(TranslateFmt("Ошибка в структуре файла %s", {AFileName}));
    }
  } catch (const ELdwStructureError& e) {
    FOknObl->AllClear();
    TDialogs::ErrBox(TranslateFmt("Ошибка в структуре файла %s", {std::string(e.what())}));
  } catch (const EStreamError& e) {
    FOknObl->AllClear();
    TDialogs::ErrBox(TranslateFmt("Ошибка чтения файла %s: %s", {AFileName, std::string(e.what())}));
  } catch (const Exception&) {
    // Handlers are tried in order, so this general one stands after the two that can give more
    // detail.
    FOknObl->AllClear();
    TDialogs::ErrBox(TranslateFmt("Ошибка чтения файла %s", {AFileName}));
  }
  FNeedAutoSave = false;
  InvalidateDrawingState();
  return result;
}

// A given NewFile overrides SaveAs and no dialog is shown. Otherwise the current file name is
// used, and the dialog opens when there is none, when it is a library path or when SaveAs is set.
// A cancelled dialog or a stream error returns false and leaves the name and edited flag as they
// were.
bool TChild2D::SaveToFile(bool SaveAs, const std::string& NewFile) {
  std::string name = NewFile;
  if (!name.empty()) {
    SaveAs = false;
  } else {
    name = FSite->FileName();
    if (IsLibraryPath(name)) name.clear();
  }
  if (SaveAs || name.empty()) {
    // A document without a usable name proposes its caption.
    std::string proposed = name.empty() ? FSite->Caption() : name;
    if (!FSite->ExecuteSaveDialog(proposed)) return false;
    name = proposed;
  }
  try {
    SaveTo(name, true);
  } catch (const EStreamError& e) {
    TDialogs::ErrBox(TranslateFmt("Ошибка записи в файл %s", {std::string(e.what())}));
    return false;
  }
  // Reached only after the write went through, so a failed save still counts as unsaved changes.
  FOknObl->SetEditOkn(false);
  AddToRecent(name);
  FSite->SetCaption(ChangeFileExt(ExtractFileName(name), ""));
  FSite->SetFileName(name);
  FNeedAutoSave = false;
  return true;
}

void TChild2D::MakeAutosave() {
  // Works only after the flag was set, by GetContentChanged or LoadFromObl. The document's own
  // edited flag is not touched, so an autosave does not count as a save.
  if (!FNeedAutoSave) return;
  TOvParams* p = Params();
  const std::string folder = p ? p->Paths().AutoSavePath() : std::string();
  const std::string name = AutoSaveFileName(folder, FSite->UID(), FSite->Caption());
  // The new file is complete before the previous one goes.
  SaveTo(name, true);
  // When the caption has not changed, the new file has replaced the old one under the same name
  // and must not be deleted.
  if (!FAutoSaveFile.empty() && FAutoSaveFile != name) DeleteFile(FAutoSaveFile);
  FAutoSaveFile = name;
  FNeedAutoSave = false;
}

// The quiet counterpart of LoadFromFile: it leaves caption, file name and recent list alone, shows
// no message and lets exceptions reach the caller.
bool TChild2D::LoadFrom(const std::string& fileName) {
  TGprDat& g = Gpr();
  const bool ok = TRWFiles::ReadLDWFromFile(fileName, FOknObl.get());
  if (ok) {
    FOknObl->DeleteMebelElems();
    TGprGuard<bool> quiet(g.NeRisovat, true);
    FOknObl->Activate();
  }
  ShowAll();
  InvalidateDrawingState();
  return ok;
}

bool TChild2D::LoadFromObl(const TOblOkn& source) {
  FOknObl->Assign(source);
  ShowAllForce();
  UpdateSettings();
  // The copy counts as unedited, yet the flag below lets the next autosave write it, as it may
  // have no file of its own.
  FOknObl->SetEditOkn(false);
  InvalidateDrawingState();
  FNeedAutoSave = true;
  return true;
}

void TChild2D::SaveTo(const std::string& fileName, bool withHidden) {
  TOblOkn* doc = FForeignOkn ? FForeignOkn : FOknObl.get();
  // Writing runs with the written document as the current one. The guard puts the former document
  // back, also when the write throws.
  TGprGuard<TOblOkn*> current(Gpr().TekOkn, doc);
  TRWFiles::WriteOblToFile(doc, fileName, withHidden);
}

void TChild2D::InsertFragment() {
  FSite->FocusWindow();
  StartCommand("TscmFragmentPaste");
}

void TChild2D::InsertSheet() {
  StartCommand("TscmSheetPaste");
}

bool TChild2D::InsertFile(const std::string& fileName) {
  // The paste command is started before the file is read into the selection buffer and is
  // cancelled when reading fails, so it does not wait with nothing to insert.
  StartCommand("TscmFragmentPasteNoExec");
  bool ok;
  if (auto& hook = OpenFRWHook())
    ok = hook(fileName);
  else
    ok = TRWFiles::ReadFrgFromFile(fileName, Gpr().WydBufer);
  if (!ok) CancelCommand();
  return ok;
}

// ---- views and painting ----

void TChild2D::ForgetRaster() {
  FMaspntZaxwat->Forget();
}

void TChild2D::RepaintAll() {
  TGprDat& g = Gpr();
  // The globals are changed below and restored on return, so any window can repaint itself without
  // becoming the active one.
  TGlobalsScope scope;
  g.TekOkn = FOknObl.get();
  FParamCanvas->LoadParamCanvas();
  FOknObl->DrawAll(true);
  // The grips are drawn after the document so that its lines do not cover them.
  if (g.SpisMarkerov) g.SpisMarkerov->DrawAll();
  ForgetRaster();
  if (FMaspntZaxwat->AwtoZaxwat) {
    // The points are gathered again into this window's own raster, whichever window is active. The
    // scope takes the raster out of use on return.
    GRepaintRaster = FMaspntZaxwat.get();
    FOknObl->SoberiPnt();
  }
}

void TChild2D::RepaintActive(TChild2D* window) {
  // Null stands for the active window. With neither, nothing is painted.
  TChild2D* w = window ? window : ActiveChild2D();
  if (w) w->RepaintAll();
}

void TChild2D::Paint() {
  // During a pan the moving picture is on the screen, and a repaint would draw the still unmoved
  // document over it.
  if (FScreenMove || !FPaintBox) return;
  TGprDat& g = Gpr();
  TChild2D* other = ActiveChild2D();
  // Painting loads this window's view into the globals. The active window's view is saved first
  // and loaded again at the end, or its next mouse position would be computed with the wrong
  // origin and scale.
  if (other && other != this) other->FParamCanvas->SaveParamCanvas();
  TOblOkn* prev = g.TekOkn;
  {
    TGprGuard<bool> quiet(g.NetSoobsh, true);
    g.TekOkn = FOknObl.get();
    RepaintAll();
    // The repaint wiped what the running command had drawn, so its step is run again with 0 and
    // then 1.
    if (other == this && !DefaultCommandCurrent()) {
      ProcessCommandStep(0);
      ProcessCommandStep(1);
    }
  }
  g.TekOkn = prev;
  if (other && other != this) other->FParamCanvas->LoadParamCanvas();
}

void TChild2D::ShowAll() {
  // The posted call may come after the window is gone. The weak pointer does not keep the flag
  // alive, so the call does nothing once the destructor has run.
  std::weak_ptr<bool> alive = FAlive;
  FSite->PostCall([this, alive] {
    if (auto a = alive.lock(); a && *a) ShowAllForce();
  });
}

void TChild2D::FinishAwto() {
  if (FAwto && FAwto->Active) {
    // The finish flag is raised before the step so that the step already sees it. Active is
    // cleared last, while the auto command can still take part.
    CurrentCommand().CmdFinish = true;
    ProcessCommandStep(0);
    FAwto->Active = false;
  }
}

void TChild2D::ShowAllForce() {
  TGprDat& g = Gpr();
  // An unfinished auto command would hold points picked in the old view, so it is ended before the
  // scale changes.
  FinishAwto();
  TChild2D* other = ActiveChild2D();
  if (other && other != this) other->FParamCanvas->SaveParamCanvas();
  {
    // Fitting the view works on the current document, which need not be this one when the call was
    // posted and another window is active.
    TGprGuard<TOblOkn*> current(g.TekOkn, FOknObl.get());
    FParamCanvas->LoadParamCanvas();
    TParCanvas::SetPaint(PaintBox());
    FOknObl->MstbPoGabarit();
    RepaintAll();
    if (other == this) {
      ProcessCommandStep(0);
      ProcessCommandStep(1);
    }
  }
  if (other && other != this) other->FParamCanvas->LoadParamCanvas();
}

void TChild2D::Zoom(bool window) {
  FinishAwto();
  SetDefaultCommand();
  // With window set, the zoom only begins here: mode 5 starts at step 1, and ZoomWindowStep does
  // the rest on the next two clicks.
  if (window) {
    Awto().RunCommand(5);
    SetCommandStep(1);
    return;
  }
  MstbHistory(-1);
  FParamCanvas->SaveParamCanvas();
  if (FAwto) FAwto->Active = false;
  RepaintActive();
  ProcessCommandStep(0);
}

void TChild2D::ZoomWindowStep(int32_t draw) {
  TCommandState2D& s = CommandState2D();
  // The first click stores one corner and moves on to step 2. The click is used up here; otherwise
  // the same press would also serve as the second corner.
  if (s.Step <= 1) {
    if (draw != 0 && s.Click) {
      FZoomCorner = s.Point;
      s.Click = false;
      SetCommandStep(2);
    }
    return;
  }
  if (draw == 0 || !s.Click) return;
  TGprDat& g = Gpr();
  Pnt lo = FZoomCorner, hi = s.Point;
  // The corners may be picked in any order, so they are sorted into the lower left and the upper
  // right.
  if (lo.xp > hi.xp) std::swap(lo.xp, hi.xp);
  if (lo.yp > hi.yp) std::swap(lo.yp, hi.yp);
  FAwto->Active = false;
  s.Click = false;
  const double w = (hi.xp - lo.xp) * g.TekMstb, h = (hi.yp - lo.yp) * g.TekMstb;
  if (w > 0 && h > 0) {
    // The smaller ratio makes the whole rectangle fit. With TekMstb 1, a window of 800 by 600 and
    // a rectangle of 400 by 200, the ratios are 2 and 3, so k is 2.
    const double k = std::min(g.RazmOkna.Width / w, g.RazmOkna.Height / h);
    // A scale out of this range, like a rectangle without width or height, leaves the view as it
    // was, but the auto command still ends.
    if (k / g.TekMstb >= 0.001 && k / g.TekMstb <= 90000) {
      g.KFokno = k;
      g.Xokno = lo.xp;
      g.Yokno = lo.yp;
      MstbHistory(1);
      FParamCanvas->SaveParamCanvas();
    }
  }
  // The interrupted command goes on at the step it had when the auto command began.
  SetCommandStep(FAwto->SavedStep);
  RepaintActive();
}

void TChild2D::LskStep(int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (draw == 0 || !s.Click) return;
  // The clicked point becomes the local origin from which shown coordinates and grid nodes are
  // measured. SetNewLsk then hands it to the document.
  Gpr().Xsk = s.Point.xp;
  Gpr().Ysk = s.Point.yp;
  FOknObl->SetNewLsk();
  FAwto->Active = false;
  s.Click = false;
  SetCommandStep(FAwto->SavedStep);
  RepaintActive();
}

void TChild2D::ZoomStep(bool in) {
  TGprDat& g = Gpr();
  const double f = in ? g.KfZoom : 1 / g.KfZoom;
  const double k = g.KFokno * f;
  // Written as a negated range test so that a scale that is not a number is refused too.
  if (!(k / g.TekMstb >= 0.001 && k / g.TekMstb <= 90000)) return;
  const Pnt P = CommandState2D().Point;
  // Keeps the command point at the same place in the window. With the point at 100, the origin at
  // 0 and f equal to 2, the new origin is 50: the distance halves while the scale doubles.
  g.Xokno = P.xp - (P.xp - g.Xokno) / f;
  g.Yokno = P.yp - (P.yp - g.Yokno) / f;
  g.KFokno = k;
  MstbHistory(11);
  FParamCanvas->SaveParamCanvas();
  RepaintAll();
  ProcessCommandStep(0);
  ProcessCommandStep(1);
}

void TChild2D::MstbChange(double Value) {
  TGprDat& g = Gpr();
  // A value equal to the current scale within the tolerance does no rescaling, but the cached
  // state is still refreshed.
  if (std::fabs(Value - g.TekMstb) < g.EpsRawn) {
    InvalidateDrawingState();
    return;
  }
  {
    TGprGuard<TOblOkn*> current(g.TekOkn, FOknObl.get());
    {
      TGprGuard<bool> quiet(g.NeRisovat, true);
      FOknObl->SetTekwid(FOknObl->Vtekwid);
    }
    // The question is asked only when the document holds texts, and before any rescaling, because
    // the answer is kept in a global flag.
    if (CountElemsTip(FOknObl->CountElems(), TKindSet{KindText, KindTextrb, KindBlokTxt}) > 0)
      RescaleTextHeight2D() = TDialogs2D::MsgDlgQuest(TranslateStr("Масштабировать высоту текста?"));
    else
      RescaleTextHeight2D() = false;
    if (g.SpisMarkerov) g.SpisMarkerov->Cleer();
    // The running command is ended and the selection dropped, since their points and elements
    // belong to the old scale. The flag is taken back after the repaint.
    CurrentCommand().CmdFinish = true;
    ProcessCommandStep(0);
    UnhighlightAll();
    ClearSelectionBuffer();
    {
      TGprGuard<bool> keep(g.NeUdalKrep, true);
      // Read before SetNewMstb replaces it, because the layers are rescaled from the old value to
      // the new one.
      const double old = g.TekMstb;
      FOknObl->SetNewMstb(Value);
      TRWFiles::RescaleAllLayers(old);
    }
  }
  ShowAllForce();
  CurrentCommand().CmdFinish = false;
  FOknObl->SetEditOkn(true);
  InvalidateDrawingState();
}

void TChild2D::ChangeView(int32_t Index) {
  if (Index == FOknObl->Vtekwid) return;
  // The command and the selection refer to elements of the old view, so both are cleared before
  // the switch.
  ProcessCommandStep(0);
  UnhighlightAll();
  ClearSelectionBuffer();
  FOknObl->SetTekwid(static_cast<uint16_t>(Index));
  StartDefaultCommand();
  InvalidateDrawingState();
}

void TChild2D::SelectLayer(int32_t Index) {
  TGprDat& g = Gpr();
  if (Index == g.TekSloy) return;
  {
    TGprGuard<bool> quiet(g.NeRisovat);
    StartDefaultCommand();
    UnhighlightAll();
    ClearSelectionBuffer();
    if (g.TekSloy <= 255)
      if (TOblBufer* old = g.TablSloev[g.TekSloy]; old && old->SostS == 1) {
        old->SostS = 2;
        if (g.DostupSloev) old->Dostup = false;
      }
    TOblBufer* layer = g.TablSloev[Index];
    g.TekSloy = static_cast<uint16_t>(Index);
    if (layer) {
      // Must be read before the state is overwritten: only a layer that was hidden (state 3) needs
      // drawing, the others are already on the screen.
      const bool wasHidden = layer->SostS == 3;
      layer->SostS = 1;
      layer->Dostup = true;
      if (wasHidden && !g.NeRisovat) layer->Draw();
      // The selection buffer takes the colour of the new current layer.
      if (g.WydBufer) g.WydBufer->Color = layer->Color;
    }
    FSite->UpdateContent();
  }
  InvalidateDrawingState();
}

void TChild2D::AutoBinding(bool on) {
  FMaspntZaxwat->AwtoZaxwat = on;
  // The old points go in both cases, so switching off leaves none behind and switching on does not
  // add a second set.
  FMaspntZaxwat->AllClear();
  if (on) {
    // Sends the points to this window's raster, as the call can come while another window is
    // active.
    TRasterScope scope(FMaspntZaxwat.get());
    TGprGuard<TOblOkn*> current(Gpr().TekOkn, FOknObl.get());
    FOknObl->SoberiPnt();
  }
}

bool TChild2D::CanCopyToClipboard() const {
  return OblBufer_Count() > 0;
}

int32_t TChild2D::OblBufer_Count() const {
  return Gpr().WydBufer ? Gpr().WydBufer->Count() : 0;
}

bool TChild2D::IsExistsVspomObl(int32_t index) const {
  if (index < 0 || index >= 65536) throw ERangeError();
  // The buffer index is a signed 16-bit number. 40000 would turn negative in the cast below, so
  // the upper half of the range is answered with false, while values outside 0 to 65535 throw.
  if (index > 32767) return false;
  return !IsBuferPusto(static_cast<int16_t>(index));
}

bool TChild2D::NadoFintT() const {
  const std::string cls = CurrentCommandClass();
  // These two commands switch the snap search off altogether.
  if (cls == "TcmOformShtrih" || cls == "TcmEditElem") return false;
  const TChild2D* a = ActiveChild2D();
  // With cursor 1 the search depends on the auto command being active. A window that has never
  // made one gets true.
  if (a && a->FTekCursor == 1 && a->FAwto) return a->FAwto->Active;
  return true;
}

bool TChild2D::ShtampInObl() {
  TGprDat& g = Gpr();
  bool empty;
  {
    TGprGuard<bool> quiet(g.NeRisovat, true);
    // True means that nothing is left to work on after the stamps were removed. The user has then
    // been told, and the caller should stop.
    empty = RemoveStampsFromBuffer(g.WydBufer);
  }
  if (!empty) return false;
  TDialogs2D::MsgDlg(TranslateStr("Нет информации для работы команды"));
  return true;
}

// ---- input ----

Pnt TChild2D::GridNode(const Pnt& p) {
  const TGprDat& g = Gpr();
  TOvParams* params = Params();
  const double step = params ? params->Drawing().GridStep : 0;
  // A step of zero, below zero or not a number means no grid, and the point is returned unchanged.
  if (!(step > 0)) return p;
  // Nodes are counted from the local origin. With the origin at 3 and a step of 5, the point 14
  // gives 11 / 5 = 2.2, rounded to 2, so the node is 13.
  return {std::nearbyint((p.xp - g.Xsk) / step) * step + g.Xsk, std::nearbyint((p.yp - g.Ysk) / step) * step + g.Ysk};
}

void TChild2D::PixelToDrawing(int32_t x, int32_t y, Pnt& p) const {
  PixelToPoint(x, y, p.xp, p.yp);
}

void TChild2D::gdwmrk(Pnt p, bool ChangeCursorPos) {
  const TGprDat& g = Gpr();
  // A bound point must stay exactly where it was found, so the grid applies only while binding is
  // off.
  if (GridShown() && !AutoBindingEnabled() && FTekCursor == 3) p = GridNode(p);
  int32_t column = 0, row = 0;
  PointToPixel(p.xp, p.yp, column, row);
  // Stored before the cursor is moved, so that a mouse move caused by it already finds the new
  // point.
  CommandState2D().Point = p;
  if (ChangeCursorPos) SetCursorToPixel(column, row, true);
  FSite->SetPosition(p.xp - g.Xsk, p.yp - g.Ysk);
}

void TChild2D::PaintBoxMouseDown(int32_t button, TShiftState2D shift, int32_t x, int32_t y) {
  TGprDat& g = Gpr();
  TCommandState2D& s = CommandState2D();
  FSite->FocusWindow();
  // A press in a window that is not active activates it first, since the commands below work on
  // the global document.
  if (ActiveChild2D() != this || g.TekOkn != FOknObl.get()) DoActivate();
  FMouseDownCoord = {x, y};
  FMouseDownShift = shift;
  // The drag window starts from this point, not from where the mouse is when the drag is noticed.
  FMouseDownCoordMM = s.Point;
  // One press after a handled double click is swallowed, or it would pick the element a second
  // time.
  if (FDblCliced) {
    FDblCliced = false;
    FSite->UpdateContent();
    return;
  }
  if (button == mbLeft) {
    s.Click = true;
    DoLeftButtonDown();
    CurrentCommand().DoMouseDown();
  } else if (button == mbRight) {
    // The pan changes the cursor, and the release of the button brings this one back.
    FOldCursor = FTekCursor;
    ProcessCommandStep(0);
  } else if (button == mbMiddle) {
    CurrentCommand().MouseMiddleButtonDown();
    DoMiddleButtonDown();
  }
  InvalidateDrawingState();
  FSite->UpdateContent();
}

void TChild2D::DoLeftButtonDown() {
  TGprDat& g = Gpr();
  TCommandState2D& s = CommandState2D();
  // A running command takes the found snap point as its click. The idle default command picks an
  // element or grabs a grip instead.
  if (!IsDefaultAndIdle(FAwto.get())) {
    if (const TpntRastr* e = FMaspntZaxwat->esp()) s.Point = e->p;
  } else {
    const bool haveBuffer = g.WydBufer && g.WydBufer->Count() > 0;
    if ((haveBuffer || GripCount() == 0) && SelectTool().SelectType() != stShtrih) {
      PickElementAtCursor(true);
    } else if (GripCount() > 0 && g.SpisMarkerov->Find(s.Point)) {
      // A grip under the point starts editing, and the click must not also run a selection step.
      StartEditCommand();
      FSite->UpdateContent();
      return;
    }
  }
  ProcessCommandStep(1);
  if (DefaultCommandCurrent() && GripCount() == 0) CollectSelection();
}

void TChild2D::DoMiddleButtonDown() {
  KewDownBind(5);
}

void TChild2D::DoDefaultDblClick() {
  DefaultCommandPick();
}

void TChild2D::PaintBoxDblClick() {
  if (Gpr().TekOkn && DefaultCommandCurrent()) {
    DoDefaultDblClick();
    // Tells PaintBoxMouseDown to ignore the next press.
    FDblCliced = true;
  }
}

bool TChild2D::PickElementAtCursor(bool toggle) {
  TGprDat& g = Gpr();
  if (g.TekOkn != FOknObl.get() || g.TekWid != FOknObl->TekView()) DoActivate();
  if (!g.TekWid) return false;
  Primitiv lod;
  const Pnt P = CommandState2D().Point;
  g.TekWid->FindPrm(TKindSet{0, 33}, P, lod, false);
  // The search can come back empty, and the index is checked against the buffer before it is used.
  if (lod.npr == 0 || !lod.OblAdres || lod.adres < 0 || lod.adres >= lod.OblAdres->Count()) return false;
  // The reach shrinks as the scale grows. With KFokno 1, PixMMX 4 and TekMstb 1 it is 5 drawing
  // units, with KFokno 2 it is 2.5.
  if (lod.MIN > 20.0 / (g.KFokno * g.PixMMX * g.TekMstb)) return false;
  TElement* e = lod.OblAdres->Items(lod.adres);
  LastHighlighted2D() = e;
  if (IsRamka(e)) return false;
  // The hook is told before the highlight changes, so it sees the element's former state.
  if (auto& picked = ElementPickedHook2D()) picked(e);
  if (toggle) ZaswetPrimitiv(lod, true, !e->jrk);
  return true;
}

void TChild2D::PaintBoxMouseMove(TShiftState2D shift, int32_t x, int32_t y) {
  TGprDat& g = Gpr();
  TCommandState2D& s = CommandState2D();
  // The global view may be another window's, and the pixel conversions below depend on it.
  FParamCanvas->LoadParamCanvas();
  if (AutoBindingEnabled()) {
    // A bound point holds until the mouse has gone 10 pixels along either axis. Smaller movements
    // would tear the cursor off the point found.
    if (std::abs(x - FMouseMoveCoord.X) < 10 && std::abs(y - FMouseMoveCoord.Y) < 10) return;
    AutoBindingEnabled() = false;
  }
  if (GridShown() && FTekCursor == 3) {
    if (x == FMouseMoveCoord.X && y == FMouseMoveCoord.Y) return;
    Pnt node;
    PixelToDrawing(x, y, node);
    node = GridNode(node);
    // The cursor is moved only when the nearest node changes, not on each movement between nodes.
    if (!RawnyPnt(node, s.Point)) gdwmrk(node, true);
  }
  Pnt q;
  PixelToDrawing(x, y, q);
  if (DefaultCommandCurrent() && GripCount() > 0) {
    g.SpisMarkerov->FindMove(q);
  } else if (!DefaultCommandCurrent() ||
             (FAwto && FAwto->Active && (FAwto->Mode == 1 || FAwto->Mode == 2 || FAwto->Mode == 6))) {
    FMaspntZaxwat->Find(q);
  }
  int32_t column = 0, row = 0;
  PointToPixel(s.Point.xp, s.Point.yp, column, row);
  // When the point already falls on this pixel it is kept. This protects exact coordinates set by
  // gdwmrk from being replaced by the coarser position of the pixel.
  if (column != x || row != y) {
    gdwmrk(q, false);
    FMouseMoveCoord = {x, y};
  }
  // The right-button pan.
  if (shift == ssRight2D && FMouseDownShift == ssRight2D) {
    if (!FScreenMove) {
      // Up to 15 pixels the right button still counts as a click and opens the menu on release.
      if (std::abs(x - FMouseDownCoord.X) <= 15 && std::abs(y - FMouseDownCoord.Y) <= 15) return;
      // The picture is recorded once, at the start. Later moves only shift it, and the document is
      // not redrawn until the button is released.
      FScreenMoveMF = FSite->NewPicture();
      FMoveStartCoord = FMouseMoveCoord;
      if (FScreenMoveMF) {
        TGlobalsScope scope;
        g.TekOkn = FOknObl.get();
        TRWFiles::SaveScreenToWMF(*FScreenMoveMF, FMoveStartCoord.X, FMoveStartCoord.Y);
      } else {
        FMoveStartCoord = {0, 0};
      }
      SetTekCursor(5);
      FScreenMove = true;
    }
    // The shift is the distance from the press, less the point the picture was recorded from. That
    // point is zero when there is no picture.
    FSite->ShowPicture(FScreenMoveMF.get(), x - FMouseDownCoord.X - FMoveStartCoord.X,
                       y - FMouseDownCoord.Y - FMoveStartCoord.Y);
  }
  // The drag selection window.
  if ((shift & ssLeft2D) && IsDefaultAndIdle(FAwto.get()) && x != FMouseDownCoord.X && y != FMouseDownCoord.Y &&
      SelectTool().SelectType() != stShtrih) {
    bool* flag = nullptr;
    TSelectType type = stNil;
    if (shift == ssLeft2D && FMouseDownShift == ssLeft2D) {
      flag = &SelectRect;
      type = stSelectRect;
    } else if (shift == (ssShift2D | ssLeft2D) && FMouseDownShift == (ssShift2D | ssLeft2D)) {
      flag = &UnSelectRect;
      type = stUnSelectRect;
    }
    if (flag) {
      // The first move gives the window its first corner, as step 1 with a click. Later moves run
      // step 2 without one and just stretch it.
      const bool starting = !*flag;
      *flag = true;
      s.Step = starting ? 1 : 2;
      s.Click = starting;
      SelectTool().SetSelectType(type);
      SelectTool().SelectObj = true;
      const Pnt keep = s.Point;
      // The first corner is where the button went down. The current point is put back after the
      // call.
      if (starting) s.Point = FMouseDownCoordMM;
      SelectTool().Select(1);
      if (starting) s.Point = keep;
      s.Click = false;
    }
  }
  if (g.IdetAffin) return;
  if (x != FMouseDownCoord.X || y != FMouseDownCoord.Y) {
    s.ErrorState = false;
    CurrentCommand().UpdateHint();
  }
  // With elements selected, a left drag in the default command runs no further step here.
  if (DefaultCommandCurrent() && s.PickState == 0 && !(FAwto && FAwto->Active) && (shift & ssLeft2D))
    if (g.WydBufer && g.WydBufer->Count() > 0 && FTekCursor != 5) return;
  if (!FScreenMove) ProcessCommandStep(1);
}

void TChild2D::PaintBoxMouseUp(int32_t button, TShiftState2D shift, int32_t x, int32_t y) {
  (void)shift;
  TGprDat& g = Gpr();
  TCommandState2D& s = CommandState2D();
  // Cleared first, so that moves after the release are not taken for a pan or a drag window.
  FMouseDownShift = 0;
  if (button == mbLeft) {
    bool* flags[2] = {&SelectRect, &UnSelectRect};
    const TSelectType types[2] = {stSelectRect, stUnSelectRect};
    for (int i = 0; i < 2; ++i) {
      if (!*flags[i]) continue;
      *flags[i] = false;
      SelectTool().SetSelectType(types[i]);
      // The release supplies the second click, which closes the window and applies the selection
      // or its removal.
      s.Step = 2;
      s.Click = true;
      SelectTool().SelectObj = true;
      SelectTool().Select(1);
    }
  } else if (button == mbRight) {
    if (!FScreenMove) {
      ProcessCommandStep(0);
      const TPixel2D screen = PaintBox()->ClientToScreen({x, y});
      // The items are brought up to date before the menu opens, because what is allowed depends on
      // the selection and the command.
      UpdatePopupItems();
      FSite->PopupAt(screen.X, screen.Y);
      SetTekCursor(FOldCursor);
    } else {
      SetTekCursor(FOldCursor);
      // The pixels must be converted with this window's view, and the origin changed below must be
      // its own.
      FParamCanvas->LoadParamCanvas();
      Pnt down, up;
      PixelToDrawing(FMouseDownCoord.X, FMouseDownCoord.Y, down);
      PixelToDrawing(x, y, up);
      // The origin moves against the drag: from 10 to 30 it goes down by 20, so the point that was
      // grabbed ends up under the mouse.
      g.Xokno -= up.xp - down.xp;
      g.Yokno -= up.yp - down.yp;
      MstbHistory(11);
      FParamCanvas->SaveParamCanvas();
      // Must be cleared before the repaint requests, because Paint does nothing while it is set.
      FScreenMove = false;
      FScreenMoveMF.reset();
      RepaintActive();
      ProcessCommandStep(0);
    }
  } else if (button == mbMiddle) {
    CurrentCommand().MouseMiddleButtonUp();
  }
  SelectTool().SelectObj = false;
  SelectRect = UnSelectRect = false;
  FSite->UpdateContent();
}

bool TChild2D::DoMouseWheel(TShiftState2D shift, int32_t delta) {
  (void)shift;
  // The pan has its picture taken at the old scale, so the wheel is refused until it ends.
  if (FScreenMove) return false;
  FParamCanvas->LoadParamCanvas();
  ZoomStep(delta < 0);
  // The repaint in ZoomStep wiped the selection rectangle, so it is drawn again.
  if (SelectRect || UnSelectRect) DrawXorWindowRect(SelectTool().p1, SelectTool().p2);
  return true;
}

void TChild2D::AutoPan(const Pnt& p) {
  TGprDat& g = Gpr();
  const double step = CurrentStep();
  const double k = g.KFokno * g.TekMstb;
  // A step, scale or coordinate that is zero or not finite could keep the loops below from ending.
  if (!(step > 0) || !std::isfinite(step) || !(k > 0) || !std::isfinite(p.xp) || !std::isfinite(p.yp)) return;
  bool moved = false;
  // The number of whole steps that brings the point back into the window;
  // the same result as stepping one by one.
  auto shift = [&](double coord, double& origin, double size) {
    double s = (coord - origin) * k;
    if (s < 0) {
      // With the origin at 100, the point at 93 and a step of 5, 1.4 is rounded up to 2 and the
      // origin becomes 90. The two loops then correct n by whole steps where rounding put it one
      // off.
      double n = std::ceil((origin - coord) / step);
      while ((coord - (origin - n * step)) * k < 0)
        n += 1;
      while (n > 1 && (coord - (origin - (n - 1) * step)) * k >= 0)
        n -= 1;
      origin -= n * step;
      moved = true;
    } else if (s > size) {
      // The same on the far side. With the origin at 0, a size of 100, k equal to 1, the point at
      // 112 and a step of 5, n is 3 and the origin becomes 15.
      double n = std::ceil((coord - origin - size / k) / step);
      while ((coord - (origin + n * step)) * k > size)
        n += 1;
      while (n > 1 && (coord - (origin + (n - 1) * step)) * k <= size)
        n -= 1;
      origin += n * step;
      moved = true;
    }
  };
  shift(p.xp, g.Xokno, g.RazmOkna.Width);
  shift(p.yp, g.Yokno, g.RazmOkna.Height);
  // A point that is already visible adds nothing to the view history and causes no repaint.
  if (!moved) return;
  MstbHistory(11);
  FParamCanvas->SaveParamCanvas();
  RepaintActive();
  ProcessCommandStep(0);
  ProcessCommandStep(1);
}

void TChild2D::DeleteSelection() {
  TGprDat& g = Gpr();
  if (!g.WydBufer || g.WydBufer->Count() < 1) return;
  TOtkat* undo = GetTekOtkat();
  if (undo) undo->Open();
  {
    TGprGuard<bool> take(g.UdalSvjazKrep, true);
    DeleteSelectedInAllLayers(g.TekWid);
  }
  RepaintActive();
  if (undo) undo->es = false;
  ClearSelectionBuffer();
  InvalidateDrawingState();
  FSite->UpdateContent();
}

void TChild2D::KeyDown(int32_t& Key, TShiftState2D Shift) {
  TCommandState2D& s = CommandState2D();
  // Combinations with Alt are left unhandled, apart from the Alt key itself.
  if ((Shift & ssAlt2D) && Key != VK_MENU2D) return;
  CurrentCommand().KeyDown(Key, Shift);
  // Read after the command had the key, so a command can change it or use it up. Zero then tells
  // the caller that it was handled, and the default case hands an unknown key back.
  const int32_t code = Key;
  Key = 0;
  switch (code) {
  case VK_RETURN2D:
    // Enter acts as a left click at the current point, including the grab of a grip.
    s.Click = true;
    if (IsDefaultAndIdle(FAwto.get()) && GripCount() > 0 && Gpr().SpisMarkerov->Find(s.Point)) {
      StartEditCommand();
      return;
    }
    ProcessCommandStep(1);
    CurrentCommand().DoMouseDown();
    break;
  case VK_SPACE2D: break;
  case VK_LEFT2D:
  case VK_UP2D:
  case VK_RIGHT2D:
  case VK_DOWN2D: {
    const double step = CurrentStep();
    Pnt p = s.Point;
    if (code == VK_LEFT2D) p.xp -= step;
    if (code == VK_UP2D) p.yp += step;
    if (code == VK_RIGHT2D) p.xp += step;
    if (code == VK_DOWN2D) p.yp -= step;
    // The view is moved first, because gdwmrk computes the cursor's pixel from the view origin.
    AutoPan(p);
    AutoBindingEnabled() = false;
    gdwmrk(p, true);
    ProcessCommandStep(1);
    break;
  }
  case VK_DELETE2D: DeleteSelection(); break;
  case VK_MULTIPLY2D:
    MstbHistory(-11);
    RepaintActive();
    ProcessCommandStep(0);
    ProcessCommandStep(1);
    break;
  case VK_ADD2D:
    if (Shift == ssCtrl2D) ZoomStep(true);
    break;
  case VK_SUBTRACT2D:
    if (Shift == ssCtrl2D) ZoomStep(false);
    break;
  default: Key = code; break;
  }
}

void TChild2D::KeyUp(int32_t& Key, TShiftState2D Shift) {
  CurrentCommand().KeyUp(Key, Shift);
}

void TChild2D::KewDownBind(int32_t mode) {
  TGprDat& g = Gpr();
  TCommandState2D& s = CommandState2D();
  if (g.TekOkn != FOknObl.get()) DoActivate();
  const Pnt P = s.Point;
  // Starts at the current point, so the cursor stays where it is when nothing is found or the
  // offset question is cancelled.
  Pnt p = P;
  bool found = false;
  switch (mode) {
  case 0:
  case 1: {
    double a = 0, b = 0;
    // Mode 0 reads the answer as a distance and an angle in radians, mode 1 as offsets along X and
    // Y. Neither sets found, so the result is not treated as a bound point.
    if (FSite->AskOffset(mode == 0, a, b)) {
      if (mode == 0) {
        const double fi = b;
        p = {P.xp + a * std::cos(fi), P.yp + a * std::sin(fi)};
      } else {
        p = {P.xp + a, P.yp + b};
      }
    }
    break;
  }
  case 2: FindIntersectionPoint(P, p, found); break;
  case 3: FOknObl->FindPnt(P, p, true, false, found); break;
  case 4: {
    Primitiv lod;
    FOknObl->FindPrmAll(TKindSet{0, 1, 2, 3, 4, 5}, P, false, lod);
    if (lod.npr != 0) {
      found = true;
      p = lod.pl;
    }
    break;
  }
  case 5: {
    // The nearest of the enabled kinds wins. With an end point at distance 8, an intersection at 5
    // and the local origin at 6, the intersection is taken; on a tie the earlier one stays.
    const bool ends = StyleBit(2), mids = StyleBit(4);
    // Has a meaning only once found is set, which is why each comparison tests found first.
    double best = 0;
    if (ends || mids) {
      FOknObl->FindPnt(P, p, ends, mids, found);
      best = RasstPnt(P, p);
    }
    if (StyleBit(8)) {
      Pnt c;
      bool cross = false;
      FindIntersectionPoint(P, c, cross);
      if (cross && (!found || RasstPnt(P, c) < best)) {
        p = c;
        best = RasstPnt(P, c);
        found = true;
      }
    }
    if (StyleBit(16)) {
      const Pnt lsk{g.Xsk, g.Ysk};
      if (!found || RasstPnt(P, lsk) < best) {
        p = lsk;
        found = true;
      }
    }
    break;
  }
  case 6: FOknObl->FindPnt(P, p, false, true, found); break;
  default: break;
  }
  AutoPan(p);
  if (found) {
    // Set before gdwmrk, which would otherwise round the found point to the grid.
    AutoBindingEnabled() = true;
    if (!DefaultCommandCurrent() || GripCount() > 0) FMaspntZaxwat->Find(p);
  } else {
    AutoBindingEnabled() = false;
  }
  gdwmrk(p, true);
  ProcessCommandStep(1);
}

// ---- popup and context items ----

TPopupItem2D* TChild2D::AddItem(TPopupItem2D::TKind kind, const std::string& field, const std::string& caption,
                                int32_t image, std::function<void()> click) {
  auto item = std::make_unique<TPopupItem2D>();
  item->Kind = kind;
  item->Field = field;
  item->Caption = caption.empty() ? std::string() : TranslateStr(caption);
  item->ImageIndex = image;
  item->OnClick = std::move(click);
  // The list owns the item. Each one is allocated separately, so this pointer stays good while the
  // list grows, until the list is cleared.
  TPopupItem2D* raw = item.get();
  FPopupItems.push_back(std::move(item));
  return raw;
}

TPopupItem2D* TChild2D::Item(const std::string& field) const {
  for (const auto& i : FPopupItems)
    if (i->Field == field) return i.get();
  return nullptr;
}

void TChild2D::MakePopupItems() {
  using K = TPopupItem2D;
  // A second call builds the set anew. Item pointers kept from before are no longer valid after
  // this.
  FPopupItems.clear();
  auto request = [](const char* cls) { return [cls] { RequestCommand(cls); }; };
  auto unselect = [this] {
    UnhighlightAll();
    ClearSelectionBuffer();
    FSite->UpdateContent();
  };
  AddItem(K::PanelSeparator, "Sep8", "", -1, nullptr);
  TPopupItem2D* all = AddItem(K::PanelButton, "BtnSelectAll", "Выделить все", 267, [this] { CommandSelect(stAll); });
  all->ShowCaption = true;
  AddItem(K::PanelSeparator, "Sep1", "", -1, nullptr);
  TPopupItem2D* none = AddItem(K::PanelButton, "BtnUnSelectAll", "Снять выделение", 268, unselect);
  none->ShowCaption = true;
  // A linked item has no caption of its own and takes its enabled state from the panel button in
  // UpdatePopupItems.
  AddItem(K::ContextItem, "ContextUnSelectAll", "", -1, unselect)->Link = none;
  AddItem(K::ContextItem, "ContextSelectAll", "", -1, [this] { CommandSelect(stAll); })->Link = all;
  AddItem(K::ContextItem, "ContextCopy", "Копировать", 82, request("TscmClipboardCopy"));
  AddItem(K::ContextItem, "ContextCut", "Вырезать", 81, request("TscmClipboardCut"));
  AddItem(K::ContextItem, "ContextPaste", "Вставить", 83, request("TscmClipboardPaste"));
  AddItem(K::ContextItem, "ContextShowHidden", "Восстановить видимость", -1, [this] { ShowHidden(); });
  AddItem(K::ContextSeparator, "Sep2", "", -1, nullptr);
  AddItem(K::ContextItem, "ContextSdvig", "Сдвиг и поворот", 48, request("TcmOperPovorotSdvig"));
  AddItem(K::ContextItem, "ContextSymmetr", "Симметрично отобразить", 46, request("TcmOperSimmetr"));
  AddItem(K::ContextSeparator, "Sep3", "", -1, nullptr);
  AddItem(K::ContextItem, "ContextCopyT", "Копировать по точкам", 52, request("TcmOperCopyOnPoint"));
  AddItem(K::ContextItem, "ContextCopyLine", "Копировать по линии", 50, request("TcmOperCopyOnLine"));
  AddItem(K::ContextItem, "ContextCopyOnCircle", "Копировать по окружности", 51, request("TcmOperCopyOnCircle"));
  AddItem(K::ContextItem, "ContextCopyGrid", "Копировать по сетке", 58, request("TcmOperCopyOnGrid"));
  AddItem(K::ContextSeparator, "Sep4", "", -1, nullptr);
  AddItem(K::ContextItem, "ContextPovorot", "Повернуть вокруг точки", 47, request("TcmOperPovorotTochka"));
  AddItem(K::ContextSeparator, "Sep5", "", -1, nullptr);
  AddItem(K::ContextItem, "ContextChangeLineType", "Изменить тип линии и цвет", 6,
          request("TcmEditChangeLineTypeSelected"));
  AddItem(K::ContextSeparator, "Sep7", "", -1, nullptr);
  AddItem(K::ContextItem, "ContextDeleteSelected", "Удалить выделенные элементы", 154, request("TscmDeleteSelected"));
  AddItem(K::ContextSeparator, "Sep6", "", -1, nullptr);
  AddItem(K::ContextItem, "ContextHideSelected", "Скрыть выделенные", -1, [this] { HideSelection(true); });
  AddItem(K::ContextItem, "ContextHideUnSelected", "Скрыть невыделенные", -1, [this] { HideSelection(false); });
  TPopupItem2D* orto = AddItem(K::ContextCheckItem, "ContextOrto", "Орто", 92, nullptr);
  orto->AutoCheck = true;
  // The closure holds its own item, which is sound because the item owns the closure and both go
  // together.
  orto->OnClick = [this, orto] {
    Gpr().EsOrto = orto->Checked;
    FSite->OrtoGridChanged();
  };
  AddItem(K::ContextItem, "ContextLSK", "ЛСК", 90, [this] { ChangeLSKPosition(); });
  TPopupItem2D* grid = AddItem(K::ContextCheckItem, "ContextGrid", "Сетка", 91, nullptr);
  grid->AutoCheck = true;
  grid->OnClick = [this, grid] {
    ShowGrid(grid->Checked);
    FSite->OrtoGridChanged();
  };
  AddItem(K::ContextSeparator, "Sep9", "", -1, nullptr);
  TPopupItem2D* prop = AddItem(K::ContextCheckItem, "ContextProperty", "Свойства элементов", 1, nullptr);
  prop->AutoCheck = true;
  // Switches by what the site really shows, not by Checked, as the properties can also be closed
  // elsewhere.
  prop->OnClick = [this] { FSite->ShowProperties(!FSite->PropertiesShown()); };
  FSite->UpdateContent();
}

void TChild2D::UpdatePopupItems() {
  const int32_t n = OblBufer_Count();
  const bool d = DefaultCommandCurrent();
  // Most operations need both a selection and the default command.
  const bool s = n > 0 && d;
  auto set = [this](const char* field, bool enabled) {
    if (TPopupItem2D* i = Item(field)) i->Enabled = enabled;
  };
  set("BtnSelectAll", d);
  set("BtnUnSelectAll", s);
  // Done after the two panel buttons are set, so the linked items copy their new state.
  for (const auto& i : FPopupItems)
    if (i->Link) i->Enabled = i->Link->Enabled;
  for (const char* f : {"ContextCopy", "ContextCut", "ContextChangeLineType", "ContextSdvig", "ContextSymmetr",
                        "ContextCopyT", "ContextCopyLine", "ContextCopyOnCircle", "ContextCopyGrid", "ContextPovorot",
                        "ContextDeleteSelected", "ContextHideSelected", "ContextHideUnSelected"})
    set(f, s);
  if (TPopupItem2D* paste = Item("ContextPaste")) {
    TExtClipboard clipboard;
    // Paste is hidden altogether, not just greyed, when the clipboard holds nothing usable.
    paste->Visible = paste->Enabled = clipboard.IsFRWor3DAvailable();
  }
  set("ContextOrto", n == 0);
  set("ContextLSK", n == 0);
  set("ContextGrid", n == 0);
  if (TPopupItem2D* i = Item("ContextOrto")) i->Checked = Gpr().EsOrto;
  if (TPopupItem2D* i = Item("ContextGrid")) i->Checked = GridShown();
  set("ContextShowHidden", n == 0 && FExistsHiddenObjects && d);
  if (TPopupItem2D* i = Item("ContextProperty")) i->Checked = FSite->PropertiesShown();
  // The current command comes last and can adjust what was set above.
  CurrentCommand().UpdateCtrls();
}

void TChild2D::CommandSelect(TSelectType SelectType) {
  TGprDat& g = Gpr();
  g.VseVokne = false;
  SetDefaultCommand();
  FSite->UpdateContent();
  if (SelectType == stAll) {
    // Selecting all needs no further clicks, so it is carried out at once and the default command
    // is restored.
    StartDefaultCommand();
    SelectAllInView();
    CollectSelection();
    SetDefaultCommand();
    FSite->UpdateContent();
    return;
  }
  SelectTool().Init(false, SelectType);
  CurrentCommand().CmdFinish = false;
  if (SelectType == stStruct) {
    g.VseVokne = true;
    FSite->UpdateContent();
    return;
  }
  TcmCommand& c = CurrentCommand();
  // The step is restarted only when the kind of selection changes; choosing the same kind again
  // leaves it as it is.
  if (SelectType != c.SubCommand) {
    ProcessCommandStep(0);
    c.SubCommand = SelectType;
    SelectTool().SetSelectType(SelectType);
    SetCommandStep(1);
    ProcessCommandStep(1);
    CollectSelection();
    FSite->UpdateContent();
  }
  FSite->UpdateContent();
}

void TChild2D::HideSelection(bool Selected) {
  // Remembered so that the menu can offer to restore visibility. ShowHidden clears it.
  FExistsHiddenObjects = true;
  HideFlagged(Selected);
  RepaintActive();
  StartDefaultCommand();
  InvalidateDrawingState();
}

void TChild2D::ShowHidden() {
  FExistsHiddenObjects = false;
  ClearTmpHidden();
  RepaintActive();
  StartDefaultCommand();
  InvalidateDrawingState();
}

void TChild2D::ShowGrid(bool show) {
  TOvParams* p = Params();
  {
    // The grid is drawn with this window's document and view, and the globals are put back
    // afterwards.
    TGlobalsScope scope;
    Gpr().TekOkn = FOknObl.get();
    if (FPaintBox) FParamCanvas->LoadParamCanvas();
    DrawGrid(show);
  }
  if (!p) return;
  if (show) {
    // While the grid is shown, the arrow keys move by its step; afterwards they return to the
    // cursor step.
    p->Drawing().CurrentStep = p->Drawing().GridStep;
    // Moves the current point to a node where gdwmrk applies the grid, without moving the mouse
    // cursor.
    gdwmrk(CommandState2D().Point, false);
  } else {
    p->Drawing().CurrentStep = p->Drawing().CursorStep;
  }
}

void TChild2D::ChangeLSKPosition() {
  FinishAwto();
  // Only starts the picking. LskStep sets the origin at the next click and then resumes the
  // interrupted command.
  Awto().RunCommand(6);
  SetCommandStep(1);
}

} // namespace orv
