/*
 * Interactive grip editing of segments, circles, arcs and pictures in 2D. Each step function is
 * called repeatedly: its first drawing call captures the picked record and draws a rubber image,
 * and later calls draw that same image again to take it off, then follow the cursor or, on a
 * click, build the result. A click goes through ReplaceEdited, which swaps the element in its
 * layer under a new undo group and puts it back when nothing could be built. Segments and arcs
 * also carry neighbours: copies in WydBufer, matched by position with a list of their layers and
 * indices, are previewed with the edit and applied after it. Because images are erased by
 * redrawing, the Shown fields must hold exactly what was last drawn.
 */
#include "commands2d/KomEditGrips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "commands2d/CommandGeom2D.h"
#include "commands2d/KomCopySteps.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

using namespace cgeom;

namespace {

constexpr double Pi = std::numbers::pi;

// Angle fields hold degrees, while the geometry helpers work in radians; Rad and Deg convert at
// that border.
double Rad(double deg) {
  return deg * Pi / 180;
}
double Deg(double rad) {
  return rad * 180 / Pi;
}

// Returns a reference into the shared TochkiPrm array, so assigning through it changes state that
// outlives the call. The segment step uses 1 and 2 as working ends and keeps the original ends in
// 3 and 4; the arc step keeps its original ends in 8 and 9.
Pnt& Point(int i) {
  return Gpr().TochkiPrm[i];
}

// Auto binding takes precedence: when it is enabled the point is left alone even in ortho mode.
// Without parameters, ortho mode alone decides.
void SnapOrtho(const Pnt& reference, Pnt& p) {
  if (!Gpr().EsOrto) return;
  if (TOvParams* params = OvParams(); params && params->Drawing().AutoBinding().AutoBindingEnabled) return;
  OrtoPnt(reference, p);
}

bool Fixed(const IDynFloat* f) {
  return f && f->GetFixed();
}
double Value(const IDynFloat* f) {
  return f ? f->GetValue() : 0;
}
// A fixed field holds a typed value and is never overwritten here. Callers can therefore call Show
// and then read Value, getting the typed number if there is one and the live one otherwise.
void Show(IDynFloat* f, double v) {
  if (f && !f->GetFixed()) f->SetValue(v);
}
bool Pressed(const IDynButton* b) {
  return b && b->GetChecked();
}

// The grips and the picked record of the default command.
TShapeList* Grips() {
  return Gpr().SpisMarkerov;
}
int32_t GripNumber() {
  TShapeList* g = Grips();
  return g ? g->nom : 0;
}
// The record kept with the grips wins when its npr is set; otherwise the first found primitive is
// used.
Primitiv PickedRecord() {
  TShapeList* g = Grips();
  return g && g->lod.npr != 0 ? g->lod : Gpr().NajdPrm[1];
}
void ClearGrips() {
  if (TShapeList* g = Grips()) g->Cleer();
}

// The element the record names (null when its place is gone).
TElement* EditedElement(const Primitiv& r) {
  if (!r.OblAdres || r.adres < 0 || r.adres >= r.OblAdres->Count()) return nullptr;
  return r.OblAdres->Items(r.adres);
}

// The picked record with the attributes of its element.
Primitiv EditedRecord() {
  Primitiv r = PickedRecord();
  // The element's present attributes override those in the record. They are copied now because the
  // element is already out of the layer when its replacement is inserted with them.
  if (TElement* e = EditedElement(r)) {
    r.ColorPr = e->ColorEl;
    r.tl = e->tipl;
    r.tns = e->tipns;
    r.tks = e->tipks;
    r.Width = e->tolst;
  }
  return r;
}

void Refuse() {
  TcmCommand::Error(TranslateStr(CannotBuildMessage));
}

// Replaces the element of the record: one undo record of a new group over
// the elements the insert put at its index. When the insert makes nothing
// (the element constructors refuse what they cannot build) the old element
// goes back in its place, no undo step is left and false is answered.
template <class F> bool ReplaceEdited(const Primitiv& r, F&& insert) {
  TOblBufer* layer = r.OblAdres;
  const int32_t index = r.adres;
  // The group is opened only here. The neighbour replacements add their records without starting a
  // group, so they must run after this call.
  NewUndoGroup();
  TOtkat* undo = GetTekOtkat();
  if (undo) {
    undo->Open();
    undo->AddCount();
  }
  std::unique_ptr<TElement> old = layer->Delete(index);
  // Counted after the deletion, so the difference is what the insert added. With 10 elements,
  // deletion leaves 9; a circle with two axes makes 12, so added is 3 and the undo range is index
  // to index + 2.
  const int32_t before = layer->Count();
  insert(layer, index);
  const int32_t added = layer->Count() - before;
  if (added <= 0) {
    // The deleted element is the open record's (or ours without one).
    if (!old && undo && !undo->Last().OblOtkat.empty()) {
      TElOblOtkat& saved = undo->Last().OblOtkat.back();
      old.reset(saved.Elem);
      // Ownership has moved to old, so the pointer is cleared before the entry is dropped. This
      // must precede the deletion of the undo record below, which would otherwise still hold the
      // element.
      saved.Elem = nullptr;
      undo->Last().OblOtkat.pop_back();
    }
    if (undo) {
      undo->es = false;
      undo->Delete(undo->Count() - 1, true);
    }
    if (old) layer->Insert(index, std::move(old));
    Refuse();
    return false;
  }
  if (undo) undo->SetAdres(index, index + added - 1, layer);
  ClearGrips();
  return true;
}

Pnt Dir(double a) {
  return {std::cos(a), std::sin(a)};
}

// The foot of p on the line through a and b.
Pnt Foot(const Pnt& a, const Pnt& b, const Pnt& p) {
  // Projects p on the unit direction and does not clamp, so the foot may lie beyond either end;
  // this is what lets a segment be lengthened. With a = (0,0), b = (10,0), p = (4,3), t is 4 and
  // the result is (4,0). A line of no length has no direction and gives a.
  const double len = RasstPnt(a, b);
  if (len < 1e-12) return a;
  const Pnt u{(b.xp - a.xp) / len, (b.yp - a.yp) / len};
  const double t = (p.xp - a.xp) * u.xp + (p.yp - a.yp) * u.yp;
  return {a.xp + u.xp * t, a.yp + u.yp * t};
}

// ---- neighbours ----

void SwapLine(TLin& l) {
  l.Tli = LIN::Of(l.Tli.pl2(), l.Tli.pl1());
  // The end types belong to the ends, so they change places with them.
  std::swap(l.tipns, l.tipks);
}
void SwapArc(TDug& d) {
  const Pnt s = d.Tdu.pl1();
  d.Tdu.SetPl1(d.Tdu.pl2());
  d.Tdu.SetPl2(s);
  // With the ends exchanged the direction must flip too, or the record would describe the
  // complementary arc. A counter-clockwise quarter from 0 to 90 degrees becomes a clockwise one
  // from 90 to 0.
  d.Tdu.ORN = d.Tdu.ORN != 0 ? 0 : 1;
  std::swap(d.tipns, d.tipks);
}

// Copies each line or arc touching first or second into WydBufer and turns the copy so that its
// touching end is in a known place: pl1 at first, or pl2 at second. A source entry is pushed for
// each copy kept, since ApplySmezhn pairs the two lists by position.
void CollectIn(TOblBufer* layer, const Primitiv& edited, const Pnt& first, const Pnt& second,
               std::vector<TSmezhnSource>& sources) {
  TOblBufer* wyd = Gpr().WydBufer;
  if (!layer || !wyd) return;
  // RawnyPnt with the tolerance read once: this runs over whole layers.
  const double eps = Gpr().EpsRawn;
  auto same = [eps](const Pnt& a, const Pnt& b) {
    return std::fabs(a.xp - b.xp) < eps && std::fabs(a.yp - b.yp) < eps;
  };
  // Only the elements whose boxes meet the two points can touch them (the
  // layer's spatial index finds those); they are taken in layer order.
  std::vector<int32_t> near;
  auto gather = [&](int32_t i, TElement*) { near.push_back(i); };
  for (const Pnt& p : {first, second})
    layer->ScanBox({p.xp - eps, p.yp - eps}, {p.xp + eps, p.yp + eps}, gather);
  std::sort(near.begin(), near.end());
  // An element near both points is gathered twice, and a second copy would make it be replaced
  // twice. The sort above is what brings the duplicates together.
  near.erase(std::unique(near.begin(), near.end()), near.end());
  for (const int32_t i : near) {
    if (i < 0 || i >= layer->Count()) continue;
    TElement* e = layer->Items(i);
    const uint8_t kind = e->nom;
    if (kind != KindLin && kind != KindDug && kind != KindBlock) continue;
    // The edited element touches its own ends and would otherwise be found as its own neighbour.
    if (layer == edited.OblAdres && i == edited.adres) continue;
    if (kind == KindBlock) {
      // Elements inside a block are recorded with the block's inner layer and their index there,
      // so they are later replaced inside the block.
      CollectIn(e->InnerLayer(), edited, first, second, sources);
      continue;
    }
    if (kind == KindLin) {
      const LIN& g = static_cast<TLin*>(e)->Tli;
      const Pnt a = g.pl1(), b = g.pl2();
      // Code 1 means the line meets first, 10 that it meets second. The tests for first come
      // before those for second, so a line touching both points gets 1 and only that end will
      // move.
      int touch = 0;
      bool swap = false;
      if (same(a, first))
        touch = 1;
      else if (same(b, first))
        touch = 1, swap = true;
      else if (same(b, second))
        touch = 10;
      else if (same(a, second))
        touch = 10, swap = true;
      if (touch == 0) continue;
      auto* c = dynamic_cast<TLin*>(wyd->Wrobl(e));
      if (!c) continue;
      if (swap) SwapLine(*c);
      // In the buffer copy, nom no longer tells the element kind but how it touches: 1 or 10 for a
      // line, 3 or 30 for an arc at first or second, and 31 for an arc at both. The original
      // element keeps its kind.
      c->nom = static_cast<uint8_t>(touch);
      sources.push_back({layer, i});
      continue;
    }
    const DUGA& g = static_cast<TDug*>(e)->Tdu;
    const Pnt s = g.pl1(), f = g.pl2();
    const bool onFirst = same(s, first) || same(f, first);
    const bool onSecond = same(s, second) || same(f, second);
    if (!onFirst && !onSecond) continue;
    auto* c = dynamic_cast<TDug*>(wyd->Wrobl(e));
    if (!c) continue;
    if (onFirst) {
      if (!same(c->Tdu.pl1(), first)) SwapArc(*c);
      c->nom = onSecond ? 31 : 3;
    } else {
      if (!same(c->Tdu.pl2(), second)) SwapArc(*c);
      c->nom = 30;
    }
    sources.push_back({layer, i});
  }
}

void Collect(const Primitiv& edited, const Pnt& first, const Pnt& second, std::vector<TSmezhnSource>& sources) {
  // The list and the buffer are emptied together so that equal positions keep meaning the same
  // neighbour.
  sources.clear();
  ClearSelectionBuffer();
  CollectIn(Gpr().TablSloev[Gpr().TekSloy], edited, first, second, sources);
}

} // namespace

