// Stretching of elements: the part in the stretch window moves, the rest
// stays attached; the structures and the dimension rebuild their copies.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "StructuresTestSupport.h"
#include "draw2d/Typebuf.Stretch.h"

namespace orv::test {
namespace {

// Checks how lines, circles, arcs, texts, structures and dimensions are stretched by a shift, a
// turn, a radial or a point move. The window is held in TochkiPrm[1] and [2] and has to be set
// before the call; sources are added to Layer and the results appear in Built, where Pieces reads
// out their geometry. Lines and curves are cut at the window edges and joined again, whereas
// structures rebuild a copy of themselves. Dimensions hand their moved points to Dim, which logs
// the arguments. EditPnt alone changes its element in place and builds nothing.
constexpr double Pi = std::numbers::pi;

// What the stretch built: kind, geometry, end types.
struct TPiece {
  uint8_t Kind = 0;
  LIN L;
  DUGA D;
  OKR O;
  uint16_t Tns = 0, Tks = 0, Tl = 0;
};

class TypebufStretchTest : public TStructuresTest {
protected:
  void SetUp() override {
    TStructuresTest::SetUp();
    // Done leaves Built as the current list, so stretched elements land there although no
    // structure was opened.
    Done();
  }
  static void Window(const Pnt& lo, const Pnt& hi) {
    // These slots belong to a shared array that dimensions also use while they are rebuilt, which
    // is why several tests check that the window is still there after a call.
    Gpr().TochkiPrm[1] = lo;
    Gpr().TochkiPrm[2] = hi;
  }
  std::vector<TPiece> Pieces(const TOblBufer& list) {
    std::vector<TPiece> out;
    for (int32_t i = 0; i < list.Count(); ++i) {
      TElement* e = list.Items(i);
      TPiece p;
      p.Kind = e->nom, p.Tns = e->tipns, p.Tks = e->tipks, p.Tl = e->tipl;
      Primitiv g;
      e->DaiGeom(g);
      p.L = g.L, p.D = g.D, p.O = g.O;
      out.push_back(p);
    }
    return out;
  }
  TLin* AddLin(const Pnt& a, const Pnt& b, uint16_t tns = 0, uint16_t tks = 0) {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns a pointer. The cast below relies on the new element being the last in
    // Layer.
    EXPECT_TRUE(NewLin(&Layer, Red, 1, tns, tks, -1, LIN::Of(a, b)));
    return static_cast<TLin*>(Layer.Last());
  }
  TOkr* AddOkr(const Pnt& c, double r) {
    EXPECT_TRUE(NewOkr(&Layer, Red, 1, -1, OKR{c.xp, c.yp, r}));
    return static_cast<TOkr*>(Layer.Last());
  }
  TDug* AddDug(const Pnt& s, const Pnt& e, const Pnt& c, bool ccw) {
    DUGA d;
    d.ORN = ccw ? 1 : 0;
    // The order is start, end, centre; SameDug reads the points back in the same order.
    d.SetPl1(s), d.SetPl2(e), d.SetPl3(c);
    EXPECT_TRUE(NewDug(&Layer, Red, 1, 0, 0, -1, d));
    return static_cast<TDug*>(Layer.Last());
  }
  static ::testing::AssertionResult SameDug(const DUGA& d, const Pnt& s, const Pnt& e, const Pnt& c, bool ccw) {
    if (RawnyPnt(d.pl1(), s) && RawnyPnt(d.pl2(), e) && RawnyPnt(d.pl3(), c) && (d.ORN != 0) == ccw)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "arc (" << d.XD1 << ", " << d.YD1 << ")->(" << d.XD2 << ", " << d.YD2
                                         << ") about (" << d.XDC << ", " << d.YDC << ") ccw " << int(d.ORN);
  }
  void ExpectLines(const std::vector<LIN>& want) {
    auto got = Pieces(Built);
    // A wrong count ends this helper before the loop could index past either list, but the calling
    // test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].Kind, KindLin) << i;
      EXPECT_TRUE(SameLin(got[i].L, want[i])) << i;
    }
  }
};

// ---- lines ----

TEST_F(TypebufStretchTest, LinearStretchOfLinesBuildsThePiecesWithTheSourceEndTypes) {
  // In the first case the window begins at (5, 5): the outer half stays, the inner half moves down
  // by 5 to (5, 0)-(10, 5), and a joint from (5, 5) to (5, 0) closes the gap. In the second the
  // shift runs along the line, so no joint is needed and one line to (13, 13) results.
  struct TCase {
    Pnt A, B, Lo, Hi;
    double dx, dy;
    std::vector<LIN> Want;
  } cases[] = {
      {{0, 0}, {10, 10}, {5, 5}, {20, 20}, 0, -5, {{0, 0, 5, 5}, {5, 5, 5, 0}, {5, 0, 10, 5}}},
      {{0, 0}, {10, 10}, {5, 5}, {20, 20}, 3, 3, {{0, 0, 13, 13}}},
      {{0, 0}, {10, 0}, {5, -1}, {15, 1}, 0, 5, {{0, 0, 5, 0}, {5, 0, 5, 5}, {5, 5, 10, 5}}},
      {{0, 0}, {10, 0}, {5, -1}, {15, 1}, 3, 0, {{0, 0, 13, 0}}},
      // Both ends inside: the whole line moves; outside: unchanged.
      {{6, 0}, {10, 0}, {5, -1}, {15, 1}, 0, 2, {{6, 2, 10, 2}}},
      {{0, 5}, {10, 5}, {5, -1}, {15, 1}, 0, 2, {{0, 5, 10, 5}}},
      // The window holds the middle: five pieces.
      {{0, 0},
       {20, 0},
       {5, -1},
       {15, 1},
       0,
       1,
       {{0, 0, 5, 0}, {5, 0, 5, 1}, {5, 1, 15, 1}, {15, 1, 15, 0}, {15, 0, 20, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.A.xp << "," << c.A.yp << " shift " << c.dx << "," << c.dy);
    // The cases share one fixture, so what the previous case built and its source must go first.
    Built.AllClear();
    Layer.AllClear();
    Window(c.Lo, c.Hi);
    TLin* l = AddLin(c.A, c.B, 2, 3);
    l->LinRN(true, c.dx, c.dy);
    ExpectLines(c.Want);
    // The joints carry the source's end types too, not just the cut pieces.
    for (const TPiece& p : Pieces(Built))
      EXPECT_TRUE(p.Tns == 2 && p.Tks == 3);
    EXPECT_TRUE(SameLin(l->Tli, LIN::Of(c.A, c.B)));
    EXPECT_EQ(Layer.Count(), 1);
  }
}

TEST_F(TypebufStretchTest, PreviewDrawsRubberBandsAndBuildsNothing) {
  Window({5, 5}, {20, 20});
  TLin* l = AddLin({0, 0}, {10, 10});
  // Cleared so that anything drawn while the line was added is not counted as part of the preview.
  Lines.Lines.clear();
  l->LinRN(false, 0, -5);
  EXPECT_EQ(Built.Count(), 0);
  // One band for each of the three pieces that the same stretch builds when its first argument is
  // true.
  EXPECT_EQ(Lines.Lines.size(), 3u);
  // Auxiliary elements have no preview.
  l->tipl = LineTypeAuxiliary;
  Lines.Lines.clear();
  l->LinRN(false, 0, -5);
  EXPECT_TRUE(Lines.Lines.empty());
}

// ---- circles and arcs ----

TEST_F(TypebufStretchTest, CircleCrossingAWindowEdgeGivesTwoArcsAndTwoJoints) {
  Window({3, -10}, {10, 10});
  // The edge x = 3 cuts the circle of radius 5 at (3, 4) and (3, -4). The left arc stays about (0,
  // 0); the right one moves by 2, so its centre is (2, 0) and its ends are (5, -4) and (5, 4). Two
  // straight joints close the outline.
  AddOkr({0, 0}, 5)->LinRN(true, 2, 0);
  auto got = Pieces(Built);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].Kind, KindDug);
  EXPECT_TRUE(SameDug(got[0].D, {3, 4}, {3, -4}, {0, 0}, true));
  EXPECT_EQ(got[1].Kind, KindLin);
  EXPECT_TRUE(SameLin(got[1].L, {5, -4, 3, -4}));
  EXPECT_EQ(got[2].Kind, KindDug);
  EXPECT_TRUE(SameDug(got[2].D, {5, -4}, {5, 4}, {2, 0}, true));
  EXPECT_TRUE(SameLin(got[3].L, {5, 4, 3, 4}));
  for (const TPiece& p : got)
    EXPECT_TRUE(p.Tns == 0 && p.Tks == 0);
  // Gathered into corners 3 and 4 of the window.
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[3], {10, -10}));
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[4], {3, 10}));
}

