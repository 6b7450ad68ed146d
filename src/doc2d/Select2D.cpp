/*
 * Carries the selection of the 2D engine from a pick to the buffer that editing commands work on.
 * A pass of the tool highlights elements through jrk, by window, by single pick or by a
 * whole-layer sweep, and then gathers what is highlighted into WydBufer. The flags and the buffer
 * are separate states: deleting and hiding go by the flags, while moving to a layer deletes by the
 * flags and refills from the buffer, so the buffer must be gathered before it. Window picks spread
 * over several passes and keep their corners and the command step between calls.
 */
#include "doc2d/Select2D.h"

#include <cmath>

#include "base/Localization.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/Search2D.h"
#include "draw2d/Typebuf.Krepeg.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv {

namespace {

// Corners at plus and minus this value make a window that puts no practical limit on what it
// holds.
constexpr double Far = 1e11;

// Null for an index above 255; the table slot can be empty too, so callers test the result.
TOblBufer* CurrentLayer() {
  TGprDat& g = Gpr();
  if (g.TekSloy > 255) return nullptr;
  return g.TablSloev[g.TekSloy];
}

// The pick radius in layer units, which shrinks as the view is magnified: factors of 2, 5 and 1
// give 20 / 10 = 2.
double PickDistance() {
  const TGprDat& g = Gpr();
  return 20.0 / (g.KFokno * g.PixMMX * g.TekMstb);
}

bool IsBlock(const TElement* e) {
  return e && e->nom == KindBlock && e->InnerLayer();
}

bool IsStampOrTable(const TElement* e) {
  return e->nom == KindStamp || e->nom == KindTextrb;
}

// Each axis is swapped on its own, so (5, 1) and (2, 4) become (2, 1) and (5, 4), corners that
// were never clicked.
void OrderCorners(Pnt& a, Pnt& b) {
  if (a.xp > b.xp) std::swap(a.xp, b.xp);
  if (a.yp > b.yp) std::swap(a.yp, b.yp);
}

// Highlights or un-highlights the texts (5, 19) of a list, inside blocks too.
void HighlightTexts(TOblBufer* list, bool select) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TElement* e = list->Items(i);
    if (e->nom == KindText || e->nom == KindBlokTxt)
      list->Zaswet(i, select);
    else if (IsBlock(e))
      HighlightTexts(e->InnerLayer(), select);
  }
}

void HighlightHatches(TOblBufer* list) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TElement* e = list->Items(i);
    if (e->nom == KindStrih)
      list->Zaswet(i, true);
    else if (IsBlock(e))
      HighlightHatches(e->InnerLayer());
  }
}

// A highlighted element is taken as a whole and not entered; only blocks without the flag are
// searched for highlighted parts. When the layer is not available, the highlight is taken off
// instead and nothing reaches the buffer. Temporarily hidden elements are passed over with their
// flags unchanged.
void CollectFrom(TOblBufer* layer, bool available) {
  TGprDat& g = Gpr();
  for (int32_t i = 0; i < layer->Count(); ++i) {
    TElement* e = layer->Items(i);
    if (e->TmpNotWidim) continue;
    if (e->jrk) {
      if (available) {
        g.WydBufer->Wrobl(e);
      } else {
        e->Zaswet(false);
        e->Draw();
      }
    } else if (IsBlock(e)) {
      CollectFrom(e->InnerLayer(), available);
    }
  }
}

// The window test of an element with VseVokne set as given.
bool InWindow(TElement* e, const Pnt& c1, const Pnt& c2, uint8_t mode, bool whole) {
  TGprGuard<bool> guard(Gpr().VseVokne, whole);
  // Starts false, so an element whose test leaves it alone counts as outside.
  bool us = false;
  e->Inokno(c1, c2, mode, us);
  return us;
}

