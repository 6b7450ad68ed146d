#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "drawgen/Drawings.Objects3D.HLOptimizer.h"
#include "geometry/Geometry2D.h"
#include "platform/Exceptions.h"

using namespace orv;

namespace {

// Segments that the test owns, with a THLLines over them.
struct TSegments {
  std::vector<std::unique_ptr<THLLine>> Store;
  THLLines List;

  THLLine* Add(double x1, double y1, double x2, double y2, TObject3D* owner = nullptr) {
    Store.push_back(std::make_unique<THLLine>(TVector3d{x1, y1, 7}, TVector3d{x2, y2, 7}, owner));
    List.push_back(Store.back().get());
    return Store.back().get();
  }
};

TObject3D* FakeOwner(int n) {
  return reinterpret_cast<TObject3D*>(static_cast<uintptr_t>(0x1000 * n));
}

void ExpectXY(const THLLine& s, double x1, double y1, double x2, double y2, double tol = 1e-9) {
  EXPECT_NEAR(s.Pos1.x, x1, tol);
  EXPECT_NEAR(s.Pos1.y, y1, tol);
  EXPECT_NEAR(s.Pos2.x, x2, tol);
  EXPECT_NEAR(s.Pos2.y, y2, tol);
}

// The segment of the list whose ends are these, in either order.
const THLLine* FindSegment(const THLLines& list, double x1, double y1, double x2, double y2) {
  for (const THLLine* s : list) {
    const bool same = std::fabs(s->Pos1.x - x1) < 1e-6 && std::fabs(s->Pos1.y - y1) < 1e-6 &&
                      std::fabs(s->Pos2.x - x2) < 1e-6 && std::fabs(s->Pos2.y - y2) < 1e-6;
    const bool swapped = std::fabs(s->Pos1.x - x2) < 1e-6 && std::fabs(s->Pos1.y - y2) < 1e-6 &&
                         std::fabs(s->Pos2.x - x1) < 1e-6 && std::fabs(s->Pos2.y - y1) < 1e-6;
    if (same || swapped) return s;
  }
  return nullptr;
}

TEST(CollinearUnion, MergesOnBsLineWithinTheTolerances) {
  struct TCase {
    double a[4], b[4];
    bool merges;
    double m[4];
  } cases[] = {
      {{3, 0, 3, 10}, {3, 20, 3, 10.0005}, true, {3, 0, 3, 20}},                      // along y
      {{0, 0, 10, 0}, {10, 0, 20, 0.01}, false, {}},                                  // A's start off B's line
      {{0, 0, 10, 0}, {10, 0.0005, 20, 0.0005}, true, {0, 0.0005, 20, 0.0005}},       // on B's line
      {{0, 0, 10, 0}, {10.0009, 0, 20, 0}, true, {0, 0, 20, 0}},                      // nearer ends 0.0009 apart
      {{0, 0, 10, 0}, {10.0011, 0, 20, 0}, false, {}},                                // 0.0011 apart
      {{10.0011, 0, 20, 0}, {0, 0, 10, 0}, false, {}},                                // the same, A after B
      {{0, 0, 10, 0}, {20, 0, 5, 0}, true, {0, 0, 20, 0}},                            // opposite directions
      {{0, 0, 10, 0}, {0, 0, 10, 1}, false, {}},                                      // not parallel
      {{0, 0, 0.0005, 0.0005}, {0, 0, 0.0005, 0.0005}, true, {0, 0, 0.0005, 0.0005}}, // short but with a direction
  };
  for (const TCase& c : cases) {
    THLLine a({c.a[0], c.a[1], 3}, {c.a[2], c.a[3], 4});
    THLLine b({c.b[0], c.b[1], 5}, {c.b[2], c.b[3], 6});
    std::unique_ptr<THLLine> m = CollinearUnion(a, b);
    ASSERT_EQ(m != nullptr, c.merges) << c.a[0] << "," << c.a[1] << " " << c.b[0] << "," << c.b[1];
    if (!m) continue;
    ExpectXY(*m, c.m[0], c.m[1], c.m[2], c.m[3]);
    EXPECT_EQ(m->Pos1.z, 0);
    EXPECT_EQ(m->Pos2.z, 0);
    EXPECT_EQ(m->Owner, nullptr);
  }
  // A segment without length has no direction and merges with nothing.
  THLLine point({5, 0, 0}, {5, 0, 0});
  THLLine line({0, 0, 0}, {10, 0, 0});
  EXPECT_EQ(CollinearUnion(point, line), nullptr);
  EXPECT_EQ(CollinearUnion(line, point), nullptr);
  EXPECT_EQ(CollinearUnion(point, point), nullptr);
}

TEST(HLDirectionKey, BothDirectionsShareAKey) {
  auto key = [](double dx, double dy) { return HLDirectionKey(THLLine({1, 2, 0}, {1 + dx, 2 + dy, 0})); };
  T2DPoint k = key(0, -3);
  EXPECT_DOUBLE_EQ(k.x, 0);
  EXPECT_DOUBLE_EQ(k.y, 1);
  k = key(-3, 0);
  EXPECT_EQ(k.x, 1);
  EXPECT_EQ(k.y, 0);
  const T2DPoint a = key(-3, -0.0002), b = key(3, 0.0002);
  EXPECT_DOUBLE_EQ(a.x, b.x);
  EXPECT_DOUBLE_EQ(a.y, b.y);
  EXPECT_NEAR(a.y, 6.667e-5, 1e-8);
  // Pointing left after the first step: exactly (1, 0), like its reverse.
  for (const T2DPoint& h : {key(-5, 0.0005), key(5, -0.0005)}) {
    EXPECT_EQ(h.x, 1);
    EXPECT_EQ(h.y, 0);
  }
  k = key(5, 0.0005);
  EXPECT_NEAR(k.y, 0.0001, 1e-9);
  k = key(-1, -1);
  EXPECT_NEAR(k.x, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(k.y, std::sqrt(0.5), 1e-12);
}

TEST(THLLines, GabaritsUseTheStoredBounds) {
  TSegments s;
  T2DPoint mn{5, 5}, mx{5, 5};
  s.List.Gabarits(mn, mx);
  EXPECT_EQ(mn.x, 0);
  EXPECT_EQ(mn.y, 0);
  EXPECT_EQ(mx.x, 0);
  EXPECT_EQ(mx.y, 0);
  s.Add(3, -1, 1, 4);
  s.Add(-2, 2, 0, 0);
  s.List.Gabarits(mn, mx);
  EXPECT_EQ(mn.x, -2);
  EXPECT_EQ(mn.y, -1);
  EXPECT_EQ(mx.x, 3);
  EXPECT_EQ(mx.y, 4);
}

// The chords of the circle of radius 20 about (100, 50), one every step
// degrees from the first angle, each owned by owner(k).
template <class O> void AddChords(TSegments& s, int first, int count, double step, O owner) {
  for (int k = first; k < first + count; ++k) {
    const double a0 = k * step * std::numbers::pi / 180, a1 = (k + 1) * step * std::numbers::pi / 180;
    s.Add(100 + 20 * std::cos(a0), 50 + 20 * std::sin(a0), 100 + 20 * std::cos(a1), 50 + 20 * std::sin(a1), owner(k));
  }
}

TEST(FuseLinesToArcsAndCircles, ClosedChainsBecomeCircles) {
  for (int chords : {36, 24}) {
    TSegments s;
    AddChords(s, 0, chords, 360.0 / chords, [](int) { return FakeOwner(3); });
    T2DElemList out;
    s.List.FuseLinesToArcsAndCircles(nullptr, out);
    EXPECT_TRUE(s.List.empty()) << chords;
    ASSERT_EQ(out.Count(), 1);
    ASSERT_EQ(out.Objects(0)->ElType(), T2DElementType::etCircle);
    const T2DCircle* c = static_cast<const T2DCircle*>(out.Objects(0));
    EXPECT_NEAR(c->Center.x, 100, 1e-6);
    EXPECT_NEAR(c->Center.y, 50, 1e-6);
    EXPECT_NEAR(c->CirRadius, 20, 1e-6);
    EXPECT_EQ(c->Data, FakeOwner(3));
  }
}

TEST(FuseLinesToArcsAndCircles, OpenChainsOfSevenOrMoreBecomeArcs) {
  struct TCase {
    int count;
    bool arc;
  } cases[] = {{12, true}, {7, true}, {6, false}};
  for (const TCase& c : cases) {
    TSegments s;
    AddChords(s, 3, c.count, 10, [](int) { return FakeOwner(5); });
    s.Add(0, 0, 1, 0); // a stray segment comes back
    T2DElemList out;
    s.List.FuseLinesToArcsAndCircles(nullptr, out);
    if (!c.arc) {
      EXPECT_EQ(out.Count(), 0);
      EXPECT_EQ(s.List.size(), 7u);
      continue;
    }
    ASSERT_EQ(s.List.size(), 1u) << c.count;
    EXPECT_EQ(s.List[0], s.Store.back().get());
    ASSERT_EQ(out.Count(), 1);
    ASSERT_EQ(out.Objects(0)->ElType(), T2DElementType::etArc);
    const T2DArc* arc = static_cast<const T2DArc*>(out.Objects(0));
    EXPECT_NEAR(arc->ArcAngle(), c.count * 10 * std::numbers::pi / 180, 1e-6);
    EXPECT_NEAR(arc->ArcRadius(), 20, 1e-6);
    EXPECT_NEAR(arc->Center.x, 100, 1e-6);
    EXPECT_EQ(arc->Data, FakeOwner(5));
  }
}

TEST(FuseLinesToArcsAndCircles, TheArcTakesTheOwnerOfItsFirstChord) {
  TSegments s;
  AddChords(s, 0, 12, 10, [](int k) { return FakeOwner(10 + k); });
  T2DElemList out;
  s.List.FuseLinesToArcsAndCircles(nullptr, out);
  ASSERT_EQ(out.Count(), 1);
  // The chain starts at the last chord (the work list is taken from its
  // end) and grows forwards to the first: its first segment is chord 11.
  const T2DArc* arc = static_cast<const T2DArc*>(out.Objects(0));
  EXPECT_EQ(arc->Data, FakeOwner(21));
  EXPECT_NEAR(arc->ArcAngle(), 2 * std::numbers::pi / 3, 1e-6);
}

TEST(FuseLinesToArcsAndCircles, ChainsBreakAtUnequalOrOffCircleChords) {
  {
    // 14 chords of 10 degrees with chord 6 of 12 degrees: the chain stops at
    // it, leaving an arc of the last seven and six chords that stay.
    TSegments s;
    double a = 0;
    for (int k = 0; k < 14; ++k) {
      const double step = k == 6 ? 12 : 10;
      const double a0 = a * std::numbers::pi / 180, a1 = (a + step) * std::numbers::pi / 180;
      s.Add(100 + 20 * std::cos(a0), 50 + 20 * std::sin(a0), 100 + 20 * std::cos(a1), 50 + 20 * std::sin(a1));
      a += step;
    }
    T2DElemList out;
    s.List.FuseLinesToArcsAndCircles(nullptr, out);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_NEAR(static_cast<const T2DArc*>(out.Objects(0))->ArcAngle(), 70 * std::numbers::pi / 180, 1e-6);
    EXPECT_EQ(s.List.size(), 7u);
  }
  {
    // An S: seven chords on one circle, then seven of the same length on
    // the mirrored circle. The ends of the second seven lie off the first
    // circle, so each seven is an arc of its own.
    TSegments s;
    const double r = 20;
    const T2DPoint c1{0, 0};
    const T2DPoint p = PointOnCircle2D(c1, r, 70 * std::numbers::pi / 180);
    const T2DPoint c2{2 * p.x, 2 * p.y};
    for (int k = 0; k < 7; ++k) {
      const T2DPoint a = PointOnCircle2D(c1, r, k * 10 * std::numbers::pi / 180);
      const T2DPoint b = PointOnCircle2D(c1, r, (k + 1) * 10 * std::numbers::pi / 180);
      s.Add(a.x, a.y, b.x, b.y);
    }
    for (int k = 0; k < 7; ++k) {
      const T2DPoint a = PointOnCircle2D(c2, r, (250 - k * 10) * std::numbers::pi / 180);
      const T2DPoint b = PointOnCircle2D(c2, r, (240 - k * 10) * std::numbers::pi / 180);
      s.Add(a.x, a.y, b.x, b.y);
    }
    T2DElemList out;
    s.List.FuseLinesToArcsAndCircles(nullptr, out);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_TRUE(s.List.empty());
    for (int i = 0; i < 2; ++i)
      EXPECT_NEAR(static_cast<const T2DArc*>(out.Objects(i))->ArcAngle(), 70 * std::numbers::pi / 180, 1e-6);
  }
}

TEST(FuseLinesToArcsAndCircles, BothEndsOfASegmentAreTriedAlthoughAFailedTryTurnedIt) {
  // The last segment of the list is the arc's end chord, stored from its
  // free end; there an equal segment leads straight on, off the circle. The
  // try with that neighbour fails and turns the chord round; the search at
  // its other end must still look where that end was, or the chord would
  // come back to the list and also go into the arc.
  TSegments s;
  const double r = 20, step = 10 * std::numbers::pi / 180;
  auto at = [&](int k) { return PointOnCircle2D({0, 0}, r, k * step); };
  const T2DPoint free = at(7), last = at(6);
  const T2DPoint ahead{free.x + (free.x - last.x), free.y + (free.y - last.y)};
  THLLine* straight = s.Add(free.x, free.y, ahead.x, ahead.y);
  for (int k = 0; k < 6; ++k)
    s.Add(at(k).x, at(k).y, at(k + 1).x, at(k + 1).y);
  s.Add(free.x, free.y, last.x, last.y);
  T2DElemList out;
  s.List.FuseLinesToArcsAndCircles(nullptr, out);
  ASSERT_EQ(out.Count(), 1);
  EXPECT_NEAR(static_cast<const T2DArc*>(out.Objects(0))->ArcAngle(), 7 * step, 1e-6);
  ASSERT_EQ(s.List.size(), 1u);
  EXPECT_EQ(s.List[0], straight);
}

TEST(FuseLinesToArcsAndCircles, SegmentsWithoutArcsComeBackReversed) {
  TSegments s;
  s.Add(0, 0, 20, 0);
  s.Add(20, 0, 20, 10);
  s.Add(20, 10, 0, 10);
  s.Add(0, 10, 0, 0);
  T2DElemList out;
  s.List.FuseLinesToArcsAndCircles(nullptr, out);
  EXPECT_EQ(out.Count(), 0);
  ASSERT_EQ(s.List.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(s.List[i], s.Store[3 - i].get());
  ExpectXY(*s.List[0], 0, 10, 0, 0);
  ExpectXY(*s.List[3], 0, 0, 20, 0);
}

TEST(FuseByPointKD, MergesCollinearSegmentsMeetingAtAPoint) {
  TSegments s;
  s.Add(0, 0, 5, 5, FakeOwner(1));
  THLLine* b = s.Add(5, 5, 9, 9, FakeOwner(2));
  THLLine* c = s.Add(5, 5, 10, 5, FakeOwner(3));
  s.List.FuseByPointKD(nullptr);
  ASSERT_EQ(s.List.size(), 2u);
  EXPECT_NE(std::find(s.List.begin(), s.List.end(), b), s.List.end());
  EXPECT_NE(std::find(s.List.begin(), s.List.end(), c), s.List.end());
  ExpectXY(*b, 0, 0, 9, 9);
  EXPECT_EQ(b->Owner, FakeOwner(2));
  EXPECT_EQ(b->Pos1.z, 0);
  EXPECT_DOUBLE_EQ(b->Min.x, 0); // bounds recomputed
  EXPECT_DOUBLE_EQ(b->LineDir.y, 9);
  ExpectXY(*c, 5, 5, 10, 5);
  EXPECT_EQ(c->Pos1.z, 7); // untouched
}

TEST(FuseByPointKD, ASegmentShorterThanTheToleranceNeverAbsorbsItself) {
  // Both ends of the short segment fall into one cluster.
  TSegments s;
  THLLine* tiny = s.Add(0, 0, 0.0005, 0);
  THLLine* point = s.Add(3, 3, 3, 3); // no length, no direction
  s.Add(10, 0, 20, 0);
  s.List.FuseByPointKD(nullptr);
  ASSERT_EQ(s.List.size(), 3u);
  EXPECT_NE(std::find(s.List.begin(), s.List.end(), tiny), s.List.end());
  EXPECT_NE(std::find(s.List.begin(), s.List.end(), point), s.List.end());
  EXPECT_EQ(tiny->Pos1.z, 7); // untouched
}

TEST(FuseByPointKD, ACancelledNodeKeepsItsSegments) {
  TSegments s;
  s.Add(0, 0, 5, 0);
  s.Add(5, 0, 9, 0);
  s.List.FuseByPointKD([](bool& cancel, double) { cancel = true; });
  EXPECT_EQ(s.List.size(), 2u);
}

TEST(FuseByPointKD, AbsorbedSegmentsLeaveTheTreeAlsoAfterASplit) {
  // A long chain of pieces meeting end to end, spread over many leaves,
  // with a stray crossing piece at every joint.
  TSegments s;
  const int n = 600;
  for (int k = 0; k < n; ++k)
    s.Add(k, 0, k + 1, 0, FakeOwner(k + 1));
  for (int k = 1; k < n; k += 7)
    s.Add(k, 0, k, 3);
  const size_t strays = s.List.size() - n;
  std::mt19937 rng(5);
  std::shuffle(s.List.begin(), s.List.end(), rng);
  s.List.FuseByPointKD(nullptr);
  // A segment that absorbed another keeps its tree points where they were,
  // so one pass merges pairs, not whole chains; but no absorbed segment
  // comes back: the horizontal pieces no longer overlap and still cover
  // the line exactly once.
  double length = 0;
  size_t horizontal = 0;
  for (const THLLine* l : s.List) {
    if (l->LineDir.x == 0) continue;
    ++horizontal;
    length += std::fabs(l->LineDir.x);
  }
  EXPECT_EQ(s.List.size() - horizontal, strays);
  EXPECT_LT(horizontal, size_t(n) * 2 / 3);
  EXPECT_NEAR(length, n, 1e-9);
  s.List.FuseByLinesKD(nullptr);
  ASSERT_EQ(s.List.size(), strays + 1);
  EXPECT_NE(FindSegment(s.List, 0, 0, n, 0), nullptr);
}

TEST(FuseByLinesKD, MergesPiecesInAnyOrderAndCancelLeavesThemAll) {
  for (bool cancel : {false, true}) {
    TSegments s;
    for (int k = 0; k < 400; ++k)
      s.Add(k, 0, k + 1, 0, FakeOwner(k + 1));
    std::mt19937 rng(17);
    std::shuffle(s.List.begin(), s.List.end(), rng);
    const THLLine* first = s.List.front();
    int calls = 0;
    s.List.FuseByLinesKD([&](bool& c, double) {
      ++calls;
      c = cancel;
    });
    EXPECT_GE(calls, 1);
    if (cancel) {
      ASSERT_EQ(s.List.size(), 400u);
      std::vector<THLLine*> sorted(s.List.begin(), s.List.end());
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
      for (const THLLine* l : s.List)
        EXPECT_DOUBLE_EQ(l->LineDir.x, 1);
    } else {
      ASSERT_EQ(s.List.size(), 1u);
      ExpectXY(*s.List[0], 0, 0, 400, 0);
      EXPECT_EQ(s.List[0], first); // the first in list order absorbs the rest
    }
  }
}

TEST(FuseByLinesKD, MergesAcrossDirectionsAndKeepsSeparateLinesApart) {
  TSegments s;
  s.Add(0, 0, 10, 0);
  s.Add(15, 0, 5, 0);                 // reversed, overlapping
  s.Add(20, 0.0005, 15.0009, 0.0005); // touching within 0.001, on a line 0.0005 away
  s.Add(0, 1, 10, 1);                 // a parallel line
  s.Add(0, 0, 0, 10);                 // vertical
  s.Add(0, 10.0005, 0, 20);
  s.Add(0, 0, 5, 5); // diagonal
  s.Add(7, 7, 5, 5);
  s.List.FuseByLinesKD(nullptr);
  ASSERT_EQ(s.List.size(), 4u);
  EXPECT_NE(FindSegment(s.List, 0, 0.0005, 20, 0.0005), nullptr);
  EXPECT_NE(FindSegment(s.List, 0, 1, 10, 1), nullptr);
  EXPECT_NE(FindSegment(s.List, 0, 0, 0, 20), nullptr);
  EXPECT_NE(FindSegment(s.List, 0, 0, 7, 7), nullptr);
}

TEST(FuseByLinesKD, TouchingSegmentsOnBothSidesOfADividingOffsetStayApart) {
  TSegments s;
  for (int k = 0; k < 97; ++k)
    s.Add(10.0 * k, -10, 10.0 * k + 1, -10);
  for (int k = 0; k < 97; ++k)
    s.Add(10.0 * k, 10.0008, 10.0 * k + 1, 10.0008);
  THLLine* a = s.Add(0, 0, 1, 0);             // offset 0: left of the mean 0.0004
  THLLine* b = s.Add(1, 0.0008, 2, 0.0008);   // offset 0.0008: right of it
  ASSERT_NE(CollinearUnion(*a, *b), nullptr); // they would merge in one group
  s.List.FuseByLinesKD(nullptr);
  EXPECT_EQ(s.List.size(), 196u);
  ExpectXY(*a, 0, 0, 1, 0);
  ExpectXY(*b, 1, 0.0008, 2, 0.0008);
}

TEST(THLLines, SweepOfOneLineGivesThePairwiseResult) {
  // Pieces of one line overlapping, touching within 0.001, or apart, some
  // reversed; with an oblique piece that neither may merge.
  for (bool oblique : {false, true}) {
    std::mt19937 rng(oblique ? 3 : 2);
    std::uniform_real_distribution<double> start(0, 500), len(0.1, 3);
    TSegments pairwise, swept;
    for (int k = 0; k < 300; ++k) {
      double x1 = std::round(start(rng) * 1000) / 1000, x2 = x1 + std::round(len(rng) * 1000) / 1000;
      if (k % 5 == 0) x1 = pairwise.Store.empty() ? x1 : pairwise.Store.back()->Max.x + 0.0009; // touching
      if (k % 3 == 0) std::swap(x1, x2);
      pairwise.Add(x1, 0, x2, 0, FakeOwner(k + 1));
      swept.Add(x1, 0, x2, 0, FakeOwner(k + 1));
    }
    if (oblique) {
      pairwise.Add(100, 0, 103, 0.03, FakeOwner(999));
      swept.Add(100, 0, 103, 0.03, FakeOwner(999));
    }
    pairwise.List.FuseContour();
    swept.List.FuseCollinearRuns();
    ASSERT_EQ(swept.List.size(), pairwise.List.size());
    ASSERT_LT(swept.List.size(), 300u);
    for (size_t i = 0; i < swept.List.size(); ++i) {
      const THLLine& p = *pairwise.List[i];
      const THLLine& q = *swept.List[i];
      EXPECT_EQ(q.Owner, p.Owner) << i;
      ExpectXY(q, p.Pos1.x, p.Pos1.y, p.Pos2.x, p.Pos2.y, 1e-9);
    }
  }
}

TEST(FuseByLinesKD, OneLineCutIntoFiftyThousandPiecesMergesInOneSweep) {
  TSegments s;
  const int n = 50000;
  for (int k = 0; k < n; ++k)
    s.Add(k * 0.5, 3, k * 0.5 + 0.5, 3);
  std::mt19937 rng(11);
  std::shuffle(s.List.begin(), s.List.end(), rng);
  s.List.FuseByPointKD(nullptr);
  s.List.FuseByLinesKD(nullptr);
  ASSERT_EQ(s.List.size(), 1u);
  ExpectXY(*s.List[0], 0, 3, n * 0.5, 3);
}

TEST(RemoveInvisibleUnderVisible, DropsOnlyHiddenSegmentsOneVisibleCovers) {
  struct TCase {
    double x1, x2;
    bool removed;
  } cases[] = {{20, 60, true}, {-0.0005, 50, true}, {90, 100.002, false}, {100, 0, true}, {-5, 105, false}};
  for (const TCase& c : cases) {
    TSegments visible, hidden;
    visible.Add(0, 0, 100, 0);
    THLLine* h = hidden.Add(c.x1, 0, c.x2, 0);
    visible.List.RemoveInvisibleUnderVisible(hidden.List);
    EXPECT_EQ(hidden.List.empty(), c.removed) << c.x1 << " " << c.x2;
    if (!c.removed) ExpectXY(*h, c.x1, 0, c.x2, 0); // stays whole
    EXPECT_EQ(visible.List.size(), 1u);
  }
  // Covered by two visible pieces together, it stays.
  TSegments visible, hidden;
  visible.Add(0, 0, 50, 0);
  visible.Add(50, 0, 100, 0);
  hidden.Add(40, 0, 60, 0);
  hidden.Add(0, 5, 10, 5); // on another line
  hidden.Add(10, 0, 20, 0);
  visible.List.RemoveInvisibleUnderVisible(hidden.List);
  ASSERT_EQ(hidden.List.size(), 2u);
  EXPECT_NE(FindSegment(hidden.List, 40, 0, 60, 0), nullptr);
  EXPECT_NE(FindSegment(hidden.List, 0, 5, 10, 5), nullptr);
  EXPECT_EQ(visible.List.size(), 2u);
}

// The points of segments (k, 0)-(k, 1) for k = 0 ... n - 1, at the start
// of each segment only.
struct TPointFixture {
  std::vector<std::unique_ptr<THLLine>> lines;
  TDrHLTreePoints points{true};
  explicit TPointFixture(int n) {
    for (int k = 0; k < n; ++k) {
      lines.push_back(std::make_unique<THLLine>(TVector3d{double(k), 0, 0}, TVector3d{double(k), 1, 0}));
      auto p = std::make_unique<TDrHLTreePoint>();
      p->x = k;
      p->Line = lines.back().get();
      points.push_back(p.release());
    }
  }
};

TEST(TDrHLTreePointNode, SplitsAboveTheBarAtTheMiddle) {
  TPointFixture f195(195);
  TDrHLTreePointNode root;
  root.Points().assign(f195.points.begin(), f195.points.end());
  root.Split();
  EXPECT_TRUE(root.Calced());
  ASSERT_TRUE(root.Splitted());
  EXPECT_EQ(root.SplitAxis(), 0);
  EXPECT_DOUBLE_EQ(root.SplitPos(), 97);
  EXPECT_TRUE(root.Points().empty());
  ASSERT_EQ(root.ChildL()->Points().size(), 98u);
  ASSERT_EQ(root.ChildR()->Points().size(), 97u);
  EXPECT_EQ(root.ChildL()->Points().back()->x, 97); // the point on the split goes left
  EXPECT_EQ(root.ChildL()->Points().back()->Node, root.ChildL());
  EXPECT_EQ(root.ChildR()->Points().front()->Node, root.ChildR());
  EXPECT_FALSE(root.ChildL()->Splitted());
  EXPECT_FALSE(root.ChildR()->Splitted());
  EXPECT_DOUBLE_EQ(root.ChildL()->GMax().x, 97);
  EXPECT_DOUBLE_EQ(root.ChildR()->GMin().x, 98);

  TPointFixture f194(194);
  TDrHLTreePointNode small;
  small.Points().assign(f194.points.begin(), f194.points.end());
  small.Split();
  EXPECT_FALSE(small.Splitted());
  EXPECT_EQ(small.Points().size(), 194u);

  // 300 coinciding points (within 0.001) cannot be parted.
  TPointFixture same(300);
  for (TDrHLTreePoint* p : same.points)
    p->x = p->x * 1e-6;
  TDrHLTreePointNode degenerate;
  degenerate.Points().assign(same.points.begin(), same.points.end());
  degenerate.Split();
  EXPECT_FALSE(degenerate.Splitted());
}

TEST(TDrHLTreePointNode, FindPointsSearchesOnlyBoxesThatHoldThePoint) {
  TPointFixture f(400);
  TDrHLTreePointNode root;
  root.Points().assign(f.points.begin(), f.points.end());
  root.Split();
  std::vector<TDrHLTreePoint*> found;
  root.FindPoints({250.0005, 0.0009}, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->x, 250);
  found.clear();
  root.FindPoints({250.001, 0}, found); // 0.001 away: not within
  EXPECT_TRUE(found.empty());
  found.clear();
  root.FindPoints({-0.001, 0}, found); // outside the widened box
  EXPECT_TRUE(found.empty());
  found.clear();
  root.FindPoints({-0.0009, 0}, found);
  EXPECT_EQ(found.size(), 1u);
}

TEST(TDrHLTrees, ProgressIsChainedToTheParent) {
  TPointFixture f(195);
  TDrHLTreePointNode root;
  std::vector<double> seen;
  root.SetOnProgress([&](bool&, double p) { seen.push_back(p); });
  root.Points().assign(f.points.begin(), f.points.end());
  root.Split();
  root.Optimize();
  EXPECT_EQ(seen, (std::vector<double>{100, 50, 100}));

  // The angle tree: a root split once into two leaves, each with its
  // parallel tree reporting through the leaf's callback.
  TSegments s;
  for (int k = 0; k < 100; ++k)
    s.Add(10.0 * k, 0, 10.0 * k + 1, 0);
  for (int k = 0; k < 100; ++k)
    s.Add(0, 10.0 * k, 0, 10.0 * k + 1);
  TDrHLTreeLinesAngleNode angle;
  seen.clear();
  angle.SetOnProgress([&](bool&, double p) { seen.push_back(p); });
  for (THLLine* l : s.List)
    angle.Add(l);
  angle.Split();
  ASSERT_TRUE(angle.Splitted());
  EXPECT_EQ(angle.ChildL()->Lines().size(), 100u);
  int groups = 0;
  angle.Optimize([&](THLLines& g) {
    ++groups;
    EXPECT_EQ(g.size(), 100u);
  });
  EXPECT_EQ(groups, 2);
  EXPECT_EQ(seen, (std::vector<double>{100, 50, 50, 100, 100}));
  THLLines all;
  angle.GetLines(all);
  EXPECT_EQ(all.size(), 200u);
}

TEST(TDrHLTrees, AngleAndParallelLeavesKeepUnseparableGroupsWhole) {
  TSegments s;
  for (int k = 0; k < 300; ++k)
    s.Add(3.0 * k, 2, 3.0 * k + 1, 2);
  TDrHLTreeLinesAngleNode angle;
  for (THLLine* l : s.List)
    angle.Add(l);
  angle.Split();
  EXPECT_FALSE(angle.Splitted());
  std::vector<size_t> sizes;
  angle.Optimize([&](THLLines& g) { sizes.push_back(g.size()); });
  EXPECT_EQ(sizes, (std::vector<size_t>{300}));

  // 194 offsets are not split, 195 are.
  for (int count : {194, 195}) {
    TSegments p;
    for (int k = 0; k < count; ++k)
      p.Add(0, k, 1, k);
    TDrHLTreeLinesParallelNode par;
    for (THLLine* l : p.List)
      par.Lines().emplace_back(l, l->Pos1.y);
    par.Split();
    EXPECT_EQ(par.Splitted(), count == 195);
    if (count == 195) {
      EXPECT_EQ(par.ChildL()->Lines().size(), 98u); // offsets up to the mean 97
    }
  }
}

TEST(TDrHLTrees, ValuesWithinAHairAboveTheMiddleStayLeft) {
  // Pieces of one line whose offsets or keys differ in their last bits,
  // with the middle of the range falling on that line, stay in one group.
  TSegments s;
  for (int k = 0; k < 97; ++k)
    s.Add(0, -10, 1, -10);
  for (int k = 0; k < 96; ++k)
    s.Add(0, 10, 1, 10);
  THLLine* a = s.Add(0, 0, 1, 0);
  THLLine* b = s.Add(1, 0, 2, 0);
  TDrHLTreeLinesParallelNode par;
  for (THLLine* l : s.List)
    par.Lines().emplace_back(l, l->Pos1.y);
  par.Lines().back().second = std::nextafter(0.0, 1.0) * 1e6; // b: a few ulps above the mean 0
  par.Split();
  ASSERT_TRUE(par.Splitted());
  int together = 0;
  par.Optimize([&](THLLines& g) {
    const bool hasA = std::find(g.begin(), g.end(), a) != g.end();
    const bool hasB = std::find(g.begin(), g.end(), b) != g.end();
    if (hasA || hasB) together += hasA && hasB ? 1 : -10;
  });
  EXPECT_EQ(together, 1);

  // The angle tree: 45-degree keys a bit above the bisector of 0 and 90
  // degrees stay with the one on it.
  T2DPoint divide{1, 1};
  divide.Normalize();
  TDrHLTreeLinesAngleNode angle;
  for (int k = 0; k < 97; ++k)
    angle.Lines().emplace_back(s.List[k], T2DPoint{1, 0});
  for (int k = 97; k < 193; ++k)
    angle.Lines().emplace_back(s.List[k], T2DPoint{0, 1});
  angle.Lines().emplace_back(a, divide);
  angle.Lines().emplace_back(b, T2DPoint{std::nextafter(divide.x, 1.0), std::nextafter(divide.y, 0.0)});
  angle.Split();
  ASSERT_TRUE(angle.Splitted());
  THLLines left;
  angle.ChildL()->GetLines(left);
  EXPECT_NE(std::find(left.begin(), left.end(), a), left.end());
  EXPECT_NE(std::find(left.begin(), left.end(), b), left.end());

  // The point tree: coinciding ends either side of the middle in the last
  // bits stay in one leaf and merge.
  TSegments p;
  for (int k = 0; k < 100; ++k)
    p.Add(-100 - k, 50, -100 - k, 51);
  for (int k = 0; k < 100; ++k)
    p.Add(100 + k, 50, 100 + k, 51);
  THLLine* left1 = p.Add(-5, 0, 0, 0);
  THLLine* right1 = p.Add(std::nextafter(0.0, 1.0) * 1e6, 0, 5, 0);
  p.List.FuseByPointKD(nullptr);
  EXPECT_EQ(p.List.size(), 201u);
  const bool merged = FindSegment(p.List, -5, 0, 5, 0) != nullptr;
  EXPECT_TRUE(merged);
  (void)left1, (void)right1;
}

TEST(TDrHLTreePoint, InvalidAxis) {
  TDrHLTreePoint p;
  p.SetVal(0, 3);
  p.SetVal(1, 4);
  EXPECT_EQ(p.GetVal(0), 3);
  EXPECT_EQ(p.GetVal(1), 4);
  for (int axis : {2, -1}) {
    try {
      p.GetVal(axis);
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Invalid axis");
    }
    EXPECT_THROW(p.SetVal(axis, 1), Exception);
  }
}

} // namespace
