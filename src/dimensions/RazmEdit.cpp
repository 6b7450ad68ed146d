/*
 * Runs the interactive edit of one dimension, from the click that finds it to the restored
 * settings. RazmEditPickProc finds the dimension and DispatchRazmerEdit registers its family
 * routine, whose calls go through RunRazmerEdit into RunOnce. RunOnce moves through the phases
 * kept in RazmEditState, calling the family's hooks. Markers and bands are erased by drawing them
 * a second time, so the shown flags must match the screen. Committed decides whether the undo
 * record opened by StartUp survives, and EndRazmerEdit puts back whatever Keep saved.
 */
#include "dimensions/RazmEdit.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "base/Localization.h"
#include "dimensions/RazmEditLine.h"
#include "dimensions/RazmEditRad.h"
#include "dimensions/RazmEditUgl.h"
#include "dimensions/RazmSeries.h"
#include "dimensions/RazmerPolka.h"
#include "dimensions/RazmerState.h"
#include "dimensions/RazmerText.h"
#include "doc2d/Child2D.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// The dimension settings and parameters as values.
struct TSavedRazmSettings {
  uint8_t SposobDop = 0, TipStrel = 0;
  double RazmStrel = 0, VysTxt = 0;
  int16_t NaklSim = 0;
  Tparraz ParRaz;

  static TSavedRazmSettings Take() {
    const TParRazRis& p = Gpr().ParRazRis;
    TSavedRazmSettings s;
    s.SposobDop = p.SposobDop, s.TipStrel = p.TipStrel, s.RazmStrel = p.RazmStrel, s.VysTxt = p.VysTxt;
    s.NaklSim = p.NaklSim;
    s.ParRaz = Gpr().TekParRaz;
    return s;
  }
  void Put() const {
    TParRazRis& p = Gpr().ParRazRis;
    p.SposobDop = SposobDop, p.TipStrel = TipStrel, p.RazmStrel = RazmStrel, p.VysTxt = VysTxt, p.NaklSim = NaklSim;
    Gpr().TekParRaz = ParRaz;
  }
};

// What the engine keeps besides the public state: the saved pair of each
// family, the open record, the list that was being built before.
struct TEngineKeep {
  // Indexed by TRazmEditHooks::Family. An empty entry means that there is nothing to put back for
  // that family.
  std::array<std::optional<TSavedRazmSettings>, 3> Pairs;
  // Undo, UndoCount and Record together identify the record StartUp opened; the pointers are not
  // owned.
  TOtkat* Undo = nullptr;
  int32_t UndoCount = 0;
  const TElOtkat* Record = nullptr;
  // A separate flag is needed because a null Structur is itself a value that may have to be
  // restored.
  bool StructurSaved = false;
  TOblBufer* Structur = nullptr;
};
TEngineKeep& Keep() {
  static TEngineKeep keep;
  return keep;
}

// The same drawing shows and erases the crosses, so EditGrips and Offered must not change while
// the markers are shown. Slot 0 is skipped because grip 0 means that none was chosen.
void ToggleMarkers() {
  TRazmEditState& st = RazmEditState();
  for (int32_t i = 1; i <= 5; ++i)
    if (st.Offered[static_cast<size_t>(i)]) DrawXorCrossInCircle(st.EditGrips[static_cast<size_t>(i)]);
  st.MarkersShown = !st.MarkersShown;
}
void HideMarkers() {
  if (RazmEditState().MarkersShown) ToggleMarkers();
}
void ShowMarkers() {
  if (!RazmEditState().MarkersShown) ToggleMarkers();
}

// The record is taken off only while it is still the last one, checked by list, count and address.
// If anything was added after it, GetOO would remove the wrong record. The fields are cleared
// either way, so a second call does nothing.
void RollBack() {
  TEngineKeep& k = Keep();
  TOtkat* undo = k.Undo;
  if (undo && undo == GetTekOtkat() && undo->Count() == k.UndoCount && k.UndoCount > 0 && &undo->Last() == k.Record)
    undo->GetOO();
  k.Undo = nullptr;
  k.Record = nullptr;
  k.UndoCount = 0;
}

