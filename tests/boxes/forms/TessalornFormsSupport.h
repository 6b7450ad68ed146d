// The application object of the window tests of Tessalorn8.
#pragma once

#include "../../support/WidgetTestApp.h"
#include <QApplication>

namespace orv::test {

inline QApplication& TestApp() {
  return test::WidgetApp();
}

} // namespace orv::test
