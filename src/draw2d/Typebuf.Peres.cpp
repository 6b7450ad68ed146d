#include "draw2d/Typebuf.Peres.h"

#include <cmath>

#include "draw2d/geom.h"

namespace orv {

Pmas& Tmas::Items(int32_t i) const {
  if (i < 0 || i >= Count()) ListIndexError(i);
  return *FItems[static_cast<size_t>(i)];
}

Pmas& Tmas::Add(const Pnt& p) {
  auto m = std::make_unique<Pmas>();
  m->tp = p;
  FItems.push_back(std::move(m));
  return *FItems.back();
}

void Tmas::Delete(int32_t Index) {
  Items(Index);
  FItems.erase(FItems.begin() + Index);
}

namespace {

bool OnElement(const Pnt& p, const TElement& e, const Primitiv& g) {
  switch (e.nom) {
  case KindLin: return PntNaLin(p, g.L);
  case KindOkr: return PntNaOkr(p, g.O);
  case KindDug: return PntNaDug(p, g.D);
  default: return false;
  }
}

// The intersection of the element (kind 1..3, geometry g) with the curve
// of lod, by the routine of the pair.
void Intersect(uint8_t kind, const Primitiv& g, const Primitiv& lod, uint8_t& code, Pnt& p1, Pnt& p2) {
  const uint8_t curve = lod.npr;
  if (kind == KindLin) {
    if (curve == KindLin)
      PeresLinLin(g.L, lod.L, code, p1);
    else if (curve == KindOkr)
      PeresLinOkr(lod.O, g.L, code, p1, p2);
    else
      PeresLinDug(lod.D, g.L, code, p1, p2);
  } else if (kind == KindOkr) {
    if (curve == KindLin)
      PeresLinOkr(g.O, lod.L, code, p1, p2);
    else if (curve == KindOkr)
      PeresOkrOkr(g.O, lod.O, code, p1, p2);
    else
      PeresOkrDug(g.O, lod.D, code, p1, p2);
  } else {
    if (curve == KindLin)
      PeresLinDug(g.D, lod.L, code, p1, p2);
    else if (curve == KindOkr)
      PeresOkrDug(lod.O, g.D, code, p1, p2);
    else
      PeresDugDug(g.D, lod.D, code, p1, p2);
  }
}

void AddPoint(Tmas& mas, const Primitiv& lod, const Pnt& p) {
  if (lod.npr == KindDug && mas.Count() > 0 && RawnyPnt(p, mas.Items(0).tp)) return;
  mas.Add(p);
}

} // namespace

void PeresSloy(Tmas& mas, const TOblBufer* list, const Primitiv& lod, const Pnt& pnt, bool& naEl, bool vseTochki,
               uint8_t kod) {
  if (!list || lod.npr < KindLin || lod.npr > KindDug) return;
  for (int32_t i = 0; i < list->Count(); ++i) {
    const TElement* e = list->Items(i);
    if (e->nom == KindBlock || e->nom == KindSplain) {
      PeresSloy(mas, e->InnerLayer(), lod, pnt, naEl, vseTochki, kod);
      continue;
    }
    if (!IsPrimitiveCurve(e->nom)) continue;
    Primitiv g;
    e->DaiGeom(g);
    if (!naEl && OnElement(pnt, *e, g)) naEl = true;
    uint8_t code = kod;
    Pnt p1, p2;
    Intersect(e->nom, g, lod, code, p1, p2);
    if (!vseTochki) {
      if (e->nom == KindLin && code == PrsOne && !PntNaLin(p1, g.L)) code = PrsNone;
      if (e->nom == KindDug && code == PrsTwo) {
        const bool on1 = PntNaDug(p1, g.D), on2 = PntNaDug(p2, g.D);
        if (on1 && !on2)
          code = PrsOne;
        else if (!on1 && on2)
          code = PrsOne, p1 = p2;
        else if (!on1 && !on2)
          code = PrsNone;
      }
    }
    if (code == PrsOne) {
      AddPoint(mas, lod, p1);
    } else if (code == PrsTwo) {
      AddPoint(mas, lod, p1);
      AddPoint(mas, lod, p2);
    } else if (code == PrsSameLine && lod.npr == KindLin && e->nom == KindLin) {
      AddPoint(mas, lod, g.L.pl1());
      AddPoint(mas, lod, g.L.pl2());
    }
  }
}

void SwapTmas(Tmas& mas, int32_t i) {
  Pmas& a = mas.Items(i);
  Pmas& b = mas.Items(i + 1);
  std::swap(a.tp, b.tp);
}

void SortTmas(Tmas& mas, const Pnt& a, const Pnt& b) {
  const bool byX = std::fabs(a.xp - b.xp) >= Gpr().EpsRawn;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t i = 0; i + 1 < mas.Count(); ++i) {
      const Pnt& p = mas.Items(i).tp;
      const Pnt& q = mas.Items(i + 1).tp;
      if (byX ? p.xp > q.xp : p.yp > q.yp) {
        SwapTmas(mas, i);
        swapped = true;
      }
    }
  }
}

bool PntVKonture(const Pnt& pnt, const TOblBufer* list) {
  if (!list) return false;
  Primitiv lod;
  lod.npr = KindLin;
  lod.L = LIN{pnt.xp - 1e6, pnt.yp, pnt.xp + 1e6, pnt.yp};
  Tmas mas;
  // The point itself takes part in the sorting, marked main; swapping
  // moves positions only, so its mark is carried by position afterwards.
  mas.Add(pnt).main = true;
  bool naEl = false;
  PeresSloy(mas, list, lod, pnt, naEl, true, 0);
  if (naEl) return true;
  if (mas.Count() <= 1) return false;
  SortTmas(mas, lod.L.pl1(), lod.L.pl2());
  for (int32_t i = 0; i + 1 < mas.Count();) {
    if (RawnyPnt(mas.Items(i).tp, mas.Items(i + 1).tp))
      mas.Delete(i);
    else
      ++i;
  }
  while (mas.Count() > 0 && !RawnyPnt(mas.Items(0).tp, pnt))
    mas.Delete(0);
  return mas.Count() > 0 && mas.Count() % 2 == 0;
}

} // namespace orv
