/*
 * Runs the printing code against a printer that writes down its job instead of printing.
 * SetUpPrinter and ApplyPageSetup turn the printer's measures and the margins into the layout's
 * sheet size, and PrintSheets then sends the sheets that qualify, page by page. The printer notes
 * the order of calls, the lines on each page and the drawing shift at the start of the job.
 * Printing borrows the shared drawing state used for the screen, so the tests also compare that
 * state before and after a run.
 */
#include "druvok/DrvPrint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrvTestSupport.h"
#include "LayoutTestSupport.h"
#include "druvok/DrvLayout.h"

namespace orv::druvok {
namespace {

using test::BoxLayer;

// A printer that records its job.
class TPrinterDouble : public IDrvPrinter {
public:
  int32_t Idx = 0;
  bool Land = false;
  int32_t WMM = 216, HMM = 279, Dpi = 600;
  // Zero in PhysW or PhysH means that the physical size is worked out from the printable size and
  // the offsets.
  int32_t OffX = 50, OffY = 0, PhysW = 0, PhysH = 0;
  bool ToFile = false;
  std::string Doc;
  std::vector<std::string> Job;
  std::vector<int32_t> SdvigAtBegin;
  std::vector<size_t> LinesPerPage;
  test::TRecordingBox Box{5100, 6600};

