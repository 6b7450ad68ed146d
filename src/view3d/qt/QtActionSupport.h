// QtActionSupport: the Qt side of what actions need of their view control:
// queued calls handled after the current event, one turn of a nested
// message loop, the system double-click time, and the translation of Qt's
// input events into the actions' buttons, shift states and key codes.
#pragma once

#include <QtCore/QObject>
#include <QtCore/Qt>

#include <cstdint>
#include <functional>

#include "view3d/ActionControl.h"

namespace orv {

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

} // namespace orv
