/*
 * Finds the element, snap point or crossing nearest to a given point. A kind set is worked into a
 * query, a scan object keeps the best hit while a list walk feeds it elements and it opens
 * containers, and the winner is then turned into a Primitiv record. Snap points and crossings have
 * scans of their own, built the same way, which yield only a point. The current layer, scale,
 * tolerance and ortho reference line come from Gpr(), and a search that hits an ordinary element
 * uses up the reference line. A record with npr 0, or a false result, means nothing was found.
 */
#include "doc2d/Search2D.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr uint8_t KindFurnitureBit = 33, KindLineTypesBit = 60, KindHighlightedBit = 115;

// An empty result: npr 0 marks it as not found, and MIN at FarDistance lets nearer hits replace
// it.
Primitiv Reset(TOblBufer* list) {
  Primitiv r;
  r.npr = 0;
  r.MIN = FarDistance;
  r.ins = 0;
  r.nomsl = Gpr().TekSloy;
  r.OblAdres = list;
  r.adres = 0;
  return r;
}

bool LinstrEmpty() {
  for (uint8_t b : Gpr().Linstr)
    if (b) return false;
  return true;
}

// The meaning of a kind set, worked out once per search.
struct TQuery {
  TKindSet Kinds;
  bool Furniture = false;
  bool Any = false, Only0 = false, Exact5 = false, Exact20 = false, Exact30 = false, Exact15 = false;
  bool Bit15 = false, Bit23 = false, LineTypes = false, Highlighted = false;
  // The search that skips one element.
  bool Other = false;
  const TOblBufer* ExclList = nullptr;
  int32_t ExclIndex = -1;

  explicit TQuery(const TKindSet& k) : Kinds(k) {
    Furniture = Kinds.Contains(KindFurnitureBit) || Kinds.Contains(KindBlockM) || Kinds.Contains(KindSborkaM);
    // Taken out before the IsOnly tests below: the point searches add this bit to each set, and
    // {0, 33} must still count as only 0.
    Kinds.Exclude(KindFurnitureBit);
    Any = Kinds.Contains(0);
    Only0 = Kinds.IsOnly(0);
    Exact5 = Kinds.IsOnly(KindText);
    Exact20 = Kinds.IsOnly(KindBlockM);
    Exact30 = Kinds.IsOnly(KindSborkaM);
    Exact15 = Kinds.IsOnly(KindBlock);
    Bit15 = Kinds.Contains(KindBlock);
    Bit23 = Kinds.Contains(KindSmeta);
    // With no line type chosen the filter is off; otherwise an empty choice would reject each
    // element.
    LineTypes = Kinds.Contains(KindLineTypesBit) && !LinstrEmpty();
    Highlighted = Kinds.Contains(KindHighlightedBit);
  }

  // Kind 0 widens the set. Alone it admits all but hatches and points; with others, kinds below
  // KindStrih must be listed, KindStrih itself too, and higher ones pass unlisted. A set of
  // KindBlock alone asks for the parts of blocks, so inBlock decides.
  bool KindPasses(int k, bool inBlock) const {
    if (Exact15) return inBlock && k != KindStrih && k != KindPnt;
    if (Any) {
      if (Only0) return k != KindStrih && k != KindPnt;
      if (k >= KindStrih) return k != KindStrih || Kinds.Contains(KindStrih);
      return Kinds.Contains(k);
    }
    return Kinds.Contains(k);
  }
};

// The winner of a scan: where it is and what its Find said.
struct TWinner {
  bool Found = false;
  double D = FarDistance;
  // Index of the top-level element that holds the hit, however deep the hit lies. INT32_MAX stands
  // for no hit yet.
  int32_t Top = INT32_MAX;
  TOblBufer* List = nullptr;
  int32_t Index = 0;
  TElement* E = nullptr;
  int32_t Sub = 0;
  Pnt Near;
  TOblBufer* TopList = nullptr;
  TElement* TopBlock = nullptr; // the top-level block that names the hit
  bool Smeta = false;
  bool Panel = false;
  Primitiv PanelHit;
};

