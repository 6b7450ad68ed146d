// The value types of 3D geometry: vectors, intervals, planes, boxes,
// quaternions, rigid placements and 4x4 matrices, with the tolerances every
// geometry routine uses. All types are plain standard-layout records whose
// bytes are exactly their fields, so they are stored in files and handed to
// OpenGL as they are.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace orv {

struct TVector3d;
struct TMatrix4;

// ---------------------------------------------------------------------------
// Tolerances

// Equality of numbers, vectors, planes and box bounds; near-zero vectors and
// dot products; the determinant of the ray/triangle test.
inline constexpr double GeomEpsilon = 0.001;
// Collinearity of three points.
inline constexpr double CollinearEpsilon = 0.01;
// Near-zero lengths, barycentric tolerance, matrix equality.
inline constexpr double NearZeroEpsilon = 1e-10;
// Determinants and leading coefficients.
inline constexpr double DetEpsilon = 1e-30;
// Start value of nearest-object searches: no distance found yet.
inline constexpr double FarDistance = 1e25;

// ---------------------------------------------------------------------------
// Vectors

struct TVector2f {
  float x = 0;
  float y = 0;
};

struct TVector3f {
  float x = 0;
  float y = 0;
  float z = 0;

  // Widening to double precision.
  operator TVector3d() const;
};

// A point or a vector: three consecutive doubles (24 bytes in files).
struct TVector3d {
  double x = 0;
  double y = 0;
  double z = 0;

  // The components by index 0..2.
  double& V(int i) { return this->*Members[i]; }
  double V(int i) const { return this->*Members[i]; }
  double& operator[](int i) { return this->*Members[i]; }
  double operator[](int i) const { return this->*Members[i]; }

  double Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Smallest and largest component.
  double Min() const;
  double Max() const;
  // Every component within 0.001 of 0.
  bool Empty() const { return std::fabs(x) < GeomEpsilon && std::fabs(y) < GeomEpsilon && std::fabs(z) < GeomEpsilon; }
  // Divides by the length in place; a zero vector gives non-finite components.
  void Normalize() {
    const double l = Length();
    x /= l;
    y /= l;
    z /= l;
  }
  void Make(double Value) { x = y = z = Value; }

  // Narrowing to single precision (rounds to nearest).
  operator TVector3f() const { return {float(x), float(y), float(z)}; }

private:
  static constexpr double TVector3d::*Members[3] = {&TVector3d::x, &TVector3d::y, &TVector3d::z};
};

inline TVector3f::operator TVector3d() const {
  return {x, y, z};
}

// ---------------------------------------------------------------------------
// Intervals, planes, boxes

// A closed interval; the empty interval is Min = 1, Max = -1.
struct TRanged {
  double Min = 0;
  double Max = 0;

  void Null() {
    Min = 1;
    Max = -1;
  }
  bool IsNull() const { return Min > Max; }
  double Middle() const { return (Min + Max) / 2; }
  // Min - 0.001 < Value < Max + 0.001.
  bool InRange(double Value) const { return Min - GeomEpsilon < Value && Value < Max + GeomEpsilon; }
};

// The plane N·p + d = 0; N is a unit normal by convention.
struct TPlane {
  TVector3d N;
  double d = 0;

  // The plane point nearest the origin.
  TVector3d GetPoint() const { return {-N.x * d, -N.y * d, -N.z * d}; }
  void Invert() {
    N = {-N.x, -N.y, -N.z};
    d = -d;
  }
  // N := N run through the 3x3 part (no renormalisation); d := d - N·T with
  // T the translation row. Exact for rotations with translation.
  void Transform(const TMatrix4& Matrix);
};

// An axis-aligned box (the gabarits of an object).
struct TRange3d {
  TVector3d Min;
  TVector3d Max;

