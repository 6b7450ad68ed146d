// The commands of the 3D document window that act on the whole model:
// hiding and showing objects, selecting everything, the model limits box,
// the model summary, materials from the materials database, rebuilding and
// fitting, and the program settings applied to the view, the designer, the
// tools' options and the undo history.
#include <cmath>

#include "base/Draw2DState.h"
#include "base/Localization.h"
#include "base/OrvParams.h"
#include "base/OrvUtils.h"
#include "formats/NativeXml.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "platform/DynamicLibrary.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/ContourEditorSeam.h"
#include "view3d/FrameActionMng.h"
#include "view3d/Plane3DObjects.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

namespace {

constexpr const char* LimitsName = "Габаритная рамка";

// Every object below the list, each before the objects inside it.
template <class F> void ForEachBelow(const T3DObjectList* list, F&& visit) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    visit(obj);
    // The cast relies on List() being non-null only for objects that are lists. Members are
    // visited even when the list itself is hidden.
    if (obj->List()) ForEachBelow(static_cast<const T3DObjectList*>(obj), visit);
  }
}

// Looks at any depth and stops at the first hit; an empty list holds nothing.
bool HoldsPicked(const T3DObjectList* list) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    const TObject3D* obj = list->Objects(i);
    if (obj->Picked()) return true;
    if (obj->List() && HoldsPicked(static_cast<const T3DObjectList*>(obj))) return true;
  }
  return false;
}

// The members of a list under HideNonselectedObjects.
void HideUnpicked(T3DObjectList* list) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    if (obj->List()) {
      auto* inner = static_cast<T3DObjectList*>(obj);
      const bool holds = HoldsPicked(inner);
      // A list stays visible if it is picked or something inside it is, because hiding it would
      // take the picked member with it. In a block with A picked and B not, the block is shown, B
      // is hidden and A is left alone. A picked list with nothing picked inside keeps its members
      // as they are.
      obj->SetVisible(obj->Picked() || holds);
      if (holds) HideUnpicked(inner);
    } else if (!obj->Picked() && !obj->InheritsFrom(&TModelLimits::ClassInfo) &&
               !obj->InheritsFrom(&TAuxLine3D::ClassInfo))
      obj->SetVisible(false);
  }
}

// A layer keeps its own visible flag and has its direct members hidden instead, so it remains a
// visible layer that objects can be shown in again.
void HideObjectOrLayer(TObject3D* obj) {
  if (obj->InheritsFrom(&TLayer3D::ClassInfo)) {
    auto* layer = static_cast<T3DObjectList*>(obj);
    for (int32_t i = 0; i < layer->Count(); ++i)
      layer->Objects(i)->SetVisible(false);
  } else
    obj->SetVisible(false);
}

TModelLimits* NewLimits(TModel3D* model) {
  // The box is created as a member of the model, which owns it; callers do not free it.
  TModelLimits* limits = TModelLimits::CreateOwned(model);
  limits->SetName(TranslateStr(LimitsName));
  return limits;
}

TTextureParamsSource& TextureParamsSource() {
  // A static inside the function is built on first use, so it is ready whenever the setter or a
  // reader first asks for it.
  static TTextureParamsSource source;
  return source;
}

} // namespace

TTextureParamsSource SetTextureParamsSource(TTextureParamsSource source) {
  TTextureParamsSource previous = std::move(TextureParamsSource());
  // A function object that has been moved from has an unspecified content, so it is assigned at
  // once. An empty source switches back to asking the materials library.
  TextureParamsSource() = std::move(source);
  return previous;
}

// ---- Hiding and showing ----

void TCustomChild3D::HideSelection() {
  // The pointers are copied first because UnPickAll empties the two collections they come from. An
  // object in both is simply hidden twice.
  std::vector<TObject3D*> picked;
  for (int32_t i = 0; i < FModel->SelectionCount(); ++i)
    picked.push_back(FModel->GetSelections(i));
  for (int32_t i = 0; i < FModel->HighlightCount(); ++i)
    picked.push_back(FModel->GetHighlights(i));
  FModel->UnPickAll();
  for (TObject3D* obj : picked)
    HideObjectOrLayer(obj);
  if (MainForm()) MainForm()->StateChanged();
  FDS->Repaint();
}

