// The inscription dialog on the screen: nothing clipped or overlapping at
// its default size, keys through its own handling, the toggles and the run
// behind RunRazmerTextDialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "../../support/WidgetTestApp.h"
#include "../DopuskTestSupport.h"
#include "dimensions/RazmEdit.h"
#include "dimensions/RazmSeries.h"
#include "dimensions/RazmerState.h"
#include "dimensions/forms/Form81Dialog.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/gprdat.h"

namespace orv::test {
namespace {

using F = TForm81;

// Exercises the inscription dialog as a user would, by key events, clicks and focus moves, with
// the model's state and the global dimension state as the reference. SetUp puts the globals at
// fixed values, a test may then adjust the precision, and Open sets the dimension kind and value
// before activating the model. The dialog is built last, from the activated model. TearDown also
// clears the globally registered dialog, because one test registers it.
class Form81DialogTest : public TDopuskTest {
protected:
  void SetUp() override {
    WidgetApp();
    TDopuskTest::SetUp();
    ResetRazmerState();
    Gpr().ParRazRis.RazmStrel = 5;
    Gpr().ParRazRis.VysTxt = 5;
    Gpr().TekParRaz = Tparraz{};
    Gpr().TekParRaz.TochnLin = 2;
  }
  void TearDown() override {
    SetForm81Dialog(nullptr);
    ResetRazmerState();
    TDopuskTest::TearDown();
  }
  // The kind and the value must be stored before FormActivate, which fills the fields from them:
  // kind 1 gives one number field, kind 2 separate angle fields.
  void Open(int kind, double value) {
    Gpr().TipRazm = static_cast<uint8_t>(kind);
    RazmPrim().MIN = value;
    Model.FormActivate();
  }
  F Model;
};

// Sends one press per character with key code 0, so a filter can judge only by the text. The event
// goes straight to the widget, whether or not it has the focus, and is handled before sendEvent
// returns.
void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}
void Enter(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(w, &press);
}
// Gives null for a control that is not a line edit, so pass only the ids of edit fields.
QLineEdit* Edit(TForm81Dialog& d, F::TId id) {
  return qobject_cast<QLineEdit*>(d.Control(id));
}

TEST_F(Form81DialogTest, NothingClippedOrOverlapping) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    // The loop reuses the fixture's model, so it starts afresh for each kind and nothing of kind 1
    // carries over into kind 2.
    Model = F{};
    Gpr().TekParRaz.TochnUgl = 2;
    Open(kind, 12.75);
    TForm81Dialog dialog(Model);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Формирование размерной надписи"));
    std::vector<QWidget*> shown;
    for (int i = 0; i < F::ControlCount; ++i) {
      QWidget* w = dialog.Control(static_cast<F::TId>(i));
      // The model decides which controls are shown, and the dialog has to agree for every id.
      // Hidden ones are then left out of the geometry checks.
      EXPECT_EQ(w->isVisible(), Model.Controls[i].Visible) << w->objectName().toStdString();
      if (!w->isVisible()) continue;
      shown.push_back(w);
      // geometry() is relative to the parent widget, so this check and the overlap check below
      // rely on the controls sharing the dialog as their parent.
      EXPECT_TRUE(dialog.rect().contains(w->geometry())) << w->objectName().toStdString();
      EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
      if (auto* l = qobject_cast<QLabel*>(w)) {
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->objectName().toStdString();
      }
      if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // One pixel below the size hint is tolerated.
        EXPECT_GE(b->width(), b->sizeHint().width() - 1);
      }
    }
    // Starting b after a compares each pair once and never a control with itself.
    for (size_t a = 0; a < shown.size(); ++a)
      for (size_t b = a + 1; b < shown.size(); ++b)
        EXPECT_FALSE(shown[a]->geometry().intersects(shown[b]->geometry()))
            << shown[a]->objectName().toStdString() << " " << shown[b]->objectName().toStdString();
  }
}

