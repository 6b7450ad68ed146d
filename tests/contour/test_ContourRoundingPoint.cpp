/*
 * Checks the geometry that finds arcs touching an element and passing through a point, then the
 * editor tool that lets a user choose among those arcs. The first tests call the candidate
 * functions directly on single elements and compare the results with numbers that can be worked
 * out by hand. The RoundingToolTest cases send clicks, cursor moves and typed values through a
 * test host, in the order the tool expects: element, then in the second mode a point on it, then
 * the free point, then the arcs. Start notes the contour's element and history counts before the
 * tool runs, and the later checks of added arcs and history steps are differences from those
 * counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "ContourToolTestSupport.h"
#include "contour/ContourRoundingPoint.h"

namespace orv {
namespace {

using test::TContourEditorTestHost;

// Expected coordinates are written with three decimals, so they need this wider tolerance: 50 -
// sqrt(600) is 25.50510..., written as 25.505. Values that come out exact are compared with 1e-9
// or 1e-6 instead.
constexpr double Eps = 1e-3;

// Holds expected coordinates for the circle cases. There y is a magnitude compared with fabs, so
// one entry covers both mirror images about the X axis.
struct TXY {
  double x, y;
};

// The centres of the candidates, each once (candidates come in pairs).
std::vector<T2DPoint> Centres(const T2DElemList& list) {
  std::vector<T2DPoint> result;
  // The step of 2 relies on the two arcs of a pair being neighbours with one shared centre, which
  // ExpectComplementPairs checks.
  for (int i = 0; i < list.Count(); i += 2)
    result.push_back(list.Objects(i)->AsArc().Center);
  return result;
}

// Every candidate is followed by its complement: same ends and centre,
// the other direction, the two together a full turn.
void ExpectComplementPairs(const T2DElemList& list) {
  // An odd count would make Objects(i + 1) run past the end in the last round. ASSERT leaves only
  // this helper; the calling test goes on.
  ASSERT_EQ(list.Count() % 2, 0);
  for (int i = 0; i < list.Count(); i += 2) {
    const T2DArc& a = list.Objects(i)->AsArc();
    const T2DArc& b = list.Objects(i + 1)->AsArc();
    EXPECT_TRUE(a.Pos1 == b.Pos1 && a.Pos2 == b.Pos2 && a.Center == b.Center);
    EXPECT_NE(a.ArcDir, b.ArcDir);
    // With the ends and centre shared, reversing the direction sweeps the rest of the circle, so
    // the angles must add up to 2 pi, for example pi + pi for two half circles.
    EXPECT_NEAR(a.ArcAngle() + b.ArcAngle(), 2 * std::numbers::pi, 1e-9);
  }
}

// Tangent to the circle (e, big) and through p.
void ExpectTangentToCircle(const T2DArc& arc, const T2DPoint& e, double big) {
  // Two circles touch from outside when their centres are big + r apart and from inside when they
  // are |big - r| apart. For big 20 and r 10 that is 30 for the centre (28.929, 7.946) and 10 for
  // (2.5, 9.682).
  const double dist = Distance2D(arc.Center, e), r = arc.ArcRadius();
  EXPECT_TRUE(std::fabs(dist - (big + r)) < Eps || std::fabs(dist - std::fabs(big - r)) < Eps) << dist << " " << r;
}

TEST(RoundingByRadius, LineRaisesASmallRadiusToTheHalfDistance) {
  T2DLine line({0, 0}, {100, 0});
  T2DElemList out;
  double r = 10;
  // The radius is passed by reference and may be changed. A circle that touches the line and
  // reaches a point 30 above it needs a diameter of at least 30, so 10 comes back as 15 and just
  // one centre, hence one pair, remains.
  EXPECT_EQ(RoundingByRadiusCandidates(line, {50, 30}, r, out), 2);
  EXPECT_NEAR(r, 15, 1e-9);
  ExpectComplementPairs(out);
  const T2DArc& a = out.Objects(0)->AsArc();
  EXPECT_NEAR(a.Center.x, 50, Eps);
  EXPECT_NEAR(a.Center.y, 15, Eps);
  EXPECT_TRUE((a.Pos1 == T2DPoint{50, 30}));
  EXPECT_TRUE((a.Pos2 == T2DPoint{50, 0}));
  // The two half circles.
  EXPECT_NEAR(a.ArcAngle(), std::numbers::pi, 1e-6);
}

TEST(RoundingByRadius, LineGivesTwoCentresOnThePointsSide) {
  T2DLine line({0, 0}, {100, 0});
  T2DElemList out;
  double r = 25;
  EXPECT_EQ(RoundingByRadiusCandidates(line, {50, 30}, r, out), 4);
  // Compared exactly: a radius that is already large enough must come back untouched.
  EXPECT_EQ(r, 25);
  ExpectComplementPairs(out);
  const auto c = Centres(out);
  ASSERT_EQ(c.size(), 2u);
  const double x1 = std::min(c[0].x, c[1].x), x2 = std::max(c[0].x, c[1].x);
  // The centres lie at height 25, which is 5 below the point, so they are sqrt(25^2 - 5^2) =
  // 24.495 to either side of x = 50.
  EXPECT_NEAR(x1, 25.505, Eps);
  EXPECT_NEAR(x2, 74.495, Eps);
  for (int i = 0; i < out.Count(); ++i) {
    const T2DArc& a = out.Objects(i)->AsArc();
    EXPECT_NEAR(a.Center.y, 25, Eps);
    EXPECT_TRUE((a.Pos1 == T2DPoint{50, 30}));
    EXPECT_NEAR(a.Pos2.y, 0, 1e-9); // the foot on the line
    EXPECT_NEAR(a.Pos2.x, a.Center.x, 1e-9);
  }
}

TEST(RoundingByRadius, CircleOffersOuterOrInnerCentresByThePoint) {
  T2DCircle circle(20);
  // For the point (35, 0) the centre is 20 + 10 = 30 from the origin and 10 from the point: x =
  // (900 - 100 + 1225) / 70 = 28.929, y = sqrt(900 - x^2) = 7.946. The touch point is the centre
  // scaled by 20/30. For (5, 0) both distances are 10, which gives x = 2.5, and the scale is
  // 20/10.
  struct TCase {
    T2DPoint p;
    TXY centre, touch;
  } cases[] = {
      {{35, 0}, {28.929, 7.946}, {19.286, 5.297}}, // outside: outer centres only
      {{5, 0}, {2.5, 9.682}, {5, 19.365}},         // inside: inner centres only
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.p.x);
    T2DElemList out;
    double r = 10;
    EXPECT_EQ(RoundingByRadiusCandidates(circle, c.p, r, out), 4);
    EXPECT_EQ(r, 10);
    ExpectComplementPairs(out);
    for (int i = 0; i < out.Count(); ++i) {
      const T2DArc& a = out.Objects(i)->AsArc();
      EXPECT_NEAR(a.Center.x, c.centre.x, Eps);
      EXPECT_NEAR(std::fabs(a.Center.y), c.centre.y, Eps);
      // On a circle the arc starts at the touch point and ends at the given point. The line cases
      // above have it the other way round, so code that reads Pos1 and Pos2 must not assume one
      // order for both.
      EXPECT_NEAR(a.Pos1.x, c.touch.x, Eps);
      EXPECT_NEAR(std::fabs(a.Pos1.y), c.touch.y, Eps);
      EXPECT_TRUE(a.Pos2 == c.p);
      EXPECT_NEAR(a.ArcRadius(), 10, 1e-9);
      ExpectTangentToCircle(a, {0, 0}, 20);
    }
    // One above and one below the axis.
    const auto cs = Centres(out);
    // The fabs checks above would also accept the same centre twice; a negative product proves
    // that the two lie on opposite sides.
    EXPECT_LT(cs[0].y * cs[1].y, 0);
  }
}

TEST(RoundingByRadius, ArcUsesItsFullCircleAndOtherKindsGiveNothing) {
  T2DArc arc({20, 0}, {0, 20}, {0, 0}, true); // a quarter of the circle above
  T2DElemList out;
  double r = 10;
  // The touch points are (19.286, 5.297) and (19.286, -5.297). The second is off the quarter arc,
  // yet its pair is counted too, which gives 4 rather than 2.
  EXPECT_EQ(RoundingByRadiusCandidates(arc, {35, 0}, r, out), 4);
  T2DEllipse ellipse({0, 0}, 20, 10, 0);
  // A separate list, because out already holds the four arcs and the check is that an unsupported
  // element adds nothing.
  T2DElemList none;
  EXPECT_EQ(RoundingByRadiusCandidates(ellipse, {35, 0}, r, none), 0);
  EXPECT_EQ(none.Count(), 0);
}

TEST(RoundingByRadius, PointOnTheLineGivesNoZeroLengthArc) {
  T2DLine line({0, 0}, {100, 0});
  // With radius 0 half the distance is 0 as well, so nothing raises it. With radius 10 the circle
  // touches the line at the very point given, so the arc's ends would coincide.
  for (double r : {0.0, 10.0}) {
    T2DElemList out;
    // The call may change its radius argument, so it gets a copy and the failure message still
    // shows the value that was tried.
    double rr = r;
    EXPECT_EQ(RoundingByRadiusCandidates(line, {50, 0}, rr, out), 0) << r;
  }
}

TEST(RoundingByTangent, ArcTouchesTheElementAtThePointAndPassesThePoint) {
  struct TCase {
    const char* name;
    std::unique_ptr<T2DElement> elem;
    T2DPoint t, p;
  };
  // Filled by push_back because the unique_ptr makes TCase move-only, and an initializer list
  // would have to copy its entries.
  std::vector<TCase> cases;
  cases.push_back({"line", std::make_unique<T2DLine>(T2DPoint{0, 0}, T2DPoint{100, 0}), {40, 0}, {60, 20}});
  cases.push_back({"circle outside", std::make_unique<T2DCircle>(20), {20, 0}, {40, 30}});
  cases.push_back({"circle inside", std::make_unique<T2DCircle>(20), {20, 0}, {0, 5}});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    T2DElemList out;
    // ASSERT rather than EXPECT, since Objects(0) below needs a filled list.
    ASSERT_EQ(RoundingByTangentCandidates(*c.elem, c.t, c.p, out), 2);
    ExpectComplementPairs(out);
    const T2DArc& a = out.Objects(0)->AsArc();
    EXPECT_TRUE(a.Pos1 == c.t);
    EXPECT_TRUE(a.Pos2 == c.p);
    // Equal distance to T and to the point fixes the centre on the normal. For T (20, 0) on the
    // circle, the point (40, 30) gives the centre (52.5, 0) with radius 32.5, and the inner point
    // (0, 5) gives (9.375, 0) with radius 10.625.
    EXPECT_NEAR(Distance2D(a.Center, c.p), a.ArcRadius(), 1e-9);
    // The centre lies on the element's normal at t.
    if (c.elem->IsLine())
      EXPECT_NEAR(a.Center.x, c.t.x, 1e-9);
    else
      EXPECT_NEAR(std::fabs(a.Center / c.t), 0, 1e-9); // on the ray through the circle's centre
  }
  // Line (0,0)-(100,0), T (40,0), P (60,20): R = |TP|^2 / (2 * 20) = 20.
  T2DElemList out;
  RoundingByTangentCandidates(*cases[0].elem, {40, 0}, {60, 20}, out);
  EXPECT_NEAR(out.Objects(0)->AsArc().Center.y, 20, 1e-9);
}

TEST(RoundingByTangent, DegeneratePointsOfferNothingFinite) {
  T2DLine line({0, 0}, {100, 0});
  T2DCircle circle(20);
  // With R = |TP|^2 / (2 * d), where d is the point's distance from the tangent at T, the first
  // and third cases give 900 / 0 and the second 0 / 0. In the last case T has no direction from
  // the centre, so there is no normal to put the arc's centre on.
  struct TCase {
    const char* name;
    const T2DElement* elem;
    T2DPoint t, p;
  } cases[] = {
      {"point on the tangent at T", &circle, {20, 0}, {20, 30}}, // cos a = 0
      {"point on T", &circle, {20, 0}, {20, 0}},
      {"point on the line element", &line, {40, 0}, {70, 0}}, // no normal
      {"T on the circle's centre", &circle, {0, 0}, {30, 30}},
  };
  for (const TCase& c : cases) {
    T2DElemList out;
    EXPECT_EQ(RoundingByTangentCandidates(*c.elem, c.t, c.p, out), 0) << c.name;
    EXPECT_EQ(out.Count(), 0) << c.name;
  }
  // Nearly on the tangent the radius stays finite.
  T2DElemList out;
  // Here d is 0.01, so R = 900.0001 / 0.02, about 45000: very large, but still an arc to offer.
  EXPECT_EQ(RoundingByTangentCandidates(circle, {20, 0}, {20.01, 30}, out), 2);
  for (int i = 0; i < out.Count(); ++i)
    EXPECT_TRUE(std::isfinite(out.Objects(i)->AsArc().Center.x));
}

TEST(RoundingTangencyPoint, ProjectsOntoTheLineOrAlongTheRay) {
  T2DLine line({0, 0}, {100, 0});
  T2DCircle circle(20);
  // The centre is moved off the origin so that a projection measured from (0, 0) instead of from
  // the centre would fail.
  circle.Center = {10, 10};
  T2DPoint t;
  // The foot at x = 150 is beyond the segment's end at 100 and must not be clamped to it.
  ASSERT_TRUE(RoundingTangencyPoint(line, {150, 7}, t)); // the infinite line
  EXPECT_NEAR(t.x, 150, 1e-9);
  EXPECT_NEAR(t.y, 0, 1e-9);
  // The vertical line through the centre (10, 10) meets the circle at (10, 30) and (10, -10); the
  // point at y = 15 is on the side of the first.
  ASSERT_TRUE(RoundingTangencyPoint(circle, {10, 15}, t)); // inside: the nearer hit
  EXPECT_NEAR(t.x, 10, 1e-9);
  EXPECT_NEAR(t.y, 30, 1e-9);
  ASSERT_TRUE(RoundingTangencyPoint(circle, {10, 10}, t)); // on the centre: +X
  EXPECT_NEAR(t.x, 30, 1e-9);
  EXPECT_NEAR(t.y, 10, 1e-9);
  T2DEllipse ellipse({0, 0}, 20, 10, 0);
  // An unsupported kind is reported by the return value, so t may be used only after true.
  EXPECT_FALSE(RoundingTangencyPoint(ellipse, {5, 5}, t));
}

// ---- The tool in the editor ----

class RoundingToolTest : public ::testing::Test {
protected:
  void SetUp() override { Host.HookStorage(); }
  void TearDown() override { Host.Free(); }

  // Fills the contour, opens the editor and starts the tool, in that order. The result is null if
  // the active child action is of another type, which is why tests assert it or what follows from
  // it.
  TRoundingPointOrvSubAction* Start(const std::function<void(T2DElemList&)>& fill) {
    Host.SetContour(fill);
    TContourEditorAction* e = Host.Start();
    // Both counts are taken before the tool starts, so that Added and NewSnapshots report just
    // what happened afterwards.
    Snapshots = e->EditContour()->HistoryCount();
    Elements = e->EditContour()->Count();
    e->AddRoundingPoint();
    return dynamic_cast<TRoundingPointOrvSubAction*>(e->ChildAction());
  }
  test::TTestDynFloat* Radius() const { return Host.Panel.Float("Радиус сопряжения"); }
  int Added() const { return Host.Editor->EditContour()->Count() - Elements; }
  int NewSnapshots() const { return Host.Editor->EditContour()->HistoryCount() - Snapshots; }
  // The arcs added to the contour.
  std::vector<const T2DArc*> AddedArcs() const {
    std::vector<const T2DArc*> arcs;
    const TEditedContour& c = *Host.Editor->EditContour();
    // New elements are expected at the end of the contour, so those from index Elements on are the
    // added ones. The pointers refer to elements the contour holds and must not be used after
    // these are removed.
    for (int i = Elements; i < c.Count(); ++i)
      arcs.push_back(&c.Objects(i)->AsArc());
    return arcs;
  }

  TContourEditorTestHost Host;
  int Snapshots = 0;
  int Elements = 0;
};

TEST_F(RoundingToolTest, StartsInTheRadiusModeWithItsField) {
  TRoundingPointOrvSubAction* tool = Start([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  ASSERT_TRUE(tool);
  test::TTestDynButton* radiusMode = Host.Panel.Button("Элемент, точка, радиус");
  test::TTestDynButton* pointMode = Host.Panel.Button("Элемент, точка на элементе, точка");
  ASSERT_TRUE(radiusMode && pointMode);
  EXPECT_TRUE(radiusMode->Checked);
  EXPECT_FALSE(pointMode->Checked);
  // The shared group index is what ties the two mode buttons together as alternatives.
  EXPECT_EQ(radiusMode->GroupIndex, pointMode->GroupIndex);
  ASSERT_TRUE(Radius());
  // 50 is the starting value when no options have been stored; the last test shows that a stored
  // but empty node gives 0 instead.
  EXPECT_EQ(Radius()->Value, 50);
  EXPECT_TRUE(Radius()->Fixed);
  EXPECT_TRUE(Radius()->AutoFocus);
  EXPECT_EQ(tool->Hint(), "Укажите элемент");
  EXPECT_EQ(tool->Cursor(), acPicker);
}

TEST_F(RoundingToolTest, ButtonsTakeTheirImagesAndTheChoiceIsDrawn) {
  // Start is not used here, because the image indexes and colours have to be set on the editor
  // before the tool is created.
  Host.SetContour([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  TContourEditorAction* e = Host.Start();
  e->BtnImages().SoprElTUg = 21;
  e->BtnImages().SoprEl2T = 22;
  // Three different colours let the draw calls be told apart by colour alone.
  e->SetSelectedLineColor(0x111111);
  e->SetDynamicLineColor(0x222222);
  e->SetSelectorLineColor(0x333333);
  auto* tool = dynamic_cast<TRoundingPointOrvSubAction*>(e->AddRoundingPoint());
  ASSERT_TRUE(tool);
  EXPECT_EQ(Host.Panel.Button("Элемент, точка, радиус")->ImageIndex, 21);
  EXPECT_EQ(Host.Panel.Button("Элемент, точка на элементе, точка")->ImageIndex, 22);
  Host.ToolClick({30, 0});
  Host.ToolClick({50, 30});
  // The move makes one candidate current; without it the selector colour would be used just for
  // the point's cross.
  Host.ToolMove({70, 15});
  test::TRecordingRenderer& r = Host.Control.Render;
  auto calls = [&r](TColor c) { return test::DrawCalls(r, c); };
  // Drops whatever the clicks and the move recorded, so the counts below cover one AfterDrawModel
  // call.
  r.Calls.clear();
  tool->AfterDrawModel(&r);
  EXPECT_EQ(calls(0x222222), 1); // the candidates
  EXPECT_EQ(calls(0x111111), 1); // the element
  EXPECT_EQ(calls(0x333333), 2); // the candidate at the cursor and the point's cross
}

TEST_F(RoundingToolTest, LineRadiusIsRaisedAndEveryArcIsOneStep) {
  TRoundingPointOrvSubAction* tool = Start([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  Radius()->Type(10);
  // A move only marks the element under the cursor as CurElem; the click then fixes it as Elem.
  Host.ToolMove({30, 0});
  EXPECT_TRUE(tool->CurElem());
  Host.ToolClick({30, 0});
  ASSERT_TRUE(tool->Elem());
  EXPECT_EQ(tool->Hint(), "Укажите точку");
  EXPECT_TRUE(tool->ShowPoints());
  Host.ToolClick({50, 30});
  EXPECT_TRUE(tool->StartAssigned());
  EXPECT_EQ(tool->Hint(), "Выберите необходимые дуги");
  EXPECT_NEAR(Radius()->Value, 15, 1e-9); // raised to half the distance, and shown
  ASSERT_EQ(tool->RoundingList().Count(), 2);
  const T2DArc& a = tool->RoundingList().Objects(0)->AsArc();
  EXPECT_NEAR(a.Center.x, 50, Eps);
  EXPECT_NEAR(a.Center.y, 15, Eps);

  // Adding one leaves its complement; adding the last returns to the element.
  Host.ToolMove({70, 15});
  ASSERT_TRUE(tool->Rounding());
  // The circle has centre (50, 15) and radius 15, so x = 70 is next to the right half and x = 30,
  // used below, next to the left half.
  Host.ToolClick({70, 15});
  EXPECT_EQ(Added(), 1);
  // One history entry for one arc, so that adding two arcs makes two separate steps.
  EXPECT_EQ(NewSnapshots(), 1);
  EXPECT_EQ(tool->RoundingList().Count(), 1);
  // The element stays chosen while a candidate is left; the tool starts over once the list is
  // empty.
  EXPECT_TRUE(tool->Elem());
  Host.ToolMove({30, 15});
  Host.ToolClick({30, 15});
  EXPECT_EQ(Added(), 2);
  EXPECT_EQ(NewSnapshots(), 2);
  EXPECT_FALSE(tool->Elem());
  EXPECT_FALSE(tool->StartAssigned());
  EXPECT_EQ(tool->Hint(), "Укажите элемент");
  const auto arcs = AddedArcs();
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_NE(arcs[0]->ArcDir, arcs[1]->ArcDir);
  EXPECT_NEAR(arcs[0]->ArcAngle(), std::numbers::pi, 1e-6);
}

TEST_F(RoundingToolTest, LineWithALargerRadiusOffersFourArcs) {
  TRoundingPointOrvSubAction* tool = Start([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  Radius()->Type(25);
  Host.ToolClick({30, 0});
  Host.ToolClick({50, 30});
  EXPECT_EQ(Radius()->Value, 25);
  ASSERT_EQ(tool->RoundingList().Count(), 4);
  std::vector<double> xs;
  // Complements share their centre, so the sorted values are 25.505, 25.505, 74.495, 74.495, and
  // the first and last stand for the two centres.
  for (T2DElement* e : tool->RoundingList())
    xs.push_back(e->AsArc().Center.x);
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[0], 25.505, Eps);
  EXPECT_NEAR(xs[3], 74.495, Eps);
  // A typed radius rebuilds the candidates at once.
  Radius()->Type(10);
  // The typed 10 passes through the same raising as before: half of 30 is 15, one centre is left
  // and the four arcs become two. The contour is not touched by this.
  EXPECT_NEAR(Radius()->Value, 15, 1e-9);
  EXPECT_EQ(tool->RoundingList().Count(), 2);
  EXPECT_EQ(Added(), 0);
}

TEST_F(RoundingToolTest, CircleOffersOuterOrInnerArcs) {
  struct TCase {
    T2DPoint p;
    double cx, cy, tx, ty;
  } cases[] = {
      {{35, 0}, 28.929, 7.946, 19.286, 5.297},
      {{5, 0}, 2.5, 9.682, 5, 19.365},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.p.x);
    // Start opens a new editor for each case, so the previous one is released first; TearDown
    // releases the last.
    Host.Free();
    TRoundingPointOrvSubAction* tool = Start([](T2DElemList& l) { l.AddCircle(0, 0, 20); });
    Radius()->Type(10);
    // The element is picked at the top of the circle, away from both test points.
    Host.ToolClick({0, 20});
    ASSERT_TRUE(tool->Elem());
    Host.ToolClick(c.p);
    ASSERT_EQ(tool->RoundingList().Count(), 4);
    for (T2DElement* e : tool->RoundingList()) {
      const T2DArc& a = e->AsArc();
      EXPECT_NEAR(a.Center.x, c.cx, Eps);
      EXPECT_NEAR(std::fabs(a.Center.y), c.cy, Eps);
      EXPECT_NEAR(a.Pos1.x, c.tx, Eps);
      EXPECT_NEAR(std::fabs(a.Pos1.y), c.ty, Eps);
    }
  }
}

TEST_F(RoundingToolTest, TangencyModeNeverWritesANonFiniteArc) {
  TRoundingPointOrvSubAction* tool = Start([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  Host.Panel.Button("Элемент, точка на элементе, точка")->Click();
  EXPECT_FALSE(Host.Panel.Button("Элемент, точка, радиус")->Checked);
  EXPECT_FALSE(Radius()->Visible);
  Host.ToolClick({30, 0});
  EXPECT_EQ(tool->Hint(), "Укажите точку на элементе");
  Host.ToolMove({40, 3});
  // Before the click the point already follows the cursor as its projection: (40, 3) falls to (40,
  // 0). The click then fixes it.
  EXPECT_NEAR(tool->PointElem().x, 40, 1e-6);
  EXPECT_NEAR(tool->PointElem().y, 0, 1e-6);
  Host.ToolClick({40, 3});
  EXPECT_TRUE(tool->PointElemAssigned());
  EXPECT_EQ(tool->Hint(), "Укажите точку");
  // A point on the line element itself: no normal, no candidate; the point
  // can be picked again.
  Host.ToolClick({70, 0});
  EXPECT_EQ(tool->RoundingList().Count(), 0);
  // StartAssigned must stay false when no candidate was found, otherwise the next click would be
  // taken as a choice of arc from an empty list.
  EXPECT_FALSE(tool->StartAssigned());
  EXPECT_EQ(tool->Hint(), "Укажите точку");
  Host.ToolMove({75, 0});
  Host.ToolClick({75, 0});
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(NewSnapshots(), 0);
  // A real point gives the arc and its complement.
  Host.ToolClick({60, 20});
  ASSERT_EQ(tool->RoundingList().Count(), 2);
  Host.ToolMove({50, 10});
  // Both candidates lie on the circle with centre (40, 20) and radius 20, so the centre checked
  // below does not depend on which of them is taken.
  Host.ToolClick({50, 10});
  ASSERT_EQ(Added(), 1);
  // The vector is a temporary, but the reference stays valid because the arc itself belongs to the
  // contour.
  const T2DArc& arc = *AddedArcs()[0];
  EXPECT_NEAR(arc.Center.x, 40, 1e-6);
  EXPECT_NEAR(arc.Center.y, 20, 1e-6);
  for (const T2DPoint& p : {arc.Pos1, arc.Pos2, arc.Center})
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(RoundingToolTest, TangentPointOnACircleOffersNothing) {
  TRoundingPointOrvSubAction* tool = Start([](T2DElemList& c) { c.AddCircle(0, 0, 20); });
  Host.Panel.Button("Элемент, точка на элементе, точка")->Click();
  Host.ToolClick({0, 20});
  // The click is carried along the ray from the centre (0, 0), so (25, 0) becomes (20, 0).
  Host.ToolClick({25, 0}); // tangency point (20, 0)
  ASSERT_TRUE(tool->PointElemAssigned());
  Host.ToolClick({20, 30}); // on the tangent at (20, 0)
  EXPECT_EQ(tool->RoundingList().Count(), 0);
  // The failed pick before left the tool waiting for a point, so this click is again tried as one.
  Host.ToolClick({20, 0}); // on the tangency point
  EXPECT_EQ(tool->RoundingList().Count(), 0);
  EXPECT_EQ(Added(), 0);
}

TEST_F(RoundingToolTest, ModeChangeStartsAgainFromTheElement) {
  TRoundingPointOrvSubAction* tool = Start([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  Host.Panel.Button("Элемент, точка на элементе, точка")->Click();
  Host.ToolClick({30, 0});
  Host.ToolClick({40, 0});
  ASSERT_TRUE(tool->PointElemAssigned());
  Host.Panel.Button("Элемент, точка, радиус")->Click();
  // The element is dropped too, not just the point on it, so both modes begin from the same state.
  EXPECT_FALSE(tool->Elem());
  EXPECT_FALSE(tool->PointElemAssigned());
  EXPECT_FALSE(tool->StartAssigned());
  EXPECT_TRUE(Radius()->Visible);
  EXPECT_EQ(tool->Hint(), "Укажите элемент");
  // The same in the middle of the choice of arcs.
  Host.ToolClick({30, 0});
  Host.ToolClick({50, 30});
  // Makes sure that there are arcs to discard; otherwise the zero count below would prove nothing.
  ASSERT_GT(tool->RoundingList().Count(), 0);
  Host.Panel.Button("Элемент, точка на элементе, точка")->Click();
  EXPECT_EQ(tool->RoundingList().Count(), 0);
  EXPECT_FALSE(tool->Rounding());
  EXPECT_FALSE(tool->Elem());
}

TEST_F(RoundingToolTest, AnAuxiliaryElementDeletedMeanwhileIsForgotten) {
  // The contour's own line is far away, so the click at (30, 0) can pick only the auxiliary line.
  TRoundingPointOrvSubAction* tool = Start([](T2DElemList& c) { c.AddLine(1000, 1000, 1100, 1000); });
  // The two points are just 1 apart, yet the line is picked at x = 30: they give its direction,
  // not its ends.
  auto line = std::make_unique<TAuxLine>(T2DPoint{0, 0}, T2DPoint{1, 0});
  line->MakeAux();
  // The auxiliary contour takes ownership, and line is null from here on.
  Host.Editor->AuxContour()->Add(std::move(line));
  Host.ToolClick({30, 0});
  ASSERT_TRUE(tool->Elem());
  Host.ToolClick({50, 30});
  ASSERT_GT(tool->RoundingList().Count(), 0);
  Host.Editor->DeleteAux(); // by the host, while the tool runs
  // The tool gets a draw pass before its state is read, so the test requires the deleted element
  // to be forgotten by the end of that pass, and not at the moment of deletion.
  tool->AfterDrawModel(&Host.Control.Render);
  EXPECT_FALSE(tool->Elem());
  EXPECT_FALSE(tool->CurElem());
  EXPECT_EQ(tool->RoundingList().Count(), 0);
  // With the element gone this click must neither complete a rounding nor add an arc.
  Host.ToolClick({50, 30});
  EXPECT_EQ(Added(), 0);
}

TEST_F(RoundingToolTest, OptionsAreReadOnlyFromAnExistingNodeAndAllWritten) {
  Start([](T2DElemList& c) { c.AddLine(0, 0, 100, 0); });
  Radius()->Type(33);
  Host.Panel.Button("Элемент, точка на элементе, точка")->Click();
  // Finishing the tool is what writes its options, so the node is read after this.
  Host.Editor->FinishChild();
  ASSERT_FALSE(Host.Editor->ChildAction());
  TXmlNode node = Host.Storage.NodeByName("TRoundingPointOrvSubAction", false);
  ASSERT_TRUE(node);
  // The fallbacks -1 and true differ from the expected values, so a key that was not written fails
  // the check.
  EXPECT_EQ(node.ReadFloat("Radius", -1), 33);
  EXPECT_EQ(node.ReadBool("Mode", true), false);

  Host.Editor->AddRoundingPoint();
  EXPECT_EQ(Radius()->Value, 33);
  EXPECT_FALSE(Host.Panel.Button("Элемент, точка, радиус")->Checked);
  EXPECT_TRUE(Host.Panel.Button("Элемент, точка на элементе, точка")->Checked);
  EXPECT_FALSE(Radius()->Visible);
  Host.Editor->FinishChild();

  // A node without the keys reads their defaults: radius 0, the second mode.
  Host.Storage.NodeByName("TRoundingPointOrvSubAction", false).NodesClear();
  Host.Editor->AddRoundingPoint();
  EXPECT_EQ(Radius()->Value, 0);
  EXPECT_TRUE(Host.Panel.Button("Элемент, точка на элементе, точка")->Checked);
}

} // namespace
} // namespace orv
