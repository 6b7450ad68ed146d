/*
 * Connects an outside host to the kernel's 3D view. The constructor builds one model and camera
 * over the view's designer and one options object; the getters, the setters and the running action
 * all work on these. Mouse input reaches the current action, whose picks pass through the options'
 * filter. The options must exist before the default action starts, and that action must end before
 * they are freed.
 */
#include "korvanel/forms/Control3DImpl.h"

#include <cstring>

#include "kernel/Kernel3D.h"
#include "korvanel/ModelImpl.h"

namespace orv {

namespace {

// The options of the host's control for its actions, else the given ones.
TActionOptions* HostOptionsOf(IActionControl* gl, TActionOptions* options) {
  // The cast gives null for a control of another kind, and HostOptions is null until the
  // constructor has made the options; both cases fall back to the caller's options.
  if (auto* control = dynamic_cast<TControl3DImpl*>(gl))
    if (control->HostOptions()) return control->HostOptions();
  return options;
}

} // namespace

TObject3D* TControl3DOptions::GetSelectObj(TObject3D* obj) {
  return FilterPickObject(obj, FSelFilter);
}

namespace korvanel {

TDefaultAction::TDefaultAction(IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo)
    : TSelectionAction(gl, params, HostOptionsOf(gl, options), undo) {}

// The select switch is read only here, at the start of the action, so a later change of the option
// needs a new action to take effect.
void TDefaultAction::InitAction() {
  TSelectionAction::InitAction();
  auto* options = dynamic_cast<TControl3DOptions*>(Options());
  SetSelectObjects(options ? options->SelectObjects() : true);
  SetShowEdges(false);
}

} // namespace korvanel

// Each flag's enum value is its bit number: shift 9 is 1 + 8, so bits 0 and 3 give ssShift and
// ssLeft.
TShiftState HostShiftState(uint32_t shift) {
  TShiftState state;
  for (TShiftStateFlag flag : {ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble})
    if (shift & (1u << flag)) state.Include(flag);
  return state;
}

TControl3DImpl::TControl3DImpl() : TControl3D(nullptr) {
  DS()->SetLineSmooth(false);
  SetFSAALevel(fsaaNone);
  DS()->SetModelAccuracy(0.1);
  FModel = NewModel3D(DS());
  FCamera = NewCamera3D(FModel.Get());
  // Must come before SetDefaultAction, since the new action looks these options up through
  // HostOptions.
  FHostOptions = std::make_unique<TControl3DOptions>(DS(), Storage());
  FHostOptions->SetMiddleButtonChangeView(true);
  FHostOptions->SetGridEnabled(false);
  FHostOptions->OnPopupMenu = [this](int32_t x, int32_t y) { return ShowContextMenu(x, y); };
  SetDefaultActionClass(&korvanel::TDefaultAction::Class());
  SetDefaultAction();
  // Visible, but shown only inside a host window: a view without parent
  // would open a window of its own.
}

TControl3DImpl::~TControl3DImpl() {
  // The running action uses the host's options: it goes first.
  SetActionClass(nullptr);
  // The host may still hold references to the model, while the designer goes with the base class
  // after this body.
  DetachModel3D(FModel.Get());
}

bool TControl3DImpl::QueryInterface(const char* iid, void** out) {
  *out = nullptr;
  if (!iid) return false;
  if (std::strcmp(iid, IControl3D::IID) == 0 || std::strcmp(iid, IOrvQueryable::IID) == 0 ||
      std::strcmp(iid, IUnknownIID) == 0) {
    *out = static_cast<IControl3D*>(this);
    return true;
  }
  return false;
}

// Adds a reference for the caller, who must release it; the control keeps its own. GetCamera does
// the same.
IModel3D* TControl3DImpl::GetModel() {
  FModel->AddRef();
  return FModel.Get();
}

ICamera3D* TControl3DImpl::GetCamera() {
  FCamera->AddRef();
  return FCamera.Get();
}

void TControl3DImpl::SetParentWindow(QWidget* value) {
  // Qt hides a widget when its parent changes, so it is shown again afterwards; with a null parent
  // it stays hidden.
  setParent(value);
  if (value) setVisible(true);
}

TControl3DDrawMode TControl3DImpl::GetDrawMode() {
  return static_cast<TControl3DDrawMode>(DS()->DrawMode());
}

void TControl3DImpl::SetDrawMode(TControl3DDrawMode value) {
  // Values above 4 are ignored and the current mode stays.
  if (value > 4) return;
  DS()->SetDrawMode(static_cast<TModelDrawMode>(value));
  DS()->Repaint();
}

TControl3DProjection TControl3DImpl::GetProjection() {
  return static_cast<TControl3DProjection>(FHostOptions->GetProjection3d());
}

void TControl3DImpl::SetProjection(TControl3DProjection value) {
  if (value > 14) return;
  FHostOptions->SetProjection3d(static_cast<TProjection3d>(value));
}

void TControl3DImpl::SetSelectObjects(bool value) {
  FHostOptions->SetSelectObjects(value);
  // Starts the default action afresh, because a running one keeps the switch it read in
  // InitAction.
  SetDefaultAction();
}

void TControl3DImpl::MouseWheel(uint32_t shift, int32_t wheelDelta, int32_t x, int32_t y) {
  TBaseAction* action = CurAction();
  if (!action) return;
  bool handled = false;
  action->OnMouseWheelEvent(this, HostShiftState(shift), wheelDelta, TPoint{x, y}, handled);
}

void TControl3DImpl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  setGeometry(left, top, width, height);
}

IControl3D* NewControl3D() {
  return new TControl3DImpl();
}

} // namespace orv
