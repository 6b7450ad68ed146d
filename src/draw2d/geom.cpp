/*
 * Measures, intersects, constructs and transforms points, segments, circles and arcs, with
 * tolerances deciding when values count as equal. Segments are turned into line equations by
 * UrawnLin and crossed by solving a 2x2 system, while arcs are crossed as whole circles whose
 * points OtborPntDug then filters. Routines that tell segments from whole lines read code before
 * overwriting it, so a caller must set it again before each call. The comparison tolerance, the
 * null point and the snapping zone come from the shared drawing state, which must be filled in
 * first.
 */
#include "draw2d/geom.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace orv {

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

double Eps() {
  return Gpr().EpsRawn;
}

// The angle from a to b and the sweep of an arc between two direction
// angles in the arc's direction.
double Sweep(bool ccw, double s, double e) {
  // Equal angles give a full turn, not 0. Counterclockwise from 3pi/2 to pi/2 the difference is
  // -pi, and adding 2pi gives the sweep pi.
  if (ccw) return e > s ? e - s : e - s + TwoPi;
  return s > e ? s - e : s - e + TwoPi;
}

// Measured to the start point alone; an end point at a slightly different distance does not change
// the radius.
double RadiusDug(const DUGA& d) {
  return RasstPnt(d.pl1(), d.pl3());
}

OKR CircleOf(const DUGA& d) {
  return {d.XDC, d.YDC, RadiusDug(d)};
}
} // namespace

// ---- tests and measures ----

bool RawnyChisla(double a, double b) {
  return std::fabs(b - a) < Eps();
}

// Compares each axis separately, so two points 0.9 Eps apart in both x and y coincide although
// their distance is about 1.27 Eps.
bool RawnyPnt(const Pnt& p, const Pnt& q) {
  return std::fabs(p.xp - q.xp) < Eps() && std::fabs(p.yp - q.yp) < Eps();
}

int32_t Znak(double x) {
  return x >= 0 ? 1 : -1;
}

double RasstPnt(const Pnt& p, const Pnt& q) {
  // Snaps the distance of coincident points to exactly 0.
  if (RawnyPnt(p, q)) return 0;
  return std::hypot(q.xp - p.xp, q.yp - p.yp);
}

double UglPnt(const Pnt& p, const Pnt& q) {
  double dx = q.xp - p.xp, dy = q.yp - p.yp;
  // Differences up to EpsUgl count as zero, which keeps dx out of the division below and makes
  // nearly vertical or horizontal directions exact. Coincident points get the direction 0.
  bool smallX = !(std::fabs(dx) > EpsUgl), smallY = !(std::fabs(dy) > EpsUgl);
  if (smallX && smallY) return 0;
  if (smallX) return dy >= 0 ? Pi / 2 : 3 * Pi / 2;
  if (smallY) return dx >= 0 ? 0 : Pi;
  // The arctangent of the absolute slope lies in the first quadrant and the signs then place it:
  // dx = -1, dy = 1 gives t = pi/4 and the result 3pi/4.
  double t = std::atan(std::fabs(dy / dx));
  if (dx > 0) return dy > 0 ? t : TwoPi - t;
  return dy > 0 ? Pi - t : Pi + t;
}

double UglXY(double x, double y) {
  return UglPnt(Gpr().NulPnt, {x, y});
}

int16_t RadToGrad(double angle) {
  double deg = angle * 180 / Pi;
  if (!std::isfinite(deg)) throw ERangeError();
  // 725 degrees loses two turns and becomes 5, and 720 becomes 0, while 360 itself passes
  // unchanged.
  if (deg > 360) {
    deg -= std::trunc(deg / 360) * 360;
    while (deg > 360)
      deg -= 360;
  }
  double r = std::nearbyint(deg);
  // Positive values are at most 360 by now, so only large negative angles can fail here. The test
  // must precede the cast, which is undefined for a value outside 16 bits.
  if (r < -32768 || r > 32767) throw ERangeError();
  return static_cast<int16_t>(r);
}

double UglDug(const DUGA& d) {
  double s = UglPnt(d.pl3(), d.pl1()), e = UglPnt(d.pl3(), d.pl2());
  return Sweep(d.ORN != 0, s, e);
}