TEST_F(TypebufStretchTest, CircleInsideTheWindowMovesWhole) {
  Window({-10, -10}, {10, 10});
  AddOkr({0, 0}, 5)->LinRN(true, 1, 2);
  auto got = Pieces(Built);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Kind, KindOkr);
  EXPECT_TRUE(RawnyPnt(got[0].O.pl1(), {1, 2}));
}

TEST_F(TypebufStretchTest, CutPointsGoEdgeByEdgeFromTheBottom) {
  Window({-4, -4}, {4, 4});
  // Each edge lies 4 from the centre and meets the circle 3 to either side of its middle, which
  // gives two points per edge and eight in all. The order is bottom, right, top, left.
  std::vector<Pnt> pts = StretchCutPoints(OKR{0, 0, 5});
  ASSERT_EQ(pts.size(), 8u);
  EXPECT_NEAR(pts[0].yp, -4, 1e-9);
  EXPECT_NEAR(pts[1].yp, -4, 1e-9);
  EXPECT_NEAR(pts[2].xp, 4, 1e-9);
  EXPECT_NEAR(pts[4].yp, 4, 1e-9);
  EXPECT_NEAR(pts[6].xp, -4, 1e-9);
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j)
      EXPECT_FALSE(RawnyPnt(pts[i], pts[j]));
}

