/*
 * Checks the sheet tables that are filled from an estimate, without a real spreadsheet. Catalogue
 * entries are added to the lookups double, the estimate list turns them into items by name, and a
 * Fill function writes the items into a recording table. The tests then compare the ordered log of
 * calls or look at single cells. Rows 0 and 1 hold the column headings, so items and group rows
 * start at row 2. A Fill function returns false when no item belongs in the table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "estimate/Un_EstSheetTable.h"
#include "support/EstimateLookupsDouble.h"
#include "support/RecordingSheets.h"

namespace estimate {
namespace {

using test::TLookupsDouble;
using test::TRecordingTable;

// Column comes first, then row, the same order as in the logged SetCells and MergeCells calls. A
// cell that was not written reads as empty text.
std::string At(TRecordingTable& t, int32_t col, int32_t row) {
  return t.Cells[{col, row}];
}

class EstSheetTable : public ::testing::Test {
protected:
  TEstimate& E() { return *L.EstimateCurrent(); }
  // Each table gets a log of its own, so the calls made on one table do not show up in another's.
  orv::TIntf<TRecordingTable> NewTable() {
    return orv::MakeIntf<TRecordingTable>(std::make_shared<std::vector<std::string>>());
  }
  // L keeps working with the address of D, so D has to be declared first: it is then built before
  // L and destroyed after it.
  TLookupsDouble D;
  TListEstimate L{&D};
  TOptionEstimate Options;
};

TEST_F(EstSheetTable, CostTableSharesThePriceCaptionAndGroupsItsRows) {
  for (int i = 1; i <= 2; ++i) {
    // The items carry class 1 while the table below asks for S0; both still appear, because class
    // 0 takes items of other classes too.
    D.AddCosts(i, 3, "Статья " + std::to_string(i)).SetClasses("S1 ");
    auto c = L.GetEstimateCosts("Статья " + std::to_string(i), 0);
    // Both items get the same group id and name, so a single group row must stand above the two of
    // them.
    c->SetParentID_GR(3);
    c->SetParentGroupName("Накладные");
    E().ListObjectCost().Add(std::move(c));
  }
  auto t = NewTable();
  ASSERT_TRUE(FillCostsSheetTable(E(), *t.Get(), "Общая", "S0", Options));
  const std::vector<std::string>& log = *t->Log;
  // The whole log is compared, so an added, lost or reordered call fails the test. The price
  // caption is written once, in column 2, and merged over columns 2 and 3 of row 0, with its two
  // halves named in row 1; the other headings are merged downwards over both rows. The group name
  // takes row 2 over columns 1 to 4, the items take rows 3 and 4 with running numbers 1 and 2, and
  // the totals follow in row 5.
  const std::vector<std::string> expected = {"Caption(Расчет стоимости заказа на " + ShortDateText() + ")",
                                             "Caption(Таблица Общая)",
                                             "Header(Заказ=)",
                                             "Header(Изделие=)",
                                             "Header(Заказчик=)",
                                             "Header(Количество изделий в заказе=1)",
                                             "SetColCount(5)",
                                             "SetCells(0,0,\"№\")",
                                             "MergeCells(0,0,0,1,5)",
                                             "SetCells(1,0,\"Наименование статьи затрат\")",
                                             "MergeCells(1,0,1,1,5)",
                                             "SetCells(2,0,\"Стоимость\")",
                                             "SetCells(2,1,\"в изделии\")",
                                             "SetCells(3,1,\"в заказе\")",
                                             "MergeCells(2,0,3,0,0)",
                                             "SetCells(4,0,\"Примечание\")",
                                             "MergeCells(4,0,4,1,5)",
                                             "SetCells(1,2,\"Накладные\")",
                                             "MergeCells(1,2,4,2,5)",
                                             "SetCells(0,3,\"1\")",
                                             "SetCells(1,3,\"Статья 1\")",
                                             "SetCells(2,3,\"0\")",
                                             "SetCells(3,3,\"0\")",
                                             "SetCells(4,3,\"\")",
                                             "SetCells(0,4,\"2\")",
                                             "SetCells(1,4,\"Статья 2\")",
                                             "SetCells(2,4,\"0\")",
                                             "SetCells(3,4,\"0\")",
                                             "SetCells(4,4,\"\")",
                                             "MergeCells(0,5,1,5,6)",
                                             "SetCells(0,5,\"Итого \")",
                                             "SetCells(2,5,\"0\")",
                                             "SetCells(3,5,\"0\")"};
  EXPECT_EQ(log, expected);
}

TEST_F(EstSheetTable, MaterialPairsAndAnEmptyTableWritesNothing) {
  D.AddMaterial(1, 3, "Плита", "П-1", 10).SetClasses("M2 ");
  auto m = L.GetEstimateMaterial("Плита", "", 0);
  m->SetCountByCalcul(2);
  E().ListObjectMat().Add(std::move(m));
  E().CalculateEstimate();
  auto empty = NewTable();
  // No item has class 7, so the function must find that out before its first write; otherwise
  // captions would stand over an empty table.
  EXPECT_FALSE(FillMaterialSheetTable(E(), *empty.Get(), "Общая", "M7", Options));
  EXPECT_TRUE(empty->Log->empty()) << "not even the captions";

  auto t = NewTable();
  ASSERT_TRUE(FillMaterialSheetTable(E(), *t.Get(), "", "M2", Options));
  // Counting from 0, the running number is column 0, the count pair 6 and 7, the price 8, the
  // price pair 9 and 10, and the note 11, which makes 12.
  EXPECT_EQ(t->Cols, 12);
  // Article, name, measure, calculated count, coefficient, then the count
  // pair from column 6, the price, the price pair, the note.
  EXPECT_EQ(At(*t.Get(), 6, 0), "Количество");
  EXPECT_EQ(At(*t.Get(), 6, 1), "в изделии");
  EXPECT_EQ(At(*t.Get(), 7, 1), "в заказе");
  // The caption of a merged pair is stored in its left cell alone.
  EXPECT_EQ(At(*t.Get(), 7, 0), "");
  // This heading is split over the two heading rows, one word in each.
  EXPECT_EQ(At(*t.Get(), 4, 0), "Расчетное");
  EXPECT_EQ(At(*t.Get(), 4, 1), "количество");
  EXPECT_EQ(At(*t.Get(), 0, 2), "1") << "the running number";
  EXPECT_EQ(At(*t.Get(), 1, 2), "П-1");
  EXPECT_EQ(At(*t.Get(), 0, 3), "Итого ");
  // Count 2 at price 10 gives 20. Column 10 is the right half of the price pair, the one for the
  // whole order.
  EXPECT_EQ(At(*t.Get(), 10, 3), "20");
  EXPECT_EQ(std::count(t->Log->begin(), t->Log->end(), "MergeCells(0,3,2,3,6)"), 1);
  EXPECT_EQ(std::count(t->Log->begin(), t->Log->end(), "MergeCells(6,0,7,0,0)"), 1);
  EXPECT_EQ(t->Log->front(), "Caption(Расчет стоимости материалов и комплектующих на " + ShortDateText() + ")");
  EXPECT_EQ((*t->Log)[1], "Header(Заказ=)") << "no form name, no table caption";
}

// The first operation gets no group and the second gets one, so the rows run: operation in 2,
// group name in 3, operation in 4.
TEST_F(EstSheetTable, PanelOperationsHaveSevenColumnsAndNoGroupRowForAnEmptyName) {
  D.AddOperation(1, 5, "Присадка", 1, 1);
  D.AddOperation(2, 6, "Кромкооблицовка", 1, 1);
  auto a = L.GetEstimateOperation("Присадка", 0);
  a->SetCountHand(2);
  E().ListObjectOpr().Add(std::move(a));
  auto b = L.GetEstimateOperation("Кромкооблицовка", 0);
  b->SetParentID_GR(6);
  b->SetParentGroupName("Кромление");
  b->SetCountHand(1.5);
  E().ListObjectOpr().Add(std::move(b));
  // In a panel table the customer name serves as the panel's name in the caption, and the order
  // count as the number of parts.
  E().SetCustomerName("Боковина");
  E().SetOrderCount(4);
  auto t = NewTable();
  ASSERT_TRUE(FillPanelOperationsSheetTable(E(), *t.Get(), Options));
  const std::vector<std::string>& log = *t->Log;
  // Stops the test here if the log is too short, since entries up to index 4 are read next.
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[0], "Caption(Список операций для панели Боковина)");
  EXPECT_EQ(log[1], "Header(Заказ=)");
  EXPECT_EQ(log[3], "Header(Количество деталей=4)");
  EXPECT_EQ(log[4], "SetColCount(7)");
  EXPECT_EQ(At(*t.Get(), 0, 2), "1");
  EXPECT_EQ(At(*t.Get(), 1, 2), "Присадка");
  // The hand-set count is shown per part, so it stays 2 although four parts are ordered.
  EXPECT_EQ(At(*t.Get(), 3, 2), "2");
  EXPECT_EQ(At(*t.Get(), 1, 3), "Кромление");
  // The group name spans columns 1 to 6, up to the last of the seven.
  EXPECT_EQ(std::count(log.begin(), log.end(), "MergeCells(1,3,6,3,5)"), 1);
  // The running number counts operations and skips the group row, so row 4 has number 2.
  EXPECT_EQ(At(*t.Get(), 0, 4), "2");
  EXPECT_EQ(At(*t.Get(), 1, 4), "Кромкооблицовка");
  EXPECT_EQ(At(*t.Get(), 3, 0), "Объем");
  EXPECT_EQ(At(*t.Get(), 3, 1), "(1 дет.)");
  // Two heading rows, two operations and one group row make 5, so no totals row follows.
  EXPECT_EQ(t->Rows, 5);

  // A new estimate holds no operations, so there is nothing to fill in.
  TEstimate& none = L.AddNewEstimate();
  auto u = NewTable();
  EXPECT_FALSE(FillPanelOperationsSheetTable(none, *u.Get(), Options));
}

} // namespace
} // namespace estimate
