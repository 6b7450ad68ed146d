// Tramsel7 run through its start-up function on the display of the test
// run: Stoverk's ImportOldBase is bound from the program folder, the wizard
// opens on its welcome page, which is saved as a screenshot, and closes
// through its question; "Далее >" leads to the materials base page, saved
// too. The built program binds the library beside itself;
// a folder without it stops the start with the loader's message. Settings
// are in a temporary folder; a generous time-out only guards against a
// hang.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../base/BaseTestSupport.h"
#include "../../support/ProgramWindowTest.h"
#include "tramsel/forms/TramselApp.h"

namespace orv::tramsel {
namespace {

namespace fs = std::filesystem;
using orv::test::BuildFolder;
using orv::test::NonWhiteShare;

class Tramsel7MainWindow : public orv::test::TProgramWindowTest {
protected:
  Tramsel7MainWindow() : TProgramWindowTest("test_tramsel_gl", false, {"settings"}) {}
  void TearDown() override {
    TProgramWindowTest::TearDown();
    SetTramselOptionsHook({});
    SetTramselStartedHook({});
  }
  // The options of a run in the temporary folder, Stoverk from folder.
  void Hook(const std::string& folder) {
    const std::string settings = FDir.filePath("settings").toStdString();
    const std::string none = FDir.filePath("none").toStdString();
    SetTramselOptionsHook([=](TTramselOptions& o) {
      o.ProgramFolder = folder;
      o.FormParams.SettingsFolder = settings;
      o.FormParams.InstallPlaces = {none};
      o.FormParams.NoVolumes = true;
      o.ShowError = [this](const std::string& msg) { Errors.push_back(msg); };
    });
  }

  std::vector<std::string> Errors;
};

TEST_F(Tramsel7MainWindow, TheWelcomePageIsShownAndSavedAsAScreenshot) {
  const std::string shot = orv::test::ScreenshotPath("tramsel7-welcome.png");
  Hook((BuildFolder() / "apps" / "tessalorn8").string());
  bool timedOut = false, saved = false, visibleAfter = true;
  std::string title, pageTitle;
  double share = 0;
  QSize size;
  std::vector<std::string> asked;
  SetTramselStartedHook([&](TTramselApp& app) {
    TFormConverter* form = app.MainForm();
    ASSERT_TRUE(form);
    QTimer* guard = orv::test::GuardWindow(form, timedOut, [form] {
      form->hide();
      QCoreApplication::quit();
    });
    orv::test::LookWhenSettled(form, guard, 800, [&, form] {
      title = form->windowTitle().toStdString();
      pageTitle = form->currentPage()->title().toStdString();
      size = form->size();
      const QImage image = form->grab().toImage();
      share = NonWhiteShare(image);
      saved = image.save(QString::fromStdString(shot));
      // "Отмена" asks, "Да" ends the wizard and the loop.
      orv::test::TScriptedPresenter yes;
      yes.Press = "Да";
      form->button(QWizard::CancelButton)->click();
      for (const TTaskDialogConfig& c : yes.Shown)
        asked.push_back(c.pszContent);
      visibleAfter = form->isVisible();
    });
  });
  std::string arg0 = "tramsel7";
  char* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(RunTramsel7(1, argv), 0);
  ASSERT_FALSE(timedOut);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_EQ(title, "Мастер перехода на Орвел 8");
  EXPECT_EQ(pageTitle, "Приветствие");
  EXPECT_GE(size.width(), 699);
  EXPECT_GE(size.height(), 442);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_GT(share, 0.05) << "the picture and the buttons";
  EXPECT_EQ(asked, std::vector<std::string>{"Завершить работу мастера"});
  EXPECT_FALSE(visibleAfter);
}

TEST_F(Tramsel7MainWindow, NextLeadsToTheMaterialsBasePageWithANewLocalBaseInTheDocumentsFolder) {
  const fs::path shots = BuildFolder() / "screenshots";
  fs::create_directories(shots);
  const std::string shot = (shots / "tramsel7-base.png").string();
  fs::remove(shot);
  Hook((BuildFolder() / "apps" / "tessalorn8").string());
  bool timedOut = false, saved = false;
  std::vector<std::string> pages;
  std::string newBase;
  SetTramselStartedHook([&](TTramselApp& app) {
    TFormConverter* form = app.MainForm();
    ASSERT_TRUE(form);
    auto* guard = new QTimer(form);
    guard->setSingleShot(true);
    QObject::connect(guard, &QTimer::timeout, form, [&timedOut, form] {
      timedOut = true;
      form->hide();
      QCoreApplication::quit();
    });
    guard->start(90000);
    QTimer::singleShot(500, form, [&, form, guard] {
      // "Далее >" twice: the settings import, then the materials base.
      for (int step = 0; step < 2; ++step) {
        form->button(QWizard::NextButton)->click();
        for (QElapsedTimer t; !t.isValid() || t.elapsed() < 200;) {
          if (!t.isValid()) t.start();
          QCoreApplication::processEvents();
        }
        pages.push_back(form->currentPage()->title().toStdString());
      }
      guard->stop();
      newBase = form->edMaterialBase8->text().toStdString();
      saved = form->grab().toImage().save(QString::fromStdString(shot));
      orv::test::TScriptedPresenter yes;
      yes.Press = "Да";
      form->button(QWizard::CancelButton)->click();
    });
  });
  std::string arg0 = "tramsel7";
  char* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(RunTramsel7(1, argv), 0);
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(pages, (std::vector<std::string>{"Импорт настроек", "База материалов"}));
  // A local base file: the wizard has no server of its own to name.
  EXPECT_EQ(newBase, (fs::path(FDir.filePath("docs").toStdString()) / "Orvel8" / "MtDB.fdb").string());
  EXPECT_TRUE(saved);
  EXPECT_TRUE(fs::exists(shot));
}

TEST_F(Tramsel7MainWindow, AFolderWithoutStoverkStopsTheStart) {
  const std::string folder = FDir.filePath("bin").toStdString();
  fs::create_directories(folder);
  Hook(folder);
  bool started = false;
  SetTramselStartedHook([&](TTramselApp&) { started = true; });
  std::string arg0 = "tramsel7";
  char* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(RunTramsel7(1, argv), 1);
  EXPECT_FALSE(started);
  EXPECT_EQ(Errors, std::vector<std::string>{"Can not load library " + folder + "/libStoverk.so"});
}

TEST_F(Tramsel7MainWindow, TheBuiltProgramBindsStoverkBesideItself) {
  const fs::path program = BuildFolder() / "apps" / "tramsel7" / "tramsel7";
  ASSERT_TRUE(fs::exists(program)) << program;
  ASSERT_TRUE(fs::exists(program.parent_path() / "libStoverk.so"));
  const QString trace = FDir.filePath("tramsel7.trace");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TRAMSEL7_TRACE", trace);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(QString::fromStdString(program.string()), {});
  ASSERT_TRUE(p.waitForStarted(10000));
  std::string text;
  for (int i = 0; i < 300 && text.find("wizard shown") == std::string::npos; ++i) {
    p.waitForFinished(50);
    std::ifstream in(trace.toStdString());
    text.assign(std::istreambuf_iterator<char>(in), {});
    if (p.state() == QProcess::NotRunning) break;
  }
  // The wizard waits for its user: this test's own process is ended.
  p.kill();
  p.waitForFinished(10000);
  EXPECT_NE(text.find("Stoverk bound"), std::string::npos) << text;
  EXPECT_NE(text.find("wizard shown"), std::string::npos) << text;
}

} // namespace
} // namespace orv::tramsel
