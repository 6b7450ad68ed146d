// The copying, moving, turning, mirroring and placing commands driven
// through the command framework: the copies they make, their undo groups,
// the fields they read and show, and the previews they leave on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GripsTestSupport.h"
#include "base/OrvParams.h"
#include "commands2d/KomCopyOnCircle.h"
#include "commands2d/KomCopyOnGrid.h"
#include "commands2d/KomCopySteps.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

// Wide enough for expected values written with three decimals: 50 + 10 * cos 30 is 58.66025, and
// 58.660 has to match it.
constexpr double Eps = 1e-3;
// The line, grid and circle commands share this limit and this text; for a grid it is columns
// times rows that counts.
const std::string RangeMessage = "Значение должно быть в интервале от 1 до 10000";

// The dialogs and the ortho mode are global, so they are put back after each test; otherwise the
// next one would get a dialog whose lambda refers to a destroyed fixture.
class TCopyStepsTest : public TGripsTest {
protected:
  void TearDown() override {
    SetCopyOnCircleDialog(nullptr);
    SetCopyOnGridDialog(nullptr);
    Gpr().EsOrto = false;
    TGripsTest::TearDown();
  }
  // A selected line of the current layer.
  void Selected(double x1, double y1, double x2, double y2) {
    // The new line is the last item of the layer, hence the index Count() - 1. Collecting moves
    // the highlighted items into the selection that the commands work on.
    AddLine(x1, y1, x2, y2);
    Layer()->Zaswet(Layer()->Count() - 1, true);
    CollectSelection();
  }
  static void PassMove(double x, double y) {
    TCommandState2D& s = CommandState2D();
    s.Point = {x, y};
    // Cleared because the state is shared and may still hold the flag of an earlier click; the
    // step must see a mere cursor move.
    s.Click = false;
    ProcessCommandStep(1);
  }
  // The command started, the base point of the fragment given at (0, 0).
  static void StartWithBase(const std::string& cls) {
    StartCommand(cls);
    PassClick(0, 0);
  }
  // Items of other kinds, such as circles, arcs and panels, are skipped, so an index in this list
  // need not be the index in the layer.
  std::vector<LIN> Lines() {
    std::vector<LIN> out;
    for (int32_t i = 0; i < Layer()->Count(); ++i)
      if (auto* l = dynamic_cast<TLin*>(Layer()->Items(i))) out.push_back(l->Tli);
    return out;
  }
  // The ends are compared in order: a line with its ends swapped does not match. This lets the
  // tests check the direction of a turned or mirrored copy too.
  static bool Same(const LIN& l, double x1, double y1, double x2, double y2) {
    return std::fabs(l.xl1 - x1) < Eps && std::fabs(l.yl1 - y1) < Eps && std::fabs(l.xl2 - x2) < Eps &&
           std::fabs(l.yl2 - y2) < Eps;
  }
  bool HasLine(double x1, double y1, double x2, double y2) {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const LIN& l) { return Same(l, x1, y1, x2, y2); });
  }
  std::string Describe() {
    std::string s;
    for (const LIN& l : Lines())
      s += "(" + std::to_string(l.xl1) + "," + std::to_string(l.yl1) + ")-(" + std::to_string(l.xl2) + "," +
           std::to_string(l.yl2) + ") ";
    return s;
  }
  // The not-XOR figures left on the screen, the marker of the local
  // coordinate system aside.
  size_t XorLeft() {
    // The screen is rebuilt from the recorded drawing calls. What is still in its XOR list was
    // drawn as a preview and not wiped by a second drawing.
    size_t n = 0;
    for (const auto& r : TScreenView2D(Rec(), 1000, 1000).Xor())
      if (r.Pen.Color != OvParams()->Colors().LskColor) ++n;
    return n;
  }
  // Looks through the messages shown so far, so a test that expects the same text again has to
  // clear the list first.
  bool Shown(const std::string& text) const {
    return std::find(Dialogs.Shown.begin(), Dialogs.Shown.end(), text) != Dialogs.Shown.end();
  }
  TTestDynFloat* Field(const std::string& caption) { return Host.Panel.Float(caption); }
  static void Undo() { GetTekOtkat()->Get(); }
};

// ---- copies along a line ----

