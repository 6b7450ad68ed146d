/*
 * Lays out the drawing of a sphere or of another solid body, either inside a sheet frame or free.
 * Two shared routines, LayoutInFormat and LayoutFree, take the content drawer and a callback that
 * redraws it at the current scale. CalcFitScale works from the bounds left by the latest draw and
 * from FDrawingArea, so a layout pass has to come first. Sizes that should look the same on paper
 * at any scale are divided by Gpr().TekMstb.
 */
#include "drawings/Drawings.Objects3D.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "base/Localization.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Classes.Rects.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"
#include "furniture/HoleDrilling.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Model.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// Content narrower or lower than this counts as empty; CalcFitScale divides by both extents, so
// the limit keeps it away from a division by almost zero.
constexpr double NoExtent = 0.001;

// Read afresh at each use because the scale changes between the passes: a gap of 10 is 100 model
// units at scale 0.1 and 20 at scale 0.5.
double Offs() {
  return GetDoubleTextGap() / Gpr().TekMstb;
}

// Shifts what is already drawn, so bounds taken before the call are out of date and have to be
// measured again.
void Move(TCustomItemDrawer& d, double dx, double dy) {
  d.DrBufer()->MoveElements(Pnt{dx, dy}, false);
}

// The title block written into the sheet frame: the operations table on
// the working area's bottom-left corner, the content drawn into what is
// left and, in the second pass, centred there and copied onto the sheet.
void LayoutInFormat(TCustomDrawing& d, TCustomItemDrawer& content, const std::function<void()>& draw, bool firstPass) {
  const double s = Gpr().TekMstb;
  TBoundRect2P area;
  d.GetSheetWorkRect(area);
  // Stays negative unless the callback runs; in that case the area keeps its full height.
  double tableHeight = -1;
  d.PlaceOperationsTable([&](const TBoundRect2P& g, Pnt& offset) {
    offset = area.BottomLeft - g.BottomLeft;
    tableHeight = g.Height();
  });
  // At scale 0.1 a table 200 units high lifts the floor of the area by 200 + 50 = 250.
  if (tableHeight >= 0) area.BottomLeft.yp += tableHeight + 5 / s;
  d.SetDrawingArea(area);
  draw();
  // The first pass stops once the area is stored and the content has bounds, which is what the
  // scale calculation needs; nothing is copied onto the sheet yet.
  if (firstPass) return;
  const TBoundRect2P g = content.Gabarits();
  const Pnt shift = area.Center() - g.Center();
  Move(content, shift.xp, shift.yp);
  content.DrawTo(d.OblOkn()->TekBufer());
}

// The furniture title block or none: the content on the sheet, the
// operations table below it, the title block on the right of the document
// where shtampY puts it, and the document moved to start at the origin.
void LayoutFree(TCustomDrawing& d, TCustomItemDrawer& content, const std::function<void()>& draw,
                const std::function<double(const TBoundRect2P& doc, const TBoundRect2P& block)>& shtampY) {
  draw();
  TOblOkn& okn = *d.OblOkn();
  content.DrawTo(okn.TekBufer());
  const double offs = Offs();
  TBoundRect2P rect = content.Gabarits();
  rect.BottomLeft.yp -= offs;
  rect.TopRight.xp += offs;
  d.PlaceOperationsTable([&](const TBoundRect2P& g, Pnt& offset) {
    // The table's upper left corner goes one gap below the content: with the content's bottom at 0
    // and a gap of 10, the table starts at -10.
    offset = {rect.BottomLeft.xp - g.BottomLeft.xp, rect.BottomLeft.yp - g.TopRight.yp};
    rect.BottomLeft.yp -= g.Height() + offs;
  });
  bool found = false;
  Pnt lo, hi;
  // Measured after PlaceOperationsTable, so that what it put into the window counts too. Division
  // by the scale turns the corners into the units of the drawers' bounds.
  okn.Gabarit(found, lo, hi);
  const double s = Gpr().TekMstb;
  const TBoundRect2P doc{lo / s, hi / s};
  d.PlaceShtamp([&](const TBoundRect2P& g, Pnt& offset) {
    // An empty window gives no edge to align with, so the offset is left as it came.
    if (!found) return;
    offset = {doc.TopRight.xp - g.TopRight.xp, shtampY(doc, g)};
  });
  // Comes last: the offsets above refer to the content's own coordinates, which this move gives
  // up.
  okn.MoveAllToNilPoint();
}

