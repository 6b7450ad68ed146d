/*
 * Drives the error list with a fake window and compares the logged window calls with the state the
 * list reports. The fixture installs a view factory, builds the list and gives every view it makes
 * one shared call log, which a test may clear midway to count only what follows. Notices that
 * count their selections show whether a click reached them. The last test runs with no factory and
 * checks that the list keeps its state without a window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Kernel3D.h"
#include "view3d/OrvErrorChecking.h"

namespace orv {
namespace {

// A window that notes what the list asks of it.
class TRecordingView : public IErrorCheckingView {
public:
  // The log is held by reference and belongs to the fixture, so it has to outlive the view.
  explicit TRecordingView(std::vector<std::string>& calls) : FCalls(calls) {}
  void SetCaption(const std::string& caption) override { FCalls.push_back("Caption " + caption); }
  void ShowWindow() override { FCalls.push_back("Show"); }
  void HideWindow() override { FCalls.push_back("Hide"); }
  void AddItem(const std::string& caption) override { FCalls.push_back("Item [" + caption + "]"); }
  void ClearItems() override { FCalls.push_back("ClearItems"); }
  void FocusItem(int32_t index) override { FCalls.push_back("FocusItem " + std::to_string(index)); }
  void FocusMainForm() override { FCalls.push_back("FocusMainForm"); }

private:
  std::vector<std::string>& FCalls;
};

class TCountingNotice : public TActionNotify {
public:
  // The counter is not owned; several notices may share it, and it then gives their total.
  TCountingNotice(const std::string& descr, int* selects) : TActionNotify(descr), FSelects(selects) {}
  void Select() override { ++*FSelects; }

private:
  int* FSelects;
};

class ErrorCheckingTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Put in place before the list is built, so a view made at any point of its life is a
    // recording one. The previous factory is kept for TearDown.
    FOld = SetErrorCheckingViewFactory([this](TOvErrorChecking*) { return std::make_unique<TRecordingView>(Calls); });
    List = std::make_unique<TOvErrorChecking>();
    // Drops what construction logged, so counts in a test start at zero.
    Calls.clear();
  }
  void TearDown() override {
    // The list goes first, while the log and the factory it worked with still exist.
    List.reset();
    SetErrorCheckingViewFactory(FOld);
  }
  int Count(const std::string& call) const { return int(std::count(Calls.begin(), Calls.end(), call)); }

  std::vector<std::string> Calls;
  std::unique_ptr<TOvErrorChecking> List;
  int Selects = 0;

private:
  TErrorCheckingViewFactory FOld;
};

TEST_F(ErrorCheckingTest, ThreeNoticesShowAHiddenWindowOnce) {
  EXPECT_FALSE(List->GetVisible());
  for (const char* d : {"Разрыв контура", "Пересечение", "Дубль"})
    List->Add(std::make_unique<TCountingNotice>(d, &Selects));
  EXPECT_TRUE(List->GetVisible());
  // Only the first of the three adds finds the window hidden, so there is one "Show", not three.
  EXPECT_EQ(Count("Show"), 1);
  EXPECT_EQ(Count("FocusMainForm"), 1);
  EXPECT_EQ(Count("FocusItem 0"), 1); // the first line has the focus
  const std::vector<std::string> lines{"  Разрыв контура", "  Пересечение", "  Дубль"};
  EXPECT_EQ(List->Lines(), lines);
  EXPECT_EQ(Count("Item [  Дубль]"), 1);
  EXPECT_EQ(List->FocusedIndex(), 0);
  EXPECT_EQ(List->Count(), 3);
}

TEST_F(ErrorCheckingTest, ClickSelectsTheNoticeUnlessNothingWasFound) {
  List->Open("Ошибки контура");
  List->Add(std::make_unique<TCountingNotice>("Разрыв контура", &Selects));
  List->Add(std::make_unique<TCountingNotice>("Ошибок не найдено", &Selects));
  // The adds may log calls of their own; after clearing, the single FocusMainForm comes from the
  // clicks.
  Calls.clear();
  List->ListClick(0);
  EXPECT_EQ(Selects, 1);
  EXPECT_EQ(Count("FocusMainForm"), 1);
  // Index 1 holds the "nothing found" notice, and -1 and 5 lie outside the two lines. None of them
  // raises the counter.
  List->ListClick(1);
  List->ListClick(-1);
  List->ListClick(5);
  EXPECT_EQ(Selects, 1);
}

TEST_F(ErrorCheckingTest, ClosingKeepsTheNoticesUntilTheNextAdd) {
  List->Open("Ошибки контура");
  EXPECT_EQ(List->Caption(), "Ошибки контура");
  List->Add(std::make_unique<TCountingNotice>("Первая", &Selects));
  List->CloseRequest();
  EXPECT_FALSE(List->GetVisible());
  EXPECT_EQ(List->Count(), 1);
  Calls.clear();
  List->Add(std::make_unique<TCountingNotice>("Вторая", &Selects));
  EXPECT_TRUE(List->GetVisible());
  EXPECT_EQ(Count("Show"), 1);
  EXPECT_EQ(List->Count(), 2);
  // Open starts a new check: empty, shown, captioned.
  List->SetVisible(false);
  // Showing the window this way empties the list and the caption, whereas the Add above reopened
  // it and kept the first notice.
  List->SetVisible(true);
  EXPECT_EQ(List->Count(), 0);
  EXPECT_TRUE(List->GetVisible());
  EXPECT_EQ(List->Caption(), "");
  EXPECT_EQ(List->GetObject(), List.get());
}

TEST_F(ErrorCheckingTest, UpdateRunsOnlyWithAHandler) {
  List->UpdateClick(); // nothing happens
  int updates = 0;
  List->SetOnUpdate([&](IActionNotificationWindow* sender) {
    EXPECT_EQ(sender, List.get());
    ++updates;
  });
  EXPECT_TRUE(List->GetOnUpdate());
  List->UpdateClick();
  EXPECT_EQ(updates, 1);
}

TEST(ErrorCheckingWithoutWindow, KeepsItsState) {
  TErrorCheckingViewFactory old = SetErrorCheckingViewFactory(nullptr);
  {
    // The inner scope destroys the list before the old factory returns.
    TOvErrorChecking list;
    EXPECT_EQ(list.View(), nullptr);
    IActionNotificationWindow* wnd = &list;
    wnd->AddNotify(std::make_unique<TActionNotify>("Ошибка"));
    EXPECT_TRUE(list.Visible());
    EXPECT_EQ(list.Lines().front(), "  Ошибка");
  }
  SetErrorCheckingViewFactory(old);
}

} // namespace
} // namespace orv
