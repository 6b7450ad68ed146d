#include "commands2d/KomKontur.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "base/Localization.h"
#include "commands2d/KomKontur.Tolerances.h"
#include "doc2d/ContourChain.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/Search2D.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

// The kinds the picks search.
const TKindSet& PointModeKinds() {
  static const TKindSet kinds{KindLin, KindOkr, KindDug, KindSplain, 16, 33, 60};
  return kinds;
}
const TKindSet& LengthElementKinds() {
  static const TKindSet kinds{KindLin, KindOkr, KindDug, KindSplain, 16, 33};
  return kinds;
}
const TKindSet& TextKinds() {
  static const TKindSet kinds{0, KindText};
  return kinds;
}
// The structure kinds whose inner lists element mode takes whole.
constexpr uint8_t SplainLines = KindSplain;
constexpr uint8_t ArcStructure = 26;

// ---- plane helpers ----

double RadiusOf(const DUGA& d) {
  return RasstPnt(d.pl3(), d.pl1());
}

// The sweep from a to b about c in the direction (counter-clockwise when
// ccw), in [0, 2pi); 0 when the points coincide.
double SweepBetween(const Pnt& c, const Pnt& a, const Pnt& b, bool ccw) {
  if (RawnyPnt(a, b)) return 0;
  const double s = UglPnt(c, a), e = UglPnt(c, b);
  double w = ccw ? e - s : s - e;
  if (w < 0) w += TwoPi;
  return w;
}

// The sweep of the cut: the arc from a to b in the direction, a sweep that
// rounds to 360 whole degrees counting as 0.
double CutSweep(const Pnt& c, const Pnt& a, const Pnt& b, bool ccw) {
  DUGA d;
  d.ORN = ccw ? 1 : 0;
  d.SetPl1(a);
  d.SetPl2(b);
  d.SetPl3(c);
  const double w = UglDug(d);
  return RadToGrad(w) == 360 ? 0 : w;
}

// A direction in whole degrees, 360 counting as 0.
int32_t WholeDegrees(double angle) {
  const int32_t g = RadToGrad(angle);
  return g == 360 ? 0 : g;
}

double PieceLength(const Primitiv& p) {
  if (p.npr == KindLin) return RasstPnt(p.L.pl1(), p.L.pl2());
  if (p.npr == KindOkr) return TwoPi * p.O.RO;
  return UglDug(p.D) * RadiusOf(p.D);
}

Pnt PieceStart(const Primitiv& p) {
  return p.npr == KindLin ? p.L.pl1() : p.D.pl1();
}

Pnt PieceEnd(const Primitiv& p) {
  return p.npr == KindLin ? p.L.pl2() : p.D.pl2();
}

void SetPieceEnd(Primitiv& p, const Pnt& e) {
  if (p.npr == KindLin)
    p.L.SetPl2(e);
  else
    p.D.SetPl2(e);
}

// The box the piece lies in: a segment's ends; a circle; an arc's ends and
// the points of its circle on the axes through the centre that it passes.
void PieceBox(const Primitiv& p, Pnt& lo, Pnt& hi) {
  if (p.npr == KindLin) {
    lo = {std::min(p.L.xl1, p.L.xl2), std::min(p.L.yl1, p.L.yl2)};
    hi = {std::max(p.L.xl1, p.L.xl2), std::max(p.L.yl1, p.L.yl2)};
    return;
  }
  const Pnt c = p.npr == KindOkr ? p.O.pl1() : p.D.pl3();
  const double r = p.npr == KindOkr ? std::fabs(p.O.RO) : RadiusOf(p.D);
  if (p.npr == KindOkr) {
    lo = {c.xp - r, c.yp - r};
    hi = {c.xp + r, c.yp + r};
    return;
  }
  const Pnt s = p.D.pl1(), e = p.D.pl2();
  lo = {std::min(s.xp, e.xp), std::min(s.yp, e.yp)};
  hi = {std::max(s.xp, e.xp), std::max(s.yp, e.yp)};
  const bool ccw = p.D.ORN != 0;
  const double start = UglPnt(c, s), sweep = UglDug(p.D);
  for (int k = 0; k < 4; ++k) {
    const double a = k * Pi / 2;
    double w = ccw ? a - start : start - a;
    if (w < 0) w += TwoPi;
    if (w > sweep) continue;
    const Pnt q{c.xp + r * std::cos(a), c.yp + r * std::sin(a)};
    lo = {std::min(lo.xp, q.xp), std::min(lo.yp, q.yp)};
    hi = {std::max(hi.xp, q.xp), std::max(hi.yp, q.yp)};
  }
}

