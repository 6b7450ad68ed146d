// Plane geometry: points, affine matrices and rectangles, the free routines
// of distances, projections and intersections, the 2D elements (line, arc,
// circle, ellipse), element lists forming contours, the affine transform
// object and the point list.
//
// Angles are radians, counter-clockwise from the positive X axis with Y up.
// Coordinates agree within 0.001 (strictly); line parameters, discriminants
// and matrix elements within 1e-10; determinants within 1e-30.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Geometry3D.h"
#include "geometry/VectorListsLib.h"
#include "platform/Exceptions.h"

namespace orv {

struct T2DMatrix;
class T2DTransform;
class T2DElement;
class T2DLine;
class T2DArc;
class T2DCircle;
class T2DEllipse;
class T2DElemList;

// ---------------------------------------------------------------------------
// Value types

// A plane point or vector (16 bytes: x, y).
struct T2DPoint {
  double x = 0;
  double y = 0;

  static T2DPoint Create(const TVector3d& Pos) { return {Pos.x, Pos.y}; }

  double Length() const { return std::sqrt(x * x + y * y); }
  // Scales to unit length in place; the vector must not be zero.
  void Normalize();
  // Both coordinates within 0.001 of zero.
  bool Empty() const;
  // Axis 0 is x, 1 is y; any other axis raises Exception "Invalid axis".
  double GetCoord(int Axis) const;
  void SetCoord(int Axis, double Value);
};

// Equal within 0.001 in both coordinates.
inline bool operator==(const T2DPoint& A, const T2DPoint& B) {
  return std::fabs(A.x - B.x) < 0.001 && std::fabs(A.y - B.y) < 0.001;
}
inline T2DPoint operator+(const T2DPoint& A, const T2DPoint& B) {
  return {A.x + B.x, A.y + B.y};
}
inline T2DPoint operator+(const T2DPoint& A, double S) {
  return {A.x + S, A.y + S};
}
inline T2DPoint operator-(const T2DPoint& A, const T2DPoint& B) {
  return {A.x - B.x, A.y - B.y};
}
inline T2DPoint operator-(const T2DPoint& A, double S) {
  return {A.x - S, A.y - S};
}
// Dot product.
inline double operator*(const T2DPoint& A, const T2DPoint& B) {
  return A.x * B.x + A.y * B.y;
}
inline T2DPoint operator*(const T2DPoint& A, double S) {
  return {A.x * S, A.y * S};
}
T2DPoint operator*(const T2DPoint& P, const T2DMatrix& M);
T2DPoint operator*(const T2DPoint& P, const T2DTransform& T);
// Cross product a.x*b.y - a.y*b.x.
inline double operator/(const T2DPoint& A, const T2DPoint& B) {
  return A.x * B.y - A.y * B.x;
}
inline T2DPoint operator/(const T2DPoint& A, double S) {
  return {A.x / S, A.y / S};
}

// The affine map x' = m11*x + m21*y + m31, y' = m12*x + m22*y + m32 (48 bytes,
// fields in this order). A default matrix is the identity.
struct T2DMatrix {
  double m11 = 1;
  double m21 = 0;
  double m31 = 0;
  double m12 = 0;
  double m22 = 1;
  double m32 = 0;

  // m11*m22 - m21*m12 < 0.
  bool IsReflected() const;
  // The map in the XY plane of a 3D matrix, Z untouched.
  TMatrix4 To3D() const;
  // To3D, and for a reflected map additionally mirrored in Z about z = MiddleZ
  // and turned by pi about Y, so that the result is a proper motion.
  TMatrix4 To3DNonReflected(double MiddleZ) const;
};

extern const T2DMatrix Identity2DMatrix;

// All six elements equal within 1e-10.
bool operator==(const T2DMatrix& A, const T2DMatrix& B);

// A rectangle (32 bytes: Left, Bottom, Right, Top); the sides need not be ordered.
struct T2DRect {
  double Left = 0;
  double Bottom = 0;
  double Right = 0;
  double Top = 0;

