// Loading of the font files, the code mapping and the safe glyph reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "Doc2DTestSupport.h"
#include "FontTestSupport.h"
#include "doc2d/TextDraw2D.h"
#include "doc2d/VectorFont.h"
#include "platform/FileUtils.h"

using namespace orv;
using namespace orv::test;

namespace {

class TVectorFontTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    // The process id keeps test programs running at the same time out of each other's folders;
    // whatever an earlier run left under the same id is removed first.
    Dir = std::filesystem::path(TempFolder()) / ("orv_fonts_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(Dir);
    TDoc2DTest::TearDown();
  }
  std::filesystem::path Dir;
};

TEST_F(TVectorFontTest, LoadsByNumberWithoutRegardToCase) {
  WriteBytes(Dir / "Fnt07.bsf", Fnt07Bytes());
  WriteBytes(Dir / "fnt12.BSF", std::vector<uint8_t>(300, 1));
  WriteBytes(Dir / "Fnt18.bsf", Fnt07Bytes());
  TMasorvFont& f = FontList();
  f.ReloadFrom(Dir.string());
  EXPECT_TRUE(f.FontsExists);
  EXPECT_TRUE(f.Font(7)->flagfont);
  // The file name gives the number 12, but its 300 bytes are not accepted as a font.
  EXPECT_FALSE(f.Font(12)->flagfont);
  // The bytes are the same as in the accepted font 7, so it is the number 18 that is refused.
  EXPECT_FALSE(f.Font(18)->flagfont);
  EXPECT_FALSE(f.Font(0)->flagfont);
  // Number 0 has a slot that is merely not loaded, whereas 25 has no slot and gives null.
  EXPECT_EQ(f.Font(25), nullptr);
  // Loading from a folder that does not exist also drops the state of the earlier load.
  f.ReloadFrom((Dir / "none").string());
  EXPECT_FALSE(f.FontsExists);
}

TEST_F(TVectorFontTest, CodeMapping) {
  // Codes are Windows-1251. The checked ends fit three runs: '!' to ']' is the code minus 33 (93 -
  // 33 = 60), 'a' to 'z' minus 35 (122 - 35 = 87), and 192 to 255 minus 104 (239 - 104 = 135).
  EXPECT_EQ(FontTableEntry('!'), 0);
  EXPECT_EQ(FontTableEntry(']'), 60);
  EXPECT_EQ(FontTableEntry(' '), 61);
  EXPECT_EQ(FontTableEntry('a'), 62);
  EXPECT_EQ(FontTableEntry('z'), 87);
  EXPECT_EQ(FontTableEntry(192), 88);                  // А
  EXPECT_EQ(FontTableEntry(239), 135);                 // п
  EXPECT_EQ(FontTableEntry(240), 136);                 // р
  EXPECT_EQ(FontTableEntry(255), 151);                 // я
  EXPECT_EQ(FontTableEntry(168), FontTableEntry(197)); // Ё as Е
  EXPECT_EQ(FontTableEntry(184), FontTableEntry(229)); // ё as е
  EXPECT_EQ(FontTableEntry('_'), 152);
  EXPECT_EQ(FontTableEntry('^'), 153);
  // These characters have no place in the table, which -1 reports.
  for (uint8_t c : {'`', '{', '|', '}', '~'})
    EXPECT_EQ(FontTableEntry(c), -1) << c;
}

TEST_F(TVectorFontTest, GlyphsLeavingTheFileAreMissing) {
  TOrvFont font;
  // A: ends within the file. B: table value past the end. C: strokes run
  // past the end. D: 200 values without an end mark.
  std::vector<int16_t> longGlyph(201, 7);
  std::vector<uint8_t> b = MakeFontBytes({{32, {60, 0, 0, 10, 10, 2000}}, {34, longGlyph}});
  size_t good = b.size();
  b.push_back(40); // C: advance 40 and one value, then the end of the file
  b.push_back(0);
  b.push_back(5);
  b.push_back(0);
  // Overwrites one entry of the table, which starts at byte 100 and holds two bytes per entry, low
  // byte first.
  auto put = [&](int entry, uint16_t v) {
    b[100 + 2 * entry] = static_cast<uint8_t>(v & 0xFF);
    b[101 + 2 * entry] = static_cast<uint8_t>(v >> 8);
  };
  put(33, 60000);
  // Table values count from byte 600, so this entry leads to the four bytes just appended.
  put(35, static_cast<uint16_t>(good - 600));
  ASSERT_TRUE(font.LoadFromBytes(b));
  auto glyph = [&](int entry) { return ReadFontGlyph(font, font.FnTableEP[entry] + 1, false); };
  EXPECT_EQ(glyph(32).Advance, 60);
  // The first value has become the advance; the end mark 2000 stays in the strokes.
  EXPECT_EQ(glyph(32).Strokes, (std::vector<int16_t>{0, 0, 10, 10, 2000}));
  for (int e : {33, 35}) {
    // The advance 40 of C could be read, yet it is dropped with the rest: a damaged glyph is
    // replaced whole by advance 50 and a lone end mark.
    EXPECT_EQ(glyph(e).Advance, 50) << e;
    EXPECT_EQ(glyph(e).Strokes, std::vector<int16_t>{2000}) << e;
  }
  // Of the 201 values the first is the advance, and reading stops after the other 200.
  EXPECT_EQ(glyph(34).Strokes.size(), 200u);
  EXPECT_EQ(ReadFontGlyph(font, 0, false).Advance, 50);
  // Entries 0 to 153 of two bytes each, from byte 100 on, end at byte 408, so 407 bytes cut the
  // table short.
  EXPECT_FALSE(font.LoadFromBytes(std::vector<uint8_t>(407, 0)));
}

