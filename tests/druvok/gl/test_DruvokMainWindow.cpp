// Druvok8 run through its start-up function on the display of the test run:
// the main window shows the one-sheet grid and is saved as a screenshot; a
// second start of the built program hands a file over and ends. Settings
// and the runtime folder are in a temporary folder; a generous time-out
// only guards against a hang.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../base/BaseTestSupport.h"
#include "../LdwBytes.h"
#include "druvok/forms/DruvokApp.h"
#include "druvok/forms/FormPrint.h"

namespace orv::druvok {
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
    static char name[] = "test_druvok_gl";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return app;
}

// The share of pixels that are not (nearly) white.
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

// A pixel of a sheet's border (dotted blue) or of a drawing's line.
bool BorderPixel(QRgb p) {
  return qGray(p) < 100 || (qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100);
}

// Columns of the image holding border pixels over at least a quarter of
// its height: the vertical edges of the sheet (dotted lines).
int DarkColumns(const QImage& image) {
  int columns = 0;
  for (int x = 0; x < image.width(); ++x) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      if (BorderPixel(image.pixel(x, y))) ++dark;
    if (dark > image.height() / 4) ++columns;
  }
  return columns;
}

// Black pixels: the lines of the drawings (the sheet borders are blue).
int BlackPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80) ++n;
    }
  return n;
}

class DruvokMainWindow : public ::testing::Test {
protected:
  void SetUp() override {
    if (!DisplayApp()) GTEST_SKIP() << "needs a display (scripts/test runs the tests under a virtual X server)";
    ASSERT_TRUE(FDir.isValid());
    for (const char* v : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
      FOld.emplace_back(v, qgetenv(v));
    for (const char* d : {"runtime", "data", "config", "docs"})
      fs::create_directories(FDir.filePath(d).toStdString());
    fs::permissions(FDir.filePath("runtime").toStdString(), fs::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", FDir.filePath("runtime").toUtf8());
    qputenv("XDG_DATA_HOME", FDir.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", FDir.filePath("config").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", FDir.filePath("docs").toUtf8());
  }
  void TearDown() override {
    for (const auto& [name, value] : FOld)
      if (value.isNull())
        qunsetenv(name);
      else
        qputenv(name, value);
    SetDruvokOptionsHook({});
    SetDruvokStartedHook({});
  }
  // Closes the window through its question, answered Yes, and ends the loop.
  static void CloseAndQuit(TForm72* form) {
    orv::test::TScriptedPresenter yes;
    form->close();
    QCoreApplication::quit();
  }

  QTemporaryDir FDir;
  std::vector<std::pair<const char*, QByteArray>> FOld;
};

TEST_F(DruvokMainWindow, ShowsTheOneSheetGridAndSavesAScreenshot) {
  const fs::path shots = BuildFolder() / "screenshots";
  fs::create_directories(shots);
  const std::string shot = (shots / "druvok8-main.png").string();
  fs::remove(shot);
  SetDruvokOptionsHook([](TDruvokOptions& o) { o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; }; });
  bool timedOut = false, saved = false;
  std::string title;
  double share = 0;
  int edges = 0;
  QSize paintSize;
  SetDruvokStartedHook([&](TDruvokApp& app) {
    TForm72* form = app.MainForm();
    ASSERT_TRUE(form);
    auto* guard = new QTimer(form);
    guard->setSingleShot(true);
    QObject::connect(guard, &QTimer::timeout, form, [&timedOut, form] {
      timedOut = true;
      CloseAndQuit(form);
    });
    guard->start(90000);
    QTimer::singleShot(800, form, [&, form, guard] {
      guard->stop();
      title = form->windowTitle().toStdString();
      const QImage image = form->grab().toImage();
      share = NonWhiteShare(image);
      const QImage paint = form->PaintPrinter->grab().toImage();
      paintSize = paint.size();
      edges = DarkColumns(paint);
      saved = image.save(QString::fromStdString(shot));
      CloseAndQuit(form);
    });
  });
  std::string arg0 = "druvok8";
  char* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(RunDruvok8(1, argv), 0);
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(title, "Орвел-Печать документов");
  EXPECT_TRUE(saved);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_GT(share, 0.01) << "menus, toolbars and the sheet's frame";
  EXPECT_LT(share, 0.6) << "the paint box is white";
  EXPECT_GE(edges, 2) << "the sheet's left and right edges in a " << paintSize.width() << "x" << paintSize.height()
                      << " paint box";
  // Closing wrote the settings file.
  EXPECT_TRUE(fs::exists(FDir.filePath("data/Orvel8/Druvok80.ini").toStdString()));
}

TEST_F(DruvokMainWindow, ASheetFileOfTheCommandLineIsShownOnItsSheet) {
  const fs::path shots = BuildFolder() / "screenshots";
  fs::create_directories(shots);
  const std::string shot = (shots / "druvok8-sheet.png").string();
  fs::remove(shot);
  // A sheet with a square of 100 mm and its diagonal.
  druvok::test::TLdwBytes f(81);
  std::vector<double> h(10, 0.0);
  h[5] = 1;
  h[6] = 5;
  f.Head(false, h);
  f.Square(20, 20, 100);
  f.Line(20, 20, 120, 120);
  const std::string file = FDir.filePath("docs/square.ldw").toStdString();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.B.data()), static_cast<std::streamsize>(f.B.size()));
  }
  SetDruvokOptionsHook([](TDruvokOptions& o) { o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; }; });
  bool timedOut = false;
  int black = -1, edges = 0, images = -1;
  std::vector<std::string> names;
  SetDruvokStartedHook([&](TDruvokApp& app) {
    TForm72* form = app.MainForm();
    ASSERT_TRUE(form);
    auto* guard = new QTimer(form);
    guard->setSingleShot(true);
    QObject::connect(guard, &QTimer::timeout, form, [&timedOut, form] {
      timedOut = true;
      CloseAndQuit(form);
    });
    guard->start(90000);
    QTimer::singleShot(800, form, [&, form, guard] {
      guard->stop();
      const QImage paint = form->PaintPrinter->grab().toImage();
      black = BlackPixels(paint);
      edges = DarkColumns(paint);
      images = form->Layout().ImageCount();
      for (int i = 0; i < form->ComboBoxFile->count(); ++i)
        names.push_back(form->ComboBoxFile->itemText(i).toStdString());
      form->grab().toImage().save(QString::fromStdString(shot));
      CloseAndQuit(form);
    });
  });
  std::string arg0 = "druvok8";
  std::string arg1 = file;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(RunDruvok8(2, argv), 0);
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(images, 1);
  EXPECT_EQ(names, std::vector<std::string>{file});
  EXPECT_GT(black, 100) << "the square and its diagonal";
  EXPECT_GE(edges, 2) << "the sheet's edges";
  EXPECT_TRUE(fs::exists(shot));
}

