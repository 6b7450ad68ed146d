/*
 * Carries out two editing steps that are called again and again while their command runs: dragging
 * one node of a spline, and turning the selection about a clicked segment. Each uses CmdFirstRun
 * to prepare once, waits for a click, then replaces elements of the layer inside an undo group and
 * sets CmdFinish. The spline step works on node copies held in the command, so the drawing's
 * spline stays unchanged until the click.
 */
#include "commands2d/KomSplineEdit.h"

#include <numbers>
#include <span>

#include "base/Localization.h"
#include "commands2d/KomCopySteps.h"
#include "commands2d/OrvCommands.Default.h"
#include "commands2d/splwinDat.h"
#include "doc2d/ContourChain.h"
#include "doc2d/Search2D.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

namespace {

TOblBufer* CurrentLayer() {
  TGprDat& g = Gpr();
  return g.TekSloy <= 255 ? g.TablSloev[g.TekSloy] : nullptr;
}

// Looks the spline up afresh from its layer and index; null when the index no longer fits or
// another kind of element stands there.
TSplain* EditedSpline(const Primitiv& r) {
  if (!r.OblAdres || r.adres < 0 || r.adres >= r.OblAdres->Count()) return nullptr;
  return dynamic_cast<TSplain*>(r.OblAdres->Items(r.adres));
}

void RubberSpline(TcmEditSpline& c) {
  BuildSplain(1, Gpr().TablColor[1], 1, 0, c.X, c.Y, CommandState2D().CountSpl, c.SubCommand, false, false);
}

// Un-highlights every highlighted element that does not turn, blocks
// entered.
void KeepTurnable(TOblBufer* layer) {
  if (!layer) return;
  for (int32_t i = 0; i < layer->Count(); ++i) {
    TElement* e = layer->Items(i);
    if (e->nom == KindBlock) {
      // A block is not judged itself: its own highlight stays and the elements inside it are
      // filtered.
      KeepTurnable(e->InnerLayer());
      continue;
    }
    if (!e->jrk) continue;
    if (e->nom == KindLin || e->nom == KindOkr || e->nom == KindDug || e->nom == KindStrih) continue;
    e->Zaswet(false);
    e->Draw();
  }
}

} // namespace

void EditSplineStep(TcmEditSpline& c, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  TShapeList* grips = g.SpisMarkerov;
  if (c.CmdFirstRun) {
    // A call with draw 0 leaves CmdFirstRun set, so the preparation waits for the first drawing
    // call.
    if (draw == 0) return;
    c.CmdFirstRun = false;
    // The grip list's record is preferred; when it names no element, the last found one is taken.
    c.Edited = grips && grips->lod.npr != 0 ? grips->lod : g.NajdPrm[1];
    c.Node = grips ? grips->nom : 0;
    TSplain* sp = EditedSpline(c.Edited);
    // Nodes count from 1. Without a grip list Node is 0 and the command ends here, so grips is not
    // null below.
    if (!sp || c.Node < 1 || c.Node > sp->NodeCount()) {
      c.CmdFinish = true;
      return;
    }
    grips->Delete(c.Node);
    for (int32_t i = 1; i <= sp->NodeCount(); ++i) {
      c.X[i] = sp->masx[i];
      c.Y[i] = sp->masy[i];
    }
    s.CountSpl = sp->NodeCount();
    c.Zamknut = false;
    // The rubber spline takes its kind from SubCommand, so it is set to the edited spline's kind
    // before the first drawing.
    c.SetSubCommand(static_cast<uint8_t>(sp->tipspl));
    ClearSplainList();
    RubberSpline(c);
    return;
  }
  if (draw == 0) {
    if (c.CmdFinish) {
      ClearSplainList();
      RubberSpline(c);
    }
    return;
  }
  if (c.Node < 1 || c.Node > s.CountSpl) return;
  c.X[c.Node] = s.Point.xp;
  c.Y[c.Node] = s.Point.yp;
  if (!s.Click) {
    RubberSpline(c);
    return;
  }
  TSplain* old = EditedSpline(c.Edited);
  if (!old) return;
  if (grips) grips->Cleer();
  // What the new spline needs is read off before the old one leaves the layer.
  const uint16_t kind = old->tipspl;
  const int32_t count = old->NodeCount();
  TOblBufer* layer = c.Edited.OblAdres;
  const int32_t index = c.Edited.adres;
  const TPColor color = old->ColorEl;
  const uint16_t lineType = old->tipl;
  NewUndoGroup();
  TOtkat* undo = GetTekOtkat();
  if (undo) {
    undo->Open();
    undo->AddCount();
  }
  // Deleting and inserting at the same index keeps the order of the layer: with index 4, the
  // element at 5 moves to 4 and back to 5.
  std::unique_ptr<TElement> gone = layer->Delete(index);
  TSplain* sp = InsertSplain(layer, index, color, lineType, kind, count,
                             std::span<const double>(c.X.begin(), static_cast<size_t>(count)),
                             std::span<const double>(c.Y.begin(), static_cast<size_t>(count)));
  if (sp) {
    // The curve is built into the new spline's inner layer; the guard then puts the former target
    // back.
    TGprGuard<TOblBufer*> target(g.TekStructur, sp->InnerLayer());
    ClearSplainList();
    BuildSplain(sp->tipl, sp->ColorEl, 1, sp->tolst, sp->masx, sp->masy, sp->NodeCount(), sp->tipspl, false, true);
  }
  if (undo) {
    undo->SetAdres(index, index, layer);
    undo->es = false;
  }
  c.CmdFinish = true;
}

void PovorotOsStep(TcmEditPovorotOs& c) {
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  TOblBufer* layer = CurrentLayer();
  if (c.CmdFirstRun) {
    c.CmdFirstRun = false;
    KeepTurnable(layer);
  }
  if (!s.Click || !layer) return;
  Primitiv lod;
  FindElementAtPoint(TKindSet{KindLin}, s.Point, true, lod);
  // Only a segment found at the click is an axis.
  if (lod.npr != KindLin) {
    // The command is not finished by a miss, so the user can click again.
    TcmCommand::Error(TranslateStr(CannotBuildMessage));
    return;
  }
  // A copy, so the axis holds even when the segment is itself selected and deleted below.
  const LIN axis = lod.L;
  const double angle = (c.Angle ? c.Angle->GetValue() : 0) * std::numbers::pi / 180;
  NewUndoGroup();
  TOtkat* undo = GetTekOtkat();
  if (undo) {
    undo->Open();
    undo->AddCount();
  }
  DeleteSelectedElements(layer);
  // Marks where the turned elements begin. With 10 elements of which 3 are deleted the count is 7;
  // if 3 turned ones are appended, the undo range is 7 to 9.
  s.LayerCountAtStart = layer->Count();
  TGprGuard<TOblBufer*> target(g.TekStructur, layer);
  RotateSelectionAboutAxis(layer, g.WydBufer, axis.pl1(), axis.pl2(), angle);
  // The buffer is the source of the turned elements, so it can be emptied only after the rotation.
  ClearSelectionBuffer();
  if (undo) {
    if (layer->Count() > s.LayerCountAtStart)
      undo->SetAdres(s.LayerCountAtStart, layer->Count() - 1, layer);
    else
      undo->es = false;
  }
  c.CmdFinish = true;
}

} // namespace orv
