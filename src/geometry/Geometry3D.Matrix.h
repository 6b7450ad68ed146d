// 4x4 matrices in the row-vector convention, quaternions and rigid
// placements: builders, products, transforms, determinants, inverses and
// quaternion conversions. Angles are radians. Nothing raises: a singular
// matrix inverts to the identity, a zero axis gives the identity rotation.
#pragma once

#include "geometry/Geometry3D.Vectors.h"

namespace orv {

// ---------------------------------------------------------------------------
// Builders

TMatrix4 CreateScaleMatrix(double Sx, double Sy, double Sz);
TMatrix4 CreateTranslationMatrix(double Tx, double Ty, double Tz);
TMatrix4 CreateTranslationMatrix(const TVector3d& V);
TMatrix4 CreateRotationMatrixX(double A);
TMatrix4 CreateRotationMatrixY(double A);
TMatrix4 CreateRotationMatrixZ(double A);
// Rotation by A about an axis through the origin (glRotate's matrix); the
// axis is normalised, a zero axis gives the identity.
TMatrix4 CreateRotationMatrix(const TVector3d& Axis, double A);
TMatrix4 CreateRotationMatrix(const TVector3d& Axis, double Cos, double Sin);
// gluPerspective's matrix; Fovy in radians.
TMatrix4 CreatePerspectiveMatrix(double Fovy, double Aspect, double ZNear, double ZFar);
// glOrtho's matrix.
TMatrix4 CreateOrthoMatrix(double Left, double Right, double Bottom, double Top, double ZNear, double ZFar);
// x' = x + K·y.
TMatrix4 CreateShearMatrix(double K);
// Rows X = YDir × ZDir, Y = ZDir × X, Z = ZDir; nothing normalised.
TMatrix4 CreateOrientationMatrix(const TVector3d& ZDir, const TVector3d& YDir);
// View matrix: the eye looks along +Z of view space (points in front of it
// get positive z).
TMatrix4 CreateLookAtMatrix(const TVector3d& Eye, const TVector3d& Target, const TVector3d& Up);
// The rotation turning FromDir into ToDir (a half turn about a perpendicular
// axis for opposite directions; the identity for a near-zero direction).
TMatrix4 CreateRotationBetween(const TVector3d& FromDir, const TVector3d& ToDir);
TMatrix4 CreateTransformMatrix(const TVector3d& Position, const TQuaternion& Rotation);
TMatrix4 CreateInverseTransformMatrix(const TVector3d& Position, const TQuaternion& Rotation);

// ---------------------------------------------------------------------------
// Products and transforms

// C = the transformation by B followed by A: C[r][c] = Σk B[r][k]·A[k][c].
inline TMatrix4 MatrixMultiply(const TMatrix4& A, const TMatrix4& B) {
  TMatrix4 C;
  for (int r = 0; r < 4; ++r) {
    const double b0 = B.M[r][0], b1 = B.M[r][1], b2 = B.M[r][2], b3 = B.M[r][3];
    for (int c = 0; c < 4; ++c)
      C.M[r][c] = b0 * A.M[0][c] + b1 * A.M[1][c] + b2 * A.M[2][c] + b3 * A.M[3][c];
  }
  return C;
}
// The same over the affine parts; column 3 of the result is (0, 0, 0, 1).
TMatrix4 AffineMatrixMultiply(const TMatrix4& A, const TMatrix4& B);

// The point V·M (w ignored).
inline TVector3d VectorTransform(const TVector3d& V, const TMatrix4& M) {
  return {V.x * M.M[0][0] + V.y * M.M[1][0] + V.z * M.M[2][0] + M.M[3][0],
          V.x * M.M[0][1] + V.y * M.M[1][1] + V.z * M.M[2][1] + M.M[3][1],
          V.x * M.M[0][2] + V.y * M.M[1][2] + V.z * M.M[2][2] + M.M[3][2]};
}
// A direction or normal: the 3x3 part only, no renormalisation.
inline TVector3d VectorTransformDir(const TVector3d& V, const TMatrix4& M) {
  return {V.x * M.M[0][0] + V.y * M.M[1][0] + V.z * M.M[2][0], V.x * M.M[0][1] + V.y * M.M[1][1] + V.z * M.M[2][1],
          V.x * M.M[0][2] + V.y * M.M[1][2] + V.z * M.M[2][2]};
}
inline double VectorTransformW(const TVector3d& V, const TMatrix4& M) {
  return V.x * M.M[0][3] + V.y * M.M[1][3] + V.z * M.M[2][3] + M.M[3][3];
}
inline double VectorTransformZ(const TVector3d& V, const TMatrix4& M) {
  return V.x * M.M[0][2] + V.y * M.M[1][2] + V.z * M.M[2][2] + M.M[3][2];
}
inline TVector3d operator*(const TVector3d& V, const TMatrix4& M) {
  return VectorTransform(V, M);
}
// VectorTransform divided by w, unless |w − 1| < 0.001.
TVector3d VectorTransformPerspective(const TVector3d& V, const TMatrix4& M);
// (x, y, 0) transformed, in single precision.
TVector2f Vector2fTransform(const TVector2f& V, const TMatrix4& M);
// The box of the eight transformed corners.
void TransformGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& M);
void TransformGabarits(TRange3d& Box, const TMatrix4& M);
void TransformGabaritsPerspective(TVector3d& Min, TVector3d& Max, const TMatrix4& M);
// P := P rotated by A about Axis.
void RotateVector(TVector3d& P, const TVector3d& Axis, double A);
// All 16 elements within 1e-10.
bool SameMatrix(const TMatrix4& A, const TMatrix4& B);