// The corners of a command window pick: at step 1 a click fixes the first
// corner; at step 2 the rectangle follows the cursor and a click closes it.
void WindowPick(int32_t draw, Pnt& a, Pnt& b, bool intoTochki) {
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  if (s.Step <= 1) {
    if (draw != 0 && s.Click) {
      a = b = s.Point;
      if (intoTochki) g.TochkiPrm[1] = g.TochkiPrm[2] = s.Point;
      s.Click = false;
      SetCommandStep(2);
    }
    return;
  }
  // Drawing the same rectangle twice removes it, so this call takes off the one left by the
  // previous pass and has to run before b moves.
  DrawXorWindowRect(a, b);
  if (draw == 0) return;
  b = s.Point;
  DrawXorWindowRect(a, b);
  if (!s.Click) return;
  // One short side is enough to refuse: 50 by 0.005 fails. The click is used up but the step stays
  // at 2, so the rectangle goes on following the cursor and a later click can close it.
  if (std::fabs(a.xp - b.xp) < MinCommandWindow || std::fabs(a.yp - b.yp) < MinCommandWindow) {
    s.Click = false;
    CurrentCommand().Error(TranslateStr("Слишком маленькое окно."));
    return;
  }
  DrawXorWindowRect(a, b);
  // The ordering works on copies, so the caller's corners keep the direction of the drag while
  // TochkiPrm gets the lowest coordinates in slot 1 and the highest in slot 2.
  Pnt lo = a, hi = b;
  OrderCorners(lo, hi);
  g.TochkiPrm[1] = lo;
  g.TochkiPrm[2] = hi;
  ResetCommandState();
}

} // namespace

TSelect& SelectTool() {
  static TSelect tool;
  return tool;
}

TElement*& LastHighlighted2D() {
  static TElement* element = nullptr;
  return element;
}

// ---- TSelect ----

void TSelect::Init(bool windowPick, TSelectType typeSelect) {
  ramka = windowPick;
  SetCommandStep(0);
  if (ramka) {
    nom = 2;
    // Read after the step was set, this is the step to which Finish returns.
    OldCount = CommandState2D().Step;
    SetPickCallback([this](int32_t draw) { Okno(draw); }, 4);
    return;
  }
  FSelectType = typeSelect;
  // The limitless window lets the window test in the single pick work without a rectangle drawn by
  // the user.
  p1r = {-Far, -Far};
  p2r = {Far, Far};
  nom = 1;
  OldCount = CommandState2D().Step;
  SetPickCallback([this](int32_t draw) { Select(draw); }, 1);
}

// Handles one step pass. Cases still waiting for a click or for the second corner return early;
// those that completed something break out of the switch and go through Finish.
void TSelect::Select(int32_t draw) {
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  const bool click = s.Click && draw != 0;
  switch (FSelectType) {
  case stSelectRect:
  case stUnSelectRect: {
    if (s.Step <= 1) {
      if (click) p1 = p2 = s.Point;
      return;
    }
    DrawXorWindowRect(p1, p2);
    if (draw == 0) return;
    p2 = s.Point;
    if (!click) {
      DrawXorWindowRect(p1, p2);
      return;
    }
    bool none = false;
    {
      // The wider tolerance makes a drag that ended practically where it began count as a click
      // without a window; it then selects nothing, yet the pass still finishes.
      TGprGuard<double> eps(g.EpsRawn, SelectCornerEps);
      if (p1.Equals(p2)) {
        p1 = {-Far, -Far};
        p2 = {Far, Far};
        none = true;
      } else {
        // Dragging towards smaller x gives mode 3, otherwise mode 1: from x 50 to 10 is 3, from 10
        // to 50 is 1. This must be decided before OrderCorners, which loses the direction.
        nom = (p1.xp > p2.xp && p1.yp != p2.yp) ? 3 : 1;
        OrderCorners(p1, p2);
      }
    }
    if (!none) {
      TGprGuard<bool> all(g.VseVokne, true);
      SelectInWindow(p1, p2, nom, FSelectType == stSelectRect);
    }
    s.Step = 0;
    break;
  }
  case stElement:
  case stShtrih: {
    if (!click) return;
    p1 = s.Point;
    Primitiv lod;
    // Bit 0 alone asks for every kind but hatches and points; under any other subcommand only
    // hatches are candidates.
    const TKindSet kinds = CurrentCommand().SubCommand == 3 ? TKindSet{0} : TKindSet{6};
    FindElementAtPoint(kinds, p1, false, lod);
    if (lod.npr != 0 && lod.OblAdres && lod.MIN <= PickDistance() && lod.adres >= 0 &&
        lod.adres < lod.OblAdres->Count()) {
      TElement* e = lod.OblAdres->Items(lod.adres);
      bool us = false;
      e->Inokno(p1r, p2r, nom, us);
      if (us) {
        // The negated flag makes a second pick of the same element take its highlight off again.
        ZaswetPrimitiv(lod, true, !e->jrk);
        LastHighlighted2D() = e;
      }
    }
    break;
  }
  case stSelectText:
  case stUnSelectText:
    // The sweep needs no click and runs on the first pass. The type then falls back to stElement,
    // so the next pass picks single elements instead of repeating the sweep.
    if (TOblBufer* l = CurrentLayer()) HighlightTexts(l, FSelectType == stSelectText);
    FSelectType = stElement;
    break;
  case stAll:
    if (TOblBufer* l = CurrentLayer()) HighlightHatches(l);
    FSelectType = stElement;
    break;
  default: return;
  }
  Finish();
}

