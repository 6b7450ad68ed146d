/*
 * Draws the background, grid, rubber bands, markers and line-end marks into the current canvas of
 * the drawing state. Points pass through ToPixel or ClippedPixels, and a figure that has no canvas
 * or no valid pixels is left out without an error. Rubber bands use a NotXor pen, so repeating a
 * call with the same points and view removes the figure. The primitives behind the line-end marks
 * can add elements to a list instead of drawing, and MoveOrLineTo remembers its last position
 * between calls.
 */
#include "doc2d/ScreenDraw2D.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "doc2d/VectorFont.h"
#include "draw2d/Screen2D.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Deg = Pi / 180;

// The settings groups; without a settings object, stand-ins with their
// defaults.
TOvParamsColors& Colors() {
  static TOvParamsColors none;
  return OvParams() ? OvParams()->Colors() : none;
}
TOvParamsLines& Lines() {
  static TOvParamsLines none;
  return OvParams() ? OvParams()->Lines() : none;
}
TOvParamsDrawing& Drawing() {
  static TOvParamsDrawing none;
  return OvParams() ? OvParams()->Drawing() : none;
}

// Without a paint box the canvas counts as absent too, so code that got a canvas here may use
// TekPaintBox without testing it.
ICanvas2D* Canvas() {
  return Gpr().TekPaintBox ? Gpr().TekCanvas : nullptr;
}

// The pair (-100, -100) is taken as the sign that the point has no pixel. One coordinate alone
// does not count: (-100, 40) is accepted.
bool ToPixel(const Pnt& p, TPixel2D& px) {
  PointToPixel(p.xp, p.yp, px.X, px.Y);
  return !(px.X == -100 && px.Y == -100);
}

// Uses the horizontal resolution for both directions, so a radius converted with it gives a circle
// with equal half-axes in pixels.
double PixelsPerUnit() {
  const TGprDat& g = Gpr();
  return g.TekMstb * g.KfEd * g.KFokno * g.PixMMX;
}

// Drawing twice with NotXor restores the pixels underneath, provided that colour and position are
// the same both times.
void XorPen(ICanvas2D* c, uint32_t color) {
  c->SetPen({color, TPenMode2D::NotXor, 1});
}

void Line(ICanvas2D* c, const TPixel2D& a, const TPixel2D& b) {
  c->MoveTo(a.X, a.Y);
  c->LineTo(b.X, b.Y);
}

// The clipped segment in pixels; false when nothing shows or overflows.
bool ClippedPixels(Pnt a, Pnt b, TPixel2D& pa, TPixel2D& pb) {
  // Clipping comes first, so a line with far-off ends is reduced to the visible part before it
  // becomes pixels. The points are copies, and the caller's stay unclipped.
  if (!ClipLineToRect(Gpr().GranOkna1, Gpr().GranOkna2, a, b)) return false;
  return ToPixel(a, pa) && ToPixel(b, pb);
}

void XorRect(ICanvas2D* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  c->MoveTo(x1, y1);
  c->LineTo(x2, y1);
  c->LineTo(x2, y2);
  c->LineTo(x1, y2);
  c->LineTo(x1, y1);
}

// The angle is in radians from the x axis towards the y axis: length 2 at Pi / 2 from (0, 0) ends
// at (0, 2).
Pnt Polar(const Pnt& p, double len, double angle) {
  return {p.xp + len * std::cos(angle), p.yp + len * std::sin(angle)};
}

// The last point (list form) and pixel (canvas form) of MoveOrLineTo.
Pnt LastPoint;
TPixel2D LastPixel;

std::unique_ptr<TMasorvFont>& FontListHolder() {
  static std::unique_ptr<TMasorvFont> list;
  return list;
}

} // namespace

// ---- background and grid ----

void FillBackground() {
  ICanvas2D* c = Canvas();
  if (!c) return;
  IPaintBox2D* box = Gpr().TekPaintBox;
  c->FillRect(0, 0, box->Width(), box->Height(), box->Color());
  // The brush is left clear after the fill, so outlines drawn later are not filled.
  c->SetBrushColor(ColorBlack2D);
  c->SetBrushClear();
}