// Feeds on top-level elements through Top and descends into containers by recursion. The query is
// held by reference and must outlive the scan.
class TElementScan {
public:
  TElementScan(const TQuery& q, const Pnt& P) : Q(q), FP(P) {}

  const TQuery& Q;
  TWinner W;
  bool Stopped = false;

  void Top(TOblBufer* list, int32_t i, TElement* e) { Element(list, i, e, i, list, nullptr); }

private:
  Pnt FP;

  // Equal distances go to the lower top-level index, so the result does not hang on the order of
  // the walk: after a hit at 2.0 in element 7, element 3 at 2.0 replaces it and element 5 at 2.0
  // then does not. Within one top-level element the first part met stays.
  bool Wins(double d, int32_t top) const { return d < W.D || (d == W.D && top < W.Top); }

  // While descending, list and i follow the part, but top and topList stay with the outermost
  // element; block is the top-level block the part belongs to, or null outside one.
  void Element(TOblBufer* list, int32_t i, TElement* e, int32_t top, TOblBufer* topList, TElement* block) {
    if (Stopped || e->TmpNotWidim) return;
    if (Q.Other && list == Q.ExclList && i == Q.ExclIndex) return;
    const uint8_t k = e->nom;
    // A block is turned away here with all its contents, so a highlighted search sees only
    // elements outside blocks.
    if (Q.Highlighted && (k == KindBlock || !e->jrk)) return;
    if (k == KindSmeta) {
      if (!Q.Bit23) return;
      // Discards even a nearer earlier hit: an estimate record wins at distance 0 and ends the
      // scan.
      W = TWinner{};
      W.Found = true, W.Smeta = true, W.D = 0, W.Top = top, W.List = list, W.Index = i, W.E = e, W.Near = FP;
      W.TopList = topList;
      Stopped = true;
      return;
    }
    TOblBufer* inner = e->InnerLayer();
    // A set of one kind only opens these containers so that their parts compete singly. The block
    // name is handed on unchanged, since such a container does not name a hit.
    if (inner && ((k == KindTextrb && Q.Exact5) || (k == KindSborkaM && Q.Exact20 && !Q.Other))) {
      for (int32_t j = 0; j < inner->Count() && !Stopped; ++j)
        Element(inner, j, inner->Items(j), top, topList, block);
      return;
    }
    if (k == KindBlockM && inner && Q.Any && !Q.Only0) {
      if (Q.Other) return;
      // Kind 0 is dropped so that the panel is searched for the listed kinds alone. The panel's
      // best hit then competes by its distance like an ordinary element.
      TKindSet less = Q.Kinds;
      less.Exclude(0);
      Primitiv r = Reset(inner);
      FindKindInList(inner, less, FP, r);
      if (r.npr != 0 && Wins(r.MIN, top)) {
        W = TWinner{};
        W.Found = true, W.Panel = true, W.PanelHit = r, W.D = r.MIN, W.Top = top, W.List = list, W.Index = i, W.E = e;
        W.Near = r.pl, W.TopList = topList;
      }
      return;
    }
    // An assembly is opened like a block, except when only KindSborkaM is wanted: then it goes on
    // to Find as a whole.
    const bool asBlock = k == KindBlock || (IsSborkaBlock(e) && !(Q.Exact30 && k == KindSborkaM));
    if (asBlock && inner) {
      if ((Q.Furniture || Q.Other) && IsRamka(e)) return;
      if (Q.Other && k == KindSborkaM) return;
      // The outermost block gives the name and nested ones inherit it. A block met inside another
      // kind of container is not at top level and names nothing.
      TElement* names = block ? block : (list == topList ? e : nullptr);
      for (int32_t j = 0; j < inner->Count() && !Stopped; ++j)
        Element(inner, j, inner->Items(j), top, topList, names);
      return;
    }
    if (!Q.KindPasses(k, block != nullptr)) return;
    if (Q.LineTypes && !InLinstr(e->tipl)) return;
    int32_t sub = 0;
    Pnt nearP = FP;
    double d = FarDistance;
    // For a blocks-only query the set holds just the block kind, which does not describe the part
    // being measured, so Find is asked with kind 0 instead.
    e->Find(Q.Exact15 ? TKindSet{0} : Q.Kinds, FP, sub, nearP, d);
    if (!Wins(d, top)) return;
    W = TWinner{};
    W.Found = true, W.D = d, W.Top = top, W.List = list, W.Index = i, W.E = e, W.Sub = sub, W.Near = nearP;
    W.TopList = topList;
    // The block is reported in place of its part only if the set has KindBlock or is just kind 0;
    // otherwise the part keeps its own address.
    W.TopBlock = (Q.Bit15 || Q.Only0) ? block : nullptr;
  }
};