// The order of the points matters: the new points given later to DrawSmezhn and ApplySmezhn must
// follow the same first and second. The segment step passes the moving end first, the arc step its
// start.
void SmezhnLin(const Primitiv& edited, const Pnt& first, const Pnt& second, std::vector<TSmezhnSource>& sources) {
  Collect(edited, first, second, sources);
}

void SmezhnDug(const Primitiv& edited, const Pnt& first, const Pnt& second, std::vector<TSmezhnSource>& sources) {
  Collect(edited, first, second, sources);
}

// Draws the neighbours as they would look with the new points. Erasing them takes a second call
// with the same two points.
void DrawSmezhn(const Pnt& newFirst, const Pnt& newSecond) {
  TOblBufer* wyd = Gpr().WydBufer;
  if (!wyd) return;
  for (int32_t i = 0; i < wyd->Count(); ++i)
    wyd->Items(i)->EditPnt(false, newFirst, newSecond);
}

// Works from the turned buffer copy, so code 10 moves pl2 and otherwise pl1 moves. A copy from
// (0,0) to (10,0) with code 1 and newFirst (2,3) becomes (2,3) to (10,0). The replacement keeps
// the turned direction and the end types that go with it.
void ReplaceSmezhnLin(const TSmezhnSource& source, int32_t i, const Pnt& newFirst, const Pnt& newSecond) {
  TOblBufer* wyd = Gpr().WydBufer;
  auto* b = dynamic_cast<TLin*>(wyd->Items(i));
  if (!b || !source.Layer || source.Index >= source.Layer->Count()) return;
  LIN l = b->Tli;
  if (b->nom == 10)
    l.SetPl2(newSecond);
  else
    l.SetPl1(newFirst);
  TOtkat* undo = GetTekOtkat();
  if (undo) {
    undo->Open();
    undo->AddCount();
  }
  std::unique_ptr<TElement> old = source.Layer->Delete(source.Index);
  InsertLin(source.Layer, source.Index, b->ColorEl, b->tipl, b->tipns, b->tipks, b->tolst, l);
  if (undo) undo->SetAdres(source.Index, source.Index, source.Layer);
}

