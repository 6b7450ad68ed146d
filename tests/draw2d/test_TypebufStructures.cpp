// Structures: blocks, text blocks and tables, title blocks, hatches,
// splines and special signs, their constructors and head records, and the
// contour inside test.
#include <gtest/gtest.h>

#include <cstring>

#include "StructuresTestSupport.h"
#include "base/OrvParams.Mebel.h"
#include "base/OrvParams.h"
#include "draw2d/Typebuf.Peres.h"

namespace orv::test {
namespace {

// The constructors used here leave the new structure's inner list in Gpr().TekStructur, so Line
// and Text put their elements into the structure made last. Done() ends that and makes Built the
// current list again. A test that omits Done() would go on filling the last structure.
class TypebufStructuresTest : public TStructuresTest {
protected:
  // A hatch on the square (0,0)-(10,10), its contour of line type 10.
  TStrih* Hatch() {
    // The order matters: NewStrih makes the contour list current, and only then can NewRect put
    // the four sides into it through Gpr().TekStructur.
    TStrih* h = NewStrih(&Layer, Red, 1, 3, 45);
    NewRect(Gpr().TekStructur, Red, LineTypeAuxiliary, {0, 0}, {10, 10});
    Done();
    return h;
  }
};

// ---- constructors ----

TEST_F(TypebufStructuresTest, TitleBlockSizeFollowsTheSheetTable) {
  // The sizes follow from number, multiple and orientation. Format 3 is 297 x 420, so multiple 3
  // stretches the short side to 3 * 297 = 891. Orientation 0 gives 891 x 420 and orientation 1
  // swaps it to 420 x 891. Format 7 is not in the table and gives 0 x 0, yet the title block is
  // still made.
  struct Case {
    TStampFormat f;
    double w, h;
  } cases[] = {
      {{2, 2, 1, false}, 594, 840}, {{7, 1, 0, false}, 0, 0},      {{3, 3, 0, false}, 891, 420},
      {{3, 3, 1, true}, 420, 891},  {{0, 1, 0, false}, 1189, 841}, {{4, 1, 1, false}, 210, 297},
  };
  for (const Case& c : cases) {
    TStamp* s = NewStamp(&Layer, c.f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width, c.w) << int(c.f.Nomf) << " x" << int(c.f.Kratf) << " o" << int(c.f.Orienf);
    EXPECT_EQ(s->Height, c.h) << int(c.f.Nomf) << " x" << int(c.f.Kratf) << " o" << int(c.f.Orienf);
    EXPECT_EQ(s->nomf, c.f.Nomf);
    EXPECT_EQ(s->wsp_graf, c.f.WspGraf);
    EXPECT_EQ(s->tip_stampa + s->nstamp + s->forma, 0);
    EXPECT_EQ(Gpr().TekStructur, s->Structur.get());
  }
  EXPECT_EQ(NewStamp(nullptr, {}), nullptr);
}

TEST_F(TypebufStructuresTest, ConstructorsMakeTheInnerLayerTheListUnderConstruction) {
  // The layer number and colour are set before the block is made because the constructor copies
  // both into the inner list, which is checked below.
  Gpr().TekSloy = 4;
  Layer.Color = 0x00AA00;
  TBlock* b = NewBlock(&Layer, "Б1", true);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Layer.Last(), b);
  EXPECT_TRUE(b->fix);
  EXPECT_EQ(b->Structur->Nomsl, 4);
  EXPECT_EQ(b->Structur->Color, 0x00AA00u);
  EXPECT_EQ(b->Structur->AdrStrEl, b);
  EXPECT_EQ(b->tipl, 0);
  EXPECT_EQ(b->tolst, -1);
  Line({0, 0}, {1, 0});
  EXPECT_EQ(b->Structur->Count(), 1) << "a following NewLin goes into the block";
  EXPECT_EQ(Layer.Count(), 1);
  // Line records what it draws, so the list is emptied here. The last check of this test then sees
  // only what the hatch and sign constructors draw.
  Lines.Lines.clear();

  TStrih* h = NewStrih(&Layer, Red, 2, 4, 30);
  EXPECT_EQ(h->ColorEl, Red);
  EXPECT_EQ(h->Structur->Color, Gpr().TablColor[0].Color) << "the contour keeps the colour of entry 0";
  EXPECT_EQ(h->tips, 2);
  EXPECT_EQ(h->naks, 30);

  // 65536 + 45 has 45 in its low 16 bits, so the upper part is dropped and sign 45 results.
  TSpecznak* s = NewSpecznak(&Layer, 65536 + 45, {1, 2});
  EXPECT_EQ(s->nomspc, 45) << "the sign number is taken as 16 bits";
  EXPECT_EQ(s->Tp.yp, 2);
  EXPECT_EQ(Gpr().TekStructur, s->Structur.get());
  EXPECT_EQ(Layer.Count(), 3);
  EXPECT_TRUE(Lines.Lines.empty()) << "structure constructors draw nothing";
}

TEST_F(TypebufStructuresTest, SplineKeepsAtMostFiftyNodes) {
  // Sixty nodes are offered and fifty kept. The node arrays of a spline count from 1, so masx[1]
  // holds x[0] = 0 and masy[50] holds y[49] = 100 + 49 = 149.
  std::vector<double> x(60), y(60);
  for (int i = 0; i < 60; ++i)
    x[i] = i, y[i] = 100 + i;
  TSplain* s = NewSplain(&Layer, Red, 2, 3, 60, x, y);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->countspl, 50);
  EXPECT_EQ(s->masx[1], 0);
  EXPECT_EQ(s->masy[50], 149);
  EXPECT_EQ(s->tipl, 2);
  EXPECT_EQ(s->tipspl, 3);
  EXPECT_EQ(s->Structur->Count(), 0) << "the segments are built by the caller";
  // Inserting at place 0 puts the spline ahead of the one made before. Just the first three of the
  // sixty values are taken, as the count says.
  TSplain* t = InsertSplain(&Layer, 0, Red, 1, 1, 3, x, y);
  EXPECT_EQ(Layer.First(), t);
  EXPECT_EQ(t->countspl, 3);
  EXPECT_EQ(t->masx[4], 0) << "places beyond the count stay empty";
}