// (x - x0) sin(-a) + (y - y0) cos(-a) < 0: the point lies to the right of
// the ray from o at angle a.
bool RightOfRay(const Pnt& p, const Pnt& o, double a) {
  return (p.xp - o.xp) * std::sin(-a) + (p.yp - o.yp) * std::cos(-a) < 0;
}

// The tangent direction of the arc at one of its ends: at the end pointing
// back along the arc (forward false) or at the start pointing forward. The
// point of the arc a little along it (the whole sweep up to pi/2, else a
// share of it) is projected onto the tangent line at that end.
double TangentDirection(const DUGA& d, bool forward) {
  const Pnt c = d.pl3();
  const Pnt at = forward ? d.pl1() : d.pl2();
  const double r = RadiusOf(d);
  const double sweep = UglDug(d);
  const double g = sweep <= Pi / 2 ? sweep : KonturTangentShare * sweep;
  const bool ccw = d.ORN != 0;
  const double a = UglPnt(c, at) + (forward == ccw ? g : -g);
  const Pnt q = PntPoUglu(c, a, r);
  if (!(r > 0)) return UglPnt(at, q);
  const Pnt u = (at - c) / r;
  const double t = (q.xp - at.xp) * u.xp + (q.yp - at.yp) * u.yp;
  return UglPnt(at, q - u * t);
}

// The chord direction of the arc at one of its ends, towards the point a
// short step along it: the arc's sweep divided by the number of chords the
// distance between its ends calls for at a height of 0.1.
double ChordDirection(const DUGA& d, bool forward) {
  const Pnt c = d.pl3();
  const Pnt at = forward ? d.pl1() : d.pl2();
  const double r = RadiusOf(d);
  const double chord = RasstPnt(d.pl1(), d.pl2());
  double n = 1;
  if (chord > KonturEpsClose) n = std::nearbyint(Pi / std::acos(1 - KonturEpsClose / chord));
  if (!(n >= 1)) n = 1;
  // The arc's own sweep: the difference of the end angles would count the
  // wrong way round an arc that passes the zero direction.
  const double A = UglDug(d) / n;
  const bool ccw = d.ORN != 0;
  const double a = UglPnt(c, at) + (forward == ccw ? A : -A);
  return UglPnt(at, PntPoUglu(c, a, r));
}

// ---- the contour elements ----

struct TKonturElem {
  const TElement* E = nullptr;
  Primitiv G; // npr and the geometry
};

template <class F> void VisitElement(const TElement* e, F& f) {
  if (e->TmpNotWidim) return;
  if (const TOblBufer* inner = e->InnerLayer()) {
    if (!HasInnerElements(e->nom) || IsRamka(e)) return;
    for (int32_t j = 0; j < inner->Count(); ++j)
      VisitElement(inner->Items(j), f);
    return;
  }
  if (!IsPrimitiveCurve(e->nom) || !InLinstr(e->tipl)) return;
  TKonturElem k;
  k.E = e;
  k.G.npr = e->nom;
  e->DaiGeom(k.G);
  f(k);
}

// Every contour element that may meet the box, in the order of the layers
// and of their elements. A layer the spatial index serves gives the
// elements whose boxes meet; the others give all of theirs.
template <class F> void ForEachKonturElement(const Pnt& lo, const Pnt& hi, F f) {
  TOblWid* view = Gpr().TekWid;
  if (!view) return;
  std::vector<int32_t> hits;
  for (int32_t i = 1; i < view->Count(); ++i) {
    TOblBufer* layer = view->Items(i);
    if (!layer->Dostup || layer->Count() == 0) continue;
    if (!SpatialIndexEnabled() || layer->Count() < IndexMinCount) {
      for (int32_t k = 0; k < layer->Count(); ++k)
        VisitElement(layer->Items(k), f);
      continue;
    }
    hits.clear();
    layer->ScanBox(lo, hi, [&](int32_t k, TElement*) { hits.push_back(k); });
    std::sort(hits.begin(), hits.end());
    for (int32_t k : hits)
      VisitElement(layer->Items(k), f);
  }
}

