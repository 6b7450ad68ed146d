// The 2D elements: line, arc, circle, ellipse, and their intersections.
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "geometry/EllipseMath.h"
#include "geometry/Geometry2D.h"

namespace orv {

namespace {

// Serves in two units: AngleOnArc uses it as radians and From3Points as a length, so a change
// shifts both tests.
constexpr double Tolerance = 0.001;
// Bounds the segment parameter t, which has no unit, and in T2DEllipse::Transform the ratio of
// spread to mean. Neither use depends on the size of the drawing.
constexpr double ParamZero = 1e-10;
constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

// The slack lets a crossing exactly at a segment end pass when rounding puts t just outside 0..1,
// say at 1 + 1e-12. A NaN fails both comparisons and is rejected.
bool AcceptSegmentParam(double t) {
  return -ParamZero < t && t < 1 + ParamZero;
}

// Ends the primitive even when the vertices are interrupted.
class TPrimitiveScope {
public:
  // FTarget is bound before the body runs, so Begin already goes through the member. The target
  // has to outlive the scope, because the destructor calls End on it.
  TPrimitiveScope(T2DDrawTarget& Target, T2DDrawTarget::TPrimitive Mode) : FTarget(Target) { FTarget.Begin(Mode); }
  ~TPrimitiveScope() { FTarget.End(); }
  // A copy would call End a second time for a single Begin.
  TPrimitiveScope(const TPrimitiveScope&) = delete;
  TPrimitiveScope& operator=(const TPrimitiveScope&) = delete;

private:
  T2DDrawTarget& FTarget;
};

// Takes the points ready made, so that nothing but Vertex calls happens between Begin and End.
void DrawStrip(T2DDrawTarget& Target, const std::vector<T2DPoint>& Points) {
  TPrimitiveScope strip(Target, T2DDrawTarget::TPrimitive::LineStrip);
  for (const T2DPoint& p : Points)
    Target.Vertex(p);
}

void AppendPoints(TVectorList& Points, const std::vector<T2DPoint>& Polyline, double zVal) {
  for (const T2DPoint& p : Polyline)
    Points.Add(p.x, p.y, zVal);
}

// Points Center + R*(cos t, sin t) for t = Start + k*Step, k = 0..Count.
std::vector<T2DPoint> CirclePoints(const T2DPoint& Center, double R, double Start, double Step, int Count) {
  // Count is the number of chords, so Count + 1 points come back; with a full turn as Count * Step
  // the last one falls on the first again. Each angle is computed from k instead of being summed
  // up, which keeps rounding errors from growing along the strip.
  std::vector<T2DPoint> points;
  points.reserve(Count + 1);
  for (int k = 0; k <= Count; ++k)
    points.push_back(PointOnCircle2D(Center, R, Start + k * Step));
  return points;
}

// The unit circle (cos(2pi k/n), sin(2pi k/n)), k = 0..n-1, for the
// chord counts that circle approximation uses most.
constexpr int FirstTabledCount = 10;
// Widening this range makes the table larger without further edits, as both the array size and the
// check in UnitCirclePoint derive from the two constants.
constexpr int LastTabledCount = 16;

// Builds all the tables on the first call and keeps them until the program ends, so the returned
// reference stays valid. Count must lie within FirstTabledCount..LastTabledCount: it is turned
// into an array index without a check, and UnitCirclePoint tests it beforehand.
const std::vector<T2DPoint>& UnitCircleTable(int Count) {
  static const auto tables = [] {
    std::array<std::vector<T2DPoint>, LastTabledCount - FirstTabledCount + 1> result;
    for (int n = FirstTabledCount; n <= LastTabledCount; ++n)
      for (int k = 0; k < n; ++k)
        result[n - FirstTabledCount].push_back(PolarPoint2D(1, k * TwoPi / n));
    return result;
  }();
  return tables[Count - FirstTabledCount];
}

// The unit-circle point k of n, counter-clockwise or clockwise from angle 0.
T2DPoint UnitCirclePoint(int k, int n, bool CounterClockwise) {
  // Clockwise points are the counter-clockwise ones mirrored in the x axis, since cos(-t) = cos t
  // and sin(-t) = -sin t. For n = 12 and k = 3 the table holds (0, 1), and the clockwise answer is
  // (0, -1). One table thus serves both directions.
  T2DPoint p;
  if (n >= FirstTabledCount && n <= LastTabledCount) {
    p = UnitCircleTable(n)[k];
    if (!CounterClockwise) p.y = -p.y;
  } else {
    p = PolarPoint2D(1, (CounterClockwise ? k : -k) * TwoPi / n);
  }
  return p;
}

} // namespace

// ---------------------------------------------------------------------------
// T2DElement

void T2DElement::Gabarits(T2DPoint& Min, T2DPoint& Max) const {
  // The fallback box for an element without an extent of its own; T2DElemList also uses it when it
  // is empty. Size then gives 2 by 2, not zero.
  Min = {-1, -1};
  Max = {1, 1};
}

// CreateNew has to return the same dynamic type as this element: the Assign methods test the
// source with dynamic_cast and silently do nothing on a mismatch, which would leave the copy with
// its initial values.
std::unique_ptr<T2DElement> T2DElement::MakeCopy() const {
  std::unique_ptr<T2DElement> copy = CreateNew();
  copy->Assign(*this);
  return copy;
}

// Tests for any nonzero result, not just a positive one, so a negative code handed through by
// Intersect counts as an intersection too.
bool T2DElement::IsIntersected(const T2DElement& Obj) const {
  T2DPoint p1, p2;
  return Intersect(Obj, p1, p2) != 0;
}

T2DPoint T2DElement::Size() const {
  T2DPoint min, max;
  Gabarits(min, max);
  return max - min;
}

// Rests wholly on the virtual ClosestPoint, so a new element kind gets its distance from that one
// method.
double T2DElement::DistanceToPoint(const T2DPoint& P) const {
  return Distance2D(P, ClosestPoint(P));
}

void T2DElement::Transform(const T2DTransform& Transform) {
  // The parameter hides the method of the same name, hence the explicit this.
  this->Transform(Transform.Matrix());
}

void T2DElement::RaiseInvalidType() const {
  throw E2DError::CreateInvalidElType(*this);
}

// ---------------------------------------------------------------------------
// Element-element intersection

namespace {

// Second half of a double dispatch: T2DElement::Intersect has settled the kind of the first
// element, this switch settles the second. The As... calls supply the exact static types, and
// these select the overload written for the pair.
int IntersectLine(const T2DLine& Line, const T2DElement& Obj, T2DPoint& P1, T2DPoint& P2) {
  switch (Obj.ElType()) {
  case T2DElementType::etLine: return Line.Intersect(Obj.AsLine(), P1) ? 1 : 0;
  case T2DElementType::etArc: return Obj.AsArc().Intersect(Line, P1, P2);
  case T2DElementType::etCircle: return Obj.AsCircle().Intersect(Line, P1, P2);
  case T2DElementType::etEllipse: return Obj.AsEllipse().Intersect(Line, P1, P2);
  default: throw E2DError::CreateInvalidElType(Obj);
  }
}

// For two arcs the roles are swapped and Obj becomes the receiver, so P1 and P2 come in the order
// that call yields. Code that relies on which point is first has to allow for this.
int IntersectArc(const T2DArc& Arc, const T2DElement& Obj, T2DPoint& P1, T2DPoint& P2) {
  switch (Obj.ElType()) {
  case T2DElementType::etLine: return Arc.Intersect(Obj.AsLine(), P1, P2);
  case T2DElementType::etArc: return Obj.AsArc().Intersect(Arc, P1, P2);
  case T2DElementType::etCircle: return Obj.AsCircle().Intersect(Arc, P1, P2);
  case T2DElementType::etEllipse: return 0;
  default: throw E2DError::CreateInvalidElType(Obj);
  }
}

int IntersectCircle(const T2DCircle& Circle, const T2DElement& Obj, T2DPoint& P1, T2DPoint& P2) {
  switch (Obj.ElType()) {
  case T2DElementType::etLine: return Circle.Intersect(Obj.AsLine(), P1, P2);
  case T2DElementType::etArc: return Circle.Intersect(Obj.AsArc(), P1, P2);
  case T2DElementType::etCircle: return Obj.AsCircle().Intersect(Circle, P1, P2);
  case T2DElementType::etEllipse: return 0;
  default: throw E2DError::CreateInvalidElType(Obj);
  }
}

int IntersectEllipse(const T2DEllipse& Ellipse, const T2DElement& Obj, T2DPoint& P1, T2DPoint& P2) {
  switch (Obj.ElType()) {
  case T2DElementType::etLine: return Ellipse.Intersect(Obj.AsLine(), P1, P2);
  case T2DElementType::etEllipse: {
    // Two ellipses can meet in up to four points, but this interface has room for two. The third
    // and fourth are dropped and the count is cut to 2, so 4 crossings are reported as 2; the
    // five-point overload gives them all.
    T2DPoint p3, p4;
    int n = Ellipse.Intersect(Obj.AsEllipse(), P1, P2, p3, p4);
    return n < 3 ? n : 2;
  }
  default: return 0;
  }
}

} // namespace

// Switches on the stored FElType instead of a virtual call, so a new kind needs a case here and in
// each of the four helpers. Only the first "count" points are meaningful afterwards; the others
// may hold rejected candidates.
int T2DElement::Intersect(const T2DElement& Obj, T2DPoint& P1, T2DPoint& P2) const {
  switch (FElType) {
  case T2DElementType::etLine: return IntersectLine(AsLine(), Obj, P1, P2);
  case T2DElementType::etArc: return IntersectArc(AsArc(), Obj, P1, P2);
  case T2DElementType::etCircle: return IntersectCircle(AsCircle(), Obj, P1, P2);
  case T2DElementType::etEllipse: return IntersectEllipse(AsEllipse(), Obj, P1, P2);
  default: throw E2DError::CreateInvalidElType(*this);
  }
}

// ---------------------------------------------------------------------------
// T2DLine

void T2DLine::Assign(const T2DElement& Src) {
  // A source of another type leaves the line as it was. The owner is not among the copied fields,
  // so a copy never claims to belong to the source's list.
  auto src = dynamic_cast<const T2DLine*>(&Src);
  if (!src) return;
  Pos1 = src->Pos1;
  Pos2 = src->Pos2;
  Data = src->Data;
}

void T2DLine::Draw(T2DDrawTarget& Target, double Accuracy) const {
  // Accuracy plays no part: two vertices are exact for a straight segment.
  TPrimitiveScope lines(Target, T2DDrawTarget::TPrimitive::Lines);
  Target.Vertex(Pos1);
  Target.Vertex(Pos2);
}

void T2DLine::Approximate(double Accuracy, TVectorList& Points, double zVal) const {
  Points.Add(Pos1.x, Pos1.y, zVal);
  Points.Add(Pos2.x, Pos2.y, zVal);
}

double T2DLine::ObjLength() const {
  return Distance2D(Pos1, Pos2);
}

void T2DLine::Gabarits(T2DPoint& Min, T2DPoint& Max) const {
  Min = Min2D(Pos1, Pos2);
  Max = Max2D(Pos1, Pos2);
}

T2DPoint T2DLine::ClosestPoint(const T2DPoint& P) const {
  return ClosestPointOnSegment2D(P, Pos1, Pos2);
}

void T2DLine::Move(const T2DPoint& Dir) {
  Pos1 = Pos1 + Dir;
  Pos2 = Pos2 + Dir;
}

void T2DLine::Transform(const T2DMatrix& Mt) {
  Pos1 = Transform2DPoint(Pos1, Mt);
  Pos2 = Transform2DPoint(Pos2, Mt);
}

void T2DLine::InvertDirection() {
  std::swap(Pos1, Pos2);
}

bool T2DLine::Intersect(const T2DLine& Line, T2DPoint& P) const {
  return SegmentsIntersection2D(Pos1, Pos2, Line.Pos1, Line.Pos2, P);
}

T2DPoint T2DLine::LineCenter() const {
  return MidPoint2D(Pos1, Pos2);
}
T2DPoint T2DLine::LineDir() const {
  return Pos2 - Pos1;
}

T2DPoint T2DLine::NormDir() const {
  T2DPoint d = LineDir();
  d.Normalize();
  return d;
}

double T2DLine::LineAngle() const {
  return DirectionAngle2D(Pos1, Pos2);
}

// ---------------------------------------------------------------------------
// T2DArc

void T2DArc::Assign(const T2DElement& Src) {
  auto src = dynamic_cast<const T2DArc*>(&Src);
  if (!src) return;
  Pos1 = src->Pos1;
  Pos2 = src->Pos2;
  Center = src->Center;
  ArcDir = src->ArcDir;
  Data = src->Data;
}

// The radius is not stored but measured from Pos1, so Pos2 is expected to lie at the same distance
// from Center. Code that moves one of the three points must keep that true.
double T2DArc::ArcRadius() const {
  return Distance2D(Pos1, Center);
}
double T2DArc::Pos1Angle() const {
  return DirectionAngle2D(Center, Pos1);
}
double T2DArc::Pos2Angle() const {
  return DirectionAngle2D(Center, Pos2);
}

T2DPoint T2DArc::Pos1Dir() const {
  T2DPoint d = Pos1 - Center;
  d.Normalize();
  return d;
}

T2DPoint T2DArc::Pos2Dir() const {
  T2DPoint d = Pos2 - Center;
  d.Normalize();
  return d;
}

// The arccosine gives the smaller angle between the end directions, 0..Pi; the sign of the cross
// product u1 / u2 tells whether that is the side the arc runs on. With ends at 0 and 90 degrees, a
// counter-clockwise arc gives 90 and a clockwise one 360 - 90 = 270.
double T2DArc::ArcAngle() const {
  T2DPoint u1 = Pos1Dir(), u2 = Pos2Dir();
  // Rounding can lift the dot product of two unit vectors slightly above 1, where acos would
  // return NaN.
  double c = std::acos(std::clamp(u1 * u2, -1.0, 1.0));
  return ((u1 / u2 > 0) == ArcDir) ? c : TwoPi - c;
}

bool T2DArc::AngleOnArc(double Angle) const {
  return AngleOnArc(Angle, Pos1Angle(), Pos2Angle());
}

bool T2DArc::AngleOnArc(double Angle, double StartAngle, double EndAngle) const {
  double a = NormalizeAngle2Pi(Angle);
  const double s = StartAngle;
  double e = EndAngle;
  // Lifts the angle and the end past the start, so that an arc over angle 0 becomes one plain
  // interval. In degrees, an arc from 350 to 10 gets e = 370, and an angle of 5 becomes 365, which
  // lies between them.
  if (a < s - Tolerance) a += TwoPi;
  if (e < s) e += TwoPi;
  if (ArcDir) return s - Tolerance < a && a < e + Tolerance;
  // A clockwise arc covers what the counter-clockwise sweep from s to e leaves out, so it takes
  // angles from e upward. The first test adds back the slack just after s.
  return a < s + Tolerance || a > e - Tolerance;
}

// P must already lie on the circle; only the side of the chord Pos1-Pos2 is tested, without any
// angles. With ends (1, 0) and (0, 1), the point (0.707, 0.707) gives a cross product of about
// -0.41 and is on the counter-clockwise arc, while (-1, 0) gives 2 and is not.
bool T2DArc::PointOnCircleOnArc(const T2DPoint& P) const {
  // SamePoint2D and PointsTurnLeft spelt out: the crossings of the splits
  // ask this for every pair.
  if (P == Pos1 || P == Pos2) return true;
  return ((Pos1 - P) / (Pos2 - P) > 0) != ArcDir;
}

// The middle of the curve itself, not the centre of its circle, which is the field Center.
T2DPoint T2DArc::ArcCenter() const {
  double half = ArcAngle() / 2;
  return PointOnCircle2D(Center, ArcRadius(), Pos1Angle() + (ArcDir ? half : -half));
}

double T2DArc::ObjLength() const {
  return ArcRadius() * ArcAngle();
}

// Both steps belong together: swapping the ends alone would describe the rest of the circle
// instead of the same arc run backwards.
void T2DArc::InvertDirection() {
  std::swap(Pos1, Pos2);
  InvertDir();
}

void T2DArc::Move(const T2DPoint& Dir) {
  Pos1 = Pos1 + Dir;
  Pos2 = Pos2 + Dir;
  Center = Center + Dir;
}

// Only the three points are mapped, so the matrix must scale x and y alike; otherwise Pos1 and
// Pos2 end up at different distances from Center. A reflection reverses the sense of rotation, and
// without the flip the arc would cover the other side of the circle.
void T2DArc::Transform(const T2DMatrix& Mt) {
  Pos1 = Transform2DPoint(Pos1, Mt);
  Pos2 = Transform2DPoint(Pos2, Mt);
  Center = Transform2DPoint(Center, Mt);
  if (Mt.IsReflected()) InvertDir();
}

// Builds the arc from P1 to P3 with the current ArcDir, then measures how far P2 is from it. If P2
// is off the arc, it must be on the complementary one, and the direction is turned. The fields
// have to be set first because DistanceToPoint reads them. When no centre is found, the arc stays
// unchanged.
bool T2DArc::From3Points(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& P3) {
  T2DPoint c;
  if (!CircleCenterBy3Points(P1, P2, P3, c)) return false;
  Center = c;
  Pos1 = P1;
  Pos2 = P3;
  if (DistanceToPoint(P2) > Tolerance) InvertDir();
  return true;
}

// Needs Pos1, Pos2 and ArcDir set. The centre lies on the chord's perpendicular bisector, to the
// left for a counter-clockwise arc. A chord of 2 and an angle of 90 degrees give d = 1 / tan(45) =
// 1. Above 180 degrees the tangent is negative and the centre moves to the other side by itself.
// An angle of 0 has no centre and would divide by zero.
void T2DArc::CalcCenter(double AArcAngle) {
  double d = (Distance2D(Pos1, Pos2) / 2) / std::tan(AArcAngle / 2);
  double theta = DirectionAngle2D(Pos1, Pos2);
  Center = PointOnCircle2D(MidPoint2D(Pos1, Pos2), d, ArcDir ? theta + Pi / 2 : theta - Pi / 2);
}

void T2DArc::Gabarits(T2DPoint& Min, T2DPoint& Max) const {
  // Starts from the two ends and widens the box by the circle's rightmost, top, leftmost and
  // bottom points, each only if the arc passes through it.
  Min = Min2D(Pos1, Pos2);
  Max = Max2D(Pos1, Pos2);
  double r = ArcRadius();
  const struct {
    double Angle;
    T2DPoint Offset;
  } extremes[] = {{0, {r, 0}}, {Pi / 2, {0, r}}, {Pi, {-r, 0}}, {-Pi / 2, {0, -r}}};
  for (const auto& e : extremes) {
    if (!AngleOnArc(e.Angle)) continue;
    Min = Min2D(Min, Center + e.Offset);
    Max = Max2D(Max, Center + e.Offset);
  }
}

T2DPoint T2DArc::ClosestPoint(const T2DPoint& P) const {
  return ClosestPoint(P, Pos1Angle(), Pos2Angle());
}

// Projects P onto the circle along the ray from Center if that direction is on the arc; otherwise
// the nearer end is closest. The angles are parameters, so a caller with many points can compute
// them once, but they must match Pos1 and Pos2.
T2DPoint T2DArc::ClosestPoint(const T2DPoint& P, double StartAngle, double EndAngle) const {
  double a = DirectionAngle2D(Center, P);
  if (AngleOnArc(a, StartAngle, EndAngle)) return PointOnCircle2D(Center, ArcRadius(), a);
  return Distance2D(P, Pos1) < Distance2D(P, Pos2) ? Pos1 : Pos2;
}

namespace {

// Shared by Draw and Approximate, so both produce the same points. The signed step carries the
// direction: the list runs from Pos1 to Pos2 either way.
std::vector<T2DPoint> ArcPolyline(const T2DArc& Arc, double Accuracy) {
  double sweep = Arc.ArcAngle();
  double r = Arc.ArcRadius();
  int n = CalcArcSegments(10, 1000, Accuracy, r, sweep);
  double step = sweep / n;
  return CirclePoints(Arc.Center, r, Arc.Pos1Angle(), Arc.ArcDir ? step : -step, n);
}

} // namespace

void T2DArc::Draw(T2DDrawTarget& Target, double Accuracy) const {
  DrawStrip(Target, ArcPolyline(*this, Accuracy));
}

void T2DArc::Approximate(double Accuracy, TVectorList& Points, double zVal) const {
  AppendPoints(Points, ArcPolyline(*this, Accuracy), zVal);
}

int T2DArc::Intersect(const T2DLine& Line, T2DPoint& P1, T2DPoint& P2) const {
  return Intersect(*this, ArcRadius(), Line, P1, P2);
}

// The caller passes the radius so that it need not be measured again for each line; it must equal
// Arc.ArcRadius().
int T2DArc::Intersect(const T2DArc& Arc, double Radius, const T2DLine& Line, T2DPoint& P1, T2DPoint& P2) {
  T2DPoint d = Line.Pos2 - Line.Pos1;
  double t[2] = {};
  int n = LineCircleIntersectParams2D(Line.Pos1, d, Arc.Center, Radius, t[0], t[1]);
  // The slot moves on to P2 only after a point is accepted, so a rejected first candidate is
  // overwritten by the second and a single hit is always in P1.
  T2DPoint* slot = &P1;
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (!AcceptSegmentParam(t[i])) continue;
    *slot = Line.Pos1 + d * t[i];
    if (Arc.PointOnCircleOnArc(*slot)) {
      ++count;
      slot = &P2;
    }
  }
  return count;
}

