// The dimension editing command on a window: picking a dimension, its
// grips, moving a grip, the undo step of an edit, the settings around it,
// the dispatch by kind and the inscription dialog.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "../commands2d/GripsTestSupport.h"
#include "../support/ScreenView2D.h"
#include "base/Localization.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmEdit.Command.h"
#include "dimensions/RazmEdit.h"
#include "dimensions/RazmEditUgl.h"
#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerState.h"
#include "dimensions/RazmerText.h"
#include "dimensions/Specznak.Geometry.h"
#include "doc2d/Search2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

void ExpectPnt(const Pnt& p, double x, double y, double eps = 1e-9) {
  EXPECT_NEAR(p.xp, x, eps);
  EXPECT_NEAR(p.yp, y, eps);
}
double Dist(const Pnt& a, const Pnt& b) {
  return std::hypot(a.xp - b.xp, a.yp - b.yp);
}
// Compares within 1e-9, because points that went through projections and rotations seldom match
// bit for bit.
bool Same(const Pnt& a, const Pnt& b) {
  return Dist(a, b) < 1e-9;
}
void ExpectLin(const LIN& l, double x1, double y1, double x2, double y2, double eps = 1e-9) {
  EXPECT_NEAR(l.xl1, x1, eps);
  EXPECT_NEAR(l.yl1, y1, eps);
  EXPECT_NEAR(l.xl2, x2, eps);
  EXPECT_NEAR(l.yl2, y2, eps);
}

// Fixture that runs the edit command through simulated clicks and moves. A test builds a
// dimension, picks it with StartOn, chooses a grip and clicks its new place, then reads the result
// from the layer, the command state and RazmEditState(). SetUp fixes arrow size 5, text height 5
// and slant 75, on which the expected geometry rests.
class RazmEditTest : public TGripsTest {
protected:
  void SetUp() override {
    TGripsTest::SetUp();
    // What the start-up registers, undone after the test.
    RegisterRazmEditCommand();
    // Installs the real dimension services and keeps the previous pointer, which TearDown hands
    // back.
    FOldDim = SetDimServices2D(&DimensionServices());
    // The working state of the dimension code is global; resetting it here and in TearDown keeps
    // one test's points and texts out of the next.
    ResetRazmerState();
    TGprDat& g = Gpr();
    g.ParRazRis.TipStrel = 1;
    g.ParRazRis.RazmStrel = 5;
    g.ParRazRis.VysTxt = 5;
    g.ParRazRis.NaklSim = 75;
    g.TekParRaz = Tparraz{};
    g.TekParRaz.TochnLin = 1;
    RazmerTextDialogRunner() = nullptr;
  }
  void TearDown() override {
    // The edit ends as the framework ends it.
    if (CommandState2D().Current) StartCommand(cmDefault);
    // Runs after the command has been ended and before the old services return, so the edit is
    // closed while the services it started with are still installed.
    EndRazmerEdit();
    CommandState2D().Current.reset();
    RazmerTextDialogRunner() = nullptr;
    ResetRazmerState();
    Gpr().TekStructur = nullptr;
    SetDimServices2D(FOldDim);
    TGripsTest::TearDown();
  }
  IDimServices2D* FOldDim = nullptr;

  // A linear dimension measuring A-B with its line through C, its text at
  // the settings' height and slant, on the line.
  TRazmer* AddDimension(Pnt A, Pnt B, Pnt C, uint8_t podtip = 0, uint8_t tiprazm = 1) {
    TGprDat& g = Gpr();
    TRazmer* R = NewRazmer(Layer());
    g.PodtipRazm = podtip;
    // The measuring points are used from index 1: A and B are measured, and C fixes where the
    // dimension line runs.
    RazmPnts()[1] = A, RazmPnts()[2] = B, RazmPnts()[3] = C;
    RazmPrim().npr = 0;
    BuildLineRazmer(true, podtip, 10, 2);
    bool steep = false;
    RazmerTextAngle(RazmPrim().L, steep);
    // After the build, MIN of the working primitive holds the measured length, 40 for the plain
    // dimension. On RazmTxt1 the same field holds the length of the text.
    const double value = RazmPrim().MIN;
    RazmTxt1().tt.txt = MakeRazmerText(1, "", 0, value, 0, 0, -1, false, "", "", "");
    RazmTxt1().MIN = GetTextLength(g.ParRazRis.NaklSim, RazmTxt1().tt.txt, 1, g.ParRazRis.VysTxt);
    RazmTxt2() = Primitiv{};
    RazmerTextWidth();
    RazmerTextsOnLine(RazmPrim().L);
    SetParamRazmer(R, tiprazm, 0, false, -1, 0, "", value, 0, 0, "", "", "");
    R->podtip = podtip;
    // The values of gde_nadp used in these tests are 1 for a text on the line, 2 for one on a
    // shelf and 3 for one at its own place.
    R->gde_nadp = 1;
    // Building leaves its data in the globals. They are cleared so that the edit has to read the
    // dimension back from the layer.
    g.TekStructur = nullptr;
    ResetRazmerState();
    return R;
  }
  // The plain dimension (0,0)-(0,12), (40,0)-(40,12), (40,10)-(0,10), "40".
  TRazmer* Plain() { return AddDimension({0, 0}, {40, 0}, {40, 10}); }

  // A cursor move without a click: it shows a trial position, and the tests expect the dimension
  // to change at the following click.
  static void PassMove(double x, double y) {
    TCommandState2D& s = CommandState2D();
    s.Point = {x, y};
    s.Click = false;
    ProcessCommandStep(1);
  }
  // The edit command started and the dimension near the point picked.
  void StartOn(double x, double y) {
    // State 10 waits for a dimension and 11 for a grip. A failed ASSERT here leaves just this
    // helper, so tests that depend on the pick check for state 11 themselves.
    StartCommand("TcmRazmEdit");
    ASSERT_EQ(CommandState2D().PickState, 10);
    PassClick(x, y);
  }
  // Gives null when the item is not a dimension. Tests fetch the dimension again after an edit or
  // an undo instead of keeping the earlier pointer.
  TRazmer* DimAt(int32_t i) { return dynamic_cast<TRazmer*>(Layer()->Items(i)); }
  static TLin* Lin(TRazmer* R, int32_t i) { return dynamic_cast<TLin*>(R->Structur->Items(i)); }
  // Returns the first text in the structure, or an empty string when there is none, as while an
  // inscription waits for its place.
  static std::string UpperText(TRazmer* R) {
    for (int32_t i = 0; i < R->Structur->Count(); ++i)
      if (auto* t = dynamic_cast<TText*>(R->Structur->Items(i))) return t->Tte.txt;
    return "";
  }
  // Gives -1 without an undo list, so a test that counts steps can tell a missing list from an
  // empty one.
  int32_t UndoCount() { return GetTekOtkat() ? GetTekOtkat()->Count() : -1; }
  void Finish() {
    ASSERT_NE(Host.Panel.Button("Закончить"), nullptr);
    Host.Panel.Button("Закончить")->Click();
  }
};

TEST_F(RazmEditTest, EqualGripsChooseTheFirstAndTheCursorMovesOntoIt) {
  Plain();
  StartOn(20, 10.2);
  ASSERT_EQ(CommandState2D().PickState, 11);
  EXPECT_EQ(CommandState2D().Step, 1);
  EXPECT_TRUE(RazmEditState().MarkersShown);
  PassClick(20, -30); // 36.056 from both measured points
  EXPECT_EQ(CommandState2D().TekCount, 1);
  // The point is now the grip's own place (0,0) instead of the clicked (20,-30). Between equal
  // distances the lower grip number wins.
  ExpectPnt(CommandState2D().Point, 0, 0);
  EXPECT_EQ(CommandState2D().Step, 2);
}

TEST_F(RazmEditTest, MovedGripRebuildsTheDimensionAsOneUndoStep) {
  TRazmer* R = Plain();
  const int32_t undoBefore = UndoCount();
  ASSERT_GE(undoBefore, 0);
  StartOn(20, 10.2);
  PassClick(41, -1); // grip 2
  ASSERT_EQ(CommandState2D().TekCount, 2);
  // The trial position (50,3) must leave nothing behind: the geometry expected below comes from
  // the click at (55,0) alone.
  PassMove(50, 3);
  PassClick(55, 0);
  R = DimAt(0);
  ASSERT_NE(R, nullptr);
  ASSERT_GE(R->Structur->Count(), 4);
  // The rebuilt structure starts with the moved point's extension line, and its dimension line
  // runs from 0 to 55, the reverse of the stored direction. The extension lines end at 12, which
  // is 2 past the dimension line at 10.
  ExpectLin(Lin(R, 0)->Tli, 55, 0, 55, 12);
  ExpectLin(Lin(R, 1)->Tli, 0, 0, 0, 12);
  ExpectLin(Lin(R, 2)->Tli, 0, 10, 55, 10);
  EXPECT_EQ(Lin(R, 2)->tipns, 1);
  EXPECT_EQ(Lin(R, 2)->tipks, 1);
  EXPECT_NEAR(R->Zna, 55, 1e-9);
  EXPECT_EQ(UpperText(R), "55");
  EXPECT_EQ(R->gde_nadp, 1);
  // The grips of the rebuilt dimension are offered again.
  EXPECT_EQ(CommandState2D().Step, 1);
  EXPECT_EQ(CommandState2D().PickState, 11);
  EXPECT_EQ(CommandState2D().TekCount, 0);
  ExpectPnt(RazmEditState().EditGrips[1], 55, 0);
  Finish();
  // The move and the return to the grips count as one step, recorded by the time the command is
  // finished. Get then brings back the geometry, the value and the text together.
  EXPECT_EQ(UndoCount(), undoBefore + 1);
  GetTekOtkat()->Get();
  R = DimAt(0);
  ASSERT_NE(R, nullptr);
  EXPECT_NEAR(R->Zna, 40, 1e-9);
  ExpectLin(Lin(R, 2)->Tli, 40, 10, 0, 10);
  EXPECT_EQ(UpperText(R), "40");
}

