// The symbol signs: view inscription, position numbers, view arrow,
// cutting plane, roughness, cross and point, arrows, text in a circle.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "SpecznakTestSupport.h"
#include "dimensions/Specznak.Symbols.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"
#include "draw2d/gprdat.Helpers.h"
#include "platform/Exceptions.h"

namespace orv::test {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Deg = Pi / 180;

// A text that cannot be drawn.
struct TFailingTextDraw : TLineDraw {
  // Raises on the first text element handed to the draw services, so a build that places a text is
  // cut short part way.
  void DrawTextElement(int32_t, uint32_t, const StrTxtNew&) override { throw ERangeError(); }
};

class SpecznakSymbolsTest : public TSpecznakTest {
protected:
  // The kind can only be checked with EXPECT here, as gtest's fatal ASSERT needs a function that
  // returns void. The caller must pass an existing element.
  static OKR CircleOf(TElement* e) {
    EXPECT_EQ(e->nom, KindOkr);
    return static_cast<TOkr*>(e)->TOk;
  }
};

TEST_F(SpecznakSymbolsTest, NumbersInTheProgramsFloatText) {
  struct Case {
    // Fifteen significant digits are kept, so a third ends after fifteen threes. 123456789012345
    // still fits and is written out, while 1e15 would need sixteen digits and turns to an
    // exponent. At the small end 0.0001 stays plain and 1e-5 does not.
    double value;
    const char* text;
  } cases[] = {
      {1, "1"},
      {0.5, "0.5"},
      {-2.25, "-2.25"},
      {1.0 / 3, "0.333333333333333"},
      {100000, "100000"},
      {1e15, "1E15"},
      {123456789012345, "123456789012345"},
      {0.0001, "0.0001"},
      {1e-5, "1E-5"},
      {0, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SignFloatToStr(c.value), c.text) << c.value;
  EXPECT_EQ(SignFloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
  // The separator is a setting outside the call, so the point is set again before the test ends;
  // the view inscription test expects "0.5".
  SetDecimalSeparator(',');
  EXPECT_EQ(SignFloatToStr(2.5), "2,5");
  SetDecimalSeparator('.');
}

TEST_F(SpecznakSymbolsTest, ViewInscriptionInARow) {
  // The arguments do not follow the drawn order: "А-А" comes first, then the number 2, then the
  // mark asked for by true, and last "Б" in parentheses.
  TSpecznak* s = BuildVidNadp(&Layer, {0, 0}, "Б", true, "А-А", 2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->nomspc, 34);
  ExpectPnt(s->Tp, 0, 0);
  // The letter is set at height 10 inside the sign's own Structur, yet the current structure and
  // text height must come out unchanged. Otherwise the next elements would land in the sign or be
  // twice as high.
  EXPECT_EQ(Gpr().TekStructur, &Built);
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 5);
  TOblBufer& in = *s->Structur;
  ASSERT_EQ(in.Count(), 6);
  auto texts = Texts(in);
  ASSERT_EQ(texts.size(), 3u);
  // The letter at double height, the number, the parenthesised text.
  EXPECT_EQ(texts[0]->Tte.txt, "А-А");
  EXPECT_DOUBLE_EQ(texts[0]->Tte.hsim, 10);
  ExpectPnt(texts[0]->Tte.tp, 0, 0);
  // The number follows 4 after the letter, whose length must be measured at the doubled height 10;
  // measured at 5 the number would start too far left.
  const double number = GetTextLength(75, "А-А", 1, 10) + 4;
  EXPECT_EQ(texts[1]->Tte.txt, "2");
  EXPECT_DOUBLE_EQ(texts[1]->Tte.hsim, 5);
  ExpectPnt(texts[1]->Tte.tp, number, 0);
  // The turned-view mark: a thick circle of 0.8 h with two strokes from
  // its leftmost point.
  const double left = number + Width("2") + 2 + 2;
  const OKR c = CircleOf(in.Items(2));
  EXPECT_NEAR(c.RO, 4, 1e-9);
  ExpectPnt(c.pl1(), left + 4, 4);
  EXPECT_EQ(in.Items(2)->tipl, 1);
  EXPECT_EQ(in.Items(2)->ColorEl.Color, Thick.Color);
  // The strokes leave the circle at 45 and 135 degrees. With h 5, d is about 2.12, which makes
  // each stroke 0.6 * 5 = 3 long.
  const double d = 0.3 * std::sqrt(2.0) * 5;
  auto lines = Lines(in);
  ASSERT_EQ(lines.size(), 2u);
  ExpectLin(lines[0]->Tli, left, 4, left + d, 4 + d);
  ExpectLin(lines[1]->Tli, left, 4, left - d, 4 + d);
  ExpectLineKind(lines[0], 1);
  EXPECT_EQ(texts[2]->Tte.txt, "(Б)");
  // The circle is 8 wide from left, so 4 + 6 leaves a gap of 2 before the bracket.
  ExpectPnt(texts[2]->Tte.tp, left + 4 + 6, 0);
  for (TText* t : texts) {
    EXPECT_EQ(t->ColorEl.Color, Thin.Color);
    EXPECT_DOUBLE_EQ(t->Tte.nakstr, 0);
  }

  // Only the number: one text.
  Layer.AllClear();
  // Empty parts take no room: the number stands at the insertion point itself, with no gap kept
  // for the letter.
  s = BuildVidNadp(&Layer, {10, 10}, "", false, "", 0.5);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Structur->Count(), 1);
  EXPECT_EQ(Texts(*s->Structur)[0]->Tte.txt, "0.5");
  ExpectPnt(Texts(*s->Structur)[0]->Tte.tp, 10, 10);
  EXPECT_EQ(BuildVidNadp(nullptr, {0, 0}, "", false, "А", 1), nullptr);
  EXPECT_EQ(Gpr().TekStructur, &Built);
}

TEST_F(SpecznakSymbolsTest, ViewInscriptionKeepsTheSettingsWhenATextFails) {
  TFailingTextDraw failing;
  // The old services are put back right after the call, since failing is a local object and must
  // not stay installed once the test returns. EXPECT_THROW lets the test go on, so this happens
  // even when nothing is raised.
  IDrawServices2D* old = SetDrawServices2D(&failing);
  EXPECT_THROW(BuildVidNadp(&Layer, {0, 0}, "", false, "А", 1), ERangeError);
  SetDrawServices2D(old);
  // The first text is the letter at double height. Without a restore on the exception path, the
  // height 10 and the sign's structure could stay current for whatever is drawn next.
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 5);
  EXPECT_EQ(Gpr().TekStructur, &Built);
}

