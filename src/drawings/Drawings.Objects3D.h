// Drawings of single bodies that are not panels.
//
// TDrawingSphere draws a sphere as one circle with its diameter.
// TDrawingCustomObj draws any other body (extrusion, rotation and
// trajectory bodies, pyramids, Boolean bodies) as its front, left and top
// views after the first-angle arrangement, with every hole drilled into it,
// and beside the top view the extrusion or trajectory contour of the body.
//
// Both place the operations table and the title block themselves and pick
// the scale that fits the sheet (the two passes of TCustomDrawing). Offs,
// the gap between the views, is GetDoubleTextGap divided by the scale.
// The drawing maker picks the kind by the object's class; a sphere is also
// a rotation body, so it is asked for first (IsSphereDrawing).
#pragma once

#include <memory>

#include "drawgen/Drawings.Objects3D.Drawers.Contours.h"
#include "drawgen/Drawings.Objects3D.Drawers.h"
#include "drawings/Drawings.CustomDrawing.h"

namespace orv {

class TSphere3D;

class TDrawingSphere : public TCustomDrawing {
public:
  explicit TDrawingSphere(TDrawingObj* drawingObj);
  ~TDrawingSphere() override;

  // Both pairs the sphere's diameter.
  void GetGabSizes(TBoundRect2P& sizes) override;
  void DrawAllWithShtampA4OrUser(bool firstPass) override;
  void DrawAllWithShtampMebelOrNone(bool firstPass) override;
  // The circle's bounds fitted into the area; 0 (the first pass's scale
  // kept, the drawing not fitting) for a circle of no extent.
  void CalcFitScale(double& maxGabarit, double& scale) override;

  TCircleWithSizeDrawer& CircleDrawer() const { return *FCircleDrawer; }
  // Nil when the drawing object is no sphere.
  TSphere3D* Sphere() const;

private:
  void DrawContent();

  std::unique_ptr<TCircleWithSizeDrawer> FCircleDrawer;
};

class TDrawingCustomObj : public TCustomDrawing {
public:
  explicit TDrawingCustomObj(TDrawingObj* drawingObj);
  ~TDrawingCustomObj() override;

  void DrawAllWithShtampA4OrUser(bool firstPass) override;
  void DrawAllWithShtampMebelOrNone(bool firstPass) override;
  // The container fitted into the area less a margin of two text gaps and
  // a double gap; an area too small for the margin marks the drawing as
  // not fitting (in a sheet frame) and drops the margin, content too small
  // for it only drops it; content of no extent keeps the first pass's
  // scale and does not fit.
  void CalcFitScale(double& maxGabarit, double& scale) override;

  // The views drawn and arranged into the container: the contour first,
  // then front, left and top. Every drilled hole is drawn from a temporary
  // fastener of the model, freed after its view, also when the view fails.
  void DrawAllViews();

  TObjViewDrawer& FrontViewDrawer() const { return *FFrontViewDrawer; }
  TObjViewDrawer& LeftViewDrawer() const { return *FLeftViewDrawer; }
  TObjViewDrawer& TopViewDrawer() const { return *FTopViewDrawer; }
  TContourViewDrawer& ContourViewDrawer() const { return *FContourViewDrawer; }
  TCustomItemDrawer& ViewsContainer() const { return *FViewsContainer; }

private:
  std::unique_ptr<TObjViewDrawer> FFrontViewDrawer, FLeftViewDrawer, FTopViewDrawer;
  std::unique_ptr<TContourViewDrawer> FContourViewDrawer;
  std::unique_ptr<TCustomItemDrawer> FViewsContainer;
};

// Whether the object is drawn by TDrawingSphere (asked before the other
// bodies: a sphere is a rotation body).
bool IsSphereDrawing(const TObject3D* obj);

} // namespace orv
