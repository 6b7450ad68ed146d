// The contour check and the editor that closes only with a valid contour.
#include <gtest/gtest.h>

#include "BodyEditorsTestSupport.h"
#include "ContourEditorTestHost.h"
#include "contour/BodyEditors.h"

namespace orv::test {
namespace {

using TCheck = TContourCheckEditorAction;

// The notices are compared as whole strings and in order, so a message changed in the contour
// check has to be changed here as well.
const std::string TooMany = "Слишком много контуров";
const std::string NotClosed = "Контур не замкнут: элементы не соединены";
const std::string BadElem = "Некорректный элемент контура";
const std::string MustBeOpen = "Контур должен быть разомкнут";
const std::string Crossing = "Пересечение элементов";
const std::string Empty = "Контур не задан";

// Three separate closed contours of four lines each, which makes twelve elements.
void ThreeRectangles(T2DElemList& c) {
  c.AddRectangle(0, 0, 10, 10);
  c.AddRectangle(20, 0, 30, 10);
  c.AddRectangle(40, 0, 50, 10);
}

// The arc's centre lies 0.003 off the middle of its ends. The start is 9.997 away from it and the
// end 10.003, so no single radius fits both.
void ArcOffCentre(T2DElemList& c) {
  c.AddLine({0, 10}, {0, 0});
  c.AddLine({0, 0}, {20, 0});
  c.AddLine({20, 0}, {20, 10});
  c.AddArc({20, 10}, {0, 10}, {10.003, 10}, true);
}

// The arc has the radius 10 about (50, 0), so it meets the line at x = 40 or x = 60 depending on
// its direction. Either point lies well inside the line.
void LineAndCrossingArc(T2DElemList& c) {
  c.AddLine({0, 0}, {100, 0});
  c.AddArc({50, -10}, {50, 10}, {50, 0}, true);
}

// The lines are 0.0004 and 0.0006 long, both under the 0.001 at which the check deletes an
// element.
void TwoTinyLines(T2DElemList& c) {
  c.AddLine({0, 0}, {0.0004, 0});
  c.AddLine({5, 5}, {5.0006, 5});
}

struct TCheckCase {
  const char* Name;
  void (*Fill)(T2DElemList&);
  TAllowedContourTypes Types;
  int32_t Max;
  bool Passes;
  std::vector<std::string> Errors;
  std::vector<int32_t> FirstErrorObjects;
  // The check may delete elements from the contour it is given, so the count afterwards is part of
  // the expected result.
  int RemainingElements;
};

TEST(ContourCheckTest, ReportsEachKindOfErrorOnce) {
  // A limit of 0 means no limit. Otherwise a notice comes for each contour beyond it: three
  // rectangles against 2 give one notice, against 1 they give two.
  const std::vector<TCheckCase> cases = {
      {"three rectangles, at most 2", ThreeRectangles, actCloset, 2, false, {TooMany}, {}, 12},
      {"three rectangles, at most 1", ThreeRectangles, actCloset, 1, false, {TooMany, TooMany}, {}, 12},
      {"three rectangles, no limit", ThreeRectangles, actCloset, 0, true, {}, {}, 12},
      {"arc about a shifted centre", ArcOffCentre, actCloset, 0, false, {BadElem}, {3}, 4},
      {"lone circle, open chains only",
       [](T2DElemList& c) { c.AddCircle(0, 0, 5); },
       actOpen,
       0,
       false,
       {MustBeOpen},
       {},
       1},
      {"lone circle, closed chains", [](T2DElemList& c) { c.AddCircle(0, 0, 5); }, actCloset, 0, true, {}, {}, 1},
      {"line crossed by an arc", LineAndCrossingArc, actAny, 0, false, {Crossing}, {0, 1}, 2},
      {"rectangle, open chains only",
       [](T2DElemList& c) { c.AddRectangle(0, 0, 10, 10); },
       actOpen,
       0,
       false,
       {MustBeOpen},
       {},
       4},
      // Deleted first, then counted: nothing is left.
      {"lines shorter than 0.001", TwoTinyLines, actCloset, 0, false, {Empty}, {}, 0},
      {"the same line twice",
       [](T2DElemList& c) {
         // Of two identical lines one is deleted without a notice, which leaves one element and a
         // passing contour.
         c.AddLine({0, 0}, {10, 0});
         c.AddLine({0, 0}, {10, 0});
       },
       actAny,
       0,
       true,
       {},
       {},
       1},
  };
  for (const TCheckCase& tc : cases) {
    SCOPED_TRACE(tc.Name);
    T2DElemList contour;
    tc.Fill(contour);
    TTestNotifyWindow wnd;
    const bool ok = TCheck::CheckContour(contour, tc.Types, 1, tc.Max, &wnd, nullptr, nullptr);
    EXPECT_EQ(ok, tc.Passes);
    // Comparing the full lists also proves that a passing case wrote no notice.
    EXPECT_EQ(wnd.Texts(), tc.Errors);
    if (!tc.Errors.empty()) {
      EXPECT_TRUE(wnd.Visible);
      EXPECT_EQ(wnd.Caption, "Ошибки контура");
    }
    EXPECT_EQ(contour.Count(), tc.RemainingElements);
  }
}

TEST(ContourCheckTest, WithoutWindowStillDecidesAndDeletes) {
  T2DElemList contour;
  contour.AddRectangle(0, 0, 10, 10);
  // This stub is 0.0005 long. It is deleted before the chains are judged, so the rectangle counts
  // as closed and four elements remain.
  contour.AddLine({10, 10}, {10, 10.0005});
  EXPECT_TRUE(TCheck::CheckContour(contour, actCloset, 1, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ(contour.Count(), 4);
  T2DElemList open;
  open.AddLine({0, 0}, {10, 0});
  EXPECT_FALSE(TCheck::CheckContour(open, actCloset, 1, 0, nullptr, nullptr, nullptr));
}

TEST(ContourCheckTest, NoticeOfAnObjectWithoutEditor) {
  TContourEditorTestHost host;
  TFurnPanel* panel = host.Object;
  T2DElemList open;
  open.AddLine({0, 0}, {10, 0});
  TTestNotifyWindow wnd;
  // With no editor but an object given, the notice is of the kind that refers to the object, since
  // there is no editor in which elements could be selected.
  EXPECT_FALSE(TCheck::CheckContour(open, actCloset, 1, 0, &wnd, nullptr, panel));
  ASSERT_EQ(wnd.Notices.size(), 1u);
  EXPECT_NE(dynamic_cast<TActionObjectNotify*>(wnd.Notices[0].get()), nullptr);
}

class ContourCheckEditorTest : public ::testing::Test {
protected:
  void SetUp() override { Host.Options.SetNotifyWnd(&Wnd); }
  // Declared before Host so that it is destroyed after it: the host's options hold a pointer to
  // this window.
  TTestNotifyWindow Wnd;
  TContourEditorTestHost Host;
};

TEST_F(ContourCheckEditorTest, StartValuesAndNotClosedContour) {
  Host.SetContour([](T2DElemList& c) { c.AddRectangle(0, 0, 10, 10); });
  auto* e = Host.Start<TCheck>();
  EXPECT_TRUE(e->OneContour());
  EXPECT_EQ(e->AllowedContourTypes(), actCloset);
  EXPECT_FALSE(e->NotClosedContour());
  EXPECT_EQ(e->MinContourNumber(), 1);
  EXPECT_EQ(e->MaxContourNumber(), 0);
  // The flag and the allowed types are two views of one setting. Switching the flag on gives
  // actAny, setting actOpen also reads back as on, and switching it off returns to actCloset.
  e->SetNotClosedContour(true);
  EXPECT_EQ(e->AllowedContourTypes(), actAny);
  e->SetAllowedContourTypes(actOpen);
  EXPECT_TRUE(e->NotClosedContour());
  e->SetNotClosedContour(false);
  EXPECT_EQ(e->AllowedContourTypes(), actCloset);
}

TEST_F(ContourCheckEditorTest, OpenChainSelectsItsEndsAndBlocksClosing) {
  Host.SetContour([](T2DElemList& c) {
    c.AddRectangle(0, 0, 10, 10);
    c.AddLine({20, 0}, {30, 0});
    c.AddLine({30, 0}, {30, 10});
  });
  auto* e = Host.Start<TCheck>();
  EXPECT_FALSE(e->CanClose());
  EXPECT_EQ(Wnd.Texts(), std::vector<std::string>{NotClosed});
  // The rectangle takes the indexes 0 to 3, so the open chain is made of 4 and 5. Its two loose
  // ends belong to these two lines, and both become selected.
  EXPECT_EQ(Wnd.Objects(0), (std::vector<int32_t>{4, 5}));
  ASSERT_EQ(e->SelList()->Count(), 2);
  EXPECT_EQ(e->SelList()->Objects(0), e->EditContour()->Objects(4));
  EXPECT_EQ(e->SelList()->Objects(1), e->EditContour()->Objects(5));

  // Picking the notice again selects the same elements; an index the copy
  // no longer has is skipped.
  e->ClearSelection();
  auto* notice = dynamic_cast<TFurnContourError*>(Wnd.Notices[0].get());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Editor(), e);
  notice->AddObject(99);
  notice->Select();
  EXPECT_EQ(e->SelList()->Count(), 2);

  // The finish button leaves the user in the editor.
  Host.FinishButton()->Click();
  EXPECT_FALSE(Host.EditorEnded());
  // Refreshing the notices runs the check again.
  Wnd.Clear();
  e->UpdateNotifications();
  EXPECT_EQ(Wnd.Texts(), std::vector<std::string>{NotClosed});
}

TEST_F(ContourCheckEditorTest, DegenerateElementsGoAsARecordedChange) {
  Host.SetContour([](T2DElemList& c) {
    c.AddRectangle(0, 0, 10, 10);
    c.AddLine({10, 10}, {10, 10.0005});
  });
  auto* e = Host.Start<TCheck>();
  // The stub is the fifth element, after the four sides. It is made both selected and current so
  // that the test can see both references dropped when the check deletes it.
  T2DElement* tiny = e->EditContour()->Objects(4);
  e->AddToSelection(tiny, false);
  e->SetCurElem(tiny);
  EXPECT_FALSE(e->CanUndo());
  // False means that no error was found: deleting a stub repairs the contour and is not itself
  // reported as an error.
  EXPECT_FALSE(e->CheckContourErrors());
  EXPECT_EQ(e->EditContour()->Count(), 4);
  // Recorded, and gone from the selection with the element.
  EXPECT_TRUE(e->CanUndo());
  EXPECT_EQ(e->SelList()->Count(), 0);
  EXPECT_EQ(e->CurElem(), nullptr);
  Host.FinishButton()->Click();
  EXPECT_TRUE(Host.EditorEnded());
  // The deletion was made in the editor's copy, and finishing carries it over to the panel.
  EXPECT_EQ(Host.Object->Contour()->Count(), 4);
  EXPECT_EQ(Wnd.Closes, 1);
}

} // namespace
} // namespace orv::test
