#include "drawings/Drawings.Specifications.Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

class SpecificationFiles : public test::TShtampTest {
protected:
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The file through iconv from Windows-1251, split at CR LF.
  static std::vector<std::string> ReadBack(const std::string& path) {
    std::string text;
    const std::string command = "iconv -f CP1251 -t UTF-8 '" + path + "'";
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        text.append(buf, n);
      pclose(p);
    }
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
      lines.push_back(text.substr(start, at - start));
      start = at + 2;
    }
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
  }
  // A table of the engineering format: format, zone, position, designation,
  // name, count, note; the captions in row 0.
  static void FillGost(TSpecificTable& t, const std::vector<std::vector<std::string>>& rows) {
    t.SetColCount(7);
    t.SetRowCount(int32_t(rows.size()) + 1);
    const char* captions[] = {"Формат", "Зона", "Поз.", "Обозначение", "Наименование", "Кол.", "Примечание"};
    for (int32_t c = 0; c < 7; ++c)
      t.SetCells(c, 0, captions[c]);
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        t.SetCells(int32_t(c), int32_t(r) + 1, rows[r][c]);
  }
};

// A format whose items carry the given captions.
class TCaptionFormat : public TOutInfoFormat {
public:
  explicit TCaptionFormat(const std::vector<std::string>& captions) {
    for (const std::string& c : captions)
      AddColumn(c, ctNumber);
  }
};

TEST_F(SpecificationFiles, ColumnsHiddenWhenEmptyGoWithTheirRegions) {
  TCaptionFormat format({"№", "Наименование", "Примечание", "Кол."});
  format.Item(2)->isHideEmpty = true;
  format.Item(3)->isHideEmpty = true;
  TSpecificTable t(4, 3);
  t.SetCells(1, 0, "Наименование");
  t.SetCells(2, 0, "Примечание");
  t.SetCells(3, 0, "Кол.");
  t.SetCells(1, 1, "Полка");
  t.SetCells(3, 2, "2");
  t.MergeCells(2, 0, 2, 0, 0); // the note's header region
  t.MergeCells(3, 0, 3, 0, 0);
  TTableSpecifExport::RemoveEmptyColumns(t, format);
  ASSERT_EQ(t.ColCount(), 3);
  EXPECT_EQ(t.Cells(2, 0), "Кол.");
  EXPECT_EQ(t.Cells(2, 2), "2"); // later values keep their own column
  EXPECT_TRUE(format.Item(2)->isEmpty);
  EXPECT_FALSE(format.Item(3)->isEmpty);
  ASSERT_EQ(t.MergedCells().Count(), 1);
  EXPECT_EQ(t.MergedCells().Items(0)->Col1, 2);

  // Column 0 stays even when it is empty and hidden when empty.
  TCaptionFormat first({"№"});
  first.Item(0)->isHideEmpty = true;
  TSpecificTable u(1, 2);
  u.SetCells(0, 0, "№");
  TTableSpecifExport::RemoveEmptyColumns(u, first);
  EXPECT_EQ(u.ColCount(), 1);
}

