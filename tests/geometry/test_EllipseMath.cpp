/*
 * Tests the nearest point on an axis-aligned ellipse and the common points of two ellipses in
 * general position. For the latter an ellipse is passed as a matrix that turns it into the unit
 * circle, so a point lies on it when its image has length 1. Expected values come from hand-solved
 * cases, and where there are none, from properties of the result or from walking round one ellipse
 * and counting crossings of the other.
 */
#include <gtest/gtest.h>

#include "GeometryTestUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/EllipseMath.h"
#include "geometry/PolynomialSolver.h"

using namespace orv;
using namespace orv::geomtest;

namespace {

// The matrix that maps the ellipse (centre, semi-axes a along the angle, b)
// onto the unit circle.
T2DMatrix ToCircle(T2DPoint Center, double A, double B, double Angle = 0) {
  // The rightmost matrix acts first: move the centre to the origin, undo the rotation, then scale,
  // so that the scale factors meet the ellipse's own axes. ToCircle({8, 0}, 5, 5) takes (4, 3) to
  // (-4, 3) and then to (-0.8, 0.6), of length 1.
  return Multiply2DMatrix(
      Create2DScaleMatrix(1 / A, 1 / B),
      Multiply2DMatrix(Create2DRotationMatrix(-Angle), Create2DTranslationMatrix(-Center.x, -Center.y)));
}

// Negative inside the ellipse, 0 on it and positive outside. It is measured on the unit circle's
// scale: along a semi-axis of 2000, a residual of 1e-6 is 0.002 in model units.
double UnitResidual(const T2DMatrix& M, const T2DPoint& P) {
  return Transform2DPoint(P, M).Length() - 1;
}

std::vector<T2DPoint> Intersections(const T2DMatrix& M1, const T2DMatrix& M2, int& Count) {
  T2DPoint p[4];
  Count = EllipsesIntersection(M1, M2, p[0], p[1], p[2], p[3]);
  // Count is -1 for coincident ellipses; the clamp makes that an empty list, while the caller
  // still sees -1.
  std::vector<T2DPoint> result(p, p + std::max(Count, 0));
  // Points whose x differs by rounding alone are ordered by y, so (4, -3) comes before (4, 3)
  // whichever x is a hair larger.
  std::sort(result.begin(), result.end(),
            [](const T2DPoint& a, const T2DPoint& b) { return a.x < b.x - 1e-6 || (a.x < b.x + 1e-6 && a.y < b.y); });
  return result;
}

} // namespace

TEST(EllipseClosestPoint, Cases) {
  struct Case {
    const char* name;
    T2DPoint p;
    double rx, ry;
    double distance;
    T2DPoint closest;
  };
  // The last case follows from x = rx^2 * p / (rx^2 - ry^2) = 25 / 16 = 1.5625 and y = 3 * sqrt(1
  // - 0.3125^2) = 2.849753. The mirrored point with negative y is equally near; the case pins the
  // positive one.
  const Case cases[] = {
      {"on the major axis outside", {10, 0}, 5, 3, 5, {5, 0}},
      {"on the minor axis outside", {0, 7}, 5, 3, 4, {0, 3}},
      {"on the minor axis, negative", {0, -7}, 5, 3, 4, {0, -3}},
      {"x within 1e-5 counts as on the y axis", {0.000009, 7}, 5, 3, 4, {0, 3}},
      {"axes swapped internally", {0, 10}, 3, 5, 5, {0, 5}},
      {"on the major axis, negative", {-10, 0}, 5, 3, 5, {-5, 0}},
      // Inside on the major axis, nearer than the centre of curvature b - a^2/b.
      {"inside near the centre", {1, 0}, 5, 3, 2.904738, {1.5625, 2.849753}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    T2DPoint closest;
    double d = EllipseClosestPoint(c.p, closest, c.rx, c.ry);
    EXPECT_NEAR(d, c.distance, 1e-3);
    EXPECT_NEAR(closest.x, c.closest.x, 1e-3);
    EXPECT_NEAR(closest.y, c.closest.y, 1e-3);
  }
}

TEST(EllipseClosestPoint, GeneralPointsLieOnTheEllipseAndAlongTheNormal) {
  const double rx = 50, ry = 20;
  // One point in each quadrant; the first two are outside the ellipse, the last two inside.
  for (T2DPoint p : {T2DPoint{60, 30}, T2DPoint{-10, 25}, T2DPoint{-40, -5}, T2DPoint{5, -3}}) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    T2DPoint c;
    double d = EllipseClosestPoint(p, c, rx, ry);
    EXPECT_NEAR((c.x / rx) * (c.x / rx) + (c.y / ry) * (c.y / ry), 1, 1e-4);
    EXPECT_NEAR(d, Distance2D(p, c), 1e-12);
    // The offset is along the normal (x/rx^2, y/ry^2) of the ellipse.
    T2DPoint normal{c.x / (rx * rx), c.y / (ry * ry)};
    // Dividing by both lengths leaves the sine of the angle between offset and normal; the floor
    // of 1e-9 avoids dividing by zero for a point on the ellipse.
    EXPECT_NEAR(CrossProduct2D(p - c, normal) / (normal.Length() * std::max(d, 1e-9)), 0, 2e-3);
    EXPECT_EQ(std::signbit(c.x), std::signbit(p.x));
    EXPECT_EQ(std::signbit(c.y), std::signbit(p.y));
  }
}

