#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/ParallelWork.h"

using namespace orv;

// Whatever the shares, every item of the range is worked on once, each
// share getting the part its number names.
TEST(ParallelWork, TheSharesCoverTheRangeOnce) {
  const struct { size_t Shares, Count; } cases[] = {{1, 0}, {1, 5}, {3, 0}, {3, 2}, {4, 1000}, {7, 1001}, {8, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Shares << " shares of " << c.Count);
    std::vector<std::atomic<int>> seen(c.Count);
    std::vector<int> ran(c.Shares, 0);
    RunShares(c.Shares, c.Count, [&](size_t share, size_t begin, size_t end) {
      EXPECT_EQ(begin, c.Count * share / c.Shares);
      EXPECT_EQ(end, c.Count * (share + 1) / c.Shares);
      ++ran[share];
      for (size_t i = begin; i < end; ++i)
        ++seen[i];
    });
    for (size_t s = 0; s < c.Shares; ++s)
      EXPECT_EQ(ran[s], 1) << "share " << s;
    for (size_t i = 0; i < c.Count; ++i)
      EXPECT_EQ(seen[i].load(), 1) << "item " << i;
  }
}

TEST(ParallelWork, SmallWorkStaysOnOneShare) {
  EXPECT_EQ(WorkShares(0, 100), 1u);
  EXPECT_EQ(WorkShares(199, 100), 1u);
  EXPECT_EQ(WorkShares(1000, 0), WorkThreads());
  EXPECT_EQ(WorkShares(size_t(1) << 40, 1), WorkThreads());
  EXPECT_GE(WorkThreads(), 1u);
  EXPECT_LE(WorkThreads(), 8u);
}

// A share that fails does not stop the others; the failure comes back to
// the caller once all have ended.
TEST(ParallelWork, AFailureIsRaisedAfterEveryShareHasRun) {
  for (const size_t failing : {size_t(0), size_t(3)}) {
    std::atomic<int> done{0};
    EXPECT_THROW(RunShares(4, 400,
                           [&](size_t share, size_t, size_t) {
                             if (share == failing) throw std::runtime_error("share failed");
                             ++done;
                           }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 3);
  }
}

// Loops inside loops on the pool's threads end, each item once, also when
// every pool thread is busy with an outer item; a failure with
// stopOnFailure hands out no further item and comes back to the caller.
TEST(ParallelWork, NestedItemsOnThePoolEndAndAFailureStopsTheHandingOut) {
  constexpr size_t Outer = 16, Inner = 64;
  std::vector<std::atomic<int>> seen(Outer * Inner);
  const auto outer = [&](size_t o) {
    const auto inner = [&](size_t i) { ++seen[o * Inner + i]; };
    RunItems(Inner, 3, 4, inner, true);
  };
  RunItems(Outer, 3, 4, outer, true);
  for (size_t i = 0; i < seen.size(); ++i)
    ASSERT_EQ(seen[i].load(), 1) << "item " << i;

  std::atomic<int> ran{0};
  const auto failing = [&](size_t i) {
    ++ran;
    if (i == 0) throw std::runtime_error("item failed");
  };
  EXPECT_THROW(RunItems(100000, 0, 4, failing, true), std::runtime_error);
  EXPECT_EQ(ran.load(), 1);
}

// Short loops right after each other (their helpers still watching for the
// next one) and from two callers at once: every item runs once, and no call
// of a loop is still running when the loop returns.
TEST(ParallelWork, ShortLoopsInARowEndWithEveryCallReturned) {
  const auto caller = [](size_t seed, int& faults) {
    for (size_t round = 0; round < 3000 && faults == 0; ++round) {
      const size_t count = 1 + (round * 7 + seed) % 40;
      std::vector<std::atomic<int>> seen(count);
      std::atomic<int> inside{0};
      const auto item = [&](size_t i) {
        ++inside;
        // Some calls take a little longer, so that helpers are still at
        // work when the caller runs out of items.
        if ((i + round) % 5 == 0) {
          volatile int spin = 0;
          for (int k = 0; k < 2000; ++k)
            spin = spin + k;
        }
        ++seen[i];
        --inside;
      };
      RunItems(count, 7, 8, item, false);
      faults += inside.load() != 0;
      for (size_t i = 0; i < count; ++i)
        faults += seen[i].load() != 1;
    }
  };
  int mine = 0, theirs = 0;
  std::thread other(caller, size_t(3), std::ref(theirs));
  caller(0, mine);
  other.join();
  EXPECT_EQ(mine, 0);
  EXPECT_EQ(theirs, 0);
}