  void Null() { *this = T2DRect(); }
  // Left - 0.001 < p.x < Right + 0.001 and Bottom - 0.001 < p.y < Top + 0.001.
  bool IsInside(const T2DPoint& P) const;
  T2DPoint GetTopLeft() const;
  T2DPoint GetTopRight() const;
  T2DPoint GetBottomLeft() const;
  T2DPoint GetBottomRight() const;
  void SetRightTop(const T2DPoint& P);
  void SetLeftBottom(const T2DPoint& P);
};

static_assert(sizeof(T2DPoint) == 16 && sizeof(T2DMatrix) == 48 && sizeof(T2DRect) == 32);

// The exception class of plane geometry.
class E2DError : public Exception {
public:
  using Exception::Exception;
  // "Invalid element type".
  static E2DError CreateInvalidElType(const T2DElement& Obj);
};

// ---------------------------------------------------------------------------
// Matrix routines

T2DMatrix Create2DTranslationMatrix(double Dx, double Dy);
T2DMatrix Create2DScaleMatrix(double Sx, double Sy);
// A counter-clockwise turn about the origin.
T2DMatrix Create2DRotationMatrix(double Angle);
// Transforming by the result equals transforming by B, then by A.
T2DMatrix Multiply2DMatrix(const T2DMatrix& A, const T2DMatrix& B);
double Determinant2D(const T2DMatrix& M);
// The inverse map; the identity when |det| <= 1e-30.
T2DMatrix Invert2DMatrix(const T2DMatrix& M);
// The upper-left 3x3 block of a 3D matrix read as a homogeneous 2D matrix.
T2DMatrix Matrix4To2D(const TMatrix4& M4);
T2DPoint Transform2DPoint(const T2DPoint& P, const T2DMatrix& M);
T2DPoint Transform2DDir(const T2DPoint& D, const T2DMatrix& M);

// ---------------------------------------------------------------------------
// Vector and point routines

double Vector2DLength(const T2DPoint& V);
double Vector2DSqrLength(const T2DPoint& V);
double Distance2D(const T2DPoint& A, const T2DPoint& B);
bool SamePoint2D(const T2DPoint& A, const T2DPoint& B);
double DotProduct2D(const T2DPoint& A, const T2DPoint& B);
double CrossProduct2D(const T2DPoint& A, const T2DPoint& B);
// The direction from A to B in [0, 2pi); 0 when A = B.
double DirectionAngle2D(const T2DPoint& A, const T2DPoint& B);
T2DPoint Min2D(const T2DPoint& A, const T2DPoint& B);
T2DPoint Max2D(const T2DPoint& A, const T2DPoint& B);
// Boxes that touch intersect; no tolerance.
bool RectsIntersect2D(const T2DPoint& Min1, const T2DPoint& Max1, const T2DPoint& Min2, const T2DPoint& Max2);
void Normalize2D(T2DPoint& V);
T2DPoint Negate2D(const T2DPoint& V);
T2DPoint Abs2D(const T2DPoint& V);
T2DPoint Add2D(const T2DPoint& A, const T2DPoint& B);
T2DPoint Subtract2D(const T2DPoint& A, const T2DPoint& B);
T2DPoint MidPoint2D(const T2DPoint& A, const T2DPoint& B);
T2DPoint Lerp2D(const T2DPoint& P1, const T2DPoint& P2, double t);
T2DPoint Scale2D(const T2DPoint& V, double s);
T2DPoint AddScaled2D(const T2DPoint& P, const T2DPoint& D, double t);
T2DPoint Combine2D(const T2DPoint& P1, const T2DPoint& P2, double F1, double F2);
T2DPoint PolarPoint2D(double R, double Angle);
T2DPoint PointOnCircle2D(const T2DPoint& Center, double R, double Angle);
// P1 moved towards P2 by Dist; E2DError "Invalid direction point" when the
// points are closer than 0.001.
T2DPoint PointAtDistance2D(const T2DPoint& P1, const T2DPoint& P2, double Dist);
T2DPoint Rotate2D(const T2DPoint& V, double Angle);
T2DPoint RotateAround2D(const T2DPoint& Center, const T2DPoint& P, double Angle);
// (C - A) x (B - A): positive when A -> B -> C turns clockwise.
double Orientation2D(const T2DPoint& A, const T2DPoint& B, const T2DPoint& C);
T2DPoint ProjectPointOnLine2D(const T2DPoint& P, const T2DPoint& Origin, const T2DPoint& Dir);
T2DPoint ClosestPointOnSegment2D(const T2DPoint& P, const T2DPoint& A, const T2DPoint& B);
double DistanceToSegment2D(const T2DPoint& P, const T2DPoint& A, const T2DPoint& B);
double DistanceToLine2D(const T2DPoint& P, const T2DPoint& Origin, const T2DPoint& Dir);
void SwapPoints2D(T2DPoint& A, T2DPoint& B);
bool PointInRect2D(const T2DPoint& P, const T2DPoint& Min, const T2DPoint& Max);
bool IsTriangleSides(double S1, double S2, double S3);
// The angle between the sides S1 and S2, opposite S3.
double TriangleAngleBySides(double S1, double S2, double S3);
// (A - P) x (B - P) > 0: seen from P, B lies to the left of A.
bool PointsTurnLeft(const T2DPoint& P, const T2DPoint& A, const T2DPoint& B);

// ---------------------------------------------------------------------------
// Intersections and constructions. Out-parameters are unspecified when the
// result reports no point.

bool CircleCenterBy3Points(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& P3, T2DPoint& C);
// P1 + T*D1 = P3 + S*D2; fails when |D1 x D2| <= 0.001 (not normalised).
bool LinesIntersectParams2D(const T2DPoint& P1, const T2DPoint& D1, const T2DPoint& P3, const T2DPoint& D2, double& T,
                            double& S);
bool LineIntersectParam2D(const T2DPoint& P1, const T2DPoint& D1, const T2DPoint& P3, const T2DPoint& D2, double& T);
bool LinesIntersection2D(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& P3, const T2DPoint& P4, T2DPoint& I);
bool SegmentsIntersection2D(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& P3, const T2DPoint& P4,
                            T2DPoint& I);
// Parameters along P + t*D (T1 <= T2) of the hits with the circle; 0, 1 or 2.
int LineCircleIntersectParams2D(const T2DPoint& P, const T2DPoint& D, const T2DPoint& C, double R, double& T1,
                                double& T2);
// Hit points on the segment; a single hit always lands in I1.
int SegmentCircleIntersection2D(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& C, double R, T2DPoint& I1,
                                T2DPoint& I2);
// -1 for coincident circles, else the number of points.
int CirclesIntersection2D(const T2DPoint& C1, const T2DPoint& C2, double R1, double R2, T2DPoint& I1, T2DPoint& I2);
// The number of chords for an arc whose sagitta stays within Accuracy,
// limited to MinCount..MaxCount.
int CalcArcSegments(int MinCount, int MaxCount, double Accuracy, double Radius, double Angle);

// ---------------------------------------------------------------------------
// Drawing

// The line output that elements draw into: primitives of vertices, as an
// immediate-mode renderer takes them.
class T2DDrawTarget {
public:
  enum class TPrimitive { Lines, LineStrip };

