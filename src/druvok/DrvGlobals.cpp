/*
 * Keeps the single state object of the print kernel and does the view, drawing and text work that
 * reads it. A paint box supplies the canvas and its size in millimetres; together with window
 * origin and scales these give the visible model rectangle. Strokes are clipped to that rectangle,
 * turned into pixels and drawn from the remembered pen pixel, and line-end marks are built as a
 * figure first and then sent down the same path. InitDrawingGlobals comes before drawing, and
 * UpdateWindowBounds has to follow a change of origin, scale or paint box, or clipping works with
 * the old rectangle. The rest formats and parses numbers and shortens or stores paths.
 */
#include "druvok/DrvGlobals.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "base/MessageDialogs.h"
#include "druvok/DrvText.h"
#include "druvok/DrvTexts.h"
#include "druvok/LcUnit.h"
#include "druvok/OblBufer.h"
#include "formats/OrvIniFiles.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/UserFolders.h"

namespace orv::druvok {

namespace {
constexpr double Pi = std::numbers::pi;

// A function-local static is built at first use, so the state can be asked for even while other
// globals are being constructed. The slot owns the object; DrvStatePtr is only a quick alias to
// it.
std::unique_ptr<TDrvState>& StateSlot() {
  static std::unique_ptr<TDrvState> state;
  return state;
}

// A number as the run-time's text-to-float takes it: blanks around it, a
// sign, digits with one '.', an exponent; nothing else.
bool ParseReal(std::string text, double& value) {
  size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
  if (a == std::string::npos) return false;
  text = text.substr(a, b - a + 1);
  size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    ++i;
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      ++digits;
    }
  }
  // Digits on both sides of the point are counted together, so ".5" and "5." pass while "." and
  // "-" fail.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t e = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      ++e;
    }
    if (e == 0) return false;
  }
  if (i != text.size()) return false;
  value = std::strtod(text.c_str(), nullptr);
  // An overflow such as "1e999" is refused here, but value has already been written, so callers
  // parse into a local variable first.
  return std::isfinite(value);
}

// Only the first comma changes: "1,5" becomes "1.5", while "1,234,5" becomes "1.234,5", which
// ParseReal then refuses.
std::string CommaToPoint(std::string s) {
  size_t c = s.find(',');
  if (c != std::string::npos) s[c] = '.';
  return s;
}

// "0.###;-0.###;0": up to three decimals, rounded, no trailing zeros.
std::string FormatHashes(double x) {
  char buf[64];
  // The sign is put back after rounding, so −0.0004 gives "0" and not "-0". The point that %.3f
  // writes stops the stripping of zeros: 100 goes "100.000", "100.", "100".
  std::snprintf(buf, sizeof buf, "%.3f", std::fabs(x));
  std::string s = buf;
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "0") return "0";
  return (x < 0 ? "-" : "") + s;
}

} // namespace

TDrvState::TDrvState() {
  SheetNumbering.Date = orv::Now();
}
// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the complete types.
TDrvState::~TDrvState() = default;

TDrvState* detail::DrvStatePtr = nullptr;

// Creates the state at the first call and later returns the same object. Drv() comes here whenever
// DrvStatePtr is null.
TDrvState& detail::MakeDrvState() {
  auto& slot = StateSlot();
  if (!slot) slot = std::make_unique<TDrvState>();
  DrvStatePtr = slot.get();
  return *slot;
}

// References taken from Drv() earlier dangle after this call. The new state is not initialised, so
// InitDrawingGlobals must run again before ScratchBufer exists.
void ResetDrvState() {
  auto& slot = StateSlot();
  detail::DrvStatePtr = nullptr;
  slot.reset();
  detail::MakeDrvState();
}

std::string ShortStr(const std::string& s) {
  // 255 characters of the UTF-8 text (one byte each in the files).
  size_t chars = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted. The cut falls before the
  // first byte of character 256, so no character is split: 300 two-byte letters leave 510 bytes.
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++chars > 255) return s.substr(0, i);
  return s;
}

