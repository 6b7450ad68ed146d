/*
 * Runs the tools of one 3D view as a chain of actions, from a root down to the innermost child.
 * Input enters at the root, is handed from owner to child, and is turned into presses, clicks,
 * moves and double clicks by the action that has no child. The root also hooks the designer's
 * draw, selection and camera events and passes them along the chain. Handlers raise a busy counter
 * while they work, and a requested finish is carried out when it drops to zero. Since such work
 * can free the action, the frames keep a shared alive flag and test it before touching members
 * again.
 */
#include "view3d/FrameActionMng.h"

#include <cstdlib>

#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.Anchors.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Model.h"
#include "platform/TickCount.h"
#include "view3d/ActionOptions.h"
#include "view3d/ActionValueEditor.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

namespace {

// A pointer further than this from the press point (along X or Y) counts
// as a move.
constexpr int32_t DragThreshold = 7;

using TAlive = std::shared_ptr<bool>;

} // namespace

// ---- TActionMsgReceiver ----

TActionMsgReceiver::TActionMsgReceiver(IActionControl* control)
    : FMsgHandler(control), FToken(std::make_shared<TActionMsgReceiver*>(this)) {}

TActionMsgReceiver::~TActionMsgReceiver() = default;

void TActionMsgReceiver::Post(uint32_t id) {
  if (!FMsgHandler) return;
  // The queued call can outlive the receiver, so it holds only a weak token. The destructor drops
  // the one lasting strong reference, lock() then yields null and the message goes nowhere.
  std::weak_ptr<TActionMsgReceiver*> token = FToken;
  FMsgHandler->PostCall([token, id] {
    if (auto self = token.lock()) (*self)->Send(id);
  });
}

void TActionMsgReceiver::Send(uint32_t id) {
  if (OnMessage) OnMessage(id);
}

// ---- TActionClass ----

TBaseAction* TActionClass::Create(IActionControl* gl, IDynParameters* params, TActionOptions* options,
                                  TUndo3D* undo) const {
  // Virtual calls do not reach the derived class while the base constructor runs. InitAction and
  // UpdateHint therefore wait for AfterConstruction, when the object is complete.
  TBaseAction* action = FRoot(gl, params, options, undo);
  try {
    action->AfterConstruction();
  } catch (...) {
    // Free also runs DoneAction, so a derived DoneAction must cope with an InitAction that threw
    // halfway.
    TBaseAction::Free(action);
    throw;
  }
  return action;
}

TBaseAction* TActionClass::Create(TBaseAction* owner) const {
  TBaseAction* action = FChild(owner);
  try {
    action->AfterConstruction();
  } catch (...) {
    // The constructor has already linked the child into its owner. Freeing it here makes the
    // destructor clear that link, so the owner is not left with a dangling child.
    TBaseAction::Free(action);
    throw;
  }
  return action;
}

void TActionDeleter::operator()(TBaseAction* action) const {
  TBaseAction::Free(action);
}

// ---- TBaseAction: life cycle ----

TBaseAction::TBaseAction(IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo) {
  InitRoot(gl, params, options, undo);
}

TBaseAction::TBaseAction(TBaseAction* owner) {
  // Must come before InitRoot, which reads FOwnerAction to inherit the rotation lock.
  FOwnerAction = owner;
  InitRoot(owner->FControl, owner->FParams, owner->FOptions, owner->FUndo);
  // InitRoot has just made the action its own root; a child replaces that with the root of its
  // chain.
  FRootAction = owner->FRootAction;
  owner->FChildAction = this;
  // A child can start in the middle of a press. With the button state copied, it still accepts the
  // release that belongs to that press.
  FLeftBtnDown = owner->FLeftBtnDown;
  FRightBtnDown = owner->FRightBtnDown;
  FMiddleBtnDown = owner->FMiddleBtnDown;
}

void TBaseAction::InitRoot(IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo) {
  FControl = gl;
  FDS = gl ? gl->Designer() : nullptr;
  FModel = FDS ? FDS->Model() : nullptr;
  FCanvas = FDS ? FDS->Canvas() : nullptr;
  FParams = params;
  FUndo = undo;
  FRootAction = this;
  if (!options) {
    FOwnOptions = std::make_unique<TActionOptions>(FDS, nullptr, nullptr);
    options = FOwnOptions.get();
  }
  FOptions = options;
  // Only the first action on a designer finds the draw hook empty and installs the set. Its
  // children find it taken and are reached through the chain walks of the Do... methods.
  if (FDS && !FDS->AfterDrawModelForAction) InstallHooks();
  FCursor = acPicker;
  FShowEdges = false;
  FShowPoints = false;
  FParAnchor = std::make_unique<TParamAnchor>(nullptr);
  FEdgeSearchDistance = 10;
  if (FControl && FControl->HandleAllocated()) {
    FMousePos = FControl->CursorPos();
    FPrevMousePos = FMousePos;
    FPrevMouseDownPos = FMousePos;
  }
  if (FOwnerAction) FDisableRotation = FOwnerAction->FDisableRotation;
}

