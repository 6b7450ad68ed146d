#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "KernelTestObjects.h"
#include "kernel/Kernel3D.Anchors.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::TTestAnchor;
using orv::test::TTestBox;

namespace {

// A parallel view from the front (looking along -Z) in line drawing, and a
// large box whose edges are the test's.
class SnapTest : public ::testing::Test {
protected:
  void SetUp() override {
    ds.SetAnimateTime(0);
    ds.SetWindowSize(200, 200);
    ds.SetPerspective(false);
    ds.SetDrawMode(dmLines);
    holder = AddBox({-100, -100, -100}, {200, 200, 200});
    ds.Camera()->Update();
    ds.ViewAll(10, false); // about 0.8 pixels per model unit
  }
  TTestBox* AddBox(const TVector3d& pos, const TVector3d& size) {
    TTestBox* box = TTestBox::CreateOwned(ds.Model());
    box->SetSize(size);
    box->SetPosition(pos);
    return box;
  }
  // The holder's edges are given in global coordinates.
  T3DEdge* AddLine(const TVector3d& a, const TVector3d& b) {
    return holder->Edges()->AddLine(holder->GlobalToObject(a), holder->GlobalToObject(b));
  }
  TPoint PixelOf(const TVector3d& p) const {
    const T2DPoint s = ds.ModelToScreen(p);
    return {int32_t(std::lround(s.x)), int32_t(std::lround(s.y))};
  }
  TPoint Offset(const TPoint& p, int dx, int dy) const { return {p.X + dx, p.Y + dy}; }
  // FindBindingPoint with a capture distance of 10 pixels.
  TObject3D* Snap(const TPoint& cursor, TBindPointTypes types, TBindPointType start = bptGrid,
                  IBindingAnchor* anchor = nullptr, const T3DPointFilter& filter = nullptr) {
    distance = 10;
    pointType = start;
    return ds.FindBindingPoint(cursor, pos, types, distance, pointType, anchor, filter);
  }
  TDesigner3D ds;
  TTestBox* holder = nullptr;
  TVector3d pos;
  double distance = 10;
  TBindPointType pointType = bptGrid;
};

const TBindPointTypes Ends = BindPointBit(bptEnd);
const TBindPointTypes Middles = BindPointBit(bptMiddle);
const TBindPointTypes Centers = BindPointBit(bptCenter);
const TBindPointTypes Intersections = BindPointBit(bptIntersection);

} // namespace

TEST_F(SnapTest, TheNearestEndOnScreenWinsThenTheNearestToTheViewer) {
  AddLine({-50, 10, 0}, {20, 10, -20});
  AddLine({20, 10, 20}, {50, 40, 0}); // ends on the same screen point as the first line's, nearer
  const TPoint cursor = Offset(PixelOf({20, 10, 0}), 3, 0);
  const double expected = Distance2D({double(cursor.X), double(cursor.Y)}, ds.ModelToScreen({20, 10, 0}));
  EXPECT_EQ(Snap(cursor, Ends), holder);
  EXPECT_TRUE(SameVector(pos, {20, 10, 20}));
  EXPECT_EQ(pointType, bptEnd);
  EXPECT_NEAR(distance, expected, 1e-6);
  // The other order of the edges gives the same point.
  holder->Edges()->InvertDirection();
  EXPECT_EQ(Snap(cursor, Ends), holder);
  EXPECT_TRUE(SameVector(pos, {20, 10, 20}));
  // Nothing within the capture distance.
  EXPECT_EQ(Snap(Offset(cursor, 30, 30), Ends), nullptr);
  EXPECT_EQ(distance, 10);
  EXPECT_EQ(pointType, bptGrid);
  // A filter may veto the nearer point.
  EXPECT_EQ(Snap(cursor, Ends, bptGrid, nullptr, [](const TVector3d& p) { return p.z < 10; }), holder);
  EXPECT_TRUE(SameVector(pos, {20, 10, -20}));
}