  static TRange3d Create(const TVector3d& AMin, const TVector3d& AMax) { return {AMin, AMax}; }
  double Width() const { return std::fabs(Max.x - Min.x); }
  double Height() const { return std::fabs(Max.y - Min.y); }
  double Depth() const { return std::fabs(Max.z - Min.z); }
  TVector3d Dir() const { return {Max.x - Min.x, Max.y - Min.y, Max.z - Min.z}; }
  TVector3d Center() const { return {(Min.x + Max.x) * 0.5, (Min.y + Max.y) * 0.5, (Min.z + Max.z) * 0.5}; }
  double Length() const { return Dir().Length(); }
  void Exchange() {
    const TVector3d t = Min;
    Min = Max;
    Max = t;
  }
  double GetMinX() const { return Min.x; }
  double GetMinY() const { return Min.y; }
  double GetMinZ() const { return Min.z; }
  double GetMaxX() const { return Max.x; }
  double GetMaxY() const { return Max.y; }
  double GetMaxZ() const { return Max.z; }
  void SetMinX(double Value) { Min.x = Value; }
  void SetMinY(double Value) { Min.y = Value; }
  void SetMinZ(double Value) { Min.z = Value; }
  void SetMaxX(double Value) { Max.x = Value; }
  void SetMaxY(double Value) { Max.y = Value; }
  void SetMaxZ(double Value) { Max.z = Value; }
};

// ---------------------------------------------------------------------------
// Quaternions, placements, matrices

// Rotation quaternion (x, y, z, w) = (ImagPart, RealPart); a unit quaternion
// (axis·sin(θ/2), cos(θ/2)) turns by θ counter-clockwise about the axis.
// A default quaternion is the identity.
struct TQuaternion {
  TVector3d ImagPart;
  double RealPart = 1;
};

// 4x4 matrix of doubles, M[row][column], stored row by row, in the
// row-vector convention: a point p transforms as p·M, rows 0..2 are the
// images of the axes, row 3 the translation, column 3 the projective part.
// This layout is OpenGL's column-major one, so a matrix goes to
// glLoadMatrixd unchanged. A default matrix is the zero matrix.
struct TMatrix4 {
  double M[4][4] = {};

  double* operator[](int Row) { return M[Row]; }
  const double* operator[](int Row) const { return M[Row]; }
  const double* Data() const { return &M[0][0]; }
};

// Rigid placement: rotate by Rotation, then move by Position.
struct TTransformation {
  TVector3d Position;
  TQuaternion Rotation;

  // CreateTransformMatrix(Position, Rotation).
  TMatrix4 Matrix() const;
};

// Kinds of binding points of the designer.
enum TBindPointType { bptEnd, bptMiddle, bptCenter, bptIntersection, bptGrid };
// Set of TBindPointType: bit n for the kind n.
using TBindPointTypes = uint32_t;
constexpr TBindPointTypes BindPointBit(TBindPointType t) {
  return TBindPointTypes(1) << t;
}

// ---------------------------------------------------------------------------
// Constants

inline constexpr TVector3d ZeroVector{0, 0, 0};
inline constexpr TVector3d XAxis{1, 0, 0};
inline constexpr TVector3d YAxis{0, 1, 0};
inline constexpr TVector3d ZAxis{0, 0, 1};
inline constexpr TVector3d NegXAxis{-1, 0, 0};
inline constexpr TVector3d NegYAxis{0, -1, 0};
inline constexpr TVector3d NegZAxis{0, 0, -1};
inline constexpr TQuaternion IdentityQuaternion{{0, 0, 0}, 1};
inline constexpr TMatrix4 IdentityMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
inline constexpr TMatrix4 ZeroMatrix{};
// The default plane z = 0.
inline constexpr TPlane DefaultPlane{{0, 0, 1}, 0};

// The records are stored and handed on as their raw bytes.
static_assert(sizeof(TVector2f) == 8 && std::is_standard_layout_v<TVector2f>);
static_assert(sizeof(TVector3f) == 12 && std::is_standard_layout_v<TVector3f>);
static_assert(sizeof(TVector3d) == 24 && std::is_standard_layout_v<TVector3d>);
static_assert(sizeof(TRanged) == 16 && std::is_standard_layout_v<TRanged>);
static_assert(sizeof(TPlane) == 32 && std::is_standard_layout_v<TPlane>);
static_assert(sizeof(TRange3d) == 48 && std::is_standard_layout_v<TRange3d>);
static_assert(sizeof(TQuaternion) == 32 && std::is_standard_layout_v<TQuaternion>);
static_assert(sizeof(TTransformation) == 56 && std::is_standard_layout_v<TTransformation>);
static_assert(sizeof(TMatrix4) == 128 && std::is_standard_layout_v<TMatrix4>);
static_assert(std::is_trivially_copyable_v<TVector3d> && std::is_trivially_copyable_v<TMatrix4> &&
              std::is_trivially_copyable_v<TQuaternion> && std::is_trivially_copyable_v<TPlane> &&
              std::is_trivially_copyable_v<TVector3f> && std::is_trivially_copyable_v<TVector2f>);

} // namespace orv
