/*
 * Checks the auxiliary construction lines of the contour editor on two levels. The geometry tests
 * call the free functions directly and compare positions and folded angles. The editor tests share
 * a fixture that starts an editor on a small contour, opens a tool as the editor's child action
 * and drives it with simulated moves, clicks, keys, typed values and panel buttons. They then
 * compare the editor's auxiliary contour with the expected lines and check that the history of the
 * edited contour has not grown. Within a tool the order of input matters: choose a source or point
 * first, then move the cursor or type a value, and only then look at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ContourToolTestSupport.h"
#include "contour/ContourAuxTools.h"

namespace orv {
namespace {

using test::TContourEditorTestHost;

// Tolerance for both lengths and degrees in the geometry tests.
constexpr double Eps = 1e-6;
// Radians in one degree: multiply to pass an angle to the geometry functions, divide to read one
// back.
constexpr double Deg = std::numbers::pi / 180;

// The direction of a line as an angle in [0, 180) degrees.
double LineDegrees(const T2DLine& l) {
  // atan2 gives -180 to 180, so the two loops bring opposite directions together: a line drawn
  // right to left comes out at 180 and is folded to 0, one at -135 becomes 45.
  double a = std::atan2(l.Pos2.y - l.Pos1.y, l.Pos2.x - l.Pos1.x) / Deg;
  while (a < 0)
    a += 180;
  // The 1e-9 margin stops rounding from splitting one direction in two. A horizontal line computed
  // as 179.9999999999 would otherwise compare as far from 0; here it becomes a tiny negative
  // number, which passes the tolerance checks.
  while (a >= 180 - 1e-9)
    a -= 180;
  return a;
}

// The line passes through p.
void ExpectThrough(const T2DLine& l, const T2DPoint& p, double eps = Eps) {
  // Measures against the infinite line given by a point and a direction, so it doesn't matter
  // where the ends of the line lie.
  EXPECT_NEAR(DistanceToLine2D(p, l.Pos1, l.LineDir()), 0, eps) << p.x << ", " << p.y;
}

// Auxiliary lines are finite segments, 200000 long, which stand for infinite ones. That is why the
// tests compare directions and passing points instead of end points.
void ExpectFullLength(const T2DLine& l) {
  EXPECT_NEAR(l.ObjLength(), 200000, 1e-6);
}

// ---- Constructions ----

TEST(AuxParallelGeometry, TypedDistanceGivesOneLineTowardsTheCursorOrTwoNearTheSource) {
  const T2DLine src({0, 0}, {100, 0});
  struct TCase {
    T2DPoint cursor;
    // The cursor picks the side by its position. When it is no farther from the source than near,
    // no side is chosen and a line is expected on both.
    double distance, near;
    // The order counts, as lines[i] is compared with ys[i]: for a source running along +x, the
    // line at +5 comes before the one at -5.
    std::vector<double> ys;
  } cases[] = {
      {{30, 12}, 5, 1, {5}},    {{30, -12}, 5, 1, {-5}}, {{30, 0.2}, 5, 1, {5, -5}}, // within two pixels of the source
      {{30, 0}, 5, 1, {5, -5}},                                                      // exactly on it
      {{30, 12}, 0, 1, {0}},                                                         // 0 off the line: on the source
      {{130, 3}, 5, 1, {5}}, // beyond the segment: the infinite line counts
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.cursor.y);
    const TAuxLineList lines = AuxParallelLines(src, c.cursor, c.distance, c.near);
    // Has to be fatal: the loop below indexes c.ys by the size of lines.
    ASSERT_EQ(lines.size(), c.ys.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      // Equal heights at both ends show that the line is parallel to the source as well as at the
      // right distance.
      EXPECT_NEAR(lines[i]->Pos1.y, c.ys[i], Eps);
      EXPECT_NEAR(lines[i]->Pos2.y, c.ys[i], Eps);
      ExpectFullLength(*lines[i]);
    }
  }
  // The distance has no sign and is taken to the infinite line: {130, -4} lies past the end at x =
  // 100 and below the source, and still gives 4.
  EXPECT_NEAR(AuxParallelDistance(src, {30, 12}), 12, Eps);
  EXPECT_NEAR(AuxParallelDistance(src, {130, -4}), 4, Eps);
}

TEST(AuxParallelGeometry, SlantedSourceKeepsItsDirection) {
  const T2DLine src({0, 0}, {10, 10});
  // The cursor is above and to the left of the diagonal, about 7.07 away, so only one side is
  // expected. A shift of sqrt(2) along the normal (-1, 1)/sqrt(2) carries the origin to (-1, 1),
  // the point checked below.
  const TAuxLineList lines = AuxParallelLines(src, {0, 10}, std::sqrt(2.0), 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(LineDegrees(*lines[0]), 45, Eps);
  ExpectThrough(*lines[0], {-1, 1});
  // A source without length gives nothing.
  EXPECT_TRUE(AuxParallelLines(T2DLine({5, 5}, {5, 5}), {0, 10}, 3, 1).empty());
}

TEST(AuxNormalGeometry, LinesTurnByARightAngleCirclesRunThroughTheCentre) {
  T2DPoint d;
  ASSERT_TRUE(AuxNormalDirection(T2DLine({0, 0}, {10, 10}), {3, 0}, d));
  // 45 + 90 = 135. The cursor at {3, 0} lies on the opposite side of the line, so the direction of
  // a line's normal does not turn towards the cursor. The angle is compared unfolded, which fixes
  // the sign too.
  EXPECT_NEAR(std::atan2(d.y, d.x) / Deg, 135, Eps);
  T2DCircle circle(20);
  circle.Center = {10, 10};
  ASSERT_TRUE(AuxNormalDirection(circle, {40, 10}, d));
  // The / of two vectors is zero when they are parallel, so this accepts both directions along x;
  // the sign check after it settles that the vector runs from {40, 10} to the centre at x = 10.
  EXPECT_NEAR((d / T2DPoint{1, 0}), 0, Eps); // along x, towards the centre
  EXPECT_LT(d.x, 0);
  T2DArc arc({20, 0}, {0, 20}, {0, 0}, true);
  ASSERT_TRUE(AuxNormalDirection(arc, {5, 5}, d));
  // From {5, 5} a line through the arc's centre at the origin has equal x and y parts. Either
  // sense along that line passes.
  EXPECT_NEAR(d.x, d.y, Eps);
  // On the centre, and for an ellipse, there is no direction.
  EXPECT_FALSE(AuxNormalDirection(circle, {10, 10}, d));
  EXPECT_FALSE(AuxNormalDirection(T2DEllipse({0, 0}, 20, 10, 0), {30, 0}, d));
}

TEST(AuxInclinedElemGeometry, BothLinesMakeTheTypedAngleWithTheReference) {
  struct TCase {
    double reference, typed, first, second;
  } cases[] = {
      {0, 30, 30, 150},  // horizontal reference
      {45, 30, 75, 15},  // slanted reference: 60 degrees apart, not mirrored
      {90, 30, 120, 60}, // vertical reference
      {135, 20, 155, 115},
  };
  // The first direction is reference + typed, the second reference - typed, each folded to [0,
  // 180). For 0 and 30 the second is -30, seen as 150; for 135 and 20 they are 155 and 115.
  for (const TCase& c : cases) {
    double a1 = 0, a2 = 0;
    AuxInclinedElemDirections(c.reference * Deg, c.typed * Deg, a1, a2);
    // Turning the angles into unit lines lets LineDegrees fold them, so the test accepts an angle
    // and its opposite alike.
    const T2DLine l1({0, 0}, PolarPoint2D(1, a1)), l2({0, 0}, PolarPoint2D(1, a2));
    EXPECT_NEAR(LineDegrees(l1), c.first, Eps) << c.reference;
    EXPECT_NEAR(LineDegrees(l2), c.second, Eps) << c.reference;
  }
}

// Unlike the directions above, these arguments are in degrees. The result is line - reference
// folded to [0, 180): 0 - 45 gives 135, and 210 - 0 gives 30. Values just under 180 snap to 0, so
// 179.9995 shows 0, but there is no snapping from above: 180.0005 keeps its 0.0005, which the 1e-9
// tolerance can tell apart.
TEST(AuxInclinedElemGeometry, ShownAngleIsFoldedBelow180) {
  struct TCase {
    double line, reference, shown;
  } cases[] = {
      {30, 0, 30},  {180, 0, 0},      {-180, 0, 0},          {210, 0, 30},     {-30, 0, 150},
      {0, 45, 135}, {179.9995, 0, 0}, {180.0005, 0, 0.0005}, {359.9995, 0, 0}, {90, 90, 0},
  };
  for (const TCase& c : cases)
    EXPECT_NEAR(AuxInclinedElemShownAngle(c.line, c.reference), c.shown, 1e-9) << c.line << " " << c.reference;
}

TEST(AuxBiSectorGeometry, CrossingLinesGiveTwoParallelOnesTheMiddleLine) {
  TAuxLineList b = AuxBiSectors(T2DLine({0, 0}, {10, 0}), T2DLine({0, 0}, {10, 10}));
  ASSERT_EQ(b.size(), 2u);
  // Directions 0 and 45 have their middle at 22.5; the second bisector is at a right angle to it,
  // 112.5. The order is part of the check.
  EXPECT_NEAR(LineDegrees(*b[0]), 22.5, Eps);
  EXPECT_NEAR(LineDegrees(*b[1]), 112.5, Eps);
  for (const auto& l : b) {
    ExpectThrough(*l, {0, 0});
    ExpectFullLength(*l);
  }
  // Crossing away from the segments, opposite directions.
  b = AuxBiSectors(T2DLine({10, 0}, {20, 0}), T2DLine({5, 5}, {0, 0}));
  ASSERT_EQ(b.size(), 2u);
  // Taking the angle modulo 90 accepts 22.5 as well as 112.5, so with reversed directions the test
  // leaves open which of the two bisectors comes first. Adding 90 beforehand keeps a value
  // slightly below zero from staying negative.
  EXPECT_NEAR(std::fmod(LineDegrees(*b[0]) + 90, 90), 22.5, Eps);
  ExpectThrough(*b[0], {0, 0});
  ExpectThrough(*b[1], {0, 0});

  b = AuxBiSectors(T2DLine({0, 0}, {100, 0}), T2DLine({0, 20}, {60, 20}));
  // Parallel lines have no crossing point, so the result is one line half way between y = 0 and y
  // = 20. Callers have to cope with lists of zero, one or two lines.
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0]->Pos1.y, 10, Eps);
  EXPECT_NEAR(b[0]->Pos2.y, 10, Eps);
  ExpectThrough(*b[0], {40, 10});
  EXPECT_TRUE(AuxBiSectors(T2DLine({0, 0}, {0, 0}), T2DLine({0, 20}, {60, 20})).empty());
}

// ---- The tools in the editor ----

constexpr uint16_t KeyEscape = 27;

// The auxiliary lines as (a point on the line, direction in [0, 180)).
struct TLineSpec {
  // Can be any point of the line, since the check uses the distance to the infinite line and not
  // the stored ends.
  T2DPoint through;
  double degrees;
};

// The list holds exactly these lines, in any order.
void ExpectLines(const T2DElemList& list, std::vector<TLineSpec> expected) {
  // The count rules out surplus lines; the loop below only looks for the expected ones. A failed
  // ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
  for (const TLineSpec& e : expected) {
    bool found = false;
    for (T2DElement* el : list) {
      // A plain contour line in the list is an error even if its geometry matches: the tools must
      // store the auxiliary type.
      ASSERT_TRUE(dynamic_cast<TAuxLine*>(el) != nullptr);
      const T2DLine& l = el->AsLine();
      // Angles are compared by plain difference, so an expected direction must be given in
      // LineDegrees' range: 0 for a horizontal line, not 180.
      if (std::fabs(LineDegrees(l) - e.degrees) < 1e-6 && DistanceToLine2D(e.through, l.Pos1, l.LineDir()) < 1e-6)
        found = true;
    }
    EXPECT_TRUE(found) << "no line through " << e.through.x << ", " << e.through.y << " at " << e.degrees;
  }
}

// Runs the tools inside a test editor. The actions are nested: the editor's child is the auxiliary
// tool, and that tool's child is the tool of the current mode. Tests that loop over several
// contours must call Host.Free() before the next Start.
class AuxToolTest : public ::testing::Test {
protected:
  // Comes before any editor starts, because the auxiliary tool reads its mode from the storage
  // when it opens and writes it when it ends.
  void SetUp() override { Host.HookStorage(); }
  void TearDown() override { Host.Free(); }

  TContourEditorAction* Start(const std::function<void(T2DElemList&)>& fill) {
    Host.SetContour(fill);
    TContourEditorAction* e = Host.Start();
    // The baseline is taken after the contour is filled and the editor is running, so
    // ExpectNoSnapshot sees only what the tools add.
    Snapshots = e->EditContour()->HistoryCount();
    return e;
  }
  // Looked up anew on each call, so null tells a test that the tool has ended, that there is no
  // editor, or that another tool is running.
  TAuxiliarySubAction* Aux() const {
    return Host.Editor ? dynamic_cast<TAuxiliarySubAction*>(Host.Editor->ChildAction()) : nullptr;
  }
  // Null when the auxiliary tool isn't running, has no mode, or runs a mode of another type. Tests
  // use this to see which mode is active.
  template <class T> T* Mode() const {
    TAuxiliarySubAction* a = Aux();
    return a ? dynamic_cast<T*>(a->ChildAction()) : nullptr;
  }
  // Starts the auxiliary-line tool in that mode (by its button).
  template <class T> T* StartMode(TAuxiliarySubActionMode mode) {
    Host.Editor->AddAux();
    EXPECT_TRUE(Aux());
    // The click replaces whatever mode the tool opened with, so a test doesn't depend on the
    // stored one. The cast relies on the test host's panel supplying the buttons.
    static_cast<test::TTestDynButton*>(Aux()->ModeButton(mode))->Click();
    return Mode<T>();
  }
  test::TTestDynFloat* Field(const std::string& caption) const { return Host.Panel.Float(caption); }
  const T2DElemList& AuxLines() const { return *Host.Editor->AuxContour(); }
  // Auxiliary lines never enter the contour's history.
  void ExpectNoSnapshot() const { EXPECT_EQ(Host.Editor->EditContour()->HistoryCount(), Snapshots); }

  static void Horizontal(T2DElemList& c) { c.AddLine(0, 0, 100, 0); }
  // Keeps the contour far from the origin, so that clicks around {10, 10} are plain points and hit
  // no element.
  static void Far(T2DElemList& c) { c.AddLine(1000, 1000, 1100, 1000); }

  TContourEditorTestHost Host;
  int Snapshots = 0;
};

TEST_F(AuxToolTest, StartsInTheParallelModeAndAStoredModeSwitchesIt) {
  Start(Horizontal);
  TContourEditorImages& images = Host.Editor->BtnImages();
  // The images run from 11 to 15 in step with the mode numbers 1 to 5, which lets the loop below
  // expect 10 + m. They are set before AddAux so that they are in place when the tool puts up its
  // buttons.
  images.AuxInclined = 11;
  images.AuxInclinedElem = 12;
  images.AuxPerpendicular = 13;
  images.AuxBiSector = 14;
  images.AuxParallel = 15;
  // A mode tool starts from an empty selection.
  Host.Editor->AddToSelection(Host.Editor->EditContour()->First(), false);
  Host.Editor->AddAux();
  EXPECT_EQ(Host.Editor->SelList()->Count(), 0);
  ASSERT_TRUE(Aux());
  EXPECT_EQ(Aux()->Mode(), samParallel);
  EXPECT_TRUE(Mode<TAuxParallelSubAction>());
  // Ordered by mode number: captions[m - 1] belongs to mode m, so a new or reordered mode means
  // changing this list too.
  const char* captions[] = {"Линия под углом", "Линия под углом к отрезку", "Нормаль к элементу",
                            "Построение биссектрис", "Параллельные линии"};
  for (int m = samInclined; m <= samParallel; ++m) {
    test::TTestDynButton* b = Host.Panel.Button(captions[m - 1]);
    ASSERT_TRUE(b) << captions[m - 1];
    EXPECT_EQ(b->Tag, m);
    EXPECT_EQ(b, Aux()->ModeButton(static_cast<TAuxiliarySubActionMode>(m)));
    EXPECT_EQ(b->Checked, m == samParallel);
    // The mode buttons belong to a group and show the current mode by being checked. The delete
    // button further down has group 0, as it is a command and not a mode.
    EXPECT_GT(b->GroupIndex, 0);
    EXPECT_EQ(b->ImageIndex, 10 + m);
  }
  ASSERT_TRUE(Host.Panel.Button("Удалить вспомогательные"));
  EXPECT_EQ(Host.Panel.Button("Удалить вспомогательные")->ImageIndex, -1);
  EXPECT_EQ(Host.Panel.Button("Удалить вспомогательные")->GroupIndex, 0);
  EXPECT_TRUE(Mode<TAuxParallelSubAction>()->LargeEdgeSearchDistance());

  // Each button runs its mode's tool in place of the running one.
  Host.Panel.Button("Нормаль к элементу")->Click();
  EXPECT_TRUE(Mode<TAuxPerpendicularSubAction>());
  EXPECT_FALSE(Host.Panel.Button("Параллельные линии")->Checked);
  EXPECT_FALSE(Host.Panel.Float("Расстояние")); // the parallel tool's field went with it
  Host.Panel.Button("Построение биссектрис")->Click();
  EXPECT_TRUE(Mode<TAuxBiSectorSubAction>());

  // The mode is written when the tool ends.
  Host.Editor->FinishChild();
  EXPECT_FALSE(Aux());
  EXPECT_FALSE(Host.Panel.Button("Параллельные линии"));
  TXmlNode node = Host.Storage.NodeByName("TAuxiliarySubAction", false);
  ASSERT_TRUE(node);
  // The default of -1 is no mode's number, so a missing key fails the test instead of passing as
  // samNone.
  EXPECT_EQ(node.ReadInteger("Mode", -1), samBiSector);
}

TEST_F(AuxToolTest, StoredModeIsReadAfterTheStart) {
  Start(Horizontal);
  struct TCase {
    // Tells a node without the key from a stored 0; both end in samNone. The test above stores
    // nothing beforehand and gets the parallel mode instead.
    bool withKey;
    int32_t stored;
    TAuxiliarySubActionMode mode;
  } cases[] = {
      {false, 0, samNone},                                            // a node without "Mode": no mode, no button
      {true, 4, samBiSector}, {true, 0, samNone}, {true, 9, samNone}, // beyond the modes
      {true, 1, samInclined},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.stored);
    TXmlNode node = Host.Storage.NodeByName("TAuxiliarySubAction", true);
    // Ending the tool in the previous round wrote its mode here, so the node is emptied first;
    // otherwise the case without a key would depend on its place in the table.
    node.NodesClear();
    if (c.withKey) node.WriteInteger("Mode", c.stored, -1);
    Host.Editor->AddAux();
    ASSERT_TRUE(Aux());
    EXPECT_EQ(Aux()->Mode(), c.mode);
    // A null class means that the mode has no tool, and then the auxiliary tool must run without a
    // child.
    const TActionClass* cls = TAuxiliarySubAction::ModeClass(c.mode);
    if (cls)
      EXPECT_EQ(&Aux()->ChildAction()->ActionClass(), cls);
    else
      EXPECT_FALSE(Aux()->ChildAction());
    // The loop starts at samInclined, so for samNone it demands that no button at all is checked.
    for (int m = samInclined; m <= samParallel; ++m)
      EXPECT_EQ(Aux()->ModeButton(static_cast<TAuxiliarySubActionMode>(m))->GetChecked(), m == c.mode) << m;
    Host.Editor->FinishChild();
    ASSERT_FALSE(Aux());
  }
}

TEST_F(AuxToolTest, EscInAModeWithNothingChosenEndsTheTool) {
  Start(Horizontal);
  Host.Editor->AddAux();
  Host.ToolMove({30, 40});
  Host.Key(KeyEscape);
  // The end of the tool is checked only after the queued work has run, so finishing may be
  // deferred until the key has been handled.
  Host.Control.RunQueue();
  EXPECT_FALSE(Aux());
  EXPECT_FALSE(Host.EditorEnded());
}

TEST_F(AuxToolTest, DeletingAllAsksAndNoKeepsEverything) {
  Start(Horizontal);
  Host.Editor->AuxContour()->Add(AuxLineAtAngle({0, 10}, 0));
  // The angle is in radians: this is the vertical line x = 50.
  Host.Editor->AuxContour()->Add(AuxLineAtAngle({50, 0}, std::numbers::pi / 2));
  Host.Editor->AddAux();

  // The answer must be set before the click, which brings up the question.
  Host.Answers.Answers = {mrNo};
  Host.Panel.Button("Удалить вспомогательные")->Click();
  Host.Control.RunQueue();
  ASSERT_EQ(Host.Answers.Shown.size(), 1u);
  EXPECT_EQ(Host.Answers.Shown[0], "Удалить вспомогательные построения?");
  EXPECT_EQ(AuxLines().Count(), 2);
  EXPECT_TRUE(Mode<TAuxParallelSubAction>());

  // Yes empties the list and also ends the auxiliary tool, while the editor keeps running.
  Host.Answers.Answers = {mrYes};
  Host.Panel.Button("Удалить вспомогательные")->Click();
  Host.Control.RunQueue();
  EXPECT_EQ(AuxLines().Count(), 0);
  EXPECT_FALSE(Aux());
  EXPECT_FALSE(Host.EditorEnded());
  ExpectNoSnapshot();
}

TEST_F(AuxToolTest, DeleteToolRemovesTheLineClickedAndNothingAway) {
  Start(Horizontal);
  Host.Editor->AuxContour()->Add(AuxLineAtAngle({0, 10}, 0));
  Host.Editor->AuxContour()->Add(AuxLineAtAngle({50, 0}, std::numbers::pi / 2));
  Host.Editor->DeleteAuxiliary();
  auto* tool = dynamic_cast<TDeleteAuxiliarySubAction*>(Host.Editor->ChildAction());
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->Hint(), "Укажите вспомогательную для удаления");
  EXPECT_EQ(tool->Cursor(), acPicker);

  // 50 away from the line y = 10 and 150 from x = 50, so neither is within reach.
  Host.ToolClick({200, 60}); // nothing near
  EXPECT_EQ(AuxLines().Count(), 2);
  Host.ToolMove({20, 11});
  // The line is already found on hover; the click then removes it. {20, 11} is 1 from the
  // horizontal line and 30 from the vertical one.
  EXPECT_EQ(tool->Element(), AuxLines().Objects(0));
  Host.ToolClick({20, 11});
  ExpectLines(AuxLines(), {{{50, 0}, 90}});
  EXPECT_EQ(Host.Editor->ChildAction(), tool); // the tool stays
  Host.ToolClick({20, 11});                    // the line is gone: nothing more
  EXPECT_EQ(AuxLines().Count(), 1);
  // The contour line is never taken.
  Host.ToolClick({30, 0});
  // The click at {30, 0} was exactly on the contour line, yet this tool searches the auxiliary
  // lines alone.
  EXPECT_EQ(Host.Editor->EditContour()->Count(), 1);
  ExpectNoSnapshot();
}

// ---- Parallel lines ----

TEST_F(AuxToolTest, ParallelByTypedDistance) {
  Start(Horizontal);
  Host.Editor->AddAux();
  auto* tool = Mode<TAuxParallelSubAction>();
  ASSERT_TRUE(tool);
  test::TTestDynFloat* distance = Field("Расстояние");
  ASSERT_TRUE(distance);
  // The field exists from the start but stays hidden until there is a source to measure from.
  EXPECT_FALSE(distance->Visible);
  EXPECT_EQ(tool->Hint(), "Укажите отрезок, параллельно которому проводить линию");

  struct TCase {
    T2DPoint cursor;
    double typed;
    std::vector<double> ys;
  } cases[] = {
      {{30, 12}, 5, {5}},      {{30, 0.2}, 5, {5, -5}}, // within two pixels (0.5 mm each) of the source
      {{30, 0.5}, 5, {5, -5}},                          // one pixel
      {{30, 1.5}, 5, {5}},                              // three pixels
      {{30, -12}, 5, {-5}},    {{30, 12}, 0, {0}},      // 0 off the line: one line on the source
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.cursor.y);
    // Each case compares the whole list, so lines from the case before must go.
    Host.Editor->AuxContour()->Clear();
    Host.ToolClick({30, 0});
    ASSERT_TRUE(tool->SrcElem());
    EXPECT_TRUE(distance->Visible);
    EXPECT_EQ(tool->Hint(), "Задайте положение параллельной линии");
    Host.ToolMove(c.cursor);
    // Typing places the lines at once, without a click. The move before it decides the side, or
    // both sides when the cursor is at most 1 mm from the source: 0.5 gives two lines, 1.5 gives
    // one.
    distance->Type(c.typed);
    std::vector<TLineSpec> expected;
    for (double y : c.ys)
      expected.push_back({{0, y}, 0});
    ExpectLines(AuxLines(), expected);
    EXPECT_FALSE(tool->SrcElem());
    // After placing, the tool is back at choosing a source. The field must be cleared and
    // released, or the typed distance would carry over to the next line.
    EXPECT_EQ(distance->Value, 0);
    EXPECT_FALSE(distance->Fixed);
    EXPECT_FALSE(distance->Visible);
  }
  ExpectNoSnapshot();
}

TEST_F(AuxToolTest, ParallelFollowsTheCursorAndEscDropsTheSource) {
  Start(Horizontal);
  Host.Editor->AddAux();
  auto* tool = Mode<TAuxParallelSubAction>();
  Host.ToolClick({30, 0});
  Host.ToolMove({40, 7});
  EXPECT_NEAR(Field("Расстояние")->Value, 7, 1e-6);
  ASSERT_TRUE(tool->AuxElem());
  EXPECT_NEAR(tool->AuxElem()->Pos1.y, 7, 1e-6);
  // Esc with a source drops it and the tool stays.
  EXPECT_EQ(Host.Key(KeyEscape), 0);
  EXPECT_FALSE(tool->SrcElem());
  EXPECT_FALSE(tool->AuxElem());
  EXPECT_EQ(Mode<TAuxParallelSubAction>(), tool);
  // A click places the previewed line.
  Host.ToolClick({30, 0});
  Host.ToolMove({40, -9});
  Host.ToolClick({40, -9});
  ExpectLines(AuxLines(), {{{0, -9}, 0}});
  ExpectNoSnapshot();
}

// ---- Normal to an element ----

TEST_F(AuxToolTest, NormalToALineAndThroughACircleCentre) {
  Start([](T2DElemList& c) {
    c.AddLine(0, 0, 100, 100);
    c.AddCircle(300, 0, 50);
  });
  auto* tool = StartMode<TAuxPerpendicularSubAction>(samPerpendicular);
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->Hint(), "Укажите элемент, к которому построить нормаль");
  // Hovering finds the element under this tool's pointer (the editor's own
  // pointer stays where it was while the tool runs).
  Host.ToolClick({200, 200});
  Host.ToolMove({350, 0});
  ASSERT_TRUE(tool->SrcElem());
  EXPECT_TRUE(tool->SrcElem()->IsCircle());
  // Hovering only proposes an element; it counts as chosen after a click. Until then it changes
  // with the cursor, as the next move into empty space shows.
  EXPECT_FALSE(tool->SrcElemAssigned());
  Host.ToolMove({200, 150});
  EXPECT_FALSE(tool->SrcElem());
  Host.ToolClick({30, 30});
  EXPECT_TRUE(tool->SrcElemAssigned());
  EXPECT_EQ(tool->Hint(), "Укажите точку, через которую провести линию");
  Host.ToolMove({10, 60});
  Host.ToolClick({10, 60});
  EXPECT_FALSE(tool->SrcElemAssigned());
  // The source runs at 45 degrees, so its normal is at 135, through the clicked point.
  ExpectLines(AuxLines(), {{{10, 60}, 135}});

  Host.Editor->AuxContour()->Clear();
  Host.ToolClick({350, 0});
  Host.ToolMove({300, 80});
  Host.ToolClick({300, 80});
  // The direction comes from the second click, not from where the circle was picked: {300, 80} is
  // straight above the centre {300, 0}, hence 90 degrees.
  ExpectLines(AuxLines(), {{{300, 0}, 90}});
  ExpectNoSnapshot();

  // Esc with an element chosen drops it; the tool stays.
  Host.ToolClick({350, 0});
  ASSERT_TRUE(tool->SrcElemAssigned());
  EXPECT_EQ(Host.Key(KeyEscape), 0);
  EXPECT_FALSE(tool->SrcElem());
  EXPECT_FALSE(tool->SrcElemAssigned());
  EXPECT_EQ(Mode<TAuxPerpendicularSubAction>(), tool);
}

TEST_F(AuxToolTest, NormalToAnEllipseKeepsThePreviousDirection) {
  Start([](T2DElemList& c) { c.Add(std::make_unique<T2DEllipse>(T2DPoint{0, 0}, 40, 20, 0)); });
  auto* tool = StartMode<TAuxPerpendicularSubAction>(samPerpendicular);
  Host.ToolClick({40, 0});
  // The ellipse can be chosen even though AuxNormalDirection refuses it. With no earlier direction
  // to fall back on there is no preview, and the click then adds nothing.
  ASSERT_TRUE(tool->SrcElemAssigned());
  Host.ToolMove({60, 60});
  EXPECT_FALSE(tool->AuxElem()); // no direction of its own yet
  Host.ToolClick({60, 60});
  EXPECT_EQ(AuxLines().Count(), 0);
}

// ---- Line at an angle to a segment ----

TEST_F(AuxToolTest, AngleToASegmentGivesBothLinesAtOnce) {
  struct TCase {
    T2DPoint a, b, pick;
    std::vector<double> degrees;
  } cases[] = {
      {{0, 0}, {100, 0}, {30, 0}, {30, 150}},
      {{0, 0}, {10, 10}, {3, 3}, {75, 15}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.b.y);
    Host.Free();
    Start([&](T2DElemList& l) { l.AddLine(c.a, c.b); });
    auto* tool = StartMode<TAuxInclinedLineElemSubAction>(samInclinedElem);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->Hint(), "Укажите отрезок, относительно которого задавать угол");
    EXPECT_EQ(tool->Cursor(), acPicker);
    Host.ToolClick(c.pick);
    ASSERT_TRUE(tool->SrcElem());
    EXPECT_EQ(tool->Hint(), "Укажите точку, через которую провести линию");
    Host.ToolClick({0, 20});
    EXPECT_EQ(tool->Hint(), "Введите угол наклона линии");
    // Typing an angle yields two lines through {0, 20}, reference + 30 and reference - 30: 30 and
    // 150 for the horizontal segment, 75 and 15 for the one at 45 degrees.
    Field("Угол")->Type(30);
    ExpectLines(AuxLines(), {{{0, 20}, c.degrees[0]}, {{0, 20}, c.degrees[1]}});
    // Back to the choice of a reference, the field no longer typed.
    EXPECT_FALSE(tool->SrcElem());
    EXPECT_FALSE(tool->AuxElem1());
    EXPECT_FALSE(Field("Угол")->Fixed);
    ExpectNoSnapshot();
  }
}

TEST_F(AuxToolTest, AngleToASegmentShowsTheCursorsAngleFolded) {
  Start(Horizontal);
  auto* tool = StartMode<TAuxInclinedLineElemSubAction>(samInclinedElem);
  Host.ToolClick({30, 0});
  Host.ToolClick({0, 20});
  struct TCase {
    T2DPoint cursor;
    double shown;
  } cases[] = {
      {{-50, 20}, 0},                                                   // drawn at 180 degrees to the reference
      {{50, 20}, 0},  {{20, 40}, 45}, {{-20, 40}, 135}, {{-20, 0}, 45}, // 225 folds to 45
  };
  for (const TCase& c : cases) {
    Host.ToolMove(c.cursor);
    // The angle is measured at the chosen point {0, 20}. The cursor {-20, 0} is at (-20, -20) from
    // it, which is 225 degrees and is shown as 45.
    EXPECT_NEAR(Field("Угол")->Value, c.shown, 1e-6) << c.cursor.x << ", " << c.cursor.y;
  }
  // A click places the line through the cursor.
  Host.ToolMove({20, 40});
  Host.ToolClick({20, 40});
  // One line only: the cursor determines a single direction, whereas a typed angle can be laid off
  // on both sides of the reference.
  ExpectLines(AuxLines(), {{{0, 20}, 45}});
  EXPECT_FALSE(tool->SrcElem());
}

TEST_F(AuxToolTest, AngleToASegmentDrawsTheReferenceTheLineAndThePoint) {
  Start(Horizontal);
  // Three different colours let the draw calls be told apart by colour alone.
  Host.Editor->SetSelectedLineColor(0x111111);
  Host.Editor->SetDynamicLineColor(0x222222);
  Host.Editor->SetSelectorLineColor(0x333333);
  auto* tool = StartMode<TAuxInclinedLineElemSubAction>(samInclinedElem);
  Host.ToolClick({30, 0});
  Host.ToolClick({0, 20});
  Host.ToolMove({20, 40});
  test::TRecordingRenderer& r = Host.Control.Render;
  auto calls = [&r](TColor c) { return test::DrawCalls(r, c); };
  // Drops what the earlier clicks and moves drew, so that the counts cover this one call.
  r.Calls.clear();
  tool->AfterDrawModel(&r);
  EXPECT_EQ(calls(0x111111), 1); // the reference
  EXPECT_EQ(calls(0x222222), 1); // the line being placed
  EXPECT_EQ(calls(0x333333), 1); // the cross at the point
}

// ---- Inclined line through a point ----

TEST_F(AuxToolTest, InclinedLineByTypedAngle) {
  Start(Far);
  auto* tool = StartMode<TAuxInclinedLineSubAction>(samInclined);
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->Hint(), "Укажите точку, через которую должна пройти линия");
  test::TTestDynFloat* angle = Field("Угол");
  ASSERT_TRUE(angle);
  EXPECT_TRUE(angle->AutoFocus);

  Host.ToolClick({10, 10});
  EXPECT_EQ(tool->Hint(), "Укажите угол наклона линии");
  // With the cursor on the point the preview is horizontal.
  Host.ToolMove({10, 10});
  ASSERT_TRUE(tool->AuxElem1());
  // Point and cursor coincide, so there is no direction to take; 0 degrees is used instead of
  // leaving the preview out.
  EXPECT_NEAR(LineDegrees(*tool->AuxElem1()), 0, 1e-9);
  angle->Type(30);
  // With no reference segment the typed angle is absolute and gives one line, not a pair.
  ExpectLines(AuxLines(), {{{10, 10}, 30}});
  EXPECT_FALSE(tool->AuxElem1()); // waits for the next point
  EXPECT_FALSE(angle->Fixed);
  EXPECT_EQ(tool->Hint(), "Укажите точку, через которую должна пройти линия");

  // Typed before any click: the cursor is the point.
  Host.Editor->AuxContour()->Clear();
  Host.ToolMove({40, 30});
  angle->Type(60);
  ExpectLines(AuxLines(), {{{40, 30}, 60}});
  EXPECT_FALSE(tool->AuxElem1());
  ExpectNoSnapshot();
}

TEST_F(AuxToolTest, InclinedLineFollowsTheCursor) {
  Start(Far);
  auto* tool = StartMode<TAuxInclinedLineSubAction>(samInclined);
  Host.ToolClick({10, 10});
  Host.ToolMove({0, 0});
  // This tool shows the full direction from the point to the cursor, without the folding below 180
  // used for an angle to a segment. The line itself is the same at 225 and at 45.
  EXPECT_NEAR(Field("Угол")->Value, 225, 1e-6); // shown in [0, 360)
  EXPECT_NEAR(LineDegrees(*tool->AuxElem1()), 45, 1e-6);
  Host.ToolClick({0, 0});
  ExpectLines(AuxLines(), {{{10, 10}, 45}});
}

// ---- Bisectors ----

TEST_F(AuxToolTest, BisectorsOfCrossingAndOfParallelLines) {
  struct TCase {
    // The crossing lines share the end {0, 0}, so the picks are made near the other ends, where
    // only one line is close.
    T2DPoint a1, b1, a2, b2, pick1, pick2;
    std::vector<TLineSpec> lines;
  } cases[] = {
      {{0, 0}, {10, 0}, {0, 0}, {10, 10}, {8, 0}, {8, 8}, {{{0, 0}, 22.5}, {{0, 0}, 112.5}}},
      {{0, 0}, {100, 0}, {0, 20}, {60, 20}, {30, 0}, {30, 20}, {{{40, 10}, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.b2.y);
    Host.Free();
    Start([&](T2DElemList& l) {
      l.AddLine(c.a1, c.b1);
      l.AddLine(c.a2, c.b2);
    });
    auto* tool = StartMode<TAuxBiSectorSubAction>(samBiSector);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->Hint(), "Укажите первую линию");
    Host.ToolClick(c.pick1);
    EXPECT_TRUE(tool->Elem1Assigned());
    EXPECT_EQ(tool->Hint(), "Укажите вторую линию");
    Host.ToolMove(c.pick2);
    ASSERT_TRUE(tool->BiSector1());
    // Hovering over the second line already builds the preview. The second bisector is null for
    // parallel lines, so code using it must check first.
    EXPECT_EQ(tool->BiSector2() != nullptr, c.lines.size() == 2);
    Host.ToolClick(c.pick2);
    ExpectLines(AuxLines(), c.lines);
    // Ready for the next pair.
    EXPECT_FALSE(tool->Elem1Assigned());
    EXPECT_EQ(tool->Hint(), "Укажите первую линию");
    ExpectNoSnapshot();
  }
}

} // namespace
} // namespace orv
