/*
 * Checks the arithmetic of estimates with small tables whose results can be worked out by hand.
 * The double D plays the price base, L reads and caches base objects from it, and lines made by L
 * are added to the lists of an estimate, mostly item 0. A count passes through the material's
 * coefficient, the order count and the rounding mode before it becomes a price; operations also
 * pass through output norm and series coefficient. Cost items then evaluate formulas over the
 * summed prices, and the united estimate adds up the products. Changing a rounding mode in a base
 * object reprices nothing by itself, so RepriceAftRound or a new order count has to follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/FormulaEval.h"
#include "estimate/Un_TypeEstimateData.h"
#include "platform/Exceptions.h"
#include "support/EstimateLookupsDouble.h"

namespace estimate {
namespace {

using stoverk::TTypeBaseObject;
using test::TLookupsDouble;

class EstimateData : public ::testing::Test {
protected:
  TLookupsDouble D;
  TListEstimate L{&D};
  // Item 0 is used without being added: it exists as soon as the list does, and also after
  // Clear(true).
  TEstimate& E() { return L.Items(0); }

  // Returns the line inside the estimate's list, which owns it, so the reference is good only
  // while the line stays there. The base object must be in D beforehand, or a made-up material is
  // used.
  TEstimateMaterial& AddMaterialLine(const std::string& name, const std::string& article, double calc,
                                     double hand = 0) {
    auto m = L.GetEstimateMaterial(name, article, 0);
    m->SetCountByCalcul(calc);
    m->SetCountHand(hand);
    return static_cast<TEstimateMaterial&>(E().ListObjectMat().Add(std::move(m)));
  }
  TEstimateOperation& AddOperationLine(const std::string& name, double calc) {
    auto o = L.GetEstimateOperation(name, 0);
    o->SetCountByCalcul(calc);
    return static_cast<TEstimateOperation&>(E().ListObjectOpr().Add(std::move(o)));
  }
};

TEST_F(EstimateData, MaterialPricesForEveryRoundingMode) {
  // One product needs (3 + 1) * 1.1 = 4.4 units, at 12 each 52.8. An order of two needs 8.8 units
  // for 105.6.
  D.AddMaterial(5, 3, "ЛДСП", "A1", 12).SetCoef(1.1);
  TEstimateMaterial& m = AddMaterialLine("ЛДСП", "A1", 3, 1);
  E().SetOrderCount(2);
  EXPECT_NEAR(m.PriceEstimate(), 52.8, 1e-9);
  struct Case {
    double mode, count, price;
  };
  // A negative mode rounds 8.8 up to the whole number 9, a positive one up to its multiple: 10 for
  // 2.5, 12 for 4. Zero and the tiny 1e-7 leave the count as it is.
  for (const Case& c :
       {Case{-0.001, 9, 108}, Case{0, 8.8, 105.6}, Case{1e-7, 8.8, 105.6}, Case{2.5, 10, 120}, Case{4, 12, 144}}) {
    m.BaseMaterial()->SetModeRound(c.mode);
    m.RepriceAftRound();
    EXPECT_NEAR(m.CountAftRound(), c.count, 1e-9) << c.mode;
    EXPECT_NEAR(m.PriceEstAftRound(), c.price, 1e-9) << c.mode;
    // The first switch chooses between rounded and plain values for materials. With it off, the
    // price stays 105.6 in every mode.
    EXPECT_NEAR(m.PriceCurrentOrder(true, false), c.price, 1e-9) << c.mode;
    EXPECT_NEAR(m.PriceCurrentOrder(false, false), 105.6, 1e-9) << c.mode;
    EXPECT_NEAR(m.CountCurrentOrder(false, false), 8.8, 1e-9) << c.mode;
  }
  // The mode is still 4 from the last case: 4.4 * 3 = 13.2 goes up to 16.
  m.SetOrderCount(3);
  EXPECT_NEAR(m.PriceEstimate(), 52.8, 1e-9) << "the order count reprices the order price only";
  EXPECT_NEAR(m.PriceEstAftRound(), 16 * 12, 1e-9) << "13.2 up to a multiple of 4";
}

TEST_F(EstimateData, OrderQuantitiesRoundUpWithoutBuyingAUnitForNoise) {
  stoverk::TBaseMaterial& b = D.AddMaterial(5, 3, "Кромка", "", 1);
  struct Case {
    double mode, calc, hand;
    int order;
    double expected;
  };
  // In floating point 0.1 + 0.2 lies slightly above 0.3, and rounding up blindly would turn ten of
  // them into 4 units instead of 3. The excess of 0.30000001 * 10 over 3 is large enough to count,
  // so it gives 4. The case with mode 0.1 checks the same for multiples, where 0.3 must not become
  // 0.4.
  for (const Case& c :
       {Case{-1, 0.1, 0.2, 10, 3}, Case{-1, 0.30000001, 0, 10, 4}, Case{-1, 3, 0, 1, 3}, Case{-1, 2.3, 0, 1, 3},
        Case{-1e-9, 2.3, 0, 1, 3}, Case{0.5, 2.3, 0, 1, 2.5}, Case{0.1, 0.1, 0.2, 1, 0.3}, Case{0, 2.3, 0, 1, 2.3},
        Case{5e-7, 2.3, 0, 1, 2.3}, Case{-1, 0, 0, 1, 0}}) {
    b.SetModeRound(c.mode);
    // Clear(true) keeps materials already read from the base, so the caches are emptied as well.
    // The next lookup then goes back to D and meets the mode just set.
    L.Clear(true);
    L.ListBaseObject().Raw().clear();
    L.ListEstimateObject().Clear();
    TEstimateMaterial& m = AddMaterialLine("Кромка", "", c.calc, c.hand);
    E().SetOrderCount(c.order);
    EXPECT_NEAR(m.CountAftRound(), c.expected, 1e-12) << c.mode << " " << c.calc << " x" << c.order;
  }
}

TEST_F(EstimateData, OperationPricesLabourAndRounding) {
  // One product takes 5.3 * 0.25 * 1.2 = 1.59 of labour, and at a price of 20 that makes 31.8. An
  // order of two doubles both.
  D.AddOperation(7, 5, "Сборка", 20, 0.25);
  TEstimateOperation& o = AddOperationLine("Сборка", 5.3);
  E().SetHandCoefSeria(1.2);
  E().SetOrderCount(2);
  EXPECT_DOUBLE_EQ(o.CoefSeria(), 1.2);
  EXPECT_NEAR(o.LabourRatio(), 1.59, 1e-9);
  EXPECT_NEAR(o.PriceEstimate(), 31.8, 1e-9);
  struct Case {
    double mode, count, labour, price;
  };
  // Only the negative mode rounds an operation: 10.6 becomes 11, with labour 11 * 0.25 * 1.2 = 3.3
  // and price 66. Mode 2, which would round a material to a multiple, changes nothing here.
  for (const Case& c : {Case{-1, 11, 3.3, 66}, Case{2, 10.6, 3.18, 63.6}, Case{0, 10.6, 3.18, 63.6}}) {
    o.BaseOperation()->SetModeRound(c.mode);
    o.RepriceAftRound();
    EXPECT_NEAR(o.CountAftRound(), c.count, 1e-9) << c.mode;
    EXPECT_NEAR(o.LabourRatioAftRound(), c.labour, 1e-9) << c.mode;
    EXPECT_NEAR(o.LabourRatioCurrentOrder(true), c.labour, 1e-9) << c.mode;
    EXPECT_NEAR(o.LabourRatioCurrentOrder(false), 3.18, 1e-9) << c.mode;
    EXPECT_NEAR(o.PriceEstAftRound(), c.price, 1e-9) << c.mode;
    EXPECT_NEAR(o.PriceCurrentOrder(false, true), 63.6, 1e-9) << c.mode;
  }
  // The totals of the estimate use the plain values, since its rounding switches have not been
  // turned on.
  E().CalculatePriceOperation();
  EXPECT_NEAR(E().LabourRatio(), 3.18, 1e-9);
  EXPECT_NEAR(E().PriceOperation(), 63.6, 1e-9);
  EXPECT_DOUBLE_EQ(o.OutputNorm(), 0.25) << "taken from the base";
}

TEST_F(EstimateData, SeriesCoefficientsFromTheBaseAreCachedPerEstimate) {
  // Each row holds a group, the first and last count of an interval, and the coefficients at its
  // two ends. The operation is tied to a group by its ID_GCS, here 4.
  D.Seria = {{4, 2, 6, 1.5, 1.1}, {5, 2, 6, 1.5, 0}, {6, 1, 3, 0.5, -0.5}, {7, 5, 5, 1.2, 1.0}};
  D.AddOperation(7, 5, "Сборка", 20, 1).SetID_GCS(4);
  TEstimateOperation& o = AddOperationLine("Сборка", 1);
  E().SetAutoCoefSeria(true);
  struct Case {
    int order;
    double coef;
  };
  // Between the ends the coefficient runs in a straight line: for 4 in the interval 2 to 6 it is
  // 1.5 - 2 * 0.4 / 4 = 1.3. Beyond the interval it is 1.0.
  for (const Case& c : {Case{2, 1.5}, Case{4, 1.3}, Case{6, 1.1}, Case{7, 1.0}}) {
    E().SetOrderCount(c.order);
    EXPECT_NEAR(o.CoefSeria(), c.coef, 1e-12) << c.order;
    EXPECT_NEAR(E().GetValueCoefSeria(4), c.coef, 1e-12) << c.order;
    EXPECT_NEAR(o.PriceEstimate(), 20 * c.coef, 1e-9) << "the operation was repriced";
  }
  EXPECT_EQ(E().ListCoefSeria().Count(), 1) << "one interval; none for 7 nor for 1";
  // A count covered by no interval leaves nothing to cache, so the base is asked again each time.
  // Count 4 lies in the stored interval and costs no call.
  const int before7 = D.SeriaCallsByCount[7];
  E().GetValueCoefSeria(4);
  EXPECT_EQ(D.SeriaCallsByCount[7], before7 + 1) << "7 was not cached";
  E().SetOrderCount(4);
  const int calls = D.SeriaCalls;
  E().GetValueCoefSeria(4);
  EXPECT_EQ(D.SeriaCalls, calls) << "4 comes from the cache";

  TListCoefSeria cache;
  EXPECT_NEAR(cache.GetValueCoefSeria(5, 4, &D), 1.5, 1e-12) << "end coefficient 0: constant";
  // The line from 0.5 to -0.5 reaches 0 at the middle count 2. A result that is not above 0 is
  // replaced by the start coefficient.
  EXPECT_NEAR(cache.GetValueCoefSeria(6, 2, &D), 0.5, 1e-12) << "c = 0 is not above 0";
  EXPECT_NEAR(cache.GetValueCoefSeria(7, 5, &D), 1.2, 1e-12) << "an interval of one count";
  EXPECT_NEAR(cache.GetValueCoefSeria(99, 5, &D), 1.0, 1e-12) << "a group the base does not know";

  E().SetAutoCoefSeria(false);
  EXPECT_DOUBLE_EQ(o.CoefSeria(), 1.0) << "the hand coefficient";
}

TEST(CoefSeria, CalcCoefOnTheIntervalAndItsEdges) {
  struct Case {
    TItemCoefSeria item;
    int value;
    double coef;
  };
  const TItemCoefSeria i110{1, 1, 10, 1.2, 1.0};
  // For 5 the line gives 1.2 - 4 * 0.2 / 9. An end coefficient of 0, or as near to it as 5e-9,
  // keeps the start value throughout. An interval from 4 to 4 has no width to divide by and also
  // gives its start value.
  for (const Case& c :
       {Case{i110, 1, 1.2}, Case{i110, 10, 1.0}, Case{i110, 5, 1.2 - 4 * 0.2 / 9}, Case{{1, 1, 10, 1.2, 0}, 7, 1.2},
        Case{{1, 1, 10, 1.2, 5e-9}, 7, 1.2}, Case{{1, 1, 3, 1.0, -1.0}, 2, 1.0}, Case{{1, 1, 3, 1.0, -1.0}, 3, 1.0},
        Case{{1, 4, 4, 1.3, 0.7}, 4, 1.3}}) {
    EXPECT_NEAR(c.item.CalcCoef(c.value), c.coef, 1e-12)
        << c.item.FStartValue << "-" << c.item.FEndValue << " at " << c.value;
  }
}

// Sets up one estimate of two materials and one operation, together with five cost items, of which
// two have a formula that can be evaluated.
class CostFormulas : public EstimateData {
protected:
  void SetUp() override {
    // The class text links a line to the variables of the formulas. M7 has no variable of its own,
    // so the second material shows up only in M0.
    D.AddMaterial(1, 3, "Плита", "", 10).SetClasses("M1 ");
    D.Materials.back()->SetModeRound(25);
    D.AddMaterial(3, 3, "Шуруп", "", 1).SetClasses("M7 ");
    D.AddOperation(2, 5, "Резка", 10, 1).SetClasses("O2 ");
    D.Operations.back()->SetModeRound(-1);
    // The formula is written with a decimal comma, so the parser has to take 0,1 as one tenth.
    D.AddCosts(11, 2, "Итого", "M1*0,1+O2");
    D.AddCosts(12, 2, "Чужое имя", "M1 + XX");
    D.AddCosts(13, 2, "Обрыв", "M1*");
    D.AddCosts(14, 2, "Без формулы", "");
    D.AddCosts(15, 2, "Все материалы", "m0");
    D.GroupNames[{3, 2}] = "Накладные";
    TListBaseOutFormClass& vars = L.ListOutFormClass();
    vars.AddItem(1, "M1", "", "M1");
    vars.AddItem(2, "O2", "", "O2");
    vars.AddItem(4, "M0", "", "M0");
    // The cost items are read into L first; FillDataListCost then gives the estimate its own
    // lines, for which L is the source.
    L.LoadFromBaseCosts();
    E().FillDataListCost(L);
    AddMaterialLine("Плита", "", 10);
    AddMaterialLine("Шуруп", "", 5);
    AddOperationLine("Резка", 3.2);
    // Set last, when all lines are present, so that the new count reprices materials, operations
    // and cost items together.
    E().SetOrderCount(2);
  }
  TEstimateCosts& Cost(const std::string& name) {
    return static_cast<TEstimateCosts&>(*E().ListObjectCost().FindObjectByName(TTypeBaseObject::tbCosts, name, ""));
  }
};

TEST_F(CostFormulas, FourPassesGiveEachCombinationOfTheSwitchesItsPrice) {
  ASSERT_EQ(E().ListObjectCost().Count(), 5);
  TEstimateCosts& c = Cost("Итого");
  EXPECT_EQ(c.ParentGroupName(), "Накладные");
  EXPECT_EQ(c.ParentID_GR(), 2);
  // One product: 100 * 0.1 + 32 = 42, and the order of two 84. Rounded, 20 units become 25 and 6.4
  // become 7, so the parts turn into 25 and 70. Both rounded give 95, the operation alone 20 + 70
  // = 90, the materials alone 25 + 64 = 89.
  EXPECT_NEAR(c.PriceEstimate(), 42, 1e-9);
  EXPECT_NEAR(c.PriceEstAftRound(), 95, 1e-9);
  EXPECT_NEAR(c.PriceOprAftRound(), 90, 1e-9);
  EXPECT_NEAR(c.PriceMatAftRound(), 89, 1e-9);
  struct Case {
    bool mat, opr;
    double total;
  };
  for (const Case& k : {Case{false, false, 84}, Case{true, false, 89}, Case{false, true, 90}, Case{true, true, 95}}) {
    E().SetModeRound(k.mat, k.opr);
    EXPECT_NEAR(c.PriceCurrentOrder(k.mat, k.opr), k.total, 1e-9) << k.mat << k.opr;
    // The three items with unusable formulas add 0, so two prices make the whole sum.
    EXPECT_NEAR(E().PriceCosts(), k.total + Cost("Все материалы").PriceCurrentOrder(k.mat, k.opr), 1e-9);
  }
  // All five cost items belong to the same group, yet the base was asked for its name once.
  EXPECT_EQ(D.GroupNameCalls, 1) << "the group name is cached";
}

TEST_F(CostFormulas, BadFormulasGiveZeroAndM0SumsEveryMaterial) {
  // The three ways to fail: a name that is no variable, a formula that breaks off, and an empty
  // text. Each gives a price of 0 and raises no error.
  for (const char* name : {"Чужое имя", "Обрыв", "Без формулы"}) {
    TEstimateCosts& c = Cost(name);
    EXPECT_EQ(c.PriceEstimate(), 0) << name;
    EXPECT_EQ(c.PriceEstAftRound(), 0) << name;
    EXPECT_EQ(c.PriceOprAftRound(), 0) << name;
    EXPECT_EQ(c.PriceMatAftRound(), 0) << name;
  }
  const TEstimateOutForm* m0 = E().ListOutForm().FindObjectByName(1, "M0");
  ASSERT_TRUE(m0);
  // 10 units at 10 and 5 units at 1, for one product.
  EXPECT_NEAR(m0->Price(), 105, 1e-9) << "both materials";
  EXPECT_NEAR(E().ListOutForm().FindObjectByName(1, "M1")->Price(), 100, 1e-9);
  EXPECT_NEAR(Cost("Все материалы").PriceEstimate(), 105, 1e-9) << "names without regard to case";
  // The number is part of the key: M1 is found under 1 but not under 2.
  EXPECT_EQ(E().ListOutForm().FindObjectByName(2, "M1"), nullptr);
}

TEST(CalcFormulaVariables, NamesAreMatchedWithoutCaseAndUnknownOnesMakeNoFormula) {
  // The last entry repeats the first in another case. The result 2 * 3 + 1 = 7 shows that the
  // first match is used, not 99.
  const orv::TFormulaVariables vars{{"M1", 2}, {"GTM0", 3}, {"m1", 99}};
  double v = -1;
  ASSERT_TRUE(orv::CalcFormula("m1*gtm0+1", v, 0, vars));
  EXPECT_DOUBLE_EQ(v, 7);
  v = -1;
  EXPECT_FALSE(orv::CalcFormula("M1+M2", v, 0, vars));
  // A failed evaluation leaves the output variable untouched, so the caller keeps the value it had
  // put there.
  EXPECT_EQ(v, -1);
  EXPECT_TRUE(orv::CalcFormula("PI", v, 0, vars));
  EXPECT_FALSE(orv::CalcFormula("M1", v, 0, {})) << "no variables";
}

TEST_F(EstimateData, UnitedEstimateCountsEachProductOnceForRoundedValues) {
  D.AddMaterial(5, 3, "ЛДСП 16", "A1", 10).SetModeRound(-1);
  TEstimate& a = L.AddNewEstimate();
  TEstimate& b = L.AddNewEstimate();
  auto add = [&](TEstimate& e, double calc, int order) {
    auto m = L.GetEstimateMaterial("ЛДСП 16", "A1", 0);
    m->SetCountByCalcul(calc);
    e.ListObjectMat().Add(std::move(m));
    e.SetOrderCount(order);
  };
  // The products bring 1.25 * 2 = 2.5 and 0.5 * 3 = 1.5 units, together 4. The united line has
  // order count 1, since the orders are already multiplied in.
  add(a, 1.25, 2);
  add(b, 0.5, 3);
  L.CalculateUnitedEstimate();
  ASSERT_EQ(E().ListObjectMat().Count(), 1);
  const TEstimateObject& line = E().ListObjectMat().Items(0);
  EXPECT_EQ(line.OrderCount(), 1);
  EXPECT_NEAR(line.CountByCalcul(), 4.0, 1e-12);
  EXPECT_NEAR(line.PriceEstimate(), 40, 1e-9);
  EXPECT_NEAR(line.CountAftRound(), 4, 1e-12) << "both computed: rounded again";
  EXPECT_NEAR(line.PriceEstAftRound(), 40, 1e-9);
  EXPECT_TRUE(E().Modified());

  // Once a product is marked as not modified, its rounded counts are respected: 2.5 was rounded to
  // 3 and 1.5 to 2, so the sum is 5 and no longer 4.
  b.SetModified(false);
  L.CalculateUnitedEstimate();
  const TEstimateObject& kept = E().ListObjectMat().Items(0);
  EXPECT_NEAR(kept.CountByCalcul(), 4.0, 1e-12);
  EXPECT_NEAR(kept.CountAftRound(), 5, 1e-12) << "3 + 2: the products' rounded counts";
  EXPECT_NEAR(kept.PriceEstAftRound(), 50, 1e-9);
  // The total still shows the plain price, because rounding of materials is not switched on until
  // the next line.
  EXPECT_NEAR(E().PriceMaterial(), 40, 1e-9);
  E().SetModeRound(true, false);
  EXPECT_FALSE(E().Modified());
}

TEST_F(EstimateData, UnitedOperationsAndCostItemsAddTheirLabourAndFormulaPrices) {
  D.AddOperation(7, 5, "Сборка", 10, 0.5).SetModeRound(-1);
  D.AddCosts(11, 2, "Итого", "O0");
  L.ListOutFormClass().AddItem(2, "O0", "", "O0");
  L.LoadFromBaseCosts();
  TEstimate& a = L.AddNewEstimate();
  TEstimate& b = L.AddNewEstimate();
  // The estimates go into the tuples by address. A tuple made from the objects themselves would
  // hold copies, and the lines would be added to those.
  for (auto [e, calc, order] : {std::tuple{&a, 1.5, 2}, std::tuple{&b, 1.0, 3}}) {
    e->FillDataListCost(L);
    auto o = L.GetEstimateOperation("Сборка", 0);
    o->SetCountByCalcul(calc);
    e->ListObjectOpr().Add(std::move(o));
    e->SetOrderCount(order);
  }
  b.SetModified(false);
  L.CalculateUnitedEstimate();
  const auto& line = static_cast<const TEstimateOperation&>(E().ListObjectOpr().Items(0));
  EXPECT_NEAR(line.CountByCalcul(), 6, 1e-12);
  EXPECT_NEAR(line.LabourRatio(), 3, 1e-12);
  // Each product needs 3 operations, already a whole number, with labour 3 * 0.5 = 1.5.
  EXPECT_NEAR(line.LabourRatioAftRound(), 1.5 + 1.5, 1e-12) << "3 and 3 rounded, once each";
  const auto& cost = static_cast<const TEstimateCosts&>(E().ListObjectCost().Items(0));
  // The formula O0 costs 1.5 * 0.5 * 10 = 7.5 for one product of the first kind and 5 for the
  // second, and each is multiplied by its own order count.
  EXPECT_NEAR(cost.PriceEstimate(), 2 * 7.5 + 3 * 5, 1e-9);
  EXPECT_NEAR(cost.PriceEstAftRound(), 15 + 15, 1e-9);
  EXPECT_NEAR(E().PriceCosts(), 30, 1e-9) << "order count 1: the summed product prices";
}

TEST_F(EstimateData, UnknownNamesAreMadeUpAndKnownOnesReadOnce) {
  D.AddMaterial(5, 3, "Дуб", "", 7);
  auto u1 = L.GetEstimateMaterial("   ", "", 0);
  // Blanks alone count as an empty name, so this lookup gets the material made up by the previous
  // one, without another call to the base.
  auto u2 = L.GetEstimateMaterial("", "", 0);
  EXPECT_EQ(u1->Name(), "Unknown material");
  EXPECT_EQ(u1->ID(), -1);
  EXPECT_EQ(u2->ID(), -1) << "the same made-up material";
  EXPECT_EQ(u1->ID_GR(), -1);
  EXPECT_TRUE(u1->IsBasic());
  EXPECT_EQ(L.GetEstimateMaterial("Ясень", "", 0)->ID(), -2);
  EXPECT_EQ(L.GetEstimateMaterial("Дуб", "", 0)->ID(), 5);
  EXPECT_EQ(D.MaterialCalls, 3);
  // Both lines go before Clear(true) drops the made-up materials, because a line only refers to
  // its base object and does not own it.
  u1.reset();
  u2.reset();
  L.Clear(true);
  EXPECT_EQ(L.GetEstimateMaterial("Ясень", "", 0)->ID(), -1) << "made-up identifiers restart";
  EXPECT_EQ(L.GetEstimateMaterial("Дуб", "", 0)->ID(), 5);
  // With an empty name the lookup goes by the identifier 5.
  EXPECT_EQ(L.GetEstimateMaterial("", "", 5)->Name(), "Дуб");
  EXPECT_EQ(D.MaterialCalls, 4) << "the base material stayed cached";
  EXPECT_EQ(L.ListBaseObject().Count(), 2);

  auto op = L.GetEstimateOperation("Фрезеровка", 0);
  // Made-up operations and cost items draw on the same falling counter as the materials: -1 was
  // taken above, so -2 and -3 follow.
  EXPECT_EQ(op->ID(), -2);
  EXPECT_EQ(op->TypeObject(), TTypeBaseObject::tbOperation);
  auto c1 = L.GetEstimateCosts("Доставка", 0);
  auto c2 = L.GetEstimateCosts("Монтаж", 0);
  EXPECT_EQ(c1->ID(), -3);
  EXPECT_EQ(c1->ParentID_GR(), -1);
  EXPECT_EQ(c2->ParentGroupName(), "");
  EXPECT_EQ(D.GroupNameCalls, 1) << "an empty group name is cached too";
}

TEST_F(EstimateData, ArticlesSeparateMaterialsUnlessComparedByName) {
  const int32_t a1 = L.GetEstimateMaterial("ЛДСП", "A1", 0)->ID();
  const int32_t a2 = L.GetEstimateMaterial("ЛДСП", "A2", 0)->ID();
  EXPECT_NE(a1, a2);
  L.Clear(true);
  // With comparison by name the article no longer takes part in the search, so the second lookup
  // finds the material made up for A1.
  L.SetCompareByName(true);
  auto first = L.GetEstimateMaterial("ЛДСП", "A1", 0);
  auto second = L.GetEstimateMaterial("ЛДСП", "A2", 0);
  EXPECT_EQ(first->ID(), second->ID());
  EXPECT_EQ(first->Article(), "A1") << "the made-up material keeps its article";
}

TEST_F(EstimateData, ParameterListsSumAndDropNoise) {
  TListParamModel p;
  // Amounts of 5e-9 of either sign are dropped as noise, while 1e-8 is kept and shows up in the
  // sum 0.50000001.
  p.AddParam(7, 5e-9);
  EXPECT_EQ(p.Count(), 0);
  p.AddParam(7, -5e-9);
  EXPECT_EQ(p.Count(), 0);
  p.AddParam(7, 1e-8);
  p.AddParam(7, 0.25);
  p.AddParam(7, 0.25);
  ASSERT_EQ(p.Count(), 1);
  EXPECT_NEAR(ParamValueAsDouble(p.GetValueParam(7)), 0.50000001, 1e-15);
  // A missing parameter reads as the integer 0, not as a floating-point zero or an error. Its
  // index is -1.
  const TParamValue missing = p.GetValueParam(8);
  ASSERT_TRUE(std::holds_alternative<int64_t>(missing));
  EXPECT_EQ(std::get<int64_t>(missing), 0);
  EXPECT_EQ(p.GetNumberItemParam(8), -1);
  p.ReplaceNumberParam(7, 9);
  EXPECT_EQ(p.GetNumberItemParam(9), 0);

  // The base material names the parameters it feeds. Both lines add their counts to each of them,
  // 2.5 + 0.5 = 3.
  D.AddMaterial(5, 3, "Плита", "", 1).ParamModel().Add(19, "Периметр");
  D.Materials.back()->ParamModel().Add(1, "Площадь");
  AddMaterialLine("Плита", "", 2.5);
  AddMaterialLine("Плита", "", 0.5);
  L.AddParamsMaterial();
  EXPECT_NEAR(ParamValueAsDouble(E().ListParamModel().GetValueParam(19)), 3, 1e-12);
  EXPECT_NEAR(ParamValueAsDouble(E().ListParamModel().GetValueParam(1)), 3, 1e-12);
}

TEST_F(EstimateData, SortsCompareLatinLettersWithoutCaseAndEverythingElseByCode) {
  for (const char* n : {"b", "Б", "B", "a", "б"})
    AddMaterialLine(n, "", 1);
  E().ListObjectMat().SortByName();
  std::vector<std::string> names;
  for (int32_t i = 0; i < E().ListObjectMat().Count(); ++i)
    names.push_back(E().ListObjectMat().Items(i).Name());
  // b and B compare as equal and keep the order they were added in. The Cyrillic letters go by
  // code, so the capital stands before the small one and both follow the Latin letters.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "B", "Б", "б"}));

  // By group name alone this operation would come first. The model flag outranks the name and
  // sends it to the end.
  D.AddOperation(1, 2, "Упаковка").SetIsModelOper(true);
  D.AddOperation(2, 5, "Сверление");
  D.AddOperation(3, 5, "Резка");
  TEstimateOperation& pack = AddOperationLine("Упаковка", 1);
  pack.SetParentID_GR(2);
  pack.SetParentGroupName("А");
  TEstimateOperation& drill = AddOperationLine("Сверление", 1);
  drill.SetParentID_GR(5);
  drill.SetParentGroupName("Я");
  TEstimateOperation& cut = AddOperationLine("Резка", 1);
  cut.SetParentID_GR(6);
  cut.SetParentGroupName("Б");
  E().ListObjectOpr().SortByParentName();
  EXPECT_EQ(E().ListObjectOpr().Items(0).Name(), "Резка");
  EXPECT_EQ(E().ListObjectOpr().Items(1).Name(), "Сверление");
  EXPECT_EQ(E().ListObjectOpr().Items(2).Name(), "Упаковка") << "model operations last";
}

TEST_F(EstimateData, CopiesAreAttendantsAndNegativeItemsAreCleared) {
  D.AddMaterial(5, 3, "Дуб", "", 7);
  TEstimateMaterial& m = AddMaterialLine("Дуб", "", 2, 1);
  m.SetNote("кромить");
  m.ListParamModel().AddParam(3, 1.5);
  EXPECT_TRUE(m.IsBasic());
  auto copy = m.CopyCreation(false);
  EXPECT_TRUE(copy->Attendant());
  EXPECT_EQ(copy->Note(), "кромить");
  // The copy carries both counts, (2 + 1) * 7 = 21. The argument only decides whether the
  // parameter list is copied too.
  EXPECT_DOUBLE_EQ(copy->PriceEstimate(), 21);
  EXPECT_EQ(static_cast<TEstimateMaterial&>(*copy).ListParamModel().Count(), 0);
  EXPECT_EQ(static_cast<TEstimateMaterial&>(*m.CopyCreation(true)).ListParamModel().Count(), 1);
  // A name the base does not know gets a negative identifier, and that is what the next call
  // removes.
  AddMaterialLine("Неизвестный", "", 1);
  E().ListObjectMat().ClearOfNegativeObject();
  EXPECT_EQ(E().ListObjectMat().Count(), 1);
  EXPECT_TRUE(E().HasDataCountHand());
  // A hand count as small as 5e-9 is treated as none.
  m.SetCountHand(5e-9);
  EXPECT_FALSE(E().HasDataCountHand());
}

TEST_F(EstimateData, BaseCommentsAndRoundingModesReachEveryEstimate) {
  D.AddMaterial(5, 3, "Дуб", "", 10).SetComment("шлифовать");
  D.Materials.back()->SetModeRound(-1);
  TEstimateMaterial& a = AddMaterialLine("Дуб", "", 0.5);
  TEstimate& second = L.AddNewEstimate();
  auto m = L.GetEstimateMaterial("Дуб", "", 0);
  m->SetCountByCalcul(0.5);
  m->SetNote("свой текст");
  TEstimateObject& b = second.ListObjectMat().Add(std::move(m));
  // Switching on fills empty notes with the base comment. Switching off takes back only those, so
  // a text of the user's own survives both steps.
  L.SetBaseComment(true);
  EXPECT_EQ(a.Note(), "шлифовать");
  EXPECT_EQ(b.Note(), "свой текст") << "a note of the user's own stays";
  L.SetBaseComment(false);
  EXPECT_EQ(a.Note(), "");
  EXPECT_EQ(b.Note(), "свой текст");

  E().SetOrderCount(1);
  second.SetOrderCount(1);
  // Half a unit is rounded up to 1, so the total becomes 10 instead of 5. The modes are remembered
  // by the list for estimates added later.
  L.SetModeRoundEstimate(true, false);
  EXPECT_TRUE(E().HasMatAftRound());
  EXPECT_TRUE(second.HasMatAftRound());
  EXPECT_DOUBLE_EQ(E().PriceMaterial(), 10) << "the rounded order price";
  EXPECT_TRUE(L.AddNewEstimate().HasMatAftRound()) << "new estimates take the modes";
  L.SetEstimateCurrent(1);
  EXPECT_EQ(L.EstimateCurrent(), &second);
  // An index outside the list is ignored and the current estimate stays.
  L.SetEstimateCurrent(9);
  EXPECT_EQ(L.EstimateCurrent(), &second);
  second.SetFileName("/a.est");
  EXPECT_EQ(L.GetEstimateByFileName("/a.est"), &second);
  EXPECT_EQ(L.GetEstimateByFileName("/A.est"), nullptr);
}

TEST(EstimateHelpers, RoundToDigitsHalvesToEvenAndSplitAtLineBreak) {
  struct Case {
    int digits;
    double x, r;
  };
  // Halves go to the even neighbour: 0.25 to 0.2, but 0.75 to 0.8. The number 1.005 is stored
  // slightly below its written value and so goes down. Negative digits round to tens and beyond,
  // so -20 turns 1e19 into 0.
  for (const Case& c : {Case{1, 0.25, 0.2}, Case{1, 0.75, 0.8}, Case{-1, 25, 20}, Case{-1, 35, 40}, Case{2, 1.005, 1.0},
                        Case{0, -2.5, -2}, Case{20, 1.5, 1.5}, Case{-20, 1e19, 0}}) {
    EXPECT_DOUBLE_EQ(RoundToDigits(c.digits, c.x), c.r) << c.digits << " " << c.x;
  }
  // The limits are -20 and 20 inclusive, as the cases above use both.
  EXPECT_THROW(RoundToDigits(21, 1), orv::ERangeError);
  EXPECT_THROW(RoundToDigits(-21, 1), orv::ERangeError);

  std::string a, b;
  // The text is split at the first carriage return and both parts are trimmed. Later ones stay in
  // the second part, which is empty when there is none.
  SplitAtLineBreak(" ЛДСП 16 \r A-1 ", a, b);
  EXPECT_EQ(a, "ЛДСП 16");
  EXPECT_EQ(b, "A-1");
  SplitAtLineBreak("  Дуб  ", a, b);
  EXPECT_EQ(a, "Дуб");
  EXPECT_EQ(b, "");
  SplitAtLineBreak("x\ry\rz", a, b);
  EXPECT_EQ(a, "x");
  EXPECT_EQ(b, "y\rz");
}

} // namespace
} // namespace estimate

namespace estimate {
namespace {

// Items found by name in a list: the first in the list's order of the kind
// and, when one is given, the article, also after the list or the name of
// an item changed.
TEST(EstimateObjectList, FindsByNameAsTheListStandsNow) {
  // Owns the base objects, to which the lines hold plain pointers. It is declared before the list
  // so that it outlives it.
  std::vector<std::unique_ptr<stoverk::TBaseObject>> bases;
  auto material = [&](int32_t id, const std::string& name, const std::string& article) {
    auto b = std::make_unique<stoverk::TBaseMaterial>(id, 3);
    b->SetName(name);
    b->SetArticle(article);
    auto* raw = b.get();
    bases.push_back(std::move(b));
    return std::make_unique<TEstimateMaterial>(raw);
  };
  auto operation = [&](int32_t id, const std::string& name) {
    auto b = std::make_unique<stoverk::TBaseOperation>(id, 4);
    b->SetName(name);
    auto* raw = b.get();
    bases.push_back(std::move(b));
    return std::make_unique<TEstimateOperation>(raw);
  };
  TListEstimateObject list;
  list.Add(operation(7, "Плита"));
  list.Add(material(11, "Плита", "A-2"));
  list.Add(material(12, "Плита", "A-1"));
  list.Add(material(13, "Плита ЛДСП", ""));
  auto id = [&](TTypeBaseObject type, const std::string& name, const std::string& article) {
    const TEstimateObject* o = list.FindObjectByName(type, name, article);
    // 0 stands for nothing found, so the identifiers used here must not be 0.
    return o ? o->ID() : 0;
  };
  struct Case {
    TTypeBaseObject Type;
    const char *Name, *Article;
    int32_t Id;
  };
  const auto check = [&](const std::vector<Case>& cases, const char* when) {
    for (const Case& c : cases)
      EXPECT_EQ(id(c.Type, c.Name, c.Article), c.Id) << when << ": " << c.Name << " " << c.Article;
  };
  check({{TTypeBaseObject::tbMaterial, "Плита", "", 11},
         {TTypeBaseObject::tbMaterial, "Плита", "A-1", 12},
         {TTypeBaseObject::tbMaterial, "Плита", "A-3", 0},
         {TTypeBaseObject::tbOperation, "Плита", "", 7},
         {TTypeBaseObject::tbCosts, "Плита", "", 0},
         {TTypeBaseObject::tbMaterial, "Плита ЛДСП", "", 13},
         {TTypeBaseObject::tbMaterial, "плита", "", 0}},
        "as added");

  // Added after a search, renamed in the base, deleted, sorted.
  list.Add(material(14, "Кромка", ""));
  // Renames through the base object, behind the list's back. A search that relied on names
  // remembered earlier would still return 11 for the old name.
  list.Items(1).BaseObject()->SetName("Плита 2");
  check({{TTypeBaseObject::tbMaterial, "Кромка", "", 14},
         {TTypeBaseObject::tbMaterial, "Плита", "", 12},
         {TTypeBaseObject::tbMaterial, "Плита 2", "", 11}},
        "added and renamed");
  // Removes material 12, the last one with that name. The items behind it move up, which puts 14
  // at index 3 for the renaming below.
  list.Delete(2);
  check({{TTypeBaseObject::tbMaterial, "Плита", "", 0}, {TTypeBaseObject::tbMaterial, "Кромка", "", 14}}, "deleted");
  list.Add(material(15, "Плита", "B"));
  list.Add(material(16, "Плита", "C"));
  list.Items(3).BaseObject()->SetName("Плита");
  // Item 14 stands before 15 and 16, so it has to be found first although it got the name last.
  check({{TTypeBaseObject::tbMaterial, "Плита", "", 14}}, "renamed to a name searched before");
  list.SortByName();
  check({{TTypeBaseObject::tbMaterial, "Плита", "", 14},
         {TTypeBaseObject::tbMaterial, "Плита", "C", 16},
         {TTypeBaseObject::tbMaterial, "Кромка", "", 0}},
        "sorted");
  list.Clear();
  check({{TTypeBaseObject::tbMaterial, "Плита", "", 0}}, "cleared");
}

} // namespace
} // namespace estimate
