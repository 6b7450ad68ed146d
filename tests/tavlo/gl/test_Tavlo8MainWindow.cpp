// Tavlo8 run through its start-up function on the display of the test run:
// the window opens a data file of three records from its command line,
// shows the page "Данные" and is saved as a screenshot; a second start of
// the built program hands its text over and ends without a window. The
// settings and runtime folders are temporary; a generous time-out only
// guards against a hang.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../base/BaseTestSupport.h"
#include "tavlo/forms/FrmMainTavlo.h"
#include "tavlo/forms/TavloApp.h"

namespace orv::tavlo {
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
    static char name[] = "test_tavlo_gl";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return app;
}

// A click through the top-level window, as the display server sends it.
void Click(QWidget* w) {
  const QPoint at = w->rect().center();
  const QPointF local(w->window()->mapFromGlobal(w->mapToGlobal(at)));
  const QPointF global(w->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w->window()->windowHandle(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w->window()->windowHandle(), &release);
  QApplication::processEvents();
}

QToolButton* ButtonOf(QWidget* window, QAction* action) {
  for (QToolBar* bar : window->findChildren<QToolBar*>())
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action))) return b;
  return nullptr;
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

class Tavlo8MainWindow : public ::testing::Test {
protected:
  void SetUp() override {
    if (!DisplayApp()) GTEST_SKIP() << "needs a display (scripts/test runs the tests under a virtual X server)";
    ASSERT_TRUE(FDir.isValid());
    for (const char* v : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
      FOld.emplace_back(v, qgetenv(v));
    for (const char* d : {"runtime", "data", "config", "docs", "exe"})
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
    SetTavloOptionsHook({});
    SetTavloStartedHook({});
  }
  void Options() {
    const std::string exe = FDir.filePath("exe").toStdString();
    SetTavloOptionsHook([exe](TTavloOptions& o) {
      o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; };
      o.ProgramFolder = exe;
    });
  }
  // Ends the window as "Выход" does, and the loop.
  static void ExitAndQuit(TfrmMainTavlo* form) {
    form->ActionExit->trigger();
    QCoreApplication::quit();
  }
  static std::string Fixture() { return std::string(ORV_FIXTURES_DIR) + "/tavlo/three.tvl"; }

  QTemporaryDir FDir;
  std::vector<std::pair<const char*, QByteArray>> FOld;
};

TEST_F(Tavlo8MainWindow, ShowsThreeRecordsOnTheDataPageAndSavesAScreenshot) {
  const fs::path shots = BuildFolder() / "screenshots";
  fs::create_directories(shots);
  const std::string shot = (shots / "tavlo8-main.png").string();
  fs::remove(shot);
  Options();
  bool timedOut = false, saved = false, dataPage = false;
  std::string title, records;
  int rows = -1;
  double share = 0;
  SetTavloStartedHook([&](TTavloApp& app) {
    TfrmMainTavlo* form = app.MainForm();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->DataPageActive()) << "the window starts on \"Бирка\"";
    auto* guard = new QTimer(form);
    guard->setSingleShot(true);
    QObject::connect(guard, &QTimer::timeout, form, [&timedOut, form] {
      timedOut = true;
      ExitAndQuit(form);
    });
    guard->start(90000);
    QTimer::singleShot(300, form, [form] {
      if (QToolButton* b = ButtonOf(form, form->ActionPageData)) Click(b);
    });
    QTimer::singleShot(1000, form, [&, form, guard] {
      guard->stop();
      title = form->windowTitle().toStdString();
      dataPage = form->DataPageActive();
      records = form->LabelRecords->text().toStdString();
      rows = form->Main().Grid().RecordCount();
      const QImage image = form->grab().toImage();
      share = NonWhiteShare(image);
      saved = image.save(QString::fromStdString(shot));
      ExitAndQuit(form);
    });
  });
  std::string arg0 = "tavlo8";
  std::string arg1 = "/DATAFILE=" + Fixture();
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(RunTavlo8(2, argv), 0);
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(title, "Орвел-Тавло");
  EXPECT_TRUE(dataPage);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(records, "Всего записей: 3");
  EXPECT_TRUE(saved);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_GT(share, 0.01) << "menus, the grid's header and lines";
  // Closing wrote the settings and the start logged its text.
  EXPECT_TRUE(fs::exists(FDir.filePath("data/Orvel8/TavloSettings.xml").toStdString()));
  EXPECT_TRUE(fs::exists(FDir.filePath("data/Orvel8/BarcodeParamsLog.txt").toStdString()));
}

TEST_F(Tavlo8MainWindow, ASecondSilentStartHandsItsTextOverAndEndsWithoutAWindow) {
  const QString program = QString::fromStdString((BuildFolder() / "apps" / "tavlo8" / "tavlo8").string());
  ASSERT_TRUE(fs::exists(program.toStdString())) << program.toStdString();
  Options();
  int secondCode = -2;
  std::string secondTrace;
  bool timedOut = false, restored = false, silent = false;
  int rows = -1, prints = 0;
  SetTavloStartedHook([&](TTavloApp& app) {
    TfrmMainTavlo* form = app.MainForm();
    ASSERT_TRUE(form);
    form->OnPrint = [&prints](TfrmMainTavlo&) { ++prints; };
    form->showMinimized();
    auto* second = new QProcess(form);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString trace = FDir.filePath("second.trace");
    env.insert("TAVLO8_TRACE", trace);
    second->setProcessEnvironment(env);
    QObject::connect(second, &QProcess::finished, form, [&, trace](int code, QProcess::ExitStatus status) {
      secondCode = status == QProcess::NormalExit ? code : -1;
      std::ifstream in(trace.toStdString());
      secondTrace.assign(std::istreambuf_iterator<char>(in), {});
    });
    second->start(program, {QString::fromStdString("/DATAFILE=" + Fixture()), "/SILENT", "/PRINT_RANGE=1,2"});
    auto* poll = new QTimer(form);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, form, [&, form, poll, clock] {
      if ((secondCode == -2 || prints == 0) && clock.elapsed() < 60000) return;
      poll->stop();
      timedOut = secondCode == -2 || prints == 0;
      restored = !form->isMinimized() && form->isVisible();
      silent = form->Main().SilentMode;
      rows = form->Main().Grid().RecordCount();
      ExitAndQuit(form);
    });
    poll->start(50);
  });
  std::string arg0 = "tavlo8";
  char* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(RunTavlo8(1, argv), 0);
  ASSERT_FALSE(timedOut) << "trace of the second start: " << secondTrace;
  EXPECT_EQ(secondCode, 0);
  EXPECT_NE(secondTrace.find("handover sent"), std::string::npos) << secondTrace;
  EXPECT_EQ(secondTrace.find("first instance"), std::string::npos) << secondTrace;
  EXPECT_TRUE(silent);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(prints, 1);
  EXPECT_TRUE(restored);
  // One log entry for the text with its three parameters.
  std::ifstream log(FDir.filePath("data/Orvel8/BarcodeParamsLog.txt").toStdString(), std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(log), {});
  EXPECT_NE(text.find("/SILENT\r/PRINT_RANGE=1,2\r"), std::string::npos) << text;
}

} // namespace
} // namespace orv::tavlo
