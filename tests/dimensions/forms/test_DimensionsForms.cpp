// The dimension settings dialog on the screen: its boxes from the settings,
// the refusal of a wrong arrow size with the focus in its box, the writes
// of OK and the arrow pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "../../draw2d/Draw2DTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "dimensions/forms/DimensionsForms.h"
#include "draw2d/gprdat.h"

namespace orv::test {
namespace {

// Drives the settings dialog through its widgets and checks the outcome in the global drawing
// settings. The fixture resets those settings and only then runs FormCreate on the model, so each
// dialog opens on known start values. A test edits boxes, closes with done(), and reads Gpr() to
// see what was or was not written.
class DimensionsFormsTest : public TDraw2DTest {
protected:
  void SetUp() override {
    WidgetApp();
    TDraw2DTest::SetUp();
    Gpr().NetSoobsh = true;
    Model.FormCreate();
  }
  TFormParRazm Model;
};

TEST_F(DimensionsFormsTest, BoxesShowTheSettingsAndOkWritesThem) {
  TFormParRazmDialog dialog(Model);
  EXPECT_EQ(dialog.ComboBox1()->currentIndex(), 0);
  EXPECT_EQ(dialog.ComboBox1()->count(), 4);
  EXPECT_EQ(dialog.ComboBox2()->currentText(), QStringLiteral("5"));
  EXPECT_EQ(dialog.ComboBox5()->currentText(), QStringLiteral("5"));
  EXPECT_EQ(dialog.ComboBox3()->currentText(), QStringLiteral("75"));
  // Both boxes start at 5, so the two different values show which box feeds which setting: 10 must
  // reach the arrow size and 1000 the text height.
  dialog.ComboBox5()->setEditText(QStringLiteral("10"));
  dialog.ComboBox2()->setEditText(QStringLiteral("1000"));
  dialog.ComboboxTU()->setCurrentIndex(2);
  dialog.ComboBox4()->setCurrentIndex(2);
  dialog.done(QDialog::Accepted);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.RazmStrel, 10);
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 1000);
  EXPECT_EQ(Gpr().TekParRaz.TochnUgl, 2);
  EXPECT_EQ(Gpr().ParRazRis.SposobDop, 2);
}

TEST_F(DimensionsFormsTest, WrongArrowSizeKeepsTheDialogOpen) {
  TFormParRazmDialog dialog(Model);
  dialog.show();
  dialog.ComboBox5()->setEditText(QStringLiteral("0,5"));
  // A changed height goes along with the refused arrow size. It must stay at 5 afterwards, which
  // shows that a refusal writes nothing, not even the other fields.
  dialog.ComboBox2()->setEditText(QStringLiteral("7"));
  dialog.done(QDialog::Accepted);
  QApplication::processEvents();
  EXPECT_TRUE(dialog.isVisible());
  // An editable combo box and its inner line edit can both be reported as the focus holder, so
  // either counts.
  EXPECT_TRUE(dialog.focusWidget() == dialog.ComboBox5() || dialog.focusWidget() == dialog.ComboBox5()->lineEdit());
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.RazmStrel, 5);
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 5);
  dialog.done(QDialog::Rejected);
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 5);
}

TEST_F(DimensionsFormsTest, NumberBoxesFilterKeys) {
  TFormParRazmDialog dialog(Model);
  QLineEdit* edit = dialog.ComboBox2()->lineEdit();
  edit->clear();
  // Traced key by key: 2 stays, a is dropped, the comma turns into a dot, 5 stays, and the second
  // dot is refused.
  for (QChar c : QStringLiteral("2a,5.")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
  EXPECT_EQ(edit->text(), QStringLiteral("2.5"));
}

TEST_F(DimensionsFormsTest, ArrowPictures) {
  for (int n = 1; n <= 4; ++n) {
    QImage img = LoadBitmapSTR(n);
    EXPECT_EQ(img.width(), ArrowPictureWidth);
    EXPECT_EQ(img.height(), ArrowPictureHeight);
  }
  EXPECT_TRUE(LoadBitmapSTR(0).isNull());
  EXPECT_TRUE(LoadBitmapSTR(5).isNull());
}

} // namespace
} // namespace orv::test
