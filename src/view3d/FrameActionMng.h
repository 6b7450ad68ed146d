// FrameActionMng: the action framework. An action (TBaseAction) is the tool
// that owns the mouse and keyboard of one 3D view. The view control routes
// its events to the root action, which hands them down its chain of child
// actions to the innermost (active) one. An action ends through the finish
// protocol: a finish asked for while any of the action's frames are on the
// stack (busy counter above zero) completes when the last of them unwinds,
// so an action is never freed under its own feet. Modal runs wait in a
// nested message loop of the control.
//
// Actions are made and freed through their class (TActionClass): Create
// constructs and runs AfterConstruction, Free runs BeforeDestruction and
// deletes. A derived action declares ORV_ACTION_CLASS(TName) and inherits
// the two constructors (using TBaseAction::TBaseAction).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/FormatArgs.h"
#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"
#include "geometry/Geometry2D.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Types.h"
#include "platform/Exceptions.h"
#include "view3d/ActionControl.h"

namespace orv {

class TBaseAction;
class TActionOptions;
class TActionValueEditor;
class TDesigner3D;
class TModel3D;
class TGLCanvas;
class TRenderer;
class TViewport3D;
class TObject3D;
class T3DEdge;
class TParamAnchor;
class TUndo3D;
class IActionNotificationWindow;

// The normal way out of a modal wait whose action was destroyed.
class EActionModalExit : public Exception {
public:
  EActionModalExit() : Exception("Modal action exit") {}
  using Exception::Exception;
};

enum TActionCursor : uint8_t { acPicker, acPointer };
// Camera drag mode of the navigation.
enum TModelTransformation : uint8_t { amNone, amMove, amRotate, amScale };
// The cursor over the viewport borders.
enum TBorderCursor : uint8_t { bcDefault, bcSizeAll, bcSizeWE, bcSizeNS };

using TActionNotifyEvent = std::function<void(TBaseAction* sender)>;
using TActionMessageHandler = std::function<void(uint32_t messageID)>;
using TActionPredicate = std::function<bool(TBaseAction* action)>;

// The message of PostFinish.
constexpr uint32_t ActionFinishMessage = 1025;

// The receiver of an action's own messages: Post queues the message on the
// control (it is handled after the current event), Send handles it at once.
// A message still queued when the receiver is freed is dropped.
class TActionMsgReceiver {
public:
  explicit TActionMsgReceiver(IActionControl* control);
  ~TActionMsgReceiver();
  TActionMsgReceiver(const TActionMsgReceiver&) = delete;
  TActionMsgReceiver& operator=(const TActionMsgReceiver&) = delete;

  void Post(uint32_t id);
  void Send(uint32_t id);
  TActionMessageHandler OnMessage;

private:
  IActionControl* FMsgHandler;
  std::shared_ptr<TActionMsgReceiver*> FToken;
};

// An action class: its name (the key of its settings), its two virtual
// constructors and its class operations.
class TActionClass {
public:
  using TRootFactory = TBaseAction* (*)(IActionControl*, IDynParameters*, TActionOptions*, TUndo3D*);
  using TChildFactory = TBaseAction* (*)(TBaseAction*);
  using TPrettyName = std::string (*)();
  using TCanActivate = bool (*)(TModel3D*);

  TActionClass(std::string name, TRootFactory root, TChildFactory child, TPrettyName pretty, TCanActivate can)
      : FName(std::move(name)), FRoot(root), FChild(child), FPretty(pretty), FCanActivate(can) {}
  template <class T> static TActionClass Make(const char* name);

