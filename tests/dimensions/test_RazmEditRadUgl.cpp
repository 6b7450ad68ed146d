// The geometry of editing circle and angle dimensions: turning about the
// centre (kept on an arc), the radial leader straight or jogged, the
// angular arc by sector and direction, and the forbidden text directions.
#include <gtest/gtest.h>

#include <cmath>

#include "DimensionsTestSupport.h"
#include "dimensions/RazmEditRad.h"
#include "dimensions/RazmEditUgl.h"

namespace orv::test {
namespace {

Pnt Polar(double r, double deg) {
  return {r * std::cos(deg * M_PI / 180), r * std::sin(deg * M_PI / 180)};
}

TEST(RazmEditRadTest, RadialTargetStaysOnItsArc) {
  DUGA arc;
  arc.ORN = 1;
  arc.SetPl1({10, 0});
  arc.SetPl2({0, 10});
  arc.SetPl3({0, 0});
  const Pnt start = Polar(10, 45);
  const Pnt p60 = RotateRadTarget({0, 0}, 10, &arc, Polar(3, 60), start);
  ExpectPnt(p60, 5, 8.660254, 1e-3);
  // Past the arc's end the last position on the arc is kept.
  ExpectPnt(RotateRadTarget({0, 0}, 10, &arc, Polar(30, 120), p60), 5, 8.660254, 1e-3);
  // A whole circle takes any direction.
  ExpectPnt(RotateRadTarget({0, 0}, 10, nullptr, Polar(30, 120), p60), -5, 8.660254, 1e-3);
}

TEST(RazmEditRadTest, DiameterTurnsAboutItsCentre) {
  double angle = 0;
  ExpectPnt(RotateDiamTarget({0, 0}, {-10, 0}, {0, 15}, angle), 0, 10, 1e-9);
  EXPECT_NEAR(std::remainder(angle, 2 * M_PI), -M_PI / 2, 1e-9);
}

TEST(RazmEditRadTest, LeaderStraightOrJogged) {
  const TRadLeader jog = RadLeaderLines({10, 0}, {40, 0}, 4, 12, 1);
  ASSERT_TRUE(jog.Jogged);
  ASSERT_EQ(jog.Lines.size(), 3u);
  ExpectLin(jog.Lines[0], 10, 0, 20, 0);
  ExpectLin(jog.Lines[1], 20, 0, 20, 5);
  ExpectLin(jog.Lines[2], 20, 5, 40, 5);
  ExpectLin(jog.TextBase, 28, 5, 40, 5);
  // A third plus the text is longer than the leader: straight.
  for (auto [kind, width] : {std::pair{4, 21.0}, std::pair{3, 12.0}}) {
    const TRadLeader one = RadLeaderLines({10, 0}, {40, 0}, kind, width, 1);
    EXPECT_FALSE(one.Jogged);
    ASSERT_EQ(one.Lines.size(), 1u);
    ExpectLin(one.Lines[0], 10, 0, 40, 0);
  }
  // The jog is 5 paper millimetres.
  EXPECT_NEAR(RadLeaderLines({10, 0}, {40, 0}, 4, 1, 2).Lines[1].yl2, 2.5, 1e-9);
}

TEST(RazmEditUglTest, ArcBySectorAndDirection) {
  const LIN v1 = LIN::Of({0, 0}, {30, 0});
  const LIN v2 = LIN::Of({0, 0}, Polar(30, 60));
  struct Case {
    double radius;
    bool small;
    double sweepDeg;
    uint8_t arrow;
  };
  for (const Case& c : {Case{8, true, 60, 2}, Case{16, true, 60, 1}, Case{8, false, 300, 1}}) {
    SCOPED_TRACE(c.radius);
    const TUglArc a = UglRazmerArc({0, 0}, v1, v2, Polar(c.radius, 30), c.small, 1, 1);
    EXPECT_NEAR(a.Sweep * 180 / M_PI, c.sweepDeg, 1e-9);
    EXPECT_EQ(a.ArrowType, c.arrow);
    ExpectPnt(a.D.pl1(), c.radius, 0, 1e-9);
    ExpectPnt(a.D.pl2(), Polar(c.radius, 60).xp, Polar(c.radius, 60).yp, 1e-9);
    EXPECT_EQ(a.D.ORN, c.small ? 1 : 0);
    EXPECT_FALSE(a.Swapped);
  }
  // The settings' other arrow types stay.
  EXPECT_EQ(UglRazmerArc({0, 0}, v1, v2, Polar(8, 30), true, 3, 1).ArrowType, 3);
  // Beyond the largest cut angle the arc runs from the largest to the
  // smallest: from 240 degrees, on the second line, so the lines swap.
  const TUglArc out = UglRazmerArc({0, 0}, v1, v2, Polar(10, 300), true, 1, 1);
  ExpectPnt(out.D.pl1(), Polar(10, 240).xp, Polar(10, 240).yp, 1e-9);
  ExpectPnt(out.D.pl2(), 10, 0, 1e-9);
  EXPECT_NEAR(out.Sweep * 180 / M_PI, 120, 1e-9);
  EXPECT_TRUE(out.Swapped);
}

TEST(RazmEditUglTest, TextDirectionAndForbiddenZone) {
  struct Case {
    double dirDeg, textDeg;
    bool forbidden;
  };
  for (const Case& c : {Case{250, 340, false}, Case{185, 275, true}, Case{10, 280, true}, Case{30, 300, false},
                        Case{120, 30, false}, Case{300, 390, false}}) {
    SCOPED_TRACE(c.dirDeg);
    bool forbidden = false;
    const double a = UglTextAngle({0, 0}, Polar(20, c.dirDeg), forbidden);
    EXPECT_NEAR(a * 180 / M_PI, c.textDeg, 1e-9);
    EXPECT_EQ(forbidden, c.forbidden);
  }
  bool forbidden = false;
  EXPECT_NEAR(UglTextAngle({0, 0}, Polar(20, 250), forbidden), 5.934119456780721, 1e-12);
}

} // namespace
} // namespace orv::test
