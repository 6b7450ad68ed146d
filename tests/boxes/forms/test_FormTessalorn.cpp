// The main window of Tessalorn8 on Qt's offscreen platform, never shown (so
// the preview, an OpenGL view, is not opened): the drawer commands, the
// editing panel, deleting, saving and the state file at closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../base/BaseTestSupport.h"
#include "TessalornFormsSupport.h"
#include "base/FileDialogTable.h"
#include "base/OrvParams.Paths.h"
#include "base/OrvParams.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/FormTessalorn.h"
#include "boxes/forms/FrameBoxParams.h"
#include "boxes/forms/FrameBoxParamsBoard.h"
#include "boxes/forms/FrameBoxParamsStandart.h"
#include "formats/XBSFormat.h"

namespace orv {
namespace {

// Gives each test a temporary program folder, file dialogs answered from OpenAnswer and
// SaveAnswer, and no state file left from an earlier run. The program folder, the dialog runner
// and the settings belong to the process, so TearDown undoes them. A test makes its window itself,
// mostly through Open, after any file the window reads at its start has been written.
class MainWindow : public ::testing::Test {
protected:
  void SetUp() override {
    test::TestApp();
    TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
    ASSERT_TRUE(FDir.isValid());
    // Settings of the test's own: a folder "Settings" beside the program.
    std::filesystem::create_directories(Path("prog/Settings"));
    // Set before the settings holder is made, so that the holder works in the test's folder.
    TOvFolders::SetProgramFolder(Path("prog") + "/");
    FSettings = std::make_unique<TOvParamsHolder>();
    FOldRunner = TFileDialogTable::SetRunner(Runner());
    // The window reads its recent files from here when it is made; a file left over would change
    // what the tests find.
    std::filesystem::remove(TFrmTessalorn::StateFileName());
  }
  void TearDown() override {
    // The window goes first, while the settings, the runner and the program folder it works with
    // are still in place.
    Form.reset();
    TFileDialogTable::SetRunner(FOldRunner);
    std::filesystem::remove(TFrmTessalorn::StateFileName());
    FSettings.reset();
    TOvFolders::SetProgramFolder("");
  }
  std::string Path(const char* name) const { return FDir.filePath(QString::fromUtf8(name)).toStdString(); }

  TFileDialogRunner Runner() {
    TFileDialogRunner r;
    // An empty OpenAnswer plays the user's Cancel. The call is counted before that, so a cancelled
    // dialog counts too.
    r.Open = [this](const std::string&, const std::string&, const std::string&, std::string& f, bool) {
      ++OpenDialogs;
      if (OpenAnswer.empty()) return false;
      f = OpenAnswer;
      return true;
    };
    // Like Open, an empty SaveAnswer is a Cancel. The title is noted in both cases, so SaveTitles
    // tells how often the program asked for a name.
    r.Save = [this](const std::string& title, const std::string&, const std::string&, std::string& f, int32_t) {
      SaveTitles.push_back(title);
      if (SaveAnswer.empty()) return false;
      f = SaveAnswer;
      return true;
    };
    return r;
  }

  // A library file of drawers of the kinds and names, in this order.
  std::string WriteLibrary(const char* name, const std::vector<std::pair<char, std::string>>& boxes) {
    // 'B' makes a shelf, 'S' a metal system and any other letter a standard drawer. Inserting at
    // Count() appends, which keeps the order given.
    TBoxesLibrary lib;
    for (const auto& [kind, boxName] : boxes) {
      TBoxParamsCustom& b = kind == 'B' ? lib.InsertBox(lib.Count(), [] { return std::make_unique<TBoxParamsBoard>(); })
                            : kind == 'S'
                                ? lib.InsertBox(lib.Count(), [] { return std::make_unique<TBoxParamsSys>(); })
                                : lib.InsertBox(lib.Count(), [] { return std::make_unique<TBoxParamsStandart>(); });
      b.FName = boxName;
    }
    const std::string file = Path(name);
    lib.SaveToFile(file);
    return file;
  }
  // A second call in one test replaces the window without close(), so unsaved changes in the old
  // one raise no question.
  void Open(const std::string& file) {
    Form = std::make_unique<TFrmTessalorn>();
    ASSERT_TRUE(Form->LoadLibrary(file));
  }
  // What the drop-down list shows, while LibraryNames reads the library itself; a test compares
  // both where the two could part.
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (int i = 0; i < Form->ComboBoxList->count(); ++i)
      n.push_back(Form->ComboBoxList->itemText(i).toStdString());
    return n;
  }
  std::string Selected() const { return Form->ComboBoxList->currentText().toStdString(); }
  // The place of the selected drawer counted from 1, then the number of drawers; "0 / 0" for an
  // empty library.
  std::string Position() const { return Form->LabelBoxIsBox->text().toStdString(); }
  std::vector<std::string> LibraryNames() const {
    std::vector<std::string> n;
    for (int32_t i = 0; i < Form->Library().Count(); ++i)
      n.push_back(Form->Library().Items(i).FName);
    return n;
  }

