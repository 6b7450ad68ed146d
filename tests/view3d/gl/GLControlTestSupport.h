// The application of the OpenGL window tests: Qt on the X display that
// scripts/test provides (a virtual X server), one shared context for every
// view. Without a display the tests are skipped.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "view3d/qt/GLControl.h"

namespace orv::test {

inline QApplication* GLApp() {
  static QApplication* app = [] {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return static_cast<QApplication*>(nullptr);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    TGLControl::PrepareApplication();
    static int argc = 1;
    static char name[] = "test_view3d_gl";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return app;
}

// Runs the event loop until the condition holds or ms pass.
inline bool ProcessUntil(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}
inline void ProcessFor(int ms) {
  ProcessUntil([] { return false; }, ms);
}

// A shown window holding one control of the given size.
class TGLWindow {
public:
  TGLWindow(int w, int h) {
    Window = std::make_unique<QWidget>();
    Window->resize(w + 20, h + 20);
    Control = new TGLControl(Window.get());
    Control->setGeometry(10, 10, w, h);
    Window->show();
    ProcessUntil([this] { return Control->RCAvailable() && Control->DS()->Width() == Control->width(); });
  }
  std::unique_ptr<QWidget> Window;
  TGLControl* Control;
};

class GLWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!GLApp()) GTEST_SKIP() << "no X display for OpenGL windows";
  }
};

} // namespace orv::test