void TBaseAction::InstallHooks() {
  FEventsInstalled = true;
  FDS->BeforeDrawModelForAction = [this](TRenderer* r) { DoBeforeDrawModel(r); };
  FDS->AfterDrawModelForAction = [this](TRenderer* r) { DoAfterDrawModel(r); };
  FDS->On2DPaintForAction = [this](TGLCanvas*) { DoPaint2D(); };
  if (FModel) FModel->OnSelectionChangeForAction = [this](TObject3D* obj) { DoSelectionChanged(obj); };
  FPrevCameraChange = FDS->OnCameraChange;
  FDS->OnCameraChange = [this](TCamera3D* camera) {
    // The handler found at installation is called first and put back by RemoveHooks, so camera
    // listeners set earlier keep working while the action lives.
    if (FPrevCameraChange) FPrevCameraChange(camera);
    DoCameraChange();
  };
  FDS->OnDrawView2DAction = [this](TViewport3D* view) { DrawView2D(view); };
}

void TBaseAction::RemoveHooks() {
  if (!FEventsInstalled) return;
  FEventsInstalled = false;
  FDS->BeforeDrawModelForAction = nullptr;
  FDS->AfterDrawModelForAction = nullptr;
  FDS->On2DPaintForAction = nullptr;
  // The cached model pointer is used only while the designer still reports that same model; a
  // model replaced in the meantime is not touched.
  if (FModel && FDS->Model() == FModel) FModel->OnSelectionChangeForAction = nullptr;
  FDS->OnCameraChange = FPrevCameraChange;
  FDS->OnDrawView2DAction = nullptr;
}

void TBaseAction::AfterConstruction() {
  InitAction();
  UpdateHint();
  if (FOptions->AfterActionCreation) FOptions->AfterActionCreation(this);
  // Until this is set DoCameraChange returns early, so a camera change caused by InitAction does
  // not reach CameraChanged.
  FActionCreated = true;
  HintChanged();
  CursorChanged();
}

// Holds the part of the teardown that needs virtual calls, since in the base destructor the
// derived part is already gone. The undo group is closed first, then the child chain is freed, and
// only then does the action end its own work.
void TBaseAction::BeforeDestruction() {
  if (FUndoGroup && FUndo) {
    FUndoGroup = false;
    FUndo->EndOper();
  }
  if (FChildAction) {
    TBaseAction* child = FChildAction;
    // The link is cleared before the child goes, so nothing called during its teardown finds a
    // half-destroyed child through its owner.
    FChildAction = nullptr;
    Free(child);
  }
  FFinishing = true;
  if (FOptions->BeforeActionDestruction) FOptions->BeforeActionDestruction(this);
  DoneAction();
  if (FManageSelection && FModel) {
    FModel->UnSelectAll(nullptr);
    FModel->UnHighlightAll();
  }
}

TBaseAction::~TBaseAction() {
  *FAlive = false;
  // The focused editor goes first, then the rest from the back. The loop below ends only if an
  // editor's destructor takes it out of FValueEditors.
  if (FValueEditor) delete FValueEditor;
  FMsgReceiver.reset();
  // WaitForFinish holds its own reference to this object, so the mark can still be read after the
  // action's memory is gone.
  if (FModalObj) FModalObj->Destroyed = true;
  FModalObj.reset();
  RemoveHooks();
  FParAnchor.reset();
  while (!FValueEditors.empty())
    delete FValueEditors.back();
  if (FOwnerAction && FOwnerAction->FChildAction == this) FOwnerAction->FChildAction = nullptr;
}

void TBaseAction::Free(TBaseAction* action) {
  if (!action) return;
  action->BeforeDestruction();
  delete action;
}

const TActionClass& TBaseAction::Class() {
  // Classes are compared by address, so there must be exactly one instance per action class; the
  // function-local static gives that.
  static const TActionClass cls = TActionClass::Make<TBaseAction>("TBaseAction");
  return cls;
}

