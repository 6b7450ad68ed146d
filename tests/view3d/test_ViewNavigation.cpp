/*
 * Drives a real action with scripted mouse events and checks what the camera, the viewports and
 * the recorded drawing look like afterwards. The fixture wires a fake control, logging options and
 * a recording canvas around one action. Each test sends events through the helper methods and then
 * reads state back from the action or the designer. A second fixture splits the window into two
 * viewports to test the maximise box and the border between them. Gestures need the full order of
 * press, move and release, because state set by the press lasts until the release.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../kernel/KernelTestObjects.h"
#include "ActionTestSupport.h"
#include "view3d/ActionOptions.h"
#include "view3d/FrameActionMng.h"

namespace orv {
namespace {

using test::TFakeActionControl;
using test::TFakeTicksScope;
using test::TRecordingCanvas;
using test::TTestBox;

// Options that note the projections they are asked for.
class TLoggingOptions : public TActionOptions {
public:
  using TActionOptions::TActionOptions;
  // Holds the requests in call order, so a test can check both which projection was asked for and
  // that it was asked for just once.
  std::vector<TProjection3d> Asked;
  void SetProjection3d(TProjection3d value) override {
    // Noted before the base class runs, so the request is logged whatever the base does with it.
    Asked.push_back(value);
    TActionOptions::SetProjection3d(value);
  }
};

// An action that counts the presses it receives.
class TPressAction : public TBaseAction {
  ORV_ACTION_CLASS(TPressAction)

public:
  using TBaseAction::TBaseAction;
  // Stays at 0 when a press is used up by view handling, such as the maximise box or a viewport
  // border, before it reaches MouseDown.
  int Presses = 0;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    ++Presses;
    TBaseAction::MouseDown(button, shift, x, y);
  }
};

class ViewNavigationTest : public ::testing::Test {
protected:
  void SetUp() override {
    Control.UseOneViewport();
    TDesigner3D& ds = Control.DSObj;
    auto canvas = std::make_unique<TRecordingCanvas>();
    // The raw pointer has to be taken before the move below, which hands ownership to the designer
    // and leaves the local unique_ptr empty.
    Canvas = canvas.get();
    ds.SetCanvas(std::move(canvas));
    ds.SetAnimateTime(0);
    ds.SetWindowSize(1280, 800);
    ds.SetPerspective(false);
    TTestBox* box = TTestBox::CreateOwned(ds.Model());
    box->SetSize({200, 200, 200});
    box->SetPosition({-100, -100, -100});
    ds.Camera()->Update();
    // Comes after the window size and the box are set, since the fitted view depends on both.
    ds.ViewAll(10, false);
    Options.SetGridEnabled(false);
    Options.SetMiddleButtonPointCapture(false);
    // Create hands back a base pointer. The downcast holds because the class object asked is that
    // of TPressAction itself.
    Root = static_cast<TPressAction*>(TPressAction::Class().Create(&Control, nullptr, &Options, nullptr));
  }
  void TearDown() override { TBaseAction::Free(Root); }

  TDesigner3D& DS() { return Control.DSObj; }
  // Events enter through the handlers a control would call, not through MouseDown directly, so
  // gestures and viewport handling see them first.
  void Down(TMouseButton b, TShiftState s, int32_t x, int32_t y) { Root->OnMouseDownEvent(&Control, b, s, x, y); }
  void Move(TShiftState s, int32_t x, int32_t y) { Root->OnMouseMoveEvent(&Control, s, x, y); }
  void Up(TMouseButton b, TShiftState s, int32_t x, int32_t y) { Root->OnMouseUpEvent(&Control, b, s, x, y); }

  // Declaration order matters here: Options takes the address of Control.DSObj, so Control must be
  // built before it and destroyed after it.
  TFakeTicksScope Ticks;
  TFakeActionControl Control;
  TLoggingOptions Options{&Control.DSObj};
  TRecordingCanvas* Canvas = nullptr;
  // Created in SetUp and released by TearDown, while the options and control it was given still
  // exist.
  TPressAction* Root = nullptr;
};

TEST_F(ViewNavigationTest, MiddleGestureChoosesASideOrTurnsIntoFreeRotation) {
  Options.SetMiddleButtonChangeView(true);
  ASSERT_EQ(Options.ScreenWidth(), 1280); // dead zone 14 + 2 = 16 pixels
  struct TCase {
    int Dx, Dy;
    // -1 means that no glyph is chosen.
    int Index; // after the move
    bool Free; // the gesture became free rotation
    TProjection3d Turn;
  };
  // Offsets count from the press at 600, 400. A shift of 15 stays inside the 16 pixel dead zone
  // and gives the standard view, and 40 along one axis picks a side. Going 49 along an axis, or 20
  // along both, starts free rotation instead.
  const TCase cases[] = {
      {-40, 0, 1, false, p3dAutoLeft},   {0, 40, 0, false, p3dAutoTop},      {40, 0, 3, false, p3dAutoRight},
      {0, -40, 2, false, p3dAutoBottom}, {15, 0, 5, false, p3dAutoStandart}, {0, 49, -1, true, p3dNone},
      {20, 20, -1, true, p3dNone},
  };
  const TShiftState middle{ssMiddle};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
    Options.Asked.clear();
    Down(mbMiddle, middle, 600, 400);
    // One pixel of movement is enough to bring up the selection overlay, before the real offset is
    // applied.
    Move(middle, 601, 400);
    ASSERT_TRUE(Root->ShowViewSelection());
    Move(middle, 600 + c.Dx, 400 + c.Dy);
    EXPECT_EQ(Root->SelectViewIndex(), c.Index);
    EXPECT_EQ(Root->MiddleRotate(), c.Free);
    EXPECT_EQ(Root->ShowViewSelection(), !c.Free);
    // The overlay replaces the point markers while shown.
    Canvas->Clear();
    Root->Paint2D();
    EXPECT_EQ(Canvas->Fills.empty(), c.Free);
    Up(mbMiddle, TShiftState{}, 600 + c.Dx, 400 + c.Dy);
    if (c.Free) {
      // Comparing whole vectors also fails on a repeated request. Free rotation asks for
      // p3dAllowRotate once and for no side.
      EXPECT_EQ(Options.Asked, std::vector<TProjection3d>{p3dAllowRotate});
    } else {
      EXPECT_EQ(Options.Asked, std::vector<TProjection3d>{c.Turn});
    }
    EXPECT_FALSE(Root->ShowViewSelection());
    EXPECT_FALSE(Root->MiddleRotate());
    EXPECT_EQ(Root->SelectViewIndex(), -1);
    // The cases share one camera, so the projection fixed by one turn is released before the next
    // begins.
    DS().Camera()->SetFixedProjection(false);
  }
}

TEST_F(ViewNavigationTest, GestureGlyphOfTheChosenSideIsGreen) {
  Options.SetMiddleButtonChangeView(true);
  const TShiftState middle{ssMiddle};
  Down(mbMiddle, middle, 600, 400);
  Move(middle, 601, 400);
  Move(middle, 560, 400);
  // Drops anything drawn during the moves, so that the fills counted below come from this one
  // Paint2D.
  Canvas->Clear();
  Root->Paint2D();
  int green = 0;
  for (const auto& f : Canvas->Fills)
    if (f.Color == 0x00FF00) {
      // XY is a flat list of x, y pairs, so the step of 2 visits the x values alone.
      ++green;
      // Glyph 1 lies to the left of the start point.
      for (size_t i = 0; i < f.XY.size(); i += 2)
        EXPECT_LT(f.XY[i], 600);
    }
  EXPECT_EQ(green, 1);
  Up(mbMiddle, TShiftState{}, 560, 400);
}

// The Shift drag goes first, so the angles read at the start serve as the baseline for both
// halves.
TEST_F(ViewNavigationTest, LeftDragRotatesUnlessShiftIsHeld) {
  const double ax = DS().AngleX(), ay = DS().AngleY();
  const TShiftState shiftLeft{ssLeft, ssShift};
  Down(mbLeft, shiftLeft, 600, 400);
  Move(shiftLeft, 650, 430);
  Up(mbLeft, TShiftState{ssShift}, 650, 430);
  EXPECT_EQ(DS().AngleX(), ax);
  EXPECT_EQ(DS().AngleY(), ay);
  const TShiftState left{ssLeft};
  Down(mbLeft, left, 600, 400);
  Move(left, 650, 430);
  Up(mbLeft, TShiftState{}, 650, 430);
  EXPECT_TRUE(DS().AngleX() != ax || DS().AngleY() != ay);
}

TEST_F(ViewNavigationTest, RightDragPansByThePixelsMoved) {
  const double mx = DS().MoveX(), my = DS().MoveY();
  const TShiftState right{ssRight};
  Down(mbRight, right, 600, 400);
  Move(right, 630, 380);
  EXPECT_NEAR(DS().MoveX(), mx + 30, 1e-9);
  // Screen y grows downwards while MoveY grows upwards: going from 400 to 380 adds 20.
  EXPECT_NEAR(DS().MoveY(), my + 20, 1e-9);
  Up(mbRight, TShiftState{}, 630, 380);
}

TEST_F(ViewNavigationTest, WheelZoomKeepsThePointAndReturns) {
  Root->SetPos3({40, -30, 0});
  const T2DPoint before = DS().ModelToScreen({40, -30, 0});
  const double scale = DS().Scale();
  bool handled = false;
  for (int i = 0; i < 10; ++i)
    Root->OnMouseWheelEvent(&Control, TShiftState{}, -120, {600, 400}, handled);
  // Each step of -120 multiplies the scale by 1.2, so ten give about 6.19 times the start. The
  // tolerance is relative to the starting scale.
  EXPECT_NEAR(DS().Scale(), scale * std::pow(1.2, 10), scale * 1e-9);
  const T2DPoint zoomed = DS().ModelToScreen({40, -30, 0});
  EXPECT_NEAR(zoomed.x, before.x, 1e-6);
  EXPECT_NEAR(zoomed.y, before.y, 1e-6);
  for (int i = 0; i < 10; ++i)
    Root->OnMouseWheelEvent(&Control, TShiftState{}, 120, {600, 400}, handled);
  EXPECT_NEAR(DS().Scale(), scale, scale * 1e-9);
}

TEST_F(ViewNavigationTest, StandardViewDropsTheDepthOfThePoint) {
  Root->SetPos3({40, -30, 70});
  Root->SetProjection3d(p3dFront);
  const TVector3d dir = DS().CurViewDirection();
  const TVector3d p = Root->Pos3();
  // A direction component near 1 or -1 marks the depth axis, whose coordinate must become 0. The
  // point starts with three non-zero coordinates, so a zero can't be left over. If no component
  // passes 0.999 the loop checks nothing, which is why the line after it demands a zero as well.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(dir[i]) > 0.999) EXPECT_EQ(p[i], 0);
  EXPECT_TRUE(p.x == 0 || p.y == 0 || p.z == 0);
}

// Two viewports side by side: the fixture's on the left, a second on the
// right.
class TwoViewportsTest : public ViewNavigationTest {
protected:
  void SetUp() override {
    ViewNavigationTest::SetUp();
    DS().SetWindowSize(1000, 600);
    LeftView = DS().GetViewports(0);
    LeftView->SetRight(0.5);
    Right = std::make_unique<TViewport3D>(&DS());
    Right->SetLeft(0.5);
    // Makes the right viewport the inactive one, which the maximise box test relies on.
    DS().SetActiveViewport(LeftView);
  }
  void TearDown() override {
    ViewNavigationTest::TearDown();
    // A test may have made Right active. The designer is pointed back at the left viewport before
    // Right is destroyed, so it doesn't keep a dangling pointer.
    DS().SetActiveViewport(LeftView);
    Right.reset();
  }
  TViewport3D* LeftView = nullptr;
  std::unique_ptr<TViewport3D> Right;
};

TEST_F(TwoViewportsTest, PressInTheMaximiseBoxOfTheInactiveViewport) {
  // WTop is measured from the bottom of the window and mouse y from the top, hence the
  // subtraction. The box covers 4 to 20 pixels left of the edge and 4 to 14 below the top, so 10
  // and 7 fall inside.
  const int32_t x = Right->WRight() - 10, y = DS().Height() - Right->WTop() + 7;
  Down(mbLeft, TShiftState{ssLeft}, x, y);
  EXPECT_TRUE(Right->Maximized());
  EXPECT_EQ(DS().ActiveViewport(), Right.get());
  EXPECT_EQ(Root->Presses, 0);
  Up(mbLeft, TShiftState{}, x, y);
  // A press in the box again restores it.
  test::FakeTicks() += 2000;
  Down(mbLeft, TShiftState{ssLeft}, x, y);
  EXPECT_FALSE(Right->Maximized());
  EXPECT_EQ(Root->Presses, 0);
  Up(mbLeft, TShiftState{}, x, y);
  // Elsewhere the action gets the press.
  test::FakeTicks() += 2000;
  Down(mbLeft, TShiftState{ssLeft}, 200, 300);
  EXPECT_EQ(Root->Presses, 1);
  Up(mbLeft, TShiftState{}, 200, 300);
}

TEST_F(TwoViewportsTest, MaximiseBoxIsDrawnInTheTopRightCorner) {
  Root->DrawView2D(Right.get());
  ASSERT_EQ(Canvas->Fills.size(), 1u);
  const auto& f = Canvas->Fills[0];
  EXPECT_EQ(f.Color, 0xA4A0A0u);
  const double right = Right->WRight() - 4, top = DS().Height() - Right->WTop() + 4;
  // Corners of a 16 by 10 rectangle, listed from the top left through the top right.
  EXPECT_EQ(f.XY, (std::vector<double>{right - 16, top, right, top, right, top + 10, right - 16, top + 10}));
  ASSERT_EQ(Canvas->Lines.size(), 4u);
  for (const auto& l : Canvas->Lines) {
    EXPECT_EQ(l.Color, 0x202020u);
    EXPECT_EQ(l.Width, 1);
  }
  Canvas->Clear();
  Right->SetMaximized(true);
  Root->DrawView2D(Right.get());
  EXPECT_EQ(Canvas->Fills.size(), 2u);
  Right->SetMaximized(false);
}

TEST_F(TwoViewportsTest, BorderDragKeepsMoreThanATenthOnEachSide) {
  const int32_t border = LeftView->WRight();
  bool vertical = false, horizontal = false;
  double xPos = 0, yPos = 0;
  // Two pixels beside the border still count as a hit.
  ASSERT_TRUE(Root->FindViewportBorder(border + 2, 300, vertical, horizontal, xPos, yPos));
  EXPECT_TRUE(vertical);
  EXPECT_FALSE(horizontal);
  EXPECT_EQ(Root->BorderCursor(border + 2, 300), bcSizeWE);
  EXPECT_EQ(Root->BorderCursor(200, 300), bcDefault);

  Down(mbLeft, TShiftState{ssLeft}, border + 2, 300);
  ASSERT_TRUE(Root->MovingViewBorder());
  EXPECT_EQ(Root->Presses, 0);
  // 100 of 1000 pixels is exactly 0.1, which is refused: the share must be larger. A refused move
  // leaves the edges alone but keeps the drag going, so later moves still work.
  Move(TShiftState{ssLeft}, 100, 300); // the left viewport would keep 0.1
  EXPECT_DOUBLE_EQ(LeftView->Right(), 0.5);
  Move(TShiftState{ssLeft}, 950, 300); // the right one would keep 0.05
  EXPECT_DOUBLE_EQ(Right->Left(), 0.5);
  Move(TShiftState{ssLeft}, 300, 300);
  // The edge goes to the pointer itself, 300 / 1000 = 0.3, without carrying over the 2 pixel
  // offset of the press. Both viewports change together, leaving no gap.
  EXPECT_DOUBLE_EQ(LeftView->Right(), 0.3);
  EXPECT_DOUBLE_EQ(Right->Left(), 0.3);
  Up(mbLeft, TShiftState{}, 300, 300);
  EXPECT_FALSE(Root->MovingViewBorder());
}

} // namespace
} // namespace orv