// The fill removes the old grid, so the NotXor points drawn next appear instead of cancelling
// earlier ones.
void DrawBackgroundAndGrid() {
  FillBackground();
  if (Drawing().ShowGrig()) DrawGrid(true);
}

// The flag is stored even when nothing can be drawn. It does not choose between drawing and
// erasing: the points are drawn either way, and with a grid already on screen the NotXor pen takes
// it off.
void DrawGrid(bool show) {
  Drawing().SetShowGrig(show);
  const TGprDat& gp = Gpr();
  double g = Drawing().GridStep;
  if (!Canvas() || !(g >= 1)) return;
  double px = std::trunc(g * gp.PixMMX * gp.KFokno * gp.TekMstb);
  // A grid closer than 10 pixels is not drawn: step 5 with PixMMX 4, scale 1 and KFokno 0.4 gives
  // 8 and is left out, KFokno 0.5 gives 10 and is drawn. The negated test also refuses NaN.
  if (!(px >= 10)) return;
  // Lines are counted from Xsk, Ysk, with one to spare on each side. For step 10, Xsk = 3 and a
  // left bound of 25 the first index is floor(2.2) - 1 = 1, at x = 13.
  double i0 = std::floor((gp.GranOkna1.xp - gp.Xsk) / g) - 1, i1 = std::ceil((gp.GranOkna2.xp - gp.Xsk) / g) + 1;
  double j0 = std::floor((gp.GranOkna1.yp - gp.Ysk) / g) - 1, j1 = std::ceil((gp.GranOkna2.yp - gp.Ysk) / g) + 1;
  // An infinite bound would keep the loops below from ending.
  if (!std::isfinite(i0 + i1 + j0 + j1)) return;
  for (double i = i0; i <= i1; ++i)
    for (double j = j0; j <= j1; ++j)
      DrawGridPoint(gp.Xsk + i * g, gp.Ysk + j * g);
}

void DrawGridPoint(double x, double y) {
  ICanvas2D* c = Canvas();
  TPixel2D p;
  if (!c || !ToPixel({x, y}, p)) return;
  XorPen(c, ColorBlack2D);
  Line(c, p, {p.X + 1, p.Y + 1});
}

// ---- rubber bands and markers ----

void DrawXorLine(const Pnt& p1, const Pnt& p2) {
  ICanvas2D* c = Canvas();
  TPixel2D a, b;
  if (!c || !ClippedPixels(p1, p2, a, b)) return;
  XorPen(c, Colors().SysColor);
  Line(c, a, b);
}

void DrawXorArrow(const Pnt& p1, const Pnt& p2) {
  ICanvas2D* c = Canvas();
  // Equal points give no direction for the arrow head.
  if (!c || p1.Equals(p2)) return;
  TPixel2D a, b;
  if (!ClippedPixels(p1, p2, a, b)) return;
  XorPen(c, Colors().SysColor);
  Line(c, a, b);
  double back = std::atan2(p1.yp - p2.yp, p1.xp - p2.xp);
  // Dividing by the view scale cancels it in the conversion to pixels, so the head looks the same
  // size at every zoom.
  double len = 5 / (Gpr().KFokno * Gpr().TekMstb);
  TPixel2D tip, w;
  if (!ToPixel(p2, tip)) return;
  for (double s : {-1.0, 1.0})
    if (ToPixel(Polar(p2, len, back + s * 12 * Deg), w)) Line(c, tip, w);
}

// The circle has its centre at cp and passes through p. A radius too large for 32 bits draws
// nothing.
void DrawXorCircle(const Pnt& cp, const Pnt& p) {
  ICanvas2D* c = Canvas();
  TPixel2D m;
  if (!c || !ToPixel(cp, m)) return;
  int32_t r = 0;
  if (!TryRoundToInt32(std::hypot(p.xp - cp.xp, p.yp - cp.yp) * PixelsPerUnit(), r)) return;
  XorPen(c, Colors().SysColor);
  c->SetBrushClear();
  c->Ellipse(m.X - r, m.Y - r, m.X + r, m.Y + r);
}

