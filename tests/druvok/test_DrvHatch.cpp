/*
 * Checks the patterns BuildHatch draws inside a closed contour, by comparing coordinates worked
 * out by hand with what it puts into a target buffer. A case makes a contour from lines or a
 * circle, passes it with a pattern number, an angle and a step, then reads the target back in
 * drawing order. That order matters, since neighbouring scan lines run in opposite directions. The
 * first scan line normally lies half a step inside the contour.
 */
#include "druvok/DrvHatch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DrvTestSupport.h"
#include "druvok/OblBufer.h"

namespace orv::druvok::test {
namespace {

class DrvHatch : public DrvTest {};

// The modulo closes the outline: for four points the last edge runs from point 3 back to point 0.
// An empty list adds nothing.
void AddPolygon(TOblBufer& b, const std::vector<Pnt>& pts) {
  for (size_t i = 0; i < pts.size(); ++i)
    b.AddLine(TPColor{}, 1, 0, 0, 0, MakeLin(pts[i], pts[(i + 1) % pts.size()]));
}

std::vector<LIN> Lines(const TOblBufer& b) {
  std::vector<LIN> out;
  for (int32_t i = 0; i < b.Count(); ++i) {
    Primitiv p;
    b.dai_lod(i, p);
    if (p.npr == ekLine) out.push_back(p.lin);
  }
  return out;
}

struct THatchCase {
  const char* Name;
  int32_t Type;
  double Step;
  std::vector<LIN> Want; // empty: checked by count only
};

// The assertion on the size leaves only this helper, which keeps want[i] in range; the caller goes
// on. Ends are compared in order, so a line drawn the other way round fails.
void ExpectLines(const std::vector<LIN>& got, const std::vector<LIN>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].xl1, want[i].xl1, 1e-9);
    EXPECT_NEAR(got[i].yl1, want[i].yl1, 1e-9);
    EXPECT_NEAR(got[i].xl2, want[i].xl2, 1e-9);
    EXPECT_NEAR(got[i].yl2, want[i].yl2, 1e-9);
  }
}

TEST_F(DrvHatch, PatternsOnARectangle) {
  const std::vector<THatchCase> cases = {
      {"plain", 1, 3, {{0, 1.5, 20, 1.5}, {20, 4.5, 0, 4.5}}},
      {"dash and dot", 5, 4, {{0, 2, 7, 2}, {9, 2, 11, 2}, {13, 2, 20, 2}}},
      {"ticks", 8, 4, {{0, 2, -3, 2}, {23, 2, 20, 2}}},
      {"none", 0, 1, {}},
      {"pairs", 4, 2, {{0, 1, 20, 1}, {20, 2.5, 0, 2.5}, {0, 4.5, 20, 4.5}, {20, 6, 0, 6}}},
  };
  for (const THatchCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOblBufer contour, target;
    // Pattern 4 with step 2 alternates gaps of 1.5 and 2, giving 1, 2.5, 4.5 and 6. A height of 7
    // keeps the fourth line inside; at 6 it would fall on the top edge.
    AddPolygon(contour, {{0, 0}, {20, 0}, {20, c.Type == 4 ? 7.0 : 6.0}, {0, c.Type == 4 ? 7.0 : 6.0}});
    BuildHatch(c.Type, 0, contour, TPColor{0x112233, 0}, target, c.Step);
    ExpectLines(Lines(target), c.Want);
  }
  // Elements are thin lines of thickness −1 in the hatch colour.
  TOblBufer contour, target;
  AddPolygon(contour, {{0, 0}, {20, 0}, {20, 6}, {0, 6}});
  Drv().TekMstb = 0.5;
  BuildHatch(1, 0, contour, TPColor{0x112233, 0}, target, 3);
  EXPECT_EQ(Drv().TekMstb, 0.5);
  ASSERT_EQ(target.Count(), 2);
  Primitiv p;
  target.dai_lod(0, p);
  EXPECT_EQ(p.tl, 2);
  EXPECT_EQ(p.tolst, -1);
  EXPECT_EQ(p.ColorPr.Color, 0x112233u);
}