void TCustomChild3D::HideNonselectedObjects() {
  bool anyLayer = false;
  TList3D& layers = FDS->LayerList();
  for (int32_t i = 0; i < layers.Count(); ++i) {
    TObject3D* layer = layers.Items(i);
    // Hidden layers count here too, although they are skipped below. The fallback to the active
    // root is therefore only for a document without layers, not for one whose layers are all
    // hidden.
    anyLayer = true;
    if (layer->Visible()) HideUnpicked(static_cast<T3DObjectList*>(layer));
  }
  if (!anyLayer) HideUnpicked(FDS->ActiveRoot() ? FDS->ActiveRoot() : FModel);
  FModel->UnPickAll();
  if (MainForm()) MainForm()->StateChanged();
  FDS->Repaint();
}

void TCustomChild3D::HideFasteners() {
  ForEachBelow(FModel, [](TObject3D* obj) {
    // Reaches fasteners at any depth, including those inside blocks and hidden lists.
    if (obj->InheritsFrom(&TFastener::ClassInfo)) obj->SetVisible(false);
  });
  FModel->UnPickAll();
  if (MainForm()) MainForm()->StateChanged();
  FDS->Repaint();
}

void TCustomChild3D::MakeAllVisible() {
  ForEachBelow(FModel, [](TObject3D* obj) {
    // Layers and model limits keep their state: objects in a hidden layer get their flag set, but
    // the layer is not switched on.
    if (!obj->InheritsFrom(&TModelLimits::ClassInfo) && !obj->InheritsFrom(&TLayer3D::ClassInfo)) obj->SetVisible(true);
  });
  // The summary is dropped before the host hears of the change, so InvisibleObjects is computed
  // anew when next asked for.
  ModelStateChanged();
  FModel->UnSelectAll(nullptr);
  if (MainForm()) MainForm()->StateChanged();
  FDS->Repaint();
}

void TCustomChild3D::ShowAllObjects() {
  MakeAllVisible();
}

// Walks the model on each call instead of using the cached summary, and differs from its
// InvisibleObjects flag: a hidden layer counts here, but not there.
bool TCustomChild3D::IsThereInvisibleObjs() const {
  bool found = false;
  ForEachBelow(FModel, [&found](TObject3D* obj) {
    if (!obj->Visible() && !obj->InheritsFrom(&TModelLimits::ClassInfo)) found = true;
  });
  return found;
}

void TCustomChild3D::SelectAll() {
  // While a contour is edited, its elements are meant, and the model's selection stays untouched.
  if (TCustomContourEditor* editor = Editor2D()) return editor->SelectAll();
  FModel->UnPickAll();
  T3DActionOptions* options = Options3D();
  for (int32_t i = 0; i < FModel->Count(); ++i) {
    TObject3D* obj = FModel->Objects(i);
    if (obj->ClassType() == &TModelLimits::ClassInfo) continue;
    if (obj->InheritsFrom(&TLayer3D::ClassInfo)) {
      auto* layer = static_cast<TLayer3D*>(obj);
      // A hidden or unselectable layer is skipped with all its members. From the others only
      // direct members are selected, so a block is taken as a whole and not panel by panel.
      if (!layer->Visible() || !layer->Selectable()) continue;
      for (int32_t j = 0; j < layer->Count(); ++j) {
        TObject3D* member = layer->Objects(j);
        if (member->Visible() && !member->InheritsFrom(&TAuxLine3D::ClassInfo)) member->SetSelected(true);
      }
    } else if (options->GetSelectObj(obj) == obj && !obj->InheritsFrom(&TAuxLine3D::ClassInfo) && obj->Visible())
      obj->SetSelected(true);
  }
  FDS->Repaint();
}

// ---- Model limits ----

TModelLimits* TCustomChild3D::GetModelLimits(bool addToUndo) {
  // An existing box is returned as it is; addToUndo matters only when one has to be created.
  if (auto* limits = static_cast<TModelLimits*>(FModel->FindChild(&TModelLimits::ClassInfo, false))) return limits;
  TModelLimits* limits = NewLimits(FModel);
  // Position and datum mode are set before the history is told, so it receives the box already in
  // place.
  FModel->ChangeObjectIndex(limits, 0);
  limits->SetDatumMode(FArticle->DatumMode());
  if (addToUndo) FUndo->Added(limits, TranslateStr("Создание габаритной рамки"));
  return limits;
}

