// The contour editor's life, editing, finishing, input and selection.
#include "contour/ContourEditor.h"
#include "contour/ContourTools.h"

#include <cmath>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.h"
#include "view3d/ActionOptions.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

namespace {

constexpr uint16_t KeyEscape = 27;
constexpr uint16_t KeySpace = 32;
constexpr uint16_t KeyDelete = 46;
// An object holding this value has no colour of its own, so Edit goes on to its owner.
constexpr TColor NoColor = 0x1FFFFFFF;

// Takes the matrix by value because InvertMatrix works in place; the caller's matrix stays as it
// was.
TMatrix4 Inverted(TMatrix4 m) {
  InvertMatrix(m);
  return m;
}

// The axis nearest a direction: ±Z when x and y vanish, else ±X or ±Y by
// the larger component, the sign following it.
TVector3d NearestAxis(const TVector3d& v) {
  // Z is looked at only when x and y both vanish, so (0.3, -0.8, 0.9) still gives (0, -1, 0). A
  // tie between x and y goes to Y, and the zero vector gives +Z.
  if (std::fabs(v.x) <= 1e-10 && std::fabs(v.y) <= 1e-10) return {0, 0, v.z < 0 ? -1.0 : 1.0};
  if (std::fabs(v.x) > std::fabs(v.y)) return {v.x < 0 ? -1.0 : 1.0, 0, 0};
  return {0, v.y < 0 ? -1.0 : 1.0, 0};
}

} // namespace

void TAuxLine::MakeAux() {
  T2DPoint d = Pos2 - Pos1;
  // Ends closer than 0.001 give no usable direction to normalise.
  if (d.Length() >= 0.001)
    d.Normalize();
  else
    d = {1, 0};
  d = d * 100000;
  // Pos2 is set first because both ends are measured from the old Pos1. From (2, 3) and (2, 5) the
  // direction is (0, 1), so Pos2 becomes (2, 100003) and Pos1 (2, -99997).
  Pos2 = Pos1 + d;
  Pos1 = Pos1 - d;
}

// ---------------------------------------------------------------------------
// Class hooks of the tools

const TActionClass*& TContourEditorAction::PointEditClass() {
  // Returned by reference, so a tool can assign its class here. It starts as nil, and
  // StartPointEditor tests for that before use.
  static const TActionClass* cls = nullptr;
  return cls;
}

const TActionClass*& TContourEditorAction::ElemEditorClass() {
  static const TActionClass* cls = nullptr;
  return cls;
}

std::function<void(TBaseAction*, const T2DPoint&)>& TContourEditorAction::OnEditPoint() {
  static std::function<void(TBaseAction*, const T2DPoint&)> f;
  return f;
}

std::function<void(TBaseAction*, T2DElement*)>& TContourEditorAction::OnEditElem() {
  static std::function<void(TBaseAction*, T2DElement*)> f;
  return f;
}

std::function<T2DElement*(TBaseAction*)>& TContourEditorAction::EditedElemOf() {
  static std::function<T2DElement*(TBaseAction*)> f;
  return f;
}

// Returns a reference to a function pointer, so the caller can both set and call the test.
// RunSubAction checks it for nil first.
bool (*&TContourEditorAction::ToolClassTest())(const TActionClass&) {
  static bool (*f)(const TActionClass&) = nullptr;
  return f;
}

TContourEditorAction::~TContourEditorAction() = default;

// ---------------------------------------------------------------------------
// Start and end

