/*
 * Checks lines, arcs, circles and ellipses one kind at a time, then how pairs of them intersect.
 * Most tests build an element with easy numbers, change it in place by moving, inverting or
 * transforming it, and compare it with values worked out by hand, so later expectations depend on
 * the steps before them. Polylines are read in two ways: Approximate appends 3D points to a list,
 * while Draw sends vertices to a recording target. An element of an unlisted kind serves to reach
 * the base class's fallback box and the error paths of Intersect.
 */
#include <gtest/gtest.h>

#include "GeometryTestUtils.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/Geometry2D.h"

using namespace orv;
using namespace orv::geomtest;

namespace {

// The tolerance is absolute and applies to each coordinate on its own, so it has to suit the size
// of the numbers compared.
void ExpectVector(const TVector3d& actual, double x, double y, double z, double tol = 1e-9) {
  EXPECT_NEAR(actual.x, x, tol);
  EXPECT_NEAR(actual.y, y, tol);
  EXPECT_NEAR(actual.z, z, tol);
}

// Records the primitives an element draws.
class TRecordingTarget : public T2DDrawTarget {
public:
  struct TPrimitiveRecord {
    TPrimitive Mode;
    std::vector<T2DPoint> Vertices;
    // Stays false until End arrives, so a primitive left open can be told from a finished one.
    bool Ended = false;
  };

  // Each Begin opens a new record. Vertex and End write to the last one, so they need a Begin
  // before them: back() on an empty vector is undefined.
  void Begin(TPrimitive Mode) override { Primitives.push_back({Mode, {}, false}); }
  void Vertex(const T2DPoint& P) override { Primitives.back().Vertices.push_back(P); }
  void End() override { Primitives.back().Ended = true; }

  std::vector<TPrimitiveRecord> Primitives;
};

// An element of no known kind.
class TUnknownElement : public T2DElement {
public:
  // The overrides do nothing or return neutral values. Gabarits is not among them, so a call to it
  // shows what the base class answers.
  std::unique_ptr<T2DElement> CreateNew() const override { return std::make_unique<TUnknownElement>(); }
  void Assign(const T2DElement&) override {}
  void Approximate(double, TVectorList&, double) const override {}
  double ObjLength() const override { return 0; }
  T2DPoint ClosestPoint(const T2DPoint& P) const override { return P; }
  void Transform(const T2DMatrix&) override {}
};

// Radius 10 about the origin, from angle 0 to pi/2. With Dir true the arc is the quarter in
// between; with Dir false it goes the other way round and covers the remaining three quarters.
T2DArc QuarterArc(bool Dir) {
  return T2DArc({10, 0}, {0, 10}, {0, 0}, Dir);
}

// The angle is in radians. Dir is not set here and starts as false, which the mirror test relies
// on.
T2DEllipse MakeEllipse(T2DPoint Center, double A, double B, double Angle) {
  return T2DEllipse(Center, A, B, Angle);
}

} // namespace

