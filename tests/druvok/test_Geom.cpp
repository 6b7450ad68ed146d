/*
 * Checks the plane geometry routines on small cases whose answers can be worked out by hand. The
 * intersection routines for segments and arcs share one convention: `code` goes in as a mode,
 * where 0 keeps to the pieces themselves and 1 extends them to whole lines or circles, and comes
 * out as the number of points or a special value. It therefore has to be set again before such a
 * call. Points go out through reference parameters, and which of the two is filled first differs
 * between routines, so the tests pin that order as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DrvTestSupport.h"
#include "druvok/Geom.h"

using namespace orv::druvok;
using namespace orv::druvok::test;

namespace {
constexpr double Pi = std::numbers::pi;

void ExpectPnt(Pnt p, double x, double y, const char* what) {
  EXPECT_NEAR(p.xp, x, 1e-9) << what;
  EXPECT_NEAR(p.yp, y, 1e-9) << what;
}
} // namespace

using Geom = DrvTest;

// Angles run counterclockwise from the x axis, from 0 up to a full turn. A component of 0.0001 or
// less counts as zero, so (0.0001, -5) points straight down while (0.00011, 0) still has a
// direction; when both components are that small the angle is 0.
TEST_F(Geom, DirectionsAndDegrees) {
  const struct {
    Pnt to;
    double angle;
  } dirs[] = {
      {{3, -3}, 7 * Pi / 4}, {{0.00005, 1}, Pi / 2}, {{-1, -1}, 5 * Pi / 4}, {{0.00005, 0.00005}, 0},
      {{-2, 0}, Pi},         {{0, -2}, 3 * Pi / 2},  {{-1, 1}, 3 * Pi / 4},  {{0.0001, -5}, 3 * Pi / 2},
      {{0.00011, 0}, 0},     {{-0.00011, 0}, Pi},
  };
  for (auto d : dirs)
    EXPECT_NEAR(DirectionAngle({0, 0}, d.to), d.angle, 1e-12) << d.to.xp << "," << d.to.yp;
  EXPECT_NEAR(VectorAngle(-1, -1), 5 * Pi / 4, 1e-12);

  // Degrees are rounded to the nearest integer, and a full turn is taken off only above 360: 7 rad
  // is 401.07°, so 401 and then 41, while exactly one turn stays 360. Negative angles are not
  // brought into range, so -7 rad stays -401.
  const std::pair<double, int32_t> degrees[] = {
      {7.0, 41}, {-7.0, -401}, {2 * Pi + 0.1, 6}, {-0.5, -29}, {2 * Pi, 360}, {Pi / 4, 45}, {0.5 * Pi / 180, 0},
  };
  for (auto [a, d] : degrees)
    EXPECT_EQ(RadToDegInt(a), d) << a;
}

// The arcs list the direction flag, the start, the end and the centre. From (0,10) to (10,0)
// counterclockwise runs from 90° on to 360°, which is three quarters of a turn; clearing ORN takes
// the short way back.
TEST_F(Geom, ArcSweepFollowsTheDirection) {
  DUGA a{1, 0, 10, 10, 0, 0, 0};
  EXPECT_NEAR(ArcSweepAngle(a), 3 * Pi / 2, 1e-12);
  a.ORN = 0;
  EXPECT_NEAR(ArcSweepAngle(a), Pi / 2, 1e-12);
  DUGA b{1, 10, 0, 0, 10, 0, 0};
  EXPECT_NEAR(ArcSweepAngle(b), Pi / 2, 1e-12);
  b.ORN = 0;
  EXPECT_NEAR(ArcSweepAngle(b), 3 * Pi / 2, 1e-12);
  // Equal start and end mean a whole circle, not an empty arc.
  DUGA full{1, 10, 0, 10, 0, 0, 0};
  EXPECT_NEAR(ArcSweepAngle(full), 2 * Pi, 1e-12);
  ExpectPnt(ArcMidPoint(DUGA{1, 10, 0, 0, 10, 0, 0}), 10 * std::cos(Pi / 4), 10 * std::sin(Pi / 4), "mid ccw");
  ExpectPnt(ArcMidPoint(DUGA{0, 10, 0, 0, 10, 0, 0}), -10 * std::cos(Pi / 4), -10 * std::sin(Pi / 4), "mid cw");
}

TEST_F(Geom, PointsOnSegmentsAndArcsAtTheirMargins) {
  const LIN seg{0, 0, 10, 0};
  EXPECT_TRUE(PointOnSegment({10.0001, 0}, seg));
  // Within the kernel tolerance of an end the point is that end.
  EXPECT_TRUE(PointOnSegment({10.0009, 0}, seg));
  EXPECT_FALSE(PointOnSegment({10.0011, 0}, seg));
  EXPECT_TRUE(PointOnSegment({-0.0001, 0}, seg));
  // On the line within the tolerance, but the box margin is 0.00012.
  EXPECT_TRUE(PointOnSegment({5, 0.0001}, seg));
  // The point is inside the 0.001 tolerance of the line but outside the narrower box, so both
  // tests have to pass for a point away from the ends.
  EXPECT_FALSE(PointOnSegment({5, 0.0002}, seg));
  EXPECT_FALSE(PointOnSegment({5, 0.0011}, seg));
  EXPECT_FALSE(PointOnSegment({0, 0}, LIN{0, 0, 0.0005, 0})); // no length
  const DUGA quarter{1, 10, 0, 0, 10, 0, 0};
  EXPECT_TRUE(PointOnArc({10 * std::cos(0.3), 10 * std::sin(0.3)}, quarter));
  EXPECT_FALSE(PointOnArc({10 * std::cos(-0.3), 10 * std::sin(-0.3)}, quarter));
  EXPECT_TRUE(PointOnArc({0, 10.0004}, quarter));
  // The middle of the arc is used so that closeness to an end cannot decide the result; only the
  // distance from the radius does, and its margin lies between 0.0004 and 0.0006.
  const double c45 = std::cos(Pi / 4);
  EXPECT_TRUE(PointOnArc({10.0004 * c45, 10.0004 * c45}, quarter));
  EXPECT_FALSE(PointOnArc({10.0006 * c45, 10.0006 * c45}, quarter));
  EXPECT_TRUE(PointOnLine({3, 3}, {0, 0}, {0.0005, 0})); // points too close: every point
}

// The first argument picks the rule: -1 accepts a foot inside the piece only and otherwise gives
// FarDistance, 1 lets the ends compete too, and 0 uses the whole line.
TEST_F(Geom, PerpendicularsAndNearestPoints) {
  const LIN seg{0, 0, 10, 0};
  Pnt foot;
  double d;
  PerpendicularToSegment(-1, {12, 3}, seg, foot, d);
  EXPECT_EQ(d, FarDistance);
  // A point already on the segment has no perpendicular in this mode, so the distance is
  // FarDistance and not 0.
  PerpendicularToSegment(-1, {5, 0}, seg, foot, d);
  EXPECT_EQ(d, FarDistance);
  PerpendicularToSegment(1, {12, 3}, seg, foot, d);
  ExpectPnt(foot, 10, 0, "nearer end");
  EXPECT_NEAR(d, std::sqrt(13.0), 1e-12);
  PerpendicularToSegment(1, {5, -20}, LIN{0, 0, 0, 0}, foot, d); // no length: the end point wins the tie
  ExpectPnt(foot, 0, 0, "degenerate");
  PerpendicularToSegment(0, {12, 3}, seg, foot, d);
  ExpectPnt(foot, 12, 0, "whole line");
  EXPECT_NEAR(d, 3, 1e-12);

  Pnt n;
  NearestOnCircle({10, 0}, OKR{0, 0, 5}, d, n);
  ExpectPnt(n, 5, 0, "circle");
  EXPECT_NEAR(d, 5, 1e-12);
  const DUGA quarter{1, 10, 0, 0, 10, 0, 0};
  // The point's direction from the centre misses the quarter, so the ends compete: (0,10) is about
  // 11.4 away and (10,0) about 13.04.
  NearestOnArc(1, {-3, -1}, quarter, n, d);
  ExpectPnt(n, 0, 10, "arc end");
  NearestOnArc(-1, {-3, -1}, quarter, n, d);
  EXPECT_EQ(d, FarDistance);
  NearestOnArc(0, {0, 0}, quarter, n, d);
  ExpectPnt(n, 10, 0, "centre gives the start");
}

// Code 255 stands for overlapping segments and 5 for parallel ones, which includes collinear
// segments that merely share an end.
TEST_F(Geom, SegmentIntersections) {
  struct TCase {
    LIN a, b;
    uint8_t codeIn, codeOut;
    Pnt point;
  } cases[] = {
      {{0, 0, 1, 1}, {3, 0, 4, -1}, 0, 0, {1.5, 1.5}}, // lines cross outside both segments
      {{0, 0, 1, 1}, {3, 0, 4, -1}, 1, 1, {1.5, 1.5}}, {{0, 0, 4, 4}, {0, 4, 4, 0}, 0, 1, {2, 2}},
      {{0, 0, 10, 0}, {2, 0, 5, 0}, 0, 255, {}}, // one inside the other
      {{0, 0, 5, 0}, {5, 0, 9, 0}, 0, 5, {}},    // end to end
      {{0, 0, 5, 0}, {0, 1, 5, 1}, 0, 5, {}},    // parallel
  };
  for (const TCase& c : cases) {
    uint8_t code = c.codeIn;
    Pnt p{-7, -7};
    IntersectSegments(c.a, c.b, code, p);
    EXPECT_EQ(code, c.codeOut);
    // A crossing point is written even when code 0 reports it outside the segments; for 5 and 255
    // no point is compared.
    if (c.codeOut < 5) ExpectPnt(p, c.point.xp, c.point.yp, "crossing");
  }
}

// The input code has no influence here, hence the arbitrary 9. With no crossing both points are
// reset to zero, which the -7 start values would reveal. Centres 8 apart with radius 5 meet at x =
// 4, y = ±3, since 16 + 9 = 25.
TEST_F(Geom, CircleIntersections) {
  struct TCase {
    OKR a, b;
    uint8_t code;
    Pnt p1, p2;
  } cases[] = {
      {{0, 0, 5}, {8, 0, 5}, 2, {4, -3}, {4, 3}},
      {{8, 0, 5}, {0, 0, 5}, 2, {4, -3}, {4, 3}}, // ordered left to right first
      {{0, 0, 5}, {0, 8, 5}, 2, {3, 4}, {-3, 4}},
      {{0, 0, 5}, {10, 0, 5}, 1, {5, 0}, {5, 0}},
      {{0, 0, 5}, {0, 10, 5}, 1, {0, 5}, {0, 5}},
      {{0, 0, 5}, {3, 0, 2}, 0, {}, {}}, // touching from inside
      {{0, 0, 5}, {11, 0, 5}, 0, {}, {}},
      {{0, 0, 5}, {0, 0, 5}, 254, {}, {}},
      {{0, 0, 5}, {0, 0, 6}, 5, {}, {}},
      {{0, 0, 5}, {0.0005, 0.0005, 5.0005}, 254, {}, {}},
  };
  for (const TCase& c : cases) {
    uint8_t code = 9;
    Pnt p1{-7, -7}, p2{-7, -7};
    IntersectCircles(c.a, c.b, code, p1, p2);
    EXPECT_EQ(code, c.code) << c.b.XOC << "," << c.b.YOC;
    ExpectPnt(p1, c.p1.xp, c.p1.yp, "p1");
    ExpectPnt(p2, c.p2.xp, c.p2.yp, "p2");
  }
}

TEST_F(Geom, LinesAgainstCirclesAndArcs) {
  const OKR circle{0, 0, 5};
  uint8_t code = 0;
  Pnt p1, p2;
  // The segment version puts the first crossing into p2 and the second into p1; the line version
  // below fills them the other way round.
  IntersectSegmentCircle(circle, LIN{-10, 3, 10, 3}, code, p1, p2);
  EXPECT_EQ(code, 2);
  ExpectPnt(p2, -4, 3, "first along the segment");
  ExpectPnt(p1, 4, 3, "second");
  code = 0;
  IntersectSegmentCircle(circle, LIN{0, 3, 10, 3}, code, p1, p2);
  EXPECT_EQ(code, 1);
  ExpectPnt(p2, 4, 3, "only point on the segment");
  code = 1; // the whole line
  IntersectSegmentCircle(circle, LIN{6, 3, 10, 3}, code, p1, p2);
  EXPECT_EQ(code, 2);
  code = 0;
  IntersectSegmentCircle(circle, LIN{-10, 5, 10, 5}, code, p1, p2);
  EXPECT_EQ(code, 1);
  ExpectPnt(p2, 0, 5, "tangent: the first point found");

  IntersectLineCircle(circle, code, p1, p2, {-10, 3}, 0);
  EXPECT_EQ(code, 2);
  ExpectPnt(p1, -4, 3, "line p1");
  ExpectPnt(p2, 4, 3, "line p2");
  IntersectLineCircle(circle, code, p1, p2, {-10, 6}, 0);
  EXPECT_EQ(code, 0);
  ExpectPnt(p1, 0, 0, "cleared");

  const DUGA upper{1, 5, 0, -5, 0, 0, 0}; // the upper half
  code = 0;
  IntersectSegmentArc(upper, LIN{-10, 3, 10, 3}, code, p1, p2);
  EXPECT_EQ(code, 2);
  code = 0;
  IntersectSegmentArc(upper, LIN{0, -10, 0, 10}, code, p1, p2);
  EXPECT_EQ(code, 1);
  ExpectPnt(p2, 0, 5, "on the arc only");
  code = 0;
  IntersectSegmentArc(upper, LIN{5, 0, 5, -7}, code, p1, p2); // shares the start
  EXPECT_EQ(code, 1);
  ExpectPnt(p1, 5, 0, "shared end in both");
  ExpectPnt(p2, 5, 0, "shared end");
  code = 0;
  IntersectSegmentArc(upper, LIN{5, 0, -5, 0}, code, p1, p2); // shares both ends
  EXPECT_EQ(code, 2);
  ExpectPnt(p2, 5, 0, "first");
  ExpectPnt(p1, -5, 0, "second");
}

TEST_F(Geom, CirclesAgainstArcs) {
  const DUGA upper{1, 5, 0, -5, 0, 0, 0};
  uint8_t code = 0;
  Pnt p1, p2;
  IntersectCircleArc(OKR{0, 8, 5}, upper, code, p1, p2);
  EXPECT_EQ(code, 2);
  // The assignment yields `code` itself, so the mode is set and the same variable receives the
  // result.
  IntersectCircleArc(OKR{0, -8, 5}, upper, code = 0, p1, p2);
  EXPECT_EQ(code, 0);
  IntersectCircleArc(OKR{0, -8, 5}, upper, code = 1, p1, p2);
  EXPECT_EQ(code, 2);
  IntersectCircleArc(OKR{0, 0, 5}, upper, code = 0, p1, p2);
  EXPECT_EQ(code, 254);
  ExpectPnt(p2, 5, 0, "start");
  ExpectPnt(p1, -5, 0, "end");
  // Two arcs of the circles (0,0,5) and (8,0,5): only the upper crossing
  // lies on both.
  const DUGA right{1, 8, -5, 8, 5, 8, 0};    // right half of the second circle
  // It runs from (8,5) through (3,0) to (8,-5), so it holds both crossings (4,3) and (4,-3); the
  // upper arc then leaves just the first.
  const DUGA leftHalf{1, 8, 5, 8, -5, 8, 0}; // its left half
  IntersectArcs(upper, leftHalf, code = 0, p1, p2);
  EXPECT_EQ(code, 1);
  ExpectPnt(p2, 4, 3, "upper crossing");
  IntersectArcs(upper, right, code = 0, p1, p2);
  EXPECT_EQ(code, 0);
}

TEST_F(Geom, SmallHelpers) {
  EXPECT_EQ(SignOf(0), 1);
  EXPECT_EQ(SignOf(-1e-300), -1);
  EXPECT_TRUE(SameReal(1, 1.0009));
  EXPECT_FALSE(SameReal(1, 1.0011));
  // Both differences are below 0.001, so the points count as one although they are about 0.00127
  // apart.
  EXPECT_EQ(PointDistance({0, 0}, {0.0009, 0.0009}), 0);
  ExpectPnt(PolarPoint({1, 1}, 2, Pi / 2), 1, 3, "polar");
  EXPECT_EQ(PolarPoint({1, 1}, 2, Pi / 2).xp, 1); // the tiny cosine counts as 0
  Pnt q{4, 5};
  // `q` gives the direction and receives the result: (3,4) has length 5, so 10 units are (6,8),
  // added to (1,1).
  PolarTowards({1, 1}, q, 10);
  ExpectPnt(q, 7, 9, "towards");
  double A, B, C;
  LineEquation(LIN{0, 0, 3, 4}, A, B, C);
  EXPECT_NEAR(A * A + B * B, 1, 1e-12);
  bool ok = true;
  double x = 9, y = 9;
  // The rows 1, 1 and 2, 2 are proportional, so the determinant is 0; the unknowns must then keep
  // their old values.
  SolveLinear2x2(ok, x, y, 1, 1, 2, 2, 2, 5);
  EXPECT_FALSE(ok);
  EXPECT_EQ(x, 9);
}
