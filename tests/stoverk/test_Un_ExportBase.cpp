/*
 * Runs the export window against a small material database and checks what CloseQuery returns,
 * which messages it shows and what it writes as text, DBF or XLS. Each test builds a
 * TFrmExportBase from a connection, a format and a starting group, ticks columns through arParam,
 * sets a file name and calls CloseQuery, which does the export. The results are then read back as
 * raw bytes, through TDbfIII, or by Python libraries that share no code with the writer. The
 * fixture gives each test its own database, connection and message record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "StoverkTestSupport.h"
#include "formats/DbfIII.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_ExportBase.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::TModalTurns;
using R = TFrmExportBase::TCloseResult;

// Binary mode keeps the \r\n pairs as they are on disk, so line ends are compared too. A file that
// can't be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ExportBase : public ::testing::Test {
protected:
  void SetUp() override {
    // Group 101 lies inside 100, while 102 stands beside 100 under group 1. Material 1 has a unit
    // and a price with seven decimals, so rounding shows in each format. Material 2, the sole
    // entry of 102, has a NULL unit.
    test::Exec(Base, {"INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (100, 'Board', 1)",
                      "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (101, 'Chipboard', 100)",
                      "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (102, 'Пустая', 1)",
                      "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, ID_MS, PRICE, COEF_EXC) "
                      "VALUES (1, 101, 'Плита', 'A-7', 1, 12.3456789, 1.5)",
                      "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, ID_MS, PRICE) "
                      "VALUES (2, 102, 'Без единицы', 'B-1', NULL, 1)"});
    Mdm = test::ConnectTo(Base.FileName());
    // The trailing slash lets tests append a bare file name.
    Dir = std::filesystem::path(Base.FileName()).parent_path().string() + "/";
  }
  // Ticks exactly the given columns. The flags must be cleared first because a new window starts
  // with all of them set.
  void Only(TFrmExportBase& w, std::initializer_list<int> columns) {
    w.arParam().fill(false);
    for (int c : columns)
      w.arParam()[c] = true;
  }
  // Members are destroyed in reverse order, so the connection in Mdm goes before Base, whose file
  // it has open. Keep Base declared first.
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
  std::string Dir;
};

TEST_F(ExportBase, CaptionFilterAndTheColumnTable) {
  const struct {
    TTypeExportBase Type;
    const char* Caption;
    const char* Filter;
    const char* Ext;
  } cases[] = {{TTypeExportBase::ebDBF, "Экспорт номенклатуры в DBF", "dBASE (*.dbf)|*.dbf", ".dbf"},
               {TTypeExportBase::ebTXT, "Экспорт номенклатуры в TXT", "Текстовые документы (*.txt)|*.txt", ".txt"},
               {TTypeExportBase::ebXLS, "Экспорт номенклатуры в XLS", "Microsoft Excel (*.xls) | *.xls", ".xls"}};
  for (const auto& k : cases) {
    TFrmExportBase w(*Mdm, k.Type, 1);
    EXPECT_EQ(w.FormCaption(), k.Caption);
    EXPECT_EQ(w.FileFilter(), k.Filter);
    EXPECT_EQ(w.DefaultExt(), k.Ext);
    EXPECT_EQ(w.ShowFieldColumns(), k.Type == TTypeExportBase::ebDBF);
    for (bool p : w.arParam())
      EXPECT_TRUE(p);
  }
  EXPECT_STREQ(TFrmExportBase::Columns()[9].Field, "THICKNESS");
}

TEST_F(ExportBase, TheTextHoldsTheTickedColumnsRoundedToSixPlaces) {
  TFrmExportBase w(*Mdm, TTypeExportBase::ebTXT, 1);
  // Column 0 is the article and 5 the price.
  Only(w, {0, 5});
  w.SetFileName(Dir + "export.txt");
  EXPECT_EQ(w.CloseQuery(), R::Ok);
  EXPECT_EQ(w.Exported(), 1); // the material without a unit is left out
  EXPECT_EQ(User.Shown.back(), "Количество добавленных материалов: 1");
  // Every line, headings included, has a tab after its last value as well. The price 12.3456789
  // becomes 12.345679. The literal is UTF-8, so it is converted to the ANSI bytes the file holds.
  EXPECT_EQ(ReadBytes(Dir + "export.txt"), orv::Utf8ToAnsi("Артикул материала\tСтоимость\t\r\nA-7\t12.345679\t\r\n"));

  // The same window exports again to the same name. Comparing the whole file proves that the
  // second run replaces the first instead of appending. The group name is a path from below group
  // 1, here Board/Chipboard.
  Only(w, {1, 2, 3});
  EXPECT_EQ(w.CloseQuery(), R::Ok);
  EXPECT_EQ(ReadBytes(Dir + "export.txt"),
            orv::Utf8ToAnsi("Наименование материала\tНомер группы\tНаименование группы\t\r\n"
                            "Плита\t101\tBoard/Chipboard\t\r\n"));
}

TEST_F(ExportBase, TheDbfHasOneFieldPerTickedColumn) {
  // Starting at group 100 still finds the material in 101, so subgroups are searched as well.
  TFrmExportBase w(*Mdm, TTypeExportBase::ebDBF, 100);
  Only(w, {0, 2, 5, 6});
  w.SetFileName(Dir + "export.dbf");
  EXPECT_EQ(w.CloseQuery(), R::Ok);
  orv::TDbfIII dbf;
  ASSERT_TRUE(dbf.LoadFromFile(Dir + "export.dbf"));
  // A wrong count must stop the test here, since the lines below index the list. Positions follow
  // the ticked columns, not the column numbers: index 2 is the third tick, column 5, PRICE.
  ASSERT_EQ(dbf.SpDeskriptor.size(), 4u);
  EXPECT_EQ(dbf.SpDeskriptor[0]->Name, "ITEMCODE");
  EXPECT_EQ(dbf.SpDeskriptor[0]->Tip, 'C');
  EXPECT_EQ(dbf.SpDeskriptor[0]->Dlina, 250);
  EXPECT_EQ(dbf.SpDeskriptor[2]->Name, "PRICE");
  EXPECT_EQ(dbf.SpDeskriptor[2]->Tip, 'N');
  EXPECT_EQ(dbf.SpDeskriptor[2]->Dlina, 20);
  EXPECT_EQ(dbf.SpDeskriptor[2]->Tos, 5);
  ASSERT_EQ(dbf.Count(), 1);
  // Records are numbered from 1. Trim drops the padding of the 250-character field.
  EXPECT_EQ(orv::Trim(dbf.ReadFieldSym("ITEMCODE", 1, true)), "A-7");
  EXPECT_DOUBLE_EQ(dbf.ReadFieldNum("GRP_CODE", 1), 101);
  // The field keeps five decimals, one fewer than the text export, so 12.3456789 is stored as
  // 12.34568.
  EXPECT_DOUBLE_EQ(dbf.ReadFieldNum("PRICE", 1), 12.34568);
  EXPECT_DOUBLE_EQ(dbf.ReadFieldNum("COEF", 1), 1.5);
}

// What python3 prints for a script over the file.
std::string Python(const std::string& file, const std::string& script) {
  // The script is written beside the data file, which it receives as sys.argv[1]. Error output is
  // merged into the result, so a Python failure such as a missing module appears in the failed
  // comparison.
  const std::string py = file + ".py";
  orv::test::WriteText(py, script);
  std::string out = orv::test::RunCommand("/usr/bin/python3 '" + py + "' '" + file + "' 2>&1");
  std::filesystem::remove(py);
  return out;
}

TEST_F(ExportBase, OutsideReadersReadTheDbfAndTheWorkbook) {
  {
    TFrmExportBase w(*Mdm, TTypeExportBase::ebDBF, 100);
    Only(w, {0, 1, 2, 5, 6});
    w.SetFileName(Dir + "outside.dbf");
    // Without a successful export there is nothing for Python to read, so the test stops here.
    ASSERT_EQ(w.CloseQuery(), R::Ok);
  }
  // Names in the DBF are encoded in cp866, unlike the ANSI text export. The reader must be told
  // this for the Cyrillic name to match.
  EXPECT_EQ(Python(Dir + "outside.dbf", "import sys, dbfread\n"
                                        "t = dbfread.DBF(sys.argv[1], encoding='cp866')\n"
                                        "print([(f.name, f.type, f.length, f.decimal_count) for f in t.fields])\n"
                                        "for r in t: print([r[n] for n in t.field_names])\n"),
            "[('ITEMCODE', 'C', 250, 0), ('ITEMNAME', 'C', 250, 0), ('GRP_CODE', 'N', 20, 5), "
            "('PRICE', 'N', 20, 5), ('COEF', 'N', 20, 5)]\n"
            "['A-7', 'Плита', 101.0, 12.34568, 1.5]\n");
  {
    TFrmExportBase w(*Mdm, TTypeExportBase::ebXLS, 100);
    // The workbook keeps the price unrounded at 12.3456789, where the DBF holds 12.34568.
    Only(w, {0, 1, 2, 5});
    w.SetFileName(Dir + "outside.xls");
    ASSERT_EQ(w.CloseQuery(), R::Ok);
  }
  // Row 0 the headings as text, then the numbers as numbers (type 2).
  EXPECT_EQ(
      Python(Dir + "outside.xls",
             "import sys, xlrd\n"
             "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
             "print(s.name, s.nrows, s.ncols)\n"
             "for r in range(s.nrows): print([(s.cell_type(r, c), s.cell_value(r, c)) for c in range(s.ncols)])\n"),
      "Sheet1 2 4\n"
      "[(1, 'Артикул материала'), (1, 'Наименование материала'), (1, 'Номер группы'), (1, 'Стоимость')]\n"
      "[(1, 'A-7'), (1, 'Плита'), (2, 101.0), (2, 12.3456789)]\n");
}

TEST_F(ExportBase, NothingTickedStaysOpenAndAGroupWithoutUnitsGivesOnlyTheHeadings) {
  // Group 102 holds just the material without a unit, so no row can be exported from it.
  TFrmExportBase w(*Mdm, TTypeExportBase::ebXLS, 102);
  w.arParam().fill(false);
  // The missing file name is tested before the ticks: the window may close although no column is
  // chosen.
  EXPECT_EQ(w.CloseQuery(), R::Ok); // no file: nothing to do
  w.SetFileName(Dir + "export.xls");
  EXPECT_EQ(w.CloseQuery(), R::StayOpen);
  // Comparing the whole list shows that the first call, without a file name, displayed no message.
  EXPECT_EQ(User.Shown, std::vector<std::string>{NoExportFieldsText});
  EXPECT_FALSE(std::filesystem::exists(Dir + "export.xls"));
  // One ticked column is enough. With no materials found, the file is still created and the count
  // of 0 is reported.
  w.arParam()[1] = true;
  EXPECT_EQ(w.CloseQuery(), R::Ok);
  EXPECT_EQ(w.Exported(), 0);
  EXPECT_EQ(User.Shown.back(), "Количество добавленных материалов: 0");
  EXPECT_TRUE(std::filesystem::exists(Dir + "export.xls"));

  // Column 1 is still ticked, so the call gets past the column check and fails on the folder that
  // doesn't exist.
  w.SetFileName(Dir + "no such folder/export.xls");
  EXPECT_ANY_THROW(w.CloseQuery()); // shown by the window, which stays open
}

} // namespace
} // namespace stoverk