  virtual ~T2DDrawTarget() = default;
  virtual void Begin(TPrimitive Mode) = 0;
  virtual void Vertex(const T2DPoint& P) = 0;
  virtual void End() = 0;
};

// ---------------------------------------------------------------------------
// Elements

enum class T2DElementType : uint8_t { etUnknown, etLine, etArc, etCircle, etList, etEllipse, etEllipseArc };

// The base of the plane elements. The kind, not the class, is what callers
// test before casting (AsLine and the others raise for a wrong kind).
class T2DElement {
public:
  T2DElement(const T2DElement&) = delete;
  T2DElement& operator=(const T2DElement&) = delete;
  virtual ~T2DElement() = default;

  // A new element of the same class.
  virtual std::unique_ptr<T2DElement> CreateNew() const = 0;
  // Copies the geometry and Data from an element of the same class; other
  // classes are ignored. Owner and ElType are never copied.
  virtual void Assign(const T2DElement& Src) = 0;
  // Accuracy is the largest distance allowed between a chord and the curve.
  virtual void Draw(T2DDrawTarget& Target, double Accuracy) const {}
  // Appends the polyline as points (x, y, zVal); never clears the list.
  virtual void Approximate(double Accuracy, TVectorList& Points, double zVal) const = 0;
  virtual double ObjLength() const = 0;
  virtual void Gabarits(T2DPoint& Min, T2DPoint& Max) const;
  virtual T2DPoint ClosestPoint(const T2DPoint& P) const = 0;
  virtual void Move(const T2DPoint& Dir) {}
  virtual void Transform(const T2DMatrix& Mt) = 0;
  virtual void InvertDirection() {}