TEST_F(RazmEditTest, EditsWithoutAClickLeaveNoTrace) {
  // Finished, or cancelled with Esc, after a grip was moved.
  for (bool esc : {false, true}) {
    Layer()->AllClear();
    Plain();
    // Counted after the dimension is built, so a step made by building it would not be taken for
    // one of the edit.
    const int32_t undoBefore = UndoCount();
    StartOn(20, 10.2);
    PassClick(41, -1);
    PassMove(60, 5);
    if (esc)
      Key(VK_ESCAPE2D);
    else
      Finish();
    TRazmer* R = DimAt(0);
    ASSERT_NE(R, nullptr);
    // Four items are the two extension lines, the dimension line and the text. A trial drawing
    // left behind would raise the count.
    EXPECT_EQ(R->Structur->Count(), 4) << esc;
    ExpectLin(Lin(R, 2)->Tli, 40, 10, 0, 10);
    EXPECT_NEAR(R->Zna, 40, 1e-9);
    EXPECT_EQ(UndoCount(), undoBefore) << esc;
  }
}

TEST_F(RazmEditTest, SettingsOfTheDimensionServeTheEditAndGoBackOnEveryEnd) {
  TGprDat& g = Gpr();
  enum { ByFinish, ByEsc, ByAnotherCommand };
  for (int end : {ByFinish, ByEsc, ByAnotherCommand}) {
    Layer()->AllClear();
    // The dimension is built at height 3.5 and slant 90, then the user's settings are changed to 5
    // and 75. Because the two sets differ, the checks can tell which one is in force.
    g.ParRazRis.VysTxt = 3.5;
    g.ParRazRis.NaklSim = 90;
    Plain();
    g.ParRazRis.VysTxt = 5;
    g.ParRazRis.NaklSim = 75;
    g.TekParRaz.Kwalitet = "h7";
    StartOn(20, 10.2);
    // Picking loads the dimension's own height and slant into the global settings, so the text
    // rebuilt during the edit keeps its look.
    EXPECT_DOUBLE_EQ(g.ParRazRis.VysTxt, 3.5);
    EXPECT_EQ(g.ParRazRis.NaklSim, 90);
    PassClick(41, -1);
    PassClick(55, 0);
    TRazmer* R = DimAt(0);
    for (int32_t i = 0; i < R->Structur->Count(); ++i)
      if (auto* t = dynamic_cast<TText*>(R->Structur->Items(i))) {
        EXPECT_DOUBLE_EQ(t->Tte.hsim, 3.5);
        EXPECT_DOUBLE_EQ(t->Tte.naksim, 90);
      }
    // Picks a grip again after the first move, so each way of ending meets an edit in the middle
    // of a second one.
    PassClick(20, -30);
    if (end == ByFinish) Finish();
    if (end == ByEsc) Key(VK_ESCAPE2D);
    if (end == ByAnotherCommand) StartCommand(cmDefault);
    EXPECT_DOUBLE_EQ(g.ParRazRis.VysTxt, 5) << end;
    EXPECT_EQ(g.ParRazRis.NaklSim, 75) << end;
    EXPECT_EQ(g.TekParRaz.Kwalitet, "h7") << end;
  }
}

TEST_F(RazmEditTest, DispatchByKindAndSubKind) {
  struct Case {
    uint8_t tiprazm, podtip;
    bool edited, orto;
    std::vector<int> offered;
  };
  // The columns are kind, sub-kind, whether it can be edited, the ortho state after the pick, and
  // the grips offered. Sub-kinds 0 and 2 offer all five with ortho on; sub-kind 3 offers just grip
  // 1, and sub-kind 4 leaves grip 1 out.
  const std::vector<Case> cases = {
      {1, 0, true, true, {1, 2, 3, 4, 5}},
      {1, 2, true, true, {1, 2, 3, 4, 5}},
      {1, 1, true, false, {1, 2, 3, 4}},
      {1, 3, true, false, {1}},
      {1, 4, true, false, {2, 3, 4}},
      {1, 5, false, false, {}},
      {2, 5, false, false, {}},
      {6, 0, false, false, {}},
  };
  for (const Case& c : cases) {
    Layer()->AllClear();
    AddDimension({0, 0}, {40, 0}, {40, 10}, c.podtip, c.tiprazm);
    StartOn(20, 10.2);
    const TCommandState2D& s = CommandState2D();
    const std::string what = std::to_string(c.tiprazm) + "/" + std::to_string(c.podtip);
    if (!c.edited) {
      // Finished: a fresh edit command waits for a dimension.
      EXPECT_EQ(s.PickState, 10) << what;
      continue;
    }
    ASSERT_EQ(s.PickState, 11) << what;
    EXPECT_EQ(s.RazmOrto, c.orto) << what;
    EXPECT_TRUE(Host.Panel.Button("Редактирование надписи и полки")->Visible) << what;
    EXPECT_TRUE(Host.Panel.Button("Ортогональность")->Visible) << what;
    EXPECT_FALSE(Host.Panel.Button("Малая дуга")->Visible) << what;
    std::vector<int> offered;
    // Grips are numbered from 1, so element 0 of Offered is passed over.
    for (int i = 1; i <= 5; ++i)
      if (RazmEditState().Offered[static_cast<size_t>(i)]) offered.push_back(i);
    EXPECT_EQ(offered, c.offered) << what;
    // Ends the edit before the next round clears the layer, so no running edit refers to a
    // dimension that has been removed.
    StartCommand(cmDefault);
  }
}

TEST_F(RazmEditTest, AClickFindingNoDimensionEndsThePick) {
  AddLine(0, 0, 40, 0);
  const int32_t undoBefore = UndoCount();
  StartOn(20, 0);
  EXPECT_EQ(CommandState2D().PickState, 10);
  // The plain line under the cursor is not taken for a dimension: no grip is offered and no undo
  // step appears.
  EXPECT_EQ(RazmEditState().Offered[1], false);
  EXPECT_EQ(UndoCount(), undoBefore);
}

TEST_F(RazmEditTest, OneSidedDimensionMovedByItsOriginKeepsItsPlace) {
  // This line and the one added after the dimension put it at index 1 of 3. An edit that appended
  // the rebuilt dimension at the end would be caught by the lookups at index 1.
  AddLine(-50, -50, -40, -50);
  TRazmer* R = AddDimension({0, 0}, {40, 0}, {40, 10}, 1);
  AddLine(-50, 50, -40, 50);
  (void)R;
  ASSERT_EQ(Layer()->Count(), 3);
  // The lines are copied by value, since the structure they come from is about to be rebuilt.
  std::vector<LIN> before;
  for (int32_t i = 0; i < DimAt(1)->Structur->Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(DimAt(1)->Structur->Items(i))) before.push_back(l->Tli);
  const int32_t undoBefore = UndoCount();
  StartOn(20, 10.2);
  ASSERT_EQ(CommandState2D().PickState, 11);
  const Pnt g1 = RazmEditState().EditGrips[1];
  // The click misses the grip by (0.5,-0.5) on purpose. The shift is measured from the grip
  // itself, so the click at g1 plus (10,5) moves each line by exactly (10,5), not by (9.5,5.5).
  PassClick(g1.xp + 0.5, g1.yp - 0.5);
  ASSERT_EQ(CommandState2D().TekCount, 1);
  PassMove(g1.xp + 5, g1.yp + 2);
  PassClick(g1.xp + 10, g1.yp + 5);
  ASSERT_EQ(Layer()->Count(), 3);
  TRazmer* moved = DimAt(1);
  ASSERT_NE(moved, nullptr);
  std::vector<LIN> after;
  for (int32_t i = 0; i < moved->Structur->Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(moved->Structur->Items(i))) after.push_back(l->Tli);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    ExpectLin(after[i], before[i].xl1 + 10, before[i].yl1 + 5, before[i].xl2 + 10, before[i].yl2 + 5, 1e-6);
  EXPECT_EQ(CommandState2D().Step, 1);
  Finish();
  EXPECT_EQ(UndoCount(), undoBefore + 1);
  GetTekOtkat()->Get();
  ASSERT_EQ(Layer()->Count(), 3);
  ASSERT_NE(DimAt(1), nullptr);
  auto* l0 = dynamic_cast<TLin*>(DimAt(1)->Structur->Items(0));
  ExpectLin(l0->Tli, before[0].xl1, before[0].yl1, before[0].xl2, before[0].yl2);
}

