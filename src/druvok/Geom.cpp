/*
 * Computes angles, distances, nearest points and intersections for segments, circles and arcs. The
 * intersection functions reduce a pair to lines and full circles, solve that, then keep the points
 * that PointOnSegment or PointOnArc accepts. In most of them code is read as well as written: a
 * nonzero value on entry leaves out those tests, and on return it holds the number of points or a
 * special code. Where two points are found in turn, the first goes to p2 and the second to p1, an
 * order the callers rely on. Tolerances come from Drv().EpsRawn and fixed constants.
 */
#include "druvok/Geom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "druvok/DrvGlobals.h"

namespace orv::druvok {

namespace {
constexpr double Pi = std::numbers::pi;
// Read at each use, so a change of EpsRawn takes effect at once.
double Eps() {
  return Drv().EpsRawn;
}
double Hypot(Pnt a, Pnt b) {
  return std::sqrt((a.xp - b.xp) * (a.xp - b.xp) + (a.yp - b.yp) * (a.yp - b.yp));
}
} // namespace

// The result lies from 0 up to, but not including, 2 Pi, counter-clockwise from the x axis;
// coinciding points give 0.
double DirectionAngle(Pnt p1, Pnt p2) {
  double dx = p2.xp - p1.xp, dy = p2.yp - p1.yp;
  // Nearly level or upright directions give exact quarter turns, and dy / dx below is never
  // divided by a dx close to zero.
  bool cx = std::fabs(dx) > AngleDiffEps, cy = std::fabs(dy) > AngleDiffEps;
  if (!cx && !cy) return 0;
  if (!cy) return dx >= 0 ? 0 : Pi;
  if (!cx) return dy >= 0 ? Pi / 2 : 3 * Pi / 2;
  // The arctangent of the absolute slope gives the angle within a quarter turn and the signs
  // choose the quadrant: (-1, -1) gives Pi/4 and so 5 Pi/4.
  double a = std::atan(std::fabs(dy / dx));
  if (dx > 0) return dy > 0 ? a : 2 * Pi - a;
  return dy > 0 ? Pi - a : Pi + a;
}

// The arguments are the coordinates of a point, y first, and the angle is that from BazaPnt to the
// point.
double VectorAngle(double dy, double dx) {
  const Pnt base = Drv().BazaPnt;
  return DirectionAngle(base, {dx, dy});
}

int32_t RadToDegInt(double angle) {
  double d = angle * 180.0 / Pi;
  // Only values above 360 are brought down: 450 gives 90, while 360 stays 360 and negative angles
  // stay negative.
  if (d > 360) d -= 360 * std::trunc(d / 360);
  while (d > 360)
    d -= 360;
  return static_cast<int32_t>(std::nearbyint(d));
}

double PointDistance(Pnt p1, Pnt p2) {
  // Points within the tolerance get exactly 0, so callers may compare the result with zero.
  return SamePoint(p1, p2) ? 0.0 : Hypot(p1, p2);
}
bool SamePoint(Pnt p1, Pnt p2) {
  // Each coordinate is compared by itself, so the tolerance is a square and not a circle.
  return std::fabs(p1.xp - p2.xp) < Eps() && std::fabs(p1.yp - p2.yp) < Eps();
}
bool SameReal(double a, double b) {
  return std::fabs(b - a) < Eps();
}
int SignOf(double x) {
  // Zero counts as positive; the result is never 0.
  return x >= 0 ? 1 : -1;
}
Pnt MidPoint(Pnt p1, Pnt p2) {
  return {(p1.xp + p2.xp) / 2, (p1.yp + p2.yp) / 2};
}
Pnt SegmentMidPoint(const LIN& seg) {
  return MidPoint(SegStart(seg), SegEnd(seg));
}

Pnt PolarPoint(Pnt p, double d, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  // cos(Pi/2) comes out as a tiny number, not 0; clearing it keeps the other coordinate exactly
  // unchanged on a move along an axis.
  if (std::fabs(c) < TrigZeroEps) c = 0;
  if (std::fabs(s) < TrigZeroEps) s = 0;
  return {p.xp + d * c, p.yp + d * s};
}

void PolarTowards(Pnt p, Pnt& q, double d) {
  // The old q gives only the direction. If it coincides with p the direction is 0 and q ends d to
  // the right of p.
  q = PolarPoint(p, d, DirectionAngle(p, q));
}

double ArcRadius(const DUGA& a) {
  // Measured to the start point; the end point plays no part in the radius.
  return Hypot(ArcCentre(a), ArcStart(a));
}

double ArcSweepAngle(const DUGA& arc) {
  double s = arc.ORN != 0 ? 1 : -1;
  double a1 = DirectionAngle(ArcCentre(arc), ArcStart(arc));
  double a2 = DirectionAngle(ArcCentre(arc), ArcEnd(arc));
  // The end angle is moved a full turn when it does not lie ahead in the arc's direction. From 300
  // to 30 degrees with ORN set, 30 becomes 390 and the sweep is 90; with ORN 0 it is 270. Equal
  // start and end give a full circle.
  if ((a2 - a1) * s <= 0) a2 += 2 * Pi * s;
  return std::fabs(a2 - a1);
}

Pnt ArcMidPoint(const DUGA& arc) {
  double r = ArcRadius(arc);
  double half = ArcSweepAngle(arc) / 2;
  double a = DirectionAngle(ArcCentre(arc), ArcStart(arc)) + (arc.ORN != 0 ? half : -half);
  return {arc.XDC + r * std::cos(a), arc.YDC + r * std::sin(a)};
}

void LineEquation(const LIN& seg, double& A, double& B, double& C) {
  A = seg.yl1 - seg.yl2;
  B = seg.xl2 - seg.xl1;
  C = seg.yl2 * seg.xl1 - seg.yl1 * seg.xl2;
  double n = std::sqrt(A * A + B * B);
  // A segment shorter than the tolerance keeps its raw coefficients; otherwise A and B form a unit
  // normal and A x + B y + C is the signed distance from the line.
  if (n < Eps()) return;
  A /= n;
  B /= n;
  C /= n;
}

// Solves A x + B y = C by determinants, with C on the right-hand side. When the determinant is too
// small, x and y are left as they were.
void SolveLinear2x2(bool& ok, double& x, double& y, double A1, double B1, double C1, double A2, double B2, double C2) {
  double det = A1 * B2 - B1 * A2;
  if (std::fabs(det) < DeterminantEps) {
    ok = false;
    return;
  }
  ok = true;
  x = (C1 * B2 - B1 * C2) / det;
  y = (A1 * C2 - C1 * A2) / det;
}

void FootOfPerpendicular(const LIN& seg, Pnt p, Pnt& foot) {
  double dx = seg.xl2 - seg.xl1, dy = seg.yl2 - seg.yl1;
  double l2 = dx * dx + dy * dy;
  // A segment of no length leaves foot untouched, so callers give it a value first.
  if (l2 == 0) return;
  // t is not limited to 0..1, so the foot may lie beyond the ends: for (0, 0)-(10, 0) and the
  // point (12, 3), t is 1.2 and the foot (12, 0).
  double t = ((p.xp - seg.xl1) * dx + (p.yp - seg.yl1) * dy) / l2;
  foot = {seg.xl1 + t * dx, seg.yl1 + t * dy};
}

bool PointOnLine(Pnt p, Pnt a, Pnt b) {
  double len = Hypot(a, b);
  if (len < Eps()) return true;
  double cross = (b.xp - a.xp) * (p.yp - a.yp) - (b.yp - a.yp) * (p.xp - a.xp);
  // The cross product divided by the length is the distance from the line through a and b, which
  // has no ends here.
  return std::fabs(cross) / len < Eps();
}

bool PointOnSegment(Pnt p, const LIN& seg) {
  Pnt a = SegStart(seg), b = SegEnd(seg);
  if (SamePoint(a, b) || !PointOnLine(p, a, b)) return false;
  if (SamePoint(p, a) || SamePoint(p, b)) return true;
  // The margin is needed even for exact points: on a level segment both y limits are equal and the
  // strict comparisons would reject every point.
  return std::min(a.xp, b.xp) - SegmentMargin < p.xp && p.xp < std::max(a.xp, b.xp) + SegmentMargin &&
         std::min(a.yp, b.yp) - SegmentMargin < p.yp && p.yp < std::max(a.yp, b.yp) + SegmentMargin;
}

void PerpendicularToSegment(int mode, Pnt p, const LIN& seg, Pnt& foot, double& distance) {
  foot = p;
  FootOfPerpendicular(seg, p, foot);
  distance = PointDistance(foot, p);
  // Mode -1 accepts only a foot within the segment and a point off the line, and reports anything
  // else as FarDistance. Mode 1 falls back to the nearer end. Other modes keep the foot on the
  // endless line.
  if (mode == -1) {
    if (distance < Eps() || !PointOnSegment(foot, seg)) distance = FarDistance;
  } else if (mode == 1) {
    if (!PointOnSegment(foot, seg)) {
      double d1 = PointDistance(SegStart(seg), p), d2 = PointDistance(SegEnd(seg), p);
      if (d1 < d2) {
        foot = SegStart(seg);
        distance = d1;
      } else {
        foot = SegEnd(seg);
        distance = d2;
      }
    }
  }
}

bool PointOnArc(Pnt p, const DUGA& arc) {
  double r = ArcRadius(arc);
  if (std::fabs(PointDistance(ArcCentre(arc), p) - r) >= ArcRadiusEps) return false;
  // The ends are tested first, because a point at the start would give a sweep of a full turn
  // below and be rejected.
  if (SamePoint(p, ArcStart(arc)) || SamePoint(p, ArcEnd(arc))) return true;
  DUGA part = arc;
  // The arc is cut at p: p lies on it when the sweep from the start to p is no longer than the
  // whole.
  part.XD2 = p.xp;
  part.YD2 = p.yp;
  return ArcSweepAngle(part) <= ArcSweepAngle(arc);
}

void NearestOnCircle(Pnt p, const OKR& circle, double& distance, Pnt& nearest) {
  Pnt c{circle.XOC, circle.YOC};
  double dc = PointDistance(p, c);
  distance = std::fabs(dc - circle.RO);
  if (distance == 0) {
    nearest = p;
    return;
  }
  // For a point at the centre DirectionAngle gives 0, so the rightmost point of the circle is
  // taken.
  double a = DirectionAngle(c, p);
  nearest = {c.xp + circle.RO * std::cos(a), c.yp + circle.RO * std::sin(a)};
}

void NearestOnArc(int mode, Pnt p, const DUGA& arc, Pnt& nearest, double& distance) {
  Pnt c = ArcCentre(arc);
  double r = ArcRadius(arc);
  double len = Hypot(p, c);
  // At the centre every point of the arc is equally near and the division by len would fail, so
  // the start stands in.
  if (SameReal(len, 0))
    nearest = ArcStart(arc);
  else
    nearest = {c.xp + r * (p.xp - c.xp) / len, c.yp + r * (p.yp - c.yp) / len};
  distance = std::fabs(len - r);
  // The modes mean the same as in PerpendicularToSegment, with the arc in place of the segment.
  if (mode == -1) {
    if (distance < Eps() || !PointOnArc(nearest, arc)) distance = FarDistance;
  } else if (mode == 1 && !PointOnArc(nearest, arc)) {
    double d1 = PointDistance(ArcStart(arc), p), d2 = PointDistance(ArcEnd(arc), p);
    if (d1 < d2) {
      nearest = ArcStart(arc);
      distance = d1;
    } else {
      nearest = ArcEnd(arc);
      distance = d2;
    }
  }
}

void IntersectSegments(const LIN& seg1, const LIN& seg2, uint8_t& code, Pnt& point) {
  double A1, B1, C1, A2, B2, C2;
  LineEquation(seg1, A1, B1, C1);
  LineEquation(seg2, A2, B2, C2);
  bool ok;
  double x = 0, y = 0;
  // The equations are A·x + B·y + C = 0.
  SolveLinear2x2(ok, x, y, A1, B1, -C1, A2, B2, -C2);
  if (!ok) {
    // Parallel segments have no single crossing and point stays unset. They count as overlapping
    // when both ends of one lie on the other.
    bool inside = (PointOnSegment(SegStart(seg1), seg2) && PointOnSegment(SegEnd(seg1), seg2)) ||
                  (PointOnSegment(SegStart(seg2), seg1) && PointOnSegment(SegEnd(seg2), seg1));
    code = inside ? CodeOverlapping : CodeDisjoint;
    return;
  }
  point = {x, y};
  // A nonzero code on entry accepts the crossing of the endless lines; with 0 the point must lie
  // on both segments, otherwise code stays 0.
  if (code != 0 || (PointOnSegment(point, seg1) && PointOnSegment(point, seg2))) code = 1;
}

void IntersectLineCircle(const OKR& circle, uint8_t& code, Pnt& p1, Pnt& p2, Pnt point, double angle) {
  p1 = p2 = {0, 0};
  Pnt c{circle.XOC, circle.YOC};
  double cs = std::cos(angle), sn = std::sin(angle);
  LIN line{point.xp, point.yp, point.xp + cs, point.yp + sn};
  Pnt f = point;
  FootOfPerpendicular(line, c, f);
  double e = Hypot(f, c) - circle.RO;
  if (std::fabs(e) <= AngleDiffEps) {
    code = 1;
    p1 = p2 = f;
    return;
  }
  if (e > 0) {
    code = 0;
    return;
  }
  code = 2;
  // Points on the line are point + t (cs, sn), and t = -m - k or -m + k on the circle. For radius
  // 5 about the origin, the point (-10, 0) and angle 0, m is -10 and k is 5, so t is 5 and 15: p1
  // = (-5, 0), p2 = (5, 0).
  double m = (point.xp - c.xp) * cs + (point.yp - c.yp) * sn;
  double pc2 = (point.xp - c.xp) * (point.xp - c.xp) + (point.yp - c.yp) * (point.yp - c.yp);
  double k = std::sqrt(std::max(0.0, m * m - (pc2 - circle.RO * circle.RO)));
  p1 = {point.xp + (-m - k) * cs, point.yp + (-m - k) * sn};
  p2 = {point.xp + (k - m) * cs, point.yp + (k - m) * sn};
}

void IntersectLineCircleAtAngle(const OKR& circle, const LIN& seg, uint8_t& code, Pnt& p1, Pnt& p2, double angle) {
  p1 = p2 = {0, 0};
  Pnt c{circle.XOC, circle.YOC};
  Pnt f = c;
  FootOfPerpendicular(seg, c, f);
  double a = Hypot(f, c);
  if (std::fabs(a - circle.RO) <= AngleDiffEps) {
    code = 1;
    p1 = p2 = f;
    return;
  }
  if (a > circle.RO) {
    code = 0;
    return;
  }
  code = 2;
  // Half the chord: radius 5 and distance 3 give 4. The points are stepped off from the foot, so
  // angle must be the direction of seg; p1 lies ahead and p2 behind.
  double h = std::sqrt(circle.RO * circle.RO - a * a);
  p2 = PolarPoint(f, -h, angle);
  p1 = PolarPoint(f, h, angle);
}

void IntersectSegmentCircle(const OKR& circle, const LIN& seg, uint8_t& code, Pnt& p1, Pnt& p2) {
  double angle = DirectionAngle(SegStart(seg), SegEnd(seg));
  uint8_t n = 0;
  Pnt qplus, qminus;
  IntersectLineCircleAtAngle(circle, seg, n, qplus, qminus, angle);
  if (n == 0) {
    code = 0;
    return;
  }
  if (code != 0) {
    p2 = qminus;
    p1 = qplus;
    code = n;
    return;
  }
  // The point nearer the segment's start side comes first. With one touching point both entries
  // are equal and only the first is looked at.
  Pnt candidates[2] = {qminus, qplus};
  uint8_t found = 0;
  for (int i = 0; i < n; ++i) {
    if (!PointOnSegment(candidates[i], seg)) continue;
    (found == 0 ? p2 : p1) = candidates[i];
    ++found;
  }
  code = found;
}

void FilterArcPoints(uint8_t n, Pnt q1, Pnt q2, Pnt& p1, Pnt& p2, uint8_t& code, const DUGA& arc) {
  p1 = p2 = {0, 0};
  // Zero and special codes such as CodeSameCircle pass through, with both points at (0, 0).
  if (n != 1 && n != 2) {
    code = n;
    return;
  }
  Pnt q[2] = {q1, q2};
  uint8_t found = 0;
  for (int i = 0; i < n; ++i) {
    if (!PointOnArc(q[i], arc)) continue;
    (found == 0 ? p2 : p1) = q[i];
    ++found;
  }
  code = found;
}

void IntersectSegmentArc(const DUGA& arc, const LIN& seg, uint8_t& code, Pnt& p1, Pnt& p2) {
  uint8_t count = 0;
  auto onEnds = [&](Pnt p) { return SamePoint(p, ArcStart(arc)) || SamePoint(p, ArcEnd(arc)); };
  if (onEnds(SegStart(seg))) {
    p2 = SegStart(seg);
    count = 1;
  }
  if (onEnds(SegEnd(seg))) {
    (count == 1 ? p1 : p2) = SegEnd(seg);
    ++count;
  }
  // A segment end that meets an arc end settles the result at once, without working out the
  // circle.
  if (count > 0) {
    code = count;
    if (count == 1) p1 = p2;
    return;
  }
  OKR circle{arc.XDC, arc.YDC, ArcRadius(arc)};
  // IntersectSegmentCircle overwrites its code, so a copy is passed and the caller's choice is
  // still there to be tested below.
  uint8_t mode = code;
  Pnt q1, q2; // q2 first point, q1 second
  IntersectSegmentCircle(circle, seg, mode, q1, q2);
  if (mode == 0) {
    code = 0;
    return;
  }
  if (code != 0) {
    p1 = q1;
    p2 = q2;
    code = mode;
    return;
  }
  // q2 goes first because a single point found by IntersectSegmentCircle stands there, and
  // FilterArcPoints looks only at its first point when the count is 1.
  FilterArcPoints(mode, q2, q1, p1, p2, code, arc);
}

void IntersectCircles(const OKR& c1in, const OKR& c2in, uint8_t& code, Pnt& p1, Pnt& p2) {
  p1 = p2 = {0, 0};
  code = 0;
  OKR c1 = c1in, c2 = c2in;
  if (std::fabs(c1.XOC - c2.XOC) < Eps() && std::fabs(c1.YOC - c2.YOC) < Eps()) {
    code = std::fabs(c1.RO - c2.RO) >= Eps() ? CodeDisjoint : CodeSameCircle;
    return;
  }
  if (std::fabs(c2.YOC - c1.YOC) >= Eps()) {
    // Subtracting the circle equations gives the line through both crossings, and putting it into
    // the first circle leaves a quadratic in x. Radius 5 at (0, 0) and (0, 6) gives y = 3 and D =
    // 64, so p2 = (-4, 3) and p1 = (4, 3). A clearly negative D leaves code 0.
    double a = c2.XOC - c1.XOC, b = c2.YOC - c1.YOC;
    double K =
        (c2.XOC * c2.XOC + c2.YOC * c2.YOC - c2.RO * c2.RO - c1.XOC * c1.XOC - c1.YOC * c1.YOC + c1.RO * c1.RO) / 2;
    // y = m·x + q on the radical line.
    double m = -a / b, q = K / b;
    double A = 1 + m * m;
    double B = 2 * (m * (q - c1.YOC) - c1.XOC);
    double C = c1.XOC * c1.XOC + (q - c1.YOC) * (q - c1.YOC) - c1.RO * c1.RO;
    double D = B * B - 4 * A * C;
    if (std::fabs(D) < DiscriminantEps) {
      double x = -B / (2 * A);
      code = 1;
      p1 = p2 = {x, m * x + q};
    } else if (D > 0) {
      double s = std::sqrt(D);
      double xs = (-B - s) / (2 * A), xl = (-B + s) / (2 * A);
      code = 2;
      p2 = {xs, m * xs + q};
      p1 = {xl, m * xl + q};
    }
    return;
  }
  // With centres level the line above would be upright and b close to zero, hence this separate
  // way. Ordering the copies by x makes d positive.
  if (c1.XOC > c2.XOC) std::swap(c1, c2);
  double d = c2.XOC - c1.XOC;
  if (d > c1.RO + c2.RO) return;
  if (std::fabs(d - (c1.RO + c2.RO)) < DiscriminantEps) {
    code = 1;
    p1 = p2 = {c1.XOC + c1.RO, c1.YOC};
    return;
  }
  // u is the distance from the left centre to the common chord: radii 5 and d = 6 give u = 3 and
  // half chord 4. With radii 5 and 1 and d = 2, u is 7 and h2 is -24, so a circle inside the other
  // gives no points.
  double u = (d * d + c1.RO * c1.RO - c2.RO * c2.RO) / (2 * d);
  double h2 = c1.RO * c1.RO - u * u;
  if (h2 <= 0) return;
  double h = std::sqrt(h2);
  code = 2;
  p2 = {c1.XOC + u, c1.YOC + h};
  p1 = {c1.XOC + u, c1.YOC - h};
}

void IntersectCircleArc(const OKR& circle, const DUGA& arc, uint8_t& code, Pnt& p1, Pnt& p2) {
  OKR arcCircle{arc.XDC, arc.YDC, ArcRadius(arc)};
  uint8_t n = 0;
  Pnt q1, q2;
  IntersectCircles(arcCircle, circle, n, q1, q2);
  // When the arc lies on the circle itself, its two ends are returned with the special code.
  if (n == CodeSameCircle) {
    p2 = ArcStart(arc);
    p1 = ArcEnd(arc);
    code = CodeSameCircle;
    return;
  }
  if (code != 0) {
    p1 = q1;
    p2 = q2;
    code = n;
    return;
  }
  FilterArcPoints(n, q2, q1, p1, p2, code, arc);
}

void IntersectArcs(const DUGA& arc1, const DUGA& arc2, uint8_t& code, Pnt& p1, Pnt& p2) {
  OKR c1{arc1.XDC, arc1.YDC, ArcRadius(arc1)};
  uint8_t mode = code;
  // A second copy is passed down, so that mode still holds the caller's choice after n has become
  // the result.
  uint8_t n = mode;
  Pnt q1, q2;
  IntersectCircleArc(c1, arc2, n, q1, q2);
  // With a nonzero mode neither arc limits the points. For arcs of one circle the points are the
  // ends of arc2.
  if (mode != 0 || n == CodeSameCircle) {
    p1 = q1;
    p2 = q2;
    code = n;
    return;
  }
  // The points already lie on arc2, so only arc1 is left to test.
  FilterArcPoints(n, q2, q1, p1, p2, code, arc1);
}

} // namespace orv::druvok