bool HaveView() {
  const TGprDat& g = Gpr();
  return g.TekOkn && g.TekWid;
}

// The crossings of the piece with the element (on both of them): 0, 1 or
// 2 points; code is the routine's answer.
int32_t Crossings(const Primitiv& p, const Primitiv& e, Pnt out[2], uint8_t& code) {
  code = 0;
  Pnt a, b;
  if (p.npr == KindLin) {
    if (e.npr == KindLin) {
      PeresLinLin(p.L, e.L, code, a);
      b = a;
    } else if (e.npr == KindOkr) {
      PeresLinOkr(e.O, p.L, code, a, b);
    } else {
      PeresLinDug(e.D, p.L, code, a, b);
    }
  } else if (p.npr == KindOkr) {
    if (e.npr == KindLin)
      PeresLinOkr(p.O, e.L, code, a, b);
    else if (e.npr == KindOkr)
      PeresOkrOkr(p.O, e.O, code, a, b);
    else
      PeresOkrDug(p.O, e.D, code, a, b);
  } else {
    if (e.npr == KindLin)
      PeresLinDug(p.D, e.L, code, a, b);
    else if (e.npr == KindOkr)
      PeresOkrDug(e.O, p.D, code, a, b);
    else
      PeresDugDug(p.D, e.D, code, a, b);
  }
  if (code == PrsOne) {
    out[0] = a;
    return 1;
  }
  if (code == PrsTwo) {
    out[0] = a;
    out[1] = b;
    return 2;
  }
  return 0;
}

// ---- cutting ----

class TCut {
public:
  explicit TCut(Primitiv& p) : P(p) {
    if (P.npr == KindLin) {
      FRef = WholeDegrees(UglPnt(P.L.pl2(), P.L.pl1()));
      FStart = RasstPnt(P.pl, P.L.pl1());
      FEnd = RasstPnt(P.pl, P.L.pl2());
    } else if (P.npr == KindDug) {
      ArcMeasures();
    }
  }

  // The crossings with one element.
  void Element(const Pnt* x, int32_t n) {
    if (P.npr == KindOkr) {
      Circle(x, n);
      return;
    }
    for (int32_t i = 0; i < n; ++i)
      Apply(x[i]);
  }

private:
  void Apply(const Pnt& x) {
    if (P.npr == KindLin)
      Line(x);
    else if (P.npr == KindDug)
      Arc(x);
  }

  void Line(const Pnt& x) {
    if (RawnyPnt(x, P.L.pl1()) || RawnyPnt(x, P.L.pl2())) return;
    int32_t diff = std::abs(WholeDegrees(UglPnt(P.pl, x)) - FRef);
    // Directions are compared round the circle: 359 and 0 are one degree
    // apart.
    diff = std::min(diff, 360 - diff);
    const double d = RasstPnt(P.pl, x);
    if (diff >= 90) {
      if (d < FEnd) P.L.SetPl2(x), FEnd = d;
    } else if (d < FStart) {
      P.L.SetPl1(x), FStart = d;
    }
  }

  // The first single crossing is kept; two crossings make the circle the
  // arc from the first through pl to the second, and a kept one is then
  // applied to the arc.
  void Circle(const Pnt* x, int32_t n) {
    if (n == 2 && !RawnyPnt(x[0], x[1])) {
      if (ToArc(x[0], x[1]) && FKept) Arc(FKeptAt);
      return;
    }
    if (n == 0) return;
    if (!FKept) {
      FKept = true;
      FKeptAt = x[0];
    } else if (!RawnyPnt(FKeptAt, x[0])) {
      ToArc(FKeptAt, x[0]);
    }
  }

  bool ToArc(const Pnt& first, const Pnt& second) {
    DUGA d;
    if (!DugPo3Pnt(first, P.pl, second, d)) return false;
    P.npr = KindDug;
    P.D = d;
    ArcMeasures();
    return true;
  }

