/*
 * Drives the 2D command framework through scripted command doubles and checks what it leaves in
 * the status line, the panel, the settings store and the shared command state. Each test starts a
 * registered double by class name, feeds it clicks, moves or direct passes, and then compares the
 * results. The doubles write their life-cycle calls to one common log, so the order of erasing,
 * saving and freeing can be read from entry positions. Hooks in the script map are looked up by
 * class name and are set before the start that should use them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "../support/FileTestSupport.h"
#include "Commands2DTestSupport.h"
#include "doc2d/Select2D.h"

namespace orv::test {

namespace {

constexpr const char* TestCmd = "TcmTestCmd";

// An entry that is not in the log gets the log's size, an index beyond every real entry. Logged
// relies on this, and in an order check a missing earlier entry can't compare as less than a later
// one.
size_t LogIndex(const std::string& entry) {
  const auto& log = CommandLog2D();
  return static_cast<size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
}

bool Logged(const std::string& entry) {
  return LogIndex(entry) < CommandLog2D().size();
}

// How often the log holds the entry.
long Times(const std::string& entry) {
  return std::count(CommandLog2D().begin(), CommandLog2D().end(), entry);
}

class TCommandFrameworkTest : public TCommands2DTest {
protected:
  void SetUp() override {
    TCommands2DTest::SetUp();
    // These names must be registered before a test starts them. The last two are there for their
    // treatment of the selection at a start, which differs from that of the plain test command.
    RegisterCommandDoubles2D({TestCmd, "TcmOtherCmd", "TcmOperSimmetr", "TscmSheetPaste"});
  }
  TcmCommand& Current() { return CurrentCommand(); }
  TXmlNode Root() { return Host.Storage.GetRootNode(); }
};

} // namespace

// ---- stored settings ----

TEST_F(TCommandFrameworkTest, SettingsGoToTheClassElementAndSharedOnesToTheRoot) {
  // This hook writes to the root element, not to the class's own. The checks below expect "Shared"
  // only after the command has been left, because saving happens at the replacement and not at the
  // start.
  CommandScripts2D()[TestCmd].SaveToRoot = [](TTestCommand2D&, TXmlNode root) { root.WriteInteger("Shared", 7); };
  StartCommand(TestCmd);
  ASSERT_EQ(CurrentCommandClass(), TestCmd);
  // The start on an empty store made the class's element, still empty.
  TXmlNode own = Root().NodeByName(TestCmd);
  ASSERT_TRUE(own);
  EXPECT_EQ(own.NodeCount(), 0);
  EXPECT_FALSE(Root().NodeByName("Shared"));

  // Leaving the command is what stores the value: 3 is set on the live instance, the default
  // command replaces it, and the element then holds the text "3".
  Current().SetSubCommand(3);
  StartCommand(cmDefault);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_EQ(Root().ReadInteger("Shared", -1), 7);
  EXPECT_EQ(Root().NodeByName(TestCmd).ReadString("SubCommand"), "3");

  // Read back by an outside reader from the saved file.
  const std::string dir = FreshTestDir("commands2d/settings");
  const std::string file = dir + "/ActionData.xml";
  Host.Storage.SaveToFile(file);
  // Needs python3 on the path. The print call joins the root tag and the two values with blanks
  // and adds a newline, hence "ActionData 7 3" with a line end.
  const std::string out =
      RunCommand("python3 -c \"import xml.etree.ElementTree as E; r=E.parse('" + file +
                 "').getroot(); print(r.tag, r.find('Shared').text, r.find('" + TestCmd + "/SubCommand').text)\"");
  EXPECT_EQ(out, "ActionData 7 3\n");

  // A new instance starts with sub-command 1 when nothing is stored, so a 3 here can only have
  // come from the store.
  StartCommand(TestCmd);
  EXPECT_EQ(Current().SubCommand, 3);
}

TEST_F(TCommandFrameworkTest, AStoredSubCommandThatIsNoByteStartsTheCommandWithOne) {
  // Accepted values run from 1 to 255. 256 must not wrap to 0 when narrowed to a byte, and
  // 99999999999 does not even fit 32 bits; both fall back to 1, as do 0, negative numbers and text
  // that is not a number.
  const std::vector<std::pair<std::string, int>> cases = {
      {"abc", 1}, {"", 1}, {"0", 1}, {"-1", 1}, {"256", 1}, {"99999999999", 1}, {"1", 1}, {"255", 255}, {"12", 12}};
  for (const auto& [text, expected] : cases) {
    Root().NodeFindOrCreate(TestCmd).NodeFindOrCreate("SubCommand").SetValueAsString(text);
    StartCommand(TestCmd);
    EXPECT_EQ(Current().SubCommand, expected) << "stored \"" << text << "\"";
    // Going back to the default command makes the next round a real start, which reads the text
    // written at the top of the loop.
    StartCommand(cmDefault);
  }
}

TEST_F(TCommandFrameworkTest, SettingsReaderKeepsTheDefaultOutsideTheField) {
  TXmlNode n = Root().NodeFindOrCreate("TcmSome");
  n.WriteString("Count", "12");
  n.WriteString("Bad", "x1");
  n.WriteString("Step", "2.5");
  n.WriteString("Huge", "1e400");
  // Both bounds are inclusive, and a value outside them is replaced by the default instead of
  // being clamped: 12 is taken for 1 to 12, but for 1 to 11 the result is 3, not 11.
  EXPECT_EQ(ReadSetting(n, "Count", 3, 1, 12), 12);
  EXPECT_EQ(ReadSetting(n, "Count", 3, 1, 11), 3);
  EXPECT_EQ(ReadSetting(n, "Bad", 3, 1, 100), 3);
  EXPECT_EQ(ReadSetting(n, "Missing", 3, 1, 100), 3);
  EXPECT_DOUBLE_EQ(ReadSetting(n, "Step", 1.0, 0.0, 2.5), 2.5);
  EXPECT_DOUBLE_EQ(ReadSetting(n, "Step", 1.0, 0.0, 2.4), 1.0);
  // 1e400 is beyond the range of a double, so the default comes back even with an upper bound of
  // 1e300.
  EXPECT_DOUBLE_EQ(ReadSetting(n, "Huge", 1.0, 0.0, 1e300), 1.0);
  // An empty node handle is allowed and yields the default, so a caller need not test for the
  // element first.
  EXPECT_EQ(ReadSetting(TXmlNode(), "Count", 4, 1, 12), 4);
}

TEST_F(TCommandFrameworkTest, TheElementOfAnUnregisteredClassIsLeftAlone) {
  TXmlNode foreign = Root().NodeFindOrCreate("TcmNotRegistered");
  foreign.WriteInteger("SubCommand", 9);
  foreign.WriteString("Text", "kept");
  // One full start and save cycle of another command runs while the foreign element is in the
  // store. Its two children must come through unchanged, even "SubCommand", a name the framework
  // itself uses under its own classes.
  StartCommand(TestCmd);
  Current().SetSubCommand(2);
  StartCommand(cmDefault);
  TXmlNode again = Root().NodeByName("TcmNotRegistered");
  ASSERT_TRUE(again);
  EXPECT_EQ(again.NodeCount(), 2);
  EXPECT_EQ(again.ReadInteger("SubCommand"), 9);
  EXPECT_EQ(again.ReadString("Text"), "kept");
}

// ---- prompts ----

TEST_F(TCommandFrameworkTest, PickStatePrompts) {
  // One row is a pick state with its sub-command and step, and what the prompt must then show. An
  // empty text is a real expectation: the status line has to be cleared.
  struct TCase {
    int32_t State, Sub, Step;
    std::string Text;
    TInfoMessageKind Kind;
    int32_t Cursor; // 0: not set by the prompt
  };
  const std::vector<TCase> cases = {
      {6, 1, 1, "Укажите начальную точку оси вращения", imkInfo, 0},
      {6, 1, 2, "Укажите конечную точку оси вращения", imkInfo, 0},
      {7, 1, 1, "Укажите первую линию", imkInfo, 1},
      {7, 1, 3, "Укажите вторую линию", imkInfo, 1},
      {3, 5, 1, "Укажите элемент для включения в контур", imkInfo, 1},
      {3, 2, 1, "", imkInfo, 0},
      {3, 1, 1, "Укажите точку внутри контура", imkInfo, 0},
      {12, 1, 1, "Укажите точку, через которую должна пройти линия", imkInfo, 0},
      {12, 1, 2, "Укажите угол наклона линии", imkInfo, 0},
      {14, 1, 1, "", imkInfo, 1},
      {1, 2, 2, "Укажите конец диагонали окна", imkInfo, 0},
      {1, 5, 1, "", imkInfo, 0},
      {2, 1, 1, "Укажите базовую точку фрагмента", imkHint, 3},
      {11, 1, 4, "Укажите направление полки", imkInfo, 0},
      {11, 1, 5, "", imkInfo, 0},
      {8, 1, 1, "", imkInfo, 0},
      {15, 1, 1, "Укажите ось вращения", imkInfo, 1},
  };
  StartCommand(TestCmd);
  for (const TCase& c : cases) {
    Current().SetSubCommand(static_cast<uint8_t>(c.Sub));
    // Both cursor values are zeroed before each row, so a 0 afterwards proves that the prompt set
    // neither, and a cursor from the previous row can't pass for a new one.
    Current().SetCurN(0);
    Window->SetTekCursor(0);
    SetPickCallback([](int32_t) {}, c.State);
    // Written after the registration and before the step change, so that the text compared below
    // comes from SetCommandStep. For rows with an empty text, "old" has to disappear.
    Host.Status = "old";
    SetCommandStep(c.Step);
    EXPECT_EQ(Host.Status, c.Text) << "state " << c.State << " sub " << c.Sub << " step " << c.Step;
    EXPECT_EQ(Host.StatusKind, c.Kind) << "state " << c.State;
    EXPECT_EQ(GetStatusText(), c.Text);
    EXPECT_EQ(Current().CurN(), c.Cursor) << "state " << c.State;
    EXPECT_EQ(Window->TekCursor(), c.Cursor) << "state " << c.State;
  }
}

TEST_F(TCommandFrameworkTest, StepPromptKindFollowsTheCommand) {
  CommandScripts2D()[TestCmd].Prompts = {{1, "first"}, {2, "second"}};
  StartCommand(TestCmd);
  EXPECT_EQ(Host.Status, "first");
  EXPECT_EQ(Host.StatusKind, imkInfo);
  // The cursor is part of the prompt: a command without a pick routine gets cursor 3 together with
  // its first text.
  EXPECT_EQ(Window->TekCursor(), 3); // the base prompt picks points
  Click(10, 10);
  EXPECT_EQ(CommandState2D().Step, 2);
  EXPECT_EQ(Host.Status, "second");
}

TEST_F(TCommandFrameworkTest, AHintKindCommandShowsItsStepPromptsAsHintsButNotAfterAClick) {
  auto& script = CommandScripts2D()[TestCmd];
  script.Prompts = {{1, "first"}, {2, "second"}};
  script.HintKind = true;
  StartCommand(TestCmd);
  EXPECT_EQ(Host.Status, "first");
  EXPECT_EQ(Host.StatusKind, imkHint);
  // The click's step prompt comes as a hint; DoMouseDown then shows it as
  // information.
  Host.Statuses.clear();
  Click(10, 10);
  // Only the last two entries count, since a click may show other texts before them. The size
  // check comes first because the index below would wrap around on a shorter list.
  ASSERT_GE(Host.Statuses.size(), 2u);
  EXPECT_EQ(Host.Statuses[Host.Statuses.size() - 2], std::make_pair(std::string("second"), imkHint));
  EXPECT_EQ(Host.Statuses.back(), std::make_pair(std::string("second"), imkInfo));
}

// ---- buttons ----

TEST_F(TCommandFrameworkTest, ACommandEndsItsPanelWithFinishAndCancel) {
  StartCommand(TestCmd);
  const auto items = Host.Panel.PanelItems();
  // The size is unsigned, so n - 3 would wrap on a shorter list. The checks count from the end
  // because a command may put its own controls in front of the closing group.
  ASSERT_GE(items.size(), 3u);
  const size_t n = items.size();
  EXPECT_EQ(TTestToolPanel::KindOf(items[n - 3]), TTestDynButton::ikSeparator);
  auto* ok = dynamic_cast<TTestDynButton*>(items[n - 2]);
  auto* cancel = dynamic_cast<TTestDynButton*>(items[n - 1]);
  ASSERT_TRUE(ok && cancel);
  EXPECT_EQ(ok->Caption, "Закончить");
  EXPECT_EQ(ok->ImageIndex, 265);
  EXPECT_FALSE(ok->Visible);
  EXPECT_EQ(ok->DisplayMode, 1);
  EXPECT_EQ(cancel->Caption, "Отмена");
  EXPECT_EQ(cancel->ImageIndex, 266);
  EXPECT_TRUE(cancel->Visible);

  const auto menu = Host.Panel.MenuItems();
  std::vector<std::string> captions;
  for (IDynControl* m : menu)
    captions.push_back(m->GetCaption());
  // The menu is expected in the reverse order of the panel, with cancel ahead of finish, and has
  // one more item that also drops the selection.
  EXPECT_EQ(captions, (std::vector<std::string>{"Отменить команду и выделение", "Отмена", "Закончить"}));
  TTestDynButton* okTwin = Host.Panel.MenuItem("Закончить");
  TTestDynButton* cancelTwin = Host.Panel.MenuItem("Отмена");
  TTestDynButton* unselect = Host.Panel.MenuItem("Отменить команду и выделение");
  ASSERT_TRUE(okTwin && cancelTwin && unselect);
  EXPECT_FALSE(okTwin->Visible);
  EXPECT_EQ(okTwin->ImageIndex, 265);
  EXPECT_TRUE(cancelTwin->Visible);
  EXPECT_EQ(cancelTwin->ImageIndex, 266);

  // The deselecting item is there only while the buffer holds elements.
  Current().UpdateCtrls();
  EXPECT_FALSE(unselect->Visible);
  AddLine(0, 0, 10, 0);
  // Highlighting alone does not fill the buffer; CollectSelection has to gather the highlighted
  // elements before the count becomes 1. The visibility then follows at the next UpdateCtrls.
  Layer()->Zaswet(Layer()->Count() - 1, true);
  CollectSelection();
  ASSERT_EQ(Gpr().WydBufer->Count(), 1);
  Current().UpdateCtrls();
  EXPECT_TRUE(unselect->Visible);
  EXPECT_TRUE(cancel->Visible);
  EXPECT_TRUE(cancelTwin->Visible);
  ClearSelectionBuffer();
  Current().UpdateCtrls();
  EXPECT_FALSE(unselect->Visible);
}

TEST_F(TCommandFrameworkTest, TheDefaultCommandShowsCancelWhileGripsExist) {
  ASSERT_EQ(CurrentCommandClass(), cmDefault);
  const auto items = Host.Panel.PanelItems();
  // The default command has a cancel button only, with no separator and no finish button. It
  // starts hidden because there is nothing to cancel yet.
  ASSERT_EQ(items.size(), 1u);
  auto* cancel = dynamic_cast<TTestDynButton*>(items[0]);
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->Caption, "Отмена");
  EXPECT_FALSE(cancel->Visible);
  ASSERT_EQ(Host.Panel.MenuItems().size(), 1u);
  TTestDynButton* twin = Host.Panel.MenuItem("Отмена");
  ASSERT_TRUE(twin);
  EXPECT_FALSE(Host.Panel.Button("Закончить"));
  EXPECT_FALSE(Host.Panel.MenuItem("Отменить команду и выделение"));

  Gpr().SpisMarkerov->Init();
  // A single grip is enough to show cancel in both places. As with the buffer, the change is seen
  // only once UpdateCtrls has run.
  Gpr().SpisMarkerov->Add({5, 5});
  Current().UpdateCtrls();
  EXPECT_TRUE(cancel->Visible);
  EXPECT_TRUE(twin->Visible);
  Gpr().SpisMarkerov->Empty();
  Current().UpdateCtrls();
  EXPECT_FALSE(cancel->Visible);
  EXPECT_FALSE(twin->Visible);
}

TEST_F(TCommandFrameworkTest, ThePanelControlsGoWithTheCommand) {
  const int before = Host.Panel.Count();
  StartCommand(TestCmd);
  // A control added by the command itself has to go as well, not just the standard buttons. The
  // count is compared with the one under the default command, which has a control of its own.
  CurrentDouble2D()->AddFloat("&L");
  EXPECT_GT(Host.Panel.Count(), before);
  StartCommand(cmDefault);
  EXPECT_EQ(Host.Panel.Count(), before);
  EXPECT_FALSE(Host.Panel.Float("&L"));
  // Depth 0 means that each panel update opened during the two replacements was closed again.
  EXPECT_EQ(Host.Panel.UpdateDepth, 0);
}

TEST_F(TCommandFrameworkTest, FinishAndCancelButtonsEndTheCommand) {
  StartCommand(TestCmd);
  CurrentDouble2D()->ShowButtonOk(true);
  EXPECT_TRUE(Host.Panel.Button("Закончить")->Visible);
  EXPECT_TRUE(Host.Panel.MenuItem("Закончить")->Visible);
  Host.Panel.MenuItem("Закончить")->Click();
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  // Finishing by the button also runs a pass with draw 0, the pass that takes temporary drawing
  // off the screen.
  EXPECT_TRUE(Logged(std::string(TestCmd) + " ComDrawProc 0"));

  StartCommand(TestCmd);
  Host.Panel.Button("Отмена")->Click();
  EXPECT_EQ(CurrentCommandClass(), cmDefault);

  // Cancelling with deselection empties the buffer.
  AddLine(0, 0, 10, 0);
  Layer()->Zaswet(Layer()->Count() - 1, true);
  CollectSelection();
  // This class keeps the selection when it starts. The plain test command would have emptied the
  // buffer already, and the menu item would have nothing left to prove.
  StartCommand("TcmOperSimmetr");
  ASSERT_EQ(Gpr().WydBufer->Count(), 1);
  Host.Panel.MenuItem("Отменить команду и выделение")->Click();
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  // Deselecting covers both places: the buffer is emptied and the highlight flag of the element is
  // reset.
  EXPECT_FALSE(Layer()->Items(Layer()->Count() - 1)->jrk);
}

TEST_F(TCommandFrameworkTest, ACommandWithoutAPanelRaisesThePanelError) {
  Host.WithPanel = false;
  try {
    StartCommand(TestCmd);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Не найдена фабрика параметров");
  }
}

// ---- steps and errors ----

TEST_F(TCommandFrameworkTest, AnErrorKeepsTheStepUntilTheNextMove) {
  auto& script = CommandScripts2D()[TestCmd];
  script.Prompts = {{1, "p1"}, {2, "p2"}, {3, "p3"}};
  bool fail = true;
  script.Step = [&](TTestCommand2D& c, int32_t draw) {
    // Draw 0 is the erasing pass and must not raise the error. The flag is captured by reference,
    // so clearing it later lets the same click succeed: step 1, 2, 2 with the error, then 3.
    if (draw != 0 && CommandState2D().Click && CommandState2D().Step == 2 && fail) c.Error("x");
  };
  StartCommand(TestCmd);
  Click(10, 10);
  ASSERT_EQ(CommandState2D().Step, 2);
  Click(20, 10);
  EXPECT_EQ(CommandState2D().Step, 2);
  EXPECT_EQ(Host.Status, "x");
  EXPECT_EQ(Host.StatusKind, imkError);
  EXPECT_TRUE(CommandState2D().ErrorState);
  // A plain move ends the error state and brings back the prompt of the step that was kept, "p2",
  // so the user can repeat the click.
  Move(30, 10);
  EXPECT_EQ(Host.Status, "p2");
  EXPECT_EQ(Host.StatusKind, imkInfo);
  EXPECT_FALSE(CommandState2D().ErrorState);
  fail = false;
  Click(40, 10);
  EXPECT_EQ(CommandState2D().Step, 3);
  EXPECT_EQ(Host.Status, "p3");
}

TEST_F(TCommandFrameworkTest, SetErrorStateShowsTheCurrentTextAgain) {
  StartCommand(TestCmd);
  TcmCommand::Hint("text", imkHint);
  // Only the kind changes, the text is taken from what is shown at the moment. Switching the error
  // off gives information, not the hint kind the text had at first.
  SetErrorState(true);
  EXPECT_EQ(Host.Status, "text");
  EXPECT_EQ(Host.StatusKind, imkError);
  SetErrorState(false);
  EXPECT_EQ(Host.StatusKind, imkInfo);
  ResetCommandState();
  // The reset writes an empty information text, and one more status follows it, so the empty one
  // is the last but one.
  EXPECT_EQ(Host.Statuses.at(Host.Statuses.size() - 2), std::make_pair(std::string(), imkInfo));
}

TEST_F(TCommandFrameworkTest, APickRoutineThatRegistersAnotherGivesItItsFirstPass) {
  std::vector<std::string> calls;
  TPickRoutine2D second = [&](int32_t draw) { calls.push_back("second " + std::to_string(draw)); };
  TPickRoutine2D first = [&](int32_t draw) {
    calls.push_back("first " + std::to_string(draw));
    // The exchange happens inside the running routine, while the click is still pending. The
    // framework has to notice it and call the new routine in the same pass, giving "first 1" and
    // then "second 1".
    if (draw != 0 && CommandState2D().Click) SetPickCallback(second, 5);
  };
  CommandScripts2D()[TestCmd].AfterCreate = [&](TTestCommand2D&) { SetPickCallback(first, 4); };
  StartCommand(TestCmd);
  Move(10, 10);
  calls.clear();
  const TPixel2D p = Pixel(10, 10);
  // The press is sent straight to the window so that the list holds only the calls which the press
  // itself causes. The earlier move has already put the cursor at this point.
  Window->PaintBoxMouseDown(TChild2D::mbLeft, ssLeft2D, p.X, p.Y);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
  EXPECT_EQ(CommandState2D().PickState, 5);
  EXPECT_EQ(Host.Status, "Укажите элемент для редактирования");
  EXPECT_EQ(Host.StatusKind, imkInfo);
  EXPECT_EQ(Window->TekCursor(), 1);
  // The same state again: one call a pass.
  calls.clear();
  Move(20, 20);
  EXPECT_EQ(calls, (std::vector<std::string>{"second 1"}));
}

TEST_F(TCommandFrameworkTest, FinishRepeatAndTheDefaultCommand) {
  int runs = 0;
  CommandScripts2D()[TestCmd].Step = [&](TTestCommand2D& c, int32_t draw) {
    if (draw != 0 && CommandState2D().Click) {
      ++runs;
      c.CmdFinish = true;
      // With the first click runs is 1, so the command is created again and is back at step 1.
      // With the second it is 2, the repeat flag stays false and the default command takes over.
      c.CmdRepeat = runs == 1; // the first click asks for another run
    }
  };
  StartCommand(TestCmd);
  const std::string created = std::string(TestCmd) + " Create";
  ASSERT_EQ(Times(created), 1);
  Click(10, 10);
  EXPECT_EQ(CurrentCommandClass(), TestCmd);
  EXPECT_EQ(Times(created), 2); // a fresh instance
  EXPECT_EQ(CommandState2D().Step, 1);
  Click(20, 10);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  // The default command is marked finished on every pass and stays.
  TcmCommand* def = &Current();
  Move(30, 30);
  ProcessCommandStep(1);
  EXPECT_EQ(&Current(), def);
  EXPECT_TRUE(Current().CmdFinish);
}

TEST_F(TCommandFrameworkTest, TheActiveAutomaticEntryTakesThePass) {
  StartCommand(TestCmd);
  TAutoCommand& awto = Window->Awto();
  // A prompt-only mode holds every pass while the command runs.
  awto.RunCommand(4);
  SetCommandStep(1);
  CommandLog2D().clear();
  // The click flag is set by hand and one pass is run directly, so no mouse handler changes the
  // step or clears the flag around the pass being checked.
  CommandState2D().Click = true;
  ProcessCommandStep(1);
  EXPECT_TRUE(awto.Active);
  EXPECT_TRUE(CommandState2D().Click); // kept for the entry's next pass
  EXPECT_FALSE(Logged(std::string(TestCmd) + " ComDrawProc 1"));
  EXPECT_EQ(CommandState2D().Step, 1);
  // An entry that ends in its pass consumes the click and hands the rest of
  // the pass to the command at its own step.
  awto.RunCommand(6);
  SetCommandStep(1);
  CommandState2D().Click = true;
  ProcessCommandStep(1);
  EXPECT_FALSE(awto.Active);
  EXPECT_TRUE(Logged(std::string(TestCmd) + " ComDrawProc 1"));
  EXPECT_FALSE(CommandState2D().Click);
  EXPECT_EQ(CommandState2D().Step, 1);
  EXPECT_EQ(GetAutoCommand(), &awto);
}

TEST_F(TCommandFrameworkTest, SnapPointsAreRebuiltAfterAFinishOnlyWithAutomaticCapture) {
  AddLine(0, 0, 10, 0);
  CommandScripts2D()[TestCmd].Step = [&](TTestCommand2D& c, int32_t draw) {
    if (draw != 0 && CommandState2D().Click) c.CmdFinish = true;
  };
  for (bool capture : {false, true}) {
    Window->MaspntZaxwat().AwtoZaxwat = capture;
    StartCommand(TestCmd);
    // Emptied after the start, so any point found later was put in by the pass that finished the
    // command. The line drawn above gives the rebuild something to find.
    Window->MaspntZaxwat().Clear();
    ASSERT_EQ(Window->MaspntZaxwat().Count(), 0);
    CommandState2D().Click = true;
    ProcessCommandStep(1);
    EXPECT_EQ(CurrentCommandClass(), cmDefault);
    EXPECT_EQ(Window->MaspntZaxwat().Count() > 0, capture) << "capture " << capture;
  }
}

// ---- start and replace ----

TEST_F(TCommandFrameworkTest, StartingAnotherCommandErasesTheRubberBandBeforeSaving) {
  StartCommand(TestCmd);
  Click(10, 10);
  Move(50, 40);
  ASSERT_EQ(CommandState2D().Step, 2);
  ASSERT_EQ(RubberBands().size(), 1u);
  CommandLog2D().clear();
  StartCommand("TcmOtherCmd");
  EXPECT_TRUE(RubberBands().empty());
  const std::string erase = std::string(TestCmd) + " ComDrawProc 0";
  const std::string save = std::string(TestCmd) + " SaveTo";
  ASSERT_TRUE(Logged(erase));
  ASSERT_TRUE(Logged(save));
  // The band has to go while the old command can still draw its own figure. The full order is
  // erase, save, BeforeDestroy, Free, so settings are written from a complete object.
  EXPECT_LT(LogIndex(erase), LogIndex(save));
  EXPECT_LT(LogIndex(save), LogIndex(std::string(TestCmd) + " BeforeDestroy"));
  EXPECT_LT(LogIndex(std::string(TestCmd) + " BeforeDestroy"), LogIndex(std::string(TestCmd) + " Free"));
  EXPECT_EQ(CurrentCommandClass(), "TcmOtherCmd");
  EXPECT_EQ(CommandState2D().Step, 1);
}

TEST_F(TCommandFrameworkTest, RepeatMouseMoveDrawsTheRubberBandAtTheCursor) {
  StartCommand(TestCmd);
  Click(10, 10);
  Move(50, 40);
  // A repaint took the band away.
  Rec().Records.clear();
  // The flag must agree with the cleared records, otherwise the double would still count a band as
  // being on the screen.
  CurrentDouble2D()->Drawn = false;
  CurrentDouble2D()->RepeatMouseMove();
  const auto bands = RubberBands();
  ASSERT_EQ(bands.size(), 1u);
  const TPixel2D cursor = Pixel(50, 40);
  EXPECT_EQ(bands[0].Points[1].X, cursor.X);
  // The end of the band lies one pixel off the cursor vertically, on either side, while
  // horizontally it is exact.
  EXPECT_EQ(std::abs(bands[0].Points[1].Y - cursor.Y), 1);
}

TEST_F(TCommandFrameworkTest, ACommandThatCannotStartLeavesTheDefaultCommand) {
  // Two ways to refuse a start from within creation: marking the command finished, or leaving an
  // error text in the global message. Either way the new instance is freed and the message is
  // emptied.
  const std::vector<std::function<void(TTestCommand2D&)>> failures = {
      [](TTestCommand2D& c) { c.CmdFinish = true; },
      [](TTestCommand2D&) { Gpr().TekSoobsh = "Ошибка чтения"; },
  };
  for (size_t i = 0; i < failures.size(); ++i) {
    CommandScripts2D()[TestCmd].AfterCreate = failures[i];
    StartCommand(TestCmd);
    EXPECT_EQ(CurrentCommandClass(), cmDefault) << "case " << i;
    EXPECT_TRUE(Gpr().TekSoobsh.empty());
    EXPECT_TRUE(Logged(std::string(TestCmd) + " Free"));
    // Without this the "Free" entry of the first case would satisfy the check in the second.
    CommandLog2D().clear();
  }
}

TEST_F(TCommandFrameworkTest, ReplacingByNoClassRaises) {
  StartCommand(TestCmd);
  try {
    ReplaceCommand("");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Класс текущей команды = Nil");
  }
  // The old command is already saved and gone when the exception leaves, so the current one is
  // empty. The panel's update depth must be back at 0 even on this path.
  EXPECT_FALSE(CommandState2D().Current);
  EXPECT_TRUE(Logged(std::string(TestCmd) + " SaveTo"));
  EXPECT_EQ(Host.Panel.UpdateDepth, 0);
  // The next use makes a default command current.
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
}

TEST_F(TCommandFrameworkTest, WithoutAWindowTheRoutinesDoNothing) {
  StartCommand(TestCmd);
  Window.reset();
  ASSERT_EQ(ActiveChild2D(), nullptr);
  CommandLog2D().clear();
  StartCommand("TcmOtherCmd");
  ReplaceCommand("TcmOtherCmd");
  // With no active window even the empty class name raises nothing, unlike in the test above: the
  // window is checked first.
  ReplaceCommand("");
  ProcessCommandStep(1);
  SetDefaultCommand();
  CancelCommand(true);
  EXPECT_TRUE(CommandLog2D().empty());
}

TEST_F(TCommandFrameworkTest, RequestCommandKeepsThePendingClassForTheHost) {
  Site.Calls.clear();
  RequestCommand(TestCmd);
  EXPECT_TRUE(Site.Called(std::string("Start ") + TestCmd));
  EXPECT_EQ(CurrentCommandClass(), TestCmd);
  // The pending name lives only until the host has started the command; left in place it would
  // still be waiting after the start.
  EXPECT_TRUE(CommandState2D().Pending.empty());
  EXPECT_TRUE(Site.Called("UpdateContent"));
}

// ---- selection at a start ----

TEST_F(TCommandFrameworkTest, TheStartedClassKeepsOrClearsTheSelection) {
  struct TCase {
    std::string Class;
    bool Highlighted;
    int32_t Buffer;
  };
  // A start has three outcomes for two selected lines: keep highlight and buffer, keep the buffer
  // but drop the highlight, or clear both.
  const std::vector<TCase> cases = {{"TcmOperSimmetr", true, 2}, {"TscmSheetPaste", false, 2}, {TestCmd, false, 0}};
  AddLine(0, 0, 10, 0);
  AddLine(0, 5, 10, 5);
  const int32_t layerCount = Layer()->Count();
  for (const TCase& c : cases) {
    StartCommand(cmDefault);
    // Highlighting is renewed in each round because two of the three classes take it away.
    for (int32_t i = 0; i < Layer()->Count(); ++i)
      Layer()->Zaswet(i, true);
    CollectSelection();
    ASSERT_EQ(Gpr().WydBufer->Count(), 2);
    StartCommand(c.Class);
    EXPECT_EQ(CurrentCommandClass(), c.Class);
    EXPECT_EQ(Gpr().WydBufer->Count(), c.Buffer) << c.Class;
    for (int32_t i = 0; i < Layer()->Count(); ++i)
      EXPECT_EQ(Layer()->Items(i)->jrk, c.Highlighted) << c.Class << " element " << i;
    EXPECT_EQ(CommandState2D().LayerCountAtStart, layerCount);
  }
}

// ---- Esc ----

TEST_F(TCommandFrameworkTest, EscWhilePanningOnlyEndsThePanning) {
  StartCommand(TestCmd);
  Click(10, 10);
  Move(20, 20);
  const std::string created = std::string(TestCmd) + " Create";
  // Cursor 5 marks panning here. Esc then only puts cursor 3 back; the command keeps its instance
  // and its step 2, and the following move must not trigger a late cancel.
  Window->SetTekCursor(5);
  Key(VK_ESCAPE2D);
  EXPECT_EQ(Window->TekCursor(), 3);
  EXPECT_FALSE(Current().CmdCancel);
  Move(30, 30);
  EXPECT_EQ(Times(created), 1);
  EXPECT_FALSE(Logged(std::string(TestCmd) + " Free"));
  EXPECT_EQ(CurrentCommandClass(), TestCmd);
  EXPECT_EQ(CommandState2D().Step, 2);
}

TEST_F(TCommandFrameworkTest, EscStepsBackToTheDefaultCommandOrAFreshStart) {
  StartCommand(TestCmd);
  Click(10, 10);
  Click(20, 10);
  ASSERT_EQ(CommandState2D().Step, 3);
  const std::string created = std::string(TestCmd) + " Create";
  ASSERT_EQ(Times(created), 1);
  // From step 3 Esc creates the command afresh at step 1, and a second Esc at step 1 leads to the
  // default command.
  Key(VK_ESCAPE2D);
  EXPECT_EQ(CurrentCommandClass(), TestCmd);
  EXPECT_EQ(Times(created), 2);
  EXPECT_EQ(CommandState2D().Step, 1);
  Key(VK_ESCAPE2D);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);

  // Under the default command Esc takes the grips and the selection away.
  AddLine(0, 0, 10, 0);
  Layer()->Zaswet(0, true);
  CollectSelection();
  Gpr().SpisMarkerov->Init();
  Gpr().SpisMarkerov->Add({5, 5});
  Key(VK_ESCAPE2D);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_EQ(Gpr().SpisMarkerov->Count(), 0);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  EXPECT_EQ(SelectTool().SelectType(), stSelectRect);
}

TEST_F(TCommandFrameworkTest, StartingResetsTheStartState) {
  StartCommand(TestCmd);
  // The reference stays good across the start because the state is shared by all commands and is
  // reset in place.
  TCommandState2D& s = CommandState2D();
  s.KeepValue = s.RazmOrto = true;
  s.CountSpl = 4;
  s.ErrorState = true;
  // A message left over from before would make the start fail, as the refused-start test shows.
  Gpr().TekSoobsh.clear();
  StartCommand("TcmOtherCmd");
  EXPECT_FALSE(s.KeepValue);
  EXPECT_FALSE(s.RazmOrto);
  EXPECT_EQ(s.CountSpl, 0);
  EXPECT_FALSE(s.ErrorState);
  EXPECT_EQ(s.Step, 1);
  EXPECT_EQ(s.PickState, 0);
  EXPECT_EQ(Current().SubCommand, 1);
  EXPECT_TRUE(Current().CmdFirstRun);
}

} // namespace orv::test
