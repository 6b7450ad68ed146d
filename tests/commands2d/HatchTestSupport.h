// Boundaries, a recording of the element drawers and the plain hatch scan
// (one walk over every boundary element per hatch line) that the edge
// table of ShtrihBufer must match, for the hatch tests and the benchmark.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "commands2d/Shtrih.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "draw2d/geom.h"

namespace orv::test {

// Keeps every segment and arc the element drawers are asked for.
class TRecordingDraw2D : public IDrawServices2D {
public:
  struct TLine {
    int32_t Mode = 0;
    uint32_t Color = 0;
    int32_t Type = 0;
    LIN L;
  };
  struct TArc {
    int32_t Mode = 0;
    uint32_t Color = 0;
    int32_t Type = 0;
    DUGA D;
  };
  std::vector<TLine> Lines;
  std::vector<TArc> Arcs;

  void DrawLinElement(int32_t mode, uint32_t color, int32_t lineType, const LIN& line, int32_t, int32_t) override {
    Lines.push_back({mode, color, lineType, line});
  }
  void DrawDugElement(int32_t mode, uint32_t color, int32_t lineType, const DUGA& arc, int32_t, int32_t) override {
    Arcs.push_back({mode, color, lineType, arc});
  }
  void Clear() { Lines.clear(), Arcs.clear(); }
};

// A boundary layer (a scratch layer: no back-links) built from points.
class TBoundary {
public:
  TBoundary() : Layer(std::make_unique<TOblBufer>(ScratchLayerNumber)) {}
  TBoundary& Lin(double x1, double y1, double x2, double y2) {
    Layer->Add(std::make_unique<TLin>(TPColor{}, 1, 0, 0, -1, LIN{x1, y1, x2, y2}));
    return *this;
  }
  // A closed polygon through the points.
  TBoundary& Polygon(const std::vector<Pnt>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
      const Pnt& a = pts[i];
      // The modulo joins the last point to the first, so callers do not repeat the starting point:
      // four points give four sides.
      const Pnt& b = pts[(i + 1) % pts.size()];
      Lin(a.xp, a.yp, b.xp, b.yp);
    }
    return *this;
  }
  TBoundary& Rect(double x1, double y1, double x2, double y2) {
    return Polygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
  }
  TBoundary& Circle(double xc, double yc, double r) {
    Layer->Add(std::make_unique<TOkr>(TPColor{}, 1, -1, OKR{xc, yc, r}));
    return *this;
  }
  TBoundary& Arc(const Pnt& start, const Pnt& end, const Pnt& centre, bool ccw) {
    DUGA d;
    d.ORN = ccw ? 1 : 0;
    d.SetPl1(start), d.SetPl2(end), d.SetPl3(centre);
    Layer->Add(std::make_unique<TDug>(TPColor{}, 1, 0, 0, -1, d));
    return *this;
  }
  TOblBufer* operator->() const { return Layer.get(); }
  TOblBufer* Get() const { return Layer.get(); }

  std::unique_ptr<TOblBufer> Layer;
};

// A comb: a base from y -5 to 0 across x 0..2 teeth - 1 and teeth of width
// 1 up to y 10 at x 2k .. 2k + 1; a line through the teeth crosses
// 2 * teeth edges.
inline TBoundary Comb(int teeth) {
  // With teeth = 2 the points are (0,-5), (3,-5), (3,10), (2,10), (2,0), (1,0), (1,10), (0,10),
  // and the line y = 5 meets the four uprights at x 0, 1, 2 and 3.
  std::vector<Pnt> pts{{0, -5}, {2.0 * teeth - 1, -5}};
  for (int k = teeth - 1; k >= 0; --k) {
    pts.push_back({2.0 * k + 1, 10});
    pts.push_back({2.0 * k, 10});
    if (k > 0) {
      pts.push_back({2.0 * k, 0});
      pts.push_back({2.0 * k - 1, 0});
    }
  }
  TBoundary b; // closed by tooth 0's left side (0, 10) -> (0, -5)
  b.Polygon(pts);
  return b;
}

// A star of n spikes about the origin between radius r1 and r2 (2n
// segments).
inline TBoundary Star(int spikes, double r1, double r2) {
  std::vector<Pnt> pts;
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < 2 * spikes; ++i) {
    // The constant turns the star a little, so its first tip does not lie on the x axis.
    const double a = pi * i / spikes + 0.1234567;
    const double r = i % 2 ? r1 : r2;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  TBoundary b;
  b.Polygon(pts);
  return b;
}

