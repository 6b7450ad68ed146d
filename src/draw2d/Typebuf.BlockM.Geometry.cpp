// The geometry of the furniture panel block: the transform, stretch and
// mirror of a panel, its flattened copy, the cut contours that take the
// edge bands off (or put allowances on), the edge-band marks of the
// contour, the facings and the hole blocks of fasteners.
#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "draw2d/PanelFrame3D.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Peres.h"
#include "draw2d/Typebuf.Stretch.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
// A band belongs to the contour curve nearest to its point within this.
constexpr double KromkaReach = 1.0;
// The probe that tells the sides of a banded curve apart.
constexpr double ProbeDistance = 0.2;

double Sane(double v) {
  return std::isfinite(v) && std::fabs(v) <= 1e20 ? v : 0;
}

Pnt3 Sane(const Pnt3& p) {
  return {Sane(p.xp), Sane(p.yp), Sane(p.zp)};
}

// The point at depth dl along the panel's normal, in the panel's axes
// (the frame answers in its own axes, in reverse order).
Pnt3 PlastikPoint(TBlockM& b, double dl) {
  const Pnt3 f = PanelFrameServices().GetPlastikPoint3D(b, dl);
  return Sane(Pnt3{f.zp, f.yp, f.xp});
}

// Transformed copies of the elements of src into dst: turn by fi about
// pivot, scale ms, the pivot going to target.
void TransformInto(const TOblBufer& src, TOblBufer& dst, double fi, const Pnt& pivot, double ms, const Pnt& target) {
  // Affin with false adds its copy to the current list, hence the redirection to dst. Example:
  // with no turn and scale 1, pivot (10, 0) and target (30, 0) shift everything by 20 along x.
  TGprGuard<TOblBufer*> structur(Gpr().TekStructur, &dst);
  for (int32_t i = 0, n = src.Count(); i < n; ++i)
    src.Items(i)->Affin(false, fi, target.xp, target.yp, ms, pivot, true);
}

// The layer rebuilt from itself by the transform.
void TransformInPlace(TOblBufer& layer, double fi, const Pnt& pivot, double ms, const Pnt& target) {
  // The layer is both source and result, so its elements are copied aside before it is emptied.
  TOblBufer tmp(ScratchLayerNumber);
  tmp.CopyObl(layer);
  layer.AllClear();
  TransformInto(tmp, layer, fi, pivot, ms, target);
}

void MirrorInPlace(TOblBufer& layer, const LIN& axis) {
  for (int32_t i = 0; i < layer.Count(); ++i) {
    layer.Items(i)->Summet(false, axis, false);
    layer.ElementChanged(i);
  }
}

bool IsCurve(const TElement* e) {
  return e->nom == KindLin || e->nom == KindOkr || e->nom == KindDug || e->nom == KindSplain;
}

// The contour curve (lines, circles, arcs, splines) nearest to p and its
// distance; null for none.
TElement* NearestCurve(TOblBufer& layer, const Pnt& p, double& best) {
  static const TKindSet kinds{KindLin, KindOkr, KindDug, KindSplain};
  TElement* found = nullptr;
  best = FarDistance;
  for (int32_t i = 0; i < layer.Count(); ++i) {
    TElement* e = layer.Items(i);
    if (!IsCurve(e)) continue;
    int32_t idx = 0;
    Pnt near;
    double d = FarDistance;
    e->Find(kinds, p, idx, near, d);
    if (d < best) {
      best = d;
      found = e;
    }
  }
  return found;
}

TKrepeg* AsKrepeg(const std::unique_ptr<TKrepegItem>& item) {
  return dynamic_cast<TKrepeg*>(item.get());
}

// ---- cut contours ----

// One curve of the cut contour with its original ends and neighbours.
struct TCutItem {
  TElement* E = nullptr;
  Pnt Ends[2];
  // The neighbour at each end: the item and which of its ends.
  int32_t Next[2] = {-1, -1};
  int32_t NextEnd[2] = {0, 0};
  bool Moved = false;
};

bool EndsOf(const TElement* e, Pnt& a, Pnt& b) {
  if (e->nom == KindLin) {
    const LIN& l = static_cast<const TLin*>(e)->Tli;
    a = l.pl1(), b = l.pl2();
    return true;
  }
  if (e->nom == KindDug) {
    const DUGA& d = static_cast<const TDug*>(e)->Tdu;
    a = d.pl1(), b = d.pl2();
    return true;
  }
  return false;
}

void SetEnd(TElement* e, int32_t end, const Pnt& p) {
  if (e->nom == KindLin) {
    LIN& l = static_cast<TLin*>(e)->Tli;
    end == 0 ? l.SetPl1(p) : l.SetPl2(p);
  } else if (e->nom == KindDug) {
    DUGA& d = static_cast<TDug*>(e)->Tdu;
    end == 0 ? d.SetPl1(p) : d.SetPl2(p);
  }
  e->Touch();
}

Pnt EndPoint(const TElement* e, int32_t end) {
  Pnt a, b;
  EndsOf(e, a, b);
  return end == 0 ? a : b;
}

// The chains of the curves: the neighbour at each end of every line and
// arc is the curve whose end coincides with it.
void LinkChains(std::vector<TCutItem>& items) {
  for (size_t i = 0; i < items.size(); ++i)
    for (int32_t end = 0; end < 2; ++end) {
      if (items[i].E->nom == KindOkr) continue;
      // The search stops at the first match, so where three curves meet each end knows just one
      // neighbour.
      for (size_t j = 0; j < items.size() && items[i].Next[end] < 0; ++j) {
        if (j == i || items[j].E->nom == KindOkr) continue;
        for (int32_t other = 0; other < 2; ++other)
          if (RawnyPnt(items[i].Ends[end], items[j].Ends[other])) {
            items[i].Next[end] = static_cast<int32_t>(j);
            items[i].NextEnd[end] = other;
            break;
          }
      }
    }
}

