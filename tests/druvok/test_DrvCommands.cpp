// The command state machine of the print window on a recording host: the
// enabled states, running and ending interactive commands, their steps,
// keys, snapping, the wheel, the zoom limits and the number boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../base/BaseTestSupport.h"
#include "DrvTestSupport.h"
#include "druvok/DrvCommands.h"
#include "druvok/DrvGlobals.h"

namespace orv::druvok {
namespace {

// Drives the command state machine with mouse, key, wheel and number-box input, and checks what it
// asks of its host. The host here carries nothing out. It answers queries from public fields that
// a test sets, and turns requests into short texts in one list. Comparing that list checks the
// requests, their order and their numbers at once. The view functions work on shared global state
// and on a paint box that the fixture installs before each test and takes out afterwards. Requests
// leave the host's fields as they were, so a later step still sees the values the test put there.
class TRecordingHost : public IDrvCommandHost {
public:
  int32_t Images = 0, Undo = 0, Redo = 0;
  bool IsPrinting = false, Printer = true;
  // One portrait sheet from the origin. Its corners and edge midpoints are the snap targets the
  // tests count on, such as (0, 0) and (105, 0).
  std::vector<TDrvRect> Sheets{{{0, 0}, {210, 297}}};
  std::vector<TDrvRect> Others;
  std::vector<std::string> Calls;
  double Angle = 0, Scale = 1;

  int32_t ImageCount() const override { return Images; }
  int32_t UndoCount() const override { return Undo; }
  int32_t RedoCount() const override { return Redo; }
  bool Printing() const override { return IsPrinting; }
  bool PrinterInstalled() const override { return Printer; }
  // Two sheets wide, although SheetRects gives one. The fitting test divides the window by this
  // 420 × 297, so the two must change together.
  TDrvRect GridExtent() const override { return {{0, 0}, {420, 297}}; }
  std::vector<TDrvRect> SheetRects() const override { return Sheets; }
  std::vector<TDrvRect> OtherImageRects() const override { return Others; }
  void Perform(int32_t tag) override { Calls.push_back("perform " + std::to_string(tag)); }
  void PlaceOnSheetAt(Pnt p) override { Calls.push_back("place " + P(p)); }
  void FitInto(const TDrvRect& r) override { Calls.push_back("fit " + P(r.Min) + " " + P(r.Max)); }
  void CopyPart(const TDrvRect& r, bool cut) override {
    Calls.push_back(std::string(cut ? "cut " : "copy ") + P(r.Min) + " " + P(r.Max));
  }
  void MoveCurrentBy(double dx, double dy) override { Calls.push_back("move " + P({dx, dy})); }
  void CommitMove(double dx, double dy) override { Calls.push_back("commit " + P({dx, dy})); }
  void ToggleSheetAt(Pnt p) override { Calls.push_back("toggle " + P(p)); }
  // The answer decides whether a click without a command can begin a drag. The fixture's one image
  // makes it true.
  bool SelectImageAt(Pnt p) override {
    Calls.push_back("select " + P(p));
    return Images > 0;
  }
  double CurrentScale() const override { return Scale; }
  double CurrentAngle() const override { return Angle; }
  // Only logs the request: Scale keeps its value, so each later ApplyScale is still compared with
  // 1. SetCurrentAngle leaves Angle at 0 in the same way.
  void SetCurrentScale(double s) override { Calls.push_back("scale " + FormatDrvNumber(s)); }
  void SetCurrentAngle(double a) override { Calls.push_back("angle " + FormatDrvNumber(a)); }
  // Not logged, so the exact comparisons of Calls do not depend on how often the commander
  // repaints.
  void Redraw() override {}

