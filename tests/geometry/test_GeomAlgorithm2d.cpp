// Element helpers, merging, splitting, chaining, offsets and fillets.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ContourTestShapes.h"
#include "GeometryTestUtils.h"
#include "geometry/GeomAlgorithm2d.h"
#include "platform/Random.h"

namespace orv {
namespace {

using geomtest::ContourArea;
using geomtest::ExpectPoint;
using geomtest::Pi;

void ExpectLine(const T2DElement* E, double x1, double y1, double x2, double y2, double tol = 1e-9) {
  ASSERT_NE(E, nullptr);
  ASSERT_TRUE(E->IsLine());
  ExpectPoint(E->AsLine().Pos1, x1, y1, tol);
  ExpectPoint(E->AsLine().Pos2, x2, y2, tol);
}

bool ChainClosed(const T2DElemList& List) {
  for (int i = 0; i < List.Count(); ++i)
    if (!SamePoint2D(ElementEndPoint(*List.Objects(i), false),
                     ElementEndPoint(*List.Objects((i + 1) % List.Count()), true)))
      return false;
  return true;
}

// ---------------------------------------------------------------------------
// Element helpers and distances

TEST(GeomAlgorithm2dHelpers, EndPointsTangentsAndSidePoints) {
  T2DLine line({0, 0}, {10, 0});
  T2DArc ccw({10, 0}, {0, 10}, {0, 0}, true);
  T2DArc cw({0, 10}, {10, 0}, {0, 0}, false);
  T2DCircle circle(5);
  circle.Center = {1, 1};

  ExpectPoint(ElementEndPoint(line, false), 10, 0);
  ExpectPoint(ElementEndPoint(circle, true), 6, 1);
  ExpectPoint(ElementEndPoint(circle, false), 6, 1);
  ExpectPoint(ElementEndTangent(line, true), 1, 0);
  ExpectPoint(ElementEndTangent(ccw, true), 0, 1);
  ExpectPoint(ElementEndTangent(ccw, false), -1, 0);
  ExpectPoint(ElementEndTangent(cw, true), 1, 0);

  // Left of travel: above the line, towards the centre of a counter-clockwise
  // arc, away from it for a clockwise one.
  ExpectPoint(ElementSidePoint(line, 1), 5, 1);
  double m = 10 / std::sqrt(2.0);
  ExpectPoint(ElementSidePoint(ccw, 1), (10 - 1) / std::sqrt(2.0), (10 - 1) / std::sqrt(2.0));
  ExpectPoint(ElementSidePoint(cw, 1), m + 1 / std::sqrt(2.0), m + 1 / std::sqrt(2.0));
  ExpectPoint(ElementSidePoint(circle, 1), 5, 1);
  circle.Dir = true;
  ExpectPoint(ElementSidePoint(circle, 1), 7, 1);

  T2DEllipse ellipse({0, 0}, 2, 1, 0);
  EXPECT_THROW(ElementEndPoint(ellipse, true), E2DError);
  EXPECT_THROW(ElementEndTangent(circle, true), E2DError);
  EXPECT_THROW(ElementSidePoint(ellipse, 1), E2DError);
}

TEST(GeomAlgorithm2dHelpers, ElementDistances) {
  T2DLine a({0, 0}, {10, 0}), b({0, 3}, {10, 3}), crossing({5, -1}, {5, 1});
  T2DArc arc({15, 0}, {5, 0}, {10, 0}, true); // the upper half of radius 5 about (10, 0)
  T2DArc far({30, 0}, {20, 0}, {25, 0}, true);
  EXPECT_NEAR(ElementsDistance(a, b), 3, 1e-12);
  EXPECT_EQ(ElementsDistance(a, crossing), 0);
  // The line's point nearest the arc's centre lies under the arc's top.
  T2DLine over({0, 8}, {20, 8});
  EXPECT_NEAR(ElementsDistance(over, arc), 3, 1e-9);
  EXPECT_NEAR(ElementsDistance(arc, over), 3, 1e-9);
  EXPECT_NEAR(ElementsDistance(arc, far), 5, 1e-9);

  T2DElemList list;
  list.AddLine(0, 3, 10, 3);
  list.AddLine(0, 7, 10, 7);
  EXPECT_NEAR(ContourElementDistance(list, a), 3, 1e-12);
  EXPECT_EQ(ContourElementDistance(T2DElemList(), a), 1e25);

  T2DCircle circle(1);
  EXPECT_THROW(ElementsDistance(arc, circle), E2DError);
}

TEST(GeomAlgorithm2dHelpers, NearestSnapPointByFlags) {
  T2DElemList contour;
  contour.AddLine(0, 0, 10, 0);
  contour.AddArc({10, 0}, {0, 10}, {0, 0}, true);
  contour.AddCircle(50, 50, 1);
  struct {
    int Flags;
    T2DPoint P;
    bool Found;
    T2DPoint Snap;
    int Kind;
  } cases[] = {
      {SnapEnds, {9, 1}, true, {10, 0}, 0},
      {SnapMiddles, {4, 1}, true, {5, 0}, 1},
      {SnapMiddles, {7, 7}, true, {10 / std::sqrt(2.0), 10 / std::sqrt(2.0)}, 1},
      {SnapCentres, {1, 1}, true, {0, 0}, 2},
      {SnapCentres, {49, 49}, true, {50, 50}, 2},
      {SnapEnds | SnapMiddles | SnapCentres, {5, 0.5}, true, {5, 0}, 1},
      {0, {5, 0}, false, {}, -1},
  };
  for (const auto& c : cases) {
    double distance = 5;
    T2DPoint snap{-99, -99};
    int kind = -1;
    EXPECT_EQ(FindNearestSnapPoint(contour, c.P, distance, snap, c.Flags, kind), c.Found) << c.Flags;
    if (!c.Found) continue;
    ExpectPoint(snap, c.Snap.x, c.Snap.y);
    EXPECT_EQ(kind, c.Kind);
    EXPECT_NEAR(distance, Distance2D(c.P, c.Snap), 1e-12);
  }
}

// ---------------------------------------------------------------------------
// Merging

TEST(GeomAlgorithm2dMerge, CollinearLines) {
  struct {
    T2DPoint P1, P2;
    bool Merged;
    double X1, X2;
  } cases[] = {
      {{12, 0}, {5, 0}, true, 0, 12},          {{10.0005, 0}, {20, 0}, true, 0, 20}, {{11, 0}, {20, 0}, false, 0, 0},
      {{3, 0.0005}, {4, 0.0005}, true, 0, 10}, // within the line: the union is the first line
      {{3, 1}, {4, 1}, false, 0, 0},           // parallel, not on the same carrier
      {{3, 0}, {4, 0.5}, false, 0, 0},         // not parallel
  };
  T2DLine first({0, 0}, {10, 0});
  for (const auto& c : cases) {
    std::unique_ptr<T2DLine> merged = MergeCollinearLines(first, T2DLine(c.P1, c.P2));
    ASSERT_EQ(merged != nullptr, c.Merged) << c.P1.x;
    if (merged) {
      EXPECT_NEAR(merged->Pos1.x, c.X1, 1e-12);
      EXPECT_NEAR(merged->Pos2.x, c.X2, 1e-12);
      EXPECT_NEAR(merged->Pos1.y, c.P1.y, 1e-12);
    }
  }
  // Vertical lines are compared along y and run upwards.
  std::unique_ptr<T2DLine> vertical = MergeCollinearLines(T2DLine({0, 10}, {0, 0}), T2DLine({0, 15}, {0, 5}));
  ASSERT_NE(vertical, nullptr);
  ExpectLine(vertical.get(), 0, 0, 0, 15);
}

TEST(GeomAlgorithm2dMerge, ArcsOfOneCircle) {
  auto arc = [](double From, double To) { return T2DArc(PolarPoint2D(5, From), PolarPoint2D(5, To), {0, 0}, true); };
  std::unique_ptr<T2DElement> quarter = MergeArcs(arc(0, Pi / 2), arc(Pi / 2, Pi));
  ASSERT_NE(quarter, nullptr);
  ASSERT_TRUE(quarter->IsArc());
  ExpectPoint(quarter->AsArc().Pos1, 5, 0);
  ExpectPoint(quarter->AsArc().Pos2, -5, 0);
  EXPECT_TRUE(quarter->AsArc().ArcDir);

  std::unique_ptr<T2DElement> halves = MergeArcs(arc(0, Pi), arc(Pi, 2 * Pi));
  ASSERT_NE(halves, nullptr);
  ASSERT_TRUE(halves->IsCircle());
  EXPECT_NEAR(halves->AsCircle().CirRadius, 5, 1e-12);
  ExpectPoint(halves->AsCircle().Center, 0, 0);
  EXPECT_FALSE(halves->AsCircle().Dir);

  // One arc inside the other: a copy of the larger one.
  std::unique_ptr<T2DElement> inner = MergeArcs(arc(0.2, 0.4), arc(0, Pi));
  ASSERT_NE(inner, nullptr);
  EXPECT_NEAR(inner->AsArc().ArcAngle(), Pi, 1e-9);

  EXPECT_EQ(MergeArcs(arc(0, 1), arc(2, 3)), nullptr);
  T2DArc otherCentre(PolarPoint2D(5, 1), PolarPoint2D(5, 2), {0.01, 0}, true);
  EXPECT_EQ(MergeArcs(arc(0, 1.5), otherCentre), nullptr);
}

TEST(GeomAlgorithm2dMerge, OverlappingElementsInPlace) {
  int tag1 = 0, tag2 = 0;
  T2DElemList list;
  list.AddLine(0, 0, 5, 0)->Data = &tag1;
  list.AddArc({20, 0}, {30, 0}, {25, 0}, true);
  list.AddLine(4, 0, 9, 0)->Data = &tag2;
  list.AddArc({25, 5}, {20, 0}, {25, 0}, true);
  list.AddCircle(25, 0, 5.0005);
  MergeOverlappingElements(list);
  ASSERT_EQ(list.Count(), 2);
  ExpectLine(list.Objects(0), 0, 0, 9, 0);
  EXPECT_EQ(list.Objects(0)->Data, &tag1);
  // Both arcs and the circle of the same radius become the circle.
  ASSERT_TRUE(list.Objects(1)->IsCircle());
  EXPECT_EQ(list.Objects(1)->Owner(), &list);
}

// ---------------------------------------------------------------------------
// Splitting

TEST(GeomAlgorithm2dSplit, SquareEdgesAgainstCrossingLine) {
  int tags[4];
  T2DElemList square;
  square.AddRectangle(0, 0, 10, 10);
  for (int i = 0; i < 4; ++i)
    square.Objects(i)->Data = &tags[i];
  T2DElemList cut;
  cut.AddLine(-5, 5, 15, 5);
  T2DElemList pieces;
  SplitElementsAtIntersections(square, cut, pieces);
  ASSERT_EQ(pieces.Count(), 6);
  ExpectLine(pieces.Objects(1), 10, 0, 10, 5);
  ExpectLine(pieces.Objects(2), 10, 5, 10, 10);
  ExpectLine(pieces.Objects(4), 0, 10, 0, 5);
  EXPECT_EQ(pieces.Objects(1)->Data, &tags[1]);
  EXPECT_EQ(pieces.Objects(2)->Data, &tags[1]);
  EXPECT_EQ(pieces.Objects(5)->Data, &tags[3]);

  // The line against the square: two crossings sorted along it.
  T2DPointList points;
  CollectSplitPoints(*cut.First(), square, points);
  ASSERT_EQ(points.Count(), 2);
  ExpectPoint(points[0], 0, 5);
  ExpectPoint(points[1], 10, 5);
}

TEST(GeomAlgorithm2dSplit, CircleAndSelfIntersections) {
  T2DElemList circle;
  circle.AddCircle(0, 0, 5);
  T2DElemList cut;
  cut.AddLine(-10, 3, 10, 3);
  T2DElemList pieces;
  SplitElementsAtIntersections(circle, cut, pieces);
  ASSERT_EQ(pieces.Count(), 2);
  for (const T2DElement* p : pieces) {
    ASSERT_TRUE(p->IsArc());
    EXPECT_TRUE(p->AsArc().ArcDir);
  }
  // Sorted counter-clockwise from angle 0: (4, 3) first, then (-4, 3).
  ExpectPoint(pieces.Objects(0)->AsArc().Pos1, 4, 3);
  ExpectPoint(pieces.Objects(0)->AsArc().Pos2, -4, 3);
  EXPECT_NEAR(pieces.ObjLength(), 2 * Pi * 5, 1e-9);

  // A touching line leaves the circle whole.
  T2DElemList tangent;
  tangent.AddLine(-10, 5, 10, 5);
  T2DElemList whole;
  SplitElementsAtIntersections(circle, tangent, whole);
  ASSERT_EQ(whole.Count(), 1);
  EXPECT_TRUE(whole.First()->IsCircle());

  // Src = Others splits a bow tie at its crossing only.
  T2DElemList bow;
  bow.AddLine(0, 0, 10, 10);
  bow.AddLine(10, 10, 10, 0);
  bow.AddLine(10, 0, 0, 10);
  bow.AddLine(0, 10, 0, 0);
  T2DElemList bowPieces;
  SplitElementsAtIntersections(bow, bow, bowPieces);
  EXPECT_EQ(bowPieces.Count(), 6);
}

// Splits each element of Src alone at Others and checks its pieces against
// the points of the plain search, in their order; the number of points
// compared.
int SplitsMatchPlainSearch(const T2DElemList& Src, const T2DElemList& Others) {
  int compared = 0;
  for (const T2DElement* el : Src) {
    T2DElemList single;
    single.AddCopy(*el);
    T2DElemList pieces;
    SplitElementsAtIntersections(single, Others, pieces);
    T2DPointList points;
    CollectSplitPoints(*single.First(), Others, points);
    if (el->IsCircle() && points.Count() < 2) {
      EXPECT_EQ(pieces.Count(), 1);
      continue;
    }
    const int expected = el->IsCircle() ? points.Count() : points.Count() + 1;
    EXPECT_EQ(pieces.Count(), expected);
    if (pieces.Count() != expected) return -1;
    for (int k = 0; k < points.Count(); ++k) {
      const T2DElement& piece = *pieces.Objects(el->IsCircle() ? k : k + 1);
      ExpectPoint(ElementEndPoint(piece, true), points[k].x, points[k].y, 0);
    }
    compared += points.Count();
  }
  return compared;
}

// The box index in front of the split search gives the points of the plain
// scan, for lines, arcs and circles in a crowded list.
TEST(GeomAlgorithm2dSplit, IndexedSearchMatchesPlainScan) {
  TRandomGenerator random(4711);
  auto coord = [&] { return random.RandomFloat() * 100; };
  T2DElemList others;
  for (int i = 0; i < 300; ++i) {
    T2DPoint a{coord(), coord()};
    switch (i % 3) {
    case 0: others.AddLine(a, a + T2DPoint{random.RandomFloat() * 20 - 10, random.RandomFloat() * 20 - 10}); break;
    case 1: {
      double r = 1 + random.RandomFloat() * 8, s = random.RandomFloat() * 6;
      others.AddArc(PointOnCircle2D(a, r, s), PointOnCircle2D(a, r, s + 2), a, i % 2 == 0);
      break;
    }
    default: others.AddCircle(a, 1 + random.RandomFloat() * 5);
    }
  }
  // A long line crossing everything, as well as every element of the list.
  others.AddLine(-1, -1, 101, 99);
  EXPECT_GT(SplitsMatchPlainSearch(others, others), 300);
}

// A short list is scanned without the index: the scan of the boxes passes
// over empty entries and far elements only, and gives the points of the
// plain search for lines, arcs and circles of every kind of overlap.
TEST(GeomAlgorithm2dSplit, ShortListScanMatchesPlainSearch) {
  T2DElemList others;
  others.AddLine(-5, 5, 15, 5);
  others.Add(nullptr);
  others.AddLine(5, -5, 5, 15);
  others.AddCircle(10, 10, 3);
  others.AddArc({0, -4}, {0, 4}, {0, 0}, true);
  others.AddLine(100, 100, 120, 130); // far from everything
  others.AddLine(-5, 5.0000001, 15, 4.9999999);
  others.AddLine(2, 2, 8, 8);
  others.AddArc({8, 10}, {12, 10}, {10, 10}, false);
  T2DElemList src;
  src.AddRectangle(0, 0, 10, 10);
  src.AddCircle(5, 5, 4);
  src.AddArc({-3, 0}, {3, 0}, {0, 0}, true);
  src.AddLine(110, 100, 110, 130);
  EXPECT_GT(SplitsMatchPlainSearch(src, others), 10);
}

// ---------------------------------------------------------------------------
// Chaining

TEST(GeomAlgorithm2dChain, NextElementAtTJunction) {
  T2DLine cur({0, 0}, {10, 0});
  T2DElemList branches;
  branches.AddLine(10, 0, 10, 10);  // left
  branches.AddLine(10, -10, 10, 0); // right, arriving backwards
  branches.AddLine(10, 0, 20, 0);   // straight on
  int index = -1;
  ASSERT_TRUE(FindNextElement(branches, cur, false, index));
  EXPECT_EQ(index, 0);
  // The backward candidate was turned round in place all the same.
  ExpectLine(branches.Objects(1), 10, 0, 10, -10);
  ASSERT_TRUE(FindNextElement(branches, cur, true, index));
  EXPECT_EQ(index, 1);

  // Leaving in one direction: the tighter counter-clockwise arc, then a line,
  // then the widest clockwise arc; a turn back is never taken.
  T2DElemList same;
  same.AddArc({10, 0}, {30, -20}, {10, -20}, false); // clockwise, radius 20
  same.AddLine(10, 0, 15, 0);
  same.AddArc({10, 0}, {15, 5}, {10, 5}, true); // counter-clockwise, radius 5
  same.AddArc({10, 0}, {20, 10}, {10, 10}, true);
  same.AddLine(10, 0, 0, 0.00001);
  ASSERT_TRUE(FindNextElement(same, cur, false, index));
  EXPECT_EQ(index, 2);
  ASSERT_TRUE(FindNextElement(same, cur, true, index));
  EXPECT_EQ(index, 0);
  T2DElemList back;
  back.AddLine(10, 0, 0, 0.00001);
  EXPECT_FALSE(FindNextElement(back, cur, false, index));
}

TEST(GeomAlgorithm2dChain, OpenChainIsExtendedBackwards) {
  T2DElemList src;
  src.AddLine(10, 0, 20, 0); // the middle of the chain comes first
  src.AddLine(30, 5, 20, 0);
  src.AddLine(0, 0, 10, 0);
  src.AddLine(50, 50, 60, 50); // not connected
  T2DElemList dest;
  ChainElements(src, dest);
  ASSERT_EQ(dest.Count(), 3);
  EXPECT_TRUE(src.OwnsObjects());
  ASSERT_EQ(src.Count(), 1);
  ExpectLine(src.First(), 50, 50, 60, 50);
  // Inverted to extend from the start: (30, 5) -> (20, 0) -> (10, 0) -> (0, 0).
  ExpectLine(dest.Objects(0), 30, 5, 20, 0);
  ExpectLine(dest.Objects(2), 10, 0, 0, 0);
}

// Chaining a large list uses an end-point hash; the result, the reversals
// and the order of the elements left over are those of the plain scan.
TEST(GeomAlgorithm2dChain, LargeListMatchesPlainScan) {
  auto grid = [](T2DElemList& List) {
    // A lattice of unit segments, some backwards: every inner node has four
    // candidates, and most are left over.
    for (int y = 0; y <= 6; ++y)
      for (int x = 0; x < 6; ++x) {
        if ((x + y) % 3 == 0)
          List.AddLine(x + 1, y, x, y);
        else
          List.AddLine(x, y, x + 1, y);
        if ((x * y) % 2 == 0)
          List.AddLine(y, x + 1, y, x);
        else
          List.AddLine(y, x, y, x + 1);
      }
  };
  T2DElemList hashedSrc, plainSrc, hashedDest, plainDest;
  grid(hashedSrc);
  grid(plainSrc);
  ASSERT_GE(hashedSrc.Count(), 24);
  ChainElements(hashedSrc, hashedDest);

  // The rule written out over the whole list.
  plainSrc.SetOwnsObjects(false);
  T2DPoint start = ElementEndPoint(*plainSrc.First(), true);
  plainDest.Add(plainSrc.Extract(0));
  int index = 0;
  while (!SamePoint2D(ElementEndPoint(*plainDest.Last(), false), start) &&
         FindNextElement(plainSrc, *plainDest.Last(), false, index))
    plainDest.Add(plainSrc.Extract(index));
  if (!SamePoint2D(ElementEndPoint(*plainDest.Last(), false), start)) {
    plainDest.InvertDirection();
    while (FindNextElement(plainSrc, *plainDest.Last(), true, index)) {
      plainDest.Add(plainSrc.Extract(index));
      if (SamePoint2D(ElementEndPoint(*plainDest.Last(), false), start)) break;
    }
  }
  plainSrc.SetOwnsObjects(true);

  auto same = [](const T2DElemList& A, const T2DElemList& B) {
    ASSERT_EQ(A.Count(), B.Count());
    for (int i = 0; i < A.Count(); ++i) {
      const T2DLine &a = A.Objects(i)->AsLine(), &b = B.Objects(i)->AsLine();
      ExpectPoint(a.Pos1, b.Pos1.x, b.Pos1.y, 0);
      ExpectPoint(a.Pos2, b.Pos2.x, b.Pos2.y, 0);
    }
  };
  same(hashedDest, plainDest);
  same(hashedSrc, plainSrc);
  EXPECT_GT(hashedDest.Count(), 4);
}

// ---------------------------------------------------------------------------
// Offsets

// The orientation tests draw rays from the process-wide generator.
class GeomAlgorithm2dOffset : public ::testing::Test {
protected:
  void SetUp() override { GlobalRandom().SetSeed(1); }
};

TEST_F(GeomAlgorithm2dOffset, ClockwiseRectangleOutwardsWithSharpCorners) {
  T2DElemList rect;
  rect.AddRectangle(0, 0, 20, 10);
  rect.InvertDirection(); // clockwise, starting up the left side
  ExpectLine(rect.First(), 0, 0, 0, 10);
  T2DElemList dest;
  OffsetContour(rect, dest, {-0.1, 5}, 2, true, 0);
  ASSERT_EQ(dest.Count(), 4);
  ExpectLine(dest.Objects(0), -2, -2, -2, 12);
  ExpectLine(dest.Objects(1), -2, 12, 22, 12);
  ExpectLine(dest.Objects(2), 22, 12, 22, -2);
  ExpectLine(dest.Objects(3), 22, -2, -2, -2);
  EXPECT_TRUE(dest.IsClockOtherWise());
  for (const T2DElement* e : dest)
    EXPECT_EQ(e->Data, nullptr);
}

TEST_F(GeomAlgorithm2dOffset, CounterClockwiseSquareInwards) {
  T2DElemList square;
  square.AddRectangle(0, 0, 10, 10);
  T2DElemList dest;
  OffsetContour(square, dest, {5, 5}, 1, true, 0);
  ASSERT_EQ(dest.Count(), 4);
  EXPECT_NEAR(ContourArea(dest), 64, 1e-9);
  EXPECT_TRUE(ChainClosed(dest));
  for (const T2DElement* e : dest)
    EXPECT_NEAR(ContourElementDistance(square, *e), 1, 1e-9);

  // Mode 1: the same pieces, unordered and still marked; Mode 2: the start
  // piece first.
  T2DElemList pieces;
  OffsetContour(square, pieces, {5, 5}, 1, true, 1);
  ASSERT_EQ(pieces.Count(), 4);
  EXPECT_EQ(pieces.First()->Data, OffsetPieceMarker);
  T2DElemList started;
  OffsetContour(square, started, {5, 9.5}, 1, true, 2);
  ASSERT_EQ(started.Count(), 4);
  ExpectLine(started.First(), 9, 9, 1, 9);
}

TEST_F(GeomAlgorithm2dOffset, RoundCornersOutwards) {
  T2DElemList square;
  square.AddRectangle(0, 0, 10, 10);
  square.InvertDirection(); // clockwise: the left side is the outside
  T2DElemList dest;
  OffsetContour(square, dest, ElementSidePoint(*square.First(), 0.1), 1, false, 0);
  ASSERT_EQ(dest.Count(), 8);
  EXPECT_TRUE(ChainClosed(dest));
  // 10 x 10, four 10 x 1 strips and a full unit circle in the corners.
  EXPECT_NEAR(std::fabs(ContourArea(dest)), 100 + 40 + Pi, 1e-9);
}

// A chained offset with round caps of a large closed contour leaves the caps
// of its inner corners out of the split search: the chain is the one of
// chaining all pieces (Mode 2) by hand, element for element. The cases
// include corners whose caps reach the outline (short edges beside a large
// distance), where the chain has to be built again from all pieces.
TEST_F(GeomAlgorithm2dOffset, RoundChainMatchesChainOfAllPieces) {
  struct {
    int N;
    double Radius, Inner, Dist;
    bool Arcs;
  } cases[] = {
      {200, 300, 0.9, 5, false}, {200, 300, 0.9, 5, true},  {400, 300, 0.999, 5, false}, {100, 300, 0.95, 12, true},
      {300, 40, 0.9, 5, false},  {60, 50, 0.5, 3, false},   {80, 30, -0.7, 4, false},    {80, 30, -0.7, 8, false},
      {150, 60, -0.9, 2, true},  {120, 30, -0.8, 6, false},
  };
  for (const auto& c : cases) {
    // Inner below 0: random radii between -Inner times the radius and the radius.
    TRandomGenerator random(c.N);
    std::vector<double> radii;
    for (int k = 0; k < c.N; ++k)
      radii.push_back(c.Inner > 0 ? (k % 2 ? c.Radius * c.Inner : c.Radius)
                                  : c.Radius * (1 + (-c.Inner - 1) * random.RandomFloat()));
    T2DElemList star;
    for (int k = 0; k < c.N; ++k) {
      T2DPoint from = PointOnCircle2D({0, 0}, radii[k], 2 * Pi * k / c.N + 0.01);
      T2DPoint to = PointOnCircle2D({0, 0}, radii[(k + 1) % c.N], 2 * Pi * (k + 1) / c.N + 0.01);
      T2DPoint d = to - from;
      if (c.Arcs && k % 2 == 0)
        star.AddArc3(from, MidPoint2D(from, to) + T2DPoint{d.y, -d.x} * 0.05, to);
      else
        star.AddLine(from, to);
    }
    star.InvertDirection(); // clockwise: outwards
    T2DPoint pos = ElementSidePoint(*star.First(), 0.1);
    T2DElemList chained;
    OffsetContour(star, chained, pos, c.Dist, false, 0);
    T2DElemList pieces, expected;
    OffsetContour(star, pieces, pos, c.Dist, false, 2);
    ChainElements(pieces, expected);
    ASSERT_EQ(chained.Count(), expected.Count()) << c.N << " " << c.Dist;
    ASSERT_GT(chained.Count(), 2);
    for (int i = 0; i < chained.Count(); ++i) {
      const T2DElement &a = *chained.Objects(i), &b = *expected.Objects(i);
      ASSERT_EQ(a.ElType(), b.ElType());
      T2DPoint a1 = ElementEndPoint(a, true), a2 = ElementEndPoint(a, false);
      T2DPoint b1 = ElementEndPoint(b, true), b2 = ElementEndPoint(b, false);
      EXPECT_TRUE(a1.x == b1.x && a1.y == b1.y && a2.x == b2.x && a2.y == b2.y) << c.N << " " << i;
      if (a.IsArc()) {
        EXPECT_EQ(a.AsArc().ArcDir, b.AsArc().ArcDir);
      }
      EXPECT_EQ(a.Data, nullptr);
    }
  }
}

// The same for a comb (square corners, slots narrower and wider than twice
// the distance), offset outwards and inwards.
TEST_F(GeomAlgorithm2dOffset, RoundChainOfACombMatchesChainOfAllPieces) {
  for (double gap : {0.5, 2.0, 6.0, 9.5})
    for (double dist : {1.0, 3.0, 5.0})
      for (bool inwards : {false, true}) {
        // Twelve teeth 4 wide and 20 long on a 30 high back, counter-clockwise.
        const int teeth = 12;
        std::vector<T2DPoint> p{{0, 0}, {teeth * (4 + gap), 0}};
        for (int t = teeth - 1; t >= 0; --t) {
          double x = t * (4 + gap);
          for (T2DPoint q : {T2DPoint{x + 4, 30}, T2DPoint{x + 4, 50}, T2DPoint{x, 50}, T2DPoint{x, 30}})
            p.push_back(q);
        }
        T2DElemList comb;
        for (size_t i = 0; i < p.size(); ++i)
          if (!SamePoint2D(p[i], p[(i + 1) % p.size()])) comb.AddLine(p[i], p[(i + 1) % p.size()]);
        if (!inwards) comb.InvertDirection();
        T2DPoint pos = ElementSidePoint(*comb.First(), 0.1);
        T2DElemList chained, pieces, expected;
        OffsetContour(comb, chained, pos, dist, false, 0);
        OffsetContour(comb, pieces, pos, dist, false, 2);
        ChainElements(pieces, expected);
        ASSERT_EQ(chained.Count(), expected.Count()) << gap << " " << dist << " " << inwards;
        ASSERT_GT(chained.Count(), 4);
        for (int i = 0; i < chained.Count(); ++i) {
          T2DPoint a1 = ElementEndPoint(*chained.Objects(i), true), a2 = ElementEndPoint(*chained.Objects(i), false);
          T2DPoint b1 = ElementEndPoint(*expected.Objects(i), true), b2 = ElementEndPoint(*expected.Objects(i), false);
          EXPECT_TRUE(a1.x == b1.x && a1.y == b1.y && a2.x == b2.x && a2.y == b2.y) << gap << " " << dist << " " << i;
        }
      }
}

TEST_F(GeomAlgorithm2dOffset, LoneCircle) {
  struct {
    bool Dir;
    T2DPoint Pos;
    double Dist;
    double Radius; // 0: nothing
  } cases[] = {
      {false, {20, 0}, 2, 7}, {false, {0, 0}, 6, 0}, {false, {1, 0}, 2, 3},
      {true, {1, 0}, 2, 7},   {true, {20, 0}, 2, 3}, {false, {0, 0}, 4.9995, 0}, // 0.0005 is no circle
  };
  for (const auto& c : cases) {
    T2DElemList src;
    src.AddCircle(0, 0, 5)->Dir = c.Dir;
    T2DElemList dest;
    OffsetContour(src, dest, c.Pos, c.Dist, true, 0);
    if (c.Radius == 0) {
      EXPECT_EQ(dest.Count(), 0) << c.Dist;
      continue;
    }
    ASSERT_EQ(dest.Count(), 1);
    EXPECT_NEAR(dest.First()->AsCircle().CirRadius, c.Radius, 1e-12);
    EXPECT_EQ(dest.First()->AsCircle().Dir, c.Dir);
  }
}

TEST_F(GeomAlgorithm2dOffset, ElementOffsetsAndCaps) {
  T2DLine line({0, 0}, {10, 0});
  T2DElemList list;
  OffsetElement(line, list, true, 2);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Objects(0)->Data, nullptr);
  EXPECT_EQ(list.Objects(1)->Data, OffsetPieceMarker);
  ExpectLine(list.Objects(1), 0, 2, 10, 2);
  // The caps go round the ends, behind the start and ahead of the end.
  ExpectPoint(list.Objects(0)->AsArc().ArcCenter(), -2, 0);
  ExpectPoint(list.Objects(2)->AsArc().ArcCenter(), 12, 0);

