// The operation commands on the selection as the user meets them: the
// settings they keep between uses (read back from the saved store by
// another XML reader too), the copy count and the placing factor typed on
// the panel, the contour commands' modes and the layer separation.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "../support/NotingDialogPresenter.h"
#include "GripsTestSupport.h"
#include "commands2d/KomCopyOnGrid.h"
#include "commands2d/KomCopySteps.h"
#include "commands2d/KomLayersSeparation.h"
#include "commands2d/KomOper.h"
#include "doc2d/Child2D.h"
#include "doc2d/RWFiles.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

class TKomOperTest : public TGripsTest {
protected:
  void TearDown() override {
    SetCopyOnGridDialog(nullptr);
    SetLayerSeparationDialog(nullptr);
    TGripsTest::TearDown();
  }
  // Prepares the mode a command will find on its start, so it has to be called before
  // StartCommand.
  void Store(const std::string& cls, int32_t sub) {
    Host.Storage.NodeByName(cls, true).WriteInteger("SubCommand", sub);
  }
  std::string Stored(const std::string& cls, const std::string& key) {
    // The fallback text makes a missing key differ from a key stored empty.
    return Host.Storage.NodeByName(cls, true).ReadString(key, "<none>");
  }
  // Adds a line, marks it as the layer's last element and collects the selection again. Earlier
  // marks stay, so repeated calls build up a selection of several lines.
  void Selected(double x1, double y1, double x2, double y2) {
    AddLine(x1, y1, x2, y2);
    Layer()->Zaswet(Layer()->Count() - 1, true);
    CollectSelection();
  }
  TTestDynButton* Button(const std::string& caption) { return Host.Panel.Button(caption); }
  TTestDynFloat* Field(const std::string& caption) { return Host.Panel.Float(caption); }
  // Runs python3's xml.etree on the store saved to a file; its output.
  std::string ReadWithEtree(const std::string& expression) {
    const std::filesystem::path dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "commands2d";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "ActionData.xml").string();
    Host.Storage.SaveToFile(file);
    // Error output is merged into the result, so a failing interpreter shows its message in the
    // failed comparison and not as an empty string.
    const std::string cmd = "python3 -c \"import xml.etree.ElementTree as E; r=E.parse('" + file +
                            "').getroot(); print(" + expression + ")\" 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[256];
      // A line longer than the buffer arrives in several pieces, which the appending joins again.
      while (fgets(buf, sizeof buf, p))
        out += buf;
      pclose(p);
    }
    // Cuts the line end that print adds, so that tests can compare the exact text.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
      out.pop_back();
    return out;
  }
};

// ---- stored settings ----

TEST_F(TKomOperTest, FromAnEmptyStoreTheCommandsKeepTheirDefaults) {
  struct TCase {
    const char* Class;
    const char* Key;
    double Value;
  };
  const TCase cases[] = {
      {cmEditPovorotOs, "Angle", 45},       {cmOperCopyOnLine, "Count", 6},    {cmOperCopyOnLine, "Step", 10},
      {cmOperCopyOnCircle, "CopyCount", 2}, {cmOperCopyOnGrid, "CountX", 2},   {cmOperCopyOnGrid, "CountY", 2},
      {cmOperCopyOnGrid, "OffsetX", 10},    {cmOperCopyOnGrid, "OffsetY", 10}, {cmOperCopyOnGrid, "Angle", 0},
  };
  Selected(0, 0, 2, 0);
  for (const TCase& t : cases) {
    // Starting and leaving without any input is enough to write the settings. None of the expected
    // values is -1, the fallback used in the reading, so a key that was not written fails the
    // check.
    StartCommand(t.Class);
    StartDefaultCommand();
    EXPECT_DOUBLE_EQ(Host.Storage.NodeByName(t.Class, true).ReadFloat(t.Key, -1), t.Value) << t.Class << " " << t.Key;
  }
}