// 96 dpi gives about 3.78 pixels per mm. OknoMM keeps its old value until SetPaintBox runs again.
void SetScreenDpi(double dpiX, double dpiY) {
  Drv().PixMMX = dpiX / 25.4;
  Drv().PixMMY = dpiY / 25.4;
}

void InitDrawingGlobals() {
  TDrvState& g = Drv();
  // Later calls do nothing, so a view or paint box set since then survives. The first call clears
  // the paint box, which must therefore be set afterwards; the pixels per millimetre are left as
  // they are.
  if (g.Initialised) return;
  g.Initialised = true;
  g.ProgDir = ExcludeTrailingPathDelimiter(ProgramFolder());
  g.Xokno = g.Yokno = 0;
  g.KFokno = g.TekMstb = g.UnitFactor = 1;
  g.mas_okno = TViewHistory{TWindowEntry{1, 0, 0}};
  g.nom_okno = 1;
  g.PaintBoxTek = nullptr;
  g.CanvasTek = nullptr;
  g.TolstThick = g.TolstThin = g.TolstThird = 1;
  g.ColorTable.fill(TPColor{});
  g.ParStrihTek = TParStrih();
  g.RememberPaths = 1;
  g.TextDefaults = TTextDefaults();
  g.MarkParams = TMarkParams();
  g.ScratchBufer = std::make_unique<TOblBufer>(1000);
  InstallTextLength();
}

void SetPaintBox(IDrvPaintBox* paintBox) {
  TDrvState& g = Drv();
  g.PaintBoxTek = paintBox;
  g.CanvasTek = paintBox ? &paintBox->Canvas() : nullptr;
  // Without a paint box the canvas is null, but the last OknoH1 and OknoMM stay in place.
  if (!paintBox) return;
  g.OknoH1 = paintBox->Height() - 1;
  g.CanvasTek->SetBrush(g.CanvasTek->BrushColor(), true);
  // At 96 dpi and UnitFactor 1 a box 800 pixels wide is about 211.7 mm. The visible model
  // rectangle follows only with UpdateWindowBounds.
  g.OknoMM = {paintBox->Width() / g.PixMMX / g.UnitFactor, g.OknoH1 / g.PixMMY / g.UnitFactor};
}

void SetParCanvasPaint(IDrvPaintBox* paintBox, TParCanvas& par) {
  SetPaintBox(paintBox);
  par.PaintBox = paintBox;
}

// The paint box is not saved here; SetParCanvasPaint is what stores it in the record.
void SaveParamCanvas(TParCanvas* par) {
  if (!par) return;
  const TDrvState& g = Drv();
  par->XoknoF = g.Xokno;
  par->YoknoF = g.Yokno;
  par->KFoknoF = g.KFokno;
  par->mstbF = g.TekMstb;
  par->mas_oknoF = g.mas_okno;
  par->nom_oknoF = g.nom_okno;
}

void LoadParamCanvas(TParCanvas* par) {
  if (!par) return;
  // Must come before UpdateWindowBounds, which uses the OknoMM set here. With no stored paint box
  // the current one stays.
  if (par->PaintBox) SetPaintBox(par->PaintBox);
  TDrvState& g = Drv();
  g.Xokno = par->XoknoF;
  g.Yokno = par->YoknoF;
  g.KFokno = par->KFoknoF;
  g.TekMstb = par->mstbF;
  g.mas_okno = par->mas_oknoF;
  g.nom_okno = par->nom_oknoF;
  UpdateWindowBounds();
}

void UpdateWindowBounds() {
  TDrvState& g = Drv();
  // Model units per window millimetre: with KFokno 2 and TekMstb 1 it is 0.5, so a 200 mm window
  // shows 100 units.
  double e = 1 / g.KFokno / g.TekMstb;
  g.OknoMin = {g.Xokno, g.Yokno};
  g.OknoMax = {g.Xokno + e * g.OknoMM.xp, g.Yokno + e * g.OknoMM.yp};
}