const TActionClass& TBaseAction::ActionClass() const {
  return Class();
}

// ---- Base behaviour of the virtual operations ----

void TBaseAction::InitAction() {
  if (FParams) {
    if (FOwnerAction) {
      // A child shares its owner's position editor, so both work on the same current point. Only a
      // root asks the parameters for one and resets the camera's fixed projection point.
      FPos3 = FOwnerAction->FPos3;
    } else {
      FPos3 = FParams->Pos3();
      if (TCamera3D* camera = GetCamera()) camera->SetFixedProjectionPos(TVector3d{0, 0, 0});
    }
  }
  FSelectViewIndex = -1;
}

void TBaseAction::DoneAction() {
  HideEdge();
}

void TBaseAction::KeyDown(uint16_t& key, TShiftState shift) {
  // The focused editor sees the key first and consumes it by setting it to 0. An Escape it leaves
  // alone goes on to the handling below.
  if (FValueEditor) {
    FValueEditor->KeyDown(key, shift);
    if (key == 0) return;
  }
  if (key == 27) {
    // Escape undoes one thing per press: it stops a running rendering, else leaves the still
    // bitmap, and only when neither applies does it try to cancel the action.
    if (FControl && FControl->AbortRendering()) {
      FControl->SetDrawFromBitmap(false);
      FControl->Repaint();
    } else if (FControl && FControl->DrawFromBitmap()) {
      FControl->SetDrawFromBitmap(false);
      FControl->Repaint();
    } else {
      TryToCancel();
    }
    key = 0;
  }
}

void TBaseAction::KeyUp(uint16_t& key, TShiftState shift) {
  if (!FValueEditor) return;
  // Tab moves the focus between editors and is not forwarded to the focused one, even when it is
  // the only editor.
  if (key == 9) {
    const int n = static_cast<int>(FValueEditors.size());
    if (n > 1) {
      int index = 0;
      for (int i = 0; i < n; ++i)
        if (FValueEditors[static_cast<size_t>(i)] == FValueEditor) index = i;
      // Going back is done as n - 1 steps forward, which keeps the index positive. With n = 3 and
      // index 0, Shift gives step 2 and visits 2, then 4 % 3 = 1; without Shift it visits 1, then
      // 2.
      const int step = shift.Contains(ssShift) ? n - 1 : 1;
      // The next visible editor in the direction; the focused one when no
      // other is visible.
      for (int k = 1; k < n; ++k) {
        TActionValueEditor* e = FValueEditors[static_cast<size_t>((index + step * k) % n)];
        if (e->Visible()) {
          SetValueEditor(e);
          break;
        }
      }
      if (FControl) FControl->Repaint();
      key = 0;
    }
    return;
  }
  FValueEditor->KeyUp(key, shift);
}

void TBaseAction::HandleActionMessage(uint32_t messageID) {
  if (messageID == ActionFinishMessage) Finish();
}

void TBaseAction::BeforePopupMenu() {
  if (FOwnerAction) FOwnerAction->BeforePopupMenu();
}

void TBaseAction::UpdateNotifications() {
  if (FChildAction) FChildAction->UpdateNotifications();
}

void TBaseAction::AfterUndoRedo() {
  if (FOwnerAction) FOwnerAction->AfterUndoRedo();
}

bool TBaseAction::CanCancel() {
  return FChildAction ? FChildAction->CanCancel() : true;
}

// ---- Event routing ----

void TBaseAction::SetButton(TMouseButton button, bool down) {
  switch (button) {
  case mbLeft: FLeftBtnDown = down; break;
  case mbRight: FRightBtnDown = down; break;
  case mbMiddle: FMiddleBtnDown = down; break;
  }
}

bool TBaseAction::ButtonDown(TMouseButton button) const {
  switch (button) {
  case mbLeft: return FLeftBtnDown;
  case mbRight: return FRightBtnDown;
  case mbMiddle: return FMiddleBtnDown;
  }
  return false;
}

bool TBaseAction::NoneMouseBtnDown() const {
  if (FRightBtnDown || FMiddleBtnDown) return false;
  // In click-on-release mode a held left button may still become a click or a drag, so it counts
  // as down. In click-on-press mode the click is already done and hovering goes on.
  return !(FLeftBtnDown && FOptions->ClickOnMouseUp());
}

TBaseAction* TBaseAction::ActiveAction() {
  TBaseAction* a = this;
  while (a->FChildAction)
    a = a->FChildAction;
  return a;
}

