/*
 * Cuts lines, circles and arcs with the elements of layers and works with the points found.
 * PeresSloy collects the intersections in a Tmas; the callers add the curve's own ends where it
 * has them, sort the points along the curve and pick the piece they need, or count them to tell
 * whether a point lies inside a contour. The rest builds tangents and equidistant curves and turns
 * 3D points. The cutting functions read the layer table of the drawing state, and PovorotPnt3
 * reads the angles and centre held by Povorot3, which must be set before points are turned.
 */
#include "draw2d/Typebuf.Peres.h"

#include <cmath>
#include <numbers>

#include "draw2d/geom.h"

namespace orv {

Pmas& Tmas::Items(int32_t i) const {
  if (i < 0 || i >= Count()) ListIndexError(i);
  return *FItems[static_cast<size_t>(i)];
}

// The reference stays valid while the list grows, since each point is allocated on its own.
Pmas& Tmas::Add(const Pnt& p) {
  auto m = std::make_unique<Pmas>();
  m->tp = p;
  FItems.push_back(std::move(m));
  return *FItems.back();
}

void Tmas::Delete(int32_t Index) {
  // Called only for its range check.
  Items(Index);
  FItems.erase(FItems.begin() + Index);
}

// Moves whole points, with fi and main, unlike SwapTmas, which moves positions only.
void Tmas::Exchange(int32_t i, int32_t j) {
  Items(i), Items(j);
  std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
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
  // The routines for mixed pairs take the circle before the line, the arc before the line and the
  // circle before the arc, so the operands change places with the kinds. Two lines give p1 only.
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

// For an arc, a point equal to the first one is dropped: DaiKusokDug enters the arc's start first,
// and a cut there must not enter it again.
void AddPoint(Tmas& mas, const Primitiv& lod, const Pnt& p) {
  if (lod.npr == KindDug && mas.Count() > 0 && RawnyPnt(p, mas.Items(0).tp)) return;
  mas.Add(p);
}

} // namespace

// Appends to mas and only ever sets naEl, so the caller clears it first and can gather several
// layers in turn. Blocks and splines are entered through their inner layer.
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
    // Reset for each element, because the intersection routine overwrites it.
    uint8_t code = kod;
    Pnt p1, p2;
    Intersect(e->nom, g, lod, code, p1, p2);
    // Keeps only points that lie on the element itself. If just the second point of an arc does,
    // it moves into p1, since a single result is read from there.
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
      // An element lying along the cutting line has no single crossing; both its ends are taken
      // instead.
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

// Sorts by x, or by y when a and b have nearly the same x, and always ascending. A segment from x
// = 10 to x = 0 cut at 4 comes out as 0, 4, 10, against its own direction.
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

// Casts a horizontal line through pnt and counts what lies from pnt to the right, pnt included, so
// an even count means inside. For a square from 0 to 10 and the point (5, 5) the x values are 0,
// 5, 10; 0 is dropped and two remain: inside. From (-5, 5) three remain: outside. A point on the
// contour counts as inside.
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
    // The index stays put after a deletion, so a longer run of equal points also shrinks to one.
    if (RawnyPnt(mas.Items(i).tp, mas.Items(i + 1).tp))
      mas.Delete(i);
    else
      ++i;
  }
  while (mas.Count() > 0 && !RawnyPnt(mas.Items(0).tp, pnt))
    mas.Delete(0);
  return mas.Count() > 0 && mas.Count() % 2 == 0;
}

namespace {

constexpr double Pi = std::numbers::pi;

Primitiv CurveOf(const LIN& l) {
  Primitiv r;
  r.npr = KindLin;
  r.L = l;
  return r;
}

// Cuts the curve with layer 0 and the current layer.
void CutWithWorkLayers(Tmas& mas, const Primitiv& curve, const Pnt& pnt) {
  TGprDat& g = Gpr();
  bool naEl = false;
  TOblBufer* l0 = g.TablSloev[0];
  TOblBufer* cur = g.TablSloev[g.TekSloy];
  PeresSloy(mas, l0, curve, pnt, naEl, true, 0);
  if (cur != l0) PeresSloy(mas, cur, curve, pnt, naEl, true, 0);
}

// Sorts ascending by fi, moving the points whole.
void SortByFi(Tmas& mas) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t i = 0; i + 1 < mas.Count(); ++i)
      if (mas.Items(i).fi > mas.Items(i + 1).fi) {
        mas.Exchange(i, i + 1);
        swapped = true;
      }
  }
}

double RadiusOf(const DUGA& d) {
  return RasstPnt(d.pl3(), d.pl1());
}

} // namespace

