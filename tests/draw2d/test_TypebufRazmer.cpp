// The dimension element: its name, window test, record, drawing and the
// rebuild of its inscription when it is moved or mirrored.
#include <gtest/gtest.h>

#include <cstring>

#include "StructuresTestSupport.h"

namespace orv::test {
namespace {

// Checks dimension elements: their Russian names, byte record, window test, drawing, and above all
// the rebuilt inscription after a move or mirror. NewRazmer makes the new dimension's member list
// current, Line and Text append to it, and Done closes it and makes Built current again. Affin and
// Summet then put a changed copy into Built or Layer and ask Dim for a new inscription; Dim logs
// each request in Dim.Nadp. The tests compare that log, the copy's members and the shared values
// in Gpr(), which have to come back after the call, even when it throws.
class TypebufRazmerTest : public TStructuresTest {
protected:
  void SetUp() override {
    TStructuresTest::SetUp();
    Doc = NewOknObl();
    Gpr().TekOkn = Doc.get();
    // The extent of the text as Dim holds it, from (0, 5) to (20, 5). Later tests expect it to
    // travel with the dimension: a shift by (10, 5) gives (10, 10) to (30, 10).
    Dim.Upper.txt = "100";
    Dim.Upper.tp = {0, 5};
    Dim.Upper.tk = {20, 5};
  }
  void TearDown() override {
    // The lists are emptied while the document still exists, and TekOkn, a plain pointer into Doc,
    // is cleared before Doc goes, so it never dangles.
    Layer.AllClear();
    Built.AllClear();
    Gpr().TekOkn = nullptr;
    Doc.reset();
    TStructuresTest::TearDown();
  }
  // A linear dimension: extension lines from (0,0) and (100,0), the
  // dimension line, the two lines of the inscription, the text.
  TRazmer* Linear(int16_t placement = 1, uint8_t podtip = 0) {
    TRazmer* r = NewRazmer(&Layer);
    r->tiprazm = 1, r->podtip = podtip, r->gde_nadp = placement;
    // The rebuild tells members apart by index: 0 to 2 are moved and kept, the rest belongs to the
    // inscription and may be replaced. Another order here would change what the tests below
    // measure.
    Line({0, 0}, {0, 20});
    Line({100, 0}, {100, 20});
    Line({0, 15}, {100, 15});
    Line({40, 15}, {45, 20});
    Line({45, 20}, {60, 20});
    Text({45, 16}, "100");
    Done();
    return r;
  }
  std::unique_ptr<TOblOkn> Doc;
};

TEST_F(TypebufRazmerTest, FullNameOfKindAndSubKind) {
  // An unknown kind gives an empty name, as 7 and 0 show. An unknown sub-kind falls back to the
  // name of the kind alone, so 1 with 5 is just "линейный".
  struct Case {
    uint8_t kind, sub;
    const char* name;
  } cases[] = {
      {4, 3, "радиальный с изл. с общ.разм.лин."},
      {2, 0, "угловой"},
      {3, 4, "радиальный от общ.базы"},
      {5, 1, "диаметральный с обр."},
      {1, 2, "линейный цепной"},
      {7, 0, ""},
      {0, 1, ""},
      {1, 5, "линейный"},
  };
  for (const Case& c : cases) {
    TRazmer r(TPColor{});
    r.tiprazm = c.kind, r.podtip = c.sub;
    EXPECT_EQ(r.FullImjRz(), c.name) << int(c.kind) << " " << int(c.sub);
  }
}

TEST_F(TypebufRazmerTest, SetParamRazmerTakesTheCurrentArrowSize) {
  TRazmer* r = NewRazmer(&Layer);
  Done();
  // paral starts as true so that the false expected below proves the call clears it, unlike the
  // two fields beside it.
  r->gde_nadp = 2, r->podtip = 3, r->paral = true;
  Gpr().ParRazRis.RazmStrel = 2.5;
  SetParamRazmer(r, 5, 7, true, -1, 2, "H7", 12.5, 0.1, -0.2, "до", "после", "под");
  EXPECT_EQ(r->tiprazm, 5);
  EXPECT_EQ(r->atrrazm, 7);
  EXPECT_TRUE(r->pdop);
  EXPECT_EQ(r->nzw, -1);
  EXPECT_EQ(r->Kw, "H7");
  EXPECT_EQ(r->Zna, 12.5);
  EXPECT_EQ(r->txtpod, "под");
  EXPECT_EQ(r->strmm, 2.5);
  EXPECT_FALSE(r->paral);
  EXPECT_EQ(r->gde_nadp, 2) << "placement and sub-kind stay";
  EXPECT_EQ(r->podtip, 3);
  std::unique_ptr<TElement> c;
  r->Copy(c);
  auto* rc = dynamic_cast<TRazmer*>(c.get());
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->txtdo, "до");
  EXPECT_EQ(rc->vd, 0.1);
  EXPECT_EQ(rc->gde_nadp, 2);
}

TEST_F(TypebufRazmerTest, RecordStartsWithThePlacementAndTheArrowSize) {
  TRazmer* r = NewRazmer(&Layer);
  Line({0, 0}, {10, 0});
  Done();
  r->gde_nadp = 2, r->strmm = 3.5, r->tiprazm = 1, r->podtip = 2;
  r->txtpod = "под";
  TMemoryStream ms;
  TOvStreamWrapper w(&ms);
  r->SaveToFile(w);
  const std::vector<uint8_t> b = ms.Bytes();
  // The last 57 bytes are the member list. Without members that part takes 6 bytes, as the end of
  // the test shows, so the one line accounts for 51.
  ASSERT_EQ(b.size(), 6u + 814 + 57);
  const std::vector<uint8_t> head = {0x1D, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0x0C, 0x40, 0x01, 0x02};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), b.begin()));
  // The third text field holds "под" in the ANSI code page.
  const size_t third = 6 + 814 - 256;
  // This field closes the fixed part and begins at 6 + 814 - 256 = 564. Its first byte is the
  // length, 3 letters at one byte each, and the letters follow.
  EXPECT_EQ(b[third], 3);
  EXPECT_EQ(b[third + 1], 0xEF);
  EXPECT_EQ(b[6 + 814], 0x01) << "then the members";
  r->Structur->AllClear();
  TMemoryStream empty;
  TOvStreamWrapper we(&empty);
  r->SaveToFile(we);
  EXPECT_EQ(empty.Bytes().size(), 6u + 814 + 6);
}