  QTemporaryDir FDir;
  TFileDialogRunner FOldRunner;
  std::unique_ptr<TOvParamsHolder> FSettings;
  std::unique_ptr<TFrmTessalorn> Form;
  std::string OpenAnswer, SaveAnswer;
  std::vector<std::string> SaveTitles;
  int OpenDialogs = 0;
};

TEST_F(MainWindow, LayoutCommandsAndToolBar) {
  Form = std::make_unique<TFrmTessalorn>();
  EXPECT_EQ(Form->size(), QSize(752, 724));
  EXPECT_FALSE(Form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(Form->windowTitle().toStdString(), "Тесселорн 8");
  EXPECT_EQ(Position(), "0 / 0");
  EXPECT_EQ(Form->FrameBoxesParams()->objectName(), "FFrameBoxesParams");
  EXPECT_FALSE(Form->Editing());
  // Each command with its caption and its key, so that a changed shortcut fails under the caption
  // it belongs to.
  struct {
    QAction* Action;
    const char* Caption;
    QKeySequence Key;
  } table[] = {
      {Form->aNewLib, "Новая", QKeySequence("Ctrl+N")},
      {Form->aOpenLib, "Открыть...", QKeySequence("Ctrl+O")},
      {Form->aSaveLib, "Сохранить", QKeySequence("Ctrl+S")},
      {Form->aSaveAsLib, "Сохранить как...", QKeySequence("Shift+Ctrl+S")},
      {Form->aAddSys, "Добавить ящик \"Система Box\"", QKeySequence("Ctrl+1")},
      {Form->aAddStandart, "Добавить ящик \"Направляющие\"", QKeySequence("Ctrl+2")},
      {Form->aAddKorob, "Добавить ящик \"Короб\"", QKeySequence("Ctrl+3")},
      {Form->aAddBoard, "Добавить ящик \"Выдвижная полка\"", QKeySequence("Ctrl+4")},
      {Form->aMakeCopy, "Создать копию", QKeySequence("Ctrl+D")},
      {Form->aDelete, "Удалить", QKeySequence("Ctrl+Del")},
      {Form->aEdit, "Редактировать", QKeySequence("Ctrl+R")},
      {Form->aPreview, "Предварительный просмотр", QKeySequence("Ctrl+W")},
      {Form->aGetHelp, "Вызов справки", QKeySequence("F1")},
  };
  for (const auto& row : table) {
    EXPECT_EQ(row.Action->text().toStdString(), row.Caption);
    EXPECT_EQ(row.Action->shortcut(), row.Key) << row.Caption;
  }
  EXPECT_FALSE(Form->aGetHelp->isEnabled());
  EXPECT_FALSE(Form->aSaveLib->isEnabled());
  EXPECT_FALSE(Form->aDelete->isEnabled());
  // The command is hidden, but its Ctrl+3 still has to work, as the shortcut test further down
  // checks.
  EXPECT_FALSE(Form->aAddKorob->isVisible());
  std::vector<QAction*> bar;
  // Separators become null pointers, so the comparison covers their places as well as the order of
  // the commands.
  for (QAction* a : Form->ToolBar->actions())
    bar.push_back(a->isSeparator() ? nullptr : a);
  const std::vector<QAction*> order{Form->aNewLib, nullptr,          Form->aOpenLib, Form->aSaveLib,
                                    nullptr,       Form->aAddNewBox, Form->aDelete,  Form->aMakeCopy,
                                    Form->aEdit,   nullptr,          Form->aPreview};
  EXPECT_EQ(bar, order);
}

TEST_F(MainWindow, AddingAShelfAndCopyingPutTheNewDrawerAfterTheSelectedOneAndStartEditing) {
  Open(WriteLibrary("a.bbb", {{'B', "Новый ящик"}, {'B', "Полка"}, {'S', "Я"}}));
  Form->ComboBoxList->setCurrentIndex(0);
  Form->aAddBoard->trigger();
  // The plain name is taken, so the new shelf gets the first free number. It stands at index 1,
  // right after the selected drawer, not at the end.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Новый ящик", "Новый ящик1", "Полка", "Я"}));
  EXPECT_EQ(Selected(), "Новый ящик1");
  EXPECT_TRUE(Form->Editing());
  EXPECT_EQ(Form->EditBoxName->text().toStdString(), "Новый ящик1");
  EXPECT_TRUE(Form->FrameBoxesParams()->EnabledBox());
  EXPECT_FALSE(Form->aDelete->isEnabled());
  EXPECT_FALSE(Form->aAddBoard->isEnabled()) << "no adding while editing";
  // The working drawer must be of the kind that the command names, not just any drawer.
  EXPECT_TRUE(dynamic_cast<TBoxParamsBoard*>(Form->ActiveParams()));

  // Cancel on the just-added drawer removes it and selects the one before.
  Form->ButtonCancel->click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Новый ящик", "Полка", "Я"}));
  EXPECT_EQ(Selected(), "Новый ящик");
  EXPECT_FALSE(Form->Editing());
  EXPECT_FALSE(Form->FrameBoxesParams()->EnabledBox());

  Form->ComboBoxList->setCurrentIndex(1);
  Form->aMakeCopy->trigger();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Новый ящик", "Полка", "Полка копия", "Я"}));
  EXPECT_EQ(Selected(), "Полка копия");
  // The copy of the drawer at index 1 goes to index 2, which is shown as place 3 of 4.
  EXPECT_EQ(Position(), "3 / 4");
  EXPECT_TRUE(Form->Editing());
}

TEST_F(MainWindow, CancelOnAnExistingDrawerKeepsItUnchanged) {
  Open(WriteLibrary("a.bbb", {{'B', "Полка"}}));
  // Copied as a number, since the library's own drawer is compared with it after the cancel.
  const double before = Form->Library().Items(0).FOffsetTop;
  Form->aEdit->trigger();
  ASSERT_TRUE(Form->Editing());
  Form->EditBoxName->setText("Шкаф");
  // The pages work on a drawer apart from the library's, so this change must vanish with Cancel
  // and never reach Items(0).
  Form->FrameBoxesParams()->Params()->FOffsetTop = before + 5;
  Form->ButtonCancel->click();
  EXPECT_EQ(LibraryNames(), std::vector<std::string>{"Полка"});
  EXPECT_EQ(Form->Library().Items(0).FOffsetTop, before);
  EXPECT_EQ(Selected(), "Полка");
  EXPECT_EQ(Form->ActiveParams()->FName, "Полка");
}

TEST_F(MainWindow, SaveRefusesATakenNameKeepsARenameAndShowsBadNumbersOnce) {
  test::TScriptedPresenter p;
  Open(WriteLibrary("a.bbb", {{'B', "Полка"}, {'B', "Полка копия"}}));
  Form->ComboBoxList->setCurrentIndex(0);
  // A copy always proposes the name with "копия" and does not look for a free one, so here the
  // proposal is already taken and saving must refuse it.
  Form->aMakeCopy->trigger();
  ASSERT_EQ(Form->EditBoxName->text().toStdString(), "Полка копия");
  Form->ButtonSave->click();
  ASSERT_EQ(p.Shown.size(), 1u);
  EXPECT_EQ(p.Shown[0].pszContent, "Ящик с таким наименованием уже существует.\rИзмените наименование.");
  EXPECT_TRUE(Form->Editing());

  // A name that differs only in letter case is taken too; its own is free.
  Form->EditBoxName->setText("ПОЛКА");
  EXPECT_FALSE(Form->ApplyBoxEdit());
  Form->ButtonCancel->click();
  // The refusal of "ПОЛКА" may have added a message; the list is emptied so that the checks below
  // count only their own.
  p.Shown.clear();
  Form->ComboBoxList->setCurrentIndex(0);
  Form->aEdit->trigger();
  Form->EditBoxName->setText("Шкаф");
  // Apply takes the edit into the working drawer only; the library gets it with the save button
  // below.
  Form->ButtonApply->click();
  EXPECT_TRUE(Form->Editing()) << "Применить stays in editing";
  EXPECT_EQ(Form->ActiveParams()->FName, "Шкаф") << "the pages' apply keeps the new name";
  EXPECT_EQ(Form->Library().Items(0).FName, "Полка") << "the library changes only on Сохранить";
  Form->ButtonSave->click();
  EXPECT_TRUE(p.Shown.empty());
  EXPECT_FALSE(Form->Editing());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Шкаф", "Полка копия"}));
  EXPECT_EQ(LibraryNames(), (std::vector<std::string>{"Шкаф", "Полка копия"}));
  EXPECT_EQ(Selected(), "Шкаф");

  Form->aEdit->trigger();
  auto* adapter = dynamic_cast<TBoxesFrameAdapterBoard*>(Form->FrameBoxesParams()->CurrentAdapter());
  ASSERT_TRUE(adapter);
  // Two bad numbers on the same page, yet the save must show a single message and stay in editing.
  adapter->GetFrame()->EditY1Min->setText("x1");
  adapter->GetFrame()->EditY2Min->setText("y2");
  Form->ButtonSave->click();
  ASSERT_EQ(p.Shown.size(), 1u);
  EXPECT_EQ(p.Shown[0].pszContent, "Некорректный ввод параметров");
  EXPECT_TRUE(Form->Editing());
}

TEST_F(MainWindow, DeleteKeepsThePositionGoesToTheFirstPastTheEndAndNoKeepsAll) {
  test::TScriptedPresenter p;
  const std::string file = WriteLibrary("a.bbb", {{'B', "A"}, {'B', "B"}, {'B', "C"}});
  Open(file);
  Form->ComboBoxList->setCurrentIndex(1);
  // Press names the button that the scripted presenter pushes in each question until it is
  // changed.
  p.Press = "Нет";
  Form->aDelete->trigger();
  ASSERT_EQ(p.Shown.size(), 1u);
  EXPECT_EQ(p.Shown[0].pszContent, "Удалить ящик \"B\" из библиотеки?");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));

