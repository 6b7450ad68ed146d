/*
 * Runs both window stretches as one step sequence: step 1 selects what the window caught, step 2
 * fixes the base point, step 3 follows the cursor until a click builds the result. The linear and
 * the point variant differ in selection mode, element call and undo records. Points 9 and 10, the
 * displacement in the command and WydBufer carry the state from call to call. Each step 3 call
 * repeats the last XOR drawing to erase it, then moves the point and draws again, so changing that
 * state in between would leave stray lines on the screen.
 */
#include "commands2d/KomStretch.h"

#include "base/OrvParams.h"
#include "commands2d/CommandGeom2D.h"
#include "commands2d/KomCopySteps.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

using namespace cgeom;

namespace {

Pnt& Point(int i) {
  return Gpr().TochkiPrm[i];
}

// Ortho gives way to automatic binding: while binding is enabled the point stays where the cursor
// put it, even with EsOrto set.
void SnapOrtho(const Pnt& reference, Pnt& p) {
  if (!Gpr().EsOrto) return;
  if (TOvParams* params = OvParams(); params && params->Drawing().AutoBinding().AutoBindingEnabled) return;
  OrtoPnt(reference, p);
}

TOblBufer* CurrentLayer() {
  TGprDat& g = Gpr();
  return g.TekSloy <= 255 ? g.TablSloev[g.TekSloy] : nullptr;
}

bool Fixed(const IDynFloat* f) {
  return f && f->GetFixed();
}

// Selects what the window catches in the current layer; true when the
// selection holds something.
bool SelectCaught(uint8_t mode) {
  SelectInWindow(Point(1), Point(2), mode, true);
  CollectSelection();
  return Gpr().WydBufer && Gpr().WydBufer->Count() > 0;
}

void EndStretch() {
  UnhighlightBuffer(CurrentLayer());
  ClearSelectionBuffer();
}

// The displacement from the fields or from points 9 and 10 (the moving
// point held at a typed offset).
void TakeDisplacement(TcmEditRezNit& c, bool holdPoint) {
  // Each axis is decided by itself. With p9 at x 10 and the cursor at x 40, a free Dx yields 30
  // and shows it; a Dx fixed at 25 yields 25, and holdPoint then moves p10 to x 35.
  Pnt& p9 = Point(9);
  Pnt& p10 = Point(10);
  if (Fixed(c.Dx)) {
    c.FDx = c.Dx->GetValue();
    if (holdPoint) p10.xp = p9.xp + c.FDx;
  } else {
    c.FDx = p10.xp - p9.xp;
    if (c.Dx) c.Dx->SetValue(c.FDx);
  }
  if (Fixed(c.Dy)) {
    c.FDy = c.Dy->GetValue();
    if (holdPoint) p10.yp = p9.yp + c.FDy;
  } else {
    c.FDy = p10.yp - p9.yp;
    if (c.Dy) c.Dy->SetValue(c.FDy);
  }
}

void ShowFields(TcmEditRezNit& c) {
  if (c.Dx) c.Dx->SetVisible(true);
  if (c.Dy) c.Dy->SetVisible(true);
}

} // namespace

void RezNitLinApply(TcmEditRezNit& c, bool apply) {
  TGprDat& g = Gpr();
  TOblBufer* wyd = g.WydBufer;
  if (!wyd) return;
  TOtkat* undo = GetTekOtkat();
  TGprGuard<TOblBufer*> target(g.TekStructur);
  for (int32_t i = 0; i < wyd->Count(); ++i) {
    TElement* e = wyd->Items(i);
    if (!apply) {
      e->LinRN(false, c.FDx, c.FDy);
      continue;
    }
    TOblBufer* layer = e->AdresObl ? e->AdresObl : CurrentLayer();
    if (!layer) continue;
    g.TekStructur = layer;
    // New elements are appended, so the count before the call marks where they start: with 10
    // elements before and 12 after, the record covers 10 to 11. An element that adds nothing gets
    // no record.
    const int32_t before = layer->Count();
    e->LinRN(true, c.FDx, c.FDy);
    if (undo && layer->Count() > before) {
      undo->Add(before, layer->Count() - 1, layer);
      undo->AddCount();
    }
  }
}

