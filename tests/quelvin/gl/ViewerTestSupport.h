// The viewer's window tests: the display application, a temporary program
// folder whose "Settings" folder holds the settings (and the runtime folder
// of the settings notice), and mouse and key input as the user gives it.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../../view3d/gl/GLControlTestSupport.h"
#include "base/OrvParams.Paths.h"
#include "quelvin/forms/ViewerForm.h"

namespace orv::quelvin::test {

namespace fs = std::filesystem;

class ViewerWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!orv::test::GLApp()) GTEST_SKIP() << "needs a display (scripts/test runs the tests under a virtual X server)";
    ASSERT_TRUE(FDir.isValid());
    // A closed main window must not end the loops of the tests after it:
    // the tests end the program's loop themselves.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    for (const char* v : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      FOld.emplace_back(v, qgetenv(v));
    for (const char* d : {"runtime", "data", "config", "program/Settings", "docs"})
      fs::create_directories(Path(d));
    fs::permissions(Path("runtime"), fs::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(Path("runtime")));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(Path("data")));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Path("config")));
    TOvFolders::SetProgramFolder(Path("program"));
  }
  void TearDown() override {
    for (const auto& [name, value] : FOld)
      if (value.isNull())
        qunsetenv(name);
      else
        qputenv(name, value);
    TOvFolders::SetProgramFolder("");
  }
  std::string Path(const std::string& name) const { return FDir.filePath(QString::fromStdString(name)).toStdString(); }
  std::string SettingsPath(const std::string& name) const { return Path("program/Settings/" + name); }

  // A shown window whose view has its context and size.
  static void ShowReady(TFrmViewer& form) {
    form.show();
    orv::test::ProcessUntil(
        [&form] { return form.Control()->RCAvailable() && form.Control()->DS()->Width() == form.Control()->width(); });
  }
  // A mouse event given to the window at the control's point, so that Qt
  // finds the widget under it.
  static void Mouse(TFrmViewer& form, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                    QPoint local) {
    const QPointF inWindow = form.Control()->mapTo(&form, local);
    QMouseEvent e(type, inWindow, inWindow, form.Control()->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &e);
  }
  static void Click(TFrmViewer& form, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(form, QEvent::MouseButtonPress, button, button, p);
    Mouse(form, QEvent::MouseButtonRelease, button, Qt::NoButton, p);
  }

  QTemporaryDir FDir;
  std::vector<std::pair<const char*, QByteArray>> FOld;
};

} // namespace orv::quelvin::test