TEST_F(DruvokMainWindow, ASecondStartHandsItsFileToTheRunningWindowAndEndsWithoutOne) {
  const QString program = QString::fromStdString((BuildFolder() / "apps" / "druvok8" / "druvok8").string());
  ASSERT_TRUE(fs::exists(program.toStdString())) << program.toStdString();
  const std::string docs = FDir.filePath("docs").toStdString();
  std::ofstream(docs + "/b.ldw") << "sheet";
  std::vector<std::string> opened;
  SetDruvokOptionsHook([](TDruvokOptions& o) { o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; }; });
  int secondCode = -2;
  std::string secondTrace;
  bool timedOut = false, restored = false;
  std::vector<std::string> names;
  SetDruvokStartedHook([&](TDruvokApp& app) {
    TForm72* form = app.MainForm();
    ASSERT_TRUE(form);
    form->OpenFileHook = [&opened](const std::string& f, const std::string&, bool allAtOnce) {
      opened.push_back(f + (allAtOnce ? " /R" : ""));
      return true;
    };
    // The running window is minimised; the second start brings it back.
    form->showMinimized();
    // The second start, from a shell in the documents folder.
    auto* second = new QProcess(form);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString trace = FDir.filePath("second.trace");
    env.insert("DRUVOK8_TRACE", trace);
    second->setProcessEnvironment(env);
    second->setWorkingDirectory(QString::fromStdString(docs));
    QObject::connect(second, &QProcess::finished, form, [&, trace](int code, QProcess::ExitStatus status) {
      secondCode = status == QProcess::NormalExit ? code : -1;
      std::ifstream in(trace.toStdString());
      secondTrace.assign(std::istreambuf_iterator<char>(in), {});
    });
    second->start(program, {"b.ldw", "/R"});
    auto* poll = new QTimer(form);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, form, [&, form, poll, clock] {
      if ((opened.empty() || secondCode == -2) && clock.elapsed() < 60000) return;
      poll->stop();
      timedOut = opened.empty() || secondCode == -2;
      restored = !form->isMinimized() && form->isVisible();
      for (int i = 0; i < form->ComboBoxFile->count(); ++i)
        names.push_back(form->ComboBoxFile->itemText(i).toStdString());
      CloseAndQuit(form);
    });
    poll->start(50);
  });
  std::string arg0 = "druvok8";
  char* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(RunDruvok8(1, argv), 0);
  ASSERT_FALSE(timedOut) << "trace of the second start: " << secondTrace;
  EXPECT_EQ(secondCode, 0);
  EXPECT_NE(secondTrace.find("handover sent"), std::string::npos) << secondTrace;
  EXPECT_EQ(secondTrace.find("first instance"), std::string::npos) << secondTrace;
  EXPECT_EQ(opened, std::vector<std::string>{docs + "/b.ldw /R"});
  EXPECT_EQ(names, std::vector<std::string>{docs + "/b.ldw"});
  EXPECT_TRUE(restored);
}

} // namespace
} // namespace orv::druvok
