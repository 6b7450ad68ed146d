// The Qt dialogs of the dialog table: which dialog a kind opens, the
// default extension following the filter, the save dialog without a
// prompt, and the shared colour dialog.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../OrvParamsTestSupport.h"
#include "QtFormsTestSupport.h"
#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "base/TaskDialogs.h"
#include "base/forms/ColorDialog.h"
#include "base/forms/FileDialogs.h"
#include "base/forms/Localization.Forms.h"
#include "base/forms/OpenMainDlg.h"

namespace orv {
namespace {

// Runs the step on the first modal window that appears (polling).
void OnModal(std::function<void(QWidget*)> step) {
  // The timer lives on the heap because this function returns before any dialog exists. Call it
  // just before the blocking call that opens the dialog: that dialog's own modal event loop
  // delivers the timeouts, one every 10 ms, until a modal window is found.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    // Stopped before the step runs, since a step may spin an event loop itself and a further
    // timeout would then start it a second time. The timer is deleted later, not here, because its
    // own signal is still running and holds the step.
    timer->stop();
    timer->deleteLater();
    step(w);
  });
  timer->start(10);
}

// Runs each test with its own parameters and the Qt dialogs installed, then puts back the
// parameters and the dialog runner that were in place before.
class FileDialogKinds : public ::testing::Test {
protected:
  // Declared before Params, so the sandbox exists before the parameters are built and outlives
  // them.
  test::TSettingsSandbox Box;
  TOvParams Params{"", false};
  TOvParams* Old = nullptr;
  TFileDialogRunner OldRunner;
  void SetUp() override {
    test::TQtFormsEnvironment::App();
    Old = SetOvParams(&Params);
    // Setting an empty runner hands back the former one. This comes before InstallQtFileDialogs,
    // so that OldRunner holds the state from before the test.
    OldRunner = TFileDialogTable::SetRunner({});
    InstallQtFileDialogs();
  }
  // Params is a member of the fixture and dies after this call, so the global pointer must be
  // moved back to Old here.
  void TearDown() override {
    TFileDialogTable::SetRunner(OldRunner);
    SetOvParams(Old);
  }
};

TEST_F(FileDialogKinds, TheVrmlExportOffersItsPatternThoughItsDescriptionNamesNone) {
  const QStringList filters = FileDialogNameFilters(TFileDialogTable::GetDialogProperty(S3SM).Filter);
  // An assertion that stops the test, because filters[0] is read next.
  ASSERT_EQ(filters.size(), 1);
  EXPECT_TRUE(QDir::match(NameFilterPatterns(filters[0]), "scene.wrl")) << filters[0].toStdString();
}

TEST_F(FileDialogKinds, EachFolderSettingOpensItsDialog) {
  struct {
    int32_t Kind;
    const char* Expected;
  } cases[] = {{OPictureTexture, "picture"}, {O3DFormat, "preview"}, {OTXT, "plain"}};
  // Each dialog is recognised by its class and then cancelled. A window of any other class leaves
  // seen empty, and the comparison fails with the kind's number in the message.
  for (const auto& c : cases) {
    std::string seen;
    OnModal([&seen](QWidget* w) {
      if (dynamic_cast<TOpenPictureDlg*>(w))
        seen = "picture";
      else if (dynamic_cast<TOpenMainDlg*>(w))
        seen = "preview";
      else if (qobject_cast<QFileDialog*>(w))
        seen = "plain";
      // Rejecting ends the modal loop. Without it ExecuteOpenDialog would never return; with it
      // the call answers false.
      static_cast<QDialog*>(w)->reject();
    });
    std::string name;
    EXPECT_FALSE(TFileDialogTable::ExecuteOpenDialog(c.Kind, name));
    EXPECT_EQ(seen, c.Expected) << c.Kind;
  }
}

TEST_F(FileDialogKinds, TheDefaultExtensionFollowsTheChosenFilter) {
  std::vector<std::string> suffixes;
  // The suffix is noted once as the dialog opens and then after each change of filter, which makes
  // four entries in all.
  OnModal([&suffixes](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    suffixes.push_back(dlg->defaultSuffix().toStdString());
    const QStringList filters = dlg->nameFilters();
    for (int i : {2, 1, 0}) {
      dlg->selectNameFilter(filters[i]);
      // Qt emits filterSelected when the user picks a filter, not when selectNameFilter is called,
      // so the test emits it by hand to reach whatever listens to it.
      emit dlg->filterSelected(filters[i]);
      suffixes.push_back(dlg->defaultSuffix().toStdString());
    }
    dlg->reject();
  });
  std::string name = "picture";
  EXPECT_FALSE(TFileDialogTable::ExecuteSaveDialog(SPictureIE, name, 1));
  // The dialog opens with bmp; then filter 2 gives jpg, and filters 1 and 0 both give bmp.
  EXPECT_EQ(suffixes, (std::vector<std::string>{"bmp", "jpg", "bmp", "bmp"}));

  suffixes.clear();
  OnModal([&suffixes](QWidget* w) {
    suffixes.push_back(qobject_cast<QFileDialog*>(w)->defaultSuffix().toStdString());
    static_cast<QDialog*>(w)->reject();
  });
  EXPECT_FALSE(TFileDialogTable::ExecuteSaveDialog(S3SM, name, 1));
  EXPECT_EQ(suffixes, (std::vector<std::string>{"wrl"}));
}

