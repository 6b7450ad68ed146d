/*
 * Checks TOvIniFile through lines set in memory and through files on disk: parsing, typed values,
 * duplicate names, and the encoding used when saving. The in-memory tests pass an empty file name,
 * feed SetStrings or the Write calls, and compare Content, the normalised lines that GetStrings
 * gives back. The file tests put exact bytes on disk with WriteText, load them in the constructor,
 * call UpdateFile and compare the bytes read by FileText. Output stays in one folder between runs,
 * so the test that needs a missing file removes it first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/OrvIniFiles.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

using namespace orv;

namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// Creates the "ini" folder but no folder named inside the argument; the last test relies on that,
// since "no-such-folder/x.ini" must stay unwritable.
std::string OutPath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "ini";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

std::string WriteText(const std::string& name, const std::string& bytes) {
  std::string path = OutPath(name);
  WriteFileAtomically(path, bytes.data(), bytes.size());
  return path;
}

std::string FileText(const std::string& path) {
  Bytes b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

Lines Content(TOvIniFile& ini) {
  Lines l;
  ini.GetStrings(l);
  return l;
}

} // namespace

// Parsing normalises as it reads. The line before the first header and the comments, ";k=hidden"
// included, are dropped; blanks go from around section names, keys and line ends, but a blank
// after the equals sign belongs to the value, so " Толщина = 16 " becomes "Толщина= 16".
TEST(OrvIniFiles, ParsesSectionsKeysAndComments) {
  TOvIniFile ini("");
  ini.SetStrings({"orphan=1", "; comment", "", "  [ Листы ]  ", " Толщина = 16 ", "Ширина=2800 ", "raw line", "[b]",
                  "k=v=w", ";k=hidden", "=nameless"});
  EXPECT_EQ(Content(ini),
            (Lines{"[Листы]", "Толщина= 16", "Ширина=2800", "raw line", "", "[b]", "k=v=w", "=nameless", ""}));
  EXPECT_EQ(ini.ReadString("листы", "ТОЛЩИНА", "?"), " 16");
  EXPECT_EQ(ini.ReadInteger("Листы", "Толщина", 0), 16);
  // The first equals sign splits the line, so later ones stay in the value, and a line starting
  // with one has an empty key.
  EXPECT_EQ(ini.ReadString("b", "k", "?"), "v=w");
  EXPECT_EQ(ini.ReadString("b", "", "?"), "nameless");
  EXPECT_EQ(ini.ReadString("b", "raw line", "?"), "?");
  EXPECT_EQ(ini.ReadString("none", "k", "def"), "def");
  EXPECT_EQ(ini.ReadString("b", "none", "def"), "def");
  Lines l;
  ini.ReadSection("Листы", l);
  EXPECT_EQ(l, (Lines{"Толщина", "Ширина"}));
  ini.ReadSections(l);
  EXPECT_EQ(l, (Lines{"Листы", "b"}));
  ini.ReadSectionValues("b", l);
  EXPECT_EQ(l, (Lines{"k=v=w", "=nameless"}));
  // The list still holds two lines here, so a missing section has to clear it.
  ini.ReadSection("missing", l);
  EXPECT_TRUE(l.empty());
}

TEST(OrvIniFiles, CaseSensitivity) {
  TOvIniFile ini("");
  ini.WriteString("Sec", "Key", "1");
  EXPECT_EQ(ini.ReadString("SEC", "key", "?"), "1");
  // The switch applies to entries already present; with it on, "key" no longer matches "Key" and
  // is added as a second line.
  ini.SetCaseSensitive(true);
  EXPECT_TRUE(ini.CaseSensitive());
  EXPECT_EQ(ini.ReadString("SEC", "Key", "?"), "?");
  EXPECT_EQ(ini.ReadString("Sec", "key", "?"), "?");
  EXPECT_EQ(ini.ReadString("Sec", "Key", "?"), "1");
  ini.WriteString("Sec", "key", "2");
  EXPECT_EQ(Content(ini), (Lines{"[Sec]", "Key=1", "key=2", ""}));
}

// A comma and a period both work as the decimal sign, but not together. An empty or missing value
// gives the default, while text that is no number, such as "1.234,5", raises instead of falling
// back.
TEST(OrvIniFiles, FloatsTakeACommaOrAPeriod) {
  TOvIniFile ini("");
  ini.SetStrings({"[m]", "a=16,5", "b=16.5", "c= 16,5 ", "d=", "e=abc", "f=1.234,5", "g=-1,5e2", "h=7"});
  EXPECT_EQ(ini.ReadFloat("m", "a", 0), 16.5);
  EXPECT_EQ(ini.ReadFloat("m", "b", 0), 16.5);
  EXPECT_EQ(ini.ReadFloat("m", "c", 0), 16.5);
  EXPECT_EQ(ini.ReadFloat("m", "d", 3.25), 3.25);
  EXPECT_EQ(ini.ReadFloat("m", "missing", -1), -1);
  EXPECT_EQ(ini.ReadFloat("m", "g", 0), -150);
  EXPECT_EQ(ini.ReadFloat("m", "h", 0), 7);
  EXPECT_THROW(ini.ReadFloat("m", "e", 0), EConvertError);
  EXPECT_THROW(ini.ReadFloat("m", "f", 0), EConvertError);
  ini.WriteFloat("m", "w", 0.1);
  EXPECT_EQ(ini.ReadString("m", "w", ""), "0.1");
  EXPECT_EQ(ini.ReadFloat("m", "w", 0), 0.1);
}

TEST(OrvIniFiles, TypedValuesOfTheBaseClass) {
  TOvIniFile ini("");
  ini.WriteInteger("s", "i", -42);
  ini.WriteBool("s", "b", true);
  ini.WriteDate("s", "d", EncodeDate(2024, 3, 5));
  ini.SetStrings([&] {
    Lines l = Content(ini);
    // Inserted before the last line, the empty one that closes [s], so the new keys still belong
    // to that section.
    l.insert(l.end() - 1, {"hex=$1F", "hex2=0x10", "bad=12a", "date=31.02.2024"});
    return l;
  }());
  EXPECT_EQ(ini.ReadInteger("s", "i", 0), -42);
  EXPECT_EQ(ini.ReadInteger("s", "hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("s", "hex2", 0), 16);
  // An unreadable integer falls back to the default, unlike the impossible date below, which
  // raises EConvertError.
  EXPECT_EQ(ini.ReadInteger("s", "bad", 5), 5);
  EXPECT_TRUE(ini.ReadBool("s", "b", false));
  EXPECT_TRUE(ini.ReadBool("s", "i", false)); // -42
  EXPECT_TRUE(ini.ReadBool("s", "missing", true));
  EXPECT_EQ(ini.ReadString("s", "d", ""), "05.03.2024");
  EXPECT_EQ(ini.ReadDate("s", "d", 0), EncodeDate(2024, 3, 5));
  EXPECT_EQ(ini.ReadDate("s", "missing", 7), 7);
  EXPECT_THROW(ini.ReadDate("s", "date", 0), EConvertError);
  EXPECT_TRUE(ini.ValueExists("s", "HEX"));
  EXPECT_FALSE(ini.ValueExists("s", "nope"));
  EXPECT_TRUE(ini.SectionExists("S"));
  EXPECT_FALSE(ini.SectionExists("t"));
}

TEST(OrvIniFiles, DisableCheckAppendsAndTheFirstWins) {
  TOvIniFile ini("");
  ini.WriteString("s", "k", "1");
  ini.WriteString("s", "k", "2");
  EXPECT_EQ(Content(ini), (Lines{"[s]", "k=2", ""}));
  // With the check off, a write appends without looking for the key. Reads take the first match
  // and DeleteKey removes that one alone, so "2" goes and "3" shows through.
  ini.SetDisableCheck(true);
  ini.WriteString("s", "k", "3");
  ini.WriteString("s", "K", "4");
  EXPECT_EQ(Content(ini), (Lines{"[s]", "k=2", "k=3", "K=4", ""}));
  EXPECT_EQ(ini.ReadString("s", "k", ""), "2");
  ini.DeleteKey("s", "k");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "3");
}

TEST(OrvIniFiles, DuplicateSectionsAndErasing) {
  TOvIniFile ini("");
  ini.SetStrings({"[a]", "x=1", "[b]", "y=2", "[a]", "x=3", "z=4"});
  EXPECT_EQ(ini.ReadString("a", "x", ""), "1");
  EXPECT_EQ(ini.ReadString("a", "z", "none"), "none"); // the second [a] is not found by name
  // The key goes into the first [a], although a "z" exists in the second; once the first is
  // erased, the second is found by name and gives 4.
  ini.WriteString("a", "z", "5");
  EXPECT_EQ(Content(ini), (Lines{"[a]", "x=1", "z=5", "", "[b]", "y=2", "", "[a]", "x=3", "z=4", ""}));
  ini.EraseSection("a");
  EXPECT_EQ(ini.ReadString("a", "z", ""), "4");
  ini.EraseSection("missing");
  ini.DeleteKey("missing", "x");
  ini.DeleteKey("b", "missing");
  EXPECT_EQ(Content(ini), (Lines{"[b]", "y=2", "", "[a]", "x=3", "z=4", ""}));
  ini.Clear();
  EXPECT_TRUE(Content(ini).empty());
}

// CRLF, LF and a lone CR each split lines here, and the last line needs no ending; saving writes
// CRLF throughout.
TEST(OrvIniFiles, UpdateFileDropsOrphansAndEndsSectionsWithAnEmptyLine) {
  std::string path = WriteText("orphans.ini", "top=1\r\n; note\r\n[one]\r\na=1\r\n[two]\nb=2\rc=3");
  TOvIniFile ini(path);
  EXPECT_EQ(ini.Encoding(), TIniEncoding::ieAnsi);
  EXPECT_EQ(ini.ReadString("two", "c", ""), "3");
  ini.UpdateFile();
  EXPECT_EQ(FileText(path), "[one]\r\na=1\r\n\r\n[two]\r\nb=2\r\nc=3\r\n\r\n");
}

TEST(OrvIniFiles, EncodingOfTheFileIsKept) {
  struct Case {
    const char* name;
    std::string bytes;
    TIniEncoding encoding;
  };
  const std::string text = "[Материалы]\r\nДСП=16,5\r\n";
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t c : Utf8ToUtf16(text)) {
    // Low byte first for one order, high byte first for the other: "Д" (U+0414) becomes 14 04 in
    // le and 04 14 in be.
    le += static_cast<char>(c & 0xFF), le += static_cast<char>(c >> 8);
    be += static_cast<char>(c >> 8), be += static_cast<char>(c & 0xFF);
  }
  const Case cases[] = {
      {"utf-8", "\xEF\xBB\xBF" + text, TIniEncoding::ieUtf8},
      {"ansi", Utf8ToAnsi(text), TIniEncoding::ieAnsi},
      {"utf-16le", le, TIniEncoding::ieUtf16LE},
      {"utf-16be", be, TIniEncoding::ieUtf16BE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = WriteText(std::string(c.name) + ".ini", c.bytes);
    TOvIniFile ini(path);
    EXPECT_EQ(ini.Encoding(), c.encoding);
    EXPECT_EQ(ini.ReadFloat("материалы", "дсп", 0), 16.5);
    ini.UpdateFile();
    std::string expected = c.bytes;
    // The writer ends the section with an empty line.
    if (c.encoding == TIniEncoding::ieUtf16LE)
      expected += std::string("\r\0\n\0", 4);
    else if (c.encoding == TIniEncoding::ieUtf16BE)
      expected += std::string("\0\r\0\n", 4);
    else
      expected += "\r\n";
    EXPECT_EQ(FileText(path), expected);
  }
  // A given encoding is used; its byte-order mark is skipped when present.
  std::string path = WriteText("given.ini", "\xEF\xBB\xBF" + text);
  TOvIniFile given(path, TIniEncoding::ieUtf8);
  EXPECT_EQ(given.ReadString("Материалы", "ДСП", ""), "16,5");
  // Without a mark the same bytes would be detected as ANSI, so the given encoding is what makes
  // this text readable.
  TOvIniFile plain(WriteText("given-plain.ini", text), TIniEncoding::ieUtf8);
  EXPECT_EQ(plain.ReadString("Материалы", "ДСП", ""), "16,5");
}

TEST(OrvIniFiles, MissingFileIsEmptyAndWrittenInAnsi) {
  std::string path = OutPath("new.ini");
  std::filesystem::remove(path);
  TOvIniFile ini(path);
  Lines l;
  ini.ReadSections(l);
  EXPECT_TRUE(l.empty());
  ini.WriteString("Лист", "Имя", "ДСП");
  EXPECT_FALSE(FileExists(path)); // nothing is written before UpdateFile
  ini.UpdateFile();
  EXPECT_EQ(FileText(path), Utf8ToAnsi("[Лист]\r\nИмя=ДСП\r\n\r\n"));
  // A file that cannot be written raises the file error and keeps nothing half-written.
  TOvIniFile bad(OutPath("no-such-folder/x.ini"));
  bad.WriteString("a", "b", "c");
  EXPECT_THROW(bad.UpdateFile(), EStreamError);
}
