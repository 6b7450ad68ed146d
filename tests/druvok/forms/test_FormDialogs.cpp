// The small dialogs of the print program offscreen: the folder grid with
// its hints and browser, the numbering dialog's values, font list and help,
// the dialogs in another language, the about box and the tree view's sorting.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>

#include "../../base/forms/QtFormsTestSupport.h"
#include "../LcfTestWriter.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvTexts.h"
#include "druvok/LcUnit.h"
#include "druvok/forms/FormDialogs.h"

namespace orv::druvok {
namespace {

// Gives the dialog tests a Qt application and a clean start. Settings, command texts and the
// loaded language are global, so they are reset around every test, and a language left behind
// would otherwise change the captions the next test compares. The dialogs are driven directly
// through their public widgets and callbacks.
class FormDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    // The application has to exist before a test builds its first widget.
    orv::test::TQtFormsEnvironment::App();
    ResetDrvState();
    ResetCommandTexts();
  }
  void TearDown() override {
    // The loaded module is released as well as the state reset: the language test leaves its
    // module loaded when it ends.
    FreeLanguageFile();
    ResetDrvState();
  }
};

TEST_F(FormDialogs, TheFolderGridShortensLongFoldersAndBrowses) {
  TDrvFolders f;
  f.Dirs[frSheets] = "/short";
  // Long enough to overflow the 347 pixel column checked below, while "/short" fits. The pair
  // covers both branches of the shortening.
  f.Dirs[frFonts] = "/very/long/folder/name/that/goes/on/and/on/and/on/far/beyond/the/width/of/its/cell/fonts";
  TFormPath d(f);
  EXPECT_EQ(d.windowTitle().toStdString(), "Настройка путей к рабочим файлам");
  EXPECT_EQ(d.StringGrid1->columnWidth(0), 309);
  EXPECT_EQ(d.StringGrid1->columnWidth(1), 347);
  EXPECT_EQ(d.StringGrid1->horizontalHeaderItem(0)->text().toStdString(), "Типы файлов");
  EXPECT_EQ(d.StringGrid1->item(frFonts, 0)->text().toStdString(), "Шрифты(.bsf)");
  EXPECT_TRUE(d.StringGrid1->item(frFonts, 0)->font().bold());
  EXPECT_EQ(d.StringGrid1->item(frSheets, 1)->text().toStdString(), "/short");
  EXPECT_TRUE(d.StringGrid1->item(frSheets, 1)->toolTip().isEmpty()) << "a folder that fits has no hint";
  const QTableWidgetItem* fonts = d.StringGrid1->item(frFonts, 1);
  // The cell holds a shortened text with "..." in it, so the full folder can be read from the hint
  // but not from the cell.
  EXPECT_NE(fonts->text().toStdString(), f.Dirs[frFonts]);
  EXPECT_NE(fonts->text().toStdString().find("..."), std::string::npos);
  EXPECT_EQ(fonts->toolTip().toStdString(), f.Dirs[frFonts]);
  std::string caption;
  // Stands in for the folder chooser, which would block the test. The result comes back through
  // the folder reference, and true means that a folder was chosen.
  d.SelectDirectory = [&](const std::string& c, std::string& folder) {
    caption = c;
    folder = "/chosen";
    return true;
  };
  // Browse works on the current row, so the cell is selected first. The row's name also ends the
  // chooser's caption, after the window title and " - ".
  d.StringGrid1->setCurrentCell(frTexts, 1);
  d.Browse();
  EXPECT_EQ(caption, "Настройка путей к рабочим файлам - Текстовые документы(.txt)");
  EXPECT_EQ(d.Folders().Dirs[frTexts], "/chosen");
  d.CheckBoxSave->setChecked(false);
  // The tick is expected in the result after accept, so the box is changed before it.
  d.accept();
  EXPECT_FALSE(d.Folders().Remember);
}