// Pixel rows run down and model y runs up, hence the subtraction from OknoH1: with UnitFactor 1,
// row OknoH1 gives Yokno. The SdvigX and SdvigY offsets of ModelToScreen are not taken into
// account.
Pnt ScreenToModel(double px, double py) {
  const TDrvState& g = Drv();
  return {((px / g.PixMMX / g.KFokno) / g.TekMstb + g.Xokno) / g.UnitFactor,
          (((g.OknoH1 - py) / g.PixMMY / g.KFokno) / g.TekMstb + g.Yokno) / g.UnitFactor};
}

// The offset is added last and is not scaled: (10, 0) about base (0, 0), turned by 90 degrees,
// scale 2, offset (5, 5), lands on (5, 25).
Pnt TransformPoint(Pnt p, Pnt base, double angle, double dx, double dy, double scale) {
  // The buffer frame turns by 0: cos and sin of ±0 are 1 and ±0 exactly.
  const double c = angle == 0 ? 1.0 : std::cos(angle), s = angle == 0 ? angle : std::sin(angle);
  double x = p.xp - base.xp, y = p.yp - base.yp;
  return {dx + scale * (x * c - y * s), dy + scale * (x * s + y * c)};
}

namespace {
// c ? x : y on the bits, so that the choice costs no jump.
inline double Sel(bool c, double x, double y) {
  const uint64_t m = 0 - static_cast<uint64_t>(c);
  return std::bit_cast<double>((std::bit_cast<uint64_t>(x) & m) | (std::bit_cast<uint64_t>(y) & ~m));
}
inline double Max(double a, double b) {
  return Sel(a > b, a, b);
}
inline double Min(double a, double b) {
  return Sel(a < b, a, b);
}
} // namespace

