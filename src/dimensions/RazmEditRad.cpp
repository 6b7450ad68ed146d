/*
 * Edits radial and diametral dimensions by turning them about their centre, and builds the
 * straight or jogged leader of a radial one. Two tables of callbacks go to RunRazmerEdit and share
 * one static TDiamEdit: StartUp and Setup fill it, Follow updates the angle and target, Band draws
 * from it and Commit applies it. The pure geometry (RotateRadTarget, RotateDiamTarget,
 * RadLeaderLines) takes its values as arguments, while BuildRadRazmerLeader reads the global
 * working values and writes into TekStructur. The inscription of both kinds goes through
 * EditRazmerNadpRad.
 */
#include "dimensions/RazmEditRad.h"

#include <cmath>
#include <memory>
#include <utility>

#include "dimensions/RazmEdit.h"
#include "dimensions/RazmerState.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// Centre (0,0), radius 5 and a point (6,8) give (3,4). A point at the centre has no direction, so
// both callers rule that case out first.
Pnt OnCircle(const Pnt& Centre, double Radius, const Pnt& Towards) {
  const double a = std::atan2(Towards.yp - Centre.yp, Towards.xp - Centre.xp);
  return {Centre.xp + Radius * std::cos(a), Centre.yp + Radius * std::sin(a)};
}

} // namespace

// A cursor on the centre or a point off the arc returns Previous, so the target waits at its last
// valid place. A null Arc means a full circle, with no limit on the angle.
Pnt RotateRadTarget(const Pnt& Centre, double Radius, const DUGA* Arc, const Pnt& Cursor, const Pnt& Previous) {
  if (RasstPnt(Centre, Cursor) < 1e-12) return Previous;
  const Pnt p = OnCircle(Centre, Radius, Cursor);
  if (Arc && !PntNaDug(p, *Arc)) return Previous;
  return p;
}

Pnt RotateDiamTarget(const Pnt& Centre, const Pnt& Base, const Pnt& Cursor, double& Angle) {
  Angle = 0;
  if (RasstPnt(Centre, Cursor) < 1e-12) return Base;
  const Pnt p = OnCircle(Centre, RasstPnt(Centre, Base), Cursor);
  // The difference is in radians and is not brought into one turn: from 170 to -170 degrees it is
  // -340, which is the same rotation as 20. Angle is set to 0 first, so it is also defined when
  // the cursor is on the centre.
  Angle = std::atan2(p.yp - Centre.yp, p.xp - Centre.xp) - std::atan2(Base.yp - Centre.yp, Base.xp - Centre.xp);
  return p;
}

TRadLeader RadLeaderLines(const Pnt& Start, const Pnt& Far, int32_t Kind, double TextWidth, double Scale) {
  TRadLeader r;
  const double e = RasstPnt(Start, Far);
  const double a = std::atan2(Far.yp - Start.yp, Far.xp - Start.xp);
  const double t = e / 3;
  // The jog is made only for kind 4 and when the text fits into the last two thirds. With length
  // 30, a text of 15 gives 10 + 15 and fits; a text of 25 gives 35 and leaves one straight line.
  // Lines thus holds at least one line, which the caller relies on for front() and back().
  if (Kind != 4 || t + TextWidth > e) {
    r.Lines.push_back(LIN::Of(Start, Far));
    return r;
  }
  r.Jogged = true;
  const Pnt third{Start.xp + t * std::cos(a), Start.yp + t * std::sin(a)};
  const double jog = 5 / Scale;
  // The jog goes a quarter turn to the left of the leader's direction. From (0,0) to (30,0) with
  // scale 1 and text 15, the lines run (0,0)-(10,0), (10,0)-(10,5) and (10,5)-(30,5), and the text
  // base is (15,5)-(30,5).
  const Pnt jogEnd{third.xp + jog * std::cos(a + M_PI / 2), third.yp + jog * std::sin(a + M_PI / 2)};
  const Pnt end{jogEnd.xp + 2 * t * std::cos(a), jogEnd.yp + 2 * t * std::sin(a)};
  r.Lines = {LIN::Of(Start, third), LIN::Of(third, jogEnd), LIN::Of(jogEnd, end)};
  const Pnt textStart{end.xp - TextWidth * std::cos(a), end.yp - TextWidth * std::sin(a)};
  r.TextBase = LIN::Of(textStart, end);
  return r;
}