// With est false both results equal the given segment. For a segment A to B in sorting order with
// one crossing C, the points are A, C, B: seg becomes C to B and ostatok A to C. If the list also
// gives points at both ends, they are A, A, C, B, B, and the results are A to C and C to B.
void RazrezLin(LIN& seg, LIN& ostatok, const TOblBufer* list, bool& est) {
  ostatok = seg;
  est = false;
  Tmas mas;
  mas.Add(seg.pl1());
  bool naEl = false;
  PeresSloy(mas, list, CurveOf(seg), seg.pl1(), naEl, true, 0);
  if (mas.Count() < 2) return;
  mas.Add(seg.pl2());
  SortTmas(mas, seg.pl1(), seg.pl2());
  const int32_t n = mas.Count();
  est = n > 2;
  if (!est) return;
  seg = LIN::Of(mas.Items(1).tp, mas.Items(2).tp);
  ostatok = LIN::Of(mas.Items(n - 3).tp, mas.Items(n - 2).tp);
}

// Finds the piece between neighbouring cuts that holds pick. Without a cut, or with pick on no
// piece, kusok stays the whole segment and est is false.
void DaiKusokLin(const LIN& seg, LIN& kusok, const Pnt& pick, bool& est) {
  kusok = seg;
  est = false;
  Tmas mas;
  mas.Add(seg.pl1());
  CutWithWorkLayers(mas, CurveOf(seg), pick);
  if (mas.Count() < 2) return;
  mas.Add(seg.pl2());
  SortTmas(mas, seg.pl1(), seg.pl2());
  for (int32_t i = 0; i + 1 < mas.Count(); ++i) {
    const Pnt a = mas.Items(i).tp, b = mas.Items(i + 1).tp;
    if (RawnyPnt(a, b)) continue;
    if (PntNaLin(pick, LIN::Of(a, b))) {
      kusok = LIN::Of(a, b);
      est = true;
      return;
    }
  }
}

// Needs at least two cuts, as one does not divide a circle. On failure kusok is left as it came.
void DaiKusokOkr(const OKR& okr, DUGA& kusok, const Pnt& pick, bool& est) {
  est = false;
  Tmas mas;
  Primitiv curve;
  curve.npr = KindOkr;
  curve.O = okr;
  CutWithWorkLayers(mas, curve, pick);
  if (mas.Count() < 2) return;
  const Pnt c = okr.pl1();
  for (int32_t i = 0; i < mas.Count(); ++i)
    mas.Items(i).fi = UglPnt(c, mas.Items(i).tp);
  SortByFi(mas);
  // The first cut is repeated at the end to close the ring: cuts at 0, 90 and 200 degrees give the
  // pieces 0-90, 90-200 and 200-0.
  mas.Add(mas.Items(0).tp);
  for (int32_t i = 0; i + 1 < mas.Count(); ++i) {
    const Pnt a = mas.Items(i).tp, b = mas.Items(i + 1).tp;
    if (RawnyPnt(a, b)) continue;
    DUGA d;
    // A nonzero ORN runs with growing angle, which matches the order of the sort.
    d.ORN = 1;
    d.SetPl1(a), d.SetPl2(b), d.SetPl3(c);
    if (PntNaDug(pick, d)) {
      kusok = d;
      est = true;
      return;
    }
  }
}

void DaiKusokDug(const DUGA& dug, DUGA& kusok, const Pnt& pick, bool& est) {
  kusok = dug;
  est = false;
  Tmas mas;
  mas.Add(dug.pl1());
  Primitiv curve;
  curve.npr = KindDug;
  curve.D = dug;
  CutWithWorkLayers(mas, curve, pick);
  if (mas.Count() < 2) return;
  mas.Add(dug.pl2());
  mas.Items(0).fi = 0;
  // The key is the angle of the arc cut short at the point, not the polar angle, so the order
  // follows the arc's own direction even where the polar angle wraps round.
  for (int32_t i = 1; i < mas.Count(); ++i) {
    DUGA part = dug;
    part.SetPl2(mas.Items(i).tp);
    mas.Items(i).fi = UglDug(part);
  }
  SortByFi(mas);
  for (int32_t i = 0; i + 1 < mas.Count(); ++i) {
    const Pnt a = mas.Items(i).tp, b = mas.Items(i + 1).tp;
    if (RawnyPnt(a, b)) continue;
    DUGA d = dug;
    d.SetPl1(a), d.SetPl2(b);
    if (PntNaDug(pick, d)) {
      kusok = d;
      est = true;
      return;
    }
  }
}

// The tangent is as long as the radius and points the way the arc runs: it leaves the start point,
// or arrives at the end point. For centre (0, 0), start (2, 0) and nonzero ORN it goes from (2, 0)
// to (2, 2).
void KasatDug(const DUGA& dug, bool uNachala, LIN& kas) {
  const double r = RadiusOf(dug);
  const Pnt q = uNachala ? dug.pl1() : dug.pl2();
  const double a = UglPnt(dug.pl3(), q);
  const bool back = uNachala ? dug.ORN == 0 : dug.ORN != 0;
  const Pnt e = PntPoUglu(q, back ? a - Pi / 2 : a + Pi / 2, r);
  kas = uNachala ? LIN::Of(q, e) : LIN::Of(e, q);
}