  void ArcMeasures() {
    const bool ccw = P.D.ORN != 0;
    FStart = CutSweep(P.D.pl3(), P.pl, P.D.pl1(), !ccw);
    FEnd = CutSweep(P.D.pl3(), P.pl, P.D.pl2(), ccw);
  }

  void Arc(const Pnt& x) {
    const Pnt s = P.D.pl1();
    if (RawnyPnt(x, s) || RawnyPnt(x, P.D.pl2())) return;
    const bool ccw = P.D.ORN != 0;
    bool startSide = false;
    if (std::fabs(P.pl.xp - s.xp) >= KonturSideUnit || std::fabs(P.pl.yp - s.yp) >= KonturSideUnit) {
      DUGA t;
      if (DugPo3Pnt(P.pl, x, s, t)) startSide = (t.ORN != 0) == !ccw;
    }
    const double w = CutSweep(P.D.pl3(), P.pl, x, startSide ? !ccw : ccw);
    if (startSide) {
      if (w < FStart) P.D.SetPl1(x), FStart = w;
    } else if (w < FEnd) {
      P.D.SetPl2(x), FEnd = w;
    }
  }

  Primitiv& P;
  int32_t FRef = 0;
  double FStart = 0, FEnd = 0;
  bool FKept = false;
  Pnt FKeptAt;
};

// ---- the walk ----

class TTrace {
public:
  TTrace(const Pnt& start, int32_t direction) : FStart(start), FDirection(direction) {}

  // One step on C; true when the walk ends. LastEnd is the end of the
  // piece added.
  bool Step(Primitiv& C) {
    const double length = PieceLength(C);
    FBest = length + KonturEpsStep;
    FCands.AllClear();
    FContinued = false;
    FContinuation = -1;
    Pnt lo, hi;
    PieceBox(C, lo, hi);
    ForEachKonturElement(lo, hi, [&](const TKonturElem& e) { Element(C, e); });
    if (FCands.Count() == 0) {
      AddTracePiece(C);
      LastEnd = PieceEnd(C);
      return true;
    }
    const Pnt J = PieceStart(FCands.Items(0).El);
    SetPieceEnd(C, J);
    AddTracePiece(C);
    LastEnd = J;
    if (std::fabs(J.xp - FStart.xp) < KonturEpsClose && std::fabs(J.yp - FStart.yp) < KonturEpsClose) return true;
    C = Choose(C);
    return false;
  }

  Pnt LastEnd;

  // The trace adds a piece cut about its middle.
  static void AddTracePiece(const Primitiv& piece) {
    Primitiv p = piece;
    if (p.npr == KindLin)
      p.pl = SeredinaLin(p.L);
    else if (p.npr == KindOkr)
      p.pl = {p.O.XOC, p.O.YOC + p.O.RO};
    else
      p.pl = SeredinaDug(p.D);
    FindKonturPiece(p);
    AddKonturPiece(p);
  }

private:
  void Element(const Primitiv& C, const TKonturElem& e) {
    Pnt x[2];
    const int32_t n = StepCrossings(C, e.G, x);
    for (int32_t i = 0; i < n; ++i) {
      const double s = Along(C, x[i]);
      if (s <= KonturEpsStep) continue;
      if (s < FBest - KonturEpsJunction) {
        FCands.AllClear();
        FBest = s;
        FContinued = false;
        FContinuation = -1;
      } else if (!(std::fabs(s - FBest) < KonturEpsJunction)) {
        continue;
      }
      if (!FContinued) {
        Continuation(C, x[i]);
        FContinued = true;
      }
      Branches(e, x[i]);
    }
  }

