// The technical-requirements editor on the screen: the start without a
// sheet frame (placement and height off), the header after keys and
// clicks, renumbering when lines are deleted in the memo, the item-number
// buttons, the DOS menu item, the disabled templates, placing through the
// registered dialog and the layout at the default size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include "../../doc2d/Doc2DTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "commands2d/Commands2DStartup.h"
#include "commands2d/KomTT.h"
#include "commands2d/forms/Commands2DForms.h"
#include "commands2d/forms/FormTT.h"
#include "doc2d/ListStamp.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

// The fixture keeps one dialog on one model. Tests put what they need on the sheet first and then
// call Open, so the dialog sees the prepared state from its start.
class FormTTTest : public TDoc2DTest {
protected:
  void SetUp() override {
    WidgetApp();
    TDoc2DTest::SetUp();
    StartUpCommands2D();
    InitTypebuf();
    Okn = NewOknObl();
  }
  // The dialog goes before the model, because it was built on a reference to that model. Clearing
  // the registered dialog keeps a registration made in one test out of the next one.
  void TearDown() override {
    Dialog.reset();
    Model.reset();
    SetTTDialog(nullptr);
    Okn.reset();
    TDoc2DTest::TearDown();
  }
  // An earlier dialog is dropped first, since assigning a new Model destroys the object that
  // dialog still refers to. Processing events lets pending show and layout work finish before a
  // test reads the widgets.
  void Open() {
    Dialog.reset();
    Model = std::make_unique<TFormTT>();
    Dialog = std::make_unique<TFormTTDialog>(*Model);
    Dialog->show();
    QApplication::processEvents();
  }
  // Must run before Open for the placing button and the height box to matter in a test. The guard
  // puts TekStructur back at the end of the scope. A failed ASSERT here leaves only this helper,
  // and the calling test goes on.
  void AddFrame() {
    TGprGuard<TOblBufer*> structur(Gpr().TekStructur);
    TStamp* s = NewStamp(Okn->Items(0)->Items(1), TStampFormat{4, 1, 0, false});
    s->Width = 210;
    s->Height = 297;
    auto* list = dynamic_cast<TListStamp*>(Okn->ListStampOkn.get());
    ASSERT_NE(list, nullptr);
    list->Nomf = 4;
    list->Kratf = 1;
    list->NomerStamp = 2;
  }
  // sendEvent delivers straight to the widget and returns after the handlers have run, so results
  // can be checked at once. A key code of 0 with a text stands for a typed character.
  void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
  }
  QStringList Lines() { return Dialog->MemoTT()->toPlainText().split(QChar('\n')); }

  TNotingPresenter Messages;
  std::unique_ptr<TOblOkn> Okn;
  std::unique_ptr<TFormTT> Model;
  std::unique_ptr<TFormTTDialog> Dialog;
};

TEST_F(FormTTTest, WithoutAFrameThePlacingAndTheHeightAreOff) {
  Open();
  EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Технические требования"));
  EXPECT_FALSE(Dialog->ToolButton("ToolButtonStm")->isEnabled());
  EXPECT_FALSE(Dialog->ComboBoxHtxt()->isEnabled());
  EXPECT_TRUE(Dialog->ToolButton("ToolButtonAddP")->isEnabled());
  EXPECT_EQ(Dialog->MemoTT()->toPlainText(), QStringLiteral("    1. "));
  // Four spaces, the digit, the dot and one space make 7 characters, so the caret stands right
  // after the number. The header counts from one, which turns position 7 on the first line into
  // 1:8.
  EXPECT_EQ(Dialog->MemoTT()->textCursor().positionInBlock(), 7);
  EXPECT_EQ(Dialog->Header1()->text(), QStringLiteral("1:8"));
  EXPECT_EQ(Dialog->ComboBoxHtxt()->currentText(), QStringLiteral("5.0"));
  ASSERT_EQ(Dialog->ComboBoxHtxt()->count(), 4);
  EXPECT_EQ(Dialog->ComboBoxHtxt()->itemText(3), QStringLiteral("10.0"));
  EXPECT_FALSE(Dialog->Templates()->isEnabled());
  EXPECT_EQ(Dialog->Templates()->actions().size(), 11);
  EXPECT_EQ(Dialog->Menu()->actions().size(), 3);
  // An empty list means no layout fault. Comparing whole vectors makes a failure print the faults
  // themselves.
  EXPECT_EQ(LayoutFaults(Dialog.get()), std::vector<std::string>{});
}

