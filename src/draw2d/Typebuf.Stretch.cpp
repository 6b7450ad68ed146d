/*
 * Stretches lines, circles, arcs and texts by a shift, a turn or a radial move, using the window
 * whose lower corner is in TochkiPrm[1] and upper corner in TochkiPrm[2]. The class slots forward
 * to free functions, which compute the new geometry and hand each piece to a Put helper; that
 * either adds a new element to TekStructur or draws a rubber preview. The source element stays as
 * it was, except in the end-point edit, which rewrites it in place. Where the window cuts an
 * element in a shift or a turn, joints link the moved part with the rest.
 */
#include "draw2d/Typebuf.Stretch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "draw2d/Screen2D.h"
#include "draw2d/geom.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// Zero is used when no parameters are available, so a preview can still be drawn.
uint32_t SysColor() {
  TOvParams* p = OvParams();
  return p ? p->Colors().SysColor : 0;
}

Pnt Lo() {
  return Gpr().TochkiPrm[1];
}
Pnt Hi() {
  return Gpr().TochkiPrm[2];
}
bool InWin(const Pnt& p) {
  return PntVRamke(p.xp, p.yp);
}

// Builds (gde) or previews one piece in the element's colour and type.
void PutLin(const TElement& e, bool gde, const Pnt& a, const Pnt& b, bool ends) {
  // Cut pieces and joints pass ends = false and get 0 for both end types; otherwise they are taken
  // from the element. Auxiliary lines are built like others but show no preview.
  if (gde) {
    NewLin(Gpr().TekStructur, e.ColorEl, e.tipl, ends ? e.tipns : 0, ends ? e.tipks : 0, e.tolst, LIN::Of(a, b));
  } else if (e.tipl != LineTypeAuxiliary) {
    DrawServices2D().DrawLinElement(1, SysColor(), LineTypeRubberLin, LIN::Of(a, b), 0, 0);
  }
}
void PutOkr(const TElement& e, bool gde, const OKR& o) {
  if (gde) {
    NewOkr(Gpr().TekStructur, e.ColorEl, e.tipl, e.tolst, o);
  } else if (e.tipl != LineTypeAuxiliary) {
    DrawServices2D().DrawOkrElement(1, SysColor(), LineTypeRubberDug, o);
  }
}
// Pieces whose ends coincide are left out: NewDug would make a full circle
// of them.
void PutDug(const TElement& e, bool gde, const DUGA& d, bool ends) {
  if (RawnyPnt(d.pl1(), d.pl2())) return;
  if (gde) {
    NewDug(Gpr().TekStructur, e.ColorEl, e.tipl, ends ? e.tipns : 0, ends ? e.tipks : 0, e.tolst, d);
  } else if (e.tipl != LineTypeAuxiliary) {
    DrawServices2D().DrawDugElement(1, SysColor(), LineTypeRubberDug, d, 0, 0);
  }
}
// Fixes the roles of an arc's three points as used below: pl1 is the start, pl2 the end, pl3 the
// centre. ORN is 1 for counter-clockwise.
DUGA MakeDug(const Pnt& s, const Pnt& en, const Pnt& c, bool ccw) {
  DUGA d;
  d.ORN = ccw ? 1 : 0;
  d.SetPl1(s), d.SetPl2(en), d.SetPl3(c);
  return d;
}
// The joint from a to b: a segment, or an arc about pc.
void PutJoint(const TElement& e, const Pnt& a, const Pnt& b, const Pnt& pc, bool vs_lin, bool ccw) {
  // A cut point that the turn leaves in place needs no joint. One at pc itself has no radius for
  // an arc and would get a segment. Joints made here are built directly, since a turn has no
  // preview.
  if (RawnyPnt(a, b)) return;
  if (vs_lin || RawnyPnt(a, pc)) {
    PutLin(e, true, a, b, false);
  } else {
    PutDug(e, true, MakeDug(a, b, pc, ccw), false);
  }
}