  // Coordinates become text through FormatDrvNumber, so expected strings use a decimal point and
  // its rounding, as in "12.5,-2147483647".
  static std::string P(Pnt p) { return FormatDrvNumber(p.xp) + "," + FormatDrvNumber(p.yp); }
};

class DrvCommandsTest : public test::DrvTest {
protected:
  void SetUp() override {
    test::DrvTest::SetUp();
    FBox = std::make_unique<test::TRecordingBox>(800, 600);
    SetPaintBox(FBox.get());
    // With one image the commands that need an image are enabled. A test of the empty state sets
    // this back to 0.
    FHost.Images = 1;
  }
  void TearDown() override {
    // The global view state was given a bare pointer to FBox, so it is cleared while the box still
    // exists.
    SetPaintBox(nullptr);
    test::DrvTest::TearDown();
  }
  std::unique_ptr<test::TRecordingBox> FBox;
  TRecordingHost FHost;
  // Must stay below FHost: members are built in the order of declaration, and the commander is
  // built on the host.
  TDrvCommander FCmd{FHost};
};

TEST_F(DrvCommandsTest, EnabledStatesFollowImagesUndoRedoPrintingAndThePrinter) {
  struct TCase {
    int32_t Images, Undo, Redo;
    bool Printing, Printer;
    int32_t Tag;
    bool Enabled;
  };
  // Rows that differ in one value show the conditions. Tag 26 is off with one image and on with
  // two; 19 needs both an image and an undo step; 20 needs only a redo step, but is off during
  // printing. Tags 11 and 13 work without images, yet 11 stays off without a printer even with
  // five.
  const TCase cases[] = {
      {0, 0, 0, false, true, 10, true},   {0, 0, 0, false, true, 1, false},   {1, 0, 0, false, true, 1, true},
      {0, 0, 0, false, true, 16, false},  {1, 0, 0, false, true, 26, false},  {2, 0, 0, false, true, 26, true},
      {1, 0, 0, false, true, 19, false},  {5, 0, 0, false, true, 19, false},  {1, 1, 0, false, true, 19, true},
      {0, 1, 0, false, true, 19, false},  {0, 0, 1, false, true, 20, true},   {0, 0, 1, true, true, 20, false},
      {2, 1, 0, true, true, 26, false},   {2, 1, 0, true, true, 3, false},    {2, 1, 0, true, true, 10, true},
      {0, 0, 0, false, true, 11, true},   {5, 0, 0, false, false, 11, false}, {0, 0, 0, false, true, 13, true},
      {5, 0, 0, false, false, 12, false}, {1, 0, 0, false, true, 15, true},   {0, 0, 0, false, true, 21, false},
      {0, 0, 0, true, false, 23, true},
  };
  for (const TCase& c : cases) {
    // The commander is not told of these changes, so Enabled has to ask the host anew on each
    // call.
    FHost.Images = c.Images;
    FHost.Undo = c.Undo;
    FHost.Redo = c.Redo;
    FHost.IsPrinting = c.Printing;
    FHost.Printer = c.Printer;
    EXPECT_EQ(FCmd.Enabled(c.Tag), c.Enabled) << "tag " << c.Tag << " images " << c.Images << " undo " << c.Undo
                                              << " redo " << c.Redo << " printing " << c.Printing;
  }
}

TEST_F(DrvCommandsTest, AnotherCommandEndsTheRunningOneAndItsSecondClickOnlyEndsIt) {
  FCmd.RunCommand(5);
  EXPECT_EQ(FCmd.TekKom(), 5);
  EXPECT_EQ(FCmd.CheckedTag(), 5);
  EXPECT_EQ(FCmd.Prompt(), "Укажите базовую точку");
  FCmd.MouseDown({10, 10}, false); // the base point
  // From the base point (10, 10) this is a shift of 5,2, already sent to the host as a preview.
  // Ending the command therefore has to send -5,-2, and no commit may follow.
  FCmd.MouseMove({15, 12}, false);
  FCmd.RunCommand(16);
  // The move of the first is taken back before the second starts.
  EXPECT_EQ(FHost.Calls, (std::vector<std::string>{"move 5,2", "move -5,-2"}));
  EXPECT_EQ(FCmd.TekKom(), 16);
  EXPECT_EQ(FCmd.ShagKom(), 1);
  EXPECT_EQ(FCmd.Prompt(), "Укажите листы, которые не надо печатать");
  EXPECT_EQ(FCmd.Cursor(), TDrvCursor::Drag);
  EXPECT_TRUE(FCmd.EndMenu());
  // The same tag again acts as a switch: it ends the command and does not start it afresh at step
  // 1.
  FCmd.RunCommand(16);
  EXPECT_EQ(FCmd.TekKom(), 0);
  EXPECT_EQ(FCmd.CheckedTag(), 0);
  EXPECT_FALSE(FCmd.EndMenu());
  EXPECT_EQ(FCmd.Cursor(), TDrvCursor::Frame);
  EXPECT_EQ(FCmd.Prompt(), "");
}

TEST_F(DrvCommandsTest, ADisabledCommandDoesNotStart) {
  FHost.Images = 0;
  FCmd.RunCommand(4);
  EXPECT_EQ(FCmd.TekKom(), 0);
  // Tag 4 would have shown up as a running command, while tag 1 is not interactive and would show
  // up only as a call to Perform. Hence the two different checks.
  FCmd.RunCommand(1);
  EXPECT_TRUE(FHost.Calls.empty());
}

TEST_F(DrvCommandsTest, TheRectangleCommandsTakeTwoCornersAndShowTheBandBetween) {
  for (int32_t tag : {4, 6, 7}) {
    // All three tags share one host and one commander, so each pass needs an empty list and must
    // leave no command running.
    FHost.Calls.clear();
    FCmd.RunCommand(tag);
    EXPECT_EQ(FCmd.Cursor(), TDrvCursor::Point);
    EXPECT_EQ(FCmd.Prompt(), "Укажите первую габаритную точку");
    // Before the first corner is set there is nothing to span, so a move gives no band.
    FCmd.MouseMove({1, 1}, false);
    EXPECT_FALSE(FCmd.RubberBand());
    FCmd.MouseDown({50, 80}, false);
    EXPECT_EQ(FCmd.ShagKom(), 2);
    EXPECT_EQ(FCmd.Prompt(), "Укажите вторую габаритную точку");
    FCmd.MouseMove({20, 100}, false);
    ASSERT_TRUE(FCmd.RubberBand());
    // The band is put in order too: corners (50, 80) and (20, 100) give a minimum of 20,80 and a
    // maximum of 50,100.
    EXPECT_EQ(FCmd.RubberBand()->Min.xp, 20);
    EXPECT_EQ(FCmd.RubberBand()->Max.yp, 100);
    // The second corner is left of and above the first. The host must still get minimum and
    // maximum, 10,80 and 50,120, whichever way the rectangle was drawn.
    FCmd.MouseDown({10, 120}, false);
    const char* what = tag == 4 ? "fit" : tag == 6 ? "copy" : "cut";
    EXPECT_EQ(FHost.Calls, std::vector<std::string>{std::string(what) + " 10,80 50,120"}) << tag;
    EXPECT_EQ(FCmd.TekKom(), 0);
    EXPECT_FALSE(FCmd.RubberBand());
  }
  // Cancelled in step 2: nothing is done.
  FHost.Calls.clear();
  FCmd.RunCommand(4);
  FCmd.MouseDown({1, 1}, false);
  FCmd.KeyDown(TDrvKey::Esc, false, false);
  EXPECT_EQ(FCmd.TekKom(), 0);
  EXPECT_TRUE(FHost.Calls.empty());
}

TEST_F(DrvCommandsTest, PreciseMoveIsOneUndoStepForTheWholeMove) {
  FCmd.RunCommand(5);
  FCmd.MouseDown({10, 10}, false);
  EXPECT_EQ(FCmd.Prompt(), "Укажите новое положение базовой точки");
  FCmd.MouseMove({12, 10}, false);
  FCmd.MouseMove({15, 14}, false);
  FCmd.MouseDown({15, 14}, false);
  // Moves carry the step since the last pointer position: 2,0, then 3,4 from (12, 10) to (15, 14).
  // The commit carries the whole way from the base point, 5,4. The closing click is at the last
  // position and adds no move.
  EXPECT_EQ(FHost.Calls, (std::vector<std::string>{"move 2,0", "move 3,4", "commit 5,4"}));
  EXPECT_EQ(FCmd.TekKom(), 0);
}

TEST_F(DrvCommandsTest, SheetExclusionTogglesEveryClickedSheetUntilEnded) {
  FCmd.RunCommand(16);
  FCmd.MouseDown({10, 10}, false);
  FCmd.MouseMove({20, 20}, false);
  // This point is outside the one sheet but is passed on all the same; finding the sheet under it
  // is left to the host.
  FCmd.MouseDown({300, 10}, false);
  EXPECT_EQ(FCmd.TekKom(), 16);
  FCmd.StepCommand(std::nullopt, false); // "Закончить"
  EXPECT_EQ(FCmd.TekKom(), 0);
  EXPECT_EQ(FHost.Calls, (std::vector<std::string>{"toggle 10,10", "toggle 300,10"}));
}

TEST_F(DrvCommandsTest, PlaceOnSheetEndsAfterOnePoint) {
  FCmd.RunCommand(3);
  EXPECT_EQ(FCmd.Prompt(), "Укажите лист принтера");
  FCmd.MouseMove({5, 5}, false);
  EXPECT_TRUE(FHost.Calls.empty());
  // Enter accepts the last pointer position, here (5, 5), as a click there would.
  FCmd.KeyDown(TDrvKey::Enter, false, false);
  EXPECT_EQ(FHost.Calls, std::vector<std::string>{"place 5,5"});
  EXPECT_EQ(FCmd.TekKom(), 0);
}

TEST_F(DrvCommandsTest, NonInteractiveCommandsRunOnceAndLayoutOnesFitTheGrid) {
  // A marker value: if it is still 7 after a command, the view was not refitted.
  Drv().KFokno = 7;
  FCmd.RunCommand(8);
  EXPECT_EQ(FHost.Calls, std::vector<std::string>{"perform 8"});
  EXPECT_EQ(FCmd.TekKom(), 0);
  EXPECT_EQ(FCmd.CheckedTag(), 0);
  const TDrvState& g = Drv();
  // The smaller of the two ratios is the largest zoom at which both the width and the height of
  // the grid fit in the window.
  EXPECT_DOUBLE_EQ(g.KFokno, std::min(g.OknoMM.xp / 420, g.OknoMM.yp / 297));
  Drv().KFokno = 7;
  // The counterpart: command 17 does not refit, so the marker stays.
  FCmd.RunCommand(17);
  EXPECT_EQ(Drv().KFokno, 7);
}

TEST_F(DrvCommandsTest, KeysMoveThePointByOneMillimetreAndFeedTheCommand) {
  struct TCase {
    TDrvKey Key;
    double Dx, Dy;
  };
  // Model coordinates grow upwards, so Up adds to y. Home, PgUp, PgDn and End are the diagonals.
  const TCase cases[] = {{TDrvKey::Left, -1, 0}, {TDrvKey::Right, 1, 0}, {TDrvKey::Up, 0, 1},
                         {TDrvKey::Down, 0, -1}, {TDrvKey::Home, -1, 1}, {TDrvKey::PgUp, 1, 1},
                         {TDrvKey::PgDn, 1, -1}, {TDrvKey::End, -1, -1}};
  for (const TCase& c : cases) {
    FCmd.MouseMove({100, 100}, false);
    EXPECT_TRUE(FCmd.KeyDown(c.Key, false, false));
    EXPECT_DOUBLE_EQ(FCmd.Current().xp, 100 + c.Dx);
    EXPECT_DOUBLE_EQ(FCmd.Current().yp, 100 + c.Dy);
  }
  EXPECT_FALSE(FCmd.KeyDown(TDrvKey::Left, false, true)); // with Alt
  // The 99 was left by End, the last row of the table. Had Alt+Left moved the point, it would be
  // 98.
  EXPECT_DOUBLE_EQ(FCmd.Current().xp, 99);
  // With a command, keys move (not accepted) and Enter accepts.
  FCmd.RunCommand(5);
  // The first Enter sets the base point at (99, 99), and the second, after two steps right,
  // commits 2,0.
  FCmd.KeyDown(TDrvKey::Enter, false, false);
  FCmd.KeyDown(TDrvKey::Right, false, false);
  FCmd.KeyDown(TDrvKey::Right, false, false);
  FCmd.KeyDown(TDrvKey::Enter, false, false);
  EXPECT_EQ(FHost.Calls, (std::vector<std::string>{"move 1,0", "move 1,0", "commit 2,0"}));
  FHost.Calls.clear();
  FCmd.KeyDown(TDrvKey::Delete, false, false);
  EXPECT_EQ(FHost.Calls, std::vector<std::string>{"perform 2"});
}

TEST_F(DrvCommandsTest, CtrlSnapsToTheNearestCornerOrMidpointAndImagesWinOnlyWhenStrictlyNearer) {
  FHost.Others = {{{100, 50}, {200, 150}}};
  // The corner (0, 0) is 5 mm away and the nearest target. Current moves onto it as well, so a
  // command would get the exact corner.
  FCmd.MouseMove({3, 4}, false);
  FCmd.KeyDown(TDrvKey::Ctrl, true, false);
  ASSERT_TRUE(FCmd.Snap());
  EXPECT_EQ(TRecordingHost::P(*FCmd.Snap()), "0,0");
  EXPECT_EQ(TRecordingHost::P(FCmd.Current()), "0,0");
  // Nearer to the image's left edge midpoint (100, 100) than to any sheet point.
  FCmd.MouseMove({101, 99}, false);
  FCmd.KeyDown(TDrvKey::Ctrl, true, false);
  EXPECT_EQ(TRecordingHost::P(*FCmd.Snap()), "100,100");
  // A tie: the sheet's bottom midpoint (105, 0) and the image's corner
  // (105, 10) lie 5 mm away each; the sheet point stays.
  FHost.Others = {{{105, 10}, {150, 60}}};
  FCmd.MouseMove({105, 5}, false);
  FCmd.KeyDown(TDrvKey::Ctrl, true, false);
  EXPECT_EQ(TRecordingHost::P(*FCmd.Snap()), "105,0");
  // Ctrl with another shift key held does not snap.
  FCmd.MouseMove({3, 4}, false);
  EXPECT_FALSE(FCmd.KeyDown(TDrvKey::Ctrl, false, false));
}

TEST_F(DrvCommandsTest, AClickNearTheSnapTakesItAndAFarMoveDropsIt) {
  FCmd.RunCommand(3);
  FCmd.MouseMove({3, 4}, false);
  FCmd.KeyDown(TDrvKey::Ctrl, true, false);
  const TPixel s = ModelToScreen(0, 0);
  // The offsets are made in pixels and turned back into model points, so the test holds at
  // whatever zoom is set.
  const Pnt near = ScreenToModel(s.x + 6, s.y - 6); // 8.5 pixels off
  FCmd.MouseDown(near, false);
  EXPECT_EQ(FHost.Calls, std::vector<std::string>{"place 0,0"});
  FHost.Calls.clear();
  FCmd.RunCommand(3);
  FCmd.MouseMove({3, 4}, false);
  FCmd.KeyDown(TDrvKey::Ctrl, true, false);
  const Pnt far = ScreenToModel(s.x + 11, s.y);
  // Eleven pixels away the snap is dropped, while 8.5 still counted as near. The click that
  // follows is then taken where it was made.
  FCmd.MouseMove(far, false);
  EXPECT_FALSE(FCmd.Snap());
  FCmd.MouseDown(far, false);
  ASSERT_EQ(FHost.Calls.size(), 1u);
  EXPECT_NE(FHost.Calls[0], "place 0,0");
}

TEST_F(DrvCommandsTest, EveryNthWheelNotchZoomsByTwoAboutThePointer) {
  TDrvState& g = Drv();
  const Pnt at{50, 70};
  const TPixel before = ModelToScreen(at.xp, at.yp);
  // Two of three notches are only counted. The next one completes the group and doubles the zoom.
  FCmd.Wheel(-2, at, 3);
  EXPECT_DOUBLE_EQ(g.KFokno, 1);
  FCmd.Wheel(-1, at, 3);
  EXPECT_DOUBLE_EQ(g.KFokno, 2);
  FCmd.Wheel(-3, at, 3);
  EXPECT_DOUBLE_EQ(g.KFokno, 4); // six notches towards the user
  const TPixel after = ModelToScreen(at.xp, at.yp);
  EXPECT_EQ(after, before);
  FCmd.Wheel(2, at, 3);
  FCmd.Wheel(-1, at, 3); // turning back starts the count again
  FCmd.Wheel(1, at, 3);
  EXPECT_DOUBLE_EQ(g.KFokno, 4);
  // One notch is still counted from before, so this makes seven: two full groups, each halving the
  // zoom, from 4 to 1.
  FCmd.Wheel(6, at, 3);
  EXPECT_DOUBLE_EQ(g.KFokno, 1);
}

TEST_F(DrvCommandsTest, ZoomStopsAtTheVisibleHeightLimits) {
  TDrvState& g = Drv();
  // Visible height = OknoMM.yp / KFokno; put it just inside each limit.
  g.KFokno = g.OknoMM.yp / 0.0015;
  EXPECT_FALSE(FCmd.Zoom(2, {0, 0}));  // 0.00075 mm
  // Starts again from 0.0015 mm, because a refused zoom leaves the factor alone: 0.0015 / 1.5 =
  // 0.001, and the limit itself is allowed.
  EXPECT_TRUE(FCmd.Zoom(1.5, {0, 0})); // 0.001 mm, on the limit
  g.KFokno = g.OknoMM.yp / 60000;
  EXPECT_FALSE(FCmd.Zoom(0.5, {0, 0}));      // 120000 mm
  EXPECT_TRUE(FCmd.Zoom(2.0 / 3.0, {0, 0})); // 90000 mm
}

TEST_F(DrvCommandsTest, TheAngleBoxChecksTheRangeAndAppliesOnlyAChangedWholeDegree) {
  orv::test::TScriptedPresenter presenter;
  EXPECT_FALSE(FCmd.ApplyAngle("400"));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].pszWindowTitle, "Ошибка");
  // Both text fields are joined, so the check does not depend on which of them holds the message.
  EXPECT_EQ(presenter.Shown[0].pszContent + presenter.Shown[0].pszMainInstruction,
            "Значение должно быть в интервале-360 - 360");
  EXPECT_TRUE(FHost.Calls.empty());
  EXPECT_FALSE(FCmd.ApplyAngle("0,4")); // rounds to the current 0
  // The ends of the range are allowed, and a full turn is not taken as equal to the current 0. The
  // host gets radians: -360 degrees is -6.283.
  EXPECT_TRUE(FCmd.ApplyAngle("-360"));
  EXPECT_TRUE(FCmd.ApplyAngle("90"));
  EXPECT_EQ(FHost.Calls, (std::vector<std::string>{"angle -6.283", "angle 1.571"}));
  EXPECT_EQ(presenter.Shown.size(), 1u);
}

