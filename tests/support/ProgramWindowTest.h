// What the tests of the programs' main windows share: the application on
// the display of the test run, the user's folders in a temporary folder
// for the time of a test, the guard against a hang, the look at the window
// once it has settled, and the screenshots in the build folder.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

// The build folder: the programs under apps/, the pictures under screenshots/.
inline std::filesystem::path BuildFolder() {
  return (std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "..").lexically_normal();
}

// The path of a screenshot of the build; an older picture of the name goes.
inline std::string ScreenshotPath(const std::string& name) {
  const std::filesystem::path shots = BuildFolder() / "screenshots";
  std::filesystem::create_directories(shots);
  const std::string shot = (shots / name).string();
  std::filesystem::remove(shot);
  return shot;
}

// The application object on the display of the test run (made on first
// use with the name given then); null without a display.
inline QApplication* DisplayApp(const char* name) {
  static QApplication* app = [name] {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return static_cast<QApplication*>(nullptr);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static std::string own = name;
    static char* argv[] = {own.data(), nullptr};
    return new QApplication(argc, argv);
  }();
  return app;
}

// The share of pixels that are not (nearly) white.
inline double NonWhiteShare(const QImage& image) {
  if (image.isNull()) return 0;
  int64_t n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 235 || c.green() < 235 || c.blue() < 235) ++n;
    }
  return double(n) / (double(image.width()) * image.height());
}

// The guard of a started window against a hang: after a generous time-out
// timedOut is set and end closes the window and the loop. The look at the
// window stops it.
inline QTimer* GuardWindow(QObject* form, bool& timedOut, std::function<void()> end) {
  auto* guard = new QTimer(form);
  guard->setSingleShot(true);
  QObject::connect(guard, &QTimer::timeout, form, [&timedOut, end = std::move(end)] {
    timedOut = true;
    end();
  });
  guard->start(90000);
  return guard;
}

// The look at a started window once it has settled: the guard stops, then
// look runs.
inline void LookWhenSettled(QObject* form, QTimer* guard, int settleMs, std::function<void()> look) {
  QTimer::singleShot(settleMs, form, [guard, look = std::move(look)] {
    guard->stop();
    look();
  });
}

// The fixture of a program window test: the user's runtime, data, config
// and documents folders (XDG_RUNTIME_DIR, XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_DOCUMENTS_DIR) are folders of a temporary folder for the test, and
// are given back after it. A test without a display is skipped.
class TProgramWindowTest : public ::testing::Test {
protected:
  // appName: of the application made on the display; runtime false leaves
  // the user's runtime folder as it is; folders: more folders made in the
  // temporary folder.
  explicit TProgramWindowTest(const char* appName, bool runtime = true, std::vector<std::string> folders = {})
      : FAppName(appName), FRuntime(runtime), FFolders(std::move(folders)) {}

  // True when the test can show windows (the application exists).
  virtual bool HasDisplay() { return DisplayApp(FAppName) != nullptr; }

  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (scripts/test runs the tests under a virtual X server)";
    ASSERT_TRUE(FDir.isValid());
    std::vector<std::pair<const char*, const char*>> vars;
    if (FRuntime) vars.emplace_back("XDG_RUNTIME_DIR", "runtime");
    vars.insert(vars.end(), {{"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DOCUMENTS_DIR", "docs"}});
    for (const auto& [var, folder] : vars) {
      FOld.emplace_back(var, qgetenv(var));
      std::filesystem::create_directories(Path(folder));
    }
    for (const std::string& folder : FFolders)
      std::filesystem::create_directories(Path(folder));
    if (FRuntime) std::filesystem::permissions(Path("runtime"), std::filesystem::perms::owner_all);
    for (const auto& [var, folder] : vars)
      qputenv(var, QByteArray::fromStdString(Path(folder)));
  }
  void TearDown() override {
    for (const auto& [name, value] : FOld)
      if (value.isNull())
        qunsetenv(name);
      else
        qputenv(name, value);
  }

  // A path in the temporary folder.
  std::string Path(const std::string& name) const { return FDir.filePath(QString::fromStdString(name)).toStdString(); }

  QTemporaryDir FDir;

private:
  const char* FAppName;
  bool FRuntime;
  std::vector<std::string> FFolders;
  std::vector<std::pair<const char*, QByteArray>> FOld;
};

} // namespace orv::test
