/*
 * Checks the arithmetic between drawing units and screen pixels: conversion both ways, clipping of
 * a segment to a rectangle, the scale that fits a drawing into the window, and the window's
 * corners. The functions read the window origin, scales and resolution from the shared state Gpr,
 * which the fixture fills with fixed numbers before each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Draw2DTestSupport.h"
#include "draw2d/Screen2D.h"
#include "draw2d/gprdat.Helpers.h"

using namespace orv;
using orv::test::TDraw2DTest;

namespace {
class Screen2D : public TDraw2DTest {
protected:
  void SetUp() override {
    TDraw2DTest::SetUp();
    TGprDat& g = Gpr();
    g.Xokno = 10;
    g.Yokno = 20;
    g.TekMstb = 2;
    // Together the factors give 2 * 1.5 * 4 = 12 pixels per unit.
    g.KFokno = 1.5;
    g.PixMMX = g.PixMMY = 4;
    g.NizOkna = 599;
  }
};
} // namespace

TEST_F(Screen2D, PointsAndPixelsConvertBothWays) {
  int32_t c = 0, r = 0;
  // Column (15 - 10) * 12 = 60. Rows count downwards from the bottom row 599, so the row is 599 -
  // (25 - 20) * 12 = 539.
  PointToPixel(15, 25, c, r);
  EXPECT_EQ(c, 60);
  EXPECT_EQ(r, 539);
  double x = 0, y = 0;
  PixelToPoint(60, 539, x, y);
  EXPECT_DOUBLE_EQ(x, 15);
  EXPECT_DOUBLE_EQ(y, 25);
  // Within half a pixel for any point.
  PointToPixel(13.01, 21.37, c, r);
  PixelToPoint(c, r, x, y);
  EXPECT_LE(std::fabs(x - 13.01), 0.5 / 12);
  EXPECT_LE(std::fabs(y - 21.37), 0.5 / 12);
}

TEST_F(Screen2D, PixelsThatDoNotFitAreMinus100) {
  struct Case {
    double x, y;
  };
  // The last case is the tight one: 1.8e8 * 12 = 2.16e9 just exceeds a 32-bit integer. One bad
  // coordinate spoils both results.
  for (Case p : {Case{std::nan(""), 0}, {0, std::nan("")}, {INFINITY, 0}, {1e12, 0}, {0, -1e12}, {0, 1.8e8}}) {
    int32_t c = 0, r = 0;
    PointToPixel(p.x, p.y, c, r);
    EXPECT_EQ(c, -100) << p.x << " " << p.y;
    EXPECT_EQ(r, -100) << p.x << " " << p.y;
  }
}

TEST_F(Screen2D, ClippingKeepsThePointOrder) {
  Pnt lo{0, 0}, hi{10, 10};
  // The line falls by 2 per unit of x, so it meets y 10 at x 7 and y 0 at x 2; the first point
  // stays the upper one.
  Pnt a{8, 12}, b{-2, -8};
  ASSERT_TRUE(ClipLineToRect(lo, hi, a, b));
  EXPECT_NEAR(a.xp, 7, 1e-12);
  EXPECT_NEAR(a.yp, 10, 1e-12);
  EXPECT_NEAR(b.xp, 2, 1e-12);
  EXPECT_NEAR(b.yp, 0, 1e-12);

  Pnt in1{1, 1}, in2{9, 9};
  EXPECT_TRUE(ClipLineToRect(lo, hi, in1, in2));
  EXPECT_EQ(in1.xp, 1);
  Pnt left1{-5, 1}, left2{-1, 9};
  EXPECT_FALSE(ClipLineToRect(lo, hi, left1, left2));
  Pnt miss1{-5, 8}, miss2{3, 16}; // crosses the corner region only
  EXPECT_FALSE(ClipLineToRect(lo, hi, miss1, miss2));
  Pnt nan1{std::nan(""), 1}, nan2{5, 5};
  EXPECT_FALSE(ClipLineToRect(lo, hi, nan1, nan2));
}

TEST_F(Screen2D, FitScaleLeavesTwoMillimetresOnEverySide) {
  Gpr().RazmOkna = {0, 0, 204, 104};
  // The free area is 200 by 100, and the smaller of 200 / 300 and 100 / 100 wins.
  EXPECT_DOUBLE_EQ(CalcFitScale(300, 100), 2.0 / 3);
  // A size of zero, 1e11 or infinity is left out, and the other direction alone decides.
  EXPECT_DOUBLE_EQ(CalcFitScale(0, 200), 0.5);
  EXPECT_DOUBLE_EQ(CalcFitScale(1e11, 50), 2);
  EXPECT_DOUBLE_EQ(CalcFitScale(100, INFINITY), 2);
}

TEST_F(Screen2D, ScreenSizeAndWindowCorners) {
  InitEkranMM({1920, 1080, 0, 0});
  // Without a physical size 275 by 200 mm is assumed: 1920 / 275 and 1080 / 200.
  EXPECT_NEAR(Gpr().PixMMX, 6.9818, 1e-4);
  EXPECT_NEAR(Gpr().PixMMY, 5.4, 1e-12);
  InitEkranMM({1920, 1080, 480, 270});
  EXPECT_DOUBLE_EQ(Gpr().PixMMX, 4);
  EXPECT_DOUBLE_EQ(Gpr().PixMMY, 4);
  Gpr().PixMMX = 1;
  Gpr().Reset(); // from the metrics given last
  EXPECT_DOUBLE_EQ(Gpr().PixMMX, 4);
  InitEkranMM({});

  TGprDat& g = Gpr();
  g.Xokno = 10;
  g.Yokno = 20;
  g.KFokno = 2;
  g.TekMstb = 0.5;
  g.RazmOkna = {0, 0, 200, 100};
  SetGranOkna();
  EXPECT_DOUBLE_EQ(g.GranOkna1.xp, 10);
  EXPECT_DOUBLE_EQ(g.GranOkna1.yp, 20);
  // The window shows 200 / (2 * 0.5) = 200 units, added to the origin 10.
  EXPECT_DOUBLE_EQ(g.GranOkna2.xp, 210);
  EXPECT_DOUBLE_EQ(g.GranOkna2.yp, 120);
}
