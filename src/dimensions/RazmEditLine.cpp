/*
 * Edits linear dimensions by their grips through four tables of callbacks, one for each sub-kind,
 * which RunRazmerEdit receives. StartUp copies the stored lines into shared working values
 * (RazmVyn1, RazmVyn2, RazmPrim, the grips), Setup arranges RazmPnts or the move vector for the
 * picked grip, Follow writes the cursor into them, Band draws from them and Commit changes the
 * stored dimension. The callbacks capture nothing and hand data on only through that global state,
 * so each relies on the earlier ones having filled it. The inscription of every sub-kind ends in
 * EditRazmerNadpLine, which chooses between shelf, own position and dimension line.
 */
#include "dimensions/RazmEditLine.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

#include "dimensions/RazmEdit.h"
#include "dimensions/RazmSeries.h"
#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerState.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr int32_t LinearFamily = 0;

// Gives null for a missing structure, an index out of range and an element that is not a line, so
// callers need one test. The pointer is borrowed from Structur. Here 0 and 1 are the extension
// lines, 2 is the dimension line and the texts start at 3.
TLin* LinOf(TRazmer& R, int32_t i) {
  TOblBufer* inner = R.Structur.get();
  if (!inner || i < 0 || i >= inner->Count()) return nullptr;
  return dynamic_cast<TLin*>(inner->Items(i));
}

Pnt& Grip(int32_t i) {
  return RazmEditState().EditGrips[static_cast<size_t>(i)];
}
// Sets flags and clears none, so several calls add up; the common-line start-up uses this to add
// grip 2 only for a shelf.
void Offer(std::initializer_list<int32_t> grips) {
  for (int32_t i : grips)
    RazmEditState().Offered[static_cast<size_t>(i)] = true;
}

// Which end of the dimension line gives the arrow type.
enum class TArrowFrom { Start, StartElseEnd, EndElseStart };

// The start-up the linear routines share: the lines, the flags, the arrow
// type and the texts. False when the dimension lacks its three lines.
bool LinearStartUp(TRazmer& R, TArrowFrom from) {
  TGprDat& g = Gpr();
  TLin* e1 = LinOf(R, 0);
  TLin* e2 = LinOf(R, 1);
  TLin* dl = LinOf(R, 2);
  // All three lines are checked before this function writes any working value. On failure the
  // current command is marked finished, and the callers return without offering a grip.
  if (!e1 || !e2 || !dl) {
    if (TcmCommand* c = CommandState2D().Current.get()) c->CmdFinish = true;
    return false;
  }
  g.ColorRazm = dl->ColorEl;
  g.PodtipRazm = R.podtip;
  RazmerState().RazmParal = R.paral;
  RazmVyn1() = e1->Tli;
  RazmVyn2() = e2->Tli;
  RazmPrim().L = dl->Tli;
  TRazmEditState& st = RazmEditState();
  st.StartType = dl->tipns;
  st.EndType = dl->tipks;
  // With tipns 0 and tipks 2, Start gives 0 and both other choices give 2. With tipns 1 and tipks
  // 2, Start and StartElseEnd give 1, while EndElseStart gives 2.
  uint16_t arrow = dl->tipns;
  if (from == TArrowFrom::StartElseEnd && arrow == 0) arrow = dl->tipks;
  if (from == TArrowFrom::EndElseStart) arrow = dl->tipks != 0 ? dl->tipks : dl->tipns;
  g.ParRazRis.TipStrel = static_cast<uint8_t>(arrow);
  // The callers read the inscription grip from RazmTxt1 as soon as this function returns, so the
  // texts have to be loaded here.
  LoadRazmerTexts(&R);
  return true;
}

// Types 0 to 2 give 11, types from 3 up give 2. StartType must be current, so this is of use only
// after LinearStartUp.
double FitMargin() {
  return RazmEditState().StartType < 3 ? 11 : 2;
}

// The inscription grip: the shelf when on one, else the own position
// (the next grip number).
void InscriptionGrip(uint8_t shelfKind) {
  TCommandState2D& s = CommandState2D();
  KeepValue() = true;
  if (RazmerState().NadpNaPolke) {
    RazmEditStartShelf(shelfKind);
  } else {
    ++s.TekCount;
    RazmEditStartOwnPos();
  }
}

