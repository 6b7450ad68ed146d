/*
 * Drives the template grid editor window and the nested hardware list window as a user would,
 * through their buttons, cells and header clicks. In each test an editor object is loaded first
 * and a window is then built over it. Changes made in the editor reach the table through the
 * window, and OK carries the result back. Message presenter, editor runners and hardware chooser
 * are shared hooks, so a test that replaces one puts it back or clears it at its end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "../../support/WidgetTestApp.h"
#include "base/MessageDialogs.h"
#include "furniture/ParamFastenerEditors.h"
#include "furniture/forms/FastenerPictures.h"
#include "furniture/forms/FormFurnListEditor.h"
#include "furniture/forms/FormParamFastenerEditor.h"
#include "furniture/forms/ParamGridWidget.h"

namespace orv {
namespace {

// Called first in each test, because Qt needs a QApplication before a widget or pixmap is created.
QApplication& App() {
  return test::WidgetApp();
}

// Answers a task dialog at once with mrOk, so an error message cannot block the test, and counts
// how many were asked for.
class TQuietPresenter : public TDialogPresenter {
public:
  int Shown = 0;
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig&, int32_t& button, int32_t&, bool&) override {
    ++Shown;
    button = mrOk;
    return 0;
  }
};

// The cast to TScrewFastener relies on the group being of kind pftScrew. The one template fills
// grid row 1, below the header row 0.
std::unique_ptr<TParamFastGroup> Screws() {
  auto g = std::make_unique<TParamFastGroup>(pftScrew, "Конфирматы");
  auto* s = static_cast<TScrewFastener*>(g->AddNew());
  s->SetName("Конфирмат");
  s->d1 = 7, s->d2 = 5, s->h = 50;
  return g;
}

TEST(FastenerPictures, EveryKindHasItsOwnPicture) {
  App();
  for (const std::string& name : FastenerKindPictureNames()) {
    QPixmap p = FastenerKindPicture(name);
    EXPECT_FALSE(p.isNull()) << name;
  }
  EXPECT_TRUE(FastenerKindPicture("NOSUCH").isNull());
  // Compared as images, since QPixmap has no equality operator.
  EXPECT_NE(FastenerKindPicture("SCREW").toImage(), FastenerKindPicture("HINGE").toImage());
}

TEST(ParamFastEditorWindow, ShowsTheGridPictureAndButtons) {
  App();
  auto group = Screws();
  TScrewParamEditor editor;
  editor.Open(*group);
  TParamFastEditorWindow window(editor, false);
  EXPECT_EQ(window.windowTitle().toStdString(), "Параметры крепежа - Конфирматы");
  ASSERT_NE(window.Picture(), nullptr) << "the kind's picture is compiled in";
  EXPECT_EQ(window.Preview(), nullptr) << "no OpenGL offscreen";
  EXPECT_GE(window.width(), 400);
  TParamGridWidget* grid = window.Grid();
  EXPECT_EQ(grid->columnCount(), 6);
  EXPECT_EQ(grid->item(0, 4)->text().toStdString(), "Наименование крепежа");
  // Row 1, column 1 shows d1 of the template, stored as 7.
  EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "7");
  EXPECT_EQ(grid->item(1, 5)->text().toStdString(), "Изменить...");
  // "..." buttons on the name and component columns only.
  EXPECT_EQ(window.EditButton(1), nullptr);
  ASSERT_NE(window.EditButton(4), nullptr);
  ASSERT_NE(window.EditButton(5), nullptr);
  EXPECT_EQ(window.EditButton(4)->width(), 35);

  // The header and one template make 2 rows, so adding gives 3 and deleting goes back to 2.
  window.ButtonAdd()->click();
  EXPECT_EQ(grid->rowCount(), 3);
  window.ButtonDelete()->click();
  EXPECT_EQ(grid->rowCount(), 2);

  // A letter typed into a size cell is refused, a digit taken.
  grid->setCurrentCell(1, 2);
  // The line edit exists only while a cell is being edited, so the search for it has to come after
  // this call.
  grid->editItem(grid->item(1, 2));
  auto* edit = grid->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  // Emptied so that the final text holds only what the two key presses put in.
  edit->clear();
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  // sendEvent delivers before it returns, so the text can be read straight after without running
  // the event loop.
  QApplication::sendEvent(edit, &letter);
  QKeyEvent digit(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
  QApplication::sendEvent(edit, &digit);
  EXPECT_EQ(edit->text().toStdString(), "4");
}

TEST(ParamFastEditorWindow, AnInvalidRowKeepsTheWindowOpenWithTheError) {
  App();
  TQuietPresenter presenter;
  IDialogPresenter* old = TDialogs::SetPresenter(&presenter);
  auto group = Screws();
  TScrewParamEditor editor;
  editor.Open(*group);
  TParamFastEditorWindow window(editor, false);
  // SetCell takes column, then row, while item() of the table takes row, then column. The change
  // is made in the editor's grid only, and UpdateView then brings it to the table.
  editor.Grid().SetCell(editor.NameColumn(), 1, "");
  window.UpdateView();
  window.show();
  window.ButtonOk()->click();
  EXPECT_EQ(presenter.Shown, 1);
  EXPECT_TRUE(window.isVisible());
  // A result of 0 is also QDialog::Rejected, so the visibility check above is what tells an open
  // window from a cancelled one.
  EXPECT_EQ(window.result(), 0);
  // Two cells far apart in row 1 are checked to see that the selection covers more than the faulty
  // name cell.
  EXPECT_TRUE(window.Grid()->item(1, 1)->isSelected());
  EXPECT_TRUE(window.Grid()->item(1, 4)->isSelected());
  editor.Grid().SetCell(editor.NameColumn(), 1, "Конфирмат");
  window.ButtonOk()->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  TDialogs::SetPresenter(old);
}

TEST(ParamFastEditorWindow, HeaderClicksSortTheGrid) {
  App();
  TParamFastGroup group(pftHole, "Отверстия");
  // Neither ascending nor descending (10, 5, 8), so each of the two sort orders has to move rows.
  for (double d : {10.0, 5.0, 8.0})
    static_cast<THoleFastener*>(group.AddNew())->d = d;
  THoleEditor editor;
  editor.Open(group);
  TParamFastEditorWindow window(editor, false);
  TParamGridWidget* grid = window.Grid();
  // The header is row 0 of the table itself, so a click on it is an ordinary cellClicked signal.
  // The first click puts 5 on top, the second reverses the order and puts 10 there.
  emit grid->cellClicked(0, 1);
  EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "5");
  emit grid->cellClicked(0, 1);
  EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "10");
}

TEST(ParamFastEditorWindow, TheRegisteredRunnerShowsTheWindowModally) {
  App();
  RegisterFastenerEditorWindows();
  auto group = Screws();
  // EditGroup does not return until the window closes, so the steps are queued beforehand and run
  // inside the window's own event loop.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* window = dynamic_cast<TParamFastEditorWindow*>(w)) {
        window->ButtonAdd()->click(); // the last row has a name: a row is added
        // Arguments are column, row and text. Row 2 is the one just added, below the header and
        // the first template.
        window->Editor().EditCell(1, 2, "4");
        window->Editor().EditCell(3, 2, "30");
        window->Editor().EditCell(4, 2, "Шуруп");
        window->ButtonOk()->click();
      }
  });
  EXPECT_TRUE(TScrewParamEditor::EditGroup(*group));
  // Grid row 2 has become the group's item 1, as the header takes up one row.
  ASSERT_EQ(group->Count(), 2);
  EXPECT_EQ(group->Items(1)->Name(), "Шуруп");
  SetFastEditorRunner(nullptr);
  SetFurnListEditorRunner(nullptr);
}

TEST(FurnListEditorWindow, ColumnsSplitTheWidthAndButtonsEditTheRows) {
  App();
  // Replaces the choice of an article. The text before the carriage return goes to column 0 and
  // the text after it to column 1.
  SetHardwareChooser([] { return std::string("Шкант\r8x30"); });
  TFrmFurnListEditor editor;
  editor.Load({"Стяжка\rMF-15"});
  TFurnListEditorWindow window(editor);
  EXPECT_EQ(window.windowTitle().toStdString(), "Список вложенной фурнитуры");
  EXPECT_EQ(editor.Grid().ColWidth(0), 250) << "until the first resize";
  window.show();
  window.resize(700, 400);
  // Lets the resize reach the table before its viewport width is read.
  QApplication::processEvents();
  int client = window.Grid()->viewport()->width();
  // With a client width of 681 the columns get 340 and 681 - 340 - 1 = 340, which leaves one pixel
  // unused.
  EXPECT_EQ(editor.Grid().ColWidth(0), client / 2);
  EXPECT_EQ(editor.Grid().ColWidth(1), client - client / 2 - 1);
  window.ButtonAdd()->click();
  EXPECT_EQ(window.Grid()->rowCount(), 3);
  EXPECT_EQ(window.Grid()->item(2, 0)->text().toStdString(), "Шкант");
  EXPECT_EQ(window.Grid()->item(2, 1)->text().toStdString(), "8x30");
  EXPECT_FALSE(window.Grid()->item(1, 0)->flags() & Qt::ItemIsEditable) << "rows are not edited in place";
  SetHardwareChooser(nullptr);
}

} // namespace
} // namespace orv
