// The offset tool and the grid copy of the contour editor, driven through
// the test host.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "ContourToolTestSupport.h"
#include "contour/ContourEditor.h"
#include "contour/ContourOffsetTools.h"

namespace orv {
namespace {

using test::SegIs;
using test::TSeg;
using test::TTestDynButton;

constexpr double Eps = 1e-6;

std::vector<TSeg> Lines(const T2DElemList& list, int from = 0) {
  std::vector<TSeg> r;
  for (int i = from; i < list.Count(); ++i)
    if (const T2DElement* e = list.Objects(i); e->IsLine()) r.push_back({e->AsLine().Pos1, e->AsLine().Pos2});
  return r;
}

class OffsetToolsTest : public test::TContourToolTest {
protected:
  void SetUp() override { Host.HookStorage(); }

  void Start(const std::function<void(T2DElemList&)>& fill, std::vector<int> selected = {}) {
    StartSelecting(fill, selected);
  }
};

// ---------------------------------------------------------------------------
// Offset

class EquidistantTest : public OffsetToolsTest {
protected:
  TEquidistantSubAction* StartOffset(const std::function<void(T2DElemList&)>& fill) {
    Start(fill);
    auto* tool = static_cast<TEquidistantSubAction*>(Editor()->Equidistant());
    EXPECT_EQ(tool, Tool<TEquidistantSubAction>());
    return tool;
  }
  // Points inside a contour, takes it and ends the choice.
  void ChooseAt(TEquidistantSubAction* tool, const T2DPoint& inside) {
    Host.ToolClick(inside);
    ASSERT_GT(tool->Src().Count(), 0);
    ASSERT_TRUE(MenuItem("Закончить")->Visible);
    MenuItem("Закончить")->Click();
    ASSERT_TRUE(tool->SrcSelected());
  }
  // The elements the offset added to the contour (after the first n).
  std::vector<const T2DElement*> Added(int n) const {
    std::vector<const T2DElement*> r;
    for (int i = n; i < Contour().Count(); ++i)
      r.push_back(Contour().Objects(i));
    return r;
  }
  static void Bounds(const T2DElemList& list, T2DPoint& min, T2DPoint& max) { list.Gabarits(min, max); }
  // The list's bounds are these corners.
  static void ExpectBounds(const T2DElemList& list, const T2DPoint& lo, const T2DPoint& hi) {
    T2DPoint min, max;
    Bounds(list, min, max);
    EXPECT_NEAR(min.x, lo.x, Eps);
    EXPECT_NEAR(min.y, lo.y, Eps);
    EXPECT_NEAR(max.x, hi.x, Eps);
    EXPECT_NEAR(max.y, hi.y, Eps);
  }
};

void Rectangle(T2DElemList& c) {
  c.AddRectangle(0, 0, 100, 50);
}

// The same rectangle drawn clockwise.
void ClockwiseRectangle(T2DElemList& c) {
  c.AddLine(0, 0, 0, 50);
  c.AddLine(0, 50, 100, 50);
  c.AddLine(100, 50, 100, 0);
  c.AddLine(100, 0, 0, 0);
}

TEST_F(EquidistantTest, StartsChoosingWithRoundedCorners) {
  Start(Rectangle);
  Editor()->AddToSelection(Contour().Objects(0), false);
  auto* tool = static_cast<TEquidistantSubAction*>(Editor()->Equidistant());
  ASSERT_TRUE(tool);
  EXPECT_EQ(Editor()->SelList()->Count(), 0);
  EXPECT_FALSE(tool->SrcSelected());
  EXPECT_EQ(tool->Mode(), 0);
  EXPECT_TRUE(Button("Сглаженная")->Checked);
  EXPECT_FALSE(Button("Угловая")->Checked);
  EXPECT_EQ(Button("Сглаженная")->GetTag(), 0);
  EXPECT_EQ(Button("Угловая")->GetTag(), 1);
  ASSERT_TRUE(Float("D"));
  EXPECT_TRUE(Float("D")->AutoFocus);
  ASSERT_TRUE(MenuItem("Закончить"));
  EXPECT_EQ(MenuItem("Закончить")->Kind, TTestDynButton::ikMenuTop);
  EXPECT_FALSE(MenuItem("Закончить")->Visible);
  EXPECT_EQ(tool->Hint(), "Укажите исходный контур");
  // Choosing the rectangle shows "Закончить"; a second click on it takes it
  // back and hides the item again.
  Host.ToolClick({50, 25});
  EXPECT_EQ(tool->Src().Count(), 4);
  EXPECT_TRUE(MenuItem("Закончить")->Visible);
  Host.ToolClick({50, 25});
  EXPECT_EQ(tool->Src().Count(), 0);
  EXPECT_FALSE(MenuItem("Закончить")->Visible);
  // A distance accepted while choosing is kept for the placing; it neither
  // takes nor drops the contour under the cursor.
  Host.ToolMove({50, 25});
  Float("D")->Type(5);
  EXPECT_EQ(tool->Src().Count(), 0);
  EXPECT_FALSE(tool->SrcSelected());
  EXPECT_EQ(Contour().Count(), 4);
  ChooseAt(tool, {50, 25});
  EXPECT_FALSE(MenuItem("Закончить")->Visible);
  EXPECT_EQ(tool->Hint(), "Укажите положение эквидистанты");
  Host.ToolMove({50, -20});
  EXPECT_EQ(Float("D")->Value, 5);
  T2DPoint min, max;
  Bounds(tool->Dest(), min, max);
  EXPECT_NEAR(min.y, -5, Eps);
}

TEST_F(EquidistantTest, ALoneCircleShrinksWhenTheCursorIsInsideOrItsDirIsSet) {
  struct TCase {
    bool Dir;
    T2DPoint Cursor;
    double Radius;
  };
  const TCase cases[] = {{false, {10, 0}, 10}, {false, {80, 0}, 80}, {true, {10, 0}, 90}, {true, {80, 0}, 20}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Dir) + " " + std::to_string(c.Cursor.x));
    TEquidistantSubAction* tool = StartOffset([&](T2DElemList& l) { l.AddCircle(0, 0, 50)->Dir = c.Dir; });
    ASSERT_TRUE(Contour().First()->AsCircle().Dir == c.Dir);
    ChooseAt(tool, {25, 5});
    Host.ToolMove(c.Cursor);
    EXPECT_NEAR(Float("D")->Value, std::fabs(c.Cursor.x - 50), Eps);
    EXPECT_FALSE(Float("D")->Fixed);
    ASSERT_EQ(tool->Dest().Count(), 1);
    EXPECT_NEAR(tool->Dest().First()->AsCircle().CirRadius, c.Radius, Eps);
    EXPECT_GT(DynamicDraws(tool), 0);
    const int before = History();
    Host.ToolClick(c.Cursor);
    EXPECT_EQ(History(), before + 1);
    ASSERT_EQ(Contour().Count(), 2);
    EXPECT_NEAR(Contour().Objects(1)->AsCircle().CirRadius, c.Radius, Eps);
    // The tool stays for the next source.
    EXPECT_EQ(Editor()->ChildAction(), tool);
    EXPECT_FALSE(tool->SrcSelected());
    EXPECT_EQ(tool->Src().Count(), 0);
    EXPECT_EQ(tool->Dest().Count(), 0);
    EXPECT_FALSE(MenuItem("Закончить")->Visible);
    EXPECT_EQ(tool->Hint(), "Укажите исходный контур");
    Host.Free();
  }
}