void EkvidPrm(const Primitiv& lod, bool storona, Primitiv& res, double dist) {
  res = lod;
  // Stays 0 when no curve results, which is how the caller learns that the offset consumed the
  // arc's radius.
  res.npr = 0;
  if (lod.npr == KindLin) {
    double A = 0, B = 0, C = 0;
    UrawnLin(lod.L, A, B, C);
    // A and B need not be a unit normal, so the distance is scaled by their length: for A = 3, B =
    // 4 and dist 2, C changes by 10.
    const double s = dist * std::sqrt(A * A + B * B);
    C = storona ? C - s : C + s;
    LIN f1, f2;
    PerpendKUrawn(lod.L.pl1(), A, B, C, f1);
    PerpendKUrawn(lod.L.pl2(), A, B, C, f2);
    res.npr = KindLin;
    res.L = LIN::Of(f1.pl2(), f2.pl2());
    return;
  }
  LIN kas;
  KasatDug(lod.D, true, kas);
  double A = 0, B = 0, C = 0;
  UrawnLin(kas, A, B, C);
  const double s = std::sqrt(A * A + B * B);
  const double r = RadiusOf(lod.D);
  // Moves the start tangent half a radius to the chosen side to see whether that side is outward.
  // For radius 10 the centre is then 15 away (outward) or 5 (inward), so dist 3 gives radius 13 or
  // 7.
  C = storona ? C - s * 0.5 * r : C + s * 0.5 * r;
  const Pnt c = lod.D.pl3();
  const double d = std::fabs(A * c.xp + B * c.yp + C) / s;
  const double R = d >= r ? r + dist : r - dist;
  if (!(R > 0)) return;
  res.npr = KindDug;
  res.D = lod.D;
  res.D.SetPl1(PntPoUglu(c, UglPnt(c, lod.D.pl1()), R));
  res.D.SetPl2(PntPoUglu(c, UglPnt(c, lod.D.pl2()), R));
}

// Offsets the curve to the side on which p lies. For a circle of radius 10 and dist 3, a point 12
// from the centre gives 13, one 4 away gives 7.
void EkvidPrmPnt(const Pnt& p, const Primitiv& lod, Primitiv& res, double dist) {
  if (dist == 0) {
    res = lod;
    return;
  }
  if (lod.npr == KindOkr) {
    const bool outside = RasstPnt(p, lod.O.pl1()) >= lod.O.RO;
    res.O.XOC = lod.O.XOC;
    res.O.YOC = lod.O.YOC;
    res.O.RO = outside ? lod.O.RO + dist : lod.O.RO - dist;
    return;
  }
  // A line is tested against p itself. An arc is tested by its start tangent against its centre,
  // which finds the inward side; the choice is turned round when p lies outside.
  LIN ref = lod.L;
  Pnt at = p;
  bool outside = false;
  if (lod.npr != KindLin) {
    KasatDug(lod.D, true, ref);
    at = lod.D.pl3();
    outside = RasstPnt(p, at) > RadiusOf(lod.D);
  }
  double A = 0, B = 0, C = 0;
  UrawnLin(ref, A, B, C);
  const double b = dist * std::sqrt(A * A + B * B);
  const double plus = std::fabs(A * at.xp + B * at.yp + C + b);
  const double minus = std::fabs(A * at.xp + B * at.yp + C - b);
  // storona true moves C down by the offset: the "minus" line.
  bool storona = minus < plus;
  if (outside) storona = !storona;
  EkvidPrm(lod, storona, res, dist);
}

void Vector4(TVector4& v, double x, double y, double z, double w) {
  v = {x, y, z, w};
}

double Skalar4(const TVector4& a, const TVector4& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

void SwapDouble(double& a, double& b) {
  std::swap(a, b);
}

// One state for the whole program: a change affects every later PovorotPnt3 call.
TPovorot3& Povorot3() {
  static TPovorot3 state;
  return state;
}

namespace {
// Turns the pair (a, b) by t in polar form: a = r cos, b = r sin.
void TurnPair(double& a, double& b, double t) {
  const double r = std::sqrt(a * a + b * b);
  const double f = std::atan2(b, a) + t;
  a = r * std::cos(f);
  b = r * std::sin(f);
}
} // namespace

// Turns about X, then Y, then Z; the order matters. The work is done in a frame with x = -yp and y
// = xp, and TochkaPov is given in that frame. With the centre at zero and a Z turn of Pi / 2, (1,
// 0, 0) becomes (0, 1, 0).
void PovorotPnt3(const Pnt3& src, Pnt3& dst) {
  const TPovorot3& s = Povorot3();
  if (s.UgolPovX == 0 && s.UgolPovY == 0 && s.UgolPovZ == 0) {
    dst = src;
    return;
  }
  const double x1 = -src.yp, y1 = src.xp;
  double u = x1 - s.TochkaPov.xp, v = y1 - s.TochkaPov.yp, w = src.zp - s.TochkaPov.zp;
  if (s.UgolPovX != 0) TurnPair(w, v, s.UgolPovX);
  if (s.UgolPovY != 0) TurnPair(u, w, s.UgolPovY);
  if (s.UgolPovZ != 0) TurnPair(u, v, s.UgolPovZ);
  const double X = u + s.TochkaPov.xp, Y = v + s.TochkaPov.yp;
  dst = Pnt3{Y, -X, s.TochkaPov.zp + w};
}

} // namespace orv
