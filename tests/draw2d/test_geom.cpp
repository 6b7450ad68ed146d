/*
 * Checks the plane geometry routines by calling them on hand-computed cases and comparing angles,
 * feet, crossing points and result codes. Many of the routines answer through reference
 * parameters, and in the intersection calls the code is also an input, so it is set before each
 * such call. The tolerance and the snapping zone live in the shared state returned by Gpr(); the
 * last two tests change them and watch the answers follow. Points are compared through a macro
 * with a coarser tolerance than the one for plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Draw2DTestSupport.h"
#include "draw2d/geom.h"

using namespace orv;
using orv::test::TDraw2DTest;

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double Tol = 1e-9;

// Compares both coordinates within 1e-4, so expected values may be written with four decimals. The
// argument p is evaluated twice, which is harmless for the pure calls passed here. The do/while
// wrapper makes it one statement, so it can follow an if without braces.
#define EXPECT_PNT(p, x, y)                                                                                            \
  do {                                                                                                                 \
    EXPECT_NEAR((p).xp, (x), 1e-4);                                                                                    \
    EXPECT_NEAR((p).yp, (y), 1e-4);                                                                                    \
  } while (0)
} // namespace

using Geom = TDraw2DTest;

TEST_F(Geom, DirectionAnglesIgnoreTinyDifferences) {
  struct Case {
    Pnt p, q;
    double angle;
  };
  // Coordinate differences below about 1e-4 count as zero. From (1, 1) to (1.00008, -3) the true
  // direction is 2e-5 radians off the vertical, far more than Tol, so the case passes only if the
  // result is exactly 3π/2. Coincident points give 0.
  for (const Case& c :
       {Case{{1, 1}, {1.00008, -3}, 3 * Pi / 2}, Case{{0, 0}, {-1, -1}, 5 * Pi / 4}, Case{{0, 0}, {0.00005, 5}, Pi / 2},
        Case{{0, 0}, {0, 0}, 0}, Case{{0, 0}, {-1, 0}, Pi}, Case{{0, 0}, {1, 0.00009}, 0},
        Case{{0, 0}, {1, -1}, 7 * Pi / 4}, Case{{0, 0}, {-1, 1}, 3 * Pi / 4}})
    EXPECT_NEAR(UglPnt(c.p, c.q), c.angle, Tol) << c.q.xp << " " << c.q.yp;
  EXPECT_NEAR(UglXY(0, -2), 3 * Pi / 2, Tol);
}

TEST_F(Geom, RadToGradRemovesWholeTurnsAboveOneTurnOnly) {
  struct Case {
    double rad;
    int deg;
  };
  // 2.5π is 450 degrees and loses one turn to give 90, while exactly 360 stays 360 and 720 becomes
  // 0. Negative angles keep their turns, as -630 shows. Halves round to even: 0.5 degrees gives 0
  // and 1.5 gives 2.
  for (Case c : {Case{2.5 * Pi, 90},
                 {-7 * Pi / 2, -630},
                 {2 * Pi, 360},
                 {7 * Pi / 2, 270},
                 {-Pi / 2, -90},
                 {0, 0},
                 {4 * Pi, 0},
                 {2.25 * Pi, 45},
                 {Pi / 360, 0},
                 {3 * Pi / 360, 2}})
    EXPECT_EQ(RadToGrad(c.rad), c.deg) << c.rad;
  // -1000 radians is about -57296 degrees, below the 16-bit minimum of -32768. The last two checks
  // of this test pin that bound from both sides.
  EXPECT_THROW(RadToGrad(-1000), ERangeError);
  EXPECT_THROW(RadToGrad(std::nan("")), ERangeError);
  EXPECT_THROW(RadToGrad(INFINITY), ERangeError);
  EXPECT_EQ(RadToGrad(-32768 * Pi / 180), -32768);
  EXPECT_THROW(RadToGrad(-32769 * Pi / 180), ERangeError);
}

TEST_F(Geom, ArcSweepAndMidpointFollowTheDirection) {
  // The fields are direction, start, end and centre. Going from (5, 0) to (0, 5) with ORN 0 runs
  // clockwise through three quarters of the circle, so the midpoint lies at -135 degrees. Setting
  // ORN to 1 leaves the short quarter between the same ends.
  DUGA cw{0, 5, 0, 0, 5, 0, 0};
  EXPECT_NEAR(UglDug(cw), 3 * Pi / 2, Tol);
  EXPECT_PNT(SeredinaDug(cw), -3.5355, -3.5355);
  DUGA ccw = cw;
  ccw.ORN = 1;
  EXPECT_NEAR(UglDug(ccw), Pi / 2, Tol);
  EXPECT_PNT(SeredinaDug(ccw), 3.5355, 3.5355);
  // Equal start and end mean a whole circle in either direction, not an empty arc.
  DUGA full{0, 5, 0, 5, 0, 0, 0};
  EXPECT_NEAR(UglDug(full), 2 * Pi, Tol);
  full.ORN = 1;
  EXPECT_NEAR(UglDug(full), 2 * Pi, Tol);
}

TEST_F(Geom, PointsOnSegmentsCirclesAndArcs) {
  LIN l{0, 0, 10, 10};
  // Past the end the tolerance works per coordinate: 0.0008 in both x and y is accepted although
  // the distance is about 0.0011.
  EXPECT_TRUE(PntNaLin({10.0008, 10.0008}, l));
  EXPECT_FALSE(PntNaLin({10.0015, 10.0015}, l));
  EXPECT_TRUE(PntNaLin({5, 5}, l));
  EXPECT_FALSE(PntNaLin({5, 5.01}, l));
  // A segment of zero length holds no point, not even its own end.
  EXPECT_FALSE(PntNaLin({0, 0}, LIN{0, 0, 0, 0}));
  LIN h{0, 0, 10, 0};
  EXPECT_TRUE(PntNaLin({10.0005, 0}, h));
  EXPECT_FALSE(PntNaLin({10.002, 0}, h));
  // Here the two points define an unlimited line, so (50, 50) counts. If the two points coincide,
  // the answer is true even for a point away from them.
  EXPECT_TRUE(PntNaPrjam({50, 50}, {0, 0}, {1, 1}));
  EXPECT_TRUE(PntNaPrjam({3, 7}, {1, 1}, {1, 1}));
  EXPECT_TRUE(PntNaOkr({3, 4}, OKR{0, 0, 5}));
  EXPECT_FALSE(PntNaOkr({3, 4.01}, OKR{0, 0, 5}));

  DUGA upper{1, 5, 0, -5, 0, 0, 0}; // counter-clockwise through (0, 5)
  EXPECT_TRUE(PntNaDug({0, 5}, upper));
  EXPECT_FALSE(PntNaDug({0, -5}, upper));
  EXPECT_TRUE(PntNaDug({5, 0.0004}, upper)); // at the start
  EXPECT_FALSE(PntNaDug({0, 5.001}, upper));
  EXPECT_TRUE(PntNaDug({0, 5.0004}, upper));
}

TEST_F(Geom, DistancesToSegmentsAndArcs) {
  LIN l{0, 0, 10, 0};
  Pnt f;
  double d;
  // The first argument selects how the segment is limited. With 0 the foot may lie anywhere on the
  // whole line, with 1 it is pulled back to the nearer end, and with -1 a foot outside the segment
  // gives FarDistance.
  RasstPntLin(0, {15, 3}, l, f, d);
  EXPECT_PNT(f, 15, 0);
  EXPECT_NEAR(d, 3, Tol);
  RasstPntLin(1, {15, 3}, l, f, d);
  EXPECT_PNT(f, 10, 0);
  EXPECT_NEAR(d, std::hypot(5, 3), Tol);
  // In this mode a point lying on the segment itself is also reported as FarDistance, although its
  // foot is inside; (5, 2) below gives the ordinary distance.
  RasstPntLin(-1, {5, 0}, l, f, d);
  EXPECT_EQ(d, FarDistance);
  RasstPntLin(255, {15, 3}, l, f, d);
  EXPECT_EQ(d, FarDistance);
  RasstPntLin(-1, {5, 2}, l, f, d);
  EXPECT_NEAR(d, 2, Tol);
  RasstPntLin(0, {4, 4}, LIN{1, 1, 1, 1}, f, d); // zero length: foot = p
  EXPECT_PNT(f, 4, 4);
  EXPECT_EQ(d, 0);

  double r;
  Pnt n;
  // Mind the output order: the circle version returns distance and then point, the arc version
  // below point and then distance.
  RasstPntOkr({10, 0}, OKR{0, 0, 5}, r, n);
  EXPECT_NEAR(r, 5, Tol);
  EXPECT_PNT(n, 5, 0);

  DUGA upper{1, 5, 0, -5, 0, 0, 0};
  // The nearest circle point (0, -5) lies on the half the arc does not cover. Mode 0 accepts it,
  // mode -1 answers FarDistance, and mode 1 falls back to one of the arc's ends.
  RasstPntDug(0, {0, -8}, upper, n, r);
  EXPECT_PNT(n, 0, -5);
  EXPECT_NEAR(r, 3, Tol);
  RasstPntDug(-1, {0, -8}, upper, n, r);
  EXPECT_EQ(r, FarDistance);
  RasstPntDug(1, {0, -8}, upper, n, r);
  EXPECT_PNT(n, -5, 0); // tie of the two ends: the end
  // From (1, -8) the start (5, 0) is hypot(4, 8), about 8.94 away, and the end (-5, 0) is 10 away,
  // so the start wins.
  RasstPntDug(1, {1, -8}, upper, n, r);
  EXPECT_PNT(n, 5, 0);
  EXPECT_NEAR(r, std::hypot(4, 8), Tol);
  // From the centre all points of the circle are equally far; the answer must still be a definite
  // point.
  RasstPntDug(0, {0, 0}, upper, n, r);
  EXPECT_PNT(n, 5, 0);

  // The sevens are markers that show whether the call wrote the second end.
  LIN seg{7, 7, 7, 7};
  double len;
  PerpendLin(LIN{0, 0, 10, 0}, {3, 4}, seg, len);
  EXPECT_PNT(seg.pl2(), 3, 0);
  EXPECT_NEAR(len, 4, Tol);
  seg = {7, 7, 7, 7};
  PerpendLin(LIN{1, 1, 1, 1}, {3, 4}, seg, len);
  EXPECT_PNT(seg.pl2(), 7, 7); // foot left unset
  EXPECT_PNT(ProekPntLin(LIN{0, 0, 1, 1}, {2, 0}), 1, 1);
}

TEST_F(Geom, SegmentIntersections) {
  struct Case {
    LIN a, b;
    uint8_t entry, code;
    Pnt p;
  };
  // Code 1 is a crossing and 0 a crossing point outside a segment, which is still returned. Code
  // 255 means collinear with one segment covering the other, and 5 collinear without that, whether
  // apart or partly overlapping. The last two cases differ in the entry code: with 1 the point (2,
  // 2) beyond the end of the first segment is accepted.
  for (const Case& c : {Case{{0, 0, 4, 4}, {0, 4, 4, 0}, 0, 1, {2, 2}}, Case{{0, 0, 2, 0}, {5, 0, 9, 0}, 0, 5, {}},
                        Case{{0, 0, 6, 8}, {6, 8, 0, 0}, 0, 255, {}}, Case{{0, 0, 10, 0}, {2, 0, 5, 0}, 0, 255, {}},
                        Case{{0, 0, 10, 0}, {5, 0, 15, 0}, 0, 5, {}}, Case{{0, 0, 1, 1}, {0, 4, 4, 0}, 0, 0, {2, 2}},
                        Case{{0, 0, 1, 1}, {0, 4, 4, 0}, 1, 1, {2, 2}}}) {
    uint8_t code = c.entry;
    // A marker position, so that codes 5 and 255 can be shown to leave the point alone.
    Pnt p{-77, -77};
    PeresLinLin(c.a, c.b, code, p);
    EXPECT_EQ(code, c.code) << c.a.xl2 << " " << c.b.xl1;
    if (code == 1 || c.code == 0) EXPECT_PNT(p, c.p.xp, c.p.yp);
    if (code >= 5) EXPECT_PNT(p, -77, -77); // not set
  }
  // The whole lines: parallel distinct lines are 5 whatever the ends.
  uint8_t code = 0;
  Pnt p;
  PeresPrjam(LIN{0, 0, 1, 0}, LIN{5, 0, 9, 0}, code, p);
  EXPECT_EQ(code, 255);
  code = 0;
  PeresPrjam(LIN{0, 0, 1, 0}, LIN{0, 1, 9, 1}, code, p);
  EXPECT_EQ(code, 5);
  // The coefficients describe x - 3 = 0. The crossing (3, 3) lies past the segment's end (1, 1),
  // so the segment is treated as a whole line.
  EXPECT_TRUE(PeresLinUrawn(LIN{0, 0, 1, 1}, 1, 0, -3, p));
  EXPECT_PNT(p, 3, 3);
  EXPECT_FALSE(PeresLinUrawn(LIN{0, 0, 1, 0}, 0, 1, -3, p));
}

TEST_F(Geom, CircleIntersections) {
  uint8_t code = 0;
  Pnt p1, p2;
  // The common chord lies halfway at y = 4, and half of it is sqrt(25 - 16) = 3. The point with
  // the smaller x comes first.
  PeresOkrOkr(OKR{0, 0, 5}, OKR{0, 8, 5}, code, p1, p2);
  EXPECT_EQ(code, 2);
  EXPECT_PNT(p1, -3, 4);
  EXPECT_PNT(p2, 3, 4);
  code = 0;
  PeresOkrOkr(OKR{5, 0, 2}, OKR{0, 0, 3}, code, p1, p2);
  EXPECT_EQ(code, 1);
  EXPECT_PNT(p1, 3, 0);
  code = 0;
  PeresOkrOkr(OKR{0, 0, 1}, OKR{2, 0, 1}, code, p1, p2);
  EXPECT_EQ(code, 1);
  EXPECT_PNT(p1, 1, 0);
  code = 0;
  // Coincident circles get their own code 254, concentric ones of different radius get 5, and
  // circles too far apart get 0.
  PeresOkrOkr(OKR{0, 0, 1}, OKR{0, 0, 1}, code, p1, p2);
  EXPECT_EQ(code, 254);
  code = 0;
  PeresOkrOkr(OKR{0, 0, 1}, OKR{0, 0, 2}, code, p1, p2);
  EXPECT_EQ(code, 5);
  code = 0;
  PeresOkrOkr(OKR{0, 0, 1}, OKR{5, 0, 1}, code, p1, p2);
  EXPECT_EQ(code, 0);
  code = 0;
  PeresOkrOkr(OKR{0, 0, 5}, OKR{6, 0, 5}, code, p1, p2); // same horizontal
  EXPECT_EQ(code, 2);
  EXPECT_PNT(p1, 3, 4);
  EXPECT_PNT(p2, 3, -4);

  code = 0;
  PeresLinOkr(OKR{0, 0, 5}, LIN{0, 3, 10, 3}, code, p1, p2);
  EXPECT_EQ(code, 1);
  EXPECT_PNT(p1, 4, 3);
  // With entry code 1 the segment counts as a whole line, so (-4, 3), which lies before its start,
  // is found too.
  code = 1;
  PeresLinOkr(OKR{0, 0, 5}, LIN{0, 3, 10, 3}, code, p1, p2);
  EXPECT_EQ(code, 2);
  EXPECT_PNT(p1, -4, 3);
  EXPECT_PNT(p2, 4, 3);
  code = 0;
  PeresLinOkr(OKR{0, 0, 5}, LIN{-10, 5, 10, 5}, code, p1, p2);
  EXPECT_EQ(code, 1);
  EXPECT_PNT(p1, 0, 5);
}

TEST_F(Geom, ArcIntersections) {
  DUGA upper{1, 5, 0, -5, 0, 0, 0};
  uint8_t code = 0;
  Pnt p1, p2;
  PeresLinDug(upper, LIN{-5, 0, 5, 0}, code, p1, p2);
  EXPECT_EQ(code, 2);
  EXPECT_PNT(p1, -5, 0);
  EXPECT_PNT(p2, 5, 0);
  // A segment from the arc's start: that point alone, though it crosses the
  // arc elsewhere too.
  code = 0;
  // The segment runs along x + y = 5 and would also meet the arc at (0, 5). Both outputs hold the
  // shared start.
  PeresLinDug(upper, LIN{5, 0, -5, 10}, code, p1, p2);
  EXPECT_EQ(code, 1);
  EXPECT_PNT(p1, 5, 0);
  EXPECT_PNT(p2, 5, 0);
  code = 0;
  PeresLinDug(upper, LIN{-10, 3, 10, 3}, code, p1, p2);
  EXPECT_EQ(code, 2);
  EXPECT_PNT(p1, -4, 3);
  EXPECT_PNT(p2, 4, 3);
  code = 0;
  // The line y = -3 meets the circle at (-4, -3) and (4, -3), both on the uncovered half.
  PeresLinDug(upper, LIN{-10, -3, 10, -3}, code, p1, p2);
  EXPECT_EQ(code, 0);

  code = 0;
  PeresOkrDug(OKR{0, 8, 5}, upper, code, p1, p2);
  EXPECT_EQ(code, 2);
  EXPECT_PNT(p1, -3, 4);
  code = 0;
  // When circle and arc lie on the same circle the code is 254 and the outputs are the arc's start
  // and end.
  PeresOkrDug(OKR{0, 0, 5}, upper, code, p1, p2);
  EXPECT_EQ(code, 254);
  EXPECT_PNT(p1, 5, 0);
  EXPECT_PNT(p2, -5, 0);
  code = 0;
  DUGA lower{1, -5, 0, 5, 0, 0, 0};
  // The two halves share no more than their ends, yet lying on one circle is enough for 254.
  PeresDugDug(lower, upper, code, p1, p2);
  EXPECT_EQ(code, 254);
  code = 0;
  PeresDugDug(DUGA{1, -5, 8, 5, 8, 0, 8}, upper, code, p1, p2); // lower half about (0, 8)
  EXPECT_EQ(code, 2);
  EXPECT_PNT(p1, -3, 4);
  EXPECT_PNT(p2, 3, 4);

  // A code of 3 passes through unchanged, although (0, -5) is not on the arc. With 2 the
  // candidates are filtered, the count drops to 1 and the survivor moves to p1.
  code = 3;
  OtborPntDug(code, {0, 5}, {0, -5}, upper, p1, p2);
  EXPECT_EQ(code, 3);
  code = 2;
  OtborPntDug(code, {0, -5}, {0, 5}, upper, p1, p2);
  EXPECT_EQ(code, 1);
  EXPECT_PNT(p1, 0, 5);
}

TEST_F(Geom, ConstructionsAndTransforms) {
  DUGA d;
  // The middle point decides the direction: through (5, 0) the arc runs clockwise and ORN is 0,
  // through (-5, 0) it is not 0. Collinear points give false.
  ASSERT_TRUE(DugPo3Pnt({0, 5}, {5, 0}, {0, -5}, d));
  EXPECT_PNT(d.pl3(), 0, 0);
  EXPECT_EQ(d.ORN, 0);
  EXPECT_PNT(d.pl1(), 0, 5);
  EXPECT_PNT(d.pl2(), 0, -5);
  ASSERT_TRUE(DugPo3Pnt({0, 5}, {-5, 0}, {0, -5}, d));
  EXPECT_NE(d.ORN, 0);
  EXPECT_FALSE(DugPo3Pnt({0, 0}, {1, 1}, {2, 2}, d));

  Pnt p{3, 0};
  // Relative to the pivot the point is (2, 0). The quarter turn makes it (0, 2), the scale (0, 6)
  // and the shift (10, 16); the pivot is not added back.
  AffinPnt(p, {1, 0}, Pi / 2, 10, 10, 3);
  EXPECT_PNT(p, 10, 16);
  p = {3, 4};
  SummetPnt(p, LIN{0, 0, 1, 1});
  EXPECT_PNT(p, 4, 3);

  double a, b, c;
  // The coefficients are divided by the segment's length: a is -1 here, not -2.
  UrawnLin(LIN{0, 0, 0, 2}, a, b, c);
  EXPECT_NEAR(a, -1, Tol);
  EXPECT_NEAR(b, 0, Tol);
  EXPECT_NEAR(c, 0, Tol);
  Pnt foot;
  UrawnPerpend(LIN{0, 0, 10, 0}, {3, 4}, a, b, c, foot);
  EXPECT_PNT(foot, 3, 0);
  EXPECT_NEAR(a * 3 + b * 4 + c, 0, Tol);
  UrawnParall(LIN{0, 0, 10, 0}, {0, 2}, a, b, c);
  EXPECT_NEAR(a * 5 + b * 2 + c, 0, Tol);
  LIN s;
  PerpendKUrawn({3, 4}, 0, 1, 0, s);
  EXPECT_PNT(s.pl2(), 3, 0);

  double x = 9, y = 9;
  // The equations are x + 2y = 3 and 2x + 4y = 6, which are dependent, so the call fails and
  // leaves x as it was.
  EXPECT_FALSE(ReshSist2(1, 2, 3, 2, 4, 6, x, y));
  EXPECT_EQ(x, 9);
  EXPECT_TRUE(ReshSist2(1, 1, 3, 1, -1, 1, x, y));
  EXPECT_NEAR(x, 2, Tol);
  EXPECT_NEAR(y, 1, Tol);

  EXPECT_PNT(PntPoUglu({1, 1}, Pi / 2, 2), 1, 3);
  // Exact equality matters here: the library cosine of π/2 is about 6e-17, and twice that added to
  // 1 would give the next double above 1.
  EXPECT_EQ(PntPoUglu({1, 1}, Pi / 2, 2).xp, 1); // cosine snapped to 0
  EXPECT_PNT(PntPoNormali(LIN{0, 0, 1, 0}, {5, 0}, 2), 5, 2);
  p = {3, 4};
  PntNaRasst({0, 0}, p, 10);
  EXPECT_PNT(p, 6, 8);
  LIN l{0, 0, 3, 4};
  UdlinLin(l, 5);
  EXPECT_PNT(l.pl2(), 6, 8);
  EXPECT_PNT(SeredinaLin(LIN{0, 0, 4, 2}), 2, 1);
  EXPECT_PNT(TretPntLin(LIN{0, 0, 3, 6}), 1, 2);

  Pnt lo{5, 5}, hi{5, 5};
  GabaritPnt({1, 9}, lo, hi);
  EXPECT_PNT(lo, 1, 5);
  EXPECT_PNT(hi, 5, 9);
  Pnt q1{3, 7}, q2{1, 2};
  UporjadPnt(q1, q2);
  EXPECT_PNT(q1, 1, 2);
  EXPECT_PNT(q2, 3, 7);
  Pnt left{0, 5}, right{0, 5}, bottom{0, 5}, top{0, 5};
  KrajPnt({0, 1}, left, right, bottom, top);
  EXPECT_PNT(left, 0, 1);  // equal x, smaller y
  EXPECT_PNT(right, 0, 1); // equal x, smaller y
  EXPECT_PNT(bottom, 0, 1);
  EXPECT_PNT(top, 0, 5);
  double u = 1, v = 2;
  SwapDbl(u, v);
  EXPECT_EQ(u, 2);
  // Zero counts as positive, so the sign is never 0 here.
  EXPECT_EQ(Znak(0), 1);
  EXPECT_EQ(Znak(-0.1), -1);
}

TEST_F(Geom, OrtoPntSnapsWithinTheZoneAndSetsTheReferenceLine) {
  TGprDat& g = Gpr();
  g.OrtoZona = 7;
  struct Case {
    Pnt p1, p2, expected;
  };
  // With a zone of 7 degrees, (100, 10) is 5.7 degrees off the axis and snaps, while (100, 20) is
  // 11.3 degrees off and stays. The reference line is set in both cases, from p1 to the final p2.
  for (const Case& c :
       {Case{{0, 0}, {3, 50}, {0, 50}}, Case{{10, 10}, {-40, 13}, {-40, 10}}, Case{{0, 0}, {100, 20}, {100, 20}},
        Case{{0, 0}, {100, 10}, {100, 0}}, Case{{0, 0}, {100, -10}, {100, 0}}}) {
    g.EstOpornLin = false;
    Pnt p2 = c.p2;
    OrtoPnt(c.p1, p2);
    EXPECT_PNT(p2, c.expected.xp, c.expected.yp);
    EXPECT_TRUE(g.EstOpornLin);
    EXPECT_PNT(g.OpornLin.pl1(), c.p1.xp, c.p1.yp);
    EXPECT_PNT(g.OpornLin.pl2(), p2.xp, p2.yp);
  }
  // Nothing else of the geometry touches the reference line.
  g.EstOpornLin = false;
  uint8_t code = 0;
  Pnt a, b;
  PeresLinLin(LIN{0, 0, 4, 4}, LIN{0, 4, 4, 0}, code, a);
  PeresOkrOkr(OKR{0, 0, 5}, OKR{0, 8, 5}, code, a, b);
  EXPECT_FALSE(g.EstOpornLin);
}

TEST_F(Geom, AWiderToleranceChangesTheAnswers) {
  EXPECT_FALSE(RawnyChisla(1, 1.005));
  // The guard puts the old tolerance back at the end of the scope. Under 0.01 the two points count
  // as equal, so their distance is exactly 0 rather than 0.005.
  TGprGuard<double> eps(Gpr().EpsRawn, 0.01);
  EXPECT_TRUE(RawnyChisla(1, 1.005));
  EXPECT_TRUE(RawnyPnt({0, 0}, {0.005, -0.005}));
  EXPECT_EQ(RasstPnt({0, 0}, {0.005, 0}), 0);
}
