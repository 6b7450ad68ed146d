// Timing tests on a shared, loaded machine: they check order and generous
// bounds, never tight ones.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "view3d/ThreadTimer.h"

using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {
double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The timers deliver their ticks into a queue that the test runs as the
// main thread's event loop.
class Timer : public ::testing::Test {
protected:
  TMainThreadQueue Queue;
  IMainThreadDispatcher* Old = nullptr;
  void SetUp() override { Old = SetMainThreadDispatcher(&Queue); }
  void TearDown() override { SetMainThreadDispatcher(Old); }
  // Runs the loop for about ms milliseconds.
  void RunFor(double ms) {
    const auto end = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(ms * 1000));
    while (Clock::now() < end)
      Queue.ProcessPending(5);
  }
  // Runs the loop until the condition holds or about 5 s pass.
  template <class F> bool RunUntil(F done) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!done() && Clock::now() < end)
      Queue.ProcessPending(5);
    return done();
  }
};
} // namespace

TEST_F(Timer, WaitIsClampedToFiveMillisecondsAndOneMinute) {
  EXPECT_EQ(TTimerThread::ClampWait(0), 5);
  EXPECT_EQ(TTimerThread::ClampWait(-30), 5);
  EXPECT_EQ(TTimerThread::ClampWait(5), 5);
  EXPECT_EQ(TTimerThread::ClampWait(60000), 60000);
  EXPECT_EQ(TTimerThread::ClampWait(70000), 60000);

  TThreadedTimer timer;
  int ticks = 0;
  timer.OnTimer = [&](TThreadedTimer* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  };
  EXPECT_TRUE(timer.FixedInterval());
  EXPECT_EQ(timer.Interval(), 0u);
  timer.SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return ticks >= 5; }));
  EXPECT_EQ(timer.LastWait(), 5);
  // A running timer restarts with a new interval: a minute's wait, which
  // stopping does not sit out.
  timer.SetInterval(70000);
  EXPECT_TRUE(timer.Enabled());
  ASSERT_TRUE(RunUntil([&] { return timer.LastWait() == 60000; }));
  const int before = ticks;
  const auto t0 = Clock::now();
  timer.SetEnabled(false);
  EXPECT_LT(Ms(Clock::now() - t0), 2000);
  RunFor(20);
  EXPECT_EQ(ticks, before);
  EXPECT_EQ(timer.LastWait(), 0);
}

TEST_F(Timer, FixedModeTakesTheCallbackTimeOffTheNextWait) {
  for (const int work : {30, 60}) {
    SCOPED_TRACE(work);
    TThreadedTimer timer;
    timer.SetInterval(41);
    std::vector<Clock::time_point> starts, ends;
    std::vector<int64_t> waits;
    timer.OnTimer = [&](TThreadedTimer*) {
      starts.push_back(Clock::now());
      std::this_thread::sleep_for(std::chrono::milliseconds(work));
      ends.push_back(Clock::now());
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] {
      if (!starts.empty()) waits.push_back(timer.LastWait());
      return starts.size() >= 6;
    }));
    timer.SetEnabled(false);
    const double mean = Ms(starts.back() - starts.front()) / double(starts.size() - 1);
    if (work == 30) {
      // The ticks keep the 41 ms rhythm, not 41 + 30.
      EXPECT_GE(mean, 38);
      EXPECT_LT(mean, 65);
      // The waits after a tick were shortened by the callback's time.
      int64_t shortest = 1000;
      for (int64_t w : waits)
        shortest = std::min(shortest, w);
      EXPECT_LT(shortest, 41);
    } else {
      // A callback longer than the interval: only the 5 ms minimum between
      // the end of one callback and the start of the next.
      for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(Ms(starts[i] - ends[i - 1]), 4.5);
      EXPECT_LT(mean, 120);
      EXPECT_EQ(waits.back(), 5);
    }
  }
}

TEST_F(Timer, NonFixedModeKeepsTheFullWait) {
  TThreadedTimer timer;
  timer.SetInterval(20);
  timer.SetFixedInterval(false);
  std::vector<Clock::time_point> starts;
  timer.OnTimer = [&](TThreadedTimer*) {
    starts.push_back(Clock::now());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  timer.SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return starts.size() >= 4; }));
  timer.SetEnabled(false);
  // Wait plus callback: at least 40 ms from one start to the next.
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_GE(Ms(starts[i] - starts[i - 1]), 38);
  EXPECT_EQ(timer.LastWait(), 0);
}

TEST_F(Timer, DisablingWhileATickWaitsRunsThatTickAndNoMore) {
  TThreadedTimer timer;
  timer.SetInterval(10);
  std::vector<bool> enabledInTick;
  timer.OnTimer = [&](TThreadedTimer* t) { enabledInTick.push_back(t->Enabled()); };
  timer.SetEnabled(true);
  // The main thread is busy: the worker's tick waits in the queue.
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (Queue.Count() == 0 && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(Queue.Count(), 1u);
  // Stopping does not deadlock on the waiting worker: it runs the tick.
  timer.SetEnabled(false);
  ASSERT_EQ(enabledInTick.size(), 1u);
  EXPECT_TRUE(enabledInTick[0]);
  EXPECT_FALSE(timer.Enabled());
  // The queued call finds its tick done; nothing follows.
  RunFor(60);
  EXPECT_EQ(enabledInTick.size(), 1u);
}

TEST_F(Timer, StoppingFromInsideItsOwnTickAndDestroyingARunningTimer) {
  TThreadedTimer timer;
  timer.SetInterval(5);
  int ticks = 0;
  timer.OnTimer = [&](TThreadedTimer* t) {
    ++ticks;
    t->SetEnabled(false);
  };
  timer.SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return ticks == 1; }));
  RunFor(40);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(timer.Enabled());
  {
    TThreadedTimer running;
    running.SetEnabled(true);
    RunFor(15);
  } // joins its worker
  // A stale queued call of a destroyed timer does nothing.
  RunFor(20);
}

TEST_F(Timer, ModeChangesReplaceTheWorkerOnlyWhenEnabled) {
  TThreadedTimer timer;
  timer.SetFixedInterval(false);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.LastWait(), 0);
  timer.SetInterval(7);
  EXPECT_FALSE(timer.Enabled());
  int ticks = 0;
  timer.OnTimer = [&](TThreadedTimer*) { ++ticks; };
  timer.SetEnabled(true);
  timer.SetFixedInterval(true);
  EXPECT_TRUE(timer.Enabled());
  ASSERT_TRUE(RunUntil([&] { return ticks >= 2; }));
  timer.SetTag(9);
  EXPECT_EQ(timer.Tag(), 9);
}
