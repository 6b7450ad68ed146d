/*
 * Draws single-body views into a 2D buffer: a contour as a captioned block of its own, or a sphere
 * as a circle with its diameter.
 */
#include "drawgen/Drawings.Objects3D.Drawers.Contours.h"

#include "doc2d/Obl2DConvert.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Drawers.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "geometry/Geometry2D.h"
#include "kernel/BodyOnTrajectory.h"

namespace orv {

void TContourViewDrawer::Draw(const T2DElemList& Contour, const std::string& Caption, uint32_t Color) {
  TGprDat& g = Gpr();
  TGprGuard<TOblBufer*> structure(g.TekStructur);
  TBlock* block = NewBlock(DrBufer(), Caption, false);
  if (!block) return;
  // Declared after the guard, so on every exit the drawer gets its own buffer back before the
  // current structure is restored.
  struct TRevert {
    TCustomItemDrawer& D;
    ~TRevert() { D.RevertBufer(); }
  } revert{*this};
  SetDrBufer(g.TekStructur);
  Add2DElemListToObl(DrBufer(), Contour, 1, Color);
  TSizeDrawer::DrawSizesContour(Contour, DrBufer());
  // The bounds are read after the dimensions are drawn, and the gap is divided by the scale: at
  // 0.1, 5 mm becomes 50 units.
  const TBoundRect2P r = Gabarits();
  TTextDrawer::DrawText(DrBufer(), Caption, T2DPoint{r.Center().xp, r.TopRight.yp + 5 / g.TekMstb}, g.ParRazRis.VysTxt,
                        taCenter, alBottom);
}

void TCircleWithSizeDrawer::Draw(const TSphere3D& Sphere) {
  const OKR circle{0, 0, Sphere.Radius()};
  if (!NewOkr(DrBufer(), TDrawingObjHelper::ObjColorTP(&Sphere, 1), 1, -1, circle)) return;
  TSizeDrawer::DrawDiamRazmer(DrBufer(), circle);
}

} // namespace orv