TEST(EllipsesIntersection, KeepsOnlyPointsOnBothEllipses) {
  struct Case {
    const char* name;
    T2DMatrix m1, m2;
    std::vector<T2DPoint> sorted;
  };
  // On the diagonal x = y the equation gives x^2 * (1/100 + 1/25) = 1, so x = sqrt(20) = 4.4721.
  const double c45 = 10 * 5 / std::sqrt(125.0); // crossing of x^2/100 + y^2/25 = 1 and its transpose
  const Case cases[] = {
      {"two crossing points", ToCircle({0, 0}, 5, 5), ToCircle({8, 0}, 5, 5), {{4, -3}, {4, 3}}},
      {"a cross of two ellipses: four points",
       ToCircle({0, 0}, 10, 5),
       ToCircle({0, 0}, 5, 10),
       {{-c45, -c45}, {-c45, c45}, {c45, -c45}, {c45, c45}}},
      {"rotated copy: four points",
       ToCircle({0, 0}, 10, 5),
       ToCircle({0, 0}, 10, 5, Pi / 2),
       {{-c45, -c45}, {-c45, c45}, {c45, -c45}, {c45, c45}}},
      {"disjoint", ToCircle({0, 0}, 10, 5), ToCircle({30, 0}, 10, 5), {}},
      {"nested", ToCircle({0, 0}, 10, 5), ToCircle({0, 0}, 8, 4), {}},
      {"touching ends", ToCircle({0, 0}, 10, 5), ToCircle({20, 0}, 10, 5), {{10, 0}}},
      {"unit circle and a tilted ellipse",
       ToCircle({0, 0}, 1, 1),
       ToCircle({0, 0}, 2, 0.5, Pi / 4),
       {{-0.948683, -0.316228}, {-0.316228, -0.948683}, {0.316228, 0.948683}, {0.948683, 0.316228}}},
      {"large and far from the origin",
       ToCircle({5000, 3000}, 2000, 1000),
       ToCircle({7000, 3000}, 2000, 1000),
       {{6000, 3000 - 866.0254}, {6000, 3000 + 866.0254}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int n = 0;
    std::vector<T2DPoint> points = Intersections(c.m1, c.m2, n);
    // This must stop the test on a mismatch, because the loop indexes the expected points by the
    // position of the found ones. A touching point counts once.
    ASSERT_EQ(n, int(c.sorted.size()));
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, c.sorted[i].x, 1e-3) << "point " << i;
      EXPECT_NEAR(points[i].y, c.sorted[i].y, 1e-3) << "point " << i;
      EXPECT_NEAR(UnitResidual(c.m1, points[i]), 0, 1e-6);
      EXPECT_NEAR(UnitResidual(c.m2, points[i]), 0, 1e-6);
    }
  }
}

