// BIFF8 workbooks: written here, read back by xlrd (python3-xlrd, with its
// formatting information) and by our compound-file reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/FileTestSupport.h"
#include "formats/XlsWorkbook.h"
#include "platform/CompoundFile.h"

using namespace orv;
using orv::test::FreshTestDir;
using orv::test::RunCommand;
using orv::test::WriteText;

namespace {

// What xlrd reads: per sheet its name, size and merges, then per cell
// "row,col type value", and with `formats` the cell's font, alignment and
// borders (left right top bottom as style/colour).
std::string XlrdDump(const std::string& file, bool formats = true) {
  // The script lies beside the workbook under a name derived from it, so dumps of different
  // workbooks do not share a script.
  const std::string script = file + ".py";
  // xlrd gives merges as half-open ranges, rows before columns, so Merge(0, 1, 0, 3) prints as
  // "merge 0 1 1 4". Rows print only where their height is flagged as set by hand. Cells of type 0
  // (empty) are skipped, but blank cells that carry a format have type 6 and do print. The number
  // format is added only when its key is not 0.
  WriteText(script,
            "import sys, xlrd\n"
            "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
            "for s in b.sheets():\n"
            "  print('sheet %s %d %d' % (s.name, s.nrows, s.ncols))\n"
            "  for m in sorted(s.merged_cells): print('merge %d %d %d %d' % m)\n"
            "  for r, i in sorted(s.rowinfo_map.items()):\n"
            "    if i.height_mismatch: print('row %d height %d' % (r, i.height))\n"
            "  for c, i in sorted(s.colinfo_map.items()): print('col %d width %d' % (c, i.width))\n"
            "  for r in range(s.nrows):\n"
            "    for c in range(s.row_len(r)):\n"
            "      x = s.cell(r, c)\n"
            "      if x.ctype == 0: continue\n"
            "      line = '%d,%d %d %r' % (r, c, x.ctype, x.value)\n"
            "      if sys.argv[2] == '1':\n"
            "        f = b.xf_list[x.xf_index]; fo = b.font_list[f.font_index]; br = f.border\n"
            "        line += ' | %s%s%s h%d v%d | %d/%d %d/%d %d/%d %d/%d' % (fo.name, ' bold' if fo.bold else '',\n"
            "          ' italic' if fo.italic else '', f.alignment.hor_align, f.alignment.vert_align,\n"
            "          br.left_line_style, br.left_colour_index, br.right_line_style, br.right_colour_index,\n"
            "          br.top_line_style, br.top_colour_index, br.bottom_line_style, br.bottom_colour_index)\n"
            "        if f.format_key: line += ' | ' + b.format_map[f.format_key].format_str\n"
            "      print(line)\n");
  // Error output is joined to the normal output, so a Python traceback, such as one for a missing
  // xlrd, turns up in the compared text instead of being lost.
  std::string out = RunCommand("/usr/bin/python3 '" + script + "' '" + file + "' " + (formats ? "1" : "0") + " 2>&1");
  std::filesystem::remove(script);
  return out;
}

std::string Save(const TXlsWorkbook& book, const std::string& name = "book.xls") {
  const std::string file = FreshTestDir("formats/xls") + "/" + name;
  book.SaveToFile(file);
  return file;
}

} // namespace