TEST_F(TypebufRazmerTest, CrossingWindowLooksAtTheMeasuredPoints) {
  TRazmer* lin0 = Linear(1, 0);
  // The sub-kind decides which points count: the window round (100, 0) catches lin0 but not lin1,
  // while the one round (0, 0) does catch lin1.
  TRazmer* lin1 = Linear(1, 1);
  TRazmer* diam = NewRazmer(&Layer);
  diam->tiprazm = 5;
  // Both ends must lie in the window: x from -11 to 11 holds them, x from -11 to 0 loses the end
  // at 10.
  Line({-10, 0}, {10, 0});
  Done();
  TRazmer* rad = NewRazmer(&Layer);
  rad->tiprazm = 3;
  Line({0, 0}, {5, 0});
  // The end type 1 at (3, 4) is what the last two cases rest on: the window round that end catches
  // the dimension, the one round the centre (0, 0) does not.
  ASSERT_TRUE(NewLin(Gpr().TekStructur, Red, 1, 0, 1, -1, LIN{0, 0, 3, 4}));
  Done();
  struct Case {
    TRazmer* r;
    uint8_t mode;
    Pnt lo, hi;
    bool in;
  } cases[] = {
      {lin0, 2, {95, -5}, {105, 5}, true},  {lin1, 2, {95, -5}, {105, 5}, false},
      {lin1, 2, {-5, -5}, {5, 5}, true},    {lin0, 4, {95, -5}, {105, 5}, true},
      {lin0, 5, {40, 10}, {60, 30}, false}, // the inscription alone does not catch it
      {lin0, 1, {-1, -1}, {101, 21}, true}, // other modes: the structure base
      {diam, 2, {-11, -1}, {11, 1}, true},  {diam, 2, {-11, -1}, {0, 1}, false},
      {rad, 2, {2, 3}, {4, 5}, true}, // end type set: the end point
      {rad, 2, {-1, -1}, {1, 1}, false},
  };
  for (const Case& c : cases) {
    // Starting from the opposite of the expected answer makes a call that leaves us untouched
    // fail.
    bool us = !c.in;
    c.r->Inokno(c.lo, c.hi, c.mode, us);
    EXPECT_EQ(us, c.in) << int(c.r->tiprazm) << " sub " << int(c.r->podtip) << " mode " << int(c.mode) << " ("
                        << c.lo.xp << ", " << c.lo.yp << ")";
  }
}