// Points 1 to 3 on one straight line at three places: the builders would
// build nothing.
bool Collinear() {
  const Pnt A = RazmPnts()[1], B = RazmPnts()[2], C = RazmPnts()[3];
  // Coincident neighbours do not count as collinear: with A equal to B or B equal to C the result
  // is false and the commit goes on. A and C are not compared. Points (0,0), (10,0) and (20,0)
  // give true.
  return PntNaPrjam(C, A, B) && !RawnyPnt(A, B) && !RawnyPnt(B, C);
}

// The dimension emptied for its lines to be built again.
void Empty(TRazmer& R) {
  // The structure owns its elements, so a TLin pointer taken before this call must not be used
  // after it. Whatever the rebuild needs from the old lines has to be in the working values
  // already.
  R.Delete();
  R.Structur->AllClear();
  Gpr().TekStructur = R.Structur.get();
}

// ---- plain and chain ----

TRazmEditHooks LineHooks() {
  TRazmEditHooks h;
  h.Family = LinearFamily;
  h.StartUp = [](TRazmer& R) {
    if (!LinearStartUp(R, TArrowFrom::Start)) return;
    Grip(1) = RazmVyn1().pl1();
    Grip(2) = RazmVyn2().pl1();
    Grip(3) = RazmPrim().L.pl1();
    Grip(4) = RazmPrim().L.pl2();
    Grip(5) = RazmTxt1().tt.tp;
    Offer({1, 2, 3, 4, 5});
  };
  // Point 1 is the extension line origin on the picked side, point 2 the opposite one and point 3
  // the dimension line's end on the picked side. Picking grip 2 therefore swaps the origins, and
  // Follow can write point 1 for either of them.
  h.Setup = [](int32_t grip) {
    auto& p = RazmPnts();
    if (grip == 1 || grip == 3) {
      p[1] = Grip(1), p[2] = Grip(2), p[3] = Grip(3);
    } else if (grip == 2 || grip == 4) {
      p[1] = Grip(2), p[2] = Grip(1), p[3] = Grip(4);
    } else if (grip == 5) {
      InscriptionGrip(1);
    }
  };
  h.Band = [](int32_t grip) {
    if (grip >= 1 && grip <= 4) BuildLineRazmer(false, Gpr().PodtipRazm, 0, 0);
  };
  h.Follow = [](int32_t grip) {
    auto& p = RazmPnts();
    const Pnt cur = CommandState2D().Point;
    if (grip == 1 || grip == 2) {
      p[1] = cur;
    } else if (grip == 3 || grip == 4) {
      p[3] = cur;
      // Has to follow the assignment from the cursor, which would otherwise overwrite the adjusted
      // point 3.
      if (CommandState2D().RazmOrto) OrtoRazmLine(p[2], p[3]);
    }
  };
  h.Commit = [](TRazmer& R, int32_t grip) {
    if (grip < 1 || grip > 4) return;
    // Tested before Empty: once the old lines are cleared, a build that yields nothing would leave
    // the dimension without lines.
    if (Collinear()) {
      RazmEditRefuseClick(grip);
      return;
    }
    Empty(R);
    BuildLineRazmer(true, Gpr().PodtipRazm, 0, 0);
    RazmEditPlaceInscription(R, FitMargin(), 1);
  };
  h.Inscription = [](TRazmer& R) { EditRazmerNadpLine(R); };
  return h;
}

// ---- on a common dimension line ----

