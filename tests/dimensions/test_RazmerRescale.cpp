// Elements made at one scale brought into a view of another: dimensions,
// signs, texts, pictures and the title block keep their paper size.
#include <cmath>
#include <limits>

#include "SpecznakTestSupport.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerPolka.h"
#include "dimensions/RazmerRescale.h"
#include "dimensions/RazmerText.h"
#include "dimensions/Specznak.Rebuild.h"
#include "dimensions/Specznak.Symbols.h"
#include "doc2d/Child2D.h"
#include "doc2d/RWFiles.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Razmer.h"

namespace orv::test {
namespace {

// Checks that elements drawn for one view scale keep their paper size when they come into a view
// of another scale. A typical test builds an element at scale 1, switches to 2 with Scale and
// calls RescaleElemsMstb with the old scale, so paper-bound lengths in drawing units halve.
// Elements that must not change are compared through their serialized bytes. Rebuilding borrows
// global settings, and State is compared before and after to show that they are put back. The
// builders write to the current structure, so Sign or NewRazmer has to come before them.
class RazmerRescaleTest : public TSpecznakTest {
protected:
  void SetUp() override {
    TSpecznakTest::SetUp();
    // The setter returns the previous pointer, which is kept for TearDown. The services are
    // swapped in the same way.
    FOldParams = SetOvParams(&Params);
    Params.Text().Suzhenie = 0.8;
    FOldDim = SetDimServices2D(&DimensionServices());
    RescaleTextHeight2D() = false;
  }
  // Params belongs to the fixture, so the global pointer must go back to the old parameters before
  // the fixture is destroyed. The base class is torn down last, after everything set on top of it.
  void TearDown() override {
    RescaleTextHeight2D() = false;
    SetDimServices2D(FOldDim);
    SetOvParams(FOldParams);
    TSpecznakTest::TearDown();
  }
  static void Scale(double m) {
    Gpr().TekMstb = m;
    // The gap is 2 on paper, so it follows the scale: 1 unit at scale 2 and 0.4 at scale 5.
    // Setting the scale alone would leave the two out of step.
    Gpr().RabZazor = 2 / m;
  }
  TSpecznak* Sign(int32_t kind, const Pnt& tp) {
    TSpecznak* s = NewSpecznak(&Layer, kind, tp);
    // The sign's own list becomes the current one, so the builder calls that follow fill this sign
    // until another structure is made current.
    Gpr().TekStructur = s->Structur.get();
    return s;
  }
  // A linear dimension A-B with its line through C, its text "60" on the
  // line at the settings' height.
  TRazmer* Linear(Pnt A, Pnt B, Pnt C, uint8_t podtip = 0, uint8_t tiprazm = 1) {
    TGprDat& g = Gpr();
    TRazmer* R = NewRazmer(&Layer);
    g.PodtipRazm = podtip;
    RazmPnts()[1] = A, RazmPnts()[2] = B, RazmPnts()[3] = C;
    RazmPrim().npr = 0;
    // The lines come first, because the text steps below read the dimension line that this call
    // leaves in RazmPrim.
    BuildLineRazmer(true, podtip, 2, 2);
    bool steep = false;
    RazmerTextAngle(RazmPrim().L, steep);
    RazmTxt1().tt.txt = "60";
    // The width is measured at the height now in the settings and must be known before the text is
    // placed on the line.
    RazmTxt1().MIN = GetTextLength(g.ParRazRis.NaklSim, "60", 1, g.ParRazRis.VysTxt);
    // An empty lower text replaces whatever an earlier build left, so only one text is written.
    RazmTxt2() = Primitiv{};
    RazmerTextWidth();
    RazmerTextsOnLine(RazmPrim().L);
    // The kind is only recorded here. The lines are those of a linear dimension even when the
    // caller passes 2 or 3, which lets a test see how the recorded kind alone steers the rescale.
    SetParamRazmer(R, tiprazm, 0, false, -1, 0, "", 60, 0, 0, "", "", "");
    R->podtip = podtip;
    R->gde_nadp = 1;
    ResetRazmerState();
    Done();
    return R;
  }
  // Both accessors give null when the element at the index is of another type, so a wrong order in
  // the list shows up as a null pointer and not as a misread element.
  TLin* Lin(TStructurs* s, int32_t i) { return dynamic_cast<TLin*>(s->Structur->Items(i)); }
  TText* Txt(TStructurs* s, int32_t i) { return dynamic_cast<TText*>(s->Structur->Items(i)); }