// ---- the frame and the system blocks ----

TEST_F(TypebufStructuresTest, FrameBlockIsNeverCopiedSavedMovedOrFound) {
  // The heading alone makes this block the frame, since fix is false here. Another heading with
  // the same "$$$" start, "$$$Tmp2" in the next test, is copied like a plain block.
  TBlock* frame = NewBlock(&Layer, "$$$Ramka", false);
  Line({0, 0}, {100, 0});
  Done();
  std::unique_ptr<TElement> copy;
  frame->Copy(copy);
  EXPECT_EQ(copy, nullptr);
  EXPECT_TRUE(Bytes(*frame).empty());

  // The odd start values 7 and -5 show whether Find wrote anything. The point (50, 0) lies on the
  // frame's own line, so a plain block would report distance 0.
  double dist = 7;
  int32_t index = -5;
  Pnt near{1, 1};
  frame->Find(TKindSet{0}, {50, 0}, index, near, dist);
  EXPECT_EQ(dist, 7);
  EXPECT_EQ(index, -5);

  // With the first argument false a copy goes to Built, with true to the element's own layer. Both
  // ways are tried for moving and for mirroring, and neither list may grow.
  frame->Affin(false, 0, 1, 1, 1, {}, true);
  frame->Affin(true, 0, 1, 1, 1, {}, true);
  frame->Summet(false, LIN{0, 0, 0, 1}, true);
  frame->Summet(true, LIN{0, 0, 0, 1}, true);
  frame->Sdwig(5, 5);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_EQ(Layer.Count(), 1);
  EXPECT_TRUE(SameLin(SegmentOf(frame->Structur->First()), LIN{0, 0, 100, 0}));
  EXPECT_FALSE(frame->NewTL_Color(2, TPColor{5, false}));
  EXPECT_EQ(frame->Structur->First()->tipl, 1);

  // The frame is drawn in the colour of the Gabarits parameters and not in that of its line, so a
  // colour used nowhere else is set for the check.
  TOvParams params("", false);
  params.Mebel().Gabarits().Color = 0x123456;
  TOvParams* old = SetOvParams(&params);
  Lines.Lines.clear();
  frame->Draw();
  // The former parameters go back before the ASSERT below. A failed ASSERT leaves the test at
  // once, and the global would then still refer to the local params.
  SetOvParams(old);
  ASSERT_EQ(Lines.Lines.size(), 1u);
  EXPECT_EQ(Lines.Lines[0].second, 0x123456u);
}

TEST_F(TypebufStructuresTest, SystemBlocksAreInNoWindowAndNeverHighlighted) {
  TBlock* tmp = NewBlock(&Layer, "$$$Tmp", false);
  Line({1, 1}, {2, 2});
  Done();
  // The segment (1,1)-(2,2) lies wholly inside the window, so a plain block would pass. Starting
  // with us = true proves that Inokno itself writes false, whichever rule VseVokne selects and in
  // modes 1 to 5.
  for (bool all : {false, true}) {
    Gpr().VseVokne = all;
    for (uint8_t mode = 1; mode <= 5; ++mode) {
      bool us = true;
      tmp->Inokno({0, 0}, {10, 10}, mode, us);
      EXPECT_FALSE(us) << int(mode);
    }
  }
  tmp->Zaswet(true);
  EXPECT_FALSE(tmp->jrk);
  EXPECT_FALSE(tmp->Structur->First()->jrk);

  TBlock* plain = NewBlock(&Layer, "Б", false);
  Line({1, 1}, {2, 2});
  Done();
  plain->Zaswet(true);
  EXPECT_TRUE(plain->jrk);
  EXPECT_TRUE(plain->Structur->First()->jrk);
  std::unique_ptr<TElement> copy;
  // The block is made with fix set to true so that the false found in the copy shows the flag was
  // left behind.
  NewBlock(&Layer, "$$$Tmp2", true)->Copy(copy);
  ASSERT_NE(copy, nullptr) << "only the frame is never copied";
  EXPECT_FALSE(static_cast<TBlock*>(copy.get())->fix) << "fix is not copied";
  EXPECT_EQ(copy->BlockHeading(), "$$$Tmp2");
}

// ---- record bytes ----

TEST_F(TypebufStructuresTest, EmptyHatchSavesItsHeadAndTheEndRecord) {
  TStrih* h = NewStrih(&Layer, TPColor{0x000000FF, false}, 1, 3, 45);
  Done();
  // The record is compared byte for byte, so a change in the order or width of a written field
  // fails here even when the total length stays the same.
  const std::vector<uint8_t> expected = {0x06, 0,    0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x08,
                                         0x40, 0xFF, 0, 0, 0, 0, 0x2D, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(*h), expected);
}

