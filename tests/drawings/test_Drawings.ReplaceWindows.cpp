// The re-creation dialog's logic: the rows it lists, their texts and
// ticks, the clicks, the preview window and what goes back to the maker.
#include "drawings/Drawings.ReplaceWindows.h"

#include <gtest/gtest.h>

#include "ReplaceWindowsTestSupport.h"

namespace orv {
namespace {

std::vector<std::string> Rows(const TReplaceWindowsDialog& d) {
  std::vector<std::string> out;
  for (int32_t r = 0; r < d.Count(); ++r)
    out.push_back(d.RowText(r));
  return out;
}

TEST(ReplaceWindowsDialog, ListsTheObjectsWithWindowsTickedAsTheMakerPreset) {
  test::TReplaceScene s;
  TReplaceWindowsDialog d(s.Data);
  EXPECT_TRUE(d.ObjectsShown());
  EXPECT_TRUE(d.AssemblyShown());
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"Дверь (поз.012) [изменен]", "Бок (поз.003)"}));
  EXPECT_EQ(d.Header(0), "Объект ");
  EXPECT_EQ(d.Header(1), "Заменить");
  EXPECT_EQ(d.Header(2), "Оставить");
  EXPECT_TRUE(d.Ticked(0, 1));
  EXPECT_FALSE(d.Ticked(0, 2));
  EXPECT_FALSE(d.Ticked(1, 1));
  EXPECT_TRUE(d.Ticked(1, 2));
}

TEST(ReplaceWindowsDialog, ClicksMarkTheListedObjectsOnly) {
  test::TReplaceScene s;
  s.Shelf->SetReplaceType(rwtReplace);
  TReplaceWindowsDialog d(s.Data);
  d.HeaderClicked(2);
  EXPECT_EQ(s.Door->ReplaceType(), rwtLeave);
  EXPECT_EQ(s.Side->ReplaceType(), rwtLeave);
  EXPECT_EQ(s.Shelf->ReplaceType(), rwtReplace); // not listed: as the maker gave it
  d.CellClicked(1, 1);
  EXPECT_EQ(s.Side->ReplaceType(), rwtReplace);
  d.CellClicked(1, 0); // the name column marks nothing
  d.CellClicked(5, 2); // nor a row past the end
  EXPECT_EQ(s.Side->ReplaceType(), rwtReplace);
  d.HeaderClicked(1);
  EXPECT_EQ(s.Door->ReplaceType(), rwtReplace);
  EXPECT_EQ(d.SortType(), ssNone); // the tick headers do not sort
}

TEST(ReplaceWindowsDialog, SortingByNameThreeTimesReturnsToTheMakersOrder) {
  test::TReplaceScene s;
  s.Add("дверца", "9", 44, false, rwtLeave)->ExistWindows().push_back(s.SideWindow);
  TReplaceWindowsDialog d(s.Data);
  d.HeaderClicked(0);
  EXPECT_EQ(d.Header(0), "Объект (По возрастанию)");
  // Ordinal: upper-case Cyrillic before lower-case.
  EXPECT_EQ(d.Object(0), s.Side);
  EXPECT_EQ(d.Object(1), s.Door);
  EXPECT_EQ(d.RowText(2), "дверца (поз.009)");
  d.HeaderClicked(0);
  EXPECT_EQ(d.Header(0), "Объект (По убыванию)");
  EXPECT_EQ(d.RowText(0), "дверца (поз.009)");
  EXPECT_EQ(d.Object(2), s.Side);
  d.HeaderClicked(0);
  EXPECT_EQ(d.Header(0), "Объект ");
  EXPECT_EQ(d.Object(0), s.Door);
  EXPECT_EQ(d.Object(1), s.Side);
}

TEST(ReplaceWindowsDialog, PreviewIsTheModelsFirstWindowOfTheRowsObject) {
  test::TReplaceScene s;
  TReplaceWindowsDialog d(s.Data);
  EXPECT_EQ(d.PreviewWindow(0), s.DoorWindow); // not model 9's window of the same object
  EXPECT_EQ(d.PreviewWindow(1), s.SideWindow);
  EXPECT_EQ(d.PreviewWindow(2), nullptr);
  EXPECT_EQ(d.PreviewWindow(-1), nullptr);
  s.Data.ModelId = 6;
  TReplaceWindowsDialog other(s.Data);
  EXPECT_EQ(other.PreviewWindow(0), nullptr);
}

TEST(ReplaceWindowsDialog, CloseTakesTheAssemblyBoxIntoItsOwnRecord) {
  test::TReplaceScene s;
  TReplaceWindowsDialog d(s.Data);
  EXPECT_TRUE(d.AssemblyReplace);
  d.AssemblyReplace = false;
  d.Close();
  EXPECT_FALSE(d.Data().AssemblyReplace);
  EXPECT_TRUE(s.Data.AssemblyReplace); // the caller's record is a different one
  EXPECT_EQ(d.Data().DrawingObjects, &s.Objects);
  EXPECT_EQ(d.Data().ModelId, test::TReplaceScene::ModelId);
}

TEST(ReplaceWindowsDialog, OnlyTheAssemblyWindowLeavesTheListEmpty) {
  test::TReplaceScene s;
  s.Door->ExistWindows().clear();
  s.Side->ExistWindows().clear();
  TReplaceWindowsDialog d(s.Data);
  EXPECT_FALSE(d.ObjectsShown());
  EXPECT_EQ(d.Count(), 0);
  EXPECT_TRUE(d.AssemblyShown());
  d.HeaderClicked(1);
  d.HeaderClicked(0);
  EXPECT_EQ(d.Count(), 0);
  TReplaceWindowsData none;
  TReplaceWindowsDialog empty(none);
  EXPECT_FALSE(empty.ObjectsShown());
  EXPECT_FALSE(empty.AssemblyShown());
  EXPECT_EQ(empty.Count(), 0);
}

} // namespace
} // namespace orv