bool TBaseAction::HandleViewportClick(int32_t x, int32_t y) {
  if (NavigationViewportClick(x, y)) return true;
  TBaseAction* active = ActiveAction();
  for (TActionValueEditor* e : active->FValueEditors) {
    if (!e->Visible()) continue;
    const T2DRect b = e->Bounds();
    // Bottom is the smaller y here and all four borders count as inside. Where editors overlap,
    // the first visible one in the list takes the press.
    if (x >= b.Left && x <= b.Right && y >= b.Bottom && y <= b.Top) {
      active->SetValueEditor(e);
      return true;
    }
  }
  return false;
}

void TBaseAction::OnMouseDownEvent(void* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  try {
    MouseDownBody(sender, button, shift, x, y);
  } catch (const EActionModalExit&) {
    // The modal wait of a destroyed action ended: nothing to report.
  }
}

void TBaseAction::MouseDownBody(void* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // A copy of the shared flag, not of its value: it stays readable after the action is freed, when
  // no member may be read.
  const TAlive alive = FAlive;
  if (FControl) {
    FControl->FocusControl();
    FControl->CaptureMouse();
  }
  if (FDS && !ActiveAction()->FDisableRotation) {
    TViewport3D* view = FDS->ViewportAtPos(x, y);
    if (view && view != FDS->ActiveViewport()) FDS->SetActiveViewport(view);
  }
  FShiftState = shift;
  FMousePos = {x, y};
  FPrevMousePos = FMousePos;
  // Saved before the reset, because the double-click test needs to know whether the pointer moved
  // since the previous press.
  const bool wasMoved = FWasMoved;
  FWasMoved = false;
  // The button is not marked as down on this path, so MouseUpBody ignores the matching release and
  // the action sees neither half of the press.
  if (button == mbLeft && HandleViewportClick(x, y)) return;
  SetButton(button, true);
  ++FActionActive;
  try {
    if (FChildAction) {
      FChildAction->OnMouseDownEvent(sender, button, shift, x, y);
    } else {
      const uint32_t now = GetTickCount();
      const uint32_t dblTime = FControl ? FControl->DoubleClickTime() : 0;
      // The same button must come again in time without a drag between. With a double-click time
      // of 500 ms and the last release at tick 1000, a press at 1300 counts and one at 1500 does
      // not. A stored time of 0 means there is no earlier press.
      if (!wasMoved && FPrevMouseUpTime != 0 && TickDifference(now, FPrevMouseUpTime) < dblTime &&
          button == FPrevMouseButton) {
        FPrevMouseUpTime = 0;
        // With the flags cleared, the left or right release that ends the double click is ignored
        // and produces no Click or MouseUp.
        FLeftBtnDown = FRightBtnDown = FMiddleBtnDown = false;
        DblClick(button, x, y);
      } else {
        FPrevMouseUpTime = now;
        FPrevMouseButton = button;
        MouseDown(button, shift, x, y);
        // MouseDown may have freed the action, so the flag is tested before Click, and again
        // before UpdateHint.
        if (*alive && button == mbLeft && !FOptions->ClickOnMouseUp()) {
          Click();
          if (*alive) UpdateHint();
        }
      }
    }
  } catch (...) {
    if (*alive) {
      // Without this an exception would leave the counter above zero, and the action could never
      // complete a finish.
      --FActionActive;
      FPrevMouseDownPos = {x, y};
    }
    throw;
  }
  if (!*alive) return;
  --FActionActive;
  // Stored only after the handlers ran, so MouseDown still reads the point of the earlier press,
  // release or wheel turn.
  FPrevMouseDownPos = {x, y};
  CheckFinish();
}

void TBaseAction::OnMouseMoveEvent(void* sender, TShiftState shift, int32_t x, int32_t y) {
  try {
    MouseMoveBody(sender, shift, x, y);
  } catch (const EActionModalExit&) {
  }
}

