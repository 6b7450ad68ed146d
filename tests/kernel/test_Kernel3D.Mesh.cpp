/*
 * Builds small meshes by hand and checks how triangles are sorted into lists by material,
 * measured, copied or moved between meshes, drawn and hit by rays. A mesh holds triangle lists,
 * each with its own material or none, in which case the mesh's material stands in for
 * drawing-related questions such as use and ray hits. Solid bodies add a material width, and their
 * tests follow name and width through XBS and XML. The last group flags every triangle side as an
 * edge and checks which flags ClearFlatEdgeFlags takes away.
 */
#include <gtest/gtest.h>

#include <memory>

#include "KernelTestObjects.h"
#include "PersistTestSupport.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "kernel/Xml3D.h"

using namespace orv;

namespace {

// The vertices must be set before CalcNormal, which derives the face normal from them; ApplyNormal
// then hands it to the vertices. Corners that run counterclockwise seen from above give +z:
// (0,0,0), (10,0,0), (0,10,0) yields (0,0,1). Tests that need another normal overwrite it
// afterwards.
T3DTriangle* AddTriangle(TTriangleList* list, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  T3DTriangle* t = list->Add();
  t->Vertex1 = a;
  t->Vertex2 = b;
  t->Vertex3 = c;
  t->CalcNormal();
  t->ApplyNormal(t->Normal);
  return t;
}

TEST(TriMesh, TrianglesGoToTheLastListOrAListOfTheMeshMaterial) {
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  EXPECT_TRUE(mesh->IsMesh());
  EXPECT_EQ(mesh->AsMesh(), mesh);
  mesh->SetMaterialName("Oak");
  EXPECT_EQ(mesh->Material(), ds.MtList()->Find("Oak"));
  T3DTriangle* t1 = mesh->AddTriangle();
  T3DTriangle* t2 = mesh->AddTriangle();
  // The first triangle found no list, so one was opened with the mesh's material; the second
  // triangle joined it.
  ASSERT_EQ(mesh->TriListsCount(), 1);
  EXPECT_EQ(mesh->TriLists(0)->Material(), mesh->Material());
  EXPECT_EQ(t1->Owner, mesh->TriLists(0));
  EXPECT_EQ(t2->Owner, mesh->TriLists(0));
  EXPECT_EQ(mesh->TriCount(), 2);
  // Creating a list with a mesh attaches it at the end. The next triangle goes there although the
  // list has no material, because the last list wins over one that matches. The cast tells the
  // overloads of Create apart.
  TTriangleList* second = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
  EXPECT_EQ(mesh->AddTriangle()->Owner, second);
  EXPECT_EQ(mesh->TriCount(), 3);
  // Two lists exist, so index 2 is one past the end and raises instead of returning null.
  EXPECT_THROW(mesh->GetTriList(2), EListError);

  // An empty name and a null material are different things: the name turns into "Noname", while
  // the null pointer leaves the mesh with no material and an empty name.
  mesh->SetMaterialName("");
  EXPECT_EQ(mesh->MaterialName(), "Noname");
  mesh->SetMaterial(nullptr);
  EXPECT_EQ(mesh->MaterialName(), "");

  // Clearing frees the lists and the edges.
  mesh->Edges()->AddPoint(1, 2, 3);
  mesh->ClearTriLists();
  EXPECT_EQ(mesh->TriListsCount(), 0);
  EXPECT_EQ(mesh->EdgesCount(), 0);
}

TEST(TriMesh, MaterialUseAndSurfaceArea) {
  TDesigner3D ds;
  TMaterial* oak = ds.MtList()->AddMaterial("Oak");
  TMaterial* pine = ds.MtList()->AddMaterial("Pine");
  TMaterial* ash = ds.MtList()->AddMaterial("Ash");
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  EXPECT_FALSE(mesh->IsMaterialUse(oak));
  EXPECT_FALSE(mesh->IsMaterialUse(nullptr));
  mesh->SetMaterial(oak);
  // Carries no material, so it makes the mesh count as using oak, yet its area of 6 is credited to
  // no material in the checks below.
  TTriangleList* own = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
  AddTriangle(own, {0, 0, 0}, {4, 0, 0}, {0, 3, 0}); // area 6
  TTriangleList* pineList = TTriangleList::Create(mesh, pine);
  AddTriangle(pineList, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}); // area 2
  AddTriangle(pineList, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}); // area 0.5

  EXPECT_TRUE(mesh->IsMaterialUse(oak)); // through the list without material
  EXPECT_TRUE(mesh->IsMaterialUse(pine));
  EXPECT_FALSE(mesh->IsMaterialUse(ash));
  EXPECT_DOUBLE_EQ(mesh->MaterialSurfaceArea(oak), 0); // that list does not count
  EXPECT_DOUBLE_EQ(mesh->MaterialSurfaceArea(pine), 2.5);
  EXPECT_DOUBLE_EQ(mesh->MaterialSurfaceArea(nullptr), 0);
  // The other two vertices stay at zero, so this triangle is degenerate and adds no area. The next
  // one, added to the same list at index 2, gives 10 * 1 / 2 = 5.
  TTriangleList::Create(mesh, oak)->Add()->Vertex2 = {1, 0, 0};
  AddTriangle(mesh->TriLists(2), {0, 0, 0}, {10, 0, 0}, {0, 1, 0});
  EXPECT_DOUBLE_EQ(mesh->MaterialSurfaceArea(oak), 5);
}

