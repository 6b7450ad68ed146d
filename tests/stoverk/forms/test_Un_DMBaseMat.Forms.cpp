/*
 * Checks that tasks given to the queued dispatcher wait for the application's event loop and run
 * on its thread, whichever thread posted them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <thread>

#include "../../support/WidgetTestApp.h"
#include "stoverk/forms/StoverkForms.h"
#include "stoverk/forms/Un_DMBaseMat.Forms.h"

namespace stoverk {
namespace {

TEST(DMBaseMatForms, TasksFromAnotherThreadRunOnTheApplicationThreadWhenItsLoopTurns) {
  orv::test::WidgetApp();
  const TEventDispatcher dispatch = QueuedEventDispatcher();
  ASSERT_TRUE(dispatch);
  std::atomic<int> ran{0};
  // Needs no atomic: the task writes it inside processEvents(), on the same thread that reads it
  // afterwards.
  std::thread::id where;
  std::thread poster([&] {
    dispatch([&] {
      where = std::this_thread::get_id();
      ++ran;
    });
  });
  // Joining first ensures the task is already queued when the loop turns.
  poster.join();
  EXPECT_EQ(ran, 0); // queued, not run on the poster's thread
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(where, std::this_thread::get_id());
}

TEST(DMBaseMatForms, ConnectingTheWindowsRegistersTheQueuedDispatcher) {
  orv::test::WidgetApp();
  ConnectLibraryWindows(); // once per process; a second call keeps it
  ConnectLibraryWindows();
  const TEventDispatcher now = EventDispatcher();
  ASSERT_TRUE(now);
  int ran = 0;
  // Even a task posted from the application thread is queued and not called at once, so ran is
  // still 0 afterwards.
  now([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  EXPECT_EQ(ran, 1);
}

} // namespace
} // namespace stoverk
