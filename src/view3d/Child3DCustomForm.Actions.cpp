// The tools side of the 3D document window: its action options, starting
// and replacing the running tool, the hooks of the tools' options, undo and
// redo through the window and the keyboard of the view.
#include <cmath>

#include "base/Draw2DState.h"
#include "base/OrvParams.h"
#include "kernel/Kernel3D.h"
#include "view3d/ActionDataStorage.h"
#include "view3d/Child3DActions.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/ContourEditorSeam.h"
#include "view3d/FrameActionMng.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

// ---- T3DActionOptions (the window's side) ----

namespace {
// The wrapper is returned as a temporary that lives until the base constructor has returned, so
// the raw pointer from Get() is valid during that call.
TIntf<IMebrinerialBase> MaterialBaseOf(TCustomChild3D* child) {
  TIntf<IMebrinerialBase> base;
  child->GetMaterialBase(base);
  return base;
}
} // namespace

T3DActionOptions::T3DActionOptions(TCustomChild3D* child)
    : TActionOptions(child->DS(), child->MainForm() ? child->MainForm()->GetDataStorage() : nullptr,
                     MaterialBaseOf(child).Get()),
      FChild(child), FErrorChecking(std::make_unique<TOvErrorChecking>()) {
  SetNotifyWnd(FErrorChecking.get());
  // The running tool is looked up when the notice arrives, not when the handler is set, so the
  // handler keeps working after tools are replaced.
  FErrorChecking->SetOnUpdate([child](IActionNotificationWindow*) {
    if (TBaseAction* action = child->CurAction()) action->UpdateNotifyWnd();
  });
}

T3DActionOptions::~T3DActionOptions() {
  // FErrorChecking is destroyed before the base part of this object, so the base must let go of
  // the pointer while the list still exists.
  SetNotifyWnd(nullptr);
}

TProjection3d T3DActionOptions::GetProjection3d() const {
  if (FChild->Is2DEditor()) return p3dNone;
  return TActionOptions::GetProjection3d();
}

void T3DActionOptions::SetProjection3d(TProjection3d value) {
  // The check comes before the base call, so a refused change leaves the stored projection as it
  // was.
  if (FChild->Is2DEditor() || value == p3dNone) throw E3DError("Can not change projection");
  TActionOptions::SetProjection3d(value);
}

void T3DActionOptions::UpdateContent() {
  TActionOptions::UpdateContent();
  FChild->UpdateContent();
}

// ---- Starting and replacing the running tool ----

void TCustomChild3D::FreeCurAction() {
  if (TBaseAction* action = FCurAction) {
    // The field is cleared and the finish handler removed before the tool is freed, so nothing
    // that happens during its destruction can reach ActionFinished or find a dying tool in
    // FCurAction.
    FCurAction = nullptr;
    action->SetOnFinish(nullptr);
    TBaseAction::Free(action);
  }
}

// Stores the new tool in FCurAction before the view receives it, so code called back from
// SetAction already finds it there. The previous tool must have been freed by the caller, since
// the field is simply overwritten.
void TCustomChild3D::StartAction(const TActionClass* value) {
  TBaseAction* action = value->Create(FGL->ActionControl(), Params(), FActionOptions.get(), FUndo.get());
  FCurAction = action;
  FGL->SetAction(action);
  FDS->Repaint();
}

// Replaces the running tool: the view is detached first, so that it never holds a freed tool, then
// the old tool is freed and the new one started. A null class leaves the window without a tool.
// Errors from starting the requested tool reach the caller.
void TCustomChild3D::SetActionClass(const TActionClass* value) {
  FGL->SetAction(nullptr);
  // The host's panel may be missing: the bracket is then left out.
  IDynParameters* params = Params();
  // BeginUpdate is balanced by one EndUpdate on either way out, the normal one and the one through
  // the catch block below.
  if (params) params->BeginUpdate();
  try {
    FreeCurAction();
    if (value) {
      try {
        StartAction(value);
      } catch (...) {
        // The default tool takes over (unless it is the one that failed);
        // the first error is the one passed on.
        const TActionClass* def = DefaultActionClass();
        if (def && def != value) {
          try {
            StartAction(def);
          } catch (...) {
          }
        }
        throw;
      }
    }
  } catch (...) {
    if (params) params->EndUpdate();
    throw;
  }
  if (params) params->EndUpdate();
  // The handler is attached only after the start has succeeded and the panel's update bracket is
  // closed, so ActionFinished is not entered halfway through a replacement.
  if (FCurAction) FCurAction->SetOnFinish([this](TBaseAction* sender) { ActionFinished(sender); });
}

