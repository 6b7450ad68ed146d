// Fillets, chamfers and the circles through a point touching two elements:
// the geometry and the three tools.
#include "contour/ContourFilletTools.h"
#include "contour/ContourTools.Internal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "geometry/PolynomialSolver.h"

namespace orv {

namespace {

// Builds fillets, chamfers and tangent circles for two picked elements, and runs the tools that
// preview them. The geometry functions first sort the pair into line with line, line with circle
// or circle with circle, and an arc counts as its full circle. The fillet tool gathers candidate
// arcs in a list, copies the one nearest the cursor and previews the trimming on copies before it
// changes the contour. Picked elements are borrowed from the editor, so the fillet and chamfer
// handlers check that they are still there before using them.
constexpr double Pi = std::numbers::pi;
constexpr uint16_t VKSpace = 32;

bool Finite(const T2DPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

T2DPoint Unit(const T2DPoint& v) {
  T2DPoint u = v;
  Normalize2D(u);
  return u;
}

// The vector turned by +90 degrees.
T2DPoint Left(const T2DPoint& v) {
  return {-v.y, v.x};
}

bool IsAux(const T2DElement& e) {
  return dynamic_cast<const TAuxLine*>(&e) != nullptr;
}

using contour_internal::CircleOf;

// Appends the arc about centre from p1 to p2 the shorter way round, then its
// complement. Nothing for ends or a centre that are not finite, or a radius
// of 0.001 or less.
int AddArcPair(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& centre, T2DElemList& out) {
  // The radius is not passed in: it is the distance from p1 to the centre, so p1 and p2 must be
  // equally far from it.
  if (!Finite(p1) || !Finite(p2) || !Finite(centre)) return 0;
  if (Distance2D(p1, centre) <= 0.001) return 0;
  auto arc = std::make_unique<T2DArc>(p1, p2, centre, false);
  // With centre (5,5), p1 = (5,0) and p2 = (0,5) the first arc sweeps 90 degrees and the
  // complement 270. Both are offered because either may be the fillet that is wanted.
  if (arc->ArcAngle() > Pi) arc->InvertDir();
  auto complement = std::make_unique<T2DArc>(p1, p2, centre, !arc->ArcDir);
  out.Add(std::move(arc));
  out.Add(std::move(complement));
  return 2;
}

T2DPoint Foot(const T2DPoint& p, const T2DLine& line) {
  return ProjectPointOnLine2D(p, line.Pos1, line.LineDir());
}

int LineLineCandidates(const T2DLine& l1, const T2DLine& l2, double r, T2DElemList& out) {
  const T2DPoint d1 = l1.LineDir(), d2 = l2.LineDir();
  // The directions are not unit vectors, so this compares both lengths times the sine of the
  // angle. ParallelFilletCandidates makes the same test the other way round, so a pair of lines
  // passes just one of the two.
  if (std::fabs(CrossProduct2D(d1, d2)) <= 0.001) return 0;
  const T2DPoint n1 = PolarPoint2D(1, l1.LineAngle() + Pi / 2), n2 = PolarPoint2D(1, l2.LineAngle() + Pi / 2);
  int count = 0;
  // A fillet centre lies at distance r from both lines, on either side of each, which gives one
  // centre in each of the four sectors. For the x and y axes and r = 5 the centres are (5,5),
  // (5,-5), (-5,5) and (-5,-5).
  const double offsets[4][2] = {{-r, -r}, {-r, r}, {r, r}, {r, -r}};
  for (const auto& o : offsets) {
    const T2DPoint a = AddScaled2D(l1.Pos1, n1, o[0]), b = AddScaled2D(l2.Pos1, n2, o[1]);
    double t = 0, s = 0;
    if (!LinesIntersectParams2D(a, d1, b, d2, t, s)) continue;
    const T2DPoint c = AddScaled2D(a, d1, t);
    // The arc starts on l1 and ends on l2; FilletTangentPoints relies on this order.
    count += AddArcPair(Foot(c, l1), Foot(c, l2), c, out);
  }
  return count;
}

int LineCircleCandidates(const T2DLine& line, const T2DPoint& cc, double rc, double r, T2DElemList& out) {
  const T2DPoint d = line.LineDir();
  if (Vector2DLength(d) < 1e-10) return 0;
  const T2DPoint n = PolarPoint2D(1, line.LineAngle() + Pi / 2);
  T2DPoint i1, i2;
  const bool meets = SegmentCircleIntersection2D(line.Pos1, line.Pos2, cc, rc, i1, i2) > 0;
  int count = 0;
  for (const double side : {-r, r}) {
    const T2DPoint origin = AddScaled2D(line.Pos1, n, side);
    // The centre is rc + r from cc when the circles touch from outside and |r - rc| when one lies
    // within the other. For the line y = 0, cc = (0,10), rc = 5 and r = 3, the parallel y = 3
    // meets the circle of radius 8 at x = 3.87 and x = -3.87, and that of radius 2 nowhere.
    for (const double big : {rc + r, std::fabs(r - rc)}) {
      double t[2] = {};
      const int hits = LineCircleIntersectParams2D(origin, d, cc, big, t[0], t[1]);
      for (int i = 0; i < hits; ++i) {
        const T2DPoint c = AddScaled2D(origin, d, t[i]);
        // When the circles touch from outside, both formulas give the same point. They differ when
        // one circle lies within the other: the first fits a fillet inside the given circle, the
        // second a fillet around it.
        const T2DPoint onCircle =
            meets ? PointOnCircle2D(cc, rc, DirectionAngle2D(cc, c)) : PointOnCircle2D(c, r, DirectionAngle2D(c, cc));
        // The arc starts on the circle and ends on the line, whichever element was picked first.
        // FilletTangentPoints swaps the ends back for a line picked first.
        count += AddArcPair(onCircle, Foot(c, line), c, out);
      }
    }
  }
  return count;
}

int CircleCircleCandidates(const T2DPoint& c1, double r1, const T2DPoint& c2, double r2, double r, T2DElemList& out) {
  T2DPoint x1, x2;
  const int crossing = CirclesIntersection2D(c1, c2, r1, r2, x1, x2);
  if (crossing < 0) return 0;
  const double dist = Distance2D(c1, c2);
  // Without a crossing, one circle may hold the other. The inner one can then be enclosed by the
  // fillet, so its touching point must be measured from the fillet's centre.
  const bool firstHoldsSecond = crossing == 0 && dist + r2 < r1;
  const bool secondHoldsFirst = crossing == 0 && dist + r1 < r2;
  int count = 0;
  auto add = [&](const T2DPoint& c) {
    const T2DPoint onFirst = PointOnCircle2D(c1, r1, DirectionAngle2D(c1, c));
    const T2DPoint onSecond = PointOnCircle2D(c2, r2, DirectionAngle2D(c2, c));
    const T2DPoint towardsFirst = PointOnCircle2D(c, r, DirectionAngle2D(c, c1));
    const T2DPoint towardsSecond = PointOnCircle2D(c, r, DirectionAngle2D(c, c2));
    if (crossing > 0)
      count += AddArcPair(onFirst, onSecond, c, out);
    else if (firstHoldsSecond)
      count += AddArcPair(onFirst, towardsSecond, c, out);
    else if (secondHoldsFirst)
      count += AddArcPair(towardsFirst, onSecond, c, out);
    else
      count += AddArcPair(towardsFirst, towardsSecond, c, out);
  };
  // Each row pairs a distance from c1 with a distance from c2, for touching from outside or
  // within. With r1 = 5, r2 = 3 and r = 2 the pairs are (7,5), (7,1), (3,5) and (3,1).
  const double radii[4][2] = {{r1 + r, r2 + r},
                              {r1 + r, std::fabs(r - r2)},
                              {std::fabs(r - r1), r2 + r},
                              {std::fabs(r - r1), std::fabs(r - r2)}};
  for (const auto& q : radii) {
    T2DPoint a, b;
    const int n = CirclesIntersection2D(c1, c2, q[0], q[1], a, b);
    // A single meeting point is used once; a second centre exists only when there are two.
    if (n >= 1) add(a);
    if (n == 2) add(b);
  }
  return count;
}

// The radius of the circle through the origin P whose centre X satisfies
// X.u1 = A1 + B1 r and X.u2 = A2 + B2 r, with u1 and u2 at the angle theta;
// both roots (ra <= rb for a positive leading term) are returned.
int SolveThroughPoint(double a1, double b1, double a2, double b2, double theta, double& ra, double& rb) {
  // With u1 along x, the centre is x = A1 + B1 r and y = l + g r. Setting x² + y² = r² gives o r²
  // + t r + q = 0. For A1 = A2 = 1, B1 = B2 = -1 and a right angle this is r² - 4r + 2 = 0, so r
  // is 0.586 or 3.414.
  const double s = std::sin(theta), c = std::cos(theta);
  if (std::fabs(s) < 1e-10) return 0;
  const double g = (b2 - c * b1) / s, l = (a2 - c * a1) / s;
  const double t = 2 * (a1 * b1 + g * l), o = b1 * b1 + g * g - 1, q = a1 * a1 + l * l;
  // Without a square term one root remains. If t vanishes too, there is no radius to find, and the
  // division must not be reached.
  if (std::fabs(o) < 1e-30) {
    if (std::fabs(t) < 1e-30) return 0;
    ra = rb = -q / t;
    return 1;
  }
  const double disc = t * t - 4 * o * q;
  if (disc > 1e-10) {
    ra = (-t - std::sqrt(disc)) / (2 * o);
    rb = (std::sqrt(disc) - t) / (2 * o);
    return 2;
  }
  // A discriminant this close to zero counts as a double root, so rounding doesn't lose a circle
  // that just exists.
  if (disc >= -1e-10) {
    ra = rb = -t / (2 * o);
    return 1;
  }
  return 0;
}

// The centre for a radius found by SolveThroughPoint: p + x u1 + y n, n the
// normal of u1 on the side of u2.
T2DPoint CentreThroughPoint(const T2DPoint& p, const T2DPoint& u1, const T2DPoint& u2, double a1, double b1, double a2,
                            double b2, double theta, double r) {
  const double x = a1 + b1 * r;
  const double y = (a2 + b2 * r - std::cos(theta) * x) / std::sin(theta);
  // theta comes from an arc cosine and has no sign, so the side of u2 decides which way y is
  // measured.
  T2DPoint n = Left(u1);
  if (DotProduct2D(n, u2) < 0) n = Negate2D(n);
  return AddScaled2D(AddScaled2D(p, u1, x), n, y);
}

bool LineLineRadius(const T2DLine& l1, const T2DLine& l2, const T2DPoint& p, double& r, T2DPoint& centre) {
  T2DPoint x;
  if (!LinesIntersection2D(l1.Pos1, l1.Pos2, l2.Pos1, l2.Pos2, x)) return false;
  T2DPoint d1 = Unit(l1.LineDir()), d2 = Unit(l2.LineDir());
  // Each direction towards the side of the other line that holds P.
  if (CrossProduct2D(d2, d1) * CrossProduct2D(d2, p - x) < 0) d1 = Negate2D(d1);
  if (CrossProduct2D(d1, d2) * CrossProduct2D(d1, p - x) < 0) d2 = Negate2D(d2);
  // The centre lies on the bisector of the sector that holds P, at r / sinA from the crossing,
  // where sinA is the sine of half the angle between the lines.
  const T2DPoint b = Unit(d1 + d2);
  const double sinA = std::fabs(CrossProduct2D(d1, b));
  if (sinA < 1e-10) return false;
  const double d = Distance2D(p, x);
  // At the crossing itself there is no direction to P, so any unit vector will do: d is 0 there,
  // the root comes out as 0 and the function returns false.
  const T2DPoint u = d <= 1e-10 ? T2DPoint{1, 0} : (p - x) / d;
  const double phi = std::acos(std::clamp(DotProduct2D(b, u), -1.0, 1.0));
  auto same = [](const T2DPoint& a, const T2DPoint& c) {
    return std::fabs(a.x - c.x) <= 0.001 && std::fabs(a.y - c.y) <= 0.001;
  };
  // The condition that P is r away from the centre gives a r² + bb r + d² = 0. For the two axes
  // and P = (1,1), a = 1, bb = -4 and d² = 2.
  const double a = 1 / (sinA * sinA) - 1, bb = -2 * d * std::cos(phi) / sinA;
  if (std::fabs(a) < 1e-30) return false;
  double disc = bb * bb - 4 * a * d * d;
  // Near a line the two roots meet (d tan phi on the line itself); the
  // clamped discriminant keeps the circle exact close to the line.
  if (same(u, d1) || same(u, d2))
    disc = std::max(0.0, disc);
  else if (disc < 1e-10)
    return false;
  // The larger root puts P on the side of the circle that faces the corner. For the axes and P =
  // (1,1) it is 3.414, not 0.586.
  r = (std::sqrt(disc) - bb) / (2 * a);
  // The negated comparison also turns away a radius that is not a number.
  if (!(r >= 1e-10) || !std::isfinite(r)) return false;
  centre = AddScaled2D(x, b, r / sinA);
  return true;
}

// Ai and Bi of a circle seen from P (external tangency when P is outside);
// flip negates Bi.
void CircleTerms(double di, double ri, bool flip, double& a, double& b) {
  // This follows from |X| = r and a distance of r + ri between the centres. For di = 5 and ri = 3
  // it gives a = 1.6 and b = -0.6; r = 1 then puts the centre 1 from P towards the circle, whose
  // rim is 2 away. di must not be zero, which the callers check.
  a = (di * di - ri * ri) / (2 * di);
  b = di >= ri ? -ri / di : ri / di;
  if (flip) b = -b;
}

bool CircleCircleRadius(const T2DPoint& c1, double r1, const T2DPoint& c2, double r2, const T2DPoint& p, double& r,
                        T2DPoint& centre) {
  const double d1 = Distance2D(p, c1), d2 = Distance2D(p, c2), d12 = Distance2D(c1, c2);
  if (d1 < 1e-10 || d2 < 1e-10) return false;
  // P must form a real triangle with the two centres. On their common line theta is 0 or 180
  // degrees and SolveThroughPoint divides by its sine.
  if (!(d1 + d2 > d12 && d1 + d12 > d2 && d2 + d12 > d1)) return false;
  const double theta = std::acos(std::clamp((d1 * d1 + d2 * d2 - d12 * d12) / (2 * d1 * d2), -1.0, 1.0));
  const T2DPoint u1 = (c1 - p) / d1, u2 = (c2 - p) / d2;
  // The unflipped terms are tried first with the root rb, then the flipped ones with ra. The first
  // positive radius wins, so at most one circle is returned.
  for (const bool flip : {false, true}) {
    double a1, b1, a2, b2, ra = 0, rb = 0;
    CircleTerms(d1, r1, flip, a1, b1);
    CircleTerms(d2, r2, flip, a2, b2);
    if (SolveThroughPoint(a1, b1, a2, b2, theta, ra, rb) == 0) continue;
    const double root = flip ? ra : rb;
    if (root > 0) {
      r = root;
      centre = CentreThroughPoint(p, u1, u2, a1, b1, a2, b2, theta, r);
      return true;
    }
  }
  return false;
}

bool LineCircleRadius(const T2DLine& line, const T2DPoint& c, double rc, const T2DPoint& p, double& r,
                      T2DPoint& centre) {
  if (Vector2DLength(line.LineDir()) < 1e-10) return false;
  const double dc = Distance2D(p, c);
  if (dc < 1e-10) return false;
  const T2DPoint f = Foot(p, line);
  const double h = Distance2D(p, f);
  if (h < 1e-10) return false;
  const T2DPoint u1 = (c - p) / dc, u2 = (f - p) / h;
  const double theta = std::acos(std::clamp(DotProduct2D(u1, u2), -1.0, 1.0));
  double a1, b1, ra = 0, rb = 0;
  CircleTerms(dc, rc, false, a1, b1);
  // A line at distance h from P gives the terms h and -1, because a centre on P's side that is r
  // from the line projects to h - r on the way to the foot.
  if (SolveThroughPoint(a1, b1, h, -1, theta, ra, rb) == 0) return false;
  if (rb > 0)
    r = rb;
  else if (ra > 0)
    r = ra;
  else
    return false;
  centre = CentreThroughPoint(p, u1, u2, a1, b1, h, -1, theta, r);
  return true;
}

// ---- Circles through a point ----

void AddCircle(const T2DPoint& c, double r, T2DElemList& out, int& count) {
  // Solutions that are not finite or have no size are dropped here, and count grows only for
  // circles that were really added.
  if (!Finite(c) || !std::isfinite(r) || r <= 1e-10) return;
  out.AddCircle(c, r);
  ++count;
}

int LinesThroughPoint(const T2DLine& l1, const T2DLine& l2, const T2DPoint& p, T2DElemList& out) {
  const T2DPoint d1 = l1.LineDir(), d2 = l2.LineDir();
  if (std::fabs(CrossProduct2D(d1, d2)) <= 0.001) return 0;
  T2DPoint i;
  if (!LinesIntersection2D(l1.Pos1, l1.Pos2, l2.Pos1, l2.Pos2, i)) return 0;
  if (Distance2D(p, i) <= 0.001) return 0;
  auto angle2Pi = [](const T2DPoint& d) {
    double a = std::atan2(d.y, d.x);
    if (a < 0) a += 2 * Pi;
    return a;
  };
  const double alpha = (angle2Pi(d1) + angle2Pi(d2)) / 2;
  auto side = [](const T2DLine& l, const T2DPoint& q) { return CrossProduct2D(l.LineDir(), q - l.Pos1); };
  const double s1 = side(l1, p), s2 = side(l2, p);
  std::vector<T2DPoint> bisectors;
  // The half sum of the two angles is one bisector direction; the others are its opposite and the
  // two at right angles. The one pointing into the sector of P is kept: for the axes and P =
  // (-1,1) that is 135 degrees.
  for (const double a : {alpha, alpha + Pi, alpha + Pi / 2, alpha - Pi / 2}) {
    const T2DPoint e = AddScaled2D(i, PolarPoint2D(1, a), 1);
    if (side(l1, e) * s1 > 0 && side(l2, e) * s2 > 0) {
      bisectors.push_back(PolarPoint2D(1, a));
      break;
    }
  }
  // With P on one of the lines its side value is zero and no sector matches, so both bisectors are
  // tried.
  if (bisectors.empty()) bisectors = {PolarPoint2D(1, alpha), PolarPoint2D(1, alpha + Pi / 2)};
  int count = 0;
  for (const T2DPoint& b : bisectors) {
    const T2DPoint f = ProjectPointOnLine2D(p, i, b);
    // The sine of the angle between L1 and the bisector.
    T2DPoint e = l1.Pos2;
    // An end at the crossing would give no angle, so the other end of L1 serves then.
    if (DistanceToLine2D(e, i, b) <= 0.001) e = l1.Pos1;
    const double ie = Distance2D(e, i);
    const double k = ie > 1e-10 ? DistanceToLine2D(e, i, b) / ie : 0;
    const double fi = Distance2D(f, i), pf = Distance2D(p, f);
    const T2DPoint towardsI = fi > 1e-10 ? (i - f) / fi : Negate2D(b);
    double roots[2] = {};
    // The unknown x is the distance from f towards the crossing. The centre is k (fi - x) from the
    // lines and sqrt(pf² + x²) from P, and equating the two gives this equation. For the axes and
    // P = (1,1) the roots are 0.586 and -3.414, whose sizes are also the radii.
    const double a = 1 - k * k, bq = 2 * k * k * fi, cq = pf * pf - k * k * fi * fi;
    int n = 0;
    if (std::fabs(a) > 1e-30) {
      const double disc = bq * bq - 4 * a * cq;
      if (disc > 1e-10) {
        roots[0] = (-bq - std::sqrt(disc)) / (2 * a);
        roots[1] = (std::sqrt(disc) - bq) / (2 * a);
        n = 2;
      } else if (disc >= -1e-10) {
        roots[0] = -bq / (2 * a);
        n = 1;
      }
    }
    for (int j = 0; j < n; ++j) {
      const T2DPoint x = AddScaled2D(f, towardsI, roots[j]);
      // Taking the radius as the distance to p makes the circle pass through p whatever the
      // rounding in the root.
      AddCircle(x, Distance2D(x, p), out, count);
    }
    // With P on a line the two roots meet, and rounding can push the discriminant below the limit.
    // The circle then touches that line at P, so its centre is where the perpendicular at P
    // crosses the bisector.
    if (n == 0) {
      for (const T2DLine* l : {&l1, &l2}) {
        if (DistanceToLine2D(p, l->Pos1, l->LineDir()) > 0.001) continue;
        T2DPoint x;
        if (LinesIntersection2D(i, AddScaled2D(i, b, 1), p, AddScaled2D(p, Left(l->LineDir()), 1), x))
          AddCircle(x, Distance2D(x, p), out, count);
        break;
      }
    }
  }
  return count;
}

int LineCircleThroughPoint(const T2DLine& line, const T2DPoint& cw, double r, const T2DPoint& p, T2DElemList& out) {
  const T2DPoint d = line.LineDir();
  if (Vector2DLength(d) < 1e-10) return 0;
  // The frame: the foot of P at the origin, the line along x, P above.
  const T2DPoint origin = Foot(p, line);
  double rot = -std::atan2(d.y, d.x);
  T2DPoint pp = Rotate2D(p - origin, rot);
  // A half turn brings P above the line, so h is not negative and the formulas need one case.
  if (pp.y < 0) {
    rot += Pi;
    pp = Rotate2D(p - origin, rot);
  }
  const double h = std::max(0.0, pp.y);
  const T2DPoint c = Rotate2D(cw - origin, rot);
  const double cx = c.x, cy = c.y;
  // Undoes the frame in reverse order: first the rotation, then the shift.
  auto back = [&](const T2DPoint& q) { return Rotate2D(q, -rot) + origin; };
  int count = 0;
  if (h > 0.001) {
    // Adding r stands for circles that touch from outside, subtracting it for one circle within
    // the other.
    for (const double rr : {r, -r}) {
      const double den = cy + rr;
      if (std::fabs(den) <= 1e-10) continue;
      double x1 = 0, x2 = 0;
      // A centre equally far from P and the line has y = (x² + h²) / (2h). Touching the circle
      // also gives y = (x² - 2 cx x + cx² + cy² - r²) / (2 den). Setting the two equal leaves this
      // quadratic in x.
      const int n = SolveQuadratic(1 / (2 * h) - 1 / (2 * den), cx / den,
                                   h / 2 - (cx * cx + cy * cy - r * r) / (2 * den), x1, x2);
      for (int j = 0; j < n && j < 2; ++j) {
        const double x = j == 0 ? x1 : x2;
        const double yc = (x * x + h * h) / (2 * h);
        AddCircle(back({x, yc}), std::fabs(yc), out, count);
      }
    }
  } else {
    for (const double rr : {r, -r}) {
      const double den = cy + rr;
      if (std::fabs(den) <= 1e-10) continue;
      // P is on the line, so the centre is straight above or below it. For c = (6,8) and r = 5 the
      // values are 75 / 26 = 2.885 and 75 / 6 = 12.5. A negative value means a circle below the
      // line, hence the absolute radius.
      const double radius = (cx * cx + cy * cy - r * r) / (2 * den);
      AddCircle(back({0, radius}), std::fabs(radius), out, count);
    }
  }
  return count;
}

int CirclesThroughPoint(const T2DPoint& c1, double r1, const T2DPoint& c2, double r2, const T2DPoint& p,
                        T2DElemList& out) {
  // Inversion about P: a circle through P touching both becomes a line
  // touching both inverted circles and missing P.
  const double k2 = 1;
  auto invert = [&](const T2DPoint& c, double r, T2DPoint& ic, double& ir) {
    const double d2 = Vector2DSqrLength(c - p), pw = d2 - r * r;
    // The limit scales with the distance, since pw is a difference of squares. On the rim the
    // inverted circle would become a line.
    if (std::fabs(pw) <= 1e-10 * std::max(1.0, d2)) return false; // P on the circle
    // pw is negative for P inside the circle, which puts the inverted centre on the other side of
    // P.
    ic = p + (c - p) * (k2 / pw);
    ir = k2 * r / std::fabs(pw);
    return true;
  };
  T2DPoint i1, i2;
  double ir1 = 0, ir2 = 0;
  if (!invert(c1, r1, i1, ir1) || !invert(c2, r2, i2, ir2)) return 0;
  const T2DPoint dd = i2 - i1;
  const double dist2 = Vector2DSqrLength(dd);
  // Inverted circles with one centre have no common tangent, and dist2 is a divisor below.
  if (dist2 < 1e-30) return 0;
  int count = 0;
  for (const double s2 : {1.0, -1.0}) {
    // Lines n.x + c0 = 0 with n.i1 + c0 = ir1 and n.i2 + c0 = s2 ir2.
    const double delta = s2 * ir2 - ir1;
    // n must be a unit vector whose product with dd is delta, so h² is what remains for the part
    // across dd. A clearly negative value means that this kind of tangent does not exist; a slight
    // one is rounding and is taken as zero.
    const double h2 = dist2 - delta * delta;
    if (h2 < -1e-12 * dist2) continue;
    const double h = std::sqrt(std::max(0.0, h2));
    for (const double sign : {1.0, -1.0}) {
      // With h = 0 both signs give the same line, which must be added once.
      if (sign < 0 && h == 0) break;
      const T2DPoint n = (dd * delta + Left(dd) * (sign * h)) / dist2;
      const double c0 = ir1 - DotProduct2D(n, i1);
      const double atP = DotProduct2D(n, p) + c0;
      if (std::fabs(atP) <= 1e-12) continue; // a tangent through P is no circle
      // Inverting the line back gives a circle through P, whose diameter is k2 over the distance
      // from P to the line.
      AddCircle(p - n * (k2 / (2 * atP)), k2 / (2 * std::fabs(atP)), out, count);
    }
  }
  return count;
}

} // namespace

// ---------------------------------------------------------------------------
// Fillet geometry

int FilletCandidates(const T2DElement& e1, const T2DElement& e2, double r, T2DElemList& out) {
  // The negated test also refuses a radius that is not a number.
  if (!(r > 0) || !std::isfinite(r)) return 0;
  T2DPoint c1, c2;
  double r1 = 0, r2 = 0;
  if (e1.IsLine() && e2.IsLine()) return LineLineCandidates(e1.AsLine(), e2.AsLine(), r, out);
  // The helpers take the line first, so a pair of line and circle goes through the same code in
  // either order, and the resulting arcs run from the circle to the line in both cases.
  if (e1.IsLine() && CircleOf(e2, c2, r2)) return LineCircleCandidates(e1.AsLine(), c2, r2, r, out);
  if (e2.IsLine() && CircleOf(e1, c1, r1)) return LineCircleCandidates(e2.AsLine(), c1, r1, r, out);
  if (CircleOf(e1, c1, r1) && CircleOf(e2, c2, r2)) return CircleCircleCandidates(c1, r1, c2, r2, r, out);
  return 0;
}

int ParallelFilletCandidates(const T2DLine& l1, const T2DLine& l2, const T2DPoint& cursor, T2DElemList& out) {
  const T2DPoint d1 = l1.LineDir(), d2 = l2.LineDir();
  if (Vector2DLength(d1) < 1e-10 || Vector2DLength(d2) < 1e-10) return 0;
  // Accepts exactly the pairs that LineLineCandidates refuses as parallel.
  if (std::fabs(CrossProduct2D(d1, d2)) > 0.001) return 0;
  const T2DPoint n = Left(d1);
  double t = 0, s = 0;
  if (!LinesIntersectParams2D(l1.Pos1, d1, cursor, n, t, s)) return 0;
  const T2DPoint f1 = AddScaled2D(l1.Pos1, d1, t);
  if (!LinesIntersectParams2D(l2.Pos1, d2, cursor, n, t, s)) return 0;
  const T2DPoint f2 = AddScaled2D(l2.Pos1, d2, t);
  // The gap between the lines fixes the radius. For y = 0 running to the right, y = 4 and the
  // cursor at (10,1), the feet are (10,0) and (10,4), f is 2, the centre is (12,2) and the ends
  // are (12,4) and (12,0).
  const double f = Distance2D(f1, f2) / 2;
  if (f <= 0.001) return 0;
  const T2DPoint centre = AddScaled2D(MidPoint2D(f1, f2), Unit(d1), f);
  const T2DPoint un = Unit(n);
  const T2DPoint p1 = AddScaled2D(centre, un, f), p2 = AddScaled2D(centre, un, -f);
  out.Add(std::make_unique<T2DArc>(p1, p2, centre, true));
  out.Add(std::make_unique<T2DArc>(p1, p2, centre, false));
  return 2;
}

bool FilletRadiusThroughPoint(const T2DElement& e1, const T2DElement& e2, const T2DPoint& p, double& r,
                              T2DPoint& centre) {
  T2DPoint c1, c2;
  double r1 = 0, r2 = 0;
  if (e1.IsLine() && e2.IsLine()) return LineLineRadius(e1.AsLine(), e2.AsLine(), p, r, centre);
  if (e1.IsLine() && CircleOf(e2, c2, r2)) return LineCircleRadius(e1.AsLine(), c2, r2, p, r, centre);
  if (e2.IsLine() && CircleOf(e1, c1, r1)) return LineCircleRadius(e2.AsLine(), c1, r1, p, r, centre);
  if (CircleOf(e1, c1, r1) && CircleOf(e2, c2, r2)) return CircleCircleRadius(c1, r1, c2, r2, p, r, centre);
  return false;
}

void FilletTangentPoints(const T2DElement& e1, const T2DElement& e2, const T2DArc& fillet, T2DPoint& t1, T2DPoint& t2) {
  // For a line picked before a circle the arc begins on the second element, so the ends are
  // swapped. In the other pairs Pos1 belongs to e1.
  if (e1.IsLine() && !e2.IsLine()) {
    t1 = fillet.Pos2;
    t2 = fillet.Pos1;
  } else {
    t1 = fillet.Pos1;
    t2 = fillet.Pos2;
  }
}

bool TrimAtFilletPoint(T2DElement& elem, const T2DArc& fillet, const T2DPoint& t) {
  if (IsAux(elem) || !(elem.IsLine() || elem.IsArc())) return false;
  // A point that is not on the element is refused, so trimming does not extend an element to reach
  // the fillet.
  if (elem.DistanceToPoint(t) > 0.001) return false;
  T2DPoint travel = Unit(t - fillet.Center);
  travel = fillet.ArcDir ? Left(travel) : Negate2D(Left(travel));
  // Makes travel point from t into the fillet at both ends: at Pos2 the arc's own direction leads
  // out of it.
  if (Distance2D(t, fillet.Pos2) < Distance2D(t, fillet.Pos1)) travel = Negate2D(travel);
  T2DPoint own;
  if (elem.IsLine()) {
    own = elem.AsLine().LineDir();
  } else {
    const T2DArc& a = elem.AsArc();
    own = Left(t - a.Center);
    if (!a.ArcDir) own = Negate2D(own);
  }
  // An element heading the same way as the fillet arrives at t, so its end moves there; otherwise
  // its start does. For a fillet from (5,0) to (0,5) about (5,5), travel at (5,0) is (-1,0), so a
  // line from (0,0) to (20,0) gets its start moved and keeps x from 5 to 20.
  if (DotProduct2D(travel, own) >= 0) {
    if (elem.IsLine())
      elem.AsLine().Pos2 = t;
    else
      elem.AsArc().Pos2 = t;
  } else {
    if (elem.IsLine())
      elem.AsLine().Pos1 = t;
    else
      elem.AsArc().Pos1 = t;
  }
  return true;
}

std::unique_ptr<T2DElement> FilletRemainingPiece(const T2DElement& trimmed, const T2DArc& fillet) {
  if (trimmed.IsLine()) {
    const T2DLine& l = trimmed.AsLine();
    // Picks the fillet end that lies on this line; the other one belongs to the other element.
    const T2DPoint t = DistanceToSegment2D(fillet.Pos1, l.Pos1, l.Pos2) >= 0.001 ? fillet.Pos2 : fillet.Pos1;
    const T2DPoint far = Distance2D(l.Pos1, t) >= Distance2D(l.Pos2, t) ? l.Pos1 : l.Pos2;
    return std::make_unique<T2DLine>(far, t);
  }
  if (trimmed.IsArc()) {
    const T2DArc& a = trimmed.AsArc();
    const T2DPoint t =
        std::fabs(Distance2D(fillet.Pos1, a.Center) - a.ArcRadius()) <= 0.001 ? fillet.Pos1 : fillet.Pos2;
    // Draws an arc from one end of the element to t the shorter way, or nothing when that end is
    // t. One of the two is normally empty after trimming; if neither is, the longer one is
    // returned.
    auto shorter = [&](const T2DPoint& from) {
      auto arc = std::make_unique<T2DArc>(from, t, a.Center, true);
      if (SamePoint2D(from, t)) return std::unique_ptr<T2DArc>();
      if (arc->ArcAngle() > Pi) arc->InvertDir();
      return arc;
    };
    auto p1 = shorter(a.Pos1), p2 = shorter(a.Pos2);
    if (!p1) return p2;
    if (!p2) return p1;
    return p1->ObjLength() >= p2->ObjLength() ? std::move(p1) : std::move(p2);
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Chamfer geometry

bool ComputeChamfer(const T2DLine& l1, const T2DPoint& p1, const T2DLine& l2, const T2DPoint& p2,
                    const TChamferInput& in, T2DLine& chamfer) {
  const T2DPoint d1 = l1.LineDir(), d2 = l2.LineDir();
  double t0 = 0, s0 = 0;
  if (!LinesIntersectParams2D(l1.Pos1, d1, l2.Pos1, d2, t0, s0)) return false;
  const T2DPoint x = AddScaled2D(l1.Pos1, d1, t0);
  const double len1 = Vector2DLength(d1), len2 = Vector2DLength(d2);
  // The picked points tell on which side of the crossing each leg lies, seen along the line's own
  // direction.
  const bool plus1 = DotProduct2D(p1 - x, d1) > 0, plus2 = DotProduct2D(p2 - x, d2) > 0;
  double leg1 = in.Length1, leg2 = in.Length2;
  if (!in.TwoLengths) {
    // Length1 is measured along l2 here. A ray from that point at the given angle meets l1 and so
    // fixes the other leg; for lines at right angles and 45 degrees both legs are equal.
    leg2 = in.Length1;
    const double a = plus1 ? -in.Angle : in.Angle;
    const T2DPoint q = AddScaled2D(x, Unit(d2), plus2 ? leg2 : -leg2);
    double t = 0, s = 0;
    if (!LinesIntersectParams2D(l1.Pos1, d1, q, PolarPoint2D(1, l2.LineAngle() + a), t, s)) return false;
    leg1 = Distance2D(x, AddScaled2D(l1.Pos1, d1, t));
  }
  if (plus1) leg1 = -leg1;
  if (plus2) leg2 = -leg2;
  // Legs become fractions of the lines. For l1 from the crossing to 100 along x, picked at x = 30,
  // a leg of 20 is turned into -20 and t = 0 + 20 / 100 = 0.2.
  const double t = t0 - leg1 / len1, s = s0 - leg2 / len2;
  // Both ends of the chamfer must fall on the lines themselves. Otherwise chamfer is left
  // untouched and the caller gets false.
  if (!(t > -1e-10 && t < 1 + 1e-10 && s > -1e-10 && s < 1 + 1e-10)) return false;
  chamfer.Pos1 = AddScaled2D(l1.Pos1, d1, t);
  chamfer.Pos2 = AddScaled2D(l2.Pos1, d2, s);
  return true;
}

void TrimAtChamfer(T2DLine& line, const T2DPoint& p, const T2DPoint& x, const T2DPoint& q) {
  // The picked point is on the side to keep. If it lies past x in the line's direction, Pos1 is on
  // the far side of x or at it, and moves to q.
  if (DotProduct2D(p - x, line.LineDir()) > 0)
    line.Pos1 = q;
  else
    line.Pos2 = q;
}

// ---------------------------------------------------------------------------
// Circles through a point

int TangentCirclesThroughPoint(const T2DElement& e1, const T2DElement& e2, const T2DPoint& p, T2DElemList& out) {
  T2DPoint c1, c2;
  double r1 = 0, r2 = 0;
  if (e1.IsLine() && e2.IsLine()) return LinesThroughPoint(e1.AsLine(), e2.AsLine(), p, out);
  if (e1.IsLine() && CircleOf(e2, c2, r2)) return LineCircleThroughPoint(e1.AsLine(), c2, r2, p, out);
  if (e2.IsLine() && CircleOf(e1, c1, r1)) return LineCircleThroughPoint(e2.AsLine(), c1, r1, p, out);
  if (CircleOf(e1, c1, r1) && CircleOf(e2, c2, r2)) return CirclesThroughPoint(c1, r1, c2, r2, p, out);
  return 0;
}

// ---------------------------------------------------------------------------
// The editor's operations

TBaseAction* TContourEditorAction::AddRounding() {
  return RunSubAction(TRoundingSubAction::Class());
}

TBaseAction* TContourEditorAction::AddFlatFace() {
  return RunSubAction(TFlatFaceSubAction::Class());
}

TBaseAction* TContourEditorAction::AddNewRounding() {
  return RunSubAction(TNewRoundingSubAction::Class());
}

namespace {

// The element is still in the working copy or the auxiliary list.
bool InEditor(TContourEditorAction* e, const T2DElement* elem) {
  return e && (e->EditContour()->IndexOf(elem) >= 0 || e->AuxContour()->IndexOf(elem) >= 0);
}

std::unique_ptr<T2DArc> CopyArc(const T2DArc& a) {
  return std::make_unique<T2DArc>(a.Pos1, a.Pos2, a.Center, a.ArcDir);
}

// Gives elem the geometry of piece (same kind), keeping its Data.
void TakeGeometry(T2DElement& elem, const T2DElement& piece) {
  // Elements of different kinds are left as they are.
  if (elem.IsLine() && piece.IsLine()) {
    elem.AsLine().Pos1 = piece.AsLine().Pos1;
    elem.AsLine().Pos2 = piece.AsLine().Pos2;
  } else if (elem.IsArc() && piece.IsArc()) {
    T2DArc& a = elem.AsArc();
    const T2DArc& b = piece.AsArc();
    a.Pos1 = b.Pos1;
    a.Pos2 = b.Pos2;
    a.Center = b.Center;
    a.ArcDir = b.ArcDir;
  }
}

} // namespace

// ---------------------------------------------------------------------------
// TRoundingSubAction

void TRoundingSubAction::InitAction() {
  TContourSubAction::InitAction();
  if (TContourEditorAction* editor = Editor()) editor->ClearSelection();
  FBtnDynamic = AddPanelButton("Динамически", 0, -1, [this](IDynControl*) {
    FRadius->SetFixed(false);
    Restart();
  });
  FBtnDynamic->SetAutoCheck(true);
  FBtnDynamic->SetChecked(true);
  FRadius = AddPanelFloat("Радиус сопряжения", 0, [this](IDynControl*) { RadiusTyped(); });
  FRadius->SetValue(10);
  FRadius->SetFixed(false);
  FCutEnds = AddPanelButton("Удалять отрезки", 1, -1, [this](IDynControl*) { Restart(); });
  FCutEnds->SetAutoCheck(true);
  FCutEnds->SetChecked(true);
  SetShowPoints(false);
  UpdateHint();
}

void TRoundingSubAction::DoneAction() {
  // Runs before the base class finishes, because it still uses the hint, the cursor and the
  // repaint.
  Restart();
  TContourSubAction::DoneAction();
}

void TRoundingSubAction::SaveSettings(TXmlNode node) {
  node.WriteBool("Dynamic", Dynamic(), false);
  node.WriteFloat("Radius", FRadius->GetValue(), 0);
  node.WriteBool("FixedRadius", FRadius->GetFixed(), false);
  node.WriteBool("CutEnds", CutEnds(), false);
}

void TRoundingSubAction::LoadSettings(TXmlNode node) {
  const bool dynamic = node.ReadBool("Dynamic", false);
  FBtnDynamic->SetChecked(dynamic);
  FRadius->SetValue(node.ReadFloat("Radius", 0));
  // A fixed radius is restored only in dynamic mode. Missing settings give a radius of 0, for
  // which FilletCandidates returns nothing until a value is entered.
  FRadius->SetFixed(dynamic && node.ReadBool("FixedRadius", false));
  FCutEnds->SetChecked(node.ReadBool("CutEnds", false));
  Restart();
}

bool TRoundingSubAction::Pickable(const T2DElement* e) {
  return e && (e->IsLine() || e->IsArc() || e->IsCircle());
}

void TRoundingSubAction::Restart() {
  FRoundingList->Clear();
  FRounding.reset();
  FLine1.reset();
  FLine2.reset();
  FElem1Cut.reset();
  FElem2Cut.reset();
  // The picks belong to the contour or the auxiliary list, so they are only forgotten here, while
  // the previews above are owned and released.
  FElem1 = nullptr;
  FElem2 = nullptr;
  FCurElem = nullptr;
  SetShowPoints(false);
  UpdateHint();
  Repaint();
}

void TRoundingSubAction::DropGoneElements() {
  TContourEditorAction* e = Editor();
  if (FCurElem && !InEditor(e, FCurElem)) FCurElem = nullptr;
  // Losing one of the two picks restarts the whole choice, since the candidates and previews were
  // built from both.
  if ((FElem1 && !InEditor(e, FElem1)) || (FElem2 && !InEditor(e, FElem2))) Restart();
}

void TRoundingSubAction::BuildCandidates() {
  FRoundingList->Clear();
  FHalfCircles = false;
  if (!FElem1 || !FElem2) return;
  FilletCandidates(*FElem1, *FElem2, FRadius->GetValue(), *FRoundingList);
  // Half circles are tried only when two lines gave no ordinary fillet. Their size comes from the
  // gap between the lines, so the typed radius plays no part.
  if (FRoundingList->Count() == 0 && FElem1->IsLine() && FElem2->IsLine())
    FHalfCircles = ParallelFilletCandidates(FElem1->AsLine(), FElem2->AsLine(), CurPoint2D(), *FRoundingList) > 0;
}

void TRoundingSubAction::ChooseNearest() {
  double distance = 1e25;
  T2DElement* nearest = nullptr;
  FRoundingList->FindNearestObject(CurPoint2D(), distance, nearest);
  // A copy is kept because the list is cleared on the next rebuild. If nothing is found FRounding
  // keeps its value, so callers that want a fresh choice reset it first.
  if (nearest && nearest->IsArc()) FRounding = CopyArc(nearest->AsArc());
}

void TRoundingSubAction::UpdatePreview() {
  FElem1Cut.reset();
  FElem2Cut.reset();
  FLine1.reset();
  FLine2.reset();
  // Works on copies, so the contour does not change until ApplyRounding. Old previews are gone by
  // this point, also when there is nothing to show.
  if (!FRounding || !CutEnds() || !FElem1 || !FElem2) return;
  T2DPoint t1, t2;
  FilletTangentPoints(*FElem1, *FElem2, *FRounding, t1, t2);
  auto cut = [this](const T2DElement& e, const T2DPoint& t, std::unique_ptr<T2DElement>& copy,
                    std::unique_ptr<T2DElement>& piece) {
    // Auxiliary lines and circles are never trimmed and keep their shape.
    if (IsAux(e) || !(e.IsLine() || e.IsArc())) return;
    copy = e.MakeCopy();
    TrimAtFilletPoint(*copy, *FRounding, t);
    // An element trimmed to nothing has no preview; ApplyRounding removes such an element with the
    // same limit.
    if (copy->ObjLength() < 0.001) {
      copy.reset();
      return;
    }
    piece = FilletRemainingPiece(*copy, *FRounding);
  };
  cut(*FElem1, t1, FElem1Cut, FLine1);
  cut(*FElem2, t2, FElem2Cut, FLine2);
}

void TRoundingSubAction::RadiusTyped() {
  // A value that is not fixed is ignored here: in dynamic mode MouseMove works it out from the
  // cursor.
  if (!FRadius->GetFixed()) return;
  if (!FElem1 || !FElem2) return;
  BuildCandidates();
  // The click step when none is chosen yet; a chosen one is chosen again
  // among the new candidates.
  FRounding.reset();
  ChooseNearest();
  UpdatePreview();
  UpdateHint();
  DoMove();
  Repaint();
}

void TRoundingSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TContourSubAction::MouseMove(shift, x, y);
  DropGoneElements();
  // Until both elements are picked, moving only looks for the next one and passes over the first
  // pick.
  if (!FElem2) {
    T2DElement* e = FindElementAtCursor();
    if (!Pickable(e) || e == FElem1) e = nullptr;
    if (e != FCurElem) FCurElem = e;
    Repaint();
    return;
  }
  if (Dynamic()) {
    if (!FRounding) {
      // While no fillet is chosen, the radius follows the cursor so that the arc passes under it.
      // If no such circle exists the last radius stays; a fixed radius is not touched.
      if (!FRadius->GetFixed()) {
        double r = 0;
        T2DPoint centre;
        if (FilletRadiusThroughPoint(*FElem1, *FElem2, CurPoint2D(), r, centre)) FRadius->SetValue(r);
      }
      BuildCandidates();
    } else {
      // Once a fillet is chosen the radius is frozen, and moving only switches between the
      // existing candidates.
      FRounding.reset();
      ChooseNearest();
    }
  } else {
    // The half circles of parallel lines follow the cursor.
    if (FHalfCircles) BuildCandidates();
    FRounding.reset();
    ChooseNearest();
    UpdateHint();
  }
  UpdatePreview();
  Repaint();
}

void TRoundingSubAction::Click() {
  TContourSubAction::Click();
  DropGoneElements();
  if (!FElem1) {
    T2DElement* e = FindElementAtCursor();
    if (Pickable(e)) FElem1 = e;
    FCurElem = nullptr;
  } else if (!FElem2) {
    T2DElement* e = FindElementAtCursor();
    if (Pickable(e) && e != FElem1) {
      FElem2 = e;
      FCurElem = nullptr;
      SetShowPoints(true);
      // With a set radius the candidates are ready at the second pick, so the third click applies
      // one. In dynamic mode the third click settles the radius and the fourth applies the fillet.
      if (!Dynamic()) {
        BuildCandidates();
        ChooseNearest();
        UpdatePreview();
      }
    }
  } else if (Dynamic() && !FRounding) {
    ChooseNearest();
    UpdatePreview();
  } else if (FRounding) {
    ApplyRounding();
  }
  UpdateHint();
  Repaint();
}

void TRoundingSubAction::ApplyRounding() {
  TEditedContour* contour = EditContour();
  if (!contour) return;
  // The candidate nearest the cursor once more.
  if (FRoundingList->Count() > 0) {
    FRounding.reset();
    ChooseNearest();
    UpdatePreview();
  }
  if (!FRounding) return;
  contour->Add(CopyArc(*FRounding));
  if (CutEnds()) {
    T2DPoint t1, t2;
    FilletTangentPoints(*FElem1, *FElem2, *FRounding, t1, t2);
    T2DElement* elems[2] = {FElem1, FElem2};
    const T2DPoint ts[2] = {t1, t2};
    for (int i = 0; i < 2; ++i) {
      TrimAtFilletPoint(*elems[i], *FRounding, ts[i]);
      // The pointer is cleared along with the removal, because the loop below uses elems again.
      if (elems[i]->ObjLength() < 0.001) {
        RemoveFromContour(elems[i]);
        elems[i] = nullptr;
      }
    }
    ContourChanged();
    const T2DElement* pieces[2] = {FLine1.get(), FLine2.get()};
    // Contour changes may have affected the picks, so each is looked up again before it is written
    // to. The pieces run from the far end to the tangent point, so a line may get its direction
    // reversed.
    for (int i = 0; i < 2; ++i)
      if (elems[i] && pieces[i] && InEditor(Editor(), elems[i])) TakeGeometry(*elems[i], *pieces[i]);
  }
  ContourChanged();
  // Comes last, since it releases FRounding and the pieces used above.
  Restart();
}

void TRoundingSubAction::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VKSpace && Dynamic()) {
    // Clearing the key marks it as handled, so the base class does not act on it as well.
    key = 0;
    DoMove();
    return;
  }
  TContourSubAction::KeyDown(key, shift);
}

void TRoundingSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  DropGoneElements();
  if (FCurElem) DrawDynHighlighted(render, *FCurElem);
  if (FElem1) DrawSelected(render, *FElem1);
  if (FElem2) DrawSelected(render, *FElem2);
  if (FRounding) DrawSelector(render, *FRounding, false);
  if (FRoundingList->Count() > 0) DrawDynamic(render, *FRoundingList);
  for (const T2DElement* e : {FElem1Cut.get(), FElem2Cut.get(), FLine1.get(), FLine2.get()})
    if (e) DrawSelector(render, *e, false);
}

