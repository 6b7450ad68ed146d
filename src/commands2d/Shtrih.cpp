#include "commands2d/Shtrih.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double TwoPiH = 6.283185307179586476925;
// Directions of an arc within this are the same direction.
constexpr double ArcAngleEps = 0.0005;

double AngleGap(double a, double b) {
  double d = std::fabs(a - b);
  if (d > TwoPiH) d = std::fmod(d, TwoPiH);
  return std::min(d, TwoPiH - d);
}

// An arc of the turned boundary with what the scan asks of it.
struct THatchArc {
  DUGA D;
  double R = 0;
  double A1 = 0, A2 = 0; // start and end directions from the centre
  bool Full = false;     // start and end directions the same
  bool TopOn = false, BottomOn = false;

  // The direction from the centre lies on the arc.
  bool Holds(double a) const {
    if (Full || AngleGap(a, A1) < ArcAngleEps || AngleGap(a, A2) < ArcAngleEps) return true;
    auto ccw = [](double from, double to) {
      double d = std::fmod(to - from, TwoPiH);
      return d < 0 ? d + TwoPiH : d;
    };
    return D.ORN ? ccw(A1, a) <= ccw(A1, A2) : ccw(a, A1) <= ccw(A2, A1);
  }
};

// The boundary turned by -alpha: its segments, circles and arcs, its
// vertical extent, and an edge table of the height range in which each
// element can meet (or touch) a hatch line, sorted by its low end.
struct THatchBoundary {
  std::vector<LIN> Lines;
  std::vector<OKR> Circles;
  std::vector<THatchArc> Arcs;
  double YMin = 1e21, YMax = -1e21;
  double XMin = 1e21, XMax = -1e21; // the width a line can span at most

  struct TEdge {
    double Lo = 0, Hi = 0;
    uint8_t Kind = 0; // 1 segment, 2 circle, 3 arc
    int32_t Index = 0;
  };
  std::vector<TEdge> Edges;

  void Extend(double y) {
    YMin = std::min(YMin, y);
    YMax = std::max(YMax, y);
  }
  void Widen(double x) {
    XMin = std::min(XMin, x);
    XMax = std::max(XMax, x);
  }
};

// Elements with coordinates that are not numbers take no part.
bool Finite(const Pnt& p) {
  return std::isfinite(p.xp) && std::isfinite(p.yp);
}

Pnt Turn(const Pnt& p, double c, double s) {
  return {p.xp * c + p.yp * s, -p.xp * s + p.yp * c};
}

THatchBoundary TurnBoundary(TOblBufer& contour, double alpha, double tau) {
  THatchBoundary b;
  const double c = std::cos(alpha), s = std::sin(alpha);
  for (int32_t i = 0; i < contour.Count(); ++i) {
    TElement* e = contour.Items(i);
    if (auto* lin = dynamic_cast<TLin*>(e); lin && e->nom == KindLin) {
      const LIN l = LIN::Of(Turn(lin->Tli.pl1(), c, s), Turn(lin->Tli.pl2(), c, s));
      if (!Finite(l.pl1()) || !Finite(l.pl2())) continue;
      b.Extend(l.yl1), b.Extend(l.yl2);
      b.Widen(l.xl1), b.Widen(l.xl2);
      b.Edges.push_back(
          {std::min(l.yl1, l.yl2) - tau, std::max(l.yl1, l.yl2) + tau, 1, static_cast<int32_t>(b.Lines.size())});
      b.Lines.push_back(l);
    } else if (auto* okr = dynamic_cast<TOkr*>(e); okr && e->nom == KindOkr) {
      OKR o = okr->TOk;
      o.SetPl1(Turn(o.pl1(), c, s));
      if (!Finite(o.pl1()) || !std::isfinite(o.RO)) continue;
      b.Extend(o.YOC + o.RO), b.Extend(o.YOC - o.RO);
      const double r = std::fabs(o.RO);
      b.Widen(o.XOC - r), b.Widen(o.XOC + r);
      b.Edges.push_back({o.YOC - r - tau, o.YOC + r + tau, 2, static_cast<int32_t>(b.Circles.size())});
      b.Circles.push_back(o);
    } else if (auto* dug = dynamic_cast<TDug*>(e); dug && e->nom == KindDug) {
      THatchArc a;
      a.D = dug->Tdu;
      a.D.SetPl1(Turn(a.D.pl1(), c, s));
      a.D.SetPl2(Turn(a.D.pl2(), c, s));
      a.D.SetPl3(Turn(a.D.pl3(), c, s));
      if (!Finite(a.D.pl1()) || !Finite(a.D.pl2()) || !Finite(a.D.pl3())) continue;
      const Pnt centre = a.D.pl3();
      a.R = RasstPnt(centre, a.D.pl1());
      a.A1 = UglPnt(centre, a.D.pl1());
      a.A2 = UglPnt(centre, a.D.pl2());
      a.Full = AngleGap(a.A1, a.A2) < ArcAngleEps;
      a.TopOn = a.Holds(UglPnt(centre, {centre.xp, centre.yp + a.R}));
      a.BottomOn = a.Holds(UglPnt(centre, {centre.xp, centre.yp - a.R}));
      b.Extend(a.D.YD1), b.Extend(a.D.YD2);
      b.Widen(centre.xp - a.R), b.Widen(centre.xp + a.R);
      if (PntNaDug({centre.xp, centre.yp + a.R}, a.D)) b.Extend(centre.yp + a.R);
      if (PntNaDug({centre.xp, centre.yp - a.R}, a.D)) b.Extend(centre.yp - a.R);
      b.Edges.push_back({centre.yp - a.R, centre.yp + a.R, 3, static_cast<int32_t>(b.Arcs.size())});
      b.Arcs.push_back(a);
    }
  }
  std::sort(b.Edges.begin(), b.Edges.end(),
            [](const THatchBoundary::TEdge& x, const THatchBoundary::TEdge& y) { return x.Lo < y.Lo; });
  return b;
}