TEST_F(TCopyStepsTest, CopiesAlongALineStartAtTheFirstPointAndUndoTogether) {
  Selected(0, 0, 2, 0);
  StartWithBase(cmOperCopyOnLine);
  Host.Panel.Integer("&N")->Type(3);
  Field("&S")->Type(10);
  PassClick(20, 20);
  // The move draws a preview away from the final line, which the click then has to wipe; XorLeft
  // below checks that nothing of it remains.
  PassMove(50, 23);
  PassClick(50, 20);
  // The command starts again for the next copies, from their base point.
  EXPECT_EQ(CurrentCommandClass(), cmOperCopyOnLine);
  EXPECT_EQ(CommandState2D().PickState, 2);
  ASSERT_EQ(Layer()->Count(), 4) << Describe();
  // The first copy stands on the first point and the typed step of 10 sets the others: 20, 30, 40.
  // The second point gives the direction and is not itself reached.
  EXPECT_TRUE(HasLine(20, 20, 22, 20) && HasLine(30, 20, 32, 20) && HasLine(40, 20, 42, 20)) << Describe();
  EXPECT_EQ(XorLeft(), 0u);
  Undo();
  EXPECT_EQ(Layer()->Count(), 1);
}

TEST_F(TCopyStepsTest, ALineBatchAboveTheLimitIsRefusedAndTheCommandWaits) {
  Selected(0, 0, 2, 0);
  StartWithBase(cmOperCopyOnLine);
  Host.Panel.Integer("&N")->Type(10001);
  PassClick(20, 20);
  // 10001 copies are one too many. The refusal comes at the second point and leaves the command at
  // that step, so the first point (20, 20) is kept and one more click is enough after the count is
  // corrected.
  PassClick(50, 20);
  EXPECT_TRUE(Shown(RangeMessage));
  EXPECT_EQ(Layer()->Count(), 1);
  EXPECT_EQ(CurrentCommandClass(), cmOperCopyOnLine);
  EXPECT_EQ(CommandState2D().Step, 2);
  // The last count allowed goes through.
  Host.Panel.Integer("&N")->Type(2);
  PassClick(50, 20);
  EXPECT_EQ(Layer()->Count(), 3) << Describe();
}

// ---- copies on a grid ----

TEST_F(TCopyStepsTest, AGridClickMakesAllCopiesAsOneUndoAndWaitsForTheNext) {
  Selected(0, 0, 1, 0);
  // Two columns at a spacing of -4 give x = 10 and 6; three rows at 6 give y = 10, 16 and 22. The
  // angle of 90 turns each copy upright, (10, 10)-(10, 11), but does not turn the grid itself.
  SetCopyOnGridDialog([](TFormCopyOnGrid& f) {
    f.ComboBox1Text = "2";
    f.ComboBox2Text = "3";
    f.EditSxText = "-4";
    f.EditSyText = "6";
    f.EditfText = "90";
    // Stands for pressing OK: the query checks the fields and stores them in the command, and its
    // result tells whether the dialog may close.
    return f.FormCloseQuery(true);
  });
  StartWithBase(cmOperCopyOnGrid);
  PassMove(10, 10);
  PassClick(10, 10);
  ASSERT_EQ(Layer()->Count(), 7) << Describe();
  for (const auto& l : std::vector<LIN>{
           {10, 10, 10, 11}, {6, 10, 6, 11}, {10, 16, 10, 17}, {6, 16, 6, 17}, {10, 22, 10, 23}, {6, 22, 6, 23}})
    EXPECT_TRUE(HasLine(l.xl1, l.yl1, l.xl2, l.yl2)) << l.xl1 << "," << l.yl1 << " " << Describe();
  EXPECT_EQ(CurrentCommandClass(), cmOperCopyOnGrid);
  // The preview of the next grid follows the cursor; a second click makes
  // another grid.
  PassMove(50, 50);
  EXPECT_FALSE(TScreenView2D(Rec(), 1000, 1000).Xor().empty());
  Undo();
  EXPECT_EQ(Layer()->Count(), 1);
  // The undo took off the six copies but left the command running, so this click makes six new
  // ones beside the source: 1 + 6.
  PassClick(50, 50);
  EXPECT_EQ(Layer()->Count(), 7);
}

