/*
 * Checks the 2D geometry routines against values that can be worked out by hand: points, matrices,
 * rectangles, distances, intersections, arc segment counts and the accumulated transform. The
 * tests share no state and can run in any order; the intersection tests walk through tables of
 * cases whose names show up in the failure trace. Much of what they fix lies at the edges: which
 * tolerance applies and whether its limit counts, in which order matrices act, and what degenerate
 * input returns.
 */
#include <gtest/gtest.h>

#include "GeometryTestUtils.h"

#include <cmath>
#include <numbers>

#include "geometry/Geometry2D.h"

using namespace orv;
using namespace orv::geomtest;

TEST(T2DPoint, ToleranceAndOperators) {
  // Both coordinates differ by 0.0009, just inside the tolerance of 0.001 for points.
  T2DPoint a{1, 2}, b{1.0009, 1.9991};
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == (T2DPoint{1.0011, 2}));
  EXPECT_TRUE((T2DPoint{0.0009, -0.0009}).Empty());
  // The limit itself is outside: a coordinate of exactly 0.001 is no longer empty.
  EXPECT_FALSE((T2DPoint{0.001, 0}).Empty());
  EXPECT_DOUBLE_EQ((T2DPoint{3, 4} * T2DPoint{2, 1}), 10); // dot
  EXPECT_DOUBLE_EQ((T2DPoint{1, 0} / T2DPoint{0, 1}), 1);  // cross
  ExpectPoint(T2DPoint{1, 2} + 1.5, 2.5, 3.5);
  ExpectPoint(T2DPoint{1, 2} - 1, 0, 1);
  ExpectPoint(T2DPoint{3, 4} / 2, 1.5, 2);
  EXPECT_DOUBLE_EQ((T2DPoint{3, 4}).Length(), 5);
  T2DPoint n{3, 4};
  n.Normalize();
  ExpectPoint(n, 0.6, 0.8);
  ExpectPoint(T2DPoint::Create(TVector3d{7, 8, 9}), 7, 8);
}

TEST(T2DPoint, CoordinatesByAxis) {
  T2DPoint p{1, 2};
  EXPECT_EQ(p.GetCoord(0), 1);
  EXPECT_EQ(p.GetCoord(1), 2);
  p.SetCoord(1, 5);
  EXPECT_EQ(p.y, 5);
  // The nearest values on either side of the valid axes 0 and 1; reading and writing must both
  // refuse them.
  for (int axis : {-1, 2}) {
    try {
      p.GetCoord(axis);
      ADD_FAILURE() << "axis " << axis << " accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Invalid axis");
    }
    EXPECT_THROW(p.SetCoord(axis, 0), Exception);
  }
}

TEST(T2DMatrix, EqualityReflectionAndInverse) {
  T2DMatrix a = Create2DTranslationMatrix(1, 2), b = a;
  // Matrices compare far more tightly than points: a difference of 1e-9 already counts, while
  // 1e-11 does not.
  b.m31 += 1e-9;
  EXPECT_FALSE(a == b);
  b.m31 = a.m31 + 1e-11;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(T2DMatrix() == Identity2DMatrix);

  EXPECT_TRUE(Create2DScaleMatrix(-1, 1).IsReflected());
  // Two mirrored axes make a half turn with determinant 1, which is not a reflection.
  EXPECT_FALSE(Create2DScaleMatrix(-1, -1).IsReflected());
  // A singular matrix has no inverse; the call returns the identity and does not throw.
  EXPECT_TRUE(Invert2DMatrix(Create2DScaleMatrix(0, 1)) == Identity2DMatrix);

  // Applied from the right: scale, then rotate, then translate. The mix of all three makes the
  // round trip below depend on every entry of the inverse.
  T2DMatrix m = Multiply2DMatrix(Create2DTranslationMatrix(3, -2),
                                 Multiply2DMatrix(Create2DRotationMatrix(0.7), Create2DScaleMatrix(2, 0.5)));
  T2DPoint p{1.5, -4};
  ExpectPoint(Transform2DPoint(Transform2DPoint(p, m), Invert2DMatrix(m)), p.x, p.y);
  EXPECT_TRUE(Multiply2DMatrix(m, Invert2DMatrix(m)) == Identity2DMatrix);
  EXPECT_DOUBLE_EQ(Determinant2D(Create2DScaleMatrix(2, 3)), 6);
}