bool PntNaPrjam(const Pnt& p, const Pnt& a, const Pnt& b) {
  double A = a.yp - b.yp, B = b.xp - a.xp;
  double n = std::sqrt(A * A + B * B);
  // Coincident a and b define no line and every p is accepted, which is why PntNaLin turns down a
  // degenerate segment before calling this.
  if (n < Eps()) return true;
  double C = b.yp * a.xp - a.yp * b.xp;
  return std::fabs((A * p.xp + B * p.yp + C) / n) < Eps();
}

bool PntNaLin(const Pnt& p, const LIN& l) {
  Pnt a = l.pl1(), b = l.pl2();
  if (RawnyPnt(a, b) || !PntNaPrjam(p, a, b)) return false;
  if (RawnyPnt(p, a) || RawnyPnt(p, b)) return true;
  // The box is widened because the comparisons below are strict: a horizontal segment has a box of
  // zero height, and without the margin none of its inner points would pass.
  double x0 = std::fmin(a.xp, b.xp) - EpsBoxLin, x1 = std::fmax(a.xp, b.xp) + EpsBoxLin;
  double y0 = std::fmin(a.yp, b.yp) - EpsBoxLin, y1 = std::fmax(a.yp, b.yp) + EpsBoxLin;
  return p.xp > x0 && p.xp < x1 && p.yp > y0 && p.yp < y1;
}

bool PntNaOkr(const Pnt& p, const OKR& o) {
  return std::fabs(RasstPnt(p, o.pl1()) - o.RO) < Eps();
}

bool PntNaDug(const Pnt& p, const DUGA& d) {
  if (!(std::fabs(RasstPnt(d.pl3(), p) - RadiusDug(d)) < EpsRadDug)) return false;
  // The ends are tested first, since a point a hair before the start would get a sweep of almost
  // 2pi below and be rejected.
  if (RawnyPnt(p, d.pl1()) || RawnyPnt(p, d.pl2())) return true;
  // The copy ends at p, so its sweep tells how far along the arc p lies. On a counterclockwise arc
  // from 0 to pi/2, a point at pi/4 passes and one at pi does not.
  DUGA part = d;
  part.SetPl2(p);
  return !(UglDug(part) > UglDug(d));
}

void RasstPntLin(int32_t mode, const Pnt& p, const LIN& l, Pnt& foot, double& dist) {
  double a = l.yl1 - l.yl2, b = l.xl2 - l.xl1, c = l.yl2 * l.xl1 - l.yl1 * l.xl2;
  double x = p.xp, y = p.yp;
  // Crosses the line with its perpendicular through p. The determinant is minus the squared
  // length, so a segment shorter than 0.001 counts as singular and the foot falls back to p with
  // distance 0; mode 1 still moves it to the nearer end unless p lies on the segment.
  if (!ReshSist2(a, b, -c, b, -a, b * p.xp - a * p.yp, x, y)) {
    x = p.xp;
    y = p.yp;
  }
  foot = {x, y};
  dist = RasstPnt(foot, p);
  if (mode == 1) {
    if (!PntNaLin(foot, l)) {
      double d1 = RasstPnt(p, l.pl1()), d2 = RasstPnt(p, l.pl2());
      if (d1 < d2) {
        foot = l.pl1();
        dist = d1;
      } else {
        foot = l.pl2();
        dist = d2;
      }
    }
  } else if (mode == -1 || mode == 255) {
    // Only dist is marked as not counting; foot keeps the point on the whole line.
    if (dist < Eps() || !PntNaLin(foot, l)) dist = FarDistance;
  }
}

void RasstPntOkr(const Pnt& p, const OKR& o, double& dist, Pnt& nearest) {
  dist = std::fabs(RasstPnt(p, o.pl1()) - o.RO);
  nearest = p;
  // A point at the centre has direction 0, so its nearest point is the one at centre + (RO, 0).
  if (dist != 0) PntNaRasst(o.pl1(), nearest, o.RO);
}