TEST(XlsWorkbook, CellsFormatsMergesAndSheetsReadBackByXlrd) {
  TXlsWorkbook book;
  TXlsWorksheet& first = book.AddSheet("ТумбаМДФ 19_2");
  TXlsFont times;
  times.Name = "Times New Roman";
  times.Height = 12;
  times.Bold = true;
  const int32_t bold = book.AddFont(times);
  TXlsCellFormat thin;
  thin.Border = TXlsBorder::Thin();
  const int32_t framed = book.AddFormat(thin);
  TXlsCellFormat head = thin;
  head.Font = bold;
  head.HAlign = TXlsHAlign::Left;
  head.VAlign = TXlsVAlign::Center;
  const int32_t title = book.AddFormat(head);
  EXPECT_EQ(book.AddFormat(thin), framed); // an equal format is shared

  first.SetText(0, 0, "Количество", framed);
  // The bold left-aligned format shows in the dump as h1 v1, against h0 v2 for cells that leave
  // alignment at its default.
  first.SetNumber(0, 1, 3, title);
  first.Merge(0, 1, 0, 3);
  first.SetText(1, 0, "Shelf", framed);
  first.SetNumber(1, 1, 1.5, framed);
  // A cell with a format and no value. It must reach the file as a record of its own, which xlrd
  // reports as type 6.
  first.SetBlank(1, 2, framed);
  first.SetText(1, 3, "Полка", framed); // the same text twice shares one string
  first.SetText(2, 3, "Полка");
  // Heights are given in points and stored in twentieths of a point: 30 * 20 = 600 in the dump.
  first.SetRowHeight(1, 30);
  // Widths are given in characters and stored in 1/256 of a character: 20 * 256 = 5120 in the
  // dump.
  first.SetColumnWidth(0, 20);
  TXlsWorksheet& second = book.AddSheet("(1)Тумба");
  // The sheet's only cell. Indices count from 0, so row 5 and column 2 give the size 6 by 3.
  second.SetNumber(5, 2, -0.25);

  // Each border reads as style/colour, so 1/8 is a thin line in colour index 8 and 0/0 is no line.
  EXPECT_EQ(XlrdDump(Save(book)), "sheet ТумбаМДФ 19_2 3 4\n"
                                  "merge 0 1 1 4\n"
                                  "row 1 height 600\n"
                                  "col 0 width 5120\n"
                                  "0,0 1 'Количество' | Arial h0 v2 | 1/8 1/8 1/8 1/8\n"
                                  "0,1 2 3.0 | Times New Roman bold h1 v1 | 1/8 1/8 1/8 1/8\n"
                                  "1,0 1 'Shelf' | Arial h0 v2 | 1/8 1/8 1/8 1/8\n"
                                  "1,1 2 1.5 | Arial h0 v2 | 1/8 1/8 1/8 1/8\n"
                                  "1,2 6 '' | Arial h0 v2 | 1/8 1/8 1/8 1/8\n"
                                  "1,3 1 'Полка' | Arial h0 v2 | 1/8 1/8 1/8 1/8\n"
                                  "2,3 1 'Полка' | Arial h0 v2 | 0/0 0/0 0/0 0/0\n"
                                  "sheet (1)Тумба 6 3\n"
                                  "5,2 2 -0.25 | Arial h0 v2 | 0/0 0/0 0/0 0/0\n");

  // The number record as the format fixes it: type 0x0203, 14 bytes, row,
  // column, the cell record (15 for the default format), the double.
  const std::vector<uint8_t> stream = book.WorkbookStream();
  // Every field is a little-endian 16-bit word: type, length 14, row 5, column 2, format 15. The
  // length leaves out the 4 bytes of type and length: 2 + 2 + 2 + 8 = 14.
  std::vector<uint8_t> record = {0x03, 0x02, 0x0E, 0x00, 0x05, 0x00, 0x02, 0x00, 0x0F, 0x00};
  const double quarter = -0.25;
  // The 10 bytes above plus the 8 of the double make the whole record.
  record.resize(18);
  std::memcpy(record.data() + 10, &quarter, 8);
  EXPECT_NE(std::search(stream.begin(), stream.end(), record.begin(), record.end()), stream.end());
  // The compound file holds exactly that stream.
  EXPECT_EQ(TCompoundFile::FromBytes(book.SaveToBytes())->ReadStream("Workbook"), stream);
}

// BIFF has no font index 4, and xlrd leaves a gap there too. AddFont still counts 1 to 5 without a
// gap, so the number it returns as 4 cannot go into the file unchanged; if it did, the names in
// the dump would not match.
TEST(XlsWorkbook, FontsPastTheFourthSkipTheUnusedIndex) {
  TXlsWorkbook book;
  TXlsWorksheet& s = book.AddSheet("Fonts");
  for (int32_t k = 1; k <= 5; ++k) {
    TXlsFont f;
    f.Name = "Font" + std::to_string(k);
    f.Italic = k == 5;
    const int32_t font = book.AddFont(f);
    EXPECT_EQ(font, k);
    TXlsCellFormat format;
    format.Font = font;
    // Column 0 stays empty, which is why the sheet is 6 columns wide but the dump starts at 0,1.
    s.SetText(0, k, "x", book.AddFormat(format));
  }
  EXPECT_EQ(XlrdDump(Save(book)), "sheet Fonts 1 6\n"
                                  "0,1 1 'x' | Font1 h0 v2 | 0/0 0/0 0/0 0/0\n"
                                  "0,2 1 'x' | Font2 h0 v2 | 0/0 0/0 0/0 0/0\n"
                                  "0,3 1 'x' | Font3 h0 v2 | 0/0 0/0 0/0 0/0\n"
                                  "0,4 1 'x' | Font4 h0 v2 | 0/0 0/0 0/0 0/0\n"
                                  "0,5 1 'x' | Font5 italic h0 v2 | 0/0 0/0 0/0 0/0\n");
}