TEST_F(TypebufRazmerTest, DamagedDimensionsFollowTheStructureBase) {
  // A one-member dimension of each kind, as a damaged file keeps it.
  for (uint8_t kind = 1; kind <= 5; ++kind) {
    TRazmer* r = NewRazmer(&Layer);
    r->tiprazm = kind, r->gde_nadp = 2;
    // A single text stands where the rebuild would look for lines by index, so reading it as a
    // line record has to be avoided for all five kinds.
    ASSERT_TRUE(NewTextEl(Gpr().TekStructur, Red, 75, 0, 5, 1, 0, 0, {0, 0}, "7"));
    Done();
    bool us = true;
    r->Inokno({50, 50}, {60, 60}, 2, us);
    EXPECT_FALSE(us) << int(kind);
    r->Affin(false, 0, 10, 5, 1, {}, true);
    // One copy is added per pass, so the count equals the kind just handled.
    ASSERT_EQ(Built.Count(), kind) << int(kind);
    EXPECT_EQ(Built.Last()->nom, KindRazmer);
    ASSERT_EQ(Built.Last()->InnerLayer()->Count(), 1) << "the member moved as it is";
    EXPECT_TRUE(RawnyPnt(static_cast<TText*>(Built.Last()->InnerLayer()->First())->Tte.tp, {10, 5}));
  }
  EXPECT_TRUE(Dim.Nadp.empty()) << "no inscription is rebuilt from records of another dimension";
  EXPECT_EQ(Dim.Loaded, 0);
  // A linear dimension with its two extension lines only.
  TRazmer* r = NewRazmer(&Layer);
  r->tiprazm = 1, r->gde_nadp = 1;
  Line({0, 0}, {0, 20});
  Line({100, 0}, {100, 20});
  Done();
  // Two extension lines without a dimension line are too few for a linear dimension, so the mirror
  // below treats it as a plain structure: x = 100 becomes -100 about the axis x = 0, and no
  // inscription is asked for.
  EXPECT_FALSE(r->HasKindMembers());
  r->Summet(false, LIN{0, 0, 0, 1}, false);
  EXPECT_TRUE(SameLin(SegmentOf(Built.Last()->InnerLayer()->Last()), LIN{-100, 0, -100, 20}));
  EXPECT_TRUE(Dim.Nadp.empty());
}

