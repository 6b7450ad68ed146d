#include "base/MaterialDB.h"

#include <gtest/gtest.h>

#include "formats/XBSFormat.h"

using namespace orv;

TEST(MaterialNames, StoredDisplayAndBack) {
  const std::string stored = std::string("Плита") + '\r' + "P-16";
  EXPECT_EQ(MakeMaterialName("Плита", "P-16"), stored);
  EXPECT_EQ(MakeMaterialName("Плита", ""), "Плита");
  EXPECT_EQ(MaterialDisplayName(stored), "Плита (Артикул P-16)");
  EXPECT_EQ(DisplayNameToMaterialName("Плита (Артикул P-16)"), stored);
  EXPECT_EQ(DisplayNameToMaterialName("Плита 16"), "Плита 16");

  const std::string blanks = std::string(" Бук ") + '\r' + " B-1 ";
  EXPECT_EQ(ExtractMaterialName(blanks), "Бук");
  EXPECT_EQ(ExtractMaterialArticle(blanks), "B-1");
  EXPECT_EQ(ExtractMaterialName("  Дуб  "), "Дуб");
  EXPECT_EQ(ExtractMaterialArticle("  Дуб  "), "");
  EXPECT_EQ(MaterialDisplayName("  Дуб  "), "Дуб");
  // An empty article after the carriage return shows the name alone.
  EXPECT_EQ(MaterialDisplayName(std::string("Дуб") + '\r' + "  "), "Дуб");
}

TEST(TempMebrinerials, InsertAbsorbsTheSameMaterial) {
  TTempMebrinerials list;
  list.Add("МДФ", 16, 0);
  list.Add("МДФ", 16.00005, 0); // within 1e-4
  list.Add("МДФ", -1, 0);       // no thickness: nothing
  EXPECT_EQ(list.MtCount(), 1);
  list.Add("МДФ", 19, 0);
  ASSERT_EQ(list.MtCount(), 2);
  EXPECT_DOUBLE_EQ(list.GetMebrinerial(1)->GetThickness(), 19);
  // The later of two equal names.
  EXPECT_EQ(list.GetMebrinerialByName("МДФ").Get(), list.GetMebrinerial(1).Get());
  EXPECT_FALSE(list.GetMebrinerialByName("мдф"));
  EXPECT_FALSE(list.GetMebrinerial(2));

  TTempMebrinerials zero;
  zero.Add("ДСП", 0, 0);
  zero.Add("ДСП", 16, 0); // fills in the missing thickness
  ASSERT_EQ(zero.MtCount(), 1);
  EXPECT_DOUBLE_EQ(zero.GetMebrinerial(0)->GetThickness(), 16);
  zero.Add("ДСП", 0, 0);
  EXPECT_EQ(zero.MtCount(), 1);

  zero.SetAllowDuplicates(true);
  zero.Add("ДСП", 16, 0);
  zero.Add("ДСП", 0, 0);
  EXPECT_EQ(zero.MtCount(), 3);
}

TEST(TempMebrinerials, InsertMoveSortDelete) {
  TTempMebrinerials list;
  list.Add("b", 1, 0);
  list.Add("C", 2, 0);
  list.Insert(0, "a", 3, 0);
  EXPECT_EQ(list.GetMebrinerial(0)->Name(), "a");
  list.Move(0, 2);
  EXPECT_EQ(list.GetMebrinerial(2)->Name(), "a");
  list.Sort();
  EXPECT_EQ(list.GetMebrinerial(0)->Name(), "a");
  EXPECT_EQ(list.GetMebrinerial(1)->Name(), "b");
  EXPECT_EQ(list.GetMebrinerial(2)->Name(), "C");
  list.Delete(1);
  EXPECT_EQ(list.MtCount(), 2);
  EXPECT_FALSE(list.SelectMaterial(true));
}

TEST(TempButtMaterials, AddReturnsTheHeldMaterial) {
  TTempButtMaterials list;
  TIntf<IButtMaterial> a = list.Add("Кромка", 2);
  EXPECT_EQ(list.Add("Кромка", 2.00001).Get(), a.Get());
  TIntf<IButtMaterial> zero = list.Add("Кромка", 0);
  EXPECT_EQ(zero.Get(), a.Get());
  EXPECT_DOUBLE_EQ(a->GetThickness(), 0);
  TIntf<IButtMaterial> b = list.Add("Кромка", 1);
  EXPECT_NE(b.Get(), a.Get());
  EXPECT_EQ(list.MtCount(), 2);
  EXPECT_EQ(list.GetButtMaterialByName("Кромка").Get(), b.Get());
}

TEST(TempButtMaterial, StoredFormAndAssign) {
  auto m = MakeIntf<TTempButtMaterial>(std::string("Кромка") + '\r' + "K-2");
  m->SetThickness(2);
  m->SetWidth(22);
  m->SetIsTape(true);
  m->SetSign("A");
  m->SetOverhung(1);
  m->SetClipPanel(bcmNotClip);
  m->SetAllowance(0.5);
  m->SetSingleCut(true);
  m->SetEdging("R2");
  m->SetCutName("Паз");

  TXBSDoc doc("Root");
  m->SaveToXBS(&doc);
  std::vector<std::string> keys;
  for (int32_t i = 0; i < doc.Count(); ++i)
    keys.push_back(doc.Nodes(i)->Name());
  EXPECT_EQ(keys, (std::vector<std::string>{"Mat", "Thick", "Width", "IsTape", "Sign", "Overhung", "Allowance", "Clip",
                                            "SingleCut", "Edging", "CutName"}));
  auto back = MakeIntf<TTempButtMaterial>();
  back->LoadFromXBS(&doc);
  TNativeXml x1("A"), x2("A");
  m->SaveToXml(x1.Root());
  back->SaveToXml(x2.Root());
  EXPECT_EQ(x1.WriteToString(), x2.WriteToString());
  EXPECT_NE(x1.WriteToString().find("<Clip>2</Clip>"), std::string::npos);

  // A new material writes only the keys written always; reading gives
  // the width default of -1.
  TXBSDoc empty("Root");
  auto fresh = MakeIntf<TTempButtMaterial>();
  fresh->SetWidth(-1);
  fresh->SaveToXBS(&empty);
  EXPECT_EQ(empty.Count(), 3); // "Thick", "Overhung", "Allowance"
  auto readEmpty = MakeIntf<TTempButtMaterial>();
  readEmpty->LoadFromXBS(&empty);
  EXPECT_DOUBLE_EQ(readEmpty->GetWidth(), -1);

  auto copy = MakeIntf<TTempButtMaterial>("Другое");
  AssignButtMaterial(m.Get(), copy.Get());
  EXPECT_EQ(copy->Name(), "Другое");
  EXPECT_EQ(copy->GetCutName(), "Паз");
  EXPECT_EQ(copy->GetClipPanel(), bcmNotClip);
  copy->Assign(m.Get());
  EXPECT_EQ(copy->Name(), m->Name());
}
