// Cutting segments, circles and arcs at their crossings, offsets, tangents
// and the 3D point turn.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Draw2DTestSupport.h"
#include "draw2d/Typebuf.Peres.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace {

using namespace orv;
constexpr double Pi = std::numbers::pi;

// Cur() and Layer0() look the layer up in the view's table at each call, so a test that rebuilds
// the fixture half way gets the new layers and not a kept pointer.
class TPiecesTest : public orv::test::TDraw2DTest {
protected:
  void SetUp() override {
    TDraw2DTest::SetUp();
    Gpr().NeRisovat = true;
    Okn = std::make_unique<TOblOkn>("", 1);
  }
  void TearDown() override {
    // The window object goes before the base class tears down, the reverse of the order in SetUp.
    Okn.reset();
    TDraw2DTest::TearDown();
  }
  TOblBufer* Cur() { return Gpr().TablSloev[Gpr().TekSloy]; }
  TOblBufer* Layer0() { return Gpr().TablSloev[0]; }
  // Reaches only from y = -1 to y = 1, so it cuts a segment on y = 0 but misses one on y = 5; the
  // tests rely on both.
  void Vertical(TOblBufer* l, double x) { NewLin(l, TPColor{}, 1, 0, 0, -1, LIN{x, -1, x, 1}); }
  std::unique_ptr<TOblOkn> Okn;
};

void ExpectPnt(const Pnt& p, double x, double y) {
  EXPECT_NEAR(p.xp, x, 1e-9);
  EXPECT_NEAR(p.yp, y, 1e-9);
}

// The order of the ends counts: the same segment run backwards fails.
void ExpectLin(const LIN& l, double x1, double y1, double x2, double y2) {
  ExpectPnt(l.pl1(), x1, y1);
  ExpectPnt(l.pl2(), x2, y2);
}

TEST_F(TPiecesTest, RazrezLinGivesTheFirstPieceAndTheLastAsRemainder) {
  TOblBufer cuts(1);
  for (double x : {8.0, 2.0, 5.0}) // out of order on purpose: the points are sorted
    Vertical(&cuts, x);
  LIN seg{0, 0, 10, 0}, rest;
  bool est = false;
  // RazrezLin overwrites its first argument. Sorted, the cuts are 2, 5, 8: seg shrinks to 2..5 and
  // rest becomes 5..8, while the outer stretches 0..2 and 8..10 land in neither.
  RazrezLin(seg, rest, &cuts, est);
  EXPECT_TRUE(est);
  ExpectLin(seg, 2, 0, 5, 0);
  ExpectLin(rest, 5, 0, 8, 0);

  // Nothing crossed: the segment stays and is its own remainder.
  TOblBufer none(1);
  LIN alone{0, 0, 10, 0};
  // est is still true from the first call, so the check below also proves that a miss writes
  // false.
  RazrezLin(alone, rest, &none, est);
  EXPECT_FALSE(est);
  ExpectLin(alone, 0, 0, 10, 0);
  ExpectLin(rest, 0, 0, 10, 0);
}

TEST_F(TPiecesTest, DaiKusokLinTakesCrossingsOfLayerZeroAndTheCurrentLayer) {
  Vertical(Layer0(), 2);
  Vertical(Cur(), 5);
  Vertical(Cur(), 8);
  LIN kusok;
  bool est = false;
  DaiKusokLin(LIN{0, 0, 10, 0}, kusok, {6, 0}, est);
  EXPECT_TRUE(est);
  ExpectLin(kusok, 5, 0, 8, 0);
  // Nothing cuts the segment left of x = 1, so the piece starts at the segment's own end. It stops
  // at 2, the cut on layer 0; with the current layer alone it would run on to 5.
  DaiKusokLin(LIN{0, 0, 10, 0}, kusok, {1, 0}, est);
  EXPECT_TRUE(est);
  ExpectLin(kusok, 0, 0, 2, 0);
  // A segment that crosses nothing.
  DaiKusokLin(LIN{0, 5, 10, 5}, kusok, {3, 5}, est);
  EXPECT_FALSE(est);
  ExpectLin(kusok, 0, 5, 10, 5);
}

