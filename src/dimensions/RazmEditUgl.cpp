/*
 * Lets the user drag an angular dimension's extension lines, arc and inscription, and rebuilds its
 * elements from the new positions. Two hook tables, one for dimensions between two lines and one
 * for one-sided ones, are handed to RunRazmerEdit. StartUp loads the stored lines and arc into
 * shared state (RazmVyn1, RazmVyn2, RazmPrim, RazmPnts), Follow moves a point there, Band draws
 * from it and Commit writes the result back. The hooks capture nothing, so everything that must
 * outlast a call sits in that state or in two static records. The same builders serve rubber band
 * and commit, with DrawFlag telling them apart.
 */
#include "dimensions/RazmEditUgl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "dimensions/RazmEdit.h"
#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerState.h"
#include "dimensions/Specznak.Geometry.h"
#include "doc2d/Commands2D.h"
#include "doc2d/LineDraw2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double TwoPi = 2 * M_PI;

// std::fmod keeps the sign of its argument, so a negative remainder gets one full turn added: -90
// degrees becomes 270. Sector tests and sweeps below rely on angles being non-negative.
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
  // The cross product divided by the length gives the perpendicular distance. A line with no
  // length has no direction, so the distance to its first point is used instead.
  const double dx = L.xl2 - L.xl1, dy = L.yl2 - L.yl1;
  const double len = std::hypot(dx, dy);
  if (len < 1e-12) return RasstPnt(P, L.pl1());
  return std::fabs((P.xp - L.xl1) * dy - (P.yp - L.yl1) * dx) / len;
}

} // namespace