void RezNitPointApply(TcmEditRezNit& c, bool apply) {
  TGprDat& g = Gpr();
  TOblBufer* wyd = g.WydBufer;
  if (!wyd) return;
  TGprGuard<TOblBufer*> target(g.TekStructur, CurrentLayer());
  for (int32_t i = 0; i < wyd->Count(); ++i)
    wyd->Items(i)->PntRN(apply, c.FDx, c.FDy);
}

namespace {

// Steps 2 and 3 that both stretches share; line: the linear stretch (its
// cross at the base point and its own undo records).
void StretchSteps(TcmEditRezNit& c, int32_t draw, bool line) {
  TCommandState2D& s = CommandState2D();
  Pnt& p9 = Point(9);
  Pnt& p10 = Point(10);
  auto preview = [&] {
    if (line) {
      DrawXorCross(p9);
      RezNitLinApply(c, false);
    } else {
      RezNitPointApply(c, false);
    }
  };
  if (s.Step == 2) {
    if (draw == 0 || !s.Click) return;
    p9 = p10 = s.Point;
    c.FDx = c.FDy = 0;
    ShowFields(c);
    preview();
    return;
  }
  // The displacement is still that of the previous call here, so this XOR pass removes the old
  // outline; it must run before TakeDisplacement.
  preview();
  DrawXorArrow(p9, p10);
  if (draw == 0) return;
  p10 = s.Point;
  SnapOrtho(p9, p10);
  TakeDisplacement(c, !line);
  if (!s.Click) {
    preview();
    DrawXorArrow(p9, p10);
    return;
  }
  TOblBufer* layer = CurrentLayer();
  TOtkat* undo = GetTekOtkat();
  NewUndoGroup();
  if (undo) {
    undo->Open();
    undo->AddCount();
  }
  if (line) {
    CollectSelection();
    DeleteSelectedElements(layer);
    if (undo) undo->es = false;
    RezNitLinApply(c, true);
  } else {
    DeleteSelectedElements(layer);
    // Counted after the deletion, so the range holds new elements only: 10 elements less 2 deleted
    // gives 8, and 2 built ones are recorded as 8 to 9.
    const int32_t before = layer ? layer->Count() : 0;
    RezNitPointApply(c, true);
    if (undo) {
      if (layer && layer->Count() > before)
        undo->SetAdres(before, layer->Count() - 1, layer);
      else
        undo->es = false;
    }
  }
  // Both apply functions walk WydBufer, so the selection may be cleared only after the results are
  // built.
  ClearSelectionBuffer();
  SelectTool().Close();
  c.CmdFinish = true;
}

} // namespace

void RezNitLinStep(TcmEditRezNit& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (draw == 0 && (c.CmdFinish || c.CmdCancel)) {
    if (s.Step >= 3) {
      DrawXorCross(Point(9));
      RezNitLinApply(c, false);
      DrawXorArrow(Point(9), Point(10));
    }
    EndStretch();
    return;
  }
  if (s.Step <= 1) {
    if (draw == 0) return;
    c.CmdFirstRun = false;
    if (!SelectCaught(2)) {
      c.CmdFinish = true;
      return;
    }
    s.Click = true;
    return;
  }
  StretchSteps(c, draw, true);
}

void RezNitPointStep(TcmEditRezNit& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (draw == 0 && (c.CmdFinish || c.CmdCancel)) {
    if (s.Step >= 3) {
      // The outline is drawn from WydBufer, so this pass has to come before EndStretch clears the
      // selection.
      RezNitPointApply(c, false);
      DrawXorArrow(Point(9), Point(10));
    }
    EndStretch();
    return;
  }
  if (s.Step <= 1) {
    if (draw == 0) return;
    c.CmdFirstRun = false;
    if (!SelectCaught(3)) {
      c.CmdFinish = true;
      return;
    }
    s.Click = true;
    return;
  }
  StretchSteps(c, draw, false);
}

} // namespace orv
