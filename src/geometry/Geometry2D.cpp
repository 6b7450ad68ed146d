/*
 * Computes with points, affine matrices and rectangles in the plane, and finds projections,
 * distances and intersections of lines, segments and circles. Points are row vectors with the
 * matrix on the right, and T2DTransform accumulates its matrix through the same product routine
 * the free functions use. The line intersections all reduce to one parameter solver, whose
 * parameters callers turn into points or test against a segment range. The routines keep no shared
 * mutable state; degenerate input is answered by a fallback value, a false or zero result, or an
 * exception, depending on the routine.
 */
#include "geometry/Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace orv {

namespace {

// Used mainly for lengths and coordinates, but also as the parallel limit on an unnormalised cross
// product in LinesIntersectParams2D, where its effect depends on the vector lengths.
constexpr double Tolerance = 0.001;
// Compared with squared lengths, discriminants and segment parameters as well as matrix elements,
// so it is not a distance in general.
constexpr double ParamZero = 1e-10;
constexpr double DetZero = 1e-30;
constexpr double Pi = std::numbers::pi;

} // namespace

// ---------------------------------------------------------------------------
// T2DPoint

void T2DPoint::Normalize() {
  // The length is stored first because changing x would alter the length needed for y. There is no
  // zero test: a null vector divides by zero and ends up with NaN coordinates.
  double len = Length();
  x /= len;
  y /= len;
}

bool T2DPoint::Empty() const {
  return std::fabs(x) < Tolerance && std::fabs(y) < Tolerance;
}

double T2DPoint::GetCoord(int Axis) const {
  switch (Axis) {
  case 0: return x;
  case 1: return y;
  default: throw Exception("Invalid axis");
  }
}

void T2DPoint::SetCoord(int Axis, double Value) {
  switch (Axis) {
  case 0: x = Value; break;
  case 1: y = Value; break;
  default: throw Exception("Invalid axis");
  }
}

T2DPoint operator*(const T2DPoint& P, const T2DMatrix& M) {
  return Transform2DPoint(P, M);
}

T2DPoint operator*(const T2DPoint& P, const T2DTransform& T) {
  return T.Transform(P);
}

// ---------------------------------------------------------------------------
// T2DMatrix

const T2DMatrix Identity2DMatrix{};

bool operator==(const T2DMatrix& A, const T2DMatrix& B) {
  const double a[] = {A.m11, A.m21, A.m31, A.m12, A.m22, A.m32};
  const double b[] = {B.m11, B.m21, B.m31, B.m12, B.m22, B.m32};
  for (int i = 0; i < 6; ++i)
    if (std::fabs(a[i] - b[i]) >= ParamZero) return false;
  return true;
}

bool T2DMatrix::IsReflected() const {
  return Determinant2D(*this) < 0;
}

TMatrix4 T2DMatrix::To3D() const {
  // Starting from the identity leaves Z alone. The shift goes into row 3, matching a row vector
  // times matrix, so m21 lands in row 1, column 0.
  TMatrix4 result = IdentityMatrix;
  result.M[0][0] = m11;
  result.M[0][1] = m12;
  result.M[1][0] = m21;
  result.M[1][1] = m22;
  result.M[3][0] = m31;
  result.M[3][1] = m32;
  return result;
}

TMatrix4 T2DMatrix::To3DNonReflected(double MiddleZ) const {
  TMatrix4 result = To3D();
  if (!IsReflected()) return result;
  // The Z scale has determinant -1 and the translation and rotation have +1, so the product turns
  // the negative determinant of a reflected map positive. Matrix products do not commute, so the
  // three steps must keep this order.
  result = MatrixMultiply(CreateTranslationMatrix(0, 0, -2 * MiddleZ), result);
  result = MatrixMultiply(CreateScaleMatrix(1, 1, -1), result);
  return MatrixMultiply(CreateRotationMatrixY(Pi), result);
}

// ---------------------------------------------------------------------------
// T2DRect

