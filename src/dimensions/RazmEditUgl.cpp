#include "dimensions/RazmEditUgl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "dimensions/RazmEdit.h"
#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerState.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double TwoPi = 2 * M_PI;

double Norm(double a) {
  a = std::fmod(a, TwoPi);
  return a < 0 ? a + TwoPi : a;
}

double Dir(const Pnt& c, const Pnt& p) {
  return Norm(std::atan2(p.yp - c.yp, p.xp - c.xp));
}

Pnt At(const Pnt& c, double r, double a) {
  return {c.xp + r * std::cos(a), c.yp + r * std::sin(a)};
}

// The distance of P from the whole line of L.
double LineDistance(const Pnt& P, const LIN& L) {
  const double dx = L.xl2 - L.xl1, dy = L.yl2 - L.yl1;
  const double len = std::hypot(dx, dy);
  if (len < 1e-12) return RasstPnt(P, L.pl1());
  return std::fabs((P.xp - L.xl1) * dy - (P.yp - L.yl1) * dx) / len;
}

} // namespace

TUglArc UglRazmerArc(const Pnt& Vertex, const LIN& Vyn1, const LIN& Vyn2, const Pnt& P2, bool Small, uint8_t ArrowType,
                     double Scale) {
  TUglArc r;
  const double radius = RasstPnt(Vertex, P2);
  std::array<double, 4> a{};
  int n = 0;
  for (const LIN* l : {&Vyn1, &Vyn2}) {
    const double d = std::atan2(l->yl2 - l->yl1, l->xl2 - l->xl1);
    a[n++] = Norm(d);
    a[n++] = Norm(d + M_PI);
  }
  std::sort(a.begin(), a.end());
  const double p = Dir(Vertex, P2);
  double from = a[3], to = a[0];
  if (!(p <= a[0] || p >= a[3]))
    for (int i = 0; i < 3; ++i)
      if (p >= a[i] && p <= a[i + 1]) {
        from = a[i], to = a[i + 1];
        break;
      }
  // Counter-clockwise sweep from "from" to "to", and the other way round.
  const double ccw = Norm(to - from);
  const double cw = TwoPi - ccw;
  const bool takeCcw = Small ? ccw <= cw : ccw > cw;
  r.D.SetPl3(Vertex);
  r.D.ORN = takeCcw ? 1 : 0;
  r.D.SetPl1(At(Vertex, radius, from));
  r.D.SetPl2(At(Vertex, radius, to));
  r.Sweep = takeCcw ? ccw : cw;
  r.Swapped = LineDistance(r.D.pl1(), Vyn2) < 0.001;
  const double chord = RasstPnt(r.D.pl1(), r.D.pl2());
  r.ArrowType = ArrowType == 1 && r.Sweep < M_PI && chord < 14 / Scale ? 2 : ArrowType;
  return r;
}

double UglTextAngle(const Pnt& Centre, const Pnt& P, bool& Forbidden) {
  double deg = std::round(Dir(Centre, P) * 180 / M_PI + 90);
  if (deg > 90 && deg < 180) deg += 180;
  if (deg >= 180 && deg <= 270) deg -= 180;
  Forbidden = deg > 270 && deg < 300;
  return deg * M_PI / 180;
}

} // namespace orv