TEST_F(EquidistantTest, ATypedDistanceIsPlacedAtOnceAndStaysForTheNextSource) {
  TEquidistantSubAction* tool = StartOffset([](T2DElemList& l) { l.AddCircle(0, 0, 50); });
  ChooseAt(tool, {25, 5});
  Host.ToolMove({10, 0});
  const int before = History();
  // Inside by 60: no circle is left; nothing is added and the tool goes on
  // placing.
  Float("D")->Type(60);
  EXPECT_EQ(History(), before);
  EXPECT_EQ(Contour().Count(), 1);
  EXPECT_TRUE(tool->SrcSelected());
  EXPECT_EQ(tool->Dest().Count(), 0);
  test::FakeTicks() += 2000; // the second value is no double click
  Float("D")->Type(20);
  EXPECT_EQ(History(), before + 1);
  ASSERT_EQ(Contour().Count(), 2);
  EXPECT_NEAR(Contour().Objects(1)->AsCircle().CirRadius, 30, Eps);
  EXPECT_FALSE(tool->SrcSelected());
  // The typed distance stays: the next offset of the same circle follows it
  // whatever the cursor's distance.
  ChooseAt(tool, {40, 5});
  Host.ToolMove({70, 0});
  EXPECT_TRUE(Float("D")->Fixed);
  EXPECT_EQ(Float("D")->Value, 20);
  ASSERT_EQ(tool->Dest().Count(), 1);
  EXPECT_NEAR(tool->Dest().First()->AsCircle().CirRadius, 70, Eps);
  // Emptied, the field follows the cursor again.
  Float("D")->Empty();
  EXPECT_EQ(History(), before + 1);
  Host.ToolMove({90, 0});
  EXPECT_NEAR(Float("D")->Value, 40, Eps);
  EXPECT_NEAR(tool->Dest().First()->AsCircle().CirRadius, 90, Eps);
}

