// The small 3D records of the legacy 3D frame of drawings, its 4 x 4
// transformation matrix with a push-down stack, and the plain 3D helpers
// (distances, planes, crossings, the angles of a matrix).
//
// Conventions of the whole frame:
//   - a point is a row vector: (x, y, z, 1) times the matrix; the first
//     three components are the new point (no division by the fourth);
//   - a translation lives in the fourth row;
//   - every elementary operation multiplies the current matrix from the
//     left (M := E x M), so a point undergoes the operation given last
//     first: after Sdvig then Rotate a point is rotated, then shifted;
//   - angles are radians.
//
// Tolerances: "the drawing tolerance" is EpsRawn of the drawing state;
// point equality of ZPoint3D is 0.005 per coordinate; planes snap their
// coefficients to 0 within 1e-10; a line counts as parallel to a plane
// within 1e-6; a matrix is singular below a determinant of 1e-20.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace orv::karkas3d {

// Where a point lies against a contour.
enum TGdePoint { gpVnutri, gpSnarugi, gpNaGranice };
// How a model is drawn.
enum TMetodDraw { mdKarkasLine, mdShtrihLine, mdHideLine, mdVseStrih };
// What a contour segment comes from.
enum TElKont { ekOtr, ekOkr, ekDuga };
// Where a segment lies on its arc.
enum TGranDug { gdBegin, gdEnd, gdNaDuge };
// Which surface of a prism an edge or face belongs to.
enum TTipPoverhn { tpVerh, tpNiz, tpBok };
// View direction.
enum TNaprVzgl { nvSperedi, nvSzadi, nvSleva, nvSverhu, nvSprava, nvSnizu };
// Where drawing goes.
enum TKudaDraw { kdPanelObl, kdUserObl };

constexpr double EpsPoint3D = 0.005; // equality of ZPoint3D, per coordinate
constexpr double EpsPlane = 1e-10;   // snapping of plane coefficients
constexpr double EpsParallel = 1e-6; // a line parallel to a plane
constexpr double EpsSingular = 1e-20;

struct ZPoint3D {
  double x = 0, y = 0, z = 0;
};

// Line kinds: 1 visible, 2 hidden, 10 an auxiliary edge that is never
// drawn, 0 a line about to be removed while shared edges are merged; other
// values are 2D line types carried over from the drawing.
struct ZLine3D {
  int32_t TipL = 0;
  TTipPoverhn Poverhn = tpVerh;
  ZPoint3D p1, p2;
};

