/*
 * Rearranges a designer's viewports into one of several fixed layouts. The active viewport
 * survives and takes the first rectangle, the others are deleted, and further rectangles get new
 * viewports. A layout entry carries its rectangle with an optional projection and draw mode, so
 * that one helper can place old and new viewports alike.
 */
#include "view3d/Control3D.Logic.h"

#include <vector>

#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Viewports.h"

namespace orv {

namespace {

// DrawMode counts only when SetDrawMode is true; in entries with false, dmShade is a mere filler.
struct TViewportLayout {
  double Left, Bottom, Right, Top;
  TProjection3d Projection; // p3dNone: unchanged
  bool SetDrawMode;
  TModelDrawMode DrawMode;
};

void Place(TViewport3D* view, const TViewportLayout& layout) {
  view->SetLeft(layout.Left);
  view->SetBottom(layout.Bottom);
  view->SetRight(layout.Right);
  view->SetTop(layout.Top);
  if (layout.Projection != p3dNone) view->Camera()->SetProjection(layout.Projection);
  if (layout.SetDrawMode) view->SetDrawMode(layout.DrawMode);
}

// A new viewport with the draw mode and camera of the source.
TViewport3D* CopyOf(TDesigner3D* ds, TViewport3D* source) {
  auto* view = new TViewport3D(ds);
  view->SetDrawMode(source->DrawMode());
  view->Camera()->Assign(*source->Camera());
  return view;
}

} // namespace

// Without an active viewport nothing changes, not even the fit at the end.
void ConfigureViewports(TDesigner3D* ds, TViewportConfigMode mode) {
  TViewport3D* active = ds->ActiveViewport();
  if (!active) return;
  // Gathered before the first delete, so that the index loop doesn't run over a list that is
  // changing.
  std::vector<TViewport3D*> others;
  for (int32_t i = 0; i < ds->ViewportCount(); ++i)
    if (ds->GetViewports(i) != active) others.push_back(ds->GetViewports(i));
  for (TViewport3D* view : others)
    delete view;
  active->SetMaximized(false);

  const double third = 1.0 / 3.0, twoThirds = 2.0 / 3.0;
  std::vector<TViewportLayout> copies;
  switch (mode) {
  case vcmSingle: Place(active, {0, 0, 1, 1, p3dNone, false, dmShade}); break;
  case vcmVSplit:
    Place(active, {0, 0, 0.5, 1, p3dLeft, false, dmShade});
    copies = {{0.5, 0, 1, 1, p3dFront, false, dmShade}};
    break;
  case vcmHSplit:
    Place(active, {0, 0, 1, 0.5, p3dTop, false, dmShade});
    copies = {{0, 0.5, 1, 1, p3dFront, false, dmShade}};
    break;
  case vcmFour:
    Place(active, {0, 0, 0.5, 0.5, p3dFront, true, dmVisibleAndHideLine});
    copies = {{0.5, 0, 1, 0.5, p3dRight, true, dmLines},
              {0, 0.5, 0.5, 1, p3dTop, true, dmLines},
              {0.5, 0.5, 1, 1, p3dPerspective, true, dmShadeAndLines}};
    break;
  // An inset in the bottom right corner, a fifth of the width and height, lying over the
  // full-window view. The copies list stays empty here.
  case vcmOverview: {
    Place(active, {0, 0, 1, 1, p3dTop, true, dmLines});
    auto* overview = new TViewport3D(ds);
    Place(overview, {0.8, 0, 1, 0.2, p3dPerspective, true, dmShadeAndLines});
    break;
  }
  case vcmOneAndThree:
    Place(active, {0, 0, 0.7, 1, p3dTop, true, dmLines});
    copies = {{0.7, 0, 1, third, p3dPerspective, true, dmShadeAndLines},
              {0.7, third, 1, twoThirds, p3dRight, true, dmLines},
              {0.7, twoThirds, 1, 1, p3dFront, true, dmLines}};
    break;
  }
  // Runs after the active viewport was placed, so the copies start from its new state: in vcmFour
  // they take over its front camera first and then get their own projection, while in vcmVSplit
  // the copy keeps the active one's draw mode.
  for (const TViewportLayout& layout : copies)
    Place(CopyOf(ds, active), layout);
  ds->ViewAll(-1, false);
}

} // namespace orv
