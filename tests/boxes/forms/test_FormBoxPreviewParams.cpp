/*
 * Drives the dialog that sets the number of drawers or shelves, their heights, the length and the
 * side height before a preview. Each test fills the settings and a drawer, opens the form through
 * Open, acts on its controls directly, and then reads the settings back after ApplyPreviewParams
 * or a button. Data holds plain pointers to the fixture's Setup and drawer, so an apply shows at
 * once in those objects. Most forms are never shown, which is why the tests ask isHidden and not
 * isVisible.
 */
#include "boxes/forms/FormBoxPreviewParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

#include "../../base/BaseTestSupport.h"
#include "TessalornFormsSupport.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Params.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FrameBoxParams.h"
#include "formats/XBSFormat.h"

namespace orv {
namespace {

class PreviewParamsFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::TestApp();
    TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
    TXBSDoc doc;
    Setup.LoadFrom(&doc);
    Stand.SetDefaults();
    // Taken off the length to give the depth: a length of 550 shows as 525, one of 450 as 425.
    Stand.FBoxDepthMinus = 25;
    TBoxWidthList& list = Stand.BoxWidthList();
    list.Clear();
    list.AddNew().FWidth = 450;
    list.AddNew().FWidth = 550;
    list.SetActiveIndex(1);
    Board.SetDefaults();
  }
  // All forms of a test share Data, so a second Open also changes the drawer the first form points
  // to. Finish with the first form before opening another of a different kind.
  std::unique_ptr<TFrmBoxPreviewParams> Open(TBoxParamsCustom* box, int count, bool withRebuild = false) {
    Setup.FBoxCount = count;
    Data.SetupParams = &Setup;
    Data.BoxParams = box;
    // Once set, the event stays in Data for later forms of the same test, so a form without it has
    // to be opened first.
    if (withRebuild) Data.OnUpdateViewProc = [this] { ++Rebuilds; };
    return std::make_unique<TFrmBoxPreviewParams>(&Data);
  }
  // Row 0 holds the captions and is not counted.
  static int HeightRows(const TFrmBoxPreviewParams& f) { return f.StringGridHfas->RowCount() - 1; }
  static void Press(QWidget* w, int key) {
    // The event goes straight to the widget, whether or not it has the focus.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : "");
    QApplication::sendEvent(w, &press);
  }

  TBoxesSetupParams Setup;
  TBoxParamsStandart Stand;
  TBoxParamsBoard Board;
  TBoxesPreviewParamsData Data;
  int Rebuilds = 0;
};

TEST_F(PreviewParamsFormTest, HeightRowsByKindAndCount) {
  auto f = Open(&Stand, 4);
  EXPECT_EQ(HeightRows(*f), 4);
  EXPECT_EQ(f->StringGridHfas->Cell(0, 0), "Номер");
  EXPECT_EQ(f->StringGridHfas->Cell(1, 0), "Высота");
  EXPECT_EQ(f->StringGridHfas->Cell(0, 4), "4");
  EXPECT_EQ(f->GroupBoxHFas->title().toStdString(), "Высоты фасадов");
  EXPECT_FALSE(f->GroupBoxKakBok->isHidden());
  auto b = Open(&Board, 4);
  // Drawers have a row each, shelves one row fewer than their count: 4 shelves give 3 distances.
  EXPECT_EQ(HeightRows(*b), 3);
  EXPECT_EQ(b->StringGridHfas->Cell(1, 0), "Зазор ZA");
  EXPECT_EQ(b->GroupBoxHFas->title().toStdString(), "Расстояния до полок (считая сверху)");
  EXPECT_EQ(b->GroupBoxKol->title().toStdString(), "Количество полок");
  EXPECT_EQ(b->GroupBoxBoxDepth->title().toStdString(), "Глубина полок");
  EXPECT_TRUE(b->GroupBoxKakBok->isHidden());
  // The count follows the drop-down list.
  b->ComboBoxKol->setCurrentIndex(6);
  // Index 6 of the drop-down list is a count of 7, hence 6 rows.
  EXPECT_EQ(HeightRows(*b), 6);
  // The depth group is not shown for metal systems.
  TBoxParamsSys sys;
  sys.SetDefaults();
  auto s = Open(&sys, 2);
  EXPECT_TRUE(s->GroupBoxBoxDepth->isHidden());
}