TEST_F(FormDialogs, TheNumberingDialogStoresWholeSizesOnly) {
  TSheetNumbering n;
  n.FontSize = 10;
  n.NumberEmptySheets = 0;
  TDrvSettings s;
  // A whole number is taken as typed. "12,5" and "abc" both end as 8, not as the 10 handed in, so
  // refused text falls back to a fixed size and not to the previous one.
  for (auto [text, size] : {std::pair{"14", 14}, {"12,5", 8}, {"abc", 8}}) {
    TFormNomerL d(NumberingOf(n));
    EXPECT_EQ(d.windowTitle().toStdString(), "Номера листов");
    // The box has the opposite sense of the field: NumberEmptySheets 0 shows as ticked.
    EXPECT_TRUE(d.CheckBox1->isChecked()) << "ticked: empty sheets are not numbered";
    d.ComboBoxSize->setEditText(QString::fromUtf8(text));
    d.accept();
    EXPECT_EQ(d.Result().FontSize, size) << text;
  }
  // Cancel changes nothing.
  TSheetNumbering before = n;
  // Queued before the call because ShowNumberingDialog blocks in its own event loop. The timer
  // fires inside that loop and rejects the visible dialog, which lets the call return false.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
  });
  EXPECT_FALSE(ShowNumberingDialog(n, s, nullptr));
  EXPECT_EQ(n.FontSize, before.FontSize);
  EXPECT_EQ(n.NumberEmptySheets, before.NumberEmptySheets);
}

TEST_F(FormDialogs, TheNumberingFontListHoldsScalableLatinAndCyrillicFontsOnly) {
  TFormNomerL d(TDrvNumbering{});
  ASSERT_GT(d.FontComboBox1->count(), 0) << "the test fonts write both";
  // This loop shows that nothing unsuitable is listed, the next one that nothing suitable is left
  // out. Together they tie the list to IsNumberingFontFamily in both directions.
  for (int i = 0; i < d.FontComboBox1->count(); ++i)
    EXPECT_TRUE(IsNumberingFontFamily(d.FontComboBox1->itemText(i))) << d.FontComboBox1->itemText(i).toStdString();
  // Every family of the system that passes is listed.
  for (const QString& family : QFontDatabase::families())
    if (IsNumberingFontFamily(family)) EXPECT_GE(d.FontComboBox1->findText(family), 0) << family.toStdString();
  EXPECT_FALSE(IsNumberingFontFamily("No such font family"));
}

TEST_F(FormDialogs, HelpGoesThroughTheHookAndIsOffWithoutOne) {
  std::vector<int32_t> shown;
  {
    TFormNomerL d(TDrvNumbering{});
    EXPECT_EQ(d.property("helpContext").toInt(), 22);
    EXPECT_EQ(d.BitBtnHelp->text().toStdString(), "Справка");
    d.show();
    EXPECT_FALSE(d.BitBtnHelp->isEnabled()) << "no help hook";
    d.hide();
    // The hook is set while the dialog is hidden, and the button is looked at after the next
    // showing, as it was without a hook.
    d.OnHelp = [&](int32_t c) { shown.push_back(c); };
    d.show();
    ASSERT_TRUE(d.BitBtnHelp->isEnabled());
    d.BitBtnHelp->click();
    EXPECT_TRUE(d.isVisible()) << "help leaves the dialog open";
  }
  {
    TFormPath d(TDrvFolders{});
    EXPECT_EQ(d.property("helpContext").toInt(), 1019);
    auto* f1 = d.findChild<QShortcut*>();
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->key(), QKeySequence(QKeySequence::HelpContents));
    // The list compared at the end holds 1019 once, which proves that this first activation
    // reported nothing.
    emit f1->activated(); // without a hook: nothing
    d.OnHelp = [&](int32_t c) { shown.push_back(c); };
    emit f1->activated();
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{22, 1019}));
}