void ClipSegmentToRect(Pnt min, Pnt max, Pnt& p1, Pnt& p2, bool& visible) {
  // Region-code clipping (codes 1 left, 2 right, 4 below, 8 above; a point
  // on a boundary is inside): each end outside is moved along the segment's
  // line onto the boundary where the line enters the rectangle from that
  // end, y += (y2 − y1)(X − x1)/(x2 − x1) for an x boundary X and likewise
  // for y. The moves one after another end where the line enters, so that
  // point is found at once: the parameters of the four boundaries are
  // independent, and the last entry and first exit decide (no loop, no
  // branch on the data). Each end keeps its role; an invisible segment is
  // returned as given.
  const double x1 = p1.xp, y1 = p1.yp, x2 = p2.xp, y2 = p2.yp;
  const double dx = x2 - x1, dy = y2 - y1;
  constexpr double Inf = std::numeric_limits<double>::infinity();
  // Parameters along p1→p2 where the line meets the low and high boundary.
  const bool insideX = (x1 >= min.xp) & (x1 <= max.xp), insideY = (y1 >= min.yp) & (y1 <= max.yp);
  // For a vertical or horizontal segment one of these is infinite and the products below may be
  // NaN; the selects on dx != 0 and dy != 0 drop them.
  const double ix = 1 / dx, iy = 1 / dy;
  // A segment parallel to a boundary pair gets −Inf to Inf when it lies between them, which limits
  // nothing, and the reverse when outside, which makes the entry later than the exit and so
  // invisible.
  const double txLo = Sel(dx != 0, (min.xp - x1) * ix, Sel(insideX, -Inf, Inf));
  const double txHi = Sel(dx != 0, (max.xp - x1) * ix, Sel(insideX, Inf, -Inf));
  const double tyLo = Sel(dy != 0, (min.yp - y1) * iy, Sel(insideY, -Inf, Inf));
  const double tyHi = Sel(dy != 0, (max.yp - y1) * iy, Sel(insideY, Inf, -Inf));
  // The direction decides which boundary is entered first. In a window 0 to 10, the segment (−5,
  // 5) to (15, 5) enters at 0.25 and leaves at 0.75, giving (0, 5) and (10, 5).
  const double inX = Sel(dx >= 0, txLo, txHi), outX = Sel(dx >= 0, txHi, txLo);
  const double inY = Sel(dy >= 0, tyLo, tyHi), outY = Sel(dy >= 0, tyHi, tyLo);
  const double t0 = Max(Max(0.0, inX), inY), t1 = Min(Min(1.0, outX), outY);
  // Equality counts as visible, so a line touching just a corner gives a single point. The
  // self-comparisons are false for NaN and reject such segments.
  visible = (t0 <= t1) & (dx == dx) & (dy == dy);
  const double bx0 = Sel(dx >= 0, min.xp, max.xp), by0 = Sel(dy >= 0, min.yp, max.yp);
  const double bx1 = Sel(dx >= 0, max.xp, min.xp), by1 = Sel(dy >= 0, max.yp, min.yp);
  // The start: unmoved, on an x boundary or on a y boundary; the end the
  // same, measured from its own side as the moves from it are. Chosen by
  // selects, not jumps.
  const bool moveStart = visible & (t0 > 0), moveEnd = visible & (t1 < 1);
  const bool startOnX = inX >= inY, endOnX = outX <= outY;
  // The coordinate on the boundary is copied and not computed, so rounding cannot leave the point
  // slightly outside.
  const double sx = Sel(startOnX, bx0, x1 + dx * t0), sy = Sel(startOnX, y1 + dy * t0, by0);
  const double ex = Sel(endOnX, bx1, x2 + dx * (t1 - 1)), ey = Sel(endOnX, y2 + dy * (t1 - 1), by1);
  p1 = {Sel(moveStart, sx, x1), Sel(moveStart, sy, y1)};
  p2 = {Sel(moveEnd, ex, x2), Sel(moveEnd, ey, y2)};
}

void MoveLineTo(bool penUp, double x, double y) {
  TDrvState& g = Drv();
  TPixel p = ModelToScreen(x, y);
  // A move within one pixel draws nothing. MoveTo precedes each LineTo, so the canvas's own pen
  // position does not matter. Without a canvas only PenPixel is tracked.
  if (!penUp && !(p == g.PenPixel) && g.CanvasTek) {
    g.CanvasTek->MoveTo(g.PenPixel.x, g.PenPixel.y);
    g.CanvasTek->LineTo(p.x, p.y);
  }
  g.PenPixel = p;
}

void DrawCircleAt(double radius, double x, double y) {
  TDrvState& g = Drv();
  if (!g.CanvasTek) return;
  // Model y runs up, so y + radius gives the upper-left pixel corner and y − radius the
  // lower-right one.
  TPixel a = ModelToScreen(x - radius, y + radius), b = ModelToScreen(x + radius, y - radius);
  g.CanvasTek->Ellipse(a.x, a.y, b.x, b.y);
}

// The radius is in paper millimetres: at TekMstb 0.5 a radius of 2 becomes 4 model units and keeps
// its size on paper.
void DrawCircleMark(double radius, double x, double y) {
  DrawCircleAt(radius / Drv().TekMstb, x, y);
}