// The record of the winner.
void Fill(const TWinner& w, Primitiv& lod) {
  if (w.Panel) {
    lod = w.PanelHit;
    // The panel's own record is kept for its geometry, but the address is moved out to the panel:
    // adres is its index in the list and adres_ins the index of the part inside.
    lod.OblAdres = w.List;
    lod.adres = w.Index;
    lod.ins = KindBlockM;
    lod.adres_ins = w.PanelHit.adres;
    lod.adrsloy = w.Top;
    return;
  }
  TElement* e = w.E;
  const uint8_t k = e->nom;
  TOblBufer* inner = e->InnerLayer();
  if (w.Smeta) {
    w.List->dai_lod(w.Index, lod);
    lod.ins = 0;
    lod.adres_ins = w.Index;
  } else if (k == KindStrih) {
    // No dai_lod call is made for a hatch, so its pen and fill fields are copied here one by one.
    lod.npr = k;
    lod.ins = k;
    lod.adres_ins = w.Sub;
    lod.tl = e->tipl, lod.tns = e->tipns, lod.tks = e->tipks, lod.Width = e->tolst;
    lod.ColorPr = e->ColorEl, lod.Paz = e->Paz, lod.inkont = e->inkont;
  } else if (inner && k != 35 && k != 39) {
    // The record describes the part that Find named. With an index outside the layer only the
    // container's kind is given.
    if (w.Sub >= 0 && w.Sub < inner->Count())
      inner->dai_lod(w.Sub, lod);
    else
      lod.npr = k;
    lod.ins = k;
    lod.adres_ins = w.Sub;
  } else {
    w.List->dai_lod(w.Index, lod);
    lod.ins = (k == 35 || k == 39) ? k : 0;
    lod.adres_ins = w.Index;
  }
  // Set after the branches, so these values hold whatever dai_lod wrote.
  lod.OblAdres = w.List;
  lod.adres = w.Index;
  lod.jrk_swet = e->jrk;
  lod.pl = w.Near;
  lod.MIN = w.D;
  lod.adrsloy = w.Top;
  // Readdresses the hit to its top-level block: part 2 of the block at index 4 gives adres 4 and
  // adres_ins 2, while the geometry stays that of the part.
  if (w.TopBlock) {
    lod.OblAdres = w.TopList;
    lod.adres = w.Top;
    lod.ins = w.TopBlock->nom;
    lod.adres_ins = w.Index;
  }
}

// The nearer of the points to q (the first on a tie).
Pnt Nearer(const Pnt& q, const Pnt& a, const Pnt& b) {
  return RasstPnt(q, b) < RasstPnt(q, a) ? b : a;
}

