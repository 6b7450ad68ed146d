// The lines of linear, diametral and angular dimensions.
#include <cmath>
#include <numbers>

#include "DimensionsTestSupport.h"
#include "doc2d/Commands2D.h"

namespace orv::test {
namespace {

// Checks the geometry, end caps and stored value of linear, diametral and angular dimensions. Each
// test fills the shared points and settings, calls one builder and reads the elements from Built
// and the resulting line and value from RazmPrim. A builder whose first argument is false only
// computes, so RazmPrim changes while Built stays empty. In linear dimensions the list order is
// fixed as first extension line, second extension line, dimension line, and the index checks
// depend on it.
class RazmerLinesTest : public TDimensionsTest {
protected:
  // Slots 1 and 2 are the ends of the measured segment and slot 3 is the point the dimension line
  // passes through.
  void Points(const Pnt& a, const Pnt& b, const Pnt& c) {
    RazmPnts()[1] = a;
    RazmPnts()[2] = b;
    RazmPnts()[3] = c;
  }
};

TEST_F(RazmerLinesTest, LinearDimensionAlignedOrNot) {
  for (bool paral : {false, true}) {
    Built.AllClear();
    RazmerState().RazmParal = paral;
    // The segment is 50 long and its normal is (-0.8, 0.6). The third point is (30, 40) plus 10
    // normals, so the dimension line is 10 away and the extension lines run 12, to (-9.6, 7.2). As
    // the point stands square to the segment's end, both settings of RazmParal give the same
    // lines.
    Points({0, 0}, {30, 40}, {22, 46});
    BuildLineRazmer(true, 0, 0, 0);
    ASSERT_EQ(Built.Count(), 3) << paral;
    ExpectLin(LinAt(0)->Tli, 0, 0, -9.6, 7.2);
    ExpectLin(LinAt(1)->Tli, 30, 40, 20.4, 47.2);
    ExpectLin(LinAt(2)->Tli, 22, 46, -8, 6);
    EXPECT_EQ(LinAt(0)->tipl, 2);
    EXPECT_EQ(LinAt(2)->tipns, 1);
    EXPECT_EQ(LinAt(2)->tipks, 1);
    EXPECT_DOUBLE_EQ(RazmPrim().MIN, 50);
    ExpectLin(RazmPrim().L, 22, 46, -8, 6);
    // The first extension line is also kept in RazmVyn1, the variable from which a dimension from
    // a common base takes its base line.
    ExpectLin(RazmVyn1(), 0, 0, -9.6, 7.2);
  }
}

TEST_F(RazmerLinesTest, DimensionOnTheMeasuredSegmentHasInvisibleStubs) {
  Points({0, 0}, {20, 0}, {20, 0});
  BuildLineRazmer(true, 0, 0, 0);
  ASSERT_EQ(Built.Count(), 3);
  // With the dimension line on the segment itself the extension lines would have no length, so
  // stubs of the gap's length, 2, are put square to the segment with the invisible type 10. The
  // list still holds three elements.
  ExpectLin(LinAt(0)->Tli, 0, 0, 0, -2);
  ExpectLin(LinAt(1)->Tli, 20, 0, 20, -2);
  EXPECT_EQ(LinAt(0)->tipl, 10);
  EXPECT_EQ(LinAt(1)->tipl, 10);
  ExpectLin(LinAt(2)->Tli, 20, 0, 0, 0);
  EXPECT_DOUBLE_EQ(RazmPrim().MIN, 20);
}

TEST_F(RazmerLinesTest, PositionBeyondTheSegmentBuildsNothing) {
  RazmPrim().MIN = 7;
  // The point is on the segment's line but past its end at 20. Unlike a point on the segment it is
  // refused, and the value 7 set before the call stays.
  Points({0, 0}, {20, 0}, {30, 0});
  BuildLineRazmer(true, 0, 0, 0);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_DOUBLE_EQ(RazmPrim().MIN, 7);
}

TEST_F(RazmerLinesTest, CommonDimensionLineAndArrowsThatDoNotFit) {
  Points({0, 0}, {20, 0}, {20, 10});
  // With sub-kind 3 the second end gets cap 4 while the first keeps its arrow, and RazmPrim's line
  // becomes the short piece from (20, 10) to (20, 12) instead of the drawn dimension line.
  BuildLineRazmer(true, 3, 0, 0);
  ASSERT_EQ(Built.Count(), 3);
  EXPECT_EQ(LinAt(2)->tipns, 1);
  EXPECT_EQ(LinAt(2)->tipks, 4);
  ExpectLin(RazmPrim().L, 20, 10, 20, 12);
  // Exactly twice the arrow length already does not fit.
  Built.AllClear();
  Points({0, 0}, {10, 0}, {10, 10});
  BuildLineRazmer(true, 0, 0, 0);
  EXPECT_EQ(LinAt(2)->tipns, 2);
  EXPECT_EQ(LinAt(2)->tipks, 2);
  Built.AllClear();
  // The points from the previous build are used again. On this short line sub-kind 3 gives cap 4
  // at both ends, not only at the second.
  BuildLineRazmer(true, 3, 0, 0);
  EXPECT_EQ(LinAt(2)->tipns, 4);
  EXPECT_EQ(LinAt(2)->tipks, 4);
  // One-sided: the extension lines take the given types.
  Built.AllClear();
  BuildLineRazmer(true, 1, 10, 3);
  EXPECT_EQ(LinAt(0)->tipl, 10);
  EXPECT_EQ(LinAt(1)->tipl, 3);
}

TEST_F(RazmerLinesTest, RubberBandBuildsNothing) {
  Points({0, 0}, {20, 0}, {20, 10});
  BuildLineRazmer(false, 0, 0, 0);
  EXPECT_EQ(Built.Count(), 0);
  ExpectLin(RazmPrim().L, 20, 10, 0, 10);
}

TEST_F(RazmerLinesTest, DiameterCapsFollowTheScale) {
  Gpr().TekMstb = 2;
  // Slot 0 gives only the direction from the centre: it is 10 away, while the line ends at the
  // radius held in max, for example (0, 2.5).
  RazmPnts()[0] = {0, 10};
  RazmPrim().pl = {0, 0};
  struct Case {
    double r;
    uint8_t type;
    // At scale 2 an arrow is 2.5 units long, so a diameter of 5 is exactly two arrows and gets cap
    // 2, while 6 gets cap 1. Arrow type 3 gives cap 3 even on the short line.
    uint16_t cap;
  } cases[] = {{2.5, 1, 2}, {3, 1, 1}, {2.5, 3, 3}};
  for (const Case& c : cases) {
    Built.AllClear();
    Gpr().ParRazRis.TipStrel = c.type;
    RazmPrim().max = c.r;
    BuildDiamRazmer(true);
    ASSERT_EQ(Built.Count(), 1);
    ExpectLin(LinAt(0)->Tli, 0, c.r, 0, -c.r);
    EXPECT_EQ(LinAt(0)->tipns, c.cap) << c.r;
    EXPECT_EQ(LinAt(0)->tipks, c.cap) << c.r;
    EXPECT_DOUBLE_EQ(RazmPrim().MIN, 2 * c.r);
  }
}

TEST_F(RazmerLinesTest, AngularTextLine) {
  DUGA quarter;
  quarter.ORN = 1;
  quarter.SetPl1({10, 0});
  quarter.SetPl2({0, 10});
  quarter.SetPl3({0, 0});
  UglRazmerLine(quarter);
  // The text line touches the arc at its middle and is cut off by the two sides: the tangent x + y
  // = 14.142 meets the axes at 10 times the root of 2.
  ExpectLin(RazmPrim().L, 0, 14.142136, 14.142136, 0, 1e-6);
  EXPECT_NEAR(RazmPrim().MIN, 90, 1e-9);
  EXPECT_TRUE(CommandState2D().KeepValue);
  // The same angle is held in two units, degrees in RazmPrim and radians in RazmDuga.
  EXPECT_NEAR(RazmerState().RazmDuga.MIN, std::numbers::pi / 2, 1e-12);

  DUGA big = quarter;
  big.SetPl2({0, -10});
  UglRazmerLine(big);
  // For 270 degrees the arc's middle is at 135 degrees, so the tangent meets the sides only where
  // they are prolonged back past the centre.
  ExpectLin(RazmPrim().L, -14.142136, 0, 0, 14.142136, 1e-6);
  EXPECT_NEAR(RazmPrim().MIN, 270, 1e-9);
}

TEST_F(RazmerLinesTest, AngleRoundsHalvesToEvenBeforeChoosingTheLine) {
  // The angle is rounded to whole degrees before the line is chosen. 180.4 counts as 180 and takes
  // the short line of two radii; 180.6 counts as 181, and its tangent is cut by the sides about
  // 3820 units apart.
  for (double deg : {180.4, 180.6}) {
    const double a = deg * std::numbers::pi / 180;
    DUGA arc;
    arc.ORN = 1;
    arc.SetPl1({10, 0});
    arc.SetPl2({10 * std::cos(a), 10 * std::sin(a)});
    arc.SetPl3({0, 0});
    UglRazmerLine(arc);
    const double len = RasstPnt(RazmPrim().L.pl1(), RazmPrim().L.pl2());
    if (deg < 180.5)
      EXPECT_NEAR(len, 20, 1e-9); // the short line through the midpoint
    else
      EXPECT_GT(len, 1000); // the cut line between the nearly parallel sides
  }
}

TEST_F(RazmerLinesTest, AngularTextThatDoesNotFitGoesOnAShelf) {
  DUGA arc;
  arc.ORN = 1;
  arc.SetPl1({10, 0});
  arc.SetPl2({0, 10});
  arc.SetPl3({0, 0});
  UglRazmerLine(arc);
  bool steep = false;
  RazmerTextAngle(RazmPrim().L, steep);
  RazmTxt1().tt.txt = "90";
  // The chord of this quarter arc is about 14.1, so a text 30 wide cannot fit and one of 4 can.
  RazmTxt1().MIN = 30;
  // Centred on the text line, inside the arc, and wider than the chord.
  Gpr().PodtipRazm = 3;
  UglNadpFit(arc);
  EXPECT_TRUE(RazmerState().NadpNaPolke);
  // A narrow text outside the arc stays where it is.
  RazmerState().NadpNaPolke = false;
  Gpr().PodtipRazm = 0;
  RazmTxt1().MIN = 4;
  UglNadpFit(arc);
  EXPECT_FALSE(RazmerState().NadpNaPolke);
}

} // namespace
} // namespace orv::test