  // The crossings of the current piece with a contour element, with the
  // rules for elements that only touch its end.
  static int32_t StepCrossings(const Primitiv& C, const Primitiv& e, Pnt x[2]) {
    uint8_t code = 0;
    const int32_t n = Crossings(C, e, x, code);
    if (n > 0) return n;
    const Pnt end = PieceEnd(C);
    const bool eStarts = e.npr != KindOkr && RawnyPnt(PieceStart(e), end);
    const bool eEnds = e.npr != KindOkr && RawnyPnt(PieceEnd(e), end);
    bool touches = false;
    if (C.npr == KindLin && e.npr == KindLin) {
      if (code == PrsParallel || code == PrsSameLine) {
        // E continues C in the same direction from C's end.
        const double dir = UglPnt(C.L.pl1(), C.L.pl2());
        touches = (eStarts && RawnyChisla(UglPnt(e.L.pl1(), e.L.pl2()), dir)) ||
                  (eEnds && RawnyChisla(UglPnt(e.L.pl2(), e.L.pl1()), dir));
      }
    } else if (C.npr == KindDug && e.npr == KindDug && (code == PrsSameCircle || code == PrsParallel)) {
      // E continues C in the same sense of rotation.
      const bool same = (e.D.ORN != 0) == (C.D.ORN != 0);
      touches = (eStarts && same) || (eEnds && !same);
    } else if (e.npr != KindOkr) {
      touches = eStarts || eEnds;
    }
    if (!touches) return 0;
    x[0] = end;
    return 1;
  }

  // The distance of a point of C from C's start, along C.
  static double Along(const Primitiv& C, const Pnt& p) {
    if (C.npr == KindLin) return RasstPnt(C.L.pl1(), p);
    return SweepBetween(C.D.pl3(), C.D.pl1(), p, C.D.ORN != 0) * RadiusOf(C.D);
  }

  void AddLine(const Primitiv& from, const Pnt& a, const Pnt& b) {
    if (!(RasstPnt(a, b) > KonturEpsStep)) return;
    Primitiv p = Candidate(from, KindLin);
    p.L = LIN::Of(a, b);
    FCands.AddN(p);
  }

  void AddArc(const Primitiv& from, const Pnt& c, const Pnt& a, const Pnt& b, bool ccw) {
    DUGA d;
    d.ORN = ccw ? 1 : 0;
    d.SetPl1(a);
    d.SetPl2(b);
    d.SetPl3(c);
    if (!(SweepBetween(c, a, b, ccw) * RadiusOf(d) > KonturEpsJunction)) return;
    Primitiv p = Candidate(from, KindDug);
    p.D = d;
    FCands.AddN(p);
  }

  static Primitiv Candidate(const Primitiv& from, uint8_t kind) {
    Primitiv p;
    p.npr = kind;
    p.ColorPr = from.ColorPr;
    p.tl = from.tl;
    p.Width = from.Width;
    p.tns = p.tks = 0;
    return p;
  }

  // C beyond the junction.
  void Continuation(const Primitiv& C, const Pnt& x) {
    const int32_t before = FCands.Count();
    if (C.npr == KindLin)
      AddLine(C, x, C.L.pl2());
    else
      AddArc(C, C.D.pl3(), x, C.D.pl2(), C.D.ORN != 0);
    FContinuation = FCands.Count() > before ? before : -1;
  }

  // The ways along the element from the junction.
  void Branches(const TKonturElem& e, const Pnt& x) {
    Primitiv from;
    from.ColorPr = e.E->ColorEl;
    from.tl = e.E->tipl;
    from.Width = e.E->tolst;
    const Primitiv& g = e.G;
    if (g.npr == KindLin) {
      AddLine(from, x, g.L.pl1());
      AddLine(from, x, g.L.pl2());
    } else if (g.npr == KindOkr) {
      const Pnt c = g.O.pl1();
      const double a = UglPnt(c, x);
      AddArc(from, c, x, PntPoUglu(c, a - KonturCircleGap, g.O.RO), true);
      AddArc(from, c, x, PntPoUglu(c, a + KonturCircleGap, g.O.RO), false);
    } else {
      AddArc(from, g.D.pl3(), x, g.D.pl1(), g.D.ORN == 0);
      AddArc(from, g.D.pl3(), x, g.D.pl2(), g.D.ORN != 0);
    }
  }