// Adds the crossings of one element with the line at y; false when the
// line touches it (a vertex, a tangent point or an arc end).
struct TCrossing {
  double X;
  int32_t Edge;
};

// A crossing that is not a number (from numbers beyond the double range)
// is no crossing.
void AddCrossing(TCrossing* xs, size_t& n, double x, int32_t edge) {
  if (!std::isnan(x)) xs[n++] = {x, edge};
}

// Each element gives at most two crossings; xs has room for them.
bool Cross(const THatchBoundary& b, int32_t index, double y, double tau, TCrossing* xs, size_t& n) {
  const THatchBoundary::TEdge& edge = b.Edges[static_cast<size_t>(index)];
  switch (edge.Kind) {
  case 1: {
    const LIN& l = b.Lines[static_cast<size_t>(edge.Index)];
    if (std::fabs(y - l.yl1) < tau || std::fabs(y - l.yl2) < tau) return false;
    if ((l.yl1 < y && y < l.yl2) || (l.yl2 < y && y < l.yl1))
      AddCrossing(xs, n, l.xl1 + (y - l.yl1) * (l.xl2 - l.xl1) / (l.yl2 - l.yl1), index);
    return true;
  }
  case 2: {
    const OKR& o = b.Circles[static_cast<size_t>(edge.Index)];
    if (std::fabs(y - (o.YOC + o.RO)) < tau || std::fabs(y - (o.YOC - o.RO)) < tau) return false;
    if (o.YOC - o.RO < y && y < o.YOC + o.RO) {
      const double w = std::sqrt(std::fabs(o.RO * o.RO - (y - o.YOC) * (y - o.YOC)));
      AddCrossing(xs, n, o.XOC - w, index);
      AddCrossing(xs, n, o.XOC + w, index);
    }
    return true;
  }
  default: {
    const THatchArc& a = b.Arcs[static_cast<size_t>(edge.Index)];
    const double dy = y - a.D.YDC;
    const double dd = a.R * a.R - dy * dy;
    if (!(dd > 0)) return true;
    if ((a.TopOn && std::fabs(y - (a.D.YDC + a.R)) < tau) || (a.BottomOn && std::fabs(y - (a.D.YDC - a.R)) < tau) ||
        std::fabs(y - a.D.YD1) < tau || std::fabs(y - a.D.YD2) < tau)
      return false;
    const double w = std::sqrt(dd);
    const Pnt centre = a.D.pl3();
    for (double x : {a.D.XDC + w, a.D.XDC - w})
      if (a.Holds(UglPnt(centre, {x, y}))) AddCrossing(xs, n, x, index);
    return true;
  }
  }
}

// The number of lines a pass over the extent may need (the smallest
// advance after a drawn line).
double PassLines(const THatchBoundary& b, double smallest) {
  if (!(b.YMax >= b.YMin)) return 0;
  return (b.YMax - b.YMin) / smallest;
}

bool Finite(const THatchBoundary& b) {
  return b.YMin > b.YMax ||
         (std::isfinite(b.YMin) && std::isfinite(b.YMax) && std::isfinite(b.XMin) && std::isfinite(b.XMax));
}

// The pieces a dash pattern may need on the lines of a pass: about one
// dash per 5 / M (kind 6: three per 7 / M) of the widest line.
double PassPieces(int32_t kind, const THatchBoundary& b, double lines, double m) {
  if (kind != 3 && kind != 6 && kind != 7) return lines;
  if (!(b.XMax >= b.XMin)) return 0;
  return lines * ((b.XMax - b.XMin) * m / 5 * (kind == 6 ? 3 : 1) + 1);
}

