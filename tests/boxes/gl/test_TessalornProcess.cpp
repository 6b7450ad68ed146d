// Tessalorn8 started as a process, twice, on the display of the test run
// (not Qt's offscreen platform: the main window will hold an OpenGL
// preview). Settings and runtime folders are in a temporary folder; every
// wait is bounded.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <filesystem>
#include <fstream>

namespace orv {
namespace {

QString Program() {
  return QString::fromStdString(
      (std::filesystem::path(ORV_TEST_OUTPUT_DIR) / ".." / "apps" / "tessalorn8" / "tessalorn8").lexically_normal());
}

QString ReadAll(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Waits until the file holds the line, at most timeoutMs.
bool WaitForLine(const QString& file, const QString& line, int timeoutMs = 15000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < timeoutMs) {
    if (ReadAll(file).split('\n').contains(line)) return true;
    QThread::msleep(50);
  }
  return false;
}

class TessalornProcess : public ::testing::Test {
protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      GTEST_SKIP() << "needs a display (scripts/test runs the tests under a virtual X server)";
    ASSERT_TRUE(std::filesystem::exists(Program().toStdString())) << Program().toStdString();
    ASSERT_TRUE(FDir.isValid());
    for (const char* d : {"runtime", "home", "other"})
      std::filesystem::create_directories(Path(d));
    std::filesystem::permissions(Path("runtime"), std::filesystem::perms::owner_all);
    std::ofstream(Path("other") + "/Кухня 2.bbb") << "x";
  }
  void TearDown() override {
    if (FFirst.state() != QProcess::NotRunning) {
      FFirst.kill();
      FFirst.waitForFinished(5000);
    }
  }
  std::string Path(const char* name) const { return FDir.filePath(name).toStdString(); }

  QProcessEnvironment Environment(const QString& trace) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_RUNTIME_DIR", FDir.filePath("runtime"));
    env.insert("HOME", FDir.filePath("home"));
    env.insert("XDG_CONFIG_HOME", FDir.filePath("home/.config"));
    env.insert("XDG_DATA_HOME", FDir.filePath("home/.local/share"));
    env.insert("TESSALORN8_TRACE", trace);
    return env;
  }

  // Runs a second instance to its end; its exit code, or -1 when it did not
  // end in time.
  int RunSecond(const QStringList& args, const QString& trace) {
    QProcess p;
    QProcessEnvironment env = Environment(trace);
    // Under the address sanitizer the second start, which ends and is checked
    // for leaks, unwinds its allocations in full: a leak of Mesa's driver,
    // unloaded before that check, is only recognised by the GL library
    // further up its stack.
    if (env.contains("ASAN_OPTIONS"))
      env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":fast_unwind_on_malloc=0");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(FDir.filePath("other"));
    p.start(Program(), args);
    if (!p.waitForFinished(15000)) {
      p.kill();
      p.waitForFinished(2000);
      return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

  QTemporaryDir FDir;
  QProcess FFirst;
};

TEST_F(TessalornProcess, SecondStartHandsItsCommandLineToTheFirstAndEnds) {
  const QString trace1 = FDir.filePath("trace1"), trace2 = FDir.filePath("trace2"), trace3 = FDir.filePath("trace3");
  FFirst.setProcessEnvironment(Environment(trace1));
  FFirst.setWorkingDirectory(FDir.path());
  FFirst.start(Program(), {"/nologo"});
  ASSERT_TRUE(FFirst.waitForStarted(10000));
  ASSERT_TRUE(WaitForLine(trace1, "first instance")) << ReadAll(trace1).toStdString();

  EXPECT_EQ(RunSecond({"Кухня 2.bbb", "/nologo"}, trace2), 0);
  const QString expectedFile = FDir.filePath("other") + "/Кухня 2.bbb";
  EXPECT_TRUE(WaitForLine(trace1, "handover received 42")) << ReadAll(trace1).toStdString();
  EXPECT_TRUE(WaitForLine(trace1, "open " + expectedFile)) << ReadAll(trace1).toStdString();
  const QString second = ReadAll(trace2);
  EXPECT_FALSE(second.contains("first instance")) << "the second start makes no window";
  EXPECT_TRUE(second.contains("handover sent")) << second.toStdString();

  EXPECT_EQ(RunSecond({}, trace3), 0);
  EXPECT_TRUE(WaitForLine(trace1, "handover received 2")) << ReadAll(trace1).toStdString();
  EXPECT_EQ(ReadAll(trace1).count("\nopen "), 1) << "a start without parameters opens nothing";
  EXPECT_EQ(FFirst.state(), QProcess::Running);
}

} // namespace
} // namespace orv