// The start-up every family shares, around the family's own.
void StartUp(const TRazmEditHooks& h) {
  TGprDat& g = Gpr();
  TRazmEditState& st = RazmEditState();
  TRazmer* R = EditedRazmer();
  if (!R || !R->Structur) return;
  const Primitiv& isk = RazmerState().IskPrim;
  TEngineKeep& k = Keep();
  // The record is opened before the family's hook can touch the dimension, and its place is
  // remembered for RollBack.
  if (TOtkat* undo = GetTekOtkat()) {
    undo->Open();
    undo->AddElOblC(isk.OblAdres, isk.adres, R, true);
    undo->es = false;
    k.Undo = undo;
    k.UndoCount = undo->Count();
    k.Record = &undo->Last();
  }
  st.Committed = false;
  st.Phase = TRazmEditPhase::Grip;
  st.BandShown = st.MarkersShown = st.ShelfShown = false;
  st.Lines = -1;
  st.Offered = {};
  // Saved once per edit. Restart comes through here again when TekStructur already points to the
  // dimension's own list, and saving that would lose the list to be restored.
  if (!k.StructurSaved) {
    k.StructurSaved = true;
    k.Structur = g.TekStructur;
  }
  g.TekStructur = R->Structur.get();
  RazmerState().NadpNaPolke = R->gde_nadp == 2;
  RazmerState().NadpOtdelno = R->gde_nadp == 3;
  g.PdopRazm = R->pdop ? 1 : 0;
  // The hook fills the grips cleared above, so the markers can be drawn only after it.
  if (h.StartUp) h.StartUp(*R);
  ShowMarkers();
  CommandState2D().TekCount = 0;
}

// The same dimension offered again.
void Restart(const TRazmEditHooks& h) {
  TCommandState2D& s = CommandState2D();
  TRazmEditState& st = RazmEditState();
  st.MarkersShown = false;
  // A pass that changed nothing gives its record back before StartUp opens another; a committed
  // one remains as an undo step of its own.
  if (!st.Committed) RollBack();
  StartUp(h);
  KeepValue() = false;
  s.FirstPoint = false;
  // The step after the click that ended the edit: 1, the click consumed.
  SetCommandStep(1);
  s.Click = false;
}

void ErasePhaseImage(const TRazmEditHooks& h) {
  TRazmEditState& st = RazmEditState();
  // Drawing without this check would put a band on the screen instead of removing it. The band is
  // redrawn from the current points, so this must run before the points move.
  if (!st.BandShown) return;
  st.BandShown = false;
  const int32_t grip = CommandState2D().TekCount;
  switch (st.Phase) {
  case TRazmEditPhase::Grip:
    if (h.Band) h.Band(grip);
    break;
  case TRazmEditPhase::OwnPos: PlaceRazmerTextAt(false); break;
  // The shelf band has its own flag, ShelfShown, and goes through EraseShelfBand when the command
  // ends.
  case TRazmEditPhase::Shelf: break;
  }
}

// The number of line elements before the texts.
int32_t LinesOf(const TRazmEditHooks& h) {
  const int32_t lines = RazmEditState().Lines;
  // Zero is a valid count, hence -1 for unset: with -1 and hooks giving 3 the answer is 3, while a
  // start-up that found 2 gives 2.
  return lines >= 0 ? lines : h.Lines;
}

// The command ends with a shelf being given: its rubber band goes.
void EraseShelfBand() {
  TRazmEditState& st = RazmEditState();
  if (st.Phase != TRazmEditPhase::Shelf || !st.ShelfShown) return;
  st.ShelfShown = false;
  BuildRazmerPolka(st.ShelfKind, CommandState2D().FirstPoint, false);
}

// The grip nearest to the point; of equally near grips the first.
int32_t NearestGrip(const Pnt& p) {
  const TRazmEditState& st = RazmEditState();
  double best = 1e21;
  int32_t grip = 0;
  for (int32_t i = 1; i <= 5; ++i) {
    if (!st.Offered[static_cast<size_t>(i)]) continue;
    const double d = RasstPnt(p, st.EditGrips[static_cast<size_t>(i)]);
    if (d < best) best = d, grip = i;
  }
  return grip;
}