TEST(T2DLine, Basics) {
  T2DLine line({0, 0}, {3, 4});
  EXPECT_EQ(line.ElType(), T2DElementType::etLine);
  EXPECT_DOUBLE_EQ(line.ObjLength(), 5);
  ExpectPoint(line.LineCenter(), 1.5, 2);
  ExpectPoint(line.NormDir(), 0.6, 0.8);
  EXPECT_DOUBLE_EQ(line.LineAngle(), std::atan2(4, 3));
  // Along the direction (0.6, 0.8) the point projects to 6, past the length of 5, so the answer is
  // clamped to the end (3, 4).
  ExpectPoint(line.ClosestPoint({10, 0}), 3, 4);
  ExpectPoint(line.Size(), 3, 4);
  EXPECT_DOUBLE_EQ(line.DistanceToPoint({-3, -4}), 5);

  line.InvertDirection();
  ExpectPoint(line.Pos1, 3, 4);
  // After the inversion Pos2 is (0, 0), so the move takes it to (1, 1) and Pos1 to (4, 5). Scaling
  // by 2 then gives (2, 2) and (8, 10), the values the polyline below must repeat.
  line.Move({1, 1});
  ExpectPoint(line.Pos2, 1, 1);
  T2DTransform t;
  t.Scale(2);
  line.Transform(t);
  ExpectPoint(line.Pos1, 8, 10);

  TVectorList points;
  points.Add(9, 9, 9);
  // The last argument becomes the z of the added points. The point put in beforehand shows that
  // the list is extended.
  line.Approximate(0.1, points, 7);
  ASSERT_EQ(points.Count(), 3); // appended, never cleared
  ExpectVector(points[1], 8, 10, 7);
  ExpectVector(points[2], 2, 2, 7);

  TRecordingTarget target;
  line.Draw(target, 0.1);
  ASSERT_EQ(target.Primitives.size(), 1u);
  EXPECT_EQ(target.Primitives[0].Mode, T2DDrawTarget::TPrimitive::Lines);
  EXPECT_EQ(target.Primitives[0].Vertices.size(), 2u);
  EXPECT_TRUE(target.Primitives[0].Ended);
}

TEST(T2DElement, CopiesAndCasts) {
  T2DLine line({1, 2}, {3, 4});
  int tag = 0;
  line.Data = &tag;
  std::unique_ptr<T2DElement> copy = line.MakeCopy();
  ASSERT_TRUE(copy->IsLine());
  ExpectPoint(copy->AsLine().Pos2, 3, 4);
  // The copy carries the same pointer, not a copy of what it points to.
  EXPECT_EQ(copy->Data, &tag);
  EXPECT_EQ(copy->Owner(), nullptr);

  T2DCircle circle(5);
  circle.Assign(line); // another class: ignored
  EXPECT_EQ(circle.CirRadius, 5);

  // Caught by hand because the message is checked too. ADD_FAILURE covers the case where nothing
  // is thrown.
  try {
    line.AsArc();
    ADD_FAILURE() << "cast accepted";
  } catch (const E2DError& e) {
    EXPECT_EQ(e.Message(), "Invalid element type");
  }
  EXPECT_THROW(line.AsCircle(), E2DError);
  EXPECT_THROW(line.AsEllipse(), E2DError);
  EXPECT_THROW(line.AsList(), E2DError);
  EXPECT_NO_THROW(line.AsLine());

  TUnknownElement unknown;
  T2DPoint min, max;
  unknown.Gabarits(min, max);
  ExpectPoint(min, -1, -1);
  ExpectPoint(max, 1, 1);
}

TEST(T2DArc, SweepAndDirection) {
  // With equal ends the sweep could be nothing or a full turn, and the direction decides:
  // counter-clockwise means 2pi, clockwise means 0.
  T2DArc full({10, 0}, {10, 0}, {0, 0}, true);
  EXPECT_DOUBLE_EQ(full.ArcAngle(), 2 * Pi);
  full.ArcDir = false;
  EXPECT_DOUBLE_EQ(full.ArcAngle(), 0);

  T2DArc ccw = QuarterArc(true), cw = QuarterArc(false);
  EXPECT_NEAR(ccw.ArcAngle(), Pi / 2, 1e-12);
  EXPECT_NEAR(cw.ArcAngle(), 3 * Pi / 2, 1e-12);
  EXPECT_NEAR(ccw.ObjLength(), 5 * Pi, 1e-9);
  // Both arcs share their ends, so their middles lie opposite each other, at 45 and 225 degrees.
  ExpectPoint(ccw.ArcCenter(), 10 * std::sqrt(0.5), 10 * std::sqrt(0.5));
  ExpectPoint(cw.ArcCenter(), -10 * std::sqrt(0.5), -10 * std::sqrt(0.5));

  T2DPoint min, max;
  ccw.Gabarits(min, max);
  ExpectPoint(min, 0, 0);
  ExpectPoint(max, 10, 10);
  // The long way round passes 270 and 180 degrees, which gives the minimum of -10 on both axes.
  // The maximum comes from the ends (10, 0) and (0, 10).
  cw.Gabarits(min, max);
  ExpectPoint(min, -10, -10);
  ExpectPoint(max, 10, 10);

  T2DArc inverted = QuarterArc(true);
  // Swaps the ends and flips the direction together, so the curve stays the same and is only run
  // backwards.
  inverted.InvertDirection();
  EXPECT_FALSE(inverted.ArcDir);
  ExpectPoint(inverted.Pos1, 0, 10);
  EXPECT_NEAR(inverted.ArcAngle(), Pi / 2, 1e-12);
  ExpectPoint(inverted.ArcCenter(), ccw.ArcCenter().x, ccw.ArcCenter().y);
  // Flips the direction alone. The ends stay put, so the arc becomes the rest of the circle: pi/2
  // turns into 3pi/2.
  inverted.InvertDir();
  EXPECT_NEAR(inverted.ArcAngle(), 3 * Pi / 2, 1e-12);
}

