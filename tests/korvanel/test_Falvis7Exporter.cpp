/*
 * Tests the Falvis format at two levels: the binary triangle block of a single mesh, and the whole
 * document with its nodes and file header. The block tests write or assemble bytes by hand and
 * read them into a mesh; the document tests export a designer's model, in most cases save and load
 * it, and import it into another designer. SampleMesh feeds most of them, so its names, its two
 * triangles and its block size of 257 bytes return in the expected values.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "furniture/FurnBlocks.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.h"
#include "korvanel/Falvis7Exporter.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ImportedMesh.h"

namespace orv {
namespace {

// The folder carries the name of the running test, so this works only while a test runs. It is
// emptied first, so that a file left from an earlier run cannot make a test pass.
std::filesystem::path TestFolder() {
  auto folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "korvanel" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::vector<uint8_t> Bytes(TMemoryStream& s) {
  return std::vector<uint8_t>(s.Memory(), s.Memory() + s.Size());
}

// Mesh "МДФ" with one side-surface list "Кромка" of two triangles (edge
// bits 5 and 2).
TImportedMesh* SampleMesh(T3DObjectList* owner) {
  TImportedMesh* mesh = TImportedMesh::CreateOwned(owner);
  mesh->SetMaterialName("МДФ");
  // The side material is registered in the owner's designer, and the list refers to it there. The
  // mesh itself belongs to the owner; callers get a plain pointer.
  auto list = std::make_unique<TFalvisTriList>(owner->DS()->MtList()->AddMaterial("Кромка"));
  list->SideSurface = true;
  T3DTriangle* t = list->Add();
  t->Vertex1 = {0, 0, 0};
  t->Vertex2 = {10, 0, 0};
  t->Vertex3 = {0, 10, 0};
  t->Normal = {5, 5, 5}; // a stored face normal that is wrong on purpose
  t->Edge12 = true;
  t->Edge31 = true;
  t = list->Add();
  t->Vertex1 = {0, 0, 0};
  t->Vertex2 = {0, 10, 0};
  t->Vertex3 = {0, 0, 10};
  t->Edge23 = true;
  mesh->AddTriList(std::move(list));
  return mesh;
}

TEST(FalvisTriData, LayoutAndReadBack) {
  TDesigner3D ds;
  TImportedMesh* mesh = SampleMesh(ds.Model());
  TMemoryStream data;
  TFalvisDoc::WriteTriData(*mesh, data);
  const std::vector<uint8_t> b = Bytes(data);
  // The head takes 33 bytes and each triangle 112, so two triangles give 33 + 2 * 112 = 257. In
  // the head each name follows its length, one byte a letter: 3 for the mesh material and 6 for
  // the list's.
  ASSERT_EQ(b.size(), 257u);
  const std::vector<uint8_t> head = {1, 0, 0,    0,    3,    0,    0,    0,    0xCC, 0xC4, 0xD4, 1, 0, 0, 0, 6, 0,
                                     0, 0, 0xCA, 0xF0, 0xEE, 0xEC, 0xEA, 0xE0, 1,    0,    0,    0, 2, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + head.size()), head);
  const size_t firstEnd = head.size() + 112;
  // The last four bytes of a triangle hold its edge flags: 5 for Edge12 with Edge31, and 2 for
  // Edge23 alone in the second triangle.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + firstEnd - 4, b.begin() + firstEnd), (std::vector<uint8_t>{5, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(b.end() - 4, b.end()), (std::vector<uint8_t>{2, 0, 0, 0}));

  TDesigner3D ds2;
  auto back = TImportedMesh::Create(&ds2);
  // Writing left the position at the end, so reading has to start over from zero.
  data.SetPosition(0);
  TFalvisDoc::ReadTriData(*back, data);
  EXPECT_EQ(back->MaterialName(), "МДФ");
  ASSERT_EQ(back->TriListsCount(), 1);
  auto* list = dynamic_cast<TFalvisTriList*>(back->TriLists(0));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->SideSurface);
  ASSERT_NE(list->Material(), nullptr);
  EXPECT_EQ(list->Material()->MaterialName(), "Кромка");
  ASSERT_EQ(list->Count(), 2);
  const T3DTriangle* t = list->Triangles(0);
  EXPECT_TRUE(t->Edge12);
  EXPECT_FALSE(t->Edge23);
  EXPECT_TRUE(t->Edge31);
  EXPECT_EQ(t->Vertex2.x, 10);
  // The sides (10, 0, 0) and (0, 10, 0) have the cross product (0, 0, 100), which is (0, 0, 1) at
  // unit length. The second triangle's sides along y and z give (1, 0, 0) in the same way.
  EXPECT_NEAR(t->Normal.z, 1, 1e-9); // from the vertices, not the stored (5, 5, 5)
  EXPECT_NEAR(t->Normal.x, 0, 1e-9);
  EXPECT_NEAR(list->Triangles(1)->Normal.x, 1, 1e-9);
}

// Appends the four bytes as they lie in memory. On a little-endian machine 1 becomes 1, 0, 0, 0,
// the order the layout test expects.
void PutInt(std::vector<uint8_t>& b, int32_t v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  b.insert(b.end(), p, p + 4);
}

TEST(FalvisTriData, EmptyNamesGiveDefaults) {
  std::vector<uint8_t> b;
  PutInt(b, 1);
  PutInt(b, 0); // mesh material
  // One triangle list follows.
  PutInt(b, 1);
  PutInt(b, 0); // list material
  // The side surface flag and then the triangle count, both zero: a list without triangles is
  // still added to the mesh.
  PutInt(b, 0);
  PutInt(b, 0);
  TMemoryStream s(b.data(), b.size());
  TDesigner3D ds;
  auto mesh = TImportedMesh::Create(&ds);
  TFalvisDoc::ReadTriData(*mesh, s);
  // An empty name gets a different default in each place: "Noname" for the mesh and "Unknown" for
  // the list's material.
  EXPECT_EQ(mesh->MaterialName(), "Noname");
  ASSERT_EQ(mesh->TriListsCount(), 1);
  EXPECT_EQ(mesh->TriLists(0)->Material()->MaterialName(), "Unknown");
  EXPECT_FALSE(static_cast<TFalvisTriList*>(mesh->TriLists(0))->SideSurface);
}

// Each case announces more data than its bytes hold. The read must end in EReadError, and the
// mesh, filled beforehand, must keep its material, its list and both triangles, so a half-finished
// read may not show in it.
TEST(FalvisTriData, HostileCountsLeaveTheMeshAlone) {
  struct TCase {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<TCase> cases;
  {
    std::vector<uint8_t> b;
    PutInt(b, 1);
    PutInt(b, 0);
    // A million lists are announced with only 20 bytes behind the count.
    PutInt(b, 1000000);
    b.resize(b.size() + 20);
    cases.push_back({"list count", b});
  }
  {
    std::vector<uint8_t> b;
    PutInt(b, 1);
    PutInt(b, 50); // name length past the end
    b.push_back('A');
    cases.push_back({"name length", b});
  }
  {
    std::vector<uint8_t> b;
    PutInt(b, 1);
    PutInt(b, 0);
    PutInt(b, 1);
    PutInt(b, 0);
    PutInt(b, 0);
    // The count times 112 bytes is about 240 thousand million, far beyond 32 bits, so a size check
    // in 32-bit arithmetic could wrap round and let it through. The bytes that follow are enough
    // for one triangle.
    PutInt(b, 0x7fffffff); // triangles
    b.resize(b.size() + 112);
    cases.push_back({"triangle count", b});
  }
  {
    std::vector<uint8_t> b;
    PutInt(b, 1);
    b.push_back(0); // ends inside a count
    cases.push_back({"short count", b});
  }
  for (const TCase& c : cases) {
    TDesigner3D ds;
    TImportedMesh* mesh = SampleMesh(ds.Model());
    TMemoryStream s(c.bytes.data(), c.bytes.size());
    EXPECT_THROW(TFalvisDoc::ReadTriData(*mesh, s), EReadError) << c.name;
    EXPECT_EQ(mesh->MaterialName(), "МДФ") << c.name;
    ASSERT_EQ(mesh->TriListsCount(), 1) << c.name;
    EXPECT_EQ(mesh->TriLists(0)->Count(), 2) << c.name;
  }
}

class FalvisDocTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterPersistentClasses();
    folder = TestFolder();
  }
  std::filesystem::path folder;
};

TEST_F(FalvisDocTest, NodesOfTheModel) {
  TDesigner3D ds;
  TObject3D* lamp = TObject3D::CreateOwned(ds.Model());
  lamp->SetName("Лампа");
  lamp->SetPosition({1, 2, 3});
  // Colour 0 is not written to the node, which is why no "Color" is expected further down.
  lamp->SetColor(0);
  TFurnBlock* group = TFurnBlock::CreateOwned(ds.Model());
  SampleMesh(group);
  TObject3D::CreateOwned(group)->SetName("inner");
  T3DObjectList* ignored = T3DObjectList::CreateOwned(ds.Model());
  TObject3D::CreateOwned(ignored)->SetName("kept");

  TFalvisDoc doc(&ds);
  // Only the plain list is left out, together with the object inside it; the TFurnBlock still goes
  // out as a "List" node with its children.
  doc.IgnoreClass(&T3DObjectList::ClassInfo);
  doc.ExportModel(ds.Model());
  EXPECT_EQ(doc.Name(), "Model");
  TXBSNode* model = doc.ModelNode();
  ASSERT_EQ(model->Count(), 2); // the plain list is left out
  TXBSNode* obj = model->Nodes(0);
  EXPECT_EQ(obj->Name(), "Obj");
  EXPECT_EQ(obj->ReadString("Name"), "Лампа");
  EXPECT_NE(obj->FindNode("UID"), nullptr);
  EXPECT_EQ(obj->ReadFloat("X"), 1);
  EXPECT_EQ(obj->ReadFloat("Y"), 2);
  EXPECT_EQ(obj->ReadFloat("Z"), 3);
  for (const char* k : {"RX", "RY", "RZ"}) {
    ASSERT_NE(obj->FindNode(k), nullptr) << k;
    // The default of 9 cannot be mistaken for a stored zero. An object that is not turned has the
    // rotation 0, 0, 0 with RW equal to 1.
    EXPECT_EQ(obj->ReadFloat(k, 9), 0) << k;
  }
  EXPECT_EQ(obj->ReadFloat("RW"), 1);
  EXPECT_EQ(obj->FindNode("Color"), nullptr);
  EXPECT_EQ(obj->FindNode("Edges"), nullptr);
  TXBSNode* list = model->Nodes(1);
  EXPECT_EQ(list->Name(), "List");
  ASSERT_NE(list->FindNode("Children"), nullptr);
  ASSERT_EQ(list->FindNode("Children")->Count(), 2);
  EXPECT_EQ(list->FindNode("Children")->Nodes(0)->Name(), "Mesh");
  EXPECT_EQ(list->FindNode("Children")->Nodes(0)->FindNode("TriData")->DataSize(), 257);
  EXPECT_NE(doc.FindNode("Materials"), nullptr);
  // The embedded model is written only on request, and ExportModel was called without its second
  // argument.
  EXPECT_EQ(doc.FindNode("B3D"), nullptr);

  // Ignoring a list class drops it but not what a kept class holds.
  TFalvisDoc doc2(&ds);
  doc2.IgnoreClass(&TFurnBlock::ClassInfo);
  doc2.ExportModel(ds.Model());
  ASSERT_EQ(doc2.ModelNode()->Count(), 2);
  EXPECT_EQ(doc2.ModelNode()->Nodes(1)->FindNode("Children")->Nodes(0)->ReadString("Name"), "kept");
}

TEST_F(FalvisDocTest, SaveLoadImportAndMagics) {
  TDesigner3D ds;
  TObject3D* lamp = TObject3D::CreateOwned(ds.Model());
  lamp->SetName("Лампа");
  lamp->SetPosition({1, 2, 3});
  lamp->SetColor(0x123456);
  TFurnBlock* group = TFurnBlock::CreateOwned(ds.Model());
  group->SetName("Группа");
  SampleMesh(group);
  // The third object has neither a name nor a colour other than 0, so it shows that values left
  // out of the file come back as an empty name and colour 0.
  TObject3D::CreateOwned(ds.Model())->SetColor(0); // and no name

  TFalvisDoc doc(&ds);
  doc.ExportModel(ds.Model());
  const std::string file = (folder / "scene.falvis").string();
  doc.SaveToFile(file);

  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 4), "OV85");

  // Serves both forms of the file. Each call imports into a designer of its own, apart from the
  // one the document was made with. A failed ASSERT in here leaves only the lambda, so the test
  // goes on to its next part.
  auto check = [&](TFalvisDoc& loaded, const char* what) {
    TDesigner3D ds2;
    loaded.ImportModel(ds2.Model());
    ASSERT_EQ(ds2.Model()->Count(), 3) << what;
    EXPECT_EQ(ds2.Model()->Objects(0)->Name(), "Лампа") << what;
    EXPECT_EQ(ds2.Model()->Objects(0)->Position().y, 2) << what;
    EXPECT_EQ(ds2.Model()->Objects(0)->Color(), TColor(0x123456)) << what;
    auto* block = dynamic_cast<TFurnBlock*>(ds2.Model()->Objects(1));
    ASSERT_NE(block, nullptr) << what;
    ASSERT_EQ(block->Count(), 1) << what;
    auto* mesh = dynamic_cast<TImportedMesh*>(block->Objects(0));
    ASSERT_NE(mesh, nullptr) << what;
    EXPECT_EQ(mesh->MaterialName(), "МДФ") << what;
    EXPECT_EQ(mesh->TriCount(), 2) << what;
    EXPECT_EQ(ds2.Model()->Objects(2)->Name(), "") << what;
    EXPECT_EQ(ds2.Model()->Objects(2)->Color(), TColor(0)) << what;
  };
  TDesigner3D ds1;
  TFalvisDoc loaded(&ds1);
  loaded.LoadFromFile(file);
  check(loaded, "OV85");
  EXPECT_TRUE(loaded.EmbeddedModel().empty());

  // "OVFL" followed directly by the main document.
  TMemoryStream full;
  doc.SaveToStream(full);
  std::vector<uint8_t> all = Bytes(full);
  uint32_t headerLen = 0;
  {
    // The header document is the uncompressed XBS document after the magic:
    // find where the main document's own XBS magic starts a second time.
    const uint8_t magic[] = {0x01, 0x00, 0x00, 0xFF};
    // The search begins behind the four letters of the file magic. The first match belongs to the
    // header document and the second to the main one; if there is no second match the offset stays
    // 0 and the assertion below stops the test.
    size_t second = 0, found = 0;
    for (size_t i = 4; i + 4 <= all.size(); ++i)
      if (std::memcmp(&all[i], magic, 4) == 0 && ++found == 2) {
        second = i;
        break;
      }
    ASSERT_GT(second, 4u);
    headerLen = static_cast<uint32_t>(second);
  }
  std::vector<uint8_t> ovfl = {'O', 'V', 'F', 'L'};
  ovfl.insert(ovfl.end(), all.begin() + headerLen, all.end());
  TMemoryStream ovflStream(ovfl.data(), ovfl.size());
  TDesigner3D ds4;
  TFalvisDoc fromOvfl(&ds4);
  fromOvfl.LoadFromStream(ovflStream);
  check(fromOvfl, "OVFL");

  std::vector<uint8_t> wrong = all;
  // Only the last letter changes, "OV85" to "OV8X", so the reader has to compare all four.
  wrong[3] = 'X';
  TMemoryStream wrongStream(wrong.data(), wrong.size());
  TFalvisDoc refused(&ds4);
  EXPECT_THROW(refused.LoadFromStream(wrongStream), EReadError);
}

TEST_F(FalvisDocTest, EmbeddedModelDocument) {
  TDesigner3D ds;
  TFurnBlock* group = TFurnBlock::CreateOwned(ds.Model());
  group->SetName("Группа");
  SampleMesh(group);
  TFalvisDoc doc(&ds);
  // The second argument asks for the embedded model beside the exported nodes.
  doc.ExportModel(ds.Model(), true);
  const std::string file = (folder / "embedded.falvis").string();
  doc.SaveToFile(file);

  TDesigner3D ds1;
  TFalvisDoc loaded(&ds1);
  loaded.LoadFromFile(file);
  const std::vector<uint8_t> b3d = loaded.EmbeddedModel();
  ASSERT_GT(b3d.size(), 4u);
  EXPECT_EQ(std::string(b3d.begin(), b3d.begin() + 4), "OV80");
  TDesigner3D ds2;
  {
    TMemoryStream s(b3d.data(), b3d.size());
    FileFormatX3D::TXml3D xml(&ds2);
    // The embedded bytes go in whole, magic included: they form a complete model file for the
    // designer's own reader.
    xml.LoadFromStream(s);
    xml.LoadModel(ds2.Model());
  }
  ASSERT_EQ(ds2.Model()->Count(), 1);
  auto* block = dynamic_cast<TFurnBlock*>(ds2.Model()->Objects(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Name(), "Группа");

  // An outside reader sees "OV80" and a zlib stream of XML rooted "Document".
  const std::string blob = (folder / "b3d.bin").string();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Python opens it.
  std::ofstream(blob, std::ios::binary).write(reinterpret_cast<const char*>(b3d.data()), b3d.size());
  const std::string cmd = "python3 -c \"import sys,zlib,xml.etree.ElementTree as E;d=open(sys.argv[1],'rb').read();"
                          "assert d[:4]==b'OV80';print(E.fromstring(zlib.decompress(d[4:])).tag)\" " +
                          blob;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char out[64] = {};
  const size_t n = fread(out, 1, sizeof(out) - 1, p);
  // A failed assert in the script ends Python with a non-zero status, which pclose returns.
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(std::string(out, n), "Document\n");
}

TEST_F(FalvisDocTest, DamagedTriDataOfAFileIsAReadError) {
  TDesigner3D ds;
  SampleMesh(ds.Model());
  TFalvisDoc doc(&ds);
  doc.ExportModel(ds.Model());
  TXBSNode* tri = doc.ModelNode()->Nodes(0)->FindNode("TriData");
  // 40 bytes keep the 33-byte head and 7 bytes of the first triangle, so the block still announces
  // two triangles but holds neither.
  std::vector<uint8_t> cut(tri->Data().begin(), tri->Data().begin() + 40);
  tri->SetData(cut);
  const std::string file = (folder / "cut.falvis").string();
  doc.SaveToFile(file);

  TDesigner3D ds2;
  TFalvisDoc loaded(&ds2);
  // Loading is expected to succeed: the triangle block is carried as plain bytes and read only by
  // ImportModel, so the error belongs there.
  loaded.LoadFromFile(file);
  try {
    loaded.ImportModel(ds2.Model());
    FAIL() << "no error";
  } catch (const EReadError& e) {
    // The message has to name the file, although the import itself is not given one; the document
    // knows it from LoadFromFile.
    EXPECT_NE(std::string(e.what()).find("cut.falvis"), std::string::npos) << e.what();
  }
  // A failed import must leave no partly built mesh behind in the model.
  EXPECT_EQ(ds2.Model()->Count(), 0);
}

} // namespace
} // namespace orv
