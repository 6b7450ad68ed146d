/*
 * Draws, hit-tests, transforms, window-selects and measures point markers, segments, circles and
 * arcs. Each element holds its geometry by value plus snap points derived from it. Drawing goes
 * through DrawServices2D, with colours and widths taken from the drawing parameters or from
 * built-in defaults when there are none. Transformations have two outcomes, chosen by ris: a
 * mirror either changes the element in place or creates a new one, and an affine move either shows
 * a preview or creates a new one. New elements go through the New... constructors into the layer
 * that TargetLayer picks.
 */
#include <cmath>
#include <numbers>

#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "draw2d/Screen2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// Hands a primitive's copy over with the element fields every primitive
// copies, then lets the base copy the rest.
template <class T> void HandOverCopy(const TElement& src, std::unique_ptr<T> c, std::unique_ptr<TElement>& p1) {
  c->tipns = src.tipns, c->tipks = src.tipks, c->tolst = src.tolst;
  c->Paz = src.Paz;
  c->widim = src.widim;
  p1 = std::move(c);
  // The qualified call runs the base version directly. A plain Copy would dispatch back to the
  // derived class and recurse without end. p1 already holds the new element at this point.
  src.TElement::Copy(p1);
}

// Without drawing parameters a static default object stands in, so callers always get a valid
// reference, even before the parameters exist.
TOvParamsColors& Colors() {
  static TOvParamsColors none;
  return OvParams() ? OvParams()->Colors() : none;
}
// The reference is writable because TWidthScope hands WidthCustom to its guard. The fallback
// object is shared by all calls.
TOvParamsLines& Lines() {
  static TOvParamsLines none;
  return OvParams() ? OvParams()->Lines() : none;
}

// The colour of an element on screen: its own when visible, else the
// hidden-element colour.
uint32_t ShownColor(const TElement& e) {
  return e.widim ? e.ColorEl.Color : Colors().wid_color;
}
int32_t ShownMode(const TElement& e) {
  // Elements with jrk set paint in mode 3, others in mode 1. The Delete methods pass mode 2 to the
  // same services.
  return e.jrk ? 3 : 1;
}

// The borders count as inside. lo must be the lower left and hi the upper right corner; with
// swapped corners no point passes.
bool Inside(const Pnt& p, const Pnt& lo, const Pnt& hi) {
  return lo.xp <= p.xp && p.xp <= hi.xp && lo.yp <= p.yp && p.yp <= hi.yp;
}

void ZeroTiny(double& v) {
  if (std::fabs(v) <= 1e-9) v = 0;
}

// Where a new transformed element goes: the element's own layer or the
// list under construction.
TOblBufer* TargetLayer(const TElement& e, bool gde) {
  // With gde the element's own AdresObl receives the result, otherwise Gpr().TekStructur.
  return gde ? e.AdresObl : Gpr().TekStructur;
}

// The four sides of the window as segments: bottom, right, top, left.
std::array<LIN, 4> WindowSides(const Pnt& lo, const Pnt& hi) {
  return {LIN{lo.xp, lo.yp, hi.xp, lo.yp}, LIN{hi.xp, lo.yp, hi.xp, hi.yp}, LIN{hi.xp, hi.yp, lo.xp, hi.yp},
          LIN{lo.xp, hi.yp, lo.xp, lo.yp}};
}

// Does nothing while no hook is set. m must not be 0: the point (20, 10) with m 2 is offered as
// (10, 5).
void Offer(const Pnt& p, double m, int32_t kind) {
  auto& hook = SnapRasterHook();
  if (hook) hook(Pnt{p.xp / m, p.yp / m}, kind);
}

// Lines, arcs and circles of line type 8 draw with their own width during
// one call.
class TWidthScope {
public:
  explicit TWidthScope(double width) : FGuard(Lines().WidthCustom, width) {}

private:
  TGprGuard<double> FGuard;
};

} // namespace

std::function<void(const Pnt&, int32_t)>& SnapRasterHook() {
  static std::function<void(const Pnt&, int32_t)> hook;
  return hook;
}

// ---- TPnt ----

TPnt::TPnt(const TPColor& cl, const Pnt& p) : TElement(KindPnt, cl, 0, 0, 0, 0), Tp(p) {}