  // The state every call puts back.
  struct TState {
    uint32_t Thin;
    bool ThinByLayer;
    double Height, Arrow, Eps, Width;
    int16_t Slant;
    uint8_t ArrowType;
    // The comparison is exact for the doubles too, so a setting has to be restored from a saved
    // copy and not computed back.
    bool operator==(const TState&) const = default;
  };
  TState State() {
    const TGprDat& g = Gpr();
    // The values must follow the order of TState's members. Four doubles stand in a row there, and
    // exchanging two of them would still compile.
    return {g.TablColor[2].Color,   g.TablColor[2].PoSloy != 0, g.ParRazRis.VysTxt,  g.ParRazRis.RazmStrel, g.EpsRawn,
            Params.Text().Suzhenie, g.ParRazRis.NaklSim,        g.ParRazRis.TipStrel};
  }

  TOvParams Params{"", false};

private:
  TOvParams* FOldParams = nullptr;
  IDimServices2D* FOldDim = nullptr;
};

TEST_F(RazmerRescaleTest, LinearDimensionKeepsItsPaperDistanceAndItsStoredTextHeight) {
  TRazmer* R = Linear({0, 0}, {60, 0}, {60, 20});
  const double stored = Txt(R, 3)->Tte.hsim;
  ASSERT_EQ(R->Structur->Count(), 4);
  // Other settings in force when the dimension comes in.
  Gpr().ParRazRis.VysTxt = 3.5;
  Gpr().ParRazRis.NaklSim = 80;
  Scale(2);
  // The snapshot is taken after the settings and the scale were changed, so the comparison covers
  // the call alone.
  const TState before = State();
  {
    // Through the seam of the file readers, as the start-up connects it.
    TGprGuard<std::function<void(TOblBufer*, double)>> hook(ChangeElemsMstbHook(), RescaleElemsMstb);
    ChangeElemsMstb(&Layer, 1);
  }
  EXPECT_TRUE(State() == before);
  ASSERT_EQ(R->Structur->Count(), 4);
  // The measured points stay, while the distance of 20 to the dimension line halves to 10. The
  // extension lines end one gap further, at 10 + 2 / 2 = 11.
  ExpectLin(Lin(R, 0)->Tli, 0, 0, 0, 11);
  ExpectLin(Lin(R, 1)->Tli, 60, 0, 60, 11);
  ExpectLin(Lin(R, 2)->Tli, 60, 10, 0, 10);
  EXPECT_EQ(Lin(R, 2)->tipns, 1);
  EXPECT_EQ(Lin(R, 2)->tipks, 1);
  ASSERT_NE(Txt(R, 3), nullptr);
  EXPECT_EQ(Txt(R, 3)->Tte.txt, "60");
  EXPECT_DOUBLE_EQ(Txt(R, 3)->Tte.hsim, stored);
  // Written 2 paper mm (1 unit) above the dimension line.
  EXPECT_NEAR(Txt(R, 3)->Tte.tp.yp, 11, 1e-9);
}

TEST_F(RazmerRescaleTest, OtherDimensionsStayAsTheyAre) {
  struct TCase {
    uint8_t Tiprazm, Podtip;
  } cases[] = {{1, 2}, {1, 3}, {2, 0}, {3, 0}};
  // Of the linear dimensions, sub-kinds 2 and 3 are left alone, because their lines are shared
  // with neighbours or chained to them. Kinds 2 and 3 are left alone with any lines.
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Tiprazm) << "/" << int(c.Podtip));
    Layer.AllClear();
    // The previous round ended at scale 2, so the scale goes back to 1 before the next dimension
    // is built.
    Scale(1);
    TRazmer* R = Linear({0, 0}, {60, 0}, {60, 20}, c.Podtip, c.Tiprazm);
    const auto bytes = Bytes(*R);
    Scale(2);
    RescaleElemsMstb(&Layer, 1);
    EXPECT_EQ(Bytes(*R), bytes);
  }
}