// Enough strings for several CONTINUE records: short and long ones, one
// byte and two bytes a character, one longer than a whole record, each
// split where the record ends; more than 1,026 merges for two records.
TEST(XlsWorkbook, SharedStringsAndMergesSpanSeveralRecords) {
  TXlsWorkbook book;
  TXlsWorksheet& s = book.AddSheet("Strings");
  std::string expected = "sheet Strings 3000 2\n";
  std::string cells;
  for (int32_t r = 0; r < 3000; ++r) {
    // Odd rows hold Cyrillic and need two bytes a character, even rows one. The 0 to 6 letters
    // appended next vary the lengths, so record ends fall at different places within the strings.
    std::string text = r % 2 ? "Деталь " + std::to_string(r) : "Part " + std::to_string(r);
    text.append(r % 7, r % 2 ? 'q' : 'z');
    // The single Cyrillic letter at the end forces two bytes on all 9,001 characters: 18,002
    // bytes, more than two full records of 8,224.
    if (r == 1500) text = std::string(9000, 'a') + "Я";
    if (r == 1501) text = std::string(10000, 'b');
    s.SetText(r, 0, text);
    // Texts go to column 0 only; the merges are what make the sheet 2 columns wide. 1,100 merges
    // fill one record of 1,026 and leave 74 for a second.
    if (r < 1100) s.Merge(r, 0, r, 1);
    // The script prints values with %r, so the texts must hold no quotes or backslashes, which
    // Python would escape or quote differently.
    cells += std::to_string(r) + ",0 1 '" + text + "'\n";
  }
  // The dump lists merges before cells, so the two parts are built apart and joined at the
  // comparison.
  for (int32_t r = 0; r < 1100; ++r)
    expected += "merge " + std::to_string(r) + " " + std::to_string(r + 1) + " 0 2\n";
  const std::string out = XlrdDump(Save(book), false);
  // A plain truth check keeps a failure from printing both texts whole; the first 2,000 bytes are
  // shown instead.
  EXPECT_TRUE(out == expected + cells) << out.substr(0, 2000);
}

TEST(XlsWorkbook, SheetNamesAndTheGridAreChecked) {
  TXlsWorkbook book;
  TXlsWorksheet& sheet = book.AddSheet("Лист");
  // 31 characters but 32 bytes in UTF-8, so the limit has to be counted in characters.
  const std::string thirtyOne = "Ш" + std::string(30, 'x');
  struct TCase {
    std::string Name;
    bool Accepted;
  };
  for (const TCase& c : std::vector<TCase>{{"", false},
                                           {thirtyOne, true},
                                           {thirtyOne + "x", false},
                                           {"a:b", false},
                                           {"a\\b", false},
                                           {"a/b", false},
                                           {"a?b", false},
                                           {"a*b", false},
                                           {"a[b", false},
                                           {"a]b", false},
                                           {"ЛИСТ", false}, // the same name in other case
                                           {"Листы", true},
                                           {"a'b(1)", true}}) {
    // CheckSheetName returns an empty string for a usable name. Accepted names are only checked,
    // not added, so the count after the loop stays 1 and also shows that a refused AddSheet leaves
    // no sheet behind.
    EXPECT_EQ(book.CheckSheetName(c.Name).empty(), c.Accepted) << c.Name;
    if (c.Accepted) continue;
    EXPECT_THROW(book.AddSheet(c.Name), EXlsError) << c.Name;
  }
  EXPECT_EQ(book.SheetCount(), 1);
  sheet.SetName("ЛИСТ"); // its own name in other case
  EXPECT_EQ(book.FindSheet("лист"), 0);
  EXPECT_THROW(sheet.SetName("a*"), EXlsError);
  EXPECT_EQ(sheet.Name(), "ЛИСТ");

  // The grid's last row and column, and one past each.
  EXPECT_NO_THROW(sheet.SetNumber(XlsMaxRows - 1, XlsMaxCols - 1, 1));
  EXPECT_THROW(sheet.SetNumber(XlsMaxRows, 0, 1), EXlsError);
  EXPECT_THROW(sheet.SetText(0, XlsMaxCols, "x"), EXlsError);
  EXPECT_THROW(sheet.SetText(-1, 0, "x"), EXlsError);
  // Formats count from 0, so FormatCount() is the first index that does not exist.
  EXPECT_THROW(sheet.SetText(0, 0, "x", book.FormatCount()), EXlsError);
  EXPECT_THROW(sheet.SetNumber(0, 0, std::nan("")), EXlsError);

  // Merges: touching ranges are fine, overlapping ones refused.
  sheet.Merge(0, 0, 1, 2);
  sheet.Merge(2, 0, 2, 2);
  sheet.Merge(0, 3, 0, 3); // one cell merges nothing
  // This range shares cell 1,2 with the first merge and 2,2 with the second. Neither it nor the
  // one-cell merge is recorded, hence the 2 below.
  EXPECT_THROW(sheet.Merge(1, 2, 3, 4), EXlsError);
  EXPECT_EQ(sheet.Merges().size(), 2u);
}