TEST_F(TypebufStructuresTest, BlockRecordsCarryTheHeadingAndTheMembers) {
  TBlock* b1 = NewBlock(&Layer, "Б1", false);
  Line({0, 0}, {10, 0});
  // The second block is made in Layer and not in the current list, so it stands beside b1 and does
  // not become its member. It stays empty for the last check.
  TBlock* b2 = NewBlock(&Layer, "Б2", false);
  Done();
  const std::vector<uint8_t> bytes = Bytes(*b1);
  // The first 262 bytes are the block's own head and the 57 bytes of its line follow directly: 262
  // + 57 = 319, with nothing after the member.
  ASSERT_EQ(bytes.size(), 319u);
  const std::vector<uint8_t> head = {0x73, 0, 0x01, 0, 0, 0, 0x02, 0xC1, 0x31};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
  EXPECT_TRUE(std::all_of(bytes.begin() + 9, bytes.begin() + 262, [](uint8_t b) { return b == 0; }));
  const std::vector<uint8_t> line = Bytes(*b1->Structur->First());
  ASSERT_EQ(line.size(), 57u);
  EXPECT_TRUE(std::equal(line.begin(), line.end(), bytes.begin() + 262));
  // A block without members writes just six zero bytes and loses its heading. The empty structures
  // of the next test differ: they keep their head.
  EXPECT_EQ(Bytes(*b2), std::vector<uint8_t>(6, 0));
}

TEST_F(TypebufStructuresTest, EveryEmptyStructureWritesItsHeadThenTheEndRecord) {
  std::vector<double> none;
  // The body column counts the bytes between the six of the element head and the six of the end
  // record. A sign takes 6 + 18 + 6 = 30 bytes, and a spline without a single node still takes 6 +
  // 819 + 6 = 831.
  struct Case {
    TElement* e;
    uint16_t type;
    size_t body;
  } cases[] = {
      {NewSpecznak(&Layer, 3, {1, 2}), 7, 18},
      {NewStamp(&Layer, {}), 8, 7},
      {NewTextrb(&Layer), 12, 0},
      {NewSplain(&Layer, Red, 1, 1, 0, none, none), 13, 819},
      {NewBlokTxt(&Layer, {0, 0}, {1, 1}, 2), 19, 40},
  };
  Done();
  for (const Case& c : cases) {
    const std::vector<uint8_t> b = Bytes(*c.e);
    ASSERT_EQ(b.size(), 6 + c.body + 6) << c.type;
    // The type number is stored low byte first in the first two bytes.
    EXPECT_EQ(b[0] | (b[1] << 8), c.type);
    EXPECT_EQ(std::vector<uint8_t>(b.end() - 6, b.end()), std::vector<uint8_t>(6, 0)) << c.type;
  }
}

// ---- window tests ----

TEST_F(TypebufStructuresTest, BlockWindowTestFollowsVseVokne) {
  // The first block has one line inside the window 0 to 10 and one that runs out of it to x = 20.
  // The second has just an auxiliary line, which the window test of a block passes over.
  TBlock* b = NewBlock(&Layer, "Б", false);
  Line({1, 1}, {2, 2});
  Line({5, 5}, {20, 5});
  TBlock* aux = NewBlock(&Layer, "В", false);
  Line({50, 50}, {60, 60}, LineTypeAuxiliary);
  Done();
  bool us = false;
  b->Inokno({0, 0}, {10, 10}, 1, us);
  EXPECT_TRUE(us) << "one member inside is enough";
  aux->Inokno({0, 0}, {10, 10}, 1, us);
  EXPECT_FALSE(us);
  // From here every testable member must be inside. The first block turns from true to false,
  // while the one with nothing to test turns from false to true, because no member contradicts the
  // rule.
  Gpr().VseVokne = true;
  b->Inokno({0, 0}, {10, 10}, 1, us);
  EXPECT_FALSE(us) << "every member must be inside";
  b->Inokno({0, 0}, {30, 30}, 1, us);
  EXPECT_TRUE(us);
  aux->Inokno({0, 0}, {10, 10}, 1, us);
  EXPECT_TRUE(us) << "no testable member counts as inside";
}

TEST_F(TypebufStructuresTest, HatchIsInsideWhenOneContourElementIs) {
  // The contour is of the auxiliary line type, which a block's window test skips. The hatch lifts
  // that type during its own test, as otherwise no contour side would count.
  TStrih* h = Hatch();
  for (bool all : {false, true}) {
    Gpr().VseVokne = all;
    bool us = false;
    // This window takes in the whole left side x = 0, but the right side at x = 10 lies outside.
    // The answer is still true with VseVokne set, so that setting does not ask for all sides of a
    // hatch.
    h->Inokno({-1, -1}, {5, 11}, 1, us);
    EXPECT_TRUE(us) << all;
    h->Inokno({20, 20}, {30, 30}, 1, us);
    EXPECT_FALSE(us) << all;
  }
  // The lifted line type must be back after the test, or the contour would be treated as ordinary
  // lines from then on.
  for (int i = 0; i < h->Structur->Count(); ++i)
    EXPECT_EQ(h->Structur->Items(i)->tipl, LineTypeAuxiliary);
}

// ---- searches ----

