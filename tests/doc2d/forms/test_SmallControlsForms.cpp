// The widgets of the small controls, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include "../../base/BaseTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "doc2d/forms/FormCursorOffset.h"
#include "doc2d/forms/NumEdit.h"
#include "doc2d/forms/PaintBoxWMF.h"

namespace orv {
namespace {

using test::TScriptedPresenter;

// Sends a press and a release straight to the widget, whether or not it has the focus. sendEvent
// returns after the event is handled, so the result can be checked at once.
void Key(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QCoreApplication::sendEvent(w, &release);
}

void Type(QWidget* w, const QString& text) {
  // Qt numbers letter keys by their capitals, so 'a' is sent as Key_A. For digits and punctuation
  // the key code equals the character code: '1' is 0x31 in both.
  for (QChar c : text)
    Key(w, c.unicode() >= 'a' && c.unicode() <= 'z' ? Qt::Key_A + (c.unicode() - 'a') : c.unicode(), QString(c));
}

// button is the one that changed and buttons are those held after the event. A release therefore
// passes NoButton for the second, and a move passes NoButton for the first.
void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// Qt counts wheel turns in eighths of a degree, so a delta of 120 is the usual single notch of 15
// degrees.
void Wheel(QWidget* w, QPoint p, int delta) {
  QWheelEvent e(QPointF(p), w->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
}

class SmallControlsForms : public ::testing::Test {
protected:
  void SetUp() override { test::WidgetApp(); }
};

TEST_F(SmallControlsForms, NumEditTypesTheSeparatorAndChecksTheRangeOnEnter) {
  TScriptedPresenter shown;
  TNumEdit edit;
  edit.SetMin(0.5);
  edit.SetMax(2.125);
  edit.Rules().SetSeparator(U'.');
  // The typed comma turns into the separator set above, and the letter is refused, which leaves
  // "1.5".
  Type(&edit, "1,5a");
  EXPECT_EQ(edit.text(), "1.5");
  EXPECT_FALSE(edit.Error());

  edit.clear();
  // 3 is a number but exceeds the maximum 2.125. Enter reports it once and keeps the text for the
  // user to correct.
  Type(&edit, "3");
  Key(&edit, Qt::Key_Return, "\r");
  ASSERT_EQ(shown.Shown.size(), 1u);
  EXPECT_EQ(shown.Shown[0].pszContent, "Значение должено быть в интервале от 0.5 до 2.125");
  EXPECT_TRUE(edit.Error());
  EXPECT_EQ(edit.text(), "3");

  // A text that is not a number is an error too.
  edit.setText("1-2");
  EXPECT_TRUE(edit.Error());
  EXPECT_EQ(shown.Shown.back().pszContent, "Неверный ввод числа");
}

TEST_F(SmallControlsForms, NumEditEmptyFieldAndDecimals) {
  TScriptedPresenter shown;
  TNumEdit edit;
  edit.SetMin(-2.5);
  edit.SetMax(7);
  // Zero lies within -2.5 to 7, so checking the empty field fills in "0".
  EXPECT_FALSE(edit.Error()); // leaving the empty field
  EXPECT_EQ(edit.text(), "0");
  // With a minimum of 0.1, zero is out of range. The field then stays empty, and this is still no
  // error.
  edit.SetMin(0.1);
  edit.clear();
  EXPECT_FALSE(edit.Error());
  EXPECT_EQ(edit.text(), "");
  edit.SetValue(7.05);
  EXPECT_EQ(edit.text(), "7.05");
  EXPECT_EQ(edit.Decimals(), 2);
  // The small fraction is dropped from the value as well as from the text: Value gives 7
  // afterwards, while 7.05 above keeps its two decimals.
  edit.SetValue(7.0004);
  EXPECT_EQ(edit.text(), "7");
  EXPECT_EQ(edit.Decimals(), 0);
  EXPECT_DOUBLE_EQ(edit.Value(), 7);
  EXPECT_TRUE(shown.Shown.empty());
}

// Gives each test a shown box of 154 x 104 with a red picture of 300 x 150, already fitted by
// ShowAll.
class PaintBoxFixture : public SmallControlsForms {
protected:
  void SetUp() override {
    // The base class makes the application first, since no widget can be created without it.
    SmallControlsForms::SetUp();
    Box = std::make_unique<TPaintBoxWMF>();
    Box->resize(154, 104);
    QPicture& pic = Box->WMF();
    QPainter p(&pic);
    p.fillRect(0, 0, 300, 150, Qt::red);
    // The recording is complete only once the painter has ended, so this comes before the picture
    // is handed over.
    p.end();
    Box->SetPicture(pic, QSize(300, 150));
    Box->show();
    Box->ShowAll();
  }
  std::unique_ptr<TPaintBoxWMF> Box;
};

TEST_F(PaintBoxFixture, FitsWheelsAndPaintsOnWhite) {
  // At zoom 0.5 the picture takes 150 x 75 of the 154 x 104 box. Centred, that leaves 4 / 2 = 2 at
  // the left and 29 / 2 = 14 above, in whole pixels.
  EXPECT_DOUBLE_EQ(Box->Geometry().ZoomKoef(), 0.5);
  EXPECT_EQ(Box->Geometry().Offset(), (TBoxPoint{2, 14}));
  Wheel(Box.get(), {77, 52}, 120);
  EXPECT_NEAR(Box->Geometry().ZoomKoef(), 0.8333333, 1e-6);
  // The picture point under the cursor stays put. The zoom grows by 5/3, so x is 77 - (77 - 2) *
  // 5/3 = -48 and y is 52 - (52 - 14) * 5/3 = -11.3, kept as -11.
  EXPECT_EQ(Box->Geometry().Offset(), (TBoxPoint{-48, -11}));
  for (int i = 0; i < 4; ++i)
    Wheel(Box.get(), {77, 52}, 120);
  EXPECT_DOUBLE_EQ(Box->Geometry().ZoomKoef(), 3.5);
  // A middle click returns to the fitted view. The fitted zoom is also the smallest, so the wheel
  // turned back from there changes neither zoom nor offset.
  Mouse(Box.get(), QEvent::MouseButtonPress, {5, 5}, Qt::MiddleButton, Qt::MiddleButton);
  Mouse(Box.get(), QEvent::MouseButtonRelease, {5, 5}, Qt::MiddleButton, Qt::NoButton);
  EXPECT_DOUBLE_EQ(Box->Geometry().ZoomKoef(), 0.5);
  Wheel(Box.get(), {77, 52}, -120);
  EXPECT_DOUBLE_EQ(Box->Geometry().ZoomKoef(), 0.5);
  EXPECT_EQ(Box->Geometry().Offset(), (TBoxPoint{2, 14}));

  const QImage shot = Box->grab().toImage();
  EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::white));    // outside the picture
  EXPECT_EQ(shot.pixelColor(77, 52), QColor(Qt::red));    // the picture
  EXPECT_EQ(shot.pixelColor(77, 100), QColor(Qt::white)); // below it (14 + 75 = 89)

