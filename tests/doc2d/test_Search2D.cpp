// The element searches of layers, views and documents: kind sets, layer 0,
// ortho, snap points, crossings, and the view and document searches with
// their units and the state they leave.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Doc2DTestSupport.h"
#include "doc2d/Search2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace {

using namespace orv;

// Builds small layers with known geometry and checks which element, distance and point the element
// searches report, from one layer up to views and whole documents. The fixture opens a document,
// and the tests reach its layers through the shared state of Gpr(). NewBlock and NewStrih leave
// their inner list in Gpr().TekStructur, so a line added there straight afterwards becomes part of
// the structure. Results come back in a Primitiv, and several tests also check the flags that a
// search leaves in Gpr().
class TSearch2DTest : public orv::test::TDoc2DTest {
public:
  void SetUp() override {
    TDoc2DTest::SetUp();
    Gpr().NeRisovat = true;
    Okn = std::make_unique<TOblOkn>("", 1);
  }
  void TearDown() override {
    // The document goes before the base fixture is torn down, the reverse of the order in SetUp.
    Okn.reset();
    TDoc2DTest::TearDown();
  }
  // Reads the globals on each call, so the result follows a change of the current layer.
  TOblBufer* Cur() { return Gpr().TablSloev[Gpr().TekSloy]; }
  // NewLin appends, so Last() is the line just made and the cast holds. The pointer is borrowed
  // from the layer; tests use it to set flags or geometry afterwards.
  TLin* Line(TOblBufer* l, const LIN& g, uint16_t tl = 1) {
    NewLin(l, TPColor{}, tl, 0, 0, -1, g);
    return static_cast<TLin*>(l->Last());
  }
  std::unique_ptr<TOblOkn> Okn;
};

void ExpectPnt(const Pnt& p, double x, double y, double eps = 1e-9) {
  EXPECT_NEAR(p.xp, x, eps);
  EXPECT_NEAR(p.yp, y, eps);
}

// ---- kind sets ----