TEST_F(SpecznakSymbolsTest, PositionNumberInACircle) {
  BuildPozicLeader(35, true, {30, 0}, "a", "b", "12", {0, 0});
  ASSERT_EQ(Built.Count(), 5);
  const OKR c = CircleOf(Built.Items(0));
  // The radius equals the text height. The number is centred on C, so it starts half its width to
  // the left and half its height, 2.5, down.
  EXPECT_DOUBLE_EQ(c.RO, 5);
  EXPECT_EQ(Built.Items(0)->tipl, 1);
  EXPECT_EQ(Built.Items(0)->ColorEl.Color, Thick.Color);
  const double w = Width("12");
  ASSERT_LT(w, 10.142136);
  EXPECT_EQ(TextAt(1)->Tte.txt, "12");
  ExpectPnt(TextAt(1)->Tte.tp, -w / 2, -2.5);
  EXPECT_DOUBLE_EQ(TextAt(1)->Tte.sug, 1);
  // The leader runs from P and stops on the circle's edge at (5, 0), not at its centre.
  ExpectLin(LinAt(2)->Tli, 30, 0, 5, 0);
  EXPECT_EQ(LinAt(2)->tipns, 1);
  ExpectLineKind(LinAt(2), 2);
  EXPECT_EQ(TextAt(3)->Tte.txt, "b");
  // Both side texts start 5 beyond the circle's edge. The upper one clears the leader by 2; the
  // lower one needs its own height as well, 2 + 5 = 7. The later argument, "b", is the upper text
  // and is built first.
  ExpectPnt(TextAt(3)->Tte.tp, 10, 2);
  EXPECT_EQ(TextAt(4)->Tte.txt, "a");
  ExpectPnt(TextAt(4)->Tte.tp, 10, -7);

  // Kind 36 has a small circle at P; a wide number is squeezed into the
  // room of the circle and centred.
  Built.AllClear();
  const std::string wide = "1234567";
  ASSERT_GT(Width(wide), 10.142136);
  BuildPozicLeader(36, true, {30, 0}, "", "", wide, {0, 0});
  ASSERT_EQ(Built.Count(), 3);
  const StrTxtNew& t = TextAt(1)->Tte;
  EXPECT_LT(t.sug, 1);
  // sug is the width factor: 1 for a number that fits, otherwise reduced until the measured length
  // equals the room. Centring then goes by the squeezed length.
  EXPECT_NEAR(GetTextLength(75, wide, t.sug, 5), 10.142136, 1e-6);
  EXPECT_NEAR(t.tp.xp, -10.142136 / 2, 1e-6);
  EXPECT_EQ(LinAt(2)->tipns, 4);
}