  p.Press = "Да";
  Form->aDelete->trigger();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
  // The selection keeps index 1, where "C" has moved up.
  EXPECT_EQ(Selected(), "C");
  EXPECT_EQ(Position(), "2 / 2");

  Open(file);
  Form->ComboBoxList->setCurrentIndex(2);
  Form->aDelete->trigger();
  // Index 2 no longer exists after the last drawer is deleted, so the selection goes to the first
  // one and not to the new last.
  EXPECT_EQ(Selected(), "A");
  EXPECT_EQ(Position(), "1 / 2");
  // The two deletions left empty the library; the commands that need a drawer must then be
  // disabled.
  Form->aDelete->trigger();
  Form->aDelete->trigger();
  EXPECT_EQ(Position(), "0 / 0");
  EXPECT_FALSE(Form->aDelete->isEnabled());
  EXPECT_FALSE(Form->aEdit->isEnabled());
  EXPECT_FALSE(Form->aMakeCopy->isEnabled());
}

TEST_F(MainWindow, SaveAsSortsKeepsTheSelectionAndNamesTheWindow) {
  Open(WriteLibrary("a.bbb", {{'B', "Я"}, {'B', "Б"}, {'B', "А"}}));
  Form->ComboBoxList->setCurrentIndex(1);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Тесселорн 8 - [a.bbb]");
  Form->aAddBoard->trigger();
  // This button puts the drawer into the library in memory; the file is untouched until the
  // library itself is saved, hence the star in the title.
  Form->ButtonSave->click();
  ASSERT_TRUE(Form->aSaveLib->isEnabled());
  EXPECT_EQ(Form->windowTitle().toStdString(), "Тесселорн 8 - [a.bbb] *") << "unsaved changes are marked";
  const std::string target = Path("Кухня.bbb");
  SaveAnswer = target;
  Form->aSaveAsLib->trigger();
  EXPECT_EQ(Form->windowTitle().toStdString(), "Тесселорн 8 - [Кухня.bbb]");
  EXPECT_FALSE(Form->aSaveLib->isEnabled());
  // Saving sorts the drawers by name, and the selection has to stay with the drawer the user had
  // chosen.
  EXPECT_EQ(Selected(), "Новый ящик");
  EXPECT_EQ(Names(), (std::vector<std::string>{"А", "Б", "Новый ящик", "Я"}));
  TBoxesLibrary saved;
  ASSERT_TRUE(saved.LoadFromFile(target));
  ASSERT_EQ(saved.Count(), 4);
  // The file is read back to show that the sorted order was written too, and not only shown in the
  // list.
  EXPECT_EQ(saved.Items(2).FName, "Новый ящик");
  EXPECT_EQ(Form->ListOpenBoxLibs().front(), target);
  EXPECT_TRUE(Form->ButtonSaveClicked());
}

