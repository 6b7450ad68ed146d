#include <gtest/gtest.h>

#include <memory>

#include "pricebase/gprdatCena.h"

namespace orv {
namespace {

class PriceKits : public ::testing::Test {
protected:
  void SetUp() override { PriceCtx().Reset(); }
  void TearDown() override { PriceCtx().Reset(); }
};

std::unique_ptr<TZapisMaterial> Mat(const std::string& name, double kol = 0, double hand = 0, double cena = 0,
                                    const std::string& cls = {}) {
  auto m = std::make_unique<TZapisMaterial>();
  m->imj = name, m->Kol = kol, m->KolHand = hand, m->Cena = cena, m->kodG = cls;
  return m;
}
std::unique_ptr<TZapisOperacij> Opr(const std::string& name, double kol = 0, double cena = 0,
                                    const std::string& cls = {}, int32_t param = -1) {
  auto o = std::make_unique<TZapisOperacij>();
  o->imj = name, o->Kol = kol, o->Cena = cena, o->kodG = cls, o->ParamPanel = param;
  return o;
}

TEST_F(PriceKits, HandQuantitiesAndAccumulation) {
  TKomplektMaterial k;
  k.Add(Mat("ДСП", 3, 1));
  auto rec = Mat("ДСП", 5, 2);
  k.AddSMH(*rec);
  EXPECT_EQ(k[0]->KolHand, 3);
  EXPECT_EQ(k[0]->Kol, 3);
  auto half = Mat("ДСП", 9, 0.5);
  k.SetHand(*half);
  EXPECT_EQ(k[0]->KolHand, 0.5);
  EXPECT_EQ(k[0]->Kol, 3);
  auto mdf = Mat("МДФ", 4, 1);
  k.SetHand(*mdf);
  ASSERT_EQ(k.Count(), 2);
  EXPECT_EQ(k[1]->imj, "МДФ");
  EXPECT_EQ(k[1]->Kol, 0);
  EXPECT_EQ(k[1]->KolHand, 1);

  // Adding 2 then -2 leaves the entry at 0; a tiny hand quantity becomes 0.
  TKomplektMaterial a;
  auto two = Mat("Клей", 2, 1e-11);
  a.AddM(*two);
  auto minus = Mat("Клей", -2, 0);
  a.AddM(*minus);
  ASSERT_EQ(a.Count(), 1);
  EXPECT_EQ(a[0]->Kol, 0);
  EXPECT_EQ(a[0]->KolHand, 0);

  TKomplektMaterial only;
  only.Add(Mat("МДФ"));
  k.DeletFull(only);
  ASSERT_EQ(k.Count(), 1);
  EXPECT_EQ(k[0]->imj, "МДФ");
  TKomplektMaterial empty;
  empty.DeletFull(only);
  EXPECT_EQ(empty.Count(), 0);

  // Operations: merged per name and imjM; AllClear1 keeps hand entries.
  TKomplektOperacij o;
  auto cut = Opr("Раскрой", 2);
  cut->imjM = "ДСП";
  o.AddSO(*cut);
  o.AddSO(*cut);
  cut->imjM = "МДФ";
  o.AddSODop(*cut);
  o.AddSODop(*cut);
  ASSERT_EQ(o.Count(), 2);
  EXPECT_EQ(o[0]->Kol, 4);
  EXPECT_EQ(o.FindO_M("Раскрой", "", "МДФ")->Kol, 4);
  TKomplektOperacij c;
  for (double h : {0.0, 2.0, 0.0}) {
    auto e = Opr("x", 5);
    e->KolHand = h;
    c.Add(std::move(e));
  }
  c.AllClear1();
  ASSERT_EQ(c.Count(), 1);
  EXPECT_EQ(c[0]->Kol, 0);
  EXPECT_EQ(c[0]->KolHand, 2);
}

TEST_F(PriceKits, AddInIzoFollowsTheLookUpModeOfTheBase) {
  TBaza bm(1);
  bm.AddNewGruppa("Плиты");
  auto rec = Mat("ДСП");
  rec->kod = "77";
  bm.Groups[0]->AddZapis(std::move(rec));
  PriceCtx().BazaM = &bm;
  TKomplektMaterial k;
  EXPECT_EQ(k.AddInIzo(false, "  ", "", 1), nullptr);
  // By name: the base's code comes along; then accumulated by that code.
  TZapisMaterial* e = k.AddInIzo(false, "ДСП", "", 2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kod, "77");
  k.AddInIzo(false, "ДСП", "", 1);
  ASSERT_EQ(k.Count(), 1);
  EXPECT_EQ(k[0]->Kol, 3);
  // By code: the base's name comes along.
  bm.priorImj = false;
  bm.PriorKod = true;
  e = k.AddInIzo(true, "плита", "77", 1);
  EXPECT_EQ(e->imj, "ДСП");
  EXPECT_EQ(k.Count(), 2);
  // Both flags: no look-up.
  bm.priorImj = true;
  e = k.AddInIzo(true, "плита", "77", 1);
  EXPECT_EQ(e->imj, "плита");
}

// Record "ДСП" in sub-group "ЛДСП" of "Плиты"; "Плиты" brings "Клей" 0.1,
// the record brings "Раскрой" (no parameter) with the norm 0.3.
struct TExampleBases {
  TBaza M{1}, O{2};
  TExampleBases() {
    M.AddNewGruppa("Плиты");
    TGruppa* plity = M.Groups[0].get();
    TGruppa* ldsp = plity->AddGruppaInGruppa("ЛДСП");
    auto dsp = Mat("ДСП", 0, 0, 100);
    dsp->EdIz = "кв.м";
    dsp->kodG = "M2";
    auto cut = Opr("Раскрой", 0, 0.3);
    dsp->SoputO.Add(std::move(cut));
    ldsp->AddZapis(std::move(dsp));
    plity->SoputM.Add(Mat("Клей", 0.1));
    M.AddNewGruppa("Прочее");
    M.Groups[1]->AddZapis(Mat("Клей", 0, 0, 5));
    O.AddNewGruppa("Работы");
    O.Groups[0]->AddZapis(Opr("Раскрой", 0, 0.25));
    M.UstanowkaPointerM(&O);
    O.UstanowkaPointerO(&M);
    PriceCtx().BazaM = &M;
    PriceCtx().BazaO = &O;
  }
};

TEST_F(PriceKits, AnEntryBringsTheAttendantsOfItsRecordAndOfTheGroupsAbove) {
  TExampleBases b;
  auto entry = Mat("ДСП", 2);
  entry->SetParam(*entry);
  EXPECT_EQ(entry->Cena, 100);
  EXPECT_EQ(entry->kodG, "M2");
  ASSERT_EQ(entry->SoputM.Count(), 1);
  EXPECT_EQ(entry->SoputM[0]->imj, "Клей");
  EXPECT_NEAR(entry->SoputM[0]->Kol, 0.2, 1e-12);
  EXPECT_EQ(entry->SoputM[0]->Cena, 5); // expanded in turn: the base data
  ASSERT_EQ(entry->SoputO.Count(), 1);
  EXPECT_EQ(entry->SoputO[0]->imj, "Раскрой");
  EXPECT_EQ(entry->SoputO[0]->Kol, 2);
  EXPECT_EQ(entry->SoputO[0]->imjM, "ДСП");
  EXPECT_EQ(entry->SoputO[0]->Cena, 0.3);
  EXPECT_EQ(entry->SoputO[0]->EdIz, "кв.м");

  // The estimate of a kit: entries and attendants gathered.
  TKomplektMaterial kit, km;
  TKomplektOperacij ko;
  kit.Add(Mat("ДСП", 2));
  kit.Add(Mat("Клей", 1));
  kit.SoberiSmeta(km, ko);
  ASSERT_EQ(km.Count(), 2);
  EXPECT_NEAR(km.FindObj("Клей")->Kol, 1.2, 1e-12);
  ASSERT_EQ(ko.Count(), 1);
  EXPECT_EQ(ko[0]->Kol, 2);
  EXPECT_TRUE(kit[0]->NotSoput);

  // Straight into two kits: the group's glue and the record's cutting.
  TKomplektMaterial km2;
  TKomplektOperacij ko2;
  auto rec = Mat("ДСП");
  rec->SetSoputstwie(3, km2, ko2);
  ASSERT_EQ(km2.Count(), 1);
  EXPECT_NEAR(km2[0]->Kol, 0.3, 1e-12);
  ASSERT_EQ(ko2.Count(), 1);
  EXPECT_EQ(ko2[0]->Kol, 3);
}

TEST_F(PriceKits, AParameterBoundOperationTakesItsQuantityForItselfOnly) {
  TExampleBases b;
  // A second operation bound to the parameter of the fasteners (11), and a
  // material after it.
  TZapisMaterial* dsp = AsMaterial(b.M.Find_TowarImj("ДСП"));
  dsp->SoputO.Items.clear();
  dsp->SoputO.Add(Opr("Сборка"));
  dsp->SoputM.Add(Mat("Клей", 2));
  b.O.Groups[0]->AddZapis(Opr("Сборка", 0, 0.1, "", 11));
  b.M.UstanowkaPointerM(&b.O);
  PriceCtx().Counts[11] = 12;
  TKomplektMaterial km;
  TKomplektOperacij ko;
  auto rec = Mat("ДСП");
  rec->SetSoputstwie(3, km, ko);
  ASSERT_EQ(ko.Count(), 1);
  EXPECT_EQ(ko[0]->imj, "Сборка");
  EXPECT_EQ(ko[0]->Kol, 3); // the count given (x = k for a material)
  // Glue: 0.1 from the group and 2 from the record, both by k = 3.
  ASSERT_EQ(km.Count(), 1);
  EXPECT_NEAR(km[0]->Kol, 6.3, 1e-12);
}

TEST_F(PriceKits, AttendantCyclesEndWithTheRepeatedItemSkipped) {
  TBaza m(1), o(2);
  m.AddNewGruppa("G");
  auto a = Mat("A");
  a->SoputM.Add(Mat("B", 2));
  auto bb = Mat("B");
  bb->SoputM.Add(Mat("A", 3));
  m.Groups[0]->AddZapis(std::move(a));
  m.Groups[0]->AddZapis(std::move(bb));
  o.AddNewGruppa("O");
  m.UstanowkaPointerM(&o);
  PriceCtx().BazaM = &m;
  PriceCtx().BazaO = &o;
  auto entry = Mat("A", 1);
  entry->SetParam(*entry);
  ASSERT_EQ(entry->SoputM.Count(), 1); // B, and not A again
  EXPECT_EQ(entry->SoputM[0]->imj, "B");
  TKomplektMaterial km;
  TKomplektOperacij ko;
  auto rec = Mat("A");
  rec->SetSoputstwie(1, km, ko);
  ASSERT_EQ(km.Count(), 1);
  EXPECT_EQ(km[0]->imj, "B");
  EXPECT_EQ(km[0]->Kol, 2);
}

TEST_F(PriceKits, PriceFormulas) {
  PriceContext& ctx = PriceCtx();
  TKomplektMaterial fm;
  TKomplektOperacij fo, fs;
  fo.Add(Opr("a", 2, 0.2, "O3"));
  fo.Add(Opr("b", 1, 1, "O31"));
  fs.Add(Opr("c", 1, 3, "S1"));
  fm.Add(Mat("m", 1, 0, -5, "M2"));
  ctx.FormulaM = &fm, ctx.FormulaO = &fo, ctx.FormulaS = &fs;
  ctx.FormulaClasses = {"O3", "O31", "S1", "M2"};
  ctx.FormulaTables = {{"T2", 10}, {"T2", 80}};
  ctx.OpFactor = 1, ctx.HourPrice = 10;
  int cleared = 0;
  ctx.ClearLastError = [&] { ++cleared; };
  const struct {
    const char* Text;
    bool Ok;
    double Value;
  } cases[] = {
      {"O31-O3", true, 6},      // O3 waits for the second pass
      {"(o31+s1)/4", true, 10}, // lower case counts
      {"O3K", false, 0},        // a code followed by a letter stays
      {"M2+7", true, 7},        // a negative sum enters as 0
      {"T2*0.5", true, 40},     // the last table of a code
      {"", true, 0},            // nothing is 0
      {"O3*O3", true, 16},      // every occurrence, one a pass
  };
  for (const auto& c : cases) {
    TZapisOperacij op;
    op.FF = c.Text;
    op.Cena = 99;
    EXPECT_EQ(op.GetZnaFormula(), c.Ok) << c.Text;
    EXPECT_DOUBLE_EQ(op.Cena, c.Value) << c.Text;
  }
  EXPECT_EQ(cleared, 1);
  EXPECT_DOUBLE_EQ(fo.GetZnaSumma("O0"), 14);
  EXPECT_DOUBLE_EQ(fm.GetZnaSumma("M0"), -5);
}

TEST_F(PriceKits, ParameterQuantities) {
  PriceContext& ctx = PriceCtx();
  ctx.Counts[9] = 4;
  ctx.Counts[26] = 6;
  ctx.Length24 = 2.5;
  const struct {
    int32_t N;
    double X, Value;
  } cases[] = {{-1, 0, 0}, {9, 7, 7}, {9, -1, 4}, {24, 0, 2.5}, {26, 0, 6}, {29, 0, 0}, {7, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(Dai_KolParam("x", c.N, nullptr, nullptr, c.X), c.Value) << c.N;
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(PriceKits, OperationKitsGatherTheAttendantsOfEveryGroupAbove) {
  TBaza m(1), o(2);
  m.AddNewGruppa("Материалы");
  m.Groups[0]->AddZapis(Mat("Клей"));
  m.Groups[0]->AddZapis(Mat("Лента"));
  o.AddNewGruppa("Работы");
  TGruppa* top = o.Groups[0].get();
  TGruppa* sub = top->AddGruppaInGruppa("Сборка");
  sub->AddZapis(Opr("Склейка", 0, 0.5));
  top->SoputM.Add(Mat("Клей", 0.2));
  sub->SoputM.Add(Mat("Лента", 1));
  o.AddNewGruppa("Прочее");
  o.Groups[1]->AddZapis(Opr("Уборка", 0, 0.1));
  sub->SoputO.Add(Opr("Уборка", 0, 0.05));
  m.UstanowkaPointerM(&o);
  o.UstanowkaPointerO(&m);
  PriceCtx().BazaM = &m;
  PriceCtx().BazaO = &o;

  TKomplektOperacij kit, ko;
  TKomplektMaterial km;
  kit.Add(Opr("Склейка", 4));
  kit.SoberiSmeta(km, ko);
  ASSERT_EQ(km.Count(), 2);
  EXPECT_NEAR(km.FindObj("Лента")->Kol, 4, 1e-12);  // its own group
  EXPECT_NEAR(km.FindObj("Клей")->Kol, 0.8, 1e-12); // the group above
  ASSERT_EQ(ko.Count(), 2);
  EXPECT_EQ(ko[0]->imj, "Склейка");
  EXPECT_EQ(ko[1]->imj, "Уборка");
  EXPECT_EQ(ko[1]->imjM, "Сборка");
  EXPECT_EQ(ko[1]->Kol, 4);
  EXPECT_EQ(ko[1]->Cena, 0.05);

  // AddN and AddM append once; Zapolni refills from a material kit.
  TKomplektOperacij z;
  z.AddN("Раскрой", 0);
  z.AddN("Раскрой", 0);
  z.AddM("ДСП");
  z.AddM("ДСП");
  ASSERT_EQ(z.Count(), 2);
  EXPECT_EQ(z[0]->EdIz, "кв.м");
  TKomplektMaterial sp;
  auto dsp = Mat("ДСП", 3);
  dsp->SoputO.Add(Opr("Кромление", 0, 0.4));
  sp.Add(std::move(dsp));
  z.Zapolni(sp, nullptr, nullptr);
  // The parameter -1 gives no quantity from the tables: nothing is left.
  EXPECT_EQ(z.Count(), 0);
  TKomplektOperacij y;
  y.AddM("ДСП 16");
  sp[0]->SoputO[0]->ParamPanel = 9;
  y.Zapolni(sp, nullptr, nullptr);
  ASSERT_EQ(y.Count(), 1);
  EXPECT_EQ(y[0]->imj, "Кромление");
  EXPECT_EQ(y[0]->imjM, "ДСП 16");
  EXPECT_EQ(y[0]->Kol, 3); // the count given: the material's Kol
}

} // namespace
} // namespace orv