void DrawXorWindowRect(const Pnt& p1, const Pnt& p2) {
  ICanvas2D* c = Canvas();
  TPixel2D a, b;
  if (!c || !ToPixel(p1, a) || !ToPixel(p2, b)) return;
  XorPen(c, Colors().jrk_color);
  // In a rectangle this thin opposite sides could fall on the same pixels and cancel under NotXor,
  // so one line is drawn. The difference is taken in 64 bits because it may exceed int32_t.
  if (std::abs(int64_t{a.X} - b.X) <= 1 || std::abs(int64_t{a.Y} - b.Y) <= 1)
    Line(c, a, b);
  else
    XorRect(c, a.X, a.Y, b.X, b.Y);
}

// The rectangle with the diagonal p1 to p2 is turned about p1 until the diagonal points towards
// p3; the distance to p3 has no effect. For p1 (0, 0), p2 (4, 2) and p3 (-2, 4) the turn is 90
// degrees and the corners are (0, 4), (-2, 4) and (-2, 0).
void DrawXorRotatedRect(const Pnt& p1, const Pnt& p2, const Pnt& p3, Pnt& c2, Pnt& c3, Pnt& c4) {
  double a = std::atan2(p3.yp - p1.yp, p3.xp - p1.xp) - std::atan2(p2.yp - p1.yp, p2.xp - p1.xp);
  while (a < 0)
    a += 2 * Pi;
  while (a >= 2 * Pi)
    a -= 2 * Pi;
  auto turn = [&](const Pnt& q) {
    double dx = q.xp - p1.xp, dy = q.yp - p1.yp;
    return Pnt{p1.xp + dx * std::cos(a) - dy * std::sin(a), p1.yp + dx * std::sin(a) + dy * std::cos(a)};
  };
  // The corners are worked out before the canvas is tested, so the caller gets them even when
  // nothing can be drawn.
  c2 = turn({p2.xp, p1.yp});
  c3 = turn({p2.xp, p2.yp});
  c4 = turn({p1.xp, p2.yp});
  ICanvas2D* c = Canvas();
  TPixel2D q[5];
  if (!c || !ToPixel(p1, q[0]) || !ToPixel(c2, q[1]) || !ToPixel(c3, q[2]) || !ToPixel(c4, q[3])) return;
  q[4] = q[0];
  XorPen(c, Colors().SysColor);
  c->MoveTo(q[0].X, q[0].Y);
  for (int i = 1; i < 5; ++i)
    c->LineTo(q[i].X, q[i].Y);
}

// The size is in pixels, so the marker does not grow with the zoom; the snap marker and the
// crosses work the same way.
void DrawXorPointSquare(const Pnt& p) {
  ICanvas2D* c = Canvas();
  TPixel2D m;
  if (!c || !ToPixel(p, m)) return;
  XorPen(c, Colors().jrk_color);
  XorRect(c, m.X - 4, m.Y - 4, m.X + 4, m.Y + 5);
}

void DrawXorSnapMarker(const Pnt& p) {
  ICanvas2D* c = Canvas();
  TPixel2D m;
  if (!c || !ToPixel(p, m)) return;
  XorPen(c, ColorBlue2D);
  XorRect(c, m.X - 6, m.Y - 6, m.X + 6, m.Y + 6);
}

void DrawXorCross(const Pnt& p) {
  ICanvas2D* c = Canvas();
  TPixel2D m;
  if (!c || !ToPixel(p, m)) return;
  XorPen(c, Colors().jrk_color);
  Line(c, {m.X - 10, m.Y - 10}, {m.X + 10, m.Y + 10});
  Line(c, {m.X - 10, m.Y + 10}, {m.X + 10, m.Y - 10});
}

void DrawXorCrossInCircle(const Pnt& p) {
  DrawXorCross(p);
  ICanvas2D* c = Canvas();
  TPixel2D m;
  if (!c || !ToPixel(p, m)) return;
  XorPen(c, Colors().jrk_color);
  c->SetBrushClear();
  c->Ellipse(m.X - 10, m.Y - 10, m.X + 10, m.Y + 10);
}

