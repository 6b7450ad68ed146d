// The inscription of a dimension: reading direction, placement along a
// line and at a picked point, the text elements and the loading of an
// existing dimension's texts.
#include <cmath>
#include <numbers>

#include "DimensionsTestSupport.h"
#include "draw2d/Typebuf.Razmer.h"

namespace orv::test {
namespace {

constexpr double Pi = std::numbers::pi;

class RazmerStateTest : public TDimensionsTest {};

TEST_F(RazmerStateTest, TextAngleReadsFromLeftToRight) {
  struct Case {
    double deg;
    bool swapped;
    double angle;
    bool steep;
  } cases[] = {
      {110, true, 5.061454830783556, true},   // 290 degrees
      {200, true, 0.3490658503988659, false}, // 20 degrees
      {180, true, 0, false},
      {90, false, Pi / 2, false},
      {135, true, 315 * Pi / 180, false},
      {280, false, 280 * Pi / 180, true},
      {270, true, Pi / 2, false},
      {30, false, 30 * Pi / 180, false},
  };
  for (const Case& c : cases) {
    const Pnt end{10 * std::cos(c.deg * Pi / 180), 10 * std::sin(c.deg * Pi / 180)};
    LIN l = LIN::Of({0, 0}, end);
    bool steep = !c.steep;
    RazmerTextAngle(l, steep);
    if (c.swapped)
      ExpectLin(l, end.xp, end.yp, 0, 0);
    else
      ExpectLin(l, 0, 0, end.xp, end.yp);
    EXPECT_NEAR(RazmerState().UgolTexta, c.angle, 1e-12) << c.deg;
    EXPECT_EQ(steep, c.steep) << c.deg;
  }
}

TEST_F(RazmerStateTest, TextsOnALine) {
  RazmTxt1().MIN = 10;
  RazmTxt2().MIN = 6;
  const LIN l{0, 0, 40, 0};
  PlaceRazmerTexts(l);
  ExpectPnt(RazmTxt1().pl, 15, 2);
  ExpectPnt(RazmTxt2().pl, 17, -7);
  // On a common dimension line the upper text is centred on the line.
  Gpr().PodtipRazm = 3;
  PlaceRazmerTexts(l);
  ExpectPnt(RazmTxt1().pl, 15, -2.5);
  // A text wider than its line starts inside it by half the excess.
  Gpr().PodtipRazm = 0;
  RazmTxt1().MIN = 50;
  PlaceRazmerTexts(l);
  ExpectPnt(RazmTxt1().pl, 5, 2);
  // Paper lengths follow the scale: at scale 2 the lift is 1, the height 2.5.
  Gpr().TekMstb = 2;
  RazmTxt1().MIN = 10;
  PlaceRazmerTexts(l);
  ExpectPnt(RazmTxt1().pl, 15, 1);
  ExpectPnt(RazmTxt2().pl, 17, -3.5);
}

TEST_F(RazmerStateTest, TextWidthTakesTheWiderAndTheFrame) {
  RazmTxt1().MIN = 6;
  RazmTxt2().MIN = 9;
  RazmerTextWidth();
  EXPECT_DOUBLE_EQ(RazmerState().ShirTexta, 9);
  Gpr().PdopRazm = 1;
  Gpr().TekMstb = 2;
  RazmerTextWidth();
  EXPECT_DOUBLE_EQ(RazmerState().ShirTexta, 11);
}

class PlaceAtTest : public TDimensionsTest {
protected:
  void SetUp() override {
    TDimensionsTest::SetUp();
    Gpr().TipRazm = 1;
    RazmTxt1().tt.txt = "10";
    RazmTxt1().MIN = 10;
    RazmerState().ShirTexta = 10;
  }
  void Place(const LIN& l, const Pnt& pick) {
    RazmPrim().L = l;
    RazmPnts()[5] = pick;
    PlaceRazmerTextAt(true);
  }
};

TEST_F(PlaceAtTest, BeyondTheEndArrow) {
  // Between the arrows but too long to fit: moved outside the end arrow.
  Place({0, 0, 40, 0}, {32, 3});
  ExpectPnt(RazmTxt1().pl, 45, 2);
  ASSERT_EQ(Built.Count(), 2);
  ExpectLin(LinAt(0)->Tli, 40, 0, 55, 0);
  EXPECT_EQ(LinAt(0)->tipl, 2);
  ExpectLin(RazmPrim().L, 40, 0, 55, 0);
  ExpectPnt(TextAt(1)->Tte.tp, 45, 2);
  EXPECT_EQ(TextAt(1)->Tte.txt, "10");
}

TEST_F(PlaceAtTest, BeforeTheStart) {
  Place({0, 0, 40, 0}, {-10, 3});
  ExpectPnt(RazmTxt1().pl, -20, 2);
  ASSERT_EQ(Built.Count(), 2);
  ExpectLin(LinAt(0)->Tli, 0, 0, -20, 0);
}

TEST_F(PlaceAtTest, AShortLineHasNoRoomBetweenTheArrows) {
  Place({0, 0, 8, 0}, {3, 3});
  ExpectPnt(RazmTxt1().pl, -15, 2);
  ExpectLin(RazmPrim().L, 0, 0, -15, 0);
  ASSERT_GE(Built.Count(), 1);
  ExpectLin(LinAt(0)->Tli, 0, 0, -15, 0);
  // The second half of the same line places it outside the end arrow.
  Built.AllClear();
  Place({0, 0, 8, 0}, {5, 3});
  ExpectLin(RazmPrim().L, 8, 0, 23, 0);
}

TEST_F(PlaceAtTest, BetweenTheArrowsNoLineAndRadialKindsAddNoTexts) {
  Place({0, 0, 40, 0}, {12, 3});
  ExpectPnt(RazmTxt1().pl, 12, 2);
  ASSERT_EQ(Built.Count(), 1); // only the text
  ExpectLin(RazmPrim().L, 12, 0, 22, 0);
  Built.AllClear();
  Gpr().TipRazm = 3;
  Place({0, 0, 40, 0}, {-10, 3});
  EXPECT_EQ(Built.Count(), 0);
  ExpectLin(RazmPrim().L, 0, 0, -20, 0);
}

TEST_F(PlaceAtTest, RubberBandAddsNothing) {
  RazmPrim().L = LIN{0, 0, 40, 0};
  RazmPnts()[5] = {32, 3};
  PlaceRazmerTextAt(false);
  EXPECT_EQ(Built.Count(), 0);
  ExpectPnt(RazmTxt1().pl, 45, 2);
  ExpectLin(RazmPrim().L, 0, 0, 40, 0);
}

TEST_F(RazmerStateTest, NearEndOfTheWiderText) {
  const LIN l{0, 0, 40, 0};
  RazmTxt1().MIN = 10;
  RazmTxt1().tt.tp = {50, 2};
  RazmTxt1().tt.tk = {60, 2};
  RazmTxt2().MIN = 10; // equal widths take the lower text
  RazmTxt2().tt.tp = {-20, -7};
  RazmTxt2().tt.tk = {-10, -7};
  Pnt p;
  RazmerTextNearEnd(l, p);
  ExpectPnt(p, -10, -7);
  RazmTxt1().MIN = 11;
  RazmerTextNearEnd(l, p);
  ExpectPnt(p, 50, 2);
  // A start on the line itself is taken as it is.
  RazmTxt1().tt.tp = {30, 0};
  RazmerTextNearEnd(l, p);
  ExpectPnt(p, 30, 0);
}

TEST_F(RazmerStateTest, FramedTextIsLiftedAndFramed) {
  Gpr().PdopRazm = 1;
  RazmTxt1().tt.txt = "5";
  RazmTxt1().MIN = 6;
  RazmTxt1().pl = {10, 0};
  RazmTxt2().tt.txt = "a";
  RazmTxt2().pl = {10, -10};
  AddRazmerTexts(0);
  ASSERT_EQ(Built.Count(), 6);
  ExpectPnt(TextAt(0)->Tte.tp, 10, 2);
  // The frame: 2 mm around the box of width 6 and height 5 above (10, 2).
  ExpectLin(LinAt(1)->Tli, 8, 0, 18, 0);
  ExpectLin(LinAt(2)->Tli, 18, 0, 18, 9);
  ExpectLin(LinAt(4)->Tli, 8, 9, 8, 0);
  EXPECT_EQ(TextAt(5)->Tte.txt, "a");
  // On a common dimension line the framed text is not lifted.
  Built.AllClear();
  Gpr().PodtipRazm = 3;
  RazmTxt1().pl = {10, 0};
  AddRazmerTexts(0);
  ExpectPnt(TextAt(0)->Tte.tp, 10, 0);
}

TEST_F(RazmerStateTest, LoadsTheTextsOfAFramedDimension) {
  TRazmer* r = NewRazmer(&Layer);
  r->pdop = true;
  const TPColor blue{0xFF0000, false};
  Line({0, 0}, {0, 10});
  Line({20, 0}, {20, 10});
  Line({0, 8}, {20, 8});
  ASSERT_TRUE(NewTextEl(Gpr().TekStructur, Red, 90, 0, 3.5, 1, 0, 0, {5, 9}, "10"));
  for (int i = 0; i < 4; ++i)
    Line({double(i), 12}, {double(i) + 1, 12});
  ASSERT_TRUE(NewTextEl(Gpr().TekStructur, blue, 75, 0, 5, 1, 0, 0, {5, 2}, "a"));
  Done();
  {
    TRazmerSettingsGuard guard;
    EXPECT_TRUE(LoadRazmerTexts(r));
    EXPECT_EQ(RazmTxt1().tt.txt, "10");
    EXPECT_EQ(RazmTxt2().tt.txt, "a");
    EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 3.5);
    EXPECT_EQ(Gpr().ParRazRis.NaklSim, 90);
    EXPECT_EQ(Gpr().ColorRazm, blue);
  }
  // The guard puts the settings back.
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 5);
  EXPECT_EQ(Gpr().ParRazRis.NaklSim, 75);
}