void TRoundingSubAction::UpdateHint() {
  // The panel does not exist before InitAction has built it, and Dynamic() depends on its button.
  if (!FBtnDynamic) return;
  const char* hint = "Укажите первый элемент";
  TActionCursor cursor = acPicker;
  if (FElem1 && FElem2) {
    if (!Dynamic()) {
      hint = "Укажите нужные скругления";
    } else {
      hint = FRounding ? "Укажите нужные скругления" : "Укажите положение скругления";
      cursor = acPointer;
    }
  } else if (FElem1) {
    hint = "Укажите второй элемент";
  }
  SetHint(TranslateStr(hint));
  SetCursor(cursor);
}

// ---------------------------------------------------------------------------
// TFlatFaceSubAction

void TFlatFaceSubAction::InitAction() {
  TContourSubAction::InitAction();
  if (TContourEditorAction* editor = Editor()) editor->ClearSelection();
  TContourEditorImages none;
  const TContourEditorImages& images = Editor() ? Editor()->BtnImages() : none;
  const TDynChangeEvent press = [this](IDynControl* sender) { ModePressed(sender); };
  F2Length = AddPanelButton("Фаска по двум длинам", 0, images.FlatFace2Length, press);
  FLengthAngle = AddPanelButton("Фаска по длине и углу", 1, images.FlatFaceLengthAngle, press);
  GroupPanelButtons({F2Length, FLengthAngle});
  const TDynChangeEvent changed = [this](IDynControl*) {
    CalcFlatFace();
    Repaint();
  };
  FLength1 = AddPanelFloat("Длина 1", 0, changed);
  FLength1->SetValue(20);
  FLength2 = AddPanelFloat("Длина 2", 1, changed);
  FLength2->SetValue(20);
  FAngle = AddPanelFloat("Угол", 2, changed);
  FAngle->SetValue(45);
  FCutEnds = AddPanelButton("Удалять отрезки", 2, -1, nullptr);
  FCutEnds->SetAutoCheck(true);
  FCutEnds->SetChecked(true);
  // Needs both mode buttons and both fields, so it comes after all of them are created.
  ShowModeFields();
  SetCursor(acPicker);
  UpdateHint();
}