TEST_F(RazmerRescaleTest, TextsPicturesAndTheTitleBlock) {
  for (const bool heights : {true, false}) {
    SCOPED_TRACE(heights);
    Layer.AllClear();
    Scale(1);
    ASSERT_TRUE(NewTextEl(&Layer, Red, 75, 0, 3.5, 1, 0, 0, {0, 0}, "Текст"));
    auto* text = static_cast<TText*>(Layer.Items(0));
    text->Tte.dlina = GetTextLength(75, "Текст", 1, 3.5);
    text->Tte.tk = {text->Tte.dlina, 0};
    // The end and the length are copied because the element is changed in place.
    const Pnt end = text->Tte.tk;
    const double length = text->Tte.dlina;
    ASSERT_GT(length, 0);
    TBlokTxt* block = NewBlokTxt(&Layer, {0, 0}, {10, 0}, 8);
    ASSERT_TRUE(NewTextEl(block->Structur.get(), Red, 75, 0, 3.5, 1, 0, 0, {0, -8}, "Строка"));
    Done();
    ASSERT_TRUE(NewRastr(&Layer, {0, 0}, TBitmap2D(4, 4), 1, 1));
    auto* picture = static_cast<TRastr*>(Layer.Last());
    // The name marks this block as the title block, which is handled as a whole and not as a plain
    // list.
    TBlock* stamp = NewBlock(&Layer, "mebstamp", false);
    NewLin(stamp->Structur.get(), Red, 1, 0, 0, -1, LIN{0, 0, 100, 0});
    ASSERT_TRUE(NewTextEl(stamp->Structur.get(), Red, 75, 0, 3.5, 1, 0, 0, {10, 5}, "Лист"));
    Done();

    Scale(2);
    RescaleTextHeight2D() = heights;
    RescaleElemsMstb(&Layer, 1);
    if (heights) {
      // With the switch on, the height doubles from 3.5 to 7, so the text covers the same stretch
      // of the drawing at scale 2. With it off, the height stays and the length in drawing units
      // halves instead.
      EXPECT_DOUBLE_EQ(text->Tte.hsim, 7);
      ExpectPnt(text->Tte.tk, end.xp, end.yp, 1e-9);
    } else {
      EXPECT_DOUBLE_EQ(text->Tte.hsim, 3.5);
      EXPECT_NEAR(text->Tte.dlina, length / 2, 1e-9);
      ExpectPnt(text->Tte.tk, end.xp / 2, end.yp / 2, 1e-9);
    }
    // The line step of a text block and the factors of a picture double whatever the switch says;
    // the switch governs only the text heights.
    EXPECT_DOUBLE_EQ(block->step, 16);
    EXPECT_DOUBLE_EQ(Txt(block, 0)->Tte.hsim, heights ? 7 : 3.5);
    EXPECT_DOUBLE_EQ(picture->kx, 2);
    EXPECT_DOUBLE_EQ(picture->ky, 2);
    // The title block shrinks to half in drawing units: the line goes from 100 to 50 and the text
    // from (10, 5) to (5, 2.5). Its text height stays 3.5 even with the switch on, so the block
    // looks the same on paper.
    ExpectLin(Lin(stamp, 0)->Tli, 0, 0, 50, 0);
    ExpectPnt(Txt(stamp, 1)->Tte.tp, 5, 2.5);
    EXPECT_DOUBLE_EQ(Txt(stamp, 1)->Tte.hsim, 3.5);
  }
}

TEST_F(RazmerRescaleTest, TitleBlockWithoutALineAndOtherBlocks) {
  TBlock* stamp = NewBlock(&Layer, "mebstamp", false);
  ASSERT_TRUE(NewTextEl(stamp->Structur.get(), Red, 75, 0, 3.5, 1, 0, 0, {10, 5}, "Лист"));
  Done();
  // An ordinary block is gone through as a list.
  TBlock* other = NewBlock(&Layer, "Деталь", false);
  ASSERT_TRUE(NewTextEl(other->Structur.get(), Red, 75, 0, 3.5, 1, 0, 0, {10, 5}, "Деталь"));
  Done();
  const auto bytes = Bytes(*stamp);
  Scale(2);
  RescaleTextHeight2D() = true;
  RescaleElemsMstb(&Layer, 1);
  // A title block needs a line to be rescaled. This one holds only a text, so it must stay byte
  // for byte the same, while the text in the ordinary block goes from 3.5 to 7.
  EXPECT_EQ(Bytes(*stamp), bytes);
  EXPECT_DOUBLE_EQ(Txt(other, 0)->Tte.hsim, 7);
}