TEST(T2DMatrix, ProductAppliesTheRightFactorFirst) {
  T2DMatrix m = Multiply2DMatrix(Create2DTranslationMatrix(10, 0), Create2DRotationMatrix(Pi / 2));
  // The rotation takes (1, 0) to (0, 1), and the translation then makes it (10, 1). In the other
  // order the result would be (0, 11).
  ExpectPoint(Transform2DPoint({1, 0}, m), 10, 1);
  ExpectPoint(T2DPoint{1, 0} * m, 10, 1);
  // A direction is turned but not shifted, so the translation by 10 has no effect.
  ExpectPoint(Transform2DDir({1, 0}, m), 0, 1);
  ExpectPoint(Transform2DPoint({1, 0}, Create2DRotationMatrix(Pi / 2)), 0, 1); // counter-clockwise
}

TEST(T2DMatrix, To3DAndBack) {
  // The first three values form x and the last three y: x' = 1x + 2y + 3. In the 4x4 matrix they
  // become columns 0 and 1, with the translation in row 3.
  T2DMatrix m{1, 2, 3, 4, 5, 6};
  TMatrix4 m4 = m.To3D();
  EXPECT_EQ(m4.M[0][0], 1);
  EXPECT_EQ(m4.M[0][1], 4);
  EXPECT_EQ(m4.M[1][0], 2);
  EXPECT_EQ(m4.M[1][1], 5);
  EXPECT_EQ(m4.M[3][0], 3);
  EXPECT_EQ(m4.M[3][1], 6);
  EXPECT_EQ(m4.M[2][2], 1);
  EXPECT_EQ(m4.M[3][3], 1);
  EXPECT_EQ(m4.M[2][0], 0);
  // Matrix4To2D reads the homogeneous 3x3 block (the translation in row 2).
  TMatrix4 h = IdentityMatrix;
  h.M[0][0] = 2;
  h.M[2][0] = 7;
  h.M[2][1] = 8;
  // Lies outside the 3x3 block, so it must not appear in the result.
  h.M[3][0] = 99;
  T2DMatrix back = Matrix4To2D(h);
  EXPECT_TRUE(back == (T2DMatrix{2, 0, 7, 0, 1, 8}));
}

TEST(T2DMatrix, To3DNonReflectedMakesAProperMotion) {
  T2DMatrix plain = Create2DRotationMatrix(0.3);
  // Without a reflection there is nothing to correct, and the argument 5 plays no part.
  EXPECT_TRUE(SameMatrix(plain.To3DNonReflected(5), plain.To3D()));

  T2DMatrix mirror = Create2DScaleMatrix(-1, 1); // x -> -x
  TMatrix4 m = mirror.To3DNonReflected(5);
  // To3D mirrors x; z is mirrored about z = 5, then the turn by pi about Y.
  TVector3d p = VectorTransform(TVector3d{1, 2, 3}, m);
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.y, 2, 1e-12);
  EXPECT_NEAR(p.z, 3 - 10, 1e-12);
  // Determinant of the upper 3x3 block. It is 1 because the second mirroring cancels the first; a
  // lone mirror would give -1.
  double det = m.M[0][0] * (m.M[1][1] * m.M[2][2] - m.M[1][2] * m.M[2][1]) -
               m.M[0][1] * (m.M[1][0] * m.M[2][2] - m.M[1][2] * m.M[2][0]) +
               m.M[0][2] * (m.M[1][0] * m.M[2][1] - m.M[1][1] * m.M[2][0]);
  EXPECT_NEAR(det, 1, 1e-12);
}

TEST(T2DRect, CornersAndInside) {
  T2DRect r{10, 5, 0, -5}; // Left, Bottom, Right, Top unordered
  // The corner getters sort the sides first: the top left corner takes the smaller x and the
  // larger y, whichever fields hold them.
  ExpectPoint(r.GetTopLeft(), 0, 5);
  ExpectPoint(r.GetTopRight(), 10, 5);
  ExpectPoint(r.GetBottomLeft(), 0, -5);
  ExpectPoint(r.GetBottomRight(), 10, -5);

  T2DRect s;
  s.SetLeftBottom({0, 0});
  s.SetRightTop({10, 20});
  // The rectangle is widened by the point tolerance, again without the limit itself: 0.0009
  // outside is accepted, 0.001 is not.
  EXPECT_TRUE(s.IsInside({-0.0009, 20.0009}));
  EXPECT_FALSE(s.IsInside({-0.001, 10}));
  s.Null();
  EXPECT_EQ(s.Right, 0);
  EXPECT_EQ(s.Top, 0);
}