void TContourEditorAction::InitAction() {
  TCustomContourEditor::InitAction();
  RegisterContourEditorTools();
  TDesigner3D* ds = DS();
  SetIgnoreGrid(true);
  FAnimateCamera = true;
  FAutoChooseProjection = Options()->AutomaticEditorProjection();
  FAutoEdit = true;
  FShowElemSizes = false;
  FUseObjectsLCS = false;
  FReadOnlyContour = false;
  FAngleScale = 1;
  FAngleAdd = 0;
  SetLineWidth(ds->LinesWidth());
  SetSelectedLineWidth(ds->LinesWidth());
  SetAuxLineWidth(ds->GreyLinesWidth());
  // Must be read before the designer's line colour is switched to grey further down, or the
  // contour would take the grey.
  FLineColor = ds->LinesColor();
  SetSelectedLineColor(ds->SelectionLinesColor());
  SetHighlightedLineColor(0x00FF00);
  SetDynamicLineColor(0xC0C0C0);
  SetSelectorLineColor(0xFF00FF);
  SetAuxLineColor(0);
  FObjMatrix = IdentityMatrix;
  FInvObjMatrix = IdentityMatrix;

  if (TCamera3D* camera = ds->Camera()) {
    // The view is copied before the projection is fixed and SetupCamera turns the camera;
    // finishing returns to this copy.
    FOldCamera = std::make_unique<TCamera3D>(ds->ActiveViewport());
    FOldCamera->Assign(*camera);
  }
  FOldLinesColor = ds->LinesColor();
  ds->SetLinesColor(ds->GreyLinesColor());
  if (ds->Render()) ds->Render()->SetForceGreyLinesColor(true);
  FContour = CreateEditedContour();
  FAuxContour = std::make_unique<T2DElemList>();
  FSelList = std::make_unique<T2DElemList>();
  // The selection only points at elements held by the working copy or the auxiliary list. If it
  // owned them, clearing the selection would destroy them.
  FSelList->SetOwnsObjects(false);
  SetDisableRotation(true);
  if (TCamera3D* camera = ds->Camera()) camera->SetFixedProjection(true);
  FOldSelection = std::make_unique<TUIDList>(ds->UIDGen());
  FTempObject = TObject3D::CreateOwned(Model()->Temp());
  CameraChanged();
}

// Finishing comes first because it still needs the working copy, the selection list, the saved
// camera and the saved model selection, which are all released below.
void TContourEditorAction::DoneAction() {
  FinishEditing();
  TDesigner3D* ds = DS();
  delete FTempObject;
  FTempObject = nullptr;
  FOldSelection.reset();
  ds->SetLinesColor(FOldLinesColor);
  if (FOldCamera) {
    // The view is restored here as well, since FinishEditing returns before its own camera step
    // when no object or source contour is set.
    if (TCamera3D* camera = ds->Camera()) {
      camera->Assign(*FOldCamera);
      camera->SetFixedProjection(false);
    }
    FOldCamera.reset();
  }
  if (ds->Render()) ds->Render()->SetForceGreyLinesColor(false);
  FSelList.reset();
  FContour.reset();
  FAuxContour.reset();
  FBindPoints2D.Clear();
  FSrcOrthoPoints.Clear();
  FCurElem = nullptr;
  TCustomContourEditor::DoneAction();
}

std::unique_ptr<TEditedContour> TContourEditorAction::CreateEditedContour() {
  return std::make_unique<TEditedContour>();
}

// An override point for descendants. AddToSelection, ClearSelection, SelectAll and
// DoSelectByWindow call ContentChanged directly instead, so an override placed here is not called
// by them.
void TContourEditorAction::DoContentChanged() {
  ContentChanged();
}

void TContourEditorAction::Repaint() {
  if (Control()) Control()->Repaint();
}

TCamera3D* TContourEditorAction::ActiveCamera() const {
  return DS() ? DS()->Camera() : nullptr;
}

// Starts editing one contour of an object. The source list is only pointed at, not owned, so it
// has to stay alive until the editing is finished.
void TContourEditorAction::Edit(TObject3D* object, T2DElemList* contour) {
  TModel3D* model = Model();
  // Must run before UnSelectAll, or there would be nothing left to restore at the end.
  model->SaveSelection(*FOldSelection);
  model->UnSelectAll(nullptr);
  model->UnHighlightAll();
  HideEdge();
  ClearSelection();

  FObject = object;
  FLineColor = 0;
  // The colour is inherited: the first object up the owner chain with its own colour decides, and
  // 0 stays when none has one.
  for (TObject3D* o = object; o; o = o->Owner())
    if (o->Color() != NoColor) {
      FLineColor = o->Color();
      break;
    }

  FCurElem = nullptr;
  if (TCamera3D* camera = ActiveCamera()) {
    camera->SetNavigation(false);
    camera->SetTrackBall(true);
  }
  // Set before SetupCamera, which fills the working copy from it.
  FSrcContour = contour;
  SetupCamera();
  // Keeps a second Edit from adding the buttons again.
  if (!FFinishBtn && !FMenuCancel) AddFinishCancelButtons();
}