// A sign read from a file can carry points that give no direction: it is
// laid out all the same, nothing raises.
TEST_F(SpecznakSymbolsTest, PositionSignWithPointsThatGiveNoDirection) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Only the absence of an exception and at least one built element are asked for; where the parts
  // land is left open.
  for (const Pnt& p : {Pnt{nan, 0}, Pnt{inf, 0}, Pnt{0, -inf}, Pnt{inf, inf}}) {
    Built.AllClear();
    EXPECT_NO_THROW(BuildPozicLeader(35, true, p, "a", "b", "12", {0, 0})) << p.xp << " " << p.yp;
    EXPECT_GT(Built.Count(), 0);
  }
}

TEST_F(SpecznakSymbolsTest, PositionSideTextsAndTheirForbiddenZones) {
  // The side texts vanish strictly between 90 and 120 degrees and in the opposite zone between 270
  // and 300. The limits themselves keep them: 119 gives none, 120 gives both.
  struct Case {
    double deg; // from C to P
    bool texts;
  } cases[] = {{0, true},   {90, true},  {91, false},  {100, false}, {119, false}, {120, true},
               {180, true}, {270, true}, {271, false}, {285, false}, {299, false}, {300, true}};
  for (const Case& c : cases) {
    Built.AllClear();
    const Pnt P = PntPoUglu({0, 0}, c.deg * Deg, 30);
    // The number is empty, so the texts counted are the two side texts alone.
    BuildPozicLeader(35, true, P, "a", "b", "", {0, 0});
    EXPECT_EQ(Texts(Built).size(), c.texts ? 2u : 0u) << c.deg;
  }
  // Leftwards the texts turn over and start further out by the wider one.
  Built.AllClear();
  BuildPozicLeader(35, true, {-30, 0}, "a", "bb", "", {0, 0});
  auto texts = Texts(Built);
  ASSERT_EQ(texts.size(), 2u);
  // Both texts share one start, set by the wider: that one ends at x -10, 5 short of the circle,
  // and the shorter one ends further out. "bb" stays the upper text and the angle is 0 rather than
  // pi, so they remain readable.
  const double t = 5 + std::max(Width("a"), Width("bb"));
  EXPECT_EQ(texts[0]->Tte.txt, "bb");
  ExpectPnt(texts[0]->Tte.tp, -5 - t, 2, 1e-9);
  ExpectPnt(texts[1]->Tte.tp, -5 - t, -7, 1e-9);
  EXPECT_NEAR(texts[0]->Tte.nakstr, 0, 1e-9);
}

TEST_F(SpecznakSymbolsTest, CircleSignWithALargeTextHeight) {
  // The setting itself drops to 5 only when three things meet: a height above 10, a number and a
  // finished sign. Exactly 10 stays, and so does 10.5 for a rubber band or without a number.
  struct Case {
    double height;
    std::string number;
    bool final;
    double after;
  } cases[] = {
      {10.5, "7", true, 5},
      {10, "7", true, 10},
      {10.5, "", true, 10.5},
      {10.5, "7", false, 10.5},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    // Set anew for each case, because an earlier one may have lowered it to 5.
    Gpr().ParRazRis.VysTxt = c.height;
    BuildPozicLeader(35, c.final, {30, 0}, "", "", c.number, {0, 0});
    EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, c.after) << c.height;
    if (!c.final) continue;
    // The circle keeps the radius of the height it was drawn with.
    EXPECT_DOUBLE_EQ(CircleOf(Built.Items(0)).RO, c.height);
    // In the first case the number is set at the lowered height 5 inside a circle of radius 10.5.
    if (c.after == 5) {
      EXPECT_DOUBLE_EQ(TextAt(1)->Tte.hsim, 5);
    }
  }
}

