// Contour chaining, the turn about an axis in the drawing plane, the
// removal of duplicate segments and the length of curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "Doc2DTestSupport.h"
#include "doc2d/ContourChain.h"
#include "draw2d/ContourServices2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace {

using namespace orv;
using orv::test::SameLine;
using orv::test::TDoc2DTest;

constexpr double Pi = std::numbers::pi;

class TContourChainTest : public TDoc2DTest {
protected:
  // Both layers are members and would outlive the base tear-down, so they are emptied first, while
  // the state that the base class set up is still there.
  void TearDown() override {
    Layer.AllClear();
    Target.AllClear();
    TDoc2DTest::TearDown();
  }
  // A failed ASSERT in a helper only leaves the helper. The test goes on with one line fewer, so a
  // later count fails as well.
  void Lin(TOblBufer& l, const Pnt& a, const Pnt& b, uint16_t tl = 1) {
    ASSERT_TRUE(NewLin(&l, Cl, tl, 0, 0, -1, LIN::Of(a, b)));
  }
  // ORN is 1 for an arc that runs counter-clockwise from s to e about c, and 0 for a clockwise
  // one.
  void Dug(TOblBufer& l, const Pnt& s, const Pnt& e, const Pnt& c, bool ccw) {
    DUGA d;
    d.ORN = ccw ? 1 : 0;
    d.SetPl1(s), d.SetPl2(e), d.SetPl3(c);
    ASSERT_TRUE(NewDug(&l, Cl, 1, 0, 0, -1, d));
  }
  void Okr(TOblBufer& l, const Pnt& c, double r) { ASSERT_TRUE(NewOkr(&l, Cl, 1, -1, OKR{c.xp, c.yp, r})); }
  // The cast is unchecked, so call it only on an element whose kind is KindLin.
  static LIN L(const TElement* e) { return static_cast<const TLin*>(e)->Tli; }
  // The layer as text, for comparing two runs.
  static std::string Dump(const TOblBufer& l) {
    // Coordinates go in with four decimals, so two runs count as equal when they agree after that
    // rounding. The chain number and the order of the elements must match exactly.
    std::string s;
    char buf[160];
    for (int32_t i = 0; i < l.Count(); ++i) {
      const TElement* e = l.Items(i);
      Primitiv g;
      e->DaiGeom(g);
      if (e->nom == KindLin)
        std::snprintf(buf, sizeof buf, "%d L %.4f %.4f %.4f %.4f\n", e->inkont, g.L.xl1, g.L.yl1, g.L.xl2, g.L.yl2);
      else
        std::snprintf(buf, sizeof buf, "%d K%d %.4f %.4f %.4f %.4f %d\n", e->inkont, e->nom, g.D.XD1, g.D.YD1, g.D.XD2,
                      g.D.YD2, g.D.ORN);
      s += buf;
    }
    return s;
  }

  TOblBufer Layer{ScratchLayerNumber};
  TOblBufer Target{ScratchLayerNumber};
  TPColor Cl{0x00FF00, false};
};

// ---- chaining ----

TEST_F(TContourChainTest, LooseLinesBecomeOneClosedChainWithTheCollinearOnesMerged) {
  // The indexed and the plain chaining take the same signature and must pass the same checks, so
  // one loop runs both.
  for (auto chain : {&ChainContours, &ChainContoursPlain}) {
    Layer.AllClear();
    Lin(Layer, {0, 0}, {5, 0});
    Lin(Layer, {10, 0}, {10, 10});
    Lin(Layer, {5, 0}, {10, 0});
    Lin(Layer, {10, 10}, {0, 10});
    Lin(Layer, {0, 0}, {0, 10});
    // The line of type 2 leaves no element behind and does not turn the result false, although a
    // lone open arc of type 1 does so in the next test. Four of the six lines remain: the two
    // bottom halves become one.
    Lin(Layer, {20, 20}, {30, 30}, 2);
    // A non-null start value shows that the call itself writes the null for a fully closed result.
    TElement* out = reinterpret_cast<TElement*>(1);
    EXPECT_TRUE(chain(&Layer, out));
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(Layer.Count(), 4);
    bool bottom = false;
    // (i + 3) % 4 is the element before i, with 3 standing before 0, so the joint that closes the
    // chain is checked too.
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(Layer.Items(i)->nom, KindLin);
      EXPECT_EQ(Layer.Items(i)->inkont, 1);
      bottom = bottom || SameLine(L(Layer.Items(i)), {0, 0, 10, 0});
      // Each element starts where the one before it ends.
      EXPECT_TRUE(RawnyPnt(L(Layer.Items(i)).pl1(), L(Layer.Items((i + 3) % 4)).pl2())) << i;
    }
    EXPECT_TRUE(bottom);
  }
}