// A library saved into a folder that does not exist: the error is the
// program's own words, and the library stays unsaved.
TEST_F(MainWindow, ASaveIntoAMissingFolderSaysWhyInTheProgramsWords) {
  test::TScriptedPresenter p;
  Open(WriteLibrary("a.bbb", {{'B', "Полка"}}));
  Form->aAddBoard->trigger();
  Form->ButtonSave->click();
  ASSERT_TRUE(Form->LibraryModified());
  // The folder in this path is never created, so writing the file must fail.
  SaveAnswer = Path("Нет такой папки/b.bbb");
  Form->aSaveAsLib->trigger();
  ASSERT_EQ(p.Shown.size(), 1u);
  EXPECT_EQ(p.Shown[0].pszContent, "Не удалось создать файл \"" + SaveAnswer + "\". Нет такого файла или каталога");
  // A failed save changes neither the mark of unsaved changes nor the library's name, so the user
  // can try another place.
  EXPECT_TRUE(Form->LibraryModified());
  EXPECT_EQ(Form->windowTitle().toStdString(), "Тесселорн 8 - [a.bbb] *");
}

TEST_F(MainWindow, SaveOfAnOlderLibraryAsksForANewNameInsteadOfWritingOverIt) {
  const std::string bb = Path("old.bb");
  // The importer below ignores the contents, so any file will do; its extension ".bb" is what
  // matters. The size is noted to show later that nothing was written over it.
  std::filesystem::copy_file(WriteLibrary("x.bbb", {{'B', "A"}}), bb);
  const auto size = std::filesystem::file_size(bb);
  SetBoxLibraryImporter([](const std::string&, TBoxesLibrary& lib) {
    lib.InsertBox(0, [] { return std::make_unique<TBoxParamsBoard>(); }).FName = "Старый";
    // The converted drawers exist only in memory, so the library counts as changed from the start
    // and can be saved.
    lib.SetIsChanged(true);
    return true;
  });
  Form = std::make_unique<TFrmTessalorn>();
  const bool loaded = Form->LoadLibrary(bb);
  // Taken out before the assertion: a failure there leaves the test at once and would keep the
  // importer installed for the next one.
  SetBoxLibraryImporter({});
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(Form->LibraryModified());
  EXPECT_TRUE(Form->aSaveLib->isEnabled());
  // SaveAnswer is empty, so the dialog is cancelled. That it was asked at all shows that plain
  // Save does not write to the ".bb" file.
  Form->aSaveLib->trigger();
  ASSERT_EQ(SaveTitles.size(), 1u);
  EXPECT_EQ(SaveTitles[0], "Сохранить библиотеку ящиков");
  EXPECT_EQ(std::filesystem::file_size(bb), size);
  EXPECT_EQ(Form->BoxLibFileName(), bb);
  // The extension is compared without regard to letter case, so ".BBB" counts as the present
  // format.
  EXPECT_FALSE(SaveNeedsNewName(Path("x.BBB")));
}

TEST_F(MainWindow, YesFollowedByACancelledSaveAsKeepsTheLibrary) {
  test::TScriptedPresenter p;
  Form = std::make_unique<TFrmTessalorn>();
  // This library has never been saved and has no file name, so a "Да" to the question has to go on
  // to the Save-as dialog.
  Form->aAddBoard->trigger();
  Form->ButtonSave->click();
  ASSERT_TRUE(Form->LibraryModified());
  const std::string other = WriteLibrary("b.bbb", {{'B', "B"}});
  p.Press = "Да";
  SaveAnswer.clear(); // the Save-as dialog is cancelled
  // Question, "Да", Save-as, Cancel: the chain breaks there, and the other library must not be
  // loaded over the unsaved one.
  Form->RecentFileItemClick(other);
  EXPECT_EQ(SaveTitles.size(), 1u);
  EXPECT_EQ(Names(), std::vector<std::string>{"Новый ящик"}) << "the changes the user wants kept stay";
  EXPECT_FALSE(Form->close()) << "nor does the window close";
  // The question ends after the space because the library has no file name to put there.
  EXPECT_EQ(p.Shown.back().pszContent, "Сохранить изменения в библиотеке ");

  p.Press = "Нет";
  // "Нет" gives the changes up, so the other library opens without a Save-as dialog.
  Form->RecentFileItemClick(other);
  EXPECT_EQ(Names(), std::vector<std::string>{"B"});
}

TEST_F(MainWindow, ClosingWithThePreviewClosedWritesTheState) {
  const std::string a = WriteLibrary("A.bbb", {{'B', "A"}});
  const std::string b = WriteLibrary("B.bbb", {{'B', "B"}});
  const std::string c = WriteLibrary("C.bbb", {{'B', "C"}});
  {
    // What the preview wrote when it was last closed.
    TXBSDoc doc("Tessalorn");
    TXBSNode* params = doc.NodeNew("PreviewParams");
    params->WriteFloat("Width", 900);
    params->WriteInteger("ViewStyle", 3);
    // Written before the window is made, because the window reads the state at its start. The
    // preview is never opened here, so these values must pass through to the new file unchanged.
    doc.SaveToFile(TFrmTessalorn::StateFileName());
  }
  Form = std::make_unique<TFrmTessalorn>();
  for (const std::string& f : {a, b, c, a})
    ASSERT_TRUE(Form->LoadLibrary(f));
  ASSERT_TRUE(Form->close());
  TXBSDoc doc;
  doc.LoadFromFile(TFrmTessalorn::StateFileName());
  EXPECT_EQ(doc.Name(), "Tessalorn");
  // Newest first, and a file opened again moves to the front without a second entry: a, b, c, a
  // gives a, c, b.
  EXPECT_EQ(doc.ReadString("RecentFiles"), a + "\r\n" + c + "\r\n" + b);
  ASSERT_TRUE(doc.FindNode("NeedShowPreview"));
  // The default of true makes a value that was not written fail the check as well.
  EXPECT_FALSE(doc.ReadBool("NeedShowPreview", true));
  EXPECT_EQ(doc.ReadString("CurrentSkinName"), "Default");
  ASSERT_TRUE(doc.FindNode("PreviewParams"));
  EXPECT_EQ(doc.FindNode("PreviewParams")->ReadFloat("Width"), 900);
  EXPECT_EQ(doc.FindNode("PreviewParams")->ReadInteger("ViewStyle"), 3);

  // The next start reads it back: the list, and no preview.
  Form = std::make_unique<TFrmTessalorn>();
  // A fresh window without any library loaded, so the list can only come from the state file.
  EXPECT_EQ(Form->ListOpenBoxLibs(), (std::vector<std::string>{a, c, b}));
  EXPECT_FALSE(Form->State().NeedShowPreview);
}

