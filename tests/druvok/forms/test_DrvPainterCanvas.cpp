#include <gtest/gtest.h>

#include <QImage>
#include <QScreen>

#include "../../base/forms/QtFormsTestSupport.h"
#include "druvok/DrvGlobals.h"
#include "druvok/OblBufer.h"
#include "druvok/forms/DrvPainterCanvas.h"

using namespace orv::druvok;

namespace {

class DrvPainter : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::TQtFormsEnvironment::App();
    ResetDrvState();
  }
  void TearDown() override { ResetDrvState(); }
};

bool Dark(const QImage& img, int x, int y) {
  return qGray(img.pixel(x, y)) < 128;
}

} // namespace

TEST_F(DrvPainter, ScreenPixelsPerMillimetreComeFromTheLogicalDpi) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_TRUE(screen);
  SetScreenDpiFromScreen();
  EXPECT_DOUBLE_EQ(Drv().PixMMX, screen->logicalDotsPerInchX() / 25.4);
  EXPECT_DOUBLE_EQ(Drv().PixMMY, screen->logicalDotsPerInchY() / 25.4);
}

TEST_F(DrvPainter, LinesMarksAndFramesReachTheImage) {
  QImage img(100, 101, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter painter(&img);
    TDrvPainterBox box(painter, 100, 101);
    Drv().PixMMX = Drv().PixMMY = 1;
    SetPaintBox(&box);
    UpdateWindowBounds();
    box.Canvas().SetPen(0, 1, TDrvPenMode::Copy);
    MoveLineTo(true, 10, 50);
    MoveLineTo(false, 90, 50);
    // A filled triangle at the end of a line; the brush colour comes back.
    box.Canvas().SetBrush(0xFFFFFF, false);
    DrawLineEnd(13, LIN{10, 20, 60, 20}, 3.14159265358979, 60, 20);
    EXPECT_EQ(box.Canvas().BrushColor(), 0xFFFFFFu);
  }
  EXPECT_TRUE(Dark(img, 50, 50));
  EXPECT_FALSE(Dark(img, 50, 40));
  EXPECT_TRUE(Dark(img, 58, 81)); // inside the triangle (y up in the model)

  // The rubber band is drawn with not-xor: twice leaves the image as it was.
  QImage before = img.copy();
  {
    QPainter painter(&img);
    TDrvPainterBox box(painter, 100, 101);
    SetPaintBox(&box);
    DrawFrameRect({20, 20}, {70, 70});
    DrawFrameRect({20, 20}, {70, 70});
  }
  EXPECT_EQ(img, before);
}

TEST_F(DrvPainter, PicturesArePaintedAtTheirCorner) {
  QImage img(50, 51, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter painter(&img);
    TDrvPainterBox box(painter, 50, 51);
    Drv().PixMMX = Drv().PixMMY = 1;
    Drv().DevFactorX = Drv().DevFactorY = 1;
    SetPaintBox(&box);
    TOblBufer b;
    orv::TBmpImage pic{4, 4, std::vector<uint32_t>(16, 0x000000FF)};
    b.AddRaster({10, 10}, pic, 1, 1);
    b.Item(0)->Draw(false, {0, 0}, true, TPlacement{});
  }
  EXPECT_EQ(img.pixel(11, 38) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(img.pixel(5, 38) & 0xFFFFFF, 0xFFFFFFu);
}
