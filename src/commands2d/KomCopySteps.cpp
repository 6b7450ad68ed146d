/*
 * Runs the copy, move, turn, mirror and placing commands of the 2D window step by step. A step
 * function reads the shared command state (step, cursor point, click) and a draw flag, where 0
 * asks it to take its temporary image off the screen. Drawing the same image a second time erases
 * it, so the points and transforms behind it have to stay unchanged between the two draws. Points
 * 1 and 2 of the global table are working points, and point 3 is mostly the base of the fragment.
 * A confirming click opens an undo group and then creates the transformed elements from the
 * selection buffer.
 */
#include "commands2d/KomCopySteps.h"

#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "commands2d/CommandGeom2D.h"
#include "commands2d/KomCopyOnCircle.h"
#include "commands2d/KomCopyOnGrid.h"
#include "doc2d/Child2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

using namespace cgeom;

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

double Rad(double deg) {
  return deg * std::numbers::pi / 180;
}
double Deg(double rad) {
  return rad * 180 / std::numbers::pi;
}

// Returns a reference into the global table, so a write here is seen by whichever code reads the
// same slot next.
Pnt& Point(int i) {
  return Gpr().TochkiPrm[i];
}

// The moving point snapped to the horizontal or vertical through the
// reference point while the ortho mode is on and automatic binding off.
void SnapOrtho(const Pnt& reference, Pnt& p) {
  if (!Gpr().EsOrto) return;
  // Without a parameter object the ortho snap still applies.
  if (TOvParams* params = OvParams(); params && params->Drawing().AutoBinding().AutoBindingEnabled) return;
  OrtoPnt(reference, p);
}

// This helper and the three after it accept a null field, so the steps can run for a command that
// did not create it.
void ShowField(IDynControl* field) {
  if (field) field->SetVisible(true);
}
double Value(const IDynFloat* f, double def = 0) {
  return f ? f->GetValue() : def;
}
bool Fixed(const IDynFloat* f) {
  return f && f->GetFixed();
}
void Show(IDynFloat* f, double v) {
  if (f) f->SetValue(v);
}

// The furniture panels in the selection.
int32_t SelectedPanels() {
  int32_t n = 0;
  if (TOblBufer* w = Gpr().WydBufer)
    for (int32_t i = 0; i < w->Count(); ++i)
      if (w->Items(i)->nom == KindBlockM) ++n;
  return n;
}

// Highlights the elements of the undo records from the index on and
// gathers the selection again.
void SelectNewElements(int32_t firstRecord) {
  TOtkat* undo = GetTekOtkat();
  // With no record from firstRecord on there is nothing to highlight, and the selection is still
  // gathered again.
  if (undo && undo->Count() > firstRecord) undo->ZaswetEl(firstRecord, undo->Count() - 1);
  CollectSelection();
}

// Has to be read before a command adds its records, as the start index for SelectNewElements: 5
// records before and 7 after highlight records 5 and 6.
int32_t UndoCount() {
  TOtkat* undo = GetTekOtkat();
  return undo ? undo->Count() : 0;
}

// An undo record opened for the deletions of one group.
void OpenGroupRecord() {
  // The group has to be opened before the record, so that the deletions and the copies made after
  // them are undone together.
  NewUndoGroup();
  if (TOtkat* undo = GetTekOtkat()) {
    undo->Open();
    undo->AddCount();
  }
}

void UpdateHostContent() {
  if (TChild2D* w = ActiveChild2D())
    if (IChild2DSite* site = w->Site()) site->UpdateContent();
}

} // namespace

// Takes 64 bits so that callers can pass a product of two counts. It shows the error box itself; a
// caller just has to stop on false.
bool CopyCountAllowed(int64_t count) {
  if (count >= 1 && count <= MaxCopiesInBatch) return true;
  MsgBoxApp(TranslateStr("Ошибка"),
            TranslateStr("Значение должно быть в интервале от") + " 1 до " +
                FormatRangeBound(static_cast<double>(MaxCopiesInBatch)),
            MB_ICONERROR);
  return false;
}