TEST_F(TContourChainTest, OpenAndClosedChains) {
  // A lone arc is an open chain and the out element.
  Dug(Layer, {5, 0}, {0, 5}, {0, 0}, true);
  TElement* out = nullptr;
  EXPECT_FALSE(ChainContours(&Layer, out));
  ASSERT_EQ(Layer.Count(), 1);
  EXPECT_EQ(out, Layer.Items(0));
  // A circle alone is closed; a triangle in any order and direction too.
  Layer.AllClear();
  Okr(Layer, {0, 0}, 3);
  Lin(Layer, {0, 0}, {10, 0});
  Lin(Layer, {5, 8}, {10, 0});
  Lin(Layer, {0, 0}, {5, 8});
  EXPECT_TRUE(ChainContours(&Layer, out));
  // The circle takes chain number 1 and the three sides share number 2, which makes four elements
  // in two closed chains.
  ASSERT_EQ(Layer.Count(), 4);
  EXPECT_EQ(Layer.Items(0)->nom, KindOkr);
  EXPECT_EQ(Layer.Items(0)->inkont, 1);
  EXPECT_EQ(Layer.Items(3)->inkont, 2);
  // A side drawn twice ends the first chain.
  Layer.AllClear();
  Lin(Layer, {0, 0}, {10, 0});
  Lin(Layer, {10, 0}, {10, 10});
  Lin(Layer, {10, 0}, {0, 0});
  Lin(Layer, {10, 10}, {0, 10});
  Lin(Layer, {0, 10}, {0, 0});
  // Five lines go in and four stay. The last one carries number 2, so the repeated side has split
  // the outline into two chains and the result is false.
  EXPECT_FALSE(ChainContours(&Layer, out));
  EXPECT_EQ(Layer.Count(), 4);
  EXPECT_EQ(Layer.Last()->inkont, 2);
}

TEST_F(TContourChainTest, IndexedChainingGivesThePlainResult) {
  std::mt19937 rng(7);
  auto build = [&](TOblBufer& l) {
    std::vector<LIN> segs;
    const int n = 300;
    for (int k = 0; k < n; ++k) {
      // The radius steps through 100, 101 and 102, so neighbouring segments are not collinear and
      // cannot merge. Since 300 % 3 is 0, at(300) falls on at(0) and the ring closes. Every second
      // segment is given backwards.
      auto at = [&](int j) { return PntPoUglu({0, 0}, 2 * Pi * j / n, 100 + (j % 3)); };
      segs.push_back(k % 2 ? LIN::Of(at(k), at(k + 1)) : LIN::Of(at(k + 1), at(k)));
    }
    for (int k = 0; k < 40; ++k)
      segs.push_back(LIN{double(k), 500, double(k) + 1, 500}); // collinear run
    // Each piece covers one unit in x and the next starts two units further on, so none of them
    // touch.
    for (int k = 0; k < 20; ++k)
      segs.push_back(LIN{double(k * 3), 600, double(k * 3) + 1, 601}); // loose pieces
    std::shuffle(segs.begin(), segs.end(), rng);
    for (const LIN& s : segs)
      Lin(l, s.pl1(), s.pl2());
  };
  build(Layer);
  // The shuffle draws from rng, so the same seed is needed again for Target to receive the
  // segments in the same order as Layer.
  rng.seed(7);
  build(Target);
  TElement *o1 = nullptr, *o2 = nullptr;
  EXPECT_EQ(ChainContours(&Layer, o1), ChainContoursPlain(&Target, o2));
  EXPECT_EQ(Dump(Layer), Dump(Target));
  // The out elements belong to different layers, so their positions are compared and not the
  // pointers.
  EXPECT_EQ(Layer.IndexOf(o1), Target.IndexOf(o2));
}

// ---- the turn about an axis ----