void TFlatFaceSubAction::DoneAction() {
  FFlatFace.reset();
  TContourSubAction::DoneAction();
}

void TFlatFaceSubAction::SaveSettings(TXmlNode node) {
  node.WriteBool("Mode", TwoLengths(), false);
  node.WriteFloat("L1", FLength1->GetValue(), 0);
  node.WriteFloat("L2", FLength2->GetValue(), 0);
  node.WriteFloat("Angle", FAngle->GetValue(), 0);
  node.WriteBool("CutEnds", FCutEnds->GetChecked(), false);
}

void TFlatFaceSubAction::LoadSettings(TXmlNode node) {
  const bool two = node.ReadBool("Mode", false);
  F2Length->SetChecked(two);
  FLengthAngle->SetChecked(!two);
  FLength1->SetValue(node.ReadFloat("L1", 0));
  FLength2->SetValue(node.ReadFloat("L2", 0));
  FAngle->SetValue(node.ReadFloat("Angle", 0));
  FCutEnds->SetChecked(node.ReadBool("CutEnds", false));
  ShowModeFields();
}

void TFlatFaceSubAction::ShowModeFields() {
  // The second length and the angle replace each other: the one the current mode ignores is
  // hidden.
  FLength2->SetVisible(TwoLengths());
  FAngle->SetVisible(!TwoLengths());
}

