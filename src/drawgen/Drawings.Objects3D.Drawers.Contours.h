// The small drawers of single-body drawings:
//   TContourViewDrawer     a named 2D contour of a body (an extrusion
//                          profile, a trajectory) with its radii and
//                          diameters and its caption above it, as one
//                          block headed by the caption
//   TCircleWithSizeDrawer  a sphere as a circle about the origin with its
//                          diameter
#pragma once

#include <cstdint>
#include <string>

#include "drawings/core/Drawings.Classes.Drawers.h"

namespace orv {

class T2DElemList;
class TSphere3D;

class TContourViewDrawer : public TCustomItemDrawer {
public:
  // The block "Caption" with the contour in line type 1 and the colour,
  // its dimensions, and the caption bottom-centred 5 mm on paper above
  // the bounds at the dimension text height. The drawer draws into its own
  // buffer again afterwards, also when a step fails.
  void Draw(const T2DElemList& Contour, const std::string& Caption, uint32_t Color);
};

class TCircleWithSizeDrawer : public TCustomItemDrawer {
public:
  // The circle of the sphere's radius about (0, 0) in line type 1 and the
  // sphere's colour, then its diameter dimension. A radius the circle
  // constructor refuses draws nothing.
  void Draw(const TSphere3D& Sphere);
};

} // namespace orv