TEST_F(PreviewParamsFormTest, ZeroTypedBecomesAutoAndIsStoredAsZero) {
  Setup.FFacade->FFacadeHeights->SetHeightsCount(3);
  // A stored 0 means an automatic height and is shown as the word "Авто".
  Setup.FFacade->FFacadeHeights->FHeights = {140, 0, 180};
  auto f = Open(&Stand, 3);
  TStringGrid* g = f->StringGridHfas;
  EXPECT_EQ(g->Cell(1, 1), "140");
  EXPECT_EQ(g->Cell(1, 2), "Авто");
  g->SetCell(1, 1, "0");
  EXPECT_EQ(g->Cell(1, 1), "Авто");
  g->SetCell(1, 3, "195");
  EXPECT_EQ(g->Cell(1, 3), "195");
  // A cell editor opened on "Авто" starts empty.
  g->Select(1, 1);
  g->editItem(g->item(1, 1));
  auto* editor = g->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text().toStdString(), "");
  g->closePersistentEditor(g->item(1, 1));
  ASSERT_TRUE(f->ApplyPreviewParams());
  const std::vector<double>& h = Setup.FFacade->FFacadeHeights->FHeights;
  // Only a lower bound: the vector may hold more heights than there are drawers.
  ASSERT_GE(h.size(), 3u);
  EXPECT_EQ(h[0], 0);
  EXPECT_EQ(h[1], 0);
  EXPECT_EQ(h[2], 195);
}

TEST_F(PreviewParamsFormTest, EqualHeightsEnterCopiesTheRowIntoEveryRow) {
  auto f = Open(&Stand, 4);
  TStringGrid* g = f->StringGridHfas;
  f->CheckBoxRavni->click();
  EXPECT_FALSE(g->isEnabled());
  g->SetCell(1, 3, "176");
  // The grid takes Enter whatever enables it here.
  g->Select(1, 3);
  Press(g, Qt::Key_Return);
  for (int r = 1; r <= 4; ++r)
    EXPECT_EQ(g->Cell(1, r), "176") << r;
  // Besides copying, Enter moved the selection from row 3 to row 4.
  EXPECT_EQ(g->Row(), 4);
  Press(g, Qt::Key_Return);
  EXPECT_EQ(g->Row(), 1); // after the last row, the first
  ASSERT_TRUE(f->ApplyPreviewParams());
  EXPECT_TRUE(Setup.FFacade->FAllFacadeEqualsHeight);
  EXPECT_EQ(Setup.FBoxCount, 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Setup.FFacade->FFacadeHeights->FHeights[size_t(i)], 176);
  // Enter in an open cell editor: its text first, then the same rule.
  g->setEnabled(true);
  g->Select(1, 2);
  // item takes the row first, while Select, Cell and SetCell take the column first; both lines
  // mean column 1, row 2.
  g->editItem(g->item(2, 1));
  auto* editor = g->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("150");
  Press(editor, Qt::Key_Return);
  // The editor's text may reach the cell through a queued call, so pending events run before the
  // cells are read.
  QApplication::processEvents();
  for (int r = 1; r <= 4; ++r)
    EXPECT_EQ(g->Cell(1, r), "150") << r;
  EXPECT_EQ(g->Row(), 3);
  // Without the box (the grid shows the stored heights again) Enter only
  // moves on.
  f->CheckBoxRavni->click();
  // 176 comes from the last apply; the 150 typed after it was never stored.
  EXPECT_EQ(g->Cell(1, 2), "176");
  g->SetCell(1, 2, "99");
  g->Select(1, 2);
  Press(g, Qt::Key_Return);
  EXPECT_EQ(g->Cell(1, 1), "176");
  EXPECT_EQ(g->Row(), 3);
}

