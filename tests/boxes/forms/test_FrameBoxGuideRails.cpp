/*
 * Drives two Qt frames without user input: one edits a list of guide rails, the other a list of
 * holes. The rail tests share a fixture that fills Params with three rails and leaves loading to
 * each test, so a test can change the definition before Load. From there a test edits grid cells
 * or calls frame commands, then saves and compares the definition, the error texts and the cell
 * colours. The hole tests attach a list to a frame and see edits arrive in that list directly.
 */
#include "boxes/forms/FrameBoxGuideRails.h"

#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "TessalornFormsSupport.h"
#include "base/OrvUtils.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Pictures.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FrameBoxHoleList.h"
#include "furniture/ParamFasteners.h"

namespace orv {
namespace {

class GuideRailFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::TestApp();
    // Frame is already constructed when this runs, because members exist before SetUp; the
    // resource file is therefore in place only from the first Load on.
    TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
    TBoxWidthList& list = Params.BoxWidthList();
    list.Clear();
    // The lengths are deliberately out of order, so a save that sorts them is visible. Until then
    // grid row n shows list index n - 1, for example 350 at index 1 in row 2.
    for (double w : {600.0, 350.0, 500.0})
      list.AddNew().FWidth = w;
    list.Items(1).FHolesNiche->FSizes = {24, 160};
    list.Items(1).FMaterial->FMaterialName = "Направляющая 350\rN-350";
    list.Items(2).FMaterial->FMaterialName = "Направляющая 500\rN-500";
    list.SetActiveIndex(1);
    // This is the niche fastener. Without it the niche distances 24 and 160 would make every save
    // in the fixture fail.
    Params.Fasts().SetGuideRails(TParamFastener::CreateNew(pftScrew));
  }
  void Load(bool enabled = true) { Frame.LoadParams(&Params, enabled); }
  // Selects the size of the row (column 1).
  void SelectRow(int row) { Frame.StringGridSizesList->Select(1, row); }

  // Members are built in declaration order and Qt needs its application object before any widget,
  // so this must stay above Frame.
  QApplication& App = test::TestApp(); // before the frame
  // Declared before Frame so that it is destroyed after it; Load hands the frame a pointer to this
  // object.
  TBoxParamsStandart Params;
  TFrmBoxGuideRails Frame;
  std::vector<std::string> Errors;
};

// Sorting turns 600, 350, 500 into 350, 500, 600, so the active index has to move from 1 to 0 to
// stay on the same rail.
TEST_F(GuideRailFrameTest, SavingSortsTheLengthsAndKeepsTheActiveRail) {
  Load();
  ASSERT_EQ(Frame.RailCount(), 3);
  ASSERT_TRUE(Frame.SaveParams(&Errors)) << (Errors.empty() ? "" : Errors[0]);
  const TBoxWidthList& saved = Params.BoxWidthList();
  ASSERT_EQ(saved.Count(), 3);
  EXPECT_EQ(saved.Items(0).FWidth, 350);
  EXPECT_EQ(saved.Items(1).FWidth, 500);
  EXPECT_EQ(saved.Items(2).FWidth, 600);
  // The 350 rail (with its holes and material) is still the active one.
  EXPECT_EQ(saved.ActiveIndex(), 0);
  EXPECT_EQ(const_cast<TBoxWidthList&>(saved).ActiveItem().FWidth, 350);
  EXPECT_EQ(const_cast<TBoxWidthList&>(saved).ActiveItem().FHolesNiche->FSizes, (std::vector<double>{24, 160}));
  EXPECT_EQ(saved.FCurrentWidth, 350);
  ASSERT_NE(Params.Fasts().GuideRails(), nullptr);
}

