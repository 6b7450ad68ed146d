/*
 * Checks that an estimate survives being written as ".est" XML and read back, and that the older
 * binary ".cmt" files become estimates. In the round trips a product is built in the fixture's
 * list L, then loaded into a second list with its own lookups double, so what comes back can stem
 * only from the stored text or from that second base. Stored estimate prices win on loading, while
 * measure, price and coefficient come from the base when it knows the material. Damaged or missing
 * files must end in EEstimateFileError.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "estimate/Un_EstimateFiles.h"
#include "estimate/Un_OldTypeSmeta.h"
#include "platform/FileUtils.h"
#include "support/EstimateLookupsDouble.h"
#include "support/EstimateTestSupport.h"

namespace estimate {
namespace {

using stoverk::TTypeBaseObject;
using test::PyXml;
using test::TLookupsDouble;

class EstimateFiles : public ::testing::Test {
protected:
  // The folder carries the running test's name, so tests do not share files. This works in a
  // member initialiser because gtest builds a new fixture for each test, when current_test_info()
  // is already set.
  std::string Dir = orv::test::FreshTestDir(std::string("estimate/files/") +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Must stay declared before L: the list gets a pointer to D, so D has to be built first and
  // destroyed last.
  TLookupsDouble D;
  TListEstimate L{&D};
  TEstimate& E() { return L.Items(0); }

  // Order count 2 and a made-up material "ЛДСП 16"/"A1".
  void MadeUpProduct() {
    // One product needs 0.5 + 0.25 = 0.75, which at price 10 and coefficient 1.1 gives the 8.25
    // expected below. Two products need 1.5, or 1.65 with the coefficient; either way the rounded
    // count is 2, and 2 * 10 gives the rounded price 20.
    auto m = L.GetEstimateMaterial("ЛДСП 16", "A1", 0);
    stoverk::TBaseMaterial* b = m->BaseMaterial();
    b->SetMeasure("кв.м");
    b->SetPrice(10);
    b->SetCoef(1.1);
    b->SetModeRound(-1);
    m->SetCountByCalcul(0.5);
    m->SetCountHand(0.25);
    m->SetNote("кромить");
    // The list takes the material over and m is empty afterwards, so its setters have to run
    // before this line. The order count set next still reaches the material: it is written with
    // OrderCount 2.
    E().ListObjectMat().Add(std::move(m));
    E().SetOrderCount(2);
  }
};

TEST_F(EstimateFiles, AnEstFileHoldsEveryValueInThePartsOrder) {
  MadeUpProduct();
  E().SetOrderName("З-1");
  const std::string file = Dir + "/a.est";
  SaveEstimateFile(E(), file);
  // A Python script reads the file instead of the program's own loader, so a mistake made alike in
  // saving and loading would still show. The printed lists keep document order, which makes the
  // order of the elements part of the check.
  const std::string out =
      PyXml(file, "print(root.tag, [c.tag for c in root])\n"
                  "e = root.find('Estimate')\n"
                  "print([c.tag for c in e])\n"
                  "print([c.tag for c in e.find('Order')])\n"
                  "m = e.find('Materials')[0]\n"
                  "print(m.tag, len(m))\n"
                  "print(' '.join(c.tag for c in m))\n"
                  "print([m.find(n).text for n in ('Name', 'Article', 'PriceEstimate', 'CountByRounding', "
                  "'PriceRounding', 'Coef', 'ModeRound', 'Note', 'OrderCount', 'CountHand')])");
  EXPECT_EQ(out, "Document ['Estimate']\n"
                 "['Order', 'Materials', 'Operations', 'Costs', 'OutForms']\n"
                 "['OrderCount', 'OrderName', 'ProductName', 'ProductArticle', 'CustomerName', 'PriceMaterial', "
                 "'PriceOperation', 'PriceCosts']\n"
                 "Material 18\n"
                 "ParentID_GR ParentGroupName Article Name CountByCalcul CountByAttend CountHand OutputNorm "
                 "ClassLabel PriceEstimate OrderCount CountByRounding PriceRounding Note Measure Price Coef "
                 "ModeRound\n"
                 "['ЛДСП 16', 'A1', '8.25', '2', '20', '1.1', '-1', 'кромить', '2', '0.25']\n");
}

TEST_F(EstimateFiles, ReadingBackKeepsTheStoredPricesAndTheBasesOwnValues) {
  MadeUpProduct();
  const std::string file = Dir + "/b.est";
  SaveEstimateFile(E(), file);

  // This base knows no materials, so the loader has to make the material up again from the file.
  // Such an item gets a negative ID, and its measure, price, coefficient and rounding mode are the
  // stored ones.
  TLookupsDouble empty;
  TListEstimate other(&empty);
  auto back = LoadEstimateFile(file, other, false, false);
  ASSERT_EQ(back->ListObjectMat().Count(), 1);
  auto& m = static_cast<TEstimateMaterial&>(back->ListObjectMat().Items(0));
  EXPECT_LT(m.ID(), 0) << "made up again";
  EXPECT_EQ(m.Measure(), "кв.м");
  EXPECT_DOUBLE_EQ(m.Price(), 10);
  EXPECT_DOUBLE_EQ(m.Coef(), 1.1);
  EXPECT_DOUBLE_EQ(m.ModeRound(), -1);
  EXPECT_DOUBLE_EQ(m.PriceEstimate(), 8.25);
  EXPECT_DOUBLE_EQ(m.CountAftRound(), 2);
  EXPECT_EQ(m.Note(), "кромить");
  EXPECT_EQ(back->OrderCount(), 2);
  EXPECT_DOUBLE_EQ(back->PriceMaterial(), 2 * 8.25) << "totals summed again";

  // This base does know the material, under ID 7, with another price and measure. The loaded item
  // then takes those from the base, yet keeps the 8.25 of the file until it is repriced.
  TLookupsDouble based;
  based.AddMaterial(7, 3, "ЛДСП 16", "A1", 12).SetMeasure("м2");
  TListEstimate withBase(&based);
  auto fromBase = LoadEstimateFile(file, withBase, false, false);
  auto& bm = static_cast<TEstimateMaterial&>(fromBase->ListObjectMat().Items(0));
  EXPECT_EQ(bm.ID(), 7);
  EXPECT_DOUBLE_EQ(bm.Price(), 12) << "the base's price";
  EXPECT_EQ(bm.Measure(), "м2");
  EXPECT_DOUBLE_EQ(bm.PriceEstimate(), 8.25) << "not repriced";
  // Repricing drops the stored price: 0.75 * 12 with the base item's own coefficient of 1 gives 9,
  // where the file's coefficient of 1.1 would have given 9.9.
  bm.Reprice();
  EXPECT_DOUBLE_EQ(bm.PriceEstimate(), 9);
}

TEST_F(EstimateFiles, NumbersComeBackExactly) {
  auto m = L.GetEstimateMaterial("Дуб", "", 0);
  m->BaseMaterial()->SetPrice(1234567.89);
  m->BaseMaterial()->SetCoef(1.0123456789);
  // The sum is 0.30000000000000004 as a double, so a writer that shortens to 15 or 16 digits would
  // bring back a different number. EXPECT_EQ is used for that reason, as EXPECT_DOUBLE_EQ lets the
  // last bits differ.
  m->SetCountByCalcul(0.1 + 0.2);
  E().ListObjectMat().Add(std::move(m));
  E().SetOrderCount(3);
  const std::string text = EstimateToText(E());
  EXPECT_NE(text.find("<Price>1234567.89</Price>"), std::string::npos) << text;
  TLookupsDouble empty;
  TListEstimate other(&empty);
  auto back = EstimateFromText(text, other, false, false);
  auto& a = static_cast<TEstimateMaterial&>(E().ListObjectMat().Items(0));
  auto& b = static_cast<TEstimateMaterial&>(back->ListObjectMat().Items(0));
  EXPECT_EQ(b.Price(), 1234567.89);
  EXPECT_EQ(b.Coef(), 1.0123456789);
  EXPECT_EQ(b.CountByCalcul(), 0.1 + 0.2);
  EXPECT_EQ(b.PriceEstimate(), a.PriceEstimate());
  EXPECT_EQ(b.PriceEstAftRound(), a.PriceEstAftRound());
  EXPECT_EQ(back->PriceMaterial(), E().PriceMaterial());
  // The values reach the ends of the double range: 5e-324 is the smallest subnormal and
  // 1.7976931348623157e308 the largest finite value. Each must parse back to the identical double.
  for (double v : {1e-300, -2.5e20, 5e-324, 1.7976931348623157e308, 0.1})
    EXPECT_EQ(std::strtod(EstFloatToText(v).c_str(), nullptr), v) << EstFloatToText(v);
  EXPECT_EQ(EstFloatToText(3), "3");
  // Negative zero loses its sign in the text; the exact round trip is about value, and -0.0 equals
  // 0.
  EXPECT_EQ(EstFloatToText(-0.0), "0");
}

TEST_F(EstimateFiles, OperationsCostItemsAndOutputFormsRoundTrip) {
  D.AddOperation(5, 2, "Упаковка", 20, 0.5).SetIsModelOper(true);
  D.Operations.back()->SetClasses("O1 ");
  D.AddCosts(9, 2, "Итого", "O1*2");
  D.GroupNames[{3, 2}] = "Накладные";
  L.ListOutFormClass().AddItem(5, "O1", "", "O1");
  // The cost items pass in two steps, from the lookups into L and from L into the estimate, so D
  // has to be filled before the first and L before the second.
  L.LoadFromBaseCosts();
  E().FillDataListCost(L);
  auto o = L.GetEstimateOperation("Упаковка", 0);
  o->SetCountByCalcul(3);
  E().ListObjectOpr().Add(std::move(o));
  E().SetHandCoefSeria(1.5);
  E().SetOrderCount(2);
  auto& cost = static_cast<TEstimateCosts&>(E().ListObjectCost().Items(0));
  // Guards the comparisons further down: with a cost of zero they would also hold if the formula
  // or the price had been lost.
  ASSERT_NE(cost.PriceEstimate(), 0);
  cost.SetNote("по счёту");

  const std::string text = EstimateToText(E());
  TLookupsDouble empty;
  TListEstimate other(&empty);
  auto back = EstimateFromText(text, other, false, false);
  auto& bo = static_cast<TEstimateOperation&>(back->ListObjectOpr().Items(0));
  EXPECT_EQ(bo.Name(), "Упаковка");
  EXPECT_TRUE(bo.IsModelOper()) << "made up with the stored flag";
  EXPECT_DOUBLE_EQ(bo.CoefSeria(), 1.5);
  // Count 3 times output norm 0.5 times series coefficient 1.5 gives 2.25. The norm and the flag
  // must come from the text, because the second list's base is empty.
  EXPECT_DOUBLE_EQ(bo.LabourRatio(), 3 * 0.5 * 1.5);
  EXPECT_DOUBLE_EQ(bo.Price(), 20);
  auto& bc = static_cast<TEstimateCosts&>(back->ListObjectCost().Items(0));
  EXPECT_EQ(bc.Func(), "O1*2");
  EXPECT_EQ(bc.Note(), "по счёту");
  EXPECT_EQ(bc.ParentGroupName(), "Накладные");
  EXPECT_DOUBLE_EQ(bc.PriceEstimate(), cost.PriceEstimate());
  EXPECT_DOUBLE_EQ(bc.PriceMatAftRound(), cost.PriceMatAftRound());
  ASSERT_EQ(back->ListOutForm().Count(), 1);
  EXPECT_EQ(back->ListOutForm().Items(0).GetName(), "O1");
  EXPECT_EQ(back->ListOutForm().Items(0).GetTypeObject(), 2);
  EXPECT_DOUBLE_EQ(back->ListOutForm().Items(0).Price(), E().ListOutForm().Items(0).Price());
  EXPECT_DOUBLE_EQ(back->PriceCosts(), E().PriceCosts());
  EXPECT_DOUBLE_EQ(back->PriceOperation(), E().PriceOperation());

  // Shows what the reader fills in for absent elements: without "Coef" the series coefficient is 0
  // although a labour ratio is given, a missing order count reads as 1, and an output form without
  // a kind counts as materials.
  auto bare = EstimateFromText("<Estimate><Operations><X><Name>Упаковка</Name><LabourRatio>2</LabourRatio></X>"
                               "</Operations><OutForms><OutForm><Name>M5</Name></OutForm></OutForms></Estimate>",
                               other, false, false);
  ASSERT_EQ(bare->ListObjectOpr().Count(), 1) << "any element name is an item";
  EXPECT_EQ(static_cast<TEstimateOperation&>(bare->ListObjectOpr().Items(0)).CoefSeria(), 0) << "no \"Coef\"";
  EXPECT_EQ(bare->ListObjectOpr().Items(0).OrderCount(), 1);
  EXPECT_EQ(bare->OrderCount(), 1);
  EXPECT_EQ(bare->ListOutForm().Items(0).GetTypeObject(), 1) << "the kind defaults to materials";
}

TEST_F(EstimateFiles, EstFilesWithoutTheirStructureAreRefused) {
  const std::string file = Dir + "/bad.est";
  // Well-formed XML is not enough: the root must be "Document" and hold an "Estimate". The list
  // covers a wrong child, a wrong root, an unclosed element, no text at all and bytes that are no
  // XML.
  for (const char* text : {"<Document><Other/></Document>", "<Estimate/>", "<Document><Estimate>", "", "\x01\x02"}) {
    test::WriteText(file, text);
    try {
      LoadEstimateFile(file, L, false, false);
      // Reached only when the load did not throw, so a file wrongly accepted fails the test and
      // names its text.
      ADD_FAILURE() << text;
    } catch (const EEstimateFileError& e) {
      EXPECT_EQ(std::string(e.what()), "Ошибка в структуре файла " + file);
    }
  }
  EXPECT_THROW(LoadEstimateFile(Dir + "/none.est", L, false, false), EEstimateFileError);
  test::WriteText(file, "<Document><Estimate/></Document>");
  auto empty = LoadEstimateFile(file, L, false, false);
  EXPECT_EQ(empty->ListObjectMat().Count(), 0) << "missing lists read as empty";
}

TEST_F(EstimateFiles, AVariant4CmtFileBecomesAnEstimate) {
  const std::string file = test::FixturePath("variant4.cmt");
  // The broken-file test cuts and patches this fixture at fixed offsets, so a replacement of
  // another size stops here with a clear failure.
  ASSERT_EQ(orv::ReadFileBytes(file).size(), 4040u);
  auto e = ReadOldEstimate(file, L, false, false);
  EXPECT_EQ(e->OrderCount(), 4);
  EXPECT_EQ(e->OrderName(), "З-3");
  EXPECT_EQ(e->ProductName(), "Тумба");
  ASSERT_EQ(e->ListObjectOpr().Count(), 2);
  auto& op = static_cast<TEstimateOperation&>(e->ListObjectOpr().Items(0));
  EXPECT_EQ(op.Name(), "Крепление");
  EXPECT_EQ(op.ParentGroupName(), "Сборка");
  EXPECT_DOUBLE_EQ(op.CountByCalcul(), 6);
  EXPECT_DOUBLE_EQ(op.CountHand(), 2);
  EXPECT_DOUBLE_EQ(op.OutputNorm(), 0.1);
  EXPECT_DOUBLE_EQ(op.CoefSeria(), 1.2);
  // Calculated and hand counts add up before the factors apply: (6 + 2) * 0.1 * 1.2 = 0.96. The
  // tolerance covers the last bits of these products.
  EXPECT_NEAR(op.LabourRatio(), 0.96, 1e-12);
  EXPECT_NEAR(op.PriceEstimate(), 0.8, 1e-12);
  EXPECT_EQ(op.Measure(), "шт");
  ASSERT_EQ(e->ListObjectMat().Count(), 1) << "the material of count -0.5 is dropped";
  auto& m = static_cast<TEstimateMaterial&>(e->ListObjectMat().Items(0));
  EXPECT_EQ(m.Name(), "МДФ 16");
  EXPECT_LT(m.ID(), 0);
  EXPECT_NEAR(m.PriceEstimate(), 330, 1e-9);
  EXPECT_DOUBLE_EQ(m.Coef(), 1.1);
  EXPECT_DOUBLE_EQ(m.Price(), 300);
  EXPECT_EQ(m.Measure(), "кв.м");
  EXPECT_EQ(e->ListObjectCost().Count(), 0) << "the fifth section of this mark holds materials";
}

TEST_F(EstimateFiles, AVariant5FileHasExtraCostsAndAFileWithoutTailKeepsTheDefaults) {
  // The base holds the same name at 170 while the file stores an estimate price of 300. As with
  // ".est" files, the item takes ID and price from the base but keeps the stored estimate price.
  D.AddMaterial(4, 3, "ДСП 16", "", 170);
  auto e = ReadOldEstimate(test::FixturePath("variant5.cmt"), L, false, false);
  ASSERT_EQ(e->ListObjectCost().Count(), 1);
  EXPECT_EQ(e->ListObjectCost().Items(0).Name(), "Доставка");
  EXPECT_DOUBLE_EQ(e->ListObjectCost().Items(0).PriceEstimate(), 500);
  EXPECT_EQ(e->ListObjectCost().Items(0).ParentGroupName(), "Доп. затраты");
  EXPECT_EQ(e->ListObjectOpr().Count(), 1) << "the groups of sections 4 and 7 are not used";
  auto& m = static_cast<TEstimateMaterial&>(e->ListObjectMat().Items(0));
  EXPECT_EQ(m.ID(), 4) << "a name the base knows";
  EXPECT_DOUBLE_EQ(m.Price(), 170);
  EXPECT_DOUBLE_EQ(m.PriceEstimate(), 300) << "the stored price";
  EXPECT_EQ(e->OrderCount(), 2);

  // With the tail the same kind of file gave order count 4 and coefficient 1.2; without it both
  // fall back to 1 and the names stay empty, and the load still succeeds.
  auto noTail = ReadOldEstimate(test::FixturePath("variant4_no_tail.cmt"), L, false, false);
  EXPECT_EQ(noTail->OrderCount(), 1);
  EXPECT_EQ(noTail->OrderName(), "");
  EXPECT_EQ(noTail->ProductName(), "");
  EXPECT_DOUBLE_EQ(static_cast<TEstimateOperation&>(noTail->ListObjectOpr().Items(0)).CoefSeria(), 1.0);
}

TEST_F(EstimateFiles, BrokenCmtFilesRaiseOneErrorAndGiveNothing) {
  const std::vector<uint8_t> good = orv::ReadFileBytes(test::FixturePath("variant4.cmt"));
  std::vector<std::vector<uint8_t>> bad;
  {
    std::vector<uint8_t> b = good;
    b[8] = static_cast<uint8_t>('6'); // "Вариант6": the last of the mark's eight bytes
    bad.push_back(b);
  }
  bad.emplace_back(good.begin(), good.begin() + 256 + 24 + 1340 + 1088 + 100); // inside section 4
  {
    // A header followed by six 32-bit section counts, the third claiming 2147483647 records with
    // just 100 bytes behind it. The reader has to refuse the count and not trust it for a size.
    std::vector<uint8_t> b(good.begin(), good.begin() + 256);
    const int32_t counts[6] = {0, 0, INT_MAX, 0, 0, 0};
    const auto* p = reinterpret_cast<const uint8_t*>(counts);
    b.insert(b.end(), p, p + sizeof counts);
    b.resize(b.size() + 100);
    bad.push_back(b);
  }
  {
    std::vector<uint8_t> b = good;
    // The first section starts at 256 + 24 = 280, and the count lies 256 bytes into its group
    // record, at offset 536.
    const int32_t k = -1; // the group's record count
    std::memcpy(b.data() + 256 + 24 + 256, &k, 4);
    bad.push_back(b);
  }
  bad.emplace_back(good.begin(), good.begin() + 10);
  bad.emplace_back();
  for (size_t i = 0; i < bad.size(); ++i) {
    // If the call throws, the assignment does not happen and e stays null; a non-null e therefore
    // means a damaged file was taken for a good one.
    std::unique_ptr<TEstimate> e;
    EXPECT_THROW(e = ReadOldEstimateBytes(bad[i], "x.cmt", L, false, false), EEstimateFileError) << i;
    EXPECT_FALSE(e) << i;
  }
  EXPECT_THROW(ReadOldEstimate(Dir + "/none.cmt", L, false, false), EEstimateFileError);
  // Uses the same list L as the failed reads, so anything they left behind in it would be met
  // here.
  EXPECT_NO_THROW(ReadOldEstimateBytes(good, "x.cmt", L, false, false)) << "the reader works after failures";
}

} // namespace
} // namespace estimate