namespace {

// Keeps those of the n points found that pass the filter, moving a lone
// second point into P1.
template <class TFilter> int FilterPoints(int n, T2DPoint& P1, T2DPoint& P2, TFilter OnBoth) {
  // A count of zero or less goes back unchanged, before either point is read. P2 is looked at only
  // when two points were found.
  if (n <= 0) return n;
  bool first = OnBoth(P1);
  if (n == 1) return first ? 1 : 0;
  bool second = OnBoth(P2);
  if (first) return second ? 2 : 1;
  if (!second) return 0;
  P1 = P2;
  return 1;
}

} // namespace

int T2DArc::Intersect(const T2DArc& Arc, T2DPoint& P1, T2DPoint& P2) const {
  return Intersect(*this, ArcRadius(), Arc, Arc.ArcRadius(), P1, P2);
}

int T2DArc::Intersect(const T2DArc& A, double RadiusA, const T2DArc& B, double RadiusB, T2DPoint& P1, T2DPoint& P2) {
  int n = CirclesIntersection2D(A.Center, B.Center, RadiusA, RadiusB, P1, P2);
  return FilterPoints(n, P1, P2, [&](const T2DPoint& p) { return A.PointOnCircleOnArc(p) && B.PointOnCircleOnArc(p); });
}

// ---------------------------------------------------------------------------
// T2DCircle

