/*
 * Draws a panel's butt marks or its full information and converts the result into 2D elements for
 * the panel editor. DrawButtMarks and DrawFullInfo follow one path: build the panel for drawing,
 * turn the working frame, draw through the engine, convert the output, undo the turn and append
 * copies to dest. The engine's settings are global, reached through Gpr(), so guards put them back
 * at the end of a scope. Conversion is recursive, since blocks hold inner layers and a text is
 * first drawn into a scratch layer.
 */
#include "drawings/BodyEditors.Drawings.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "doc2d/Obl2DConvert.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawgen/Drawings.Panel.Drawers.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"

namespace orv {

namespace {

constexpr uint16_t ScratchLayer = 1000;

// Drawing output into a scratch layer: the engine's scale times factor
// (unchanged for 1) while the scope lasts.
struct TScaledEngine {
  // The guard takes the scale before the constructor body changes it: with a scale of 10 and a
  // factor of 2 the engine works at 20 inside the scope and at 10 after it.
  TGprGuard<double> Scale;
  explicit TScaledEngine(double factor) : Scale(Gpr().TekMstb) {
    if (factor != 1) Gpr().TekMstb *= factor;
  }
};

// The engine values the drawings change, put back however they end.
struct TEngineState {
  TGprGuard<double> Scale{Gpr().TekMstb};
  TGprGuard<bool> Quiet{Gpr().NeRisovat};
  TGprGuard<double> TextHeight{Gpr().ParRazRis.VysTxt};
};

// The turn of the working frame against the panel's: by angle, then the
// mirror; undone on a list in the reverse order.
struct TFrameTurn {
  double Angle = 0;
  bool Mirror = false;