// Ortho: the nearest point becomes the crossing of the reference line
// with the element found.
void OrthoSubstitute(Primitiv& lod) {
  TGprDat& g = Gpr();
  if (!g.EsOrto || !g.EstOpornLin) return;
  const LIN& ref = g.OpornLin;
  // The direction in quarter turns must be whole within EpsRawn: an angle of pi gives 2 and
  // passes, pi/4 gives 0.5 and leaves the record alone.
  const double quarters = UglPnt(ref.pl1(), ref.pl2()) / (Pi / 2);
  if (!(std::fabs(quarters - std::round(quarters)) < g.EpsRawn)) return;
  const Pnt q = ref.pl2();
  bool done = false;
  Pnt x;
  if (lod.npr == KindLin) {
    uint8_t code = 1;
    PeresLinLin(ref, lod.L, code, x);
    // A crossing beyond the ends of the segment found does not count, and the nearest point stays.
    done = code == PrsOne && PntNaLin(x, lod.L);
  } else if (lod.npr == KindOkr) {
    uint8_t code = 1;
    Pnt a, b;
    PeresLinOkr(lod.O, ref, code, a, b);
    if (code == PrsOne) x = a, done = true;
    if (code == PrsTwo) x = Nearer(q, a, b), done = true;
  } else if (lod.npr == KindDug) {
    uint8_t code = 1;
    Pnt a, b;
    PeresLinDug(lod.D, ref, code, a, b);
    // Point b is looked at only with two crossings; with one, only a is filled. Each must also lie
    // on the arc itself, not just on its circle.
    const bool onA = (code == PrsOne || code == PrsTwo) && PntNaDug(a, lod.D);
    const bool onB = code == PrsTwo && PntNaDug(b, lod.D);
    if (onA && onB)
      x = Nearer(q, a, b), done = true;
    else if (onA)
      x = a, done = true;
    else if (onB)
      x = b, done = true;
  }
  if (done) {
    lod.pl = x;
    // From here MIN is measured from the second point of the reference line, no longer from the
    // search point.
    lod.MIN = RasstPnt(q, x);
  }
}

// Resets the record first, so a null list gives a plain not-found result.
void Search(TOblBufer* list, TQuery& q, const Pnt& P, Primitiv& lod) {
  TGprDat& g = Gpr();
  lod = Reset(list);
  lod.nomsl = g.TekSloy;
  if (!list) return;
  TElementScan scan(q, P);
  if (q.Bit23) {
    // The first estimate record met ends the scan: list order matters.
    for (int32_t i = 0; i < list->Count() && !scan.Stopped; ++i)
      scan.Top(list, i, list->Items(i));
  } else {
    // The limit is a callback because W.D shrinks with each better hit, and the walk can read the
    // current value.
    list->ScanNear(
        P, [&] { return scan.W.D; }, [&](int32_t i, TElement* e) { scan.Top(list, i, e); });
  }
  if (!scan.W.Found) return;
  Fill(scan.W, lod);
  if (lod.npr == 0 || lod.npr == KindSmeta) return;
  OrthoSubstitute(lod);
  // The reference line serves one successful search, whether or not it changed the point. An empty
  // search or an estimate hit returns earlier and leaves it set.
  g.EstOpornLin = false;
}

// Searches the current layer and, with sloy0, layer 0 as well. The view number and scale are
// filled in even when nothing is found.
void AtPoint(TQuery& q, const Pnt& P, bool sloy0, Primitiv& lod) {
  TGprDat& g = Gpr();
  lod.npr = 0;
  lod.nomsl = g.TekSloy;
  Search(g.TablSloev[g.TekSloy], q, P, lod);
  lod.nomsl = g.TekSloy;
  if (sloy0 && g.TablSloev[0]) {
    Primitiv z;
    Search(g.TablSloev[0], q, P, z);
    z.nomsl = 0;
    const double first = lod.npr != 0 ? lod.MIN : FarDistance;
    // Layer 0 must be nearer by more than EpsRawn: with a tolerance of 0.01, 4.995 does not
    // displace 5.0 from the current layer.
    if (z.npr != 0 && first - g.EpsRawn > z.MIN) lod = z;
  }
  // Without a hit the caller still gets a usable point, the one it asked about.
  if (lod.npr == 0) lod.pl = P;
  lod.nomerwid = g.TekOkn ? g.TekOkn->Vtekwid : 0;
  lod.mstbw = g.TekMstb;
}