// A cut through a window corner is found on two edges; keeping it twice would give a piece without
// length. The limit applies to distinct points, and passing it ends the stretch with ERangeError.
void AddCut(std::vector<Pnt>& pts, const Pnt& p) {
  for (const Pnt& q : pts)
    if (RawnyPnt(p, q)) return;
  if (static_cast<int32_t>(pts.size()) >= MaxStretchPoints) throw ERangeError();
  pts.push_back(p);
}

std::array<LIN, 4> Edges() {
  // Completes the corners in entries 3 and 4 and so overwrites what they held. A window from (0,
  // 0) to (10, 5) gets (10, 0) and (0, 5), and the edges run round it in one direction.
  TGprDat& g = Gpr();
  g.TochkiPrm[3] = Pnt{g.TochkiPrm[2].xp, g.TochkiPrm[1].yp};
  g.TochkiPrm[4] = Pnt{g.TochkiPrm[1].xp, g.TochkiPrm[2].yp};
  return {LIN::Of(g.TochkiPrm[1], g.TochkiPrm[3]), LIN::Of(g.TochkiPrm[3], g.TochkiPrm[2]),
          LIN::Of(g.TochkiPrm[2], g.TochkiPrm[4]), LIN::Of(g.TochkiPrm[4], g.TochkiPrm[1])};
}

// The window's sides are parallel to the axes, so a circle whose four extreme points are inside
// lies inside completely.
bool AllExtremesIn(const OKR& o) {
  return InWin({o.XOC - o.RO, o.YOC}) && InWin({o.XOC + o.RO, o.YOC}) && InWin({o.XOC, o.YOC - o.RO}) &&
         InWin({o.XOC, o.YOC + o.RO});
}

// A piece's transform: a shift or a turn.
struct TMove {
  // A default move is a shift by zero. Turn decides which fields count: pc and fi for a turn, dx
  // and dy for a shift.
  bool Turn = false;
  double dx = 0, dy = 0;
  Pnt pc;
  double fi = 0;
  Pnt operator()(const Pnt& p) const { return Turn ? PovorotPnt(p, pc, fi) : p + Pnt{dx, dy}; }
};

// A cut point where the window is only touched (a corner, a tangent)
// separates two pieces that both stay or both move: such points are
// dropped, so that the pieces left alternate between staying and moving.

// The walk of a circle cut at pts: the arcs between consecutive points,
// counter-clockwise; those whose midpoint lies in the window move, and a
// joint links each cut point to its moved copy. False when fewer than two
// cut points separate staying from moving parts (nothing is built).
bool WalkOkr(const TOkr& e, bool gde, std::vector<Pnt> pts, const TMove& mv, bool vs_lin) {
  const Pnt c = e.TOk.pl1();
  auto inside = [&](const Pnt& a, const Pnt& b) { return InWin(SeredinaDug(MakeDug(a, b, c, true))); };
  // Dropping a point joins its two arcs and changes what its neighbours separate, so the search
  // starts again after each one. The points are taken in the order given, and the index modulo n
  // closes the ring.
  for (bool changed = true; changed && pts.size() >= 2;) {
    changed = false;
    const size_t n = pts.size();
    for (size_t d = 0; d < n; ++d) {
      const Pnt& prev = pts[(d + n - 1) % n];
      const Pnt& next = pts[(d + 1) % n];
      if (inside(prev, pts[d]) == inside(pts[d], next)) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(d));
        changed = true;
        break;
      }
    }
  }
  if (pts.size() < 2) return false;
  const size_t n = pts.size();
  for (size_t d = 0; d < n; ++d) {
    const Pnt& a = pts[d];
    const Pnt& b = pts[(d + 1) % n];
    DUGA arc = MakeDug(a, b, c, true);
    // The centre goes through the same move as the ends, so the moved arc keeps its radius and
    // sweep.
    if (inside(a, b)) arc = MakeDug(mv(a), mv(b), mv(c), true);
    PutDug(e, gde, arc, false);
    // Each cut point is the end b of exactly one arc, so this gives one joint per point. The joint
    // runs from the moved copy back to b, against the turn, so it is counter-clockwise when fi is
    // negative.
    if (mv.Turn)
      PutJoint(e, mv(b), b, mv.pc, vs_lin, mv.fi < 0);
    else
      PutLin(e, gde, mv(b), b, false);
  }
  return true;
}