void TCustomChild3D::ActionFinished(TBaseAction* action) {
  // The current tool is released here, so the FreeCurAction inside SetDefaultAction finds nothing
  // left to free. The view is detached before the tool goes.
  if (action == FCurAction) {
    FGL->SetAction(nullptr);
    FCurAction = nullptr;
    action->SetOnFinish(nullptr);
    TBaseAction::Free(action);
  }
  // A window that is being destroyed must not start another tool.
  if (!Destroying()) SetDefaultAction();
  FDS->Repaint();
}

void TCustomChild3D::SetDefaultAction() {
  SetActionClass(DefaultActionClass());
}

const TActionClass* TCustomChild3D::DefaultActionClass() {
  return &TDefaultAction::Class();
}

const TActionClass* TCustomChild3D::ActionClass() const {
  return FCurAction ? &FCurAction->ActionClass() : nullptr;
}

// FCurAction is the outermost tool; the active one may be a child running inside it. Keys and
// cursor commands go to the active tool, while replacing and freeing concern the outermost.
TBaseAction* TCustomChild3D::ActiveAction() const {
  return FCurAction ? FCurAction->ActiveAction() : nullptr;
}

// The cast holds because CreateTools puts exactly this type into the field; before that the result
// is null.
T3DActionOptions* TCustomChild3D::Options3D() const {
  return static_cast<T3DActionOptions*>(FActionOptions.get());
}

TProjection3d TCustomChild3D::Projection3d() const {
  // The running tool's answer takes precedence over the options, and the setter below follows the
  // same order.
  if (FCurAction) return FCurAction->Projection3d();
  return FActionOptions ? FActionOptions->GetProjection3d() : p3dNone;
}

void TCustomChild3D::SetProjection3d(TProjection3d value) {
  if (FCurAction)
    FCurAction->SetProjection3d(value);
  else if (FActionOptions)
    FActionOptions->SetProjection3d(value);
}

// Searches from the innermost tool outwards. Class records are compared by address, so a tool of a
// derived class is not found under its base class.
TBaseAction* TCustomChild3D::FindAction(const TActionClass& cls) const {
  for (TBaseAction* a = ActiveAction(); a; a = a->OwnerAction())
    if (&a->ActionClass() == &cls) return a;
  return nullptr;
}

// A non-null result means that contour editing is in progress; undo, redo, select all and view all
// then go to the editor instead of the model.
TCustomContourEditor* TCustomChild3D::Editor2D() const {
  return FindContourEditor(FCurAction);
}

int32_t TCustomChild3D::GetLayersList(TList3D* list) const {
  return Options3D() ? Options3D()->GetLayersList(list) : 0;
}

// ---- Hooks of the tools' options, the history and the model ----

void TCustomChild3D::ApplyEditorLines(TCustomContourEditor* editor) {
  // Runs when an editor is created and again from UpdateLineColorSet, because the editor holds its
  // own values and does not follow the view. Selected lines get the same width as ordinary ones,
  // so only their colour sets them apart.
  const TDraw2DState& colors = Draw2D();
  editor->SetLineWidth(FDS->LinesWidth());
  editor->SetSelectedLineWidth(FDS->LinesWidth());
  editor->SetHiddenLineWidth(FDS->GreyLinesWidth());
  editor->SetAuxLineColor(colors.LineTypeColors[0].Color);
  editor->SetHighlightedLineColor(0x00FF00);
  editor->SetDynamicLineColor(0xC0C0C0);
  editor->SetSelectorLineColor(0xFF00FF);
  editor->SetSelectedLineColor(FDS->SelectionLinesColor());
}

