/*
 * Builds and combines 4x4 matrices and quaternions for points written as row vectors, so the first
 * three rows are the images of the axes and row 3 is the translation. The builders mostly start
 * from the identity, fill the 3x3 part and set row 3 last. The affine routines ignore column 3 of
 * their input and write (0, 0, 0, 1) there, while the general ones use all 16 elements. Inverses
 * are the adjugate divided by the determinant, both made from the same cofactors. Rotations pass
 * between matrix, quaternion and axis with angle under one sign convention, so a sign changed in
 * one place has to change in the others.
 */
#include <cmath>
#include <numbers>

#include "geometry/Geometry3D.h"

namespace orv {

namespace {

// Works on a copy and fills the whole last row, so a caller needs to have set only the first three
// rows.
TMatrix4 WithRow3(TMatrix4 M, double x, double y, double z) {
  M.M[3][0] = x;
  M.M[3][1] = y;
  M.M[3][2] = z;
  M.M[3][3] = 1;
  return M;
}

void SetRow3x3(TMatrix4& M, int Row, const TVector3d& V) {
  M.M[Row][0] = V.x;
  M.M[Row][1] = V.y;
  M.M[Row][2] = V.z;
  M.M[Row][3] = 0;
}

// The signed cofactor of element (Row, Col) of a 4x4 matrix.
double Cofactor(const TMatrix4& M, int Row, int Col) {
  // r and c list the three rows and columns that remain, in rising order: Row = 1 gives r = {0, 2,
  // 3}. The sign is negative where Row + Col is odd.
  int r[3], c[3];
  for (int i = 0, k = 0; i < 4; ++i)
    if (i != Row) r[k++] = i;
  for (int i = 0, k = 0; i < 4; ++i)
    if (i != Col) c[k++] = i;
  const double d = Determinant3x3(M.M[r[0]][c[0]], M.M[r[0]][c[1]], M.M[r[0]][c[2]], M.M[r[1]][c[0]], M.M[r[1]][c[1]],
                                  M.M[r[1]][c[2]], M.M[r[2]][c[0]], M.M[r[2]][c[1]], M.M[r[2]][c[2]]);
  return (Row + Col) % 2 == 0 ? d : -d;
}

void SetColumn3Affine(TMatrix4& M) {
  M.M[0][3] = M.M[1][3] = M.M[2][3] = 0;
  M.M[3][3] = 1;
}

} // namespace

// Keeps N·p + d unchanged for points moved with the plane, which holds for rotation plus
// translation. N has to be turned first, since d is corrected with the new N: the plane z = 0
// moved by (0, 0, 5) gets d = -5.
void TPlane::Transform(const TMatrix4& Matrix) {
  N = VectorTransformDir(N, Matrix);
  d -= N.x * Matrix.M[3][0] + N.y * Matrix.M[3][1] + N.z * Matrix.M[3][2];
}

TMatrix4 TTransformation::Matrix() const {
  return CreateTransformMatrix(Position, Rotation);
}

// ---------------------------------------------------------------------------
// Builders

TMatrix4 CreateScaleMatrix(double Sx, double Sy, double Sz) {
  TMatrix4 m = IdentityMatrix;
  m.M[0][0] = Sx;
  m.M[1][1] = Sy;
  m.M[2][2] = Sz;
  return m;
}

TMatrix4 CreateTranslationMatrix(double Tx, double Ty, double Tz) {
  return WithRow3(IdentityMatrix, Tx, Ty, Tz);
}

TMatrix4 CreateTranslationMatrix(const TVector3d& V) {
  return CreateTranslationMatrix(V.x, V.y, V.z);
}

// Row 1 becomes (0, cos, sin), so a positive angle turns Y towards Z.
TMatrix4 CreateRotationMatrixX(double A) {
  const double c = std::cos(A), s = std::sin(A);
  TMatrix4 m = IdentityMatrix;
  m.M[1][1] = c;
  m.M[1][2] = s;
  m.M[2][1] = -s;
  m.M[2][2] = c;
  return m;
}

// The signs are mirrored against the X and Z versions because a positive angle turns Z towards X.
TMatrix4 CreateRotationMatrixY(double A) {
  const double c = std::cos(A), s = std::sin(A);
  TMatrix4 m = IdentityMatrix;
  m.M[0][0] = c;
  m.M[0][2] = -s;
  m.M[2][0] = s;
  m.M[2][2] = c;
  return m;
}

TMatrix4 CreateRotationMatrixZ(double A) {
  const double c = std::cos(A), s = std::sin(A);
  TMatrix4 m = IdentityMatrix;
  m.M[0][0] = c;
  m.M[0][1] = s;
  m.M[1][0] = -s;
  m.M[1][1] = c;
  return m;
}

TMatrix4 CreateRotationMatrix(const TVector3d& Axis, double A) {
  return CreateRotationMatrix(Axis, std::cos(A), std::sin(A));
}

// Takes the cosine and sine as given and does not check that they belong to one angle. For the Z
// axis row 0 comes out as (Cos, Sin, 0), the same as in CreateRotationMatrixZ.
TMatrix4 CreateRotationMatrix(const TVector3d& Axis, double Cos, double Sin) {
  const double l = Axis.Length();
  // Written as a negated comparison so that a NaN length also ends here.
  if (!(l > 0) || !std::isfinite(l)) return IdentityMatrix;
  const double x = Axis.x / l, y = Axis.y / l, z = Axis.z / l;
  const double c = Cos, s = Sin, t = 1 - c;
  TMatrix4 m = IdentityMatrix;
  SetRow3x3(m, 0, {t * x * x + c, t * x * y + s * z, t * x * z - s * y});
  SetRow3x3(m, 1, {t * x * y - s * z, t * y * y + c, t * y * z + s * x});
  SetRow3x3(m, 2, {t * x * z + s * y, t * y * z - s * x, t * z * z + c});
  return m;
}

// The -1 in column 3 makes w = -z, and the later division by w gives the perspective. With ZNear =
// 1 and ZFar = 3, z' = -2z - 3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1. ZNear and
// ZFar must differ, and Aspect must not be 0.
TMatrix4 CreatePerspectiveMatrix(double Fovy, double Aspect, double ZNear, double ZFar) {
  const double k = std::cos(Fovy / 2) / std::sin(Fovy / 2);
  TMatrix4 m = ZeroMatrix;
  m.M[0][0] = k / Aspect;
  m.M[1][1] = k;
  m.M[2][2] = (ZFar + ZNear) / (ZNear - ZFar);
  m.M[3][2] = 2 * ZFar * ZNear / (ZNear - ZFar);
  m.M[2][3] = -1;
  return m;
}

// Maps each range to -1..1, so the two ends of a range must differ. Left = 0 and Right = 4 give x'
// = x / 2 - 1.
TMatrix4 CreateOrthoMatrix(double Left, double Right, double Bottom, double Top, double ZNear, double ZFar) {
  TMatrix4 m = IdentityMatrix;
  m.M[0][0] = 2 / (Right - Left);
  m.M[1][1] = 2 / (Top - Bottom);
  m.M[2][2] = -2 / (ZFar - ZNear);
  return WithRow3(m, -(Right + Left) / (Right - Left), -(Top + Bottom) / (Top - Bottom),
                  -(ZFar + ZNear) / (ZFar - ZNear));
}

TMatrix4 CreateShearMatrix(double K) {
  TMatrix4 m = IdentityMatrix;
  m.M[1][0] = K;
  return m;
}

// The operator / is the cross product here. With a unit ZDir, row 1 is YDir without its part along
// ZDir, so YDir need not be perpendicular; if it is parallel to ZDir, rows 0 and 1 become zero and
// the matrix is singular.
TMatrix4 CreateOrientationMatrix(const TVector3d& ZDir, const TVector3d& YDir) {
  const TVector3d x = YDir / ZDir;
  TMatrix4 m = IdentityMatrix;
  SetRow3x3(m, 0, x);
  SetRow3x3(m, 1, ZDir / x);
  SetRow3x3(m, 2, ZDir);
  return m;
}

TMatrix4 CreateLookAtMatrix(const TVector3d& Eye, const TVector3d& Target, const TVector3d& Up) {
  const TVector3d f = VectorNormalize(Target - Eye);
  // Removes the part of Up along the view direction, so Up may be tilted but must not be parallel
  // to it.
  const TVector3d u = VectorNormalize(Up - f * (Up * f));
  const TVector3d s = u / f;
  TMatrix4 m;
  // The view axes go into columns, so each result coordinate is the dot product of the point with
  // one axis. For Eye (0, 0, 5) looking at the origin, f = (0, 0, -1) and z' = 5 - z, which puts
  // the origin at 5.
  for (int i = 0; i < 3; ++i) {
    m.M[i][0] = s[i];
    m.M[i][1] = u[i];
    m.M[i][2] = f[i];
    m.M[i][3] = 0;
  }
  return WithRow3(m, -(Eye * s), -(Eye * u), -(Eye * f));
}

TMatrix4 CreateRotationBetween(const TVector3d& FromDir, const TVector3d& ToDir) {
  if (FromDir.Length() < GeomEpsilon || ToDir.Length() < GeomEpsilon) return IdentityMatrix;
  const TVector3d f = VectorNormalize(FromDir);
  const TVector3d t = VectorNormalize(ToDir);
  const double c = f * t;
  if (std::fabs(1 - c) < NearZeroEpsilon) return IdentityMatrix;
  // The cross product gives the axis; its length does not matter because CreateRotationMatrix
  // normalises it. The sine is never negative, as the axis already carries the sense of the turn.
  if (std::fabs(1 + c) >= NearZeroEpsilon) return CreateRotationMatrix(f / t, c, std::sqrt(1 - c * c));
  // Opposite directions: a half turn about a perpendicular axis.
  const TVector3d axis = f.z * f.z > f.x * f.x ? TVector3d{0, f.z, -f.y} : TVector3d{f.y, -f.x, 0};
  return CreateRotationMatrix(axis, -1, 0);
}

TMatrix4 CreateTransformMatrix(const TVector3d& Position, const TQuaternion& Rotation) {
  return WithRow3(QuaternionToMatrix(Rotation), Position.x, Position.y, Position.z);
}

// Negating the imaginary part inverts the rotation only for a unit quaternion. The position is
// turned by that inverse before it is negated, because the inverse has to undo the translation
// first: p·R⁻¹ - Position·R⁻¹.
TMatrix4 CreateInverseTransformMatrix(const TVector3d& Position, const TQuaternion& Rotation) {
  const TMatrix4 r = QuaternionToMatrix({-Rotation.ImagPart, Rotation.RealPart});
  const TVector3d q = VectorTransformDir(Position, r);
  return WithRow3(r, -q.x, -q.y, -q.z);
}

// ---------------------------------------------------------------------------
// Products and transforms

TMatrix4 AffineMatrixMultiply(const TMatrix4& A, const TMatrix4& B) {
  TMatrix4 C;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      C.M[r][c] = B.M[r][0] * A.M[0][c] + B.M[r][1] * A.M[1][c] + B.M[r][2] * A.M[2][c];
  // Row 3 of B counts as having w = 1, so the translation of A is added once. If B moves by 1 in x
  // and A scales by 2 and moves by 5, the result moves by 2 + 5 = 7.
  for (int c = 0; c < 3; ++c)
    C.M[3][c] += A.M[3][c];
  SetColumn3Affine(C);
  return C;
}

TVector3d VectorTransformPerspective(const TVector3d& V, const TMatrix4& M) {
  const TVector3d p = VectorTransform(V, M);
  const double w = VectorTransformW(V, M);
  if (std::fabs(w - 1) < GeomEpsilon) return p;
  return p / w;
}

TVector2f Vector2fTransform(const TVector2f& V, const TMatrix4& M) {
  return {V.x * float(M.M[0][0]) + V.y * float(M.M[1][0]) + float(M.M[3][0]),
          V.x * float(M.M[0][1]) + V.y * float(M.M[1][1]) + float(M.M[3][1])};
}

namespace {

template <class F> void TransformCorners(TVector3d& Min, TVector3d& Max, F transform) {
  // The old corners are copied because Min and Max are overwritten from the first pass on. The
  // bits of i choose the side on each axis: i = 5 takes hi.x, lo.y, hi.z. The new box is again
  // parallel to the axes, so it may grow: a unit square turned by 45° becomes about 1.414 wide.
  const TVector3d lo = Min, hi = Max;
  for (int i = 0; i < 8; ++i) {
    const TVector3d corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const TVector3d p = transform(corner);
    if (i == 0) {
      Min = Max = p;
    } else {
      Min = VectorMin(Min, p);
      Max = VectorMax(Max, p);
    }
  }
}

} // namespace

void TransformGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& M) {
  TransformCorners(Min, Max, [&M](const TVector3d& p) { return VectorTransform(p, M); });
}