void ShelfStep(TRazmer& R, const TRazmEditHooks& h, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  // Marks where the old contents end. With 3 lines and 2 old texts it is 5, so the final step
  // removes elements 3 and 4 and keeps whatever was appended from 5 on.
  const int32_t before = R.Structur->Count();
  // Both flags are read before PolkaRazmerStep runs; the shelf counts as finished only if the step
  // is 0 afterwards as well.
  const bool final = draw != 0 && s.Click && !s.FirstPoint;
  PolkaRazmerStep(RazmEditState().ShelfKind, draw != 0);
  // Each pass draws the band again but the erasing one and the last.
  RazmEditState().ShelfShown = draw != 0 && !(final && s.Step == 0);
  if (final && s.Step == 0) {
    RazmEditRemoveTexts(R, LinesOf(h), before);
    R.gde_nadp = 2;
    RazmEditState().Committed = true;
    RazmEditChanged(R);
  }
}

void OwnPosStep(TRazmer& R, const TRazmEditHooks& h, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  TRazmEditState& st = RazmEditState();
  // ErasePhaseImage has already removed the text band, so an erasing pass has nothing left to do.
  if (draw == 0) return;
  RazmPnts()[5] = s.Point;
  if (!s.Click) {
    PlaceRazmerTextAt(false);
    st.BandShown = true;
    return;
  }
  const int32_t before = R.Structur->Count();
  // Takes the old picture away before the contents change. The element stays in its layer and is
  // drawn again by RazmEditChanged.
  R.Delete();
  if (h.OwnPosFinal) {
    h.OwnPosFinal(R);
  } else {
    PlaceRazmerTextAt(true);
    RazmEditRemoveTexts(R, LinesOf(h), before);
  }
  R.gde_nadp = 3;
  st.Committed = true;
  RazmEditChanged(R);
  // Step 0 makes RunOnce offer the same dimension again.
  SetCommandStep(0);
}

void RunOnce(const TRazmEditHooks& h, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  TRazmEditState& st = RazmEditState();
  TcmCommand* cmd = s.Current.get();
  if (!cmd) return;
  // The images must go first, because EndRazmerEdit resets the phase, grips and flags needed to
  // erase them. A drawing pass does nothing once the command is finished.
  if (cmd->CmdFinish) {
    if (draw == 0) {
      ErasePhaseImage(h);
      EraseShelfBand();
      HideMarkers();
      EndRazmerEdit();
    }
    return;
  }
  if (cmd->CmdFirstRun) {
    // RazmPrim is reused as a working record during the edit, so the place of the edited dimension
    // is kept apart in IskPrim.
    RazmerState().IskPrim = RazmPrim();
    TEngineKeep& k = Keep();
    auto& pair = k.Pairs[static_cast<size_t>(h.Family)];
    // Taken before StartUp, whose family hook may load the dimension's own settings over the
    // current ones.
    if (!pair) pair = TSavedRazmSettings::Take();
    StartUp(h);
    cmd->CmdFirstRun = false;
  }
  TRazmer* R = EditedRazmer();
  if (!R || !R->Structur) {
    cmd->CmdFinish = true;
    return;
  }
  // Runs ahead of every phase step, while the points still are those the band was drawn with.
  ErasePhaseImage(h);
  if (st.Phase == TRazmEditPhase::Shelf) {
    ShelfStep(*R, h, draw);
  } else if (st.Phase == TRazmEditPhase::OwnPos) {
    OwnPosStep(*R, h, draw);
  } else if (s.Step <= 1) {
    if (draw == 0 || s.Click) HideMarkers();
    if (draw == 0) return;
    if (!s.Click) {
      ShowMarkers();
      return;
    }
    // TekCount 7 selects the inscription mode; grips are numbered 1 to 5, and 0 means that a click
    // has still to choose one.
    if (s.TekCount == 7) {
      // A repaint while the dialog is open passes here again: no second
      // dialog is opened from it.
      if (Gpr().NetSoobsh) return;
      if (h.Inscription) h.Inscription(*R);
    } else if (s.TekCount == 0) {
      int32_t grip = h.Choose ? h.Choose(s.Point) : NearestGrip(s.Point);
      if (grip == 0) {
        ShowMarkers();
        return;
      }
      // The edit starts from the exact place of the grip, not from where the click landed near it.
      const Pnt p = st.EditGrips[static_cast<size_t>(grip)];
      if (TChild2D* w = ActiveChild2D())
        w->gdwmrk(p, true);
      else
        s.Point = p;
      RazmPnts()[5] = p;
      s.TekCount = grip;
      if (h.Setup) h.Setup(grip);
      // Setup may have moved on to another phase, which draws its own image; only a grip still
      // being moved gets its first band here.
      if (st.Phase == TRazmEditPhase::Grip && h.Band) {
        h.Band(s.TekCount);
        st.BandShown = true;
      }
    }
  } else {
    if (draw == 0) return;
    const int32_t grip = s.TekCount;
    // Follow comes before Commit so that the dimension is rebuilt from the clicked point.
    if (h.Follow) h.Follow(grip);
    if (s.Click) {
      // Cleared first, so that after Commit it speaks of this click only. A refused click needs
      // the band again because ErasePhaseImage removed it.
      st.RefusedClick = false;
      if (h.Commit) h.Commit(*R, grip);
      if (st.RefusedClick && h.Band) {
        h.Band(grip);
        st.BandShown = true;
      }
    } else if (h.Band) {
      h.Band(grip);
      st.BandShown = true;
    }
  }
  // A hook may have replaced the current command, so cmd is compared with it before being
  // dereferenced.
  if (draw != 0 && s.Step == 0 && s.Current.get() == cmd && !cmd->CmdFinish) Restart(h);
}

} // namespace