namespace {

// The numbers have gaps (194 is followed by 196) and Finish and Ok share 265, so they cannot be
// replaced by a running count.
void SetEditorImages(TContourEditorImages& i) {
  i.Line = 187;
  i.Arc = 188;
  i.CloseContour = 189;
  i.AuxInclined = 190;
  i.AuxInclinedElem = 191;
  i.AuxPerpendicular = 192;
  i.AuxBiSector = 193;
  i.AuxParallel = 194;
  i.Arc3Points = 196;
  i.Arc2PointsRad = 197;
  i.ArcCenter2Points = 198;
  i.CirCenterDiam = 201;
  i.Cir2Points = 202;
  i.Ellipse1 = 206;
  i.Ellipse2 = 207;
  i.PolygonIn = 209;
  i.PolygonOut = 210;
  i.FlatFace2Length = 213;
  i.FlatFaceLengthAngle = 214;
  i.SoprElTUg = 218;
  i.SoprEl2T = 219;
  i.TangentPoint = 225;
  i.TangentAngle = 226;
  i.DivideElems = 227;
  i.DividePoints = 228;
  i.LDlina = 229;
  i.LDlina2 = 230;
  i.LUgol = 231;
  i.LUgolD = 232;
  i.LSmezh = 233;
  i.Dug1 = 234;
  i.Dug2 = 235;
  i.Dug3 = 236;
  i.SelContourPoint = 251;
  i.SelContourElems = 252;
  i.EquidistantRounding = 253;
  i.EquidistantCorner = 254;
  i.Rect2Points = 261;
  i.Rect3Points = 262;
  i.Finish = 265;
  i.Ok = 265;
  i.Cir3Points = 286;
  i.Ellipse3 = 287;
  i.Ellipse4 = 288;
  i.Arc2PointAngAngle = 289;
  i.RectCentrAndPoint = 290;
}

} // namespace

void TCustomChild3D::InstallActionHooks() {
  TActionOptions* options = FActionOptions.get();
  options->AfterActionCreation = [this](TBaseAction* action) {
    // Stored data is loaded before the editor setup below, so line widths, colours and images set
    // by the window win over anything loaded.
    if (TActionDataStorage* storage = DataStorage()) storage->LoadAction(action);
    if (auto* editor = dynamic_cast<TCustomContourEditor*>(action)) {
      editor->OnContentChanged = [this](TCustomContourEditor*) { UpdateContent(); };
      ApplyEditorLines(editor);
      SetEditorImages(editor->Images());
    }
  };
  options->BeforeActionDestruction = [this](TBaseAction* action) {
    // Counterpart of LoadAction above: the data has to be saved while the tool still exists.
    if (TActionDataStorage* storage = DataStorage()) storage->SaveAction(action);
  };
  options->OnChangeHint = [this](const std::string& hint, TInfoMessageKind kind) {
    if (MainForm()) MainForm()->ChangeHint(hint, kind);
  };
  options->OnChangeCursor = [this](TBaseAction* action) {
    // A null tool gets the same cursor number, 1, as a tool whose cursor is not acPointer.
    FViewCursor = action && action->Cursor() == acPointer ? 3 : 1;
    FGL->SetAppCursor(FViewCursor);
  };
  options->OnPopupMenu = [this](int32_t x, int32_t y) {
    // The items are brought up to date before the menu opens. The hook answers true even when
    // there is no panel to show the menu.
    UpdatePopupItems();
    if (IDynParameters* params = Params()) {
      const TPoint screen = FGL->ClientToScreen(TPoint{x, y});
      params->PopupAt(screen.X, screen.Y);
    }
    return true;
  };
  // A context menu asked for from the keyboard opens at the tool's last
  // mouse position; one from the mouse is the tool's business.
  FGL->SetOnContextPopup([this](int32_t x, int32_t y) {
    // Both coordinates at -1 mark a request from the keyboard; any other position returns false
    // and leaves the event to the tool. Without an active tool the menu opens at 0, 0.
    if (x != -1 || y != -1) return false;
    const TBaseAction* action = ActiveAction();
    const TPoint p = action ? action->MousePos() : TPoint{0, 0};
    if (FActionOptions && FActionOptions->OnPopupMenu) FActionOptions->OnPopupMenu(p.X, p.Y);
    return true;
  });
}

// Needs FGL, FUndo, FDS and FModel to exist already. The options are created before
// InstallActionHooks, which uses them unchecked. The handlers set here capture this window, and
// FreeTools takes those of the view, history, model and material list away again.
void TCustomChild3D::CreateTools() {
  FModelState = std::make_unique<TModelState>();
  FActionOptions = std::make_unique<T3DActionOptions>(this);
  InstallActionHooks();
  // The key is passed on by reference, so a handler that sets it to 0 consumes it for the caller
  // too.
  FGL->SetOnKey([this](uint16_t& key, TShiftState shift, bool down) {
    if (down)
      KeyDown(key, shift);
    else
      KeyUp(key, shift);
  });
  FUndo->SetOnRedoUndo([this](void*) {
    if (TBaseAction* action = ActiveAction()) {
      // The tool is ended unless BeforeUndoRedo sets finish to false, so a tool that wants to live
      // through an undo step must say so.
      bool finish = true;
      action->BeforeUndoRedo(finish);
      if (finish) SetDefaultAction();
    }
  });
  FUndo->SetOnChange([this](void*) {
    FContentChanged = true;
    FNeedAutoSave = true;
    // The summary is invalidated before the host is told, so a host that asks for ModelState in
    // response gets a recomputed one.
    ModelStateChanged();
    if (TBaseAction* action = ActiveAction()) action->AfterUndoRedo();
    if (MainForm()) MainForm()->StateChanged();
  });
  FModel->OnSelectionChange = [this](TObject3D*) {
    if (MainForm()) MainForm()->StateChanged();
  };
  FDS->MtList()->SetOnAdd([this](TMaterial* material) { UpdateMaterialFromBase(material); });
}