void TransformGabarits(TRange3d& Box, const TMatrix4& M) {
  TransformGabarits(Box.Min, Box.Max, M);
}

void TransformGabaritsPerspective(TVector3d& Min, TVector3d& Max, const TMatrix4& M) {
  TransformCorners(Min, Max, [&M](const TVector3d& p) { return VectorTransformPerspective(p, M); });
}

void RotateVector(TVector3d& P, const TVector3d& Axis, double A) {
  P = VectorTransform(P, CreateRotationMatrix(Axis, A));
}

bool SameMatrix(const TMatrix4& A, const TMatrix4& B) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(std::fabs(A.M[r][c] - B.M[r][c]) < NearZeroEpsilon)) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Determinants and inverses

double MatrixDeterminant(const TMatrix4& M) {
  double d = 0;
  for (int c = 0; c < 4; ++c)
    d += M.M[0][c] * Cofactor(M, 0, c);
  return d;
}

double AffineMatrixDeterminant(const TMatrix4& M) {
  return Determinant3x3(M.M[0][0], M.M[0][1], M.M[0][2], M.M[1][0], M.M[1][1], M.M[1][2], M.M[2][0], M.M[2][1],
                        M.M[2][2]);
}

void ScaleMatrix(TMatrix4& M, double S) {
  for (auto& row : M.M)
    for (double& e : row)
      e *= S;
}