TEST(T2DArc, AngleOnArcTolerance) {
  T2DArc arc(PolarPoint2D(1, Pi / 4), PolarPoint2D(1, 3 * Pi / 4), {0, 0}, true);
  EXPECT_TRUE(arc.AngleOnArc(Pi / 2));
  // The ends are widened by a small angle. The checks bracket it between 0.0005 and 0.002 radians
  // without fixing its exact value.
  EXPECT_TRUE(arc.AngleOnArc(Pi / 4 - 0.0005));
  EXPECT_TRUE(arc.AngleOnArc(3 * Pi / 4 + 0.0005));
  EXPECT_FALSE(arc.AngleOnArc(Pi / 4 - 0.002));
  EXPECT_FALSE(arc.AngleOnArc(3 * Pi / 4 + 0.002));
  EXPECT_TRUE(arc.AngleOnArc(Pi / 2 + 2 * Pi)); // normalised

  // An arc starting at angle 0: just below 0 becomes just under 2pi.
  T2DArc fromZero({1, 0}, {0, 1}, {0, 0}, true);
  // The slack at the ends does not reach across the wrap: the normalised angle is about 6.2827,
  // far above the arc's end at pi/2.
  EXPECT_FALSE(fromZero.AngleOnArc(-0.0005));
  EXPECT_TRUE(fromZero.AngleOnArc(0.0005));

  // Clockwise: the outside of the counter-clockwise range, ends included.
  T2DArc cw = QuarterArc(false);
  EXPECT_TRUE(cw.AngleOnArc(Pi));
  EXPECT_TRUE(cw.AngleOnArc(0));
  EXPECT_FALSE(cw.AngleOnArc(Pi / 4));

  // An arc across angle 0.
  T2DArc across(PolarPoint2D(1, -Pi / 4), PolarPoint2D(1, Pi / 4), {0, 0}, true);
  EXPECT_TRUE(across.AngleOnArc(0));
  EXPECT_TRUE(across.AngleOnArc(-0.1));
  EXPECT_FALSE(across.AngleOnArc(Pi));
}

TEST(T2DArc, ClosestPointAndPointOnArc) {
  T2DArc arc = QuarterArc(true);
  ExpectPoint(arc.ClosestPoint({20, 20}), 10 * std::sqrt(0.5), 10 * std::sqrt(0.5));
  // The point's direction is about 284 degrees, outside the quarter. Pos1 is about 20.6 away and
  // Pos2 about 30.4, so Pos1 wins.
  ExpectPoint(arc.ClosestPoint({5, -20}), 10, 0); // off the arc: the nearer end
  ExpectPoint(arc.ClosestPoint({-20, 5}), 0, 10);
  ExpectPoint(arc.ClosestPoint({-10, -10}), 0, 10); // equally near: Pos2
  EXPECT_TRUE(arc.PointOnCircleOnArc(PolarPoint2D(10, Pi / 3)));
  EXPECT_FALSE(arc.PointOnCircleOnArc(PolarPoint2D(10, Pi)));
  // The point lies 0.0005 outside the circle but at angle 0, and is still accepted.
  EXPECT_TRUE(arc.PointOnCircleOnArc({10.0005, 0}));
}