bool HasExtent(const TBoundRect2P& g) {
  return g.Width() >= NoExtent && g.Height() >= NoExtent;
}

} // namespace

// A null object gives false, since dynamic_cast passes null through.
bool IsSphereDrawing(const TObject3D* obj) {
  return dynamic_cast<const TSphere3D*>(obj) != nullptr;
}

// ---------------------------------------------------------------------------
// TDrawingSphere

TDrawingSphere::TDrawingSphere(TDrawingObj* drawingObj)
    : TCustomDrawing(drawingObj), FCircleDrawer(std::make_unique<TCircleWithSizeDrawer>()) {}

TDrawingSphere::~TDrawingSphere() = default;

// Also null when there is no drawing object at all, so callers test the result before use.
TSphere3D* TDrawingSphere::Sphere() const {
  return FDrawingObj ? dynamic_cast<TSphere3D*>(FDrawingObj->Obj()) : nullptr;
}

// The rectangle carries two width and height pairs, not corners: a radius of 25 gives (50, 50)
// twice.
void TDrawingSphere::GetGabSizes(TBoundRect2P& sizes) {
  const double d = Sphere() ? 2 * Sphere()->Radius() : 0;
  sizes.BottomLeft = {d, d};
  sizes.TopRight = {d, d};
}

// Clears first because it runs again in every pass; without a sphere the drawer simply stays
// empty.
void TDrawingSphere::DrawContent() {
  FCircleDrawer->Clear();
  if (TSphere3D* s = Sphere()) FCircleDrawer->Draw(*s);
}

void TDrawingSphere::DrawAllWithShtampA4OrUser(bool firstPass) {
  LayoutInFormat(
      *this, *FCircleDrawer, [this] { DrawContent(); }, firstPass);
}

void TDrawingSphere::DrawAllWithShtampMebelOrNone(bool) {
  // The title block's top edge lands one gap below the document: bottom -100, gap 10 and block top
  // 40 give an offset of -150, which puts the top at -110.
  LayoutFree(
      *this, *FCircleDrawer, [this] { DrawContent(); },
      [](const TBoundRect2P& doc, const TBoundRect2P& g) { return doc.BottomLeft.yp - Offs() - g.TopRight.yp; });
}

void TDrawingSphere::CalcFitScale(double& maxGabarit, double& scale) {
  const TBoundRect2P g = FCircleDrawer->Gabarits();
  maxGabarit = std::max(g.Width(), g.Height());
  if (!HasExtent(g)) {
    // Nothing to fit: the first pass's scale stays.
    FDrawingsNotFitInShtamp = true;
    scale = 0;
    return;
  }
  const TBoundRect2P& a = FDrawingArea;
  // The tighter side decides. For an area of 200 x 100 and a circle of 50 x 50 at scale 0.1 the
  // ratios are 4 and 2, so the new scale is 0.2.
  scale = std::min(a.Height() / g.Height(), a.Width() / g.Width()) * Gpr().TekMstb;
}

// ---------------------------------------------------------------------------
// TDrawingCustomObj

