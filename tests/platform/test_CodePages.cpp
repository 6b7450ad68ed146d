/*
 * Pins down text conversion between UTF-8, the Windows and OEM code pages and UTF-16, then date
 * values and path splitting. Conversions are checked both ways and also against fixed values, so
 * two errors that cancel out are still noticed. Text with no counterpart in the target is
 * replaced, not refused.
 */
#include <gtest/gtest.h>

#include "platform/CodePages.h"
#include "platform/DateTime.h"
#include "platform/FileUtils.h"

using namespace orv;

TEST(CodePages, Windows1251AndOem866) {
  const std::string word = "Панель";
  std::string ansi = Utf8ToAnsi(word);
  ASSERT_EQ(ansi.size(), 6u);
  EXPECT_EQ(static_cast<unsigned char>(ansi[0]), 0xCF); // П in 1251
  EXPECT_EQ(AnsiToUtf8(ansi), word);
  std::string oem = Utf8ToOem(word);
  EXPECT_EQ(static_cast<unsigned char>(oem[0]), 0x8F); // П in 866
  EXPECT_EQ(OemToUtf8(oem), word);
  // Characters outside the code page become '?'.
  EXPECT_EQ(Utf8ToAnsi("a€b✓c"), "a\x88"
                                 "b?c");
  EXPECT_EQ(Utf8ToAnsi(""), "");
}

TEST(CodePages, Utf16RoundTripAndBadInput) {
  std::string s = "Ящик 𝄞 box";
  std::u16string w = Utf8ToUtf16(s);
  EXPECT_EQ(w[0], u'Я');
  EXPECT_EQ(Utf16ToUtf8(w), s);
  // A high surrogate without its partner has no UTF-8 form and turns into U+FFFD.
  std::u16string lone = {u'a', char16_t(0xD800), u'b'};
  EXPECT_EQ(Utf16ToUtf8(lone), "a\xEF\xBF\xBD"
                               "b");
  EXPECT_EQ(Utf8ToUtf16("\xFF"), std::u16string(1, char16_t(0xFFFD)));
}

TEST(CodePages, CaseInsensitiveComparisonCoversCyrillic) {
  EXPECT_TRUE(SameText("Model", "MODEL"));
  EXPECT_TRUE(SameText("Ящик", "ЯЩИК"));
  EXPECT_FALSE(SameText("Ящик", "Ящики"));
  EXPECT_EQ(AnsiUpperCase("ёлка"), "ЁЛКА");
}

TEST(DateTime, EpochAndRoundTrip) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  // Days are counted from 30 December 1899, which is 0.
  EXPECT_EQ(EncodeDate(1970, 1, 1), 25569.0);
  TDateTime dt = EncodeDateTime(2026, 12, 19, 13, 45, 30, 250);
  int y, mo, d, h, mi, s, ms;
  DecodeDateTime(dt, y, mo, d, h, mi, s, ms);
  EXPECT_EQ(y, 2026);
  EXPECT_EQ(mo, 12);
  EXPECT_EQ(d, 19);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(mi, 45);
  EXPECT_EQ(s, 30);
  EXPECT_EQ(ms, 250);
  EXPECT_EQ(DateTimeToStr(dt), "19.12.2026 13:45:30");
}

TEST(FileUtils, PathParts) {
  // Both slash kinds end a directory, and a dot starts an extension only in the last part: /a.b/c
  // has none.
  struct Case {
    std::string path, dir, name, ext, changed;
  } cases[] = {
      {"/a/b/c.xml", "/a/b/", "c.xml", ".xml", "/a/b/c.bak"},
      {"C:\\Lib\\x.bln", "C:\\Lib\\", "x.bln", ".bln", "C:\\Lib\\x.bak"},
      {"noext", "", "noext", "", "noext.bak"},
      {"/a.b/c", "/a.b/", "c", "", "/a.b/c.bak"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.dir) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(ChangeFileExt(c.path, ".bak"), c.changed) << c.path;
  }
  EXPECT_EQ(IncludeTrailingPathDelimiter("/x"), "/x/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/x//"), "/x");
  EXPECT_FALSE(ProgramFileName().empty());
}
