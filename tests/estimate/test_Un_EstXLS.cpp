/*
 * Checks the XLS export of an estimate table by reading the result in two ways. The saved file
 * goes through xlrd, whose printout shows merges, sizes, values and formats as text to search in.
 * Page margins and print flags are instead taken from the raw records of the workbook stream. A
 * separate test covers how free text is turned into a sheet name the workbook can accept.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "../support/FileTestSupport.h"
#include "estimate/Un_EstSheetTable.h"
#include "estimate/Un_EstXLS.h"
#include "formats/XlsWorkbook.h"
#include "support/EstimateLookupsDouble.h"

namespace estimate {
namespace {

using test::TLookupsDouble;

// What xlrd (python3-xlrd, with its formatting information) reads of the
// first sheet: merges, row heights, column widths, then per cell "row,col
// type value | font bold hAlign vAlign borders".
std::string Xlrd(const std::string& file) {
  // The script is written beside the workbook and removed after the run. It prints row heights
  // just for rows marked as differing from the default, skips empty cells, and cuts text in rows 0
  // and 1 to 8 characters, which keeps the changing date out of the title line.
  const std::string script = file + ".py";
  orv::test::WriteText(script,
                       "import sys, xlrd\n"
                       "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                       "s = b.sheet_by_index(0)\n"
                       "for m in sorted(s.merged_cells): print('merge %d %d %d %d' % m)\n"
                       "for r, i in sorted(s.rowinfo_map.items()):\n"
                       "  if i.height_mismatch: print('row %d height %d' % (r, i.height))\n"
                       "print('widths', sorted(set(i.width for i in s.colinfo_map.values())), len(s.colinfo_map))\n"
                       "for r in range(s.nrows):\n"
                       "  for c in range(s.row_len(r)):\n"
                       "    x = s.cell(r, c)\n"
                       "    if x.ctype == 0: continue\n"
                       "    f = b.xf_list[x.xf_index]; fo = b.font_list[f.font_index]; br = f.border\n"
                       "    v = x.value if x.ctype != 1 or r > 1 else x.value[:8]\n"
                       "    print('%d,%d %d %r | %s %d%s h%d v%d | %d%d%d%d' % (r, c, x.ctype, v, fo.name, "
                       "fo.height, ' bold' if fo.bold else '', f.alignment.hor_align, f.alignment.vert_align, "
                       "br.left_line_style, br.right_line_style, br.top_line_style, br.bottom_line_style))\n");
  // Error output is joined to the result, so a failing script shows its traceback in the test
  // message.
  std::string out = orv::test::RunCommand("/usr/bin/python3 '" + script + "' '" + file + "' 2>&1");
  std::filesystem::remove(script);
  return out;
}

// The records of the first worksheet's stream: type and body.
std::vector<std::pair<uint16_t, std::vector<uint8_t>>> SheetRecords(const std::vector<uint8_t>& stream) {
  // A record is a 4-byte header, type and body length in little-endian order, followed by the
  // body. Type 0x0809 opens a substream: the first is the workbook's globals, the second the first
  // sheet. Records are therefore kept from the second one on, up to and including its end record
  // 0x000A; the end of the globals does not stop the loop.
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> out;
  int bofs = 0;
  for (size_t p = 0; p + 4 <= stream.size();) {
    const uint16_t type = uint16_t(stream[p] | stream[p + 1] << 8);
    const uint16_t len = uint16_t(stream[p + 2] | stream[p + 3] << 8);
    if (type == 0x0809) ++bofs;
    if (bofs == 2) out.push_back({type, std::vector<uint8_t>(stream.begin() + p + 4, stream.begin() + p + 4 + len)});
    if (bofs == 2 && type == 0x000A) break;
    p += 4 + len;
  }
  return out;
}

class EstXLS : public ::testing::Test {
protected:
  TEstimate& E() { return *L.EstimateCurrent(); }
  // Adds a catalogue operation and then an estimate item found by its name. The id is the
  // catalogue size plus one, so ids run from 1 in the order of the calls.
  void Opr(const std::string& name, int32_t group, const std::string& groupName, double count) {
    D.AddOperation(static_cast<int32_t>(D.Operations.size()) + 1, 5, name, 10, 0.5);
    auto o = L.GetEstimateOperation(name, 0);
    o->SetCountByCalcul(count);
    o->SetParentID_GR(group);
    o->SetParentGroupName(groupName);
    E().ListObjectOpr().Add(std::move(o));
  }
  TLookupsDouble D;
  TListEstimate L{&D};
  TOptionEstimate Options;
};

TEST_F(EstXLS, OperationsSheetHasItsTitleHeadersGroupRowsAndTotals) {
  Options.SetDigitsPrice(3);
  Options.SetDigitsCount(2);
  // Expected rows, counted from 0: headings in 8, Упаковка in 9, the shared group row in 10, its
  // two operations in 11 and 12, totals in 13.
  Opr("Упаковка", 0, "", 1);
  Opr("Распил", 5, "Раскрой", 2.5);
  Opr("Торцовка", 5, "Раскрой", 1);
  E().CalculateEstimate();
  orv::TXlsWorkbook book;
  orv::TXlsWorksheet& sheet = book.AddSheet("Опр");
  TEstimateHelperXLS::SaveTableOperationToFileXLS(E(), sheet, "O0", "Общая", Options);
  const std::string file = orv::test::FreshTestDir("estimate/xls") + "/oper.xls";
  book.SaveToFile(file);
  // xlrd gives a merge as first row, end row, first column, end column, with both ends exclusive:
  // "0 1 0 11" is row 0, columns 0 to 10.
  const std::string out = Xlrd(file);
  // Title and caption merged over the 11 shown columns, the group row too.
  EXPECT_NE(out.find("merge 0 1 0 11\nmerge 1 2 0 11\nmerge 10 11 0 11\n"), std::string::npos) << out;
  // Heights are in twentieths of a point, so 648 is 32.4 pt; font sizes use the same unit, 240
  // being 12 pt.
  EXPECT_NE(out.find("row 0 height 648\n"), std::string::npos) << out;
  EXPECT_NE(out.find("row 8 height 580\n"), std::string::npos) << out;
  EXPECT_NE(out.find("row 10 height 360\n"), std::string::npos) << out;
  EXPECT_NE(out.find("widths [2669] 11\n"), std::string::npos) << out;
  // In the printout h0 is general, h1 left and h2 centred; v0 is top, v1 centred and v2 bottom.
  // The four last digits are the border styles.
  EXPECT_NE(out.find("0,0 1 'Расчет с' | Arial 240 bold h2 v1 | 0000\n"), std::string::npos) << out;
  EXPECT_NE(out.find("8,0 1 'Наименование операции' | Arial 200 h2 v0 | 1111\n"), std::string::npos) << out;
  EXPECT_NE(out.find("9,0 1 'Упаковка' | Arial 200 h0 v2 | 1111\n"), std::string::npos) << "group 0 has no group row";
  EXPECT_NE(out.find("10,0 1 'Раскрой' | Arial 200 bold h1 v1 | 1111\n"), std::string::npos) << out;
  EXPECT_NE(out.find("11,0 1 'Распил'"), std::string::npos) << out;
  EXPECT_NE(out.find("11,3 2 2.5 |"), std::string::npos) << "volumes are numbers";
  EXPECT_NE(out.find("12,0 1 'Торцовка'"), std::string::npos) << out;
  std::vector<std::string> totals;
  // Collects the position and type of each filled cell in row 13, such as "13,5 2", where type 2
  // is a number. The leading line break ties the match to the start of a line.
  for (size_t p = out.find("\n13,"); p != std::string::npos; p = out.find("\n13,", p + 1))
    totals.push_back(out.substr(p + 1, out.find(' ', p + 1) - p - 1) + out.substr(out.find(' ', p + 1), 2));
  EXPECT_EQ(totals, (std::vector<std::string>{"13,5 2", "13,6 2", "13,8 2", "13,9 2"}));

  // The page: margins 1, 1, 1 and 2 cm, the notes printed.
  std::vector<double> margins;
  uint16_t setupFlags = 0;
  for (const auto& [type, body] : SheetRecords(book.WorkbookStream())) {
    // Types 0x0026 to 0x0029 are the left, right, top and bottom margins, each an 8-byte double in
    // inches, hence the factor 2.54. They are collected in stream order, so the 2 cm expected last
    // is the bottom one.
    if (type >= 0x0026 && type <= 0x0029) {
      double v;
      std::memcpy(&v, body.data(), 8);
      margins.push_back(v * 2.54);
    }
    // The option flags of the page setup record lie at bytes 10 and 11; bit 0x20 prints the notes.
    if (type == 0x00A1) setupFlags = uint16_t(body[10] | body[11] << 8);
  }
  ASSERT_EQ(margins.size(), 4u);
  EXPECT_NEAR(margins[0], 1, 1e-12);
  EXPECT_NEAR(margins[1], 1, 1e-12);
  EXPECT_NEAR(margins[2], 1, 1e-12);
  EXPECT_NEAR(margins[3], 2, 1e-12);
  EXPECT_EQ(setupFlags & 0x20, 0x20);
}

TEST(XlsSheetNames, AnyTextBecomesANameANewSheetMayTake) {
  orv::TXlsWorkbook book;
  struct Case {
    std::string Text, Name;
  } cases[] = {{"Общая Мат", "Общая Мат"},
               {"a:b\\c/d?e*f[g]h", "a_b_c_d_e_f_g_h"},
               {"", "Лист"},
               {std::string(40, 'x'), std::string(31, 'x')},
               {"Общая мат", "Общая мат (2)"},
               {std::string(40, 'x'), std::string(27, 'x') + " (2)"}};
  // The order of the cases matters: each name is added to the book before the next is made, so the
  // later ones meet names already taken.
  for (const Case& c : cases) {
    const std::string name = book.MakeSheetName(c.Text);
    EXPECT_EQ(name, c.Name) << c.Text;
    book.AddSheet(name);
  }
  // Both the plain name and the one with (2) are now taken, in other letter cases, so the number
  // goes on to 3.
  EXPECT_EQ(book.MakeSheetName("ОБЩАЯ МАТ"), "ОБЩАЯ МАТ (3)");
}

} // namespace
} // namespace estimate
