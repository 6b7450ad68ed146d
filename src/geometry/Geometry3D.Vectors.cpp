/*
 * Reduces angles and finds nearest points, normals and intersections of lines, planes, cylinders
 * and boxes, from nothing but the arguments. Between two vectors, * is the dot product and / the
 * cross product. The intersection routines return a bool and pass results back through reference
 * parameters, which are meaningful only after true. They build on one another: CircleBy3Points
 * reduces to LinesIntersectionPoint, which wraps LinesIntersect3D, and LinePlaneIntersection wraps
 * the TPlane form of LinePlaneIntersectParam.
 */
#include <cmath>
#include <limits>
#include <numbers>

#include "geometry/Geometry3D.h"
#include "geometry/PolynomialSolver.h"

namespace orv {

double TVector3d::Min() const {
  return std::min(std::min(x, y), z);
}
double TVector3d::Max() const {
  return std::max(std::max(x, y), z);
}

// ---------------------------------------------------------------------------
// Angles

double NormalizeAngle180(double Degrees) {
  // trunc rounds towards zero, so r keeps the sign of the input and lies within one turn of 0; a
  // single correction is then enough. 270 gives -90, -190 gives 170, and 540 leaves 180, which
  // stays.
  const double r = Degrees - std::trunc(Degrees * (1.0 / 360)) * 360;
  if (r > 180) return r - 360;
  if (r < -180) return r + 360;
  return r;
}

namespace {
constexpr double HugeAngle = 360.0 * 4096;
} // namespace

double NormalizeAngle360(double Degrees) {
  double r = Degrees;
  if (r < 0) r += 360;
  // Far above a turn the subtraction would no longer change the value.
  if (r > HugeAngle) r = std::fmod(r, 360);
  while (r > 360)
    r -= 360;
  // The loop stops at exactly 360; this turns that value, and those less than 0.001 below it, into
  // 0. 725 goes to 365 and then 5, while 359.9995 gives 0.
  if (IsSameValue(r, 360)) r = 0;
  return r;
}

double NormalizeAngle2Pi(double Radians) {
  constexpr double twoPi = 2 * std::numbers::pi;
  // The remainder has the sign of the input, so a negative angle needs one added turn: -π/2 is
  // unchanged here and becomes 3π/2 below.
  const double r = Radians - std::trunc(Radians * 0.5 / std::numbers::pi) * twoPi;
  if (r > twoPi) return r - twoPi;
  if (r < 0) return r + twoPi;
  return r;
}

int DominantAxis(const TVector3d& V) {
  const double ax = std::fabs(V.x), ay = std::fabs(V.y), az = std::fabs(V.z);
  // Strict comparisons send ties to the later axis: (1, 1, 0) gives 1 and (1, 1, 1) gives 2.
  if (ax > ay && ax > az) return 0;
  return ay > az ? 1 : 2;
}

// ---------------------------------------------------------------------------
// Points, lines and planes

TVector3d ClosestPointOnSegment(const TVector3d& P, const TVector3d& A, const TVector3d& B) {
  const TVector3d ab = B - A;
  double t = ((P - A) * ab) / VectorSqrLength(ab);
  if (!(t > 0)) // also the undefined parameter of a zero-length segment
    t = 0;
  else if (t > 1)
    t = 1;
  return A + ab * t;
}

TVector3d TriangleNormal(const TVector3d& A, const TVector3d& B, const TVector3d& C) {
  const TVector3d n = (B - A) / (C - A);
  const double l = n.Length();
  if (l <= NearZeroEpsilon) return ZAxis;
  return n / l;
}

bool LinePlaneIntersectParam(const TVector3d& Origin, const TVector3d& Dir, const TVector3d& PlanePoint,
                             const TVector3d& Normal, double& T) {
  const double a = Dir * Normal;
  // The negated comparison also rejects a NaN dot product; T is left untouched then.
  if (!(std::fabs(a) > GeomEpsilon)) return false;
  T = ((PlanePoint - Origin) * Normal) / a;
  return true;
}

bool LinePlaneIntersectParam(const TVector3d& Origin, const TVector3d& Dir, const TPlane& Plane, double& T) {
  const double a = Plane.N * Dir;
  if (std::fabs(a) < GeomEpsilon) return false;
  // For the plane z = 5, N = (0, 0, 1) and d = -5; from the origin with Dir = (0, 0, 2) this gives
  // -(0 - 5) / 2 = 2.5.
  T = -(Plane.N * Origin + Plane.d) / a;
  return true;
}

bool LinePlaneIntersection(const TVector3d& Origin, const TVector3d& Dir, const TPlane& Plane, TVector3d& Point) {
  double t;
  if (!LinePlaneIntersectParam(Origin, Dir, Plane, t)) return false;
  Point = Origin + Dir * t;
  return true;
}

namespace {

// Solves a1·u + b1·v = c1, a2·u + b2·v = c2 by Cramer's rule.
void Solve2x2(double a1, double b1, double c1, double a2, double b2, double c2, double& u, double& v) {
  const double den = a1 * b2 - a2 * b1;
  u = (c1 * b2 - c2 * b1) / den;
  v = (a1 * c2 - a2 * c1) / den;
}

} // namespace

bool PlanesIntersection(const TPlane& Plane1, const TPlane& Plane2, TVector3d& Dir, TVector3d& Point) {
  Dir = Plane1.N / Plane2.N;
  if (Dir.Length() <= GeomEpsilon) return false;
  Dir.Normalize();
  const TVector3d& n1 = Plane1.N;
  const TVector3d& n2 = Plane2.N;
  const double ax = std::fabs(Dir.x), ay = std::fabs(Dir.y), az = std::fabs(Dir.z);
  // One coordinate of Point may be fixed at 0 if the line really crosses that coordinate plane, so
  // the axis where Dir is largest is chosen. The determinant in Solve2x2 is then that component of
  // the unnormalised cross product, up to sign, and cannot vanish. The planes z = 2 and x = 3 have
  // Dir = (0, 1, 0), so y is set to 0 and Point becomes (3, 0, 2).
  if (az > ax && az > ay) {
    Point.z = 0;
    Solve2x2(n1.x, n1.y, -Plane1.d, n2.x, n2.y, -Plane2.d, Point.x, Point.y);
  } else if (ax > ay) {
    Point.x = 0;
    Solve2x2(n1.y, n1.z, -Plane1.d, n2.y, n2.z, -Plane2.d, Point.y, Point.z);
  } else {
    Point.y = 0;
    Solve2x2(n1.x, n1.z, -Plane1.d, n2.x, n2.z, -Plane2.d, Point.x, Point.z);
  }
  return true;
}

bool LinesIntersect3D(const TVector3d& P1, const TVector3d& D1, const TVector3d& P2, const TVector3d& D2, double& T1,
                      double& T2) {
  // The largest component of the normal picks the coordinate to drop. den below equals that
  // component up to sign, so the division uses the largest of the three possible determinants.
  const TVector3d a = VectorAbs(D1 / D2);
  int dropped;
  if (a.z > a.x && a.z > a.y)
    dropped = 2;
  else if (a.x < a.y)
    dropped = 1;
  else if (a.x > GeomEpsilon)
    dropped = 0;
  else
    return false;
  const int u = dropped == 0 ? 1 : 0;
  const int v = dropped == 2 ? 1 : 2;
  const double du = P2[u] - P1[u], dv = P2[v] - P1[v];
  const double den = D1[u] * D2[v] - D1[v] * D2[u];
  T1 = (du * D2[v] - dv * D2[u]) / den;
  T2 = (du * D1[v] - dv * D1[u]) / den;
  // The two solved coordinates agree by construction, so only the dropped one can tell crossing
  // lines from skew ones. T1 and T2 are already set even when this gives false.
  return IsSameValue(P1[dropped] + T1 * D1[dropped], P2[dropped] + T2 * D2[dropped]);
}

bool LinesIntersectionPoint(const TVector3d& P1, const TVector3d& D1, const TVector3d& P2, const TVector3d& D2,
                            TVector3d& Point) {
  double t1, t2;
  if (!LinesIntersect3D(P1, D1, P2, D2, t1, t2)) return false;
  Point = P1 + D1 * t1;
  return true;
}

// Caps first, then the side; a side hit within the slab between the cap
// planes replaces a farther cap hit (a ray entering through a cap and
// leaving through the side hits the cap). Heights, radius and parameters
// are single precision, as the ray tracer's cylinders have always been
// tested.
bool RayCylinderIntersect(const TVector3d& Origin, const TVector3d& Dir, double& T, double Radius, double ZMin,
                          double ZMax) {
  const float zMin = float(ZMin), zMax = float(ZMax);
  const float r2 = float(Radius * Radius);
  auto withinRadius = [&](float t) {
    const TVector3d p = Origin + Dir * double(t);
    return p.x * p.x + p.y * p.y <= r2;
  };
  // T is written only together with result = true, so its incoming value is not a limit, unlike in
  // RayTriangleIntersect, and a miss leaves it unchanged.
  bool result = false;
  float slabMin, slabMax;
  if (std::fabs(Dir.z) >= NearZeroEpsilon) {
    const float invZ = float(1.0 / Dir.z);
    const float t1 = float((zMax - Origin.z) * invZ);
    if (t1 > 0 && withinRadius(t1)) {
      T = t1;
      result = true;
    }
    // The nearer cap wins: the lower one replaces a hit of the upper one
    // that lies farther, and counts on its own when the upper one missed
    // (a ray from inside going down).
    const float t2 = float((zMin - Origin.z) * invZ);
    if (t2 > 0 && (!result || t2 < t1) && withinRadius(t2)) {
      T = t2;
      result = true;
    }
    slabMin = std::min(t1, t2);
    slabMax = std::max(t1, t2);
  } else {
    // A horizontal ray never leaves its height: outside the caps it misses, and inside them the
    // unbounded slab lets any side hit through.
    if (Origin.z > zMax || Origin.z < zMin) return false;
    slabMin = -std::numeric_limits<float>::infinity();
    slabMax = std::numeric_limits<float>::infinity();
  }
  const double coef[3] = {Origin.x * Origin.x + Origin.y * Origin.y - r2, 2 * (Origin.x * Dir.x + Origin.y * Dir.y),
                          Dir.x * Dir.x + Dir.y * Dir.y};
  double roots[2];
  const int n = QuadraticRoots(coef, roots);
  double root;
  if (n > 0 && MinPositiveRoot(roots, n, root)) {
    const float t = float(root);
    // A side hit outside the slab lies above or below the finite cylinder. With radius 1, heights
    // 0 to 2, origin (0, 0, 3) and Dir (1, 0, -2), the upper cap is hit at 0.5 and the side at 1,
    // within the slab 0.5 to 1.5; T stays 0.5.
    if (t >= slabMin && t < slabMax && (!result || t < float(T))) {
      T = t;
      result = true;
    }
  }
  return result;
}

bool CircleBy3Points(const TVector3d& A, const TVector3d& B, const TVector3d& C, TVector3d& Normal, TVector3d& Center) {
  TVector3d u = B - A;
  TVector3d w = C - B;
  Normal = u / w;
  if (Normal.Empty()) return false;
  Normal.Normalize();
  if (u.Empty() || w.Empty()) return false;
  u.Normalize();
  w.Normalize();
  // Crossing each chord with Normal turns it by a right angle within the circle's plane, giving
  // the directions of the perpendicular bisectors. They start at the chord midpoints and meet at
  // the centre.
  u = u / Normal;
  w = w / Normal;
  return LinesIntersectionPoint(VectorMidPoint(A, B), u, VectorMidPoint(B, C), w, Center);
}

// ---------------------------------------------------------------------------
// Boxes

bool GabaritsIntersect(const TVector3d& Min1, const TVector3d& Max1, const TVector3d& Min2, const TVector3d& Max2) {
  // One separated axis is enough to rule out overlap. A gap of 0.0005 still counts as touching, a
  // gap of 0.002 does not.
  for (int i = 0; i < 3; ++i)
    if (!(Max2[i] + GeomEpsilon > Min1[i] && Min2[i] - GeomEpsilon < Max1[i])) return false;
  return true;
}

} // namespace orv
