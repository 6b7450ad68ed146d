// The fixture of the 2D document tests: the drawing state of program start,
// a settings object of defaults, a recording paint box of 1000 x 1000
// pixels at 4 pixels a millimetre and a visible window that takes in every
// figure of the tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/OrvParams.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/VectorFont.h"
#include "draw2d/gprdat.h"

namespace orv::test {

class TDoc2DTest : public ::testing::Test {
protected:
  void SetUp() override {
    StartUpDoc2D();
    Gpr().Reset();
    FParams = std::make_unique<TOvParams>("", false);
    FOld = SetOvParams(FParams.get());
    TGprDat& g = Gpr();
    g.TekMstb = 1;
    g.KfEd = 1;
    g.KFokno = 1;
    g.PixMMX = g.PixMMY = 4;
    g.Xokno = g.Yokno = 0;
    g.NizOkna = 1000;
    g.GranOkna1 = {-1000, -1000};
    g.GranOkna2 = {1000, 1000};
    g.TekPaintBox = &Box;
    g.TekCanvas = Box.Canvas();
    g.ParRazRis.RazmStrel = 5;
    FontList().ReloadFrom("");
  }
  void TearDown() override {
    FontList().ReloadFrom("");
    SetOvParams(FOld);
    Gpr().Reset();
  }
  TRecordingCanvas2D& Rec() { return Box.Recording(); }
  TOvParams& Params() { return *FParams; }

  TRecordingPaintBox2D Box{1000, 1000};

private:
  std::unique_ptr<TOvParams> FParams;
  TOvParams* FOld = nullptr;
};

// Segments compared within 0.001 (either direction of the segment).
inline bool SameLine(const LIN& a, const LIN& b, double eps = 0.001) {
  auto eq = [&](double x, double y) { return std::fabs(x - y) < eps; };
  return (eq(a.xl1, b.xl1) && eq(a.yl1, b.yl1) && eq(a.xl2, b.xl2) && eq(a.yl2, b.yl2)) ||
         (eq(a.xl1, b.xl2) && eq(a.yl1, b.yl2) && eq(a.xl2, b.xl1) && eq(a.yl2, b.yl1));
}

} // namespace orv::test