TEST_F(EquidistantTest, SharpCornersOfARectangleInsideAndOutsideWhateverItsDirection) {
  struct TCase {
    bool Clockwise;
    T2DPoint Cursor;
    T2DPoint Min, Max;
  };
  const TCase cases[] = {
      {false, {50, 20}, {20, 20}, {80, 30}},
      {false, {50, -10}, {-10, -10}, {110, 60}},
      {true, {50, 20}, {20, 20}, {80, 30}},
      {true, {50, -10}, {-10, -10}, {110, 60}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Clockwise) + " " + std::to_string(c.Cursor.y));
    TEquidistantSubAction* tool = StartOffset(c.Clockwise ? ClockwiseRectangle : Rectangle);
    Button("Угловая")->Click();
    EXPECT_EQ(tool->Mode(), 1);
    ChooseAt(tool, {50, 25});
    Host.ToolMove(c.Cursor);
    ASSERT_EQ(tool->Dest().Count(), 4);
    for (const T2DElement* e : tool->Dest())
      EXPECT_TRUE(e->IsLine());
    ExpectBounds(tool->Dest(), c.Min, c.Max);
    EXPECT_TRUE(tool->Dest().IsClosedContour());
    Host.ToolClick(c.Cursor);
    EXPECT_EQ(Contour().Count(), 8);
    Host.Free();
  }
}

TEST_F(EquidistantTest, RoundedCornersWithATypedDistanceArePlacedAtOnce) {
  TEquidistantSubAction* tool = StartOffset(Rectangle);
  ChooseAt(tool, {50, 25});
  Host.ToolMove({50, -20});
  // The corner mode changes the preview at once.
  Button("Угловая")->Click();
  EXPECT_EQ(tool->Dest().Count(), 4);
  Button("Сглаженная")->Click();
  EXPECT_EQ(tool->Mode(), 0);
  EXPECT_EQ(tool->Dest().Count(), 8);
  const int before = History();
  Float("D")->Type(10);
  EXPECT_EQ(History(), before + 1);
  const std::vector<const T2DElement*> added = Added(4);
  ASSERT_EQ(added.size(), 8u);
  int lines = 0, arcs = 0;
  double length = 0;
  for (const T2DElement* e : added) {
    length += e->ObjLength();
    if (e->IsLine()) ++lines;
    if (e->IsArc()) {
      ++arcs;
      EXPECT_NEAR(e->AsArc().ArcRadius(), 10, Eps);
    }
  }
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(arcs, 4);
  EXPECT_NEAR(length, 300 + 20 * std::numbers::pi, 1e-6);
  EXPECT_NEAR(length, 362.832, 0.001);
  EXPECT_FALSE(tool->SrcSelected());
}