TEST_F(TypebufStructuresTest, HatchIsFoundInsideItsContour) {
  TStrih* h = Hatch();
  // Kind 6 asks for the hatch itself: a point inside has distance 0, and (13, 14) is sqrt(9 + 16)
  // = 5 from the corner (10, 10). Kind 1 asks for lines: (5, 5) is 5 from all four sides, and the
  // first, at index 0, wins the tie.
  struct Case {
    TKindSet kinds;
    Pnt p;
    double dist;
    int32_t index;
    Pnt near;
  } cases[] = {
      {TKindSet{6}, {5, 5}, 0, 0, {}},
      {TKindSet{1}, {5, 5}, 5, 0, {5, 0}},
      {TKindSet{6}, {13, 14}, 5, -1, {10, 10}},
  };
  for (const Case& c : cases) {
    double dist = 1e9;
    int32_t index = -1;
    Pnt near;
    h->Find(c.kinds, c.p, index, near, dist);
    EXPECT_NEAR(dist, c.dist, 1e-9) << c.p.xp << " " << c.p.yp;
    // An index of -1 in the table means that the index found is not compared.
    if (c.index >= 0) {
      EXPECT_EQ(index, c.index);
    }
    if (c.dist > 0) {
      EXPECT_TRUE(RawnyPnt(near, c.near)) << near.xp << " " << near.yp;
    }
  }
  // The distance is both input and output: only something nearer than the incoming value is
  // reported. From (30, 30) the corner is about 28.3 away, which is more than 1, so distance and
  // index stay as they were.
  double dist = 1;
  int32_t index = -1;
  Pnt near;
  h->Find(TKindSet{1}, {30, 30}, index, near, dist);
  EXPECT_EQ(dist, 1) << "nothing nearer than the incoming distance";
  EXPECT_EQ(index, -1);
  for (int i = 0; i < h->Structur->Count(); ++i)
    EXPECT_EQ(h->Structur->Items(i)->tipl, LineTypeAuxiliary);
}

TEST_F(TypebufStructuresTest, PointInContour) {
  TStrih* h = Hatch();
  // Points on the contour count as inside, as (10, 5) and (5, 0) show.
  struct Case {
    Pnt p;
    bool in;
  } cases[] = {{{10, 5}, true}, {{5, 5}, true},   {{-1, 5}, false},  {{11, 5}, false},
               {{5, 0}, true},  {{5, 11}, false}, {{0.5, 9.5}, true}};
  for (const Case& c : cases)
    EXPECT_EQ(PntVKonture(c.p, h->Structur.get()), c.in) << c.p.xp << " " << c.p.yp;
  EXPECT_FALSE(PntVKonture({5, 5}, nullptr));

  // A circle inside a block: the descent into blocks.
  TBlock* b = NewBlock(&Layer, "К", false);
  // The circle has its centre at (0, 0) and radius 5. The point (1, 1) is inside both it and the
  // hatch square, and the two contours do not cancel each other out. For the block alone, (-3, 0)
  // is inside and (-6, 0) outside.
  ASSERT_TRUE(NewOkr(Gpr().TekStructur, Red, 1, -1, OKR{0, 0, 5}));
  Done();
  EXPECT_TRUE(PntVKonture({1, 1}, &Layer)) << "the hatch square and the circle: inside both";
  EXPECT_TRUE(PntVKonture({-3, 0}, b->Structur.get()));
  EXPECT_FALSE(PntVKonture({-6, 0}, b->Structur.get()));
}

TEST_F(TypebufStructuresTest, IntersectionListCollectsAndSortsAlongTheCurve) {
  // The curve runs along the x axis from 0 to 10. The overlapping segment gives its ends 2 and 4,
  // the crossing gives 1 and the circle gives 7 and 9. That makes five points, collected out of
  // order and then sorted.
  ASSERT_TRUE(NewLin(&Layer, Red, 1, 0, 0, -1, LIN{2, 0, 4, 0}));  // on the curve: both ends
  ASSERT_TRUE(NewLin(&Layer, Red, 1, 0, 0, -1, LIN{1, -1, 1, 1})); // crossing at (1, 0)
  ASSERT_TRUE(NewOkr(&Layer, Red, 1, -1, OKR{8, 0, 1}));           // (7, 0) and (9, 0)
  Primitiv lod;
  lod.npr = KindLin;
  lod.L = LIN{0, 0, 10, 0};
  Tmas mas;
  bool naEl = false;
  PeresSloy(mas, &Layer, lod, {3, 0}, naEl, true, 0);
  EXPECT_TRUE(naEl) << "(3, 0) lies on the first segment";
  ASSERT_EQ(mas.Count(), 5);
  SortTmas(mas, lod.L.pl1(), lod.L.pl2());
  const double xs[] = {1, 2, 4, 7, 9};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(mas.Items(i).tp.xp, xs[i], 1e-9) << i;
    EXPECT_EQ(mas.Items(i).fi, 0);
  }
  // Along a vertical curve the points are sorted by y.
  Tmas vertical;
  vertical.Add({0, 3});
  // The mark is put on the second entry. Sorting swaps the two points but leaves the mark at place
  // 1, which then holds (0, 3).
  vertical.Add({0, -2}).main = true;
  SortTmas(vertical, {0, 0}, {0, 1});
  EXPECT_EQ(vertical.Items(0).tp.yp, -2);
  EXPECT_FALSE(vertical.Items(0).main) << "swapping moves the positions only";
  // Two entries are in the list, so place 2 is one past the end and Delete throws.
  EXPECT_THROW(vertical.Delete(2), EListError);
}

