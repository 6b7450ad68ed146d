// The special-sign text dialogs on the screen: the fields the kind shows,
// the palette buttons that keep the focus in the field, Enter, the fields
// handed back on Cancel, the symbol pictures and the memo of positions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "../../support/WidgetTestApp.h"
#include "dimensions/KomSpecznakText.h"
#include "dimensions/forms/SpecznakTextDialog.h"
#include "doc2d/Commands2D.h"

namespace orv::test {
namespace {

class SpecznakTextDialogTest : public ::testing::Test {
protected:
  void SetUp() override { WidgetApp(); }
  void TearDown() override {
    SpecznakTextDialogRunner() = nullptr;
    GroupPozicDialogRunner() = nullptr;
  }
};

TEST_F(SpecznakTextDialogTest, FieldsOfTheKindAndThePaletteAtTheCaret) {
  TForm47_1 model;
  model.SetText(0, "20");
  model.FormActivate(14, false);
  TForm47_1Dialog dialog(model);
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.Field(1)->isVisible());
  EXPECT_FALSE(dialog.Field(2)->isVisible());
  EXPECT_FALSE(dialog.Label(3)->isVisible());
  // Every palette button shows its symbol and takes no focus.
  const auto drawn = [](const QIcon& icon) {
    const QImage image = icon.pixmap(24, 24).toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
  };
  for (int32_t i = 0; i < 49; ++i) {
    EXPECT_EQ(dialog.PaletteButton(i)->focusPolicy(), Qt::NoFocus) << i;
    EXPECT_TRUE(drawn(dialog.PaletteButton(i)->icon())) << SpecznakPalette()[static_cast<size_t>(i)].Name;
  }
  // An empty symbol of the font draws nothing.
  EXPECT_FALSE(drawn(SpecznakSymbolIcon(46)));
  dialog.Field(0)->setFocus();
  dialog.Field(0)->setCursorPosition(0);
  dialog.PaletteButton(29)->click(); // S29, the diameter sign
  EXPECT_EQ(dialog.Field(0)->text(), QStringLiteral("\\2920"));
  EXPECT_EQ(dialog.Field(0)->cursorPosition(), 3);
  // Enter in "Текст 2" goes to "ОК".
  dialog.Field(1)->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(dialog.Field(1), &enter);
  EXPECT_EQ(model.Active, TForm47_1::ActiveOk);
  EXPECT_EQ(QApplication::focusWidget(), dialog.ButtonOk());
  // With "ОК" active the palette inserts nothing.
  dialog.PaletteButton(5)->click();
  EXPECT_EQ(dialog.Field(0)->text(), QStringLiteral("\\2920"));
  EXPECT_EQ(dialog.Field(1)->text(), QString());
  dialog.done(QDialog::Rejected);
  EXPECT_EQ(model.Edit[0], "\\2920");
}

TEST_F(SpecznakTextDialogTest, RegisteredBehindTheSignTextsAndTheGroup) {
  RegisterSpecznakTextDialogs();
  CurrentCommand().SubCommand = 39;
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("Б"));
    d->reject();
  });
  std::string t1 = "А", t2, t3, t4;
  EXPECT_FALSE(EditSpecznakTexts(false, t1, t2, t3, t4));
  EXPECT_EQ(t1, "Б");

  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("1\n2"));
    memo->setPlainText(QStringLiteral("12\n13\n14\n"));
    d->accept();
  });
  std::vector<std::string> lines = {"1", "2"};
  EXPECT_TRUE(EditGroupPozic(lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"12", "13", "14"}));
  CommandState2D().Current.reset();
}

} // namespace
} // namespace orv::test