// The walk of an arc: the pieces between the sorted cut points alternate
// between moving and staying, starting from the first piece's midpoint.
void WalkDug(const TDug& e, bool gde, std::vector<Pnt> pts, const TMove& mv, bool vs_lin) {
  const DUGA& D = e.Tdu;
  const bool ccw = D.ORN != 0;
  std::vector<Pnt> list{D.pl1()};
  // Cut points at the arc's own ends are left out. The start is put in first, where SortPntDug
  // leaves it, and the end is added after sorting.
  for (const Pnt& p : pts)
    if (!RawnyPnt(p, D.pl1()) && !RawnyPnt(p, D.pl2())) list.push_back(p);
  SortPntDug(D, list);
  list.push_back(D.pl2());
  auto inside = [&](const Pnt& a, const Pnt& b) { return InWin(SeredinaDug(MakeDug(a, b, D.pl3(), ccw))); };
  for (size_t i = 1; i + 1 < list.size();) {
    // The two ends of the list are not candidates for removal. After an erase i stays, so that the
    // point is tested which has moved into that place.
    if (inside(list[i - 1], list[i]) == inside(list[i], list[i + 1]))
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  if (list.size() == 2) {
    // With no cut left the arc is one piece, and its start point decides whether it moves.
    if (InWin(D.pl1()))
      PutDug(e, gde, MakeDug(mv(D.pl1()), mv(D.pl2()), mv(D.pl3()), ccw), !mv.Turn);
    else
      PutDug(e, gde, D, !mv.Turn);
    return;
  }
  // After the clean-up neighbouring pieces differ, so one midpoint test is enough: the flag just
  // flips from piece to piece.
  bool moving = inside(list[0], list[1]);
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const Pnt& a = list[i];
    const Pnt& b = list[i + 1];
    if (i > 0) {
      // The joint at cut point a: entering a moved piece or leaving one.
      if (mv.Turn) {
        // Joints follow the walk: into a moved piece from a to its copy, with the turn; out of it
        // from the copy back to a, against the turn.
        if (moving)
          PutJoint(e, a, mv(a), mv.pc, vs_lin, mv.fi > 0);
        else
          PutJoint(e, mv(a), a, mv.pc, vs_lin, mv.fi < 0);
      } else {
        PutLin(e, gde, a, mv(a), false);
      }
    }
    if (moving)
      PutDug(e, gde, MakeDug(mv(a), mv(b), mv(D.pl3()), ccw), !mv.Turn);
    else
      PutDug(e, gde, MakeDug(a, b, D.pl3(), ccw), !mv.Turn);
    moving = !moving;
  }
}

// The arc through its new ends with the radius scaled as its chord.
DUGA ScaledDug(const DUGA& D, const Pnt& ns, const Pnt& ne) {
  // Scaling the radius with the chord keeps the sweep. With R = 5 and a chord of 6 that becomes
  // 12, R2 is 10 and the centre lies sqrt(100 - 36) = 8 from the chord. A chord of zero length
  // leaves R as it is.
  const double c = RasstPnt(D.pl1(), D.pl2());
  const double c2 = RasstPnt(ns, ne);
  const double R = RasstPnt(D.pl1(), D.pl3());
  const double R2 = c > 0 ? R * c2 / c : R;
  const double h = std::sqrt(std::fabs(R2 * R2 - c2 * c2 / 4));
  const Pnt m = SeredinaPnt(ns, ne);
  const LIN chord = LIN::Of(ns, ne);
  const Pnt plus = PntPoNormali(chord, m, h);
  const Pnt minus = PntPoNormali(chord, m, -h);
  DUGA r = D;
  r.SetPl1(ns), r.SetPl2(ne);
  // The centre could lie on either side of the chord; the side nearer to the old centre is taken.
  r.SetPl3(RasstPnt(plus, D.pl3()) < RasstPnt(minus, D.pl3()) ? plus : minus);
  return r;
}

