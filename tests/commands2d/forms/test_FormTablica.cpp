// The table dialog, the separator choice and the text parameters on the
// screen: the grid with its numbered headers, the count fields, the tool
// buttons working on the cells typed into the grid, rows moved by their
// header, the separator dialog's check on OK and on the title bar, the run
// through the registered dialogs and the layouts at the default size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "../../doc2d/Doc2DTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "base/OrvParams.h"
#include "commands2d/Commands2DStartup.h"
#include "commands2d/KomTable.h"
#include "commands2d/forms/Commands2DForms.h"
#include "commands2d/forms/FormSetRazdel.h"
#include "commands2d/forms/FormTablica.h"
#include "commands2d/forms/FormTextParam.h"
#include "doc2d/forms/NumEdit.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "platform/Exceptions.h"

namespace orv::test {
namespace {

// The fixture pairs the table model with its dialog. Tests type into the grid and then check the
// model, the grid or both, since the two must agree after every operation tried here.
class FormTablicaTest : public TDoc2DTest {
protected:
  void SetUp() override {
    WidgetApp();
    TDoc2DTest::SetUp();
    StartUpCommands2D();
    InitTypebuf();
  }
  // The dialog is released before its model. All three dialog registrations are cleared, because
  // RegisterCommands2DForms or a test's own stub may have set them, and WydBufer is emptied of the
  // table built by the last test.
  void TearDown() override {
    Dialog.reset();
    Model.reset();
    SetTablicaDialog(nullptr);
    SetSetRazdelDialog(nullptr);
    SetTextParamDialog(nullptr);
    Gpr().WydBufer->AllClear();
    TDoc2DTest::TearDown();
  }
  // The old dialog must go before Model is replaced, as it holds a reference to the old model.
  void Open() {
    Dialog.reset();
    Model = std::make_unique<TFormTablica>();
    Dialog = std::make_unique<TFormTablicaDialog>(*Model);
    Dialog->show();
    QApplication::processEvents();
  }
  // The grid takes ownership of the new item and deletes the one it replaces.
  void Put(int row, int col, const QString& text) {
    Dialog->StringGrid1()->setItem(row, col, new QTableWidgetItem(text));
  }
  // A cell that was never filled has no item, so a missing item and an empty text both read as an
  // empty string.
  QString At(int row, int col) {
    QTableWidgetItem* i = Dialog->StringGrid1()->item(row, col);
    return i ? i->text() : QString();
  }
  // Reads a row header when rows is true and a column header otherwise; a missing header item
  // gives an empty string.
  QString Header(bool rows, int i) {
    QTableWidget* g = Dialog->StringGrid1();
    QTableWidgetItem* h = rows ? g->verticalHeaderItem(i) : g->horizontalHeaderItem(i);
    return h ? h->text() : QString();
  }