TEST_F(DrvCommandsTest, TheScaleBoxAllowsMoreWhenPickedThanWhenTyped) {
  orv::test::TScriptedPresenter presenter;
  // The second argument tells whether the value was typed. Typed values stop somewhere between 100
  // and 1000, and 0.001 is the smallest one accepted here. Both a comma and a point are read as
  // the decimal sign.
  EXPECT_TRUE(FCmd.ApplyScale("1000", false));
  EXPECT_FALSE(FCmd.ApplyScale("1000", true));
  EXPECT_TRUE(FCmd.ApplyScale("100", true));
  EXPECT_FALSE(FCmd.ApplyScale("0.0009", true));
  EXPECT_TRUE(FCmd.ApplyScale("0,001", true));
  EXPECT_EQ(FHost.Calls, (std::vector<std::string>{"scale 1000", "scale 100", "scale 0.001"}));
  EXPECT_EQ(presenter.Shown.size(), 2u);
}

TEST_F(DrvCommandsTest, AClickWithoutACommandArmsADragCommittedOnRelease) {
  FCmd.MouseDown({10, 10}, false);
  FCmd.MouseMove({14, 10}, true);
  FCmd.MouseMove({14, 13}, true);
  // The release sends the sum of the drag, 4,0 and 0,3 as 4,3, so the host can record it as one
  // move.
  FCmd.MouseUp();
  EXPECT_EQ(FHost.Calls, (std::vector<std::string>{"select 10,10", "move 4,0", "move 0,3", "commit 4,3"}));
  // Esc during a drag takes it back; the release then records nothing.
  FHost.Calls.clear();
  FCmd.MouseDown({10, 10}, false);
  FCmd.MouseMove({12, 10}, true);
  FCmd.KeyDown(TDrvKey::Esc, false, false);
  FCmd.MouseUp();
  EXPECT_EQ(FHost.Calls, (std::vector<std::string>{"select 10,10", "move 2,0", "move -2,0"}));
}

