#include "base/Draw2DState.h"

#include <cmath>

namespace orv {

void TParStrih::SetTypStrih(int32_t value) {
  TypStrihV = value < 1 || value > 9 ? 1 : static_cast<uint16_t>(value);
}

void TParStrih::SetStepStrih(double value) {
  StepStrihV = !(value >= 0.01 && value <= 10000) ? 3.0 : value;
}

void TParStrih::SetNaklStrih(int32_t value) {
  NaklStrihV = value < -360 || value > 360 ? 45 : static_cast<int16_t>(value);
}

TDraw2DState& Draw2D() {
  static TDraw2DState state;
  return state;
}

} // namespace orv