void T2DCircle::Assign(const T2DElement& Src) {
  auto src = dynamic_cast<const T2DCircle*>(&Src);
  if (!src) return;
  Center = src->Center;
  CirRadius = src->CirRadius;
  Dir = src->Dir;
  Data = src->Data;
}

double T2DCircle::ObjLength() const {
  return TwoPi * CirRadius;
}

void T2DCircle::Gabarits(T2DPoint& Min, T2DPoint& Max) const {
  Min = Center - CirRadius;
  Max = Center + CirRadius;
}

T2DPoint T2DCircle::ClosestPoint(const T2DPoint& P) const {
  // From the centre every point of the circle is equally near and there is no direction to follow,
  // so the point at angle 0 is chosen.
  if (SamePoint2D(P, Center)) return {Center.x + CirRadius, Center.y};
  return PointOnCircle2D(Center, CirRadius, DirectionAngle2D(Center, P));
}

void T2DCircle::Move(const T2DPoint& Dir) {
  Center = Center + Dir;
}

void T2DCircle::Transform(const T2DMatrix& Mt) {
  Center = Transform2DPoint(Center, Mt);
  // The length of (m11, m12) is the scale factor provided that the matrix scales x and y alike.
  // Rotation does not disturb it: doubling with a quarter turn has entries 0 and 2 in size, which
  // again gives 2.
  CirRadius *= std::sqrt(Mt.m11 * Mt.m11 + Mt.m12 * Mt.m12);
  if (Mt.IsReflected()) InvertDirection();
}

