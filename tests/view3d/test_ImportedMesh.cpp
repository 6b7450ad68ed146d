/*
 * Drives the import of mesh files into 3D objects, from the file on disk through the mesh
 * interface to triangle lists, materials, edges and saved documents. A fixture gives each test its
 * own output folder and a fresh designer; tests either write a small model file and load it, or
 * hand a mesh built in memory to LoadMesh. Throughout, one imported face is expected as two stored
 * triangles, front and back, so expected triangle counts are twice the face counts. Failed imports
 * are checked both for the error they report and for leaving the target objects as they were. A
 * derived fixture adds a textured mesh with a known bounding box for the texture matrix and edge
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "../base/BaseTestSupport.h"
#include "formats/NativeXml.Objects.h"
#include "formats/StreamWrapper.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "platform/Classes.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ImportedMesh.h"

namespace orv {
namespace {

void ExpectNear(const TVector3d& actual, const TVector3d& expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Each corner gets its own texture coordinates, (0, 1), (0.25, 0.75) and (0.5, 0.5), so a swap of
// two corners shows up in a comparison.
T3DImportTriangle Tri(const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  T3DImportTriangle t;
  const TVector3d v[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    t.Vertex[i][0] = v[i].x;
    t.Vertex[i][1] = v[i].y;
    t.Vertex[i][2] = v[i].z;
    t.Normal[i][2] = 1;
    t.TexCoord[i][0] = i * 0.25;
    t.TexCoord[i][1] = 1 - i * 0.25;
  }
  return t;
}

// Builds an import mesh in memory, so a test can choose name, colour and opacity without a file.
// The first corner of triangle i lies at height i, which keeps the triangles distinct; a count of
// 0 gives a mesh with no triangles. The raw data pointer is only used while the returned interface
// holds the object.
TIntf<IF3DMesh> Mesh(const std::string& name, uint32_t color, double opacity, int triangles = 1) {
  auto mesh = MakeIntf<TImportMeshData, IF3DMesh>();
  auto* data = static_cast<TImportMeshData*>(mesh.Get());
  data->Name = name;
  data->Color = color;
  data->Opacity = opacity;
  for (int i = 0; i < triangles; ++i)
    data->Triangles.push_back(Tri({0, 0, double(i)}, {10, 0, 0}, {0, 20, 0}));
  return mesh;
}

class ImportedMeshTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterPersistentClasses();
    // The folder carries the running test's name, so tests do not see each other's files. It is
    // emptied first because leftovers of an earlier run could change a result, such as a file that
    // a test expects to be missing.
    folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "view3d" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  // Writes in binary mode so that 3DS bytes and line ends reach the disk unchanged. The stream is
  // a temporary that closes at the end of its statement, so the file is complete before the path
  // is returned to a loader.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Two objects, a quad in opaque red and a triangle in half-transparent blue. The material file
  // lies beside the OBJ file because mtllib names it without a folder. Vertex numbers run on
  // through the whole OBJ file, so the second object's face starts at 5.
  std::string WriteObj() {
    Write("two.mtl", "newmtl Red\nKd 1 0 0\nd 1\nnewmtl Blue\nKd 0 0 1\nd 0.5\n");
    return Write("two.obj", "mtllib two.mtl\n"
                            "o Left\nv 0 0 0\nv 100 0 0\nv 100 50 0\nv 0 50 0\nusemtl Red\nf 1 2 3 4\n"
                            "o Right\nv 200 0 0\nv 300 0 0\nv 300 0 80\nusemtl Blue\nf 5 6 7\n");
  }

  std::filesystem::path folder;
  TDesigner3D ds;
};

// The two triangles of an imported face: the second is the first seen from
// the back.
void ExpectMirrored(const T3DTriangle& a, const T3DTriangle& b) {
  ExpectNear(b.Vertex1, a.Vertex2);
  ExpectNear(b.Vertex2, a.Vertex1);
  ExpectNear(b.Vertex3, a.Vertex3);
  ExpectNear(b.Normal1, -a.Normal2);
  ExpectNear(b.Normal2, -a.Normal1);
  ExpectNear(b.Normal3, -a.Normal3);
  ExpectNear(b.Normal, -a.Normal);
  EXPECT_EQ(b.TexCoord1.x, a.TexCoord2.x);
  EXPECT_EQ(b.TexCoord2.y, a.TexCoord1.y);
  // Each flag stays with its side.
  EXPECT_EQ(b.Edge12, a.Edge12);
  // The back's side 2-3 runs from the front's corner 1 to corner 3, which is the front's side 3-1;
  // the other pair follows the same way. Side 1-2 joins the same two corners in both triangles.
  EXPECT_EQ(b.Edge23, a.Edge31);
  EXPECT_EQ(b.Edge31, a.Edge23);
}

// Counts the sides marked as drawn over the whole list, backs included. A quad has two marked
// sides on each of its two triangles, so 4 for the front and 8 with the back.
int32_t FlaggedSides(const TTriangleList& list) {
  int32_t n = 0;
  for (int32_t i = 0; i < list.Count(); ++i)
    n += int32_t(list.Triangles(i)->Edge12) + int32_t(list.Triangles(i)->Edge23) + int32_t(list.Triangles(i)->Edge31);
  return n;
}

TEST_F(ImportedMeshTest, ObjFileGivesTwoSidedListsWithTheMaterialsOfTheFile) {
  TImportedMesh* mesh = TImportedMesh::CreateOwned(ds.Model());
  mesh->LoadFromFile(WriteObj());
  ASSERT_EQ(mesh->TriListsCount(), 2);
  const TTriangleList* left = mesh->GetTriList(0);
  const TTriangleList* right = mesh->GetTriList(1);
  EXPECT_EQ(left->Count(), 4) << "a quad: two triangles, each doubled";
  EXPECT_EQ(right->Count(), 2);
  // The step of two relies on each back directly following its front in the list.
  for (const TTriangleList* list : {left, right})
    for (int32_t i = 0; i + 1 < list->Count(); i += 2)
      ExpectMirrored(*list->Triangles(i), *list->Triangles(i + 1));
  EXPECT_EQ(FlaggedSides(*left), 8) << "the quad's four sides on both faces, not its diagonal";
  EXPECT_EQ(FlaggedSides(*right), 6);
  ASSERT_NE(left->Material(), nullptr);
  ASSERT_NE(right->Material(), nullptr);
  EXPECT_NE(left->Material(), right->Material());
  EXPECT_TRUE(left->Material()->ColorUse());
  // Red sits in the lowest byte of a TColor, so the file's "Kd 1 0 0" becomes 0x0000FF and the
  // blue "Kd 0 0 1" becomes 0xFF0000.
  EXPECT_EQ(left->Material()->DiffuseColor(), TColor(0x0000FF));
  EXPECT_EQ(right->Material()->DiffuseColor(), TColor(0xFF0000));
  EXPECT_NEAR(right->Material()->TransparentValue(), 0.5, 1e-6);
  // The box spans both lists: x and z come from the triangle, y = 50 from the quad.
  ExpectNear(mesh->GMax(), {300, 50, 80});
}

TEST_F(ImportedMeshTest, ThreeDsFileIsRead) {
  // A 3DS file written chunk by chunk: one object of two triangles.
  auto u16 = [](std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
  auto u32 = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
  // The length field counts the chunk's own header, 2 bytes of id and 4 of length, hence the 6
  // added to the body. Since the length precedes the body, nested chunks have to be built from the
  // inside out.
  auto chunk = [&](uint16_t id, const std::string& body) {
    std::string s;
    u16(s, id);
    u32(s, static_cast<uint32_t>(body.size() + 6));
    return s + body;
  };
  std::string verts;
  u16(verts, 4);
  for (float v : {0.f, 0.f, 0.f, 40.f, 0.f, 0.f, 40.f, 30.f, 0.f, 0.f, 30.f, 0.f})
    verts.append(reinterpret_cast<const char*>(&v), 4);
  std::string faces;
  u16(faces, 2);
  // Each face takes four words, three corner numbers and a flag word, so this is the triangles
  // 0-1-2 and 0-2-3 of the plate.
  for (uint16_t v : {0, 1, 2, 0, 0, 2, 3, 0})
    u16(faces, v);
  const std::string mesh = chunk(0x4100, chunk(0x4110, verts) + chunk(0x4120, faces));
  // The length of 6 takes in the terminating zero of "Plate", which is how the reader finds the
  // end of the name and the start of the mesh chunk.
  const std::string object = chunk(0x4000, std::string("Plate", 6) + mesh);
  std::string version;
  u32(version, 3);
  const std::string file = chunk(0x4D4D, chunk(0x0002, version) + chunk(0x3D3D, object));
  TImportedMesh* imported = TImportedMesh::CreateOwned(ds.Model());
  imported->LoadFromFile(Write("plate.3ds", file));
  ASSERT_GE(imported->TriListsCount(), 1);
  EXPECT_EQ(imported->TriCount(), 4);
  EXPECT_NEAR(imported->GMax().x - imported->GMin().x, 40, 1e-4);
}

TEST_F(ImportedMeshTest, MaterialsOfUnnamedAndOfEqualNamedMeshes) {
  TImportedMesh* mesh = TImportedMesh::CreateOwned(ds.Model());
  // Every LoadMesh call appends one triangle list, so the list indices below follow the order of
  // the calls. Two unnamed meshes of the same colour must still get separate materials, each with
  // a made-up name of "Mtl" and eight hexadecimal digits.
  mesh->LoadMesh(Mesh("", 0x123456, 1).Get());
  mesh->LoadMesh(Mesh("", 0x123456, 1).Get());
  const std::regex madeUp("Mtl[0-9A-F]{8}");
  const std::string first = mesh->GetTriList(0)->Material()->MaterialName();
  const std::string second = mesh->GetTriList(1)->Material()->MaterialName();
  EXPECT_TRUE(std::regex_match(first, madeUp)) << first;
  EXPECT_TRUE(std::regex_match(second, madeUp)) << second;
  EXPECT_NE(first, second);

  // One name, one material: the second mesh's colour and opacity are not
  // applied.
  mesh->LoadMesh(Mesh("Steel", 0x00FF00, 0.75).Get());
  mesh->LoadMesh(Mesh("Steel", 0x0000FF, 0.1).Get());
  TMaterial* steel = mesh->GetTriList(2)->Material();
  EXPECT_EQ(mesh->GetTriList(3)->Material(), steel);
  EXPECT_EQ(steel->DiffuseColor(), TColor(0x00FF00));
  // Transparency is the complement of opacity: 1 - 0.75 = 0.25. Had the second mesh's opacity been
  // applied, this would read 0.9.
  EXPECT_NEAR(steel->TransparentValue(), 0.25, 1e-6);

  // No colour: the colour settings keep their defaults.
  mesh->LoadMesh(Mesh("Glass", IF3DMaterial::NoColor, 0.5).Get());
  TMaterial* glass = ds.MtList()->Find("Glass");
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->DiffuseColor(), TMaterial::DefaultColor);
  EXPECT_FALSE(glass->ColorUse());
  EXPECT_NEAR(glass->TransparentValue(), 0.5, 1e-6);

  // An empty mesh adds an empty list.
  mesh->LoadMesh(Mesh("Empty", 0, 1, 0).Get());
  EXPECT_EQ(mesh->GetTriList(5)->Count(), 0);
}

TEST_F(ImportedMeshTest, AMadeUpNameAlreadyInTheDesignerIsDrawnAgain) {
  // A document of an earlier run brought "Mtl00000005" along.
  TMaterial* foreign = ds.MtList()->AddMaterial("Mtl00000005");
  foreign->SetDiffuseColor(0x777777);
  std::vector<int32_t> draws{5, 5, 7};
  size_t next = 0;
  // The replaced draw yields 5, 5, 7: both fives meet the name already taken, and 7 gives the free
  // "Mtl00000007". The modulo keeps further draws inside the vector. The lambda refers to local
  // variables, so it must not stay installed after this test.
  const auto old = TImportedMesh::SetNameDraw([&] { return draws[next++ % draws.size()]; });
  TImportedMesh* mesh = TImportedMesh::CreateOwned(ds.Model());
  mesh->LoadMesh(Mesh("", 0x00AA00, 1).Get());
  // The draw is static and shared by all meshes, so the former one goes back before anything is
  // checked.
  TImportedMesh::SetNameDraw(old);
  EXPECT_EQ(mesh->GetTriList(0)->Material()->MaterialName(), "Mtl00000007");
  EXPECT_NE(mesh->GetTriList(0)->Material(), foreign);
  EXPECT_EQ(foreign->DiffuseColor(), TColor(0x777777));
}

TEST_F(ImportedMeshTest, AssemblyOfAVrmlFileHoldsOneMeshPerShape) {
  // Bowl is defined once and used again inside a transform, so it has to arrive as two separate
  // meshes. Tap's index list goes round its square in the order 0 1 3 2 and ends without the
  // closing -1.
  const std::string path = Write("Мойка.wrl", "#VRML V2.0 utf8\n"
                                              "DEF Bowl Shape { geometry IndexedFaceSet {\n"
                                              "  coord Coordinate { point [0 0 0, 10 0 0, 10 10 0] }\n"
                                              "  coordIndex [0 1 2 -1] } }\n"
                                              "Transform { translation 100 0 0 children [\n"
                                              "  Transform { scale 2 2 2 children USE Bowl }\n"
                                              "  DEF Tap Shape { geometry IndexedFaceSet {\n"
                                              "    coord Coordinate { point [0 0 0, 1 0 0, 0 1 0, 1 1 0] }\n"
                                              "    coordIndex [0 1 3 2] } } ] }\n");
  TImportedAsm* assembly = TImportedAsm::CreateOwned(ds.Model());
  assembly->LoadFromFile(path);
  // The assembly takes the file name without its extension, and the name is outside ASCII so that
  // path handling is tested too.
  EXPECT_EQ(assembly->Name(), "Мойка");
  ASSERT_EQ(assembly->Count(), 3);
  const char* names[] = {"Bowl", "Bowl", "Tap"};
  const int32_t counts[] = {2, 2, 4};
  for (int32_t i = 0; i < 3; ++i) {
    auto* child = dynamic_cast<TImportedMesh*>(assembly->Objects(i));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Name(), names[i]);
    EXPECT_EQ(child->TriCount(), counts[i]);
  }
  // The tap's quad draws its four sides on both faces, not its diagonal,
  // as in a mesh imported alone.
  const auto* tap = static_cast<TImportedMesh*>(assembly->Objects(2));
  EXPECT_EQ(FlaggedSides(*tap->GetTriList(0)), 8);
  EXPECT_EQ(FlaggedSides(*static_cast<TImportedMesh*>(assembly->Objects(0))->GetTriList(0)), 6);
  auto* scaled = static_cast<TImportedMesh*>(assembly->Objects(1));
  // The transforms are already worked into the vertices: x = 10 is doubled to 20 by the inner
  // scale and then moved by 100 to 120. Scaling the assembly by 0.5 must reach the child's
  // vertices as well, giving 60.
  ExpectNear(scaled->GetTriList(0)->Triangles(0)->Vertex2, {120, 0, 0});
  assembly->Scale(0.5);
  ExpectNear(scaled->GetTriList(0)->Triangles(0)->Vertex2, {60, 0, 0});
}

TEST_F(ImportedMeshTest, AFileThatCannotBeReadImportsNothing) {
  const std::string obj3 = "v 0 0 0\nv 1 0 0\nv 1 1 0\n";
  // The files are written while this table is being initialised, except missing.obj, which only
  // gets a path. The cases separate files that parse but hold no faces from damaged ones:
  // broken.wrl refers to points 5 and 9 with one point given, short.obj to vertices it never
  // defines, and garbage.3ds declares a length far beyond its 8 bytes.
  const struct {
    std::string file;
    T3DImportFailure failure;
    const char* english;
  } bad[] = {
      {(folder / "missing.obj").string(), T3DImportFailure::NotFound, "the file is not found"},
      {Write("empty.obj", ""), T3DImportFailure::Empty, "the file is empty"},
      {Write("empty.3ds", ""), T3DImportFailure::Empty, "the file is empty"},
      {Write("empty.wrl", ""), T3DImportFailure::Empty, "the file is empty"},
      {Write("model.stl", "solid x\nendsolid x\n"), T3DImportFailure::UnsupportedFormat,
       "the file format is not supported"},
      {Write("notvrml.wrl", "hello"), T3DImportFailure::UnsupportedFormat, "the file format is not supported"},
      {Write("vertices.obj", obj3), T3DImportFailure::NoFaces, "the file holds no faces"},
      {Write("points.obj", obj3 + "p 1 2 3\n"), T3DImportFailure::NoFaces, "the file holds no faces"},
      {Write("lines.obj", obj3 + "l 1 2 3\nl 3 1\n"), T3DImportFailure::NoFaces, "the file holds no faces"},
      {Write("comment.obj", "# nothing but a comment, long enough\n"), T3DImportFailure::NoFaces,
       "the file holds no faces"},
      {Write("shapeless.wrl", "#VRML V2.0 utf8\nGroup { }\n"), T3DImportFailure::NoFaces, "the file holds no faces"},
      {Write("broken.wrl", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0] }\n"
                           " coordIndex [0 5 9] } }\n"),
       T3DImportFailure::Damaged, "the file is damaged"},
      {Write("garbage.3ds", std::string("\x4D\x4D\xFF\xFF\xFF\x7F", 6) + "xx"), T3DImportFailure::Damaged,
       "the file is damaged"},
      {Write("short.obj", "f 1 2 3\n"), T3DImportFailure::Damaged, "the file is damaged"},
  };
  // Both targets hold something recognisable beforehand, a list and a name, so that a partly
  // applied import would be noticed at the end.
  TImportedMesh* mesh = TImportedMesh::CreateOwned(ds.Model());
  mesh->LoadMesh(Mesh("Kept", 0, 1).Get());
  TImportedAsm* assembly = TImportedAsm::CreateOwned(ds.Model());
  assembly->SetName("before");
  const std::regex latin("[A-Za-z]");
  for (const auto& c : bad) {
    const std::string& file = c.file;
    try {
      mesh->LoadFromFile(file);
      ADD_FAILURE() << "no error for " << file;
    } catch (const E3DFileReadError& e) {
      EXPECT_EQ(e.FileName(), file);
      EXPECT_EQ(e.Failure(), c.failure) << file << ": " << e.Detail();
      // The program's own reason, in the interface's language; the mesh
      // library's words stay in the detail.
      EXPECT_EQ(e.Reason(), ImportFailureReason(c.failure)) << file;
      // A reason without any Latin letter can be neither the English wording nor text passed on
      // from the mesh library.
      EXPECT_FALSE(std::regex_search(e.Reason(), latin)) << e.Reason();
      EXPECT_EQ(std::string(e.what()), "Ошибка чтения файла " + file + ": " + e.Reason());
    }
    EXPECT_THROW(assembly->LoadFromFile(file), E3DFileReadError) << file;
    // The scope object lives until the end of the loop body. The checks above it expect Russian
    // text, also on the next pass, so it must neither be moved up nor outlive the iteration.
    test::TLanguageScope english("en");
    try {
      assembly->LoadFromFile(file);
    } catch (const E3DFileReadError& e) {
      EXPECT_EQ(e.Reason(), c.english) << file;
      EXPECT_EQ(std::string(e.what()), "Error reading the file " + file + ": " + c.english);
    }
  }
  EXPECT_EQ(mesh->TriListsCount(), 1);
  // The name is still the old one, so a failed load must not have renamed the assembly after the
  // file.
  EXPECT_EQ(assembly->Name(), "before");
  EXPECT_EQ(assembly->Count(), 0);
  // Just the mesh and the assembly created above; failed imports leave no extra objects in the
  // model.
  EXPECT_EQ(ds.Model()->Count(), 2);
}

TEST_F(ImportedMeshTest, TheMeshLibrarysOwnWordsGoToTheDebugLog) {
  const std::string log = Write("import.log", "");
  const std::string file = Write("vertices.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\n");
  StartDebugLog(log);
  ASSERT_TRUE(DebugLogActive());
  try {
    (void)LoadImportFile(file);
    ADD_FAILURE() << "no error";
  } catch (const E3DFileReadError& e) {
    EXPECT_EQ(e.Failure(), T3DImportFailure::NoFaces);
    EXPECT_EQ(e.Reason(), "в файле нет граней");
    EXPECT_NE(e.Detail().find("contains no faces"), std::string::npos) << e.Detail();
  }
  // The log is finished before it is read, so that the text looked for below is in the file.
  FinishDebugLog();
  std::ifstream in(log, std::ios::binary);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Import of " + file + " failed: assimp: "), std::string::npos) << text;
  EXPECT_NE(text.find("contains no faces"), std::string::npos) << text;
}

// Lines and points beside faces are left out; the faces are imported.
TEST_F(ImportedMeshTest, MeshesOfLinesOrPointsBesideFacesAreLeftOut) {
  // The object Face mixes a triangle with a line, Wire holds only a line and Dots only points. One
  // mesh with one triangle must remain, so lines are dropped within an object too, and an object
  // left without faces yields no mesh.
  const std::string file = Write("mixed.obj", "o Face\nv 0 0 0\nv 10 0 0\nv 10 10 0\nf 1 2 3\nl 1 3\n"
                                              "o Wire\nv 50 0 0\nv 60 0 0\nl 4 5\n"
                                              "o Dots\np 4 5\n");
  TIntf<IF3DFile> loaded = LoadImportFile(file);
  ASSERT_EQ(loaded->GetMeshCount(), 1);
  TIntf<IF3DMesh> face;
  ASSERT_TRUE(loaded->GetMesh(0, face));
  // The loaded file still has the face once; the back is added when a TImportedMesh takes the mesh
  // over, which is why the child below counts 2.
  EXPECT_EQ(face->GetTriangleCount(), 1);
  TImportedAsm* assembly = TImportedAsm::CreateOwned(ds.Model());
  assembly->LoadFromFile(file);
  ASSERT_EQ(assembly->Count(), 1);
  auto* child = dynamic_cast<TImportedMesh*>(assembly->Objects(0));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Name(), "Face");
  EXPECT_EQ(child->TriCount(), 2); // the face and its back
}

TEST_F(ImportedMeshTest, PreviewOffersExactlyTheThreeFormats) {
  EXPECT_EQ(ImportPreviewExtensions(), (std::vector<std::string>{".wrl", ".3ds", ".obj"}));
  // The extension is compared without regard to case, and a bare "wrl" without a dot does not
  // count as one.
  EXPECT_TRUE(IsImportPreviewFile("a/B.OBJ"));
  EXPECT_TRUE(IsImportPreviewFile("c.wrl"));
  EXPECT_FALSE(IsImportPreviewFile("c.stl"));
  EXPECT_FALSE(IsImportPreviewFile("wrl"));
}

// Prepares one mesh whose box starts at (10, 20, 0) and measures 200 by 100 by 5. Width and height
// differ, so a texture scale taken from the wrong side is noticed. Tests change the shared
// material and then call CalcTextureMatrices, as the matrix is compared as last calculated.
class TextureTest : public ImportedMeshTest {
protected:
  void SetUp() override {
    ImportedMeshTest::SetUp();
    mesh = TImportedMesh::CreateOwned(ds.Model());
    auto data = MakeIntf<TImportMeshData, IF3DMesh>();
    auto* d = static_cast<TImportMeshData*>(data.Get());
    d->Name = "Tex";
    // A box 200 wide and 100 high from (10, 20).
    d->Triangles.push_back(Tri({10, 20, 0}, {210, 20, 0}, {210, 120, 5}));
    mesh->LoadMesh(data.Get());
    mesh->SizeChanged();
    material = ds.MtList()->Find("Tex");
  }
  // Builds the reference matrix in a fixed order: scale, turn, shift. The order matters, because a
  // shift placed first would itself be scaled and turned. The y scale is negated, so callers pass
  // positive values.
  static TMatrix3D Expected(double kx, double ky, double angle, double tx, double ty) {
    TMatrix3D m;
    m.LoadIdentity();
    m.Scale(kx, -ky, 1);
    m.RotateZ(angle);
    m.Translate(tx, ty, 0);
    return m;
  }
  void ExpectMatrix(const TMatrix3D& expected) const {
    const TMatrix3D& actual = mesh->GetTriList(0)->TextureMatrix();
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(actual.Matrix[r][c], expected.Matrix[r][c], 1e-9) << r << "," << c;
  }

  TImportedMesh* mesh = nullptr;
  TMaterial* material = nullptr;
};

TEST_F(TextureTest, StretchedTextureTurnedAQuarterTakesTheScalesTheOtherWayRound) {
  material->SetStretch(true);
  material->SetAngle(270);
  mesh->CalcTextureMatrices();
  // The angle goes through single precision, so 270 degrees is not exactly three quarter turns.
  // Dividing by a quarter and rounding gives 3, and the expected matrix uses exactly 3 quarters.
  // Width and height change places: x takes 1/100 and y takes 1/200, while the shift stays the
  // box's lower corner negated.
  const double angle = static_cast<float>(270 * static_cast<float>(std::numbers::pi / 180));
  const double quarter = std::numbers::pi / 2;
  ExpectMatrix(Expected(1.0 / 100, 1.0 / 200, std::nearbyint(angle / quarter) * quarter, -10, -20));

  material->SetAngle(0);
  mesh->CalcTextureMatrices();
  ExpectMatrix(Expected(1.0 / 200, 1.0 / 100, 0, -10, -20));

  // Stretch and the zero angle remain set from the steps before. With retry on, both divisors
  // double, from 200 to 400 and from 100 to 200.
  material->SetRetry(true);
  mesh->SetMaterial(material);
  mesh->CalcTextureMatrices();
  ExpectMatrix(Expected(1.0 / 400, 1.0 / 200, 0, -10, -20));
}

TEST_F(TextureTest, WithoutStretchTheMaterialScalesAndShiftsApply) {
  material->SetTexSX(0.0005f);
  material->SetTexSY(50);
  material->SetTexDX(3);
  material->SetTexDY(4);
  mesh->CalcTextureMatrices();
  // The x scale of 0.0005 is too small to divide by and counts as 1, while 50 gives 1/50. The
  // material's shifts add to the negated box corner: 3 - 10 = -7 and 4 - 20 = -16.
  ExpectMatrix(Expected(1, 1.0 / 50, 0, 3 - 10, 4 - 20));
}

TEST_F(TextureTest, BuildLeavesEightCornerPointsAsEdges) {
  // The line added first must be gone after Build; if it were kept, nine edges would be counted.
  mesh->Edges()->AddLine({0, 0, 0}, {1, 1, 1});
  mesh->Build();
  ASSERT_EQ(mesh->EdgesCount(), 8);
  std::vector<TVector3d> corners;
  for (int32_t i = 0; i < 8; ++i) {
    const T3DEdge* edge = mesh->EdgeList()->Edges(i);
    EXPECT_EQ(edge->EdgeType(), T3DEdge::e3tPoint);
    ASSERT_EQ(edge->Count(), 1);
    corners.push_back(edge->Vertices(0));
  }
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the high or low end of each axis, so i = 5 is (210, 20, 5).
    // Finding each of the eight corners exactly once among eight points rules out both gaps and
    // duplicates.
    const TVector3d c{(i & 1) ? 210.0 : 10.0, (i & 2) ? 120.0 : 20.0, (i & 4) ? 5.0 : 0.0};
    EXPECT_EQ(std::count_if(corners.begin(), corners.end(),
                            [&](const TVector3d& p) {
                              return std::fabs(p.x - c.x) + std::fabs(p.y - c.y) + std::fabs(p.z - c.z) < 1e-9;
                            }),
              1);
  }
}

TEST_F(ImportedMeshTest, DocumentsKeepTrianglesMaterialAndEdges) {
  TImportedMesh* mesh = TImportedMesh::CreateOwned(ds.Model());
  mesh->LoadMesh(Mesh("Oak", 0x102030, 1, 3).Get());
  mesh->LoadMesh(Mesh("Pine", 0x102030, 1, 2).Get());
  // The mesh has a material name of its own beside those of its lists. Setting it to "Oak" must
  // leave the second list on "Pine", which is checked after reading back.
  mesh->SetMaterialName("Oak");
  mesh->Build();
  TXBS3D doc(&ds);
  doc.SaveModel(ds.Model());
  // The document is read into a second designer, so materials and edges can only come from the
  // saved data.
  TDesigner3D ds2;
  TXBS3D reader(&ds2);
  reader.SetDataString(doc.DataString());
  reader.LoadModel(ds2.Model());
  auto* copy = dynamic_cast<TImportedMesh*>(ds2.Model()->Objects(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->MaterialName(), "Oak");
  ASSERT_EQ(copy->TriListsCount(), 2);
  EXPECT_EQ(copy->GetTriList(0)->Count(), 6);
  EXPECT_EQ(copy->GetTriList(1)->Material()->MaterialName(), "Pine");
  EXPECT_EQ(copy->EdgesCount(), 8);

  // XML: a triangle block that breaks off keeps the lists read before it.
  TMemoryStream data;
  {
    TExStream stream(&data);
    mesh->SaveTriData(stream);
  }
  // Rebuilds the start of the block, the list count and the first list, to learn where the second
  // list begins. The cut falls halfway through the remainder: with 600 bytes up to there and 1000
  // in all, it would be at 800.
  TMemoryStream first;
  {
    TExStream stream(&first);
    stream.WriteInteger(2);
    mesh->GetTriList(0)->SaveTo(stream);
  }
  const size_t cut = first.Bytes().size() + (data.Bytes().size() - first.Bytes().size()) / 2;
  TNativeXml xml("Obj");
  XmlWriteBinary(xml.Root(), "TriData", data.Bytes().data(), cut);
  TImportedMesh* broken = TImportedMesh::CreateOwned(ds.Model());
  EXPECT_NO_THROW(broken->LoadFromXml(xml.Root()));
  // Accepts one or two lists: 1 compares with 1 and 2 with 2, but 0 compares with 1 and 3 with 2,
  // so both fail. Whether the torn second list is kept is left open; the first must be complete.
  ASSERT_EQ(broken->TriListsCount(), 1 + (broken->TriListsCount() > 1));
  EXPECT_EQ(broken->GetTriList(0)->Count(), 6);

  // The whole block reads back with the edges.
  TNativeXml whole("Obj");
  mesh->SaveToXml(whole.Root());
  TImportedMesh* again = TImportedMesh::CreateOwned(ds.Model());
  again->LoadFromXml(whole.Root());
  // Three and two faces, each doubled, make 10 triangles.
  EXPECT_EQ(again->TriCount(), 10);
  EXPECT_EQ(again->EdgesCount(), 8);
}

} // namespace
} // namespace orv