TRazmEditState& RazmEditState() {
  static TRazmEditState state;
  return state;
}

bool& RazmMalDuga() {
  return CommandState2D().RazmMalDuga;
}

TRazmer* EditedRazmer() {
  const Primitiv& isk = RazmerState().IskPrim;
  // Looked up by index on each call, since ReplaceByAffinCopy puts a different object at the same
  // place. An element of another class there also gives null.
  if (!isk.OblAdres || isk.adres < 0 || isk.adres >= isk.OblAdres->Count()) return nullptr;
  return dynamic_cast<TRazmer*>(isk.OblAdres->Items(isk.adres));
}

TRazmer* BufferCopy() {
  TOblBufer* wyd = Gpr().WydBufer;
  if (!wyd || wyd->Count() == 0) return nullptr;
  return dynamic_cast<TRazmer*>(wyd->Items(0));
}

TRazmer* ReplaceByAffinCopy(double angle, const Pnt& target, const Pnt& base) {
  TRazmer* copy = BufferCopy();
  const Primitiv& isk = RazmerState().IskPrim;
  TOblBufer* layer = isk.OblAdres;
  if (!copy || !layer) return nullptr;
  if (TRazmer* R = EditedRazmer()) R->Delete();
  const int32_t before = layer->Count();
  copy->AdresObl = layer;
  {
    TGprGuard<bool> affin(Gpr().IdetAffin, true);
    copy->Affin(true, angle, target.xp, target.yp, 1, base, true);
  }
  if (layer->Count() <= before) return nullptr;
  // The copy is expected at the end of the layer. With 10 elements and the dimension at 4, it is
  // taken from 10, the old one is removed from 4 and the copy goes in at 4. The old object is
  // destroyed on return, so callers must go on with the returned pointer.
  std::unique_ptr<TElement> moved = layer->Delete(layer->Count() - 1);
  if (!moved) return nullptr;
  std::unique_ptr<TElement> old = layer->Delete(isk.adres);
  auto* R = dynamic_cast<TRazmer*>(layer->Insert(isk.adres, std::move(moved)));
  if (R) R->AdresObl = layer;
  RazmEditState().Committed = true;
  return R;
}

void RunRazmerEdit(const TRazmEditHooks& hooks, int32_t DrawFlag) {
  try {
    RunOnce(hooks, DrawFlag);
  } catch (...) {
    // Whatever failed, the user's settings and the drawing stay as they
    // were before the edit.
    EndRazmerEdit();
    // EndRazmerEdit leaves the command itself alone, so it is marked finished here before the
    // exception goes on.
    if (TcmCommand* c = CommandState2D().Current.get()) c->CmdFinish = true;
    throw;
  }
}

