// The leader and shelf of a dimension inscription and the two pick steps
// that give the shelf.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "DimensionsTestSupport.h"
#include "base/Localization.h"
#include "dimensions/RazmerPolka.h"
#include "doc2d/Commands2D.h"

namespace orv::test {
namespace {

constexpr double Pi = std::numbers::pi;

// A dimension line, an upper text 12 wide and no lower text; the screen
// window covers the drawing so that rubber bands reach the canvas.
class RazmerPolkaTest : public TDimensionsTest {
protected:
  void SetUp() override {
    TDimensionsTest::SetUp();
    TGprDat& g = Gpr();
    g.TipRazm = 1;
    g.GranOkna1 = {-1000, -1000};
    g.GranOkna2 = {1000, 1000};
    FOldBox = g.TekPaintBox;
    g.TekPaintBox = &Box;
    FHadCommand = CommandState2D().Current != nullptr;
    RazmTxt1().tt.txt = "12";
    RazmTxt1().MIN = 12;
    RazmPrim().L = {0, 0, 40, 0};
  }
  void TearDown() override {
    TCommandState2D& s = CommandState2D();
    s.FirstPoint = false;
    s.Click = false;
    s.Pick = nullptr;
    s.PickState = 0;
    s.ErrorState = false;
    s.Host.ShowStatus = nullptr;
    // The default command an error made current goes while the state lives.
    if (!FHadCommand) s.Current.reset();
    Gpr().TekPaintBox = FOldBox;
    TDimensionsTest::TearDown();
  }
  TRecordingPaintBox2D Box{2000, 2000};
  IPaintBox2D* FOldBox = nullptr;
  bool FHadCommand = false;
  void Shelf(const Pnt& start, const Pnt& end) {
    RazmPnts()[5] = start;
    RazmPnts()[6] = end;
  }
  // Each rubber-band segment on the canvas with the number of times it was
  // drawn; drawn twice it is gone again.
  std::map<std::tuple<int, int, int, int>, int> XorSegments() const {
    std::map<std::tuple<int, int, int, int>, int> count;
    for (const auto& r : Canvas.Of(TRecordingCanvas2D::TOp::Line)) {
      // A line of no length leaves no pixel.
      if (r.Pen.Mode != TPenMode2D::NotXor || r.Points.size() != 2 || r.Points[0] == r.Points[1]) continue;
      auto a = std::make_tuple(r.Points[0].X, r.Points[0].Y), b = std::make_tuple(r.Points[1].X, r.Points[1].Y);
      if (b < a) std::swap(a, b);
      ++count[{std::get<0>(a), std::get<1>(a), std::get<0>(b), std::get<1>(b)}];
    }
    return count;
  }
  bool ScreenClean() const {
    const auto segments = XorSegments();
    return std::all_of(segments.begin(), segments.end(), [](const auto& s) { return s.second % 2 == 0; });
  }
};

TEST_F(RazmerPolkaTest, ShelfRunsTowardsItsEndWithTheTextOnIt) {
  struct Case {
    Pnt end;
    LIN shelf;
    Pnt text;
    double angle;
  } cases[] = {
      {{35, 12}, {20, 10, 34, 10}, {22, 12}, 0},
      {{5, 12}, {20, 10, 6, 10}, {6, 12}, 0},
      // Exactly 45 degrees: a vertical shelf, the text reading upwards.
      {{30, 20}, {20, 10, 20, 24}, {18, 12}, Pi / 2},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    Shelf({20, 10}, c.end);
    BuildRazmerPolka(1, false, true);
    ASSERT_EQ(Built.Count(), 3) << c.end.xp;
    ExpectLin(LinAt(0)->Tli, 20, 0, 20, 10);
    EXPECT_EQ(LinAt(0)->tipns, 0);
    EXPECT_EQ(LinAt(0)->tipks, 0);
    EXPECT_EQ(LinAt(0)->tipl, 2);
    ExpectLin(LinAt(1)->Tli, c.shelf.xl1, c.shelf.yl1, c.shelf.xl2, c.shelf.yl2);
    ExpectPnt(TextAt(2)->Tte.tp, c.text.xp, c.text.yp);
    EXPECT_DOUBLE_EQ(TextAt(2)->Tte.nakstr, c.angle);
    ExpectPnt(RazmTxt1().pl, c.text.xp, c.text.yp);
  }
}

TEST_F(RazmerPolkaTest, LeaderStartsAtTheMiddleOrAtTheNearEnd) {
  const double r = 40;
  auto at = [r](double deg) { return Pnt{20 + r * std::cos(deg * Pi / 180), r * std::sin(deg * Pi / 180)}; };
  struct Case {
    uint8_t kind; // TipRazm
    Pnt start;
    Pnt leaderFrom, leaderTo;
  } cases[] = {
      {1, {60, 5}, {40, 0}, {60, 0}},
      {1, {60, 15}, {20, 0}, {60, 15}},
      {1, at(10), {40, 0}, {at(10).xp, 0}},
      {1, at(-10), {40, 0}, {at(-10).xp, 0}},
      {1, at(20), {20, 0}, at(20)},
      {1, {-20, 3}, {0, 0}, {-20, 0}},
      // An angular dimension's leader always starts at the middle.
      {2, {60, 5}, {20, 0}, {60, 5}},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    Gpr().TipRazm = c.kind;
    Shelf(c.start, {c.start.xp + (c.start.xp > 0 ? 20 : -20), c.start.yp});
    BuildRazmerPolka(1, false, true);
    ASSERT_GE(Built.Count(), 2) << c.start.xp << " " << c.start.yp;
    ExpectLin(LinAt(0)->Tli, c.leaderFrom.xp, c.leaderFrom.yp, c.leaderTo.xp, c.leaderTo.yp, 1e-9);
    ExpectPnt(RazmPrim().pl, c.leaderFrom.xp, c.leaderFrom.yp);
    ExpectPnt(RazmPnts()[5], c.leaderTo.xp, c.leaderTo.yp);
    // The shelf starts where the leader ends.
    ExpectPnt(LinAt(1)->Tli.pl1(), c.leaderTo.xp, c.leaderTo.yp);
  }
}

TEST_F(RazmerPolkaTest, TextsMoveAlongTheShelfClearOfTheLeader) {
  RazmPrim().L = {0, 20, 40, 20};
  Shelf({10, 10}, {30, 10});
  BuildRazmerPolka(1, false, true);
  ASSERT_EQ(Built.Count(), 3);
  ExpectLin(LinAt(0)->Tli, 20, 20, 10, 10);
  ExpectLin(LinAt(1)->Tli, 10, 10, 31, 10);
  ExpectPnt(TextAt(2)->Tte.tp, 19, 12);
}

TEST_F(RazmerPolkaTest, FramedValueDoublesTheGapAndTheClearance) {
  Gpr().PdopRazm = 1;
  // The frame adds 4 to the shelf; the framed text is lifted by the gap.
  Shelf({20, 10}, {35, 12});
  BuildRazmerPolka(1, false, true);
  ASSERT_EQ(Built.Count(), 7);
  ExpectLin(LinAt(1)->Tli, 20, 10, 38, 10);
  ExpectPnt(TextAt(2)->Tte.tp, 24, 14);
  // Clearance with 8: (5 + 8) / tan 45 less the 4 to the text.
  Built.AllClear();
  RazmPrim().L = {0, 20, 40, 20};
  Shelf({10, 10}, {30, 10});
  BuildRazmerPolka(1, false, true);
  ExpectLin(LinAt(1)->Tli, 10, 10, 37, 10);
  ExpectPnt(TextAt(2)->Tte.tp, 23, 14);
}

TEST_F(RazmerPolkaTest, LeaderAlongTheShelfNeedsNoClearance) {
  // The leader comes back along the shelf's line through the text's start.
  Gpr().PodtipRazm = 3;
  RazmPrim().pl = {30, 0};
  RazmPrim().L = {30, -10, 50, -10};
  Shelf({20, 0}, {40, 0});
  BuildRazmerPolka(2, false, true);
  ASSERT_EQ(Built.Count(), 3);
  ExpectLin(LinAt(0)->Tli, 30, 0, 20, 0);
  ExpectLin(LinAt(1)->Tli, 20, 0, 34, 0);
  ExpectPnt(TextAt(2)->Tte.tp, 22, 2);
}

TEST_F(RazmerPolkaTest, LowerTextAndTheNarrowerCentred) {
  RazmTxt2().tt.txt = "4";
  RazmTxt2().MIN = 4;
  Shelf({20, 10}, {5, 12});
  BuildRazmerPolka(1, false, true);
  ASSERT_EQ(Built.Count(), 4);
  ExpectLin(LinAt(1)->Tli, 20, 10, 6, 10);
  // Leftwards both texts end at their offsets from the shelf start.
  ExpectPnt(TextAt(2)->Tte.tp, 6, 12);
  ExpectPnt(TextAt(3)->Tte.tp, 10, 3);
}

TEST_F(RazmerPolkaTest, ShelfEndOnTheLeaderExchangesTheEnds) {
  Shelf({20, 10}, {20, 4});
  BuildRazmerPolka(1, false, true);
  ASSERT_EQ(Built.Count(), 3);
  ExpectLin(LinAt(0)->Tli, 20, 0, 20, 4);
  ExpectLin(LinAt(1)->Tli, 20, 4, 20, 18);
  ExpectPnt(RazmPnts()[5], 20, 4);
  ExpectPnt(RazmPnts()[6], 20, 10);
}

// A radius whose leader element stands first in the list.
class RadialLeaderTest : public RazmerPolkaTest {
protected:
  void SetUp() override {
    RazmerPolkaTest::SetUp();
    Gpr().TipRazm = 4;
    Line({0, 0}, {15, 0}, 2);
    RazmPrim().adres = 0;
    RazmPrim().pl = {0, 0};
  }
};

TEST_F(RadialLeaderTest, LongLeaderIsJogged) {
  Shelf({30, 0}, {50, 0});
  BuildRazmerPolka(0, false, true);
  ASSERT_EQ(Built.Count(), 5);
  ExpectLin(LinAt(0)->Tli, 0, 0, 10, 0);
  EXPECT_EQ(LinAt(0)->tipns, 1);
  EXPECT_EQ(LinAt(0)->tipks, 0);
  ExpectLin(LinAt(1)->Tli, 10, 0, 10, 5);
  ExpectLin(LinAt(2)->Tli, 10, 5, 30, 5);
  ExpectPnt(RazmPnts()[5], 30, 5);
  ExpectPnt(RazmerState().IskPrim.pl, 0, 0);
  ExpectLin(LinAt(3)->Tli, 30, 5, 44, 5);
  ExpectPnt(TextAt(4)->Tte.tp, 32, 7);
}

TEST_F(RadialLeaderTest, PaperSizesFollowTheScale) {
  // At scale 2 the jog starts beyond 10.5 and is 2.5 deep; the gap is 1.
  Gpr().TekMstb = 2;
  Gpr().RabZazor = 1;
  Shelf({15, 0}, {50, 0});
  BuildRazmerPolka(0, false, true);
  ASSERT_EQ(Built.Count(), 5);
  ExpectLin(LinAt(0)->Tli, 0, 0, 5, 0);
  ExpectLin(LinAt(1)->Tli, 5, 0, 5, 2.5);
  ExpectLin(LinAt(2)->Tli, 5, 2.5, 15, 2.5);
  ExpectLin(LinAt(3)->Tli, 15, 2.5, 28, 2.5);
  ExpectPnt(TextAt(4)->Tte.tp, 16, 3.5);
  Built.AllClear();
  Line({0, 0}, {15, 0}, 2);
  Shelf({10.5, 0}, {50, 0});
  BuildRazmerPolka(0, false, true);
  ASSERT_EQ(Built.Count(), 3);
  ExpectLin(LinAt(0)->Tli, 0, 0, 10.5, 0);
}

TEST_F(RadialLeaderTest, LeaderOfTwentyOneOrLessStaysStraight) {
  Shelf({21, 0}, {50, 0});
  BuildRazmerPolka(0, false, true);
  ASSERT_EQ(Built.Count(), 3);
  ExpectLin(LinAt(0)->Tli, 0, 0, 21, 0);
  EXPECT_EQ(LinAt(0)->tipns, 1);
  ExpectLin(LinAt(1)->Tli, 21, 0, 35, 0);
  // Only a radius is jogged; on a common dimension line the leader is new.
  Built.AllClear();
  Line({0, 0}, {15, 0}, 2);
  Gpr().TipRazm = 5;
  Gpr().PodtipRazm = 3;
  Shelf({30, 0}, {50, 0});
  BuildRazmerPolka(2, false, true);
  ASSERT_EQ(Built.Count(), 4);
  ExpectLin(LinAt(0)->Tli, 0, 0, 15, 0);
  ExpectLin(LinAt(1)->Tli, 0, 0, 30, 0);
  EXPECT_EQ(LinAt(1)->tipns, 0);
}

TEST_F(RadialLeaderTest, LeaderFromACircleGetsItsStubToTheCentre) {
  RazmerState().LeaderFromCircle = true;
  OKR o;
  o.SetPl1({-5, 0});
  o.RO = 5;
  RazmerState().IskPrim.O = o;
  Shelf({21, 0}, {50, 0});
  BuildRazmerPolka(0, false, true);
  ASSERT_EQ(Built.Count(), 4);
  ExpectLin(LinAt(1)->Tli, 0, 0, -5, 0);
  // Inside the circle no stub.
  Built.AllClear();
  Line({0, 0}, {15, 0}, 2);
  o.RO = 30;
  RazmerState().IskPrim.O = o;
  Shelf({21, 0}, {50, 0});
  BuildRazmerPolka(0, false, true);
  EXPECT_EQ(Built.Count(), 3);
}

TEST_F(RadialLeaderTest, MissingLeaderElementIsSimplyMissing) {
  RazmPrim().adres = 7;
  Shelf({21, 0}, {50, 0});
  BuildRazmerPolka(0, false, true);
  ASSERT_EQ(Built.Count(), 3);
  ExpectLin(LinAt(0)->Tli, 0, 0, 15, 0);
  ExpectLin(LinAt(1)->Tli, 21, 0, 35, 0);
}

TEST_F(RazmerPolkaTest, RubberBandBuildsNothing) {
  Shelf({20, 10}, {35, 12});
  BuildRazmerPolka(1, false, false);
  EXPECT_EQ(Built.Count(), 0);
  ExpectPnt(RazmPnts()[6], 35, 10);
  ExpectPnt(RazmPrim().pl, 20, 0);
  EXPECT_EQ(XorSegments().size(), 2u);
  // While the start is given only the leader follows, the end stays.
  Canvas.Records.clear();
  Shelf({20, 10}, {35, 12});
  BuildRazmerPolka(1, true, false);
  ExpectPnt(RazmPnts()[6], 35, 12);
  EXPECT_EQ(XorSegments().size(), 1u);
}

// The pick steps; the status line's last error is kept.
class PolkaStepTest : public RazmerPolkaTest {
protected:
  void SetUp() override {
    RazmerPolkaTest::SetUp();
    CommandState2D().Host.ShowStatus = [this](const std::string& text, TInfoMessageKind kind) {
      if (kind == imkError) LastError = text;
    };
  }
  // A move (no click) or a click at p; true when the step refused it.
  bool Pass(const Pnt& p, bool click, uint8_t kind = 1) {
    TCommandState2D& s = CommandState2D();
    s.Point = p;
    s.Click = click;
    s.ErrorState = false;
    PolkaRazmerStep(kind, true);
    s.Click = false;
    return s.ErrorState;
  }
  std::string LastError;
};

TEST_F(PolkaStepTest, StartThenEndWithBothRefusals) {
  TCommandState2D& s = CommandState2D();
  s.FirstPoint = true;
  EXPECT_TRUE(Pass({10, 0}, true));
  EXPECT_EQ(LastError, TranslateStr(MsgPolkaNaRazmLinii));
  EXPECT_TRUE(s.FirstPoint);
  EXPECT_FALSE(Pass({20, 10}, true));
  EXPECT_FALSE(s.FirstPoint);
  ExpectPnt(RazmPnts()[6], 20, 10);
  EXPECT_TRUE(Pass({20, 5}, true));
  EXPECT_EQ(LastError, TranslateStr(MsgPolkaNapravlenie));
  EXPECT_FALSE(s.FirstPoint);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_FALSE(Pass({35, 12}, true));
  ASSERT_EQ(Built.Count(), 3);
  ExpectLin(RazmerState().RazmPolka.L, 20, 10, 35, 10);
  EXPECT_EQ(s.Step, 0);
}

TEST_F(PolkaStepTest, EndsThatAreRefused) {
  TCommandState2D& s = CommandState2D();
  struct Case {
    Pnt start, end;
    bool refused;
  } cases[] = {
      {{20, 10}, {20, 5}, true},     // on the leader
      {{20, 10}, {20, 10}, true},    // at the start
      {{20, 10}, {20, -5}, true},    // the leader's start on the shelf
      {{30, 10}, {30.5, 0}, true},   // snapped onto the dimension line
      {{30, 10}, {30.5, -3}, false}, // below it, clear of the leader
      {{20, 10}, {20, 11}, false},   {{20, 10}, {40, 10}, false},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    s.FirstPoint = true;
    ASSERT_FALSE(Pass(c.start, true));
    ASSERT_FALSE(s.FirstPoint);
    EXPECT_EQ(Pass(c.end, true), c.refused) << c.end.xp << " " << c.end.yp;
    EXPECT_EQ(Built.Count() > 0, !c.refused) << c.end.xp << " " << c.end.yp;
  }
}

TEST_F(PolkaStepTest, KindTwoProjectsTheStartOntoTheLine) {
  TCommandState2D& s = CommandState2D();
  s.FirstPoint = true;
  EXPECT_TRUE(Pass({10, 5}, true, 2));
  EXPECT_TRUE(s.FirstPoint);
  ExpectPnt(RazmPnts()[5], 10, 0);
  EXPECT_FALSE(Pass({50, 5}, true, 2));
  EXPECT_FALSE(s.FirstPoint);
  ExpectPnt(RazmPnts()[5], 50, 0);
  ExpectPnt(RazmPnts()[6], 50, 0);
}

TEST_F(PolkaStepTest, RubberBandsLeaveNothingBehind) {
  TCommandState2D& s = CommandState2D();
  s.FirstPoint = true;
  BuildRazmerPolka(1, true, false); // the band already on screen
  Pass({25, 12}, false);
  Pass({20, 10}, true);
  Pass({30, 14}, false);
  EXPECT_TRUE(Pass({20, 5}, true));
  Pass({33, 12}, false);
  PolkaRazmerStep(1, false);
  EXPECT_TRUE(ScreenClean());
  EXPECT_FALSE(XorSegments().empty());
}

TEST_F(PolkaStepTest, RegisteredAsThePickRoutine) {
  TCommandState2D& s = CommandState2D();
  SetPolkaRazmerPick(1, 11);
  EXPECT_TRUE(s.FirstPoint);
  EXPECT_EQ(s.PickState, 11);
  ASSERT_TRUE(s.Pick);
  s.Point = {20, 10};
  s.Click = true;
  s.Pick(1);
  EXPECT_FALSE(s.FirstPoint);
  ExpectPnt(RazmPnts()[5], 20, 10);
}

} // namespace
} // namespace orv::test
