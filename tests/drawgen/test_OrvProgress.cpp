#include <gtest/gtest.h>

#include <limits>

#include "drawgen/OrvProgress.h"

namespace orv::test {
namespace {

// The stage bar, the overall bar over the stages and the stage text.
TEST(OrvProgress, ReportsMoveTheStageAndTheOverallBar) {
  TProgressState state(3);
  int messages = 0;
  state.OnProcessMessages = [&] { ++messages; };
  bool cancel = false;
  state.OnProgress(10, cancel, "Вид спереди");
  EXPECT_EQ(state.StagePosition(), 10);
  EXPECT_EQ(state.OverallPosition(), 3); // trunc(0.1 * 33.33)
  state.NextProgress();
  EXPECT_EQ(state.CurrentProgress(), 1);
  state.OnProgress(75.9, cancel, "");
  EXPECT_EQ(state.StagePosition(), 75);
  EXPECT_EQ(state.OverallPosition(), 58);      // trunc(75 / 100 * 100 / 3 + 100 / 3)
  EXPECT_EQ(state.StageText(), "Вид спереди"); // an empty Info keeps the text
  EXPECT_EQ(messages, 2);
  EXPECT_FALSE(cancel);
}

TEST(OrvProgress, OverallBarByStageCount) {
  struct Case {
    int32_t Count, Stage;
    double Progress;
    int32_t Overall;
  };
  const Case cases[] = {
      {4, 1, 50, 37},   // trunc(0.5 * 25 + 25)
      {4, 3, 100, 100}, // the last stage at its end
      {4, 0, 99.99, 24},
      {2, 1, 0, 50},
  };
  for (const Case& c : cases) {
    TProgressState state(c.Count);
    for (int i = 0; i < c.Stage; ++i)
      state.NextProgress();
    bool cancel = false;
    state.OnProgress(c.Progress, cancel, "");
    EXPECT_TRUE(state.OverallVisible());
    EXPECT_EQ(state.OverallPosition(), c.Overall) << c.Count << " stages, stage " << c.Stage;
  }
}

// One stage hides the overall bar; no stage at all, or a negative count, is
// one stage, not a division by zero.
TEST(OrvProgress, CountsOfOneAndBelowHideTheOverallBar) {
  for (int32_t count : {1, 0, -3}) {
    TProgressState state(count);
    EXPECT_EQ(state.ProgressCount(), 1) << count;
    EXPECT_FALSE(state.OverallVisible()) << count;
    bool cancel = false;
    state.NextProgress();
    state.OnProgress(40, cancel, "");
    EXPECT_EQ(state.StagePosition(), 40);
    EXPECT_EQ(state.OverallPosition(), 0) << count;
  }
  TProgressState state(3);
  state.SetProgressCount(0);
  EXPECT_FALSE(state.OverallVisible());
  state.SetProgressCount(2);
  EXPECT_TRUE(state.OverallVisible());
}

TEST(OrvProgress, ProgressThatIsNotANumberLeavesTheBarsAtZero) {
  TProgressState state(2);
  bool cancel = false;
  state.OnProgress(std::numeric_limits<double>::quiet_NaN(), cancel, "");
  EXPECT_EQ(state.StagePosition(), 0);
  EXPECT_EQ(state.OverallPosition(), 0);
  state.OnProgress(1e300, cancel, "");
  EXPECT_EQ(state.StagePosition(), 2147483647);
}

// Cancel sticks: every later report hands it back, and a report passed in
// with Cancel already set is never cleared.
TEST(OrvProgress, CancelSticksAndIsNeverCleared) {
  TProgressState state(2);
  bool cancel = true;
  state.OnProgress(5, cancel, "");
  EXPECT_TRUE(cancel);
  cancel = false;
  state.OnProgress(6, cancel, "");
  EXPECT_FALSE(cancel);
  // Pressed while the messages of a report are handled: that report sees it.
  state.OnProcessMessages = [&] { state.CancelClick(); };
  state.OnProgress(7, cancel, "");
  EXPECT_TRUE(cancel);
  state.OnProcessMessages = nullptr;
  for (double p : {8.0, 50.0, 100.0}) {
    cancel = false;
    state.OnProgress(p, cancel, "");
    EXPECT_TRUE(cancel) << p;
  }
  EXPECT_TRUE(state.Cancel());
}

TEST(OrvProgress, InfinityProgressHandlesMessages) {
  TProgressState state;
  int messages = 0, changes = 0;
  state.OnProcessMessages = [&] { ++messages; };
  state.OnChanged = [&] { ++changes; };
  state.InfinityProgress();
  EXPECT_TRUE(state.Infinity());
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(changes, 1);
}

// A caller may hook its own stage handler in place of the state's.
TEST(OrvProgress, NextProgressGoesThroughItsEvent) {
  TProgressState state(3);
  int calls = 0;
  state.OnNextProgress = [&] { ++calls; };
  state.NextProgress();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(state.CurrentProgress(), 0);
}

TEST(OrvProgress, LibraryNoticeIsThreeSentencesJoinedByLineFeedAndReturn) {
  EXPECT_EQ(LibraryNoticeText(), "При выборе существующей библиотеки, она НЕ будет перезаписана.\n\r"
                                 "Новые документы будут добавлены в библиотеку.\n\r"
                                 "При совпадении имен, существующие документы будут перезаписаны!");
}

} // namespace
} // namespace orv::test