void ScaleAffineMatrix(TMatrix4& M, double S) {
  for (auto& row : M.M)
    for (int c = 0; c < 3; ++c)
      row[c] *= S;
}

// Row and column are swapped in the cofactor call, which does the transposing. The result is
// collected in adj because M is still being read.
void AdjointMatrix(TMatrix4& M) {
  TMatrix4 adj;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      adj.M[r][c] = Cofactor(M, c, r);
  M = adj;
}

// Element [3][3] is set to 1 instead of the determinant, so InvertAffineMatrix has to divide with
// ScaleAffineMatrix, which leaves column 3 alone.
void AffineAdjointMatrix(TMatrix4& M) {
  TMatrix4 a = M;
  SetColumn3Affine(a);
  TMatrix4 adj;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      adj.M[r][c] = Cofactor(a, c, r);
  SetColumn3Affine(adj);
  M = adj;
}

void InvertMatrix(TMatrix4& M) {
  // The determinant has to be taken before AdjointMatrix overwrites M. The negated test below
  // sends a NaN determinant to the identity too, and the caller gets no other sign that the
  // inverse failed.
  const double d = MatrixDeterminant(M);
  if (!(std::fabs(d) >= DetEpsilon)) {
    M = IdentityMatrix;
    return;
  }
  AdjointMatrix(M);
  ScaleMatrix(M, 1 / d);
}

