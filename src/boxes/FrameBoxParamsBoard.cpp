/*
 * Lists the grid rows of a shelf's three offsets, binds the same names to the fields of the given
 * params, and formats numbers as text.
 */
#include "boxes/FrameBoxParamsBoard.h"

#include <cstdio>

#include "boxes/Boxes.BoxBoard.h"

namespace orv {

std::vector<std::pair<std::string, std::string>> BoxBoardPropRows() {
  return {{"OffsetSide", "X1"}, {"OffsetFastSideBottom", "Y1"}, {"OffsetFastHole2", "Y2"}};
}

TFloatProperties BoxBoardFloatProperties(TBoxParamsBoard& params) {
  TFloatProperties props;
  props.Add("OffsetSide", &params.FOffsetSide);
  props.Add("OffsetFastSideBottom", &params.FOffsetFastSideBottom);
  props.Add("OffsetFastHole2", &params.FOffsetFastHole2);
  return props;
}

std::string BoxFloatText(double value) {
  if (value == 0) return "0"; // no "-0"
  char buf[64];
  // Fifteen digits hide binary rounding: 0.1 + 0.2 prints as "0.3".
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

} // namespace orv
