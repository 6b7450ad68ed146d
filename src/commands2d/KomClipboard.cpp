/*
 * Implements cut, copy, delete and paste for the 2D drawing around the selection buffer WydBufer.
 * Cut and copy store the picked base point with the fragment and save the buffer; paste loads the
 * clipboard into the same buffer, turns the fragment's base point back into the picked one and
 * leaves the placing to PasteOnPointStep. 3D content takes a detour through Load3D, which builds a
 * temporary model and draws a view of it as 2D elements. The dialog, the 3D loader and the
 * progress display are replaceable function objects, and without the first two a 3D paste fails.
 */
#include "commands2d/KomClipboard.h"

#include <vector>

#include "base/Localization.h"
#include "base/OrvParams.GL.h"
#include "base/OrvParams.Mebel.h"
#include "base/OrvParams.h"
#include "commands2d/Paste3DViewDrawer.h"
#include "doc2d/Child2D.h"
#include "doc2d/ExtClipboard.h"
#include "doc2d/LdwFile.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Krepeg.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.Helpers.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Object.h"
#include "view3d/MainFormIntf.h"

namespace orv {

namespace {

// Used when the progress factory is empty or returns null, so Load3D can report stages without
// null checks. It never asks for cancellation.
class TSilentProgress : public IPasteProgress2D {
public:
  void Start(const std::string&, int32_t) override {}
  void StageText(const std::string&) override {}
  void NextStage() override {}
  bool Cancelled() override { return false; }
};

void Repaint() {
  if (TChild2D* w = ActiveChild2D()) w->RepaintActive(w);
}

void UpdateHostContent() {
  if (TChild2D* w = ActiveChild2D())
    if (IChild2DSite* site = w->Site()) site->UpdateContent();
}

// Turns the clipboard's 3D objects into 2D elements in the buffer. Each false return comes before
// the buffer is touched, so a refused dialog, a failed load or a cancellation leaves its contents
// as they were.
bool Load3D(TExtClipboard& clip, TOblBufer* buffer) {
  TGprDat& g = Gpr();
  TOvParams* settings = OvParams();
  if (!settings) return false;
  // A reference to the settings' own object, so the preset and the dialog's choices are written
  // straight into the settings.
  TOvModelViewParams& params = settings->ClipboardPasteParams();
  PresetClipboardPasteParams(params);
  if (!ShowClipboardPasteParams(params)) return false;
  IPaste3DViewDrawer* drawer = Paste3DViewDrawer();
  auto& loader = ClipboardObjects3DLoader();
  if (!drawer || !loader) return false;

  // Declared before the list so that it is destroyed after it: the list holds pointers to objects
  // the designer's model frees.
  TDesigner3D ds;
  // The loaded objects belong to the designer's model, which frees them.
  TList3D list;
  std::unique_ptr<IPasteProgress2D> progress;
  if (auto& make = PasteProgressFactory()) progress = make();
  if (!progress) progress = std::make_unique<TSilentProgress>();
  const bool positions = params.DrawPositions();
  progress->Start(TranslateStr(PasteProgressTitle), positions ? 2 : 1);

  if (IMainForm* host = MainFormIntf())
    if (TMaterialList* materials = host->GetMaterialList()) ds.MtList()->AddList(*materials);
  progress->StageText(TranslateStr(PasteProgressLoading));
  if (!loader(clip, ds, list)) return false;
  for (TObject3D* o : list)
    if (o && !o->Owner()) o->SetOwner(ds.Model());
  // A SmoothArc of 0 or less keeps the accuracy the designer already has.
  ds.SetModelAccuracy(settings->GLPar().SmoothArc > 0 ? settings->GLPar().SmoothArc : ds.ModelAccuracy());
  list.Build();
  if (progress->Cancelled()) return false;

  // The drawer may change the drawing scale; it is put back on every path.
  TGprGuard<double> scale(g.TekMstb);
  // The view is drawn here first and copied to the caller's buffer only at the end, which is what
  // keeps a cancelled paste from leaving half a view.
  TOblBufer drawn(0);
  const TMatrix4 m = drawer->DrawView(ds, list, 7, params, drawn);
  if (progress->Cancelled()) return false;
  progress->NextStage();
  if (positions && progress->Cancelled()) return false;
  // The fragment's base point is the place where the model's origin lands in the drawn view.
  const TVector3d base = VectorTransformPerspective(TVector3d{0, 0, 0}, m);
  FragmentInsertionPoint() = Pnt{base.x, base.y};
  buffer->CopyObl(drawn);
  return true;
}

} // namespace

TPasteProgressFactory& PasteProgressFactory() {
  static TPasteProgressFactory factory;
  return factory;
}

std::function<bool(TOvModelViewParams&)>& ClipboardPasteParamsDialog() {
  static std::function<bool(TOvModelViewParams&)> dialog;
  return dialog;
}

// Without a registered dialog the answer is false, the same as a refusal by the user.
bool ShowClipboardPasteParams(TOvModelViewParams& params) {
  auto& dialog = ClipboardPasteParamsDialog();
  return dialog ? dialog(params) : false;
}

std::function<bool(TExtClipboard&, TDesigner3D&, TList3D&)>& ClipboardObjects3DLoader() {
  static std::function<bool(TExtClipboard&, TDesigner3D&, TList3D&)> loader;
  return loader;
}

void PresetClipboardPasteParams(TOvModelViewParams& p) {
  p.ClearInterfaceParams();
  p.InterCaption.clear();
  p.InterWithGagSizes = false;
  p.InterWithObjInBlocks = true;
  p.InterWithMstbView = false;
  p.InterWithMstbFast = false;
  p.InterPositions = true;
  p.ShowGabaritSizes = false;
  p.DrawMstb = 1;
  p.FastenerScale = 1;
}

// 3D content wins when the clipboard offers both kinds; LoadObjectsFRW is reached only when there
// is none.
bool LoadFromClipboard(TExtClipboard& clip, TOblBufer* buffer) {
  if (!buffer) return false;
  if (!clip.Is3DAvailable()) return clip.LoadObjectsFRW(buffer);
  return Load3D(clip, buffer);
}

void PickedBasePointToFragment() {
  FragmentInsertionPoint() = Gpr().TochkiPrm[3];
}

void FragmentBasePointToPick() {
  Gpr().TochkiPrm[3] = FragmentInsertionPoint();
}

// The undo object is opened before the deletion and its es flag reset after it. The selection
// buffer is cleared last, once the elements are gone from the layers. The guard's inner block
// restores UdalSvjazKrep before the repaint.
void DeleteSelectionWithUndo() {
  TGprDat& g = Gpr();
  NewUndoGroup();
  TOtkat* undo = GetTekOtkat();
  if (undo) undo->Open();
  {
    TGprGuard<bool> fasteners(g.UdalSvjazKrep, true);
    DeleteSelectedInAllLayers(g.TekWid);
  }
  Repaint();
  if (undo) undo->es = false;
  ClearSelectionBuffer();
}

// ---- cut and copy ----

void TscmClipboardCut::ComDrawProc(int32_t draw) {
  (void)draw;
  TExtClipboard clip;
  PickedBasePointToFragment();
  // Deletion depends on the save: if it fails, the drawing stays intact and the command is not
  // marked finished.
  CmdFinish = clip.SaveObjectsFRW(Gpr().WydBufer);
  if (CmdFinish) DeleteSelectionWithUndo();
}

void TscmClipboardCopy::ComDrawProc(int32_t draw) {
  (void)draw;
  TExtClipboard clip;
  PickedBasePointToFragment();
  CmdFinish = clip.SaveObjectsFRW(Gpr().WydBufer);
}

void TscmDeleteSelected::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  CmdFinish = true;
  UpdateHostContent();
  DeleteSelectionWithUndo();
}