TEST_F(SpecificationFiles, TextFilesCarryHeaderCaptionRowsAndFooter) {
  TSpecificTable t(2, 2);
  t.AddHeaderLine("Изделие", "Шкаф");
  t.AddCaptionLine("Спецификация на ЛДСП");
  t.AddCaptionLine("Спецификация на ");
  t.SetCells(0, 0, "№");
  t.SetCells(1, 0, "Кромка");
  t.SetCells(0, 1, "1");
  t.SetCells(1, 1, "L$1$W$2$");
  t.AddFooterLine("1 - Дуб(0.4мм)");
  const std::string written = TTableSpecifExport::SaveToTXT(t, Dir + "out/Шкаф: спец?", false, "----");
  EXPECT_EQ(written, Dir + "out/Шкаф_ спец_.txt");
  const std::vector<std::string> expected = {"Изделие\tШкаф",  "ЛДСП", "№\tКромка", "1\tL1W2", "",
                                             "1 - Дуб(0.4мм)", "",     "----",      ""};
  EXPECT_EQ(ReadBack(written), expected);
  EXPECT_NE(Bytes(written).find("\xC8\xE7\xE4\xE5\xEB\xE8\xE5"), std::string::npos); // "Изделие" in 1251

  // Appending keeps the file's lines in front; without a separator the
  // table ends with one empty line.
  TTableSpecifExport::SaveToTXT(t, written, true, "");
  const std::vector<std::string> twice = ReadBack(written);
  ASSERT_EQ(twice.size(), expected.size() + 7);
  EXPECT_EQ(std::vector<std::string>(twice.begin(), twice.begin() + long(expected.size())), expected);
  EXPECT_EQ(twice.back(), "");
  EXPECT_EQ(twice[twice.size() - 2], "1 - Дуб(0.4мм)");
}

TEST_F(SpecificationFiles, SpcFilesHoldOneMarkLineAndTheRowsOfEveryTable) {
  DrawingsParams()->ActiveSet()->Specif().AddGOSTMater = true;
  TSpecificTable t(0, 0);
  FillGost(t, {{"", "", "7", "Шкаф.007", "Полка", "2", ""}});
  t.AddCaptionLine("Спецификация на ЛДСП 16");
  const std::string file = Dir + "spec.spc";
  TTableSpecifExport::SaveToSPC(t, file, false);
  std::vector<std::string> expected = {
      "*Таблица Орвел v60*", "\t\t\t\tЛДСП 16\t\t", "\t\t7\tШкаф.007\tПолка\t2\t", "", "", ""};
  EXPECT_EQ(ReadBack(file), expected);

  DrawingsParams()->ActiveSet()->Specif().AddGOSTMater = false;
  TSpecificTable u(0, 0);
  FillGost(u, {{"", "", "8", "Шкаф.008", "Дно", "1", ""}, {"", "", "9", "Шкаф.009", "Крышка", "1", ""}});
  TTableSpecifExport::SaveToSPC(u, file, true);
  expected.push_back("\t\t8\tШкаф.008\tДно\t1\t");
  expected.push_back("\t\t9\tШкаф.009\tКрышка\t1\t");
  EXPECT_EQ(ReadBack(file), expected);

  // Appending to a file that is not there starts it without the mark line.
  TTableSpecifExport::SaveToSPC(u, Dir + "new/none.spc", true);
  EXPECT_EQ(ReadBack(Dir + "new/none.spc").front(), "\t\t8\tШкаф.008\tДно\t1\t");
}

