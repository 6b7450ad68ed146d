// The spatial index of the layers gives the searches exactly the results of
// the plain scan: on a generated sheet with exact ties, before and after
// random edits and undos, and while it follows each edit.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Doc2DTestSupport.h"
#include "doc2d/Search2D.h"
#include "draw2d/Typebuf.Index.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace {

using namespace orv;

#if defined(__SANITIZE_ADDRESS__)
// Runs the same searches with the spatial index on and off and demands identical results, down to
// the last bit of each coordinate. The fixture fills one layer with random elements; Pick compares
// the two ways at a random point, and Edit changes the layer between picks. Further tests check
// when the index is rebuilt rather than updated, and which box an element gives it. Scale divides
// the number of elements and picks, so that the slower sanitizer builds do a tenth of the work.
constexpr int Scale = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
// The test of __has_feature sits in its own nested #if, because a preprocessor without it could
// not parse the call even behind a defined() check on the same line.
constexpr int Scale = 10;
#else
constexpr int Scale = 1;
#endif
#else
constexpr int Scale = 1;
#endif

class TSearch2DIndexTest : public orv::test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    Gpr().NeRisovat = true;
    Okn = std::make_unique<TOblOkn>("", 1);
    Layer = Gpr().TablSloev[Gpr().TekSloy];
  }
  void TearDown() override {
    // The switch is global and Pick turns it off and on, so it is restored here for the tests that
    // follow.
    SetSpatialIndexEnabled(true);
    Okn.reset();
    TDoc2DTest::TearDown();
  }

  // Gives 0 to n - 1. n must be at least 1, otherwise the range is empty and the distribution's
  // precondition is broken.
  int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Rng); }
  // Coordinates on a grid of halves, so that many distances tie exactly.
  double Grid(int n) { return Rand(2 * n) * 0.5; }
  TPColor Color() { return TPColor{0x10, false}; }

  // Appends one element of a random kind: three in ten are horizontal lines, the other seven cases
  // come up one time in ten each. The added 0.5 keeps line lengths between 0.5 and 5, never zero.
  void AddRandom() {
    const double x = Grid(100), y = Grid(100);
    switch (Rand(10)) {
    case 0:
    case 1:
    case 2: NewLin(Layer, Color(), 1 + Rand(3), 0, 0, -1, LIN{x, y, x + Grid(5) + 0.5, y}); break;
    case 3: NewLin(Layer, Color(), Rand(8) == 0 ? 10 : 1, 0, 0, -1, LIN{x, y, x, y + Grid(5) + 0.5}); break;
    case 4: NewOkr(Layer, Color(), 1, -1, OKR{x, y, 0.5 + Rand(4)}); break;
    case 5: {
      DUGA d;
      d.ORN = static_cast<uint8_t>(Rand(2));
      const double r = 1 + Rand(3);
      // The centre is (x, y), with one end to its right and the other above it; the random ORN
      // chooses the direction between them.
      d.SetPl3({x, y}), d.SetPl1({x + r, y}), d.SetPl2({x, y + r});
      NewDug(Layer, Color(), 1, 0, 0, -1, d);
      break;
    }
    case 6: NewTextEl(Layer, Color(), 75, 0, 2 + Rand(3), 1, 0, 0, {x, y}, "AB1"); break;
    case 7: {
      NewBlock(Layer, "Б", false);
      // Taken right after NewBlock, while it still names the list of this block.
      TOblBufer* inner = Gpr().TekStructur;
      for (int i = 0; i < 4; ++i)
        NewLin(inner, Color(), 1, 0, 0, -1, LIN{x + i, y, x + i, y + 1});
      break;
    }
    case 8: Layer->Add(std::make_unique<TPnt>(Color(), Pnt{x, y})); break;
    default: {
      NewStrih(Layer, Color(), 1, 3, 45);
      NewRect(Gpr().TekStructur, Color(), 10, {x, y}, {x + 2, y + 2});
      break;
    }
    }
  }

  void Build(int n) {
    for (int i = 0; i < n; ++i)
      AddRandom();
    NewRastr(Layer, {20, 20}, TBitmap2D(8, 8), 1, 1);
    // Every 17th element is highlighted and, from the sixth on, every 23rd is hidden, so that the
    // searches also have to filter candidates.
    for (int i = 0; i < Layer->Count(); i += 17)
      Layer->Items(i)->jrk = true;
    for (int i = 5; i < Layer->Count(); i += 23)
      Layer->Items(i)->TmpNotWidim = true;
  }

  // Compares doubles exactly, with no tolerance. When neither search found anything the other
  // fields are not compared. A failed ASSERT leaves only this function, so Pick has to ask for
  // failures itself.
  static void ExpectSame(const Primitiv& a, const Primitiv& b, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(a.npr, b.npr);
    if (a.npr == 0) return;
    EXPECT_EQ(a.ins, b.ins);
    EXPECT_EQ(a.OblAdres, b.OblAdres);
    EXPECT_EQ(a.adres, b.adres);
    EXPECT_EQ(a.adres_ins, b.adres_ins);
    EXPECT_EQ(a.adrsloy, b.adrsloy);
    EXPECT_EQ(a.nomsl, b.nomsl);
    EXPECT_EQ(a.tl, b.tl);
    EXPECT_EQ(a.jrk_swet, b.jrk_swet);
    EXPECT_EQ(a.pl.xp, b.pl.xp);
    EXPECT_EQ(a.pl.yp, b.pl.yp);
    EXPECT_EQ(a.MIN, b.MIN);
  }

  // One pick, with the index and without; false at the first difference.
  bool Pick(int n) {
    static const std::vector<TKindSet> kinds = {{0},    {0, 33}, {1}, {1, 15}, {1, 60},    {1, 115},
                                                {2, 3}, {5},     {6}, {15},    {0, 6, 17}, {4}};
    // One pick in four falls on steps of 0.01 from -25 to 174.99, partly outside the sheet. The
    // others fall on quarters from -5 to 104.75, where equal distances to elements on the half
    // grid are common.
    const Pnt P = Rand(4) == 0 ? Pnt{Rand(20000) * 0.01 - 25, Rand(20000) * 0.01 - 25}
                               : Pnt{Rand(440) * 0.25 - 5, Rand(440) * 0.25 - 5};
    const TKindSet& k = kinds[static_cast<size_t>(n) % kinds.size()];
    Primitiv a, b;
    SetSpatialIndexEnabled(true);
    FindNearestElement(Layer, k, P, a);
    SetSpatialIndexEnabled(false);
    FindNearestElement(Layer, k, P, b);
    ExpectSame(a, b, "pick " + std::to_string(n));
    if (n % 4 == 0) {
      const double scale = n % 8 == 0 ? 1 : 2;
      // Equal starting values, so a search that finds nothing and leaves its point alone still
      // compares equal.
      Pnt ra{-1, -1}, rb{-1, -1};
      SetSpatialIndexEnabled(true);
      const bool fa = FindSnapPoint(Layer, P, ra, scale, n % 3 != 0, n % 2 == 0);
      SetSpatialIndexEnabled(false);
      const bool fb = FindSnapPoint(Layer, P, rb, scale, n % 3 != 0, n % 2 == 0);
      EXPECT_EQ(fa, fb);
      EXPECT_EQ(ra.xp, rb.xp);
      EXPECT_EQ(ra.yp, rb.yp);
      SetSpatialIndexEnabled(true);
      // The records of the first search are reused; they were just compared, so both calls start
      // from matching results.
      FindStructElement(Layer, P, k, a);
      SetSpatialIndexEnabled(false);
      FindStructElement(Layer, P, k, b);
      ExpectSame(a, b, "structure pick " + std::to_string(n));
    }
    if (n % 16 == 1) {
      Pnt xa, xb;
      bool fa = false, fb = false;
      SetSpatialIndexEnabled(true);
      // Takes no layer: it searches from the point alone, so it is compared less often, on one
      // pick in sixteen.
      FindIntersectionPoint(P, xa, fa);
      SetSpatialIndexEnabled(false);
      FindIntersectionPoint(P, xb, fb);
      EXPECT_EQ(fa, fb);
      EXPECT_EQ(xa.xp, xb.xp);
      EXPECT_EQ(xa.yp, xb.yp);
    }
    // Back on before returning, so that the next edit happens with the index enabled and has to be
    // followed by it.
    SetSpatialIndexEnabled(true);
    // HasFailure covers the whole test so far, which makes the caller's ASSERT_TRUE stop at the
    // first difference.
    return !::testing::Test::HasFailure();
  }

  // Makes one random change: delete, add, move, new line geometry or a flipped highlight, each one
  // time in seven, and an undo two times in seven.
  void Edit() {
    TOtkat& undo = Okn->OblOtkat;
    const int n = Layer->Count();
    switch (Rand(7)) {
    case 0:
      // The last element is never deleted here, which keeps Rand(n) valid for later edits.
      if (n > 1) {
        // The undo step is opened before the delete and given its positions after it: -1, -1 here,
        // where an add passes the position of the new element.
        undo.Open();
        Layer->Delete(Rand(n));
        undo.SetAdres(-1, -1, Layer);
      }
      break;
    case 1:
      AddRandom();
      undo.Add(Layer->Count() - 1, Layer->Count() - 1, Layer);
      break;
    // Moves the element itself by -2 to 1.5 each way, with no call on the layer; the index must
    // still notice.
    case 2: Layer->Items(Rand(n))->Sdwig(Grid(4) - 2, Grid(4) - 2); break;
    case 3: {
      const int i = Rand(n);
      // ChangeLin is for lines only, so another kind leaves this edit without effect.
      if (Layer->Items(i)->nom == KindLin) {
        const double x = Grid(100), y = Grid(100);
        ChangeLin(Layer, i, 1, 0, 0, -1, LIN{x, y, x + 1.5, y + 1.5});
      }
      break;
    }
    case 4:
    case 5:
      if (undo.Count() > 0) undo.Get();
      break;
    default: {
      TElement* e = Layer->Items(Rand(n));
      // The geometry stays as it was, but picks with bit 115 must see the new flag at once.
      e->jrk = !e->jrk;
      break;
    }
    }
  }

  // A fixed seed repeats the run with the same standard library; the distributions may map the
  // same numbers differently in another one.
  std::mt19937 Rng{20261219};
  std::unique_ptr<TOblOkn> Okn;
  // Borrowed from the document, and invalid once Okn is reset.
  TOblBufer* Layer = nullptr;
};