TEST(T2DArc, ConstructionFromPoints) {
  T2DArc arc;
  ASSERT_TRUE(arc.From3Points({10, 0}, {0, 10}, {-10, 0}));
  ExpectPoint(arc.Center, 0, 0);
  EXPECT_TRUE(arc.ArcDir); // passes through (0, 10): counter-clockwise
  ASSERT_TRUE(arc.From3Points({10, 0}, {0, -10}, {-10, 0}));
  EXPECT_FALSE(arc.ArcDir);
  T2DArc unchanged = QuarterArc(true);
  // Points on one line have no circle through them: the call returns false and Pos2 keeps its
  // value.
  EXPECT_FALSE(unchanged.From3Points({0, 0}, {1, 1}, {2, 2}));
  ExpectPoint(unchanged.Pos2, 0, 10);

  for (bool dir : {true, false}) {
    for (double sweep : {Pi / 2, 3 * Pi / 2}) {
      SCOPED_TRACE(testing::Message() << "dir " << dir << " sweep " << sweep);
      T2DArc c({10, 0}, {0, 10}, {}, dir);
      // The centre starts empty and is derived from the ends, the direction and the sweep.
      // Counter-clockwise, pi/2 puts it at (0, 0) and 3pi/2 at (10, 10); clockwise the two change
      // places. Equal distances to the ends hold for every point on the chord's bisector, so the
      // sweep is checked as well.
      c.CalcCenter(sweep);
      EXPECT_NEAR(Distance2D(c.Center, c.Pos1), Distance2D(c.Center, c.Pos2), 1e-9);
      EXPECT_NEAR(c.ArcAngle(), sweep, 1e-9);
    }
  }
}

TEST(T2DArc, TransformsKeepTheShape) {
  T2DArc arc = QuarterArc(true);
  arc.Transform(Create2DScaleMatrix(-1, 1)); // mirror
  // The mirrored arc runs from 180 to 90 degrees. Without the flipped direction it would sweep
  // three quarters instead of one.
  EXPECT_FALSE(arc.ArcDir);
  EXPECT_NEAR(arc.ArcAngle(), Pi / 2, 1e-12);
  ExpectPoint(arc.ArcCenter(), -10 * std::sqrt(0.5), 10 * std::sqrt(0.5));

  arc.Move({1, 2});
  ExpectPoint(arc.Center, 1, 2);
  ExpectPoint(arc.Pos1, -9, 2);
}

TEST(T2DArc, PolylinesRunFromPos1ToPos2) {
  for (bool dir : {true, false}) {
    SCOPED_TRACE(dir);
    T2DArc arc = QuarterArc(dir);
    TVectorList points;
    arc.Approximate(0.1, points, 3);
    // The count depends on the radius and the sweep, so the two directions may differ. A polyline
    // of n segments has n + 1 points, and a vertex falls on the arc's middle only when n is even.
    int n = CalcArcSegments(10, 1000, 0.1, 10, arc.ArcAngle());
    ASSERT_EQ(points.Count(), n + 1);
    ExpectVector(points.First(), 10, 0, 3);
    ExpectVector(points.Last(), 0, 10, 3, 1e-9);
    // The middle point is the arc's middle.
    if (n % 2 == 0) ExpectVector(points[n / 2], arc.ArcCenter().x, arc.ArcCenter().y, 3, 1e-9);

    TRecordingTarget target;
    arc.Draw(target, 0.1);
    ASSERT_EQ(target.Primitives.size(), 1u);
    EXPECT_EQ(target.Primitives[0].Mode, T2DDrawTarget::TPrimitive::LineStrip);
    EXPECT_EQ(int(target.Primitives[0].Vertices.size()), n + 1);
  }
}