// ---- snap points ----

class TSnapScan {
public:
  TSnapScan(const Pnt& P, double scale, bool ends, bool mids) : FP(P), FScale(scale), FEnds(ends), FMids(mids) {}
  bool Found = false;
  double D = FarDistance;
  int32_t Top = INT32_MAX;
  Pnt Res;

  // Offers the characteristic points of an element, opening containers other than kind 39. The two
  // flags govern lines, arcs and texts; circle centres, points and raster corners are offered
  // regardless.
  void Element(TElement* e, int32_t top) {
    if (e->TmpNotWidim) return;
    if (TOblBufer* inner = e->InnerLayer()) {
      if (e->nom == 39) return;
      for (int32_t j = 0; j < inner->Count(); ++j)
        Element(inner->Items(j), top);
      return;
    }
    Primitiv g;
    switch (e->nom) {
    case KindLin:
      e->DaiGeom(g);
      if (FEnds) Offer(g.L.pl1(), top), Offer(g.L.pl2(), top);
      // Segments longer than 1e6 offer no midpoint, only their ends.
      if (FMids && RasstPnt(g.L.pl1(), g.L.pl2()) <= 1e6) Offer(SeredinaLin(g.L), top);
      break;
    case KindOkr:
      e->DaiGeom(g);
      Offer(g.O.pl1(), top);
      break;
    case KindDug:
      e->DaiGeom(g);
      if (FEnds) Offer(g.D.pl1(), top), Offer(g.D.pl2(), top), Offer(g.D.pl3(), top);
      if (FMids) Offer(SeredinaDug(g.D), top);
      break;
    case KindPnt:
      if (auto* p = dynamic_cast<TPnt*>(e)) Offer(p->Tp, top);
      break;
    case KindText:
      e->DaiGeom(g);
      if (FEnds) Offer(g.tt.tp, top), Offer(g.tt.tk, top);
      if (FMids) Offer(SeredinaPnt(g.tt.tp, g.tt.tk), top);
      break;
    case KindRastr:
      if (auto* r = dynamic_cast<TRastr*>(e))
        for (const Pnt& c : {r->Tp, r->Tp1, r->tk, r->Tp2})
          Offer(c, top);
      break;
    default: break;
    }
  }

private:
  void Offer(const Pnt& q, int32_t top) {
    // Points are scaled before measuring, so D and Res are in the units of the search point, not
    // of the layer.
    const Pnt s = q * FScale;
    const double d = RasstPnt(FP, s);
    if (d < D || (d == D && top < Top)) {
      D = d, Top = top, Res = s, Found = true;
    }
  }
  Pnt FP;
  double FScale;
  bool FEnds, FMids;
};

// ---- crossings ----

void Cross(const Primitiv& f, uint8_t kind, const Primitiv& c, uint8_t& code, Pnt& p1, Pnt& p2) {
  code = 0;
  if (f.npr == KindLin) {
    if (kind == KindLin)
      PeresLinLin(c.L, f.L, code, p1);
    else if (kind == KindOkr)
      PeresLinOkr(c.O, f.L, code, p1, p2);
    else
      PeresLinDug(c.D, f.L, code, p1, p2);
  } else if (f.npr == KindOkr) {
    if (kind == KindLin)
      PeresLinOkr(f.O, c.L, code, p1, p2);
    else if (kind == KindOkr)
      PeresOkrOkr(f.O, c.O, code, p1, p2);
    else
      PeresOkrDug(f.O, c.D, code, p1, p2);
  } else {
    if (kind == KindLin)
      PeresLinDug(f.D, c.L, code, p1, p2);
    else if (kind == KindOkr)
      PeresOkrDug(c.O, f.D, code, p1, p2);
    else
      PeresDugDug(f.D, c.D, code, p1, p2);
  }
}