// The meeting point of two curves near the common end.
bool MeetPoint(const TElement* a, const TElement* b, const Pnt& nearTo, Pnt& out) {
  uint8_t code = 1;
  Pnt p1, p2;
  if (a->nom == KindLin && b->nom == KindLin) {
    PeresPrjam(static_cast<const TLin*>(a)->Tli, static_cast<const TLin*>(b)->Tli, code, p1);
    // Parallel lines have no single meeting point; the ends are then left as they are.
    if (code != PrsOne) return false;
    out = p1;
    return true;
  }
  if (a->nom == KindDug && b->nom == KindDug) {
    DUGA d1 = static_cast<const TDug*>(a)->Tdu, d2 = static_cast<const TDug*>(b)->Tdu;
    PeresDugDug(d1, d2, code, p1, p2);
  } else {
    const TElement* arc = a->nom == KindDug ? a : b;
    const TElement* line = a->nom == KindLin ? a : b;
    PeresLinDug(static_cast<const TDug*>(arc)->Tdu, static_cast<const TLin*>(line)->Tli, code, p1, p2);
  }
  if (code == PrsOne) {
    out = p1;
    return true;
  }
  if (code == PrsTwo) {
    // Of two crossings the one nearer the curve's present end is the corner; the other lies
    // elsewhere on the arc.
    out = RasstPnt(p1, nearTo) <= RasstPnt(p2, nearTo) ? p1 : p2;
    return true;
  }
  return false;
}

void Unmark(TElement* e) {
  e->tipl = 1;
  e->tolst = -1;
}

} // namespace

// Copies Obl into OblN with the banded curves offset in one or two passes. An odd kak moves curves
// inwards by the Dlina of bands with TipIz below 2; an even one moves them outwards by that of
// bands with TipIz 2 or more. If a counted band has Param1, a second pass follows and, for kak 0
// or 1, moves the curve outwards by Param1. Example for kak 1: Dlina 2 and Param1 3 bring a curve
// 2 in, then 3 out, so 1 outside its first place.
void TBlockM::UrezaliNew(const TOblBufer& Obl, TOblBufer& OblN, int32_t kak) const {
  TGprDat& g = Gpr();
  TGprGuard<bool> quiet(g.NeRisovat, true);
  const bool I = (kak % 2) != 0;
  // B is the contour being changed, R a steady one for the inside test, which would otherwise run
  // on a contour with some sides already moved. Both are filled before OblN is emptied, so Obl and
  // OblN may be the same list.
  TOblBufer B(ScratchLayerNumber), R(ScratchLayerNumber);
  B.CopyObl(Obl);
  R.CopyObl(Obl);
  OblN.AllClear();
  bool second = false;
  for (;;) {
    std::vector<TCutItem> items;
    for (int32_t i = 0; i < B.Count(); ++i) {
      TElement* e = B.Items(i);
      if (e->nom != KindLin && e->nom != KindOkr && e->nom != KindDug) continue;
      TCutItem it;
      it.E = e;
      EndsOf(e, it.Ends[0], it.Ends[1]);
      items.push_back(it);
    }
    // Neighbours are linked while their ends still coincide; after the offsets they no longer do.
    LinkChains(items);
    bool askSecond = false, anyMoved = false;
    for (TCutItem& it : items) {
      TElement* e = it.E;
      if (e->tipl != LineTypeCustomWidth) continue;
      double D = 0;
      for (const auto& item : e->MasKromka) {
        const TKrepeg* k = AsKrepeg(item);
        if (!k) continue;
        const bool counts = I || k->TipIz >= 2;
        if (!counts) continue;
        if (!second) {
          if ((k->TipIz < 2) == I) D += k->Dlina;
          if (k->Param1 != 0) askSecond = true;
        } else if (kak <= 1) {
          D += k->Param1;
        }
      }
      if (D == 0 || !std::isfinite(D)) continue;
      // The probe at 0.2 from the curve, on the side the pass works on.
      Primitiv lod, res;
      Pnt probe, other;
      if (e->nom == KindLin) {
        const LIN& l = static_cast<TLin*>(e)->Tli;
        const double a = UglPnt(l.pl1(), l.pl2());
        const Pnt m = SeredinaLin(l);
        probe = PntPoUglu(m, a + Pi / 2, ProbeDistance);
        other = PntPoUglu(m, a - Pi / 2, ProbeDistance);
        lod.npr = KindLin;
        lod.L = l;
      } else if (e->nom == KindOkr) {
        const OKR& o = static_cast<TOkr*>(e)->TOk;
        probe = {o.XOC + o.RO - ProbeDistance, o.YOC};
        other = {o.XOC + o.RO + ProbeDistance, o.YOC};
        lod.npr = KindOkr;
        lod.O = o;
      } else {
        const DUGA& d = static_cast<TDug*>(e)->Tdu;
        const Pnt m = SeredinaDug(d);
        const double a = UglPnt(m, d.pl3());
        probe = PntPoUglu(m, a, ProbeDistance);
        other = PntPoUglu(m, a + Pi, ProbeDistance);
        lod.npr = KindDug;
        lod.D = d;
      }
      const bool wantInside = !second && I;
      // The two points lie on opposite sides, so if the probe is on the unwanted one the other is
      // taken. The offset then goes towards the probe.
      if (PntVKonture(probe, &R) != wantInside) std::swap(probe, other);
      EkvidPrmPnt(probe, lod, res, D);
      // When the offset yields no curve, or a circle without a positive radius, the original stays
      // and does not count as moved.
      if (e->nom == KindOkr ? !(res.O.RO > 0) : res.npr == 0) continue;
      if (e->nom == KindLin)
        static_cast<TLin*>(e)->Tli = res.L;
      else if (e->nom == KindOkr)
        static_cast<TOkr*>(e)->TOk.RO = res.O.RO;
      else
        static_cast<TDug*>(e)->Tdu = res.D;
      e->Touch();
      it.Moved = true;
      anyMoved = true;
    }
    const bool runSecond = !second && askSecond;
    // Ends are rejoined only after all curves have moved, as a corner depends on both. Example: in
    // a rectangle 100 wide a band of 2 takes the right side to x = 98, and the ends of the top and
    // bottom lines follow to 98.
    if (anyMoved) {
      for (TCutItem& it : items) {
        TElement* e = it.E;
        if (e->nom == KindOkr) {
          if (e->tipl == LineTypeCustomWidth && !runSecond) Unmark(e);
          continue;
        }
        if (e->tipl != LineTypeCustomWidth) continue;
        // The marks stay for the allowance pass, whichever side the first
        // pass worked on.
        if (!runSecond) Unmark(e);
        if (!it.Moved) continue;
        for (int32_t end = 0; end < 2; ++end) {
          const int32_t j = it.Next[end];
          if (j < 0) continue;
          TElement* n = items[static_cast<size_t>(j)].E;
          Pnt meet;
          if (!MeetPoint(e, n, EndPoint(e, end), meet)) continue;
          SetEnd(e, end, meet);
          // The neighbour's end is set too, even if it carries no band; otherwise a gap or an
          // overhang would remain.
          SetEnd(n, it.NextEnd[end], meet);
        }
      }
    }
    if (!runSecond) break;
    // The second pass tests sides against the contour the first one left.
    R.AllClear();
    R.CopyObl(B);
    second = true;
  }
  OblN.CopyObl(B);
}