bool T2DRect::IsInside(const T2DPoint& P) const {
  // The sides are taken as they stand: with Right below Left by 0.002 or more no point is inside.
  // The corner getters, in contrast, sort the sides with min and max.
  return Left - Tolerance < P.x && P.x < Right + Tolerance && Bottom - Tolerance < P.y && P.y < Top + Tolerance;
}

T2DPoint T2DRect::GetTopLeft() const {
  return {std::min(Left, Right), std::max(Bottom, Top)};
}
T2DPoint T2DRect::GetTopRight() const {
  return {std::max(Left, Right), std::max(Bottom, Top)};
}
T2DPoint T2DRect::GetBottomLeft() const {
  return {std::min(Left, Right), std::min(Bottom, Top)};
}
T2DPoint T2DRect::GetBottomRight() const {
  return {std::max(Left, Right), std::min(Bottom, Top)};
}

void T2DRect::SetRightTop(const T2DPoint& P) {
  Right = P.x;
  Top = P.y;
}

void T2DRect::SetLeftBottom(const T2DPoint& P) {
  Left = P.x;
  Bottom = P.y;
}

E2DError E2DError::CreateInvalidElType(const T2DElement& Obj) {
  return E2DError("Invalid element type");
}

// ---------------------------------------------------------------------------
// Matrix routines

T2DMatrix Create2DTranslationMatrix(double Dx, double Dy) {
  return {1, 0, Dx, 0, 1, Dy};
}

T2DMatrix Create2DScaleMatrix(double Sx, double Sy) {
  return {Sx, 0, 0, 0, Sy, 0};
}

T2DMatrix Create2DRotationMatrix(double Angle) {
  double c = std::cos(Angle), s = std::sin(Angle);
  return {c, -s, 0, s, c, 0};
}

T2DMatrix Multiply2DMatrix(const T2DMatrix& A, const T2DMatrix& B) {
  // The initialiser follows the field order m11, m21, m31, m12, m22, m32. With A a shift by (5, 0)
  // and B a quarter turn, (1, 0) first turns to (0, 1) and then moves to (5, 1).
  return {A.m11 * B.m11 + A.m21 * B.m12, A.m11 * B.m21 + A.m21 * B.m22, A.m11 * B.m31 + A.m21 * B.m32 + A.m31,
          A.m12 * B.m11 + A.m22 * B.m12, A.m12 * B.m21 + A.m22 * B.m22, A.m12 * B.m31 + A.m22 * B.m32 + A.m32};
}

double Determinant2D(const T2DMatrix& M) {
  return M.m11 * M.m22 - M.m21 * M.m12;
}

T2DMatrix Invert2DMatrix(const T2DMatrix& M) {
  double det = Determinant2D(M);
  // The caller gets no sign that the matrix was singular. The limit is tiny, so a uniform scale of
  // 1e-10, with determinant 1e-20, is still inverted.
  if (std::fabs(det) <= DetZero) return Identity2DMatrix;
  T2DMatrix r;
  r.m11 = M.m22 / det;
  r.m21 = -M.m21 / det;
  r.m12 = -M.m12 / det;
  r.m22 = M.m11 / det;
  // The inverse shift is the old shift sent through the inverted linear part and negated, so the
  // four r elements above must be set first.
  r.m31 = -(r.m11 * M.m31 + r.m21 * M.m32);
  r.m32 = -(r.m12 * M.m31 + r.m22 * M.m32);
  return r;
}

T2DMatrix Matrix4To2D(const TMatrix4& M4) {
  // The shift is read from row 2, while To3D writes it to row 3, so this does not undo To3D.
  return {M4.M[0][0], M4.M[1][0], M4.M[2][0], M4.M[0][1], M4.M[1][1], M4.M[2][1]};
}

T2DPoint Transform2DPoint(const T2DPoint& P, const T2DMatrix& M) {
  return {M.m11 * P.x + M.m21 * P.y + M.m31, M.m12 * P.x + M.m22 * P.y + M.m32};
}

