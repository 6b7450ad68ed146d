// The clipboard tools of the contour editor: a fragment copied in one
// editor reaches the host's callback in the screen-aligned frame and is
// placed by the paste tool of another.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "ContourEditorTestHost.h"
#include "contour/ContourClipboardTools.h"
#include "contour/ContourEditor.h"

namespace orv {
namespace {

using test::TContourEditorTestHost;

constexpr double Eps = 1e-6;

::testing::AssertionResult LineIs(const T2DElement* e, double x1, double y1, double x2, double y2) {
  if (!e || !e->IsLine()) return ::testing::AssertionFailure() << "not a line";
  const T2DLine& l = e->AsLine();
  if (std::fabs(l.Pos1.x - x1) < Eps && std::fabs(l.Pos1.y - y1) < Eps && std::fabs(l.Pos2.x - x2) < Eps &&
      std::fabs(l.Pos2.y - y2) < Eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << l.Pos1.x << ", " << l.Pos1.y << ")-(" << l.Pos2.x << ", " << l.Pos2.y
                                       << ")";
}

// What the host's callback received.
struct TReceived {
  int Calls = 0;
  T2DElemList Fragment;
  int ContourCountAtCall = -1;
};

class ClipboardToolsTest : public ::testing::Test {
protected:
  void TearDown() override {
    Target.Free();
    Source.Free();
  }
  static void Start(TContourEditorTestHost& host, const std::function<void(T2DElemList&)>& fill) {
    host.SetContour(fill);
    host.Start();
  }
  // Turns the source view half round about its up direction: the object's
  // X axis then points against the camera's right direction.
  void FlipSourceView() {
    TCamera3D* camera = Source.Control.DSObj.Camera();
    const TVector3d up = camera->UpDirection();
    camera->SetRotation(QuaternionMultiply(camera->Rotation(), QuaternionFromAxisAngle(up, std::numbers::pi)));
    Source.Editor->CameraChanged();
  }
  // The copy callback that notes the fragment.
  T2DCopyNotifyEvent Receiver() {
    return [this](const T2DElemList& fragment) {
      ++Got.Calls;
      Got.Fragment.Clear();
      Got.Fragment.AddList(fragment, true);
      Got.ContourCountAtCall = Source.Editor->EditContour()->Count();
    };
  }
  // The elements the paste tool draws in the dynamic style.
  int DynamicDraws(TBaseAction* tool) {
    Target.Control.Render.Calls.clear();
    tool->AfterDrawModel(&Target.Control.Render);
    const std::string mark = "draw " + std::to_string(Target.Editor->DynamicLineColor()) + " ";
    int n = 0;
    for (const std::string& call : Target.Control.Render.Calls)
      n += call.starts_with(mark);
    return n;
  }
  TEditedContour& SourceContour() const { return *Source.Editor->EditContour(); }
  TEditedContour& TargetContour() const { return *Target.Editor->EditContour(); }

  TContourEditorTestHost Source;
  TContourEditorTestHost Target;
  TReceived Got;
};

void OneLine(T2DElemList& c) {
  c.AddLine(10, 0, 20, 0);
}

TEST_F(ClipboardToolsTest, TheViewFlipsFollowTheCamera) {
  Start(Source, OneLine);
  TViewFlips f = EditorViewFlips(*Source.Editor);
  EXPECT_FALSE(f.X);
  EXPECT_FALSE(f.Y);
  FlipSourceView();
  f = EditorViewFlips(*Source.Editor);
  EXPECT_TRUE(f.X);
  EXPECT_FALSE(f.Y);
}

TEST_F(ClipboardToolsTest, AFragmentKeepsItsLookOnScreenBetweenEditors) {
  Start(Source, OneLine);
  FlipSourceView();
  Source.Editor->AddToSelection(SourceContour().First(), false);
  EXPECT_TRUE(Source.Editor->CanCopyToClipboard());
  TBaseAction* copy = Source.Editor->CopyToClipboard(Receiver(), false);
  ASSERT_TRUE(dynamic_cast<TCopySubAction*>(copy));
  EXPECT_EQ(copy->Hint(), "Укажите базовую точку");
  // Copying leaves the selection as it is.
  EXPECT_EQ(Source.Editor->SelList()->Count(), 1);
  const int sourceHistory = SourceContour().HistoryCount();
  Source.Click({10, 0});
  ASSERT_EQ(Got.Calls, 1);
  ASSERT_EQ(Got.Fragment.Count(), 1);
  EXPECT_TRUE(LineIs(Got.Fragment.First(), 0, 0, -10, 0));
  // The copy tool ends after one click and changes nothing; the release
  // over the line does not reach the editor.
  EXPECT_FALSE(Source.Editor->ChildAction());
  EXPECT_EQ(Source.Editor->SelList()->Count(), 1);
  EXPECT_EQ(SourceContour().Count(), 1);
  EXPECT_EQ(SourceContour().HistoryCount(), sourceHistory);

  Start(Target, [](T2DElemList& c) { c.AddLine(-100, -100, -90, -100); });
  TBaseAction* paste = Target.Editor->PasteFromClipboard(Got.Fragment);
  ASSERT_TRUE(dynamic_cast<TPasteSubAction*>(paste));
  EXPECT_EQ(paste->Hint(), "Укажите местоположение фрагмента");
  const int targetHistory = TargetContour().HistoryCount();
  Target.Click({50, 50});
  ASSERT_EQ(TargetContour().Count(), 2);
  EXPECT_TRUE(LineIs(TargetContour().Objects(1), 50, 50, 40, 50));
  EXPECT_EQ(TargetContour().HistoryCount(), targetHistory + 1);
  // The paste tool stays: every click places the fragment again.
  Target.Click({-50, 20});
  ASSERT_EQ(TargetContour().Count(), 3);
  EXPECT_TRUE(LineIs(TargetContour().Objects(2), -50, 20, -60, 20));
  EXPECT_EQ(TargetContour().HistoryCount(), targetHistory + 2);
  EXPECT_EQ(Target.Editor->ChildAction(), paste);
}

TEST_F(ClipboardToolsTest, PasteTurnsAndScalesAboutTheBasePoint) {
  Start(Target, OneLine);
  T2DElemList fragment;
  fragment.AddLine(0, 0, 5, 0);
  Target.Editor->PasteFromClipboard(fragment);
  Target.Panel.Float("Fi")->Type(90);
  Target.Panel.Float("M")->Type(3);
  Target.Click({-40, -40});
  EXPECT_TRUE(LineIs(TargetContour().Last(), -40, -40, -40, -25));
  // A scale of 0 or below becomes 1.
  for (double m : {0.0, -4.0, 1e-11}) {
    Target.Panel.Float("M")->Type(m);
    EXPECT_EQ(Target.Panel.Float("M")->Value, 1) << m;
  }
  Target.Panel.Float("Fi")->Type(0);
  Target.Click({60, -40});
  EXPECT_TRUE(LineIs(TargetContour().Last(), 60, -40, 65, -40));
}

TEST_F(ClipboardToolsTest, AnEmptyFragmentDrawsNothingAndAddsNothing) {
  Start(Target, OneLine);
  auto* paste = static_cast<TPasteSubAction*>(Target.Editor->PasteFromClipboard(T2DElemList()));
  Target.Move({30, 30});
  EXPECT_EQ(paste->DrawContour().Count(), 0);
  EXPECT_EQ(DynamicDraws(paste), 0);
  const int history = TargetContour().HistoryCount();
  Target.Click({30, 30});
  EXPECT_EQ(TargetContour().Count(), 1);
  EXPECT_EQ(TargetContour().HistoryCount(), history);
}

TEST_F(ClipboardToolsTest, PastePreviewsAtTheCursorAndClearsTheSelection) {
  Start(Target, OneLine);
  Target.Editor->AddToSelection(TargetContour().First(), false);
  T2DElemList fragment;
  fragment.AddLine(0, 0, 0, 8);
  auto* paste = static_cast<TPasteSubAction*>(Target.Editor->PasteFromClipboard(fragment));
  EXPECT_EQ(Target.Editor->SelList()->Count(), 0);
  EXPECT_EQ(paste->DrawContour().Count(), 0); // nothing before the first move
  Target.Move({-30, 25});
  ASSERT_EQ(paste->DrawContour().Count(), 1);
  EXPECT_TRUE(LineIs(paste->DrawContour().First(), -30, 25, -30, 33));
  // The received fragment itself is a copy.
  fragment.Clear();
  EXPECT_EQ(paste->PasteContour().Count(), 1);
  EXPECT_EQ(DynamicDraws(paste), 1);
}

TEST_F(ClipboardToolsTest, CopyWithNothingSelectedHandsAnEmptyFragment) {
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut);
    Got.Calls = 0;
    Got.Fragment.Clear();
    Start(Source, OneLine);
    EXPECT_FALSE(Source.Editor->CanCopyToClipboard());
    Source.Editor->CopyToClipboard(Receiver(), cut);
    Source.Click({50, 50});
    EXPECT_EQ(Got.Calls, 1);
    EXPECT_EQ(Got.Fragment.Count(), 0);
    ASSERT_EQ(SourceContour().Count(), 1);
    EXPECT_TRUE(LineIs(SourceContour().First(), 10, 0, 20, 0));
    Source.Free();
  }
}

TEST_F(ClipboardToolsTest, CutRemovesExactlyTheSelectedElementsAfterTheCallback) {
  Start(Source, [](T2DElemList& c) {
    c.AddLine(0, 0, 10, 0);
    c.AddLine(10, 0, 10, 10);
    c.AddLine(10, 10, 0, 10);
  });
  Source.Editor->AddToSelection(SourceContour().Objects(0), false);
  Source.Editor->AddToSelection(SourceContour().Objects(2), false);
  const int history = SourceContour().HistoryCount();
  Source.Editor->CopyToClipboard(Receiver(), true);
  // The base point is an end of the line that stays: its release must not
  // reach the editor, which would start editing that point.
  Source.Click({10, 0});
  ASSERT_EQ(Got.Calls, 1);
  EXPECT_EQ(Got.ContourCountAtCall, 3);
  ASSERT_EQ(Got.Fragment.Count(), 2);
  EXPECT_TRUE(LineIs(Got.Fragment.Objects(0), -10, 0, 0, 0));
  EXPECT_TRUE(LineIs(Got.Fragment.Objects(1), 0, 10, -10, 10));
  ASSERT_EQ(SourceContour().Count(), 1);
  EXPECT_TRUE(LineIs(SourceContour().First(), 10, 0, 10, 10));
  EXPECT_EQ(SourceContour().HistoryCount(), history + 1);
  EXPECT_FALSE(Source.Editor->ChildAction());
}

TEST_F(ClipboardToolsTest, CopyRunsInsideTheRunningTool) {
  Start(Source, OneLine);
  Source.Editor->AddToSelection(SourceContour().First(), false);
  TBaseAction* paste = Source.Editor->PasteFromClipboard(T2DElemList());
  ASSERT_TRUE(paste);
  // The paste tool cleared the selection; the copy runs inside it.
  TBaseAction* copy = Source.Editor->CopyToClipboard(Receiver(), false);
  EXPECT_EQ(paste->ChildAction(), copy);
  Source.Click({0, 0});
  EXPECT_EQ(Got.Calls, 1);
  EXPECT_EQ(Source.Editor->ChildAction(), paste);
  EXPECT_FALSE(paste->ChildAction());
}

} // namespace
} // namespace orv
