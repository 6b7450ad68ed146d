// What the tests of the contour tools share beside the host: point and
// segment checks, the editor's class-wide hooks cleared, the draw calls of
// one colour, and a fixture with the host and short ways to the editor, its
// working copy and the parameter panel.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ContourEditorTestHost.h"
#include "contour/ContourEditor.h"

namespace orv::test {

// The tolerance of the point checks unless a test gives its own.
inline constexpr double PointEps = 1e-6;

inline void ExpectPoint(const T2DPoint& p, double x, double y, double eps = PointEps) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
}

// A line as its two ends, as the tool made it.
struct TSeg {
  T2DPoint A, B;
};

inline ::testing::AssertionResult SegIs(const TSeg& s, double x1, double y1, double x2, double y2) {
  if (std::fabs(s.A.x - x1) < PointEps && std::fabs(s.A.y - y1) < PointEps && std::fabs(s.B.x - x2) < PointEps &&
      std::fabs(s.B.y - y2) < PointEps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << s.A.x << ", " << s.A.y << ")-(" << s.B.x << ", " << s.B.y
                                       << ") instead of (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
}

// The editor's class-wide hooks back to none.
inline void ClearEditorHooks() {
  TContourEditorAction::PointEditClass() = nullptr;
  TContourEditorAction::ElemEditorClass() = nullptr;
  TContourEditorAction::OnEditPoint() = nullptr;
  TContourEditorAction::OnEditElem() = nullptr;
  TContourEditorAction::EditedElemOf() = nullptr;
  TContourEditorAction::ToolClassTest() = nullptr;
  TContourEditorAction::SelectionToolTest() = nullptr;
}

// How many of the noted calls draw in the colour.
inline int DrawCalls(const TRecordingRenderer& render, TColor color) {
  const std::string mark = "draw " + std::to_string(color) + " ";
  int n = 0;
  for (const std::string& call : render.Calls)
    n += call.starts_with(mark);
  return n;
}

// The host, with the editor started on a contour on demand.
class TContourToolTest : public ::testing::Test {
protected:
  void TearDown() override { Host.Free(); }

  // Starts the editor on the contour and selects the elements whose
  // indices are given.
  void StartSelecting(const std::function<void(T2DElemList&)>& fill, const std::vector<int>& selected) {
    Host.SetContour(fill);
    Host.Start();
    for (int i : selected)
      Editor()->AddToSelection(Contour().Objects(i), false);
  }
  // Starts the editor on the contour as a host without a tool panel does
  // (no stored settings either).
  TContourEditorAction* StartWithoutPanel(const std::function<void(T2DElemList&)>& fill) {
    Host.SetContour(fill);
    auto* e = static_cast<TContourEditorAction*>(
        TContourEditorAction::Class().Create(&Host.Control, nullptr, &Host.Options, &Host.Undo));
    Host.Editor = e;
    Host.WatchEnd();
    e->SetAnimateCamera(false);
    e->Edit(Host.Object, Host.Object->Contour());
    Host.SetScale(0.5);
    return e;
  }
  TContourEditorAction* Editor() const { return Host.Editor; }
  TEditedContour& Contour() const { return *Host.Editor->EditContour(); }
  int History() const { return Contour().HistoryCount(); }
  TTestDynFloat* Float(const std::string& caption) const { return Host.Panel.Float(caption); }
  TTestDynInteger* Integer(const std::string& caption) const { return Host.Panel.Integer(caption); }
  TTestDynButton* Button(const std::string& caption) const { return Host.Panel.Button(caption); }
  TTestDynButton* MenuItem(const std::string& caption) const { return Host.Panel.MenuItem(caption); }
  // An auxiliary binding point, so that a click there hits it exactly
  // rather than where the pixel's ray meets the plane.
  void Pin(const T2DPoint& p) const { Editor()->BindPoints2D().Add(p); }
  // The running tool as its class (nil when none or another one runs).
  template <class T> T* Tool() const { return dynamic_cast<T*>(Editor()->ChildAction()); }
  // The elements a tool draws in the dynamic style (the previews).
  int DynamicDraws(TBaseAction* tool) {
    Host.Control.Render.Calls.clear();
    tool->AfterDrawModel(&Host.Control.Render);
    return DrawCalls(Host.Control.Render, Editor()->DynamicLineColor());
  }

  TContourEditorTestHost Host;
};

} // namespace orv::test