TRazmEditHooks ObshLinHooks() {
  TRazmEditHooks h;
  h.Family = LinearFamily;
  h.StartUp = [](TRazmer& R) {
    if (!LinearStartUp(R, TArrowFrom::Start)) return;
    // The numbering differs from the plain dimension: grip 1 is the second extension line's
    // origin. Grips 3 and 4 are not offered; they only keep the fixed points that Setup needs.
    Grip(1) = RazmVyn2().pl1();
    Grip(2) = RazmTxt1().tt.tp;
    Grip(3) = RazmVyn1().pl1();
    Grip(4) = RazmPrim().L.pl2();
    Offer({1});
    if (RazmerState().NadpNaPolke) Offer({2});
  };
  // The inscription wins when it is at least as near as the extension line.
  h.Choose = [](const Pnt& p) {
    const double d1 = RasstPnt(p, Grip(1));
    // Without a shelf the distance is set to 1e21, so grip 1 is chosen at ordinary drawing
    // distances. With a shelf, distances 5 and 5 give grip 2.
    const double d2 = RazmerState().NadpNaPolke ? RasstPnt(p, Grip(2)) : 1e21;
    return d2 <= d1 ? 2 : 1;
  };
  h.Setup = [](int32_t grip) {
    auto& p = RazmPnts();
    if (grip == 1) {
      p[1] = Grip(3), p[2] = Grip(4), p[3] = Grip(1);
      RazmPrim().npr = 0;
    } else if (grip == 2) {
      KeepValue() = true;
      // The shelf starts from the far end of the second extension line, so that line takes the
      // place of the dimension line as the working line.
      RazmPrim().L = RazmVyn2();
      RazmPrim().pl = RazmVyn2().pl2();
      RazmEditStartShelf(2);
    }
  };
  h.Band = [](int32_t grip) {
    bool ok = false;
    if (grip == 1) BuildNextRazmer(false, 0, 0, ok);
  };
  h.Follow = [](int32_t grip) {
    if (grip == 1) RazmPnts()[3] = CommandState2D().Point;
  };
  h.Commit = [](TRazmer& R, int32_t grip) {
    if (grip != 1) return;
    if (Collinear()) {
      RazmEditRefuseClick(grip);
      return;
    }
    Empty(R);
    const TRazmEditState& st = RazmEditState();
    bool ok = false;
    // The end types come from the values saved at start-up, because Empty has just removed the
    // line that held them.
    BuildNextRazmer(true, static_cast<uint8_t>(st.StartType), static_cast<uint8_t>(st.EndType), ok);
    Primitiv& prim = RazmPrim();
    prim.npr = 1;
    if (R.Zna != 0) R.Zna = prim.MIN;
    RazmEditMakeTexts(R);
    // Room for the text beside the new extension line.
    const LIN dl = RazmPrev().L;
    const double len = RasstPnt(dl.pl1(), dl.pl2());
    const double room = PaperToDrawing(6) + RazmerState().ShirTexta;
    Pnt end = dl.pl2();
    // Sets the working line's length to the room needed, keeping its start and direction. A line
    // from (0,0) to (40,0) with room 25 ends at (25,0); one shorter than 25 is lengthened. A line
    // of no length keeps its end, as there is no direction to scale.
    if (len > 1e-12) end = {dl.xl1 + (dl.xl2 - dl.xl1) * room / len, dl.yl1 + (dl.yl2 - dl.yl1) * room / len};
    prim.L = LIN::Of(dl.pl1(), end);
    RazmerState().NadpOtdelno = false;
    bool steep = false;
    RazmerTextAngle(prim.L, steep);
    RazmEditState().Committed = true;
    // A steep line forces a shelf even if the dimension had none. Only the other branch puts the
    // texts on the line at once and finishes with step 0.
    if (RazmerState().NadpNaPolke || steep) {
      RazmEditChanged(R);
      prim.pl = RazmVyn2().pl2();
      RazmEditStartShelf(2);
    } else {
      RazmerTextsOnLine(prim.L);
      RazmEditChanged(R);
      SetCommandStep(0);
    }
  };
  // The inscription stands beside the second extension line.
  h.Inscription = [](TRazmer& R) {
    Primitiv& prim = RazmPrim();
    // EditRazmerNadpLine measures and places along prim.L, so the line has to be brought to the
    // extension line before the call.
    prim.L.SetPl2(RazmVyn2().pl2());
    prim.pl = RazmVyn2().pl2();
    EditRazmerNadpLine(R);
  };
  return h;
}

// ---- from a common base ----

