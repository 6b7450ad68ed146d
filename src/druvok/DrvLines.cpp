/*
 * Turns lines, arcs and circles of numbered line types into pen strokes in the current window.
 * Pattern geometry is worked out as points or pieces first, and the draw functions then set the
 * pen, clip and send the moves. Straight segments are clipped before their pattern is laid out,
 * wavy ones not at all, and arcs chord by chord afterwards. Scale, window and pen widths come from
 * the shared state Drv(), which must be set before drawing; TekMstb and KFokno are divisors here
 * and must not be 0.
 */
#include "druvok/DrvLines.h"

#include <algorithm>
#include <cmath>

#include "druvok/DrvGlobals.h"

namespace orv::druvok {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Pieces [from, to] along a length: n periods of a dash followed by the
// gaps and dots of the period, then a last dash to the end.
using TSpans = std::vector<std::pair<double, double>>;

// The pattern fits when (n + 1) * dash + n * sum(rest) equals length; the callers solve that for
// dash. The last span runs to length itself, which absorbs rounding.
TSpans PeriodSpans(double length, double dash, int n, const std::vector<double>& rest) {
  TSpans spans;
  double pos = 0;
  for (int i = 0; i < n; ++i) {
    spans.push_back({pos, pos + dash});
    pos += dash;
    // Gaps and dots alternate: gap, dot, gap, ...
    for (size_t k = 0; k < rest.size(); ++k) {
      if (k % 2 == 1) spans.push_back({pos, pos + rest[k]});
      pos += rest[k];
    }
  }
  spans.push_back({pos, length});
  return spans;
}

// The types whose segments may break into dashes.
bool HasDashes(int32_t t) {
  return t == 3 || t == 4 || t == 5 || t == 7;
}

// The spans of a straight segment of a line type; one span is solid.
TSpans SegmentSpans(int32_t t, double L) {
  // u is the drawing length that TekMstb scales to 1, so dashes keep their size at any scale: with
  // TekMstb 0.1 a gap of 2 spans 20 drawing units.
  const double u = 1 / Drv().TekMstb;
  TSpans solid{{0, L}};
  switch (t) {
  case 3: {
    // Dashes of 4 with gaps of 2, or of 6 when more than two fit; the dash
    // is then stretched so that the segment ends with one.
    int n = static_cast<int>(std::nearbyint((L - 4 * u) / (6 * u)));
    // Example with u = 1 and L = 30: 26 / 6 rounds to 4, above 2, so 24 / 8 gives n = 3 and the
    // dash is (30 - 6) / 4 = 6: pieces 0-6, 8-14, 16-22, 24-30.
    if (n > 2) n = static_cast<int>(std::nearbyint((L - 6 * u) / (8 * u)));
    if (n <= 1) return solid;
    return PeriodSpans(L, (L - 2 * u * n) / (n + 1), n, {2 * u});
  }
  case 4:
  case 5: {
    if (L <= 12 * u) return solid;
    int n = static_cast<int>(std::trunc((L - 10 * u) / (14.5 * u)));
    if (n > 6) n = static_cast<int>(std::trunc((L - 15 * u) / (19.5 * u)));
    if (n < 1) return solid;
    // An even n means an odd number of dashes, so one is centred on the middle of the segment.
    // With u = 1 and L = 39, n = 2 and the dash is (39 - 9) / 3 = 10: dashes 0-10, 14.5-24.5,
    // 29-39, dots starting at 12 and 26.5.
    if (n % 2 == 1) ++n;
    return PeriodSpans(L, (L - 4.5 * u * n) / (n + 1), n, {2 * u, 0.5 * u, 2 * u});
  }
  case 7: {
    if (L <= 25 * u) return solid;
    int n = static_cast<int>(std::nearbyint((L - 10 * u) / (17 * u)));
    if (n > 6) n = static_cast<int>(std::nearbyint((L - 15 * u) / (22 * u)));
    if (n <= 1) return solid;
    return PeriodSpans(L, (L - 7 * u * n) / (n + 1), n, {2 * u, 0.5 * u, 2 * u, 0.5 * u, 2 * u});
  }
  default: return solid;
  }
}

void DrawPolyline(const std::vector<Pnt>& points) {
  for (size_t i = 0; i < points.size(); ++i)
    MoveLineTo(i == 0, points[i].xp, points[i].yp);
}

void DrawClipped(Pnt a, Pnt b) {
  const TDrvState& g = Drv();
  bool visible = false;
  ClipSegmentToRect(g.OknoMin, g.OknoMax, a, b, visible);
  if (!visible) return;
  MoveLineTo(true, a.xp, a.yp);
  MoveLineTo(false, b.xp, b.yp);
}

void PenForMode(int32_t mode, int32_t t, uint32_t color) {
  int32_t pt = t;
  // SetDrawPen takes a negative type as the order to use the background colour. Zero has no
  // negative, so type 0 goes as -1.
  if (mode == DrawModeErase) pt = t <= 0 ? -1 : -t;
  SetDrawPen(pt, color, mode == DrawModeHighlight);
}

Pnt OnCircle(Pnt c, double r, double a) {
  return {c.xp + r * std::cos(a), c.yp + r * std::sin(a)};
}

// The chord count of a sweep (radians) at a radius.
int ChordCount(double r, double sweep) {
  const TDrvState& g = Drv();
  double R = r * g.KFokno * g.TekMstb;
  if (R <= 0.3) return 1;
  // The chord that strays 0.05 from the arc at radius R: 2 * sqrt(2 * R * h - h * h) with h =
  // 0.05. For R = 10 it is about 2, so a full circle gets 31 chords. Below R = 0.025 the root
  // would be of a negative number, which the return above prevents.
  double c = 2 * std::sqrt(2 * R * 0.05 - 0.0025);
  int n = static_cast<int>(std::nearbyint(std::fabs(R * sweep) / c));
  return std::max(n, 1);
}

std::vector<Pnt> ArcChords(Pnt c, double r, double from, double to) {
  int n = ChordCount(r, to - from);
  std::vector<Pnt> pts;
  pts.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i)
    pts.push_back(OnCircle(c, r, from + (to - from) * i / n));
  return pts;
}

} // namespace