TEST_F(SpecznakSymbolsTest, PositionNumberInATriangle) {
  BuildPozicLeader(37, true, {0, -30}, "", "", "12", {0, 0});
  auto lines = Lines(Built);
  ASSERT_EQ(lines.size(), 4u);
  // The triangle is equilateral with sides of 15: from the top, 7.5 across and 12.99 down.
  ExpectLin(lines[0]->Tli, 0, 8.6, 7.5, -4.39, 1e-9);
  ExpectLin(lines[1]->Tli, 7.5, -4.39, -7.5, -4.39, 1e-9);
  ExpectLin(lines[2]->Tli, -7.5, -4.39, 0, 8.6, 1e-9);
  for (size_t i = 0; i < 3; ++i)
    ExpectLineKind(lines[i], 1);
  // Straight below: the base corners tie and the right one wins.
  ExpectLin(lines[3]->Tli, 0, -30, 7.5, -4.39, 1e-9);
  EXPECT_EQ(lines[3]->tipns, 1);
  const StrTxtNew& t = Texts(Built)[0]->Tte;
  // The number starts 2 above the base and is 5 high; the room is the triangle's width another 2
  // higher, 9 above the base. Each side leans in by 0.5 / 0.866 per unit of height, so the half
  // width there is 7.5 - 5.196 and the room about 4.61.
  const double room = (7.5 - 9 * 0.5 / 0.866) * 2;
  ExpectPnt(t.tp, -std::min(Width("12"), room) / 2, -2.39, 1e-9);

  // The leader goes to the corner nearest to P, whichever side P lies on.
  struct Case {
    Pnt p;
    Pnt corner;
  } cases[] = {{{0, 40}, {0, 8.6}}, {{30, -10}, {7.5, -4.39}}, {{-30, -10}, {-7.5, -4.39}}, {{0, -30}, {7.5, -4.39}}};
  for (const Case& c : cases) {
    Built.AllClear();
    BuildPozicLeader(38, true, c.p, "", "", "", {0, 0});
    ASSERT_EQ(Lines(Built).size(), 4u);
    ExpectLin(LinAt(3)->Tli, c.p.xp, c.p.yp, c.corner.xp, c.corner.yp, 1e-9);
    // As with 36 against 35, kind 38 has the mark 4 at P where kind 37 has 1.
    EXPECT_EQ(LinAt(3)->tipns, 4);
  }
  // Side texts start from the corner, along the leader from it.
  Built.AllClear();
  // P is level with the right corner, so the leader is horizontal and the upper text starts at 7.5
  // + 5 = 12.5, 2 above the corner.
  BuildPozicLeader(37, true, {37.5, -4.39}, "a", "b", "", {0, 0});
  ExpectPnt(Texts(Built)[0]->Tte.tp, 12.5, -2.39, 1e-9);
}

TEST_F(SpecznakSymbolsTest, TriangleNumberIsNeverMirrored) {
  const std::string wide = "12345";
  struct Case {
    double height;
    double room; // 0: none
  } cases[] = {{5, (7.5 - 9 * 0.5 / 0.866) * 2}, {10, 0}, {12, 0}};
  // At height 10 the same margins reach 2 + 10 + 2 = 14 above the base, beyond the triangle's
  // 12.99, so no width is left. A factor worked out from a negative room would turn the text
  // round; instead the number keeps factor 1 and is centred by its natural width.
  for (const Case& c : cases) {
    Built.AllClear();
    Gpr().ParRazRis.VysTxt = c.height;
    BuildPozicLeader(37, true, {0, -30}, "", "", wide, {0, 0});
    const StrTxtNew& t = Texts(Built)[0]->Tte;
    const double w = GetTextLength(75, wide, 1, c.height);
    if (c.room > 0) {
      ASSERT_GT(w, c.room);
      EXPECT_NEAR(GetTextLength(75, wide, t.sug, c.height), c.room, 1e-6);
      EXPECT_NEAR(t.tp.xp, -c.room / 2, 1e-9);
    } else {
      EXPECT_DOUBLE_EQ(t.sug, 1) << c.height;
      EXPECT_NEAR(t.tp.xp, -w / 2, 1e-9);
    }
  }
}