TEST_F(MainWindow, AddingFromADrawerFileGivesAUniqueNameAndAFileWithoutDrawerSaysSo) {
  test::TScriptedPresenter p;
  Open(WriteLibrary("a.bbb", {{'B', "Полка"}}));
  TBoxesSetupParams setup;
  TBoxParamsBoard shelf;
  shelf.SetDefaults();
  shelf.FName = "Полка";
  // The first file holds the settings with a drawer, the second the settings alone; both are valid
  // drawer files, and only the second has nothing to add.
  setup.SaveToFile(Path("shelf.boxx"), &shelf);
  setup.SaveToFile(Path("none.boxx"), nullptr);
  OpenAnswer = Path("shelf.boxx");
  Form->aAddFile->trigger();
  Form->aAddFile->trigger();
  // The name in the file is always "Полка"; each time it meets a taken name it gets the next free
  // number.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Полка", "Полка1", "Полка2"}));
  EXPECT_EQ(Selected(), "Полка2");
  // Unlike a new drawer or a copy, one read from a file is added without starting to edit it.
  EXPECT_FALSE(Form->Editing());
  OpenAnswer = Path("none.boxx");
  Form->aAddFile->trigger();
  ASSERT_EQ(p.Shown.size(), 1u);
  EXPECT_EQ(p.Shown[0].pszContent, "Файл " + Path("none.boxx") + " не содержит ящика");
  EXPECT_EQ(Names().size(), 3u);
}

TEST_F(MainWindow, ChoosingALanguageStoresItsCodeAndAsksForARestart) {
  test::TScriptedPresenter p;
  Form = std::make_unique<TFrmTessalorn>();
  const std::string old = OvParams()->Main().ActiveLanguage;
  Form->LanguageItemClick("en");
  EXPECT_EQ(OvParams()->Main().ActiveLanguage, "en");
  ASSERT_EQ(p.Shown.size(), 1u);
  EXPECT_EQ(p.Shown[0].pszContent, "Please restart program to apply new language");
  // The choice was stored at once, so the former language is put back.
  OvParams()->Main().ActiveLanguage = old;
}

TEST_F(MainWindow, AFileThatIsNotALibraryKeepsTheOpenOneSaysSoAndLeavesTheRecentFiles) {
  test::TScriptedPresenter p;
  const std::string good = WriteLibrary("a.bbb", {{'B', "Полка"}, {'S', "Я"}});
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  TBoxesSetupParams setup;
  TBoxParamsBoard shelf;
  shelf.SetDefaults();
  setup.SaveToFile(Path("drawer.boxx"), &shelf);
  // A drawer file under a library's extension: the contents have to decide, not the name.
  std::filesystem::copy_file(Path("drawer.boxx"), Path("drawer.bbb"));
  // A well-formed document with another root name, to show that being readable is not enough to
  // pass for a library.
  TXBSDoc foreign("Tessalorn");
  foreign.WriteString("RecentFiles", "x");
  foreign.SaveToFile(Path("foreign.bbb"));
  // The bytes for "random.bbb" are given with a length because they contain zeros, at which a
  // plain C string would end.
  struct {
    const char* Name;
    std::string Bytes; // written unless empty and the file exists
  } table[] = {
      {"truncated.bbb", bytes.substr(0, bytes.size() / 2)},
      {"random.bbb", std::string("\x93\x11\xfe\x00zq\x7f\x02\x9a\x00\x00\x01garbage", 18)},
      {"empty.bbb", ""},
      {"foreign.bbb", ""},
      {"drawer.bbb", ""},
  };
  Open(good);
  Form->ComboBoxList->setCurrentIndex(1);
  for (const auto& row : table) {
    SCOPED_TRACE(row.Name);
    const std::string file = Path(row.Name);
    // "foreign.bbb" and "drawer.bbb" already exist and are left alone; "empty.bbb" does not, and
    // is created here with no bytes.
    if (!std::filesystem::exists(file)) std::ofstream(file, std::ios::binary) << row.Bytes;
    p.Shown.clear();
    // Once as a recent file that has gone bad, once through the program's
    // way in.
    Form->State().RecentFiles.insert(Form->State().RecentFiles.begin(), file);
    Form->RecentFileItemClick(file);
    EXPECT_FALSE(Form->OpenLibrary(file));
    // One message for each way in; neither may fail silently or report twice.
    ASSERT_EQ(p.Shown.size(), 2u);
    for (const TTaskDialogConfig& shown : p.Shown)
      EXPECT_EQ(shown.pszContent, "Файл " + file + " не является библиотекой ящиков");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Полка", "Я"})) << "the open library stays";
    // The selection had been moved off the first drawer, so a library quietly loaded again would
    // show here.
    EXPECT_EQ(Selected(), "Я");
    EXPECT_EQ(Form->LibraryFileName(), good);
    EXPECT_EQ(Form->windowTitle().toStdString(), "Тесселорн 8 - [a.bbb]");
    EXPECT_FALSE(Form->LibraryModified());
    EXPECT_EQ(Form->ListOpenBoxLibs(), std::vector<std::string>{good}) << "the bad file is not a recent one";
  }
  {
    // The messages are taken in the language that is active when they are shown, so the same
    // refusal now comes in English. "empty.bbb" is there since the loop above.
    test::TLanguageScope en("en");
    p.Shown.clear();
    Form->OpenLibrary(Path("empty.bbb"));
    ASSERT_EQ(p.Shown.size(), 1u);
    EXPECT_EQ(p.Shown[0].pszContent, "File " + Path("empty.bbb") + " is not a drawer library");
    // A new drawer's name and groove speak the language too.
    TBoxesLibrary lib;
    TBoxLibraryEdits::AddBox(lib, [] { return std::make_unique<TBoxParamsStandart>(); });
    EXPECT_EQ(lib.Items(0).FName, "New drawer");
    EXPECT_EQ(dynamic_cast<TBoxParamsStandart&>(lib.Items(0)).FCutForBottom->FName, "Bottom groove 4x8");
  }
}