TEST_F(FileDialogKinds, TheLibraryChoiceAsksNothingForAnExistingFile) {
  const std::string dir = Box.Root + "libs/";
  std::filesystem::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the file is on disk before the
  // dialog looks for it.
  std::ofstream(dir + "Чертежи.bln") << "library";
  Params.Paths().BLF.SetPath(dir);

  bool asked = false;
  // One step serves both halves of the test: it picks the existing file, accepts, and notes
  // whether a question came up.
  auto choose = [&asked, dir](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    dlg->selectFile(QString::fromStdString(dir + "Чертежи.bln"));
    // A question would be the next modal window, shown while accepting.
    QTimer watch;
    // accept() blocks while a question is open, so only a timer served by the question's own event
    // loop can see and answer it.
    QObject::connect(&watch, &QTimer::timeout, [&asked, dlg] {
      QWidget* next = QApplication::activeModalWidget();
      // While no question is open the file dialog itself is the active modal window, and that must
      // not count.
      if (!next || next == dlg) return;
      asked = qobject_cast<QMessageBox*>(next) != nullptr;
      // Rejecting the question means no, so the file is not accepted and the file dialog stays
      // open.
      static_cast<QDialog*>(next)->reject();
    });
    watch.start(10);
    // QFileDialog declares accept() protected. The call through QDialog is allowed and, being
    // virtual, still runs the file dialog's own version with its overwrite check.
    static_cast<QDialog*>(dlg)->accept();
    watch.stop();
    // After a declined question the dialog is still visible and would block the test; after a
    // plain accept it is already hidden.
    if (dlg->isVisible()) dlg->reject();
  };
  OnModal(choose);
  std::string name;
  ASSERT_TRUE(TFileDialogTable::ExecuteSaveDialogNoPrompt(SBLNDr, name));
  EXPECT_EQ(name, dir + "Чертежи.bln");
  EXPECT_FALSE(asked);

  // The save dialog with its prompt asks (answered no, then cancelled).
  OnModal(choose);
  EXPECT_FALSE(TFileDialogTable::ExecuteSaveDialog(SBLN, name, 1));
  EXPECT_TRUE(asked);
}

// The open and save dialogs are Qt's own, never the desktop's, so their
// buttons speak the program's language with the Qt translations loaded.
TEST_F(FileDialogKinds, OpenAndSaveDialogsSpeakTheProgramsLanguage) {
  if (!std::filesystem::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString() + "/qtbase_ru.qm"))
    GTEST_SKIP() << "Qt's translations are not installed";
  TLocalization::SetLanguage("ru");
  RegisterQtForms();
  struct TSeen {
    bool Own = false;
    QString Accept, Cancel;
  };
  // Makes a step that fills the given TSeen. It is held by reference, so each TSeen must live
  // until its dialog has closed.
  auto look = [](TSeen& seen) {
    return [&seen](QWidget* w) {
      auto* dlg = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dlg, nullptr);
      seen.Own = dlg->testOption(QFileDialog::DontUseNativeDialog);
      auto* box = dlg->findChild<QDialogButtonBox*>();
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* b : box->buttons()) {
        // The button with the reject role is taken as Cancel and any other as Accept. The mnemonic
        // mark is removed, so "&Отмена" would compare as "Отмена".
        const auto role = box->buttonRole(b);
        (role == QDialogButtonBox::RejectRole ? seen.Cancel : seen.Accept) = b->text().remove('&');
      }
      dlg->reject();
    };
  };
  TSeen open, save, library, presenter;
  std::string name;
  OnModal(look(open));
  EXPECT_FALSE(TFileDialogTable::ExecuteOpenDialog(OTXT, name));
  OnModal(look(library));
  EXPECT_FALSE(TFileDialogTable::ExecuteOpenDialog(OBBB, name));
  OnModal(look(save));
  EXPECT_FALSE(TFileDialogTable::ExecuteSaveDialog(SBBB, name));
  OnModal(look(presenter));
  // The fourth dialog is opened through the presenter, without the dialog table, and must look the
  // same as the other three.
  TOpenDialogRequest request;
  request.Title = "Открыть";
  request.Filter = "Все файлы (*.*)|*.*";
  EXPECT_FALSE(TDialogs::Presenter().ExecuteOpenDialog(request));
  for (const TSeen* seen : {&open, &library, &save, &presenter}) {
    EXPECT_TRUE(seen->Own);
    EXPECT_EQ(seen->Cancel, QString::fromUtf8("Отмена"));
  }
  EXPECT_EQ(open.Accept, QString::fromUtf8("Открыть"));
  EXPECT_EQ(library.Accept, QString::fromUtf8("Открыть"));
  EXPECT_EQ(presenter.Accept, QString::fromUtf8("Открыть"));
  EXPECT_EQ(save.Accept, QString::fromUtf8("Сохранить"));
  // Removes the global hooks that RegisterQtForms brought in; the fixture's TearDown does not
  // touch them.
  TLocalization::SetFormsTranslator(nullptr);
  SetTaskDialogViewFactory(nullptr);
  TDialogs::SetPresenter(nullptr);
  TLocalization::SetLanguage("");
}