// Two arrows of 44 pixels from the point, one up and one to the right. Pixel rows grow downwards,
// so up is minus Y. A width setting of 0 or less counts as 1.
void DrawLskMarker(const Pnt& p) {
  ICanvas2D* c = Canvas();
  TPixel2D m;
  if (!c || !ToPixel(p, m)) return;
  c->SetPen({Colors().LskColor, TPenMode2D::NotXor, Colors().LskSize > 0 ? Colors().LskSize : 1});
  Line(c, m, {m.X, m.Y - 44});
  Line(c, {m.X, m.Y - 43}, {m.X - 5, m.Y - 27});
  Line(c, {m.X, m.Y - 43}, {m.X + 5, m.Y - 27});
  Line(c, m, {m.X + 44, m.Y});
  Line(c, {m.X + 43, m.Y}, {m.X + 27, m.Y - 5});
  Line(c, {m.X + 43, m.Y}, {m.X + 27, m.Y + 5});
}

void DrawDashedFrame(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  ICanvas2D* c = Canvas();
  if (!c) return;
  switch (kind) {
  case 0: c->SetPen({Colors().SysColor, TPenMode2D::NotXor, 1}); break;
  case 1: c->SetPen({Colors().SysColor, TPenMode2D::Copy, 1}); break;
  case 3: c->SetPen({ColorAqua2D, TPenMode2D::Copy, 1}); break;
  // Any other kind paints in the background colour, which wipes out a frame drawn earlier with a
  // Copy pen.
  default: c->SetPen({Gpr().TekPaintBox->Color(), TPenMode2D::Copy, 1}); break;
  }
  // Dashes of 4 pixels with gaps of 2 along each side.
  auto dashed = [c](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    // Meant for sides parallel to an axis, as the steps are whole pixels in x or y. A side of 10
    // pixels gets dashes from 0 to 4 and 6 to 10; sides over 100000 pixels are left out, which
    // bounds the loop.
    int64_t len = std::max(std::abs(bx - ax), std::abs(by - ay));
    if (len == 0 || len > 100000) return;
    int64_t sx = (bx > ax) - (bx < ax), sy = (by > ay) - (by < ay);
    for (int64_t s = 0; s < len; s += 6) {
      int64_t e = std::min(s + 4, len);
      c->MoveTo(static_cast<int32_t>(ax + sx * s), static_cast<int32_t>(ay + sy * s));
      c->LineTo(static_cast<int32_t>(ax + sx * e), static_cast<int32_t>(ay + sy * e));
    }
  };
  if (std::abs(int64_t{x2} - x1) <= 1 || std::abs(int64_t{y2} - y1) <= 1) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
    return;
  }
  dashed(x1, y1, x2, y1);
  dashed(x2, y1, x2, y2);
  dashed(x2, y2, x1, y2);
  dashed(x1, y2, x1, y1);
}

// ---- pens and primitives ----

void SetCanvasPen(uint32_t color, TPenMode2D mode, int32_t width) {
  if (ICanvas2D* c = Canvas()) c->SetPen({color, mode, width});
}

void SetPenForLineType(int32_t lineType, uint32_t color, bool highlighted) {
  ICanvas2D* c = Canvas();
  if (!c) return;
  TOvParamsLines& l = Lines();
  // A negative type has the width of its positive counterpart but is painted in the background
  // colour below, so it erases that line exactly.
  int32_t type = std::abs(lineType);
  int32_t width = l.AllTonk ? l.WidthAllTonk : (type == 1 || type == 5) ? l.WidthTolst : l.WidthTonk;
  if (type == LineTypeCustomWidth) {
    if (l.AllTonk) {
      width = l.WidthAllTonk;
    } else {
      // An absurd width is corrected in the settings themselves, not just for this pen.
      if (std::fabs(l.WidthCustom) > 1000) l.WidthCustom = 1;
      const TGprDat& g = Gpr();
      int32_t w = 0;
      if (!TryRoundToInt32(l.WidthCustom * g.KFokno * g.PixMMX * g.TekMstb, w)) w = 0;
      // A custom width that comes out below the thick line is raised to one pixel above it: with
      // WidthTolst 3 a result of 2 gives 4.
      width = w < l.WidthTolst ? l.WidthTolst + 1 : w;
    }
  }
  if (lineType < 0 && Gpr().TekPaintBox)
    c->SetPen({Gpr().TekPaintBox->Color(), TPenMode2D::Copy, width});
  else if (lineType >= 100)
    c->SetPen({color, TPenMode2D::NotXor, 1});
  else
    c->SetPen({highlighted ? ColorAqua2D : color, TPenMode2D::Copy, width});
}

