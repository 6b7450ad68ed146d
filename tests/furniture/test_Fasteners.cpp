/*
 * Google Test cases that check how holes and fasteners hold their geometry, turn or slide their
 * movable part, and pass through the XBS, XML and binary stream forms. A fastener carries triangle
 * lists, holes and a parameter document. Setting an angle only records a pending turn, and Build
 * carries it out on the geometry. On disk an object node keeps its own keys plus a definition
 * named "F" and its FastID, which can instead sit once in a shared "FurnList". Most file cases
 * therefore save, read into a second object, build, and compare coordinates. The last cases
 * assemble fasteners from a model or from holes and check the identifiers they receive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "formats/NativeXml.Objects.h"
#include "formats/StreamWrapper.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "kernel/Xml3D.h"
#include "platform/Classes.h"
#include "platform/Random.h"

namespace orv {
namespace {

// The angle a new fastener starts with, and also the quarter turn used below, because it sends
// points on the X axis to the Y axis and gives round expected values.
constexpr double HalfPi = std::numbers::pi / 2;

// Compares component by component with an absolute tolerance. A failure is reported at the lines
// in here, so the values in the message are what lead back to the calling check.
void ExpectVector(const TVector3d& v, const TVector3d& expected, double tol = 1e-9) {
  EXPECT_NEAR(v.x, expected.x, tol);
  EXPECT_NEAR(v.y, expected.y, tol);
  EXPECT_NEAR(v.z, expected.z, tol);
}

// One triangle (a, a + (1, 0, 0), a + (0, 1, 0)) in a list of its own.
void AddTriangle(TTriMesh* mesh, const TVector3d& a) {
  // The mesh takes ownership of the list through the unique_ptr. The raw pointer only serves to
  // fill it.
  TTriangleList* list = mesh->AddTriList(std::make_unique<TTriangleList>());
  T3DTriangle* t = list->Add();
  t->Vertex1 = a;
  t->Vertex2 = a + TVector3d{1, 0, 0};
  t->Vertex3 = a + TVector3d{0, 1, 0};
  // The normal depends on the three corners, so it is computed after they are set.
  t->CalcNormal();
}

// The names come back in stored order, so comparing the result with a literal list checks the
// order of the keys as well as their presence.
std::vector<std::string> ChildNames(const TXBSNode* node) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < node->Count(); ++i)
    names.push_back(node->Nodes(i)->Name());
  return names;
}

TEST(Fasteners, NewObjectsHaveTheirDefaults) {
  TDesigner3D ds;
  auto body = TFastenerHole::Create(&ds);
  EXPECT_DOUBLE_EQ(body->Hole().Diameter(), 10);
  EXPECT_DOUBLE_EQ(body->Hole().Depth(), 10);
  ExpectVector(body->Hole().Direction(), {0, 0, 1});
  ExpectVector(body->Hole().Position(), {0, 0, 0});
  EXPECT_EQ(body->Hole().DrillMode(), hdmAutomatic);

  auto f = TFastener::Create(&ds);
  EXPECT_EQ(f->HoleCount(), 0);
  // The two indices start differently: -1 for holes, 0 for triangle lists. With 0, the first list
  // already counts as movable, which the angle test below relies on when it turns a fastener
  // without setting an index.
  EXPECT_EQ(f->FirstRotHole(), -1);
  EXPECT_EQ(f->FirstRotTriList(), 0);
  EXPECT_EQ(f->DatumMode(), fdmFaceFace);
  EXPECT_DOUBLE_EQ(f->LAngle(), HalfPi);
  EXPECT_DOUBLE_EQ(f->RotationAngle(), HalfPi);
  // The range begins as the single angle pi/2, with both ends equal to the current angle.
  EXPECT_DOUBLE_EQ(f->LAngleRange().Min, HalfPi);
  EXPECT_DOUBLE_EQ(f->LAngleRange().Max, HalfPi);
  // Zero means that no turn is waiting for the next Build.
  EXPECT_DOUBLE_EQ(f->NeedRotAngle(), 0);
  EXPECT_TRUE(f->ForEstimate());
  EXPECT_EQ(f->AdvParamData(), nullptr);
}

TEST(Holes, AssignCopiesTheGeometryButNeitherTagNorOptional) {
  THole src;
  src.SetPosition({1, 2, 3});
  src.SetDirection({0, 1, 0});
  src.SetDiameter(8);
  src.SetDepth(12);
  src.SetDrillMode(hdmBlind);
  src.SetTag(77);
  src.SetOptional(true);
  T2DElemList contour;
  // The rectangle is stored as four separate elements, hence the count of 4 in the copy.
  contour.AddRectangle(-2, -1, 2, 1);
  src.SetContour(&contour);
  THole dest;
  dest.Assign(src);
  // The tags differ at this point, 77 against 0, and so do the optional flags. CompareHole still
  // reports equality, so it looks at neither.
  EXPECT_TRUE(dest.CompareHole(src));
  EXPECT_DOUBLE_EQ(dest.Radius(), 4);
  ASSERT_NE(dest.Contour(), nullptr);
  EXPECT_EQ(dest.Contour()->Count(), 4);
  // The copy has a contour object of its own, so changing or freeing one hole's contour leaves the
  // other's alone.
  EXPECT_NE(dest.Contour(), src.Contour());
  EXPECT_EQ(dest.Tag(), 0);
  EXPECT_FALSE(dest.Optional());
  // Assigning a round hole removes the contour.
  THole round;
  dest.Assign(round);
  EXPECT_EQ(dest.Contour(), nullptr);
}

TEST(Holes, CompareHoleUsesTheGeometricTolerance) {
  THole base;
  base.SetPosition({1, 2, 3});
  base.SetDirection({0, 0, 1});
  base.SetRadius(4);
  base.SetDepth(10);
  // Each case changes one property of a copy of the base hole. The length cases bracket the
  // tolerance: a difference of 0.0009 still counts as equal, while 0.001 on the radius does not.
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(THole&);
    bool same;
  } cases[] = {
      {"identical", [](THole&) {}, true},
      {"position within",
       [](THole& h) {
         h.SetPosition({1.0009, 2, 3});
       },
       true},
      {"position off",
       [](THole& h) {
         h.SetPosition({1, 2, 3.0011});
       },
       false},
      {"direction off",
       [](THole& h) {
         h.SetDirection({0, 0.002, 1});
       },
       false},
      {"radius within", [](THole& h) { h.SetRadius(4.0009); }, true},
      {"radius off", [](THole& h) { h.SetRadius(4.001); }, false},
      {"depth off", [](THole& h) { h.SetDepth(10.0011); }, false},
      {"drill mode", [](THole& h) { h.SetDrillMode(hdmThrough); }, false},
  };
  for (const Case& c : cases) {
    // A fresh copy per case keeps one change from carrying over into the next.
    THole other;
    other.Assign(base);
    c.change(other);
    EXPECT_EQ(base.CompareHole(other), c.same) << c.what;
  }
}

TEST(Holes, FrameEndAndTransformKeepTheContourInPlace) {
  THole hole;
  hole.SetPosition({10, 0, 0});
  hole.SetDirection({1, 0, 0});
  hole.SetDepth(5);
  // The end is the position plus the direction times the depth: 10 + 1 * 5 = 15 on X.
  ExpectVector(hole.EndPosition(), {15, 0, 0});
  // The frame turns +Z into the direction and moves to the position.
  ExpectVector(VectorTransform({0, 0, 5}, hole.TransformMatrix()), {15, 0, 0});
  T2DElemList contour;
  contour.AddLine(1, 2, 3, 2);
  hole.SetContour(&contour);
  // Contour points are flat coordinates in the hole's own frame, at z = 0. This maps one to model
  // space with the frame of the hole passed in, so the same lambda serves before and after the
  // move.
  auto global = [&](const THole& h, const T2DPoint& p) { return VectorTransform({p.x, p.y, 0}, h.TransformMatrix()); };
  const T2DLine& line = static_cast<const T2DLine&>(*hole.Contour()->Objects(0));
  // These points are taken before Transform, which changes both the frame and the contour.
  const TVector3d before1 = global(hole, line.Pos1), before2 = global(hole, line.Pos2);
  // Turned about Z by 90 degrees and moved: the contour goes with the hole.
  const TMatrix4 m = MatrixMultiply(CreateTranslationMatrix(0, 0, 7), CreateRotationMatrixZ(HalfPi));
  hole.Transform(m);
  // (10, 0, 0) turns to (0, 10, 0) and then rises to (0, 10, 7). The shift runs along the turning
  // axis, so this result would be the same with the two matrices in the other order.
  ExpectVector(hole.Position(), {0, 10, 7});
  // A direction is turned but not shifted, so the 7 on Z must not appear here.
  ExpectVector(hole.Direction(), {0, 1, 0});
  // The element is fetched again, so the check does not depend on Transform keeping the same line
  // object.
  const T2DLine& moved = static_cast<const T2DLine&>(*hole.Contour()->Objects(0));
  // The check is made in model space because the local coordinates may change. The frame follows
  // from position and direction, and its twist about the hole's axis need not match the turn, so
  // the contour has to make up the difference.
  ExpectVector(global(hole, moved.Pos1), VectorTransform(before1, m));
  ExpectVector(global(hole, moved.Pos2), VectorTransform(before2, m));
}

TEST(Holes, StoredKeysAndRoundTrips) {
  THole hole;
  hole.SetPosition({1, 2, 3});
  hole.SetDirection({0, 0, -1});
  hole.SetRadius(2.5);
  hole.SetDepth(12);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Hole");
  hole.SaveToXBS(node);
  // Tag and drill mode are left out at 0; no contour, no child.
  EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"X", "Y", "Z", "DirX", "DirY", "DirZ", "Radius", "Depth"}));
  hole.SetTag(5);
  hole.SetDrillMode(hdmThrough);
  T2DElemList contour;
  contour.AddCircle(0, 0, 3);
  hole.SetContour(&contour);
  TXBSNode* full = doc.NodeNew("Hole");
  hole.SaveToXBS(full);
  // The optional keys follow the eight fixed ones, in this order.
  EXPECT_EQ(ChildNames(full), (std::vector<std::string>{"X", "Y", "Z", "DirX", "DirY", "DirZ", "Radius", "Depth", "Tag",
                                                        "DrillMode", "Contour"}));
  THole xbs;
  xbs.LoadFromXBS(full);
  EXPECT_TRUE(xbs.CompareHole(hole));
  EXPECT_EQ(xbs.Tag(), 5);
  ASSERT_NE(xbs.Contour(), nullptr);
  EXPECT_EQ(xbs.Contour()->Count(), 1);
  // Reading a round hole into it frees the contour.
  xbs.LoadFromXBS(node);
  EXPECT_EQ(xbs.Contour(), nullptr);
  // The hole held hdmThrough from the first reading. A missing "DrillMode" key resets it to the
  // default and does not leave the earlier value in place.
  EXPECT_EQ(xbs.DrillMode(), hdmAutomatic);

  TNativeXml xml;
  hole.SaveToXml(xml.Root());
  THole fromXml;
  fromXml.LoadFromXml(xml.Root());
  EXPECT_TRUE(fromXml.CompareHole(hole));
  EXPECT_EQ(fromXml.Tag(), 5);
  ASSERT_NE(fromXml.Contour(), nullptr);

  TMemoryStream memory;
  {
    // The inner block ends the writer's life before the memory is rewound, so nothing it does on
    // destruction can come after the reading has begun.
    TExStream out(&memory);
    hole.SaveTo(out);
  }
  // Writing leaves the position at the end, so without this the reader would start behind the
  // data.
  memory.SetPosition(0);
  TExStream in(&memory);
  THole fromStream;
  fromStream.LoadFrom(in);
  EXPECT_TRUE(fromStream.CompareHole(hole));
  ASSERT_NE(fromStream.Contour(), nullptr);
}

TEST(Fasteners, ReCalcGabaritsOfTrianglesAndHoles) {
  TDesigner3D ds;
  TFastener* f = TFastener::CreateOwned(ds.Model());
  // With neither triangles nor holes the box becomes a cube from -1 to 1, not an empty or zero
  // box.
  f->ReCalcGabarits();
  ExpectVector(f->SizeMin(), {-1, -1, -1});
  ExpectVector(f->SizeMax(), {1, 1, 1});
  THole* hole = f->AddHole();
  hole->SetRadius(4);
  hole->SetDepth(10);
  hole->SetDirection({0, 0, 1});
  f->ReCalcGabarits();
  // The hole starts at the origin and runs 10 along +Z with radius 4, which gives -4 to 4 across
  // and 0 to 10 in depth.
  ExpectVector(f->SizeMin(), {-4, -4, 0});
  ExpectVector(f->SizeMax(), {4, 4, 10});
  // Triangles widen the box; the object's box follows the stored size.
  AddTriangle(f, {20, 0, -3});
  f->ReCalcGabarits();
  // The triangle covers x 20 to 21 and y 0 to 1 at z = -3, so it moves only the upper X and the
  // lower Z bound. The hole still sets the others.
  ExpectVector(f->SizeMin(), {-4, -4, -3});
  ExpectVector(f->SizeMax(), {21, 4, 10});
  TVector3d min, max;
  EXPECT_TRUE(f->CalculateGabarits(min, max, CreateTranslationMatrix(1, 0, 0)));
  // The matrix shifts the stored box by 1 on X: -4 + 1 = -3.
  ExpectVector(min, {-3, -4, -3});
}

TEST(Fasteners, AnglesAndTheMovablePart) {
  TDesigner3D ds;
  TFastener* f = TFastener::CreateOwned(ds.Model());
  AddTriangle(f, {10, 0, 0});
  f->Build();
  // Setting the angle leaves the geometry until the next build.
  f->SetRotationAngle(std::numbers::pi / 4);
  // The pending turn is the new angle minus the one the geometry was built for: pi/4 - pi/2 =
  // -pi/4.
  EXPECT_NEAR(f->NeedRotAngle(), -std::numbers::pi / 4, 1e-12);
  ExpectVector(f->GetTriList(0)->Triangles(0)->Vertex1, {10, 0, 0});
  f->Build();
  // Build uses up the pending turn, so a second Build would not turn the part again.
  EXPECT_DOUBLE_EQ(f->NeedRotAngle(), 0);
  const double c = std::cos(-std::numbers::pi / 4), s = std::sin(-std::numbers::pi / 4);
  ExpectVector(f->GetTriList(0)->Triangles(0)->Vertex1, {10 * c, 10 * s, 0});
  // Two changes before a build add up to the last one.
  f->SetRotationAngle(1.0);
  // Built at 0.785, the fastener first owes 1.0 - 0.785 = 0.215, then a further 1.571 - 1.0 =
  // 0.571. The sum of 0.785 takes the vertex back to (10, 0, 0).
  f->SetRotationAngle(HalfPi);
  f->Build();
  ExpectVector(f->GetTriList(0)->Triangles(0)->Vertex1, {10, 0, 0});
  // LAngle sets the current angle too.
  f->SetLAngle(1.2);
  EXPECT_DOUBLE_EQ(f->RotationAngle(), 1.2);

  // Only the lists and holes from the first movable index on move, and a
  // datum on one face never turns.
  TFastener* g = TFastener::CreateOwned(ds.Model());
  AddTriangle(g, {10, 0, 0});
  AddTriangle(g, {10, 0, 0});
  g->SetFirstRotTriList(1);
  THole* fixed = g->AddHole();
  fixed->SetPosition({5, 0, 0});
  THole* moving = g->AddHole();
  moving->SetPosition({5, 0, 0});
  g->SetFirstRotatedHole(1);
  // This turns the geometry at once, with no Build. List 0 and hole 0 lie below the first movable
  // index and stay where they are.
  g->RotateMovablePart(HalfPi);
  ExpectVector(g->GetTriList(0)->Triangles(0)->Vertex1, {10, 0, 0});
  ExpectVector(g->GetTriList(1)->Triangles(0)->Vertex1, {0, 10, 0});
  ExpectVector(fixed->Position(), {5, 0, 0});
  ExpectVector(moving->Position(), {0, 5, 0});
  g->SetDatumMode(fdmFace);
  g->RotateMovablePart(HalfPi);
  // The vertex is still where the first quarter turn left it. A second turn would have taken it to
  // (-10, 0, 0).
  ExpectVector(g->GetTriList(1)->Triangles(0)->Vertex1, {0, 10, 0});
}

// Google Test creates a new fixture object for every test, so each one starts with an empty model
// in ds.
class FastenerFiles : public ::testing::Test {
protected:
  // A fastener with a hole, a shaped hole, a movable triangle and a
  // parameter document.
  TFastener* MakeFastener(T3DObjectList* owner, int32_t fastID) {
    TFastener* f = TFastener::CreateOwned(owner);
    f->SetName("Петля");
    f->SetCodeNumber("H-100");
    // The identifier also names the definition node: 123 is stored under "F123".
    f->SetFastID(fastID);
    f->SetParamOffset(3.5);
    f->SetFalvisType(fftHandle);
    THole* hole = f->AddHole();
    hole->SetDirection({0, 0, -1});
    hole->SetRadius(17.5);
    hole->SetDepth(12);
    hole->SetDrillMode(hdmBlind);
    THole* shaped = f->AddHole();
    shaped->SetPosition({40, 0, 0});
    shaped->SetDirection({0, 0, -1});
    shaped->SetDepth(8);
    // The contour lives on the stack, so SetContour has to copy it. A kept pointer would dangle as
    // soon as this function returns.
    T2DElemList contour;
    contour.AddRectangle(-3, -1, 3, 1);
    shaped->SetContour(&contour);
    AddTriangle(f, {5, 2, 0});
    f->GetParams()->WriteFloat("HingeOffset", 2.5);
    // The stored size is written to the definition as MinX to MaxZ, so it is brought up to date
    // once the holes and the triangle are in place.
    f->ReCalcGabarits();
    return f;
  }

  TDesigner3D ds;
};

TEST_F(FastenerFiles, CopiesWithOneIdentifierShareOneDefinitionPerPlace) {
  MakeFastener(ds.Model(), 123);
  MakeFastener(ds.Model(), 123);
  // Without "FurnList" each object keeps a definition in its own node.
  {
    TXBS3D doc(&ds);
    doc.SaveModel(ds.Model());
    EXPECT_EQ(doc.FindNode("FurnList"), nullptr);
    const TXBSNode* model = doc.FindNode("Model");
    ASSERT_EQ(model->Count(), 2);
    for (int32_t i = 0; i < 2; ++i)
      EXPECT_NE(model->Nodes(i)->FindNode("F123"), nullptr) << i;
    TDesigner3D ds2;
    TXBS3D read(&ds2);
    // The model travels through the string form, so the second designer shares no nodes with the
    // first.
    read.SetDataString(doc.DataString());
    read.LoadModel(ds2.Model());
    ASSERT_EQ(ds2.Model()->Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
      const auto* f = dynamic_cast<TFastener*>(ds2.Model()->Objects(i));
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->HoleCount(), 2);
      EXPECT_EQ(f->CodeNumber(), "H-100");
      EXPECT_EQ(f->FalvisType(), fftHandle);
      EXPECT_DOUBLE_EQ(f->AdvParamData()->ReadFloat("HingeOffset"), 2.5);
      ASSERT_NE(f->Holes()[1]->Contour(), nullptr);
    }
  }
  // With one, the first copy writes the definition there and the second
  // only its own keys.
  TXBS3D doc(&ds);
  // Asking for the node creates it, and its presence before SaveModel is what switches saving to
  // shared definitions.
  doc.FurnNode();
  doc.SaveModel(ds.Model());
  const TXBSNode* furn = doc.FindNode("FurnList");
  // Both copies have FastID 123, so the second finds "F123" in the list and adds nothing.
  ASSERT_EQ(furn->Count(), 1);
  EXPECT_EQ(furn->Nodes(0)->Name(), "F123");
  // The order counts here too. "LAngle", which a definition may also hold, is not among the keys
  // of this fastener, whose angle is still the default.
  EXPECT_EQ(
      ChildNames(furn->Nodes(0)),
      (std::vector<std::string>{"Name", "Article", "FastID", "DatumMode", "FalvisType", "ParamOffset", "ParData",
                                "MinX", "MinY", "MinZ", "MaxX", "MaxY", "MaxZ", "Holes", "TriData", "RotHoleIndex"}));
  const TXBSNode* model = doc.FindNode("Model");
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(model->Nodes(i)->FindNode("F123"), nullptr);
    EXPECT_EQ(model->Nodes(i)->ReadInteger("FastID"), 123);
    // "FalvisType" is written with each object as well as in the shared definition.
    ASSERT_NE(model->Nodes(i)->FindNode("FalvisType"), nullptr);
  }
}

TEST_F(FastenerFiles, TheObjectsOwnDefinitionWinsAndAMissingOneLeavesItEmpty) {
  MakeFastener(ds.Model(), 9);
  TXBS3D doc(&ds);
  doc.SaveModel(ds.Model());
  // The list is created only after saving. Had it existed before, the definition would have gone
  // into it and the object would have none of its own to prefer.
  TXBSNode* furn = doc.FurnNode();
  TXBSNode* other = furn->NodeNew("F9");
  other->WriteString("Article", "from the list");
  TDesigner3D ds2;
  TXBS3D read(&ds2);
  read.SetDataString(doc.DataString());
  read.LoadModel(ds2.Model());
  auto* f = static_cast<TFastener*>(ds2.Model()->Objects(0));
  EXPECT_EQ(f->CodeNumber(), "H-100");

  // "FastID" 5 and "RealLAngle" 0 with no "F5" anywhere: an empty fastener
  // whose angle is not read.
  TXBSDoc bare;
  TXBSNode* node = bare.NodeNew("Obj");
  node->WriteInteger("FastID", 5);
  node->WriteFloat("RealLAngle", 0);
  auto empty = TFastener::Create(&ds);
  empty->LoadFromXBS(node);
  EXPECT_EQ(empty->HoleCount(), 0);
  EXPECT_EQ(empty->TriListsCount(), 0);
  // Without a definition the stored 0 is passed over, so the angle stays at its default and no
  // turn is left pending.
  EXPECT_DOUBLE_EQ(empty->RotationAngle(), HalfPi);
  EXPECT_DOUBLE_EQ(empty->NeedRotAngle(), 0);
}

// An object node of a sliding fastener stored at 100 with its current
// distance 130 and a movable triangle at (5, 2, 0).
TXBSNode* SlidingFastenerNode(TXBSDoc& doc, TDesigner3D& ds) {
  TXBSNode* node = doc.NodeNew("Obj");
  node->WriteInteger("FastID", 7);
  // The object node holds the current distance, and "LAngle" in the definition the one its
  // triangles are stored for. The difference is what Build must still apply.
  node->WriteFloat("RealLAngle", 130);
  node->NodeNew("FalvisType")->SetAsInteger(0);
  TXBSNode* def = node->NodeNew("F7");
  // With this datum mode the movable part slides along X by a distance, so the angle fields hold
  // lengths here.
  def->WriteInteger("DatumMode", fdmParallelFaces);
  def->WriteFloat("LAngle", 100);
  // The mesh is only a means to produce triangle bytes in the form that LoadTriData reads.
  auto mesh = TTriMesh::Create(&ds);
  AddTriangle(mesh.get(), {5, 2, 0});
  TMemoryStream data;
  mesh->SaveTriData(data);
  def->WriteData("TriData", data.Bytes().data(), data.Size());
  return node;
}

TEST_F(FastenerFiles, AStoredRestGeometryIsTurnedIntoPlaceAndWrittenBackAtRest) {
  TXBSDoc doc;
  TXBSNode* node = SlidingFastenerNode(doc, ds);
  TFastener* f = TFastener::CreateOwned(ds.Model());
  f->LoadFromXBS(node);
  // The definition names no first movable list, so the index is 0 and the one triangle list moves.
  EXPECT_EQ(f->FirstRotTriList(), 0);
  // 130 - 100 = 30 is still to be applied, which takes the vertex from x = 5 to 35.
  EXPECT_DOUBLE_EQ(f->NeedRotAngle(), 30);
  f->Build();
  ExpectVector(f->GetTriList(0)->Triangles(0)->Vertex1, {35, 2, 0});

  TXBSDoc out;
  TXBSNode* saved = out.NodeNew("Obj");
  f->SaveToXBS(saved);
  EXPECT_DOUBLE_EQ(saved->ReadFloat("RealLAngle"), 130);
  // Saving writes the triangles at rest but must leave the live object in its built position.
  ExpectVector(f->GetTriList(0)->Triangles(0)->Vertex1, {35, 2, 0});
  auto check = TTriMesh::Create(&ds);
  const TXBSNode* tri = saved->FindNode("F7")->FindNode("TriData");
  TMemoryStream data(tri->Data().data(), tri->Data().size());
  check->LoadTriData(data);
  // The stored vertex is back at 35 - 30 = 5. If 35 were written, the next reading and Build would
  // add 30 again and end at 65.
  ExpectVector(check->GetTriList(0)->Triangles(0)->Vertex1, {5, 2, 0});

  TFastener* again = TFastener::CreateOwned(ds.Model());
  again->LoadFromXBS(saved);
  again->Build();
  ExpectVector(again->GetTriList(0)->Triangles(0)->Vertex1, {35, 2, 0});
}

TEST_F(FastenerFiles, AFastenerSavedBeforeItsFirstBuildKeepsItsAngleAndGeometry) {
  // Copies go through a document right after reading, before any build.
  TXBSDoc doc;
  TFastener* f = TFastener::CreateOwned(ds.Model());
  f->LoadFromXBS(SlidingFastenerNode(doc, ds));
  TXBSDoc out;
  TXBSNode* saved = out.NodeNew("Obj");
  // The slide of 30 is still pending, so the triangles are already at rest and must be written as
  // they are. Taking the 30 off regardless would store x = -25.
  f->SaveToXBS(saved);
  EXPECT_DOUBLE_EQ(saved->ReadFloat("RealLAngle"), 130);
  ExpectVector(f->GetTriList(0)->Triangles(0)->Vertex1, {5, 2, 0});
  TFastener* copy = TFastener::CreateOwned(ds.Model());
  copy->LoadFromXBS(saved);
  copy->Build();
  ExpectVector(copy->GetTriList(0)->Triangles(0)->Vertex1, {35, 2, 0});
}

TEST_F(FastenerFiles, XmlFormKeepsTheFastenerAndReadsOldParameterElements) {
  TFastener* f = MakeFastener(ds.Model(), 44);
  f->SetDatumMode(fdmFaceFace);
  f->SetRotationAngle(1.0);
  // The triangle is turned by 1.0 - pi/2 before saving, so the XML form also has to store it at
  // rest.
  f->Build();
  TXml3D doc(&ds);
  doc.SaveModel(ds.Model());
  TXmlNode obj = doc.ModelNode().Nodes(0);
  // MakeFastener sets a type and parameters, but the XML form writes neither, so what is read back
  // below comes from the element added by hand.
  EXPECT_FALSE(obj.NodeByName("FalvisType"));
  EXPECT_NEAR(obj.ReadFloat("RealLAngle"), 1.0, 1e-6);
  TXmlNode def = obj.NodeByName("F44");
  ASSERT_TRUE(def);
  EXPECT_FALSE(def.NodeByName("ParData"));
  EXPECT_FALSE(def.NodeByName("FalvisType"));
  // An element "ParData" of older files becomes the parameter document.
  TXmlNode par = def.NodeNew("ParData");
  par.WriteFloat("HingeOffset", 4.5);
  par.WriteInteger("Top", 3);
  TXmlNode dir = par.NodeNew("Dir");
  dir.AttributeAdd("x", "1");
  dir.AttributeAdd("z", "-1");

  TDesigner3D ds2;
  TXml3D read(&ds2);
  TMemoryStream stream;
  doc.SaveToStream(stream);
  // Saving leaves the stream at its end, and reading has to start from the beginning.
  stream.SetPosition(0);
  read.LoadFromStream(stream);
  read.LoadModel(ds2.Model());
  auto* g = dynamic_cast<TFastener*>(ds2.Model()->Objects(0));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->HoleCount(), 2);
  EXPECT_EQ(g->TriListsCount(), 1);
  EXPECT_NEAR(g->RotationAngle(), 1.0, 1e-6);
  // The triangles are read at rest, so Build has to run before they can be compared with those of
  // f.
  g->Build();
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(g->GetTriList(0)->Triangles(0)->Vertex1[i], f->GetTriList(0)->Triangles(0)->Vertex1[i], 1e-5);
  ASSERT_NE(g->AdvParamData(), nullptr);
  EXPECT_EQ(g->AdvParamData()->Name(), "ParData");
  EXPECT_DOUBLE_EQ(g->AdvParamData()->ReadFloat("HingeOffset"), 4.5);
  EXPECT_EQ(g->AdvParamData()->ReadInteger("Top"), 3);
  const TXBSNode* v = g->AdvParamData()->FindNode("Dir");
  ASSERT_NE(v, nullptr);
  EXPECT_DOUBLE_EQ(v->ReadFloat("x"), 1);
  // The element had no y attribute, and the value reads as 0.
  EXPECT_DOUBLE_EQ(v->ReadFloat("y"), 0);
  EXPECT_DOUBLE_EQ(v->ReadFloat("z"), -1);
}

TEST_F(FastenerFiles, DamagedXmlTriangleDataIsIgnored) {
  TNativeXml xml;
  TXmlNode obj = xml.Root().NodeNew("Obj");
  obj.WriteInteger("FastID", 3);
  TXmlNode def = obj.NodeNew("F3");
  THole hole;
  hole.SetRadius(2);
  // A sound hole is placed beside the damaged triangles to show that only the damaged part is
  // dropped.
  hole.SaveToXml(def.NodeNew("Holes").NodeNew("Hole"));
  // A tagged stream whose first value is a string, not the list count.
  TMemoryStream bad;
  {
    TExStream s(&bad);
    s.WriteString("x");
  }
  XmlWriteBinary(def, "TriData", bad.Bytes().data(), bad.Bytes().size());
  auto f = TFastener::Create(&ds);
  // The failure has to be handled inside LoadFromXml: the caller sees no exception, and the hole
  // is still read.
  EXPECT_NO_THROW(f->LoadFromXml(obj));
  EXPECT_EQ(f->HoleCount(), 1);
  EXPECT_EQ(f->TriListsCount(), 0);
}

TEST_F(FastenerFiles, ParametersAndElements) {
  auto f = TFastener::Create(&ds);
  std::vector<std::string> list;
  // The result is false until there is at least one name: here without a parameter document, then
  // with an empty one, then with an "Elements" node that has no children.
  EXPECT_FALSE(f->FillElements(list));
  TXBSNode* params = f->GetParams();
  EXPECT_EQ(params->Name(), "ParData");
  // The document is created on the first request and handed out again afterwards, so the pointer
  // can be kept while nodes are added.
  EXPECT_EQ(f->GetParams(), params);
  EXPECT_FALSE(f->FillElements(list));
  TXBSNode* elements = params->NodeNew("Elements");
  EXPECT_FALSE(f->FillElements(list));
  elements->NodeNew("Elem")->SetAsString("Винт");
  elements->NodeNew("Elem")->SetAsString("Шкант");
  EXPECT_TRUE(f->FillElements(list));
  EXPECT_EQ(list, (std::vector<std::string>{"Винт", "Шкант"}));
  TXBSDoc other("Other");
  other.WriteInteger("Top", 2);
  // The content is taken over under the name "ParData", whatever the given document is called. The
  // pointers into the earlier document are not used from here on.
  f->SetAdvParamData(&other);
  EXPECT_EQ(f->AdvParamData()->Name(), "ParData");
  EXPECT_EQ(f->AdvParamData()->ReadInteger("Top"), 2);
  f->SetAdvParamData(nullptr);
  EXPECT_EQ(f->AdvParamData(), nullptr);
}

TEST(FastenerAssembly, MakeFromModelTakesTheFixedPartFirst) {
  TDesigner3D ds;
  TDesigner3D hardware;
  T3DObjectList* model = hardware.Model();
  TSolidBody* base = TSolidBody::CreateOwned(model);
  AddTriangle(base, {0, 0, 0});
  T3DObjectList* group = T3DObjectList::CreateOwned(model);
  // The group's shift applies to everything inside it, so the hole body at (5, 0, 0) ends up at
  // (5, 0, 10).
  group->Translate(0, 0, 10);
  TSolidBody* arm = TSolidBody::CreateOwned(group);
  AddTriangle(arm, {1, 0, 0});
  TFastenerHole* holeBody = TFastenerHole::CreateOwned(group);
  holeBody->Translate(5, 0, 0);
  holeBody->Hole().SetRadius(3);
  TSolidBody* hidden = TSolidBody::CreateOwned(model);
  AddTriangle(hidden, {100, 100, 100});
  // A hidden body must not be gathered. Its triangle at 100 would show both in the triangle count
  // and in the size.
  hidden->SetVisible(false);
  TFastener* nested = TFastener::CreateOwned(model);
  nested->SetName("Винт");
  THole* nestedHole = nested->AddHole();
  nestedHole->SetDirection({0, 0, 1});
  nestedHole->SetDepth(4);
  nested->Translate(-7, 0, 0);

  TFastener* f = TFastener::CreateOwned(ds.Model());
  f->MakeFromModel(model, nullptr);
  // No movable part: both indices at the end.
  EXPECT_EQ(f->TriListsCount(), 1) << "lists of one material are merged";
  // An index equal to the count means that nothing is movable, since no list lies at or beyond it.
  EXPECT_EQ(f->FirstRotTriList(), f->TriListsCount());
  EXPECT_EQ(f->HoleCount(), 2);
  EXPECT_EQ(f->FirstRotHole(), f->HoleCount());
  // One triangle comes from the base and one from the arm inside the group.
  EXPECT_EQ(f->GetTriList(0)->Count(), 2);
  ExpectVector(f->Holes()[0]->Position(), {5, 0, 10});
  ExpectVector(f->Holes()[1]->Position(), {-7, 0, 0});
  std::vector<std::string> elements;
  // The name of the nested fastener becomes an entry in the element list, while its hole joins the
  // holes of the new one.
  EXPECT_TRUE(f->FillElements(elements));
  EXPECT_EQ(elements, (std::vector<std::string>{"Винт"}));
  // The lower X comes from the nested hole at -7, whose radius was never set and adds no width.
  // The hole body, with radius 3 and the default depth of 10, spans x 2 to 8, y -3 to 3 and z 10
  // to 20.
  ExpectVector(f->SizeMin(), {-7, -3, 0});
  ExpectVector(f->SizeMax(), {8, 3, 20});
  EXPECT_GE(f->FastID(), 1);

  // The group as the movable part comes second.
  TList3D rotated;
  rotated.Add(group);
  TFastener* hinge = TFastener::CreateOwned(ds.Model());
  hinge->MakeFromModel(model, &rotated);
  // The lists of base and arm share a material but are not merged this time, because the boundary
  // between fixed and movable runs between them.
  EXPECT_EQ(hinge->FirstRotTriList(), 1);
  EXPECT_EQ(hinge->TriListsCount(), 2);
  EXPECT_EQ(hinge->FirstRotHole(), 1);
  // The order of the holes is reversed from the first assembly: the nested fastener is fixed, so
  // its hole comes before the one in the group.
  ExpectVector(hinge->Holes()[0]->Position(), {-7, 0, 0});
  ExpectVector(hinge->Holes()[1]->Position(), {5, 0, 10});

  // An empty model gives the empty box.
  TDesigner3D none;
  TFastener* empty = TFastener::CreateOwned(ds.Model());
  empty->MakeFromModel(none.Model(), nullptr);
  // The minimum lies above the maximum, which marks a box with nothing in it. This differs from
  // ReCalcGabarits on a new fastener, which gives the cube from -1 to 1.
  ExpectVector(empty->SizeMin(), {1, 1, 1});
  ExpectVector(empty->SizeMax(), {-1, -1, -1});
}

TEST(FastenerAssembly, IdentifiersOfALoopDifferAndAvoidThoseInUse) {
  TDesigner3D ds;
  std::set<int32_t> ids;
  for (int i = 0; i < 500; ++i) {
    TFastener* f = TFastener::CreateOwned(ds.Model());
    f->AddHole()->SetRadius(1);
    f->MakeFromHoles();
    EXPECT_GE(f->FastID(), 1);
    // A repeated identifier would not enlarge the set, so the size check after the loop reveals
    // any duplicate.
    ids.insert(f->FastID());
  }
  EXPECT_EQ(ids.size(), 500u) << "fasteners assembled in one tick get different identifiers";

  // The draws that a model's fastener or a definition of the document
  // already use are passed over.
  TRandomGenerator predict(2024);
  // Both generators use the same seed, so this one foretells the draws that NewFastID will make.
  // The three calls must keep their order and mirror its formula, where the added 1 keeps 0 from
  // being used.
  const int32_t first = 1 + predict.Random(2147483647);
  const int32_t second = 1 + predict.Random(2147483647);
  const int32_t third = 1 + predict.Random(2147483647);
  TDesigner3D other;
  TFastener::CreateOwned(other.Model())->SetFastID(first);
  TXBSDoc doc;
  // A definition is recognised by its node name alone, so an empty "F" node is enough to reserve
  // the number.
  doc.NodeNew("FurnList")->NodeNew("F" + std::to_string(second));
  TRandomGenerator generator(2024);
  // The first draw belongs to a fastener in the model and the second to a definition, so the third
  // is the first one free.
  EXPECT_EQ(TFastener::NewFastID(other.Model(), doc.FindNode("FurnList"), generator), third);
}

} // namespace
} // namespace orv
