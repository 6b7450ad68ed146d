// The choice of contours and elements on the split working copy, the tools
// nested in other tools, radius measuring and the placing of the displayed
// coordinate system, driven through the test host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ContourToolTestSupport.h"
#include "contour/ContourDrawTools.h"
#include "contour/ContourSelectTools.h"
#include "geometry/GeomAlgorithm2d.h"

namespace orv {
namespace {

using test::ClearEditorHooks;
using test::ExpectPoint;
using test::TContourEditorTestHost;
using test::TTestDynButton;
using test::TTestDynFloat;

constexpr double Eps = 1e-6;
constexpr double Pi = 3.14159265358979323846;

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
  // The actions keep the designer's canvas: it is given before they start.
  void SetUp() override {
    ClearEditorHooks();
    auto owned = std::make_unique<test::TRecordingCanvas>();
    Canvas = owned.get();
    Host.Control.DSObj.SetCanvas(std::move(owned));
    Host.Options.SetCapturePoints(true);
  }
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
  test::TRecordingCanvas* Canvas = nullptr;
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

TEST_F(SelectContourTest, TheChosenContourIsDrawnSelectedAndTheOfferedOneHighlighted) {
  Start(TwoRectangles);
  StartSelect();
  auto draws = [this](TColor color) {
    Host.Control.Render.Calls.clear();
    Tool()->AfterDrawModel(&Host.Control.Render);
    const std::string mark = "draw " + std::to_string(color) + " ";
    int n = 0;
    for (const std::string& call : Host.Control.Render.Calls)
      n += call.starts_with(mark);
    return n;
  };
  const TColor selected = Host.Editor->SelectedLineColor();
  const TColor highlight = Host.Options.CaptureRectColor();
  ASSERT_NE(selected, highlight);
  Host.ToolMove({75, 45});
  EXPECT_EQ(draws(selected), 0);
  EXPECT_EQ(draws(highlight), 1);
  Host.ToolClick({75, 45});
  EXPECT_EQ(draws(selected), 1);
  Host.Options.SetDynamicHighlight(false);
  EXPECT_EQ(draws(highlight), 0);
  EXPECT_EQ(draws(selected), 1);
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

// A polygon of many sides crossed by a line: the split and the loop search
// keep up with a large working copy.
TEST_F(SelectContourTest, ALargeContourGivesItsLoopOfPieces) {
  constexpr int Sides = 1000;
  Start([](T2DElemList& c) {
    for (int i = 0; i < Sides; ++i) {
      const double a = 2 * Pi * i / Sides, b = 2 * Pi * (i + 1) / Sides;
      c.AddLine(PolarPoint2D(500, a), PolarPoint2D(500, b));
    }
    c.AddLine(-600, 0.5, 600, 0.5);
  });
  StartSelect();
  // The line cuts two sides and is cut into three; its outer pieces dangle.
  EXPECT_EQ(Tool()->CropContour().Count(), Sides + 2 + 1);
  // Above the line: the upper sides, two of them cut, and the line's
  // middle piece; below it the lower sides and the lower pieces of the two
  // cut ones.
  Host.ToolMove({0, 250});
  EXPECT_EQ(Focused().Count(), Sides / 2 + 1);
  EXPECT_TRUE(Focused().IsClosedContour());
  Host.ToolMove({0, -250});
  EXPECT_EQ(Focused().Count(), Sides / 2 + 3);
  EXPECT_TRUE(Focused().IsClosedContour());
  Button("Указанием элементов")->Click();
  EXPECT_EQ(Tool()->CropContour().Count(), Sides + 2 + 3);
}

// ---------------------------------------------------------------------------
// Radius measuring

class MeasureRadiusTest : public SelectContourTest {
protected:
  void SetUp() override {
    SelectContourTest::SetUp();
    // An arc of radius 25 about (0, 0) from (25, 0) to (0, 25), a line and
    // a circle of radius 10 about (100, 0).
    Start([](T2DElemList& c) {
      c.AddArc({25, 0}, {0, 25}, {0, 0}, true);
      c.AddLine(0, 25, -50, 25);
      c.AddCircle(100, 0, 10);
    });
    Measure = dynamic_cast<TMeasure2DRadiusSubAction*>(Host.Editor->Measure2DRadius());
    ASSERT_NE(Measure, nullptr);
  }
  TTestDynFloat* Field(const std::string& caption) const { return Host.Panel.Float(caption); }

  TMeasure2DRadiusSubAction* Measure = nullptr;
};

TEST_F(MeasureRadiusTest, AnArcShowsItsRadiusAndDiameterAndKeepsThemOverEmptySpace) {
  ASSERT_NE(Field("Радиус"), nullptr);
  ASSERT_NE(Field("Диаметр"), nullptr);
  EXPECT_EQ(Measure->Hint(), "Укажите дугу или окружность");
  EXPECT_EQ(Measure->Cursor(), acPicker);
  EXPECT_EQ(Measure->Element(), nullptr);

  Host.ToolMove(PolarPoint2D(25.5, Pi / 4));
  EXPECT_EQ(Measure->Element(), Host.Editor->EditContour()->Objects(0));
  EXPECT_NEAR(Field("Радиус")->Value, 25, Eps);
  EXPECT_NEAR(Field("Диаметр")->Value, 50, Eps);
  ExpectPoint(Measure->Center(), 0, 0);

  // Empty space and a line leave the arc measured.
  Host.ToolMove({60, 60});
  Host.ToolMove({-30, 25.5});
  EXPECT_EQ(Measure->Element(), Host.Editor->EditContour()->Objects(0));
  EXPECT_NEAR(Field("Радиус")->Value, 25, Eps);
  EXPECT_NEAR(Field("Диаметр")->Value, 50, Eps);

  // Typing into a field changes nothing; the next drawing shows the arc's
  // values again.
  Field("Радиус")->Type(7);
  EXPECT_NEAR(dynamic_cast<const T2DArc*>(Measure->Element())->ArcRadius(), 25, Eps);
  Measure->AfterDrawModel(&Host.Control.Render);
  EXPECT_NEAR(Field("Радиус")->Value, 25, Eps);

  // A circle.
  Host.ToolMove({110.5, 0});
  EXPECT_NEAR(Field("Радиус")->Value, 10, Eps);
  EXPECT_NEAR(Field("Диаметр")->Value, 20, Eps);
  ExpectPoint(Measure->Center(), 100, 0);
}

TEST_F(MeasureRadiusTest, AClickOffersTheCentreAsABindingPointAndTheToolStays) {
  const int before = Host.Editor->BindPoints2D().Count();
  // A click before anything was measured adds nothing.
  Host.ToolClick({60, 60});
  EXPECT_EQ(Host.Editor->BindPoints2D().Count(), before);

  Host.ToolClick(PolarPoint2D(25.5, Pi / 4));
  ASSERT_EQ(Host.Editor->BindPoints2D().Count(), before + 1);
  ExpectPoint(Host.Editor->BindPoints2D().GetItem(before), 0, 0);
  EXPECT_EQ(Host.Tool<TMeasure2DRadiusSubAction>(), Measure);
  // The centre is drawn as a capture marker around its pixel.
  Canvas->Clear();
  Measure->Paint2D();
  const T2DPoint c = Host.Editor->WorkingToScreen({0, 0});
  int around = 0;
  for (const auto& l : Canvas->Lines)
    around += std::fabs((l.X1 + l.X2) / 2 - c.x) < 20 && std::fabs((l.Y1 + l.Y2) / 2 - c.y) < 20;
  EXPECT_GE(around, 4);

  // Later tools snap to it: a line drawn from near the centre starts there.
  TBaseAction* line = Host.Editor->AddLine();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Host.Tool<TMeasure2DRadiusSubAction>(), nullptr);
  Host.ToolMove({1, 1});
  ExpectPoint(Host.Editor->CurPoint2D(), 0, 0);
}

// ---------------------------------------------------------------------------
// The displayed coordinate system

TEST_F(SelectContourTest, TheCoordinateSystemIsMovedToTheClickedPointUntilTheEditorEnds) {
  Start(TwoRectangles);
  TDesigner3D& ds = Host.Control.DSObj;
  auto* tool = dynamic_cast<TSetupLCSAction2D*>(Host.Editor->SetupLCS());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->Hint(), "Укажите положение системы координат");
  EXPECT_EQ(tool->Cursor(), acPicker);
  EXPECT_TRUE(tool->ShowPoints());

