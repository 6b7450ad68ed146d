#include <gtest/gtest.h>

#include "GeometryTestUtils.h"

#include <cmath>
#include <numbers>

#include "geometry/Geometry3D.h"

using namespace orv;
using namespace orv::geomtest;

TEST(Geometry3DAngles, NormalizeAngle180) {
  struct {
    double in, out;
  } cases[] = {{540, 180}, {-540, -180}, {190, -170}, {180, 180}, {-180, -180}, {-190, 170}, {725, 5}, {0, 0}};
  for (auto c : cases)
    EXPECT_DOUBLE_EQ(c.out, NormalizeAngle180(c.in)) << c.in;
}

TEST(Geometry3DAngles, NormalizeAngle360) {
  struct {
    double in, out;
  } cases[] = {{359.9995, 0}, {725, 5},  {-30, 330},
               {-400, -40},   {360, 0},  {720, 0},
               {0, 0},        {-360, 0}, {1e20, std::fmod(1e20, 360.0)}};
  for (auto c : cases)
    EXPECT_NEAR(c.out, NormalizeAngle360(c.in), 1e-9) << c.in;
  // Values far above a turn still end (the subtraction alone never would).
  EXPECT_FALSE(std::isfinite(NormalizeAngle360(INFINITY)));
}

TEST(Geometry3DAngles, NormalizeAngle2Pi) {
  EXPECT_NEAR(3 * Pi / 2, NormalizeAngle2Pi(-Pi / 2), 1e-12);
  EXPECT_NEAR(Pi / 2, NormalizeAngle2Pi(5 * Pi / 2), 1e-12);
  EXPECT_NEAR(0, NormalizeAngle2Pi(0), 0);
  const double r = NormalizeAngle2Pi(-7.5 * Pi);
  EXPECT_NEAR(Pi / 2, r, 1e-12);
}

TEST(Geometry3DScalars, ComparisonsAreStrict) {
  EXPECT_TRUE(IsSameValue(1, 1.0009));
  EXPECT_FALSE(IsSameValue(0, 0.001));
  EXPECT_FALSE(SameVector({0, 0, 0}, {0.001, 0, 0}));
  EXPECT_TRUE(SameVector({0, 0, 0}, {0.0009, -0.0009, 0.0009}));
  EXPECT_TRUE(TVector3d({1, 2, 3}) == TVector3d({1, 2, 3.0009}));
  EXPECT_TRUE(TVector3d({0.0009, 0, 0}).Empty());
  EXPECT_FALSE(IsZeroVector({0, -0.001, 0}));
  EXPECT_EQ(2.0, ClampValue(5, 0, 2));
  EXPECT_EQ(0.0, ClampValue(-5, 0, 2));
  EXPECT_EQ(1.5, ClampValue(1.5, 0, 2));
}

TEST(Geometry3DScalars, RangedNullAndInRange) {
  TRanged r{0, 10};
  EXPECT_FALSE(r.IsNull());
  EXPECT_TRUE(r.InRange(10.0009));
  EXPECT_TRUE(r.InRange(-0.0009));
  EXPECT_FALSE(r.InRange(10.001));
  EXPECT_EQ(5.0, r.Middle());
  r.Null();
  EXPECT_TRUE(r.IsNull());
  EXPECT_EQ(1.0, r.Min);
  EXPECT_EQ(-1.0, r.Max);
  const TRanged c = CenteredRange(3, 2);
  EXPECT_EQ(1.0, c.Min);
  EXPECT_EQ(5.0, c.Max);
}

TEST(Geometry3DVectors, OperatorsAndComponents) {
  TVector3d a{1, 2, 3}, b{4, 5, 6};
  EXPECT_EQ(32.0, a * b);
  ExpectVec({-3, 6, -3}, a / b);
  ExpectVec(VectorCrossProduct(a, b), a / b);
  ExpectVec({5, 7, 9}, a + b);
  ExpectVec({2, 3, 4}, a + 1.0);
  ExpectVec({0.5, 1, 1.5}, a / 2.0);
  ExpectVec({-1, -2, -3}, -a);
  EXPECT_EQ(2.0, a.V(1));
  a.V(2) = 7;
  EXPECT_EQ(7.0, a.z);
  EXPECT_EQ(1.0, a.Min());
  EXPECT_EQ(7.0, a.Max());
  a.Make(4);
  ExpectVec({4, 4, 4}, a);
  const TVector3f f = TVector3d{0.1, 0.2, 0.3};
  EXPECT_EQ(0.1f, f.x);
  const TVector3d back = f;
  EXPECT_EQ(double(0.1f), back.x);
}

