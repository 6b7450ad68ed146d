/*
 * Fills a contour with hatch lines by turning it so that the hatch direction becomes horizontal
 * and sweeping a level line up through it. Rotate stores the turned elements and their vertical
 * extent, Scan collects the crossings at each level and pairs them into pieces, and Emit draws the
 * pattern of one piece. Line and Arc turn the result back and send it to the target buffer or the
 * canvas. Rotate must run before Scan, since both the sine and cosine and the extents come from
 * it.
 */
#include "druvok/DrvHatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvLines.h"
#include "druvok/OblBufer.h"

namespace orv::druvok {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double ArcAngleEps = 0.0005;

// A contour element in the turned frame. All three shapes are copied from the primitive, but only
// the one named by Kind is turned and meaningful.
struct TTurned {
  TElementKind Kind;
  LIN Lin;
  OKR Okr;
  DUGA Dug;
};

// Whether the direction of p from the arc's centre lies on the arc.
bool OnArcByAngle(const DUGA& a, double x, double y) {
  double c = DirectionAngle(ArcCentre(a), {x, y});
  double s = DirectionAngle(ArcCentre(a), ArcStart(a)), e = DirectionAngle(ArcCentre(a), ArcEnd(a));
  if (!a.ORN) std::swap(s, e); // clockwise from s to e is counter-clockwise from e to s
  auto norm = [](double v) {
    while (v < 0)
      v += 2 * Pi;
    while (v >= 2 * Pi)
      v -= 2 * Pi;
    return v;
  };
  double span = norm(e - s), at = norm(c - s);
  // An angle just below 2 Pi lies a hair before the start, such as 6.2830 against 6.2832, and
  // counts as on the arc like one just past the end.
  return at <= span + ArcAngleEps || at >= 2 * Pi - ArcAngleEps;
}

class THatcher {
public:
  THatcher(int32_t type, int32_t outMode, TPColor color, TOblBufer* target)
      : FType(type), FMode(outMode), FColor(color), FTarget(target) {}

  void Rotate(const TOblBufer& contour, double slopeRad);
  void Scan(double step);

private:
  // The inverse of the turn in Rotate: at 90 degrees the turn takes (0, 1) to (1, 0), and Back
  // takes (1, 0) to (0, 1).
  Pnt Back(double x, double y) const { return {x * FCos - y * FSin, x * FSin + y * FCos}; }
  void Line(Pnt a, Pnt b);
  void Arc(uint8_t orn, Pnt a, Pnt b, Pnt c);
  void Emit(double x1, double x2, double y, bool leftToRight);
  void Extend(double y) {
    FMinY = std::min(FMinY, y);
    FMaxY = std::max(FMaxY, y);
  }

