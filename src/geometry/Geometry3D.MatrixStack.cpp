/*
 * Builds up one current matrix from successive transformations. Each named operation creates its
 * own matrix and hands it to MultiplyFull, which replaces Matrix with the product, so the order of
 * calls matters. Multiply takes a ready matrix instead and is the one operation here that looks at
 * FAffine. PushMatrix and PopMatrix save and restore Matrix around nested transformations.
 */
#include "geometry/Geometry3D.h"

namespace orv {

void TMatrix3D::PopMatrix() {
  if (FStack.empty()) return;
  // The copy is taken before pop_back, which destroys the element that back() refers to. Only the
  // matrix was saved, so FAffine keeps its current value across a push and pop.
  Matrix = FStack.back();
  FStack.pop_back();
}

void TMatrix3D::Multiply(const TMatrix4& Mt) {
  Matrix = FAffine ? AffineMatrixMultiply(Matrix, Mt) : MatrixMultiply(Matrix, Mt);
}

void TMatrix3D::Translate(double tx, double ty, double tz) {
  MultiplyFull(CreateTranslationMatrix(tx, ty, tz));
}

void TMatrix3D::Translate(const TVector3d& v) {
  MultiplyFull(CreateTranslationMatrix(v));
}

void TMatrix3D::Rotate(double Angle, double rx, double ry, double rz) {
  Rotate(Angle, TVector3d{rx, ry, rz});
}

void TMatrix3D::Rotate(double Angle, const TVector3d& Axis) {
  MultiplyFull(CreateRotationMatrix(Axis, Angle));
}

void TMatrix3D::Rotate(const TVector3d& FromDir, const TVector3d& ToDir) {
  MultiplyFull(CreateRotationBetween(FromDir, ToDir));
}

void TMatrix3D::RotateX(double Angle) {
  MultiplyFull(CreateRotationMatrixX(Angle));
}

void TMatrix3D::RotateY(double Angle) {
  MultiplyFull(CreateRotationMatrixY(Angle));
}

void TMatrix3D::RotateZ(double Angle) {
  MultiplyFull(CreateRotationMatrixZ(Angle));
}

void TMatrix3D::Scale(double sx, double sy, double sz) {
  MultiplyFull(CreateScaleMatrix(sx, sy, sz));
}

void TMatrix3D::Perspective(double fovy, double aspect, double zNear, double zFar) {
  MultiplyFull(CreatePerspectiveMatrix(fovy, aspect, zNear, zFar));
}

void TMatrix3D::Ortho(double left, double right, double bottom, double top, double zNear, double zFar) {
  MultiplyFull(CreateOrthoMatrix(left, right, bottom, top, zNear, zFar));
}

void TMatrix3D::LookAt(const TVector3d& From, const TVector3d& At, const TVector3d& Worldup) {
  MultiplyFull(CreateLookAtMatrix(From, At, Worldup));
}

} // namespace orv