// ---- the plain scan: every element tried on every line ----

namespace hatchref {

// The shorter way round between two angles in radians: for 0.1 and 6.2 the difference 6.1 becomes
// about 0.18.
inline double Gap(double a, double b) {
  const double two = 6.283185307179586476925;
  double d = std::fmod(std::fabs(a - b), two);
  return std::min(d, two - d);
}

// An arc already turned into the scan's axes, with its radius and the angles of its start and end
// seen from the centre.
struct TArcRec {
  DUGA D;
  double R, A1, A2;
};

// Compares angles alone, so p has to lie on the arc's circle already. Points within 0.0005 rad of
// an end count as on the arc, and an arc whose ends nearly coincide is taken as a full circle.
inline bool OnArc(const TArcRec& a, const Pnt& p) {
  const double two = 6.283185307179586476925;
  const double ang = UglPnt(a.D.pl3(), p);
  if (Gap(a.A1, a.A2) < 0.0005 || Gap(ang, a.A1) < 0.0005 || Gap(ang, a.A2) < 0.0005) return true;
  auto norm = [&](double d) {
    d = std::fmod(d, two);
    return d < 0 ? d + two : d;
  };
  // Both sides are measured from A1 in the arc's direction, which copes with passing zero: with
  // ORN set, A1 = 6 and A2 = 1, the angle 0.5 gives 0.78 <= 1.28 and lies on the arc.
  return a.D.ORN ? norm(ang - a.A1) <= norm(a.A2 - a.A1) : norm(a.A1 - ang) <= norm(a.A1 - a.A2);
}

// Turns the boundary by -alpha so that the hatch lines become horizontal, walks y upwards, pairs
// the sorted crossings into spans inside the boundary and turns the spans back for drawing.
inline void Pass(int32_t kind, double alpha, TOblBufer& contour, double s, int32_t mode, uint32_t color) {
  const double c = std::cos(alpha), sn = std::sin(alpha);
  auto turn = [&](const Pnt& p) { return Pnt{p.xp * c + p.yp * sn, -p.xp * sn + p.yp * c}; };
  struct TItem {
    int Kind;
    LIN L;
    OKR O;
    TArcRec A;
  };
  std::vector<TItem> items;
  // The inverted limits make the loop below end at once when the contour holds no usable element.
  double ymin = 1e21, ymax = -1e21;
  auto ext = [&](double y) { ymin = std::min(ymin, y), ymax = std::max(ymax, y); };
  for (int32_t i = 0; i < contour.Count(); ++i) {
    TElement* e = contour.Items(i);
    TItem it{};
    if (e->nom == KindLin) {
      const LIN& l = static_cast<TLin*>(e)->Tli;
      it.Kind = 1;
      it.L = LIN::Of(turn(l.pl1()), turn(l.pl2()));
      ext(it.L.yl1), ext(it.L.yl2);
    } else if (e->nom == KindOkr) {
      it.Kind = 2;
      it.O = static_cast<TOkr*>(e)->TOk;
      it.O.SetPl1(turn(it.O.pl1()));
      ext(it.O.YOC + it.O.RO), ext(it.O.YOC - it.O.RO);
    } else if (e->nom == KindDug) {
      it.Kind = 3;
      DUGA d = static_cast<TDug*>(e)->Tdu;
      d.SetPl1(turn(d.pl1())), d.SetPl2(turn(d.pl2())), d.SetPl3(turn(d.pl3()));
      it.A = {d, RasstPnt(d.pl3(), d.pl1()), UglPnt(d.pl3(), d.pl1()), UglPnt(d.pl3(), d.pl2())};
      ext(d.YD1), ext(d.YD2);
      const Pnt top{d.XDC, d.YDC + it.A.R}, bottom{d.XDC, d.YDC - it.A.R};
      // An arc may bulge past its ends, so the circle's top and bottom count when they lie on it.
      if (PntNaDug(top, d)) ext(top.yp);
      if (PntNaDug(bottom, d)) ext(bottom.yp);
    } else {
      continue;
    }
    items.push_back(it);
  }
  const double tau = 0.001 * s;
  const double m = Gpr().TekMstb;
  // Starts half a step in: with ymin 0, ymax 10 and s 4 the lines run at 2 and 6, except for kind
  // 4.
  double y = ymin + s / 2;
  bool forward = true;
  std::vector<double> xs;
  while (y < ymax) {
    xs.clear();
    bool degenerate = false;
    for (const TItem& it : items) {
      if (it.Kind == 1) {
        const LIN& l = it.L;
        // A line through an end could count the joint of two segments twice or not at all, which
        // would spoil the pairing. A horizontal segment either ends up here or is not crossed, so
        // the division below has a nonzero divisor.
        if (std::fabs(y - l.yl1) < tau || std::fabs(y - l.yl2) < tau) {
          degenerate = true;
          break;
        }
        if ((l.yl1 < y && y < l.yl2) || (l.yl2 < y && y < l.yl1))
          xs.push_back(l.xl1 + (y - l.yl1) * (l.xl2 - l.xl1) / (l.yl2 - l.yl1));
      } else if (it.Kind == 2) {
        const OKR& o = it.O;
        if (std::fabs(y - (o.YOC + o.RO)) < tau || std::fabs(y - (o.YOC - o.RO)) < tau) {
          degenerate = true;
          break;
        }
        if (o.YOC - o.RO < y && y < o.YOC + o.RO) {
          const double w = std::sqrt(std::fabs(o.RO * o.RO - (y - o.YOC) * (y - o.YOC)));
          xs.push_back(o.XOC - w), xs.push_back(o.XOC + w);
        }
      } else {
        const TArcRec& a = it.A;
        const double dd = a.R * a.R - (y - a.D.YDC) * (y - a.D.YDC);
        if (dd > 0) {
          const Pnt top{a.D.XDC, a.D.YDC + a.R}, bottom{a.D.XDC, a.D.YDC - a.R};
          if ((std::fabs(y - top.yp) < tau && OnArc(a, top)) || (std::fabs(y - bottom.yp) < tau && OnArc(a, bottom)) ||
              std::fabs(y - a.D.YD1) < tau || std::fabs(y - a.D.YD2) < tau) {
            degenerate = true;
            break;
          }
          const double w = std::sqrt(dd);
          // An arc may give none, one or two crossings, as both points of the circle are tested
          // separately.
          for (double x : {a.D.XDC + w, a.D.XDC - w})
            if (OnArc(a, {x, y})) xs.push_back(x);
        }
      }
    }
    if (degenerate) {
      // A small shift and a new try; the shift stays, so later lines move along with it, and the
      // direction is not flipped.
      y += 0.1 * s;
      continue;
    }
    if (xs.empty() || xs.size() % 2) {
      y += s;
      continue;
    }
    std::sort(xs.begin(), xs.end());
    auto back = [&](double x) { return Pnt{x * c - y * sn, x * sn + y * c}; };
    const size_t pairs = xs.size() / 2;
    for (size_t k = 0; k < pairs; ++k) {
      // Backward lines take the pairs from the right and swap the ends, so the strokes run to and
      // fro: three pairs go 0, 1, 2 and then 2, 1, 0.
      const size_t i = forward ? k : pairs - 1 - k;
      const double x1 = xs[2 * i], x2 = xs[2 * i + 1];
      if (forward)
        DrawHatchSpan(kind, back(x1), back(x2), x2 - x1, {c, sn}, true, mode, color);
      else
        DrawHatchSpan(kind, back(x2), back(x1), x2 - x1, {c, sn}, false, mode, color);
    }
    // Kind 4 draws close pairs: with m = 1, s = 10 and ymin = 0 the lines lie at 5, 6.5, 16.5 and
    // 18.
    y += kind == 4 && forward ? 1.5 / m : s;
    forward = !forward;
  }
}

} // namespace hatchref

// The plain scan of ShtrihBufer (valid steps only).
inline void ShtrihBuferPlain(int32_t kind, double angleDeg, TOblBufer* contour, int32_t mode, uint32_t color,
                             double step) {
  // The negated test refuses a NaN step too; a zero step would keep the scan from moving on.
  if (kind < 1 || kind > 9 || !(step > 0)) return;
  const double s = step / Gpr().TekMstb;
  hatchref::Pass(kind, angleDeg * HatchDegToRad, *contour, s, mode, color);
  if (kind == 2) hatchref::Pass(kind, (angleDeg + 90) * HatchDegToRad, *contour, s, mode, color);
}

} // namespace orv::test