void T2DCircle::Draw(T2DDrawTarget& Target, double Accuracy) const {
  // Always drawn counter-clockwise; Dir matters only in Approximate, whose output keeps the order
  // of the points.
  int n = CalcArcSegments(10, 1000, Accuracy, CirRadius, TwoPi);
  DrawStrip(Target, CirclePoints(Center, CirRadius, 0, TwoPi / n, n));
}

void T2DCircle::Approximate(double Accuracy, TVectorList& Points, double zVal) const {
  int n = CalcArcSegments(10, 200, Accuracy, CirRadius, TwoPi);
  Points.SetCapacity(Points.Count() + n + 1);
  for (int k = 0; k < n; ++k) {
    T2DPoint u = UnitCirclePoint(k, n, Dir);
    Points.Add(Center.x + CirRadius * u.x, Center.y + CirRadius * u.y, zVal);
  }
  // Repeats the first point from the same expression instead of evaluating the angle 2*Pi, whose
  // sine is not exactly 0. The polyline therefore closes without a gap.
  Points.Add(Center.x + CirRadius, Center.y, zVal);
}

int T2DCircle::Intersect(const T2DLine& Line, T2DPoint& P1, T2DPoint& P2) const {
  return SegmentCircleIntersection2D(Line.Pos1, Line.Pos2, Center, CirRadius, P1, P2);
}