// Chooses the working frame, lays the contour copy in it and turns the camera to face it. Edit
// calls it at the start and the space key calls it again in the middle of editing, so it must keep
// the changes made so far.
void TContourEditorAction::SetupCamera() {
  FAngleScale = 1;
  FAngleAdd = 0;
  FAxisChanged = false;
  if (!FObject) return;
  const TMatrix4 global = FObject->GlobalMatrix();
  const TMatrix4 invGlobal = Inverted(global);

  // These defaults also stand when automatic projection is on but no camera was saved, since
  // neither branch below then runs.
  TVector3d up{0, 1, 0};
  TVector3d normal{0, 0, 1};
  if (FAutoChooseProjection && FOldCamera) {
    // The camera directions are taken into the object's space, where the contour plane is XY and
    // its normal is Z.
    auto toObject = [&](const TVector3d& v) { return VectorTransformDir(v, invGlobal); };
    const TVector3d oldUp = toObject(FOldCamera->UpDirection());
    const TVector3d oldView = toObject(FOldCamera->ViewDirection());
    const TVector3d oldRight = toObject(FOldCamera->RightDirection());
    // The up direction has to lie in the contour plane, so a result along Z is refused and the
    // next camera direction is tried. With the old up at (0, 0, 1) and the old view at (0, -1, 0),
    // up becomes (0, -1, 0).
    up = NearestAxis(oldUp);
    if (std::fabs(up.z) >= 0.001) up = NearestAxis(oldView);
    if (std::fabs(up.z) >= 0.001) up = NearestAxis(oldRight);
    // The sign tells from which side the user was looking, so the editor opens on that side: a
    // view z of 0.8 gives the normal (0, 0, -1). When the view runs along the plane, the right
    // direction decides.
    double s = oldView.z;
    if (s == 0) s = oldRight.z;
    if (s > 0) normal = {0, 0, -1};
  } else if (!FAutoChooseProjection) {
    TVector3d z = VectorTransformDir({0, 0, 1}, global);
    const double len = std::sqrt(z * z);
    if (len > 0) z = z * (1 / len);
    // In the fixed projection the contour is seen from its back only when the object's Z points
    // along global +X, within 0.001 after normalising.
    if (std::fabs(z.x - 1) <= 0.001) normal = {0, 0, -1};
  }

  const TMatrix4 m = CreateOrientationMatrix(normal, up);
  FObjMatrix = MatrixMultiply(global, m);
  // The matrix m leads from the working frame to the object's frame, so its inverse brings the
  // source contour into the working frame. FinishEditing applies the opposite step.
  FContMatrix = Invert2DMatrix(Matrix4To2D(m));
  if (FUseObjectsLCS) DS()->SetCoordinateSystem(FObjMatrix);
  FTempObject->SetLocalMatrix(FObjMatrix);
  const TVector3d origin = VectorTransform(ZeroVector, FObjMatrix);
  TCamera3D* camera = ActiveCamera();
  if (camera) camera->SetFixedProjectionPos(origin);
  FInvObjMatrix = Inverted(FObjMatrix);
  // The plane is built from the object's own Z, whichever side the working frame faces. It is
  // normalised because a scaled object gives a Z that is not of unit length.
  TVector3d objZ = VectorTransformDir({0, 0, 1}, global);
  const double zl = std::sqrt(objZ * objZ);
  if (zl > 0) objZ = objZ * (1 / zl);
  FObjPlane = PlaneFromPointNormal(objZ, VectorTransform(ZeroVector, global));

  if (FSrcContour) {
    // Only the first pass reads the source. Later passes take the edited copy out of the previous
    // frame and into the new one, since reading the source again would lose the edits.
    if (!FContourAssigned) {
      FContour->Clear();
      FContour->AddList(*FSrcContour, true);
    } else {
      FContour->Transform(Invert2DMatrix(FOldContMatrix));
    }
    FContour->Transform(FContMatrix);
    // Remembered so that the next pass can undo exactly this transformation.
    FOldContMatrix = FContMatrix;
    FContourAssigned = true;
  }
  // On the first pass this records the starting state, below which undo cannot go.
  ContourChanged();

  if (!camera) return;
  // Read once so that BeginAnimate and EndAnimate stay paired.
  const bool animate = FAnimateCamera;
  if (animate) camera->BeginAnimate();
  const TVector3d gNormal = VectorTransformDir(normal, global);
  const TVector3d gUp = VectorTransformDir(up, global);
  camera->SetRotation(QuaternionFromMatrix(CreateLookAtMatrix(ZeroVector, gNormal, gUp)));
  camera->SetPerspective(false);
  ViewAll(false);
  if (animate) camera->EndAnimate();
}