// For a scale by 2 with a move of 4 in x, the determinant is 8 and the adjugate holds 4 on the
// diagonal and -16 in row 3. Dividing gives 0.5 and -2, so x' = x / 2 - 2.
void InvertAffineMatrix(TMatrix4& M) {
  const double d = AffineMatrixDeterminant(M);
  if (!(std::fabs(d) >= DetEpsilon)) {
    M = IdentityMatrix;
    return;
  }
  AffineAdjointMatrix(M);
  ScaleAffineMatrix(M, 1 / d);
}

TMatrix4 MatrixInvert(const TMatrix4& M) {
  TMatrix4 r = M;
  InvertMatrix(r);
  return r;
}

TMatrix4 AffineMatrixInvert(const TMatrix4& M) {
  TMatrix4 r = M;
  InvertAffineMatrix(r);
  return r;
}

// ---------------------------------------------------------------------------
// Quaternions

double QuaternionLength(const TQuaternion& Q) {
  const TVector3d& v = Q.ImagPart;
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + Q.RealPart * Q.RealPart);
}

void NormalizeQuaternion(TQuaternion& Q) {
  const double l = QuaternionLength(Q);
  if (!(l > GeomEpsilon)) {
    Q = IdentityQuaternion;
    return;
  }
  const double k = 1 / l;
  Q.ImagPart *= k;
  Q.RealPart *= k;
}

// Half the angle is used because a quaternion acts twice on a vector: a quarter turn about Z gives
// (0, 0, 0.7071) and 0.7071.
TQuaternion QuaternionFromAxisAngle(const TVector3d& Axis, double A) {
  return {Axis * std::sin(A / 2), std::cos(A / 2)};
}

void QuaternionToAxisAngle(const TQuaternion& Q, TVector3d& Axis, double& A) {
  const double l = Q.ImagPart.Length();
  if (l > NearZeroEpsilon) {
    Axis = Q.ImagPart / l;
    // Q and -Q are the same rotation, so a negative real part is handled by flipping signs, which
    // keeps the angle within half a turn. With l = 0.7071 and RealPart = -0.7071 the result is
    // -π/2, not 3π/2. As atan2 uses only the ratio, Q need not have unit length.
    A = Q.RealPart >= 0 ? 2 * std::atan2(l, Q.RealPart) : 2 * std::atan2(-l, -Q.RealPart);
  } else {
    Axis = YAxis;
    A = 0;
  }
}