int T2DCircle::Intersect(const T2DCircle& Circle, T2DPoint& P1, T2DPoint& P2) const {
  return CirclesIntersection2D(Center, Circle.Center, CirRadius, Circle.CirRadius, P1, P2);
}

int T2DCircle::Intersect(const T2DArc& Arc, T2DPoint& P1, T2DPoint& P2) const {
  // Intersects the full circles first, then keeps the points on the arc; this circle needs no
  // filter of its own.
  int n = CirclesIntersection2D(Center, Arc.Center, CirRadius, Arc.ArcRadius(), P1, P2);
  return FilterPoints(n, P1, P2, [&](const T2DPoint& p) { return Arc.PointOnCircleOnArc(p); });
}

// ---------------------------------------------------------------------------
// T2DEllipse

void T2DEllipse::Assign(const T2DElement& Src) {
  auto src = dynamic_cast<const T2DEllipse*>(&Src);
  if (!src) return;
  Center = src->Center;
  MajorRadius = src->MajorRadius;
  MinorRadius = src->MinorRadius;
  MajorAxisAngle = src->MajorAxisAngle;
  Dir = src->Dir;
  Data = src->Data;
}

double T2DEllipse::ObjLength() const {
  // The formula is an approximation that meets both extremes: equal radii of 1 give 4 * 2^(1/s),
  // about 6.2832 or 2*Pi, and a minor radius of 0 gives 4 times the major one, the flat ellipse
  // run there and back.
  constexpr double s = 1.53492854;
  return 4 * std::pow(std::pow(MajorRadius, s) + std::pow(MinorRadius, s), 1 / s);
}