// A run starts with draw false, which just stores the position. The list and canvas forms remember
// theirs separately, so neither continues a run of the other.
void MoveOrLineTo(bool draw, IElementTarget2D* list, double x, double y) {
  if (list) {
    Pnt p{x, y};
    if (draw && (p.xp != LastPoint.xp || p.yp != LastPoint.yp))
      list->AddLine(LIN::Of(LastPoint, p), Gpr().TablColor[1], 1);
    LastPoint = p;
    return;
  }
  TPixel2D px;
  PointToPixel(x, y, px.X, px.Y);
  ICanvas2D* c = Canvas();
  // Points that fall on the same pixel add no stroke, which spares work on finely divided curves.
  if (draw && c && !(px == LastPixel)) {
    c->MoveTo(LastPixel.X, LastPixel.Y);
    c->LineTo(px.X, px.Y);
  }
  LastPixel = px;
}

void DrawCircleAt(IElementTarget2D* list, double radius, const Pnt& centre) {
  if (list) {
    list->AddCircle({centre.xp, centre.yp, radius}, Gpr().TablColor[5], 1);
    return;
  }
  ICanvas2D* c = Canvas();
  TPixel2D m;
  int32_t r = 0;
  if (!c || !ToPixel(centre, m) || !TryRoundToInt32(radius * PixelsPerUnit(), r)) return;
  c->SetBrushClear();
  c->Ellipse(m.X - r, m.Y - r, m.X + r, m.Y + r);
}

// Moves base to the end of the line, even without a canvas, so successive calls form a chain.
// Length is divided by the scale: 5 at scale 2 is 2.5 drawing units.
void DrawEndLine(IElementTarget2D* list, double length, Pnt& base, double angle) {
  Pnt end = Polar(base, length / Gpr().TekMstb, angle);
  if (list) {
    list->AddLine(LIN::Of(base, end), Gpr().TablColor[1], 1);
  } else if (ICanvas2D* c = Canvas()) {
    TPixel2D a, b;
    if (ClippedPixels(base, end, a, b)) Line(c, a, b);
  }
  base = end;
}

void DrawEndCircle(IElementTarget2D* list, double radius, const Pnt& centre) {
  DrawCircleAt(list, radius / Gpr().TekMstb, centre);
}