// The formulas give a pure rotation only for a unit quaternion.
TMatrix4 QuaternionToMatrix(const TQuaternion& Q) {
  const double x = Q.ImagPart.x, y = Q.ImagPart.y, z = Q.ImagPart.z, w = Q.RealPart;
  TMatrix4 m = IdentityMatrix;
  SetRow3x3(m, 0, {1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)});
  SetRow3x3(m, 1, {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)});
  SetRow3x3(m, 2, {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)});
  return m;
}

TQuaternion QuaternionFromMatrix(const TMatrix4& M) {
  const auto& m = M.M;
  TQuaternion q;
  // For a rotation matrix this is 4w², which makes s equal to 4w. Near a half turn w goes to 0 and
  // the division would fail, so the other branches start from the largest diagonal element
  // instead: diag(1, -1, -1) gives s = 4 and the quaternion (1, 0, 0, 0).
  const double tr = m[0][0] + m[1][1] + m[2][2] + 1;
  if (tr > GeomEpsilon) {
    const double s = 2 * std::sqrt(tr);
    q = {{(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s}, s / 4};
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    // The lower limit keeps the root real and the divisor above zero when the matrix is not an
    // exact rotation.
    const double s = 2 * std::sqrt(std::max(1 + m[0][0] - m[1][1] - m[2][2], GeomEpsilon));
    q = {{s / 4, (m[0][1] + m[1][0]) / s, (m[2][0] + m[0][2]) / s}, (m[1][2] - m[2][1]) / s};
  } else if (m[1][1] > m[2][2]) {
    const double s = 2 * std::sqrt(std::max(1 + m[1][1] - m[0][0] - m[2][2], GeomEpsilon));
    q = {{(m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s}, (m[2][0] - m[0][2]) / s};
  } else {
    const double s = 2 * std::sqrt(std::max(1 + m[2][2] - m[0][0] - m[1][1], GeomEpsilon));
    q = {{(m[2][0] + m[0][2]) / s, (m[1][2] + m[2][1]) / s, s / 4}, (m[0][1] - m[1][0]) / s};
  }
  NormalizeQuaternion(q);
  return q;
}

// The order of the arguments matches MatrixMultiply. The result is not normalised, so rounding
// errors build up over long chains of products.
TQuaternion QuaternionMultiply(const TQuaternion& P, const TQuaternion& Q) {
  const double px = P.ImagPart.x, py = P.ImagPart.y, pz = P.ImagPart.z, pw = P.RealPart;
  const double qx = Q.ImagPart.x, qy = Q.ImagPart.y, qz = Q.ImagPart.z, qw = Q.RealPart;
  return {{pw * qx + px * qw + py * qz - pz * qy, pw * qy + py * qw + pz * qx - px * qz,
           pw * qz + pz * qw + px * qy - py * qx},
          pw * qw - px * qx - py * qy - pz * qz};
}

TQuaternion QuaternionSlerp(const TQuaternion& Q1, const TQuaternion& Q2, double T) {
  TQuaternion q2 = Q2;
  double c = Q1.ImagPart * Q2.ImagPart + Q1.RealPart * Q2.RealPart;
  // Q2 and -Q2 are the same rotation; the one on the same side as Q1 gives the shorter way.
  if (c < 0) {
    q2 = {-q2.ImagPart, -q2.RealPart};
    c = -c;
  }
  double k1 = 1 - T, k2 = T;
  // For nearly equal rotations the sine is close to 0, so the plain weights 1 - T and T are kept.
  // A dot product just over 1 from rounding also stays out of acos this way. For rotations 90°
  // apart and T = 0.5, theta is 45° and both weights are about 0.541.
  if (1 - c > GeomEpsilon) {
    const double theta = std::acos(c);
    const double s = std::sin(theta);
    k1 = std::sin((1 - T) * theta) / s;
    k2 = std::sin(T * theta) / s;
  }
  TQuaternion r{Q1.ImagPart * k1 + q2.ImagPart * k2, Q1.RealPart * k1 + q2.RealPart * k2};
  NormalizeQuaternion(r);
  return r;
}

} // namespace orv