  const std::string& Name() const { return FName; }
  // A root action of the class, constructed and initialised.
  TBaseAction* Create(IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo) const;
  // A child of owner, constructed and initialised.
  TBaseAction* Create(TBaseAction* owner) const;
  std::string PrettyActionName() const { return FPretty(); }
  bool CanActivateAction(TModel3D* model) const { return FCanActivate(model); }
  bool operator==(const TActionClass& o) const { return this == &o; }

private:
  std::string FName;
  TRootFactory FRoot;
  TChildFactory FChild;
  TPrettyName FPretty;
  TCanActivate FCanActivate;
};

#define ORV_ACTION_CLASS(TName)                                                                                        \
public:                                                                                                                \
  static const ::orv::TActionClass& Class() {                                                                          \
    static const ::orv::TActionClass cls = ::orv::TActionClass::Make<TName>(#TName);                                   \
    return cls;                                                                                                        \
  }                                                                                                                    \
  const ::orv::TActionClass& ActionClass() const override {                                                            \
    return Class();                                                                                                    \
  }

// Frees an action the way its class does (BeforeDestruction, then delete).
struct TActionDeleter {
  void operator()(TBaseAction* action) const;
};
using TActionPtr = std::unique_ptr<TBaseAction, TActionDeleter>;

class TBaseAction {
public:
  // The object a modal wait watches; the destructor of the waiting action
  // marks it.
  struct TActionModalObject {
    bool Destroyed = false;
  };

  // A root action on the control's designer. Without options the action
  // makes default options of its own (no store, no material base).
  TBaseAction(IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo);
  // A child of owner: it becomes the owner's child action.
  explicit TBaseAction(TBaseAction* owner);
  TBaseAction(const TBaseAction&) = delete;
  TBaseAction& operator=(const TBaseAction&) = delete;

  static const TActionClass& Class();
  virtual const TActionClass& ActionClass() const;
  // Frees the action (and its chain).
  static void Free(TBaseAction* action);

  // ---- Virtual operations (in the order of the contract) ----
  virtual void InitAction();
  virtual void DoneAction();
  virtual void FinishHandlerChanged() {}
  virtual void SaveSettings(TXmlNode node) {}
  virtual void LoadSettings(TXmlNode node) {}
  virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void MouseMove(TShiftState shift, int32_t x, int32_t y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void MouseWheel(TShiftState shift, int32_t wheelDelta);
  virtual void DblClick(TMouseButton button, int32_t x, int32_t y) {}
  virtual void MouseHover() {}
  virtual void Click() {}
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void BeforeDrawModel(TRenderer* render) {}
  virtual void AfterDrawModel(TRenderer* render);
  virtual void Paint2D();
  virtual void DrawView2D(TViewport3D* viewport);
  virtual void HandleActionMessage(uint32_t messageID);
  virtual void SelectionChanged(TObject3D* obj) {}
  virtual void CameraChanged() {}
  virtual void OptionsChanged() {}
  virtual void BeforeSubAction() {}
  virtual void ChildFinishing() {}
  virtual void ChildFinished() {}
  virtual void UpdateHint() {}
  virtual void BeforePopupMenu();
  virtual bool AcceptEdge(T3DEdge* edge) { return true; }
  virtual bool AcceptBindingPoint(const TVector3d& point, TObject3D* obj) { return true; }
  virtual void ProjectPoint(const TVector3d& src, TVector3d& dst);
  virtual void UpdateNotifications();
  virtual void ValueEditorChanged() {}
  virtual void ValueEditorEnter() {}
  static std::string PrettyActionName() { return std::string(); }
  static bool CanActivateAction(TModel3D* model) { return true; }
  virtual void BeforeUndoRedo(bool& finish) { finish = true; }
  virtual void AfterUndoRedo();
  virtual bool FindBindingPoint(const TPoint& cur, double distance, TVector3d& pos, TBindPointType& pointType,
                                TParamAnchor* anchor);
  virtual bool FindPointOnEdge(const TVector3d& src, TVector3d& pos);
  virtual bool FindEdgeMiddle(const TPoint& cur, TVector3d& pos, TParamAnchor* anchor);
  virtual T3DEdge* FindEdge(const TPoint& cursorPos);
  virtual TBaseAction* RunSubAction(const TActionClass& action);
  virtual bool CanClose() { return true; }
  virtual bool CanCancel();

  // ---- Event entry points (bound by the control) ----
  // Press, move and release swallow EActionModalExit; wheel and keys let it
  // pass to the control.
  void OnMouseDownEvent(void* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  void OnMouseMoveEvent(void* sender, TShiftState shift, int32_t x, int32_t y);
  void OnMouseUpEvent(void* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  void OnMouseWheelEvent(void* sender, TShiftState shift, int32_t wheelDelta, const TPoint& mousePos, bool& handled);
  void OnKeyDown(void* sender, uint16_t& key, TShiftState shift);
  void OnKeyUp(void* sender, uint16_t& key, TShiftState shift);

  // ---- Ending ----
  void Finish();
  void Cancel();
  void Close();
  void TryToCancel();
  // Finishes after the current event (message 1025 to the own receiver).
  void PostFinish();
  void FinishChild();
  void CancelChild();
  // Completes a pending finish once nothing holds the action: calls
  // OnFinish, or frees the action when no handler is set. The action may
  // be gone when this returns.
  void CheckFinish();
  // Runs an event's work with the action held (not finished meanwhile);
  // then, while the action still exists, releases it and completes a
  // pending finish. An exception of the work passes on.
  void RunHeld(const std::shared_ptr<bool>& alive, const std::function<void()>& work);
  void WaitForFinish();
  void WaitAndFinish();
  // The owner's side of a child's finish (the child's OnFinish).
  void ReleaseFinishedChild(TBaseAction* sender);
  const TActionNotifyEvent& OnFinish() const { return FOnFinish; }
  void SetOnFinish(TActionNotifyEvent handler);

  // ---- Children and modal runs ----
  void RunModal(const TActionClass& action, TActionPredicate onStart = nullptr);

  // ---- Prompts and cursor ----
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value) { SetHintKind(value, imkInfo); }
  void SetBlinkHint(const std::string& value) { SetHintKind(value, imkHint); }
  void SetErrorHint(const std::string& value) { SetHintKind(value, imkError); }
  TInfoMessageKind HintKind() const { return FHintKind; }
  void HintFormat(const std::string& fmt, const TFormatArgs& args);
  void HintChanged();
  TActionCursor Cursor() const { return FCursor; }
  void SetCursor(TActionCursor value);
  void CursorChanged();

  // ---- Synthetic input ----
  void DoMove(int32_t x, int32_t y, TShiftState shift);
  void DoMove(int32_t x, int32_t y) { DoMove(x, y, FShiftState); }
  void DoMove(TShiftState shift) { DoMove(FPrevMousePos.X, FPrevMousePos.Y, shift); }
  void DoMove() { DoMove(FPrevMousePos.X, FPrevMousePos.Y, FShiftState); }
  void DoClick(TShiftState shift);
  void DoClick() { DoClick(FShiftState); }
  bool MoveCursor(int32_t x, int32_t y, bool force);

  void ActionOptionsChanged();
  void UpdateNotifyWnd() { UpdateNotifications(); }
  void HideEdge();

  // ---- Helpers for derived actions ----
  TCamera3D* GetCamera() const;
  IActionNotificationWindow* GetNotifyWindow() const;
  // Builds the outermost Boolean operation that contains the object (the
  // object itself when none does).
  void RebuildObject(TObject3D* obj);
  TActionMsgReceiver* GetMsgReceiver();

  // ---- Properties ----
  TDesigner3D* DS() const { return FDS; }
  TModel3D* Model() const { return FModel; }
  TGLCanvas* Canvas() const { return FCanvas; }
  IActionControl* Control() const { return FControl; }
  void* Handler() const { return FHandler; }
  void SetHandler(void* value) { FHandler = value; }
  IDynParameters* Params() const { return FParams; }
  TActionOptions* Options() const { return FOptions; }
  TUndo3D* Undo() const { return FUndo; }
  TBaseAction* ChildAction() const { return FChildAction; }
  TBaseAction* OwnerAction() const { return FOwnerAction; }
  TBaseAction* ActiveAction();
  TBaseAction* RootAction() const { return FRootAction; }
  bool LeftBtnDown() const { return FLeftBtnDown; }
  bool RightBtnDown() const { return FRightBtnDown; }
  bool MiddleBtnDown() const { return FMiddleBtnDown; }
  bool IsMouseBtnDown() const { return FLeftBtnDown || FRightBtnDown || FMiddleBtnDown; }
  bool NoneMouseBtnDown() const;
  const TPoint& MousePos() const { return FMousePos; }
  T2DPoint ScreenPos() const { return {double(FMousePos.X), double(FMousePos.Y)}; }
  int32_t MouseX() const { return FMousePos.X; }
  int32_t MouseY() const { return FMousePos.Y; }
  const TPoint& PrevMousePos() const { return FPrevMousePos; }
  const TPoint& PrevMouseDownPos() const { return FPrevMouseDownPos; }
  bool WasMoved() const { return FWasMoved; }
  TShiftState ShiftState() const { return FShiftState; }
  bool Canceled() const { return FCanceled; }
  bool Finishing() const { return FFinishing; }
  bool ShowPoints() const { return FShowPoints; }
  void SetShowPoints(bool v);
  bool ShowEdges() const { return FShowEdges; }
  void SetShowEdges(bool v);
  bool IgnoreGrid() const { return FIgnoreGrid; }
  void SetIgnoreGrid(bool v) { FIgnoreGrid = v; }
  double EdgeSearchDistance() const { return FEdgeSearchDistance; }
  void SetEdgeSearchDistance(double v) { FEdgeSearchDistance = v; }
  // 500 pixels when set, 10 when cleared; reads true above 11 pixels.
  bool LargeEdgeSearchDistance() const { return FEdgeSearchDistance > 11; }
  void SetLargeEdgeSearchDistance(bool value) { FEdgeSearchDistance = value ? 500 : 10; }
  // The position editor of the parameter panel (may be nil).
  IDynPos* Pos3Editor() const { return FPos3; }
  // The current point in model coordinates; it is kept in the designer's
  // user coordinate system, in the position editor or else in the options.
  TVector3d Pos3() const;
  void SetPos3(const TVector3d& value);
  // The position was typed into the panel: the pointer follows it.
  void Pos3Changed();
  bool PointAvailable() const;
  void SetPointAvailable(bool value);
  bool PointAvailableDraw() const;
  void SetPointAvailableDraw(bool value);
  // Repaints when the drawn state or the type changes.
  void SetPointParams(bool available, bool draw, TBindPointType pointType);
  // Capture runs also while a button is held, until the next release.
  void ForceCalcPos3() { FForceCalcPos3 = true; }
  void BeginOrtho3(const TVector3d& src);
  void BeginOrtho3();
  void EndOrtho3() { FOrthoActive = false; }
  bool OrthoActive() const { return FOrthoActive; }
  // The ortho locking of a plane point against the ortho origin (when
  // ortho is enabled and on).
  TVector3d ApplyOrtho(const TVector3d& point) const;
  // Cursor jumps; each ends with a move handling without a sender.
  void CursorToClosestPoint();
  void CursorToClosestLine();
  void CursorToMiddleOfLine();
  // Pans the camera so that a point outside the control comes 20 pixels
  // inside its nearest border; x and y follow.
  void AdjustPointAndCameraToViewport(int32_t& x, int32_t& y);
  // Rounds the point onto the grid in view coordinates (when active).
  TVector3d SnapToGrid(const TVector3d& pos) const;
  bool GridActive() const;
  void DrawGrid();
  void DrawEdge(TRenderer* render, const T3DEdge* edge);
  // Color clNone: the capture pen of the options.
  void DrawBindingPointMarker(TBindPointType pointType, TColor color, double x, double y, double scale);
  bool GridDrawn() const { return FDrawGrid; }
  bool GridLinesDrawn() const { return FDrawGridLines; }
  // The middle-button view gesture.
  bool ShowViewSelection() const { return FShowViewSelection; }
  int32_t SelectViewIndex() const { return FSelectViewIndex; }
  bool MiddleRotate() const { return FMiddleRotate; }
  TModelTransformation Transform() const { return FTransform; }
  void DrawViewSelection();
  // Viewport borders under a client point (relative positions).
  bool FindViewportBorder(int32_t x, int32_t y, bool& vertical, bool& horizontal, double& xPos, double& yPos) const;
  void MoveViewportBorder(int32_t x, int32_t y);
  bool MovingViewBorder() const { return FMoveViewBorder; }
  // The cursor shape while hovering a viewport border.
  TBorderCursor BorderCursor(int32_t x, int32_t y) const;
  TParamAnchor* ParAnchor() const { return FParAnchor.get(); }
  bool DoNotProjectPoint() const { return FDoNotProjectPoint; }
  void SetDoNotProjectPoint(bool v) { FDoNotProjectPoint = v; }
  const TVector3d& OrthoPos() const { return FOrthoPos; }
  T3DEdge* Edge() const;
  bool DisableDrawEdge() const { return FDisableDrawEdge; }
  void SetDisableDrawEdge(bool v) { FDisableDrawEdge = v; }
  TProjection3d Projection3d() const;
  void SetProjection3d(TProjection3d value);
  bool DisableMiddleButtonChangeView() const { return FDisableMiddleButtonChangeView; }
  void SetDisableMiddleButtonChangeView(bool v) { FDisableMiddleButtonChangeView = v; }
  bool DisableRotation() const { return FDisableRotation; }
  void SetDisableRotation(bool v) { FDisableRotation = v; }
  bool ManageSelection() const { return FManageSelection; }
  // Switching it on clears the model's selection and highlight.
  void SetManageSelection(bool value);
  bool EventsInstalled() const { return FEventsInstalled; }
  bool ActionCreated() const { return FActionCreated; }
  int32_t BusyCount() const { return FActionActive; }
  bool IsModal() const { return FModalObj != nullptr; }

  // ---- Value editors (see ActionValueEditor) ----
  TActionValueEditor* ValueEditor() const { return FValueEditor; }
  // Focuses the editor (nil: none) and repaints.
  void SetValueEditor(TActionValueEditor* editor);
  const std::vector<TActionValueEditor*>& ValueEditors() const { return FValueEditors; }

protected:
  // The destructor body; actions are freed through Free.
  virtual ~TBaseAction();
  void AfterConstruction();
  void BeforeDestruction();

  // An undo group of the action that its destruction closes.
  void SetUndoGroup(bool value) { FUndoGroup = value; }
  bool UndoGroup() const { return FUndoGroup; }
  void SetHintKind(const std::string& text, TInfoMessageKind kind);

  // Left press handled before the action sees it: a press on a value
  // editor focuses it, and the viewport gestures of the navigation.
  bool HandleViewportClick(int32_t x, int32_t y);
  // Draws the value editors of the action.
  void DrawValueEditors();

  // The steps of the event routing that the navigation (camera drag, view
  // gesture, viewport borders) and the point capture (capture and edge
  // highlight) implement; a tool may replace them.
  virtual bool NavigationViewportClick(int32_t x, int32_t y);
  virtual bool NavigationMove(int32_t x, int32_t y);
  virtual void NavigationEndBorderDrag();
  virtual void CapturePoint(int32_t x, int32_t y);
  virtual void HighlightEdge(int32_t x, int32_t y);
  // The selection window from the press point to the pointer: outline in
  // the selection colour, fill at 25 % by the drag direction.
  void DrawSelectionWindow();
  // The markers of the current and the forthcoming point.
  void DrawPointMarkers();
  // Puts the logical pointer of the chain (and the screen pointer) at p
  // and runs the move handling without a sender.
  void JumpPointer(const TPoint& p);

private:
  friend class TActionClass;
  friend class TActionValueEditor;
  friend struct TActionDeleter;

  void InitRoot(IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo);
  void InstallHooks();
  void RemoveHooks();
  void SetButton(TMouseButton button, bool down);
  bool ButtonDown(TMouseButton button) const;
  void MouseDownBody(void* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  void MouseMoveBody(void* sender, TShiftState shift, int32_t x, int32_t y);
  void MouseUpBody(void* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  std::shared_ptr<TActionModalObject> CreateModalObject();
  void ReleaseModalObject(const std::shared_ptr<TActionModalObject>& modal);
  void DoBeforeDrawModel(TRenderer* render);
  void DoAfterDrawModel(TRenderer* render);
  void DoPaint2D();
  void DoSelectionChanged(TObject3D* obj);
  void DoCameraChange();

  TDesigner3D* FDS = nullptr;
  TModel3D* FModel = nullptr;
  IActionControl* FControl = nullptr;
  IDynParameters* FParams = nullptr;
  TActionOptions* FOptions = nullptr;
  TUndo3D* FUndo = nullptr;
  std::shared_ptr<TActionModalObject> FModalObj;
  TActionValueEditor* FValueEditor = nullptr;
  std::vector<TActionValueEditor*> FValueEditors;
  std::string FHint;
  TInfoMessageKind FHintKind = imkInfo;
  TBaseAction* FOwnerAction = nullptr;
  TBaseAction* FChildAction = nullptr;
  TBaseAction* FRootAction = nullptr;
  bool FEventsInstalled = false;
  bool FActionCreated = false;
  bool FFinishing = false;
  int32_t FActionActive = 0;
  bool FCanceled = false;
  bool FUndoGroup = false;
  bool FLeftBtnDown = false;
  bool FRightBtnDown = false;
  bool FMiddleBtnDown = false;
  TShiftState FShiftState;
  bool FWasMoved = false;
  TPoint FMousePos;
  TPoint FPrevMousePos;
  TPoint FPrevMouseDownPos;
  uint32_t FPrevMouseUpTime = 0;
  TMouseButton FPrevMouseButton = mbLeft;
  TActionCursor FCursor = acPicker;
  TActionNotifyEvent FOnFinish;
  IDynPos* FPos3 = nullptr;
  bool FOrthoActive = false;
  TVector3d FOrthoPos{0, 0, 0};
  bool FForceCalcPos3 = false;
  bool FShowPoints = false;
  bool FShowEdges = false;
  bool FEdgeAvailable = false;
  std::unique_ptr<TParamAnchor> FParAnchor;
  double FEdgeSearchDistance = 10;
  TModelTransformation FTransform = amNone;
  bool FDisableRotation = false;
  bool FDisableMiddleButtonChangeView = false;
  bool FDoNotProjectPoint = false;
  bool FIgnoreGrid = false;
  bool FDrawGrid = false;
  bool FDrawGridLines = false;
  bool FDisableDrawEdge = false;
  bool FShowViewSelection = false;
  TPoint FViewSelectionPos;
  bool FMiddleRotate = false;
  int32_t FSelectViewIndex = -1;
  bool FManageSelection = false;
  bool FMoveViewBorder = false;
  bool FMoveViewX = false;
  bool FMoveViewY = false;
  int32_t FMoveViewXPos = 0;
  int32_t FMoveViewYPos = 0;
  double FMoveViewXRel = 0;
  double FMoveViewYRel = 0;
  std::unique_ptr<TActionMsgReceiver> FMsgReceiver;
  TGLCanvas* FCanvas = nullptr;
  void* FHandler = nullptr;

  // Options made by a root given none; shared with its children.
  std::unique_ptr<TActionOptions> FOwnOptions;
  // The camera-change handler found when the hooks were installed.
  std::function<void(TCamera3D*)> FPrevCameraChange;
  // Cleared by the destructor: frames still on the stack check it before
  // touching the action again.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

template <class T> TActionClass TActionClass::Make(const char* name) {
  return TActionClass(
      name,
      [](IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo) -> TBaseAction* {
        return new T(gl, params, options, undo);
      },
      [](TBaseAction* owner) -> TBaseAction* { return new T(owner); }, &T::PrettyActionName, &T::CanActivateAction);
}

} // namespace orv