TEST_F(TKomOperTest, AGridsValuesAreStoredAndShownByTheNextOne) {
  Selected(0, 0, 1, 0);
  SetCopyOnGridDialog([](TFormCopyOnGrid& f) {
    f.ComboBox1Text = "4";
    f.ComboBox2Text = "3";
    f.EditSxText = "7.5";
    f.EditSyText = "-2";
    f.EditfText = "30";
    // Plays the OK button: the form checks the typed texts, and its answer decides whether the
    // dialog counts as confirmed.
    return f.FormCloseQuery(true);
  });
  StartCommand(cmOperCopyOnGrid);
  PassClick(0, 0);
  PassClick(10, 10);
  // A grid of 4 by 3 gives 12 copies, and the source line remains, which makes 13.
  ASSERT_EQ(Layer()->Count(), 13);
  StartDefaultCommand();
  EXPECT_EQ(Stored(cmOperCopyOnGrid, "CountX"), "4");
  EXPECT_EQ(Stored(cmOperCopyOnGrid, "CountY"), "3");
  EXPECT_DOUBLE_EQ(Host.Storage.NodeByName(cmOperCopyOnGrid, true).ReadFloat("OffsetX"), 7.5);
  EXPECT_DOUBLE_EQ(Host.Storage.NodeByName(cmOperCopyOnGrid, true).ReadFloat("OffsetY"), -2);
  EXPECT_DOUBLE_EQ(Host.Storage.NodeByName(cmOperCopyOnGrid, true).ReadFloat("Angle"), 30);
  // The same values read by a different parser, which ties down the file format: one element for
  // each command under the root ActionData, with the settings as the text of its child elements.
  EXPECT_EQ(ReadWithEtree("[r.find('TcmOperCopyOnGrid/'+k).text for k in "
                          "('CountX','CountY','OffsetX','OffsetY','Angle')], r.tag"),
            "['4', '3', '7.5', '-2', '30'] ActionData");
  // The next grid's dialog opens with them.
  std::string shown;
  SetCopyOnGridDialog([&](TFormCopyOnGrid& f) {
    // The texts are taken as the dialog opens. Returning false then cancels it, so no second grid
    // is made.
    shown = f.ComboBox1Text + " " + f.ComboBox2Text + " " + f.EditSxText + " " + f.EditSyText + " " + f.EditfText;
    return false;
  });
  Layer()->Zaswet(0, true);
  CollectSelection();
  StartCommand(cmOperCopyOnGrid);
  PassClick(0, 0);
  PassClick(10, 10);
  EXPECT_EQ(shown, "4 3 7.5 -2 30");
}

// ---- the copy count ----

TEST_F(TKomOperTest, ATypedCopyCountIsMadePositive) {
  struct TCase {
    int32_t Typed, Shown;
  };
  // The sign is dropped and 0 becomes 1. The smallest int32 has no positive counterpart in its
  // type, as 2147483648 is one too many, so the field shows 2147483647.
  const TCase cases[] = {{-7, 7}, {0, 1},   {1, 1},
                         {-1, 1}, {12, 12}, {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}};
  Selected(0, 0, 2, 0);
  StartCommand(cmOperCopyOnLine);
  for (const TCase& t : cases) {
    Host.Panel.Integer("&N")->Type(t.Typed);
    EXPECT_EQ(Host.Panel.Integer("&N")->Value, t.Shown) << t.Typed;
  }
  // The helper returns a wider type than the field holds, so here the true magnitude comes out
  // without the cut to the int32 maximum.
  EXPECT_EQ(NormalizedCopyCount(std::numeric_limits<int32_t>::min()), 2147483648LL);
}

TEST_F(TKomOperTest, TheLargestNegativeCountIsRefusedByTheBatchLimit) {
  TNotingPresenter dialogs;
  Selected(0, 0, 2, 0);
  StartCommand(cmOperCopyOnLine);
  PassClick(0, 0);
  // Typed between the base point and the next clicks, so the count is already in place when the
  // copies would be made. At 2147483647 it is far above the limit of 10000.
  Host.Panel.Integer("&N")->Type(std::numeric_limits<int32_t>::min());
  PassClick(20, 20);
  PassClick(50, 20);
  // The whole batch is refused; it is not cut down to 10000 copies.
  EXPECT_EQ(Layer()->Count(), 1);
  // Has to stop the test here, because back() on an empty list is undefined.
  ASSERT_FALSE(dialogs.Shown.empty());
  EXPECT_EQ(dialogs.Shown.back(), "Значение должно быть в интервале от 1 до 10000");
}

// ---- the placing factor ----

