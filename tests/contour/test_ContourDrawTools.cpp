/*
 * Drives the contour editor's line, circle and arc drawing tools through a test host and checks
 * what the user would see and get. A tool is started on the running editor, then clicks, cursor
 * moves, typed field values and panel buttons go in, while hints, field values, the preview
 * element and the contour come out. Typing a value may itself finish an element, so several tests
 * expect an addition without a click. The history count is read before and after such steps: one
 * added element must make exactly one snapshot. The fixtures share one host per test, and the
 * tools' modes pass between runs through its storage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ContourToolTestSupport.h"
#include "contour/ContourDrawTools.h"

namespace orv {
namespace {

using test::ClearEditorHooks;
using test::ExpectPoint;
using test::TContourEditorTestHost;
using test::TTestDynFloat;

constexpr double Eps = 1e-6;
constexpr uint16_t KeyEscape = 27;
const std::string ImpossibleText = "Требуемое построение выполнить невозможно";

// Runs the editor on a contour that already holds one short line, so counts are taken relative to
// it. The circle and arc fixtures derive from this one and add helpers that bring a tool to a
// certain step.
class DrawToolsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Hooks are cleared before the test as well as after it, so a test does not depend on how the
    // previous one ended.
    ClearEditorHooks();
    Host.HookStorage();
    // The contour has to be in place before Start, because the editor works on a copy taken from
    // the object. The line lies apart from the points the tests click, near the origin or on the
    // arcs.
    Host.SetContour([](T2DElemList& c) { c.AddLine(-150, 140, -140, 140); });
    Host.Start();
  }
  void TearDown() override {
    // The editor goes first and the hooks after it, so they are still in place while it shuts
    // down.
    Host.Free();
    ClearEditorHooks();
  }
  TEditedContour& Contour() { return *Host.Editor->EditContour(); }
  // Counts the snapshots of the working copy. Tests compare it with an earlier reading, as the
  // absolute number also includes what the start of the editor recorded.
  int Snapshots() { return Contour().HistoryCount(); }
  int Elements() { return Contour().Count() - 1; } // beside the one at the corner
  // With nothing added yet this is the line at the corner, so a test has to check the element's
  // kind, the element count or the snapshots as well.
  const T2DElement* Added() { return Contour().Last(); }
  // Calls the editor method given as a member pointer and casts the result to the expected tool
  // class. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value; with a wrong class the caller gets null.
  template <class T> T* Start(TBaseAction* (TContourEditorAction::*op)()) {
    auto* tool = dynamic_cast<T*>((Host.Editor->*op)());
    EXPECT_TRUE(tool);
    return tool;
  }
  // Finds the field by its caption at the time of the call. The line and arc tools both have
  // fields with the captions for length and angle, so the result depends on the running tool.
  TTestDynFloat* Field(const std::string& caption) { return Host.Panel.Float(caption); }

  TContourEditorTestHost Host;
};

// ---------------------------------------------------------------------------
// Line tool

TEST_F(DrawToolsTest, LineWithATypedLengthTurnsWithTheCursor) {
  auto* tool = Start<TAddLineSubAction>(&TContourEditorAction::AddLine);
  EXPECT_EQ(tool->Hint(), "Укажите начало линии");
  Host.ToolClick({0, 0});
  EXPECT_EQ(tool->Hint(), "Укажите конец линии");
  // The typed length stays fixed and the cursor gives only the direction: (3, 4) is 5 from the
  // start, so the end lies at 50 / 5 times that, (30, 40). The angle field still follows, with
  // atan(4 / 3) = 53.13 degrees.
  Field("Длина")->Type(50);
  Host.ToolMove({3, 4});
  ExpectPoint(tool->NewLine()->Pos2, 30, 40);
  EXPECT_NEAR(Field("Угол")->Value, 53.130102, 1e-5);
  Host.ToolMove({-4, 3});
  ExpectPoint(tool->NewLine()->Pos2, -40, 30);
  // Read after the moves, so that the difference belongs to the click alone; previews must not
  // reach the history.
  const int before = Snapshots();
  Host.ToolClick({-4, 3});
  EXPECT_EQ(Snapshots(), before + 1);
  ASSERT_TRUE(Added()->IsLine());
  ExpectPoint(Added()->AsLine().Pos2, -40, 30);
  // The tool starts the next line anew, the fields untyped.
  EXPECT_FALSE(tool->NewLine());
  EXPECT_FALSE(Field("Длина")->Fixed);
  EXPECT_EQ(tool->Hint(), "Укажите начало линии");
}

// A typed angle fixes the ray from the start point, and the end is the cursor's perpendicular foot
// on it. For 45 degrees and the cursor at (10, 0) that is (5, 5), at a length of 7.071.
TEST_F(DrawToolsTest, LineWithATypedAngleFollowsTheCursorsFoot) {
  auto* tool = Start<TAddLineSubAction>(&TContourEditorAction::AddLine);
  Host.ToolClick({0, 0});
  Field("Угол")->Type(45);
  Host.ToolMove({10, 0});
  ExpectPoint(tool->NewLine()->Pos2, 5, 5);
  EXPECT_NEAR(Field("Длина")->Value, 7.0710678, 1e-6);
  // Both typed: the line is added at once.
  const int before = Snapshots();
  // The second typed value leaves nothing for the cursor to decide, so no click follows. The end
  // is 20 along the 45 degree ray, 14.142 in x and in y.
  Field("Длина")->Type(20);
  EXPECT_EQ(Snapshots(), before + 1);
  ASSERT_TRUE(Added()->IsLine());
  ExpectPoint(Added()->AsLine().Pos1, 0, 0);
  ExpectPoint(Added()->AsLine().Pos2, 20 / std::sqrt(2.0), 20 / std::sqrt(2.0));
  EXPECT_FALSE(tool->NewLine());
}

// A line of no length is dropped without a snapshot, but the tool still returns to its first step.
// The later click at (0, 0) therefore sets a new start point and not an end.
TEST_F(DrawToolsTest, LineClickedOntoItsStartIsNotAdded) {
  auto* tool = Start<TAddLineSubAction>(&TContourEditorAction::AddLine);
  const int before = Snapshots();
  Host.ToolClick({10, 10});
  Host.ToolClick({10, 10});
  EXPECT_EQ(Snapshots(), before);
  EXPECT_EQ(Elements(), 0);
  EXPECT_FALSE(tool->NewLine());
  // Untyped fields follow the cursor.
  Host.ToolClick({0, 0});
  Host.ToolMove({0, 20});
  EXPECT_NEAR(Field("Длина")->Value, 20, Eps);
  EXPECT_NEAR(Field("Угол")->Value, 90, Eps);
}

TEST_F(DrawToolsTest, ThePreviewIsDrawnInTheDynamicStyle) {
  auto* tool = Start<TAddLineSubAction>(&TContourEditorAction::AddLine);
  // Records a single frame of the pass after the model and looks for three calls in a row: the
  // dynamic line colour set, a matrix pushed and a line of two points drawn. Only neighbouring
  // calls count, so the same colour used for something else does not pass.
  auto frame = [&]() {
    // Without this, calls recorded by an earlier frame could satisfy the search.
    Host.Control.Render.Calls.clear();
    Host.Control.DSObj.AfterDrawModelForAction(&Host.Control.Render);
    const std::vector<std::string>& calls = Host.Control.Render.Calls;
    // Only the beginning of the call is compared with this text, which leaves open whatever else
    // is recorded after the colour.
    const std::string dynamic = "draw " + std::to_string(Host.Editor->DynamicLineColor());
    // The bound is written as a sum because size() is unsigned: size() - 2 would wrap round to a
    // huge number with fewer than two calls.
    for (size_t i = 0; i + 2 < calls.size(); ++i)
      if (calls[i].rfind(dynamic, 0) == 0 && calls[i + 1] == "push matrix" && calls[i + 2] == "lines 2") return true;
    return false;
  };
  // No start point is set yet, so the frame must not hold a preview. This also shows that the
  // search does not match something that is drawn anyway.
  EXPECT_FALSE(frame());
  Host.ToolClick({0, 0});
  Host.ToolMove({30, 40});
  ASSERT_TRUE(tool->NewLine());
  EXPECT_TRUE(frame());
}

// ---------------------------------------------------------------------------
// Circle tool

class CircleToolTest : public DrawToolsTest {
protected:
  // Switches to the three-point mode and sets (0, 0) and (60, 0), which leaves the tool waiting
  // for the third point with a chord of 60. The diameter field is visible only from this step on
  // as far as the tests rely on it.
  TAddCircleSubAction* ThreePoints() {
    auto* tool = Start<TAddCircleSubAction>(&TContourEditorAction::AddCircle);
    Host.Panel.Button("Окружность по трем точкам")->Click();
    EXPECT_EQ(tool->ModeIndex(), 2);
    EXPECT_EQ(tool->Hint(), "Укажите первую точку на окружности");
    Host.ToolClick({0, 0});
    EXPECT_EQ(tool->Hint(), "Укажите вторую точку на окружности");
    Host.ToolClick({60, 0});
    EXPECT_EQ(tool->Hint(), "Укажите третью точку на окружности");
    EXPECT_TRUE(Field("Диаметр")->Visible);
    return tool;
  }
};

TEST_F(CircleToolTest, ThreePointsWithATypedDiameter) {
  TAddCircleSubAction* tool = ThreePoints();
  Host.ToolMove({30, 10});
  ASSERT_TRUE(tool->NewCircle());
  // The circle through (0, 0), (60, 0) and (30, 10) has its centre on x = 30 where 900 + y² = (10
  // - y)², so y = -40 and the radius is 50.
  ExpectPoint(tool->NewCircle()->Center, 30, -40);
  EXPECT_NEAR(tool->NewCircle()->CirRadius, 50, Eps);
  const int before = Snapshots();
  // Radius 50 over a chord of 60 leaves two centres, 40 above or below it, since 50² - 30² = 40².
  // The one expected is on the cursor's side, (30, 40), although the untyped preview with the same
  // radius had its centre at (30, -40). The circle is added without a click.
  Field("Диаметр")->Type(100);
  EXPECT_EQ(Snapshots(), before + 1);
  ASSERT_TRUE(Added()->IsCircle());
  ExpectPoint(Added()->AsCircle().Center, 30, 40);
  EXPECT_NEAR(Added()->AsCircle().CirRadius, 50, Eps);
  EXPECT_FALSE(tool->NewCircle());
  EXPECT_EQ(tool->Hint(), "Укажите первую точку на окружности");
}

TEST_F(CircleToolTest, ImpossibleCirclesGiveTheErrorPrompt) {
  TAddCircleSubAction* tool = ThreePoints();
  Host.ToolMove({30, 10});
  // A diameter below the distance of the first two points.
  Field("Диаметр")->Type(50);
  EXPECT_TRUE(tool->IsError());
  EXPECT_EQ(tool->Hint(), ImpossibleText);
  EXPECT_EQ(tool->HintKind(), imkError);
  EXPECT_EQ(Elements(), 0);
  // Three collinear points, on the chord and beyond it.
  for (T2DPoint third : {T2DPoint{30, 0}, T2DPoint{90, 0}}) {
    // The error state must hold for a move and for a click. The click adds nothing and keeps the
    // first two points, or the later move to (30, 30) would have no circle to show.
    Host.ToolMove(third);
    EXPECT_TRUE(tool->IsError());
    EXPECT_FALSE(tool->NewCircle());
    EXPECT_EQ(tool->Hint(), ImpossibleText);
    Host.ToolClick(third);
    EXPECT_EQ(Elements(), 0);
  }
  // Here the circle has its centre at (30, 0) and a diameter of 60, so the error clears by itself.
  // That also shows that the refused diameter of 50 no longer binds the tool.
  Host.ToolMove({30, 30});
  EXPECT_FALSE(tool->IsError());
  EXPECT_EQ(tool->Hint(), "Укажите третью точку на окружности");
  // Esc drops the points and leaves the tool running.
  EXPECT_EQ(Host.Key(KeyEscape), 0);
  EXPECT_EQ(tool->Hint(), "Укажите первую точку на окружности");
  EXPECT_FALSE(Field("Диаметр")->Visible);
  // The same object must still be the running tool; a restarted instance would give the same hint.
  EXPECT_EQ(Host.Tool<TAddCircleSubAction>(), tool);
}

TEST_F(CircleToolTest, CentreAndTwoPointModes) {
  auto* tool = Start<TAddCircleSubAction>(&TContourEditorAction::AddCircle);
  EXPECT_EQ(tool->Hint(), "Укажите центр окружности");
  Host.ToolClick({10, 10});
  Host.ToolMove({10, 30});
  // The cursor is 20 from the centre and the field shows the diameter, hence 40. Typing 30 then
  // gives a radius of 15 and adds the circle at once.
  EXPECT_NEAR(Field("Диаметр")->Value, 40, Eps);
  Field("Диаметр")->Type(30);
  ASSERT_TRUE(Added()->IsCircle());
  ExpectPoint(Added()->AsCircle().Center, 10, 10);
  EXPECT_NEAR(Added()->AsCircle().CirRadius, 15, Eps);

  Host.Panel.Button("Окружность по двум точкам")->Click();
  Host.ToolClick({0, 0});
  Host.ToolMove({40, 0});
  ExpectPoint(tool->NewCircle()->Center, 20, 0);
  // The first point stays on the circle and the cursor gives the direction of the diameter, so the
  // centre moves from (20, 0) to (30, 0) when the diameter grows from 40 to 60.
  Field("Диаметр")->Type(60);
  ExpectPoint(Added()->AsCircle().Center, 30, 0);
  EXPECT_NEAR(Added()->AsCircle().CirRadius, 30, Eps);
  // A circle of no size is never added.
  const int before = Snapshots();
  Host.ToolClick({50, 50});
  Host.ToolClick({50, 50});
  EXPECT_EQ(Snapshots(), before);
}

TEST_F(CircleToolTest, StoredModeIsRestoredAndWritten) {
  // Written before the tool starts, because the stored mode is taken up at the start. The numbers
  // follow the mode index: 0 for centre and diameter, 1 for two points, 2 for three points.
  Host.Storage.NodeByName("TAddCircleSubAction", true).WriteInteger("BtnCircle2D", 2);
  auto* tool = Start<TAddCircleSubAction>(&TContourEditorAction::AddCircle);
  EXPECT_EQ(tool->ModeIndex(), 2);
  EXPECT_TRUE(Host.Panel.Button("Окружность по трем точкам")->Checked);
  EXPECT_FALSE(Host.Panel.Button("Окружность по центру и диаметру")->Checked);
  EXPECT_EQ(tool->Hint(), "Укажите первую точку на окружности");
  Host.Panel.Button("Окружность по двум точкам")->Click();
  // Finishing the tool is what the test relies on to store the mode, so the node is read only
  // after it.
  tool->Finish();
  TXmlNode node = Host.Storage.NodeByName("TAddCircleSubAction", false);
  ASSERT_TRUE(node);
  EXPECT_EQ(node.ReadInteger("BtnCircle2D", -1), 1);
  // The default is written too.
  Host.Storage.Clear();
  tool = Start<TAddCircleSubAction>(&TContourEditorAction::AddCircle);
  tool->Finish();
  node = Host.Storage.NodeByName("TAddCircleSubAction", false);
  ASSERT_TRUE(node);
  // Read as text with a fallback that is no number, so a stored 0 can be told from an entry that
  // was not written.
  EXPECT_EQ(node.ReadString("BtnCircle2D", "missing"), "0");
}

// ---------------------------------------------------------------------------
// Arc tool

class ArcToolTest : public DrawToolsTest {
protected:
  // Starts the arc tool and picks its mode by the caption of the panel button, whatever mode it
  // began with.
  TAddArcSubAction* StartMode(const std::string& button) {
    auto* tool = Start<TAddArcSubAction>(&TContourEditorAction::AddArc);
    Host.Panel.Button(button)->Click();
    return tool;
  }
  // The two points (0, 0) and (100, 0) in the two-points-and-radius mode.
  TAddArcSubAction* RadiusMode() {
    TAddArcSubAction* tool = StartMode("Дуга по 2 точкам и радиусу");
    EXPECT_EQ(tool->Mode(), aam2PointsRad);
    Host.ToolClick({0, 0});
    Host.ToolClick({100, 0});
    EXPECT_EQ(tool->Hint(), "Введите радиус дуги");
    EXPECT_TRUE(Field("Радиус")->Visible);
    Host.ToolMove({50, 30});
    // The chord is 100 long, so 50 is the smallest radius whose circle reaches both points. The
    // field shows that limit for this cursor position.
    EXPECT_NEAR(Field("Радиус")->Value, 50, Eps);
    return tool;
  }
};

TEST_F(ArcToolTest, TwoPointsAndAngleOfferTwoArcs) {
  TAddArcSubAction* tool = StartMode("Дуга по двум точкам и углу раствора");
  EXPECT_EQ(tool->Mode(), aam2PointAngAngle);
  Host.ToolClick({0, 0});
  Host.ToolClick({100, 0});
  EXPECT_EQ(tool->Hint(), "Введите угол раствора дуги");
  EXPECT_TRUE(Field("Угол")->Visible);
  EXPECT_NEAR(Field("Угол")->Value, 30, Eps);
  Field("Угол")->Type(90);
  // The typed angle is taken over into the two candidates and does not stay fixed in the field.
  EXPECT_FALSE(Field("Угол")->Fixed);
  const T2DElemList& c = tool->AngleCandidates();
  // With 90 degrees over a chord of 100 the radius is 50 / sin 45° = 70.71 and the centre lies 50
  // off the chord, on either side. Both arcs run clockwise, which is why the second starts at
  // (100, 0) instead of (0, 0).
  ASSERT_EQ(c.Count(), 2);
  const T2DArc& a = c.Objects(0)->AsArc();
  const T2DArc& b = c.Objects(1)->AsArc();
  ExpectPoint(a.Pos1, 0, 0);
  ExpectPoint(a.Center, 50, -50);
  ExpectPoint(b.Pos1, 100, 0);
  ExpectPoint(b.Center, 50, 50);
  for (const T2DArc* arc : {&a, &b}) {
    EXPECT_FALSE(arc->ArcDir); // clockwise
    EXPECT_NEAR(arc->ArcRadius(), 70.710678, 1e-6);
    EXPECT_NEAR(arc->ArcAngle(), std::numbers::pi / 2, 1e-9);
  }
  // The arc nearest the cursor is added.
  Host.ToolMove({50, -25});
  const int before = Snapshots();
  Host.ToolClick({50, -25});
  EXPECT_EQ(Snapshots(), before + 1);
  ASSERT_TRUE(Added()->IsArc());
  ExpectPoint(Added()->AsArc().Center, 50, 50);
  EXPECT_EQ(tool->PointNum(), 0);
}

TEST_F(ArcToolTest, TwoPointsAndAngleRefuseAFullTurn) {
  TAddArcSubAction* tool = StartMode("Дуга по двум точкам и углу раствора");
  Host.ToolClick({0, 0});
  Host.ToolClick({100, 0});
  // A valid value other than the initial 30 comes first, so that a refused entry shows as a return
  // to 120 and not to the default.
  Field("Угол")->Type(120);
  // Both limits are outside the range: 0 gives no arc and 360 would be a full turn. A refused
  // value puts the previous one back.
  for (double typed : {360.0, 400.0, 0.0, -10.0}) {
    Field("Угол")->Type(typed);
    EXPECT_NEAR(Field("Угол")->Value, 120, 1e-9) << typed;
  }
  // Above a half turn the arcs run counter-clockwise the long way.
  Field("Угол")->Type(270);
  ASSERT_EQ(tool->AngleCandidates().Count(), 2);
  const T2DArc& a = tool->AngleCandidates().First()->AsArc();
  EXPECT_TRUE(a.ArcDir);
  EXPECT_NEAR(a.ArcAngle(), 1.5 * std::numbers::pi, 1e-9);
}

TEST_F(ArcToolTest, RadiusAtTheHalfChordOffersTwoHalfCircles) {
  TAddArcSubAction* tool = RadiusMode();
  // A radius of 49 cannot span the chord of 100, so it is raised to 50. The tool stays at its
  // second point with the corrected value until the click confirms it.
  Field("Радиус")->Type(49);
  EXPECT_NEAR(Field("Радиус")->Value, 50, Eps);
  EXPECT_EQ(tool->PointNum(), 2);
  Host.ToolClick({50, 30});
  Host.ToolMove({50, -40});
  const T2DElemList& c = tool->RadiusCandidates();
  // At the smallest radius both possible centres fall together at (50, 0), so two half circles
  // remain instead of four arcs, one in each direction.
  ASSERT_EQ(c.Count(), 2);
  for (const T2DElement* e : c) {
    ExpectPoint(e->AsArc().Center, 50, 0);
    EXPECT_NEAR(e->AsArc().ArcAngle(), std::numbers::pi, 1e-9);
  }
  EXPECT_NE(c.Objects(0)->AsArc().ArcDir, c.Objects(1)->AsArc().ArcDir);
  EXPECT_EQ(tool->Hint(), "Выберите необходимые дуги");
  ASSERT_TRUE(tool->NewArc());
  // The cursor at (50, -40) is nearer to the lower half circle, and the preview must therefore
  // pass through (50, -50).
  EXPECT_NEAR(tool->NewArc()->DistanceToPoint({50, -50}), 0, 1e-9);
}

TEST_F(ArcToolTest, LargerRadiusOffersFourArcsPickedOneAfterAnother) {
  TAddArcSubAction* tool = RadiusMode();
  // Radius 130 reaches both points, so the choice of arcs starts without a click. The centres lie
  // sqrt(130² - 50²) = 120 off the chord, at (50, -120) and (50, 120), and each circle gives a
  // short and a long arc.
  Field("Радиус")->Type(130);
  const T2DElemList& c = tool->RadiusCandidates();
  ASSERT_EQ(c.Count(), 4);
  int below = 0, above = 0;
  for (const T2DElement* e : c) {
    const T2DArc& a = e->AsArc();
    EXPECT_NEAR(a.ArcRadius(), 130, 1e-9);
    ExpectPoint(a.Pos1, 0, 0);
    ExpectPoint(a.Pos2, 100, 0);
    if (std::fabs(a.Center.y + 120) < Eps) ++below;
    if (std::fabs(a.Center.y - 120) < Eps) ++above;
  }
  EXPECT_EQ(below, 2);
  EXPECT_EQ(above, 2);
  // One pick, one snapshot; "Закончить" is offered after the first.
  const T2DPoint picks[] = {{50, 10}, {50, -10}, {180, -120}, {-80, 120}};
  // The four picks lie on four different arcs: (50, 10) and (50, -10) are the middles of the short
  // ones, (180, -120) and (-80, 120) are points 130 beside the centres, on the long ones.
  int snapshots = Snapshots();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Host.ToolMove(picks[i]);
    ASSERT_TRUE(tool->NewArc());
    EXPECT_NEAR(tool->NewArc()->DistanceToPoint(picks[i]), 0, 1e-6);
    Host.ToolClick(picks[i]);
    EXPECT_EQ(Snapshots(), ++snapshots);
    EXPECT_NEAR(Added()->DistanceToPoint(picks[i]), 0, 1e-6);
    // A picked arc leaves the candidates, so 3, 2, 1 and then 0 remain. After the last one the
    // tool restarts by itself.
    EXPECT_EQ(tool->RadiusCandidates().Count(), i < 3 ? 3 - i : 0);
    if (i < 3) {
      EXPECT_TRUE(Host.Panel.MenuItem("Закончить")->Visible);
    }
  }
  EXPECT_EQ(Elements(), 4);
  EXPECT_EQ(tool->PointNum(), 0); // restarted
  EXPECT_FALSE(Host.Panel.MenuItem("Закончить")->Visible);
}

TEST_F(ArcToolTest, FinishItemEndsTheChoiceOfArcs) {
  TAddArcSubAction* tool = RadiusMode();
  Field("Радиус")->Type(130);
  Host.ToolMove({50, 10});
  Host.ToolClick({50, 10});
  const int snapshots = Snapshots();
  Host.Panel.MenuItem("Закончить")->Click();
  // The arc picked before is already in the contour with its own snapshot; ending the choice only
  // drops the other three candidates.
  EXPECT_EQ(Snapshots(), snapshots);
  EXPECT_EQ(Elements(), 1);
  EXPECT_EQ(tool->PointNum(), 0);
  EXPECT_EQ(tool->RadiusCandidates().Count(), 0);
}

TEST_F(ArcToolTest, CentreModeWithATypedLengthBeyondTheCircleGivesTheFullCircle) {
  TAddArcSubAction* tool = StartMode("Дуга по центру и двум точкам");
  EXPECT_EQ(tool->Hint(), "Укажите центр дуги");
  Host.ToolClick({0, 0});
  EXPECT_TRUE(Field("Радиус")->Visible);
  Host.ToolMove({10, 0});
  EXPECT_NEAR(Field("Радиус")->Value, 10, Eps);
  // Before the start point is set the preview is a full circle. NewArc can hold a circle, an arc
  // or a line, so its kind is checked before it is read as one.
  ASSERT_TRUE(tool->NewArc() && tool->NewArc()->IsCircle());
  Host.ToolClick({10, 0});
  EXPECT_TRUE(Field("Длина")->Visible);
  EXPECT_TRUE(Field("Угол")->Visible);
  Host.ToolMove({0, 10});
  ASSERT_TRUE(tool->NewArc()->IsArc());
  EXPECT_NEAR(Field("Угол")->Value, 90, Eps);
  EXPECT_NEAR(Field("Длина")->Value, 5 * std::numbers::pi, Eps);
  // The circle of radius 10 is only 62.83 round, so a length of 100 is limited to the full turn.
  // The element is then added as a circle and not as an arc of 360 degrees.
  Field("Длина")->Type(100);
  ASSERT_TRUE(tool->NewArc()->IsCircle());
  EXPECT_NEAR(Field("Угол")->Value, 360, Eps);
  const int before = Snapshots();
  Host.ToolClick({0, 10});
  EXPECT_EQ(Snapshots(), before + 1);
  ASSERT_TRUE(Added()->IsCircle());
  EXPECT_NEAR(Added()->AsCircle().CirRadius, 10, Eps);
}

TEST_F(ArcToolTest, CentreModeWithATypedAngleAndRadius) {
  TAddArcSubAction* tool = StartMode("Дуга по центру и двум точкам");
  // With ortho on, a cursor close to an axis such as (-10, 1) could be pulled onto it; the test
  // needs the directions as given.
  Host.Options.SetOrthoEnabled(false);
  Host.ToolClick({0, 0});
  Field("Радиус")->Type(-20); // the absolute value
  Host.ToolMove({5, 5});
  ASSERT_TRUE(tool->NewArc());
  EXPECT_NEAR(tool->NewArc()->AsCircle().CirRadius, 20, Eps);
  // The radius is fixed at 20, so the click gives only the direction of the start point, 45
  // degrees, and not its distance.
  Host.ToolClick({5, 5});
  Field("Угол")->Type(90);
  // The angle is typed, so the cursor only decides the side. It lies counter-clockwise from the
  // start, which puts the end at 45 + 90 = 135 degrees, with a length of 20 · π / 2 = 10π.
  Host.ToolMove({-10, 1});
  const T2DArc& a = tool->NewArc()->AsArc();
  EXPECT_TRUE(a.ArcDir);
  ExpectPoint(a.Pos1, 20 / std::sqrt(2.0), 20 / std::sqrt(2.0));
  ExpectPoint(a.Pos2, -20 / std::sqrt(2.0), 20 / std::sqrt(2.0));
  EXPECT_NEAR(Field("Длина")->Value, 10 * std::numbers::pi, Eps);
  // A typed length takes over from the angle.
  Field("Длина")->Type(5 * std::numbers::pi);
  EXPECT_FALSE(Field("Угол")->Fixed);
  EXPECT_NEAR(tool->NewArc()->AsArc().ArcAngle(), std::numbers::pi / 4, 1e-9);
}

TEST_F(ArcToolTest, ThreePointArcs) {
  TAddArcSubAction* tool = StartMode("Дуга по 3 точкам");
  Host.Options.SetOrthoEnabled(false);
  EXPECT_EQ(tool->Hint(), "Укажите начальную точку дуги");
  Host.ToolClick({0, 0});
  EXPECT_EQ(tool->Hint(), "Укажите точку на дуге");
  Host.ToolMove({50, 50});
  // With one point set there is no arc to show yet, and the preview is a straight line to the
  // cursor.
  ASSERT_TRUE(tool->NewArc() && tool->NewArc()->IsLine());
  Host.ToolClick({50, 50});
  EXPECT_EQ(tool->Hint(), "Укажите конечную точку дуги");
  Host.ToolMove({100, 0});
  const int before = Snapshots();
  Host.ToolClick({100, 0});
  EXPECT_EQ(Snapshots(), before + 1);
  const T2DArc& a = Added()->AsArc();
  ExpectPoint(a.Center, 50, 0);
  EXPECT_NEAR(a.DistanceToPoint({50, 50}), 0, 1e-9);

  // First and third point together: the full circle over the first two.
  Host.ToolClick({0, 0});
  Host.ToolClick({0, 40});
  Host.ToolMove({0, 0});
  ASSERT_TRUE(tool->NewArc()->IsCircle());
  Host.ToolClick({0, 0});
  ExpectPoint(Added()->AsCircle().Center, 0, 20);
  // Three points together give nothing of length.
  const int count = Elements();
  Host.ToolClick({30, 30});
  Host.ToolClick({30, 30});
  Host.ToolClick({30, 30});
  EXPECT_EQ(Elements(), count);
}

TEST_F(ArcToolTest, EscRestartsAndTheModeIsStored) {
  TAddArcSubAction* tool = StartMode("Дуга по центру и двум точкам");
  Host.ToolClick({0, 0});
  EXPECT_EQ(Host.Key(KeyEscape), 0);
  EXPECT_EQ(tool->PointNum(), 0);
  EXPECT_FALSE(Field("Радиус")->Visible);
  tool->Finish();
  TXmlNode node = Host.Storage.NodeByName("TAddArcSubAction", false);
  ASSERT_TRUE(node);
  // The fallback of -1 makes a missing entry fail the comparison.
  EXPECT_EQ(node.ReadInteger("Mode", -1), aamCenter2Points);
  tool = Start<TAddArcSubAction>(&TContourEditorAction::AddArc);
  EXPECT_EQ(tool->Mode(), aamCenter2Points);
  EXPECT_TRUE(Host.Panel.Button("Дуга по центру и двум точкам")->Checked);
  EXPECT_EQ(tool->Hint(), "Укажите центр дуги");
}

} // namespace
} // namespace orv
