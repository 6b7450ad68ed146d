/*
 * Exercises TDrvLayout, which places drawings as images on a grid of equal sheets, and checks
 * image corners, grid size, sheet numbers, snapping and painting. Images enter through AddImage,
 * or from files through OpenFile and OpenLibraryMember; RecalcLayout then fits the grid to them,
 * and BuildSheets writes the sheet numbers. Code that reads the sheet list or the grid size
 * therefore comes after a recalculation. Numbering, print colours, window size and the paint box
 * are shared state outside the layout, so a test sets what it needs before the call it checks.
 */
#include "druvok/DrvLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DrvTestSupport.h"
#include "LayoutTestSupport.h"
#include "LdwBytes.h"
#include "druvok/DrvText.h"
#include "druvok/DrvTexts.h"

namespace orv::druvok {
namespace {

using test::BoxLayer;
using test::DrvTest;

class Layout : public DrvTest {
protected:
  TDrvLayout L;
  std::vector<std::string> Errors;
  void SetUp() override {
    DrvTest::SetUp();
    L.ShowError = [this](const std::string& t) { Errors.push_back(t); };
  }
  // An image whose placed rectangle starts at (x, y), then the layout
  // recomputed.
  void Add(double w, double h, double x, double y) {
    ASSERT_TRUE(L.AddImage(BoxLayer(0, 0, w, h), "img", x, y, 0, 1));
    L.RecalcLayout(true);
  }
  void Drag(int32_t i, double toX, double toY) {
    const double dx = toX - L.MasIzo[i].Ug1.xp, dy = toY - L.MasIzo[i].Ug1.yp;
    L.MoveImage(i, dx, dy);
    L.MasIzo[i].SmX += dx;
    L.MasIzo[i].SmY += dy;
    L.RecalcLayout(true);
  }
  // The single line is the diagonal of the image, so its ends decide the image's size: 10, 10 to
  // 60, 40 becomes 50 by 30. Slot 5 of the header is the scale and slot 6 the mark size.
  std::string SheetFile(const std::string& name, double x1, double y1, double x2, double y2) {
    test::TLdwBytes f(81);
    std::vector<double> h(10, 0.0);
    h[5] = 1;
    h[6] = 5;
    f.Head(false, h);
    f.Line(x1, y1, x2, y2);
    return test::WriteBytes(test::LayoutTestDir("druvok_layout") + name, f.B);
  }
};

// Ug1 and Ug3 are opposite corners and are checked fully; Ug2 and Ug4 only in the coordinate each
// shares with Ug3.
void ExpectCorners(const TIzo& z, double x1, double y1, double x2, double y2) {
  EXPECT_NEAR(z.Ug1.xp, x1, 1e-9);
  EXPECT_NEAR(z.Ug1.yp, y1, 1e-9);
  EXPECT_NEAR(z.Ug3.xp, x2, 1e-9);
  EXPECT_NEAR(z.Ug3.yp, y2, 1e-9);
  EXPECT_NEAR(z.Ug2.xp, x2, 1e-9);
  EXPECT_NEAR(z.Ug4.yp, y2, 1e-9);
}

TEST_F(Layout, FilesAreAddedLeftToRightLevelWithTheLowestPointAndAFailureIsReportedOnce) {
  L.ShirL = 180;
  L.VysL = 287;
  int32_t recorded = 0;
  L.RecordAdded = [&](int32_t) { ++recorded; };
  const std::string a = SheetFile("a.ldw", 10, 10, 60, 40);
  const std::string b = SheetFile("b.ldw", -5, 0, 15, 20);
  const std::string bad = test::WriteBytes(test::LayoutTestDir("druvok_layout") + "bad.ldw", {1, 2, 3, 4, 5});
  // Each loaded file lands at the right edge of the one before: 0 to 50, 50 to 70, 70 to 120. The
  // sum stays under the sheet width of 180, so the grid keeps one column. The refused file takes
  // no place.
  EXPECT_TRUE(L.OpenFile(a));
  EXPECT_TRUE(L.OpenFile(b));
  EXPECT_FALSE(L.OpenFile(bad));
  // The failure went out through ShowError; the shared error code is already 0 again when the next
  // file is opened.
  EXPECT_EQ(Drv().ErrorCode, 0);
  EXPECT_TRUE(L.OpenFile(a));
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], GetErrorText(9));
  ASSERT_EQ(L.MasIzo.size(), 3u);
  ExpectCorners(L.MasIzo[0], 0, 0, 50, 30);
  ExpectCorners(L.MasIzo[1], 50, 0, 70, 20);
  ExpectCorners(L.MasIzo[2], 70, 0, 120, 30);
  EXPECT_EQ(L.KolX, 1);
  EXPECT_EQ(L.KolY, 1);
  EXPECT_EQ(L.TekIzo, 2);
  EXPECT_EQ(recorded, 3);
  // Same names: the list numbers the copies, the images keep the name.
  EXPECT_EQ(L.ListEntries, (std::vector<std::string>{a, b, a + "(Копия1)"}));
  EXPECT_EQ(L.MasIzo[2].ImjIzo, a);
  EXPECT_TRUE(L.OpenFile(a));
  EXPECT_EQ(L.ListEntries.back(), a + "(Копия2)");
}

