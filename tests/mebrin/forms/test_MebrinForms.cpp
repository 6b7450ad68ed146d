/*
 * Runs the Qt connection timer against real time, then checks that an interface object made after
 * the windows are connected asks for its base connection once.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "../../support/WidgetTestApp.h"
#include "mebrin/forms/MebrinForms.h"

namespace mebrin {
namespace {

// Processes events while it waits, since a Qt timer cannot fire in a thread that merely sleeps.
void RunFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(MebrinForms, TheConnectionTimerRunsOutOnceAndAStartWhileRunningKeepsItsTime) {
  orv::test::WidgetApp();
  auto timer = MakeQtConnectionTimer();
  int fired = 0;
  EXPECT_FALSE(timer->IsActive());
  timer->Start(300, [&] { ++fired; });
  RunFor(150);
  timer->Start(300, [&] { fired += 100; }); // running: left alone
  // Now about 400 ms have passed. The first start ran out at 300, while a restart at 150 would run
  // until 450 and leave fired at 0.
  RunFor(250);
  EXPECT_EQ(fired, 1) << "ran out 300 ms after the first start";
  EXPECT_FALSE(timer->IsActive());
  RunFor(300);
  EXPECT_EQ(fired, 1) << "single shot";
  timer->Start(50, [&] { ++fired; });
  timer->Stop();
  RunFor(100);
  EXPECT_EQ(fired, 1);
}

TEST(MebrinForms, InterfaceObjectsMadeWithWindowsGetTheEventLoopsTimer) {
  orv::test::WidgetApp();
  ConnectLibraryWindows();
  int connects = 0;
  auto old = SetBaseConnector([&](const std::string&) -> std::unique_ptr<IMebrinBase> {
    ++connects;
    return nullptr;
  });
  orv::TIntf<TMebrinDll> dll(new TMebrinDll("/s/", "", "", nullptr));
  dll->GetTextureParams("x");
  EXPECT_EQ(connects, 1);
  SetBaseConnector(std::move(old));
}

} // namespace
} // namespace mebrin