T2DPoint Transform2DDir(const T2DPoint& D, const T2DMatrix& M) {
  // The shift is left out, since a direction has no position. The length still changes when the
  // matrix scales.
  return {M.m11 * D.x + M.m21 * D.y, M.m12 * D.x + M.m22 * D.y};
}

// ---------------------------------------------------------------------------
// Vector and point routines

double Vector2DLength(const T2DPoint& V) {
  return V.Length();
}
double Vector2DSqrLength(const T2DPoint& V) {
  return V * V;
}
double Distance2D(const T2DPoint& A, const T2DPoint& B) {
  return (B - A).Length();
}
bool SamePoint2D(const T2DPoint& A, const T2DPoint& B) {
  return A == B;
}
double DotProduct2D(const T2DPoint& A, const T2DPoint& B) {
  return A * B;
}
double CrossProduct2D(const T2DPoint& A, const T2DPoint& B) {
  return A / B;
}

double DirectionAngle2D(const T2DPoint& A, const T2DPoint& B) {
  double dx = B.x - A.x, dy = B.y - A.y;
  if (dx == 0 && dy == 0) return 0;
  double angle = std::atan2(dy, dx);
  // atan2 gives values from -pi to pi; the lower half is lifted by a full turn, so straight down
  // becomes 3pi/2 instead of -pi/2.
  return angle < 0 ? angle + 2 * Pi : angle;
}

T2DPoint Min2D(const T2DPoint& A, const T2DPoint& B) {
  return {std::min(A.x, B.x), std::min(A.y, B.y)};
}
T2DPoint Max2D(const T2DPoint& A, const T2DPoint& B) {
  return {std::max(A.x, B.x), std::max(A.y, B.y)};
}

bool RectsIntersect2D(const T2DPoint& Min1, const T2DPoint& Max1, const T2DPoint& Min2, const T2DPoint& Max2) {
  return Max1.x >= Min2.x && Min1.x <= Max2.x && Max1.y >= Min2.y && Min1.y <= Max2.y;
}

void Normalize2D(T2DPoint& V) {
  V.Normalize();
}
T2DPoint Negate2D(const T2DPoint& V) {
  return {-V.x, -V.y};
}
T2DPoint Abs2D(const T2DPoint& V) {
  return {std::fabs(V.x), std::fabs(V.y)};
}
T2DPoint Add2D(const T2DPoint& A, const T2DPoint& B) {
  return A + B;
}
T2DPoint Subtract2D(const T2DPoint& A, const T2DPoint& B) {
  return A - B;
}
T2DPoint MidPoint2D(const T2DPoint& A, const T2DPoint& B) {
  return (A + B) / 2;
}
T2DPoint Lerp2D(const T2DPoint& P1, const T2DPoint& P2, double t) {
  return P1 * (1 - t) + P2 * t;
}
T2DPoint Scale2D(const T2DPoint& V, double s) {
  return V * s;
}
T2DPoint AddScaled2D(const T2DPoint& P, const T2DPoint& D, double t) {
  return P + D * t;
}
T2DPoint Combine2D(const T2DPoint& P1, const T2DPoint& P2, double F1, double F2) {
  return P1 * F1 + P2 * F2;
}
T2DPoint PolarPoint2D(double R, double Angle) {
  return {R * std::cos(Angle), R * std::sin(Angle)};
}

T2DPoint PointOnCircle2D(const T2DPoint& Center, double R, double Angle) {
  return Center + PolarPoint2D(R, Angle);
}

T2DPoint PointAtDistance2D(const T2DPoint& P1, const T2DPoint& P2, double Dist) {
  T2DPoint d = P2 - P1;
  double len = d.Length();
  if (len < Tolerance) throw E2DError("Invalid direction point");
  // Dist / len is the share of d to travel: from (0, 0) towards (3, 4) by 10 the factor is 2,
  // giving (6, 8). A negative Dist moves away from P2.
  return P1 + d * (Dist / len);
}

