/*
 * Exports estimates to DBF and tabbed text and checks the files from outside the exporter: fields
 * and records come back through Python, exact offsets from the raw bytes. A test registers base
 * items in the double D, gets lines for them from the list L, and passes the estimate with Options
 * to a static export helper. A failed DBF export returns false and leaves its message in
 * Presenter, while the text export throws. The in-memory table TExportData is also tested
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "../support/NotingDialogPresenter.h"
#include "estimate/Un_DataExport.h"
#include "estimate/Un_EstDBF.h"
#include "estimate/Un_EstTXT.h"
#include "platform/CodePages.h"
#include "support/EstimateLookupsDouble.h"
#include "support/EstimateTestSupport.h"

namespace estimate {
namespace {

using test::TLookupsDouble;

// Debian's python3 with python3-dbfread, the independent reader; it takes
// the texts' code page from the file's language driver byte.
std::string Dbf(const std::string& file, const std::string& body) {
  const std::string script = file + ".py";
  test::WriteText(script, "import sys, dbfread\nt = dbfread.DBF(sys.argv[1])\n" + body + "\n");
  std::string out;
  // Standard error is joined to the output, so a Python traceback lands in the compared string and
  // shows in the failed expectation.
  if (FILE* p = ::popen(("/usr/bin/python3 '" + script + "' '" + file + "' 2>&1").c_str(), "r")) {
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p))
      out.append(buf, n);
    ::pclose(p);
  }
  std::filesystem::remove(script);
  return out;
}

// Gives each field as name:type, width and decimals, then the header length, record length and
// record count. The lengths follow from the fields: 11 fields make a header of 32 + 11 * 32 + 1 =
// 385 bytes, and a record is the sum of the widths plus one deletion flag byte.
const char* const Fields = "print(' '.join('%s:%s%d.%d' % (f.name, f.type, f.length, f.decimal_count) for f in "
                           "t.fields))\nprint(t.header.headerlen, t.header.recordlen, len(t))";

class EstDBF : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id in the path keeps test programs running side by side from removing each
    // other's files.
    Dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "estimate-dbf" / std::to_string(::getpid());
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  std::string File(const std::string& name) const { return (Dir / name).string(); }
  TEstimate& E() { return *L.EstimateCurrent(); }
  // The material must be registered in D beforehand. The line is moved into the current estimate,
  // and the reference returned is to the object the list now holds.
  TEstimateMaterial& Mat(const std::string& name, double calc) {
    auto m = L.GetEstimateMaterial(name, "", 0);
    m->SetCountByCalcul(calc);
    return static_cast<TEstimateMaterial&>(E().ListObjectMat().Add(std::move(m)));
  }
  // Takes the estimate as an argument so that a project test can fill several. The group name
  // matters there, because the project export orders its rows by group.
  TEstimateOperation& Opr(TEstimate& e, const std::string& name, double calc, const std::string& group) {
    auto o = L.GetEstimateOperation(name, 0);
    o->SetCountByCalcul(calc);
    o->SetParentGroupName(group);
    return static_cast<TEstimateOperation&>(e.ListObjectOpr().Add(std::move(o)));
  }

  std::filesystem::path Dir;
  // Declared before L, which keeps its address: members are built in this order and destroyed in
  // reverse, so D outlives the list that uses it.
  TLookupsDouble D;
  TListEstimate L{&D};
  TOptionEstimate Options;
  orv::test::TNotingPresenter Presenter;
};

TEST_F(EstDBF, OperationsTableFieldsFollowTheShownColumnsAndTheDigits) {
  Options.SetDigitsPrice(3);
  Options.SetDigitsCount(2);
  D.AddOperation(40, 5, "Сверление", 10, 1).SetClasses("O1 ");
  Opr(E(), "Сверление", 3.456, "Работы");
  E().CalculateEstimate();
  const std::string f = File("oper.dbf");
  ASSERT_TRUE(TEstimateHelperDBF::SaveTableOperationToFileDBF(E(), "O0", f, Options));
  // Widths grow with the digits set: prices have 14 places, a point and the decimals (14 + 1 + 3 =
  // 18), counts have 6 places (6 + 1 + 2 = 9). The value is rounded to the same digits, 3.456 to
  // 3.46.
  EXPECT_EQ(Dbf(f, std::string(Fields) + "\nr = list(t)[0]\nprint(r['NAME'], r['KOLPROD'])"),
            "NAME:C150.0 EDIZ:C10.0 OUTNORM:N9.2 KOLPROD:N9.2 KOLORDER:N9.2 TRUDPROD:N9.2 TRUDORDER:N9.2 "
            "PRICENORM:N18.3 PRICEPROD:N18.3 PRICEORDER:N18.3 NOTE:C150.0\n"
            "385 410 1\n"
            "Сверление 3.46\n");
  // An empty class filter lists nothing: the file holds its fields only.
  ASSERT_TRUE(TEstimateHelperDBF::SaveTableOperationToFileDBF(E(), "", f, Options));
  EXPECT_EQ(Dbf(f, "print(len(t), len(t.fields))"), "0 11\n");
}

TEST_F(EstDBF, MaterialsWithoutQuantityAreLeftOutAndHiddenColumnsGiveNoField) {
  D.AddMaterial(1, 3, "Плита", "П-1", 10).SetClasses("M2 ");
  D.AddMaterial(2, 3, "Кромка", "К-1", 5).SetClasses("M2 ");
  Mat("Плита", 1.5);
  // Zero quantity: this material must give no row, which is why one row is expected from two
  // lines.
  Mat("Кромка", 0);
  E().CalculateEstimate();
  Options.ColumnsOutMat().SetVisible(TColumnType::ctNote, false);
  Options.ColumnsOutMat().SetVisible(TColumnType::ctCoef, false);
  TExportData data;
  data.DataTableMaterial(E(), "M2", Options);
  EXPECT_EQ(data.CountRow(), 1);
  // Hiding a column keeps its header in the table and takes it out of the visible count, hence 11
  // headers and 9 visible. The DBF gets the visible nine.
  EXPECT_EQ(data.CountHeaders(), 11);
  EXPECT_EQ(data.CountVisible(), 9);
  data.First();
  EXPECT_EQ(data.GetColumn(GroupIDKey), "0");
  // 1.5 at a price of 10 is 15. The order sum is the same because the order count has not been
  // set.
  EXPECT_EQ(data.GetColumn(data.IndexOfColumnType(TColumnType::ctPriceProduct)), "15");
  EXPECT_EQ(data.Summary().at(data.IndexOfColumnType(TColumnType::ctPriceOrder)), "15");
  const std::string f = File("mat.dbf");
  ASSERT_TRUE(TEstimateHelperDBF::SaveTableMaterialToFileDBF(E(), "M2", f, Options));
  EXPECT_EQ(Dbf(f, std::string(Fields) + "\nprint([(r['CODE'], r['PRICE']) for r in t])"),
            "CODE:C150.0 NAME:C150.0 EDIZ:C10.0 CALCKOL:N13.6 KOLPROD:N13.6 KOLORDER:N13.6 PRICE:N17.2 "
            "PRICEPROD:N17.2 PRICEORDER:N17.2\n"
            "321 401 1\n"
            "[('П-1', 10.0)]\n");
}

TEST_F(EstDBF, AValueThatDoesNotFitItsFieldEndsTheExportWithAnError) {
  // With two decimals the price field is 17 wide and leaves 14 places before the point; 1e14 has
  // 15 digits, one too many.
  D.AddOperation(40, 5, "Сборка", 1e14, 1);
  TEstimateOperation& line = Opr(E(), "Сборка", 1, "Работы");
  E().CalculateEstimate();
  const std::string f = File("big.dbf");
  EXPECT_FALSE(TEstimateHelperDBF::SaveTableOperationToFileDBF(E(), "O0", f, Options));
  EXPECT_EQ(Presenter.Shown, std::vector<std::string>{"Значение 100000000000000 не помещается в поле PRICENORM"});
  // A failed export must leave no partly written file behind.
  EXPECT_FALSE(std::filesystem::exists(f));
  // 13 digits before the point and a sign: 14 places before it.
  line.BaseOperation()->SetPrice(9999999999999.99);
  line.Reprice();
  E().CalculateEstimate();
  EXPECT_TRUE(TEstimateHelperDBF::SaveTableOperationToFileDBF(E(), "O0", f, Options)) << Presenter.Shown.back();
  EXPECT_EQ(Dbf(f, "print(list(t)[0]['PRICENORM'])"), "9999999999999.99\n");
}

// An ordinary kitchen order of over a million exports, its names read back
// in the code page the file names.
TEST_F(EstDBF, AnOrderOfAMillionExportsAndItsFileNamesItsCodePage) {
  D.AddMaterial(1, 3, "Фасад МДФ", "Ф-1", 1083254.40).SetClasses("M2 ");
  Mat("Фасад МДФ", 1);
  E().CalculateEstimate();
  const std::string f = File("kitchen.dbf");
  ASSERT_TRUE(TEstimateHelperDBF::SaveTableMaterialToFileDBF(E(), "M2", f, Options))
      << (Presenter.Shown.empty() ? "" : Presenter.Shown.back());
  EXPECT_EQ(Dbf(f, "r = list(t)[0]\nprint(hex(t.header.language_driver), t.encoding, r['NAME'], r['PRICEORDER'])"),
            "0x26 cp866 Фасад МДФ 1083254.4\n");
  const std::string bytes = test::ReadText(f);
  // Guards the read of index 29 below, which needs at least 30 bytes.
  ASSERT_GT(bytes.size(), 29u);
  EXPECT_EQ(uint8_t(bytes[29]), 0x26);
}

TEST_F(EstDBF, ProjectOperationsAreTheEstimatesInOrderEachByGroup) {
  Options.SetDigitsCount(2);
  for (const char* n : {"Сверлить", "Кромить", "Пилить"})
    D.AddOperation(static_cast<int32_t>(D.Operations.size()) + 1, 5, n, 1, 0.5);
  TEstimate& p1 = L.AddNewEstimate();
  p1.SetProductArticle("П1");
  p1.SetOrderCount(2);
  // The calculated count is 0, so the exported quantity comes from the hand count alone: 1.234 at
  // two digits is 1.23.
  Opr(p1, "Сверлить", 0, "Сверление").SetCountHand(1.234);
  Opr(p1, "Кромить", 0, "Кромление").SetCountHand(2);
  TEstimate& p2 = L.AddNewEstimate();
  p2.SetProductArticle("П2");
  Opr(p2, "Пилить", 0, "Раскрой").SetCountHand(3);
  const std::string f = File("proj.dbf");
  ASSERT_TRUE(TEstimateHelperDBF::SaveTableOperationToFileDBF(L, f, Options));
  // Within the first product the group Кромление sorts before Сверление, so the line added second
  // comes out first; the second product follows whole. KOL stays the quantity of one product and
  // is not multiplied by KOLPOZ, which is 2 for the first product.
  EXPECT_EQ(Dbf(f, std::string(Fields) + "\nfor r in t: print(r['POZ'], r['KOLPOZ'], r['OPERATION'], r['KOL'])"),
            "POZ:C80.0 KOLPOZ:N5.0 OPERATION:C150.0 EDIZ:C10.0 KOL:N9.2 TRUD:N9.2 ARTICLE:C50.0\n"
            "257 314 3\n"
            "П1 2 Кромить 2.0\n"
            "П1 2 Сверлить 1.23\n"
            "П2 1 Пилить 3.0\n");
  // 257 bytes of header, three records of 314 and one closing byte: 257 + 942 + 1 = 1200.
  EXPECT_EQ(std::filesystem::file_size(f), 1200u);
}

TEST_F(EstDBF, TheOrderFilesHaveTheirFixedLayout) {
  Options.SetDigitsCount(2);
  const std::string order = File("order.dbf"), comp = File("comp.dbf");
  // Longer than the 40 places of CUSTID in the second file but whole in the first, so the two
  // widths can be told apart.
  const std::string longName(45, 'z');
  E().SetOrderName(longName);
  ASSERT_TRUE(TEstimateHelperDBF::SaveOrderToFilesDBF(E(), order, comp, Options));
  EXPECT_EQ(Dbf(order, "print(len(t), list(t)[0]['CUSTID'] == 'z' * 45, list(t)[0]['UNITNAME'])"), "1 True шт\n");
  EXPECT_EQ(Dbf(comp, "print(len(t))"), "0\n");
  // An estimate without materials gives a header of 257 bytes and the closing byte, with no
  // record.
  EXPECT_EQ(std::filesystem::file_size(comp), 258u);

  D.AddMaterial(7, 3, "Лак", "Л-7", 12.3456789);
  Mat("Лак", 1.23456);
  E().CalculateEstimate();
  ASSERT_TRUE(TEstimateHelperDBF::SaveOrderToFilesDBF(E(), order, comp, Options));
  const std::string bytes = test::ReadText(comp);
  ASSERT_GE(bytes.size(), 257u + 241u);
  // The first record starts right after the header. Its byte 0 is the deletion flag, so CUSTID
  // starts at 1.
  const std::string rec = bytes.substr(257, 241);
  EXPECT_EQ(rec.substr(1, 40), std::string(40, 'z')) << "CUSTID cut to 40";
  // The value is first rounded to the digits in Options, then written right-aligned with five
  // decimals: 1.23456 becomes 1.23 and then 1.23000. The price below goes the same way, 12.3456789
  // to 12.35000.
  EXPECT_EQ(rec.substr(161, 20), "             1.23000");
  EXPECT_EQ(rec.substr(201, 20), "            12.35000");

  // A folder that does not exist: the writer's message, and failure.
  EXPECT_FALSE(TEstimateHelperDBF::SaveOrderToFilesDBF(E(), File("none/o.dbf"), comp, Options));
  EXPECT_EQ(Presenter.Shown, std::vector<std::string>{"Недопустимое имя файла"});
}

TEST(ExportData, CellsAreWrittenOnceAndPairsAreFoundEitherWay) {
  TExportData data;
  // Before Append there is no row to write to, so the value is dropped without an error.
  data.SetColumn(0, "lost"); // no current row
  EXPECT_EQ(data.GetColumn(0), "");
  data.Append();
  data.SetColumn(0, "a");
  // The first value written to a cell stays; a second write to it is ignored.
  data.SetColumn(0, "b");
  EXPECT_EQ(data.GetColumn(0), "a");
  EXPECT_EQ(data.CurrentRow(), 0);
  data.Next();
  EXPECT_TRUE(data.Eof());
  // 0.125 is exact in binary, so it is a true tie and shows the rounding rule free of
  // representation error.
  EXPECT_EQ(ExportNumberText(0.125, 2), "0.12") << "halves to the even neighbour";
  // Negative digits mean no rounding.
  EXPECT_EQ(ExportNumberText(1.1, -1), "1.1");
  EXPECT_DOUBLE_EQ(ExportTextNumber("3,5"), 3.5);
  // Text that is no number reads as 0 and does not throw.
  EXPECT_EQ(ExportTextNumber("x"), 0);
}

} // namespace
} // namespace estimate

namespace estimate {
namespace {

TEST_F(EstDBF, TheTextExportIsTabbedCrLfWindows1251WithoutTitleOrTotals) {
  D.AddCosts(1, 2, "Доставка", "M0").SetClasses("S1 ");
  auto c = L.GetEstimateCosts("Доставка", 0);
  // The estimate is not calculated here, so both sums in the expected row are 0.
  E().ListObjectCost().Add(std::move(c));
  const std::string f = File("costs.txt");
  TEstimateHelperTXT::SaveTableCostsToFileTXT(E(), "S0", f, Options);
  const std::string bytes = test::ReadText(f);
  // Each row, the heading included, ends with a tab after its last column, before the line end.
  EXPECT_EQ(orv::AnsiToUtf8(bytes),
            "Наименование статьи затрат\tСтоимость в изделии\tСтоимость в заказе\tПримечание\t\r\n"
            "Доставка\t0\t0\t\t\r\n");
  ASSERT_GE(bytes.size(), 3u);
  // Checked on the raw bytes, so a mark placed before the heading text would also fail here.
  EXPECT_EQ(bytes.substr(0, 3), "\xCD\xE0\xE8");
  // Unlike the DBF helper, which returns false, this one lets the write error out as an exception.
  EXPECT_THROW(TEstimateHelperTXT::SaveTableCostsToFileTXT(E(), "S0", File("none/x.txt"), Options), orv::Exception);
}

} // namespace
} // namespace estimate