TEST_F(TypebufStretchTest, CircleThroughAWindowCornerStaysWhole) {
  // Both the bottom and the left edge meet the circle in the corner (3, 4).
  Window({3, 4}, {10, 10});
  // The two edges yield the same point, which is kept once. A single cut point cannot divide a
  // circle into a moving and a resting part.
  EXPECT_EQ(StretchCutPoints(OKR{0, 0, 5}).size(), 1u);
  AddOkr({0, 0}, 5)->LinRN(true, 2, 0);
  auto got = Pieces(Built);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Kind, KindOkr);
  EXPECT_TRUE(RawnyPnt(got[0].O.pl1(), {0, 0}));
  // An arc through the corner is stretched as without cut points: its
  // start is outside, so it stays.
  Built.AllClear();
  // This arc also passes through (3, 4), between its ends.
  AddDug({5, 0}, {0, 5}, {0, 0}, true)->LinRN(true, 2, 0);
  got = Pieces(Built);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(SameDug(got[0].D, {5, 0}, {0, 5}, {0, 0}, true));
}

TEST_F(TypebufStretchTest, ArcPiecesAlternateAndJoinAtTheCutPoints) {
  // The upper half circle from (5,0) to (-5,0); the window holds its top.
  Window({-3, 0}, {3, 10});
  TDug* d = AddDug({5, 0}, {-5, 0}, {0, 0}, true);
  d->tipns = 1, d->tipks = 2;
  d->LinRN(true, 0, 1);
  auto got = Pieces(Built);
  // The cuts are at (3, 4) and (-3, 4). The middle arc moves up by 1 with its centre, the outer
  // arcs stay, and a joint at each cut links the resting point to the moved one.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_TRUE(SameDug(got[0].D, {5, 0}, {3, 4}, {0, 0}, true));
  EXPECT_TRUE(SameLin(got[1].L, {3, 4, 3, 5}));
  EXPECT_TRUE(SameDug(got[2].D, {3, 5}, {-3, 5}, {0, 1}, true));
  EXPECT_TRUE(SameLin(got[3].L, {-3, 4, -3, 5}));
  EXPECT_TRUE(SameDug(got[4].D, {-3, 4}, {-5, 0}, {0, 0}, true));
  // The end types of the source go to the arc piece, while the joint gets zeros; joints of a
  // stretched line behave differently and keep them.
  EXPECT_TRUE(got[0].Tns == 1 && got[0].Tks == 2);
  EXPECT_TRUE(got[1].Tns == 0 && got[1].Tks == 0);
}

