#include "dimensions/RazmerPolka.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "base/Localization.h"
#include "dimensions/RazmerState.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
// The leader starts at the near end when S lies within 15 degrees of the
// dimension line's direction beyond it.
constexpr double Deg15 = 0.26179938779914946;
constexpr double Deg345 = 6.021385919380437;

Pnt Along(const Pnt& p, const Pnt& d, double k) {
  return {p.xp + d.xp * k, p.yp + d.yp * k};
}

void ThinLine(uint16_t tns, const LIN& l) {
  TGprDat& g = Gpr();
  NewLin(g.TekStructur, g.ColorRazm, 2, tns, 0, -1, l);
}

// The dimension's own leader element is made to run along l with the
// arrow at its start; a list without that element keeps what it has.
void ChangeLeader(const LIN& l) {
  TGprDat& g = Gpr();
  TOblBufer* list = g.TekStructur;
  const int32_t i = RazmPrim().adres;
  if (!list || i < 0 || i >= list->Count()) return;
  ChangeLin(list, i, 2, g.ParRazRis.TipStrel, 0, -1, l);
}

// The shelf snaps to the horizontal or the vertical through S; true for
// a vertical one.
bool SnapShelfEnd(const Pnt& S, Pnt& E) {
  const bool vertical = std::fabs(E.xp - S.xp) <= std::fabs(E.yp - S.yp);
  if (vertical)
    E.xp = S.xp;
  else
    E.yp = S.yp;
  return vertical;
}

} // namespace

void BuildRazmerPolka(uint8_t Kind, bool First, bool Final) {
  TGprDat& g = Gpr();
  TRazmerState& s = RazmerState();
  Pnt& S = RazmPnts()[5];
  Pnt& E = RazmPnts()[6];
  Primitiv& prim = RazmPrim();

  bool vertical = false;
  if (!First || Final) {
    vertical = SnapShelfEnd(S, E);
    if (!Final) DrawXorLine(S, E);
  }

  if (Kind == 1) {
    const LIN L = prim.L;
    const Pnt p1 = L.pl1(), p2 = L.pl2();
    const Pnt M = SeredinaLin(L);
    const Pnt N = RasstPnt(S, p1) < RasstPnt(S, p2) ? p1 : p2;
    const double diff = std::fabs(UglPnt(M, N) - UglPnt(M, S));
    if ((diff < Deg15 || diff > Deg345) && g.TipRazm != 2) {
      prim.pl = N;
      S = ProekPntLin(L, S);
    } else {
      prim.pl = M;
    }
  }
  const Pnt P0 = prim.pl;
  if (!Final) {
    DrawXorLine(P0, S);
    return;
  }

  // A shelf end on the leader would run the shelf back along it.
  if (PntNaLin(E, LIN::Of(P0, S))) std::swap(S, E);

  // The leader; the start of its last segment (the one ending at S) is
  // kept for the clearance of the texts.
  Pnt lastFrom = P0;
  if (Kind == 1 || g.PodtipRazm == 3) {
    ThinLine(0, LIN::Of(P0, S));
  } else {
    const double len = RasstPnt(P0, S);
    if (g.TipRazm == 4 && len > PaperToDrawing(21)) {
      const double q = len / 3;
      const double a = UglPnt(P0, S);
      const Pnt J1 = PntPoUglu(P0, a, q);
      const Pnt J2 = PntPoUglu(J1, a + Pi / 2, PaperToDrawing(5));
      const Pnt J3 = PntPoUglu(J2, a, 2 * q);
      ChangeLeader(LIN::Of(P0, J1));
      s.IskPrim.pl = P0;
      ThinLine(0, LIN::Of(J1, J2));
      ThinLine(0, LIN::Of(J2, J3));
      S = J3;
      lastFrom = J2;
    } else {
      ChangeLeader(LIN::Of(P0, S));
      s.IskPrim.pl = P0;
    }
    if (s.LeaderFromCircle) {
      const OKR& o = s.IskPrim.O;
      const Pnt c = o.pl1();
      if (RasstPnt(S, c) > o.RO) {
        const Pnt from = s.IskPrim.pl;
        ThinLine(0, LIN::Of(from, PntPoUglu(from, UglPnt(from, c), o.RO)));
      }
    }
  }

  // The shelf's frame of reference.
  Pnt d, n;
  double angle;
  if (vertical) {
    d = {0, E.yp >= S.yp ? 1.0 : -1.0};
    n = {-1, 0};
    angle = Pi / 2;
  } else {
    d = {E.xp >= S.xp ? 1.0 : -1.0, 0};
    n = {0, 1};
    angle = 0;
  }
  const bool positive = d.xp + d.yp > 0;

  // Offsets along the shelf: the narrower text is centred under the wider.
  const bool framed = g.PdopRazm != 0;
  const double gap = g.RabZazor;
  double g1 = framed ? 2 * gap : gap, g2 = g1;
  const double w1 = RazmTxt1().MIN, w2 = RazmTxt2().MIN;
  if (w1 > w2)
    g2 += std::fabs(w1 - w2) / 2;
  else
    g1 += std::fabs(w1 - w2) / 2;
  double e1 = positive ? 0 : w1, e2 = positive ? 0 : w2;
  RazmerTextWidth();
  const double shelfLen = s.ShirTexta + gap;

  const double h = PaperToDrawing(g.ParRazRis.VysTxt);
  const Pnt U0 = Along(S, d, g1);
  Pnt P1 = Along(U0, n, gap);
  const Pnt U1 = Along(P1, n, h + gap);
  const Pnt L0 = Along(S, d, g2);
  Pnt P2 = Along(L0, n, -(h + gap));

  // The texts move along the shelf until the leader no longer crosses them.
  double x = 0;
  const LIN leader = LIN::Of(lastFrom, S);
  auto crosses = [&leader](const LIN& l) {
    uint8_t code = PrsNone;
    Pnt p;
    PeresLinLin(leader, l, code, p);
    return code == PrsOne;
  };
  const bool upper = crosses(LIN::Of(U0, U1));
  if (upper || crosses(LIN::Of(L0, P2))) {
    const double m = framed ? 8 : 4;
    double alpha = UglPnt(lastFrom, S);
    if (vertical) alpha = std::fabs(Pi / 2 - alpha);
    // A leader along the shelf has no clearance to keep.
    if (std::fabs(std::sin(alpha)) >= 1e-12) {
      x = PaperToDrawing(std::fabs(std::cos(alpha) * (g.ParRazRis.VysTxt + m) / std::sin(alpha)));
      x = std::fabs(x - RasstPnt(S, upper ? U0 : L0));
    }
  }
  e1 += x, e2 += x;
  P1 = Along(P1, d, e1);
  P2 = Along(P2, d, e2);

  const Pnt start = RazmPnts()[5];
  ThinLine(0, LIN::Of(start, Along(start, d, shelfLen + x)));
  RazmTxt1().pl = P1;
  RazmTxt2().pl = P2;
  AddRazmerTexts(angle);
}

