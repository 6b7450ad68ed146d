// The stretch slots of the structures and of the dimension.
#include <cmath>

#include "draw2d/Typebuf.Stretch.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// The window widened for the life of the scope, so that the whole
// structure moves rigidly.
class TWideWindow {
public:
  // The bounds are saved even when nothing is widened, so the destructor can put them back without
  // asking. A structure nested in a widened one finds the wide window already set and so moves
  // whole, even if it does not widen it itself.
  explicit TWideWindow(bool widen) : FWiden(widen) {
    TGprDat& g = Gpr();
    FLo = g.TochkiPrm[1], FHi = g.TochkiPrm[2];
    if (widen) g.TochkiPrm[1] = Pnt{-1e10, -1e10}, g.TochkiPrm[2] = Pnt{1e10, 1e10};
  }
  ~TWideWindow() {
    TGprDat& g = Gpr();
    g.TochkiPrm[1] = FLo, g.TochkiPrm[2] = FHi;
  }
  TWideWindow(const TWideWindow&) = delete;
  TWideWindow& operator=(const TWideWindow&) = delete;

private:
  bool FWiden;
  Pnt FLo, FHi;
};

// The drawing parameters of dimensions, saved and put back.
class TParRazRisSave {
public:
  // MakeInscription overwrites VysTxt while a dimension is rebuilt. Held at the top of the TRazmer
  // slots, this restores the values on their early returns as well.
  TParRazRisSave() {
    TParRazRis& p = Gpr().ParRazRis;
    FSposob = p.SposobDop, FTip = p.TipStrel, FRazm = p.RazmStrel, FVys = p.VysTxt, FNakl = p.NaklSim;
  }
  ~TParRazRisSave() {
    TParRazRis& p = Gpr().ParRazRis;
    p.SposobDop = FSposob, p.TipStrel = FTip, p.RazmStrel = FRazm, p.VysTxt = FVys, p.NaklSim = FNakl;
  }
  TParRazRisSave(const TParRazRisSave&) = delete;
  TParRazRisSave& operator=(const TParRazRisSave&) = delete;

private:
  uint8_t FSposob, FTip;
  double FRazm, FVys;
  int16_t FNakl;
};

} // namespace

// ---- the structure base ----

TStructurs* TStructurs::LinRNCopy(bool gde, double dx, double dy, bool widen, bool restoreEach, bool point) {
  // The common walk of the shift and the point stretch. When building it returns the new
  // structure, so that a derived class can correct its own fields; a preview or a failed AddShell
  // gives null, which callers must test for.
  TWideWindow window(widen);
  TGprGuard<TOblBufer*> list(Gpr().TekStructur);
  if (!gde) {
    // A hatch has no preview of its own while it is being dragged.
    if (nom == KindStrih) return nullptr;
    for (int32_t i = 0; i < Structur->Count(); ++i) {
      TElement* e = Structur->Items(i);
      point ? e->PntRN(false, dx, dy) : e->LinRN(false, dx, dy);
    }
    return nullptr;
  }
  TStructurs* c = AddShell(Gpr().TekStructur);
  if (!c) return nullptr;
  TOblBufer* inner = c->Structur.get();
  // The children add their results to TekStructur, so pointing it at the copy's list is what puts
  // them inside the copy. The guard above sets the former list back on return.
  Gpr().TekStructur = inner;
  // The count is fixed at the start, so entries added to this list during the walk are not
  // visited. Count is asked again each time in case the list gets shorter.
  for (int32_t i = 0, n = Structur->Count(); i < n && i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    point ? e->PntRN(true, dx, dy) : e->LinRN(true, dx, dy);
    // A child may leave TekStructur pointing elsewhere; with restoreEach the next child writes to
    // the copy's list again.
    if (restoreEach) Gpr().TekStructur = inner;
  }
  return c;
}

TStructurs* TStructurs::UglRNCopy(const Pnt& pc, double fi, bool vs_lin, bool widen) {
  // The turn builds at once and has no preview branch. Null again means that no shell could be
  // added.
  TWideWindow window(widen);
  TGprGuard<TOblBufer*> list(Gpr().TekStructur);
  TStructurs* c = AddShell(Gpr().TekStructur);
  if (!c) return nullptr;
  Gpr().TekStructur = c->Structur.get();
  for (int32_t i = 0, n = Structur->Count(); i < n && i < Structur->Count(); ++i)
    Structur->Items(i)->UglRN(pc, fi, vs_lin);
  return c;
}

TStructurs* TStructurs::RadRNCopy(const Pnt& pc, double dr) {
  // The window is widened for every structure here, so window tests in the children succeed. The
  // result is not a rigid shift: each child moves its own points away from pc by dr.
  TWideWindow window(true);
  TGprGuard<TOblBufer*> list(Gpr().TekStructur);
  TStructurs* c = AddShell(Gpr().TekStructur);
  if (!c) return nullptr;
  Gpr().TekStructur = c->Structur.get();
  for (int32_t i = 0, n = Structur->Count(); i < n && i < Structur->Count(); ++i)
    Structur->Items(i)->RadRN(pc, dr);
  return c;
}

