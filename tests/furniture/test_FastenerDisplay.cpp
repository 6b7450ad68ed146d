/*
 * Checks what fasteners and single hole bodies show on screen and where a ray hits them. The
 * renderer used here records its calls, so a test sets the view, draws, and then reads either the
 * recorded calls or the edges of the body. The side lines of a round hole depend on the view and
 * are worked out during DoDraw, so a new view shows up in the edges with the next draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../kernel/KernelTestObjects.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnPanel.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

void ExpectVector(const TVector3d& v, const TVector3d& expected, double tol = 1e-9) {
  EXPECT_NEAR(v.x, expected.x, tol);
  EXPECT_NEAR(v.y, expected.y, tol);
  EXPECT_NEAR(v.z, expected.z, tol);
}

// rfind with position 0 can match at the very start alone, which makes this a prefix test.
bool AnyCallStartsWith(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

class HoleDisplay : public ::testing::Test {
protected:
  HoleDisplay() : ds(&rd) { rd.SetMode(rmLines); }

  // A fastener with a round hole of radius 4 and depth 10 at (10, 20, 0)
  // along +Z.
  TFastener* RoundHoleFastener() {
    TFastener* f = TFastener::CreateOwned(ds.Model());
    f->SetName("F");
    THole* hole = f->AddHole();
    hole->SetPosition({10, 20, 0});
    hole->SetDirection({0, 0, 1});
    hole->SetRadius(4);
    hole->SetDepth(10);
    f->ReCalcGabarits();
    f->Build();
    return f;
  }
  // Needs a body whose first two edges are the side lines of a round hole. Points 0 and 1 are the
  // entry and bottom ends of the first line, 2 and 3 those of the second.
  static std::vector<TVector3d> SideLines(const TObject3D* obj) {
    std::vector<TVector3d> points;
    for (int e = 0; e < 2; ++e)
      for (int k = 0; k < 2; ++k)
        points.push_back(obj->EdgeList()->Edges(e)->Vertices(k));
    return points;
  }

  // Must stay declared before ds, which is given its address: members are destroyed in reverse
  // order, so the renderer outlives the designer.
  test::TRecordingRenderer rd;
  TDesigner3D ds;
};

// The five edges are the two side lines, the entry circle, the bottom circle 10 further along Z,
// and a point at the fastener's own origin rather than at the hole.
TEST_F(HoleDisplay, FastenerEdgesOfARoundHole) {
  TFastener* f = RoundHoleFastener();
  const T3DEdgeList* edges = f->EdgeList();
  ASSERT_EQ(edges->Count(), 5);
  EXPECT_TRUE(edges->Edges(0)->DynamicEdge());
  EXPECT_TRUE(edges->Edges(1)->DynamicEdge());
  const auto* entry = dynamic_cast<const T3DCircleEdge*>(edges->Edges(2));
  const auto* bottom = dynamic_cast<const T3DCircleEdge*>(edges->Edges(3));
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(bottom, nullptr);
  ExpectVector(entry->Center(), {10, 20, 0});
  ExpectVector(bottom->Center(), {10, 20, 10});
  EXPECT_DOUBLE_EQ(entry->Radius(), 4);
  EXPECT_GT(entry->Count(), 4);
  EXPECT_NEAR(VectorDistance(entry->Vertices(0), {10, 20, 0}), 4, 1e-9);
  EXPECT_EQ(edges->Edges(4)->EdgeType(), T3DEdge::e3tPoint);
  ExpectVector(edges->Edges(4)->Vertices(0), {0, 0, 0});
}

// Seen along X, the outline of the cylinder lies at right angles to both view and axis, so the
// lines sit at y = 20 - 4 and 20 + 4.
TEST_F(HoleDisplay, ParallelViewsGrazeTheCylinderAndCollapseAlongItsAxis) {
  ds.SetPerspective(false);
  TFastener* f = RoundHoleFastener();
  rd.SetViewDir({1, 0, 0});
  f->DoDraw(&rd);
  const std::vector<TVector3d> side = SideLines(f);
  ExpectVector(side[0], {10, 16, 0});
  ExpectVector(side[1], {10, 16, 10});
  ExpectVector(side[2], {10, 24, 0});
  ExpectVector(side[3], {10, 24, 10});
  // Straight along the hole: both lines collapse to the hole position.
  rd.SetViewDir({0, 0, -1});
  f->DoDraw(&rd);
  for (const TVector3d& p : SideLines(f))
    ExpectVector(p, {10, 20, 0});
}

TEST_F(HoleDisplay, PerspectiveViewsTouchTheCircleFromTheEye) {
  ds.SetPerspective(true);
  TFastener* f = RoundHoleFastener();
  rd.SetViewPos({18, 20, 50});
  f->DoDraw(&rd);
  const std::vector<TVector3d> side = SideLines(f);
  // Measured across the axis, the eye is 8 away and the radius is 4, so the tangent points lie at
  // an angle with cosine 4/8 = 0.5. That puts them at x = 10 + 4 * 0.5 = 12 and y = 20 plus or
  // minus 3.46.
  const double s = 4 * std::sin(std::acos(0.5));
  ExpectVector(side[0], {12, 20 + s, 0});
  ExpectVector(side[1], {12, 20 + s, 10});
  ExpectVector(side[2], {12, 20 - s, 0});
  // The eye inside the footprint: no side lines.
  rd.SetViewPos({11, 20, 50});
  f->DoDraw(&rd);
  for (const TVector3d& p : SideLines(f))
    ExpectVector(p, {10, 20, 0});
  EXPECT_TRUE(HoleSilhouette(&rd, *f->Holes()[0], f).empty());
}

TEST_F(HoleDisplay, AShapedHoleShowsItsExtrusionAndNoSideLines) {
  TFastener* f = TFastener::CreateOwned(ds.Model());
  THole* hole = f->AddHole();
  hole->SetPosition({0, 0, 5});
  hole->SetDirection({0, 0, -1});
  hole->SetDepth(8);
  T2DElemList contour;
  contour.AddRectangle(-3, -1, 3, 1);
  hole->SetContour(&contour);
  f->Build();
  // A separate extrusion of the same contour gives the expected edge count; the fastener has one
  // edge more, the point at its origin.
  auto alone = THoleExtrusion::CreateTemp(&ds);
  auto copy = std::make_unique<T2DElemList>();
  copy->AddList(contour, true);
  alone->SetContour(std::move(copy));
  alone->SetThickness(8);
  alone->Build();
  ASSERT_GT(alone->EdgesCount(), 0);
  ASSERT_EQ(f->EdgesCount(), alone->EdgesCount() + 1);
  // Depth 8 downwards from z = 5 ends at -3. The origin point at z = 0 lies between and does not
  // widen the range.
  double zMin = 1e9, zMax = -1e9;
  for (int32_t i = 0; i < f->EdgesCount(); ++i) {
    const T3DEdge* e = f->EdgeList()->Edges(i);
    EXPECT_FALSE(e->DynamicEdge()) << i;
    for (int32_t k = 0; k < e->Count(); ++k) {
      zMin = std::min(zMin, e->Vertices(k).z);
      zMax = std::max(zMax, e->Vertices(k).z);
    }
  }
  EXPECT_NEAR(zMin, -3, 1e-9);
  EXPECT_NEAR(zMax, 5, 1e-9);
  rd.SetViewDir({1, 0, 0});
  EXPECT_NO_THROW(f->DoDraw(&rd));
}

// The fastener's mesh is recorded in fill and line passes alike, while hole lines and the origin
// dot need both the lines mode and a renderer that is rendering.
TEST_F(HoleDisplay, FillPassesDrawMeshesButNoHoleLines) {
  TFastener* f = RoundHoleFastener();
  TFastenerHole* body = TFastenerHole::CreateOwned(ds.Model());
  body->Build();
  rd.SetMode(rmFill);
  body->DoDraw(&rd);
  EXPECT_TRUE(rd.Calls.empty()) << "a hole body draws nothing in a fill pass";
  f->DoDraw(&rd);
  EXPECT_EQ(rd.Calls, (std::vector<std::string>{"mesh F"}));
  rd.Calls.clear();
  rd.SetMode(rmLines);
  f->DoDraw(&rd);
  EXPECT_EQ(rd.Calls.front(), "mesh F");
  EXPECT_TRUE(AnyCallStartsWith(rd.Calls, "lines"));
  rd.Calls.clear();
  body->DoDraw(&rd);
  EXPECT_TRUE(AnyCallStartsWith(rd.Calls, "lines"));
  // The hole body marks its origin with a dot of size 5 after its edges.
  EXPECT_EQ(rd.Calls.back(), "point 5");
  ExpectVector(rd.LastPoint, {0, 0, 0});
  // Not rendering: edges are prepared but not drawn.
  test::TRecordingRenderer idle(false);
  idle.SetMode(rmLines);
  f->DoDraw(&idle);
  body->DoDraw(&idle);
  EXPECT_FALSE(AnyCallStartsWith(idle.Calls, "lines"));
  EXPECT_FALSE(AnyCallStartsWith(idle.Calls, "point"));
}

// The lines pass of a shaded frame passes over the objects that draw nothing
// in it. Each kind's own drawing in that pass, its mesh aside (a mesh draws
// nothing there), shows whether it may be passed over.
TEST_F(HoleDisplay, TheLinesPassOfAShadedFramePassesOverWhatDrawsNothingThere) {
  TFastener* fastener = RoundHoleFastener();
  TFastenerHole* hole = TFastenerHole::CreateOwned(ds.Model());
  hole->Build();
  TSphere3D* sphere = TSphere3D::CreateOwned(ds.Model());
  sphere->Build();
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  TModelLimits* limits = TModelLimits::CreateOwned(ds.Model());
  limits->Build();
  struct TKind {
    const char* Name;
    TObject3D* Obj;
    bool Draws;
  };
  const TKind kinds[] = {
      {"fastener", fastener, true}, {"hole body", hole, true},       {"sphere", sphere, false},
      {"panel", panel, false},      {"model limits", limits, false},
  };
  // The recorder notes a mesh call even in this pass, so mesh entries are left out before judging
  // whether a kind adds something of its own.
  const auto beyondMesh = [&] {
    return std::any_of(rd.Calls.begin(), rd.Calls.end(), [](const std::string& c) { return c.rfind("mesh ", 0) != 0; });
  };
  for (const TKind& kind : kinds) {
    SCOPED_TRACE(kind.Name);
    rd.SetMode(rmLinesFill);
    rd.Calls.clear();
    kind.Obj->DoDraw(&rd);
    EXPECT_EQ(beyondMesh(), kind.Draws);
    // The flag has to agree with what DoDraw really did. If it said false for a kind that draws
    // lines, Draw would pass over that kind and its lines would vanish.
    EXPECT_EQ(kind.Obj->DrawsInLinesFill(), kind.Draws);
    rd.Calls.clear();
    kind.Obj->Draw(&rd);
    if (kind.Draws)
      EXPECT_TRUE(AnyCallStartsWith(rd.Calls, "lines"));
    else
      EXPECT_TRUE(rd.Calls.empty()) << "passed over whole: no placement, colour or mesh";
    // The other passes draw every kind.
    rd.SetMode(rmLines);
    rd.Calls.clear();
    kind.Obj->Draw(&rd);
    EXPECT_FALSE(rd.Calls.empty());
  }
}

// A hole body starts with radius 5 and depth 10. Its edges and box stay in its own coordinates:
// the shift by 100 shows up in the ray test and not in the bottom centre or the limits.
TEST_F(HoleDisplay, HoleBodyGeometryBoxAndRayTest) {
  ds.SetPerspective(false);
  TFastenerHole* body = TFastenerHole::CreateOwned(ds.Model());
  body->Translate(100, 0, 0);
  body->Build();
  EXPECT_EQ(body->TriListsCount(), 0);
  ASSERT_EQ(body->EdgesCount(), 4);
  const auto* bottom = dynamic_cast<const T3DCircleEdge*>(body->EdgeList()->Edges(3));
  ASSERT_NE(bottom, nullptr);
  ExpectVector(bottom->Center(), {0, 0, 10});
  ExpectVector(body->GMin(), {-5, -5, 0});
  ExpectVector(body->GMax(), {5, 5, 10});
  // Side lines follow the view; a view along the axis keeps the last ones.
  rd.SetViewDir({0, 1, 0});
  body->DoDraw(&rd);
  std::vector<TVector3d> side = SideLines(body);
  ExpectVector(side[0], {5, 0, 0});
  ExpectVector(side[3], {-5, 0, 10});
  rd.SetViewDir({0, 0, 1});
  body->DoDraw(&rd);
  ExpectVector(SideLines(body)[0], {5, 0, 0});

  TRayInfo ray(100);
  // 2 off the shifted axis at x = 100 is inside radius 5, so the ray falls from z = 30 to the top
  // at 10, a distance of 20. The second ray is 8 off and misses.
  ray.SetPosition({102, 0, 30});
  ray.SetDirection({0, 0, -1});
  ray.Start();
  ds.Model()->RayIntersect(&ray);
  ASSERT_TRUE(ray.Intersected());
  EXPECT_EQ(ray.Object3D(), body);
  EXPECT_NEAR(ray.Distance(), 20, 1e-5);
  TRayInfo miss(100);
  miss.SetPosition({108, 0, 30});
  miss.SetDirection({0, 0, -1});
  miss.Start();
  body->RayIntersect(&miss);
  EXPECT_FALSE(miss.Intersected());

  // A shaped hole body is an extrusion of its contour.
  T2DElemList contour;
  contour.AddRectangle(-3, -2, 3, 2);
  body->Hole().SetContour(&contour);
  body->Hole().SetDepth(6);
  body->Build();
  EXPECT_GT(body->TriCount(), 0);
  ExpectVector(body->GMin(), {-3, -2, 0});
  ExpectVector(body->GMax(), {3, 2, 6});
}

TEST_F(HoleDisplay, FastenersAndHoleBodiesCarryHoleAxes) {
  TFastener* f = RoundHoleFastener();
  std::vector<THoleAxis> axes;
  static_cast<const IHoleCarrier*>(f)->GetHoleAxes(axes);
  ASSERT_EQ(axes.size(), 1u);
  EXPECT_DOUBLE_EQ(axes[0].Radius, 4);
  EXPECT_DOUBLE_EQ(axes[0].Depth, 10);
  // The matrix takes the hole's own Z axis to its place in the fastener: 10 along Z lands 10
  // beyond the position (10, 20, 0).
  ExpectVector(VectorTransform({0, 0, 10}, axes[0].Matrix), {10, 20, 10});
  TFastenerHole* body = TFastenerHole::CreateOwned(ds.Model());
  axes.clear();
  static_cast<const IHoleCarrier*>(body)->GetHoleAxes(axes);
  ASSERT_EQ(axes.size(), 1u);
  EXPECT_DOUBLE_EQ(axes[0].Radius, 5);
  EXPECT_TRUE(SameMatrix(axes[0].Matrix, IdentityMatrix));
}

} // namespace
} // namespace orv
