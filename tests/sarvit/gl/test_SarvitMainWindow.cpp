// Sarvit run through its start-up function on the display of the test run:
// a small sheet given as the first parameter is shown fitted in the drawing
// area, and the window is saved as a screenshot. A generous time-out only
// guards against a hang.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../druvok/LdwBytes.h"
#include "../../support/ProgramWindowTest.h"
#include "sarvit/forms/FormView.h"
#include "sarvit/forms/SarvitApp.h"

namespace orv::sarvit {
namespace {

namespace fs = std::filesystem;
using orv::test::NonWhiteShare;

TEST(SarvitMainWindow, ShowsTheSheetOfTheCommandLineAndSavesAScreenshot) {
  if (!orv::test::DisplayApp("test_sarvit_gl"))
    GTEST_SKIP() << "needs a display (scripts/test runs the tests under a virtual X server)";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A sheet of a square of 100 mm with a grid of lines 5 mm apart.
  druvok::test::TLdwBytes f(81);
  f.Head(false);
  for (int i = 0; i <= 20; ++i) {
    f.Line(0, i * 5, 100, i * 5);
    f.Line(i * 5, 0, i * 5, 100);
  }
  f.Line(0, 0, 100, 100);
  const std::string file = dir.filePath("grid.ldw").toStdString();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.B.data()), static_cast<std::streamsize>(f.B.size()));
  }
  const std::string shot = orv::test::ScreenshotPath("sarvit-main.png");
  SetSarvitOptionsHook([](TSarvitOptions& o) { o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; }; });
  bool timedOut = false, saved = false;
  std::string title;
  double share = 0;
  int elements = -1;
  SetSarvitStartedHook([&](TSarvitApp& app) {
    TFormView* form = app.MainForm();
    ASSERT_TRUE(form);
    QTimer* guard = orv::test::GuardWindow(form, timedOut, [form] {
      form->close();
      QCoreApplication::quit();
    });
    orv::test::LookWhenSettled(form, guard, 800, [&, form] {
      title = form->windowTitle().toStdString();
      elements = form->View().Bufer().Count();
      share = NonWhiteShare(form->PaintBox1->grab().toImage());
      saved = form->grab().toImage().save(QString::fromStdString(shot));
      form->close();
      QCoreApplication::quit();
    });
  });
  std::string arg0 = "sarvit";
  std::string arg1 = file;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(RunSarvit(2, argv), 0);
  SetSarvitOptionsHook({});
  SetSarvitStartedHook({});
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(title, "Орвел-Квельвин 2D");
  EXPECT_EQ(elements, 43);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_GT(share, 0.03) << "the grid's lines in the drawing area";
  EXPECT_LT(share, 0.9);
}

} // namespace
} // namespace orv::sarvit
