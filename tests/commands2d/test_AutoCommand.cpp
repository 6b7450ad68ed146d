/*
 * Tests the modes that run over the current command: the zoom window, the move of the local
 * origin, the distance, angle and centre measurements, and picks that only prompt. A mode is
 * started on a command and uses the same step counter, and the tests check that the command gets
 * its earlier step back at the end. Clicks and moves are simulated, and the outcome is read from
 * the status line, the shared state in Gpr(), the highlighting of elements and the list of shown
 * measurements. The last test covers the information window, which must not open a second time
 * while it is open.
 */
#include <gtest/gtest.h>

#include "GripsTestSupport.h"
#include "doc2d/Select2D.h"

namespace orv::test {

namespace {

constexpr const char* TestCmd = "TcmAutoTestCmd";

class TAutoCommandTest : public TGripsTest {
protected:
  void SetUp() override {
    TGripsTest::SetUp();
    // The test command has to be registered before StartCommand can start it by name.
    RegisterCommandDoubles2D({TestCmd});
  }
  // The command at a step, then the mode started as its callers do.
  void RunMode(int32_t mode, int32_t step) {
    StartCommand(TestCmd);
    SetCommandStep(step);
    // The order matters: the step standing when RunCommand is called is the one given back at the
    // end. Step 1 is set only afterwards, which puts the mode at its first point and brings up its
    // prompt.
    Awto().RunCommand(mode);
    SetCommandStep(1);
  }
  // Counts points in the first buffer of the current view, where the centre mode leaves its mark.
  int32_t PointElements() {
    TOblBufer* first = Gpr().TekWid->Items(0);
    int32_t n = 0;
    for (int32_t i = 0; i < first->Count(); ++i)
      if (first->Items(i)->nom == KindPnt) ++n;
    return n;
  }
};

} // namespace

// ---- the zoom window ----

TEST_F(TAutoCommandTest, TheZoomWindowCentresTheRectangle) {
  struct TCase {
    double Scale, Factor;
  };
  // The rectangle is 60 by 20 and the window 300 by 150, so the ratios are 5 and 7.5 and the
  // smaller one fits both sides. At scale 2 the same picture needs half of that, 2.5.
  for (const TCase& c : {TCase{1, 5}, TCase{2, 2.5}}) {
    Gpr().TekMstb = c.Scale;
    Window->ParamCanvas().SaveParamCanvas();
    StartCommand(TestCmd);
    Window->Zoom(true);
    // The zoom starts from the default command.
    EXPECT_EQ(CurrentCommandClass(), cmDefault);
    EXPECT_EQ(Host.Status, "Укажите начало диагонали окна");
    const int32_t history = Gpr().nom_okno;
    Gpr().RazmOkna.Width = 300;
    Gpr().RazmOkna.Height = 150;
    PassClick(70, 40);
    EXPECT_EQ(Host.Status, "Укажите конец диагонали окна");
    EXPECT_EQ(CommandState2D().Step, 2);
    // The second corner lies left of and below the first, so the corners must be put in order
    // before use.
    PassClick(10, 20);
    EXPECT_FALSE(Awto().Active);
    EXPECT_DOUBLE_EQ(Gpr().Xokno, 10) << c.Scale;
    // The visible height is 150 / 5 = 30 against a rectangle of 20, and centring it on y = 30
    // starts the view at 15. The width fits exactly, so x starts at the left side, 10.
    EXPECT_DOUBLE_EQ(Gpr().Yokno, 15) << c.Scale;
    EXPECT_DOUBLE_EQ(Gpr().KFokno, c.Factor) << c.Scale;
    // The new view is added to the history, and nom_okno points at its entry.
    EXPECT_EQ(Gpr().nom_okno, history + 1);
    EXPECT_EQ(Gpr().mas_okno[Gpr().nom_okno].kf_okn, c.Factor);
  }
}

TEST_F(TAutoCommandTest, ATooSmallZoomWindowIsRefusedAndTheModeStays) {
  Window->Zoom(true);
  const double kf = Gpr().KFokno, x = Gpr().Xokno, y = Gpr().Yokno;
  const int32_t history = Gpr().nom_okno;
  PassClick(0, 0);
  // One side is long enough, but the other is under 0.01, and one short side is enough to refuse.
  // View, history and step must stay untouched.
  PassClick(50, 0.009);
  EXPECT_EQ(Host.Status, "Слишком маленькое окно");
  EXPECT_EQ(Host.StatusKind, imkError);
  EXPECT_TRUE(Awto().Active);
  EXPECT_EQ(CommandState2D().Step, 2);
  EXPECT_EQ(Gpr().KFokno, kf);
  EXPECT_EQ(Gpr().Xokno, x);
  EXPECT_EQ(Gpr().Yokno, y);
  EXPECT_EQ(Gpr().nom_okno, history);
  // A side of exactly 0.01 is enough.
  Gpr().RazmOkna.Width = 300;
  Gpr().RazmOkna.Height = 150;
  // The first corner is still remembered, so this single click finishes the zoom. The width
  // decides the factor: 300 / 50 = 6.
  PassClick(50, 0.01);
  EXPECT_FALSE(Awto().Active);
  EXPECT_NEAR(Gpr().KFokno, 6, 1e-9);
}

// ---- the steps come back ----

TEST_F(TAutoCommandTest, MovingTheLocalOriginReturnsToTheCommandsStep) {
  StartCommand(TestCmd);
  SetCommandStep(3);
  Window->ChangeLSKPosition();
  EXPECT_EQ(Host.Status, "Укажите новое положение ЛСК");
  Click(4, 6);
  EXPECT_FALSE(Awto().Active);
  EXPECT_EQ(Gpr().Xsk, 4);
  EXPECT_EQ(Gpr().Ysk, 6);
  // The origin is kept both in the shared state and in the current view, and the two must agree.
  EXPECT_EQ(Gpr().TekWid->XskW, 4);
  EXPECT_EQ(Gpr().TekWid->YskW, 6);
  EXPECT_EQ(CurrentCommandClass(), TestCmd);
  EXPECT_EQ(CommandState2D().Step, 3);
}

TEST_F(TAutoCommandTest, TheDistanceModeShowsBothPromptsAndGivesTheStepBack) {
  RunMode(1, 2);
  EXPECT_EQ(Host.Status, "Укажите первую точку");
  EXPECT_EQ(Window->TekCursor(), 3);
  Click(1, 1);
  EXPECT_EQ(Host.Status, "Укажите вторую точку");
  EXPECT_EQ(Window->TekCursor(), 3);
  Move(10, 3);
  // The rubber band follows the cursor.
  EXPECT_TRUE(Awto().BandShown);
  // From (1, 1) to (-2, 5) the differences are -3 and 4, so the length is 5 and the angle 180 -
  // 53.13 = 126.87 degrees. The move in between affects only the band.
  Click(-2, 5);
  EXPECT_FALSE(Awto().Active);
  EXPECT_FALSE(Awto().BandShown);
  EXPECT_EQ(CommandState2D().Step, 2);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Kind, 1);
  EXPECT_EQ(Shown[0].Value("L= "), "5");
  EXPECT_EQ(Shown[0].Value("Fi= "), "126.87");
}