  TNotingPresenter Messages;
  std::unique_ptr<TFormTablica> Model;
  std::unique_ptr<TFormTablicaDialog> Dialog;
};

TEST_F(FormTablicaTest, TheGridShowsTheModelWithNumberedHeaders) {
  Open();
  EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Формирование таблицы"));
  QTableWidget* g = Dialog->StringGrid1();
  EXPECT_EQ(g->columnCount(), 4);
  EXPECT_EQ(g->rowCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Header(false, i), QString::number(i + 1));
    EXPECT_EQ(Header(true, i), QString::number(i + 1));
    EXPECT_EQ(g->columnWidth(i), 90);
  }
  EXPECT_EQ(g->verticalHeader()->width(), 30);
  EXPECT_EQ(Dialog->NumEdit1()->text(), QStringLiteral("4"));
  EXPECT_EQ(Dialog->NumEdit2()->text(), QStringLiteral("4"));
  EXPECT_EQ(Dialog->Button(7)->text(), QStringLiteral("?"));
  EXPECT_EQ(Dialog->Button(7)->toolTip(), QStringLiteral("Параметры текста"));
  EXPECT_EQ(LayoutFaults(Dialog.get()), std::vector<std::string>{});
}

TEST_F(FormTablicaTest, ButtonsAndCountFieldsWorkOnTheTypedCells) {
  Open();
  // setText does not emit editingFinished, so the test emits it to act as a user leaving the
  // field.
  Dialog->NumEdit1()->setText("2");
  emit Dialog->NumEdit1()->editingFinished();
  Dialog->NumEdit2()->setText("3");
  emit Dialog->NumEdit2()->editingFinished();
  // The model counts its header row and column as well: 2 rows and 3 columns of cells give 3 and 4
  // here.
  EXPECT_EQ(Model->ColCount(), 3);
  EXPECT_EQ(Model->RowCount(), 4);
  Put(0, 0, "Вал");
  Put(0, 1, "2");
  Put(2, 1, "6");
  // The 3 by 2 grid becomes 2 by 3 and each cell swaps its indexes: the 6 at row 2, column 1 goes
  // to row 1, column 2, and the 2 at row 0, column 1 goes to row 1, column 0. The count fields
  // must swap with it.
  Dialog->Button(2)->click(); // transpose
  EXPECT_EQ(Dialog->StringGrid1()->columnCount(), 3);
  EXPECT_EQ(Dialog->StringGrid1()->rowCount(), 2);
  EXPECT_EQ(At(1, 2), QStringLiteral("6"));
  EXPECT_EQ(At(1, 0), QStringLiteral("2"));
  EXPECT_EQ(Dialog->NumEdit1()->text(), QStringLiteral("3"));
  EXPECT_EQ(Dialog->NumEdit2()->text(), QStringLiteral("2"));
  // A column added before the current one.
  Dialog->StringGrid1()->setCurrentCell(0, 0);
  // The current cell is in column 0, so the new empty column takes that place, the old cells shift
  // right by one, and the numbering runs on to 4.
  Dialog->Button(6)->click();
  EXPECT_EQ(At(0, 0), QString());
  EXPECT_EQ(At(0, 1), QStringLiteral("Вал"));
  EXPECT_EQ(Header(false, 3), QStringLiteral("4"));
  // A count outside 1 .. 1000 is refused by the field and changes nothing.
  Dialog->NumEdit1()->setText("1001");
  emit Dialog->NumEdit1()->editingFinished();
  // Four columns of cells plus the header column; the refused 1001 left the model alone.
  EXPECT_EQ(Model->ColCount(), 5);
}

TEST_F(FormTablicaTest, AnErrorWhileOpeningIsShownAndTheDialogKeepsItsCells) {
  Open();
  Put(0, 0, "Вал");
  // Stands in for the file picker, so the click needs no user. Returning true with the name of a
  // file that exists carries the opening on to the separator choice.
  Model->OpenDialog = [](const std::string&, const std::string&, const std::string&, std::string& name) {
    name = "/proc/self/status"; // an existing file
    return true;
  };
  // The failure comes from the separator step, in the middle of opening. The button's handler has
  // to catch it and turn it into a message, with the grid left at its old size and contents.
  SetSetRazdelDialog([](TFormSetRazdel&) { throw EReadError("Cannot read file"); });
  Dialog->Button(0)->click();
  EXPECT_TRUE(Dialog->isVisible());
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0], "Cannot read file");
  EXPECT_EQ(At(0, 0), QStringLiteral("Вал"));
  EXPECT_EQ(Dialog->StringGrid1()->rowCount(), 4);
}

TEST_F(FormTablicaTest, AMovedRowTakesItsCellsAndTheHeadersAreNumberedAgain) {
  Open();
  Put(0, 0, "a");
  Put(1, 0, "b");
  // Dragging a header only changes the visual order in Qt. The dialog has to turn that into a real
  // exchange of cells in the model and then put the sections back in place.
  Dialog->StringGrid1()->verticalHeader()->moveSection(0, 1);
  // Cells takes the column first and then the row, and index 0 belongs to the headers. The first
  // data row is therefore 1, and it now holds b.
  EXPECT_EQ(Model->Cells(1, 1), "b");
  EXPECT_EQ(Model->Cells(1, 2), "a");
  EXPECT_EQ(At(0, 0), QStringLiteral("b"));
  EXPECT_EQ(Header(true, 0), QStringLiteral("1"));
  // The visual and the logical order must match again, otherwise item(row, col) would address a
  // different row from the one seen on the screen.
  EXPECT_EQ(Dialog->StringGrid1()->verticalHeader()->visualIndex(0), 0);
}

