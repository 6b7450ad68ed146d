// OffsetContour with sharp corners on open chains where a corner join
// shrinks an offset line to nothing: every element must stay finite, the
// chain must stay connected, and the shrunk line keeps its direction for
// the next join.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/GeomAlgorithm2d.h"

namespace orv {
namespace {

bool Finite(const T2DPoint& P) {
  return std::isfinite(P.x) && std::isfinite(P.y);
}

bool Finite(const T2DElement& El) {
  if (El.IsLine()) return Finite(El.AsLine().Pos1) && Finite(El.AsLine().Pos2);
  if (El.IsArc()) return Finite(El.AsArc().Pos1) && Finite(El.AsArc().Pos2) && Finite(El.AsArc().Center);
  return true;
}

void AddPolyline(T2DElemList& L, const std::vector<T2DPoint>& Points) {
  for (size_t i = 0; i + 1 < Points.size(); ++i)
    L.AddLine(Points[i], Points[i + 1]);
}

struct TDegenerateCase {
  std::string Name;
  std::vector<T2DPoint> Points;
  double Dist;
};

// Chains (the last one closed) whose offsets meet a neighbour's offset exactly at their own end or
// turn back on themselves.
std::vector<TDegenerateCase> Cases() {
  return {
      {"middle segment as long as the distance", {{0, 0}, {10, 0}, {10, 5}, {20, 8}, {12, 15}}, 5},
      {"short middle segment", {{0, 0}, {10, 0}, {10, 2}, {20, 4}, {12, 15}}, 2},
      {"middle segment shorter than the distance", {{0, 0}, {10, 0}, {10, 3}, {20, 6}, {12, 15}}, 5},
      {"reversal", {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 12}}, 4},
      // Closed, with a slot as wide as the distance (offset inwards).
      {"closed comb",
       {{0, 0},
        {30, 0},
        {30, 20},
        {22, 20},
        {22, 5},
        {19, 5},
        {19, 20},
        {11, 20},
        {11, 5},
        {10, 5},
        {10, 20},
        {0, 20},
        {0, 0}},
       -1},
  };
}

TEST(OffsetContourDegenerate, SharpOpenChainsGiveFiniteElements) {
  for (const TDegenerateCase& c : Cases()) {
    T2DElemList src;
    AddPolyline(src, c.Points);
    T2DPoint pos = ElementSidePoint(*src.First(), 0.1);
    for (int mode : {0, 1, 2}) {
      T2DElemList dest;
      OffsetContour(src, dest, pos, c.Dist, true, mode);
      std::string what = c.Name + " mode " + std::to_string(mode);
      EXPECT_GT(dest.Count(), 0) << what;
      for (int i = 0; i < dest.Count(); ++i)
        EXPECT_TRUE(Finite(*dest.Objects(i))) << what << " #" << i;
      if (mode != 0) continue;
      // A chain: every element starts where the one before it ends.
      for (int i = 0; i + 1 < dest.Count(); ++i)
        EXPECT_TRUE(SamePoint2D(ElementEndPoint(*dest.Objects(i), false), ElementEndPoint(*dest.Objects(i + 1), true)))
            << what << " #" << i;
    }
  }
}

// The distance of P from the carrier of the line A -> B.
double CarrierDistance(const T2DPoint& P, const T2DPoint& A, const T2DPoint& B) {
  T2DPoint d = B - A;
  return std::fabs(d / (P - A)) / d.Length();
}

TEST(OffsetContourDegenerate, LineShrunkToNothingKeepsItsDirection) {
  // The offset of the vertical segment is used up by the inner corner
  // before it; at the outer corner after it, it is extended upwards again
  // to meet the offset of the slanted segment.
  T2DElemList src;
  AddPolyline(src, {{0, 0}, {10, 0}, {10, 5}, {20, 8}, {12, 15}});
  T2DElemList dest;
  OffsetContour(src, dest, ElementSidePoint(*src.First(), 0.1), 5, true, 0);
  ASSERT_EQ(dest.Count(), 4);
  std::vector<T2DPoint> vertices{ElementEndPoint(*dest.First(), true)};
  for (const T2DElement* e : dest) {
    ASSERT_TRUE(e->IsLine());
    vertices.push_back(ElementEndPoint(*e, false));
  }
  // The chain may run either way.
  if (!SamePoint2D(vertices.front(), {0, 5})) std::reverse(vertices.begin(), vertices.end());
  const double Eps = 1e-9;
  EXPECT_NEAR(vertices[0].x, 0, Eps);
  EXPECT_NEAR(vertices[0].y, 5, Eps);
  EXPECT_NEAR(vertices[1].x, 5, Eps);
  EXPECT_NEAR(vertices[1].y, 5, Eps);
  // The outer corner: x = 5 on the offset of (10,5) -> (20,8).
  EXPECT_NEAR(vertices[2].x, 5, Eps);
  EXPECT_NEAR(vertices[2].y, 3.5 + 0.5 * std::sqrt(109.0), Eps);
  // The inner corner lies at the distance from both slanted segments.
  EXPECT_NEAR(CarrierDistance(vertices[3], {10, 5}, {20, 8}), 5, Eps);
  EXPECT_NEAR(CarrierDistance(vertices[3], {20, 8}, {12, 15}), 5, Eps);
  // The end: (12,15) moved to the left of its segment.
  EXPECT_NEAR(vertices[4].x, 12 - 35 / std::sqrt(113.0), Eps);
  EXPECT_NEAR(vertices[4].y, 15 - 40 / std::sqrt(113.0), Eps);
}

TEST(OffsetContourDegenerate, JoinAcrossALineWithoutDirectionStaysFinite) {
  // A line of no length (as a join may leave it) has no tangent: the join
  // connects the ends instead of giving points that are not numbers.
  T2DLine a({5, 5}, {5, 5}), b({8, 9}, {18, 12});
  T2DElemList extra;
  JoinOffsetElements(a, b, extra);
  EXPECT_TRUE(Finite(a) && Finite(b));
  for (const T2DElement* e : extra)
    EXPECT_TRUE(Finite(*e));
}

} // namespace
} // namespace orv