TEST_F(TSearch2DTest, KindSetsChooseTheCandidates) {
  // One row: Build fills the emptied layer, then a search at P with Kinds must give the values
  // below. With Npr 0 nothing may be found, and the remaining values are not compared.
  struct TCase {
    std::string Name;
    std::function<void(TSearch2DTest&, TOblBufer*)> Build;
    TKindSet Kinds;
    Pnt P;
    uint8_t Npr;
    double Min;
    bool InInner; // the record names the inner list of the first element
    // Position in the list that InInner selects, not always in the layer.
    int32_t Adres;
    // Kind of the structure when the record names the structure, 0 when it names a plain element
    // or the inner line itself.
    uint8_t Ins;
  };
  // The hatch square is element 0 and the line x = 20 is element 1. From (5, 5) the line is 15
  // away, while the hatch contains the point and so counts as distance 0.
  auto hatchAndLine = [](TSearch2DTest& t, TOblBufer* l) {
    NewStrih(l, TPColor{}, 1, 3, 45);
    NewRect(Gpr().TekStructur, TPColor{}, 10, {0, 0}, {10, 10});
    t.Line(l, {20, 0, 20, 10});
  };
  // The block's line lies on y = 0, the free line on y = 3. From (5, 1) they are 1 and 2 away.
  // From (5, 2.9) the free line is only 0.1 away, so a result of 2.9 proves that kind 15 ignored
  // it.
  auto blockAndLine = [](TSearch2DTest& t, TOblBufer* l) {
    NewBlock(l, "Б", false);
    t.Line(Gpr().TekStructur, {0, 0, 10, 0});
    t.Line(l, {0, 3, 10, 3});
  };
  // The type 2 line is the nearer one, 1 against 2, so skipping it moves the answer from element 0
  // to element 1.
  auto typedLines = [](TSearch2DTest& t, TOblBufer* l) {
    t.Line(l, {0, 1, 10, 1}, 2);
    t.Line(l, {0, 2, 10, 2}, 1);
  };
  // Only the farther line is highlighted, so the nearer one must be passed over when bit 115 is
  // set.
  auto highlighted = [](TSearch2DTest& t, TOblBufer* l) {
    t.Line(l, {0, 1, 10, 1});
    t.Line(l, {0, 2, 10, 2})->jrk = true;
  };
  // Rows with {1} and {1, 15} hit the same line at the same distance; the added 15 changes only
  // what the record names, the inner line or the block around it.
  const std::vector<TCase> cases = {
      {"{0} skips the hatch", hatchAndLine, {0}, {5, 5}, KindLin, 15, false, 1, 0},
      {"{6} finds the hatch inside", hatchAndLine, {6}, {5, 5}, KindStrih, 0, false, 0, KindStrih},
      {"{1} finds the line inside the block", blockAndLine, {1}, {5, 1}, KindLin, 1, true, 0, 0},
      {"{1, 15} names the block", blockAndLine, {1, 15}, {5, 1}, KindLin, 1, false, 0, KindBlock},
      {"{0} names the top-level element", blockAndLine, {0}, {5, 1}, KindLin, 1, false, 0, KindBlock},
      {"{15} only inside blocks", blockAndLine, {15}, {5, 2.9}, KindLin, 2.9, false, 0, KindBlock},
      {"{2} finds no line", blockAndLine, {2}, {5, 1}, 0, 0, false, 0, 0},
      {"bit 60 skips line type 2", typedLines, {1, 60}, {5, 0}, KindLin, 2, false, 1, 0},
      {"without bit 60 type 2 counts", typedLines, {1}, {5, 0}, KindLin, 1, false, 0, 0},
      {"bit 115 skips the unhighlighted", highlighted, {1, 115}, {5, 0}, KindLin, 2, false, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOblBufer* l = Cur();
    // The rows share one layer, and the expected positions count from an empty one.
    l->AllClear();
    c.Build(*this, l);
    Primitiv lod;
    FindNearestElement(l, c.Kinds, c.P, lod);
    ASSERT_EQ(lod.npr, c.Npr);
    if (c.Npr == 0) continue;
    EXPECT_NEAR(lod.MIN, c.Min, 1e-9);
    EXPECT_EQ(lod.OblAdres, c.InInner ? l->First()->InnerLayer() : l);
    EXPECT_EQ(lod.adres, c.Adres);
    EXPECT_EQ(lod.ins, c.Ins);
  }
}

TEST_F(TSearch2DTest, HiddenElementsFrameAndTiesFollowTheLayerOrder) {
  TOblBufer* l = Cur();
  // The hidden line would win at distance 1. The other two both lie at 2, so element 1 must beat
  // element 2.
  Line(l, {0, 1, 10, 1})->TmpNotWidim = true;
  Line(l, {0, -2, 10, -2});
  Line(l, {0, 2, 10, 2});
  Primitiv lod;
  FindNearestElement(l, {1}, {5, 0}, lod);
  EXPECT_EQ(lod.adres, 1) << "hidden never found; of two at the same distance the earlier";
  // The frame block is skipped under the furniture flag only.
  l->AllClear();
  NewBlock(l, "$$$Ramka", true);
  Line(Gpr().TekStructur, {0, 0, 10, 0});
  Line(l, {0, 5, 10, 5});
  FindElementAtPoint({0}, {5, 0.5}, false, lod);
  EXPECT_EQ(lod.adres, 1);
  FindNearestElement(l, {0}, {5, 0.5}, lod);
  EXPECT_EQ(lod.OblAdres, l);
  EXPECT_EQ(lod.adres, 0);
  // The excluded element is never returned.
  FindOtherElementAtPoint(l, 1, {1}, lod, false, {5, 4});
  EXPECT_EQ(lod.npr, 0);
  ExpectPnt(lod.pl, 5, 4);
}

TEST_F(TSearch2DTest, LayerZeroWinsOnlyWhenClearlyNearer) {
  Line(Cur(), {0, 2, 10, 2});
  // Here layer 0 is nearer by 0.0005 and still loses to the working layer; at 1.998 its lead is
  // 0.002 and it wins.
  TLin* aux = Line(Gpr().TablSloev[0], {0, -1.9995, 10, -1.9995});
  Primitiv lod;
  FindElementAtPoint({1}, {5, 0}, true, lod);
  EXPECT_EQ(lod.nomsl, Gpr().TekSloy);
  EXPECT_NEAR(lod.MIN, 2, 1e-9);
  aux->Tli = LIN{0, -1.998, 10, -1.998};
  // Tli was written directly, so the layer has to be told that the geometry of element 0 changed.
  Gpr().TablSloev[0]->ElementChanged(0);
  FindElementAtPoint({1}, {5, 0}, true, lod);
  EXPECT_EQ(lod.nomsl, 0);
  EXPECT_NEAR(lod.MIN, 1.998, 1e-9);
  EXPECT_EQ(lod.nomerwid, 1);
  EXPECT_EQ(lod.mstbw, 1);
}

TEST_F(TSearch2DTest, OrthoTakesTheCrossingWithTheReferenceLine) {
  Gpr().EsOrto = true;
  Gpr().OrtoZona = 7;
  Pnt p2{12, 0.3};
  // The nearly level step to (12, 0.3) leaves a horizontal reference line through the origin.
  OrtoPnt({0, 0}, p2);
  ASSERT_TRUE(Gpr().EstOpornLin);
  Line(Cur(), {10, -5, 10, 5});
  Primitiv lod;
  FindElementAtPoint({1}, {9.5, 3}, false, lod);
  ASSERT_EQ(lod.npr, KindLin);
  ExpectPnt(lod.pl, 10, 0);
  // The line is only 0.5 from the pick, but the expected 2 matches the gap from the crossing at x
  // = 10 to the x = 12 given to OrtoPnt.
  EXPECT_NEAR(lod.MIN, 2, 1e-9);
  // A search uses the reference line up, which is why the identical call below gives another
  // point.
  EXPECT_FALSE(Gpr().EstOpornLin);
  // Without the reference line the nearest point stays.
  FindElementAtPoint({1}, {9.5, 3}, false, lod);
  ExpectPnt(lod.pl, 10, 3);
}

TEST_F(TSearch2DTest, SnapPointsByKind) {
  TOblBufer* l = Cur();
  Line(l, {0, 0, 10, 0});
  Pnt res;
  ASSERT_TRUE(FindSnapPoint(l, {9, 1}, res, 2, true, true));
  ExpectPnt(res, 10, 0);
  // The same pick with the last argument false gives the other end. That fits ends measured at
  // scale 2, at 0 and 20: from x = 9 the first is the nearer.
  ASSERT_TRUE(FindSnapPoint(l, {9, 1}, res, 2, true, false));
  ExpectPnt(res, 0, 0);
  // A circle always offers its centre; a line longer than 1e6 no midpoint.
  l->AllClear();
  NewOkr(l, TPColor{}, 1, -1, OKR{50, 50, 5});
  // The midpoint would be (1, 0), right beside the pick. As it is not offered and the ends are
  // about 1e6 away, the circle's centre wins from about 69.
  Line(l, {-1e6, 0, 1e6 + 2, 0});
  ASSERT_TRUE(FindSnapPoint(l, {1, 1}, res, 1, false, true));
  ExpectPnt(res, 50, 50);
  // A layer that offers no point reports none (not the origin).
  l->AllClear();
  NewBlock(l, "Б", false);
  // A marker value: it must survive a search that returns false.
  res = {7, 7};
  EXPECT_FALSE(FindSnapPoint(l, {1, 1}, res, 1, true, true));
  ExpectPnt(res, 7, 7);
}

TEST_F(TSearch2DTest, IntersectionPointNearestToThePick) {
  Line(Cur(), {0, 0, 10, 10});
  Pnt res;
  // Starts as true, so the check below proves that the search wrote false.
  bool found = true;
  FindIntersectionPoint({4, 4.2}, res, found);
  EXPECT_FALSE(found) << "a single line crosses nothing";
  ExpectPnt(res, 4, 4.2);
  Line(Cur(), {0, 10, 10, 0});
  FindIntersectionPoint({4, 4.2}, res, found);
  EXPECT_TRUE(found);
  ExpectPnt(res, 5, 5);
  // A crossing in another view is measured in the current view's units.
  TOblWid* v2 = Okn->AddWid(2);
  // At scale 2 the line y = 1 lies on y = 2 in the current view and meets the diagonal y = x at
  // (2, 2); unconverted, the crossing would be (1, 1).
  Line(v2->Items(1), {0, 1, 10, 1});
  FindIntersectionPoint({2.2, 2}, res, found);
  EXPECT_TRUE(found);
  ExpectPnt(res, 2, 2);
}

TEST_F(TSearch2DTest, FindKindInListAndFindStructElement) {
  TOblBufer* l = Cur();
  TBlock* b = NewBlock(l, "Б", false);
  Line(Gpr().TekStructur, {0, 0, 10, 0});
  Line(l, {0, 3, 10, 3});
  Primitiv lod = Primitiv{};
  lod.MIN = FarDistance;
  FindKindInList(l, {1}, {5, 1}, lod);
  EXPECT_EQ(lod.ins, KindBlock);
  EXPECT_EQ(lod.adres, 0);
  EXPECT_EQ(lod.npr, KindLin);
  // The record still holds distance 1 from the call above, and the farther 2.8 replaces it. The
  // free line, 0.2 away, does not count for kind 15.
  FindKindInList(l, {15}, {5, 2.8}, lod);
  EXPECT_EQ(lod.npr, KindBlock) << "the block itself";
  EXPECT_NEAR(lod.MIN, 2.8, 1e-9);

  TOblBufer* inner = nullptr;
  int32_t first = 0;
  ASSERT_TRUE(FindStructElement(l, {5, 1}, {0}, lod, &inner, &first));
  EXPECT_EQ(lod.npr, KindBlock);
  EXPECT_EQ(lod.ins, KindBlock);
  EXPECT_EQ(inner, b->InnerLayer());
  // With the block hidden, the free line at position 1 is the only candidate left.
  b->TmpNotWidim = true;
  ASSERT_TRUE(FindStructElement(l, {5, 1}, {0}, lod));
  EXPECT_EQ(lod.adres, 1);
}

// ---- views and documents ----

TEST_F(TSearch2DTest, DocumentSearchConvertsToTheCurrentView) {
  TOblWid* v2 = Okn->AddWid(2);
  Line(v2->Items(1), {0, 0, 10, 0});
  // Set by hand to show that the document search clears it.
  Gpr().EstOpornLin = true;
  Primitiv lod;
  // In the current view the line runs to (20, 0), and the pick is 1 away from it, not the 0.5
  // measured in the units of view 2.
  Okn->FindPrmAll({1}, {10, 1}, false, lod);
  ASSERT_EQ(lod.npr, KindLin);
  ExpectPnt(lod.pl, 10, 0);
  EXPECT_NEAR(lod.MIN, 1, 1e-9);
  ExpectPnt(lod.L.pl1(), 0, 0);
  ExpectPnt(lod.L.pl2(), 20, 0);
  EXPECT_EQ(lod.mstbw, 2);
  EXPECT_EQ(lod.nomerwid, 2);
  EXPECT_FALSE(Gpr().IdetPoisk);
  EXPECT_FALSE(Gpr().EstOpornLin);

  // Views of different scales compete in the current view's units: 1.5
  // here beats 1 view unit (2 here) of the view at scale 2.
  Line(Cur(), {0, 3.5, 10, 3.5});
  Okn->FindPrm({1}, {5, 2}, lod);
  EXPECT_EQ(lod.nomerwid, 1);
  EXPECT_NEAR(lod.MIN, 1.5, 1e-9);
  // FindStrPrm converts the point and the distance.
  Okn->FindStrPrm({0}, {10, 1}, lod);
  EXPECT_EQ(lod.nomerwid, 2);
  ExpectPnt(lod.pl, 10, 0);
}

TEST_F(TSearch2DTest, ViewSearchLimitsThePickDistance) {
  Gpr().KFokno = 1, Gpr().PixMMX = 4, Gpr().TekMstb = 1; // 20 pixels: 5 units
  TOblWid* v = Okn->TekView();
  // At 6 units this line is outside the limit of 5, so nothing is found; the next one, at 4, is
  // inside.
  Line(Cur(), {0, 6, 10, 6});
  Primitiv lod;
  v->FindPrm({1}, {5, 0}, lod, true);
  EXPECT_EQ(lod.npr, 0);
  Line(Cur(), {0, -4, 10, -4});
  Gpr().EstOpornLin = true;
  v->FindPrm({1}, {5, 0}, lod, true);
  ASSERT_EQ(lod.npr, KindLin);
  EXPECT_NEAR(lod.MIN, 4, 1e-9);
  EXPECT_FALSE(Gpr().IdetPoisk);
  EXPECT_FALSE(Gpr().EstOpornLin);
  // Layer 0 only when no working layer has a candidate.
  Line(v->Items(0), {0, 1, 10, 1});
  v->FindPrmAllW({1}, {5, 0}, lod, true, false);
  EXPECT_EQ(lod.nomsl, 1);
  Cur()->AllClear();
  v->FindPrmAllW({1}, {5, 0}, lod, true, false);
  EXPECT_EQ(lod.nomsl, 0);
}

TEST_F(TSearch2DTest, FindPntKeepsTheOriginInTheCurrentViewsUnits) {
  Okn->SetNewMstb(2);
  ASSERT_EQ(Gpr().TekMstb, 2);
  Gpr().Xsk = 4, Gpr().Ysk = 6;
  Pnt pn;
  bool log = false;
  // The layer is empty, so the only point on offer is the origin, returned without scaling.
  Okn->FindPnt({4, 6}, pn, true, true, log);
  EXPECT_TRUE(log);
  ExpectPnt(pn, 4, 6);
  // A layer without points does not offer the drawing origin.
  NewBlock(Cur(), "Б", false);
  // The origin is moved away from the pick so that a false (0, 0) from the block would be nearer
  // and show up.
  Gpr().Xsk = 50, Gpr().Ysk = 50;
  Okn->FindPnt({1, 1}, pn, true, true, log);
  ExpectPnt(pn, 50, 50);
  // A point of the current view at scale 2 comes back in its own units.
  Line(Cur(), {0, 0, 10, 0});
  Okn->FindPnt({9.9, 0.1}, pn, true, false, log);
  ExpectPnt(pn, 10, 0);
}

// Counts the clears and keeps the points that the hook pushes. Clear also empties the list, so
// each gathering starts afresh.
class TTestRaster : public ISnapRaster2D {
public:
  void Clear() override { ++Clears, Points.clear(); }
  bool AutoCapture() const override { return Auto; }
  int Clears = 0;
  bool Auto = true;
  std::vector<Pnt> Points;
};

TEST_F(TSearch2DTest, SoberiPntFillsTheRasterOfTheActiveWindow) {
  Line(Cur(), {0, 0, 10, 0});
  Okn->SoberiPnt(); // no window: nothing happens
  TTestRaster raster;
  ActiveSnapRasterHook() = [&] { return &raster; };
  SnapRasterHook() = [&](const Pnt& p, int32_t) { raster.Points.push_back(p); };
  Okn->SoberiPnt();
  EXPECT_EQ(raster.Clears, 1);
  EXPECT_EQ(raster.Points.size(), 3u);
  raster.Auto = false;
  Okn->SoberiPnt();
  // Three points were held before this call and only Clear empties the list, so the raster was
  // cleared and nothing was added.
  EXPECT_TRUE(raster.Points.empty());
  // The hooks are global and capture the local raster by reference, so they must be reset before
  // it goes out of scope.
  ActiveSnapRasterHook() = nullptr;
  SnapRasterHook() = nullptr;
}

TEST_F(TSearch2DTest, ZaswetPrimitivHighlightsTheElementOrItsPart) {
  TOblBufer* l = Cur();
  TBlock* b = NewBlock(l, "Б", false);
  TLin* inner = Line(Gpr().TekStructur, {0, 0, 10, 0});
  Primitiv lod;
  FindNearestElement(l, {1, 15}, {5, 1}, lod);
  lod.nomerwid = 1;
  // The second argument chooses the whole element (true) or the part that was hit (false), the
  // third turns the highlight on or off.
  ZaswetPrimitiv(lod, false, true);
  EXPECT_TRUE(inner->jrk);
  EXPECT_FALSE(b->jrk);
  ZaswetPrimitiv(lod, false, false);
  EXPECT_FALSE(inner->jrk);
  ZaswetPrimitiv(lod, true, true);
  EXPECT_TRUE(b->jrk);
  Primitiv none;
  ZaswetPrimitiv(none, true, true); // nothing found: nothing happens
}

} // namespace