void TBlockM::Urezali(const TOblBufer& Obl, TOblBufer& OblN, bool wnutri) const {
  UrezaliNew(Obl, OblN, wnutri ? 1 : 0);
}

// The result goes to WorkOblU, which is left empty when there is no contour layer.
void TBlockM::Urezali(bool inside) {
  WorkOblU->AllClear();
  if (TOblBufer* c = KonturLayer()) UrezaliNew(*c, *WorkOblU, inside ? 1 : 0);
}

// ---- edge-band marks ----

void TBlockM::NewKromka() {
  TOblBufer* c = KonturLayer();
  if (!c) return;
  // All curves are reset first: the widths below are sums, and a repeated call would otherwise add
  // them again.
  for (int32_t i = 0; i < c->Count(); ++i) {
    TElement* e = c->Items(i);
    e->MasKromka.clear();
    Unmark(e);
  }
  for (int32_t i = 0; i < OblRasklad.Count(); ++i) {
    TKrepeg& k = OblRasklad[i];
    double d = 0;
    TElement* e = NearestCurve(*c, k.tp2, d);
    if (!e || d > KromkaReach) continue;
    e->MasKromka.push_back(k.CopyK());
    // Bands on the same curve add up: 2 and 0.4 make a tolst of 2.4.
    if (e->tipl == LineTypeCustomWidth)
      e->tolst += k.Dlina;
    else {
      e->tipl = LineTypeCustomWidth;
      e->tolst = k.Dlina;
    }
    c->ElementChanged(c->IndexOf(e));
  }
}

// The reverse of NewKromka: fills OblRasklad from the bands stored on the curves. Bands that no
// curve holds are lost, since the list is emptied first.
void TBlockM::OldKromka() {
  OblRasklad.AllClear();
  TOblBufer* c = KonturLayer();
  if (!c) return;
  for (int32_t i = 0; i < c->Count(); ++i) {
    TElement* e = c->Items(i);
    bool any = false;
    for (const auto& item : e->MasKromka)
      if (const TKrepeg* k = AsKrepeg(item)) {
        OblRasklad.Add(k->CopyK());
        any = true;
      }
    if (!any && e->tipl == LineTypeCustomWidth) Unmark(e);
  }
}

// ---- points, holes, facings ----

Pnt3 TBlockM::GetTp3(const Pnt& tp2) {
  Pnt3 q{};
  PanelFrameServices().BlockPointTo3D(*this, tp2, q, 0);
  return Sane(Pnt3{q.zp, q.yp, q.xp});
}

Pnt3 TBlockM::GetTp31(const Pnt& tp2, double dx) {
  const int32_t tb = GetTipB();
  // For these the depth is counted from the other face: with Z 16 and dx 5 the point lies at depth
  // 11.
  const bool fromBack = (tb == 1 && !tsperedi) || ((tb == 2 || tb == 3) && tsperedi);
  Pnt3 q{};
  PanelFrameServices().BlockPointTo3D(*this, tp2, q, fromBack ? Z - dx : dx);
  return Sane(Pnt3{q.zp, q.yp, q.xp});
}

void TBlockM::NewBlockOtw(TpntOtw& h) {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  // The hole owns both blocks through plain pointers; they are set to null at once, so the early
  // return for a zero diameter or depth leaves no stale pointer.
  delete h.B01;
  delete h.B02;
  h.B01 = h.B02 = nullptr;
  if (h.diam == 0 || h.Gl == 0) return;
  const int32_t tb = GetTipB();
  std::unique_ptr<TBlockM> block;
  if (h.torec) {
    double d;
    if (tb == 1)
      d = h.speredi ? h.dx : Z - h.dx;
    else
      d = h.speredi ? Z - h.dx : h.dx;
    PanelFrameServices().CreateHoleBlock(*this, h.tp2, block, h.diam, h.Gl, h.Ugolk, d);
  } else {
    // A hole in the face is a panel block with a circle as its contour and the depth as its
    // thickness.
    block = std::make_unique<TBlockM>(tb, ColorEl);
    if (TOblBufer* layer = block->KonturLayer()) NewOkr(layer, ColorEl, 1, 0, OKR{h.tp2.xp, h.tp2.yp, h.diam / 2});
    block->p = p;
    double depth = h.Gl;
    if (depth > Z + Gpr().EpsRawn) depth = Z;
    if (depth < Z + Gpr().EpsRawn) {
      // A hole begun on this side must end flush with that face, so the block starts at Z - depth:
      // 6 for a depth of 10 in a panel of 16.
      const bool fromBack = ((tb == 2 || tb == 3) && h.speredi) || (tb == 1 && !h.speredi);
      block->Z = Z;
      block->p = PlastikPoint(*block, fromBack ? Z - depth : 0);
    }
    block->fix = fix;
    block->fiy = fiy;
    block->fiz = fiz;
    block->Z = depth;
  }
  // Ownership passes to the hole; for a torec hole the pointer is null when the service made no
  // block.
  h.B01 = block.release();
}

void TBlockM::AddMBKr(TKrepeg& NU, const Pnt& p2k, double dk, double gk, double uk, double dxk, bool skk, bool tork,
                      bool perk, const std::string& imjk, int32_t indk, int32_t tipk) {
  // AddOK takes gk before dk, unlike this method; both are doubles, so a swapped pair would still
  // compile.
  TpntOtw& h = NU.MasOtw.AddOK(p2k, skk, tipk, indk, imjk, perk, tork, gk, dk, uk, dxk);
  NewBlockOtw(h);
}

void TBlockM::NewKonturRect(int32_t a, int32_t b) {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  OblAllClear();
  TOblBufer* c = KonturLayer();
  if (!c) return;
  const int32_t tb = GetTipB();
  const Pnt P = Pnt3DTo2D(PlanePaneli(Tip), p);
  Pnt A = P, B{P.xp + X, tb == 2 ? P.yp - Y : P.yp + Y};
  // In type 2 the contour hangs below p: for p at (0, 100), X 50 and Y 30 the corners become (0,
  // 70) and (50, 100), the lower one first.
  if (tb == 2) std::swap(A.yp, B.yp);
  const TPColor color = a > 0 && a < LineTypeColorCount ? Gpr().TablColor[static_cast<size_t>(a)] : ColorEl;
  NewRect(c, color, b, A, B);
}

void TBlockM::GetTp3Plastik(TPlastik& PL, double dl) {
  PL.tp = PlastikPoint(*this, dl);
}