  // An arc of radius 1 offset inwards by 3: no offset arc, the two caps cut
  // each other at their crossing.
  T2DArc small({1, 0}, {-1, 0}, {0, 0}, true);
  T2DElemList caps;
  OffsetElement(small, caps, true, 3);
  ASSERT_EQ(caps.Count(), 2);
  ExpectPoint(caps.Objects(0)->AsArc().Pos2, caps.Objects(1)->AsArc().Pos1.x, caps.Objects(1)->AsArc().Pos1.y);

  // Towards a point.
  std::unique_ptr<T2DLine> below = OffsetLineToPoint(line, {5, -1}, 2);
  ExpectLine(below.get(), 0, -2, 10, -2);
  std::unique_ptr<T2DArc> outwards = OffsetArcToPoint(small, {0, 5}, 2);
  EXPECT_NEAR(outwards->ArcRadius(), 3, 1e-12);
  EXPECT_EQ(OffsetElementToPoint(T2DCircle(1), {0, 0}, 1), nullptr);
}

// ---------------------------------------------------------------------------
// Fillets

TEST(GeomAlgorithm2dFillet, BetweenTwoLines) {
  struct {
    T2DPoint B2, Side;
    T2DPoint Centre, Start, End;
    bool Dir;
    double Sweep;
  } cases[] = {
      {{4, 8}, {6, 1}, {6, 2}, {6, 0}, {7.6, 3.2}, true, std::acos(-0.6)},
      {{10, 10}, {8, 2}, {8, 2}, {8, 0}, {10, 2}, true, Pi / 2},
  };
  for (const auto& c : cases) {
    T2DLine a({0, 0}, {10, 0}), b({10, 0}, c.B2);
    std::unique_ptr<T2DArc> fillet = CreateFilletArc(a, b, c.Side, 2);
    ASSERT_NE(fillet, nullptr);
    ExpectPoint(fillet->Center, c.Centre.x, c.Centre.y);
    ExpectPoint(fillet->Pos1, c.Start.x, c.Start.y);
    ExpectPoint(fillet->Pos2, c.End.x, c.End.y);
    EXPECT_EQ(fillet->ArcDir, c.Dir);
    EXPECT_NEAR(fillet->ArcAngle(), c.Sweep, 1e-4);
    ExpectLine(&a, 0, 0, c.Start.x, c.Start.y);
    ExpectLine(&b, c.End.x, c.End.y, c.B2.x, c.B2.y);
  }
}

TEST(GeomAlgorithm2dFillet, NoFilletForOtherKindsOrParallelLines) {
  T2DCircle circle(5);
  T2DLine b({10, 0}, {4, 8});
  EXPECT_EQ(CreateFilletArc(circle, b, {6, 1}, 2), nullptr);
  ExpectLine(&b, 10, 0, 4, 8);
  EXPECT_NEAR(circle.CirRadius, 5, 0);

  T2DLine p({0, 0}, {10, 0}), q({0, 5}, {10, 5});
  EXPECT_EQ(CreateFilletArc(p, q, {5, 1}, 1), nullptr);
  ExpectLine(&p, 0, 0, 10, 0);
}

// A fillet inside a concave arc much larger than itself touches the arc on
// the near side of the arc's circle, not on the far side.
TEST(GeomAlgorithm2dFillet, InsideLargeArc) {
  T2DLine a({0, 0}, {10, 0});
  T2DArc b({10, 0}, {0, 10}, {0, 0}, true);
  std::unique_ptr<T2DArc> fillet = CreateFilletArc(a, b, {5, 1}, 2);
  ASSERT_NE(fillet, nullptr);
  double x = std::sqrt(60.0);
  ExpectPoint(fillet->Center, x, 2);
  ExpectPoint(fillet->Pos1, x, 0);
  ExpectPoint(fillet->Pos2, x * 10 / 8, 2.5);
  EXPECT_NEAR(Distance2D(fillet->Pos2, fillet->Center), 2, 1e-9);
  ExpectLine(&a, 0, 0, x, 0);
  ExpectPoint(b.Pos1, x * 10 / 8, 2.5);
  ExpectPoint(b.Pos2, 0, 10);
  EXPECT_LT(fillet->ArcAngle(), Pi);
}

} // namespace
} // namespace orv