TEST_F(Layout, AMissingFileIsAReadingErrorAndAddsNothing) {
  EXPECT_FALSE(L.OpenFile(test::LayoutTestDir("druvok_layout") + "none.ldw"));
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(L.MasIzo.empty());
  EXPECT_EQ(L.TekIzo, -1);
}

TEST_F(Layout, LibraryMembersAreReadFromAPrivateFileThatIsRemoved) {
  namespace fs = std::filesystem;
  const std::string sheet = SheetFile("member.ldw", 0, 0, 40, 30);
  std::vector<std::string> targets;
  std::vector<fs::perms> perms;
  L.ExtractLibraryMember = [&](const std::string& library, const std::string& inner, const std::string& target) {
    EXPECT_EQ(library, "/lib/a.blf");
    EXPECT_EQ(inner, "Шкафы\\s.ldw");
    targets.push_back(target);
    // The permissions are taken inside the callback because the folder is gone once
    // OpenLibraryMember returns.
    perms.push_back(fs::status(fs::path(target).parent_path()).permissions());
    // copy_file throws when the target exists, so the layout must hand over a name that is still
    // free.
    fs::copy_file(sheet, target);
    return true;
  };
  const std::string path = "/lib/a.blf\\\\Шкафы\\s.ldw";
  EXPECT_TRUE(L.OpenLibraryMember(path, 0));
  EXPECT_TRUE(L.OpenLibraryMember(path, 0));
  EXPECT_FALSE(L.OpenLibraryMember(path, -1)); // extracts only
  EXPECT_FALSE(L.OpenLibraryMember("/lib/a.blf\\\\s.txt", 0));
  // Three extractions but two images: -1 extracts without adding, and the .txt member is turned
  // down before any extraction.
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_NE(targets[0], targets[1]);
  for (size_t i = 0; i < targets.size(); ++i) {
    EXPECT_EQ(fs::path(targets[i]).filename(), "Print.ldw");
    EXPECT_EQ(perms[i] & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_FALSE(fs::exists(targets[i]));
    EXPECT_FALSE(fs::exists(fs::path(targets[i]).parent_path()));
  }
  ASSERT_EQ(L.MasIzo.size(), 2u);
  EXPECT_EQ(L.MasIzo[0].ImjIzo, path);
  ExpectCorners(L.MasIzo[1], 40, 0, 80, 30);
}

TEST_F(Layout, TheGridFollowsTheImagesByWholeSheets) {
  // Sheets are 200 by 287. Dragged to x = -30, the image moves by one sheet to 170 and ends at
  // 270, past 200, hence two columns. Dragged to y = -300, it moves up by 574 to 274 and ends at
  // 324, hence two rows.
  struct TCase {
    double W, H, X, Y, ToX, ToY, EndX, EndY;
    int32_t Cols, Rows;
  } cases[] = {
      {100, 50, 0, 0, -30, 10, 170, 10, 2, 1},  // left of the grid: one sheet to the right
      {100, 50, 0, 0, 10, -300, 10, 274, 1, 2}, // below: two sheets up
      {50, 50, 0, 0, 450, 0, 50, 0, 1, 1},      // empty columns at the left are dropped
      {50, 50, 0, 0, 250, 300, 50, 13, 1, 1},   // and empty rows below
      {50, 50, 0, 0, 180, 100, 180, 100, 2, 1}, // across a boundary: two columns
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ToX);
    TDrvLayout l;
    l.ShirL = 200;
    l.VysL = 287;
    ASSERT_TRUE(l.AddImage(BoxLayer(0, 0, c.W, c.H), "i", c.X, c.Y, 0, 1));
    l.RecalcLayout(true);
    const double dx = c.ToX - l.MasIzo[0].Ug1.xp, dy = c.ToY - l.MasIzo[0].Ug1.yp;
    l.MoveImage(0, dx, dy);
    // The offsets are moved by hand along with the corners; RecalcLayout then shifts both by the
    // same whole sheets. Dragged to 450, corner and offset both end at 50.
    l.MasIzo[0].SmX += dx;
    l.MasIzo[0].SmY += dy;
    l.RecalcLayout(true);
    EXPECT_NEAR(l.MasIzo[0].Ug1.xp, c.EndX, 1e-9);
    EXPECT_NEAR(l.MasIzo[0].Ug1.yp, c.EndY, 1e-9);
    EXPECT_NEAR(l.MasIzo[0].SmX, c.EndX, 1e-9);
    EXPECT_NEAR(l.MasIzo[0].SmXt, c.EndX, 1e-9);
    EXPECT_EQ(l.KolX, c.Cols);
    EXPECT_EQ(l.KolY, c.Rows);
    EXPECT_EQ(l.MasLst.size(), static_cast<size_t>(c.Cols * c.Rows));
  }
}