// The mark is placed at the point at and oriented by the direction from d1 to d2, to which turn is
// added for most kinds. Coinciding points have no direction and get no mark.
void DrawLineEndMark(int32_t kind, const Pnt& d1, const Pnt& d2, IElementTarget2D* list, double turn, const Pnt& at) {
  if (kind == 0 || (d1.xp == d2.xp && d1.yp == d2.yp)) return;
  double d = std::atan2(d2.yp - d1.yp, d2.xp - d1.xp);
  double s = Gpr().ParRazRis.RazmStrel;
  double third = std::hypot(d2.xp - d1.xp, d2.yp - d1.yp) / 3;
  double td = turn + d;
  auto stroke = [&](double len, double angle) {
    // DrawEndLine moves its base, so each stroke works on a copy and starts at the mark point
    // again.
    Pnt b = at;
    DrawEndLine(list, len, b, angle);
  };
  // The point a third of the element back from the mark.
  Pnt back = Polar(at, third, td);
  auto star = [&]() {
    for (double a : {90.0, -90.0}) {
      Pnt b = back;
      DrawEndLine(list, 2.5, b, d + a * Deg);
    }
    for (double a : {45.0, -45.0, 135.0, -135.0}) {
      Pnt b = back;
      DrawEndLine(list, 3.5, b, d + a * Deg);
    }
  };
  auto arcs = [&]() {
    // Two mirrored chains of four unit strokes leave the back point at right angles to the
    // element, each stroke turned 30 degrees further: 90, 60, 30 and 0 degrees from its direction.
    for (double side : {1.0, -1.0}) {
      Pnt b = back;
      double a = d + side * 90 * Deg;
      for (int i = 0; i < 4; ++i) {
        DrawEndLine(list, 1, b, a);
        a -= side * 30 * Deg;
      }
    }
  };
  auto triangle = [&](double k) {
    Pnt b = at;
    Pnt corners[3];
    double a = td + 90 * Deg;
    // Half a side, two sides and the other half: an equilateral triangle of side 5 with the mark
    // point in the middle of one side. The ends of the first three strokes are its corners.
    const double lens[4] = {2.5, 5, 5, 2.5};
    for (int i = 0; i < 4; ++i) {
      if (i > 0) a -= 120 * Deg;
      DrawEndLine(list, lens[i] * k, b, a);
      if (i < 3) corners[i] = b;
    }
    ICanvas2D* c = Canvas();
    if (list || !c) return;
    TPixel2D px[3];
    for (int i = 0; i < 3; ++i)
      if (!ToPixel(corners[i], px[i])) return;
    // The triangle is filled with the pen colour, so the brush is noted here and put back
    // afterwards, including its clear state.
    uint32_t brush = c->BrushColor();
    bool clear = c->BrushClear();
    c->SetBrushColor(c->Pen().Color);
    c->Polygon(px, 3);
    c->SetBrushColor(brush);
    if (clear) c->SetBrushClear();
  };
  switch (kind) {
  case 1:
    stroke(s, td + 12 * Deg);
    stroke(s, td - 12 * Deg);
    break;
  case 2: {
    // Reverses the sense of turn: 0 becomes Pi and Pi becomes 0, so this arrow points the other
    // way from kind 1.
    double t2 = std::fabs(turn - Pi);
    stroke(s, d + t2 + 12 * Deg);
    stroke(s, d + t2 - 12 * Deg);
    stroke(1.6 * s, d + t2);
    break;
  }
  case 3:
    stroke(s / 2, d + 45 * Deg);
    stroke(s / 2, d + 225 * Deg);
    break;
  case 4: DrawEndCircle(list, 1, at); break;
  case 5:
    stroke(s, td + 10 * Deg);
    stroke(s, td - 10 * Deg);
    break;
  case 6: stroke(s, td + 10 * Deg); break;
  case 7: DrawEndCircle(list, 2, at); break;
  case 8:
  case 9: {
    Pnt b = at;
    DrawEndLine(list, 5, b, Pi / 2);
    DrawEndLine(list, 3, b, Pi);
    if (kind == 9) DrawEndCircle(list, 2, at);
    break;
  }
  case 10:
  case 11:
    stroke(5, td + 10 * Deg);
    stroke(5, td - 10 * Deg);
    if (kind == 10)
      star();
    else
      arcs();
    break;
  case 15: star(); break;
  case 14: arcs(); break;
  case 12: {
    // Starts 2.5 behind the back point along the first stroke, so that stroke of 5 has its middle
    // there; the next two complete a zigzag.
    Pnt b = Polar(back, 2.5 / Gpr().TekMstb, td + 240 * Deg);
    DrawEndLine(list, 5, b, td + 60 * Deg);
    DrawEndLine(list, 5, b, td - 60 * Deg);
    DrawEndLine(list, 5, b, td + 60 * Deg);
    break;
  }
  case 13: triangle(1); break;
  // DrawEndLine divides by the scale, so this factor cancels it and the triangle keeps its size in
  // drawing units.
  case 131: triangle(Gpr().TekMstb); break;
  default: break;
  }
}

void SetCursorToPixel(int32_t column, int32_t row, bool move) {
  IPaintBox2D* box = Gpr().TekPaintBox;
  if (!box) return;
  TPixel2D screen = box->ClientToScreen({column, row});
  if (move) box->SetCursorPos(screen);
}

// The fonts are loaded on the first call; later calls give the same list.
TMasorvFont& FontList() {
  std::unique_ptr<TMasorvFont>& list = FontListHolder();
  if (!list) {
    list = std::make_unique<TMasorvFont>();
    list->Reload();
  }
  return *list;
}

} // namespace orv