TUglArc UglRazmerArc(const Pnt& Vertex, const LIN& Vyn1, const LIN& Vyn2, const Pnt& P2, bool Small, uint8_t ArrowType,
                     double Scale) {
  // Each line gives two opposite cut angles, since it is taken as endless. Lines at 0 and 60
  // degrees give 0, 60, 180 and 240 after sorting; P2 at 100 degrees picks the sector from 60 to
  // 180. The sweep is then 120 degrees counter-clockwise with Small, or 240 degrees clockwise
  // between the same ends without it.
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
  // Starts with the sector that crosses zero, which the loop cannot find because its bounds are
  // not in rising order. With cuts at 0, 60, 180 and 240, a point at 300 degrees keeps from = 240
  // and to = 0, and Norm turns the difference of -240 into a sweep of 120.
  double from = a[3], to = a[0];
  if (!(p <= a[0] || p >= a[3]))
    for (int i = 0; i < 3; ++i)
      if (p >= a[i] && p <= a[i + 1]) {
        // The first match wins, so a direction exactly on an inner cut angle belongs to the sector
        // below it.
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
  // Sorting the angles loses track of which line each came from, so the start point is tested
  // against the second line. For lines at 0 and 60 degrees and the sector from 60 to 180, the
  // start lies on the second line and Swapped is set.
  r.Swapped = LineDistance(r.D.pl1(), Vyn2) < 0.001;
  const double chord = RasstPnt(r.D.pl1(), r.D.pl2());
  r.ArrowType = ArrowType == 1 && r.Sweep < M_PI && chord < 14 / Scale ? 2 : ArrowType;
  return r;
}

double UglTextAngle(const Pnt& Centre, const Pnt& P, bool& Forbidden) {
  // Adding 90 degrees to the direction gives the tangent, from 90 to 450. A point at 45 degrees
  // gives 135, turned to 315 and allowed; one at 135 gives 225, turned to 45; one at 10 gives 100,
  // turned to 280 and forbidden. Rounding comes first, so the zone limits are compared with whole
  // degrees.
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
// Used for the overhang past the arc, for the length of a stub and for the base line of a
// one-sided shelf. Stubs are recognised by this length, so another value would make stored stubs
// read as full lines.
constexpr double OtstupMM = 2.0;

Pnt& Grip(int32_t i) {
  return RazmEditState().EditGrips[static_cast<size_t>(i)];
}

// Null covers a missing inner buffer, an index out of range and an element of another type. The
// hooks use this to recognise the layout: in a one-sided dimension, no line at index 0 means there
// is no extension line.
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

// Kept between hook calls: StartUp fills the line types, BuildUglRazmerArc the rest, and Commit
// reads Arc.D back to place the texts.
struct TUglEdit {
  uint16_t Type1 = 2, Type2 = 2; // the extension lines' line types
  TUglArc Arc;
  // The extension lines as built from the arc's ends.
  LIN Ext1, Ext2;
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
  // The parameter t is not limited to 0 to 1, so the foot may lie beyond either end of the
  // segment. This lets an origin be dragged past the stored ends of its line.
  const double t = ((P.xp - L.xl1) * dx + (P.yp - L.yl1) * dy) / len2;
  return {L.xl1 + t * dx, L.yl1 + t * dy};
}

// The vertex: where the lines of the two extension lines cross.
bool Vertex(Pnt& V) {
  const LIN& a = RazmVyn1();
  const LIN& b = RazmVyn2();
  const double d1x = a.xl2 - a.xl1, d1y = a.yl2 - a.yl1, d2x = b.xl2 - b.xl1, d2y = b.yl2 - b.yl1;
  // A cross product near zero means parallel or degenerate lines. V is then left untouched, and
  // the caller falls back to the centre of the stored arc.
  const double den = d1x * d2y - d1y * d2x;
  if (std::fabs(den) < 1e-12) return false;
  // Parameter of the crossing along the first line. For (0,0)-(1,0) and (2,-1)-(2,1), den is 2 and
  // t is 2, so the vertex is (2,0), outside both the first segment and its stored ends.
  const double t = ((b.xl1 - a.xl1) * d2y - (b.yl1 - a.yl1) * d2x) / den;
  V = {a.xl1 + t * d1x, a.yl1 + t * d1y};
  return true;
}

uint32_t SystemColor() {
  return OvParams() ? OvParams()->Colors().SysColor : 0;
}

// The two extension lines and the dimension arc swapped with their line
// kinds.
void SwapExtensionLines() {
  // The tl of RazmDuga belongs to the first line and that of RazmPolka to the second. All three
  // pairs must move together, or a line would be redrawn with the other's stub setting or line
  // type.
  TRazmerState& rs = RazmerState();
  std::swap(RazmVyn1(), RazmVyn2());
  std::swap(rs.RazmDuga.tl, rs.RazmPolka.tl);
  std::swap(UglEdit().Type1, UglEdit().Type2);
}

// The whole arc, through its centre, as a rubber band.
void DrawXorArc(const DUGA& D) {
  DrawDugElement(3, SystemColor(), 2, D, 0, 0);
}

} // namespace

LIN UglExtensionLine(const Pnt& Origin, const Pnt& ArcEnd, bool Stub) {
  // With a gap of 2, an origin at (0,0) and an arc end at (10,0), the full line runs from 0 to 12
  // and the stub from 8 to 12. That stub length of 4 is what UglExtensionIsStub looks for.
  const double gap = PaperToDrawing(OtstupMM);
  const double len = RasstPnt(Origin, ArcEnd);
  // Coinciding points give no direction to lengthen along, and the division below would be by
  // zero.
  if (len < 1e-12) return LIN::Of(Origin, ArcEnd);
  const double ux = (ArcEnd.xp - Origin.xp) / len, uy = (ArcEnd.yp - Origin.yp) / len;
  const Pnt end{ArcEnd.xp + gap * ux, ArcEnd.yp + gap * uy};
  if (!Stub) return LIN::Of(Origin, end);
  return LIN::Of({ArcEnd.xp - gap * ux, ArcEnd.yp - gap * uy}, end);
}

bool UglExtensionIsStub(const LIN& Line) {
  return std::fabs(RasstPnt(Line.pl1(), Line.pl2()) - 2 * PaperToDrawing(OtstupMM)) < 1e-6;
}

void BuildUglRazmerArc(bool DrawFlag) {
  TGprDat& g = Gpr();
  TRazmerState& rs = RazmerState();
  TUglEdit& e = UglEdit();
  e.Arc = UglRazmerArc(RazmPrim().pl, RazmVyn1(), RazmVyn2(), RazmPnts()[2], RazmMalDuga(), g.ParRazRis.TipStrel,
                       g.TekMstb);
  // Must come before the extension lines are built, because the first is paired with the arc's
  // start and the second with its end. The swap also happens for rubber bands and stays in the
  // shared state; the next cut is unaffected, since it sorts the angles of both lines anyway.
  if (e.Arc.Swapped) SwapExtensionLines();
  e.Ext1 = UglExtensionLine(RazmVyn1().pl1(), e.Arc.D.pl1(), rs.RazmDuga.tl == 0);
  e.Ext2 = UglExtensionLine(RazmVyn2().pl1(), e.Arc.D.pl2(), rs.RazmPolka.tl == 0);
  if (!DrawFlag) {
    DrawXorLine(e.Ext1.pl1(), e.Ext1.pl2());
    DrawXorLine(e.Ext2.pl1(), e.Ext2.pl2());
    DrawXorArc(e.Arc.D);
    return;
  }
  const TPColor color = g.ColorRazm;
  // The order of adding is the stored layout: lines at 0 and 1, arc at 2, texts after them.
  // StartUp reads these indices, and EditRazmerNadpUgl removes texts from index 3.
  NewLin(g.TekStructur, color, e.Type1, 0, 0, -1, e.Ext1);
  NewLin(g.TekStructur, color, e.Type2, 0, 0, -1, e.Ext2);
  rs.RazmDuga.adres = g.TekStructur->Count();
  NewDug(g.TekStructur, color, 2, e.Arc.ArrowType, e.Arc.ArrowType, -1, e.Arc.D);
  RazmPrim().D = e.Arc.D;
  UglRazmerLine(e.Arc.D);
}

namespace {

bool ShelfNeeded() {
  const LIN& L = RazmPrim().L;
  // The line must hold the text plus a margin that depends on the start arrow type. Where a paper
  // millimetre equals one drawing unit, a text 20 wide needs 31 with a start type below 3, and 22
  // otherwise.
  const double margin = PaperToDrawing(RazmEditState().StartType < 3 ? 11 : 2);
  return RasstPnt(L.pl1(), L.pl2()) < RazmerState().ShirTexta + margin;
}

// The texts along the arc, or the shelf when they do not fit.
void PlaceAlongArc(TRazmer& R, const DUGA& arc) {
  TRazmerState& rs = RazmerState();
  bool steep = false;
  RazmerTextAngle(RazmPrim().L, steep);
  // A shelf already asked for is kept; the fit is tested only when none was. The steep result is
  // not used here.
  if (!rs.NadpNaPolke) {
    rs.NadpNaPolke = ShelfNeeded();
    if (!rs.NadpNaPolke) UglNadpFit(arc);
  }
  RazmEditState().Committed = true;
  // The dimension is reported as changed with its new geometry before the shelf is started, and
  // the texts are left to the shelf steps. Setting the step to 0 is therefore left to the other
  // branch.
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
    // Without two lines followed by an arc there is nothing the later hooks could work on, so the
    // command is ended.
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
    // A line of two gaps is a stub at the arc's end; it stays one.
    RazmerState().RazmDuga.tl = UglExtensionIsStub(e1->Tli) ? 0 : 2;
    RazmerState().RazmPolka.tl = UglExtensionIsStub(e2->Tli) ? 0 : 2;
    RazmPrim().D = arc->Tdu;
    TRazmEditState& st = RazmEditState();
    st.StartType = arc->tipns;
    st.EndType = arc->tipks;
    // BuildUglRazmerArc takes its arrow type from here, so a dragged arc keeps the dimension's own
    // start arrow instead of the current setting.
    g.ParRazRis.TipStrel = static_cast<uint8_t>(arc->tipns);
    LoadRazmerTexts(&R);
    Grip(1) = e1->Tli.pl1();
    Grip(2) = e2->Tli.pl1();
    Grip(3) = arc->Tdu.pl1();
    Grip(4) = RazmTxt1().tt.tp;
    st.Offered[1] = st.Offered[2] = st.Offered[3] = true;
    // The inscription can be dragged here only when it stands on a shelf; along the arc its place
    // follows from the arc.
    st.Offered[4] = RazmerState().NadpNaPolke;
  };
  h.Setup = [](int32_t grip) {
    auto& p = RazmPnts();
    if (grip == 1 || grip == 2) {
      p[1] = Grip(grip);
    } else if (grip == 3) {
      Pnt v;
      // Parallel extension lines have no crossing, so the centre of the stored arc serves as the
      // vertex. It is fixed here once and used for every cut while the arc is dragged.
      if (!Vertex(v)) v = RazmPrim().D.pl3();
      RazmPrim().pl = v;
      p[2] = Grip(3);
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
      BuildUglRazmerArc(false);
    }
  };
  h.Follow = [](int32_t grip) {
    const Pnt cur = CommandState2D().Point;
    if (grip == 1 || grip == 2) {
      RazmPnts()[1] = Foot(grip == 1 ? RazmVyn1() : RazmVyn2(), cur);
    } else if (grip == 3) {
      // Whichever line the previous position made the first, the arc
      // is cut again from both.
      RazmPnts()[2] = cur;
    }
  };
  h.Commit = [](TRazmer& R, int32_t grip) {
    if (grip == 1 || grip == 2) {
      TLin* e = LinOf(R, grip - 1);
      if (!e) return;
      R.Delete();
      // Only the origin moves: the far end and the line type come from the stored element. Grip 1
      // changes element 0 and grip 2 element 1.
      const LIN l = LIN::Of(RazmPnts()[1], e->Tli.pl2());
      ChangeLin(R.Structur.get(), grip - 1, e->tipl, 0, 0, -1, l);
      RazmEditState().Committed = true;
      RazmEditChanged(R);
      SetCommandStep(0);
      return;
    }
    if (grip != 3) return;
    // A point on the vertex gives a zero radius and so no arc. The click is refused before the old
    // elements are cleared.
    if (RazmPnts()[2].xp == RazmPrim().pl.xp && RazmPnts()[2].yp == RazmPrim().pl.yp) {
      RazmEditRefuseClick(grip);
      return;
    }
    TGprDat& g = Gpr();
    R.Delete();
    // The builder appends to TekStructur, so the inner buffer is emptied and made current first;
    // otherwise the new lines and arc would not land at indices 0 to 2.
    R.Structur->AllClear();
    g.TekStructur = R.Structur.get();
    BuildUglRazmerArc(true);
    // Runs after the arc is rebuilt, so that MIN belongs to the new arc. A Zna of zero stays zero.
    if (R.Zna != 0) R.Zna = RazmPrim().MIN;
    RazmEditMakeTexts(R);
    PlaceAlongArc(R, UglEdit().Arc.D);
  };
  h.Inscription = [](TRazmer& R) { EditRazmerNadpUgl(R); };
  return h;
}

// ---- one-sided ----

struct TUglObryv {
  // HasExt and ExtType are set by StartUp; Cut and TextPoint are worked out afresh by
  // PlaceUglRazmerText from the stored arc.
  bool HasExt = false;
  uint16_t ExtType = 2;
  DUGA Cut; // the arc cut back from the text
  Pnt TextPoint;
};
TUglObryv& UglObryv() {
  static TUglObryv o;
  return o;
}

// The sweep from A to B about C in the arc direction (ORN 1
// counter-clockwise).
double SweepOf(const Pnt& C, const Pnt& A, const Pnt& B, uint8_t orn) {
  // From 350 to 20 degrees the sweep is 30 counter-clockwise and 330 clockwise. Equal directions
  // give 0 either way, not a full turn.
  const double ccw = Norm(Dir(C, B) - Dir(C, A));
  return orn == 1 ? ccw : Norm(-ccw);
}

// The two points where the whole line of L cuts the circle about C of
// radius r (the nearest points of the circle when it misses).
std::pair<Pnt, Pnt> CircleCuts(const Pnt& C, double r, const LIN& L) {
  const Pnt F = Foot(L, C);
  const double len = RasstPnt(L.pl1(), L.pl2());
  if (len < 1e-12) return {At(C, r, Dir(C, L.pl1())), At(C, r, Dir(C, L.pl1()))};
  const double ux = (L.xl2 - L.xl1) / len, uy = (L.yl2 - L.yl1) / len;
  const double d = RasstPnt(C, F);
  // A line that touches or misses the circle gives the same point twice, so the caller can pick
  // the nearer cut without a special case.
  if (d >= r) return {At(C, r, Dir(C, F)), At(C, r, Dir(C, F))};
  // Half the chord: radius 5 and distance 3 give 4, measured both ways from the foot of the
  // centre.
  const double h = std::sqrt(r * r - d * d);
  return {Pnt{F.xp + h * ux, F.yp + h * uy}, Pnt{F.xp - h * ux, F.yp - h * uy}};
}

// The point where the line through P along the angle a meets the line from
// C through Q.
Pnt OnRadius(const Pnt& P, double a, const Pnt& C, const Pnt& Q) {
  const double dx = std::cos(a), dy = std::sin(a);
  const double ex = Q.xp - C.xp, ey = Q.yp - C.yp;
  // Zero when the line through P runs parallel to the radius; Q itself is then returned. Otherwise
  // the crossing may lie beyond Q, since both lines are endless.
  const double den = dx * ey - dy * ex;
  if (std::fabs(den) < 1e-12) return Q;
  const double t = ((C.xp - P.xp) * ey - (C.yp - P.yp) * ex) / den;
  return {P.xp + t * dx, P.yp + t * dy};
}

// The shelf of a one-sided dimension, its base line from the stored arc
// (or where the inscription along the arc set it).
void StartObryvShelf(bool fromArc = true) {
  // Skipped when PlaceUglRazmerText has just set its own base line in RazmPrim.L, which this call
  // would replace.
  if (fromArc) UglRazmerLine(RazmerState().RazmDuga.D);
  KeepValue() = true;
  CommandState2D().TekCount = 3;
  RazmEditStartShelf(1);
}

// The inscription along the arc: its rubber band follows the cursor.
void StartAlongArc() {
  TCommandState2D& s = CommandState2D();
  RazmPrim().pl = RazmPrim().D.pl3();
  // PlaceUglRazmerText cuts from this copy each time the cursor moves, so it has to hold the whole
  // arc, not a shortened one.
  RazmerState().RazmDuga.D = RazmPrim().D;
  s.FirstPoint = true;
  // Matches the number 4 that Band, Follow and Commit of the one-sided hooks treat as placing the
  // text along the arc. StartUp offers only grips 1 to 3, so it cannot be picked directly.
  s.TekCount = 4;
  RazmerTextWidth();
  RazmPnts()[5] = s.Point;
  PlaceUglRazmerText(false);
  RazmEditState().BandShown = true;
  // The place is asked for next, whatever the first rubber band reported.
  SetCommandStep(std::max(s.Step + 1, 2));
  s.Click = false;
}

TRazmEditHooks UglObryvHooks() {
  TRazmEditHooks h;
  h.Family = AngularFamily;
  h.Lines = 2;
  h.StartUp = [](TRazmer& R) {
    TGprDat& g = Gpr();
    TRazmerState& rs = RazmerState();
    TUglObryv& o = UglObryv();
    TLin* ext = LinOf(R, 0);
    // The extension line is optional, so the arc is element 1 with it and element 0 without it.
    const int32_t index = ext ? 1 : 0;
    TDug* arc = DugOf(R, index);
    if (!arc) {
      if (TcmCommand* c = CommandState2D().Current.get()) c->CmdFinish = true;
      return;
    }
    g.TipRazm = R.tiprazm;
    g.PodtipRazm = R.podtip;
    g.ColorRazm = arc->ColorEl;
    o.HasExt = ext != nullptr;
    o.ExtType = ext ? ext->tipl : 2;
    // The arc's end at the extension line (its arrow end) becomes its end.
    DUGA D = arc->Tdu;
    bool arrowAtStart = false;
    if (ext)
      arrowAtStart = LineDistance(D.pl1(), ext->Tli) < LineDistance(D.pl2(), ext->Tli);
    else
      arrowAtStart = arc->tipks == 0 && arc->tipns != 0;
    // Exchanging the ends and reversing ORN describes the same arc backwards: 0 to 90 degrees
    // counter-clockwise becomes 90 to 0 clockwise. From here on pl2 is the end at the extension
    // line and pl1 the free end that grip 2 drags.
    if (arrowAtStart) {
      const Pnt a = D.pl1();
      D.SetPl1(D.pl2());
      D.SetPl2(a);
      D.ORN = D.ORN == 1 ? 0 : 1;
    }
    RazmPrim().D = D;
    rs.RazmDuga.D = D;
    rs.RazmDuga.adres = index;
    const Pnt A = D.pl2();
    if (ext) {
      const LIN& l = ext->Tli;
      // The end farther from the arc is taken as the origin, whichever way the line was stored, so
      // pl1 of RazmVyn1 is what grip 1 moves.
      const bool startFar = RasstPnt(l.pl1(), A) >= RasstPnt(l.pl2(), A);
      RazmVyn1() = startFar ? l : LIN::Of(l.pl2(), l.pl1());
    } else {
      // The radius to the arc's end stands in for the missing line, so a dragged arc still has a
      // line to be cut by.
      RazmVyn1() = LIN::Of(A, D.pl3());
    }
    rs.RazmDuga.tl = ext && UglExtensionIsStub(ext->Tli) ? 0 : 2;
    TRazmEditState& st = RazmEditState();
    st.StartType = arc->tipns;
    st.EndType = arc->tipks;
    // Replaces the fixed count of two from the table, since without an extension line the arc is
    // the sole element before the texts.
    st.Lines = index + 1;
    LoadRazmerTexts(&R);
    Grip(1) = ext ? RazmVyn1().pl1() : A;
    Grip(2) = D.pl1();
    Grip(3) = RazmTxt1().tt.tp;
    st.Offered[1] = o.HasExt;
    st.Offered[2] = st.Offered[3] = true;
  };
  h.Setup = [](int32_t grip) {
    auto& p = RazmPnts();
    if (grip == 1) {
      p[1] = Grip(1);
    } else if (grip == 2) {
      RazmPrim().pl = RazmPrim().D.pl3();
      p[2] = Grip(2);
    } else if (grip == 3) {
      if (RazmerState().NadpNaPolke)
        StartObryvShelf();
      else
        StartAlongArc();
    }
  };
  h.Band = [](int32_t grip) {
    if (grip == 1) {
      DrawXorLine(RazmPnts()[1], RazmVyn1().pl2());
      DrawXorCross(RazmPnts()[1]);
    } else if (grip == 2) {
      BuildUglRazmerObryvArc(false);
    } else if (grip == 4) {
      PlaceUglRazmerText(false);
    }
  };
  h.Follow = [](int32_t grip) {
    const Pnt cur = CommandState2D().Point;
    if (grip == 1) RazmPnts()[1] = Foot(RazmVyn1(), cur);
    if (grip == 2) RazmPnts()[2] = cur;
    if (grip == 4) RazmPnts()[5] = cur;
  };
  h.Commit = [](TRazmer& R, int32_t grip) {
    TGprDat& g = Gpr();
    TRazmerState& rs = RazmerState();
    TCommandState2D& s = CommandState2D();
    if (grip == 1) {
      TLin* e = LinOf(R, 0);
      if (!e) return;
      R.Delete();
      ChangeLin(R.Structur.get(), 0, e->tipl, 0, 0, -1, LIN::Of(RazmPnts()[1], RazmVyn1().pl2()));
      RazmEditState().Committed = true;
      RazmEditChanged(R);
      SetCommandStep(0);
      return;
    }
    if (grip == 2) {
      // BuildUglRazmerObryvArc adds nothing at this radius, and the structure would already have
      // been cleared, so the click is refused first.
      if (RasstPnt(RazmPnts()[2], RazmPrim().pl) < 1e-12) {
        RazmEditRefuseClick(grip);
        return;
      }
      R.Delete();
      R.Structur->AllClear();
      g.TekStructur = R.Structur.get();
      BuildUglRazmerObryvArc(true);
      // The text line: the tangent at the arc's middle between the radii
      // through its ends.
      const DUGA& D = RazmPrim().D;
      const Pnt C = D.pl3();
      const Pnt M = SeredinaDug(D);
      RazmPnts()[1] = M;
      const double a = Dir(C, M) + M_PI / 2;
      // The line runs along the tangent to where the extended radii meet it. For radius 10 and a
      // sweep of 60 degrees its length is 2 * 10 * tan 30, about 11.5.
      RazmPrim().L = LIN::Of(OnRadius(M, a, C, D.pl1()), OnRadius(M, a, C, D.pl2()));
      RazmerTextWidth();
      bool steep = false;
      RazmerTextAngle(RazmPrim().L, steep);
      s.FirstPoint = true;
      RazmPnts()[5] = s.Point;
      RazmEditState().Committed = true;
      RazmEditChanged(R);
      if (rs.NadpNaPolke)
        StartObryvShelf();
      else
        StartAlongArc();
      SetCommandStep(3);
      s.Click = false;
      return;
    }
    if (grip != 4) return;
    // Taken before the new texts are appended, so it marks where the old ones end. With an
    // extension line, the arc at 1 and two old texts, it is 4, and elements 2 and 3 are removed
    // later while the new ones from 4 on stay.
    const int32_t before = R.Structur->Count();
    R.Delete();
    g.TekStructur = R.Structur.get();
    PlaceUglRazmerText(true);
    RazmEditChanged(R);
    // Tested only after the placement, because PlaceUglRazmerText clears the flag and sets it
    // again for a direction in the forbidden zone.
    if (rs.NadpNaPolke) {
      // The old texts stay until the shelf is built.
      StartObryvShelf(false);
      SetCommandStep(3);
      s.Click = false;
      return;
    }
    R.Delete();
    RazmEditRemoveTexts(R, rs.RazmDuga.adres + 1, before);
    RazmEditState().Committed = true;
    R.gde_nadp = 3;
    RazmEditChanged(R);
    SetCommandStep(0);
  };
  h.Inscription = [](TRazmer& R) { EditRazmerNadpUgl(R); };
  return h;
}

} // namespace

