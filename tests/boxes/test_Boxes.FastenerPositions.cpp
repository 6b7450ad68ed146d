/*
 * Checks how fastener positions are laid out along the edges of a box, against hand-worked
 * coordinates. The first group turns a set of box sides into an axis and an alignment, and those
 * into an edge line. The later groups place main fasteners on such a line, fit additional ones
 * around them, cross two lines into a facade grid and space nails along a bottom. Results come
 * back through a TVectorList that the caller passes in, so many tests put a stray point in it
 * first to show whether a call replaces or appends. Most tests walk a table of cases, with a trace
 * that names the failing row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Classes.h"

namespace orv {
namespace {

// Takes the ends in travel order: a becomes Min and b becomes Max even when a has the larger
// coordinate. The test along -X depends on this, since positions are measured from Min.
TRange3d Line(const TVector3d& a, const TVector3d& b) {
  return TRange3d::Create(a, b);
}

// A rule whose main and additional counts hold for every length.
std::unique_ptr<TBoxSetupFastener> Rule(double offsetSide, double step, int32_t mainCount, int32_t addCount = 0) {
  auto rule = std::make_unique<TBoxSetupFastener>();
  rule->FOffsetSide = offsetSide;
  rule->FStep = step;
  rule->FSizeInter = 200;
  // Before and After get the same number, so the FSizeInter limit of 200 has no effect on the
  // result. A test that needs the limit has to set the four counts itself.
  rule->FFastMainCountBefore = rule->FFastMainCountAfter = mainCount;
  rule->FFastAdditionalCountBefore = rule->FFastAdditionalCountAfter = addCount;
  return rule;
}

// Copies the list into a vector so that a range-based for can walk it.
std::vector<TVector3d> Points(const TVectorList& list) {
  std::vector<TVector3d> out;
  for (int32_t i = 0; i < list.Count(); ++i)
    out.push_back(list[i]);
  return out;
}

// The coordinate of each position along one axis.
std::vector<double> Along(const TVectorList& list, int axis) {
  // The axis is the index into the vector: 0 for x, 1 for y, 2 for z.
  std::vector<double> out;
  for (int32_t i = 0; i < list.Count(); ++i)
    out.push_back(list[i][axis]);
  return out;
}

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
  // A fatal check, because the loop below indexes both vectors by the expected size. It leaves
  // only this helper; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-9) << "position " << i;
}

void ExpectPoints(const TVectorList& list, const std::vector<TVector3d>& expected) {
  ASSERT_EQ(list.Count(), int32_t(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const TVector3d p = list[int32_t(i)];
    // A small tolerance, since positions come from divisions and sums of doubles. The edge tests
    // compare exactly because their coordinates are taken over unchanged from the box.
    EXPECT_NEAR(p.x, expected[i].x, 1e-9) << "position " << i;
    EXPECT_NEAR(p.y, expected[i].y, 1e-9) << "position " << i;
    EXPECT_NEAR(p.z, expected[i].z, 1e-9) << "position " << i;
  }
}

// ---------------------------------------------------------------------------
// Edges of a drawer range

TEST(BoxRange, AlignVectorMatchesTheWholeSetAndTakesTheFacadeAsTheFront) {
  struct TCase {
    TBoxSideSet Sides;
    TBoxAxis Axis;
    TBoxAlign Align;
  };
  // The first eight rows are the pairs with an edge of their own. The next two swap bsFacade for
  // bsFront and get the same answer. The rest are sets with no match, such as front with facade,
  // opposite sides, a single side or none, and they all fall back to bAxisY with baTopLeft.
  const TCase cases[] = {
      {{bsLeft, bsBack}, bAxisY, baTopLeft},
      {{bsRight, bsBack}, bAxisY, baTopRight},
      {{bsLeft, bsFront}, bAxisY, baBottomLeft},
      {{bsRight, bsFront}, bAxisY, baBottomRight},
      {{bsLeft, bsBottom}, bAxisZ, baBottomLeft},
      {{bsRight, bsBottom}, bAxisZ, baBottomRight},
      {{bsBack, bsBottom}, bAxisX, baBottomLeft},
      {{bsFront, bsBottom}, bAxisX, baBottomRight},
      {{bsLeft, bsFacade}, bAxisY, baBottomLeft},
      {{bsFacade, bsBottom}, bAxisX, baBottomRight},
      {{bsFront, bsFacade}, bAxisY, baTopLeft},
      {{bsTop, bsLeft}, bAxisY, baTopLeft},
      {{bsBack, bsFront}, bAxisY, baTopLeft},
      {{bsLeft, bsBack, bsBottom}, bAxisY, baTopLeft},
      {{bsLeft}, bAxisY, baTopLeft},
      {{}, bAxisY, baTopLeft},
  };
  for (const TCase& c : cases) {
    // Start from an axis that no row expects, so a call that leaves the output untouched fails.
    TBoxAxis axis = bAxis_Z;
    TBoxAlign align = baBottomRight;
    TBoxRange::GetAlignVector(c.Sides, axis, align);
    EXPECT_EQ(axis, c.Axis) << "sides " << int(c.Sides.Bits());
    EXPECT_EQ(align, c.Align) << "sides " << int(c.Sides.Bits());
  }
}

TEST(BoxRange, TwelveEdgesRunFromTheLowerToTheHigherCoordinate) {
  const TRange3d box = Line({0, 0, 0}, {10, 20, 30});
  struct TCase {
    TBoxAxis Axis;
    TBoxAlign Align;
    TVector3d Start, End;
  };
  // What top and left mean depends on the axis. Along X, top is the high y and left the low z;
  // along Y, top is the low z and left the low x; along Z, top is the high y and left the low x.
  // So baTopLeft along Y lies at x = 0, z = 0, the back left edge.
  const TCase cases[] = {
      {bAxisX, baTopLeft, {0, 20, 0}, {10, 20, 0}},    {bAxisX, baTopRight, {0, 20, 30}, {10, 20, 30}},
      {bAxisX, baBottomLeft, {0, 0, 0}, {10, 0, 0}},   {bAxisX, baBottomRight, {0, 0, 30}, {10, 0, 30}},
      {bAxisY, baTopLeft, {0, 0, 0}, {0, 20, 0}},      {bAxisY, baTopRight, {10, 0, 0}, {10, 20, 0}},
      {bAxisY, baBottomLeft, {0, 0, 30}, {0, 20, 30}}, {bAxisY, baBottomRight, {10, 0, 30}, {10, 20, 30}},
      {bAxisZ, baTopLeft, {0, 20, 0}, {0, 20, 30}},    {bAxisZ, baTopRight, {10, 20, 0}, {10, 20, 30}},
      {bAxisZ, baBottomLeft, {0, 0, 0}, {0, 0, 30}},   {bAxisZ, baBottomRight, {10, 0, 0}, {10, 0, 30}},
  };
  for (const TCase& c : cases) {
    const TRange3d edge = TBoxRange::GetEdge(box, c.Axis, c.Align);
    EXPECT_EQ(edge.Min, c.Start) << "axis " << c.Axis << " align " << c.Align;
    EXPECT_EQ(edge.Max, c.End) << "axis " << c.Axis << " align " << c.Align;
  }
}

TEST(BoxRange, EdgeOfTwoSides) {
  const TRange3d box = Line({0, 0, 0}, {10, 20, 30});
  TBoxAxis axis;
  TBoxAlign align;
  TBoxRange::GetAlignVector({bsRight, bsBottom}, axis, align);
  EXPECT_EQ(axis, bAxisZ);
  EXPECT_EQ(align, baBottomRight);
  TRange3d edge = TBoxRange::GetEdge(box, axis, align);
  EXPECT_EQ(edge.Min, (TVector3d{10, 0, 0}));
  EXPECT_EQ(edge.Max, (TVector3d{10, 0, 30}));

  // Facade with bottom resolves to bAxisX and baBottomRight, which is the line at y = 0, z = 30.
  edge = TBoxRange::GetEdgePlanes(box, {bsFacade, bsBottom});
  EXPECT_EQ(edge.Min, (TVector3d{0, 0, 30}));
  EXPECT_EQ(edge.Max, (TVector3d{10, 0, 30}));

  // Opposite sides share no edge, so the fallback applies and the result is the Y edge at x = 0, z
  // = 0.
  TBoxRange::GetAlignVector({bsBack, bsFront}, axis, align);
  EXPECT_EQ(axis, bAxisY);
  EXPECT_EQ(align, baTopLeft);
  edge = TBoxRange::GetEdgePlanes(box, {bsBack, bsFront});
  EXPECT_EQ(edge.Min, (TVector3d{0, 0, 0}));
  EXPECT_EQ(edge.Max, (TVector3d{0, 20, 0}));
}

TEST(BoxRange, OtherAxesLeaveTheEdgeAsTheCallerSetIt) {
  const TRange3d box = Line({0, 0, 0}, {10, 20, 30});
  const TRange3d initial = Line({1, 2, 3}, {4, 5, 6});
  // The underscored axes are separate values from bAxisX, bAxisY and bAxisZ and select no edge.
  // The range passed as the last argument then comes back as it was.
  for (TBoxAxis axis : {bNone, bAxis_X, bAxis_Y, bAxis_Z}) {
    const TRange3d edge = TBoxRange::GetEdge(box, axis, baBottomRight, initial);
    EXPECT_EQ(edge.Min, initial.Min) << "axis " << axis;
    EXPECT_EQ(edge.Max, initial.Max) << "axis " << axis;
  }
}

TEST(BoxRange, EdgeRangeIsTheBottomOrLeftLine) {
  const TRange3d plane = Line({0, 0, 5}, {100, 50, 5});
  TRange3d line = TBoxRange::GetEdgeRange(plane, bAxisX);
  EXPECT_EQ(line.Min, (TVector3d{0, 0, 5}));
  EXPECT_EQ(line.Max, (TVector3d{100, 0, 5}));
  line = TBoxRange::GetEdgeRange(plane, bAxisY);
  EXPECT_EQ(line.Min, (TVector3d{0, 0, 5}));
  EXPECT_EQ(line.Max, (TVector3d{0, 50, 5}));
  // For bAxisZ only the far end is checked, and it stays at the corner (100, 50, 5) of the plane.
  line = TBoxRange::GetEdgeRange(plane, bAxisZ);
  EXPECT_EQ(line.Max, plane.Max);
}

// ---------------------------------------------------------------------------
// Main fasteners of a line

TEST(FastPositions, MainPositionsAreCentredOnWholeSteps) {
  struct TCase {
    double Length, Offset, Step;
    int32_t Count;
    std::vector<double> Expected;
  };
  // With d = Length - 2 * Offset, k is the number of whole steps in d and m = k * Step. The first
  // position is Offset + (d - m) / 2 and the others divide m evenly. For 400, 20, 32 that is 20 +
  // 4 = 24, then gaps of 352 / 2 = 176. Only the span is a whole number of steps: 176 is 5.5 of
  // them. At most k + 1 fasteners fit, and a single one goes to the middle. A step within 0.0005
  // of zero counts as none.
  const TCase cases[] = {
      // d = 360, k = 11, m = 352: 4 left over at each end.
      {400, 20, 32, 3, {24, 200, 376}},
      // d = 480 = 15 steps exactly.
      {500, 10, 32, 2, {10, 490}},
      {500, 10, 32, 4, {10, 170, 330, 490}},
      // d = 50 takes two at most.
      {100, 25, 32, 3, {34, 66}},
      // d = 30 takes one, in the middle.
      {50, 10, 32, 2, {25}},
      {400, 20, 32, 1, {200}},
      {400, 20, 32, 0, {}},
      // No step: nothing.
      {400, 20, 0, 3, {}},
      {400, 20, 0.0005, 3, {}},
      {400, 20, -0.0005, 3, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.Length << " offset " << c.Offset << " step " << c.Step
                                    << " count " << c.Count);
    TVectorList list;
    // A leftover point that must be gone afterwards; if the call appended, the size check would
    // fail.
    list.Add(7, 7, 7);
    TBoxSetupFastCalcPos::GetFastPositions(Line({0, 0, 0}, {0, c.Length, 0}), list, false,
                                           *Rule(c.Offset, c.Step, c.Count));
    ExpectValues(Along(list, 1), c.Expected);
    for (int32_t i = 0; i < list.Count(); ++i) {
      EXPECT_EQ(list[i].x, 0);
      EXPECT_EQ(list[i].z, 0);
    }
  }
}

TEST(FastPositions, CountsFollowTheLengthAndTheKind) {
  auto owned = Rule(20, 32, 0, 0);
  TBoxSetupFastener& rule = *owned;
  // The limit belongs to the shorter side: a length of exactly 300 takes the Before counts and 400
  // takes the After counts. The four counts all differ, so each result shows which field was read.
  rule.FSizeInter = 300;
  rule.FFastMainCountBefore = 2;
  rule.FFastMainCountAfter = 3;
  rule.FFastAdditionalCountBefore = 1;
  rule.FFastAdditionalCountAfter = 4;
  // One list serves all four calls. The counts do not add up, because each call starts the list
  // afresh.
  TVectorList list;
  TBoxSetupFastCalcPos::GetFastPositions(Line({0, 0, 0}, {0, 400, 0}), list, false, rule);
  EXPECT_EQ(list.Count(), 3);
  // The flag set to true selects the additional counts in place of the main ones.
  TBoxSetupFastCalcPos::GetFastPositions(Line({0, 0, 0}, {0, 400, 0}), list, true, rule);
  EXPECT_EQ(list.Count(), 4);
  TBoxSetupFastCalcPos::GetFastPositions(Line({0, 0, 0}, {0, 300, 0}), list, false, rule);
  EXPECT_EQ(list.Count(), 2);
  TBoxSetupFastCalcPos::GetFastPositions(Line({0, 0, 0}, {0, 300, 0}), list, true, rule);
  EXPECT_EQ(list.Count(), 1);
}

TEST(FastPositions, PositionsFollowAnyDirectionFromMinToMax) {
  TVectorList list;
  // Along -X from (400, 10, 5): the same distances from the start.
  TBoxSetupFastCalcPos::GetFastPositions(Line({400, 10, 5}, {0, 10, 5}), list, false, *Rule(20, 32, 3));
  ExpectPoints(list, {{376, 10, 5}, {200, 10, 5}, {24, 10, 5}});
}

TEST(FastPositions, JointShorterThanBothOffsetsTakesOneFastenerInTheMiddle) {
  struct TCase {
    double Length, Offset, Step;
    int32_t Count;
    std::vector<double> Expected;
  };
  // Here Length - 2 * Offset is zero or negative, as in 30 - 50 = -20, and one fastener at Length
  // / 2 replaces any positive count. A count or step of zero is still decisive and gives an empty
  // list.
  const TCase cases[] = {
      // The offsets overlap: one at the middle, never beyond the joint.
      {30, 25, 5, 2, {15}},
      {30, 25, 5, 5, {15}},
      {30, 25, 5, 1, {15}},
      // The offsets meet exactly.
      {50, 25, 5, 3, {25}},
      {30, 25, 5, 0, {}},
      {30, 25, 0, 2, {}},
      // A line of no length.
      {0, 25, 5, 2, {0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.Length << " count " << c.Count);
    TVectorList list;
    TBoxSetupFastCalcPos::GetFastPositions(Line({0, 0, 0}, {0, c.Length, 0}), list, false,
                                           *Rule(c.Offset, c.Step, c.Count));
    ExpectValues(Along(list, 1), c.Expected);
  }
}

// ---------------------------------------------------------------------------
// Additional fasteners

TVectorList YList(const std::vector<double>& ys) {
  TVectorList list;
  for (double y : ys)
    list.Add(0, y, 0);
  return list;
}

TEST(FastPositions, AdditionalFastenersNextToTheMainOnes) {
  const TRange3d line = Line({0, 0, 0}, {0, 400, 0});
  struct TCase {
    std::vector<double> Main;
    int32_t Add;
    std::vector<double> Expected;
  };
  // Additional fasteners sit one step of 32 from a main one, on the inner side of the end ones: 24
  // + 32 = 56, 376 - 32 = 344, and 200 - 32 = 168 before the middle. With two main ones the odd
  // fastener goes halfway between them, at 200. The order is part of the result: {56, 344, 200} is
  // not sorted.
  const TCase cases[] = {
      {{24, 200, 376}, 1, {168}},
      {{24, 200, 376}, 2, {56, 344}},
      {{24, 200, 376}, 3, {56, 168, 344}},
      {{24, 376}, 1, {200}},
      {{24, 376}, 2, {56, 344}},
      {{24, 376}, 3, {56, 344, 200}},
      {{200}, 1, {168}},
      // The additional rule over the whole line: 24 and 376.
      {{200}, 2, {24, 376}},
      // Two over the line whatever the rule asks, then one before the main one.
      {{200}, 3, {24, 376, 168}},
      // Counts outside the table add nothing.
      {{24, 200, 376}, 0, {}},
      {{24, 200, 376}, 4, {}},
      {{24, 100, 200, 376}, 2, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "main " << c.Main.size() << " additional " << c.Add);
    TVectorList list;
    // The rule's main count stays at 3 while the list passed in holds one to four points, so the
    // case is chosen by the list and not by the rule.
    TBoxSetupFastCalcPos::GetFastMainAddPositions(line, YList(c.Main), list, *Rule(20, 32, 3, c.Add));
    ExpectValues(Along(list, 1), c.Expected);
  }
}

TEST(FastPositions, MainAddAppendsButWithoutMainPositionsReplaces) {
  const TRange3d line = Line({0, 0, 0}, {0, 400, 0});
  // The stray 1 survives when main positions are given and disappears when there are none.
  TVectorList list = YList({1});
  TBoxSetupFastCalcPos::GetFastMainAddPositions(line, YList({24, 200, 376}), list, *Rule(20, 32, 3, 2));
  ExpectValues(Along(list, 1), {1, 56, 344});

  list = YList({1});
  // Without main positions the additional count of 3 is laid over the whole line like main
  // fasteners, which gives 24, 200, 376.
  TBoxSetupFastCalcPos::GetFastMainAddPositions(line, TVectorList(), list, *Rule(20, 32, 3, 3));
  ExpectValues(Along(list, 1), {24, 200, 376});
  list = YList({1});
  TBoxSetupFastCalcPos::GetFastMainAddPositions(line, TVectorList(), list, *Rule(20, 32, 3, 0));
  EXPECT_EQ(list.Count(), 0);
}

TEST(FastPositions, AddPositionsComputeTheMainOnesFirst) {
  // Both old points must vanish: unlike GetFastMainAddPositions with main positions, this call
  // does not append.
  TVectorList list = YList({1, 2});
  TBoxSetupFastCalcPos::GetFastAddPositions(Line({0, 0, 0}, {0, 400, 0}), list, *Rule(20, 32, 3, 3));
  ExpectValues(Along(list, 1), {56, 168, 344});
  // No main fasteners: the additional rule over the whole line.
  TBoxSetupFastCalcPos::GetFastAddPositions(Line({0, 0, 0}, {0, 400, 0}), list, *Rule(20, 32, 0, 2));
  ExpectValues(Along(list, 1), {24, 376});
}

// ---------------------------------------------------------------------------
// Facades and fibreboard bottoms

TEST(FastPositions, FacadeGridIsGroupedByX) {
  const TRange3d plane = Line({0, 0, 16}, {600, 200, 16});
  // X line 600 long: 60, 300, 540; Y line 200 long: 100.
  const auto xRule = Rule(60, 240, 3);
  const auto yRule = Rule(20, 32, 1);
  TVectorList list;
  list.Add(1, 1, 1);
  // The grid takes x from the first rule and y from the second, and keeps the z = 16 of the plane.
  // The flag picks the main or the additional counts.
  TBoxSetupFastCalcPos::GetFastFacadePositions(plane, list, *xRule, *yRule, false);
  ExpectPoints(list, {{60, 100, 16}, {300, 100, 16}, {540, 100, 16}});

  // Two x by three y, the y rule's additional counts.
  TBoxSetupFastCalcPos::GetFastFacadePositions(plane, list, *Rule(60, 240, 2), *Rule(20, 32, 0, 3), true);
  ExpectPoints(list, {{60, 20, 16}, {60, 100, 16}, {60, 180, 16}, {540, 20, 16}, {540, 100, 16}, {540, 180, 16}});

  // Either list empty: none.
  TBoxSetupFastCalcPos::GetFastFacadePositions(plane, list, *xRule, *Rule(20, 32, 0), false);
  EXPECT_EQ(list.Count(), 0);
  // Refill the list, as it is already empty here and the next check would prove nothing about
  // clearing.
  list.Add(1, 1, 1);
  TBoxSetupFastCalcPos::GetFastFacadePositions(plane, list, *Rule(60, 0, 3), *yRule, false);
  EXPECT_EQ(list.Count(), 0);
}

TEST(FastPositions, BottomNailsRunFromEndToEnd) {
  struct TCase {
    double Length, Offset;
    std::vector<double> Expected;
  };
  // The offset acts as the smallest spacing. Length / Offset rounded down gives the number of
  // equal gaps, with a nail at both ends: 90 / 40 gives 2 gaps of 45, and 100 / 30 gives 3 gaps of
  // 33.3. When not even one gap fits, as in 39 / 40, a single nail goes to the middle.
  const TCase cases[] = {
      {90, 40, {0, 45, 90}},
      {39, 40, {19.5}},
      {100, 30, {0, 100.0 / 3, 200.0 / 3, 100}},
      {20, 30, {10}},
      {60, 30, {0, 30, 60}},
      // No spacing: one nail at the middle, no division by it.
      {90, 0, {45}},
      {90, -5, {45}},
      {0, 30, {0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.Length << " offset " << c.Offset);
    TVectorList list;
    list.Add(5, 5, 5);
    // Step 32 and count 3 play no part here: length 100 with offset 30 gets four nails.
    TBoxSetupFastCalcPos::GetFastBottomDVPPositions(Line({0, 0, 7}, {c.Length, 0, 7}), list, *Rule(c.Offset, 32, 3));
    ExpectValues(Along(list, 0), c.Expected);
    for (const TVector3d& p : Points(list))
      EXPECT_EQ(p.z, 7);
  }
}

} // namespace
} // namespace orv
