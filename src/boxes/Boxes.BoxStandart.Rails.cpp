// The guide-rail steps of drawers on guide rails: the grooves of rails that
// run in the sides, the rail sections, the notches of back and front panel
// and the side and back holes of rails under the bottom.
#include <cmath>
#include <memory>
#include <utility>

#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Classes.GuideRails.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/Boxes.CustomBox.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFasteners.h"
#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {

namespace {

constexpr double SizeTolerance = 0.001;

// The contour box of a panel on its two faces in global coordinates.
TRange3d GlobalRange(const TFurnPanel* panel) {
  return PanelFacesRange(panel, true);
}

double Thickness(const TFurnPanel* panel) {
  return panel ? panel->Thickness() : 0;
}

bool HasGroove(const TCutParams& cut) {
  return std::fabs(cut.FWidth) >= SizeTolerance && std::fabs(cut.FDepth) >= SizeTolerance;
}

void AddRect(T2DElemList& list, double x1, double y1, double x2, double y2) {
  list.AddRectangle(T2DPoint{std::fmin(x1, x2), std::fmin(y1, y2)}, T2DPoint{std::fmax(x1, x2), std::fmax(y1, y2)});
}

// a := a united with (mode 1) or minus (mode 0) b, as ordered closed
// contours; a stays as it is when the operation finds no closed contour.
void Combine(T2DElemList& a, const T2DElemList& b, int mode) {
  T2DElemList out;
  if (!ContoursBooleanToList(a, b, mode, out)) return;
  if (!TContoursList::OrderContourList(out)) return;
  a.Clear();
  a.AddList(out, true);
}

// Puts a fastener made outside any list into the list, which owns it then.
TFastener* Adopt(std::unique_ptr<TFastener> fast, T3DObjectList* list) {
  if (!fast) return nullptr;
  TFastener* raw = fast.release();
  raw->SetOwner(list);
  return raw;
}

void Turn(TFastener* fast, TBoxAxis axis) {
  TBoxSetupFasteners worker(nullptr, nullptr);
  worker.TransformFast(fast, axis);
}

void PlaceGlobal(TObject3D* obj, const TVector3d& at) {
  obj->SetPosition(obj->Owner() ? obj->Owner()->GlobalToObject(at) : at);
}

// The edge bands of the four sides of a rectangular panel (contour elements
// 0 lower, 1 right, 2 upper, 3 left), kept while the contour is cut and put
// back on the outermost straight edges of the new contour.
class TEdgeButts {
public:
  explicit TEdgeButts(TFurnPanel* panel) : FPanel(panel) {
    for (int32_t i = 0; i < 4; ++i)
      if (const TFurnButt* butt = panel->Butts()->FindButt(i)) {
        FButts[i] = std::make_unique<TFurnButt>();
        FButts[i]->Assign(*butt);
      }
  }
  void Restore() {
    const T2DElemList& contour = *FPanel->Contour();
    int32_t lower = -1, upper = -1, left = -1, right = -1;
    double yLow = 0, yHigh = 0, xLeft = 0, xRight = 0;
    for (int32_t i = 0; i < contour.Count(); ++i) {
      const T2DElement* e = contour.Objects(i);
      if (!e || !e->IsLine()) continue;
      const T2DLine& line = e->AsLine();
      if (std::fabs(line.Pos2.x - line.Pos1.x) < SizeTolerance) {
        const double x = line.Pos1.x;
        if (left < 0 || x < xLeft) left = i, xLeft = x;
        if (right < 0 || x > xRight) right = i, xRight = x;
      } else if (std::fabs(line.Pos2.y - line.Pos1.y) < SizeTolerance) {
        const double y = line.Pos1.y;
        if (lower < 0 || y < yLow) lower = i, yLow = y;
        if (upper < 0 || y > yHigh) upper = i, yHigh = y;
      }
    }
    FPanel->Butts()->Clear();
    const int32_t target[4] = {lower, right, upper, left};
    for (int32_t i = 0; i < 4; ++i) {
      if (!FButts[i] || target[i] < 0) continue;
      TFurnButt* butt = FPanel->Butts()->Add();
      butt->Assign(*FButts[i]);
      butt->SetElemIndex(target[i]);
    }
  }

private:
  TFurnPanel* FPanel;
  std::unique_ptr<TFurnButt> FButts[4];
};

} // namespace

// ---------------------------------------------------------------------------
// Grooves and sections

