// Node editing of splines and turning the selection about an axis, driven
// through the command framework.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GripsTestSupport.h"
#include "commands2d/KomCopySteps.h"
#include "commands2d/KomSplineEdit.h"
#include "commands2d/KomStretch.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

// Builds elements in the active layer, drives an edit command with simulated clicks and field
// input, and compares the layer's elements afterwards within this tolerance. A completed edit
// returns to cmDefault and a single Undo restores the earlier geometry, while a refused click
// leaves the command running and the elements in place.
constexpr double Eps = 1e-3;

class TSplineEditTest : public TWindowEditTest {};

// ---- splines ----

TEST_F(TSplineEditTest, ADraggedSplineNodeGivesANewSplineInTheOldPlace) {
  // These lines take items 0 and 1, so the spline is item 2 before and after the edit.
  AddLine(100, 100, 110, 100);
  AddLine(100, 120, 110, 120);
  const double xs[] = {0, 10, 20}, ys[] = {0, 10, 0};
  TSplain* s = NewSplain(Layer(), TPColor{}, 1, 1, 3, xs, ys);
  // The inner lines give the double click at (5, 5) something to hit.
  NewLin(s->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 10, 10});
  NewLin(s->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{10, 10, 20, 0});
  DoubleClick(5, 5);
  Click(10, 10);
  ASSERT_EQ(CurrentCommandClass(), cmEditSpline);
  PassMove(10, 20);
  PassClick(10, 20);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  ASSERT_EQ(Layer()->Count(), 3);
  auto* sp = dynamic_cast<TSplain*>(Layer()->Items(2));
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->tipspl, 1);
  ASSERT_EQ(sp->NodeCount(), 3);
  // Nodes count from 1 here: the middle one, xs[1] on creation, is masx[2].
  EXPECT_NEAR(sp->masx[2], 10, Eps);
  EXPECT_NEAR(sp->masy[2], 20, Eps);
  EXPECT_NEAR(sp->masx[3], 20, Eps);
  EXPECT_GT(sp->InnerLayer()->Count(), 0);
  Undo();
  ASSERT_EQ(Layer()->Count(), 3);
  sp = dynamic_cast<TSplain*>(Layer()->Items(2));
  ASSERT_NE(sp, nullptr);
  EXPECT_NEAR(sp->masy[2], 10, Eps);
}

// ---- turning about an axis ----

TEST_F(TSplineEditTest, TheSelectionTurnsAboutAPickedAxisAndATextIsLeftOut) {
  NewLin(Gpr().TablSloev[0], TPColor{}, 1, 0, 0, 0, LIN{-5, 0, 5, 0});
  AddLine(0, 1, 2, 1);
  NewTextEl(Layer(), TPColor{}, 90, 0, 5, 1, 0, 0, {50, 50}, "AB");
  Layer()->Zaswet(0, true);
  Layer()->Zaswet(1, true);
  CollectSelection();
  StartCommand(cmEditPovorotOs);
  // Starting the command takes the highlight off the text, which then stays unturned.
  EXPECT_FALSE(Layer()->Items(1)->jrk);
  Field("&Fi")->Type(60);
  PassClick(3, 0);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  ASSERT_EQ(Layer()->Count(), 2);
  // The turned line is added at the end, so the text moves up to item 0 until Undo.
  EXPECT_EQ(Layer()->Items(0)->nom, KindText);
  auto* l = dynamic_cast<TLin*>(Layer()->Items(1));
  ASSERT_NE(l, nullptr);
  // Turning by 60 degrees about the x axis scales the height by cos 60: 1 becomes 0.5, while the
  // length along the axis stays 2.
  EXPECT_NEAR(l->Tli.yl1, 0.5, Eps);
  EXPECT_NEAR(l->Tli.yl2, 0.5, Eps);
  EXPECT_NEAR(std::fabs(l->Tli.xl2 - l->Tli.xl1), 2, Eps);
  Undo();
  ASSERT_EQ(Layer()->Count(), 2);
  EXPECT_NEAR(dynamic_cast<TLin*>(Layer()->Items(0))->Tli.yl1, 1, Eps);
}

TEST_F(TSplineEditTest, AClickWithoutAnySegmentIsRefused) {
  NewTextEl(Layer(), TPColor{}, 90, 0, 5, 1, 0, 0, {50, 50}, "AB");
  AddCircle(0, 0, 5);
  Layer()->Zaswet(1, true);
  CollectSelection();
  StartCommand(cmEditPovorotOs);
  // No line lies here, just a text and a circle, so there is no axis to take.
  PassClick(3, 0);
  EXPECT_EQ(Host.Status, CannotBuildMessage);
  EXPECT_EQ(CurrentCommandClass(), cmEditPovorotOs);
  EXPECT_EQ(Layer()->Count(), 2);
  EXPECT_NE(dynamic_cast<TOkr*>(Layer()->Items(1)), nullptr);
}

} // namespace
} // namespace orv::test