void DrawSelectionXform(const TCopyXform& x) {
  TGprGuard<bool> affin(Gpr().IdetAffin, true);
  AffinWydOtkat(x.Target, x.Base, false, x.Angle, x.Factor);
}

void MakeSelectionXform(const TCopyXform& x) {
  MakeSelectionXforms({x});
}

// Does not open an undo group: the caller runs NewUndoGroup first, or the copies join the group
// that is current.
void MakeSelectionXforms(const std::vector<TCopyXform>& xs) {
  TGprDat& g = Gpr();
  TOblBufer* wyd = g.WydBufer;
  if (!wyd || wyd->Count() == 0 || xs.empty()) return;
  TGprGuard<bool> affin(g.IdetAffin, true);
  TOtkat* undo = GetTekOtkat();
  IFastenerServices2D& fasteners = FastenerServices2D();
  // The new elements of one layer that follow each other share one undo
  // record (the batch undoes as one group either way).
  TOblBufer* runLayer = nullptr;
  int32_t runFirst = 0, runLast = -1;
  auto flush = [&] {
    if (undo && runLayer && runLast >= runFirst) {
      undo->Add(runFirst, runLast, runLayer);
      undo->AddCount();
    }
    runLayer = nullptr;
  };
  for (const TCopyXform& x : xs) {
    // Each copy's fasteners get numbers of their own.
    if (!fasteners.SohranNomPaneli()) fasteners.NumerKrepegSloy(wyd);
    for (int32_t i = 0; i < wyd->Count(); ++i) {
      TElement* e = wyd->Items(i);
      TOblBufer* layer = e->AdresObl;
      // The layer size before the call is the index of the first new element; growth afterwards
      // shows that the call really added something.
      const int32_t before = layer ? layer->Count() : 0;
      e->Affin(true, x.Angle, x.Target.xp, x.Target.yp, x.Factor, x.Base, true);
      // An element without a layer, or one that added nothing, leaves no undo record and does not
      // break the current run.
      if (!layer || layer->Count() <= before) continue;
      // A run goes on while new elements land directly behind it in the same layer. With 10
      // elements in a layer, three copies arrive at 10, 11 and 12 and give one record 10 to 12; an
      // element of another layer closes that record and starts a new run.
      if (layer != runLayer || before != runLast + 1) {
        flush();
        runLayer = layer;
        runFirst = before;
      }
      runLast = layer->Count() - 1;
    }
  }
  // The last run has no successor to close it, so its record is written here.
  flush();
  g.FlagRazm = false;
  // The fasteners of the document once for the whole batch, when it copied
  // furniture (or a structure that may hold some).
  bool furniture = false;
  for (int32_t i = 0; i < wyd->Count() && !furniture; ++i)
    furniture = IsModelKind(wyd->Items(i)->nom) || wyd->Items(i)->InnerLayer() != nullptr;
  if (furniture) fasteners.SoberiKrepegOkn(g.TekOkn);
}

// Raises the group counter, so it must come before the records that are to be undone as one step.
void NewUndoGroup() {
  if (TOtkat* undo = GetTekOtkat()) ++undo->CountOtkat;
}

// ---- the commands ----

void TscmFragmentPasteNoExec::AfterCreate() {
  Angle = AddFloat("&Fi");
  Koef = AddFloat("&K");
  // Set here because the default of 1 in Value covers a missing field only, not one that exists.
  Koef->SetValue(1);
  TcmPanelCommand::AfterCreate();
}
void TscmFragmentPasteNoExec::ComDrawProc(int32_t draw) {
  FragmentPasteStep(*this, draw);
}

// ---- copies along a line ----