TEST_F(SnapTest, AtEqualDistanceAndDepthTheSmallerKindWins) {
  // A point edge (offered as an end) and a circle centre at the same place.
  struct Case {
    bool pointFirst;
    TBindPointType start;
    TBindPointType expected;
  } cases[] = {
      {false, bptGrid, bptEnd},  // the point comes later and beats the centre
      {true, bptGrid, bptEnd},   // the centre comes later and does not beat the point
      {true, bptCenter, bptEnd}, // the kind given on entry counts only against ties
  };
  for (const Case& c : cases) {
    holder->ClearBindings();
    const TVector3d at = holder->GlobalToObject({20, 20, 0});
    auto addCircle = [&] {
      T3DCircleEdge* circle = holder->Edges()->AddCircle();
      circle->SetCenter(at);
      circle->SetRadius(30);
      circle->Approximate();
    };
    if (!c.pointFirst) addCircle();
    holder->Edges()->AddPoint(at);
    if (c.pointFirst) addCircle();
    EXPECT_EQ(Snap(Offset(PixelOf({20, 20, 0}), 4, 0), Centers, c.start), holder);
    EXPECT_EQ(pointType, c.expected) << c.pointFirst;
    EXPECT_TRUE(SameVector(pos, {20, 20, 0}));
  }
  // A point edge is not offered as an end.
  EXPECT_EQ(Snap(Offset(PixelOf({20, 20, 0}), 4, 0), Ends), nullptr);
}

TEST_F(SnapTest, ALineSeenEndOnOffersNoMiddle) {
  AddLine({10, 10, -30}, {10, 10, 30});
  const TPoint cursor = PixelOf({10, 10, 0});
  EXPECT_EQ(Snap(cursor, Middles), nullptr);
  ds.SetAngleY(90); // from the side the middle is there
  EXPECT_EQ(Snap(PixelOf({10, 10, 0}), Middles), holder);
  EXPECT_EQ(pointType, bptMiddle);
  EXPECT_TRUE(SameVector(pos, {10, 10, 0}));
}

TEST_F(SnapTest, ArcsSplinesAndGridsOfferTheirPoints) {
  T3DArcEdge* arc = holder->Edges()->AddArc();
  arc->SetCenter(holder->GlobalToObject({0, 0, 0}));
  arc->SetRadius(40);
  arc->AddVertex(holder->GlobalToObject({40, 0, 0}));
  arc->AddVertex(holder->GlobalToObject({0, 40, 0}));
  arc->AddVertex(holder->GlobalToObject({-40, 0, 0}));
  T3DEdge* spline = holder->Edges()->AddSpline();
  spline->AddVertex(holder->GlobalToObject({-80, -80, 0}));
  spline->AddVertex(holder->GlobalToObject({-60, -70, 0}));
  spline->AddVertex(holder->GlobalToObject({-40, -80, 0}));
  holder->Edges()->AddGrid(holder->GlobalToObject({50, -90, 10}), {40, 0, 0}, {0, 40, 0}, 10, 10);
  struct Case {
    TVector3d at;
    TBindPointTypes types;
    TBindPointType kind;
    TVector3d expected;
  } cases[] = {
      {{40, 0, 0}, Ends, bptEnd, {40, 0, 0}},
      {{-40, 0, 0}, Ends, bptEnd, {-40, 0, 0}},
      {{0, 40, 0}, Middles, bptMiddle, {0, 40, 0}},
      {{0, 0, 0}, Centers, bptCenter, {0, 0, 0}},
      {{-40, -80, 0}, Ends, bptEnd, {-40, -80, 0}},
      {{71, -68, 10}, Ends, bptEnd, {70, -70, 10}}, // the grid node under the cursor
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Snap(PixelOf(c.at), c.types), holder) << c.at.x << " " << c.at.y;
    EXPECT_EQ(pointType, c.kind) << c.at.x << " " << c.at.y;
    EXPECT_TRUE(SameVector(pos, c.expected)) << pos.x << " " << pos.y << " " << pos.z;
  }
  // The inner spline point is no end; a one-sided grid seen from behind
  // offers nothing.
  EXPECT_EQ(Snap(PixelOf({-60, -70, 0}), Ends), nullptr);
  ds.SetAngleY(180);
  EXPECT_EQ(Snap(PixelOf({70, -70, 10}), Ends), nullptr);
}