TEST_F(TVectorFontTest, BuiltInTablesHaveTheirAlphabets) {
  for (uint8_t c : {'A', 'z', '0', ' '})
    EXPECT_GT(MainAlphabetIndex(c), 0) << c;
  for (int c = 192; c < 256; ++c)
    EXPECT_GT(MainAlphabetIndex(static_cast<uint8_t>(c)), 0) << c;
  EXPECT_GT(MainAlphabetIndex(168), 0); // Ё
  EXPECT_GT(MainAlphabetIndex(185), 0); // №
  // Index 0 means that the alphabet lacks the character.
  EXPECT_EQ(MainAlphabetIndex('{'), 0);
  EXPECT_EQ(SecondAlphabetIndex('J'), 0);
  EXPECT_EQ(SecondAlphabetIndex('U'), 0);
  EXPECT_GT(SecondAlphabetIndex('A'), 0);
  EXPECT_GT(SecondAlphabetIndex('9'), 0);
  for (int n = 0; n < 54; ++n)
    EXPECT_GT(SpecialSymbolIndex(n), 0) << n;
  EXPECT_EQ(BuiltInGlyph(TBuiltInTable::Main, 0).Advance, 50);
  EXPECT_EQ(BuiltInGlyph(TBuiltInTable::Special, 0).Advance, 0);
}

TEST_F(TVectorFontTest, FontTextStrokes) {
  WriteBytes(Dir / "Fnt07.bsf", Fnt07Bytes());
  FontList().ReloadFrom(Dir.string());
  // The prefix ^07 in a text selects font 7; the lines come back in the order they were drawn.
  auto strokes = [](const std::string& text, double height, double slant) {
    TRecordingTarget2D t;
    BuildVectorText(slant, text, true, &t, {0, 0}, 1, height, 0);
    return t.Lines;
  };
  std::vector<LIN> a = strokes("^07A", 10, 90);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_TRUE(SameLine(a[0], {0, 0, 3, 10}));
  EXPECT_TRUE(SameLine(a[1], {3, 10, 6, 0}));
  EXPECT_TRUE(SameLine(a[2], {1.5, 5, 4.5, 5}));
  // Slant 75 shifts the top by 10 / tan(75) = 2.679, so x 3 becomes 5.679 while the height stays
  // 10.
  EXPECT_NEAR(strokes("^07A", 10, 75)[0].xl2, 5.679, 1e-3);
  EXPECT_NEAR(strokes("^07A", 10, 75)[0].yl2, 10, 1e-9);
  std::vector<LIN> down = strokes("^07A", -10, 90);
  // A negative height turns the stroke about the start: the end (3, 10) becomes (-3, -10).
  EXPECT_NEAR(down[0].xl2, -3, 1e-9);
  EXPECT_NEAR(down[0].yl2, -10, 1e-9);
  std::vector<LIN> two = strokes("^07A#A", 10, 90);
  ASSERT_EQ(two.size(), 6u);
  EXPECT_NEAR(two[3].xl2, 8.1, 1e-9);
  // After # the second A reaches y 14, above the top of the first at 10.
  EXPECT_NEAR(two[3].yl2, 14, 1e-9);
  std::vector<LIN> yo = strokes("^07Ё", 10, 90), ye = strokes("^07Е", 10, 90);
  ASSERT_EQ(yo.size(), 1u);
  EXPECT_TRUE(SameLine(yo[0], ye[0]));
  // Font 5 is not loaded: the built-in alphabet draws.
  EXPECT_EQ(strokes("^05A", 10, 90).size(), strokes("A", 10, 90).size());
}

} // namespace