// Takes back handlers that capture this window, so that the view, history and model cannot call
// into it afterwards. Each pointer is tested, which lets it run on a partly built window as well.
void TCustomChild3D::FreeTools() {
  if (FUndo) {
    FUndo->SetOnChange(nullptr);
    FUndo->SetOnRedoUndo(nullptr);
  }
  if (FModel) FModel->OnSelectionChange = nullptr;
  if (FDS) FDS->MtList()->SetOnAdd(nullptr);
  if (FGL) {
    FGL->SetOnContextPopup(nullptr);
    FGL->SetOnKey(nullptr);
  }
}

// ---- Undo and redo ----

bool TCustomChild3D::CanUndo() const {
  // The contour editor has a history of its own; while it runs, the model's history is neither
  // asked nor changed.
  if (TCustomContourEditor* editor = Editor2D()) return editor->CanUndo();
  return FUndo->UCount() > 0;
}

bool TCustomChild3D::CanRedo() const {
  if (TCustomContourEditor* editor = Editor2D()) return editor->CanRedo();
  return FUndo->RCount() > 0;
}

void TCustomChild3D::UndoLast() {
  if (TCustomContourEditor* editor = Editor2D()) return editor->UndoLast();
  // The running tool is replaced before the step is taken, so the history's handlers meet the
  // default tool and not one still working on objects that the step may change.
  SetDefaultAction();
  FUndo->Undo(1);
}

void TCustomChild3D::RedoLast() {
  if (TCustomContourEditor* editor = Editor2D()) return editor->RedoLast();
  // Same order as in UndoLast: first the default tool, then the step.
  SetDefaultAction();
  FUndo->Redo(1);
}

void TCustomChild3D::PositionChanged() {
  TCustomChild::PositionChanged();
  if (FCurAction) FCurAction->Pos3Changed();
}

void TCustomChild3D::UpdateHint() {
  if (FCurAction) FCurAction->HintChanged();
}

void TCustomChild3D::CursorToClosestPoint() {
  if (TBaseAction* action = ActiveAction()) action->CursorToClosestPoint();
}

void TCustomChild3D::CursorToClosestLine() {
  if (TBaseAction* action = ActiveAction()) action->CursorToClosestLine();
}

void TCustomChild3D::CursorToMiddleOfLine() {
  if (TBaseAction* action = ActiveAction()) action->CursorToMiddleOfLine();
}

// ---- Keyboard ----

namespace {

constexpr uint16_t VKReturn = 13, VKPrior = 33, VKNext = 34, VKLeft = 37, VKUp = 38, VKRight = 39, VKDown = 40,
                   VKAdd = 107, VKSubtract = 109, VKF4 = 115;
// Zooming in multiplies and zooming out divides by the factor, so one step each way returns to the
// starting scale.
constexpr double KeyZoomFactor = 1.05;
// How far inside the view a point moved out of it by a key comes to lie.
constexpr int32_t KeyPanMargin = 10;

// Any index other than 0 or 1 gives the z axis.
TVector3d AxisVector(int32_t axis) {
  TVector3d v{0, 0, 0};
  if (axis == 0)
    v.x = 1;
  else if (axis == 1)
    v.y = 1;
  else
    v.z = 1;
  return v;
}

} // namespace