TEST_F(TCopyStepsTest, TheGridDialogChecksItsSpacingsAndTheBatchSize) {
  // The form writes into the command it is given, so both can be made directly and ParOtw read
  // without running the command.
  TcmOperCopyOnGrid cmd("TcmOperCopyOnGrid", nullptr);
  TFormCopyOnGrid f(cmd);
  EXPECT_EQ(f.CountItems.front(), "2");
  EXPECT_EQ(f.CountItems.back(), "20");
  // The offered counts run from 2 to 20, which is 19 entries. Other counts can be typed, as the 1
  // and the 100 below show.
  EXPECT_EQ(f.CountItems.size(), 19u);
  EXPECT_EQ(f.ComboBox1Text, "2");
  EXPECT_EQ(f.EditSxText, "10");
  f.ComboBox1Text = "2";
  f.ComboBox2Text = "3";
  f.EditSxText = "5";
  // A blank spacing is refused here because three rows need one. The count of rows stays 2, which
  // shows that a refused OK stores nothing.
  f.EditSyText = " ";
  EXPECT_FALSE(f.FormCloseQuery(true));
  EXPECT_TRUE(Shown("Tребуемое построение выполнить невозможно"));
  EXPECT_EQ(cmd.ParOtw.koly, 2);
  // One row needs no spacing along Y; one column none along X.
  f.ComboBox2Text = "1";
  f.ComboBox1Text = "1";
  f.EditSxText = "";
  EXPECT_TRUE(f.FormCloseQuery(true));
  EXPECT_EQ(cmd.ParOtw.kolx, 1);
  // The spacing that is not needed may be empty and is stored as 0.
  EXPECT_EQ(cmd.ParOtw.dx1, 0);
  // 100 x 100 is the largest batch; 100 x 101 is refused.
  f.EditSxText = f.EditSyText = "1";
  f.ComboBox1Text = "100";
  f.ComboBox2Text = "101";
  // The list is cleared so that the range message found below is known to come from this query.
  Dialogs.Shown.clear();
  EXPECT_FALSE(f.FormCloseQuery(true));
  EXPECT_TRUE(Shown(RangeMessage));
  // 100 x 101 makes 10100 copies, above 10000. The value 1 is still there from the last accepted
  // OK.
  EXPECT_EQ(cmd.ParOtw.koly, 1);
  f.ComboBox2Text = "100";
  EXPECT_TRUE(f.FormCloseQuery(true));
  EXPECT_EQ(cmd.ParOtw.koly, 100);
  // Cancel stores nothing and always closes.
  f.ComboBox1Text = "7";
  EXPECT_TRUE(f.FormCloseQuery(false));
  EXPECT_EQ(cmd.ParOtw.kolx, 100);
}

TEST_F(TCopyStepsTest, TheGridDialogFiltersKeysAndRefillsAnEmptyCount) {
  TcmOperCopyOnGrid cmd("TcmOperCopyOnGrid", nullptr);
  TFormCopyOnGrid f(cmd);
  f.EditSxText = "";
  // The handler returns the key to let through, or 0 to swallow it. A minus may open a spacing,
  // since copies can run left or down, and the Enter key (13) passes.
  EXPECT_EQ(f.EditdxKeyPress(TFormCopyOnGrid::ctEditSx, U'-'), U'-');
  EXPECT_EQ(f.EditdxKeyPress(TFormCopyOnGrid::ctEditSx, U'a'), 0u);
  EXPECT_EQ(f.EditdxKeyPress(TFormCopyOnGrid::ctEditSx, 13), 13u);
  EXPECT_EQ(f.ComboBoxKolPKeyPress(U'7'), U'7');
  // A count has no sign and no fraction, so the minus and the point are swallowed.
  EXPECT_EQ(f.ComboBoxKolPKeyPress(U'-'), 0u);
  EXPECT_EQ(f.ComboBoxKolPKeyPress(U'.'), 0u);
  f.ComboBox2Text = "";
  f.ComboBoxKolPExit(TFormCopyOnGrid::ctComboBox2);
  EXPECT_EQ(f.ComboBox2Text, "2");
}

// ---- copies on a circle or an arc ----