TEST_F(MainWindow, ADrawerFileOnTheWayInIsAddedToTheOpenLibraryOrRefused) {
  test::TScriptedPresenter p;
  Open(WriteLibrary("a.bbb", {{'B', "Полка"}}));
  TBoxesSetupParams setup;
  TBoxParamsSys sys;
  sys.SetDefaults();
  sys.FName = "Система";
  setup.SaveToFile(Path("sys.boxx"), &sys);
  setup.SaveToFile(Path("none.boxx"), nullptr);
  std::ofstream(Path("bad.box"), std::ios::binary) << "not a drawer";
  // A drawer file does not replace the library: its drawer joins the open one, is selected, and
  // leaves the library changed.
  EXPECT_TRUE(Form->OpenLibrary(Path("sys.boxx")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Полка", "Система"}));
  EXPECT_EQ(Selected(), "Система");
  EXPECT_EQ(Form->LibraryFileName(), Path("a.bbb")) << "the library stays the open one";
  EXPECT_TRUE(Form->LibraryModified());
  EXPECT_TRUE(p.Shown.empty());
  for (const char* name : {"none.boxx", "bad.box"}) {
    SCOPED_TRACE(name);
    p.Shown.clear();
    EXPECT_FALSE(Form->OpenLibrary(Path(name)));
    ASSERT_EQ(p.Shown.size(), 1u) << "refused with a message, never ignored";
    // Only the path is looked for, so the wording may differ between a file without a drawer and
    // one that cannot be read.
    EXPECT_NE(p.Shown[0].pszContent.find(Path(name)), std::string::npos) << p.Shown[0].pszContent;
    EXPECT_EQ(Names().size(), 2u);
  }
}

} // namespace
} // namespace orv

