// Auxiliary construction lines: the stored segment of an endless line and
// the five construction modes.
#include <cmath>

#include "LineTypeTestSupport.h"

namespace orv::test {
namespace {

// The segment runs 1000000 to either side of P, in the direction from P to Q, and is then cut to
// the square of +-1000000. From P = 900000 it starts at 900000 - 1000000 = -100000, while the
// other end, 1900000, is cut back to 1000000. Equal points give no direction and so no line.
TEST(ClipAuxLineTest, TheLineReachesTheSquareOnBothSides) {
  struct TCase {
    Pnt P, Q;
    bool Visible;
    LIN Want;
  } cases[] = {
      {{900000, 0}, {900010, 0}, true, {-100000, 0, 1000000, 0}},
      {{0, 0}, {0, 5}, true, {0, -1000000, 0, 1000000}},
      {{0, 0}, {-3, 0}, true, {1000000, 0, -1000000, 0}},
      // Coinciding points, a line beside the square.
      {{1, 1}, {1, 1}, false, {}},
      {{0, 1500000}, {10, 1500000}, false, {}},
      // Exactly on its edge.
      {{0, 1000000}, {10, 1000000}, true, {-1000000, 1000000, 1000000, 1000000}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.P.xp << "," << c.P.yp);
    Pnt P = c.P, Q = c.Q;
    // Starts with the opposite of the expected value, so a call that leaves the flag alone fails.
    bool visible = !c.Visible;
    ClipAuxLine(P, Q, visible);
    EXPECT_EQ(visible, c.Visible);
    if (c.Visible) ExpectSeg(LIN::Of(P, Q), c.Want.xl1, c.Want.yl1, c.Want.xl2, c.Want.yl2);
  }
}

class AuxLinesTest : public TLineTypeTest {
protected:
  // Run before the first Pass: it picks the construction mode and connects the two input fields.
  // These are fixture members, so the pointers hold for the whole test.
  void Begin(uint8_t mode) {
    Cmd = Start<TcmStrVspomPostr>(cmStrVspomPostr);
    ASSERT_NE(Cmd, nullptr);
    Cmd->SubCommand = mode;
    Cmd->Vspom.Angle = &Angle;
    Cmd->Vspom.Length = &Length;
  }
  // Source segments go to layer 1 and the results to layer 0, so index i counts constructed lines
  // only.
  const TLin* Made(int32_t i) { return static_cast<const TLin*>(L(0)->Items(i)); }
  void ExpectAux(int32_t i) {
    EXPECT_EQ(Made(i)->tipl, 0);
    EXPECT_EQ(Made(i)->ColorEl.Color, Gpr().TablColor[0].Color);
  }
  TcmStrVspomPostr* Cmd = nullptr;
  TTestAuxField Angle, Length;
};

TEST_F(AuxLinesTest, AngleLineWithATypedAngle) {
  Begin(1);
  Pass(900000, 0, true);
  EXPECT_TRUE(Angle.Shown);
  Pass(900000, 50);
  // The cursor shows its angle until one is typed.
  EXPECT_NEAR(Angle.Value(), 90, 1e-9);
  // A typed angle wins over the cursor, which still points at 90 degrees when the second click
  // comes.
  Angle.Type(0);
  const int32_t undo = UndoCount();
  Pass(900000, 50, true);
  ASSERT_EQ(L(0)->Count(), 1);
  ExpectSeg(Made(0)->Tli, -100000, 0, 1000000, 0);
  ExpectAux(0);
  EXPECT_EQ(UndoCount(), undo + 1);
}

TEST_F(AuxLinesTest, AngleLineThroughTheCursor) {
  Begin(1);
  Pass(0, 0, true);
  Pass(10, 10, true);
  ASSERT_EQ(L(0)->Count(), 1);
  const LIN l = Made(0)->Tli;
  EXPECT_NEAR(std::atan2(l.yl2 - l.yl1, l.xl2 - l.xl1), std::atan2(1.0, 1.0), 1e-9);
}

// The segments cross at (5, 0), and the bisectors run at 45 degrees. 1000000 * cos 45 =
// 707106.781, so the first starts at x = 5 - 707106.781 = -707101.781, inside the square and
// therefore uncut.
TEST_F(AuxLinesTest, BisectorsOfCrossingSegmentsOneUndoStepEach) {
  Line(L(1), LIN{0, 0, 10, 0});
  Line(L(1), LIN{5, -5, 5, 5});
  Begin(4);
  Pass(2, 0, true);
  const int32_t undo = UndoCount();
  Pass(5, 3, true);
  ASSERT_EQ(L(0)->Count(), 2);
  ExpectSeg(Made(0)->Tli, -707101.781, -707106.781, 707111.781, 707106.781);
  ExpectSeg(Made(1)->Tli, 707111.781, -707106.781, -707101.781, 707106.781);
  ExpectAux(1);
  EXPECT_EQ(UndoCount(), undo + 2);
  GetTekOtkat()->Get();
  EXPECT_EQ(L(0)->Count(), 1);
  GetTekOtkat()->Get();
  EXPECT_EQ(L(0)->Count(), 0);
}

TEST_F(AuxLinesTest, BisectorOfParallelSegmentsIsTheMidwayLine) {
  Line(L(1), LIN{0, 0, 10, 0});
  Line(L(1), LIN{20, 6, 30, 6});
  Begin(4);
  Pass(2, 0, true);
  Pass(25, 6, true);
  ASSERT_EQ(L(0)->Count(), 1);
  // Halfway between y = 0 and y = 6 is 3. The line is laid out from x = 15, midway between the
  // segments, which gives 15 - 1000000 = -999985 on the left and a cut end on the right.
  ExpectSeg(Made(0)->Tli, -999985, 3, 1000000, 3);
}

TEST_F(AuxLinesTest, CollinearSegmentsAreRefusedAndTheStepStays) {
  Line(L(1), LIN{0, 0, 10, 0});
  Line(L(1), LIN{20, 0, 30, 0});
  Begin(4);
  Pass(2, 0, true);
  Pass(25, 0, true);
  EXPECT_EQ(L(0)->Count(), 0);
  EXPECT_EQ(Host.Status, "Tребуемое построение выполнить невозможно.");
  EXPECT_EQ(Host.StatusKind, imkError);
  // Still at the second pick, so another segment can be chosen without repeating the first.
  EXPECT_EQ(CommandState2D().Step, 2);
}

TEST_F(AuxLinesTest, ParallelAtATypedDistance) {
  Line(L(1), LIN{0, 0, 10, 0});
  Begin(5);
  Pass(5, 0, true);
  EXPECT_TRUE(Length.Shown);
  Pass(5, -3);
  EXPECT_NEAR(Length.Value(), 3, 1e-9);
  Length.Type(20);
  // The cursor now decides only the side: it is below the segment, so the typed 20 gives y = -20.
  Pass(5, -3, true);
  ASSERT_EQ(L(0)->Count(), 1);
  ExpectSeg(Made(0)->Tli, -999995, -20, 1000000, -20);
}

TEST_F(AuxLinesTest, ParallelsOnBothSidesFromAPointOnTheSegment) {
  Line(L(1), LIN{0, 0, 10, 0});
  Begin(5);
  Pass(5, 0, true);
  Length.Type(20);
  // The cursor lies on the segment and names no side, so a line is made on each, the negative one
  // first.
  Pass(5, 0, true);
  ASSERT_EQ(L(0)->Count(), 2);
  EXPECT_NEAR(Made(0)->Tli.yl1, -20, 1e-9);
  EXPECT_NEAR(Made(1)->Tli.yl1, 20, 1e-9);
}

TEST_F(AuxLinesTest, NormalToACircleFromAPointOnIt) {
  NewOkr(L(1), TPColor{}, 1, -1, OKR{0, 0, 20});
  Begin(3);
  // The first click picks the circle, the second gives the point the normal passes through.
  Pass(20, 0, true);
  Pass(20, 0, true);
  ASSERT_EQ(L(0)->Count(), 1);
  // Along the radius through the point.
  EXPECT_NEAR(Made(0)->Tli.yl1, 0, 1e-9);
  EXPECT_NEAR(Made(0)->Tli.yl2, 0, 1e-9);
}

TEST_F(AuxLinesTest, APickThatFindsNothingIsIgnored) {
  Begin(4);
  Pass(2, 0, true);
  EXPECT_EQ(CommandState2D().Step, 1);
  EXPECT_EQ(L(0)->Count(), 0);
}

} // namespace
} // namespace orv::test