TEST_F(SpecznakSymbolsTest, PositionRubberBands) {
  for (int32_t kind : {35, 36, 37, 38}) {
    BuildPozicLeader(kind, false, {30, 0}, "a", "b", "12", {0, 0});
    EXPECT_EQ(Built.Count(), 0);
    EXPECT_GT(Bands(), 0u);
    BuildPozicLeader(kind, false, {30, 0}, "a", "b", "12", {0, 0});
    EXPECT_EQ(Bands(), 0u) << kind;
  }
  // Kind 39 is not a position sign, so even a finishing call builds nothing.
  BuildPozicLeader(39, true, {30, 0}, "a", "b", "12", {0, 0});
  EXPECT_EQ(Built.Count(), 0);
}

TEST_F(SpecznakSymbolsTest, ViewArrowTextByOctant) {
  const std::string text = "b";
  const double w = Width("B");
  const double h = 5;
  struct Case {
    // The angle picks the octant and with it the corner the text hangs from. At 0 the text ends 5
    // along the arrow and 2 above it; at 180 it starts 5 along, again 2 above. 45 belongs to the
    // octant above it, while 135, 225 and 315 belong to the one below. 359.6 is laid out like 0,
    // though 359 is not, and -90 like 270.
    double deg;
    double along;     // along the arrow
    double side;      // +2 to the left of it, -2 to the right
    bool beforeWidth; // the text ends there
  } cases[] = {
      {0, 5, 2, true},     {44, 5, 2, true},    {45, 0, 2, true},    {90, 0, 2, true},   {91, 0, -2, false},
      {135, 0, -2, false}, {136, 5, -2, false}, {180, 5, -2, false}, {181, 0, -2, true}, {225, 0, -2, true},
      {226, h, -2, true},  {270, h, -2, true},  {271, h, 2, false},  {315, h, 2, false}, {316, 0, 2, false},
      {359, 0, 2, false},  {359.6, 5, 2, true}, {-90, h, -2, true},
  };
  for (const Case& c : cases) {
    Built.AllClear();
    const double a = c.deg * Deg;
    BuildVidStrelka(true, {0, 0}, text, a);
    ASSERT_EQ(Built.Count(), 2) << c.deg;
    const Pnt end = PntPoUglu({0, 0}, a, 15);
    ExpectLin(LinAt(0)->Tli, 0, 0, end.xp, end.yp, 1e-9);
    ExpectLineKind(LinAt(0), 1);
    EXPECT_EQ(LinAt(0)->tipns, 0);
    EXPECT_EQ(LinAt(0)->tipks, 1);
    Pnt at = PntPoUglu(PntPoUglu({0, 0}, a, c.along), a + Pi / 2, c.side);
    // The text stays upright at each angle, so its width is taken off along x and not along the
    // arrow.
    if (c.beforeWidth) at.xp -= w;
    EXPECT_EQ(TextAt(1)->Tte.txt, "B");
    ExpectPnt(TextAt(1)->Tte.tp, at.xp, at.yp, 1e-9);
    EXPECT_DOUBLE_EQ(TextAt(1)->Tte.nakstr, 0);
  }
  // A Cyrillic first letter stays as it is.
  Built.AllClear();
  BuildVidStrelka(true, {0, 0}, "в", 0);
  EXPECT_EQ(TextAt(1)->Tte.txt, "в");
  Built.AllClear();
  BuildVidStrelka(false, {0, 0}, "b", 0);
  BuildVidStrelka(false, {0, 0}, "b", 0);
  EXPECT_EQ(Built.Count(), 0);
  // Something was drawn, and the second call took it back. Bands() alone would also be 0 if
  // neither call had drawn anything.
  EXPECT_GT(XorDrawn(), 0u);
  EXPECT_EQ(Bands(), 0u);
}

