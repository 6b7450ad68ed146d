/*
 * Turns drawing points into pixels and back, finds the scale at which a size fits the window and
 * cuts segments to a rectangle. The conversions and the fit read the shared drawing state on each
 * call, so their results change with the scale and window set there. The clipping uses nothing but
 * its arguments and moves one end per pass until both ends have the code 0.
 */
#include "draw2d/Screen2D.h"

#include <cmath>

namespace orv {

void PointToPixel(double x, double y, int32_t& column, int32_t& row) {
  const TGprDat& g = Gpr();
  double f = g.TekMstb * g.KfEd * g.KFokno;
  int32_t c = 0, r = 0;
  double down = static_cast<double>(g.NizOkna);
  // The variable r is first the rounded height above the window's bottom, then the row: with
  // NizOkna 600 a height of 150.4 gives 150, then 450. The outputs are set only when all three
  // roundings succeed.
  if (TryRoundToInt32((x - g.Xokno) * f * g.PixMMX, c) && TryRoundToInt32((y - g.Yokno) * f * g.PixMMY, r) &&
      TryRoundToInt32(down - r, r)) {
    column = c;
    row = r;
    return;
  }
  column = row = -100;
}

void PixelToPoint(int32_t column, int32_t row, double& x, double& y) {
  const TGprDat& g = Gpr();
  x = (column / g.PixMMX / g.KFokno / g.TekMstb + g.Xokno) / g.KfEd;
  y = ((static_cast<double>(g.NizOkna) - row) / g.PixMMY / g.KFokno / g.TekMstb + g.Yokno) / g.KfEd;
}

double CalcFitScale(double width, double height) {
  // The negated comparison also sends NaN to 1.
  auto fix = [](double v) { return v == 0 || !(std::fabs(v) < 1e11) ? 1.0 : v; };
  const TRazmOkna& w = Gpr().RazmOkna;
  return std::fmin((w.Width - 4) / fix(width), (w.Height - 4) / fix(height));
}

namespace {
enum : int { OutLeft = 1, OutRight = 2, OutBelow = 4, OutAbove = 8 };

int OutCode(const Pnt& p, const Pnt& lo, const Pnt& hi) {
  int code = 0;
  if (p.xp < lo.xp)
    code |= OutLeft;
  else if (p.xp > hi.xp)
    code |= OutRight;
  if (p.yp < lo.yp)
    code |= OutBelow;
  else if (p.yp > hi.yp)
    code |= OutAbove;
  return code;
}

// Moves p (outside by code) onto the border it crosses towards q.
void MoveToBorder(Pnt& p, const Pnt& q, int code, const Pnt& lo, const Pnt& hi) {
  // The caller has ruled out a side shared by both ends, so the divisor is not 0.
  if (code & OutLeft) {
    p = {lo.xp, p.yp + (q.yp - p.yp) * (lo.xp - p.xp) / (q.xp - p.xp)};
  } else if (code & OutRight) {
    p = {hi.xp, p.yp + (q.yp - p.yp) * (hi.xp - p.xp) / (q.xp - p.xp)};
  } else if (code & OutBelow) {
    p = {p.xp + (q.xp - p.xp) * (lo.yp - p.yp) / (q.yp - p.yp), lo.yp};
  } else if (code & OutAbove) {
    p = {p.xp + (q.xp - p.xp) * (hi.yp - p.yp) / (q.yp - p.yp), hi.yp};
  }
}
} // namespace

bool ClipLineToRect(const Pnt& lo, const Pnt& hi, Pnt& p1, Pnt& p2) {
  for (double v : {p1.xp, p1.yp, p2.xp, p2.yp, lo.xp, lo.yp, hi.xp, hi.yp})
    if (!std::isfinite(v)) return false;
  // Copies are cut, so a rejected segment leaves the caller's points as they were.
  Pnt a = p1, b = p2;
  // Every pass puts one point on a border line; four borders bound it.
  for (int pass = 0; pass < 8; ++pass) {
    int ca = OutCode(a, lo, hi), cb = OutCode(b, lo, hi);
    if ((ca | cb) == 0) {
      p1 = a;
      p2 = b;
      return true;
    }
    if (ca & cb) return false;
    if (ca != 0)
      MoveToBorder(a, b, ca, lo, hi);
    else
      MoveToBorder(b, a, cb, lo, hi);
    if (!std::isfinite(a.xp) || !std::isfinite(a.yp) || !std::isfinite(b.xp) || !std::isfinite(b.yp)) return false;
  }
  return false;
}

} // namespace orv