TEST_F(TAutoCommandTest, TheDistanceModeSnapsOrthogonallyWhileOrthoIsOn) {
  TGprGuard<bool> ortho(Gpr().EsOrto, true);
  TGprGuard<double> zone(Gpr().OrtoZona, 10.0);
  RunMode(1, 1);
  PassClick(0, 0);
  // The second point is slightly off the horizontal, within the snapping zone, so its rise of 1 is
  // dropped and Dy is 0.
  PassClick(20, 1);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Value("Dx= "), "20");
  EXPECT_EQ(Shown[0].Value("Dy= "), "0");
}

// ---- the measuring picks ----

TEST_F(TAutoCommandTest, TheAngleModeKeepsTheSelectionItFound) {
  AddLine(0, 0, 10, 0);
  AddLine(0, 0, -10, 10);
  AddLine(50, 50, 60, 50);
  // Selected under the running command, as the user does.
  StartCommand(TestCmd);
  Layer()->Zaswet(0, true);
  Layer()->Zaswet(1, true);
  CollectSelection();
  // Written out because RunMode would start the command again after the selection was made.
  Awto().RunCommand(2);
  SetCommandStep(1);
  EXPECT_EQ(Host.Status, "Укажите первую линию");
  PassClick(5, 0);
  EXPECT_EQ(Host.Status, "Укажите вторую линию");
  PassClick(-5, 5);
  EXPECT_FALSE(Awto().Active);
  ASSERT_EQ(Shown.size(), 1u);
  // The lines run at 0 and 135 degrees, so the two angles between them are 180 - 135 = 45 and 135.
  EXPECT_EQ(Shown[0].Value("Fi1= "), "45");
  EXPECT_EQ(Shown[0].Value("Fi2= "), "135");
  // A pick highlights a segment, and ending the mode must not take away highlighting that came
  // from the user's selection.
  EXPECT_TRUE(Layer()->Items(0)->jrk);
  EXPECT_TRUE(Layer()->Items(1)->jrk);
  EXPECT_EQ(Gpr().WydBufer->Count(), 2);
  // Segments that were not selected lose the highlighting the pick gave.
  Awto().RunCommand(2);
  SetCommandStep(1);
  // This segment is not selected, so its highlighting lasts only until the second pick ends the
  // mode. The selected one keeps its own.
  PassClick(55, 50);
  EXPECT_TRUE(Layer()->Items(2)->jrk);
  PassClick(5, 0);
  EXPECT_FALSE(Layer()->Items(2)->jrk);
  EXPECT_TRUE(Layer()->Items(0)->jrk);
}

