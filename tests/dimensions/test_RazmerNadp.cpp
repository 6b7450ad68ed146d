// Re-placing the inscription of a rebuilt dimension on its line, on a shelf
// or at its own position.
#include <cmath>
#include <numbers>

#include "DimensionsTestSupport.h"
#include "dimensions/RazmerNadp.h"
#include "doc2d/Commands2D.h"

namespace orv::test {
namespace {

// Checks where a dimension's inscription goes when the dimension is rebuilt. The place code given
// to the three placing routines means on the line for 1, on a shelf for 2 and at its own position
// for 3. Texts come in through RazmTxt1 and RazmTxt2, the line through RazmPrim, and a shelf's
// start and end through RazmPnts slots 5 and 6. The new elements are appended to Built, and
// ExpectFlags then checks the state left for the caller. Derived fixtures change the dimension
// kind after the base SetUp, which sets it to linear.
constexpr double Pi = std::numbers::pi;

// An upper text 12 wide standing from (5, 7) to (17, 7).
class RazmerNadpTest : public TDimensionsTest {
protected:
  void SetUp() override {
    TDimensionsTest::SetUp();
    Gpr().TipRazm = 1;
    Upper({5, 7}, {17, 7});
  }
  // Click is global, and a test that sets it could otherwise leave later tests with a pending
  // click.
  void TearDown() override {
    CommandState2D().Click = false;
    TDimensionsTest::TearDown();
  }
  static void Upper(const Pnt& tp, const Pnt& tk) {
    Primitiv& t = RazmTxt1();
    t.tt.txt = "12";
    t.tt.tp = tp;
    t.tt.tk = tk;
    // For a text primitive MIN holds the width, unlike RazmPrim, where it holds the measured
    // value.
    t.MIN = RasstPnt(tp, tk);
  }
  static void Lower(const Pnt& tp, const Pnt& tk) {
    Primitiv& t = RazmTxt2();
    t.tt.txt = "lower";
    t.tt.tp = tp;
    t.tt.tk = tk;
    t.MIN = RasstPnt(tp, tk);
  }
  // Whatever the place, the value must be marked as kept and the click used up; only the shelf
  // flag and the own-position flag depend on the case.
  void ExpectFlags(bool polka, bool otdelno) {
    EXPECT_TRUE(KeepValue());
    EXPECT_EQ(RazmerState().NadpNaPolke, polka);
    EXPECT_EQ(RazmerState().NadpOtdelno, otdelno);
    EXPECT_FALSE(CommandState2D().Click);
  }
};

TEST_F(RazmerNadpTest, OwnPositionWritesTheTextWhereItStood) {
  struct Case {
    const char* name;
    uint8_t place, podtip, framed;
    Pnt tp, tk;
    int32_t count; // the text and a frame's four lines
  } cases[] = {
      {"plain", 3, 0, 0, {5, 7}, {17, 7}, 1},
      {"framed", 3, 0, 1, {5, 7}, {17, 7}, 5},
      {"common line, place 1", 1, 3, 0, {5, 7}, {17, 7}, 1},
      {"upright", 3, 0, 0, {0, 0}, {0, 12}, 1},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    Gpr().PodtipRazm = c.podtip;
    Gpr().PdopRazm = c.framed;
    Upper(c.tp, c.tk);
    // Click is set beforehand so that ExpectFlags proves that the call clears it.
    CommandState2D().Click = true;
    // On a common dimension line, place 1 leaves a linear text where it stood, just as place 3
    // does. Otherwise place 1 would centre it on the line.
    LineRazmerNadp(c.place);
    ASSERT_EQ(Built.Count(), c.count) << c.name;
    ExpectPnt(TextAt(0)->Tte.tp, c.tp.xp, c.tp.yp);
    ExpectFlags(false, false);
  }
}

TEST_F(RazmerNadpTest, OwnPositionUnderAWiderLowerText) {
  Lower({3, 0}, {21, 0});
  LineRazmerNadp(3);
  // The line is recovered from the texts: 2 below the upper one, 7 - 2 = 5, and as long as the
  // wider lower text, from 3 to 21.
  ExpectLin(RazmPrim().L, 3, 5, 21, 5);
  ASSERT_EQ(Built.Count(), 2);
  // The narrower upper text is centred over the 18-wide line, 3 + (18 - 12) / 2 = 6. The lower one
  // hangs below it by the gap and its height, 5 - 2 - 5 = -2, so its former height is not kept.
  ExpectPnt(TextAt(0)->Tte.tp, 6, 7);
  ExpectPnt(TextAt(1)->Tte.tp, 3, -2);
}

TEST_F(RazmerNadpTest, LinearOnTheLineOrOnAShelf) {
  RazmPrim().L = {40, 0, 0, 0};
  LineRazmerNadp(1);
  // The line was given from right to left and comes back turned round, so that the text reads from
  // left to right. The text then starts at (40 - 12) / 2 = 14.
  ExpectLin(RazmPrim().L, 0, 0, 40, 0);
  ASSERT_EQ(Built.Count(), 1);
  ExpectPnt(TextAt(0)->Tte.tp, 14, 2);
  ExpectFlags(false, false);

  Built.AllClear();
  RazmPnts()[5] = {20, 10};
  RazmPnts()[6] = {35, 12};
  LineRazmerNadp(2);
  ASSERT_EQ(Built.Count(), 3);
  ExpectLin(LinAt(0)->Tli, 20, 0, 20, 10);
  // The shelf is as long as the gap plus the text, 2 + 12, so it ends at 34 and not at the given
  // 35. It also runs level, dropping the given end's height of 12.
  ExpectLin(LinAt(1)->Tli, 20, 10, 34, 10);
  ExpectFlags(true, false);

  // On a common dimension line the leader starts where the caller said.
  Built.AllClear();
  Gpr().PodtipRazm = 3;
  RazmPrim().pl = {40, 0};
  RazmPnts()[5] = {50, 10};
  RazmPnts()[6] = {70, 10};
  LineRazmerNadp(2);
  ASSERT_EQ(Built.Count(), 3);
  ExpectLin(LinAt(0)->Tli, 40, 0, 50, 10);
}

// An angular dimension of 90 degrees over the arc about (0, 0) of radius 20.
class UglNadpTest : public RazmerNadpTest {
protected:
  void SetUp() override {
    RazmerNadpTest::SetUp();
    Gpr().TipRazm = 2;
    DUGA arc;
    arc.ORN = 1;
    arc.SetPl1({20, 0});
    arc.SetPl2({0, 20});
    arc.SetPl3({0, 0});
    // The angular routine reads its arc from this stored element, so the arc must be in place
    // before the call.
    RazmerState().RazmPolka.D = arc;
  }
};

TEST_F(UglNadpTest, ShelfLeaderStartsAtTheArcsMiddle) {
  RazmTxt1().MIN = 99; // the stored text line counts, not the measure
  RazmPnts()[5] = {40, 40};
  RazmPnts()[6] = {60, 42};
  UglRazmerNadp(2);
  ASSERT_EQ(Built.Count(), 3);
  // The middle of the quarter arc is at 45 degrees on the radius of 20, about (14.14, 14.14).
  const double m = 20 / std::sqrt(2.0);
  ExpectLin(LinAt(0)->Tli, m, m, 40, 40, 1e-9);
  ExpectLin(LinAt(1)->Tli, 40, 40, 54, 40);
  EXPECT_NEAR(RazmPrim().MIN, 90, 1e-9);
  ExpectFlags(true, false);
}

TEST_F(UglNadpTest, OwnPositionStaysMarked) {
  Upper({30, 32}, {42, 32});
  UglRazmerNadp(3);
  // The line is again taken 2 below the text. Unlike a linear dimension, an angular one also keeps
  // the own-position flag set.
  ExpectLin(RazmPrim().L, 30, 30, 42, 30);
  ASSERT_EQ(Built.Count(), 1);
  ExpectPnt(TextAt(0)->Tte.tp, 30, 32);
  ExpectFlags(false, true);
  // On the arc the texts follow the arc's line.
  Built.AllClear();
  Gpr().PodtipRazm = 3;
  UglRazmerNadp(1);
  ASSERT_EQ(Built.Count(), 1);
  // The tangent at the arc's middle falls to the right at 45 degrees, which is stored as 315 and
  // not as -45.
  EXPECT_NEAR(TextAt(0)->Tte.nakstr, 315 * Pi / 180, 1e-9);
}

// A radius: element 1 is its leader from (0, 0).
class RadNadpTest : public RazmerNadpTest {
protected:
  void SetUp() override {
    RazmerNadpTest::SetUp();
    TGprDat& g = Gpr();
    g.TipRazm = 3;
    g.PodtipRazm = 3;
    RazmerState().LeaderFromCircle = true;
    Upper({0, 0}, {12, 0});
    // An unrelated element goes in first so that the leader has index 1. This shows that the
    // leader is found through adres and not by being first.
    Line({-10, 0}, {-9, 0}, 2);
    Line({0, 0}, {10, 0}, 2);
    RazmPrim().adres = 1;
    RazmPrim().L = {0, 0, 10, 0};
    RazmPrim().pl = {0, 0};
  }
};

TEST_F(RadNadpTest, ShelfChangesTheLeaderElement) {
  RazmPnts()[5] = {14, 3};
  RazmPnts()[6] = {30, 0};
  RadRazmerNadp(2, 2);
  // SetUp gives sub-kind 3 and a leader from a circle; moving the inscription to a shelf must
  // clear both.
  EXPECT_EQ(Gpr().PodtipRazm, 0);
  EXPECT_FALSE(RazmerState().LeaderFromCircle);
  ASSERT_EQ(Built.Count(), 4);
  // The leader is changed in its own place, so only the shelf and the text are added to the two
  // elements. The shelf start (14, 3) is brought onto the leader's line and becomes (14, 0).
  ExpectLin(LinAt(1)->Tli, 0, 0, 14, 0);
  EXPECT_EQ(LinAt(1)->tipns, 1);
  ExpectLin(LinAt(2)->Tli, 14, 0, 28, 0);
  ExpectPnt(TextAt(3)->Tte.tp, 16, 2);
  ExpectFlags(true, false);
}

TEST_F(RadNadpTest, DiameterShelfGetsANewLeaderOnTheLinesExtension) {
  Gpr().TipRazm = 5;
  RazmPrim().L = {-10, 0, 10, 0};
  RazmPnts()[5] = {30, 4};
  RazmPnts()[6] = {50, 4};
  RadRazmerNadp(2, 1);
  ASSERT_EQ(Built.Count(), 5);
  // The radius case altered element 1. Here it stays as it was, and a new leader without caps runs
  // from the line's near end (10, 0) to the shelf start projected to (30, 0).
  ExpectLin(LinAt(1)->Tli, 0, 0, 10, 0);
  ExpectLin(LinAt(2)->Tli, 10, 0, 30, 0);
  EXPECT_EQ(LinAt(2)->tipns, 0);
  ExpectLin(LinAt(3)->Tli, 30, 0, 44, 0);
}

TEST_F(RadNadpTest, OnTheLineAndAtItsOwnPosition) {
  RadRazmerNadp(1, 2);
  // Only the text joins the two existing lines, with no leader or shelf. In the second part the
  // list is emptied first, so the text is the only element.
  ASSERT_EQ(Built.Count(), 3);
  ExpectPnt(TextAt(2)->Tte.tp, 1, 2);
  ExpectFlags(false, false);
  // The sub-kind is cleared first: the own position is 2 below the text.
  Built.AllClear();
  Gpr().PodtipRazm = 3;
  Upper({30, 7}, {42, 7});
  RadRazmerNadp(3, 2);
  ASSERT_EQ(Built.Count(), 1);
  ExpectPnt(TextAt(0)->Tte.tp, 30, 7);
  ExpectFlags(false, false);
}

} // namespace
} // namespace orv::test