// A diametral dimension across the circle of radius 10 about the origin:
// its line, a leader and the shelf (20,10)->(40,10), then its text.
TRazmer* Diameter(TOblBufer* layer, int16_t gde, bool lineUnder) {
  // The order in the list matters to the tests: the line is 0, the leader 1, the shelf 2 and the
  // text 3. Without lineUnder the text moves up to 1. The odd text colour is there so that a test
  // can tell whether it survives.
  TRazmer* R = NewRazmer(layer);
  TOblBufer* l = R->Structur.get();
  NewLin(l, TPColor{}, 2, 1, 1, -1, LIN{-10, 0, 10, 0});
  if (lineUnder) {
    NewLin(l, TPColor{}, 2, 0, 0, -1, LIN{5, 5, 20, 10});
    NewLin(l, TPColor{}, 2, 0, 0, -1, LIN{20, 10, 40, 10});
  }
  NewTextEl(l, TPColor{0x123456, false}, 75, 0, 5, 1, 0, 0, {22, 12}, "%%c20");
  SetParamRazmer(R, 5, 1, false, -1, 0, "", 20, 0, 0, "", "", "");
  R->gde_nadp = gde;
  return R;
}

TEST_F(RazmerRescaleTest, DiametralShelfKeepsItsPaperLength) {
  TRazmer* R = Diameter(&Layer, 2, true);
  Done();
  Scale(2);
  const TState before = State();
  RescaleElemsMstb(&Layer, 1);
  EXPECT_TRUE(State() == before);
  ASSERT_GE(R->Structur->Count(), 4);
  // The diametral line is tied to the circle and keeps its length. Only the shelf is a paper size:
  // its start stays at (20, 10) and its 20 units become 10.
  ExpectLin(Lin(R, 0)->Tli, -10, 0, 10, 0);
  ExpectLin(Lin(R, 2)->Tli, 20, 10, 30, 10);
  TText* t = Txt(R, 3);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Tte.txt, "%%c20");
  EXPECT_DOUBLE_EQ(t->Tte.hsim, 5);
  EXPECT_EQ(t->ColorEl.Color, 0x123456u);
  // On the shelf, 2 paper mm above it.
  EXPECT_NEAR(t->Tte.tp.yp, 11, 1e-9);
  EXPECT_GE(t->Tte.tp.xp, 20);
}

TEST_F(RazmerRescaleTest, DiametralOnItsLineWithoutALineUnderItStays) {
  TRazmer* R = Diameter(&Layer, 1, false);
  Done();
  const auto bytes = Bytes(*R);
  Scale(2);
  RescaleElemsMstb(&Layer, 1);
  // The text is on the dimension line itself and there is no shelf to shorten, so nothing is
  // rebuilt.
  EXPECT_EQ(Bytes(*R), bytes);
}

TEST_F(RazmerRescaleTest, ArrowSignIsLaidOutAtThePaperSize) {
  TSpecznak* s = Sign(51, {0, 0});
  BuildStrelkaZnak(51, {0, 0}, 0);
  Done();
  Scale(2);
  RescaleElemsMstb(&Layer, 1);
  ASSERT_EQ(s->Structur->Count(), 5);
  // All sizes are paper sizes divided by 2. The shaft is 5 long, and the head is an equilateral
  // triangle of side 2.5, so its tip is 2.5 * 0.866 = 2.165 further on. The last line adds another
  // 5 from the tip.
  ExpectLin(Lin(s, 0)->Tli, 0, 0, 5, 0);
  ExpectLin(Lin(s, 1)->Tli, 5, 1.25, 5, -1.25);
  ExpectLin(Lin(s, 2)->Tli, 5, -1.25, 7.165, 0);
  ExpectLin(Lin(s, 3)->Tli, 7.165, 0, 5, 1.25);
  ExpectLin(Lin(s, 4)->Tli, 7.165, 0, 12.165, 0);
}

