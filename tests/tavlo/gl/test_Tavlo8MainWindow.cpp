// Tavlo8 run through its start-up function on the display of the test run:
// the window opens a data file of three records from its command line,
// shows the page "Данные" and is saved as a screenshot; its default
// template opens in the label designer, saved as a screenshot too; a
// second start of the built program hands its text over and ends without a
// window. The settings and runtime folders are temporary; a generous
// time-out only guards against a hang.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../base/BaseTestSupport.h"
#include "../../support/ProgramWindowTest.h"
#include "tavlo/forms/FormDesigner.h"
#include "tavlo/forms/FrmMainTavlo.h"
#include "tavlo/forms/TavloApp.h"
#include "tavlo/forms/TavloLabelSide.h"
#include <QListWidget>

namespace orv::tavlo {
namespace {

namespace fs = std::filesystem;
using orv::test::BuildFolder;
using orv::test::NonWhiteShare;

// A click through the top-level window, as the display server sends it.
void Click(QWidget* w) {
  // The event goes to the native window and not to the widget, so Qt itself looks up what lies
  // under the point and a hidden or covered button would miss the click. The top-level window must
  // already have its handle, which it gets when it is shown.
  const QPoint at = w->rect().center();
  const QPointF local(w->window()->mapFromGlobal(w->mapToGlobal(at)));
  const QPointF global(w->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w->window()->windowHandle(), &press);
  // Unlike the press, the release reports no button as still held; the last argument but one is
  // the state after the event.
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w->window()->windowHandle(), &release);
  // Lets reactions that were queued by the click run before the caller goes on.
  QApplication::processEvents();
}

// An action can sit on any of the window's tool bars. A bar without it yields null, which
// qobject_cast passes through, so the search goes on to the next bar and ends with nullptr if none
// has it.
QToolButton* ButtonOf(QWidget* window, QAction* action) {
  for (QToolBar* bar : window->findChildren<QToolBar*>())
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action))) return b;
  return nullptr;
}

class Tavlo8MainWindow : public orv::test::TProgramWindowTest {
protected:
  Tavlo8MainWindow() : TProgramWindowTest("test_tavlo_gl", true, {"exe"}) {}
  // The hooks are set outside the fixture and outlive a test, while the started hooks hold
  // references to the test's local variables. Clearing them keeps a later run from calling into
  // dead ones.
  void TearDown() override {
    TProgramWindowTest::TearDown();
    SetTavloOptionsHook({});
    SetTavloStartedHook({});
  }
  // Must run before RunTavlo8. The hook is called later, so it carries its own copy of the folder
  // name. An error message becomes a test failure and does not wait in a dialog for somebody to
  // close it.
  void Options() {
    const std::string exe = FDir.filePath("exe").toStdString();
    SetTavloOptionsHook([exe](TTavloOptions& o) {
      o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; };
      o.ProgramFolder = exe;
    });
  }
  // Ends the window as "Выход" does, and the loop.
  static void ExitAndQuit(TfrmMainTavlo* form) {
    // The exit action comes first so that the window closes in the regular way, which is when the
    // settings are written; quit then ends the loop in which RunTavlo8 is waiting.
    form->ActionExit->trigger();
    QCoreApplication::quit();
  }
  static std::string Fixture() { return std::string(ORV_FIXTURES_DIR) + "/tavlo/three.tvl"; }
};

TEST_F(Tavlo8MainWindow, ShowsThreeRecordsOnTheDataPageAndSavesAScreenshot) {
  const std::string shot = orv::test::ScreenshotPath("tavlo8-main.png");
  Options();
  bool timedOut = false, saved = false, dataPage = false;
  std::string title, records;
  int rows = -1;
  double share = 0;
  // The hook runs inside RunTavlo8 and only sets up timers. What they see is stored in the locals
  // above and checked after the run, because the window belongs to the run.
  SetTavloStartedHook([&](TTavloApp& app) {
    TfrmMainTavlo* form = app.MainForm();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->DataPageActive()) << "the window starts on \"Бирка\"";
    // If the window hangs, the guard ends the run and sets timedOut, so the test fails with a
    // reason and does not block.
    QTimer* guard = orv::test::GuardWindow(form, timedOut, [form] { ExitAndQuit(form); });
    // The form is the timer's context, so the click is dropped if the window has gone by then.
    QTimer::singleShot(300, form, [form] {
      if (QToolButton* b = ButtonOf(form, form->ActionPageData)) Click(b);
    });
    orv::test::LookWhenSettled(form, guard, 1000, [&, form] {
      title = form->windowTitle().toStdString();
      dataPage = form->DataPageActive();
      records = form->LabelRecords->text().toStdString();
      rows = form->Main().Grid().RecordCount();
      const QImage image = form->grab().toImage();
      share = NonWhiteShare(image);
      saved = image.save(QString::fromStdString(shot));
      ExitAndQuit(form);
    });
  });
  // The arguments are kept in std::string objects because argv needs writable characters that live
  // for the whole run; the list ends with nullptr as it does for main.
  std::string arg0 = "tavlo8";
  std::string arg1 = "/DATAFILE=" + Fixture();
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(RunTavlo8(2, argv), 0);
  // Checked first: after a time-out the values below may still be the initial ones and would only
  // add misleading failures.
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(title, "Орвел-Тавло");
  EXPECT_TRUE(dataPage);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(records, "Всего записей: 3");
  EXPECT_TRUE(saved);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_GT(share, 0.01) << "menus, the grid's header and lines";
  // Closing wrote the settings and the start logged its text.
  EXPECT_TRUE(fs::exists(FDir.filePath("data/Orvel8/TavloSettings.xml").toStdString()));
  EXPECT_TRUE(fs::exists(FDir.filePath("data/Orvel8/BarcodeParamsLog.txt").toStdString()));
}