void DrawFrameRect(Pnt c1, Pnt c2) {
  TDrvState& g = Drv();
  if (!g.CanvasTek) return;
  // With a not-xor pen, drawing the same frame a second time takes it off the screen again.
  g.CanvasTek->SetPen(g.ColorFrame, 1, TDrvPenMode::NotXor);
  TPixel a = ModelToScreen(c1.xp, c1.yp), b = ModelToScreen(c2.xp, c2.yp);
  // When the corners are at most one pixel apart in a direction, a single line is drawn, since
  // sides falling on the same pixels would cancel each other in not-xor mode. The 64-bit
  // difference cannot overflow.
  if (std::abs(int64_t(a.x) - b.x) > 1 && std::abs(int64_t(a.y) - b.y) > 1) {
    MoveLineTo(true, c1.xp, c1.yp);
    MoveLineTo(false, c2.xp, c1.yp);
    MoveLineTo(false, c2.xp, c2.yp);
    MoveLineTo(false, c1.xp, c2.yp);
    MoveLineTo(false, c1.xp, c1.yp);
  } else {
    MoveLineTo(true, c1.xp, c1.yp);
    MoveLineTo(false, c2.xp, c2.yp);
  }
  // Leaves the pen in Copy mode so that later lines do not invert the picture; colour and width
  // stay those of the frame.
  g.CanvasTek->SetPen(g.ColorFrame, 1, TDrvPenMode::Copy);
}

Pnt DrawStroke(double length, double x, double y, double angle) {
  TDrvState& g = Drv();
  double l = length / g.TekMstb;
  Pnt a{x, y}, b{x + l * std::cos(angle), y + l * std::sin(angle)};
  // The unclipped end is stored and returned, so a chain of strokes continues correctly when part
  // of it lies outside the window.
  g.StrokeEnd = b;
  bool visible = false;
  Pnt c1 = a, c2 = b;
  ClipSegmentToRect(g.OknoMin, g.OknoMax, c1, c2, visible);
  if (visible) {
    MoveLineTo(true, c1.xp, c1.yp);
    MoveLineTo(false, c2.xp, c2.yp);
  }
  return b;
}