TEST_F(TypebufStructuresTest, BlockFindTakesTheNearestTestedMember) {
  TBlock* b = NewBlock(&Layer, "Б", false);
  Line({0, 0}, {10, 0});
  Line({0, 5}, {10, 5});
  // Made in the current list, this block becomes the third member of the first one, with index 2.
  // Made in Layer it would stand beside it and not be searched.
  TBlock* inner = NewBlock(Gpr().TekStructur, "В", false);
  Line({0, 1}, {10, 1});
  Done();
  // From (5, 2) the lines of the outer block are 2 and 3 away and the line of the inner block is 1
  // away. The index names the member of the outer block, so a hit in the inner block gives 2. Kind
  // 0 means every member only when it stands alone: together with kind 1 it acts like lines only.
  struct Case {
    TKindSet kinds;
    bool search;
    double dist;
    int32_t index;
  } cases[] = {
      {TKindSet{0}, false, 1, 2}, // every member, the block inside included
      {TKindSet{1}, false, 2, 0}, // lines only
      {TKindSet{1}, true, 1, 2},  // a search over all views tests structures too
      {TKindSet{0, 1}, false, 2, 0},
  };
  for (const Case& c : cases) {
    Gpr().IdetPoisk = c.search;
    double dist = 100;
    int32_t index = -1;
    Pnt near;
    b->Find(c.kinds, {5, 2}, index, near, dist);
    EXPECT_DOUBLE_EQ(dist, c.dist);
    EXPECT_EQ(index, c.index);
  }
  (void)inner;
}

// ---- mirroring, transforms and signs ----

TEST_F(TypebufStructuresTest, TitleBlocksAndTextTablesAreNeverMirrored) {
  ASSERT_TRUE(NewLin(&Layer, Red, 1, 0, 0, -1, LIN{1, 0, 2, 0}));
  TStamp* stamp = NewStamp(&Layer, {});
  Line({5, 0}, {6, 0});
  TTextrb* table = NewTextrb(&Layer);
  Line({5, 0}, {6, 0});
  Done();
  // The mirror axis is x = 0. All three elements of the layer are asked for a mirrored copy, and
  // only the plain line delivers one.
  for (int i = 0; i < Layer.Count(); ++i)
    Layer.Items(i)->Summet(false, LIN{0, 0, 0, 1}, true);
  ASSERT_EQ(Built.Count(), 1);
  EXPECT_EQ(Built.First()->nom, KindLin);
  // The in-place form must leave them alone too: mirrored segments would run from -5 to -6.
  stamp->Summet(true, LIN{0, 0, 0, 1}, false);
  table->Summet(true, LIN{0, 0, 0, 1}, false);
  EXPECT_TRUE(SameLin(SegmentOf(stamp->Structur->First()), LIN{5, 0, 6, 0}));
  EXPECT_EQ(Layer.Count(), 3);
}

TEST_F(TypebufStructuresTest, BlockTransformsBuildACopyAndRestoreTheList) {
  TBlokTxt* b = NewBlokTxt(&Layer, {0, 0}, {10, 5}, 2);
  Line({0, 0}, {10, 0});
  Text({0, 1}, "abc");
  Done();
  // The copy goes to the block's own layer, shifted by 100 along x. Its members and its corner tk
  // move together: (10, 5) becomes (110, 5).
  b->Affin(true, 0, 100, 0, 1, {}, true);
  EXPECT_EQ(Gpr().TekStructur, &Built);
  ASSERT_EQ(Layer.Count(), 2);
  auto* moved = dynamic_cast<TBlokTxt*>(Layer.Last());
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->Structur->Count(), 2);
  EXPECT_TRUE(SameLin(SegmentOf(moved->Structur->First()), LIN{100, 0, 110, 0}));
  EXPECT_TRUE(RawnyPnt(moved->tk, {110, 5}));
  EXPECT_TRUE(RawnyPnt(b->tk, {10, 5})) << "the original stays";
  EXPECT_EQ(moved->step, 2);

  b->Summet(false, LIN{0, 0, 0, 1}, true);
  ASSERT_EQ(Built.Count(), 1);
  auto* mirrored = static_cast<TBlokTxt*>(Built.First());
  EXPECT_TRUE(RawnyPnt(mirrored->tk, {-10, 5}));
  EXPECT_TRUE(SameLin(SegmentOf(mirrored->Structur->First()), LIN{0, 0, -10, 0}));
  // This call changes the block itself, so Built still holds only the copy from the call before.
  b->Summet(false, LIN{0, 0, 0, 1}, false);
  EXPECT_TRUE(RawnyPnt(b->tk, {-10, 5})) << "without ris in place";
  EXPECT_TRUE(SameLin(SegmentOf(b->Structur->First()), LIN{0, 0, -10, 0}));
  EXPECT_EQ(Built.Count(), 1);
  EXPECT_EQ(Gpr().TekStructur, &Built);
}