class TCircleCopyTest : public TCopyStepsTest {
protected:
  // The dialog's answer: the fields set by the test, then OK.
  void Answer(std::function<void(TFormCopyOnCircle&)> fill) {
    // The form is noted before the test fills it in, so Seen holds what the command prepared. The
    // filler is captured by value because the dialog runs long after Answer has returned.
    SetCopyOnCircleDialog([this, fill](TFormCopyOnCircle& f) {
      Seen.push_back(f.Caption + "|" + std::to_string(f.Height) + "|" + f.EditDN + "|" + f.EditDK);
      fill(f);
      return f.FormCloseQuery(true);
    });
  }
  static void Even(TFormCopyOnCircle& f, int count, double angle, bool rotate) {
    f.CheckBoxPoOkr.Checked = true;
    // Setting Checked from code is not a click, so the handler is called by hand to let the form
    // take in the new state before the other fields are filled.
    f.CheckBoxPoOkrClick();
    f.NumEditCopyCount.SetValue(count);
    f.NumEditStartAngleCopy.SetValue(angle);
    f.CheckBoxRotate.Checked = rotate;
  }
  // The centre is (0, 0) and the angles are in radians. AddArc(10, 0, pi / 2) has its ends at (10,
  // 0) and (0, 10).
  void AddArc(double r, double a1, double a2) {
    DUGA d;
    d.ORN = 1;
    d.SetPl3({0, 0});
    d.SetPl1({r * std::cos(a1), r * std::sin(a1)});
    d.SetPl2({r * std::cos(a2), r * std::sin(a2)});
    NewDug(Layer(), TPColor{}, 1, 0, 0, 0, d);
  }
  std::vector<std::string> Seen;
};

TEST_F(TCircleCopyTest, EvenCopiesOnACircleTurnedByTheirAngle) {
  Selected(0, 0, 2, 0);
  AddCircle(50, 0, 10);
  // Four copies on a full circle stand 360 / 4 = 90 degrees apart, so from 30 they fall at 30,
  // 120, 210 and 300 degrees about (50, 0).
  Answer([](TFormCopyOnCircle& f) { Even(f, 4, 30, true); });
  StartWithBase(cmOperCopyOnCircle);
  PassClick(50, 10);
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0], "Копирование по окружности|258||");
  // Ready for the next copies, from their base point.
  EXPECT_EQ(CurrentCommandClass(), cmOperCopyOnCircle);
  EXPECT_EQ(CommandState2D().PickState, 2);
  // The first copy, at 30 degrees, keeps the source's direction. The next ones turn by their
  // distance from it, 90, 180 and 270 degrees, so the one at 120 degrees points straight up.
  EXPECT_TRUE(HasLine(58.660, 5, 60.660, 5)) << Describe();
  EXPECT_TRUE(HasLine(45, 8.660, 45, 10.660)) << Describe();
  EXPECT_TRUE(HasLine(41.340, -5, 39.340, -5)) << Describe();
  EXPECT_TRUE(HasLine(55, -8.660, 55, -10.660)) << Describe();
  // The circle was highlighted while it was being asked about, and that must not outlast the
  // command.
  EXPECT_FALSE(Layer()->Items(1)->jrk);
  Undo();
  EXPECT_EQ(Layer()->Count(), 2);
}

TEST_F(TCircleCopyTest, EvenCopiesAlongAnArcRunFromTheCopyAngleToItsEnd) {
  Selected(0, 0, 2, 0);
  AddArc(10, 0, std::numbers::pi / 2);
  // The copy angle off the arc keeps the dialog open on that field.
  SetCopyOnCircleDialog([this](TFormCopyOnCircle& f) {
    Seen.push_back(f.Caption + "|" + std::to_string(f.Height) + "|" + f.EditDN + "|" + f.EditDK);
    EXPECT_TRUE(f.CheckBoxPoObrazOkr.Visible);
    EXPECT_EQ(f.CheckBoxPoOkr.Caption, "Копии размещать равномерно по дуге");
    // The arc covers 0 to 90 degrees, so 120 is refused and the focus goes to the angle field. The
    // same form then accepts 30, which shows that a refusal does not spoil it.
    Even(f, 3, 120, false);
    EXPECT_FALSE(f.FormCloseQuery(true));
    EXPECT_EQ(f.Focus, TFormCopyOnCircle::ctStartAngleCopy);
    f.NumEditStartAngleCopy.SetValue(30);
    return f.FormCloseQuery(true);
  });
  StartWithBase(cmOperCopyOnCircle);
  PassClick(10, 0);
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0], "Копирование по дуге|321|0|90");
  ASSERT_EQ(Layer()->Count(), 5) << Describe();
  // From the copy angle to the arc's end there are 90 - 30 = 60 degrees, and three copies make two
  // gaps of 30. Both ends get a copy, unlike on a full circle, where the last gap leads back to
  // the first copy.
  for (double deg : {30.0, 60.0, 90.0}) {
    const double a = deg * std::numbers::pi / 180;
    EXPECT_TRUE(HasLine(10 * std::cos(a), 10 * std::sin(a), 10 * std::cos(a) + 2, 10 * std::sin(a))) << deg;
  }
}