TRazmEditHooks OtBazyHooks() {
  TRazmEditHooks h;
  h.Family = LinearFamily;
  h.StartUp = [](TRazmer& R) {
    if (!LinearStartUp(R, TArrowFrom::EndElseStart)) return;
    Grip(1) = RazmVyn1().pl1();
    Grip(2) = RazmVyn2().pl1();
    Grip(3) = RazmPrim().L.pl1();
    Grip(4) = RazmTxt1().tt.tp;
    Offer({2, 3, 4});
  };
  h.Setup = [](int32_t grip) {
    auto& p = RazmPnts();
    if (grip == 2 || grip == 3) {
      p[1] = Grip(1), p[2] = Grip(2), p[3] = Grip(3);
      RazmPrim().npr = 1;
    } else if (grip == 4) {
      InscriptionGrip(1);
    }
  };
  h.Band = [](int32_t grip) {
    if (grip == 2 || grip == 3) BuildRazmerOtBazy(false);
  };
  h.Follow = [](int32_t grip) {
    auto& p = RazmPnts();
    const Pnt cur = CommandState2D().Point;
    if (grip == 2) {
      p[2] = cur;
      // The dimension line stays: point 3 on its line, across from point 2.
      const LIN& l = RazmPrim().L;
      const LIN& base = RazmVyn1();
      const double dx = l.xl2 - l.xl1, dy = l.yl2 - l.yl1;
      const double ex = base.xl2 - base.xl1, ey = base.yl2 - base.yl1;
      // Intersects the dimension line with a line through the cursor parallel to the base
      // extension line. Dimension line (0,10)-(50,10), base (0,0)-(0,10) and cursor (30,4) give
      // det 500, t 0.6 and point 3 at (30,10). When the two directions are parallel det is near
      // zero, and point 3 keeps its last place.
      const double det = dx * ey - dy * ex;
      if (std::fabs(det) > 1e-12) {
        const double t = ((cur.xp - l.xl1) * ey - (cur.yp - l.yl1) * ex) / det;
        p[3] = {l.xl1 + dx * t, l.yl1 + dy * t};
      }
    } else if (grip == 3) {
      p[3] = cur;
    }
  };
  h.Commit = [](TRazmer& R, int32_t grip) {
    if (grip != 2 && grip != 3) return;
    Empty(R);
    BuildRazmerOtBazy(true);
    RazmEditPlaceInscription(R, FitMargin(), 1);
  };
  h.Inscription = [](TRazmer& R) { EditRazmerNadpLine(R); };
  return h;
}

// ---- one-sided ----

// The working values of a move of the whole dimension: its copy in the
// selection buffer is moved from the base point to the target.
struct TEditXform {
  // The one-sided hooks leave this at 0, so the copy is shifted and not turned.
  double Angle = 0;
  Pnt Target, Base;
};
TEditXform& EditXform() {
  static TEditXform x;
  return x;
}

// The lines of the copy, moved by the working vector, as rubber bands.
void DrawMovedCopy() {
  TRazmer* copy = BufferCopy();
  // Without a copy nothing is drawn. Elements other than lines, such as the texts, are left out of
  // the rubber band.
  if (!copy || !copy->Structur) return;
  const TEditXform& x = EditXform();
  const double dx = x.Target.xp - x.Base.xp, dy = x.Target.yp - x.Base.yp;
  for (int32_t i = 0; i < copy->Structur->Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(copy->Structur->Items(i)))
      DrawXorLine({l->Tli.xl1 + dx, l->Tli.yl1 + dy}, {l->Tli.xl2 + dx, l->Tli.yl2 + dy});
}

// Replaces the dimension by its copy moved by the working values, in its
// place in the layer's order; the new dimension, or null.
TRazmer* ReplaceByMovedCopy() {
  const auto& x = EditXform();
  return ReplaceByAffinCopy(x.Angle, x.Target, x.Base);
}