// The box of a segment, circle or arc (an arc: its whole circle).
void CurveBox(const Primitiv& f, Pnt& lo, Pnt& hi) {
  if (f.npr == KindLin) {
    lo = {std::min(f.L.xl1, f.L.xl2), std::min(f.L.yl1, f.L.yl2)};
    hi = {std::max(f.L.xl1, f.L.xl2), std::max(f.L.yl1, f.L.yl2)};
    return;
  }
  const Pnt c = f.npr == KindOkr ? f.O.pl1() : f.D.pl3();
  // The absolute value keeps lo below hi for a circle with a negative radius.
  const double r = f.npr == KindOkr ? std::fabs(f.O.RO) : RasstPnt(f.D.pl3(), f.D.pl1());
  lo = {c.xp - r, c.yp - r};
  hi = {c.xp + r, c.yp + r};
}

class TCrossScan {
public:
  TCrossScan(const Primitiv& f, const Pnt& P) : F(f), FP(P) {}
  const Primitiv& F;
  bool Found = false;
  double D = FarDistance;
  int32_t Top = INT32_MAX;
  const void* Layer = nullptr;
  Pnt Res;
  double Factor = 1;
  const void* CurLayer = nullptr;

  // Scales a local copy of the geometry to the current scale before crossing it with F. Points,
  // texts, hatches and text blocks are left out before containers are opened.
  void Element(TElement* e, int32_t top) {
    if (e->TmpNotWidim) return;
    const uint8_t k = e->nom;
    if (k == KindPnt || k == KindText || k == KindStrih || k == KindTextrb) return;
    if (TOblBufer* inner = e->InnerLayer()) {
      for (int32_t j = 0; j < inner->Count(); ++j)
        Element(inner->Items(j), top);
      return;
    }
    if (k != KindLin && k != KindOkr && k != KindDug) return;
    Primitiv c;
    e->DaiGeom(c);
    if (k == KindLin) ScaleLin(c.L, Factor);
    if (k == KindOkr) ScaleOkr(c.O, Factor);
    if (k == KindDug) ScaleDug(c.D, Factor);
    uint8_t code = 0;
    Pnt p1, p2;
    Cross(F, k, c, code, p1, p2);
    if (code == PrsOne || code == PrsTwo) Offer(p1, top);
    if (code == PrsTwo) Offer(p2, top);
  }

private:
  void Offer(const Pnt& x, int32_t top) {
    const double d = RasstPnt(FP, x);
    // Indices compare only within one layer; on a tie between layers the one scanned first keeps
    // the hit.
    if (d < D || (d == D && Layer == CurLayer && top < Top)) {
      D = d, Top = top, Layer = CurLayer, Res = x, Found = true;
    }
  }
  Pnt FP;
};

// Passes the interface calls on to the free functions. The orv:: prefix is needed: without it the
// names would resolve to these methods, which would call themselves.
class TSearchServices : public ISearchServices2D {
public:
  void FindNearestElement(TOblBufer* list, const TKindSet& kinds, const Pnt& P, Primitiv& lod) override {
    orv::FindNearestElement(list, kinds, P, lod);
  }
  bool FindSnapPoint(TOblBufer* layer, const Pnt& P, Pnt& res, double scale, bool ends, bool midpoints) override {
    return orv::FindSnapPoint(layer, P, res, scale, ends, midpoints);
  }
  bool FindStructElement(TOblBufer* layer, const Pnt& P, const TKindSet& kinds, Primitiv& lod) override {
    return orv::FindStructElement(layer, P, kinds, lod);
  }
};

} // namespace

void FindNearestElement(TOblBufer* list, const TKindSet& kinds, const Pnt& P, Primitiv& lod) {
  TQuery q(kinds);
  Search(list, q, P, lod);
}