void CopyOnLineStep(TcmOperCopyOnLine& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  Pnt& p1 = Point(1);
  Pnt& p2 = Point(2);
  if (s.Step <= 1) {
    c.CmdFirstRun = false;
    if (draw == 0 || !s.Click) return;
    p1 = s.Point;
    p2 = p1;
    DrawXorCross(p1);
    DrawXorArrow(p1, p2);
    return;
  }
  // Erases the arrow of the previous call, so it must come before p2 takes the new cursor point.
  DrawXorArrow(p1, p2);
  if (draw == 0) {
    if (c.CmdFinish || c.CmdCancel) DrawXorCross(p1);
    return;
  }
  p2 = s.Point;
  SnapOrtho(p1, p2);
  if (!s.Click) {
    DrawXorArrow(p1, p2);
    return;
  }
  // A missing count field gives 0, which the check refuses.
  const int32_t count = c.Count ? c.Count->GetValue() : 0;
  if (!CopyCountAllowed(count)) {
    TcmCommand::Error(TranslateStr("Значение должно быть в интервале от") + " 1 до " +
                      FormatRangeBound(static_cast<double>(MaxCopiesInBatch)));
    // The arrow goes back on the screen after a refusal, because the next call begins by erasing
    // it.
    DrawXorArrow(p1, p2);
    return;
  }
  const double d = UglPnt(p1, p2);
  const double step = Value(c.Step);
  std::vector<TCopyXform> xs(static_cast<size_t>(count));
  for (int32_t i = 1; i <= count; ++i) {
    xs[static_cast<size_t>(i - 1)].Base = Point(3);
    // The second click gives the direction alone; the spacing comes from the field. Count 3 and
    // step 50 put the copies 0, 50 and 100 from the first point.
    xs[static_cast<size_t>(i - 1)].Target = PntPoUglu(p1, d, step * (i - 1));
  }
  NewUndoGroup();
  MakeSelectionXforms(xs);
  p2 = p1;
  DrawXorCross(p1);
  c.CmdFinish = true;
}

// ---- copies on a circle or an arc ----

namespace {

Pnt CircleCentre(const TcmOperCopyOnCircle& c) {
  return c.BaseElement.O.pl1();
}
Pnt PointOfCircle(const TcmOperCopyOnCircle& c, double a) {
  return PntPoUglu(CircleCentre(c), a, c.BaseElement.O.RO);
}

// The counterclockwise sweep from a to b in [0, 2 pi).
double SweepCcw(double a, double b) {
  // fmod keeps the sign of the difference, hence the added turn: from 270 to 90 degrees it gives
  // -180, which becomes 180.
  double w = std::fmod(b - a, TwoPi);
  if (w < 0) w += TwoPi;
  return w;
}

void MakeEvenCopies(TcmOperCopyOnCircle& c) {
  const double a0 = c.BaseElement.MIN;
  // On a full circle the last copy stays one step short of the first: 8 copies stand 45 degrees
  // apart, from a0 to a0 + 315.
  double step = TwoPi / c.KsKopiFr;
  if (c.RavnDug) {
    const double first = c.SavedElement.MIN, last = c.SavedElement.max;
    double sweep = SweepCcw(first, last);
    // Equal end angles mean a closed arc here, not an empty one.
    if (sweep == 0) sweep = TwoPi;
    // On an arc both ends are occupied, so there is one gap fewer than copies; a single copy uses
    // 1 to avoid dividing by zero.
    const double n = c.KsKopiFr > 1 ? c.KsKopiFr - 1 : 1;
    // An arc from 0 to 90 degrees with 4 copies from its start gives steps of 30. Starting at 30
    // with 3 copies leaves 60 degrees for 2 gaps, again 30. The comparison keeps a start angle
    // that is a rounding error below the arc's own from measuring as nearly a whole turn.
    step = RawnyChisla(a0, first) ? sweep / n : (sweep - SweepCcw(first, a0)) / n;
  }
  std::vector<TCopyXform> xs;
  for (int32_t i = 1; i <= c.KsKopiFr; ++i) {
    const double a = a0 + (i - 1) * step;
    TCopyXform x;
    x.Base = Point(3);
    // A turning copy adds the angle travelled since the first copy, so the fragment keeps its
    // position relative to the radius.
    x.Angle = c.Povorot && i > 1 ? c.Rot0 + (a - a0) : c.Rot0;
    x.Target = PointOfCircle(c, a);
    xs.push_back(x);
  }
  NewUndoGroup();
  MakeSelectionXforms(xs);
}

// Picks the circle or arc at the click into the base element; false when
// none is there.
bool PickCircle(TcmOperCopyOnCircle& c) {
  TGprDat& g = Gpr();
  if (!g.TekOkn) return false;
  Primitiv lod;
  g.TekOkn->FindPrm(TKindSet{0, KindOkr, KindDug}, Point(1), lod);
  if (lod.npr != KindOkr && lod.npr != KindDug) return false;
  ZaswetPrimitiv(lod, true, true);
  c.SavedElement = lod;
  c.BaseElement = lod;
  if (lod.npr == KindDug) {
    const DUGA& d = lod.D;
    const Pnt centre = d.pl3();
    // The base element becomes the full circle under the arc, so later code computes points the
    // same way for both kinds; SavedElement stays the arc.
    c.BaseElement.npr = KindOkr;
    c.BaseElement.O = OKR{centre.xp, centre.yp, RasstPnt(d.pl1(), centre)};
    const double start = UglPnt(centre, d.pl1()), end = UglPnt(centre, d.pl2());
    // The ends are swapped by the arc's direction so that MIN to max runs counterclockwise, as
    // SweepCcw measures it.
    c.SavedElement.MIN = d.ORN != 0 ? start : end;
    c.SavedElement.max = d.ORN != 0 ? end : start;
  }
  return true;
}

void EndCircleCommand(TcmOperCopyOnCircle& c) {
  // Takes off the highlight that PickCircle set. It needs the element as picked, and kind 0 means
  // that nothing was.
  if (c.SavedElement.npr != 0) ZaswetPrimitiv(c.SavedElement, true, false);
}

} // namespace

