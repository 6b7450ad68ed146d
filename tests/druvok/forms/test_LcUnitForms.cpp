// Windows translated by a language file: the main window's title, hints and
// list items, the property mapping on a small window of every kind of
// component, the hidden window of the numbered texts, and the language menu
// with the language stored in the settings file.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../base/BaseTestSupport.h"
#include "../../base/forms/QtFormsTestSupport.h"
#include "../LcfTestWriter.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvTexts.h"
#include "druvok/LcUnit.h"
#include "druvok/forms/FormPrint.h"
#include "druvok/forms/GprdatRs.h"
#include "druvok/forms/LcUnit.Forms.h"

namespace orv::druvok {
namespace {

namespace fs = std::filesystem;
using test::BuildModule;
using test::ClassResource;
using test::LcHeader;
using test::TBytes;

// Feeds the translation code with module bytes built in memory, either straight through
// LoadLanguageBytes or written to disk by WriteLcf for a TForm72 that Make creates. Loading only
// selects the texts; TranslateForm then puts them on a window, finding components by name, and
// LoadCommandTexts carries the lists of TFormRes over to the numbered texts. The loaded file,
// Drv().LangCode and the numbered texts are shared by the whole process, so the reset calls run
// before and after each test. Russian is built into the windows, and an untranslated text
// therefore stays Russian.
std::string S(const QString& s) {
  return s.toStdString();
}

// English and Ukrainian; the main window and the numbered texts.
TBytes PrintFile() {
  // Each list of values follows the order of the languages in the header, so the first is for 1033
  // and the second for 1058, and std::nullopt marks a language without a value. NoSuchButton and
  // Font.Name are entries that cannot be applied and must be passed over.
  return BuildModule(
             {{"LCHEADE2", 0, LcHeader(0, {1033, 1058}, {1252, 1251})},
              {"TFORM72", 0,
               ClassResource({{"Form72-Caption", {"Print documents", "Друк документів"}},
                              {"ComboBoxMs-Hint", {"Scale of the image", "Масштаб зображення"}},
                              {"ComboBoxUgol-Items(2)", {"180 deg", "180°"}},
                              {"EditX-Hint", {"X", std::nullopt}},
                              {"NoSuchButton-Caption", {"No", "Ні"}},
                              {"ComboBoxMs-Font.Name", {"Arial", "Arial"}}})},
              {"TFORMRES", 0,
               ClassResource({{"ListBoxRes-Items(0)", {"Printing of documents", "Друк документів"}},
                              {"ListBoxErr-Items(3)", {"Error in the file structure.", "Помилка в структурі файлу."}},
                              {"ListBoxZap-Items(0)", {"Pick the first point", std::nullopt}}})}})
      .Bytes;
}

class LcFormsTest : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::TQtFormsEnvironment::App();
    ResetDrvState();
    ResetCommandTexts();
    char pattern[] = "/tmp/lcforms-XXXXXX";
    // mkdtemp writes the final name over the six X, so pattern has to be a writable array and is
    // read only after the call.
    ASSERT_TRUE(::mkdtemp(pattern));
    FDir = pattern;
    fs::create_directories(FDir / "prog");
  }
  void TearDown() override {
    FForm.reset();
    FPresenter.reset();
    std::error_code ec;
    fs::remove_all(FDir, ec);
    ResetDrvState();
    ResetCommandTexts();
  }
  // Replaces whatever an earlier call wrote, as the name is fixed. The stream is a temporary that
  // closes at the end of its statement, so the file is complete before its path is returned.
  std::string WriteLcf(const TBytes& bytes) {
    const fs::path f = FDir / "prog" / "druvok8.lcf";
    std::ofstream(f, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return f.string();
  }
  // Replaces the presenter before the window, so a test that calls it twice resets FForm in
  // between; otherwise the old window would outlive its presenter. Without an argument the window
  // gets the path of a file that does not exist.
  TForm72& Make(const std::string& lcf = {}) {
    FPresenter = std::make_unique<orv::test::TScriptedPresenter>();
    TForm72Params p{{}, FDir.string(), (FDir / "prog").string(), (FDir / "Druvok80.ini").string()};
    p.LanguageFile = lcf.empty() ? (FDir / "prog" / "none.lcf").string() : lcf;
    FForm = std::make_unique<TForm72>(std::move(p));
    return *FForm;
  }
  static bool HasLanguageMenu(TForm72& f) {
    for (QAction* a : f.MenuSettings->actions())
      if (S(a->text()) == "Язык (Language)") return true;
    return false;
  }

  fs::path FDir;
  std::unique_ptr<orv::test::TScriptedPresenter> FPresenter;
  std::unique_ptr<TForm72> FForm;
};

TEST_F(LcFormsTest, MainWindowTranslated) {
  TForm72& f = Make();
  f.show();
  QApplication::processEvents();
  QApplication::processEvents();
  FPresenter->Shown.clear(); // the message of a missing printer
  const std::string hintX = S(f.EditX->toolTip());
  EXPECT_FALSE(TranslateForm(f)) << "no file loaded";
  ASSERT_EQ(LoadLanguageBytes(PrintFile(), 1058), 1);
  // Loading alone changes no widget: item 2 still has its own text until TranslateForm runs.
  ASSERT_EQ(S(f.ComboBoxUgol->itemText(2)), "180");
  EXPECT_TRUE(TranslateForm(f));
  EXPECT_EQ(S(f.windowTitle()), "Друк документів");
  EXPECT_EQ(S(f.ComboBoxMs->toolTip()), "Масштаб зображення");
  EXPECT_EQ(S(f.ComboBoxUgol->itemText(2)), "180°");
  EXPECT_EQ(S(f.ComboBoxUgol->itemText(1)), "90");
  EXPECT_EQ(S(f.EditX->toolTip()), hintX) << "no translation for Ukrainian";
  EXPECT_EQ(S(f.ComboBoxMs->font().family()), S(QApplication::font().family())) << "Font.Name is not mapped";
  EXPECT_TRUE(FPresenter->Shown.empty()) << "skipped entries show no message";
  // Another language over the first.
  ASSERT_EQ(LoadLanguageBytes(PrintFile(), 1033), 1);
  // Entries are matched by component name and not by the present text, so a window already in
  // Ukrainian can be translated again without being rebuilt.
  EXPECT_TRUE(TranslateForm(f));
  EXPECT_EQ(S(f.windowTitle()), "Print documents");
  EXPECT_EQ(S(f.EditX->toolTip()), "X");
}

// A window with one component of each kind the mapping knows.
class TTestForm : public QWidget {
public:
  // The object names are the first half of the keys in the file, up to the hyphen. All texts start
  // out Russian, so a text the mapping missed is easy to tell from a translated one.
  TTestForm() {
    setObjectName("TestForm");
    SetFormClass(*this, "TTestForm");
    setWindowTitle("Окно");
    Label1 = new QLabel("Метка", this);
    Label1->setObjectName("Label1");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setPlainText("ноль\nодин\nдва\nтри");
    Tree1 = new QTreeWidget(this);
    Tree1->setObjectName("Tree1");
    Tree1->setHeaderLabels({"Имя", "Размер", "Дата"});
    Menu1 = new QMenu("Файл", this);
    Menu1->setObjectName("Menu1");
    Menu1->addAction("Открыть");
    Menu1->addAction("Закрыть");
    Tabs1 = new QTabWidget(this);
    Tabs1->setObjectName("Tabs1");
    Tabs1->addTab(new QWidget, "Первая");
    Tabs1->addTab(new QWidget, "Вторая");
    Group1 = new QGroupBox("Группа", this);
    Group1->setObjectName("Group1");
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->addItems({"а", "б"});
    Action1 = new QAction("Действие", this);
    Action1->setObjectName("Action1");
  }
  QLabel* Label1;
  QPlainTextEdit* Memo1;
  QTreeWidget* Tree1;
  QMenu* Menu1;
  QTabWidget* Tabs1;
  QGroupBox* Group1;
  QListWidget* List1;
  QAction* Action1;
};

TEST_F(LcFormsTest, PropertyMappingOnEveryKindOfComponent) {
  // Indexes are written in angle or in round brackets, and both count from 0. Group1-Caption
  // stands only in TFORM, so it shows that the ancestor's resource is read at all. Entries with an
  // index past the end, and those for Font, Tag or Caption.Sub, must leave the window as it is.
  const TBytes file =
      BuildModule(
          {{"LCHEADER", 0, LcHeader(1, {1033})},
           // The ancestor's entries come first, the window's own override them.
           {"TFORM", 0, ClassResource({{"Label1-Caption", {"from the ancestor"}}, {"Group1-Caption", {"Group"}}})},
           {"TTESTFORM", 0,
            ClassResource({{"testform-Caption", {"Window"}},
                           {"Label1-Caption", {"Label"}},
                           {"LABEL1-Hint", {"A label"}},
                           {"Memo1-Lines(2)", {"two"}},
                           {"Memo1-Lines(4)", {"past the end"}},
                           {"Tree1-Columns<1>.Caption", {"Size"}},
                           {"Tree1-Columns<2>", {"Date"}},
                           {"Tree1-Columns<3>.Caption", {"past the end"}},
                           {"Menu1-Caption", {"File"}},
                           {"Menu1-Items<1>.Caption", {"Close"}},
                           {"Menu1-Items<0>.Hint", {"Opens a file"}},
                           {"Tabs1-Tabs<1>.Caption", {"Second"}},
                           {"Tabs1-Tabs(0)", {"First"}},
                           {"Tabs1-Tabs<0>.Font", {"Arial"}},
                           {"List1-Items(1)", {"b"}},
                           {"Action1-Caption", {"Action"}},
                           {"Action1-Tag", {"7"}},
                           {"Label1-Caption.Sub", {"deeper"}}})}})
          .Bytes;
  ASSERT_EQ(LoadLanguageBytes(file, 1033), 1);
  TTestForm w;
  EXPECT_TRUE(TranslateForm(w));
  EXPECT_EQ(S(w.windowTitle()), "Window") << "the window's name, letter case ignored";
  EXPECT_EQ(S(w.Label1->text()), "Label");
  EXPECT_EQ(S(w.Label1->toolTip()), "A label");
  // Lines(2) replaces the third of four lines, and Lines(4) neither changes a line nor adds a
  // fifth.
  EXPECT_EQ(S(w.Memo1->toPlainText()), "ноль\nодин\ntwo\nтри") << "lines count from 0";
  EXPECT_EQ(S(w.Tree1->headerItem()->text(0)), "Имя");
  EXPECT_EQ(S(w.Tree1->headerItem()->text(1)), "Size");
  EXPECT_EQ(S(w.Tree1->headerItem()->text(2)), "Date");
  EXPECT_EQ(S(w.Menu1->title()), "File");
  EXPECT_EQ(S(w.Menu1->actions()[0]->text()), "Открыть");
  EXPECT_EQ(S(w.Menu1->actions()[0]->toolTip()), "Opens a file");
  EXPECT_EQ(S(w.Menu1->actions()[1]->text()), "Close");
  EXPECT_EQ(S(w.Tabs1->tabText(0)), "First");
  EXPECT_EQ(S(w.Tabs1->tabText(1)), "Second");
  EXPECT_EQ(S(w.Group1->title()), "Group");
  EXPECT_EQ(S(w.List1->item(0)->text()), "а");
  EXPECT_EQ(S(w.List1->item(1)->text()), "b");
  EXPECT_EQ(S(w.Action1->text()), "Action");
}

TEST_F(LcFormsTest, TextWindowTranslatedUnlessTheLanguageIsRussian) {
  // The Ukrainian file stays loaded for the whole test and only LangCode changes, so the first
  // half shows that the code for Russian is enough to keep the window's own texts.
  ASSERT_EQ(LoadLanguageBytes(PrintFile(), 1058), 1);
  {
    Drv().LangCode = RussianLangCode;
    TFormRes res(nullptr);
    EXPECT_EQ(S(res.ListBoxRes->item(0)->text()), "Печать документов");
    res.LoadCommandTexts();
    EXPECT_EQ(GetCommandText(0), "Печать документов");
  }
  Drv().LangCode = 1058;
  // The constructor already translates the lists, while the numbered texts wait for
  // LoadCommandTexts; a change of language therefore needs both steps.
  TFormRes res(nullptr);
  EXPECT_EQ(S(res.ListBoxRes->item(0)->text()), "Друк документів");
  EXPECT_EQ(GetCommandText(0), "Печать документов") << "until the texts are loaded";
  res.LoadCommandTexts();
  EXPECT_EQ(GetCommandText(0), "Друк документів");
  EXPECT_EQ(GetCommandText(1), "ОК");
  // Error numbers are not list positions: error 9 reads item 3 of ListBoxErr.
  EXPECT_EQ(GetErrorText(9), "Помилка в структурі файлу.");
  EXPECT_EQ(GetErrorText(10), "Нет указанного файла.");
  EXPECT_EQ(GetPromptText(1), "Укажите первую габаритную точку") << "no Ukrainian prompt";
  EXPECT_EQ(GetErrorText(5), "");
  EXPECT_EQ(GetErrorText(13), "");
}

TEST_F(LcFormsTest, LanguageMenuFromTheFileAndTheStoredLanguage) {
  // Has to be on disk before Make, since the window takes the stored language while it is being
  // constructed.
  std::ofstream(FDir / "Druvok80.ini") << "[Принтер]\r\nЯзык=1058\r\n";
  TForm72& f = Make(WriteLcf(PrintFile()));
  ASSERT_TRUE(f.MenuLanguage);
  EXPECT_TRUE(HasLanguageMenu(f));
  const QList<QAction*> items = f.MenuLanguage->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(S(items[0]->text()), "English");
  EXPECT_EQ(S(items[1]->text()), "Українська");
  EXPECT_EQ(items[0]->data().toInt(), 1033);
  EXPECT_EQ(items[1]->data().toInt(), 1058);
  for (QAction* a : items) {
    EXPECT_TRUE(a->isCheckable());
    // The exclusive group is what unchecks items[1] when items[0] is triggered below.
    ASSERT_TRUE(a->actionGroup());
    EXPECT_TRUE(a->actionGroup()->isExclusive());
  }
  EXPECT_FALSE(items[0]->isChecked());
  EXPECT_TRUE(items[1]->isChecked());
  // The stored language shows from the start.
  EXPECT_EQ(Drv().LangCode, 1058);
  EXPECT_EQ(S(f.ComboBoxMs->toolTip()), "Масштаб зображення");
  f.show();
  QApplication::processEvents();
  // On showing, the window puts a prefix before the translated caption; the change of language
  // below sets the caption alone.
  EXPECT_EQ(S(f.windowTitle()), "Орвел-Друк документів");

  // trigger runs the connected slots at once, so the language code, the window and the numbered
  // texts can be checked without processing events.
  items[0]->trigger();
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_FALSE(items[1]->isChecked());
  EXPECT_EQ(Drv().LangCode, 1033);
  EXPECT_EQ(S(f.ComboBoxMs->toolTip()), "Scale of the image");
  EXPECT_EQ(S(f.windowTitle()), "Print documents");
  EXPECT_EQ(GetCommandText(0), "Printing of documents");
  EXPECT_EQ(LcResourceString(1, "own"), "own");
  FPresenter->Press = "Да";
  ASSERT_TRUE(f.close());
  std::ifstream in(FDir / "Druvok80.ini", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(bytes.find("Язык=1033"), std::string::npos) << bytes;
}

TEST_F(LcFormsTest, StoredLanguageNotInTheFileChecksTheFirst) {
  std::ofstream(FDir / "Druvok80.ini") << "[Принтер]\r\nЯзык=1049\r\n";
  TForm72& f = Make(WriteLcf(PrintFile()));
  ASSERT_TRUE(f.MenuLanguage);
  // 1049 is not among 1033 and 1058, so the mark falls on English, yet no language is loaded: the
  // check mark and the language in use can differ.
  EXPECT_TRUE(f.MenuLanguage->actions()[0]->isChecked());
  EXPECT_EQ(S(f.ComboBoxMs->toolTip()), "Масштаб текущего изображения") << "Russian: nothing translated";
  EXPECT_EQ(LoadedLanguageFile(), nullptr);
}

TEST_F(LcFormsTest, NoUsableLanguageFileNoLanguageMenu) {
  // Each case breaks a different condition. PrintFile shows that a resource may be called
  // LCHEADE2, so in the second case it is the start of the header's data that rules the file out.
  const std::vector<std::pair<const char*, TBytes>> files = {
      {"not a module", TBytes(200, 'x')},
      {"header starting with LCHEADE2", BuildModule({{"LCHEADE2", 0, LcHeader(0, {1033}, {1252}, "LCHEADE2")}}).Bytes},
      {"header of 15 bytes", BuildModule({{"LCHEADER", 0, TBytes(15, 'L')}}).Bytes},
      {"no languages", BuildModule({{"LCHEADER", 0, LcHeader(0, {})}}).Bytes},
  };
  for (const auto& [what, bytes] : files) {
    TForm72& f = Make(WriteLcf(bytes));
    EXPECT_FALSE(f.MenuLanguage) << what;
    EXPECT_FALSE(HasLanguageMenu(f)) << what;
    // Without this the next Make would replace the presenter while the old window still exists.
    FForm.reset();
  }
  TForm72& f = Make();
  EXPECT_FALSE(HasLanguageMenu(f)) << "no file";
}

} // namespace
} // namespace orv::druvok