TRazmEditHooks ObryvHooks() {
  TRazmEditHooks h;
  h.Family = LinearFamily;
  h.StartUp = [](TRazmer& R) {
    TGprDat& g = Gpr();
    // The copy is made before the lines are checked or any working value is set. Grips 1 and 2
    // depend on it: DrawMovedCopy shows it and ReplaceByMovedCopy puts it in the dimension's
    // place.
    if (TOblBufer* wyd = g.WydBufer) {
      wyd->AllClear();
      std::unique_ptr<TElement> c;
      R.Copy(c);
      if (c) wyd->Add(std::move(c));
    }
    if (!LinearStartUp(R, TArrowFrom::StartElseEnd)) return;
    // The visible extension line, and the end of the dimension line at it.
    TLin* e1 = LinOf(R, 0);
    // The first extension line is taken unless its tipl is 10; then the second one is.
    const LIN ext = e1 && e1->tipl != 10 ? RazmVyn1() : RazmVyn2();
    const LIN& dl = RazmPrim().L;
    // With the extension line (0,0)-(0,12) and the dimension line (0,10)-(30,10), the start is 2
    // away and the end about 30, so grip 2 is (0,10) and the free end, grip 3, is (30,10). Equal
    // distances choose the start.
    const bool startAtExt =
        RasstPnt(dl.pl1(), ext.pl2()) <= RasstPnt(dl.pl2(), ext.pl2()) || PntNaPrjam(dl.pl1(), ext.pl1(), ext.pl2());
    // The grips are copied before RazmerTextAngle runs below: dl refers to the working line
    // itself, which that call may turn round.
    Grip(1) = ext.pl1();
    Grip(2) = startAtExt ? dl.pl1() : dl.pl2();
    Grip(3) = startAtExt ? dl.pl2() : dl.pl1();
    Grip(4) = RazmTxt1().tt.tp;
    Offer({1, 2, 3, 4});
    // The working line reads from left to right; its end types follow
    // its ends.
    const Pnt start = RazmPrim().L.pl1();
    bool steep = false;
    RazmerTextAngle(RazmPrim().L, steep);
    if (!RawnyPnt(start, RazmPrim().L.pl1())) {
      TRazmEditState& st = RazmEditState();
      // If the line was turned round, types 1 and 0 become 0 and 1, so each type stays with its
      // own end.
      std::swap(st.StartType, st.EndType);
    }
  };
  h.Setup = [](int32_t grip) {
    TEditXform& x = EditXform();
    // Clears the vector of an earlier pick, which would otherwise remain in the static value.
    x = TEditXform{};
    if (grip == 1 || grip == 2) {
      x.Base = x.Target = Grip(grip);
    } else if (grip == 3) {
      RazmPnts()[3] = Grip(3);
    } else if (grip == 4) {
      InscriptionGrip(1);
    }
  };
  h.Band = [](int32_t grip) {
    if (grip == 1) {
      DrawMovedCopy();
    } else if (grip == 2) {
      DrawXorLine(Grip(1), EditXform().Target);
      DrawMovedCopy();
    } else if (grip == 3) {
      DrawXorLine(Grip(2), RazmPnts()[3]);
      DrawXorCross(RazmPnts()[3]);
    }
  };
  h.Follow = [](int32_t grip) {
    const Pnt cur = CommandState2D().Point;
    if (grip == 1) {
      EditXform().Target = cur;
    } else if (grip == 2) {
      const LIN& ext = RazmVyn2();
      LIN line = LIN::Of(Grip(1), Grip(2));
      // Grip 2 slides along the extension line. When its two grips coincide they give no
      // direction, so the second extension line supplies it.
      if (RawnyPnt(line.pl1(), line.pl2())) line = ext;
      EditXform().Target = ProekPntLin(line, cur);
    } else if (grip == 3) {
      RazmPnts()[3] = ProekPntLin(RazmPrim().L, cur);
    }
  };
  h.Commit = [](TRazmer& R, int32_t grip) {
    if (grip == 1 || grip == 2) {
      // The dimension in the drawing is now the returned one, so the steps below work on it and no
      // longer on R. Null means no replacement was made, and nothing is reported as changed.
      TRazmer* moved = ReplaceByMovedCopy();
      if (moved && grip == 2) {
        // The move shifted the extension lines as a whole, but grip 2 must leave their origin in
        // place. Both are therefore stretched from the old origin to the target, each keeping its
        // own line type, end types and thickness.
        const LIN l = LIN::Of(Grip(1), EditXform().Target);
        for (int32_t i = 0; i < 2; ++i)
          if (TLin* e = LinOf(*moved, i)) ChangeLin(moved->Structur.get(), i, e->tipl, e->tipns, e->tipks, e->tolst, l);
      }
      if (moved) RazmEditChanged(*moved);
      SetCommandStep(0);
      return;
    }
    if (grip != 3) return;
    TLin* dl = LinOf(R, 2);
    if (!dl) return;
    R.Delete();
    const Pnt free = RazmPnts()[3];
    LIN l = dl->Tli;
    // The stored line may run opposite to the working line, which was turned for reading. The free
    // end is therefore found by its old position, not by its number.
    if (RawnyPnt(l.pl1(), Grip(3)))
      l.SetPl1(free);
    else
      l.SetPl2(free);
    ChangeLin(R.Structur.get(), 2, dl->tipl, dl->tipns, dl->tipks, dl->tolst, l);
    // The texts belong to the old length. They are removed from index 3 on, leaving the three
    // lines, and made again after the working line is set.
    RazmEditRemoveTexts(R, 3, R.Structur->Count());
    Gpr().TekStructur = R.Structur.get();
    RazmPrim().L = l;
    bool steep = false;
    RazmerTextAngle(RazmPrim().L, steep);
    RazmEditMakeTexts(R);
    RazmEditState().Committed = true;
    RazmEditChanged(R);
    if (RazmerState().NadpNaPolke)
      RazmEditStartShelf(1);
    else
      RazmEditStartOwnPos();
  };
  h.Inscription = [](TRazmer& R) { EditRazmerNadpLine(R); };
  return h;
}