TEST_F(TSearch2DIndexTest, IndexedPicksEqualThePlainScanBeforeAndAfterEdits) {
  // The 80 extra elements remain when Scale is 10: 110 random elements instead of 380, plus the
  // raster. The layer must stay large enough to get an index, as the checks below require.
  Build(300 / Scale + 80);
  const int picks = 10000 / Scale;
  for (int i = 0; i < picks; ++i) {
    if (i == picks / 2) ChangeMstb(false, 2); // the boxes of texts follow the scale
    ASSERT_TRUE(Pick(i));
  }
  ChangeMstb(false, 1);
  const TLayerIndex* index = Layer->SpatialIndex();
  ASSERT_NE(index, nullptr);
  EXPECT_TRUE(index->Built());
  // An element without a box cannot be in the tree, so the check asks for more than half and not
  // for all.
  EXPECT_GT(index->TreeSize(), Layer->Count() / 2);

  // Each edit followed at once by picks: the index follows single changes.
  for (int i = 0; i < 1000 / Scale; ++i) {
    Edit();
    ASSERT_TRUE(Pick(i));
  }
  for (int i = 0; i < picks; ++i)
    ASSERT_TRUE(Pick(i));
}

TEST_F(TSearch2DIndexTest, SingleChangesUpdateInPlaceAndMassChangesRebuild) {
  for (int i = 0; i < 400; ++i)
    NewLin(Layer, Color(), 1, 0, 0, -1, LIN{double(i), 0, double(i) + 0.5, 0});
  Primitiv lod;
  FindNearestElement(Layer, {1}, {100.2, 1}, lod);
  const TLayerIndex* index = Layer->SpatialIndex();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->Rebuilds(), 1);
  EXPECT_EQ(lod.adres, 100);

  // A move in place, a change, an insert at the front and a delete.
  Layer->Items(100)->Sdwig(0, 50);
  FindNearestElement(Layer, {1}, {100.2, 50.5}, lod);
  EXPECT_EQ(lod.adres, 100);
  ChangeLin(Layer, 100, 1, 0, 0, -1, LIN{-30, -30, -29, -30});
  FindNearestElement(Layer, {1}, {-29.5, -30}, lod);
  EXPECT_EQ(lod.adres, 100);
  InsertLin(Layer, 0, Color(), 1, 0, 0, -1, LIN{500, 0, 501, 0});
  FindNearestElement(Layer, {1}, {200.2, 1}, lod);
  EXPECT_EQ(lod.adres, 201) << "positions renumbered after the insert";
  Layer->Delete(0);
  FindNearestElement(Layer, {1}, {200.2, 1}, lod);
  EXPECT_EQ(lod.adres, 200);
  EXPECT_EQ(index->Rebuilds(), 1) << "single changes need no rebuild";

  // Moving the whole layer is a mass change.
  Layer->MoveElements(Pnt{1000, 0}, false);
  FindNearestElement(Layer, {1}, {1200.2, 1}, lod);
  EXPECT_EQ(lod.adres, 200);
  // One rebuild for the whole move, on top of the first build.
  EXPECT_EQ(index->Rebuilds(), 2);

  // A non-finite point finds nothing, as the scan does.
  FindNearestElement(Layer, {1}, {NAN, 0}, lod);
  EXPECT_EQ(lod.npr, 0);
  FindNearestElement(Layer, {1}, {INFINITY, 0}, lod);
  EXPECT_EQ(lod.npr, 0);

  // Small layers and scratch layers scan in order and keep no index.
  TOblBufer small(2);
  // One element short of the minimum for an index.
  for (int i = 0; i < IndexMinCount - 1; ++i)
    NewLin(&small, Color(), 1, 0, 0, -1, LIN{double(i), 0, double(i) + 0.5, 0});
  FindNearestElement(&small, {1}, {3, 1}, lod);
  EXPECT_EQ(small.SpatialIndex(), nullptr);
  small.AllClear();
}