namespace orv {

namespace {

constexpr int32_t AngularFamily = 2;
constexpr double OtstupMM = 2.0;

Pnt& Grip(int32_t i) {
  return RazmEditState().EditGrips[static_cast<size_t>(i)];
}

TLin* LinOf(TRazmer& R, int32_t i) {
  TOblBufer* inner = R.Structur.get();
  if (!inner || i < 0 || i >= inner->Count()) return nullptr;
  return dynamic_cast<TLin*>(inner->Items(i));
}
TDug* DugOf(TRazmer& R, int32_t i) {
  TOblBufer* inner = R.Structur.get();
  if (!inner || i < 0 || i >= inner->Count()) return nullptr;
  return dynamic_cast<TDug*>(inner->Items(i));
}

struct TUglEdit {
  uint16_t Type1 = 2, Type2 = 2; // the extension lines' line types
  TUglArc Arc;
};
TUglEdit& UglEdit() {
  static TUglEdit e;
  return e;
}

// The foot of P on the whole line of L.
Pnt Foot(const LIN& L, const Pnt& P) {
  const double dx = L.xl2 - L.xl1, dy = L.yl2 - L.yl1;
  const double len2 = dx * dx + dy * dy;
  if (len2 < 1e-24) return L.pl1();
  const double t = ((P.xp - L.xl1) * dx + (P.yp - L.yl1) * dy) / len2;
  return {L.xl1 + t * dx, L.yl1 + t * dy};
}

// From Origin to End, lengthened there by the gap.
LIN Extended(const Pnt& Origin, const Pnt& End) {
  const double len = RasstPnt(Origin, End);
  if (len < 1e-12) return LIN::Of(Origin, End);
  const double k = (len + PaperToDrawing(OtstupMM)) / len;
  return LIN::Of(Origin, {Origin.xp + (End.xp - Origin.xp) * k, Origin.yp + (End.yp - Origin.yp) * k});
}

// The vertex: where the lines of the two extension lines cross.
bool Vertex(Pnt& V) {
  const LIN& a = RazmVyn1();
  const LIN& b = RazmVyn2();
  const double d1x = a.xl2 - a.xl1, d1y = a.yl2 - a.yl1, d2x = b.xl2 - b.xl1, d2y = b.yl2 - b.yl1;
  const double den = d1x * d2y - d1y * d2x;
  if (std::fabs(den) < 1e-12) return false;
  const double t = ((b.xl1 - a.xl1) * d2y - (b.yl1 - a.yl1) * d2x) / den;
  V = {a.xl1 + t * d1x, a.yl1 + t * d1y};
  return true;
}

// The arc at the radius of construction point 2 with its extension lines.
void ComputeArc() {
  TGprDat& g = Gpr();
  TUglEdit& e = UglEdit();
  e.Arc = UglRazmerArc(RazmPrim().pl, RazmVyn1(), RazmVyn2(), RazmPnts()[2], RazmMalDuga(), g.ParRazRis.TipStrel,
                       g.TekMstb);
  if (e.Arc.Swapped) {
    std::swap(RazmVyn1(), RazmVyn2());
    std::swap(e.Type1, e.Type2);
  }
}

void DrawArcBand() {
  const TUglArc& a = UglEdit().Arc;
  DrawXorLine(RazmVyn1().pl1(), a.D.pl1());
  DrawXorLine(RazmVyn2().pl1(), a.D.pl2());
  DrawXorCross(a.D.pl1());
  DrawXorCross(a.D.pl2());
}

bool ShelfNeeded() {
  const LIN& L = RazmPrim().L;
  const double margin = PaperToDrawing(RazmEditState().StartType < 3 ? 11 : 2);
  return RasstPnt(L.pl1(), L.pl2()) < RazmerState().ShirTexta + margin;
}

// The texts along the arc, or the shelf when they do not fit.
void PlaceAlongArc(TRazmer& R, const DUGA& arc) {
  TRazmerState& rs = RazmerState();
  bool steep = false;
  RazmerTextAngle(RazmPrim().L, steep);
  if (!rs.NadpNaPolke) {
    rs.NadpNaPolke = ShelfNeeded();
    if (!rs.NadpNaPolke) UglNadpFit(arc);
  }
  RazmEditState().Committed = true;
  if (rs.NadpNaPolke) {
    RazmEditChanged(R);
    CommandState2D().FirstPoint = true;
    RazmPnts()[5] = CommandState2D().Point;
    UglRazmerLine(arc);
    RazmEditStartShelf(1);
    return;
  }
  AddRazmerTexts(rs.UgolTexta);
  R.gde_nadp = 1;
  RazmEditChanged(R);
  SetCommandStep(0);
}

TRazmEditHooks UglHooks() {
  TRazmEditHooks h;
  h.Family = AngularFamily;
  h.Lines = 3;
  h.StartUp = [](TRazmer& R) {
    TGprDat& g = Gpr();
    TLin* e1 = LinOf(R, 0);
    TLin* e2 = LinOf(R, 1);
    TDug* arc = DugOf(R, 2);
    if (!e1 || !e2 || !arc) {
      if (TcmCommand* c = CommandState2D().Current.get()) c->CmdFinish = true;
      return;
    }
    g.TipRazm = R.tiprazm;
    g.PodtipRazm = R.podtip;
    g.ColorRazm = arc->ColorEl;
    RazmVyn1() = e1->Tli;
    RazmVyn2() = e2->Tli;
    UglEdit().Type1 = e1->tipl;
    UglEdit().Type2 = e2->tipl;
    RazmPrim().D = arc->Tdu;
    TRazmEditState& st = RazmEditState();
    st.StartType = arc->tipns;
    st.EndType = arc->tipks;
    g.ParRazRis.TipStrel = static_cast<uint8_t>(arc->tipns);
    LoadRazmerTexts(&R);
    Grip(1) = e1->Tli.pl1();
    Grip(2) = e2->Tli.pl1();
    Grip(3) = arc->Tdu.pl1();
    Grip(4) = RazmTxt1().tt.tp;
    st.Offered[1] = st.Offered[2] = st.Offered[3] = true;
    st.Offered[4] = RazmerState().NadpNaPolke;
  };
  h.Setup = [](int32_t grip) {
    auto& p = RazmPnts();
    if (grip == 1 || grip == 2) {
      p[1] = Grip(grip);
    } else if (grip == 3) {
      Pnt v;
      if (!Vertex(v)) v = RazmPrim().D.pl3();
      RazmPrim().pl = v;
      p[2] = Grip(3);
      ComputeArc();
    } else if (grip == 4) {
      CommandState2D().FirstPoint = true;
      UglRazmerLine(RazmPrim().D);
      KeepValue() = true;
      RazmEditStartShelf(1);
    }
  };
  h.Band = [](int32_t grip) {
    if (grip == 1 || grip == 2) {
      const LIN& l = grip == 1 ? RazmVyn1() : RazmVyn2();
      DrawXorLine(RazmPnts()[1], l.pl2());
      DrawXorCross(RazmPnts()[1]);
    } else if (grip == 3) {
      DrawArcBand();
    }
  };
  h.Follow = [](int32_t grip) {
    const Pnt cur = CommandState2D().Point;
    if (grip == 1 || grip == 2) {
      RazmPnts()[1] = Foot(grip == 1 ? RazmVyn1() : RazmVyn2(), cur);
    } else if (grip == 3) {
      RazmPnts()[2] = cur;
      // The lines as they were: a swap of the previous position is undone.
      if (UglEdit().Arc.Swapped) {
        std::swap(RazmVyn1(), RazmVyn2());
        std::swap(UglEdit().Type1, UglEdit().Type2);
      }
      ComputeArc();
    }
  };
  h.Commit = [](TRazmer& R, int32_t grip) {
    if (grip == 1 || grip == 2) {
      TLin* e = LinOf(R, grip - 1);
      if (!e) return;
      R.Delete();
      const LIN l = LIN::Of(RazmPnts()[1], e->Tli.pl2());
      ChangeLin(R.Structur.get(), grip - 1, e->tipl, 0, 0, -1, l);
      RazmEditState().Committed = true;
      RazmEditChanged(R);
      SetCommandStep(0);
      return;
    }
    if (grip != 3) return;
    if (RazmPnts()[2].xp == RazmPrim().pl.xp && RazmPnts()[2].yp == RazmPrim().pl.yp) {
      RazmEditRefuseClick(grip);
      return;
    }
    TGprDat& g = Gpr();
    const TUglEdit& e = UglEdit();
    const TPColor color = g.ColorRazm;
    R.Delete();
    R.Structur->AllClear();
    g.TekStructur = R.Structur.get();
    NewLin(g.TekStructur, color, e.Type1, 0, 0, -1, Extended(RazmVyn1().pl1(), e.Arc.D.pl1()));
    NewLin(g.TekStructur, color, e.Type2, 0, 0, -1, Extended(RazmVyn2().pl1(), e.Arc.D.pl2()));
    NewDug(g.TekStructur, color, 2, e.Arc.ArrowType, e.Arc.ArrowType, -1, e.Arc.D);
    RazmPrim().D = e.Arc.D;
    UglRazmerLine(e.Arc.D);
    if (R.Zna != 0) R.Zna = RazmPrim().MIN;
    RazmEditMakeTexts(R);
    PlaceAlongArc(R, e.Arc.D);
  };
  h.Inscription = [](TRazmer& R) { EditRazmerNadpUgl(R); };
  return h;
}

} // namespace

void EditUglRazmer(bool DrawFlag) {
  static const TRazmEditHooks hooks = UglHooks();
  RunRazmerEdit(hooks, DrawFlag ? 1 : 0);
}

void EditRazmerNadpUgl(TRazmer& R) {
  TGprDat& g = Gpr();
  TCommandState2D& s = CommandState2D();
  TRazmerState& rs = RazmerState();
  Primitiv& prim = RazmPrim();
  UglRazmerLine(prim.D);
  if (!RazmEditInscriptionDialog(R, false)) return;
  Tparraz& par = g.TekParRaz;
  // The arcs with arrows take the current arrow type.
  R.Delete();
  for (int32_t i = 0; i < R.Structur->Count(); ++i)
    if (auto* d = dynamic_cast<TDug*>(R.Structur->Items(i))) {
      if (d->tipns != 0) d->tipns = g.ParRazRis.TipStrel;
      if (d->tipks != 0) d->tipks = g.ParRazRis.TipStrel;
    }
  bool steep = false;
  RazmerTextAngle(prim.L, steep);
  rs.NadpNaPolke = steep || par.polka;
  rs.NadpOtdelno = false;
  g.TekStructur = R.Structur.get();
  s.FirstPoint = true;
  if (!rs.NadpNaPolke) RazmEditRemoveTexts(R, 3, R.Structur->Count());
  PlaceAlongArc(R, prim.D);
  KeepValue() = false;
  s.Click = false;
}

} // namespace orv
