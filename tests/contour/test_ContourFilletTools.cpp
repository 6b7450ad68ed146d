/*
 * Checks fillets, chamfers and circles through a point that touch two elements, first as free
 * functions and then through the editor's tools. A fillet goes from FilletCandidates or
 * ParallelFilletCandidates through FilletTangentPoints and TrimAtFilletPoint to
 * FilletRemainingPiece; a chamfer goes from ComputeChamfer to TrimAtChamfer. Near compares results
 * with worked coordinates, while TouchError tests the property of touching itself. The
 * CornerToolTest cases click and type in an editor host and compare the counts of elements and
 * snapshots with those taken at the start; the host is freed before another contour is opened in
 * the same test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "ContourEditorTestHost.h"
#include "contour/ContourFilletTools.h"

namespace orv {
namespace {

using test::TContourEditorTestHost;

constexpr double Eps = 1e-3;

bool Near(const T2DPoint& a, const T2DPoint& b, double eps = Eps) {
  return Distance2D(a, b) < eps;
}

// The centres of the candidates, each once (candidates come in pairs).
std::vector<T2DPoint> Centres(const T2DElemList& list) {
  std::vector<T2DPoint> result;
  for (int i = 0; i < list.Count(); i += 2)
    result.push_back(list.Objects(i)->AsArc().Center);
  return result;
}

// Every candidate is followed by its complement.
void ExpectComplementPairs(const T2DElemList& list) {
  // The loop reads i + 1, so an odd count must stop the helper here.
  ASSERT_EQ(list.Count() % 2, 0);
  for (int i = 0; i < list.Count(); i += 2) {
    const T2DArc& a = list.Objects(i)->AsArc();
    const T2DArc& b = list.Objects(i + 1)->AsArc();
    // Both arcs share their ends and centre; the opposite ArcDir makes them the two parts of one
    // full circle.
    EXPECT_TRUE(a.Pos1 == b.Pos1 && a.Pos2 == b.Pos2 && a.Center == b.Center);
    EXPECT_NE(a.ArcDir, b.ArcDir);
  }
}

// The distance of a circle (c, r) from touching the element: a line's
// infinite line, the circle of an arc or a circle.
double TouchError(const T2DElement& e, const T2DPoint& c, double r) {
  if (e.IsLine()) {
    const T2DLine& l = e.AsLine();
    return std::fabs(DistanceToLine2D(c, l.Pos1, l.LineDir()) - r);
  }
  const T2DPoint ec = e.IsArc() ? e.AsArc().Center : e.AsCircle().Center;
  const double er = e.IsArc() ? e.AsArc().ArcRadius() : e.AsCircle().CirRadius;
  const double d = Distance2D(c, ec);
  // Contact from outside has the centres r + er apart, contact from within |r - er|. With r = 3
  // and er = 10 that is 13 or 7. The nearer of the two gives the error, so the kind of contact is
  // not told.
  return std::min(std::fabs(d - (r + er)), std::fabs(d - std::fabs(r - er)));
}

// ---------------------------------------------------------------------------
// Fillet candidates

TEST(FilletCandidates, TwoLinesGiveFourCentresInOffsetOrder) {
  T2DLine a({0, 0}, {100, 0}), b({0, 0}, {0, 100});
  T2DElemList out;
  // Four centres, one for each pairing of the sides of the two lines, and two arcs at every centre
  // make 8.
  EXPECT_EQ(FilletCandidates(a, b, 10, out), 8);
  ExpectComplementPairs(out);
  const auto c = Centres(out);
  // The order is part of what is tested: FilletTrim picks candidates 6 and 7, the pair at (10,
  // 10), by index.
  const T2DPoint expected[] = {{10, -10}, {-10, -10}, {-10, 10}, {10, 10}};
  ASSERT_EQ(c.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Near(c[i], expected[i])) << i << ": " << c[i].x << " " << c[i].y;
  // Pos1 on the first line, Pos2 on the second; the first of a pair the
  // short way round.
  const T2DArc& q = out.Objects(6)->AsArc();
  EXPECT_TRUE(Near(q.Pos1, {10, 0}));
  EXPECT_TRUE(Near(q.Pos2, {0, 10}));
  EXPECT_NEAR(q.ArcAngle(), std::numbers::pi / 2, 1e-9);
}

TEST(FilletCandidates, ParallelLinesAndCoincidentCirclesGiveNone) {
  T2DLine a({0, 0}, {100, 0}), b({0, 20}, {100, 20});
  T2DElemList out;
  EXPECT_EQ(FilletCandidates(a, b, 10, out), 0);
  T2DCircle c1(10), c2(10);
  EXPECT_EQ(FilletCandidates(c1, c2, 5, out), 0);
  EXPECT_EQ(out.Count(), 0);
}

TEST(FilletCandidates, ParallelLinesGiveTwoHalfCirclesAtTheCursor) {
  T2DLine a({0, 0}, {100, 0}), b({0, 20}, {100, 20});
  T2DElemList out;
  // The radius is half the gap, 10. The centre lies 10 to the right of the cursor's x = 30, which
  // puts the outermost point of the arc at (30, 10), level with the cursor in x.
  EXPECT_EQ(ParallelFilletCandidates(a, b, {30, 8}, out), 2);
  for (int i = 0; i < 2; ++i) {
    const T2DArc& arc = out.Objects(i)->AsArc();
    EXPECT_TRUE(Near(arc.Center, {40, 10}));
    EXPECT_TRUE(Near(arc.Pos1, {40, 20}));
    EXPECT_TRUE(Near(arc.Pos2, {40, 0}));
    EXPECT_NEAR(arc.ArcAngle(), std::numbers::pi, 1e-9);
  }
  // Counter-clockwise from (40, 20) to (40, 0) passes (30, 10), so the arc bulging towards the
  // cursor comes first.
  EXPECT_TRUE(out.Objects(0)->AsArc().ArcDir);
  EXPECT_FALSE(out.Objects(1)->AsArc().ArcDir);
  // Crossing lines have no half circles.
  T2DLine c({0, 0}, {0, 100});
  EXPECT_EQ(ParallelFilletCandidates(a, c, {30, 8}, out), 0);
}

TEST(FilletCandidates, LineAndCircleTouchOnTheRaysFromTheCentre) {
  T2DLine line({-50, 0}, {50, 0});
  T2DCircle circle(10);
  circle.Center = {0, 5};
  T2DElemList out;
  // The line offset to y = 3 meets the circles of radius 13 and 7 about (0, 5) in two points each;
  // offset to y = -3 it meets just the one of radius 13. Six centres with two arcs each make 12.
  EXPECT_EQ(FilletCandidates(line, circle, 3, out), 12);
  ExpectComplementPairs(out);
  const auto c = Centres(out);
  ASSERT_EQ(c.size(), 6u);
  bool found = false;
  for (int i = 0; i < out.Count(); i += 2) {
    const T2DArc& a = out.Objects(i)->AsArc();
    EXPECT_LT(TouchError(line, a.Center, 3), 1e-9);
    EXPECT_LT(TouchError(circle, a.Center, 3), 1e-9);
    // The circle's tangent point lies on the ray from its centre.
    EXPECT_NEAR(Distance2D(a.Pos1, circle.Center), 10, 1e-9);
    // With a line and a circle, Pos1 lies on the circle and Pos2 on the line, though the line was
    // passed first.
    EXPECT_NEAR(a.Pos2.y, 0, 1e-9);
    // The centre distance is 10 - 3 = 7, so x = sqrt(49 - 4) = 6.708. The point at distance 10 on
    // that ray is (9.583, 2.143).
    if (Near(a.Center, {6.708, 3})) {
      found = true;
      EXPECT_TRUE(Near(a.Pos1, {9.583, 2.143}));
      EXPECT_TRUE(Near(a.Pos2, {6.708, 0}));
    }
  }
  EXPECT_TRUE(found);
  // The order of the elements does not matter.
  T2DElemList swapped;
  EXPECT_EQ(FilletCandidates(circle, line, 3, swapped), 12);
}

TEST(FilletCandidates, LineMissingTheCircleTouchesOnTheFilletCircle) {
  T2DLine line({-50, 0}, {50, 0});
  T2DCircle circle(5);
  circle.Center = {0, 20};
  T2DElemList out;
  // The lowest point of the circle is at y = 15, clear of the line. A centre such as (11.180, 10)
  // is 15 = 10 + 5 from (0, 20), so the tangent point lies on both circles.
  ASSERT_GT(FilletCandidates(line, circle, 10, out), 0);
  for (int i = 0; i < out.Count(); i += 2) {
    const T2DArc& a = out.Objects(i)->AsArc();
    // On the fillet circle towards the circle's centre.
    EXPECT_NEAR(Distance2D(a.Pos1, a.Center), 10, 1e-9);
    EXPECT_NEAR(DirectionAngle2D(a.Center, a.Pos1), DirectionAngle2D(a.Center, circle.Center), 1e-9);
  }
}

TEST(FilletCandidates, TwoCirclesTouchBothAndArcsCountAsCircles) {
  T2DCircle c1(10);
  T2DArc a2({50, 0}, {30, 0}, {40, 0}, true); // the upper half of a circle about (40, 0)
  T2DElemList out;
  // The fillet centres are (20, 15) and (20, -15), each 25 = 15 + 10 from both circle centres.
  const int n = FilletCandidates(c1, a2, 15, out);
  EXPECT_GT(n, 0);
  ExpectComplementPairs(out);
  for (int i = 0; i < out.Count(); ++i) {
    const T2DArc& a = out.Objects(i)->AsArc();
    EXPECT_LT(TouchError(c1, a.Center, 15), 1e-9);
    EXPECT_LT(TouchError(a2, a.Center, 15), 1e-9);
    // Apart circles: both tangent points on the fillet circle.
    EXPECT_NEAR(Distance2D(a.Pos1, a.Center), 15, 1e-9);
    EXPECT_NEAR(Distance2D(a.Pos2, a.Center), 15, 1e-9);
  }
}

// ---------------------------------------------------------------------------
// Trimming and what remains

TEST(FilletTrim, ShortAndLongWayTrimOppositeEnds) {
  T2DLine a({0, 0}, {100, 0}), b({0, 0}, {0, 100});
  T2DElemList out;
  FilletCandidates(a, b, 10, out);
  struct TCase {
    int index;
    double x1, x2, y1, y2; // what remains of the two lines
  } cases[] = {{6, 10, 100, 10, 100}, {7, 0, 10, 0, 10}};
  // Candidate 6 is the short arc from (10, 0) to (0, 10), which rounds the corner and keeps 10 to
  // 100 of both lines. Candidate 7 is the long way round the same centre and keeps the stubs from
  // 0 to 10.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.index);
    const T2DArc& f = out.Objects(c.index)->AsArc();
    T2DLine l1({0, 0}, {100, 0}), l2({0, 0}, {0, 100});
    T2DPoint t1, t2;
    // TrimAtFilletPoint needs the tangent point that belongs to its own line, which
    // FilletTangentPoints sorts into t1 and t2.
    FilletTangentPoints(l1, l2, f, t1, t2);
    EXPECT_TRUE(TrimAtFilletPoint(l1, f, t1));
    EXPECT_TRUE(TrimAtFilletPoint(l2, f, t2));
    EXPECT_NEAR(std::min(l1.Pos1.x, l1.Pos2.x), c.x1, 1e-9);
    EXPECT_NEAR(std::max(l1.Pos1.x, l1.Pos2.x), c.x2, 1e-9);
    EXPECT_NEAR(std::min(l2.Pos1.y, l2.Pos2.y), c.y1, 1e-9);
    EXPECT_NEAR(std::max(l2.Pos1.y, l2.Pos2.y), c.y2, 1e-9);
    auto piece = FilletRemainingPiece(l1, f);
    ASSERT_TRUE(piece && piece->IsLine());
    EXPECT_NEAR(piece->ObjLength(), l1.ObjLength(), 1e-9);
  }
}

TEST(FilletTrim, CirclesAuxiliaryLinesAndFarPointsAreNotTrimmed) {
  const T2DArc f({10, 0}, {0, 10}, {10, 10}, false);
  T2DCircle circle(10);
  EXPECT_FALSE(TrimAtFilletPoint(circle, f, {10, 0}));
  TAuxLine aux({0, 0}, {100, 0});
  EXPECT_FALSE(TrimAtFilletPoint(aux, f, {10, 0}));
  EXPECT_TRUE((aux.Pos1 == T2DPoint{0, 0}));
  // This line runs 5 above the tangent point, so the point is not on it and the trim is refused.
  T2DLine far({0, 5}, {100, 5});
  EXPECT_FALSE(TrimAtFilletPoint(far, f, {10, 0}));
}

TEST(FilletTrim, AnArcIsTrimmedAtTheEndItsDirectionSelects) {
  // A quarter circle about (0, 0) from (20, 0) to (0, 20), counter-clockwise,
  // and a fillet touching it at (20, 0) coming from below.
  T2DArc arc({20, 0}, {0, 20}, {0, 0}, true);
  const T2DArc f({20, 0}, {25, -5}, {25, 0}, true);
  EXPECT_TRUE(TrimAtFilletPoint(arc, f, {20, 0}));
  // The fillet travels downwards at (20, 0), the arc upwards: Pos1 is moved
  // (to where it already is), Pos2 stays.
  EXPECT_TRUE(Near(arc.Pos2, {0, 20}));
  T2DArc arc2({20, 0}, {0, 20}, {0, 0}, true);
  // The same quarter of the fillet circle walked the other way, ending at the tangent point
  // instead of starting there. What is kept of the arc must not change.
  const T2DArc g({25, -5}, {20, 0}, {25, 0}, false);
  EXPECT_TRUE(TrimAtFilletPoint(arc2, g, {20, 0}));
  EXPECT_TRUE(Near(arc2.Pos2, {0, 20}));
}

TEST(FilletTrim, WhatRemainsOfAnArcRunsFromItsOtherEndToTheFillet) {
  const double h = 20 / std::sqrt(2.0);
  // The arc runs from 45 to 90 degrees on radius 20, so its length is 20 * pi / 4 = 15.708. The
  // piece comes back with its ends exchanged, to finish where the fillet starts.
  const T2DArc trimmed({h, h}, {0, 20}, {0, 0}, true);
  const T2DArc f({h, h}, {30, 30}, {h + 5, h + 5}, true);
  auto piece = FilletRemainingPiece(trimmed, f);
  ASSERT_TRUE(piece && piece->IsArc());
  const T2DArc& a = piece->AsArc();
  EXPECT_TRUE(Near(a.Pos1, {0, 20}) && Near(a.Pos2, {h, h}));
  EXPECT_NEAR(a.ObjLength(), 20 * std::numbers::pi / 4, 1e-9);
  T2DCircle circle(5);
  // A circle has no ends to cut back, so no piece is returned.
  EXPECT_FALSE(FilletRemainingPiece(circle, f));
}

// ---------------------------------------------------------------------------
// The dynamic radius

TEST(FilletRadius, FollowsTheCursor) {
  T2DLine ax({0, 0}, {100, 0}), ay({0, 0}, {0, 100});
  T2DCircle k1(10), k2(10);
  k2.Center = {40, 0};
  T2DLine wide({-100, 0}, {100, 0});
  T2DCircle small(2);
  small.Center = {0, 10};
  // For the axes, both (20, 20) with radius 20 and (4, 4) with radius 4 pass through (4, 8); the
  // larger is expected. For the two circles the centre is (20, 37.5), which is 42.5 = 32.5 + 10
  // from both. The last two cases exchange the elements and must give the same radius.
  struct TCase {
    const T2DElement* a;
    const T2DElement* b;
    T2DPoint p;
    double r;
  } cases[] = {
      {&ax, &ay, {4, 8}, 20},
      {&k1, &k2, {20, 5}, 32.5},
      {&wide, &small, {5, 3}, 10.247},
      {&small, &wide, {5, 3}, 10.247},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.r);
    double r = 0;
    T2DPoint centre;
    ASSERT_TRUE(FilletRadiusThroughPoint(*c.a, *c.b, c.p, r, centre));
    EXPECT_NEAR(r, c.r, Eps);
    EXPECT_NEAR(Distance2D(centre, c.p), r, 1e-6);
    EXPECT_LT(TouchError(*c.a, centre, r), 1e-6);
    EXPECT_LT(TouchError(*c.b, centre, r), 1e-6);
  }
}

// The line and circle case once gave a negative radius here.
TEST(FilletRadius, LineAndCircleNeverGiveANegativeRadius) {
  T2DLine wide({-100, 0}, {100, 0});
  T2DCircle small(2);
  small.Center = {0, 10};
  double r = 0;
  T2DPoint centre;
  ASSERT_TRUE(FilletRadiusThroughPoint(wide, small, {10, 5}, r, centre));
  EXPECT_GT(r, 0);
  EXPECT_NEAR(Distance2D(centre, {10, 5}), r, 1e-6);
  EXPECT_LT(TouchError(wide, centre, r), 1e-6);
  EXPECT_LT(TouchError(small, centre, r), 1e-6);
}

TEST(FilletRadius, NoCircleGivesFalse) {
  T2DLine a({0, 0}, {100, 0}), b({0, 20}, {100, 20});
  T2DLine wide({-100, 0}, {100, 0});
  T2DCircle small(2);
  small.Center = {0, 10};
  double r = 0;
  T2DPoint centre;
  EXPECT_FALSE(FilletRadiusThroughPoint(a, b, {30, 8}, r, centre));        // parallel
  EXPECT_FALSE(FilletRadiusThroughPoint(wide, small, {5, 0}, r, centre));  // on the line
  EXPECT_FALSE(FilletRadiusThroughPoint(wide, small, {0, 10}, r, centre)); // at the centre
  // A cursor on the line through both centres: no angle at the cursor.
  T2DCircle k1(10), k2(10);
  k2.Center = {40, 0};
  EXPECT_FALSE(FilletRadiusThroughPoint(k1, k2, {20, 0}, r, centre));
}

// Whenever a radius is found, the circle of that radius through the cursor
// touches both elements.
TEST(FilletRadius, EveryRadiusFoundGivesATouchingCircle) {
  T2DLine ax({0, 0}, {100, 0}), ay({0, 0}, {0, 100}), slant({-30, -40}, {60, 80});
  T2DCircle k1(10), k2(10), k3(25);
  k2.Center = {40, 0};
  k3.Center = {10, 30};
  T2DArc arc({60, 20}, {20, 20}, {40, 20}, true);
  const std::pair<const T2DElement*, const T2DElement*> pairs[] = {
      {&ax, &ay}, {&ax, &slant}, {&k1, &k2}, {&k1, &k3}, {&k3, &arc}, {&ax, &k3}, {&k2, &ay}, {&slant, &arc}};
  // The seed is fixed, so a run repeats the same points; they can differ between standard
  // libraries, since the distribution's algorithm is left to the implementation.
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> coord(-80, 80);
  for (size_t k = 0; k < std::size(pairs); ++k) {
    SCOPED_TRACE(k);
    const T2DElement* a = pairs[k].first;
    const T2DElement* b = pairs[k].second;
    int found = 0;
    for (int i = 0; i < 400; ++i) {
      const T2DPoint p{coord(gen), coord(gen)};
      double r = 0;
      T2DPoint centre;
      if (!FilletRadiusThroughPoint(*a, *b, p, r, centre)) continue;
      ++found;
      ASSERT_GT(r, 0);
      // The tolerance grows with r above 1, as a nearly straight fillet circle can have a very
      // large radius, and a fixed limit would be too tight for it.
      EXPECT_NEAR(Distance2D(centre, p), r, 1e-6 * std::max(1.0, r)) << p.x << " " << p.y;
      EXPECT_LT(TouchError(*a, centre, r), 1e-6 * std::max(1.0, r)) << p.x << " " << p.y;
      EXPECT_LT(TouchError(*b, centre, r), 1e-6 * std::max(1.0, r)) << p.x << " " << p.y;
    }
    // Without a lower limit, a function that always returned false would pass.
    EXPECT_GT(found, 50);
  }
}

// ---------------------------------------------------------------------------
// Chamfers

TEST(Chamfer, ByTwoLegsAndByALegAndAnAngle) {
  const T2DLine l1({100, 0}, {0, 0}), l2({0, 0}, {0, 100});
  T2DLine face;
  TChamferInput in;
  // The default input means two legs of 20. Each is measured from the crossing point (0, 0)
  // towards the picked point, which gives (20, 0) and (0, 20).
  ASSERT_TRUE(ComputeChamfer(l1, {50, 0}, l2, {0, 50}, in, face));
  EXPECT_TRUE(Near(face.Pos1, {20, 0}));
  EXPECT_TRUE(Near(face.Pos2, {0, 20}));
  T2DLine a(l1.Pos1, l1.Pos2), b(l2.Pos1, l2.Pos2);
  // The picked point tells which part to keep: the end on the corner's side moves to the chamfer.
  // The line keeps its direction, so Pos2 moves in a and Pos1 in b.
  TrimAtChamfer(a, {50, 0}, {0, 0}, face.Pos1);
  TrimAtChamfer(b, {0, 50}, {0, 0}, face.Pos2);
  EXPECT_TRUE(Near(a.Pos1, {100, 0}) && Near(a.Pos2, {20, 0}));
  EXPECT_TRUE(Near(b.Pos1, {0, 20}) && Near(b.Pos2, {0, 100}));

  // With a leg and an angle, Length1 is laid off on the second line, and the first line gets
  // Length1 * tan(Angle) = 20 * 0.57735 = 11.547. The angle is in radians here.
  in.TwoLengths = false;
  in.Length1 = 20;
  in.Angle = std::numbers::pi / 6;
  ASSERT_TRUE(ComputeChamfer(l1, {50, 0}, l2, {0, 50}, in, face));
  EXPECT_TRUE(Near(face.Pos1, {11.547, 0}));
  EXPECT_TRUE(Near(face.Pos2, {0, 20}));
}

TEST(Chamfer, LegsOffTheSegmentOrParallelLinesGiveNone) {
  const T2DLine l1({100, 0}, {0, 0}), l2({0, 0}, {0, 100});
  T2DLine face;
  TChamferInput in;
  // The first line is 100 long, so a leg of 100.5 would end beyond it and is refused.
  in.Length1 = 100.5;
  EXPECT_FALSE(ComputeChamfer(l1, {50, 0}, l2, {0, 50}, in, face));
  in.Length1 = 100; // exactly the segment
  EXPECT_TRUE(ComputeChamfer(l1, {50, 0}, l2, {0, 50}, in, face));
  EXPECT_TRUE(Near(face.Pos1, {100, 0}));
  const T2DLine l3({0, 10}, {100, 10});
  EXPECT_FALSE(ComputeChamfer(l1, {50, 0}, l3, {50, 10}, TChamferInput{}, face));
}

// ---------------------------------------------------------------------------
// Circles through a point

struct TC {
  T2DPoint c;
  double r;
};

std::vector<TC> Circles(const T2DElemList& list) {
  std::vector<TC> result;
  for (const T2DElement* e : list)
    result.push_back({e->AsCircle().Center, e->AsCircle().CirRadius});
  return result;
}

TEST(TangentCircles, TwoLines) {
  T2DLine ax({0, 0}, {100, 0}), ay({0, 0}, {0, 100});
  T2DElemList out;
  // A centre (t, t) must satisfy (t - 4)^2 + (t - 8)^2 = t^2, so t is 20 or 4. The larger circle
  // is expected first.
  ASSERT_EQ(TangentCirclesThroughPoint(ax, ay, {4, 8}, out), 2);
  const auto c = Circles(out);
  EXPECT_TRUE(Near(c[0].c, {20, 20}));
  EXPECT_NEAR(c[0].r, 20, Eps);
  EXPECT_TRUE(Near(c[1].c, {4, 4}));
  EXPECT_NEAR(c[1].r, 4, Eps);
  // Parallel lines, or the point at the crossing: none.
  T2DLine par({0, 20}, {100, 20});
  EXPECT_EQ(TangentCirclesThroughPoint(ax, par, {30, 8}, out), 0);
  EXPECT_EQ(TangentCirclesThroughPoint(ax, ay, {0, 0}, out), 0);
  // On one line: no side is P's, both bisectors give a circle touching
  // that line at P.
  T2DElemList on;
  ASSERT_EQ(TangentCirclesThroughPoint(ax, ay, {10, 0}, on), 2);
  EXPECT_TRUE(Near(Circles(on)[0].c, {10, 10}));
  EXPECT_TRUE(Near(Circles(on)[1].c, {10, -10}));
}

TEST(TangentCircles, LineAndCircleFromOutsideThenInside) {
  T2DLine line({-100, 0}, {100, 0});
  T2DCircle circle(1);
  circle.Center = {5, 3};
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped);
    T2DElemList out;
    const int n = swapped ? TangentCirclesThroughPoint(circle, line, {0, 2}, out)
                          : TangentCirclesThroughPoint(line, circle, {0, 2}, out);
    // A circle through P that touches the line has its centre on y = x^2 / 4 + 1. Touching the
    // small circle from outside gives two solutions. Holding it inside gives one, x = 2.9, because
    // P and the lowest point of the small circle are both at height 2 and the squares cancel.
    ASSERT_EQ(n, 3);
    const auto c = Circles(out);
    EXPECT_TRUE(Near(c[0].c, {-12.071, 37.428})) << c[0].c.x << " " << c[0].c.y;
    EXPECT_TRUE(Near(c[1].c, {2.071, 2.072})) << c[1].c.x << " " << c[1].c.y;
    EXPECT_TRUE(Near(c[2].c, {2.9, 3.1025})) << c[2].c.x << " " << c[2].c.y;
    for (const TC& k : c) {
      EXPECT_NEAR(Distance2D(k.c, {0, 2}), k.r, 1e-6);
      EXPECT_LT(TouchError(line, k.c, k.r), 1e-6);
      EXPECT_LT(TouchError(circle, k.c, k.r), 1e-6);
    }
  }
}

TEST(TangentCircles, ACircleTouchingTheLineGivesOnlyFiniteCircles) {
  T2DLine line({-100, 0}, {100, 0});
  T2DCircle circle(3);
  circle.Center = {10, 3}; // touches the line at (10, 0)
  // The second point lies on the line itself. How many circles come back is left open; what comes
  // back must be finite, pass through p and touch the circle.
  for (const T2DPoint p : {T2DPoint{0, 2}, T2DPoint{0, 0}, T2DPoint{-5, 7}}) {
    SCOPED_TRACE(p.x + p.y);
    T2DElemList out;
    TangentCirclesThroughPoint(line, circle, p, out);
    for (const TC& k : Circles(out)) {
      EXPECT_TRUE(std::isfinite(k.c.x) && std::isfinite(k.c.y) && std::isfinite(k.r));
      EXPECT_NEAR(Distance2D(k.c, p), k.r, 1e-6);
      EXPECT_LT(TouchError(circle, k.c, k.r), 1e-6);
    }
  }
}

TEST(TangentCircles, TwoCirclesByInversion) {
  T2DCircle k1(1), k2(1);
  k2.Center = {10, 0};
  T2DElemList out;
  ASSERT_EQ(TangentCirclesThroughPoint(k1, k2, {5, 3}, out), 4);
  // In order: both circles outside, both held inside, and two with one inside and one outside. For
  // the third, the distance to (0, 0) is 4.613 = 5.613 - 1 and to (10, 0) it is 6.613 = 5.613 + 1.
  const TC expected[] = {{{5, -1.125}, 4.125}, {{5, -5.25}, 8.25}, {{3.877, -2.5}, 5.613}, {{6.123, -2.5}, 5.613}};
  const auto c = Circles(out);
  for (const TC& e : expected) {
    const bool found =
        std::any_of(c.begin(), c.end(), [&e](const TC& k) { return Near(k.c, e.c) && std::fabs(k.r - e.r) < Eps; });
    EXPECT_TRUE(found) << e.c.x << " " << e.c.y;
  }
  for (const TC& k : c) {
    EXPECT_NEAR(Distance2D(k.c, {5, 3}), k.r, 1e-6);
    EXPECT_LT(TouchError(k1, k.c, k.r), 1e-6);
    EXPECT_LT(TouchError(k2, k.c, k.r), 1e-6);
  }
  // An arc counts as its full circle; a point on a circle gives none.
  T2DArc a2({11, 0}, {9, 0}, {10, 0}, true);
  T2DElemList fromArc, onCircle;
  EXPECT_EQ(TangentCirclesThroughPoint(k1, a2, {5, 3}, fromArc), 4);
  EXPECT_EQ(TangentCirclesThroughPoint(k1, k2, {1, 0}, onCircle), 0);
}

// ---------------------------------------------------------------------------
// The tools in the editor

void Corner(T2DElemList& c) {
  c.AddLine(0, 0, 100, 0);
  c.AddLine(0, 0, 0, 100);
}

class CornerToolTest : public ::testing::Test {
protected:
  // The options tests read the tools' stored options through Host.Storage, and the hook is set
  // before any editor starts.
  void SetUp() override { Host.HookStorage(); }
  void TearDown() override { Host.Free(); }

  // Records the starting counts of snapshots and elements once the editor is running, since
  // NewSnapshots() and Added() are differences from them.
  TContourEditorAction* Open(const std::function<void(T2DElemList&)>& fill) {
    Host.SetContour(fill);
    TContourEditorAction* e = Host.Start();
    // A fine scale keeps the cursor clear of the corner's binding point.
    Host.SetScale(0.05);
    Snapshots = e->EditContour()->HistoryCount();
    Elements = e->EditContour()->Count();
    return e;
  }
  TRoundingSubAction* StartFillet(const std::function<void(T2DElemList&)>& fill) {
    Open(fill)->AddRounding();
    return Host.Tool<TRoundingSubAction>();
  }
  TFlatFaceSubAction* StartChamfer(const std::function<void(T2DElemList&)>& fill) {
    Open(fill)->AddFlatFace();
    return Host.Tool<TFlatFaceSubAction>();
  }
  test::TTestDynFloat* Field(const char* caption) const { return Host.Panel.Float(caption); }
  test::TTestDynButton* Button(const char* caption) const { return Host.Panel.Button(caption); }
  // Sets a check button as the user would (the options of an earlier tool
  // may have checked it).
  void Check(const char* caption, bool value) const {
    // A click toggles the button, so it is made only when the state differs.
    if (Button(caption)->Checked != value) Button(caption)->Click();
    ASSERT_EQ(Button(caption)->Checked, value);
  }
  const TEditedContour& Contour() const { return *Host.Editor->EditContour(); }
  // A net count: one element added and another deleted give 0.
  int Added() const { return Contour().Count() - Elements; }
  int NewSnapshots() const { return Contour().HistoryCount() - Snapshots; }
  const T2DElement* Elem(int i) const { return Contour().Objects(i); }
  // These helpers give a line's extent whichever way it runs, so the checks do not depend on its
  // direction after a trim.
  static double MinX(const T2DElement* e) { return std::min(e->AsLine().Pos1.x, e->AsLine().Pos2.x); }
  static double MaxX(const T2DElement* e) { return std::max(e->AsLine().Pos1.x, e->AsLine().Pos2.x); }
  static double MinY(const T2DElement* e) { return std::min(e->AsLine().Pos1.y, e->AsLine().Pos2.y); }
  static double MaxY(const T2DElement* e) { return std::max(e->AsLine().Pos1.y, e->AsLine().Pos2.y); }

  TContourEditorTestHost Host;
  int Snapshots = 0;
  int Elements = 0;
};

TEST_F(CornerToolTest, FilletStartsDynamicWithItsPanel) {
  TRoundingSubAction* tool = StartFillet(Corner);
  ASSERT_TRUE(tool);
  // The captions shown to the user are also the keys by which these tests look up the controls, so
  // changing a caption breaks the lookups.
  ASSERT_TRUE(Button("Динамически") && Button("Удалять отрезки") && Field("Радиус сопряжения"));
  EXPECT_TRUE(Button("Динамически")->Checked);
  EXPECT_TRUE(Button("Удалять отрезки")->Checked);
  EXPECT_EQ(Field("Радиус сопряжения")->Value, 10);
  EXPECT_FALSE(Field("Радиус сопряжения")->Fixed);
  EXPECT_TRUE(Field("Радиус сопряжения")->AutoFocus);
  EXPECT_FALSE(tool->ShowPoints());
  EXPECT_EQ(tool->Hint(), "Укажите первый элемент");
  EXPECT_EQ(tool->Cursor(), acPicker);
}

// Without dynamic mode: the radius of the field, the candidate nearest the
// cursor, both lines trimmed; the tool starts again at the first element.
TEST_F(CornerToolTest, FilletOfATypedRadiusTrimsBothLines) {
  struct TCase {
    T2DPoint cursor;
    double lo, hi; // what remains of each line
  } cases[] = {{{4, 4}, 10, 100}, {{17.07, 17.07}, 0, 10}};
  // Both cursors pick arcs about (10, 10): (4, 4) is nearer the short arc, and (17.07, 17.07) lies
  // on the long one. The trimmed lines tell the two apart, as both arcs have the same Pos1 and
  // Pos2.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.cursor.x);
    TRoundingSubAction* tool = StartFillet(Corner);
    Check("Динамически", false);
    Check("Удалять отрезки", true);
    EXPECT_FALSE(tool->Dynamic());
    Host.ToolClick({50, 0});
    EXPECT_EQ(tool->Hint(), "Укажите второй элемент");
    Host.ToolClick({0, 50});
    EXPECT_TRUE(tool->ShowPoints());
    EXPECT_EQ(tool->Hint(), "Укажите нужные скругления");
    EXPECT_EQ(tool->RoundingList().Count(), 8);
    Host.ToolMove(c.cursor);
    ASSERT_TRUE(tool->Rounding());
    EXPECT_TRUE(Near(tool->Rounding()->Center, {10, 10}));
    ASSERT_TRUE(tool->Line1() && tool->Line2()); // the preview of what remains
    Host.ToolClick(c.cursor);
    ASSERT_EQ(Added(), 1);
    // The fillet with trimming takes two history steps; the test without trimming below expects
    // one.
    EXPECT_EQ(NewSnapshots(), 2);
    const T2DArc& arc = Elem(2)->AsArc();
    EXPECT_TRUE(Near(arc.Pos1, {10, 0}) && Near(arc.Pos2, {0, 10}));
    EXPECT_NEAR(MinX(Elem(0)), c.lo, 1e-6);
    EXPECT_NEAR(MaxX(Elem(0)), c.hi, 1e-6);
    EXPECT_NEAR(MinY(Elem(1)), c.lo, 1e-6);
    EXPECT_NEAR(MaxY(Elem(1)), c.hi, 1e-6);
    // Still running, at the first element.
    EXPECT_EQ(Host.Tool<TRoundingSubAction>(), tool);
    EXPECT_FALSE(tool->Elem1());
    EXPECT_EQ(tool->RoundingList().Count(), 0);
    EXPECT_EQ(tool->Hint(), "Укажите первый элемент");
    Host.Free();
  }
}

TEST_F(CornerToolTest, FilletWithoutTrimmingKeepsTheLines) {
  TRoundingSubAction* tool = StartFillet(Corner);
  Check("Динамически", false);
  Check("Удалять отрезки", false);
  EXPECT_FALSE(tool->CutEnds());
  Host.ToolClick({50, 0});
  Host.ToolClick({0, 50});
  Host.ToolClick({4, 4});
  EXPECT_EQ(Added(), 1);
  EXPECT_EQ(NewSnapshots(), 1);
  EXPECT_NEAR(MaxX(Elem(0)) - MinX(Elem(0)), 100, 1e-9);
  EXPECT_NEAR(MaxY(Elem(1)) - MinY(Elem(1)), 100, 1e-9);
}

// A half circle chosen between parallel lines is added (the lines were once
// cut back to it with no arc between them).
TEST_F(CornerToolTest, HalfCircleBetweenParallelLinesIsAdded) {
  for (const bool dynamic : {false, true}) {
    SCOPED_TRACE(dynamic);
    TRoundingSubAction* tool = StartFillet([](T2DElemList& c) {
      c.AddLine(0, 0, 100, 0);
      c.AddLine(0, 20, 100, 20);
    });
    Check("Динамически", dynamic);
    Host.ToolClick({50, 0});
    Host.ToolClick({50, 20});
    Host.ToolMove({30, 8});
    EXPECT_EQ(tool->RoundingList().Count(), 2);
    // In dynamic mode the first click fixes the choice of arc and a second click adds it; in the
    // other mode moving the cursor is enough to choose.
    if (dynamic) Host.ToolClick({30, 8}); // chooses
    ASSERT_TRUE(tool->Rounding());
    Host.ToolClick({30, 8});
    ASSERT_EQ(Added(), 1);
    const T2DArc& arc = Elem(2)->AsArc();
    EXPECT_TRUE(Near(arc.Center, {40, 10}));
    EXPECT_TRUE(Near(arc.Pos1, {40, 20}) && Near(arc.Pos2, {40, 0}));
    EXPECT_TRUE(arc.ArcDir); // round the side of the cursor
    // The lines end at the half circle's ends.
    EXPECT_NEAR(MinX(Elem(0)), 40, 1e-6);
    EXPECT_NEAR(MaxX(Elem(0)), 100, 1e-6);
    EXPECT_NEAR(MinX(Elem(1)), 40, 1e-6);
    EXPECT_NEAR(MaxX(Elem(1)), 100, 1e-6);
    Host.Free();
  }
}

TEST_F(CornerToolTest, FilletDeletesALineTrimmedAwayAndKeepsACircle) {
  // The fillet ends where the first line ends: nothing of it is left.
  TRoundingSubAction* tool = StartFillet([](T2DElemList& c) {
    c.AddLine(0, 0, 10, 0);
    c.AddLine(0, 0, 0, 100);
  });
  Check("Динамически", false);
  // With the default radius of 10 the fillet touches the first line at its end (10, 0), which
  // leaves a piece of zero length.
  Host.ToolClick({5, 0});
  Host.ToolClick({0, 50});
  Host.ToolClick({4, 4});
  // Added() would be 0 here, so the whole count is used. The first line was deleted, and the
  // vertical line has moved up to index 0.
  ASSERT_EQ(Contour().Count(), 2);
  EXPECT_TRUE(Elem(0)->IsLine());
  EXPECT_NEAR(MinY(Elem(0)), 10, 1e-6);
  EXPECT_TRUE(Elem(1)->IsArc());
  Host.Free();

  tool = StartFillet([](T2DElemList& c) {
    c.AddLine(-50, 0, 50, 0);
    c.AddCircle(0, 5, 10);
  });
  Check("Динамически", false);
  Field("Радиус сопряжения")->Type(3);
  Host.ToolClick({-30, 0});
  Host.ToolClick({0, 15});
  // The cursor is 2.85 from (6.708, 3), close to the fillet circle of radius 3 there and near its
  // foot on the line.
  Host.ToolMove({6.2, 0.2});
  ASSERT_TRUE(tool->Rounding());
  EXPECT_TRUE(Near(tool->Rounding()->Center, {6.708, 3}));
  Host.ToolClick({6.2, 0.2});
  ASSERT_EQ(Added(), 1);
  const T2DCircle& circle = Elem(1)->AsCircle();
  EXPECT_TRUE(Near(circle.Center, {0, 5}));
  EXPECT_NEAR(circle.CirRadius, 10, 1e-9);
  // The line ends at the fillet's foot.
  EXPECT_TRUE(Near(Elem(0)->AsLine().Pos1, {6.708, 0}) || Near(Elem(0)->AsLine().Pos2, {6.708, 0}));
}

TEST_F(CornerToolTest, FilletNeverTrimsAnAuxiliaryLine) {
  TRoundingSubAction* tool = StartFillet([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  Host.Editor->AuxContour()->Add(std::make_unique<TAuxLine>(T2DPoint{0, 0}, T2DPoint{0, 100}));
  Check("Динамически", false);
  Check("Удалять отрезки", true);
  Host.ToolClick({50, 0});
  Host.ToolClick({0, 50});
  ASSERT_TRUE(tool->Elem2());
  Host.ToolClick({4, 4});
  ASSERT_EQ(Added(), 1);
  const T2DLine& aux = Host.Editor->AuxContour()->Objects(0)->AsLine();
  EXPECT_TRUE((aux.Pos1 == T2DPoint{0, 0} && aux.Pos2 == T2DPoint{0, 100}));
  EXPECT_NEAR(MinX(Elem(0)), 10, 1e-6);
}

TEST_F(CornerToolTest, DynamicRadiusFollowsTheCursorUntilAClickChooses) {
  // The cursors and radii are those of the FilletRadius.FollowsTheCursor cases, now read back from
  // the panel's field.
  struct TCase {
    std::function<void(T2DElemList&)> fill;
    T2DPoint pick1, pick2, cursor;
    double radius;
  } cases[] = {
      {Corner, {50, 0}, {0, 50}, {4, 8}, 20},
      {[](T2DElemList& c) {
         c.AddCircle(0, 0, 10);
         c.AddCircle(40, 0, 10);
       },
       {-10, 0},
       {50, 0},
       {20, 5},
       32.5},
      {[](T2DElemList& c) {
         c.AddLine(-100, 0, 100, 0);
         c.AddCircle(0, 10, 2);
       },
       {-50, 0},
       {0, 12},
       {5, 3},
       10.247},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.radius);
    TRoundingSubAction* tool = StartFillet(c.fill);
    Host.ToolClick(c.pick1);
    Host.ToolClick(c.pick2);
    EXPECT_EQ(tool->Hint(), "Укажите положение скругления");
    EXPECT_EQ(tool->Cursor(), acPointer);
    Host.ToolMove(c.cursor);
    EXPECT_NEAR(Field("Радиус сопряжения")->Value, c.radius, 2e-3);
    // While the radius follows the cursor, arcs are listed but none is chosen; Rounding() is set
    // by the click.
    EXPECT_FALSE(tool->Rounding());
    EXPECT_GT(tool->RoundingList().Count(), 0);
    // Space recomputes the preview and is taken by the tool.
    EXPECT_EQ(Host.Key(' '), 0);
    Host.ToolClick(c.cursor);
    ASSERT_TRUE(tool->Rounding());
    EXPECT_EQ(tool->Hint(), "Укажите нужные скругления");
    // The point clicked lies on the chosen circle, so its distance to the centre is the radius.
    EXPECT_NEAR(Distance2D(tool->Rounding()->Center, c.cursor), c.radius, 2e-3);
    // Frozen: another cursor keeps the radius.
    Host.ToolMove({c.cursor.x + 3, c.cursor.y + 1});
    EXPECT_NEAR(Field("Радиус сопряжения")->Value, c.radius, 2e-3);
    Host.Free();
  }
}

TEST_F(CornerToolTest, FilletOptionsComeBackAfterARestart) {
  StartFillet(Corner);
  Check("Динамически", false);
  Check("Удалять отрезки", false);
  Field("Радиус сопряжения")->Type(15);
  Host.Editor->FinishChild();
  // FinishChild() ends the tool, and its options are then found in a node named after the tool's
  // class.
  TXmlNode node = Host.Storage.NodeByName("TRoundingSubAction", false);
  ASSERT_TRUE(node);
  EXPECT_FALSE(node.ReadBool("Dynamic", true));
  EXPECT_EQ(node.ReadFloat("Radius", 0), 15);
  // FixedRadius is stored as true because the radius was typed.
  EXPECT_TRUE(node.ReadBool("FixedRadius", false));
  EXPECT_FALSE(node.ReadBool("CutEnds", true));
  Host.Editor->AddRounding();
  EXPECT_FALSE(Button("Динамически")->Checked);
  EXPECT_FALSE(Button("Удалять отрезки")->Checked);
  EXPECT_EQ(Field("Радиус сопряжения")->Value, 15);
  // Without dynamic mode the typed mark is not read.
  EXPECT_FALSE(Field("Радиус сопряжения")->Fixed);
  Host.Editor->FinishChild();
  // The node is changed while no tool runs, so that the next AddRounding() reads it at its start.
  // With Dynamic on, the mark for a typed radius does come back.
  node = Host.Storage.NodeByName("TRoundingSubAction", false);
  node.WriteBool("Dynamic", true, false);
  node.WriteBool("FixedRadius", true, false);
  Host.Editor->AddRounding();
  EXPECT_TRUE(Button("Динамически")->Checked);
  EXPECT_TRUE(Field("Радиус сопряжения")->Fixed);
}

TEST_F(CornerToolTest, ChamferByTwoLegsTrimsAndStartsAgain) {
  TFlatFaceSubAction* tool = StartChamfer([](T2DElemList& c) {
    c.AddLine(100, 0, 0, 0);
    c.AddLine(0, 0, 0, 100);
  });
  ASSERT_TRUE(tool);
  // The two mode buttons exclude each other, and the field that belongs to the unused mode is
  // hidden.
  EXPECT_TRUE(Button("Фаска по двум длинам")->Checked);
  EXPECT_FALSE(Button("Фаска по длине и углу")->Checked);
  EXPECT_TRUE(Field("Длина 2")->Visible);
  EXPECT_FALSE(Field("Угол")->Visible);
  EXPECT_EQ(Field("Длина 1")->Value, 20);
  EXPECT_EQ(Field("Угол")->Value, 45);
  EXPECT_EQ(tool->Hint(), "Укажите первый отрезок");
  Host.ToolClick({50, 0});
  EXPECT_EQ(tool->Hint(), "Укажите второй отрезок");
  // The second pick applies the chamfer at once, with no third click, because the legs fit both
  // lines. Adding and trimming share one history step.
  Host.ToolClick({0, 50});
  ASSERT_EQ(Added(), 1);
  EXPECT_EQ(NewSnapshots(), 1);
  EXPECT_TRUE(Near(Elem(2)->AsLine().Pos1, {20, 0}) && Near(Elem(2)->AsLine().Pos2, {0, 20}));
  EXPECT_TRUE(Near(Elem(0)->AsLine().Pos1, {100, 0}) && Near(Elem(0)->AsLine().Pos2, {20, 0}));
  EXPECT_TRUE(Near(Elem(1)->AsLine().Pos1, {0, 20}) && Near(Elem(1)->AsLine().Pos2, {0, 100}));
  EXPECT_EQ(Host.Tool<TFlatFaceSubAction>(), tool);
  EXPECT_FALSE(tool->Elem1());
  EXPECT_EQ(tool->Hint(), "Укажите первый отрезок");
}

TEST_F(CornerToolTest, ChamferByALegAndAnAngle) {
  TFlatFaceSubAction* tool = StartChamfer([](T2DElemList& c) {
    c.AddLine(100, 0, 0, 0);
    c.AddLine(0, 0, 0, 100);
  });
  Button("Фаска по длине и углу")->Click();
  EXPECT_FALSE(tool->TwoLengths());
  EXPECT_FALSE(Field("Длина 2")->Visible);
  EXPECT_TRUE(Field("Угол")->Visible);
  // The panel takes degrees, while TChamferInput holds radians. The first length is still 20, so
  // the leg on the first line is 20 * tan(30 degrees) = 11.547.
  Field("Угол")->Type(30);
  // The button starts checked, so one click turns trimming off.
  Button("Удалять отрезки")->Click();
  Host.ToolClick({50, 0});
  Host.ToolClick({0, 50});
  ASSERT_EQ(Added(), 1);
  EXPECT_TRUE(Near(Elem(2)->AsLine().Pos1, {11.547, 0}) && Near(Elem(2)->AsLine().Pos2, {0, 20}));
  EXPECT_NEAR(Elem(0)->ObjLength(), 100, 1e-9); // not trimmed
}

TEST_F(CornerToolTest, ChamferLegTooLongKeepsBothLinesAndAnEqualLegDeletesTheLine) {
  TFlatFaceSubAction* tool = StartChamfer([](T2DElemList& c) {
    c.AddLine(100, 0, 0, 0);
    c.AddLine(0, 0, 0, 100);
  });
  // A leg of 150 does not fit the line of 100, so the second pick gives no chamfer. The tool keeps
  // both picks and waits for other values.
  Field("Длина 1")->Type(150);
  Host.ToolClick({50, 0});
  Host.ToolClick({0, 50});
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(NewSnapshots(), 0);
  EXPECT_TRUE(tool->Elem1() && tool->Elem2());
  EXPECT_FALSE(tool->FlatFace());
  EXPECT_EQ(tool->Hint(), "Укажите требуемую фаску");
  Field("Длина 1")->Type(100);
  ASSERT_TRUE(tool->FlatFace()); // shown at once
  // This click just confirms the chamfer shown; its position lies on neither line.
  Host.ToolClick({30, 30});
  EXPECT_EQ(NewSnapshots(), 1);
  // The first line is gone; the chamfer and the trimmed second line stay.
  ASSERT_EQ(Contour().Count(), 2);
  EXPECT_TRUE(Near(Elem(0)->AsLine().Pos1, {0, 20}));
  EXPECT_TRUE(Near(Elem(1)->AsLine().Pos1, {100, 0}) && Near(Elem(1)->AsLine().Pos2, {0, 20}));
  EXPECT_FALSE(tool->Elem1());
}

TEST_F(CornerToolTest, ChamferOptionsComeBackAfterARestart) {
  StartChamfer(Corner);
  Button("Фаска по длине и углу")->Click();
  Field("Длина 1")->Type(7);
  // This field is hidden in the current mode, yet its typed value is stored and comes back.
  Field("Длина 2")->Type(8);
  Field("Угол")->Type(33);
  Button("Удалять отрезки")->Click();
  Host.Editor->FinishChild();
  TXmlNode node = Host.Storage.NodeByName("TFlatFaceSubAction", false);
  ASSERT_TRUE(node);
  // Mode is true for two lengths and false for a length and an angle; Angle is stored in degrees.
  EXPECT_FALSE(node.ReadBool("Mode", true));
  EXPECT_EQ(node.ReadFloat("L1", 0), 7);
  EXPECT_EQ(node.ReadFloat("L2", 0), 8);
  EXPECT_EQ(node.ReadFloat("Angle", 0), 33);
  EXPECT_FALSE(node.ReadBool("CutEnds", true));
  Host.Editor->AddFlatFace();
  EXPECT_FALSE(Button("Фаска по двум длинам")->Checked);
  EXPECT_TRUE(Button("Фаска по длине и углу")->Checked);
  EXPECT_FALSE(Field("Длина 2")->Visible);
  EXPECT_TRUE(Field("Угол")->Visible);
  EXPECT_EQ(Field("Длина 1")->Value, 7);
  EXPECT_EQ(Field("Длина 2")->Value, 8);
  EXPECT_EQ(Field("Угол")->Value, 33);
  EXPECT_FALSE(Button("Удалять отрезки")->Checked);
}

TEST_F(CornerToolTest, TangentCirclePreviewAddsNothing) {
  Open([](T2DElemList& c) {
    c.AddLine(0, 0, 100, 0);
    c.AddLine(0, 0, 0, 100);
    // The small circle and the arc lie away from the picks and must not be taken for one of the
    // two elements.
    c.AddCircle(50, 50, 1);
    c.AddArc({61, 50}, {59, 50}, {60, 50}, true);
  })->AddNewRounding();
  auto* tool = Host.Tool<TNewRoundingSubAction>();
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->Cursor(), acPicker);
  Host.ToolMove({50, 0});
  EXPECT_EQ(tool->CurElem(), Elem(0));
  Host.ToolClick({50, 0});
  Host.ToolClick({0, 50});
  EXPECT_EQ(tool->Elem2(), Elem(1));
  Host.ToolMove({4, 8});
  const auto c = Circles(tool->RoundingList());
  ASSERT_EQ(c.size(), 2u);
  EXPECT_TRUE(Near(c[0].c, {20, 20}));
  EXPECT_TRUE(Near(c[1].c, {4, 4}));
  // Clicks in this tool choose elements, and the circles found stay in RoundingList() without
  // reaching the contour.
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(NewSnapshots(), 0);
  Host.Free();

  // A circle and an arc (as its circle).
  Open([](T2DElemList& c) {
    c.AddCircle(0, 0, 1);
    c.AddArc({11, 0}, {9, 0}, {10, 0}, true);
  })->AddNewRounding();
  tool = Host.Tool<TNewRoundingSubAction>();
  Host.ToolClick({-1, 0});
  Host.ToolClick({10, 1});
  Host.ToolMove({5, 3});
  // The same layout and cursor as in TwoCirclesByInversion, which gives four circles.
  EXPECT_EQ(tool->RoundingList().Count(), 4);
  EXPECT_EQ(Added(), 0);
}

} // namespace
} // namespace orv