TEST_F(TypebufStructuresTest, HatchCopiesAreDrawnAndPreviewsShowNothing) {
  TStrih* h = Hatch();
  h->Draw();
  ASSERT_EQ(Draft.Hatches.size(), 1u);
  EXPECT_EQ(Draft.Hatches[0].Contour, h->Structur.get());
  EXPECT_EQ(Draft.Hatches[0].Mode, 1);
  EXPECT_EQ(Draft.Hatches[0].Color, Red.Color);
  EXPECT_EQ(Draft.Hatches[0].Angle, 45);
  // Drawing hands the hatch's colour to the contour list, which the constructor had left with the
  // colour of entry 0.
  EXPECT_EQ(h->Structur->Color, Red.Color);
  // With the last argument false this is only a preview, and neither the contour nor the hatching
  // is drawn.
  h->Affin(false, 0, 1, 1, 1, {}, false);
  EXPECT_TRUE(Lines.Lines.empty());
  EXPECT_EQ(Draft.Hatches.size(), 1u);
  h->Affin(false, 0, 20, 0, 1, {}, true);
  ASSERT_EQ(Built.Count(), 1);
  ASSERT_EQ(Draft.Hatches.size(), 2u);
  EXPECT_EQ(Draft.Hatches[1].Contour, Built.First()->InnerLayer());
  EXPECT_EQ(Built.First()->InnerLayer()->Count(), 4);
  // Deleting sends the contour to the hatch drawing once more, with mode 2 in place of 1. It is
  // the third entry, and the Draw under NeRisovat below adds no fourth.
  h->Delete();
  EXPECT_EQ(Draft.Hatches.back().Mode, 2);
  Gpr().NeRisovat = true;
  h->Draw();
  EXPECT_EQ(Draft.Hatches.size(), 3u);
}

TEST_F(TypebufStructuresTest, MirroredSignsFromFortyOneOnAreOnlyMoved) {
  // The value 2 is expected again as the second part of the rebuild entry for sign 45.
  Gpr().TekMstb = 2;
  TSpecznak* s48 = NewSpecznak(&Layer, 48, {10, 0});
  Line({10, 0}, {12, 3});
  TSpecznak* s45 = NewSpecznak(&Layer, 45, {10, 0});
  Line({10, 0}, {12, 3});
  Done();
  s48->Summet(false, LIN{0, 0, 0, 1}, true);
  EXPECT_EQ(Gpr().TekStructur, &Built);
  ASSERT_EQ(Built.Count(), 1);
  auto* c = dynamic_cast<TSpecznak*>(Built.First());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(RawnyPnt(c->Tp, {-10, 0}));
  ASSERT_EQ(c->Structur->Count(), 1);
  // The anchor goes from (10, 0) to (-10, 0), a shift of -20, and the line follows it: (12, 3)
  // becomes (-8, 3). A true mirror image would end at (-12, 3).
  EXPECT_TRUE(SameLin(SegmentOf(c->Structur->First()), LIN{-10, 0, -8, 3})) << "moved, not mirrored";
  EXPECT_TRUE(Dim.Rebuilt.empty());
  EXPECT_TRUE(RawnyPnt(s48->Tp, {10, 0}));

  s45->Summet(false, LIN{0, 0, 0, 1}, true);
  EXPECT_EQ(Gpr().TekStructur, &Built) << "the list of before the rebuild comes back";
  ASSERT_EQ(Dim.Rebuilt.size(), 1u);
  EXPECT_EQ(Dim.Rebuilt[0].first, Built.Last());
  EXPECT_EQ(Dim.Rebuilt[0].second, 2);
}

TEST_F(TypebufStructuresTest, SignsBelowFortyOneAreMirroredAndTwentyKeepsItsTextReadable) {
  // The copy starts with eight members: leader, text, two lines and four frame lines. The text and
  // the last four are removed and the frame is built anew around the unmirrored text, which leaves
  // 8 - 5 = 3.
  TSpecznak* s = NewSpecznak(&Layer, 20, {0, 0});
  Line({0, 0}, {4, 2}); // the leader
  Text({5, 2}, "A");
  Line({0, 5}, {1, 5}); // stepped over: it follows the text
  Line({10, 10}, {11, 10});
  for (int i = 0; i < 4; ++i)
    Line({20, double(i)}, {21, double(i)}); // the frame
  Done();
  auto doc = NewOknObl();
  Gpr().TekOkn = doc.get();
  // An open undo step shows whether removing members from the fresh copy gets recorded. The step
  // must stay open and empty.
  doc->OblOtkat.Open();
  s->Summet(false, LIN{0, 0, 0, 1}, true);
  EXPECT_TRUE(doc->OblOtkat.es);
  EXPECT_TRUE(doc->OblOtkat.Last().OblOtkat.empty()) << "the removed members of the copy are no undo entries";
  // The pointer is cleared before the next ASSERT, because a failure there ends the test and
  // destroys the document.
  Gpr().TekOkn = nullptr;
  ASSERT_EQ(Built.Count(), 1);
  auto* c = static_cast<TSpecznak*>(Built.First());
  ASSERT_EQ(c->Structur->Count(), 3) << "the text and the four frame lines removed";
  ASSERT_EQ(Dim.Frames.size(), 1u);
  EXPECT_EQ(Dim.Frames[0].Text, "A");
  EXPECT_EQ(Dim.Frames[0].List, c->Structur.get());
  // The last line met before the frame is the mirrored (10,10)-(11,10).
  EXPECT_TRUE(RawnyPnt(Dim.Frames[0].Anchor, {-11, 10}));
  // The direction is that of the mirrored line, from (-10, 10) to (-11, 10).
  EXPECT_DOUBLE_EQ(Dim.Frames[0].Dx, -1);
  EXPECT_DOUBLE_EQ(Dim.Frames[0].Dy, 0);
  EXPECT_EQ(Gpr().TekStructur, &Built);

  TSpecznak* s3 = NewSpecznak(&Layer, 3, {1, 1});
  Line({1, 1}, {3, 1});
  Done();
  s3->Summet(true, LIN{0, 0, 0, 1}, true);
  auto* m = static_cast<TSpecznak*>(Layer.Last());
  EXPECT_TRUE(RawnyPnt(m->Tp, {-1, 1}));
  // Sign 3 is really mirrored: (3, 1) becomes (-3, 1). Being moved with its anchor by -2 would
  // have put that end at (1, 1).
  EXPECT_TRUE(SameLin(SegmentOf(m->Structur->First()), LIN{-1, 1, -3, 1}));
}