TEST(Geometry3DVectors, Routines) {
  ExpectVec({3, 2, 5}, VectorMax({1, 2, 5}, {3, 0, 4}));
  ExpectVec({1, 0, 4}, VectorMin({1, 2, 5}, {3, 0, 4}));
  // Equal components come from B (visible on signed zeros).
  EXPECT_TRUE(std::signbit(VectorMax({0, 0, 0}, {-0.0, 0, 0}).x));
  EXPECT_TRUE(std::signbit(VectorMin({0, 0, 0}, {-0.0, 0, 0}).x));
  TVector3d v{5, -1, 3};
  ClampVectorMax(v, 2);
  ExpectVec({2, -1, 2}, v);
  ExpectVec({5, 1, 2}, VectorAbs({-5, 1, -2}));
  ExpectVec({2, 4, 6}, VectorLerp({0, 0, 0}, {4, 8, 12}, 0.5));
  ExpectVec({1, 4, 1}, VectorAddScaled({1, 0, 1}, {0, 2, 0}, 2));
  ExpectVec({2, 3, 0}, VectorCombine({1, 0, 0}, {0, 1, 0}, 2, 3));
  ExpectVec({1, 1, 0}, VectorReflect({1, -1, 0}, {0, 1, 0}));
  EXPECT_DOUBLE_EQ(5.0, VectorDistance({0, 0, 0}, {3, 4, 0}));
  EXPECT_DOUBLE_EQ(25.0, VectorSqrDistance({0, 0, 0}, {3, 4, 0}));
  EXPECT_FLOAT_EQ(5.0f, Vector2fDistance({0, 0}, {3, 4}));
  TVector3d n{0, 3, 4};
  ExpectVec({0, 0.6, 0.8}, NormalizeVector(n));
  ExpectVec({0, 0.6, 0.8}, n);
  EXPECT_FALSE(std::isfinite(VectorNormalize({0, 0, 0}).x));
}

TEST(Geometry3DVectors, DominantAxis) {
  EXPECT_EQ(0, DominantAxis({-3, 2, 1}));
  EXPECT_EQ(1, DominantAxis({1, -3, 2}));
  EXPECT_EQ(2, DominantAxis({1, 2, 3}));
  EXPECT_EQ(1, DominantAxis({2, 2, 1})); // x not strictly dominant
  EXPECT_EQ(2, DominantAxis({1, 2, 2}));
  EXPECT_EQ(2, DominantAxis({0, 0, 0}));
}

TEST(Geometry3DPlanes, PointsAndPlanes) {
  const TPlane z5{{0, 0, 1}, -5};
  EXPECT_DOUBLE_EQ(-5.0, PlaneSignedDistance(z5, {1, 1, 0}));
  EXPECT_DOUBLE_EQ(5.0, DistanceToPlane({1, 1, 0}, z5));
  ExpectVec({1, 1, 5}, ProjectPointOnPlane({1, 1, 0}, z5));
  ExpectVec({1, 1, 5}, ProjectPointOnPlane({1, 1, 0}, {0, 0, 5}, {0, 0, 1}));
  EXPECT_DOUBLE_EQ(-5.0, PointPlaneDistance({1, 1, 0}, {0, 0, 5}, {0, 0, 1}));
  ExpectVec({0, 0, -5}, z5.GetPoint() * -1.0);

  TPlane p = PlaneFromPoints({0, 0, 5}, {1, 0, 5}, {0, 1, 5});
  EXPECT_TRUE(SamePlane(p, z5));
  p.Invert();
  EXPECT_FALSE(SamePlane(p, z5));
  EXPECT_DOUBLE_EQ(0.0, ParallelPlanesDistance(p, z5));
  EXPECT_DOUBLE_EQ(3.0, ParallelPlanesDistance(PlaneFromPointNormal({0, 0, 1}, {0, 0, 2}), z5));
}