void RasstPntDug(int32_t mode, const Pnt& p, const DUGA& d, Pnt& nearest, double& dist) {
  Pnt c = d.pl3();
  double r = RadiusDug(d), dd = RasstPnt(p, c);
  // At the centre every point of the circle is equally near and dd cannot be divided by, so the
  // start point is taken.
  if (RawnyChisla(dd, 0))
    nearest = d.pl1();
  else
    nearest = c + (p - c) * (r / dd);
  dist = std::fabs(dd - r);
  if (mode == -1 || mode == 255) {
    if (dist < Eps() || !PntNaDug(nearest, d)) dist = FarDistance;
  } else if (mode == 1) {
    if (!PntNaDug(nearest, d)) {
      double d1 = RasstPnt(p, d.pl1()), d2 = RasstPnt(p, d.pl2());
      if (d1 < d2) {
        nearest = d.pl1();
        dist = d1;
      } else {
        nearest = d.pl2();
        dist = d2;
      }
    }
  }
}

void PerpendLin(const LIN& l, const Pnt& p, LIN& res, double& length) {
  res.SetPl1(p);
  double a, b, c;
  UrawnLin(l, a, b, c);
  // For a normalised line k is the signed distance of p. The raw coefficients of a degenerate
  // segment fail this test, and length is then measured to the second point that res came in with.
  if (std::sqrt(a * a + b * b) >= Eps()) {
    double k = a * p.xp + b * p.yp + c;
    res.SetPl2({p.xp - k * a, p.yp - k * b});
  }
  length = RasstPnt(p, res.pl2());
}

Pnt ProekPntLin(const LIN& l, const Pnt& p) {
  double a, b, c;
  UrawnLin(l, a, b, c);
  // Dividing by the squared norm makes the formula hold for unnormalised coefficients too, which
  // UrawnLin leaves for very short segments.
  double n2 = a * a + b * b;
  if (n2 < EpsDet) return p;
  double k = (a * p.xp + b * p.yp + c) / n2;
  return {p.xp - k * a, p.yp - k * b};
}

// ---- intersections ----

namespace {
// Shared by the segment and the whole-line crossing; the caller supplies the test that tells one
// line from two parallel ones. When code is 0 and the crossing lies off a segment, code stays 0
// but p still receives the crossing of the whole lines.
template <class ParallelTest>
void CrossLines(const LIN& l1, const LIN& l2, uint8_t& code, Pnt& p, ParallelTest parallel) {
  double a1, b1, c1, a2, b2, c2;
  UrawnLin(l1, a1, b1, c1);
  UrawnLin(l2, a2, b2, c2);
  double x, y;
  if (!ReshSist2Nol(a1, b1, c1, a2, b2, c2, x, y)) {
    code = parallel(c1, c2) ? PrsSameLine : PrsParallel;
    return;
  }
  p = {x, y};
  if (code != 0 || (PntNaLin(p, l1) && PntNaLin(p, l2))) code = PrsOne;
}
} // namespace

// Parallel segments count as the same line only when one lies wholly on the other: (0,0)-(10,0)
// with (2,0)-(5,0) gives 255, while (0,0)-(4,0) with (2,0)-(6,0) gives 5.
void PeresLinLin(const LIN& l1, const LIN& l2, uint8_t& code, Pnt& p) {
  CrossLines(l1, l2, code, p, [&](double, double) {
    return (PntNaLin(l1.pl1(), l2) && PntNaLin(l1.pl2(), l2)) || (PntNaLin(l2.pl1(), l1) && PntNaLin(l2.pl2(), l1));
  });
}

void PeresPrjam(const LIN& l1, const LIN& l2, uint8_t& code, Pnt& p) {
  CrossLines(l1, l2, code, p,
             [](double c1, double c2) { return std::fabs(std::fabs(c1) - std::fabs(c2)) < EpsParall; });
}

// The angle must be the direction of l, as it is not derived here; p1 then comes before p2 along
// l. With radius 5 and a centre 3 away from the line, the points lie 4 to either side of the foot.
// The incoming code is not read.
void PeresPrjamOkr(const OKR& o, const LIN& l, double angle, uint8_t& code, Pnt& p1, Pnt& p2) {
  p1 = p2 = Pnt{};
  Pnt f = ProekPntLin(l, o.pl1());
  double h = RasstPnt(o.pl1(), f);
  if (std::fabs(h - o.RO) <= EpsUgl) {
    code = PrsOne;
    p1 = p2 = f;
    return;
  }
  if (h > o.RO) {
    code = PrsNone;
    return;
  }
  double s = std::sqrt(o.RO * o.RO - h * h);
  code = PrsTwo;
  p1 = PntPoUglu(f, angle, -s);
  p2 = PntPoUglu(f, angle, s);
}