TEST_F(SpecificationFiles, ExistingLinesAreReadInAnyEnding) {
  struct TCase {
    std::string Bytes;
    std::vector<std::string> Lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r\n\r\n", {"a", "b", ""}},
      {"\xCF\xEE\xEB\xEA\xE0\n", {"Полка"}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TTableSpecifExport::SplitFileLines(c.Bytes), c.Lines) << c.Bytes;
}

TEST_F(SpecificationFiles, AnUnwritableTargetRaisesTheFileCreationError) {
  TSpecificTable t(1, 2);
  t.SetCells(0, 1, "x");
  const std::string blocker = Dir + "blocker";
  { std::ofstream(blocker) << "file"; }
  EXPECT_THROW(TTableSpecifExport::SaveToSPC(t, blocker + "/sub/a.spc", false), EFCreateError);
  EXPECT_THROW(TTableSpecifExport::SaveToTXT(t, blocker + "/sub/a", false, ""), EFCreateError);
  EXPECT_EQ(Bytes(blocker), "file");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

class SpecificationDbf : public SpecificationFiles {
protected:
  // Only these columns of the panel format are visible, in its order.
  static TOutInfoFormat& PanelFormat(const std::vector<TOutInfoColumnType>& visible) {
    TOutInfoFormat& f = DrawingsParams()->ActiveSet()->Specif().OutInfoFormatPanel;
    for (int32_t i = 0; i < f.Count(); ++i) {
      f.Item(i)->Visible = std::find(visible.begin(), visible.end(), f.Item(i)->Column()) != visible.end();
      f.Item(i)->isEmpty = false;
    }
    return f;
  }
  // The fields and records of a dBase file as dbfread reads them, in the
  // code page its language driver byte names (866 it must be).
  std::string Dump(const std::string& path) {
    const std::string script =
        "import dbfread,sys\n"
        "t=dbfread.DBF(sys.argv[1])\n"
        "assert t.encoding=='cp866', t.encoding\n"
        "print(' '.join('%s:%s%d.%d'%(f.name,f.type,f.length,f.decimal_count) for f in t.fields))\n"
        "for r in t: print('|'.join(repr(v) for v in r.values()))\n";
    const std::string py = Dir + "dump.py";
    { std::ofstream(py) << script; }
    std::string out;
    const std::string command = "/usr/bin/python3 '" + py + "' '" + path + "' 2>&1";
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
      pclose(p);
    }
    return out;
  }
  static void Fill(TSpecificTable& t, const std::vector<std::vector<std::string>>& rows) {
    t.SetColCount(int32_t(rows[0].size()));
    t.SetRowCount(int32_t(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        t.SetCells(int32_t(c), int32_t(r), rows[r][c]);
  }
};

TEST_F(SpecificationDbf, FieldsFollowTheVisibleColumnsAndNumbersReadEitherSeparator) {
  PanelFormat({octPosition, octName, octDetail, octThickness, octCount});
  TSpecificTable t(0, 0);
  Fill(t, {{"Поз.", "Наименование", "Код детали", "Толщина", "Кол."},
           {"7", "Полка", "Шкаф.007", "16", "2"},
           {"12а", "Дно", "Шкаф.012а", "16,5", ""},
           {"б", "Крышка", "Шкаф.000б", "—", "1"}});
  const std::string file = TTableSpecifExport::SaveToDBF(t, Dir + "dbf/Шкаф?.dbf", false);
  EXPECT_EQ(file, Dir + "dbf/Шкаф_.dbf");
  EXPECT_EQ(Dump(file), "POZ:C80.0 NAME:C80.0 DETAIL:C80.0 THICKNESS:N20.2 COUNT:N20.0\n"
                        "'7'|'Полка'|'Шкаф.007'|16.0|2\n"
                        "'12а'|'Дно'|'Шкаф.012а'|16.5|None\n"
                        "'б'|'Крышка'|'Шкаф.000б'|None|1\n");

  // Appending keeps the records there.
  TSpecificTable more(0, 0);
  Fill(more, {{"Поз.", "Наименование", "Код детали", "Толщина", "Кол."}, {"9", "Стойка", "Шкаф.009", "18", "4"}});
  TTableSpecifExport::SaveToDBF(more, file, true);
  const std::string dump = Dump(file);
  EXPECT_NE(dump.find("'7'|'Полка'"), std::string::npos);
  EXPECT_NE(dump.find("'9'|'Стойка'|'Шкаф.009'|18.0|4\n"), std::string::npos);
}

// The fields used to be declared for every visible item while an empty
// column had already been removed, and paired by position: every value
// after it landed one field to the left.
TEST_F(SpecificationDbf, ARemovedColumnTakesItsFieldAlong) {
  TOutInfoFormat& f = PanelFormat({octPosition, octName, octThickness, octCount});
  f.ItemByColumn(octName)->isEmpty = true; // removed as empty
  TSpecificTable t(0, 0);
  Fill(t, {{"Поз.", "Толщина", "Кол."}, {"7", "16", "2"}});
  const std::string file = TTableSpecifExport::SaveToDBF(t, Dir + "removed.dbf", false);
  EXPECT_EQ(Dump(file), "POZ:C80.0 THICKNESS:N20.2 COUNT:N20.0\n'7'|16.0|2\n");
}

TEST_F(SpecificationDbf, AFailedWriteRaisesTheFileCreationError) {
  PanelFormat({octPosition});
  TSpecificTable t(0, 0);
  Fill(t, {{"Поз."}, {"1"}});
  const std::string blocker = Dir + "blocker";
  { std::ofstream(blocker) << "file"; }
  EXPECT_THROW(TTableSpecifExport::SaveToDBF(t, blocker + "/a.dbf", false), EFCreateError);
}

// Texts the code pages cannot hold: the same bytes as the code-page
// conversion of the whole text gives ("?" for a character), in text and
// dBase files.
TEST_F(SpecificationDbf, CharactersOutsideTheCodePages) {
  // A star, "a", two bad bytes (a byte no UTF-8 text holds, a lead byte
  // without its follower), "b", a box line.
  const std::string odd = "Ж\xE2\x98\x85"
                          "a\xFF\xD0"
                          "b \xE2\x95\x90";
  ASSERT_EQ(odd.size(), 13u);
  TSpecificTable t(0, 0);
  Fill(t, {{"Поз.", "Кол."}, {odd, "12"}, {"Ёж", "7"}});
  const std::string txt = TTableSpecifExport::SaveToTXT(t, Dir + "odd.txt", false, "");
  EXPECT_EQ(Bytes(txt), Utf8ToAnsi("Поз.\tКол.\r\n" + odd + "\t12\r\nЁж\t7\r\n\r\n\r\n"));

  PanelFormat({octPosition, octCount});
  const std::string dbf = TTableSpecifExport::SaveToDBF(t, Dir + "odd.dbf", false);
  const std::string oem = ConvertCodePage(Utf8ToAnsi(odd), AnsiCodePage(), OemCodePage());
  EXPECT_NE(Bytes(dbf).find(oem + std::string(80 - oem.size(), ' ') + std::string(18, ' ') + "12"), std::string::npos);
  EXPECT_NE(Dump(dbf).find("'Ёж'|7\n"), std::string::npos);
}

// A number too wide for its field refuses the file with the field and its
// width, and an earlier file stays; the widest number that fits (the sign
// in the last place) is written.
TEST_F(SpecificationDbf, ANumberTooWideForItsFieldIsRefused) {
  PanelFormat({octPosition, octCount});
  TSpecificTable t(0, 0);
  Fill(t, {{"Поз.", "Кол."}, {"1", "-1152921504606846976"}});
  const std::string file = TTableSpecifExport::SaveToDBF(t, Dir + "wide.dbf", false);
  EXPECT_EQ(Dump(file), "POZ:C80.0 COUNT:N20.0\n'1'|-1152921504606846976\n");
  const std::string before = Bytes(file);
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append);
    t.SetCells(1, 1, " 590295810358705651712");
    try {
      TTableSpecifExport::SaveToDBF(t, file, append);
      ADD_FAILURE() << "written";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Значение 590295810358705651712 не помещается в поле COUNT шириной 20");
    }
    EXPECT_EQ(Bytes(file), before);
  }
}

TEST_F(SpecificationDbf, CellsReadAsNumbers) {
  struct TCase {
    std::string Text;
    bool Reads;
    double Value;
  } cases[] = {{"16", true, 16}, {"16.5", true, 16.5}, {"16,5", true, 16.5}, {" 2 ", true, 2},
               {"-3", true, -3}, {"", false, 0},       {"—", false, 0},      {"1e5", false, 0},
               {".", false, 0},  {"1.2.3", false, 0},  {"+0,25", true, 0.25}};
  for (const TCase& c : cases) {
    double v = -99;
    EXPECT_EQ(TTableSpecifExport::ReadNumber(c.Text, v), c.Reads) << c.Text;
    if (c.Reads) EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
  }
}

} // namespace
} // namespace orv