  // Freed elements of the common sizes wait on free lists of the freeing
  // thread for the next elements made there: the contour algorithms make
  // and free many small pieces.
  static void* operator new(std::size_t Bytes);
  static void operator delete(void* P, std::size_t Bytes) noexcept;

  std::unique_ptr<T2DElement> MakeCopy() const;
  // The points shared with Obj: 0, 1, 2, or -1 when two circles or arcs lie
  // on the same circle. Lists and unknown kinds raise "Invalid element type".
  int Intersect(const T2DElement& Obj, T2DPoint& P1, T2DPoint& P2) const;
  bool IsIntersected(const T2DElement& Obj) const;
  T2DPoint Size() const;
  double DistanceToPoint(const T2DPoint& P) const;
  void Transform(const T2DTransform& Transform);

  T2DElementType ElType() const { return FElType; }
  // The list that owns the element, or nullptr.
  T2DElemList* Owner() const { return FOwner; }

  bool IsLine() const { return FElType == T2DElementType::etLine; }
  bool IsArc() const { return FElType == T2DElementType::etArc; }
  bool IsCircle() const { return FElType == T2DElementType::etCircle; }
  bool IsEllipse() const { return FElType == T2DElementType::etEllipse; }
  bool IsList() const { return FElType == T2DElementType::etList; }
  T2DLine& AsLine();
  const T2DLine& AsLine() const;
  T2DArc& AsArc();
  const T2DArc& AsArc() const;
  T2DCircle& AsCircle();
  const T2DCircle& AsCircle() const;
  T2DEllipse& AsEllipse();
  const T2DEllipse& AsEllipse() const;
  T2DElemList& AsList();
  const T2DElemList& AsList() const;

  // A reference for the user of the element; never freed by it.
  void* Data = nullptr;

protected:
  explicit T2DElement(T2DElementType Type = T2DElementType::etUnknown) : FElType(Type) {}

private:
  friend class T2DElemList;

  // Raises "Invalid element type" for a cast to another kind.
  [[noreturn]] void RaiseInvalidType() const;
  template <class T> T& CastTo(T2DElementType Type) {
    if (FElType != Type) RaiseInvalidType();
    return static_cast<T&>(*this);
  }
  template <class T> const T& CastTo(T2DElementType Type) const {
    if (FElType != Type) RaiseInvalidType();
    return static_cast<const T&>(*this);
  }

  T2DElemList* FOwner = nullptr;
  T2DElementType FElType;
};

// The segment from Pos1 to Pos2.
class T2DLine : public T2DElement {
public:
  T2DLine() : T2DElement(T2DElementType::etLine) {}
  T2DLine(const T2DPoint& P1, const T2DPoint& P2) : T2DElement(T2DElementType::etLine), Pos1(P1), Pos2(P2) {}

  using T2DElement::Intersect;
  using T2DElement::Transform;