  // The candidate that turns most to the right (direction 1) or to the left
  // at the junction; the earlier of equals.
  Primitiv Choose(const Primitiv& C) {
    const bool cArc = C.npr == KindDug;
    const double bTangent = cArc ? TangentDirection(C.D, false) : UglPnt(C.L.pl2(), C.L.pl1());
    const double bChord = cArc ? ChordDirection(C.D, false) : bTangent;
    bool chord = false;
    int32_t best = -1;
    double bestMu = 0;
    for (int32_t i = 0; i < FCands.Count(); ++i) {
      TPrim& t = FCands.Items(i);
      const bool dArc = t.El.npr == KindDug;
      if (i == FContinuation) {
        // C going on is straight on: its tangents always meet at pi, and
        // chords over it would turn it by half its sweep.
        t.mu = Pi;
        if (best < 0 || (FDirection == 1 ? t.mu > bestMu : t.mu < bestMu)) best = i, bestMu = t.mu;
        continue;
      }
      double b = chord ? bChord : bTangent;
      double d = dArc ? TangentDirection(t.El.D, true) : UglPnt(t.El.L.pl1(), t.El.L.pl2());
      double mu = std::fabs(b - d);
      if (mu < KonturEpsTurn || std::fabs(mu - Pi) < KonturEpsTurn) {
        if (cArc) chord = true, b = bChord;
        if (dArc) d = ChordDirection(t.El.D, true);
        mu = std::fabs(b - d);
      }
      if (b < d) mu = TwoPi - mu;
      t.mu = mu;
      if (best < 0 || (FDirection == 1 ? mu > bestMu : mu < bestMu)) best = i, bestMu = mu;
    }
    return FCands.Items(best).El;
  }

  Pnt FStart;
  int32_t FDirection;
  double FBest = 0;
  bool FContinued = false;
  int32_t FContinuation = -1; // C's own continuation among the candidates
  TMprim FCands;
};

// Whether the search for texts and structures ({0, 5}) can find anything
// nearer to P than dist: some element that search could answer with lies
// in a box within dist of P. Segments, circles, arcs, points and hatches
// are never its answer. Without the spatial index every search is made.
bool OtherKindsWithin(const Pnt& P, double dist) {
  TOblWid* view = Gpr().TekWid;
  if (!view || !SpatialIndexEnabled() || !std::isfinite(dist)) return true;
  const double d = dist + Gpr().EpsRawn;
  bool any = false;
  for (int32_t i = 1; i < view->Count() && !any; ++i) {
    TOblBufer* layer = view->Items(i);
    if (layer->NotWork() || !layer->Dostup) continue;
    layer->ScanBox(P - Pnt{d, d}, P + Pnt{d, d}, [&](int32_t, TElement* e) {
      if (!(IsPrimitiveCurve(e->nom) || e->nom == KindPnt || e->nom == KindStrih)) any = true;
    });
  }
  return any;
}

bool EqualPiece(const Primitiv& a, const Primitiv& b) {
  switch (b.npr) {
  case KindLin:
    return (RawnyPnt(a.L.pl1(), b.L.pl1()) && RawnyPnt(a.L.pl2(), b.L.pl2())) ||
           (RawnyPnt(a.L.pl1(), b.L.pl2()) && RawnyPnt(a.L.pl2(), b.L.pl1()));
  case KindOkr: return RawnyPnt(a.O.pl1(), b.O.pl1()) && std::fabs(a.O.RO - b.O.RO) < Gpr().EpsRawn;
  case KindDug: {
    if (!RawnyPnt(a.D.pl3(), b.D.pl3())) return false;
    const bool same = (a.D.ORN != 0) == (b.D.ORN != 0);
    return (same && RawnyPnt(a.D.pl1(), b.D.pl1()) && RawnyPnt(a.D.pl2(), b.D.pl2())) ||
           (!same && RawnyPnt(a.D.pl1(), b.D.pl2()) && RawnyPnt(a.D.pl2(), b.D.pl1()));
  }
  case KindText: return RawnyPnt(a.pl, b.pl) && a.tt.txt == b.tt.txt;
  default: return false;
  }
}

// Element mode on a spline (its segments) or a kind-26 structure (its
// arcs): every inner element of that kind, cut about its middle and added.
void AddInnerPieces(const Primitiv& found) {
  if (!found.OblAdres || found.adres < 0 || found.adres >= found.OblAdres->Count()) return;
  const TOblBufer* inner = found.OblAdres->Items(found.adres)->InnerLayer();
  if (!inner) return;
  const uint8_t kind = found.ins == SplainLines ? KindLin : KindDug;
  for (int32_t j = 0; j < inner->Count(); ++j) {
    if (inner->Items(j)->nom != kind) continue;
    Primitiv p;
    inner->dai_lod(j, p);
    p.ins = 0;
    p.pl = kind == KindLin ? SeredinaLin(p.L) : SeredinaDug(p.D);
    FindKonturPiece(p);
    AddKonturPiece(p);
  }
}

} // namespace

