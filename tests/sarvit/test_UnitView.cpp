// The viewer's view rules on the print kernel's state and a drawing buffer:
// fit, zoom about the mouse with its limits, rectangle zoom, pan, and the
// files it reads or refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../druvok/DrvTestSupport.h"
#include "SarvitTestSupport.h"
#include "druvok/TypeEl.h"
#include "sarvit/UnitView.h"

namespace orv::sarvit {
namespace {

using namespace druvok;
using test::SarvitTest;
namespace fs = std::filesystem;

// Drives a TSarvitView over an area of 200 by 150 mm and checks the view it leaves in the shared
// kernel state of Drv(): the origin in Xokno and Yokno, the scale in KFokno. Fits, zooms, pans and
// file reads all end in these values, so a test may set them directly before a call. Because other
// windows draw through the same state, Keep, Resume and TViewAction save and restore the viewer's
// own copy. The later tests cover the rules for file names and masks, and the start of the print
// program, for which a small script stands in and records its arguments.
class ViewRules : public SarvitTest {
protected:
  void SetUp() override {
    SarvitTest::SetUp();
    View = std::make_unique<TSarvitView>();
    Drv().OknoMM = {200, 150};
    // The pixel row of the area's lower edge. Pixel rows count downwards and model y upwards, so
    // at scale 1 row 110 is model y 150 - 110 = 40.
    Drv().OknoH1 = 150;
  }
  void TearDown() override {
    View.reset();
    SarvitTest::TearDown();
  }
  void AddExtents(Pnt a, Pnt b) { View->Bufer().AddLine({0, 0}, 1, 0, 0, -1, {a.xp, a.yp, b.xp, b.yp}); }
  std::unique_ptr<TSarvitView> View;
};

TEST_F(ViewRules, StartsAsTheViewerStarts) {
  const TDrvState& g = Drv();
  EXPECT_EQ(View->MouseMode(), MousePan);
  EXPECT_EQ(g.KFokno, 1);
  EXPECT_EQ(g.UnitFactor, 1);
  EXPECT_EQ(g.EpsRawn, 0.001);
  EXPECT_EQ(g.TolstThick, 2);
  EXPECT_EQ(g.TolstThin, 1);
  EXPECT_EQ(g.TolstThird, 1);
}

TEST_F(ViewRules, FitAllThenRectangle) {
  AddExtents({10, 20}, {110, 70});
  View->FitAll();
  EXPECT_DOUBLE_EQ(Drv().Xokno, 10);
  EXPECT_DOUBLE_EQ(Drv().Yokno, 20);
  EXPECT_DOUBLE_EQ(Drv().KFokno, 2); // min(200/100, 150/50)
  View->SetMouseMode(MouseZoomRect);
  View->ZoomToRect({60, 35}, {10, 10});
  EXPECT_DOUBLE_EQ(Drv().Xokno, 10);
  EXPECT_DOUBLE_EQ(Drv().Yokno, 10);
  EXPECT_DOUBLE_EQ(Drv().KFokno, 4); // min(200/50, 150/25)
  EXPECT_EQ(View->MouseMode(), MousePan);
}

TEST_F(ViewRules, FitGivesAnAxisOfNoExtentItsWholeSide) {
  // A vertical line: its width contributes W itself, not a division by 0.
  AddExtents({5, 0}, {5, 300});
  View->FitAll();
  // Width 0 counts as the ratio 200, height 300 gives 150/300 = 0.5, and the smaller ratio wins.
  EXPECT_DOUBLE_EQ(Drv().KFokno, 0.5);
  EXPECT_DOUBLE_EQ(Drv().Xokno, 5);
  // A horizontal one, shorter than the area is high: its height gives H.
  View->Bufer().AllClear();
  AddExtents({0, 8}, {400, 8});
  View->FitAll();
  EXPECT_DOUBLE_EQ(Drv().KFokno, 0.5);
  // Tells that the first line is gone: with it the lowest y would be 0, while the scale would be
  // 0.5 either way.
  EXPECT_DOUBLE_EQ(Drv().Yokno, 8);
}

TEST_F(ViewRules, FitOfAnEmptyBufferIsTheStartView) {
  Drv().KFokno = 8;
  Drv().Xokno = 3;
  View->FitAll();
  EXPECT_EQ(Drv().KFokno, 1);
  EXPECT_EQ(Drv().Xokno, 0);
  EXPECT_TRUE(std::isfinite(Drv().OknoMax.xp));
}

TEST_F(ViewRules, RectangleOfNoSizeChangesNothingAndReturnsToPan) {
  AddExtents({10, 20}, {110, 70});
  View->FitAll();
  // Both pairs have sides below the tolerance of 0.001, namely 0 and 0.0009. The mode is set anew
  // for each pair because a refused rectangle also returns to pan.
  for (const auto& [a, b] : std::vector<std::pair<Pnt, Pnt>>{{{30, 30}, {30, 30}}, {{30, 30}, {30.0009, 30.0009}}}) {
    View->SetMouseMode(MouseZoomRect);
    View->ZoomToRect(a, b);
    EXPECT_DOUBLE_EQ(Drv().KFokno, 2);
    EXPECT_DOUBLE_EQ(Drv().Xokno, 10);
    EXPECT_EQ(View->MouseMode(), MousePan);
  }
  // One side at the tolerance is a rectangle: the other side decides.
  View->ZoomToRect({10, 30}, {60, 30.001});
  // The side of 50 gives 200/50 = 4, the smaller ratio. ZoomToRect does not need the rectangle
  // mode: the loop has left the mode at pan.
  EXPECT_DOUBLE_EQ(Drv().KFokno, 4);
}

TEST_F(ViewRules, RectangleByClicks) {
  View->SetMouseMode(MouseZoomRect);
  // Nothing shown: a click starts no rectangle.
  EXPECT_FALSE(View->RectClick({0, 0}));
  EXPECT_FALSE(View->RectStarted());
  AddExtents({0, 0}, {200, 150});
  View->FitAll(); // KFokno 1, origin 0, one pixel per mm
  EXPECT_FALSE(View->RectClick({10, 140}));
  EXPECT_TRUE(View->RectStarted());
  // Cancelling drops the first corner but keeps the mode, so the next click starts a new rectangle
  // instead of ending the old one.
  View->CancelRect();
  EXPECT_FALSE(View->RectStarted());
  EXPECT_EQ(View->MouseMode(), MouseZoomRect);
  View->RectClick({10, 140});              // model (10, 10)
  EXPECT_TRUE(View->RectClick({60, 115})); // model (60, 35)
  EXPECT_DOUBLE_EQ(Drv().Xokno, 10);
  EXPECT_DOUBLE_EQ(Drv().Yokno, 10);
  EXPECT_DOUBLE_EQ(Drv().KFokno, 4);
  EXPECT_EQ(View->MouseMode(), MousePan);
}

TEST_F(ViewRules, ZoomAboutTheMouseWithItsLimits) {
  Drv().OknoMM = {200, 100};
  EXPECT_TRUE(View->ZoomAbout(2, {50, 40}));
  EXPECT_DOUBLE_EQ(Drv().KFokno, 2);
  // The origin moves to p - (p - origin) / factor, here 50 - 50/2 = 25 and 40 - 40/2 = 20, which
  // keeps the point under the mouse in place.
  EXPECT_DOUBLE_EQ(Drv().Xokno, 25);
  EXPECT_DOUBLE_EQ(Drv().Yokno, 20);
  for (int i = 2; i <= 16; ++i)
    EXPECT_TRUE(View->ZoomAbout(2, {50, 40})) << i;
  EXPECT_DOUBLE_EQ(Drv().KFokno, 65536); // 100 / 65536 above 0.001
  const double x = Drv().Xokno;
  // The limits go by the shorter side, here the height of 100: the width would still show
  // 200/131072, about 0.0015, which is above 0.001. A refused step returns false and changes
  // neither scale nor origin.
  EXPECT_FALSE(View->ZoomAbout(2, {50, 40})); // 100 / 131072 below it
  EXPECT_DOUBLE_EQ(Drv().KFokno, 65536);
  EXPECT_DOUBLE_EQ(Drv().Xokno, x);

  Drv().KFokno = 1;
  for (int i = 1; i <= 9; ++i)
    EXPECT_TRUE(View->ZoomAbout(0.5, {0, 0})) << i;
  // This is 1/512. The width shown is then already 102400, over 90000, and the step was still
  // allowed, since the height counts.
  EXPECT_DOUBLE_EQ(Drv().KFokno, 0.001953125); // 51200 visible
  EXPECT_FALSE(View->ZoomAbout(0.5, {0, 0}));  // 102400 above 90000
  EXPECT_DOUBLE_EQ(Drv().KFokno, 0.001953125);
}

TEST_F(ViewRules, ZoomUsesTheLastMousePosition) {
  // One pixel per mm, OknoH1 150: pixel (50, 110) is model (50, 40).
  View->SetLastMouse({50, 110});
  EXPECT_TRUE(View->Zoom(2));
  EXPECT_DOUBLE_EQ(Drv().Xokno, 25);
  EXPECT_DOUBLE_EQ(Drv().Yokno, 20);
  const Pnt p = ScreenToModel(50, 110);
  EXPECT_NEAR(p.xp, 50, 1e-12); // the point under the mouse stays there
  EXPECT_NEAR(p.yp, 40, 1e-12);
}

TEST_F(ViewRules, PanMovesTheOriginByTheDrag) {
  Drv().KFokno = 2;
  View->PanPress({100, 100});
  View->PanMove({120, 90});
  EXPECT_TRUE(View->Dragging());
  EXPECT_EQ(View->DragOffset(), (TPixel{20, -10}));
  EXPECT_TRUE(View->PanRelease({120, 90}));
  // The drawing follows the mouse: right by 10 mm, up by 5 mm.
  EXPECT_DOUBLE_EQ(Drv().Xokno, -10);
  EXPECT_DOUBLE_EQ(Drv().Yokno, -5);
  View->PanPress({5, 5});
  EXPECT_FALSE(View->PanRelease({5, 5}));
  EXPECT_DOUBLE_EQ(Drv().Xokno, -10);
}

TEST_F(ViewRules, AreaSizeGivesTheModelSize) {
  Drv().PixMMX = Drv().PixMMY = 4;
  View->SetAreaSize(800, 401);
  EXPECT_DOUBLE_EQ(Drv().OknoMM.xp, 200);
  EXPECT_DOUBLE_EQ(Drv().OknoMM.yp, 100); // the height less one pixel
  EXPECT_EQ(Drv().OknoH1, 400);
}

TEST_F(ViewRules, AnActionPutsTheViewersOwnViewBack) {
  View->SetAreaSize(200, 151);
  Drv().KFokno = 2;
  Drv().Xokno = 10;
  // Keep stores the state as it is now, so it has to follow the changes above.
  View->Keep();
  // Another window draws through the kernel's state in between.
  Drv().KFokno = 7;
  Drv().Xokno = Drv().Yokno = -3;
  Drv().TekMstb = 5;
  Drv().OknoMM = {40, 30};
  Drv().OknoH1 = 30;
  {
    // The outermost action puts the kept view back into the shared state when it is built, and
    // keeps the state again when it ends.
    const TViewAction outer(*View);
    EXPECT_DOUBLE_EQ(Drv().KFokno, 2);
    EXPECT_DOUBLE_EQ(Drv().Xokno, 10);
    EXPECT_DOUBLE_EQ(Drv().Yokno, 0);
    EXPECT_DOUBLE_EQ(Drv().TekMstb, 1);
    EXPECT_DOUBLE_EQ(Drv().OknoMM.xp, 200);
    EXPECT_EQ(Drv().OknoH1, 150);
    // An inner action leaves what the outer one changed.
    Drv().KFokno = 4;
    // If this one restored too, the scale would fall back to 2 and the change in progress would be
    // lost.
    const TViewAction inner(*View);
    EXPECT_DOUBLE_EQ(Drv().KFokno, 4);
  }
  Drv().KFokno = 9;
  View->Resume();
  EXPECT_DOUBLE_EQ(Drv().KFokno, 4) << "kept by the outermost action";
}

TEST_F(ViewRules, RedrawPaintsEveryElementOnTheFilledArea) {
  AddExtents({0, 0}, {100, 50});
  View->Bufer().AddCircle({0, 0}, 1, {50, 25, 10}, -1);
  druvok::test::TRecordingBox box(201, 151);
  SetPaintBox(&box);
  View->FitAll();
  View->Redraw();
  // The kernel was given the address of a local object. It is taken back before the checks, since
  // a failing ASSERT leaves the function at once.
  SetPaintBox(nullptr);
  ASSERT_FALSE(box.Rec.Calls.empty());
  EXPECT_NE(std::find(box.Rec.Calls.begin(), box.Rec.Calls.end(), "fillrect 16777215"), box.Rec.Calls.end());
  EXPECT_FALSE(box.Rec.Lines.empty());
}

// ---- files ----

TEST_F(ViewRules, ShowsASheetFittedAndClearsTheErrorLine) {
  const std::string bad = Write("bad.ldw", {1, 2, 3});
  EXPECT_FALSE(View->ShowFile(bad));
  EXPECT_EQ(View->Bufer().Count(), 0);
  EXPECT_EQ(View->StatusText(), "Ошибка в структуре файла. " + bad);
  EXPECT_EQ(Drv().ErrorCode, 0);

  const std::string good = Write("good.ldw", test::SquareSheet(10, 20, 50));
  EXPECT_TRUE(View->ShowFile(good));
  EXPECT_EQ(View->Bufer().Count(), 4);
  EXPECT_EQ(View->StatusText(), "");
  EXPECT_DOUBLE_EQ(Drv().Xokno, 10);
  EXPECT_DOUBLE_EQ(Drv().KFokno, 3); // min(200/50, 150/50)
}

TEST_F(ViewRules, DosSheetIsReadThroughTheFallback) {
  TOblBufer source;
  source.AddLine({0, 0}, 1, 0, 0, -1, {0, 0, 40, 30});
  source.AddLine({0, 0}, 1, 0, 0, -1, {40, 30, 80, 0});
  const std::string file = (Dir / "plan.ldr").string();
  SaveDosDrawing(file, source);
  EXPECT_TRUE(View->ShowFile(file));
  EXPECT_EQ(View->Bufer().Count(), 2);
  EXPECT_EQ(View->Bufer().Item(0)->nom, ekLine);
  EXPECT_DOUBLE_EQ(Drv().KFokno, 2.5); // min(200/80, 150/30)
}

TEST_F(ViewRules, ProgramFilesAreNeverRead) {
  AddExtents({0, 0}, {10, 10});
  for (const char* name : {"setup.exe", "a.DLL", "b.Com"}) {
    // The content is a good sheet, so only the name can be the reason for the refusal, whatever
    // its letter case.
    const std::string file = Write(name, test::SquareSheet());
    EXPECT_TRUE(IsProgramFile(file)) << name;
    EXPECT_FALSE(View->ShowFile(file)) << name;
    EXPECT_EQ(View->Bufer().Count(), 1) << name; // the drawing shown stays
  }
  EXPECT_FALSE(IsProgramFile("a.exe.ldw"));
  EXPECT_FALSE(IsProgramFile("exe"));
}

TEST_F(ViewRules, OldLibrarySignatureOfTheFirstBytes) {
  const std::string lib = Write("a.blf", test::OldLibrary({{"root", 0, 0, {}}}));
  EXPECT_TRUE(IsOldLibraryFile(lib));
  // A drawing named .blf, a wrong signature, a signature cut short.
  EXPECT_FALSE(IsOldLibraryFile(Write("b.blf", test::SquareSheet())));
  EXPECT_FALSE(IsOldLibraryFile(Write("c.blf", test::OldLibrary({{"root", 0, 0, {}}}, "*Библиотека Чертежей ОРВЕЛ"))));
  std::vector<uint8_t> cut = test::OldLibrary({{"root", 0, 0, {}}});
  cut.resize(20);
  EXPECT_FALSE(IsOldLibraryFile(Write("d.blf", cut)));
  EXPECT_FALSE(IsOldLibraryFile(Write("e.blf", {})));
  EXPECT_FALSE(IsOldLibraryFile((Dir / "missing.blf").string()));
}

TEST_F(ViewRules, ABlfThatIsNoLibraryIsReadAsADrawingAndFails) {
  std::vector<uint8_t> bytes = test::OldLibrary({{"root", 0, 0, {}}}, "*Not a library*");
  const std::string file = Write("x.blf", bytes);
  ASSERT_FALSE(IsOldLibraryFile(file));
  EXPECT_FALSE(View->ShowFile(file));
  EXPECT_EQ(View->Bufer().Count(), 0);
}

TEST_F(ViewRules, ShowBytesFailureKeepsTheView) {
  Drv().KFokno = 5;
  Drv().Xokno = 7;
  const std::vector<uint8_t> junk(300, 0x41);
  EXPECT_FALSE(View->ShowBytes(junk, 0, 0));
  EXPECT_EQ(Drv().KFokno, 5);
  EXPECT_EQ(Drv().Xokno, 7);
  EXPECT_EQ(Drv().ErrorCode, 0);
}

// ---- the file panel's rules ----

TEST(FileRules, FileLineTarget) {
  struct TCase {
    const char* Typed;
    const char* Expected;
  };
  // The typed text is trimmed and gets .ldw added unless it already ends in that, in either letter
  // case; other extensions stay part of the name. Nothing but blanks gives an empty target,
  // without the folder.
  const TCase cases[] = {
      {"abc", "/d/abc.ldw"},
      {"  abc \t", "/d/abc.ldw"},
      {"abc.LDW", "/d/abc.LDW"},
      {"plan.frw", "/d/plan.frw.ldw"},
      {"plan.ldr", "/d/plan.ldr.ldw"},
      {"", ""},
      {"   ", ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FileLineTarget(c.Typed, "/d/"), c.Expected) << c.Typed;
}

TEST(FileRules, MaskSplitAndMatch) {
  std::string a, b;
  SplitFileMask("*.ldw;*.ldr", a, b);
  EXPECT_EQ(a, "*.ldw");
  EXPECT_EQ(b, "*.ldr");
  SplitFileMask("*.esk", a, b);
  EXPECT_EQ(a, "*.esk");
  // b still held "*.ldr" from the call before, so a mask without a semicolon must clear it.
  EXPECT_EQ(b, "");
  SplitFileMask("*.a;0123456789ABC", a, b);
  EXPECT_EQ(b, "0123456789");
  EXPECT_TRUE(MatchesMask("Plan.LDW", "*.ldw"));
  EXPECT_TRUE(MatchesMask("a.ldw", "?.ldw"));
  EXPECT_FALSE(MatchesMask("ab.ldw", "?.ldw"));
  EXPECT_FALSE(MatchesMask("a.ldwx", "*.ldw"));
  EXPECT_TRUE(MatchesMask("anything", "*"));
  EXPECT_TRUE(MatchesMask("a.b.ldw", "*.*"));
}

TEST_F(ViewRules, FolderHasMatchingFileByEitherMask) {
  EXPECT_FALSE(FolderHasMatchingFile(Folder(), "*.ldw;*.ldr"));
  Write("x.ldr", {});
  EXPECT_TRUE(FolderHasMatchingFile(Folder(), "*.ldw;*.ldr"));
  EXPECT_FALSE(FolderHasMatchingFile(Folder(), "*.ldw"));
  fs::create_directories(Dir / "sub.ldw");
  EXPECT_FALSE(FolderHasMatchingFile(Folder(), "*.ldw")); // folders do not count
}

} // namespace
} // namespace orv::sarvit

// ---- printing ----

namespace orv::sarvit {
namespace {

namespace fs = std::filesystem;

// A print program in the program folder that writes its arguments, one a
// line, into a file beside it.
class PrintProgram : public test::SarvitTest {
protected:
  void MakeRecorder(const fs::path& program) {
    fs::create_directories(program.parent_path());
    // The script writes to a .part file and renames it at the end, so whoever waits for args.txt
    // finds it complete. The unnamed stream closes at the end of this statement; running a file
    // still open for writing can be refused.
    std::ofstream(program) << "#!/bin/sh\nout=\"$(dirname \"$0\")/args.txt\"\n: > \"$out.part\"\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                              "echo \"$#\" >> \"$out.part\"\nmv \"$out.part\" \"$out\"\n";
    fs::permissions(program, fs::perms::owner_all);
  }
  // The lines written, the count last; empty after a time-out.
  std::vector<std::string> Recorded(const fs::path& folder) {
    const fs::path out = folder / "args.txt";
    // The program may still be running when its start returns, so this waits up to 500 times 10
    // ms, about 5 seconds. The record is not removed: after a second start in the same folder the
    // old one would be found at once.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
      usleep(10000);
    std::vector<std::string> lines;
    std::ifstream in(out);
    for (std::string l; std::getline(in, l);)
      lines.push_back(l);
    return lines;
  }
};

TEST_F(PrintProgram, TheSelectedFileIsTheOneArgument) {
  const fs::path prog = Dir / "prog";
  MakeRecorder(prog / "druvok8");
  // The name holds a quote, blanks and something like an option. A command line split at blanks
  // would give more than one argument, and the last line would not be 1.
  const std::string file = Folder() + "a\" /T b.ldw";
  EXPECT_EQ(StartPrintProgram(prog.string(), file), "");
  EXPECT_EQ(Recorded(prog), (std::vector<std::string>{file, "1"}));
}

TEST_F(PrintProgram, NothingSelectedStartsItWithoutArguments) {
  const fs::path prog = Dir / "prog";
  MakeRecorder(prog / "druvok8");
  EXPECT_EQ(StartPrintProgram(prog.string(), ""), "");
  // One empty argument would be recorded as an empty line and a 1 instead.
  EXPECT_EQ(Recorded(prog), (std::vector<std::string>{"0"}));
}

TEST_F(PrintProgram, TheBuildTreesProgramBesideTheFolderIsFound) {
  // apps/sarvit/ of a build: the print program is apps/druvok8/druvok8.
  MakeRecorder(Dir / "apps" / "druvok8" / "druvok8");
  fs::create_directories(Dir / "apps" / "sarvit");
  EXPECT_EQ(PrintProgramFile((Dir / "apps" / "sarvit").string()), (Dir / "apps" / "druvok8" / "druvok8").string());
  EXPECT_EQ(StartPrintProgram((Dir / "apps" / "sarvit").string(), "x.ldw"), "");
  // The script writes beside itself, so a record in this folder shows which file was run.
  EXPECT_EQ(Recorded(Dir / "apps" / "druvok8"), (std::vector<std::string>{"x.ldw", "1"}));
}

TEST_F(PrintProgram, AMissingProgramIsReported) {
  const std::string folder = (Dir / "empty").string();
  fs::create_directories(folder);
  EXPECT_EQ(StartPrintProgram(folder, "x.ldw"), "Ошибка запуска файла " + folder + "/druvok8: Файл не найден");
}

} // namespace
} // namespace orv::sarvit