  Box->ClearImage();
  EXPECT_FALSE(Box->HasGraphic());
  EXPECT_EQ(Box->grab().toImage().pixelColor(77, 52), QColor(Qt::white));

  // A tiny bitmap is shown at zoom 1 in the corner.
  QImage tiny(5, 4, QImage::Format_RGB32);
  tiny.fill(Qt::blue);
  Box->SetImage(tiny);
  Box->ShowAll();
  EXPECT_DOUBLE_EQ(Box->Geometry().ZoomKoef(), 1);
  EXPECT_EQ(Box->Geometry().Offset(), (TBoxPoint{0, 0}));
}

TEST_F(PaintBoxFixture, ARightClickOpensTheMenuAndARightDragPans) {
  QMenu menu;
  menu.addAction("x");
  Box->SetPopupMenuMain(&menu);
  // Press and release at one point count as a click. The menu is hidden afterwards so that the
  // last check can tell whether the drag opened it again.
  Mouse(Box.get(), QEvent::MouseButtonPress, {40, 40}, Qt::RightButton, Qt::RightButton);
  Mouse(Box.get(), QEvent::MouseButtonRelease, {40, 40}, Qt::RightButton, Qt::NoButton);
  EXPECT_TRUE(menu.isVisible());
  menu.hide();

  const TBoxPoint before = Box->Geometry().Offset();
  Mouse(Box.get(), QEvent::MouseButtonPress, {40, 40}, Qt::RightButton, Qt::RightButton);
  Mouse(Box.get(), QEvent::MouseMove, {45, 38}, Qt::NoButton, Qt::RightButton);
  Mouse(Box.get(), QEvent::MouseMove, {50, 35}, Qt::NoButton, Qt::RightButton);
  Mouse(Box.get(), QEvent::MouseButtonRelease, {50, 35}, Qt::RightButton, Qt::NoButton);
  // The two moves add up to the whole way from {40, 40} to {50, 35}, which is +10 and -5. The
  // release that ends a drag must not open the menu.
  EXPECT_EQ(Box->Geometry().Offset(), (TBoxPoint{before.X + 10, before.Y - 5}));
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(SmallControlsForms, CursorOffsetEnterMovesThenConfirms) {
  TFormCursorOffset form(false);
  form.show();
  EXPECT_EQ(form.EditDx()->text(), "0");
  EXPECT_EQ(form.EditDy()->text(), "0");
  EXPECT_EQ(form.Label1()->text(), "Dx= ");
  // The fields take formulas: "10/4" gives 2.5 and "-3*2" gives -6.
  form.EditDx()->setText("10/4");
  form.EditDy()->setText("-3*2");
  Key(form.EditDx(), Qt::Key_Return, "\r");
  EXPECT_EQ(form.focusWidget(), form.EditDy());
  EXPECT_TRUE(form.isVisible());
  Key(form.EditDy(), Qt::Key_Return, "\r");
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  EXPECT_DOUBLE_EQ(form.Rules().Dx(), 2.5);
  EXPECT_DOUBLE_EQ(form.Rules().Dy(), -6);

  TFormCursorOffset ctrl(false);
  ctrl.show();
  // Ctrl+Enter accepts the form from the first field, without the stop at the second one.
  Key(ctrl.EditDx(), Qt::Key_Return, "\r", Qt::ControlModifier);
  EXPECT_EQ(ctrl.result(), QDialog::Accepted);
  EXPECT_FALSE(ctrl.isVisible());
}

TEST_F(SmallControlsForms, CursorOffsetStaysOpenOnABadFormulaWithoutAMessage) {
  TScriptedPresenter shown;
  TFormCursorOffset form(false);
  form.show();
  form.EditDx()->setText("abc");
  form.EditDy()->setText("abc");
  form.ButtonOk()->click();
  EXPECT_TRUE(form.isVisible());
  // Both formulas are bad, and the focus ends in the second field. Once that holds 1, Enter takes
  // the user back to the first field, which is still bad.
  EXPECT_EQ(form.focusWidget(), form.EditDy());
  form.EditDy()->setText("1");
  Key(form.EditDy(), Qt::Key_Return, "\r");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.focusWidget(), form.EditDx());
  EXPECT_TRUE(shown.Shown.empty());
}

TEST_F(SmallControlsForms, InputPolarOffsetAnswersLengthAndRadians) {
  // InputPolarOffset blocks in its own event loop until the dialog closes. The answers must be
  // queued before the call; the timer then fires inside that loop, when the dialog is the active
  // modal widget.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TFormCursorOffset*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Label1()->text(), "L =");
    EXPECT_EQ(form->Label2()->text(), "Fi =");
    form->EditDx()->setText("sqrt(2)*10");
    form->EditDy()->setText("-30");
    form->ButtonOk()->click();
  });
  double length = 0, angle = 0;
  ASSERT_TRUE(InputPolarOffset(length, angle));
  EXPECT_NEAR(length, 14.1421356, 1e-7);
  // The angle is typed in degrees and returned in radians: -30 * pi / 180 = -0.5235988.
  EXPECT_NEAR(angle, -0.5235988, 1e-7);

  // Closing the window counts as a cancel, so the call returns false and leaves the caller's 5 and
  // 6 untouched.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  double dx = 5, dy = 6;
  EXPECT_FALSE(InputCursorOffset(dx, dy));
  EXPECT_EQ(dx, 5);
  EXPECT_EQ(dy, 6);
}

} // namespace
} // namespace orv
