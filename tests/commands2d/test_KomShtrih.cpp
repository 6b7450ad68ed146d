// The hatching parameters dialog as a model (its controls, checks, moving
// line types, OK and Cancel, the canvas around it, the settings it leaves
// for the settings file) and the hatch step of a picked contour.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "../support/FileTestSupport.h"
#include "Commands2DTestSupport.h"
#include "base/OrvParams.h"
#include "commands2d/KomKontur.h"
#include "commands2d/KomShtrih.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

// Drives the hatching dialog without a window: tests write the form's public fields, call its
// handlers directly and compare its lists, messages, sample elements and the shared record behind
// Gpr(). The form works on its own copies until Button1Click accepts them, and FormClose then
// gives the canvas back, so a confirming test clicks first and closes second. The fixture
// registers a small hatch command whose finishing step calls HatchStep. The last tests fill or
// pick into WydBufer and check the hatch that step makes of it.
constexpr const char* HatchCmd = "TcmTestOformShtrih";

// The hatching command as the formatting commands run it: the contour
// pick registered at the start, the hatch step as its own step.
class THatchTestCommand : public TcmPanelCommand, public IKonturCommand {
public:
  THatchTestCommand(const std::string& name, IDynParameters* params) : TcmPanelCommand(name, params) {}
  void AfterCreate() override {
    // The base set-up runs first, so the contour pick is attached to a command that is already set
    // up.
    TcmPanelCommand::AfterCreate();
    SetKonturPickCallback(*this);
  }
  void ComDrawProc(int32_t) override {
    HatchStep();
    // Read after HatchStep, which sets CmdFinish even when nothing was highlighted; taken earlier,
    // CmdRepeat would carry the value from before the step.
    CmdRepeat = CmdFinish;
  }
  TcmCommand& KonturCommand() override { return *this; }
  bool IsLengthCommand() const override { return false; }
  // The setters drop what they are given, since no check here depends on these values.
  void SetZamknut(bool) override {}
  void SetDlkontur(double) override {}
  void SetLengthField(double) override {}
  // An arbitrary marker: the dialog must show the same number in HelpContext when this command is
  // running.
  int32_t GetHelpContext() override { return 4711; }
};

// Reads the type number from the object behind each entry and keeps the list order, so a
// comparison checks the order of a list box as well as its contents.
std::vector<int32_t> Types(const std::vector<TNomLinEntry>& list) {
  std::vector<int32_t> r;
  for (const TNomLinEntry& e : list)
    r.push_back(e.Obj->Tl);
  return r;
}

std::vector<std::string> Names(const std::vector<TNomLinEntry>& list) {
  std::vector<std::string> r;
  for (const TNomLinEntry& e : list)
    r.push_back(e.Name);
  return r;
}

// Turns the boundary set into an ascending list by probing 0 to 127, which is as many members as
// the 16 bytes of Gpr().Linstr have bits.
std::vector<int32_t> LinstrTypes() {
  std::vector<int32_t> r;
  for (int32_t t = 0; t < 128; ++t)
    if (InLinstr(t)) r.push_back(t);
  return r;
}

// Writes straight into the shared record through a reference. Call it before Open, because a form
// that is already active keeps showing the values it took on activation.
void SetParams(uint16_t kind, double step, int16_t angle) {
  TParStrih& p = Gpr().TekParStrih;
  p.TypStrihV = kind;
  p.StepStrihV = step;
  p.NaklStrihV = angle;
}

class THatchTest : public TCommands2DTest {
protected:
  void SetUp() override {
    TCommands2DTest::SetUp();
    // StartCommand finds the command by this name, so it has to be registered before a test body
    // runs.
    RegisterCommand2D<THatchTestCommand>(HatchCmd);
  }
  void TearDown() override {
    // The form goes while the base fixture's surroundings still stand. The dialog callback is
    // dropped too, because it may capture locals of a test that has ended.
    Form.reset();
    SetHatchDialog(nullptr);
    TCommands2DTest::TearDown();
  }
  // A dialog made and activated on the sample box.
  TForm90& Open() {
    // On a second Open the new form is constructed before the held one is destroyed, and a
    // reference returned earlier dangles from then on.
    Form = std::make_unique<TForm90>();
    // The box is set before activation, which builds the sample from its size and makes it the
    // current paint box.
    Form->SetPaintBox(&Sample);
    Form->FormActivate();
    return *Form;
  }
  // The left entry of a line type selected.
  void SelectLeft(int32_t type) {
    // With 2, 3, 4, 5, 7 on the left, type 3 gives index 1. A type that is not in the list leaves
    // the index alone, so a following move would take whatever was selected before.
    const std::vector<int32_t> left = Types(Form->ListBox1);
    for (size_t i = 0; i < left.size(); ++i)
      if (left[i] == type) Form->ListBox1Index = static_cast<int32_t>(i);
  }