bool TCustomChild3D::LimitsVisible() const {
  const TObject3D* limits = FModel->FindChild(&TModelLimits::ClassInfo, false);
  return limits && limits->Visible();
}

void TCustomChild3D::SetLimitsVisible(bool value) {
  auto* limits = static_cast<TModelLimits*>(FModel->FindChild(&TModelLimits::ClassInfo, false));
  // Showing creates a missing box and records the creation for undo; hiding never creates one. In
  // this method a mere change of visibility is not recorded.
  if (value) {
    limits = GetModelLimits(true);
    limits->SetVisible(true);
  } else if (limits)
    limits->SetVisible(false);
  if (limits) limits->Build();
  FDS->Repaint();
}

void TCustomChild3D::UpdateGabarits(bool addToUndo) {
  // Stands in when there are no settings. It is declared outside the choice below because g may
  // refer to it until the end of the method.
  TOvParamsMebelGabarits defaults;
  TOvParams* settings = OvParams();
  const TOvParamsMebelGabarits& g = settings ? settings->Mebel().Gabarits() : defaults;
  auto* limits = static_cast<TModelLimits*>(FModel->FindChild(&TModelLimits::ClassInfo, true));
  bool created = false;
  // A new box is made only if the settings want it visible, but an existing one is updated even
  // when it is about to be hidden.
  if (!limits && g.Visible) {
    limits = NewLimits(FModel);
    created = true;
    if (addToUndo) FUndo->Added(limits);
  }
  if (limits) {
    // The history is told before the setters run, while the box still has its old values. A box
    // created just now was announced by Added, so it is not announced twice.
    if (!created && addToUndo) FUndo->Changing(limits, TranslateStr("Изменение параметров изделия"));
    limits->SetWidth(g.Width);
    limits->SetHeight(g.Height);
    limits->SetDepth(g.Depth);
    limits->SetColor(g.Color);
    limits->SetVisible(g.Visible);
    limits->SetDatumMode(FArticle->DatumMode());
    limits->SetLCornerAngle(FArticle->LAngle());
    // The build comes after all the sizes, the datum mode and the corner angle are set, so the box
    // is built once from a consistent set.
    limits->Build();
  }
  MebrinerialChanged();
  // With addToUndo the notice is left to the history's change handler from CreateTools, which
  // calls StateChanged itself.
  if (!addToUndo && MainForm()) MainForm()->StateChanged();
  FDS->ViewAll(-1, false);
}

// ---- Model state ----

const TModelState& TCustomChild3D::ModelState() {
  // The summary is computed on demand and kept until ModelStateChanged clears Valid. Update leaves
  // Valid alone, so it has to be set here; otherwise each call would walk the whole model.
  if (!FModelState->Valid) {
    FModelState->Update(FModel);
    FModelState->Valid = true;
  }
  return *FModelState;
}

void TCustomChild3D::ModelStateChanged() {
  // Tested for null because the summary exists only once CreateTools has run.
  if (FModelState) FModelState->Valid = false;
}

void TCustomChild3D::InvalidateModelState() {
  ModelStateChanged();
}

// ---- Materials from the materials database ----

bool TCustomChild3D::UpdateMaterialFromBase(TMaterial* material) {
  // False means that no lookup was made: no material, an empty name, or a name starting with '~'.
  // True means only that the lookup took place, even if it found nothing.
  if (!material) return false;
  const std::string& name = material->MaterialName();
  if (name.empty() || name[0] == '~') return false;
  std::string params;
  // A source that was set replaces the library completely: an empty answer from it does not lead
  // to a second try there.
  if (TextureParamsSource()) {
    params = TextureParamsSource()(name);
  } else {
    try {
      params = GetMaterialTextureParams(name);
    } catch (const ELibraryLoadError&) {
      // Without the materials library the material keeps what it has.
    }
  }
  // An empty text leaves the material unchanged, and is not parsed.
  if (!params.empty()) {
    TNativeXml doc;
    doc.ReadFromString(params);
    material->LoadFromXml(doc.Root());
  }
  return true;
}

// ---- Rebuilding and fitting ----