TEST(TriMesh, GabaritsOfTheTriangles) {
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  TVector3d min, max;
  EXPECT_FALSE(mesh->CalculateGabarits(min, max, IdentityMatrix));
  // Without triangles the result is false, but the bounds are still filled with a cube from -1 to
  // 1. Callers have to look at the return value to tell it from a real size.
  EXPECT_TRUE(SameVector(min, {-1, -1, -1}) && SameVector(max, {1, 1, 1}));
  EXPECT_FALSE(mesh->SizeValid());
  TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr)); // an empty list changes nothing
  EXPECT_FALSE(mesh->CalculateGabarits(min, max, IdentityMatrix));
  // The inner AddTriangle creates a zeroed triangle and serves to reach its list; the helper then
  // adds the real one there. The origin therefore belongs to the bounds: x runs 0 to 4, y -5 to 2
  // and z 0 to 9.
  AddTriangle(mesh->AddTriangle()->Owner, {1, 2, 3}, {4, -5, 6}, {0, 0, 9});
  // Brings the stored bounds up to date; GMin and GMax are read from them below.
  mesh->SizeChanged();
  EXPECT_TRUE(mesh->SizeValid());
  // The first (zeroed) triangle counts as well.
  EXPECT_TRUE(SameVector(mesh->GMin(), {0, -5, 0}) && SameVector(mesh->GMax(), {4, 2, 9}));
  TMatrix4 project = IdentityMatrix;
  // Points are multiplied as rows, so this element feeds z into w, and the bounds are taken after
  // dividing by w. Depth 3 gives 3/4, depth 6 gives 6/7 and depth 9 gives 9/10, the largest.
  project.M[2][3] = 1; // w = z + 1
  EXPECT_TRUE(mesh->CalculateGabarits(min, max, project));
  EXPECT_NEAR(max.z, 0.9, 1e-12); // (0, 0, 9) / 10
}

