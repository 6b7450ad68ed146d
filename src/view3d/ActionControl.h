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

// The position editor of the parameter panel ({FC07B6EE-7A3B-4F4E-866A-7CDF7399F1AE}):
// the current point in the user coordinate system. The coordinate
// accessors default to the whole point.
class IDynPos {
public:
  static constexpr const char* IID = "{FC07B6EE-7A3B-4F4E-866A-7CDF7399F1AE}";
  virtual ~IDynPos() = default;
  virtual TVector3d Value() const = 0;
  virtual void SetValue(const TVector3d& value) = 0;

  virtual void SetX(double x) {
    TVector3d v = Value();
    v.x = x;
    SetValue(v);
  }
  virtual double GetX() const { return Value().x; }
  virtual void SetY(double y) {
    TVector3d v = Value();
    v.y = y;
    SetValue(v);
  }
  virtual double GetY() const { return Value().y; }
  virtual void SetZ(double z) {
    TVector3d v = Value();
    v.z = z;
    SetValue(v);
  }
  virtual double GetZ() const { return Value().z; }
};

// The host's parameter panel of the document windows
// ({2DB652DC-96FA-4A28-8E6E-0EF4FF0B1B4D}; may be absent): actions and
// commands put their buttons and value fields on it. The operations the
// windows use, in the panel's order; the ones a panel need not show have
// neutral defaults.
class IDynParameters {
public:
  static constexpr const char* IID = "{2DB652DC-96FA-4A28-8E6E-0EF4FF0B1B4D}";
  virtual ~IDynParameters() = default;
  // Number of decimals shown.
  virtual void SetPrecision(int32_t digitsCount) { (void)digitsCount; }
  // The panel's position editor; nil when it has none.
  virtual IDynPos* GetPosEditor() { return Pos3(); }
  // Redraws the panel for the active window.
  virtual void Refresh() {}
  // Shows the window's popup menu at a screen point.
  virtual void PopupAt(int32_t x, int32_t y) {
    (void)x;
    (void)y;
  }
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The panel's position editor as the actions ask for it.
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