// The default template beside the program, with captions, values, a
// barcode and a frame, opens in the label designer on the page "Бирка".
TEST_F(Tavlo8MainWindow, ShowsTheDefaultTemplateInTheLabelDesignerAndSavesAScreenshot) {
  const std::string shot = orv::test::ScreenshotPath("tavlo8-designer.png");
  Options();
  {
    // The template is saved and out of scope before the program starts. Its file lies in the
    // folder that Options names as the program folder, and nothing on the command line mentions
    // it.
    TTavloTemplate t;
    t.NewTemplate();
    TReportPage& page = *t.LabelPage();
    page.PaperWidth = 70;
    page.PaperHeight = 40;
    page.Frame.Typ = ftLeft | ftRight | ftTop | ftBottom;
    // Positions and widths are given in millimetres and converted to units here; all four texts
    // share a height of 6 mm and the same font size and differ in weight.
    auto text = [&page](const char* name, const char* value, double x, double y, double w, bool bold) {
      TReportObject o;
      o.Name = name;
      o.Text = value;
      o.Left = x * UnitsPerMm;
      o.Top = y * UnitsPerMm;
      o.Width = w * UnitsPerMm;
      o.Height = 6 * UnitsPerMm;
      o.FontHeight = -15;
      o.FontStyle = bold ? 1 : 0;
      page.Objects.push_back(o);
    };
    text("Memo1", "Деталь", 3, 3, 20, false);
    text("Memo2", "[N]", 24, 3, 40, true);
    text("Memo3", "Материал", 3, 10, 20, false);
    text("Memo4", "[Материал]", 24, 10, 40, true);
    TReportObject bar;
    bar.Kind = TObjectKind::okBarcode;
    bar.Name = "BarCode1";
    bar.BarType = bcCode128B;
    bar.Expression = "[N]";
    bar.Text = "A-600";
    bar.Left = 3 * UnitsPerMm;
    bar.Top = 19 * UnitsPerMm;
    bar.Width = 50 * UnitsPerMm;
    bar.Height = 17 * UnitsPerMm;
    page.Objects.push_back(bar);
    t.SaveTemplate(FDir.filePath("exe/TavliShab.tv").toStdString());
  }
  bool timedOut = false, saved = false, templatePage = false, struck = false, plain = false;
  std::string caption;
  double share = 0;
  SetTavloStartedHook([&](TTavloApp& app) {
    TfrmMainTavlo* form = app.MainForm();
    ASSERT_TRUE(form);
    QTimer* guard = orv::test::GuardWindow(form, timedOut, [form] { ExitAndQuit(form); });
    orv::test::LookWhenSettled(form, guard, 1000, [&, form] {
      TFormDesigner& d = *form->LabelSide()->Designer();
      // Nothing is clicked in this test, so the designer has to be on the page the window starts
      // with.
      templatePage = !form->DataPageActive() && d.isVisible();
      caption = d.Caption->text().toStdString();
      d.Designer().Select({1});
      // Gives the designer a chance to react to the selection before its list is read.
      QApplication::processEvents();
      for (int i = 0; i < d.ParamList->count(); ++i) {
        const std::string name = d.ParamList->item(i)->text().toStdString();
        // Both flags start as false, so a name missing from the list fails the test just as a
        // wrong font would.
        if (name == "N") struck = d.ParamList->item(i)->font().strikeOut();
        if (name == "Длина") plain = !d.ParamList->item(i)->font().strikeOut();
      }
      const QImage image = form->grab().toImage();
      share = NonWhiteShare(image);
      saved = image.save(QString::fromStdString(shot));
      ExitAndQuit(form);
    });
  });
  std::string arg0 = "tavlo8";
  std::string arg1 = "/DATAFILE=" + Fixture();
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(RunTavlo8(2, argv), 0);
  ASSERT_FALSE(timedOut);
  EXPECT_TRUE(templatePage);
  EXPECT_EQ(caption, "Орвел - Формирование бирок");
  EXPECT_TRUE(struck) << "N is used by the label";
  EXPECT_TRUE(plain) << "Длина is not";
  EXPECT_TRUE(saved);
  EXPECT_GT(share, 0.01);
}