// ---- turns, radial and point stretches ----

TEST_F(TypebufStretchTest, AngularStretchOfALineWithSegmentOrArcJoints) {
  Window({5, -2}, {12, 2});
  TLin* l = AddLin({0, 0}, {10, 0}, 2, 2);
  // The quarter turn takes the cut point (5, 0) to (0, 5) and the end (10, 0) to (0, 10). With
  // true as last argument the joint between the two cut points is a straight line.
  l->UglRN({0, 0}, Pi / 2, true);
  ExpectLines({{0, 0, 5, 0}, {5, 0, 0, 5}, {0, 5, 0, 10}});
  // The source had end types 2 and 2, but a turn drops them, unlike the linear stretch.
  for (const TPiece& p : Pieces(Built))
    EXPECT_TRUE(p.Tns == 0 && p.Tks == 0);
  Built.AllClear();
  // With false the joint is an arc about the turning centre, the path the cut point takes.
  l->UglRN({0, 0}, Pi / 2, false);
  auto got = Pieces(Built);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(SameLin(got[0].L, {0, 0, 5, 0}));
  EXPECT_EQ(got[1].Kind, KindDug);
  EXPECT_TRUE(SameDug(got[1].D, {5, 0}, {0, 5}, {0, 0}, true));
  EXPECT_TRUE(SameLin(got[2].L, {0, 5, 0, 10}));
  // A line away from the window is built unchanged.
  Built.AllClear();
  AddLin({0, 5}, {10, 5})->UglRN({0, 0}, Pi / 2, true);
  ExpectLines({{0, 5, 10, 5}});
}

TEST_F(TypebufStretchTest, AngularStretchCutsACircleCrossingTheWindowWithAllExtremesOutside) {
  // The topmost, lowest, leftmost and rightmost points of the circle all miss this window, yet the
  // edges x = 5 and y = 5 cut it near (5, 8.66) and (8.66, 5). Looking at the extremes alone would
  // wrongly leave it whole.
  Window({5, 5}, {15, 15});
  AddOkr({0, 0}, 10)->UglRN({0, 0}, Pi / 6, true);
  auto got = Pieces(Built);
  // Two arcs (one turned) and two joints, no whole circle.
  ASSERT_EQ(got.size(), 4u);
  int arcs = 0;
  for (const TPiece& p : got) {
    EXPECT_NE(p.Kind, KindOkr);
    arcs += p.Kind == KindDug;
  }
  EXPECT_EQ(arcs, 2);
  EXPECT_TRUE(RawnyPnt(got[0].D.pl3(), {0, 0}));
}

