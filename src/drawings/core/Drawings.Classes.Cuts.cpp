/*
 * Classifies a groove by comparing the vertical extent of its section with the two faces of the
 * panel. GetCutType settles the cases where one face or none is reached, and passes a section
 * reaching both on to CutTypeByWidth.
 */
#include "drawings/core/Drawings.Classes.Cuts.h"

#include <cmath>

#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry2D.h"

namespace orv {

namespace {

constexpr double FaceTolerance = 0.001;

// The distance between the first and the last meeting of the horizontal
// line at y with the contour, across [x1, x2]; 0 with fewer than two.
double WidthAt(const T2DElemList& contour, double x1, double x2, double y) {
  T2DLine line({x1, y}, {x2, y});
  T2DPointList points;
  CollectSplitPoints(line, contour, points);
  if (points.Count() < 2) return 0;
  const T2DPoint a = points.Items(0), b = points.Items(points.Count() - 1);
  return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

TDrCutType::TTypeCut TDrCutType::GetCutType() const {
  const T2DElemList* section = DrawingSection ? DrawingSection : Section;
  if (!section || section->Count() == 0) return tcTorec;
  T2DPoint mn, mx;
  section->Gabarits(mn, mx);
  const bool top = mx.y > PanelHighZ || std::fabs(mx.y - PanelHighZ) < FaceTolerance;
  const bool bottom = mn.y < PanelLowZ || std::fabs(mn.y - PanelLowZ) < FaceTolerance;
  if (top && bottom) return CutTypeByWidth();
  if (top) return tcFront;
  if (bottom) return tcBack;
  return tcTorec;
}

TDrCutType::TTypeCut TDrCutType::CutTypeByWidth() const {
  const T2DElemList* box = DrawingSection ? DrawingSection : Section;
  const T2DElemList* own = Section ? Section : DrawingSection;
  if (!box || !own) return tcBack;
  T2DPoint mn, mx;
  box->Gabarits(mn, mx);
  // The line starts and ends one unit outside the box, so it crosses the whole section.
  const double x1 = mn.x - 1, x2 = mx.x + 1;
  // Measured one unit inside each end: for a box from 0 to 16, at y 1 and y 15. Widths 10 and 20
  // give tcFront; equal widths give tcBack.
  const double nearBottom = WidthAt(*own, x1, x2, mn.y + 1);
  const double nearTop = WidthAt(*own, x1, x2, mx.y - 1);
  return nearTop > nearBottom ? tcFront : tcBack;
}

} // namespace orv