// Does not use HandOverCopy, because the constructor already fixes the line type, end types and
// width at 0; only widim has to be carried over.
void TPnt::Copy(std::unique_ptr<TElement>& p1) const {
  auto c = std::make_unique<TPnt>(ColorEl, Tp);
  c->widim = widim;
  p1 = std::move(c);
  TElement::Copy(p1);
}

void TPnt::Draw() {
  if (TmpNotWidim) return;
  DrawServices2D().DrawPntElement(1, ShownColor(*this), Tp);
}

void TPnt::Delete() {
  DrawServices2D().DrawPntElement(2, ColorEl.Color, Tp);
}

void TPnt::Find(const TKindSet&, const Pnt& P, int32_t&, Pnt& nearest, double& distance) {
  distance = RasstPnt(P, Tp);
  nearest = Tp;
}

// ---- TLin ----

TLin::TLin(const TPColor& cl, uint16_t tl, uint16_t tns, uint16_t tks, double r, const LIN& l)
    : TElement(KindLin, cl, tl, tns, tks, r), Tli(l), tc(SeredinaLin(l)) {}

void TLin::Copy(std::unique_ptr<TElement>& p1) const {
  // The source itself loses its tiny coordinates first.
  LIN& src = const_cast<TLin*>(this)->Tli;
  ZeroTiny(src.xl1), ZeroTiny(src.yl1), ZeroTiny(src.xl2), ZeroTiny(src.yl2);
  auto c = std::make_unique<TLin>(ColorEl, tipl, tipns, tipks, tolst, Tli);
  // The constructor has just computed a fresh midpoint. The stored one replaces it, so the copy
  // matches the source even where tc no longer lies on the segment's middle.
  c->tc = tc;
  HandOverCopy(*this, std::move(c), p1);
}

// Shared by Draw and Delete. Without a current canvas nothing is painted. The width scope must
// stay alive until the service call returns.
void TLin::Paint(int32_t mode, uint32_t color) {
  if (tipl == LineTypeAuxiliary || !Gpr().TekCanvas) return;
  TWidthScope width(tolst);
  DrawServices2D().DrawLinElement(mode, color, tipl, Tli, tipns, tipks);
}

void TLin::Draw() {
  if (!TmpNotWidim) Paint(ShownMode(*this), ShownColor(*this));
}
void TLin::Delete() {
  Paint(2, ColorEl.Color);
}

void TLin::Find(const TKindSet&, const Pnt& P, int32_t&, Pnt& nearest, double& distance) {
  // Leaves nearest and distance untouched, so the caller has to preset them to values that mean
  // "not found".
  if (tipl == LineTypeAuxiliary) return;
  RasstPntLin(1, P, Tli, nearest, distance);
}

void TLin::Summet(bool gde, const LIN& l, bool ris) {
  // Touch is needed only when this element itself changes. With ris the mirrored segment becomes a
  // new element and this one stays as it is.
  if (!ris) Touch();
  Pnt a = Tli.pl1(), b = Tli.pl2();
  SummetPnt(a, l), SummetPnt(b, l);
  if (!ris) {
    Tli = LIN::Of(a, b);
    return;
  }
  NewLin(TargetLayer(*this, gde), ColorEl, tipl, tipns, tipks, tolst, LIN::Of(a, b));
}

// Here ris false does not modify the element, unlike in Summet: it only draws the rubber-band
// segment. With ris true the moved segment is created as a new element.
void TLin::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  Pnt a = Tli.pl1(), b = Tli.pl2();
  AffinPnt(a, tpov, fi, dx, dy, ms), AffinPnt(b, tpov, fi, dx, dy, ms);
  if (!ris) {
    if (tipl != LineTypeAuxiliary)
      DrawServices2D().DrawLinElement(1, Colors().SysColor, LineTypeRubberLin, LIN::Of(a, b), tipns, tipks);
    return;
  }
  NewLin(TargetLayer(*this, gde), ColorEl, tipl, tipns, tipks, tolst, LIN::Of(a, b));
}

void TLin::Sdwig(double dx, double dy) {
  Touch();
  Tli.xl1 += dx, Tli.yl1 += dy, Tli.xl2 += dx, Tli.yl2 += dy;
}

void TLin::SaveToFile(TOvStreamWrapper& Stream) {
  WriteLinRec(Stream, *this);
}