TEST_F(TCircleCopyTest, FromTheArcsFirstAngleTheCopiesShareTheWholeSweep) {
  Selected(0, 0, 2, 0);
  AddArc(10, 0, std::numbers::pi / 2);
  Answer([](TFormCopyOnCircle& f) { Even(f, 3, 0, false); });
  StartWithBase(cmOperCopyOnCircle);
  PassClick(0, 10);
  // Three copies over the full 90 degrees stand 45 apart, and 10 * cos 45 = 7.071.
  EXPECT_TRUE(HasLine(10, 0, 12, 0) && HasLine(7.071, 7.071, 9.071, 7.071) && HasLine(0, 10, 2, 10)) << Describe();
}

TEST_F(TCircleCopyTest, APickWithoutCircleOrArcEndsTheCommandWithoutCopies) {
  Selected(0, 0, 2, 0);
  Answer([](TFormCopyOnCircle& f) { Even(f, 4, 0, false); });
  StartWithBase(cmOperCopyOnCircle);
  PassClick(100, 100);
  // With nothing under the click the dialog is not opened at all, and the command starts over as
  // it does after a finished batch.
  EXPECT_TRUE(Seen.empty());
  EXPECT_EQ(Layer()->Count(), 1);
  EXPECT_EQ(CurrentCommandClass(), cmOperCopyOnCircle);
  EXPECT_EQ(CommandState2D().PickState, 2);
}

TEST_F(TCircleCopyTest, TheCountFieldRefusesBadCountsAndBatchesAboveTheLimit) {
  Selected(0, 0, 2, 0);
  AddCircle(50, 0, 10);
  SetCopyOnCircleDialog([this](TFormCopyOnCircle& f) {
    // One copy is refused, as are 10001 and a text that is no number, while 10000 is accepted. The
    // form is reused throughout, so each refusal must leave it open for another try.
    Even(f, 1, 0, false);
    EXPECT_FALSE(f.FormCloseQuery(true));
    EXPECT_EQ(f.Focus, TFormCopyOnCircle::ctCopyCount);
    f.NumEditCopyCount.SetValue(10001);
    EXPECT_FALSE(f.FormCloseQuery(true));
    EXPECT_TRUE(Shown(RangeMessage));
    f.NumEditCopyCount.SetText("x");
    EXPECT_FALSE(f.FormCloseQuery(true));
    f.NumEditCopyCount.SetValue(10000);
    EXPECT_TRUE(f.FormCloseQuery(true));
    // Cancel from here.
    Seen.push_back("shown");
    // The last query accepted the fields, yet the dialog's own result decides: false makes no
    // copies.
    return false;
  });
  StartWithBase(cmOperCopyOnCircle);
  PassClick(50, 10);
  EXPECT_EQ(Layer()->Count(), 2);
  EXPECT_EQ(CurrentCommandClass(), cmOperCopyOnCircle);
  // The circle's highlight went with the command.
  EXPECT_FALSE(Layer()->Items(1)->jrk);
}

