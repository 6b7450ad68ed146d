/*
 * Checks which changes make a material drop its cached texture, and that its values survive
 * assignment, list copies, the tagged file, the XML file and the XBS node tree. SetSample fills a
 * material with distinctive values, Values flattens its numbers into one vector for a single
 * comparison, and ChildNames shows which fields a writer emitted. Names and paths are compared
 * apart, since Values holds numbers alone. Tests that need the disk run in a fixture that empties
 * a folder of their own first; the others work in memory. The last test covers the null material
 * and the selected material of the renderers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KernelTestObjects.h"
#include "formats/StreamWrapper.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.h"
#include "platform/FileUtils.h"

using namespace orv;

namespace {

// Keeps the document order, so comparing the result checks the order of the written fields as well
// as which ones are present.
std::vector<std::string> ChildNames(const TXBSNode* node) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < node->Count(); ++i)
    names.push_back(node->Nodes(i)->Name());
  return names;
}

std::vector<std::string> ChildNames(TXmlNode node) {
  std::vector<std::string> names;
  for (TXmlNode child : node.Children())
    names.push_back(child.Name());
  return names;
}

// Every persistent value of the material in one comparable record.
std::vector<double> Values(const TMaterial* m) {
  // Tests address this record by position: index 2 is the ambient light, which the XML and XBS
  // tests replace because those formats do not store it. A field inserted before it would shift
  // that index, and any new field also has to enter the literal list of defaults in the first
  // test.
  return {double(m->DiffuseColor()),
          double(m->ColorUse()),
          m->AmbientLight(),
          m->MirrorValue(),
          m->TransparentValue(),
          m->ShinessValue(),
          m->BrightValue(),
          m->TexDX(),
          m->TexDY(),
          m->TexSX(),
          m->TexSY(),
          m->Angle(),
          double(m->Stretch()),
          double(m->Retry())};
}

// Each value differs from the default, so a field lost on the way shows up in the comparison. The
// vertical offset 7 and the vertical size 500 differ as well, which exposes a writer or reader
// that mixes up the two.
void SetSample(TMaterial* m) {
  m->SetDiffuseColor(0x123456);
  m->SetPath("wood/oak.jpg");
  m->SetAmbientLight(0.25f);
  m->SetMirrorValue(0.1f);
  m->SetTransparentValue(0.2f);
  m->SetShinessValue(0.3f);
  m->SetBrightValue(0.4f);
  m->SetTexDX(3);
  m->SetTexDY(7);
  m->SetTexSX(600);
  m->SetTexSY(500);
  m->SetAngle(45);
  m->SetStretch(true);
  m->SetRetry(true);
  m->SetColorUse(true);
}

// The folder is named after the running test alone, so tests of this fixture can reuse file names
// such as m.mat without meeting each other's files.
class MaterialFiles : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "kernel" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an earlier run go first; otherwise a load could succeed on an old file
    // although saving had failed.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  std::filesystem::path folder;
};

TEST(Material, DefaultsAssignAndTheTextureCache) {
  TMaterial m("Oak");
  EXPECT_EQ(m.MaterialName(), "Oak");
  // In the order of Values: colour 65280 (0xFF00), ambient light 0.5 and both texture sizes 1000;
  // the rest is zero.
  EXPECT_EQ(Values(&m), (std::vector<double>{65280, 0, 0.5, 0, 0, 0, 0, 0, 0, 1000, 1000, 0, 0, 0}));
  EXPECT_EQ(m.Path(), "");

  // The material owns the new texture. The returned pointer serves for comparison and must not be
  // dereferenced after a change, which may have freed the object.
  const auto cached = [&m] {
    m.SetTextureObject(std::make_unique<TCustomTexture>());
    return m.TextureObject();
  };
  // The cases build on each other and must stay in this order: "same path again" needs the a.jpg
  // set before it, and "same retry" needs the flag already on.
  struct Case {
    const char* name;
    std::function<void()> change;
    bool keeps;
  } cases[] = {
      {"same path", [&] { m.SetPath(""); }, true},
      {"other path", [&] { m.SetPath("a.jpg"); }, false},
      {"same path again", [&] { m.SetPath("a.jpg"); }, true},
      {"retry", [&] { m.SetRetry(true); }, false},
      {"same retry", [&] { m.SetRetry(true); }, true},
      {"colour use", [&] { m.SetColorUse(true); }, false},
      {"colour", [&] { m.SetDiffuseColor(1); }, true},
      {"defaults", [&] { m.SetDefaults(); }, false},
  };
  for (const Case& c : cases) {
    TCustomTexture* tex = cached();
    c.change();
    EXPECT_EQ(m.TextureObject() == tex, c.keeps) << c.name;
  }

  TMaterial src("Src");
  SetSample(&src);
  src.SetTextureObject(std::make_unique<TCustomTexture>());
  // A texture must be in place here, or the null check after Assign would prove nothing.
  cached();
  m.Assign(&src);
  EXPECT_EQ(Values(&m), Values(&src));
  EXPECT_EQ(m.Path(), "wood/oak.jpg");
  EXPECT_EQ(m.MaterialName(), "Oak");
  EXPECT_EQ(m.TextureObject(), nullptr); // the path changed

  // On the base class SetVolume has no effect: after setting 5 the volume still reads -1.
  TCustomTexture base;
  EXPECT_EQ(base.Volume(), -1);
  EXPECT_EQ(base.Balance(), 2147483647);
  base.SetVolume(5);
  EXPECT_EQ(base.GetVolume(), -1);
}

TEST(MaterialList, NamesBracketsAndCopies) {
  TMaterialList list(nullptr);
  std::vector<std::string> added;
  list.SetOnAdd([&added](TMaterial* mt) { added.push_back(mt->MaterialName()); });
  TMaterial* noname = list.AddMaterial("");
  // The empty name is replaced before the material is stored, so a later AddMaterial("Noname")
  // finds this same object and makes no second callback.
  EXPECT_EQ(noname->MaterialName(), "Noname");
  EXPECT_EQ(list.AddMaterial("Noname"), noname);
  TMaterial* lower = list.AddMaterial("oak");
  EXPECT_NE(lower, list.AddMaterial("Oak")); // case matters
  EXPECT_EQ(added, (std::vector<std::string>{"Noname", "oak", "Oak"}));
  // Additions inside the bracket are not reported, and EndUpdate does not report them afterwards.
  // Pine stays out of the record, which grows from 3 to 4 by the direct NotifyOnAdd call.
  list.BeginUpdate();
  list.AddMaterial("Pine");
  list.NotifyOnAdd(noname); // whatever the bracket
  list.EndUpdate();
  EXPECT_EQ(added.size(), 4u);
  EXPECT_EQ(added.back(), "Noname");

  TMaterial src("Ash");
  SetSample(&src);
  TMaterial* copy = list.AddCopy(&src);
  EXPECT_EQ(copy, list.Find("Ash"));
  EXPECT_EQ(Values(copy), Values(&src));
  EXPECT_EQ(added.back(), "Ash");

  TMaterialList other(nullptr);
  std::vector<std::string> otherAdded;
  other.SetOnAdd([&otherAdded](TMaterial* mt) { otherAdded.push_back(mt->MaterialName()); });
  TMaterial* oak = other.AddMaterial("Oak");
  // Drops the callback for Oak itself, so that the record shows what AddList reports.
  otherAdded.clear();
  other.AddList(list);
  EXPECT_TRUE(otherAdded.empty()); // inside a bracket
  EXPECT_EQ(other.Count(), list.Count());
  // Oak was in both lists. It is merged by name, so the object already in this list stays valid
  // and the counts agree.
  EXPECT_EQ(other.AddMaterial("Oak"), oak);
  EXPECT_EQ(Values(other.Find("Ash")), Values(&src));
  EXPECT_EQ(other.UpdateCount(), 0);
}

TEST_F(MaterialFiles, TaggedFileKeepsTheVerticalTextureSize) {
  TMaterialList list(nullptr);
  SetSample(list.AddMaterial("Oak"));
  list.AddMaterial("Pine")->SetTexSY(250);
  ASSERT_TRUE(list.SaveToFile(Path("m.mat")));

  TMaterialList read(nullptr);
  int added = 0;
  read.SetOnAdd([&added](TMaterial*) { ++added; });
  ASSERT_TRUE(read.LoadFromFile(Path("m.mat")));
  // Reading the tagged file reports the materials it adds, unlike the XML and XBS readers, which
  // work inside a bracket.
  EXPECT_EQ(added, 2);
  const TMaterial* oak = read.Find("Oak");
  ASSERT_NE(oak, nullptr);
  EXPECT_EQ(oak->TexDY(), 7);
  EXPECT_EQ(oak->TexSY(), 500);
  EXPECT_EQ(Values(oak), Values(list.Find("Oak")));
  EXPECT_EQ(oak->Path(), "wood/oak.jpg");
  EXPECT_EQ(read.Find("Pine")->TexSY(), 250);

  // A reader of the first version reads its fields and passes over the
  // appended vertical size, and the next material is read correctly.
  TExFileStream file(Path("m.mat"), fmOpenRead);
  EXPECT_EQ(file.ReadString(), "Materials");
  // The first 2 is the version, where the older file in the next test has 1. The second is the
  // number of materials, and it is asserted because the loop below depends on it.
  EXPECT_EQ(file.ReadInteger(), 2);
  ASSERT_EQ(file.ReadInteger(), 2);
  for (int i = 0; i < 2; ++i) {
    const std::string name = file.ReadString();
    file.ReadBegin();
    file.ReadBool();
    file.ReadInteger();
    file.ReadString();
    for (int k = 0; k < 5; ++k)
      file.ReadDouble();
    file.ReadBool();
    file.ReadBool();
    // Separate declarators are evaluated from left to right, so the four reads follow the file
    // order. As arguments of one call their order would not be fixed.
    const double dx = file.ReadDouble(), dy = file.ReadDouble(), sx = file.ReadDouble(), dy2 = file.ReadDouble();
    file.ReadDouble(); // angle
    // The fourth number repeats the vertical offset 7. The real vertical size, 500, comes after
    // the angle, where an old reader does not look for it.
    if (name == "Oak") EXPECT_EQ(std::vector<double>({dx, dy, sx, dy2}), (std::vector<double>{3, 7, 600, 7}));
    // Without this skip the next ReadString would start on the leftover vertical size instead of
    // the second material's name.
    file.SkipUpToTheEnd();
  }
}

TEST_F(MaterialFiles, TaggedFileOfTheFirstVersion) {
  // Written as the first version did: no vertical size after the angle.
  {
    // The inner scope destroys both streams, so the file is complete before LoadFromFile opens it.
    TFileStream out(Path("old.mat"), fmCreate);
    TExStream s(&out);
    s.WriteString("Materials");
    s.WriteInteger(1);
    s.WriteInteger(1);
    s.WriteString("Old");
    s.WriteBegin();
    s.WriteBool(false);
    s.WriteInteger(255);
    s.WriteString("");
    for (double v : {0.5, 0.0, 0.0, 0.0, 0.0})
      s.WriteDouble(v);
    s.WriteBool(false);
    s.WriteBool(false);
    // Horizontal offset 1, vertical offset 2, horizontal size 300, the vertical offset again, then
    // the angle 30.
    for (double v : {1.0, 2.0, 300.0, 2.0, 30.0})
      s.WriteDouble(v);
    s.WriteEnd();
  }
  TMaterialList read(nullptr);
  ASSERT_TRUE(read.LoadFromFile(Path("old.mat")));
  const TMaterial* old = read.Find("Old");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->DiffuseColor(), 255u);
  EXPECT_EQ(old->TexSX(), 300);
  EXPECT_EQ(old->TexDY(), 2);
  // The missing vertical size takes the default 1000; the repeated offset 2 in the fourth place
  // must not be taken for it.
  EXPECT_EQ(old->TexSY(), 1000);
  EXPECT_EQ(old->Angle(), 30);
}

TEST_F(MaterialFiles, BadTaggedFilesReturnFalse) {
  TMaterialList list(nullptr);
  list.AddMaterial("Keep");
  EXPECT_FALSE(list.LoadFromFile(Path("missing.mat")));
  {
    TFileStream out(Path("wrong.mat"), fmCreate);
    TExStream s(&out);
    // One letter short of the real signature. LoadFromFile turns the mismatch into false and
    // leaves the list as it was, while LoadFromStream lets the exception through.
    s.WriteString("Material");
    s.WriteInteger(1);
  }
  EXPECT_FALSE(list.LoadFromFile(Path("wrong.mat")));
  EXPECT_EQ(list.Count(), 1);
  TExMemStream wrong;
  wrong.WriteString("Textures");
  wrong.MemStream().SetPosition(0);
  try {
    list.LoadFromStream(wrong);
    FAIL();
  } catch (const ERWError& e) {
    EXPECT_STREQ(e.what(), "Wrong file signature");
  }

  TMaterialList full(nullptr);
  SetSample(full.AddMaterial("A"));
  full.AddMaterial("B");
  ASSERT_TRUE(full.SaveToFile(Path("full.mat")));
  const std::vector<uint8_t> bytes = ReadFileBytes(Path("full.mat"));
  // The cut falls in the tail of B, after the complete record of A. A failed load is not rolled
  // back, so a caller that gets false may still find new materials in the list.
  WriteFileAtomically(Path("cut.mat"), bytes.data(), bytes.size() - 20);
  TMaterialList cut(nullptr);
  EXPECT_FALSE(cut.LoadFromFile(Path("cut.mat")));
  EXPECT_TRUE(cut.MaterialExists("A")); // read before the damage

  EXPECT_FALSE(full.SaveToFile(Path("no/such/folder/x.mat")));
}

TEST_F(MaterialFiles, XmlFileLeavesDefaultsOut) {
  TMaterialList list(nullptr);
  list.AddMaterial("Oak")->SetTexSX(600);
  ASSERT_TRUE(list.SaveToFileXml(Path("m.xml")));
  TNativeXml doc;
  doc.LoadFromFile(Path("m.xml"));
  EXPECT_EQ(doc.RootName(), "Materials");
  EXPECT_EQ(ChildNames(doc.Root()), (std::vector<std::string>{"Version", "List"}));
  EXPECT_EQ(doc.Root().ReadInteger("Version"), 1);
  TXmlNode listNode = doc.Root().NodeByName("List");
  ASSERT_EQ(ChildNames(listNode), (std::vector<std::string>{"Material"}));
  TXmlNode mat = listNode.Nodes(0);
  // Name and Color are written even at their defaults; of the rest, the changed TexSx alone
  // appears.
  EXPECT_EQ(ChildNames(mat), (std::vector<std::string>{"Name", "Color", "TexSx"}));
  EXPECT_EQ(mat.ReadString("Name"), "Oak");
  EXPECT_EQ(mat.NodeByName("Color").ValueAsString(), "65280");
  EXPECT_EQ(mat.NodeByName("TexSx").ValueAsString(), "600");

  TMaterialList full(nullptr);
  SetSample(full.AddMaterial("Ash"));
  ASSERT_TRUE(full.SaveToFileXml(Path("full.xml")));
  TMaterialList read(nullptr);
  int added = 0;
  read.SetOnAdd([&added](TMaterial*) { ++added; });
  ASSERT_TRUE(read.LoadFromFileXml(Path("full.xml")));
  EXPECT_EQ(added, 0); // inside a bracket
  const TMaterial* ash = read.Find("Ash");
  ASSERT_NE(ash, nullptr);
  std::vector<double> expected = Values(full.Find("Ash"));
  expected[2] = 0.5; // the ambient factor is not stored
  // The comparison is exact, so fractions such as 0.1f must come back from their text form without
  // any loss.
  EXPECT_EQ(Values(ash), expected);
  EXPECT_EQ(ash->Path(), "wood/oak.jpg");

  EXPECT_FALSE(read.LoadFromFileXml(Path("missing.xml")));
  // The length is given by hand: 11 characters for the root tag and 6 for the list tag make 17. It
  // must follow any change of the text.
  WriteFileAtomically(Path("broken.xml"), "<Materials><List>", 17);
  EXPECT_FALSE(read.LoadFromFileXml(Path("broken.xml")));
  WriteFileAtomically(Path("empty.xml"), "<Materials/>", 12);
  // A root without a list is a valid, empty file. After this and the two failed loads the update
  // bracket must be closed again, or later additions would go unreported.
  EXPECT_TRUE(read.LoadFromFileXml(Path("empty.xml")));
  EXPECT_EQ(read.UpdateCount(), 0);
}

TEST_F(MaterialFiles, XmlReaderFreesTheTextureOfAnotherPath) {
  TMaterialList list(nullptr);
  list.AddMaterial("Oak")->SetPath("new.jpg");
  ASSERT_TRUE(list.SaveToFileXml(Path("m.xml")));
  TMaterialList read(nullptr);
  // The reader finds this material by name and updates it in place, so the pointer stays usable
  // across both loads.
  TMaterial* oak = read.AddMaterial("Oak");
  oak->SetPath("old.jpg");
  oak->SetTextureObject(std::make_unique<TCustomTexture>());
  ASSERT_TRUE(read.LoadFromFileXml(Path("m.xml")));
  EXPECT_EQ(oak->Path(), "new.jpg");
  EXPECT_EQ(oak->TextureObject(), nullptr);
  oak->SetTextureObject(std::make_unique<TCustomTexture>());
  ASSERT_TRUE(read.LoadFromFileXml(Path("m.xml"))); // the same path keeps it
  EXPECT_NE(oak->TextureObject(), nullptr);
}

TEST(MaterialList, XBSKeysAndFilter) {
  TDesigner3D ds;
  TMaterialList* list = ds.MtList();
  TMaterial* plain = list->AddMaterial("Plain");
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Mat");
  plain->SaveToXBS(node);
  EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"Color", "Transparency", "Reflection", "Shiness", "Brightness",
                                                        "TexDx", "TexDy", "Angle"}));
  TMaterial back("Back");
  // TexSx is absent from the node because it was at its default. Loading must therefore put 1000
  // back over this 1, not leave the old value.
  back.SetTexSX(1);
  back.LoadFromXBS(node);
  EXPECT_EQ(Values(&back), Values(plain));

  TMaterial* oak = list->AddMaterial("Oak");
  SetSample(oak);
  TXBSNode* oakNode = doc.NodeNew("Oak");
  oak->SaveToXBS(oakNode);
  back.SetTextureObject(std::make_unique<TCustomTexture>());
  back.LoadFromXBS(oakNode);
  std::vector<double> expected = Values(oak);
  expected[2] = back.AmbientLight(); // not stored
  EXPECT_EQ(Values(&back), expected);
  EXPECT_EQ(back.Path(), "wood/oak.jpg");
  EXPECT_EQ(back.TextureObject(), nullptr);

  // With a filter only the used materials are written.
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  TXBSNode* none = doc.NodeNew("None");
  // The model given here is the filter; a null pointer, as further down, writes the whole list.
  list->SaveToXBS(none, ds.Model());
  EXPECT_EQ(none->Count(), 0);
  mesh->SetMaterial(oak);
  mesh->AddTriangle();
  TXBSNode* used = doc.NodeNew("Used");
  list->SaveToXBS(used, ds.Model());
  ASSERT_EQ(ChildNames(used), (std::vector<std::string>{"Material"}));
  EXPECT_EQ(used->Nodes(0)->ReadString("Name"), "Oak");
  TXBSNode* all = doc.NodeNew("All");
  list->SaveToXBS(all, nullptr);
  EXPECT_EQ(all->Count(), 2);

  TDesigner3D other;
  int added = 0;
  other.MtList()->SetOnAdd([&added](TMaterial*) { ++added; });
  other.MtList()->LoadFromXBS(all);
  // A null node is accepted and changes nothing: the count stays 2.
  other.MtList()->LoadFromXBS(nullptr);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(other.MtList()->Count(), 2);
  EXPECT_EQ(other.MtList()->Find("Oak")->TexSY(), 500);
}

TEST(Renderer, TextureAndMaterialSlots) {
  TNullRenderer rd;
  std::unique_ptr<TCustomTexture> tex = rd.AddTexture("a.jpg", true);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Volume(), -1);
  TMaterial* null = rd.NullMaterial();
  EXPECT_EQ(null->MaterialName(), "~$$$Null$$$");
  EXPECT_TRUE(null->ColorUse());
  EXPECT_EQ(null->DiffuseColor(), 0x0000FFu);
  TMaterial given("Given");
  given.SetDiffuseColor(7);
  // The renderer takes over the values, not the object: the colour becomes 7 while the reserved
  // name stays.
  rd.SetNullMaterial(&given);
  EXPECT_EQ(rd.NullMaterial()->DiffuseColor(), 7u);
  EXPECT_EQ(rd.NullMaterial()->MaterialName(), "~$$$Null$$$");
  int32_t w = 1, h = 1;
  std::vector<uint8_t> data;
  EXPECT_FALSE(rd.GetTextureData(&given, w, h, data));
  TTriangleList list;
  // These two calls have no result to check; the test needs them to return normally on a renderer
  // that draws nothing.
  rd.DrawTriangles(list);
  rd.SetMaterial(&given);

  test::TRecordingRenderer rec;
  rec.SetSelectedMaterial(&given);
  EXPECT_EQ(rec.SelectedMaterial(), &given);
  EXPECT_EQ(rec.Redraws, 1);
}

} // namespace