TEST_F(DrvCommandsTest, TypedCoordinatesAreCheckedAndFeedTheCommandAsAccepted) {
  orv::test::TScriptedPresenter presenter;
  FCmd.RunCommand(3);
  // One bad number refuses the whole point, and the command goes on waiting for its sheet.
  EXPECT_FALSE(FCmd.EnterPoint("12,5", "abc"));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].pszContent + presenter.Shown[0].pszMainInstruction, "Неверный ввод числа");
  EXPECT_EQ(FCmd.TekKom(), 3);
  // One more than the largest 32-bit integer is refused, while -2147483647 below is accepted.
  EXPECT_FALSE(FCmd.EnterPoint("2147483648", "0"));
  EXPECT_TRUE(FCmd.EnterPoint("12,5", "-2147483647"));
  EXPECT_EQ(FHost.Calls, std::vector<std::string>{"place 12.5,-2147483647"});
  EXPECT_EQ(FCmd.TekKom(), 0);
}

TEST_F(DrvCommandsTest, TheCloseQuestionDependsOnPrinting) {
  EXPECT_EQ(FCmd.CloseQuestion(), "Закончить работу программы ?");
  FHost.IsPrinting = true;
  EXPECT_EQ(FCmd.CloseQuestion(),
            "Печать еще не закончена. Закрытие программы приведет к удалению заданий. Закончить ?");
}

TEST(DrvCommandTable, TagsAreUniqueAndInteractiveOnesAreTheSix) {
  std::vector<int32_t> tags, interactive;
  for (const TDrvCommand& c : DrvCommands()) {
    EXPECT_EQ(std::count(tags.begin(), tags.end(), c.Tag), 0) << c.Tag;
    tags.push_back(c.Tag);
    if (c.Interactive) interactive.push_back(c.Tag);
  }
  // The comparison also fixes the order of these commands in the table.
  EXPECT_EQ(interactive, (std::vector<int32_t>{3, 4, 5, 6, 7, 16}));
  // Must hold before the next line reads Caption through the result; an unknown tag such as 99
  // gives a null result.
  ASSERT_TRUE(FindDrvCommand(222));
  EXPECT_STREQ(FindDrvCommand(222)->Caption, "Нумерация листов");
  EXPECT_FALSE(FindDrvCommand(99));
}

} // namespace
} // namespace orv::druvok
