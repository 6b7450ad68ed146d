// The QPainter canvas over an image: the grid, not-XOR figures drawn twice,
// copy-mode pens; the picture and PDF forms.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

#include "../Doc2DTestSupport.h"
#include "base/OrvParams.Drawing.h"
#include "doc2d/LineDraw2D.h"
#include "doc2d/TextDraw2D.h"
#include "doc2d/qt/QtCanvas2D.h"

using namespace orv;
using namespace orv::test;

namespace {

// The application object is built on the first call and shared by the tests, since Qt allows one
// at a time in a process. It keeps references to argc and argv, which therefore have to be static
// as well.
QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "test_doc2d_qt";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return app;
}

class TQtCanvasTest : public TDoc2DTest {
protected:
  void SetUp() override {
    App();
    TDoc2DTest::SetUp();
    Image = std::make_unique<TQImagePaintBox2D>(200, 100);
    TGprDat& g = Gpr();
    g.TekPaintBox = Image.get();
    g.TekCanvas = Image->Canvas();
    // 4 * 0.5 = 2 pixels a unit, so the 200 by 100 image covers the window from (0, 0) to (100,
    // 50). NizOkna is the bottom row: y runs upwards and row = 100 - 2y.
    g.PixMMX = g.PixMMY = 4;
    g.KFokno = 0.5;
    g.NizOkna = 100;
    g.GranOkna1 = {0, 0};
    g.GranOkna2 = {100, 50};
    Params().Drawing().GridStep = 5;
    Gpr().Xsk = 2.5;
    Gpr().Ysk = 0;
  }
  void TearDown() override {
    // The globals hold plain pointers to Image and its canvas, so they are cleared before it is
    // freed.
    Gpr().TekPaintBox = nullptr;
    Gpr().TekCanvas = nullptr;
    Image.reset();
    TDoc2DTest::TearDown();
  }
  // A deep copy: later painting can't change a picture kept for comparison.
  QImage Snapshot() { return Image->Image().copy(); }
  static bool White(const QImage& im, int x, int y) { return im.pixel(x, y) == 0xFFFFFFFFu; }
  std::unique_ptr<TQImagePaintBox2D> Image;
};

TEST_F(TQtCanvasTest, GridNodesAndSecondDrawingRemovesThem) {
  QImage before = Snapshot();
  DrawGrid(true);
  QImage grid = Snapshot();
  // 2 pixels a unit: nodes x = 2.5 + 5i at columns 5 + 10i, rows 100 - 10j.
  for (int i = 0; i < 19; ++i) {
    // The pixels 3 to the left of a node and 3 below it stay white, which shows that nodes are
    // small marks and not grid lines.
    EXPECT_FALSE(White(grid, 5 + 10 * i, 50)) << i;
    EXPECT_TRUE(White(grid, 5 + 10 * i - 3, 50)) << i;
    EXPECT_TRUE(White(grid, 5 + 10 * i, 53)) << i;
  }
  DrawGrid(true);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(Params().Drawing().ShowGrig());
}

TEST_F(TQtCanvasTest, FineGridDrawsNothing) {
  QImage before = Snapshot();
  // Two separate limits are tried: a step of 0.5 is too fine although it spans 0.5 * 10 * 4 = 20
  // pixels, and 4.5 * 2 = 9 pixels is too dense, while the 10 pixels of the test above are drawn.
  Params().Drawing().GridStep = 0.5;
  Gpr().KFokno = 10; // 20 pixels a step, still under 1 unit
  DrawGrid(true);
  EXPECT_EQ(Snapshot(), before);
  Params().Drawing().GridStep = 4.5;
  Gpr().KFokno = 0.5; // 9 pixels a step
  DrawGrid(true);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(TQtCanvasTest, XorFiguresDrawnTwiceLeaveTheImage) {
  Params().Colors().SysColor = 0x0000FF;
  QImage before = Snapshot();
  DrawXorLine({1, 1}, {80, 40});
  QImage once = Snapshot();
  EXPECT_NE(once, before);
  DrawXorLine({1, 1}, {80, 40});
  EXPECT_EQ(Snapshot(), before);
  // The figures overlap, which does no harm: inverting a pixel twice restores it in whatever order
  // the figures come. One figure drawn in copy mode, or differently in the second pass, would
  // break the comparison.
  for (int pass = 0; pass < 2; ++pass) {
    DrawXorCross({50, 25});
    DrawXorCrossInCircle({20, 20});
    DrawXorWindowRect({10, 10}, {60, 30});
    DrawXorArrow({5, 5}, {40, 20});
    DrawXorSnapMarker({30, 30});
    DrawXorPointSquare({70, 10});
    DrawLskMarker({10, 10});
    DrawDashedFrame(0, 10, 10, 150, 80);
  }
  EXPECT_EQ(Snapshot(), before);
  // Outside the window nothing is drawn.
  DrawXorLine({-50, 1}, {-10, 40});
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(TQtCanvasTest, CopyModeElementsAndBackground) {
  DrawLinElement(1, 0x000000, 3, nullptr, {0, 25, 100, 25}, 1, 13);
  QImage drawn = Snapshot();
  // The line at y = 25 lies on row 100 - 2 * 25 = 50.
  EXPECT_FALSE(White(drawn, 2, 50));
  DrawTextElement(1, 0x0000FF, StrTxtNew{});
  FillBackground();
  QImage clear = Snapshot();
  EXPECT_TRUE(White(clear, 2, 50));
  EXPECT_TRUE(Image->Canvas()->BrushClear());
}

TEST_F(TQtCanvasTest, PictureAndPdfForms) {
  TQPicturePaintBox2D picture(200, 100);
  Gpr().TekPaintBox = &picture;
  Gpr().TekCanvas = picture.Canvas();
  DrawLinElement(1, 0, 1, nullptr, {0, 0, 50, 25}, 0, 0);
  DrawXorLine({0, 0}, {50, 25}); // no raster operations: left out
  EXPECT_GT(picture.Picture().size(), 0u);
  // Declared before pdf and so destroyed after it: the folder is removed only once the PDF box is
  // gone.
  QTemporaryDir dir;
  TQPdfPaintBox2D pdf(dir.filePath("page.pdf"));
  Gpr().TekPaintBox = &pdf;
  Gpr().TekCanvas = pdf.Canvas();
  DrawLinElement(1, 0, 1, nullptr, {0, 0, 50, 25}, 0, 0);
  // The file is measured only after End has finished the document.
  pdf.End();
  EXPECT_GT(QFileInfo(dir.filePath("page.pdf")).size(), 0);
}

} // namespace