TEST_F(SnapTest, AHiddenPointSnapsOnlyInLineModes) {
  holder->SetPosition({-100, -100, -200}); // its front face at z = 0
  AddLine({30, 30, 0}, {70, 30, 0});
  AddBox({20, 20, 20}, {20, 20, 10}); // in front of (30, 30, 0)
  const TPoint cursor = PixelOf({30, 30, 0});
  EXPECT_EQ(Snap(cursor, Ends), holder);
  EXPECT_TRUE(SameVector(pos, {30, 30, 0}));
  ds.SetDrawMode(dmShade);
  EXPECT_EQ(Snap(cursor, Ends), nullptr);
  // The end beside the box stays.
  EXPECT_EQ(Snap(PixelOf({70, 30, 0}), Ends), holder);
  EXPECT_TRUE(SameVector(pos, {70, 30, 0}));
}

TEST_F(SnapTest, AnEmptyModelOffersTheOriginOfTheUserCoordinateSystem) {
  TDesigner3D empty;
  empty.SetPerspective(false);
  empty.SetCoordinateSystem(CreateTranslationMatrix(10, 20, 0));
  const T2DPoint s = empty.ModelToScreen({10, 20, 0});
  TVector3d p;
  double d = 5;
  TBindPointType kind = bptGrid;
  TTestAnchor anchor;
  anchor.Obj = holder;
  EXPECT_EQ(empty.FindBindingPoint({int32_t(std::lround(s.x)), int32_t(std::lround(s.y))}, p, Ends, d, kind, &anchor),
            empty.Model());
  EXPECT_TRUE(SameVector(p, {10, 20, 0}));
  EXPECT_EQ(kind, bptEnd);
  EXPECT_EQ(anchor.Obj, empty.Model());
  EXPECT_EQ(anchor.Clone, nullptr);
  d = 5;
  EXPECT_EQ(empty.FindBindingPoint({0, 0}, p, Middles, d, kind), nullptr);
}

TEST_F(SnapTest, APointSeenThroughACloneBelongsToTheOriginal) {
  TTestBox* original = AddBox({-100, -100, -100}, {10, 10, 10});
  original->Edges()->AddLine({0, 0, 0}, {10, 0, 0});
  T3DObjectClone* clone = T3DObjectClone::CreateOwned(ds.Model());
  clone->SetOriginal(original);
  clone->SetPosition({60, 60, 0});
  TTestAnchor anchor;
  EXPECT_EQ(Snap(PixelOf({70, 60, 0}), Ends, bptGrid, &anchor), original);
  EXPECT_TRUE(SameVector(pos, {70, 60, 0}));
  EXPECT_EQ(anchor.Obj, original);
  EXPECT_EQ(anchor.Clone, clone);
  EXPECT_EQ(anchor.Clears, 2); // cleared for each point taken: both ends of the line
  // Directly the original has no anchor clone.
  EXPECT_EQ(Snap(PixelOf({-90, -100, -100}), Ends, bptGrid, &anchor), original);
  EXPECT_EQ(anchor.Clone, nullptr);
}

// A parametric object's anchor takes the snapped point as the test anchor
// does: the original, and the clone it was seen through.
TEST_F(SnapTest, AParametricAnchorTakesThePointThroughAClone) {
  TTestBox* original = AddBox({-100, -100, -100}, {10, 10, 10});
  original->Edges()->AddLine({0, 0, 0}, {10, 0, 0});
  T3DObjectClone* clone = T3DObjectClone::CreateOwned(ds.Model());
  clone->SetOriginal(original);
  clone->SetPosition({60, 60, 0});
  TParamAnchor anchor(holder);
  EXPECT_EQ(Snap(PixelOf({70, 60, 0}), Ends, bptGrid, &anchor), original);
  EXPECT_EQ(anchor.Obj(), original);
  EXPECT_EQ(anchor.Clone(), clone);
}