// A repeated call finds no record, saved pair or saved list and restores nothing twice. Committed
// has to be read before the state is reset.
void EndRazmerEdit() {
  TEngineKeep& k = Keep();
  TRazmEditState& st = RazmEditState();
  if (!st.Committed) RollBack();
  k.Undo = nullptr;
  k.Record = nullptr;
  for (auto& pair : k.Pairs) {
    if (pair) pair->Put();
    pair.reset();
  }
  if (k.StructurSaved) Gpr().TekStructur = k.Structur;
  k.StructurSaved = false;
  k.Structur = nullptr;
  st = TRazmEditState{};
  CommandState2D().FirstPoint = false;
  KeepValue() = false;
}

void RazmEditChanged(TRazmer& R) {
  R.Draw();
  const Primitiv& isk = RazmerState().IskPrim;
  // The refresh goes by the index in IskPrim, so R must be the element standing there.
  if (isk.OblAdres) isk.OblAdres->ElementChanged(isk.adres);
}

void RazmEditRemoveTexts(TRazmer& R, int32_t Lines, int32_t End) {
  TOblBufer* inner = R.Structur.get();
  if (!inner) return;
  End = std::min(End, inner->Count());
  for (int32_t i = End - 1; i >= Lines; --i)
    std::unique_ptr<TElement> gone = inner->Delete(i);
}

// Only the upper text is composed here; the caller must already have put the lower one into
// RazmTxt2. MIN of both records serves as the text width.
void RazmEditMakeTexts(TRazmer& R) {
  const TGprDat& g = Gpr();
  Primitiv& t1 = RazmTxt1();
  Primitiv& t2 = RazmTxt2();
  t1.tt.txt = MakeRazmerText(R.tiprazm, R.Kw, R.atrrazm, R.Zna, R.vd, R.nd, R.nzw, R.pdop, R.txtdo, R.txtpo, R.txtpod);
  auto width = [&g](const Primitiv& t) {
    return t.tt.txt.empty() ? 0.0 : GetTextLength(g.ParRazRis.NaklSim, t.tt.txt, 1, g.ParRazRis.VysTxt);
  };
  t1.MIN = width(t1);
  t2.MIN = width(t2);
  RazmerTextWidth();
}

void RazmEditRefuseClick(int32_t grip) {
  (void)grip;
  // A click at step 2 sets step 1 here, and the framework's advance brings it back to 2.
  TCommandState2D& s = CommandState2D();
  // The framework moves on by one after a click: the step stays.
  SetCommandStep(s.Step - 1);
  RazmEditState().RefusedClick = true;
}

void RazmEditStartShelf(uint8_t Kind) {
  TRazmEditState& st = RazmEditState();
  RazmerState().NadpNaPolke = true;
  RazmPnts()[5] = CommandState2D().Point;
  // Both shelf points start at the same place, so the first band has no length until the pointer
  // moves.
  RazmPnts()[6] = RazmPnts()[5];
  st.Phase = TRazmEditPhase::Shelf;
  st.ShelfKind = Kind;
  CommandState2D().FirstPoint = true;
  BuildRazmerPolka(Kind, true, false);
  st.ShelfShown = true;
}

void RazmEditStartOwnPos() {
  TRazmEditState& st = RazmEditState();
  RazmerState().NadpOtdelno = true;
  RazmPnts()[5] = CommandState2D().Point;
  st.Phase = TRazmEditPhase::OwnPos;
  PlaceRazmerTextAt(false);
  // Tells the next pass that a text band is on the screen and must be erased first.
  st.BandShown = true;
}