TEST_F(TPiecesTest, DaiKusokOkrGivesTheCounterClockwiseArcHoldingThePick) {
  // The line y = 3 meets the circle of radius 5 at x = -4 and x = 4, since 16 + 9 = 25.
  NewLin(Cur(), TPColor{}, 1, 0, 0, -1, LIN{-10, 3, 10, 3});
  DUGA kusok;
  bool est = false;
  DaiKusokOkr(OKR{0, 0, 5}, kusok, {0, -5}, est);
  ASSERT_TRUE(est);
  EXPECT_NE(kusok.ORN, 0);
  ExpectPnt(kusok.pl1(), -4, 3);
  ExpectPnt(kusok.pl2(), 4, 3);
  ExpectPnt(kusok.pl3(), 0, 0);
  DaiKusokOkr(OKR{0, 0, 5}, kusok, {0, 5}, est);
  ASSERT_TRUE(est);
  ExpectPnt(kusok.pl1(), 4, 3);
  ExpectPnt(kusok.pl2(), -4, 3);

  // Touched at one point only: no piece.
  TPiecesTest::TearDown();
  // Calling the pair by hand drops the line y = 3, which would still cut the circle twice. The
  // framework's own TearDown then matches this SetUp.
  TPiecesTest::SetUp();
  NewLin(Cur(), TPColor{}, 1, 0, 0, -1, LIN{-10, 5, 10, 5});
  DaiKusokOkr(OKR{0, 0, 5}, kusok, {0, -5}, est);
  EXPECT_FALSE(est);
}

TEST_F(TPiecesTest, DaiKusokDugFollowsTheArcFromItsStart) {
  // The upper half circle from (5,0) counter-clockwise to (-5,0), cut by
  // x = 3 and x = -3.
  Vertical(Cur(), 3);
  // At x = 3 the arc is at y = 4, beyond the short line above that ends at y = 1, so the cutting
  // lines run from -10 to 10.
  NewLin(Cur(), TPColor{}, 1, 0, 0, -1, LIN{3, -10, 3, 10});
  NewLin(Cur(), TPColor{}, 1, 0, 0, -1, LIN{-3, -10, -3, 10});
  DUGA d;
  d.ORN = 1;
  d.SetPl1({5, 0}), d.SetPl2({-5, 0}), d.SetPl3({0, 0});
  DUGA kusok;
  bool est = false;
  // The first cut, (3, 4), lies at about 0.927 radians; a pick at 0.2 is before it, so the piece
  // begins at the arc's own start.
  const Pnt nearStart{5 * std::cos(0.2), 5 * std::sin(0.2)};
  DaiKusokDug(d, kusok, nearStart, est);
  ASSERT_TRUE(est);
  ExpectPnt(kusok.pl1(), 5, 0);
  ExpectPnt(kusok.pl2(), 3, 4);
  DaiKusokDug(d, kusok, {0, 5}, est);
  ASSERT_TRUE(est);
  ExpectPnt(kusok.pl1(), 3, 4);
  ExpectPnt(kusok.pl2(), -3, 4);
  EXPECT_EQ(kusok.ORN, 1);
}