void T2DEllipse::Gabarits(T2DPoint& Min, T2DPoint& Max) const {
  // A square that holds the ellipse at any axis angle, provided MajorRadius is the larger radius.
  // With radii 5 and 1 it is 10 by 10, so it can be wider than the curve.
  Min = Center - MajorRadius;
  Max = Center + MajorRadius;
}

T2DPoint T2DEllipse::ClosestPoint(const T2DPoint& P) const {
  T2DPoint closest;
  // The axis-aligned frame is reached by shifting and turning alone, which keeps distances. Going
  // on to the unit circle would distort them and yield another point.
  EllipseClosestPoint(Transform2DPoint(P, TransformToAxisAligned()), closest, MajorRadius, MinorRadius);
  return Transform2DPoint(closest, TransformFromAxisAligned());
}

void T2DEllipse::Move(const T2DPoint& Dir) {
  Center = Center + Dir;
}

void T2DEllipse::Transform(const T2DMatrix& Mt) {
  // The image of the unit circle under L = Mt * R(angle) * S(a, b): its
  // semi-axes are the singular values of L, the major one along the
  // eigenvector of L*L^T with the larger eigenvalue.
  T2DMatrix shape = Multiply2DMatrix(Mt, TransformFromCircle());
  double p = shape.m11 * shape.m11 + shape.m21 * shape.m21;
  double q = shape.m12 * shape.m12 + shape.m22 * shape.m22;
  double r = shape.m11 * shape.m12 + shape.m21 * shape.m22;
  // The eigenvalues are mean + spread and mean - spread. A unit circle stretched to 1 in x and 3
  // in y has p = 1, q = 9, r = 0, hence mean 5, spread 4 and radii 3 and 1; atan2(0, -8) / 2 turns
  // the major axis to 90 degrees.
  double mean = (p + q) / 2, spread = std::hypot((p - q) / 2, r);
  // Keep the old major axis end where the new axes are not distinct (a circle)
  // or when its image is the major direction with the opposite sense.
  T2DPoint axisImage = Transform2DDir(PolarPoint2D(1, MajorAxisAngle), Mt);
  double angle = DirectionAngle2D({0, 0}, axisImage);
  if (spread > ParamZero * mean) {
    T2DPoint major = PolarPoint2D(1, std::atan2(2 * r, p - q) / 2);
    if (major * axisImage < 0) major = Negate2D(major);
    angle = DirectionAngle2D({0, 0}, major);
  }
  // The fields are changed only from here on, since the matrix and the axis image above are
  // computed from their old values.
  Center = Transform2DPoint(Center, Mt);
  MajorRadius = std::sqrt(mean + spread);
  // For a nearly flat ellipse rounding can make the difference slightly negative, and the square
  // root would then be NaN.
  MinorRadius = std::sqrt(std::max(mean - spread, 0.0));
  MajorAxisAngle = angle;
  if (Mt.IsReflected()) InvertDirection();
}

