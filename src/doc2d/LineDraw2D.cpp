/*
 * Draws lines, arcs, circles and point marks, either on screen or, for all but point marks, into a
 * target layer. Dash patterns and waves are measured in millimetres, which are model lengths times
 * TekMstb, and are turned back into model units for output. Lines are split into pieces by length
 * and arcs by angle, and both end in move and draw calls where a gap is a move. Scale and window
 * come from the shared state of Gpr(). The pen is set, and clipping done, on the screen path
 * alone.
 */
#include "doc2d/LineDraw2D.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "draw2d/Screen2D.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Deg = Pi / 180;

// The pen kind of a mode.
int32_t PenKind(int32_t mode, int32_t lineType) {
  if (mode != 2) return lineType;
  // Mode 2 passes the type negated, 3 as -3. Type 0 has no negative of its own and shares -1 with
  // type 1.
  return lineType <= 0 ? -1 : -lineType;
}

void SetPen(int32_t mode, uint32_t color, int32_t lineType, IElementTarget2D* target) {
  if (!target) SetPenForLineType(PenKind(mode, lineType), color, mode == 3);
}

// A piece of a pattern along a line: from, to (millimetres), drawn or not.
struct TPiece {
  double From, To;
  bool Draw;
};

// The pattern of a line of length mm (empty: solid).
std::vector<TPiece> DashPattern(int32_t type, double mm) {
  std::vector<TPiece> r;
  auto lay = [&](int32_t n, double dash, const std::vector<double>& rest) {
    // rest: gap, dot, gap ... after each dash; n periods, then the last dash.
    double at = 0;
    for (int32_t i = 0; i < n; ++i) {
      r.push_back({at, at + dash, true});
      at += dash;
      bool draw = false;
      for (double part : rest) {
        r.push_back({at, at + part, draw});
        at += part;
        draw = !draw;
      }
    }
    // Ends at mm itself rather than at a sum, so rounding over many periods can't leave the line
    // short.
    r.push_back({at, mm, true});
  };
  switch (type) {
  case 3: {
    double n = std::nearbyint((mm - 4) / 6);
    // For 100 mm the first estimate is 16, so the coarser rule applies: n = 12 and the dash is
    // (100 - 24) / 13 = 5.85 mm.
    if (n > 2) n = std::nearbyint((mm - 6) / 8);
    // Written as a negated comparison so that NaN also ends up solid; the upper bound limits the
    // size of the list.
    if (!(n > 1) || n > 1e6) return r;
    lay(static_cast<int32_t>(n), (mm - n * 2) / (n + 1), {2});
    break;
  }
  case 4:
  case 5: {
    if (!(mm > 12)) return r;
    double n = std::trunc((mm - 10) / 14.5);
    if (n > 6) n = std::trunc((mm - 15) / 19.5);
    if (n < 1 || n > 1e6) return r;
    // An even n gives an odd number of dashes, so a dash and not a dot falls on the middle of the
    // line. For 100 mm n is 6 and the dash (100 - 27) / 7 = 10.43 mm.
    if (static_cast<int64_t>(n) % 2 == 1) n += 1;
    lay(static_cast<int32_t>(n), (mm - n * 4.5) / (n + 1), {2, 0.5, 2});
    break;
  }
  case 7: {
    if (!(mm > 25)) return r;
    double n = std::nearbyint((mm - 10) / 17);
    if (n > 6) n = std::nearbyint((mm - 15) / 22);
    if (!(n > 1) || n > 1e6) return r;
    // The 7 is the sum of the gaps and dots in a period: 2 + 0.5 + 2 + 0.5 + 2.
    lay(static_cast<int32_t>(n), (mm - n * 7) / (n + 1), {2, 0.5, 2, 0.5, 2});
    break;
  }
  default: break;
  }
  return r;
}

Pnt Along(const Pnt& a, double ux, double uy, double s) {
  return {a.xp + ux * s, a.yp + uy * s};
}

void Segment(IElementTarget2D* target, const Pnt& a, const Pnt& b) {
  MoveOrLineTo(false, target, a.xp, a.yp);
  MoveOrLineTo(true, target, b.xp, b.yp);
}

// Draws a segment, clipped on screen.
void ClippedSegment(IElementTarget2D* target, Pnt a, Pnt b) {
  if (!target && !ClipLineToRect(Gpr().GranOkna1, Gpr().GranOkna2, a, b)) return;
  Segment(target, a, b);
}

