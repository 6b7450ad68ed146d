/*
 * Checks how words are split into pieces and how lines of text are reflowed to a given width.
 * HyphenateWord returns piece lengths, HyphenatedForm shows the same split with hyphens, and
 * BreakLines joins lines into paragraphs and breaks them again, splitting a word where a piece
 * still fits. Widths come from the current drawing service and depend on the shared text settings
 * and on the scale in Gpr(). Tests that replace the service must put the old one back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "base/OrvParams.Drawing.h"
#include "commands2d/Hyphenation.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.h"

namespace orv::test {
namespace {

using TLines = std::vector<std::string>;

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i)
    r += s;
  return r;
}

TEST(HyphenateWord, SplitsByThePatternTable) {
  // In these words a soft or hard sign stays with the letter before it, as in паль-то and объ-ект.
  const struct {
    const char* Word;
    const char* Split;
  } cases[] = {
      {"отверстие", "от-вер-стие"},
      {"крепление", "креп-ле-ние"},
      {"соединение", "со-еди-не-ние"},
      {"покраска", "пок-рас-ка"},
      {"облицовка", "об-ли-цов-ка"},
      {"сальник", "саль-ник"}, // the patterns give сал | ьник
      {"тата", "та-та"},
      {"технические", "тех-ни-чес-кие"},
      {"требования", "тре-бо-ва-ния"},
      {"материал", "ма-те-ри-ал"},
      {"маркировка", "мар-ки-ров-ка"},
      {"транспортировка", "тран-спор-ти-ров-ка"},
      {"шероховатость", "ше-ро-хо-ва-тость"},
      {"поверхность", "по-вер-хность"},
      {"пальто", "паль-то"},
      {"объект", "объ-ект"},
      {"подъезд", "подъ-езд"},
      // Whole: a capital, a digit, ё, ы, э, Latin letters, under 4 letters.
      {"Отверстие", "Отверстие"},
      {"М10", "М10"},
      {"объём", "объём"},
      {"покрытие", "покрытие"},
      {"размеры", "размеры"},
      {"эксплуатация", "эксплуатация"},
      {"шов", "шов"},
      {"text", "text"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HyphenatedForm(c.Word), c.Split) << c.Word;
}

TEST(HyphenateWord, PieceLengthsAndCount) {
  THyphenPieces pieces;
  int32_t count = 0;
  HyphenateWord("отверстие", pieces, count);
  ASSERT_EQ(count, 3);
  // Lengths count letters, not bytes: 2 + 3 + 4 are the nine letters of the word, which takes 18
  // bytes in UTF-8.
  EXPECT_EQ(pieces[0], 2);
  EXPECT_EQ(pieces[1], 3);
  EXPECT_EQ(pieces[2], 4);
  // The list is reused, so entries from the earlier word may remain; only the first count entries
  // are meaningful.
  HyphenateWord("шов", pieces, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(pieces[0], 3);
}

TEST(HyphenateWord, LongWordsStayWithinThePieceList) {
  THyphenPieces pieces;
  int32_t count = 0;
  // 256 letters: the longest word that is split, into 128 pieces of 2.
  HyphenateWord(Repeat("та", 128), pieces, count);
  ASSERT_EQ(count, 128);
  for (int32_t i = 0; i < count; ++i)
    EXPECT_EQ(pieces[static_cast<size_t>(i)], 2) << i;
  // 258 and 600 letters stay whole.
  for (int n : {129, 300}) {
    // The limit applies to letters: 129 repeats make 258, two too many, and come back as one piece
    // of length 258.
    HyphenateWord(Repeat("та", n), pieces, count);
    EXPECT_EQ(count, 1) << n;
    EXPECT_EQ(pieces[0], 2 * n) << n;
  }
}

TEST(HyphenateWord, BrokenUtf8StaysWhole) {
  THyphenPieces pieces;
  int32_t count = 0;
  // Three letters of two bytes and a lone lead byte make 7 bytes. The stray byte counts as one
  // letter, hence 4.
  HyphenateWord(std::string("тат\xD0", 7), pieces, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(pieces[0], 4);
}

// Measures like the text engine, or throws.
class TThrowingMeasure : public IDrawServices2D {
public:
  double GetTextLength(double, const std::string&, double, double) override { throw std::runtime_error("measure"); }
};

class BreakLinesTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    // Len and SlantX below assume a width factor of 1 and a slant of 75 degrees, so the settings
    // have to agree with them.
    Params().Text().Suzhenie = 1;
    Params().Text().NakSimStr = 75;
  }
  // Takes the lines by value because BreakLines changes them in place; the caller's input stays
  // available for comparison.
  static TLines Break(TLines lines, double h, double width) {
    BreakLines(lines, h, width);
    return lines;
  }
  static double Len(const std::string& text, double h = 5) {
    // Measures at scale 1 whatever the test has set, and the guard puts the old scale back.
    TGprGuard<double> scale(Gpr().TekMstb, 1.0);
    return GetTextLength(90, text, 1, h);
  }
  static double BlankW(double h = 5) { return 0.6 * h; }
  // The sideways reach of a slanted letter, height times the cotangent of 75 degrees: about 1.34
  // at height 5.
  static double SlantX(double h = 5) {
    return h * std::cos(75 * 0.017453292519943295769) / std::sin(75 * 0.017453292519943295769);
  }
};

// Three leading blanks start a new paragraph, two do not: "a" and "  b" are joined by one more
// blank into "a   b". Empty lines stay and separate paragraphs, and asterisks are removed.
TEST_F(BreakLinesTest, Paragraphs) {
  const struct {
    TLines In, Out;
  } cases[] = {
      {{"   Первый", "второй"}, {"   Первый второй"}},
      {{"x", "", "", "y"}, {"x", "", "", "y"}},
      {{"a", "   b", "c"}, {"a", "   b c"}},
      {{"*А Б*."}, {"А Б."}},
      {{"*ГОСТ 2.316 незакрытая"}, {"ГОСТ 2.316 незакрытая"}},
      {{"a  ", "  b"}, {"a   b"}}, // trailing blanks dropped, leading ones kept
      {{""}, {""}},
      {{}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Break(c.In, 5, 1000), c.Out) << c.In.size();
}

TEST_F(BreakLinesTest, WidthZeroOrBelowKeepsEveryLine) {
  const TLines in{"   Первый", "", "*А Б*.", "  x  "};
  // Nothing is reflowed here, so even the asterisks and trailing blanks remain.
  EXPECT_EQ(Break(in, 5, -1), in);
  EXPECT_EQ(Break(in, 5, 0), in);
}

TEST_F(BreakLinesTest, HyphenAtTheLineEnd) {
  // At height 5 this adds 3 + 1.34 + 0.01 to the measured text. The 0.01 decides: with it the
  // hyphenated piece fits, and with 0.01 missing the whole word moves down.
  const double width = Len("Уплотнить саль") + BlankW() + SlantX() + 0.01;
  EXPECT_EQ(Break({"Уплотнить сальник"}, 5, width), (TLines{"Уплотнить саль-", "ник"}));
  EXPECT_EQ(Break({"Уплотнить сальник."}, 5, width), (TLines{"Уплотнить саль-", "ник."}));
  // Just below: not even the first piece fits, no hyphen, the word moves.
  const double narrow = Len("Уплотнить саль") + BlankW() + SlantX() - 0.01;
  EXPECT_EQ(Break({"Уплотнить сальник"}, 5, narrow), (TLines{"Уплотнить", "сальник"}));
}

TEST_F(BreakLinesTest, WordsThatAreNeverSplitMoveWhole) {
  const double width = Len("Уплотнить саль") + BlankW() + SlantX() + 0.01;
  for (const char* word : {"Сальник", "М10х20мм", "*сальник*"}) {
    // The asterisks prevent the split but do not appear in the result.
    const std::string shown = word[0] == '*' ? "сальник" : word;
    EXPECT_EQ(Break({std::string("Уплотнить ") + word}, 5, width), (TLines{"Уплотнить", shown})) << word;
  }
  // A word wider than the width at the start of a line stays there.
  EXPECT_EQ(Break({"Отверстие"}, 5, 1), (TLines{"Отверстие"}));
}

TEST_F(BreakLinesTest, LongWordOverSeveralLines) {
  // Each line holds one piece: every later piece starts a line after a
  // hyphen.
  const double width = Len("тран") + BlankW() + SlantX() + 0.01;
  // What is left of a split word can be split again, so one word gives five lines.
  EXPECT_EQ(Break({"транспортировка"}, 5, width), (TLines{"тран-", "спор-", "ти-", "ров-", "ка"}));
}

TEST_F(BreakLinesTest, SlantOverhang) {
  const double w = Len("крепление");
  Params().Text().NakSimStr = 90;
  // An upright letter has no overhang, so the bare text width is enough. At 75 degrees the same
  // width is 1.34 short, and the word breaks after as many pieces as fit.
  EXPECT_EQ(Break({"крепление"}, 5, w), (TLines{"крепление"}));
  Params().Text().NakSimStr = 75;
  EXPECT_EQ(Break({"крепление"}, 5, w), (TLines{"крепле-", "ние"}));
  EXPECT_NEAR(SlantX(), 1.3397, 1e-4);
  EXPECT_EQ(Break({"крепление"}, 5, w + SlantX()), (TLines{"крепление"}));
}

TEST_F(BreakLinesTest, SlantOfSettingsNeverReadCountsAs75) {
  // A slant of 0 made the overhang infinite: no two words shared a line.
  const double w = Len("крепление");
  // 29 and 121 are treated like 0 and replaced by 75, while 30 below is used as it stands, with an
  // overhang of about 8.66.
  for (int16_t slant : {int16_t(0), int16_t(29), int16_t(121)}) {
    Params().Text().NakSimStr = slant;
    EXPECT_EQ(Break({"болт шов"}, 5, 1000), (TLines{"болт шов"})) << slant;
    EXPECT_EQ(Break({"крепление"}, 5, w), (TLines{"крепле-", "ние"})) << slant;
  }
  Params().Text().NakSimStr = 30;
  EXPECT_EQ(Break({"крепление"}, 5, w + 5 * std::cos(0.5235987755982988) / std::sin(0.5235987755982988)),
            (TLines{"крепление"}));
}

TEST_F(BreakLinesTest, WidthFactorZeroCountsAsOne) {
  const double width = Len("Уплотнить саль") + BlankW() + SlantX() + 0.01;
  Params().Text().Suzhenie = 0;
  // The width was worked out with factor 1, so the same break as there shows that 0 is read as 1.
  EXPECT_EQ(Break({"Уплотнить сальник"}, 5, width), (TLines{"Уплотнить саль-", "ник"}));
}

TEST_F(BreakLinesTest, TextMeasuredZeroWideIsKept) {
  // Without a text engine every width is 0; the lines must not vanish.
  IDrawServices2D* old = SetDrawServices2D(nullptr);
  EXPECT_EQ(Break({"a b", "c"}, 5, 100), (TLines{"a b c"}));
  SetDrawServices2D(old);
}

TEST_F(BreakLinesTest, ScaleIsRestored) {
  Gpr().TekMstb = 4;
  Break({"Уплотнить сальник"}, 5, 50);
  EXPECT_EQ(Gpr().TekMstb, 4);
  TThrowingMeasure throwing;
  IDrawServices2D* old = SetDrawServices2D(&throwing);
  TLines lines{"Уплотнить"};
  // The scale must return to 4 even when measuring throws, and the lines must keep their old
  // content.
  EXPECT_THROW(BreakLines(lines, 5, 50), std::runtime_error);
  // The hook points to a local object, so it has to be reset before the test ends.
  SetDrawServices2D(old);
  EXPECT_EQ(Gpr().TekMstb, 4);
  EXPECT_EQ(lines, TLines{"Уплотнить"});
}

TEST_F(BreakLinesTest, MeasuresAtScaleOne) {
  // At scale 4 the engine's lengths are a quarter; the reflow must not see
  // that.
  Gpr().TekMstb = 4;
  const double width = Len("Уплотнить саль") + BlankW() + SlantX() + 0.01;
  // Measured at scale 4, both words would seem to fit and stay on one line.
  EXPECT_EQ(Break({"Уплотнить сальник"}, 5, width), (TLines{"Уплотнить саль-", "ник"}));
}

} // namespace
} // namespace orv::test