TEST_F(TypebufRazmerTest, DrawUsesTheDimensionsOwnArrowSize) {
  // Notes the arrow size in force at the moment it is drawn. It notes before it throws, so a
  // failing call is counted as well.
  struct TArrowEl : TTestEl {
    std::vector<double>* Seen;
    bool Fail = false;
    explicit TArrowEl(std::vector<double>* s) : Seen(s) {}
    void Draw() override {
      Seen->push_back(Gpr().ParRazRis.RazmStrel);
      if (Fail) throw EListError("draw");
    }
  };
  std::vector<double> seen;
  TRazmer* r = NewRazmer(&Layer);
  // The list owns the element; the plain pointer is kept to switch Fail on later and is valid
  // while the element stays in the list.
  auto* member = static_cast<TArrowEl*>(Gpr().TekStructur->Add(std::make_unique<TArrowEl>(&seen)));
  Done();
  r->strmm = 3;
  Gpr().ParRazRis.RazmStrel = 5;
  r->Draw();
  ASSERT_EQ(seen, std::vector<double>{3});
  EXPECT_EQ(Gpr().ParRazRis.RazmStrel, 5);
  member->Fail = true;
  EXPECT_THROW(r->Draw(), EListError);
  EXPECT_EQ(Gpr().ParRazRis.RazmStrel, 5) << "also when a member fails";
  r->TmpNotWidim = true;
  r->Draw();
  // One entry from the first drawing and one from the failed one; the hidden dimension did not
  // reach its member.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TypebufRazmerTest, MovedLinearDimensionRebuildsItsInscription) {
  TRazmer* r = Linear(1);
  // Opened first so that the test can see the undo list closed during the rebuild and open again
  // after it.
  GetTekOtkat()->Open();
  Gpr().ParRazRis.RazmStrel = 4;
  Gpr().ParRazRis.VysTxt = 3.5;
  r->Affin(false, 0, 10, 5, 1, {}, true);

  EXPECT_EQ(Gpr().TekStructur, &Built);
  EXPECT_TRUE(GetTekOtkat()->es) << "the undo list is open again";
  EXPECT_EQ(Gpr().ParRazRis.RazmStrel, 4);
  EXPECT_EQ(Gpr().ParRazRis.VysTxt, 3.5);
  ASSERT_EQ(Built.Count(), 1);
  auto* c = dynamic_cast<TRazmer*>(Built.First());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gde_nadp, 1);
  // Members 0..2 moved, 3 and 4 dropped, then what the builder added.
  ASSERT_EQ(c->Structur->Count(), 4);
  EXPECT_TRUE(SameLin(SegmentOf(c->Structur->Items(0)), LIN{10, 5, 10, 25}));
  EXPECT_TRUE(SameLin(SegmentOf(c->Structur->Items(1)), LIN{110, 5, 110, 25}));
  EXPECT_TRUE(SameLin(SegmentOf(c->Structur->Items(2)), LIN{10, 20, 110, 20}));
  ASSERT_EQ(Dim.Nadp.size(), 1u);
  EXPECT_EQ(Dim.Nadp[0].Kind, "line");
  EXPECT_EQ(Dim.Nadp[0].Placement, 1);
  EXPECT_TRUE(SameLin(Dim.Nadp[0].Line, LIN{10, 20, 110, 20}));
  EXPECT_FALSE(Dim.Nadp[0].UndoOpen) << "the dropped members go to no undo record";
  EXPECT_EQ(Dim.Nadp[0].List, c->Structur.get());
  EXPECT_TRUE(RawnyPnt(Dim.Nadp[0].Upper.tp, {10, 10}));
  EXPECT_TRUE(RawnyPnt(Dim.Nadp[0].Upper.tk, {30, 10}));
  // Points 5 and 6 receive the ends of the moved shelf line, member 4: (45, 20) and (60, 20)
  // shifted by (10, 5).
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[5], {55, 25}));
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[6], {70, 25}));
  EXPECT_EQ(Gpr().TipRazm, 1);
  EXPECT_EQ(r->Structur->Count(), 6) << "the dimension itself stays";
  EXPECT_EQ(GetTekOtkat()->Last().OblOtkat.size(), 0u);

  // Placement 3 keeps the first line of the inscription.
  r->gde_nadp = 3;
  r->Affin(true, 0, 10, 5, 1, {}, true);
  // Members 0 to 3 plus the new one make five. With true as first argument the copy lands in
  // Layer, not in Built.
  EXPECT_EQ(Layer.Last()->InnerLayer()->Count(), 5);
  EXPECT_EQ(Dim.Nadp.back().Placement, 3);
}

