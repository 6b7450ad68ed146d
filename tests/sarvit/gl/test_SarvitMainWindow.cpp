// Sarvit run through its start-up function on the display of the test run:
// a small sheet given as the first parameter is shown fitted in the drawing
// area, and the window is saved as a screenshot. A generous time-out only
// guards against a hang.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../druvok/LdwBytes.h"
#include "sarvit/forms/FormView.h"
#include "sarvit/forms/SarvitApp.h"

namespace orv::sarvit {
namespace {

namespace fs = std::filesystem;

fs::path BuildFolder() {
  return (fs::path(ORV_TEST_OUTPUT_DIR) / "..").lexically_normal();
}

QApplication* DisplayApp() {
  static QApplication* app = [] {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return static_cast<QApplication*>(nullptr);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char name[] = "test_sarvit_gl";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return app;
}

double NonWhiteShare(const QImage& image) {
  if (image.isNull()) return 0;
  int64_t n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 235 || c.green() < 235 || c.blue() < 235) ++n;
    }
  return double(n) / (double(image.width()) * image.height());
}

TEST(SarvitMainWindow, ShowsTheSheetOfTheCommandLineAndSavesAScreenshot) {
  if (!DisplayApp()) GTEST_SKIP() << "needs a display (scripts/test runs the tests under a virtual X server)";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A sheet of a square of 100 mm with a grid of lines 5 mm apart.
  druvok::test::TLdwBytes f(81);
  f.Head(false);
  for (int i = 0; i <= 20; ++i) {
    f.Line(0, i * 5, 100, i * 5);
    f.Line(i * 5, 0, i * 5, 100);
  }
  f.Line(0, 0, 100, 100);
  const std::string file = dir.filePath("grid.ldw").toStdString();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.B.data()), static_cast<std::streamsize>(f.B.size()));
  }
  const fs::path shots = BuildFolder() / "screenshots";
  fs::create_directories(shots);
  const std::string shot = (shots / "sarvit-main.png").string();
  fs::remove(shot);
  SetSarvitOptionsHook([](TSarvitOptions& o) { o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; }; });
  bool timedOut = false, saved = false;
  std::string title;
  double share = 0;
  int elements = -1;
  SetSarvitStartedHook([&](TSarvitApp& app) {
    TFormView* form = app.MainForm();
    ASSERT_TRUE(form);
    auto* guard = new QTimer(form);
    guard->setSingleShot(true);
    QObject::connect(guard, &QTimer::timeout, form, [&timedOut, form] {
      timedOut = true;
      form->close();
      QCoreApplication::quit();
    });
    guard->start(90000);
    QTimer::singleShot(800, form, [&, form, guard] {
      guard->stop();
      title = form->windowTitle().toStdString();
      elements = form->View().Bufer().Count();
      share = NonWhiteShare(form->PaintBox1->grab().toImage());
      saved = form->grab().toImage().save(QString::fromStdString(shot));
      form->close();
      QCoreApplication::quit();
    });
  });
  std::string arg0 = "sarvit";
  std::string arg1 = file;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(RunSarvit(2, argv), 0);
  SetSarvitOptionsHook({});
  SetSarvitStartedHook({});
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(title, "Орвел-Квельвин 2D");
  EXPECT_EQ(elements, 43);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_GT(share, 0.03) << "the grid's lines in the drawing area";
  EXPECT_LT(share, 0.9);
}

} // namespace
} // namespace orv::sarvit