void ReplaceSmezhnDug(const TSmezhnSource& source, int32_t i, const Pnt& newFirst, const Pnt& newSecond) {
  TOblBufer* wyd = Gpr().WydBufer;
  auto* b = dynamic_cast<TDug*>(wyd->Items(i));
  if (!b || !source.Layer || source.Index >= source.Layer->Count()) return;
  // The change is made on a further copy, which leaves the one in the buffer as it was collected.
  std::unique_ptr<TElement> moved;
  b->Copy(moved);
  auto* d = dynamic_cast<TDug*>(moved.get());
  if (!d) return;
  {
    // With no canvas during this block, EditPnt changes the arc without drawing it.
    TGprGuard<ICanvas2D*> noScreen(Gpr().TekCanvas, nullptr);
    d->EditPnt(true, newFirst, newSecond);
  }
  TOtkat* undo = GetTekOtkat();
  if (undo) {
    undo->Open();
    undo->AddCount();
  }
  std::unique_ptr<TElement> old = source.Layer->Delete(source.Index);
  InsertDug(source.Layer, source.Index, d->ColorEl, d->tipl, d->tipns, d->tipks, d->tolst, d->Tdu);
  if (undo) undo->SetAdres(source.Index, source.Index, source.Layer);
}

// Replacing one element by one at the same index keeps the remaining source indices valid. The
// buffer is cleared at the end, so the neighbours cannot be drawn or applied again without a new
// collection.
void ApplySmezhn(const std::vector<TSmezhnSource>& sources, const Pnt& newFirst, const Pnt& newSecond) {
  TOblBufer* wyd = Gpr().WydBufer;
  if (!wyd) return;
  for (int32_t i = 0; i < wyd->Count() && i < static_cast<int32_t>(sources.size()); ++i) {
    if (wyd->Items(i)->nom == 1 || wyd->Items(i)->nom == 10)
      ReplaceSmezhnLin(sources[static_cast<size_t>(i)], i, newFirst, newSecond);
    else
      ReplaceSmezhnDug(sources[static_cast<size_t>(i)], i, newFirst, newSecond);
  }
  ClearSelectionBuffer();
}

