// The choice of contours and elements on the split working copy, the tools
// nested in other tools, radius measuring and the placing of the displayed
// coordinate system, driven through the test host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ContourEditorTestHost.h"
#include "contour/ContourDrawTools.h"
#include "contour/ContourSelectTools.h"
#include "geometry/GeomAlgorithm2d.h"

namespace orv {
namespace {

using test::TContourEditorTestHost;
using test::TTestDynButton;
using test::TTestDynFloat;

constexpr double Eps = 1e-6;

void ClearEditorHooks() {
  TContourEditorAction::PointEditClass() = nullptr;
  TContourEditorAction::ElemEditorClass() = nullptr;
  TContourEditorAction::OnEditPoint() = nullptr;
  TContourEditorAction::OnEditElem() = nullptr;
  TContourEditorAction::EditedElemOf() = nullptr;
  TContourEditorAction::ToolClassTest() = nullptr;
  TContourEditorAction::SelectionToolTest() = nullptr;
}

// A line as its two ends, the lower end first, so that pieces compare
// whatever their direction.
struct TSeg {
  T2DPoint A, B;
};

TSeg Normal(const T2DPoint& p, const T2DPoint& q) {
  if (p.x < q.x - Eps || (std::fabs(p.x - q.x) < Eps && p.y < q.y)) return {p, q};
  return {q, p};
}

bool SameSeg(const TSeg& s, const TSeg& t) {
  return Distance2D(s.A, t.A) < Eps && Distance2D(s.B, t.B) < Eps;
}

// The list holds exactly these lines (in any order and direction).
::testing::AssertionResult HoldsLines(const T2DElemList& list, const std::vector<TSeg>& expected) {
  std::vector<TSeg> got;
  for (const T2DElement* e : list) {
    if (!e->IsLine()) return ::testing::AssertionFailure() << "an element other than a line";
    got.push_back(Normal(e->AsLine().Pos1, e->AsLine().Pos2));
  }
  if (got.size() != expected.size())
    return ::testing::AssertionFailure() << got.size() << " lines instead of " << expected.size();
  for (const TSeg& x : expected) {
    const TSeg n = Normal(x.A, x.B);
    if (std::none_of(got.begin(), got.end(), [&](const TSeg& g) { return SameSeg(g, n); }))
      return ::testing::AssertionFailure()
             << "no line (" << n.A.x << ", " << n.A.y << ")-(" << n.B.x << ", " << n.B.y << ")";
  }
  return ::testing::AssertionSuccess();
}

// The lines of the list follow each other end to start and close.
bool IsClosedChain(const T2DElemList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const T2DLine& a = list.Objects(i)->AsLine();
    const T2DLine& b = list.Objects((i + 1) % list.Count())->AsLine();
    if (Distance2D(a.Pos2, b.Pos1) > Eps) return false;
  }
  return list.Count() > 0;
}

// Two overlapping rectangles: (0, 0)-(100, 60) and (50, 30)-(150, 90).
void TwoRectangles(T2DElemList& c) {
  c.AddRectangle(0, 0, 100, 60);
  c.AddRectangle(50, 30, 150, 90);
}

class SelectContourTest : public ::testing::Test {
protected:
  void SetUp() override { ClearEditorHooks(); }
  void TearDown() override {
    Host.Free();
    ClearEditorHooks();
  }
  void Start(const std::function<void(T2DElemList&)>& fill) {
    Host.SetContour(fill);
    Host.Start();
  }
  TSelectContourSubAction* StartSelect() {
    auto* tool = dynamic_cast<TSelectContourSubAction*>(Host.Editor->RunSubAction(TSelectContourSubAction::Class()));
    EXPECT_TRUE(tool);
    return tool;
  }
  TSelectContourSubAction* Tool() const { return Host.Tool<TSelectContourSubAction>(); }
  const T2DElemList& Focused() const { return Tool()->FocusedContour(); }
  const T2DElemList& Src() const { return Tool()->Src(); }
  TTestDynButton* Button(const std::string& caption) const { return Host.Panel.Button(caption); }

