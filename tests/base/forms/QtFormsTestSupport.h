// The application of the window tests, made on first use and destroyed when
// the tests end.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>

namespace orv::test {

class TQtFormsEnvironment : public ::testing::Environment {
public:
  static QApplication& App() {
    static int argc = 1;
    static char name[] = "test_base_forms";
    static char* argv[] = {name, nullptr};
    if (!FApp) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      FApp = new QApplication(argc, argv);
    }
    return *FApp;
  }
  void TearDown() override {
    delete FApp;
    FApp = nullptr;
  }

private:
  static inline QApplication* FApp = nullptr;
};

} // namespace orv::test