void TBaseAction::MouseMoveBody(void* sender, TShiftState shift, int32_t x, int32_t y) {
  const TAlive alive = FAlive;
  // While a still bitmap is shown, plain hovering is ignored. Only a move with a button held goes
  // on, and that brings back live drawing further down.
  if (FControl && FControl->DrawFromBitmap() && !IsMouseBtnDown()) return;
  FShiftState = shift;
  // A release that happened outside the window is delivered first.
  for (TMouseButton b : {mbLeft, mbRight, mbMiddle}) {
    if (ButtonDown(b) && !shift.Contains(ButtonShiftFlag(b))) {
      // The release is delivered at the last known position, as the current one belongs to a
      // pointer that already has the button up. It can end the action, hence the test after it.
      OnMouseUpEvent(sender, b, shift, FMousePos.X, FMousePos.Y);
      if (!*alive) return;
    }
  }
  // A null sender marks a synthetic move from DoMove. It hides the near point and skips the
  // capture below, so a position set by code is not snapped elsewhere.
  if (!sender) FOptions->SetShowNearPoint(false);
  if (NavigationMove(x, y)) return;
  // Only the innermost action captures, before MouseMove so that the tool works with the new
  // point. A held button stops the capture unless it was forced, and an editor being typed into
  // keeps the point as it is.
  if (sender && (!IsMouseBtnDown() || FForceCalcPos3) && !FChildAction && !(FValueEditor && FValueEditor->Editing())) {
    // A real event at the position already handled is dropped entirely, including MouseMove.
    // MoveCursor stores its target in FPrevMousePos, so an event at that same spot ends here.
    if (x == FPrevMousePos.X && y == FPrevMousePos.Y) return;
    CapturePoint(x, y);
    if (!*alive) return;
  }
  if (!IsMouseBtnDown() && !FChildAction) {
    HighlightEdge(x, y);
    if (!*alive) return;
  }
  RunHeld(alive, [&] {
    if (FChildAction) {
      FChildAction->OnMouseMoveEvent(sender, shift, x, y);
    } else {
      const bool moved = x != FMousePos.X || y != FMousePos.Y;
      FMousePos = {x, y};
      if (FControl && IsMouseBtnDown() && FControl->DrawFromBitmap() && moved) FControl->SetDrawFromBitmap(false);
      if (!FControl || !FControl->DrawFromBitmap()) {
        if (NoneMouseBtnDown()) MouseHover();
        if (*alive) MouseMove(shift, x, y);
      }
      if (*alive) {
        // With a press at x = 100, x = 107 is not yet a move and x = 108 is. The flag then stays
        // set until the next press, even if the pointer returns.
        if (std::abs(x - FPrevMouseDownPos.X) > DragThreshold || std::abs(y - FPrevMouseDownPos.Y) > DragThreshold)
          FWasMoved = true;
        FPrevMousePos = {x, y};
      }
    }
  });
}

void TBaseAction::OnMouseUpEvent(void* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  try {
    MouseUpBody(sender, button, shift, x, y);
  } catch (const EActionModalExit&) {
  }
}

void TBaseAction::MouseUpBody(void* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const TAlive alive = FAlive;
  NavigationEndBorderDrag();
  FShiftState = shift;
  FPrevMouseUpTime = GetTickCount();
  FForceCalcPos3 = false;
  // A release without a recorded press is dropped, except for the middle button. The time above is
  // stored in either case.
  if (!ButtonDown(button) && button != mbMiddle) return;
  // Taken before the handlers run: an action already ending when the button came up opens no popup
  // menu.
  const bool wasFinishing = FFinishing;
  SetButton(button, false);
  if (FControl) FControl->ReleaseMouse();
  ++FActionActive;
  try {
    if (FChildAction) {
      FChildAction->OnMouseUpEvent(sender, button, shift, x, y);
    } else {
      if (button == mbLeft && !FWasMoved && FOptions->ClickOnMouseUp()) Click();
      if (*alive) MouseUp(button, shift, x, y);
    }
    if (*alive) {
      UpdateHint();
      FPrevMouseDownPos = {x, y};
    }
  } catch (...) {
    if (*alive) {
      --FActionActive;
      FPrevMouseDownPos = {x, y};
    }
    throw;
  }
  if (!*alive) return;
  --FActionActive;
  CheckFinish();
  if (!*alive || wasFinishing || button != mbRight) return;
  // Asked only after the counter was released, so an open menu does not itself hold back a finish.
  // A right drag or a running child suppresses it.
  if (!ActiveAction()->FWasMoved && FOptions->OnPopupMenu && !FChildAction) {
    BeforePopupMenu();
    if (*alive && FOptions->OnPopupMenu) FOptions->OnPopupMenu(x, y);
  }
}