void SetPen(uint32_t color, int32_t penMode, int32_t width) {
  TDrvState& g = Drv();
  if (g.CanvasTek) g.CanvasTek->SetPen(color, width, penMode ? TDrvPenMode::NotXor : TDrvPenMode::Copy);
}

int32_t DrawPenWidth(int32_t t) {
  TDrvState& g = Drv();
  int32_t a = std::abs(t);
  if (g.OneWidth) return g.TolstOne;
  if (t >= 100) return 1;
  int32_t w = (a == 1 || a == 5) ? g.TolstThick : g.TolstThin;
  if (a == 8) {
    if (std::fabs(g.TolstTek) > 1000) g.TolstTek = 1.0;
    w = static_cast<int32_t>(std::nearbyint(g.TolstTek * g.KFokno * g.PixMMX * g.TekMstb));
    if (w < g.TolstThick) w = g.TolstThick + 1;
  }
  return w;
}

// Negative types paint in the background colour (white without a paint box), 0 to 99 in the given
// or highlight colour, and from 100 on with the NotXor pen, where a second pass over the same
// pixels restores them.
void SetDrawPen(int32_t t, uint32_t color, bool highlight) {
  TDrvState& g = Drv();
  int32_t w = DrawPenWidth(t);
  if (t < 0) {
    SetPen(g.PaintBoxTek ? g.PaintBoxTek->Color() : 0xFFFFFF, 0, w);
  } else if (t < 100) {
    SetPen(highlight ? HighlightColor : color, 0, w);
  } else {
    SetPen(color, 1, g.OneWidth ? w : 1);
  }
}