void CopyOnCirclePlace(TcmOperCopyOnCircle& c, bool make) {
  const double a = make && Fixed(c.Angle) ? Rad(Value(c.Angle)) : UglPnt(CircleCentre(c), Point(1));
  // The transform is kept in the command because the next call erases the preview by drawing
  // exactly this one again.
  c.Placed.Base = Point(3);
  c.Placed.Factor = 1;
  c.Placed.Angle = c.Povorot ? c.Rot0 + a : c.Rot0;
  c.Placed.Target = PointOfCircle(c, a);
  if (make)
    MakeSelectionXform(c.Placed);
  else
    DrawSelectionXform(c.Placed);
}

void CopyOnCircleStep(TcmOperCopyOnCircle& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (!c.Manual) {
    c.CmdFirstRun = false;
    if (draw == 0 || !s.Click || s.Step > 1) return;
    // PickCircle searches at point 1, so the click has to be stored first.
    Point(1) = s.Point;
    if (!PickCircle(c)) {
      c.CmdFinish = true;
      return;
    }
    if (!RunFormCopyOnCircle(c)) {
      EndCircleCommand(c);
      c.CmdFinish = true;
      return;
    }
    s.CountSpl = 0;
    // The dialog works in degrees and the geometry in radians. MIN of the base element now carries
    // the angle of the first copy, which MakeEvenCopies reads.
    c.Rot0 = Rad(c.AngleFragm);
    c.BaseElement.MIN = Rad(c.Fi);
    if (c.Ravn) {
      MakeEvenCopies(c);
      EndCircleCommand(c);
      c.CmdFinish = true;
      return;
    }
    c.Manual = true;
    ShowField(c.Angle);
    // This first preview is the one that the next call erases.
    CopyOnCirclePlace(c, false);
    return;
  }
  // The manual placement: the last preview goes first.
  DrawSelectionXform(c.Placed);
  if (draw == 0) {
    if (c.CmdFinish || c.CmdCancel) {
      EndCircleCommand(c);
      // Cancelling takes back the copies of this run, and nothing else.
      if (c.CmdCancel && s.CountSpl > 0)
        if (TOtkat* undo = GetTekOtkat()) undo->GetOO();
      s.CountSpl = 0;
      c.Manual = false;
    }
    return;
  }
  Point(1) = s.Point;
  if (s.Click) {
    // The clicks of one run share one undo group, opened at the first of them, which is why a
    // single undo on cancel takes back the whole run.
    if (s.CountSpl == 0) NewUndoGroup();
    CopyOnCirclePlace(c, true);
    ++s.CountSpl;
  }
  // Drawn after a click too, since the next call starts by erasing a preview.
  CopyOnCirclePlace(c, false);
  if (!Fixed(c.Angle)) Show(c.Angle, Deg(UglPnt(CircleCentre(c), Point(1))));
}

