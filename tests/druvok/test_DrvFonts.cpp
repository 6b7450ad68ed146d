#include "druvok/DrvFonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DrvTestSupport.h"
#include "druvok/OblBufer.h"

namespace orv::druvok::test {
namespace {

namespace fs = std::filesystem;

// A .bsf file: glyph records for some slots, every other slot without glyph.
struct TFontBuilder {
  std::vector<uint8_t> Bytes = std::vector<uint8_t>(408, 0);
  TFontBuilder() {
    for (int i = 0; i < BsfTableEntries; ++i)
      SetSlot(i, -1);
  }
  void Put(size_t at, int16_t v) {
    if (Bytes.size() < at + 2) Bytes.resize(at + 2, 0);
    Bytes[at] = static_cast<uint8_t>(v & 0xFF);
    Bytes[at + 1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
  }
  void SetSlot(int slot, int16_t w) { Put(static_cast<size_t>(100 + 2 * slot), w); }
  void Glyph(int slot, int16_t advance, const std::vector<int16_t>& data) {
    int16_t w = static_cast<int16_t>(std::max<size_t>(Bytes.size(), 600) - 600);
    SetSlot(slot, w);
    size_t at = static_cast<size_t>(w) + 600;
    Put(at, advance);
    for (size_t i = 0; i < data.size(); ++i)
      Put(at + 2 + 2 * i, data[i]);
    Put(at + 2 + 2 * data.size(), 2000);
    if (Bytes.size() < at + 402) Bytes.resize(at + 402, 0);
  }
  void Save(const fs::path& p) const {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  }
};

class DrvFonts : public DrvTest {
protected:
  void SetUp() override {
    DrvTest::SetUp();
    Dir = fs::temp_directory_path() / ("drvfonts-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Dir);
    if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
    Drv().ScratchBufer->AllClear();
  }
  void TearDown() override {
    SetFontList(nullptr);
    fs::remove_all(Dir);
    DrvTest::TearDown();
  }
  std::vector<LIN> Strokes() {
    std::vector<LIN> out;
    TOblBufer& b = *Drv().ScratchBufer;
    for (int32_t i = 0; i < b.Count(); ++i) {
      Primitiv p;
      b.dai_lod(i, p);
      out.push_back(p.lin);
    }
    b.AllClear();
    return out;
  }
  fs::path Dir;
};

TEST_F(DrvFonts, FontNumbersAndSlots) {
  EXPECT_EQ(ParseFontNumber("07"), 7);
  EXPECT_EQ(ParseFontNumber("7a"), 0);
  EXPECT_EQ(ParseFontNumber("24"), 24);
  EXPECT_EQ(ParseFontNumber("1"), 0);
  const std::vector<std::pair<uint8_t, int32_t>> slots = {
      {'!', 0},   {']', 60},  {' ', 61},     {'a', 62},      {'z', 87},  {192, 88},  {223, 119},
      {224, 120}, {239, 135}, {240, 136},    {255, 151},     {'_', 152}, {'^', 153}, {'`', -1},
      {'{', -1},  {127, -1},  {168, 88 + 5}, {184, 120 + 5}, {185, -1}};
  for (auto [c, slot] : slots)
    EXPECT_EQ(FileFontSlot(c), slot) << int(c);
}

TEST_F(DrvFonts, TheListLoadsItsFilesButNeverEighteen) {
  TFontBuilder f;
  for (int i : {9, 10, 18, 24})
    f.Save(Dir / FontFileName(i));
  TFontBuilder shortFile;
  shortFile.Bytes.resize(407);
  shortFile.Save(Dir / "Fnt03.bsf");
  EXPECT_EQ(FontFileName(9), "Fnt09.bsf");
  EXPECT_EQ(FontFileName(10), "Fnt10.bsf");
  TMasorvFont list(Dir.string());
  ASSERT_EQ(list.Count(), 25);
  for (int i = 0; i < 25; ++i)
    EXPECT_EQ(list.Font(i)->Loaded, (i == 9 || i == 10 || i == 24) ? 1 : 0) << i;
}

TEST_F(DrvFonts, FileGlyphStrokesAndTheirLayout) {
  TFontBuilder f;
  f.Glyph(FileFontSlot('X'), 100, {0, 0, 50, 100, 1100, 0, 100, 100});
  f.Glyph(FileFontSlot('A'), 60, {0, 0, 0, 100});
  f.Glyph(FileFontSlot('B'), 40, {0, 0, 40, 0});
  f.Save(Dir / "Fnt07.bsf");
  SetFontList(std::make_unique<TMasorvFont>(Dir.string()));
  ASSERT_TRUE(FontList()->Font(7)->Loaded);

  double len = DrawVectorText(90, "^07X", TPColor{5, 0}, 2, {0, 0}, 10, 1, 0);
  auto s = Strokes();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_NEAR(s[0].xl1, 0, 1e-9);
  EXPECT_NEAR(s[0].xl2, 5, 1e-9);
  EXPECT_NEAR(s[0].yl2, 10, 1e-9);
  EXPECT_NEAR(s[1].xl1, 10, 1e-9);
  EXPECT_NEAR(s[1].yl1, 0, 1e-9);
  EXPECT_NEAR(s[1].yl2, 10, 1e-9);
  EXPECT_NEAR(len, 10, 1e-9);

  len = DrawVectorText(90, "^07AB", TPColor{}, 2, {0, 0}, 10, 1, 0);
  s = Strokes();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_NEAR(s[0].yl2, 10, 1e-9); // A: vertical
  EXPECT_NEAR(s[1].xl1, 6, 1e-9);  // B starts after A's advance
  EXPECT_NEAR(s[1].xl2, 10, 1e-9);
  EXPECT_NEAR(len, 10, 1e-9);

  // Slant 45 shears by y; an upper index is raised and scaled by 0.7.
  DrawVectorText(45, "^07A", TPColor{}, 2, {0, 0}, 10, 1, 0);
  s = Strokes();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].xl2, 10, 1e-9);
  DrawVectorText(90, "^07#A#", TPColor{}, 2, {0, 0}, 10, 1, 0);
  s = Strokes();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].yl1, 7, 1e-9);
  EXPECT_NEAR(s[0].yl2, 14, 1e-9);
  DrawVectorText(90, "^07$A$", TPColor{}, 2, {0, 0}, 10, 1, 0);
  EXPECT_NEAR(Strokes()[0].yl1, -3.5, 1e-9);
  // A negative height turns the text by pi and reverses the advance.
  DrawVectorText(90, "^07B", TPColor{}, 2, {0, 0}, -10, 1, 0);
  s = Strokes();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].xl2, 4, 1e-9);
  EXPECT_NEAR(s[0].yl2, 0, 1e-9);
  // Characters without glyph are blanks of 0.8 of the height.
  EXPECT_NEAR(DrawVectorText(90, "^07{", TPColor{}, 2, {0, 0}, 10, 1, 0), 8, 1e-9);
  EXPECT_TRUE(Strokes().empty());
  // The Windows letters: Я and р take slots 119 and 136.
  EXPECT_EQ(FileFontCode(7, 'X'), FontList()->Font(7)->Table[static_cast<size_t>(FileFontSlot('X'))] + 1);
  EXPECT_EQ(FileFontCode(7, 223), 0); // slot 119 has no glyph in this font
}