// ---- paste ----

void TscmClipboardPaste::AfterCreate() {
  // The angle and factor fields are the placing command's.
  TcmPanelCommand::AfterCreate();
  TGprDat& g = Gpr();
  TExtClipboard clip;
  if (!clip.IsFRWor3DAvailable()) {
    RequestCommand(cmDefault);
    return;
  }
  // WydBufer is about to receive the pasted elements, so the old selection has to leave it first.
  ClearSelectionBuffer();
  Pasted3D = clip.Is3DAvailable();
  bool ok = false;
  {
    TGprGuard<bool> quiet(g.NeRisovat, true);
    ok = LoadFromClipboard(clip, g.WydBufer);
  }
  if (!ok) {
    // The reader's message is shown before the next command could clear it.
    if (g.WydBufer) g.WydBufer->AllClear();
    if (!g.TekSoobsh.empty()) TDialogs2D::MsgDlg(g.TekSoobsh);
    RequestCommand(cmDefault);
    return;
  }
  FragmentBasePointToPick();
  ProwerKrepegWyd(false);
  // A 3D paste takes its first placing step at once, after the base point has been set above.
  if (Pasted3D) ComDrawProc(0);
  CmdFirstRun = true;
}

void TscmClipboardPaste::ComDrawProc(int32_t draw) {
  TGprDat& g = Gpr();
  // The bound keeps the index inside the layer table. Since this runs at every step, the pasted
  // elements follow a change of TekSloy made while they are being placed; with no layer there they
  // keep their AdresObl.
  TOblBufer* layer = g.TekSloy <= 255 ? g.TablSloev[g.TekSloy] : nullptr;
  if (g.WydBufer && layer)
    for (int32_t i = 0; i < g.WydBufer->Count(); ++i)
      g.WydBufer->Items(i)->AdresObl = layer;
  PasteOnPointStep(*this, draw);
}

void RegisterClipboardCommands2D() {
  RegisterCommand2D<TscmClipboardCut>(cmClipboardCut);
  RegisterCommand2D<TscmClipboardCopy>(cmClipboardCopy);
  RegisterCommand2D<TscmClipboardPaste>(cmClipboardPaste);
  RegisterCommand2D<TscmDeleteSelected>(cmDeleteSelected);
}

} // namespace orv