// Takes over the facing, lays it on those already on its side and gives it a thin panel of its
// own. The order in which facings are added thus fixes their depth.
void TBlockM::AddNewPL(std::unique_ptr<TPlastik> pl, const std::string& orientation) {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  double S = 0;
  for (int32_t i = 0; i < OblPlastik.Count(); ++i)
    if (OblPlastik[i].Speredi == pl->Speredi && OblPlastik[i].Mpl) S += OblPlastik[i].Mpl->tlM;
  const double t = pl->Mpl ? pl->Mpl->tlM : 0;
  double d;
  // With Z 16, one facing of 1 already there and a new one of 0.8, the position is -1.8 on one
  // side and 17 on the other; type 1 has the sides the other way round.
  if (GetTipB() == 1)
    d = pl->Speredi ? -S - t : S + Z;
  else
    d = pl->Speredi ? S + Z : -S - t;
  GetTp3Plastik(*pl, d);
  const int32_t before = OblPlastik.Count();
  auto mb = std::make_unique<TBlockM>(Tip, ColorEl);
  mb->X = X;
  mb->Y = Y;
  mb->fix = fix;
  mb->fiy = fiy;
  mb->fiz = fiz;
  mb->Z = t;
  mb->p = pl->tp;
  mb->imjpaneli = TranslateStr("Пластик") + std::to_string(before);
  mb->NomPlastika = before;
  mb->NomerPanel = NomerPanel;
  mb->SetOrient(orientation.empty() ? GetOrient() : orientation);
  // The thin panel keeps its own copy of the material: the facing's stays
  // the facing's, and each is freed once.
  if (pl->Mpl) mb->ParamM.AddM(*pl->Mpl);
  if (pl->OB->Count() == 0)
    if (TOblBufer* c = KonturLayer()) {
      const int32_t plane = PlanePaneli(Tip);
      const Pnt from = Pnt3DTo2D(plane, p), to = Pnt3DTo2D(plane, pl->tp);
      TransformInto(*c, *pl->OB, 0, from, 1, to);
      // The bands are copied separately and matched by index, which works because OB was empty and
      // was filled in source order.
      for (int32_t i = 0; i < c->Count() && i < pl->OB->Count(); ++i)
        for (const auto& item : c->Items(i)->MasKromka)
          pl->OB->Items(i)->MasKromka.push_back(item->Copy());
    }
  if (TOblBufer* mc = mb->KonturLayer()) mc->CopyObl(*pl->OB);
  pl->MBP = std::move(mb);
  OblPlastik.Add(std::move(pl));
}

void TBlockM::AddPlastik(bool gde, const draw2d::TMaterial& MM) {
  auto pl = std::make_unique<TPlastik>(gde);
  pl->Mpl = std::make_unique<draw2d::TMaterial>(MM.imjM, MM.tipM, MM.whM, MM.tlM, MM.kodM);
  AddNewPL(std::move(pl));
}

// Builds the facings anew, in the old order, from side, material and jrk alone; contour, position
// and orientation come from the panel as it is now. It therefore has to run after p, Z or the
// contour changes. izmenigde swaps the sides.
void TBlockM::NewPlastik(bool izmenigde) {
  if (OblPlastik.Count() == 0) return;
  struct TSaved {
    bool side, lit;
    std::unique_ptr<draw2d::TMaterial> m;
  };
  std::vector<TSaved> saved;
  for (int32_t i = 0; i < OblPlastik.Count(); ++i) {
    TPlastik& pl = OblPlastik[i];
    TSaved s{pl.Speredi, pl.jrk, nullptr};
    if (pl.Mpl)
      s.m = std::make_unique<draw2d::TMaterial>(pl.Mpl->imjM, pl.Mpl->tipM, pl.Mpl->whM, pl.Mpl->tlM, pl.Mpl->kodM);
    saved.push_back(std::move(s));
  }
  OblPlastik.AllClear();
  for (TSaved& s : saved) {
    const bool side = izmenigde ? !s.side : s.side;
    if (s.m)
      AddPlastik(side, *s.m);
    else
      AddNewPL(std::make_unique<TPlastik>(side));
    OblPlastik[OblPlastik.Count() - 1].jrk = s.lit;
  }
}

// ---- transforms ----

std::string StandardPanelName(int32_t tipB, bool door) {
  // The names go through TranslateStr, so IsStandardName recognises them only as they read in the
  // present language.
  switch (tipB) {
  case 1: return TranslateStr(door ? "Дверь вертикальная" : "Вертикальная");
  case 2: return TranslateStr(door ? "Дверь горизонтальная" : "Горизонтальная");
  case 3: return TranslateStr(door ? "Дверь передняя" : "Фронтальная");
  default: return {};
  }
}

namespace {

bool IsStandardName(int32_t tip, const std::string& name) {
  if (tip < 1 || tip > 3) return false;
  return name == StandardPanelName(tip, false) || name == StandardPanelName(tip, true);
}

bool Near(double a, double b) {
  return std::fabs(a - b) < 0.01;
}

// The contour, fasteners, bands and grooves of C rebuilt by one transform.
void TransformParts(TBlockM& C, double fi, const Pnt& pivot, double ms, const Pnt& target) {
  // AffinK, AffinO and AffinP take the target's y before its x.
  if (TOblBufer* c = C.KonturLayer()) TransformInPlace(*c, fi, pivot, ms, target);
  for (int32_t i = 0; i < C.OblKrepPanel.Count(); ++i)
    C.OblKrepPanel[i].AffinK(&C, pivot, ms, target.yp, target.xp, fi);
  for (int32_t i = 0; i < C.OblRasklad.Count(); ++i)
    C.OblRasklad[i].AffinO(&C, pivot, ms, target.yp, target.xp, fi);
  for (int32_t i = 0; i < C.OblPaz.Count(); ++i)
    C.OblPaz[i].AffinP(pivot, ms, target.yp, target.xp, fi);
}

void MirrorParts(TBlockM& C, bool M, const LIN& axis) {
  if (TOblBufer* c = C.KonturLayer()) MirrorInPlace(*c, axis);
  for (int32_t i = 0; i < C.OblKrepPanel.Count(); ++i)
    C.OblKrepPanel[i].SummetK(&C, M, axis);
  for (int32_t i = 0; i < C.OblRasklad.Count(); ++i)
    C.OblRasklad[i].SummetO(&C, M, axis);
  for (int32_t i = 0; i < C.OblPaz.Count(); ++i)
    C.OblPaz[i].SummetP(M, axis);
}

void ToggleOrient(TBlockM& C) {
  const std::string o = C.GetOrient();
  if (o == "H")
    C.SetOrient("W");
  else if (o == "W")
    C.SetOrient("H");
}

void EmptyWorkLayers(TBlockM& C) {
  for (TOblBufer* l : {C.WorkObl0.get(), C.WorkObl1.get(), C.WorkObl2.get()})
    l->AllClear();
}

} // namespace

