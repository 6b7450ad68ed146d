// Conversion between drawing units and paint-box pixels and clipping of
// segments to the visible window, by the screen transform of the drawing
// state (Xokno, Yokno, TekMstb, KfEd, KFokno, PixMMX, PixMMY, NizOkna).
#pragma once

#include <cstdint>

#include "draw2d/gprdat.h"

namespace orv {

// The pixel of a drawing point: column = (x - Xokno) * f * PixMMX, row =
// NizOkna - (y - Yokno) * f * PixMMY with f = TekMstb * KfEd * KFokno, each
// rounded (halves to even). Both are -100 when either does not fit a
// signed 32-bit integer (NaN and infinities included).
void PointToPixel(double x, double y, int32_t& column, int32_t& row);
// The drawing point of a pixel.
void PixelToPoint(int32_t column, int32_t row, double& x, double& y);
// The scale that fits width x height into the window with 2 mm to spare on
// every side; a size that is 0 or at least 1e11 counts as 1.
double CalcFitScale(double width, double height);
// Cohen-Sutherland clipping to the window lo..hi; the points come back in
// their order. False when nothing of the segment is visible (also for a
// point that is not a number).
bool ClipLineToRect(const Pnt& lo, const Pnt& hi, Pnt& p1, Pnt& p2);

} // namespace orv
