/*
 * Checks that the three hatch setters store a value inside their limits and replace one outside
 * them with a fixed default, not with the nearest limit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/Draw2DState.h"

using namespace orv;

TEST(Draw2DState, HatchSettersKeepTheirRangesOnBothSides) {
  TParStrih p;
  struct IntCase {
    int32_t value;
    int32_t expected;
  };
  for (IntCase c : {IntCase{1, 1}, {9, 9}, {0, 1}, {10, 1}, {-1, 1}}) {
    p.SetTypStrih(c.value);
    EXPECT_EQ(p.TypStrihV, c.expected) << c.value;
  }
  // Both limits are allowed, and -361 gives 45, not -360.
  for (IntCase c : {IntCase{-360, -360}, {360, 360}, {0, 0}, {-361, 45}, {361, 45}, {400, 45}}) {
    p.SetNaklStrih(c.value);
    EXPECT_EQ(p.NaklStrihV, c.expected) << c.value;
  }
  struct FloatCase {
    double value;
    double expected;
  };
  // NaN compares false with everything, so the setter's range test must still send it to 3.
  for (FloatCase c : {FloatCase{0.01, 0.01},
                      {10000, 10000},
                      {0.0099, 3},
                      {10000.5, 3},
                      {0, 3},
                      {-5, 3},
                      {std::nan(""), 3},
                      {2.5, 2.5}}) {
    p.SetStepStrih(c.value);
    EXPECT_DOUBLE_EQ(p.StepStrihV, c.expected) << c.value;
  }
}