  int32_t FType, FMode;
  TPColor FColor;
  TOblBufer* FTarget;
  std::vector<TTurned> FItems;
  // The extents start inverted, so the first Extend sets both; with no usable element they stay
  // inverted and Scan's loop does not run.
  double FCos = 1, FSin = 0, FMinY = 1e21, FMaxY = -1e21;
};

void THatcher::Rotate(const TOblBufer& contour, double a) {
  FItems.clear();
  FCos = std::cos(a);
  FSin = std::sin(a);
  FMinY = 1e21;
  FMaxY = -1e21;
  auto turn = [&](double& x, double& y) {
    double nx = x * FCos + y * FSin, ny = -x * FSin + y * FCos;
    x = nx;
    y = ny;
  };
  for (int32_t i = 0; i < contour.Count(); ++i) {
    Primitiv p;
    contour.dai_lod(i, p);
    TTurned t{static_cast<TElementKind>(p.npr), p.lin, p.okr, p.dug};
    if (p.npr == ekLine) {
      turn(t.Lin.xl1, t.Lin.yl1);
      turn(t.Lin.xl2, t.Lin.yl2);
      Extend(t.Lin.yl1);
      Extend(t.Lin.yl2);
    } else if (p.npr == ekCircle) {
      turn(t.Okr.XOC, t.Okr.YOC);
      Extend(t.Okr.YOC - t.Okr.RO);
      Extend(t.Okr.YOC + t.Okr.RO);
    } else if (p.npr == ekArc) {
      turn(t.Dug.XD1, t.Dug.YD1);
      turn(t.Dug.XD2, t.Dug.YD2);
      turn(t.Dug.XDC, t.Dug.YDC);
      Extend(t.Dug.YD1);
      Extend(t.Dug.YD2);
      double r = ArcRadius(t.Dug);
      // The ends alone do not bound an arc: its top and bottom points count as well, but only
      // where the arc really passes through them.
      if (OnArcByAngle(t.Dug, t.Dug.XDC, t.Dug.YDC + r)) Extend(t.Dug.YDC + r);
      if (OnArcByAngle(t.Dug, t.Dug.XDC, t.Dug.YDC - r)) Extend(t.Dug.YDC - r);
    } else {
      continue;
    }
    FItems.push_back(t);
  }
}

void THatcher::Scan(double step) {
  const double tol = step * 0.001;
  std::vector<double> xs;
  xs.reserve(HatchMaxCrossings);
  bool leftToRight = true;
  // Starting half a step inside keeps the first line off the lowest point: extents 0 to 10 with
  // step 4 give lines at 2 and 6.
  double y = FMinY + step * 0.5;
  while (y < FMaxY) {
    xs.clear();
    bool rejected = false;
    auto add = [&](double x) {
      if (xs.size() < size_t(HatchMaxCrossings)) xs.push_back(x);
    };
    for (const TTurned& t : FItems) {
      if (t.Kind == ekLine) {
        const LIN& l = t.Lin;
        // A level through an end point could count a corner shared by two elements twice or not at
        // all, which would upset the pairing, so the whole level is given up.
        if (std::fabs(y - l.yl1) <= tol || std::fabs(y - l.yl2) <= tol) {
          rejected = true;
          break;
        }
        if ((y > l.yl1 && y < l.yl2) || (y < l.yl1 && y > l.yl2))
          add(l.xl1 + (y - l.yl1) * (l.xl2 - l.xl1) / (l.yl2 - l.yl1));
      } else if (t.Kind == ekCircle) {
        const OKR& c = t.Okr;
        if (std::fabs(y - (c.YOC + c.RO)) <= tol || std::fabs(y - (c.YOC - c.RO)) <= tol) {
          rejected = true;
          break;
        }
        // Half the chord squared: radius 5 at 3 above the centre gives 25 - 9 = 16, so the
        // crossings lie 4 to either side.
        double d = c.RO * c.RO - (y - c.YOC) * (y - c.YOC);
        if (d > 0) {
          add(c.XOC - std::sqrt(d));
          add(c.XOC + std::sqrt(d));
        }
      } else {
        const DUGA& a = t.Dug;
        double r = ArcRadius(a);
        double d = r * r - (y - a.YDC) * (y - a.YDC);
        if (d <= 0) continue;
        bool nearTop = std::fabs(y - (a.YDC + r)) <= tol && OnArcByAngle(a, a.XDC, a.YDC + r);
        bool nearBottom = std::fabs(y - (a.YDC - r)) <= tol && OnArcByAngle(a, a.XDC, a.YDC - r);
        if (nearTop || nearBottom || std::fabs(y - a.YD1) <= tol || std::fabs(y - a.YD2) <= tol) {
          rejected = true;
          break;
        }
        for (double x : {a.XDC - std::sqrt(d), a.XDC + std::sqrt(d)})
          if (OnArcByAngle(a, x, y)) add(x);
      }
    }
    double next;
    if (rejected) {
      // A rejected level is tried again a tenth of a step higher, and the following lines are
      // spaced from there.
      next = y + step * 0.1;
    } else {
      next = y + step;
      // Sorted crossings alternate between entering and leaving: 1, 4, 6, 9 fills 1-4 and 6-9 and
      // leaves 4-6 open as a hole. An odd count cannot be paired, so that level stays empty and
      // the direction is kept.
      if (!xs.empty() && xs.size() % 2 == 0) {
        std::sort(xs.begin(), xs.end());
        if (leftToRight) {
          for (size_t i = 0; i + 1 < xs.size(); i += 2)
            Emit(xs[i], xs[i + 1], y, true);
          // Type 4 draws lines in pairs: 1.5 after a left-to-right line, then a full step after
          // the right-to-left one.
          if (FType == 4) next = y + 1.5;
        } else {
          for (size_t i = xs.size(); i >= 2; i -= 2)
            Emit(xs[i - 1], xs[i - 2], y, false);
        }
        leftToRight = !leftToRight;
      }
    }
    // Coordinates so large that the step is lost in rounding end the scan.
    if (!(next > y)) break;
    y = next;
  }
}

void THatcher::Line(Pnt a, Pnt b) {
  LIN seg = MakeLin(Back(a.xp, a.yp), Back(b.xp, b.yp));
  if (FMode == HatchToBuffer) {
    if (FTarget) FTarget->AddLine(FColor, 2, 0, 0, -1, seg);
  } else {
    DrawLine(1, FColor.Color, 2, seg, 0, 0);
  }
}

void THatcher::Arc(uint8_t orn, Pnt a, Pnt b, Pnt c) {
  Pnt p = Back(a.xp, a.yp), q = Back(b.xp, b.yp), m = Back(c.xp, c.yp);
  DUGA arc{orn, p.xp, p.yp, q.xp, q.yp, m.xp, m.yp};
  if (FMode == HatchToBuffer) {
    if (FTarget) FTarget->AddArc(FColor, 2, 0, 0, -1, arc);
  } else {
    DrawArc(1, FColor.Color, 2, arc, 0, 0);
  }
}

// One piece between two crossings, from x1 to x2 (in the drawing direction).
void THatcher::Emit(double x1, double x2, double y, bool leftToRight) {
  const double L = std::fabs(x2 - x1), d = leftToRight ? 1 : -1;
  // Measures along the drawing direction: from x1 = 10 to x2 = 4, at(2) is x = 8. The offset is
  // across the line and does not depend on direction.
  auto at = [&](double s, double off = 0) { return Pnt{x1 + d * s, y + off}; };
  switch (FType) {
  case 0: return;
  case 3:
  case 7:
    if (L < 5) return Line(at(0), at(L));
    // Dashes of 3 with gaps of 2: a length of 12 gives 0-3, 5-8 and 10-12. A last dash of 0.5 or
    // less is left out.
    for (double s = 0; s < L - 0.5; s += 5)
      Line(at(s), at(std::min(s + 3, L)));
    return;
  case 5: {
    if (L <= 6) return Line(at(0), at(L));
    // A dash, a short stroke in the middle and a dash: a length of 20 gives 0-7, 9-11 and 13-20.
    double m = L / 2;
    Line(at(0), at(m - 3));
    Line(at(m - 1), at(m + 1));
    Line(at(m + 3), at(L));
    return;
  }
  case 6:
    if (L < 5) return Line(at(0), at(L));
    for (double s = 0; L - s >= 5; s += 7) {
      Line(at(s), at(s + 5));
      Line(at(s + 1, 1), at(s + 4, 1));
      Line(at(s + 1, -1), at(s + 4, -1));
    }
    return;
  case 8:
    // Both strokes lie outside the piece, 3 long at either end; the inside stays empty.
    Line(at(0), at(-3));
    Line(at(L + 3), at(L));
    return;
  case 9: {
    double h = L / 2;
    if (h <= 1.5) return;
    // The centre offset makes the arc rise 2 above its chord at any width: h = 4 puts the centre 3
    // below, the radius is 5 and the top is at 2. The orientation follows the direction, so both
    // ways bulge to the same side.
    Arc(leftToRight ? 0 : 1, at(0), at(L), at(h, -(h * h * 0.25 - 1)));
    return;
  }
  default: Line(at(0), at(L));
  }
}

} // namespace

void HatchContour(int32_t type, int32_t slope, const TOblBufer& contour, int32_t outMode, TPColor color,
                  TOblBufer* target, double step) {
  TDrvState& g = Drv();
  // A step read from a damaged file must not stall the scan.
  if (!(step >= g.EpsRawn) || !std::isfinite(step)) return;
  // The scale is held at 1 while the hatch is built and put back at the end, so an exit added in
  // between must restore it too.
  const double oldScale = g.TekMstb;
  g.TekMstb = 1.0;
  THatcher h(type, outMode, color, target);
  h.Rotate(contour, slope * Pi / 180);
  h.Scan(step);
  // Type 2 is a cross hatch: the second pass turns the original contour again, by 90 degrees more.
  if (type == 2) {
    h.Rotate(contour, (slope + 90) * Pi / 180);
    h.Scan(step);
  }
  g.TekMstb = oldScale;
}

void BuildHatch(int32_t type, int32_t slope, const TOblBufer& contour, TPColor color, TOblBufer& target, double step) {
  HatchContour(type, slope, contour, HatchToBuffer, color, &target, step);
}

} // namespace orv::druvok