TEST_F(TAutoCommandTest, TheSegmentAngleModeMeasuresOnePick) {
  AddLine(0, 0, 0, -5);
  RunMode(22, 2);
  EXPECT_EQ(Host.Status, "Укажите элемент");
  EXPECT_EQ(Window->TekCursor(), 1);
  PassClick(0, -2);
  ASSERT_EQ(Shown.size(), 1u);
  // The segment runs straight down from its first point, which is 270 degrees; seen from the other
  // end it is 90.
  EXPECT_EQ(Shown[0].Value("Fi1= "), "270");
  EXPECT_EQ(Shown[0].Value("Fi2= "), "90");
  EXPECT_FALSE(Layer()->Items(0)->jrk);
  EXPECT_EQ(CommandState2D().Step, 2);
}

TEST_F(TAutoCommandTest, TheCentreModeMarksTheCentreAndShowsTheRadius) {
  AddCircle(2, 3, 4);
  RunMode(3, 1);
  EXPECT_EQ(Host.Status, "Укажите окружность или дугу");
  // The click is on the circle itself, 4 to the right of the centre, not on the centre.
  PassClick(6, 3);
  ASSERT_EQ(PointElements(), 1);
  TOblBufer* first = Gpr().TekWid->Items(0);
  // The mark is added at the end of the buffer, so the circle keeps index 0.
  const TPnt* p = dynamic_cast<const TPnt*>(first->Items(first->Count() - 1));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(SamePoints({p->Tp}, {{2, 3}}));
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Caption, "Радиус окружности");
  EXPECT_EQ(Shown[0].Value("R= "), "4");
  EXPECT_FALSE(Layer()->Items(0)->jrk);
}

