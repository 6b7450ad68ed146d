// Scalars, angles, vector arithmetic, points, lines, planes, boxes and the
// intersection tests. Every routine is a pure function of its arguments and
// raises nothing; degenerate input gives the results documented per routine.
#pragma once

#include <algorithm>
#include <cmath>

#include "geometry/Geometry3D.Types.h"

namespace orv {

// ---------------------------------------------------------------------------
// Scalars and angles

inline bool IsSameValue(double A, double B) {
  return std::fabs(A - B) < GeomEpsilon;
}
inline double Min3(double A, double B, double C) {
  return std::min(std::min(A, B), C);
}
inline double Max3(double A, double B, double C) {
  return std::max(std::max(A, B), C);
}
// Min when Value < Min, else Max when Value > Max, else Value.
inline double ClampValue(double Value, double Min, double Max) {
  return Value < Min ? Min : (Value > Max ? Max : Value);
}
inline TRanged CenteredRange(double Center, double Half) {
  return {Center - Half, Center + Half};
}
inline void ExchangeValues(double& A, double& B) {
  std::swap(A, B);
}
// Degrees into [-180, 180]; both ends are kept as they are.
double NormalizeAngle180(double Degrees);
// Degrees into [0, 360) for inputs from -360 up (one +360 for negatives,
// then -360 while above 360; a result within 0.001 of 360 becomes 0).
double NormalizeAngle360(double Degrees);
// Radians into [0, 2π].
double NormalizeAngle2Pi(double Radians);

// ---------------------------------------------------------------------------
// Vector operators

inline TVector3d operator-(const TVector3d& A) {
  return {-A.x, -A.y, -A.z};
}
inline TVector3d operator+(const TVector3d& A, const TVector3d& B) {
  return {A.x + B.x, A.y + B.y, A.z + B.z};
}
inline TVector3d operator-(const TVector3d& A, const TVector3d& B) {
  return {A.x - B.x, A.y - B.y, A.z - B.z};
}
inline TVector3d operator+(const TVector3d& A, double S) {
  return {A.x + S, A.y + S, A.z + S};
}
inline TVector3d operator-(const TVector3d& A, double S) {
  return {A.x - S, A.y - S, A.z - S};
}
inline TVector3d operator*(const TVector3d& A, double S) {
  return {A.x * S, A.y * S, A.z * S};
}
inline TVector3d operator/(const TVector3d& A, double S) {
  return {A.x / S, A.y / S, A.z / S};
}
// Dot product.
inline double operator*(const TVector3d& A, const TVector3d& B) {
  return A.x * B.x + A.y * B.y + A.z * B.z;
}
// Cross product A × B.
inline TVector3d operator/(const TVector3d& A, const TVector3d& B) {
  return {A.y * B.z - A.z * B.y, A.z * B.x - A.x * B.z, A.x * B.y - A.y * B.x};
}
inline TVector3d& operator+=(TVector3d& A, const TVector3d& B) {
  return A = A + B;
}
inline TVector3d& operator-=(TVector3d& A, const TVector3d& B) {
  return A = A - B;
}
inline TVector3d& operator*=(TVector3d& A, double S) {
  return A = A * S;
}
inline TVector3d& operator/=(TVector3d& A, double S) {
  return A = A / S;
}

// ---------------------------------------------------------------------------
// Vector routines

// Every component within 0.001.
inline bool SameVector(const TVector3d& A, const TVector3d& B) {
  return std::fabs(A.x - B.x) < GeomEpsilon && std::fabs(A.y - B.y) < GeomEpsilon && std::fabs(A.z - B.z) < GeomEpsilon;
}
inline bool operator==(const TVector3d& A, const TVector3d& B) {
  return SameVector(A, B);
}
inline bool operator!=(const TVector3d& A, const TVector3d& B) {
  return !SameVector(A, B);
}
inline bool IsZeroVector(const TVector3d& V) {
  return V.Empty();
}
inline void SwapVectors(TVector3d& A, TVector3d& B) {
  std::swap(A, B);
}
inline void AbsVector(TVector3d& V) {
  V = {std::fabs(V.x), std::fabs(V.y), std::fabs(V.z)};
}
inline TVector3d VectorAbs(const TVector3d& V) {
  return {std::fabs(V.x), std::fabs(V.y), std::fabs(V.z)};
}
inline double VectorLength(const TVector3d& V) {
  return V.Length();
}
inline double VectorSqrLength(const TVector3d& V) {
  return V.x * V.x + V.y * V.y + V.z * V.z;
}
inline float Vector2fLength(const TVector2f& V) {
  return std::sqrt(V.x * V.x + V.y * V.y);
}
// Unit vector in place (no zero test); returns the result.
inline TVector3d NormalizeVector(TVector3d& V) {
  V.Normalize();
  return V;
}
inline TVector3d VectorNormalize(const TVector3d& V) {
  TVector3d r = V;
  r.Normalize();
  return r;
}
inline void NormalizeVector2f(TVector2f& V) {
  const float l = Vector2fLength(V);
  V.x /= l;
  V.y /= l;
}
inline void NegateVector(TVector3d& V) {
  V = -V;
}
// Component-wise maximum / minimum; equal components come from B.
inline TVector3d VectorMax(const TVector3d& A, const TVector3d& B) {
  return {A.x > B.x ? A.x : B.x, A.y > B.y ? A.y : B.y, A.z > B.z ? A.z : B.z};
}
inline TVector3d VectorMin(const TVector3d& A, const TVector3d& B) {
  return {A.x < B.x ? A.x : B.x, A.y < B.y ? A.y : B.y, A.z < B.z ? A.z : B.z};
}
// Every component above Value becomes Value.
inline void ClampVectorMax(TVector3d& V, double Value) {
  V = {V.x > Value ? Value : V.x, V.y > Value ? Value : V.y, V.z > Value ? Value : V.z};
}
inline void AddVector(TVector3d& A, const TVector3d& B) {
  A = A + B;
}
inline void SubtractVector(TVector3d& A, const TVector3d& B) {
  A = A - B;
}
inline void AddScalar(TVector3d& V, double S) {
  V = V + S;
}
inline TVector3d VectorAdd(const TVector3d& A, const TVector3d& B) {
  return A + B;
}
inline TVector3d VectorSubtract(const TVector3d& A, const TVector3d& B) {
  return A - B;
}
inline TVector2f Vector2fSubtract(const TVector2f& A, const TVector2f& B) {
  return {A.x - B.x, A.y - B.y};
}
inline void MulVectorComponents(TVector3d& A, const TVector3d& B) {
  A = {A.x * B.x, A.y * B.y, A.z * B.z};
}
inline TVector3d VectorMulComponents(const TVector3d& A, const TVector3d& B) {
  return {A.x * B.x, A.y * B.y, A.z * B.z};
}
inline TVector3d VectorMidPoint(const TVector3d& A, const TVector3d& B) {
  return (A + B) * 0.5;
}
inline double VectorDotProduct(const TVector3d& A, const TVector3d& B) {
  return A * B;
}
inline TVector3d VectorCrossProduct(const TVector3d& A, const TVector3d& B) {
  return A / B;
}
// V := V·S; returns the result.
inline TVector3d ScaleVector(TVector3d& V, double S) {
  return V = V * S;
}
inline TVector3d VectorScale(const TVector3d& V, double S) {
  return V * S;
}
// A + (B − A)·T.
inline TVector3d VectorLerp(const TVector3d& A, const TVector3d& B, double T) {
  return A + (B - A) * T;
}
// A + B·T.
inline TVector3d VectorAddScaled(const TVector3d& A, const TVector3d& B, double T) {
  return A + B * T;
}
// A·KA + B·KB.
inline TVector3d VectorCombine(const TVector3d& A, const TVector3d& B, double KA, double KB) {
  return A * KA + B * KB;
}
// V − 2(V·N)·N for a unit N.
inline TVector3d VectorReflect(const TVector3d& V, const TVector3d& N) {
  return V - N * (2 * (V * N));
}
inline double VectorDistance(const TVector3d& A, const TVector3d& B) {
  return (A - B).Length();
}
inline double VectorSqrDistance(const TVector3d& A, const TVector3d& B) {
  return VectorSqrLength(A - B);
}
inline float Vector2fDistance(const TVector2f& A, const TVector2f& B) {
  return Vector2fLength(Vector2fSubtract(A, B));
}
// 0 when |x| > |y| and |x| > |z|; else 1 when |y| > |z|; else 2.
int DominantAxis(const TVector3d& V);

// ---------------------------------------------------------------------------
// Points, lines and planes

// N·P + d.
inline double PlaneSignedDistance(const TPlane& Plane, const TVector3d& P) {
  return Plane.N * P + Plane.d;
}
// (P − Origin)·Normal.
inline double PointPlaneDistance(const TVector3d& P, const TVector3d& Origin, const TVector3d& Normal) {
  return (P - Origin) * Normal;
}
// P − N·(N·P + d).
inline TVector3d ProjectPointOnPlane(const TVector3d& P, const TPlane& Plane) {
  return P - Plane.N * PlaneSignedDistance(Plane, P);
}
// P + Normal·((Origin − P)·Normal) for a unit Normal.
inline TVector3d ProjectPointOnPlane(const TVector3d& P, const TVector3d& Origin, const TVector3d& Normal) {
  return P + Normal * ((Origin - P) * Normal);
}
// Unsigned distance to the projection on the plane.
inline double DistanceToPlane(const TVector3d& P, const TPlane& Plane) {
  return VectorDistance(P, ProjectPointOnPlane(P, Plane));
}
// ((P − Origin)·Dir)/(Dir·Dir).
inline double PointLineParam(const TVector3d& P, const TVector3d& Origin, const TVector3d& Dir) {
  return ((P - Origin) * Dir) / (Dir * Dir);
}
inline TVector3d ProjectPointOnLine(const TVector3d& P, const TVector3d& Origin, const TVector3d& Dir) {
  return Origin + Dir * PointLineParam(P, Origin, Dir);
}
// The segment point nearest P; A for a zero-length segment.
TVector3d ClosestPointOnSegment(const TVector3d& P, const TVector3d& A, const TVector3d& B);
inline double DistanceToSegment(const TVector3d& P, const TVector3d& A, const TVector3d& B) {
  return VectorDistance(P, ClosestPointOnSegment(P, A, B));
}
// Unit vectors parallel or antiparallel: |A·B| > 1 − 0.001.
inline bool IsParallel(const TVector3d& A, const TVector3d& B) {
  return std::fabs(A * B) > 1 - GeomEpsilon;
}
// |(B − A) × (C − A)| < 0.01.
inline bool IsCollinear(const TVector3d& A, const TVector3d& B, const TVector3d& C) {
  return ((B - A) / (C - A)).Length() < CollinearEpsilon;
}
inline double TriangleArea(const TVector3d& A, const TVector3d& B, const TVector3d& C) {
  return ((B - A) / (C - A)).Length() * 0.5;
}
// Unit (B − A) × (C − A); (0, 0, 1) when the product is 1e-10 long or shorter.
TVector3d TriangleNormal(const TVector3d& A, const TVector3d& B, const TVector3d& C);
inline TPlane PlaneFromPoints(const TVector3d& A, const TVector3d& B, const TVector3d& C) {
  const TVector3d n = TriangleNormal(A, B, C);
  return {n, -(A * n)};
}
inline TPlane PlaneFromPointNormal(const TVector3d& Normal, const TVector3d& Point) {
  return {Normal, -(Point * Normal)};
}
// d within 0.001 and SameVector of the normals.
inline bool SamePlane(const TPlane& P1, const TPlane& P2) {
  return IsSameValue(P1.d, P2.d) && SameVector(P1.N, P2.N);
}
// |d1 − d2| when N1·N2 > 0, else |d1 + d2|; the normals are not compared.
inline double ParallelPlanesDistance(const TPlane& P1, const TPlane& P2) {
  return P1.N * P2.N > 0 ? std::fabs(P1.d - P2.d) : std::fabs(P1.d + P2.d);
}

// Line Origin + T·Dir against the plane through PlanePoint with Normal;
// false unless |Dir·Normal| > 0.001.
bool LinePlaneIntersectParam(const TVector3d& Origin, const TVector3d& Dir, const TVector3d& PlanePoint,
                             const TVector3d& Normal, double& T);
// The same against Plane; false when |N·Dir| < 0.001.
bool LinePlaneIntersectParam(const TVector3d& Origin, const TVector3d& Dir, const TPlane& Plane, double& T);
bool LinePlaneIntersection(const TVector3d& Origin, const TVector3d& Dir, const TPlane& Plane, TVector3d& Point);
// The line common to two planes: unit Dir and a Point on it; false (Dir the
// unnormalised cross product) when the planes are parallel.
bool PlanesIntersection(const TPlane& Plane1, const TPlane& Plane2, TVector3d& Dir, TVector3d& Point);
// Parameters of the closest approach of P1 + T1·D1 and P2 + T2·D2, computed
// in the plane of the two coordinates that the normal D1 × D2 dominates
// least; true when the dropped coordinate agrees within 0.001. Parallel
// lines give false with T1, T2 untouched.
bool LinesIntersect3D(const TVector3d& P1, const TVector3d& D1, const TVector3d& P2, const TVector3d& D2, double& T1,
                      double& T2);
bool LinesIntersectionPoint(const TVector3d& P1, const TVector3d& D1, const TVector3d& P2, const TVector3d& D2,
                            TVector3d& Point);

// Möller–Trumbore ray/triangle test. T holds the nearest hit so far; a hit
// with 0 < t < T replaces it and gives true. Back faces hit as well.
inline bool RayTriangleIntersect(const TVector3d& Origin, const TVector3d& Dir, const TVector3d& V0,
                                 const TVector3d& V1, const TVector3d& V2, double& T) {
  const TVector3d e1 = V1 - V0;
  const TVector3d e2 = V2 - V0;
  const TVector3d p = Dir / e2;
  const double det = e1 * p;
  if (std::fabs(det) < GeomEpsilon) return false;
  const double inv = 1.0 / det;
  const TVector3d s = Origin - V0;
  const double u = (s * p) * inv;
  if (u < 0 || u > 1) return false;
  const TVector3d q = s / e1;
  const double v = (Dir * q) * inv;
  if (v < -NearZeroEpsilon || u + v > 1 + NearZeroEpsilon) return false;
  const double t = (e2 * q) * inv;
  if (t <= 0 || t >= T) return false;
  T = t;
  return true;
}

// The ray against the cylinder x² + y² = Radius² between the heights ZMin
// and ZMax (caps included); T receives the parameter of the nearest hit.
bool RayCylinderIntersect(const TVector3d& Origin, const TVector3d& Dir, double& T, double Radius, double ZMin,
                          double ZMax);
// The circle through three points: its unit Normal and Center; false for
// coincident or collinear points.
bool CircleBy3Points(const TVector3d& A, const TVector3d& B, const TVector3d& C, TVector3d& Normal, TVector3d& Center);

// ---------------------------------------------------------------------------
// Boxes

// On every axis Max2 + 0.001 > Min1 and Min2 − 0.001 < Max1 (touching boxes
// overlap).
bool GabaritsIntersect(const TVector3d& Min1, const TVector3d& Max1, const TVector3d& Min2, const TVector3d& Max2);

} // namespace orv