TEST(PointRoutines, AnglesAndDirections) {
  // Angles run from 0 up to a full turn, so straight down is 3 * Pi / 2 and not -Pi / 2.
  EXPECT_DOUBLE_EQ(DirectionAngle2D({0, 0}, {0, -1}), 3 * Pi / 2);
  EXPECT_DOUBLE_EQ(DirectionAngle2D({0, 0}, {-1, 0}), Pi);
  EXPECT_DOUBLE_EQ(DirectionAngle2D({1, 1}, {1, 1}), 0);
  // The angle returned is the one opposite the third side, here the right angle facing the
  // hypotenuse.
  EXPECT_NEAR(TriangleAngleBySides(3, 4, 5), Pi / 2, 1e-12);
  EXPECT_TRUE(IsTriangleSides(3, 4, 5));
  EXPECT_FALSE(IsTriangleSides(1, 2, 3)); // degenerate: strictly shorter required
  ExpectPoint(Rotate2D({1, 0}, Pi / 2), 0, 1);
  // The first argument is the centre and the second the point that moves.
  ExpectPoint(RotateAround2D({1, 1}, {2, 1}, Pi), 0, 1);
  ExpectPoint(PointOnCircle2D({1, 1}, -2, 0), -1, 1);   // a negative radius gives the opposite point
  EXPECT_GT(Orientation2D({0, 0}, {1, 0}, {1, -1}), 0); // clockwise turn is positive
  EXPECT_LT(Orientation2D({0, 0}, {1, 0}, {1, 1}), 0);
  ExpectPoint(Lerp2D({0, 0}, {10, 20}, 0.25), 2.5, 5);
  ExpectPoint(Combine2D({1, 0}, {0, 1}, 2, 3), 2, 3);
  ExpectPoint(AddScaled2D({1, 1}, {1, 2}, 2), 3, 5);
  ExpectPoint(Abs2D({-1, 2}), 1, 2);
  // A left turn, for which Orientation2D gives a negative value.
  EXPECT_TRUE(PointsTurnLeft({0, 0}, {1, 0}, {0, 1}));
}

TEST(PointRoutines, ProjectionsAndDistances) {
  ExpectPoint(ProjectPointOnLine2D({5, 5}, {0, 0}, {2, 0}), 5, 0);
  ExpectPoint(ProjectPointOnLine2D({5, 5}, {1, 1}, {0, 0}), 1, 1); // null direction: t = 0
  // The projection falls at x = 15, past the end, and is clamped to the end point.
  ExpectPoint(ClosestPointOnSegment2D({15, 3}, {0, 0}, {10, 0}), 10, 0);
  ExpectPoint(ClosestPointOnSegment2D({-5, 3}, {0, 0}, {10, 0}), 0, 0);
  ExpectPoint(ClosestPointOnSegment2D({3, 3}, {2, 2}, {2, 2}), 2, 2);
  // The same point is hypot(5, 4), about 6.4, from the end of the segment but only 4 from the
  // infinite line.
  EXPECT_DOUBLE_EQ(DistanceToSegment2D({15, 4}, {0, 0}, {10, 0}), std::hypot(5, 4));
  EXPECT_DOUBLE_EQ(DistanceToLine2D({15, 4}, {0, 0}, {10, 0}), 4);
  EXPECT_TRUE(PointInRect2D({10.0009, 0}, {0, 0}, {10, 10}));
  EXPECT_FALSE(PointInRect2D({10.001, 0}, {0, 0}, {10, 10}));
  EXPECT_TRUE(RectsIntersect2D({0, 0}, {1, 1}, {1, 1}, {2, 2})); // touching counts
  // Unlike the point test, this one has no tolerance: a gap of 1e-7 keeps the rectangles apart.
  EXPECT_FALSE(RectsIntersect2D({0, 0}, {1, 1}, {1.0000001, 0}, {2, 2}));
}

TEST(PointRoutines, PointAtDistance) {
  ExpectPoint(PointAtDistance2D({1, 1}, {1, 11}, 3), 1, 4);
  try {
    // The points are only 0.0005 apart, which counts as equal, so they define no direction.
    PointAtDistance2D({1, 1}, {1.0005, 1}, 3);
    ADD_FAILURE() << "no exception";
  } catch (const E2DError& e) {
    EXPECT_EQ(e.Message(), "Invalid direction point");
  }
}