TEST_F(TAutoCommandTest, APickingClickThatFindsNothingIsIgnored) {
  // An empty drawing: nothing for modes 2, 22 and 3 to find.
  for (int32_t mode : {2, 22, 3}) {
    RunMode(mode, 2);
    PassClick(5, 5);
    EXPECT_TRUE(Awto().Active) << mode;
    EXPECT_EQ(CommandState2D().Step, 1) << mode;
    // The click is used up without moving the step on, so the mode keeps waiting for the same
    // pick.
    EXPECT_FALSE(CommandState2D().Click) << mode;
    // The mode is still running after a miss and has to be ended by hand before the next one
    // starts.
    Awto().Active = false;
  }
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(PointElements(), 0);
  // A circle does not count for the segment modes.
  AddCircle(5, 5, 1);
  RunMode(22, 1);
  // The click hits the circle exactly, at centre 5 plus radius 1, yet this mode looks only for
  // segments.
  PassClick(6, 5);
  EXPECT_TRUE(Awto().Active);
  EXPECT_TRUE(Shown.empty());
}

TEST_F(TAutoCommandTest, PromptOnlyModesLastUntilTheCommandFinishes) {
  struct TCase {
    int32_t Mode;
    std::string First, Second;
  };
  const std::vector<TCase> cases = {{4, "Укажите элемент", "Укажите элемент"},
                                    {44, "Укажите элемент", "Укажите элемент"},
                                    {7, "Укажите первую панель", "Укажите вторую панель"}};
  for (const TCase& c : cases) {
    RunMode(c.Mode, 2);
    EXPECT_EQ(Host.Status, c.First) << c.Mode;
    EXPECT_EQ(Window->TekCursor(), 1) << c.Mode;
    SetCommandStep(2);
    EXPECT_EQ(Host.Status, c.Second) << c.Mode;
    PassClick(1, 1);
    EXPECT_TRUE(Awto().Active) << c.Mode;
    // A click does not end these modes. They stop when the command is marked finished and its step
    // is processed.
    CurrentCommand().CmdFinish = true;
    ProcessCommandStep(0);
    EXPECT_FALSE(Awto().Active) << c.Mode;
  }
  // An unknown mode has no prompt.
  RunMode(9, 1);
  EXPECT_EQ(Host.Status, "");
}

TEST_F(TAutoCommandTest, EndingTheModeEarlyErasesItsImageAndRestoresTheHighlighting) {
  AddLine(0, 0, 10, 0);
  RunMode(2, 4);
  PassClick(5, 0);
  ASSERT_TRUE(Layer()->Items(0)->jrk);
  // Another mode ends this one: the running command is marked finished,
  // so it ends too and the new mode runs under the default command.
  Window->ChangeLSKPosition();
  // The first pick was highlighted and no second one came, so the early end has to remove the
  // highlighting itself.
  EXPECT_FALSE(Layer()->Items(0)->jrk);
  EXPECT_EQ(Awto().AwtonomIndex(), 6);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_EQ(Awto().CountPoint(), 1);
  // The distance band is removed when the mode is ended.
  Awto().Active = false;
  RunMode(1, 1);
  Click(1, 1);
  // The band appears on a cursor move after the first point, so this move is needed before its
  // removal can be checked.
  Move(20, 20);
  ASSERT_TRUE(Awto().BandShown);
  Window->ChangeLSKPosition();
  EXPECT_FALSE(Awto().BandShown);
}

// ---- the information window ----

TEST_F(TAutoCommandTest, OnlyOneInformationWindowAtATime) {
  int calls = 0;
  InfoWindowHook() = [&](const TMeasureInfo&) {
    ++calls;
    EXPECT_TRUE(InfoWindowOpen());
    // The nested call must return without reaching the hook, which is why the count stays at 1.
    // The window has to be marked open before the hook runs, or this would call itself without
    // end.
    ShowInfoWindow(1);
  };
  ShowInfoWindow(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(InfoWindowOpen());
  ShowInfoWindow(2);
  EXPECT_EQ(calls, 2);
  // A window that fails still closes.
  InfoWindowHook() = [](const TMeasureInfo&) { throw std::runtime_error("window"); };
  // The error still reaches the caller, but the open mark is cleared on the way out; if it stayed
  // set, no later window could be shown.
  EXPECT_THROW(ShowInfoWindow(1), std::runtime_error);
  EXPECT_FALSE(InfoWindowOpen());
}

} // namespace orv::test
