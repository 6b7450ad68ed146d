/*
 * Exercises the work objects behind the price tables of materials, costs and operations. A test
 * fills an estimate from the lookups double and hands it to a work object with Options, the output
 * tables and a settings path. Rows show the part of the estimate that the current table or tree
 * node selects, but edits and deletions go into the estimate itself; Finish(true) keeps them and
 * Finish(false) takes them back. Sort, tree mode and columns pass to a later object through
 * SaveSettings and LoadSettings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/FileTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "estimate/Un_EstPriceMat.h"
#include "platform/DateTime.h"
#include "support/EstimateLookupsDouble.h"

namespace estimate {
namespace {

// Sets the kind, identifier, group and count of an attendant; the remaining fields keep their
// defaults.
TAttendantRow Row(int32_t type, int32_t id, int32_t gr, double count) {
  TAttendantRow r;
  r.TypeData = type;
  r.ID = id;
  r.ID_GR = gr;
  r.Count = count;
  return r;
}

class EstPriceMat : public ::testing::Test {
protected:
  // The calls on Materials.back() apply to the material added last, so they must stay directly
  // after its AddMaterial.
  void SetUp() override {
    Dir = orv::test::FreshTestDir("estimate/pricemat");
    D.AddMaterial(10, 3, "Фасад", "Ф-1", 100).SetCoef(1);
    D.Materials.back()->SetClasses("M2 ");
    D.AddMaterial(20, 4, "Клей", "", 2).SetCoef(1);
    D.Materials.back()->SetMeasure("кг");
    D.Materials.back()->SetClasses("M3 ");
    // One unit of the facade, material 10, brings 0.1 of the glue, material 20.
    D.AddAttendant(1, 10, Row(1, 20, 4, 0.1));
  }
  TEstimate& E() { return *L.EstimateCurrent(); }
  // The hand count is added to the calculated one, so 5 and 2 make a quantity of 7.
  TEstimateObject& Line(const std::string& name, double calc, double hand = 0) {
    auto m = L.GetEstimateMaterial(name, "", 0);
    m->SetCountByCalcul(calc);
    m->SetCountHand(hand);
    return E().ListObjectMat().Add(std::move(m));
  }
  // The last field is the class filter: M0 takes both materials, M3 the glue alone.
  std::vector<TTableOutForm> Tables() const { return {{1, 1, "Общая", "Общая", "M0 "}, {2, 1, "Клеи", "К", "M3 "}}; }

  std::string Dir;
  // Answers yes to questions, so the deletions below go through, and keeps the texts in Shown.
  orv::test::TNotingPresenter Presenter{orv::mrYes};
  // Must stay before L, which holds its address and is destroyed first.
  test::TLookupsDouble D;
  TListEstimate L{&D};
  TOptionEstimate Options;
};

// The rows' names in their order.
std::vector<std::string> Names(const TPriceMatWork& w) {
  std::vector<std::string> names;
  for (const TPriceMatRow& r : w.Rows())
    names.push_back(r.Name);
  return names;
}

TEST_F(EstPriceMat, AKeptSortIsAppliedAgainOnEveryFillAndAfterTheSettings) {
  Line("Фасад", 1);
  Line("Клей", 3);
  E().CalculateEstimate();
  const std::string settings = Dir + "/EstimateSettings.xml";
  {
    TPriceMatWork w(L, Options, Tables(), settings);
    ASSERT_EQ(Names(w), (std::vector<std::string>{"Фасад", "Клей"}));
    // The second argument is the order: 1 ascending, 2 descending, 0 none. The counts are 1 and 3,
    // so descending puts the glue first.
    w.SortRows(4, 2); // the calculated count, descending
    EXPECT_EQ(Names(w), (std::vector<std::string>{"Клей", "Фасад"}));
    w.SortRows(4, 1);
    EXPECT_EQ(Names(w), (std::vector<std::string>{"Фасад", "Клей"}));
    w.SortRows(2, 1); // by name (text)
    EXPECT_EQ(Names(w), (std::vector<std::string>{"Клей", "Фасад"}));
    // Changing the table and back fills the rows twice; the sort has to be applied anew by the
    // fill.
    w.SetCurrentTable(1);
    w.SetCurrentTable(0); // a new fill keeps the sort
    EXPECT_EQ(Names(w), (std::vector<std::string>{"Клей", "Фасад"}));
    w.SortRows(2, 0); // no sort: the list order again
    EXPECT_EQ(Names(w), (std::vector<std::string>{"Фасад", "Клей"}));
    // Removing the sort also resets the column to -1, so the state cannot name a column that is
    // not sorted.
    EXPECT_EQ(w.SortColumnIndex, -1);
    w.SortRows(2, 2);
    w.SaveSettings();
  }
  TPriceMatWork w(L, Options, Tables(), settings);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"Фасад", "Клей"}));
  w.LoadSettings();
  EXPECT_EQ(Names(w), (std::vector<std::string>{"Фасад", "Клей"})) << "descending by name";
  // Descending by name equals the plain list order for these two rows, so the column and order
  // fields are what prove that the settings were read.
  EXPECT_EQ(w.SortColumnIndex, 2);
  EXPECT_EQ(w.SortOrder, 2);
  w.SortRows(2, 1);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"Клей", "Фасад"}));
}

TEST_F(EstPriceMat, TablesReadAgainKeepTheCurrentOneByName) {
  Line("Фасад", 1);
  Line("Клей", 3);
  E().CalculateEstimate();
  TPriceMatWork w(L, Options, Tables(), Dir + "/s.xml");
  w.SetCurrentTable(1);
  ASSERT_EQ(Names(w), (std::vector<std::string>{"Клей"}));
  // A table put before it, and "Клеи" now covering the facades too.
  w.SetTables({{3, 1, "Новая", "Н", "M9 "}, {1, 1, "Общая", "Общая", "M0 "}, {2, 1, "Клеи", "К", "M2 M3 "}});
  EXPECT_EQ(w.CurrentTable(), 2);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"Фасад", "Клей"}));
  // The current table gone: the first one.
  w.SetTables({{3, 1, "Новая", "Н", "M9 "}});
  EXPECT_EQ(w.CurrentTable(), 0);
  EXPECT_TRUE(Names(w).empty());
  // With no tables at all the name is empty and the call must not fail.
  w.SetTables({});
  EXPECT_EQ(w.TableName(), "");
}

TEST_F(EstPriceMat, InTreeModeTheFocusedNodeIsTheTable) {
  Line("Фасад", 1);
  Line("Клей", 3);
  E().CalculateEstimate();
  TPriceMatWork w(L, Options, Tables(), Dir + "/s.xml");
  // A group joining both classes, and a table named as a list item.
  w.SetTree({{1, 0, "Все", "M2 M3 "}, {2, 1, "Клеи", "M3 "}, {3, 1, "Фасады", "M2 "}});
  w.SetCurrentTable(1);
  w.SetCurrentNode(2); // tab mode: the node is not yet the table
  EXPECT_EQ(Names(w), (std::vector<std::string>{"Клей"}));
  w.SetModeTree(true);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"Фасад"}));
  EXPECT_EQ(w.TableName(), "Фасады");
  EXPECT_EQ(w.TableAbbreviat(), "") << "no table of that name";
  w.SetCurrentNode(1);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"Клей"}));
  EXPECT_EQ(w.TableAbbreviat(), "К");
  EXPECT_EQ(w.ExportName(), ".000_Расчет стоимости материалов_Клеи");
  // The joining node carries both classes itself, so it shows both materials.
  w.SetCurrentNode(0);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"Фасад", "Клей"}));
  w.SetCurrentNode(7); // out of range: kept
  EXPECT_EQ(w.CurrentNode(), 0);
  // The tab chosen before tree mode was kept all along and takes effect again.
  w.SetModeTree(false); // the tab again
  EXPECT_EQ(Names(w), (std::vector<std::string>{"Клей"}));
  w.SetModeTree(true);
  w.SaveSettings();

  // The mode read back fills by the focused node.
  TPriceMatWork next(L, Options, Tables(), Dir + "/s.xml");
  // The tree and the focused node are set by the caller; the settings bring back the mode, and
  // loading it refills the rows.
  next.SetTree(w.Tree());
  next.SetCurrentNode(2);
  next.LoadSettings();
  EXPECT_TRUE(next.ModeTree);
  EXPECT_EQ(Names(next), (std::vector<std::string>{"Фасад"}));

  // Tree mode with no nodes shows no rows and does not fall back to the tabs.
  w.SetTree({});
  w.SetModeTree(true);
  EXPECT_TRUE(Names(w).empty());
  EXPECT_EQ(w.TableName(), "");
}

TEST_F(EstPriceMat, TheRequestFileHasItsFixedLayout) {
  Line("Клей", 0.25);
  E().CalculateEstimate();
  TPriceMatWork w(L, Options, Tables(), Dir + "/EstimateSettings.xml");
  w.SetCurrentTable(1);
  ASSERT_EQ(w.Rows().size(), 1u);
  const std::string file = Dir + "/r.zkz";
  w.WriteRequest(file, orv::EncodeDate(2025, 3, 5));
  const std::string b = orv::test::ReadText(file);
  // The head takes 532 bytes: the title, two dates from 512 and the row count at 528. One row
  // takes 776: article, name and unit of 256 each and a quantity of 8. Together 1308.
  ASSERT_EQ(b.size(), 1308u);
  // The length is passed because the bytes start with zeros, at which a plain C string would end.
  const std::string date("\x00\x00\x00\x00\x20\x53\xE6\x40", 8);
  EXPECT_EQ(b.substr(512, 8), date);
  EXPECT_EQ(b.substr(520, 8), date);
  EXPECT_EQ(b.substr(528, 4), std::string("\x01\x00\x00\x00", 4));
  EXPECT_EQ(b.substr(532, 256), std::string(256, '\0')) << "an empty article";
  EXPECT_EQ(b.substr(788, 8), std::string("\x00\x00\x00\x00\x00\x00\xD0\x3F", 8));
  // A text field starts with its length in one byte, followed by the characters in Windows-1251.
  EXPECT_EQ(b.substr(796, 5), "\x04\xCA\xEB\xE5\xE9");
  EXPECT_EQ(b.substr(1052, 3), "\x02\xEA\xE3");
  EXPECT_EQ(b[0], 47) << "the title's length";
  const std::string script = file + ".py";
  // Reads the count, quantity and name once more by offset in Python, independently of the byte
  // strings above.
  orv::test::WriteText(script, "import sys, struct\nb = open(sys.argv[1], 'rb').read()\n"
                               "n = struct.unpack_from('<i', b, 528)[0]\n"
                               "print(n, struct.unpack_from('<d', b, 532 + 256)[0], b[797:801].decode('cp1251'))\n");
  EXPECT_EQ(orv::test::RunCommand("/usr/bin/python3 '" + script + "' '" + file + "'"), "1 0.25 Клей\n");
}

TEST_F(EstPriceMat, TheExportNameCarriesTheArticleWhenThereIsOne) {
  Line("Фасад", 1);
  E().SetProductName("Тумба");
  E().SetProductArticle("Т-2");
  std::vector<TTableOutForm> tables = {{5, 1, "Кромки", "Кр", "M0 "}};
  TPriceMatWork w(L, Options, tables, Dir + "/s.xml");
  EXPECT_EQ(w.ExportName(), "Тумба(Т-2).000_Расчет стоимости материалов_Кромки");
  // The name is built at the call, so the emptied article is seen without a new work object, and
  // its brackets go too.
  E().SetProductArticle("");
  EXPECT_EQ(w.ExportName(), "Тумба.000_Расчет стоимости материалов_Кромки");
}

TEST_F(EstPriceMat, TheUnitedEstimateHidesTheProductColumnsUntilTheSettingsShowThem) {
  Line("Фасад", 1);
  // A second estimate makes the list a project. Estimate 0 is then the united one, with its
  // product columns hidden.
  L.AddNewEstimate();
  L.SetEstimateCurrent(0);
  const std::string settings = Dir + "/EstimateSettings.xml";
  {
    TPriceMatWork w(L, Options, Tables(), settings);
    EXPECT_FALSE(w.IsNoUnited());
    EXPECT_FALSE(w.ColumnShown(TColumnType::ctCountProduct));
    EXPECT_FALSE(w.ColumnShown(TColumnType::ctPriceProduct));
    EXPECT_TRUE(w.ColumnShown(TColumnType::ctPriceOrder));
    w.SaveSettings();
  }
  TPriceMatWork w(L, Options, Tables(), settings);
  w.LoadSettings();
  // Loading shows the columns again although they were hidden when the settings were saved: the
  // hiding belongs to the united view and is not stored. The product group stays hidden even so.
  EXPECT_TRUE(w.ColumnShown(TColumnType::ctCountProduct));
  EXPECT_TRUE(w.ColumnShown(TColumnType::ctPriceProduct));
  EXPECT_FALSE(w.ProductGroupShown());
  // Estimate 1 is a single product, and with no settings file its product columns are shown from
  // the start.
  L.SetEstimateCurrent(1);
  TPriceMatWork second(L, Options, Tables(), Dir + "/none.xml");
  EXPECT_TRUE(second.IsNoUnited());
  EXPECT_TRUE(second.ColumnShown(TColumnType::ctPriceProduct));
}

TEST_F(EstPriceMat, HandQuantitiesDeletionAndCancelGiveTheEstimateBack) {
  Line("Фасад", 5, 2);
  E().SetCorrectAttendant();
  E().FillDataListMatOper();
  E().CalculateEstimate();
  // The facade counts 5 + 2 = 7, and 7 * 0.1 gives 0.7 of glue.
  ASSERT_NEAR(E().GetMaterialByName("Клей", "")->CountTotal(), 0.7, 1e-12);
  TPriceMatWork w(L, Options, Tables(), Dir + "/s.xml");
  EXPECT_EQ(w.Rows().size(), 2u);
  // The difference of 5e-8 is too small to count as a change, so the old value is returned and the
  // edit flag stays clear.
  EXPECT_EQ(w.SetHandCount(10, "2.00000005"), 2);
  EXPECT_FALSE(w.ModeEdit()) << "below 1e-7";
  // Text that is no number returns 0 and leaves the stored count at 2, as checked below.
  EXPECT_EQ(w.SetHandCount(10, "abc"), 0);
  EXPECT_FALSE(w.ModeEdit());
  EXPECT_NEAR(E().GetMaterialByName("Фасад", "")->CountHand(), 2, 1e-12);
  w.SetNote(10, "кромить");
  EXPECT_FALSE(w.ModeEdit()) << "a note is no edit";
  ASSERT_TRUE(w.DeleteMaterial(10));
  EXPECT_EQ(Presenter.Shown.back(), "Удалить материал \"Фасад\"?");
  EXPECT_EQ(E().GetMaterialByName("Фасад", ""), nullptr);
  EXPECT_EQ(E().GetMaterialByName("Клей", ""), nullptr) << "the glue went with it";
  EXPECT_TRUE(w.ModeEdit());
  // Cancel must bring back both parts of the quantity, the basic flag and the attendant glue, not
  // just the deleted line.
  EXPECT_FALSE(w.Finish(false));
  const TEstimateObject* front = E().GetMaterialByName("Фасад", "");
  ASSERT_NE(front, nullptr);
  EXPECT_NEAR(front->CountByCalcul(), 5, 1e-12);
  EXPECT_NEAR(front->CountHand(), 2, 1e-12);
  EXPECT_TRUE(front->IsBasic());
  ASSERT_NE(E().GetMaterialByName("Клей", ""), nullptr);
  EXPECT_NEAR(E().GetMaterialByName("Клей", "")->CountTotal(), 0.7, 1e-12);
}

TEST_F(EstPriceMat, SumsOfTheTableAndOfTheEstimate) {
  Line("Фасад", 1);
  Line("Клей", 2);
  E().SetOrderCount(2);
  E().CalculateEstimate();
  TPriceMatWork w(L, Options, Tables(), Dir + "/s.xml");
  // The table sums cover the glue, 2 * 2 = 4; the totals cover the whole estimate, 100 + 4 = 104.
  // The order count of 2 doubles both, to 8 and 208.
  w.SetCurrentTable(1);
  EXPECT_EQ(w.TableProduct(), "4");
  EXPECT_EQ(w.TotalProduct(), "104");
  EXPECT_EQ(w.TableOrder(), "8");
  EXPECT_EQ(w.TotalOrder(), "208");
  std::vector<TTableOutForm> none = {{7, 1, "Пусто", "П", "M9 "}};
  TPriceMatWork empty(L, Options, none, Dir + "/s.xml");
  // A table that selects nothing sums to 0, while the total of the estimate stays.
  EXPECT_FALSE(empty.HasRows());
  EXPECT_EQ(empty.TableProduct(), "0");
  EXPECT_EQ(empty.TotalProduct(), "104");
  EXPECT_FALSE(empty.PrintTable(true)) << "no sheet maker";
  EXPECT_FALSE(w.ExportXLS(Dir + "/none/x.xls")) << "a workbook not written is reported";
  EXPECT_FALSE(Presenter.Shown.empty());
}

} // namespace
} // namespace estimate

namespace estimate {
namespace {

TEST_F(EstPriceMat, ZeroAttendantsAreShownButNeverExported) {
  D.AddMaterial(21, 4, "Лак", "", 3).SetCoef(1);
  // With a count of 0 the varnish becomes an attendant line of zero quantity.
  D.AddAttendant(1, 10, Row(1, 21, 4, 0));
  Line("Фасад", 5);
  E().SetCorrectAttendant();
  E().FillDataListMatOper();
  E().CalculateEstimate();
  TPriceMatWork w(L, Options, Tables(), Dir + "/s.xml");
  const auto names = [&] {
    std::vector<std::string> out;
    for (const TPriceMatRow& r : w.Rows())
      out.push_back(r.Name);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Фасад", "Клей"}));
  w.SetShowNullAttendant(true);
  EXPECT_EQ(names(), (std::vector<std::string>{"Фасад", "Клей", "Лак"}));
  const std::string f = Dir + "/m.dbf";
  // The zero line is shown at this moment, yet the file must not contain it.
  ASSERT_TRUE(w.ExportDBF(f));
  EXPECT_EQ(orv::test::RunCommand("/usr/bin/python3 -c \"import dbfread; print([r['NAME'] for r in "
                                  "dbfread.DBF('" +
                                  f + "', encoding='cp866')])\""),
            "['Клей', 'Фасад']\n");
  // The export sorts the estimate's list by name.
  EXPECT_EQ(names(), (std::vector<std::string>{"Клей", "Фасад", "Лак"})) << "shown again after the export";
  w.SetShowNullAttendant(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"Клей", "Фасад"}));
}

} // namespace
} // namespace estimate

namespace estimate {
namespace {

class EstPriceCost : public EstPriceMat {
protected:
  void SetUp() override {
    // The base fixture runs first, since its material is used here. The cost items must be in D
    // before LoadFromBaseCosts reads them, and the calculation comes last because the cost
    // formulas take the materials' sum.
    EstPriceMat::SetUp();
    D.AddCosts(1, 2, "Доставка", "M0").SetClasses("S1 ");
    D.AddCosts(2, 2, "Монтаж", "M0*0,5").SetClasses("S1 ");
    Line("Фасад", 1);
    E().SetProductName("Шкаф");
    L.LoadFromBaseCosts();
    E().FillDataListCost(L);
    E().CalculateEstimate();
  }
  std::vector<TTableOutForm> CostTables() const { return {{3, 3, "Общая", "Общая", "S0 "}}; }
};

TEST_F(EstPriceCost, CancelGivesBackTheCostListOnlyAndDeletionKeepsTheOtherCosts) {
  ASSERT_EQ(E().ListObjectCost().Count(), 2);
  // The address is kept to show later that cancel did not replace the material list by a copy.
  const TEstimateObject* mat = &E().ListObjectMat().Items(0);
  const double monthly = E().ListObjectCost().Items(1).PriceEstimate();
  {
    TPriceCostWork w(L, Options, CostTables(), Dir + "/EstimateSettings.xml");
    EXPECT_EQ(w.ExportName(), "Шкаф.000_Расчет стоимости_Общая");
    ASSERT_EQ(w.Rows().size(), 2u);
    ASSERT_TRUE(w.DeleteCost(1));
    EXPECT_EQ(Presenter.Shown.back(), "Удалить статью \"Доставка\"?");
    ASSERT_EQ(w.Rows().size(), 1u);
    // After the deletion the other cost has moved to index 0 with its price unchanged.
    EXPECT_DOUBLE_EQ(E().ListObjectCost().Items(0).PriceEstimate(), monthly) << "no recalculation";
    EXPECT_FALSE(w.Finish(false));
  }
  EXPECT_EQ(E().ListObjectCost().Count(), 2) << "the cost list is back";
  EXPECT_EQ(&E().ListObjectMat().Items(0), mat) << "the materials are the same objects";
  {
    TPriceCostWork w(L, Options, CostTables(), Dir + "/EstimateSettings.xml");
    ASSERT_TRUE(w.DeleteCost(2));
    EXPECT_TRUE(w.Finish(true));
  }
  EXPECT_EQ(E().ListObjectCost().Count(), 1);
}

TEST_F(EstPriceCost, TheWorkbookSheetAndTheSettingsNode) {
  const std::string settings = Dir + "/EstimateSettings.xml";
  // A foreign node is put in the file first; saving must keep it beside the new one.
  orv::test::WriteText(settings, "<Settings><Other><A>1</A></Other></Settings>");
  TPriceCostWork w(L, Options, CostTables(), settings);
  const std::string xls = Dir + "/c.xls";
  ASSERT_TRUE(w.ExportXLS(xls));
  const std::string script = Dir + "/r.py";
  orv::test::WriteText(script, "import sys, xlrd\nprint([s.name for s in xlrd.open_workbook(sys.argv[1]).sheets()])\n");
  EXPECT_EQ(orv::test::RunCommand("/usr/bin/python3 '" + script + "' '" + xls + "'"), "['Общая Зат']\n");
  // A named window value becomes a tag of its own in the saved node.
  w.WindowValues["FormWidth"] = 592;
  w.SaveSettings();
  EXPECT_EQ(orv::test::PyXml(settings, "print([c.tag for c in root], [c.tag for c in root.find('Table_PriceCosts')])"),
            "['Other', 'Table_PriceCosts'] ['FormWidth', 'ModeTree', 'Columns']\n");
  // Another kind of work object writes to its own node in the same file, with the sort and
  // zero-line settings that the cost node lacks.
  TPriceMatWork m(L, Options, Tables(), settings);
  m.SaveSettings();
  EXPECT_EQ(orv::test::PyXml(settings, "print([c.tag for c in root.find('Table_PriceMaterial')])"),
            "['SortColumnIndex', 'SortOrder', 'ModeTree', 'ModeAttNull', 'Columns']\n");
}

} // namespace
} // namespace estimate

namespace estimate {
namespace {

class EstPriceOpr : public EstPriceMat {
protected:
  // The operation must be added to D by the test itself, as the inherited SetUp registers
  // materials only. The parent number also makes the group name, so lines of one operation can be
  // told apart.
  TEstimateOperation& Opr(int32_t parent, double count) {
    auto o = L.GetEstimateOperation("Сборка", 0);
    o->SetCountByCalcul(count);
    o->SetParentID_GR(parent);
    o->SetParentGroupName("Г" + std::to_string(parent));
    return static_cast<TEstimateOperation&>(E().ListObjectOpr().Add(std::move(o)));
  }
  std::vector<TTableOutForm> OprTables() const { return {{2, 2, "Общая", "Общая", "O0 "}}; }
};

TEST_F(EstPriceOpr, LabourCellsUseTheCountDigitsAndItsFootersThePriceDigits) {
  D.AddOperation(7, 5, "Сборка", 10, 1).SetClasses("O1 ");
  Opr(12, 2.71828);
  E().CalculateEstimate();
  Options.SetDigitsPrice(1);
  Options.SetDigitsCount(3);
  TPriceOprWork w(L, Options, OprTables(), Dir + "/s.xml");
  ASSERT_EQ(w.Rows().size(), 1u);
  // The cell is rounded to the three count digits, 2.71828 to 2.718, and the footer to the one
  // price digit, 2.7.
  EXPECT_DOUBLE_EQ(w.Rows()[0].LabourProduct, 2.718);
  EXPECT_EQ(w.FootData()[2], "2.7");
  EXPECT_EQ(w.ExportName(), ".000_Расчет стоимости работ_Общая");
}

TEST_F(EstPriceOpr, AnOperationUnderTwoParentsIsEditedAndDeletedByItsParent) {
  D.AddOperation(7, 5, "Сборка", 10, 1).SetClasses("O1 ");
  Opr(12, 1);
  Opr(15, 1);
  E().CalculateEstimate();
  TPriceOprWork w(L, Options, OprTables(), Dir + "/s.xml");
  ASSERT_EQ(w.Rows().size(), 2u);
  // The parent and the identifier together name the row; by identifier 7 alone both lines would
  // match.
  w.SetHandCount(15, 7, "4");
  const TListEstimateObject& oprs = E().ListObjectOpr();
  EXPECT_DOUBLE_EQ(oprs.FindObjectByParentID(stoverk::TTypeBaseObject::tbOperation, 15, 7)->CountHand(), 4);
  EXPECT_DOUBLE_EQ(oprs.FindObjectByParentID(stoverk::TTypeBaseObject::tbOperation, 12, 7)->CountHand(), 0);
  ASSERT_TRUE(w.DeleteOperation(12, 7));
  ASSERT_EQ(oprs.Count(), 1);
  EXPECT_EQ(oprs.Items(0).ParentID_GR(), 15);
  // The row is looked for before the question is put, so the single message counted next is the
  // one from the successful deletion.
  EXPECT_FALSE(w.DeleteOperation(99, 7)) << "no such row, nothing asked";
  EXPECT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_FALSE(w.Finish(false));
  // Cancel restores the deleted line beside the one that was only edited.
  EXPECT_EQ(oprs.Count(), 2) << "cancel gives both back";
}

} // namespace
} // namespace estimate