  int32_t Index() const override { return Idx; }
  std::string Name() const override { return "double"; }
  bool Landscape() const override { return Land; }
  void SetLandscape(bool l) override { Land = l; }
  int32_t PrintableWidthMM() const override { return WMM; }
  int32_t PrintableHeightMM() const override { return HMM; }
  int32_t DpiX() const override { return Dpi; }
  int32_t DpiY() const override { return Dpi; }
  // The cast drops the fraction: 216 mm at 600 dpi is 5102.4, so 5102 pixels.
  int32_t PrintableWidthPx() const override { return static_cast<int32_t>(WMM * Dpi / 25.4); }
  int32_t PrintableHeightPx() const override { return static_cast<int32_t>(HMM * Dpi / 25.4); }
  int32_t OffsetXPx() const override { return OffX; }
  int32_t OffsetYPx() const override { return OffY; }
  // By default the unprintable strip is the same on both sides: 5102 + 2 × 50 = 5202 pixels.
  int32_t PhysicalWidthPx() const override { return PhysW ? PhysW : PrintableWidthPx() + 2 * OffX; }
  int32_t PhysicalHeightPx() const override { return PhysH ? PhysH : PrintableHeightPx() + 2 * OffY; }
  // Entered in the job as well, so a test sees when the output is switched to the file and when it
  // is switched back.
  void SetPrintToFile(bool f) override {
    ToFile = f;
    Job.push_back(f ? "file" : "port");
  }
  bool PrintToFile() const override { return ToFile; }
  void SetDocName(const std::string& n) override { Doc = n; }
  bool BeginDoc() override {
    Job.push_back("begin");
    // The shift has to be caught here, as it is back at 0 once the run is over.
    SdvigAtBegin = {Drv().SdvigX, Drv().SdvigY};
    return true;
  }
  bool NewPage() override {
    // A page is closed by the next page or by the end of the document, so both count its lines
    // first. An aborted job therefore leaves no count for its open page.
    Page();
    Job.push_back("page");
    return true;
  }
  bool EndDoc() override {
    Page();
    Job.push_back("end");
    return true;
  }
  void Abort() override { Job.push_back("abort"); }
  IDrvPaintBox& PaintBox() override { return Box; }
  void Page() {
    LinesPerPage.push_back(Box.Rec.Lines.size());
    // Without this the next page's count would include the lines of the pages before it.
    Box.Rec.Lines.clear();
  }
};

class Print : public test::DrvTest {
protected:
  TPrinterDouble P;
  TDrvPrinterState S;
  TDrvLayout L;
  TDrvLineWidthsMM W;
};

TEST_F(Print, SheetSizeIsThePrintableAreaLessThePageMargins) {
  // Margins are in hundredths of a millimetre. The first and third come off the height, 279 - 5 -
  // 15 = 259, and the second and fourth off the width, 216 - 10 - 0 = 206.
  S.Margins = {500, 1000, 1500, 0};
  SetUpPrinter(&P, S, L);
  EXPECT_EQ(S.PrinterNom, 0);
  EXPECT_EQ(L.ShirL, 216 - 10);
  EXPECT_EQ(L.VysL, 259);
  // The 50 pixel offset at 600 dpi is 2.1 mm, kept as 2 whole millimetres.
  EXPECT_EQ(S.UnprintLeft, 2);
  EXPECT_EQ(S.UnprintRight, 2);
  EXPECT_EQ(S.UnprintTop, 0);
  // Margins wider than the page keep the size.
  S.Margins = {0, 20000, 0, 20000};
  // 200 mm on either side would take 400 mm from a 216 mm page, so the width stays at the 206 mm
  // set before.
  EXPECT_FALSE(ApplyPageSetup(P, S, L, false) && L.ShirL < 0);
  EXPECT_EQ(L.ShirL, 206);
  // Without a printer or with a failing one: A4.
  TDrvLayout none;
  TDrvPrinterState s2;
  SetUpPrinter(nullptr, s2, none);
  EXPECT_EQ(s2.PrinterNom, PrinterNone);
  EXPECT_EQ(none.ShirL, 210);
  // A printable width of 0 marks the printer as failing; the sheet falls back to 210 × 297 as it
  // does without a printer.
  P.WMM = 0;
  SetUpPrinter(&P, s2, none);
  EXPECT_EQ(s2.PrinterNom, PrinterFailed);
  EXPECT_EQ(none.VysL, 297);
}

TEST_F(Print, PageSetupRebuildsTheGrid) {
  SetUpPrinter(&P, S, L);
  ASSERT_TRUE(L.AddImage(BoxLayer(0, 0, 300, 10), "a", 0, 0, 0, 1));
  L.RecalcLayout(true);
  EXPECT_EQ(L.KolX, 2);
  P.WMM = 400;
  // The 300 mm wide image needs two sheets of 216 mm but fits one of 400 mm. The grid is not
  // recalculated by the test, so ApplyPageSetup has to do it.
  EXPECT_TRUE(ApplyPageSetup(P, S, L, false));
  EXPECT_EQ(L.KolX, 1);
  EXPECT_EQ(L.MasLst.size(), 1u);
}

TEST_F(Print, PixelLineWidths) {
  // Widths in millimetres are multiplied by dpi / 25.4 and rounded, with at least one pixel: 0.3 ×
  // 23.62 = 7.09 gives 7, 0.01 × 23.62 = 0.24 gives 1, and 0.5 × 23.62 = 11.8 gives 12.
  struct TCase {
    TDrvLineWidthsMM W;
    double Dpi;
    int16_t Thick, Thin, One;
  } cases[] = {
      {{0.3, 0.1, 0.1, false}, 600, 7, 2, 0},
      {{0.01, 0.01, 0.1, false}, 600, 1, 1, 0},
      {{0.3, 0.1, 0.02, true}, 96, 1, 1, 1},
      {{0.3, 0.1, 0.5, true}, 600, 1, 1, 12},
  };
  for (const TCase& c : cases) {
    // Preset values show which fields a call leaves alone. With one common width the thick and
    // thin values stay at 1, although 0.3 mm at 600 dpi would be 7; without it TolstOne stays at
    // 0.
    Drv().TolstThick = Drv().TolstThin = 1;
    Drv().TolstOne = 0;
    SetPixelLineWidths(c.W, c.Dpi / 25.4);
    EXPECT_EQ(Drv().TolstThick, c.Thick);
    EXPECT_EQ(Drv().TolstThin, c.Thin);
    EXPECT_EQ(Drv().TolstOne, c.One);
    EXPECT_EQ(Drv().OneWidth, c.W.OneWidth ? 1 : 0);
  }
}

// A layout of three sheets in a row with the middle one empty. Image "a" starts at 10 and lies on
// the first sheet, image "b" starts at 210 and lies on the third.
class PrintRun : public Print {
protected:
  test::TRecordingBox Screen{800, 600};
  void SetUp() override {
    Print::SetUp();
    SetPaintBox(&Screen);
    Drv().OknoH1 = 599;
    // A left margin of 10 mm. Less the 2 mm the printer cannot reach, it gives 8 × 600 / 25.4 =
    // 188.98, cut to the shift of 188 pixels checked below.
    S.Margins = {0, 1000, 0, 0};
    SetUpPrinter(&P, S, L);
    // Set after SetUpPrinter, which would otherwise replace the size with the printer's own.
    L.ShirL = 100;
    L.VysL = 100;
    ASSERT_TRUE(L.AddImage(BoxLayer(0, 0, 50, 50), "a", 10, 10, 0, 1));
    auto hidden = BoxLayer(0, 0, 50, 50);
    test::AddTestLine(*hidden, 0, 50, 50, 0, false);
    ASSERT_TRUE(L.AddImage(std::move(hidden), "b", 210, 10, 0, 1));
    L.RecalcLayout(true);
    ASSERT_EQ(L.KolX, 3);
  }
  void TearDown() override {
    // The screen box belongs to the fixture, so the shared pointer to it is cleared before the
    // fixture goes.
    SetPaintBox(nullptr);
    Print::TearDown();
  }
};

TEST_F(PrintRun, EmptySheetsAreSkippedWithoutBlankPagesAndTheScreenStateComesBack) {
  const double pix = Drv().PixMMX;
  const int32_t h1 = Drv().OknoH1;
  const Pnt mn = Drv().OknoMin;
  EXPECT_EQ(PrintSheets(P, S, L, W), TDrvPrintResult::Printed);
  // Two sheets print with one page break between them, so the empty sheet costs no page. The
  // closing "port" resets the file switch even when the job never went to a file.
  EXPECT_EQ(P.Job, (std::vector<std::string>{"begin", "page", "end", "port"}));
  EXPECT_EQ(P.Doc, "Орвел");
  // (10 mm margin − 2 mm unprintable) × 600 / 25.4
  EXPECT_EQ(P.SdvigAtBegin, (std::vector<int32_t>{188, 0}));
  // The second sheet's image has a hidden line that is not printed.
  EXPECT_EQ(P.LinesPerPage, (std::vector<size_t>{1, 1}));
  EXPECT_EQ(Drv().PixMMX, pix);
  EXPECT_EQ(Drv().OknoH1, h1);
  EXPECT_EQ(Drv().OknoMin.xp, mn.xp);
  EXPECT_EQ(Drv().CanvasTek, &Screen.Rec);
  EXPECT_EQ(Drv().SdvigX, 0);
  EXPECT_EQ(Drv().DevFactorX, 1);
  EXPECT_FALSE(S.PrintRunning);
  EXPECT_FALSE(L.Printing);
}

TEST_F(PrintRun, ExcludedAndEmptySheetsAndPrintingToFile) {
  // Sheet 2 is excluded by hand and sheet 1 is empty, which leaves sheet 0 and a job without a
  // page break.
  L.MasLst[2].Pechat = 0;
  S.VFile = true;
  EXPECT_EQ(PrintSheets(P, S, L, W), TDrvPrintResult::Printed);
  EXPECT_EQ(P.Job, (std::vector<std::string>{"file", "begin", "end", "port"}));
  EXPECT_FALSE(P.ToFile);
  // With marking off the empty middle sheet prints too.
  L.MarkEmpty = false;
  P.Job.clear();
  S.VFile = false;
  EXPECT_EQ(PrintSheets(P, S, L, W), TDrvPrintResult::Printed);
  EXPECT_EQ(P.Job, (std::vector<std::string>{"begin", "page", "end", "port"}));
  // Nothing left to print.
  L.MasLst[0].Pechat = L.MasLst[1].Pechat = 0;
  // With nothing to print the printer is not touched at all, so not even the closing "port"
  // appears.
  P.Job.clear();
  EXPECT_EQ(PrintSheets(P, S, L, W), TDrvPrintResult::NothingToPrint);
  EXPECT_TRUE(P.Job.empty());
  TDrvLayout empty;
  EXPECT_EQ(PrintSheets(P, S, empty, W), TDrvPrintResult::NoImages);
}

TEST_F(PrintRun, AStoppedRunAbortsTheJob) {
  int32_t asked = 0;
  // The function returns true to go on: the first call gives 1 < 2, the second 2 < 2 and stops the
  // run before another page is begun.
  EXPECT_EQ(PrintSheets(P, S, L, W, [&] { return ++asked < 2; }), TDrvPrintResult::Stopped);
  EXPECT_EQ(P.Job, (std::vector<std::string>{"begin", "abort", "port"}));
  EXPECT_FALSE(S.PrintRunning);
  EXPECT_EQ(Drv().CanvasTek, &Screen.Rec);
}

TEST_F(PrintRun, SheetNumbersArePrintedOnTheirPages) {
  struct TNumberCanvas : test::TRecordingCanvas {
    std::vector<std::string> Texts;
    void TextOut(int32_t, int32_t, const std::string& t, const std::string&, int32_t) override { Texts.push_back(t); }
  };
  Drv().SheetNumbering.On = 1;
  Drv().SheetNumbering.Caption = "Лист %1 Всего листов %2";
  L.RedrawLayout(false);
  TNumberCanvas c;
  // The box points to a canvas outside the printer, which lets the test read the collected texts
  // after the run.
  struct TBox : IDrvPaintBox {
    TNumberCanvas* C;
    IDrvCanvas& Canvas() override { return *C; }
    int32_t Width() const override { return 100; }
    int32_t Height() const override { return 100; }
    uint32_t Color() const override { return 0xFFFFFF; }
  };
  struct TNumberPrinter : TPrinterDouble {
    TBox B;
    IDrvPaintBox& PaintBox() override { return B; }
  } printer;
  printer.B.C = &c;
  SetUpPrinter(&printer, S, L);
  // SetUpPrinter has just changed the sheet size, so the 100 by 100 grid is set again.
  L.ShirL = L.VysL = 100;
  EXPECT_EQ(PrintSheets(printer, S, L, W), TDrvPrintResult::Printed);
  // Numbers count the sheets that are not empty: the third sheet of the grid is "2" of 2.
  EXPECT_EQ(c.Texts, (std::vector<std::string>{"Лист 1 Всего листов 2", "Лист 2 Всего листов 2"}));
}

} // namespace
} // namespace orv::druvok