TEST_F(RazmEditTest, CancelledInscriptionDialogChangesNothing) {
  Plain();
  int runs = 0;
  RazmerTextDialogRunner() = [&runs](TRazmer&) {
    ++runs;
    return false;
  };
  const int32_t undoBefore = UndoCount();
  StartOn(20, 10.2);
  Host.Panel.Button("Редактирование надписи и полки")->Click();
  EXPECT_EQ(runs, 1);
  TRazmer* R = DimAt(0);
  ASSERT_EQ(R->Structur->Count(), 4);
  ExpectLin(Lin(R, 2)->Tli, 40, 10, 0, 10);
  EXPECT_EQ(UpperText(R), "40");
  // A cancelled dialog must not leave the value marked as kept, or the mark would carry over to
  // later moves.
  EXPECT_FALSE(KeepValue());
  // The grips again.
  EXPECT_EQ(CommandState2D().Step, 1);
  EXPECT_EQ(CommandState2D().PickState, 11);
  EXPECT_EQ(CommandState2D().TekCount, 0);
  EXPECT_TRUE(RazmEditState().MarkersShown);
  Finish();
  EXPECT_EQ(UndoCount(), undoBefore);
}

TEST_F(RazmEditTest, ConfirmedInscriptionDialogRewritesTheTextOnTheLine) {
  Plain();
  RazmerTextDialogRunner() = [](TRazmer& R) {
    R.txtdo = "2x";
    return true;
  };
  StartOn(20, 10.2);
  Host.Panel.Button("Редактирование надписи и полки")->Click();
  TRazmer* R = DimAt(0);
  // The text from the dialog goes in front of the value, so "2x" and 40 read "2x40" while the line
  // stays where it was.
  EXPECT_EQ(UpperText(R), "2x40");
  EXPECT_EQ(R->gde_nadp, 1);
  ExpectLin(Lin(R, 2)->Tli, 40, 10, 0, 10);
  EXPECT_EQ(CommandState2D().Step, 1);
}

TEST_F(RazmEditTest, ADimensionWithoutValueKeepsNone) {
  TRazmer* R = Plain();
  R->Zna = 0;
  StartOn(20, 10.2);
  PassClick(41, -1);
  PassClick(55, 0);
  // The new width would measure 55, but a stored value of 0 means that the dimension has none, and
  // moving a grip must not give it one.
  EXPECT_EQ(DimAt(0)->Zna, 0);
}

TEST_F(RazmEditTest, DimensionLineGripSnapsOnlyWithOrtho) {
  for (bool orto : {true, false}) {
    Layer()->AllClear();
    Plain();
    StartOn(20, 10.2);
    // Ortho is on after the pick for this sub-kind, so one press of the button turns it off.
    if (!orto) Host.Panel.Button("Ортогональность")->Click();
    EXPECT_EQ(CommandState2D().RazmOrto, orto);
    PassClick(1, 11); // grip 4, the dimension line end (0,10)
    ASSERT_EQ(CommandState2D().TekCount, 4) << orto;
    // From (0,0), the second measured point now, (5,20) is 14 degrees off
    // the vertical.
    PassClick(5, 20);
    // With ortho the extension lines stay vertical, so the click at (5,20) gives just the height:
    // the line runs at y 20 from x 0 to 40. Without it the extension line leans from (0,0) towards
    // (5,20), and the dimension line goes through that point.
    TRazmer* R = DimAt(0);
    if (orto)
      ExpectLin(Lin(R, 2)->Tli, 0, 20, 40, 20);
    else // through the point itself, square to the slanted extension line
      ExpectPnt(Lin(R, 2)->Tli.pl1(), 5, 20);
    StartCommand(cmDefault);
  }
}

TEST_F(RazmEditTest, InscriptionThatNoLongerFitsFollowsTheCursorToItsOwnPlace) {
  Plain();
  StartOn(20, 10.2);
  PassClick(41, -1);
  PassClick(4, 0); // a line of 4: no room between the arrows
  const TCommandState2D& s = CommandState2D();
  EXPECT_EQ(s.Step, 3);
  // The line is already rebuilt at length 4 and just the text is still open, so the edit moves on
  // to step 3 instead of back to the grips.
  EXPECT_EQ(RazmEditState().Phase, TRazmEditPhase::OwnPos);
  PassMove(20, 14);
  PassClick(20, 14);
  TRazmer* R = DimAt(0);
  EXPECT_EQ(R->gde_nadp, 3);
  EXPECT_NEAR(R->Zna, 4, 1e-9);
  EXPECT_EQ(UpperText(R), "4");
  // The three lines, the line under the text, the text: nothing left over.
  EXPECT_EQ(R->Structur->Count(), 5);
  EXPECT_EQ(s.Step, 1);
  EXPECT_EQ(RazmEditState().Phase, TRazmEditPhase::Grip);
}

TEST_F(RazmEditTest, InscriptionGripMovesTheShelfOrTheOwnPlace) {
  for (int16_t place : {2, 1}) {
    Layer()->AllClear();
    TRazmer* R = Plain();
    // The text itself was built on the line in both rounds. Setting gde_nadp alone makes the edit
    // treat it as standing on a shelf or on the line.
    R->gde_nadp = place;
    StartOn(20, 10.2);
    const Pnt anchor = RazmEditState().EditGrips[5];
    PassClick(anchor.xp, anchor.yp + 0.3);
    const TCommandState2D& s = CommandState2D();
    // The same grip leads to two ways of placing: a text on a shelf gives number 5 and needs two
    // clicks, for start and direction, while a text on the line gives number 6 and needs one.
    if (place == 2) {
      ASSERT_EQ(s.TekCount, 5);
      EXPECT_TRUE(s.FirstPoint);
      PassMove(50, 25);
      PassClick(50, 25); // the shelf start
      EXPECT_FALSE(s.FirstPoint);
      // The click lies 1 higher than the shelf start at y 25; the direction snaps to the
      // horizontal.
      PassClick(70, 26); // its direction: horizontal
    } else {
      ASSERT_EQ(s.TekCount, 6);
      PassMove(60, 20);
      PassClick(60, 20); // beyond the end arrow: a line under the text
    }
    R = DimAt(0);
    EXPECT_EQ(R->gde_nadp, place == 2 ? 2 : 3);
    int texts = 0;
    for (int32_t i = 0; i < R->Structur->Count(); ++i)
      if (dynamic_cast<TText*>(R->Structur->Items(i))) ++texts;
    EXPECT_EQ(texts, 1) << place;
    EXPECT_EQ(UpperText(R), "40");
    // Leader and shelf, or the line under the text.
    EXPECT_EQ(R->Structur->Count(), place == 2 ? 6 : 5) << place;
    ExpectLin(Lin(R, 2)->Tli, 40, 10, 0, 10);
    EXPECT_EQ(s.Step, 1);
    StartCommand(cmDefault);
  }
}

TEST_F(RazmEditTest, CommonDimensionLineGrowsFromItsBase) {
  AddDimension({0, 0}, {40, 0}, {40, 10}, 3);
  StartOn(20, 10.2);
  ASSERT_EQ(CommandState2D().PickState, 11);
  // The single grip of this sub-kind sits on the measured point (40,0); the base (0,0) cannot be
  // picked.
  PassClick(40.5, -0.5);
  ASSERT_EQ(CommandState2D().TekCount, 1);
  PassMove(50, 0);
  PassClick(60, 0);
  TRazmer* R = DimAt(0);
  // Moving the measured point from 40 to 60 leaves the base line alone and keeps the height of 10,
  // so the value grows from 40 to 60.
  ExpectLin(Lin(R, 0)->Tli, 0, 0, 0, 12);
  ExpectLin(Lin(R, 1)->Tli, 60, 0, 60, 12);
  ExpectLin(Lin(R, 2)->Tli, 60, 10, 0, 10);
  EXPECT_NEAR(R->Zna, 60, 1e-9);
  EXPECT_EQ(UpperText(R), "60");
  EXPECT_EQ(CommandState2D().Step, 1);
}

TEST_F(RazmEditTest, CommonBaseMeasuredPointMovesButTheDimensionLineStays) {
  AddDimension({0, 0}, {40, 0}, {40, 10}, 4);
  StartOn(20, 10.2);
  EXPECT_FALSE(RazmEditState().Offered[1]);
  PassClick(39, -1);
  ASSERT_EQ(CommandState2D().TekCount, 2);
  PassMove(30, -3);
  PassClick(25, -5);
  TRazmer* R = DimAt(0);
  ExpectLin(Lin(R, 0)->Tli, 0, 0, 0, 12);
  // The extension line starts at the clicked (25,-5) and still ends at 12, because the dimension
  // line stays at y 10. The value is 25, taken along that line, not the slanted distance of about
  // 25.5.
  ExpectLin(Lin(R, 1)->Tli, 25, -5, 25, 12);
  ExpectLin(Lin(R, 2)->Tli, 25, 10, 0, 10);
  EXPECT_NEAR(R->Zna, 25, 1e-9);
}