// The history count is tested before the new snapshot is added. The first call, from SetupCamera,
// sees 0 and only records the starting state; the next one sees 1 and opens the pending changes.
// The flag keeps them from being opened twice, and FinishEditing closes them.
void TContourEditorAction::ContourChanged() {
  if (!FPendChanges && FContour->HistoryCount() > 0 && Undo()) {
    Undo()->BeginPendingChanges();
    FPendChanges = true;
  }
  FContour->Changed();
  DoContentChanged();
  Repaint();
}

void TContourEditorAction::FinishEditing() {
  if (FPendChanges) {
    if (Undo()) Undo()->EndPendingChanges();
    FPendChanges = false;
  }
  TDesigner3D* ds = DS();
  ds->SetCoordinateSystem(IdentityMatrix);
  // FObject is cleared below, so a second call, such as the one from DoneAction, stops here and
  // does not write the contour back again.
  if (!FObject || !FSrcContour) return;
  ClearSelection();
  // The edits were made on the copy alone, so cancelling just skips the write-back and leaves the
  // source as it was.
  if (!Canceled()) {
    FSrcContour->Clear();
    FSrcContour->AddList(*FContour, true);
    // Takes the elements from the working frame back to the object's frame; the rebuild must come
    // after this.
    FSrcContour->Transform(Invert2DMatrix(FContMatrix));
    RebuildObject(FObject);
  }
  if (TCamera3D* camera = ActiveCamera(); camera && FOldCamera) {
    if (FAnimateCamera)
      camera->AnimateTo(*FOldCamera);
    else
      camera->Assign(*FOldCamera);
  }
  FObject = nullptr;
  FCurElem = nullptr;
  if (Options()->SelectionUsingShift()) Model()->RestoreSelection(*FOldSelection);
}

void TContourEditorAction::ExternalContourChange() {
  DoContentChanged();
  TBaseAction* child = ChildAction();
  if (child && ElemEditorClass() && child->ActionClass() == *ElemEditorClass()) {
    // The element is asked for before FinishChild, while the running editor can still answer. The
    // editor is then started anew on it, so that it works from the changed contour.
    T2DElement* elem = EditedElemOf() ? EditedElemOf()(child) : FCurElem;
    FinishChild();
    if (elem) StartElemEditor(elem);
  }
  Repaint();
}

// ---------------------------------------------------------------------------
// Finish and cancel

void TContourEditorAction::AddFinishCancelButtons() {
  AddFinishBtn(TranslateStr("Закончить редактирование"), true, true);
  AddCancelMenu(TranslateStr("Отменить редактирование"));
}

void TContourEditorAction::AddFinishBtn(const std::string& caption, bool onMenu, bool onBar) {
  IDynToolParameters* panel = ToolParameters(Params());
  if (!panel) return;
  // One handler serves both the button and the menu item, so the two finish in the same way.
  auto finish = [this](IDynControl*) { Close(); };
  if (onBar) {
    FFinishBtn = panel->AddButton(caption);
    FFinishBtn->SetShortCut("Ctrl+Enter");
    FFinishBtn->SetImageIndex(BtnImages().Finish);
    FFinishBtn->SetDisplayMode(1);
    FFinishBtn->SetOnChange(finish);
  }
  if (onMenu) {
    FMenuFinish = panel->AddMenuItemBottom(caption);
    FMenuFinish->SetOnChange(finish);
  }
}

