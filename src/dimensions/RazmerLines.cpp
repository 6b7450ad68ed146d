/*
 * Linear and diametral dimensions follow one pattern: geometry from the working points, XOR bands
 * when Final is false, otherwise caps and elements in TekStructur, with the line and its value
 * left in RazmPrim. The angular pair adds no lines of its own. UglRazmerLine derives a straight
 * line for the text from the arc, and UglNadpFit then needs that line, RazmPrim.MIN in degrees and
 * UgolTexta to be set before it moves the texts.
 */
#include "dimensions/RazmerLines.h"

#include <cmath>
#include <numbers>

#include "dimensions/RazmerState.h"
#include "doc2d/ScreenDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double RadToDeg = 57.29577951308232;

Pnt Add(const Pnt& p, const Pnt& d, double k) {
  return {p.xp + d.xp * k, p.yp + d.yp * k};
}

void Line(uint16_t tl, uint16_t tns, uint16_t tks, const LIN& l) {
  TGprDat& g = Gpr();
  NewLin(g.TekStructur, g.ColorRazm, tl, tns, tks, -1, l);
}

} // namespace

void BuildLineRazmer(bool Final, uint8_t Mode, uint8_t ExtType1, uint8_t ExtType2) {
  TGprDat& g = Gpr();
  const Pnt A = RazmPnts()[1], B = RazmPnts()[2], C = RazmPnts()[3];
  LIN E1, E2, DL;
  bool collinear = false;
  if (PntNaPrjam(C, A, B)) {
    if (!RawnyPnt(A, B) && !RawnyPnt(B, C)) return;
    // If the measured points coincide, the dimension line has no length and stands at C; otherwise
    // B equals C and it runs along the points themselves.
    DL = RawnyPnt(A, B) ? LIN::Of(C, C) : LIN::Of(B, A);
    E1 = LIN::Of(A, A);
    E2 = LIN::Of(B, C);
    collinear = true;
  } else if (!RazmerState().RazmParal) {
    E2 = LIN::Of(B, C);
    double pa, pb, pc;
    UrawnParall(E2, A, pa, pb, pc);
    // C lies on the second extension line, so the perpendicular from C to the parallel through A
    // is the dimension line, and its foot F ends the first extension line. With A (0,0), B (4,3)
    // and C (4,5), F is (0,5) and the length 4.
    PerpendKUrawn(C, pa, pb, pc, DL);
    const Pnt F = DL.pl2();
    E1 = LIN::Of(A, F);
    if (RawnyPnt(A, F)) {
      const double len = RasstPnt(B, C);
      const Pnt e = len > 0 ? Pnt{(C.xp - B.xp) / len, (C.yp - B.yp) / len} : Pnt{};
      // A short piece in the direction from B to C gives UdlinLin something to lengthen when A is
      // already on the dimension line.
      E1.SetPl2(Add(A, e, 0.1));
    }
  } else {
    E2 = LIN::Of(B, C);
    double a1, b1, c1, a2, b2, c2;
    UrawnParall(LIN::Of(A, B), C, a1, b1, c1);
    UrawnParall(E2, A, a2, b2, c2);
    // A, B, C and X form a parallelogram: for the same A, B and C as above X is (0,2) and the
    // length 5, the true distance from A to B.
    Pnt X = C;
    ReshSist2Nol(a1, b1, c1, a2, b2, c2, X.xp, X.yp);
    E1 = LIN::Of(A, X);
    DL = LIN::Of(C, X);
  }
  if (!Final) {
    DrawXorLine(E2.pl1(), E2.pl2());
    DrawXorLine(E1.pl1(), E1.pl2());
    DrawXorLine(DL.pl1(), DL.pl2());
    RazmPrim().L = DL;
    return;
  }
  const double D = RasstPnt(DL.pl1(), DL.pl2());
  const double arrow = PaperToDrawing(g.ParRazRis.RazmStrel);
  uint16_t cap1 = g.ParRazRis.TipStrel, cap2 = g.ParRazRis.TipStrel;
  if (Mode == 3) cap2 = 4;
  // Arrows that would just fill the line count as not fitting: with arrow 3 and D 6, kind 1 turns
  // into kind 2. In mode 3 the first cap then becomes a circle too.
  if (2 * arrow >= D) {
    if (cap1 == 1) cap1 = 2;
    if (cap2 == 1) cap2 = 2;
    if (Mode == 3) cap1 = 4;
  }
  uint16_t tl1 = 2, tl2 = 2;
  if (collinear && D != 0) {
    const double normal = UglPnt(DL.pl1(), DL.pl2()) + Pi / 2;
    E1.SetPl2(PntPoUglu(E1.pl1(), normal, g.RabZazor));
    E2.SetPl2(PntPoUglu(E2.pl1(), normal, g.RabZazor));
    tl1 = tl2 = 10;
  } else if (collinear) {
    E1 = E2;
    DL.SetPl2(PntPoNormali(E2, DL.pl1(), 0.2));
    tl1 = 10, tl2 = 2;
  } else {
    UdlinLin(E1, g.RabZazor);
    UdlinLin(E2, g.RabZazor);
  }
  if (Mode == 1) tl1 = ExtType1, tl2 = ExtType2;
  Line(tl1, 0, 0, E1);
  Line(tl2, 0, 0, E2);
  Line(2, cap1, cap2, DL);
  Primitiv& prim = RazmPrim();
  prim.L = DL;
  // Further dimensions of a series start from the first one's extension line, so a later build
  // must not replace it.
  if (prim.npr == 0) RazmVyn1() = E1;
  prim.MIN = D;
  if (Mode == 3) prim.L.SetPl2(E2.pl2());
}