TEST_F(TypebufStretchTest, RadialAndPointStretches) {
  Window({8, -1}, {12, 1});
  // The end (10, 0) lies in the window and moves 5 further from the centre (0, 0), to (15, 0); the
  // start stays.
  AddLin({0, 0}, {10, 0}, 1, 1)->RadRN({0, 0}, 5);
  ExpectLines({{0, 0, 15, 0}});
  EXPECT_EQ(Pieces(Built)[0].Tns, 1);
  // A line whose ends lie outside keeps them.
  Built.AllClear();
  // The line crosses the window, but a radial stretch looks at the ends and does not cut, so it
  // remains one unchanged line.
  AddLin({0, 0}, {20, 0})->RadRN({0, 0}, 5);
  ExpectLines({{0, 0, 20, 0}});
  // An arc about pc grows its radius.
  Built.AllClear();
  // Neither end is in the window. The shared centre is enough here, and the radius goes from 5 to
  // 5 + 2 = 7.
  AddDug({5, 0}, {0, 5}, {0, 0}, true)->RadRN({0, 0}, 2);
  auto got = Pieces(Built);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(SameDug(got[0].D, {7, 0}, {0, 7}, {0, 0}, true));
  // The half circle's end moves; the centre follows the new chord.
  Built.AllClear();
  Window({-7, -1}, {-3, 1});
  // The window holds the end (-5, 0), which moves to (-6, 0). The new chord from 5 to -6 has its
  // middle at -0.5, the new centre.
  AddDug({5, 0}, {-5, 0}, {0, 0}, true)->PntRN(true, -1, 0);
  got = Pieces(Built);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(SameDug(got[0].D, {5, 0}, {-6, 0}, {-0.5, 0}, true));
}

TEST_F(TypebufStretchTest, TextsMoveWholeAndTurnTheirInsertionPoint) {
  Window({0, 0}, {1, 1});
  ASSERT_TRUE(NewTextEl(&Layer, Red, 75, 0, 5, 1, 0, 0, {0.5, 0.5}, "abc"));
  auto* t = static_cast<TText*>(Layer.Last());
  t->LinRN(true, 10, 0);
  // Turns the original text, not the moved copy: half a turn takes (0.5, 0.5) to (-0.5, -0.5),
  // while the slope stays 0 so that the text remains upright.
  t->UglRN({0, 0}, Pi, true);
  ASSERT_EQ(Built.Count(), 2);
  auto* moved = static_cast<TText*>(Built.Items(0));
  auto* turned = static_cast<TText*>(Built.Items(1));
  EXPECT_TRUE(RawnyPnt(moved->Tte.tp, {10.5, 0.5}));
  EXPECT_TRUE(RawnyPnt(turned->Tte.tp, {-0.5, -0.5}));
  EXPECT_EQ(turned->Tte.nakstr, 0);
  EXPECT_EQ(turned->Tte.txt, "abc");
}

TEST_F(TypebufStretchTest, EditPntMovesThePickedEndInPlace) {
  TLin* l = AddLin({0, 0}, {10, 0});
  // nom is overwritten before the call, and EditPnt has to set it back to the kind, because other
  // code tells elements apart by it. The point (1, 1) is nearer the start, yet it is the end that
  // moves.
  l->nom = 10;
  l->EditPnt(true, {1, 1}, {20, 0});
  EXPECT_TRUE(SameLin(l->Tli, {0, 0, 20, 0}));
  EXPECT_EQ(l->nom, KindLin);
  TDug* d = AddDug({5, 0}, {-5, 0}, {0, 0}, true);
  d->nom = 30;
  d->EditPnt(true, {0, 0}, {-6, 0});
  EXPECT_TRUE(SameDug(d->Tdu, {5, 0}, {-6, 0}, {-0.5, 0}, true));
  EXPECT_EQ(d->nom, KindDug);
  EXPECT_EQ(Built.Count(), 0);
}

// ---- structures ----