TEST_F(RazmerRescaleTest, FramedTextKeepsEverySegmentOfItsLeader) {
  TSpecznak* s = Sign(20, {0, 0});
  SignThinLine(true, LIN{0, 0, 10, 0}, 13);
  SignThinLine(true, LIN{10, 0, 10, 10});
  SignThinLine(true, LIN{10, 10, 20, 10});
  BuildRamkaText({20, 10}, "A", 0, 10);
  Done();
  // Three leader segments, the text and four frame lines make eight elements, with the text at
  // index 3 and the frame after it.
  ASSERT_EQ(s->Structur->Count(), 8);
  Scale(2);
  RescaleElemsMstb(&Layer, 1);
  ASSERT_EQ(s->Structur->Count(), 8);
  // The leader shrinks towards its tip at (0, 0), segment by segment, so its corners stay corners:
  // (10, 0) becomes (5, 0) and (10, 10) becomes (5, 5). The cap 13 stays on the first segment.
  ExpectLin(Lin(s, 0)->Tli, 0, 0, 5, 0);
  EXPECT_EQ(Lin(s, 0)->tipns, 13);
  ExpectLin(Lin(s, 1)->Tli, 5, 0, 5, 5);
  ExpectLin(Lin(s, 2)->Tli, 5, 5, 10, 5);
  // The frame's lower left corner is its first line's start.
  ASSERT_NE(Txt(s, 3), nullptr);
  EXPECT_EQ(Txt(s, 3)->Tte.txt, "A");
  EXPECT_EQ(Lin(s, 4)->Tli.pl1().xp, 10);
  // The text stands at (10, 5), and the frame begins 2.5 units below it, which is 5 on paper.
  EXPECT_NEAR(Lin(s, 4)->Tli.pl1().yp, 2.5, 1e-9);
}

TEST_F(RazmerRescaleTest, CellsKeepTheirPolylineLeader) {
  TSpecznak* s = Sign(25, {0, 0});
  SignThinLine(true, LIN{0, 0, 10, 10}, 1);
  SignThinLine(true, LIN{10, 10, 30, 10});
  BuildRamkaCells(25, {30, 10}, "1", "2", "", "", 0, 20);
  Done();
  // The number of cell lines is up to the builder, so the count is taken before the rescale and
  // only has to come out the same.
  const int32_t count = s->Structur->Count();
  Scale(2);
  RescaleElemsMstb(&Layer, 1);
  ASSERT_EQ(s->Structur->Count(), count);
  ExpectLin(Lin(s, 0)->Tli, 0, 0, 5, 5);
  EXPECT_EQ(Lin(s, 0)->tipns, 1);
  ExpectLin(Lin(s, 1)->Tli, 5, 5, 15, 5);
  EXPECT_EQ(Lin(s, 1)->tipns, 0);
  // The cells stand at the new end of the leader, laid out at scale 2.
  ExpectLin(Lin(s, 2)->Tli, 15, 5, 15, 5 + 5.0, 1e-9);
}

TEST_F(RazmerRescaleTest, PositionTriangleKeepsItsCentreOnTheLeader) {
  TSpecznak* s = Sign(37, {0, 0});
  BuildPozicLeader(37, true, {0, 0}, "", "", "1", {30, 30});
  Done();
  Scale(2);
  RescaleElemsMstb(&Layer, 1);
  // The centre found from the sides (the triangle's circumcentre, 0.06
  // below the builder's centre) comes half as far from the tip.
  const std::vector<TLin*> lines = Lines(*s->Structur);
  ASSERT_EQ(lines.size(), 4u);
  // The sides are 7.5 units long, 15 on paper, so from the top corner a side runs 3.75 across and
  // 6.495 down. The tolerance of 0.01 covers the rounded numbers written here.
  ExpectLin(lines[0]->Tli, 15, 14.97 + 4.3, 15 + 3.75, 14.97 + 4.3 - 6.495, 0.01);
  // The triangle's sides take indexes 0 to 2 and the leader comes last, still starting at the tip
  // with its cap.
  EXPECT_EQ(lines[3]->tipns, 1);
  ExpectPnt(lines[3]->Tli.pl1(), 0, 0);
}

