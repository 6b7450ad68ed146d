// The specification editor on the screen: the table shown from the model,
// the keys through the table's own key handling, editing cells, the popup
// with its section marks, the file commands and their errors, the closing
// check, and the layout of both dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "../../doc2d/Child2DTestSupport.h"
#include "../../doc2d/LdwTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/WidgetTestApp.h"
#include "../Commands2DTestSupport.h"
#include "commands2d/forms/Commands2DForms.h"
#include "commands2d/forms/FormSpecifDialog.h"
#include "doc2d/forms/Child2D.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

// Starts each test with a section heading and two parts listed against the order of their
// designations, which leaves the sort something to do. Messages are caught by Dialogs: Answers
// holds the scripted replies and Shown the texts.
class SpecifDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    WidgetApp();
    Dir = FreshFolder("specif_dialog_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Model rows start at 1 and table rows at 0, so this heading is table row 0 and "Полка" is
    // table row 1. Column 3 is the designation and column 4 the name.
    Model.Cells[1] = {"", "", "", "", "Детали", "", ""};
    Model.Cells[2] = {"", "", "", "ОВ.02", "Полка", "2", ""};
    Model.Cells[3] = {"", "", "", "ОВ.01", "Стол", "1", ""};
  }
  // The numbering hook is global; clearing it keeps the lambda of one test from answering in
  // another.
  void TearDown() override { SetSetPosDialog(nullptr); }
  void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
  }
  static std::string Shown(const TFormSpecifDialog& d, int row, int col) {
    const QTableWidgetItem* item = d.Table()->item(row, col);
    return item ? item->text().toStdString() : std::string("<none>");
  }

  std::string Dir;
  TScriptedDialogs Dialogs;
  TFormSpecif Model;
};

TEST_F(SpecifDialogTest, ShowsTheTableWithItsCaptionsAndWidths) {
  TFormSpecifDialog d(Model);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Формирование спецификации"));
  QTableWidget* t = d.Table();
  EXPECT_EQ(t->rowCount(), 499);
  EXPECT_EQ(t->columnCount(), 7);
  EXPECT_EQ(t->horizontalHeaderItem(0)->text(), QStringLiteral("Ф-т"));
  EXPECT_EQ(t->horizontalHeaderItem(6)->text(), QStringLiteral("Примечание"));
  const int widths[] = {22, 22, 26, 154, 139, 35, 66};
  for (int c = 0; c < 7; ++c)
    EXPECT_EQ(t->columnWidth(c), widths[c]);
  // Table row 1 is Cells[2], the row after the heading.
  EXPECT_EQ(Shown(d, 1, 3), "ОВ.02");
  EXPECT_EQ(d.TextHeightBox()->text(), QStringLiteral("3.5"));
}

// "Высота текста" is read on OK with one decimal; outside 0.1 .. 1000 OK
// is refused with the range message.
TEST_F(SpecifDialogTest, TextHeightIsCheckedOnOk) {
  // Both limits are accepted themselves, and 2.46 is stored as 2.5 because one decimal is kept.
  const std::pair<const char*, double> accepted[] = {{"0.1", 0.1}, {"1000", 1000}, {"2.46", 2.5}};
  for (const auto& [text, value] : accepted) {
    TFormSpecifDialog d(Model);
    d.show();
    d.TextHeightBox()->setText(QString::fromUtf8(text));
    d.ButtonOk()->click();
    EXPECT_FALSE(d.isVisible()) << text;
    EXPECT_DOUBLE_EQ(Model.TextHeight, value) << text;
  }
  // 0.09 would round to the permitted 0.1, yet it is refused, so the range applies to the value as
  // typed. Text that is no number is refused in the same way.
  for (const char* text : {"0.09", "1000.1", "абв"}) {
    // The accepted values above changed the model, so the height is set back for the check that a
    // refused OK leaves it alone.
    Model.TextHeight = 3.5;
    TFormSpecifDialog d(Model);
    d.show();
    d.TextHeightBox()->setText(QString::fromUtf8(text));
    // Cleared on each pass, so that the count of one belongs to this OK alone.
    Dialogs.Shown.clear();
    d.ButtonOk()->click();
    EXPECT_TRUE(d.isVisible()) << text;
    EXPECT_EQ(Dialogs.Shown.size(), 1u) << text;
    EXPECT_DOUBLE_EQ(Model.TextHeight, 3.5) << text;
  }
}