TEST_F(TypebufStretchTest, HatchMovesOnlyTheContourPointsInTheWindow) {
  // The window holds the corners (10, 0) and (10, 10). Both lines that meet in a corner get the
  // same moved point, so the contour stays closed without joints, with x = 10 becoming 12.
  Window({5, -1}, {15, 11});
  TStrih* h = NewStrih(&Layer, Red, 1, 2, 45);
  Line({0, 0}, {10, 0}, LineTypeAuxiliary);
  Line({10, 0}, {10, 10}, LineTypeAuxiliary);
  Line({10, 10}, {0, 10}, LineTypeAuxiliary);
  Line({0, 10}, {0, 0}, LineTypeAuxiliary);
  Done();
  h->LinRN(true, 2, 0);
  EXPECT_EQ(Gpr().TekStructur, &Built);
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[1], {5, -1}) && RawnyPnt(Gpr().TochkiPrm[2], {15, 11}));
  ASSERT_EQ(Built.Count(), 1);
  auto* c = static_cast<TStrih*>(Built.Items(0));
  EXPECT_EQ(c->nom, KindStrih);
  auto got = Pieces(*c->Structur);
  std::vector<LIN> want{{0, 0, 12, 0}, {12, 0, 12, 10}, {12, 10, 0, 10}, {0, 10, 0, 0}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_TRUE(SameLin(got[i].L, want[i])) << i;
    EXPECT_EQ(got[i].Tl, LineTypeAuxiliary);
  }
  ASSERT_FALSE(Draft.Hatches.empty());
  // The hatching is computed from the contour of the copy, not from that of the source.
  EXPECT_EQ(Draft.Hatches.back().Contour, c->Structur.get());
}

TEST_F(TypebufStretchTest, SpecialSignMovesWholeAndItsRadialStretchAddsACopy) {
  Window({5, -1}, {15, 11});
  TSpecznak* s = NewSpecznak(&Layer, 3, {10, 0});
  Line({10, 0}, {20, 0}); // reaches out of the window
  Done();
  s->LinRN(true, 2, 0);
  ASSERT_EQ(Built.Count(), 1);
  auto* c = static_cast<TSpecznak*>(Built.Items(0));
  // The insertion point (10, 0) lies in the window and takes the whole sign along, including the
  // part of its line beyond x = 15 that a plain line would leave behind.
  EXPECT_TRUE(RawnyPnt(c->Tp, {12, 0}));
  ASSERT_EQ(c->Structur->Count(), 1);
  EXPECT_TRUE(SameLin(SegmentOf(c->Structur->Items(0)), {12, 0, 22, 0}));
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[1], {5, -1}) && RawnyPnt(Gpr().TochkiPrm[2], {15, 11}));

  Built.AllClear();
  // The point lies on the x axis from the centre, so 5 further out is a shift by (5, 0), and the
  // members get the same shift instead of being stretched one by one. The source must stay as it
  // was.
  s->RadRN({0, 0}, 5);
  ASSERT_EQ(Built.Count(), 1);
  c = static_cast<TSpecznak*>(Built.Items(0));
  EXPECT_TRUE(RawnyPnt(c->Tp, {15, 0}));
  EXPECT_TRUE(SameLin(SegmentOf(c->Structur->Items(0)), {15, 0, 25, 0}));
  EXPECT_TRUE(RawnyPnt(s->Tp, {10, 0}));
  EXPECT_TRUE(SameLin(SegmentOf(s->Structur->Items(0)), {10, 0, 20, 0}));
  EXPECT_EQ(Gpr().TekStructur, &Built);
}