TEST_F(TContourChainTest, TurnAboutAnAxisInThePlane) {
  const Pnt a1{0, 0}, a2{1, 0};
  Lin(Layer, {2, 4}, {6, 8});
  // Turning about the x axis by 60 degrees and looking along z multiplies y by cos(60°) = 0.5: (2,
  // 4) goes to (2, 2) and (6, 8) to (6, 4). The source layer keeps its line.
  RotateSelectionAboutAxis(&Target, &Layer, a1, a2, Pi / 3);
  ASSERT_EQ(Target.Count(), 1);
  EXPECT_TRUE(SameLine(L(Target.Items(0)), {2, 2, 6, 4}));
  EXPECT_EQ(Layer.Count(), 1);

  Target.AllClear();
  Layer.AllClear();
  Dug(Layer, {10, 0}, {0, 10}, {0, 0}, true);
  RotateSelectionAboutAxis(&Target, &Layer, a1, a2, Pi / 3);
  // A turned arc is no longer circular, so it comes back as a run of eight pieces. The last must
  // end at (0, 5), the image of (0, 10).
  EXPECT_EQ(Target.Count(), 8);
  EXPECT_TRUE(RawnyPnt(L(Target.Last()).pl2(), {0, 5}));

  Target.AllClear();
  Layer.AllClear();
  Okr(Layer, {0, 0}, 4);
  RotateSelectionAboutAxis(&Target, &Layer, a1, a2, Pi / 3);
  // The circle of radius 4 becomes an ellipse with half-axes 4 and 2, built from 14 arcs. Both
  // ends of each arc must satisfy x²/16 + y²/4 = 1.
  ASSERT_EQ(Target.Count(), 14);
  for (int32_t i = 0; i < Target.Count(); ++i) {
    ASSERT_EQ(Target.Items(i)->nom, KindDug);
    const DUGA& d = static_cast<TDug*>(Target.Items(i))->Tdu;
    for (const Pnt& p : {d.pl1(), d.pl2()})
      EXPECT_NEAR(p.xp * p.xp / 16 + p.yp * p.yp / 4, 1, 1e-9);
  }
  Target.AllClear();
  Layer.AllClear();
  Okr(Layer, {0, 0}, 0.5);
  RotateSelectionAboutAxis(&Target, &Layer, a1, a2, Pi / 3);
  // The number of pieces depends on the size: a circle of radius 0.5 needs only two.
  EXPECT_EQ(Target.Count(), 2);

  // A quarter turn collapses onto the axis: lines across it vanish.
  Target.AllClear();
  Layer.AllClear();
  // With cos(90°) = 0 both ends fall on (3, 0), and a line without length is not added. The second
  // line lies on the axis and stays as it is.
  Lin(Layer, {3, -2}, {3, 2});
  Lin(Layer, {0, 0}, {5, 0});
  RotateSelectionAboutAxis(&Target, &Layer, a1, a2, Pi / 2);
  ASSERT_EQ(Target.Count(), 1);
  EXPECT_TRUE(SameLine(L(Target.Items(0)), {0, 0, 5, 0}));
}

TEST_F(TContourChainTest, TurnEntersBlocksAndRebuildsHatches) {
  TBlock* b = NewBlock(&Layer, "B", false);
  ASSERT_NE(b, nullptr);
  Lin(*b->Structur, {0, 2}, {4, 2});
  TStrih* h = NewStrih(&Layer, Cl, 1, 2, 45);
  Lin(*h->Structur, {0, 0}, {0, 4}, LineTypeAuxiliary);
  // No structure may be current when the turn starts, whatever creating the block and the hatch
  // has left there.
  Gpr().TekStructur = nullptr;
  RotateSelectionAboutAxis(&Target, &Layer, {0, 0}, {1, 0}, Pi / 3);
  // The block is dissolved: its line arrives directly in Target with y halved from 2 to 1. The
  // hatch stays a hatch, and its own line shrinks from 4 to 2.
  ASSERT_EQ(Target.Count(), 2);
  EXPECT_TRUE(SameLine(L(Target.Items(0)), {0, 1, 4, 1}));
  ASSERT_EQ(Target.Items(1)->nom, KindStrih);
  auto* c = static_cast<TStrih*>(Target.Items(1));
  ASSERT_EQ(c->Structur->Count(), 1);
  EXPECT_TRUE(SameLine(L(c->Structur->Items(0)), {0, 0, 0, 2}));
}

// ---- duplicates and length ----