  std::unique_ptr<T2DElement> CreateNew() const override { return std::make_unique<T2DLine>(); }
  void Assign(const T2DElement& Src) override;
  void Draw(T2DDrawTarget& Target, double Accuracy) const override;
  void Approximate(double Accuracy, TVectorList& Points, double zVal) const override;
  double ObjLength() const override;
  void Gabarits(T2DPoint& Min, T2DPoint& Max) const override;
  T2DPoint ClosestPoint(const T2DPoint& P) const override;
  void Move(const T2DPoint& Dir) override;
  void Transform(const T2DMatrix& Mt) override;
  void InvertDirection() override;

  bool Intersect(const T2DLine& Line, T2DPoint& P) const;
  T2DPoint LineCenter() const;
  T2DPoint LineDir() const;
  T2DPoint NormDir() const;
  double LineAngle() const;

  T2DPoint Pos1;
  T2DPoint Pos2;
};

// A circular arc from Pos1 to Pos2 about Center, counter-clockwise when
// ArcDir is true. The radius is |Pos1 - Center|; Pos2 lies on the same circle.
class T2DArc : public T2DElement {
public:
  T2DArc() : T2DElement(T2DElementType::etArc) {}
  T2DArc(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& ACenter, bool Dir)
      : T2DElement(T2DElementType::etArc), Pos1(P1), Pos2(P2), Center(ACenter), ArcDir(Dir) {}

  using T2DElement::Intersect;
  using T2DElement::Transform;

  std::unique_ptr<T2DElement> CreateNew() const override { return std::make_unique<T2DArc>(); }
  void Assign(const T2DElement& Src) override;
  void Draw(T2DDrawTarget& Target, double Accuracy) const override;
  void Approximate(double Accuracy, TVectorList& Points, double zVal) const override;
  double ObjLength() const override;
  void Gabarits(T2DPoint& Min, T2DPoint& Max) const override;
  T2DPoint ClosestPoint(const T2DPoint& P) const override;
  void Move(const T2DPoint& Dir) override;
  void Transform(const T2DMatrix& Mt) override;
  // The same arc traversed backwards.
  void InvertDirection() override;

  double ArcRadius() const;
  double Pos1Angle() const;
  double Pos2Angle() const;
  T2DPoint Pos1Dir() const;
  T2DPoint Pos2Dir() const;
  // The swept angle in [0, 2pi].
  double ArcAngle() const;
  // The direction Angle lies within the arc (ends included within 0.001).
  bool AngleOnArc(double Angle) const;
  // The same with the angles of the ends (Pos1Angle, Pos2Angle) given, for
  // many tests against one arc.
  bool AngleOnArc(double Angle, double StartAngle, double EndAngle) const;
  // ClosestPoint with the angles of the ends given.
  T2DPoint ClosestPoint(const T2DPoint& P, double StartAngle, double EndAngle) const;
  // For a point on the arc's circle: it lies on the arc.
  bool PointOnCircleOnArc(const T2DPoint& P) const;
  // The middle point of the arc.
  T2DPoint ArcCenter() const;
  // The complementary arc between the same ends.
  void InvertDir() { ArcDir = !ArcDir; }
  // The arc from P1 through P2 to P3; false (arc unchanged) when the points
  // give no circle.
  bool From3Points(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& P3);
  // Sets Center from the ends, ArcDir and the swept angle.
  void CalcCenter(double AArcAngle);
  int Intersect(const T2DLine& Line, T2DPoint& P1, T2DPoint& P2) const;
  int Intersect(const T2DArc& Arc, T2DPoint& P1, T2DPoint& P2) const;
  // The two Intersects with the radii (ArcRadius) given, for many crossings
  // of the same arcs.
  static int Intersect(const T2DArc& Arc, double Radius, const T2DLine& Line, T2DPoint& P1, T2DPoint& P2);
  static int Intersect(const T2DArc& A, double RadiusA, const T2DArc& B, double RadiusB, T2DPoint& P1, T2DPoint& P2);