TEST_F(RazmEditTest, AFailureInsideTheEditPutsTheSettingsBack) {
  TGprDat& g = Gpr();
  g.ParRazRis.VysTxt = 3.5;
  Plain();
  g.ParRazRis.VysTxt = 5;
  const int32_t undoBefore = UndoCount();
  RazmerTextDialogRunner() = [](TRazmer&) -> bool { throw std::runtime_error("dialog"); };
  StartOn(20, 10.2);
  EXPECT_DOUBLE_EQ(g.ParRazRis.VysTxt, 3.5);
  // The exception must reach the caller of the button. By then the edit has already put the user's
  // height of 5 back, with no undo step and an unchanged dimension.
  EXPECT_THROW(Host.Panel.Button("Редактирование надписи и полки")->Click(), std::runtime_error);
  EXPECT_DOUBLE_EQ(g.ParRazRis.VysTxt, 5);
  EXPECT_EQ(UndoCount(), undoBefore);
  ExpectLin(Lin(DimAt(0), 2)->Tli, 40, 10, 0, 10);
}

TEST_F(RazmEditTest, TheDefaultCommandHandsItsPickedDimensionOver) {
  Plain();
  CommandState2D().CurSizeAssigned = true;
  // Fills in what the default command leaves behind: a line inside a dimension, found in this
  // layer at index 0. The flag set above announces it, and starting the edit command uses the flag
  // up.
  RazmPrim() = Primitiv{};
  RazmPrim().npr = KindLin;
  RazmPrim().ins = KindRazmer;
  RazmPrim().OblAdres = Layer();
  RazmPrim().adres = 0;
  StartCommand("TcmRazmEdit");
  EXPECT_FALSE(CommandState2D().CurSizeAssigned);
  // A click far from the dimension: the handed-over one is edited.
  PassClick(150, 150);
  EXPECT_EQ(CommandState2D().PickState, 11);
}

TEST_F(RazmEditTest, OrthoSettingIsStoredWithTheCommand) {
  StartCommand("TcmRazmEdit");
  auto* cmd = dynamic_cast<TcmRazmEdit*>(CommandState2D().Current.get());
  ASSERT_NE(cmd, nullptr);
  // The check box already holds the stored setting while no dimension is picked, but it stays
  // hidden, and RazmOrto is still off because it is set from the picked kind.
  EXPECT_TRUE(cmd->EditOrto->GetChecked());
  EXPECT_FALSE(cmd->EditOrto->GetVisible());
  EXPECT_FALSE(CommandState2D().RazmOrto);
  cmd->EditOrto->SetChecked(false);
  StartCommand(cmDefault);
  // The setting has to survive in storage, because the second start is asked for its own command
  // and check box.
  StartCommand("TcmRazmEdit");
  cmd = dynamic_cast<TcmRazmEdit*>(CommandState2D().Current.get());
  ASSERT_NE(cmd, nullptr);
  EXPECT_FALSE(cmd->EditOrto->GetChecked());
}

TEST_F(RazmEditTest, ThePickTakesTheNearestDimension) {
  Plain();
  AddDimension({0, 50}, {30, 50}, {30, 60});
  // The cursor is 0.5 from the line at y 60 and 50.5 from the one at y 10, so the second
  // dimension, index 1, is taken.
  StartOn(15, 60.5);
  ASSERT_EQ(CommandState2D().PickState, 11);
  EXPECT_EQ(RazmerState().IskPrim.adres, 1);
  ExpectPnt(RazmEditState().EditGrips[1], 0, 50);
}

TEST_F(RazmEditTest, AGripOnTheLineOfTheOtherPointsIsRefused) {
  Plain();
  const int32_t undoBefore = UndoCount();
  StartOn(20, 10.2);
  PassClick(41, -1); // grip 2, measured against (0,0) through (0,10)
  PassMove(0, 30);
  // The other two points are (0,0) and (0,10), so (0,30) gives three points on one line and no
  // dimension can be built. The click is refused and grip 2 stays in hand for another try.
  PassClick(0, 30); // on the line of the other two points
  EXPECT_EQ(CommandState2D().Step, 2);
  EXPECT_EQ(CommandState2D().TekCount, 2);
  TRazmer* R = DimAt(0);
  ASSERT_EQ(R->Structur->Count(), 4);
  ExpectLin(Lin(R, 2)->Tli, 40, 10, 0, 10);
  PassClick(30, 0); // a good place is still taken
  ExpectLin(Lin(DimAt(0), 2)->Tli, 0, 10, 30, 10);
  Finish();
  EXPECT_EQ(UndoCount(), undoBefore + 1);
}

TEST_F(RazmEditTest, OneSidedFreeEndMovesAlongTheLineAndTheTextIsPlacedAgain) {
  AddDimension({0, 0}, {40, 0}, {40, 10}, 1);
  StartOn(20, 10.2);
  const TRazmEditState& st = RazmEditState();
  const Pnt free = st.EditGrips[3];
  PassClick(free.xp + 0.2, free.yp + 0.2);
  ASSERT_EQ(CommandState2D().TekCount, 3);
  PassMove(12, 14);
  // The free end moves along the line alone, so of the click (15,13) only x counts and the end
  // lands at (15,10).
  PassClick(15, 13); // its foot on the line: (15,10)
  TRazmer* R = DimAt(0);
  const LIN dl = Lin(R, 2)->Tli;
  auto at = [](const Pnt& p) { return std::fabs(p.xp - 15) < 1e-6 && std::fabs(p.yp - 10) < 1e-6; };
  // The check accepts either end, because the rebuilt line may run in either direction.
  EXPECT_TRUE(at(dl.pl1()) || at(dl.pl2()));
  EXPECT_EQ(R->Structur->Count(), 3); // the old text is gone until placed
  EXPECT_EQ(st.Phase, TRazmEditPhase::OwnPos);
  PassMove(25, 20);
  PassClick(25, 20);
  R = DimAt(0);
  EXPECT_EQ(R->gde_nadp, 3);
  // The free end is not a measured point, so shortening the line leaves the value at 40.
  EXPECT_EQ(UpperText(R), "40");
  EXPECT_EQ(CommandState2D().Step, 1);
}

TEST_F(RazmEditTest, OneSidedWorkingLineTakesTheEndTypesOfItsEnds) {
  TRazmer* R = AddDimension({0, 0}, {40, 0}, {40, 10}, 1);
  TLin* dl = Lin(R, 2);
  // The arrow at one end only.
  dl->tipns = 0;
  // Stored from right to left, the working line reads from left to right.
  ASSERT_GT(dl->Tli.xl1, dl->Tli.xl2);
  // Read before the pick. The working line is turned to run from left to right, so its start type
  // has to be the stored end type and the other way round; otherwise the arrow would jump to the
  // wrong end.
  const uint16_t ns = dl->tipns, ks = dl->tipks;
  StartOn(20, 10.2);
  ASSERT_EQ(CommandState2D().PickState, 11);
  EXPECT_LT(RazmPrim().L.xl1, RazmPrim().L.xl2);
  EXPECT_EQ(RazmEditState().StartType, ks);
  EXPECT_EQ(RazmEditState().EndType, ns);
}

TEST_F(RazmEditTest, OneSidedInscriptionSentToItsOwnPlaceStartsNearTheExtensionLine) {
  AddDimension({0, 0}, {40, 0}, {40, 10}, 1);
  RazmerTextDialogRunner() = [](TRazmer&) {
    // Handrn asks for placing by hand, so confirming the dialog leads to the own-place phase and
    // not straight back to the grips.
    Gpr().TekParRaz.Handrn = true;
    return true;
  };
  StartOn(20, 10.2);
  const Pnt atExt = RazmEditState().EditGrips[2];
  Host.Panel.Button("Редактирование надписи и полки")->Click();
  ASSERT_EQ(RazmEditState().Phase, TRazmEditPhase::OwnPos);
  // The free end 1 millimetre from the end at the extension line.
  TRazmer* R = DimAt(0);
  // Copied before the text is placed, since the line under the text is compared with this position
  // afterwards.
  const LIN dl = Lin(R, 2)->Tli;
  EXPECT_NEAR(Dist(dl.pl1(), dl.pl2()), 1, 1e-9);
  EXPECT_TRUE(Same(dl.pl1(), atExt) || Same(dl.pl2(), atExt));
  // Beyond the free end.
  PassMove(-20, 12);
  PassClick(-20, 12);
  R = DimAt(0);
  EXPECT_EQ(R->gde_nadp, 3);
  EXPECT_EQ(UpperText(R), "40");
  // The line under the text carries the dimension line on to the text.
  ASSERT_GE(R->Structur->Count(), 4);
  const LIN under = Lin(R, 3)->Tli;
  // Despite its name, this is the free end: the end of the short line that does not lie on the
  // extension line.
  const Pnt near = Dist(dl.pl1(), atExt) < 1e-9 ? dl.pl2() : dl.pl1();
  EXPECT_TRUE(Same(under.pl1(), near) || Same(under.pl2(), near));
  EXPECT_LT(std::min(under.xl1, under.xl2), -20);
}