TEST(TriMesh, AssignTrianglesInGlobalOrSourceCoordinates) {
  TDesigner3D ds;
  T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
  block->SetPosition({0, 0, 5});
  TTriMesh* src = TTriMesh::CreateOwned(block);
  src->SetPosition({1, 0, 0});
  src->SetMaterialName("Oak");
  TTriangleList* list = TTriangleList::Create(src, ds.MtList()->AddMaterial("Pine"));
  T3DTriangle* t = AddTriangle(list, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // Deliberately not of unit length: the copy must carry the normal over as it is, neither
  // normalised nor moved by the translation.
  t->Normal = {0, 0, 2};
  list->TextureMatrix().Translate(7, 0, 0);

  TTriMesh* dst = TTriMesh::CreateOwned(ds.Model());
  dst->AddTriangle();
  // With true the vertices go through the source's placement: (1,0,0) plus 1 in x from the mesh
  // and 5 in z from the block gives (2,0,5). With false they are copied unchanged. Each call
  // appends a list, so with the one already there the mesh has three.
  dst->AssignTriangles(src, true);
  dst->AssignTriangles(src, false);
  ASSERT_EQ(dst->TriListsCount(), 3); // the existing list is kept
  const TTriangleList* global = dst->TriLists(1);
  EXPECT_EQ(global->Material(), list->Material());
  EXPECT_TRUE(SameMatrix(global->TextureMatrix().Matrix, list->TextureMatrix().Matrix));
  EXPECT_TRUE(SameVector(global->Triangles(0)->Vertex2, {2, 0, 5}));
  EXPECT_TRUE(SameVector(global->Triangles(0)->Normal, {0, 0, 2}));
  EXPECT_TRUE(SameVector(dst->TriLists(2)->Triangles(0)->Vertex2, {1, 0, 0}));
  // Moves the stored vertices themselves: (1,0,0) becomes (1,1,0).
  dst->Transform(CreateTranslationMatrix(0, 1, 0), false);
  EXPECT_TRUE(SameVector(dst->TriLists(2)->Triangles(0)->Vertex2, {1, 1, 0}));
}

// A mesh built in another designer hands its lists over as they are: the
// same list objects, now this mesh's, each material the one of its name in
// this designer, and the edges copied; the source keeps nothing.
TEST(TriMesh, TakesTheBuiltMeshOfAnotherDesigner) {
  TDesigner3D worker, shown;
  TTriMesh* src = TTriMesh::CreateOwned(worker.Model());
  TTriangleList* oak = TTriangleList::Create(src, worker.MtList()->AddMaterial("Oak"));
  AddTriangle(oak, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  TTriangleList* bare = TTriangleList::Create(src, static_cast<TMaterial*>(nullptr));
  AddTriangle(bare, {0, 0, 1}, {1, 0, 1}, {0, 1, 1});
  src->Edges()->AddLine({0, 0, 0}, {1, 0, 0});
  src->Edges()->AddLine({1, 0, 0}, {0, 1, 0});

  TTriMesh* dst = TTriMesh::CreateOwned(shown.Model());
  // Gives the target a list and an edge of its own, so the test can tell that taking a mesh
  // appends and does not replace.
  dst->AddTriangle();
  dst->Edges()->AddPoint(5, 5, 5);
  dst->TakeBuiltMesh(*src);
  ASSERT_EQ(dst->TriListsCount(), 3); // after the list it had
  EXPECT_EQ(dst->TriLists(1), oak);
  EXPECT_EQ(dst->TriLists(2), bare);
  EXPECT_EQ(oak->Owner(), dst);
  EXPECT_EQ(oak->Material(), shown.MtList()->Find("Oak"));
  EXPECT_NE(oak->Material(), worker.MtList()->Find("Oak"));
  EXPECT_EQ(bare->Material(), nullptr);
  EXPECT_EQ(dst->TriCount(), 3);
  // One point of its own and two copied lines. The edge at index 1 is the first copied one, and
  // its owner must be the new mesh.
  ASSERT_EQ(dst->EdgesCount(), 3);
  EXPECT_EQ(dst->EdgeList()->Edges(1)->Owner(), dst);
  EXPECT_EQ(src->TriListsCount(), 0);
  EXPECT_EQ(src->EdgesCount(), 0);
  // The same designer: the materials stay.
  TTriMesh* again = TTriMesh::CreateOwned(shown.Model());
  again->TakeBuiltMesh(*dst);
  EXPECT_EQ(again->TriLists(1)->Material(), shown.MtList()->Find("Oak"));
  // A mesh passed to itself must be left alone; treated as an ordinary source it would end up
  // emptied.
  again->TakeBuiltMesh(*again); // itself: nothing
  EXPECT_EQ(again->TriListsCount(), 3);
}

TEST(TriMesh, DrawsThroughTheRendererAndUpdatesTextureMatrices) {
  // Declared before the designer that gets its address, so it is destroyed after it.
  test::TRecordingRenderer rd(false);
  TDesigner3D ds(&rd);
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  mesh->SetName("m");
  TMaterial* oak = ds.MtList()->AddMaterial("Oak");
  oak->SetTexSX(500);
  TTriangleList* list = TTriangleList::Create(mesh, oak);
  mesh->CalcTextureMatrices();
  // The matrix scales lengths into texture units: a texture 500 wide gives 1/500 = 0.002.
  EXPECT_NEAR(list->TextureMatrix().Matrix.M[0][0], 0.002, 1e-12);
  // Forgets what setting up the scene may have recorded, so the comparison sees the drawing alone.
  rd.Calls.clear();
  ds.Model()->DoDraw(&rd);
  EXPECT_EQ(rd.Calls, (std::vector<std::string>{"mesh m"}));
}

TEST(TriMesh, RayHitsTheNearestFacingTriangleInGlobalCoordinates) {
  TDesigner3D ds;
  T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
  block->SetPosition({0, 0, 5});
  TTriMesh* mesh = TTriMesh::CreateOwned(block);
  mesh->SetMaterialName("Oak");
  TTriangleList* list = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
  T3DTriangle* tri = AddTriangle(list, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  mesh->SizeChanged();

  // The triangle lies at z = 0 in a block raised by 5. The ray starts at z = 20 and meets it after
  // 15, and the hit point is reported in global coordinates.
  TRayInfo* ray = ds.Model()->RayModelIntersect({1, 1, 20}, {0, 0, -1}, 100, false);
  ASSERT_TRUE(ray->Intersected());
  EXPECT_NEAR(ray->Distance(), 15, 1e-9);
  EXPECT_TRUE(SameVector(ray->InterPos(), {1, 1, 5}));
  EXPECT_TRUE(SameVector(ray->InterNormal(), {0, 0, 1}));
  EXPECT_EQ(ray->Object3D(), mesh);
  EXPECT_EQ(ray->Triangle(), tri);
  EXPECT_EQ(ray->Material(), mesh->Material()); // the list has none
  // The walk through the nested objects must leave the depth where it began, at 0.
  EXPECT_EQ(ray->StackDepth(), 0);

  // The list's own material wins; a nearer triangle replaces the hit.
  TMaterial* pine = ds.MtList()->AddMaterial("Pine");
  TTriangleList* upper = TTriangleList::Create(mesh, pine);
  // Two units above the first triangle, so at global z = 7 and 20 - 7 = 13 from the start. It must
  // replace the farther hit even though its list comes later.
  T3DTriangle* near = AddTriangle(upper, {0, 0, 2}, {10, 0, 2}, {0, 10, 2});
  mesh->SizeChanged();
  ray = ds.Model()->RayModelIntersect({1, 1, 20}, {0, 0, -1}, 100, false);
  EXPECT_EQ(ray->Triangle(), near);
  EXPECT_EQ(ray->Material(), pine);
  EXPECT_NEAR(ray->Distance(), 13, 1e-9);

  // From below the triangles face away.
  ray = ds.Model()->RayModelIntersect({1, 1, -20}, {0, 0, 1}, 100, false);
  EXPECT_FALSE(ray->Intersected());
  // The outer macro checks the exception type. The inner handler checks the text and throws again,
  // because a swallowed exception would make the macro fail.
  EXPECT_THROW(
      {
        try {
          ray->InterNormal();
        } catch (const E3DError& e) {
          EXPECT_STREQ(e.what(), "No intersection objects found");
          throw;
        }
      },
      E3DError);
  // Built by hand because RayModelIntersect has no back-face setting among the arguments used
  // here. No direction is set, so the hit relies on the default pointing along +z. From z = -20
  // the lower triangle at 5 is the nearer one now, at distance 25.
  TRayInfo back(100);
  back.SetPosition({1, 1, -20});
  back.SetIntersectBackFaces(true);
  back.Start();
  ds.Model()->RayIntersect(&back);
  ASSERT_TRUE(back.Intersected());
  EXPECT_NEAR(back.Distance(), 25, 1e-9);
  EXPECT_EQ(back.Triangle(), tri);

  // An edge-on triangle is passed over; a hit object without a triangle has
  // no normal.
  TRayInfo edgeOn(100);
  // The ray runs along y inside the plane z = 0 of the triangle. Its direction is perpendicular to
  // the normal, so there is no single crossing point.
  edgeOn.SetPosition({1, -5, 0});
  edgeOn.SetDirection({0, 1, 0});
  edgeOn.Intersect(tri);
  EXPECT_FALSE(edgeOn.Intersected());
  // With an object set, InterNormal gets past its check for an object and fails at the one for a
  // triangle, hence the other message.
  edgeOn.SetObject3D(mesh);
  try {
    edgeOn.InterNormal();
    FAIL();
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "No intersection triangles found");
  }
}

TEST(TriMesh, AsMeshOfAnotherObjectRaises) {
  TDesigner3D ds;
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  EXPECT_FALSE(layer->IsMesh());
  try {
    layer->AsMesh();
    FAIL();
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "The object is not mesh");
  }
  // Created without a parent, so the smart pointer has to own it. A solid body passes as a mesh by
  // inheritance.
  std::unique_ptr<TSolidBody> body(TSolidBody::Create(&ds));
  EXPECT_TRUE(body->IsMesh());
  EXPECT_TRUE(body->InheritsFrom(&TTriMesh::ClassInfo));
}

// ---------------------------------------------------------------------------
// Solid bodies

TEST(SolidBody, MaterialAndWidthInXBS) {
  TDesigner3D ds;
  // The limit is exclusive: 1e-10 itself is not written, 2e-10 is. A width that was left out reads
  // back as exactly 0, not as the tiny value the body had.
  struct Case {
    double width;
    bool written;
  } cases[] = {{0, false}, {1e-11, false}, {1e-10, false}, {2e-10, true}, {18, true}};
  for (const Case& c : cases) {
    std::unique_ptr<TSolidBody> body(TSolidBody::Create(&ds));
    body->SetMaterialName("Oak");
    body->SetMaterialWidth(c.width);
    TXBSDoc doc;
    TXBSNode* node = doc.NodeNew("Obj");
    body->SaveToXBS(node);
    EXPECT_EQ(node->ReadString("Mat"), "Oak");
    EXPECT_EQ(node->FindNode("MtWidth") != nullptr, c.written) << c.width;
    std::unique_ptr<TSolidBody> read(TSolidBody::Create(&ds));
    read->LoadFromXBS(node);
    EXPECT_EQ(read->Material(), ds.MtList()->Find("Oak"));
    EXPECT_EQ(read->MaterialWidth(), c.written ? c.width : 0) << c.width;
  }
  // Without "Mat" the body gets "Noname", created when needed.
  TXBSDoc doc;
  TXBSNode* bare = doc.NodeNew("Obj");
  bare->WriteString("Name", "bare");
  std::unique_ptr<TSolidBody> read(TSolidBody::Create(&ds));
  // Checked before loading, so that the later check proves the load created the material.
  EXPECT_FALSE(ds.MtList()->MaterialExists("Noname"));
  read->LoadFromXBS(bare);
  EXPECT_EQ(read->Name(), "bare");
  EXPECT_EQ(read->MaterialName(), "Noname");
  EXPECT_TRUE(ds.MtList()->MaterialExists("Noname"));
}

TEST(SolidBody, MaterialAndWidthInXml) {
  TDesigner3D ds;
  std::unique_ptr<TSolidBody> body(TSolidBody::Create(&ds));
  body->SetMaterialName("Ash");
  // Below the limit for a width worth storing, so with the writing of defaults switched off no
  // MtWidth node appears.
  body->SetMaterialWidth(1e-11);
  TNativeXml doc("Obj");
  doc.SetWriteOnDefault(false);
  body->SaveToXml(doc.Root());
  EXPECT_EQ(doc.Root().ReadString("Mat"), "Ash");
  EXPECT_FALSE(doc.Root().NodeByName("MtWidth"));
  body->SetMaterialWidth(16);
  TNativeXml doc2("Obj");
  body->SaveToXml(doc2.Root());
  std::unique_ptr<TSolidBody> read(TSolidBody::Create(&ds));
  read->LoadFromXml(doc2.Root());
  EXPECT_EQ(read->Material(), body->Material());
  EXPECT_EQ(read->MaterialWidth(), 16);
  // The same body is loaded again while it holds Ash and 16. Missing nodes must reset both, not
  // leave the earlier values.
  TNativeXml empty("Obj");
  read->LoadFromXml(empty.Root());
  EXPECT_EQ(read->MaterialName(), "Noname");
  EXPECT_EQ(read->MaterialWidth(), 0);
}

TEST(SolidBody, GoesThroughTheModelDocuments) {
  test::RegisterKernelClassesForTests();
  static std::once_flag once; // with the tags the program registers
  // The class registry outlasts this test. The flag and the check keep a repeated run, or a
  // registration made elsewhere, from adding the class twice.
  std::call_once(once, [] {
    if (!ClassRegistered(&TSolidBody::ClassInfo)) TSolidBody::RegisterClass(2000, "Solid");
  });
  TDesigner3D ds;
  TSolidBody* body = TSolidBody::CreateOwned(ds.Model());
  body->SetName("side");
  body->SetMaterialName("Oak");
  body->SetMaterialWidth(18);
  body->AddTriangle(); // triangles are rebuilt, not stored

  TXBS3D xbs(&ds);
  xbs.SaveModel(ds.Model());
  TDesigner3D other;
  TXBS3D read(&other);
  // The documents share nothing but this string, so what the second model holds has come through
  // the saved data.
  read.SetDataString(xbs.DataString());
  read.LoadModel(other.Model());
  ASSERT_EQ(other.Model()->Count(), 1);
  TObject3D* obj = other.Model()->Objects(0);
  // Asserted before the static_cast below, which would be undefined behaviour for an object of
  // another class.
  ASSERT_EQ(obj->ClassType(), &TSolidBody::ClassInfo);
  auto* copy = static_cast<TSolidBody*>(obj);
  EXPECT_EQ(copy->Name(), "side");
  EXPECT_EQ(copy->Material(), other.MtList()->Find("Oak"));
  EXPECT_EQ(copy->MaterialWidth(), 18);
  EXPECT_EQ(copy->TriCount(), 0);

  TXml3D xml(&ds);
  xml.SaveModel(ds.Model());
  TMemoryStream stream;
  xml.SaveToStream(stream);
  // Saving leaves the position at the end; reading has to begin at the start.
  stream.SetPosition(0);
  TDesigner3D third;
  TXml3D xmlRead(&third);
  xmlRead.LoadFromStream(stream);
  xmlRead.LoadModel(third.Model());
  ASSERT_EQ(third.Model()->Count(), 1);
  ASSERT_EQ(third.Model()->Objects(0)->ClassType(), &TSolidBody::ClassInfo);
  EXPECT_EQ(static_cast<TSolidBody*>(third.Model()->Objects(0))->MaterialName(), "Oak");
  EXPECT_EQ(static_cast<TSolidBody*>(third.Model()->Objects(0))->MaterialWidth(), 18);
}

} // namespace

