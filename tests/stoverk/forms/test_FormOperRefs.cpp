/*
 * Opens the reference windows and cards that belong to operations and checks their rows, key
 * filtering and refusals. Helpers show a window and test its layout, or send key and mouse events
 * straight to a widget. The fixture connects a fresh base for each test and records messages in
 * Presenter, whose last entry tells why an OK was refused. Each plain form is built before its
 * window and outlives it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

#include "../../support/FirebirdTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/forms/FormOperRefs.h"

namespace stoverk {
namespace {

using orv::test::LayoutFaults;
using orv::test::TNotingPresenter;
using orv::test::TTestMaterialBase;

// Events are pumped before the layout is examined. A failure is reported with the window's object
// name, since many windows pass through here, and the test carries on.
void Shown(QWidget& w) {
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(LayoutFaults(&w), std::vector<std::string>{}) << w.objectName().toStdString();
}

// The key code is 0 because a line edit inserts the event's text. Each character is its own event,
// so a filter can refuse one and accept the next.
void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
  }
}

// Presses and releases at the centre of the widget; a button counts a click when the release also
// falls inside it.
void Click(QWidget* w) {
  const QPointF at(w->rect().center()), global(w->mapToGlobal(w->rect().center()));
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

class OperRefWindows : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::WidgetApp();
    Mdm = std::make_unique<Tmdm>();
    TBaseOption o;
    o.SetBaseName(Base.FileName());
    ASSERT_TRUE(Mdm->ConnectionBase(o, false));
  }
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TNotingPresenter Presenter{orv::mrYes};
};

// Each block closes its window and plain form before the next pair opens. Only the hour price
// window is closed by accept().
TEST_F(OperRefWindows, TheReferenceWindowsShowTheirRows) {
  {
    TFrmHourPrice prices(*Mdm);
    FormHourPrice w(prices);
    Shown(w);
    EXPECT_EQ(w.Grid()->model()->rowCount(), 1);
    EXPECT_EQ(w.Grid()->model()->index(0, 1).data().toString(), "10");
    w.accept();
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  {
    TFrmCoeffCoef coef(*Mdm);
    FormCoeffCoef w(coef);
    Shown(w);
    EXPECT_EQ(w.RangeGrid()->model()->columnCount(), 5);
  }
  {
    TFrmParModel params(*Mdm);
    FormParModel w(params);
    Shown(w);
    EXPECT_TRUE(w.SubGroupsAction()->isChecked());
    // trigger() flips the checkable action from on to off, and the plain form has to follow.
    w.SubGroupsAction()->trigger();
    EXPECT_FALSE(params.ShowSubGroups());
  }
  {
    TFrmPMHole holes(*Mdm);
    FormPMHole w(holes);
    Shown(w);
    EXPECT_EQ(w.Grid()->model()->rowCount(), 0);
  }
  // One flag feeds all three switches of the plain form. With them off the grid offers three
  // actions, with them on it offers none and the title changes.
  for (bool pickOnly : {false, true}) {
    TFrmGroove grooves(*Mdm, pickOnly, pickOnly, pickOnly);
    FormGroove w(grooves);
    Shown(w);
    EXPECT_EQ(w.windowTitle(), pickOnly ? "Пазы" : "Параметр с панели - \"Пазы\"");
    EXPECT_EQ(w.Grid()->actions().size(), pickOnly ? 0 : 3);
  }
}

TEST_F(OperRefWindows, TheRangeDialogDropsRefusedKeysAndStaysOpenOnABadRange) {
  TFrmCardCoef card(0, 0, 0, 0);
  FormCardCoef w(card);
  Shown(w);
  auto* from = w.Field(TFrmCardCoef::fIntervalFrom);
  from->clear();
  // The digit stays, while the letter and the point are refused, so "5a." leaves "5".
  Type(from, "5a.");
  EXPECT_EQ(from->text(), "5");
  // setText() bypasses the key events. The range 5 to 3 runs backwards and is refused; 5 to 30 is
  // accepted by the same window.
  w.Field(TFrmCardCoef::fIntervalTo)->setText("3");
  w.accept();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Presenter.Shown.back(), IntervalBadText);
  w.Field(TFrmCardCoef::fIntervalTo)->setText("30");
  w.accept();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(card.ValueDo(), 30);
}

TEST_F(OperRefWindows, TheCardsAndTheFormulaEditorOpen) {
  TBaseOperation op(0, 1);
  // With these ids the unit box has to show "м" and be locked.
  op.SetID_PM(19);
  op.SetID_MS(3);
  TListIDClass ids;
  TVarCallCardOperation call;
  // call keeps a bare pointer to ids, so ids has to live as long as the card uses it.
  call.ClassIds = &ids;
  TFrmOper card(*Mdm, op, call);
  FormOper o(card);
  Shown(o);
  EXPECT_EQ(o.MeasureBox()->currentText(), "м");
  EXPECT_FALSE(o.MeasureBox()->isEnabled());
  // OK with a blank name asks for one and keeps the card open.
  o.NameEdit()->setText("   ");
  // Counting the messages beforehand shows that the click adds exactly one, which the last entry
  // alone could not prove.
  const size_t said = Presenter.Shown.size();
  QPushButton* ok = o.findChild<QPushButton*>("OkButton");
  ASSERT_NE(ok, nullptr);
  Click(ok);
  EXPECT_TRUE(o.isVisible()) << "a blank name is no cancel";
  ASSERT_EQ(Presenter.Shown.size(), said + 1);
  EXPECT_EQ(Presenter.Shown.back(), "Введите значение");
  EXPECT_EQ(QApplication::focusWidget(), o.NameEdit());
  // The norm box can only be changed through its button: it looks so.
  auto* norm = o.findChild<QLineEdit*>("NormEdit");
  ASSERT_NE(norm, nullptr);
  EXPECT_TRUE(norm->isReadOnly());
  EXPECT_EQ(norm->palette().color(QPalette::Base), norm->palette().color(QPalette::Window));
  const QString before = norm->text();
  // The keys are sent with the focus in place, so it is the read-only state that has to reject
  // them.
  norm->setFocus();
  Type(norm, "5");
  EXPECT_EQ(norm->text(), before);
  o.reject();

  TBaseCosts cost(0, 1);
  TFrmCost costCard(*Mdm, cost, ids, nullptr, false);
  FormCost c(costCard);
  Shown(c);

  // "M0*" lacks its right operand, so OK reports a syntax error and the editor stays open.
  TFrmFunc editor(*Mdm, "Монтаж", "M0*");
  FormFunc f(editor);
  Shown(f);
  EXPECT_EQ(f.windowTitle(), "Формула расчета статьи затрат \"Монтаж\"");
  f.accept();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(Presenter.Shown.back(), SyntaxErrorText);
  f.FormulaEdit()->setText("M0*2");
  // The button removes the last character whatever the cursor position: from "M0*2" with the
  // cursor after the M it leaves "M0*", where an ordinary backspace would leave "0*2". The formula
  // is then incomplete again, and OK is refused once more.
  f.FormulaEdit()->setCursorPosition(1);
  f.findChild<QPushButton*>("BackspaceButton")->click();
  EXPECT_EQ(f.FormulaEdit()->text(), "M0*");
  f.accept();
  EXPECT_TRUE(f.isVisible());
}

} // namespace
} // namespace stoverk