void PreviewTextFrame(const TText& t, const StrTxtNew& moved) {
  // The preview is made from a temporary copy carrying the moved data, of which the four sides of
  // the frame are drawn instead of the letters.
  TText copy(t.ColorEl, moved);
  std::array<Pnt, 4> f = copy.Frame();
  for (int i = 0; i < 4; ++i)
    DrawServices2D().DrawLinElement(1, SysColor(), LineTypeRubberLin, LIN::Of(f[i], f[(i + 1) % 4]), 0, 0);
}

void PutText(const TText& e, bool gde, const StrTxtNew& t) {
  if (gde) {
    // The new element gets tp but not tk, so its place rests on tp alone.
    NewTextEl(Gpr().TekStructur, e.ColorEl, t.naksim, t.nakstr, t.hsim, t.sug, t.gde_tp, t.zerk, t.tp, t.txt);
  } else {
    PreviewTextFrame(e, t);
  }
}

} // namespace

// ---- helpers ----

bool PntVRamke(double x, double y) {
  // Points on the border count as inside. The corners are not put in order here: if entry 1 held
  // the larger coordinates, no point would be inside.
  const Pnt lo = Lo(), hi = Hi();
  return lo.xp <= x && x <= hi.xp && lo.yp <= y && y <= hi.yp;
}

void SdwigPntV(const Pnt& p, double dx, double dy, Pnt& q) {
  q = Pnt{p.xp + dx, p.yp + dy};
}

Pnt PovorotPnt(const Pnt& p, const Pnt& centre, double fi) {
  return PntPoUglu(centre, UglPnt(centre, p) + fi, RasstPnt(centre, p));
}

Pnt RadPnt(const Pnt& centre, const Pnt& p, double dr) {
  // The direction from the centre is kept and dr is added to the distance: a point 10 away with dr
  // = 3 ends up 13 away, and a negative dr brings it nearer.
  return PntPoUglu(centre, UglPnt(centre, p), RasstPnt(centre, p) + dr);
}

std::vector<Pnt> StretchCutPoints(const OKR& o) {
  std::vector<Pnt> pts;
  for (const LIN& edge : Edges()) {
    uint8_t code = 0;
    Pnt a, b;
    PeresLinOkr(o, edge, code, a, b);
    // Code 1 means that a alone is set, code 2 that both points are; with any other code the edge
    // adds nothing.
    if (code >= 1 && code <= 2) AddCut(pts, a);
    if (code == 2) AddCut(pts, b);
  }
  return pts;
}

std::vector<Pnt> StretchCutPoints(const DUGA& d) {
  std::vector<Pnt> pts;
  for (const LIN& edge : Edges()) {
    uint8_t code = 0;
    Pnt a, b;
    PeresLinDug(d, edge, code, a, b);
    if (code >= 1 && code <= 2) AddCut(pts, a);
    if (code == 2) AddCut(pts, b);
  }
  return pts;
}

void SortPntDug(const DUGA& d, std::vector<Pnt>& pts) {
  // The key is the sweep from the arc's start to the point in the arc's own direction, so
  // clockwise arcs sort properly too. For a counter-clockwise arc starting at 0°, points at 200°
  // and 90° come out as 90°, 200°. Entry 0 is skipped, as WalkDug keeps the start there.
  auto sweep = [&](const Pnt& p) {
    DUGA s = d;
    s.SetPl2(p);
    return UglDug(s);
  };
  for (size_t i = 1; i < pts.size(); ++i)
    for (size_t j = 1; j + i < pts.size(); ++j)
      if (sweep(pts[j]) > sweep(pts[j + 1])) std::swap(pts[j], pts[j + 1]);
}