TEST(Intersections, LinesAndSegments) {
  struct Case {
    const char* name;
    T2DPoint p1, p2, p3, p4;
    bool lines, segments;
    T2DPoint at;
  };
  // In the last row the lines are perpendicular, but the cross product of their directions is just
  // 0.0001, and the result is the same as for parallel lines.
  const Case cases[] = {
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, true, {1, 1}},
      {"end point within 1e-10", {0, 0}, {1, 0}, {1, -1}, {1, 1}, true, true, {1, 0}},
      {"lines meet beyond the segments", {0, 0}, {1, 0}, {2, -1}, {2, 1}, true, false, {2, 0}},
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, false, {}},
      {"short directions count as parallel", {0, 0}, {0.01, 0}, {0, 0}, {0, 0.01}, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    T2DPoint i;
    ASSERT_EQ(LinesIntersection2D(c.p1, c.p2, c.p3, c.p4, i), c.lines);
    if (c.lines) ExpectPoint(i, c.at.x, c.at.y);
    ASSERT_EQ(SegmentsIntersection2D(c.p1, c.p2, c.p3, c.p4, i), c.segments);
    if (c.segments) ExpectPoint(i, c.at.x, c.at.y);
  }
  double t = 0, s = 0;
  // Takes a point and a direction for each line. Both reach (1, 0): 0 + 0.5 * 2 in x on the first,
  // -1 + 0.25 * 4 in y on the second.
  ASSERT_TRUE(LinesIntersectParams2D({0, 0}, {2, 0}, {1, -1}, {0, 4}, t, s));
  EXPECT_DOUBLE_EQ(t, 0.5);
  EXPECT_DOUBLE_EQ(s, 0.25);
  EXPECT_FALSE(LinesIntersectParams2D({0, 0}, {0.01, 0}, {0, 0}, {0, 0.01}, t, s));
}