class TPlacingFactorTest : public TKomOperTest {
protected:
  void SetUp() override {
    TKomOperTest::SetUp();
    // The hook is global, so the former one is kept and put back in TearDown.
    FOldRescale = ChangeElemsMstbHook();
    // The rescaling of the signs and dimensions library, for texts: the
    // height times the drawing scale over the scale given.
    ChangeElemsMstbHook() = [](TOblBufer* list, double mstb) {
      // Counted before the option is looked at, so a call that leaves the heights alone is noticed
      // too.
      ++Rescales();
      if (!RescaleTextHeight2D()) return;
      // Elements other than texts are passed over. A height doubles when the scale given is half
      // the drawing scale.
      for (int32_t i = 0; i < list->Count(); ++i)
        if (auto* t = dynamic_cast<TText*>(list->Items(i))) t->Tte.hsim *= Gpr().TekMstb / mstb;
    };
    // The counter lives as long as the process, so each test has to start it from zero.
    Rescales() = 0;
  }
  void TearDown() override {
    ChangeElemsMstbHook() = FOldRescale;
    TKomOperTest::TearDown();
  }
  // Static so that the hook, a lambda without captures, can reach the counter without a fixture
  // object.
  static int& Rescales() {
    static int n = 0;
    return n;
  }
  // The text goes into the fragment buffer of the command just started. The returned pointer lets
  // a test watch its height, which starts at 3.5.
  TText* StartWithText() {
    StartCommand(cmOperPasteOnPoint);
    NewTextEl(Gpr().WydBufer, TPColor{}, 75, 0, 3.5, 1, 0, 0, {0, 0}, "Текст");
    return dynamic_cast<TText*>(Gpr().WydBufer->Items(Gpr().WydBufer->Count() - 1));
  }
  std::function<void(TOblBufer*, double)> FOldRescale;
};

TEST_F(TPlacingFactorTest, TextHeightsFollowTheFactorFromTheLastOne) {
  TNotingPresenter dialogs(mrYes);
  TText* t = StartWithText();
  ASSERT_NE(t, nullptr);
  const double scale = Gpr().TekMstb;
  struct TStep {
    double Typed, Factor, Height;
    size_t Questions;
  };
  // 1 -> 2 -> 4: the heights double twice (not 2, then 4 times more); a
  // factor of 0 goes back to the last one without a question.
  const TStep steps[] = {{2, 2, 7, 1}, {4, 4, 14, 2}, {0, 4, 14, 2}, {4.0005, 4.0005, 14, 2}};
  // The heights go 3.5, 7, 14: the step from 2 to 4 multiplies by 4 / 2 and not by 4. The last
  // step, from 4 to 4.0005, is accepted as the factor but is too small a change to ask about or to
  // rescale for.
  for (const TStep& s : steps) {
    Field("&M")->Type(s.Typed);
    EXPECT_DOUBLE_EQ(Field("&M")->Value, s.Factor) << s.Typed;
    EXPECT_NEAR(t->Tte.hsim, s.Height, 1e-9) << s.Typed;
    EXPECT_EQ(dialogs.Shown.size(), s.Questions) << s.Typed;
  }
  EXPECT_EQ(dialogs.Shown.front(), "Масштабировать высоту текста?");
  // The drawing scale and the text option are as they were.
  EXPECT_EQ(Gpr().TekMstb, scale);
  // The hook changes heights while this option is on, so it must have been switched on for the
  // calls above and is off again afterwards.
  EXPECT_FALSE(RescaleTextHeight2D());
}

TEST_F(TPlacingFactorTest, NoKeepsTheHeightsAndAFragmentWithoutTextsAsksNothing) {
  {
    // The inner block ends this presenter before the one that answers yes is made.
    TNotingPresenter dialogs(mrNo);
    TText* t = StartWithText();
    Field("&M")->Type(2);
    EXPECT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_DOUBLE_EQ(t->Tte.hsim, 3.5);
    // Answering no skips the rescaling call itself; the heights are not just left alone by the
    // option.
    EXPECT_EQ(Rescales(), 0);
  }
  TNotingPresenter dialogs(mrYes);
  StartDefaultCommand();
  StartCommand(cmOperPasteOnPoint);
  NewLin(Gpr().WydBufer, TPColor{}, 1, 0, 0, 0, LIN{0, 0, 1, 0});
  Field("&M")->Type(3);
  // A fragment of a single line has no text heights, so there is nothing to ask and the factor is
  // taken silently.
  EXPECT_TRUE(dialogs.Shown.empty());
  EXPECT_EQ(Rescales(), 0);
}

