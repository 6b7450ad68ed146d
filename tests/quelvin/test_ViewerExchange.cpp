/*
 * Sends models through the exchange and VRML writers, reads an exchange file back, and checks
 * which objects follow a renamed material. The round trip compares names, counts and extent, since
 * panels return as meshes. The files go to an output folder named after the running test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "QuelvinTestModels.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Mesh.h"
#include "platform/Exceptions.h"
#include "quelvin/ViewerCommands.h"
#include "view3d/ImportedMesh.h"

namespace orv::quelvin {
namespace {

namespace fs = std::filesystem;

fs::path TestFolder() {
  auto folder =
      fs::path(ORV_TEST_OUTPUT_DIR) / "quelvin" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Emptied at the start and not at the end, so the files written stay there to look at after a
  // run.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(ViewerExchange, SavesAndOpensExchangeDocumentsAndScenes) {
  const auto folder = TestFolder();
  TDesigner3D ds;
  test::AddCabinet(ds.Model());
  const TVector3d extent = ds.Model()->GMax();
  TModelLimits::CreateOwned(ds.Model())->SetName("Габарит");
  ds.Model()->Build();
  const std::string file = (folder / "kitchen.falvis").string();
  SaveExchangeDocument(ds.Model(), file);

  TDesigner3D back;
  int cleared = 0;
  // The callback is where the caller clears its model. Here it just counts, so the checks can tell
  // whether the reader got as far as asking for it.
  OpenExchangeDocument(back.Model(), file, [&] { ++cleared; });
  EXPECT_EQ(cleared, 1);
  ASSERT_EQ(back.Model()->Count(), 1) << "the limits box is left out";
  EXPECT_EQ(back.Model()->Objects(0)->Name(), "Шкаф");
  auto* block = back.Model()->Objects(0)->AsList();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Count(), 2);
  // The panels come back as meshes of the same extent.
  EXPECT_NEAR(back.Model()->GMax().x, extent.x, 1e-3);
  EXPECT_NEAR(back.Model()->GMax().y, extent.y, 1e-3);

  // A model document is refused before the model is cleared: what was
  // shown stays.
  std::ofstream(folder / "other.falvis", std::ios::binary) << "OFE2 and whatever follows";
  TDesigner3D refused;
  test::AddCabinet(refused.Model());
  cleared = 0;
  EXPECT_THROW(OpenExchangeDocument(refused.Model(), (folder / "other.falvis").string(), [&] { ++cleared; }),
               ERangeError);
  EXPECT_EQ(cleared, 0);
  EXPECT_EQ(refused.Model()->Count(), 1);

  SaveVrmlScene(&ds, (folder / "kitchen.wrl").string());
  std::ifstream in(folder / "kitchen.wrl", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // Names are written in Latin letters, "Шкаф" as "Shkaf". The limits box, left out of the
  // exchange document, does appear in the scene.
  EXPECT_NE(text.find("DEF Shkaf Transform {"), std::string::npos);
  EXPECT_NE(text.find("DEF Gabarit Transform {"), std::string::npos);
  // The texture folder takes its name from the scene file without its extension and stands beside
  // it.
  EXPECT_TRUE(fs::is_directory(folder / "kitchen_Textures"));
}

TEST(ViewerExchange, RenamingAMaterialReachesObjectsWithoutThickness) {
  TDesigner3D ds;
  TFurnBlock* block = test::AddCabinet(ds.Model());
  auto* panel = dynamic_cast<TFurnPanel*>(block->Objects(0));
  ASSERT_NE(panel, nullptr);
  panel->SetMaterialName("Дуб");
  TMaterial* oak = ds.MtList()->AddMaterial("Дуб");
  oak->SetDiffuseColor(0x123456);
  TImportedMesh* mesh = TImportedMesh::CreateOwned(ds.Model());
  // The mesh holds the material by pointer and the body below holds it by name, so a rename has to
  // follow both kinds of reference.
  mesh->AddTriList(std::make_unique<TTriangleList>(oak));
  TSolidBody* body = TSolidBody::CreateOwned(ds.Model());
  body->SetMaterialName("Дуб");

  // Renaming to the present name reports false.
  EXPECT_FALSE(RenameMaterial(&ds, oak, "Дуб"));
  ASSERT_TRUE(RenameMaterial(&ds, oak, "Дуб светлый"));
  // The rename makes a second material and moves objects over to it. The old entry has to stay,
  // because the panel still refers to it.
  TMaterial* renamed = ds.MtList()->Find("Дуб светлый");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->DiffuseColor(), TColor(0x123456)) << "made with the old material's properties";
  EXPECT_EQ(mesh->TriLists(0)->Material(), renamed);
  EXPECT_EQ(body->MaterialName(), "Дуб светлый");
  // Panels have a thickness and keep the old name.
  EXPECT_EQ(panel->MaterialName(), "Дуб");
  EXPECT_TRUE(ds.MtList()->MaterialExists("Дуб"));
}

} // namespace
} // namespace orv::quelvin
