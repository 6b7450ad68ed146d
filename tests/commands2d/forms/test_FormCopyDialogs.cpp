// The copy dialogs on the screen: the keys pass the models' filters, a
// refused OK keeps the dialog open on the field at fault, and the arc's
// dialog shows its information group and follows the even-placement box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>
#include <numbers>

#include "../../support/NotingDialogPresenter.h"
#include "../../support/ToolPanelTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "commands2d/KomCopySteps.h"
#include "commands2d/forms/FormCopyOnCircleDialog.h"
#include "commands2d/forms/FormCopyOnGridDialog.h"

namespace orv::test {
namespace {

// Sends one key press per character with key code 0, so the character travels in the event's text
// alone. A filter that looks at the text sees "a", "-" and "1" in turn, while a shortcut handler
// sees no key. sendEvent delivers at once, so the edit already holds the result on return.
void Type(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
  }
}

TEST(FormCopyOnGridDialogTest, KeysAreFilteredAndARefusedOkKeepsTheDialogOpen) {
  // Qt needs the application object before the first widget is built, so this call comes ahead of
  // the dialog.
  WidgetApp();
  TNotingPresenter notes;
  TcmOperCopyOnGrid cmd("TcmOperCopyOnGrid", nullptr);
  TFormCopyOnGrid model(cmd);
  TFormCopyOnGridDialog dialog(model);
  dialog.show();
  dialog.EditSy()->clear();
  Type(dialog.EditSy(), "a-1");
  EXPECT_EQ(dialog.EditSy()->text(), "-1");
  dialog.EditSy()->clear();
  dialog.ComboBox2()->setEditText("3");
  // EditSy is empty at this point, so the OK is refused with one message. With "6" in the same
  // field the next accept goes through and the values reach cmd.ParOtw.
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(notes.Shown.size(), 1u);
  EXPECT_EQ(notes.Shown[0], "Tребуемое построение выполнить невозможно");
  dialog.EditSy()->setText("6");
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(cmd.ParOtw.koly, 3);
  EXPECT_EQ(cmd.ParOtw.dx2, 6);
}

TEST(FormCopyOnCircleDialogTest, TheArcDialogShowsItsAnglesAndKeepsAnOffArcCopyAngle) {
  WidgetApp();
  // The command makes its panel fields when it is made.
  TTestToolPanel panel;
  TcmOperCopyOnCircle cmd("TcmOperCopyOnCircle", &panel);
  cmd.SavedElement.npr = KindDug;
  cmd.SavedElement.D = DUGA{1, 10, 0, 0, 10, 0, 0};
  cmd.SavedElement.MIN = 0;
  // The arc ends at pi/2 radians, and the dialog shows the same angle in degrees, which is why
  // EditDK must read "90".
  cmd.SavedElement.max = std::numbers::pi / 2;
  cmd.BaseElement.npr = KindOkr;
  cmd.BaseElement.O = OKR{0, 0, 10};
  TFormCopyOnCircle model(cmd);
  TFormCopyOnCircleDialog dialog(model);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Копирование по дуге");
  EXPECT_TRUE(dialog.EditDN()->isVisible());
  EXPECT_EQ(dialog.EditDK()->text(), "90");
  EXPECT_FALSE(dialog.Panel()->isEnabled());
  dialog.CheckBoxPoOkr()->click();
  EXPECT_TRUE(dialog.Panel()->isEnabled());
  // 120 degrees lies beyond the arc's 0 to 90, so accept keeps the dialog open and Focus names
  // this field. 30 lies on the arc and is accepted.
  dialog.NumEditStartAngleCopy()->setText("120");
  dialog.NumEditCopyCount()->setText("3");
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(model.Focus, TFormCopyOnCircle::ctStartAngleCopy);
  dialog.NumEditStartAngleCopy()->setText("30");
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(cmd.Ravn);
  EXPECT_TRUE(cmd.RavnDug);
  EXPECT_EQ(cmd.KsKopiFr, 3);
  EXPECT_EQ(cmd.Fi, 30);
}

} // namespace
} // namespace orv::test