TMarkFigure LineEndFigure(int32_t kind, const LIN& segment, double b, double x, double y) {
  TMarkFigure f;
  Pnt p = SegStart(segment), q = SegEnd(segment);
  // A segment without length has no direction, so the figure stays empty.
  if (SamePoint(p, q)) return f;
  const TDrvState& g = Drv();
  // At TekMstb 0.5 a 5 mm stroke becomes 10 model units, while kind 131 gets factor 1 and stays 5
  // units, scaling with the drawing.
  double k = (kind == 131 ? g.TekMstb : 1.0) / g.TekMstb; // paper mm to model units
  double phi = DirectionAngle(p, q);
  double S = g.MarkParams.MarkSize;
  double L3 = std::hypot(q.xp - p.xp, q.yp - p.yp) / 3;
  // b is measured from the segment's direction: 0 points along it from start to end, Pi back along
  // it. Q lies a third of the segment's length from (x, y) in that direction.
  double bp = b + phi;
  Pnt at{x, y};
  Pnt Q{x + L3 * std::cos(bp), y + L3 * std::sin(bp)};
  // Returns the far end so that strokes can be chained into a polyline.
  auto stroke = [&](Pnt from, double len, double angle) {
    Pnt to{from.xp + len * k * std::cos(angle), from.yp + len * k * std::sin(angle)};
    f.Strokes.push_back(MakeLin(from, to));
    return to;
  };
  auto circle = [&](double r) { f.Circles.push_back({x, y, r * k}); };
  // The angles are absolute, so the flag stands upright whatever the segment's direction: 5 up,
  // then 3 to the left.
  auto flag = [&] {
    Pnt top = stroke(at, 5, Pi / 2);
    stroke(top, 3, Pi);
  };
  auto crosses = [&](Pnt from) {
    stroke(from, 2.5, bp + Pi / 2);
    stroke(from, 2.5, bp - Pi / 2);
    stroke(from, 3.5, bp + Pi / 4);
    stroke(from, 3.5, bp - Pi / 4);
  };
  // Two mirrored arcs of four unit strokes each, starting square to bp and turning 30 degrees per
  // stroke (90, 60, 30, 0) until they run along bp.
  auto hooks = [&](Pnt from) {
    double a = bp + Pi / 2;
    Pnt e = stroke(from, 1, a);
    for (int i = 0; i < 3; ++i)
      e = stroke(e, 1, a -= Pi / 6);
    a = bp - Pi / 2;
    e = stroke(from, 1, a);
    for (int i = 0; i < 3; ++i)
      e = stroke(e, 1, a += Pi / 6);
  };
  switch (kind) {
  case 1:
    // 0.2094 radians is about 12 degrees, so the two strokes open by about 24 degrees around bp.
    stroke(at, S, bp + 0.2094);
    stroke(at, S, bp - 0.2094);
    break;
  case 2: {
    // Turns the arrow round: b = 0 gives phi + Pi and b = Pi gives phi, so its strokes run away
    // from the segment, with a longer one in the middle.
    double w = std::fabs(b - Pi) + phi;
    stroke(at, S, w + 0.2094);
    stroke(at, S, w - 0.2094);
    stroke(at, 1.6 * S, w);
    break;
  }
  case 3:
    // Two halves make one slash of length S through the point. It uses phi and not bp, so it
    // slants the same way at both ends.
    stroke(at, S / 2, phi + Pi / 4);
    stroke(at, S / 2, phi + Pi / 4 + Pi);
    break;
  case 4: circle(1); break;
  case 5: stroke(at, S, bp - Pi / 18); break;
  case 6: stroke(at, S, bp + Pi / 18); break;
  case 7: circle(2); break;
  case 8: flag(); break;
  case 9:
    flag();
    circle(2);
    break;
  case 10:
    stroke(at, 5, bp + Pi / 18);
    stroke(at, 5, bp - Pi / 18);
    crosses(Q);
    break;
  case 15: crosses(Q); break;
  case 11:
    stroke(at, 5, bp + Pi / 18);
    stroke(at, 5, bp - Pi / 18);
    hooks(Q);
    break;
  case 14: hooks(Q); break;
  case 12: {
    double a = bp + Pi / 3;
    // Starts half a stroke before Q, so that the first stroke of the zigzag has Q at its middle.
    Pnt s{Q.xp + 2.5 * k * std::cos(a + Pi), Q.yp + 2.5 * k * std::sin(a + Pi)};
    s = stroke(s, 5, a);
    s = stroke(s, 5, bp - Pi / 3);
    stroke(s, 5, a);
    break;
  }
  case 13:
  case 131: {
    // An equilateral triangle of side 5 whose base is centred on (x, y) and square to bp. The
    // outline starts mid-base, so the first and last strokes are half sides; with bp = 0 and k = 1
    // the corners are (0, 2.5), (4.33, 0), (0, −2.5) from that point.
    double a = bp + Pi / 2;
    Pnt p1 = stroke(at, 2.5, a);
    Pnt p2 = stroke(p1, 5, a -= 2 * Pi / 3);
    Pnt p3 = stroke(p2, 5, a -= 2 * Pi / 3);
    stroke(p3, 2.5, a -= 2 * Pi / 3);
    f.HasTriangle = true;
    f.Triangle = {p1, p2, p3};
    f.TriangleScale = k;
    break;
  }
  default: break;
  }
  return f;
}

void DrawLineEnd(int32_t kind, const LIN& segment, double b, double x, double y) {
  if (kind == 0) return; // no mark: nothing to work out
  TDrvState& g = Drv();
  TMarkFigure f = LineEndFigure(kind, segment, b, x, y);
  for (const LIN& s : f.Strokes) {
    // The figure is in model units already; the stroke routine divides by
    // the scale, so it is given the paper length.
    double len = std::hypot(s.xl2 - s.xl1, s.yl2 - s.yl1) * g.TekMstb;
    DrawStroke(len, s.xl1, s.yl1, std::atan2(s.yl2 - s.yl1, s.xl2 - s.xl1));
  }
  // The radii are model units already, so DrawCircleAt is used; DrawCircleMark would divide by the
  // scale a second time.
  for (const OKR& c : f.Circles)
    DrawCircleAt(c.RO, c.XOC, c.YOC);
  if (f.HasTriangle && g.CanvasTek) {
    std::vector<TPixel> pts;
    for (Pnt p : f.Triangle)
      pts.push_back(ModelToScreen(p.xp, p.yp));
    // The brush colour is read before the fill and set again after it, so the fill colour does not
    // carry over to later drawing.
    uint32_t brush = g.CanvasTek->BrushColor();
    g.CanvasTek->FillPolygon(pts, g.PrintBlack ? 0 : brush);
    g.CanvasTek->SetBrush(brush, false);
  }
}