// Before the inscription of a one-sided dimension goes to its own place:
// its free end brought to 1 paper millimetre from the end at the extension
// line, in the working line and in the dimension line itself, so that the
// line under the text carries it on from there.
void OneSidedFreeEndNear(TRazmer& R) {
  LIN& L = RazmPrim().L;
  const Pnt free = Grip(3);
  // Measured against grip 3 because the working line may have been turned round, so the free end
  // can be either of its ends.
  const bool freeAtStart = RasstPnt(L.pl1(), free) < RasstPnt(L.pl2(), free);
  const Pnt fixed = freeAtStart ? L.pl2() : L.pl1();
  const Pnt far = freeAtStart ? L.pl1() : L.pl2();
  const double len = RasstPnt(fixed, far);
  if (len < 1e-12) return;
  // If PaperToDrawing(1) is 1, a fixed end (0,10) and a free end (30,10) give k = 1/30 and a new
  // free end at (1,10).
  const double k = PaperToDrawing(1) / len;
  const Pnt near{fixed.xp + (far.xp - fixed.xp) * k, fixed.yp + (far.yp - fixed.yp) * k};
  if (freeAtStart)
    L.SetPl1(near);
  else
    L.SetPl2(near);
  TLin* dl = LinOf(R, 2);
  if (!dl) return;
  LIN l = dl->Tli;
  // Decided afresh for the stored line, whose direction can differ from the working line's.
  if (RasstPnt(l.pl1(), free) < RasstPnt(l.pl2(), free))
    l.SetPl1(near);
  else
    l.SetPl2(near);
  ChangeLin(R.Structur.get(), 2, dl->tipl, dl->tipns, dl->tipks, dl->tolst, l);
  // The grip has to follow the moved end, since it is what identifies the free end on a later
  // call.
  Grip(3) = near;
}

} // namespace

void EditLineRazmer(bool DrawFlag) {
  // The table is built on the first call and reused after that. This works because its callbacks
  // hold no data of their own.
  static const TRazmEditHooks hooks = LineHooks();
  RunRazmerEdit(hooks, DrawFlag ? 1 : 0);
}

void EditRazmerObryv(bool DrawFlag) {
  static const TRazmEditHooks hooks = ObryvHooks();
  RunRazmerEdit(hooks, DrawFlag ? 1 : 0);
}