// An L of two lines, chosen element by element.
void Chain(T2DElemList& c) {
  c.AddLine(0, 0, 100, 0);
  c.AddLine(100, 0, 100, 50);
}

// The same L drawn the other way.
void ReversedChain(T2DElemList& c) {
  c.AddLine(100, 50, 100, 0);
  c.AddLine(100, 0, 0, 0);
}

TEST_F(EquidistantTest, AnOpenChainIsOffsetToTheCursorsSideWithoutEndCaps) {
  struct TCase {
    bool Reversed;
    int32_t Mode;
    T2DPoint Cursor;
    int Lines, Arcs;
    T2DPoint Min, Max;
  };
  const TCase cases[] = {
      // Outside the corner: the sharp offsets meet, the rounded ones are
      // joined by a quarter circle; no caps at the chain's ends.
      {false, 1, {50, -10}, 2, 0, {0, -10}, {110, 50}},
      {true, 1, {50, -10}, 2, 0, {0, -10}, {110, 50}},
      {false, 0, {50, -10}, 2, 1, {0, -10}, {110, 50}},
      {true, 0, {50, -10}, 2, 1, {0, -10}, {110, 50}},
      // Inside it, both give the two lines meeting.
      {false, 1, {50, 10}, 2, 0, {0, 10}, {90, 50}},
      {true, 0, {50, 10}, 2, 0, {0, 10}, {90, 50}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Reversed) + " " + std::to_string(c.Mode) + " " + std::to_string(c.Cursor.y));
    TEquidistantSubAction* tool = StartOffset(c.Reversed ? ReversedChain : Chain);
    // The options of the case before are read back: both are set anew.
    Button(c.Mode == 1 ? "Угловая" : "Сглаженная")->Click();
    Button("Указанием элементов")->Click();
    EXPECT_EQ(tool->Hint(), "Укажите элемент");
    Host.ToolClick({30, 0});
    Host.ToolClick({100, 30});
    ASSERT_EQ(tool->Src().Count(), 2);
    MenuItem("Закончить")->Click();
    Host.ToolMove(c.Cursor);
    int lines = 0, arcs = 0;
    for (const T2DElement* e : tool->Dest()) {
      lines += e->IsLine();
      arcs += e->IsArc();
    }
    EXPECT_EQ(lines, c.Lines);
    EXPECT_EQ(arcs, c.Arcs);
    ExpectBounds(tool->Dest(), c.Min, c.Max);
    Host.Free();
  }
}

TEST_F(EquidistantTest, AWayChangeDropsThePreviewAndStartsChoosingAgain) {
  TEquidistantSubAction* tool = StartOffset(Rectangle);
  ChooseAt(tool, {50, 25});
  Host.ToolMove({50, -10});
  ASSERT_GT(tool->Dest().Count(), 0);
  Button("Указанием элементов")->Click();
  EXPECT_EQ(tool->Dest().Count(), 0);
  EXPECT_EQ(tool->Src().Count(), 0);
  EXPECT_FALSE(tool->SrcSelected());
  EXPECT_FALSE(MenuItem("Закончить")->Visible);
  const int before = History();
  Host.ToolClick({50, -10});
  EXPECT_EQ(History(), before);
}