TEST_F(TPlacingFactorTest, ThePlacingPromptIsAHint) {
  StartWithText();
  EXPECT_EQ(GetStatusText(), "Укажите положение точки привязки фрагмента");
  EXPECT_EQ(Host.StatusKind, imkHint);
}

// ---- contours ----

TEST_F(TKomOperTest, TheStoredContourModeIsPressed) {
  struct TCase {
    const char* Class;
    int32_t Stored, Mode;
    const char* Pressed;
    int32_t Image;
  };
  // Mode 5 is kept as stored. The other stored values tried here, 7, 3 and 2, fall back to mode 1
  // for whichever of the two commands they were stored.
  const TCase cases[] = {
      {cmOperSelectKontur, 7, 1, "Точкой внутри контура", 251},
      {cmOperSelectKontur, 3, 1, "Точкой внутри контура", 251},
      {cmOperSelectKontur, 5, 5, "Указанием элементов", 252},
      {cmInfoDlinaKontur, 5, 5, "Указанием элементов", 252},
      {cmInfoDlinaKontur, 2, 1, "Точкой внутри контура", 251},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(std::string(t.Class) + " " + std::to_string(t.Stored));
    // The value must be in the store before the start, since the pressed button is judged right
    // after it.
    Store(t.Class, t.Stored);
    StartCommand(t.Class);
    ASSERT_EQ(CurrentCommandClass(), t.Class);
    EXPECT_EQ(CurrentCommand().SubCommand, t.Mode);
    EXPECT_TRUE(Button(t.Pressed)->Checked);
    EXPECT_EQ(Button(t.Pressed)->ImageIndex, t.Image);
    EXPECT_EQ(CommandState2D().PickState, 3);
    StartDefaultCommand();
  }
}

TEST_F(TKomOperTest, OnlyTheSelectionCommandOffersToFinishAContour) {
  for (const char* cls : {cmOperSelectKontur, cmInfoDlinaKontur}) {
    StartCommand(cls);
    // Both command names lead to this class or one derived from it, so the difference in the
    // button comes from the command and not from a different type.
    auto* c = dynamic_cast<TcmOperSelectKontur*>(CommandState2D().Current.get());
    ASSERT_NE(c, nullptr) << cls;
    // Gives the command a contour length without picking a contour, which is the state in which
    // finishing could be offered.
    c->SetDlkontur(12.5);
    c->DoMouseDown();
    EXPECT_EQ(Button("Закончить")->Visible, std::string(cls) == cmOperSelectKontur) << cls;
    StartDefaultCommand();
  }
}

// ---- layer separation ----

TEST_F(TKomOperTest, LayerSeparationMovesTheSelectionInOneUndoStep) {
  TOblWid* view = Gpr().TekWid;
  // Fills the view up to layers 0 to 4, so that the target, layer 3, exists.
  while (view->Count() < 5)
    view->AddS(view->Count(), "", true);
  Selected(0, 0, 2, 0);
  Selected(0, 5, 2, 5);
  // Added without being selected, so this third line has to stay behind in the source layer.
  AddLine(0, 9, 2, 9);
  TOblBufer* from = Layer();
  const int32_t undo = GetTekOtkat()->Count();
  SetLayerSeparationDialog([](TFormRassloenie& f) {
    // Index 2 in a list that starts at layer 1, hence layer 3 below.
    f.ItemIndex = 2;
    return true;
  });
  StartCommand(cmOperSloyRassloenie);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  ASSERT_NE(Gpr().TablSloev[3], nullptr);
  EXPECT_EQ(Gpr().TablSloev[3]->Count(), 2);
  EXPECT_EQ(from->Count(), 1);
  // Two lines moved count as one step, so the single undo below brings both back to the source
  // layer.
  EXPECT_EQ(GetTekOtkat()->Count(), undo + 1);
  GetTekOtkat()->Get();
  EXPECT_EQ(Gpr().TablSloev[3]->Count(), 0);
  EXPECT_EQ(from->Count(), 3);
}

TEST_F(TKomOperTest, ACancelledLayerSeparationChangesNothing) {
  Selected(0, 0, 2, 0);
  const int32_t undo = GetTekOtkat()->Count();
  SetLayerSeparationDialog([](TFormRassloenie&) { return false; });
  StartCommand(cmOperSloyRassloenie);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_EQ(Layer()->Count(), 1);
  // The cancelled command must not leave an empty undo step either.
  EXPECT_EQ(GetTekOtkat()->Count(), undo);
}

} // namespace
} // namespace orv::test
