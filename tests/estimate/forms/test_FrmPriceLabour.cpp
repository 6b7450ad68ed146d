/*
 * Drives the labour form first by setting combo indexes and then by synthetic key presses, and
 * reads the recalculated figures back from its fields. The expected results follow one pattern:
 * the volume divided by workers times hours, rounded up to a whole number.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "../../support/WidgetTestApp.h"
#include "estimate/forms/FrmPriceLabour.h"

namespace estimate {
namespace {

void Key(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}

void Type(QWidget* w, const QString& text) {
  // The key code is an offset from 'A' or '0', so the text must hold Latin letters and digits;
  // other characters would give unrelated codes.
  for (QChar c : text)
    Key(w, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_0 + (c.unicode() - '0'), QString(c));
}

TEST(FrmPriceLabour, FiguresFollowTheChoices) {
  orv::test::WidgetApp();
  TFrmPriceLabour form(36, 3);
  EXPECT_EQ(form.ByProduct()->text(), "12");
  EXPECT_EQ(form.ByOrder()->text(), "36");
  EXPECT_EQ(form.Hours()->currentText(), "8");
  form.MinWorkers()->setCurrentIndex(1); // 2
  form.MaxWorkers()->setCurrentIndex(3); // 4
  // Fewer workers give the larger figure: 12 / (2 * 8) = 0.75 and 36 / (2 * 8) = 2.25 round up to
  // 1 and 3, while four workers give 0.375 and 1.125, so 1 and 2.
  EXPECT_EQ(form.ProductMax()->text(), "1");
  EXPECT_EQ(form.ProductMin()->text(), "1");
  EXPECT_EQ(form.OrderMax()->text(), "3");
  EXPECT_EQ(form.OrderMin()->text(), "2");

  // Letters are refused; leaving a choice that is no whole number selects
  // its first entry.
  form.show();
  form.MinWorkers()->setFocus();
  form.MinWorkers()->lineEdit()->clear();
  Type(form.MinWorkers()->lineEdit(), "abc");
  EXPECT_EQ(form.MinWorkers()->currentText(), "");
  Key(form.MinWorkers()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(form.MinWorkers()->currentText(), "1");
  // The fallback to one worker is also recalculated: 36 / (1 * 8) = 4.5, rounded up to 5.
  EXPECT_EQ(form.OrderMax()->text(), "5");
  // Enter moves on: most workers, hours, "OK".
  Key(form.MaxWorkers()->lineEdit(), Qt::Key_Return);
  Key(form.Hours()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(form.focusWidget(), form.OkButton());
}

} // namespace
} // namespace estimate
