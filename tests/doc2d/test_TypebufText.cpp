// Text line elements with the real text engine behind them.
#include <gtest/gtest.h>

#include <numbers>

#include "Doc2DTestSupport.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "platform/Classes.h"

namespace orv::test {
namespace {

class TypebufTextTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    InitTypebuf();
  }
  void TearDown() override {
    Layer.AllClear();
    InitTypebuf();
    TDoc2DTest::TearDown();
  }
  // NewTextEl takes the angle before the height, the reverse of this helper. The returned pointer
  // belongs to Layer and is valid until AllClear in TearDown.
  TText* Add(double hsim, double sug = 1, double angle = 0, const std::string& s = "ABC", Pnt at = {0, 0}) {
    EXPECT_TRUE(NewTextEl(&Layer, TPColor{}, 0, angle, hsim, sug, 0, 0, at, s));
    return dynamic_cast<TText*>(Layer.Last());
  }
  TOblBufer Layer{1};
};

TEST_F(TypebufTextTest, NewTextElNormalisesHeightSlantAndWidthFactor) {
  // 2147483648 is one more than a signed 32-bit integer holds and is replaced by height 5, while
  // 2147483647 is kept.
  EXPECT_EQ(Add(2147483648.0)->Tte.hsim, 5);
  EXPECT_EQ(Add(2147483647.0)->Tte.hsim, 2147483647.0);
  // A width factor as small as 0.0009 is replaced by 1, but a negative one keeps its sign.
  EXPECT_EQ(Add(5, 0.0009)->Tte.sug, 1);
  EXPECT_EQ(Add(5, -1)->Tte.sug, -1);
  TText* t = Add(5);
  // The slant was passed as 0 and is stored as 90, which is upright.
  EXPECT_EQ(t->Tte.naksim, 90);
  EXPECT_EQ(t->Tte.kolsim, 3);
  EXPECT_EQ(t->tipl, 1);
  EXPECT_EQ(t->tolst, -1);
  EXPECT_FALSE(NewTextEl(&Layer, TPColor{}, 0, 0, 5, 1, 0, 0, {0, 0}, ""));
  EXPECT_FALSE(NewTextEl(&Layer, TPColor{}, 0, 0, 5, 1, 0, 0, {std::nan(""), 0}, "A"));
  // Four calls of Add and the direct count make five; the empty text and the NaN position must
  // leave nothing behind in the layer.
  EXPECT_EQ(Layer.Count(), 5);
}

TEST_F(TypebufTextTest, EndPointFollowsTheAngle) {
  TText* t = Add(5, 1, std::numbers::pi / 2);
  ASSERT_GT(t->Tte.dlina, 0);
  // In floating point the cosine of pi / 2 is about 6e-17, not 0, so the exact comparison demands
  // that this remainder does not reach the end point.
  EXPECT_EQ(t->Tte.tk.xp, 0);
  EXPECT_DOUBLE_EQ(t->Tte.tk.yp, t->Tte.dlina);
}

TEST_F(TypebufTextTest, LineTypeChangesFollowTheHeight) {
  // The size of the height decides, not its sign: at -8 and 7 type 1 is taken, at 6.9 and 5 it is
  // refused, and type 2 goes the other way round.
  struct Case {
    double h;
    int32_t tl;
    bool taken;
  } cases[] = {{-8, 1, true}, {-8, 2, false}, {6.9, 2, true}, {6.9, 1, false}, {7, 1, true}, {5, 1, false}};
  for (const Case& c : cases) {
    TText* t = Add(c.h);
    EXPECT_EQ(t->NewTL_Color(c.tl, TPColor{0x00FF00, false}), c.taken) << c.h << " " << c.tl;
    // A refused line type refuses the colour given with it too, so the colour stays 0.
    EXPECT_EQ(t->ColorEl.Color, c.taken ? 0x00FF00u : 0u);
    // Line type -1 asks for a colour change alone, which does not depend on the height.
    EXPECT_TRUE(t->NewTL_Color(-1, TPColor{0x0000FF, false}));
  }
}

TEST_F(TypebufTextTest, FindMeasuresToTheFrame) {
  TText* t = Add(10);
  const double mid = t->Tte.dlina / 2;
  int32_t index = 0;
  Pnt nearest{5, 5};
  // Starting from -1 shows that Find writes the distance itself.
  double dist = -1;
  t->Find(TKindSet{}, {mid, 13}, index, nearest, dist);
  // The frame reaches from y 0 to the height 10, so y 13 lies 3 above it and y -2 lies 2 below.
  EXPECT_NEAR(dist, 3, 1e-9);
  t->Find(TKindSet{}, {mid, 4}, index, nearest, dist);
  EXPECT_EQ(dist, 0);
  EXPECT_EQ(nearest.xp, 0);
  EXPECT_EQ(nearest.yp, 0);
  t->Find(TKindSet{}, {mid, -2}, index, nearest, dist);
  EXPECT_NEAR(dist, 2, 1e-9);
}

