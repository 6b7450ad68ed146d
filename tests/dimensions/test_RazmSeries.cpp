// The next dimension of a series, dimensions from a common base and the
// snap of a dimension line to the axes.
#include <tuple>
#include <vector>

#include "DimensionsTestSupport.h"
#include "dimensions/RazmSeries.h"
#include "doc2d/Commands2D.h"
#include "draw2d/Typebuf.Primitives.h"

namespace orv::test {
namespace {

// Checks three parts of dimension layout: the snap of a dimension line to the axes, the growth of
// a series one dimension at a time, and a dimension measured from a common base. Input travels
// through shared state, with the points in RazmPnts slots 1 to 3, the old line in RazmPrim and the
// paper settings in Gpr, and the finished elements are read back from Built by index. A series
// also leans on what the previous build left in RazmPrev and SeriesDir, so First has to run before
// Next.
TEST(OrtoRazmLine, SnapsWithinItsOwnFifteenDegrees) {
  struct Case {
    Pnt moved, expected;
  };
  // 14 degrees snaps, 15 does not; both axes and both sides of 0/360.
  const std::vector<Case> cases = {
      {{10, 2.5}, {10, 0}},       // 14
      {{10, 2.7}, {10, 2.7}},     // 15
      {{-3, 20}, {0, 20}},        // 99
      {{10, -2.5}, {10, 0}},      // 346
      {{-10, -2.6}, {-10, -2.6}}, // 195
      {{-2.5, -10}, {0, -10}},    // 256
      {{-10, 2.5}, {-10, 0}},     // 166
  };
  // The fifth point is 14.57 degrees off the axis and still stays put, so the limit is compared
  // with an angle rounded to whole degrees: 194.57 counts as 195. The snap replaces only the
  // off-axis coordinate, so (10, 2.5) becomes (10, 0) and is not turned to keep its length.
  for (const Case& c : cases) {
    Pnt p = c.moved;
    OrtoRazmLine({0, 0}, p);
    EXPECT_NEAR(p.xp, c.expected.xp, 1e-12) << c.moved.xp << " " << c.moved.yp;
    EXPECT_NEAR(p.yp, c.expected.yp, 1e-12) << c.moved.xp << " " << c.moved.yp;
  }
}

// SeriesDir and RazmPrev live outside the fixture, so SetUp clears them; otherwise a series could
// start with the direction or line of an earlier test.
class RazmSeriesTest : public TDimensionsTest {
protected:
  void SetUp() override {
    TDimensionsTest::SetUp();
    Gpr().TekParRaz.TochnLin = 1;
    SeriesDir() = {};
    RazmPrev() = Primitiv{};
  }
  // The first dimension of the series from (0,0), (0,10), (30,0).
  bool First() {
    RazmPnts()[1] = {0, 0};
    RazmPnts()[2] = {0, 10};
    RazmPnts()[3] = {30, 0};
    // An npr of 0 starts a series and 1 continues it. With 0, slots 1 and 2 give the base and the
    // dimension line's offset, and slot 3 gives the measured point.
    RazmPrim().npr = 0;
    bool ok = false;
    BuildNextRazmer(true, 1, 1, ok);
    return ok;
  }
  // The next one at the point, in a fresh list.
  bool Next(double x, double y) {
    // Clearing first keeps the indexes stable: LinAt(2) is again the dimension line of the newest
    // build. Only slot 3 is set here, and the rest comes from the state the preceding build left.
    Built.AllClear();
    RazmPnts()[3] = {x, y};
    RazmPrim().npr = 1;
    bool ok = false;
    BuildNextRazmer(true, 1, 1, ok);
    return ok;
  }
};

TEST_F(RazmSeriesTest, FirstOfASeriesBuildsBaseExtensionAndDimensionLine) {
  ASSERT_TRUE(First());
  ASSERT_EQ(Built.Count(), 3);
  // The extension lines pass the dimension line by the working gap of 2: the line lies at y = 10
  // and they end at 12.
  ExpectLin(LinAt(0)->Tli, 0, 0, 0, 12);
  ExpectLin(LinAt(1)->Tli, 30, 0, 30, 12);
  ExpectLin(LinAt(2)->Tli, 30, 10, 0, 10);
  EXPECT_EQ(LinAt(0)->tipns + LinAt(0)->tipks + LinAt(1)->tipns + LinAt(1)->tipks, 0);
  EXPECT_EQ(LinAt(2)->tipns, 1);
  EXPECT_EQ(LinAt(2)->tipks, 1);
  // The address is the index of the dimension line in the list, after the two extension lines.
  EXPECT_EQ(RazmPrim().adres, 2);
  EXPECT_NEAR(RazmPrim().MIN, 30, 1e-9);
  ExpectPnt(SeriesDir(), 1, 0);
}

TEST_F(RazmSeriesTest, ContinuesFromTheBaseOrChainsAlongTheSeriesDirectionOnly) {
  struct Case {
    uint8_t podtip;
    double x;
    bool ok;
    LIN line;
    double value;
  };
  // Sub-kind 0 measures from the base, so x = 50 gives 50; sub-kind 2 chains from the last end at
  // 30 and gives 50 - 30 = 20. The refused points lie backwards: -20 is behind the base, and 20 is
  // short of the chain's end at 30.
  const std::vector<Case> cases = {
      {0, 50, true, {50, 10, 0, 10}, 50},
      {2, 50, true, {50, 10, 30, 10}, 20},
      {0, -20, false, {}, 0},
      {2, 20, false, {}, 0},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    Gpr().PodtipRazm = c.podtip;
    ASSERT_TRUE(First());
    const int32_t before = Built.Count();
    // A copy is taken because Next works on the same global; a refused point must leave RazmPrev
    // as it was, so that the series can still go on.
    const LIN prev = RazmPrev().L;
    EXPECT_EQ(Next(c.x, 0), c.ok) << int(c.podtip) << " " << c.x;
    if (!c.ok) {
      EXPECT_EQ(Built.Count(), 0) << c.x;
      ExpectLin(RazmPrev().L, prev.xl1, prev.yl1, prev.xl2, prev.yl2);
      continue;
    }
    (void)before;
    ASSERT_EQ(Built.Count(), 3);
    ExpectLin(LinAt(2)->Tli, c.line.xl1, c.line.yl1, c.line.xl2, c.line.yl2);
    EXPECT_NEAR(RazmPrim().MIN, c.value, 1e-9);
  }
}

// The third point lies on the line through the first two, which leaves no distance to measure.
// Starting with ok true and MIN 7 shows that the refusal is written to ok while the old value
// survives.
TEST_F(RazmSeriesTest, CollinearPointsBuildNothing) {
  RazmPnts()[1] = {0, 0};
  RazmPnts()[2] = {0, 10};
  RazmPnts()[3] = {0, 30};
  RazmPrim().npr = 0;
  RazmPrim().MIN = 7;
  bool ok = true;
  BuildNextRazmer(true, 1, 1, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_EQ(RazmPrim().MIN, 7);
}

TEST_F(RazmSeriesTest, KeptValueStaysAndPreviewAddsNothing) {
  RazmPnts()[1] = {0, 0};
  RazmPnts()[2] = {0, 10};
  RazmPnts()[3] = {30, 0};
  RazmPrim().npr = 0;
  RazmPrim().MIN = 7;
  // With the value kept, the measured 30 must not replace the 7. The false first argument makes
  // the call a preview: it reports success but puts nothing into the list.
  KeepValue() = true;
  bool ok = false;
  BuildNextRazmer(false, 1, 1, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_EQ(RazmPrim().MIN, 7);
}

// Base origin (0,0) with its extension line up the y axis, the old
// dimension line horizontal at y = 10.
class RazmOtBazyTest : public TDimensionsTest {
protected:
  void Build(double x2, double scale) {
    Built.AllClear();
    Gpr().TekMstb = scale;
    // The gap is 2 on paper, so in drawing units it shrinks as the scale grows: 2 at scale 1 and 1
    // at scale 2.
    Gpr().RabZazor = 2 / scale;
    RazmPnts()[1] = {0, 0};
    RazmPnts()[2] = {x2, 0};
    RazmPnts()[3] = {x2, 10};
    // The base line and the old dimension line are set again for each build, because the build
    // overwrites RazmPrim's line with the new one.
    RazmVyn1() = {0, 0, 0, 12};
    RazmPrim().L = {20, 10, 0, 10};
    RazmPrim().npr = 1;
    BuildRazmerOtBazy(true);
  }
  // Scale and gap are global settings, so they go back to 1 and 2 for the tests that follow.
  void TearDown() override {
    Gpr().TekMstb = 1;
    Gpr().RabZazor = 2;
    TDimensionsTest::TearDown();
  }
};

TEST_F(RazmOtBazyTest, ShortLinesTakeTheCapForArrowsThatDoNotFit) {
  // Two arrows of 5 on paper need more than 10 / scale units, and equality does not fit. At scale
  // 1, 10 gets cap 2 while 11 gets cap 1; at scale 2, 5 gets cap 2 and 6 gets cap 1.
  const std::vector<std::tuple<double, double, int>> cases = {{10, 1, 2}, {12, 1, 1}, {5, 2, 2}, {6, 2, 1}, {11, 1, 1}};
  for (const auto& [x, scale, cap] : cases) {
    Build(x, scale);
    ASSERT_EQ(Built.Count(), 3);
    EXPECT_EQ(LinAt(2)->tipns, cap) << x << " at " << scale;
    EXPECT_EQ(LinAt(2)->tipks, cap) << x << " at " << scale;
    EXPECT_NEAR(RazmPrim().MIN, x, 1e-9);
    ExpectLin(RazmPrim().L, x, 10, 0, 10);
  }
}

TEST_F(RazmOtBazyTest, BothExtensionLinesOvershootByTheWorkingGap) {
  Build(5, 2);
  // The stored base line reached y = 12, yet the result ends at 11, which is 10 plus the gap of 2
  // / 2. The base extension is therefore laid out again at the current scale and not copied.
  ExpectLin(LinAt(0)->Tli, 0, 0, 0, 11);
  ExpectLin(LinAt(1)->Tli, 5, 0, 5, 11);
  EXPECT_EQ(LinAt(0)->tipl, 2);
  EXPECT_EQ(LinAt(1)->tipl, 2);
  ExpectLin(LinAt(2)->Tli, 5, 10, 0, 10);
}

TEST_F(RazmOtBazyTest, MeasuredPointOnTheLineLeavesAnInvisibleStub) {
  Built.AllClear();
  RazmPnts()[1] = {0, 0};
  RazmPnts()[2] = {10, 10};
  RazmPnts()[3] = {10, 10};
  RazmVyn1() = {0, 0, 0, 12};
  RazmPrim().L = {20, 10, 0, 10};
  BuildRazmerOtBazy(true);
  ASSERT_EQ(Built.Count(), 3);
  ExpectLin(LinAt(0)->Tli, 0, 0, 0, 12);
  // The measured point is already on the dimension line, so its extension would have no length. A
  // stub of type 10 takes its place, which keeps three elements in the list and the dimension line
  // at index 2.
  EXPECT_EQ(LinAt(1)->tipl, 10);
  ExpectLin(LinAt(1)->Tli, 10, 10, 8, 10); // along the old line's direction
  ExpectLin(LinAt(2)->Tli, 10, 10, 0, 10);
}

TEST_F(RazmOtBazyTest, OrthoSnapsTheLinePositionToTheMeasuredPoint) {
  CommandState2D().RazmOrto = true;
  Built.AllClear();
  RazmPnts()[1] = {0, 0};
  RazmPnts()[2] = {10, 0};
  RazmPnts()[3] = {12, 10}; // 79 degrees from point 2: snapped onto x = 10
  RazmVyn1() = {0, 0, 0, 12};
  RazmPrim().L = {20, 10, 0, 10};
  BuildRazmerOtBazy(true);
  // The ortho switch is global, so it goes off right after the build.
  CommandState2D().RazmOrto = false;
  // The snapped position is written back to slot 3, so later steps see (10, 10) and not the point
  // that was given.
  ExpectPnt(RazmPnts()[3], 10, 10);
  ExpectLin(LinAt(2)->Tli, 10, 10, 0, 10);
}

} // namespace
} // namespace orv::test