void TStructurs::LinRN(bool gde, double dx, double dy) {
  // Hatches, blocks and KindSborkaM leave the window as it is, so their children are tested one by
  // one. Any other structure is widened and moves whole, wherever the window lies.
  const bool widen = nom != KindStrih && nom != KindBlock && nom != KindSborkaM;
  LinRNCopy(gde, dx, dy, widen, true, false);
}

void TStructurs::PntRN(bool gde, double dx, double dy) {
  // KindSborkaM, left to the window in LinRN, is widened here, so its points all move together.
  const bool widen = nom != KindStrih && nom != KindBlock;
  LinRNCopy(gde, dx, dy, widen, false, true);
}

void TStructurs::UglRN(const Pnt& pc, double fi, bool vs_lin) {
  UglRNCopy(pc, fi, vs_lin, nom != KindStrih && nom != 11);
}

void TStructurs::RadRN(const Pnt& pc, double dr) {
  RadRNCopy(pc, dr);
}

// ---- blocks: the drawing frame is never stretched ----

void TBlock::LinRN(bool gde, double dx, double dy) {
  // For a frame nothing is added to the target list, not even an unmoved copy, unlike a line
  // outside the window, which LinRNLin passes on unchanged.
  if (!IsFrame()) TStructurs::LinRN(gde, dx, dy);
}
void TBlock::PntRN(bool gde, double dx, double dy) {
  if (!IsFrame()) TStructurs::PntRN(gde, dx, dy);
}
void TBlock::UglRN(const Pnt& pc, double fi, bool vs_lin) {
  if (!IsFrame()) TStructurs::UglRN(pc, fi, vs_lin);
}
void TBlock::RadRN(const Pnt& pc, double dr) {
  if (!IsFrame()) TStructurs::RadRN(pc, dr);
}

// Tp and tk are fields of the structure itself, not entries of its list, so the walk over the
// children does not reach them and they are shifted separately. In a preview there is no copy to
// correct.
void TBlokTxt::LinRN(bool gde, double dx, double dy) {
  auto* c = static_cast<TBlokTxt*>(LinRNCopy(gde, dx, dy, true, true, false));
  if (c) c->Tp = Tp + Pnt{dx, dy}, c->tk = tk + Pnt{dx, dy};
}

// ---- hatches: only the contour points inside the window move ----

void TStrih::LinRN(bool gde, double dx, double dy) {
  // Draw waits until the walk has returned, when the copy has received its entries.
  if (TStructurs* c = LinRNCopy(gde, dx, dy, false, true, false)) c->Draw();
}
void TStrih::PntRN(bool gde, double dx, double dy) {
  if (TStructurs* c = LinRNCopy(gde, dx, dy, false, false, true)) c->Draw();
}
void TStrih::UglRN(const Pnt& pc, double fi, bool vs_lin) {
  if (TStructurs* c = UglRNCopy(pc, fi, vs_lin, false)) c->Draw();
}
void TStrih::RadRN(const Pnt& pc, double dr) {
  // RadRNCopy widens the window, so unlike in the three slots above every entry is treated as
  // inside.
  if (TStructurs* c = RadRNCopy(pc, dr)) c->Draw();
}

// ---- splines: rebuilt from their moved nodes ----

namespace {

// Expects the nodes of s to be in their new place already. The old pieces are cleared and new ones
// built into the list of s itself, to which TekStructur points meanwhile.
void RebuildSplainInto(TSplain& s) {
  TGprGuard<TOblBufer*> list(Gpr().TekStructur, s.Structur.get());
  s.Structur->AllClear();
  DraftServices2D().BuildSplain(s.tipl, s.ColorEl, 1, s.tolst, s.masx, s.masy, s.NodeCount(), s.tipspl, false, true);
}

} // namespace

void TSplain::LinRN(bool gde, double dx, double dy) {
  // The nodes are moved in local copies, so this spline keeps its shape while a preview is drawn
  // or a copy is made. Node numbers start at 1.
  Mas_PointSplain x = masx, y = masy;
  for (int32_t i = 1; i <= NodeCount(); ++i)
    if (PntVRamke(x[i], y[i])) x[i] += dx, y[i] += dy;
  TGprGuard<TOblBufer*> list(Gpr().TekStructur);
  TSplain* c = nullptr;
  if (gde) {
    c = static_cast<TSplain*>(AddShell(Gpr().TekStructur));
    if (!c) return;
    // Pieces that came with the shell are removed first, or they would stand beside the ones built
    // from the moved nodes.
    c->Structur->AllClear();
    Gpr().TekStructur = c->Structur.get();
  }
  DraftServices2D().ClearSplainList();
  DraftServices2D().BuildSplain(tipl, ColorEl, gde ? 1 : 0, tolst, x, y, NodeCount(), tipspl, false, gde);
  // The copy has to get the moved nodes too: its pieces come from them, and a later stretch starts
  // from masx and masy again.
  if (c) c->masx = x, c->masy = y;
}

