// The fits dialog on the screen: the grids as the model fills them, the
// switch between the systems, the choice through OK and the red label with
// OK off when the file has no tolerances for the value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "../../support/WidgetTestApp.h"
#include "../DopuskTestSupport.h"
#include "dimensions/forms/Form811Dialog.h"
#include "draw2d/gprdat.h"

namespace orv::test {
namespace {

// Runs the fits dialog against a real tolerance file written into the test's own program folder.
// Each test passes a size as text to the model's FormCreate, builds the dialog over that model,
// and then picks a field or finds that none can be picked. The file has to be in place before
// FormCreate, so SetUp writes it after the base fixture has emptied the folder. The choice is read
// back from Model.Quality.
class Form811DialogTest : public TDopuskTest {
protected:
  void SetUp() override {
    WidgetApp();
    TDopuskTest::SetUp();
    WriteFixture();
  }
  TForm811 Model;
};

// A cell without an item reads as empty text instead of dereferencing null.
QString Cell(QTableWidget* g, int r, int c) {
  return g->item(r, c) ? g->item(r, c)->text() : QString();
}

TEST_F(Form811DialogTest, HoleFieldChosenWithOk) {
  Model.FormCreate("7");
  TForm811Dialog dialog(Model);
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.Label3()->text(), QStringLiteral("Значение размера = 7 мм."));
  EXPECT_FALSE(dialog.Label1()->isVisible());
  QTableWidget* shaft = dialog.StringGrid1();
  QTableWidget* hole = dialog.StringGrid2();
  EXPECT_TRUE(shaft->isVisible());
  EXPECT_FALSE(hole->isVisible());
  ASSERT_EQ(shaft->columnCount(), 4);
  EXPECT_EQ(Cell(shaft, 0, 0), QStringLiteral("     мм  "));
  EXPECT_EQ(Cell(shaft, 1, 0), QStringLiteral("До 10"));
  EXPECT_EQ(Cell(shaft, 0, 2), QStringLiteral("js6   "));
  // 7 lies above 6 and within 10, so the third interval applies, and n6 shows its third pair, 19
  // and 10.
  EXPECT_EQ(Cell(shaft, 1, 3), QStringLiteral("19 10"));
  EXPECT_EQ(Cell(hole, 0, 1), QStringLiteral("F7    "));
  // The hole pair mirrors the shaft pair: both signs flip and the two swap places, so 19 10
  // becomes -10 -19.
  EXPECT_EQ(Cell(hole, 1, 3), QStringLiteral("-10 -19"));
  EXPECT_EQ(shaft->columnWidth(2), 56);
  EXPECT_EQ(shaft->currentColumn(), 1);

  dialog.SBOtv()->click();
  EXPECT_FALSE(shaft->isVisible());
  EXPECT_TRUE(hole->isVisible());
  // The header row is current here and a value row in the Enter test; in both the column alone
  // decides the field.
  hole->setCurrentCell(0, 2);
  ASSERT_TRUE(dialog.ButtonOk()->isEnabled());
  dialog.ButtonOk()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Model.Quality, "JS6");
  EXPECT_EQ(Gpr().TekParRaz.Kwalitet, "JS6");
}

TEST_F(Form811DialogTest, EnterInTheShaftGridTakesItsField) {
  Model.FormCreate("2");
  TForm811Dialog dialog(Model);
  dialog.show();
  QTableWidget* shaft = dialog.StringGrid1();
  EXPECT_EQ(Cell(shaft, 1, 1), QStringLiteral("-6 -16"));
  shaft->setFocus();
  QApplication::processEvents();
  shaft->setCurrentCell(1, 3);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(shaft, &enter);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Model.Quality, "n6");
}

TEST_F(Form811DialogTest, NoTolerancesShowTheLabelAndTurnOkOff) {
  // The last bound of the table is 18, so no interval covers 20.
  Model.FormCreate("20");
  TForm811Dialog dialog(Model);
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.Label1()->isVisible());
  EXPECT_EQ(dialog.Label1()->text(), QStringLiteral("Допусков для данного размера нет в файле допусков."));
  EXPECT_FALSE(dialog.StringGrid1()->isVisible());
  EXPECT_FALSE(dialog.StringGrid2()->isVisible());
  EXPECT_FALSE(dialog.SBVal()->isVisible());
  EXPECT_FALSE(dialog.ButtonOk()->isEnabled());
  // Calls the handler directly, past the disabled button: it must neither close the dialog nor set
  // a quality.
  dialog.OkClick();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Model.Quality, "");
}

} // namespace
} // namespace orv::test