TEST_F(DrvFonts, DamagedAndVanishedFiles) {
  TFontBuilder f;
  f.Glyph(FileFontSlot('A'), 60, {0, 0, 0, 100});
  f.SetSlot(FileFontSlot('B'), 30000); // beyond the file
  // A record cut short by the end of the file keeps the strokes that are in it.
  f.SetSlot(FileFontSlot('C'), static_cast<int16_t>(f.Bytes.size() - 600 - 2 + 2));
  f.Bytes.resize(f.Bytes.size() + 8);
  f.Put(f.Bytes.size() - 8, 70);
  f.Put(f.Bytes.size() - 6, 0);
  f.Put(f.Bytes.size() - 4, 0);
  f.Put(f.Bytes.size() - 2, 100);
  f.Save(Dir / "Fnt01.bsf");
  SetFontList(std::make_unique<TMasorvFont>(Dir.string()));
  TDrvGlyph b = ReadFileGlyph(1, false, FileFontCode(1, 'B'));
  EXPECT_EQ(b.Advance, 50);
  EXPECT_TRUE(b.Strokes.empty());
  TDrvGlyph c = ReadFileGlyph(1, false, FileFontCode(1, 'C'));
  EXPECT_EQ(c.Advance, 70);
  EXPECT_EQ(c.Strokes.size(), 2u);
  EXPECT_EQ(ReadFileGlyph(1, false, 0).Advance, 50);

  fs::remove(Dir / "Fnt01.bsf");
  ReadFileGlyph(1, true, FileFontCode(1, 'A'));
  EXPECT_EQ(FontList()->Font(1)->Loaded, 0);
}