// ---- segments ----

namespace {

void DrawLineImage(TcmEditLine& c, bool sm) {
  DrawXorLine(c.ShownA, c.ShownB);
  // ShownB is the moving end and goes first, matching the order in which the neighbours were
  // collected.
  if (sm) DrawSmezhn(c.ShownB, c.ShownA);
  DrawXorCross(c.ShownB);
}

// When the ends coincide there is no direction between them, so that of the original segment is
// used.
double LineDir(const TcmEditLine& c, const Pnt& p1, const Pnt& p2) {
  return RawnyPnt(p1, p2) ? UglPnt(Point(3), Point(4)) : UglPnt(p1, p2);
}

// The preview's points and the fields (EditLineDraw without drawing).
void LinePreview(TcmEditLine& c) {
  Pnt& p1 = Point(1);
  Pnt& p2 = Point(2);
  // Taken before the cases below move the points, so a typed length keeps the direction set by the
  // cursor.
  const double a = LineDir(c, p1, p2);
  switch (c.SubCommand) {
  // Symmetric about the original midpoint, half the typed length each way. For (0,0) to (10,0) and
  // a typed 6, the midpoint is (5,0) and the ends become (8,0) and (2,0), with the direction along
  // x.
  case 2: {
    const Pnt m = SeredinaLin(LIN::Of(Point(3), Point(4)));
    if (Fixed(c.Length)) {
      p2 = PntPoUglu(m, a, Value(c.Length) / 2);
      p1 = PntPoUglu(m, a + Pi, Value(c.Length) / 2);
    }
    Show(c.Length, RasstPnt(p1, p2));
    break;
  }
  case 3:
    // Here the segment only turns about p1; its initial length is kept whatever the cursor
    // distance.
    if (Fixed(c.Angle)) p2 = PntPoUglu(p1, Rad(Value(c.Angle)), c.InitialLength);
    Show(c.Angle, Deg(UglPnt(p1, p2)));
    break;
  // Length and angle are independent: each comes from its field if fixed, otherwise from the
  // cursor.
  case 4: {
    const double len = Fixed(c.Length) ? Value(c.Length) : RasstPnt(p1, p2);
    const double ang = Fixed(c.Angle) ? Rad(Value(c.Angle)) : a;
    Show(c.Length, len);
    Show(c.Angle, Deg(ang));
    p2 = PntPoUglu(p1, ang, len);
    break;
  }
  default:
    if (Fixed(c.Length)) p2 = PntPoUglu(p1, a, Value(c.Length));
    Show(c.Length, RasstPnt(p1, p2));
    break;
  }
  // Saved after typed values have been applied, so the next call erases the image that was really
  // drawn.
  c.ShownA = p1;
  c.ShownB = p2;
}

} // namespace