std::string FormatNumber(double x) {
  const TDrvState& g = Drv();
  if (std::fabs(x) < g.EpsRawn) return "0";
  // Wide enough for the largest double, which takes 309 digits before the point.
  char buf[512];
  // From 1 up, the number is rounded to three decimals: 2.5 gives "2.5" and 3 gives "3". Negative
  // numbers of any size take the path below.
  if (x >= 1) {
    std::snprintf(buf, sizeof buf, "%.3f", x);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0')
        s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    return ShortStr(s);
  }
  std::snprintf(buf, sizeof buf, "%.6f", x);
  std::string s = buf;
  size_t dot = s.find('.');
  if (dot == std::string::npos) return ShortStr(s);
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.') {
    s.pop_back();
  } else if (s[dot + 1] == '0') {
    // Keeps two digits after the leading zeros, cut and not rounded: 0.012345 gives "0.012" and
    // 0.00123 gives "0.0012". Without leading zeros three decimals are kept, so 0.123456 gives
    // "0.123".
    size_t zeros = 0;
    while (dot + 1 + zeros < s.size() && s[dot + 1 + zeros] == '0')
      ++zeros;
    s = s.substr(0, std::min(s.size(), dot + 1 + zeros + 2));
  } else {
    s = s.substr(0, std::min(s.size(), dot + 4));
  }
  return ShortStr(s);
}

// Fixed form with a sign place, 15 significant digits and a four-digit exponent: 5 gives "
// 5.00000000000000E+0000". ParseReal accepts the leading blank, so ReadIniFloat can read its own
// default back.
std::string FloatToShortStr(double x) {
  if (!std::isfinite(x)) return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14E", std::fabs(x));
  std::string s = buf; // d.ddddddddddddddE+xx
  size_t e = s.find('E');
  std::string mant = s.substr(0, e);
  char sign = s[e + 1];
  int exp = std::atoi(s.c_str() + e + 2);
  std::snprintf(buf, sizeof buf, "%c%sE%c%04d", x < 0 ? '-' : ' ', mant.c_str(), sign, exp);
  return buf;
}

double ReadIniFloat(TCustomIniFile& ini, const std::string& section, const std::string& key, double def) {
  std::string text = CommaToPoint(ini.ReadString(section, key, FloatToShortStr(def)));
  double v;
  // Text that is no finite number, including "INF" or "NAN" from such a default, yields def
  // itself.
  return ParseReal(text, v) ? v : def;
}

// Note that max comes before min; both limits are allowed values. On failure a message box is
// shown and value keeps its old content.
bool CheckRealValue(const std::string& text, double& value, double max, double min) {
  double v;
  std::string message;
  if (!ParseReal(CommaToPoint(text), v))
    message = GetCommandText(7);
  else if (v < min || v > max)
    message = GetCommandText(8) + FormatHashes(min) + " - " + FormatHashes(max);
  else {
    value = v;
    return true;
  }
  TMessageRequest request;
  request.MessageCaption = GetCommandText(4);
  TDialogs::ShowMessageDialog(message, mtError, {mbOK}, false);
  return false;
}