// ---- copies on a grid ----

void CopyOnGridPlace(TcmOperCopyOnGrid& c, bool make) {
  // The angle turns each fragment about its base and leaves the grid straight. From (0, 0) with 3
  // by 2 copies and spacings 100 and 50, the first row lands at x 0, 100 and 200 with y 0, the
  // second at the same x with y 50.
  const TParamOtw& p = c.ParOtw;
  TCopyXform x;
  x.Base = Point(3);
  x.Angle = Rad(p.fi);
  Pnt o = Point(1);
  Pnt t = Point(2);
  std::vector<TCopyXform> xs;
  for (int32_t row = 1; row <= p.koly; ++row) {
    for (int32_t j = 1; j <= p.kolx; ++j) {
      x.Target = t;
      if (make)
        xs.push_back(x);
      else
        DrawSelectionXform(x);
      // Measured from the start of the row, not from the previous copy, so rounding does not add
      // up along a row.
      t = PntPoUglu(o, 0, p.dx1 * j);
    }
    o = PntPoUglu(o, std::numbers::pi / 2, p.dx2);
    t = o;
  }
  if (make) MakeSelectionXforms(xs);
}

void CopyOnGridStep(TcmOperCopyOnGrid& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (c.CmdFirstRun) {
    if (draw == 0) return;
    c.CmdFirstRun = false;
    if (!c.FormShow) {
      c.FormShow = true;
      // The answer is not needed: after Cancel the command goes on with the values it already
      // holds.
      RunFormCopyOnGrid(c);
    }
    Point(1) = Point(3);
    Point(2) = Point(1);
    CopyOnGridPlace(c, false);
    return;
  }
  CopyOnGridPlace(c, false);
  if (draw == 0) return;
  Point(1) = s.Point;
  SnapOrtho(Point(3), Point(1));
  Point(2) = Point(1);
  // Checked again at the click, because a cancelled dialog has checked nothing. A refused click
  // creates no copies and the preview returns.
  if (s.Click && CopyCountAllowed(static_cast<int64_t>(c.ParOtw.kolx) * c.ParOtw.koly)) {
    NewUndoGroup();
    CopyOnGridPlace(c, true);
  }
  CopyOnGridPlace(c, false);
}

// ---- moving with a turn ----

namespace {

void DrawMoveImage(TcmOperPovorotSdvig& c) {
  DrawXorArrow(c.Xform.Base, c.Xform.Target);
  DrawSelectionXform(c.Xform);
}

} // namespace