// ---------------------------------------------------------------------------
// Determinants and inverses

// The determinant of | a1 a2 a3 | b1 b2 b3 | c1 c2 c3 | (row by row).
inline double Determinant3x3(double a1, double a2, double a3, double b1, double b2, double b3, double c1, double c2,
                             double c3) {
  return a1 * (b2 * c3 - b3 * c2) - a2 * (b1 * c3 - b3 * c1) + a3 * (b1 * c2 - b2 * c1);
}
double MatrixDeterminant(const TMatrix4& M);
// The determinant of the 3x3 part (column 3 taken as (0, 0, 0, 1)).
double AffineMatrixDeterminant(const TMatrix4& M);
void ScaleMatrix(TMatrix4& M, double S);
// Every element except column 3 times S.
void ScaleAffineMatrix(TMatrix4& M, double S);
// The adjugate (transposed cofactor matrix) in place.
void AdjointMatrix(TMatrix4& M);
// The adjugate of the affine part; column 3 becomes (0, 0, 0, 1).
void AffineAdjointMatrix(TMatrix4& M);
// In place; the identity when |determinant| < 1e-30.
void InvertMatrix(TMatrix4& M);
void InvertAffineMatrix(TMatrix4& M);
TMatrix4 MatrixInvert(const TMatrix4& M);
TMatrix4 AffineMatrixInvert(const TMatrix4& M);

// ---------------------------------------------------------------------------
// Quaternions

double QuaternionLength(const TQuaternion& Q);
// To unit length; a length of 0.001 or less gives the identity.
void NormalizeQuaternion(TQuaternion& Q);
// (Axis·sin(A/2), cos(A/2)); Axis is expected to be a unit vector.
TQuaternion QuaternionFromAxisAngle(const TVector3d& Axis, double A);
// The unit axis and the angle in (−π, π]; axis (0, 1, 0) and angle 0 for a
// zero imaginary part.
void QuaternionToAxisAngle(const TQuaternion& Q, TVector3d& Axis, double& A);
// The rotation matrix (no normalisation).
TMatrix4 QuaternionToMatrix(const TQuaternion& Q);
// The unit quaternion of the 3x3 part.
TQuaternion QuaternionFromMatrix(const TMatrix4& M);
// P⊗Q: rotating by it equals rotating by Q, then by P.
TQuaternion QuaternionMultiply(const TQuaternion& P, const TQuaternion& Q);
// Spherical interpolation along the shorter arc, normalised.
TQuaternion QuaternionSlerp(const TQuaternion& Q1, const TQuaternion& Q2, double T);

} // namespace orv
