/*
 * Checks the table of persistent classes and the model document built on it. The fixture sets up a
 * small model with a nested list and a clone that refers into it, and saves it through a header, a
 * model node and a file. Round trips then compare both the loaded objects and the bytes written
 * again. Damaged or missing files must raise while the designer's model stays as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/GeomObjects3D.h"
#include "kernel/Kernel3D.Registry.h"
#include "kernel/Kernel3D.h"
#include "platform/FileUtils.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ImportedMesh.h"
#include "view3d/ParamObjects.h"
#include "view3d/Plane3DObjects.h"

namespace orv {
namespace {

TEST(PersistentClasses, RegisteredOnceInTheOrderOfTheStoredFormats) {
  EXPECT_TRUE(ClassRegistered(&TModel3D::ClassInfo)); // already at the program's start
  // Called twice on top of the registration at program start; the size check below would fail if a
  // repeated call added rows.
  RegisterPersistentClasses();
  RegisterPersistentClasses();
  // One row per registration, in order. Neither column is unique: 1000 serves both the model and
  // the list, and TFurnBlock is registered under several identifiers such as 1005, 4003 and 20000.
  struct Row {
    T3DObjectClass cls;
    int32_t id;
    const char* xml;
  } expected[] = {
      {&TModel3D::ClassInfo, 1000, "Model"},
      {&T3DObjectList::ClassInfo, 1000, "List"},
      {&TModelLimits::ClassInfo, 1001, "Limits"},
      {&TLayer3D::ClassInfo, 1002, "Layer"},
      {&T3DObjectClone::ClassInfo, 1003, "Clone"},
      {&TCSGOperation::ClassInfo, 1004, "Bool"},
      {&TFurnBlock::ClassInfo, 1005, "Block"},
      {&TFurnBlock::ClassInfo, 4003, "Block"},
      {&TLightSource::ClassInfo, 1006, "Light"},
      {&TSolidBody::ClassInfo, 2000, "Solid"},
      {&T2DTrajectoryBody::ClassInfo, 2001, "Trajectory"},
      {&T2DRotationBody::ClassInfo, 2002, "Rotation"},
      {&TSphere3D::ClassInfo, 2003, "Sphere"},
      {&TExtrusionBody::ClassInfo, 2004, "Extrusion"},
      {&TPyramid3D::ClassInfo, 2005, "Pyramid"},
      {&TFastenerHole::ClassInfo, 3000, "Hole"},
      {&TFastener::ClassInfo, 3001, "Furniture"},
      {&TFurnAsm::ClassInfo, 4001, "Assembly"},
      {&TAsmKit::ClassInfo, 4004, "AsmKit"},
      {&TFurnPanel::ClassInfo, 4002, "Panel"},
      {&TObsoleteBentPanel::ClassInfo, 999, "ObsoleteBentPanel"},
      {&TAuxLine3D::ClassInfo, 6000, "AuxLine"},
      {&TLine3D::ClassInfo, 8001, "Line"},
      {&TCircle3D::ClassInfo, 8002, "Circle"},
      {&TAxis3D::ClassInfo, 8004, "Axis"},
      {&TContour3D::ClassInfo, 8100, "Contour"},
      {&TSize3D::ClassInfo, 9000, "Size"},
      {&TParamFurnPanel::ClassInfo, 7000, "ParamPanel"},
      {&TParamContainter::ClassInfo, 7001, "ParamContainer"},
      {&TParametricFastener::ClassInfo, 7002, "ParamFurniture"},
      {&TParamAuxLine3D::ClassInfo, 7003, "ParamAuxLine"},
      {&TParamBlock3D::ClassInfo, 7004, "ParamBlock"},
      {&TImportedMesh::ClassInfo, 10000, "ImportedMesh"},
      {&TImportedAsm::ClassInfo, 10001, "ImportedAsm"},
      {&TFurnBlock::ClassInfo, 20000, "SM"},
      {&TFurnBlock::ClassInfo, 20001, "SR"},
      {&TFurnPanel::ClassInfo, 20002, "SW"},
      {&TFurnBlock::ClassInfo, 20003, "SG"},
  };
  const auto& items = RegisteredClasses().Items();
  // Must stop the test on a mismatch, because the loop indexes the expected rows by the size of
  // the registered list.
  ASSERT_EQ(items.size(), std::size(expected));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].Class3D, expected[i].cls) << i;
    EXPECT_EQ(items[i].StreamID, expected[i].id) << i;
    EXPECT_EQ(items[i].XmlName, expected[i].xml) << i;
  }
  // With two classes under 1000 the lookup by identifier gives the one registered first, while the
  // lookup by class still gives 1000 for the list.
  EXPECT_EQ(Find3DClass(1000), &TModel3D::ClassInfo);
  EXPECT_EQ(GetRegisteredID(&T3DObjectList::ClassInfo), 1000);
}

class FileFormatX3DTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test writes into a folder of its own name, emptied first, so files of an earlier run
    // can't satisfy a check.
    folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "view3d" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    T3DObjectList* list = T3DObjectList::CreateOwned(ds.Model());
    list->SetName("list");
    // A third has no finite decimal form, so the position shows how many digits the file keeps.
    list->Translate(1.0 / 3, 0, 0);
    T3DObjectList* child = T3DObjectList::CreateOwned(list);
    child->SetName("child");
    T3DObjectClone* clone = T3DObjectClone::CreateOwned(ds.Model());
    // The original sits inside the list and the clone directly in the model, so reading has to
    // restore a reference across levels.
    clone->SetOriginal(child);
  }

  // A model file of the model (by default the designer's).
  std::string Save(const std::string& name, const TModel3D* model = nullptr) {
    if (!model) model = ds.Model();
    // The document takes the designer of the model it saves, so a model read into another designer
    // is written with that one.
    FileFormatX3D::TXml3D doc(model->DS());
    doc.WriteHeader();
    doc.SaveModel(model);
    const std::string path = (folder / name).string();
    doc.SaveToFile(path);
    return path;
  }

  std::filesystem::path folder;
  TDesigner3D ds;
};

TEST_F(FileFormatX3DTest, WriteHeaderPreparesTheDocument) {
  FileFormatX3D::TXml3D doc(&ds);
  doc.WriteHeader();
  EXPECT_TRUE(doc.Compress());
  EXPECT_FALSE(doc.Doc().WriteOnDefault());
  EXPECT_EQ(doc.Doc().XmlFormat(), TXmlFormat::xfCompact);
  EXPECT_EQ(doc.Doc().RootName(), "Document");
  std::vector<std::string> names;
  for (TXmlNode node : doc.Root().Children())
    names.push_back(node.Name());
  // The order is part of the check. The camera node is absent here because the header doesn't make
  // it.
  EXPECT_EQ(names, (std::vector<std::string>{"VersionMajor", "VersionMinor", "Thumbnail", "Article", "Estimate",
                                             "FurnList", "Model"}));
  EXPECT_EQ(doc.Root().ReadInteger("VersionMajor"), 8);
  EXPECT_EQ(doc.Root().ReadInteger("VersionMinor"), 8);
  // With false the node is only looked up and comes back null; with true it is created.
  EXPECT_TRUE(doc.CameraNode(false).IsNull());
  EXPECT_EQ(doc.CameraNode(true).Name(), "Camera");
}

TEST_F(FileFormatX3DTest, FileRoundTrip) {
  const std::string path = Save("model.x3d");
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OV80");

  TDesigner3D ds2;
  FileFormatX3D::TXml3D reader(&ds2);
  reader.LoadFromFile(path);
  reader.LoadModel(ds2.Model());
  // Guards the casts below, which rely on the list being first and the clone second, as they were
  // made.
  ASSERT_EQ(ds2.Model()->Count(), 2);
  auto* list = static_cast<T3DObjectList*>(ds2.Model()->Objects(0));
  EXPECT_EQ(list->Name(), "list");
  // 1/3 is stored with eight decimals, so the value read back equals 0.33333333 exactly and no
  // tolerance is needed.
  EXPECT_EQ(list->PositionX(), 0.33333333);
  EXPECT_EQ(static_cast<T3DObjectClone*>(ds2.Model()->Objects(1))->Original(), list->Objects(0));

  // Read with its identifiers, the model writes the same file again.
  TDesigner3D ds3;
  FileFormatX3D::TXml3D again(&ds3);
  // Set before loading, so the objects take the identifiers in the file instead of new ones. Those
  // are written out again, as is the already shortened 0.33333333, and the two files match byte
  // for byte.
  again.SetRestoreID(true);
  again.LoadFromFile(path);
  again.LoadModel(ds3.Model());
  EXPECT_EQ(ReadFileBytes(Save("again.x3d", ds3.Model())), bytes);

  // Gives the XML text of a file on disk, here a compressed one, without loading it into a model.
  const std::string text = reader.GetXMLString(path);
  EXPECT_TRUE(text.starts_with("<?xml")) << text.substr(0, 20);
  EXPECT_NE(text.find("<Document><VersionMajor>8</VersionMajor>"), std::string::npos);
}

TEST_F(FileFormatX3DTest, DamagedFilesRaiseAndLeaveTheModel) {
  // The damaged variants are cut from a file known to load: its first half, then its four-byte
  // mark alone. The others are four bytes of unmarked text and an empty file.
  const std::vector<uint8_t> good = ReadFileBytes(Save("good.x3d"));
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"truncated", {good.begin(), good.begin() + good.size() / 2}},
      {"mark only", {good.begin(), good.begin() + 4}},
      {"plain garbage", {'<', 'D', 'o', 'c'}},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    const std::string path = (folder / "damaged.x3d").string();
    WriteFileAtomically(path, c.bytes.data(), c.bytes.size());
    TDesigner3D ds2;
    // An object already in the model shows that a failed LoadFromFile leaves the designer
    // untouched.
    T3DObjectList::CreateOwned(ds2.Model())->SetName("old");
    FileFormatX3D::TXml3D reader(&ds2);
    EXPECT_THROW(reader.LoadFromFile(path), Exception) << c.name;
    ASSERT_EQ(ds2.Model()->Count(), 1) << c.name;
    EXPECT_EQ(ds2.Model()->Objects(0)->Name(), "old");
  }
  TDesigner3D ds3;
  FileFormatX3D::TXml3D reader(&ds3);
  // A file that can't be opened has an error class of its own, told apart here from damaged
  // content.
  EXPECT_THROW(reader.LoadFromFile((folder / "missing.x3d").string()), EFOpenError);
}

} // namespace
} // namespace orv