// CmdFinish is tested first and outranks a cancel. A cancel or a window pick drops the highlights
// of the current layer and empties the buffer; only the remaining case gathers the selection.
void TSelect::Finish() {
  TcmCommand& c = CurrentCommand();
  if (c.CmdFinish) {
    ResetCommandState();
    return;
  }
  if (c.CmdCancel || ramka) {
    if (TOblBufer* l = CurrentLayer()) UnhighlightBuffer(l);
    ClearSelectionBuffer();
    SetCommandStep(OldCount);
    return;
  }
  CollectSelection();
  SetCommandStep(OldCount);
}

void TSelect::Okno(int32_t draw) {
  WindowPick(draw, p1r, p2r, false);
}

void TSelect::SbrosOkn() {
  // Toggles the rectangle, so it removes one that is on the screen and would draw one that is not.
  DrawXorWindowRect(p1r, p2r);
}

void TSelect::Close() {
  ResetCommandState();
}

// ---- the routines ----

void CollectSelection() {
  TGprDat& g = Gpr();
  if (!g.WydBufer) return;
  // The buffer is rebuilt from nothing each time, and it ends up empty when there is no current
  // view.
  g.WydBufer->AllClear();
  if (!g.TekWid) return;
  // Layer 0 is left out here, as in the other loops over the view's layers.
  for (int32_t i = 1; i < g.TekWid->Count(); ++i) {
    TOblBufer* layer = g.TekWid->Items(i);
    if (layer->NotWork() || !layer->ActivSl || !layer->WidimSl) continue;
    CollectFrom(layer, layer->Dostup);
  }
  // Selected panels lose the fasteners whose other half stays on a panel
  // left out of the selection; the thread-trimming commands only mark them.
  if (g.WydBufer->Count() == 0) return;
  const std::string command = CurrentCommandClass();
  if (command == "TcmOperSloyRassloenie") return;
  ProwerKrepegWyd(command != "TcmEditRezNitLin" && command != "TcmEditRezNitPoint");
}

void ClearSelectionBuffer() {
  if (TOblBufer* w = Gpr().WydBufer) w->AllClear();
}

void UnhighlightBuffer(TOblBufer* layer) {
  if (!layer) return;
  for (int32_t i = 0; i < layer->Count(); ++i)
    layer->Zaswet(i, false);
  // Cleared whichever layer the remembered element belongs to.
  LastHighlighted2D() = nullptr;
}

void UnhighlightAll() {
  TGprDat& g = Gpr();
  if (!g.TekOkn || !g.TekWid) return;
  for (int32_t i = 1; i < g.TekWid->Count(); ++i)
    UnhighlightBuffer(g.TekWid->Items(i));
}

// Removes highlighted elements at any block depth. A block without the flag loses its highlighted
// parts, and goes itself when nothing is left inside, unless it is the frame.
void DeleteSelectedElements(TOblBufer* layer) {
  if (!layer) return;
  int32_t i = 0;
  while (i < layer->Count()) {
    TElement* e = layer->Items(i);
    const int32_t before = layer->Count();
    if (e->jrk) {
      std::unique_ptr<TElement> detached = layer->Delete(i);
    } else if (IsBlock(e)) {
      DeleteSelectedElements(e->InnerLayer());
      if (e->InnerLayer()->Count() == 0 && !IsRamka(e)) std::unique_ptr<TElement> detached = layer->Delete(i);
    }
    // After a removal the next element slides into slot i, so the index moves on only when the
    // count is unchanged. This also ends the loop when Delete removes nothing.
    if (layer->Count() == before) ++i;
  }
}

void DeleteSelectedInAllLayers(TOblWid* view) {
  if (!view) return;
  for (int32_t i = 1; i < view->Count(); ++i)
    DeleteSelectedElements(view->Items(i));
}

// Only the top level is judged: a block without the flag goes as a whole, even if elements inside
// it are highlighted.
void KeepSelectedElements(TOblBufer* layer) {
  if (!layer) return;
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  int32_t i = 0;
  while (i < layer->Count()) {
    const int32_t before = layer->Count();
    if (!layer->Items(i)->jrk) std::unique_ptr<TElement> detached = layer->Delete(i);
    if (layer->Count() == before) ++i;
  }
}