void TContourEditorAction::AddCancelMenu(const std::string& caption) {
  IDynToolParameters* panel = ToolParameters(Params());
  if (!panel) return;
  FMenuCancel = panel->AddMenuItemBottom(caption);
  FMenuCancel->SetOnChange([this](IDynControl*) { CancelEditing(); });
}

void TContourEditorAction::CancelEditing() {
  // Redo is tested too: after one edit and one undo, CanUndo is false but there is still work to
  // lose, so the question is asked.
  if (CanUndo() || CanRedo()) {
    if (TDialogs::MsgDlgYesNo("Контур отредактирован. Отменить внесенные изменения?", mtConfirmation)) Cancel();
  } else {
    Cancel();
  }
}

// False while there is anything to undo or redo, the same states in which CancelEditing asks
// first.
bool TContourEditorAction::CanCancel() {
  return TCustomContourEditor::CanCancel() && !CanUndo() && !CanRedo();
}

void TContourEditorAction::FinishHandlerChanged() {
  TCustomContourEditor::FinishHandlerChanged();
  if (FFinishBtn) FFinishBtn->SetImageIndex(BtnImages().Finish);
}

void TContourEditorAction::HideFinishButtons() {
  if (FFinishBtn) FFinishBtn->SetVisible(false);
  if (FMenuFinish) FMenuFinish->SetVisible(false);
}

void TContourEditorAction::HideCancelButtons() {
  if (FMenuCancel) FMenuCancel->SetVisible(false);
}

void TContourEditorAction::HideFinishCancelButtons() {
  HideFinishButtons();
  HideCancelButtons();
}

// ---------------------------------------------------------------------------
// History

bool TContourEditorAction::CanUndo() {
  // The working copy exists only between InitAction and DoneAction, hence the test.
  return FContour && FContour->CanUndo();
}

bool TContourEditorAction::CanRedo() {
  return FContour && FContour->CanRedo();
}

void TContourEditorAction::UndoLast() {
  // The tool, the selection and the current element are dropped first because restoring a snapshot
  // may replace the elements they point to.
  FinishChild();
  ClearSelection();
  FCurElem = nullptr;
  if (FContour->CanUndo()) FContour->Undo();
  // ContourChanged is not used here, as it would record the undone state as a new snapshot.
  DoContentChanged();
  Repaint();
}

void TContourEditorAction::RedoLast() {
  FinishChild();
  ClearSelection();
  FCurElem = nullptr;
  if (FContour->CanRedo()) FContour->Redo();
  DoContentChanged();
  Repaint();
}

// ---------------------------------------------------------------------------
// Tools

TBaseAction* TContourEditorAction::RunSubAction(const TActionClass& action) {
  IDynParameters* params = Params();
  if (params) params->BeginUpdate();
  TBaseAction* result = nullptr;
  try {
    // A tool replaces the running tool, while an action nested in a tool leaves it running.
    // Without a registered test nothing is ended here.
    if (ToolClassTest() && ToolClassTest()(action) && ChildAction()) FinishChild();
    result = TCustomContourEditor::RunSubAction(action);
  } catch (...) {
    // The panel's BeginUpdate must be matched even when starting the action throws.
    if (params) params->EndUpdate();
    throw;
  }
  if (params) params->EndUpdate();
  return result;
}

void TContourEditorAction::StartElemEditor(T2DElement* elem) {
  if (!ElemEditorClass()) return;
  // The tool is started first and then given its element through the hook. RunSubAction may return
  // nil, and then nothing is handed over.
  TBaseAction* child = RunSubAction(*ElemEditorClass());
  if (child && OnEditElem()) OnEditElem()(child, elem);
}

void TContourEditorAction::StartPointEditor(const T2DPoint& p) {
  if (!PointEditClass()) return;
  TBaseAction* child = RunSubAction(*PointEditClass());
  if (child && OnEditPoint()) OnEditPoint()(child, p);
}