Pnt DugPoKontsam(const DUGA& d, const Pnt& ns, const Pnt& ne) {
  const double R = RasstPnt(d.pl1(), d.pl3());
  const double c = RasstPnt(d.pl1(), d.pl2());
  const double c2 = RasstPnt(ns, ne);
  // The centre's distance from the chord is scaled with the chord, which keeps the sweep. R = 5
  // and a chord of 6 give h = 4; a new chord of 9 gives h2 = 6 and a radius of 7.5, the same
  // factor of 1.5.
  const double h = std::sqrt(std::fabs(R * R - c * c / 4));
  const double h2 = c > 0 ? h * c2 / c : h;
  const Pnt m = SeredinaPnt(ns, ne);
  const LIN chord = LIN::Of(ns, ne);
  const Pnt plus = PntPoNormali(chord, m, h2);
  DUGA t = MakeDug(ns, ne, plus, d.ORN != 0);
  // The side is chosen by the sweep rather than by nearness to the old centre: with the wrong side
  // the arc would be the complement of the old one.
  if (std::fabs(UglDug(t) - UglDug(d)) < Gpr().EpsRawn) return plus;
  return PntPoNormali(chord, m, -h2);
}

// ---- linear stretch ----

void LinRNLin(TLin& e, bool gde, double dx, double dy) {
  const Pnt P1 = e.Tli.pl1(), P2 = e.Tli.pl2();
  Pnt C1 = P1, C2 = P2;
  // A line that misses the window is still put out unchanged, so the result is complete without
  // the source.
  if (!ClipLineToRect(Lo(), Hi(), C1, C2)) {
    PutLin(e, gde, P1, P2, true);
    return;
  }
  // Clipping leaves an end where it was exactly when that end lies in the window.
  const bool in1 = RawnyPnt(P1, C1), in2 = RawnyPnt(P2, C2);
  const Pnt M1 = C1 + Pnt{dx, dy}, M2 = C2 + Pnt{dx, dy};
  // A shift off the line breaks it and adds joints; along the line the joints would lie on top of
  // it, so it is just made longer or shorter. For (0, 0) to (10, 0) with the window from x = 6, a
  // shift of (3, 0) gives one line to (13, 0), while (0, 3) gives three: to (6, 0), up to (6, 3),
  // on to (10, 3).
  if (!PntNaPrjam(M1, P1, P2)) {
    if (!in1) PutLin(e, gde, P1, C1, true), PutLin(e, gde, C1, M1, true);
    PutLin(e, gde, M1, M2, true);
    if (!in2) PutLin(e, gde, M2, C2, true), PutLin(e, gde, C2, P2, true);
  } else if (in1 && in2) {
    PutLin(e, gde, M1, M2, true);
  } else if (in2) {
    PutLin(e, gde, P1, M2, true);
  } else if (in1) {
    PutLin(e, gde, M1, P2, true);
  } else {
    PutLin(e, gde, P1, P2, true);
  }
}

void LinRNOkr(TOkr& e, bool gde, double dx, double dy) {
  const OKR& o = e.TOk;
  // A circle wholly inside stays one circle. Otherwise it is cut into arcs, and if the walk finds
  // nothing to separate, it is put out as it was.
  if (AllExtremesIn(o)) {
    PutOkr(e, gde, OKR{o.XOC + dx, o.YOC + dy, o.RO});
    return;
  }
  TMove mv;
  mv.dx = dx, mv.dy = dy;
  if (!WalkOkr(e, gde, StretchCutPoints(o), mv, true)) PutOkr(e, gde, o);
}

void LinRNDug(TDug& e, bool gde, double dx, double dy) {
  TMove mv;
  mv.dx = dx, mv.dy = dy;
  WalkDug(e, gde, StretchCutPoints(e.Tdu), mv, true);
}