// Nodes are all that moves in a spline, so the shift and the point stretch are the same.
void TSplain::PntRN(bool gde, double dx, double dy) {
  LinRN(gde, dx, dy);
}

void TSplain::UglRN(const Pnt& pc, double fi, bool vs_lin) {
  (void)vs_lin;
  auto* c = static_cast<TSplain*>(AddShell(Gpr().TekStructur));
  if (!c) return;
  // The nodes are turned in the copy, and the pieces rebuilt from them afterwards; in the opposite
  // order the pieces would show the old nodes.
  UglRNSplain(*c, pc, fi);
  RebuildSplainInto(*c);
}

void TSplain::RadRN(const Pnt& pc, double dr) {
  auto* c = static_cast<TSplain*>(AddShell(Gpr().TekStructur));
  if (!c) return;
  RadRNSplain(*c, pc, dr);
  RebuildSplainInto(*c);
}

// ---- special signs: moved whole ----

void TSpecznak::LinRN(bool gde, double dx, double dy) {
  auto* c = static_cast<TSpecznak*>(LinRNCopy(gde, dx, dy, true, true, false));
  if (c) c->Tp = Tp + Pnt{dx, dy};
}

void TSpecznak::PntRN(bool gde, double dx, double dy) {
  LinRN(gde, dx, dy);
}

void TSpecznak::UglRN(const Pnt& pc, double fi, bool vs_lin) {
  (void)vs_lin;
  // The sign itself is not turned: its point Tp goes round pc, and the whole sign is shifted by
  // the difference. With pc = (0, 0), Tp = (10, 0) and fi = π/2, Tp lands on (0, 10) and the shift
  // is (-10, 10).
  const Pnt p = PntPoUglu(pc, UglPnt(pc, Tp) + fi, RasstPnt(Tp, pc));
  LinRN(true, p.xp - Tp.xp, p.yp - Tp.yp);
}

void TSpecznak::RadRN(const Pnt& pc, double dr) {
  // The same by distance: with Tp 10 away from pc and dr = 5, the sign is shifted by 5 straight
  // away from pc.
  const Pnt p = PntPoUglu(pc, UglPnt(pc, Tp), RasstPnt(Tp, pc) + dr);
  LinRN(true, p.xp - Tp.xp, p.yp - Tp.yp);
}

// ---- the dimension ----

void TRazmer::LinRN(bool gde, double dx, double dy) {
  TParRazRisSave par;
  // LinRNRazmer reads entries 0 to 2 as lines, so other types, and dimensions whose list does not
  // begin with three lines, take the general way. Count is tested before Items is called.
  if (tiprazm != 1 || podtip == 1 || Structur->Count() < 3 || Structur->Items(0)->nom != KindLin ||
      Structur->Items(1)->nom != KindLin || Structur->Items(2)->nom != KindLin) {
    TStructurs::LinRN(gde, dx, dy);
    return;
  }
  // The measured value is kept in a local, so this dimension holds its own Zna and the new one
  // goes to the copy alone.
  double value = Zna;
  if (!gde) {
    TGprGuard<TOblBufer*> list(Gpr().TekStructur);
    LinRNRazmer(*this, false, dx, dy, value);
    return;
  }
  TGprGuard<TOblBufer*> list(Gpr().TekStructur);
  auto* c = static_cast<TRazmer*>(AddShell(Gpr().TekStructur));
  if (!c) return;
  Gpr().TekStructur = c->Structur.get();
  // The dimension line's own colour serves as the dimension colour while the copy is built, and
  // the guard gives the general setting back afterwards.
  TGprGuard<TPColor> color(Gpr().ColorRazm, Structur->Items(2)->ColorEl);
  // This dimension is passed as the source, not the copy: its lines are read while the new ones go
  // into the copy's list through TekStructur.
  LinRNRazmer(*this, true, dx, dy, value);
  c->Zna = value;
}

void TRazmer::RadRN(const Pnt& pc, double dr) {
  TParRazRisSave par;
  const bool linear = tiprazm == 1 && Structur->Count() >= 3 && Structur->Items(0)->nom == KindLin &&
                      Structur->Items(1)->nom == KindLin && Structur->Items(2)->nom == KindLin;
  const bool diam = tiprazm == 5 && Structur->Count() >= 1 && Structur->Items(0)->nom == KindLin;
  // The rebuild covers podtip 0 with either three leading lines (type 1) or one (type 5). The rest
  // is moved entry by entry through RadRNCopy.
  if (podtip != 0 || !(linear || diam)) {
    TStructurs::RadRN(pc, dr);
    return;
  }
  TGprGuard<TOblBufer*> list(Gpr().TekStructur);
  auto* c = static_cast<TRazmer*>(AddShell(Gpr().TekStructur));
  if (!c) return;
  Gpr().TekStructur = c->Structur.get();
  double value = Zna;
  RadRNRazmer(*this, pc, dr, value);
  c->Zna = value;
}

} // namespace orv