TEST_F(SpecifDialogTest, KeysRunTheCommands) {
  TFormSpecifDialog d(Model);
  d.show();
  QApplication::processEvents();
  QTableWidget* t = d.Table();
  t->setCurrentCell(1, 0); // row 2 of the model
  // Ins: a row before the current one.
  Key(t, Qt::Key_Insert);
  EXPECT_EQ(Model.Cells[2][scName], "");
  // The old row 2 has moved down to row 3, and the table has grown by one row to 500.
  EXPECT_EQ(Model.Cells[3][scName], "Полка");
  EXPECT_EQ(t->rowCount(), 500);
  // Del removes it again.
  Key(t, Qt::Key_Delete);
  EXPECT_EQ(Model.Cells[2][scName], "Полка");
  EXPECT_EQ(t->rowCount(), 499);
  // Ctrl+S sorts "Детали" by designation.
  Key(t, Qt::Key_S, Qt::ControlModifier);
  // The heading keeps table row 0, and the two parts below it change places.
  EXPECT_EQ(Shown(d, 1, 3), "ОВ.01");
  EXPECT_EQ(Shown(d, 2, 3), "ОВ.02");
  // Ctrl+D and Ctrl+U move the current row and follow it.
  t->setCurrentCell(1, 0);
  Key(t, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(Shown(d, 2, 3), "ОВ.01");
  EXPECT_EQ(t->currentRow(), 2);
  Key(t, Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(Shown(d, 1, 3), "ОВ.01");
  EXPECT_EQ(t->currentRow(), 1);
  // Ctrl+P numbers from the current row with the numbering dialog.
  SetSetPosDialog([](TFormSetPos& f) {
    // Only the start is set. The step keeps its default of 1, so the two rows get 10 and 11.
    f.Start = 10;
    return true;
  });
  Key(t, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(Shown(d, 1, 2), "10");
  EXPECT_EQ(Shown(d, 2, 2), "11");
}

TEST_F(SpecifDialogTest, F4EditsCellsAndLocksTheOtherCommands) {
  TFormSpecifDialog d(Model);
  d.show();
  QApplication::processEvents();
  QTableWidget* t = d.Table();
  // Table row 4 is Cells[5] of the model, an empty row, so the text found there later can only
  // come from the editor.
  t->setCurrentCell(4, 4);
  Key(t, Qt::Key_F4);
  EXPECT_TRUE(Model.Editing);
  EXPECT_FALSE(d.Tool("Добавить строку")->isEnabled());
  EXPECT_FALSE(d.Tool("Сортировать")->isEnabled());
  EXPECT_TRUE(d.Tool("Редактировать")->isEnabled());
  EXPECT_EQ(d.Tool("Редактировать")->toolTip(), QStringLiteral("Закончить редактирование"));
  // No popup is offered while cells are edited, which keeps its commands locked too.
  EXPECT_EQ(d.PreparePopup(), nullptr);
  // Ins does nothing while editing.
  Key(t, Qt::Key_Insert);
  EXPECT_EQ(t->rowCount(), 499);
  // The cell editor is open on the current cell; what is typed there is
  // kept when F4 ends editing.
  auto* editor = t->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  // The text is still in the open editor and not in the model. F4 has to commit the editor before
  // it ends editing, or the text would be lost.
  editor->setText(QStringLiteral("Дверь"));
  Key(t, Qt::Key_F4);
  EXPECT_FALSE(Model.Editing);
  EXPECT_EQ(Model.Cells[5][scName], "Дверь");
  EXPECT_TRUE(d.Tool("Добавить строку")->isEnabled());
  EXPECT_NE(d.PreparePopup(), nullptr);
}

TEST_F(SpecifDialogTest, ThePopupMarksTheSectionsThatExist) {
  TFormSpecifDialog d(Model);
  // The marks are set when the popup is prepared, so this call comes before they are read, and is
  // repeated after the insertion below.
  d.PreparePopup();
  const QList<QAction*> items = d.SectionMenu()->actions();
  ASSERT_EQ(items.size(), 7);
  EXPECT_EQ(items[3]->text(), QStringLiteral("Детали"));
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(items[i]->isChecked(), i == 3) << i;
  // Inserting "Детали" again: No changes nothing.
  Dialogs.Answers = {mrNo};
  items[3]->trigger();
  EXPECT_EQ(Dialogs.Shown, (std::vector<std::string>{"Раздел уже существует. Вставить еще один?"}));
  EXPECT_EQ(d.Table()->rowCount(), 499);
  // "Материалы" goes in at the current row, unasked.
  d.Table()->setCurrentCell(2, 0);
  items[5]->trigger();
  EXPECT_EQ(Shown(d, 2, 4), "Материалы");
  // The new heading takes row 2, and the current row becomes 3, the line it pushed down.
  EXPECT_EQ(d.Table()->currentRow(), 3);
  d.PreparePopup();
  EXPECT_TRUE(items[5]->isChecked());
}

TEST_F(SpecifDialogTest, FilesOpenAndSaveAndAFailureShowsItsReason) {
  TFormSpecifDialog d(Model);
  std::vector<std::string> filters;
  // Both hooks hold this variable by reference, so changing it later redirects the save and the
  // open dialog alike.
  std::string answer = Dir + "a.spc";
  d.AskSaveFile = [&](const TOpenDialogRequest& r) {
    filters.push_back(r.Filter);
    return answer;
  };
  d.AskOpenFile = [&](const TOpenDialogRequest& r) {
    filters.push_back(r.Filter);
    return answer;
  };
  d.Tool("Сохранить в файле")->click();
  ASSERT_TRUE(FileExists(Dir + "a.spc"));
  d.Tool("Новая спецификация")->click();
  // The new specification empties the rows but keeps the column captions.
  EXPECT_EQ(Shown(d, 1, 3), "");
  EXPECT_EQ(d.Table()->horizontalHeaderItem(0)->text(), QStringLiteral("Ф-т"));
  d.Tool("Открыть файл")->click();
  // The designation is back after the table was emptied, so it can only have come from the saved
  // file.
  EXPECT_EQ(Shown(d, 1, 3), "ОВ.02");
  // The filters were noted in the order of the calls: saving first, then opening.
  EXPECT_EQ(filters, (std::vector<std::string>{"Файлы спецификаций (*.spc)|*.spc|Все файлы(*.*)|*.*",
                                               "Файлы спецификаций (*.spc)|*.spc|Все файлы|*.*"}));
  // A file that cannot be read: the reason is shown, the table stays.
  answer = Dir + "missing.spc";
  d.Tool("Открыть файл")->click();
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_FALSE(Dialogs.Shown[0].empty());
  EXPECT_EQ(Shown(d, 1, 3), "ОВ.02");
  // Cancelled dialogs do nothing.
  answer.clear();
  d.Tool("Сохранить в файле")->click();
  EXPECT_EQ(Dialogs.Shown.size(), 1u);
}

TEST_F(SpecifDialogTest, ClosingStaysOpenOnARepeatedPosition) {
  // Two model rows get the same position, which makes the closing check ask its question.
  Model.Cells[2][scPosition] = "1";
  Model.Cells[3][scPosition] = "1";
  TFormSpecifDialog d(Model);
  d.show();
  QApplication::processEvents();
  // Yes returns to the table, on row 2. That is Cells[3], the second of the two rows with the
  // position.
  Dialogs.Answers = {mrYes};
  d.ButtonOk()->click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.Table()->currentRow(), 2);
  // No: the dialog closes, as Cancel does after the same check.
  Dialogs.Answers = {mrNo};
  d.ButtonCancel()->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  // One question for OK and one for Cancel, so the check ran both times.
  EXPECT_EQ(Dialogs.Shown.size(), 2u);
}

TEST_F(SpecifDialogTest, NothingIsClippedOrOverlappingAtTheDefaultSize) {
  TFormSpecifDialog d(Model);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(LayoutFaults(&d), std::vector<std::string>{});
  TFormSetPos pos;
  pos.Start = 7;
  // The small numbering dialog is measured here as well, with its own model.
  TFormSetPosDialog p(pos);
  p.show();
  QApplication::processEvents();
  EXPECT_EQ(LayoutFaults(&p), std::vector<std::string>{});
  EXPECT_EQ(p.windowTitle(), QStringLiteral("Поставить позиции"));
}

TEST_F(SpecifDialogTest, TheNumberingDialogKeepsItsRanges) {
  TFormSetPos pos;
  pos.Start = 7;
  TFormSetPosDialog p(pos);
  p.show();
  EXPECT_EQ(p.StartBox()->text(), QStringLiteral("7"));
  EXPECT_EQ(p.StepBox()->text(), QStringLiteral("1"));
  // Outside the ranges OK is refused.
  for (const auto& [start, step] : {std::pair{"1001", "1"}, std::pair{"0", "1"}, std::pair{"5", "101"}}) {
    // Each pair breaks one limit: 1001 and 0 for the start, 101 for the step. The dialog stays
    // open after a refusal, so the same one serves all passes and the final valid entry.
    p.StartBox()->setText(QString::fromUtf8(start));
    p.StepBox()->setText(QString::fromUtf8(step));
    p.ButtonOk()->click();
    EXPECT_TRUE(p.isVisible()) << start << " " << step;
  }
  p.StartBox()->setText(QStringLiteral("12"));
  p.StepBox()->setText(QStringLiteral("3"));
  // The values reach pos through this accepted OK; 12 and 3 replace the start of 7 and the default
  // step.
  p.ButtonOk()->click();
  EXPECT_EQ(p.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(pos.Start, 12);
  EXPECT_DOUBLE_EQ(pos.Step, 3);
}

// The registration makes the sheets real 2D windows of the host.
TEST(SpecifForms, SheetWindowsAreTwoDimensionalWindowsOfTheHost) {
  WidgetApp();
  // This test uses no fixture, so it clears the global 2D state itself, here and again at the end.
  Gpr().Reset();
  TOvParams params("", false);
  // SetOvParams hands back the previous pointer. params is a local object, so the old pointer has
  // to be restored before the test returns.
  TOvParams* old = SetOvParams(&params);
  TCommandTestHost host;
  SetMainFormIntf(&host);
  // The maker is emptied first, so a window made below can only come from the registration. The
  // previous maker is kept to be put back.
  const TSheetWindowMaker before = SetSheetWindowMaker(nullptr);
  RegisterCommands2DForms();
  const TSheetWindow w = MakeSheetWindow(&host);
  auto* window = dynamic_cast<TChild2DWindow*>(w.Window);
  // An assertion, because the lines below use the window through this pointer.
  ASSERT_NE(window, nullptr);
  // The core returned with the window is the window's own, not a separate object to be released.
  EXPECT_EQ(w.Core, &window->Core());
  EXPECT_EQ(Gpr().TekOkn, w.Core->OknObl());
  // The window is freed while the host, the parameters and the command state are still in place;
  // they are taken down after it.
  window->Free();
  // The running command and the host reference are dropped before the local host goes out of
  // scope, so the global state does not keep pointing to it.
  CommandState2D().Current.reset();
  CommandState2D().Host = {};
  SetSheetWindowMaker(before);
  SetMainFormIntf(nullptr);
  SetOvParams(old);
  Gpr().Reset();
}

} // namespace
} // namespace orv::test