TEST_F(TypebufTextTest, WindowBoxAndSnapOfATextUseItsStart) {
  TText* t = Add(10, 1, 0, "ABC", {2, 3});
  bool us = false;
  // The window's corner falls exactly on the text's start, and touching is enough.
  t->Inokno({0, 0}, {2, 3}, 1, us);
  EXPECT_TRUE(us);
  // The start at x 2 lies left of 2.5, so the window misses it however far it reaches to the
  // right.
  t->Inokno({2.5, 0}, {100, 100}, 2, us);
  EXPECT_FALSE(us);
  Pnt lo, hi;
  t->Gabarit(lo, hi);
  EXPECT_DOUBLE_EQ(lo.xp, 2);
  EXPECT_DOUBLE_EQ(hi.yp, 13);
  EXPECT_NEAR(hi.xp, 2 + t->Tte.dlina, 1e-9);
  std::vector<std::pair<Pnt, int32_t>> offered;
  SnapRasterHook() = [&](const Pnt& p, int32_t k) { offered.emplace_back(p, k); };
  t->DaiPnt(2);
  // The hook refers to the local vector, so it must be removed before the test returns.
  SnapRasterHook() = nullptr;
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].second, 5);
  // The start x 2 is divided by the argument 2 of DaiPnt.
  EXPECT_DOUBLE_EQ(offered[0].first.xp, 1);
}

TEST_F(TypebufTextTest, AffinKeepsTheTextSize) {
  TText* t = Add(7);
  t->Affin(true, std::numbers::pi / 2, 0, 0, 2, {0, 0}, true);
  ASSERT_EQ(Layer.Count(), 2);
  auto* n = dynamic_cast<TText*>(Layer.Items(1));
  ASSERT_NE(n, nullptr);
  // The factor 2 does not double the height to 14; only the angle is taken over.
  EXPECT_EQ(n->Tte.hsim, 7);
  EXPECT_NEAR(n->Tte.nakstr, std::numbers::pi / 2, 1e-9);
}

TEST_F(TypebufTextTest, MirrorAlongAHorizontalLineKeepsTheTextReadable) {
  TText* t = Add(10);
  t->Summet(true, LIN{0, 0, 10, 0}, true);
  ASSERT_EQ(Layer.Count(), 2);
  auto* n = dynamic_cast<TText*>(Layer.Items(1));
  ASSERT_NE(n, nullptr);
  EXPECT_NEAR(n->Tte.nakstr, 0, 1e-9);
  EXPECT_NEAR(n->Tte.tp.xp, 0, 1e-9);
  // The mirror image fills y -10 to 0. Keeping the start at y 0 would turn the letters over, so
  // the new text starts at the lower edge with angle 0.
  EXPECT_NEAR(n->Tte.tp.yp, -10, 1e-9);
}

TEST_F(TypebufTextTest, ReplaceTextIgnoresCaseAndIsOneUndoStep) {
  auto doc = NewOknObl();
  TOblBufer* layer = doc->TekBufer();
  ASSERT_TRUE(NewTextEl(layer, TPColor{}, 0, 0, 5, 1, 0, 0, {0, 0}, "x"));
  ASSERT_TRUE(NewTextEl(layer, TPColor{}, 0, 0, 5, 1, 0, 0, {1, 2}, "Вал и вал"));
  TElement* old = layer->Items(1);
  TReplaceTextData data;
  data.FindText = "ВАЛ";
  data.ReplaceText = "ось";
  data.Undo = &doc->OblOtkat;
  // With false the call only notes what it would write; the element in the layer stays the same
  // object.
  old->ReplaceText(data, false);
  // Both occurrences in the one element count as a single result.
  ASSERT_EQ(data.ReplaceCount(), 1);
  EXPECT_EQ(data.FResults[0]->New, "ось и ось");
  EXPECT_EQ(layer->Items(1), old);

  old->ReplaceText(data, true);
  // Results add up over the calls, because the same data object is passed again.
  EXPECT_EQ(data.ReplaceCount(), 2);
  auto* now = dynamic_cast<TText*>(layer->Items(1));
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, old);
  EXPECT_EQ(now->Tte.txt, "ось и ось");
  EXPECT_DOUBLE_EQ(now->Tte.tp.yp, 2);
  doc->OblOtkat.Get();
  EXPECT_EQ(layer->Count(), 2);
  // The undo record kept the replaced element, so the very same object returns to its place.
  EXPECT_EQ(layer->Items(1), old);
  doc.reset();
}

TEST_F(TypebufTextTest, TextRecordLength) {
  TText* t = Add(5);
  TMemoryStream ms;
  TOvStreamWrapper w(&ms);
  t->SaveToFile(w);
  // The record is pinned at 6 + 5 + 327 = 338 bytes; a field added to it or widened breaks this.
  ASSERT_EQ(ms.Bytes().size(), 6u + 5u + 327u);
  EXPECT_EQ(ms.Bytes()[0], 25);
  EXPECT_EQ(ms.Bytes()[2], 80);
}

} // namespace
} // namespace orv::test