TEST_F(Tavlo8MainWindow, ASecondSilentStartHandsItsTextOverAndEndsWithoutAWindow) {
  // The second start needs a process of its own, so the built program has to be present in the
  // build folder.
  const QString program = QString::fromStdString((BuildFolder() / "apps" / "tavlo8" / "tavlo8").string());
  ASSERT_TRUE(fs::exists(program.toStdString())) << program.toStdString();
  Options();
  // -2 means that the second process has not finished yet and -1 that it crashed; other values are
  // its exit code.
  int secondCode = -2;
  std::string secondTrace;
  bool timedOut = false, restored = false, silent = false;
  int rows = -1, prints = 0;
  SetTavloStartedHook([&](TTavloApp& app) {
    TfrmMainTavlo* form = app.MainForm();
    ASSERT_TRUE(form);
    // Counts the print requests in place of printing.
    form->OnPrint = [&prints](TfrmMainTavlo&) { ++prints; };
    // Minimized on purpose, so that the handover's bringing the window back can be observed.
    form->showMinimized();
    auto* second = new QProcess(form);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString trace = FDir.filePath("second.trace");
    env.insert("TAVLO8_TRACE", trace);
    second->setProcessEnvironment(env);
    // Connected before the start, so a quick exit is not missed. The trace is read when the
    // process has ended and no longer writes to it.
    QObject::connect(second, &QProcess::finished, form, [&, trace](int code, QProcess::ExitStatus status) {
      secondCode = status == QProcess::NormalExit ? code : -1;
      std::ifstream in(trace.toStdString());
      secondTrace.assign(std::istreambuf_iterator<char>(in), {});
    });
    // start returns at once. The first window has to keep its event loop running to receive the
    // text, so waiting for the process here would hold up the very handover under test.
    second->start(program, {QString::fromStdString("/DATAFILE=" + Fixture()), "/SILENT", "/PRINT_RANGE=1,2"});
    auto* poll = new QTimer(form);
    QElapsedTimer clock;
    clock.start();
    // The clock is captured by value after it was started; the copy keeps the starting time, and
    // the local may go out of scope when the hook returns.
    QObject::connect(poll, &QTimer::timeout, form, [&, form, poll, clock] {
      // The exit of the second process and the print in the first can come in either order, so
      // both are awaited, for at most 60 seconds.
      if ((secondCode == -2 || prints == 0) && clock.elapsed() < 60000) return;
      poll->stop();
      // The line is reached by success and by the time limit alike, so the condition is tested
      // again to tell them apart.
      timedOut = secondCode == -2 || prints == 0;
      restored = !form->isMinimized() && form->isVisible();
      silent = form->Main().SilentMode;
      rows = form->Main().Grid().RecordCount();
      ExitAndQuit(form);
    });
    poll->start(50);
  });
  std::string arg0 = "tavlo8";
  // The first start gets no data file, so the three records found later must have come from the
  // second one.
  char* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(RunTavlo8(1, argv), 0);
  ASSERT_FALSE(timedOut) << "trace of the second start: " << secondTrace;
  EXPECT_EQ(secondCode, 0);
  EXPECT_NE(secondTrace.find("handover sent"), std::string::npos) << secondTrace;
  // The second process must not have taken itself for the first, or it would have opened a window
  // of its own.
  EXPECT_EQ(secondTrace.find("first instance"), std::string::npos) << secondTrace;
  EXPECT_TRUE(silent);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(prints, 1);
  EXPECT_TRUE(restored);
  // One log entry for the text with its three parameters.
  std::ifstream log(FDir.filePath("data/Orvel8/BarcodeParamsLog.txt").toStdString(), std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(log), {});
  // In the log each parameter ends with a carriage return. The search covers the last two
  // together, so they must stand in one entry and in the order given.
  EXPECT_NE(text.find("/SILENT\r/PRINT_RANGE=1,2\r"), std::string::npos) << text;
}

} // namespace
} // namespace orv::tavlo