// The coordinates of a damaged file do not ask for more sheets than the
// grid holds: the last count kept and the first one cut.
TEST_F(Layout, TheGridHasAtMostItsSheetsASide) {
  struct TCase {
    double W, H;
    int32_t Cols, Rows;
  } cases[] = {
      {256 * 200.0, 287, 256, 1},
      {256 * 200.0 + 1, 2 * 287, 256, 2},
      {1e23, 1e30, MaxSheetsPerSide, MaxSheetsPerSide},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.W);
    TDrvLayout l;
    l.ShirL = 200;
    l.VysL = 287;
    ASSERT_TRUE(l.AddImage(BoxLayer(0, 0, c.W, c.H), "i", 0, 0, 0, 1));
    // 1e23 / 200 is far beyond int32_t, and converting such a double to an integer is undefined in
    // C++, so the limit has to apply before the conversion.
    l.RecalcLayout(true);
    EXPECT_EQ(l.KolX, c.Cols);
    EXPECT_EQ(l.KolY, c.Rows);
    EXPECT_EQ(l.MasLst.size(), static_cast<size_t>(c.Cols) * static_cast<size_t>(c.Rows));
  }
}

TEST_F(Layout, ImagesWithoutWidthOrHeightOnASheetBoundaryKeepOneColumnAndRow) {
  L.ShirL = 200;
  L.VysL = 287;
  auto vertical = std::make_unique<TOblBufer>();
  // No width, and a height of exactly one sheet: placed at 200, 287, the line touches sheet
  // boundaries with both ends and lies on one along its length.
  test::AddTestLine(*vertical, 0, 0, 0, 287);
  ASSERT_TRUE(L.AddImage(std::move(vertical), "v", 200, 287, 0, 1));
  L.RecalcLayout(true);
  EXPECT_GE(L.KolX, 1);
  EXPECT_GE(L.KolY, 1);
  EXPECT_EQ(L.MasLst.size(), static_cast<size_t>(L.KolX * L.KolY));
  EXPECT_GE(L.SheetAtPoint(L.MasIzo[0].Ug1), 0);
}

TEST_F(Layout, EmptySheetsAreMarkedAndNotNumbered) {
  L.ShirL = 100;
  L.VysL = 100;
  Drv().SheetNumbering.On = 1;
  Drv().SheetNumbering.Caption = "Лист %1 Всего листов %2";
  Add(50, 50, 10, 10);
  Add(50, 50, 210, 10);
  ASSERT_EQ(L.KolX, 3);
  ASSERT_EQ(L.KolY, 1);
  // The images span 10 to 60 and 210 to 260 on sheets 100 wide, so the middle sheet stays empty.
  // Numbers go to filled sheets only, which makes the third sheet number 2 of 2.
  L.BuildSheets(true);
  EXPECT_EQ(L.MasLst[0].Zapoln, 1);
  EXPECT_EQ(L.MasLst[1].Zapoln, 0);
  EXPECT_EQ(L.MasLst[2].Zapoln, 1);
  EXPECT_EQ(L.MasLst[0].NomText, "Лист 1 Всего листов 2");
  EXPECT_EQ(L.MasLst[1].NomText, "");
  EXPECT_EQ(L.MasLst[2].NomText, "Лист 2 Всего листов 2");
  EXPECT_FALSE(L.SheetPrinted(1));
  // Marking off: the empty sheet counts and prints, still without a number.
  L.MarkEmpty = false;
  L.BuildSheets(true);
  // Only the total changes to 3; the running number still skips the empty sheet.
  EXPECT_EQ(L.MasLst[2].NomText, "Лист 2 Всего листов 3");
  EXPECT_EQ(L.MasLst[1].NomText, "");
  EXPECT_TRUE(L.SheetPrinted(1));
  // An image touching a sheet only at a corner still fills it.
  EXPECT_EQ(L.MarkEmptySheets(), 3);
}