  T2DPoint Pos1;
  T2DPoint Pos2;
  T2DPoint Center;
  bool ArcDir = false;
};

// A full circle; Dir true means Approximate runs counter-clockwise.
class T2DCircle : public T2DElement {
public:
  T2DCircle() : T2DElement(T2DElementType::etCircle) {}
  explicit T2DCircle(double Rad) : T2DElement(T2DElementType::etCircle), CirRadius(Rad) {}

  using T2DElement::Intersect;
  using T2DElement::Transform;

  std::unique_ptr<T2DElement> CreateNew() const override { return std::make_unique<T2DCircle>(); }
  void Assign(const T2DElement& Src) override;
  void Draw(T2DDrawTarget& Target, double Accuracy) const override;
  void Approximate(double Accuracy, TVectorList& Points, double zVal) const override;
  double ObjLength() const override;
  void Gabarits(T2DPoint& Min, T2DPoint& Max) const override;
  T2DPoint ClosestPoint(const T2DPoint& P) const override;
  void Move(const T2DPoint& Dir) override;
  // The radius scales by the length of the image of the X axis.
  void Transform(const T2DMatrix& Mt) override;
  void InvertDirection() override { Dir = !Dir; }

  int Intersect(const T2DLine& Line, T2DPoint& P1, T2DPoint& P2) const;
  int Intersect(const T2DCircle& Circle, T2DPoint& P1, T2DPoint& P2) const;
  int Intersect(const T2DArc& Arc, T2DPoint& P1, T2DPoint& P2) const;

  T2DPoint Center;
  double CirRadius = 0;
  bool Dir = false;
};

// An ellipse about Center with its major axis in the direction MajorAxisAngle.
class T2DEllipse : public T2DElement {
public:
  T2DEllipse() : T2DElement(T2DElementType::etEllipse) {}
  T2DEllipse(const T2DPoint& ACenter, double AMajorRadius, double AMinorRadius, double AMajorAxisAngle)
      : T2DElement(T2DElementType::etEllipse), Center(ACenter), MajorRadius(AMajorRadius), MinorRadius(AMinorRadius),
        MajorAxisAngle(AMajorAxisAngle) {}

  using T2DElement::Intersect;
  using T2DElement::Transform;

  std::unique_ptr<T2DElement> CreateNew() const override { return std::make_unique<T2DEllipse>(); }
  void Assign(const T2DElement& Src) override;
  void Draw(T2DDrawTarget& Target, double Accuracy) const override;
  // The polyline of Draw, counter-clockwise for Dir true, clockwise otherwise.
  void Approximate(double Accuracy, TVectorList& Points, double zVal) const override;
  double ObjLength() const override;
  // A bound: Center -/+ MajorRadius on both axes.
  void Gabarits(T2DPoint& Min, T2DPoint& Max) const override;
  T2DPoint ClosestPoint(const T2DPoint& P) const override;
  void Move(const T2DPoint& Dir) override;
  // Any affine map: the image ellipse's centre, axes and angle; a reflection
  // flips Dir.
  void Transform(const T2DMatrix& Mt) override;
  void InvertDirection() override { Dir = !Dir; }

  // Rotate by MajorAxisAngle, then move to Center.
  T2DMatrix TransformFromAxisAligned() const;
  T2DMatrix TransformToAxisAligned() const;
  // Maps the unit circle onto the ellipse.
  T2DMatrix TransformFromCircle() const;
  T2DMatrix TransformToCircle() const;
  int Intersect(const T2DLine& Line, T2DPoint& P1, T2DPoint& P2) const;
  int Intersect(const T2DEllipse& Ellipse, T2DPoint& P1, T2DPoint& P2, T2DPoint& P3, T2DPoint& P4) const;

