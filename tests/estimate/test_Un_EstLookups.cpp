/*
 * Runs the estimate look-ups against a real Firebird base: a fixture script fills it, the data
 * module Mdm connects, and Lookups queries through that connection. Some tests check single
 * look-ups, with their misses and NULL columns; others price a whole product through
 * TListEstimate. Statements stay prepared between calls, so further tests change the data, or the
 * attachment itself, and expect the next look-up to follow. The base name travels through the
 * shared option object, which must be set before connecting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "estimate/Un_EstLookups.h"
#include "estimate/Un_TypeEstimateData.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_MainDM.h"
#include "support/EstimateTestSupport.h"

ORV_FIREBIRD_LEAK_SUPPRESSIONS()

namespace estimate {
namespace {

using orv::test::TTestMaterialBase;
using stoverk::TTypeBaseObject;

// A base copy with the rows of a fixture script (none for an empty name),
// the data module connected to it.
class EstLookupsBase : public ::testing::Test {
protected:
  // Fills the base first and connects the module afterwards. A fixture script is expected to print
  // nothing, so output of any kind counts as a failure and is shown. An empty name runs one plain
  // query in place of a script.
  void Open(const std::string& fixture) {
    if (!fixture.empty()) {
      const std::string out = Base.Isql(test::ReadText(test::FixturePath(fixture)));
      ASSERT_EQ(out, "") << out;
    } else {
      Base.Isql("SELECT 1 FROM RDB$DATABASE;");
    }
    // A reference to the shared options, not a copy: other code that asks for BaseOption later,
    // such as a second connection, gets the same base name.
    stoverk::TBaseOption& o = stoverk::BaseOption();
    o.SetBaseName(Base.FileName());
    ASSERT_TRUE(Mdm.ConnectionBase(o, false));
  }
  orv::test::TNotingPresenter Noting;
  // The order of these members matters: Lookups uses Mdm, and Mdm is connected to Base.
  // Destruction runs in reverse, so the look-ups go first, then the connection, then the base.
  TTestMaterialBase Base;
  stoverk::Tmdm Mdm;
  TEstimateLookups Lookups{Mdm};
};

class EstLookups : public EstLookupsBase {
protected:
  // Called from SetUp so that a failed assertion in Open keeps the test body from running.
  void SetUp() override { Open("lookups.sql"); }
};

TEST_F(EstLookups, MaterialsByNameArticleAndIdentifier) {
  std::unique_ptr<stoverk::TBaseMaterial> m;
  // A zero identifier makes this a search by name; the empty article puts no condition on it. The
  // quotes in the name must reach the base as plain characters.
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "Плита 'Люкс'", "", 0));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->ID(), 100);
  EXPECT_EQ(m->ID_GR(), 3);
  EXPECT_EQ(m->Name(), "Плита 'Люкс'");
  EXPECT_EQ(m->Article(), "A-1") << "taken from the base";
  EXPECT_EQ(m->Measure(), "кв.м");
  EXPECT_EQ(m->ID_MS(), 2);
  EXPECT_EQ(m->Classes(), "M2 M5 ");
  EXPECT_DOUBLE_EQ(m->Coef(), 1.05);
  EXPECT_DOUBLE_EQ(m->Price(), 120.5);
  EXPECT_DOUBLE_EQ(m->ModeRound(), 0.5);
  EXPECT_EQ(m->Comment(), "кромить");
  ASSERT_EQ(m->ParamModel().Count(), 2);
  // The keys come as 19, then 1, so a list sorted by key would fail here.
  EXPECT_EQ(m->ParamModel().Key(0), 19) << "in link order";
  EXPECT_EQ(m->ParamModel().Key(1), 1);

  EXPECT_FALSE(Lookups.LoadBaseMaterial(m, "Плита 'Люкс'", "A-2", 0)) << "no fall-back to the name alone";
  // A miss empties the pointer, so the material of the previous call cannot be taken for the
  // result.
  EXPECT_FALSE(m);
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "Плита 'Люкс'", "A-1", 0));
  // With name and article empty the identifier decides.
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "", "", 100));
  EXPECT_EQ(m->Name(), "Плита 'Люкс'");
  EXPECT_EQ(m->Article(), "A-1");

  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "Клей", "", 0));
  EXPECT_DOUBLE_EQ(m->Coef(), 0) << "NULL reads as 0";
  EXPECT_EQ(m->Measure(), "");
  EXPECT_EQ(m->Classes(), "");
  EXPECT_FALSE(Lookups.LoadBaseMaterial(m, "Вне групп", "", 0)) << "group 0 is not found";
  EXPECT_FALSE(Lookups.LoadBaseMaterial(m, "", "", 102));
  // The whole text is compared as one name, quotes included, so nothing matches.
  EXPECT_FALSE(Lookups.LoadBaseMaterial(m, "Плита' OR '1'='1", "", 0));
}

TEST_F(EstLookups, OperationsAndCostItems) {
  std::unique_ptr<stoverk::TBaseOperation> o;
  ASSERT_TRUE(Lookups.LoadBaseOperation(o, "Упаковка", 0));
  EXPECT_EQ(o->ID(), 10);
  EXPECT_TRUE(o->IsModelOper());
  EXPECT_DOUBLE_EQ(o->Price(), 10) << "price class 1";
  EXPECT_DOUBLE_EQ(o->OutNorm(), 1) << "the column's default";
  ASSERT_TRUE(Lookups.LoadBaseOperation(o, "", 11));
  EXPECT_EQ(o->Name(), "Сверление");
  EXPECT_FALSE(o->IsModelOper());
  EXPECT_EQ(o->ID_GR(), 5);
  EXPECT_EQ(o->ID_PM(), 15);
  EXPECT_EQ(o->Parameter(), "Количество сквозных отверстий");
  EXPECT_EQ(o->Measure(), "шт");
  EXPECT_EQ(o->ID_GCS(), 1);
  EXPECT_EQ(o->Article(), "С-1");
  EXPECT_DOUBLE_EQ(o->OutNorm(), 0.25);
  EXPECT_DOUBLE_EQ(o->ModeRound(), -1);
  EXPECT_FALSE(Lookups.LoadBaseOperation(o, "Нет такой", 0));
  EXPECT_FALSE(o);

  std::unique_ptr<stoverk::TBaseCosts> c;
  ASSERT_TRUE(Lookups.LoadBaseCosts(c, "Доставка", 0));
  EXPECT_EQ(c->ID(), 1);
  EXPECT_EQ(c->ID_GR(), 2);
  EXPECT_EQ(c->Article(), "Д");
  EXPECT_EQ(c->Func(), "M0*0,1");
  // Cost items arrive as base class pointers; TypeObject tells what they are.
  std::vector<std::unique_ptr<stoverk::TBaseObject>> all;
  Lookups.LoadAllBaseCosts(all);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->Name(), "Доставка");
  EXPECT_EQ(all[0]->TypeObject(), stoverk::TTypeBaseObject::tbCosts);

  // Operation 10 has its model flag set and operation 11 does not, so one identifier is returned.
  EXPECT_EQ(Lookups.LoadModelOperations(), std::vector<int32_t>{10});
  // The first argument picks the kind of group: 1 for materials, 2 for operations, 3 for costs. An
  // unknown group gives an empty string, not an error.
  EXPECT_EQ(Lookups.GetGroupName(1, 3), "Плиты");
  EXPECT_EQ(Lookups.GetGroupName(2, 5), "Сверловка");
  EXPECT_EQ(Lookups.GetGroupName(3, 2), "Накладные");
  EXPECT_EQ(Lookups.GetGroupName(1, 999), "");
}

TEST_F(EstLookups, AttendantRowsComeInTheProceduresOrder) {
  // The arguments are the kind, the identifier and the group of the object, since attendants may
  // hang on either the object or its group.
  const std::vector<TAttendantRow> rows = Lookups.LoadAttendants(1, 100, 3);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].TypeData, 1);
  EXPECT_EQ(rows[0].ID, 101);
  EXPECT_EQ(rows[0].ID_GR_PAR, 3) << "the group's attendants first";
  EXPECT_DOUBLE_EQ(rows[0].Count, 2);
  // The same material 101 comes twice, once through group 3 and once through the item itself with
  // parent 0. The rows are not merged, and their counts stay apart.
  EXPECT_EQ(rows[1].ID, 101);
  EXPECT_EQ(rows[1].ID_GR_PAR, 0);
  EXPECT_DOUBLE_EQ(rows[1].Count, 0.1);
  EXPECT_EQ(rows[2].TypeData, 2);
  EXPECT_EQ(rows[2].ID, 11);
  EXPECT_EQ(rows[2].ID_GR, 5);
  EXPECT_DOUBLE_EQ(rows[2].OutNorm, 0.5);
  // An object without attendants gives an empty vector.
  EXPECT_TRUE(Lookups.LoadAttendants(2, 10, 2).empty());
}

TEST_F(EstLookups, UserParameterTablesTakeOnlyUserRowsWithValues) {
  TListUserParamModel t;
  Lookups.LoadUserParamModel(t);
  ASSERT_EQ(t.FListHoleThrough.Count(), 1);
  EXPECT_EQ(t.FListHoleThrough.Items(0).FNumber, 1001);
  // The parameter value is held in a general form; the hole tables are read as numbers, the
  // material and groove tables as text.
  EXPECT_DOUBLE_EQ(ParamValueAsDouble(t.FListHoleThrough.Items(0).FValue), 5);
  ASSERT_EQ(t.FListHoleBlind.Count(), 1);
  EXPECT_DOUBLE_EQ(ParamValueAsDouble(t.FListHoleBlind.Items(0).FValue), 8.5) << "a comma reads as the point";
  EXPECT_EQ(t.FListHoleButt.Count(), 0);
  ASSERT_EQ(t.FListMaterial.Count(), 1);
  EXPECT_EQ(t.FListMaterial.Items(0).FNumber, 1009);
  EXPECT_EQ(ParamValueAsString(t.FListMaterial.Items(0).FValue), "4");
  ASSERT_EQ(t.FListGroove.Count(), 2) << "no entry for the built-in groove counters 32-36";
  EXPECT_EQ(t.FListGroove.Items(0).FNumber, 1003);
  EXPECT_EQ(ParamValueAsString(t.FListGroove.Items(0).FValue), "Паз 4 мм");
  EXPECT_EQ(t.FListGroove.Items(1).FNumber, 1006);
  EXPECT_EQ(ParamValueAsString(t.FListGroove.Items(1).FValue), "Паз 6 мм");
  EXPECT_EQ(t.FListGroove.GetNumberParam(std::string()), -1);
}

TEST_F(EstLookups, SeriesIntervals) {
  // One call and its expected results. When no interval covers the count, both ends become the
  // count itself and both coefficients 1, so a caller can use the results without checking the
  // return value.
  struct Case {
    int32_t count;
    bool found;
    int32_t start, end;
    double startCoef, endCoef;
  };
  // 11 and 50 are the ends of the interval and belong to it; 5 lies below it and 60 above.
  for (const Case& c :
       {Case{20, true, 11, 50, 0.9, 0.8}, Case{11, true, 11, 50, 0.9, 0.8}, Case{50, true, 11, 50, 0.9, 0.8},
        Case{60, false, 60, 60, 1.0, 1.0}, Case{5, false, 5, 5, 1.0, 1.0}}) {
    // The start variable carries the count in and the interval's start out. The others begin at
    // -7, a value that is expected nowhere, so a result left unset would show.
    int32_t start = c.count, end = -7;
    double sc = -7, ec = -7;
    EXPECT_EQ(Lookups.GetCoefSeriaRange(1, start, end, sc, ec), c.found) << c.count;
    EXPECT_EQ(start, c.start) << c.count;
    EXPECT_EQ(end, c.end) << c.count;
    EXPECT_DOUBLE_EQ(sc, c.startCoef) << c.count;
    EXPECT_DOUBLE_EQ(ec, c.endCoef) << c.count;
  }
}

TEST_F(EstLookups, AProductIsPricedFromTheBase) {
  TListEstimate list(&Lookups);
  TEstimate& e = list.Items(0);
  // The output classes and the cost items are loaded into the list first, because FillDataListCost
  // builds the estimate's cost lines from what the list holds.
  list.LoadFromBaseOutFormClass();
  list.LoadFromBaseCosts();
  e.FillDataListCost(list);
  auto m = list.GetEstimateMaterial("Плита 'Люкс'", "A-1", 0);
  ASSERT_EQ(m->ID(), 100);
  m->SetCountByCalcul(2);
  TEstimateObject& line = e.ListObjectMat().Add(std::move(m));
  auto o = list.GetEstimateOperation("Сверление", 0);
  o->SetCountByCalcul(4);
  e.ListObjectOpr().Add(std::move(o));
  e.SetAutoCoefSeria(true);
  e.SetOrderCount(20);
  // Coefficient 1.05, quantity 2, price 120.5: 253.05 for one product.
  EXPECT_NEAR(line.PriceEstimate(), 1.05 * 2 * 120.5, 1e-9);
  EXPECT_NEAR(line.CountAftRound(), 42, 1e-12) << "1.05 x 2 x 20 up to a multiple of 0.5";
  EXPECT_NEAR(line.PriceEstAftRound(), 42 * 120.5, 1e-9);
  const auto& op = static_cast<const TEstimateOperation&>(e.ListObjectOpr().Items(0));
  // 20 is 9 steps from 11 on an interval of 39 steps, over which the coefficient falls by 0.1: 0.9
  // - 0.9 / 39, about 0.877.
  EXPECT_NEAR(op.CoefSeria(), 0.9 + 9 * (-0.1 / 39), 1e-12) << "interval 11-50 at 20";
  // Price 10, quantity 4 and output norm 0.25 multiply to 10, so the line's price is ten times the
  // coefficient.
  EXPECT_NEAR(op.PriceEstimate(), 10 * 4 * 0.25 * op.CoefSeria(), 1e-9);
  ASSERT_EQ(e.ListObjectCost().Count(), 1);
  const TEstimateObject& cost = e.ListObjectCost().Items(0);
  EXPECT_EQ(cost.Name(), "Доставка");
  EXPECT_EQ(cost.ParentGroupName(), "Накладные");
  EXPECT_NEAR(cost.PriceEstimate(), 0.1 * line.PriceEstimate(), 1e-9) << "M0 takes every material";
  EXPECT_NEAR(e.PriceCosts(), 20 * 0.1 * line.PriceEstimate(), 1e-9);
  // With material rounding on, the costs are taken from the rounded order quantity. 42 is already
  // a multiple of 0.5, so 0.1 * 42 * 120.5 gives the same 506.1 as before.
  e.SetModeRound(true, false);
  EXPECT_NEAR(e.PriceCosts(), 0.1 * 42 * 120.5, 1e-9);

  // After the list is cleared the material must still be found, now by its identifier.
  list.Clear(true);
  auto again = list.GetEstimateMaterial("", "", 100);
  EXPECT_EQ(again->Name(), "Плита 'Люкс'");
  // A name the base does not have still gives an object, marked by the identifier -1.
  EXPECT_EQ(list.GetEstimateMaterial("Нет в базе", "", 0)->ID(), -1);
}

TEST_F(EstLookups, StatementsArePreparedOnceAndRunWithNewValuesAndAgainOnANewAttachment) {
  std::unique_ptr<stoverk::TBaseMaterial> m;
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "Плита 'Люкс'", "", 0));
  // Taken after the first look-up as the mark to compare with: the hit and the miss that follow
  // must reuse these statements.
  const int32_t prepared = Lookups.PreparedCount();
  EXPECT_EQ(prepared, 2) << "the material and its parameters";
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "Клей", "", 0));
  EXPECT_EQ(m->Name(), "Клей");
  EXPECT_EQ(m->ParamModel().Count(), 0) << "the parameters of the new key, none left from the last";
  EXPECT_FALSE(Lookups.LoadBaseMaterial(m, "Нет в базе", "", 0));
  EXPECT_EQ(Lookups.PreparedCount(), prepared);

  // Each look-up reads what was committed since the last one.
  Mdm.tr2.ExecuteImmediate("UPDATE MATERIAL SET PRICE = 130.25 WHERE ID_M = 100");
  // The commit is needed, since a look-up reads committed data.
  Mdm.tr2.Commit();
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "Плита 'Люкс'", "", 0));
  EXPECT_DOUBLE_EQ(m->Price(), 130.25);
  EXPECT_EQ(m->ParamModel().Count(), 2);

  // The module attached again: the statements are prepared on the new
  // attachment.
  Mdm.db1.Detach();
  Mdm.db1.Attach();
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "", "", 100));
  EXPECT_EQ(m->Name(), "Плита 'Люкс'");
  EXPECT_EQ(Lookups.GetGroupName(1, 3), Lookups.GetGroupName(1, 3));
  EXPECT_FALSE(Lookups.GetGroupName(1, 3).empty());
  // The material, its parameters and the group name. The two statements of the old attachment are
  // no longer counted, and the repeated group look-ups share one.
  EXPECT_EQ(Lookups.PreparedCount(), 3);
}

// Another program on the same base (a connection of its own) changes a
// price, an attendant and a material while the look-ups stay ready: what it
// has not committed is not seen and does not hold the look-ups up, and the
// next look-up after its commit sees it.
TEST_F(EstLookups, ALookUpSeesWhatAnotherConnectionCommitted) {
  std::unique_ptr<stoverk::TBaseMaterial> m;
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "Плита 'Люкс'", "", 0));
  EXPECT_DOUBLE_EQ(m->Price(), 120.5);
  // This also prepares the attendants statement, so the later calls test a reused statement and
  // not a fresh one.
  ASSERT_EQ(Lookups.LoadAttendants(1, 100, 3).size(), 3u);

  stoverk::Tmdm other;
  // Connects through the same shared options and so reaches the same base, but with its own
  // attachment and transactions.
  ASSERT_TRUE(other.ConnectionBase(stoverk::BaseOption(), false));
  other.tr2.ExecuteImmediate("UPDATE MATERIAL SET PRICE = 99.75 WHERE ID_M = 100");
  other.tr2.ExecuteImmediate("DELETE FROM ATTEND_MAT_MAT WHERE ID_M = 100");
  other.tr2.ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, PRICE) VALUES (103, 4, 'Кромка', 7)");
  // Runs while the other transaction is still open. The old price, the three attendants and the
  // absent material show that none of its three changes leaks through.
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "Плита 'Люкс'", "", 0));
  EXPECT_DOUBLE_EQ(m->Price(), 120.5) << "not committed yet";
  EXPECT_EQ(Lookups.LoadAttendants(1, 100, 3).size(), 3u);
  EXPECT_FALSE(Lookups.LoadBaseMaterial(m, "Кромка", "", 0));

  other.tr2.Commit();
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "Плита 'Люкс'", "", 0));
  EXPECT_DOUBLE_EQ(m->Price(), 99.75);
  // The deleted link took one of the three attendant rows away.
  EXPECT_EQ(Lookups.LoadAttendants(1, 100, 3).size(), 2u);
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "Кромка", "", 0));
  EXPECT_DOUBLE_EQ(m->Price(), 7);

  // A second change after a first one was seen shows that the look-ups do not stay on the state of
  // the earlier commit.
  other.tr2.ExecuteImmediate("UPDATE MATERIAL SET PRICE = 8.5 WHERE ID_M = 103");
  other.tr2.Commit();
  ASSERT_TRUE(Lookups.LoadBaseMaterial(m, "", "", 103));
  EXPECT_DOUBLE_EQ(m->Price(), 8.5);
  other.DisconnectBase();
}

// The same products priced on look-ups whose statements were prepared for
// the first product and on look-ups made for each: the same to the kopeck.
TEST_F(EstLookups, ProductsPriceTheSameOnReusedStatements) {
  struct TCase {
    double Plates, Drills;
    int32_t Order;
  };
  // The order counts cover the series interval 11 to 50 at both ends, inside at 20 and above at
  // 60; one case has no drilling at all.
  const TCase cases[] = {{2, 4, 20}, {0.5, 0, 1}, {7.25, 3, 60}, {1, 11, 11}, {3, 1, 50}};
  // Builds a product from nothing on the given look-ups, so the two calls compared below differ in
  // the look-ups object alone.
  auto price = [&](TEstimateLookups& lookups, const TCase& c) {
    TListEstimate list(&lookups);
    TEstimate& e = list.Items(0);
    list.LoadFromBaseOutFormClass();
    list.LoadFromBaseCosts();
    e.FillDataListCost(list);
    auto m = list.GetEstimateMaterial("Плита 'Люкс'", "A-1", 0);
    m->SetCountByCalcul(c.Plates);
    e.ListObjectMat().Add(std::move(m));
    auto o = list.GetEstimateOperation("Сверление", 0);
    o->SetCountByCalcul(c.Drills);
    e.ListObjectOpr().Add(std::move(o));
    e.SetAutoCoefSeria(true);
    e.SetOrderCount(c.Order);
    // Order costs and the line prices of one product are added together. The sum serves for
    // comparison and is not a selling price.
    double sum = e.PriceCosts();
    for (int32_t i = 0; i < e.ListObjectMat().Count(); ++i)
      sum += e.ListObjectMat().Items(i).PriceEstimate();
    for (int32_t i = 0; i < e.ListObjectOpr().Count(); ++i)
      sum += e.ListObjectOpr().Items(i).PriceEstimate();
    // Whole kopecks can be compared exactly, where sums of doubles would need a tolerance.
    return std::llround(sum * 100);
  };
  for (const TCase& c : cases) {
    // Made anew for each case, while the fixture's Lookups keeps its statements from the cases
    // before.
    TEstimateLookups fresh(Mdm);
    const int64_t want = price(fresh, c);
    // Without this check two zero results would count as equal prices.
    EXPECT_GT(want, 0) << c.Plates;
    EXPECT_EQ(price(Lookups, c), want) << c.Plates;
  }
}

// Adds no SetUp, so a test picks its own script, opens an unfilled base, or stays unconnected.
class EstLookupsNewBase : public EstLookupsBase {};

TEST_F(EstLookupsNewBase, OutputFormVariablesOfANewBase) {
  // No script is run, so the variables listed below are those a new base already has.
  Open("");
  TListBaseOutFormClass list;
  Lookups.LoadOutFormClasses(list);
  std::vector<std::string> names, entries;
  std::vector<int32_t> kinds;
  for (int32_t i = 0; i < list.Count(); ++i) {
    names.push_back(list.Items(i).Name());
    kinds.push_back(list.Items(i).TypeObject());
    entries.push_back(list.Items(i).Entry_Class());
    EXPECT_EQ(list.Items(i).Abbreviat(), "");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"M0", "GM1", "GM0", "O0", "GO1", "GO0", "TM0", "GTM1", "GTM0", "TO0",
                                             "GTO1", "GTO0"}));
  EXPECT_EQ(kinds, (std::vector<int32_t>{1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2}));
  // The entry class follows the kind: M0 for kind 1, O0 for kind 2.
  for (size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ(entries[i], kinds[i] == 1 ? "M0" : "O0") << names[i];
}

TEST_F(EstLookupsNewBase, AttendantsOfTheBaseFollowTheProduct) {
  Open("attendants.sql");
  TListEstimate list(&Lookups);
  TEstimate& e = list.Items(0);
  // Returns the line now owned by the estimate, so that a test can go on to set parameters on it.
  auto add = [&](const std::string& name, double calc) -> TEstimateObject& {
    auto m = list.GetEstimateMaterial(name, "", 0);
    m->SetCountByCalcul(calc);
    return e.ListObjectMat().Add(std::move(m));
  };
  // Parameter 15 with the value 8 is set on the line itself; the drilling total of 8 below depends
  // on it.
  static_cast<TEstimateMaterial&>(add("Фасад", 5)).ListParamModel().AddParam(15, 8);
  add("Полка", 3);
  add("Петля", 2);
  // The attendant quantities are set first, and the lists are then filled with the resulting
  // lines, which the searches below rely on.
  e.SetCorrectAttendant();
  e.FillDataListMatOper();
  const TEstimateObject* glue = e.GetMaterialByName("Клей", "");
  ASSERT_TRUE(glue);
  EXPECT_NEAR(glue->CountTotal(), 0.8, 1e-12);
  const TEstimateObject* spread = e.GetOperationByName("Нанесение клея");
  ASSERT_TRUE(spread);
  EXPECT_NEAR(spread->CountTotal(), 1.6, 1e-12);
  EXPECT_EQ(spread->ParentID_GR(), -20);
  EXPECT_DOUBLE_EQ(spread->OutputNorm(), 0.2) << "the link's output norm";
  const TEstimateObject* drill = e.GetOperationByName("Сверление");
  ASSERT_TRUE(drill);
  EXPECT_NEAR(drill->CountTotal(), 8, 1e-12);
  // Operation 42 is present twice and told apart by its parent. A positive parent is a group, and
  // the line carries the group's name; a negative one is a single item, and the line carries the
  // item's name.
  const auto* byGroup = e.ListObjectOpr().FindObjectByParentID(TTypeBaseObject::tbOperation, 7, 42);
  const auto* byItem = e.ListObjectOpr().FindObjectByParentID(TTypeBaseObject::tbOperation, -12, 42);
  ASSERT_TRUE(byGroup && byItem);
  EXPECT_EQ(byGroup->ParentGroupName(), "Фурнитура");
  EXPECT_EQ(byItem->ParentGroupName(), "Петля");
  EXPECT_TRUE(Noting.Shown.empty());
}

TEST_F(EstLookupsNewBase, AClosedChainOfTheBaseEndsWithOneMessage) {
  // Open runs one script, so the first is run by hand. The cycle script comes after it because
  // both belong to the same base.
  ASSERT_EQ(Base.Isql(test::ReadText(test::FixturePath("attendants.sql"))), "");
  Open("attend_cycle.sql");
  TListEstimate list(&Lookups);
  auto facade = list.GetEstimateMaterial("Фасад", "", 0);
  auto glue = list.GetEstimateMaterial("Клей", "", 0);
  ASSERT_EQ(facade->ListAttendant().Count(), 2);
  const TEstimateObject& g = facade->ListAttendant().Items(0);
  EXPECT_EQ(g.Name(), "Клей");
  ASSERT_EQ(g.ListAttendant().Count(), 2);
  EXPECT_EQ(g.ListAttendant().Items(0).Name(), "Фасад") << "materials before operations";
  // The chain runs facade, glue, facade and is cut there: the repeated facade gets no attendants
  // of its own, which keeps the building finite.
  EXPECT_EQ(g.ListAttendant().Items(0).ListAttendant().Count(), 0);
  // Both materials were built from the same closed chain, yet the message appears once.
  EXPECT_EQ(Noting.Shown, std::vector<std::string>{"Замкнутый цикл сопутствий"});
}

TEST_F(EstLookupsNewBase, AHoleValueThatIsNoNumberNamesItsKeyAndKeepsWhatWasRead) {
  const std::string out = Base.Isql(test::ReadText(test::FixturePath("bad_hole.sql")));
  ASSERT_EQ(out, "") << out;
  stoverk::TBaseOption& o = stoverk::BaseOption();
  o.SetBaseName(Base.FileName());
  ASSERT_TRUE(Mdm.ConnectionBase(o, false));
  TListUserParamModel t;
  try {
    Lookups.LoadUserParamModel(t);
    FAIL() << "no error";
  } catch (const orv::EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("1002"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("пять"), std::string::npos) << e.what();
  }
  // The row read before the bad one stays in the list; the error does not undo it.
  EXPECT_EQ(t.FListHoleThrough.Count(), 1);
  EXPECT_EQ(t.FListHoleButt.Count(), 0);
}

TEST_F(EstLookupsNewBase, WithoutAConnection) {
  // An unknown kind returns an empty string without touching the database, so it works even with
  // no connection. A known kind needs a statement and throws.
  EXPECT_EQ(Lookups.GetGroupName(4, 1), "") << "no statement for another kind";
  EXPECT_EQ(Lookups.GetGroupName(0, 1), "");
  EXPECT_THROW(Lookups.GetGroupName(1, 1), orv::Exception) << "a database error reaches the caller";
  TListUserParamModel t;
  // The loaders of whole lists behave differently from GetGroupName: unconnected, they leave their
  // lists empty and raise nothing.
  Lookups.LoadUserParamModel(t);
  TListBaseOutFormClass list;
  Lookups.LoadOutFormClasses(list);
  std::vector<std::unique_ptr<stoverk::TBaseObject>> all;
  Lookups.LoadAllBaseCosts(all);
  EXPECT_EQ(list.Count() + all.size(), 0u);
  EXPECT_TRUE(Lookups.LoadModelOperations().empty());
}

} // namespace
} // namespace estimate
