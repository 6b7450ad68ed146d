/*
 * Checks the summary that gives one cost row per table, for one product and for the whole order,
 * and its export to text and XLS. The fixture holds two materials of different classes and three
 * tables whose class lists pick one of them, none, or both. Rows() computes the summary anew on
 * each call, so a changed option shows in the next result.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/FileTestSupport.h"
#include "estimate/Un_EstSummaryTab.h"
#include "platform/CodePages.h"
#include "support/EstimateLookupsDouble.h"

namespace estimate {
namespace {

class EstSummaryTab : public ::testing::Test {
protected:
  void SetUp() override {
    D.AddMaterial(1, 3, "A", "", 10.004).SetClasses("M2 ");
    D.Materials.back()->SetCoef(1);
    D.Materials.back()->SetModeRound(4);
    D.AddMaterial(2, 3, "B", "", 5).SetClasses("M3 ");
    D.Materials.back()->SetCoef(1);
    for (const char* n : {"A", "B"}) {
      auto m = L.GetEstimateMaterial(n, "", 0);
      m->SetCountByCalcul(1);
      E().ListObjectMat().Add(std::move(m));
    }
    E().SetOrderCount(3);
  }
  TEstimate& E() { return *L.EstimateCurrent(); }
  std::vector<TSummaryRow> Rows() { return SummaryByTables(Tables, E().ListObjectMat(), 3, Options); }
  test::TLookupsDouble D;
  TListEstimate L{&D};
  TOptionEstimate Options;
  // M7 matches neither material, yet its table must still yield a row with zero costs.
  std::vector<TSummaryTable> Tables{{"Плиты", "M2"}, {"Прочее", "M7"}, {"Все", "M0 M5"}};
};

bool operator==(const TSummaryRow& a, const TSummaryRow& b) {
  return a.Classes == b.Classes && a.Name == b.Name && a.Product == b.Product && a.Order == b.Order;
}

TEST_F(EstSummaryTab, EachTableSumsTheItemsOfItsClasses) {
  std::vector<TSummaryRow> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  // With 2 digits, 10.004 shows as 10, and the order as 3 * 10.004 = 30.012, so 30.01; multiplying
  // the already rounded 10 would give 30. The extra parentheses keep the commas in the braces from
  // splitting the macro's arguments.
  EXPECT_TRUE((rows[0] == TSummaryRow{"M2", "Плиты", "10", "30.01"})) << rows[0].Product << " " << rows[0].Order;
  EXPECT_TRUE((rows[1] == TSummaryRow{"M7", "Прочее", "0", "0"}));
  EXPECT_TRUE((rows[2] == TSummaryRow{"M0 M5", "Все", "15", "45.01"})) << "class 0 takes every item";
  // The order count of 3 is now rounded up to 4, and 4 * 10.004 = 40.016 shows as 40.02.
  Options.SetHasMatAftRound(true);
  EXPECT_EQ(Rows()[0].Order, "40.02") << "the rounded order price: 4 units of 10.004";
}

TEST_F(EstSummaryTab, ExportsWriteTheShownColumns) {
  const std::string dir = orv::test::FreshTestDir("estimate/summary");
  // With false the product cost column is left out. The file is in the ANSI code page, hence the
  // conversion before comparing; each field, the last one too, ends with a tab.
  SaveSummaryToTXT(Rows(), false, dir + "/s.txt");
  EXPECT_EQ(orv::AnsiToUtf8(orv::test::ReadText(dir + "/s.txt")),
            "Входящие классы\tНаименование таблицы\tСтоимость в заказе\t\r\n"
            "M2\tПлиты\t30.01\t\r\nM7\tПрочее\t0\t\r\nM0 M5\tВсе\t45.01\t\r\n");
  SaveSummaryToXLS(Rows(), true, dir + "/s.xls");
  const std::string script = dir + "/read.py";
  orv::test::WriteText(script, "import sys, xlrd\ns = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                               "print(s.name, s.nrows, s.ncols, s.cell(1, 3).value, s.cell(3, 1).value)\n");
  // With true there are four columns, and the heading plus three tables make four rows.
  EXPECT_EQ(orv::test::RunCommand("/usr/bin/python3 " + script + " " + dir + "/s.xls 2>&1"),
            "Сводная стоимость 4 4 30.01 Все\n");
}

} // namespace
} // namespace estimate