  T2DPoint Center;
  double MajorRadius = 0;
  double MinorRadius = 0;
  double MajorAxisAngle = 0;
  bool Dir = false;

private:
  // The points of the polyline at t = k * Step, k = 0..n.
  std::vector<T2DPoint> Polyline(double Accuracy, bool CounterClockwise) const;
};

// ---------------------------------------------------------------------------
// Element lists

// An ordered list of elements, itself an element, used as a contour: lines
// and arcs whose ends meet in order, or a single circle or ellipse.
//
// While OwnsObjects is true the list frees its elements on Delete, NilElem,
// Clear and destruction, and becomes the Owner of elements given to Add and
// Insert; otherwise it only holds references.
class T2DElemList : public T2DElement {
public:
  T2DElemList() : T2DElement(T2DElementType::etList) {}
  ~T2DElemList() override;

  using T2DElement::Transform;

  std::unique_ptr<T2DElement> CreateNew() const override { return std::make_unique<T2DElemList>(); }
  // From another list only: its OwnsObjects, and copies of its elements when
  // that is true, else the same element objects.
  void Assign(const T2DElement& Src) override;
  void Draw(T2DDrawTarget& Target, double Accuracy) const override;
  void Approximate(double Accuracy, TVectorList& Points, double zVal) const override;
  double ObjLength() const override;
  void Gabarits(T2DPoint& Min, T2DPoint& Max) const override;
  // The nearest of the elements' nearest points; P itself for an empty list.
  T2DPoint ClosestPoint(const T2DPoint& P) const override;
  void Move(const T2DPoint& Dir) override;
  void Transform(const T2DMatrix& Mt) override;
  // Inverts every element and reverses their order.
  void InvertDirection() override;

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }
  int Count() const { return static_cast<int>(FList.size()); }
  T2DElement* Objects(int Index) const;
  // Stores a reference; neither frees the old element nor sets an owner.
  void SetObjects(int Index, T2DElement* Value);
  T2DElement* First() const { return Objects(0); }
  T2DElement* Last() const { return Objects(Count() - 1); }
  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }

  // Appends and returns the index; an owning list takes the element over.
  int Add(T2DElement* Obj) {
    FList.push_back(Obj);
    // Own, spelt out: lists are filled element by element in the contour
    // algorithms.
    if (FOwnsObjects && Obj) Obj->FOwner = this;
    return Count() - 1;
  }
  int Add(std::unique_ptr<T2DElement> Obj) { return Add(Obj.release()); }
  void Insert(int Index, T2DElement* Obj);
  int AddCopy(const T2DElement& Obj);
  // Appends copies (Copy true) or the same objects of List.
  void AddList(const T2DElemList& List, bool Copy);
  // Moves the entries of From to the end of this list (the same objects, in
  // one step; an empty list takes over From's room) and leaves From empty
  // without freeing anything. An owning list becomes their owner.
  void TakeItems(T2DElemList& From);
  T2DElemList* AddNewList();
  void Exchange(int Index1, int Index2);
  int IndexOf(const T2DElement* Obj) const;
  // Removes the entry, freeing the element when owning.
  void Delete(int Index);
  // Delete(IndexOf(Obj)); nothing when absent.
  void Delete(const T2DElement* Obj);
  // Removes the entry without freeing it; its Owner is left as it was.
  T2DElement* Extract(int Index);
  // Frees the element when owning and leaves nullptr in its place.
  void NilElem(int Index);
  void Clear();
  // The first element strictly nearer to Pos than Distance (which drops to
  // each distance taken); true when any was.
  bool FindNearestObject(const T2DPoint& Pos, double& Distance, T2DElement*& Obj) const;

  T2DLine* AddLine(double x1, double y1, double x2, double y2);
  T2DLine* AddLine(const T2DPoint& P1, const T2DPoint& P2);
  T2DCircle* AddCircle(double xc, double yc, double Rad);
  T2DCircle* AddCircle(const T2DPoint& Pc, double Rad);
  T2DArc* AddArc(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& Center, bool Dir);
  // The arc through three points; false and nothing added when there is none.
  bool AddArc3(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& P3);
  // Four lines counter-clockwise from Min.
  void AddRectangle(const T2DPoint& Min, const T2DPoint& Max);
  void AddRectangle(double x1, double y1, double x2, double y2);
  void AddRectangle(double Width, double Height);
  // Four lines and four counter-clockwise corner arcs, from the bottom edge.
  void AddRoundRect(double x1, double y1, double x2, double y2, double Rad);

  // Ray-crossing test with a random direction; a point on the contour may go
  // either way. A single element other than a circle or ellipse raises.
  bool IsPointInside(const T2DPoint& P) const;
  bool IsClosedContour() const;
  bool IsContourRectangle() const;
  // The interior of the closed contour lies to the right of travel (clockwise).
  bool IsClockOtherWise() const;
  // Moves one chain of connected elements, oriented along its first element,
  // to the end of Dest. With Closet the result says whether the chain closed.
  bool FindContour(T2DElemList& Dest, bool Closet);
  // Regroups the list into its chains; true when every element was reached.
  bool OrderContours(bool Closet);

