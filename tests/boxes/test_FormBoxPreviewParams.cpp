/*
 * Checks the rules behind a preview parameters form through free functions, with no window
 * involved. The height tests go from the kind of box to the row count, captions and height list,
 * then to how cell text is read and stored back. The depth tests fill a box's width list and
 * follow a typed length into FCurrentWidth. Two helpers supply boxes and setups with their
 * defaults applied, so a test sets only the values it depends on.
 */
#include "boxes/FormBoxPreviewParams.h"

#include <gtest/gtest.h>
#include <memory>

#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Params.h"
#include "formats/XBSFormat.h"

namespace orv {
namespace {

std::unique_ptr<TBoxParamsCustom> MakeKind(const std::string& kind, bool falsity = false) {
  std::unique_ptr<TBoxParamsCustom> box = TBoxParamsCustom::NewBoxOfKind(kind);
  box->SetDefaults();
  // The cast gives null for other kinds, so falsity counts only for a TBoxParamsSys. The type is
  // written in both cases, which keeps the tests independent of what SetDefaults chose.
  if (auto* sys = dynamic_cast<TBoxParamsSys*>(box.get())) sys->FFacadeType = falsity ? bsftFalsity : bsftFacade;
  return box;
}

std::unique_ptr<TBoxesSetupParams> MakeSetup() {
  auto setup = std::make_unique<TBoxesSetupParams>();
  TXBSDoc doc; // a load applies every default
  setup->LoadFrom(&doc);
  return setup;
}

// Kinds captioned as heights have one row more than Count (4 gives 5); those captioned as gaps
// have exactly Count. A single facade hides the equal-heights box and leaves the grid enabled,
// while a single BoardBox gap keeps the box visible but disables the grid.
TEST(PreviewHeights, ListRowsCaptionAndEqualBoxFollowTheKind) {
  struct Case {
    const char* Kind;
    bool Falsity;
    int Count;
    int Rows;
    const char* Caption;
    const char* Equal;
    bool EqualShown;
    bool GridEnabled; // box not ticked
  } cases[] = {
      {"StandartBox", false, 4, 5, "Высота", "Все фасады одной высоты", true, true},
      {"StandartBox", false, 1, 2, "Высота", "Все фасады одной высоты", false, true},
      {"KorobBox", false, 3, 4, "Высота", "Все фасады одной высоты", true, true},
      {"SysBox", false, 2, 3, "Высота", "Все фасады одной высоты", true, true},
      {"SysBox", true, 3, 3, "Зазор ZA", "Равномерно", true, true},
      {"BoardBox", false, 4, 4, "Зазор ZA", "Равномерно", true, true},
      {"BoardBox", false, 1, 1, "Зазор ZA", "Равномерно", true, false},
  };
  auto setup = MakeSetup();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Kind) + " " + std::to_string(c.Count));
    auto box = MakeKind(c.Kind, c.Falsity);
    EXPECT_EQ(PreviewHeightsRowCount(box.get(), c.Count), c.Rows);
    EXPECT_EQ(PreviewHeightsCaption(box.get()), c.Caption);
    TPreviewEqualHeights e = PreviewEqualHeights(box.get(), c.Count, false);
    EXPECT_EQ(e.Caption, c.Equal);
    EXPECT_EQ(e.Visible, c.EqualShown);
    EXPECT_EQ(e.GridEnabled, c.GridEnabled);
    // A ticked box always disables the grid.
    EXPECT_FALSE(PreviewEqualHeights(box.get(), c.Count, true).GridEnabled);
  }
  // Which list: shelves, false fronts, the others.
  auto board = MakeKind("BoardBox"), falsity = MakeKind("SysBox", true), facade = MakeKind("SysBox");
  auto stand = MakeKind("StandartBox");
  // Addresses are compared, not contents: the function has to return the setup's own list, because
  // edits made through a copy would never reach the setup.
  EXPECT_EQ(&PreviewHeightsList(*setup, board.get()), setup->FFacade->FBoardHeights.get());
  EXPECT_EQ(&PreviewHeightsList(*setup, falsity.get()), setup->FFacade->FSysBoxHeights.get());
  EXPECT_EQ(&PreviewHeightsList(*setup, facade.get()), setup->FFacade->FFacadeHeights.get());
  EXPECT_EQ(&PreviewHeightsList(*setup, stand.get()), setup->FFacade->FFacadeHeights.get());
}