TEST(Intersections, LineAndSegmentWithCircle) {
  double t1 = 0, t2 = 0;
  ASSERT_EQ(LineCircleIntersectParams2D({-10, 0}, {2, 0}, {0, 0}, 5, t1, t2), 2);
  // With D = (2, 0) the line meets the circle at x = -5 and 5, so -10 + 2t gives 2.5 and 7.5.
  EXPECT_DOUBLE_EQ(t1, 2.5); // parameters in units of D
  EXPECT_DOUBLE_EQ(t2, 7.5);
  ASSERT_EQ(LineCircleIntersectParams2D({-10, 5}, {1, 0}, {0, 0}, 5, t1, t2), 1); // tangent
  EXPECT_DOUBLE_EQ(t1, 10);
  EXPECT_EQ(LineCircleIntersectParams2D({-10, 6}, {1, 0}, {0, 0}, 5, t1, t2), 0);

  struct Case {
    const char* name;
    T2DPoint p1, p2;
    int count;
    T2DPoint i1, i2;
  };
  const Case cases[] = {
      {"through", {-10, 0}, {10, 0}, 2, {-5, 0}, {5, 0}},
      {"from the centre: the second root lands in I1", {0, 0}, {10, 0}, 1, {5, 0}, {}},
      {"ends on the circle", {-5, 0}, {5, 0}, 2, {-5, 0}, {5, 0}},
      {"inside", {-1, 0}, {1, 0}, 0, {}, {}},
      {"outside", {6, 0}, {10, 0}, 0, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    T2DPoint i1, i2;
    // Only hits within the segment count, and they fill i1 first. From the centre, the hit at x =
    // -5 lies behind the start, so the one at x = 5 goes to i1.
    ASSERT_EQ(SegmentCircleIntersection2D(c.p1, c.p2, {0, 0}, 5, i1, i2), c.count);
    if (c.count > 0) ExpectPoint(i1, c.i1.x, c.i1.y);
    if (c.count > 1) ExpectPoint(i2, c.i2.x, c.i2.y);
  }
}

TEST(Intersections, Circles) {
  struct Case {
    const char* name;
    T2DPoint c1, c2;
    double r1, r2;
    int count;
    T2DPoint i1, i2;
  };
  // A count of -1 marks coincident circles, which share all their points. In the last row the
  // points lie (25 - 9 + 36) / 12 = 4.33333 from the larger centre, and 2.49444 to either side.
  const Case cases[] = {
      {"external tangency", {0, 0}, {10, 0}, 5, 5, 1, {5, 0}, {}},
      {"10.00004 apart still touch", {0, 0}, {10.00004, 0}, 5, 5, 1, {5, 0}, {}},
      {"10.0001 apart do not", {0, 0}, {10.0001, 0}, 5, 5, 0, {}, {}},
      {"internal tangency", {0, 0}, {3, 0}, 5, 2, 1, {5, 0}, {}},
      {"internal tangency, smaller first", {3, 0}, {0, 0}, 2, 5, 1, {5, 0}, {}},
      {"one inside the other", {0, 0}, {1, 0}, 5, 2, 0, {}, {}},
      {"coincident", {1, 1}, {1, 1}, 5, 5, -1, {}, {}},
      {"concentric", {1, 1}, {1, 1}, 5, 6, 0, {}, {}},
      // I1 lies to the right of the direction from the larger centre to the smaller.
      {"crossing", {0, 0}, {8, 0}, 5, 5, 2, {4, -3}, {4, 3}},
      {"crossing, larger second", {6, 0}, {0, 0}, 3, 5, 2, {4.33333, -2.49444}, {4.33333, 2.49444}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    T2DPoint i1, i2;
    ASSERT_EQ(CirclesIntersection2D(c.c1, c.c2, c.r1, c.r2, i1, i2), c.count);
    // The wider tolerance allows for table values rounded to five decimals.
    if (c.count > 0) ExpectPoint(i1, c.i1.x, c.i1.y, 1e-4);
    if (c.count > 1) ExpectPoint(i2, c.i2.x, c.i2.y, 1e-4);
  }
}

TEST(Intersections, CircleCenterBy3Points) {
  T2DPoint c;
  ASSERT_TRUE(CircleCenterBy3Points({5, 0}, {0, 5}, {-5, 0}, c));
  ExpectPoint(c, 0, 0);
  // A circle of radius 10 away from the origin, which would expose a result computed relative to
  // one of the points.
  ASSERT_TRUE(CircleCenterBy3Points({11, 2}, {1, 12}, {-9, 2}, c));
  ExpectPoint(c, 1, 2);
  EXPECT_FALSE(CircleCenterBy3Points({0, 0}, {1, 1}, {2, 2}, c));      // collinear
  EXPECT_FALSE(CircleCenterBy3Points({0, 0}, {0.0005, 0}, {2, 2}, c)); // coinciding
}

TEST(CalcArcSegments, ChordCounts) {
  // A chord that strays 0.1 from a radius of 100 spans 2 * acos(0.999), about 0.0894, and 2 * Pi
  // divided by that is a little over 70.
  EXPECT_EQ(CalcArcSegments(10, 1000, 0.1, 100, 2 * Pi), 70);
  EXPECT_EQ(CalcArcSegments(10, 1000, 200, 100, 2 * Pi), 10); // step pi/2, raised to the minimum
  // The accuracy alone would ask for over 2000 segments, so the maximum of 200 applies.
  EXPECT_EQ(CalcArcSegments(10, 200, 0.001, 1000, 2 * Pi), 200);
  EXPECT_EQ(CalcArcSegments(10, 1000, 0, 100, 2 * Pi), 1000); // no accuracy: finest allowed
  EXPECT_EQ(CalcArcSegments(10, 1000, 0, 0, 2 * Pi), 1000);
  // An empty angle still gets the minimum number of segments.
  EXPECT_EQ(CalcArcSegments(10, 1000, 0.1, 100, 0), 10);
}

TEST(T2DTransform, PostMultiplies) {
  T2DTransform t;
  EXPECT_TRUE(t.Matrix() == Identity2DMatrix);
  t.Translate(10, 0);
  t.Rotate(Pi / 2);
  ExpectPoint(t.Transform({1, 0}), 10, 1); // the rotation, added last, applies first
  ExpectPoint(T2DPoint{1, 0} * t, 10, 1);
  t.Invert();
  // The inverse undoes both steps and takes the result above back to its starting point.
  ExpectPoint(t.Transform({10, 1}), 1, 0);

  T2DTransform r;
  r.Rotate({5, 5}, Pi);
  // The point one to the right of the pivot (5, 5) ends one to its left.
  ExpectPoint(r.Transform({6, 5}), 4, 5);
  r.LoadIdentity();
  r.Scale(2);
  // Adds to the uniform scale before it: x becomes 2 * 1 and y 2 * 3.
  r.Scale(1, 3);
  ExpectPoint(r.Transform({1, 1}), 2, 6);

  T2DTransform singular;
  singular.Scale(0, 1);
  singular.Invert();
  EXPECT_TRUE(singular.Matrix() == Identity2DMatrix);
}