TEST(T2DCircle, ApproximateClosesTheRing) {
  T2DCircle circle(100);
  circle.Center = {5, 5};
  TVectorList points;
  circle.Approximate(0.1, points, 0);
  // 70 segments, with the starting point repeated at the end to close the ring.
  ASSERT_EQ(points.Count(), 71);
  ExpectVector(points.First(), 105, 5, 0);
  ExpectVector(points.Last(), 105, 5, 0);
  EXPECT_LT(points[1].y, points[0].y); // Dir false: clockwise

  circle.Dir = true;
  TVectorList ccw;
  circle.Approximate(0.1, ccw, 2);
  EXPECT_GT(ccw[1].y, ccw[0].y);
  EXPECT_EQ(ccw[0].z, 2);

  // The precomputed counts (10..16) give the computed points.
  for (double radius : {1.0, 1.3}) {
    for (bool dir : {true, false}) {
      T2DCircle small(radius);
      small.Dir = dir;
      int n = CalcArcSegments(10, 200, 0.05, radius, 2 * Pi);
      TVectorList tabled;
      small.Approximate(0.05, tabled, 0);
      ASSERT_EQ(tabled.Count(), n + 1);
      for (int k = 0; k < n; ++k) {
        // Clockwise rings use the same angles with the sign reversed. The loop stops before the
        // closing point, which only the count above covers.
        double t = (dir ? k : -k) * 2 * Pi / n;
        ExpectVector(tabled[k], radius * std::cos(t), radius * std::sin(t), 0, 1e-15);
      }
    }
  }
}

TEST(T2DCircle, DrawIsAlwaysCounterClockwise) {
  T2DCircle circle(100);
  TRecordingTarget target;
  circle.Draw(target, 0.1);
  ASSERT_EQ(target.Primitives.size(), 1u);
  const auto& v = target.Primitives[0].Vertices;
  ASSERT_EQ(v.size(), 71u);
  // Dir is still false here, yet the second vertex lies above the first: Draw does not follow Dir,
  // while Approximate does.
  EXPECT_GT(v[1].y, v[0].y);
  ExpectPoint(v.back(), 100, 0, 1e-9);
}

TEST(T2DCircle, GeometryAndTransforms) {
  T2DCircle circle(5);
  circle.Center = {1, 1};
  ExpectPoint(circle.ClosestPoint({1, 1}), 6, 1); // its own centre: the rightmost point
  ExpectPoint(circle.ClosestPoint({1, 11}), 1, 6);
  EXPECT_NEAR(circle.ObjLength(), 10 * Pi, 1e-12);
  ExpectPoint(circle.Size(), 10, 10);

  // The first column has length 2, so the radius goes from 5 to 10 and the factor 3 has no effect
  // on it. The centre is transformed in full, from (1, 1) to (2, 3).
  circle.Transform(Create2DScaleMatrix(2, 3)); // only the first column counts
  EXPECT_DOUBLE_EQ(circle.CirRadius, 10);
  ExpectPoint(circle.Center, 2, 3);
  // A mirror turns the direction from its initial false to true and takes the centre to (2, -3),
  // which the move below brings to the origin.
  circle.Transform(Create2DScaleMatrix(1, -1));
  EXPECT_TRUE(circle.Dir);
  circle.Move({-2, 3});
  ExpectPoint(circle.Center, 0, 0);
}