TEST_F(TContourChainTest, DuplicatesMergeIntoTheEarlierSegment) {
  for (auto remove : {&DeleteDuplicateElements, &DeleteDuplicateElementsPlain}) {
    Layer.AllClear();
    Lin(Layer, {0, 0}, {10, 0});
    Lin(Layer, {4, 0}, {6, 0});
    Lin(Layer, {8, 0}, {14, 0});
    Lin(Layer, {0, 5}, {3, 5});
    Lin(Layer, {0, 9}, {1, 9}, LineTypeAuxiliary);
    // A zero-length segment (as files may hold) is dropped too.
    Layer.Add(std::make_unique<TLin>(Cl, 1, 0, 0, -1, LIN{7, 7, 7, 7}));
    remove(&Layer);
    // The piece from 4 to 6 lies inside the first line and the one from 8 to 14 overlaps its end,
    // so together they give 0 to 14 in the first place. The auxiliary line goes as well, which
    // leaves two of six.
    ASSERT_EQ(Layer.Count(), 2);
    EXPECT_TRUE(SameLine(L(Layer.Items(0)), {0, 0, 14, 0}));
    EXPECT_TRUE(SameLine(L(Layer.Items(1)), {0, 5, 3, 5}));
  }
  // A longer line after a shorter one takes it over; identical lines keep
  // one; auxiliary elements inside blocks go too.
  Layer.AllClear();
  Lin(Layer, {4, 0}, {6, 0});
  Lin(Layer, {0, 0}, {10, 0});
  Lin(Layer, {0, 3}, {5, 3});
  // The same line with its ends swapped still counts as a duplicate.
  Lin(Layer, {5, 3}, {0, 3});
  TBlock* b = NewBlock(&Layer, "B", false);
  Lin(*b->Structur, {0, 9}, {1, 9}, LineTypeAuxiliary);
  Lin(*b->Structur, {0, 8}, {1, 8});
  Gpr().TekStructur = nullptr;
  DeleteDuplicateElements(&Layer);
  // Two lines and the block remain on the layer; the block then holds only its ordinary line.
  ASSERT_EQ(Layer.Count(), 3);
  EXPECT_TRUE(SameLine(L(Layer.Items(0)), {0, 0, 10, 0}));
  EXPECT_TRUE(SameLine(L(Layer.Items(1)), {0, 3, 5, 3}));
  EXPECT_EQ(b->Structur->Count(), 1);
}

TEST_F(TContourChainTest, IndexedDuplicateRemovalGivesThePlainResult) {
  std::mt19937 rng(3);
  auto build = [&](TOblBufer& l) {
    std::uniform_int_distribution<int> pos(0, 40), row(0, 6), kind(0, 3);
    for (int k = 0; k < 400; ++k) {
      // Starts of 0 to 40, lengths of 1 to 7 and only seven rows make the 400 lines overlap often,
      // horizontally, vertically and on the diagonals y = x + r.
      const double a = pos(rng), b = a + 1 + pos(rng) % 7, r = row(rng);
      switch (kind(rng)) {
      case 0: Lin(l, {a, r}, {b, r}); break;
      case 1: Lin(l, {r, a}, {r, b}); break;
      case 2: Lin(l, {a, a + r}, {b, b + r}); break;
      default: Lin(l, {b, r}, {a, r}); break;
      }
    }
  };
  build(Layer);
  // The distributions are created inside build, so resetting the generator is enough to repeat the
  // same lines.
  rng.seed(3);
  build(Target);
  DeleteDuplicateElements(&Layer);
  DeleteDuplicateElementsPlain(&Target);
  // Without this check, two removals that did nothing would also compare as equal.
  EXPECT_LT(Layer.Count(), 400);
  EXPECT_EQ(Dump(Layer), Dump(Target));
}

TEST_F(TContourChainTest, LengthOfLinesCirclesAndArcs) {
  EXPECT_EQ(GetElementsLength(&Layer, false), 0);
  Lin(Layer, {0, 0}, {3, 4});
  Okr(Layer, {0, 0}, 1);
  Dug(Layer, {2, 0}, {0, 2}, {0, 0}, true);
  ASSERT_TRUE(NewTextEl(&Layer, Cl, 75, 0, 5, 1, 0, 0, {0, 0}, "abc"));
  // The line gives 5, the circle 2 * Pi and the quarter arc of radius 2 gives Pi. The text adds
  // nothing.
  EXPECT_NEAR(GetElementsLength(&Layer, false), 5 + 3 * Pi, 1e-9);
  // With true as the second argument only elements marked by jrk count, here the circle alone.
  Layer.Items(1)->jrk = true;
  EXPECT_NEAR(GetElementsLength(&Layer, true), 2 * Pi, 1e-9);
  // Reached through the services that the start-up registers.
  EXPECT_NEAR(ContourServices2D().GetElementsLength(&Layer, true), 2 * Pi, 1e-9);
}

} // namespace
