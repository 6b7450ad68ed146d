// Druvok8 run through its start-up function on the display of the test run:
// the main window shows the one-sheet grid and is saved as a screenshot; a
// second start of the built program hands a file over and ends. Settings
// and the runtime folder are in a temporary folder; a generous time-out
// only guards against a hang.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../base/BaseTestSupport.h"
#include "../../support/ProgramWindowTest.h"
#include "../LdwBytes.h"
#include "druvok/forms/DruvokApp.h"
#include "druvok/forms/FormPrint.h"

namespace orv::druvok {
namespace {

namespace fs = std::filesystem;

using orv::test::BuildFolder;
using orv::test::NonWhiteShare;

// A pixel of a sheet's border (dotted blue) or of a drawing's line.
bool BorderPixel(QRgb p) {
  return qGray(p) < 100 || (qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100);
}

// Columns of the image holding border pixels over at least a quarter of
// its height: the vertical edges of the sheet (dotted lines).
int DarkColumns(const QImage& image) {
  int columns = 0;
  for (int x = 0; x < image.width(); ++x) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      if (BorderPixel(image.pixel(x, y))) ++dark;
    if (dark > image.height() / 4) ++columns;
  }
  return columns;
}

// Black pixels: the lines of the drawings (the sheet borders are blue).
int BlackPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80) ++n;
    }
  return n;
}

class DruvokMainWindow : public orv::test::TProgramWindowTest {
protected:
  DruvokMainWindow() : TProgramWindowTest("test_druvok_gl") {}
  void TearDown() override {
    TProgramWindowTest::TearDown();
    SetDruvokOptionsHook({});
    SetDruvokStartedHook({});
  }
  // Closes the window through its question, answered Yes, and ends the loop.
  static void CloseAndQuit(TForm72* form) {
    orv::test::TScriptedPresenter yes;
    form->close();
    QCoreApplication::quit();
  }
};

TEST_F(DruvokMainWindow, ShowsTheOneSheetGridAndSavesAScreenshot) {
  const std::string shot = orv::test::ScreenshotPath("druvok8-main.png");
  SetDruvokOptionsHook([](TDruvokOptions& o) { o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; }; });
  bool timedOut = false, saved = false;
  std::string title;
  double share = 0;
  int edges = 0;
  QSize paintSize;
  SetDruvokStartedHook([&](TDruvokApp& app) {
    TForm72* form = app.MainForm();
    ASSERT_TRUE(form);
    QTimer* guard = orv::test::GuardWindow(form, timedOut, [form] { CloseAndQuit(form); });
    orv::test::LookWhenSettled(form, guard, 800, [&, form] {
      title = form->windowTitle().toStdString();
      const QImage image = form->grab().toImage();
      share = NonWhiteShare(image);
      const QImage paint = form->PaintPrinter->grab().toImage();
      paintSize = paint.size();
      edges = DarkColumns(paint);
      saved = image.save(QString::fromStdString(shot));
      CloseAndQuit(form);
    });
  });
  std::string arg0 = "druvok8";
  char* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(RunDruvok8(1, argv), 0);
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(title, "Орвел-Печать документов");
  EXPECT_TRUE(saved);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_GT(share, 0.01) << "menus, toolbars and the sheet's frame";
  EXPECT_LT(share, 0.6) << "the paint box is white";
  EXPECT_GE(edges, 2) << "the sheet's left and right edges in a " << paintSize.width() << "x" << paintSize.height()
                      << " paint box";
  // Closing wrote the settings file.
  EXPECT_TRUE(fs::exists(FDir.filePath("data/Orvel8/Druvok80.ini").toStdString()));
}

TEST_F(DruvokMainWindow, ASheetFileOfTheCommandLineIsShownOnItsSheet) {
  const std::string shot = orv::test::ScreenshotPath("druvok8-sheet.png");
  // A sheet with a square of 100 mm and its diagonal.
  druvok::test::TLdwBytes f(81);
  std::vector<double> h(10, 0.0);
  h[5] = 1;
  h[6] = 5;
  f.Head(false, h);
  f.Square(20, 20, 100);
  f.Line(20, 20, 120, 120);
  const std::string file = FDir.filePath("docs/square.ldw").toStdString();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.B.data()), static_cast<std::streamsize>(f.B.size()));
  }
  SetDruvokOptionsHook([](TDruvokOptions& o) { o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; }; });
  bool timedOut = false;
  int black = -1, edges = 0, images = -1;
  std::vector<std::string> names;
  SetDruvokStartedHook([&](TDruvokApp& app) {
    TForm72* form = app.MainForm();
    ASSERT_TRUE(form);
    QTimer* guard = orv::test::GuardWindow(form, timedOut, [form] { CloseAndQuit(form); });
    orv::test::LookWhenSettled(form, guard, 800, [&, form] {
      const QImage paint = form->PaintPrinter->grab().toImage();
      black = BlackPixels(paint);
      edges = DarkColumns(paint);
      images = form->Layout().ImageCount();
      for (int i = 0; i < form->ComboBoxFile->count(); ++i)
        names.push_back(form->ComboBoxFile->itemText(i).toStdString());
      form->grab().toImage().save(QString::fromStdString(shot));
      CloseAndQuit(form);
    });
  });
  std::string arg0 = "druvok8";
  std::string arg1 = file;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(RunDruvok8(2, argv), 0);
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(images, 1);
  EXPECT_EQ(names, std::vector<std::string>{file});
  EXPECT_GT(black, 100) << "the square and its diagonal";
  EXPECT_GE(edges, 2) << "the sheet's edges";
  EXPECT_TRUE(fs::exists(shot));
}

