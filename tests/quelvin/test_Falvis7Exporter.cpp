/*
 * Takes models through the falvis document and back, and checks what it refuses. Exporting turns
 * model objects into a tree of named nodes and saving turns the tree into bytes; loading and
 * importing undo these steps in reverse order. Some cases build the node tree by hand to set
 * exactly what the import gets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "quelvin/Falvis7Exporter.h"
#include "view3d/ImportedMesh.h"

namespace orv::quelvin {
namespace {

// Call it only from a running test body, since googletest gives a null test info otherwise. The
// folder is emptied first, so a file left by an earlier run cannot satisfy a check.
std::filesystem::path TestFolder() {
  auto folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "quelvin" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// "Шкаф" holding the mesh "Полка" of one triangle of material "Дуб".
TImportedMesh* AddShelf(TDesigner3D& ds) {
  TFurnBlock* block = TFurnBlock::CreateOwned(ds.Model());
  block->SetName("Шкаф");
  block->SetPosition({100, 200, 300});
  TImportedMesh* mesh = TImportedMesh::CreateOwned(block);
  mesh->SetName("Полка");
  mesh->SetColor(0x00FF00);
  mesh->SetMaterialName("Дуб");
  auto list = std::make_unique<TTriangleList>(ds.MtList()->AddMaterial("Дуб"));
  T3DTriangle* t = list->Add();
  t->Vertex1 = {0, 0, 0};
  t->Vertex2 = {800, 0, 0};
  t->Vertex3 = {0, 400, 0};
  t->Normal1 = t->Normal2 = t->Normal3 = {0, 0, 1};
  // One edge flag is set and Edge23 is not, so a round trip that mixes up the flags is noticed.
  t->Edge12 = true;
  mesh->AddTriList(std::move(list));
  ds.Model()->Build();
  return mesh;
}

TEST(QuelvinFalvisDoc, SavesAndReopensAModel) {
  const auto folder = TestFolder();
  TDesigner3D ds;
  AddShelf(ds);
  TFalvisDoc doc;
  doc.ExportModel(ds.Model());
  const std::string file = (folder / "s.falvis").string();
  doc.SaveToFile(file);

  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 4), "OVFL");

  TDesigner3D ds2;
  TFalvisDoc loaded;
  loaded.LoadFromFile(file);
  // Loading is given no model and can fill only the node tree; the objects appear in ds2 with the
  // import.
  loaded.ImportModel(ds2.Model());
  EXPECT_EQ(loaded.Model(), ds2.Model());
  ASSERT_EQ(ds2.Model()->Count(), 1);
  auto* block = dynamic_cast<TFurnBlock*>(ds2.Model()->Objects(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Name(), "Шкаф");
  EXPECT_EQ(block->Position().z, 300);
  ASSERT_EQ(block->Count(), 1);
  auto* mesh = dynamic_cast<TImportedMesh*>(block->Objects(0));
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Name(), "Полка");
  EXPECT_EQ(mesh->Color(), TColor(0x00FF00));
  EXPECT_EQ(mesh->MaterialName(), "Дуб");
  ASSERT_EQ(mesh->TriListsCount(), 1);
  ASSERT_EQ(mesh->TriLists(0)->Count(), 1);
  ASSERT_NE(mesh->TriLists(0)->Material(), nullptr);
  EXPECT_EQ(mesh->TriLists(0)->Material()->MaterialName(), "Дуб");
  const T3DTriangle* t = mesh->TriLists(0)->Triangles(0);
  EXPECT_EQ(t->Vertex2.x, 800);
  EXPECT_EQ(t->Vertex3.y, 400);
  EXPECT_TRUE(t->Edge12);
  EXPECT_FALSE(t->Edge23);
  // Identifiers are new, not the stored ones.
  EXPECT_NE(mesh->UID(), 0);
}

TEST(QuelvinFalvisDoc, NodesWrittenAndValuesLeftOut) {
  TDesigner3D ds;
  TModelLimits::CreateOwned(ds.Model());
  TFalvisDoc doc;
  // The class is named before the export, which then skips the limits box. That is the one object
  // added to the model, so the Model node has no children.
  doc.IgnoreClass(&TModelLimits::ClassInfo);
  doc.ExportModel(ds.Model());
  EXPECT_EQ(doc.Name(), "Model");
  ASSERT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.Nodes(0)->Name(), "Model");
  EXPECT_EQ(doc.Nodes(0)->Count(), 0);

  TDesigner3D ds2;
  TObject3D* plain = TObject3D::CreateOwned(ds2.Model());
  // The unset name and colour 0 are left out, while X and RW are written although position and
  // rotation were never set. An import therefore has to cope with missing Name and Color nodes.
  plain->SetColor(0);
  TFalvisDoc doc2;
  doc2.ExportModel(ds2.Model());
  const TXBSNode* node = doc2.FindNode("Model")->Nodes(0);
  EXPECT_EQ(node->Name(), "Obj");
  EXPECT_EQ(node->FindNode("Name"), nullptr);
  EXPECT_EQ(node->FindNode("Color"), nullptr);
  EXPECT_NE(node->FindNode("X"), nullptr);
  EXPECT_NE(node->FindNode("RW"), nullptr);
}

TEST(QuelvinFalvisDoc, PlainObjectsAndDefaultMaterialNames) {
  TFalvisDoc doc;
  TXBSNode* model = doc.NodeNew("Model");
  TXBSNode* obj = model->NodeNew("Obj");
  obj->WriteString("Name", "Лампа");
  obj->WriteInteger("Color", 255);
  obj->WriteFloat("X", 5);
  obj->WriteFloat("RZ", 1);
  obj->WriteFloat("RW", 0);
  // A mesh of an empty material name and one list without material.
  TMemoryStream data;
  // Six 32-bit integers, 24 bytes, written raw. The last one is the triangle count, here 0, so no
  // triangle data has to follow.
  const int32_t header[] = {1, 0, 1, 0, 0, 0};
  data.WriteBuffer(header, sizeof(header));
  model->NodeNew("Mesh")->NodeNew("TriData")->SetData(data.Memory(), data.Size());
  model->NodeNew("List"); // no "Children"

  TDesigner3D ds;
  doc.ImportModel(ds.Model());
  ASSERT_EQ(ds.Model()->Count(), 3);
  TObject3D* lamp = ds.Model()->Objects(0);
  // Compares the exact class, since a cast to TObject3D would also succeed for derived classes.
  EXPECT_EQ(lamp->ClassType(), &TObject3D::ClassInfo);
  EXPECT_EQ(lamp->Name(), "Лампа");
  EXPECT_EQ(lamp->Color(), TColor(255));
  EXPECT_EQ(lamp->Position().x, 5);
  EXPECT_EQ(lamp->Rotation().ImagPart.z, 1);
  EXPECT_EQ(lamp->Rotation().RealPart, 0);
  auto* mesh = dynamic_cast<TImportedMesh*>(ds.Model()->Objects(1));
  ASSERT_NE(mesh, nullptr);
  // Two separate fallbacks: the mesh's empty name becomes Noname, while a list without material
  // gets one called Unknown.
  EXPECT_EQ(mesh->MaterialName(), "Noname");
  ASSERT_EQ(mesh->TriListsCount(), 1);
  EXPECT_EQ(mesh->TriLists(0)->Material()->MaterialName(), "Unknown");
  auto* block = dynamic_cast<TFurnBlock*>(ds.Model()->Objects(2));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Count(), 0);
}

TEST(QuelvinFalvisDoc, ForeignAndDamagedFilesAreRefused) {
  TDesigner3D ds;
  AddShelf(ds);
  TFalvisDoc doc;
  doc.ExportModel(ds.Model());
  TMemoryStream good;
  doc.SaveToStream(good);
  std::vector<uint8_t> bytes(good.Memory(), good.Memory() + good.Size());

  for (const char* magic : {"OFE2", "OV85", "OVF"}) {
    std::vector<uint8_t> other(magic, magic + std::strlen(magic));
    // The four-byte magics get the body of a good file, so the magic is the one thing wrong with
    // them. OVF stays three bytes long and covers a file shorter than the magic itself.
    if (other.size() == 4) other.insert(other.end(), bytes.begin() + 4, bytes.end());
    TMemoryStream s(other.data(), other.size());
    TFalvisDoc refused;
    try {
      refused.LoadFromStream(s);
      ADD_FAILURE() << magic;
    } catch (const ERangeError& e) {
      EXPECT_STREQ(e.what(), "Wrong falvis header") << magic;
    }
    // A refused load must leave no nodes behind that a later import could turn into objects.
    TDesigner3D empty;
    refused.ImportModel(empty.Model());
    EXPECT_EQ(empty.Model()->Count(), 0) << magic;
  }

  // Every cut of the file ends in an error of the reader, never a crash.
  for (size_t cut = 4; cut < bytes.size(); cut += 7) {
    // Cuts start at 4, so the magic is whole and the error comes from what follows it. Step 7
    // reaches every offset within a 4-byte value: 4, 11, 18 and 25 leave remainders 0, 3, 2 and 1.
    TMemoryStream s(bytes.data(), cut);
    TFalvisDoc damaged;
    EXPECT_THROW(damaged.LoadFromStream(s), EStreamError) << cut;
  }

  // A triangle count far beyond the data is refused before any allocation.
  TFalvisDoc hostile;
  TMemoryStream data;
  const int32_t header[] = {1, 0, 1, 0, 0, 0x7FFFFFFF};
  data.WriteBuffer(header, sizeof(header));
  hostile.NodeNew("Model")->NodeNew("Mesh")->NodeNew("TriData")->SetData(data.Memory(), data.Size());
  TDesigner3D ds3;
  EXPECT_THROW(hostile.ImportModel(ds3.Model()), EReadError);
}

} // namespace
} // namespace orv::quelvin