TEST_F(TCircleCopyTest, ManualPlacementTakesATypedAngleAndCancelTakesBackOnlyItsCopies) {
  Selected(0, 0, 2, 0);
  AddCircle(50, 0, 10);
  // An earlier change of the user: a line added as its own undo step.
  AddLine(100, 100, 110, 100);
  // Item 2 is the line just added, after the source (0) and the circle (1). Recording it gives the
  // one undo step that both cancels below must leave alone.
  GetTekOtkat()->Add(2, 2, Layer());
  Answer([](TFormCopyOnCircle& f) {
    // With even spacing off the dialog asks for no count; the copies are then set one at a time by
    // clicks until the command is cancelled.
    f.CheckBoxPoOkr.Checked = false;
    f.CheckBoxPoOkrClick();
  });
  StartWithBase(cmOperCopyOnCircle);
  PassClick(50, 10);
  EXPECT_EQ(CurrentCommandClass(), cmOperCopyOnCircle);
  // Cancelled before the first copy: the earlier step stays.
  Key(VK_ESCAPE2D);
  // No copy has been made yet, so the cancel has no step of its own to take back. Undoing one
  // regardless would remove the user's line.
  EXPECT_EQ(Layer()->Count(), 3);
  EXPECT_EQ(GetTekOtkat()->Count(), 1);

  StartWithBase(cmOperCopyOnCircle);
  PassClick(50, 10);
  PassMove(60, 0);
  // The angle is measured about the circle's centre (50, 0), so the cursor at (60, 0) stands at 0
  // degrees.
  EXPECT_NEAR(Field("&Fi")->Value, 0, Eps);
  PassClick(60, 0);
  EXPECT_TRUE(HasLine(60, 0, 62, 0)) << Describe();
  Field("&Fi")->Type(90);
  // The cursor is at 180 degrees, but the typed 90 wins, and the copy lands at the top of the
  // circle, (50, 10).
  PassMove(40, 0);
  PassClick(40, 0);
  EXPECT_TRUE(HasLine(50, 10, 52, 10)) << Describe();
  EXPECT_EQ(Layer()->Count(), 5);
  Key(VK_ESCAPE2D);
  // The two copies set by hand go with the cancel, 5 back to 3, and the undo list is again at the
  // user's one step.
  EXPECT_EQ(Layer()->Count(), 3) << Describe();
  EXPECT_TRUE(HasLine(100, 100, 110, 100));
  EXPECT_EQ(GetTekOtkat()->Count(), 1);
}

// ---- moving and turning ----

TEST_F(TCopyStepsTest, AMoveWithATypedDxFollowsTheCursorInYAndReplacesTheSource) {
  Selected(0, 0, 2, 0);
  StartWithBase(cmOperPovorotSdvig);
  ASSERT_TRUE(Field("D&x")->Visible);
  Field("D&x")->Type(5);
  Field("&Fi")->Type(90);
  // The typed D&x of 5 stays fixed while the cursor sets the free D&y to 7, whatever its x. Turned
  // by 90 about the base, the line (0, 0)-(2, 0) then ends up at (5, 7)-(5, 9).
  PassMove(20, 7);
  EXPECT_NEAR(Field("D&y")->Value, 7, Eps);
  EXPECT_NEAR(Field("D&x")->Value, 5, Eps);
  PassClick(20, 7);
  ASSERT_EQ(Layer()->Count(), 1);
  EXPECT_TRUE(HasLine(5, 7, 5, 9)) << Describe();
  // The moved line takes over the highlighting and the place in the selection, so the user can go
  // on working with it.
  EXPECT_TRUE(Layer()->Items(0)->jrk);
  EXPECT_EQ(Gpr().WydBufer->Count(), 1);
  EXPECT_EQ(XorLeft(), 0u);
  Undo();
  ASSERT_EQ(Layer()->Count(), 1);
  EXPECT_TRUE(HasLine(0, 0, 2, 0)) << Describe();
}

TEST_F(TCopyStepsTest, AnUntypedMoveSnapsToTheOrthoDirection) {
  Selected(0, 0, 2, 0);
  Gpr().EsOrto = true;
  Gpr().OrtoZona = 10;
  StartWithBase(cmOperPovorotSdvig);
  // The cursor is about 3 degrees off the X axis as seen from the base, close enough to be drawn
  // onto it: the shift becomes (20, 0) and the y of 1 is dropped.
  PassMove(20, 1);
  PassClick(20, 1);
  EXPECT_TRUE(HasLine(20, 0, 22, 0)) << Describe();
}

