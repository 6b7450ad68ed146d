/*
 * Checks how line types are shown in Qt lists: their pictures, the coloured drawing of an item,
 * the widths of combo and list boxes, picking a grid cell by mouse position, and the screen
 * resolution. Pictures and items are judged by counting pixels of an exact colour in an image. The
 * drawing helper takes its colours from the table passed to it, here the one in the shared state
 * Gpr, which the fixture resets before and after each test. The Qt application has to exist before
 * any widget is made, so the fixture asks for it first.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
#include <QWidget>

#include "../../base/forms/QtFormsTestSupport.h"
#include "draw2d/forms/LineTypeLists.h"
#include "draw2d/gprdat.Helpers.h"
#include "draw2d/gprdat.h"

using namespace orv;
using orv::test::TQtFormsEnvironment;

namespace {
class LineTypeLists : public ::testing::Test {
protected:
  void SetUp() override {
    TQtFormsEnvironment::App();
    Gpr().Reset();
  }
  void TearDown() override { Gpr().Reset(); }
};

// Counts exact matches only; the mixed shades of a smoothed edge belong to no colour.
int CountPixels(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      n += img.pixel(x, y) == colour;
  return n;
}
} // namespace

TEST_F(LineTypeLists, TenPicturesOfBlackLinesOnWhite) {
  std::vector<QImage> pics;
  for (int n = 0; n <= 9; ++n) {
    QImage img = LoadBitmapTL(n);
    ASSERT_FALSE(img.isNull()) << n;
    EXPECT_EQ(img.size(), QSize(LineTypePictureWidth, LineTypePictureHeight));
    int black = CountPixels(img, qRgb(0, 0, 0));
    EXPECT_GT(black, 10) << n;
    // Black and white together need only cover more than half of the picture, which leaves room
    // for smoothed edges.
    EXPECT_EQ(black + CountPixels(img, qRgb(255, 255, 255)) > img.width() * img.height() / 2, true) << n;
    pics.push_back(img);
  }
  // Every line type looks different.
  for (size_t a = 0; a < pics.size(); ++a)
    for (size_t b = a + 1; b < pics.size(); ++b)
      EXPECT_NE(pics[a], pics[b]) << a << " " << b;
  // The thick solid line has more black than the thin one, the dashed less.
  EXPECT_GT(CountPixels(pics[0], qRgb(0, 0, 0)), CountPixels(pics[1], qRgb(0, 0, 0)));
  EXPECT_LT(CountPixels(pics[2], qRgb(0, 0, 0)), CountPixels(pics[1], qRgb(0, 0, 0)));
  // Numbers outside 0 to 9 give a null image.
  EXPECT_TRUE(LoadBitmapTL(10).isNull());
  EXPECT_TRUE(LoadBitmapTL(-1).isNull());
  EXPECT_EQ(ItemHeightTL(), LineTypePictureHeight + 2);
}

TEST_F(LineTypeLists, ItemsTakeTheColourOfTheirLineType) {
  // Colours are stored with red in the lowest byte, so 0x0000FF is red here while qRgb takes red
  // first.
  Gpr().TablColor[0] = {0x0000FF, false}; // red, the auxiliary type
  Gpr().TablColor[3] = {0xFF0000, false}; // blue, line type 3 at item 2
  QImage canvas(200, 20, QImage::Format_RGB32);
  auto draw = [&](int item) {
    canvas.fill(Qt::white);
    // The painter ends with the lambda, before the pixels are read.
    QPainter p(&canvas);
    p.setBrush(Qt::white);
    DrawItemTLColor(p, item, QRect(0, 0, 200, 20), Gpr().TablColor, false, false);
  };
  // Items and line types are shifted: item 2 shows type 3 and item 9 shows type 0, both of which
  // fit (item + 1) % 10.
  draw(2);
  EXPECT_GT(CountPixels(canvas, qRgb(0, 0, 255)), 10);
  EXPECT_EQ(CountPixels(canvas, qRgb(255, 0, 0)), 0);
  draw(9);
  EXPECT_GT(CountPixels(canvas, qRgb(255, 0, 0)), 10);
  EXPECT_EQ(CountPixels(canvas, qRgb(0, 0, 255)), 0);
  // The picture sits 4 pixels from the left, centred.
  int left = 200;
  // The canvas still holds item 9, so the search for the leftmost pixel looks for red.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 200; ++x)
      if (canvas.pixel(x, y) == qRgb(255, 0, 0)) left = std::min(left, x);
  EXPECT_GE(left, 4);
  // The line may begin a few pixels inside its picture, hence a range instead of exactly 4.
  EXPECT_LT(left, 10);
  // Anything but items 0..9 draws nothing.
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    DrawItemTLColor(p, 10, QRect(0, 0, 200, 20), Gpr().TablColor, true, true);
  }
  EXPECT_EQ(CountPixels(canvas, qRgb(255, 255, 255)), 200 * 20);
}

TEST_F(LineTypeLists, ComboListAndGridHelpers) {
  QWidget window;
  auto* box = new QComboBox(&window);
  InitLineTypeCombo(box);
  ASSERT_EQ(box->count(), 10);
  EXPECT_EQ(box->itemText(0).toStdString(), "Сплошная толстая основная");
  EXPECT_EQ(box->itemText(9).toStdString(), "Вспомогательная");
  // Made narrower than its texts, so the width returned cannot simply be that of the box.
  box->resize(40, 20);
  int w = SetComboDropWidth(box);
  QFontMetrics fm(box->font());
  // Item 6 sets the width, as the widest text, with 20 pixels added.
  EXPECT_EQ(w, fm.horizontalAdvance(box->itemText(6)) + 20);
  QComboBox alone;
  // This box has neither a parent nor items, and the answer is 0.
  EXPECT_EQ(SetComboDropWidth(&alone), 0);

  QListWidget list;
  list.addItems({"a", "a much longer line of the list"});
  int extent = SetListBoxExtent(&list);
  EXPECT_GE(extent, QFontMetrics(list.font()).horizontalAdvance("a much longer line of the list"));

  QTableWidget grid(5, 4);
  grid.resize(400, 300);
  // Shown first so that the rows and columns are laid out before their positions are asked for.
  grid.show();
  grid.setCurrentCell(0, 0);
  // Two pixels past the cell's edge, so the point lies within the cell and not on the grid line.
  int x = grid.columnViewportPosition(2) + 2, y = grid.rowViewportPosition(2) + 2;
  GridMouseToCell(&grid, x, y);
  EXPECT_EQ(grid.currentRow(), 2);
  EXPECT_EQ(grid.currentColumn(), 2);
  GridMouseToCell(&grid, grid.columnViewportPosition(0) + 2, grid.rowViewportPosition(3) + 2);
  EXPECT_EQ(grid.currentColumn(), 2); // column 0 is not a data column
  // A point outside the cells changes nothing; row 2 is still the current one.
  GridMouseToCell(&grid, 5000, 5000);
  EXPECT_EQ(grid.currentRow(), 2);
}

TEST_F(LineTypeLists, ScreenSizeComesFromThePrimaryScreen) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  InitEkranMMFromScreen();
  QSizeF mm = screen->physicalSize();
  // Some screens report no physical size; the width is then taken as 275 mm.
  if (mm.width() > 0 && mm.height() > 0)
    EXPECT_DOUBLE_EQ(Gpr().PixMMX, screen->size().width() / mm.width());
  else
    EXPECT_DOUBLE_EQ(Gpr().PixMMX, screen->size().width() / 275.0);
  // Empty metrics go back in, because a later Reset computes from the metrics given last.
  InitEkranMM({});
}