TEST_F(TPiecesTest, OffsetsOfSegmentsAndArcs) {
  Primitiv seg;
  // npr tells which of L, D and O holds the geometry, so it is set together with that member.
  seg.npr = KindLin;
  seg.L = LIN{0, 0, 10, 0};
  Primitiv res;
  EkvidPrm(seg, true, res, 2);
  ASSERT_EQ(res.npr, KindLin);
  ExpectLin(res.L, 0, 2, 10, 2);
  EkvidPrm(seg, false, res, 2);
  ExpectLin(res.L, 0, -2, 10, -2);

  Primitiv arc;
  arc.npr = KindDug;
  arc.D.ORN = 1;
  arc.D.SetPl1({5, 0}), arc.D.SetPl2({0, 5}), arc.D.SetPl3({0, 0});
  struct TCase {
    bool Storona;
    double Dist, Radius;
  };
  // True means the left of the direction of travel. On a counter-clockwise arc that is the
  // centre's side: 5 - 2 = 3, against 5 + 2 = 7 on the other.
  for (const TCase& c : {TCase{true, 2, 3}, TCase{false, 2, 7}}) {
    EkvidPrm(arc, c.Storona, res, c.Dist);
    ASSERT_EQ(res.npr, KindDug) << c.Storona;
    EXPECT_EQ(res.D.ORN, 1);
    ExpectPnt(res.D.pl1(), c.Radius, 0);
    ExpectPnt(res.D.pl2(), 0, c.Radius);
    ExpectPnt(res.D.pl3(), 0, 0);
  }
  // Inwards by the whole radius: nothing left.
  EkvidPrm(arc, true, res, 5);
  EXPECT_EQ(res.npr, 0);

  // Towards a point: above the segment, inside and outside the arc, and a
  // circle's radius.
  EkvidPrmPnt({5, 3}, seg, res, 2);
  ExpectLin(res.L, 0, 2, 10, 2);
  EkvidPrmPnt({5, -3}, seg, res, 2);
  ExpectLin(res.L, 0, -2, 10, -2);
  // The pick's distance from the centre decides: (1, 1) is about 1.41 away, inside radius 5, so
  // the arc shrinks to 3; (6, 6) is about 8.49 away, so it grows to 7.
  EkvidPrmPnt({1, 1}, arc, res, 2);
  ExpectPnt(res.D.pl1(), 3, 0);
  EkvidPrmPnt({6, 6}, arc, res, 2);
  ExpectPnt(res.D.pl1(), 7, 0);
  Primitiv circle;
  circle.npr = KindOkr;
  circle.O = OKR{1, 1, 4};
  EkvidPrmPnt({1, 2}, circle, res, 1);
  EXPECT_DOUBLE_EQ(res.O.RO, 3);
  EkvidPrmPnt({9, 1}, circle, res, 1);
  EXPECT_DOUBLE_EQ(res.O.RO, 5);
}

TEST_F(TPiecesTest, TangentsRunWithTheArc) {
  DUGA d;
  d.ORN = 1;
  d.SetPl1({5, 0}), d.SetPl2({0, 5}), d.SetPl3({0, 0});
  LIN kas;
  // With true the tangent begins at the arc's start, with false it finishes at the arc's end. Both
  // point along the travel, and here both are as long as the radius.
  KasatDug(d, true, kas);
  ExpectLin(kas, 5, 0, 5, 5);
  KasatDug(d, false, kas);
  ExpectLin(kas, 5, 5, 0, 5);
  d.ORN = 0; // clockwise from (5,0) down and round to (0,5)
  KasatDug(d, true, kas);
  ExpectLin(kas, 5, 0, 5, -5);
}

TEST_F(TPiecesTest, PovorotPnt3TurnsAboutThePivot) {
  // PovorotPnt3 takes its pivot and angles from this shared record, not from arguments, so the
  // test clears it first and again after the turn.
  TPovorot3& s = Povorot3();
  s = TPovorot3{};
  Pnt3 dst;
  s.TochkaPov = {7, 8, 9};
  PovorotPnt3({1, 2, 3}, dst); // all angles 0, whatever the pivot
  EXPECT_DOUBLE_EQ(dst.xp, 1);
  EXPECT_DOUBLE_EQ(dst.yp, 2);
  EXPECT_DOUBLE_EQ(dst.zp, 3);

  s.TochkaPov = {};
  s.UgolPovZ = Pi / 2;
  PovorotPnt3({1, 0, 0}, dst);
  EXPECT_NEAR(dst.xp, 0, 1e-12);
  EXPECT_NEAR(dst.yp, 1, 1e-12);
  EXPECT_NEAR(dst.zp, 0, 1e-12);
  s = TPovorot3{};

  TVector4 a, b;
  Vector4(a, 1, 2, 3, 4);
  Vector4(b, 5, 6, 7, 8);
  // 1*5 + 2*6 + 3*7 + 4*8 = 70.
  EXPECT_DOUBLE_EQ(Skalar4(a, b), 70);
  double x = 1, y = 2;
  SwapDouble(x, y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
}

TEST_F(TPiecesTest, SwapTmasMovesOnlyThePositions) {
  Tmas mas;
  mas.Add({1, 1}).fi = 10;
  mas.Add({2, 2}).main = true;
  // Swaps the positions of items 0 and 1; fi and main stay with their index.
  SwapTmas(mas, 0);
  ExpectPnt(mas.Items(0).tp, 2, 2);
  EXPECT_EQ(mas.Items(0).fi, 10);
  EXPECT_FALSE(mas.Items(0).main);
  EXPECT_TRUE(mas.Items(1).main);
  // Index 1 would need a partner at index 2, which a list of two lacks.
  EXPECT_THROW(SwapTmas(mas, 1), EListError);
}

} // namespace
