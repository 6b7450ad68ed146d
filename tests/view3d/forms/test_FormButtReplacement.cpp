// Window tests of the facing replacement dialog (offscreen platform).
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "../../base/BaseTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "../ButtReplacementTestSupport.h"
#include "view3d/forms/FormButtReplacement.h"

namespace orv {
namespace {

using test::Facing;
using test::FacingList;

// Drives the facing replacement dialog through its widgets and checks what the caller's handlers
// receive. The fixture supplies three facings in use, a fake materials module whose chooser
// returns a prepared answer, and a recorder for the handlers. Tests either build the form directly
// or run it through its static entry points, passing a callback that works on the open form.
QApplication& ReplacementApp() {
  return test::WidgetApp();
}

// The event can live on the stack because sendEvent delivers it at once and takes no ownership, so
// its effect can be checked on the next line. A press is sent without a release.
void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &press);
}

class FormButtReplacementTest : public ::testing::Test {
protected:
  void SetUp() override {
    ReplacementApp();
    // Two plain facings and one with an edging name and no thickness, which the table labels "Кант
    // ПВХ [кант]". A test that needs another list replaces InUse before it builds the form.
    Calls.InUse = FacingList({Facing("Кромка", 0.4), Facing("Кант ПВХ", 0, "Профиль"), Facing("Кромка 2", 2)});
  }
  // Declared first, so it is destroyed last: the library resolver and the settings object stay
  // installed while the other members go.
  test::TFakeMebrinScope Module;
  test::TScriptedPresenter Dialogs;
  test::TReplaceCalls Calls;
};

TEST_F(FormButtReplacementTest, EmptyTableShowsOnlyTheHeader) {
  Calls.InUse = FacingList({});
  TFormButtReplacement form(TButtReplacement::ForContourEditor(Calls.Get(), Calls.Replace()));
  EXPECT_EQ(form.windowTitle().toStdString(), "Замена облицовки");
  EXPECT_EQ(form.MtTable()->rowCount(), 0);
  EXPECT_EQ(form.MtTable()->horizontalHeaderItem(0)->text().toStdString(), "Текущий материал");
  EXPECT_EQ(form.MtTable()->horizontalHeaderItem(1)->text().toStdString(), "Новый материал");
  EXPECT_TRUE(form.PanelEditor()->isHidden());
  form.BtnOK()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // OK on an empty table still calls the handler, with two empty lists.
  EXPECT_EQ(Calls.ReplaceCount, 1);
  EXPECT_FALSE(Calls.Selected);
  EXPECT_TRUE(Calls.Old.empty());
  EXPECT_TRUE(Calls.New.empty());
}