void TFurnBoxStandart::MakeRailCuts(const TRange3d& B) {
  TBoxParamsStandart& p = *Params();
  const TCutParams& cut = *p.FCutForRails;
  if (p.FBoxGuideRailsType != bgrtSide || !HasGroove(cut)) return;
  const double y = B.Min.y + p.FOffsetFastSideBottom - p.FOffsetFastHole2 / 2 - cut.FWidth / 2;
  // The outer faces: the left side's low face, the right side's high one.
  for (auto [side, face] : {std::pair{FPanelLeft, 0}, std::pair{FPanelRight, 1}}) {
    if (!side) continue;
    if (TFurnCut* groove = AddCut(side, face, y - side->PositionY(), cut.FWidth, cut.FDepth, 0))
      groove->SetName(cut.FName);
  }
}

void TFurnBoxStandart::MakeRailContour(const T2DRect& rect, T2DElemList& contour) {
  TBoxParamsStandart* p = Params();
  if (p && p->FBoxGuideRailsType == bgrtSide && HasGroove(*p->FCutForRails)) {
    T2DRect r = rect;
    const double m = r.Bottom + (r.Top - r.Bottom) / 2;
    r.Top = m + p->FCutForRails->FWidth / 2;
    r.Bottom = m - p->FCutForRails->FWidth / 2;
    r.Left = -p->FRailsInCutDepth;
    TBoxDrawerGuideRails::MakeRailsRect(contour, r, false);
    return;
  }
  if (!p || p->FBoxGuideRailsType != bgrtUnderBottom) {
    TFurnBoxCustom::MakeRailContour(rect, contour);
    return;
  }

  T2DRect r = rect;
  r.Bottom = 0;
  T2DElemList rail;
  TBoxDrawerGuideRails::MakeRailsRect(rail, r, true);
  if (rail.Count() == 0) return;
  T2DPoint gMin, gMax;
  rail.Gabarits(gMin, gMax);
  const double e = p->FOffsetFastSideBottom - p->FOffsetBottomFast;
  const double yL = std::fmin(0, e);
  T2DElemList section;
  AddRect(section, gMin.x, yL, gMax.x, gMax.y);

  const double xR = r.Left - Thickness(FPanelRight);
  const double xL = xR - std::fmin(p->FCutForRailsBackWidth, p->FCutForRailsFalsityWidth);
  if (e < -SizeTolerance) {
    T2DElemList extension;
    AddRect(extension, xL, 0, rect.Right, e);
    Combine(section, extension, 1);
  }
  if (FPanelBottom && FPanelLeft) {
    const double yT = GlobalRange(FPanelBottom).Min.y - GlobalRange(FPanelLeft).Min.y;
    if (std::fabs(xR - xL) >= SizeTolerance && std::fabs(yT - yL) >= SizeTolerance) {
      T2DElemList notch;
      AddRect(notch, xL, yL, xR, yT);
      Combine(section, notch, 1);
    }
  }
  contour.AddList(section, true);
}

// ---------------------------------------------------------------------------
// Rails under the bottom

void TFurnBoxStandart::MakeGuideRails(const TRange3d& boxGab, T3DObjectList* kit, bool withBoxFasteners) {
  TFurnBoxCustom::MakeGuideRails(boxGab, kit, withBoxFasteners);
  TBoxParamsStandart* p = Params();
  if (!p || p->FBoxGuideRailsType != bgrtUnderBottom) return;
  if (FPanelBack && !p->FBackPanelYEqalsTopPanelY) MakeRailNotches(FPanelBack, p->FCutForRailsBackWidth);
  if (FPanelFalsity && !p->FFalsityPanelYEqalsTopPanelY) MakeRailNotches(FPanelFalsity, p->FCutForRailsFalsityWidth);
  if (!kit) return;
  AddSideFaceHoles(FPanelLeft, true, kit);
  AddSideFaceHoles(FPanelRight, false, kit);
  AddSideEdgeHoles(FPanelLeft, true, kit);
  AddSideEdgeHoles(FPanelRight, false, kit);
}