TEST_F(PreviewParamsFormTest, OneDrawerHidesTheEqualBoxButOneShelfKeepsIt) {
  auto f = Open(&Stand, 1);
  EXPECT_TRUE(f->CheckBoxRavni->isHidden());
  EXPECT_TRUE(f->StringGridHfas->isEnabled());
  f->ComboBoxKol->setCurrentIndex(1);
  // Two drawers can be equal, so the box is back.
  EXPECT_FALSE(f->CheckBoxRavni->isHidden());
  EXPECT_EQ(f->CheckBoxRavni->text().toStdString(), "Все фасады одной высоты");

  auto b = Open(&Board, 1);
  EXPECT_FALSE(b->CheckBoxRavni->isHidden());
  EXPECT_EQ(b->CheckBoxRavni->text().toStdString(), "Равномерно");
  EXPECT_FALSE(b->StringGridHfas->isEnabled());
  b->ComboBoxKol->setCurrentIndex(2);
  EXPECT_TRUE(b->StringGridHfas->isEnabled());
}

TEST_F(PreviewParamsFormTest, DepthFollowsTheLengthAndApplyAddsTheAllowance) {
  auto f = Open(&Stand, 2);
  EXPECT_EQ(f->StringGridDlinsBox->RowCount(), 2);
  EXPECT_EQ(f->StringGridDlinsBox->Cell(1, 1), "550");
  EXPECT_EQ(f->EditGBok->text().toStdString(), "525");
  f->StringGridDlinsBoxClick(0);
  // A click on a length makes it the active one in the drawer at once, before any apply: 450 - 25
  // = 425.
  EXPECT_EQ(f->EditGBok->text().toStdString(), "425");
  EXPECT_EQ(Stand.BoxWidthList().ActiveIndex(), 0);
  f->StringGridDlinsBox->Select(1, 1);
  f->StringGridDlinsBoxClick(1);
  f->EditGBok->setText("500");
  ASSERT_TRUE(f->ApplyPreviewParams());
  EXPECT_EQ(Stand.BoxWidthList().ActiveIndex(), 1);
  // The typed depth is turned back into a length, 500 + 25 = 525, which is kept beside the list's
  // own 550.
  EXPECT_EQ(Stand.BoxWidthList().FCurrentWidth, 525);
}

TEST_F(PreviewParamsFormTest, EmptiedHeightKeepsTheDialogOpenAndSaysWhy) {
  Setup.FBox->FHeight = 120;
  Setup.FBox->FSizeTop = false;
  auto f = Open(&Stand, 2);
  EXPECT_EQ(f->EditHBok->text().toStdString(), "120");
  EXPECT_EQ(f->ImageKakBok->ResName, "MainHeightKorob");
  test::TScriptedPresenter presenter;
  f->show();
  f->EditHBok->setText("");
  f->ButtonOk->click();
  EXPECT_TRUE(f->isVisible());
  EXPECT_NE(f->result(), QDialog::Accepted);
  // The emptied edit is stored as 0 even though the apply was refused.
  EXPECT_EQ(Setup.FBox->FHeight, 0);
  // Only the edit at fault is coloured.
  EXPECT_EQ(BoxEditColor(f->EditHBok), clAqua);
  EXPECT_EQ(BoxEditColor(f->EditSmHBok), clWindow);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].pszContent.find("Некорректный ввод параметров"), std::string::npos);
  // Mended, it closes and the edit is plain again.
  f->EditHBok->setText("130");
  f->ButtonOk->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_EQ(Setup.FBox->FHeight, 130);
  EXPECT_EQ(BoxEditColor(f->EditHBok), clWindow);
  EXPECT_EQ(presenter.Shown.size(), 1u);
}