// Text that is not a number counts as zero, and zero is shown as the automatic word, matched in
// any letter case. A comma works as the decimal sign: "1,5" stays as typed in the cell but is
// stored as 1.5.
TEST(PreviewHeights, ZeroAndNoNumberReadAuto) {
  struct Case {
    const char* Typed;
    const char* Shown;
    double Stored;
  } cases[] = {
      {"0", "Авто", 0},    {"", "Авто", 0},     {"00", "Авто", 0},   {"12a", "Авто", 0},
      {"150", "150", 150}, {"1,5", "1,5", 1.5}, {"Авто", "Авто", 0}, {"аВТО", "Авто", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(PreviewHeightCellText(c.Typed), c.Shown);
    EXPECT_EQ(PreviewHeightCellValue(c.Typed), c.Stored);
  }
  EXPECT_TRUE(IsPreviewAutoText("АВТО"));
  EXPECT_FALSE(IsPreviewAutoText("Авто1"));
  EXPECT_EQ(PreviewHeightText(0), "Авто");
  EXPECT_EQ(PreviewHeightText(176.5), "176.5");
}

TEST(PreviewHeights, ShowingAndSavingLengthenTheList) {
  TBoxesSetupParamsFacadeHeights list;
  list.FHeights = {200};
  list.FSizes = {0};
  // Five grid rows: four heights shown, the new ones "Авто".
  EXPECT_EQ(ShowPreviewHeights(list, 5), (std::vector<std::string>{"200", "Авто", "Авто", "Авто"}));
  // Showing is not read-only: the list has grown from one height to four.
  EXPECT_EQ(list.GetHeightsCount(), 4);
  // Both "Авто" and "abc" are stored as 0. Four texts with a row count of 5 leave six entries, the
  // last two filled with 0.
  SavePreviewHeights(list, {"210", "Авто", "abc", "90"}, 5);
  EXPECT_EQ(list.FHeights, (std::vector<double>{210, 0, 0, 90, 0, 0}));
  // A longer list keeps its tail.
  list.FHeights = {1, 2, 3, 4, 5, 6, 7, 8};
  // Sizes run parallel to heights, so both are given eight entries here.
  list.FSizes.assign(8, 0);
  SavePreviewHeights(list, {"10"}, 2);
  EXPECT_EQ(list.FHeights, (std::vector<double>{10, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(PreviewDepth, StandardDrawersAddTheirAllowanceOthersNothing) {
  auto stand = MakeKind("StandartBox");
  // The static_cast is valid only because the kind string above creates this class; the two must
  // be changed together.
  auto& s = static_cast<TBoxParamsStandart&>(*stand);
  s.FBoxDepthMinus = 25;
  TBoxWidthList& list = s.BoxWidthList();
  list.Clear();
  list.AddNew().FWidth = 450;
  list.AddNew().FWidth = 550;
  list.SetActiveIndex(1);
  // The allowance is taken off for display and added back on entry: 550 - 25 shows 525, and a
  // typed 500 is stored as 525.
  EXPECT_EQ(PreviewDepthText(stand.get()), "525");
  ApplyPreviewDepth(stand.get(), 1, "500");
  EXPECT_EQ(list.FCurrentWidth, 525);
  // Another row becomes the active one; a text that is not a number takes
  // the active length.
  ApplyPreviewDepth(stand.get(), 0, "4x");
  // The row is activated before the text is read, so the fallback is 450 and gives 450 + 25 = 475.
  // In the opposite order it would be 550 + 25 = 575.
  EXPECT_EQ(list.ActiveIndex(), 0);
  EXPECT_EQ(list.FCurrentWidth, 475);
  // No row selected and none active: the first length.
  list.SetActiveIndex(1);
  ApplyPreviewDepth(stand.get(), -1, "300");
  EXPECT_EQ(list.ActiveIndex(), 1);
  // Row -1 leaves the active index at 1, and 300 + 25 is stored.
  EXPECT_EQ(list.FCurrentWidth, 325);

  auto board = MakeKind("BoardBox");
  static_cast<TBoxParamsBoard&>(*board).FBoxDepthMinus = 40; // the shelf's own length rule, not the preview's
  board->BoxWidthList().Clear();
  board->BoxWidthList().AddNew().FWidth = 400;
  board->BoxWidthList().SetActiveIndex(0);
  EXPECT_EQ(PreviewDepthText(board.get()), "400");
  ApplyPreviewDepth(board.get(), 0, "380.5");
  EXPECT_EQ(board->BoxWidthList().FCurrentWidth, 380.5);
}

TEST(PreviewDepth, AnEmptyLengthListGetsNoLength) {
  auto stand = MakeKind("StandartBox");
  TBoxWidthList& list = stand->BoxWidthList();
  list.Clear();
  list.FCurrentWidth = 300;
  EXPECT_EQ(PreviewDepthText(stand.get()), "300");
  // With no row to fall back on, an empty text changes nothing: 300 stays and no row is added. A
  // typed number is still accepted, as the 280 below shows.
  ApplyPreviewDepth(stand.get(), 0, "");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.FCurrentWidth, 300);
  ApplyPreviewDepth(stand.get(), -1, "280");
  EXPECT_EQ(list.FCurrentWidth, 280);
}

TEST(PreviewDepth, FloatTextIsTheShortest) {
  EXPECT_EQ(PreviewFloatText(0), "0");
  EXPECT_EQ(PreviewFloatText(525), "525");
  // The double sum is 0.30000000000000004, so the text is rounded to fewer digits than an exact
  // round trip would need.
  EXPECT_EQ(PreviewFloatText(0.1 + 0.2), "0.3");
  EXPECT_EQ(PreviewFloatText(-12.25), "-12.25");
}

} // namespace
} // namespace orv
