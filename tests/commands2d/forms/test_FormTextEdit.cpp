// The text editing dialog on the screen: the fields at opening, typing
// through the fields' own key handling, the palette and alignment buttons,
// OK with a bad slant, block mode, the run through the registered dialog
// and the layout at the default size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "../../doc2d/Doc2DTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "commands2d/Commands2DStartup.h"
#include "commands2d/TextEditDialog.h"
#include "commands2d/forms/Commands2DForms.h"
#include "commands2d/forms/FormTextEdit.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

// The fixture fills the shared list SpisNajd with two texts, and the dialog edits that list. The
// model is built from it in Open, so a test that changes the items must do so before that call.
class FormTextEditTest : public TDoc2DTest {
protected:
  void SetUp() override {
    WidgetApp();
    TDoc2DTest::SetUp();
    StartUpCommands2D();
    InitTypebuf();
    Gpr().SpisNajd->AllClear();
    // The two items differ only in text and height. That lets one opening show both a field with a
    // common value and a field without one.
    AddItem("Вал", 3.5, 0);
    AddItem("Ось", 5, 0);
  }
  // The dialog goes before the model it refers to. SpisNajd is shared by the whole program, so it
  // is emptied here to keep the items out of later tests.
  void TearDown() override {
    Dialog.reset();
    Model.reset();
    SetTextEditDialog(nullptr);
    Gpr().SpisNajd->AllClear();
    TDoc2DTest::TearDown();
  }
  // Apart from text, height and alignment, the items share all their parameters. The slant nakstr
  // is stored in radians, while the dialog shows degrees.
  void AddItem(const std::string& text, double h, uint8_t align) {
    Primitiv p;
    p.npr = KindText;
    p.tt.txt = text;
    p.tt.hsim = h;
    p.tt.naksim = 75;
    p.tt.sug = 1;
    p.tt.nakstr = 0.5;
    p.tt.gde_tp = align;
    Gpr().SpisNajd->Add(p);
  }
  void Open() {
    Dialog.reset();
    Model = std::make_unique<TFormTextEdit>();
    Model->Caption = "Редактирование текста";
    Dialog = std::make_unique<TFormTextEditDialog>(*Model);
    Dialog->show();
    QApplication::processEvents();
  }
  // Sends press and release directly to the widget, so its own key handling has finished when this
  // returns.
  void Key(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
  }
  // Goes through key events one character at a time, because setText would bypass the key filter
  // under test.
  void Type(QLineEdit* e, const QString& chars) {
    e->setFocus();
    e->clear();
    for (QChar c : chars)
      Key(e, 0, QString(c));
  }
  // Reads the shared list and not the model, so it shows what was really written back.
  const StrTxtNew& Item(int32_t i) { return Gpr().SpisNajd->Items(i)->P.tt; }

  TNotingPresenter Messages;
  std::unique_ptr<TFormTextEdit> Model;
  std::unique_ptr<TFormTextEditDialog> Dialog;
};

TEST_F(FormTextEditTest, OpeningShowsTheLinesTheSharedFieldsAndTheCaretAfterTheFirstLine) {
  Open();
  EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Редактирование текста"));
  EXPECT_EQ(Dialog->Memo1()->toPlainText(), QStringLiteral("Вал\nОсь"));
  // Heights 3.5 and 5 disagree, so the field stays empty, while the common 75 is shown.
  EXPECT_EQ(Dialog->Field(TFormTextEdit::fHsim)->text(), QString());
  EXPECT_EQ(Dialog->Field(TFormTextEdit::fNakSim)->text(), QStringLiteral("75"));
  // 0.5 radians times 180 and divided by pi is 28.648 degrees.
  EXPECT_EQ(Dialog->Field(TFormTextEdit::fNakStr)->text(), QStringLiteral("28.648"));
  EXPECT_TRUE(Dialog->AlignButton(0)->isChecked());
  EXPECT_FALSE(Dialog->Label2()->isVisible());
  EXPECT_FALSE(Dialog->Field(TFormTextEdit::fStep)->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Dialog->Memo1());
  const QTextCursor c = Dialog->Memo1()->textCursor();
  EXPECT_EQ(c.blockNumber(), 0);
  EXPECT_EQ(c.positionInBlock(), 3);
  ASSERT_EQ(Dialog->Palette().size(), 49u);
  for (QToolButton* b : Dialog->Palette()) {
    EXPECT_EQ(b->size(), QSize(30, 30));
    // Without a focus policy a click on the palette leaves the focus and the caret in the memo,
    // where the sign has to go.
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
  }
  EXPECT_GE(Dialog->width(), 600);
  EXPECT_GE(Dialog->height(), 280);
}