void EditRazmerObshLin(bool DrawFlag) {
  static const TRazmEditHooks hooks = ObshLinHooks();
  RunRazmerEdit(hooks, DrawFlag ? 1 : 0);
}

void EditRazmerOtBazy(bool DrawFlag) {
  static const TRazmEditHooks hooks = OtBazyHooks();
  RunRazmerEdit(hooks, DrawFlag ? 1 : 0);
}

void EditRazmerNadpLine(TRazmer& R) {
  TGprDat& g = Gpr();
  TCommandState2D& s = CommandState2D();
  TRazmerState& rs = RazmerState();
  Primitiv& prim = RazmPrim();
  // What the dialog starts from.
  RazmPrev().tt.txt = R.txtpod;
  // A cancelled dialog leaves here, before the placement flags, the arrows or the stored lines are
  // touched.
  if (!RazmEditInscriptionDialog(R, true)) return;
  Tparraz& par = g.TekParRaz;
  bool steep = false;
  RazmerTextAngle(prim.L, steep);
  rs.NadpNaPolke = steep || par.polka;
  const double margin = PaperToDrawing(2 * g.ParRazRis.RazmStrel + (g.ParRazRis.TipStrel < 3 ? 1 : 2));
  // If PaperToDrawing returns its argument, an arrow size of 3 with type 1 gives margin 7. A text
  // 20 wide then needs 27, so a line of 25 sends it to its own position. Handrn does so whatever
  // the length.
  rs.NadpOtdelno = rs.ShirTexta + margin > RasstPnt(prim.L.pl1(), prim.L.pl2()) || par.Handrn;
  if (R.podtip == 3 && !rs.NadpNaPolke) {
    rs.NadpOtdelno = false;
    const double len = RasstPnt(prim.L.pl1(), prim.L.pl2());
    const double want = PaperToDrawing(g.ParRazRis.RazmStrel) + rs.ShirTexta;
    // Gives the line the length of one arrow plus the text, keeping its start: arrow 3 and text 20
    // turn (0,0)-(40,0) into (0,0)-(23,0).
    if (len > 1e-12)
      prim.L.SetPl2(
          {prim.L.xl1 + (prim.L.xl2 - prim.L.xl1) * want / len, prim.L.yl1 + (prim.L.yl2 - prim.L.yl1) * want / len});
    prim.MIN = PaperToDrawing(20) + rs.ShirTexta;
    RazmerTextAngle(prim.L, steep);
  } else if (R.podtip == 2 && rs.NadpOtdelno) {
    // This sub-kind does not use an own position: a text that does not fit goes on a shelf.
    rs.NadpNaPolke = true;
  }
  // The arrows of the dimension take the current arrow type.
  R.Delete();
  TOblBufer* inner = R.Structur.get();
  for (int32_t i = 0; i < inner->Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(inner->Items(i))) {
      // An end type of 0 stays 0, so ends without an arrow do not gain one.
      if (l->tipns != 0) l->tipns = g.ParRazRis.TipStrel;
      if (l->tipks != 0) l->tipks = g.ParRazRis.TipStrel;
    }
  g.TekStructur = inner;
  RazmEditState().Committed = true;
  s.FirstPoint = true;
  // The shelf is tested first, so it wins when both flags are set. Only the last branch places the
  // texts here; the other two hand over to a further placement step.
  if (rs.NadpNaPolke) {
    RazmEditChanged(R);
    RazmEditStartShelf(R.podtip == 3 ? 2 : 1);
  } else if (rs.NadpOtdelno) {
    if (R.podtip == 1) OneSidedFreeEndNear(R);
    RazmEditChanged(R);
    RazmEditStartOwnPos();
  } else {
    RazmEditRemoveTexts(R, 3, inner->Count());
    // On a common dimension line the inscription stands beside it.
    R.gde_nadp = R.podtip == 3 ? 3 : 1;
    RazmerTextsOnLine(prim.L);
    RazmEditChanged(R);
    SetCommandStep(0);
  }
  KeepValue() = false;
  s.Click = false;
}

} // namespace orv
