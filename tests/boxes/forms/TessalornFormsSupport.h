// The application object of the window tests of Tessalorn8.
#pragma once

#include <QApplication>

namespace orv::test {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "test_boxes_forms";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

} // namespace orv::test
