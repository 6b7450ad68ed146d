// The main block: the first start's own command line runs through the
// hand-over handler, a later start's text reaches the window, and a peer
// of another user or a message over the bound is closed unread.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocalSocket>

#include <atomic>
#include <fstream>
#include <thread>

#include "TavloFormsSupport.h"
#include "platform/InstanceHandover.h"
#include "platform/qt/QtSingleInstance.h"
#include "tavlo/forms/TavloApp.h"

namespace orv::tavlo {
namespace {

using namespace orv::tavlo::test;

// Waits up to three seconds and keeps handling events in slices of at most 20 ms, because the
// local server works on this thread. The condition is tested once more at the end, so one that
// comes true in the last slice still counts.
template <class F> bool WaitFor(F done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 3000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Sends raw bytes as a peer would, from another thread, while the first
// instance works.
void SendRaw(TSingleInstance& first, const std::vector<uint8_t>& bytes) {
  std::atomic<bool> done{false};
  // The name is copied on this thread, so the peer never touches the instance object.
  const QString name = first.ServerName();
  std::thread peer([&] {
    QLocalSocket s;
    s.connectToServer(name);
    if (s.waitForConnected(1000)) {
      s.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
      // The peer thread runs no event loop, so the waiting call itself has to push the queued
      // bytes out.
      while (s.bytesToWrite() > 0 && s.waitForBytesWritten(1000)) {
      }
      s.waitForDisconnected(1500);
    }
    done = true;
  });
  // A plain join here would stop this thread from handling events, and the first instance could
  // neither read nor close the connection. By the time of the join the peer has finished.
  WaitFor([&] { return done.load(); });
  peer.join();
  QCoreApplication::processEvents();
}

std::string Fixture() {
  return std::string(ORV_FIXTURES_DIR) + "/tavlo/three.tvl";
}

TEST(TavloApp, OwnTextFirstThenOnlyHandOversOfTheSameUser) {
  orv::test::WidgetApp();
  TWindowFolders folders;
  QTemporaryDir runtime;
  TTavloOptions o;
  o.Params = {"/NOMOVE_DATA"};
  // A folder of its own keeps the test from meeting a copy of the program that is already running.
  o.InstanceFolder = runtime.path().toStdString();
  o.ProgramFolder = folders.Program();
  o.SettingsFolder = folders.Settings();
  o.ShowError = [](const std::string& msg) { ADD_FAILURE() << msg; };
  TTavloApp app(o);
  // The result -1 means that this start is the first and goes on running. A start that hands its
  // text over returns 0, as the second one does below.
  ASSERT_EQ(app.Start(), -1);
  TfrmMainTavlo* form = app.MainForm();
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->Main().MoveData()) << "the own command line was interpreted";
  EXPECT_FALSE(form->DataPageActive());

  const std::vector<uint8_t> text = EncodeHandover({"/DATAFILE=" + Fixture(), "/SILENT"}, "/w");
  // Expecting the next user number makes the test's own connection look like that of another user,
  // so no second account is needed.
  app.Instance()->SetExpectedUid(CurrentUserId() + 1);
  SendRaw(*app.Instance(), text);
  EXPECT_EQ(app.Instance()->RejectedCount(), 1);
  EXPECT_EQ(form->Main().Grid().RecordCount(), 0);
  EXPECT_FALSE(form->Main().SilentMode);

  app.Instance()->SetExpectedUid(CurrentUserId());
  std::vector<uint8_t> big(4, 0);
  big[2] = 1; // 65536 bytes of text announced
  // Four bytes of length and 70000 of text. The user matches again by now, so the size alone
  // accounts for the second rejection.
  big.resize(70004, 'a');
  SendRaw(*app.Instance(), big);
  EXPECT_EQ(app.Instance()->RejectedCount(), 2);

  // These are the bytes refused at first. Only the expected user has changed, and now the three
  // records arrive.
  SendRaw(*app.Instance(), text);
  ASSERT_TRUE(WaitFor([&] { return form->Main().Grid().RecordCount() == 3; }));
  EXPECT_TRUE(form->Main().SilentMode);

  // A later start of the same name finds the running one.
  TTavloOptions later = o;
  later.Params = {"/PRINT_NEXT"};
  TTavloApp second(later);
  int printed = 0;
  form->OnPrint = [&printed](TfrmMainTavlo&) { ++printed; };
  std::atomic<int> code{-2};
  // The second start runs on a thread of its own because the first instance must handle events
  // here to answer it. The value -2 stands for "not finished", as Start returns neither -2 nor
  // anything else before it ends.
  std::thread peer([&] {
    code = second.Start();
    second.Finish();
  });
  WaitFor([&] { return code.load() != -2; });
  peer.join();
  EXPECT_EQ(code.load(), 0);
  ASSERT_TRUE(WaitFor([&] { return printed == 1; }));
  // One "/PRINT_NEXT" moves the start of the walk from the first row to the second, counted from
  // 0.
  EXPECT_EQ(form->Main().NumStart, 1);
  app.Finish();
}

TEST(TavloApp, TheDefaultTemplateBesideTheProgramWithoutParametersPrintsAndLogsNothing) {
  TWindowFolders folders;
  const std::string shablon = folders.Program() + "/TavliShab.tv";
  std::ofstream(shablon) << "<TavloDocumnet/>";
  auto w = folders.Open();
  std::vector<std::string> loaded;
  int made = 0, printed = 0;
  w->OnLoadTemplate = [&loaded](const std::string& p) {
    loaded.push_back(p);
    return true;
  };
  w->OnNewTemplate = [&made] { ++made; };
  w->OnPrint = [&printed](TfrmMainTavlo&) { ++printed; };
  // With no parameters the template found beside the program is loaded, and there is nothing to
  // log.
  w->FirstShown({});
  EXPECT_EQ(loaded, std::vector<std::string>{shablon});
  EXPECT_EQ(w->Main().ShablonFile(), shablon);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(printed, 0);
  EXPECT_FALSE(std::filesystem::exists(w->Main().HandOverLogFile()));
  // Without the file a new template is made.
  std::filesystem::remove(shablon);
  // A single parameter is enough for the log to be written.
  w->FirstShown({"/SILENT"});
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(w->Main().SilentMode);
  EXPECT_TRUE(std::filesystem::exists(w->Main().HandOverLogFile()));
}

TEST(TavloApp, HandOverTextStopsAtItsZero) {
  std::vector<uint8_t> t = HandoverText({"/N=1,2", "/SILENT"});
  EXPECT_EQ(HandOverCommandText(t), "/N=1,2\r/SILENT\r");
  // The text is made of two-byte units, so {'x', 0} is one more character near the end. The two
  // zeros put in at byte 4 then form a zero unit right after "/" and "N", and whatever follows is
  // ignored.
  t.insert(t.end() - 2, {'x', 0});
  t.insert(t.begin() + 4, {0, 0});
  EXPECT_EQ(HandOverCommandText(t), "/N");
  EXPECT_EQ(HandOverCommandText({}), "");
  // One byte is only half a unit, so it yields no text.
  EXPECT_EQ(HandOverCommandText({'a'}), "");
}

} // namespace
} // namespace orv::tavlo