// Adds a transformed copy to AdresObl or the current list and leaves this panel as it was. The
// contour is first only shifted, while the frame turns position and angles; if the panel ends
// square to the axes, the turn is taken out of the angles and put into the contour, and type,
// sizes, orientation and name are settled.
void TBlockM::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  if (!ris) {
    AffinPreview(fi, dx, dy, ms, tpov);
    return;
  }
  TGprDat& g = Gpr();
  const bool drawAfter = !g.NeRisovat;
  TOblBufer* into = gde ? AdresObl : g.TekStructur;
  if (!into) return;
  TGprGuard<bool> quiet(g.NeRisovat, true);
  TGprGuard<TOblBufer*> structur(g.TekStructur);
  // 1. The copy, last in its list.
  std::unique_ptr<TElement> copy;
  Copy(copy);
  TBlockM& C = *static_cast<TBlockM*>(into->Add(std::move(copy)));
  // 2. The size across the texture.
  const double across = C.GetOrient() != "W" ? C.X : C.Y;
  // 3. The 3D turn and shift.
  const int32_t plane = PlanePaneli(C.Tip);
  const Pnt t2 = Pnt3DTo2D(plane, C.p);
  // dx and dy say where tpov goes, while the service wants the shift: from (100, 0) to (130, 0) it
  // is 30 and 0.
  PanelFrameServices().RotateBlockInView(0, C, tpov, dx - tpov.xp, dy - tpov.yp, fi);
  Pnt p1 = Pnt3DTo2D(plane, C.p);
  const Pnt t3 = p1;
  // 4. The contour is only translated: the turn lives in the 3D angles.
  EmptyWorkLayers(C);
  if (TOblBufer* src = KonturLayer())
    if (TOblBufer* dst = C.KonturLayer()) TransformInto(*src, *dst, 0, t2, ms, p1);
  for (int32_t i = 0; i < C.OblKrepPanel.Count(); ++i)
    C.OblKrepPanel[i].AffinK(&C, t2, ms, p1.yp, p1.xp, 0);
  for (int32_t i = 0; i < C.OblRasklad.Count(); ++i)
    C.OblRasklad[i].AffinO(&C, t2, ms, p1.yp, p1.xp, 0);
  for (int32_t i = 0; i < C.OblPaz.Count(); ++i)
    C.OblPaz[i].AffinP(t2, ms, p1.yp, p1.xp, 0);
  // 5. A turn by quarters: the angles go back to 0 and the contour turns.
  bool ran = false, M = false;
  int32_t U = C.Tip;
  Pnt3 P{};
  // An oblique turn, or the default services, gives false: the angles stay and the contour is not
  // turned.
  if (!RawnyChisla(fi, 0) && PanelFrameServices().GetRotatedBlockTip(0, C, U, M, P)) {
    ran = true;
    P = Sane(P);
    C.fix = C.fiy = C.fiz = 0;
    const int32_t A = C.GetTipB();
    const int32_t planeU = PlanePaneli(U);
    p1 = Pnt3DTo2D(planeU, C.p);
    const Pnt p2 = Pnt3DTo2D(planeU, P);
    C.p = P;
    // p1 and p2 are the old and new box corner in the plane of the new type; whether and where the
    // corner moved tells which turn took place.
    const bool same = RawnyPnt(p1, p2);
    const LIN H = LIN::Of(p1, p1 + Pnt{10, 0}), V = LIN::Of(p1, p1 + Pnt{0, 10});
    double Y = 0;
    int32_t B = A;
    if (U == C.Tip) {
      if (!same && !M) {
        // Example for type 3, 100 by 50, corner (0, 0): a quarter turn puts the box corner at
        // (-50, 0), direction Pi, hence Pi / 2; three quarters put it at (0, -100), hence 3 * Pi /
        // 2; a half turn goes diagonally and gives Pi.
        const double dir = UglPnt(p1, p2);
        if (C.Tip == 2 || C.Tip == 8)
          Y = Near(dir, Pi / 2) ? Pi / 2 : (Near(dir, Pi) ? 3 * Pi / 2 : Pi);
        else
          Y = Near(dir, Pi) ? Pi / 2 : (Near(dir, 3 * Pi / 2) ? 3 * Pi / 2 : Pi);
        TransformParts(C, Y, p1, ms, p1);
      } else if (!same && M) {
        MirrorParts(C, M, C.Tip == 1 ? H : V);
      }
    } else {
      // Asked before Tip changes: only a panel still bearing its type's standard name is renamed
      // below.
      const bool N = IsStandardName(C.Tip, C.imjpaneli);
      // The contour layer goes by the type, so the contour is saved from the old layer before Tip
      // changes and put into the new one afterwards.
      TOblBufer aside(ScratchLayerNumber);
      if (TOblBufer* c = C.KonturLayer()) aside.CopyObl(*c);
      C.Tip = U;
      B = C.GetTipB();
      EmptyWorkLayers(C);
      if (TOblBufer* dst = C.KonturLayer()) TransformInto(aside, *dst, 0, t3, ms, p1);
      for (int32_t i = 0; i < C.OblKrepPanel.Count(); ++i)
        C.OblKrepPanel[i].AffinK(&C, t3, ms, p1.yp, p1.xp, 0);
      for (int32_t i = 0; i < C.OblRasklad.Count(); ++i)
        C.OblRasklad[i].AffinO(&C, t3, ms, p1.yp, p1.xp, 0);
      for (int32_t i = 0; i < C.OblPaz.Count(); ++i)
        C.OblPaz[i].AffinP(t3, ms, p1.yp, p1.xp, 0);
      if ((A == 1 && B == 2) || (A == 2 && B == 1)) {
        if (!same) MirrorParts(C, M, A == 1 ? H : V);
        Y = A == 1 ? -Pi / 2 : Pi / 2;
        TransformParts(C, Y, p1, ms, p1);
      } else if (((A == 3 && B == 2) || (A == 2 && B == 3)) && same) {
        MirrorParts(C, M, H);
      } else if (((A == 1 && B == 3) || (A == 3 && B == 1)) && !same) {
        MirrorParts(C, M, V);
      }
      if (N) C.imjpaneli = StandardPanelName(B, C.imjpaneli.find("Дверь") != std::string::npos);
    }
    if (TOblBufer* c = C.KonturLayer()) {
      Pnt lo, hi;
      c->GabaritM(lo, hi);
      C.X = hi.xp - lo.xp;
      C.Y = hi.yp - lo.yp;
    }
    const double aY = std::fabs(Y);
    if (A == B) {
      // A quarter or three-quarter turn swaps H and W, a half turn does not.
      if (RawnyChisla(aY, Pi / 2) || RawnyChisla(aY, 3 * Pi / 2)) ToggleOrient(C);
    } else if (C.ParamM.Count() == 0 || C.ParamM[0].tipM != 2) {
      if ((A == 1 && B == 2) || (A == 2 && B == 1)) ToggleOrient(C);
    } else {
      // For material of tipM 2 the size across must stay: a panel of X 600 in H that becomes 300
      // by 600 changes to W, so 600 is across again.
      const double now = C.GetOrient() != "W" ? C.X : C.Y;
      if (across != 0 && !RawnyChisla(across, now)) ToggleOrient(C);
    }
  }
  // 6. Facings follow the present contour.
  C.NewPlastik(ran && M);
  // 7. A new number unless the panel keeps its own.
  if (!g.SohranNomPaneli) {
    ++g.SchetPanelej;
    // Needs the old number, so it comes before NomerPanel is overwritten.
    ZamenaNomPaneli(C.NomerPanel, g.SchetPanelej);
    C.NomerPanel = g.SchetPanelej;
  }
  // 8. Band marks and drawing.
  C.NewKromka();
  // Comes after NewKromka, because the drawing copies the contour with its band marks.
  C.NewDraw();
  if (drawAfter) C.Draw();
}