TEST_F(SpecznakSymbolsTest, CuttingPlaneMarks) {
  const std::string letter = "Б";
  const double w = Width(letter);
  TSpecznak* s = BuildCutMark(&Layer, {0, 0}, letter, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->nomspc, 40);
  EXPECT_EQ(Gpr().TekStructur, &Built);
  TOblBufer& in = *s->Structur;
  auto lines = Lines(in);
  ASSERT_EQ(lines.size(), 4u);
  // The strokes lie across the given direction, from 2 to 12 on either side of the point. Each
  // arrow line starts 3 short of the stroke's outer end, 12 - 3 = 9, and runs 15 against the
  // direction.
  ExpectLin(lines[0]->Tli, 0, 2, 0, 12, 1e-9);
  ExpectLineKind(lines[0], 8);
  ExpectLin(lines[1]->Tli, 0, 9, -15, 9, 1e-9);
  ExpectLineKind(lines[1], 1);
  EXPECT_EQ(lines[1]->tipns, 1);
  ExpectLin(lines[2]->Tli, 0, -2, 0, -12, 1e-9);
  ExpectLineKind(lines[2], 8);
  ExpectLin(lines[3]->Tli, 0, -9, -15, -9, 1e-9);
  EXPECT_EQ(lines[3]->tipns, 1);
  auto texts = Texts(in);
  ASSERT_EQ(texts.size(), 2u);
  // The letters are centred on three quarters of the arrow line, 0.75 * 15 = 11.25. The upper one
  // is 1 above its line; the lower one is 1 below, so it starts at -9 - 1 - 5 = -15.
  ExpectPnt(texts[0]->Tte.tp, -11.25 - w / 2, 10, 1e-9);
  ExpectPnt(texts[1]->Tte.tp, -11.25 - w / 2, -15, 1e-9);

  // The offset moves the strokes out; at 90 degrees they lie across y.
  Layer.AllClear();
  s = BuildCutMark(&Layer, {0, 0}, "", Pi / 2, 1);
  ASSERT_NE(s, nullptr);
  lines = Lines(*s->Structur);
  ASSERT_EQ(lines.size(), 4u);
  // The offset 1 is added to the gap of 2, so the stroke runs from 3 to 13 and its arrow line
  // starts at 10.
  ExpectLin(lines[0]->Tli, -3, 0, -13, 0, 1e-9);
  ExpectLin(lines[1]->Tli, -10, 0, -10, -15, 1e-9);
  EXPECT_TRUE(Texts(*s->Structur).empty());
  EXPECT_EQ(BuildCutMark(nullptr, {0, 0}, "А", 0, 0), nullptr);
}

TEST_F(SpecznakSymbolsTest, RoughnessLegsBarsAndCircles) {
  // The ends of the short leg at 120 degrees and the long leg at 60, rounded to six places, hence
  // the tolerance of 1e-6.
  const Pnt V1{-2.886836, 5.000147}, V2{5.773672, 10.000293};
  struct Case {
    int32_t kind;
    bool bar, small, around;
  } cases[] = {{41, false, false, false}, {42, true, false, false}, {43, false, true, false},
               {44, false, false, true},  {45, true, false, true},  {46, false, true, true}};
  for (const Case& c : cases) {
    Built.AllClear();
    BuildSherohZnak(c.kind, true, {0, 0}, {}, {}, false, "", "", "", {0, 10}, 0);
    auto lines = Lines(Built);
    ASSERT_EQ(lines.size(), c.bar ? 3u : 2u) << c.kind;
    ExpectLin(lines[0]->Tli, 0, 0, V1.xp, V1.yp, 1e-6);
    ExpectLin(lines[1]->Tli, 0, 0, V2.xp, V2.yp, 1e-6);
    // The bar ends at the middle of the long leg, which is twice the short one; that point mirrors
    // V1 across the y axis.
    if (c.bar) ExpectLin(lines[2]->Tli, V1.xp, V1.yp, -V1.xp, V1.yp, 1e-6);
    auto circles = Circles(Built);
    ASSERT_EQ(circles.size(), (c.small ? 1u : 0u) + (c.around ? 1u : 0u)) << c.kind;
    size_t i = 0;
    if (c.small) {
      // With its centre 4 above the vertex the circle touches both legs: each is 30 degrees off
      // the vertical, and 4 * sin 30 = 2 is the radius.
      ExpectPnt(circles[i]->TOk.pl1(), 0, 4, 1e-9);
      EXPECT_DOUBLE_EQ(circles[i++]->TOk.RO, 2);
    }
    if (c.around) {
      ExpectPnt(circles[i]->TOk.pl1(), V2.xp, V2.yp, 1e-6);
      EXPECT_DOUBLE_EQ(circles[i]->TOk.RO, 2);
    }
    for (TLin* l : lines)
      ExpectLineKind(l, 2);
  }
  // The exact legs: 10 / 1.732 and twice that.
  EXPECT_DOUBLE_EQ(RasstPnt({0, 0}, LinAt(0)->Tli.pl2()), 5.7736720554272517);
  EXPECT_DOUBLE_EQ(RasstPnt({0, 0}, LinAt(1)->Tli.pl2()), 11.547344110854503);
}