TEST(XlsWorkbook, CellsKeepTheirFormatAndColumnOrder) {
  TXlsWorkbook book;
  TXlsWorksheet& s = book.AddSheet("S");
  TXlsCellFormat framed;
  framed.Border = TXlsBorder::Thin();
  const int32_t f = book.AddFormat(framed);
  // The range is top, left, bottom, right, both ends included: six blank cells in rows 0 and 1.
  s.SetRangeFormat({0, 0, 1, 2}, f);
  TXlsCellFormat decimals = framed;
  decimals.NumberFormat = book.AddNumberFormat("0.000");
  // Numbers below 164 are kept for built-in formats, so the first custom one gets 164, and adding
  // the same text again returns it.
  EXPECT_EQ(decimals.NumberFormat, 164);
  EXPECT_EQ(book.AddNumberFormat("0.000"), 164);
  s.SetNumber(2, 0, 2.5, book.AddFormat(decimals));
  // Written without a format, and in the column order 2, 0, 1: the cells keep the border the range
  // gave them.
  s.SetText(0, 2, "c");
  s.SetNumber(0, 0, 7);
  s.SetText(0, 1, "b");
  s.SetText(0, 1, "bb"); // replaced in place
  // Clearing drops the cell together with its format, so 1,1 is missing from the dump while its
  // blank neighbours 1,0 and 1,2 remain.
  s.Clear(1, 1);
  ASSERT_NE(s.Cell(0, 1), nullptr);
  EXPECT_EQ(s.Text(0, 1), "bb");
  EXPECT_EQ(s.Cell(0, 1)->Format, f);
  EXPECT_EQ(s.Cell(1, 1), nullptr);
  EXPECT_EQ(XlrdDump(Save(book)), "sheet S 3 3\n"
                                  "0,0 2 7.0 | Arial h0 v2 | 1/8 1/8 1/8 1/8\n"
                                  "0,1 1 'bb' | Arial h0 v2 | 1/8 1/8 1/8 1/8\n"
                                  "0,2 1 'c' | Arial h0 v2 | 1/8 1/8 1/8 1/8\n"
                                  "1,0 6 '' | Arial h0 v2 | 1/8 1/8 1/8 1/8\n"
                                  "1,2 6 '' | Arial h0 v2 | 1/8 1/8 1/8 1/8\n"
                                  "2,0 2 2.5 | Arial h0 v2 | 1/8 1/8 1/8 1/8 | 0.000\n");
}

TEST(XlsWorkbook, SaveErrors) {
  const std::string dir = FreshTestDir("formats/xls");
  TXlsWorkbook book;
  EXPECT_THROW(book.SaveToFile(dir + "/empty.xls"), EXlsError); // a workbook needs a sheet
  // With a sheet present, the next save can fail only because of its path.
  book.AddSheet("S").SetText(0, 0, "x");
  EXPECT_ANY_THROW(book.SaveToFile(dir + "/no/such/folder/x.xls"));
  // Saving does not create missing folders, not even the first one of the path.
  EXPECT_FALSE(std::filesystem::exists(dir + "/no"));
}
