/*
 * Checks the drawing of polylines, polygons, rectangles and ellipses, first through free geometry
 * functions and then through the tools run inside a hosted contour editor. The tool tests share a
 * fixture that opens the editor on a contour with one line in it; a test starts a tool, feeds it
 * clicks, cursor moves and typed field values, and compares hints, fields, previews and added
 * elements. Added figures are read back from the end of the contour, so these checks depend on the
 * order in which a tool adds its lines or arcs. Settings storage is hooked before the editor
 * starts, so a tool that is finished and started again within one test comes back in its stored
 * mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <vector>

#include "ContourToolTestSupport.h"
#include "contour/ContourShapeTools.h"

namespace orv {
namespace {

using test::ClearEditorHooks;
using test::TContourEditorTestHost;
using test::TTestDynFloat;

constexpr double Eps = 1e-6;
constexpr double Pi = std::numbers::pi;
constexpr uint16_t KeyEscape = 27;
// The hint the rectangle and ellipse tools show when the given sizes cannot be built; the refusal
// tests compare against it.
const std::string ImpossibleText = "Требуемое построение выполнить невозможно";

// Both coordinates are checked even when the first is off, and the whole point is printed. Pass a
// wider eps where the expected value is itself rounded, as with -33.30127.
void ExpectPoint(const T2DPoint& p, double x, double y, double eps = Eps) {
  EXPECT_NEAR(p.x, x, eps) << "(" << p.x << ", " << p.y << ") vs (" << x << ", " << y << ")";
  EXPECT_NEAR(p.y, y, eps) << "(" << p.x << ", " << p.y << ") vs (" << x << ", " << y << ")";
}

// Direction matters: the line must run from a to b. A failed ASSERT here leaves the helper before
// the element is dereferenced, but the calling test goes on.
void ExpectLine(const T2DElement* e, const T2DPoint& a, const T2DPoint& b, double eps = Eps) {
  ASSERT_TRUE(e && e->IsLine());
  ExpectPoint(e->AsLine().Pos1, a.x, a.y, eps);
  ExpectPoint(e->AsLine().Pos2, b.x, b.y, eps);
}

// Anything that is not a line is read as an arc, so a circle must not be passed here or to EndOf.
T2DPoint StartOf(const T2DElement& e) {
  return e.IsLine() ? e.AsLine().Pos1 : e.AsArc().Pos1;
}
T2DPoint EndOf(const T2DElement& e) {
  return e.IsLine() ? e.AsLine().Pos2 : e.AsArc().Pos2;
}

// Every corner of one set is a corner of the other.
void ExpectSameCorners(const TRectCorners& r, const std::vector<T2DPoint>& expected) {
  const T2DPoint got[] = {r.A, r.B, r.C, r.D};
  // The order of the corners is not compared, since the corner called A depends on where the drag
  // began. Looking up one way is enough when four distinct corners are expected: four found among
  // four leaves none over.
  for (const T2DPoint& e : expected) {
    const bool found = std::any_of(std::begin(got), std::end(got), [&](const T2DPoint& g) {
      return std::fabs(g.x - e.x) < 1e-6 && std::fabs(g.y - e.y) < 1e-6;
    });
    EXPECT_TRUE(found) << "corner (" << e.x << ", " << e.y << ") missing";
  }
}

// The radial distance of p from the ellipse about z with semi-axes a (at
// angle t) and b.
double RadialDistance(const T2DPoint& p, const T2DPoint& z, double a, double b, double t) {
  // Move the centre to the origin and turn the first axis onto x, so the plain polar form of the
  // ellipse applies.
  const T2DPoint q = Rotate2D(p - z, -t);
  const double th = std::atan2(q.y, q.x);
  // The ellipse's radius in the direction th. With a = 100 and b = 50 it is 100 at th = 0 and 50
  // at a quarter turn.
  const double re = 1 / std::sqrt(std::cos(th) * std::cos(th) / (a * a) + std::sin(th) * std::sin(th) / (b * b));
  // Measured along the ray from the centre, this is at least the shortest distance to the ellipse,
  // so a small value here bounds the true deviation too.
  return std::fabs(q.Length() - re);
}

// ---------------------------------------------------------------------------
// Geometry

TEST(ShapeGeometry, PolygonVerticesInscribedAndCircumscribed) {
  // Inscribed: the first vertex lies at the start angle and the others follow counter-clockwise.
  // Steps of 120 degrees from 90 give 210 degrees, which is (30 cos 210, 30 sin 210) = (-25.98,
  // -15).
  const std::vector<T2DPoint> tri = PolygonVertices({0, 0}, 30, Pi / 2, 3, true);
  ASSERT_EQ(tri.size(), 3u);
  ExpectPoint(tri[0], 0, 30);
  ExpectPoint(tri[1], -25.980762, -15);
  ExpectPoint(tri[2], 25.980762, -15);
  // A circumscribed hexagon of diameter 100: sides 50 from the centre,
  // vertices at 50 / cos 30.
  T2DElemList hex;
  // For a circumscribed polygon the radius reaches the middles of the sides, not the vertices.
  PolygonLines({10, 20}, 50, 0, 6, false, hex);
  ASSERT_EQ(hex.Count(), 6);
  for (T2DElement* e : hex) {
    EXPECT_NEAR(Distance2D(e->AsLine().Pos1, {10, 20}), 50 / std::cos(Pi / 6), Eps);
    EXPECT_NEAR(Distance2D(e->AsLine().LineCenter(), {10, 20}), 50, Eps);
  }
  // The middle of the side that closes the polygon lies in the start
  // direction.
  ExpectPoint(hex.Last()->AsLine().LineCenter(), 60, 20);
  // Fewer than three sides give an empty result.
  EXPECT_TRUE(PolygonVertices({0, 0}, 10, 0, 2, true).empty());
}

TEST(ShapeGeometry, RectangleCorners) {
  // The width along the angle, the height across it.
  TRectCorners r = RectByCorner({0, 0}, 100, 50, 0);
  // B lies across the angle from A by the height and D along it by the width, so the corners run
  // A, B, C, D around the rectangle.
  ExpectPoint(r.B, 0, 50);
  ExpectPoint(r.C, 100, 50);
  ExpectPoint(r.D, 100, 0);
  // A negative width with an angle is turned back by a half turn.
  r = RectByCorner({0, 0}, -100, 50, Pi);
  // Taken literally, a width of -100 along the angle Pi would put D at (100, 0) and B at (0, -50).
  // After the half turn back the angle acts as 0 while the width stays negative, so D is (-100, 0)
  // and B is (0, 50).
  ExpectPoint(r.D, -100, 0);
  ExpectPoint(r.B, 0, 50);
  // The centre stays in the middle for every angle.
  for (double a : {0.0, 0.3, Pi / 2, 2.0, -1.0}) {
    r = RectByCentre({5, -7}, 40, 20, a);
    ExpectPoint(MidPoint2D(r.A, r.C), 5, -7);
    ExpectPoint(MidPoint2D(r.B, r.D), 5, -7);
    // A-D is the width and A-B the height; swapping them would still pass the two midpoint checks
    // above.
    EXPECT_NEAR(Distance2D(r.A, r.D), 40, Eps);
    EXPECT_NEAR(Distance2D(r.A, r.B), 20, Eps);
  }
}

TEST(ShapeGeometry, EllipseOfThirtyTwoArcsIsAClosedSymmetricChain) {
  T2DElemList arcs;
  EllipseArcs(100, 50, arcs);
  ASSERT_EQ(arcs.Count(), 32);
  // Every end meets exactly one end of another arc.
  for (int i = 0; i < arcs.Count(); ++i) {
    EXPECT_TRUE(arcs.Objects(i)->IsArc()) << i;
    for (const T2DPoint& p : {StartOf(*arcs.Objects(i)), EndOf(*arcs.Objects(i))}) {
      // Counts the ends of other arcs at this end. Zero would be a gap, and more than one a branch
      // or an arc laid twice.
      int meets = 0;
      for (int j = 0; j < arcs.Count(); ++j)
        if (j != i)
          for (const T2DPoint& q : {StartOf(*arcs.Objects(j)), EndOf(*arcs.Objects(j))})
            if (Distance2D(p, q) < 1e-9) ++meets;
      EXPECT_EQ(meets, 1) << i;
      // The joints lie on the ellipse itself; between them an arc may deviate from it.
      EXPECT_LT(RadialDistance(p, {0, 0}, 100, 50, 0), 1e-6);
    }
  }
  // The vertex arcs, last: through (100, 0), (-100, 0), (0, 50), (0, -50),
  // each symmetric about its axis.
  const T2DPoint vertices[] = {{100, 0}, {-100, 0}, {0, 50}, {0, -50}};
  // The vertex arcs take the indices 28 to 31: plus and minus end of the first axis, then of the
  // second. The tool tests below rely on this order when they pick arcs by index.
  for (int k = 0; k < 4; ++k) {
    const T2DArc& a = arcs.Objects(28 + k)->AsArc();
    EXPECT_LT(a.DistanceToPoint(vertices[k]), 1e-9) << k;
    // An arc across the x axis has ends with equal x and opposite y; one across the y axis has
    // them the other way round.
    if (k < 2) {
      EXPECT_NEAR(a.Pos1.x, a.Pos2.x, 1e-9);
      EXPECT_NEAR(a.Pos1.y, -a.Pos2.y, 1e-9);
    } else {
      EXPECT_NEAR(a.Pos1.x, -a.Pos2.x, 1e-9);
      EXPECT_NEAR(a.Pos1.y, a.Pos2.y, 1e-9);
    }
  }
}

TEST(ShapeGeometry, EllipseBuildRefusesSizesAndMakesACircleForEqualAxes) {
  T2DElemList out;
  // The semi-axes differ by 0.0008, which counts as equal. The circle takes 40 to within Eps, so
  // the result is not the mean of the two, 40.0004.
  EXPECT_TRUE(BuildEllipse({1, 2}, {5, 2}, 40, 40.0008, out));
  ASSERT_EQ(out.Count(), 1);
  ASSERT_TRUE(out.First()->IsCircle());
  EXPECT_NEAR(out.First()->AsCircle().CirRadius, 40, Eps);
  ExpectPoint(out.First()->AsCircle().Center, 1, 2);
  // Emptied so that the count at the end shows just what the refused builds leave behind.
  out.Clear();
  // Too small, negative and too large; each is tried as either semi-axis beside a good one of 40.
  for (double r : {0.0009, -5.0, 2147483648.0}) {
    EXPECT_FALSE(BuildEllipse({0, 0}, {1, 0}, 40, r, out)) << r;
    EXPECT_FALSE(BuildEllipse({0, 0}, {1, 0}, r, 40, out)) << r;
  }
  // A refused build must add nothing to the caller's list.
  EXPECT_EQ(out.Count(), 0);
}

// ---------------------------------------------------------------------------
// The tools in the editor

class ShapeToolsTest : public ::testing::Test {
protected:
  // Hooks left by an earlier test are cleared before the storage is hooked. The contour is filled
  // from here and not from a constructor, so a derived fixture's FillContour is the one that runs.
  void SetUp() override {
    ClearEditorHooks();
    Host.HookStorage();
    Host.SetContour([this](T2DElemList& c) { FillContour(c); });
    Host.Start();
  }
  void TearDown() override {
    Host.Free();
    ClearEditorHooks();
  }
  // One short line away from the places where the tests draw. Elements() subtracts it, so an
  // override that adds another number of elements would break that count.
  virtual void FillContour(T2DElemList& c) { c.AddLine(-150, 140, -140, 140); }
  TEditedContour& Contour() { return *Host.Editor->EditContour(); }
  // Tests compare differences of this count: a whole figure, be it one line or 32 arcs, must raise
  // it by exactly one.
  int Snapshots() { return Contour().HistoryCount(); }
  int Elements() { return Contour().Count() - 1; } // beside the one at the corner
  // Counts back from the newest element. After a rectangle, Added(3) is its first line and
  // Added(0) its last.
  const T2DElement* Added(int fromEnd = 0) { return Contour().Objects(Contour().Count() - 1 - fromEnd); }
  // Runs the editor's operation and casts the result to the expected tool. The check is an EXPECT
  // because ASSERT needs a function returning void, so a failed cast returns null to the test.
  template <class T> T* Start(TBaseAction* (TContourEditorAction::*op)()) {
    auto* tool = dynamic_cast<T*>((Host.Editor->*op)());
    EXPECT_TRUE(tool);
    return tool;
  }
  TTestDynFloat* Field(const std::string& caption) { return Host.Panel.Float(caption); }
  test::TTestDynButton* Button(const std::string& caption) { return Host.Panel.Button(caption); }

  TContourEditorTestHost Host;
};

// ---- Polyline ----

TEST_F(ShapeToolsTest, PolylineCloseIsOfferedOnlyAwayFromTheStartAndClosesWithALine) {
  auto* tool = Start<TAddSequenceSubAction>(&TContourEditorAction::AddSequence);
  auto* close = Button("Замкнуть");
  auto* menu = Host.Panel.MenuItem("Замкнуть");
  ASSERT_TRUE(close && menu);
  EXPECT_EQ(menu->Kind, test::TTestDynButton::ikMenuTop);
  // Closing needs a last point away from the start. Before the first click there is no chain, and
  // after it the last point is still the start itself.
  EXPECT_FALSE(close->Enabled);
  EXPECT_EQ(tool->Hint(), "Укажите начало линии");
  Host.ToolClick({0, 0});
  EXPECT_FALSE(close->Enabled);
  EXPECT_FALSE(menu->Enabled);
  EXPECT_EQ(tool->Hint(), "Укажите конец линии");
  EXPECT_TRUE(Field("Длина")->Visible);
  const int before = Snapshots();
  Host.ToolClick({100, 0});
  EXPECT_TRUE(close->Enabled);
  EXPECT_TRUE(menu->Enabled);
  Host.ToolClick({100, 50});
  // Two further clicks add two lines, each with its own history entry.
  EXPECT_EQ(Snapshots(), before + 2);
  ExpectLine(Added(), {100, 0}, {100, 50});
  menu->Click();
  EXPECT_EQ(Snapshots(), before + 3);
  EXPECT_EQ(Elements(), 3);
  // Closing runs from the last point back to the first click and ends the chain, so the next click
  // begins a new polyline.
  ExpectLine(Added(), {100, 50}, {0, 0});
  EXPECT_FALSE(tool->ChainStarted());
  EXPECT_FALSE(close->Enabled);
  EXPECT_EQ(tool->Hint(), "Укажите начало линии");
  EXPECT_FALSE(Field("Длина")->Visible);
}

TEST_F(ShapeToolsTest, PolylineTypedLengthThenAngleAddsTheLineAtOnce) {
  auto* tool = Start<TAddSequenceSubAction>(&TContourEditorAction::AddSequence);
  Host.ToolClick({-20, -10});
  Host.ToolClick({10, 10});
  const int before = Snapshots();
  // The cursor gives the direction while just the length is typed: straight up from (10, 10), so a
  // length of 50 ends at (10, 60).
  Host.ToolMove({10, 60});
  Field("Длина")->Type(50);
  // The cursor is put on the line's end.
  ExpectPoint(tool->Preview()->AsLine().Pos2, 10, 60);
  // One typed value is not enough to add the line; the angle is still free.
  EXPECT_EQ(Snapshots(), before);
  // With both values fixed no click is needed. The end is (10 + 50 cos 210, 10 + 50 sin 210) = (10
  // - 43.30, 10 - 25).
  Field("Угол")->Type(210);
  EXPECT_EQ(Snapshots(), before + 1);
  ExpectLine(Added(), {10, 10}, {10 - 25 * std::sqrt(3.0), -15});
  ExpectPoint(tool->LastPoint(), -33.30127, -15, 1e-5);
  // The next element starts untyped from there.
  EXPECT_FALSE(Field("Длина")->Fixed);
  EXPECT_FALSE(Field("Угол")->Fixed);
}

TEST_F(ShapeToolsTest, PolylineArcsAndClosingInArcMode) {
  auto* tool = Start<TAddSequenceSubAction>(&TContourEditorAction::AddSequence);
  Host.ToolClick({0, 0});
  Host.ToolClick({100, 0});
  // Switching the mode in the middle of a chain keeps it: the arc begins at the last point, (100,
  // 0).
  Button("Дуга")->Click();
  EXPECT_EQ(tool->Mode(), asmArc);
  EXPECT_TRUE(tool->ChainStarted());
  EXPECT_EQ(tool->Hint(), "Укажите середину дуги");
  EXPECT_FALSE(Field("Длина")->Visible);
  // An arc through a middle point.
  Host.ToolClick({150, 50});
  EXPECT_EQ(tool->Hint(), "Укажите конец дуги");
  Host.ToolMove({100, 100});
  ASSERT_TRUE(tool->Preview() && tool->Preview()->IsArc());
  const int before = Snapshots();
  Host.ToolClick({100, 100});
  EXPECT_EQ(Snapshots(), before + 1);
  ASSERT_TRUE(Added()->IsArc());
  const T2DArc& arc = Added()->AsArc();
  // The circle through (100, 0), (150, 50) and (100, 100) has its centre at (100, 50) and the
  // radius 50.
  ExpectPoint(arc.Center, 100, 50);
  EXPECT_LT(arc.DistanceToPoint({150, 50}), 1e-6);
  ExpectPoint(arc.Pos1, 100, 0);
  ExpectPoint(arc.Pos2, 100, 100);
  // Closing before the next middle point: a straight line.
  Host.Panel.MenuItem("Замкнуть")->Click();
  // The chain is closed in arc mode, but as no middle point was given the piece is a plain line.
  // The mode itself stays, as the hint for the next start shows.
  EXPECT_EQ(Snapshots(), before + 2);
  ExpectLine(Added(), {100, 100}, {0, 0});
  EXPECT_FALSE(tool->ChainStarted());
  EXPECT_EQ(tool->Hint(), "Укажите начало дуги");
}

TEST_F(ShapeToolsTest, PolylineCollinearArcPointsGiveNothing) {
  auto* tool = Start<TAddSequenceSubAction>(&TContourEditorAction::AddSequence);
  Button("Дуга")->Click();
  Host.ToolClick({0, 0});
  Host.ToolClick({50, 0});
  Host.ToolMove({100, 0});
  // Three points on one line have no circle through them, so there is no preview and the click
  // below adds nothing. The tool goes on waiting for another end point.
  EXPECT_FALSE(tool->Preview());
  const int before = Snapshots();
  Host.ToolClick({100, 0});
  EXPECT_EQ(Snapshots(), before);
  EXPECT_EQ(Elements(), 0);
  EXPECT_EQ(tool->Hint(), "Укажите конец дуги");
  // The mode is stored.
  tool->Finish();
  // Settings go into a node named after the tool's class when the tool finishes, so it has to be
  // finished before the node is read.
  TXmlNode node = Host.Storage.NodeByName("TAddSequenceSubAction", false);
  ASSERT_TRUE(node);
  // The default of -1 cannot pass for a stored mode, so a missing key fails the check.
  EXPECT_EQ(node.ReadInteger("Mode", -1), 1);
  tool = Start<TAddSequenceSubAction>(&TContourEditorAction::AddSequence);
  EXPECT_EQ(tool->Mode(), asmArc);
  EXPECT_TRUE(Button("Дуга")->Checked);
  EXPECT_FALSE(Button("Линия")->Checked);
}

// ---- Polygon ----

TEST_F(ShapeToolsTest, PolygonFieldCorrections) {
  Start<TAddPolygonSubAction>(&TContourEditorAction::AddPolygon);
  auto* n = Host.Panel.Integer("N");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->Value, 6);
  EXPECT_FALSE(n->AutoFocus);
  // The cases run in order on one tool. N is raised to at least 3, and a negative D loses its
  // sign. A D near zero becomes 10, which is not the value shown before it, as that was 20.
  struct {
    const char* field;
    double typed;
    double shown;
  } cases[] = {{"N", 1, 3}, {"N", 2, 3}, {"D", -36, 36}, {"D", -20, 20}, {"D", 0.0005, 10}, {"D", 0, 10}};
  for (const auto& c : cases) {
    if (std::string(c.field) == "N") {
      // The table holds doubles for both kinds of field, while N is typed as an integer.
      n->Type(static_cast<int32_t>(c.typed));
      EXPECT_EQ(n->Value, c.shown) << c.typed;
    } else {
      Field("D")->Type(c.typed);
      EXPECT_NEAR(Field("D")->Value, c.shown, Eps) << c.typed;
    }
  }
}

TEST_F(ShapeToolsTest, PolygonInscribedTriangleIsAddedOnTypedDiameterAndAngle) {
  auto* tool = Start<TAddPolygonSubAction>(&TContourEditorAction::AddPolygon);
  EXPECT_TRUE(tool->Inscribed());
  EXPECT_EQ(tool->Hint(), "Укажите центр многоугольника");
  Host.Panel.Integer("N")->Type(3);
  Host.ToolClick({0, 0});
  EXPECT_EQ(tool->Hint(), "Задайте радиус и угол");
  Host.ToolMove({20, 5});
  EXPECT_EQ(tool->Polygon().Count(), 3);
  const int before = Snapshots();
  // D is a diameter, so 60 puts the vertices 30 from the centre.
  Field("D")->Type(60);
  EXPECT_EQ(Snapshots(), before);
  // The second typed value completes the triangle without a click, in one history entry for its
  // three lines.
  Field("Угол")->Type(90);
  EXPECT_EQ(Snapshots(), before + 1);
  ASSERT_EQ(Elements(), 3);
  // Vertices at 90, 210 and 330 degrees. The loop below reads the oldest line first, so the order
  // of adding is checked too.
  const T2DPoint v[] = {{0, 30}, {-25.980762, -15}, {25.980762, -15}};
  for (int k = 0; k < 3; ++k)
    ExpectLine(Added(2 - k), v[k], v[(k + 1) % 3]);
  // The tool is ready for another polygon: the centre is dropped and both typed values are
  // released.
  EXPECT_FALSE(tool->CentreSet());
  EXPECT_FALSE(Field("D")->Fixed);
  EXPECT_FALSE(Field("Угол")->Fixed);
  EXPECT_EQ(tool->Hint(), "Укажите центр многоугольника");
}

TEST_F(ShapeToolsTest, PolygonCircumscribedSquareAndTheStoredKind) {
  auto* tool = Start<TAddPolygonSubAction>(&TContourEditorAction::AddPolygon);
  Button("Описанный многоугольник")->Click();
  EXPECT_FALSE(tool->Inscribed());
  Host.Panel.Integer("N")->Type(4);
  Host.ToolClick({0, 0});
  const int before = Snapshots();
  Field("D")->Type(100);
  Field("Угол")->Type(0);
  EXPECT_EQ(Snapshots(), before + 1);
  ASSERT_EQ(Elements(), 4);
  // D = 100 is the distance between opposite sides. At angle 0 the middle of the closing side is
  // (50, 0), so the first vertex sits at 45 degrees, at (50, 50).
  const T2DPoint v[] = {{50, 50}, {-50, 50}, {-50, -50}, {50, -50}};
  for (int k = 0; k < 4; ++k)
    ExpectLine(Added(3 - k), v[k], v[(k + 1) % 4]);
  // A stored false, or no key in an existing node, starts circumscribed.
  tool->Finish();
  // The default passed is the opposite of the expected value, so a missing key cannot pass for a
  // stored one. The check for true further down does the same.
  EXPECT_FALSE(Host.Storage.NodeByName("TAddPolygonSubAction", false).ReadBool("Inner", true));
  tool = Start<TAddPolygonSubAction>(&TContourEditorAction::AddPolygon);
  EXPECT_FALSE(tool->Inscribed());
  EXPECT_TRUE(Button("Описанный многоугольник")->Checked);
  Button("Вписанный многоугольник")->Click();
  tool->Finish();
  EXPECT_TRUE(Host.Storage.NodeByName("TAddPolygonSubAction", false).ReadBool("Inner", false));
  TXmlNode node = Host.Storage.NodeByName("TAddPolygonSubAction", false);
  // The node has to exist but lack the key. With no node at all the tool starts inscribed, as the
  // triangle test shows.
  node.NodesClear();
  node.WriteInteger("Other", 1);
  tool = Start<TAddPolygonSubAction>(&TContourEditorAction::AddPolygon);
  EXPECT_FALSE(tool->Inscribed());
}

// ---- Rectangle ----

class RectToolTest : public ShapeToolsTest {
protected:
  // The button is clicked after the start, so the wanted mode applies whatever mode was stored
  // before.
  TAddRectSubAction* StartMode(const std::string& button) {
    auto* tool = Start<TAddRectSubAction>(&TContourEditorAction::AddRect);
    Button(button)->Click();
    return tool;
  }
  // The added rectangle's four lines A-B, B-C, C-D, D-A.
  TRectCorners AddedRect() {
    // The corners are the starts of the last four lines, so the rectangle must be the newest thing
    // in the contour. The last line must also end at A, which closes the outline.
    TRectCorners r;
    r.A = Added(3)->AsLine().Pos1;
    r.B = Added(2)->AsLine().Pos1;
    r.C = Added(1)->AsLine().Pos1;
    r.D = Added(0)->AsLine().Pos1;
    EXPECT_LT(Distance2D(Added(0)->AsLine().Pos2, r.A), Eps);
    return r;
  }
};

TEST_F(RectToolTest, DiagonalInEitherDirectionGivesTheSameRectangle) {
  const std::vector<T2DPoint> corners = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  struct {
    // Both drags run against one of the axes, the first leftwards and the second downwards, yet W
    // and H must show positive sizes.
    T2DPoint from, to;
  } drags[] = {{{100, 0}, {0, 50}}, {{0, 50}, {100, 0}}};
  for (const auto& d : drags) {
    auto* tool = Start<TAddRectSubAction>(&TContourEditorAction::AddRect);
    EXPECT_EQ(tool->Mode(), 2);
    EXPECT_EQ(tool->Hint(), "Укажите начало диагонали");
    Host.ToolClick(d.from);
    EXPECT_EQ(tool->Hint(), "Укажите конец диагонали");
    EXPECT_TRUE(Field("W")->Visible && Field("H")->Visible);
    // The angle field stays hidden until both ends of the diagonal are given.
    EXPECT_FALSE(Field("Угол")->Visible);
    Host.ToolMove(d.to);
    EXPECT_NEAR(Field("W")->Value, 100, Eps);
    EXPECT_NEAR(Field("H")->Value, 50, Eps);
    Host.ToolClick(d.to);
    EXPECT_EQ(tool->Stage(), 3);
    EXPECT_EQ(tool->Hint(), "Укажите угол между стороной прямоугольника и осью 0X");
    // The cursor was put on the corner D: the angle starts at 0.
    ExpectSameCorners(tool->Corners(), corners);
    const int before = Snapshots();
    // A click on D confirms the rectangle without turning it.
    Host.ToolClick(tool->Corners().D);
    EXPECT_EQ(Snapshots(), before + 1);
    ExpectSameCorners(AddedRect(), corners);
    EXPECT_EQ(tool->Stage(), 1);
    tool->Finish();
  }
}

TEST_F(RectToolTest, DiagonalTypedSizesJumpToTheAngleStageOnTheCursorsSide) {
  auto* tool = Start<TAddRectSubAction>(&TContourEditorAction::AddRect);
  Host.ToolClick({0, 0});
  // The cursor lies to the lower left of the start. Typed sizes carry no direction, so the
  // rectangle is laid out on this side.
  Host.ToolMove({-30, -20});
  Field("W")->Type(100);
  EXPECT_EQ(tool->Stage(), 2);
  Field("H")->Type(50);
  // The second typed size replaces the click on the diagonal's end; the first one left the stage
  // at 2.
  EXPECT_EQ(tool->Stage(), 3);
  ExpectSameCorners(tool->Corners(), {{0, 0}, {-100, 0}, {-100, -50}, {0, -50}});
  EXPECT_NEAR(Field("W")->Value, 100, Eps);
  EXPECT_NEAR(Field("H")->Value, 50, Eps);
  // The typed angle adds it at once.
  const int before = Snapshots();
  Field("Угол")->Type(0);
  EXPECT_EQ(Snapshots(), before + 1);
  // A typed angle of 0 must not flip the rectangle over to the right of its start.
  ExpectSameCorners(AddedRect(), {{0, 0}, {-100, 0}, {-100, -50}, {0, -50}});
  EXPECT_EQ(tool->Stage(), 1);
}

TEST_F(RectToolTest, TooNarrowRectangleIsRefusedInEveryMode) {
  // Diagonal and centre modes: typed sizes; three points: a height of 0.
  for (const char* mode : {"Прямоугольник по двум точкам", "Прямоугольник по центру и вершине"}) {
    auto* tool = StartMode(mode);
    Host.ToolClick({0, 0});
    Host.ToolMove({10, 10});
    // The narrow width is still taken and the tool reaches stage 3. The refusal comes when the
    // rectangle is about to be added, and the stage stays so that the user can try again.
    Field("W")->Type(0.0005);
    Field("H")->Type(50);
    ASSERT_EQ(tool->Stage(), 3) << mode;
    const int before = Snapshots();
    Host.ToolClick({20, 20});
    EXPECT_EQ(Snapshots(), before) << mode;
    EXPECT_EQ(tool->Hint(), ImpossibleText) << mode;
    EXPECT_EQ(tool->Stage(), 3) << mode;
    tool->Finish();
  }
  auto* tool = StartMode("Прямоугольник по трем точкам");
  Host.ToolClick({0, 0});
  Host.ToolClick({100, 0});
  const int before = Snapshots();
  // The point lies on the base itself, so the height is 0.
  Host.ToolClick({50, 0});
  EXPECT_EQ(Snapshots(), before);
  EXPECT_EQ(tool->Hint(), ImpossibleText);
  EXPECT_EQ(tool->Stage(), 3);
}

TEST_F(RectToolTest, CentreModeWithTypedSizesAndAngle) {
  auto* tool = StartMode("Прямоугольник по центру и вершине");
  EXPECT_EQ(tool->Mode(), 4);
  EXPECT_EQ(tool->Hint(), "Укажите центр прямоугольника");
  Host.ToolClick({0, 0});
  EXPECT_EQ(tool->Hint(), "Укажите вершину прямоугольника");
  Field("W")->Type(40);
  Field("H")->Type(20);
  EXPECT_EQ(tool->Stage(), 3);
  const int before = Snapshots();
  Field("Угол")->Type(90);
  EXPECT_EQ(Snapshots(), before + 1);
  // At angle 0 corner A would be (-20, -10). A quarter turn takes (x, y) to (-y, x), which gives
  // (10, -20), and the other corners follow in the same way.
  ExpectLine(Added(3), {10, -20}, {-10, -20});
  ExpectLine(Added(2), {-10, -20}, {-10, 20});
  ExpectLine(Added(1), {-10, 20}, {10, 20});
  ExpectLine(Added(0), {10, 20}, {10, -20});
}

TEST_F(RectToolTest, ThreePointHeightIsTheDistanceToTheBase) {
  auto* tool = StartMode("Прямоугольник по трем точкам");
  EXPECT_EQ(tool->Mode(), 3);
  // The three-point mode swaps the captions of the height and angle fields.
  EXPECT_EQ(tool->HeightField(), Field("Угол"));
  EXPECT_EQ(tool->AngleField(), Field("H"));
  EXPECT_EQ(tool->Hint(), "Укажите первую точку основания");
  Host.ToolClick({0, 0});
  EXPECT_EQ(tool->Hint(), "Укажите вторую точку основания");
  Host.ToolClick({100, 0});
  EXPECT_EQ(tool->Hint(), "Задайте высоту");
  Host.ToolMove({130, 40});
  // The distance is taken to the base as a segment. The cursor is 30 past its end and 40 above it,
  // so the height is 50; the distance to the endless line would be 40.
  EXPECT_NEAR(Field("H")->Value, 50, Eps);
  EXPECT_NEAR(Field("W")->Value, 100, Eps);
  const TRectCorners r = tool->Corners();
  ExpectPoint(r.A, 0, 0);
  ExpectPoint(r.B, 0, 50);
  ExpectPoint(r.C, 100, 50);
  ExpectPoint(r.D, 100, 0);
  // Below the base the rectangle goes down.
  Host.ToolMove({50, -30});
  // The cursor's side of the base decides the direction. Here its foot falls inside the base, so
  // the height is simply 30.
  ExpectPoint(tool->Corners().B, 0, -30);
  Host.ToolMove({130, 40});
  const int before = Snapshots();
  Host.ToolClick({130, 40});
  EXPECT_EQ(Snapshots(), before + 1);
  ExpectLine(Added(3), {0, 0}, {0, 50});
}

TEST_F(RectToolTest, EscReturnsToStageOneAndTheModeIsStored) {
  auto* tool = StartMode("Прямоугольник по трем точкам");
  Host.ToolClick({0, 0});
  Host.ToolMove({50, 10});
  EXPECT_EQ(Host.Key(KeyEscape), 0);
  // Esc in the middle of a rectangle drops the points given so far, but the tool and its mode
  // stay.
  EXPECT_EQ(Host.Tool<TAddRectSubAction>(), tool);
  EXPECT_EQ(tool->Stage(), 1);
  EXPECT_EQ(tool->Hint(), "Укажите первую точку основания");
  EXPECT_FALSE(Field("W")->Visible);
  EXPECT_EQ(Field("W")->Value, 0);
  // Besides the width, the field that swapped its caption with the height must also be emptied.
  EXPECT_EQ(tool->AngleField()->GetValue(), 0);
  tool->Finish();
  EXPECT_EQ(Host.Storage.NodeByName("TAddRectSubAction", false).ReadInteger("BtnRect2D", -1), 3);
  tool = Start<TAddRectSubAction>(&TContourEditorAction::AddRect);
  EXPECT_EQ(tool->Mode(), 3);
  EXPECT_TRUE(Button("Прямоугольник по трем точкам")->Checked);
  EXPECT_FALSE(Button("Прямоугольник по двум точкам")->Checked);
}

// ---- Ellipse ----

class EllipseToolTest : public ShapeToolsTest {
protected:
  // A line ending at the start of the first axis, for the cursor to snap to.
  void FillContour(T2DElemList& c) override { c.AddLine({-150, 140}, {20 - 30 * std::sqrt(3.0), -20}); }
};

TEST_F(EllipseToolTest, ByAxesTypedAddsThirtyTwoArcs) {
  auto* tool = Start<TAddEllipseArcsSubAction>(&TContourEditorAction::AddEllipse);
  EXPECT_EQ(tool->Way(), 0);
  EXPECT_EQ(tool->Hint(), "Укажите начальную точку первой оси");
  // The click snaps onto the contour line's end: the ellipse is about (20, 10).
  Host.Options.SetCapturePoints(true);
  // The click is about 0.04 away from the end of the contour's line, and capturing puts it exactly
  // there. From (20 - 51.96, -20) half an axis of 60 at 30 degrees leads to the centre (20, 10).
  Host.ToolClick({-32, -20});
  Host.Options.SetCapturePoints(false);
  EXPECT_EQ(tool->Hint(), "Укажите конечную точку первой оси");
  ASSERT_TRUE(Field("W") && Field("Угол") && Field("H"));
  // W and H are whole axes, so 120 and 40 mean semi-axes of 60 and 20.
  Field("W")->Type(120);
  Field("Угол")->Type(30);
  EXPECT_EQ(tool->Hint(), "Укажите конечную точку второй оси");
  EXPECT_TRUE(Field("H")->Visible);
  const int before = Snapshots();
  const int count = Contour().Count();
  Field("H")->Type(40);
  // All 32 arcs share one history entry.
  EXPECT_EQ(Snapshots(), before + 1);
  ASSERT_EQ(Contour().Count(), count + 32);
  const T2DPoint z{20, 10};
  double worst = 0;
  std::vector<const T2DElement*> arcs;
  for (int i = count; i < Contour().Count(); ++i)
    arcs.push_back(Contour().Objects(i));
  for (const T2DElement* e : arcs) {
    ASSERT_TRUE(e->IsArc());
    const T2DArc& a = e->AsArc();
    for (const T2DPoint& p : {a.Pos1, a.Pos2})
      EXPECT_LT(RadialDistance(p, z, 60, 20, Pi / 6), 1e-6);
    // The greatest radial distance along the arc.
    const double s = a.Pos1Angle(), sweep = a.ArcAngle();
    // Samples 65 places from end to end in the arc's own direction; ArcDir true means growing
    // angles. Walking the other way would measure the rest of the circle.
    for (int k = 0; k <= 64; ++k) {
      const double t = s + (a.ArcDir ? 1 : -1) * sweep * k / 64;
      worst = std::max(worst, RadialDistance(PointOnCircle2D(a.Center, a.ArcRadius(), t), z, 60, 20, Pi / 6));
    }
    // End to end: each end meets one end of another arc.
    for (const T2DPoint& p : {a.Pos1, a.Pos2}) {
      int meets = 0;
      for (const T2DElement* o : arcs)
        if (o != e)
          for (const T2DPoint& q : {o->AsArc().Pos1, o->AsArc().Pos2})
            if (Distance2D(p, q) < 1e-9) ++meets;
      EXPECT_EQ(meets, 1);
    }
    // The half turn about the centre maps the set onto itself.
    const T2DPoint h1 = z * 2 - a.Pos1, h2 = z * 2 - a.Pos2;
    // The image of a point p is 2z - p. The ends are compared both ways round, because a turned
    // arc may be stored in the opposite direction.
    const bool turned = std::any_of(arcs.begin(), arcs.end(), [&](const T2DElement* o) {
      const T2DArc& b = o->AsArc();
      return (Distance2D(b.Pos1, h1) < 1e-9 && Distance2D(b.Pos2, h2) < 1e-9) ||
             (Distance2D(b.Pos1, h2) < 1e-9 && Distance2D(b.Pos2, h1) < 1e-9);
    });
    EXPECT_TRUE(turned);
  }
  // The centre plus and minus 60 along 30 degrees, then plus and minus 20 along 120 degrees, in
  // the order of the arcs 28 to 31.
  const T2DPoint vertices[] = {{71.961524, 40}, {-31.961524, -20}, {10, 27.320508}, {30, -7.320508}};
  for (int k = 0; k < 4; ++k)
    EXPECT_LT(arcs[28 + k]->DistanceToPoint(vertices[k]), 1e-5) << k;
  std::cout << "Greatest radial distance of the 32 arcs from the ellipse 60 x 20: " << worst << " mm\n";
  RecordProperty("GreatestRadialDistance", std::to_string(worst));
  // No arc takes the long way round; the flat vertex arcs deviate most.
  EXPECT_LT(worst, 1.0);
  // The tool is ready for the next ellipse.
  EXPECT_EQ(tool->Hint(), "Укажите начальную точку первой оси");
  EXPECT_FALSE(Field("W")->Visible);
}

TEST_F(EllipseToolTest, NearlyEqualAxesGiveACircleAndTinyOnesAreRefused) {
  auto* tool = Start<TAddEllipseArcsSubAction>(&TContourEditorAction::AddEllipse);
  // Build is called directly, without clicks, to give sizes that are hard to point at.
  ASSERT_TRUE(tool->Build({0, 0}, {10, 0}, 40, 40.0008));
  ASSERT_EQ(tool->Preview()->Count(), 1);
  EXPECT_NEAR(tool->Preview()->First()->AsCircle().CirRadius, 40, Eps);
  EXPECT_FALSE(tool->Build({0, 0}, {10, 0}, 40, 0.0009));
  // A failed build also drops the earlier circle, so no stale preview stays next to the error
  // hint.
  EXPECT_FALSE(tool->Preview());
  EXPECT_TRUE(tool->IsError());
  EXPECT_EQ(tool->Hint(), ImpossibleText);
  // The next good build takes the error hint away again.
  ASSERT_TRUE(tool->Build({0, 0}, {10, 0}, 40, 30));
  EXPECT_EQ(tool->Preview()->Count(), 32);
  EXPECT_EQ(tool->Hint(), "Укажите начальную точку первой оси");
}

TEST_F(EllipseToolTest, TurnedCircleAndTheStoredWay) {
  auto* tool = Start<TAddEllipseArcsSubAction>(&TContourEditorAction::AddEllipse);
  Button("Эллипс поворотом окружности")->Click();
  EXPECT_EQ(tool->Way(), 3);
  EXPECT_EQ(tool->Hint(), "Укажите центр окружности");
  Host.ToolClick({0, 0});
  EXPECT_EQ(tool->Hint(), "Укажите диаметр окружности");
  ASSERT_TRUE(Field("Диаметр"));
  EXPECT_TRUE(Field("Диаметр")->Visible);
  EXPECT_FALSE(Field("Угол 1")->Visible);
  Field("Диаметр")->Type(100);
  EXPECT_EQ(tool->Hint(), "Укажите угол между окружностью и плоскостью экрана");
  EXPECT_TRUE(Field("Угол 1")->Visible);
  // A tilt point on the centre's horizontal gives R2 = 0: refused.
  Host.ToolMove({30, 0});
  EXPECT_FALSE(tool->Preview());
  EXPECT_EQ(tool->Hint(), ImpossibleText);
  // The refused click does not move the tool on: the field of the next step stays hidden.
  Host.ToolClick({30, 0});
  EXPECT_FALSE(Field("Угол 2")->Visible);
  Host.ToolClick({0, 25});
  EXPECT_EQ(tool->Hint(), "Укажите угол между большой полуосью и осью 0X");
  EXPECT_TRUE(Field("Угол 2")->Visible);
  Host.ToolMove({10, 10});
  // The accepted tilt of 45 degrees makes the second semi-axis 50 sin 45 = 35.355, which fits the
  // zero size at zero tilt. The cursor at (10, 10) then sets the turn, also 45 degrees.
  EXPECT_NEAR(Field("Угол 1")->Value, 45, Eps);
  EXPECT_NEAR(Field("Угол 2")->Value, 45, Eps);
  EXPECT_NEAR(Field("Диаметр")->Value, 100, Eps);
  ASSERT_TRUE(tool->Preview());
  ASSERT_EQ(tool->Preview()->Count(), 32);
  // Semi-axes 50 at 45 degrees and 35.355 across.
  const T2DElemList& e = *tool->Preview();
  EXPECT_LT(e.Objects(28)->DistanceToPoint({50 / std::sqrt(2.0), 50 / std::sqrt(2.0)}), 1e-6);
  // The shorter semi-axis points to 135 degrees: 35.355 along that direction is (-25, 25).
  EXPECT_LT(e.Objects(30)->DistanceToPoint({-25, 25}), 1e-6);
  const int before = Snapshots();
  Host.ToolClick({10, 10});
  EXPECT_EQ(Snapshots(), before + 1);
  EXPECT_EQ(tool->Hint(), "Укажите центр окружности");
  tool->Finish();
  EXPECT_EQ(Host.Storage.NodeByName("TAddEllipseArcsSubAction", false).ReadInteger("BtnEllipse2D", -1), 3);
  tool = Start<TAddEllipseArcsSubAction>(&TContourEditorAction::AddEllipse);
  EXPECT_EQ(tool->Way(), 3);
  EXPECT_TRUE(Button("Эллипс поворотом окружности")->Checked);
  EXPECT_TRUE(Field("Диаметр"));
}

TEST_F(EllipseToolTest, RectangleWaysByDiagonalAndByCentre) {
  auto* tool = Start<TAddEllipseArcsSubAction>(&TContourEditorAction::AddEllipse);
  Button("Эллипс по диагонали прямоугольника")->Click();
  EXPECT_EQ(tool->Way(), 1);
  EXPECT_EQ(tool->Hint(), "Укажите начальную точку диагонали описанного прямоугольника");
  Host.ToolClick({0, 0});
  EXPECT_EQ(tool->Hint(), "Укажите конечную точку диагонали описанного прямоугольника");
  // Dragged to the lower left: positive sizes, the ellipse lies there.
  Host.ToolMove({-100, -50});
  EXPECT_NEAR(Field("W")->Value, 100, Eps);
  EXPECT_NEAR(Field("H")->Value, 50, Eps);
  Host.ToolClick({-100, -50});
  EXPECT_EQ(tool->Hint(), "Укажите угол между стороной прямоугольника и осью 0X");
  EXPECT_TRUE(Field("Угол")->Visible);
  int before = Snapshots();
  int count = Contour().Count();
  // The cursor waits on the corner D: clicking there keeps the rectangle.
  Host.ToolClick({-100, 0});
  EXPECT_EQ(Snapshots(), before + 1);
  ASSERT_EQ(Contour().Count(), count + 32);
  // The ellipse touches the rectangle from (-100, -50) to (0, 0) at the middles of its sides. Each
  // middle is looked for on all new arcs, so their order does not matter here.
  const T2DPoint v1[] = {{-100, -25}, {0, -25}, {-50, 0}, {-50, -50}};
  for (int k = 0; k < 4; ++k) {
    const T2DPoint& p = v1[k];
    const bool on = std::any_of(Contour().begin() + count, Contour().end(),
                                [&](const T2DElement* e) { return e->DistanceToPoint(p) < 1e-6; });
    EXPECT_TRUE(on) << k;
  }
  EXPECT_EQ(tool->Hint(), "Укажите начальную точку диагонали описанного прямоугольника");

  Button("Эллипс по центру и вершине прямоугольника")->Click();
  EXPECT_EQ(tool->Way(), 2);
  EXPECT_EQ(tool->Hint(), "Укажите центр описанного прямоугольника");
  Host.ToolClick({0, 0});
  Host.ToolMove({50, 25});
  // The clicked vertex is half of each size away from the centre, so (50, 25) gives 100 by 50.
  EXPECT_NEAR(Field("W")->Value, 100, Eps);
  EXPECT_NEAR(Field("H")->Value, 50, Eps);
  Host.ToolClick({50, 25});
  ASSERT_TRUE(tool->Preview());
  // Both counts are taken again because the first ellipse is already in the contour.
  before = Snapshots();
  count = Contour().Count();
  Field("Угол")->Type(90);
  EXPECT_EQ(Snapshots(), before + 1);
  ASSERT_EQ(Contour().Count(), count + 32);
  const T2DElemList& c = Contour();
  // Turned by 90 degrees, the long semi-axis of 50 is vertical. The arcs 28 and 29 hold its ends,
  // and 30 and 31 those of the short one, with 30 a quarter turn on from 28.
  EXPECT_LT(c.Objects(count + 28)->DistanceToPoint({0, 50}), 1e-6);
  EXPECT_LT(c.Objects(count + 29)->DistanceToPoint({0, -50}), 1e-6);
  EXPECT_LT(c.Objects(count + 30)->DistanceToPoint({-25, 0}), 1e-6);
  EXPECT_LT(c.Objects(count + 31)->DistanceToPoint({25, 0}), 1e-6);
}

TEST_F(EllipseToolTest, EscDropsThePreviewAndKeepsTheTool) {
  auto* tool = Start<TAddEllipseArcsSubAction>(&TContourEditorAction::AddEllipse);
  Button("Эллипс по центру и вершине прямоугольника")->Click();
  Host.ToolClick({0, 0});
  Host.ToolMove({40, 10});
  ASSERT_TRUE(tool->Preview());
  EXPECT_EQ(Host.Key(KeyEscape), 0);
  EXPECT_EQ(Host.Tool<TAddEllipseArcsSubAction>(), tool);
  EXPECT_FALSE(tool->Preview());
  EXPECT_FALSE(Field("W")->Visible);
  // The chosen way outlives Esc: the hint asks for the rectangle's centre again, not for the start
  // of an axis.
  EXPECT_EQ(tool->Hint(), "Укажите центр описанного прямоугольника");
}

} // namespace
} // namespace orv