TEST_F(RazmEditTest, NoRubberBandIsLeftWhenTheEditIsFinishedOnAShelf) {
  // Counts the items that the recorded drawing still shows in XOR mode, that is, the temporary
  // lines drawn over the picture.
  const auto bands = [this] { return TScreenView2D(Rec(), 1000, 1000).Xor().size(); };
  // Finished with the shelf start pending, and with its direction pending.
  for (bool started : {false, true}) {
    SCOPED_TRACE(started);
    Layer()->AllClear();
    TRazmer* R = Plain();
    R->gde_nadp = 2;
    // Taken before the edit starts, so XOR items that were there already are not charged to it.
    const size_t before = bands();
    StartOn(20, 10.2);
    const Pnt anchor = RazmEditState().EditGrips[5];
    PassClick(anchor.xp, anchor.yp + 0.3);
    ASSERT_EQ(RazmEditState().Phase, TRazmEditPhase::Shelf);
    PassMove(50, 25);
    if (started) {
      PassClick(50, 25);
      PassMove(70, 26);
    }
    // Proves that a band was really drawn; without this the final comparison would also hold if
    // none had ever appeared.
    EXPECT_GT(bands(), before);
    Finish();
    EXPECT_EQ(bands(), before);
    ExpectLin(Lin(DimAt(0), 2)->Tli, 40, 10, 0, 10);
  }
}

TEST_F(RazmEditTest, ARepaintWhileTheDialogIsOpenOpensNoSecondOne) {
  Plain();
  int runs = 0;
  RazmerTextDialogRunner() = [&runs](TRazmer&) {
    // The window under the dialog repaints with the click still pending:
    // both passes of the repaint reach the edit routine.
    if (++runs == 1) {
      TGprGuard<bool> painting(Gpr().NetSoobsh, true);
      // The routine is copied first, so the calls do not depend on the command state changing
      // under them.
      TPickRoutine2D pick = CommandState2D().Pick;
      pick(0);
      pick(1);
    }
    return false;
  };
  StartOn(20, 10.2);
  Host.Panel.Button("Редактирование надписи и полки")->Click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(CommandState2D().Step, 1);
  EXPECT_EQ(CommandState2D().PickState, 11);
  EXPECT_TRUE(RazmEditState().MarkersShown);
}

// A diametral dimension across the circle (-10,0)-(10,0) about the origin,
// its text on the line (or, with gde 2, counted as on a shelf), after a
// line in front of it in the layer.
TRazmer* AddDiameter(TOblBufer* layer, uint8_t gde) {
  TGprDat& g = Gpr();
  // This line takes index 0, so the dimension sits at 1 and an edit that mixes up the indexes
  // shows.
  NewLin(layer, TPColor{}, 1, 0, 0, -1, LIN{50, 50, 60, 60});
  TRazmer* R = NewRazmer(layer);
  const LIN line{-10, 0, 10, 0};
  // The dimension line is item 0 of the structure and the text item 1, an order on which the test
  // below relies.
  NewLin(R->Structur.get(), TPColor{}, 2, 1, 1, -1, line);
  RazmPrim().L = line;
  bool steep = false;
  RazmerTextAngle(RazmPrim().L, steep);
  RazmTxt1().tt.txt = MakeRazmerText(5, "", 1, 20, 0, 0, -1, false, "", "", "");
  RazmTxt1().MIN = GetTextLength(g.ParRazRis.NaklSim, RazmTxt1().tt.txt, 1, g.ParRazRis.VysTxt);
  RazmTxt2() = Primitiv{};
  RazmerTextWidth();
  RazmerTextsOnLine(RazmPrim().L);
  SetParamRazmer(R, 5, 1, false, -1, 0, "", 20, 0, 0, "", "", "");
  R->gde_nadp = gde;
  g.TekStructur = nullptr;
  ResetRazmerState();
  return R;
}

TEST_F(RazmEditTest, DiameterTurnsWholeOrOnlyItsLineOnAShelf) {
  for (uint8_t gde : {1, 2}) {
    SCOPED_TRACE(gde);
    Layer()->AllClear();
    AddDiameter(Layer(), gde);
    const int32_t texts = DimAt(1)->Structur->Count();
    const auto* before = dynamic_cast<TText*>(DimAt(1)->Structur->Items(1));
    ASSERT_NE(before, nullptr);
    // Copied before the edit, since the text object may not outlive the rebuild.
    const Pnt was = before->Tte.tp;
    StartOn(3, 0.5);
    ASSERT_EQ(CommandState2D().PickState, 11);
    PassClick(-9, 1); // grip 1
    ASSERT_EQ(CommandState2D().TekCount, 1);
    PassMove(5, 5);
    // The click gives a direction alone: (0,15) is brought back to the circle as (0,10), and the
    // opposite end becomes (0,-10).
    PassClick(0, 15);
    ASSERT_EQ(Layer()->Count(), 2);
    TRazmer* R = DimAt(1);
    ASSERT_NE(R, nullptr);
    ExpectLin(Lin(R, 0)->Tli, 0, 10, 0, -10, 1e-3);
    EXPECT_EQ(R->Structur->Count(), texts);
    // The texts turn with the whole dimension, stay with a shelf.
    const auto* text = dynamic_cast<TText*>(R->Structur->Items(1));
    ASSERT_NE(text, nullptr);
    // Turning the end from (-10,0) to (0,10) is a quarter turn clockwise, which takes a point
    // (x,y) to (y,-x). The text makes the same turn when it is on the line and stays put when it
    // is on a shelf.
    if (gde == 1)
      ExpectPnt(text->Tte.tp, was.yp, -was.xp, 1e-3);
    else
      ExpectPnt(text->Tte.tp, was.xp, was.yp, 1e-9);
    StartCommand(cmDefault);
  }
}

// A radial dimension of kind 3 or 4 of the circle about the origin of
// radius 10 (of the counter-clockwise arc 0-90 degrees with Arc), its
// leader from the circle at 45 degrees (along 0 degrees with Along) for 20,
// its text on the leader; with FromCircle a radius line after the leader.
TRazmer* AddRadius(TOblBufer* layer, uint8_t kind, bool Arc, bool Along = false, bool FromCircle = false) {
  TGprDat& g = Gpr();
  TRazmer* R = NewRazmer(layer);
  if (Arc) {
    DUGA arc;
    arc.ORN = 1;
    arc.SetPl1({10, 0});
    arc.SetPl2({0, 10});
    arc.SetPl3({0, 0});
    NewDug(R->Structur.get(), TPColor{}, 10, 0, 0, -1, arc);
  } else {
    OKR circle;
    circle.SetPl1({0, 0});
    circle.RO = 10;
    NewOkr(R->Structur.get(), TPColor{}, 10, -1, circle);
  }
  // At 45 degrees the leader runs from about (7.07,7.07) to (21.21,21.21), with its arrow at the
  // circle. The circle or arc is item 0 and the leader item 1, and the tests look them up by these
  // indexes.
  const double c = Along ? 1 : std::cos(M_PI / 4), d = Along ? 0 : std::sin(M_PI / 4);
  const LIN leader{10 * c, 10 * d, 30 * c, 30 * d};
  NewLin(R->Structur.get(), TPColor{}, 2, 1, 0, -1, leader);
  if (FromCircle) NewLin(R->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN{10 * c, 10 * d, 0, 0});
  RazmPrim().L = leader;
  bool steep = false;
  RazmerTextAngle(RazmPrim().L, steep);
  RazmTxt1().tt.txt = MakeRazmerText(kind, "", 0, 10, 0, 0, -1, false, "", "", "");
  RazmTxt1().MIN = GetTextLength(g.ParRazRis.NaklSim, RazmTxt1().tt.txt, 1, g.ParRazRis.VysTxt);
  RazmTxt2() = Primitiv{};
  RazmerTextWidth();
  RazmerTextsOnLine(RazmPrim().L);
  SetParamRazmer(R, kind, 0, false, -1, 0, "", 10, 0, 0, "", "", "");
  R->gde_nadp = 1;
  g.TekStructur = nullptr;
  ResetRazmerState();
  return R;
}