void PeresLinOkr(const OKR& o, const LIN& l, uint8_t& code, Pnt& p1, Pnt& p2) {
  // Kept because code becomes an output. With entry 0, an output point that is not found keeps the
  // caller's value.
  uint8_t entry = code;
  Pnt a, b;
  uint8_t k = 0;
  PeresPrjamOkr(o, l, UglPnt(l.pl1(), l.pl2()), k, a, b);
  if (entry != 0) {
    code = k;
    p1 = a;
    p2 = b;
    return;
  }
  Pnt found[2];
  int n = 0;
  if (k >= 1 && PntNaLin(a, l)) found[n++] = a;
  if (k == 2 && PntNaLin(b, l)) found[n++] = b;
  code = static_cast<uint8_t>(n);
  if (n >= 1) p1 = found[0];
  if (n == 2) p2 = found[1];
}

void PeresLinDug(const DUGA& d, const LIN& l, uint8_t& code, Pnt& p1, Pnt& p2) {
  Pnt ends[2];
  int n = 0;
  // A segment end that meets an arc end settles the result at once in both entry modes, without
  // computing the circle.
  for (const Pnt& q : {l.pl1(), l.pl2()})
    if (RawnyPnt(q, d.pl1()) || RawnyPnt(q, d.pl2())) ends[n++] = q;
  if (n > 0) {
    code = static_cast<uint8_t>(n);
    p1 = ends[0];
    p2 = n == 2 ? ends[1] : ends[0];
    return;
  }
  uint8_t entry = code;
  Pnt a, b;
  // With code 0 this already drops points off the segment, so only the arc remains to be checked
  // by OtborPntDug.
  PeresLinOkr(CircleOf(d), l, code, a, b);
  if (entry != 0) {
    p1 = a;
    p2 = b;
    return;
  }
  OtborPntDug(code, a, b, d, p1, p2);
}

void PeresOkrOkr(const OKR& c1, const OKR& c2, uint8_t& code, Pnt& p1, Pnt& p2) {
  p1 = p2 = Pnt{};
  double x1 = c1.XOC, y1 = c1.YOC, r1 = c1.RO, x2 = c2.XOC, y2 = c2.YOC, r2 = c2.RO;
  if (std::fabs(x2 - x1) < Eps() && std::fabs(y2 - y1) < Eps()) {
    code = std::fabs(r1 - r2) < Eps() ? PrsSameCircle : PrsParallel;
    return;
  }
  double dx = x2 - x1, dy = y2 - y1;
  // Subtracting the circle equations gives the line x dx + y dy = K. Solving it for y needs a
  // non-zero dy, and substitution leaves x^2 - 2Bx + G = 0. Radii 5 at (0,0) and (0,6): K = 18, B
  // = 0, G = -16, D = 16, so the points are (-4,3) and (4,3).
  if (std::fabs(dy) >= Eps()) {
    double K = (x2 * x2 + y2 * y2 - r2 * r2 - x1 * x1 - y1 * y1 + r1 * r1) / 2;
    double A = K - y1 * dy;
    double n2 = dx * dx + dy * dy;
    double B = (x1 * dy * dy + A * dx) / n2;
    double G = (A * A + dy * dy * (x1 * x1 - r1 * r1)) / n2;
    double D = B * B - G;
    if (std::fabs(D) < EpsParall) {
      code = PrsOne;
      p1 = {B, (K - B * dx) / dy};
      p2 = p1;
    } else if (D <= -EpsParall) {
      code = PrsNone;
    } else {
      code = PrsTwo;
      double sq = std::sqrt(D);
      double xa = B - sq, xb = B + sq;
      p1 = {xa, (K - xa * dx) / dy};
      p2 = {xb, (K - xb * dx) / dy};
    }
    return;
  }
  // Centres on one horizontal: ordering them left to right makes d positive. The swapped values
  // are local copies.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
    std::swap(r1, r2);
  }
  double d = x2 - x1;
  if (d > r1 + r2) {
    code = PrsNone;
    return;
  }
  if (std::fabs(d - (r1 + r2)) < EpsParall) {
    code = PrsOne;
    p1 = p2 = {x1 + r1, y1};
    return;
  }
  // e runs from the left centre to the common chord and q is half the chord. Radii 5 with d = 6
  // give e = 3 and q = 4.
  double e = (d * d + r1 * r1 - r2 * r2) / (2 * d);
  double q2 = r1 * r1 - e * e;
  if (!(q2 > 0)) {
    code = PrsNone;
    return;
  }
  double q = std::sqrt(q2);
  code = PrsTwo;
  p1 = {x1 + e, y1 + q};
  p2 = {x1 + e, y1 - q};
}

