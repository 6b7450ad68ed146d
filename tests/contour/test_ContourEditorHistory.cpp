/*
 * Exercises the undo history of TEditedContour and the revert of TEditedObject. The contour tests
 * edit the contour, call Changed() to record a snapshot, then step with Undo() and Redo() and
 * compare the state shown with the recorded list. SetState, StateOf and History reduce a whole
 * contour to one number, so an expected history reads as a list of doubles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "contour/ContourEditor.h"

namespace orv {
namespace {

// A state is told apart by the x of its single line's start.
void SetState(TEditedContour& c, double x) {
  c.Clear();
  c.AddLine(x, 0, x + 1, 0);
}

double StateOf(const T2DElemList& c) {
  // EXPECT does not stop the function, so the count is tested again before First() is used; -1 is
  // no state the tests set.
  EXPECT_EQ(c.Count(), 1);
  return c.Count() == 1 ? c.First()->AsLine().Pos1.x : -1;
}

std::vector<double> History(const TEditedContour& c) {
  std::vector<double> out;
  for (int i = 0; i < c.HistoryCount(); ++i)
    out.push_back(StateOf(c.Snapshot(i)));
  return out;
}

TEST(EditedContour, FreshCopyWithFirstSnapshotCannotStep) {
  TEditedContour c;
  EXPECT_FALSE(c.CanUndo());
  EXPECT_FALSE(c.CanRedo());
  SetState(c, 0);
  c.Changed();
  EXPECT_FALSE(c.CanUndo());
  EXPECT_FALSE(c.CanRedo());
  c.Undo();
  c.Redo();
  EXPECT_EQ(c.HistoryIndex(), 0);
  EXPECT_EQ(StateOf(c), 0);
}

// Undoing twice from 3 shows 1 at index 1. The next change drops nothing: the shown state 1 is
// appended again, then 4, giving index 5. Undo then walks back through 1, 3, 2, 1, 0.
TEST(EditedContour, ChangeAfterUndoKeepsEveryState) {
  TEditedContour c;
  for (double s : {0, 1, 2, 3}) {
    SetState(c, s);
    c.Changed();
  }
  c.Undo();
  c.Undo();
  EXPECT_EQ(StateOf(c), 1);
  EXPECT_TRUE(c.CanRedo());
  SetState(c, 4);
  c.Changed();
  EXPECT_EQ(History(c), (std::vector<double>{0, 1, 2, 3, 1, 4}));
  EXPECT_EQ(c.HistoryIndex(), 5);
  EXPECT_FALSE(c.CanRedo());

  std::vector<double> shown;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(c.CanUndo());
    c.Undo();
    shown.push_back(StateOf(c));
  }
  EXPECT_EQ(shown, (std::vector<double>{1, 3, 2, 1, 0}));
  EXPECT_FALSE(c.CanUndo());
  c.Undo(); // a sixth shows nothing new
  EXPECT_EQ(StateOf(c), 0);
  EXPECT_EQ(c.HistoryIndex(), 0);
}

TEST(EditedContour, UndoRedoThenChangeAppendsOnlyTheNewState) {
  TEditedContour c;
  for (double s : {0, 1, 2}) {
    SetState(c, s);
    c.Changed();
  }
  c.Undo();
  c.Redo();
  EXPECT_EQ(StateOf(c), 2);
  EXPECT_FALSE(c.CanRedo());
  // The newest snapshot is shown again, so 2 is not appended a second time before 5.
  SetState(c, 5);
  c.Changed();
  EXPECT_EQ(History(c), (std::vector<double>{0, 1, 2, 5}));
}

TEST(EditedContour, SnapshotsAreIndependentOfTheCopy) {
  TEditedContour c;
  c.AddLine(0, 0, 10, 0);
  c.AddCircle(5, 5, 2);
  T2DElemList* nested = c.AddNewList();
  nested->AddLine(1, 1, 2, 2);
  c.Changed();
  // Changing, then freeing, the copy's elements.
  c.First()->AsLine().Pos1.x = 99;
  nested->First()->AsLine().Pos2.y = 77;
  c.Delete(1);
  c.Clear();
  // s is a reference held across the later Changed() and Undo(), so snapshot 0 has to stay in
  // place while the history grows.
  const T2DElemList& s = c.Snapshot(0);
  ASSERT_EQ(s.Count(), 3);
  EXPECT_EQ(s.Objects(0)->AsLine().Pos1.x, 0);
  EXPECT_EQ(s.Objects(1)->AsCircle().CirRadius, 2);
  EXPECT_EQ(s.Objects(2)->AsList().First()->AsLine().Pos2.y, 2);
  // Undo restores copies: freeing them leaves the snapshot alone.
  c.AddLine(3, 3, 4, 4);
  c.Changed();
  c.Undo();
  ASSERT_EQ(c.Count(), 3);
  EXPECT_NE(c.Objects(0), s.Objects(0));
  c.Clear();
  EXPECT_EQ(s.Count(), 3);
}

TEST(EditedObject, RevertRestoresTheOriginalGeometry) {
  T2DArc arc({10, 0}, {0, 10}, {0, 0}, true);
  {
    TEditedObject edited(&arc);
    EXPECT_EQ(edited.PointType, epNone);
    EXPECT_NEAR(edited.ArcAngle, arc.ArcAngle(), 1e-12);
    // a stays bound across Revert(), so the geometry must be written back into the same NewObj.
    auto& a = edited.NewObj->AsArc();
    a.Pos1 = {20, 20};
    a.Center = {5, 5};
    edited.Revert();
    EXPECT_EQ(a.Pos1.x, 10);
    EXPECT_EQ(a.Center.x, 0);
    a.Pos2 = {-3, -3};
  }
  EXPECT_EQ(arc.Pos2.x, 0);
  EXPECT_EQ(arc.Pos2.y, 10);
}

} // namespace
} // namespace orv