TEST_F(TypebufStretchTest, SplineStretchedWithoutGdeKeepsItsNodesAndSegments) {
  Window({5, -1}, {15, 11});
  const double X[] = {0, 10, 20}, Y[] = {0, 0, 0};
  TSplain* s = NewSplain(&Layer, Red, 1, 0, 3, X, Y);
  Line({0, 0}, {10, 0});
  Line({10, 0}, {20, 0});
  Done();
  // With false nothing may be built, and the nodes and segments of the source must be intact
  // afterwards.
  s->LinRN(false, 0, 5);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_EQ(s->masy[2], 0);
  EXPECT_EQ(s->Structur->Count(), 2);
  EXPECT_EQ(Draft.Cleared, 1);
  // With gde the copy takes the moved nodes.
  s->LinRN(true, 0, 5);
  ASSERT_EQ(Built.Count(), 1);
  auto* c = static_cast<TSplain*>(Built.Items(0));
  // masy counts from 1: masy[2] is the node at x = 10, the one in the window, and takes the shift
  // of 5; masy[1] is the first node at x = 0 and stays.
  EXPECT_EQ(c->masy[2], 5);
  EXPECT_EQ(c->masy[1], 0);
  EXPECT_EQ(c->Structur->Count(), 2);
  EXPECT_EQ(Gpr().TekStructur, &Built);
}

// ---- the dimension ----

class TypebufStretchRazmerTest : public TypebufStretchTest {
protected:
  TRazmer* Linear() {
    TRazmer* r = NewRazmer(&Layer);
    r->tiprazm = 1, r->podtip = 0, r->gde_nadp = 1, r->Zna = 50;
    Line({0, 0}, {0, 20});
    Line({50, 0}, {50, 20});
    // The dimension line runs from the second extension line back to the first, so its start is
    // the point that follows when (50, 0) moves.
    Line({50, 18}, {0, 18});
    Done();
    return r;
  }
};

TEST_F(TypebufStretchRazmerTest, LinearDimensionIsRebuiltThroughTheMovedPoints) {
  TRazmer* r = Linear();
  Window({45, -5}, {55, 5});
  Gpr().TochkiPrm[3] = {7, 7};
  Gpr().ParRazRis.VysTxt = 3.5;
  // The value that Dim hands back as measured. The copy must take it as its Zna while the source
  // keeps 50.
  Dim.Measured = 60;
  r->LinRN(true, 10, 0);
  ASSERT_EQ(Dim.Builds.size(), 1u);
  const auto& b = Dim.Builds[0];
  EXPECT_EQ(b.Kind, "line");
  EXPECT_TRUE(b.Gde);
  // The window holds (50, 0) alone, so P1 stays, P2 moves by 10 to (60, 0), and the start of the
  // dimension line follows from (50, 18) to (60, 18).
  EXPECT_TRUE(RawnyPnt(b.P1, {0, 0}));
  EXPECT_TRUE(RawnyPnt(b.P2, {60, 0}));
  EXPECT_TRUE(RawnyPnt(b.P3, {60, 18}));
  EXPECT_EQ(b.Arrow1, 2);
  EXPECT_EQ(b.Arrow2, 2);
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[1], {45, -5}));
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[2], {55, 5}));
  // Slot 3 is no part of the window, yet it too must come back after the builder has used the
  // shared points.
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[3], {7, 7}));
  ASSERT_EQ(Built.Count(), 1);
  auto* c = static_cast<TRazmer*>(Built.Items(0));
  EXPECT_EQ(b.List, c->Structur.get());
  EXPECT_EQ(c->Zna, 60);
  EXPECT_EQ(r->Zna, 50);
  EXPECT_EQ(Gpr().TekStructur, &Built);
  EXPECT_EQ(Gpr().ParRazRis.VysTxt, 3.5);
  // The sequence matters as well as the calls: the geometry is made first, then the text, its
  // angle and its place, and the result is added last.
  EXPECT_EQ(Dim.Calls, (std::vector<std::string>{"line", "text", "angle", "place", "add"}));
  // The angular stretch adds nothing.
  r->UglRN({0, 0}, 1, true);
  EXPECT_EQ(Built.Count(), 1);
}