T2DPoint Rotate2D(const T2DPoint& V, double Angle) {
  double c = std::cos(Angle), s = std::sin(Angle);
  return {c * V.x - s * V.y, s * V.x + c * V.y};
}

T2DPoint RotateAround2D(const T2DPoint& Center, const T2DPoint& P, double Angle) {
  return Center + Rotate2D(P - Center, Angle);
}

double Orientation2D(const T2DPoint& A, const T2DPoint& B, const T2DPoint& C) {
  // The operands are in the opposite order to PointsTurnLeft, so the sign is reversed: (0, 0), (1,
  // 0), (0, 1) give -1 here, but true there.
  return (C - A) / (B - A);
}

namespace {

// The parameter of the projection of P on Origin + t*Dir; 0 for a null Dir.
double ProjectionParam(const T2DPoint& P, const T2DPoint& Origin, const T2DPoint& Dir) {
  double dd = Dir * Dir;
  // dd is a squared length, so directions shorter than 1e-5 count as null. The 0 makes the callers
  // fall back to Origin, and the line or segment distance becomes a distance to that point.
  return dd < ParamZero ? 0 : ((P - Origin) * Dir) / dd;
}

} // namespace

T2DPoint ProjectPointOnLine2D(const T2DPoint& P, const T2DPoint& Origin, const T2DPoint& Dir) {
  return Origin + Dir * ProjectionParam(P, Origin, Dir);
}

T2DPoint ClosestPointOnSegment2D(const T2DPoint& P, const T2DPoint& A, const T2DPoint& B) {
  T2DPoint d = B - A;
  return A + d * std::clamp(ProjectionParam(P, A, d), 0.0, 1.0);
}

double DistanceToSegment2D(const T2DPoint& P, const T2DPoint& A, const T2DPoint& B) {
  return Distance2D(P, ClosestPointOnSegment2D(P, A, B));
}

double DistanceToLine2D(const T2DPoint& P, const T2DPoint& Origin, const T2DPoint& Dir) {
  return Distance2D(P, ProjectPointOnLine2D(P, Origin, Dir));
}

void SwapPoints2D(T2DPoint& A, T2DPoint& B) {
  std::swap(A, B);
}

bool PointInRect2D(const T2DPoint& P, const T2DPoint& Min, const T2DPoint& Max) {
  return Min.x - Tolerance < P.x && P.x < Max.x + Tolerance && Min.y - Tolerance < P.y && P.y < Max.y + Tolerance;
}

bool IsTriangleSides(double S1, double S2, double S3) {
  // Strict comparisons exclude flat triangles: 1, 2, 3 fails because 3 < 3 is false.
  return S1 < S2 + S3 && S2 < S1 + S3 && S3 < S1 + S2;
}

double TriangleAngleBySides(double S1, double S2, double S3) {
  // Law of cosines: sides 3, 4, 5 give acos(0), a right angle. Sides that form no triangle can
  // push the ratio outside -1..1 and yield NaN, so check with IsTriangleSides first.
  return std::acos((S1 * S1 + S2 * S2 - S3 * S3) / (2 * S1 * S2));
}

bool PointsTurnLeft(const T2DPoint& P, const T2DPoint& A, const T2DPoint& B) {
  return (A - P) / (B - P) > 0;
}

// ---------------------------------------------------------------------------
// Intersections and constructions

bool CircleCenterBy3Points(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& P3, T2DPoint& C) {
  T2DPoint d1 = P2 - P1, d2 = P3 - P2;
  if (d1.Length() < Tolerance || d2.Length() < Tolerance) return false;
  T2DPoint m1 = MidPoint2D(P1, P2), m2 = MidPoint2D(P2, P3);
  // The normals at the two midpoints are the perpendicular bisectors, which meet at the centre.
  // Their cross product equals that of d1 and d2, so collinear points, or P1 equal to P3, fail as
  // parallel lines.
  T2DPoint n1{d1.y, -d1.x}, n2{d2.y, -d2.x};
  double t = 0;
  if (!LineIntersectParam2D(m1, n1, m2, n2, t)) return false;
  C = m1 + n1 * t;
  return true;
}