// The added bit makes the scan pass over blocks for which IsRamka holds.
void FindElementAtPoint(const TKindSet& kinds, const Pnt& P, bool sloy0, Primitiv& lod) {
  TKindSet k = kinds;
  k.Include(KindFurnitureBit);
  TQuery q(k);
  AtPoint(q, P, sloy0, lod);
}

// The skipped element is known by list and index together, so it may also be a part inside a
// container. This search also leaves out frame blocks, whole assemblies and, for mixed sets with
// kind 0, panels.
void FindOtherElementAtPoint(const TOblBufer* exclList, int32_t exclIndex, const TKindSet& kinds, Primitiv& lod,
                             bool sloy0, const Pnt& P) {
  TKindSet k = kinds;
  k.Include(KindFurnitureBit);
  TQuery q(k);
  q.Other = true;
  q.ExclList = exclList;
  q.ExclIndex = exclIndex;
  AtPoint(q, P, sloy0, lod);
}

bool FindSnapPoint(TOblBufer* layer, const Pnt& P, Pnt& res, double scale, bool ends, bool midpoints) {
  if (!layer || scale == 0) return false;
  TSnapScan scan(P, scale, ends, midpoints);
  const double eps = Gpr().EpsRawn;
  const double k = std::fabs(scale);
  // The walk runs in layer units, so point and limit are divided by the scale: at scale 2 a point
  // (10, 0) is sought around (5, 0), and D = 4 becomes a limit of about 2. The margin of two
  // tolerances keeps rounding from cutting off equally near points.
  layer->ScanNear(
      P / scale, [&] { return (scan.D + 2 * eps) / k; }, [&](int32_t i, TElement* e) { scan.Element(e, i); });
  if (!scan.Found) return false;
  res = scan.Res;
  return true;
}

void FindIntersectionPoint(const Pnt& P, Pnt& res, bool& found) {
  TGprDat& g = Gpr();
  found = false;
  res = P;
  TOblOkn* okn = g.TekOkn;
  if (!okn) return;
  Primitiv f;
  // Text is in the set though it cannot be crossed: when a text is nearest, the search ends
  // without a result instead of taking a line farther off.
  okn->FindPrm(TKindSet{0, KindLin, KindOkr, KindDug, KindText}, P, f);
  if (f.npr != KindLin && f.npr != KindOkr && f.npr != KindDug) return;
  TCrossScan scan(f, P);
  Pnt lo, hi;
  CurveBox(f, lo, hi);
  for (int32_t v = 0; v < okn->Count(); ++v) {
    TOblWid* view = okn->Items(v);
    if (view->SostW == 3) continue;
    // Ratio from this view's units to the current ones: with MstbW 50 and TekMstb 100, a
    // coordinate 200 here is 100 there. The box goes the other way, hence the division in the scan
    // below.
    const double k = view->MstbW / g.TekMstb;
    if (k == 0) continue;
    scan.Factor = view->MstbW;
    // Starts at 1: layer 0 of a view takes no part in crossings.
    for (int32_t i = 1; i < view->Count(); ++i) {
      TOblBufer* l = view->Items(i);
      if (l->NotWork()) continue;
      scan.CurLayer = l;
      // A crossing lies on the element found: only elements whose boxes
      // meet its box can give one.
      l->ScanBox(lo / k, hi / k, [&](int32_t t, TElement* e) { scan.Element(e, t); });
    }
  }
  if (!scan.Found) return;
  res = scan.Res;
  found = true;
}

// Multiplies by factor / TekMstb about the origin, so TekMstb must not be zero. The two routines
// below follow the same rule.
void ScaleLin(LIN& l, double factor) {
  const double k = factor / Gpr().TekMstb;
  l = LIN{l.xl1 * k, l.yl1 * k, l.xl2 * k, l.yl2 * k};
}