// Returns the key to insert, or zero for one to swallow. Comma and point both become the decimal
// separator. Position is not checked, so "1-2" can be typed and is left to CheckRealValue to
// refuse.
char FilterNumberKey(char key, bool allowNegative, bool allowDecimals) {
  if (key == '\b' || (key >= '0' && key <= '9')) return key;
  if (key == '-' && allowNegative) return key;
  if (allowDecimals && (key == ',' || key == '.' || key == DrvDecimalSeparator)) return DrvDecimalSeparator;
  return '\0';
}

std::string MakeValidFileName(const std::string& name) {
  std::string s = ShortStr(name);
  // One byte replaces one byte, so the length limit still holds. Backslash and colon are not
  // replaced, so a path with a drive keeps its folders.
  for (char& c : s)
    if (c == '"' || c == '*' || c == '/' || c == '<' || c == '>' || c == '?') c = '_';
  return s;
}

void StoreFileDir(std::string& folder, size_t maxLength, const std::string& fileName) {
  // "C:\work\a.bsf" stores "C:\work", and a bare file name empties the folder. With RememberPaths
  // off the old folder stays, apart from a trailing separator.
  if (Drv().RememberPaths) {
    size_t cut = fileName.find_last_of("\\/");
    folder = cut == std::string::npos ? std::string() : fileName.substr(0, cut + 1);
    if (folder.size() > maxLength) folder.resize(maxLength);
  }
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
}

std::string ShortenPathPart(const std::string& folderIn) {
  std::string folder = folderIn;
  if (folder == "\\") return {};
  bool lead = !folder.empty() && folder[0] == '\\';
  if (lead) folder.erase(0, 1);
  // Removes the four characters of an earlier "...\" mark, so that the next pass drops a real
  // folder: "\...\bbb\" becomes "\...\".
  if (!folder.empty() && folder[0] == '.') folder.erase(0, std::min<size_t>(4, folder.size()));
  size_t bs = folder.find('\\');
  if (bs == std::string::npos)
    folder.clear();
  else
    folder = "...\\" + folder.substr(bs + 1);
  if (lead) folder = "\\" + folder;
  return folder;
}

// With ever smaller widths "C:\aaa\bbb\f.bsf" goes to "C:\...\bbb\f.bsf", "C:\...\f.bsf",
// "...\f.bsf" and "f.bsf". The name itself is not shortened, so the result can still be wider than
// asked.
std::string MinimizePathName(const std::string& path, const TTextWidthFn& textWidth, int32_t width) {
  std::string drive, folder, name;
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = rest.substr(0, 2);
    rest.erase(0, 2);
  }
  size_t bs = rest.find_last_of('\\');
  if (bs != std::string::npos) {
    folder = rest.substr(0, bs + 1);
    name = rest.substr(bs + 1);
  } else {
    name = rest;
  }
  // Each pass shortens the folder or drops the drive, so the loop ends.
  while ((!drive.empty() || !folder.empty()) && textWidth(drive + folder + name) > width) {
    if (folder == "\\...\\") {
      drive.clear();
      folder = "...\\";
    } else if (!folder.empty()) {
      std::string shorter = ShortenPathPart(folder);
      // A folder that came back unchanged is dropped whole; otherwise the loop would never end.
      if (shorter == folder) shorter.clear();
      folder = shorter;
    } else {
      drive.clear();
    }
  }
  return drive + folder + name;
}

std::string GetTempDir() {
  std::string t = TempFolder();
  // ProgDir is filled by InitDrawingGlobals, so this fallback depends on that call.
  if (t.empty()) return Drv().ProgDir;
  return IncludeTrailingPathDelimiter(t);
}

std::string GetAppDataDir() {
  std::string base = GetSpecialFolder(CSIDL_APPDATA);
  std::string dir = IncludeTrailingPathDelimiter(base) + "Orvel8";
  // Creates the folder on demand at each call; the path is returned without a trailing separator.
  ForceDirectories(dir);
  return dir;
}

} // namespace orv::druvok
