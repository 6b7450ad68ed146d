#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QScreen>

#include <cstdlib>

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

namespace {

// The page contents of a one-page PDF written by Qt (one compressed
// stream holding the drawing operators).
QByteArray PageContents(const QByteArray& pdf) {
  QByteArray longest;
  for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
    const qsizetype from = at + 7, to = pdf.indexOf("endstream", from);
    if (to < 0) break;
    QByteArray packed = pdf.mid(from, to - from);
    // qUncompress wants the unpacked size in front; an upper bound does.
    const quint32 bound = 1u << 24;
    packed.prepend(char(bound & 0xFF)).prepend(char((bound >> 8) & 0xFF)).prepend(char((bound >> 16) & 0xFF));
    packed.prepend(char(bound >> 24));
    const QByteArray text = qUncompress(packed);
    if (text.size() > longest.size()) longest = text;
  }
  return longest;
}

} // namespace

// On a PDF page the gathered paths are drawn from their first point: the
// same shape at three places is written in the same words, and what is
// drawn after a path (a filled box, a dotted line) lands where it should.
TEST_F(DrvPainter, PdfPathsAreWrittenFromTheirFirstPoint) {
  const QString pdf = QString(ORV_TEST_OUTPUT_DIR) + "/painter_canvas_paths.pdf";
  const QString png = QString(ORV_TEST_OUTPUT_DIR) + "/painter_canvas_paths";
  {
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    TDrvPainterBox box(painter, 1000, 1000);
    IDrvCanvas& c = box.Canvas();
    auto shape = [&](int32_t x, int32_t y) {
      c.MoveTo(x, y);
      c.LineTo(x + 200, y);
      c.LineTo(x + 200, y + 100);
    };
    c.SetPen(0x000000, 6, TDrvPenMode::Copy);
    shape(100, 100);
    c.SetPen(0x0000FF, 6, TDrvPenMode::Copy); // red
    shape(500, 130);
    c.FillRect(100, 400, 200, 500, 0xFF0000); // blue
    c.SetPen(0x000000, 6, TDrvPenMode::Copy);
    shape(500, 400);
    c.SetPenDotted(true);
    c.MoveTo(100, 700);
    c.LineTo(400, 700);
    c.SetPenDotted(false);
    shape(600, 700);
  }
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray page = PageContents(f.readAll());
  EXPECT_EQ(page.count("\n0 0 m\n200 0 l\n200 100 l\nS\n"), 4) << page.toStdString();

  ASSERT_EQ(std::system(("pdftoppm -r 300 -aa no -aaVector no -png -singlefile '" + pdf + "' '" + png + "'")
                            .toLocal8Bit()
                            .constData()),
            0);
  const QImage img = QImage(png + ".png").convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(img.isNull());
  auto colour = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
  EXPECT_EQ(colour(200, 100), 0x000000u);
  EXPECT_EQ(colour(300, 150), 0x000000u);
  EXPECT_EQ(colour(600, 130), 0xFF0000u);
  EXPECT_EQ(colour(700, 180), 0xFF0000u);
  EXPECT_EQ(colour(150, 450), 0x0000FFu);
  EXPECT_EQ(colour(600, 400), 0x000000u);
  EXPECT_EQ(colour(800, 750), 0x000000u);
  EXPECT_EQ(colour(150, 150), 0xFFFFFFu);
  // The dotted line at its own place: dark pixels along it, none off it.
  int dark = 0;
  for (int x = 100; x < 400; ++x)
    dark += Dark(img, x, 700);
  EXPECT_GT(dark, 30);
  EXPECT_FALSE(Dark(img, 250, 690));
}