TEST_F(RazmerRescaleTest, LinearDimensionOnAShelfKeepsItsLeaderOnPaper) {
  TRazmer* R = NewRazmer(&Layer);
  R->tiprazm = 1;
  R->gde_nadp = 2;
  RazmPnts()[1] = {0, 0};
  RazmPnts()[2] = {40, 0};
  RazmPnts()[3] = {40, -10};
  // This call has to precede the shelf, because the shelf's leader starts from the dimension line
  // it leaves in RazmPrim. It also fixes the list order: three lines, then leader, shelf and text.
  BuildLineRazmer(true, 0, 0, 0);
  RazmTxt1().tt.txt = "40";
  RazmTxt1().MIN = GetTextLength(75, "40", 1, 5);
  RazmPnts()[5] = {20, -20};
  RazmPnts()[6] = {40, -22};
  BuildRazmerPolka(1, false, true);
  ResetRazmerState();
  Done();
  ASSERT_EQ(R->Structur->Count(), 6);
  const LIN leader = Lin(R, 3)->Tli;
  Scale(2);
  RescaleElemsMstb(&Layer, 1);
  ASSERT_EQ(R->Structur->Count(), 6);
  // The measured points keep their places and the line's distance halves from 10 to 5. The leader
  // must therefore start from the moved line and not from the old one.
  ExpectLin(Lin(R, 2)->Tli, 40, -5, 0, -5);
  // The leader from the middle of the new dimension line, half as long.
  const LIN moved = Lin(R, 3)->Tli;
  ExpectPnt(moved.pl1(), 20, -5);
  EXPECT_NEAR(RasstPnt(moved.pl1(), moved.pl2()), RasstPnt(leader.pl1(), leader.pl2()) / 2, 1e-6);
  EXPECT_NEAR(Lin(R, 4)->Tli.yl1, Lin(R, 4)->Tli.yl2, 1e-9);
  EXPECT_EQ(Txt(R, 5)->Tte.txt, "40");
}

TEST_F(RazmerRescaleTest, SymbolsWithoutARebuildStay) {
  for (const int32_t kind : {32, 33, 34, 40, 48, 49}) {
    SCOPED_TRACE(kind);
    Layer.AllClear();
    Scale(1);
    TSpecznak* s = Sign(kind, {0, 0});
    SignThinLine(true, LIN{1, 0, -1, 0});
    SignThinLine(true, LIN{0, 1, 0, -1});
    Done();
    // These kinds hold only the two crossing lines here, and even those must not shrink, so the
    // whole serialized sign is compared.
    const auto bytes = Bytes(*s);
    Scale(2);
    RescaleElemsMstb(&Layer, 1);
    EXPECT_EQ(Bytes(*s), bytes);
  }
}

// A kind-5 sign: the leader (0,0)->(30,40), a shelf to the right and four
// texts.
class LeaderSignTest : public RazmerRescaleTest {
protected:
  // The sign has six elements: the leader, the shelf and the four texts. The tests below rely on
  // the leader having index 0 and the shelf index 1.
  TSpecznak* Make() {
    TSpecznak* s = Sign(5, {0, 0});
    BuildSpecznakLeader(5, {0, 0}, {30, 40}, {60, 40}, "far", "near", "lower", "upper", 1, 0);
    Done();
    return s;
  }
  // The text elements of the sign: content and start.
  static std::vector<std::pair<std::string, Pnt>> Texts(TSpecznak* s) {
    std::vector<std::pair<std::string, Pnt>> out;
    for (TText* t : TSpecznakTest::Texts(*s->Structur))
      out.emplace_back(t->Tte.txt, t->Tte.tp);
    return out;
  }
  static void ExpectSame(const std::vector<std::pair<std::string, Pnt>>& a,
                         const std::vector<std::pair<std::string, Pnt>>& b) {
    // The sizes are asserted before the loop, because b is indexed by the length of a.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].first, b[i].first);
      ExpectPnt(a[i].second, b[i].second.xp, b[i].second.yp, 1e-9);
    }
  }
};