void PeresOkrDug(const OKR& o, const DUGA& d, uint8_t& code, Pnt& p1, Pnt& p2) {
  uint8_t entry = code;
  Pnt a, b;
  PeresOkrOkr(CircleOf(d), o, code, a, b);
  if (entry != 0) {
    p1 = a;
    p2 = b;
  } else {
    OtborPntDug(code, a, b, d, p1, p2);
  }
  // Must follow the filter, which clears both points and lets this code through; the arc's own
  // ends then stand for the shared circle.
  if (code == PrsSameCircle) {
    p1 = d.pl1();
    p2 = d.pl2();
  }
}

void PeresDugDug(const DUGA& a1, const DUGA& a2, uint8_t& code, Pnt& p1, Pnt& p2) {
  uint8_t entry = code;
  Pnt a, b;
  PeresOkrDug(CircleOf(a1), a2, code, a, b);
  if (entry != 0) {
    p1 = a;
    p2 = b;
    return;
  }
  // With entry 0, PeresOkrDug has filtered by a2 and this filters by a1. For arcs on one circle a
  // and b hold the ends of a2, copied back because the filter clears the outputs.
  OtborPntDug(code, a, b, a1, p1, p2);
  if (code == PrsSameCircle) {
    p1 = a;
    p2 = b;
  }
}

// The candidates come by value because the outputs are cleared first, so a caller may pass the
// same variables for both. If only c2 is accepted it moves into p1.
void OtborPntDug(uint8_t& code, Pnt c1, Pnt c2, const DUGA& d, Pnt& p1, Pnt& p2) {
  p1 = p2 = Pnt{};
  if (code != 1 && code != 2) return;
  Pnt found[2];
  int n = 0;
  if (PntNaDug(c1, d)) found[n++] = c1;
  if (code == 2 && PntNaDug(c2, d)) found[n++] = c2;
  code = static_cast<uint8_t>(n);
  if (n >= 1) p1 = found[0];
  if (n == 2) p2 = found[1];
}

bool PeresLinUrawn(const LIN& l, double A, double B, double C, Pnt& p) {
  double a, b, c;
  UrawnLin(l, a, b, c);
  return ReshSist2Nol(a, b, c, A, B, C, p.xp, p.yp);
}

// ---- constructions and transforms ----

void UrawnLin(const LIN& l, double& a, double& b, double& c) {
  a = l.yl1 - l.yl2;
  b = l.xl2 - l.xl1;
  c = l.yl2 * l.xl1 - l.yl1 * l.xl2;
  double n = std::sqrt(a * a + b * b);
  // A segment shorter than Eps keeps its raw coefficients, so callers that need a unit normal must
  // check. For (0,0)-(3,4) the norm is 5 and the result is (-0.8, 0.6, 0).
  if (n < Eps()) return;
  a /= n;
  b /= n;
  c /= n;
}

void UrawnParall(const LIN& l, const Pnt& p, double& A, double& B, double& C) {
  A = l.yl1 - l.yl2;
  B = l.xl2 - l.xl1;
  // C is chosen so that p satisfies the equation; the coefficients stay unnormalised.
  C = -A * p.xp - B * p.yp;
}

void UrawnPerpend(const LIN& l, const Pnt& p, double& A, double& B, double& C, Pnt& foot) {
  double a, b, c;
  UrawnLin(l, a, b, c);
  A = b;
  B = -a;
  C = -b * p.xp + a * p.yp;
  foot = ProekPntLin(l, p);
}

