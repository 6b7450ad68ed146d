/*
 * Checks the dBase III table class from both sides: bytes it writes are compared with known
 * layouts, and files assembled by hand are given to it to read. MakeSample builds one small table
 * through the public calls, while DbfFile writes raw files whose header may contradict their
 * contents. Where python3-dbfread is installed, a second reader confirms the result. Errors of
 * field access come back in KodErr, which the next successful operation resets, so it has to be
 * read right after the call concerned. Records are numbered from 1, and byte 0 of each is the
 * deletion mark.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "formats/DbfIII.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

using namespace orv;

namespace {

using Bytes = std::vector<uint8_t>;

std::string OutPath(const std::string& name) {
  // Only this folder is created, so a name with another folder in it leads to a path that does not
  // exist.
  std::filesystem::path dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "dbf";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

Bytes Saved(TDbfIII& t) {
  TMemoryStream ms;
  t.SaveToStream(ms);
  return ms.Bytes();
}

std::string Text(const Bytes& b, size_t from, size_t n) {
  return std::string(reinterpret_cast<const char*>(b.data()) + from, n);
}

// Raw bytes of record nomRec (from 1).
std::string RecText(const TDbfIII& t, int nomRec, size_t from, size_t n) {
  // Offsets count from the deletion mark, so the first field begins at 1.
  const auto& m = t.SpRecord[static_cast<size_t>(nomRec - 1)]->Massiv;
  return std::string(reinterpret_cast<const char*>(m.data()) + from, n);
}

// The table of the known answer: art C(6), qty N(5,0), ok L, d D.
void MakeSample(TDbfIII& t) {
  // The types and widths are deliberately untidy: a logical field of width 0 and a small d of
  // width 3, which the table has to turn into 1 and 8.
  t.AddDescriptor("art", 'C', 6, 0);
  t.AddDescriptor("qty", 'N', 5, 0);
  t.AddDescriptor("ok", 'L', 0, 0);
  t.AddDescriptor("d", 'd', 3, 0);
  // Record 0 appends a record; the following calls fill in record 1, so this one must come first.
  t.WriteFieldSym("ART", 0, "Дуб");
  t.WriteFieldNum("QTY", 1, 42);
  t.WriteFieldLog("OK", 1, true);
  t.WriteFieldData("D", 1, EncodeDate(2024, 3, 5));
}

// A file of the given fields (name, type, width, decimals) and raw records.
Bytes DbfFile(const std::vector<std::tuple<std::string, char, int, int>>& fields,
              const std::vector<std::string>& records, int recordLength, int headerLength = -1,
              std::optional<int> count = std::nullopt) {
  Bytes b(32, 0);
  b[0] = 3;
  // The fixed header of 32 bytes, 32 for each field and the closing 0x0D. A caller can pass
  // another length, or another count, to make a header that does not match the file.
  if (headerLength < 0) headerLength = 33 + 32 * static_cast<int>(fields.size());
  int32_t n = count.value_or(static_cast<int>(records.size()));
  std::memcpy(&b[4], &n, 4);
  b[8] = static_cast<uint8_t>(headerLength);
  b[9] = static_cast<uint8_t>(headerLength >> 8);
  b[10] = static_cast<uint8_t>(recordLength);
  b[11] = static_cast<uint8_t>(recordLength >> 8);
  for (auto& [name, tip, width, dec] : fields) {
    Bytes d(32, 0);
    // The name must be shorter than 11 bytes, as the type follows at offset 11.
    std::memcpy(d.data(), name.data(), name.size());
    d[11] = static_cast<uint8_t>(tip);
    d[16] = static_cast<uint8_t>(width);
    d[17] = static_cast<uint8_t>(dec);
    b.insert(b.end(), d.begin(), d.end());
  }
  b.push_back(0x0D);
  for (auto& r : records)
    b.insert(b.end(), r.begin(), r.end());
  b.push_back(0x1A);
  return b;
}

void WriteBytes(const std::string& path, const Bytes& b) {
  WriteFileAtomically(path, b.data(), b.size());
}

// Debian's python3 with python3-dbfread: reads a table as an independent
// reader, one line per record, fields as Python's repr, separated by "|".
const char* const Python = "/usr/bin/python3";

bool HaveDbfread() {
  std::string cmd = std::string(Python) + " -c 'import dbfread' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string DbfreadDump(const std::string& path) {
  // Errors of Python are sent to the same output, so a failed run shows up in the comparison as
  // text instead of an empty result.
  std::string cmd = std::string(Python) +
                    " -c 'import sys, dbfread\n"
                    "for r in dbfread.DBF(sys.argv[1], encoding=\"cp866\"):\n"
                    "    print(\"|\".join(repr(v) for v in r.values()))' " +
                    path + " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p))
      out.append(buf, n);
    pclose(p);
  }
  return out;
}

} // namespace

// The header names the code page the texts are written in, so that a
// reader decodes them without being told.
TEST(DbfIII, TheLanguageDriverFollowsTheTextsCodePage) {
  const struct {
    const char* CodePage;
    uint8_t Id;
  } cases[] = {{"CP866", 0x26},  {"cp1251", 0xC9}, {"CP437", 0x01}, {"CP850", 0x02},
               {"CP1252", 0x03}, {"UTF-8", 0},     {"CP8660", 0},   {"", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(DbfLanguageDriver(c.CodePage), c.Id) << c.CodePage;
  const std::string oem = OemCodePage();
  SetOemCodePage("CP1251");
  TDbfIII t;
  MakeSample(t);
  const Bytes b = Saved(t);
  // The code page is a setting of the whole process. It is put back before the first check that
  // could leave the test early.
  SetOemCodePage(oem);
  ASSERT_GT(b.size(), 29u);
  EXPECT_EQ(b[29], 0xC9);
}

TEST(DbfIII, KnownTableHasTheExactBytes) {
  TDbfIII t;
  MakeSample(t);
  ASSERT_EQ(t.KodErr, 0);
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.SpDeskriptor[3]->Tip, 'D');
  EXPECT_EQ(t.SpDeskriptor[3]->Dlina, 8);
  EXPECT_EQ(t.SpDeskriptor[2]->Dlina, 1);
  Bytes b = Saved(t);
  // 33 + 4 * 32 = 161 bytes of header, one record of 1 + 6 + 5 + 1 + 8 = 21 bytes, and the closing
  // 0x1A.
  ASSERT_EQ(b.size(), 183u);
  EXPECT_EQ(b[0], 3);
  int y, m, d, hh, mm, ss, ms;
  DecodeDateTime(Now(), y, m, d, hh, mm, ss, ms);
  EXPECT_EQ(b[1], y - 1900);
  EXPECT_EQ(b[2], m);
  EXPECT_EQ(b[3], d);
  // The length is given explicitly because the text holds zero bytes, at which a plain literal
  // would end.
  EXPECT_EQ(Text(b, 4, 4), std::string("\x01\0\0\0", 4));
  EXPECT_EQ(b[8], 0xA1);
  EXPECT_EQ(b[9], 0x00);
  EXPECT_EQ(b[10], 0x15);
  EXPECT_EQ(b[11], 0x00);
  // Zero but the language driver: the texts are in code page 866.
  EXPECT_EQ(Text(b, 12, 17), std::string(17, '\0'));
  EXPECT_EQ(b[29], 0x26);
  EXPECT_EQ(Text(b, 30, 2), std::string(2, '\0'));
  // First descriptor: name, type, width, decimals.
  EXPECT_EQ(Text(b, 32, 11), std::string("ART\0\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(b[32 + 11], 'C');
  EXPECT_EQ(b[32 + 16], 6);
  EXPECT_EQ(b[64 + 11], 'N');
  EXPECT_EQ(b[64 + 16], 5);
  EXPECT_EQ(b[128 + 11], 'D');
  EXPECT_EQ(b[128 + 16], 8);
  EXPECT_EQ(b[160], 0x0D);
  // The blank in front marks a record that is not deleted. Text is padded on the right, numbers on
  // the left.
  EXPECT_EQ(Text(b, 161, 21), std::string(" \x84\xE3\xA1   ") + "   42" + "T" + "20240305");
  EXPECT_EQ(b[182], 0x1A);
}

TEST(DbfIII, IndependentReaderReadsEveryField) {
  if (!HaveDbfread()) GTEST_SKIP() << "python3-dbfread is not installed";
  TDbfIII t;
  MakeSample(t);
  // The table already has a record here. It must grow along with the new fields, which are then
  // filled in like the old ones.
  t.AddDescriptor("price", 'N', 10, 2);
  t.AddDescriptor("name", 'C', 20, 0);
  t.WriteFieldNum("price", 1, -1234.5);
  t.WriteFieldSym("name", 1, "Шкаф-купе ёЁ");
  // The date and name of the second record are never written. The reader must see None and an
  // empty text for them, not leftovers.
  t.WriteFieldSym("art", 0, "Ель");
  t.WriteFieldNum("qty", 2, 0);
  t.WriteFieldLog("ok", 2, false);
  t.WriteFieldNum("price", 2, 0.07);
  ASSERT_EQ(t.KodErr, 0);
  std::string path = OutPath("sample.dbf");
  ASSERT_TRUE(t.SaveToFile(path));
  EXPECT_EQ(DbfreadDump(path), "'Дуб'|42|True|datetime.date(2024, 3, 5)|-1234.5|'Шкаф-купе ёЁ'\n"
                               "'Ель'|0|False|None|0.07|''\n");
}

TEST(DbfIII, AddDescriptorNormalisesAndRefuses) {
  struct Case {
    std::string name;
    char tip;
    int width, dec;
    int code;
    char storedTip;
    int storedWidth, storedDec;
  };
  const Case cases[] = {
      {"d", 'd', 3, 0, 0, 'D', 8, 0}, {"c", 'c', 12, 4, 0, 'C', 12, 0}, {"l", 'L', 9, 3, 0, 'L', 1, 0},
      {"n", 'n', 5, 5, 0, 'N', 5, 5}, {"m", 'M', 10, 0, 6, 0, 0, 0},    {"f", 'F', 10, 2, 6, 0, 0, 0},
      {"x", 'N', 5, 6, 7, 0, 0, 0},   {"Art", 'C', 4, 0, 8, 0, 0, 0},   {"ART", 'N', 4, 0, 8, 0, 0, 0},
  };
  // The refusals are 6 for a type other than C, N, L and D, 7 for more decimals than the width,
  // and 8 for a name already present in any case. As many decimals as the width is still accepted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + c.tip);
    TDbfIII t;
    t.AddDescriptor("art", 'C', 6, 0);
    t.AddDescriptor(c.name, c.tip, static_cast<uint8_t>(c.width), static_cast<uint8_t>(c.dec));
    EXPECT_EQ(t.KodErr, c.code);
    if (c.code) {
      EXPECT_EQ(t.SpDeskriptor.size(), 1u);
      // A refused field must leave no trace: the lengths are still those of the first field alone,
      // 33 + 32 and 1 + 6.
      EXPECT_EQ(t.Zagolovok.DlZagol, 65);
      EXPECT_EQ(t.Zagolovok.DlRecord, 7);
      continue;
    }
    ASSERT_EQ(t.SpDeskriptor.size(), 2u);
    const TDeskriptor& d = *t.SpDeskriptor[1];
    EXPECT_EQ(d.Name, AnsiUpperCase(c.name));
    EXPECT_EQ(d.Tip, c.storedTip);
    EXPECT_EQ(d.Dlina, c.storedWidth);
    EXPECT_EQ(d.Tos, c.storedDec);
    EXPECT_EQ(t.Zagolovok.DlZagol, 97);
    EXPECT_EQ(t.Zagolovok.DlRecord, 7 + c.storedWidth);
    EXPECT_EQ(t.Zagolovok.DeckriptorCount, 2);
  }
}

TEST(DbfIII, RecordsNeverOutgrowTheRecordBuffer) {
  TDbfIII t;
  for (int i = 0; i < 32; ++i)
    t.AddDescriptor("f" + std::to_string(i), 'C', 255, 0);
  EXPECT_EQ(t.KodErr, 0);
  EXPECT_EQ(t.Zagolovok.DlRecord, 1 + 32 * 255); // 8161
  t.AddDescriptor("last", 'C', 33, 0);           // 8194: the last that fits
  EXPECT_EQ(t.KodErr, 0);
  t.AddDescriptor("more", 'L', 1, 0);
  EXPECT_EQ(t.KodErr, dbfTooLarge);
  EXPECT_EQ(t.Zagolovok.DlRecord, DbfRecordBufferSize);
  // This field ends exactly at the end of the buffer, so the 40 letters must be cut to its width
  // of 33.
  t.WriteFieldSym("LAST", 0, std::string(40, 'z'));
  EXPECT_EQ(t.ReadFieldSym("last", 1, true), std::string(33, 'z'));
}

TEST(DbfIII, SizesOfAOneRecordFile) {
  TDbfIII t;
  t.AddDescriptor("name", 'C', 10, 0);
  t.AddDescriptor("sum", 'N', 8, 2);
  EXPECT_EQ(t.Zagolovok.DlZagol, 97);
  EXPECT_EQ(t.Zagolovok.DlRecord, 19);
  t.WriteFieldNum("sum", 0, 3.14159);
  // 97 bytes of header, 19 of record (1 + 10 + 8) and the end mark.
  EXPECT_EQ(Saved(t).size(), 117u);
  EXPECT_EQ(RecText(t, 1, 11, 8), "    3.14");
  EXPECT_DOUBLE_EQ(t.ReadFieldNum("SUM", 1), 3.14);
}

TEST(DbfIII, NumbersAreRightAlignedAndOverflowIsMarked) {
  struct Case {
    double value;
    int width, dec;
    const char* stored;
    int code;
  };
  // The written number must fit with its decimals and sign: 99999.99 fills 8 places, but 100000
  // would need the nine of 100000.00. What does not fit, and NAN or INFINITY, is stored as
  // asterisks with code 9. With no decimals 2.5 goes to the even 2.
  const Case cases[] = {
      {3.14159, 8, 2, "    3.14", 0},   {99999.99, 8, 2, "99999.99", 0},
      {-9999.99, 8, 2, "-9999.99", 0},  {100000, 8, 2, "********", 9},
      {1234567.8, 8, 2, "********", 9}, {-10000, 8, 2, "********", 9},
      {42, 5, 0, "   42", 0},           {2.5, 3, 0, "  2", 0},
      {12345, 5, 0, "12345", 0},        {123456, 5, 0, "*****", 9},
      {NAN, 5, 0, "*****", 9},          {INFINITY, 5, 1, "*****", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TDbfIII t;
    t.AddDescriptor("a", 'C', 2, 0);
    t.AddDescriptor("n", 'N', static_cast<uint8_t>(c.width), static_cast<uint8_t>(c.dec));
    t.WriteFieldSym("a", 0, "x");
    t.WriteFieldNum("n", 1, c.value);
    EXPECT_EQ(t.KodErr, c.code);
    // Offset 3 skips the deletion mark and the field of two letters.
    EXPECT_EQ(RecText(t, 1, 3, c.width), c.stored);
    if (c.code == 0)
      EXPECT_NEAR(t.ReadFieldNum("n", 1), std::stod(c.stored), 1e-12);
    else
      EXPECT_THROW(t.ReadFieldNum("n", 1), EConvertError);
  }
}

TEST(DbfIII, AccessorsReportThroughKodErr) {
  TDbfIII empty;
  empty.WriteFieldSym("art", 0, "x");
  EXPECT_EQ(empty.KodErr, dbfNoField);
  empty.SortField("art");
  EXPECT_EQ(empty.KodErr, dbfNoField);
  EXPECT_EQ(empty.Count(), 0);

  TDbfIII t;
  MakeSample(t);
  const double today = std::floor(Now());
  struct Case {
    const char* name;
    std::function<void()> op;
    int code;
  };
  // The cases run one after another on the same table. A failed read returns a neutral value: 0,
  // an empty text, false, or today's date.
  const Case cases[] = {
      {"num on C", [&] { t.WriteFieldNum("art", 1, 1); }, dbfNotNumeric},
      {"num read on L", [&] { EXPECT_EQ(t.ReadFieldNum("ok", 1), 0); }, dbfNotNumeric},
      {"sym on N", [&] { t.WriteFieldSym("qty", 1, "1"); }, dbfNotCharOrDate},
      {"sym read on D", [&] { EXPECT_EQ(t.ReadFieldSym("d", 1, true), ""); }, dbfNotCharOrDate},
      {"date on C", [&] { t.WriteFieldData("art", 1, 1); }, dbfNotCharOrDate},
      {"date read on N", [&] { EXPECT_EQ(t.ReadFieldData("qty", 1), today); }, dbfNotCharOrDate},
      {"log on C", [&] { t.WriteFieldLog("art", 1, true); }, dbfNotLogical},
      {"log read on N", [&] { EXPECT_FALSE(t.ReadFieldLog("qty", 1)); }, dbfNotLogical},
      {"unknown field", [&] { t.WriteFieldSym("nope", 1, "x"); }, dbfNoField},
      {"unknown read", [&] { EXPECT_EQ(t.ReadFieldSym("nope", 1, true), ""); }, dbfNoField},
      {"record 5 of 1", [&] { t.WriteFieldSym("art", 5, "x"); }, dbfBadRecord},
      {"record 2 of 1", [&] { t.WriteFieldLog("ok", 2, false); }, dbfBadRecord},
      {"read record 2", [&] { EXPECT_FALSE(t.ReadFieldLog("ok", 2)); }, dbfBadRecord},
      {"read record 0", [&] { EXPECT_EQ(t.ReadFieldNum("qty", 0), 0); }, dbfBadRecord},
      {"read date of record 5", [&] { EXPECT_EQ(t.ReadFieldData("d", 5), today); }, dbfBadRecord},
      {"append of a wrong type", [&] { t.WriteFieldNum("art", 0, 1); }, dbfNotNumeric},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.op();
    EXPECT_EQ(t.KodErr, c.code);
    t.SortField("qty"); // any successful operation clears the code
    EXPECT_EQ(t.KodErr, 0);
  }
  // Nothing was written by the failed calls.
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(Text(Saved(t), 161, 21), std::string(" \x84\xE3\xA1   ") + "   42" + "T" + "20240305");
}

TEST(DbfIII, RecordZeroAppendsAndNumberedWritesFillIt) {
  TDbfIII t;
  t.AddDescriptor("name", 'C', 8, 0);
  t.AddDescriptor("n", 'N', 4, 0);
  t.WriteFieldSym("name", 0, "один");
  // Any number below 1 appends, not just 0.
  t.WriteFieldSym("name", -3, "два");
  ASSERT_EQ(t.Count(), 2);
  t.WriteFieldSym("name", 0, "три");
  t.WriteFieldNum("n", t.Count(), 3);
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(t.Zagolovok.Count, 3);
  EXPECT_EQ(t.ReadFieldSym("name", 3, true), "три");
  EXPECT_EQ(t.ReadFieldNum("n", 3), 3);
  EXPECT_EQ(t.ReadFieldNum("n", 1), 0); // a blank numeric field
  // A write cannot skip ahead: with three records, number 5 is refused and no empty records are
  // made in between.
  t.WriteFieldSym("name", 5, "x");
  EXPECT_EQ(t.KodErr, dbfBadRecord);
  EXPECT_EQ(t.Count(), 3);
}

TEST(DbfIII, CharacterFieldsAreOemCutAndTrimmed) {
  TDbfIII t;
  t.AddDescriptor("s", 'C', 5, 0);
  // The cut is made in the OEM text, where each of these letters is one byte, so a width of 5
  // keeps five letters.
  t.WriteFieldSym("s", 0, "Столешница");
  t.WriteFieldSym("s", 0, "  ab ");
  EXPECT_EQ(t.ReadFieldSym("s", 1, true), "Столе");
  EXPECT_EQ(RecText(t, 1, 1, 5), Utf8ToOem("Столе"));
  // Blanks on the left go as well, so leading blanks written by the caller do not come back.
  EXPECT_EQ(t.ReadFieldSym("s", 2, true), "ab");
  // Read as ANSI, the OEM bytes are other letters.
  EXPECT_EQ(t.ReadFieldSym("s", 1, false), AnsiToUtf8(Utf8ToOem("Столе")));
}

TEST(DbfIII, LogicalFieldIsTrueOnlyForT) {
  TDbfIII t;
  t.AddDescriptor("ok", 'L', 1, 0);
  const std::pair<char, bool> cases[] = {{'T', true}, {'t', false}, {'Y', false}, {'F', false}, {' ', false}};
  for (auto [stored, value] : cases) {
    t.WriteFieldLog("ok", 0, false);
    // Puts the byte straight into the record, as WriteFieldLog itself writes only T or F.
    t.SpRecord.back()->Massiv[1] = static_cast<uint8_t>(stored);
    EXPECT_EQ(t.ReadFieldLog("ok", t.Count()), value) << stored;
  }
  t.WriteFieldLog("ok", 1, true);
  EXPECT_EQ(t.SpRecord[0]->Massiv[1], 'T');
  t.WriteFieldLog("ok", 1, false);
  EXPECT_EQ(t.SpRecord[0]->Massiv[1], 'F');
}

TEST(DbfIII, DatesAreYYYYMMDD) {
  TDbfIII t;
  t.AddDescriptor("d", 'D', 8, 0);
  // The time of day is dropped: one minute before midnight still reads back as the same date.
  t.WriteFieldData("d", 0, EncodeDateTime(1999, 12, 31, 23, 59, 0, 0));
  EXPECT_EQ(t.ReadFieldData("d", 1), EncodeDate(1999, 12, 31));
  t.WriteFieldData("d", 0, EncodeDate(2024, 2, 29));
  EXPECT_EQ(t.ReadFieldData("d", 2), EncodeDate(2024, 2, 29));
  // A blank field and texts that are no date raise the conversion error.
  for (const char* stored : {"        ", "2024ab05", "20230229", "20241301", "2024030 "}) {
    t.WriteFieldData("d", 0, 1);
    std::memcpy(t.SpRecord.back()->Massiv.data() + 1, stored, 8);
    EXPECT_THROW(t.ReadFieldData("d", t.Count()), EConvertError) << stored;
  }
}

TEST(DbfIII, LoadDropsDeletedRecordsAndReplacesTheTable) {
  // Each record is 1 + 3 + 4 = 8 bytes. The asterisk in front of the second one marks it as
  // deleted.
  Bytes file = DbfFile({{"ART", 'C', 3, 0}, {"QTY", 'N', 4, 1}}, {" abc 1.5", "*del 2.0", " xyz  -3"}, 8);
  std::string path = OutPath("three.dbf");
  WriteBytes(path, file);

  TDbfIII t;
  MakeSample(t);
  t.WriteFieldSym("art", 0, "old");
  ASSERT_EQ(t.Count(), 2);
  ASSERT_TRUE(t.LoadFromFile(path));
  // The two old records and four old fields are gone, and the deleted record is not counted, so
  // xyz moves up to number 2.
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.SpRecord.size(), 2u);
  ASSERT_EQ(t.SpDeskriptor.size(), 2u);
  EXPECT_EQ(t.SpDeskriptor[1]->Tos, 1);
  EXPECT_EQ(t.ReadFieldSym("art", 1, true), "abc");
  EXPECT_EQ(t.ReadFieldSym("art", 2, true), "xyz");
  EXPECT_EQ(t.ReadFieldNum("qty", 2), -3);
  EXPECT_EQ(t.Zagolovok.DlRecord, 8);
  // Saved again, the table is the file without the deleted record.
  t.WriteFieldSym("art", 0, "new");
  Bytes again = Saved(t);
  ASSERT_EQ(again.size(), 97u + 3 * 8 + 1);
  EXPECT_EQ(Text(again, 97, 24), " abc 1.5 xyz  -3 new    ");
}

TEST(DbfIII, BadHeadersAreRefused) {
  const std::vector<std::tuple<std::string, char, int, int>> one = {{"A", 'C', 4, 0}};
  struct Case {
    const char* name;
    Bytes file;
  };
  Bytes shortFile = DbfFile(one, {}, 5);
  shortFile.resize(31);
  std::vector<std::tuple<std::string, char, int, int>> wide;
  for (int i = 0; i < 33; ++i)
    wide.emplace_back("F" + std::to_string(i), 'C', 255, 0);
  Bytes wideFields = DbfFile(wide, {}, 5);
  // Each file breaks one rule: a header shorter than 32 bytes or a stated length below 33, a
  // record length of 0 or above 8194, fields that together need 33 * 255 bytes, or counts that
  // promise more than the file holds.
  const Case cases[] = {
      {"shorter than a header", shortFile},
      {"header length 32", DbfFile(one, {" abcd"}, 5, 32)},
      {"header length 0", DbfFile(one, {" abcd"}, 5, 0)},
      {"record length above the buffer", DbfFile(one, {}, 8195)},
      {"record length 0", DbfFile(one, {" abcd"}, 0)},
      {"fields wider than the buffer", wideFields},
      {"negative count", DbfFile(one, {" abcd"}, 5, -1, -1 - 0x7FFFFFFF)},
      {"records missing", DbfFile(one, {" abcd"}, 5, -1, 3)},
      {"descriptors missing", DbfFile(one, {}, 5, 33 + 32 * 3)},
  };
  std::string good = OutPath("good.dbf");
  WriteBytes(good, DbfFile(one, {" abcd"}, 5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = OutPath("bad.dbf");
    WriteBytes(path, c.file);
    TDbfIII t;
    MakeSample(t);
    EXPECT_FALSE(t.LoadFromFile(path));
    // A failed load does not keep the former table. It leaves an empty one, whose header length is
    // 33 for no fields.
    EXPECT_EQ(t.Count(), 0);
    EXPECT_TRUE(t.SpDeskriptor.empty());
    EXPECT_EQ(t.Zagolovok.DlZagol, 33);
    // The same object loads a good file afterwards.
    ASSERT_TRUE(t.LoadFromFile(good));
    EXPECT_EQ(t.ReadFieldSym("A", 1, true), "abcd");
  }
  TDbfIII t;
  EXPECT_FALSE(t.LoadFromFile(OutPath("missing.dbf")));
  // The largest record that fits is accepted.
  WriteBytes(OutPath("widest.dbf"), DbfFile(one, {" abcd" + std::string(8189, 'x')}, 8194));
  EXPECT_TRUE(t.LoadFromFile(OutPath("widest.dbf")));
  EXPECT_EQ(t.Count(), 1);
}

TEST(DbfIII, LoadDeskriptorFromFileAppendsFields) {
  std::string path = OutPath("fields.dbf");
  WriteBytes(path, DbfFile({{"name", 'C', 10, 0}, {"sum", 'N', 8, 2}}, {" Иван      00000001"}, 19));
  TDbfIII t;
  t.AddDescriptor("id", 'N', 4, 0);
  t.WriteFieldNum("id", 0, 7);
  // Takes over the fields alone. The file's record is not loaded, and the record already present
  // is widened with blanks, so its own value 7 survives.
  ASSERT_TRUE(t.LoadDeskriptorFromFile(path));
  ASSERT_EQ(t.SpDeskriptor.size(), 3u);
  EXPECT_EQ(t.SpDeskriptor[1]->Name, "NAME");
  EXPECT_EQ(t.SpDeskriptor[2]->Tos, 2);
  EXPECT_EQ(t.Zagolovok.DlZagol, 33 + 3 * 32);
  EXPECT_EQ(t.Zagolovok.DlRecord, 1 + 4 + 10 + 8);
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.ReadFieldNum("id", 1), 7);
  EXPECT_EQ(t.ReadFieldSym("name", 1, true), "");
  EXPECT_FALSE(t.LoadDeskriptorFromFile(OutPath("missing.dbf")));
}

TEST(DbfIII, SaveToFileReportsWhyItFailed) {
  TDbfIII t;
  MakeSample(t);
  std::vector<std::string> messages;
  t.OnMessage = [&](const std::string& m) { messages.push_back(m); };
  // In order: a missing folder, an empty name, a path that ends in the folder itself, and a folder
  // that exists but lets no file be created. Only the last gives the other message.
  EXPECT_FALSE(t.SaveToFile(OutPath("no-such-folder/a.dbf")));
  EXPECT_FALSE(t.SaveToFile(""));
  EXPECT_FALSE(t.SaveToFile(OutPath("")));
  EXPECT_FALSE(t.SaveToFile("/proc/orv-test.dbf"));
  EXPECT_EQ(messages, (std::vector<std::string>{"Недопустимое имя файла", "Недопустимое имя файла",
                                                "Недопустимое имя файла", "Файл занят другим приложением"}));
  // A file written again replaces the old one.
  std::string path = OutPath("replace.dbf");
  WriteBytes(path, Bytes(500, 'x'));
  EXPECT_TRUE(t.SaveToFile(path));
  EXPECT_EQ(ReadFileBytes(path).size(), 183u);
  // The successful save has sent no message.
  EXPECT_EQ(messages.size(), 4u);
}

TEST(DbfIII, SortFieldByNumbersOrText) {
  struct Case {
    std::vector<std::string> values;
    std::vector<std::string> sorted;
  };
  // If every value reads as a number, the order is numeric, with a comma or a point for the
  // decimals and an empty text taken as 0. One value such as abc turns the whole field to text
  // order, where 10 comes before 9. Letters go by code, capitals first.
  const Case cases[] = {
      {{"10", "9", "100"}, {"9", "10", "100"}},
      {{"10", "abc", "9"}, {"10", "9", "abc"}},
      {{"1,5", "-2", "", "1.25"}, {"-2", "", "1.25", "1,5"}},
      {{"б", "а", "Я"}, {"Я", "а", "б"}},
  };
  for (const Case& c : cases) {
    TDbfIII t;
    t.AddDescriptor("k", 'C', 6, 0);
    t.AddDescriptor("v", 'N', 3, 0);
    for (const auto& v : c.values)
      t.WriteFieldSym("k", 0, v);
    t.SortField("K");
    EXPECT_EQ(t.KodErr, 0);
    std::vector<std::string> got;
    for (int i = 1; i <= t.Count(); ++i)
      got.push_back(t.ReadFieldSym("k", i, true));
    EXPECT_EQ(got, c.sorted);
  }
  // Another field sorts by its own values; an unknown name changes nothing.
  TDbfIII t;
  t.AddDescriptor("k", 'C', 2, 0);
  t.AddDescriptor("v", 'N', 3, 0);
  const std::pair<const char*, int> rows[] = {{"a", 3}, {"b", 1}, {"c", 2}};
  for (auto [k, v] : rows) {
    t.WriteFieldSym("k", 0, k);
    t.WriteFieldNum("v", t.Count(), v);
  }
  // The unknown name must leave the order as it was written, with a still first.
  t.SortField("x");
  EXPECT_EQ(t.KodErr, dbfNoField);
  EXPECT_EQ(t.ReadFieldSym("k", 1, true), "a");
  t.SortField("v");
  // Whole records move with the sorted field: by v the order is b, c, a.
  EXPECT_EQ(t.ReadFieldSym("k", 1, true), "b");
  EXPECT_EQ(t.ReadFieldSym("k", 3, true), "a");
}