// Moves the tool's point one step in the direction of the key as seen on the screen, pans the view
// if the point would leave it, and then reports the new place to the tool as a mouse move.
void TCustomChild3D::MovePointByKey(TBaseAction* action, uint16_t key) {
  TCamera3D* camera = FDS->Camera();
  if (!camera) return;
  TVector3d left, up, depth{0, 0, 0};
  // With rotation disabled the camera's own directions are used. The depth vector stays zero
  // there, so Page Up and Page Down leave the point in place.
  if (action->DisableRotation()) {
    up = camera->UpDirection();
    left = VectorCrossProduct(up, camera->ViewDirection());
  } else {
    int32_t xAxis = 0, yAxis = 1, zAxis = 2;
    FDS->FindObservedPlane(xAxis, yAxis, zAxis);
    const TVector3d origin = action->Pos3();
    const T2DPoint o = FDS->ModelToScreen(origin);
    left = AxisVector(xAxis);
    // A unit step along the axis is projected to see where it goes on the screen. If the origin
    // lies at x = 200 and the step at 230, the axis points right and is negated to become left.
    if (FDS->ModelToScreen(origin + left).x > o.x) left = -left;
    up = AxisVector(yAxis);
    // Screen y grows downwards, so a larger y means that the axis points down and has to be turned
    // round.
    if (FDS->ModelToScreen(origin + up).y > o.y) up = -up;
    depth = AxisVector(zAxis);
    // Depth is made to agree with the view direction: Page Up moves along it, Page Down against
    // it.
    if (VectorDotProduct(depth, camera->ViewDirection()) < 0) depth = -depth;
  }
  // The grid size has priority over the cursor step. With the grid off and no settings the step
  // stays 0 and the point does not move.
  double step = 0;
  if (FActionOptions->GridEnabled())
    step = FActionOptions->GridSize();
  else if (TOvParams* settings = OvParams())
    step = settings->Drawing().CursorStep;
  TVector3d p = action->Pos3();
  switch (key) {
  case VKLeft: p = p + left * step; break;
  case VKRight: p = p - left * step; break;
  case VKUp: p = p + up * step; break;
  case VKDown: p = p - up * step; break;
  case VKPrior: p = p + depth * step; break;
  case VKNext: p = p - depth * step; break;
  default: break;
  }
  T2DPoint s = FDS->ModelToScreen(p);
  const int32_t width = FDS->Width(), height = FDS->Height();
  double nx = s.x, ny = s.y;
  if (s.x < 0)
    nx = KeyPanMargin;
  else if (s.x > width)
    nx = width - KeyPanMargin;
  if (s.y < 0)
    ny = KeyPanMargin;
  else if (s.y > height)
    ny = height - KeyPanMargin;
  // The view is shifted just enough to bring the point to the margin; y has the opposite sign. In
  // a view 600 high, a point at y = 630 goes to 590, so MoveY grows by 40.
  if (nx != s.x || ny != s.y) FDS->MoveTo(FDS->MoveX() + (nx - s.x), FDS->MoveY() - (ny - s.y));
  // The pan has changed the projection, so the pixel must be computed again before it is given to
  // the tool.
  s = FDS->ModelToScreen(p);
  const int32_t x = int32_t(std::lround(s.x)), y = int32_t(std::lround(s.y));
  // The tool first gets the exact 3D point and its kind, and only then the move with rounded
  // pixels. The system cursor follows last, to match the new place.
  action->SetPos3(p);
  action->SetPointParams(true, true, bptEnd);
  action->DoMove(x, y);
  FGL->ActionControl()->SetCursorPos(TPoint{x, y});
}

void TCustomChild3D::KeyDown(uint16_t& key, TShiftState shift) {
  if (!FCurAction) return;
  // The tool sees the key first and may zero it, in which case no case below applies. It may also
  // finish here, so the active tool is fetched only afterwards.
  FCurAction->OnKeyDown(FGL->ActionControl(), key, shift);
  TBaseAction* action = ActiveAction();
  if (!action) return;
  switch (key) {
  case VKReturn:
    // Enter stands for a click at the current position, made with Shift in the shift state.
    action->DoClick(TShiftState{ssShift});
    key = 0;
    break;
  case VKPrior:
  case VKNext:
  case VKLeft:
  case VKUp:
  case VKRight:
  case VKDown:
    MovePointByKey(action, key);
    key = 0;
    break;
  case VKAdd:
  case VKSubtract:
    if (FDS->Camera()) {
      const double scale = key == VKAdd ? FDS->Scale() * KeyZoomFactor : FDS->Scale() / KeyZoomFactor;
      // Scales about the tool's last mouse position, not the centre of the view. Without a camera
      // the key is still consumed.
      FDS->SetScaleFromPoint(scale, action->MousePos());
    }
    key = 0;
    break;
  case VKF4: return; // neither consumed nor passed on
  default: break;    // the base handling: nothing more
  }
}

void TCustomChild3D::KeyUp(uint16_t& key, TShiftState shift) {
  if (FCurAction) FCurAction->OnKeyUp(FGL->ActionControl(), key, shift);
}

} // namespace orv
