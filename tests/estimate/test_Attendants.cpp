#include <gtest/gtest.h>

#include <string>

#include "../support/NotingDialogPresenter.h"
#include "estimate/Un_EstimateFiles.h"
#include "estimate/Un_TypeEstimateData.h"
#include "support/EstimateLookupsDouble.h"

namespace estimate {
namespace {

using stoverk::TTypeBaseObject;
using test::TLookupsDouble;

TAttendantRow Row(int kind, int id, int group, int parentGroup, double count, double norm = 0) {
  return TAttendantRow{kind, id, group, parentGroup, count, norm};
}

// "Фасад" (10) brings "Клей" (20) at 0.1 and "Сверление" (40, linked to
// parameter 15) at 1; "Клей" brings "Нанесение клея" (41) at 2; "Полка"
// (11) brings "Клей" at 0.1 and "Сверление" at 1. The product: "Фасад"
// computed 5 with parameter 15 = 8, "Полка" computed 3.
class Attendants : public ::testing::Test {
protected:
  void SetUp() override {
    D.AddMaterial(10, 3, "Фасад", "", 100);
    D.AddMaterial(11, 3, "Полка", "", 50);
    D.AddMaterial(20, 4, "Клей", "", 2);
    D.AddMaterial(21, 4, "Краска", "", 3);
    D.AddMaterial(12, 7, "Петля", "", 1);
    D.AddOperation(40, 5, "Сверление", 1, 0.1).SetID_PM(15);
    D.AddOperation(41, 5, "Нанесение клея", 1, 0.1);
    D.AddOperation(42, 5, "Покраска", 1, 0.1);
    D.AddOperation(50, 2, "Упаковка", 1, 0.1).SetID_PM(5);
    D.Operations.back()->SetIsModelOper(true);
    D.AddOperation(51, 2, "Уборка", 1, 0.1).SetIsModelOper(true);
    D.AddAttendant(1, 10, Row(1, 20, 4, 0, 0.1));
    D.AddAttendant(1, 10, Row(2, 40, 5, 0, 1));
    D.AddAttendant(1, 20, Row(2, 41, 5, 0, 2));
    D.AddAttendant(1, 11, Row(1, 20, 4, 0, 0.1));
    D.AddAttendant(1, 11, Row(2, 40, 5, 0, 1));
    D.AddAttendant(2, 42, Row(1, 21, 4, 0, 0.3));
    D.AddAttendant(1, 12, Row(2, 42, 5, 7, 1));
    D.AddAttendant(1, 12, Row(2, 42, 5, 0, 1));
    D.GroupNames[{1, 7}] = "Фурнитура";
    D.GroupNames[{2, 2}] = "Операции с изделием";
  }
  TEstimateObject& Line(const std::string& name, double calc) {
    auto m = L.GetEstimateMaterial(name, "", 0);
    m->SetCountByCalcul(calc);
    return E().ListObjectMat().Add(std::move(m));
  }
  void Product() {
    static_cast<TEstimateMaterial&>(Line("Фасад", 5)).ListParamModel().AddParam(15, 8);
    Line("Полка", 3);
    E().SetCorrectAttendant();
    E().FillDataListMatOper();
  }
  TEstimateObject* Mat(const std::string& name) { return E().GetMaterialByName(name, ""); }
  TEstimateObject* Opr(const std::string& name) { return E().GetOperationByName(name); }
  double Total(TEstimateObject* o) { return o ? o->CountTotal() : -1; }
  TEstimate& E() { return L.Items(0); }