private:
  void CheckIndex(int Index) const;
  void Own(T2DElement* Obj);
  void FreeOwned(T2DElement* Obj);

  std::vector<T2DElement*> FList;
  bool FOwnsObjects = true;
};

// The casts by kind, checked here and raising out of line.
inline T2DLine& T2DElement::AsLine() {
  return CastTo<T2DLine>(T2DElementType::etLine);
}
inline const T2DLine& T2DElement::AsLine() const {
  return CastTo<T2DLine>(T2DElementType::etLine);
}
inline T2DArc& T2DElement::AsArc() {
  return CastTo<T2DArc>(T2DElementType::etArc);
}
inline const T2DArc& T2DElement::AsArc() const {
  return CastTo<T2DArc>(T2DElementType::etArc);
}
inline T2DCircle& T2DElement::AsCircle() {
  return CastTo<T2DCircle>(T2DElementType::etCircle);
}
inline const T2DCircle& T2DElement::AsCircle() const {
  return CastTo<T2DCircle>(T2DElementType::etCircle);
}
inline T2DEllipse& T2DElement::AsEllipse() {
  return CastTo<T2DEllipse>(T2DElementType::etEllipse);
}
inline const T2DEllipse& T2DElement::AsEllipse() const {
  return CastTo<T2DEllipse>(T2DElementType::etEllipse);
}
inline T2DElemList& T2DElement::AsList() {
  return CastTo<T2DElemList>(T2DElementType::etList);
}
inline const T2DElemList& T2DElement::AsList() const {
  return CastTo<T2DElemList>(T2DElementType::etList);
}

// The crossings that IsPointInside counts for one element on the ray P + t*D
// (D.x, D.y > 0): a circle counts once when P lies inside it, whatever D.
int ElementRayCrossings(const T2DElement& E, const T2DPoint& P, const T2DPoint& D);

// ---------------------------------------------------------------------------
// Transform object and point list

// An affine transform built by post-multiplication: the operation added last
// is the first one applied to a point.
class T2DTransform {
public:
  const T2DMatrix& Matrix() const { return FMatrix; }
  void SetMatrix(const T2DMatrix& Value) { FMatrix = Value; }

  void LoadIdentity() { FMatrix = Identity2DMatrix; }
  void Multiply(const T2DMatrix& Mt);
  void Translate(double Dx, double Dy);
  void Translate(const T2DPoint& Dir);
  void Rotate(double Angle);
  // A rotation about Center.
  void Rotate(const T2DPoint& Center, double Angle);
  void Scale(double Sx, double Sy);
  void Scale(double S);
  // The inverse; the identity when singular.
  void Invert();
  T2DPoint Transform(const T2DPoint& P) const;

private:
  T2DMatrix FMatrix;
};

class T2DPointList : public TFastList<T2DPoint> {
public:
  using TFastList<T2DPoint>::Add;
  int Add(double x, double y) { return Add(T2DPoint{x, y}); }
  // Takes every point strictly nearer to Pos than the bound (Distance at
  // first, then each distance taken) into Dest; true when any was.
  bool FindClosestPoint(const T2DPoint& Pos, double Distance, T2DPoint& Dest) const;
};

} // namespace orv