TEST_F(TypebufRazmerTest, MirroredDimensionKeepsItsTextReadingForward) {
  TRazmer* r = Linear(2);
  Gpr().ParRazRis.RazmStrel = 4;
  r->Summet(false, LIN{30, 0, 30, 1}, false);
  ASSERT_EQ(Built.Count(), 1) << "a mirrored copy whatever ris says";
  ASSERT_EQ(Dim.Nadp.size(), 1u);
  EXPECT_EQ(Dim.Nadp[0].Placement, 2);
  // Mirroring about x = 30 maps x to 60 - x, so the text from 0 to 20 would run from 60 back to
  // 40. Its ends are swapped to read left to right, while the dimension line keeps its mirrored
  // direction, 60 to -40.
  EXPECT_TRUE(RawnyPnt(Dim.Nadp[0].Upper.tp, {40, 5}));
  EXPECT_TRUE(RawnyPnt(Dim.Nadp[0].Upper.tk, {60, 5}));
  EXPECT_TRUE(SameLin(Dim.Nadp[0].Line, LIN{60, 15, -40, 15}));
  EXPECT_EQ(Gpr().ParRazRis.RazmStrel, 4);
  EXPECT_EQ(Gpr().TekStructur, &Built);
  EXPECT_TRUE(SameLin(SegmentOf(r->Structur->Items(2)), LIN{0, 15, 100, 15})) << "never mirrored in place";
}

TEST_F(TypebufRazmerTest, RebuildByKind) {
  // Radial: the circle, the dimension line, two shelf lines, the text.
  TRazmer* rad = NewRazmer(&Layer);
  rad->tiprazm = 3, rad->gde_nadp = 2;
  Line({0, 0}, {5, 0});
  Line({0, 0}, {3, 4});
  Line({3, 4}, {6, 8});
  Line({6, 8}, {9, 8});
  Text({6, 9}, "R5");
  // Diametral: the dimension line, two inscription lines, the text.
  TRazmer* diam = NewRazmer(&Layer);
  diam->tiprazm = 5, diam->gde_nadp = 1;
  Line({-5, 0}, {5, 0});
  Line({0, 0}, {2, 2});
  Line({2, 2}, {4, 2});
  Text({2, 3}, "Ø10");
  // Angular: five members, an arc as the dimension arc.
  TRazmer* ang = NewRazmer(&Layer);
  ang->tiprazm = 2, ang->gde_nadp = 1;
  Line({0, 0}, {10, 0});
  Line({0, 0}, {0, 10});
  ASSERT_TRUE(NewDug(Gpr().TekStructur, Red, 1, 0, 0, -1, DUGA{1, 8, 0, 0, 8, 0, 0}));
  Line({5, 5}, {6, 6});
  Line({6, 6}, {8, 6});
  Done();

  rad->Affin(false, 0, 1, 0, 1, {}, true);
  ASSERT_EQ(Dim.Nadp.size(), 1u);
  EXPECT_EQ(Dim.Nadp[0].Kind, "radius");
  EXPECT_EQ(Dim.Nadp[0].Variant, 2);
  EXPECT_DOUBLE_EQ(Gpr().NajdPrm[3].O.XOC, 1);
  EXPECT_DOUBLE_EQ(Gpr().NajdPrm[3].O.RO, 6) << "x2 of member 0 carries the radius";
  EXPECT_EQ(Gpr().NajdPrm[1].adres, 1);
  EXPECT_TRUE(RawnyPnt(Gpr().TochkiPrm[6], {10, 8}));
  // Placement 2: the last member made is dropped again.
  EXPECT_EQ(Built.Last()->InnerLayer()->Count(), 3 + 1);

  diam->Affin(false, 0, 0, 1, 1, {}, true);
  EXPECT_EQ(Dim.Nadp.back().Variant, 1);
  EXPECT_EQ(Gpr().NajdPrm[2].npr, 1);
  // The dimension line after the shift by (0, 1). It is the one old member that the diametral copy
  // keeps, hence the count of 1 + 1 below.
  EXPECT_TRUE(SameLin(Gpr().NajdPrm[1].L, LIN{-5, 1, 5, 1}));
  EXPECT_EQ(Built.Last()->InnerLayer()->Count(), 1 + 1);

  ang->Affin(false, 0, 0, 0, 2, {}, true);
  EXPECT_EQ(Dim.Nadp.back().Kind, "angle");
  // Scaling by 2 takes the arc's start from x = 8 to 16, and in the next check the line from (5,
  // 5) to (6, 6) to (10, 10) and (12, 12).
  EXPECT_DOUBLE_EQ(Gpr().NajdPrm[3].D.XD1, 16) << "the arc record of the dimension arc";
  EXPECT_TRUE(SameLin(Gpr().NajdPrm[2].L, LIN{10, 10, 12, 12}));
  EXPECT_EQ(Built.Last()->InnerLayer()->Count(), 3 + 1);
}