void EditLineStep(TcmEditLine& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (s.Step > 1) return;
  Pnt& p1 = Point(1);
  Pnt& p2 = Point(2);
  if (c.CmdFirstRun) {
    // Nothing has been drawn yet, so a call that only erases has nothing to do and leaves the
    // first run pending.
    if (draw == 0) return;
    c.CmdFirstRun = false;
    c.Edited = EditedRecord();
    c.Grip = GripNumber();
    const LIN l = c.Edited.L;
    // p1 is the end that stays and p2 the one under the grip. Grip 1 therefore reverses the
    // segment, which is why the end types are exchanged when the result is inserted.
    p1 = c.Grip == 1 ? l.pl2() : l.pl1();
    p2 = c.Grip == 1 ? l.pl1() : l.pl2();
    c.Edited.pl = p1;
    Point(3) = p1;
    Point(4) = p2;
    c.InitialLength = RasstPnt(p1, p2);
    SmezhnLin(c.Edited, Point(4), Point(3), c.Sources);
    LinePreview(c);
    // The neighbour option can change between calls. The value used for drawing is remembered so
    // that erasing covers the same neighbours.
    c.ShownSm = c.SmezhnElem;
    DrawLineImage(c, c.ShownSm);
    return;
  }
  DrawLineImage(c, c.ShownSm);
  if (draw == 0) {
    if (c.CmdFinish || c.CmdCancel) {
      ClearGrips();
      ClearSelectionBuffer();
    }
    return;
  }
  const Pnt cur = s.Point;
  // Restored on each call because the symmetric case and its preview also move p1.
  p1 = Point(3);
  switch (c.SubCommand) {
  case 2:
    p2 = Foot(Point(3), Point(4), cur);
    // Mirrors p2 in the midpoint. For (0,0) to (10,0) with p2 at (12,0), p1 becomes (-2,0).
    p1 = SeredinaLin(LIN::Of(Point(3), Point(4))) * 2 - p2;
    break;
  case 3: {
    Pnt q = cur;
    SnapOrtho(p1, q);
    p2 = PntPoUglu(p1, UglPnt(p1, q), c.InitialLength);
    break;
  }
  case 4:
    p2 = cur;
    SnapOrtho(p1, p2);
    break;
  default: p2 = Foot(Point(3), Point(4), cur); break;
  }
  if (!s.Click) {
    LinePreview(c);
    c.ShownSm = c.SmezhnElem;
    DrawLineImage(c, c.ShownSm);
    return;
  }
  const int sub = c.SubCommand;
  // A click does not go through LinePreview first, so typed values are applied here. The angle
  // field counts only in subcommands 3 and 4.
  const double angle = (sub == 3 || sub == 4) && Fixed(c.Angle) ? Rad(Value(c.Angle)) : LineDir(c, p1, p2);
  double length = RasstPnt(p1, p2);
  if (sub == 3)
    length = c.InitialLength;
  else if (Fixed(c.Length))
    length = Value(c.Length);
  if (std::fabs(length) < MinTypedSize || !EditedElement(c.Edited)) {
    Refuse();
    // The old image is already erased, so each refusal must draw one again, or the next call's
    // erasing pass would leave a stray image.
    LinePreview(c);
    DrawLineImage(c, c.ShownSm);
    return;
  }
  if (sub == 2) {
    const Pnt m = SeredinaLin(LIN::Of(Point(3), Point(4)));
    p2 = PntPoUglu(m, angle, length / 2);
    p1 = PntPoUglu(p2, angle + Pi, length);
  } else {
    p2 = PntPoUglu(p1, angle, length);
  }
  const Primitiv& r = c.Edited;
  const uint16_t tns = c.Grip == 1 ? r.tks : r.tns, tks = c.Grip == 1 ? r.tns : r.tks;
  const LIN line = LIN::Of(p1, p2);
  const bool made = ReplaceEdited(
      r, [&](TOblBufer* layer, int32_t index) { InsertLin(layer, index, r.ColorPr, r.tl, tns, tks, r.Width, line); });
  if (!made) {
    LinePreview(c);
    DrawLineImage(c, c.ShownSm);
    return;
  }
  // Applied only after the segment itself was replaced: a failed edit leaves the neighbours
  // untouched, and one element for one keeps their indices valid.
  if (c.SmezhnElem) {
    c.Edited.L = line;
    ApplySmezhn(c.Sources, p2, p1);
  }
  ClearSelectionBuffer();
  c.CmdFinish = true;
}

// ---- circles ----

namespace {

void DrawCircleImage(const TcmEditCircle& c) {
  DrawXorCircle(c.Centre, PntPoUglu(c.Centre, 0, c.Radius));
  DrawXorLine(c.Edited.O.pl1(), c.GripPoint);
  DrawXorCross(c.GripPoint);
}

// Works for preview and click alike, as Show leaves typed values in place. With the centre at
// (10,20), the cursor at (13,24) and Dx fixed at 5, the centre becomes (15,24). With other grips
// the centre stays, and a cursor 5 away gives diameter 10 and radius 5.
void CirclePreview(TcmEditCircle& c) {
  const Pnt oc = c.Edited.O.pl1();
  if (c.Grip == 1) {
    Show(c.Dx, c.GripPoint.xp - oc.xp);
    Show(c.Dy, c.GripPoint.yp - oc.yp);
    c.Centre = {oc.xp + Value(c.Dx), oc.yp + Value(c.Dy)};
    c.Radius = c.Edited.O.RO;
  } else {
    Show(c.Diametr, 2 * RasstPnt(oc, c.GripPoint));
    c.Centre = oc;
    c.Radius = Value(c.Diametr) / 2;
  }
}

} // namespace