void BuildUglRazmerObryvArc(bool DrawFlag) {
  TGprDat& g = Gpr();
  TRazmerState& rs = RazmerState();
  const TUglObryv& o = UglObryv();
  const Pnt V = RazmPrim().pl;
  const Pnt P2 = RazmPnts()[2];
  const double r = RasstPnt(V, P2);
  if (r < 1e-12) return;
  const auto [c1, c2] = CircleCuts(V, r, RazmVyn1());
  // The endless line may cut the circle on both sides of the centre; the cut nearer to the dragged
  // point is used, the first one on a tie.
  const Pnt C = RasstPnt(c1, P2) <= RasstPnt(c2, P2) ? c1 : c2;
  DUGA D;
  D.SetPl1(P2);
  D.SetPl2(C);
  D.SetPl3(V);
  // Picks the shorter way round. From 10 to 300 degrees is 290 counter-clockwise, more than half a
  // turn, so ORN is 0 and the arc runs 70 degrees clockwise.
  D.ORN = Norm(Dir(V, C) - Dir(V, P2)) <= M_PI ? 1 : 0;
  const LIN& v = RazmVyn1();
  const Pnt origin = RasstPnt(v.pl1(), C) >= RasstPnt(v.pl2(), C) ? v.pl1() : v.pl2();
  const LIN ext = UglExtensionLine(origin, C, rs.RazmDuga.tl == 0);
  if (!DrawFlag) {
    if (o.HasExt) DrawXorLine(ext.pl1(), ext.pl2());
    DrawXorArc(D);
    return;
  }
  // Added before the arc, which keeps the layout StartUp expects: arc at 1 with an extension line,
  // at 0 without.
  if (o.HasExt) NewLin(g.TekStructur, g.ColorRazm, o.ExtType, 0, 0, -1, ext);
  rs.RazmDuga.adres = g.TekStructur->Count();
  NewDug(g.TekStructur, g.ColorRazm, 2, 0, g.ParRazRis.TipStrel, -1, D);
  // Both copies are renewed: the shelf and the text placing start from RazmDuga.D, the grips and
  // the tangent line from RazmPrim.D.
  rs.RazmDuga.D = D;
  RazmPrim().D = D;
}