T2DMatrix T2DEllipse::TransformFromAxisAligned() const {
  // The right-hand matrix acts first: turn about the origin, then shift to Center. The inverse
  // therefore shifts back before it turns back.
  return Multiply2DMatrix(Create2DTranslationMatrix(Center.x, Center.y), Create2DRotationMatrix(MajorAxisAngle));
}

T2DMatrix T2DEllipse::TransformToAxisAligned() const {
  return Multiply2DMatrix(Create2DRotationMatrix(-MajorAxisAngle), Create2DTranslationMatrix(-Center.x, -Center.y));
}

T2DMatrix T2DEllipse::TransformFromCircle() const {
  return Multiply2DMatrix(TransformFromAxisAligned(), Create2DScaleMatrix(MajorRadius, MinorRadius));
}

// Points inside the ellipse land within length 1, which the containment tests on contours use.
// Both radii must be nonzero, as they are divisors.
T2DMatrix T2DEllipse::TransformToCircle() const {
  return Multiply2DMatrix(Create2DScaleMatrix(1 / MajorRadius, 1 / MinorRadius), TransformToAxisAligned());
}

std::vector<T2DPoint> T2DEllipse::Polyline(double Accuracy, bool CounterClockwise) const {
  // The larger radius decides the number of chords. The steps are equal on the unit circle, not
  // along the ellipse, and after mapping the points lie closer together near the ends of the major
  // axis.
  int n = CalcArcSegments(10, 1000, Accuracy, MajorRadius, TwoPi);
  double step = (CounterClockwise ? TwoPi : -TwoPi) / n;
  T2DMatrix m = TransformFromCircle();
  std::vector<T2DPoint> points;
  points.reserve(n + 1);
  for (int k = 0; k <= n; ++k)
    points.push_back(Transform2DPoint(PolarPoint2D(1, k * step), m));
  return points;
}