TEST_F(RazmerStateTest, LoadingADimensionWithoutTextsAddsZero) {
  TRazmer* r = NewRazmer(&Layer);
  Line({0, 0}, {0, 10});
  Done();
  EXPECT_TRUE(LoadRazmerTexts(r));
  EXPECT_EQ(RazmTxt1().tt.txt, "0");
  EXPECT_DOUBLE_EQ(RazmTxt1().tt.hsim, 5);
  EXPECT_EQ(RazmTxt1().tt.naksim, 75);
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 5);
  ASSERT_EQ(r->Structur->Count(), 2);
  ASSERT_EQ(r->Structur->Items(1)->nom, KindText);
  EXPECT_EQ(static_cast<TText*>(r->Structur->Items(1))->Tte.txt, "0");
  EXPECT_EQ(Gpr().ColorRazm, Red); // the colour of its last element
}

TEST_F(RazmerStateTest, PlainDimensionWithOneText) {
  TRazmer* r = NewRazmer(&Layer);
  Line({0, 0}, {0, 10});
  Line({20, 0}, {20, 10});
  Line({0, 8}, {20, 8});
  Text({5, 9}, "20");
  Done();
  LoadRazmerTexts(r);
  EXPECT_EQ(RazmTxt1().tt.txt, "20");
  EXPECT_TRUE(RazmTxt2().tt.txt.empty());
  EXPECT_EQ(r->Structur->Count(), 4);
}

} // namespace
} // namespace orv::test