void LinRNText(TText& e, bool gde, double dx, double dy) {
  // There is no window test here: a text is shifted whole whenever this is called. Both of its
  // points move together.
  StrTxtNew t = e.Tte;
  t.tp = t.tp + Pnt{dx, dy};
  t.tk = t.tk + Pnt{dx, dy};
  PutText(e, gde, t);
}

// ---- point stretch ----

void PntRNLin(TLin& e, bool gde, double dx, double dy) {
  Pnt a = e.Tli.pl1(), b = e.Tli.pl2();
  // Ends are tested singly and the line is not cut: with one end inside it swings and changes
  // length, and when the window covers just its middle it stays.
  if (InWin(a)) a = a + Pnt{dx, dy};
  if (InWin(b)) b = b + Pnt{dx, dy};
  PutLin(e, gde, a, b, true);
}

void PntRNOkr(TOkr& e, bool gde, double dx, double dy) {
  OKR o = e.TOk;
  // The centre alone decides; a circle is neither cut nor resized here.
  if (InWin(o.pl1())) o.XOC += dx, o.YOC += dy;
  PutOkr(e, gde, o);
}

void PntRNDug(TDug& e, bool gde, double dx, double dy) {
  const DUGA& D = e.Tdu;
  const bool m1 = InWin(D.pl1()), m2 = InWin(D.pl2());
  DUGA r = D;
  if (m1) r.SetPl1(D.pl1() + Pnt{dx, dy});
  if (m2) r.SetPl2(D.pl2() + Pnt{dx, dy});
  // With both ends inside, the centre takes the same shift and the arc is rigid. With one, the
  // centre is worked out from the old arc's sweep and the new chord.
  if (m1 && m2)
    r.SetPl3(D.pl3() + Pnt{dx, dy});
  else if (m1 || m2)
    r.SetPl3(DugPoKontsam(D, r.pl1(), r.pl2()));
  PutDug(e, gde, r, true);
}

void PntRNText(TText& e, bool gde, double dx, double dy) {
  LinRNText(e, gde, dx, dy);
}

// ---- end-point edit ----

void EditPntLin(TLin& e, bool gde, const Pnt& p1, const Pnt& p2) {
  LIN l = e.Tli;
  // While an end is being dragged, nom tells which: 10 stands for the second end, other values for
  // the first. The other argument is ignored.
  if (e.nom == 10)
    l.SetPl2(p2);
  else
    l.SetPl1(p1);
  if (!gde) {
    PutLin(e, false, l.pl1(), l.pl2(), false);
    return;
  }
  // Delete is called while the element still holds its old geometry. Before Draw, the middle point
  // tc has to match the new line and nom has to be an ordinary line's again.
  e.Delete();
  e.Tli = l;
  e.tc = SeredinaLin(l);
  e.nom = KindLin;
  e.Touch();
  e.Draw();
}

void EditPntDug(TDug& e, bool gde, const Pnt& p1, const Pnt& p2) {
  DUGA d = e.Tdu;
  // The values 3 and 30 select the start and the end, and 31 both. The centre then follows from
  // the sweep of the stored arc, so the dragged arc keeps its angle.
  if (e.nom == 3 || e.nom == 31) d.SetPl1(p1);
  if (e.nom == 30 || e.nom == 31) d.SetPl2(p2);
  d.SetPl3(DugPoKontsam(e.Tdu, d.pl1(), d.pl2()));
  if (!gde) {
    PutDug(e, false, d, false);
    return;
  }
  e.Delete();
  e.Tdu = d;
  e.tc = SeredinaDug(d);
  e.nom = KindDug;
  e.Touch();
  e.Draw();
}

// ---- angular stretch ----