std::vector<LIN> DashedPieces(int32_t t, const LIN& segment) {
  std::vector<LIN> pieces;
  Pnt a = SegStart(segment), b = SegEnd(segment);
  double L = PointDistance(a, b);
  if (L <= 0) return pieces;
  double dx = (b.xp - a.xp) / L, dy = (b.yp - a.yp) / L;
  for (auto [s, e] : SegmentSpans(t, L))
    pieces.push_back({a.xp + dx * s, a.yp + dy * s, a.xp + dx * e, a.yp + dy * e});
  pieces.back().xl2 = b.xp;
  pieces.back().yl2 = b.yp;
  return pieces;
}

std::vector<Pnt> WavyPoints(const LIN& segment) {
  const double u = 1 / Drv().TekMstb;
  Pnt a = SegStart(segment), b = SegEnd(segment);
  double L = PointDistance(a, b);
  if (L <= 2 * u) return {a, b};
  double wave = 15 * u;
  // Stretches the wave so that a whole number fits and the sine is back at zero at the end: u = 1
  // and L = 50 give 3 waves of 16.67.
  if (wave < L) wave = L / std::trunc(L / (15 * u));
  int steps = std::max(8, static_cast<int>(std::trunc(L / u)));
  double dx = (b.xp - a.xp) / L, dy = (b.yp - a.yp) / L;
  double step = L / steps;
  std::vector<Pnt> pts{a};
  for (int i = 1; i <= steps; ++i) {
    double d = step * i;
    double off = u * std::sin(2 * Pi * d / wave);
    pts.push_back({a.xp + dx * d - dy * off, a.yp + dy * d + dx * off});
  }
  pts.back() = b;
  return pts;
}

std::vector<Pnt> BreakPoints(const LIN& segment) {
  const double u = 1 / Drv().TekMstb;
  Pnt a = SegStart(segment), b = SegEnd(segment);
  double L = PointDistance(a, b);
  if (L <= 6 * u) return {a, b};
  double dir = DirectionAngle(a, b);
  const double k = 75 * Pi / 180;
  // The sides of 3u, 6u and 3u at plus and minus 75 degrees cancel across the line, so the zigzag
  // ends back on it, 12u * cos 75 = 3.1u further on, at about L/2 + 1.1u. The 6u limit above keeps
  // that point before b.
  std::vector<Pnt> pts{a, PolarPoint(a, L / 2 - 2 * u, dir)};
  pts.push_back(PolarPoint(pts.back(), 3 * u, dir + k));
  pts.push_back(PolarPoint(pts.back(), 6 * u, dir - k));
  pts.push_back(PolarPoint(pts.back(), 3 * u, dir + k));
  pts.push_back(b);
  return pts;
}

void DrawDashedSegment(int32_t t, const LIN& segment) {
  if (PointDistance(SegStart(segment), SegEnd(segment)) <= 0) return;
  MoveLineTo(true, segment.xl1, segment.yl1);
  if (!HasDashes(t)) {
    // A solid type: the whole segment.
    MoveLineTo(false, segment.xl2, segment.yl2);
    return;
  }
  for (const LIN& p : DashedPieces(t, segment)) {
    MoveLineTo(true, p.xl1, p.yl1);
    MoveLineTo(false, p.xl2, p.yl2);
  }
}

void DrawWavyLine(const LIN& segment) {
  DrawPolyline(WavyPoints(segment));
}

void DrawBreakLine(const LIN& segment) {
  DrawPolyline(BreakPoints(segment));
}