TEST_F(FileDialogKinds, TheColourDialogStartsAtTheColourAndAnswersIt) {
  // The lowest byte is red: FF, 80 and 00 are red 255, green 128 and blue 0, the colour expected
  // below.
  uint32_t color = 0x000080FF;
  QColor shown;
  OnModal([&shown](QWidget* w) {
    auto* dlg = qobject_cast<QColorDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    shown = dlg->currentColor();
    static_cast<QDialog*>(dlg)->accept();
  });
  EXPECT_TRUE(ExecuteColorDialog(color));
  EXPECT_EQ(shown, QColor(255, 128, 0));
  EXPECT_EQ(color, 0x000080FFu);

  // A cancelled dialog must leave the caller's colour alone, even though another one was chosen in
  // it.
  OnModal([](QWidget* w) {
    auto* dlg = qobject_cast<QColorDialog*>(w);
    dlg->setCurrentColor(QColor(1, 2, 3));
    dlg->reject();
  });
  EXPECT_FALSE(ExecuteColorDialog(color));
  EXPECT_EQ(color, 0x000080FFu);

  OnModal([](QWidget* w) {
    auto* dlg = qobject_cast<QColorDialog*>(w);
    dlg->setCurrentColor(QColor(1, 2, 3));
    static_cast<QDialog*>(dlg)->accept();
  });
  EXPECT_TRUE(ExecuteColorDialog(color));
  // Red 1, green 2 and blue 3 are packed from the lowest byte up, giving 0x00030201.
  EXPECT_EQ(color, 0x00030201u);
  EXPECT_EQ(SharedColorDialog(), SharedColorDialog()); // one dialog for the run
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The file list of our dialogs speaks the program's language whatever the
// system's locale: a folder's kind is "Папка" (Qt's Russian catalogue has
// none), a file's "Файл <SUFFIX>", and the date is written the Russian way.
TEST_F(FileDialogKinds, TheFileListNamesKindsAndDatesInTheProgramsLanguage) {
  TLocalization::SetLanguage("ru");
  RegisterQtForms();
  const std::filesystem::path dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "base" / "file-list";
  std::filesystem::create_directories(dir / "Ящики");
  std::ofstream(dir / "a.bbb") << "x";
  struct {
    QString Folder, File, Date, Header;
  } seen;
  OnModal([&seen](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    QAbstractItemModel* list = dlg->proxyModel();
    ASSERT_NE(list, nullptr);
    // The folder is read on a thread of its own: wait for its entries. An
    // idle event loop returns at once, so the wait is by the clock (a loaded
    // machine can take seconds to list the folder).
    QElapsedTimer waited;
    waited.start();
    // Ends when both entries have shown their kind, or after 30 seconds, when the empty texts make
    // the checks below fail instead of hanging the test.
    while ((seen.File.isEmpty() || seen.Folder.isEmpty()) && waited.elapsed() < 30000) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
      // Asked anew on every pass, because the root index can change while the folder is being
      // loaded. "listView" is the object name Qt gives to the file dialog's list.
      const QModelIndex root = dlg->findChild<QAbstractItemView*>("listView")->rootIndex();
      for (int r = 0; r < list->rowCount(root); ++r) {
        const QString name = list->index(r, 0, root).data().toString();
        // The columns are those of QFileSystemModel: 0 is the name, 2 the kind and 3 the date of
        // change.
        if (name == QString::fromUtf8("Ящики")) seen.Folder = list->index(r, 2, root).data().toString();
        if (name == "a.bbb") {
          seen.File = list->index(r, 2, root).data().toString();
          seen.Date = list->index(r, 3, root).data().toString();
        }
      }
    }
    seen.Header = list->headerData(3, Qt::Horizontal).toString();
    dlg->reject();
  });
  // The full path is the only thing that leads the dialog to the prepared folder, where the step
  // waits for its two entries.
  std::string name = (dir / "a.bbb").string();
  EXPECT_FALSE(TFileDialogTable::ExecuteOpenDialog(OBBB, name));
  EXPECT_EQ(seen.Folder, QString::fromUtf8("Папка"));
  EXPECT_EQ(seen.File, QString::fromUtf8("Файл BBB"));
  EXPECT_TRUE(seen.Date.contains(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")))
      << seen.Date.toStdString();
  // The column header comes from Qt's own catalogue, so it is checked only where that is
  // installed. The kinds and the date are expected either way.
  if (std::filesystem::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString() + "/qtbase_ru.qm"))
    EXPECT_EQ(seen.Header, QString::fromUtf8("Дата изменения"));
  TLocalization::SetLanguage("");
}

} // namespace
} // namespace orv