TEST_F(Layout, SheetNumberTexts) {
  struct TCase {
    const char* Templ;
    int32_t Number, Count;
    const char* Expected;
  } cases[] = {
      {"%2/%1 %3", 2, 7, "7/2 З-15"},
      {"Стр. %1%1", 4, 9, "Стр. 4%1"},
      {"Лист %1", 3, 9, "Лист 3"},
      {"%4 %5", 1, 1, "Шкаф 28.12.2026"},
  };
  // %1 is the number, %2 the count, and %3 to %5 are the remaining texts in argument order. Only
  // the first %1 is replaced, so "%1%1" with 4 gives "4%1". Day 46384 counted from 30.12.1899 is
  // 28.12.2026.
  for (const TCase& c : cases)
    EXPECT_EQ(FormatSheetNumber(c.Templ, c.Number, c.Count, "З-15", "Шкаф", ShortDateText(46384)), c.Expected);
  EXPECT_EQ(FormatSheetNumber(std::string(300, 'x') + "%1", 1, 1, "", "", "").size(), 255u);
}

TEST_F(Layout, NumberPositionIsTheSameOnScreenAndPrinter) {
  const TLst sheet{100, 200, 300, 487, 1, 1, 0, 0, {}};
  Drv().SheetNumbering.FontSize = 8;
  for (double dpi : {96.0, 600.0}) {
    const double pix = dpi / 25.4;
    Drv().SheetNumbering.Position = 0;
    Drv().SheetNumbering.Alignment = 0;
    Pnt p = L.NumberPosition(sheet, pix, pix, 0);
    EXPECT_NEAR(p.xp, 103, 1e-9);
    // Sheet bottom 200, margin 3 and the font height, 8 / 72 * 25.4 = 2.822 mm, give 205.822 at
    // both resolutions.
    EXPECT_NEAR(p.yp, 205.822, 1e-3);
    Drv().SheetNumbering.Position = 1;
    Drv().SheetNumbering.Alignment = 1;
    // The width is in whole pixels: at 96 dpi, 10 mm is 37.8, cut to 37, or about 9.79 mm. The
    // check below therefore uses w / pix and not 10.
    const int32_t w = static_cast<int32_t>(10 * pix);
    p = L.NumberPosition(sheet, pix, pix, w);
    EXPECT_NEAR(p.xp, 300 - w / pix - 3, 1e-9);
    EXPECT_NEAR(p.yp, 484, 1e-9);
    Drv().SheetNumbering.Alignment = 2;
    EXPECT_NEAR(L.NumberPosition(sheet, pix, pix, 0).xp, 200, 1e-9);
  }
}

TEST_F(Layout, HitTestingAndSnapping) {
  L.ShirL = 200;
  L.VysL = 287;
  Add(100, 100, 0, 0);
  Add(50, 50, 100, 0);
  EXPECT_EQ(L.ImageAtPoint({100, 10}), 0); // on the shared side: the first of equal distances
  EXPECT_EQ(L.ImageAtPoint({140, 25}), 1);
  EXPECT_EQ(L.ImageAtPoint({120, 80}), -1);
  EXPECT_EQ(L.SheetAtPoint({500, 500}), 0); // one sheet: always it
  // The nearest point is the middle of the right side of image 1, which spans 100 to 150 and 0 to
  // 50.
  const Pnt s = L.SnapToImages({149, 26});
  EXPECT_NEAR(s.xp, 150, 1e-9);
  EXPECT_NEAR(s.yp, 25, 1e-9);
  L.TekIzo = 1;
  L.DragArmed = true; // the dragged image is left out
  const Pnt t = L.SnapToImages({149, 26});
  EXPECT_NEAR(t.xp, 100, 1e-9);
  const Pnt u = L.SnapToSheets({198, 140});
  EXPECT_NEAR(u.xp, 200, 1e-9);
  // The middle of the sheet's right side: 287 / 2 = 143.5.
  EXPECT_NEAR(u.yp, 143.5, 1e-9);
  // Deleted images are skipped everywhere.
  L.DragArmed = false;
  L.DeleteImage(1);
  EXPECT_EQ(L.ImageAtPoint({140, 25}), -1);
  EXPECT_EQ(L.ImageCount(), 1);
  // Deletion keeps the slot, so the indices of other images stay valid; ImageCount counts the live
  // ones.
  EXPECT_EQ(L.MasOblIzo.size(), 2u);
}