void TFlatFaceSubAction::ModePressed(IDynControl* sender) {
  // Both buttons are set from the sender, so exactly one is checked before ShowModeFields and
  // CalcFlatFace read the mode.
  F2Length->SetChecked(sender == F2Length);
  FLengthAngle->SetChecked(sender == FLengthAngle);
  ShowModeFields();
  CalcFlatFace();
  Repaint();
}

void TFlatFaceSubAction::Restart() {
  FElem1 = nullptr;
  FElem2 = nullptr;
  FCurElem = nullptr;
  FFlatFace.reset();
  UpdateHint();
}

void TFlatFaceSubAction::DropGoneElements() {
  TContourEditorAction* e = Editor();
  if (FCurElem && !InEditor(e, FCurElem)) FCurElem = nullptr;
  if ((FElem1 && !InEditor(e, FElem1)) || (FElem2 && !InEditor(e, FElem2))) Restart();
}

void TFlatFaceSubAction::CalcFlatFace() {
  FFlatFace.reset();
  // Returns before any panel field is read, so a change made with fewer than two picks just clears
  // the preview.
  if (!FElem1 || !FElem2) return;
  TChamferInput in;
  in.TwoLengths = TwoLengths();
  in.Length1 = FLength1->GetValue();
  in.Length2 = FLength2->GetValue();
  // An angle between two directions: the frame's offset does not apply.
  in.Angle = AngleToWorking(FAngle->GetValue()) - AngleToWorking(0);
  auto face = std::make_unique<T2DLine>();
  // MouseMove offers nothing but lines, which is what makes AsLine valid for both picks. A chamfer
  // that does not fit leaves FFlatFace empty.
  if (ComputeChamfer(FElem1->AsLine(), FElemP1, FElem2->AsLine(), FElemP2, in, *face)) FFlatFace = std::move(face);
}