namespace {

// A flat quad 200 x 120 at z = 30 as two triangles flagging every side; the
// second triangle's far corner is lifted by lift and its list's material
// and vertex normals are given per case.
struct TQuadCase {
  const char* Name;
  double Lift;            // z offset of the second triangle's far corner
  bool OtherMaterial;     // the second triangle in a list of another material
  TVector3d SecondNormal; // vertex normals of the second triangle (zero: its face normal)
  bool BackFaces;         // each triangle also as its reversed copy (a two-sided mesh)
  bool DiagonalIsEdge;
};

// Counts per triangle, so a side shared by two triangles counts twice: two fully flagged triangles
// give 6.
int32_t FlaggedSides(const TTriMesh& mesh) {
  int32_t n = 0;
  for (int32_t l = 0; l < mesh.TriListsCount(); ++l)
    for (int32_t i = 0; i < mesh.TriLists(l)->Count(); ++i) {
      const T3DTriangle* t = mesh.TriLists(l)->Triangles(i);
      n += int32_t(t->Edge12) + int32_t(t->Edge23) + int32_t(t->Edge31);
    }
  return n;
}

// The optional reversed copy swaps the first two corners, which turns its normal round and makes
// it the back of the same triangle. It keeps its own face normal at the vertices; the given one
// goes to the front triangle.
void AddFlagged(TTriangleList* list, const TVector3d& a, const TVector3d& b, const TVector3d& c, bool back,
                const TVector3d& normal = {}) {
  T3DTriangle* t = AddTriangle(list, a, b, c);
  // A zero vector means no normal was given, so the one computed by AddTriangle stays.
  if (normal.Length() > 0) t->ApplyNormal(normal);
  t->Edge12 = t->Edge23 = t->Edge31 = true;
  if (!back) return;
  T3DTriangle* r = AddTriangle(list, b, a, c);
  r->Edge12 = r->Edge23 = r->Edge31 = true;
}

} // namespace