TEST_F(Layout, RedrawDrawsHiddenElementsSilverAndCrossesExcludedSheets) {
  test::TRecordingBox box(800, 600);
  SetPaintBox(&box);
  Drv().OknoH1 = 599;
  UpdateWindowBounds();
  L.ShirL = 100;
  L.VysL = 100;
  auto layer = BoxLayer(0, 0, 50, 50);
  test::AddTestLine(*layer, 0, 50, 50, 0, false);
  ASSERT_TRUE(L.AddImage(std::move(layer), "x", 0, 0, 0, 1));
  Add(10, 10, 150, 0);
  L.MasLst[0].Pechat = 0;
  L.MakeCurrent(0);
  Drv().PrintBlack = 0;
  box.Rec.Calls.clear();
  L.RedrawLayout(true);
  const auto has = [&](const std::string& call) {
    return std::find(box.Rec.Calls.begin(), box.Rec.Calls.end(), call) != box.Rec.Calls.end();
  };
  EXPECT_TRUE(has("fillrect " + std::to_string(0xFFFFFF)));
  EXPECT_TRUE(has("pen " + std::to_string(DrvHiddenColor) + " 1 copy"));
  // Colours hold red in the low byte. On white, notxor shows the pen's own colour, and a second
  // identical stroke brings the white back.
  EXPECT_TRUE(has("pen " + std::to_string(0x0000FF) + " 1 notxor")); // red cross of the excluded sheet
  EXPECT_TRUE(has("pen " + std::to_string(0xFFFF00) + " 3 notxor")); // frame of the current image
  EXPECT_TRUE(has("pen " + std::to_string(0x123456) + " 1 copy"));
  // "Все черным": every visible element black, hidden ones still silver.
  Drv().PrintBlack = 1;
  // Without this the coloured pen call of the first redraw would still be found.
  box.Rec.Calls.clear();
  L.RedrawLayout(true);
  EXPECT_FALSE(has("pen " + std::to_string(0x123456) + " 1 copy"));
  EXPECT_TRUE(has("pen " + std::to_string(DrvHiddenColor) + " 1 copy"));
  // The shared pointer must not outlive the local box.
  SetPaintBox(nullptr);
}

// Texts of DOS drawings stroke into the scratch buffer without painting;
// the layout paints their strokes, placed, and leaves the buffer empty.
TEST_F(Layout, TextsOfDosDrawingsArePaintedAsTheirStrokes) {
  test::TRecordingBox box(800, 600);
  SetPaintBox(&box);
  Drv().OknoH1 = 599;
  UpdateWindowBounds();
  InstallTextLength();
  auto layer = std::make_unique<TOblBufer>();
  layer->AddText({0x00FF00, 0}, 90, "AB", {0, 0}, 0, 0, 1, 10, 0);
  ASSERT_EQ(layer->Count(), 1);
  ASSERT_TRUE(L.AddImage(std::move(layer), "dos.ldr", 20, 20, 0, 1));
  Drv().PrintBlack = 0;
  box.Rec.Lines.clear();
  L.DrawImage(false, 0, true);
  // A plain frame would give four lines; more means letter strokes.
  ASSERT_GT(box.Rec.Lines.size(), 4u);
  EXPECT_EQ(Drv().ScratchBufer->Count(), 0);
  // Every stroke lies in the placed frame of the text.
  const TIzo& z = L.MasIzo[0];
  for (const auto& l : box.Rec.Lines)
    for (TPixel p : {l.a, l.b}) {
      const Pnt m = ScreenToModel(p.x, p.y);
      // One unit of slack covers the rounding to whole pixels.
      EXPECT_GE(m.xp, z.Ug1.xp - 1);
      EXPECT_LE(m.xp, z.Ug3.xp + 1);
      EXPECT_GE(m.yp, z.Ug1.yp - 1);
      EXPECT_LE(m.yp, z.Ug3.yp + 1);
    }
  SetPaintBox(nullptr);
}

} // namespace
} // namespace orv::druvok