TEST_F(TypebufStructuresTest, SignAffinRebuildsForTheScaleWithoutDrawingTheMembers) {
  TSpecznak* s = NewSpecznak(&Layer, 5, {1, 0});
  Line({1, 0}, {2, 0});
  TSpecznak* other = NewSpecznak(&Layer, 33, {1, 0});
  Line({1, 0}, {2, 0});
  Done();
  // Building the two signs drew their lines, so the record is emptied before the copies are
  // counted.
  Lines.Lines.clear();
  s->Affin(false, 0, 10, 0, 1, {}, true);
  ASSERT_EQ(Dim.Rebuilt.size(), 1u);
  EXPECT_TRUE(RawnyPnt(static_cast<TSpecznak*>(Built.First())->Tp, {11, 0}));
  other->Affin(false, 0, 10, 0, 1, {}, true);
  EXPECT_EQ(Dim.Rebuilt.size(), 1u) << "sign 33 keeps its members";
  EXPECT_EQ(Built.Count(), 2);
  // Each copy is drawn once, after it was made.
  EXPECT_EQ(Lines.Lines.size(), 2u);
  // The numbers tried sit where the answer changes: 31 is rebuilt and 32 is not, 34 is not and 35
  // is, 40 is not although 39 and 41 are, and 48 and 49 lie outside between 47 and 50.
  for (int n : {1, 31, 35, 39, 41, 47, 50, 51})
    EXPECT_TRUE(TSpecznak::RebuiltForScale(n)) << n;
  for (int n : {0, 32, 34, 40, 48, 49, 52})
    EXPECT_FALSE(TSpecznak::RebuiltForScale(n)) << n;
}

// ---- splines ----

TEST_F(TypebufStructuresTest, SplineLineTypeChangeRebuildsItsSegments) {
  const std::vector<double> x{0, 10, 20}, y{0, 5, 0};
  TSplain* s = NewSplain(&Layer, Red, 1, 1, 3, x, y);
  // One line stands in for the segments. Its count of 1 tells an untouched list from a rebuilt
  // one, which has two segments for three nodes.
  Line({0, 0}, {20, 0});
  Done();
  // Line type 1 is the one the spline already has, so the call reports no change and rebuilds
  // nothing.
  EXPECT_FALSE(s->NewTL_Color(1, Red));
  EXPECT_EQ(s->Structur->Count(), 1);
  EXPECT_TRUE(s->NewTL_Color(2, TPColor{static_cast<uint32_t>(-1), false}));
  EXPECT_EQ(s->tipl, 2);
  ASSERT_EQ(s->Structur->Count(), 2);
  EXPECT_TRUE(SameLin(SegmentOf(s->Structur->Items(0)), LIN{0, 0, 10, 5}));
  EXPECT_EQ(s->Structur->Items(1)->tipl, 2);
  EXPECT_EQ(Gpr().TekStructur, &Built);

  // The nodes move with the copy, and its segments agree with them: the second node goes from y =
  // 5 to 105.
  s->Affin(false, 0, 0, 100, 1, {}, true);
  auto* c = static_cast<TSplain*>(Built.Last());
  EXPECT_EQ(c->masy[2], 105);
  EXPECT_EQ(c->countspl, 3);
  EXPECT_TRUE(SameLin(SegmentOf(c->Structur->Items(1)), LIN{10, 105, 20, 100}));
  s->Summet(false, LIN{0, 0, 0, 1}, false);
  EXPECT_EQ(s->masx[3], -20);
  EXPECT_TRUE(SameLin(SegmentOf(s->Structur->Items(0)), LIN{0, 0, -10, 5}));
  std::vector<std::pair<Pnt, int32_t>> snaps;
  SnapRasterHook() = [&](const Pnt& p, int32_t k) { snaps.emplace_back(p, k); };
  s->DaiPnt(2);
  // The hook holds a reference to the local snaps and is cleared before the ASSERT, which may
  // leave the test.
  SnapRasterHook() = nullptr;
  ASSERT_EQ(snaps.size(), 3u) << "the nodes only";
  // The second node is at (-10, 5) after the mirroring, and the argument 2 halves it to (-5, 2.5).
  EXPECT_TRUE(RawnyPnt(snaps[1].first, {-5, 2.5}));
  EXPECT_EQ(snaps[1].second, 1);
}

// ---- text replacement ----