void PovorotSdvigStep(TcmOperPovorotSdvig& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (s.Step > 1) return;
  if (c.CmdFirstRun) {
    // Nothing has been drawn yet, so an erase request must leave the first run pending.
    if (draw == 0) return;
    c.CmdFirstRun = false;
    for (IDynFloat* f : {c.Dx, c.Dy, c.Angle})
      ShowField(f);
    c.Xform.Angle = Rad(Value(c.Angle));
    c.Xform.Factor = 1;
    c.Xform.Target = c.Xform.Base = Point(3);
    DrawXorCross(Point(3));
    DrawMoveImage(c);
    return;
  }
  DrawMoveImage(c);
  if (draw == 0) {
    DrawXorCross(Point(3));
    return;
  }
  const Pnt base = Point(3);
  c.Xform.Angle = Rad(Value(c.Angle));
  Pnt t = s.Point;
  // A fixed offset overrides the cursor on its axis: base x 100 and a typed 25 give 125 wherever
  // the cursor is.
  if (Fixed(c.Dx)) t.xp = base.xp + Value(c.Dx);
  if (Fixed(c.Dy)) t.yp = base.yp + Value(c.Dy);
  // Snapping could overwrite a typed coordinate, so it is used only while both offsets are free.
  if (!Fixed(c.Dx) && !Fixed(c.Dy)) SnapOrtho(base, t);
  c.Xform.Target = t;
  if (!Fixed(c.Dx)) Show(c.Dx, t.xp - base.xp);
  if (!Fixed(c.Dy)) Show(c.Dy, t.yp - base.yp);
  if (!s.Click) {
    DrawMoveImage(c);
    return;
  }
  DrawXorCross(base);
  // Read before the group record is added, so that SelectNewElements covers this move and no
  // earlier records.
  const int32_t first = UndoCount();
  OpenGroupRecord();
  // The copies are made from the selection buffer after this call, so the buffer and its elements
  // have to outlive the deletion.
  DeleteSelectedInAllLayers(Gpr().TekWid);
  MakeSelectionXform(c.Xform);
  if (TOtkat* undo = GetTekOtkat()) undo->es = false;
  SelectNewElements(first);
  c.CmdFinish = true;
}

// ---- turning about a point ----

namespace {

void DrawTurnImage(const TcmOperPovorotTochka& c) {
  DrawSelectionXform(c.Xform);
  DrawXorLine(Point(1), Point(2));
}

// The turn of point 3 about point 1 to point 2, as the field shows it.
void ShowTurn(TcmOperPovorotTochka& c) {
  // Turns a negative difference into a positive angle for the field: directions of 10 and 350
  // degrees give -340, shown as 20. Fi keeps the raw difference, which is the same turn.
  const double a2 = UglPnt(Point(1), Point(2)), a3 = UglPnt(Point(1), Point(3));
  c.Fi = a2 - a3;
  Show(c.Angle, a2 < a3 ? 360 - Deg(std::fabs(c.Fi)) : Deg(c.Fi));
}

} // namespace