TEST_F(FormTextEditTest, FieldsFilterTheirKeysAndTheSlantTakesNoDecimalSeparator) {
  Open();
  QLineEdit* naksim = Dialog->Field(TFormTextEdit::fNakSim);
  Type(naksim, "-7.5a");
  // The minus and the digits pass, while the point and the letter are dropped, which joins 7 and 5
  // into 75. The height field below keeps its point.
  EXPECT_EQ(naksim->text(), QStringLiteral("-75"));
  QLineEdit* hsim = Dialog->Field(TFormTextEdit::fHsim);
  Type(hsim, "7.5x");
  EXPECT_EQ(hsim->text(), QStringLiteral("7.5"));
  Key(hsim, Qt::Key_Return, "\r");
  // Return hands the height to the model, and the flag must be set together with the number.
  EXPECT_TRUE(Model->Es_Hsim);
  EXPECT_DOUBLE_EQ(Model->FHsim, 7.5);
}

TEST_F(FormTextEditTest, PaletteAndAlignmentButtonsWorkOnTheMemoKeepingTheCaret) {
  Open();
  QToolButton* s46 = Dialog->findChild<QToolButton*>("S46");
  ASSERT_NE(s46, nullptr);
  s46->click();
  // The button inserts a backslash and two digits, which are three characters, so the caret moves
  // from 3 to 6. The number in the button's name is not the number it inserts.
  EXPECT_EQ(Dialog->Memo1()->toPlainText(), QStringLiteral("Вал\\49\nОсь"));
  EXPECT_EQ(Dialog->Memo1()->textCursor().positionInBlock(), 6);
  Dialog->findChild<QToolButton*>("s00")->click();
  EXPECT_EQ(Dialog->Memo1()->document()->firstBlock().text(), QStringLiteral("Вал\\49\\00"));

  Dialog->AlignButton(1)->click();
  EXPECT_TRUE(Dialog->AlignButton(1)->isChecked());
  EXPECT_FALSE(Dialog->AlignButton(0)->isChecked());
  // The block alignment may also carry vertical flags, so only the horizontal part is compared.
  EXPECT_EQ(Dialog->Memo1()->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  EXPECT_EQ(Dialog->Memo1()->textCursor().positionInBlock(), 9);
  // A second click on the checked button switches the alignment off altogether. No other button
  // takes over, and the model's flag is cleared.
  Dialog->AlignButton(1)->click();
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(Dialog->AlignButton(i)->isChecked());
  EXPECT_FALSE(Model->Es_Naprstr);
}

TEST_F(FormTextEditTest, OkIsOffForAnEmptyMemoAndABadSlantKeepsTheDialogOpen) {
  Open();
  Dialog->Memo1()->clear();
  EXPECT_FALSE(Dialog->OkButton()->isEnabled());
  Dialog->Memo1()->setPlainText("Шкаф");
  EXPECT_TRUE(Dialog->OkButton()->isEnabled());
  // The key filter lets this through because it is all digits; the value is refused only on OK,
  // and the dialog stays open.
  Type(Dialog->Field(TFormTextEdit::fNakSim), "70000");
  Dialog->OkButton()->click();
  EXPECT_TRUE(Dialog->isVisible());
  Type(Dialog->Field(TFormTextEdit::fNakSim), "80");
  Dialog->OkButton()->click();
  EXPECT_FALSE(Dialog->isVisible());
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Model->FNakSim, 80);
}

TEST_F(FormTextEditTest, BlockModeShowsTheLineStep) {
  // One marked item is enough to switch the dialog to block mode. It has to be marked before Open,
  // when the model is made from the list.
  Gpr().SpisNajd->Items(0)->P.ins = 1;
  Open();
  EXPECT_TRUE(Dialog->Label2()->isVisible());
  EXPECT_TRUE(Dialog->Field(TFormTextEdit::fStep)->isVisible());
  EXPECT_EQ(LayoutFaults(Dialog.get()), std::vector<std::string>{});
}

TEST_F(FormTextEditTest, NothingClippedOrOverlappingAtTheDefaultSize) {
  Open();
  EXPECT_EQ(LayoutFaults(Dialog.get()), std::vector<std::string>{});
}

TEST_F(FormTextEditTest, ShowTextEditDialogRunsTheRegisteredDialogAndWritesBackOnOk) {
  RegisterCommands2DForms();
  // Queued ahead of the blocking call, so it runs in the dialog's modal loop. Replacing the memo's
  // text gives one line for each of the two items.
  QTimer::singleShot(0, [] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    auto* memo = w->findChild<QTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    memo->setPlainText(QStringLiteral("Полка\nДверь"));
    w->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  });
  EXPECT_TRUE(ShowTextEditDialog("Редактирование текста"));
  EXPECT_EQ(Item(0).txt, "Полка");
  EXPECT_EQ(Item(1).txt, "Дверь");
  // The height field was empty because the heights differ, and OK must leave each item's own
  // height alone.
  EXPECT_DOUBLE_EQ(Item(0).hsim, 3.5);
}

} // namespace
} // namespace orv::test