TEST_F(SpecznakSymbolsTest, RoughnessTextsOnBothSides) {
  const double w3 = Width("3.2"), wide = std::max(Width("1"), Width("22"));
  // The sign above its axis (first case): texts at angle 0.
  BuildSherohZnak(41, true, {0, 0}, {}, {}, false, "1", "22", "3.2", {0, 10}, 0);
  const Pnt V1 = PntPoUglu({0, 0}, 120 * Deg, 5.7736720554272517);
  const Pnt V2 = PntPoUglu({0, 0}, 60 * Deg, 11.547344110854503);
  auto texts = Texts(Built);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->Tte.txt, "3.2");
  // The text's end, not its start, is tied to the short leg: it reaches 4 to the right of V1.
  ExpectPnt(texts[0]->Tte.tp, V1.xp - w3 + 4, V1.yp + 2, 1e-9);
  EXPECT_NEAR(texts[0]->Tte.nakstr, 0, 1e-9);
  // Item 2 is the text "3.2", so the shelf is item 3. It is 1 longer than the wider of its two
  // texts.
  ExpectLin(LinAt(3)->Tli, V2.xp, V2.yp, V2.xp + 1 + wide, V2.yp, 1e-9);
  EXPECT_EQ(texts[1]->Tte.txt, "22");
  ExpectPnt(texts[1]->Tte.tp, V2.xp + 1, V2.yp + 2, 1e-9);
  EXPECT_EQ(texts[2]->Tte.txt, "1");
  ExpectPnt(texts[2]->Tte.tp, V2.xp + 1, V2.yp - 7, 1e-9);

  // Below the axis (second case): turned by half a turn from the first.
  Built.AllClear();
  BuildSherohZnak(41, true, {0, 0}, {}, {}, false, "1", "22", "3.2", {0, -10}, 0);
  const Pnt U1 = PntPoUglu({0, 0}, 300 * Deg, 5.7736720554272517);
  const Pnt U2 = PntPoUglu({0, 0}, 240 * Deg, 11.547344110854503);
  texts = Texts(Built);
  ASSERT_EQ(texts.size(), 3u);
  // The legs turn by 180 degrees but the text stays upright, so it now hangs below the leg's end:
  // a gap of 2 plus its height 5.
  ExpectPnt(texts[0]->Tte.tp, U1.xp - 5, U1.yp - 7, 1e-9);
  // The angle may come out as a whole turn instead of 0, so it is compared modulo 2 pi.
  EXPECT_NEAR(std::fmod(texts[0]->Tte.nakstr, 2 * Pi), 0, 1e-9);
  ExpectLin(LinAt(3)->Tli, U2.xp, U2.yp, U2.xp - 1 - wide, U2.yp, 1e-9);
  // The shelf now runs to the left, and its texts start at the far end so that they still read
  // from left to right. "22" stays above and "1" below.
  ExpectPnt(texts[1]->Tte.tp, U2.xp - 1 - wide, U2.yp + 2, 1e-9);
  ExpectPnt(texts[2]->Tte.tp, U2.xp - 1 - wide, U2.yp - 7, 1e-9);

  // On a slanted axis the texts turn with the sign.
  Built.AllClear();
  // The cursor lies to the left of the slanted axis, which corresponds to above it at angle 0.
  BuildSherohZnak(41, true, {0, 0}, {}, {}, false, "", "", "3.2", {-10, 10}, Pi / 4);
  EXPECT_NEAR(Texts(Built)[0]->Tte.nakstr, Pi / 4, 1e-9);
}