void TFlatFaceSubAction::ApplyFlatFace() {
  CalcFlatFace();
  TEditedContour* contour = EditContour();
  // When the chamfer does not fit, both picks stay, so the user can change the values and click
  // again.
  if (!FFlatFace || !contour) return;
  T2DLine& l1 = FElem1->AsLine();
  T2DLine& l2 = FElem2->AsLine();
  if (FCutEnds->GetChecked()) {
    // The crossing is found before either line is trimmed, and the same point then serves both
    // calls.
    T2DPoint x;
    if (LinesIntersection2D(l1.Pos1, l1.Pos2, l2.Pos1, l2.Pos2, x)) {
      TrimAtChamfer(l1, FElemP1, x, FFlatFace->Pos1);
      TrimAtChamfer(l2, FElemP2, x, FFlatFace->Pos2);
    }
  }
  // Ownership passes to the contour, so FFlatFace is empty from here on and its ends must have
  // been used already.
  contour->Add(std::move(FFlatFace));
  for (T2DElement* e : {FElem1, FElem2})
    if (e->ObjLength() < 0.001) RemoveFromContour(e);
  ContourChanged();
  Restart();
}

void TFlatFaceSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TContourSubAction::MouseMove(shift, x, y);
  DropGoneElements();
  if (FElem2) return;
  T2DElement* e = FindElementAtCursor();
  // FCurElem is replaced only by another line, so the last line passed over stays ready for the
  // click after the cursor has left it.
  if (e && e->IsLine() && e != FElem1 && e != FCurElem) {
    FCurElem = e;
    Repaint();
  }
}