// Sixteen reals, row by row: M[r][c] is the entry [r + 1, c + 1].
struct ZMatrix44 {
  double M[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
};

// ---- builders and plain helpers ----

ZMatrix44 IdentityMatrix();
// Rotation R(Fx, Fy, Fz) (rows 1 to 3; the fourth row and column of the
// identity).
ZMatrix44 RotationMatrix(double Fx, double Fy, double Fz);
ZMatrix44 TranslationMatrix(double Dx, double Dy, double Dz);
ZMatrix44 ScaleMatrixOf(double Mx, double My, double Mz);
// Rotation by angle about the direction v (normalised first).
ZMatrix44 AxisRotationMatrix(const ZPoint3D& v, double angle);
// C := A x B.
ZMatrix44 MulMatrix(const ZMatrix44& A, const ZMatrix44& B);
// (x, y, z, w) x M; the result in out[0..3].
void MulVectorMatrix(const double v[4], const ZMatrix44& M, double out[4]);
// (x, y, z, 1) x M, the first three components.
ZPoint3D GetKoordMatrix(const ZPoint3D& P, const ZMatrix44& M);

void SwapDouble(double& a, double& b);
// The segment (x1, y1)-(x2, y2) of a line, z dropped.
void Line3DTo2D(const ZLine3D& L, double& x1, double& y1, double& x2, double& y2);
// Every coordinate differs by less than 0.005.
bool RawnyPoint3D(const ZPoint3D& a, const ZPoint3D& b);
// All sixteen entries equal within the drawing tolerance.
bool RawnyMatrix(const ZMatrix44& a, const ZMatrix44& b);
ZPoint3D NaprLine3D(const ZLine3D& L); // p2 - p1
// Unit length; a zero vector stays zero.
ZPoint3D NormVector(const ZPoint3D& v);
double RasstPoint3D(const ZPoint3D& a, const ZPoint3D& b);
double Det3(double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32, double a33);
// A value within eps of target becomes target.
double Snap(double value, double target, double eps);

// The plane A x + B y + C z = D through three points: false (all four 0)
// when they give none.
bool GetPlane3Points(const ZPoint3D& P1, const ZPoint3D& P2, const ZPoint3D& P3, double& A, double& B, double& C,
                     double& D);
// The line where two planes meet: its point and unit direction; false
// (both zero) for planes of equal normals.
bool GetLine2Planes(double A1, double B1, double C1, double D1, double A2, double B2, double C2, double D2, ZPoint3D& P,
                    ZPoint3D& V);
// Where the straight line of L meets the plane (t not limited to the
// segment); false and (0, 0, 0) when parallel within 1e-6.
bool PeresLinePlane(const ZLine3D& L, double A, double B, double C, double D, ZPoint3D& P);
// The depth of the segment at the 2D point (x, y).
double GetZNaLine(const ZLine3D& L, double x, double y);

// The angles of a rotation followed by the shift in the fourth row of M:
// the candidate of smallest sum whose matrix equals M within the drawing
// tolerance, each angle normalised to [0, 2pi). False (angles untouched)
// when no candidate matches.
bool GetAnglesFromMatrix(const ZMatrix44& M, double& Fx, double& Fy, double& Fz);

// An object at P with the angles (FiX, FiY, FiZ) (rotated, then shifted)
// turned by Fi about the line L: the new angles and position.
void RotateObjectOtnLine3D(ZPoint3D& P, double& FiX, double& FiY, double& FiZ, const ZLine3D& L, double Fi);

// ---- the matrix with its stack ----

class TMatrix44 {
public:
  ZMatrix44 M44;
};

class TSumMatrix {
public:
  TSumMatrix(); // the identity, empty stack
  TSumMatrix(const TSumMatrix&) = delete;
  TSumMatrix& operator=(const TSumMatrix&) = delete;

  ZMatrix44 M44;

  int32_t Count() const { return static_cast<int32_t>(FStack.size()); }

  void LoadOneMatrix();
  void PushMatrix();
  // Nothing with an empty stack.
  void PopMatrix();
  ZPoint3D GetKoord(const ZPoint3D& Point3D) const;
  void Sdvig(double Dx, double Dy, double Dz);
  // Nothing when all three angles are 0 within the drawing tolerance.
  void Rotate(double Fx, double Fy, double Fz);
  // Turn by Fi about the line through p1 with the direction p1 - p2:
  // M := T(-p1) x A x T(p1) x M. A line of zero length changes nothing.
  void RotateOtnLine3D(const ZLine3D& L3D, double Fi);
  void Mstb(double Mx, double My, double Mz);
  double MatrixDeterminant() const;
  void AdjointMatrix();
  void ScaleMatrix(double factor);
  // Unchanged when |det| < 1e-20.
  void InvertMatrix();

private:
  void LeftMul(const ZMatrix44& E);
  std::vector<std::unique_ptr<TMatrix44>> FStack;
};

// The current frame matrix of the process (the identity at start).
TSumMatrix& SumMatrix();

// Pushes the current frame matrix for the life of the scope and pops it
// afterwards, also when an exception leaves the scope.
class TMatrixScope {
public:
  TMatrixScope() { SumMatrix().PushMatrix(); }
  ~TMatrixScope() { SumMatrix().PopMatrix(); }
  TMatrixScope(const TMatrixScope&) = delete;
  TMatrixScope& operator=(const TMatrixScope&) = delete;
};

} // namespace orv::karkas3d