TEST_F(FormDialogs, TheDialogsComeUpInTheChosenLanguageButNotInRussian) {
  using test::BuildModule;
  using test::ClassResource;
  using test::LcHeader;
  // The module holds a header for language 1033 and one resource per dialog, named by the class in
  // capitals. Its entries are keyed by component and property.
  const test::TBytes file = BuildModule({{"LCHEADER", 0, LcHeader(1, {1033})},
                                         {"TFORMPATH", 0,
                                          ClassResource({{"FormPath-Caption", {"Working folders"}},
                                                         {"CheckBoxSave-Caption", {"Remember the last folder"}}})},
                                         {"TFORMNOMERL", 0,
                                          ClassResource({{"FormNomerL-Caption", {"Sheet numbers"}},
                                                         {"ComboBox1-Items(1)", {"At the top"}},
                                                         {"BitBtnHelp-Caption", {"Help"}}})}})
                                .Bytes;
  ASSERT_EQ(LoadLanguageBytes(file, 1033), 1);
  // Loading the module and choosing the language are separate steps, and the dialogs read the code
  // when they are built.
  Drv().LangCode = 1033;
  {
    TFormPath path(TDrvFolders{});
    EXPECT_EQ(path.windowTitle().toStdString(), "Working folders");
    EXPECT_EQ(path.CheckBoxSave->text().toStdString(), "Remember the last folder");
    TFormNomerL nomer(TDrvNumbering{});
    EXPECT_EQ(nomer.windowTitle().toStdString(), "Sheet numbers");
    // Only item 1 is translated in the module, so item 0 keeps its built-in Russian text.
    EXPECT_EQ(nomer.ComboBox1->itemText(0).toStdString(), "Внизу листа");
    EXPECT_EQ(nomer.ComboBox1->itemText(1).toStdString(), "At the top");
    EXPECT_EQ(nomer.BitBtnHelp->text().toStdString(), "Help");
  }
  // The module stays loaded here. The Russian code alone brings back the built-in texts.
  Drv().LangCode = RussianLangCode;
  TFormPath path(TDrvFolders{});
  EXPECT_EQ(path.windowTitle().toStdString(), "Настройка путей к рабочим файлам");
  TFormNomerL nomer(TDrvNumbering{});
  EXPECT_EQ(nomer.windowTitle().toStdString(), "Номера листов");
}

TEST_F(FormDialogs, TheAboutBoxWithoutVersionTextAndWithTheProgramsOwn) {
  TFormHelp d("", "01.02.2026");
  EXPECT_EQ(d.windowTitle().toStdString(), "О программе");
  EXPECT_EQ(d.LabelVer->text().toStdString(), "Версия файла  ");
  EXPECT_EQ(d.LabelDate->text().toStdString(), "Дата  01.02.2026");

  TFormHelp program;
  EXPECT_EQ(program.LabelVer->text().toStdString(), "Версия файла  8.0.0.1");
  // The date is the modification day of the running executable, here the test program, so it is
  // computed and not written out.
  const QFileInfo file(QCoreApplication::applicationFilePath());
  EXPECT_EQ(program.LabelDate->text(), "Дата  " + file.lastModified().date().toString("dd.MM.yyyy"));
}

TEST_F(FormDialogs, TheTreeViewSortsByTextOrHandler) {
  THETreeView t;
  auto* b = new QTreeWidgetItem(&t, QStringList{"б"});
  new QTreeWidgetItem(&t, QStringList{"а"});
  new QTreeWidgetItem(b, QStringList{"z"});
  new QTreeWidgetItem(b, QStringList{"Z"});
  new QTreeWidgetItem(b, QStringList{"a"});
  auto texts = [](QTreeWidgetItem* parent) {
    std::string s;
    for (int i = 0; i < parent->childCount(); ++i)
      s += parent->child(i)->text(0).toStdString() + " ";
    return s;
  };
  // Sorting by data needs OnCompare. Without it the items stay in the order of insertion.
  t.SetSortType(THETreeView::stData); // no handler: nothing happens
  EXPECT_EQ(texts(t.invisibleRootItem()), "б а ");
  t.SetSortType(THETreeView::stText);
  EXPECT_EQ(texts(t.invisibleRootItem()), "а б ");
  // After the text sort "а" is at 0 and "б" at 1, so the item with the children is now the second
  // one.
  QTreeWidgetItem* kids = t.topLevelItem(1);
  // How "z" and "Z" are ordered depends on the locale, so the expected order comes from the same
  // kind of comparison instead of a fixed list. It also shows that the sort reaches the children.
  std::vector<QString> want = {"a", "z", "Z"};
  std::sort(want.begin(), want.end(),
            [](const QString& x, const QString& y) { return QString::localeAwareCompare(x, y) < 0; });
  EXPECT_EQ(texts(kids), (want[0] + " " + want[1] + " " + want[2] + " ").toStdString());
  // The arguments are swapped, which gives descending order. With stBoth the handler decides over
  // the text, so "б" comes first again.
  t.OnCompare = [](QTreeWidgetItem* x, QTreeWidgetItem* y) { return QString::compare(y->text(0), x->text(0)); };
  t.SetSortType(THETreeView::stBoth);
  EXPECT_EQ(texts(t.invisibleRootItem()), "б а ");
}

} // namespace
} // namespace orv::druvok