void EditCircleStep(TcmEditCircle& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  if (s.Step > 1) return;
  if (c.CmdFirstRun) {
    if (draw == 0) return;
    c.CmdFirstRun = false;
    c.Edited = EditedRecord();
    c.Grip = GripNumber();
    const OKR& o = c.Edited.O;
    c.GripPoint = c.Grip >= 1 && c.Grip <= 5 ? Point(c.Grip) : o.pl1();
    if (c.Grip == 1) {
      if (c.Dx) c.Dx->SetVisible(true);
      if (c.Dy) c.Dy->SetVisible(true);
    } else if (c.Diametr) {
      c.Diametr->SetVisible(true);
    }
    CirclePreview(c);
    DrawCircleImage(c);
    return;
  }
  DrawCircleImage(c);
  if (draw == 0) {
    if (c.CmdFinish || c.CmdCancel) ClearGrips();
    return;
  }
  c.GripPoint = s.Point;
  CirclePreview(c);
  if (!s.Click) {
    DrawCircleImage(c);
    return;
  }
  // The minimum applies to the diameter, hence the half. The negated comparison also refuses a NaN
  // radius.
  if (!(c.Radius >= MinTypedSize / 2) || !EditedElement(c.Edited)) {
    Refuse();
    DrawCircleImage(c);
    return;
  }
  const Primitiv& r = c.Edited;
  const Pnt centre = c.Centre;
  const double R = c.Radius;
  const double mark = 1 / g.TekMstb;
  // The extra arc is dropped when the radius does not exceed mark, because R - mark must stay
  // positive.
  const int32_t rezba = c.RezbaOkr != 0 && R > mark ? c.RezbaOkr : 0;
  const bool axes = Pressed(c.OkrOsi);
  const bool made = ReplaceEdited(r, [&](TOblBufer* layer, int32_t index) {
    // The parts take consecutive places from index, as ReplaceEdited records one unbroken range
    // for undo.
    int32_t k = index;
    // With R = 10 and mark = 1, rezba 1 gives a circle of radius 10 and an arc of 9, while rezba 2
    // gives a circle of 9 and an arc of 10.
    InsertOkr(layer, k++, r.ColorPr, r.tl, 0, 0, r.Width, OKR{centre.xp, centre.yp, rezba == 2 ? R - mark : R});
    if (axes) {
      const double reach = R + g.RabZazor;
      InsertLin(layer, k++, r.ColorPr, 4, 0, 0, -1, LIN{centre.xp - reach, centre.yp, centre.xp + reach, centre.yp});
      InsertLin(layer, k++, r.ColorPr, 4, 0, 0, -1, LIN{centre.xp, centre.yp - reach, centre.xp, centre.yp + reach});
    }
    if (rezba != 0) {
      const double ar = rezba == 1 ? R - mark : R;
      DUGA d;
      d.ORN = 1;
      d.SetPl3(centre);
      d.SetPl1(PntPoUglu(centre, 1.3089969389957472, ar));
      d.SetPl2(PntPoUglu(centre, 6.021385919380437, ar));
      InsertDug(layer, k++, g.TablColor[2], 2, 0, 0, -1, d);
    }
  });
  if (!made) {
    DrawCircleImage(c);
    return;
  }
  c.CmdFinish = true;
}

// ---- arcs ----

