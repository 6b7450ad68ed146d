// Specification tables in a spreadsheet file, read back by xlrd.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "base/OrvParams.h"
#include "drawings/Drawings.Specifications.Files.h"
#include "drawings/Drawings.Specifications.Xls.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.SpecificClasses.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

// A format of the given columns, one grid column each.
class TKindsFormat : public TOutInfoFormat {
public:
  // The order must follow the grid: the writer takes the kind of a column from here and decides by
  // it whether a cell becomes a number or text.
  explicit TKindsFormat(const std::vector<std::pair<std::string, TOutInfoColumnType>>& columns) {
    for (const auto& [caption, kind] : columns)
      AddColumn(caption, kind);
  }
};

// Tests save tables to a workbook and mostly read it back through xlrd, so /usr/bin/python3 needs
// that module.
class SpecificationXls : public test::TShtampTest {
protected:
  void SetUp() override {
    test::TShtampTest::SetUp();
    OvParams()->Paths().TXT.SetPath(Dir + "xls");
  }
  static TCrDrawingParSpecif& Specif() { return DrawingsParams()->ActiveSet()->Specif(); }

  // Per sheet "sheet <name>", its merges (first row, last row + 1, first
  // column, last column + 1), then "row,col" with "n<number>", "t<text>" or
  // "b" (blank) and "|" when the cell has a border on all four sides.
  static std::string Dump(const std::string& file) {
    const std::string py = file + ".py";
    // The stream is a temporary and closes at the end of this statement, so the script is on disk
    // before python starts. Cells that were not written are skipped, while formatted empty ones
    // are printed as "b".
    std::ofstream(py) << "import sys, xlrd\n"
                         "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                         "for s in b.sheets():\n"
                         "  print('sheet ' + s.name)\n"
                         "  for m in sorted(s.merged_cells): print('merge %d %d %d %d' % m)\n"
                         "  for r in range(s.nrows):\n"
                         "    cells = []\n"
                         "    for c in range(s.row_len(r)):\n"
                         "      x = s.cell(r, c)\n"
                         "      if x.ctype == 0: continue\n"
                         "      br = b.xf_list[x.xf_index].border\n"
                         "      framed = all(v == 1 for v in (br.left_line_style, br.right_line_style,\n"
                         "                   br.top_line_style, br.bottom_line_style))\n"
                         "      v = {1: 't' + str(x.value), 2: 'n%g' % x.value if x.ctype == 2 else '', 6: 'b'}"
                         "[x.ctype]\n"
                         "      cells.append('%d:%s%s' % (c, v, '|' if framed else ''))\n"
                         "    if cells: print('%d ' % r + ' '.join(cells))\n";
    std::string out;
    // Error output joins the text, so a failing script shows up in the comparison; when popen
    // itself fails the result is empty. The quotes keep names with spaces together.
    if (FILE* p = popen(("/usr/bin/python3 '" + py + "' '" + file + "' 2>&1").c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
      pclose(p);
    }
    return out;
  }
  // The first row sets the width, so rows must not be empty and none may be longer than the first.
  static void Fill(TSpecificTable& t, const std::vector<std::vector<std::string>>& rows) {
    t.SetColCount(int32_t(rows[0].size()));
    t.SetRowCount(int32_t(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        t.SetCells(int32_t(c), int32_t(r), rows[r][c]);
  }
};

TEST_F(SpecificationXls, HeaderCaptionBodyAndFooterOfATable) {
  TKindsFormat format({{"Наименование", octName}, {"Толщина", octThickness}, {"Кол-во", octCount}});
  TSpecificTable t(0, 0);
  t.Name = "Тумба";
  t.AddHeaderLine("Изделие", "Тумба");
  t.AddHeaderLine("Количество", "3");
  // The leading "Спецификация на " is dropped: the sheet shows "МДФ 19/2", and the sheet name is
  // the table name with that text added, its slash replaced by "_".
  t.AddCaptionLine("Спецификация на МДФ 19/2");
  // The decimal comma is read as 1.5, and the dash, which is no number, leaves a framed blank
  // cell.
  Fill(t, {{"Наименование", "Толщина", "Кол-во"}, {"Полка", "1,5", "2"}, {"Дно", "—", "1"}});
  t.AddFooterLine("1 - Дуб(0.4мм)");
  TSaveToXLS xls("Заказ: 5");
  EXPECT_EQ(xls.FileName(), Dir + "xls/Заказ_ 5.xls");
  xls.Save(t, false, &format);
  EXPECT_FALSE(xls.IsError());
  EXPECT_FALSE(xls.IsNewXLS());
  // Rows 0 and 1 hold the header lines, 2 the caption, 3 the upper header row, blank here, 4 to 6
  // the grid and 7 the footer. The next table would start at 9, leaving 8 empty.
  EXPECT_EQ(xls.CountRow(), 9); // the row after the footer and one empty row
  EXPECT_EQ(Dump(xls.FileName()), "sheet ТумбаМДФ 19_2\n"
                                  "merge 0 1 1 4\n"
                                  "merge 1 2 1 4\n"
                                  "merge 2 3 0 4\n"
                                  "merge 7 8 0 4\n"
                                  "0 0:tИзделие 1:tТумба 2:b 3:b\n"
                                  "1 0:tКоличество 1:n3 2:b 3:b\n"
                                  "2 0:tМДФ 19/2\n"
                                  "3 0:b| 1:b| 2:b|\n"
                                  "4 0:tНаименование| 1:tТолщина| 2:tКол-во|\n"
                                  "5 0:tПолка| 1:n1.5| 2:n2|\n"
                                  "6 0:tДно| 1:b| 2:n1|\n"
                                  "7 0:t1 - Дуб(0.4мм)\n");

  // Not a number under "Количество": the conversion error.
  TSpecificTable bad(0, 0);
  bad.AddHeaderLine("Количество", "три");
  Fill(bad, {{"Наименование"}});
  // The value under this header caption must convert, so "три" throws, while a body cell such as
  // the dash above is just left blank.
  EXPECT_THROW(xls.Save(bad, true, &format), EConvertError);
}

TEST_F(SpecificationXls, SizeColumnsAndTablesWithoutFormat) {
  TSpecifObjList list;
  auto p = std::make_unique<TSpecifPanel>();
  p->SetPosition("1");
  p->SetName("Полка");
  p->SetCount(2);
  p->GabRaspilWidth = 600;
  p->GabDetailNotKromkaWidth = 599.5;
  p->GabDetailNotKromkaHeight = 300;
  p->GabDetailWidth = 600;
  p->GabDetailHeight = 300;
  list.Add(std::move(p));
  TOutInfoFormat& panel = Specif().OutInfoFormatPanel;
  for (int32_t i = 0; i < panel.Count(); ++i)
    panel.Item(i)->Visible = panel.Item(i)->Column() == octName || panel.Item(i)->Column() == octArticul ||
                             panel.Item(i)->Column() == octCount || panel.Item(i)->Column() == octZagotovka ||
                             panel.Item(i)->Column() == octDetalBezOblic;
  // The article column goes as empty: the later columns keep their kinds.
  panel.ItemByColumn(octArticul)->isHideEmpty = true;
  TSpecificTable t(0, 0);
  t.Name = "Панели";
  // Must run before Save with the same format object: it marks the article item isEmpty, and the
  // writer needs that to keep treating the count as a number once the column is gone.
  TTableSpecifExport::FillTable(t, list, ffXLS, panel, false);
  TSaveToXLS xls("run");
  xls.Save(t, false, &panel);
  // Without a format: every cell as text, below after one empty row.
  TSpecificTable plain(0, 0);
  Fill(plain, {{"№", "Кол."}, {"1", "2"}});
  xls.Save(plain, false, nullptr);
  ASSERT_TRUE(panel.ItemByColumn(octArticul)->isEmpty);
  // One-column captions stand in the lower header row, group captions in the upper one over two
  // merged columns. The plain table starts at row 4 after empty row 3, and its "2" is text where
  // the count above is a number.
  EXPECT_EQ(Dump(xls.FileName()), "sheet Панели\n"
                                  "merge 0 1 2 4\n"
                                  "merge 0 1 4 6\n"
                                  "0 0:b| 1:b| 2:tЗаготовка| 3:b| 4:tДеталь без облиц.| 5:b|\n"
                                  "1 0:tНаименование| 1:tКол-во| 2:tДлина[L]| 3:tШирина[W]| 4:tДлина| 5:tШирина|\n"
                                  "2 0:tПолка| 1:n2| 2:n600| 3:b| 4:n599.5| 5:n300|\n"
                                  "4 0:t№| 1:tКол.|\n"
                                  "5 0:t1| 1:t2|\n");
}

TEST_F(SpecificationXls, SheetsNamedUniqueAndTablesOnOneSheet) {
  TKindsFormat format({{"Наименование", octName}});
  // The temporary table lives until the end of the full expression, that is, through the Save call
  // it is passed to.
  auto table = [](const std::string& name, const std::string& caption) {
    auto t = std::make_unique<TSpecificTable>(1, 2);
    t->Name = name;
    if (!caption.empty()) t->AddCaptionLine(caption);
    t->SetCells(0, 0, "Наименование");
    t->SetCells(0, 1, name);
    return t;
  };
  TSaveToXLS xls("Проект");
  // The second argument asks for a new sheet; the first table gets one in either case.
  xls.Save(*table("Тумба", "Спецификация на ЛДСП"), false, &format);
  xls.Save(*table("тумба", "Спецификация на лдсп"), true, &format); // equal ignoring case
  // The prefix numbers run through the workbook, not per name: (1) and (2) go here and the
  // repeated long name gets (3).
  xls.Save(*table("Тумба", "Спецификация на ЛДСП"), true, &format);
  // Long names: cut to 31 characters after the prefix, and tested again.
  const std::string longName = "Ш" + std::string(40, 'a');
  // The name has 41 characters: the first use is cut to "Ш" and 30 letters, the second to "(3)",
  // "Ш" and 27, both 31 long. The limit counts characters, not bytes, as "Ш" takes two.
  xls.Save(*table(longName, ""), true, &format);
  xls.Save(*table(longName, ""), true, &format);
  xls.Save(*table("a:b\\c/d?e*f[g]", ""), true, &format);
  xls.Save(*table("", ""), false, &format); // continues below on the same sheet
  const TXlsWorkbook* book = xls.Workbook();
  ASSERT_NE(book, nullptr);
  std::vector<std::string> names;
  for (int32_t i = 0; i < book->SheetCount(); ++i)
    names.push_back(book->Sheet(i).Name());
  const std::string cut = "Ш" + std::string(30, 'a');
  EXPECT_EQ(names, (std::vector<std::string>{"ТумбаЛДСП", "(1)тумбалдсп", "(2)ТумбаЛДСП", cut,
                                             "(3)Ш" + std::string(27, 'a'), "a_b_c_d_e_f_g_"}));
  // The first table takes rows 0 to 2 with its blank upper row, so the second starts at 4 and its
  // captions are in row 5.
  EXPECT_EQ(book->Sheet(5).Text(3, 0), ""); // the empty row between the tables
  EXPECT_EQ(book->Sheet(5).Text(5, 0), "Наименование");
  const std::string dump = Dump(xls.FileName());
  EXPECT_NE(dump.find("sheet (3)Ш" + std::string(27, 'a') + "\n"), std::string::npos) << dump;

  // One sheet for the run, named after it, the tables one below another.
  Specif().OutPutXLSinOneSheet = true;
  TSaveToXLS one("Проект 2");
  one.Save(*table("Тумба", "Спецификация на ЛДСП"), true, &format);
  // With one sheet per run the request for a new sheet has no effect. The caption is merged over
  // four columns although the grid has one.
  one.Save(*table("Шкаф", "Спецификация на МДФ"), true, &format);
  EXPECT_EQ(Dump(one.FileName()), "sheet Проект 2\n"
                                  "merge 0 1 0 4\n"
                                  "merge 5 6 0 4\n"
                                  "0 0:tЛДСП\n"
                                  "1 0:b|\n"
                                  "2 0:tНаименование|\n"
                                  "3 0:tТумба|\n"
                                  "5 0:tМДФ\n"
                                  "6 0:b|\n"
                                  "7 0:tНаименование|\n"
                                  "8 0:tШкаф|\n");
}

TEST_F(SpecificationXls, AFailedWriteIsShownOnceAndEndsTheRun) {
  test::TNotingPresenter presenter;
  // A plain file takes the folder's name, so the workbook cannot be written.
  std::ofstream(Dir + "xls") << "a file where the folder should be";
  TKindsFormat format({{"Наименование", octName}});
  TSpecificTable t(1, 2);
  t.Name = "Тумба";
  t.SetCells(0, 0, "Наименование");
  TSaveToXLS xls("run");
  xls.Save(t, false, &format);
  EXPECT_TRUE(xls.IsError());
  xls.Save(t, true, &format);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  // Searching from position 0 tests the start of the message; the error text after the colon is
  // left open.
  EXPECT_EQ(presenter.Shown[0].rfind("Ошибка записи файла " + xls.FileName() + ": ", 0), 0u) << presenter.Shown[0];
  EXPECT_EQ(xls.CountRow(), 4); // the later call did nothing
  EXPECT_FALSE(std::filesystem::exists(xls.FileName()));
}

} // namespace
} // namespace orv
