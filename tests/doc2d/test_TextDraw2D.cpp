// Layout of text lines: missing glyphs, lengths, fractions, markup, frames.
#include <gtest/gtest.h>

#include <cmath>

#include "Doc2DTestSupport.h"
#include "doc2d/TextDraw2D.h"

using namespace orv;
using namespace orv::test;

namespace {

class TTextDrawTest : public TDoc2DTest {
protected:
  // Collects the strokes in drawing order instead of painting them, starting at the origin with
  // factor 1. A slant of 90 is upright. Tests compare two results index by index, so they check
  // for equal sizes first.
  std::vector<LIN> Strokes(const std::string& text, double height = 10, double slant = 90, double angle = 0) {
    TRecordingTarget2D t;
    BuildVectorText(slant, text, true, &t, {0, 0}, 1, height, angle);
    return t.Lines;
  }
};

// The brace has no glyph: it adds no stroke, but shifts what follows by 8 at height 10.
TEST_F(TTextDrawTest, MissingGlyphAdvancesAFullCell) {
  std::vector<LIN> zh = Strokes("Ж"), moved = Strokes("{Ж");
  ASSERT_FALSE(zh.empty());
  ASSERT_EQ(moved.size(), zh.size());
  for (size_t i = 0; i < zh.size(); ++i) {
    LIN want{zh[i].xl1 + 8, zh[i].yl1, zh[i].xl2 + 8, zh[i].yl2};
    EXPECT_TRUE(SameLine(moved[i], want)) << i;
  }
}

// Slanting adds the lean of one letter height, 10 / tan(75°) = 2.679. A slant of 200 is out of
// range and measured like 75.
TEST_F(TTextDrawTest, LengthOfSlantedLettersAndScale) {
  double upright = GetTextLength(90, "ABC", 1, 10), slanted = GetTextLength(75, "ABC", 1, 10);
  EXPECT_GT(upright, 0);
  EXPECT_NEAR(slanted - upright, 2.679, 1e-3);
  EXPECT_NEAR(GetTextLength(200, "ABC", 1, 10), slanted, 1e-9);
  Gpr().TekMstb = 2;
  EXPECT_NEAR(GetTextLength(75, "ABC", 1, 10), slanted / 2, 1e-9);
  EXPECT_EQ(GetTextLength(90, "   ", 1, 10), 0);
  // The scale is still 2 here, hence the half; the spaces at the end add nothing.
  EXPECT_NEAR(GetTextLength(90, "ABC   ", 1, 10), upright / 2, 1e-9);
}

// Height 10, factor 1: the gap is 3.5 and the unit 2.
TEST_F(TTextDrawTest, LengthOfFractionsAndRoughnessSigns) {
  auto len = [](const std::string& t) { return GetTextLength(90, t, 1, 10); };
  const double g = 3.5, u = 2;
  // Measured while the scale is 1. After the change to 2 further down, the sums built from these
  // values have to be divided by 2.
  const double a = len("A"), one = len("1"), twelve = len("12"), b = len("b"), cc = len("cc");
  struct TCase {
    std::string Text;
    double Want;
  };
  const TCase cases[] = {
      {"!1;2!", one + g},                     // the gap after the fraction counts
      {"!12;1!", twelve + g},                 // the longer part
      {"A!1;12!", a + g + twelve + g},        // text before: its gap
      {"!1;2!A", one + g + a},                // text after starts past the gap
      {"&1;;&", 4.2 * u + 8.687 * u},         // no shelf texts: the V
      {"&3;;&", 4.2 * u + 8.687 * u},         //
      {"&4;;&", 4.2 * u + 8.687 * u + 2 * u}, // circle above: 2 units more
      {"&6;;&", 4.2 * u + 8.687 * u + 2 * u}, //
      {"&2A;b;cc&", 4.2 * u + cc + g},        // text a does not count
      {"&5;bb;&", 4.2 * u + len("bb") + g},   //
      {"A&1;;&", a + g + 4.2 * u + 8.687 * u},
  };
  for (const TCase& c : cases)
    EXPECT_NEAR(len(c.Text), c.Want, 1e-9) << c.Text;
  // Makes sure that cc really is the longer of the two shelf texts, as the case with b and cc
  // assumes.
  EXPECT_GT(cc, b);
  Gpr().TekMstb = 2;
  EXPECT_NEAR(len("&2A;b;cc&"), (4.2 * u + cc + g) / 2, 1e-9);
}

// The strokes come in the order upper part, lower part, bar. At height 10 the parts are shifted by
// 6 up and down from the place of plain text, and the bar lies at half height, 5.
TEST_F(TTextDrawTest, FractionPlacesItsParts) {
  std::vector<LIN> f = Strokes("!1;2!");
  std::vector<LIN> one = Strokes("1"), two = Strokes("2");
  ASSERT_EQ(f.size(), one.size() + two.size() + 1);
  double low1 = 1e9, low2 = 1e9;
  for (size_t i = 0; i < one.size(); ++i)
    low1 = std::min({low1, f[i].yl1 - one[i].yl1});
  for (size_t i = 0; i < two.size(); ++i)
    low2 = std::min({low2, f[one.size() + i].yl1 - two[i].yl1});
  EXPECT_NEAR(low1, 6, 1e-9);
  EXPECT_NEAR(low2, -6, 1e-9);
  const LIN& bar = f.back();
  EXPECT_NEAR(bar.yl1, 5, 1e-9);
  EXPECT_NEAR(bar.yl2, 5, 1e-9);
}

TEST_F(TTextDrawTest, LiteralMarkupCharacters) {
  EXPECT_EQ(Strokes("!!").size(), Strokes("!").size());
  EXPECT_EQ(Strokes("&&").size(), Strokes("&").size());
  EXPECT_FALSE(Strokes("\\\\").empty()); // a literal backslash
  EXPECT_TRUE(Strokes("\\").empty());    // only the symbol mode
  EXPECT_TRUE(Strokes("   ").empty());
}

TEST_F(TTextDrawTest, SpecialSymbolsAndSecondAlphabet) {
  EXPECT_FALSE(Strokes("\\05").empty());
  std::vector<LIN> alpha = Strokes("@L"), latin = Strokes("L"); // lambda
  ASSERT_FALSE(alpha.empty());
  EXPECT_FALSE(alpha.size() == latin.size() && SameLine(alpha[0], latin[0]));
  // A symbol number needs both digits, so 5 has to be written as 05.
  EXPECT_EQ(Strokes("\\5").size(), 0u); // one digit: no symbol
}

// The symbols of the built-in table: straightness is one horizontal
// stroke, the empty numbers draw nothing, and only the symbols that stand
// for letters and operators (31-33, 40-51) lean with the letters.
TEST_F(TTextDrawTest, SpecialSymbolTable) {
  std::vector<LIN> straight = Strokes("\\00");
  ASSERT_EQ(straight.size(), 1u);
  EXPECT_NEAR(straight[0].yl1, straight[0].yl2, 1e-9);
  EXPECT_GT(std::fabs(straight[0].xl2 - straight[0].xl1), 5);
  for (const char* empty : {"\\46", "\\47", "\\48", "\\50", "\\53"})
    EXPECT_TRUE(Strokes(empty).empty()) << empty;
  for (int n = 0; n < 54; ++n) {
    // Always writes two digits, for example \07 for 7.
    char text[4] = {'\\', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
    std::vector<LIN> upright = Strokes(text, 10, 90), slanted = Strokes(text, 10, 75);
    ASSERT_EQ(upright.size(), slanted.size()) << n;
    bool leans = false;
    for (size_t i = 0; i < upright.size(); ++i)
      leans = leans || !SameLine(upright[i], slanted[i]);
    bool wantLean = (n >= 31 && n <= 33) || (n >= 40 && n <= 51);
    // Numbers without strokes are skipped: 46, 47, 48 and 50 lie inside the leaning range, but
    // with nothing drawn leans stays false.
    if (!upright.empty()) EXPECT_EQ(leans, wantLean) << n;
  }
  // The degree sign stands above the middle of the letters.
  for (const LIN& l : Strokes("\\34"))
    EXPECT_GT(std::min(l.yl1, l.yl2), 5) << "degree";
}

// A negative height turns the text by half a turn about its origin: both coordinates change sign,
// so it is no mirror image.
TEST_F(TTextDrawTest, UpsideDownAtTheSameSize) {
  std::vector<LIN> up = Strokes("A", 5), down = Strokes("A", -5);
  ASSERT_EQ(up.size(), down.size());
  for (size_t i = 0; i < up.size(); ++i)
    EXPECT_TRUE(SameLine(down[i], {-up[i].xl1, -up[i].yl1, -up[i].xl2, -up[i].yl2})) << i;
}

// The frame keeps a margin of 1 around plain text, so height 10 gives -1 to 11. c[0] and c[2] are
// opposite corners. A fraction reaches above and below the line, and its frame grows to -6 to 18.
TEST_F(TTextDrawTest, FrameAroundTheText) {
  std::array<Pnt, 4> c;
  double len = CalcTextFrame(90, "AB", {0, 0}, 0, 1, 10, c);
  EXPECT_NEAR(c[0].xp, -1, 1e-9);
  EXPECT_NEAR(c[0].yp, -1, 1e-9);
  EXPECT_NEAR(c[2].xp, len + 1, 1e-9);
  EXPECT_NEAR(c[2].yp, 11, 1e-9);
  CalcTextFrame(90, "!1;2!", {0, 0}, 0, 1, 10, c);
  EXPECT_NEAR(c[0].yp, -6, 1e-9);
  EXPECT_NEAR(c[2].yp, 18, 1e-9);
}

TEST_F(TTextDrawTest, TextElementDrawsOnlyWhenVisible) {
  StrTxtNew t;
  t.txt = "AB  ";
  t.hsim = 10;
  t.sug = 1;
  t.naksim = 90;
  DrawTextElement(1, 0, t);
  EXPECT_FALSE(Rec().Records.empty());
  EXPECT_EQ(Box.Canvas()->Pen().Width, Params().Lines().WidthTolst);
  // Emptied so that the next check sees only what the second call draws.
  Rec().Records.clear();
  t.tp = {5000, 5000};
  DrawTextElement(1, 0, t);
  EXPECT_TRUE(Rec().Records.empty());
  TRecordingTarget2D target;
  // With a target of its own the element is built even at the place where nothing reached the
  // canvas.
  DrawTextElement(1, 0, t, &target);
  EXPECT_FALSE(target.Lines.empty());
}

} // namespace