void PolkaRazmerStep(uint8_t Kind, bool DrawFlag) {
  TCommandState2D& cs = CommandState2D();
  Pnt& p5 = RazmPnts()[5];
  Pnt& p6 = RazmPnts()[6];
  if (cs.FirstPoint) {
    BuildRazmerPolka(Kind, true, false);
    if (!DrawFlag) return;
    p5 = cs.Point;
    if (Kind == 2) p5 = ProekPntLin(RazmPrim().L, p5);
    BuildRazmerPolka(Kind, true, false);
    if (!cs.Click) return;
    if (PntNaLin(p5, RazmPrim().L)) {
      CurrentCommand().Error(TranslateStr(MsgPolkaNaRazmLinii));
      return;
    }
    p6 = p5;
    cs.FirstPoint = false;
    // The image on the screen becomes that of the second step, which its
    // next pass erases.
    BuildRazmerPolka(Kind, true, false);
    BuildRazmerPolka(Kind, false, false);
    return;
  }
  BuildRazmerPolka(Kind, false, false);
  if (!DrawFlag) return;
  p6 = cs.Point;
  if (!cs.Click) {
    BuildRazmerPolka(Kind, false, false);
    return;
  }
  SnapShelfEnd(p5, p6);
  const Pnt P0 = RazmPrim().pl;
  if (PntNaLin(p6, RazmPrim().L) || PntNaLin(p6, LIN::Of(P0, p5)) || PntNaLin(P0, LIN::Of(p6, p5))) {
    CurrentCommand().Error(TranslateStr(MsgPolkaNapravlenie));
    // The rubber band stays on screen, so that the next pass erases it.
    BuildRazmerPolka(Kind, false, false);
    return;
  }
  BuildRazmerPolka(Kind, false, true);
  RazmerState().RazmPolka.L = LIN::Of(p5, p6);
  SetCommandStep(0);
}

void SetPolkaRazmerPick(uint8_t Kind, int32_t PickState) {
  CommandState2D().FirstPoint = true;
  SetPickCallback([Kind](int32_t draw) { PolkaRazmerStep(Kind, draw != 0); }, PickState);
}

} // namespace orv