void PovorotTochkaStep(TcmOperPovorotTochka& c, int32_t draw) {
  // The first click sets the centre p1, the second the reference point p3, and later ones the
  // turned position p2.
  TCommandState2D& s = CommandState2D();
  c.CmdFirstRun = false;
  Pnt& p1 = Point(1);
  Pnt& p2 = Point(2);
  Pnt& p3 = Point(3);
  if (s.Step <= 1) {
    if (draw == 0 || !s.Click) return;
    p3 = p1 = s.Point;
    DrawXorCross(p1);
    DrawXorLine(p1, p3);
    return;
  }
  if (s.Step == 2) {
    DrawXorLine(p1, p3);
    if (draw == 0) {
      DrawXorCross(p1);
      return;
    }
    p3 = s.Point;
    if (s.Click) {
      p2 = p3;
      DrawXorCross(p3);
      c.Xform = TCopyXform{0, 1, p3, p3};
      c.Fi = 0;
      ShowField(c.Angle);
      if (c.Angle && !c.Angle->GetFixed()) c.Angle->SetValue(0);
      DrawTurnImage(c);
      return;
    }
    DrawXorLine(p1, p3);
    return;
  }
  DrawTurnImage(c);
  if (draw == 0) {
    DrawXorCross(p3);
    DrawXorCross(p1);
    return;
  }
  p2 = s.Point;
  SnapOrtho(p1, p2);
  const double d = RasstPnt(p1, p3);
  if (Fixed(c.Angle)) {
    // A typed angle: the preview shows the turn that the click makes.
    c.Fi = Rad(Value(c.Angle));
    // With a typed angle the cursor no longer matters: centre (0, 0), p3 at (10, 0) and 90 degrees
    // put p2 at (0, 10).
    p2 = PntPoUglu(p1, UglPnt(p1, p3) + c.Fi, d);
  } else {
    // Brings p2 to the distance of p3 from the centre, because a turn cannot change it.
    PntNaRasst(p1, p2, d);
    ShowTurn(c);
  }
  c.Xform.Target = p2;
  c.Xform.Angle = c.Fi;
  if (!s.Click) {
    DrawTurnImage(c);
    return;
  }
  // Read back from the field, so the elements turn by the angle that the user sees.
  c.Fi = Rad(Value(c.Angle));
  const int32_t first = UndoCount();
  const bool move = !(c.PovorotCopy && c.PovorotCopy->GetChecked());
  DrawXorCross(p1);
  DrawXorCross(p3);
  if (move) {
    OpenGroupRecord();
    DeleteSelectedInAllLayers(Gpr().TekWid);
  } else {
    NewUndoGroup();
    // The originals stay in the drawing when copying, so their highlight goes first and the new
    // elements alone end up selected.
    UnhighlightAll();
  }
  // The preview moved p3 to p2 while turning; a turn about p1 with no shift gives the same result,
  // since p2 is p3 turned about p1.
  MakeSelectionXform(TCopyXform{c.Fi, 1, p1, p1});
  if (TOtkat* undo = GetTekOtkat()) undo->es = false;
  SelectNewElements(first);
  p3 = p2;
  DrawXorCross(p1);
  DrawXorCross(p3);
  c.Xform = TCopyXform{0, 1, p3, p3};
  c.Fi = 0;
  if (c.Angle) {
    // A field left fixed would impose the old typed angle on the next turn.
    c.Angle->SetValue(0);
    c.Angle->SetFixed(false);
  }
  ++s.CountSpl;
  // Back to step 2 with its click: the framework steps on to 3, where the
  // next turn starts from the point just clicked.
  SetCommandStep(2);
  s.Click = true;
  DrawTurnImage(c);
}

// ---- mirroring ----

namespace {

void MirrorSelection(const LIN& axis) {
  // Opens its own undo group, and gives each mirrored element a separate record instead of joining
  // them into runs.
  TGprDat& g = Gpr();
  TOblBufer* wyd = g.WydBufer;
  if (!wyd) return;
  NewUndoGroup();
  TOtkat* undo = GetTekOtkat();
  for (int32_t i = 0; i < wyd->Count(); ++i) {
    TElement* e = wyd->Items(i);
    TOblBufer* layer = e->AdresObl;
    const int32_t before = layer ? layer->Count() : 0;
    e->Summet(true, axis, true);
    if (undo && layer && layer->Count() > before) {
      const int32_t last = layer->Count() - 1;
      undo->Add(last, last, layer);
      undo->AddCount();
    }
  }
}

bool Orthogonal(const LIN& l) {
  // Compares coordinates within the drawing's tolerance, so (0, 5) to (100, 5) passes as
  // horizontal.
  const double eps = Gpr().EpsRawn;
  return std::fabs(l.xl1 - l.xl2) < eps || std::fabs(l.yl1 - l.yl2) < eps;
}

} // namespace

