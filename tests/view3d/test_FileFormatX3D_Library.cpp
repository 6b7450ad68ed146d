/*
 * Saves one model in two formats as members of the same furniture library, then loads each into a
 * fresh designer and compares the object's name. The documents get only a combined path and open
 * and close the library themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/LibManager.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "view3d/FileFormatX3D.h"

namespace orv {
namespace {

// Model documents read and write members of furniture libraries through
// library paths.
TEST(ModelDocumentsInLibraries, XmlAndXbsModelsRoundTripThroughALibraryPath) {
  RegisterPersistentClasses();
  auto folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "view3d" / "library";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string lib = (folder / "models.bln").string();
  // Drops the returned library at once, so the saves below have to open it through the path.
  GetLibManager().CreateLibrary(lib).reset();

  TDesigner3D ds;
  T3DObjectList::CreateOwned(ds.Model())->SetName("Шкаф");
  {
    FileFormatX3D::TXml3D doc(&ds);
    doc.WriteHeader();
    doc.SaveModel(ds.Model());
    // The path reads models.bln, two backslashes, then Кухня\model.fr3d: the double separator ends
    // the library file, the single one parts folders inside it.
    doc.SaveToFile(lib + "\\\\Кухня\\model.fr3d");
    TXBS3D xbs(&ds);
    xbs.SaveModel(ds.Model());
    xbs.SaveToFile(lib + "\\\\Кухня\\model.b3d");
  }
  // Both were saved into the library, which is closed again.
  EXPECT_EQ(GetLibManager().FindOpenLib(lib), nullptr);
  EXPECT_TRUE(GetLibManager().FileExists(lib + "\\\\Кухня\\model.fr3d"));

  TDesigner3D ds2;
  FileFormatX3D::TXml3D reader(&ds2);
  reader.LoadFromFile(lib + "\\\\Кухня\\model.fr3d");
  reader.LoadModel(ds2.Model());
  ASSERT_EQ(ds2.Model()->Count(), 1);
  EXPECT_EQ(ds2.Model()->Objects(0)->Name(), "Шкаф");

  TDesigner3D ds3;
  TXBS3D xbs(&ds3);
  xbs.LoadFromFile(lib + "\\\\Кухня\\model.b3d");
  xbs.LoadModel(ds3.Model());
  ASSERT_EQ(ds3.Model()->Count(), 1);
  EXPECT_EQ(ds3.Model()->Objects(0)->Name(), "Шкаф");

  // A missing member raises the library's own error, though the library itself opens.
  EXPECT_THROW(reader.LoadFromFile(lib + "\\\\Кухня\\none.fr3d"), ELibraryError);
}

} // namespace
} // namespace orv