void DrawLine(int32_t mode, uint32_t color, int32_t t, const LIN& segment, int32_t endMark, int32_t startMark) {
  if (t == 10) return;
  const TDrvState& g = Drv();
  Pnt a = SegStart(segment), b = SegEnd(segment);
  // Type 6 keeps its real ends, since clipping would shift the phase of the wave as the window
  // moves. For the other types the pattern is laid out on the visible part, so the break of type 9
  // sits in the middle of that part.
  if (t != 6) {
    bool visible = false;
    ClipSegmentToRect(g.OknoMin, g.OknoMax, a, b, visible);
    if (!visible) return;
  }
  PenForMode(mode, t, color);
  LIN clipped = MakeLin(a, b);
  if (t == 6)
    DrawWavyLine(clipped);
  else if (t == 9)
    DrawBreakLine(clipped);
  else
    DrawDashedSegment(t, clipped);
  // An end that the window cut off has moved away from the segment's own end and gets no mark.
  if (SamePoint(a, SegStart(segment))) DrawLineEnd(startMark, segment, 0, segment.xl1, segment.yl1);
  if (SamePoint(b, SegEnd(segment))) DrawLineEnd(endMark, segment, Pi, segment.xl2, segment.yl2);
}

std::vector<std::vector<Pnt>> ArcPolylines(int32_t t, const DUGA& arc, bool circle) {
  std::vector<std::vector<Pnt>> out;
  if (t > 120) t -= 128;
  if (t == 10) return out;
  const TDrvState& g = Drv();
  Pnt c = ArcCentre(arc);
  double r = circle ? PointDistance(c, ArcStart(arc)) : ArcRadius(arc);
  if (!(r > 0)) return out;
  double a1 = DirectionAngle(c, ArcStart(arc)), sweep;
  bool full = circle || (std::fabs(arc.XD1 - arc.XD2) < 0.001 && std::fabs(arc.YD1 - arc.YD2) < 0.001);
  if (full)
    sweep = 2 * Pi;
  else {
    double a2 = DirectionAngle(c, ArcEnd(arc));
    sweep = a2 - a1;
    if (arc.ORN) {
      while (sweep <= 0)
        sweep += 2 * Pi;
    } else {
      while (sweep >= 0)
        sweep -= 2 * Pi;
    }
  }
  if (full && !circle && !arc.ORN) sweep = -sweep;
  const double sgn = sweep < 0 ? -1 : 1, S = std::fabs(sweep);
  const double v = 1 / (g.KFokno * g.TekMstb);
  // An open arc has one gap fewer than dashes, a closed one as many; e adds the missing gap when p
  // is computed.
  const double e = full ? 0 : 1;
  auto ang = [&](double len) { return std::atan(len * v / r); };
  auto piece = [&](double from, double to) { out.push_back(ArcChords(c, r, a1 + sgn * from, a1 + sgn * to)); };
  auto solid = [&] { piece(0, S); };

  if (t == 3 || t == 103) {
    double gap = ang(4);
    int p = static_cast<int>(std::nearbyint((S + e * gap) / (2 * gap)));
    if (p <= 1) return solid(), out;
    // Open arc with S = 1.5 and gap 0.1: p = 1.6 / 0.2 = 8 and the dash is (1.5 - 0.7) / 8 = 0.1,
    // so the last dash ends at 1.5.
    double dash = (S - (full ? p : p - 1) * gap) / p;
    for (int i = 0; i < p; ++i)
      piece(i * (dash + gap), i * (dash + gap) + dash);
    return out;
  }
  if (t == 4 || t == 5 || t == 7) {
    double gap = ang(4), dot = ang(0.5), dash0 = ang(7);
    int dots = t == 7 ? 2 : 1;
    double rest = (dots + 1) * gap + dots * dot;
    int p = static_cast<int>(std::nearbyint((S + e * rest) / (dash0 + rest)));
    if (p <= 1) return solid(), out;
    double dash = (S - (full ? p : p - 1) * rest) / p;
    for (int i = 0; i < p; ++i) {
      double s = i * (dash + rest);
      piece(s, s + dash);
      // On an open arc the last dash ends at S, so dots after it would overrun; on a full one they
      // fill the way back to the first dash.
      if (!full && i == p - 1) break;
      for (int k = 0; k < dots; ++k) {
        double ds = s + dash + gap + k * (gap + dot);
        piece(ds, ds + dot);
      }
    }
    return out;
  }
  // The radius test keeps 7.5 / r within the range of asin; a smaller arc is drawn solid. The
  // number of waves is whole, so the sine is zero at both ends and a full circle closes.
  if (t == 6 && r >= 8) {
    int waves = static_cast<int>(std::trunc(S / std::asin(7.5 / r)));
    if (waves % 2 == 1) ++waves;
    waves = std::max(waves, 2);
    double amp = 1 / g.TekMstb;
    int n = std::max(ChordCount(r, S), waves * 8);
    std::vector<Pnt> pts;
    for (int i = 0; i <= n; ++i) {
      double f = double(i) / n;
      pts.push_back(OnCircle(c, r + amp * std::sin(2 * Pi * waves * f), a1 + sweep * f));
    }
    out.push_back(std::move(pts));
    return out;
  }
  solid();
  return out;
}