TEST_F(SnapTest, CrossingEdgesGiveAnIntersectionAndKeepTheDistance) {
  // Away from the origin of the user coordinate system, which is an end too.
  const TVector3d c{20, 20, 0};
  AddLine(c - TVector3d{50, 0, 0}, c + TVector3d{50, 0, 0});
  AddLine(c - TVector3d{0, 50, 0}, c + TVector3d{0, 50, 0});
  TTestAnchor anchor;
  anchor.Obj = holder;
  const TPoint o = PixelOf(c);
  EXPECT_EQ(Snap(Offset(o, 3, 4), Intersections, bptGrid, &anchor), ds.Model());
  EXPECT_EQ(pointType, bptIntersection);
  EXPECT_TRUE(SameVector(pos, c)) << pos.x << " " << pos.y;
  EXPECT_EQ(distance, 10); // not changed by the crossing
  EXPECT_EQ(anchor.Obj, nullptr);
  // With ends asked for too, the crossing wins when it is nearer than the
  // best end, and the end stays when that is nearer.
  const TVector3d end = ds.Get3dPointOnPlane(o.X + 8, o.Y + 4, c);
  AddLine(end, end + TVector3d{40, -40, 0});
  EXPECT_EQ(Snap(Offset(o, 2, 1), Ends | Intersections), ds.Model());
  EXPECT_EQ(pointType, bptIntersection);
  EXPECT_TRUE(SameVector(pos, c));
  EXPECT_EQ(Snap(Offset(o, 7, 4), Ends | Intersections), holder);
  EXPECT_EQ(pointType, bptEnd);
  EXPECT_TRUE(SameVector(pos, end));
}

TEST_F(SnapTest, FindEdgeIntPointSearchesTwelvePixelsForANegativeDistance) {
  AddLine({-50, 0, 0}, {50, 0, 0});
  AddLine({0, -50, 0}, {0, 50, 0});
  const TPoint cursor = Offset(PixelOf({0, 0, 0}), 7, 7); // 7 pixels from each line
  TVector3d p;
  T3DEdge* edge = nullptr;
  EXPECT_FALSE(ds.FindEdgeIntPoint(cursor, false, p, edge, 5));
  EXPECT_EQ(edge, nullptr);
  ASSERT_TRUE(ds.FindEdgeIntPoint(cursor, false, p, edge, -1));
  EXPECT_EQ(edge, nullptr);
  EXPECT_TRUE(SameVector(p, {0, 0, 0}));
  EXPECT_FALSE(ds.FindEdgeIntPoint(Offset(cursor, 6, 6), false, p, edge, -1));
}

TEST_F(SnapTest, LinesAtDifferentDepthsCrossOnlyAsSkewLines) {
  AddLine({-50, 0, 0}, {50, 0, 0});
  T3DEdge* back = AddLine({0, -50, -10}, {0, 50, -10});
  const TPoint cursor = Offset(PixelOf({0, 0, 0}), 2, 2);
  TVector3d p{9, 9, 9};
  T3DEdge* edge = nullptr;
  ASSERT_TRUE(ds.FindEdgeIntPoint(cursor, false, p, edge, 10));
  EXPECT_NE(edge, nullptr); // an edge, but no crossing
  EXPECT_TRUE(SameVector(p, {9, 9, 9}));
  ASSERT_TRUE(ds.FindEdgeIntPoint(cursor, true, p, edge, 10));
  EXPECT_EQ(edge, nullptr);
  EXPECT_TRUE(SameVector(p, {0, 0, 0})); // on the first line
  // Depths within 0.001 meet.
  back->SetVertices(0, holder->GlobalToObject({0, -50, -0.0005}));
  back->SetVertices(1, holder->GlobalToObject({0, 50, -0.0005}));
  ASSERT_TRUE(ds.FindEdgeIntPoint(cursor, false, p, edge, 10));
  EXPECT_EQ(edge, nullptr);
}

