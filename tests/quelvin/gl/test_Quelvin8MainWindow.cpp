// Quelvin8 run through its start-up function on the display of the test
// run with a small model document as its first parameter: the main window
// shows the model and is saved as a screenshot. Settings and the runtime
// folder are in a temporary folder; a generous time-out only guards
// against a hang.
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLWidget>
#include <QProcess>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <set>

#include "../../support/ProgramWindowTest.h"
#include "../QuelvinTestModels.h"
#include "ViewerTestSupport.h"
#include "quelvin/forms/QuelvinApp.h"
#include "view3d/FileFormatX3D.h"

namespace orv::quelvin {
namespace {

namespace fs = std::filesystem;
using orv::test::BuildFolder;

// The number of different colours of the picture.
size_t Colours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      colours.insert(image.pixel(x, y));
  return colours.size();
}

class Quelvin8MainWindow : public test::ViewerWindowTest {
protected:
  void TearDown() override {
    SetQuelvinOptionsHook({});
    SetQuelvinStartedHook({});
    test::ViewerWindowTest::TearDown();
  }
  // A model document of the cabinet in the XML form.
  std::string WriteModel() {
    TDesigner3D ds;
    test::AddCabinet(ds.Model());
    FileFormatX3D::TXml3D doc(&ds);
    doc.WriteHeader();
    doc.SaveModel(ds.Model());
    const std::string file = Path("docs/Шкаф.b3d");
    doc.SaveToFile(file);
    return file;
  }
};

TEST_F(Quelvin8MainWindow, OpensTheModelOfTheCommandLineAndSavesAScreenshot) {
  const std::string model = WriteModel();
  const std::string shot = orv::test::ScreenshotPath("quelvin8-main.png");
  SetQuelvinOptionsHook([](TQuelvinOptions& o) { o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; }; });
  bool timedOut = false, saved = false;
  std::string title;
  int objects = -1;
  size_t colours = 0, viewColours = 0;
  SetQuelvinStartedHook([&](TQuelvinApp& app) {
    TFrmViewer* form = app.MainForm();
    ASSERT_TRUE(form);
    QTimer* guard = orv::test::GuardWindow(form, timedOut, [form] {
      form->close();
      QCoreApplication::quit();
    });
    auto* poll = new QTimer(form);
    QObject::connect(poll, &QTimer::timeout, form, [&, form, guard, poll] {
      if (!form->Control()->RCAvailable()) return;
      poll->stop();
      guard->stop();
      orv::test::ProcessFor(500);
      title = form->windowTitle().toStdString();
      objects = form->Control()->Model()->Count();
      const QImage image = form->grab().toImage();
      colours = Colours(image);
      viewColours = Colours(form->Control()->Surface()->grabFramebuffer());
      saved = image.save(QString::fromStdString(shot));
      form->close();
      QCoreApplication::quit();
    });
    poll->start(50);
  });
  std::string arg0 = "quelvin8";
  std::string arg1 = model;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(RunQuelvin8(2, argv), 0);
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(title, "Орвел-Квельвин 3D");
  EXPECT_EQ(objects, 1) << "the cabinet of the command line";
  EXPECT_TRUE(saved);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_GT(colours, 20u) << "toolbars and the shaded model";
  EXPECT_GT(viewColours, 10u) << "the background's gradient and the cabinet";
  // Closing wrote the settings and the material library into the settings
  // folder of the program's own folder rule (no "Settings" beside the test
  // program: the user's data folder).
  EXPECT_TRUE(fs::exists(Path("data/Orvel8/Settings.xml")));
  EXPECT_TRUE(fs::exists(Path("data/Orvel8/Materials.xml")));
}

// No single instance: a second start is a process with its own window,
// also while the first one runs.
TEST_F(Quelvin8MainWindow, EveryStartIsAProcessWithItsOwnWindow) {
  const QString program = QString::fromStdString((BuildFolder() / "apps" / "quelvin8" / "quelvin8").string());
  ASSERT_TRUE(fs::exists(program.toStdString())) << program.toStdString();
  EXPECT_TRUE(fs::exists((BuildFolder() / "apps" / "quelvin8" / "libMebrin.so").string()))
      << "the materials library is copied beside the program";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  std::vector<std::unique_ptr<QProcess>> starts;
  for (int i = 0; i < 2; ++i) {
    auto p = std::make_unique<QProcess>();
    env.insert("QUELVIN8_TRACE", QString::fromStdString(Path("trace" + std::to_string(i))));
    p->setProcessEnvironment(env);
    p->start(program, {});
    ASSERT_TRUE(p->waitForStarted(10000));
    starts.push_back(std::move(p));
  }
  const bool bothShown = orv::test::ProcessUntil(
      [this] {
        for (int i = 0; i < 2; ++i) {
          std::ifstream in(Path("trace" + std::to_string(i)));
          const std::string text((std::istreambuf_iterator<char>(in)), {});
          if (text.find("main window") == std::string::npos) return false;
        }
        return true;
      },
      60000);
  for (auto& p : starts) {
    EXPECT_EQ(p->state(), QProcess::Running) << "the second start does not end";
    p->terminate();
    if (!p->waitForFinished(10000)) p->kill();
  }
  EXPECT_TRUE(bothShown);
}

} // namespace
} // namespace orv::quelvin