// ---- TMprim ----

TPrim& TMprim::Items(int32_t i) const {
  if (i < 0 || i >= Count()) ListIndexError(i);
  return *FItems[static_cast<size_t>(i)];
}

void TMprim::AddN(const Primitiv& p) {
  auto item = std::make_unique<TPrim>();
  item->El = p;
  FItems.push_back(std::move(item));
}

// ---- cutting and adding ----

void FindKonturPiece(Primitiv& piece) {
  if (!HaveView()) return;
  if (piece.npr != KindLin && piece.npr != KindOkr && piece.npr != KindDug) return;
  Pnt lo, hi;
  PieceBox(piece, lo, hi);
  TCut cut(piece);
  ForEachKonturElement(lo, hi, [&](const TKonturElem& e) {
    Pnt x[2];
    uint8_t code = 0;
    const int32_t n = Crossings(piece, e.G, x, code);
    if (n > 0) cut.Element(x, n);
  });
}

void AddKonturPiece(const Primitiv& piece) {
  TGprDat& g = Gpr();
  TOblBufer* buffer = g.WydBufer;
  if (!buffer) return;
  const uint8_t k = piece.npr;
  if (k != KindLin && k != KindOkr && k != KindDug && k != KindText) return;
  Primitiv near;
  FindNearestElement(buffer, TKindSet{k}, piece.pl, near);
  if (near.npr == k && EqualPiece(near, piece)) {
    buffer->Zaswet(near.adres, !near.jrk_swet);
    return;
  }
  const bool drawn = !g.NeRisovat;
  const int32_t before = buffer->Count();
  {
    TGprGuard<bool> quiet(g.NeRisovat, true);
    switch (k) {
    case KindLin: NewLin(buffer, piece.ColorPr, piece.tl, piece.tns, piece.tks, piece.Width, piece.L); break;
    case KindOkr: NewOkr(buffer, piece.ColorPr, piece.tl, piece.Width, piece.O); break;
    case KindDug: NewDug(buffer, piece.ColorPr, piece.tl, piece.tns, piece.tks, piece.Width, piece.D); break;
    default: {
      const StrTxtNew& t = piece.tt;
      NewTextEl(buffer, piece.ColorPr, t.naksim, t.nakstr, t.hsim, t.sug, t.gde_tp, t.zerk, t.tp, t.txt);
    }
    }
  }
  if (drawn && buffer->Count() > before) buffer->Zaswet(buffer->Count() - 1, true);
}

// ---- tracing ----

