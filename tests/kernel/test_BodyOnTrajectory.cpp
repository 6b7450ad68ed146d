/*
 * Builds rotation bodies, trajectory sweeps and spheres from small 2D element lists and checks the
 * resulting meshes against figures worked out by hand. Most tests take the same path: fill the
 * contour or path list, call Build, then inspect the triangle lists, the edges or the box. The
 * kind of triangle list tells the parts of a sweep apart: plugs are the end caps, sides the swept
 * surface. Further tests call ExtractChain and MakeTrajectory directly, to pin down how elements
 * are ordered and which paths are refused. The last test sends each body through XBS and XML and
 * compares the builds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BodyRoundTrip.h"
#include "KernelTestObjects.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

constexpr double Pi = std::numbers::pi;

// Picks the lists by their dynamic type and keeps the mesh's order, which the sweep test needs
// when it takes the first plug for the beginning and the second for the end.
template <class L> std::vector<L*> ListsOf(const TTriMesh* mesh) {
  std::vector<L*> result;
  for (int32_t i = 0; i < mesh->TriListsCount(); ++i)
    if (auto* list = dynamic_cast<L*>(mesh->TriLists(i))) result.push_back(list);
  return result;
}

// The profile's x becomes the distance from the axis and its y the height, so x from -50 to 0 and
// y from 0 to 100 give radius 50 and z from 0 to 100.
TEST(RotationBody, RectangleProfileGivesACylinderWithoutCaps) {
  TDesigner3D ds;
  T2DRotationBody* body = T2DRotationBody::CreateOwned(ds.Model());
  body->Contour2D().AddRectangle(-50, 0, 0, 100);
  EXPECT_TRUE(body->FullAngle());
  body->Build();

  EXPECT_TRUE(ListsOf<TTrajectoryPlug>(body).empty());
  const auto sides = ListsOf<TTrajectorySide>(body);
  ASSERT_EQ(sides.size(), 1u);
  int32_t mantle = 0;
  for (int32_t i = 0; i < sides[0]->Count(); ++i) {
    const T3DTriangle* t = sides[0]->Triangles(i);
    // The discs come from the profile's two horizontal sides and lie in the same list as the
    // mantle, so only their normals along z tell them apart.
    if (std::fabs(t->Normal.z) > 0.999) continue; // the discs at the ends
    ++mantle;
    for (const TVector3d& v : {t->Vertex1, t->Vertex2, t->Vertex3}) {
      EXPECT_NEAR(std::hypot(v.x, v.y), 50, 1e-9);
      EXPECT_TRUE(std::fabs(v.z) < 1e-9 || std::fabs(v.z - 100) < 1e-9);
    }
    // The triangle's centre without its z points away from the axis, so a positive product with
    // the normal means that the mantle faces outwards.
    const TVector3d c = (t->Vertex1 + t->Vertex2 + t->Vertex3) / 3;
    const TVector3d radial{c.x, c.y, 0};
    EXPECT_GT(t->Normal * radial, 0);
  }
  // The full turn has 36 steps of 10°, each with one quad of two triangles on the mantle.
  EXPECT_EQ(mantle, 36 * 2);
  TVector3d min, max;
  ASSERT_TRUE(body->CalculateGabarits(min, max, IdentityMatrix));
  EXPECT_TRUE(SameVector(min, {-50, -50, 0}));
  EXPECT_TRUE(SameVector(max, {50, 50, 100}));

  // Section outlines every 60°: the outline of the rectangle at seven turn
  // angles (the last repeats the first), each as four lines.
  int32_t sectionLines = 0;
  for (int32_t i = 0; i < body->EdgesCount(); ++i) {
    const T3DEdge* e = body->EdgeList()->Edges(i);
    if (e->EdgeType() != T3DEdge::e3tLine || e->Count() != 2) continue;
    const TVector3d a = e->Vertices(0), b = e->Vertices(1);
    const double angleA = std::atan2(a.y, a.x), angleB = std::atan2(b.y, b.x);
    // A line lies in a plane through the axis when both ends have the same turn angle. An end on
    // the axis has no usable angle and is accepted as it is; the remainder makes angles such as -π
    // and π count as equal.
    const bool inSectionPlane = std::hypot(a.x, a.y) < 1e-9 || std::hypot(b.x, b.y) < 1e-9 ||
                                std::fabs(std::remainder(angleA - angleB, 2 * Pi)) < 1e-9;
    if (inSectionPlane) ++sectionLines;
  }
  EXPECT_EQ(sectionLines, 7 * 4);

  // A start angle of π still counts as the full turn, while π/2 does not; FullAngle answers
  // without a new build.
  body->SetStartAngle(Pi);
  EXPECT_TRUE(body->FullAngle());
  body->Build();
  EXPECT_TRUE(ListsOf<TTrajectoryPlug>(body).empty());
  body->SetStartAngle(Pi / 2);
  EXPECT_FALSE(body->FullAngle());
}

TEST(RotationBody, ProfileWithoutAClosedChainKeepsTheBody) {
  TDesigner3D ds;
  T2DRotationBody* body = T2DRotationBody::CreateOwned(ds.Model());
  // An open chain before the closed one is passed over.
  body->Contour2D().AddLine(-30, 0, -20, 5);
  body->Contour2D().AddRectangle(-10, 0, 0, 10);
  body->Build();
  // Five points for a rectangle of four corners: the closed outline comes back to its first point.
  // The open line would have given fewer.
  EXPECT_EQ(body->ContourPoints().Count(), 5);
  const int32_t built = body->TriCount();
  // Without triangles here, the comparison after the failed build would prove nothing.
  ASSERT_GT(built, 0);
  body->Contour2D().Clear();
  body->Contour2D().AddLine(-10, 0, 0, 10);
  // With no closed chain in the profile, Build leaves the earlier triangles in place instead of
  // emptying the mesh.
  body->Build();
  EXPECT_EQ(body->TriCount(), built);
}

TEST(RotationBody, ProfileIsDrawnOnBothSidesInALineView) {
  // Declared before the designer that holds its address, so it is destroyed after it.
  test::TRecordingRenderer rd;
  TDesigner3D ds(&rd);
  T2DRotationBody* body = T2DRotationBody::CreateOwned(ds.Model());
  body->Contour2D().AddRectangle(-10, 0, 0, 10);
  body->Build();
  rd.SetMode(rmLines);
  rd.SetViewDir({1, 0, 0});
  rd.Calls.clear();
  body->DoDraw(&rd);
  // The body has no name, hence the bare "mesh ". Each outline is four sides as point pairs, 8
  // points. The second placement is pushed before the first is popped, so it applies on top of it.
  const std::vector<std::string> expected{"mesh ",   "push matrix", "lines 8",   "push matrix",
                                          "lines 8", "pop matrix",  "pop matrix"};
  EXPECT_EQ(rd.Calls, expected);
  // Looking along the axis: the mesh only.
  rd.SetViewDir({0, 0, 1});
  rd.Calls.clear();
  body->DoDraw(&rd);
  EXPECT_EQ(rd.Calls, std::vector<std::string>{"mesh "});
}

class TrajectoryTest : public ::testing::Test {
protected:
  // The section is a 10 by 10 square centred on the path: perimeter 40, area 100, reaching 5 to
  // each side.
  T2DTrajectoryBody* NewBody() {
    T2DTrajectoryBody* body = T2DTrajectoryBody::CreateOwned(ds.Model());
    body->Contour2D().AddRectangle(-5, -5, 5, 5);
    return body;
  }
  TDesigner3D ds;
};

TEST_F(TrajectoryTest, OpenLGetsCapsAMitredCornerAndPathTexture) {
  T2DTrajectoryBody* body = NewBody();
  body->Trajectory2D().AddLine(0, 0, 100, 0);
  body->Trajectory2D().AddLine(100, 0, 100, 50);
  body->Build();

  const auto plugs = ListsOf<TTrajectoryPlug>(body);
  ASSERT_EQ(plugs.size(), 2u);
  EXPECT_EQ(plugs[0]->PlugType(), tplBegin);
  EXPECT_EQ(plugs[1]->PlugType(), tplEnd);
  for (int32_t i = 0; i < plugs[0]->Count(); ++i)
    EXPECT_TRUE(SameVector(plugs[0]->Triangles(i)->Normal, {-1, 0, 0}));
  for (int32_t i = 0; i < plugs[1]->Count(); ++i)
    EXPECT_TRUE(SameVector(plugs[1]->Triangles(i)->Normal, {0, 1, 0}));
  EXPECT_NEAR(plugs[0]->SurfaceArea(), 100, 1e-6);

  ASSERT_EQ(body->TrajectoryScale().Count(), 3);
  // At the right-angled corner the section stands across the bisector, 45° from either leg, so its
  // width grows by 1 / cos 45°, about 1.414, to keep both legs 10 wide. The height stays unscaled.
  EXPECT_NEAR(body->TrajectoryScale().GetItem(1).x, 1 / std::cos(Pi / 4), 1e-6);
  EXPECT_FLOAT_EQ(body->TrajectoryScale().GetItem(1).y, 1);
  EXPECT_TRUE(SameVector(body->TrajectoryDirections().GetItem(1), {std::sqrt(0.5), std::sqrt(0.5), 0}));

  const auto sides = ListsOf<TTrajectorySide>(body);
  ASSERT_EQ(sides.size(), 1u);
  // Two path segments, four sides of the square, two triangles for each quad: 16.
  EXPECT_EQ(sides[0]->Count(), 2 * 4 * 2);
  float vMin = 1e9, vMax = -1e9;
  double xMax = -1e9;
  for (int32_t i = 0; i < sides[0]->Count(); ++i) {
    const T3DTriangle* t = sides[0]->Triangles(i);
    for (const TVector2f& tc : {t->TexCoord1, t->TexCoord2, t->TexCoord3}) {
      vMin = std::min(vMin, tc.y);
      vMax = std::max(vMax, tc.y);
    }
    for (const TVector3d& v : {t->Vertex1, t->Vertex2, t->Vertex3})
      xMax = std::max(xMax, v.x);
  }
  EXPECT_FLOAT_EQ(vMin, 0);
  // The texture's y runs along the path in model units: 100 for the first leg plus 50 for the
  // second.
  EXPECT_FLOAT_EQ(vMax, 150);
  EXPECT_NEAR(xMax, 105, 1e-9); // the outer corner of the mitre
  EXPECT_DOUBLE_EQ(body->TrajectoryLength(), 150);
  EXPECT_DOUBLE_EQ(body->ContourLength(), 40);

  // The build works on copies: the body's own lists stay, and a second
  // build gives the same body.
  EXPECT_EQ(body->Trajectory2D().Count(), 2);
  EXPECT_EQ(body->Contour2D().Count(), 4);
  const int32_t triangles = body->TriCount(), edges = body->EdgesCount();
  body->Build();
  EXPECT_EQ(body->TriCount(), triangles);
  EXPECT_EQ(body->EdgesCount(), edges);
}

TEST_F(TrajectoryTest, TwoPathChainsGiveTwoSweepsInOneMesh) {
  T2DTrajectoryBody* body = NewBody();
  body->Trajectory2D().AddLine(0, 0, 100, 0);
  body->Trajectory2D().AddLine(0, 100, 50, 100);
  body->Build();
  EXPECT_EQ(ListsOf<TTrajectoryPlug>(body).size(), 4u);
  EXPECT_EQ(ListsOf<TTrajectorySide>(body).size(), 2u);
  TVector3d min, max;
  ASSERT_TRUE(body->CalculateGabarits(min, max, IdentityMatrix));
  // The second path runs at y = 100 and the section adds 5.
  EXPECT_NEAR(max.y, 105, 1e-9);
}

// A closed path has no ends to cap, and its joints are smooth, so no section along it is marked as
// an edge.
TEST_F(TrajectoryTest, CircleRingHasNoCapsAndNoSectionEdges) {
  T2DTrajectoryBody* body = NewBody();
  body->Trajectory2D().AddCircle(0, 0, 100);
  body->Build();
  EXPECT_TRUE(ListsOf<TTrajectoryPlug>(body).empty());
  EXPECT_TRUE(body->TrajectoryClosed());
  for (bool edge : body->TrajectoryEdge())
    EXPECT_FALSE(edge);
  EXPECT_GT(body->TriCount(), 0);
}

TEST_F(TrajectoryTest, PathChainErrorsAndChainsWithoutPoints) {
  T2DTrajectoryBody* body = NewBody();
  T2DElemList path;
  path.AddCircle(0, 0, 10);
  path.AddLine(10, 0, 20, 0);
  // Caught by hand because the message is checked too; another type of exception would leave the
  // test and fail it.
  try {
    body->MakeTrajectory(path, 0);
    FAIL() << "no error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Incorrect contour");
  }
  T2DElemList ending;
  ending.AddLine(10, 0, 20, 0);
  // An ellipse cannot continue a chain, just as a line cannot continue the circle above.
  ending.Add(std::make_unique<T2DEllipse>(T2DPoint{0, 0}, 5, 3, 0));
  EXPECT_THROW(body->MakeTrajectory(ending, 0), E3DError);

  // A closed path that turns straight back on itself at its joint.
  T2DElemList back;
  back.AddLine(0, 0, 100, 0);
  back.AddLine(100, 0, 0, 0);
  try {
    body->MakeTrajectory(back, 0);
    FAIL() << "no error";
  } catch (const E3DError& e) {
    // The text says that the neighbouring normals of the point are opposite in sign.
    EXPECT_STREQ(e.what(), "Соседние нормали точки противоположны по знаку");
  }

  // A lone ellipse as a path gives no points and no sweep.
  body->Trajectory2D().Add(std::make_unique<T2DEllipse>(T2DPoint{0, 0}, 50, 30, 0));
  body->Build();
  EXPECT_EQ(body->TriCount(), 0);
  EXPECT_EQ(body->Trajectory().Count(), 0);
}

TEST(ExtractChain, OrdersReversesAndDropsOpenChainsWhenClosedIsAsked) {
  T2DElemList list;
  list.AddLine(10, 0, 20, 0);
  list.AddLine(10, 0, 0, 0);                    // meets the start backwards
  list.AddLine(30, 0, 20, 0);                   // meets the end by its second point
  list.AddArc({30, 0}, {40, 0}, {35, 0}, true); // continues the end
  list.AddLine(100, 100, 110, 100);             // another chain
  auto chain = T2DTrajectoryBody::ExtractChain(list, false);
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->Count(), 4);
  // The chain grows at both ends from the list's first element. That line, 10 to 20, ends up
  // second: the next one is reversed to 0 to 10 and put before it, the third reversed to 20 to 30
  // and put after it, and the arc follows.
  const double xs[][2] = {{0, 10}, {10, 20}, {20, 30}, {30, 40}};
  for (int i = 0; i < 4; ++i) {
    const T2DElement* e = chain->Objects(i);
    const T2DPoint p1 = e->IsLine() ? e->AsLine().Pos1 : e->AsArc().Pos1;
    const T2DPoint p2 = e->IsLine() ? e->AsLine().Pos2 : e->AsArc().Pos2;
    EXPECT_NEAR(p1.x, xs[i][0], 1e-12) << i;
    EXPECT_NEAR(p2.x, xs[i][1], 1e-12) << i;
  }
  // ExtractChain takes the elements it uses out of the list, so of five one is left. Asking for a
  // closed chain then removes that open line as well and returns null.
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(T2DTrajectoryBody::ExtractChain(list, true), nullptr);
  EXPECT_EQ(list.Count(), 0);

  T2DElemList shapes;
  shapes.AddCircle(0, 0, 5);
  shapes.AddRectangle(0, 0, 10, 10);
  auto circle = T2DTrajectoryBody::ExtractChain(shapes, true);
  ASSERT_NE(circle, nullptr);
  EXPECT_TRUE(circle->First()->IsCircle());
  // The circle is a closed chain by itself and has left the list, so the second call reaches the
  // rectangle.
  auto rect = T2DTrajectoryBody::ExtractChain(shapes, true);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->Count(), 4);
}

TEST(Sphere, RadiusGivesTheBoxAndZeroGivesNoTriangles) {
  TDesigner3D ds;
  TSphere3D* sphere = TSphere3D::CreateOwned(ds.Model());
  sphere->SetRadius(40);
  sphere->Build();
  // The count that 36 slices by 18 bands give: 16 bands of quads and a single triangle per slice
  // at each pole, 36 * (16 * 2 + 2).
  EXPECT_EQ(sphere->TriCount(), 1224);
  TVector3d min, max;
  ASSERT_TRUE(sphere->CalculateGabarits(min, max, IdentityMatrix));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(min[i], -40, 0.001);
    EXPECT_NEAR(max[i], 40, 0.001);
  }
  sphere->SetRadius(0);
  sphere->Build();
  // Unlike a rotation body without a closed profile, a sphere of radius zero loses its earlier
  // triangles on Build.
  EXPECT_EQ(sphere->TriCount(), 0);
}

TEST(SweptBodies, RoundTripsKeepTheirElementLists) {
  TDesigner3D ds;
  T2DRotationBody* rotation = T2DRotationBody::CreateOwned(ds.Model());
  rotation->SetMaterialName("Oak");
  rotation->Contour2D().AddRectangle(-30, 0, -10, 40);
  rotation->Contour2D().AddArc({-10, 0}, {-30, 0}, {-20, 0}, false);
  // Both copies are made before the loop body first runs, so neither round trip sees a built
  // original.
  for (T2DRotationBody* copy : {test::XBSRoundTrip(rotation, ds), test::XmlRoundTrip(rotation, ds)}) {
    EXPECT_EQ(copy->Contour2D().Count(), 5);
    // Loading restores the element lists but builds nothing; ExpectSameBuild does that for both
    // bodies.
    EXPECT_EQ(copy->TriCount(), 0);
    test::ExpectSameBuild(rotation, copy);
  }

  T2DTrajectoryBody* sweep = T2DTrajectoryBody::CreateOwned(ds.Model());
  sweep->SetMaterialName("Oak");
  sweep->Contour2D().AddCircle(0, 0, 4);
  sweep->Trajectory2D().AddLine(0, 0, 100, 0);
  sweep->Trajectory2D().AddArc({100, 0}, {100, 40}, {100, 20}, true);
  for (T2DTrajectoryBody* copy : {test::XBSRoundTrip(sweep, ds), test::XmlRoundTrip(sweep, ds)}) {
    EXPECT_EQ(copy->Contour2D().Count(), 1);
    EXPECT_EQ(copy->Trajectory2D().Count(), 2);
    test::ExpectSameBuild(sweep, copy);
  }

  TSphere3D* sphere = TSphere3D::CreateOwned(ds.Model());
  sphere->SetMaterialName("Oak");
  sphere->SetRadius(12.5);
  for (TSphere3D* copy : {test::XBSRoundTrip(sphere, ds), test::XmlRoundTrip(sphere, ds)}) {
    // 12.5 is exact in binary and in decimal text, so the comparison needs no tolerance.
    EXPECT_EQ(copy->Radius(), 12.5);
    test::ExpectSameBuild(sphere, copy);
  }
  // Zero is the radius that XML leaves out when defaults are not written, whereas XBS stores the
  // node regardless.
  sphere->SetRadius(0);
  TNativeXml xml;
  xml.SetWriteOnDefault(false);
  sphere->SaveToXml(xml.Root());
  EXPECT_FALSE(xml.Root().NodeByName("Radius"));
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Obj");
  sphere->SaveToXBS(node);
  EXPECT_NE(node->FindNode("Radius"), nullptr);
}

} // namespace
} // namespace orv