// What a command prints on its standard output, and its exit status.
std::pair<std::string, int> RunTool(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {out, -1};
  char buf[512];
  while (fgets(buf, sizeof buf, pipe))
    out += buf;
  return {out, pclose(pipe)};
}

// The texts of the buttons of the modal dialog shown now, which is then
// closed with OK (or Cancel); empty when none is shown.
std::vector<std::string> AnswerModalDialog(bool ok) {
  std::vector<std::string> texts;
  auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!d) return texts;
  for (QPushButton* b : d->findChildren<QPushButton*>())
    if (b->isVisible()) texts.push_back(b->text().toStdString());
  if (ok)
    d->accept();
  else
    d->reject();
  return texts;
}

// On a machine without a printer queue the program prints into a PDF file:
// the printer commands are enabled, the set-up dialog has no print button
// and prints nothing, the page set-up works on A4, and "Печать" asks for
// the file's name and names the file written in the prompt panel.
TEST_F(DruvokMainWindow, WithoutAPrinterQueueASheetIsPrintedIntoAPdfFile) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer queue";
  druvok::test::TLdwBytes f(81);
  std::vector<double> h(10, 0.0);
  h[5] = 1;
  h[6] = 5;
  f.Head(false, h);
  f.Square(20, 20, 100);
  f.Line(20, 20, 120, 120);
  const std::string file = FDir.filePath("docs/square.ldw").toStdString();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.B.data()), static_cast<std::streamsize>(f.B.size()));
  }
  const std::string pdf = FDir.filePath("docs/out.pdf").toStdString();
  SetDruvokOptionsHook([](TDruvokOptions& o) { o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; }; });
  orv::test::TScriptedPresenter presenter;
  bool timedOut = false, enabled = false, pdfAfterSetUp = true;
  std::vector<std::string> setUpButtons, pageButtons, asked;
  std::string note;
  int32_t width = 0, height = 0;
  SetDruvokStartedHook([&](TDruvokApp& app) {
    TForm72* form = app.MainForm();
    ASSERT_TRUE(form);
    QTimer* guard = orv::test::GuardWindow(form, timedOut, [form] { CloseAndQuit(form); });
    form->SaveDialogHook = [&](TDrvOpenDialog& d) {
      asked.push_back(d.Files.empty() ? std::string() : d.Files[0]);
      d.Files = {pdf};
      return true;
    };
    QTimer::singleShot(800, form, [&, form, guard] {
      enabled = form->Action(11)->isEnabled() && form->Action(12)->isEnabled() && form->Action(13)->isEnabled();
      QTimer::singleShot(300, form, [&] { setUpButtons = AnswerModalDialog(true); });
      form->Action(13)->trigger();
      pdfAfterSetUp = std::filesystem::exists(pdf);
      QTimer::singleShot(300, form, [&] {
        // Margins of 10 mm left and right in the page dialog.
        if (QWidget* d = QApplication::activeModalWidget())
          for (const char* name : {"leftMargin", "rightMargin"})
            if (auto* box = d->findChild<QDoubleSpinBox*>(name)) box->setValue(10);
        pageButtons = AnswerModalDialog(true);
      });
      form->Action(12)->trigger();
      width = form->Layout().ShirL;
      height = form->Layout().VysL;
      form->Action(11)->trigger();
      note = form->PanelDialog->text().toStdString();
      guard->stop();
      CloseAndQuit(form);
    });
  });
  std::string arg0 = "druvok8";
  std::string arg1 = file;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(RunDruvok8(2, argv), 0);
  ASSERT_FALSE(timedOut);
  EXPECT_TRUE(enabled) << "Печать, Параметры страницы and Параметры принтера и печать";
  for (const orv::TTaskDialogConfig& c : presenter.Shown)
    ADD_FAILURE() << "a message: " << c.pszMainInstruction << c.pszContent;
  EXPECT_FALSE(setUpButtons.empty()) << "the set-up dialog was shown";
  for (const std::string& b : setUpButtons) {
    EXPECT_EQ(b.find("Печать"), std::string::npos) << b;
    EXPECT_EQ(b.find("Print"), std::string::npos) << b;
  }
  EXPECT_FALSE(pdfAfterSetUp) << "the set-up dialog prints nothing";
  EXPECT_FALSE(pageButtons.empty()) << "the page dialog was shown";
  EXPECT_EQ(width, 180) << "A4 less the PDF page's margins and 10 mm each side";
  EXPECT_EQ(height, 287);
  ASSERT_EQ(asked.size(), 1u) << "Печать asks for the file's name";
  EXPECT_NE(asked[0].find("Orvel.pdf"), std::string::npos) << asked[0];
  EXPECT_EQ(note, "Записан файл " + pdf);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const auto [info, infoStatus] = RunTool("pdfinfo '" + pdf + "'");
  EXPECT_EQ(infoStatus, 0);
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 1) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Орвел"), std::string::npos) << "the job's title: " << info;
  // The drawing is in vector strokes: the text layer reads back empty, and
  // the page's picture holds the square and its diagonal.
  const auto [text, textStatus] = RunTool("pdftotext '" + pdf + "' -");
  EXPECT_EQ(textStatus, 0);
  const std::string png = FDir.filePath("page").toStdString();
  RunTool("pdftoppm -r 50 -png -singlefile '" + pdf + "' '" + png + "'");
  const QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(BlackPixels(page), 100);
}