bool LinesIntersectParams2D(const T2DPoint& P1, const T2DPoint& D1, const T2DPoint& P3, const T2DPoint& D2, double& T,
                            double& S) {
  double den = D1 / D2;
  if (std::fabs(den) <= Tolerance) return false;
  T2DPoint w = P3 - P1;
  // Crossing the line equation with D2 removes S, and crossing it with D1 removes T. For P1 (0,
  // 0), D1 (2, 0), P3 (1, -1), D2 (0, 2), den is 4 and both parameters are 0.5, meeting at (1, 0).
  T = (w / D2) / den;
  S = (w / D1) / den;
  return true;
}

bool LineIntersectParam2D(const T2DPoint& P1, const T2DPoint& D1, const T2DPoint& P3, const T2DPoint& D2, double& T) {
  double s = 0;
  return LinesIntersectParams2D(P1, D1, P3, D2, T, s);
}

bool LinesIntersection2D(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& P3, const T2DPoint& P4, T2DPoint& I) {
  T2DPoint d1 = P2 - P1;
  double t = 0;
  if (!LineIntersectParam2D(P1, d1, P3, P4 - P3, t)) return false;
  I = P1 + d1 * t;
  return true;
}

namespace {

// A segment parameter within [0, 1], open by 1e-10.
bool AcceptSegmentParam(double t) {
  return -ParamZero < t && t < 1 + ParamZero;
}

} // namespace

bool SegmentsIntersection2D(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& P3, const T2DPoint& P4,
                            T2DPoint& I) {
  T2DPoint d1 = P2 - P1;
  double t = 0, s = 0;
  if (!LinesIntersectParams2D(P1, d1, P3, P4 - P3, t, s)) return false;
  // Both parameters are needed: the lines may cross within one segment but beyond the end of the
  // other.
  if (!AcceptSegmentParam(t) || !AcceptSegmentParam(s)) return false;
  I = P1 + d1 * t;
  return true;
}

int LineCircleIntersectParams2D(const T2DPoint& P, const T2DPoint& D, const T2DPoint& C, double R, double& T1,
                                double& T2) {
  // D must not be null, because it is divided by its length. Working with a unit vector keeps the
  // discriminant in squared distance units, whatever the length of D.
  double len = D.Length();
  T2DPoint u = D / len;
  T2DPoint w = P - C;
  double b = u * w;
  // This is the squared half chord. For P (-5, 0), D (2, 0) and radius 3 about the origin, b is -5
  // and disc is 9, so T1 is 1 and T2 is 4, the points x = -3 and x = 3.
  double disc = b * b - (w * w - R * R);
  if (disc > ParamZero) {
    double s = std::sqrt(disc);
    T1 = (-b - s) / len;
    T2 = (s - b) / len;
    return 2;
  }
  if (disc < -ParamZero) return 0;
  // Near tangency the root is dropped and only T1 is written.
  T1 = -b / len;
  return 1;
}

int SegmentCircleIntersection2D(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& C, double R, T2DPoint& I1,
                                T2DPoint& I2) {
  T2DPoint d = P2 - P1;
  double t[2] = {};
  int n = LineCircleIntersectParams2D(P1, d, C, R, t[0], t[1]);
  T2DPoint* out[2] = {&I1, &I2};
  int count = 0;
  // count advances only for accepted hits, so if the first crossing lies before P1 the second one
  // still fills I1.
  for (int i = 0; i < n; ++i)
    if (AcceptSegmentParam(t[i])) *out[count++] = P1 + d * t[i];
  return count;
}