  orv::test::TNotingPresenter Noting;
  TLookupsDouble D;
  TListEstimate L{&D};
};

TEST_F(Attendants, TheTreeFollowsTheProductsCountsAndParameters) {
  Product();
  EXPECT_NEAR(Total(Mat("Клей")), 0.8, 1e-12);
  ASSERT_TRUE(Opr("Нанесение клея"));
  EXPECT_NEAR(Total(Opr("Нанесение клея")), 1.6, 1e-12);
  EXPECT_EQ(Opr("Нанесение клея")->ParentID_GR(), -20);
  EXPECT_EQ(Opr("Нанесение клея")->ParentGroupName(), "Клей");
  ASSERT_TRUE(Opr("Сверление"));
  EXPECT_NEAR(Total(Opr("Сверление")), 8, 1e-12);
  EXPECT_EQ(Opr("Сверление")->ParentID_GR(), -10);
  EXPECT_EQ(Opr("Сверление")->ParentGroupName(), "Фасад");
  EXPECT_EQ(E().ListObjectOpr().Count(), 2) << "\"Полка\" has no parameter 15: its drilling is dropped";
  const TEstimateObject* shelf = Mat("Полка");
  ASSERT_TRUE(shelf);
  EXPECT_EQ(shelf->ListAttendant().Count(), 1);
  EXPECT_TRUE(Mat("Клей")->Attendant());
  EXPECT_TRUE(Mat("Фасад")->IsBasic());
  EXPECT_EQ(D.AttendantCalls, 5) << "one query per prototype";
}

TEST_F(Attendants, HandCountsTravelDownOnIncreaseAndOneLevelOnDecrease) {
  Product();
  EXPECT_TRUE(E().SetCountHandObject(*Mat("Фасад"), 5));
  EXPECT_NEAR(Total(Mat("Клей")), 1.3, 1e-12);
  EXPECT_NEAR(Total(Opr("Нанесение клея")), 2.6, 1e-12);
  EXPECT_NEAR(Total(Opr("Сверление")), 8, 1e-12) << "parameter-driven";
  EXPECT_NEAR(Mat("Фасад")->PriceEstimate(), 1000, 1e-9) << "repriced";
  EXPECT_FALSE(E().SetCountHandObject(*Mat("Фасад"), 5 + 5e-8)) << "within the hand tolerance";
  EXPECT_TRUE(E().SetCountHandObject(*Mat("Фасад"), 0));
  EXPECT_NEAR(Total(Mat("Клей")), 0.8, 1e-12);
  EXPECT_NEAR(Total(Opr("Нанесение клея")), 2.6, 1e-12) << "decreases change the first level only";

  EXPECT_FALSE(E().SetCountByAttendObject(*Mat("Клей"), Mat("Клей")->CountByAttend() + 5e-9));
  EXPECT_TRUE(E().SetCountByAttendObject(*Mat("Клей"), 1.8));
  EXPECT_NEAR(Total(Opr("Нанесение клея")), 4.6, 1e-12) << "+1 glue brings +2";
}

TEST_F(Attendants, DeletingALineRemovesWhatItAloneBrought) {
  Product();
  E().DeleteFromListObject(TTypeBaseObject::tbMaterial, 10, 0);
  EXPECT_EQ(Mat("Фасад"), nullptr);
  EXPECT_EQ(Opr("Сверление"), nullptr) << "the parameter-driven line loses its whole total";
  EXPECT_NEAR(Total(Mat("Клей")), 0.3, 1e-12);
  EXPECT_NEAR(Total(Opr("Нанесение клея")), 0.6, 1e-12);
  E().DeleteFromListObject(TTypeBaseObject::tbMaterial, 11, 0);
  EXPECT_EQ(Mat("Клей"), nullptr);
  EXPECT_EQ(Opr("Нанесение клея"), nullptr);
  EXPECT_EQ(E().ListObjectMat().Count() + E().ListObjectOpr().Count(), 0);
}

TEST_F(Attendants, NullingCountsGivesBackTheComputedState) {
  Product();
  E().SetCountHandObject(*Mat("Фасад"), 5);
  E().SetCountHandObject(*Mat("Полка"), 1);
  EXPECT_TRUE(E().NullingDataCountHand());
  EXPECT_NEAR(Total(Mat("Клей")), 0.8, 1e-12);
  EXPECT_FALSE(E().HasDataCountHand());
  EXPECT_FALSE(E().NullingDataCountHand());
  EXPECT_TRUE(E().NullingDataCountByAttend());
  EXPECT_EQ(Mat("Клей"), nullptr);
  EXPECT_EQ(Opr("Нанесение клея"), nullptr);
  EXPECT_NEAR(Total(Mat("Фасад")), 5, 1e-12);
  EXPECT_NEAR(Total(Opr("Сверление")), 8, 1e-12) << "computed, not brought";
}

TEST_F(Attendants, ModelOperationsAndHeadingsOfGroupAttendants) {
  D.ModelOperations = {50, 51};
  L.LoadModelOperations();
  E().ListParamModel().AddParam(5, 12);
  Line("Петля", 2);
  E().SetCorrectAttendant();
  E().FillDataListMatOper();
  E().FillDataListOperModel(L);
  const TEstimateObject* pack = E().ListObjectOpr().FindObjectByID(TTypeBaseObject::tbOperation, 50);
  ASSERT_TRUE(pack);
  EXPECT_NEAR(pack->CountTotal(), 12, 1e-12);
  EXPECT_EQ(pack->ParentID_GR(), 2);
  EXPECT_EQ(pack->ParentGroupName(), "Операции с изделием");
  EXPECT_FALSE(E().ListObjectOpr().ExistsObjectByID(TTypeBaseObject::tbOperation, 51)) << "no linked parameter";

  const TEstimateObject* byGroup = E().ListObjectOpr().FindObjectByParentID(TTypeBaseObject::tbOperation, 7, 42);
  const TEstimateObject* byItem = E().ListObjectOpr().FindObjectByParentID(TTypeBaseObject::tbOperation, -12, 42);
  ASSERT_TRUE(byGroup && byItem) << "two lines";
  EXPECT_EQ(byGroup->ParentGroupName(), "Фурнитура");
  EXPECT_EQ(byItem->ParentGroupName(), "Петля");
  EXPECT_NEAR(byGroup->CountTotal(), 2, 1e-12);
  EXPECT_NEAR(Total(Mat("Краска")), 0.6 + 0.6, 1e-12) << "the paint of both lines";
}

TEST_F(Attendants, HandCountsAndNotesOfAStoredEstimateAreCarriedOver) {
  D.AddCosts(30, 2, "Доставка");
  L.LoadFromBaseCosts();
  E().FillDataListCost(L);
  Product();
  // The estimate text a host kept in its model.
  auto stored = EstimateFromText("<Estimate><Order><OrderCount>3</OrderCount></Order><Materials><Material>"
                                 "<Name>Фасад</Name><CountByCalcul>7</CountByCalcul><CountHand>2</CountHand>"
                                 "</Material></Materials><Operations><Operation><Name>Покраска</Name>"
                                 "<CountHand>1</CountHand></Operation></Operations><Costs><Cost>"
                                 "<Name>Доставка</Name><Note>до подъезда</Note></Cost></Costs></Estimate>",
                                 L, false, false);
  EXPECT_TRUE(E().AddCountHandFromEstimate(*stored));
  EXPECT_TRUE(E().AddNoteFromEstimate(*stored));
  EXPECT_NEAR(Mat("Фасад")->CountHand(), 2, 1e-12);
  EXPECT_NEAR(Mat("Фасад")->CountByCalcul(), 5, 1e-12);
  EXPECT_NEAR(Total(Mat("Клей")), 0.8, 1e-12) << "nothing carried down";
  ASSERT_TRUE(Opr("Покраска"));
  EXPECT_NEAR(Opr("Покраска")->CountHand(), 1, 1e-12);
  EXPECT_NEAR(Total(Opr("Покраска")), 1, 1e-12);
  EXPECT_NEAR(Total(Mat("Краска")), 0.3, 1e-12);
  EXPECT_EQ(E().ListObjectCost().Items(0).Note(), "до подъезда");
}

TEST_F(Attendants, AttendantsOfTotalZeroCanBeShownAndHiddenAgain) {
  Line("Фасад", 0);
  E().SetCorrectAttendant();
  E().FillDataListMatOper();
  EXPECT_EQ(E().ListObjectMat().Count(), 1) << "an item of total 0 brings nothing";
  EXPECT_TRUE(E().AddToListNullAttendant(TTypeBaseObject::tbMaterial));
  ASSERT_TRUE(Mat("Клей"));
  EXPECT_FALSE(E().AddToListNullAttendant(TTypeBaseObject::tbMaterial)) << "already shown";
  EXPECT_TRUE(E().DeleteFromListNullAttendant(TTypeBaseObject::tbMaterial));
  EXPECT_EQ(Mat("Клей"), nullptr);
  EXPECT_NE(Mat("Фасад"), nullptr) << "a basic line stays";
}

TEST_F(Attendants, AClosedChainInTheBaseEndsAndIsReportedOncePerRun) {
  D.AddMaterial(60, 4, "Основа", "", 1);
  D.AddMaterial(61, 4, "Подложка", "", 1);
  D.AddMaterial(62, 4, "Сам себе", "", 1);
  D.AddAttendant(1, 60, Row(1, 61, 4, 0, 2));
  D.AddAttendant(1, 61, Row(1, 60, 4, 0, 3));
  D.AddAttendant(1, 62, Row(1, 62, 4, 4, 1));
  auto m = L.GetEstimateMaterial("Основа", "", 0);
  ASSERT_EQ(m->ListAttendant().Count(), 1);
  const TEstimateObject& under = m->ListAttendant().Items(0);
  EXPECT_EQ(under.Name(), "Подложка");
  ASSERT_EQ(under.ListAttendant().Count(), 1);
  EXPECT_EQ(under.ListAttendant().Items(0).Name(), "Основа");
  EXPECT_EQ(under.ListAttendant().Items(0).ListAttendant().Count(), 0) << "attached without its attendants";
  auto self = L.GetEstimateMaterial("Сам себе", "", 0);
  EXPECT_EQ(self->ListAttendant().Count(), 1);
  EXPECT_EQ(self->ListAttendant().Items(0).ListAttendant().Count(), 0);
  EXPECT_EQ(Noting.Shown, std::vector<std::string>{"Замкнутый цикл сопутствий"});

  m->SetCountByCalcul(1);
  E().ListObjectMat().Add(std::move(m));
  E().SetCorrectAttendant();
  E().FillDataListMatOper();
  EXPECT_NEAR(Total(Mat("Подложка")), 2, 1e-12);
  E().DeleteFromListObject(TTypeBaseObject::tbMaterial, 60, 0);
  EXPECT_EQ(E().ListObjectMat().Count(), 0);

  D.AddMaterial(63, 4, "Ещё один", "", 1);
  D.AddAttendant(1, 63, Row(1, 63, 4, 0, 1));
  L.GetEstimateMaterial("Ещё один", "", 0);
  EXPECT_EQ(Noting.Shown.size(), 1u) << "once per run";
  L.Clear(true);
  D.AddMaterial(64, 4, "И ещё", "", 1);
  D.AddAttendant(1, 64, Row(1, 64, 4, 0, 1));
  L.GetEstimateMaterial("И ещё", "", 0);
  EXPECT_EQ(Noting.Shown.size(), 2u) << "a new run reports again";
}

} // namespace
} // namespace estimate