TDrawingCustomObj::TDrawingCustomObj(TDrawingObj* drawingObj)
    : TCustomDrawing(drawingObj), FFrontViewDrawer(std::make_unique<TObjViewDrawer>(avFront)),
      FLeftViewDrawer(std::make_unique<TObjViewDrawer>(avLeft)),
      FTopViewDrawer(std::make_unique<TObjViewDrawer>(avTop)),
      FContourViewDrawer(std::make_unique<TContourViewDrawer>()),
      FViewsContainer(std::make_unique<TCustomItemDrawer>()) {}

TDrawingCustomObj::~TDrawingCustomObj() {
  FViewsContainer.reset();
  FContourViewDrawer.reset();
  FTopViewDrawer.reset();
  FLeftViewDrawer.reset();
  FFrontViewDrawer.reset();
}

// Draws the views where they fall, then arranges them around the front view, which stays put.
// Everything is cleared before the body is tested, so a missing body leaves an empty container,
// not the previous pass's picture.
void TDrawingCustomObj::DrawAllViews() {
  FViewsContainer->Clear();
  FFrontViewDrawer->Clear();
  FLeftViewDrawer->Clear();
  FTopViewDrawer->Clear();
  FContourViewDrawer->Clear();
  TObject3D* body = FDrawingObj ? FDrawingObj->Obj() : nullptr;
  if (!body) return;

  // The look of hidden lines comes from the active set's assembly settings. The other options are
  // fixed here, so assembly sizes and position marks do not get into these views.
  TOvModelViewParams params;
  if (TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet()) {
    const TOvModelViewParams& a = set->Assembly().ModelViewParams();
    params.HideLinesColor = a.HideLinesColor;
    params.HideLinesStyle = a.HideLinesStyle;
  }
  params.ViewStyle = 1;
  params.MakeObjectsBlocks = false;
  params.ShowGabaritSizes = false;
  params.PositionsEnabled = false;

  TDesigner3D* ds = body->DS();
  // Without a designer there is no model to hold temporary fasteners, and the body is drawn
  // without its drilled holes.
  T3DObjectList* model = ds ? ds->Model() : nullptr;
  for (TObjViewDrawer* view : {FFrontViewDrawer.get(), FLeftViewDrawer.get(), FTopViewDrawer.get()}) {
    // The holes drawn as temporary fasteners of the model, gone with the
    // scope whatever way the view ends.
    std::vector<std::unique_ptr<TFastener>> temps;
    // Declared after temps, so this list is destroyed before the fasteners it refers to.
    TList3D objects;
    objects.Add(body);
    if (model)
      for (TDrilledHole* hole : FDrawingObj->HoleList()) {
        TFastener* source = hole->Fastener();
        temps.emplace_back(TFastener::CreateOwned(model));
        TFastener* f = temps.back().get();
        f->SetName(Format(TranslateStr("Отверстие от %s").c_str(), source ? source->Name().c_str() : ""));
        if (source) f->SetColor(source->Color());
        f->AddHole()->Assign(static_cast<const THole&>(*hole));
        // The hole is copied in before the build, so the built shape has it.
        f->Build();
        objects.Add(f);
      }
    view->SetParams(params);
    view->Draw(ds, objects);
  }

  const double offs = Offs();
  const TBoundRect2P front = FFrontViewDrawer->Gabarits();
  const TBoundRect2P left = FLeftViewDrawer->Gabarits();
  // With the front view's right edge at 100, a gap of 10 and the left view starting at -20, the
  // shift is 130 and the view starts at 110.
  Move(*FLeftViewDrawer, front.TopRight.xp + offs - left.BottomLeft.xp, 0);
  const TBoundRect2P top = FTopViewDrawer->Gabarits();
  Move(*FTopViewDrawer, 0, front.BottomLeft.yp - offs - top.TopRight.yp);

  const uint32_t color = TDrawingObjHelper::ObjColor(body);
  bool contour = false;
  // A trajectory body shows its trajectory; the extrusion test is made only for other bodies, and
  // an extrusion without a contour list gets no contour view.
  if (auto* trajectory = dynamic_cast<T2DTrajectoryBody*>(body)) {
    FContourViewDrawer->Draw(trajectory->Trajectory2D(), TranslateStr("Контур траектории"), color);
    contour = true;
  } else if (auto* extrusion = dynamic_cast<TExtrusionBody*>(body)) {
    if (const T2DElemList* list = extrusion->Contour()) {
      FContourViewDrawer->Draw(*list, TranslateStr("Контур выдавливания"), color);
      contour = true;
    }
  }
  if (contour) {
    // Measured again after the top view was moved; the contour lines up with its new upper edge.
    const TBoundRect2P t = FTopViewDrawer->Gabarits();
    const TBoundRect2P c = FContourViewDrawer->Gabarits();
    Move(*FContourViewDrawer, t.TopRight.xp + offs - c.BottomLeft.xp, t.TopRight.yp - c.TopRight.yp);
    FContourViewDrawer->DrawTo(FViewsContainer->DrBufer());
  }
  FFrontViewDrawer->DrawTo(FViewsContainer->DrBufer());
  FLeftViewDrawer->DrawTo(FViewsContainer->DrBufer());
  FTopViewDrawer->DrawTo(FViewsContainer->DrBufer());
}