int CirclesIntersection2D(const T2DPoint& C1, const T2DPoint& C2, double R1, double R2, T2DPoint& I1, T2DPoint& I2) {
  T2DPoint d = C2 - C1;
  if (d * d > (R1 + R2) * (R1 + R2) + Tolerance) return 0;
  // Nearly concentric circles must leave here, before the divisions by dist below.
  if (std::fabs(d.x) <= Tolerance && std::fabs(d.y) <= Tolerance) return std::fabs(R1 - R2) < ParamZero ? -1 : 0;
  double dist = d.Length();
  double gap = R1 + R2 - dist;
  if (gap > Tolerance) {
    // The larger circle is the base; the smaller one lies along d from it.
    T2DPoint base = C1;
    double rb = R1, rs = R2;
    if (R1 < R2) {
      base = C2;
      d = Negate2D(d);
      std::swap(rb, rs);
    }
    // True when the smaller circle reaches outside the larger by more than the tolerance; together
    // with the positive gap this means two crossings.
    if (rb + Tolerance < dist + rs) {
      // a is the distance from base to the common chord and h half that chord. Radii 5 and 5 with
      // centres 6 apart give a = 3 and h = 4. The max guards the root against a slightly negative
      // value from rounding.
      double a = (rb * rb - rs * rs + dist * dist) / (2 * dist);
      T2DPoint foot = base + d * (a / dist);
      double h = std::sqrt(std::max(rb * rb - a * a, 0.0));
      T2DPoint n{d.y, -d.x};
      I1 = foot + n * (h / dist);
      I2 = foot - n * (h / dist);
      return 2;
    }
    // Here the smaller circle lies clear inside the larger; what remains is touching from within,
    // at the rim of the base circle along d.
    if (dist + rs <= rb - Tolerance) return 0;
    I1 = base + d * (rb / dist);
    return 1;
  }
  if (gap <= -Tolerance) return 0;
  I1 = C1 + d * (R1 / dist);
  return 1;
}

int CalcArcSegments(int MinCount, int MaxCount, double Accuracy, double Radius, double Angle) {
  // A chord spanning the angle step has sagitta Radius * (1 - cos(step / 2)), solved here for
  // step. Accuracy 0.1 on radius 1 gives about 0.902, so a full turn takes 7 chords. Quarter turns
  // are used once Accuracy exceeds Radius.
  double step = Accuracy > Radius ? Pi / 2 : 2 * std::acos(1 - Accuracy / Radius);
  // A zero or undefined step (no accuracy, no radius) asks for the finest polyline.
  double count = std::nearbyint(Angle / step);
  if (std::isnan(count)) return MaxCount;
  // Limiting happens while still a double, since a zero step makes count infinite and converting
  // that to int is undefined.
  return static_cast<int>(std::min(std::max(count, double(MinCount)), double(MaxCount)));
}

// ---------------------------------------------------------------------------
// T2DTransform

void T2DTransform::Multiply(const T2DMatrix& Mt) {
  // The new matrix is the right operand, so it acts on a point before everything accumulated so
  // far.
  FMatrix = Multiply2DMatrix(FMatrix, Mt);
}
void T2DTransform::Translate(double Dx, double Dy) {
  Multiply(Create2DTranslationMatrix(Dx, Dy));
}
void T2DTransform::Translate(const T2DPoint& Dir) {
  Translate(Dir.x, Dir.y);
}
void T2DTransform::Rotate(double Angle) {
  Multiply(Create2DRotationMatrix(Angle));
}

void T2DTransform::Rotate(const T2DPoint& Center, double Angle) {
  // Written in reverse of the effect: a point is first moved by -Center, then turned, then moved
  // back. Half a turn about (1, 0) takes (2, 0) through (1, 0) and (-1, 0) to (0, 0).
  Translate(Center);
  Rotate(Angle);
  Translate(Negate2D(Center));
}

void T2DTransform::Scale(double Sx, double Sy) {
  Multiply(Create2DScaleMatrix(Sx, Sy));
}
void T2DTransform::Scale(double S) {
  Scale(S, S);
}
void T2DTransform::Invert() {
  FMatrix = Invert2DMatrix(FMatrix);
}
T2DPoint T2DTransform::Transform(const T2DPoint& P) const {
  return Transform2DPoint(P, FMatrix);
}

} // namespace orv
