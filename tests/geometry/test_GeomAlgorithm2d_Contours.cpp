// Contour nesting, orientation and Boolean operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "ContourTestShapes.h"
#include "GeometryTestUtils.h"
#include "geometry/GeomAlgorithm2d.h"
#include "platform/Random.h"

namespace orv {
namespace {

using geomtest::ContourArea;
using geomtest::Pi;
using geomtest::PiecesArea;

// The areas of the results of the three Boolean modes of A and B, by mode.
void BooleanAreas(const T2DElemList& A, const T2DElemList& B, double (&Area)[3]) {
  for (int mode = 0; mode < 3; ++mode) {
    T2DElemList pieces;
    ASSERT_TRUE(ContoursBooleanToList(A, B, mode, pieces)) << "mode " << mode;
    Area[mode] = PiecesArea(pieces);
  }
}

T2DElemList* Square(T2DElemList& Owner, double x1, double y1, double x2, double y2) {
  T2DElemList* list = Owner.AddNewList();
  list->AddRectangle(x1, y1, x2, y2);
  return list;
}

// The inside tests draw their rays from the process-wide generator: fixed
// here, though no result depends on the sequence.
class GeomAlgorithm2dContours : public ::testing::Test {
protected:
  void SetUp() override { GlobalRandom().SetSeed(1); }
};
class GeomAlgorithm2dBoolean : public GeomAlgorithm2dContours {};

// ---------------------------------------------------------------------------
// TByteTable

TEST_F(GeomAlgorithm2dContours, ByteTable) {
  TByteTable table(3, 2);
  EXPECT_EQ(table.Width(), 3);
  EXPECT_EQ(table.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(table.GetItem(x, y), 0);
  table.SetItem(2, 1, 7);
  EXPECT_EQ(table.GetItem(2, 1), 7);
  // Only the combined position is checked: (3, 0) is (0, 1).
  table.SetItem(3, 0, 9);
  EXPECT_EQ(table.GetItem(0, 1), 9);
  EXPECT_THROW(table.GetItem(0, 2), ERangeError);
  EXPECT_THROW(table.SetItem(-1, 0, 1), ERangeError);
}

// ---------------------------------------------------------------------------
// Nesting and orientation

TEST_F(GeomAlgorithm2dContours, LevelsAndOrientationInAnyOrder) {
  // 0: outer square, 1: circle, 2: inner square.
  int order[] = {0, 1, 2};
  do {
    T2DElemList input;
    for (int which : order) {
      if (which == 0) input.AddRectangle(0, 0, 100, 100);
      if (which == 1) input.AddCircle(50, 50, 30);
      if (which == 2) input.AddRectangle(40, 40, 60, 60);
    }
    TContoursList contours;
    contours.AddAndOrder(input);
    ASSERT_EQ(contours.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      TOrderedContour& c = contours.Contour(i);
      if (c.First()->IsCircle()) {
        EXPECT_EQ(c.Level(), 1);
        EXPECT_TRUE(c.First()->AsCircle().Dir);
        continue;
      }
      T2DPoint min, max;
      c.Gabarits(min, max);
      EXPECT_EQ(c.Level(), max.x > 90 ? 0 : 2);
      EXPECT_FALSE(c.IsClockOtherWise()); // counter-clockwise
      EXPECT_GT(ContourArea(c), 0);
    }
  } while (std::next_permutation(std::begin(order), std::end(order)));
}

TEST_F(GeomAlgorithm2dContours, NestedSquaresAndDisjointOnes) {
  T2DElemList input;
  Square(input, 10, 10, 90, 90)->InvertDirection(); // nested in a sub-list, clockwise
  input.AddRectangle(20, 20, 80, 80);
  input.AddRectangle(0, 0, 100, 100);
  input.AddRectangle(200, 0, 210, 10);
  TContoursList contours;
  contours.AddAndOrder(input);
  ASSERT_EQ(contours.Count(), 4);
  int levels[] = {1, 2, 0, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(contours.Contour(i).Level(), levels[i]);
    EXPECT_EQ(contours.Contour(i).IsClockOtherWise(), levels[i] == 1);
  }
}

TEST_F(GeomAlgorithm2dContours, OrderContourListDropsOpenChains) {
  T2DElemList list;
  list.AddLine(200, 0, 210, 0);
  list.AddLine(210, 0, 210, 10); // open polyline
  list.AddRectangle(0, 0, 100, 100);
  list.AddCircle(50, 50, 30);
  list.AddRectangle(40, 40, 60, 60);
  EXPECT_TRUE(TContoursList::OrderContourList(list));
  ASSERT_EQ(list.Count(), 9);
  for (const T2DElement* e : list) {
    T2DPoint min, max;
    e->Gabarits(min, max);
    EXPECT_LE(max.x, 100);
  }
  T2DElemList open;
  open.AddLine(0, 0, 1, 0);
  EXPECT_FALSE(TContoursList::OrderContourList(open));
  EXPECT_EQ(open.Count(), 0);
}

// A large list of loose elements (squares and bows, some edges turned
// round, open polylines, lone circles, all shuffled) gives the contours that
// the plain FindContour loop gives: the same elements in the same order and
// direction, up to the final orientation of each contour.
TEST_F(GeomAlgorithm2dContours, LargeListChainsAsThePlainLoop) {
  TRandomGenerator random(99);
  T2DElemList input;
  for (int k = 0; k < 160; ++k) {
    double x = (k % 16) * 30, y = (k / 16) * 30;
    if (k % 5 == 4) {
      input.AddLine(x, y, x + 10, y + 5);
      input.AddLine(x + 10, y + 5, x + 20, y); // open
    } else if (k % 7 == 3) {
      input.AddCircle(x + 10, y + 10, 8);
    } else {
      input.AddRectangle(x, y, x + 20, y + 20);
      input.AddRectangle(x + 5, y + 5, x + 10, y + 10); // a hole
      input.AddArc({x + 12, y + 12}, {x + 18, y + 12}, {x + 15, y + 12}, true);
      input.AddLine(x + 18, y + 12, x + 12, y + 12);
    }
  }
  for (int i = input.Count() - 1; i > 0; --i) {
    input.Exchange(i, static_cast<int>(random.RandomFloat() * (i + 1)) % (i + 1));
    if (random.RandomFloat() < 0.3) input.Objects(i)->InvertDirection();
  }
  ASSERT_GT(input.Count(), 600); // beyond the plain loop's range

  // The plain loop on a copy.
  T2DElemList temp;
  temp.AddList(input, true);
  std::vector<std::unique_ptr<T2DElemList>> expected;
  while (temp.Count() > 0) {
    auto chain = std::make_unique<T2DElemList>();
    if (temp.FindContour(*chain, true)) expected.push_back(std::move(chain));
  }

  TContoursList contours;
  contours.AddAndOrder(input);
  ASSERT_EQ(contours.Count(), static_cast<int>(expected.size()));
  auto ends = [](const T2DElement& E) {
    return E.IsCircle() ? std::pair<T2DPoint, T2DPoint>{E.AsCircle().Center, E.AsCircle().Center}
                        : std::pair<T2DPoint, T2DPoint>{ElementEndPoint(E, true), ElementEndPoint(E, false)};
  };
  for (int i = 0; i < contours.Count(); ++i) {
    const TOrderedContour& got = contours.Contour(i);
    T2DElemList& want = *expected[i];
    ASSERT_EQ(got.Count(), want.Count()) << i;
    // Orientation reverses the order and every element.
    if (got.Count() > 1 && !SamePoint2D(ends(*got.First()).second, ends(*want.First()).second)) want.InvertDirection();
    for (int k = 0; k < got.Count(); ++k) {
      auto [a1, a2] = ends(*got.Objects(k));
      auto [b1, b2] = ends(*want.Objects(k));
      EXPECT_TRUE(a1.x == b1.x && a1.y == b1.y && a2.x == b2.x && a2.y == b2.y) << i << " " << k;
    }
  }
}

// ---------------------------------------------------------------------------
// Boolean operations

TEST_F(GeomAlgorithm2dBoolean, RectangleAcrossTheRightSide) {
  T2DElemList a, b;
  a.AddRectangle(0, 0, 10, 10);
  b.AddRectangle(5, 2, 15, 8);
  struct {
    int Mode;
    int PiecesA, PiecesB;
    double Area;
  } cases[] = {{0, 5, 3, 70}, {1, 5, 3, 130}, {2, 1, 3, 30}};
  for (const auto& c : cases) {
    T2DElemList resultA, resultB;
    ASSERT_TRUE(ContoursBoolean(a, b, c.Mode, resultA, resultB));
    EXPECT_EQ(resultA.Count(), c.PiecesA) << c.Mode;
    EXPECT_EQ(resultB.Count(), c.PiecesB) << c.Mode;
    T2DElemList all;
    ASSERT_TRUE(ContoursBooleanToList(a, b, c.Mode, all));
    EXPECT_EQ(all.Count(), c.PiecesA + c.PiecesB);
    EXPECT_NEAR(PiecesArea(all), c.Area, 1e-9) << c.Mode;
  }
}

TEST_F(GeomAlgorithm2dBoolean, OverlappingAndDisjointSquares) {
  T2DElemList a, b, far;
  a.AddRectangle(0, 0, 10, 10);
  b.AddRectangle(5, 5, 15, 15);
  far.AddRectangle(20, 0, 30, 10);
  struct {
    const T2DElemList* B;
    int Mode;
    int PiecesA, PiecesB;
  } cases[] = {
      {&b, 0, 4, 2}, {&b, 1, 4, 4}, {&b, 2, 2, 2}, {&far, 0, 4, 0}, {&far, 1, 4, 4}, {&far, 2, 0, 0},
  };
  for (const auto& c : cases) {
    T2DElemList resultA, resultB;
    ASSERT_TRUE(ContoursBoolean(a, *c.B, c.Mode, resultA, resultB));
    EXPECT_EQ(resultA.Count(), c.PiecesA) << c.Mode;
    EXPECT_EQ(resultB.Count(), c.PiecesB) << c.Mode;
  }

  // In place: A and B take their pieces; a failure leaves both unchanged.
  T2DElemList inA, inB;
  inA.AddRectangle(0, 0, 10, 10);
  inB.AddRectangle(5, 5, 15, 15);
  ASSERT_TRUE(ContoursBooleanInPlace(inA, inB, 2));
  EXPECT_EQ(inA.Count(), 2);
  EXPECT_EQ(inB.Count(), 2);
  T2DElemList open;
  open.AddLine(0, 0, 5, 5);
  T2DElemList keep;
  keep.AddRectangle(0, 0, 10, 10);
  EXPECT_FALSE(ContoursBooleanInPlace(keep, open, 0));
  EXPECT_EQ(keep.Count(), 4);
  EXPECT_EQ(open.Count(), 1);
}

TEST_F(GeomAlgorithm2dBoolean, ElementInsideModes) {
  T2DElemList square;
  square.AddRectangle(0, 0, 10, 10);
  T2DLine edge({0, 0}, {10, 0}); // left side inside, right side outside
  EXPECT_TRUE(IsElementInside(edge, square, 0));
  EXPECT_FALSE(IsElementInside(edge, square, 1));
  EXPECT_TRUE(IsElementInside(edge, square, 2));
  EXPECT_FALSE(IsElementInside(edge, square, 3));
  EXPECT_FALSE(IsElementInside(edge, square, 4));
  T2DLine inner({2, 2}, {8, 2});
  EXPECT_TRUE(IsElementInside(inner, square, 3));
}

// Random rectangles and circles: the areas of the three results agree.
TEST_F(GeomAlgorithm2dBoolean, AreaIdentitiesOverRandomShapes) {
  GlobalRandom().SetSeed(20241219);
  TRandomGenerator random(12345);
  auto coord = [&] { return random.RandomFloat() * 40; };
  auto shape = [&](T2DElemList& List) {
    if (random.Random(2) == 0) {
      double x = coord(), y = coord();
      List.AddRectangle(x, y, x + 3 + coord(), y + 3 + coord());
    } else {
      List.AddCircle(coord() + 5, coord() + 5, 2 + random.RandomFloat() * 15);
    }
  };
  int overlapping = 0;
  for (int round = 0; round < 60; ++round) {
    T2DElemList a, b;
    shape(a);
    shape(b);
    double areaA = std::fabs(ContourArea(a)), areaB = std::fabs(ContourArea(b));
    double area[3];
    ASSERT_NO_FATAL_FAILURE(BooleanAreas(a, b, area));
    double difference = area[0], both = area[1], common = area[2];
    double scale = areaA + areaB;
    EXPECT_NEAR(difference + common, areaA, 1e-6 * scale) << round;
    EXPECT_NEAR(both, areaA + areaB - common, 1e-6 * scale) << round;
    if (common > 1e-3 && common < std::min(areaA, areaB) - 1e-3) ++overlapping;
  }
  EXPECT_GT(overlapping, 10);
}

// Star polygons of many vertices, with and without arcs: the results of the
// large contours, where the split search and the inside tests use a grid,
// have the areas that the identities require.
TEST_F(GeomAlgorithm2dBoolean, LargeStarsKeepTheIdentities) {
  GlobalRandom().SetSeed(7);
  // Arcs bulge by a tenth of their chord.
  auto star = [](T2DElemList& List, double Cx, double Cy, int N, bool Arcs) {
    geomtest::AddStar(List, {Cx, Cy}, N, 300, 270, Arcs ? 0.1 : 0);
  };
  for (bool arcs : {false, true}) {
    T2DElemList a, b;
    star(a, 0, 0, 200, arcs);
    star(b, 158, 0, 200, arcs);
    double areaA = std::fabs(ContourArea(a)), areaB = std::fabs(ContourArea(b));
    double area[3];
    ASSERT_NO_FATAL_FAILURE(BooleanAreas(a, b, area));
    EXPECT_GT(area[2], 0.1 * areaA);
    EXPECT_NEAR(area[0] + area[2], areaA, 1e-6 * areaA) << arcs;
    EXPECT_NEAR(area[1], areaA + areaB - area[2], 1e-6 * areaA) << arcs;
  }
}

} // namespace
} // namespace orv
