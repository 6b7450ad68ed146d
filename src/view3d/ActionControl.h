// ActionControl: what an action needs of the 3D view control it belongs to.
// The OpenGL view control implements it; the actions never see a window, so
// they run the same way under a test double without one.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "geometry/Geometry2D.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Camera.h"

namespace orv {

class TDesigner3D;

// Mouse buttons and the shift state of an input event.
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

class TShiftState {
public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateFlag> flags) {
    for (auto f : flags)
      FBits |= Bit(f);
  }
  constexpr bool Contains(TShiftStateFlag f) const { return (FBits & Bit(f)) != 0; }
  constexpr void Include(TShiftStateFlag f) { FBits |= Bit(f); }
  constexpr void Exclude(TShiftStateFlag f) { FBits &= static_cast<uint8_t>(~Bit(f)); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint8_t Bits() const { return FBits; }
  constexpr bool operator==(const TShiftState&) const = default;

private:
  static constexpr uint8_t Bit(TShiftStateFlag f) { return static_cast<uint8_t>(1u << f); }
  uint8_t FBits = 0;
};

// The shift-state flag of a button.
constexpr TShiftStateFlag ButtonShiftFlag(TMouseButton button) {
  return button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
}

// The position editor of the parameter panel.
class IDynPos {
public:
  virtual ~IDynPos() = default;
  virtual TVector3d Value() const = 0;
  virtual void SetValue(const TVector3d& value) = 0;
};

// The parameter panel of the document window (may be absent).
class IDynParameters {
public:
  virtual ~IDynParameters() = default;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The panel's position editor; nil when it has none.
  virtual IDynPos* Pos3() = 0;
};

// The view control seen from its actions. Points are client pixels, Y down.
class IActionControl {
public:
  virtual ~IActionControl() = default;

  virtual TDesigner3D* Designer() const = 0;
  // Runs the call from the control's message queue after the current event
  // has been handled (never from inside this call).
  virtual void PostCall(std::function<void()> call) = 0;
  // Handles pending messages of the application, waiting for one when none
  // is queued (one turn of a nested message loop).
  virtual void HandleMessage() = 0;
  // The application is shutting down: nested loops must stop.
  virtual bool Terminated() const = 0;
  // The system's double-click time in milliseconds.
  virtual uint32_t DoubleClickTime() const = 0;

  // Redraw request of the view.
  virtual void Repaint() = 0;
  // The control shows the ordinary arrow cursor.
  virtual void SetArrowCursor() = 0;

  // The control has a window (before that there is no pointer position).
  virtual bool HandleAllocated() const = 0;
  // The screen pointer in client coordinates.
  virtual TPoint CursorPos() const = 0;
  virtual void SetCursorPos(const TPoint& clientPos) = 0;
  // The screen pointer lies inside the client area.
  virtual bool CursorInClientArea() const = 0;
  // Focus (when the control's window can take it) and mouse capture.
  virtual void FocusControl() = 0;
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;

  // The control shows a frozen picture instead of drawing the model.
  virtual bool DrawFromBitmap() const = 0;
  virtual void SetDrawFromBitmap(bool value) = 0;
  // Aborts a running ray-traced rendering; false when none runs.
  virtual bool AbortRendering() = 0;
};

} // namespace orv