// qt_sendShortcutOverrideEvent (QtTest's, declared by <QTest>): a key
// offered to the window's shortcuts.
namespace orv {
namespace {

// For tests of keys, focus and real widths, which need a window that is on the screen and active.
// Call Show instead of Open; it starts with an empty library.
class ShownMainWindow : public MainWindow {
protected:
  void Show() {
    Form = std::make_unique<TFrmTessalorn>();
    // Set before show, so that the window finds the preview switched off when it appears.
    Form->State().NeedShowPreview = false; // no OpenGL preview on this platform
    Form->show();
    Form->activateWindow();
    // Activation comes through the event loop. It is waited for in at most 100 rounds of up to 10
    // ms, and the loop ends as soon as the window is active; if it never is, the caller's own
    // check fails.
    for (int i = 0; i < 100 && QApplication::activeWindow() != Form.get(); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Ctrl and the digit through the window's shortcuts; true when one took it.
  bool PressCtrl(int key) {
    // windowHandle exists only once the window has been shown, so Show must come first.
    return qt_sendShortcutOverrideEvent(Form->windowHandle(), 0, key, Qt::ControlModifier, QString());
  }
};

TEST_F(ShownMainWindow, CtrlOneToFourAddEachKindAndEachSavesWithItsDefaults) {
  test::TScriptedPresenter p;
  Show();
  ASSERT_EQ(QApplication::activeWindow(), Form.get());
  // The kind is compared by the node name under which the library stores the drawer. Ctrl+3 is
  // among the keys although its menu item is hidden.
  const struct {
    int Key;
    std::string Kind;
  } keys[] = {{Qt::Key_1, "SysBox"}, {Qt::Key_2, "StandartBox"}, {Qt::Key_3, "KorobBox"}, {Qt::Key_4, "BoardBox"}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.Kind);
    EXPECT_TRUE(PressCtrl(k.Key));
    ASSERT_TRUE(Form->Editing());
    ASSERT_TRUE(Form->ActiveParams());
    EXPECT_EQ(TBoxesLibrary::GetBoxNodeName(*Form->ActiveParams()), k.Kind);
    Form->ButtonSave->click();
    // Saving checks the values, so an empty list of messages means the defaults of this kind pass
    // that check untouched.
    EXPECT_TRUE(p.Shown.empty()) << (p.Shown.empty() ? "" : p.Shown.back().pszContent);
    EXPECT_FALSE(Form->Editing()) << "a new drawer saves with its defaults";
    p.Shown.clear();
  }
  ASSERT_EQ(Form->Library().Count(), 4);
  // The four names run "Новый ящик", then with 1, 2 and 3, so the third drawer carries the 2.
  EXPECT_EQ(Form->Library().Items(2).FName, "Новый ящик2");
  EXPECT_FALSE(Form->aAddKorob->isVisible()) << "the menu item stays hidden";

  // Saved, reopened: every value is back.
  SaveAnswer = Path("all.bbb");
  Form->aSaveAsLib->trigger();
  ASSERT_FALSE(Form->LibraryModified());
  TBoxesLibrary reread;
  ASSERT_TRUE(reread.LoadFromFile(Path("all.bbb")));
  ASSERT_EQ(reread.Count(), 4);
  // Reading and writing again must give the same bytes; a value lost or altered on reading would
  // show as a difference between the two files.
  reread.SaveToFile(Path("again.bbb"));
  std::ifstream a(Path("all.bbb"), std::ios::binary), b(Path("again.bbb"), std::ios::binary);
  const std::string first{std::istreambuf_iterator<char>(a), {}}, second{std::istreambuf_iterator<char>(b), {}};
  EXPECT_EQ(first, second);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(TBoxesLibrary::GetBoxNodeName(Form->Library().Items(i)), TBoxesLibrary::GetBoxNodeName(reread.Items(i)));
    EXPECT_EQ(Form->Library().Items(i).FName, reread.Items(i).FName);
  }
  auto* standart = dynamic_cast<TBoxParamsStandart*>(&reread.Items(1));
  ASSERT_TRUE(standart);
  ASSERT_TRUE(standart->FCutForBottom);
  // The default groove's name carries its size, and the fields below must agree with it: width 4,
  // depth 8.
  EXPECT_EQ(standart->FCutForBottom->FName, "Паз под дно 4x8");
  EXPECT_EQ(standart->FCutForBottom->FWidth, 4);
  EXPECT_EQ(standart->FCutForBottom->FDepth, 8);
}

// Every kind's number edits: each is wide enough for the largest number
// the pages take, and a negative "Y1 min" typed into it is refused on
// "Сохранить" with the range, the drawer staying in editing; a number in
// the range is taken.
TEST_F(ShownMainWindow, NegativeNumbersAreRefusedWithTheRangeAndEveryNumberEditShowsTheLargest) {
  test::TScriptedPresenter p;
  Show();
  for (QAction* add : {Form->aAddSys, Form->aAddStandart, Form->aAddKorob, Form->aAddBoard}) {
    SCOPED_TRACE(add->text().toStdString());
    add->trigger();
    ASSERT_TRUE(Form->Editing());
    QWidget* page = Form->FrameBoxesParams()->currentWidget();
    ASSERT_TRUE(page);
    QLineEdit* y1 = nullptr;
    int numbers = 0;
    // The number edits are found through their labels: a label whose buddy is a line edit counts.
    // An edit without such a label is not checked here.
    for (QLabel* label : page->findChildren<QLabel*>()) {
      auto* edit = qobject_cast<QLineEdit*>(label->buddy());
      if (!edit) continue;
      ++numbers;
      // Five nines are the upper end of the range named in the refusal below, so an edit this wide
      // shows every whole number allowed.
      const int need = edit->fontMetrics().horizontalAdvance("99999");
      EXPECT_GE(edit->minimumWidth(), need) << label->text().toStdString();
      // The real width is asked only of visible edits, since a page that has not been shown may
      // not be laid out yet; the minimum width above covers the others.
      if (edit->isVisible()) EXPECT_GE(edit->contentsRect().width(), need) << label->text().toStdString();
      if (label->text() == "Y1 min") y1 = edit;
    }
    // Guards against a page where the search by label finds next to nothing and the width checks
    // pass for want of edits.
    EXPECT_GT(numbers, 3);
    ASSERT_TRUE(y1);
    // The tab that holds it in front, then typed over.
    for (QWidget* w = y1->parentWidget(); w && w != page; w = w->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
        tabs->setCurrentWidget(w);
    // A widget on a hidden tab does not take the focus, which is why its tab was brought to the
    // front first.
    y1->setFocus();
    y1->selectAll();
    QTest::keyClicks(y1, "-5");
    // The minus can be typed; the range is checked only when the drawer is saved.
    EXPECT_EQ(y1->text().toStdString(), "-5");
    QTest::mouseClick(Form->ButtonSave, Qt::LeftButton);
    ASSERT_EQ(p.Shown.size(), 1u);
    EXPECT_EQ(p.Shown[0].pszContent, "Значение \"Y1 min\" должно быть от 0 до 99999");
    EXPECT_TRUE(Form->Editing());
    p.Shown.clear();
    // With the old text selected, typing replaces it, so the edit holds 20 and not "-520".
    y1->selectAll();
    QTest::keyClicks(y1, "20");
    QTest::mouseClick(Form->ButtonSave, Qt::LeftButton);
    EXPECT_TRUE(p.Shown.empty()) << (p.Shown.empty() ? "" : p.Shown[0].pszContent);
    EXPECT_FALSE(Form->Editing());
    // The edit labelled "Y1 min" is stored in FOffsetTop.
    EXPECT_EQ(Form->Library().GetActiveItem()->FOffsetTop, 20);
  }
}

TEST_F(MainWindow, UnappliedEditsAreAskedAboutBeforeClosingNewAndOpen) {
  test::TScriptedPresenter p;
  const std::string other = WriteLibrary("b.bbb", {{'B', "B"}});
  Open(WriteLibrary("a.bbb", {{'B', "Полка"}}));
  Form->aEdit->trigger();
  Form->EditBoxName->setText("Шкаф"); // typed, not applied
  // Cancel must stop all three commands that would lose the edit: closing, a new library and
  // opening another.
  p.Press = "Отмена";
  EXPECT_FALSE(Form->close());
  ASSERT_EQ(p.Shown.size(), 1u);
  EXPECT_EQ(p.Shown[0].pszContent, "Сохранить изменения ящика \"Шкаф\"?");
  EXPECT_TRUE(Form->Editing());
  Form->aNewLib->trigger();
  OpenAnswer = other;
  Form->aOpenLib->trigger();
  EXPECT_EQ(p.Shown.size(), 3u);
  // The question comes before the file dialog, so a Cancel there means the dialog is never shown.
  EXPECT_EQ(OpenDialogs, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"Полка"}) << "nothing was lost";
  EXPECT_EQ(Form->EditBoxName->text().toStdString(), "Шкаф");

  // Yes keeps the edit in the library, then the library question comes.
  p.Shown.clear();
  p.Press = "Да";
  // With no answer ready, a Save-as dialog would count as cancelled and stop the switch; the
  // library has a file name, so it is saved there without asking.
  SaveAnswer.clear();
  Form->RecentFileItemClick(other);
  ASSERT_EQ(p.Shown.size(), 2u);
  EXPECT_EQ(p.Shown[1].pszContent, "Сохранить изменения в библиотеке " + Path("a.bbb"));
  // Read from the disk, for the window already holds the other library by now.
  TBoxesLibrary saved;
  ASSERT_TRUE(saved.LoadFromFile(Path("a.bbb")));
  EXPECT_EQ(saved.Items(0).FName, "Шкаф");
  EXPECT_EQ(Names(), std::vector<std::string>{"B"});

  // No drops it.
  Form->aEdit->trigger();
  Form->EditBoxName->setText("Другое");
  p.Press = "Нет";
  Form->aNewLib->trigger();
  // The answer dropped the edit and ended editing, and the new library could then replace the old
  // one.
  EXPECT_FALSE(Form->Editing());
  EXPECT_EQ(Form->Library().Count(), 0);
}

TEST_F(MainWindow, OpenOpensTheDialogTheRecentFilesDropDownApartAndABlankNameIsRefused) {
  test::TScriptedPresenter p;
  const std::string a = WriteLibrary("a.bbb", {{'B', "Полка"}});
  Open(a);
  EXPECT_EQ(Form->aOpenLib->menu(), nullptr) << "an item with a menu opens no dialog";
  Form->aOpenLib->trigger();
  // OpenAnswer is empty, so the dialog is cancelled and the library stays, but the call is
  // counted.
  EXPECT_EQ(OpenDialogs, 1);
  // The menu of recent files hangs on the tool button and not on the action, so a click on the
  // button itself still opens the dialog.
  auto* button = qobject_cast<QToolButton*>(Form->ToolBar->widgetForAction(Form->aOpenLib));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->menu(), Form->MenuRecent);
  EXPECT_TRUE(Form->MenuFile->actions().contains(Form->MenuRecent->menuAction()));
  // Called directly, since no menu is popped up in this test.
  Form->FillRecentFilesMenu();
  ASSERT_EQ(Form->MenuRecent->actions().size(), 1);
  EXPECT_EQ(Form->MenuRecent->actions()[0]->text().toStdString(), a);