TEST(T2DEllipse, CopiesMovesAndTransforms) {
  T2DEllipse e = MakeEllipse({1, 2}, 10, 4, 0.5);
  e.Dir = true;
  std::unique_ptr<T2DElement> copy = e.MakeCopy();
  EXPECT_TRUE(copy->AsEllipse().Dir);
  EXPECT_EQ(copy->AsEllipse().MajorAxisAngle, 0.5);

  e.Move({1, 1});
  ExpectPoint(e.Center, 2, 3);

  // A similarity: rotate by pi/2 and scale by 2 about the origin.
  T2DTransform t;
  t.Scale(2);
  t.Rotate(Pi / 2);
  // The centre goes from (2, 3) to (4, 6) by the scaling and to (-6, 4) by the rotation. Nothing
  // is mirrored, so Dir stays true.
  e.Transform(t);
  ExpectPoint(e.Center, -6, 4);
  EXPECT_NEAR(e.MajorRadius, 20, 1e-9);
  EXPECT_NEAR(e.MinorRadius, 8, 1e-9);
  EXPECT_NEAR(e.MajorAxisAngle, 0.5 + Pi / 2, 1e-9);
  EXPECT_TRUE(e.Dir);

  // A mirror in x: the axis is mirrored and the direction flips.
  T2DEllipse m = MakeEllipse({3, 0}, 10, 4, Pi / 6);
  m.Transform(Create2DScaleMatrix(-1, 1));
  ExpectPoint(m.Center, -3, 0);
  EXPECT_NEAR(m.MajorRadius, 10, 1e-9);
  EXPECT_NEAR(m.MinorRadius, 4, 1e-9);
  EXPECT_NEAR(m.MajorAxisAngle, Pi - Pi / 6, 1e-9);
  EXPECT_TRUE(m.Dir);

  // A non-uniform scaling along the axes.
  T2DEllipse s = MakeEllipse({0, 0}, 10, 4, 0);
  // The radii become 10 * 0.2 = 2 and 4 * 3 = 12. The former minor axis is now the longer one, so
  // the radii trade places and the major axis turns upright.
  s.Transform(Create2DScaleMatrix(0.2, 3));
  EXPECT_NEAR(s.MajorRadius, 12, 1e-9);
  EXPECT_NEAR(s.MinorRadius, 2, 1e-9);
  // An upright axis may be given as pi/2 or -pi/2; the cosine accepts both.
  EXPECT_NEAR(std::fabs(std::cos(s.MajorAxisAngle)), 0, 1e-9);
}

TEST(T2DEllipse, TransformedEllipseHoldsTheImagePoints) {
  T2DEllipse e = MakeEllipse({2, -1}, 7, 3, 0.4);
  T2DMatrix shear{1, 0.7, 5, 0.2, 1.5, -3};
  // Twelve points of the unit circle are carried onto the ellipse and then through the matrix.
  // They must be collected before e is transformed, because TransformFromCircle depends on its
  // current shape.
  std::vector<T2DPoint> images;
  for (int k = 0; k < 12; ++k)
    images.push_back(Transform2DPoint(Transform2DPoint(PolarPoint2D(1, k * Pi / 6), e.TransformFromCircle()), shear));
  // Afterwards each image must map back to the unit circle. This checks the new centre, radii and
  // angle together without having to predict them.
  e.Transform(shear);
  for (const T2DPoint& p : images)
    EXPECT_NEAR(Transform2DPoint(p, e.TransformToCircle()).Length(), 1, 1e-9);
}