void TFurnBoxStandart::MakeRailNotches(TFurnPanel* panel, double width) {
  if (!FPanelBottom || !FPanelLeft || !FPanelRight || std::fabs(width) < SizeTolerance) return;
  T2DPoint min, max;
  panel->Contour()->Gabarits(min, max);
  // The height of the bottom's lower face above this panel's lower edge
  // (measured at each panel: back and front may stand at different heights
  // over an inserted bottom).
  const double h = panel->GlobalToObject(GlobalRange(FPanelBottom).Min).y - min.y;
  if (h < SizeTolerance) return;
  const double left = panel->GlobalToObject({GlobalRange(FPanelLeft).Max.x, 0, 0}).x;
  const double right = panel->GlobalToObject({GlobalRange(FPanelRight).Min.x, 0, 0}).x;

  // The notches start below the lower edge (and beyond a side edge they
  // meet) so that no edge of the cut coincides with the panel's.
  const double below = min.y - 1;
  const double leftStart = std::fabs(left - min.x) < SizeTolerance ? min.x - 1 : left;
  const double rightEnd = std::fabs(right - max.x) < SizeTolerance ? max.x + 1 : right;
  TEdgeButts butts(panel);
  T2DElemList contour;
  contour.AddList(*panel->Contour(), true);
  T2DElemList notch;
  AddRect(notch, leftStart, below, left + width, min.y + h);
  Combine(contour, notch, 0);
  notch.Clear();
  AddRect(notch, right - width, below, rightEnd, min.y + h);
  Combine(contour, notch, 0);
  panel->SetContour(contour);
  butts.Restore();
  panel->Build();
}

void TFurnBoxStandart::AddSideFaceHoles(TFurnPanel* side, bool left, T3DObjectList* kit) {
  if (!side) return;
  TBoxWidthList& widths = Params()->BoxWidthList();
  TBoxPanelHoleList& holes = *widths.ActiveItem().FHolesSidePlast;
  const TRange3d g = GlobalRange(side);
  const bool fromFacade = widths.FSizesSideHolesPlastFromFacade;
  double z = fromFacade ? g.Max.z : g.Min.z;
  for (int32_t i = 0; i < holes.Count(); ++i) {
    THoleFastener* templ = holes.Items(i).Hole();
    if (!templ) continue;
    TFastener* fast = Adopt(TBoxSetupFasteners::GetFast(templ, side->Thickness(), side->Thickness(), kit), kit);
    if (!fast) continue;
    Turn(fast, left ? bAxis_X : bAxisX);
    z += fromFacade ? -templ->x : templ->x;
    PlaceGlobal(fast, {left ? g.Max.x : g.Min.x, g.Min.y + templ->y, z});
  }
}

void TFurnBoxStandart::AddSideEdgeHoles(TFurnPanel* side, bool left, T3DObjectList* kit) {
  if (!side) return;
  TBoxWidthList& widths = Params()->BoxWidthList();
  TBoxPanelHoleList& holes = *widths.ActiveItem().FHolesSideTorec;
  const TRange3d g = GlobalRange(side);
  const bool fromFacade = widths.FSizesSideHolesTorecFromFacade;
  double z = fromFacade ? g.Max.z : g.Min.z;
  for (int32_t i = 0; i < holes.Count(); ++i) {
    THoleFastener* templ = holes.Items(i).Hole();
    if (!templ) continue;
    TFastener* fast = Adopt(TBoxSetupFasteners::GetFast(templ, side->Thickness(), side->Thickness(), kit), kit);
    if (!fast) continue;
    Turn(fast, bAxisY);
    z += fromFacade ? -templ->x : templ->x;
    PlaceGlobal(fast, {left ? g.Max.x - templ->y : g.Min.x + templ->y, g.Min.y, z});
  }
}

void TFurnBoxStandart::AddBackHoles() {
  if (!FPanelBack || !FPanelBottom) return;
  TBoxPanelHoleList& holes = *Params()->FHolesBack;
  const TRange3d back = GlobalRange(FPanelBack);
  const TRange3d bottom = GlobalRange(FPanelBottom);
  const double t = FPanelBack->Thickness();
  for (int32_t i = 0; i < holes.Count(); ++i) {
    THoleFastener* templ = holes.Items(i).Hole();
    if (!templ) continue;
    TFastener* fast = CreateFast(templ, t, t);
    if (!fast) continue;
    Turn(fast, bAxisZ);
    const double y = bottom.Min.y + templ->y;
    const double z = back.Min.z + FPanelBack->LowZ();
    PlaceGlobal(fast, {back.Min.x + templ->x, y, z});
    std::unique_ptr<TObject3D> copy = fast->Clone();
    TObject3D* mirrored = copy.get();
    mirrored->SetOwner(fast->Owner());
    copy.release();
    PlaceGlobal(mirrored, {back.Max.x - templ->x, y, z});
  }
}

} // namespace orv
