// The list editor on the screen: its keys through its own key handling,
// the edit box over the entry, the file commands, choosing, the collator's
// sort and its layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "../../doc2d/LdwTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/WidgetTestApp.h"
#include "base/OrvParams.h"
#include "commands2d/forms/FormGetMaterialDialog.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

// Gives each test a folder of its own and a model with three entries, the first selected. The
// dialogs are built inside the tests, because several tests change the model first or need more
// than one dialog.
class GetMaterialDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    WidgetApp();
    // The folder name includes the running test's name, so files left by one test cannot be met by
    // another. File names are appended to Txt directly, with no separator added.
    Txt = FreshFolder("get_material_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Model.Zagolovok = "Материал";
    Model.Ext = ".stm";
    Model.Filter = "Данные для штампа (*.stm)|*.stm";
    Model.Folder = Txt;
    Model.Items = {"Сталь 45|ГОСТ 1050", "Дуб", "Бук"};
    Model.ItemIndex = 0;
  }
  // Sends the press and then the release straight to the widget, without needing window focus.
  // Both events live on the stack, which is fine because sendEvent delivers synchronously and does
  // not take ownership.
  void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
  }
  void Type(QWidget* w, const QString& text) {
    for (QChar c : text)
      Key(w, 0, Qt::NoModifier, QString(c));
  }
  // Reads the texts from the list widget, not from the model, so comparing the result with
  // Model.Items proves that the two agree.
  std::vector<std::string> Shown(const TFormGetMaterialDialog& d) const {
    std::vector<std::string> r;
    for (int i = 0; i < d.List()->count(); ++i)
      r.push_back(d.List()->item(i)->text().toStdString());
    return r;
  }
  std::string Txt;
  TFormGetMaterial Model;
};

TEST_F(GetMaterialDialogTest, ShowsTheListAndItsHint) {
  Model.ShowPanel = true;
  TFormGetMaterialDialog shown(Model);
  EXPECT_EQ(shown.windowTitle(), QStringLiteral("Материал"));
  EXPECT_EQ(Shown(shown), Model.Items);
  EXPECT_EQ(shown.List()->currentRow(), 0);
  shown.show();
  EXPECT_TRUE(shown.HintPanel()->isVisible());
  EXPECT_EQ(shown.HintPanel()->text(), QStringLiteral("Символ \"|\" - разделитель строк"));
  // The hint is tested with a second dialog built after the flag changed. Both dialogs are shown
  // before the check, since a child of a hidden window is never visible.
  Model.ShowPanel = false;
  TFormGetMaterialDialog hidden(Model);
  hidden.show();
  EXPECT_FALSE(hidden.HintPanel()->isVisible());
}