TEST_F(RazmEditTest, RadiusTurnsOnItsArcAndKeepsTheArc) {
  AddRadius(Layer(), 3, true);
  const double c = std::cos(M_PI / 4);
  StartOn(10 * c, 10 * c + 0.2);
  ASSERT_EQ(CommandState2D().PickState, 11);
  PassClick(7, 7);
  ASSERT_EQ(CommandState2D().TekCount, 1);
  PassMove(1.5, 1.5 * std::sqrt(3.0)); // towards 60 degrees
  PassMove(-1.5, 2.6);                 // towards 120 degrees: off the arc
  // 120 degrees lies outside the arc from 0 to 90, so the click does not move the leader. It keeps
  // the last direction accepted during the moves, 60 degrees, whose point on the arc is (5,8.66).
  PassClick(-1.5, 2.6);
  ASSERT_EQ(Layer()->Count(), 1);
  TRazmer* turned = DimAt(0);
  ASSERT_NE(turned, nullptr);
  ExpectPnt(Lin(turned, 1)->Tli.pl1(), 5, 8.660254, 1e-3);
  // Just the leader turns; the arc that shows what is measured must keep its ends and centre.
  auto* kept = dynamic_cast<TDug*>(turned->Structur->Items(0));
  ASSERT_NE(kept, nullptr);
  ExpectPnt(kept->Tdu.pl1(), 10, 0);
  ExpectPnt(kept->Tdu.pl2(), 0, 10);
  ExpectPnt(kept->Tdu.pl3(), 0, 0);
}

TEST_F(RazmEditTest, AngleArcCutAgainBySectorAndDirection) {
  const auto polar = [](double r, double deg) {
    return Pnt{r * std::cos(deg * M_PI / 180), r * std::sin(deg * M_PI / 180)};
  };
  struct Case {
    bool small;
    double radius;
    uint16_t arrow;
    uint8_t orn;
  };
  // Over 60 degrees the arc is about 8.4 long at radius 8, less than two arrows of size 5, and
  // gets end type 2. At radius 16 it is about 16.8 long, and the large arc of 300 degrees at
  // radius 8 about 41.9, so both get type 1.
  for (const Case& c : {Case{true, 8, 2, 1}, Case{true, 16, 1, 1}, Case{false, 8, 1, 0}}) {
    SCOPED_TRACE(c.radius);
    Layer()->AllClear();
    TGprDat& g = Gpr();
    TRazmer* R = NewRazmer(Layer());
    NewLin(R->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN::Of({0, 0}, {18, 0}));
    NewLin(R->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN::Of({0, 0}, polar(18, 60)));
    DUGA arc;
    arc.ORN = 1;
    arc.SetPl1({16, 0});
    arc.SetPl2(polar(16, 60));
    NewDug(R->Structur.get(), TPColor{}, 2, 1, 1, -1, arc);
    SetParamRazmer(R, 2, 0, false, -1, 0, "", 60, 0, 0, "", "", "");
    R->gde_nadp = 1;
    g.TekStructur = nullptr;
    ResetRazmerState();
    // Set to the opposite first, so the check after the pick proves that starting the edit turned
    // the small arc on.
    RazmMalDuga() = false;

    const Pnt mid = polar(16, 30);
    StartOn(mid.xp, mid.yp);
    ASSERT_EQ(CommandState2D().PickState, 11);
    EXPECT_TRUE(Host.Panel.Button("Малая дуга")->Visible);
    // Every angular edit starts on the small arc.
    EXPECT_TRUE(RazmMalDuga());
    if (!c.small) Host.Panel.Button("Большая дуга")->Click();
    EXPECT_EQ(RazmMalDuga(), c.small);
    PassClick(16, 0.1); // grip 3, the arc's start
    ASSERT_EQ(CommandState2D().TekCount, 3);
    const Pnt p2 = polar(c.radius, 30);
    PassMove(p2.xp + 1, p2.yp);
    // Of this click the distance from the vertex sets the new radius; the arc's ends stay on the 0
    // and 60 degree lines.
    PassClick(p2.xp, p2.yp);
    TRazmer* D = DimAt(0);
    ASSERT_NE(D, nullptr);
    auto* cut = dynamic_cast<TDug*>(D->Structur->Items(2));
    ASSERT_NE(cut, nullptr);
    ExpectPnt(cut->Tdu.pl1(), c.radius, 0, 1e-3);
    ExpectPnt(cut->Tdu.pl2(), polar(c.radius, 60).xp, polar(c.radius, 60).yp, 1e-3);
    // The large arc has the same two ends as the small one, so the direction alone tells them
    // apart: 0 for the way round through 300 degrees.
    EXPECT_EQ(cut->Tdu.ORN, c.orn);
    EXPECT_EQ(cut->tipns, c.arrow);
    EXPECT_EQ(cut->tipks, c.arrow);
    // The extension lines reach one gap past the arc.
    ExpectLin(Lin(D, 0)->Tli, 0, 0, c.radius + 2, 0, 1e-3);
    const LIN l2 = Lin(D, 1)->Tli;
    // Compared by length, which holds whichever end of the line is stored first.
    EXPECT_NEAR(std::hypot(l2.xl2 - l2.xl1, l2.yl2 - l2.yl1), c.radius + 2, 1e-3);
    EXPECT_NEAR(D->Zna, c.small ? 60 : 300, 1e-6);
    StartCommand(cmDefault);
  }
}

TEST_F(RazmEditTest, AngleOriginSlidesAlongItsLine) {
  TGprDat& g = Gpr();
  TRazmer* R = NewRazmer(Layer());
  NewLin(R->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN::Of({2, 0}, {18, 0}));
  NewLin(R->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN::Of({0, 2}, {0, 18}));
  DUGA arc;
  arc.ORN = 1;
  arc.SetPl1({16, 0});
  arc.SetPl2({0, 16});
  NewDug(R->Structur.get(), TPColor{}, 2, 1, 1, -1, arc);
  SetParamRazmer(R, 2, 0, false, -1, 0, "", 90, 0, 0, "", "", "");
  R->gde_nadp = 1;
  g.TekStructur = nullptr;
  ResetRazmerState();
  StartOn(11.3, 11.3);
  PassClick(2, 0.5); // grip 1
  ASSERT_EQ(CommandState2D().TekCount, 1);
  // The foot of (6,40) on the line along the x axis is (6,0). The start moves there from (2,0),
  // while the far end at 18 and the other line stay.
  PassClick(6, 40); // far off the line: the origin stays on it
  ExpectLin(Lin(DimAt(0), 0)->Tli, 6, 0, 18, 0);
  ExpectLin(Lin(DimAt(0), 1)->Tli, 0, 2, 0, 18);
}

std::vector<LIN> LinesOf(TRazmer* R) {
  std::vector<LIN> lines;
  for (int32_t i = 0; i < R->Structur->Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(R->Structur->Items(i))) lines.push_back(l->Tli);
  return lines;
}
// Counts the texts, so that an old inscription left beside the new one is noticed.
int32_t TextsOf(TRazmer* R) {
  int32_t n = 0;
  for (int32_t i = 0; i < R->Structur->Count(); ++i)
    if (dynamic_cast<TText*>(R->Structur->Items(i))) ++n;
  return n;
}

TEST_F(RazmEditTest, RadialInscriptionAtItsOwnPlaceRebuildsTheLeader) {
  struct Case {
    uint8_t kind;
    bool fromCircle;
  };
  for (const Case& c : {Case{3, false}, Case{4, false}, Case{3, true}}) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.fromCircle ? " from the circle" : ""));
    Layer()->AllClear();
    TRazmer* R = AddRadius(Layer(), c.kind, false, true, c.fromCircle);
    const std::string text = UpperText(R);
    StartOn(20, 0.5);
    ASSERT_EQ(CommandState2D().PickState, 11);
    const Pnt anchor = RazmEditState().EditGrips[2];
    PassClick(anchor.xp, anchor.yp);
    ASSERT_EQ(RazmEditState().Phase, TRazmEditPhase::OwnPos);
    PassMove(40, 2);
    // The leader lies along the x axis, so of (40,2) the 40 counts and the height of 2 is dropped.
    PassClick(40, 2);
    R = DimAt(0);
    EXPECT_EQ(R->gde_nadp, 3);
    EXPECT_NE(dynamic_cast<TOkr*>(R->Structur->Items(0)), nullptr);
    EXPECT_EQ(UpperText(R), text);
    EXPECT_EQ(TextsOf(R), 1);
    // Read after the placing, because the width belongs to the text just built and the expected
    // leader ends depend on it.
    const double W = RazmerState().ShirTexta;
    const std::vector<LIN> lines = LinesOf(R);
    TLin* leader = Lin(R, 1);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->tipns, 1);
    EXPECT_EQ(leader->tipks, 0);
    if (c.kind == 3) {
      ASSERT_EQ(lines.size(), c.fromCircle ? 2u : 1u);
      // The leader runs under the whole text: from the circle at 10 to the text's start at 40 plus
      // its width.
      ExpectLin(lines[0], 10, 0, 40 + W, 0, 1e-6);
      if (c.fromCircle) ExpectLin(lines[1], 10, 0, 0, 0, 1e-6);
    } else {
      // A third, the jog of 5 and two thirds, the text over the last part.
      const double t = (30 + W) / 3;
      // The parts together span 30 + W. With a width of 9, for example, t is 13: the first part
      // ends at x 23, the jog rises there to y 5, and the last part runs on to 49.
      ASSERT_EQ(lines.size(), 3u);
      ExpectLin(lines[0], 10, 0, 10 + t, 0, 1e-6);
      ExpectLin(lines[1], 10 + t, 0, 10 + t, 5, 1e-6);
      ExpectLin(lines[2], 10 + t, 5, 40 + W, 5, 1e-6);
      for (int32_t i = 0; i < R->Structur->Count(); ++i)
        if (auto* tx = dynamic_cast<TText*>(R->Structur->Items(i))) {
          EXPECT_GT(tx->Tte.tp.yp, 5);
          EXPECT_GE(tx->Tte.tp.xp, 40 - 1e-6);
        }
    }
    EXPECT_EQ(CommandState2D().Step, 1);
    StartCommand(cmDefault);
  }
}

