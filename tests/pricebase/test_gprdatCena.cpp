/*
 * Checks the price base: the bytes of saved records, reading of layouts 60 and 61, files that are
 * damaged or are no base, look-ups, renaming, linking and the merging of quantities. Expected
 * files are built by hand with Bytes, so that matching errors in reading and writing cannot cancel
 * out. The number given to TBaza goes with the load function: 1 with LoadFileM, 2 with LoadFileO,
 * 3 with LoadFileZ. Loading also leaves its layout in the shared PriceCtx, which is therefore
 * reset around the tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "PriceBaseTestSupport.h"
#include "platform/Exceptions.h"
#include "pricebase/gprdatCena.Files.h"
#include "pricebase/gprdatCena.h"

namespace orv {
namespace {

using test::Bytes;

class PriceBase : public ::testing::Test {
protected:
  void SetUp() override { PriceCtx().Reset(); }
  void TearDown() override { PriceCtx().Reset(); }
};

// The block begins with the number of the record's kind, which SaveFile writes ahead of the
// fields.
std::vector<uint8_t> Saved(const TElGruppa& e) {
  TMemoryStream m;
  TOvStreamWrapper w(&m);
  e.SaveFile(w);
  return m.Bytes();
}

// Operation fields in layout 60 (names of 40) or 61 (names of 255).
Bytes OperationFields(int32_t cap, const std::string& imjM, const std::string& imj, const std::string& kod,
                      int32_t param) {
  // With cap 255 the fields take 3 * 256 + 2 * 11 + 256 + 3 * 8 + 4 = 1074 bytes; with cap 40 the
  // first three shrink to 41 bytes each.
  Bytes b;
  b.Text(cap, imjM).Text(cap, imj).Text(cap, kod).Text(10, "").Text(10, "").T255("");
  b.Dbl(0).Dbl(0).Dbl(0).Int(param);
  return b;
}

Bytes MaterialFields(int32_t cap, const std::string& imj, double cena) {
  Bytes b;
  // With cap 255 this gives 2 * 256 + 2 * 11 + 256 + 4 * 8 = 822 bytes.
  b.Text(cap, imj).Text(cap, "").Text(10, "").Text(10, "м").T255("");
  b.Dbl(cena).Dbl(1).Dbl(0).Dbl(1);
  return b;
}

TEST_F(PriceBase, ParameterListHoldsTheModelParametersInOrder) {
  const TSpisokParam& p = PriceCtx().SpisokParam;
  ASSERT_EQ(p.Count(), 29);
  // Position and parameter number differ: position 1 holds number 27. The numbers 7, 14 and 26 do
  // not occur, which leaves 29 of the 32 from 0 to 31.
  const int32_t order[] = {0,  27, 23, 28, 29, 1,  2,  3,  12, 13, 22, 4,  5,  6, 31,
                           25, 30, 8,  15, 16, 17, 18, 19, 20, 21, 9,  10, 24, 11};
  for (int32_t i = 0; i < 29; ++i)
    EXPECT_EQ(p[i].nom, order[i]) << i;
  EXPECT_EQ(p.DaiEdIz(0), "кв.м");
  EXPECT_EQ(p.DaiEdIz(24), "м.п.");
  EXPECT_EQ(p.DaiEdIz(11), "шт");
  // DaiEdIz goes by parameter number, not by position; 7 is not in the list and gives an empty
  // unit.
  EXPECT_EQ(p.DaiEdIz(7), "");
  EXPECT_EQ(p.DaiParam("x"), -1);
}

TEST_F(PriceBase, OperationBlockBytes) {
  TZapisOperacij o;
  o.imj = "Распил";
  o.Cena = 0.5;
  const auto b = Saved(o);
  // Four bytes of kind, 1074 of fields and two zero counts of four bytes each.
  ASSERT_EQ(b.size(), 1086u);
  const std::vector<uint8_t> kind = {3, 0, 0, 0};
  EXPECT_TRUE(std::equal(kind.begin(), kind.end(), b.begin()));
  // The empty imjM field fills bytes 4 to 259, so the name starts at 260.
  for (size_t i = 4; i < 260; ++i)
    ASSERT_EQ(b[i], 0) << i;
  const std::vector<uint8_t> name = {0x06, 0xD0, 0xE0, 0xF1, 0xEF, 0xE8, 0xEB};
  EXPECT_TRUE(std::equal(name.begin(), name.end(), b.begin() + 260));
  for (size_t i = 267; i < 1050; ++i)
    ASSERT_EQ(b[i], 0) << i;
  // 0.5 as a little-endian double. It stands at 4 + 3 * 256 + 2 * 11 + 256 = 1050, right behind
  // the text fields.
  const std::vector<uint8_t> half = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
  EXPECT_TRUE(std::equal(half.begin(), half.end(), b.begin() + 1050));
  for (size_t i = 1058; i < 1074; ++i)
    ASSERT_EQ(b[i], 0) << i;
  // The parameter is -1 by default, followed by the two zero counts.
  const std::vector<uint8_t> tail = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), b.begin() + 1074));
}

TEST_F(PriceBase, MaterialBlockCarriesFourParameters) {
  TZapisMaterial m;
  m.imj = "ЛДСП";
  m.ParamM[0].znar = 16;
  m.ParamM[1].znas = "A";
  m.ParamM[3].znar = 2;
  const auto b = Saved(m);
  // Behind the 822 bytes of fields come two counts, the number of parameters and four parameters
  // of 53 bytes: a kind, a double and a text field of capacity 40.
  ASSERT_EQ(b.size(), 4u + 822 + 4 + 4 + 4 + 4 * 53);
  TMemoryStream in(b);
  TOvStreamWrapper r(&in);
  // LoadFile61 starts at the fields, so the kind, 2 for a material, has to be read first.
  EXPECT_EQ(r.ReadInteger(), 2);
  TZapisMaterial back;
  back.LoadFile61(r);
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(back.imj, "ЛДСП");
  ASSERT_EQ(back.ParamM.Count(), 4);
  EXPECT_EQ(back.ParamM[0].znar, 16);
  EXPECT_EQ(back.ParamM[1].znas, "A");
  EXPECT_EQ(back.ParamM[3].znar, 2);
}

TEST_F(PriceBase, Layout60OperationsFileOpensAndSavesInLayout61) {
  const std::string dir = test::FreshFolder("layout60");
  Bytes f;
  // Title, number of groups, then the group: kind 1, name, two zero counts and the number of
  // entries. The last number is the kind of the entry, 3 for an operation.
  f.T255("Вариант60-операции").Int(1).Int(1).T255("Резка").Int(0).Int(0).Int(1).Int(3);
  f.Add(OperationFields(40, "", "Торцовка", "T-1", 1)).Int(0).Int(0);
  test::WriteBytes(dir + "OrvCenaO60.dat", f.data);
  TBaza b(2);
  LoadFileO(b, dir + "OrvCenaO60.dat", true);
  EXPECT_TRUE(b.EsPath);
  EXPECT_FALSE(b.NewBaza);
  EXPECT_EQ(PriceCtx().Layout, 60);
  ASSERT_EQ(b.Count(), 1);
  EXPECT_EQ(b.Groups[0]->imj, "Резка");
  auto* o = dynamic_cast<TZapisOperacij*>(b.Find_OperacijImj("Торцовка"));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->kod, "T-1");
  EXPECT_EQ(o->ParamPanel, 1);
  EXPECT_EQ(o->MainG, b.Groups[0].get());

  SaveFileO(b, dir + "saved.dat");
  const auto saved = test::ReadBytes(dir + "saved.dat");
  // The file is expected in full, with the new title and fields of 255, although the context still
  // says layout 60 after loading.
  Bytes expect;
  expect.T255("Вариант601-операции").Int(1).Int(1).T255("Резка").Int(0).Int(0).Int(1).Int(3);
  expect.Add(OperationFields(255, "", "Торцовка", "T-1", 1)).Int(0).Int(0);
  EXPECT_EQ(saved, expect.data);
  EXPECT_EQ(saved.size(), 256u + 4 + 4 + 256 + 12 + 4 + 1074 + 8);
}

TEST_F(PriceBase, Layout60MaterialKeepsFourOfFiveStoredParameters) {
  Bytes blk = MaterialFields(40, "Плита", 3);
  blk.Int(0).Int(0).Int(5);
  // Each parameter starts with its kind: 1 goes with the number, 2 with the text.
  blk.Int(1).Dbl(18).Text(40, "");
  blk.Int(2).Dbl(0).Text(40, "кромка");
  blk.Int(1).Dbl(600).Text(40, "");
  blk.Int(1).Dbl(2).Text(40, "");
  blk.Int(1).Dbl(99).Text(40, "");
  // A marker behind the block: it reads as 77 only if the reader consumed exactly the block.
  blk.Int(77);
  TMemoryStream in(blk.data);
  TOvStreamWrapper r(&in);
  TZapisMaterial m;
  m.LoadFile(r);
  EXPECT_EQ(r.ReadInteger(), 77); // the fifth was read and dropped
  ASSERT_EQ(m.ParamM.Count(), 4);
  EXPECT_EQ(m.ParamM[0].znar, 18);
  EXPECT_EQ(m.ParamM[1].znas, "кромка");
  EXPECT_EQ(m.ParamM[2].znar, 600);
  EXPECT_EQ(m.ParamM[3].znar, 2);
  EXPECT_EQ(m.EdIz, "м");
}

TEST_F(PriceBase, FilesThatAreNoBaseGiveOneNonameGroup) {
  const std::string dir = test::FreshFolder("foreign");
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool esPath;
    int32_t groups;
  };
  Bytes foreign, empty, other;
  foreign.T255("Вариант601-операции").Int(0); // an operations file opened as materials
  empty.T255("Вариант601-материал").Int(0);
  // No bytes means that no file is written. A wrong title counts as no base, but the right title
  // with zero groups is a valid base and gets no "Noname" group.
  const Case cases[] = {{"missing", {}, false, 1}, {"foreign", foreign.data, false, 1}, {"empty", empty.data, true, 0}};
  for (const Case& c : cases) {
    const std::string path = dir + c.name;
    if (!c.bytes.empty()) test::WriteBytes(path, c.bytes);
    TBaza b(1);
    LoadFileM(b, path, true);
    EXPECT_EQ(b.EsPath, c.esPath) << c.name;
    ASSERT_EQ(b.Count(), c.groups) << c.name;
    if (c.groups == 1) EXPECT_EQ(b.Groups[0]->imj, "Noname");
  }
  TBaza untouched(1);
  untouched.AddNewGruppa("A");
  // With false as the last argument a failed load leaves the base as it was.
  LoadFileM(untouched, dir + "missing", false);
  EXPECT_EQ(untouched.Count(), 1);
  EXPECT_EQ(untouched.Groups[0]->imj, "A");
}

TEST_F(PriceBase, GroupsRoundTripAndLongNames) {
  const std::string dir = test::FreshFolder("roundtrip");
  TBaza b(1);
  ASSERT_TRUE(b.AddNewGruppa("Kitchen"));
  // Top group names that differ only in the case of Latin letters count as the same.
  EXPECT_FALSE(b.AddNewGruppa("KITCHEN"));
  TGruppa* k = b.Groups[0].get();
  TGruppa* first = k->AddGruppaInGruppa("Корпуса");
  TGruppa* second = k->AddGruppaInGruppa("Фасады");
  EXPECT_EQ(k->Structur[0].get(), second); // added last, stands first
  EXPECT_EQ(second->fullimj, "Kitchen/Фасады");
  // Too long for the 40-character names of layout 60, but within the 255 of layout 61.
  const std::string longName(200, 'x');
  // A code made of zeros counts as none and is stored empty, as checked below.
  ASSERT_TRUE(first->AddNMaterial(longName, "шт", "00000000", 1, 5, 1));
  ASSERT_TRUE(second->AddNMaterial("  Плита ", "шт", "P1", 1, 5, 1));
  // A last argument of -1 makes the call refuse the record, and the look-up further down finds
  // nothing.
  EXPECT_FALSE(second->AddNMaterial("Стекло", "шт", "", 1, 5, -1));
  EXPECT_EQ(dynamic_cast<TZapisMaterial*>(b.Find_TowarImj(longName))->kod, "");
  EXPECT_NE(b.Find_TowarImj("Плита"), nullptr);
  EXPECT_EQ(b.Find_TowarImj("  "), nullptr);
  EXPECT_EQ(b.Find_TowarImj("Стекло"), nullptr);

  SaveFileM(b, dir + "a.dat");
  TBaza once(1);
  LoadFileM(once, dir + "a.dat", true);
  ASSERT_EQ(once.Count(), 1);
  TGruppa* ok = once.Groups[0].get();
  ASSERT_EQ(ok->Structur.size(), 2u);
  EXPECT_EQ(ok->Structur[0]->imj, "Корпуса"); // reading reverses sub-groups
  EXPECT_NE(once.Find_TowarImj(longName), nullptr);
  SaveFileM(once, dir + "b.dat");
  TBaza twice(1);
  LoadFileM(twice, dir + "b.dat", true);
  SaveFileM(twice, dir + "c.dat");
  // Each load turns the order of the sub-groups around, so b.dat differs in order and only the
  // second round gives the bytes of a.dat again.
  EXPECT_EQ(test::ReadBytes(dir + "c.dat"), test::ReadBytes(dir + "a.dat"));
}

TEST_F(PriceBase, LookUps) {
  TBaza b(1);
  b.AddNewGruppa("Kitchen");
  TGruppa* f = b.Groups[0]->AddGruppaInGruppa("Фасады");
  TGruppa* g = nullptr;
  ASSERT_TRUE(b.FindGruppa("KITCHEN/Фасады", g));
  EXPECT_EQ(g, f);
  // Case is ignored for Latin letters only: "KITCHEN" matched, but "фасады" does not match
  // "Фасады". On failure g is set to NilGruppa, not to null.
  EXPECT_FALSE(b.FindGruppa("kitchen/фасады", g));
  EXPECT_EQ(g, b.NilGruppa.get());
  EXPECT_EQ(b.FindParendGruppa(f), b.Groups[0].get());
  EXPECT_EQ(b.FindParendGruppa(b.Groups[0].get()), nullptr);

  f->AddNMaterial("Плита", "шт", "K", 1, 1, 1);
  f->AddNMaterial("Плита", "шт", "K2", 1, 1, 1); // a second one is refused
  EXPECT_EQ(f->Structur.size(), 1u);
  // Name and code must both match; the record kept its first code, "K".
  EXPECT_EQ(b.Find_Towar("Плита", "K2"), nullptr);
  EXPECT_NE(b.Find_Towar("Плита", "K"), nullptr);
  EXPECT_EQ(PriceCtx().TekGruppa, f);
  std::string kod;
  EXPECT_TRUE(b.Dai_KodT(" Плита", kod));
  EXPECT_EQ(kod, "K");

  b.SetKodG("M3");
  // False for the code just set, true for one that was not.
  EXPECT_FALSE(b.ProwerkaGrupp("M3"));
  EXPECT_TRUE(b.ProwerkaGrupp("M4"));
}

TEST_F(PriceBase, DeletingTheLastTopGroupLeavesNoname) {
  TBaza b(1);
  b.AddNewGruppa("A");
  b.DeleteGr(b.Groups[0].get());
  ASSERT_EQ(b.Count(), 1);
  EXPECT_EQ(b.Groups[0]->imj, "Noname");
  // The current group moves to the new one and does not keep pointing at the deleted group.
  EXPECT_EQ(b.TekGrupp, b.Groups[0].get());
}

TEST_F(PriceBase, RenamingReachesRecordsAndAttendants) {
  TBaza b(1);
  b.AddNewGruppa("A");
  TGruppa* a = b.Groups[0].get();
  TGruppa* sub = a->AddGruppaInGruppa("B");
  auto att = std::make_unique<TZapisMaterial>();
  att->imj = "Клей";
  a->SoputM.Add(std::move(att));
  sub->AddNMaterial("Клей", "кг", "", 1, 1, 1);
  sub->AddNMaterial("Плита", "шт", "", 1, 1, 1);
  auto* plita = dynamic_cast<TZapisMaterial*>(b.Find_TowarImj("Плита"));
  auto inner = std::make_unique<TZapisMaterial>();
  inner->imj = "Клей";
  plita->SoputM.Add(std::move(inner));
  // The old name and its empty code select what is renamed. The change reaches the group's
  // attendant, the record in the sub-group and the attendant of another record, and it is made in
  // place, so plita stays valid.
  b.ZameniImjElementa("Клей", "", "Клей ПВА", "K-1");
  EXPECT_EQ(a->SoputM[0]->imj, "Клей ПВА");
  EXPECT_EQ(plita->SoputM[0]->imj, "Клей ПВА");
  EXPECT_EQ(plita->SoputM[0]->kod, "K-1");
  EXPECT_NE(b.Find_TowarImj("Клей ПВА"), nullptr);
}

TEST_F(PriceBase, LinkingDropsUnknownAttendantsAndTakesBaseData) {
  TBaza bm(1), bo(2);
  bm.AddNewGruppa("Плиты");
  TGruppa* g = bm.Groups[0].get();
  g->AddNMaterial("Кромка 0.4", "м", "KR", 1, 12.5, 1);
  g->AddNMaterial("ЛДСП", "кв.м", "", 1, 300, 1);
  auto* ldsp = dynamic_cast<TZapisMaterial*>(bm.Find_TowarImj("ЛДСП"));
  // "Кромка 0.4" has a record in the base and "Клей" has none, so only the first may survive the
  // check.
  for (const char* n : {"Кромка 0.4", "Клей"}) {
    auto e = std::make_unique<TZapisMaterial>();
    e->imj = n;
    e->Kol = 2;
    ldsp->SoputM.Add(std::move(e));
  }
  auto gop = std::make_unique<TZapisOperacij>();
  gop->imj = "Нет такой";
  g->SoputO.Add(std::move(gop));
  // Linking comes before the check; a record of the base itself is linked to itself.
  bm.UstanowkaPointerM(&bo);
  EXPECT_EQ(ldsp->InBM, ldsp);
  bm.ProwerkaSoputForM(&bo);
  ASSERT_EQ(ldsp->SoputM.Count(), 1);
  const TZapisMaterial& kr = *ldsp->SoputM[0];
  EXPECT_EQ(kr.imj, "Кромка 0.4");
  // Price, unit and code are taken from the base record, while the quantity 2 belongs to the
  // attendant and stays.
  EXPECT_EQ(kr.Cena, 12.5);
  EXPECT_EQ(kr.EdIz, "м");
  EXPECT_EQ(kr.kod, "KR");
  EXPECT_EQ(kr.Kol, 2);
  EXPECT_EQ(g->SoputO.Count(), 0);
}

TEST_F(PriceBase, KitsRoundQuantitiesToSixDecimals) {
  TKomplektOperacij k;
  k.AddNO("G", "Распил", "м.п.", 1, 4, 0, 1);
  k.AddNO("G", "Распил", "м.п.", 1, 6, 0, 1);
  ASSERT_EQ(k.Count(), 1);
  // The same operation is merged into one entry: 4 + 6 = 10.
  EXPECT_EQ(k[0]->Kol, 10.0);
  const std::pair<double, double> cases[] = {
      {0.0000005, 0.000001}, {-0.0000005, -0.000001}, {0.00000049, 0.0}, {2.0000025, 2.000003}, {0.0, 0.0}};
  // Halves round away from zero on both sides: 0.0000005 gives 0.000001 and -0.0000005 gives
  // -0.000001, while 0.00000049 falls to 0.
  for (const auto& [x, r] : cases)
    EXPECT_DOUBLE_EQ(PriceRound6(x), r) << x;

  TKomplektMaterial m;
  m.AddNM("Плита", "", "шт", -1, 0, 1, 1);
  // A negative quantity does not create an entry.
  EXPECT_EQ(m.Count(), 0);
  m.AddNM("Плита", "", "шт", 2, 0, 1, 1);
  m.AddNM("Плита", "", "шт", -1, 0, 1, 1);
  ASSERT_EQ(m.Count(), 1);
  EXPECT_EQ(m[0]->Kol, 1);
  m.AddNM("Плита", "", "шт", -1, 0, 1, 1);
  // 2 - 1 - 1 = 0, and an entry that reaches zero is removed.
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.FindInd("x", ""), -1);
}

TEST_F(PriceBase, AttendantChainCheckEndsOnACycle) {
  TZapisMaterial a, b, c;
  a.imj = "A", b.imj = "B", c.imj = "C";
  TGruppa g("Плиты");
  // Parend points upwards, from an attendant to its owner, and the topmost record names its group
  // through MainG. Without repetition the check returns an empty text.
  a.Parend = &b;
  b.Parend = &c;
  c.MainG = &g;
  EXPECT_EQ(a.Prowerka(), "");
  c.Parend = &b; // a cycle B -> C -> B
  b.MainG = &g;
  // The walk goes up A, B, C and ends when B comes again. The path is written from the top down,
  // starting with the group of that B, which is why b has MainG set.
  EXPECT_EQ(a.Prowerka(), "Плиты\\\\/B/C/B/A");
}

TEST_F(PriceBase, CutFilesRaiseTheReadErrorKeepingWhatWasRead) {
  const std::string dir = test::FreshFolder("cut");
  Bytes f;
  f.T255("Вариант601-материал").Int(2);
  f.Int(1).T255("Первая").Int(0).Int(0).Int(0);
  f.Int(1).T255("Вторая").Int(0).Int(0).Int(1).Int(2);
  f.Add(MaterialFields(255, "Плита", 1));
  // The cut falls inside the fields of the last material. The second group's name was read before
  // that, so both groups stay in the base.
  f.data.resize(f.data.size() - 100);
  test::WriteBytes(dir + "cut.dat", f.data);
  TBaza b(1);
  EXPECT_THROW(LoadFileM(b, dir + "cut.dat", true), EReadError);
  ASSERT_EQ(b.Count(), 2);
  EXPECT_EQ(b.Groups[1]->imj, "Вторая");

  Bytes huge;
  // The count promises far more entries than the ten bytes behind it can hold; the load must end
  // with the read error and keep the group.
  huge.T255("Вариант601-материал").Int(1).Int(1).T255("Г").Int(0).Int(0).Int(INT_MAX);
  huge.data.insert(huge.data.end(), 10, 0);
  test::WriteBytes(dir + "huge.dat", huge.data);
  TBaza h(1);
  EXPECT_THROW(LoadFileM(h, dir + "huge.dat", true), EReadError);
  EXPECT_EQ(h.Count(), 1);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The golden files read and write back to the same bytes; the layout-60
// file gives the same base as its layout-61 form.
TEST(PriceBaseFiles, GoldenFilesRoundTrip) {
  // These tests do not use the fixture, so the context is reset by hand. The inner blocks destroy
  // each base before the last reset.
  PriceCtx().Reset();
  const std::string fx = std::string(ORV_FIXTURES_DIR) + "/pricebase/";
  const std::string dir = test::FreshFolder("golden");
  {
    TBaza b(1);
    LoadFileM(b, fx + "OrvCenaM61.dat", true);
    ASSERT_TRUE(b.EsPath);
    TGruppa* g = nullptr;
    ASSERT_TRUE(b.FindGruppa("Плиты/ЛДСП", g));
    ASSERT_EQ(g->SoputM.Count(), 1);
    EXPECT_EQ(g->SoputM[0]->imj, "Клей");
    auto* m = dynamic_cast<TZapisMaterial*>(b.Find_TowarKod("L16"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->imj, "ЛДСП 16");
    EXPECT_EQ(m->ParamM[2].znar, 2800);
    EXPECT_EQ(m->ParamM[1].znas, "A");
    EXPECT_EQ(m->SoputO[0]->ParamPanel, 1);
    SaveFileM(b, dir + "m.dat");
    // Since loading reverses sub-groups, one round gives equal bytes only while no group in the
    // file holds several differing sub-groups.
    EXPECT_EQ(test::ReadBytes(dir + "m.dat"), test::ReadBytes(fx + "OrvCenaM61.dat"));
  }
  {
    TBaza z(3);
    LoadFileZ(z, fx + "OrvCenaD61.dat", true);
    ASSERT_TRUE(z.EsPath);
    SaveFileZ(z, dir + "z.dat");
    EXPECT_EQ(test::ReadBytes(dir + "z.dat"), test::ReadBytes(fx + "OrvCenaD61.dat"));
    TBaza wrongKind(2);
    LoadFileO(wrongKind, fx + "OrvCenaD61.dat", true);
    // The title decides: a file for LoadFileZ is no base for LoadFileO.
    EXPECT_FALSE(wrongKind.EsPath);
  }
  {
    TBaza o(2);
    LoadFileO(o, fx + "OrvCenaO60.dat", true);
    auto* t = dynamic_cast<TZapisOperacij*>(o.Find_OperacijKod("T-1"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Cena, 0.2);
  }
  PriceCtx().Reset();
}

TEST(PriceBaseFiles, ShortFileIsNoBase) {
  const std::string dir = test::FreshFolder("short");
  // The length byte announces 18 characters, but only one follows. A title cut short means no base
  // and raises no error, unlike a cut further on.
  test::WriteBytes(dir + "s.dat", {0x12, 0xC2});
  TBaza b(1);
  LoadFileM(b, dir + "s.dat", true);
  EXPECT_FALSE(b.EsPath);
  ASSERT_EQ(b.Count(), 1);
  EXPECT_EQ(b.Groups[0]->imj, "Noname");
}

} // namespace
} // namespace orv