TEST_F(TypebufRazmerTest, FailuresLeaveTheStateAsItWas) {
  TRazmer* r = Linear(1);
  GetTekOtkat()->Open();
  Gpr().ParRazRis.RazmStrel = 4;

  r->gde_nadp = 300;
  EXPECT_THROW(r->Affin(false, 0, 10, 5, 1, {}, true), ERangeError);
  EXPECT_EQ(Built.Count(), 0) << "the placement is checked before anything is built";
  EXPECT_TRUE(GetTekOtkat()->es);
  r->gde_nadp = -1;
  EXPECT_THROW(r->Summet(false, LIN{0, 0, 0, 1}, true), ERangeError);
  EXPECT_EQ(Built.Count(), 0);

  r->gde_nadp = 1;
  // Here the failure comes in the middle of the rebuild, when the undo list, the current list and
  // the drawing parameters have been switched; all of them must be put back while the exception
  // passes.
  Dim.ThrowInNadp = true;
  EXPECT_THROW(r->Affin(false, 0, 10, 5, 1, {}, true), ERangeError);
  EXPECT_TRUE(GetTekOtkat()->es);
  EXPECT_EQ(Gpr().TekStructur, &Built);
  EXPECT_EQ(Gpr().ParRazRis.RazmStrel, 4);
  // The test never assigns VysTxt, so 5 is the value it held at the start.
  EXPECT_EQ(Gpr().ParRazRis.VysTxt, 5);
}

TEST_F(TypebufRazmerTest, TextsColoursAndTurns) {
  TRazmer* r = Linear(1);
  // Giving type 2 to member 0 alone separates it from member 1 when type 2 is recoloured; -1
  // further down matches any line type and reaches member 1 too.
  r->Structur->Items(0)->tipl = 2;
  const TPColor blue{0xFF0000, false};
  EXPECT_TRUE(r->NewTL_Color(2, blue));
  EXPECT_EQ(r->Structur->Items(0)->ColorEl, blue);
  EXPECT_EQ(r->Structur->Items(1)->ColorEl, Red) << "other line types stay";
  EXPECT_EQ(r->Structur->Last()->nom, KindText);
  EXPECT_EQ(r->Structur->Last()->ColorEl, blue) << "texts always get the call";
  const TPColor green{0x00FF00, false};
  EXPECT_TRUE(r->NewTL_Color(-1, green));
  EXPECT_EQ(r->Structur->Items(1)->ColorEl, green);

  TReplaceTextData data;
  data.FindText = "1";
  data.ReplaceText = "2";
  // The text "100" does contain "1", yet a dimension's inscription takes no part in text
  // replacement and the count stays 0.
  r->ReplaceText(data, false);
  EXPECT_EQ(data.ReplaceCount(), 0);
  r->UglRN({0, 0}, 1, true);
  EXPECT_EQ(Built.Count(), 0);
  r->Affin(false, 0, 10, 0, 1, {}, false);
  EXPECT_EQ(Built.Count(), 0) << "the preview builds nothing";
  EXPECT_TRUE(Dim.Nadp.empty());
}

} // namespace
} // namespace orv::test