TEST_F(FormTTTest, TheHeaderFollowsTheCaretAndDeletedLinesRenumber) {
  Open();
  QPlainTextEdit* memo = Dialog->MemoTT();
  memo->setPlainText("    1. a\n    2. b\n    3. c\n    4. d");
  // Block numbers start at 0, so block 1 is the line of item 2.
  QTextCursor c(memo->document()->findBlockByNumber(1));
  c.select(QTextCursor::BlockUnderCursor);
  c.removeSelectedText(); // the line of item 2 with its line break
  // The lines below the deleted one move up and lose one from their numbers: item 3 becomes 2 and
  // item 4 becomes 3, while item 1 stays.
  EXPECT_EQ(Lines(), (QStringList{"    1. a", "    2. c", "    3. d"}));
  QTextCursor at(memo->document()->findBlockByNumber(2));
  at.setPosition(at.position() + 4);
  memo->setTextCursor(at);
  // The caret goes from position 4 to 5 in the third line, which reads 3:6 when both are counted
  // from one.
  Key(memo, Qt::Key_Right);
  EXPECT_EQ(Dialog->Header1()->text(), QStringLiteral("3:6"));

  // The item-number buttons on the caret's line.
  memo->setPlainText("    1. a\nx\n    2. b");
  memo->setTextCursor(QTextCursor(memo->document()->findBlockByNumber(1)));
  Dialog->ToolButton("ToolButtonAddP")->click();
  // The line x follows item 1 and so gets number 2, which pushes b from 2 to 3. Removing the
  // number below must undo both changes.
  EXPECT_EQ(Lines(), (QStringList{"    1. a", "    2. x", "    3. b"}));
  Dialog->ToolButton("ToolButtonDelP")->click();
  EXPECT_EQ(Lines(), (QStringList{"    1. a", "x", "    2. b"}));
  Dialog->ToolButton("ToolButtonNew")->click();
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("    1. "));
}

TEST_F(FormTTTest, DosTurnsTheLettersOfADosFile) {
  Open();
  Dialog->MemoTT()->setPlainText(QStringLiteral("ЏаЁўҐв"));
  Dialog->DosAction()->trigger();
  EXPECT_EQ(Dialog->MemoTT()->toPlainText(), QStringLiteral("Привет"));
  // Updates have to be on again after the conversion, otherwise the memo would no longer repaint.
  EXPECT_TRUE(Dialog->MemoTT()->updatesEnabled());
}

TEST_F(FormTTTest, TheHeightBoxTakesOnlyNumbers) {
  AddFrame();
  Open();
  EXPECT_TRUE(Dialog->ComboBoxHtxt()->isEnabled());
  QLineEdit* edit = Dialog->ComboBoxHtxt()->lineEdit();
  edit->clear();
  // The letter and the minus are dropped while the digits and the point pass, so five keys leave
  // 7.5.
  for (QChar ch : QStringLiteral("7x.5-"))
    Key(edit, 0, QString(ch));
  EXPECT_EQ(Dialog->ComboBoxHtxt()->currentText(), QStringLiteral("7.5"));
  Key(edit, Qt::Key_Return, "\r");
  EXPECT_EQ(Model->Hstxt, 7.5);
}

TEST_F(FormTTTest, PlacingThroughTheRegisteredDialogClosesItWithOk) {
  // Without the frame the placing button is disabled, and click() on a disabled button does
  // nothing, so the dialog would never close.
  AddFrame();
  RegisterCommands2DForms();
  // The call is queued before the dialog opens because ShowTTDialog blocks in its modal loop. The
  // lambda runs inside that loop, finds the dialog as the active modal widget and works it by
  // object names.
  QTimer::singleShot(0, [] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("MemoTT"));
    ASSERT_NE(memo, nullptr);
    memo->setPlainText(QStringLiteral("    1. Покрыть лаком"));
    w->findChild<QComboBox*>(QStringLiteral("ComboBoxHtxt"))->setEditText(QStringLiteral("3.5"));
    w->findChild<QToolButton*>(QStringLiteral("ToolButtonStm"))->click();
  });
  EXPECT_TRUE(ShowTTDialog());
  // This is the same buffer that AddFrame passed to NewStamp. The placed requirements are its
  // second entry, and the text itself lies one level deeper, in that entry's inner layer.
  TOblBufer* sheet = Okn->Items(0)->Items(1);
  ASSERT_EQ(sheet->Count(), 2);
  ASSERT_EQ(sheet->Items(1)->nom, KindTextrb);
  auto* text = dynamic_cast<TText*>(sheet->Items(1)->InnerLayer()->Items(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Tte.txt, "    1. Покрыть лаком");
  EXPECT_EQ(text->Tte.hsim, 3.5);
}

} // namespace
} // namespace orv::test