TEST_F(TypebufStructuresTest, TextsAreReplacedByTheKindsAsked) {
  // The argument has just been constructed when the body runs, so its list is the current one and
  // receives the text. Done() then closes it before the next structure is made.
  auto withText = [&](TStructurs* s) {
    Text({0, 0}, "abc");
    Done();
    return s;
  };
  TStructurs* stamp = withText(NewStamp(&Layer, {}));
  TStructurs* sign = withText(NewSpecznak(&Layer, 1, {}));
  TStructurs* block = withText(NewBlokTxt(&Layer, {}, {}, 1));
  TStructurs* table = withText(NewTextrb(&Layer));
  TStructurs* plain = withText(NewBlock(&Layer, "Б", false));
  TStructurs* dim = withText(NewRazmer(&Layer));
  struct Case {
    TReplacedObjects objects;
    int count;
  } cases[] = {
      {{roText}, 3},   // text block, text table, block
      {{roShtamp}, 1}, // the title block's text, roText lent for the call
      {{roSpecznak}, 1},
      {{roText, roShtamp, roSpecznak}, 5},
  };
  // The last case expects 3 + 1 + 1 = 5 although the earlier cases went through the same texts, so
  // a call with false leaves the matches in place. The text in the structure from NewRazmer is
  // counted in none of the cases.
  for (const Case& c : cases) {
    TReplaceTextData data;
    data.FindText = "b";
    data.ReplaceText = "x";
    data.ReplacedObjects = c.objects;
    for (TStructurs* s : {stamp, sign, block, table, plain, dim})
      s->ReplaceText(data, false);
    EXPECT_EQ(data.ReplaceCount(), c.count) << int(c.objects.Byte());
    EXPECT_EQ(data.ReplacedObjects, c.objects) << "the caller's set comes back as it was";
  }
}

// A member whose every test fails.
class TFailingEl : public TTestEl {
public:
  // The auxiliary type forces the hatch to lift it before calling the member, so the exception
  // comes while the type is changed.
  TFailingEl() : TTestEl(KindLin, {0, 0}, {1, 1}, LineTypeAuxiliary) {}
  void Find(const TKindSet&, const Pnt&, int32_t&, Pnt&, double&) override { throw EListError("find"); }
  void Inokno(const Pnt&, const Pnt&, uint8_t, bool&) override { throw EListError("window"); }
  void ReplaceText(TReplaceTextData&, bool) override { throw EListError("replace"); }
};

TEST_F(TypebufStructuresTest, LiftedLineTypeAndLentTextKindComeBackWhenAMemberFails) {
  TStrih* h = NewStrih(&Layer, Red, 1, 3, 45);
  Gpr().TekStructur->Add(std::make_unique<TFailingEl>());
  TStamp* stamp = NewStamp(&Layer, {});
  Gpr().TekStructur->Add(std::make_unique<TFailingEl>());
  Done();
  double dist = 10;
  int32_t index = 0;
  Pnt near;
  bool us = false;
  EXPECT_THROW(h->Find(TKindSet{6}, {0, 0}, index, near, dist), EListError);
  EXPECT_EQ(h->Structur->First()->tipl, LineTypeAuxiliary);
  EXPECT_THROW(h->Inokno({0, 0}, {5, 5}, 1, us), EListError);
  EXPECT_EQ(h->Structur->First()->tipl, LineTypeAuxiliary);
  TReplaceTextData data;
  // Only roShtamp is asked for, so the title block adds roText for its members during the call.
  // The set must lose it again even though the member throws.
  data.ReplacedObjects = {roShtamp};
  EXPECT_THROW(stamp->ReplaceText(data, false), EListError);
  EXPECT_EQ(data.ReplacedObjects, TReplacedObjects{roShtamp});
}

TEST_F(TypebufStructuresTest, CopyAndCountsCarryTheMembers) {
  TStrih* h = Hatch();
  TBlock* b = NewBlock(&Layer, "Б", false);
  Line({0, 0}, {1, 0});
  Text({0, 1}, "x");
  Done();
  std::unique_ptr<TElement> c;
  h->Copy(c);
  auto* hc = dynamic_cast<TStrih*>(c.get());
  ASSERT_NE(hc, nullptr);
  EXPECT_EQ(hc->Structur->Count(), 4);
  EXPECT_EQ(hc->Structur->First()->tipl, LineTypeAuxiliary);
  // Each member refers back to the list that holds it. In the copy this must be the copy's own
  // list and not that of the original hatch.
  EXPECT_EQ(hc->Structur->First()->AdresObl, hc->Structur.get());
  EXPECT_EQ(hc->steps, 3);
  EXPECT_EQ(hc->ColorEl, Red);
  TCountElems counts;
  ClearCountElems(counts);
  b->GetCountElems(counts);
  EXPECT_EQ(counts[KindLin], 1);
  EXPECT_EQ(counts[KindText], 1);
  // The box starts with values that neither structure would give. The empty one leaves them, while
  // the hatch overwrites them with (0, 0) and (10, 10): a mere widening would have kept -7. Its
  // auxiliary sides count here as well.
  Pnt lo{-7, -7}, hi{7, 7};
  NewBlock(&Layer, "E", false)->Gabarit(lo, hi);
  EXPECT_TRUE(RawnyPnt(lo, {-7, -7})) << "an empty structure leaves the box";
  Done();
  h->Gabarit(lo, hi);
  EXPECT_TRUE(RawnyPnt(lo, {0, 0}));
  EXPECT_TRUE(RawnyPnt(hi, {10, 10})) << "a hatch uses its whole contour";
}

} // namespace
} // namespace orv::test