  TFrameTurn(double angleAdd, bool mirror) : Angle(TDrawingCalc::AngleNormalize(angleAdd)), Mirror(mirror) {}
  // Applying and undoing the turn both ask this, so a tiny angle is skipped on both sides alike.
  bool Turns() const { return std::fabs(Angle) >= 0.001; }
  void Undo(T2DElemList& list) const {
    // The mirror must go first: it reverses the sense of a turn, so undoing the angle before it
    // would leave the list turned by twice Angle.
    if (Mirror) list.Transform(TDrawingCalc::GetMirror2DMatrixNorm(sAxisY, 0));
    if (Turns()) list.Transform(TDrawingCalc::GetMirror2DMatrixNorm(sNone, -Angle));
  }
};

void AppendAll(T2DElemList& from, T2DElemList& dest) {
  for (T2DElement* e : from)
    dest.AddCopy(*e);
}

} // namespace

void LinToElemList(const TLin& lin, T2DElemList& dest, double scale) {
  dest.Add(LinTo2DLine(lin));
  // A line with both end types 0 is complete as a plain 2D line; otherwise the engine draws it and
  // that output is added too.
  if (lin.tipns == 0 && lin.tipks == 0) return;
  TOblBufer scratch(ScratchLayer);
  {
    TScaledEngine scaled(scale);
    const_cast<TLin&>(lin).DrawToObl(&scratch);
  }
  OblTo2DElemList(scratch, dest, true, false);
  scratch.AllClear();
}

void BufferToElemList(const TOblBufer& layer, T2DElemList& dest, double scale) {
  for (int32_t i = 0; i < layer.Count(); ++i) {
    const TElement* e = layer.Items(i);
    switch (e->nom) {
    case KindSpecznak:
    case KindRazmer:
    case KindSplain:
    case KindBlock: {
      auto sub = std::make_unique<T2DElemList>();
      // Without an inner layer an empty sublist is still added, so the element keeps its place in
      // dest.
      if (const TOblBufer* inner = e->InnerLayer()) BufferToElemList(*inner, *sub, scale);
      dest.Add(std::move(sub));
      break;
    }
    case KindLin: LinToElemList(static_cast<const TLin&>(*e), dest, scale); break;
    case KindOkr: dest.Add(OkrTo2DCircle(static_cast<const TOkr&>(*e))); break;
    case KindDug: dest.Add(DugTo2DArc(static_cast<const TDug&>(*e))); break;
    case KindText: {
      TOblBufer scratch(ScratchLayer);
      {
        // This scope must close before the recursion below, which multiplies the engine scale
        // again for lines and texts: a factor of 2 would otherwise act as 4.
        TScaledEngine scaled(scale);
        const_cast<TText&>(static_cast<const TText&>(*e)).DrawToObl(&scratch);
      }
      auto sub = std::make_unique<T2DElemList>();
      BufferToElemList(scratch, *sub, scale);
      dest.Add(std::move(sub));
      scratch.AllClear();
      break;
    }
    // Elements of other kinds are left out of the result.
    default: break;
    }
  }
}

void DocumentToElemList(const TOblOkn& doc, T2DElemList& dest, double drawingScale) {
  // Views and layers are both taken from index 1; entry 0 of either is not converted.
  for (int32_t v = 1; v < doc.Count(); ++v) {
    const TOblWid* view = doc.Items(v);
    for (int32_t l = 1; l < view->Count(); ++l) {
      T2DElemList part;
      BufferToElemList(*view->Items(l), part, view->MstbW);
      // Brings each view to the common drawing scale: a view at 20 in a drawing at 10 is enlarged
      // by 2. A drawing scale of 0 or less leaves the sizes as they are.
      const double k = drawingScale > 0 ? view->MstbW / drawingScale : 1;
      if (k != 1) part.Transform(Create2DScaleMatrix(k, k));
      AppendAll(part, dest);
    }
  }
}

void TPanelEditorDrawings::DrawMarks(TFurnPanelButtsDrawer& drawer, TOblBufer& layer) {
  drawer.DrawButtsSpecznaks(&layer);
}

void TPanelEditorDrawings::DrawPanel(TDrawingPanel& drawing) {
  drawing.DrawAction();
}

void TPanelEditorDrawings::DrawButtMarks(TFurnPanel& panel, double angleAdd, bool mirror, T2DElemList& dest) {
  panel.SetForDrawing(fcmEditor);
  panel.Build();
  TOblBufer layer(ScratchLayer);
  TFurnPanelButtsDrawer drawer;
  drawer.SetPanel(&panel);
  const TFrameTurn turn(angleAdd, mirror);
  if (turn.Turns()) drawer.Transform(sNone, turn.Angle);
  if (turn.Mirror) drawer.Transform(sAxisY, 0);
  T2DElemList marks;
  {
    TEngineState keep;
    TGprDat& g = Gpr();
    g.NeRisovat = true;
    g.ParRazRis.VysTxt = 5.0;
    g.TekMstb = drawer.GetDrawMstb();
    // Declared after keep, so it is destroyed first: the layer is emptied while the drawing
    // settings still hold, even when drawing throws.
    struct TClear {
      TOblBufer& Layer;
      ~TClear() { Layer.AllClear(); }
    } clear{layer};
    DrawMarks(drawer, layer);
    BufferToElemList(layer, marks, 1);
  }
  turn.Undo(marks);
  AppendAll(marks, dest);
}

void TPanelEditorDrawings::DrawFullInfo(TFurnPanel& panel, const TList3D& fasteners, double angleAdd, bool mirror,
                                        T2DElemList& dest) {
  panel.SetForDrawing(fcmPart);
  panel.Build();
  TCreateDrawingsParams* params = DrawingsParams();
  struct TModeBack {
    TCreateDrawingsParams* Params;
    // The mode returns to dmDefault on every exit, whatever it was before the call.
    ~TModeBack() { Params->SetMode(dmDefault); }
  } back{params};
  params->SetMode(dmContourEditor);

  TDrawingObj obj(&panel);
  obj.MakeCopy();
  {
    THoleDrilling drilling;
    drilling.AddBody(&panel);
    // Entries of the list that are not fasteners are skipped.
    for (int32_t i = 0; i < fasteners.Count(); ++i)
      if (auto* f = dynamic_cast<TFastener*>(fasteners[i])) drilling.AddFastener(f);
    drilling.DrillHoles();
    if (TBodyDrillInfo* info = drilling.Bodies().FindBodyInfo(&panel)) obj.HoleList().AddList(info->Holes(), true);
  }

  T2DElemList info;
  {
    TEngineState keep;
    TDrawingPanel drawing(&obj);
    const TFrameTurn turn(angleAdd, mirror);
    if (turn.Turns()) drawing.TransformData(sNone, turn.Angle, true);
    if (turn.Mirror) drawing.TransformData(sAxisY, 0, true);
    Gpr().ParRazRis.VysTxt = 5.0;
    const T2DPoint lo = panel.ContourSizeMin(), hi = panel.ContourSizeMax();
    // The longer side of the contour decides the scale: 1200 by 600 passes 1200 to
    // CalcMstbDrawing.
    const double size = std::max(hi.x - lo.x, hi.y - lo.y);
    double scale = TMstbList::CalcMstbDrawing(size, 300);
    if (TCreateDrawingsParamsSet* set = params->ActiveSet()) {
      // Automatic scaling is switched off so that the drawing uses the same scale that
      // DocumentToElemList later divides by.
      set->Drawing().AutoMstbDraw = false;
      set->Drawing().MstbDrawing = scale;
    }
    DrawPanel(drawing);
    DocumentToElemList(*drawing.OblOkn(), info, scale);
    turn.Undo(info);
  }
  obj.DeleteCopy();
  AppendAll(info, dest);
}

void RegisterBodyEditorsDrawings() {
  // Registration passes a bare pointer, so the object is static and outlives this call.
  static TPanelEditorDrawings drawings;
  RegisterPanelEditorDrawings(&drawings);
}

} // namespace orv