namespace {

void DrawArcImage(const TcmEditDug& c, bool sm) {
  DrawServices2D().DrawDugElement(1, OvParams() ? OvParams()->Colors().SysColor : 0, LineTypeRubberDug, c.Shown, 0, 0);
  DrawXorCross(c.ShownGrip);
  DrawXorLine(c.Shown.pl3(), c.Shown.pl1());
  DrawXorLine(c.Shown.pl3(), c.Shown.pl2());
  if (sm) DrawSmezhn(c.Shown.pl1(), c.Shown.pl2());
}

bool Ccw(const DUGA& d) {
  return d.ORN != 0;
}

// The arc for the cursor (and, on a click, the typed values); false when a
// typed value leaves nothing to build.
bool ArcFor(TcmEditDug& c, const Pnt& cur, bool click, DUGA& d, Pnt& grip) {
  // Every call starts from the original arc, so cursor moves do not add up. Most typed values take
  // effect on the click only; in the preview the cursor rules, except for fixed offsets with grip
  // 1.
  const DUGA& o = c.Edited.D;
  const Pnt centre = o.pl3(), start = o.pl1(), end = o.pl2();
  // The first run of EditDugStep stores the arc's radius in max, so it must have run before this.
  const double R = c.Edited.max;
  d = o;
  grip = cur;
  switch (c.SubCommand) {
  case 1: {
    // Both ends slide along their own radii, which keeps the centre and the sweep.
    double r = RasstPnt(cur, centre);
    if (click && Fixed(c.Radius)) r = Value(c.Radius);
    if (click && !(r >= MinTypedSize)) return false;
    d.SetPl1(PntPoUglu(centre, UglPnt(centre, start), r));
    d.SetPl2(PntPoUglu(centre, UglPnt(centre, end), r));
    if (!click) Show(c.Radius, r);
    return true;
  }
  case 2: {
    const bool startGrip = c.Grip == 2;
    // Only the cursor's direction from the centre counts; the end stays on the original circle.
    const Pnt on = PntPoUglu(centre, UglPnt(centre, cur), R);
    if (startGrip)
      d.SetPl1(on);
    else
      d.SetPl2(on);
    grip = on;
    if (click && Fixed(c.Angle)) {
      // The typed sweep is laid off from the end that stays. For a counter-clockwise arc ending at
      // 90 degrees, a typed 30 puts the start at 60.
      const double sw = Rad(Value(c.Angle));
      if (startGrip)
        d.SetPl1(PntPoUglu(centre, UglPnt(centre, end) + (Ccw(o) ? -sw : sw), R));
      else
        d.SetPl2(PntPoUglu(centre, UglPnt(centre, start) + (Ccw(o) ? sw : -sw), R));
    }
    if (!click) Show(c.Angle, Deg(UglDug(d)));
    return true;
  }
  case 3: {
    const double m = UglPnt(centre, SeredinaDug(o));
    const double a = UglPnt(centre, cur);
    // The other end is reflected in the arc's middle direction. With the middle at 45 degrees and
    // the cursor at 100, it goes to -10.
    const Pnt on = PntPoUglu(centre, a, R), mirror = PntPoUglu(centre, 2 * m - a, R);
    if (c.Grip == 2) {
      d.SetPl1(on);
      d.SetPl2(mirror);
    } else {
      d.SetPl2(on);
      d.SetPl1(mirror);
    }
    grip = on;
    if (click && Fixed(c.Angle)) {
      // Half the typed sweep on each side of the middle: 60 about 45 degrees gives ends at 15 and
      // 75.
      const double h = Rad(Value(c.Angle)) / 2;
      d.SetPl2(PntPoUglu(centre, Ccw(o) ? m + h : m - h, R));
      d.SetPl1(PntPoUglu(centre, Ccw(o) ? m - h : m + h, R));
    }
    if (!click) Show(c.Angle, Deg(UglDug(d)));
    return true;
  }
  default: break;
  }
  if (c.Grip == 1) {
    // On a click the offset is read from the field, where the last preview left it, and not from
    // the cursor.
    const double f = Fixed(c.Dx) || click ? Value(c.Dx) : cur.xp - centre.xp;
    const double gy = Fixed(c.Dy) || click ? Value(c.Dy) : cur.yp - centre.yp;
    if (!click) {
      Show(c.Dx, f);
      Show(c.Dy, gy);
    }
    d.SetPl1({start.xp + f, start.yp + gy});
    d.SetPl2({end.xp + f, end.yp + gy});
    d.SetPl3({centre.xp + f, centre.yp + gy});
    grip = d.pl3();
    return true;
  }
  Pnt s = start, m = SeredinaDug(o), e = end;
  if (c.Grip == 2) s = cur;
  if (c.Grip == 3) e = cur;
  if (c.Grip == 4) m = cur;
  DUGA t;
  // When no arc passes through the three points, the preview goes on with the original arc already
  // in d, while a click is refused.
  if (!DugPo3Pnt(s, m, e, t)) return !click;
  // Exchanging the ends and the direction together describes the same arc with the original ORN.
  if (t.ORN != o.ORN) {
    const Pnt ts = t.pl1();
    t.SetPl1(t.pl2());
    t.SetPl2(ts);
    t.ORN = o.ORN;
  }
  d = t;
  if (c.Grip == 4) {
    if (click && Fixed(c.Radius)) {
      const double typed = Value(c.Radius);
      if (!(typed >= MinTypedSize)) return false;
      const double half = RasstPnt(d.pl1(), d.pl2()) / 2;
      // The chord stays and the centre moves on its perpendicular, so the radius cannot be below
      // half the chord. For a chord of 6, a typed 5 puts the centre 4 from the midpoint; a typed 2
      // is raised to 3 and puts it on the midpoint.
      const double r = std::max(typed, half);
      const Pnt mid = SeredinaLin(LIN::Of(d.pl1(), d.pl2()));
      const double n = UglPnt(d.pl1(), d.pl2()) + Pi / 2;
      const double h = std::sqrt(std::max(0.0, r * r - half * half));
      const Pnt c1 = PntPoUglu(mid, n, h), c2 = PntPoUglu(mid, n + Pi, h);
      // Two centres fit the radius; the one nearer to the centre of the arc through the cursor is
      // taken, so the arc stays on the side being shown.
      d.SetPl3(RasstPnt(c1, t.pl3()) <= RasstPnt(c2, t.pl3()) ? c1 : c2);
    }
    if (!click) Show(c.Radius, RasstPnt(d.pl3(), d.pl1()));
  }
  return true;
}

} // namespace