void TContourEditorAction::BeforeSubAction() {
  TCustomContourEditor::BeforeSubAction();
  // Ortho snapping ends both when a tool starts and when it finishes, so its source points do not
  // carry over from one tool to the next.
  EndOrtho();
}

void TContourEditorAction::ChildFinished() {
  TCustomContourEditor::ChildFinished();
  EndOrtho();
}

// ---------------------------------------------------------------------------
// Mouse and keys

void TContourEditorAction::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TCustomContourEditor::MouseDown(button, shift, x, y);
  FSelectByWindow = false;
  Repaint();
}

void TContourEditorAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (!FObject) {
    TCustomContourEditor::MouseMove(shift, x, y);
    return;
  }
  // A left drag becomes a window selection and is not passed to the base class; moves with another
  // button are.
  if (LeftBtnDown() && WasMoved()) {
    FSelectByWindow = true;
  } else if (IsMouseBtnDown()) {
    TCustomContourEditor::MouseMove(shift, x, y);
  } else {
    FCurElem = nullptr;
    const T2DPoint p = CursorPoint2D(x, y);
    // Turns the capture distance from pixels into working-frame units, so the catching area looks
    // the same size at different zooms. At 0.5 units per pixel, a distance of 10 becomes 5.
    double d = Options()->CaptureDistance() * MillimetersInPixel();
    T2DPoint end;
    int kind = 0;
    // An end point wins over the element it belongs to: when one is caught, no element is made
    // current. A read-only contour still shows end points but no current element.
    FEndPointActive = FindNearestSnapPoint(*FContour, p, d, end, SnapEnds, kind);
    if (FEndPointActive)
      FEndPoint = end;
    else if (!FReadOnlyContour)
      FCurElem = FindElementAtCursor();
  }
  Repaint();
}

void TContourEditorAction::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // Read before the base call, which may reset it.
  const bool moved = WasMoved();
  TCustomContourEditor::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  if (FSelectByWindow) {
    // A window drawn with Shift held removes elements from the selection instead of adding them.
    DoSelectByWindow(!shift.Contains(ssShift));
  } else if (!moved && !FReadOnlyContour && FObject) {
    if (FEndPointActive) {
      StartPointEditor(FEndPoint);
    } else {
      // Searched again at the release point, not taken from the last mouse move.
      FCurElem = FindElementAtCursor();
      const bool withShift = shift.Contains(ssShift);
      // With this option a plain click starts a new selection and Shift toggles single elements.
      // Without it, each click on an element toggles that element and no editor opens.
      if (Options()->SelectionUsingShift()) {
        if (!withShift) ClearSelection();
        if (T2DElement* e = FCurElem) {
          // Auxiliary lines, nested lists and Shift clicks only select, as does everything while
          // AutoEdit is off. A plain click on another element opens its editor.
          if (FSelList->Count() > 0 || dynamic_cast<TAuxLine*>(e) || e->IsList() || !FAutoEdit || withShift)
            AddToSelection(e, withShift);
          else
            StartElemEditor(e);
        }
      } else if (FCurElem) {
        AddToSelection(FCurElem, true);
      }
    }
  }
  FSelectByWindow = false;
  FEndPointActive = false;
  FCurElem = nullptr;
  Repaint();
}

// A double click opens the editor even with AutoEdit off and makes the element the whole
// selection.
void TContourEditorAction::DblClick(TMouseButton button, int32_t x, int32_t y) {
  TCustomContourEditor::DblClick(button, x, y);
  if (FReadOnlyContour || !FObject) return;
  T2DElement* e = FindElementAtCursor();
  if (!e) return;
  FCurElem = e;
  FSelList->Clear();
  FSelList->Add(e);
  StartElemEditor(e);
}

void TContourEditorAction::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == KeyDelete) {
    DeleteSelection();
    // Zeroed so that the base class does not act on the key again.
    key = 0;
  } else if (key == KeyEscape && FSelList && FSelList->Count() > 0) {
    ClearSelection();
    key = 0;
  }
  TCustomContourEditor::KeyDown(key, shift);
}