void TLin::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
  us = false;
  if (tipl == LineTypeAuxiliary) return;
  const bool a = Inside(Tli.pl1(), p1, p2), b = Inside(Tli.pl2(), p1, p2);
  if (peres == 1) {
    // A rectangle is convex, so both ends inside mean the whole segment is inside.
    us = a && b;
  } else if (peres == 2 || peres == 4 || peres == 5) {
    // The clipping works on copies of the ends; only its answer is used and Tli stays unchanged.
    Pnt c1 = Tli.pl1(), c2 = Tli.pl2();
    us = ClipLineToRect(p1, p2, c1, c2);
  } else {
    us = a || b;
  }
}

void TLin::Gabarit(Pnt& p1, Pnt& p2) {
  p1 = {std::min(Tli.xl1, Tli.xl2), std::min(Tli.yl1, Tli.yl2)};
  p2 = {std::max(Tli.xl1, Tli.xl2), std::max(Tli.yl1, Tli.yl2)};
}

void TLin::DaiPnt(double m) {
  Offer(Tli.pl1(), m, 1);
  Offer(Tli.pl2(), m, 1);
  Offer(tc, m, 2);
}

// ---- TOkr ----

TOkr::TOkr(const TPColor& cl, uint16_t tl, double r, const OKR& o) : TElement(KindOkr, cl, tl, 0, 0, r), TOk(o) {
  SetQuadrants();
}

// For centre (10, 5) and radius 3 this gives T1 (7, 5), t2 (13, 5), t3 (10, 8) and t4 (10, 2).
void TOkr::SetQuadrants() {
  T1 = {TOk.XOC - TOk.RO, TOk.YOC};
  t2 = {TOk.XOC + TOk.RO, TOk.YOC};
  t3 = {TOk.XOC, TOk.YOC + TOk.RO};
  t4 = {TOk.XOC, TOk.YOC - TOk.RO};
}

void TOkr::Copy(std::unique_ptr<TElement>& p1) const {
  OKR& src = const_cast<TOkr*>(this)->TOk;
  ZeroTiny(src.XOC), ZeroTiny(src.YOC);
  auto c = std::make_unique<TOkr>(ColorEl, tipl, tolst, TOk);
  // Overrides the quadrant points the constructor derived, so that the copy carries the stored
  // ones.
  c->T1 = T1, c->t2 = t2, c->t3 = t3, c->t4 = t4;
  HandOverCopy(*this, std::move(c), p1);
}

void TOkr::Paint(int32_t mode, uint32_t color) {
  if (tipl == LineTypeAuxiliary || !Gpr().TekCanvas) return;
  TWidthScope width(tolst);
  DrawServices2D().DrawOkrElement(mode, color, tipl, TOk);
}

void TOkr::Draw() {
  if (!TmpNotWidim) Paint(ShownMode(*this), ShownColor(*this));
}
void TOkr::Delete() {
  Paint(2, ColorEl.Color);
}

void TOkr::Find(const TKindSet&, const Pnt& P, int32_t&, Pnt& nearest, double& distance) {
  if (tipl == LineTypeAuxiliary) return;
  RasstPntOkr(P, TOk, distance, nearest);
}

void TOkr::Summet(bool gde, const LIN& l, bool ris) {
  if (!ris) Touch();
  Pnt c = TOk.pl1();
  // Mirroring the centre is enough, as a reflection keeps the radius.
  SummetPnt(c, l);
  if (!ris) {
    TOk.SetPl1(c);
    return;
  }
  OKR o = TOk;
  o.SetPl1(c);
  NewOkr(TargetLayer(*this, gde), ColorEl, tipl, tolst, o);
}

void TOkr::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  Pnt c = TOk.pl1();
  AffinPnt(c, tpov, fi, dx, dy, ms);
  // The angle affects only the centre's position, while the scale also multiplies the radius:
  // radius 4 with ms 0.5 becomes 2.
  OKR o{c.xp, c.yp, TOk.RO * ms};
  if (!ris) {
    // The rubber band of a circle.
    if (tipl != LineTypeAuxiliary) DrawServices2D().DrawOkrElement(1, Colors().SysColor, LineTypeRubberDug, o);
    return;
  }
  NewOkr(TargetLayer(*this, gde), ColorEl, tipl, tolst, o);
}

void TOkr::Sdwig(double dx, double dy) {
  Touch();
  TOk.XOC += dx, TOk.YOC += dy;
}