TEST_F(DrvFonts, MarkupCharacters) {
  TFontBuilder f;
  f.Glyph(FileFontSlot('^'), 10, {0, 0, 10, 0});
  f.Save(Dir / "Fnt02.bsf");
  SetFontList(std::make_unique<TMasorvFont>(Dir.string()));
  // "^02" selects the font; a caret pair at the end draws one caret.
  DrawVectorText(90, "^02^^", TPColor{}, 2, {0, 0}, 10, 1, 0);
  EXPECT_EQ(Strokes().size(), 1u);
  EXPECT_EQ(DrawVectorText(90, "", TPColor{}, 2, {0, 0}, 10, 1, 0), 0);
}

// Without font files every text is stroked with the built-in fonts: letters
// of both alphabets, the second alphabet after "@", and special signs; a file
// font that is not loaded falls back to the main font.
TEST_F(DrvFonts, BuiltInFontsStrokeEveryAlphabet) {
  const double h = 10;
  struct {
    const char* Text;
    const char* Shows;
  } cases[] = {
      {"A", "a Latin letter"}, {"Ж", "a Russian letter"}, {"Ё", "a letter of its own"}, {"№", "the number sign"},
      {"7", "a digit"},        {"@a", "a Greek letter"},  {"\\29", "a special sign"},   {"\\34", "the degree sign"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shows);
    const double length = DrawVectorText(90, c.Text, TPColor{}, 1, {100, 200}, h, 1, 0);
    const std::vector<LIN> lines = Strokes();
    EXPECT_FALSE(lines.empty());
    EXPECT_GT(length, 0);
    EXPECT_DOUBLE_EQ(VectorTextLength(90, c.Text, h, 1), length);
    for (const LIN& l : lines)
      for (const Pnt& p : {Pnt{l.xl1, l.yl1}, Pnt{l.xl2, l.yl2}}) {
        EXPECT_GE(p.xp, 100 - 0.5 * h);
        EXPECT_LE(p.xp, 100 + length + 0.5 * h);
        EXPECT_GE(p.yp, 200 - 0.5 * h);
        EXPECT_LE(p.yp, 200 + 1.5 * h);
      }
  }
  // A blank draws nothing but moves the pen; an unknown character too.
  EXPECT_GT(DrawVectorText(90, " ", TPColor{}, 1, {0, 0}, h, 1, 0), 0);
  EXPECT_TRUE(Strokes().empty());
  // Font 5 is not loaded: its text is the main font's.
  DrawVectorText(90, "Шкаф", TPColor{}, 1, {0, 0}, h, 1, 0);
  const std::vector<LIN> plain = Strokes();
  DrawVectorText(90, "^05Шкаф", TPColor{}, 1, {0, 0}, h, 1, 0);
  const std::vector<LIN> fallback = Strokes();
  ASSERT_EQ(fallback.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_DOUBLE_EQ(fallback[i].xl1, plain[i].xl1);
    EXPECT_DOUBLE_EQ(fallback[i].yl2, plain[i].yl2);
  }
  // Outside the tables: no glyph, the fonts' own blank widths.
  EXPECT_EQ(MainFontGlyph(0, false).Advance, BlankGlyphWidth);
  EXPECT_EQ(SecondFontGlyph(-3, false).Advance, 0);
  EXPECT_EQ(SignFontGlyph(1 << 20, false).Advance, 0);
  EXPECT_EQ(SignFontCode(54), 0);
  EXPECT_TRUE(SignFontGlyph(SignFontCode(0), true).Strokes.empty());
  EXPECT_FALSE(SignFontGlyph(SignFontCode(0), false).Strokes.empty());
}

} // namespace
} // namespace orv::druvok::test