void TBaseAction::OnMouseWheelEvent(void* sender, TShiftState shift, int32_t wheelDelta, const TPoint& mousePos,
                                    bool& handled) {
  const TAlive alive = FAlive;
  ++FActionActive;
  try {
    FShiftState = shift;
    if (FChildAction) {
      bool childHandled = false;
      // The child's answer is discarded: the wheel is reported as handled in every case, even when
      // an exception passes on.
      FChildAction->OnMouseWheelEvent(sender, shift, wheelDelta, mousePos, childHandled);
    } else {
      MouseWheel(shift, wheelDelta);
    }
  } catch (...) {
    if (*alive) {
      FPrevMouseDownPos = mousePos;
      --FActionActive;
    }
    handled = true;
    throw;
  }
  handled = true;
  if (!*alive) return;
  FPrevMouseDownPos = mousePos;
  --FActionActive;
  CheckFinish();
}

void TBaseAction::OnKeyDown(void* sender, uint16_t& key, TShiftState shift) {
  RunHeld(FAlive, [&] {
    FShiftState = shift;
    if (FChildAction)
      FChildAction->OnKeyDown(sender, key, shift);
    else
      KeyDown(key, shift);
  });
}

void TBaseAction::OnKeyUp(void* sender, uint16_t& key, TShiftState shift) {
  RunHeld(FAlive, [&] {
    FShiftState = shift;
    if (FChildAction)
      FChildAction->OnKeyUp(sender, key, shift);
    else
      KeyUp(key, shift);
  });
}

// ---- Ending ----

void TBaseAction::Finish() {
  FFinishing = true;
  CheckFinish();
}

void TBaseAction::Cancel() {
  // Set before Finish, because the finish handlers may read Canceled() and the action may be gone
  // when Finish returns.
  FCanceled = true;
  Finish();
}

void TBaseAction::Close() {
  if (CanClose()) Finish();
}

void TBaseAction::TryToCancel() {
  if (CanCancel()) Cancel();
}

void TBaseAction::PostFinish() {
  GetMsgReceiver()->Post(ActionFinishMessage);
}

void TBaseAction::FinishChild() {
  if (FChildAction) FChildAction->Finish();
}

void TBaseAction::CancelChild() {
  if (FChildAction) FChildAction->Cancel();
}

// A child that is finishing goes first; when ReleaseFinishedChild has removed it, its RunHeld
// calls this again for the owner. The counter raised here is not lowered, so nested calls during
// the teardown return at once.
void TBaseAction::CheckFinish() {
  if (!FFinishing || FActionActive != 0) return;
  if (FChildAction && FChildAction->FFinishing) return;
  ++FActionActive; // runs once
  if (FOnFinish) {
    // The handler may free the action and, with it, FOnFinish.
    const TActionNotifyEvent handler = FOnFinish;
    handler(this);
  } else
    Free(this);
}

// The reference passed in may be the member FAlive itself, which dies with the action, so a copy
// is taken before the work starts. Calls can nest; the finish completes when the outermost one
// brings the counter to zero.
void TBaseAction::RunHeld(const std::shared_ptr<bool>& alive, const std::function<void()>& work) {
  // The action may be freed by the work: alive tells, and then nothing of
  // it is touched.
  const TAlive keep = alive;
  ++FActionActive;
  try {
    work();
  } catch (...) {
    if (*keep) --FActionActive;
    throw;
  }
  if (!*keep) return;
  --FActionActive;
  CheckFinish();
}

void TBaseAction::SetOnFinish(TActionNotifyEvent handler) {
  try {
    FOnFinish = std::move(handler);
    if (FOnFinish) {
      const TAlive alive = FAlive;
      FinishHandlerChanged();
      // A finish that is still pending completes here through the new handler.
      // FinishHandlerChanged may already have ended the action, so the flag is checked first.
      if (*alive) CheckFinish();
    }
  } catch (const EActionModalExit&) {
  }
}

void TBaseAction::ReleaseFinishedChild(TBaseAction*) {
  if (!FChildAction) throw E3DError("Wrong child finishing");
  const TAlive alive = FAlive;
  RunHeld(alive, [&] {
    // The order matters. The child is still linked and readable in ChildFinishing, while in
    // ChildFinished the link is already empty, so a follow-up child can be started on this action.
    // An owner that is itself ending skips ChildFinished.
    ChildFinishing();
    TBaseAction* child = FChildAction;
    FChildAction = nullptr;
    Free(child);
    if (!FFinishing) ChildFinished();
    if (*alive && FOptions->AfterActionDestruction) FOptions->AfterActionDestruction(this);
    if (*alive) HintChanged();
    if (*alive) CursorChanged();
  });
}

// ---- Children and modal runs ----