TEST_F(EquidistantTest, TheModeAndTheDistanceReturnAfterARestart) {
  StartOffset(Rectangle);
  Button("Угловая")->Click();
  Float("D")->Type(7.5);
  Editor()->FinishChild();
  EXPECT_FALSE(Editor()->ChildAction());
  auto* tool = static_cast<TEquidistantSubAction*>(Editor()->Equidistant());
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->Mode(), 1);
  EXPECT_TRUE(Button("Угловая")->Checked);
  EXPECT_FALSE(Button("Сглаженная")->Checked);
  EXPECT_EQ(Float("D")->Value, 7.5);
  TNativeXml doc("root");
  tool->SaveSettings(doc.Root());
  EXPECT_EQ(doc.Root().ReadInteger("Mode", -1), 1);
  EXPECT_EQ(doc.Root().ReadFloat("Offset", -1), 7.5);
  // A stored mode other than 0 checks "Угловая"; missing keys read as 0.
  TXmlNode empty = doc.Root().NodeFindOrCreate("Empty");
  tool->LoadSettings(empty);
  EXPECT_EQ(tool->Mode(), 0);
  EXPECT_TRUE(Button("Сглаженная")->Checked);
  EXPECT_FALSE(Button("Угловая")->Checked);
  EXPECT_EQ(Float("D")->Value, 0);
}

// ---------------------------------------------------------------------------
// Grid copy

void OneLine(T2DElemList& c) {
  c.AddLine(0, 0, 10, 0);
}

class CopyAlongGridTest : public OffsetToolsTest {
protected:
  // The line (0, 0)-(10, 0) selected and the grid copy started.
  TCopyAlongGrid* StartGrid() {
    Start(OneLine, {0});
    auto* tool = static_cast<TCopyAlongGrid*>(Editor()->CopyGrid());
    EXPECT_EQ(tool, Tool<TCopyAlongGrid>());
    return tool;
  }
  void TypeGrid(int32_t countX, double stepX, int32_t countY, double stepY) {
    Integer("Число копий по Х")->Type(countX);
    Float("Шаг по Х")->Type(stepX);
    Integer("Число копий по Y")->Type(countY);
    Float("Шаг по Y")->Type(stepY);
  }
  // The base point, then the grid point.
  void PlaceGrid(const T2DPoint& base, const T2DPoint& grid) {
    Pin(base);
    Pin(grid);
    Host.Click(base);
    Host.Click(grid);
  }
};

TEST_F(CopyAlongGridTest, StartsWithItsFieldsInOrderAndTakesTheSelection) {
  TCopyAlongGrid* tool = StartGrid();
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->EditedCount(), 1);
  EXPECT_EQ(Editor()->SelList()->Count(), 0);
  EXPECT_EQ(Float("Угол поворота фрагмента")->Value, 0);
  EXPECT_EQ(Integer("Число копий по Х")->Value, 5);
  EXPECT_EQ(Float("Шаг по Х")->Value, 100);
  EXPECT_EQ(Integer("Число копий по Y")->Value, 5);
  EXPECT_EQ(Float("Шаг по Y")->Value, 100);
  // The five fields, in order, each taking typed digits.
  const IDynControl* order[] = {tool->AngleField(), tool->CountXField(), tool->StepXField(), tool->CountYField(),
                                tool->StepYField()};
  const IDynControl* shown[] = {Float("Угол поворота фрагмента"), Integer("Число копий по Х"), Float("Шаг по Х"),
                                Integer("Число копий по Y"), Float("Шаг по Y")};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(order[i], shown[i]) << i;
    EXPECT_EQ(order[i]->GetTag(), i + 1);
  }
  EXPECT_TRUE(Float("Шаг по Y")->AutoFocus);
  EXPECT_TRUE(Integer("Число копий по Х")->AutoFocus);
  Host.Move({30, 30});
  EXPECT_EQ(tool->Hint(), "Укажите базовую точку фрагмента");
  EXPECT_FALSE(tool->Preview());
}