void PlaceUglRazmerText(bool DrawFlag) {
  TGprDat& g = Gpr();
  TRazmerState& rs = RazmerState();
  TUglObryv& o = UglObryv();
  rs.NadpNaPolke = false;
  const DUGA stored = rs.RazmDuga.D;
  const Pnt V = stored.pl3();
  const double r = RasstPnt(stored.pl1(), V);
  const Pnt P5 = RazmPnts()[5];
  // At the centre the cursor gives no direction, so nothing is drawn or changed.
  if (RasstPnt(P5, V) < 1e-12) return;
  o.TextPoint = At(V, r, Dir(V, P5));
  bool forbidden = false;
  rs.UgolTexta = UglTextAngle(V, P5, forbidden);
  o.Cut = stored;
  if (forbidden) {
    // While the cursor is only moving, the message is all that happens. On a click the same zone
    // switches the inscription to a shelf and carries on.
    if (!DrawFlag) {
      TcmCommand::Error(TranslateStr(MsgPostroenieNevozmozhno));
      return;
    }
    TcmCommand::Error(TranslateStr(MsgNadpZapretZona));
    rs.NadpNaPolke = true;
  } else {
    const double t = rs.UgolTexta, w = rs.ShirTexta / 2;
    const Pnt P = o.TextPoint;
    // The text line is centred on the text point: width 20, angle 0 and a point at (0,50) give
    // (-10,50) to (10,50).
    RazmPrim().L =
        LIN::Of({P.xp - w * std::cos(t), P.yp - w * std::sin(t)}, {P.xp + w * std::cos(t), P.yp + w * std::sin(t)});
    UglNadpFit(stored);
    // Of the arc's points at the two ends of the text the one that leaves
    // the longer arc (at most half a turn) becomes its free end.
    const Pnt A = stored.pl2();
    // With the arc counter-clockwise, its end A at 90 degrees and the text ends at 20 and 40, the
    // sweeps are 70 and 50, so the arc starts at 20 and passes under the text. If both sweeps
    // exceed half a turn, Cut stays the whole arc.
    double best = -1;
    for (const Pnt& end : {RazmPrim().L.pl1(), RazmPrim().L.pl2()}) {
      const Pnt q = At(V, r, Dir(V, end));
      const double sweep = SweepOf(V, q, A, stored.ORN);
      if (sweep <= M_PI && sweep > best) {
        best = sweep;
        o.Cut.SetPl1(q);
      }
    }
  }
  if (!DrawFlag) {
    DrawXorCross(o.TextPoint);
    DrawXorTextFrame(RazmTxt1());
    if (!RazmTxt2().tt.txt.empty()) DrawXorTextFrame(RazmTxt2());
    DrawXorArc(o.Cut);
    return;
  }
  ChangeDug(g.TekStructur, rs.RazmDuga.adres, 2, 0, g.ParRazRis.TipStrel, -1, rs.NadpNaPolke ? stored : o.Cut);
  if (!rs.NadpNaPolke) {
    AddRazmerTexts(rs.UgolTexta);
    return;
  }
  // The shelf starts at the arc's middle.
  TCommandState2D& s = CommandState2D();
  RazmPnts()[5] = s.Point;
  const Pnt M = SeredinaDug(stored);
  RazmPnts()[1] = M;
  const double a = Dir(V, M) + M_PI / 2;
  const double gap = PaperToDrawing(OtstupMM);
  // The base line is a short piece of the tangent at the arc's middle, one gap long, which gives
  // the shelf its start and direction.
  RazmPrim().L = LIN::Of(M, {M.xp + gap * std::cos(a), M.yp + gap * std::sin(a)});
  s.Click = false;
}