TBaseAction* TBaseAction::RunSubAction(const TActionClass& action) {
  // New children are attached at the end of the chain, so an action has at most one child.
  if (FChildAction) return FChildAction->RunSubAction(action);
  if (FParams) FParams->BeginUpdate();
  try {
    TBaseAction* child = action.Create(this);
    BeforeSubAction();
    // Setting the handler can already finish the child. The result is then null, or the new child
    // if ChildFinished started one.
    child->SetOnFinish([this](TBaseAction* sender) { ReleaseFinishedChild(sender); });
  } catch (...) {
    if (FParams) FParams->EndUpdate();
    throw;
  }
  if (FParams) FParams->EndUpdate();
  // A child that finished while starting is already gone.
  return FChildAction;
}

void TBaseAction::RunModal(const TActionClass& action, TActionPredicate onStart) {
  if (FChildAction) {
    FChildAction->RunModal(action, std::move(onStart));
    return;
  }
  TBaseAction* child = RunSubAction(action);
  if (!child) return;
  const TAlive childAlive = child->FAlive;
  // The predicate's result is not used. It may end the child, so the flag taken above decides
  // whether there is anything left to wait for.
  if (onStart) onStart(child);
  if (!*childAlive) return;
  child->WaitForFinish();
  // The wait held the child's counter, so the finish that ended it completes only now. If the loop
  // stopped because the control terminated, no finish is pending and the child stays.
  child->CheckFinish();
}

std::shared_ptr<TBaseAction::TActionModalObject> TBaseAction::CreateModalObject() {
  if (FModalObj) throw E3DError("Action is already in modal state");
  // Holds the action for the whole wait: a Finish from a nested message only sets the flag, and
  // the wait loop sees it.
  ++FActionActive;
  FModalObj = std::make_shared<TActionModalObject>();
  return FModalObj;
}

void TBaseAction::ReleaseModalObject(const std::shared_ptr<TActionModalObject>& modal) {
  if (modal->Destroyed) return; // the action is gone
  --FActionActive;
  FModalObj.reset();
}

void TBaseAction::WaitForFinish() {
  if (!FControl) throw E3DError("Modal wait without a view control");
  const std::shared_ptr<TActionModalObject> modal = CreateModalObject();
  // Kept in a local because the action, and FControl with it, may be freed by any message handled
  // in the loop.
  IActionControl* control = FControl;
  try {
    for (;;) {
      control->HandleMessage();
      // Must be tested before FFinishing, which is a member of an action that may no longer exist.
      // The exception unwinds the frames above without returning into their normal path.
      if (modal->Destroyed) throw EActionModalExit();
      if (FFinishing || control->Terminated()) break;
    }
  } catch (...) {
    // An action freed while it waited is not touched again.
    if (!modal->Destroyed) ReleaseModalObject(modal);
    throw;
  }
  ReleaseModalObject(modal);
}

void TBaseAction::WaitAndFinish() {
  WaitForFinish();
  Finish();
}

// ---- Prompts and cursor ----

void TBaseAction::SetHintKind(const std::string& text, TInfoMessageKind kind) {
  FHint = text;
  FHintKind = kind;
  HintChanged();
}

void TBaseAction::HintFormat(const std::string& fmt, const TFormatArgs& args) {
  SetHintKind(FormatArgs(fmt, args), imkInfo);
}

void TBaseAction::HintChanged() {
  if (!FOptions->OnChangeHint) return;
  // The innermost action with a non-empty hint wins, whichever action called this. Clearing a
  // child's hint brings back its owner's, and when all are empty an empty text is sent.
  for (TBaseAction* a = ActiveAction(); a; a = a->FOwnerAction) {
    if (!a->FHint.empty()) {
      FOptions->OnChangeHint(a->FHint, a->FHintKind);
      return;
    }
  }
  FOptions->OnChangeHint(std::string(), imkInfo);
}

void TBaseAction::SetCursor(TActionCursor value) {
  FCursor = value;
  CursorChanged();
}

void TBaseAction::CursorChanged() {
  if (!FOptions->OnChangeCursor) {
    if (FControl) FControl->SetArrowCursor();
  } else {
    FOptions->OnChangeCursor(ActiveAction());
  }
}

// ---- Synthetic input ----

void TBaseAction::DoMove(int32_t x, int32_t y, TShiftState shift) {
  // Without force this does nothing while the pointer is outside the client area, but the move
  // below is still handled at x, y.
  MoveCursor(x, y, false);
  OnMouseMoveEvent(nullptr, shift, x, y);
}

