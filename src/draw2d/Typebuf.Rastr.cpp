/*
 * Keeps a bitmap placed on the drawing by its corner Tp and the factors kx and ky, and draws,
 * erases, picks and copies it. PixelRect turns a position into screen pixels for drawing, erasing
 * and the preview frame alike. The other three corners are derived: Draw refreshes them from the
 * bitmap size and the current scale, and Find and Inokno read them. Affin and LinRN leave the
 * element as it was and build a new one through NewRastr or just show a frame, while Sdwig moves
 * it in place.
 */
#include <cmath>
#include <limits>

#include "draw2d/Screen2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// The negated test also turns away NaN, which fails both comparisons; out is then left untouched.
bool FitsInt32(double v, int32_t& out) {
  if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())) return false;
  out = static_cast<int32_t>(v);
  return true;
}

} // namespace

TBitmap2D::TBitmap2D(int32_t width, int32_t height, uint32_t fill) {
  if (width < 0 || height < 0) throw ERangeError("Bitmap size out of range");
  FWidth = width;
  FHeight = height;
  // Each side is widened before multiplying: 50000 by 50000 is 2500000000, too much for int32_t.
  FPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

TRastr::TRastr(const TPColor& cl, const Pnt& p, const TBitmap2D& bmp, double kx_, double ky_)
    : TElement(KindRastr, cl, 0, 0, 0, 0), Tp(p), Bit(bmp), kx(kx_), ky(ky_) {}

void TRastr::Copy(std::unique_ptr<TElement>& p1) const {
  auto c = std::make_unique<TRastr>(ColorEl, Tp, Bit, kx, ky);
  c->tk = tk;
  c->w = w, c->h = h;
  c->widim = widim;
  p1 = std::move(c);
  TElement::Copy(p1);
}

bool TRastr::PixelRect(const Pnt& P, int32_t& left, int32_t& bottom, int32_t& right, int32_t& top) const {
  // Computed in doubles: a picture far off screen must not stop the redraw.
  const TGprDat& g = Gpr();
  const double f = g.TekMstb * g.KfEd * g.KFokno;
  const double x = std::nearbyint((P.xp - g.Xokno) * f * g.PixMMX);
  const double y = std::nearbyint(g.NizOkna - (P.yp - g.Yokno) * f * g.PixMMY);
  // The size is rounded apart from the position, so a picture keeps its pixel size wherever it
  // stands. Screen y grows downwards, hence top is y minus the height: 100 rows at KFokno 2 and ky
  // 0.5 put t 100 pixels above y.
  const double r = x + std::nearbyint(Bit.Width() * g.KFokno * kx);
  const double t = y - std::nearbyint(Bit.Height() * g.KFokno * ky);
  return FitsInt32(x, left) && FitsInt32(y, bottom) && FitsInt32(r, right) && FitsInt32(t, top);
}

void TRastr::RefreshCorners() {
  const TGprDat& g = Gpr();
  const Pnt oldTk = tk;
  w = Bit.Width() / g.PixMMX / g.TekMstb;
  h = Bit.Height() / g.PixMMY / g.TekMstb;
  tk = Tp + Pnt{w * kx, h * ky};
  Tp1 = {tk.xp, Tp.yp};
  Tp2 = {Tp.xp, tk.yp};
  // Touch is called only when the far corner really moved, so a redraw at an unchanged scale does
  // not count as a change.
  if (tk.xp != oldTk.xp || tk.yp != oldTk.yp) Touch();
}

void TRastr::Draw() {
  if (TmpNotWidim) return;
  RefreshCorners();
  int32_t l = 0, b = 0, r = 0, t = 0;
  if (!PixelRect(Tp, l, b, r, t)) return;
  if (ICanvas2D* c = Gpr().TekCanvas) c->StretchDraw(l, t, r, b, Bit.Pixels(), Bit.Width(), Bit.Height());
  if (Gpr().TekPaintBox) DrawServices2D().DrawDashedFrame(jrk ? 3 : 1, l, t, r, b);
}

void TRastr::Delete() {
  ICanvas2D* c = Gpr().TekCanvas;
  IPaintBox2D* box = Gpr().TekPaintBox;
  if (!c || !box) return;
  int32_t l = 0, b = 0, r = 0, t = 0;
  if (!PixelRect(Tp, l, b, r, t)) return;
  c->FillRect(l, t, r, b, box->Color());
  c->SetBrushColor(0);
  c->SetBrushClear();
  DrawServices2D().DrawDashedFrame(2, l, t, r, b);
}

void TRastr::RisRamk(const Pnt& P) {
  int32_t l = 0, b = 0, r = 0, t = 0;
  if (PixelRect(P, l, b, r, t)) DrawServices2D().DrawDashedFrame(0, l, t, r, b);
}

void TRastr::Find(const TKindSet&, const Pnt& P, int32_t&, Pnt& nearest, double& distance) {
  // The corners run round the outline, so neighbours in the array form a side and the modulo
  // closes the last one. The incoming distance is ignored, and on a tie the earlier side wins.
  const Pnt c[4] = {Tp, Tp1, tk, Tp2};
  bool first = true;
  for (int i = 0; i < 4; ++i) {
    Pnt foot;
    double d = 0;
    RasstPntLin(1, P, LIN::Of(c[i], c[(i + 1) % 4]), foot, d);
    if (first || d < distance) {
      distance = d;
      nearest = foot;
      first = false;
    }
  }
}

void TRastr::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  Pnt p = Tp;
  AffinPnt(p, tpov, fi, dx, dy, ms);
  if (!ris) {
    // PixelRect reads the factors from the element, so the preview scales them for one frame and
    // puts them back.
    const double okx = kx, oky = ky;
    kx *= ms, ky *= ms;
    RisRamk(p);
    kx = okx, ky = oky;
    return;
  }
  NewRastr(gde ? AdresObl : Gpr().TekStructur, p, Bit, kx * ms, ky * ms);
}

void TRastr::Sdwig(double dx, double dy) {
  Touch();
  const Pnt d{dx, dy};
  Tp = Tp + d, Tp1 = Tp1 + d, tk = tk + d, Tp2 = Tp2 + d;
}

void TRastr::LinRN(bool gde, double dx, double dy) {
  const Pnt p = Tp + Pnt{dx, dy};
  if (gde)
    NewRastr(Gpr().TekStructur, p, Bit, kx, ky);
  else
    RisRamk(p);
}

void TRastr::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
  auto inside = [&](const Pnt& p) { return p1.xp <= p.xp && p.xp <= p2.xp && p1.yp <= p.yp && p.yp <= p2.yp; };
  // Two opposite corners inside, edges included, mean the whole picture is inside; this needs p1
  // to hold the smaller coordinates.
  us = peres != 4 && peres != 5 && inside(Tp) && inside(tk);
}

void TRastr::Gabarit(Pnt& p1, Pnt& p2) {
  Draw();
  p1 = Tp;
  p2 = tk;
}

bool NewRastr(TOblBufer* Obl, const Pnt& P, const TBitmap2D& bmp, double kx, double ky) {
  if (!Obl) return false;
  auto e = std::make_unique<TRastr>(Gpr().TablColor[0], P, bmp, kx, ky);
  e->w = kx * bmp.Width() / Gpr().PixMMX / Gpr().TekMstb;
  e->h = ky * bmp.Height() / Gpr().PixMMY / Gpr().TekMstb;
  TElement* added = Obl->Add(std::move(e));
  if (!Gpr().NeRisovat) added->Draw();
  return true;
}

} // namespace orv
