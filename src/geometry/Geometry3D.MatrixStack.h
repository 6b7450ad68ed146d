// TMatrix3D: accumulates a transformation the way the fixed-function OpenGL
// matrix stack does, in memory and in double precision. Each operation
// post-multiplies the current matrix, so the newest operation acts on points
// first: Translate(t); Rotate(a, axis) rotates a point, then moves it by t.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/Geometry3D.Matrix.h"

namespace orv {

class TMatrix3D {
public:
  // The current matrix; readable and writable directly.
  TMatrix4 Matrix = IdentityMatrix;

  TMatrix3D() = default;

  // When true, Multiply uses the affine product.
  bool Affine() const { return FAffine; }
  void SetAffine(bool Value) { FAffine = Value; }
  // Number of saved copies.
  int StackCount() const { return static_cast<int>(FStack.size()); }

  void PushMatrix() { FStack.push_back(Matrix); }
  // Restores the last saved copy; nothing happens on an empty stack.
  void PopMatrix();
  void LoadIdentity() { Matrix = IdentityMatrix; }
  void Multiply(const TMatrix4& Mt);
  void Translate(double tx, double ty, double tz);
  void Translate(const TVector3d& v);
  // Angles in radians; a zero axis multiplies by the identity.
  void Rotate(double Angle, double rx, double ry, double rz);
  void Rotate(double Angle, const TVector3d& Axis);
  void Rotate(const TVector3d& FromDir, const TVector3d& ToDir);
  void RotateX(double Angle);
  void RotateY(double Angle);
  void RotateZ(double Angle);
  void Scale(double sx, double sy, double sz);
  void Perspective(double fovy, double aspect, double zNear, double zFar);
  void Ortho(double left, double right, double bottom, double top, double zNear, double zFar);
  void LookAt(const TVector3d& From, const TVector3d& At, const TVector3d& Worldup);
  TVector3d TransformVector(const TVector3d& v) const { return VectorTransform(v, Matrix); }
  TVector3d TransformVectorPerspective(const TVector3d& v) const { return VectorTransformPerspective(v, Matrix); }

private:
  // Full product, whatever Affine says.
  void MultiplyFull(const TMatrix4& Mt) { Matrix = MatrixMultiply(Matrix, Mt); }

  std::vector<TMatrix4> FStack;
  bool FAffine = false;
};

} // namespace orv