void ScaleOkr(OKR& o, double factor) {
  const double k = factor / Gpr().TekMstb;
  o = OKR{o.XOC * k, o.YOC * k, o.RO * k};
}

void ScaleDug(DUGA& d, double factor) {
  const double k = factor / Gpr().TekMstb;
  d.XD1 *= k, d.YD1 *= k, d.XD2 *= k, d.YD2 *= k, d.XDC *= k, d.YDC *= k;
}

void FindKindInList(TOblBufer* list, const TKindSet& kinds, const Pnt& P, Primitiv& lod) {
  const bool blocksOnly = kinds.IsOnly(KindBlock);
  if (blocksOnly) lod = Reset(list);
  if (!list) return;
  int32_t win = -1, winSub = 0;
  for (int32_t i = 0; i < list->Count(); ++i) {
    TElement* e = list->Items(i);
    if (e->TmpNotWidim) continue;
    const bool block = e->nom == KindBlock;
    // Blocks are admitted even when the set does not list them, since a wanted part may lie
    // inside.
    if (blocksOnly ? !block : !(block || (e->nom <= 127 && kinds.Contains(e->nom)))) continue;
    int32_t sub = 0;
    Pnt nearP = P;
    double d = FarDistance;
    e->Find(blocksOnly ? TKindSet{0} : kinds, P, sub, nearP, d);
    // Strictly nearer, so the first of equally near elements wins.
    if (!(d < lod.MIN)) continue;
    lod.npr = e->nom;
    lod.MIN = d;
    lod.adres = i;
    lod.adres_ins = i;
    lod.ins = 0;
    lod.OblAdres = list;
    lod.pl = nearP;
    win = i, winSub = sub;
  }
  if (win < 0) return;
  TElement* e = list->Items(win);
  TOblBufer* inner = e->InnerLayer();
  // A block that won for its part is replaced by that part's data, with ins and adres_ins telling
  // where it lies.
  if (e->nom == KindBlock && !blocksOnly && inner && winSub >= 0 && winSub < inner->Count()) {
    inner->dai_lod(winSub, lod);
    lod.ins = KindBlock;
    lod.adres_ins = winSub;
  } else {
    list->dai_lod(win, lod);
  }
}

// Judges top-level elements as wholes by their own Find and leaves the part in adres_ins. The
// optional outputs are written only on success, and inner may then receive null.
bool FindStructElement(TOblBufer* layer, const Pnt& P, const TKindSet& kinds, Primitiv& lod, TOblBufer** inner,
                       int32_t* first) {
  lod = Reset(layer);
  if (!layer) return false;
  struct {
    double D = FarDistance;
    int32_t Top = INT32_MAX, Sub = 0;
    Pnt Near;
    TElement* E = nullptr;
  } w;
  layer->ScanNear(
      P, [&] { return w.D; },
      [&](int32_t i, TElement* e) {
        if (e->TmpNotWidim) return;
        int32_t sub = 0;
        Pnt nearP = P;
        double d = FarDistance;
        e->Find(kinds, P, sub, nearP, d);
        if (d < w.D || (d == w.D && i < w.Top)) w.D = d, w.Top = i, w.Sub = sub, w.Near = nearP, w.E = e;
      });
  if (!w.E) return false;
  TElement* e = w.E;
  layer->dai_lod(w.Top, lod);
  lod.npr = e->nom;
  lod.ins = e->nom;
  lod.adres = w.Top;
  lod.adres_ins = w.Sub;
  lod.MIN = w.D;
  lod.pl = w.Near;
  lod.OblAdres = layer;
  if (inner) *inner = e->InnerLayer();
  // Written only while still 0, so an index kept from an earlier call survives.
  if (first && *first == 0) *first = w.Top;
  return true;
}

void RegisterSearchServices2D() {
  // Static, because the registered pointer must stay valid after this call returns.
  static TSearchServices services;
  SetSearchServices2D(&services);
}

} // namespace orv