TEST_F(TSearch2DIndexTest, BoxesFollowTheGeometryNotTheOutline) {
  // Filled as left, bottom, right, top.
  double box[4];
  // Starts as true, so the check below proves that the call wrote false.
  bool scaleDependent = true;
  TPnt p(Color(), {3, 4});
  ASSERT_TRUE(ElementIndexBox(p, box, scaleDependent));
  EXPECT_EQ(box[0], 3);
  EXPECT_EQ(box[3], 4);
  EXPECT_FALSE(scaleDependent);
  // An arc's box holds its centre (a snap point) and its top.
  DUGA d;
  d.ORN = 1;
  // Centre (0, 1), radius 5: the half circle passes over the top at 1 + 5 = 6, and its ends and
  // centre share the bottom at 1.
  d.SetPl1({5, 1}), d.SetPl2({-5, 1}), d.SetPl3({0, 1});
  TDug arc(Color(), 1, 0, 0, -1, d);
  ASSERT_TRUE(ElementIndexBox(arc, box, scaleDependent));
  EXPECT_DOUBLE_EQ(box[1], 1);
  EXPECT_DOUBLE_EQ(box[3], 6);
  // A turned text line: its frame's corners.
  NewTextEl(Layer, Color(), 75, std::acos(-1) / 2, 4, 1, 0, 0, {10, 10}, "ABC");
  ASSERT_TRUE(ElementIndexBox(*Layer->Last(), box, scaleDependent));
  EXPECT_TRUE(scaleDependent);
  EXPECT_NEAR(box[0], 6, 1e-9) << "the height runs to the left of a line turned up";
  EXPECT_NEAR(box[2], 10, 1e-9);
  // An empty structure has no box.
  TBlock empty(Color(), "Б", false);
  EXPECT_FALSE(ElementIndexBox(empty, box, scaleDependent));
}

} // namespace