TEST_F(CopyAlongGridTest, SixCopiesInTwoRowsOfThree) {
  TCopyAlongGrid* tool = StartGrid();
  TypeGrid(3, 50, 2, 30);
  Pin({0, 0});
  Host.Click({0, 0});
  EXPECT_TRUE(tool->PointPriv());
  EXPECT_EQ(tool->Hint(), "Укажите точку привязки сетки");
  // The preview follows the cursor.
  Pin({200, 100});
  Host.Move({200, 100});
  ASSERT_TRUE(tool->Preview());
  ASSERT_EQ(tool->Preview()->Count(), 6);
  EXPECT_TRUE(SegIs(Lines(*tool->Preview())[0], 200, 100, 210, 100));
  // The six copies and the working copy, left at the last column.
  EXPECT_EQ(DynamicDraws(tool), 7);
  // Nothing reaches the contour before the second click.
  EXPECT_EQ(Contour().Count(), 1);
  const int before = History();
  Host.Click({0, 0});
  EXPECT_EQ(History(), before + 1);
  const std::vector<TSeg> l = Lines(Contour());
  ASSERT_EQ(l.size(), 7u);
  EXPECT_TRUE(SegIs(l[0], 0, 0, 10, 0));
  const double want[6][2] = {{0, 0}, {50, 0}, {100, 0}, {0, 30}, {50, 30}, {100, 30}};
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(SegIs(l[i + 1], want[i][0], want[i][1], want[i][0] + 10, want[i][1])) << i;
  // The tool ends and gives the selection back.
  EXPECT_FALSE(Editor()->ChildAction());
  ASSERT_EQ(Editor()->SelList()->Count(), 1);
  EXPECT_EQ(Editor()->SelList()->Objects(0), Contour().Objects(0));
}

TEST_F(CopyAlongGridTest, TheFragmentTurnsAboutItsBasePointBeforeTheOffsets) {
  struct TCase {
    T2DPoint Base, Grid;
    // The first copy and the one at column 1 of row 1.
    TSeg First, Last;
  };
  const TCase cases[] = {
      // Base point on the grid point: each copy stands up at its offset.
      {{0, 0}, {0, 0}, {{0, 0}, {0, 10}}, {{50, 30}, {50, 40}}},
      // Turned about the line's middle, then its middle moved onto (100, 100).
      {{5, 0}, {100, 100}, {{100, 95}, {100, 105}}, {{150, 125}, {150, 135}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Grid.x);
    StartGrid();
    TypeGrid(2, 50, 2, 30);
    Float("Угол поворота фрагмента")->Type(90);
    PlaceGrid(c.Base, c.Grid);
    const std::vector<TSeg> l = Lines(Contour(), 1);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_TRUE(SegIs(l[0], c.First.A.x, c.First.A.y, c.First.B.x, c.First.B.y));
    EXPECT_TRUE(SegIs(l[3], c.Last.A.x, c.Last.A.y, c.Last.B.x, c.Last.B.y));
    // Rows and columns stay along the frame's axes.
    EXPECT_TRUE(SegIs(l[1], c.First.A.x + 50, c.First.A.y, c.First.B.x + 50, c.First.B.y));
    EXPECT_TRUE(SegIs(l[2], c.First.A.x, c.First.A.y + 30, c.First.B.x, c.First.B.y + 30));
    Host.Free();
  }
}

TEST_F(CopyAlongGridTest, CountsOfOneRowAndOfNoColumn) {
  struct TCase {
    int32_t CountX, CountY;
    int Copies;
  };
  // CountY 1 (or less) is one row; CountX 0 (or less) no copy at all.
  const TCase cases[] = {{3, 1, 3}, {3, 0, 3}, {0, 2, 0}, {-2, 3, 0}, {1, 1, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.CountX) + " x " + std::to_string(c.CountY));
    StartGrid();
    TypeGrid(c.CountX, 50, c.CountY, 30);
    const int before = History();
    PlaceGrid({0, 0}, {0, 0});
    EXPECT_EQ(History(), before + 1);
    const std::vector<TSeg> l = Lines(Contour(), 1);
    ASSERT_EQ(static_cast<int>(l.size()), c.Copies);
    for (int i = 0; i < c.Copies; ++i)
      EXPECT_TRUE(SegIs(l[i], 50.0 * i, 0, 50.0 * i + 10, 0)) << i;
    EXPECT_FALSE(Editor()->ChildAction());
    Host.Free();
  }
}

