// The fixture of the 2D engine tests: every test starts from the drawing
// state of program start and leaves it so.
#pragma once

#include <gtest/gtest.h>

#include "draw2d/gprdat.Helpers.h"
#include "draw2d/gprdat.h"

namespace orv::test {

class TDraw2DTest : public ::testing::Test {
protected:
  void SetUp() override {
    Gpr().Reset();
    SetDecimalSeparator('.');
  }
  void TearDown() override {
    Gpr().Reset();
    SetDecimalSeparator('.');
  }
};

} // namespace orv::test