TEST(TriMesh, TheDiagonalOfAFlatQuadIsNoEdgeUnlessMaterialCreaseOrPlaneDiffer) {
  // Given as the vertex normal in the two lifted cases, so that both triangles agree in shading
  // and the difference in plane alone decides. Those cases put the tolerance between 0.0009 and
  // 0.0011. The last case does the opposite: the plane is the same, but the unit normal (0, 0.6,
  // 0.8) marks a crease.
  const TVector3d up{0, 0, 1};
  const TQuadCase cases[] = {
      {"flat", 0, false, {}, false, false},
      {"flat, two-sided", 0, false, {}, true, false},
      {"lifted just within the tolerance", 0.0009, false, up, false, false},
      {"lifted just beyond the tolerance", 0.0011, false, up, false, true},
      {"folded", 5, false, {}, false, true},
      {"another material", 0, true, {}, false, true},
      {"another smoothing group", 0, false, TVector3d{0, 0.6, 0.8}, false, true},
  };
  for (const TQuadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDesigner3D ds;
    TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
    mesh->SetMaterialName("Oak");
    TTriangleList* first = TTriangleList::Create(mesh, mesh->Material());
    TTriangleList* second = c.OtherMaterial ? TTriangleList::Create(mesh, ds.MtList()->AddMaterial("Ash")) : first;
    const TVector3d a{10, 20, 30}, b{210, 20, 30}, d{10, 140, 30}, far{210, 140, 30 + c.Lift};
    AddFlagged(first, a, b, d, c.BackFaces);
    // The corner order puts the diagonal on side 31 here and on side 23 of the first triangle, so
    // matching has to go by position, not by side number.
    AddFlagged(second, b, far, d, c.BackFaces, c.SecondNormal);
    // 6 for the plain quad and 12 for the two-sided one. Clearing the diagonal takes 2 or 4 of
    // them, leaving the outline with 4 or 8.
    const int32_t all = FlaggedSides(*mesh);
    const int32_t cleared = mesh->ClearFlatEdgeFlags();
    // The diagonal is the side b-d of both triangles (and of their backs).
    EXPECT_EQ(cleared, c.DiagonalIsEdge ? 0 : (c.BackFaces ? 4 : 2));
    EXPECT_EQ(FlaggedSides(*mesh), all - cleared);
    const T3DTriangle* t = first->Triangles(0);
    EXPECT_TRUE(t->Edge12) << "the outline stays";
    EXPECT_TRUE(t->Edge31);
    EXPECT_EQ(t->Edge23, c.DiagonalIsEdge);
  }
}