void TCustomChild3D::Rebuild() {
  // The highlighted edge belongs to the geometry that Build is about to replace, so it is taken
  // off the view first.
  if (FCurAction) FCurAction->HideEdge();
  FModel->Build();
  // Holes are drilled in a second pass, after the whole model is built, so that a fastener does
  // not meet a panel that is yet to be rebuilt.
  ForEachBelow(FModel, [](TObject3D* obj) {
    if (obj->InheritsFrom(&TFastener::ClassInfo)) static_cast<TFastener*>(obj)->DrillHoles();
  });
  FDS->Repaint();
}

void TCustomChild3D::ViewAll() {
  FGL->ActionControl()->SetDrawFromBitmap(false);
  TCamera3D* camera = FDS->Camera();
  // The animation bracket is closed on the normal way and on the exception way alike; without a
  // camera it is left out.
  if (camera) camera->BeginAnimate();
  try {
    if (TCustomContourEditor* editor = Editor2D())
      editor->ViewAll(true);
    else
      FDS->ViewAll(-1, false);
  } catch (...) {
    if (camera) camera->EndAnimate();
    throw;
  }
  if (camera) camera->EndAnimate();
}

// ---- Settings ----

void TCustomChild3D::UpdateLineColorSet() {
  // Without settings the view keeps its present colours and widths.
  TOvParams* settings = OvParams();
  if (!settings) return;
  const TOvParamsGL& gl = settings->GLPar();
  FDS->SetGreyLinesColor(gl.HideLineColor);
  FDS->SetSelectionColor(gl.SelectTexturColor);
  FDS->SetHighlightedColor(gl.HighlightedColor);
  FDS->SetSelectionLinesColor(gl.SelectLineColor);
  FDS->SetLinesColor(Draw2D().LineTypeColors[1].Color);
  FDS->SetLinesWidth(settings->Lines().WidthTolst);
  FDS->SetGreyLinesWidth(settings->Lines().WidthTonk);
  // Has to come last: ApplyEditorLines reads the line widths and the selection colour back from
  // the document set up above.
  if (TCustomContourEditor* editor = Editor2D()) ApplyEditorLines(editor);
}