TEST_F(LeaderSignTest, RoundTripIntoAnotherScaleGivesTheSameRoles) {
  TSpecznak* s = Make();
  ASSERT_EQ(s->Structur->Count(), 6);
  Scale(5);
  const TState before = State();
  RescaleElemsMstb(&Layer, 1);
  EXPECT_TRUE(State() == before);
  ASSERT_EQ(s->Structur->Count(), 6);
  // A leader of 50 units made at scale 1 becomes 10 at scale 5: (30, 40) / 5 = (6, 8). The cap
  // stays at the tip.
  ExpectLin(Lin(s, 0)->Tli, 0, 0, 6, 8);
  EXPECT_EQ(Lin(s, 0)->tipns, 1);
  EXPECT_EQ(Lin(s, 0)->tipks, 0);
  const LIN shelf = Lin(s, 1)->Tli;
  ExpectPnt(shelf.pl1(), 6, 8);
  EXPECT_NEAR(shelf.yl2, 8, 1e-12);
  EXPECT_GT(shelf.xl2, 6);
  // The same sign made at scale 5 straight away.
  TOblBufer expected(3);
  Gpr().TekStructur = &expected;
  // The expected sign uses the shelf end found above, so what is compared is the text of each role
  // and its place. A text read back into the wrong role would appear at another position.
  BuildSpecznakLeader(5, {0, 0}, {6, 8}, {shelf.xl2, 8}, "far", "near", "lower", "upper", 1, 0);
  Done();
  std::vector<std::pair<std::string, Pnt>> want;
  for (TText* t : TSpecznakTest::Texts(expected))
    want.emplace_back(t->Tte.txt, t->Tte.tp);
  ExpectSame(Texts(s), want);
}

TEST_F(LeaderSignTest, SameScaleKeepsLeaderShelfAndTexts) {
  TSpecznak* s = Make();
  const auto texts = Texts(s);
  const LIN shelf = Lin(s, 1)->Tli;
  // With equal scales the factor is 1, so taking the sign apart and building it again must
  // reproduce it. This holds only while the rebuild reads the same distances that the builder lays
  // out.
  RebuildSpecznak(s, 1);
  ExpectLin(Lin(s, 0)->Tli, 0, 0, 30, 40);
  ExpectLin(Lin(s, 1)->Tli, shelf.xl1, shelf.yl1, shelf.xl2, shelf.yl2, 1e-9);
  ExpectSame(Texts(s), texts);
}

TEST_F(LeaderSignTest, MovingKeepsTextsTheBuilderHasNoPlaceFor) {
  TSpecznak* s = Make();
  // A text at none of the role distances and a second upper shelf text.
  const Pnt upper = TSpecznakTest::Texts(*s->Structur)[0]->Tte.tp;
  ASSERT_TRUE(NewTextEl(s->Structur.get(), Thin, 75, 0, 5, 1, 1, 0, {100, 100}, "extra"));
  ASSERT_TRUE(NewTextEl(s->Structur.get(), Thin, 75, 0, 5, 1, 1, 0, upper + Pnt{1, 0}, "again"));
  Done();
  s->Affin(false, 0, 10, 5, 1, {0, 0}, true);
  ASSERT_EQ(Built.Count(), 1);
  auto* moved = dynamic_cast<TSpecznak*>(Built.Items(0));
  ASSERT_NE(moved, nullptr);
  const auto texts = Texts(moved);
  ASSERT_EQ(texts.size(), 6u);
  // The four role texts come first and the two unplaced ones are carried over after them with the
  // plain shift of (10, 5): (100, 100) goes to (110, 105), and the repeated upper text moves by 1
  // + 10 and 5.
  EXPECT_EQ(texts[4].first, "extra");
  ExpectPnt(texts[4].second, 110, 105, 1e-9);
  EXPECT_EQ(texts[5].first, "again");
  ExpectPnt(texts[5].second, upper.xp + 11, upper.yp + 5, 1e-9);
}