TEST(Geometry3DPlanes, SegmentsAndTriangles) {
  ExpectVec({0, 0, 0}, ClosestPointOnSegment({-5, 1, 0}, {0, 0, 0}, {10, 0, 0}));
  ExpectVec({10, 0, 0}, ClosestPointOnSegment({15, 1, 0}, {0, 0, 0}, {10, 0, 0}));
  ExpectVec({4, 0, 0}, ClosestPointOnSegment({4, 3, 0}, {0, 0, 0}, {10, 0, 0}));
  ExpectVec({2, 2, 2}, ClosestPointOnSegment({4, 3, 0}, {2, 2, 2}, {2, 2, 2}));
  EXPECT_DOUBLE_EQ(3.0, DistanceToSegment({4, 3, 0}, {0, 0, 0}, {10, 0, 0}));
  EXPECT_DOUBLE_EQ(0.4, PointLineParam({4, 3, 0}, {0, 0, 0}, {10, 0, 0}));
  ExpectVec({4, 0, 0}, ProjectPointOnLine({4, 3, 0}, {0, 0, 0}, {10, 0, 0}));

  ExpectVec({0, 0, 1}, TriangleNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}));
  ExpectVec({0, 0, -1}, TriangleNormal({0, 0, 0}, {0, 1, 0}, {1, 0, 0}));
  EXPECT_DOUBLE_EQ(0.5, TriangleArea({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  EXPECT_TRUE(IsCollinear({0, 0, 0}, {1, 0, 0}, {2, 0.004, 0}));
  EXPECT_FALSE(IsCollinear({0, 0, 0}, {1, 0, 0}, {2, 0.02, 0}));
  EXPECT_TRUE(IsParallel({0, 0, 1}, {0, 0, -1}));
  EXPECT_FALSE(IsParallel({0, 0, 1}, VectorNormalize({0, 0.1, 1})));
}

TEST(Geometry3DIntersections, LinePlane) {
  const TPlane z5{{0, 0, 1}, -5};
  double t = -1;
  EXPECT_TRUE(LinePlaneIntersectParam({0, 0, 1}, {0, 0, 2}, z5, t));
  EXPECT_DOUBLE_EQ(2.0, t);
  t = -1;
  EXPECT_FALSE(LinePlaneIntersectParam({0, 0, 1}, {1, 0, 0.0009}, z5, t));
  EXPECT_EQ(-1.0, t);
  EXPECT_TRUE(LinePlaneIntersectParam({0, 0, 1}, {0, 0, 2}, {0, 0, 5}, {0, 0, 1}, t));
  EXPECT_DOUBLE_EQ(2.0, t);
  EXPECT_FALSE(LinePlaneIntersectParam({0, 0, 1}, {1, 0, 0.001}, {0, 0, 5}, {0, 0, 1}, t));
  TVector3d p;
  EXPECT_TRUE(LinePlaneIntersection({1, 2, 0}, {0, 0, -1}, z5, p));
  ExpectVec({1, 2, 5}, p);
}

TEST(Geometry3DIntersections, PlanesIntersection) {
  TVector3d dir, point{9, 9, 9};
  EXPECT_TRUE(PlanesIntersection({{0, 0, 1}, 0}, {{1, 0, 0}, 0}, dir, point));
  EXPECT_NEAR(1.0, std::fabs(dir.y), 1e-12);
  EXPECT_NEAR(0.0, point.y, 0);
  ExpectVec({0, 0, 0}, point);
  // Planes z = 2 and y = 3 meet in a line along x; the point has x = 0.
  EXPECT_TRUE(PlanesIntersection({{0, 0, 1}, -2}, {{0, 1, 0}, -3}, dir, point));
  ExpectVec({0, 3, 2}, point);
  EXPECT_FALSE(PlanesIntersection({{0, 0, 1}, 0}, {{0, 0, -1}, 4}, dir, point));
}

TEST(Geometry3DIntersections, LinesIntersect3D) {
  double t1 = 99, t2 = 99;
  EXPECT_FALSE(LinesIntersect3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, t1, t2));
  EXPECT_EQ(99.0, t1);
  EXPECT_EQ(99.0, t2);
  // Skew lines 0.002 apart along the dropped axis: parameters set, false.
  EXPECT_FALSE(LinesIntersect3D({0, 0, 0}, {1, 0, 0}, {3, -2, 0.002}, {0, 1, 0}, t1, t2));
  EXPECT_DOUBLE_EQ(3.0, t1);
  EXPECT_DOUBLE_EQ(2.0, t2);
  EXPECT_TRUE(LinesIntersect3D({0, 0, 0}, {1, 0, 0}, {3, -2, 0.0005}, {0, 1, 0}, t1, t2));
  // A pair whose normal is dominated by x.
  TVector3d p;
  EXPECT_TRUE(LinesIntersectionPoint({0, 0, 0}, {0, 1, 1}, {0, 4, 0}, {0, 0, 1}, p));
  ExpectVec({0, 4, 4}, p);
}

TEST(Geometry3DIntersections, RayTriangle) {
  const TVector3d v0{0, 0, 5}, v1{1, 0, 5}, v2{0, 1, 5};
  double t = FarDistance;
  EXPECT_TRUE(RayTriangleIntersect({0.25, 0.25, 0}, {0, 0, 1}, v0, v1, v2, t));
  EXPECT_DOUBLE_EQ(5.0, t);
  // A farther triangle does not replace the nearer hit.
  EXPECT_FALSE(RayTriangleIntersect({0.25, 0.25, 0}, {0, 0, 1}, {0, 0, 7}, {1, 0, 7}, {0, 1, 7}, t));
  EXPECT_DOUBLE_EQ(5.0, t);
  // A nearer one does; back faces count as well.
  EXPECT_TRUE(RayTriangleIntersect({0.25, 0.25, 0}, {0, 0, 1}, {0, 0, 3}, {0, 1, 3}, {1, 0, 3}, t));
  EXPECT_DOUBLE_EQ(3.0, t);

  struct {
    TVector3d origin;
    bool hit;
  } cases[] = {
      {{0, 0.5, 0}, true},                                // on the edge U = 0
      {{0.5, -1e-11, 0}, true},                           // V = -1e-11 is within the tolerance
      {{0.5, -1e-9, 0}, false},                           // V clearly negative
      {{-1e-9, 0.5, 0}, false},                           // U has no tolerance
      {{0.5, 0.5, 0}, true},                              // on the hypotenuse
      {{0.6, 0.6, 0}, false},   {{0.25, 0.25, 6}, false}, // behind the origin
  };
  for (const auto& c : cases) {
    t = FarDistance;
    EXPECT_EQ(c.hit, RayTriangleIntersect(c.origin, {0, 0, 1}, v0, v1, v2, t))
        << c.origin.x << "," << c.origin.y << "," << c.origin.z;
  }
  // Hits at t = 0 are no hits.
  t = FarDistance;
  EXPECT_FALSE(RayTriangleIntersect({0.25, 0.25, 5}, {0, 0, 1}, v0, v1, v2, t));
  // A very small triangle has |Det| < 0.001 and is missed.
  t = FarDistance;
  EXPECT_FALSE(RayTriangleIntersect({0.01, 0.01, 0}, {0, 0, 1}, {0, 0, 5}, {0.03, 0, 5}, {0, 0.03, 5}, t));
}

TEST(Geometry3DIntersections, RayCylinder) {
  double t = 0;
  // From inside along +z: the upper cap.
  EXPECT_TRUE(RayCylinderIntersect({0, 0, 0}, {0, 0, 1}, t, 1, -1, 2));
  EXPECT_NEAR(2.0, t, 1e-6);
  // From inside along -z: the lower cap.
  EXPECT_TRUE(RayCylinderIntersect({0, 0, 0}, {0, 0, -1}, t, 1, -1, 2));
  EXPECT_NEAR(1.0, t, 1e-6);
  // From below: the nearer, lower cap.
  EXPECT_TRUE(RayCylinderIntersect({0, 0, -5}, {0, 0, 1}, t, 1, -1, 2));
  EXPECT_NEAR(4.0, t, 1e-6);
  // Parallel to the axis outside the radius.
  EXPECT_FALSE(RayCylinderIntersect({2, 0, 0}, {0, 0, 1}, t, 1, -1, 2));
  // Perpendicular to the axis: the side.
  EXPECT_TRUE(RayCylinderIntersect({-5, 0, 0.5}, {1, 0, 0}, t, 1, -1, 2));
  EXPECT_NEAR(4.0, t, 1e-6);
  // Perpendicular but above the top.
  EXPECT_FALSE(RayCylinderIntersect({-5, 0, 3}, {1, 0, 0}, t, 1, -1, 2));
  // Slanted through the side, then out through the top: the side hit.
  EXPECT_TRUE(RayCylinderIntersect({-3, 0, 0}, {1, 0, 0.5}, t, 1, -1, 2));
  EXPECT_NEAR(2.0, t, 1e-6);
}

TEST(Geometry3DIntersections, RayCylinderKeepsTheNearestHit) {
  // Radius 1 between z = -1 and z = 2.
  struct {
    TVector3d origin, dir;
    bool hit;
    double t;
  } cases[] = {
      // In through a cap, out through the side: the cap, not the farther side.
      {{0, 0, 5}, {0.3, 0, -1}, true, 3},
      {{0, 0, -4}, {0.3, 0, 1}, true, 3},
      // In through the side, out through a cap: the side.
      {{-2, 0, -0.5}, {1, 0, 1}, true, 1},
      // From inside, slanted down and out through the side before the cap.
      {{0, 0, 0}, {1, 0, -0.5}, true, 1},
      // From inside, slanted down and out through the lower cap.
      {{0, 0, 0}, {0.5, 0, -1}, true, 1},
      // Parallel to the caps, just above the top.
      {{-5, 0, 2.001}, {1, 0, 0}, false, 0},
  };
  for (const auto& c : cases) {
    double t = -1;
    EXPECT_EQ(c.hit, RayCylinderIntersect(c.origin, c.dir, t, 1, -1, 2))
        << c.origin.x << "," << c.origin.y << "," << c.origin.z;
    if (c.hit) {
      EXPECT_NEAR(c.t, t, 1e-5) << c.origin.z;
    }
  }
  // The heights are held in single precision: a ray parallel to the caps a
  // hair above 0.1 as a double is still below the top 0.1f and meets the side.
  double t = -1;
  EXPECT_TRUE(RayCylinderIntersect({-5, 0, 0.1000000005}, {1, 0, 0}, t, 1, -1, 0.1));
  EXPECT_NEAR(4.0, t, 1e-5);
}

TEST(Geometry3DIntersections, CircleBy3Points) {
  TVector3d n, c;
  EXPECT_TRUE(CircleBy3Points({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, n, c));
  ExpectVec({0, 0, 1}, n);
  ExpectVec({0, 0, 0}, c, 1e-9);
  EXPECT_TRUE(CircleBy3Points({5, 2, 3}, {5, 0, 1}, {5, -2, 3}, n, c));
  ExpectVec({5, 0, 3}, c, 1e-9);
  EXPECT_FALSE(CircleBy3Points({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, n, c));
  EXPECT_FALSE(CircleBy3Points({0, 0, 0}, {0, 0, 0}, {2, 2, 2}, n, c));
}

TEST(Geometry3DBoxes, RangeAndGabarits) {
  TRange3d r = TRange3d::Create({1, 2, 3}, {4, 6, 8});
  EXPECT_EQ(3.0, r.Width());
  EXPECT_EQ(4.0, r.Height());
  EXPECT_EQ(5.0, r.Depth());
  ExpectVec({2.5, 4, 5.5}, r.Center());
  EXPECT_DOUBLE_EQ(std::sqrt(50.0), r.Length());
  r.Exchange();
  EXPECT_EQ(4.0, r.GetMinX());
  EXPECT_EQ(3.0, r.Width());
  r.SetMaxZ(10);
  EXPECT_EQ(10.0, r.Max.z);

  EXPECT_TRUE(GabaritsIntersect({0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 1, 1}));
  EXPECT_TRUE(GabaritsIntersect({0, 0, 0}, {1, 1, 1}, {1.0009, 0, 0}, {2, 1, 1}));
  EXPECT_FALSE(GabaritsIntersect({0, 0, 0}, {1, 1, 1}, {1.002, 0, 0}, {2, 1, 1}));
  EXPECT_FALSE(GabaritsIntersect({0, 0, 0}, {1, 1, 1}, {0, 0, -3}, {1, 1, -1.5}));
}