void UglRNLin(TLin& e, const Pnt& pc, double fi, bool vs_lin) {
  const Pnt P1 = e.Tli.pl1(), P2 = e.Tli.pl2();
  Pnt C1 = P1, C2 = P2;
  if (!ClipLineToRect(Lo(), Hi(), C1, C2)) {
    PutLin(e, true, P1, P2, false);
    return;
  }
  const bool in1 = RawnyPnt(P1, C1), in2 = RawnyPnt(P2, C2);
  const Pnt T1 = PovorotPnt(C1, pc, fi), T2 = PovorotPnt(C2, pc, fi);
  // The pieces are put out in order from P1 to P2. The joint at the first cut goes with the turn
  // and the one at the second goes back, hence the opposite signs of fi.
  if (!in1) {
    PutLin(e, true, P1, C1, false);
    PutJoint(e, C1, T1, pc, vs_lin, fi > 0);
  }
  PutLin(e, true, T1, T2, false);
  if (!in2) {
    PutJoint(e, T2, C2, pc, vs_lin, fi < 0);
    PutLin(e, true, C2, P2, false);
  }
}

void UglRNOkr(TOkr& e, const Pnt& pc, double fi, bool vs_lin) {
  const OKR& o = e.TOk;
  if (AllExtremesIn(o)) {
    // A turned circle looks the same, so turning the centre is enough and the radius stays.
    const Pnt c = PovorotPnt(o.pl1(), pc, fi);
    PutOkr(e, true, OKR{c.xp, c.yp, o.RO});
    return;
  }
  // A circle may cross the window with all four extreme points outside:
  // it is cut whenever cut points exist.
  TMove mv;
  mv.Turn = true, mv.pc = pc, mv.fi = fi;
  if (!WalkOkr(e, true, StretchCutPoints(o), mv, vs_lin)) PutOkr(e, true, o);
}

void UglRNDug(TDug& e, const Pnt& pc, double fi, bool vs_lin) {
  TMove mv;
  mv.Turn = true, mv.pc = pc, mv.fi = fi;
  WalkDug(e, true, StretchCutPoints(e.Tdu), mv, vs_lin);
}

void UglRNText(TText& e, const Pnt& pc, double fi) {
  StrTxtNew t = e.Tte;
  // The base point goes round pc while the text's own slope is kept, so the letters do not turn
  // with it.
  t.tp = PovorotPnt(t.tp, pc, fi);
  PutText(e, true, t);
}

// Changes the nodes in place, so it is meant for the copy that TSplain::UglRN has just added. The
// pieces are untouched and have to be rebuilt afterwards.
void UglRNSplain(TSplain& s, const Pnt& pc, double fi) {
  for (int32_t i = 1; i <= s.NodeCount(); ++i) {
    if (!PntVRamke(s.masx[i], s.masy[i])) continue;
    Pnt p = PovorotPnt(Pnt{s.masx[i], s.masy[i]}, pc, fi);
    s.masx[i] = p.xp, s.masy[i] = p.yp;
  }
}

// ---- radial stretch ----

void RadRNLin(TLin& e, const Pnt& pc, double dr) {
  Pnt a = e.Tli.pl1(), b = e.Tli.pl2();
  Pnt c1 = a, c2 = b;
  // The line is not cut: each end inside goes away from pc along its own ray, so the slope can
  // change. A line that merely passes through the window is put out as it was.
  if (ClipLineToRect(Lo(), Hi(), c1, c2)) {
    const bool in1 = RawnyPnt(a, c1), in2 = RawnyPnt(b, c2);
    if (in1) a = RadPnt(pc, a, dr);
    if (in2) b = RadPnt(pc, b, dr);
  }
  PutLin(e, true, a, b, true);
}

void RadRNOkr(TOkr& e, const Pnt& pc, double dr) {
  OKR o = e.TOk;
  // A circle about pc grows by dr; any other keeps its radius, and its centre moves instead. With
  // RO = 20 and dr = 5 the first gets 25. The window is not asked.
  if (RawnyPnt(o.pl1(), pc))
    o.RO += dr;
  else
    o.SetPl1(RadPnt(pc, o.pl1(), dr));
  PutOkr(e, true, o);
}