// The result says whether the list ended up empty, and null counts as empty. The recursion relies
// on it: a block holding just a stamp reports true and is then deleted by its parent.
bool RemoveStampsFromBuffer(TOblBufer* layer) {
  if (!layer) return true;
  int32_t i = 0;
  while (i < layer->Count()) {
    TElement* e = layer->Items(i);
    const int32_t before = layer->Count();
    if (IsStampOrTable(e)) {
      TGprGuard<bool> quiet(Gpr().NeRisovat, true);
      std::unique_ptr<TElement> detached = layer->Delete(i);
    } else if (IsBlock(e)) {
      if (RemoveStampsFromBuffer(e->InnerLayer())) {
        TGprGuard<bool> quiet(Gpr().NeRisovat, true);
        std::unique_ptr<TElement> detached = layer->Delete(i);
      }
    }
    if (layer->Count() == before) ++i;
  }
  return layer->Count() == 0;
}

// With true the highlighted elements are hidden, with false all the others; the frame block stays
// in both cases.
void HideFlagged(bool selected) {
  TGprDat& g = Gpr();
  if (!g.TekWid) return;
  for (int32_t l = 1; l < g.TekWid->Count(); ++l) {
    TOblBufer* layer = g.TekWid->Items(l);
    for (int32_t i = 0; i < layer->Count(); ++i) {
      TElement* e = layer->Items(i);
      if (IsRamka(e) || e->jrk != selected) continue;
      e->TmpNotWidim = true;
      e->Zaswet(false);
      LastHighlighted2D() = e;
    }
  }
  UnhighlightAll();
  ClearSelectionBuffer();
}

void ClearTmpHidden() {
  TGprDat& g = Gpr();
  if (!g.TekWid) return;
  for (int32_t l = 1; l < g.TekWid->Count(); ++l) {
    TOblBufer* layer = g.TekWid->Items(l);
    for (int32_t i = 0; i < layer->Count(); ++i)
      layer->Items(i)->TmpNotWidim = false;
  }
}

void MoveSelectionToLayer(int32_t index) {
  TGprDat& g = Gpr();
  if (index < 0 || index > 255) throw ERangeError();
  TOblBufer* target = g.TablSloev[index];
  TOtkat* undo = GetTekOtkat();
  if (!target || !undo) return;
  undo->Open();
  ++undo->CountOtkat;
  const int32_t first = target->Count();
  {
    TGprGuard<bool> keep(g.NeUdalKrep, true);
    // The originals go first, so what lands in the target comes from WydBufer alone.
    DeleteSelectedInAllLayers(g.TekWid);
  }
  for (int32_t i = 0; i < g.WydBufer->Count(); ++i) {
    TElement* c = target->Wrobl(g.WydBufer->Items(i));
    if (!c) continue;
    c->jrk = false;
    // Elements coloured by layer take the colour of their new layer; the others keep their own.
    if (c->ColorEl.PoSloy) c->ColorEl.Color = target->Color;
    if (!g.NeRisovat) c->Draw();
  }
  undo->SetAdres(first, target->Count() - 1, target);
  undo->AddCount();
  ClearSelectionBuffer();
  CurrentCommand().CmdFinish = true;
}

// Only elements that pass the window test are changed, so successive windows add to or take from
// the selection already there.
void SelectInWindow(const Pnt& c1, const Pnt& c2, uint8_t mode, bool select) {
  TGprDat& g = Gpr();
  TOblBufer* layer = CurrentLayer();
  if (!layer) return;
  TGprGuard<bool> all(g.VseVokne, mode == 1);
  for (int32_t i = 0; i < layer->Count(); ++i) {
    TElement* e = layer->Items(i);
    if (e->TmpNotWidim || IsRamka(e) || e->nom == KindStamp) continue;
    if (e->nom == KindLin && e->Paz) continue;
    bool taken;
    // Outside mode 1 a block or assembly is first tried as wholly inside; only mode 3 gives it a
    // second chance with the looser test.
    if (!g.VseVokne && (e->nom == KindBlock || IsSborkaBlock(e)))
      taken = InWindow(e, c1, c2, mode, true) || (mode == 3 && InWindow(e, c1, c2, mode, false));
    else
      taken = InWindow(e, c1, c2, mode, g.VseVokne);
    if (taken) layer->Zaswet(i, select);
  }
}