void TBlockM::NewPnt(double px, double py, double pz) {
  if (RawnyChisla(px, p.xp) && RawnyChisla(py, p.yp) && RawnyChisla(pz, p.zp)) return;
  TGprDat& g = Gpr();
  if (!g.NeRisovat) TStructurs::Delete();
  // The panel itself moves: its contour, fasteners, bands and grooves by
  // the image of the move in its own plane (none for a move along its
  // normal), its corner to the point. The move is not taken through the
  // element transform, which works in the front view only and would shift
  // a move along x into z.
  {
    TGprGuard<bool> quiet(g.NeRisovat, true);
    const Pnt3 target{px, py, pz};
    const int32_t plane = PlanePaneli(Tip);
    const Pnt from = Pnt3DTo2D(plane, p), to = Pnt3DTo2D(plane, target);
    p = target;
    if (!RawnyPnt(from, to)) TransformParts(*this, 0, from, 1, to);
    // Needed even for a move along the normal, when the contour stays but the facings move in 3D.
    // It places them from p, which is already the new point.
    NewPlastik(false);
  }
  // A side effect on the shared state: later transforms hand out new numbers again.
  g.SohranNomPaneli = false;
  NewKromka();
  NewDraw();
  if (!g.NeRisovat) Draw();
}

// ---- the stretch ----

namespace {

// The band's mark point moved onto the stretched curve.
Pnt BandPointOn(const TElement* e, const Pnt& old, const Pnt& shifted, const Pnt* previous) {
  // The shifted point is kept while it still lies on the curve. Otherwise a line gets a point from
  // TretPntLin for its first band and the middle between its start and the previous mark for later
  // ones, so the marks do not coincide; circles and arcs keep the direction from the centre.
  switch (e->nom) {
  case KindLin: {
    const LIN& l = static_cast<const TLin*>(e)->Tli;
    if (PntNaLin(shifted, l)) return shifted;
    return previous ? SeredinaPnt(l.pl1(), *previous) : TretPntLin(l);
  }
  case KindOkr: {
    const OKR& o = static_cast<const TOkr*>(e)->TOk;
    if (PntNaOkr(shifted, o)) return shifted;
    return PntPoUglu(o.pl1(), UglPnt(o.pl1(), old), o.RO);
  }
  case KindDug: {
    const DUGA& d = static_cast<const TDug*>(e)->Tdu;
    if (PntNaDug(shifted, d)) return shifted;
    const Pnt q = PntPoUglu(d.pl3(), UglPnt(d.pl3(), old), RasstPnt(d.pl3(), d.pl1()));
    return PntNaDug(q, d) ? q : SeredinaDug(d);
  }
  default: return shifted;
  }
}

} // namespace

