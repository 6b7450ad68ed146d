/*
 * Turns a rectangle into a rail section in the caller's contour, optionally enlarged and cut off
 * at height 0.
 */
#include "boxes/Boxes.Classes.GuideRails.h"

#include <cmath>

#include "geometry/Geometry2D.h"

namespace orv {

void TBoxDrawerGuideRails::MakeRailsRect(T2DElemList& contour, const T2DRect& rect, bool aDefault) {
  T2DRect r = rect;
  if (aDefault) {
    r.Top += 10;
    r.Bottom -= 10;
  }
  // The cut applies without aDefault too; a bottom of 4 grows to -6 and ends at 0.
  if (r.Bottom < 0) r.Bottom = 0;
  if (std::fabs(r.Right - r.Left) < 0.001 || std::fabs(r.Top - r.Bottom) < 0.001) return;
  contour.AddRectangle(T2DPoint{std::fmin(r.Left, r.Right), std::fmin(r.Bottom, r.Top)},
                       T2DPoint{std::fmax(r.Left, r.Right), std::fmax(r.Bottom, r.Top)});
}

} // namespace orv