void TContourEditorAction::KeyUp(uint16_t& key, TShiftState shift) {
  TCustomContourEditor::KeyUp(key, shift);
  if (key == KeySpace) {
    // Space switches between the automatic and the fixed projection; SetupCamera carries the
    // edited copy over to the new frame.
    FAutoChooseProjection = !FAutoChooseProjection;
    SetupCamera();
  }
}

// ---------------------------------------------------------------------------
// Selection

void TContourEditorAction::AddToSelection(T2DElement* elem, bool invert) {
  if (!elem) return;
  // An element is in the selection at most once. Adding it again changes nothing, unless invert is
  // set, which removes it.
  const int i = FSelList->IndexOf(elem);
  if (i < 0)
    FSelList->Add(elem);
  else if (invert)
    FSelList->Delete(i);
  ContentChanged();
  Repaint();
}

void TContourEditorAction::ClearSelection() {
  if (!FSelList) return;
  FSelList->Clear();
  ContentChanged();
  Repaint();
}

void TContourEditorAction::SelectAll() {
  FinishChild();
  FSelList->Clear();
  // Only the working copy is taken; auxiliary lines are left out.
  for (T2DElement* e : *FContour)
    FSelList->Add(e);
  if (FContour->Count() == 1 && FAutoEdit) StartElemEditor(FContour->First());
  ContentChanged();
  Repaint();
}

bool TContourEditorAction::IsAllSelected() const {
  // Compares the counts only, so an empty contour with nothing selected gives true.
  return FSelList && FContour && FSelList->Count() == FContour->Count();
}

bool TContourEditorAction::Is2DSelected() const {
  // A running element editor or selection tool counts as a selection, even while the list is
  // empty.
  if (TBaseAction* child = ChildAction())
    if ((ElemEditorClass() && child->ActionClass() == *ElemEditorClass()) ||
        (SelectionToolTest() && SelectionToolTest()(child->ActionClass())))
      return true;
  if (!FSelList) return false;
  // One selected element of the working copy is enough; auxiliary elements do not count.
  for (T2DElement* e : *FSelList)
    if (FContour->IndexOf(e) >= 0) return true;
  return false;
}

bool (*&TContourEditorAction::SelectionToolTest())(const TActionClass&) {
  static bool (*f)(const TActionClass&) = nullptr;
  return f;
}

bool TContourEditorAction::GetElemSelected(const T2DElement* elem) const {
  return FSelList && FSelList->IndexOf(elem) >= 0;
}

void TContourEditorAction::SetElemSelected(T2DElement* elem, bool value) {
  if (value) {
    // Passes invert as false, so setting an already selected element does not unselect it.
    AddToSelection(elem, false);
  } else {
    const int i = FSelList->IndexOf(elem);
    if (i >= 0) FSelList->Delete(i);
    DoContentChanged();
    Repaint();
  }
}

void TContourEditorAction::SetCurElem(T2DElement* value) {
  // Keeps the editor from being started again for the element that is already current. A nil value
  // clears the current element but leaves the selection alone.
  if (value == FCurElem) return;
  FCurElem = value;
  if (value) {
    FSelList->Clear();
    FSelList->Add(value);
    StartElemEditor(value);
  }
  Repaint();
}

void TContourEditorAction::DoSelectByWindow(bool newState) {
  // The corners go in the order press, then current position, and are not sorted, because the drag
  // direction chooses the selection mode.
  DoSelectByWindow(TRect{PrevMouseDownPos().X, PrevMouseDownPos().Y, MouseX(), MouseY()}, newState);
}

namespace {

// Gives one point to stand for the element in the crossing test. If a line, arc or circle crosses
// no side of the window, it lies wholly inside or wholly outside, and one point on it tells which.
// A circle drawn around the whole window is thus not selected.
T2DPoint ReferencePoint(const T2DElement& e) {
  if (e.IsLine()) return e.AsLine().Pos1;
  if (e.IsArc()) return e.AsArc().Pos1;
  if (e.IsCircle()) return e.ClosestPoint({0, 0});
  if (e.IsEllipse()) return e.AsEllipse().Center;
  T2DPoint mn, mx;
  e.Gabarits(mn, mx);
  return mn;
}

} // namespace