TEST_F(GuideRailFrameTest, DistanceGridsKeepTheNumbersInColumnOrder) {
  Load();
  SelectRow(1);
  TStringGrid* grid = Frame.StringGridHolesNiche;
  // Row 0 holds the captions and column 0 the row title, which leaves columns 1 to 10 for
  // distances.
  for (int c = 1; c <= 10; ++c)
    grid->SetCell(c, 1, "");
  grid->SetCell(2, 1, "48");
  // Not a number, so it is dropped along with the blank cells: columns 2, 4 and 7 give the two
  // sizes 48 and 16.
  grid->SetCell(4, 1, "3.2.1");
  grid->SetCell(7, 1, "16");
  Frame.HoleSizesExit(grid);
  ASSERT_NE(Frame.CurRail(), nullptr);
  EXPECT_EQ(Frame.CurRail()->FHolesNiche->FSizes, (std::vector<double>{48, 16}));
  EXPECT_EQ(grid->Cell(0, 1), "Длина");
  EXPECT_EQ(grid->Cell(3, 0), "L3");
  EXPECT_EQ(Frame.StringGridHolesBox->Cell(10, 0), "X10");
}

TEST_F(GuideRailFrameTest, BoxDistancesNeedADrawerFastenerOnlyWhileTheirPageIsShown) {
  // The fixture sets no drawer fastener, so this one distance is enough to make the save fail
  // while the page is shown.
  Params.BoxWidthList().Items(0).FHolesBox->FSizes = {32};
  Load();
  ASSERT_EQ(Frame.FastGuideRailsBox(), nullptr);
  ASSERT_TRUE(Frame.PageShown(Frame.TabSheetHolesBox));
  EXPECT_FALSE(Frame.SaveParams(&Errors));
  EXPECT_EQ(Errors, std::vector<std::string>{"Не выбран крепеж системы выдвижения"});
  // Both fastener grids share one error text; the colour tells which of them lacks its fastener.
  EXPECT_EQ(Frame.StringGridRailBoxFast->Color(), clAqua);
  EXPECT_EQ(Frame.StringGridRailNicheFast->Color(), clWindow);
  Errors.clear();
  Frame.SetPageShown(Frame.TabSheetHolesBox, false);
  EXPECT_TRUE(Frame.SaveParams(&Errors));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(GuideRailFrameTest, NicheDistancesWithoutANicheFastenerCannotBeApplied) {
  Params.Fasts().SetGuideRails(nullptr);
  Load();
  EXPECT_FALSE(Frame.SaveParams(&Errors));
  EXPECT_EQ(Errors, std::vector<std::string>{"Не выбран крепеж системы выдвижения"});
  EXPECT_EQ(Frame.StringGridRailNicheFast->Color(), clAqua);
}

TEST_F(GuideRailFrameTest, AZeroLengthStopsTheCheckAtItsRow) {
  Load();
  // Rows 2 and 3 are both bad, yet just one message is expected and the selection lands on row 2.
  Frame.StringGridSizesList->SetCell(1, 2, "0");
  Frame.StringGridSizesList->SetCell(1, 3, "abc");
  EXPECT_FALSE(Frame.SaveParams(&Errors));
  EXPECT_EQ(Errors, std::vector<std::string>{"Не задано значение длины"});
  EXPECT_EQ(Frame.StringGridSizesList->Row(), 2);
  // Nothing was written into the definition.
  EXPECT_EQ(Params.BoxWidthList().Items(0).FWidth, 600);
}

TEST_F(GuideRailFrameTest, NoSizeAtAllListsBothMessages) {
  Load();
  for (int i = 0; i < 3; ++i) {
    SelectRow(1);
    Frame.DeleteRail();
  }
  ASSERT_EQ(Frame.RailCount(), 0);
  // The caption row and one blank row remain even with no rails.
  EXPECT_EQ(Frame.StringGridSizesList->RowCount(), 2);
  EXPECT_FALSE(Frame.SaveParams(&Errors));
  EXPECT_EQ(Errors, (std::vector<std::string>{"Не создано ни одной длины", "Не задано значение длины"}));
}

TEST_F(GuideRailFrameTest, CopyAndPasteOfSizeParameters) {
  Load();
  SelectRow(2); // 350 with niche 24, 160
  ASSERT_EQ(Frame.CurRail()->FWidth, 350);
  Frame.CopyRailParams();
  SelectRow(3); // 500
  Frame.PasteRailParams();
  TBoxGuideRail* rail = Frame.CurRail();
  ASSERT_NE(rail, nullptr);
  // Pasting carries over the hole distances but leaves the target its own length and material.
  EXPECT_EQ(rail->FWidth, 500);
  EXPECT_EQ(rail->FHolesNiche->FSizes, (std::vector<double>{24, 160}));
  EXPECT_EQ(rail->FMaterial->FMaterialName, "Направляющая 500\rN-500");
  EXPECT_EQ(Frame.StringGridHolesNiche->Cell(2, 1), "160");
}

TEST_F(GuideRailFrameTest, ReadOnlySizesCanBeSelectedButNotEdited) {
  Load(false);
  EXPECT_TRUE(Frame.ReadOnlyControls());
  EXPECT_FALSE(Frame.StringGridSizesList->Editing());
  EXPECT_TRUE(Frame.StringGridSizesList->isEnabled());
  EXPECT_TRUE(Frame.PageControlGuidRailsHoles->isEnabled());
  EXPECT_EQ(Frame.StringGridSizesList->contextMenuPolicy(), Qt::NoContextMenu);
  SelectRow(3);
  EXPECT_EQ(Frame.CurRail()->FWidth, 500);
  EXPECT_FALSE(Frame.StringGridSizesList->item(3, 1)->flags() & Qt::ItemIsEditable);
  // Editing comes back on the existing cells, with no second Load.
  Frame.SetReadOnlyControls(false);
  EXPECT_TRUE(Frame.StringGridSizesList->item(3, 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(GuideRailFrameTest, SizeCommandsAndPictures) {
  Load();
  SelectRow(1);
  Frame.MoveRailDown();
  EXPECT_EQ(Frame.Rail(1).FWidth, 600);
  // The selection follows the moved rail, which is why MoveRailUp can undo the move without
  // selecting again.
  EXPECT_EQ(Frame.StringGridSizesList->Row(), 2);
  Frame.MoveRailUp();
  EXPECT_EQ(Frame.Rail(0).FWidth, 600);
  Frame.AddRail();
  EXPECT_EQ(Frame.RailCount(), 4);
  EXPECT_EQ(Frame.StringGridSizesList->Row(), 4);
  // Setting the cell is enough to update the rail; no save is involved.
  Frame.StringGridSizesList->SetCell(1, 4, "450");
  EXPECT_EQ(Frame.Rail(3).FWidth, 450);
  // Every picture the frame asks for is one of the table.
  for (TBoxImage* image :
       {Frame.ImageSec, Frame.Image1, Frame.FrmHolesSidePlast->ImageFast, Frame.FrmHolesSideTorec->ImageFast}) {
    EXPECT_TRUE(IsBoxPictureName(image->ResName.c_str())) << image->ResName;
    EXPECT_FALSE(image->Empty()) << image->ResName;
  }
  Frame.FrmHolesSidePlast->RadioGroupHolesBase->SetItemIndex(1);
  Frame.FrmHolesSidePlast->OnUpdateControls();
  EXPECT_EQ(Frame.FrmHolesSidePlast->ImageFast->ResName, "StandHolesSidePlastBaseBack");
}

TEST_F(GuideRailFrameTest, MaterialAndRailFastenerChoices) {
  Load();
  SelectRow(3);
  Frame.MaterialChooser = [] { return std::string("Рельс\rR-1"); };
  Frame.SelectMaterial();
  EXPECT_EQ(Frame.CurRail()->FMaterial->FMaterialName, "Рельс\rR-1");
  EXPECT_EQ(Frame.EditRailMaterial->text().toStdString(), MaterialCaption("Рельс\rR-1"));
  int calls = 0;
  // The chooser outlives this test unless restored, and the lambda refers to the local counter, so
  // the old one is put back at the end.
  auto old = SetBoxFastChooser([&](const std::string&, const std::string&, TBoxFastFilter f) {
    ++calls;
    // Rail fasteners may be screws, holes or blind holes, combined here as filter bits.
    EXPECT_EQ(f, BoxFastFilterOf(pftScrew) | BoxFastFilterOf(pftHole) | BoxFastFilterOf(pftBlindHole));
    auto fast = TParamFastener::CreateNew(pftScrew);
    fast->SetName("Винт " + std::to_string(calls));
    return fast;
  });
  // Argument 2 addresses the drawer-side fastener, the one FastGuideRailsBox returns.
  Frame.ChooseRailFastener(2);
  Frame.ChooseRailFastener(2); // replaces (and frees) the first copy
  ASSERT_NE(Frame.FastGuideRailsBox(), nullptr);
  EXPECT_EQ(Frame.FastGuideRailsBox()->Name(), "Винт 2");
  EXPECT_EQ(Frame.StringGridRailBoxFast->Cell(0, 1), "Винт 2");
  Frame.DeleteRailFastener(2);
  EXPECT_EQ(Frame.FastGuideRailsBox(), nullptr);
  EXPECT_EQ(Frame.StringGridRailBoxFast->Cell(0, 1), "");
  SetBoxFastChooser(old);
}

TEST(HoleListFrame, HolesWithoutAFastenerAreReported) {
  test::TestApp();
  TBoxPanelHoleList list;
  TFrmHoleList frame;
  frame.SetHoleList(&list);
  frame.AddHole();
  frame.AddHole();
  auto full = TParamFastener::CreateNew(pftBlindHole);
  auto* h = dynamic_cast<THoleFastener*>(full.get());
  // Fill in the sizes before the move below, which hands the fastener to the list.
  h->d = 5;
  h->h = 12;
  list.Items(1).SetFast(std::move(full));
  // Takes the list rather than the frame, so SetHoleList must have linked the two beforehand.
  ShowHoleList(&list, "L", "Y");
  TStringGrid* grid = frame.StringGridHoleList;
  EXPECT_EQ(grid->Cell(1, 0), "L");
  EXPECT_EQ(grid->Cell(3, 2), "5");
  EXPECT_EQ(grid->Cell(3, 1), "");
  std::vector<std::string> errors;
  EXPECT_FALSE(frame.SaveParams(&errors));
  EXPECT_EQ(errors, std::vector<std::string>{"Не выбран крепеж"});
  EXPECT_EQ(grid->Row(), 1);
  errors.clear();
  // The same missing fastener gives a different text here than through the frame's own SaveParams.
  EXPECT_FALSE(SaveHoleList(&list, &errors));
  EXPECT_EQ(errors, std::vector<std::string>{"Не выбрано крепежное отверстие"});
}

TEST(HoleListFrame, CoordinatesAreEditedAndReadBack) {
  test::TestApp();
  TBoxPanelHoleList list;
  TFrmHoleList frame;
  frame.SetHoleList(&list);
  // Typing into the empty first row adds a hole.
  frame.StringGridHoleList->SetCell(1, 1, "32");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0).Hole()->x, 32);
  EXPECT_TRUE(frame.CanDelete());
  auto fast = TParamFastener::CreateNew(pftBlindHole);
  dynamic_cast<THoleFastener*>(fast.get())->d = 8;
  // Moves the fastener out, so this chooser can deliver it only once.
  auto old = SetBoxFastChooser([&](const std::string&, const std::string&, TBoxFastFilter) { return std::move(fast); });
  frame.ChooseFastener(1);
  SetBoxFastChooser(old);
  EXPECT_EQ(list.Items(0).Hole()->d, 8);
  EXPECT_EQ(list.Items(0).Hole()->x, 32); // the hole keeps its place
  // With signals blocked the bad text stays in the cell without reaching the change handler, so
  // SaveHoleList itself has to reject it, and y keeps its 0.
  frame.StringGridHoleList->blockSignals(true);
  frame.StringGridHoleList->SetCell(2, 1, "x");
  frame.StringGridHoleList->blockSignals(false);
  std::vector<std::string> errors;
  EXPECT_FALSE(SaveHoleList(&list, &errors));
  EXPECT_EQ(errors, std::vector<std::string>{"Некорректный ввод параметров в таблице"});
  EXPECT_EQ(list.Items(0).Hole()->y, 0);
  frame.StringGridHoleList->Select(1, 1);
  frame.DeleteHole();
  EXPECT_EQ(list.Count(), 0);
}

} // namespace
} // namespace orv