void TOkr::SaveToFile(TOvStreamWrapper& Stream) {
  WriteOkrRec(Stream, *this);
}

void TOkr::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
  us = false;
  if (tipl == LineTypeAuxiliary) return;
  const Pnt c = TOk.pl1();
  const double r = TOk.RO;
  if (peres == 1) {
    // The four extreme points bound the circle, so if they are in the window the whole circle is.
    us = Inside({c.xp - r, c.yp}, p1, p2) && Inside({c.xp + r, c.yp}, p1, p2) && Inside({c.xp, c.yp - r}, p1, p2) &&
         Inside({c.xp, c.yp + r}, p1, p2);
  } else if (peres == 2 || peres == 4 || peres == 5) {
    for (const LIN& side : WindowSides(p1, p2)) {
      uint8_t code = 0;
      Pnt a, b;
      PeresLinOkr(TOk, side, code, a, b);
      if (code == PrsOne || code == PrsTwo) {
        us = true;
        return;
      }
    }
    // With no side crossed, the circle lies inside the window, outside it or around it. The
    // distance to corner p1 rules out the last case. For a window from (0, 0) to (10, 10) and
    // centre (5, 5) that distance is about 7.07: radius 2 is taken, radius 20 is not.
    us = Inside(c, p1, p2) && RasstPnt(c, p1) > r;
  } else {
    us = Inside(c, p1, p2);
  }
}

void TOkr::Gabarit(Pnt& p1, Pnt& p2) {
  p1 = {TOk.XOC - TOk.RO, TOk.YOC - TOk.RO};
  p2 = {TOk.XOC + TOk.RO, TOk.YOC + TOk.RO};
}

void TOkr::DaiPnt(double m) {
  Offer(TOk.pl1(), m, 6);
  for (const Pnt& p : {T1, t2, t3, t4})
    Offer(p, m, 7);
}

// ---- TDug ----

TDug::TDug(const TPColor& cl, uint16_t tl, uint16_t tns, uint16_t tks, double r, const DUGA& d)
    : TElement(KindDug, cl, tl, tns, tks, r), Tdu(d), tc(SeredinaDug(d)) {}

void TDug::Copy(std::unique_ptr<TElement>& p1) const {
  DUGA& src = const_cast<TDug*>(this)->Tdu;
  ZeroTiny(src.XD1), ZeroTiny(src.YD1), ZeroTiny(src.XD2), ZeroTiny(src.YD2);
  auto c = std::make_unique<TDug>(ColorEl, tipl, tipns, tipks, tolst, Tdu);
  // As for segments, the stored midpoint wins over the one the constructor computed.
  c->tc = tc;
  HandOverCopy(*this, std::move(c), p1);
}

void TDug::Paint(int32_t mode, uint32_t color) {
  if (tipl == LineTypeAuxiliary || !Gpr().TekCanvas) return;
  TWidthScope width(tolst);
  DrawServices2D().DrawDugElement(mode, color, tipl, Tdu, tipns, tipks);
}

void TDug::Draw() {
  if (!TmpNotWidim) Paint(ShownMode(*this), ShownColor(*this));
}
void TDug::Delete() {
  Paint(2, ColorEl.Color);
}

void TDug::Find(const TKindSet&, const Pnt& P, int32_t&, Pnt& nearest, double& distance) {
  if (tipl == LineTypeAuxiliary) return;
  RasstPntDug(1, P, Tdu, nearest, distance);
}

void TDug::Summet(bool gde, const LIN& l, bool ris) {
  if (!ris) Touch();
  Pnt s = Tdu.pl1(), e = Tdu.pl2(), c = Tdu.pl3();
  SummetPnt(s, l), SummetPnt(e, l), SummetPnt(c, l);
  DUGA d = Tdu;
  d.SetPl1(s), d.SetPl2(e), d.SetPl3(c);
  // A reflection reverses the sense of rotation. With the old ORN the same two ends would describe
  // the complementary arc.
  d.ORN = Tdu.ORN ? 0 : 1;
  if (!ris) {
    Tdu = d;
    return;
  }
  NewDug(TargetLayer(*this, gde), ColorEl, tipl, tipns, tipks, tolst, d);
}