TEST(T2DEllipse, MeasuresAndPolylines) {
  T2DEllipse round = MakeEllipse({0, 0}, 10, 10, 0);
  EXPECT_NEAR(round.ObjLength(), 20 * Pi, 1e-3);
  T2DPoint min, max;
  T2DEllipse e = MakeEllipse({1, 1}, 10, 4, 0.3);
  // The box reaches the major radius from the centre on both axes, 1 - 10 = -9 to 1 + 10 = 11,
  // whatever the angle. The ellipse itself extends only about 4.8 in y.
  e.Gabarits(min, max);
  ExpectPoint(min, -9, -9);
  ExpectPoint(max, 11, 11);

  int n = CalcArcSegments(10, 1000, 0.1, 10, 2 * Pi);
  TRecordingTarget target;
  e.Draw(target, 0.1);
  ASSERT_EQ(target.Primitives.size(), 1u);
  const auto& v = target.Primitives[0].Vertices;
  ASSERT_EQ(int(v.size()), n + 1);
  // The first vertex is the end of the major axis, 10 away from the centre at angle 0.3.
  ExpectPoint(v[0], 1 + 10 * std::cos(0.3), 1 + 10 * std::sin(0.3));
  for (const T2DPoint& p : v)
    EXPECT_NEAR(Transform2DPoint(p, e.TransformToCircle()).Length(), 1, 1e-9);

  for (bool dir : {true, false}) {
    e.Dir = dir;
    TVectorList points;
    e.Approximate(0.1, points, 5);
    ASSERT_EQ(points.Count(), n + 1);
    ExpectVector(points[0], v[0].x, v[0].y, 5);
    ExpectVector(points.Last(), v[0].x, v[0].y, 5);
    // In the ellipse's own frame the start lies on the positive x axis, so the sign of y tells
    // which way the polyline set off.
    T2DPoint second = Transform2DPoint({points[1].x, points[1].y}, e.TransformToAxisAligned());
    EXPECT_EQ(second.y > 0, dir); // counter-clockwise for Dir true
  }
}

TEST(T2DEllipse, ClosestPointInTheEllipseFrame) {
  T2DEllipse e = MakeEllipse({5, 5}, 5, 3, Pi / 2);
  ExpectPoint(e.ClosestPoint({5, 20}), 5, 10, 1e-6); // the major axis is vertical
  // With the major axis upright, the minor radius 3 runs along x, so the nearest point is 5 - 3 =
  // 2.
  ExpectPoint(e.ClosestPoint({0, 5}), 2, 5, 1e-6);
  EXPECT_NEAR(e.DistanceToPoint({5, 20}), 10, 1e-6);
}

