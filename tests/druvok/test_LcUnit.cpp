// Language files: the two header kinds, the languages and their columns and
// code pages, the numbered texts, the class resources of the windows and
// hostile offsets and counts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LcfTestWriter.h"
#include "druvok/DrvGlobals.h"
#include "druvok/LcUnit.h"

namespace orv::druvok {
namespace {

using test::BuildModule;
using test::ClassResource;
using test::LcHeader;
using test::StringResource;
using test::TBytes;
using test::TTestResource;

// The loaded language file lives in shared state, so it is reset on both sides of each test.
// Otherwise a file left by one test would answer the text lookups of the next, and checks that
// expect no file would fail.
class LcUnitTest : public ::testing::Test {
protected:
  void SetUp() override { ResetDrvState(); }
  void TearDown() override { ResetDrvState(); }
};

// English and Ukrainian in an "LCHEADE2" header that starts with
// "LCHEADER", strings in column 1 for Ukrainian.
TBytes TwoLanguages(std::vector<TTestResource> more = {}) {
  // The order of the language codes fixes the columns: 1033 reads the first string of a resource
  // and 1058 the second. The missing second string of 4022 gives the tests a text that exists in
  // English but has no Ukrainian translation.
  std::vector<TTestResource> r = {{"LCHEADE2", 0, LcHeader(0, {1033, 1058}, {1252, 1251})},
                                  {"4021", 0, StringResource({"Print", "Друк"})},
                                  {"4022", 0, StringResource({"Cancel", std::nullopt})}};
  r.insert(r.end(), more.begin(), more.end());
  return BuildModule(r).Bytes;
}

// Works on its own copy, so the caller's bytes stay whole. `n` must not exceed the size, because
// the unsigned subtraction would wrap to a huge length.
TBytes Cut(TBytes b, size_t n) {
  b.resize(b.size() - n);
  return b;
}

// The result has three values: 1 when the language was found, 0 when the header is usable but does
// not list the language, and -1 when there is no usable header at all.
TEST_F(LcUnitTest, HeaderKindsAndLanguages) {
  struct TCase {
    const char* What;
    TBytes File;
    int32_t Lang;
    int32_t Result;
    int32_t Column, CodePage;
  };
  // The column is the language's position in the header, plus one when flag bit 0 is set. An
  // LCHEADER resource takes the code page from the language itself, while LCHEADE2 brings its own
  // list. With both present LCHEADER wins, whatever their order: 1058 gets 1251 and not the listed
  // 866. In the rows that fail, -1 and 0 only fill the column and code page fields and are not
  // compared.
  const std::vector<TCase> cases = {
      {"LCHEADE2 starting with LCHEADER", TwoLanguages(), 1058, 1, 1, 1251},
      {"its first language", TwoLanguages(), 1033, 1, 0, 1252},
      {"language not in the file", TwoLanguages(), 1031, 0, -1, 0},
      {"LCHEADER: code page of the language", BuildModule({{"LCHEADER", 0, LcHeader(0, {1033, 1058})}}).Bytes, 1058, 1,
       1, 1251},
      {"LCHEADER: unknown language has code page 0", BuildModule({{"LCHEADER", 0, LcHeader(0, {9999})}}).Bytes, 9999, 1,
       0, 0},
      {"flag bit 0: one more column", BuildModule({{"LCHEADER", 0, LcHeader(1, {1033, 1058})}}).Bytes, 1033, 1, 1,
       1252},
      {"LCHEADER before LCHEADE2",
       BuildModule({{"LCHEADE2", 0, LcHeader(0, {1058}, {866})}, {"LCHEADER", 0, LcHeader(0, {1058})}}).Bytes, 1058, 1,
       0, 1251},
      {"header of 15 bytes", BuildModule({{"LCHEADER", 0, Cut(LcHeader(0, {}), 1)}}).Bytes, 1033, -1, -1, 0},
      {"header of 16 bytes and no language", BuildModule({{"LCHEADER", 0, LcHeader(0, {})}}).Bytes, 1033, 0, -1, 0},
      {"header starting with LCHEADE2", BuildModule({{"LCHEADE2", 0, LcHeader(0, {1033}, {1252}, "LCHEADE2")}}).Bytes,
       1033, -1, -1, 0},
      {"no header", BuildModule({{"4021", 0, StringResource({"Print"})}}).Bytes, 1033, -1, -1, 0},
      {"not a module", TBytes(100, 'x'), 1033, -1, -1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(LoadLanguageBytes(c.File, c.Lang), c.Result);
    const TLcf* lcf = LoadedLanguageFile();
    ASSERT_EQ(lcf != nullptr, c.Result == 1) << "only a language found keeps the file";
    if (!lcf) {
      // Without a file the lookup hands back the text it was given, so a caller always has
      // something to show.
      EXPECT_EQ(LcResourceString(4021, "Печать"), "Печать");
      continue;
    }
    EXPECT_EQ(lcf->StringsColumn, c.Column);
    EXPECT_EQ(lcf->CodePage, c.CodePage);
    EXPECT_TRUE(lcf->Redirected);
  }
}

// The callback reports languages and does not choose one; its answer only decides whether it is
// called again.
TEST_F(LcUnitTest, CallbackSeesTheLanguagesInOrderUntilItAnswersFalse) {
  std::vector<int32_t> seen;
  EXPECT_EQ(LoadLanguageBytes(TwoLanguages(), 1031,
                              [&](int32_t code) {
                                seen.push_back(code);
                                return true;
                              }),
            0);
  EXPECT_EQ(seen, (std::vector<int32_t>{1033, 1058}));
  seen.clear();
  // Answering false at 1033 ends the calls, yet the search goes on and still finds 1058, the
  // second language.
  EXPECT_EQ(LoadLanguageBytes(TwoLanguages(), 1058,
                              [&](int32_t code) {
                                seen.push_back(code);
                                return code != 1033;
                              }),
            1);
  EXPECT_EQ(seen, (std::vector<int32_t>{1033}));
}

TEST_F(LcUnitTest, HeaderCountsPastTheResourceKeepTheLanguagesThatFit) {
  TBytes h = LcHeader(0, {1033, 1058}, {1252});
  // The count sits at byte 12 and the 16-byte header is followed by three 32-bit numbers: two
  // codes and one code page. The reader has to limit the count by the bytes present before it uses
  // it for a loop or a size.
  test::Put32(h, 12, 0x7FFFFFFF);
  std::vector<int32_t> seen;
  EXPECT_EQ(LoadLanguageBytes(BuildModule({{"LCHEADE2", 0, h}}).Bytes, 1058,
                              [&](int32_t c) {
                                seen.push_back(c);
                                return true;
                              }),
            1);
  // Three numbers fit: they are read as codes, no code page is left.
  EXPECT_EQ(seen, (std::vector<int32_t>{1033, 1058, 1252}));
  EXPECT_EQ(LoadedLanguageFile()->CodePage, 0);
  // As a signed 32-bit number this is below zero. The header itself remains valid, so the result
  // is 0 and not -1.
  test::Put32(h, 12, 0x80000000u);
  EXPECT_EQ(LoadLanguageBytes(BuildModule({{"LCHEADE2", 0, h}}).Bytes, 1033), 0) << "a negative count is none";
}

// The second argument is the program's own text and comes back whenever the file has no usable
// entry, so a missing translation never shows as an empty string.
TEST_F(LcUnitTest, NumberedTextsComeFromTheLanguagesColumn) {
  ASSERT_EQ(LoadLanguageBytes(TwoLanguages(), 1058), 1);
  EXPECT_EQ(LcResourceString(4021, "Печать"), "Друк");
  EXPECT_EQ(LcResourceString(4022, "Отмена"), "Отмена") << "a negative length: the program's own text";
  EXPECT_EQ(LcResourceString(4023, "Свой"), "Свой") << "no resource";
  // Another language, another file: the first file's texts are gone.
  ASSERT_EQ(
      LoadLanguageBytes(
          BuildModule({{"LCHEADER", 0, LcHeader(0, {1033})}, {"4022", 0, StringResource({"Cancel"})}}).Bytes, 1033),
      1);
  // This number was translated by the file before; getting the own text shows that loading
  // replaces the texts and does not merge them.
  EXPECT_EQ(LcResourceString(4021, "Печать"), "Печать");
  EXPECT_EQ(LcResourceString(4022, "Отмена"), "Cancel");
  FreeLanguageFile();
  EXPECT_EQ(LcResourceString(4022, "Отмена"), "Отмена");
}

// With the flag set, column 0 belongs to no listed language, so 1033 at position 0 reads column 1
// and 1058 at position 1 reads column 2.
TEST_F(LcUnitTest, FlagBitZeroShiftsTheStringColumn) {
  const TBytes file = BuildModule({{"LCHEADER", 0, LcHeader(1, {1033, 1058})},
                                   {"10", 0, StringResource({"extra", "English", "Українська"})},
                                   // numbered rather than named
                                   {"", 11, StringResource({"extra", "Eleven", "Одинадцять"})}})
                          .Bytes;
  ASSERT_EQ(LoadLanguageBytes(file, 1033), 1);
  // Resource 10 is found by a name made of digits and 11 by its numeric identifier; the lookup has
  // to accept both forms.
  EXPECT_EQ(LcResourceString(10, "x"), "English");
  EXPECT_EQ(LcResourceString(11, "x"), "Eleven");
  ASSERT_EQ(LoadLanguageBytes(file, 1058), 1);
  EXPECT_EQ(LcResourceString(10, "x"), "Українська");
  // A column past the entries has no translation.
  ASSERT_EQ(LoadLanguageBytes(BuildModule({{"LCHEADER", 0, LcHeader(1, {1033, 1058})},
                                           {"10", 0, StringResource({"extra", "English"})}})
                                  .Bytes,
                              1058),
            1);
  // 1058 needs column 2 but the resource has two entries, so reading on would take text bytes for
  // an offset and a length.
  EXPECT_EQ(LcResourceString(10, "свой"), "свой");
}

TEST_F(LcUnitTest, TranslationsKeepCharactersOutsideTheCodePage) {
  // "✓" and "€" have no place in code page 1251.
  ASSERT_EQ(
      LoadLanguageBytes(
          BuildModule({{"LCHEADER", 0, LcHeader(0, {1058})}, {"5", 0, StringResource({"Друк ✓ € ї 😀"})}}).Bytes, 1058),
      1);
  // The last character's code point does not fit into 16 bits, so the text cannot be handled as
  // one 16-bit unit per character.
  EXPECT_EQ(LcResourceString(5, ""), "Друк ✓ € ї 😀");
}

// A string resource starts with eight bytes per column: a 32-bit offset from the start of the
// resource and then a 32-bit length. Column 1 therefore has its offset at byte 8 and its length at
// byte 12, the places patched below.
TEST_F(LcUnitTest, StringEntriesOutsideTheirResourceHaveNoTranslation) {
  TBytes past = StringResource({"Print", "Друк"});
  // Column 1's length runs one byte past the resource.
  const uint32_t offset = past[8] | (past[9] << 8);
  // From the offset to the end there are size - offset bytes; one more is the smallest length that
  // must be refused. The untouched `exact` covers the other side of that limit.
  test::Put32(past, 12, static_cast<uint32_t>(past.size() - offset + 1));
  TBytes exact = StringResource({"Print", "Друк"});
  TBytes negative = StringResource({"Print", "Друк"});
  // Read as a signed number this offset is -16, which would point before the resource.
  test::Put32(negative, 8, 0xFFFFFFF0u);
  TBytes huge = StringResource({"Print", "Друк"});
  // Offset and length are each positive, but their sum is 0xFFFFFFE0, or -32 in signed 32-bit
  // arithmetic. A check that adds them in that width would let the entry through.
  test::Put32(huge, 8, 0x7FFFFFF0u);
  test::Put32(huge, 12, 0x7FFFFFF0u);
  const TBytes file = BuildModule({{"LCHEADER", 0, LcHeader(0, {1033, 1058})},
                                   {"1", 0, past},
                                   {"2", 0, exact},
                                   {"3", 0, negative},
                                   {"4", 0, huge},
                                   {"5", 0, TBytes(12, 0)}})
                          .Bytes;
  ASSERT_EQ(LoadLanguageBytes(file, 1058), 1);
  EXPECT_EQ(LcResourceString(1, "own"), "own");
  EXPECT_EQ(LcResourceString(2, "own"), "Друк") << "ending exactly at the resource end";
  EXPECT_EQ(LcResourceString(3, "own"), "own");
  EXPECT_EQ(LcResourceString(4, "own"), "own");
  EXPECT_EQ(LcResourceString(5, "own"), "own") << "the column's pair is cut";
}

TEST_F(LcUnitTest, LoadingFromAFile) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  const std::string dir = ::testing::TempDir() + "lcunit-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/druvok8.lcf";
  const TBytes bytes = TwoLanguages();
  // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
  // and the file closed before it is loaded.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_EQ(LoadLanguageFile(file, 1058), 1);
  EXPECT_EQ(LcResourceString(4021, ""), "Друк");
  EXPECT_EQ(LoadLanguageFile(dir + "/missing.lcf", 1058), -1);
  EXPECT_EQ(LoadedLanguageFile(), nullptr) << "a failed load frees the file loaded before";
  std::filesystem::remove_all(dir);
}

// Entries come out from the last to the first, so index 0 is NoDash and index 3 is the form's
// caption. Each name is split at its dash into component and property path; without a dash the
// whole name is the component and the path is empty.
TEST_F(LcUnitTest, ClassResourcesLastEntryFirst) {
  const TBytes form = ClassResource({{"Form72-Caption", {"Print documents", "Друк документів"}},
                                     {"ComboBoxMs-Hint", {"Scale", std::nullopt}},
                                     {"ComboBoxUgol-Items(2)", {"180°", "180 град"}},
                                     {"NoDash", {"a", "b"}}});
  const std::vector<TProp> uk = ReadClassProps(form, 1);
  // An assertion and not an expectation, because the lines below index up to 3.
  ASSERT_EQ(uk.size(), 4u);
  EXPECT_EQ(uk[0].ComponentName, "NoDash");
  EXPECT_EQ(uk[0].PropertyPath, "");
  EXPECT_EQ(uk[1].ComponentName, "ComboBoxUgol");
  EXPECT_EQ(uk[1].PropertyPath, "Items(2)");
  EXPECT_EQ(uk[1].Translation, "180 град");
  // An entry without a translation in this column still takes its place in the list; callers have
  // to look at the flag and not at the text.
  EXPECT_FALSE(uk[2].HasTranslation) << "a negative length";
  EXPECT_EQ(uk[3].ComponentName, "Form72");
  EXPECT_EQ(uk[3].Translation, "Друк документів");
  EXPECT_TRUE(uk[3].HasTranslation);
  const std::vector<TProp> en = ReadClassProps(form, 0);
  EXPECT_EQ(en[2].Translation, "Scale");
  // A language past the entry's pairs has no translation.
  for (const TProp& p : ReadClassProps(form, 5))
    EXPECT_FALSE(p.HasTranslation) << p.ComponentName;
}

// Damage to one entry drops that entry alone, and reading goes on with the others; only a broken
// text length at the very start empties the whole list.
TEST_F(LcUnitTest, HostileClassResourcesKeepTheEntriesInside) {
  const TBytes good = ClassResource({{"A-Caption", {"first"}}, {"B-Caption", {"second"}}, {"C-Caption", {"third"}}});
  auto names = [](const std::vector<TProp>& props) {
    std::string s;
    for (const TProp& p : props)
      s += p.ComponentName + (p.HasTranslation ? "=" + p.Translation : "") + ";";
    return s;
  };
  EXPECT_EQ(names(ReadClassProps(good, 0)), "C=third;B=second;A=first;");
  // The count is at byte 8 and the entry table begins at 12 with eight bytes per entry, so table +
  // 8 is the offset of the second one, B.
  const size_t table = 12;
  struct TCase {
    const char* What;
    size_t At;
    uint32_t Value;
    std::string Expected;
  };
  // Both oversized counts give the same three entries, since slots that lead to no entry inside
  // the resource are passed over.
  const std::vector<TCase> cases = {
      {"count past the bytes", 8, 0x7FFFFFFF, "C=third;B=second;A=first;"},
      {"count one more than there are", 8, 4, "C=third;B=second;A=first;"},
      {"entry offset past the end", table + 8, 0x00FFFFFF, "C=third;A=first;"},
      {"negative entry offset", table + 8, 0xFFFFFFF8u, "C=third;A=first;"},
      {"text length past the end", 0, 0x7FFFFFFF, ""},
  };
  for (const TCase& c : cases) {
    TBytes b = good;
    test::Put32(b, c.At, c.Value);
    EXPECT_EQ(names(ReadClassProps(b, 0)), c.Expected) << c.What;
  }
  // The translation of B runs past the resource; its name is still there.
  TBytes cut = good;
  // Entry offsets count from the start of the table, not of the resource, hence the added `table`.
  // Two bytes of the offset are enough for a resource this small.
  const size_t b = table + (cut[table + 8] | (cut[table + 9] << 8));
  test::Put32(cut, b + 12, 0x7FFFFFF0u);
  EXPECT_EQ(names(ReadClassProps(cut, 0)), "C=third;B;A=first;");
  EXPECT_TRUE(ReadClassProps(TBytes(3, 0), 0).empty());
}

// Class names are given from the ancestor down, and the properties keep that order, so those of
// the window's own class come last. The names match the upper-case resource names without regard
// to case, and a class without a resource, such as TComponent, adds nothing.
TEST_F(LcUnitTest, FormPropsCollectAncestorsFirst) {
  const TBytes file = BuildModule({{"LCHEADER", 0, LcHeader(0, {1033})},
                                   {"TFORM", 0, ClassResource({{"Base-Caption", {"base"}}})},
                                   {"TFORM72", 0, ClassResource({{"Own-Caption", {"own"}}})}})
                          .Bytes;
  // Starts as true so that the false below proves the call writes the flag even when no file is
  // loaded.
  bool own = true;
  EXPECT_TRUE(CollectFormProps({"TForm", "TForm72"}, own).empty()) << "no file loaded";
  EXPECT_FALSE(own);
  ASSERT_EQ(LoadLanguageBytes(file, 1033), 1);
  std::vector<TProp> props = CollectFormProps({"TComponent", "TForm", "TForm72"}, own);
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0].ComponentName, "Base");
  EXPECT_EQ(props[1].ComponentName, "Own");
  EXPECT_TRUE(own);
  // The flag tells about the last class in the list only: TForm still supplies its property, but
  // TFormRes has no resource.
  props = CollectFormProps({"TForm", "TFormRes"}, own);
  EXPECT_EQ(props.size(), 1u);
  EXPECT_FALSE(own) << "the window's own class has no resource";
}