void DrawWavy(IElementTarget2D* target, const Pnt& a, const Pnt& b) {
  double m = Gpr().TekMstb;
  double len = std::hypot(b.xp - a.xp, b.yp - a.yp);
  double mm = len * m;
  if (!(mm > 2)) {
    ClippedSegment(target, a, b);
    return;
  }
  double wave = 15;
  // The wave shrinks so that a whole number fits and the curve meets the axis at the end: 40 mm
  // takes 3 waves of 13.33 mm.
  if (mm > 15) wave = mm / std::ceil(mm / 15);
  double steps = std::max(8.0, std::nearbyint(mm));
  double step = mm / steps;
  double ux = (b.xp - a.xp) / len, uy = (b.yp - a.yp) / len;
  // On screen only the part within the window widened by one wave is
  // stepped through; the phase still counts from the start.
  double s0 = 0, s1 = steps;
  if (!target) {
    double w = wave / m;
    Pnt lo{Gpr().GranOkna1.xp - w, Gpr().GranOkna1.yp - w}, hi{Gpr().GranOkna2.xp + w, Gpr().GranOkna2.yp + w};
    Pnt p = a, q = b;
    if (!ClipLineToRect(lo, hi, p, q)) return;
    double sp = std::hypot(p.xp - a.xp, p.yp - a.yp) * m, sq = std::hypot(q.xp - a.xp, q.yp - a.yp) * m;
    // One step more on either side lets the curve run past the window's edge instead of stopping
    // short of it.
    s0 = std::max(0.0, std::floor(std::min(sp, sq) / step) - 1);
    s1 = std::min(steps, std::ceil(std::max(sp, sq) / step) + 1);
  }
  for (double i = s0; i <= s1; ++i) {
    double s = i * step;
    // The swing is 1 mm to either side, added at right angles to the line.
    double off = std::sin(2 * Pi * s / wave);
    Pnt p{a.xp + (ux * s - uy * off) / m, a.yp + (uy * s + ux * off) / m};
    // A line of 15 mm or less doesn't hold a whole wave, so its last point is put on the end
    // explicitly.
    if (i == steps) p = b;
    MoveOrLineTo(i > s0, target, p.xp, p.yp);
  }
}

void DrawBroken(IElementTarget2D* target, const Pnt& a, const Pnt& b) {
  double m = Gpr().TekMstb;
  double len = std::hypot(b.xp - a.xp, b.yp - a.yp);
  if (!(len * m > 6)) {
    Segment(target, a, b);
    return;
  }
  double d = std::atan2(b.yp - a.yp, b.xp - a.xp);
  Pnt p = Along(a, std::cos(d), std::sin(d), len / 2 - 2 / m);
  MoveOrLineTo(false, target, a.xp, a.yp);
  MoveOrLineTo(true, target, p.xp, p.yp);
  // Length in millimetres and angle to the line. The sideways parts 3 - 6 + 3 cancel, so the
  // zigzag returns to the axis, having advanced 12 * cos 75° = 3.1 mm from a point 2 mm before the
  // middle.
  const double parts[3][2] = {{3, 75}, {6, -75}, {3, 75}};
  for (const auto& part : parts) {
    p = {p.xp + part[0] / m * std::cos(d + part[1] * Deg), p.yp + part[0] / m * std::sin(d + part[1] * Deg)};
    MoveOrLineTo(true, target, p.xp, p.yp);
  }
  MoveOrLineTo(true, target, b.xp, b.yp);
}

// ---- arcs ----

struct TArcWork {
  IElementTarget2D* Target;
  Pnt C;
  double R;
  double Start;
  double ChordAngle; // signed
  Pnt At(double a) const { return {C.xp + R * std::cos(a), C.yp + R * std::sin(a)}; }
  // k chords from angle a over the signed sweep s.
  void Chords(double a, double s, int64_t k) const {
    // Both ends come from the index, not from a running sum, so neighbouring chords share their
    // points.
    for (int64_t i = 0; i < k; ++i)
      ClippedSegment(Target, At(a + s * i / k), At(a + s * (i + 1) / k));
  }
  int64_t ChordsOf(double s) const {
    // Uses the chord angle chosen for the whole arc, so dashes are as smooth as a solid arc; at
    // least one chord is drawn.
    double k = std::nearbyint(std::fabs(s / ChordAngle));
    return k < 1 ? 1 : static_cast<int64_t>(std::min(k, 1e6));
  }
};