void EditDugStep(TcmEditDug& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (s.Step > 1) return;
  if (c.CmdFirstRun) {
    if (draw == 0) return;
    c.CmdFirstRun = false;
    c.Edited = EditedRecord();
    c.Grip = GripNumber();
    const DUGA& o = c.Edited.D;
    c.Edited.max = RasstPnt(o.pl2(), o.pl3());
    c.Shown = o;
    c.ShownGrip = c.Grip >= 1 && c.Grip <= 4 ? Point(c.Grip) : o.pl3();
    Point(8) = o.pl1();
    Point(9) = o.pl2();
    SmezhnDug(c.Edited, Point(8), Point(9), c.Sources);
    c.ShownSm = Pressed(c.EditDugSm);
    DrawArcImage(c, c.ShownSm);
    return;
  }
  DrawArcImage(c, c.ShownSm);
  if (draw == 0) {
    if (c.CmdFinish || c.CmdCancel) {
      ClearGrips();
      ClearSelectionBuffer();
    }
    return;
  }
  Point(5) = s.Point;
  DUGA d;
  Pnt grip;
  const bool ok = ArcFor(c, s.Point, s.Click, d, grip);
  if (!s.Click) {
    c.Shown = d;
    c.ShownGrip = grip;
    c.ShownSm = Pressed(c.EditDugSm);
    DrawArcImage(c, c.ShownSm);
    return;
  }
  if (!ok || !EditedElement(c.Edited) || !(RasstPnt(d.pl1(), d.pl3()) >= MinTypedSize)) {
    Refuse();
    DrawArcImage(c, c.ShownSm);
    return;
  }
  const Primitiv& r = c.Edited;
  // Ends that meet within the tolerance make a full turn, so a circle is inserted in place of the
  // arc.
  const bool closed = RawnyPnt(d.pl1(), d.pl2());
  const bool made = ReplaceEdited(r, [&](TOblBufer* layer, int32_t index) {
    if (closed)
      InsertOkr(layer, index, r.ColorPr, r.tl, 0, 0, r.Width, OKR{d.XDC, d.YDC, RasstPnt(d.pl1(), d.pl3())});
    else
      InsertDug(layer, index, r.ColorPr, r.tl, r.tns, r.tks, r.Width, d);
  });
  if (!made) {
    DrawArcImage(c, c.ShownSm);
    return;
  }
  if (Pressed(c.EditDugSm)) {
    c.Edited.D = d;
    ApplySmezhn(c.Sources, d.pl1(), d.pl2());
  }
  ClearSelectionBuffer();
  c.CmdFinish = true;
}

// ---- pictures ----

void EditBitMapStep(TcmEditBitMap& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (s.Step > 1) return;
  Pnt& p1 = Point(1);
  Pnt& p2 = Point(2);
  Pnt& a = c.ShownA;
  Pnt& b = c.ShownB;
  if (c.CmdFirstRun) {
    if (draw == 0) return;
    c.CmdFirstRun = false;
    c.Edited = EditedRecord();
    const int32_t grip = GripNumber();
    // The corner opposite the grip stays fixed: 1 pairs with 3 and 2 with 4.
    const int32_t opposite = grip == 1 ? 3 : grip == 2 ? 4 : grip == 3 ? 1 : 2;
    const Pnt clicked = grip >= 1 && grip <= 4 ? Point(grip) : s.Point;
    p1 = Point(opposite);
    p2 = clicked;
    p2 = s.Point;
    a = p1;
    b = p2;
    DrawXorWindowRect(a, b);
    return;
  }
  // a and b refer to the shown corners, so the old frame must be erased before they are assigned
  // below.
  DrawXorWindowRect(a, b);
  if (draw == 0) {
    if (c.CmdFinish || c.CmdCancel) ClearGrips();
    return;
  }
  p2 = s.Point;
  a = p1;
  b = p2;
  if (!s.Click) {
    DrawXorWindowRect(a, b);
    return;
  }
  auto* old = dynamic_cast<TRastr*>(EditedElement(c.Edited));
  const double width = std::fabs(p2.xp - p1.xp), height = std::fabs(p2.yp - p1.yp);
  // The picture's own size must be positive because the scale factors divide by it.
  if (!old || !(width >= MinTypedSize) || !(height >= MinTypedSize) || !(old->w > 0) || !(old->h > 0)) {
    Refuse();
    DrawXorWindowRect(a, b);
    return;
  }
  std::unique_ptr<TElement> copy;
  // Copied before the replacement, since ReplaceEdited takes the old picture out of the layer.
  old->Copy(copy);
  auto* pic = dynamic_cast<TRastr*>(copy.get());
  if (!pic) return;
  // The frame may be dragged across the fixed corner, so the lower coordinates are chosen anew.
  // From (10,10) to (4,30), Tp is (4,10), the width 6 and the height 20; with w = 3, kx is 2.
  pic->Tp = {std::min(p1.xp, p2.xp), std::min(p1.yp, p2.yp)};
  pic->kx = width / old->w;
  pic->ky = height / old->h;
  // Called once the position and both scales are set, as the corners depend on them.
  pic->RefreshCorners();
  if (!ReplaceEdited(c.Edited, [&](TOblBufer* layer, int32_t index) { layer->Insert(index, std::move(copy)); })) {
    DrawXorWindowRect(a, b);
    return;
  }
  c.CmdFinish = true;
}

} // namespace orv