void BuildDiamRazmer(bool Final) {
  TGprDat& g = Gpr();
  Primitiv& prim = RazmPrim();
  const Pnt O = prim.pl;
  const double R = prim.max;
  const double a = UglPnt(O, RazmPnts()[0]);
  const Pnt d{std::cos(a), std::sin(a)};
  prim.L = LIN::Of(Add(O, d, R), Add(O, d, -R));
  if (!Final) {
    DrawXorLine(prim.L.pl1(), prim.L.pl2());
    return;
  }
  uint16_t cap = g.ParRazRis.TipStrel;
  if (cap == 1 && PaperToDrawing(11) > 2 * R) cap = 2;
  Line(2, cap, cap, prim.L);
  prim.MIN = 2 * R;
}

void UglRazmerLine(const DUGA& Arc) {
  TRazmerState& s = RazmerState();
  Primitiv& prim = RazmPrim();
  const double sweep = UglDug(Arc);
  prim.MIN = sweep * RadToDeg;
  s.RazmDuga.MIN = sweep;
  s.RazmDuga.D = Arc;
  const Pnt M = SeredinaDug(Arc);
  const LIN chord = LIN::Of(Arc.pl1(), Arc.pl2());
  // Rounding keeps sweeps up to about 180.5 degrees in this branch; close to 180 the rays to the
  // arc's ends are almost parallel to the chord and would hardly cross the line the other branch
  // needs.
  if (std::nearbyint(prim.MIN) <= 180) {
    const double a = UglPnt(Arc.pl1(), Arc.pl2());
    const double R = RasstPnt(Arc.pl1(), Arc.pl3());
    const Pnt d{std::cos(a), std::sin(a)};
    prim.L = LIN::Of(Add(M, d, R), Add(M, d, -R));
  } else {
    double A, B, C;
    UrawnParall(chord, M, A, B, C);
    Pnt p1 = M, p2 = M;
    PeresLinUrawn(LIN::Of(Arc.pl3(), Arc.pl1()), A, B, C, p1);
    PeresLinUrawn(LIN::Of(Arc.pl3(), Arc.pl2()), A, B, C, p2);
    prim.L = LIN::Of(p1, p2);
  }
  KeepValue() = true;
}

void UglNadpFit(const DUGA& Arc) {
  TGprDat& g = Gpr();
  TRazmerState& s = RazmerState();
  PlaceRazmerTexts(RazmPrim().L);
  const double t = s.UgolTexta;
  const Pnt d{std::cos(t), std::sin(t)}, n{std::cos(t + Pi / 2), std::sin(t + Pi / 2)};
  const Pnt centre = Arc.pl3();
  const double R = RasstPnt(Arc.pl1(), centre);
  const double R1 = R - g.RabZazor;
  const double h = PaperToDrawing(g.ParRazRis.VysTxt);
  const double gap4 = PaperToDrawing(4);
  const double C = RazmPrim().MIN < 180.001 ? 2 * R : RasstPnt(Arc.pl1(), Arc.pl2());
  const LIN toEnd = LIN::Of(centre, Arc.pl2());
  auto baseDistance = [&](const Primitiv& text) {
    Pnt foot;
    double dist = 0;
    LIN base = LIN::Of(text.pl, Add(text.pl, d, text.MIN));
    if (text.MIN <= 0) return RasstPnt(centre, text.pl);
    RasstPntLin(1, centre, base, foot, dist);
    return dist;
  };
  auto sagitta = [R1](double w) {
    // How far the arc sinks over a width w: with R1 50 and w 60 it is 50 - sqrt(2500 - 900) = 10.
    // A text wider than that circle gets R1 itself.
    const double q = R1 * R1 - (w / 2) * (w / 2);
    return R1 - std::sqrt(q > 0 ? q : 0);
  };
  auto crosses = [&toEnd](const LIN& l) {
    uint8_t code = PrsNone;
    Pnt p;
    PeresLinLin(l, toEnd, code, p);
    return code == PrsOne && PntNaLin(p, l) && PntNaLin(p, toEnd);
  };
  Primitiv& t1 = RazmTxt1();
  if (baseDistance(t1) < R) {
    if (gap4 + t1.MIN >= C) {
      s.NadpNaPolke = true;
    } else {
      t1.pl = Add(t1.pl, n, sagitta(t1.MIN));
      const Pnt T0 = Add(t1.pl, n, h + g.RabZazor);
      if (crosses(LIN::Of(T0, Add(T0, d, gap4 + t1.MIN))) || h + g.RabZazor >= R) s.NadpNaPolke = true;
    }
  }
  Primitiv& t2 = RazmTxt2();
  if (s.NadpNaPolke || t2.tt.txt.empty()) return;
  if (baseDistance(t2) >= R) return;
  if (gap4 + t2.MIN >= C) {
    s.NadpNaPolke = true;
    return;
  }
  t2.pl = Add(t2.pl, n, -sagitta(t2.MIN));
  if (crosses(LIN::Of(t2.pl, Add(t2.pl, d, gap4 + t2.MIN)))) s.NadpNaPolke = true;
}

} // namespace orv