  TContourEditorTestHost Host;
};

// ---------------------------------------------------------------------------
// Pointing inside contours

TEST_F(SelectContourTest, PointingInsideOverlappingRectanglesOffersTheLoopAroundThePlace) {
  Start(TwoRectangles);
  StartSelect();
  // The split copy: each rectangle has two of its sides cut once.
  EXPECT_EQ(Tool()->CropContour().Count(), 12);
  EXPECT_EQ(Host.Panel.Float("Радиус"), nullptr);
  EXPECT_EQ(Tool()->Hint(), "Укажите исходный контур");
  EXPECT_EQ(Tool()->Cursor(), acPointer);

  // The common part.
  Host.ToolMove({75, 45});
  EXPECT_TRUE(HoldsLines(Focused(),
                         {{{50, 30}, {100, 30}}, {{100, 30}, {100, 60}}, {{100, 60}, {50, 60}}, {{50, 60}, {50, 30}}}));
  EXPECT_TRUE(IsClosedChain(Focused()));
  // The cursor inside the loop: counter-clockwise.
  EXPECT_FALSE(Focused().IsClockOtherWise());

  // The part of the first rectangle outside the second.
  Host.ToolMove({25, 15});
  EXPECT_TRUE(HoldsLines(Focused(), {{{0, 0}, {100, 0}},
                                     {{100, 0}, {100, 30}},
                                     {{100, 30}, {50, 30}},
                                     {{50, 30}, {50, 60}},
                                     {{50, 60}, {0, 60}},
                                     {{0, 60}, {0, 0}}}));
  EXPECT_TRUE(IsClosedChain(Focused()));
  EXPECT_FALSE(Focused().IsClockOtherWise());

  // The second rectangle's part outside the first.
  Host.ToolMove({125, 75});
  EXPECT_EQ(Focused().Count(), 6);
  EXPECT_TRUE(IsClosedChain(Focused()));

  // Outside both, near the first one's bottom: the outer loop, clockwise
  // (the cursor lies outside it).
  Host.ToolMove({25, -10});
  EXPECT_EQ(Focused().Count(), 8);
  EXPECT_TRUE(IsClosedChain(Focused()));
  EXPECT_TRUE(Focused().IsClockOtherWise());
}

TEST_F(SelectContourTest, ANearestCircleIsOfferedAlone) {
  Start([](T2DElemList& c) {
    c.AddRectangle(0, 0, 100, 60);
    c.AddCircle(50, 30, 10);
  });
  StartSelect();
  Host.ToolMove({50, 35});
  ASSERT_EQ(Focused().Count(), 1);
  ASSERT_TRUE(Focused().First()->IsCircle());
  EXPECT_NEAR(Focused().First()->AsCircle().CirRadius, 10, Eps);
  // Nearer to the rectangle: the rectangle.
  Host.ToolMove({5, 30});
  EXPECT_EQ(Focused().Count(), 4);
}

TEST_F(SelectContourTest, DanglingPiecesAreLeftOutWhenPointingButOfferedAsElements) {
  // A rectangle with a line sticking out of its right side and a lone
  // line outside.
  Start([](T2DElemList& c) {
    c.AddRectangle(0, 0, 100, 60);
    c.AddLine(80, 30, 130, 30);
    c.AddLine(200, 0, 200, 50);
  });
  StartSelect();
  // The rectangle's right side is cut by the line; both pieces of the line
  // and the lone line dangle.
  EXPECT_TRUE(HoldsLines(
      Tool()->CropContour(),
      {{{0, 0}, {100, 0}}, {{100, 0}, {100, 30}}, {{100, 30}, {100, 60}}, {{100, 60}, {0, 60}}, {{0, 60}, {0, 0}}}));
  Host.ToolMove({90, 31});
  EXPECT_EQ(Focused().Count(), 5);

  Button("Указанием элементов")->Click();
  EXPECT_TRUE(Tool()->SelectByElem());
  EXPECT_FALSE(Button("Точкой внутри контура")->Checked);
  EXPECT_EQ(Tool()->CropContour().Count(), 8);
  EXPECT_EQ(Tool()->Cursor(), acPicker);
  EXPECT_EQ(Tool()->Hint(), "Укажите элемент");
  // The hover follows at once: the piece of the line inside the rectangle.
  EXPECT_TRUE(HoldsLines(Focused(), {{{80, 30}, {100, 30}}}));
  Host.ToolMove({201, 25});
  EXPECT_TRUE(HoldsLines(Focused(), {{{200, 0}, {200, 50}}}));
  // Far from every piece: nothing.
  Host.ToolMove({300, 200});
  EXPECT_EQ(Focused().Count(), 0);
}

// ---------------------------------------------------------------------------
// Clicks

TEST_F(SelectContourTest, WithOneContourChosenAnotherOffersNothingAndTheChosenOneIsRemoved) {
  Start([](T2DElemList& c) {
    TwoRectangles(c);
    c.AddRectangle(200, 0, 250, 50);
  });
  StartSelect();
  EXPECT_TRUE(Tool()->SelectOneContour());
  Host.ToolClick({75, 45});
  EXPECT_TRUE(
      HoldsLines(Src(), {{{50, 30}, {100, 30}}, {{100, 30}, {100, 60}}, {{100, 60}, {50, 60}}, {{50, 60}, {50, 30}}}));
  // Another contour: nothing offered, a click changes nothing.
  Host.ToolMove({210, 25});
  EXPECT_EQ(Focused().Count(), 0);
  Host.ToolClick({210, 25});
  EXPECT_EQ(Src().Count(), 4);
  // A contour sharing pieces with the chosen one is offered.
  Host.ToolMove({125, 75});
  EXPECT_EQ(Focused().Count(), 6);
  // The chosen one again: offered, and a click takes it out.
  Host.ToolMove({75, 45});
  EXPECT_EQ(Focused().Count(), 4);
  Host.ToolClick({75, 45});
  EXPECT_EQ(Src().Count(), 0);
  // Now any contour may be chosen.
  Host.ToolClick({210, 25});
  EXPECT_TRUE(
      HoldsLines(Src(), {{{200, 0}, {250, 0}}, {{250, 0}, {250, 50}}, {{250, 50}, {200, 50}}, {{200, 50}, {200, 0}}}));
}

TEST_F(SelectContourTest, InElementModeAClickOnAChosenPieceRemovesIt) {
  Start(TwoRectangles);
  StartSelect();
  Button("Указанием элементов")->Click();
  Host.ToolClick({75, 31});
  Host.ToolClick({101, 45});
  // One contour is no bound for elements.
  Host.ToolClick({150, 60});
  EXPECT_TRUE(HoldsLines(Src(), {{{50, 30}, {100, 30}}, {{100, 30}, {100, 60}}, {{150, 30}, {150, 90}}}));
  Host.ToolClick({101, 45});
  EXPECT_TRUE(HoldsLines(Src(), {{{50, 30}, {100, 30}}, {{150, 30}, {150, 90}}}));
  // A change of the way starts the choice again.
  Button("Точкой внутри контура")->Click();
  EXPECT_EQ(Src().Count(), 0);
  EXPECT_FALSE(Tool()->SelectByElem());
  EXPECT_EQ(Tool()->CropContour().Count(), 12);
}

TEST_F(SelectContourTest, TheChosenWayReturnsAfterARestart) {
  Host.HookStorage();
  Start(TwoRectangles);
  StartSelect();
  Button("Указанием элементов")->Click();
  Host.Editor->FinishChild();
  EXPECT_TRUE(Host.Storage.NodeByName("TSelectContourSubAction", false).ReadBool("SelectByElem", false));
  StartSelect();
  EXPECT_TRUE(Tool()->SelectByElem());
  EXPECT_TRUE(Button("Указанием элементов")->Checked);
  EXPECT_FALSE(Button("Точкой внутри контура")->Checked);
  EXPECT_EQ(Tool()->CropContour().Count(), 12);
  EXPECT_EQ(Tool()->Cursor(), acPicker);
}

// ---------------------------------------------------------------------------
// Nested tools

// A tool that runs inside the running tool.
class TTestNestedTool : public TContourNestedAction {
  ORV_CONTOUR_TOOL_CLASS(TTestNestedTool, ctkNested)

public:
  using TContourNestedAction::TContourNestedAction;

protected:
  ~TTestNestedTool() override = default;
};

TEST_F(SelectContourTest, ANestedToolUnderAnotherToolFindsTheEditor) {
  Start(TwoRectangles);
  TBaseAction* line = Host.Editor->AddLine();
  ASSERT_NE(line, nullptr);
  auto* nested = dynamic_cast<TTestNestedTool*>(Host.Editor->RunSubAction(TTestNestedTool::Class()));
  ASSERT_NE(nested, nullptr);
  // It runs under the line tool, not in its place.
  EXPECT_EQ(nested->OwnerAction(), line);
  EXPECT_EQ(Host.Editor->ChildAction(), line);
  EXPECT_EQ(nested->GetEditor(), Host.Editor);
  EXPECT_EQ(nested->EditContour(), Host.Editor->EditContour());
}

TEST_F(SelectContourTest, ANestedToolWithoutAnEditorHasNone) {
  auto* root = TBaseAction::Class().Create(&Host.Control, &Host.Panel, &Host.Options, &Host.Undo);
  auto* nested = dynamic_cast<TTestNestedTool*>(root->RunSubAction(TTestNestedTool::Class()));
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->GetEditor(), nullptr);
  TBaseAction::Free(root);
}

} // namespace
} // namespace orv