void RazmEditPlaceInscription(TRazmer& R, double MarginMM, uint8_t ShelfKind) {
  Primitiv& prim = RazmPrim();
  bool steep = false;
  RazmerTextAngle(prim.L, steep);
  // The commit must have left the new measured value in prim.MIN. It is stored before the texts
  // are made because they are composed from Zna.
  if (R.Zna != 0) R.Zna = prim.MIN;
  RazmEditMakeTexts(R);
  // With a text width of 20 and a margin that converts to 4, a line of 24 fits and one of 23 does
  // not.
  const bool fits = RazmerState().ShirTexta + PaperToDrawing(MarginMM) <= prim.MIN;
  // The lines are already rebuilt, so a cancel during the shelf or own-position phase must keep
  // the undo record.
  RazmEditState().Committed = true;
  // The shelf is tested first, so it wins over the own position, and a steep line gets one even
  // where the text would fit.
  if (RazmerState().NadpNaPolke || steep) {
    RazmEditChanged(R);
    RazmEditStartShelf(ShelfKind);
  } else if (RazmerState().NadpOtdelno || !fits) {
    RazmEditChanged(R);
    RazmEditStartOwnPos();
  } else {
    RazmerTextsOnLine(prim.L);
    // gde_nadp is 1 on the line, 2 on a shelf and 3 at its own position; each is written only once
    // the inscription is placed there.
    R.gde_nadp = 1;
    RazmEditChanged(R);
    SetCommandStep(0);
  }
}

bool RunRazmerTextDialog(TRazmer& R) {
  auto& runner = RazmerTextDialogRunner();
  return runner ? runner(R) : false;
}

bool RazmEditInscriptionDialog(TRazmer& R, bool withAttributes) {
  TGprDat& g = Gpr();
  TRazmerState& rs = RazmerState();
  RazmTxt1().tt.txt = R.txtdo;
  RazmTxt2().tt.txt = R.txtpo;
  RazmPrim().MIN = R.Zna;
  Tparraz& par = g.TekParRaz;
  par.pozdop = R.pdop;
  // atrrazm holds one attribute, so at most one of the three flags is set; without attributes all
  // three are false.
  par.rezba = withAttributes && R.atrrazm == 2;
  par.faska = withAttributes && R.atrrazm == 3;
  par.diametr = withAttributes && R.atrrazm == 1;
  par.polka = rs.NadpNaPolke;
  par.zwezda = R.nzw;
  par.Kwalitet = R.Kw;
  par.Handrn = rs.NadpOtdelno;
  par.vdop = R.vd;
  par.ndop = R.nd;
  // Stays set after a confirmed dialog until Restart or EndRazmerEdit clears it.
  KeepValue() = true;
  // Without attributes, a confirmed dialog with an empty upper text counts as cancelled too.
  if (!RunRazmerTextDialog(R) || (!withAttributes && RazmTxt1().tt.txt.empty())) {
    // Nothing changed: the texts of the dimension, and its grips, again.
    KeepValue() = false;
    SetCommandStep(0);
    return false;
  }
  g.PdopRazm = par.pozdop ? 1 : 0;
  RazmPnts()[5] = CommandState2D().Point;
  // Replaces the txtpo put there for the dialog; RazmEditMakeTexts measures this text but does not
  // set it.
  RazmTxt2().tt.txt = R.txtpod;
  RazmEditMakeTexts(R);
  return true;
}

std::function<bool(TRazmer&)>& RazmerTextDialogRunner() {
  static std::function<bool(TRazmer&)> runner;
  return runner;
}

// ---- finding and dispatching ----

namespace {

// The dimension of the current layer nearest to P (of equally near ones
// the first), measured to its inner elements; lod.npr 0 when the layer
// holds none. The general search with the kind set {9} does not measure
// into a dimension, so every dimension would be equally near.
void FindRazmerAtPoint(const Pnt& P, Primitiv& lod) {
  TGprDat& g = Gpr();
  lod = Primitiv{};
  lod.nomsl = g.TekSloy;
  lod.mstbw = g.TekMstb;
  lod.pl = P;
  TOblBufer* layer = g.TablSloev[g.TekSloy];
  if (!layer) return;
  double best = 0;
  for (int32_t i = 0; i < layer->Count(); ++i) {
    TElement* e = layer->Items(i);
    if (!e || e->nom != KindRazmer || e->TmpNotWidim || !dynamic_cast<TRazmer*>(e)) continue;
    int32_t sub = 0;
    Pnt nearP = P;
    double d = FarDistance;
    e->Find(TKindSet{0}, P, sub, nearP, d);
    // The first dimension is accepted whatever its distance, even FarDistance, so a click far from
    // everything still picks one. Later ones must be strictly nearer.
    if (lod.npr != 0 && !(d < best)) continue;
    best = d;
    lod.npr = KindRazmer;
    lod.ins = KindRazmer;
    lod.OblAdres = layer;
    lod.adres = i;
    lod.adres_ins = sub;
    lod.pl = nearP;
    lod.MIN = d;
    lod.ColorPr = e->ColorEl;
  }
}

} // namespace

