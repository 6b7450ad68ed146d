// Tessalorn8 run through its start-up function on the display of the test
// run (the preview is an OpenGL view): it opens a library the test wrote,
// the preview opens beside the main window, the second drawer is selected
// and, once the preview has shown it, both windows are saved as
// screenshots. Settings, document settings and the runtime folder are in a
// temporary folder; a generous time-out only guards against a hang.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <QElapsedTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "../../base/BaseTestSupport.h"
#include "../../support/ProgramWindowTest.h"
#include "../../view3d/gl/GLControlTestSupport.h"
#include "base/OrvParams.Paths.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/FormBoxPreview.h"
#include "boxes/forms/FormTessalorn.h"
#include "boxes/forms/TessalornApp.h"
#include "platform/DynamicLibrary.h"
#include "platform/qt/QtSingleInstance.h"
#include "view3d/qt/Control3D.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using orv::test::BuildFolder;
using orv::test::NonWhiteShare;

struct TRunResult {
  bool Handed = false;
  bool Shown = false;
  bool TimedOut = false;
  std::string Selected, Position;
  QRect Main, Preview, Desktop;
  int Screens = 0;
  double PreviewShare = 0;
  bool MainSaved = false, PreviewSaved = false;
};

class TessalornMainWindow : public orv::test::TProgramWindowTest {
protected:
  TessalornMainWindow() : TProgramWindowTest("test_boxes_gl") {}
  // The preview is an OpenGL view: the application is the one of the GL tests.
  bool HasDisplay() override { return test::GLApp() != nullptr; }
  void TearDown() override {
    TProgramWindowTest::TearDown();
    SetTessalornOptionsHook({});
    SetTessalornStartedHook({});
    TOvFolders::SetProgramFolder("");
  }
  // The run binds the sibling libraries beside the built program; a message
  // that stops the start fails the test.
  void UseProgramLibraries() {
    const std::string programFolder = (BuildFolder() / "apps" / "tessalorn8").string() + "/";
    TBoxKernel::SetResourceFile(programFolder + "TessalornRes.rcc");
    auto mebrin = std::make_shared<TDelayedLibrary>("Mebrin", programFolder);
    auto stoverk = std::make_shared<TDelayedLibrary>("Stoverk", programFolder);
    SetTessalornOptionsHook([mebrin, stoverk](TTessalornOptions& o) {
      o.Resolver = [mebrin, stoverk](const std::string& lib, const std::string& proc) -> void* {
        return (lib == "Mebrin" ? mebrin : stoverk)->Procedure(proc);
      };
      o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; };
    });
  }
  std::string WriteLibrary() {
    TBoxesLibrary lib;
    lib.InsertBox(0, [] { return std::make_unique<TBoxParamsStandart>(); }).FName = "А направляющие";
    lib.InsertBox(1, [] { return std::make_unique<TBoxParamsSys>(); }).FName = "Б система";
    const std::string file = FDir.filePath("Кухня.bbb").toStdString();
    lib.SaveToFile(file);
    return file;
  }
};

