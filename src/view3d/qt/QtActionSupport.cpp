/*
 * Turns Qt mouse, wheel and key events into calls on a root action and supplies the event-loop
 * helpers that an action's control needs. Each router handler translates the event into the
 * action's own terms, then passes a call to Guarded, which fetches the current root and catches
 * what the call throws. The wheel and key handlers afterwards set the event's accepted flag from a
 * local variable the action may have changed; an event left ignored goes on to the parent widget.
 */
#include "view3d/qt/QtActionSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QMetaObject>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtGui/QWheelEvent>

#include "base/MessageDialogs.h"
#include "view3d/FrameActionMng.h"

namespace orv {

void QtPostCall(QObject* receiver, std::function<void()> call) {
  // The queued connection makes this return at once even on the receiver's own thread. If the
  // receiver is destroyed first, Qt drops the call.
  QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

void QtHandleMessage() {
  QEventLoop loop;
  loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool QtTerminated() {
  return !QCoreApplication::instance() || QCoreApplication::closingDown();
}

uint32_t QtDoubleClickTime() {
  // Style hints need a GUI application; under a plain QCoreApplication, or with none, the cast
  // gives null and 400 ms is used.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 400;
  return static_cast<uint32_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

TShiftState QtShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s;
  if (modifiers & Qt::ShiftModifier) s.Include(ssShift);
  if (modifiers & Qt::AltModifier) s.Include(ssAlt);
  if (modifiers & Qt::ControlModifier) s.Include(ssCtrl);
  if (buttons & Qt::LeftButton) s.Include(ssLeft);
  if (buttons & Qt::RightButton) s.Include(ssRight);
  if (buttons & Qt::MiddleButton) s.Include(ssMiddle);
  return s;
}

bool QtMouseButton(Qt::MouseButton button, TMouseButton& result) {
  switch (button) {
  case Qt::LeftButton: result = mbLeft; return true;
  case Qt::RightButton: result = mbRight; return true;
  case Qt::MiddleButton: result = mbMiddle; return true;
  default: return false;
  }
}

uint16_t QtKeyToVirtualKey(int key) {
  // Qt's codes for digits and capital letters equal their ASCII codes, so Key_A passes through as
  // 65.
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return uint16_t(key);
  // F5 gives 112 + 4 = 116, and F24 gives 135.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return uint16_t(112 + (key - Qt::Key_F1));
  switch (key) {
  case Qt::Key_Backspace: return 8;
  case Qt::Key_Tab:
  case Qt::Key_Backtab: return 9;
  case Qt::Key_Return:
  case Qt::Key_Enter: return 13;
  case Qt::Key_Shift: return 16;
  case Qt::Key_Control: return 17;
  case Qt::Key_Alt: return 18;
  case Qt::Key_Escape: return 27;
  case Qt::Key_Space: return 32;
  case Qt::Key_PageUp: return 33;
  case Qt::Key_PageDown: return 34;
  case Qt::Key_End: return 35;
  case Qt::Key_Home: return 36;
  case Qt::Key_Left: return 37;
  case Qt::Key_Up: return 38;
  case Qt::Key_Right: return 39;
  case Qt::Key_Down: return 40;
  case Qt::Key_Insert: return 45;
  case Qt::Key_Delete: return 46;
  // The decimal separator of the value editors.
  case Qt::Key_Comma:
  case Qt::Key_Period: return 44;
  default: return 0;
  }
}

// ---- TQtActionRouter ----

template <class F> void TQtActionRouter::Guarded(F&& call) {
  // The root is asked for at every event, so a newly set action takes effect with the next one;
  // without a root the call is skipped.
  TBaseAction* root = FRoot ? FRoot() : nullptr;
  if (!root) return;
  try {
    call(root);
  } catch (const EActionModalExit&) {
    // The normal end of a modal wait whose action was switched off.
  } catch (const std::exception& e) {
    if (OnError)
      OnError(e.what());
    else
      TDialogs::ErrBox(e.what());
  } catch (...) {
    if (OnError)
      OnError("Unknown error");
    else
      TDialogs::ErrBox("Unknown error");
  }
}

void TQtActionRouter::MousePress(QMouseEvent* event) {
  TMouseButton button;
  if (!QtMouseButton(event->button(), button)) return;
  const QPoint p = event->position().toPoint();
  const TShiftState shift = QtShiftState(event->modifiers(), event->buttons());
  Guarded([&](TBaseAction* root) { root->OnMouseDownEvent(FSender, button, shift, p.x(), p.y()); });
}

void TQtActionRouter::MouseMove(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const TShiftState shift = QtShiftState(event->modifiers(), event->buttons());
  Guarded([&](TBaseAction* root) { root->OnMouseMoveEvent(FSender ? FSender : this, shift, p.x(), p.y()); });
}

void TQtActionRouter::MouseRelease(QMouseEvent* event) {
  TMouseButton button;
  if (!QtMouseButton(event->button(), button)) return;
  const QPoint p = event->position().toPoint();
  // Qt leaves the released button out of buttons(), so shift lacks it here although a press
  // includes it; the button argument names it.
  const TShiftState shift = QtShiftState(event->modifiers(), event->buttons());
  Guarded([&](TBaseAction* root) { root->OnMouseUpEvent(FSender, button, shift, p.x(), p.y()); });
}

void TQtActionRouter::Wheel(QWheelEvent* event) {
  const QPoint p = event->position().toPoint();
  const TShiftState shift = QtShiftState(event->modifiers(), event->buttons());
  const int32_t delta = event->angleDelta().y();
  bool handled = false;
  Guarded([&](TBaseAction* root) { root->OnMouseWheelEvent(FSender, shift, delta, TPoint{p.x(), p.y()}, handled); });
  // handled stays false without a root, or when the action throws before setting it, and the event
  // is then ignored.
  event->setAccepted(handled);
}

void TQtActionRouter::KeyPress(QKeyEvent* event) {
  uint16_t key = QtKeyToVirtualKey(event->key());
  if (key == 0) {
    event->ignore();
    return;
  }
  const TShiftState shift = QtShiftState(event->modifiers(), Qt::NoButton);
  Guarded([&](TBaseAction* root) { root->OnKeyDown(FSender, key, shift); });
  // The action reports a consumed key by zeroing it: Escape goes in as 27 and is accepted only if
  // 0 comes back. Keys without a code have already returned above, so their 0 is not mistaken for
  // consumption.
  event->setAccepted(key == 0);
}

void TQtActionRouter::KeyRelease(QKeyEvent* event) {
  uint16_t key = QtKeyToVirtualKey(event->key());
  if (key == 0) {
    event->ignore();
    return;
  }
  const TShiftState shift = QtShiftState(event->modifiers(), Qt::NoButton);
  Guarded([&](TBaseAction* root) { root->OnKeyUp(FSender, key, shift); });
  event->setAccepted(key == 0);
}

} // namespace orv