void RadRNDug(TDug& e, const Pnt& pc, double dr) {
  const DUGA& D = e.Tdu;
  const Pnt ns = RadPnt(pc, D.pl1(), dr), ne = RadPnt(pc, D.pl2(), dr);
  DUGA r = D;
  // For an arc about pc both ends move out along their radii and the centre stays, so the radius
  // grows by dr. For another arc the ends move in different directions, and the radius is fitted
  // to the new chord.
  if (RawnyPnt(D.pl3(), pc)) {
    r.SetPl1(ns), r.SetPl2(ne);
  } else {
    r = ScaledDug(D, ns, ne);
  }
  PutDug(e, true, r, false);
}

void RadRNText(TText& e, const Pnt& pc, double dr) {
  StrTxtNew t = e.Tte;
  // Just the base point moves; height, slope and wording are taken over.
  t.tp = RadPnt(pc, t.tp, dr);
  PutText(e, true, t);
}

void RadRNSplain(TSplain& s, const Pnt& pc, double dr) {
  for (int32_t i = 1; i <= s.NodeCount(); ++i) {
    // Nodes outside the window stay, so the spline bends between moved and unmoved nodes once
    // TSplain::RadRN has rebuilt it.
    if (!PntVRamke(s.masx[i], s.masy[i])) continue;
    Pnt p = RadPnt(pc, Pnt{s.masx[i], s.masy[i]}, dr);
    s.masx[i] = p.xp, s.masy[i] = p.yp;
  }
}

// ---- the element classes' slots ----

void TLin::LinRN(bool gde, double dx, double dy) {
  LinRNLin(*this, gde, dx, dy);
}
void TLin::PntRN(bool gde, double dx, double dy) {
  PntRNLin(*this, gde, dx, dy);
}
void TLin::UglRN(const Pnt& pc, double fi, bool vs_lin) {
  UglRNLin(*this, pc, fi, vs_lin);
}
void TLin::RadRN(const Pnt& pc, double dr) {
  RadRNLin(*this, pc, dr);
}
// Unlike the stretch slots, this changes the element itself when gde is set; without gde it draws
// a preview.
void TLin::EditPnt(bool gde, const Pnt& p1, const Pnt& p2) {
  EditPntLin(*this, gde, p1, p2);
}
void TOkr::LinRN(bool gde, double dx, double dy) {
  LinRNOkr(*this, gde, dx, dy);
}
void TOkr::PntRN(bool gde, double dx, double dy) {
  PntRNOkr(*this, gde, dx, dy);
}
void TOkr::UglRN(const Pnt& pc, double fi, bool vs_lin) {
  UglRNOkr(*this, pc, fi, vs_lin);
}
void TOkr::RadRN(const Pnt& pc, double dr) {
  RadRNOkr(*this, pc, dr);
}
void TDug::LinRN(bool gde, double dx, double dy) {
  LinRNDug(*this, gde, dx, dy);
}
void TDug::PntRN(bool gde, double dx, double dy) {
  PntRNDug(*this, gde, dx, dy);
}
void TDug::UglRN(const Pnt& pc, double fi, bool vs_lin) {
  UglRNDug(*this, pc, fi, vs_lin);
}
void TDug::RadRN(const Pnt& pc, double dr) {
  RadRNDug(*this, pc, dr);
}
void TDug::EditPnt(bool gde, const Pnt& p1, const Pnt& p2) {
  EditPntDug(*this, gde, p1, p2);
}
void TText::LinRN(bool gde, double dx, double dy) {
  LinRNText(*this, gde, dx, dy);
}
void TText::PntRN(bool gde, double dx, double dy) {
  PntRNText(*this, gde, dx, dy);
}
// A text is not cut and so has no joints, which leaves vs_lin without a use here.
void TText::UglRN(const Pnt& pc, double fi, bool vs_lin) {
  (void)vs_lin;
  UglRNText(*this, pc, fi);
}
void TText::RadRN(const Pnt& pc, double dr) {
  RadRNText(*this, pc, dr);
}

} // namespace orv