TEST_F(TessalornMainWindow, OpensALibraryShowsTheSecondDrawerInThePreviewAndSavesScreenshots) {
  const std::string library = WriteLibrary();
  const std::string mainShot = orv::test::ScreenshotPath("tessalorn8-main.png");
  const std::string previewShot = orv::test::ScreenshotPath("tessalorn8-preview.png");

  UseProgramLibraries();

  TRunResult r;
  SetTessalornStartedHook([&](TTessalornApp& app) {
    TFrmTessalorn* form = app.MainForm();
    ASSERT_TRUE(form);
    QTimer* guard = orv::test::GuardWindow(form, r.TimedOut, [form] {
      form->close();
      QCoreApplication::quit();
    });
    form->OnPreviewShown = [&r, form, guard, mainShot, previewShot] {
      if (form->ComboBoxList->currentIndex() != 1) {
        form->ComboBoxList->setCurrentIndex(1); // the second drawer
        return;
      }
      if (r.Handed) return;
      r.Handed = true;
      guard->stop();
      // Let the view paint what it was handed.
      QTimer::singleShot(700, form, [&r, form, mainShot, previewShot] {
        TFormPreviewBox* preview = form->FormPreviewBox();
        r.Shown = preview != nullptr;
        r.Selected = form->ComboBoxList->currentText().toStdString();
        r.Position = form->LabelBoxIsBox->text().toStdString();
        r.Main = form->frameGeometry();
        r.Screens = static_cast<int>(QGuiApplication::screens().size());
        r.Desktop = QGuiApplication::primaryScreen()->availableGeometry();
        if (preview) {
          r.Preview = preview->frameGeometry();
          const QImage view = preview->Control()->Surface()->grabFramebuffer();
          r.PreviewShare = NonWhiteShare(view);
          r.PreviewSaved = preview->grab().save(QString::fromStdString(previewShot));
          if (!r.PreviewSaved) r.PreviewSaved = view.save(QString::fromStdString(previewShot));
        }
        r.MainSaved = form->grab().save(QString::fromStdString(mainShot));
        form->close();
        QCoreApplication::quit();
      });
    };
  });

  std::string arg0 = "tessalorn8", arg1 = library, arg2 = "/nologo";
  char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
  const int code = RunTessalorn8(3, argv);
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(r.TimedOut) << "the preview never showed the drawer";
  ASSERT_TRUE(r.Shown);
  EXPECT_EQ(r.Selected, "Б система");
  EXPECT_EQ(r.Position, "2 / 2");
  EXPECT_GT(r.PreviewShare, 0.03) << "the drawer fills a fair share of the 3D view";
  EXPECT_TRUE(r.MainSaved);
  EXPECT_TRUE(r.PreviewSaved);
  EXPECT_TRUE(fs::exists(mainShot));
  EXPECT_TRUE(fs::exists(previewShot));
  if (r.Screens == 1) {
    // One monitor: the main window at the left edge, the preview beside it
    // to the desktop's right edge at the same top and height.
    EXPECT_EQ(r.Main.left(), r.Desktop.left());
    EXPECT_NEAR(r.Main.top() - r.Desktop.top(), (r.Desktop.height() - r.Main.height()) / 2, 40);
    EXPECT_NEAR(r.Preview.left(), r.Desktop.left() + r.Main.width(), 20);
    EXPECT_NEAR(r.Preview.right(), r.Desktop.right(), 20);
    EXPECT_NEAR(r.Preview.top(), r.Main.top(), 40);
  }
}

TEST_F(TessalornMainWindow, ASecondStartWithAFileThatIsNoLibraryKeepsTheOpenOneAndSaysSo) {
  const std::string library = WriteLibrary();
  std::string garbage;
  {
    std::ifstream in(library, std::ios::binary);
    garbage.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string truncated = FDir.filePath("garbage.bbb").toStdString();
  std::ofstream(truncated, std::ios::binary) << garbage.substr(0, garbage.size() / 2);

  UseProgramLibraries();
  std::unique_ptr<test::TScriptedPresenter> presenter;
  std::vector<std::string> messages, names;
  std::string open;
  bool timedOut = false;
  std::thread second;
  SetTessalornStartedHook([&](TTessalornApp& app) {
    TFrmTessalorn* form = app.MainForm();
    ASSERT_TRUE(form);
    presenter = std::make_unique<test::TScriptedPresenter>(); // after the program's own
    // The second start, as from a shell in the folder of the file.
    const std::string folder = FDir.path().toStdString();
    second = std::thread([folder] {
      TSingleInstance instance("Tessalorn8App");
      if (!instance.CheckSingleInstance()) instance.SendHandover(EncodeHandover({"garbage.bbb", "/nologo"}, folder));
    });
    auto* poll = new QTimer(form);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, form, [&, form, poll, clock] {
      if (presenter->Shown.empty() && clock.elapsed() < 30000) return;
      poll->stop();
      timedOut = presenter->Shown.empty();
      for (const auto& shown : presenter->Shown)
        messages.push_back(shown.pszContent);
      open = form->LibraryFileName();
      for (int i = 0; i < form->ComboBoxList->count(); ++i)
        names.push_back(form->ComboBoxList->itemText(i).toStdString());
      form->close();
      QCoreApplication::quit();
    });
    poll->start(50);
  });
  std::string arg0 = "tessalorn8", arg1 = library, arg2 = "/nologo";
  char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
  EXPECT_EQ(RunTessalorn8(3, argv), 0);
  if (second.joinable()) second.join();
  presenter.reset();
  ASSERT_FALSE(timedOut) << "no message came";
  EXPECT_EQ(messages, std::vector<std::string>{"Файл " + truncated + " не является библиотекой ящиков"});
  EXPECT_EQ(open, library);
  EXPECT_EQ(names, (std::vector<std::string>{"А направляющие", "Б система"}));
}

} // namespace
} // namespace orv