TEST_F(FormTablicaTest, TheSeparatorDialogChecksOtherOnOkAndOnTheTitleBar) {
  TFormSetRazdel model;
  TFormSetRazdelDialog d(model);
  d.show();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Разделители для таблицы"));
  EXPECT_TRUE(d.Item(0)->isChecked());
  EXPECT_FALSE(d.Edit1()->isEnabled());
  EXPECT_EQ(d.Edit1()->text(), QStringLiteral("|"));
  EXPECT_EQ(LayoutFaults(&d), std::vector<std::string>{});
  // Choosing the last kind opens the edit field, and only then does its content matter to the
  // check.
  d.Item(4)->click();
  EXPECT_TRUE(d.Edit1()->isEnabled());
  d.Edit1()->clear();
  d.Button1()->click();
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0], "Не задан символ разделитель");
  // Closing by the title bar goes through the same check as OK, so with an empty field the window
  // refuses to close. Once a character is given, the same call succeeds.
  d.close();
  EXPECT_TRUE(d.isVisible());
  d.Edit1()->setText("#");
  d.close();
  EXPECT_FALSE(d.isVisible());
  // The result is the character code of the separator: # is 35.
  EXPECT_EQ(model.Result(), 35);
  // The title bar gives the choice as well.
  TFormSetRazdel second;
  TFormSetRazdelDialog e(second);
  e.show();
  e.Item(1)->click();
  e.close();
  EXPECT_EQ(second.Result(), 59);
}

TEST_F(FormTablicaTest, TheTextParametersDialogKeepsABadValueOpen) {
  // Set before the model is made, so that the field has a known value to show at opening.
  OvParams()->Text().NakSimStr = 75;
  TFormTextParam model;
  TFormTextParamDialog d(model);
  d.show();
  EXPECT_EQ(d.Field(1)->text(), QStringLiteral("75"));
  EXPECT_EQ(LayoutFaults(&d), std::vector<std::string>{});
  // The value 20 is refused on OK and the dialog stays, so the user can correct it.
  d.Field(1)->setText("20");
  d.OkButton()->click();
  EXPECT_TRUE(d.isVisible());
  d.Field(1)->setText("80.6");
  d.OkButton()->click();
  EXPECT_FALSE(d.isVisible());
  // The parameter is kept as a whole number, and 80.6 is rounded up to 81 instead of being cut to
  // 80.
  EXPECT_EQ(OvParams()->Text().NakSimStr, 81);
}

TEST_F(FormTablicaTest, ShowTableDialogRunsTheRegisteredDialogAndBuildsOnOk) {
  RegisterCommands2DForms();
  // ShowTableDialog blocks until the dialog ends, so the user's part is queued first and runs
  // inside the modal loop. It reaches the widgets by object name, as the test has no pointer to
  // this dialog.
  QTimer::singleShot(0, [] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    ASSERT_NE(grid, nullptr);
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Вал")));
    w->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("Детали"));
    w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
  });
  ASSERT_TRUE(ShowTableDialog());
  ASSERT_EQ(Gpr().WydBufer->Count(), 1);
  auto* block = dynamic_cast<TBlock*>(Gpr().WydBufer->Items(0));
  ASSERT_NE(block, nullptr);
  // The finished table arrives as one block. Its structure also holds elements of other kinds, so
  // only texts are counted: the one filled cell and the text from Edit1 make two, and the empty
  // cells add none.
  int texts = 0;
  for (int32_t i = 0; i < block->Structur->Count(); ++i)
    if (block->Structur->Items(i)->nom == KindText) ++texts;
  EXPECT_EQ(texts, 2);
}

} // namespace
} // namespace orv::test