void T2DEllipse::Draw(T2DDrawTarget& Target, double Accuracy) const {
  DrawStrip(Target, Polyline(Accuracy, true));
}

void T2DEllipse::Approximate(double Accuracy, TVectorList& Points, double zVal) const {
  AppendPoints(Points, Polyline(Accuracy, Dir), zVal);
}

int T2DEllipse::Intersect(const T2DLine& Line, T2DPoint& P1, T2DPoint& P2) const {
  // An affine map keeps straight lines straight and the ellipse becomes the unit circle, so the
  // circle routine can do the work. The points come back in circle space and just those counted by
  // n are mapped to the drawing.
  T2DMatrix m = TransformFromCircle();
  T2DMatrix inv = Invert2DMatrix(m);
  int n = SegmentCircleIntersection2D(Transform2DPoint(Line.Pos1, inv), Transform2DPoint(Line.Pos2, inv), {0, 0}, 1, P1,
                                      P2);
  if (n > 0) P1 = Transform2DPoint(P1, m);
  if (n > 1) P2 = Transform2DPoint(P2, m);
  return n;
}

int T2DEllipse::Intersect(const T2DEllipse& Ellipse, T2DPoint& P1, T2DPoint& P2, T2DPoint& P3, T2DPoint& P4) const {
  return EllipsesIntersection(TransformToCircle(), Ellipse.TransformToCircle(), P1, P2, P3, P4);
}

} // namespace orv