TEST_F(TypebufStretchRazmerTest, WindowListAndDrawingParametersComeBackWhenTheBuilderFails) {
  TRazmer* r = Linear();
  Window({45, -5}, {55, 5});
  Gpr().TochkiPrm[3] = {7, 7};
  Gpr().ParRazRis.VysTxt = 3.5;
  Dim.ThrowInBuild = true;
  // Both ways of stretching are tried with a failing builder, since each has to restore the shared
  // values while the exception passes through it.
  EXPECT_THROW(r->LinRN(true, 10, 0), ERangeError);
  EXPECT_THROW(r->RadRN({0, 0}, 10), ERangeError);
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[1], {45, -5}));
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[2], {55, 5}));
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[3], {7, 7}));
  EXPECT_EQ(Gpr().TekStructur, &Built);
  EXPECT_EQ(Gpr().ParRazRis.VysTxt, 3.5);
  // A structure holding the dimension widens the window for the call and
  // puts it back.
  Built.AllClear();
  Dim.ThrowInBuild = false;
  Dim.Builds.clear();
  TBlokTxt* b = NewBlokTxt(&Layer, {0, 0}, {1, 1}, 1);
  Line({100, 0}, {110, 0});
  Done();
  b->LinRN(true, 1, 0);
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[1], {45, -5}));
  ASSERT_EQ(Built.Count(), 1);
  // The block's line from 100 to 110 lies outside the window from 45 to 55 and still moves by 1 as
  // a whole, together with the insertion point.
  EXPECT_TRUE(SameLin(SegmentOf(static_cast<TBlokTxt*>(Built.Items(0))->Structur->Items(0)), {101, 0, 111, 0}));
  EXPECT_TRUE(RawnyPnt(static_cast<TBlokTxt*>(Built.Items(0))->Tp, {1, 0}));
}

TEST_F(TypebufStretchRazmerTest, ShorterExtensionFollowsTheMovedOne) {
  // E1 only moved, up by 5: the dimension line end on E2 follows.
  Pnt S1{0, 0}, T1{0, 25}, S2{50, 0}, T2{50, 20}, D0{50, 23}, D1{0, 23};
  // The end D0 at height 23 lies above T2 at 20, so the second extension line is too short for it.
  // D0 must keep its height, level with D1, and T1 may not change.
  UdlinWynosn(true, 23, 18, S1, T1, S2, T2, D0, D1);
  EXPECT_TRUE(RawnyPnt(T1, {0, 25}));
  EXPECT_TRUE(RawnyPnt(D0, {50, 23}));
  // E2 only moved and longer, its dimension line end off it: shortened.
  S1 = {0, 0}, T1 = {0, 10}, S2 = {50, 0}, T2 = {50, 30}, D0 = {50, 28}, D1 = {0, 8};
  // D0 starts at 28 while D1 is at 8; D0 is brought down to 8, so the dimension line is level
  // again.
  UdlinWynosn(false, 8, 28, S1, T1, S2, T2, D0, D1);
  EXPECT_TRUE(RawnyPnt(D0, {50, 8}));
}

TEST_F(TypebufStretchRazmerTest, RadialStretchBuildsWithArrowTypesZero) {
  TRazmer* r = Linear();
  Window({45, -5}, {55, 5});
  // The second measured point lies in the window and moves 10 away from (0, 0), to (60, 0). The
  // first one is the centre itself, lies outside the window and stays.
  r->RadRN({0, 0}, 10);
  ASSERT_EQ(Dim.Builds.size(), 1u);
  EXPECT_TRUE(RawnyPnt(Dim.Builds[0].P1, {0, 0}));
  EXPECT_TRUE(RawnyPnt(Dim.Builds[0].P2, {60, 0}));
  EXPECT_EQ(Dim.Builds[0].Arrow1, 0);
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[1], {45, -5}));
  ASSERT_EQ(Built.Count(), 1);
  // Measured is not set in this test, so 42 is what Dim holds beforehand. The points are 60 apart,
  // which shows that the value is taken from Dim and not computed by the dimension.
  EXPECT_EQ(static_cast<TRazmer*>(Built.Items(0))->Zna, 42);
}

} // namespace
} // namespace orv::test