TEST_F(TCopyStepsTest, TurningACopyAboutAPointMakesItTheSelectionAndStartsTheNextTurnThere) {
  Selected(10, 0, 12, 0);
  StartCommand(cmOperPovorotTochka);
  Host.Panel.Button("Копировать")->Click();
  // The first click gives the centre and the second the direction from which the turn is measured,
  // here 0 degrees.
  PassClick(0, 0);
  PassClick(10, 0);
  PassMove(0, -10);
  // Angles run up to 360 and not below zero, so a cursor straight below the centre reads 270 and
  // not -90.
  EXPECT_NEAR(Field("&Fi")->Value, 270, Eps);
  Field("&Fi")->Type(90);
  // The click lies at 45 degrees, but the typed 90 decides the turn; the click just confirms it.
  PassClick(5, 5);
  ASSERT_EQ(Layer()->Count(), 2) << Describe();
  EXPECT_TRUE(HasLine(0, 10, 0, 12)) << Describe();
  // The selection passes from the source to the copy, which is what lets the next turn go on from
  // the last result.
  EXPECT_FALSE(Layer()->Items(0)->jrk);
  EXPECT_TRUE(Layer()->Items(1)->jrk);
  EXPECT_EQ(Gpr().WydBufer->Count(), 1);
  EXPECT_EQ(CurrentCommandClass(), cmOperPovorotTochka);
  EXPECT_EQ(CommandState2D().CountSpl, 1);
  // The next turn starts from the point clicked: a quarter turn more.
  EXPECT_EQ(CommandState2D().Step, 3);
  // The typed angle held for one turn. Were it still fixed, the next turn would ignore the cursor.
  EXPECT_FALSE(Field("&Fi")->Fixed);
  PassMove(-10, 0);
  PassClick(-10, 0);
  // The new start direction is the 90 degrees reached by the typed angle, not the 45 of the raw
  // click. From there to (-10, 0) is another 90, which takes (0, 10)-(0, 12) to (-10, 0)-(-12, 0).
  EXPECT_TRUE(HasLine(-10, 0, -12, 0)) << Describe();
  EXPECT_EQ(Layer()->Count(), 3);
}

TEST_F(TCopyStepsTest, TurningWithMoveReplacesTheSourceInOneUndoStep) {
  Selected(10, 0, 12, 0);
  StartCommand(cmOperPovorotTochka);
  // The copy button was not pressed, so the source itself is turned. Its removal and the turned
  // line share one undo step, and a single undo restores the source.
  PassClick(0, 0);
  PassClick(10, 0);
  PassMove(0, 10);
  EXPECT_NEAR(Field("&Fi")->Value, 90, Eps);
  PassClick(0, 10);
  ASSERT_EQ(Layer()->Count(), 1) << Describe();
  EXPECT_TRUE(HasLine(0, 10, 0, 12)) << Describe();
  Undo();
  ASSERT_EQ(Layer()->Count(), 1);
  EXPECT_TRUE(HasLine(10, 0, 12, 0)) << Describe();
}

// ---- mirroring ----

TEST_F(TCopyStepsTest, AMirrorAboutAPickedLineKeepsTheSource) {
  // The axis is added before the selected line and is not highlighted, so it serves as the mirror
  // without being mirrored itself. About x = 0 the signs of x change: 2 and 5 become -2 and -5.
  AddLine(0, 0, 0, 10);
  Selected(2, 1, 5, 1);
  StartCommand(cmOperSimmetr);
  PassClick(0, 5);
  EXPECT_TRUE(HasLine(-2, 1, -5, 1)) << Describe();
  EXPECT_TRUE(HasLine(2, 1, 5, 1));
  // Ready for the next axis.
  EXPECT_EQ(CurrentCommandClass(), cmOperSimmetr);
  Undo();
  EXPECT_EQ(Layer()->Count(), 2);
}

TEST_F(TCopyStepsTest, AMirrorAboutTwoClickedPoints) {
  Selected(2, 1, 5, 1);
  StartCommand(cmOperSimmetr);
  // Sub-command 2 takes the axis from two clicks instead of a line in the drawing. The axis is y =
  // 0 here, so y goes from 1 to -1.
  CurrentCommand().SetSubCommand(2);
  PassClick(0, 0);
  PassMove(10, 0);
  PassClick(10, 0);
  EXPECT_TRUE(HasLine(2, -1, 5, -1)) << Describe();
  EXPECT_EQ(XorLeft(), 0u);
}