void SelectAllInView() {
  TGprDat& g = Gpr();
  g.TochkiPrm[1] = {-Far, -Far};
  g.TochkiPrm[2] = {Far, Far};
  if (!g.TekWid) return;
  TGprGuard<bool> all(g.VseVokne, true);
  // SelectInWindow works on the current layer, so TekSloy is pointed at each layer in turn and
  // restored afterwards. This relies on the view and TablSloev numbering layers alike.
  TGprGuard<uint16_t> sloy(g.TekSloy);
  for (int32_t i = 1; i < g.TekWid->Count() && i <= 255; ++i) {
    TOblBufer* layer = g.TekWid->Items(i);
    if (!layer->Dostup || layer->NotWork() || !layer->ActivSl || !layer->WidimSl) continue;
    g.TekSloy = static_cast<uint16_t>(i);
    SelectInWindow(g.TochkiPrm[1], g.TochkiPrm[2], 1, true);
  }
}

void EditElemPickProc() {
  TCommandState2D& s = CommandState2D();
  TcmCommand& c = CurrentCommand();
  if (c.CmdFirstRun) c.CmdFirstRun = false;
  TShapeList* grips = Gpr().SpisMarkerov;
  if (s.Click && grips && grips->Count() > 0 && grips->Find(s.Point)) StartEditCommand();
}

void EditElemPick(int32_t draw) {
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  if (draw == 0 || !s.Click || !g.TekWid) return;
  Primitiv lod;
  g.TekWid->FindPrm(TKindSet{KindLin, KindOkr, KindDug, KindText, KindSplain, 16}, s.Point, lod, false);
  if (lod.npr == 0 || !lod.OblAdres || lod.MIN > PickDistance() || lod.adres < 0 ||
      lod.adres >= lod.OblAdres->Count()) {
    ResetCommandState();
    return;
  }
  TElement* e = lod.OblAdres->Items(lod.adres);
  // A hit inside a structure is narrowed to the inner element, but a spline stays whole because
  // its own points become the grips.
  if (lod.ins != 0 && e->InnerLayer() && lod.adres_ins >= 0 && lod.adres_ins < e->InnerLayer()->Count() &&
      e->nom != KindSplain)
    e = e->InnerLayer()->Items(lod.adres_ins);
  if (e->nom == KindLin && e->Paz) return; // a groove line: the pick goes on
  if (g.SpisMarkerov) g.SpisMarkerov->Cleer();
  ClearSelectionBuffer();
  std::vector<Pnt> points;
  if (auto* l = dynamic_cast<TLin*>(e)) {
    points = {l->Tli.pl1(), l->Tli.pl2()};
  } else if (auto* o = dynamic_cast<TOkr*>(e)) {
    const OKR& k = o->TOk;
    // Besides pl1, the four axis points: centre (10, 20) and radius 5 give (15, 20), (10, 25), (5,
    // 20) and (10, 15).
    points = {k.pl1(), {k.XOC + k.RO, k.YOC}, {k.XOC, k.YOC + k.RO}, {k.XOC - k.RO, k.YOC}, {k.XOC, k.YOC - k.RO}};
  } else if (auto* d = dynamic_cast<TDug*>(e)) {
    points = {d->Tdu.pl3(), d->Tdu.pl1(), d->Tdu.pl2(), d->tc};
  } else if (auto* t = dynamic_cast<TText*>(e)) {
    points = {t->Tte.tp};
  } else if (auto* sp = dynamic_cast<TSplain*>(e)) {
    // The spline arrays are read from index 1, and no more than 50 points are taken.
    for (int32_t i = 1; i <= sp->countspl && i <= 50; ++i)
      points.push_back({sp->masx[i], sp->masy[i]});
  }
  g.NajdPrm[1] = lod;
  if (g.SpisMarkerov) {
    g.SpisMarkerov->Init();
    for (const Pnt& p : points)
      g.SpisMarkerov->Add(p);
  }
  // The marker list receives every point, but TochkiPrm only the first ten: a spline of 14 points
  // has 14 grips and fills slots 1 to 10.
  for (size_t i = 0; i < points.size() && i < 10; ++i)
    g.TochkiPrm[static_cast<int64_t>(i + 1)] = points[i];
  ResetCommandState();
}

void BasePointPick(int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (draw == 0 || !s.Click) return;
  // Slot 3 leaves the window corners in slots 1 and 2 intact.
  Gpr().TochkiPrm[3] = s.Point;
  ResetCommandState();
}

void CommandWindowPick(int32_t draw) {
  TGprDat& g = Gpr();
  // Static because the two corners must survive from one pass to the next.
  static Pnt a, b;
  WindowPick(draw, a, b, true);
  (void)g;
}

} // namespace orv