void PerpendKUrawn(const Pnt& p, double A, double B, double C, LIN& res) {
  res.SetPl1(p);
  double n2 = A * A + B * B;
  if (n2 < EpsDet) {
    res.SetPl2(p);
    return;
  }
  double k = (A * p.xp + B * p.yp + C) / n2;
  res.SetPl2({p.xp - k * A, p.yp - k * B});
}

bool ReshSist2(double a1, double b1, double c1, double a2, double b2, double c2, double& x, double& y) {
  double det = a1 * b2 - b1 * a2;
  // The negated comparison also rejects a NaN determinant. For normalised lines the determinant is
  // the sine of the angle between them; for others the limit depends on their scale.
  if (!(std::fabs(det) >= EpsDet)) return false;
  x = (c1 * b2 - b1 * c2) / det;
  y = (a1 * c2 - c1 * a2) / det;
  return true;
}

bool ReshSist2Nol(double a1, double b1, double c1, double a2, double b2, double c2, double& x, double& y) {
  return ReshSist2(a1, b1, -c1, a2, b2, -c2, x, y);
}

bool DugPo3Pnt(const Pnt& s, const Pnt& m, const Pnt& e, DUGA& d) {
  double ux = m.xp - s.xp, uy = m.yp - s.yp, vx = e.xp - s.xp, vy = e.yp - s.yp;
  // Twice the signed area of the triangle; nearly collinear points are refused and leave d
  // untouched.
  double cross = ux * vy - uy * vx;
  if (!(std::fabs(cross) >= Eps())) return false;
  // The centre c solves 2 (m - s).c = |m|^2 - |s|^2 and 2 (e - s).c = |e|^2 - |s|^2.
  double k1 = (m.xp * m.xp + m.yp * m.yp - s.xp * s.xp - s.yp * s.yp) / 2;
  double k2 = (e.xp * e.xp + e.yp * e.yp - s.xp * s.xp - s.yp * s.yp) / 2;
  double cx = (k1 * vy - uy * k2) / cross, cy = (ux * k2 - k1 * vx) / cross;
  d.SetPl1(s);
  d.SetPl2(e);
  d.SetPl3({cx, cy});
  double as = UglPnt(d.pl3(), s), am = UglPnt(d.pl3(), m), ae = UglPnt(d.pl3(), e);
  // When the start angle exceeds the end angle, a counterclockwise arc passes through 0, so the
  // middle point lies after the start or before the end: 3pi/2, 0, pi/2 is counterclockwise.
  bool ccw = as < ae ? (as < am && am < ae) : (am > as || am < ae);
  d.ORN = ccw ? 1 : 0;
  return true;
}

Pnt PntPoUglu(const Pnt& p, double angle, double dist) {
  double c = std::cos(angle), s = std::sin(angle);
  // The cosine of a computed pi/2 is tiny but not 0; snapping it keeps a vertical offset on the
  // same x.
  if (std::fabs(c) < EpsCosSin) c = 0;
  if (std::fabs(s) < EpsCosSin) s = 0;
  return {p.xp + dist * c, p.yp + dist * s};
}

Pnt PntPoNormali(const LIN& l, const Pnt& p, double dist) {
  return PntPoUglu(p, UglPnt(l.pl1(), l.pl2()) + Pi / 2, dist);
}

void PntNaRasst(const Pnt& base, Pnt& p, double dist) {
  p = PntPoUglu(base, UglPnt(base, p), dist);
}

void UdlinLin(LIN& l, double dist) {
  double len = RasstPnt(l.pl1(), l.pl2());
  // The first end stays fixed and a negative dist shortens the segment. A zero-length one grows
  // along positive x.
  l.SetPl2(PntPoUglu(l.pl1(), UglPnt(l.pl1(), l.pl2()), len + dist));
}

Pnt SeredinaPnt(const Pnt& a, const Pnt& b) {
  return {(a.xp + b.xp) / 2, (a.yp + b.yp) / 2};
}

Pnt SeredinaLin(const LIN& l) {
  return SeredinaPnt(l.pl1(), l.pl2());
}

Pnt TretPntLin(const LIN& l) {
  return {l.xl1 + (l.xl2 - l.xl1) / 3, l.yl1 + (l.yl2 - l.yl1) / 3};
}