void TFlatFaceSubAction::Click() {
  TContourSubAction::Click();
  DropGoneElements();
  if (!FElem1) {
    if (FCurElem) {
      FElem1 = FCurElem;
      // The place of the click is kept along with the line, because it decides which side of the
      // crossing survives.
      FElemP1 = CurPoint2D();
      FCurElem = nullptr;
    }
  } else if (!FElem2) {
    if (FCurElem) {
      FElem2 = FCurElem;
      FElemP2 = CurPoint2D();
      FCurElem = nullptr;
      ApplyFlatFace();
    }
  } else {
    // Two lines whose chamfer did not fit: the values may fit now.
    ApplyFlatFace();
  }
  UpdateHint();
  Repaint();
}

void TFlatFaceSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  DropGoneElements();
  if (FCurElem) DrawHighlighted(render, *FCurElem);
  if (FFlatFace) DrawSelected(render, *FFlatFace);
  if (FElem1) DrawSelected(render, *FElem1);
  if (FElem2) DrawSelected(render, *FElem2);
}

void TFlatFaceSubAction::UpdateHint() {
  if (!F2Length) return;
  const char* hint = "Укажите первый отрезок";
  if (FElem1 && FElem2)
    hint = "Укажите требуемую фаску";
  else if (FElem1)
    hint = "Укажите второй отрезок";
  SetHint(TranslateStr(hint));
  SetCursor(acPicker);
}