  // Declared before Form and so destroyed after it, which keeps the form's pointer to the box
  // valid. The size fixes the numbers expected of the sample rectangle.
  TRecordingPaintBox2D Sample{180, 130};
  std::unique_ptr<TForm90> Form;
};

// ---- opening ----

TEST_F(THatchTest, OpeningShowsTheProgramWideValuesAndSplitsTheLineTypesByTheBoundarySet) {
  // Left and Right are the expected split of types 1 to 9: members of Linstr go right, the rest
  // left. The set {1, 3} gives 1, 3 on the right and 2, 4 to 9 on the left.
  struct TCase {
    const char* Name;
    uint16_t Kind;
    double Step;
    int16_t Angle;
    TKindSet Linstr;
    const char* KindName;
    const char* StepText;
    const char* AngleText;
    std::vector<int32_t> Left, Right;
  };
  const std::vector<TCase> cases = {
      {"the start values", 1, 3, 45, TKindSet{1, 6, 8, 9}, "Металл", "3", "45", {2, 3, 4, 5, 7}, {1, 6, 8, 9}},
      {"stored values", 5, 2.5, 30, TKindSet{1, 3}, "Бетон", "2.5", "30", {2, 4, 5, 6, 7, 8, 9}, {1, 3}},
      {"the last kind, every type bounding",
       9,
       0.01,
       360,
       TKindSet{1, 2, 3, 4, 5, 6, 7, 8, 9},
       "Дерево",
       "0.01",
       "360",
       {},
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"types outside 1..9 are not offered",
       2,
       1000,
       0,
       TKindSet{0, 10, 127},
       "Неметалл",
       "1000",
       "0",
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetParams(c.Kind, c.Step, c.Angle);
    SetLinstr(c.Linstr);
    TForm90& f = Open();
    EXPECT_EQ(f.ListBox3Items, (std::vector<std::string>{"Металл", "Неметалл", "Камень", "Керамика", "Бетон", "Стекло",
                                                         "Вода", "Грунт", "Дерево"}));
    // Stops the test on -1, which the cast below would turn into a huge index.
    ASSERT_GE(f.ListBox3Index, 0);
    // Kinds count from 1 and list entries from 0: kind 5 selects entry 4, "Бетон", and kind 9 the
    // last one, entry 8.
    EXPECT_EQ(f.ListBox3Items[static_cast<size_t>(f.ListBox3Index)], c.KindName);
    EXPECT_EQ(f.ComboBox1Text, c.StepText);
    EXPECT_EQ(f.ComboBox2Text, c.AngleText);
    EXPECT_EQ(Types(f.ListBox1), c.Left);
    EXPECT_EQ(Types(f.ListBox2), c.Right);
    // The dialog opens with the left list in use: its first entry is selected if it has one, and
    // the right button follows that. The right list starts without a selection, so the left button
    // is off even when the list has entries.
    EXPECT_EQ(f.ListBox1Index, c.Left.empty() ? -1 : 0);
    EXPECT_EQ(f.ListBox2Index, -1);
    EXPECT_EQ(f.SpeedButtonRightEnabled, !c.Left.empty());
    EXPECT_FALSE(f.SpeedButtonLeftEnabled);
    Form.reset();
  }
}

TEST_F(THatchTest, TheListsShowTheLineTypeNamesAndTheDialogTakesTheCommandsHelpContext) {
  SetParams(5, 2.5, 30);
  SetLinstr(TKindSet{1, 3});
  // The command has to be running before the form is activated, or there would be no help context
  // to take over.
  StartCommand(HatchCmd);
  TForm90& f = Open();
  EXPECT_EQ(f.HelpContext, 4711);
  EXPECT_EQ(Names(f.ListBox2), (std::vector<std::string>{"Сплошная толстая основная", "Штриховая"}));
  EXPECT_EQ(Names(f.ListBox1),
            (std::vector<std::string>{"Сплошная тонкая", "Штрихпунктирная тонкая", "Штрихпунктирная утолщенная",
                                      "Сплошная волнистая", "Штрихпунктирная с двумя точками тонкая",
                                      "Заданной толщины", "Сплошная тонкая с изломами"}));
}

// ---- the sample ----

TEST_F(THatchTest, TheSampleIsARectangleInsideTheBoxAtOriginAndScaleOneHatchedWithTheDialogsValues) {
  SetParams(3, 2, 30);
  TForm90& f = Open();
  const TGprDat& g = Gpr();
  // Activation replaces the shared view settings with the sample's own, which is why FormClose has
  // to put the window's values back.
  EXPECT_EQ(g.Xokno, 0);
  EXPECT_EQ(g.Yokno, 0);
  EXPECT_EQ(g.TekMstb, 1);
  EXPECT_EQ(g.KFokno, 1);
  EXPECT_EQ(g.TekPaintBox, &Sample);
  // 180 x 130 pixels at 4 a millimetre: 45 x 32.25 mm (the bottom row is
  // the window's lower edge).
  const double w = 180 / 4.0, h = 129 / 4.0;
  // The block and the hatch have the same outline, set in 2 mm from the edges: with w = 45 and h =
  // 32.25 it runs from (2, 2) to (43, 30.25), side after side, each starting where the last one
  // ended.
  for (TStructurs* s : {static_cast<TStructurs*>(f.SampleBlock()), static_cast<TStructurs*>(f.SampleStrih())}) {
    ASSERT_NE(s, nullptr);
    // Ends the test before Items is asked for a side that does not exist.
    ASSERT_EQ(s->Structur->Count(), 4);
    const std::array<LIN, 4> sides = {LIN{2, 2, w - 2, 2}, LIN{w - 2, 2, w - 2, h - 2}, LIN{w - 2, h - 2, 2, h - 2},
                                      LIN{2, h - 2, 2, 2}};
    for (int32_t i = 0; i < 4; ++i) {
      const auto* l = dynamic_cast<const TLin*>(s->Structur->Items(i));
      ASSERT_NE(l, nullptr);
      EXPECT_TRUE(SameLine(l->Tli, sides[static_cast<size_t>(i)])) << i;
    }
  }
  EXPECT_EQ(f.SampleBlock()->Structur->Items(0)->tipl, 2);
  EXPECT_EQ(f.SampleStrih()->Structur->Items(0)->tipl, 1);
  EXPECT_EQ(f.SampleBlock()->ColorEl.Color, g.TablColor[2].Color);
  EXPECT_EQ(f.SampleStrih()->ColorEl.Color, g.TablColor[2].Color);
  EXPECT_EQ(f.SampleStrih()->tips, 3);
  EXPECT_EQ(f.SampleStrih()->steps, 2);
  EXPECT_EQ(f.SampleStrih()->naks, 30);

  // A paint draws the hatch lines and the rectangle onto the sample only.
  Rec().Records.clear();
  // Records left from opening the dialog would otherwise count as part of this paint.
  Sample.Recording().Records.clear();
  f.PaintBox1Paint();
  EXPECT_GT(Sample.Recording().Records.size(), 8u);
  EXPECT_TRUE(Rec().Records.empty());
}

// Step and Angle are typed into the boxes, StepAfter and AngleAfter are the texts found there
// afterwards. A good text stays as typed, comma included; a bad one gives way to the value the
// dialog still holds, 3 or 45 here.
struct TUpdateCase {
  const char* Step;
  const char* Angle;
  std::vector<std::string> Messages;
  const char* StepAfter;
  const char* AngleAfter;
  double SampleStep; // the sample's values after the update
  int16_t SampleAngle;
};

TEST_F(THatchTest, ASampleUpdateTakesGoodValuesAndPutsBackTheTextOfABadOne) {
  const std::string stepRange = "Значение должно быть в интервале от 0.01 до 1000";
  const std::string angleRange = "Значение должно быть в интервале от 0 до 360";
  // A comma counts as a decimal point, and angles become whole numbers: 30.6 gives 31, while 12.5
  // gives 12. The numbers are taken together or not at all: step 2 with angle 400 leaves the
  // sample at 3 and 45, although the step box keeps its "2". Two empty boxes give two messages, so
  // the angle is checked even after the step has failed.
  const std::vector<TUpdateCase> cases = {
      {"0,5", "30.6", {}, "0,5", "30.6", 0.5, 31},
      {"0.01", "0", {}, "0.01", "0", 0.01, 0},
      {"1000", "360", {}, "1000", "360", 1000, 360},
      {"2", "12.5", {}, "2", "12.5", 2, 12},
      {"1000,5", "30", {stepRange}, "3", "30", 3, 45},
      {"0.009", "30", {stepRange}, "3", "30", 3, 45},
      {"0", "30", {stepRange}, "3", "30", 3, 45},
      {"2000", "30", {stepRange}, "3", "30", 3, 45},
      {"2", "400", {angleRange}, "2", "45", 3, 45},
      {"2", "-30", {angleRange}, "2", "45", 3, 45},
      {"2", "360.01", {angleRange}, "2", "45", 3, 45},
      {"abc", "30", {"Неверный ввод числа"}, "3", "30", 3, 45},
      {"", "", {"Неверный ввод числа", "Неверный ввод числа"}, "3", "45", 3, 45},
  };
  for (const TUpdateCase& c : cases) {
    SCOPED_TRACE(std::string(c.Step) + " / " + c.Angle);
    SetParams(1, 3, 45);
    TForm90& f = Open();
    // Cleared after opening, so the comparison sees just the messages of this update.
    Dialogs.Shown.clear();
    f.ComboBox1Text = c.Step;
    f.ComboBox2Text = c.Angle;
    // Entry 6 is kind 7. The test sets the index and then calls the handler itself, as a click on
    // the list would.
    f.ListBox3Index = 6;
    f.ListBox3Click();
    EXPECT_EQ(Dialogs.Shown, c.Messages);
    EXPECT_EQ(f.ComboBox1Text, c.StepAfter);
    EXPECT_EQ(f.ComboBox2Text, c.AngleAfter);
    EXPECT_EQ(f.typshto, 7);
    EXPECT_DOUBLE_EQ(f.SampleStrih()->steps, c.SampleStep);
    EXPECT_EQ(f.SampleStrih()->naks, c.SampleAngle);
    // The chosen kind is kept in typshto in every case, but the sample takes it over only together
    // with two good numbers; after a message it still shows kind 1.
    EXPECT_EQ(f.SampleStrih()->tips, c.Messages.empty() ? 7 : 1);
    // Nothing reaches the program-wide values before OK.
    EXPECT_EQ(Gpr().TekParStrih.StepStrihV, 3);
    Form.reset();
  }
}

TEST_F(THatchTest, EnterInABoxUpdatesTheSampleAndOtherKeysPassTheNumberFilter) {
  TForm90& f = Open();
  f.ComboBox1Text = "1,5";
  // Enter comes back as 0, meaning the key is used up by the update and does not reach the box.
  EXPECT_EQ(f.ComboBoxKeyPress(13), 0u);
  EXPECT_EQ(f.SampleStrih()->steps, 1.5);
  EXPECT_EQ(f.ComboBoxKeyPress(U'7'), U'7');
  EXPECT_EQ(f.ComboBoxKeyPress(8), 8u);
  // A typed comma turns into a point here, while a comma already in the text, like the "1,5"
  // above, is accepted by the update itself.
  EXPECT_EQ(f.ComboBoxKeyPress(U','), U'.');
  EXPECT_EQ(f.ComboBoxKeyPress(U'a'), 0u);
  // The filter keeps a minus from being typed, yet a text such as "-30" set directly still has to
  // fail the range check.
  EXPECT_EQ(f.ComboBoxKeyPress(U'-'), 0u);
  EXPECT_EQ(f.ComboBoxKeyPress(U'ш'), 0u);
}

// ---- moving line types ----

TEST_F(THatchTest, MovingAnEntryKeepsTheSelectionInPlaceAndEmptyingAListDisablesItsButton) {
  TForm90& f = Open(); // left 2, 3, 4, 5, 7; right 1, 6, 8, 9
  SelectLeft(3);
  f.SpeedButtonRightClick();
  EXPECT_EQ(Types(f.ListBox1), (std::vector<int32_t>{2, 4, 5, 7}));
  EXPECT_EQ(Types(f.ListBox2), (std::vector<int32_t>{1, 6, 8, 9, 3}));
  // Index 1 held type 3; once that is gone, type 4 slides into its place and the index stays valid
  // without changing.
  EXPECT_EQ(f.ListBox1Index, 1); // now type 4
  f.ListBox1Index = 3;           // the last one moves: the new last is selected
  f.SpeedButtonRightClick();
  EXPECT_EQ(Types(f.ListBox1), (std::vector<int32_t>{2, 4, 5}));
  EXPECT_EQ(f.ListBox1Index, 2);
  // Ends because each move leaves an entry selected while there are any. Starting at index 2 of 2,
  // 4, 5 the last entry goes each time, so 5, 4, 2 arrive on the right in that order, each added
  // at the end.
  while (!f.ListBox1.empty())
    f.SpeedButtonRightClick();
  EXPECT_EQ(f.ListBox1Index, -1);
  EXPECT_FALSE(f.SpeedButtonRightEnabled);
  EXPECT_EQ(Types(f.ListBox2), (std::vector<int32_t>{1, 6, 8, 9, 3, 7, 5, 4, 2}));
  f.SpeedButtonRightClick(); // nothing left to move
  EXPECT_EQ(f.ListBox2.size(), 9u);

  // Entering the right list: its first entry, the left button on.
  f.ListBox2Enter();
  EXPECT_EQ(f.ListBox2Index, 0);
  EXPECT_EQ(f.ListBox1Index, -1);
  EXPECT_TRUE(f.SpeedButtonLeftEnabled);
  EXPECT_FALSE(f.SpeedButtonRightEnabled);
  // The last of nine entries, type 2. After the move the list has eight, so the selection steps
  // back to 7.
  f.ListBox2Index = 8;
  f.SpeedButtonLeftClick();
  EXPECT_EQ(Types(f.ListBox1), (std::vector<int32_t>{2}));
  EXPECT_EQ(f.ListBox2Index, 7);
  // Entering the left list: its first entry, the right list's selection
  // gone, the left button off and the right one on.
  f.ListBox1Enter();
  EXPECT_EQ(f.ListBox1Index, 0);
  EXPECT_EQ(f.ListBox2Index, -1);
  EXPECT_FALSE(f.SpeedButtonLeftEnabled);
  EXPECT_TRUE(f.SpeedButtonRightEnabled);
  f.SpeedButtonLeftClick(); // no right entry selected
  EXPECT_EQ(f.ListBox1.size(), 1u);
  // Moving every entry back empties the right list and disables its button.
  f.ListBox2Enter();
  // Entering selected the first entry, and the selection stays at the front as the entries slide
  // up, so the loop runs until the list is empty.
  while (!f.ListBox2.empty())
    f.SpeedButtonLeftClick();
  EXPECT_FALSE(f.SpeedButtonLeftEnabled);
  EXPECT_EQ(f.ListBox2Index, -1);
  // Entering the empty right list keeps the right button as it was.
  f.ListBox1Enter();
  // Entering the left list has just turned the right button on. A right list with entries would
  // turn it off again, as checked further up; an empty one has nothing to select and changes
  // nothing.
  f.ListBox2Enter();
  EXPECT_TRUE(f.SpeedButtonRightEnabled);
  EXPECT_EQ(f.ListBox2Index, -1);
}

// ---- OK and Cancel ----

TEST_F(THatchTest, OkStoresTheValuesAndTheBoundarySetOnlyWhenStepAndAngleAreGood) {
  SetParams(1, 3, 45);
  TForm90& f = Open();
  SelectLeft(3);
  f.SpeedButtonRightClick();
  // Entry 4 is kind 5. It must not reach the shared record until an OK is accepted.
  f.ListBox3Index = 4;
  Dialogs.Shown.clear();

  // Read as 1000.5, just past the upper limit of 1000, so OK returns false and Focus names the
  // step box.
  f.ComboBox1Text = "1000,5";
  EXPECT_FALSE(f.Button1Click());
  EXPECT_EQ(f.Focus, TForm90::ctComboBox1);
  EXPECT_EQ(Dialogs.Shown, (std::vector<std::string>{"Значение должно быть в интервале от 0.01 до 1000"}));
  f.ComboBox1Text = "2,25";
  f.ComboBox2Text = "-30";
  // Put back by hand, so the control found below was set by the second click. The step is good by
  // now, which lets the check get as far as the angle.
  f.Focus = TForm90::ctNone;
  EXPECT_FALSE(f.Button1Click());
  EXPECT_EQ(f.Focus, TForm90::ctComboBox2);
  EXPECT_EQ(Dialogs.Shown.back(), "Значение должно быть в интервале от 0 до 360");
  // Refused twice: nothing stored, the boundary set included.
  EXPECT_EQ(Gpr().TekParStrih.TypStrihV, 1);
  EXPECT_EQ(Gpr().TekParStrih.StepStrihV, 3);
  EXPECT_EQ(Gpr().TekParStrih.NaklStrihV, 45);
  EXPECT_EQ(LinstrTypes(), (std::vector<int32_t>{1, 6, 8, 9}));

  f.ComboBox2Text = "12.6";
  EXPECT_TRUE(f.Button1Click());
  EXPECT_EQ(Gpr().TekParStrih.TypStrihV, 5);
  EXPECT_EQ(Gpr().TekParStrih.StepStrihV, 2.25);
  // 12.6 is stored as the whole number 13.
  EXPECT_EQ(Gpr().TekParStrih.NaklStrihV, 13);
  EXPECT_EQ(LinstrTypes(), (std::vector<int32_t>{1, 3, 6, 8, 9}));
  // Type t is bit t % 8 of byte t / 8. Types 1, 3 and 6 give 0x02 + 0x08 + 0x40 = 0x4A in the
  // first byte, types 8 and 9 give 0x03 in the second.
  const std::array<uint8_t, 16> bytes{0x4A, 0x03};
  EXPECT_EQ(Gpr().Linstr, bytes);
  f.FormClose();

  // A new dialog cancelled keeps what the last OK stored.
  TForm90& again = Open();
  // Type 3 was added at the end of the old form's list, but a new form fills the list from the set
  // in ascending order.
  EXPECT_EQ(Types(again.ListBox2), (std::vector<int32_t>{1, 3, 6, 8, 9}));
  // Selects the first entry, type 1, which the next click takes out of the form's list. The stored
  // set still has it after the cancel.
  again.ListBox2Enter();
  again.SpeedButtonLeftClick();
  EXPECT_TRUE(again.FormCloseQuery(false));
  again.FormClose();
  EXPECT_EQ(LinstrTypes(), (std::vector<int32_t>{1, 3, 6, 8, 9}));
  EXPECT_EQ(Gpr().TekParStrih.StepStrihV, 2.25);
}

TEST_F(THatchTest, CancelAfterARefusedOkLeavesTheBoundarySetAndTheValuesAsBefore) {
  SetParams(2, 4, 60);
  TForm90& f = Open();
  SelectLeft(3);
  f.SpeedButtonRightClick();
  f.ListBox2Enter();
  f.SpeedButtonLeftClick(); // type 1 back to the left
  f.ListBox3Index = 8;
  f.ComboBox1Text = "0";
  // The refused OK comes before the cancel on purpose: if it had already written the set, the
  // check below would find 3, 6, 8, 9 instead of 1, 6, 8, 9.
  EXPECT_FALSE(f.Button1Click());
  EXPECT_TRUE(f.FormCloseQuery(false));
  f.FormClose();
  EXPECT_EQ(LinstrTypes(), (std::vector<int32_t>{1, 6, 8, 9}));
  EXPECT_EQ(Gpr().TekParStrih.TypStrihV, 2);
  EXPECT_EQ(Gpr().TekParStrih.StepStrihV, 4);
  EXPECT_EQ(Gpr().TekParStrih.NaklStrihV, 60);
}

TEST_F(THatchTest, ShowHatchDialogRunsTheRegisteredDialogOnANewForm) {
  // Starts as true, so the false below has to come from the call.
  bool ok = true;
  ShowHatchDialog(ok);
  EXPECT_FALSE(ok); // no dialog registered
  int runs = 0;
  // The callback stands in for the modal run: it gets a form that is not yet activated and returns
  // whether OK was accepted. It captures the test's locals by reference, so it must not outlive
  // the test.
  SetHatchDialog([&](TForm90& form) {
    ++runs;
    // The kind names are already there before FormActivate.
    EXPECT_EQ(form.ListBox3Items.size(), 9u);
    form.SetPaintBox(&Sample);
    form.FormActivate();
    form.ComboBox1Text = "7";
    // The answer is kept in a local, because the form still has to be closed before the callback
    // returns.
    const bool confirmed = form.Button1Click();
    form.FormClose();
    return confirmed;
  });
  ShowHatchDialog(ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Gpr().TekParStrih.StepStrihV, 7);
}

// ---- the canvas around the dialog ----

TEST_F(THatchTest, ClosingPutsTheWindowsCanvasBackOrWithoutAWindowLeavesNoCanvas) {
  TGprDat& g = Gpr();
  // These values reach the window's own store through the SaveParamCanvas call that follows.
  // Closing the dialog restores from that store, so without the save it would not bring them back.
  g.Xokno = 12.5, g.Yokno = -3, g.KFokno = 2, g.TekMstb = 0.5;
  Window->ParamCanvas().SaveParamCanvas();
  TForm90& f = Open();
  EXPECT_EQ(g.TekPaintBox, &Sample);
  f.FormClose();
  EXPECT_EQ(g.Xokno, 12.5);
  EXPECT_EQ(g.Yokno, -3);
  EXPECT_EQ(g.KFokno, 2);
  EXPECT_EQ(g.TekMstb, 0.5);
  EXPECT_EQ(g.TekPaintBox, &Box);
  EXPECT_EQ(g.TekCanvas, Box.Canvas());
  // Closing also removes the sample elements, so pointers taken from these getters must not be
  // used after FormClose.
  EXPECT_EQ(f.SampleStrih(), nullptr);
  EXPECT_EQ(f.SampleBlock(), nullptr);
  Form.reset();

  {
    // Holds the active window at null for this block, which leaves FormClose with no canvas to
    // return to.
    TGprGuard<TChild2D*> noWindow(ActiveChild2D(), nullptr);
    TForm90& alone = Open();
    alone.FormClose();
    EXPECT_EQ(g.TekCanvas, nullptr);
    EXPECT_EQ(g.TekPaintBox, nullptr);
    Form.reset();
  }
  // Set by hand, because the close without a window left both pointers null and the guard covers
  // just the active window.
  g.TekPaintBox = &Box;
  g.TekCanvas = Box.Canvas();
}

// ---- the settings the dialog leaves ----

TEST_F(THatchTest, TheConfirmedValuesAndSetReachTheSettingsFileUnderLinstrAndAnOlderLinStrReadsTheSame) {
  const std::string dir = FreshTestDir("komshtrih_settings");
  const std::string file = dir + "/Settings.xml";
  // Made before the dialog changes anything, yet SaveToIni has to write the confirmed values, not
  // those present at this point.
  TOvParams params(file, false);
  TForm90& f = Open();
  SelectLeft(3);
  f.SpeedButtonRightClick();
  f.ListBox3Index = 4;
  f.ComboBox1Text = "2,5";
  f.ComboBox2Text = "30";
  ASSERT_TRUE(f.Button1Click());
  f.FormClose();
  ASSERT_TRUE(params.SaveToIni());

  const std::string script = dir + "/read.py";
  // Python's own XML and base64 modules read the file, so an error shared by the program's writer
  // and reader would still show.
  std::ofstream(script) << "import sys, base64, xml.etree.ElementTree as ET\n"
                           "h = ET.parse(sys.argv[1]).getroot().find('Drawings').find('Hatch')\n"
                           "print(h.find('ShtrihType').text, h.find('ShtrihStep').text, h.find('ShtrihAngle').text)\n"
                           "print(h.find('LinStr') is None, base64.b64decode(h.find('Linstr').text).hex())\n";
  const std::string out = RunCommand("python3 " + script + " " + file);
  // The set is written whole: 16 bytes are 32 hex digits, 4a03 and 28 zeros. "True" tells that no
  // element under the earlier name was written.
  EXPECT_EQ(out, "5 2.5 30\nTrue 4a03" + std::string(28, '0') + "\n");

  // The same file with the set under its earlier name.
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Closed before the same file is opened again for writing.
  in.close();
  // Renames opening and closing tags alike. The search position is not moved on, but the loop
  // still ends, because "LinStr" with its capital S no longer matches.
  for (size_t at = text.find("Linstr"); at != std::string::npos; at = text.find("Linstr", at))
    text.replace(at, 6, "LinStr");
  std::ofstream(file, std::ios::binary) << text;
  // Changes the set in memory, so the five types found below can only come from Reload.
  SetLinstr(TKindSet{1});
  TOvParams older(file, false);
  older.Reload();
  EXPECT_EQ(LinstrTypes(), (std::vector<int32_t>{1, 3, 6, 8, 9}));
}

// ---- the hatch step ----

TEST_F(THatchTest, TheHatchTakesTheHighlightedElementsAndATextsFrameWithOneUndoRecord) {
  SetParams(6, 2.5, 30);
  StartCommand(HatchCmd);
  TGprDat& g = Gpr();
  // A colour unlike the 0x111111 given to the lines below, so a boundary line that kept its old
  // colour would be noticed.
  g.TablColor[10].Color = 0x00ABCD;
  TOblBufer* buffer = g.WydBufer;
  const std::array<LIN, 3> lines = {LIN{0, 0, 40, 0}, LIN{40, 0, 20, 30}, LIN{20, 30, 0, 0}};
  for (const LIN& l : lines)
    buffer->Add(std::make_unique<TLin>(TPColor{0x111111, false}, 1, 0, 0, -1, l))->jrk = true;
  StrTxtNew t;
  t.naksim = 75, t.hsim = 3.5, t.sug = 1, t.tp = {12, 8}, t.txt = "AB";
  buffer->Add(std::make_unique<TText>(TPColor{}, t))->jrk = true;
  // Not highlighted: no part of the boundary.
  buffer->Add(std::make_unique<TLin>(TPColor{}, 1, 0, 0, -1, LIN{0, 0, 0, 9}));

  TOblBufer* layer = Layer();
  const int32_t before = layer->Count();
  const int32_t undoBefore = GetTekOtkat()->Count();
  // HatchStep must leave the current structure as it found it, or elements drawn later would go to
  // the wrong place.
  TOblBufer* structurBefore = g.TekStructur;
  HatchStep();

  ASSERT_EQ(layer->Count(), before + 1);
  auto* hatch = dynamic_cast<TStrih*>(layer->Last());
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->tips, 6);
  EXPECT_EQ(hatch->steps, 2.5);
  EXPECT_EQ(hatch->naks, 30);
  EXPECT_EQ(hatch->ColorEl.Color, g.TablColor[2].Color);
  TOblBufer* boundary = hatch->Structur.get();
  // Three lines and the four sides of the text's frame. The line that was not highlighted adds
  // nothing.
  ASSERT_EQ(boundary->Count(), 7);
  std::array<Pnt, 4> c;
  CalcTextFramePoints(t, c);
  std::vector<LIN> expected(lines.begin(), lines.end());
  // Joins each corner to the next; for k = 3 the index wraps to 0 and closes the frame.
  for (size_t k = 0; k < 4; ++k)
    expected.push_back(LIN::Of(c[k], c[(k + 1) % 4]));
  for (int32_t i = 0; i < boundary->Count(); ++i) {
    const auto* l = dynamic_cast<const TLin*>(boundary->Items(i));
    ASSERT_NE(l, nullptr) << i;
    EXPECT_TRUE(SameLine(l->Tli, expected[static_cast<size_t>(i)])) << i;
    // Boundary lines are restyled: they went in with type 1 and highlighted, and come out with
    // type 10, colour entry 10 and no highlight.
    EXPECT_EQ(l->tipl, 10) << i;
    EXPECT_EQ(l->ColorEl.Color, 0x00ABCDu) << i;
    EXPECT_FALSE(l->jrk) << i;
  }
  // The whole buffer is emptied, including the line that was left out of the boundary.
  EXPECT_EQ(buffer->Count(), 0);
  EXPECT_EQ(GetTekOtkat()->Count(), undoBefore + 1);
  EXPECT_EQ(g.TekStructur, structurBefore);
  EXPECT_TRUE(CurrentCommand().CmdFinish);

  // A single undo step takes the hatch out again.
  GetTekOtkat()->Get();
  EXPECT_EQ(layer->Count(), before);
}

