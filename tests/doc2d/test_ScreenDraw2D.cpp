// The screen routines on the recording canvas: pens of the markers, the
// pixel pen of pattern drawing, the list forms, the cursor.
#include <gtest/gtest.h>

#include <numbers>

#include "Doc2DTestSupport.h"
#include "draw2d/Typebuf.h"

using namespace orv;
using namespace orv::test;

namespace {

using TOp = TRecordingCanvas2D::TOp;

class TScreenDrawTest : public TDoc2DTest {};

TEST_F(TScreenDrawTest, DashedFramePensByKind) {
  Params().Colors().SysColor = 0x00FF00;
  const struct {
    int32_t Kind;
    TCanvasPen2D Pen;
  } cases[] = {{0, {0x00FF00, TPenMode2D::NotXor, 1}},
               {1, {0x00FF00, TPenMode2D::Copy, 1}},
               {3, {0xFFFF00, TPenMode2D::Copy, 1}},
               {7, {0xFFFFFF, TPenMode2D::Copy, 1}}};
  for (const auto& c : cases) {
    Rec().Records.clear();
    DrawDashedFrame(c.Kind, 10, 10, 40, 30);
    ASSERT_FALSE(Rec().Records.empty()) << c.Kind;
    EXPECT_EQ(Rec().Records[0].Pen, c.Pen) << c.Kind;
  }
  Rec().Records.clear();
  DrawDashedFrame(0, 10, 10, 40, 11);
  EXPECT_EQ(Rec().Records.size(), 1u); // a single line
}

TEST_F(TScreenDrawTest, RotatedRectangleCorners) {
  Pnt c2, c3, c4;
  DrawXorRotatedRect({0, 0}, {10, 5}, {-5, 10}, c2, c3, c4);
  // Turned by the angle from (10, 5) to (-5, 10): a quarter turn.
  EXPECT_NEAR(c2.xp, 0, 1e-9);
  EXPECT_NEAR(c2.yp, 10, 1e-9);
  EXPECT_NEAR(c3.xp, -5, 1e-9);
  EXPECT_NEAR(c3.yp, 10, 1e-9);
  EXPECT_NEAR(c4.xp, -5, 1e-9);
  EXPECT_NEAR(c4.yp, 0, 1e-9);
  EXPECT_EQ(Rec().Of(TOp::Line).size(), 4u);
}

TEST_F(TScreenDrawTest, PixelPenSkipsRepeatedPixels) {
  MoveOrLineTo(false, nullptr, 0, 0);
  MoveOrLineTo(true, nullptr, 0.1, 0); // the same pixel
  MoveOrLineTo(true, nullptr, 10, 0);
  auto lines = Rec().Of(TOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Points[0], (TPixel2D{0, 1000}));
  EXPECT_EQ(lines[0].Points[1], (TPixel2D{40, 1000}));
}

TEST_F(TScreenDrawTest, ListFormsWriteDrawingUnits) {
  TRecordingTarget2D t;
  DrawCircleAt(&t, 2, {1, 1});
  DrawLineEndMark(7, {0, 0}, {10, 0}, &t, 0, {0, 0});
  DrawLineEndMark(4, {0, 0}, {0, 0}, &t, 0, {0, 0}); // coinciding: nothing
  ASSERT_EQ(t.Circles.size(), 2u);
  EXPECT_EQ(t.Circles[1].RO, 2);
  EXPECT_TRUE(Rec().Records.empty());
  // Kind 13 strokes the triangle; on screen it is also filled.
  DrawLineEndMark(13, {0, 0}, {10, 0}, nullptr, std::numbers::pi, {10, 0});
  EXPECT_EQ(Rec().Of(TOp::Line).size(), 4u);
  EXPECT_EQ(Rec().Of(TOp::Polygon).size(), 1u);
}

TEST_F(TScreenDrawTest, CursorAndRegisteredServices) {
  SetCursorToPixel(12, 34, true);
  EXPECT_EQ(Box.CursorPos, (TPixel2D{12, 34}));
  DrawServices2D().DrawXorPointSquare({0, 0});
  EXPECT_EQ(Rec().Of(TOp::Line).size(), 4u);
  Gpr().TekPaintBox = nullptr;
  Rec().Records.clear();
  DrawXorCross({0, 0});
  EXPECT_TRUE(Rec().Records.empty());
}

} // namespace
