// Hatches of the print kernel: a scan-line fill of a contour (lines, circles
// and arcs of a buffer) in a frame turned by the hatch slope, in ten
// patterns, turned into plain line and arc elements.
#pragma once

#include <cstdint>

#include "druvok/Geom.h"

namespace orv::druvok {

class TOblBufer;

// The output mode that adds the hatch elements to the target buffer; any
// other mode draws them on the current canvas.
constexpr int32_t HatchToBuffer = 5;
constexpr int32_t HatchMaxCrossings = 100;

// Builds the hatch of a contour into the target (type 0-9, slope in whole
// degrees, step in drawing units). A step below EpsRawn builds nothing.
void BuildHatch(int32_t type, int32_t slope, const TOblBufer& contour, TPColor color, TOblBufer& target, double step);
void HatchContour(int32_t type, int32_t slope, const TOblBufer& contour, int32_t outMode, TPColor color,
                  TOblBufer* target, double step);

} // namespace orv::druvok