// Expects the centre and radius in IskPrim, the leader's start in RazmPrim().pl, the working line
// in RazmPrim().L, the leader's index in adres and the target structure in TekStructur.
void BuildRadRazmerLeader() {
  TGprDat& g = Gpr();
  TRazmerState& rs = RazmerState();
  Primitiv& isk = rs.IskPrim;
  const Pnt centre = isk.pl;
  const double radius = isk.MIN;
  const Pnt S = RazmPrim().pl;
  const LIN& L = RazmPrim().L;
  // The working line may have been turned round for reading, so the leader's outer end is the one
  // farther from the start, whichever number it has.
  const Pnt far = RasstPnt(S, L.pl1()) >= RasstPnt(S, L.pl2()) ? L.pl1() : L.pl2();
  const TRadLeader lead = RadLeaderLines(S, far, g.TipRazm, rs.ShirTexta, g.TekMstb);
  TOblBufer* inner = g.TekStructur;
  // The first piece replaces the existing leader element and carries the arrow at its start.
  // Further pieces are appended without arrows, so the leader keeps its index.
  ChangeLin(inner, RazmPrim().adres, 2, g.ParRazRis.TipStrel, 0, -1, lead.Lines.front());
  // From here on IskPrim holds the leader's start instead of the centre, which is why the centre
  // was copied at the top.
  isk.pl = lead.Lines.front().pl1();
  for (size_t i = 1; i < lead.Lines.size(); ++i)
    NewLin(inner, g.ColorRazm, 2, 0, 0, -1, lead.Lines[i]);
  if (lead.Jogged) {
    // A copy, because RazmerTextAngle may turn the line it is given.
    LIN base = lead.TextBase;
    bool steep = false;
    RazmerTextAngle(base, steep);
    PlaceRazmerTexts(base);
  }
  const Pnt end = lead.Lines.back().pl2();
  // Applies only when the leader ends outside the circle; the 1e-9 keeps an end lying on it from
  // counting as outside. The added line runs from the start towards the centre for one radius:
  // start (10,0), centre (0,0) and radius 10 give (10,0)-(0,0).
  if (rs.LeaderFromCircle && RasstPnt(centre, end) > radius + 1e-9) {
    const double d = RasstPnt(S, centre);
    if (d > 1e-12) {
      const double k = radius / d;
      NewLin(inner, g.ColorRazm, 2, 0, 0, -1,
             LIN::Of(S, {S.xp + (centre.xp - S.xp) * k, S.yp + (centre.yp - S.yp) * k}));
    }
  }
  AddRazmerTexts(rs.UgolTexta);
}

} // namespace orv