void SimmetrStep(TcmOperSimmetr& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  if (c.CmdFirstRun) {
    c.CmdFirstRun = false;
    // Held in the command and not on the stack, because the changed value has to last over several
    // calls until the command ends.
    c.OrtoZonaGuard = std::make_unique<TGprGuard<double>>(g.OrtoZona);
    c.PanelCount = SelectedPanels();
    if (c.PanelCount > 1) g.OrtoZona = 45;
  }
  bool haveAxis = false;
  LIN axis;
  Pnt& p1 = Point(1);
  Pnt& p2 = Point(2);
  // Subcommand 2 draws the axis through two clicked points; otherwise an existing line under the
  // click becomes the axis.
  if (c.SubCommand != 2) {
    if (draw != 0 && s.Click && g.TekOkn) {
      Primitiv lod;
      g.TekOkn->FindPrm(TKindSet{0, KindLin}, s.Point, lod);
      if (lod.npr == KindLin) {
        ZaswetPrimitiv(lod, true, true);
        // With two or more panels the axis must be horizontal or vertical. A refused line sets no
        // axis, so the command keeps waiting for another pick.
        if (c.PanelCount < 2 || Orthogonal(lod.L)) {
          axis = lod.L;
          haveAxis = true;
        } else {
          TcmCommand::Error(TranslateStr(MirrorNotOrthogonalMessage));
        }
        ZaswetPrimitiv(lod, true, false);
      }
    }
  } else if (s.Step <= 1) {
    if (draw != 0 && s.Click) {
      p1 = p2 = s.Point;
      DrawXorCross(p1);
      DrawXorLine(p1, p2);
    }
  } else {
    DrawXorLine(p1, p2);
    if (draw == 0) {
      DrawXorCross(p1);
    } else {
      p2 = s.Point;
      // Several panels force the snap even with the ortho mode off. SnapOrtho would not do here,
      // as it gives way to that mode and to automatic binding.
      if (g.EsOrto || c.PanelCount > 1) OrtoPnt(p1, p2);
      if (s.Click) {
        DrawXorCross(p1);
        axis = LIN::Of(p1, p2);
        haveAxis = true;
      } else {
        DrawXorLine(p1, p2);
      }
    }
  }
  if (haveAxis) {
    MirrorSelection(axis);
    c.CmdFinish = true;
  }
  // Restores the zone on finish and on cancel alike, so no path through the function may return
  // before this line.
  if (c.CmdFinish || c.CmdCancel) c.OrtoZonaGuard.reset();
}

// ---- placing at clicked points ----

namespace {

// The placing steps of both commands after their first run; update sets
// the transform from the fields.
template <class C, class F> void PlaceStep(C& c, int32_t draw, F&& onClick) {
  TCommandState2D& s = CommandState2D();
  // Erases the previous image and so must run before the fields and the cursor change the
  // transform.
  DrawSelectionXform(c.Xform);
  if (draw == 0) {
    DrawXorCross(Point(3));
    return;
  }
  c.Xform.Angle = Rad(Value(c.Angle));
  c.Xform.Factor = Value(c.Koef, 1);
  Pnt t = s.Point;
  SnapOrtho(c.Xform.Base, t);
  c.Xform.Target = t;
  if (s.Click) {
    onClick();
    // A click gets an undo group of its own and the command stays active, so undo takes back one
    // placement at a time.
    NewUndoGroup();
    MakeSelectionXform(c.Xform);
  }
  DrawSelectionXform(c.Xform);
}

template <class C> void PlaceFirstRun(C& c, double factor) {
  // Draws the first image at the cursor and creates nothing, even if the call came with a click;
  // the first PlaceStep call erases it.
  c.CmdFirstRun = false;
  c.Xform.Angle = Rad(Value(c.Angle));
  c.Xform.Factor = factor;
  c.Xform.Target = CommandState2D().Point;
  c.Xform.Base = Point(3);
  DrawXorCross(Point(3));
  DrawSelectionXform(c.Xform);
}

} // namespace

void PasteOnPointStep(TcmOperPasteOnPoint& c, int32_t draw) {
  if (c.CmdFirstRun) {
    // Returning with the first run still pending keeps PlaceStep from erasing an image that was
    // never drawn.
    if (draw == 0) return;
    ShowField(c.Angle);
    ShowField(c.Koef);
    PlaceFirstRun(c, 1);
    return;
  }
  PlaceStep(c, draw, [] {});
}

void FragmentPasteStep(TscmFragmentPasteNoExec& c, int32_t draw) {
  c.Xform.Factor = Value(c.Koef, 1);
  c.Xform.Angle = Rad(Value(c.Angle));
  if (c.CmdFirstRun) {
    if (draw == 0) return;
    PlaceFirstRun(c, Value(c.Koef, 1));
    return;
  }
  // The host window is told to update its content at each click, before the copies of that click
  // are made.
  PlaceStep(c, draw, [] { UpdateHostContent(); });
}

} // namespace orv