TEST_F(SnapTest, SkewLinesCrossCirclesFacingTheViewer) {
  T3DCircleEdge* circle = holder->Edges()->AddCircle();
  circle->SetCenter(holder->GlobalToObject({0, 0, 0}));
  circle->SetRadius(30);
  circle->Approximate();
  AddLine({-50, 0, 5}, {50, 0, 5});
  const TPoint cursor = Offset(PixelOf({30, 0, 0}), 1, -2);
  TVector3d p;
  T3DEdge* edge = nullptr;
  ASSERT_TRUE(ds.FindEdgeIntPoint(cursor, false, p, edge, 10));
  EXPECT_NE(edge, nullptr); // a line and a circle cross only as skew lines
  ASSERT_TRUE(ds.FindEdgeIntPoint(cursor, true, p, edge, 10));
  EXPECT_EQ(edge, nullptr);
  EXPECT_NEAR(p.x, 30, 0.05);
  EXPECT_NEAR(p.y, 0, 0.05);
  EXPECT_NEAR(p.z, 5, 0.001); // the depth of the second edge
  // In perspective a circle has no screen form.
  ds.SetPerspective(true);
  ASSERT_TRUE(ds.FindEdgeIntPoint(Offset(PixelOf({30, 0, 0}), 1, -2), true, p, edge, 10));
  EXPECT_NE(edge, nullptr);
}

TEST_F(SnapTest, ACircleSeenEdgeOnCrossesAsItsDiameter) {
  // The circle in the floor plane, seen from the front: a line as long as
  // its diameter, whatever the zoom.
  T3DCircleEdge* circle = holder->Edges()->AddCircle();
  circle->SetCenter(holder->GlobalToObject({0, 0, 0}));
  circle->SetNormal({0, 1, 0});
  circle->SetRadius(30);
  circle->Approximate();
  AddLine({27, -20, 0}, {27, 20, 0});
  for (double zoom : {1.0, 0.25}) {
    ds.SetScale(ds.Scale() * zoom);
    const TPoint cursor = Offset(PixelOf({27, 0, 0}), -2, 1);
    TVector3d p;
    T3DEdge* edge = nullptr;
    ASSERT_TRUE(ds.FindEdgeIntPoint(cursor, true, p, edge, 10)) << zoom;
    EXPECT_EQ(edge, nullptr) << zoom;
    EXPECT_NEAR(p.x, 27, 0.05) << zoom;
    EXPECT_NEAR(p.y, 0, 0.05) << zoom;
  }
}

TEST_F(SnapTest, FindEdgeListReturnsTheNearestAndListsThoseWithin) {
  T3DEdge* a = AddLine({-50, 0, 0}, {50, 0, 0});
  const TPoint on = PixelOf({0, 0, 0});
  T3DEdge* b = AddLine({-50, 0, 0}, {50, 0, 0}); // placed below by 6 pixels
  b->SetVertices(0, holder->GlobalToObject(ds.Get3dPointOnPlane(on.X - 50, on.Y + 6, {0, 0, 0})));
  b->SetVertices(1, holder->GlobalToObject(ds.Get3dPointOnPlane(on.X + 50, on.Y + 6, {0, 0, 0})));
  const TPoint cursor = Offset(on, 0, 2);
  std::vector<T3DEdge*> list;
  EXPECT_EQ(ds.FindEdgeList(cursor, 10, &list), a);
  EXPECT_EQ(list, (std::vector<T3DEdge*>{a, b}));
  EXPECT_EQ(ds.FindEdge(cursor, 10, [a](T3DEdge* e) { return e != a; }), b);
  // Up to 1.2 pixels beyond the distance the nearest edge is still found,
  // but only edges strictly within it are listed.
  list.clear();
  EXPECT_EQ(ds.FindEdgeList(Offset(on, 0, -3), 2, &list), a);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(ds.FindEdge(Offset(on, 0, -5), 2), nullptr);
  // Hidden objects are not searched.
  holder->SetVisible(false);
  EXPECT_EQ(ds.FindEdge(cursor, 10), nullptr);
}

TEST_F(SnapTest, PointToEdgeDistanceMeasuresOnTheScreen) {
  T3DEdge* line = AddLine({-50, 0, 0}, {50, 0, 0});
  EXPECT_NEAR(ds.PointToEdgeDistance(Offset(PixelOf({0, 0, 0}), 0, 7), line), 7, 0.6);
  T3DEdge* single = holder->Edges()->AddPoint(0, 0, 0);
  EXPECT_EQ(ds.PointToEdgeDistance(PixelOf({0, 0, 0}), single), 1e25);
  T3DEdge empty;
  EXPECT_EQ(ds.PointToEdgeDistance({0, 0}, &empty), 1e25);
}