// A path is accepted as a whole or not at all. "Font..Name" gives no steps, not even the valid
// Font, so a caller cannot end up at a parent object by following half a path.
TEST(LcPropertyPath, Steps) {
  struct TCase {
    const char* Path;
    std::string Expected; // name:kind:index;...  kind p, i (<n>), l ((n))
  };
  // An index needs digits and its matching closing bracket, and after the bracket only a dot or
  // the end may follow. 99999999999 is refused because it does not fit into 32 bits.
  const std::vector<TCase> cases = {
      {"Caption", "Caption:p:0;"},
      {"Font.Name", "Font:p:0;Name:p:0;"},
      {"Items(2)", "Items:l:2;"},
      {"Columns<1>.Caption", "Columns:i:1;Caption:p:0;"},
      {"Lines(0)", "Lines:l:0;"},
      {"", ""},
      {"Items()", ""},
      {"Items(x)", ""},
      {"Items(2", ""},
      {"Items(2)x", ""},
      {"Items<2)", ""},
      {"(2)", ""},
      {"Font..Name", ""},
      {"Caption.", ""},
      {"Items(99999999999)", ""},
  };
  for (const TCase& c : cases) {
    // Flattening the steps into one string compares names, kinds, indices and their number at
    // once, and an empty string means that the path was refused.
    std::string got;
    for (const TPropStep& s : ParsePropertyPath(c.Path))
      got += s.Name + ":" +
             (s.Kind == TPropStep::Plain  ? "p"
              : s.Kind == TPropStep::Item ? "i"
                                          : "l") +
             ":" + std::to_string(s.Index) + ";";
    EXPECT_EQ(got, c.Expected) << c.Path;
  }
}

// The name and the code page are looked up independently: 1067 has a name but no ANSI code page,
// so it gives 0, while the unknown 12345 gives 0 and its own number as the name.
TEST(LcLanguages, CodePagesAndNames) {
  struct TCase {
    int32_t Code, CodePage;
    const char* Name;
  };
  for (const TCase& c : std::vector<TCase>{{1049, 1251, "Русский"},
                                           {1058, 1251, "Українська"},
                                           {1033, 1252, "English"},
                                           {1045, 1250, "Polski"},
                                           {1032, 1253, "Ελληνικά"},
                                           {1055, 1254, "Türkçe"},
                                           {1041, 932, "日本語"},
                                           {1067, 0, "Հայերեն"},
                                           {12345, 0, "12345"}}) {
    EXPECT_EQ(DefaultAnsiCodePage(c.Code), c.CodePage) << c.Code;
    EXPECT_EQ(LanguageName(c.Code), c.Name) << c.Code;
  }
}

} // namespace
} // namespace orv::druvok