TEST_F(RazmerRescaleTest, MarkerLinesKeepTheirCappedEnd) {
  TSpecznak* s = Sign(47, {0, 0});
  BuildSpecznakLeader(47, {0, 0}, {20, 20}, {40, 20}, "", "", "", "up", 1, 0);
  SignThinLine(true, LIN{-20, 0, 20, 20}, 1);
  Done();
  Scale(2);
  RescaleElemsMstb(&Layer, 1);
  const std::vector<TLin*> lines = Lines(*s->Structur);
  ASSERT_EQ(lines.size(), 3u);
  ExpectLin(lines[0]->Tli, 0, 0, 10, 10);
  // The marker line's capped end is tied to the drawing and stays at (-20, 0). Its other end
  // belongs to the leader and follows it from (20, 20) to (10, 10), so this line does not simply
  // shrink.
  ExpectLin(lines[2]->Tli, -20, 0, 10, 10);
  EXPECT_EQ(lines[2]->tipns, 1);
  ASSERT_EQ(Texts(*s->Structur).size(), 1u);
  EXPECT_EQ(Texts(*s->Structur)[0]->Tte.txt, "up");
}

TEST_F(RazmerRescaleTest, BadInputChangesNothing) {
  // Three elements lack what a rebuild needs: a sign with nothing in it, a sign with a text but no
  // lines, and a linear dimension with a single line. The arrow and the text added later are
  // complete and do get rescaled.
  TSpecznak* empty = Sign(3, {0, 0});
  TSpecznak* noLines = Sign(35, {0, 0});
  ASSERT_TRUE(NewTextEl(noLines->Structur.get(), Thin, 75, 0, 5, 1, 1, 0, {0, 0}, "1"));
  TRazmer* one = NewRazmer(&Layer);
  NewLin(one->Structur.get(), Red, 2, 0, 0, -1, LIN{0, 0, 0, 10});
  SetParamRazmer(one, 1, 0, false, -1, 0, "", 60, 0, 0, "", "", "");
  one->gde_nadp = 1;
  Done();
  TSpecznak* arrow = Sign(51, {0, 0});
  BuildStrelkaZnak(51, {0, 0}, 0);
  ASSERT_TRUE(NewTextEl(&Layer, Red, 75, 0, 3.5, 1, 0, 0, {0, 0}, "Текст"));
  Done();
  std::vector<std::vector<uint8_t>> bytes;
  for (int32_t i = 0; i < Layer.Count(); ++i)
    bytes.push_back(Bytes(*Layer.Items(i)));
  // The lambda holds the byte list by reference, so it compares with the list as refilled further
  // down.
  auto same = [&] {
    for (int32_t i = 0; i < Layer.Count(); ++i)
      EXPECT_EQ(Bytes(*Layer.Items(i)), bytes[static_cast<size_t>(i)]) << i;
  };
  Scale(2);
  // With the height switch on, the plain text would change as well if a bad scale got through.
  RescaleTextHeight2D() = true;
  const TState before = State();
  // Signs and a dimension that lack what their rebuild reads.
  EXPECT_NO_THROW(RescaleElemsMstb(&Layer, 1));
  EXPECT_EQ(Bytes(*empty), bytes[0]);
  EXPECT_EQ(Bytes(*noLines), bytes[1]);
  EXPECT_EQ(Bytes(*one), bytes[2]);
  EXPECT_TRUE(State() == before);
  // Scales that make no factor.
  Layer.Delete(0), Layer.Delete(0), Layer.Delete(0);
  bytes.clear();
  for (int32_t i = 0; i < Layer.Count(); ++i)
    bytes.push_back(Bytes(*Layer.Items(i)));
  // Zero, negative, not-a-number and infinite scales give no usable factor. Both entry points must
  // leave the elements and the settings alone and must not throw.
  for (const double m :
       {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(m);
    EXPECT_NO_THROW(RescaleElemsMstb(&Layer, m));
    EXPECT_NO_THROW(RebuildSpecznak(arrow, m));
    same();
    EXPECT_TRUE(State() == before);
  }
}

TEST_F(RazmerRescaleTest, TheDimensionServicesRebuildSigns) {
  TSpecznak* s = Sign(51, {0, 0});
  BuildStrelkaZnak(51, {0, 0}, 0);
  Done();
  Scale(2);
  // The call goes through the service interface connected in SetUp and must reach the same
  // rebuild: the shaft of 10 paper units becomes 5.
  DimServices2D().RebuildSpecznak(s, 1);
  ExpectLin(Lin(s, 0)->Tli, 0, 0, 5, 0);
}

} // namespace
} // namespace orv::test