TEST_F(SpecznakSymbolsTest, RoughnessOnAShelfAndItsRubberBand) {
  const LIN l1{0, 0, 0, -20}, l2{0, -20, 30, -20};
  BuildSherohZnak(42, true, {0, 0}, l1, l2, true, "", "", "", {0, 10}, 0);
  ASSERT_EQ(Lines(Built).size(), 5u);
  // The second line, the shelf, is built before the first one. With the two legs and the bar of
  // kind 42 that makes five lines.
  ExpectLin(LinAt(0)->Tli, 0, -20, 30, -20);
  ExpectLin(LinAt(1)->Tli, 0, 0, 0, -20);
  Built.AllClear();
  for (int pass = 0; pass < 2; ++pass)
    BuildSherohZnak(46, false, {0, 0}, l1, l2, true, "1", "2", "3", {0, 10}, 0);
  EXPECT_EQ(Built.Count(), 0);
  EXPECT_GT(XorDrawn(), 0u);
  EXPECT_EQ(Bands(), 0u);
}

TEST_F(SpecznakSymbolsTest, CrossPointAndArrows) {
  BuildStrelkaZnak(51, {0, 0}, 0);
  ASSERT_EQ(Built.Count(), 5);
  // A shaft of 10, a closed triangular head and a second shaft of 10. The head is equilateral with
  // sides of 5, so its tip lies 5 * 0.866 = 4.33 further on.
  const LIN l51[] = {
      {0, 0, 10, 0}, {10, 2.5, 10, -2.5}, {10, -2.5, 14.33, 0}, {14.33, 0, 10, 2.5}, {14.33, 0, 24.33, 0}};
  for (int32_t i = 0; i < 5; ++i) {
    ExpectLin(LinAt(i)->Tli, l51[i].xl1, l51[i].yl1, l51[i].xl2, l51[i].yl2, 1e-9);
    ExpectLineKind(LinAt(i), 2);
  }
  Built.AllClear();
  BuildStrelkaZnak(50, {0, 0}, 0);
  ASSERT_EQ(Built.Count(), 2);
  ExpectLin(LinAt(0)->Tli, 0, 0, 10, 0, 1e-9);
  // Kind 50 reaches as far as the head and second shaft of kind 51, but with a single line
  // carrying the mark 13 at its start.
  ExpectLin(LinAt(1)->Tli, 10, 0, 24.33, 0, 1e-9);
  EXPECT_EQ(LinAt(1)->tipns, 13);
  Built.AllClear();
  BuildStrelkaZnak(52, {0, 0}, Pi / 2);
  ASSERT_EQ(Built.Count(), 1);
  ExpectLin(LinAt(0)->Tli, 0, 0, 0, 10, 1e-9);

  Built.AllClear();
  Gpr().TekMstb = 2;
  BuildTochkaZnak(48, {10, 10});
  ASSERT_EQ(Built.Count(), 2);
  ExpectLin(LinAt(0)->Tli, 12.5, 10, 7.5, 10);
  ExpectLin(LinAt(1)->Tli, 10, 12.5, 10, 7.5);
  Built.AllClear();
  BuildTochkaZnak(49, {10, 10});
  ASSERT_EQ(Built.Count(), 1);
  EXPECT_DOUBLE_EQ(CircleOf(Built.Items(0)).RO, 0.25);
  EXPECT_EQ(Built.Items(0)->tipl, 2);
  // The scale is a shared setting, so it goes back to 1 once both signs have been checked at scale
  // 2.
  Gpr().TekMstb = 1;
  EXPECT_EQ(XorDrawn(), 0u);
}

TEST_F(SpecznakSymbolsTest, TextInACircleAtTheFirstMarker) {
  // Without a marker nothing happens.
  BuildKrugText(true, "7");
  EXPECT_EQ(Built.Count(), 0);
  Grips({{10, 10}, {50, 50}});
  BuildKrugText(true, "7");
  ASSERT_EQ(Built.Count(), 2);
  const OKR c = CircleOf(Built.Items(0));
  ExpectPnt(c.pl1(), 10, 10);
  EXPECT_DOUBLE_EQ(c.RO, 5);
  EXPECT_EQ(Built.Items(0)->tipl, 1);
  // The text is centred on the first grip, (10, 10), by half its width and half its height; the
  // second grip plays no part.
  ExpectPnt(TextAt(1)->Tte.tp, 10 - Width("7") / 2, 7.5);
  Built.AllClear();
  BuildKrugText(false, "7");
  // One band for the circle and four for the sides of the text's frame.
  EXPECT_EQ(Bands(), 5u); // the circle and the text's frame
  BuildKrugText(false, "7");
  EXPECT_EQ(Bands(), 0u);
  EXPECT_EQ(Built.Count(), 0);
}

} // namespace
} // namespace orv::test