void TraceKontur(int32_t mode, const Primitiv& found, const Pnt& click, bool& closed) {
  closed = false;
  if (!HaveView()) return;
  Primitiv W = found;
  W.ins = 0;
  Primitiv whole = W;
  FindKonturPiece(W);
  if (W.npr == KindOkr) {
    closed = true;
    AddKonturPiece(W);
    return;
  }
  if (W.npr != KindLin && W.npr != KindDug) return;
  const bool fromCircle = whole.npr == KindOkr;
  Pnt restore;
  if (W.npr == KindLin) {
    // From the crossing nearer to pl through pl to the far end.
    if (RasstPnt(W.pl, W.L.pl2()) < RasstPnt(W.pl, W.L.pl1())) {
      W.L = LIN::Of(W.L.pl2(), W.L.pl1());
      whole.L = LIN::Of(whole.L.pl2(), whole.L.pl1());
    }
    W.L.SetPl2(whole.L.pl2());
  } else if (fromCircle) {
    // Almost the whole way round from the first crossing.
    const Pnt c = whole.O.pl1();
    const double a = UglPnt(c, W.D.pl1());
    W.D.SetPl2(PntPoUglu(c, W.D.ORN != 0 ? a - KonturCircleGap : a + KonturCircleGap, whole.O.RO));
    restore = W.D.pl1();
  } else {
    const Pnt c = W.D.pl3();
    const bool ccw = W.D.ORN != 0;
    if (SweepBetween(c, W.pl, W.D.pl2(), ccw) < SweepBetween(c, W.D.pl1(), W.pl, ccw)) {
      for (DUGA* d : {&W.D, &whole.D}) {
        const Pnt s = d->pl1();
        d->SetPl1(d->pl2());
        d->SetPl2(s);
        d->ORN = d->ORN != 0 ? 0 : 1;
      }
    }
    W.D.SetPl2(whole.D.pl2());
  }

  int32_t direction = mode == 2 ? 2 : 1;
  if (mode == 4) {
    bool right;
    if (W.npr == KindLin) {
      right = RightOfRay(click, whole.L.pl1(), UglPnt(whole.L.pl1(), whole.L.pl2()));
    } else {
      // The ray runs against the travel: the answers are exchanged.
      double a = UglPnt(W.D.pl3(), W.pl) + (W.D.ORN != 0 ? -Pi / 2 : Pi / 2);
      if (a < 0) a += TwoPi;
      if (a >= TwoPi) a -= TwoPi;
      right = !RightOfRay(click, W.pl, a);
    }
    direction = right ? 1 : 2;
  }

  const Pnt start = PieceStart(W);
  TTrace trace(start, direction);
  Primitiv C = W;
  trace.LastEnd = PieceEnd(C);
  for (int32_t step = 0; step < KonturMaxSteps; ++step) {
    const Pnt centre = C.npr == KindDug ? C.D.pl3() : Pnt{};
    const bool wasArc = C.npr == KindDug;
    if (trace.Step(C)) break;
    // The circle's own continuation closes on the first crossing.
    if (step == 0 && fromCircle && wasArc && C.npr == KindDug && RawnyPnt(C.D.pl3(), centre)) C.D.SetPl2(restore);
  }
  closed = RawnyPnt(trace.LastEnd, start);
  if (!closed) DrawXorCross(trace.LastEnd);
}

// ---- the pick ----

void KonturPickProc(IKonturCommand& command, int32_t draw) {
  TGprDat& g = Gpr();
  TCommandState2D& s = CommandState2D();
  TcmCommand& c = command.KonturCommand();
  if (draw != 0 && s.Click && g.TekOkn && g.TekWid) {
    const Pnt P = s.Point;
    if (c.SubCommand == 1) {
      Primitiv found;
      g.TekWid->FindPrm(PointModeKinds(), P, found, false);
      if (found.npr == 0) {
        command.SetZamknut(false);
      } else if (RawnyPnt(found.pl, P)) {
        TcmCommand::Error(TranslateStr(KonturNotInAreaMessage));
      } else {
        bool closed = false;
        TraceKontur(4, found, P, closed);
        command.SetZamknut(closed);
      }
    } else if (c.SubCommand == 5) {
      const bool length = command.IsLengthCommand();
      Primitiv found;
      g.TekWid->FindPrm(length ? LengthElementKinds() : PointModeKinds(), P, found, false);
      if (!length && (found.npr == 0 || OtherKindsWithin(P, found.MIN))) {
        Primitiv text;
        g.TekWid->FindPrm(TextKinds(), P, text, false);
        if (text.npr != 0 && text.MIN < found.MIN) found = text;
      }
      if (found.npr != 0) {
        if (found.ins == SplainLines || found.ins == ArcStructure) {
          AddInnerPieces(found);
        } else {
          Primitiv p = found;
          FindKonturPiece(p);
          AddKonturPiece(p);
        }
      }
    }
    const double total = GetElementsLength(g.WydBufer, true);
    command.SetDlkontur(total);
    if (command.IsLengthCommand()) command.SetLengthField(total);
  }
  if (c.CmdFinish) {
    if (c.CmdCancel) {
      UnhighlightBuffer(g.WydBufer);
      ClearSelectionBuffer();
    } else {
      c.CmdFinish = false;
      KeepSelectedElements(g.WydBufer);
    }
    ResetCommandState();
  } else if (draw == 0 && g.WydBufer) {
    for (int32_t i = 0; i < g.WydBufer->Count(); ++i)
      g.WydBufer->Items(i)->Draw();
  }
}

void SetKonturPickCallback(IKonturCommand& command) {
  IKonturCommand* target = &command;
  SetPickCallback([target](int32_t draw) { KonturPickProc(*target, draw); }, 3);
}

} // namespace orv
