// A view control without a window for the action tests: a designer with one
// viewport, a queue of posted calls, a scripted nested message loop and a
// tick source the tests set.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Kernel3D.h"
#include "platform/TickCount.h"
#include "view3d/ActionControl.h"
#include "view3d/ActionOptions.h"
#include "view3d/FrameActionMng.h"

namespace orv::test {

inline uint32_t& FakeTicks() {
  static uint32_t ticks = 100000;
  return ticks;
}
inline uint32_t FakeTickSource() {
  return FakeTicks();
}

class TFakeActionControl : public IActionControl {
public:
  TDesigner3D DSObj;
  TViewport3D View{&DSObj};
  std::deque<std::function<void()>> Queue;
  // One turn of a nested loop when the queue is empty; without it the loop
  // is told the application terminates (so no test can hang).
  std::function<void()> OnIdle;
  uint32_t DblTime = 500;
  int Repaints = 0;
  int ArrowCursors = 0;
  int Turns = 0;
  bool Bitmap = false;
  bool Rendering = false;
  bool InClient = true;
  bool Terminating = false;
  bool Captured = false;
  TPoint Pointer{5, 6};

  // Leaves the designer with its own viewport only (the control's second
  // one covers the same area and would take presses over).
  void UseOneViewport() { DSObj.RemoveViewport(&View); }

  void RunQueue() {
    while (!Queue.empty()) {
      auto call = std::move(Queue.front());
      Queue.pop_front();
      call();
    }
  }

  TDesigner3D* Designer() const override { return const_cast<TDesigner3D*>(&DSObj); }
  void PostCall(std::function<void()> call) override { Queue.push_back(std::move(call)); }
  void HandleMessage() override {
    ++Turns;
    if (!Queue.empty()) {
      auto call = std::move(Queue.front());
      Queue.pop_front();
      call();
    } else if (OnIdle) {
      OnIdle();
    } else {
      Terminating = true;
    }
  }
  bool Terminated() const override { return Terminating; }
  uint32_t DoubleClickTime() const override { return DblTime; }
  void Repaint() override { ++Repaints; }
  void SetArrowCursor() override { ++ArrowCursors; }
  bool HandleAllocated() const override { return true; }
  TPoint CursorPos() const override { return Pointer; }
  void SetCursorPos(const TPoint& p) override { Pointer = p; }
  bool CursorInClientArea() const override { return InClient; }
  void FocusControl() override {}
  void CaptureMouse() override { Captured = true; }
  void ReleaseMouse() override { Captured = false; }
  bool DrawFromBitmap() const override { return Bitmap; }
  void SetDrawFromBitmap(bool v) override { Bitmap = v; }
  bool AbortRendering() override {
    const bool was = Rendering;
    Rendering = false;
    return was;
  }
};

// Keeps the tick source for the test's length.
class TFakeTicksScope {
public:
  TFakeTicksScope() : FScope(&FakeTickSource) { FakeTicks() = 100000; }

private:
  TTickSourceScope FScope;
};

} // namespace orv::test

namespace orv::test {

// A canvas that notes what the overlays draw: lines (with the pen, the
// dash state and the opacity of the moment), points, circles and fills.
class TRecordingCanvas : public TGLCanvas {
public:
  struct TLine {
    double X1, Y1, X2, Y2;
    TColor Color;
    double Width;
    int32_t StippleFactor;
    uint16_t Pattern;
    double Opacity;
  };
  struct TFill {
    std::vector<double> XY;
    TColor Color;
    double Opacity;
  };
  struct TDot {
    double X, Y, Size;
  };
  std::vector<TLine> Lines;
  std::vector<TFill> Fills;
  std::vector<TDot> Dots;
  std::vector<TDot> Circles;
  int32_t StippleFactor = 0;
  uint16_t Pattern = 0xFFFF;
  double Opacity = 1;

  void Clear() {
    Lines.clear();
    Fills.clear();
    Dots.clear();
    Circles.clear();
  }
  void LineTo(double x, double y) override {
    Lines.push_back({PenPosX(), PenPosY(), x, y, Pen()->Color(), Pen()->Width(), StippleFactor, Pattern, Opacity});
    TGLCanvas::LineTo(x, y);
  }
  void Circle(double xc, double yc, double radius) override { Circles.push_back({xc, yc, radius}); }
  void Point(double xc, double yc, double size) override { Dots.push_back({xc, yc, size}); }
  void SetLineStipple(int32_t factor, uint16_t pattern) override {
    StippleFactor = factor;
    Pattern = pattern;
  }
  void SetOpacity(double value) override { Opacity = value; }
  void FillPolygon(const double* xy, int32_t count, TColor color, double opacity) override {
    Fills.push_back({std::vector<double>(xy, xy + 2 * count), color, opacity});
  }
};

} // namespace orv::test