void TBaseAction::DoClick(TShiftState shift) {
  const TAlive alive = FAlive;
  const TPoint p = FPrevMousePos;
  if (FControl) FControl->SetCursorPos(p);
  TBaseAction* root = FRootAction;
  TShiftState down = shift;
  down.Include(ssLeft);
  RunHeld(alive, [&] {
    // The press enters at the root, so the whole chain keeps its button state in step, as with
    // real input. The left flag is set for the press and left as given for the release; if the
    // press freed this action, no release is sent.
    root->OnMouseDownEvent(nullptr, mbLeft, down, p.X, p.Y);
    if (*alive) root->OnMouseUpEvent(nullptr, mbLeft, shift, p.X, p.Y);
  });
}

bool TBaseAction::MoveCursor(int32_t x, int32_t y, bool force) {
  if (!force && (!FControl || !FControl->CursorInClientArea())) return false;
  FMousePos = {x, y};
  FPrevMousePos = FMousePos;
  if (FControl) FControl->SetCursorPos(FMousePos);
  return true;
}

// ---- Options, notices, helpers ----

void TBaseAction::ActionOptionsChanged() {
  for (TBaseAction* a = this; a; a = a->FChildAction)
    a->OptionsChanged();
}

TCamera3D* TBaseAction::GetCamera() const {
  return FDS ? FDS->Camera() : nullptr;
}

IActionNotificationWindow* TBaseAction::GetNotifyWindow() const {
  return FOptions->NotifyWnd();
}

void TBaseAction::RebuildObject(TObject3D* obj) {
  if (!obj) return;
  TObject3D* top = obj;
  // The climb stops at the first owner that is not a Boolean operation. For an object in a
  // subtraction inside a union the union is built, but not an operation beyond a plain group.
  while (top->Owner() && dynamic_cast<TCSGOperation*>(top->Owner()))
    top = top->Owner();
  top->Build();
}

TActionMsgReceiver* TBaseAction::GetMsgReceiver() {
  if (!FMsgReceiver) {
    FMsgReceiver = std::make_unique<TActionMsgReceiver>(FControl);
    // Capturing this is sound because the action owns the receiver and destroys it in its own
    // destructor, which drops the messages still queued.
    FMsgReceiver->OnMessage = [this](uint32_t id) { HandleActionMessage(id); };
  }
  return FMsgReceiver.get();
}

void TBaseAction::SetManageSelection(bool value) {
  FManageSelection = value;
  if (value && FModel) {
    FModel->UnSelectAll(nullptr);
    FModel->UnHighlightAll();
  }
}

// ---- Value editors ----

void TBaseAction::SetValueEditor(TActionValueEditor* editor) {
  if (FValueEditor == editor) return;
  // The editor losing the focus also leaves its typing state; otherwise MouseMoveBody could find
  // it still editing when it is focused again and hold back the point capture.
  if (FValueEditor) FValueEditor->FEditing = false;
  FValueEditor = editor;
  if (FControl) FControl->Repaint();
}

void TBaseAction::DrawValueEditors() {
  for (TActionValueEditor* e : FValueEditors)
    if (e->Visible()) e->Draw();
}

// ---- Designer hooks ----

void TBaseAction::DoBeforeDrawModel(TRenderer* render) {
  // The walk goes from owner to child, so an inner action draws after the outer ones. Actions that
  // are ending are skipped, but their children still draw.
  for (TBaseAction* a = this; a; a = a->FChildAction)
    if (!a->FFinishing) a->BeforeDrawModel(render);
}

void TBaseAction::DoAfterDrawModel(TRenderer* render) {
  for (TBaseAction* a = this; a; a = a->FChildAction)
    if (!a->FFinishing) a->AfterDrawModel(render);
}

void TBaseAction::DoPaint2D() {
  for (TBaseAction* a = this; a; a = a->FChildAction)
    if (!a->FFinishing) a->Paint2D();
}

void TBaseAction::DoSelectionChanged(TObject3D* obj) {
  // The child is told before its owner. Unlike camera changes, selection changes are passed on
  // even while an action is starting or ending.
  if (FChildAction) FChildAction->DoSelectionChanged(obj);
  SelectionChanged(obj);
}

void TBaseAction::DoCameraChange() {
  if (!FActionCreated || FFinishing) return;
  if (FChildAction) FChildAction->DoCameraChange();
  CameraChanged();
}

} // namespace orv