// The hatch of the pass may be drawn: its numbers are finite, and neither
// its lines nor its pattern pieces run into millions.
bool PassAllowed(int32_t kind, const THatchBoundary& b, double smallest, double m) {
  if (!Finite(b)) return false;
  const double lines = PassLines(b, smallest);
  return lines <= MaxHatchLines && PassPieces(kind, b, lines, m) <= MaxHatchPieces;
}

// Where the pieces of a hatch go: the element drawers, the drawing mode,
// the colour and the drawing scale.
struct THatchPen {
  IDrawServices2D& Draw;
  int32_t Mode;
  uint32_t Color;
  double M;
  void Line(const Pnt& a, const Pnt& b) const { Draw.DrawLinElement(Mode, Color, 2, LIN::Of(a, b), 0, 0); }
};

void DrawSpan(const THatchPen& pen, int32_t kind, const Pnt& p, const Pnt& q, double length, const THatchDirection& dir,
              bool forward) {
  const double m = pen.M;
  const double c = dir.Cos, s = dir.Sin;
  const Pnt d = forward ? Pnt{c, s} : Pnt{-c, -s};
  auto at = [&](double t) { return p + d * t; };
  switch (kind) {
  case 1:
  case 2:
  case 4: pen.Line(p, q); break;
  case 3:
  case 7:
    if (length < 5 / m) {
      pen.Line(p, q);
      break;
    }
    for (int64_t i = 0;; ++i) {
      const double t = static_cast<double>(i) * 5 / m;
      if (!(t < length)) break;
      if (length - t > 3 / m) {
        pen.Line(at(t), at(t + 3 / m));
      } else {
        if (length - t > 0.5) pen.Line(at(t), q);
        break;
      }
    }
    break;
  case 5:
    if (length <= 6 / m) {
      pen.Line(p, q);
    } else {
      const Pnt mid = at(length / 2);
      pen.Line(p, mid - d * (3 / m));
      pen.Line(mid - d * (1 / m), mid + d * (1 / m));
      pen.Line(mid + d * (3 / m), q);
    }
    break;
  case 6:
    if (length < 5 / m) {
      pen.Line(p, q);
      break;
    }
    for (int64_t i = 0;; ++i) {
      const double g = static_cast<double>(i) * 7 / m;
      if (!(length - g >= 5 / m)) break;
      const Pnt start = at(g);
      pen.Line(start, start + d * (5 / m));
      const Pnt left = start + Pnt{d.xp - d.yp, d.xp + d.yp} / m;
      pen.Line(left, left + d * (3 / m));
      const Pnt right = start + Pnt{d.xp + d.yp, d.yp - d.xp} / m;
      pen.Line(right, right + d * (3 / m));
    }
    break;
  case 8:
    pen.Line(p, p - d * (3 / m));
    pen.Line(q + d * (3 / m), q);
    break;
  case 9: {
    const double h = length / 2;
    if (!(h > 1.5)) break;
    const double e = h * h / 4 - 1;
    const Pnt centre = (p + q) / 2 + Pnt{s, -c} * e;
    DUGA arc;
    arc.ORN = forward ? 0 : 1;
    arc.SetPl1(p), arc.SetPl2(q), arc.SetPl3(centre);
    pen.Draw.DrawDugElement(pen.Mode, pen.Color, 2, arc, 0, 0);
    break;
  }
  default: break;
  }
}

// Insertion sort, about linear on crossings that come nearly in order; a
// list far out of order is sorted in full instead.
// The crossings of the elements that were active on the line before come
// first (fromOlder of them), nearly in order; those of elements new on this
// line follow in any order: they are sorted apart and merged in.
void SortCrossings(std::vector<TCrossing>& xs, size_t fromOlder) {
  auto byX = [](const TCrossing& a, const TCrossing& b) { return a.X < b.X; };
  const auto middle = xs.begin() + static_cast<std::ptrdiff_t>(fromOlder);
  std::sort(middle, xs.end(), byX);
  const size_t limit = 16 * fromOlder + 64;
  size_t shifts = 0;
  for (size_t i = 1; i < fromOlder; ++i) {
    const TCrossing c = xs[i];
    size_t j = i;
    for (; j > 0 && c.X < xs[j - 1].X; --j)
      xs[j] = xs[j - 1];
    xs[j] = c;
    shifts += i - j;
    if (shifts > limit) {
      std::sort(xs.begin(), middle, byX);
      break;
    }
  }
  std::inplace_merge(xs.begin(), middle, xs.end(), byX);
}