void TContourEditorAction::DoSelectByWindow(const TRect& rect, bool newState) {
  if (!FObject) return;
  const T2DPoint a = CursorPoint2D(rect.Left, rect.Top);
  const T2DPoint b = CursorPoint2D(rect.Right, rect.Bottom);
  // A window without width or height selects nothing.
  if (a.x == b.x || a.y == b.y) return;
  // Dragging to the right takes only elements that lie wholly inside, while dragging to the left
  // also takes those the window touches. A drag from x 300 to x 100 has Left above Right, so it
  // uses the second mode.
  const bool inside = rect.Left < rect.Right;
  // Sorted again here because the working frame may run against the screen's axes.
  const T2DPoint mn = Min2D(a, b), mx = Max2D(a, b);
  const T2DLine sides[4] = {T2DLine(mn, {mx.x, mn.y}), T2DLine({mx.x, mn.y}, mx), T2DLine(mx, {mn.x, mx.y}),
                            T2DLine({mn.x, mx.y}, mn)};
  // Held in a std::function so that it can call itself for nested lists. Their members are
  // selected one by one, not the list itself.
  std::function<void(const T2DElemList&)> test = [&](const T2DElemList& list) {
    for (T2DElement* e : list) {
      if (e->IsList()) {
        test(e->AsList());
        continue;
      }
      bool match;
      if (inside) {
        T2DPoint emn, emx;
        e->Gabarits(emn, emx);
        match = emn.x >= mn.x && emn.y >= mn.y && emx.x <= mx.x && emx.y <= mx.y;
      } else {
        match = PointInRect2D(ReferencePoint(*e), mn, mx);
        for (int i = 0; i < 4 && !match; ++i)
          match = e->IsIntersected(sides[i]);
      }
      if (!match) continue;
      const int i = FSelList->IndexOf(e);
      if (newState && i < 0)
        FSelList->Add(e);
      else if (!newState && i >= 0)
        FSelList->Delete(i);
    }
  };
  test(*FContour);
  test(*FAuxContour);
  ContentChanged();
  Repaint();
}

void TContourEditorAction::RemoveElement(T2DElement* elem) {
  if (!elem) return;
  // The current element and the selection let go of the element before its list deletes it, so
  // neither keeps a pointer to a deleted element.
  if (FCurElem == elem) FCurElem = nullptr;
  const int s = FSelList->IndexOf(elem);
  if (s >= 0) FSelList->Delete(s);
  if (FContour->IndexOf(elem) >= 0)
    FContour->Delete(elem);
  else if (FAuxContour->IndexOf(elem) >= 0)
    FAuxContour->Delete(elem);
}

void TContourEditorAction::DeleteSelection() {
  FinishChild();
  FCurElem = nullptr;
  // Runs backwards because RemoveElement also takes the element out of this list, which would
  // shift the indexes still to come.
  for (int i = FSelList->Count() - 1; i >= 0; --i)
    RemoveElement(FSelList->Objects(i));
  // Called once after the loop, so the whole deletion is one snapshot and a single undo brings
  // everything back.
  ContourChanged();
  DoContentChanged();
  Repaint();
}

void TContourEditorAction::DeleteAux() {
  // The selection may point at auxiliary lines, so it is emptied before they are deleted. No
  // snapshot is recorded, since the history covers only the working copy.
  ClearSelection();
  FAuxContour->Clear();
  FBindPoints2D.Clear();
  Repaint();
}

bool TContourEditorAction::HasAuxElems() const {
  return (FAuxContour && FAuxContour->Count() > 0) || FBindPoints2D.Count() > 0;
}

bool TContourEditorAction::GetContourGabarits(T2DPoint& min, T2DPoint& max) {
  // On false, min and max are left as the caller set them.
  if (!FObject || !FContour || FContour->Count() == 0) return false;
  FContour->Gabarits(min, max);
  return true;
}

} // namespace orv