TEST_F(Form81DialogTest, KeysGoThroughTheFormsHandling) {
  Open(1, 25);
  TForm81Dialog dialog(Model);
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), dialog.Control(F::NumZna));
  EXPECT_EQ(Edit(dialog, F::NumZna)->text(), QStringLiteral("25"));
  // Enter walks on: the value, the quality, the deviations.
  Enter(dialog.Control(F::NumZna));
  EXPECT_EQ(QApplication::focusWidget(), dialog.Control(F::EditKv));
  Enter(dialog.Control(F::EditKv));
  QLineEdit* vd = Edit(dialog, F::NumEditVd);
  EXPECT_EQ(QApplication::focusWidget(), vd);
  // Selecting the old text makes the first typed character replace it. Of 0a,1 the letter is
  // dropped and the comma becomes a dot, leaving 0.1.
  vd->selectAll();
  Type(vd, QStringLiteral("0a,1"));
  EXPECT_EQ(vd->text(), QStringLiteral("0.1"));
  Enter(vd);
  EXPECT_EQ(QApplication::focusWidget(), dialog.Control(F::NumEditNd));
  // Enter does more than move the focus: the upper deviation is already in the global parameters,
  // without any OK.
  EXPECT_DOUBLE_EQ(Gpr().TekParRaz.vdop, 0.1);
  // A field without a number keeps the focus.
  QLineEdit* nd = Edit(dialog, F::NumEditNd);
  nd->clear();
  Type(nd, QStringLiteral("-"));
  Enter(nd);
  EXPECT_EQ(QApplication::focusWidget(), nd);
  // The star takes digits only.
  QLineEdit* star = Edit(dialog, F::EditZvezda);
  Type(star, QStringLiteral("x3"));
  EXPECT_EQ(star->text(), QStringLiteral("3"));
  // None of the Enter presses above may have closed the dialog.
  EXPECT_FALSE(dialog.isHidden());
}

TEST_F(Form81DialogTest, AngleFieldsTakeWholeNumbers) {
  Gpr().TekParRaz.TochnUgl = 2;
  Open(2, 12.75);
  TForm81Dialog dialog(Model);
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), dialog.Control(F::ZnaGra));
  // 12.75 degrees splits into 12 whole degrees and 0.75 * 60 = 45 minutes.
  EXPECT_EQ(Edit(dialog, F::ZnaGra)->text(), QStringLiteral("12"));
  EXPECT_EQ(Edit(dialog, F::ZnaMin)->text(), QStringLiteral("45"));
  QLineEdit* sec = Edit(dialog, F::ZnaSec);
  sec->clear();
  // The dot is dropped rather than ending the input, so 1.5 becomes 15.
  Type(sec, QStringLiteral("1.5"));
  EXPECT_EQ(sec->text(), QStringLiteral("15"));
}

TEST_F(Form81DialogTest, TogglesFollowTheModel) {
  Open(1, 20);
  TForm81Dialog dialog(Model);
  dialog.show();
  QApplication::processEvents();
  // Switching thread mode on turns the upper deviation's label into the thread pitch and hides the
  // lower deviation field.
  qobject_cast<QAbstractButton*>(dialog.Control(F::SBRezba))->click();
  EXPECT_EQ(qobject_cast<QLabel*>(dialog.Control(F::LVd))->text(), QStringLiteral("Шаг резьбы"));
  EXPECT_FALSE(dialog.Control(F::NumEditNd)->isVisible());
  EXPECT_FALSE(dialog.Control(F::SpeedButton1)->isVisible());
  auto* polka = qobject_cast<QCheckBox*>(dialog.Control(F::CheckPolka));
  auto* avto = qobject_cast<QCheckBox*>(dialog.Control(F::CheckAvto));
  EXPECT_TRUE(avto->isChecked());
  // The two boxes exclude each other: checking either one must clear the other, so both directions
  // are tried.
  polka->click();
  EXPECT_FALSE(avto->isChecked());
  avto->click();
  EXPECT_FALSE(polka->isChecked());
}

TEST_F(Form81DialogTest, RunBehindTheEditRunner) {
  RegisterForm81Dialog();
  TRazmer R(TPColor{});
  Gpr().TipRazm = 1;
  RazmPrim().MIN = 25;
  // The run below blocks in a modal loop, so the input is queued beforehand. The zero timer fires
  // once that loop is running, when the dialog is the active modal widget.
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<TForm81Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QLineEdit* vd = Edit(*dialog, F::NumEditVd);
    vd->setFocus();
    vd->selectAll();
    Type(vd, QStringLiteral("0.1"));
    QLineEdit* nd = Edit(*dialog, F::NumEditNd);
    nd->setFocus();
    nd->selectAll();
    Type(nd, QStringLiteral("-0.05"));
    qobject_cast<QAbstractButton*>(dialog->Control(F::BitBtn1))->click();
  });
  ASSERT_TRUE(RunRazmerTextDialog(R));
  // The value comes first, then # and the two deviations, each with its sign and closed by $. The
  // typed 0.1 is written as +0.10, while the dimension itself keeps the plain number -0.05.
  EXPECT_EQ(RazmTxt1().tt.txt, "25#+0.10$-0.05$");
  EXPECT_DOUBLE_EQ(R.nd, -0.05);
  // Closing the window instead of pressing the button counts as a cancel, so the second run
  // returns false.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_FALSE(RunRazmerTextDialog(R));
}

} // namespace
} // namespace orv::test