void RazmEditPickProc(int32_t DrawFlag) {
  TCommandState2D& s = CommandState2D();
  if (DrawFlag == 0 || !s.Click) return;
  auto* edit = dynamic_cast<IRazmEditCommand*>(s.Current.get());
  if (!edit) return;
  TcmCommand* cmd = s.Current.get();
  // The search is skipped when the command already has its dimension, and RazmPrim is then used as
  // it stands.
  if (!edit->TakeCurSizeAssigned()) FindRazmerAtPoint(s.Point, RazmPrim());
  const Primitiv& found = RazmPrim();
  if ((found.npr != KindRazmer && found.ins != KindRazmer) || !found.OblAdres || found.adres < 0 ||
      found.adres >= found.OblAdres->Count() || !dynamic_cast<TRazmer*>(found.OblAdres->Items(found.adres))) {
    cmd->CmdFinish = true;
    return;
  }
  DispatchRazmerEdit();
  // The click is used up here; otherwise the newly registered routine could take it as the choice
  // of a grip.
  s.Click = false;
}

void DispatchRazmerEdit() {
  TCommandState2D& s = CommandState2D();
  TcmCommand* cmd = s.Current.get();
  auto* edit = dynamic_cast<IRazmEditCommand*>(cmd);
  const Primitiv& found = RazmPrim();
  auto* R = found.OblAdres && found.adres >= 0 && found.adres < found.OblAdres->Count()
                ? dynamic_cast<TRazmer*>(found.OblAdres->Items(found.adres))
                : nullptr;
  if (!edit || !R) {
    if (cmd) cmd->CmdFinish = true;
    return;
  }
  TGprDat& g = Gpr();
  g.TipRazm = R->tiprazm;
  g.PodtipRazm = R->podtip;
  TPickRoutine2D routine;
  if (R->tiprazm == 1) {
    switch (R->podtip) {
    case 0:
    case 2:
      // Set before ShowControlsFor below, which receives it.
      s.RazmOrto = true;
      routine = [](int32_t draw) { EditLineRazmer(draw != 0); };
      break;
    case 1: routine = [](int32_t draw) { EditRazmerObryv(draw != 0); }; break;
    case 3: routine = [](int32_t draw) { EditRazmerObshLin(draw != 0); }; break;
    case 4: routine = [](int32_t draw) { EditRazmerOtBazy(draw != 0); }; break;
    default: break;
    }
  } else if (R->tiprazm == 5 && R->podtip != 1) {
    routine = [](int32_t draw) { EditDiamRazmer(draw != 0); };
  } else if (R->tiprazm == 2 && R->podtip <= 4) {
    if (R->podtip == 1) {
      routine = [](int32_t draw) { EditUglRazmerObryv(draw != 0); };
    } else {
      // Each dispatch of such a dimension starts with the small arc chosen, whatever an earlier
      // edit left.
      RazmMalDuga() = true;
      routine = [](int32_t draw) { EditUglRazmer(draw != 0); };
    }
  } else if (R->tiprazm == 3 || R->tiprazm == 4 || R->tiprazm == 5) {
    routine = [](int32_t draw) { EditRadRazmer(draw != 0); };
  }
  // Still empty for kind 1 with a subkind above 4, for example, or kind 2 with subkind 5.
  if (!routine) {
    // The other families are not edited here: the command ends.
    cmd->CmdFinish = true;
    return;
  }
  edit->ShowControlsFor(R->tiprazm, s.RazmOrto);
  SetPickCallback(routine, 11);
}

} // namespace orv