// ---------------------------------------------------------------------------
// TNewRoundingSubAction

void TNewRoundingSubAction::InitAction() {
  TContourSubAction::InitAction();
  if (TContourEditorAction* editor = Editor()) editor->ClearSelection();
  SetCursor(acPicker);
}

void TNewRoundingSubAction::DoneAction() {
  TContourSubAction::DoneAction();
  // The circles belong to this list and are released when the tool ends.
  FRoundingList->Clear();
}

void TNewRoundingSubAction::Rebuild() {
  FRoundingList->Clear();
  TContourEditorAction* e = Editor();
  // Picks are borrowed, so they are checked before being read. If one is gone the list stays
  // empty.
  if (!InEditor(e, FElem1) || !InEditor(e, FElem2)) return;
  TangentCirclesThroughPoint(*FElem1, *FElem2, CurPoint2D(), *FRoundingList);
  Repaint();
}

void TNewRoundingSubAction::MouseHover() {
  TContourSubAction::MouseHover();
  // With both elements picked the cursor becomes the point that the circles must pass through, so
  // they are worked out again on each hover.
  if (FElem1 && FElem2) {
    Rebuild();
    return;
  }
  T2DElement* e = FindElementAtCursor();
  if (e && (e->IsLine() || e->IsArc() || e->IsCircle()) && e != FCurElem) {
    FCurElem = e;
    Repaint();
  }
}

void TNewRoundingSubAction::Click() {
  TContourSubAction::Click();
  if (FElem1 && FElem2) {
    Rebuild();
    return;
  }
  T2DElement* e = FindElementAtCursor();
  // The first pick cannot be taken again as the second, since a pair needs two different elements.
  if (e && (e->IsLine() || e->IsArc() || e->IsCircle()) && e != FElem1) {
    if (!FElem1)
      FElem1 = e;
    else
      FElem2 = e;
  }
  FCurElem = nullptr;
  Repaint();
}

void TNewRoundingSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (FElem1) DrawSelected(render, *FElem1);
  if (FElem2) DrawSelected(render, *FElem2);
  if (FRoundingList->Count() > 0) DrawDynamic(render, *FRoundingList);
}

} // namespace orv