TEST_F(RazmEditTest, RadialInscriptionGripOnAShelfStartsTheShelfAtTheLeader) {
  TRazmer* R = AddRadius(Layer(), 3, false);
  R->gde_nadp = 2;
  const double c = 10 * std::cos(M_PI / 4);
  StartOn(15, 15.3);
  ASSERT_EQ(CommandState2D().PickState, 11);
  const Pnt anchor = RazmEditState().EditGrips[2];
  PassClick(anchor.xp, anchor.yp);
  ASSERT_EQ(RazmEditState().Phase, TRazmEditPhase::Shelf);
  PassMove(25, 20);
  PassClick(25, 20); // its foot on the leader's line: (22.5,22.5)
  // The second click gives the direction of the shelf; from (22.5,22.5) towards (45,23) it becomes
  // horizontal, so both shelf ends stay at 22.5.
  PassClick(45, 23);
  R = DimAt(0);
  EXPECT_EQ(R->gde_nadp, 2);
  EXPECT_EQ(TextsOf(R), 1);
  const std::vector<LIN> lines = LinesOf(R);
  ASSERT_GE(lines.size(), 2u);
  // The leader from its start on the circle to the shelf, the shelf level.
  ExpectLin(lines[0], c, c, 22.5, 22.5, 1e-6);
  EXPECT_NEAR(lines.back().yl1, 22.5, 1e-6);
  EXPECT_NEAR(lines.back().yl2, 22.5, 1e-6);
  EXPECT_EQ(CommandState2D().Step, 1);
}

TEST_F(RazmEditTest, RadialInscriptionDialogSendsTheTextAlongTheLeader) {
  AddRadius(Layer(), 3, false, true);
  RazmerTextDialogRunner() = [](TRazmer& R) {
    R.txtdo = "2x";
    // Changes the text and asks for placing by hand in one go; the placed inscription must carry
    // both.
    Gpr().TekParRaz.Handrn = true;
    return true;
  };
  StartOn(20, 0.5);
  Host.Panel.Button("Редактирование надписи и полки")->Click();
  ASSERT_EQ(RazmEditState().Phase, TRazmEditPhase::OwnPos);
  PassMove(50, 2);
  PassClick(50, 2);
  TRazmer* R = DimAt(0);
  EXPECT_EQ(R->gde_nadp, 3);
  EXPECT_EQ(UpperText(R).substr(0, 2), "2x");
  const std::vector<LIN> lines = LinesOf(R);
  ASSERT_EQ(lines.size(), 1u);
  // As with the grip, the leader is drawn anew from the circle to the far end of the text, here 50
  // plus the text width.
  ExpectLin(lines[0], 10, 0, 50 + RazmerState().ShirTexta, 0, 1e-6);
}

// Takes the angle in degrees, counter-clockwise from the x axis, about the origin, where the
// vertex of the test angles lies.
Pnt Polar(double r, double deg) {
  return {r * std::cos(deg * M_PI / 180), r * std::sin(deg * M_PI / 180)};
}

// An angular dimension between the lines from the origin along 0 and 60
// degrees, its arc at radius 16 with arrows; the extension lines in full
// from 2 off the vertex, or stubs of two gaps at the arc.
TRazmer* AddAngle(TOblBufer* layer, bool stubs) {
  TGprDat& g = Gpr();
  TRazmer* R = NewRazmer(layer);
  // The lines end at 18, one gap of 2 past the arc at 16. A stub starts the same gap inside it, at
  // 14, and is thus 4 long.
  const double from = stubs ? 14 : 2;
  NewLin(R->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN::Of({from, 0}, {18, 0}));
  NewLin(R->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN::Of(Polar(from, 60), Polar(18, 60)));
  DUGA arc;
  arc.ORN = 1;
  arc.SetPl1({16, 0});
  arc.SetPl2(Polar(16, 60));
  NewDug(R->Structur.get(), TPColor{}, 2, 1, 1, -1, arc);
  SetParamRazmer(R, 2, 0, false, -1, 0, "", 60, 0, 0, "", "", "");
  R->gde_nadp = 1;
  g.TekStructur = nullptr;
  ResetRazmerState();
  return R;
}

TEST_F(RazmEditTest, AngleStubsStayStubsAtTheNewArc) {
  AddAngle(Layer(), true);
  StartOn(Polar(16, 30).xp, Polar(16, 30).yp);
  PassClick(16, 0.1); // grip 3, the arc's start
  ASSERT_EQ(CommandState2D().TekCount, 3);
  PassMove(23, 13);
  PassClick(Polar(24, 30).xp, Polar(24, 30).yp);
  TRazmer* R = DimAt(0);
  // The click at radius 24 moves the arc there, and the stubs go with it, from 22 to 26. Full
  // extension lines would have kept their start near the vertex.
  ExpectLin(Lin(R, 0)->Tli, 22, 0, 26, 0, 1e-6);
  const LIN l2 = Lin(R, 1)->Tli;
  ExpectPnt(l2.pl1(), Polar(22, 60).xp, Polar(22, 60).yp, 1e-6);
  ExpectPnt(l2.pl2(), Polar(26, 60).xp, Polar(26, 60).yp, 1e-6);
  auto* arc = dynamic_cast<TDug*>(R->Structur->Items(2));
  ASSERT_NE(arc, nullptr);
  ExpectPnt(arc->Tdu.pl1(), 24, 0, 1e-6);
}

TEST_F(RazmEditTest, AngleInscriptionGripMovesItsShelf) {
  TRazmer* R = AddAngle(Layer(), false);
  // A text on a shelf.
  TGprDat& g = Gpr();
  // While TekStructur points at the dimension's own structure, the text goes into it. It is
  // cleared afterwards so that nothing drawn later lands there.
  g.TekStructur = R->Structur.get();
  RazmTxt1().tt.txt = "60";
  RazmTxt1().MIN = GetTextLength(g.ParRazRis.NaklSim, "60", 1, g.ParRazRis.VysTxt);
  RazmerTextsOnLine(LIN::Of({30, 30}, {40, 30}));
  g.TekStructur = nullptr;
  R->gde_nadp = 2;
  ResetRazmerState();
  StartOn(Polar(16, 30).xp, Polar(16, 30).yp);
  // Grip 4 is the inscription of an angular dimension, offered here because the text stands on a
  // shelf.
  ASSERT_TRUE(RazmEditState().Offered[4]);
  const Pnt anchor = RazmEditState().EditGrips[4];
  PassClick(anchor.xp, anchor.yp);
  ASSERT_EQ(RazmEditState().Phase, TRazmEditPhase::Shelf);
  PassMove(30, 25);
  PassClick(30, 25);
  PassClick(50, 26);
  R = DimAt(0);
  EXPECT_EQ(R->gde_nadp, 2);
  EXPECT_EQ(TextsOf(R), 1);
  // The three lines of the dimension, the leader and the shelf.
  ASSERT_EQ(LinesOf(R).size(), 4u);
  const LIN shelf = LinesOf(R).back();
  EXPECT_NEAR(shelf.yl1, 25, 1e-6);
  EXPECT_NEAR(shelf.yl2, 25, 1e-6);
  EXPECT_NE(dynamic_cast<TDug*>(R->Structur->Items(2)), nullptr);
}

// A one-sided angular dimension about the origin: with Ext its extension
// line from (0,-2) down past the arc, the counter-clockwise arc of radius
// 20 from 180 degrees to its arrow at 270 degrees, its text beside it.
TRazmer* AddOneSidedAngle(TOblBufer* layer, bool Ext) {
  TGprDat& g = Gpr();
  // The dimension is built with height 2.5 in place of the fixture's 5, and the setting stays at
  // 2.5 unless the test changes it.
  g.ParRazRis.VysTxt = 2.5;
  TRazmer* R = NewRazmer(layer);
  // With the extension line the arc is item 1 of the structure, without it item 0, so tests have
  // to work out its index.
  if (Ext) NewLin(R->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN::Of({0, -2}, {0, -22}));
  DUGA arc;
  arc.ORN = 1;
  arc.SetPl1({-20, 0});
  arc.SetPl2({0, -20});
  // End types 0 and 1: the free end at 180 degrees is bare, and the arrow stands at 270 degrees on
  // the extension line.
  NewDug(R->Structur.get(), TPColor{}, 2, 0, 1, -1, arc);
  g.TekStructur = R->Structur.get();
  RazmTxt1().tt.txt = MakeRazmerText(2, "", 0, 90, 0, 0, -1, false, "", "", "");
  RazmTxt1().MIN = GetTextLength(g.ParRazRis.NaklSim, RazmTxt1().tt.txt, 1, g.ParRazRis.VysTxt);
  RazmTxt2() = Primitiv{};
  RazmerTextWidth();
  // The text lies on a chord at radius 22, just outside the arc of 20, and gde_nadp is set to own
  // place to match.
  RazmerTextsOnLine(LIN::Of(Polar(22, 200), Polar(22, 240)));
  SetParamRazmer(R, 2, 0, false, -1, 0, "", 90, 0, 0, "", "", "");
  R->podtip = 1;
  R->gde_nadp = 3;
  g.TekStructur = nullptr;
  ResetRazmerState();
  return R;
}