void EditUglRazmerObryv(bool DrawFlag) {
  // Built once and reused, which works because the lambdas hold no state of their own.
  static const TRazmEditHooks hooks = UglObryvHooks();
  RunRazmerEdit(hooks, DrawFlag ? 1 : 0);
}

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
  // Leaves before the dimension's arrows or texts are touched when the dialog does not report
  // success.
  if (!RazmEditInscriptionDialog(R, false)) return;
  Tparraz& par = g.TekParRaz;
  // The arcs with arrows take the current arrow type.
  R.Delete();
  for (int32_t i = 0; i < R.Structur->Count(); ++i)
    if (auto* d = dynamic_cast<TDug*>(R.Structur->Items(i))) {
      // Type 0 is kept, so the free end of a one-sided arc does not gain an arrow.
      if (d->tipns != 0) d->tipns = g.ParRazRis.TipStrel;
      if (d->tipks != 0) d->tipks = g.ParRazRis.TipStrel;
    }
  bool steep = false;
  RazmerTextAngle(prim.L, steep);
  rs.NadpNaPolke = steep || par.polka;
  rs.NadpOtdelno = false;
  g.TekStructur = R.Structur.get();
  s.FirstPoint = true;
  if (R.podtip == 1) {
    // One-sided: its shelf, or the inscription along the arc; the old
    // texts stay until the new ones are placed.
    RazmEditState().Committed = true;
    RazmEditChanged(R);
    RazmerTextWidth();
    if (rs.NadpNaPolke) {
      StartObryvShelf();
      SetCommandStep(2);
    } else {
      StartAlongArc();
    }
    // Has to follow the start calls, because StartObryvShelf sets it to true.
    KeepValue() = false;
    s.Click = false;
    return;
  }
  // Elements 0 to 2 are the lines and the arc, so removal starts at 3. With a shelf already chosen
  // the old texts are not removed here.
  if (!rs.NadpNaPolke) RazmEditRemoveTexts(R, 3, R.Structur->Count());
  PlaceAlongArc(R, prim.D);
  KeepValue() = false;
  s.Click = false;
}

} // namespace orv
