/*
 * Checks the drawing state behind Drv() and the helpers around it: model-to-pixel conversion,
 * clipping, number and path texts, ini reals, numbered texts, canvas switching and line-end marks.
 * Tests that depend on the window write scale, zoom and origin into that one shared state first,
 * then call the function and compare its answer, the changed state or the calls a TRecordingBox
 * has recorded. Pixel size is set before a box is attached, because the window's size in
 * millimetres is worked out from it. Where one test needs several windows from scratch,
 * ResetDrvState clears what the previous one left, such as the pixel offsets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "../base/BaseTestSupport.h"
#include "DrvTestSupport.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvTexts.h"
#include "formats/OrvIniFiles.h"
#include "platform/UserFolders.h"

using namespace orv;
using namespace orv::druvok;
using namespace orv::druvok::test;

namespace {
constexpr double Pi = std::numbers::pi;

// Writes the window fields directly, without a paint box, so the stored window bounds are not
// recalculated. A model length becomes pixels by multiplying with mstb, kf and pix; x0 and y0 are
// the model point at the lower left, and h1 is the pixel row that y0 falls on, since screen rows
// count downwards.
void SetWindow(double pix, double kf, double mstb, double x0, double y0, int32_t h1) {
  TDrvState& g = Drv();
  g.PixMMX = g.PixMMY = pix;
  g.KFokno = kf;
  g.TekMstb = mstb;
  g.Xokno = x0;
  g.Yokno = y0;
  g.OknoH1 = h1;
}
} // namespace

using DrvGlobals = DrvTest;

TEST_F(DrvGlobals, StartValuesFollowTheTableAndStartUpRunsOnce) {
  const TDrvState& g = Drv();
  EXPECT_EQ(g.EpsRawn, 0.001);
  EXPECT_EQ(g.LangCode, 1049);
  EXPECT_EQ(g.TolstTek, 2.0);
  EXPECT_EQ(g.mas_okno[0].k, 1);
  EXPECT_EQ(g.mas_okno[1].k, 0);
  EXPECT_EQ(g.nom_okno, 1);
  EXPECT_EQ(g.PrintBlack, 1);
  EXPECT_EQ(g.MarkParams.MarkSize, 5.0);
  EXPECT_EQ(g.MarkParams.Slant, 75);
  EXPECT_EQ(g.TextDefaults.Slant, 75);
  EXPECT_EQ(g.ParStrihTek.NaklStrihV, 45);
  EXPECT_EQ(g.SheetNumbering.Caption, "Лист %1 Всего листов %2  Заказ %3 Изделие %4");
  EXPECT_EQ(g.SheetNumbering.NumberEmptySheets, 1);
  EXPECT_EQ(g.ExtensionDistance, 2.0);
  EXPECT_EQ(g.ProgramCode, 0);
  EXPECT_EQ(g.RememberPaths, 1);
  // No scratch buffer exists before start-up; InitDrawingGlobals has to create it before anything
  // can use it.
  EXPECT_FALSE(g.ScratchBufer);

  InitDrawingGlobals();
  ASSERT_TRUE(Drv().ScratchBufer);
  // The raw pointer is kept to prove identity: a second start-up that built a new buffer would
  // leave earlier users with a dangling one.
  TOblBufer* scratch = Drv().ScratchBufer.get();
  EXPECT_FALSE(Drv().ProgDir.empty());
  EXPECT_NE(Drv().ProgDir.back(), '/');
  // A value unlike the start value serves as a marker; start-up running again in full would put it
  // back to 1.
  Drv().KFokno = 3;
  InitDrawingGlobals(); // a second call changes nothing
  EXPECT_EQ(Drv().KFokno, 3);
  EXPECT_EQ(Drv().ScratchBufer.get(), scratch);
}

TEST_F(DrvGlobals, ModelAndScreenConvertWithOffsetsAndHalfToEven) {
  // One model unit is 1 × 2 × 4 = 8 pixels here. For (10, 15) that gives x = 5 × 8 + 3 = 43 and y
  // = 399 - (10 × 8 + 2) = 317, the 3 and 2 being the offsets set below.
  SetWindow(4, 1, 2, 5, 5, 399);
  Drv().SdvigX = 3;
  Drv().SdvigY = 2;
  EXPECT_EQ(ModelToScreen(10, 15), (TPixel{43, 317}));
  // The way back divides the raw pixels: 43 / 8 + 5 = 10.375 and (399 - 317) / 8 + 5 = 15.25. A
  // round trip with offsets set therefore does not return to (10, 15).
  Pnt m = ScreenToModel(43, 317); // offsets are not taken back
  EXPECT_DOUBLE_EQ(m.xp, 10.375);
  EXPECT_DOUBLE_EQ(m.yp, 15.25);

  // Clears the offsets of the first window, which SetWindow does not touch and which would shift
  // the pixels below.
  ResetDrvState();
  SetWindow(1, 1, 1, 0, 0, 100);
  // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4; rounding half up would give 3
  // for the first.
  EXPECT_EQ(ModelToScreen(2.5, 0).x, 2);
  EXPECT_EQ(ModelToScreen(3.5, 0).x, 4);
  EXPECT_EQ(ModelToScreen(0, 1.5).y, 98);

  ResetDrvState();
  SetWindow(3.78, 2, 0.5, 10, 20, 599);
  EXPECT_EQ(ModelToScreen(10, 20), (TPixel{0, 599}));
  m = ScreenToModel(0, 599);
  EXPECT_DOUBLE_EQ(m.xp, 10);
  EXPECT_DOUBLE_EQ(m.yp, 20);
}

TEST_F(DrvGlobals, PointsBeyondThirtyTwoBitPixelsAnswerTheOffWindowPixel) {
  SetWindow(4, 1, 1, 0, 0, 399);
  EXPECT_EQ(ModelToScreen(1e12, 0), (TPixel{-100, -100}));
  EXPECT_EQ(ModelToScreen(0, -1e12), (TPixel{-100, -100}));
  // NaN fails ordinary range comparisons, so it needs to end at the same off-window pixel as the
  // huge values rather than reach the integer conversion.
  EXPECT_EQ(ModelToScreen(NAN, 0), (TPixel{-100, -100}));
  // The last coordinate that fits and the first that does not.
  SetWindow(1, 1, 1, 0, 0, 0);
  // With all factors 1 the model coordinate is the pixel itself, which puts the limit exactly at
  // 2^31 - 1. When one coordinate does not fit, both are replaced by -100.
  EXPECT_EQ(ModelToScreen(2147483647.0, 0).x, 2147483647);
  EXPECT_EQ(ModelToScreen(2147483648.0, 0), (TPixel{-100, -100}));
}

TEST_F(DrvGlobals, ClippingKeepsTheRolesOfTheEnds) {
  // The first case lies on y = x - 7: it enters at y = 0, x = 7 and leaves at x = 10, y = 3. The
  // second is the same segment reversed, and its clipped ends must come back reversed too. The
  // last lies on y = x + 11, which passes the corner (0, 10) outside.
  struct TCase {
    Pnt a, b;
    bool visible;
    Pnt ca, cb;
  } cases[] = {
      {{2, -5}, {12, 5}, true, {7, 0}, {10, 3}},
      {{12, 5}, {2, -5}, true, {10, 3}, {7, 0}},
      {{-5, 20}, {15, 20}, false, {}, {}},
      {{-5, 2}, {-1, 8}, false, {}, {}},         // wholly left
      {{-5, 5}, {15, 5}, true, {0, 5}, {10, 5}}, // across both sides
      {{15, 5}, {-5, 5}, true, {10, 5}, {0, 5}},
      {{1, 1}, {9, 9}, true, {1, 1}, {9, 9}},
      {{0, 10}, {10, 10}, true, {0, 10}, {10, 10}}, // on the boundary
      {{-2, 9}, {2, 13}, false, {}, {}},            // cuts the corner region only
  };
  for (const TCase& c : cases) {
    Pnt a = c.a, b = c.b;
    // Starts as the opposite of the expected answer, so a function that forgot to write the flag
    // would fail.
    bool visible = !c.visible;
    ClipSegmentToRect({0, 0}, {10, 10}, a, b, visible);
    EXPECT_EQ(visible, c.visible) << c.a.xp << "," << c.a.yp;
    // For an invisible segment the ends are left unchecked; callers should not rely on them.
    if (!c.visible) continue;
    EXPECT_NEAR(a.xp, c.ca.xp, 1e-12);
    EXPECT_NEAR(a.yp, c.ca.yp, 1e-12);
    EXPECT_NEAR(b.xp, c.cb.xp, 1e-12);
    EXPECT_NEAR(b.yp, c.cb.yp, 1e-12);
  }
}

TEST_F(DrvGlobals, NumbersAreFormattedAsThePrintProgramShowsThem) {
  // Three decimals at most with trailing zeros dropped, but 0.00314 keeps a fourth one. Magnitudes
  // below 0.001 become "0" without a sign, as -0.0009 shows, while 0.001 itself is still printed.
  const std::pair<double, const char*> fixed[] = {
      {2.0, "2"},         {1234.5678, "1234.568"},
      {0.25, "0.25"},     {0.00314, "0.0031"},
      {-0.5, "-0.5"},     {12.5, "12.5"},
      {3.14159, "3.142"}, {-2.12345, "-2.123"},
      {0.0004, "0"},      {1000, "1000"},
      {0.001, "0.001"},   {-0.0009, "0"},
      {0.5, "0.5"},       {1, "1"},
  };
  for (auto [x, text] : fixed)
    EXPECT_EQ(FormatNumber(x), text) << x;
  // The text has a fixed width: a sign or blank, one digit, the point, 14 decimals, E, the
  // exponent's sign and four exponent digits, 23 characters in all. That is why 1e-300 is no
  // longer than 0.
  EXPECT_EQ(FloatToShortStr(-0.003), "-3.00000000000000E-0003");
  EXPECT_EQ(FloatToShortStr(250), " 2.50000000000000E+0002");
  EXPECT_EQ(FloatToShortStr(1.5), " 1.50000000000000E+0000");
  EXPECT_EQ(FloatToShortStr(0), " 0.00000000000000E+0000");
  EXPECT_EQ(FloatToShortStr(1e-300).size(), 23u);
}

TEST_F(DrvGlobals, CheckRealValueShowsTheKernelsTextsUnderTheErrorCaption) {
  orv::test::TScriptedPresenter presenter;
  double v = 7;
  // The upper limit is passed before the lower one. The comma is read as a decimal separator, so
  // 12,5 is refused for its range and not as a bad number.
  EXPECT_FALSE(CheckRealValue("12,5", v, 10, -0.5));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].pszWindowTitle, "Ошибка");
  // Content and main instruction are joined because the test does not care which of the two dialog
  // fields carries the message.
  EXPECT_EQ(presenter.Shown[0].pszContent + presenter.Shown[0].pszMainInstruction,
            "Значение должно быть в интервале-0.5 - 10");
  EXPECT_EQ(presenter.Shown[0].MainIcon, TD_ERROR_ICON);
  // A refused text leaves the caller's value as it was.
  EXPECT_EQ(v, 7);

  EXPECT_FALSE(CheckRealValue("1x", v, 10, 0));
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[1].pszContent + presenter.Shown[1].pszMainInstruction, "Неверный ввод числа");

  // The limits themselves are inside.
  EXPECT_TRUE(CheckRealValue("10", v, 10, -0.5));
  EXPECT_EQ(v, 10);
  EXPECT_TRUE(CheckRealValue("-0,5", v, 10, -0.5));
  EXPECT_EQ(v, -0.5);
  EXPECT_FALSE(CheckRealValue("10.0001", v, 10, -0.5));
  EXPECT_EQ(presenter.Shown.size(), 3u);
}

TEST_F(DrvGlobals, KeyFilterFileNamesAndFolders) {
  // The first flag admits the minus sign, the second the decimal separator. Point and comma are
  // both turned into DrvDecimalSeparator, digits and backspace pass whatever the flags are, and a
  // refused key comes back as zero.
  EXPECT_EQ(FilterNumberKey('-', false, true), '\0');
  EXPECT_EQ(FilterNumberKey('-', true, false), '-');
  EXPECT_EQ(FilterNumberKey('.', false, true), DrvDecimalSeparator);
  EXPECT_EQ(FilterNumberKey(',', false, true), DrvDecimalSeparator);
  EXPECT_EQ(FilterNumberKey(',', false, false), '\0');
  EXPECT_EQ(FilterNumberKey('\b', false, false), '\b');
  EXPECT_EQ(FilterNumberKey('7', false, false), '7');
  EXPECT_EQ(FilterNumberKey('a', true, true), '\0');

  EXPECT_EQ(MakeValidFileName("a*b?.ldw"), "a_b_.ldw");
  // Drive colon and backslashes survive, so a whole path can be passed; the forward slash is
  // replaced like the other forbidden characters.
  EXPECT_EQ(MakeValidFileName("C:\\x\"<y>/z"), "C:\\x__y__z");

  std::string folder = "kept";
  StoreFileDir(folder, 255, "C:\\Drawings\\Sheets\\one.ldw");
  EXPECT_EQ(folder, "C:\\Drawings\\Sheets");
  // The second argument caps the stored length: the first five characters of the folder are C:\Dr.
  StoreFileDir(folder, 5, "C:\\Drawings\\one.ldw");
  EXPECT_EQ(folder, "C:\\Dr");
  // With remembering switched off the new file's folder is ignored; the old folder stays and just
  // loses its trailing backslash.
  Drv().RememberPaths = 0;
  folder = "D:\\old\\";
  StoreFileDir(folder, 255, "C:\\new\\one.ldw");
  EXPECT_EQ(folder, "D:\\old");
}

TEST_F(DrvGlobals, LongPathsLoseLeadingFoldersThenTheDrive) {
  // One unit per character stands in for a font's text width, so the limits below can be counted
  // by hand: the full path is 32 wide.
  auto width = [](const std::string& s) { return static_cast<int32_t>(s.size()); };
  const std::string path = "C:\\Orvel\\Drawings\\Sheets\\one.ldw";
  EXPECT_EQ(MinimizePathName(path, width, 100), path);
  EXPECT_EQ(MinimizePathName(path, width, 30), "C:\\...\\Drawings\\Sheets\\one.ldw");
  EXPECT_EQ(MinimizePathName(path, width, 22), "C:\\...\\Sheets\\one.ldw");
  // Keeping the drive would still need 14, so it goes as well and 11 remain. At a limit of 3 the
  // bare file name is returned although it is wider than allowed.
  EXPECT_EQ(MinimizePathName(path, width, 12), "...\\one.ldw");
  EXPECT_EQ(MinimizePathName(path, width, 3), "one.ldw");
  EXPECT_EQ(ShortenPathPart("\\"), "");
  EXPECT_EQ(ShortenPathPart("\\a\\b\\"), "\\...\\b\\");
  EXPECT_EQ(ShortenPathPart("...\\b\\"), "...\\");
}

TEST_F(DrvGlobals, IniRealsTakeACommaAndFallBackToTheDefault) {
  const std::string file = std::string(ORV_TEST_OUTPUT_DIR) + "/druvok_ini_reals.ini";
  std::filesystem::create_directories(ORV_TEST_OUTPUT_DIR);
  {
    // Binary mode keeps the CR LF pairs exactly as written on every platform.
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << "[Print]\r\nMargin=12,5\r\nBad=abc\r\nExp=1.5E+0002\r\n";
  }
  TOvIniFile ini(file);
  EXPECT_EQ(ReadIniFloat(ini, "Print", "Margin", 1), 12.5);
  EXPECT_EQ(ReadIniFloat(ini, "Print", "Bad", 3), 3);
  EXPECT_EQ(ReadIniFloat(ini, "Print", "Exp", 0), 150);
  EXPECT_EQ(ReadIniFloat(ini, "Print", "Missing", -0.003), -0.003);
  std::filesystem::remove(file);
}

TEST_F(DrvGlobals, TheApplicationDataFolderIsMadeUnderTheUsersFolder) {
  const std::string root = std::string(ORV_TEST_OUTPUT_DIR) + "/druvok_appdata";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  // The provider is global, so the previous one is kept and put back at the end; otherwise later
  // tests would look for folders through a lambda whose captured root is gone.
  auto old = SetSpecialFolderProvider([&](int csidl) { return csidl == CSIDL_APPDATA ? root : std::string(); });
  const std::string dir = GetAppDataDir();
  EXPECT_EQ(dir, root + "/Orvel8");
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  SetSpecialFolderProvider([](int) { return std::string(); });
  try {
    GetAppDataDir();
    // Reached when no exception was thrown; without it the test would pass silently in that case.
    ADD_FAILURE() << "no folder, no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Can not find application data directory");
  }
  SetSpecialFolderProvider(old);
  EXPECT_FALSE(GetTempDir().empty());
  // The temporary folder ends with a slash, unlike ProgDir, so names can be appended to it
  // directly.
  EXPECT_EQ(GetTempDir().back(), '/');
}

TEST_F(DrvGlobals, NumberedTextsAndTheirReplacement) {
  EXPECT_EQ(GetErrorText(12), "Драйвер принтера работает некорректно.");
  EXPECT_EQ(GetErrorText(6), "Нет информации для работы команды.");
  EXPECT_EQ(GetErrorText(9), "Ошибка в структуре файла.");
  EXPECT_EQ(GetErrorText(5), "");
  EXPECT_EQ(GetErrorText(13), "");
  EXPECT_EQ(GetCommandText(0), "Печать документов");
  EXPECT_EQ(GetCommandText(26), "Разрешить поворот изображений на 90\"?");
  EXPECT_EQ(GetCommandText(32), "Продолжить?");
  EXPECT_EQ(GetCommandText(33), "");
  EXPECT_EQ(GetCommandText(-1), "");
  EXPECT_EQ(GetPromptText(1), "Укажите первую габаритную точку");
  EXPECT_EQ(GetPromptText(6), "Укажите листы, которые не надо печатать");
  EXPECT_EQ(GetPromptText(0), "");
  EXPECT_EQ(GetPromptText(7), "");
  // A given list replaces the old one as a whole, so number 2 has no text any more. The empty list
  // for the prompts leaves the built-in prompts in place.
  LoadCommandTexts({}, {"Print", "OK"}, {});
  EXPECT_EQ(GetCommandText(1), "OK");
  EXPECT_EQ(GetCommandText(2), "");
  EXPECT_EQ(GetPromptText(1), "Укажите первую габаритную точку");
}

TEST_F(DrvGlobals, CanvasParametersAreSavedAndRestoredWithTheWindow) {
  Drv().PixMMX = Drv().PixMMY = 4;
  TRecordingBox boxA(400, 300), boxB(800, 601);
  TParCanvas a, b;
  SetParCanvasPaint(&boxA, a);
  EXPECT_EQ(a.PaintBox, &boxA);
  // The box has 300 rows and the last one is row 299. The height in millimetres comes from that
  // last row, 299 / 4 = 74.75, whereas the width uses all 400 columns.
  EXPECT_EQ(Drv().OknoH1, 299);
  EXPECT_DOUBLE_EQ(Drv().OknoMM.xp, 100);
  EXPECT_DOUBLE_EQ(Drv().OknoMM.yp, 74.75);
  EXPECT_EQ(boxA.Rec.Calls.back(), "brush clear");
  Drv().Xokno = 10;
  Drv().KFokno = 2;
  Drv().mas_okno[3] = {2, 1, 1};
  Drv().nom_okno = 4;
  SaveParamCanvas(&a);
  SaveParamCanvas(nullptr);

  b.PaintBox = &boxB;
  // A canvas never saved brings its own defaults, so nothing of the first canvas's origin, zoom or
  // window stack may leak into it.
  LoadParamCanvas(&b);
  EXPECT_EQ(Drv().PaintBoxTek, &boxB);
  EXPECT_EQ(Drv().Xokno, 0);
  EXPECT_EQ(Drv().KFokno, 1);
  EXPECT_EQ(Drv().nom_okno, 1);
  EXPECT_DOUBLE_EQ(Drv().OknoMax.xp, 200);
  EXPECT_DOUBLE_EQ(Drv().OknoMax.yp, 150);

  LoadParamCanvas(&a);
  EXPECT_EQ(Drv().PaintBoxTek, &boxA);
  EXPECT_EQ(Drv().Xokno, 10);
  EXPECT_EQ(Drv().KFokno, 2);
  EXPECT_EQ(Drv().mas_okno[3].k, 2);
  EXPECT_EQ(Drv().nom_okno, 4);
  EXPECT_DOUBLE_EQ(Drv().OknoMin.xp, 10);
  // Zoom 2 halves the visible width: 10 + 100 / 2 = 60.
  EXPECT_DOUBLE_EQ(Drv().OknoMax.xp, 60);
  // A null canvas is ignored and the current window stays.
  LoadParamCanvas(nullptr);
  EXPECT_EQ(Drv().Xokno, 10);
}

TEST_F(DrvGlobals, FrameRectangleAndPenMoves) {
  Drv().PixMMX = Drv().PixMMY = 1;
  Drv().ColorFrame = 0x0000FF;
  TRecordingBox box(100, 101);
  SetPaintBox(&box);
  DrawFrameRect({10, 10}, {20, 30});
  ASSERT_EQ(box.Rec.Lines.size(), 4u);
  EXPECT_EQ(box.Rec.Lines[0].a, (TPixel{10, 90}));
  EXPECT_EQ(box.Rec.Lines[0].b, (TPixel{20, 90}));
  EXPECT_EQ(box.Rec.Lines[3].b, (TPixel{10, 90}));
  // The frame is drawn with a not-xor pen, so drawing the same frame again removes it from the
  // picture.
  EXPECT_NE(std::find(box.Rec.Calls.begin(), box.Rec.Calls.end(), "pen 255 1 notxor"), box.Rec.Calls.end());
  box.Rec.Lines.clear();
  // At such a width opposite sides would nearly coincide, so a single line joins the two corners:
  // (10, 90) to (11, 70).
  DrawFrameRect({10, 10}, {11, 30}); // one pixel apart in x: one line
  ASSERT_EQ(box.Rec.Lines.size(), 1u);
  EXPECT_EQ(box.Rec.Lines[0].b, (TPixel{11, 70}));
  box.Rec.Lines.clear();
  // True just sets the pen position; false draws to the point, but skips it when it rounds to the
  // pixel the pen is already on, as 5.2 does.
  MoveLineTo(true, 5, 5);
  MoveLineTo(false, 5, 5); // the same pixel: nothing drawn
  MoveLineTo(false, 5.2, 5.2);
  EXPECT_TRUE(box.Rec.Lines.empty());
  MoveLineTo(false, 6, 5);
  EXPECT_EQ(box.Rec.Lines.size(), 1u);
}

namespace {

// The strokes of one mark as pixel segments, both ends sorted.
std::vector<std::pair<TPixel, TPixel>> MarkLines(int32_t kind, const LIN& seg, double b, Pnt at) {
  TRecordingBox box(1000, 1001);
  // The box has to be attached before the bounds are updated, and both before drawing. At 10
  // pixels per millimetre its last row, 1000, puts the model point (40, 40) at pixel (400, 600).
  SetPaintBox(&box);
  UpdateWindowBounds();
  DrawLineEnd(kind, seg, b, at.xp, at.yp);
  std::vector<std::pair<TPixel, TPixel>> out;
  for (auto& l : box.Rec.Lines) {
    auto a = l.a, c = l.b;
    if (std::tie(c.x, c.y) < std::tie(a.x, a.y)) std::swap(a, c);
    out.push_back({a, c});
  }
  // Sorting ends and strokes removes drawing order and direction, so two marks compare equal when
  // they cover the same segments.
  std::sort(out.begin(), out.end(), [](auto& p, auto& q) {
    return std::tie(p.first.x, p.first.y, p.second.x, p.second.y) <
           std::tie(q.first.x, q.first.y, q.second.x, q.second.y);
  });
  return out;
}

} // namespace

TEST_F(DrvGlobals, MarksOfKindThreeAndEightIgnoreTheEndAndTheDirection) {
  Drv().PixMMX = Drv().PixMMY = 10;
  const LIN seg{20, 20, 60, 50};
  EXPECT_EQ(MarkLines(3, seg, 0, {40, 40}), MarkLines(3, seg, Pi, {40, 40}));
  EXPECT_EQ(MarkLines(3, seg, 0, {40, 40}).size(), 2u);
  auto up = MarkLines(8, seg, Pi, {40, 40});
  // Another segment and the other end give the same strokes, so this kind is placed by its point
  // alone.
  EXPECT_EQ(up, MarkLines(8, LIN{60, 10, 20, 30}, 0, {40, 40}));
  ASSERT_EQ(up.size(), 2u);
  // A stroke of 5 mm straight up (50 pixels) and one of 3 mm to the left.
  EXPECT_EQ(up[1].first, (TPixel{400, 550}));
  EXPECT_EQ(up[1].second, (TPixel{400, 600}));
  EXPECT_EQ(up[0].first, (TPixel{370, 550}));
  // A degenerate segment draws nothing.
  EXPECT_TRUE(MarkLines(1, LIN{1, 1, 1, 1}, 0, {1, 1}).empty());
  EXPECT_TRUE(MarkLines(16, seg, 0, {40, 40}).empty());
}

TEST_F(DrvGlobals, MarkLengthsArePaperMillimetres) {
  Drv().PixMMX = Drv().PixMMY = 10;
  const LIN seg{0, 50, 90, 50};
  // An arrow at scale 1: strokes of 5 mm.
  auto at1 = MarkLines(1, seg, Pi, {90, 50});
  ASSERT_EQ(at1.size(), 2u);
  // At scale 2 the same paper length is half as long in the model, which
  // the window shows twice as large: the same pixels about the mark.
  Drv().TekMstb = 2;
  auto at2 = MarkLines(1, LIN{0, 25, 45, 25}, Pi, {45, 25});
  EXPECT_EQ(at1, at2);
  // The filled triangle of kind 131 keeps its model size.
  TRecordingBox box(1000, 1001);
  SetPaintBox(&box);
  UpdateWindowBounds();
  DrawLineEnd(131, LIN{0, 25, 45, 25}, Pi, 45, 25);
  ASSERT_EQ(box.Rec.Polygons.size(), 1u);
  EXPECT_EQ(box.Rec.Polygons[0][0].y - box.Rec.Polygons[0][2].y, 100); // 5 model mm × 2 × 10 px
  // The brush is set to white again after the filling, so later shapes do not inherit the fill
  // colour.
  EXPECT_EQ(box.Rec.Calls.back(), "brush 16777215");
}
