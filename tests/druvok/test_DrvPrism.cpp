/*
 * Checks how a flat contour becomes the drawn outline of a panel of a given thickness.
 * DrawPanelPrism reads the contour from one buffer and adds the projected lines and circles to
 * another, which the tests then count or measure. Arcs are split into chords whose number follows
 * from the radius. The panel's rotation is shared state that points pick up as they are made, so
 * it must be set before them and reset afterwards.
 */
#include "druvok/DrvPrism.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DrvTestSupport.h"
#include "druvok/OblBufer.h"

namespace orv::druvok::test {
namespace {

constexpr double Pi = 3.14159265358979323846;

class DrvPrism : public DrvTest {
protected:
  void TearDown() override {
    // The pose outlives a test, so a rotation left here would turn the points of the next one.
    PanelPose() = TPanelPose{};
    DrvTest::TearDown();
  }
};

int CountKind(const TOblBufer& b, uint8_t kind) {
  int n = 0;
  for (int32_t i = 0; i < b.Count(); ++i) {
    Primitiv p;
    b.dai_lod(i, p);
    n += p.npr == kind;
  }
  return n;
}

TEST_F(DrvPrism, ArcChords) {
  // The values fit acos(1 - 0.5 / R), a chord at most 0.5 away from its arc, with a quarter turn
  // as the upper limit. Radius 0.4 would give more than that and gets Pi / 2.
  EXPECT_NEAR(ChordStepAngle(5), std::acos(0.9), 1e-12);
  EXPECT_EQ(ChordStepAngle(0.4), Pi / 2);
  TDuga3D quarter(TPColor{}, 3, {0, 0}, 5, 0, Pi / 2, 0);
  // A quarter turn of 1.571 divided by steps of 0.451 is 3.48, rounded up to 4 chords.
  ASSERT_EQ(quarter.Chords.size(), 4u);
  quarter.Affin3D(0, 0, 0);                                   // side 3 without turns shows the contour plane
  EXPECT_NEAR(quarter.Chords.back().EndL.Flat().xp, 0, 1e-9); // ends exactly at the end angle
  EXPECT_NEAR(quarter.Chords.back().EndL.Flat().yp, 5, 1e-9);
  TDuga3D small(TPColor{}, 3, {0, 0}, 0.4, 0, 2 * Pi, 0);
  EXPECT_EQ(small.Chords.size(), 4u);
}

TEST_F(DrvPrism, CylinderSeenAlongItsAxisIsOneCircle) {
  TOblBufer contour, target;
  contour.AddCircle(TPColor{7, 0}, 1, {3, 4, 2}, 0);
  // Seen along the axis both ends of the cylinder fall on each other, and one circle is kept
  // instead of two.
  DrawPanelPrism(3, {0, 0, 0}, contour, 16, 0, 0, 0, 0, target);
  ASSERT_EQ(target.Count(), 1);
  Primitiv p;
  target.dai_lod(0, p);
  EXPECT_EQ(p.npr, ekCircle);
  EXPECT_NEAR(p.okr.XOC, 3, 1e-9);
  EXPECT_NEAR(p.okr.YOC, 4, 1e-9);
  EXPECT_NEAR(p.okr.RO, 2, 1e-9);

  // Seen from the side: both circles' chords and two outline lines.
  TOblBufer side;
  DrawPanelPrism(3, {0, 0, 0}, contour, 16, 0, 0, 0, 1, side);
  EXPECT_EQ(CountKind(side, ekCircle), 0);
  EXPECT_GT(CountKind(side, ekLine), 2);
}

TEST_F(DrvPrism, RectangleTurnedByTheAxisSelector) {
  TOblBufer contour;
  const std::vector<Pnt> pts = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  // The index wraps round, so the fourth line closes the contour.
  for (size_t i = 0; i < 4; ++i)
    contour.AddLine(TPColor{}, 1, 0, 0, 0, MakeLin(pts[i], pts[(i + 1) % 4]));
  TOblBufer flat, edge, none;
  DrawPanelPrism(3, {0, 0, 0}, contour, 16, 0, 0, 0, 0, flat);
  Pnt mn, mx;
  flat.Gabarit(mn, mx);
  EXPECT_NEAR(mn.xp, 0, 1e-9);
  EXPECT_NEAR(mx.xp, 2, 1e-9);
  EXPECT_NEAR(mx.yp, 2, 1e-9);
  DrawPanelPrism(3, {0, 0, 0}, contour, 16, 0, 0, 0, 1, edge);
  edge.Gabarit(mn, mx);
  // Turned about the first axis the panel shows its thickness across.
  EXPECT_NEAR(mn.xp, 0, 1e-9);
  EXPECT_NEAR(mx.xp, 16, 1e-9);
  EXPECT_NEAR(mn.yp, 0, 1e-9);
  EXPECT_NEAR(mx.yp, 2, 1e-9);
  DrawPanelPrism(12, {0, 0, 0}, contour, 16, 0, 0, 0, 0, none); // no such side
  EXPECT_EQ(none.Count(), 0);
  // An empty contour adds nothing either, so the buffer left empty by the call above can be used
  // again.
  DrawPanelPrism(3, {0, 0, 0}, TOblBufer{}, 16, 0, 0, 0, 0, none);
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(DrvPrism, PanelRotationTurnsPoints) {
  // The constructor applies the pose, so the angle has to be set before the point is made.
  PanelPose().az = Pi / 2;
  TPoint3D p(1, 0, 0); // stored (1, 0, 0): u = 0, v = 1
  EXPECT_NEAR(p.p1, 0, 1e-12);
  EXPECT_NEAR(p.p2, 1, 1e-12);
  EXPECT_NEAR(p.p3, 0, 1e-12);
}

} // namespace
} // namespace orv::druvok::test