void DrawArc(int32_t mode, uint32_t color, int32_t lineType, IElementTarget2D* target, const Pnt& c, double r,
             double start, double sweep, bool full, int32_t startKind, int32_t endKind) {
  if (lineType == LineTypeAuxiliary) return;
  SetPen(mode, color, lineType, target);
  const TGprDat& g = Gpr();
  int32_t kind = 0; // 1 dashed, 2 dash-dot, 3 dash-dot-dot, 4 wavy
  if (lineType == 3 || lineType == 103) kind = 1;
  if (lineType == 4 || lineType == 5) kind = 2;
  if (lineType == 7) kind = 3;
  if (lineType == 6) kind = r < 8 ? 0 : 4;
  double screenR = r * g.KFokno * g.TekMstb;
  double n = 1;
  if (screenR > 0.3) {
    // The chord whose arc rises 0.05 above it. For a screen radius of 100 it is 6.32 long, and a
    // full circle takes 99 chords. Smaller radii skip this, which also keeps the root's argument
    // positive.
    double chord = 2 * std::sqrt(2 * screenR * 0.05 - 0.0025);
    n = std::nearbyint(screenR * std::fabs(sweep) / chord);
    if (!(n >= 1)) n = 1;
    n = std::min(n, 1e6);
  }
  TArcWork w{target, c, r, start, sweep / n};
  double sign = sweep < 0 ? -1 : 1;
  // Angles carry the sign of the sweep, so the divisions below give positive counts in both
  // directions.
  auto angleOf = [&](double mm) { return sign * std::atan(mm / (g.KFokno * g.TekMstb) / r); };
  // An open arc has one gap fewer than dashes, a full circle as many. With sweep 0.9 and gap and
  // dash 0.1, (0.9 + 0.1) / 0.2 gives 5 dashes and 4 gaps.
  double e = full ? 0 : 1;
  double gap = angleOf(4), dot = angleOf(0.5), dash = angleOf(4), longDash = angleOf(7);
  bool solid = true;
  if (kind == 1) {
    double cnt = std::nearbyint((sweep + e * gap) / (gap + dash));
    if (cnt > 1 && cnt < 1e6) {
      solid = false;
      double d = (sweep + e * gap) / cnt - gap;
      double a = start;
      for (int64_t i = 0; i < static_cast<int64_t>(cnt); ++i) {
        w.Chords(a, d, w.ChordsOf(d));
        a += d + gap;
      }
    }
  } else if (kind == 2 || kind == 3) {
    double cc = kind == 2 ? 2 * gap + dot : 2 * dot + 3 * gap;
    double cnt = std::nearbyint((sweep + e * cc) / (cc + longDash));
    if (cnt > 1 && cnt < 1e6) {
      solid = false;
      double d = (sweep + e * cc) / cnt - cc;
      double a = start;
      int64_t periods = static_cast<int64_t>(cnt);
      for (int64_t i = 0; i < periods; ++i) {
        w.Chords(a, d, w.ChordsOf(d));
        a += d;
        // An open arc ends on a dash; a full circle goes on with the gap and dots that lead back
        // to its first dash.
        if (!full && i == periods - 1) break;
        for (int dots = 0; dots < (kind == 2 ? 1 : 2); ++dots) {
          a += gap;
          w.Chords(a, dot, 1);
          a += dot;
        }
        a += gap;
      }
    }
  } else if (kind == 4) {
    solid = false;
    double mmLen = std::fabs(sweep) * r * g.TekMstb;
    double wave = 15;
    if (mmLen > 15) wave = mmLen / std::ceil(mmLen / 15);
    double steps = std::min(1e6, std::max(8.0, std::nearbyint(mmLen)));
    for (double i = 0; i <= steps; ++i) {
      double s = mmLen * i / steps;
      double a = start + sweep * i / steps;
      double rr = r + std::sin(2 * Pi * s / wave) / g.TekMstb;
      Pnt p{c.xp + rr * std::cos(a), c.yp + rr * std::sin(a)};
      MoveOrLineTo(i > 0, target, p.xp, p.yp);
    }
  }
  if (solid) w.Chords(start, sweep, static_cast<int64_t>(n));
  // A mark needs a direction, taken from a point six degrees inside the arc; the sign keeps that
  // point on the arc for either sweep.
  double six = sign * 6 * Deg;
  if (startKind != 0) DrawLineEndMark(startKind, w.At(start), w.At(start + six), target, 0, w.At(start));
  if (endKind != 0)
    DrawLineEndMark(endKind, w.At(start + sweep - six), w.At(start + sweep), target, Pi, w.At(start + sweep));
}

} // namespace

