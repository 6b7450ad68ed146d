/*
 * Exercises finding and replacing sheet and edge band materials across a model. TSample builds one
 * model of parts that behave differently: some have a thickness, some have none, and a hole has to
 * be left alone. A replacement takes two parallel lists: the index at which a part matches in the
 * old list picks the entry of the new one. The undo object may be null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/MaterialDB.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.h"
#include "quelvin/MaterialReplacement3D.h"
#include "view3d/ImportedMesh.h"
#include "view3d/UndoRedo3D.h"

#include "QuelvinTestModels.h"

namespace orv::quelvin {
namespace {

// A block of a 22 mm and an 18 mm panel of "ЛДСП" (the 18 mm one with a
// facing "ЛДСП" 22 and an edge band "Кромка"), a fastener hole, a body and
// an imported mesh of "ЛДСП", and the limits box.
struct TSample {
  TDesigner3D ds;
  TFurnPanel* thick = nullptr;
  TFurnPanel* thin = nullptr;
  TFastenerHole* hole = nullptr;
  TSolidBody* body = nullptr;
  TImportedMesh* mesh = nullptr;
  TModelLimits* limits = nullptr;

  TSample() {
    TFurnBlock* block = TFurnBlock::CreateOwned(ds.Model());
    thick = test::AddPanel(block, 0, 0, 600, 400, 22);
    thick->SetMaterialName("ЛДСП");
    thin = test::AddPanel(block, 0, 0, 600, 400, 18);
    thin->SetMaterialName("ЛДСП");
    // The facing is 22 mm on an 18 mm panel, so it agrees in thickness with the other panel and
    // not with its own. That separates matching by the part's own thickness from matching by its
    // panel's.
    TFurnPlastic* facing = thin->Plastics()->Add();
    facing->SetMaterial("ЛДСП");
    facing->SetThickness(22);
    TFurnButt* band = thin->Butts()->Add();
    band->SetMaterial("Кромка");
    band->SetThickness(2);
    hole = TFastenerHole::CreateOwned(block);
    hole->SetMaterialName("ЛДСП");
    body = TSolidBody::CreateOwned(ds.Model());
    body->SetMaterialName("ЛДСП");
    mesh = TImportedMesh::CreateOwned(ds.Model());
    auto list = std::make_unique<TTriangleList>(ds.MtList()->AddMaterial("ЛДСП"));
    T3DTriangle* t = list->Add();
    t->Vertex2 = {1, 0, 0};
    t->Vertex3 = {0, 1, 0};
    mesh->AddTriList(std::move(list));
    mesh->AddTriList(std::make_unique<TTriangleList>(ds.MtList()->AddMaterial("Другой")));
    limits = TModelLimits::CreateOwned(ds.Model());
    ds.Model()->Build();
  }
};

// Duplicates are switched on before the first Add, because the same name may come several times
// with different thicknesses.
TIntf<TTempMebrinerials> List(std::initializer_list<std::tuple<const char*, double, double>> entries) {
  auto list = MakeIntf<TTempMebrinerials>();
  list->SetAllowDuplicates(true);
  for (const auto& [name, thickness, width] : entries)
    list->Add(name, thickness, width);
  return list;
}

TEST(MtReplace3D, FindsSheetAndBandMaterials) {
  TSample s;
  TTempMebrinerials found;
  found.SetAllowDuplicates(true);
  // A thickness of -1 in the result stands for a part that has none. The edge band does not turn
  // up here, as bands are gathered by FindButtMaterials.
  TMtReplace3D::FindMaterials(s.ds.Model(), found);
  std::vector<std::pair<std::string, double>> got;
  for (int32_t i = 0; i < found.MtCount(); ++i)
    got.emplace_back(found.GetMebrinerial(i)->Name(), found.GetMebrinerial(i)->GetThickness());
  // Panels with their thickness, the facing with its own, then the body and
  // the mesh's lists; the hole and the limits box add nothing.
  const std::vector<std::pair<std::string, double>> expected = {{"ЛДСП", 22}, {"ЛДСП", 18}, {"ЛДСП", 22},
                                                                {"ЛДСП", -1}, {"ЛДСП", -1}, {"Другой", -1}};
  EXPECT_EQ(got, expected);

  TTempButtMaterials bands;
  TMtReplace3D::FindButtMaterials(s.ds.Model(), bands);
  ASSERT_EQ(bands.MtCount(), 1);
  EXPECT_EQ(bands.GetButtMaterial(0)->Name(), "Кромка");
  EXPECT_EQ(bands.GetButtMaterial(0)->GetThickness(), 2);
}

TEST(MtReplace3D, FindReplacementOnTheThicknessEdge) {
  // A difference below 0.001 still matches: 16.0009 finds the 16 entry and 16.001 does not, while
  // 18.9995 is 0.0005 away from 19. The -1 entry is no wildcard, so 17 finds nothing. A thickness
  // of 0 or -1 takes the first entry of the name, index 0.
  auto list = List({{"ЛДСП", 16, -1}, {"ЛДСП", 19, -1}, {"ЛДСП", -1, -1}});
  struct {
    double thickness;
    int32_t index;
  } cases[] = {{16, 0}, {16.0009, 0}, {16.001, -1}, {18.9995, 1}, {17, -1}, {-1, 0}, {0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(TMtReplace3D::FindReplacement(list.Get(), "ЛДСП", c.thickness), c.index) << c.thickness;
  EXPECT_EQ(TMtReplace3D::FindReplacement(list.Get(), "лдсп", -1), -1) << "names compare exactly";
}

TEST(MtReplace3D, ReplacesByThicknessAndKeepsHoles) {
  TSample s;
  TUndo3D undo(&s.ds);
  auto oldMt = List({{"ЛДСП", 22, -1}});
  auto newMt = List({{"ЛДСП серый", 22, 2800}});
  // BeginOper and EndOper put the changes into one step, so a single UndoStep brings back both the
  // panel and the facing.
  undo.BeginOper("Замена материала");
  TMtReplace3D::ReplaceMaterials(&undo, s.ds.Model(), oldMt.Get(), newMt.Get(), nullptr);
  undo.EndOper();

  EXPECT_EQ(s.thick->MaterialName(), "ЛДСП серый");
  // The width comes from the new entry along with the name.
  EXPECT_EQ(s.thick->MaterialWidth(), 2800);
  EXPECT_EQ(s.thick->Thickness(), 22);
  // The 18 mm panel keeps its material; its 22 mm facing takes the new one.
  EXPECT_EQ(s.thin->MaterialName(), "ЛДСП");
  EXPECT_EQ(s.thin->Plastics()->Plastics(0)->Material(), "ЛДСП серый");
  EXPECT_EQ(s.thin->Plastics()->Plastics(0)->MaterialWidth(), 2800);
  EXPECT_EQ(s.hole->MaterialName(), "ЛДСП");
  // Body and mesh have no thickness: an entry of thickness 22 still matches
  // them by name.
  EXPECT_EQ(s.body->MaterialName(), "ЛДСП серый");
  ASSERT_NE(s.mesh->TriLists(0)->Material(), nullptr);
  EXPECT_EQ(s.mesh->TriLists(0)->Material()->MaterialName(), "ЛДСП серый");
  EXPECT_EQ(s.mesh->TriLists(0)->Material(), s.ds.MtList()->Find("ЛДСП серый")) << "created in the designer";
  EXPECT_EQ(s.mesh->TriLists(1)->Material()->MaterialName(), "Другой");

  undo.UndoStep();
  EXPECT_EQ(s.thick->MaterialName(), "ЛДСП");
  EXPECT_EQ(s.thin->Plastics()->Plastics(0)->Material(), "ЛДСП");
}

TEST(MtReplace3D, APanelTooWideForTheNewMaterialIsPutBack) {
  TSample s;
  auto oldMt = List({{"ЛДСП", 22, -1}});
  auto newMt = List({{"ЛДСП узкий", 16, 100}});
  // The 600 x 400 panel does not fit a width of 100. Name, thickness and width have to be put back
  // together, or the panel would be left with 16 mm under its old name.
  TMtReplace3D::ReplaceMaterials(nullptr, s.ds.Model(), oldMt.Get(), newMt.Get(), nullptr);
  EXPECT_EQ(s.thick->MaterialName(), "ЛДСП");
  EXPECT_EQ(s.thick->Thickness(), 22);
  EXPECT_NE(s.thick->MaterialWidth(), 100);
  // A width that holds the panel is taken.
  auto wideMt = List({{"ЛДСП широкий", 16, 2800}});
  // The old list still matches, since the panel was put back with its 22 mm.
  TMtReplace3D::ReplaceMaterials(nullptr, s.ds.Model(), oldMt.Get(), wideMt.Get(), nullptr);
  EXPECT_EQ(s.thick->MaterialName(), "ЛДСП широкий");
  EXPECT_EQ(s.thick->Thickness(), 16);
}

TEST(MtReplace3D, RenamingWithoutThicknessLeavesPanels) {
  TSample s;
  TObsoleteBentPanel* bent = TObsoleteBentPanel::CreateOwned(s.ds.Model());
  bent->SetMaterialName("ЛДСП");
  TFurnPlastic* bentMt = bent->BentMaterials()->Add();
  bentMt->SetMaterial("ЛДСП");
  // Set to 100 so that taking over the new entry's -1 can be seen.
  bentMt->SetMaterialWidth(100);
  // The viewer's renaming: one-entry lists of thickness and width -1.
  auto oldMt = List({{"ЛДСП", -1, -1}});
  auto newMt = List({{"Дуб", -1, -1}});
  // The panels and the facing have real thicknesses, 22 and 18, which an entry of -1 does not
  // match, so they keep their material. The body, the mesh and the bent panel are matched by name.
  TMtReplace3D::ReplaceMaterials(nullptr, s.ds.Model(), oldMt.Get(), newMt.Get(), nullptr);
  EXPECT_EQ(s.thick->MaterialName(), "ЛДСП");
  EXPECT_EQ(s.thin->MaterialName(), "ЛДСП");
  EXPECT_EQ(s.thin->Plastics()->Plastics(0)->Material(), "ЛДСП");
  EXPECT_EQ(s.body->MaterialName(), "Дуб");
  EXPECT_EQ(s.body->MaterialWidth(), -1);
  EXPECT_EQ(s.mesh->TriLists(0)->Material()->MaterialName(), "Дуб");
  EXPECT_EQ(bent->MaterialName(), "Дуб");
  EXPECT_EQ(bentMt->Material(), "Дуб");
  EXPECT_EQ(bentMt->MaterialWidth(), -1);
  EXPECT_EQ(s.hole->MaterialName(), "ЛДСП");
}

TEST(MtReplace3D, ReplacesEdgeBands) {
  TSample s;
  TUndo3D undo(&s.ds);
  auto oldMt = MakeIntf<TTempButtMaterials>();
  // Matches nothing and moves the real entry to index 1 in both lists, so a replacement that took
  // the first new entry would give the wrong name.
  oldMt->Add("Нет такой", 1);
  // The band is 2 thick and is still replaced through this entry of 0.4, so its thickness does not
  // have to agree.
  oldMt->Add("Кромка", 0.4);
  auto newMt = MakeIntf<TTempButtMaterials>();
  newMt->Add("Не та", 1);
  newMt->Add("Кромка ПВХ", 2);
  undo.BeginOper("Замена кромки");
  TMtReplace3D::ReplaceButtMaterials(&undo, s.ds.Model(), oldMt.Get(), newMt.Get(), nullptr);
  undo.EndOper();
  EXPECT_EQ(s.thin->Butts()->Butts(0)->Material(), "Кромка ПВХ");
  EXPECT_EQ(s.thin->Butts()->Butts(0)->Thickness(), 2);
  undo.UndoStep();
  EXPECT_EQ(s.thin->Butts()->Butts(0)->Material(), "Кромка");
}

} // namespace
} // namespace orv::quelvin