// Adds a stretched copy of the panel to the current list, by the window between TochkiPrm[1] and
// TochkiPrm[2]. With gde false it only passes the stretch to the inner drawing and changes no
// panel data.
void TBlockM::LinRN(bool gde, double dx, double dy) {
  TGprDat& g = Gpr();
  Pnt& w1 = g.TochkiPrm[1];
  Pnt& w2 = g.TochkiPrm[2];
  // 1. Wholly inside the window?
  bool W = false;
  {
    TGprGuard<bool> all(g.VseVokne, true);
    Inokno(w1, w2, 1, W);
  }
  // 2. One direction only.
  if (dx != 0 && dy != 0) {
    // The larger component wins, and dy on a tie: (30, 10) becomes (30, 0).
    if (std::fabs(dx) > std::fabs(dy))
      dy = 0;
    else
      dx = 0;
  }
  // 3. A partly enclosed panel seen edge-on stretches only along itself.
  if (!W && PlanePaneli(Tip) != 0) {
    if (((Tip == 1 || Tip == 8) && dx != 0) || ((Tip == 2 || Tip == 9) && dy != 0)) dx = dy = 0;
  }
  // 4. The rubber band.
  if (!gde) {
    for (int32_t i = 0; i < Structur->Count(); ++i)
      Structur->Items(i)->LinRN(false, dx, dy);
    return;
  }
  // 5. Wholly inside: moved.
  if (W) {
    g.NeRisovat = true;
    g.SohranNomPaneli = true;
    const Pnt base = g.TochkiPrm[0];
    // The base point is sent to itself plus the shift, which makes Affin a pure move;
    // SohranNomPaneli lets the copy keep its number.
    Affin(false, 0, base.xp + dx, base.yp + dy, 1, base, true);
    g.NeRisovat = false;
    g.SohranNomPaneli = false;
    return;
  }
  // 6. The copy.
  TOblBufer* list = g.TekStructur;
  if (!list) return;
  TGprGuard<TOblBufer*> structur(g.TekStructur);
  TGprGuard<bool> quiet(g.NeRisovat, true);
  std::unique_ptr<TElement> copy;
  Copy(copy);
  auto* S = static_cast<TBlockM*>(list->Add(std::move(copy)));
  if (dx == 0 && dy == 0) return;
  const Pnt saved1 = w1, saved2 = w2;
  struct TWindowBack {
    Pnt &a, &b;
    Pnt sa, sb;
    ~TWindowBack() { a = sa, b = sb; }
  } back{w1, w2, saved1, saved2};
  // The window is opened wide across the direction of the stretch, so that only the position along
  // it decides which ends move.
  if (dx == 0) {
    w1.xp = -1e10, w2.xp = 1e10;
  } else if (dy == 0) {
    w1.yp = -1e10, w2.yp = 1e10;
  }
  if (Tip == 1 || Tip == 2 || Tip == 3 || Tip == 7) {
    // 7. The contour stretched with its bands.
    TOblBufer* src = KonturLayer();
    TOblBufer* dst = S->KonturLayer();
    if (src && dst) {
      dst->AllClear();
      g.TekStructur = dst;
      for (int32_t i = 0; i < src->Count(); ++i) {
        TElement* e = src->Items(i);
        const int32_t before = dst->Count();
        if (e->nom == KindLin)
          e->LinRN(true, dx, dy);
        else
          e->PntRN(true, dx, dy);
        if (dst->Count() == before || e->MasKromka.empty()) continue;
        TElement* n = dst->Last();
        const Pnt* previous = nullptr;
        Pnt prevPoint;
        for (const auto& item : e->MasKromka) {
          const TKrepeg* k = AsKrepeg(item);
          if (!k) continue;
          std::unique_ptr<TKrepeg> c = k->CopyK();
          const Pnt shifted = c->tp2 + Pnt{dx, dy};
          const Pnt at = BandPointOn(n, c->tp2, shifted, previous);
          const Pnt move = at - c->tp2;
          for (int32_t j = 0; j < c->OB->Count(); ++j)
            c->OB->Items(j)->Sdwig(move.xp, move.yp);
          c->tp2 = at;
          c->tp22 = c->tp22 + Pnt{dx, dy};
          prevPoint = at;
          previous = &prevPoint;
          n->MasKromka.push_back(std::move(c));
        }
      }
      g.TekStructur = list;
      // OldKromka first gathers the moved bands from the new curves. NewKromka starts by clearing
      // the curves, so in the other order the moved points would be lost.
      S->OldKromka();
      S->NewKromka();
      Pnt lo, hi;
      dst->GabaritM(lo, hi);
      S->X = hi.xp - lo.xp;
      S->Y = hi.yp - lo.yp;
      // Type 2 has its position at the upper left corner, the others at the lower left, as in
      // NewKonturRect.
      S->p = S->GetTp3(S->GetTipB() == 2 ? Pnt{lo.xp, hi.yp} : lo);
    }
    S->NewPlastik(false);
    // In plane 0 the fasteners are chosen by the window as given, not by the widened one.
    if (PlanePaneli(Tip) == 0) w1 = saved1, w2 = saved2;
    for (int32_t i = 0; i < S->OblKrepPanel.Count(); ++i) {
      TKrepeg& k = S->OblKrepPanel[i];
      if (k.NotOtw || !PntVRamke(k.tp2.xp, k.tp2.yp)) continue;
      for (int32_t j = 0; j < k.OB->Count(); ++j)
        k.OB->Items(j)->Sdwig(dx, dy);
      SdwigPnt(k.tp2, dx, dy);
      for (int32_t j = 0; j < k.MasOtw.Count(); ++j) {
        SdwigPnt(k.MasOtw[j].tp2, dx, dy);
        S->NewBlockOtw(k.MasOtw[j]);
      }
    }
    if (ParamM.Count() > 0 && ParamM[0].tipM == 2) {
      // A whM of 0 takes the size the panel had across the texture as the limit. Example: whM 600
      // refuses a stretch from 580 to 610.
      double w = ParamM[0].whM;
      if (w == 0) w = GetOrient() == "W" ? Y : X;
      const double now = S->GetOrient() == "W" ? S->Y : S->X;
      if (now - w >= g.EpsRawn) {
        // Wider than its material: the stretch is refused.
        list->Extract(list->IndexOf(S));
        // The stretched copy is destroyed with the result of Extract, so S must be pointed at the
        // plain one.
        std::unique_ptr<TElement> plain;
        Copy(plain);
        S = static_cast<TBlockM*>(list->Add(std::move(plain)));
      }
    }
  } else if (Tip == 8 || Tip == 9) {
    // 8. A bent panel seen edge-on changes its thickness.
    const Pnt front = Pnt3DTo2D(0, p);
    if (PntVRamke(front.xp, front.yp)) {
      // One of dx and dy is 0, so their sum is the shift: moving the front face by 4 takes a Z of
      // 16 to 12, as the far face stays.
      const Pnt q = front + Pnt{dx, dy};
      SetPnt3DFrom2D(0, q, S->p);
      S->Z -= dx + dy;
    } else if (PntVRamke(tv.xp, tv.yp)) {
      S->Z += dx + dy;
    }
  }
  // 9. The drawing of the copy.
  w1 = saved1, w2 = saved2;
  S->NewDraw();
}

// ---- mirrored and flattened copies ----