TEST(EllipsesIntersection, CoincidentEllipsesShareEveryPoint) {
  int n = 0;
  Intersections(ToCircle({1, 2}, 10, 5, 0.3), ToCircle({1, 2}, 10, 5, 0.3), n);
  EXPECT_EQ(n, -1);

  // The same ellipses described by other matrices, equal only up to rounding.
  struct Case {
    const char* name;
    T2DMatrix m1, m2;
  };
  // Each pair describes one curve: an ellipse is unchanged by half a turn or by swapping its axes
  // along with a quarter turn, and a circle by any turn or mirroring about its centre.
  const Case cases[] = {
      {"major axis turned by pi", ToCircle({0.3, -4.1}, 6.2, 1.3, 0.7), ToCircle({0.3, -4.1}, 6.2, 1.3, 0.7 + Pi)},
      {"axes exchanged", ToCircle({-2.5, 3.3}, 4.4, 1.1, -1.2), ToCircle({-2.5, 3.3}, 1.1, 4.4, -1.2 + Pi / 2)},
      {"mirrored unit circle", ToCircle({1.7, 0.4}, 3, 3),
       Multiply2DMatrix(Create2DScaleMatrix(-1, 1), ToCircle({1.7, 0.4}, 3, 3, 2.1))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Intersections(c.m1, c.m2, n);
    EXPECT_EQ(n, -1);
  }
  // Nearly the same ellipse is not the same one.
  Intersections(ToCircle({0, 0}, 10, 5), ToCircle({0, 0}, 10.001, 5), n);
  // Equal minor axes make the two ellipses touch at (0, 5) and (0, -5), hence two points.
  EXPECT_EQ(n, 2);
}

TEST(EllipsesIntersection, AgreesWithTheSignChangesAlongTheFirstEllipse) {
  // Pairs of general position whose quartic has a small resolvent root; the
  // count is checked against the sign changes of |M2 * p| - 1 along ellipse 1.
  struct Case {
    T2DPoint c1;
    double a1, b1, angle1;
    T2DPoint c2;
    double a2, b2, angle2;
  };
  const Case cases[] = {
      {{-0.2, 4.26}, 3.975, 0.9018, 2.695, {1.665, -2.019}, 5.506, 1.906, 1.18},
      {{4.772, 3.872}, 5.51, 1.9826, -2.7256, {1.6, -0.4086}, 4.689, 1.741, 2.5173},
      {{0.737, -1.623}, 4.267, 0.7172, -0.0076, {-4.3275, -2.786}, 3.778, 2.049, 0.2826},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c1.x << ", " << c.c1.y);
    T2DMatrix m1 = ToCircle(c.c1, c.a1, c.b1, c.angle1), m2 = ToCircle(c.c2, c.a2, c.b2, c.angle2);
    // Takes points of the unit circle back onto ellipse 1, so stepping the angle walks once round
    // it.
    T2DMatrix from1 = Invert2DMatrix(m1);
    const int samples = 4000;
    int changes = 0;
    double previous = UnitResidual(m2, Transform2DPoint({1, 0}, from1));
    // The last step, k = samples, returns to the starting point, so a crossing in the closing
    // interval is counted too.
    for (int k = 1; k <= samples; ++k) {
      double residual = UnitResidual(m2, Transform2DPoint(PolarPoint2D(1, 2 * Pi * k / samples), from1));
      // This sees only real crossings: a touch without crossing changes no sign, and two crossings
      // within one step of 2 * Pi / 4000 would cancel out. New cases need well-separated
      // crossings.
      if ((residual > 0) != (previous > 0)) ++changes;
      previous = residual;
    }
    int n = 0;
    std::vector<T2DPoint> points;
    ASSERT_NO_THROW(points = Intersections(m1, m2, n));
    EXPECT_EQ(n, changes);
    for (const T2DPoint& p : points) {
      EXPECT_NEAR(UnitResidual(m1, p), 0, 1e-6);
      EXPECT_NEAR(UnitResidual(m2, p), 0, 1e-6);
    }
  }
}
