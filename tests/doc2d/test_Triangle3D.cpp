/*
 * Checks how polygons with holes, crossings and faulty input are cut into triangles, and how the
 * triangle list grows and refuses sizes. Feed sends the contours in the required order of begin
 * and end calls, after which vertices and triangles are read from the same TMeshPanel. Area and
 * FlagCount turn the result into numbers that do not depend on which diagonals were chosen.
 * Messages are caught by a TScriptedPresenter, which is created before the calls that may show
 * one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <utility>
#include <vector>

#include "../base/BaseTestSupport.h"
#include "Doc2DTestSupport.h"
#include "doc2d/Triangle3D.h"

namespace {

using namespace orv;
using namespace orv::triangle3d;
using orv::test::TDoc2DTest;

class TTriangulation : public TDoc2DTest {};

struct TXY {
  double x, y;
};

// All contours go into one polygon, which is what lets an inner one cut a hole.
void Feed(TMeshPanel& m, const std::vector<std::vector<TXY>>& contours) {
  m.BeginPolygon();
  for (const auto& c : contours) {
    m.BeginContour();
    for (const TXY& p : c)
      m.AddContourVertex({p.x, p.y, 0});
    m.EndContour();
  }
  m.EndPolygon();
}

// The area is signed: (0, 0), (10, 0), (0, 10) gives +50, and the same corners clockwise give -50.
// A triangle with the wrong direction therefore lowers the sum.
double Area(TMeshPanel& m) {
  double sum = 0;
  for (int32_t i = 0; i < m.GetTriangleCount(); ++i) {
    const TSTriangle& t = m.GetTriangle(i);
    const TSVector &a = m.GetVertex(t.V1), &b = m.GetVertex(t.V2), &c = m.GetVertex(t.V3);
    sum += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return sum;
}

// The three low bits of VState stand for the edges V1-V2, V2-V3 and V3-V1; a set bit marks an edge
// of the outline.
int32_t FlagCount(TMeshPanel& m) {
  int32_t n = 0;
  for (int32_t i = 0; i < m.GetTriangleCount(); ++i)
    n += static_cast<int32_t>(std::bitset<3>(static_cast<unsigned>(m.GetTriangle(i).VState)).count());
  return n;
}

TEST_F(TTriangulation, ASquareWithAHoleInEitherOrientationGivesTheRingOnly) {
  const std::vector<TXY> outer = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  std::vector<TXY> hole = {{30, 30}, {70, 30}, {70, 70}, {30, 70}};
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "clockwise hole" : "counter-clockwise hole");
    std::vector<TXY> h = hole;
    if (reversed) std::reverse(h.begin(), h.end());
    TMeshPanel m;
    Feed(m, {outer, h});
    // Eight corners and one hole give 8 + 2 - 2 = 8 triangles. The flags also number 8, four outer
    // edges and four of the hole.
    EXPECT_EQ(m.GetTriangleCount(), 8);
    ASSERT_EQ(m.GetVertexCount(), 8);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(m.GetVertex(i).x, outer[i].x);
      EXPECT_EQ(m.GetVertex(i).y, outer[i].y);
    }
    EXPECT_EQ(FlagCount(m), 8);
    EXPECT_NEAR(Area(m), 100 * 100 - 40 * 40, 1e-9); // counter-clockwise, no hole covered
    for (int32_t i = 0; i < m.GetTriangleCount(); ++i) {
      const TSTriangle& t = m.GetTriangle(i);
      for (int32_t v : {t.V1, t.V2, t.V3}) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 8);
      }
      EXPECT_EQ(t.Mt, nullptr);
    }
  }
}

TEST_F(TTriangulation, AConvexQuadrilateralFlagsItsOuterEdgesOnly) {
  TMeshPanel m;
  Feed(m, {{{0, 0}, {10, 0}, {12, 8}, {-1, 9}}});
  ASSERT_EQ(m.GetTriangleCount(), 2);
  EXPECT_EQ(FlagCount(m), 4);
  // The unflagged edge of each triangle is the shared diagonal.
  auto diagonal = [&](const TSTriangle& t) {
    // The ends are sorted because the two triangles run along the shared edge in opposite
    // directions. (-1, -1) means that no edge is unflagged; with 4 flags in total this cannot
    // happen to both.
    const int32_t v[3] = {t.V1, t.V2, t.V3};
    for (int e = 0; e < 3; ++e)
      if (!(t.VState & (1 << e)))
        return std::pair<int32_t, int32_t>(std::min(v[e], v[(e + 1) % 3]), std::max(v[e], v[(e + 1) % 3]));
    return std::pair<int32_t, int32_t>(-1, -1);
  };
  EXPECT_EQ(diagonal(m.GetTriangle(0)), diagonal(m.GetTriangle(1)));
}

// The edges (0, 0)-(10, 10) and (10, 0)-(0, 10) cross at (5, 5). The new vertex gets index 4, so
// the fed ones keep 0 to 3, and both triangles meet in it.
TEST_F(TTriangulation, ABowTieGetsTheCrossingAppendedAfterTheFedVertices) {
  TMeshPanel m;
  Feed(m, {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}});
  ASSERT_EQ(m.GetVertexCount(), 5);
  EXPECT_DOUBLE_EQ(m.GetVertex(4).x, 5);
  EXPECT_DOUBLE_EQ(m.GetVertex(4).y, 5);
  ASSERT_EQ(m.GetTriangleCount(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    const TSTriangle& t = m.GetTriangle(i);
    EXPECT_TRUE(t.V1 == 4 || t.V2 == 4 || t.V3 == 4);
  }
}

TEST_F(TTriangulation, CallsOutsideAPolygonChangeNothing) {
  TMeshPanel m;
  m.BeginContour();
  m.AddContourVertex({1, 2, 0});
  m.EndContour();
  m.EndPolygon();
  EXPECT_EQ(m.GetVertexCount(), 0);
  EXPECT_EQ(m.GetTriangleCount(), 0);

  m.BeginPolygon();
  m.BeginPolygon(); // ignored
  EXPECT_TRUE(m.InProgress());
  m.EndPolygon();
  EXPECT_FALSE(m.InProgress());
  EXPECT_EQ(m.GetTriangleCount(), 0); // a polygon of no contours

  // A vertex that is not a number is not fed.
  Feed(m, {{{0, 0}, {10, 0}, {NAN, 3}, {10, 10}}});
  EXPECT_EQ(m.GetVertexCount(), 3);
  // The remaining corners (0, 0), (10, 0) and (10, 10) still make a triangle.
  EXPECT_EQ(m.GetTriangleCount(), 1);
  m.ClearData();
  EXPECT_EQ(m.GetVertexCount(), 0);
  EXPECT_EQ(m.GetTriangleCount(), 0);
}

TEST_F(TTriangulation, ListSizesOutsideTheLimitsAreRefusedWithTheMessage) {
  orv::test::TScriptedPresenter shown;
  TTriangleList l;
  l.SetCapacity(128001);
  ASSERT_EQ(shown.Shown.size(), 1u);
  EXPECT_EQ(shown.Shown[0].pszContent, "Неправильный размер списка");
  EXPECT_EQ(l.Capacity(), 0);
  l.SetCapacity(128000);
  EXPECT_EQ(l.Capacity(), 128000);
  EXPECT_EQ(shown.Shown.size(), 1u);
  l.SetCount(3);
  EXPECT_EQ(l.Count(), 3);
  l.SetCapacity(2); // below the count
  l.SetCount(-1);
  l.SetCount(134217728);
  // Each of the three refused calls adds a message to the first one, and count and capacity keep
  // their values.
  EXPECT_EQ(shown.Shown.size(), 4u);
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l.Capacity(), 128000);
  // IndexOf goes by address, so it needs a reference into the list and not a copy of the triangle.
  EXPECT_EQ(l.IndexOf(&l.Get(2)), 2);
  EXPECT_EQ(&l.Last(), &l.Get(2));
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.Capacity(), 0);
}

TEST_F(TTriangulation, TheListGrowsInStepsAndStopsAtItsLimitKeepingWhatItHolds) {
  orv::test::TScriptedPresenter shown;
  TTriangleList l;
  std::vector<int32_t> capacities;
  for (int32_t i = 0; i < 100; ++i) {
    TSTriangle t;
    t.V1 = i;
    ASSERT_EQ(l.Add(t), i);
    if (capacities.empty() || capacities.back() != l.Capacity()) capacities.push_back(l.Capacity());
  }
  // Growth is by 4 up to 12, by 16 up to 76, and then by a quarter rounded down: 76 + 19 = 95, 95
  // + 23 = 118.
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118}));

  for (int32_t i = l.Count(); i < TTriangleList::MaxCapacity; ++i) {
    TSTriangle t;
    t.V1 = i;
    ASSERT_EQ(l.Add(t), i);
  }
  EXPECT_EQ(l.Capacity(), TTriangleList::MaxCapacity);
  EXPECT_TRUE(shown.Shown.empty());
  TSTriangle extra;
  extra.V1 = -5;
  EXPECT_EQ(l.Add(extra), -1);
  EXPECT_EQ(l.Add(extra), -1);
  EXPECT_EQ(shown.Shown.size(), 1u); // once until the next polygon
  EXPECT_EQ(l.Count(), TTriangleList::MaxCapacity);
  // The last triangle is still the one added before the limit, so the refused ones overwrote
  // nothing.
  EXPECT_EQ(l.Last().V1, TTriangleList::MaxCapacity - 1);
  l.ResetRefusal();
  EXPECT_EQ(l.Add(extra), -1);
  EXPECT_EQ(shown.Shown.size(), 2u);
}

TEST_F(TTriangulation, ATessellatorErrorShowsItsTextAndThePolygonGoesOn) {
  orv::test::TScriptedPresenter shown;
  TMeshPanel m;
  m.BeginPolygon();
  m.EndContour(); // no contour open: the tessellator reports it
  m.BeginContour();
  for (TXY p : std::vector<TXY>{{0, 0}, {10, 0}, {0, 10}})
    m.AddContourVertex({p.x, p.y, 0});
  m.EndContour();
  m.EndPolygon();
  ASSERT_FALSE(shown.Shown.empty());
  // The wording comes from the tessellator, so only its presence is checked.
  EXPECT_FALSE(shown.Shown[0].pszContent.empty());
  EXPECT_EQ(m.GetTriangleCount(), 1);
}

} // namespace
