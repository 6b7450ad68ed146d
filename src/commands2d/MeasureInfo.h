// What the measurement information window shows: the values measured by the
// automatic entry's picks (two points, two segments, one segment, a circle
// or arc), as short texts, with the window's caption and labels.
//
// Kinds: 1 two points (L, Fi, Dx, Dy on panel 1), 2 angle between two
// segments (Fi1 the smaller, Fi2 the larger on panel 2), 3 radius of a
// circle or arc (R on panel 3), 22 direction of a segment both ways (Fi1,
// Fi2 on panel 2). Angles are degrees. The values are computed with the
// drawing tolerance EpsRawn at 1e-7; the caption passes the translation,
// the labels do not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw2d/gprdat.h"

namespace orv {

struct TMeasureField {
  std::string Label; // "L= ", as it stands
  std::string Value; // ChisloToStr
};

class TMeasureInfo {
public:
  uint8_t Kind = 0;
  std::string Caption;
  // The panel shown (1 to 3; 0 for an unknown kind, which shows nothing).
  int32_t Panel = 0;
  std::vector<TMeasureField> Fields;

  // The values of the kind from the first and second picked record.
  static TMeasureInfo Compute(uint8_t kind, const Primitiv& element, const Primitiv& element1);
  // The value of the label ("Fi1= "); empty when it is not shown.
  std::string Value(const std::string& label) const;
};

} // namespace orv