TEST_F(THatchTest, NothingHighlightedGivesNoHatchAndNoUndoRecordButStillFinishesTheStep) {
  TOblBufer* layer = Layer();
  const int32_t before = layer->Count();
  const int32_t undoBefore = GetTekOtkat()->Count();
  for (bool withUnhighlighted : {false, true}) {
    SCOPED_TRACE(withUnhighlighted ? "only unhighlighted elements" : "an empty buffer");
    // A new command for each case, since the first one ends with CmdFinish set and the last check
    // would then hold without the step doing anything.
    StartCommand(HatchCmd);
    if (withUnhighlighted) Gpr().WydBufer->Add(std::make_unique<TLin>(TPColor{}, 1, 0, 0, -1, LIN{0, 0, 5, 5}));
    TOblBufer* structurBefore = Gpr().TekStructur;
    HatchStep();
    EXPECT_EQ(layer->Count(), before);
    EXPECT_EQ(GetTekOtkat()->Count(), undoBefore);
    EXPECT_EQ(Gpr().WydBufer->Count(), 0);
    EXPECT_EQ(Gpr().TekStructur, structurBefore);
    EXPECT_TRUE(CurrentCommand().CmdFinish);
  }
}

TEST_F(THatchTest, AfterOkWithDashedLinesMovedInAPointPickHatchesADashedOutline) {
  // A dashed square: no contour while dashed lines do not bound.
  for (const LIN& l : {LIN{0, 0, 20, 0}, LIN{20, 0, 20, 20}, LIN{20, 20, 0, 20}, LIN{0, 20, 0, 0}})
    NewLin(Layer(), TPColor{}, 3, 0, 0, -1, l);
  // Taken after the square is drawn, so it stands for its sides without a hatch.
  const int32_t before = Layer()->Count();
  // A click inside, then the command's finish: the hatch step on what the
  // pick selected.
  auto pickInside = [&] {
    StartCommand(HatchCmd);
    CommandState2D().Current->SetSubCommand(1);
    Click(10, 10);
    // Counted before the step runs, because HatchStep empties the buffer.
    const int32_t picked = Gpr().WydBufer->Count();
    CommandState2D().Current->CmdFinish = true;
    ProcessCommandStep(1);
    return picked;
  };
  // The starting set is 1, 6, 8, 9. Dashed lines are type 3, so the click finds no contour and the
  // step adds no hatch.
  EXPECT_EQ(pickInside(), 0);
  EXPECT_EQ(Layer()->Count(), before);

  TForm90& f = Open();
  SelectLeft(3);
  f.SpeedButtonRightClick();
  ASSERT_TRUE(f.Button1Click());
  f.FormClose();
  // With type 3 in the set the same click picks the four sides, and the step turns them into one
  // hatch.
  EXPECT_EQ(pickInside(), 4);
  ASSERT_EQ(Layer()->Count(), before + 1);
  auto* hatch = dynamic_cast<TStrih*>(Layer()->Last());
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->Structur->Count(), 4);
}

} // namespace
} // namespace orv::test