TEST_F(CopyAlongGridTest, TheFiveOptionsReturnAfterARestart) {
  StartGrid();
  // Nothing stored yet: the initial values.
  EXPECT_EQ(Integer("Число копий по Х")->Value, 5);
  Float("Угол поворота фрагмента")->Type(15);
  TypeGrid(3, 50, 2, 30.5);
  Editor()->FinishChild();
  EXPECT_FALSE(Editor()->ChildAction());
  Editor()->CopyGrid();
  ASSERT_TRUE(Tool<TCopyAlongGrid>());
  EXPECT_EQ(Float("Угол поворота фрагмента")->Value, 15);
  EXPECT_EQ(Integer("Число копий по Х")->Value, 3);
  EXPECT_EQ(Float("Шаг по Х")->Value, 50);
  EXPECT_EQ(Integer("Число копий по Y")->Value, 2);
  EXPECT_EQ(Float("Шаг по Y")->Value, 30.5);
  // Every key is written, zeros too; a key missing from an existing node
  // reads as 0.
  Integer("Число копий по Y")->Type(0);
  TNativeXml doc("root");
  Tool<TCopyAlongGrid>()->SaveSettings(doc.Root());
  for (const char* key : {"Angle", "CountX", "StepX", "CountY", "StepY"})
    EXPECT_TRUE(doc.Root().NodeByName(key)) << key;
  EXPECT_EQ(doc.Root().ReadInteger("CountY", -1), 0);
  TXmlNode empty = doc.Root().NodeFindOrCreate("Empty");
  Tool<TCopyAlongGrid>()->LoadSettings(empty);
  EXPECT_EQ(Integer("Число копий по Х")->Value, 0);
  EXPECT_EQ(Float("Шаг по Х")->Value, 0);
}

TEST_F(CopyAlongGridTest, TheStarterEndsTheRunningToolFirst) {
  Start(OneLine, {0});
  // A tool running with the selection in its hands gives it back first.
  Editor()->MoveSelection();
  EXPECT_EQ(Editor()->SelList()->Count(), 0);
  auto* grid = static_cast<TCopyAlongGrid*>(Editor()->CopyGrid());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->EditedCount(), 1);
  EXPECT_EQ(grid->GetEditedObject(0)->OrigObj, Contour().Objects(0));
}

// ---- Without a tool panel ----

TEST_F(OffsetToolsTest, BothToolsRunWithTheirDefaultsWithoutAToolPanel) {
  TContourEditorAction* e = StartWithoutPanel(Rectangle);

  // The offset: rounded corners, the distance from the cursor.
  auto* offset = static_cast<TEquidistantSubAction*>(e->Equidistant());
  ASSERT_TRUE(offset);
  Host.ToolClick({50, 25});
  ASSERT_EQ(offset->Src().Count(), 4);
  offset->ApplySource();
  Host.ToolClick({50, -10});
  EXPECT_EQ(Contour().Count(), 12);
  EXPECT_FALSE(offset->SrcSelected());

  // The grid: five by five copies of the bottom edge, 100 apart.
  e->AddToSelection(Contour().Objects(0), false);
  ASSERT_TRUE(e->CopyGrid());
  Pin({0, 0});
  Host.Click({0, 0});
  Host.Click({0, 0});
  EXPECT_FALSE(e->ChildAction());
  ASSERT_EQ(Contour().Count(), 37);
  const T2DLine& last = Contour().Last()->AsLine();
  EXPECT_NEAR(last.Pos1.x, 400, Eps);
  EXPECT_NEAR(last.Pos1.y, 400, Eps);
}

} // namespace
} // namespace orv
