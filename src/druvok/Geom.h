// Plane geometry of the print kernel: the shared records (points, segments,
// circles, arcs, colours), directions and angles, distances, point-on-curve
// tests, intersections and nearest points.
//
// The intersection routines report through an 8-bit code that is input and
// output at once: on input 0 asks for points on the given segments and arcs
// only, nonzero for points on the whole lines or circles; on output it holds
// the number of points (0, 1, 2) or one of the special values below.
#pragma once

#include <cstdint>

namespace orv::druvok {

struct Pnt {
  double xp = 0, yp = 0;
};
struct LIN {
  double xl1 = 0, yl1 = 0, xl2 = 0, yl2 = 0;
};
struct OKR {
  double XOC = 0, YOC = 0, RO = 0;
};
// ORN nonzero: counter-clockwise from the start to the end.
struct DUGA {
  uint8_t ORN = 0;
  double XD1 = 0, YD1 = 0, XD2 = 0, YD2 = 0, XDC = 0, YDC = 0;
};
struct TPColor {
  uint32_t Color = 0;
  uint8_t PoSloy = 0;
};

// Special intersection codes.
constexpr uint8_t CodeDisjoint = 5;      // parallel lines / concentric circles of other radii
constexpr uint8_t CodeSameCircle = 254;  // the same circle
constexpr uint8_t CodeOverlapping = 255; // collinear segments, one inside the other

// The fixed tolerances of the routines below (the kernel tolerance EpsRawn
// lives in the kernel state).
constexpr double AngleDiffEps = 0.0001;   // DirectionAngle, tangency
constexpr double SegmentMargin = 0.00012; // PointOnSegment
constexpr double ArcRadiusEps = 0.0005;   // PointOnArc
constexpr double DeterminantEps = 1e-6;   // SolveLinear2x2
constexpr double TrigZeroEps = 1e-9;      // PolarPoint
constexpr double DiscriminantEps = 0.00001;
constexpr double FarDistance = 1e21;

double DirectionAngle(Pnt p1, Pnt p2);
double VectorAngle(double dy, double dx);
int32_t RadToDegInt(double angle);
double PointDistance(Pnt p1, Pnt p2);
bool SamePoint(Pnt p1, Pnt p2);
bool SameReal(double a, double b);
int SignOf(double x);
Pnt MidPoint(Pnt p1, Pnt p2);
Pnt SegmentMidPoint(const LIN& seg);
Pnt PolarPoint(Pnt p, double d, double angle);
void PolarTowards(Pnt p, Pnt& q, double d);
double ArcSweepAngle(const DUGA& arc);
Pnt ArcMidPoint(const DUGA& arc);

inline Pnt SegStart(const LIN& s) {
  return {s.xl1, s.yl1};
}
inline Pnt SegEnd(const LIN& s) {
  return {s.xl2, s.yl2};
}
inline LIN MakeLin(Pnt a, Pnt b) {
  return {a.xp, a.yp, b.xp, b.yp};
}
inline Pnt ArcStart(const DUGA& a) {
  return {a.XD1, a.YD1};
}
inline Pnt ArcEnd(const DUGA& a) {
  return {a.XD2, a.YD2};
}
inline Pnt ArcCentre(const DUGA& a) {
  return {a.XDC, a.YDC};
}
double ArcRadius(const DUGA& a);

void LineEquation(const LIN& seg, double& A, double& B, double& C);
void SolveLinear2x2(bool& ok, double& x, double& y, double A1, double B1, double C1, double A2, double B2, double C2);
void FootOfPerpendicular(const LIN& seg, Pnt p, Pnt& foot);
bool PointOnLine(Pnt p, Pnt a, Pnt b);
bool PointOnSegment(Pnt p, const LIN& seg);
void PerpendicularToSegment(int mode, Pnt p, const LIN& seg, Pnt& foot, double& distance);

bool PointOnArc(Pnt p, const DUGA& arc);
void NearestOnCircle(Pnt p, const OKR& circle, double& distance, Pnt& nearest);
void NearestOnArc(int mode, Pnt p, const DUGA& arc, Pnt& nearest, double& distance);
void IntersectSegments(const LIN& seg1, const LIN& seg2, uint8_t& code, Pnt& point);
void IntersectLineCircle(const OKR& circle, uint8_t& code, Pnt& p1, Pnt& p2, Pnt point, double angle);
void IntersectLineCircleAtAngle(const OKR& circle, const LIN& seg, uint8_t& code, Pnt& p1, Pnt& p2, double angle);
void IntersectSegmentCircle(const OKR& circle, const LIN& seg, uint8_t& code, Pnt& p1, Pnt& p2);
void IntersectSegmentArc(const DUGA& arc, const LIN& seg, uint8_t& code, Pnt& p1, Pnt& p2);
void IntersectCircles(const OKR& c1, const OKR& c2, uint8_t& code, Pnt& p1, Pnt& p2);
void IntersectCircleArc(const OKR& circle, const DUGA& arc, uint8_t& code, Pnt& p1, Pnt& p2);
void IntersectArcs(const DUGA& arc1, const DUGA& arc2, uint8_t& code, Pnt& p1, Pnt& p2);
void FilterArcPoints(uint8_t n, Pnt q1, Pnt q2, Pnt& p1, Pnt& p2, uint8_t& code, const DUGA& arc);

} // namespace orv::druvok