TEST_F(FormButtReplacementTest, EnterInTheTableChoosesCtrlEnterAnywhereConfirms) {
  Module.Chooser().Answer = Facing("Новая", 0.4);
  bool shown = false;
  TFormButtReplacement::ReplaceContourEditor(Calls.Get(), Calls.Replace(), [&](TFormButtReplacement& form) {
    shown = true;
    EXPECT_TRUE(form.PanelOptions()->isHidden());
    EXPECT_TRUE(form.RbAll()->isChecked());
    SendKey(form.MtTable(), Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(Module.Chooser().Calls.size(), 1u);
    EXPECT_TRUE(form.isVisible()) << "Enter in the table is no OK";
    EXPECT_EQ(form.MtTable()->item(0, 1)->text().toStdString(), "Новая (0.4)");
    EXPECT_EQ(Calls.ReplaceCount, 0);
    // Enter with Shift in the table does neither.
    SendKey(form.MtTable(), Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_EQ(Module.Chooser().Calls.size(), 1u);
    // Ctrl+Enter on another control: OK.
    SendKey(form.BtnCancel(), Qt::Key_Return, Qt::ControlModifier);
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(Calls.ReplaceCount, 1);
  // Three facings are in use but one was given a replacement, so one pair is handed over; Old[0]
  // and New[0] belong together.
  ASSERT_EQ(Calls.New.size(), 1u);
  EXPECT_EQ(Calls.New[0]->Name(), "Новая");
  EXPECT_EQ(Calls.Old[0]->Name(), "Кромка");
}

TEST_F(FormButtReplacementTest, ReplaceWithoutSelectionAndTheHandMode) {
  Module.Chooser().Answer = Facing("Новая", 0.4);
  bool shown = false;
  TFormButtReplacement::Replace(Calls.Get(), Calls.Replace(), false, Calls.Hand(), [&](TFormButtReplacement& form) {
    shown = true;
    EXPECT_FALSE(form.PanelOptions()->isHidden());
    EXPECT_TRUE(form.RbSelected()->isHidden());
    EXPECT_TRUE(form.RbBySelect()->isChecked());
    EXPECT_FALSE(form.MtTable()->isEnabled());
    EXPECT_FALSE(form.BtnChoose()->isEnabled());
    // The second mode: the table takes a replacement.
    form.RbAll()->click();
    EXPECT_TRUE(form.MtTable()->isEnabled());
    EXPECT_TRUE(form.BtnChoose()->isEnabled());
    form.BtnChoose()->click();
    EXPECT_EQ(form.MtTable()->item(0, 1)->text().toStdString(), "Новая (0.4)");
    EXPECT_FALSE(form.BtnCancelMaterial()->isHidden());
    EXPECT_TRUE(form.BtnCancelMaterial()->isEnabled());
    // Back to the hand mode: everything is disabled and cleared.
    form.RbBySelect()->click();
    EXPECT_FALSE(form.MtTable()->isEnabled());
    EXPECT_FALSE(form.BtnChoose()->isEnabled());
    EXPECT_FALSE(form.BtnCancelMaterial()->isEnabled());
    EXPECT_EQ(form.MtTable()->item(0, 1)->text().toStdString(), "");
    EXPECT_EQ(form.State().NewMaterial(0), nullptr);
    form.BtnOK()->click();
  });
  EXPECT_TRUE(shown);
  // In the hand mode OK calls the hand handler instead of the replacement one, and no lists are
  // passed.
  EXPECT_EQ(Calls.HandCount, 1);
  EXPECT_EQ(Calls.ReplaceCount, 0);
  // The run opens the dialog and switches mode twice; the facings are asked for three times, never
  // for the selected panels.
  const std::vector<bool> gets = {false, false, false};
  EXPECT_EQ(Calls.GetCalls, gets);
}

TEST_F(FormButtReplacementTest, ReplaceForFilesHidesTheOptions) {
  bool shown = false;
  TFormButtReplacement::ReplaceForFiles(Calls.Get(), Calls.Replace(), [&](TFormButtReplacement& form) {
    shown = true;
    EXPECT_TRUE(form.PanelOptions()->isHidden());
    EXPECT_TRUE(form.RbAll()->isChecked());
    EXPECT_EQ(form.MtTable()->rowCount(), 3);
    EXPECT_EQ(form.MtTable()->item(1, 0)->text().toStdString(), "Кант ПВХ [кант]");
    form.BtnCancel()->click();
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(Calls.ReplaceCount, 0);
  // With Selected the first mode is chosen and the list is of the selected
  // panels.
  Calls.GetCalls.clear();
  TFormButtReplacement::Replace(Calls.Get(), Calls.Replace(), true, Calls.Hand(), [&](TFormButtReplacement& form) {
    EXPECT_FALSE(form.RbSelected()->isHidden());
    EXPECT_TRUE(form.RbSelected()->isChecked());
    form.BtnOK()->click();
  });
  // The only OK in this test is the click in the second callback, so a count of 1 also proves that
  // this callback ran.
  EXPECT_EQ(Calls.ReplaceCount, 1);
  EXPECT_TRUE(Calls.Selected);
  EXPECT_EQ(Calls.GetCalls, std::vector<bool>{true});
}

TEST_F(FormButtReplacementTest, EditorPanelFloatsOverTheCurrentRow) {
  TFormButtReplacement form(TButtReplacement::ForContourEditor(Calls.Get(), Calls.Replace()));
  form.show();
  // Lets pending show and layout events run before any geometry is read.
  QApplication::processEvents();
  QTableWidget* table = form.MtTable();
  EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 25);
  ASSERT_TRUE(form.PanelEditor()->isVisible());
  EXPECT_TRUE(form.BtnCancelMaterial()->isHidden());
  auto expectOver = [&](int row) {
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    const QRect panel = form.PanelEditor()->geometry();
    // Comparing right edges keeps the check independent of the panel's width. For a cell at x 200
    // that is 290 wide, the panel has to end at 491.
    EXPECT_EQ(panel.x() + panel.width(), cell.x() + cell.width() + 1);
    EXPECT_EQ(panel.y(), cell.y() + 1);
  };
  expectOver(0);
  // Another row by the keyboard, then a choice: "Отменить" shows.
  table->setCurrentCell(2, 0);
  // The state counts rows from 1, the table from 0: table row 2 is state row 3.
  EXPECT_EQ(form.State().Row(), 3);
  Module.Chooser().Answer = Facing("Новая", 2);
  form.BtnChoose()->click();
  EXPECT_FALSE(form.BtnCancelMaterial()->isHidden());
  expectOver(2);
  form.BtnCancelMaterial()->click();
  EXPECT_EQ(table->item(2, 1)->text().toStdString(), "");
  EXPECT_TRUE(form.BtnCancelMaterial()->isHidden());
  expectOver(2);
  // A double click on a row chooses for it.
  Module.Chooser().Answer = Facing("Новая 2", 0.4);
  // Emits the table's signal directly in place of a mouse double click while row 2 is current, so
  // the form has to move to row 0 itself.
  emit table->cellDoubleClicked(0, 0);
  EXPECT_EQ(table->item(0, 1)->text().toStdString(), "Новая 2 (0.4)");
  EXPECT_EQ(form.State().Row(), 1);
  form.hide();
}

TEST_F(FormButtReplacementTest, ColumnShareSurvivesReopening) {
  {
    TFormButtReplacement form(TButtReplacement::ForContourEditor(Calls.Get(), Calls.Replace()));
    form.resize(500, 300);
    // The user drags the first column to 40 % of the form width.
    form.MtTable()->horizontalHeader()->resizeSection(0, 200);
    EXPECT_EQ(form.MtTable()->columnWidth(0), 200);
    // Both columns together take 98 % of the form: 0.98 * 500 = 490, less 200 leaves 290.
    EXPECT_EQ(form.MtTable()->columnWidth(1), 290);
  }
  TXmlNode node = Module.Params.GetFormParams("TFormButtReplacement");
  // The width is stored as a share of the form, 200 / 500, not in pixels.
  EXPECT_EQ(node.NodeByName("Table").NodeByName("CollumnWidth").ValueAsString(), "0.4");
  EXPECT_EQ(node.ReadInteger("Width"), 500);
  TFormButtReplacement again(TButtReplacement::ForContourEditor(Calls.Get(), Calls.Replace()));
  EXPECT_EQ(again.width(), 500);
  EXPECT_EQ(again.MtTable()->columnWidth(0), 200);
  EXPECT_EQ(again.MtTable()->columnWidth(1), 290);
  // A wider form: the first column keeps its width, the second takes the
  // rest of 98 % of the form.
  again.resize(1000, 300);
  // A hidden widget gets no resize event until it is shown, so the event is sent by hand.
  QResizeEvent resize(QSize(1000, 300), QSize(500, 300));
  QApplication::sendEvent(&again, &resize);
  EXPECT_EQ(again.MtTable()->columnWidth(0), 200);
  // 0.98 * 1000 - 200 = 780; had the stored share been applied again, the first column would be
  // 400 wide.
  EXPECT_EQ(again.MtTable()->columnWidth(1), 780);
}

TEST_F(FormButtReplacementTest, WithoutStoredColumnsBothStartAtHalf) {
  Module.Params.GetFormParams("TFormButtReplacement").NodesClear();
  TFormButtReplacement form(TButtReplacement::ForContourEditor(Calls.Get(), Calls.Replace()));
  const int w = form.width();
  EXPECT_EQ(form.MtTable()->columnWidth(0), w / 2);
  // The first column is an integer half, so an odd width leaves its remainder to the second. With
  // w = 501 the first is 250 and the second 490.98 - 250 = 240.98, rounded to 241.
  EXPECT_EQ(form.MtTable()->columnWidth(1), static_cast<int>(std::lround((0.98 - double(w / 2) / w) * w)));
  EXPECT_FALSE(form.BtnHelp()->isHidden());
}

TEST_F(FormButtReplacementTest, HelpOpensTheFormsHelpContext) {
  TFormButtReplacement form(TButtReplacement::ForContourEditor(Calls.Get(), Calls.Replace()));
  std::vector<int32_t> contexts;
  form.show();
  EXPECT_FALSE(form.BtnHelp()->isEnabled()) << "no help to open";
  form.hide();
  form.OnHelp = [&](int32_t context) { contexts.push_back(context); };
  form.show();
  ASSERT_TRUE(form.BtnHelp()->isEnabled());
  form.BtnHelp()->click();
  EXPECT_EQ(contexts, std::vector<int32_t>{347});
  EXPECT_TRUE(form.isVisible());
  form.hide();
}

} // namespace
} // namespace orv