namespace orv {

// ---- the diametral routine on the edit engine ----

namespace {

constexpr int32_t RadialFamily = 1;

// The radial and the diametral hooks both use this. Radius, OnArc and Arc are filled for the
// radial kind, Line for the diametral one. Angle is in radians and belongs to the turn that takes
// Base to Target.
struct TDiamEdit {
  Pnt Centre;
  double Radius = 0;
  bool OnArc = false;
  DUGA Arc; // the measured arc of a radial dimension
  double Angle = 0;
  Pnt Base, Target;
  LIN Line; // the turned dimension line (on a shelf)
};
TDiamEdit& DiamEdit() {
  static TDiamEdit d;
  return d;
}

Pnt& Grip(int32_t i) {
  return RazmEditState().EditGrips[static_cast<size_t>(i)];
}

TLin* LinOf(TRazmer& R, int32_t i) {
  TOblBufer* inner = R.Structur.get();
  if (!inner || i < 0 || i >= inner->Count()) return nullptr;
  return dynamic_cast<TLin*>(inner->Items(i));
}

Pnt Turned(const Pnt& p) {
  const TDiamEdit& d = DiamEdit();
  // AffinPnt changes its argument in place, so the point is copied first.
  Pnt q = p;
  AffinPnt(q, d.Base, d.Angle, d.Target.xp, d.Target.yp, 1);
  return q;
}

void DrawTurnedCopy() {
  TRazmer* copy = BufferCopy();
  if (!copy || !copy->Structur) return;
  for (int32_t i = 0; i < copy->Structur->Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(copy->Structur->Items(i)))
      DrawXorLine(Turned(l->Tli.pl1()), Turned(l->Tli.pl2()));
}

// The dimension replaced by its copy turned about the centre, at its old
// place in the layer's order.
TRazmer* ReplaceByTurnedCopy() {
  const auto& d = DiamEdit();
  return ReplaceByAffinCopy(d.Angle, d.Target, d.Base);
}

// The dimension line through the centre towards P, of the old length.
LIN DiamLineTowards(const Pnt& P) {
  const TDiamEdit& d = DiamEdit();
  const double r = RazmPrim().max;
  const double len = RasstPnt(d.Centre, P);
  if (len < 1e-12) return RazmPrim().L;
  const double ux = (P.xp - d.Centre.xp) / len, uy = (P.yp - d.Centre.yp) / len;
  return LIN{d.Centre.xp + r * ux, d.Centre.yp + r * uy, d.Centre.xp - r * ux, d.Centre.yp - r * uy};
}

TRazmEditHooks DiamHooks() {
  TRazmEditHooks h;
  h.Family = RadialFamily;
  // A diametral dimension has one line of its own, at index 0, and its texts follow from index 1.
  // A radial one has two elements, the measured circle or arc and the leader, so its texts follow
  // from 2.
  h.Lines = 1;
  h.StartUp = [](TRazmer& R) {
    TGprDat& g = Gpr();
    TLin* dl = LinOf(R, 0);
    if (!dl) {
      if (TcmCommand* c = CommandState2D().Current.get()) c->CmdFinish = true;
      return;
    }
    g.TipRazm = R.tiprazm;
    g.ColorRazm = dl->ColorEl;
    RazmPrim().L = dl->Tli;
    TRazmEditState& st = RazmEditState();
    st.StartType = dl->tipns;
    st.EndType = dl->tipks;
    g.ParRazRis.TipStrel = static_cast<uint8_t>(dl->tipns);
    bool steep = false;
    RazmerTextAngle(RazmPrim().L, steep);
    // The grips are the ends of the line as stored.
    Grip(1) = dl->Tli.pl1();
    Grip(2) = dl->Tli.pl2();
    LoadRazmerTexts(&R);
    TLin* leader = LinOf(R, 2);
    // On a shelf the grip is the start of the shelf's leader. Otherwise it is the text position,
    // and a copy goes into the buffer, because DrawTurnedCopy and ReplaceByTurnedCopy work on that
    // copy.
    if (RazmerState().NadpNaPolke && leader) {
      Grip(3) = leader->Tli.pl1();
    } else {
      Grip(3) = RazmTxt1().tt.tp;
      if (TOblBufer* wyd = g.WydBufer) {
        wyd->AllClear();
        std::unique_ptr<TElement> c;
        R.Copy(c);
        if (c) wyd->Add(std::move(c));
      }
    }
    RazmPnts()[5] = Grip(3);
    for (int32_t i : {1, 2, 3})
      st.Offered[static_cast<size_t>(i)] = true;
  };
  h.Setup = [](int32_t grip) {
    TDiamEdit& d = DiamEdit();
    const LIN& l = RazmPrim().L;
    // The centre is not stored in this dimension; it is taken as the midpoint of the dimension
    // line.
    d.Centre = {(l.xl1 + l.xl2) / 2, (l.yl1 + l.yl2) / 2};
    RazmPrim().pl = d.Centre;
    RazmPnts()[0] = RazmPnts()[5] = CommandState2D().Point;
    if (grip == 1 || grip == 2) {
      d.Angle = 0;
      d.Base = d.Target = Grip(grip);
      RazmPnts()[3] = Grip(grip);
      RazmPrim().max = RasstPnt(l.pl1(), l.pl2()) / 2;
      d.Line = l;
    } else if (grip == 3) {
      RazmPnts()[3] = d.Centre;
      KeepValue() = true;
      if (RazmerState().NadpNaPolke) {
        RazmEditStartShelf(1);
      } else {
        ++CommandState2D().TekCount;
        RazmEditStartOwnPos();
      }
    }
  };
  h.Band = [](int32_t grip) {
    if (grip != 1 && grip != 2) return;
    if (RazmerState().NadpNaPolke)
      DrawXorLine(DiamEdit().Line.pl1(), DiamEdit().Line.pl2());
    else
      DrawTurnedCopy();
  };
  h.Follow = [](int32_t grip) {
    if (grip != 1 && grip != 2) return;
    TDiamEdit& d = DiamEdit();
    const Pnt cur = CommandState2D().Point;
    RazmPnts()[0] = cur;
    if (RazmerState().NadpNaPolke) {
      // Only the line turns here, since the inscription on a shelf stays where it is.
      // DiamLineTowards puts end 1 on the cursor's side; for grip 2 the ends are swapped, so that
      // each end keeps its own arrow type.
      d.Line = DiamLineTowards(cur);
      // The grip's end goes towards the cursor.
      if (grip == 2) d.Line = LIN::Of(d.Line.pl2(), d.Line.pl1());
    } else {
      d.Target = RotateDiamTarget(d.Centre, d.Base, cur, d.Angle);
    }
  };
  h.Commit = [](TRazmer& R, int32_t grip) {
    if (grip != 1 && grip != 2) return;
    // With a shelf, only the stored line at index 0 is changed. Without one, the turned copy
    // replaces the whole dimension, and the change is reported for that copy instead of R.
    if (RazmerState().NadpNaPolke) {
      TLin* dl = LinOf(R, 0);
      if (!dl) return;
      R.Delete();
      ChangeLin(R.Structur.get(), 0, dl->tipl, dl->tipns, dl->tipks, dl->tolst, DiamEdit().Line);
      RazmPrim().L = DiamEdit().Line;
      RazmEditState().Committed = true;
      RazmEditChanged(R);
    } else if (TRazmer* turned = ReplaceByTurnedCopy()) {
      RazmEditChanged(*turned);
    }
    SetCommandStep(0);
  };
  h.Inscription = [](TRazmer& R) { EditRazmerNadpRad(R); };
  return h;
}

// The working line of a radial dimension's inscription: from the
// leader's start, 1 paper millimetre along the leader; the leader element
// (index 1) is the one the shelf or the rebuilt leader changes.
void RadWorkingLine() {
  Primitiv& prim = RazmPrim();
  LIN& L = prim.L;
  // The start is saved before RazmerTextAngle can turn the line round; BuildRadRazmerLeader later
  // measures from it.
  prim.pl = L.pl1();
  prim.adres = 1;
  const double len = RasstPnt(L.pl1(), L.pl2());
  if (len > 1e-12) {
    // If PaperToDrawing(1) is 1, a leader (10,0)-(40,0) becomes (10,0)-(11,0). A leader of no
    // length is left as it is.
    const double k = PaperToDrawing(1) / len;
    L.SetPl2({L.xl1 + (L.xl2 - L.xl1) * k, L.yl1 + (L.yl2 - L.yl1) * k});
  }
  bool steep = false;
  RazmerTextAngle(L, steep);
}

TRazmEditHooks RadHooks() {
  TRazmEditHooks h;
  h.Family = RadialFamily;
  h.Lines = 2;
  h.StartUp = [](TRazmer& R) {
    TGprDat& g = Gpr();
    TDiamEdit& d = DiamEdit();
    TOblBufer* inner = R.Structur.get();
    TElement* measured = inner && inner->Count() > 0 ? inner->Items(0) : nullptr;
    TLin* dl = LinOf(R, 1);
    auto* okr = dynamic_cast<TOkr*>(measured);
    auto* dug = dynamic_cast<TDug*>(measured);
    // The dimension can be edited only if its first element is a circle or an arc and its second a
    // line; otherwise the command is marked finished and no grip is offered.
    if (!dl || (!okr && !dug)) {
      if (TcmCommand* c = CommandState2D().Current.get()) c->CmdFinish = true;
      return;
    }
    g.TipRazm = R.tiprazm;
    g.ColorRazm = dl->ColorEl;
    if (TOblBufer* wyd = g.WydBufer) {
      wyd->AllClear();
      std::unique_ptr<TElement> c;
      R.Copy(c);
      if (c) wyd->Add(std::move(c));
    }
    Primitiv& isk = RazmerState().IskPrim;
    // OnArc decides whether Follow confines the turn to Arc. A circle gives its centre and radius
    // directly; for an arc the third point is the centre and the radius is measured from the first
    // point.
    d.OnArc = dug != nullptr;
    if (okr) {
      isk.O = okr->TOk;
      isk.npr = 2;
      d.Centre = okr->TOk.pl1();
      d.Radius = okr->TOk.RO;
    } else {
      isk.D = dug->Tdu;
      isk.npr = 3;
      d.Arc = dug->Tdu;
      d.Centre = dug->Tdu.pl3();
      d.Radius = RasstPnt(dug->Tdu.pl1(), dug->Tdu.pl3());
    }
    isk.pl = d.Centre;
    isk.MIN = d.Radius;
    RazmPrim().L = dl->Tli;
    // A line just after the leader, or one place later when there is a shelf, is taken as the
    // piece from the circle towards the centre. BuildRadRazmerLeader uses the flag to draw that
    // piece again.
    const int32_t after = RazmerState().NadpNaPolke ? 3 : 2;
    RazmerState().LeaderFromCircle = LinOf(R, after) != nullptr;
    TRazmEditState& st = RazmEditState();
    st.StartType = dl->tipns;
    st.EndType = dl->tipks;
    g.ParRazRis.TipStrel = static_cast<uint8_t>(dl->tipns != 0 ? dl->tipns : dl->tipks);
    LoadRazmerTexts(&R);
    Grip(1) = dl->Tli.pl1();
    Grip(2) = RazmTxt1().tt.tp;
    st.Offered[1] = st.Offered[2] = true;
  };
  // The inscription wins ties.
  h.Choose = [](const Pnt& p) { return RasstPnt(p, Grip(2)) <= RasstPnt(p, Grip(1)) ? 2 : 1; };
  h.Setup = [](int32_t grip) {
    TDiamEdit& d = DiamEdit();
    RazmPnts()[0] = RazmPnts()[5] = CommandState2D().Point;
    RazmPnts()[3] = Grip(grip);
    if (grip == 1) {
      d.Angle = 0;
      d.Base = d.Target = Grip(1);
    } else if (grip == 2) {
      KeepValue() = true;
      RadWorkingLine();
      if (RazmerState().NadpNaPolke) {
        RazmEditStartShelf(2);
      } else {
        ++CommandState2D().TekCount;
        RazmEditStartOwnPos();
      }
    }
  };
  h.OwnPosFinal = [](TRazmer& R) {
    // The text position is fixed before the old texts go. Elements from index 2 on are then
    // removed, which leaves the measured element and the leader, and the leader is rebuilt at
    // index 1.
    PlaceRazmerTextAt(true);
    RazmEditRemoveTexts(R, 2, R.Structur->Count());
    Gpr().TekStructur = R.Structur.get();
    RazmPrim().adres = 1;
    BuildRadRazmerLeader();
  };
  h.Band = [](int32_t grip) {
    if (grip == 1) DrawTurnedCopy();
  };
  h.Follow = [](int32_t grip) {
    if (grip != 1) return;
    TDiamEdit& d = DiamEdit();
    // The present target is passed as the fallback, so a cursor beyond the arc's ends leaves the
    // dimension at its last place on the arc.
    d.Target = RotateRadTarget(d.Centre, d.Radius, d.OnArc ? &d.Arc : nullptr, CommandState2D().Point, d.Target);
    d.Angle = std::atan2(d.Target.yp - d.Centre.yp, d.Target.xp - d.Centre.xp) -
              std::atan2(d.Base.yp - d.Centre.yp, d.Base.xp - d.Centre.xp);
  };
  h.Commit = [](TRazmer&, int32_t grip) {
    if (grip != 1) return;
    // The measured element does not turn with the dimension.
    std::unique_ptr<TElement> measured;
    // Copied from the buffer before the replacement, while it still has its unturned position.
    if (TRazmer* copy = BufferCopy(); copy && copy->Structur && copy->Structur->Count() > 0)
      copy->Structur->Items(0)->Copy(measured);
    if (TRazmer* turned = ReplaceByTurnedCopy()) {
      if (measured && turned->Structur->Count() > 0) {
        turned->Delete();
        // The unturned element goes back to index 0, so the leader stays at index 1 as
        // RadWorkingLine and StartUp expect. The removed one is owned by old and is destroyed at
        // the end of this block.
        std::unique_ptr<TElement> old = turned->Structur->Delete(0);
        turned->Structur->Insert(0, std::move(measured));
      }
      RazmEditChanged(*turned);
    }
    SetCommandStep(0);
  };
  h.Inscription = [](TRazmer& R) { EditRazmerNadpRad(R); };
  return h;
}

} // namespace

void EditRadRazmer(bool DrawFlag) {
  static const TRazmEditHooks hooks = RadHooks();
  RunRazmerEdit(hooks, DrawFlag ? 1 : 0);
}

void EditDiamRazmer(bool DrawFlag) {
  static const TRazmEditHooks hooks = DiamHooks();
  RunRazmerEdit(hooks, DrawFlag ? 1 : 0);
}

// Leaves everything after the dialog undone if it is cancelled. Radial dimensions take the first
// branch and return; the rest is for diametral ones, where a shelf comes before an own position
// and that before the line.
void EditRazmerNadpRad(TRazmer& R) {
  TGprDat& g = Gpr();
  TCommandState2D& s = CommandState2D();
  TRazmerState& rs = RazmerState();
  Primitiv& prim = RazmPrim();
  if (!RazmEditInscriptionDialog(R, true)) return;
  Tparraz& par = g.TekParRaz;
  bool steep = false;
  // A radius has no automatic placement: its shelf, or its own position
  // along the leader.
  const bool radial = R.tiprazm != 5 || R.podtip == 1;
  if (radial) {
    RadWorkingLine();
    // The two flags are opposites here: the dialog's shelf choice alone decides, and neither the
    // text width nor Handrn is looked at.
    rs.NadpNaPolke = par.polka;
    rs.NadpOtdelno = !rs.NadpNaPolke;
    RazmEditState().Committed = true;
    s.FirstPoint = true;
    RazmEditChanged(R);
    if (rs.NadpNaPolke) {
      RazmEditStartShelf(2);
    } else {
      s.TekCount = 4;
      RazmEditStartOwnPos();
    }
    KeepValue() = false;
    s.Click = false;
    return;
  }
  RazmerTextAngle(prim.L, steep);
  rs.NadpNaPolke = steep || par.polka;
  // If PaperToDrawing returns its argument, start type 1 gives margin 11. A text 20 wide then
  // needs 31, so a line of 30 sends it to its own position and a line of 31 keeps it.
  const double margin = PaperToDrawing(RazmEditState().StartType < 3 ? 11 : 2);
  rs.NadpOtdelno = rs.ShirTexta + margin > RasstPnt(prim.L.pl1(), prim.L.pl2()) || par.Handrn;
  RazmEditState().Committed = true;
  s.FirstPoint = true;
  if (rs.NadpNaPolke) {
    RazmEditChanged(R);
    RazmEditStartShelf(R.tiprazm == 5 && R.podtip != 1 ? 1 : 2);
  } else if (rs.NadpOtdelno) {
    RazmEditChanged(R);
    RazmEditStartOwnPos();
  } else {
    R.Delete();
    // Everything after the dimension line is removed, including a former shelf's lines, before the
    // texts are put on the line.
    RazmEditRemoveTexts(R, 1, R.Structur->Count());
    g.TekStructur = R.Structur.get();
    R.gde_nadp = 1;
    RazmerTextsOnLine(prim.L);
    RazmEditChanged(R);
    SetCommandStep(0);
  }
  KeepValue() = false;
  s.Click = false;
}

} // namespace orv