// One pass of hatch lines. The active elements (those whose height range
// holds the line) are kept in the order of their crossings on the line
// before, so the crossings of the next line come nearly sorted and an
// insertion sort orders them in about linear time.
void HatchPass(int32_t kind, double alpha, const THatchBoundary& b, double s, double m, int32_t mode, uint32_t color) {
  if (b.Edges.empty() || !(b.YMax >= b.YMin)) return;
  const double tau = 0.001 * s;
  const THatchDirection dir{std::cos(alpha), std::sin(alpha)};
  const THatchPen pen{DrawServices2D(), mode, color, m};
  auto back = [&](double x, double y) { return Pnt{x * dir.Cos - y * dir.Sin, x * dir.Sin + y * dir.Cos}; };
  std::vector<int32_t> active, order;
  std::vector<TCrossing> xs;
  std::vector<uint32_t> placed(b.Edges.size(), 0);
  uint32_t stamp = 0;
  size_t next = 0;
  bool forward = true;
  double y = b.YMin + s / 2;
  while (y < b.YMax) {
    const size_t older = active.size();
    while (next < b.Edges.size() && b.Edges[next].Lo <= y)
      active.push_back(static_cast<int32_t>(next++));
    xs.resize(2 * active.size());
    size_t found = 0, fromOlder = 0;
    bool touches = false;
    size_t kept = 0;
    for (size_t r = 0; r < active.size(); ++r) {
      if (r == older) fromOlder = found;
      const int32_t e = active[r];
      if (b.Edges[static_cast<size_t>(e)].Hi < y) continue; // below every later line
      active[kept++] = e;
      if (!touches && !Cross(b, e, y, tau, xs.data(), found)) touches = true;
    }
    if (older >= active.size()) fromOlder = found;
    active.resize(kept);
    xs.resize(found);
    double ny;
    if (touches) {
      ny = y + 0.1 * s;
    } else if (xs.empty() || xs.size() % 2 != 0) {
      ny = y + s;
    } else {
      SortCrossings(xs, fromOlder);
      ++stamp;
      order.clear();
      for (const TCrossing& c : xs)
        if (placed[static_cast<size_t>(c.Edge)] != stamp) {
          placed[static_cast<size_t>(c.Edge)] = stamp;
          order.push_back(c.Edge);
        }
      for (int32_t e : active)
        if (placed[static_cast<size_t>(e)] != stamp) order.push_back(e);
      active.swap(order);
      const size_t pairs = xs.size() / 2;
      for (size_t k = 0; k < pairs; ++k) {
        const size_t i = forward ? k : pairs - 1 - k;
        const double x1 = xs[2 * i].X, x2 = xs[2 * i + 1].X;
        if (forward)
          DrawSpan(pen, kind, back(x1, y), back(x2, y), x2 - x1, dir, true);
        else
          DrawSpan(pen, kind, back(x2, y), back(x1, y), x2 - x1, dir, false);
      }
      ny = y + (kind == 4 && forward ? 1.5 / m : s);
      forward = !forward;
    }
    if (!(ny > y)) break; // the step vanishes against the height
    y = ny;
  }
}

} // namespace

void DrawHatchSpan(int32_t kind, const Pnt& p, const Pnt& q, double length, const THatchDirection& dir, bool forward,
                   int32_t mode, uint32_t color) {
  DrawSpan({DrawServices2D(), mode, color, Gpr().TekMstb}, kind, p, q, length, dir, forward);
}

void ShtrihBufer(int32_t kind, double angleDeg, TOblBufer* contour, int32_t mode, uint32_t color, double step) {
  if (!contour || kind < 1 || kind > 9) return;
  const double m = Gpr().TekMstb;
  const double s = step / m;
  // A step that does not advance the scan is refused.
  if (!(step > 0) || !(s > 0) || !std::isfinite(s) || !std::isfinite(angleDeg)) return;
  const double tau = 0.001 * s;
  const double alpha = angleDeg * HatchDegToRad;
  const double smallest = kind == 4 ? std::min(s, 1.5 / m) : s;
  THatchBoundary first = TurnBoundary(*contour, alpha, tau);
  if (!PassAllowed(kind, first, smallest, m)) return;
  const double alpha90 = (angleDeg + 90) * HatchDegToRad;
  THatchBoundary second;
  if (kind == 2) {
    second = TurnBoundary(*contour, alpha90, tau);
    if (!PassAllowed(kind, second, smallest, m)) return;
  }
  HatchPass(kind, alpha, first, s, m, mode, color);
  if (kind == 2) HatchPass(kind, alpha90, second, s, m, mode, color);
}

} // namespace orv