TEST(Intersect, DispatchOnTheKinds) {
  T2DLine horizontal({-20, 5}, {20, 5});
  T2DLine vertical({3, -20}, {3, 20});
  T2DArc upper({10, 0}, {-10, 0}, {0, 0}, true); // the upper half circle of radius 10
  T2DCircle circle(10);
  circle.Center = {10, 0};
  T2DCircle same(10);
  T2DArc sameCircle({0, 10}, {0, -10}, {0, 0}, true);
  T2DEllipse ellipse = MakeEllipse({0, 0}, 20, 10, 0);
  T2DEllipse other = MakeEllipse({0, 0}, 10, 20, 0);
  T2DElemList list;
  TUnknownElement unknown;

  // Holds references, so the elements must outlive the table.
  struct Case {
    const char* name;
    const T2DElement& self;
    const T2DElement& obj;
    int count;
  };
  // The count is the return value. -1 means that both curves lie on the same circle. The two
  // ellipses cross four times, but this form of Intersect has room for two points and returns 2.
  const Case cases[] = {
      {"line-line", horizontal, vertical, 1},
      {"line-arc", horizontal, upper, 2},
      {"arc-line", upper, horizontal, 2},
      {"line-circle", vertical, circle, 2},
      {"line-ellipse", horizontal, ellipse, 2},
      {"ellipse-line", ellipse, horizontal, 2},
      {"arc-circle", upper, circle, 1},
      {"circle-arc", circle, upper, 1},
      {"circle-circle", circle, same, 2},
      {"coinciding circles", same, sameCircle, -1},
      {"arc on the same circle", sameCircle, upper, -1},
      {"arc-ellipse", upper, ellipse, 0},
      {"circle-ellipse", circle, ellipse, 0},
      {"ellipse-arc", ellipse, upper, 0},
      {"ellipse-circle", ellipse, circle, 0},
      {"ellipse-ellipse: at most two", ellipse, other, 2},
      {"ellipse-list", ellipse, list, 0},
      {"ellipse-unknown", ellipse, unknown, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    T2DPoint p1, p2;
    EXPECT_EQ(c.self.Intersect(c.obj, p1, p2), c.count);
    // Any count but 0 is an intersection, including the -1 of coinciding circles.
    EXPECT_EQ(c.self.IsIntersected(c.obj), c.count != 0);
  }

  // The order matters: an ellipse asked about a list or an unknown element answers 0, as in the
  // table above, while a list asked about an ellipse throws.
  const T2DElement* raising[][2] = {{&horizontal, &list},   {&upper, &list},   {&circle, &unknown},
                                    {&list, &horizontal},   {&list, &ellipse}, {&unknown, &circle},
                                    {&horizontal, &unknown}};
  for (const auto& pair : raising) {
    T2DPoint p1, p2;
    try {
      pair[0]->Intersect(*pair[1], p1, p2);
      ADD_FAILURE() << "no exception";
    } catch (const E2DError& e) {
      EXPECT_EQ(e.Message(), "Invalid element type");
    }
  }
}

TEST(Intersect, PointsOfTheElementPairs) {
  T2DPoint p1, p2;
  T2DLine horizontal({-20, 5}, {20, 5});
  T2DArc upper({10, 0}, {-10, 0}, {0, 0}, true);
  ASSERT_EQ(horizontal.Intersect(upper, p1, p2), 2);
  ExpectPoint(p1, -std::sqrt(75.0), 5); // the smaller line parameter first
  ExpectPoint(p2, std::sqrt(75.0), 5);

  // The first root is on the circle but not on the arc: P1 receives it, but
  // the second root, on the arc, overwrites it and is the only one counted.
  T2DLine down({5, 20}, {5, -20});
  T2DArc lower({-10, 0}, {10, 0}, {0, 0}, true); // the lower half
  // The line runs downwards and meets the circle first at (5, 8.66), then at (5, -8.66).
  ASSERT_EQ(lower.Intersect(down, p1, p2), 1);
  ExpectPoint(p1, 5, -std::sqrt(75.0));

  // Circle-arc: only the point on the arc is kept, in P1.
  T2DCircle circle(10);
  circle.Center = {10, 0};
  // The two circles meet where x = 5 and y is 8.66 or -8.66. The upper arc keeps the first point
  // and the lower arc the second.
  ASSERT_EQ(circle.Intersect(upper, p1, p2), 1);
  ExpectPoint(p1, 5, std::sqrt(75.0));
  ASSERT_EQ(circle.Intersect(lower, p1, p2), 1);
  ExpectPoint(p1, 5, -std::sqrt(75.0));

  T2DEllipse ellipse = MakeEllipse({0, 0}, 20, 10, 0);
  T2DEllipse rotated = MakeEllipse({0, 0}, 20, 10, Pi / 2);
  T2DPoint p3, p4;
  // The overload with four points returns every crossing. By symmetry x and y are both plus or
  // minus sqrt(80), since 80/400 + 80/100 = 1. The order is left open, so each point is tested
  // against both ellipses.
  ASSERT_EQ(ellipse.Intersect(rotated, p1, p2, p3, p4), 4);
  for (const T2DPoint& p : {p1, p2, p3, p4}) {
    EXPECT_NEAR(Transform2DPoint(p, ellipse.TransformToCircle()).Length(), 1, 1e-6);
    EXPECT_NEAR(Transform2DPoint(p, rotated.TransformToCircle()).Length(), 1, 1e-6);
  }

  T2DEllipse tilted = MakeEllipse({1, 1}, 20, 10, Pi / 4);
  // The line follows the major axis from 30 before the centre to 30 beyond it; the negative radius
  // gives the opposite side. It must cut the ellipse 20 from the centre on each side, the start's
  // side first.
  T2DLine axis(PointOnCircle2D({1, 1}, -30, Pi / 4), PointOnCircle2D({1, 1}, 30, Pi / 4));
  ASSERT_EQ(tilted.Intersect(axis, p1, p2), 2);
  ExpectPoint(p1, 1 - 20 * std::sqrt(0.5), 1 - 20 * std::sqrt(0.5));
  ExpectPoint(p2, 1 + 20 * std::sqrt(0.5), 1 + 20 * std::sqrt(0.5));
}