TEST_F(RazmEditTest, OneSidedAngleFreeEndCutsTheArcAgainAndTheTextFollowsIt) {
  for (bool ext : {true, false}) {
    SCOPED_TRACE(ext);
    Layer()->AllClear();
    AddOneSidedAngle(Layer(), ext);
    StartOn(Polar(20, 225).xp, Polar(20, 225).yp);
    ASSERT_EQ(CommandState2D().PickState, 11);
    const TRazmEditState& st = RazmEditState();
    // Grip 1 is the origin of the extension line, so it is offered when that line exists.
    EXPECT_EQ(st.Offered[1], ext);
    EXPECT_TRUE(st.Offered[2] && st.Offered[3]);
    ExpectPnt(st.EditGrips[2], -20, 0, 1e-9);
    PassClick(-19.5, 0.5);
    ASSERT_EQ(CommandState2D().TekCount, 2);
    PassMove(-14, -2);
    // The click sets both the radius, 15, and the angle of the free end, 200 degrees. The arrow
    // end keeps its 270 degrees and moves to (0,-15), and the extension line is cut to end at -17,
    // one gap of 2 past the arc.
    PassClick(Polar(15, 200).xp, Polar(15, 200).yp);
    TRazmer* R = DimAt(0);
    const int32_t arcAt = ext ? 1 : 0;
    ASSERT_EQ(R->Structur->Count(), arcAt + 1); // the texts wait for their place
    if (ext) ExpectLin(Lin(R, 0)->Tli, 0, -2, 0, -17, 1e-6);
    auto* arc = dynamic_cast<TDug*>(R->Structur->Items(arcAt));
    ASSERT_NE(arc, nullptr);
    ExpectPnt(arc->Tdu.pl1(), Polar(15, 200).xp, Polar(15, 200).yp, 1e-6);
    ExpectPnt(arc->Tdu.pl2(), 0, -15, 1e-6);
    EXPECT_EQ(arc->Tdu.ORN, 1);
    EXPECT_EQ(arc->tipns, 0);
    EXPECT_EQ(arc->tipks, 1);
    // The inscription along the arc.
    EXPECT_EQ(CommandState2D().TekCount, 4);
    EXPECT_EQ(CommandState2D().Step, 3);
    PassMove(Polar(15, 240).xp, Polar(15, 240).yp);
    PassClick(Polar(15, 225).xp, Polar(15, 225).yp);
    R = DimAt(0);
    EXPECT_EQ(R->gde_nadp, 3);
    EXPECT_EQ(TextsOf(R), 1);
    EXPECT_EQ(CommandState2D().Step, 1);
    StartCommand(cmDefault);
  }
}

TEST_F(RazmEditTest, OneSidedAngleInscriptionOutsideTheForbiddenDirections) {
  AddOneSidedAngle(Layer(), true);
  TGprDat& g = Gpr();
  // Differs from the 2.5 of the dimension, so the later check shows that the user's value came
  // back after the refused placing.
  g.ParRazRis.VysTxt = 3.5;
  const int32_t undoBefore = UndoCount();
  StartOn(Polar(20, 225).xp, Polar(20, 225).yp);
  const Pnt anchor = RazmEditState().EditGrips[3];
  PassClick(anchor.xp, anchor.yp);
  ASSERT_EQ(CommandState2D().TekCount, 4);
  // Counts the status entries that match both the translated message and the error kind, so the
  // same text shown as a hint would not count.
  const auto errors = [this](const char* msg) {
    return std::count(Host.Statuses.begin(), Host.Statuses.end(), std::pair{TranslateStr(msg), imkError});
  };
  // Towards 185 degrees the text would read at 275 degrees.
  PassMove(Polar(20, 185).xp, Polar(20, 185).yp);
  EXPECT_GE(errors(MsgPostroenieNevozmozhno), 1);
  // Cleared by hand between the move and the click, so that the message of the click is judged
  // apart from the one of the move.
  CommandState2D().ErrorState = false;
  PassClick(Polar(20, 185).xp, Polar(20, 185).yp);
  EXPECT_EQ(errors(MsgNadpZapretZona), 1);
  // The refused click leaves the edit in the same phase, waiting for another place.
  EXPECT_EQ(RazmEditState().Phase, TRazmEditPhase::Shelf);
  StartCommand(cmDefault);
  // Nothing changed, and the settings are the user's again.
  EXPECT_EQ(UndoCount(), undoBefore);
  EXPECT_EQ(TextsOf(DimAt(0)), 1);
  EXPECT_DOUBLE_EQ(g.ParRazRis.VysTxt, 3.5);

  // Towards 250 degrees it reads at 340 degrees; placed at 225 degrees the
  // arc ends under the text's far end.
  StartOn(Polar(20, 225).xp, Polar(20, 225).yp);
  // The anchor from the first pick still holds, because the refused placing changed nothing.
  PassClick(anchor.xp, anchor.yp);
  ASSERT_EQ(CommandState2D().TekCount, 4);
  PassMove(Polar(20, 250).xp, Polar(20, 250).yp);
  // The text reads square to the radius: 250 + 90 gives 340 degrees, which is 5.934 in radians.
  EXPECT_NEAR(RazmerState().UgolTexta, 5.934119456780721, 1e-12);
  // The click decides and not the move before it: the text goes to 225 degrees although the cursor
  // was last shown at 250.
  PassClick(Polar(20, 225).xp, Polar(20, 225).yp);
  TRazmer* R = DimAt(0);
  EXPECT_EQ(R->gde_nadp, 3);
  EXPECT_EQ(TextsOf(R), 1);
  auto* arc = dynamic_cast<TDug*>(R->Structur->Items(1));
  ASSERT_NE(arc, nullptr);
  ExpectPnt(arc->Tdu.pl2(), 0, -20, 1e-6);
  // atan2 gives a negative angle here, so 360 is added: -145, for example, becomes 215. The start
  // has to lie before the text's place at 225 degrees, because the arc is carried on under the
  // text.
  const double start = std::atan2(arc->Tdu.YD1, arc->Tdu.XD1) * 180 / M_PI + 360;
  EXPECT_GT(start, 205);
  EXPECT_LT(start, 225);
  // The old text is gone; the extension line is still a line.
  EXPECT_NE(Lin(R, 0), nullptr);
}

TEST_F(RazmEditTest, OneSidedAngleOriginSlidesAlongItsLine) {
  AddOneSidedAngle(Layer(), true);
  StartOn(Polar(20, 225).xp, Polar(20, 225).yp);
  PassClick(0.3, -2);
  ASSERT_EQ(CommandState2D().TekCount, 1);
  // The extension line runs along x 0, so the click at (30,-10) slides its start to (0,-10). The
  // far end at -22, the arc and the text are left as they were.
  PassClick(30, -10);
  TRazmer* R = DimAt(0);
  ExpectLin(Lin(R, 0)->Tli, 0, -10, 0, -22, 1e-9);
  EXPECT_NE(dynamic_cast<TDug*>(R->Structur->Items(1)), nullptr);
  EXPECT_EQ(TextsOf(R), 1);
}

TEST_F(RazmEditTest, OneSidedAngleInscriptionDialogPlacesTheTextAlongTheArc) {
  AddOneSidedAngle(Layer(), true);
  RazmerTextDialogRunner() = [](TRazmer& R) {
    R.txtdo = "~";
    // This runner writes the finished text into the working state as well as the prefix into the
    // dimension.
    RazmTxt1().tt.txt = "~90";
    return true;
  };
  StartOn(Polar(20, 225).xp, Polar(20, 225).yp);
  Host.Panel.Button("Редактирование надписи и полки")->Click();
  // A confirmed dialog goes straight to the inscription grip, number 4, at step 2, as if it had
  // been clicked.
  EXPECT_EQ(CommandState2D().TekCount, 4);
  EXPECT_EQ(CommandState2D().Step, 2);
  PassMove(Polar(20, 230).xp, Polar(20, 230).yp);
  PassClick(Polar(20, 225).xp, Polar(20, 225).yp);
  TRazmer* R = DimAt(0);
  EXPECT_EQ(R->gde_nadp, 3);
  // The text from before the dialog must be gone, leaving the new one as the single text.
  EXPECT_EQ(TextsOf(R), 1);
  EXPECT_EQ(UpperText(R).substr(0, 1), "~");
  EXPECT_EQ(CommandState2D().Step, 1);
}

} // namespace
} // namespace orv::test