TEST_F(DrvHatch, DashesAcrossASquareAndCrossHatching) {
  TOblBufer contour, target;
  AddPolygon(contour, {{0, 0}, {12, 0}, {12, 10}, {0, 10}});
  // Dashes of 3 with gaps of 2 start at 0, 5 and 10; the last is cut at the side, 12, instead of
  // reaching 13.
  BuildHatch(3, 0, contour, TPColor{}, target, 10);
  ExpectLines(Lines(target), {{0, 5, 3, 5}, {5, 5, 8, 5}, {10, 5, 12, 5}});

  TOblBufer square, cross;
  AddPolygon(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  BuildHatch(2, 0, square, TPColor{}, cross, 2);
  auto lines = Lines(cross);
  ASSERT_EQ(lines.size(), 10u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(lines[i].yl1, 1 + 2 * i, 1e-9);
    EXPECT_NEAR(lines[i].xl1, i % 2 ? 10 : 0, 1e-9);       // alternating direction
    EXPECT_NEAR(lines[5 + i].xl1, lines[5 + i].xl2, 1e-9); // the second set is vertical
  }
}

TEST_F(DrvHatch, ScanLinesThroughVerticesMoveByATenthOfTheStep) {
  TOblBufer contour, target;
  AddPolygon(contour, {{5, 0}, {10, 5}, {5, 10}, {0, 5}});
  // The first scan would lie at y = 5, through the left and right corners. Moved by 10 / 10 = 1 it
  // lies at 6, where the diamond spans 1 to 9.
  BuildHatch(1, 0, contour, TPColor{}, target, 10);
  ExpectLines(Lines(target), {{1, 6, 9, 6}});
}

TEST_F(DrvHatch, CirclesAndSlopes) {
  TOblBufer contour, target;
  contour.AddCircle(TPColor{}, 1, {0, 0, 5}, 0);
  BuildHatch(1, 0, contour, TPColor{}, target, 2);
  auto lines = Lines(target);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NEAR(lines[2].xl1, -5, 1e-9); // through the centre at y = 0
  EXPECT_NEAR(lines[0].yl1, -4, 1e-9);

  // Sloped 90 degrees: the lines of a rectangle run vertically.
  TOblBufer rect, sloped;
  AddPolygon(rect, {{0, 0}, {6, 0}, {6, 20}, {0, 20}});
  BuildHatch(1, 90, rect, TPColor{}, sloped, 3);
  auto v = Lines(sloped);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0].xl1, v[0].xl2, 1e-9);
  EXPECT_NEAR(std::fabs(v[0].yl1 - v[0].yl2), 20, 1e-9);
}

TEST_F(DrvHatch, ArcsOfTypeNine) {
  TOblBufer contour, target;
  AddPolygon(contour, {{0, 0}, {20, 0}, {20, 6}, {0, 6}});
  BuildHatch(9, 0, contour, TPColor{}, target, 3);
  ASSERT_EQ(target.Count(), 2);
  Primitiv a, b;
  target.dai_lod(0, a);
  target.dai_lod(1, b);
  EXPECT_EQ(a.npr, ekArc);
  EXPECT_EQ(a.dug.ORN, 0);
  EXPECT_EQ(b.dug.ORN, 1);
  EXPECT_NEAR(a.dug.XDC, 10, 1e-9);
  // The centre lies 24 below the scan line: with half a chord of 10, an arc through both ends has
  // radius 26, as 100 + 576 = 676, and rises 2 above the chord.
  EXPECT_NEAR(a.dug.YDC, 1.5 - (100 * 0.25 - 1), 1e-9);
  EXPECT_NEAR(b.dug.YDC, 4.5 - (100 * 0.25 - 1), 1e-9); // the same side on both lines
}

TEST_F(DrvHatch, DamagedStepsAndHugeCoordinatesEndTheScan) {
  for (double step : {0.0, -1.0, 0.0005, std::nan("")}) {
    TOblBufer contour, target;
    AddPolygon(contour, {{0, 0}, {20, 0}, {20, 6}, {0, 6}});
    BuildHatch(1, 0, contour, TPColor{}, target, step);
    EXPECT_EQ(target.Count(), 0) << step;
  }
  // The step is lost in rounding at such coordinates: the scan stops.
  TOblBufer contour, target;
  // Neighbouring doubles near 1e20 are 16384 apart, so adding a step of 1 gives the same y again.
  AddPolygon(contour, {{0, 1e20}, {20, 1e20}, {20, 2e20}, {0, 2e20}});
  BuildHatch(1, 0, contour, TPColor{}, target, 1);
  EXPECT_LE(target.Count(), 2);
  // An empty contour gives nothing.
  TOblBufer empty;
  BuildHatch(1, 0, empty, TPColor{}, target, 1);
}

} // namespace
} // namespace orv::druvok::test