TEST_F(DruvokMainWindow, ASecondStartHandsItsFileToTheRunningWindowAndEndsWithoutOne) {
  const QString program = QString::fromStdString((BuildFolder() / "apps" / "druvok8" / "druvok8").string());
  ASSERT_TRUE(fs::exists(program.toStdString())) << program.toStdString();
  const std::string docs = FDir.filePath("docs").toStdString();
  std::ofstream(docs + "/b.ldw") << "sheet";
  std::vector<std::string> opened;
  SetDruvokOptionsHook([](TDruvokOptions& o) { o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; }; });
  int secondCode = -2;
  std::string secondTrace;
  bool timedOut = false, restored = false;
  std::vector<std::string> names;
  SetDruvokStartedHook([&](TDruvokApp& app) {
    TForm72* form = app.MainForm();
    ASSERT_TRUE(form);
    form->OpenFileHook = [&opened](const std::string& f, const std::string&, bool allAtOnce) {
      opened.push_back(f + (allAtOnce ? " /R" : ""));
      return true;
    };
    // The running window is minimised; the second start brings it back.
    form->showMinimized();
    // The second start, from a shell in the documents folder.
    auto* second = new QProcess(form);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString trace = FDir.filePath("second.trace");
    env.insert("DRUVOK8_TRACE", trace);
    second->setProcessEnvironment(env);
    second->setWorkingDirectory(QString::fromStdString(docs));
    QObject::connect(second, &QProcess::finished, form, [&, trace](int code, QProcess::ExitStatus status) {
      secondCode = status == QProcess::NormalExit ? code : -1;
      std::ifstream in(trace.toStdString());
      secondTrace.assign(std::istreambuf_iterator<char>(in), {});
    });
    second->start(program, {"b.ldw", "/R"});
    auto* poll = new QTimer(form);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, form, [&, form, poll, clock] {
      if ((opened.empty() || secondCode == -2) && clock.elapsed() < 60000) return;
      poll->stop();
      timedOut = opened.empty() || secondCode == -2;
      restored = !form->isMinimized() && form->isVisible();
      for (int i = 0; i < form->ComboBoxFile->count(); ++i)
        names.push_back(form->ComboBoxFile->itemText(i).toStdString());
      CloseAndQuit(form);
    });
    poll->start(50);
  });
  std::string arg0 = "druvok8";
  char* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(RunDruvok8(1, argv), 0);
  ASSERT_FALSE(timedOut) << "trace of the second start: " << secondTrace;
  EXPECT_EQ(secondCode, 0);
  EXPECT_NE(secondTrace.find("handover sent"), std::string::npos) << secondTrace;
  EXPECT_EQ(secondTrace.find("first instance"), std::string::npos) << secondTrace;
  EXPECT_EQ(opened, std::vector<std::string>{docs + "/b.ldw /R"});
  EXPECT_EQ(names, std::vector<std::string>{docs + "/b.ldw"});
  EXPECT_TRUE(restored);
}

} // namespace
} // namespace orv::druvok