  // A name of spaces alone is treated like an empty one.
  for (const char* blank : {"", "   "}) {
    p.Shown.clear();
    Form->aEdit->trigger();
    Form->EditBoxName->setText(blank);
    Form->ButtonSave->click();
    ASSERT_EQ(p.Shown.size(), 1u);
    EXPECT_EQ(p.Shown[0].pszContent, "Введите наименование ящика.");
    EXPECT_TRUE(Form->Editing());
    // Leaves editing so that the next name starts from the drawer as the library has it.
    Form->ButtonCancel->click();
  }
  EXPECT_EQ(LibraryNames(), std::vector<std::string>{"Полка"});
}

TEST_F(MainWindow, ClicksOnTheReadOnlyPageAreNotSavedAndAnEmptyLibraryShowsNoPage) {
  test::TScriptedPresenter p;
  TBoxesLibrary lib;
  lib.InsertBox(0, [] { return std::make_unique<TBoxParamsStandart>(); }).FName = "Н";
  auto& st = dynamic_cast<TBoxParamsStandart&>(lib.Items(0));
  SetDefaultBottomCut(*st.FCutForBottom);
  lib.SaveToFile(Path("s.bbb"));
  Open(Path("s.bbb"));
  // Copied as a value, to be compared with the library's drawer after the save.
  const auto before = dynamic_cast<TBoxParamsStandart&>(Form->Library().Items(0)).FBoxConstruction;
  auto* adapter = dynamic_cast<TBoxesFrameAdapterStandart*>(Form->FrameBoxesParams()->CurrentAdapter());
  ASSERT_TRUE(adapter);
  // Browsing: a construction other than the drawer's is clicked.
  QToolButton* other = nullptr;
  // The array can hold null pointers, which are passed over. The loop runs to the end, so the last
  // button that is enabled and not checked is taken.
  for (QToolButton* b : adapter->GetFrame()->SpeedButtonKon)
    if (b && !b->isChecked() && b->isEnabled()) other = b;
  ASSERT_TRUE(other);
  // Clicked before editing starts. The edit and save that follow must begin from the library's
  // drawer, not from what this click left on the page.
  other->click();
  Form->aEdit->trigger();
  Form->ButtonSave->click();
  EXPECT_FALSE(Form->Editing());
  EXPECT_EQ(dynamic_cast<TBoxParamsStandart&>(Form->Library().Items(0)).FBoxConstruction, before);

  p.Press = "Да";
  Form->aDelete->trigger();
  ASSERT_EQ(Form->Library().Count(), 0);
  // With no drawer left, the pages must let go of the deleted one, or they would point to an
  // object that is gone.
  EXPECT_EQ(Form->FrameBoxesParams()->Params(), nullptr);
  EXPECT_EQ(Form->ActiveParams(), nullptr);
  for (int i = 0; i < Form->FrameBoxesParams()->count(); ++i)
    EXPECT_FALSE(Form->FrameBoxesParams()->isTabVisible(i));
  // The window itself is never shown, so isVisible would be false in any case; isVisibleTo asks
  // whether the page would appear if the window did.
  EXPECT_FALSE(Form->FrameBoxesParams()->currentWidget()->isVisibleTo(Form.get()));
}

} // namespace
} // namespace orv
