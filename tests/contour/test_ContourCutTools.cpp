/*
 * Checks contour cutting twice over: first the free geometry functions on hand-built elements,
 * then the editor tools driven by simulated moves, clicks and panel input. The geometry tests pass
 * elements and points straight in and compare the returned pieces with coordinates worked out by
 * hand. The tool tests go through a fixture that fills the host's contour, starts the editor and
 * notes the history length, so each can check both the resulting elements and how many undo steps
 * were added. Element order matters in both halves, since results are looked up by index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "ContourEditorTestHost.h"
#include "contour/ContourCutTools.h"

namespace orv {
namespace {

using test::TContourEditorTestHost;

// Absolute tolerance for each coordinate. Expected values such as roots are computed in double, so
// exact comparison would be too strict.
constexpr double Eps = 1e-3;

// Both coordinates are checked with EXPECT, so a wrong point reports x and y together; the text
// says which point of the element it was.
void ExpectPoint(const T2DPoint& p, double x, double y, const std::string& what = "") {
  EXPECT_NEAR(p.x, x, Eps) << what;
  EXPECT_NEAR(p.y, y, Eps) << what;
}

// The ends are compared in order, so the same line running the other way fails. The ASSERT leaves
// just this helper: after a null or wrong element the calling test goes on.
void ExpectLine(const T2DElement* e, double x1, double y1, double x2, double y2) {
  ASSERT_TRUE(e && e->IsLine());
  ExpectPoint(e->AsLine().Pos1, x1, y1, "start");
  ExpectPoint(e->AsLine().Pos2, x2, y2, "end");
}

// An arc from p1 to p2 about c in the given direction (true: counter-clockwise).
void ExpectArc(const T2DElement* e, const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& c, bool ccw) {
  // Must come before AsArc, so that a null or another kind of element ends the helper here.
  ASSERT_TRUE(e && e->IsArc());
  const T2DArc& a = e->AsArc();
  ExpectPoint(a.Pos1, p1.x, p1.y, "start");
  ExpectPoint(a.Pos2, p2.x, p2.y, "end");
  ExpectPoint(a.Center, c.x, c.y, "centre");
  // Two arcs share the same ends and centre, for example the upper and lower half of a circle; the
  // direction alone tells them apart.
  EXPECT_EQ(a.ArcDir, ccw);
}

// ---- Geometry ----

TEST(CutPiece, LinePiecesBetweenCrossings) {
  // The second line crosses the first at (30, 0), so the first has two pieces: 0 to 30 and 30 to
  // 100. The point passed to CutPieceAt chooses between them.
  T2DElemList contour;
  T2DLine* line = contour.AddLine(0, 0, 100, 0);
  contour.AddLine(30, -10, 30, 10);
  // Both results are reused by the calls below. The second call must leave the remainder null
  // although the first one filled it, so CutPieceResult has to reset what it does not set.
  std::unique_ptr<T2DElement> shortened, remainder;

  auto start = CutPieceAt(*line, contour, {10, 0});
  ExpectLine(start.get(), 0, 0, 30, 0);
  // False means that something of the element is left. What lies before the piece comes back as
  // the shortened element, what lies after it as the remainder; here the piece begins at the
  // line's start, so there is just a remainder.
  EXPECT_FALSE(CutPieceResult(*line, *start, shortened, remainder));
  EXPECT_FALSE(shortened); // the line goes
  ExpectLine(remainder.get(), 30, 0, 100, 0);

  auto end = CutPieceAt(*line, contour, {60, 0});
  ExpectLine(end.get(), 30, 0, 100, 0);
  EXPECT_FALSE(CutPieceResult(*line, *end, shortened, remainder));
  ExpectLine(shortened.get(), 0, 0, 30, 0);
  EXPECT_FALSE(remainder);

  // Nothing crosses: the piece is the whole line, which goes whole.
  T2DElemList alone;
  alone.AddLine(0, 0, 100, 0);
  auto whole = CutPieceAt(*alone.First(), alone, {60, 0});
  ExpectLine(whole.get(), 0, 0, 100, 0);
  EXPECT_TRUE(CutPieceResult(*alone.First(), *whole, shortened, remainder));
}

// The radius is 50, so the lines at x = 30 and x = -30 cross the arc at y = sqrt(2500 - 900) = 40.
// The point (0, 50) lies between these crossings, and an arc is left on either side.
TEST(CutPiece, MiddlePieceOfAnArcLeavesBothSides) {
  T2DElemList contour;
  T2DArc* arc = contour.AddArc({50, 0}, {-50, 0}, {0, 0}, true); // the upper half
  contour.AddLine(30, 0, 30, 60);
  contour.AddLine(-30, 0, -30, 60);
  auto piece = CutPieceAt(*arc, contour, {0, 50});
  ASSERT_TRUE(piece && piece->IsArc());
  ExpectPoint(piece->AsArc().Pos1, 30, 40);
  ExpectPoint(piece->AsArc().Pos2, -30, 40);
  std::unique_ptr<T2DElement> shortened, remainder;
  EXPECT_FALSE(CutPieceResult(*arc, *piece, shortened, remainder));
  ExpectArc(shortened.get(), {50, 0}, {30, 40}, {0, 0}, true);
  ExpectArc(remainder.get(), {-30, 40}, {-50, 0}, {0, 0}, true);
}

// The line crosses at (10, 0) and (-10, 0). A circle has no ends, so what is left is one arc: it
// comes back as the shortened element, with the piece's ends in the same order and the direction
// reversed.
TEST(CutPiece, CircleCrossedTwiceLeavesTheComplementaryArc) {
  T2DElemList contour;
  T2DCircle* circle = contour.AddCircle(0, 0, 10);
  contour.AddLine(-20, 0, 20, 0);
  auto piece = CutPieceAt(*circle, contour, {0, 10});
  ExpectArc(piece.get(), {10, 0}, {-10, 0}, {0, 0}, true); // the upper half
  std::unique_ptr<T2DElement> shortened, remainder;
  EXPECT_FALSE(CutPieceResult(*circle, *piece, shortened, remainder));
  ExpectArc(shortened.get(), {10, 0}, {-10, 0}, {0, 0}, false); // the lower half, clockwise

  // Crossed once (a tangent) or not at all: the whole circle.
  for (const double y : {10.0, 30.0}) {
    // At y = 10 the line touches the circle in the single point (0, 10); at y = 30 it misses it.
    // One point cannot bound a piece of a closed curve, so both cases behave alike.
    T2DElemList once;
    T2DCircle* c = once.AddCircle(0, 0, 10);
    once.AddLine(-20, y, 20, y);
    auto all = CutPieceAt(*c, once, {0, -10});
    ASSERT_TRUE(all && all->IsCircle()) << y;
    EXPECT_TRUE(CutPieceResult(*c, *all, shortened, remainder)) << y;
  }
  // Ellipses are not supported by the cut: no piece comes back.
  T2DEllipse ellipse({0, 0}, 20, 10, 0);
  EXPECT_FALSE(CutPieceAt(ellipse, contour, {20, 0}));
}

TEST(DivideElement, LineArcAndCircle) {
  // Only the address counts: every part has to carry the Data pointer of the element it came from.
  int marker = 0;
  T2DLine line({0, 0}, {90, 0});
  line.Data = &marker;
  T2DElemList parts;
  EXPECT_EQ(DivideElement(line, 3, 0, parts), 3);
  ExpectLine(parts.Objects(0), 0, 0, 30, 0);
  ExpectLine(parts.Objects(1), 30, 0, 60, 0);
  ExpectLine(parts.Objects(2), 60, 0, 90, 0);
  for (const T2DElement* e : parts)
    EXPECT_EQ(e->Data, &marker);
  T2DPointList points;
  // Three parts have four division points, because both ends of the line are included.
  ASSERT_TRUE(DivisionPoints(line, 3, 0, points));
  ASSERT_EQ(points.Count(), 4);

  T2DArc arc({10, 0}, {0, 10}, {0, 0}, true);
  T2DElemList arcs;
  EXPECT_EQ(DivideElement(arc, 2, 0, arcs), 2);
  // The middle of the quarter arc is at 45 degrees, where both coordinates are 10 / sqrt(2), about
  // 7.071.
  const double h = 10 / std::sqrt(2.0);
  ExpectArc(arcs.Objects(0), {10, 0}, {h, h}, {0, 0}, true);
  ExpectArc(arcs.Objects(1), {h, h}, {0, 10}, {0, 0}, true);
  // A clockwise arc is divided along its own direction.
  T2DArc cw({0, 10}, {10, 0}, {0, 0}, false);
  T2DElemList cws;
  EXPECT_EQ(DivideElement(cw, 2, 0, cws), 2);
  ExpectArc(cws.Objects(0), {0, 10}, {h, h}, {0, 0}, false);

  T2DCircle circle(10);
  circle.Data = &marker;
  T2DElemList quarters;
  // The start angle is in radians. With pi / 2 the first quarter begins at (0, 10) and the others
  // follow counter-clockwise.
  EXPECT_EQ(DivideElement(circle, 4, std::numbers::pi / 2, quarters), 4);
  // The first point is repeated at the end so that ring[i + 1] also holds for the last quarter.
  const T2DPoint ring[] = {{0, 10}, {-10, 0}, {0, -10}, {10, 0}, {0, 10}};
  for (int i = 0; i < 4; ++i) {
    ExpectArc(quarters.Objects(i), ring[i], ring[i + 1], {0, 0}, true);
    EXPECT_EQ(quarters.Objects(i)->Data, &marker);
  }
  EXPECT_FALSE(DivisionPoints(line, 0, 0, points)); // never a division by zero
}

TEST(CutBetweenPoints, LineAndArcCases) {
  const T2DLine line({0, 0}, {100, 0});
  // Points off the line act as its nearer end: from -10 and 40 the stretch 0 to 40 goes and 40 to
  // 100 stays. With both points outside, the result is false and there are no pieces. Two equal
  // points remove nothing but still split the line, so that case counts as a cut.
  struct TCase {
    const char* name;
    T2DPoint p1, p2;
    bool cut;
    std::vector<std::pair<double, double>> pieces; // x ranges
  } cases[] = {
      {"in order", {30, 0}, {70, 0}, true, {{0, 30}, {70, 100}}},
      {"reversed", {70, 0}, {30, 0}, true, {{0, 30}, {70, 100}}},
      {"both outside", {-10, 0}, {120, 0}, false, {}},
      {"one outside", {-10, 0}, {40, 0}, true, {{40, 100}}},
      {"same place", {40, 0}, {40, 0}, true, {{0, 40}, {40, 100}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    T2DElemList out;
    EXPECT_EQ(CutBetweenPoints(line, c.p1, c.p2, out), c.cut);
    // Stops here on a wrong count, since the loop below indexes the expected pieces by the same i.
    ASSERT_EQ(out.Count(), int(c.pieces.size()));
    for (int i = 0; i < out.Count(); ++i)
      ExpectLine(out.Objects(i), c.pieces[i].first, 0, c.pieces[i].second, 0);
  }

  const T2DArc arc({50, 0}, {-50, 0}, {0, 0}, true);
  T2DElemList out;
  // The points are given against the arc's direction, yet the pieces come out in the arc's own
  // order, the one at its start first.
  EXPECT_TRUE(CutBetweenPoints(arc, {-30, 40}, {30, 40}, out));
  ASSERT_EQ(out.Count(), 2);
  ExpectArc(out.Objects(0), {50, 0}, {30, 40}, {0, 0}, true);
  ExpectArc(out.Objects(1), {-30, 40}, {-50, 0}, {0, 0}, true);
  // The point (60, 0) lies beyond the start (50, 0), so the stretch from the start to (30, 40)
  // goes and one arc remains.
  T2DElemList one;
  EXPECT_TRUE(CutBetweenPoints(arc, {30, 40}, {60, 0}, one)); // the other point is off, near the start
  ASSERT_EQ(one.Count(), 1);
  ExpectArc(one.Objects(0), {30, 40}, {-50, 0}, {0, 0}, true);
}

TEST(CrossedBy, ACircleMustMeetTwice) {
  // The circle has radius 30 about the origin: the first line crosses it at x = -30 and x = 30,
  // the second touches it at (30, 0), the third stays clear of it.
  T2DCircle circle(30);
  const T2DLine through({-40, 0}, {40, 0}), tangent({30, -5}, {30, 5}), apart({0, 50}, {10, 50});
  EXPECT_TRUE(CrossedBy(circle, through));
  EXPECT_FALSE(CrossedBy(circle, tangent));
  EXPECT_FALSE(CrossedBy(circle, apart));
  const T2DLine cutter({30, -10}, {30, 10});
  EXPECT_TRUE(CrossedBy(cutter, through)); // a line once is enough
  // An element does not count as crossed by itself, so a search over a whole contour need not
  // leave out the cutting element first.
  EXPECT_FALSE(CrossedBy(cutter, cutter));
}

TEST(CropToBoundary, TrimsOrExtendsForEveryKindPair) {
  const T2DLine wall({50, -100}, {50, 100});
  T2DCircle ring(30);
  struct TCase {
    const char* name;
    // The crop is wrapped in a function so that it runs inside the loop, under the trace with the
    // case's name. The wall and the ring are captured by reference and outlive the loop.
    std::function<std::unique_ptr<T2DElement>()> crop;
    std::function<void(const T2DElement*)> check;
  } cases[] = {
      {"trimmed line keeps the cursor's side",
       [&] {
         // The point marks what stays, the opposite of CutPieceAt, where it marks what goes. The
         // wall meets the line at x = 50 and the cursor is at 80, so 50 to 100 is kept.
         return CropToBoundary(T2DLine({0, 0}, {100, 0}), wall, {80, 0});
       },
       [](const T2DElement* e) { ExpectLine(e, 50, 0, 100, 0); }},
      {"line extended to a line",
       [&] {
         return CropToBoundary(T2DLine({0, 20}, {40, 20}), wall, {20, 20});
       },
       [](const T2DElement* e) { ExpectLine(e, 0, 20, 50, 20); }},
      {"line inside a circle extended both ways",
       [&] {
         return CropToBoundary(T2DLine({0, 0}, {10, 0}), ring, {5, 0});
       },
       [](const T2DElement* e) { ExpectLine(e, -30, 0, 30, 0); }},
      {"line outside a circle extended to the nearer crossing",
       [&] {
         // The ring is met at x = 30 and x = -30 when the line is prolonged. Just the start moves,
         // from 40 to 30; the end at 60 stays.
         return CropToBoundary(T2DLine({40, 0}, {60, 0}), ring, {50, 0});
       },
       [](const T2DElement* e) { ExpectLine(e, 30, 0, 60, 0); }},
      {"arc extended to a line, at the cursor's end",
       [&] {
         // The arc has radius 40 and x = 20 gives y = sqrt(1600 - 400) = sqrt(1200), about 34.64.
         // The cursor is near the start (0, 40), so the start moves back along the circle and the
         // end stays.
         return CropToBoundary(T2DArc({0, 40}, {-40, 0}, {0, 0}, true), T2DLine({20, -100}, {20, 100}), {5, 40});
       },
       [](const T2DElement* e) {
         ExpectArc(e, {20, std::sqrt(1200.0)}, {-40, 0}, {0, 0}, true);
       }},
      {"arc extended to a circle",
       [&] {
         // Subtracting the two circle equations gives 80y + 1600 = -1200, so y = -35 and x =
         // -sqrt(1600 - 1225) = -sqrt(375), about -19.36. The cursor is near the end (-40, 0), so
         // it is the end that moves on, counter-clockwise, to the first crossing.
         T2DCircle boundary(20);
         boundary.Center = {0, -40};
         return CropToBoundary(T2DArc({0, 40}, {-40, 0}, {0, 0}, true), boundary, {-39, 1});
       },
       [](const T2DElement* e) {
         ExpectArc(e, {0, 40}, {-std::sqrt(375.0), -35}, {0, 0}, true);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto crop = c.crop();
    c.check(crop.get());
  }
  // Concentric circles never meet: no crop.
  EXPECT_FALSE(CropToBoundary(T2DArc({0, 40}, {-40, 0}, {0, 0}, true), T2DCircle(10), {0, 40}));
}

// ---- The tools in the editor ----

class CutToolsTest : public ::testing::Test {
protected:
  void SetUp() override { Host.HookStorage(); }
  void TearDown() override { Host.Free(); }

  // The contour is filled before the editor starts, and the history length is read afterwards, so
  // steps made by the start itself are not counted by NewSnapshots.
  TContourEditorAction* Edit(const std::function<void(T2DElemList&)>& fill) {
    Host.SetContour(fill);
    TContourEditorAction* e = Host.Start();
    Snapshots = e->EditContour()->HistoryCount();
    return e;
  }
  // Refers to the running editor's contour, so a reference must not be kept across Host.Free().
  TEditedContour& Contour() const { return *Host.Editor->EditContour(); }
  int NewSnapshots() const { return Contour().HistoryCount() - Snapshots; }

  TContourEditorTestHost Host;
  int Snapshots = 0;
};

TEST_F(CutToolsTest, DeletePieceShortensOrKeepsTheRemainderAtTheEnd) {
  struct TCase {
    T2DPoint click;
    std::function<void(const TEditedContour&)> check;
  } cases[] = {
      {{10, 0},
       [](const TEditedContour& c) {
         ASSERT_EQ(c.Count(), 2);
         ExpectLine(c.Objects(0), 30, -10, 30, 10);
         // The part before the crossing went, so the original line is gone and the crossing line
         // has moved up to index 0.
         ExpectLine(c.Last(), 30, 0, 100, 0); // a new last element
       }},
      {{60, 0},
       [](const TEditedContour& c) {
         ASSERT_EQ(c.Count(), 2);
         ExpectLine(c.Objects(0), 0, 0, 30, 0); // the line itself shortened
       }},
  };
  for (const TCase& c : cases) {
    // Also runs before the first Edit, so Free has to cope with a host that has not been started.
    Host.Free();
    TContourEditorAction* e = Edit([](T2DElemList& l) {
      l.AddLine(0, 0, 100, 0);
      l.AddLine(30, -10, 30, 10);
    });
    auto* tool = dynamic_cast<TCutElemSubAction*>(e->CutElemAuto());
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->Hint(), "Укажите элемент для удаления");
    EXPECT_EQ(tool->Cursor(), acPicker);
    // The move comes first because the tool works out the piece under the cursor while moving;
    // CutPart is checked before anything is changed.
    Host.ToolMove(c.click);
    ASSERT_TRUE(tool->CutPart());
    Host.ToolClick(c.click);
    c.check(Contour());
    EXPECT_EQ(NewSnapshots(), 1);
    EXPECT_TRUE(Host.Tool<TCutElemSubAction>()); // the tool stays
  }
}

TEST_F(CutToolsTest, DeletePieceOfACircleAndOfLonelyElements) {
  TContourEditorAction* e = Edit([](T2DElemList& l) {
    l.AddCircle(0, 0, 10);
    l.AddLine(-20, 0, 20, 0);
    l.AddLine(0, 100, 50, 100);
  });
  e->CutElemAuto();
  Host.ToolClick({0, 10});
  ASSERT_EQ(Contour().Count(), 3);
  // The arc takes the circle's place in the contour, at index 0, and the count stays 3.
  ExpectArc(Contour().Objects(0), {10, 0}, {-10, 0}, {0, 0}, false);
  EXPECT_EQ(NewSnapshots(), 1);
  Host.ToolClick({20, 100}); // nothing crosses it: it goes whole
  EXPECT_EQ(Contour().Count(), 2);
  EXPECT_EQ(NewSnapshots(), 2);
}

TEST_F(CutToolsTest, CircleCrossedOnceGoesWholeAndAuxiliaryLinesAreNeverCut) {
  TContourEditorAction* e = Edit([](T2DElemList& l) {
    l.AddCircle(0, 0, 10);
    // Touches the circle at (0, 10) only, so there is no piece to cut out and the circle goes as a
    // whole.
    l.AddLine(-20, 10, 20, 10);
  });
  e->AuxContour()->Add(std::make_unique<TAuxLine>(T2DPoint{-100, -50}, T2DPoint{100, -50}));
  auto* tool = dynamic_cast<TCutElemSubAction*>(e->CutElemAuto());
  // The cursor is exactly on the auxiliary line and still no piece is offered; the click that
  // follows adds no undo step.
  Host.ToolMove({0, -50});
  EXPECT_FALSE(tool->CutPart());
  Host.ToolClick({0, -50});
  EXPECT_EQ(e->AuxContour()->Count(), 1);
  EXPECT_EQ(NewSnapshots(), 0);
  Host.ToolClick({-10, 0});
  ASSERT_EQ(Contour().Count(), 1);
  EXPECT_TRUE(Contour().First()->IsLine());
  EXPECT_EQ(NewSnapshots(), 1);
}

TEST_F(CutToolsTest, DivideALineInPartsOrMarkItsPoints) {
  int marker = 0;
  TContourEditorAction* e = Edit([](T2DElemList& l) { l.AddLine(0, 0, 90, 0); });
  Contour().First()->Data = &marker;
  auto* tool = dynamic_cast<TCutElemNPartsSubAction*>(e->CutElemNParts());
  ASSERT_TRUE(tool);
  auto* count = Host.Panel.Integer("Количество частей");
  ASSERT_TRUE(count);
  // With nothing stored, the tool starts with 6 parts and in the mode that only marks points.
  EXPECT_EQ(count->Value, 6);
  EXPECT_TRUE(Host.Panel.Button("Отметить только точки разбиения")->Checked);
  EXPECT_FALSE(Host.Panel.Float("Угол")->Visible);
  count->Type(1); // below 2 is made 2
  EXPECT_EQ(count->Value, 2);
  count->Type(3);

  // Points mode: four binding points, no step.
  Host.ToolClick({45, 0});
  const T2DPointList& points = e->BindPoints2D();
  ASSERT_EQ(points.Count(), 4);
  int i = 0;
  for (const T2DPoint& p : points)
    ExpectPoint(p, 30.0 * i++, 0);
  EXPECT_EQ(NewSnapshots(), 0);
  EXPECT_EQ(Contour().Count(), 1);

  // The count typed earlier survives the change of mode: the next click makes three parts.
  Host.Panel.Button("Разбить элемент на N частей")->Click();
  EXPECT_TRUE(tool->DivideMode());
  Host.ToolClick({45, 0});
  ASSERT_EQ(Contour().Count(), 3);
  ExpectLine(Contour().Objects(0), 0, 0, 30, 0);
  ExpectLine(Contour().Objects(1), 30, 0, 60, 0);
  ExpectLine(Contour().Objects(2), 60, 0, 90, 0);
  for (const T2DElement* p : Contour())
    EXPECT_EQ(p->Data, &marker);
  EXPECT_EQ(NewSnapshots(), 1);
}

TEST_F(CutToolsTest, DivideACircleAsksItsStartAngle) {
  TContourEditorAction* e = Edit([](T2DElemList& l) { l.AddCircle(0, 0, 10); });
  auto* tool = dynamic_cast<TCutElemNPartsSubAction*>(e->CutElemNParts());
  Host.Panel.Button("Разбить элемент на N частей")->Click();
  Host.Panel.Integer("Количество частей")->Type(4);
  // For a circle the first click just picks it. The tool then waits for the angle, with the count
  // locked, and the contour is unchanged.
  Host.ToolClick({10, 0});
  EXPECT_EQ(tool->PointNum(), 1);
  EXPECT_EQ(tool->Hint(), "Укажите начальный угол разбиения");
  EXPECT_EQ(tool->Cursor(), acPointer);
  auto* angle = Host.Panel.Float("Угол");
  EXPECT_TRUE(angle->Visible);
  EXPECT_TRUE(Host.Panel.Integer("Количество частей")->Fixed);
  EXPECT_EQ(NewSnapshots(), 0);
  // Seen from the centre, (0, -20) is at 270 degrees. The panel works in degrees, while
  // DivideElement takes radians.
  Host.ToolMove({0, -20}); // the angle follows the cursor
  EXPECT_NEAR(angle->Value, 270, 1e-6);
  angle->Type(90); // divides at once
  ASSERT_EQ(Contour().Count(), 4);
  const T2DPoint ring[] = {{0, 10}, {-10, 0}, {0, -10}, {10, 0}, {0, 10}};
  for (int i = 0; i < 4; ++i)
    ExpectArc(Contour().Objects(i), ring[i], ring[i + 1], {0, 0}, true);
  EXPECT_EQ(NewSnapshots(), 1);
  // After dividing, the tool is back at choosing an element and the angle field is hidden again.
  EXPECT_EQ(tool->PointNum(), 0);
  EXPECT_FALSE(angle->Visible);
}

TEST_F(CutToolsTest, StoredCountBelowTwoIsCorrectedOnLoad) {
  for (const int stored : {0, 1, -5}) {
    SCOPED_TRACE(stored);
    Host.Free();
    // The node has to be filled before Edit and CutElemNParts, because the tool reads its settings
    // when it starts.
    TXmlNode node = Host.Storage.NodeByName("TCutElemNPartsSubAction", true);
    node.NodesClear();
    node.WriteBool("Mode", true, false);
    node.WriteInteger("Count", stored, 6);
    TContourEditorAction* e = Edit([](T2DElemList& l) { l.AddLine(0, 0, 90, 0); });
    auto* tool = dynamic_cast<TCutElemNPartsSubAction*>(e->CutElemNParts());
    EXPECT_TRUE(tool->DivideMode());
    EXPECT_EQ(Host.Panel.Integer("Количество частей")->Value, 2);
    Host.ToolClick({45, 0});
    // The corrected count is used for the division too, not just shown: 0 to 90 is split at 45.
    ASSERT_EQ(Contour().Count(), 2);
    ExpectLine(Contour().Objects(0), 0, 0, 45, 0);
    EXPECT_EQ(NewSnapshots(), 1);
    Host.Editor->FinishChild();
    EXPECT_FALSE(Host.Panel.Integer("Количество частей")); // the field goes with the tool
    // Ending the tool writes the corrected 2 back. The default of -1 would show up if the key were
    // missing.
    EXPECT_EQ(Host.Storage.NodeByName("TCutElemNPartsSubAction", false).ReadInteger("Count", -1), 2);
  }
}

TEST_F(CutToolsTest, TwoPointsCutALine) {
  struct TCase {
    const char* name;
    // The x of the two clicks. They are made 3 above and 3 below the line, so the tool has to
    // project them.
    double x1, x2;
    int pieces;
  } cases[] = {{"in order", 30, 70, 2}, {"reversed", 70, 30, 2}, {"outside", -10, 120, 1}, {"same", 40, 40, 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Host.Free();
    TContourEditorAction* e = Edit([](T2DElemList& l) { l.AddLine(0, 0, 100, 0); });
    auto* tool = dynamic_cast<TCutElem2Points*>(e->CutElem2Points());
    EXPECT_EQ(tool->Hint(), "Укажите элемент");
    Host.ToolClick({50, 0});
    EXPECT_EQ(tool->Hint(), "Укажите первую точку");
    Host.ToolClick({c.x1, 3}); // projected onto the line
    EXPECT_EQ(tool->Hint(), "Укажите вторую точку");
    Host.ToolClick({c.x2, -3});
    EXPECT_EQ(tool->PointNum(), 0);
    ASSERT_EQ(Contour().Count(), c.pieces);
    // One piece means the untouched line: both points fell outside it, so nothing is cut and no
    // undo step is made.
    if (c.pieces == 1) {
      ExpectLine(Contour().First(), 0, 0, 100, 0);
      EXPECT_EQ(NewSnapshots(), 0);
      continue;
    }
    // The pieces do not depend on the order of the clicks. For 40 and 40 both bounds are 40, and
    // the line is split there with nothing removed, which still counts as one step.
    const double lo = std::min(c.x1, c.x2), hi = std::max(c.x1, c.x2);
    ExpectLine(Contour().Objects(0), 0, 0, lo, 0);
    ExpectLine(Contour().Objects(1), hi, 0, 100, 0);
    EXPECT_EQ(NewSnapshots(), 1);
  }
}

TEST_F(CutToolsTest, TwoPointsSplitACircleAndOfferBothArcs) {
  TContourEditorAction* e = Edit([](T2DElemList& l) {
    l.AddCircle(0, 0, 10);
    l.AddLine(50, 50, 60, 50);
  });
  auto* tool = dynamic_cast<TCutElem2Points*>(e->CutElem2Points());
  Host.ToolClick({0, 10});
  // Clicks off the circle are carried to it along the radius: (20, 0) becomes (10, 0) and (-20, 0)
  // becomes (-10, 0).
  Host.ToolClick({20, 0});
  Host.ToolClick({-20, 0});
  EXPECT_EQ(tool->PointNum(), 3);
  EXPECT_EQ(tool->Hint(), "Укажите, какую дугу оставить");
  // The circle leaves the contour as soon as the second point is given, as a step of its own; each
  // arc placed later adds another.
  ASSERT_EQ(Contour().Count(), 1); // the circle went
  EXPECT_EQ(NewSnapshots(), 1);
  ASSERT_TRUE(tool->Arc1() && tool->Arc2());
  Host.ToolMove({0, -12});
  EXPECT_TRUE(tool->CurArc1()); // the clockwise arc below
  Host.ToolClick({0, -12});
  ASSERT_EQ(Contour().Count(), 2);
  ExpectArc(Contour().Last(), {10, 0}, {-10, 0}, {0, 0}, false);
  EXPECT_EQ(NewSnapshots(), 2);
  EXPECT_EQ(tool->PointNum(), 4);
  ASSERT_TRUE(tool->Arc2()); // the other arc is still on offer
  // The same spot below the circle now places the upper arc, since it is the one still on offer.
  Host.ToolClick({0, -12});
  ASSERT_EQ(Contour().Count(), 3);
  ExpectArc(Contour().Last(), {10, 0}, {-10, 0}, {0, 0}, true);
  EXPECT_EQ(NewSnapshots(), 3);
  EXPECT_EQ(tool->PointNum(), 0); // reset
  EXPECT_FALSE(tool->Arc1() || tool->Arc2());
}

TEST_F(CutToolsTest, CuttingByACircleSplitsWhatItMeetsTwice) {
  TContourEditorAction* e = Edit([](T2DElemList& l) {
    l.AddCircle(0, 0, 30);
    l.AddLine(-40, 0, 40, 0);
    l.AddLine(30, -5, 30, 5);
  });
  auto* tool = dynamic_cast<TCutElemsByElemSubAction*>(e->CutElemsByElem());
  EXPECT_EQ(tool->Hint(), "Укажите элемент, которым рассечь");
  auto* finish = Host.Panel.MenuItem("Закончить");
  ASSERT_TRUE(finish);
  EXPECT_FALSE(finish->Visible);
  Host.ToolClick({0, 30});
  ASSERT_TRUE(tool->SelectedElem() && tool->SelectedElem()->IsCircle());
  EXPECT_TRUE(finish->Visible);
  // Choosing the cutting element changes nothing yet; the cut is done by this menu item, for all
  // crossed elements in one undo step.
  finish->Click();
  ASSERT_EQ(Contour().Count(), 5);
  EXPECT_TRUE(Contour().Objects(0)->IsCircle());   // the cutting element stays
  ExpectLine(Contour().Objects(1), 30, -5, 30, 5); // met once: alone
  // The crossed line is taken out and its three pieces are added at the end in the line's
  // direction, split at x = -30 and x = 30. That is why the vertical line moved up to index 1.
  ExpectLine(Contour().Objects(2), -40, 0, -30, 0);
  ExpectLine(Contour().Objects(3), -30, 0, 30, 0);
  ExpectLine(Contour().Objects(4), 30, 0, 40, 0);
  EXPECT_EQ(NewSnapshots(), 1);
  EXPECT_FALSE(tool->SelectedElem());
  EXPECT_FALSE(finish->Visible);
}

TEST_F(CutToolsTest, BoundaryTrimsAndExtends) {
  TContourEditorAction* e = Edit([](T2DElemList& l) {
    l.AddLine(50, -100, 50, 100);
    l.AddLine(0, 0, 100, 0);
    l.AddLine(0, 20, 40, 20);
  });
  auto* tool = dynamic_cast<TCutElemByElemSubAction*>(e->CutElemByElem());
  EXPECT_EQ(tool->Hint(), "Укажите элемент - границу");
  // Chooses the boundary at a spot away from the other lines. It stays chosen after a crop, so the
  // two clicks below both use it.
  Host.ToolClick({50, 60});
  ASSERT_TRUE(tool->SeparateElem());
  EXPECT_EQ(tool->Hint(), "Укажите редактируемый элемент. Останется указанная часть");
  EXPECT_TRUE(Host.Panel.MenuItem("Закончить")->Visible);
  Host.ToolMove({80, 0});
  ASSERT_TRUE(tool->CropElem());
  Host.ToolClick({80, 0});
  // A cropped element ends up last in the contour, though this line was second of three. The count
  // stays 3, as the crop replaces the element.
  ExpectLine(Contour().Last(), 50, 0, 100, 0);
  Host.ToolClick({20, 20});
  ExpectLine(Contour().Last(), 0, 20, 50, 20);
  ASSERT_EQ(Contour().Count(), 3);
  EXPECT_EQ(NewSnapshots(), 2);
  // "Закончить" lets a new boundary be chosen.
  Host.Panel.MenuItem("Закончить")->Click();
  EXPECT_FALSE(tool->SeparateElem());
}

TEST_F(CutToolsTest, BoundaryCircleExtendsALineInsideBothWays) {
  TContourEditorAction* e = Edit([](T2DElemList& l) {
    l.AddCircle(0, 0, 30);
    l.AddLine(0, 0, 10, 0);
  });
  e->CutElemByElem();
  // The first click chooses the circle as boundary, the second the line inside it; both ends then
  // move out to the ring, to x = -30 and x = 30.
  Host.ToolClick({0, 30});
  Host.ToolClick({5, 0});
  ASSERT_EQ(Contour().Count(), 2);
  ExpectLine(Contour().Last(), -30, 0, 30, 0);
  EXPECT_EQ(NewSnapshots(), 1);
}

TEST_F(CutToolsTest, DynamicOptionIsOffAtStartAndReadAsTrueByDefault) {
  Edit([](T2DElemList& l) { l.AddLine(0, 0, 10, 0); });
  Host.Editor->CutElemByElem();
  EXPECT_FALSE(Host.Panel.Button("Динамически")->Checked); // no stored node yet
  Host.Editor->FinishChild();
  TXmlNode node = Host.Storage.NodeByName("TCutElemByElemSubAction", false);
  ASSERT_TRUE(node);
  // Reading with a default of true proves that false was really stored when the tool ended.
  EXPECT_FALSE(node.ReadBool("Dynamic", true));
  // The default thus depends on the node: without a node the option is off, with a node that lacks
  // the key it is on.
  node.NodesClear(); // the node without the key
  Host.Editor->CutElemByElem();
  EXPECT_TRUE(Host.Panel.Button("Динамически")->Checked);
}

} // namespace
} // namespace orv
