// The application object of the widget tests: made on first use (on Qt's
// offscreen platform unless QT_QPA_PLATFORM names another), or the one
// that already runs.
#pragma once

#include <QApplication>

namespace orv::test {

inline QApplication& WidgetApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static int argc = 1;
  static char name[] = "orv_widget_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

} // namespace orv::test