// Brings the view, document, tool options and history in line with the program settings. It can be
// called repeatedly: objects are recoloured and the accuracy is set only if the value differs from
// the one in use.
void TCustomChild3D::UpdateSettings() {
  TCustomChild::UpdateSettings();
  TOvParams* settings = OvParams();
  if (!settings) return;
  const TOvParamsGL& gl = settings->GLPar();
  TOvParamsDrawing& drawing = settings->Drawing();
  const int32_t digits = settings->Main().DigitsCount;
  // 1. Digits of the parameter panel (there may be no panel).
  if (IDynParameters* params = Params()) params->SetPrecision(digits);
  // 2. Lines.
  UpdateLineColorSet();
  // 3. Auxiliary lines and planar objects that still have the old colour.
  const TColor auxColor = Draw2D().LineTypeColors[0].Color;
  if (auxColor != FDS->AuxLinesColor()) {
    // The old colour is saved before it is replaced, since it tells which lines still follow the
    // setting. A line given a colour of its own does not match and keeps it.
    const TColor old = FDS->AuxLinesColor();
    FDS->SetAuxLinesColor(auxColor);
    ForEachBelow(FModel, [&](TObject3D* obj) {
      if (obj->InheritsFrom(&TAuxLine3D::ClassInfo) && obj->Color() == old) obj->SetColor(auxColor);
    });
  }
  if (gl.Elem2DColor != FDS->PlaneLinesColor()) {
    // Same rule as for auxiliary lines: only planar objects still in the former common colour take
    // the new one.
    const TColor old = FDS->PlaneLinesColor();
    FDS->SetPlaneLinesColor(gl.Elem2DColor);
    ForEachBelow(FModel, [&](TObject3D* obj) {
      if (obj->InheritsFrom(&TPlane3DObject::ClassInfo) && obj->Color() == old) obj->SetColor(gl.Elem2DColor);
    });
  }
  // 4. The view.
  TGLView* view = FGL->View();
  FDS->SetDrawMode(TModelDrawMode(gl.DrawMode));
  FDS->SetPrecisionDigitsCount(digits);
  view->Render()->SetDefaultTexture(gl.DefaultTexture);
  TGLBackground* background = view->Background();
  background->SetColor(gl.BackGrColor);
  background->SetTopColor(gl.BackGrColorTop);
  background->SetImage(gl.BackGrImage);
  background->SetMode(TGLBackgroundMode(gl.BackGrType));
  view->SetDrawHoleAxesMode(TDrawHoleAxesMode(gl.ShowHoleAxes));
  view->SetDrawHoleAxesOffset(gl.HoleAxesOffset);
  // Switched-off animation is expressed as a duration of 0.
  FDS->SetAnimateTime(gl.AnimateEnabled ? gl.AnimateTime : 0);
  FDS->SetAlwaysActiveCurrentLayer(Draw2D().LayersAvailable);
  FDS->SetLineSmooth(gl.SmoothLines);
  // 5. Model accuracy (the model is rebuilt).
  if (std::fabs(FDS->ModelAccuracy() - gl.SmoothArc) > 1e-9) {
    if (FCurAction) FCurAction->HideEdge();
    FDS->SetModelAccuracy(gl.SmoothArc);
  }
  // 6. Antialiasing: the setting takes the level the view got.
  FGL->SetFSAALevel(TFSAALevel(gl.SmoothModel), gl.SoftwareRendering);
  settings->GLPar().SmoothModel = int32_t(FGL->FSAALevel());
  // 7. The tools' options.
  TActionOptions* o = FActionOptions.get();
  o->SetActiveColor(gl.ActiveColor);
  o->SetCaptureRectColor(gl.GripColor);
  o->SetScaleFactor(Draw2D().ZoomFactor);
  o->SetActionMode(TActionMode(gl.ActionMode));
  o->SetSelectionUsingShift(gl.SelectionUsingShift);
  o->SetAutomaticEditorProjection(gl.AutomaticEditorProjection);
  o->SetClickOnMouseUp(settings->Main().ClickOnMouseUp);
  o->SetCapturePoints(gl.CapturePoints);
  o->SetSelectAuxObjects(gl.SelectAuxLines);
  o->SetOrthoEnabled(Draw2D().Ortho);
  // The setting is in degrees and the option in radians: 15 becomes about 0.262.
  o->SetOrthoAngle(Draw2D().OrthoZone * M_PI / 180);
  o->SetMiddleButtonChangeView(gl.MiddleButtonChangeView);
  o->SetMiddleButtonInvDir(gl.MiddleButtonInvMode);
  o->SetParametrization(settings->Mebel().EnableParametrization);
  o->SetGridEnabled(drawing.ShowGrig());
  o->SetGridSize(drawing.GridStep);
  o->SetGridPointSize(drawing.GridPointSize);
  o->SetCapturePlaneColor(gl.CapturePlaneColor);
  o->SetCapturePlaneColor2(gl.CapturePlaneColor2);
  o->SetCapturePlaneTransparency(gl.CapturePlaneTransparency);
  if (T3DActionOptions* o3 = Options3D()) {
    // The two flags are opposites: selecting inside blocks means not climbing to the top-level
    // object in GetSelectObj.
    o3->SetSelectTopLevelObjects(!gl.SelectObjectsInsideBlocks);
    o3->SetHighlightFasteners(gl.SelectFasteners);
  }
  // 8. Object boundaries.
  view->SetRenderObjectBoundary(gl.RenderObjBoundary);
  // 9. Capture point kinds.
  const auto& style = drawing.AutoBinding().AutoBindingStyle;
  // The style is a bit set stored in bytes. For n = 10 the byte is 10 / 8 = 1 and the bit 10 % 8 =
  // 2, so the mask is 4.
  const auto inStyle = [&style](int32_t n) { return (style[size_t(n / 8)] & (1u << (n % 8))) != 0; };
  // End points are captured whatever the style says; the other kinds are added by their bits.
  TBindPointTypes kinds = BindPointBit(bptEnd);
  if (inStyle(2)) kinds |= BindPointBit(bptMiddle);
  if (inStyle(10)) kinds |= BindPointBit(bptCenter);
  if (inStyle(3)) kinds |= BindPointBit(bptIntersection);
  o->SetBindingTypes(kinds);
  // 10. Dynamic highlight; the running tool hears of the change.
  o->SetDynamicHighlight(gl.EdgesHighlight);
  // The tool is told after the options above are stored, so it reads the new values when it
  // reacts.
  if (FCurAction) FCurAction->ActionOptionsChanged();
  // 11. The history and the numbering.
  FUndo->SetMaxUndo(gl.UndoCount);
  o->SetNumberingObjects(gl.NumberingObjects);
}

} // namespace orv
