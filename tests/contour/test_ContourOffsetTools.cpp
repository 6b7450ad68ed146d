// The offset tool and the grid copy of the contour editor, driven through
// the test host.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "ContourEditorTestHost.h"
#include "contour/ContourEditor.h"
#include "contour/ContourOffsetTools.h"

namespace orv {
namespace {

using test::TContourEditorTestHost;
using test::TTestDynButton;
using test::TTestDynFloat;
using test::TTestDynInteger;

constexpr double Eps = 1e-6;

struct TSeg {
  T2DPoint A, B;
};

std::vector<TSeg> Lines(const T2DElemList& list, int from = 0) {
  std::vector<TSeg> r;
  for (int i = from; i < list.Count(); ++i)
    if (const T2DElement* e = list.Objects(i); e->IsLine()) r.push_back({e->AsLine().Pos1, e->AsLine().Pos2});
  return r;
}

::testing::AssertionResult SegIs(const TSeg& s, double x1, double y1, double x2, double y2) {
  if (std::fabs(s.A.x - x1) < Eps && std::fabs(s.A.y - y1) < Eps && std::fabs(s.B.x - x2) < Eps &&
      std::fabs(s.B.y - y2) < Eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << s.A.x << ", " << s.A.y << ")-(" << s.B.x << ", " << s.B.y
                                       << ") instead of (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
}

class OffsetToolsTest : public ::testing::Test {
protected:
  void SetUp() override { Host.HookStorage(); }
  void TearDown() override { Host.Free(); }

  // Starts the editor on the contour and selects the elements whose
  // indices are given.
  void Start(const std::function<void(T2DElemList&)>& fill, std::vector<int> selected = {}) {
    Host.SetContour(fill);
    Host.Start();
    for (int i : selected)
      Editor()->AddToSelection(Contour().Objects(i), false);
  }
  TContourEditorAction* Editor() const { return Host.Editor; }
  TEditedContour& Contour() const { return *Host.Editor->EditContour(); }
  int History() const { return Contour().HistoryCount(); }
  TTestDynFloat* Float(const std::string& caption) const { return Host.Panel.Float(caption); }
  TTestDynInteger* Integer(const std::string& caption) const { return Host.Panel.Integer(caption); }
  TTestDynButton* Button(const std::string& caption) const { return Host.Panel.Button(caption); }
  TTestDynButton* MenuItem(const std::string& caption) const { return Host.Panel.MenuItem(caption); }
  // An auxiliary binding point, so that a click there hits it exactly
  // rather than where the pixel's ray meets the plane.
  void Pin(const T2DPoint& p) const { Editor()->BindPoints2D().Add(p); }
  template <class T> T* Tool() const { return dynamic_cast<T*>(Editor()->ChildAction()); }
  // The elements a tool draws in the dynamic style.
  int DynamicDraws(TBaseAction* tool) {
    Host.Control.Render.Calls.clear();
    tool->AfterDrawModel(&Host.Control.Render);
    const std::string mark = "draw " + std::to_string(Editor()->DynamicLineColor()) + " ";
    int n = 0;
    for (const std::string& call : Host.Control.Render.Calls)
      n += call.starts_with(mark);
    return n;
  }

  TContourEditorTestHost Host;
};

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

} // namespace
} // namespace orv