TEST(TriMesh, ASideWhereAThirdPlaneMeetsTwoFlatTrianglesStaysAnEdge) {
  // Two coplanar triangles share the side p-q, and a wall stands on it.
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  TTriangleList* list = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
  // The side runs along the x axis. The second triangle takes it as q-p, so both flat ones face
  // +z; the wall above it faces -y.
  const TVector3d p{0, 0, 0}, q{100, 0, 0};
  AddFlagged(list, p, q, {50, 80, 0}, false);
  AddFlagged(list, q, p, {50, -80, 0}, false);
  AddFlagged(list, p, q, {50, 0, 60}, false);
  // The two flat triangles alone would make this side a diagonal, but the wall also uses it in
  // another plane. One differing triangle is enough to keep all 9 flags.
  EXPECT_EQ(mesh->ClearFlatEdgeFlags(), 0);
  EXPECT_EQ(FlaggedSides(*mesh), 9);
  // Without the wall the side is a diagonal; a second call finds nothing.
  list->Delete(2);
  // With the wall gone 6 flags are left, and both flags of the shared side go, which leaves 4.
  EXPECT_EQ(mesh->ClearFlatEdgeFlags(), 2);
  EXPECT_EQ(mesh->ClearFlatEdgeFlags(), 0);
  EXPECT_EQ(FlaggedSides(*mesh), 4);
}

TEST(TriMesh, StoredTrianglesComeBackWithoutTheDiagonalsOfFlatFaces) {
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  TTriangleList* list = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
  // Two halves of a flat 40 x 30 rectangle, all 6 sides flagged. The test does not call
  // ClearFlatEdgeFlags itself: the trip through SaveTriData and LoadTriData must remove the two
  // flags on the diagonal from (40,0,0) to (0,30,0).
  AddFlagged(list, {0, 0, 0}, {40, 0, 0}, {0, 30, 0}, false);
  AddFlagged(list, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}, false);
  TMemoryStream bytes;
  mesh->SaveTriData(bytes);
  bytes.SetPosition(0);
  TTriMesh* back = TTriMesh::CreateOwned(ds.Model());
  back->LoadTriData(bytes);
  EXPECT_EQ(FlaggedSides(*back), 4);
}