void TDug::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  Pnt s = Tdu.pl1(), e = Tdu.pl2(), c = Tdu.pl3();
  AffinPnt(s, tpov, fi, dx, dy, ms), AffinPnt(e, tpov, fi, dx, dy, ms), AffinPnt(c, tpov, fi, dx, dy, ms);
  // Starts from the whole arc so that ORN is kept: turning, shifting and scaling by a positive
  // factor do not reverse the direction.
  DUGA d = Tdu;
  d.SetPl1(s), d.SetPl2(e), d.SetPl3(c);
  if (!ris) {
    if (tipl != LineTypeAuxiliary) DrawServices2D().DrawDugElement(1, Colors().SysColor, LineTypeRubberDug, d, 0, 0);
    return;
  }
  NewDug(TargetLayer(*this, gde), ColorEl, tipl, tipns, tipks, tolst, d);
}

void TDug::Sdwig(double dx, double dy) {
  Touch();
  // The centre has to move together with both ends; otherwise its distance to them, which serves
  // as the radius, would change.
  Tdu.XD1 += dx, Tdu.YD1 += dy, Tdu.XD2 += dx, Tdu.YD2 += dy, Tdu.XDC += dx, Tdu.YDC += dy;
}

void TDug::SaveToFile(TOvStreamWrapper& Stream) {
  WriteDugRec(Stream, *this);
}

void TDug::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
  us = false;
  if (tipl == LineTypeAuxiliary) return;
  const bool a = Inside(Tdu.pl1(), p1, p2), b = Inside(Tdu.pl2(), p1, p2);
  const Pnt c = Tdu.pl3();
  const double r = RasstPnt(c, Tdu.pl1());
  if (peres == 1) {
    us = a && b;
    // Both ends inside are not enough, since the arc can bulge out between them. The upper half
    // circle from (1, 0) to (-1, 0) reaches (0, 1), so a window ending at y 0.5 refuses it.
    // Quadrant points that are not on the arc are ignored.
    for (const Pnt& x : {Pnt{c.xp, c.yp + r}, Pnt{c.xp, c.yp - r}, Pnt{c.xp + r, c.yp}, Pnt{c.xp - r, c.yp}})
      if (us && PntNaDug(x, Tdu) && !Inside(x, p1, p2)) us = false;
  } else if (peres == 2 || peres == 4 || peres == 5) {
    for (const LIN& side : WindowSides(p1, p2)) {
      uint8_t code = 0;
      Pnt q1, q2;
      PeresLinDug(Tdu, side, code, q1, q2);
      if (code == PrsOne || code == PrsTwo) {
        us = true;
        return;
      }
    }
    // When no side is crossed the arc is wholly inside or wholly outside, so its start point
    // decides for all of it.
    us = a;
  } else {
    us = a || b;
  }
}

void TDug::Gabarit(Pnt& p1, Pnt& p2) {
  p1 = {std::min(Tdu.XD1, Tdu.XD2), std::min(Tdu.YD1, Tdu.YD2)};
  p2 = {std::max(Tdu.XD1, Tdu.XD2), std::max(Tdu.YD1, Tdu.YD2)};
  const Pnt c = Tdu.pl3();
  const double r = RasstPnt(c, Tdu.pl1());
  // The box of the two ends misses any bulge. For the upper half circle from (1, 0) to (-1, 0) it
  // would have no height; the quadrant point (0, 1) on the arc raises its top to 1.
  for (const Pnt& x : {Pnt{c.xp, c.yp + r}, Pnt{c.xp, c.yp - r}, Pnt{c.xp + r, c.yp}, Pnt{c.xp - r, c.yp}})
    if (PntNaDug(x, Tdu)) GabaritPnt(x, p1, p2);
}

void TDug::DaiPnt(double m) {
  // The ends and the centre share snap kind 3; the stored midpoint has its own kind 4.
  Offer(Tdu.pl1(), m, 3);
  Offer(Tdu.pl2(), m, 3);
  Offer(Tdu.pl3(), m, 3);
  Offer(tc, m, 4);
}

} // namespace orv

namespace orv {

// Needs no current canvas, unlike Paint, because the strokes go to the given layer. A null layer
// is ignored.
void TLin::DrawToObl(TOblBufer* AOblBufer) {
  if (TmpNotWidim || tipl == LineTypeAuxiliary || !AOblBufer) return;
  TWidthScope width(tolst);
  DrawServices2D().DrawLinToLayer(ShownColor(*this), tipl, Tli, tipns, tipks, AOblBufer);
}

} // namespace orv