TEST_F(GetMaterialDialogTest, KeysEditInsertDeleteAndMove) {
  TFormGetMaterialDialog d(Model);
  d.show();
  QApplication::processEvents();
  QListWidget* list = d.List();
  // Ins: an empty entry before the selected one, edited in a box over it.
  Key(list, Qt::Key_Insert);
  // An assertion, because the typing below makes sense only with the box open.
  ASSERT_TRUE(d.EditBox()->isVisible());
  // The new entry is in the model as soon as the box opens, making four, before its text is
  // confirmed. Deleting is disabled until the edit ends.
  EXPECT_EQ(Model.Items.size(), 4u);
  EXPECT_FALSE(d.Tool("Удалить")->isEnabled());
  const QRect item = list->visualItemRect(list->item(0));
  EXPECT_EQ(d.EditBox()->geometry().topLeft(), item.topLeft());
  EXPECT_EQ(d.EditBox()->width(), item.width() + 2);
  Type(d.EditBox(), QStringLiteral("Ясень"));
  Key(d.EditBox(), Qt::Key_Return);
  EXPECT_FALSE(d.EditBox()->isVisible());
  EXPECT_TRUE(d.Tool("Удалить")->isEnabled());
  EXPECT_EQ(Shown(d), (std::vector<std::string>{"Ясень", "Сталь 45|ГОСТ 1050", "Дуб", "Бук"}));
  // F4 edits the selected entry in place.
  list->setCurrentRow(2);
  Key(list, Qt::Key_F4);
  ASSERT_TRUE(d.EditBox()->isVisible());
  EXPECT_EQ(d.EditBox()->text(), QStringLiteral("Дуб"));
  // The characters are appended to "Дуб", so the box has to open with the cursor at the end and
  // nothing selected; otherwise the result would not be "Дуб мореный".
  Type(d.EditBox(), QStringLiteral(" мореный"));
  Key(d.EditBox(), Qt::Key_Enter);
  EXPECT_EQ(Model.Items[2], "Дуб мореный");
  // Ctrl+U and Ctrl+D move the entry, which stays selected.
  Key(list, Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(Shown(d)[1], "Дуб мореный");
  EXPECT_EQ(list->currentRow(), 1);
  // The entry stands at row 1 after Ctrl+U, and two moves down take it to row 3, the last of four.
  Key(list, Qt::Key_D, Qt::ControlModifier);
  Key(list, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(Shown(d)[3], "Дуб мореный");
  EXPECT_EQ(list->currentRow(), 3);
  // Del deletes and selects the new last entry.
  Key(list, Qt::Key_Delete);
  EXPECT_EQ(Shown(d), (std::vector<std::string>{"Ясень", "Сталь 45|ГОСТ 1050", "Бук"}));
  // Row 3 was deleted and three entries remain, so the selection falls back to row 2.
  EXPECT_EQ(list->currentRow(), 2);
  // A plain U or D is no command.
  Key(list, Qt::Key_U);
  EXPECT_EQ(Model.Items.size(), 3u);
}

TEST_F(GetMaterialDialogTest, SortUsesTheCollatorWithoutCase) {
  Model.Items = {"б", "А", "в"};
  TFormGetMaterialDialog d(Model);
  // click() works on a dialog that was never shown, as long as the button is enabled.
  d.Tool("Сортировать")->click();
  EXPECT_EQ(Shown(d), (std::vector<std::string>{"А", "б", "в"}));
}

TEST_F(GetMaterialDialogTest, OpenAndSaveThroughTheirKeys) {
  const std::string other = Txt + "a.stmx.stm";
  // Binary mode keeps the CR LF as written on every platform, which the byte comparison after
  // saving relies on.
  std::ofstream(other, std::ios::binary) << "\xCE\xE4\xE8\xED\r\n"; // "Один" in 1251
  TFormGetMaterialDialog d(Model);
  TOpenDialogRequest asked;
  // The hook takes the place of the file dialog: it records the request and returns the chosen
  // path. An empty string means that the user cancelled.
  d.AskOpenFile = [&](const TOpenDialogRequest& r) {
    asked = r;
    return other;
  };
  Key(d.List(), Qt::Key_F3);
  EXPECT_EQ(asked.InitialDir, Txt);
  // The suggested name is the title the list had before the file was opened.
  EXPECT_EQ(asked.FileName, "Материал");
  EXPECT_EQ(asked.Filter, Model.Filter);
  // The bytes are read as code page 1251 and shown as Unicode, with the line end stripped.
  EXPECT_EQ(Shown(d), std::vector<std::string>{"Один"});
  // The opened file gives the list its title, and only the last extension is dropped: "a.stmx.stm"
  // becomes "a.stmx".
  EXPECT_EQ(d.windowTitle(), QStringLiteral("a.stmx"));
  d.AskSaveFile = [&](const TOpenDialogRequest& r) {
    asked = r;
    return Txt + "saved.stm";
  };
  Key(d.List(), Qt::Key_F2);
  EXPECT_EQ(asked.Filter, "Данные для штампа (*.stm)|*.stm");
  // Saving must restore code page 1251 and the closing CR LF, so that loading and saving returns
  // the same bytes.
  EXPECT_EQ(ReadFileBytes(Txt + "saved.stm"), ReadFileBytes(other));
  // Cancelled dialogs change nothing.
  d.AskOpenFile = [](const TOpenDialogRequest&) { return std::string(); };
  Key(d.List(), Qt::Key_F3);
  EXPECT_EQ(Model.Zagolovok, "a.stmx");
}

TEST_F(GetMaterialDialogTest, DoubleClickOrOkChooses) {
  {
    TFormGetMaterialDialog d(Model);
    d.show();
    d.List()->setCurrentRow(1);
    // The signal is emitted by hand in place of a real double click, so no pixel position of the
    // row is needed.
    emit d.List()->itemDoubleClicked(d.List()->item(1));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Model.StrMemo, "Дуб");
  }
  {
    // OK while an entry is edited keeps the edit.
    TFormGetMaterialDialog d(Model);
    d.show();
    d.List()->setCurrentRow(2);
    Key(d.List(), Qt::Key_F4);
    // No Enter follows, so the OK button itself has to store the open edit before it takes the
    // chosen entry.
    d.EditBox()->setText(QStringLiteral("Бук|пропаренный"));
    d.ButtonOk()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Model.StrMemo, "Бук|пропаренный");
  }
  {
    TFormGetMaterialDialog d(Model);
    d.show();
    d.ButtonCancel()->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
}

TEST_F(GetMaterialDialogTest, NothingClippedOrOverlappingAndButtonsCentred) {
  Model.ShowPanel = true;
  TFormGetMaterialDialog d(Model);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(LayoutFaults(&d), std::vector<std::string>{});
  // Both widths are taken before the first resize: the default one and one 157 pixels wider. The
  // height is read inside the loop, so it grows by 40 on each pass.
  for (int width : {d.width(), d.width() + 157}) {
    d.resize(width, d.height() + 40);
    QApplication::processEvents();
    EXPECT_EQ(LayoutFaults(&d), std::vector<std::string>{}) << width;
    const QRect ok = d.ButtonOk()->geometry(), cancel = d.ButtonCancel()->geometry();
    const int parent = d.ButtonOk()->parentWidget()->width();
    // QRect::right() is left + width - 1, hence the + 1. With "ОК" at 100 and 80 wide, right() is
    // 179, and the gap to a cancel button at 210 is 210 - 180 = 30.
    EXPECT_EQ(cancel.left() - (ok.right() + 1), 30);
    // Compares the free space left of "ОК" with that right of "Отмена". An odd remainder cannot be
    // halved, so one pixel of difference is allowed: 111 spare pixels split into 55 and 56.
    EXPECT_LE(std::abs(ok.left() - (parent - (cancel.right() + 1))), 1);
  }
}

} // namespace
} // namespace orv::test
