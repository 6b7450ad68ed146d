/*
 * Saves two lights from one designer to an X3D file and loads them into another, where they must
 * land in the active root with their settings. It also checks that documents without lights add
 * nothing and that the light class can be looked up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/Kernel3D.Registry.h"
#include "kernel/Kernel3D.h"
#include "view3d/FileFormatX3D.h"

namespace orv {
namespace {

TEST(ModelDocumentLights, LoadLightsReadsIntoTheActiveRoot) {
  const std::filesystem::path folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "view3d" / "LoadLights";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "lights.x3d").string();
  {
    TDesigner3D source;
    TLightSource* spot = TLightSource::CreateOwned(source.Model());
    spot->SetLightStyle(lsSpot);
    spot->SetSpotCutOff(25);
    spot->SetPosition({1, 2, 3});
    TLightSource* omni = TLightSource::CreateOwned(source.Model());
    omni->SetDirection({0, 50, 0});
    FileFormatX3D::TXml3D doc(&source);
    doc.WriteHeader();
    doc.SaveList(source.Model(), doc.LightsNode().NodeNew("Objs"));
    doc.SaveToFile(path);
  }
  TDesigner3D ds;
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  // The active root is set before loading because it decides the new lights' owner: the layer, not
  // the model.
  ds.SetActiveRoot(layer);
  FileFormatX3D::TXml3D doc(&ds);
  doc.LoadFromFile(path);
  doc.LoadLights(&ds);
  ASSERT_EQ(layer->Count(), 2);
  ASSERT_EQ(ds.LightList()->Count(), 2);
  TLightSource* spot = ds.LightList()->Light(0);
  EXPECT_EQ(spot->Owner(), layer);
  EXPECT_EQ(spot->LightStyle(), lsSpot);
  EXPECT_EQ(spot->SpotCutOff(), 25);
  EXPECT_EQ(spot->Position().z, 3);
  EXPECT_NEAR(ds.LightList()->Light(1)->Direction().y, 50, 1e-9);

  // A document without lights adds none.
  FileFormatX3D::TXml3D empty(&ds);
  empty.WriteHeader();
  empty.LoadLights(&ds);
  empty.LightsNode(); // an empty "Lights" element
  empty.LoadLights(&ds);
  EXPECT_EQ(layer->Count(), 2);
}

TEST(ModelDocumentLights, ALightIsAPersistentClass) {
  RegisterPersistentClasses();
  // Lookup by number and by name must lead to the same class record.
  EXPECT_EQ(Find3DClass(1006), &TLightSource::ClassInfo);
  EXPECT_EQ(Find3DClass("Light"), &TLightSource::ClassInfo);
}

} // namespace
} // namespace orv