  // The glyph at the cursor: three axes of 25 pixels, 1.5 wide.
  Host.Editor->BindPoints2D().Add({30, 20});
  Host.ToolMove({30, 20});
  Canvas->Clear();
  tool->Paint2D();
  const T2DPoint s = Host.Editor->WorkingToScreen({30, 20});
  int axes = 0;
  for (const auto& l : Canvas->Lines)
    if (std::fabs(l.X1 - s.x) < 0.01 && std::fabs(l.Y1 - s.y) < 0.01 && l.Width == 1.5) {
      ++axes;
      const double length = std::hypot(l.X2 - l.X1, l.Y2 - l.Y1);
      // The z axis of a front view is seen end-on.
      EXPECT_TRUE(std::fabs(length - 25) < 0.01 || length < 0.01) << length;
    }
  EXPECT_EQ(axes, 3);

  const TVector3d pos = tool->Pos3();
  Host.Down({30, 20});
  Host.Up({30, 20});
  Host.Control.RunQueue();
  EXPECT_EQ(Host.Editor->ChildAction(), nullptr);
  // A pure translation to the point's global position.
  const TVector3d g = VectorTransform(TVector3d{30, 20, 0}, Host.Editor->ObjMatrix());
  const TMatrix4 expected = CreateTranslationMatrix(g);
  const TMatrix4& cs = ds.CoordinateSystem();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(cs[r][c], expected[r][c], Eps) << r << ", " << c;
  // The current point stays where it was.
  const TVector3d after = Host.Editor->Pos3();
  EXPECT_NEAR(after.x, pos.x, Eps);
  EXPECT_NEAR(after.y, pos.y, Eps);
  EXPECT_NEAR(after.z, pos.z, Eps);

  // Finishing the editor puts the coordinate system back.
  Host.FinishButton()->Click();
  EXPECT_TRUE(Host.EditorEnded());
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(ds.CoordinateSystem()[r][c], IdentityMatrix[r][c], Eps);
}

} // namespace
} // namespace orv