void DrawLinElement(int32_t mode, uint32_t color, int32_t lineType, IElementTarget2D* target, const LIN& line,
                    int32_t startKind, int32_t endKind) {
  if (lineType == LineTypeAuxiliary) return;
  Pnt a = line.pl1(), b = line.pl2();
  // Only the screen is clipped: a line drawn into a layer keeps its whole
  // length whatever the last screen window was.
  if (lineType != 6 && !target && !ClipLineToRect(Gpr().GranOkna1, Gpr().GranOkna2, a, b)) return;
  SetPen(mode, color, lineType, target);
  if (lineType == 6) {
    DrawWavy(target, a, b);
  } else if (lineType == 9) {
    DrawBroken(target, a, b);
  } else {
    double len = std::hypot(b.xp - a.xp, b.yp - a.yp);
    std::vector<TPiece> pieces = DashPattern(lineType, len * Gpr().TekMstb);
    if (pieces.empty()) {
      Segment(target, a, b);
    } else {
      double ux = (b.xp - a.xp) / len, uy = (b.yp - a.yp) / len, m = Gpr().TekMstb;
      for (const TPiece& p : pieces) {
        // The last piece goes to b itself, free of rounding.
        Pnt q = p.To >= len * m ? b : Along(a, ux, uy, p.To / m);
        if (p.From == 0) MoveOrLineTo(false, target, a.xp, a.yp);
        MoveOrLineTo(p.Draw, target, q.xp, q.yp);
      }
    }
  }
  // Clipping may have moved a or b; a mark is drawn only where the true end survived, and takes
  // its direction from the whole line.
  if (startKind != 0 && a.Equals(line.pl1())) DrawLineEndMark(startKind, line.pl1(), line.pl2(), target, 0, line.pl1());
  if (endKind != 0 && b.Equals(line.pl2())) DrawLineEndMark(endKind, line.pl1(), line.pl2(), target, Pi, line.pl2());
}

void DrawPntElement(int32_t mode, uint32_t color, const Pnt& point) {
  ICanvas2D* c = Gpr().TekPaintBox ? Gpr().TekCanvas : nullptr;
  if (!c) return;
  SetPenForLineType(PenKind(mode, 1), color, mode == 3);
  int32_t x = 0, y = 0;
  PointToPixel(point.xp, point.yp, x, y);
  // This pair is treated as "no pixel for this point", and nothing is drawn.
  if (x == -100 && y == -100) return;
  // The square has sides of 7 pixels at any scale.
  c->MoveTo(x - 3, y - 3);
  c->LineTo(x + 4, y - 3);
  c->LineTo(x + 4, y + 4);
  c->LineTo(x - 3, y + 4);
  c->LineTo(x - 3, y - 3);
}

void DrawDugElement(int32_t mode, uint32_t color, int32_t lineType, const DUGA& arc, int32_t startKind, int32_t endKind,
                    IElementTarget2D* target) {
  // Drops the bit worth 128 from large types: 131 is drawn as 3.
  if (lineType > 120) lineType &= ~128;
  Pnt c = arc.pl3();
  double r = std::hypot(arc.XD1 - arc.XDC, arc.YD1 - arc.YDC);
  double a1 = std::atan2(arc.YD1 - arc.YDC, arc.XD1 - arc.XDC), a2 = std::atan2(arc.YD2 - arc.YDC, arc.XD2 - arc.XDC);
  // Coinciding ends mean a full circle. From the angles alone, rounding would decide between a
  // whole turn and a speck.
  bool full = std::fabs(arc.XD1 - arc.XD2) < 0.001 && std::fabs(arc.YD1 - arc.YD2) < 0.001;
  double sweep;
  if (full) {
    sweep = arc.ORN ? 2 * Pi : -2 * Pi;
  } else if (arc.ORN) {
    sweep = a2 - a1;
    // Brings the sweep to the side ORN asks for: from angle 3 to -3 the difference is -6, which
    // becomes 0.28 with ORN set and stays -6 without it.
    while (sweep <= 0)
      sweep += 2 * Pi;
  } else {
    sweep = a2 - a1;
    while (sweep >= 0)
      sweep -= 2 * Pi;
  }
  DrawArc(mode, color, lineType, target, c, r, a1, sweep, full, startKind, endKind);
}

void DrawOkrElement(int32_t mode, uint32_t color, int32_t lineType, const OKR& circle, IElementTarget2D* target) {
  DrawArc(mode, color, lineType, target, circle.pl1(), circle.RO, 0, 2 * Pi, true, 0, 0);
}

} // namespace orv