std::unique_ptr<TBlockM> TBlockM::SummetForIzo() const {
  // Mirrors from this panel's own lists into the copy's emptied ones and swaps the side of
  // fasteners, bands and grooves, as the panel is seen from behind. A panel without a contour
  // layer comes back as a plain copy.
  TGprDat& g = Gpr();
  TGprGuard<bool> quiet(g.NeRisovat, true);
  std::unique_ptr<TElement> copy;
  Copy(copy);
  std::unique_ptr<TBlockM> C(static_cast<TBlockM*>(copy.release()));
  TOblBufer* src = KonturLayer();
  TOblBufer* dst = C->KonturLayer();
  if (!src || !dst) return C;
  Pnt lo, hi;
  src->GabaritM(lo, hi);
  // The axis runs through the middle of the contour, so its box stays in place: in a box from 0 to
  // 100 a point at 20 goes to 80.
  const double mx = (lo.xp + hi.xp) / 2;
  const LIN axis{mx, 0, mx, 100};
  EmptyWorkLayers(*C);
  {
    TGprGuard<TOblBufer*> structur(g.TekStructur, dst);
    for (int32_t i = 0; i < src->Count(); ++i)
      src->Items(i)->Summet(false, axis, true);
  }
  auto mirrorList = [&](const TOblKrep& from, TOblKrep& to, bool fasteners) {
    to.ClearObl();
    for (int32_t i = 0; i < from.Count() && i < to.Count(); ++i) {
      const TKrepeg& s = from[i];
      TKrepeg& c = to[i];
      {
        TGprGuard<TOblBufer*> structur(g.TekStructur, c.OB.get());
        for (int32_t j = 0; j < s.OB->Count(); ++j)
          s.OB->Items(j)->Summet(false, axis, true);
      }
      c.tp2 = s.tp2;
      SummetPnt(c.tp2, axis);
      c.Speredi = !s.Speredi;
      if (!fasteners) continue;
      if (c.Tipkr == 9 && c.TipIz == 1 && c.OB->Count() > 0 && c.OB->Items(0)->nom == KindBlock)
        if (TOblBufer* inner = c.OB->Items(0)->InnerLayer())
          for (int32_t j = 0; j < inner->Count(); ++j) {
            TElement* e = inner->Items(j);
            if (e->tipl == 1 || e->tipl == 3) e->tipl = c.Speredi ? 1 : 3;
          }
      // The copy's hole points are replaced by mirrored copies of the
      // source's.
      for (int32_t j = 0; j < c.MasOtw.Count(); ++j) {
        // The copy's blocks are freed by hand before the list of points is emptied, as the points
        // hold them by plain pointers.
        delete c.MasOtw[j].B01;
        delete c.MasOtw[j].B02;
        c.MasOtw[j].B01 = c.MasOtw[j].B02 = nullptr;
      }
      c.MasOtw.AlClear();
      c.MasOtw.Copy(s.MasOtw);
      for (int32_t j = 0; j < c.MasOtw.Count(); ++j) {
        TpntOtw& h = c.MasOtw[j];
        SummetPnt(h.tp2, axis);
        h.speredi = !h.speredi;
        // Deletes what B01 and B02 hold before building, so after Copy they must not refer to the
        // source's blocks.
        C->NewBlockOtw(h);
      }
    }
  };
  mirrorList(OblKrepPanel, C->OblKrepPanel, true);
  if (OblRasklad.Count() > 0) mirrorList(OblRasklad, C->OblRasklad, false);
  for (int32_t i = 0; i < C->OblPaz.Count(); ++i) {
    TPazPanel& pz = C->OblPaz[i];
    MirrorInPlace(*pz.OB, axis);
    MirrorInPlace(*pz.OBSL, axis);
    pz.Param.Speredi = !pz.Param.Speredi;
    if (pz.OB->Count() > 0 && pz.OB->Items(0)->nom == KindBlock)
      if (TOblBufer* inner = pz.OB->Items(0)->InnerLayer())
        for (int32_t j = 0; j < inner->Count(); ++j) {
          TElement* e = inner->Items(j);
          if (e->tipl != 2 && e->tipl != 3) continue;
          e->tipl = pz.Param.Speredi ? 2 : 3;
          e->ColorEl = g.TablColor[e->tipl];
        }
  }
  // Bands and curves are both mirrored by now, so each band can find its curve again.
  C->NewKromka();
  return C;
}

// Leaves in PB a copy laid flat in the front plane, turned by its texture, cut to the size without
// bands and with the lower left corner of its box at the origin. Affin does the turning, so the
// result depends on the registered frame services.
void TBlockM::AffinKolj(std::unique_ptr<TBlockM>& PB) const {
  TGprDat& g = Gpr();
  TGprGuard<bool> quiet(g.NeRisovat, true);
  // Each step runs Affin, which would otherwise use up a panel number.
  TGprGuard<bool> keep(g.SohranNomPaneli, true);
  const int32_t T = GetTipB();
  // Read before the orientation becomes N; that value also keeps Affin from toggling it between
  // steps.
  const std::string O = GetOrient();
  std::unique_ptr<TElement> copy;
  Copy(copy);
  PB.reset(static_cast<TBlockM*>(copy.release()));
  PB->fix = PB->fiy = PB->fiz = 0;
  PB->SetOrient("N");
  if (T == 1) PB->p.zp = 0;
  if (T == 2) PB->p.yp = 0;
  if (T == 3) PB->p.xp = 0;
  TOblBufer scratch(ScratchLayerNumber);
  TGprGuard<TOblBufer*> structur(g.TekStructur, &scratch);
  // Affin leaves its copy in the scratch list; it is taken out before the list is cleared and
  // replaces PB. With nothing added PB stays as it is.
  auto step = [&](double fi, const Pnt& pivot, const Pnt& target) {
    PB->Affin(false, fi, target.xp, target.yp, 1, pivot, true);
    if (scratch.Count() == 0) return;
    std::unique_ptr<TElement> next = scratch.Extract(scratch.Count() - 1);
    scratch.AllClear();
    PB.reset(static_cast<TBlockM*>(next.release()));
  };
  if (PB->Tip == 2) step(Pi / 2, Pnt3DTo2D(1, PB->p), Pnt{0, 0});
  const Pnt image = Pnt3DTo2D(PlanePaneli(PB->Tip), PB->p);
  step(0, image, Pnt{0, 0});
  if (PB->GetTipB() == 1) {
    // A panel of type 1 is relabelled as Tip 3, so its contour must go from WorkObl1 to WorkObl0,
    // the layer used from here on.
    PB->Tip = 3;
    PB->WorkObl0->AllClear();
    PB->WorkObl0->CopyObl(*PB->WorkObl1);
    PB->WorkObl1->AllClear();
  }
  // A turn by -Pi / 2 about the origin takes a contour of 600 by 300 to y from -600 to 0; the
  // target (0, X) lifts it back to 0 to 600.
  if (T == 1 || T == 3) step(-Pi / 2, Pnt3DTo2D(0, PB->p), Pnt{0, PB->X});
  // This turn goes the other way and would leave the contour at negative x, hence the target (Y,
  // 0).
  if ((O == "W" && T != 2) || (O == "H" && T == 2)) step(Pi / 2, Pnt3DTo2D(0, PB->p), Pnt{PB->Y, 0});
  // With kak 3 the bands come off inwards and no allowance is put on.
  PB->UrezaliNew(*PB->WorkObl0, *PB->WorkOblU, 3);
  Pnt lo, hi;
  PB->WorkOblU->GabaritM(lo, hi);
  PB->WorkObl0->AllClear();
  for (int32_t i = 0; i < PB->WorkOblU->Count(); ++i) {
    // A band of 2 on the left makes the cut contour start at x = 2; the shift brings it back to 0.
    PB->WorkOblU->Items(i)->Sdwig(-lo.xp, -lo.yp);
    PB->WorkOblU->ElementChanged(i);
  }
  PB->WorkObl0->CopyObl(*PB->WorkOblU);
  // The thickness of the bands is already off the contour, so the list must not mark it again.
  PB->OblRasklad.AllClear();
}

} // namespace orv