namespace {

void DrawArcOrCircle(int32_t mode, uint32_t color, int32_t t, const DUGA& arc, bool circle, int32_t endMark,
                     int32_t startMark) {
  if (t > 120) t -= 128;
  if (t == 10) return;
  PenForMode(mode, t, color);
  for (const auto& poly : ArcPolylines(t, arc, circle))
    for (size_t i = 1; i < poly.size(); ++i)
      DrawClipped(poly[i - 1], poly[i]);
  if (circle) return;
  Pnt c = ArcCentre(arc);
  double a1 = DirectionAngle(c, ArcStart(arc)), a2 = DirectionAngle(c, ArcEnd(arc));
  // Brings a2 to the side of a1 that matches the arc's direction, because DrawArcMarks reads the
  // direction from their order. Equal angles become a full turn.
  if (arc.ORN) {
    while (a2 <= a1)
      a2 += 2 * Pi;
  } else {
    while (a2 >= a1)
      a2 -= 2 * Pi;
  }
  DrawArcMarks(startMark, endMark, a1, a2, ArcRadius(arc), c);
}

} // namespace

void DrawArc(int32_t mode, uint32_t color, int32_t t, const DUGA& arc, int32_t endMark, int32_t startMark) {
  DrawArcOrCircle(mode, color, t, arc, false, endMark, startMark);
}

void DrawCircle(int32_t mode, uint32_t color, int32_t t, const OKR& circle) {
  DUGA arc{1, circle.XOC + circle.RO, circle.YOC, circle.XOC + circle.RO, circle.YOC, circle.XOC, circle.YOC};
  DrawArcOrCircle(mode, color, t, arc, true, 0, 0);
}

void DrawArcMarks(int32_t startMark, int32_t endMark, double a1, double a2, double r, Pnt centre) {
  const TDrvState& g = Drv();
  // Pi / 30 is 6 degrees: a mark takes its direction from a short chord at its end of the arc, not
  // from the tangent.
  const double step = (a2 >= a1 ? 1 : -1) * Pi / 30;
  auto show = [&](Pnt p, Pnt q) {
    bool visible = false;
    ClipSegmentToRect(g.OknoMin, g.OknoMax, p, q, visible);
    return visible;
  };
  if (startMark) {
    Pnt p = OnCircle(centre, r, a1), q = OnCircle(centre, r, a1 + step);
    if (show(p, q)) DrawLineEnd(startMark, MakeLin(p, q), 0, p.xp, p.yp);
  }
  if (endMark) {
    Pnt p = OnCircle(centre, r, a2 - step), q = OnCircle(centre, r, a2);
    if (show(p, q)) DrawLineEnd(endMark, MakeLin(p, q), Pi, q.xp, q.yp);
  }
}

} // namespace orv::druvok