TEST_F(TCopyStepsTest, TwoPanelsRefuseAnObliqueAxisAndTheOrthoZoneComesBack) {
  for (int i = 0; i < 2; ++i) {
    auto b = std::make_unique<TBlockM>(3, TPColor{});
    b->X = 10;
    b->Y = 10;
    b->Z = 16;
    TBlockM* panel = static_cast<TBlockM*>(Layer()->Add(std::move(b)));
    // Each panel gets a line of its own, the second one 20 further right, so that neither panel is
    // empty.
    NewLin(panel->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{100.0 + 20 * i, 100, 110.0 + 20 * i, 100});
    Layer()->Zaswet(Layer()->Count() - 1, true);
  }
  CollectSelection();
  // Drawn after the selection was collected, so it is not part of it. It rises 5 over 10, which is
  // neither level nor upright, and the click at (6, 3) lies exactly on it.
  AddLine(0, 0, 10, 5);
  Gpr().OrtoZona = 7;
  const int32_t before = Layer()->Count();
  StartCommand(cmOperSimmetr);
  // With panels selected the command widens the ortho zone to 45, so any direction snaps to one of
  // the axes. The zone is a shared setting, and the user's 7 has to come back when the command
  // ends.
  EXPECT_EQ(Gpr().OrtoZona, 45);
  PassClick(6, 3);
  EXPECT_EQ(Host.Status, "Отрезок должен быть ортогональным");
  // The refusal appears in the status line and not as a dialog, nothing is added, and the command
  // is left waiting until Escape ends it.
  EXPECT_EQ(Layer()->Count(), before);
  Key(VK_ESCAPE2D);
  EXPECT_EQ(Gpr().OrtoZona, 7);
}

// ---- placing ----

TEST_F(TCopyStepsTest, PlacingScalesAboutTheBaseAndKeepsRunning) {
  Selected(0, 0, 4, 0);
  StartWithBase(cmOperCopyOnPoint);
  // The scale works about the base (0, 0), which stays on the clicked point: the length of 4
  // becomes 2. The typed value holds for the second placement as well.
  Field("&M")->Type(0.5);
  PassMove(10, 10);
  PassClick(10, 10);
  PassMove(20, 0);
  PassClick(20, 0);
  EXPECT_TRUE(HasLine(10, 10, 12, 10)) << Describe();
  EXPECT_TRUE(HasLine(20, 0, 22, 0)) << Describe();
  EXPECT_EQ(CurrentCommandClass(), cmOperCopyOnPoint);
  // Each placement is its own undo step.
  Undo();
  EXPECT_FALSE(HasLine(20, 0, 22, 0));
  EXPECT_TRUE(HasLine(10, 10, 12, 10));
  // Finishing leaves no preview behind.
  CurrentCommand().CmdFinish = true;
  // Setting CmdFinish is a request; it is this step that acts on it and takes the preview off the
  // screen.
  ProcessCommandStep(0);
  EXPECT_EQ(XorLeft(), 0u);
}

TEST_F(TCopyStepsTest, APastedFragmentIsPlacedWithItsBasePoint) {
  // Commands are started by their name, so the class has to be registered under it before
  // StartCommand can find it.
  RegisterCommand2D<TscmFragmentPasteNoExec>(cmFragmentPasteNoExec);
  Selected(0, 0, 4, 0);
  // The fragment's base is 1 along the line, so its ends lie at -1 and 3 from it. Turned by 90 and
  // placed at (10, 10), they give y = 9 and 13.
  Gpr().TochkiPrm[3] = {1, 0};
  StartCommand(cmFragmentPasteNoExec);
  Field("&Fi")->Type(90);
  // Cleared so that the UpdateContent found below was caused by the placement and not by the start
  // of the command.
  Site.Calls.clear();
  PassMove(10, 10);
  PassClick(10, 10);
  EXPECT_TRUE(HasLine(10, 9, 10, 13)) << Describe();
  EXPECT_TRUE(Site.Called("UpdateContent"));
}

} // namespace
} // namespace orv::test