void TDrawingCustomObj::DrawAllWithShtampA4OrUser(bool firstPass) {
  LayoutInFormat(
      *this, *FViewsContainer, [this] { DrawAllViews(); }, firstPass);
}

void TDrawingCustomObj::DrawAllWithShtampMebelOrNone(bool) {
  LayoutFree(
      *this, *FViewsContainer, [this] { DrawAllViews(); },
      [this](const TBoundRect2P& doc, const TBoundRect2P& g) {
        const double offs = Offs();
        const bool contour = FContourViewDrawer->Visible();
        const TBoundRect2P c = contour ? FContourViewDrawer->Gabarits() : TBoundRect2P{};
        const double roomW = FLeftViewDrawer->Gabarits().Width() + c.Width() + 0.75 * offs;
        const double roomH = FTopViewDrawer->Gabarits().Height() - c.Height();
        // The block may use the free corner right of the top view, below the contour. With a top
        // view 100 high and a contour 40 high, a block up to 60 high fits there if roomW also
        // allows; otherwise it goes under the whole document.
        if (g.Width() <= roomW && g.Height() <= roomH) return doc.BottomLeft.yp - g.BottomLeft.yp;
        return doc.BottomLeft.yp - offs - g.TopRight.yp;
      });
}

void TDrawingCustomObj::CalcFitScale(double& maxGabarit, double& scale) {
  const TBoundRect2P g = FViewsContainer->Gabarits();
  maxGabarit = std::max(g.Width(), g.Height());
  if (!HasExtent(g)) {
    FDrawingsNotFitInShtamp = true;
    scale = 0;
    return;
  }
  const double s = Gpr().TekMstb;
  // Gaps keep their paper size at every scale, so they are taken off both sides of the ratio: area
  // 200, content 120 and margin 20 give 180 / 100 = 1.8.
  double m = (2 * GetTextGap() + GetDoubleTextGap()) / s;
  const TBoundRect2P& a = FDrawingArea;
  const double least = 10 / s;
  const bool areaTooSmall = a.Width() - m < least || a.Height() - m < least;
  const bool contentTooSmall = g.Height() - m < least || g.Width() - m < least;
  // Only an area too small for the margin means the drawing does not fit;
  // small content merely goes without the margin.
  if (areaTooSmall) {
    TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
    if (set && set->Shtamp().NeedWriteToFormat()) FDrawingsNotFitInShtamp = true;
  }
  // Without the margin the divisors are the plain extents, which HasExtent has already found large
  // enough to divide by.
  if (areaTooSmall || contentTooSmall) m = 0;
  scale = std::min((a.Height() - m) / (g.Height() - m), (a.Width() - m) / (g.Width() - m)) * s;
}

} // namespace orv
