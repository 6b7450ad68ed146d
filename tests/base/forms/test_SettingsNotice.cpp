/*
 * Sends a named broadcast to a listener in the same process and checks who is counted and who
 * hears it.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "../OrvParamsTestSupport.h"
#include "QtFormsTestSupport.h"
#include "base/forms/SettingsNotice.h"

using namespace orv;
using namespace orv::test;

TEST(SettingsNotice, AListenerHearsABroadcastOfItsName) {
  TQtFormsEnvironment::App();
  TSettingsSandbox box;
  TOvParams params("", false);
  // The process number keeps test runs going on at the same time from hearing each other.
  const std::string name = params.SettingsNotificationMessage() + "-test" + std::to_string(::getpid());
  EXPECT_EQ(params.SettingsNotificationMessage(), "Orvel8OptionsChanged-" + std::to_string(::getuid()));
  int heard = 0;
  {
    TSettingsNotice notice(name, [&] { ++heard; });
    ASSERT_TRUE(notice.Listening());
    EXPECT_EQ(TSettingsNotice::Broadcast(name), 0); // the own process is not told
    // With true the own process is told as well, so one listener is counted.
    EXPECT_EQ(TSettingsNotice::Broadcast(name, true), 1);
    QElapsedTimer t;
    t.start();
    // The notice arrives through the event loop, which is turned for at most 3 seconds.
    while (heard == 0 && t.elapsed() < 3000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(heard, 1);
  }
  EXPECT_EQ(TSettingsNotice::Broadcast(name, true), 0); // gone with the listener
}
