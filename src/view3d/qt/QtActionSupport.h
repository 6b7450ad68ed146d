// QtActionSupport: the Qt side of what actions need of their view control:
// queued calls handled after the current event, one turn of a nested
// message loop, the system double-click time, and the translation of Qt's
// input events into the actions' buttons, shift states and key codes.
#pragma once

#include <QtCore/QObject>
#include <QtCore/Qt>

#include <cstdint>
#include <functional>
#include <string>

#include "view3d/ActionControl.h"

class QMouseEvent;
class QWheelEvent;
class QKeyEvent;

namespace orv {

class TBaseAction;

// Queues the call on the receiver's thread; it runs after the current event.
void QtPostCall(QObject* receiver, std::function<void()> call);
// Handles the pending events, waiting for one when none is queued.
void QtHandleMessage();
// The application is going down (or there is none).
bool QtTerminated();
// The double-click interval of the platform's style hints, in milliseconds.
uint32_t QtDoubleClickTime();

TShiftState QtShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// False for buttons the actions do not know.
bool QtMouseButton(Qt::MouseButton button, TMouseButton& result);
// The virtual-key code of a Qt key (digits, letters, editing and function
// keys); 0 for keys without one.
uint16_t QtKeyToVirtualKey(int key);

// Routes a view's Qt input events to its root action. Qt lets no exception
// through its event dispatch, so every handler catches: the end of a modal
// wait (EActionModalExit) quietly, anything else goes to OnError (by
// default an error box). A double click of Qt is a press to the actions,
// which tell double presses apart themselves. Key events are accepted when
// the action consumed the key.
class TQtActionRouter {
public:
  using TRootGetter = std::function<TBaseAction*()>;
  using TErrorHandler = std::function<void(const std::string& message)>;

  explicit TQtActionRouter(TRootGetter root, void* sender = nullptr) : FRoot(std::move(root)), FSender(sender) {}

  void MousePress(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void MouseRelease(QMouseEvent* event);
  void Wheel(QWheelEvent* event);
  void KeyPress(QKeyEvent* event);
  void KeyRelease(QKeyEvent* event);

  TErrorHandler OnError;

private:
  template <class F> void Guarded(F&& call);
  TRootGetter FRoot;
  void* FSender;
};

} // namespace orv