TEST_F(PreviewParamsFormTest, OffsetFromTheFacadeTop) {
  Setup.FBox->FSizeTop = true;
  Setup.FBox->FSizeTopValue = 12.5;
  auto f = Open(&Stand, 2);
  // FSizeTop chooses which of the two edits is in use; the other is disabled and the picture
  // changes with it.
  EXPECT_TRUE(f->RadioButtonSmHBok->isChecked());
  EXPECT_EQ(f->EditSmHBok->text().toStdString(), "12.5");
  EXPECT_FALSE(f->EditHBok->isEnabled());
  EXPECT_TRUE(f->EditSmHBok->isEnabled());
  EXPECT_EQ(f->ImageKakBok->ResName, "MainHeightFacade");
  f->RadioButtonHBok->click();
  EXPECT_TRUE(f->EditHBok->isEnabled());
  EXPECT_FALSE(f->EditSmHBok->isEnabled());
  ASSERT_TRUE(f->ApplyPreviewParams());
  EXPECT_FALSE(Setup.FBox->FSizeTop);
}

TEST_F(PreviewParamsFormTest, ApplyButtonOnlyWithARebuildEvent) {
  auto f = Open(&Stand, 2);
  EXPECT_TRUE(f->ButtonApply->isHidden());
  auto g = Open(&Stand, 2, true);
  EXPECT_FALSE(g->ButtonApply->isHidden());
  g->ComboBoxKol->setCurrentIndex(2);
  g->ButtonApply->click();
  EXPECT_EQ(Rebuilds, 1);
  EXPECT_EQ(Setup.FBoxCount, 3);
  // A refused apply asks for no rebuild.
  test::TScriptedPresenter presenter;
  // setText goes past the key filter, so it is the apply that has to refuse the letter.
  g->EditSmHBok->setText("x");
  g->ButtonApply->click();
  EXPECT_EQ(Rebuilds, 1);
}

TEST_F(PreviewParamsFormTest, GetParamsGivesTheResultOfTheDialog) {
  Data.SetupParams = &Setup;
  Data.BoxParams = &Stand;
  Setup.FBoxCount = 2;
  // The hook takes the place of the modal loop, and what it returns decides the result of
  // GetParams.
  TFrmBoxPreviewParams::ExecHook = [](TFrmBoxPreviewParams& f) {
    f.ComboBoxKol->setCurrentIndex(4);
    f.OkClick();
    return f.result();
  };
  EXPECT_TRUE(TFrmBoxPreviewParams::GetParams(&Data));
  EXPECT_EQ(Setup.FBoxCount, 5);
  TFrmBoxPreviewParams::ExecHook = [](TFrmBoxPreviewParams& f) {
    f.ComboBoxKol->setCurrentIndex(0);
    f.reject();
    return f.result();
  };
  EXPECT_FALSE(TFrmBoxPreviewParams::GetParams(&Data));
  EXPECT_EQ(Setup.FBoxCount, 5); // cancelled: nothing applied
  // The hook is static and would otherwise answer for later dialogs as well.
  TFrmBoxPreviewParams::ExecHook = nullptr;
}

TEST_F(PreviewParamsFormTest, KeyFiltersOfTheEditsAndTheGrid) {
  auto f = Open(&Stand, 2);
  f->EditGBok->clear();
  f->EditGBok->setFocus();
  for (const char* k : {"4", "a", "-", "2", ",", "5", "."}) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(k));
    QApplication::sendEvent(f->EditGBok, &e);
  }
  // The letter and the minus are dropped, the comma becomes a point, and the second separator is
  // refused.
  EXPECT_EQ(f->EditGBok->text().toStdString(), "42.5");
  // The heights grid takes digits only.
  TStringGrid* g = f->StringGridHfas;
  g->editItem(g->item(1, 1));
  auto* editor = g->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->clear();
  for (const char* k : {"1", "a", "-", "2", ",", "5"}) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(k));
    QApplication::sendEvent(editor, &e);
  }
  // The comma is dropped here, so the digits on both sides of it join.
  EXPECT_EQ(editor->text().toStdString(), "125");
}

} // namespace
} // namespace orv