Pnt SeredinaDug(const DUGA& d) {
  double s = UglPnt(d.pl3(), d.pl1());
  // Goes half the sweep from the start instead of averaging the end angles, which fails across 0:
  // counterclockwise from 3pi/2 to pi/2 the middle is at 2pi, not at pi.
  double half = UglDug(d) / 2;
  double a = d.ORN != 0 ? s + half : s - half;
  double r = RadiusDug(d);
  return {d.XDC + r * std::cos(a), d.YDC + r * std::sin(a)};
}

void OrtoPnt(const Pnt& p1, Pnt& p2) {
  TGprDat& g = Gpr();
  double deg = std::nearbyint(UglPnt(p1, p2) * 180 / Pi);
  double zone = g.OrtoZona;
  if (std::fabs(deg - 90) < zone || std::fabs(deg - 270) < zone) p2.xp = p1.xp;
  // Both 0 and 360 are needed, as directions just below the x axis come out near 360. With a zone
  // of 5, 357 degrees snaps and 355 does not.
  if (std::fabs(deg) < zone || std::fabs(deg - 180) < zone || std::fabs(deg - 360) < zone) p2.yp = p1.yp;
  g.OpornLin = LIN::Of(p1, p2);
  g.EstOpornLin = true;
}

// Scales and rotates about t, then shifts. t is not added back, so (dx, dy) is where t itself
// lands.
void AffinPnt(Pnt& p, const Pnt& t, double angle, double dx, double dy, double scale) {
  double x = (p.xp - t.xp) * scale, y = (p.yp - t.yp) * scale;
  double c = std::cos(angle), s = std::sin(angle);
  p = {x * c - y * s + dx, x * s + y * c + dy};
}

void SdwigPnt(Pnt& p, double dx, double dy) {
  p.xp += dx;
  p.yp += dy;
}

void DelitPnt(Pnt& p, double k) {
  p.xp /= k;
  p.yp /= k;
}

// The foot is the midpoint between p and its mirror image. A degenerate line returns p as its own
// foot, so p stays put.
void SummetPnt(Pnt& p, const LIN& l) {
  Pnt f = ProekPntLin(l, p);
  p = {2 * f.xp - p.xp, 2 * f.yp - p.yp};
}

// min and max must hold starting values. The four tests are independent, so inverted extremes are
// both replaced by the first point.
void GabaritPnt(const Pnt& p, Pnt& min, Pnt& max) {
  if (p.xp > max.xp) max.xp = p.xp;
  if (p.yp > max.yp) max.yp = p.yp;
  if (p.xp < min.xp) min.xp = p.xp;
  if (p.yp < min.yp) min.yp = p.yp;
}

void KrajPnt(const Pnt& p, Pnt& left, Pnt& right, Pnt& bottom, Pnt& top) {
  // Differences within Eps are ties, settled by the lower y for left and right and by the lower x
  // for bottom and top, so rounding noise does not pick the point.
  if (p.xp < left.xp && !RawnyChisla(p.xp, left.xp))
    left = p;
  else if (RawnyChisla(p.xp, left.xp) && p.yp < left.yp)
    left = p;
  if (p.xp > right.xp && !RawnyChisla(p.xp, right.xp))
    right = p;
  else if (RawnyChisla(p.xp, right.xp) && p.yp < right.yp)
    right = p;
  if (p.yp < bottom.yp && !RawnyChisla(p.yp, bottom.yp))
    bottom = p;
  else if (RawnyChisla(p.yp, bottom.yp) && p.xp < bottom.xp)
    bottom = p;
  if (p.yp > top.yp && !RawnyChisla(p.yp, top.yp))
    top = p;
  else if (RawnyChisla(p.yp, top.yp) && p.xp < top.xp)
    top = p;
}

// Swaps x and y separately, giving the corners of the box rather than the input points: (5,1) and
// (2,7) become (2,1) and (5,7).
void UporjadPnt(Pnt& a, Pnt& b) {
  if (b.xp < a.xp) std::swap(a.xp, b.xp);
  if (b.yp < a.yp) std::swap(a.yp, b.yp);
}

void SwapDbl(double& a, double& b) {
  std::swap(a, b);
}

} // namespace orv
