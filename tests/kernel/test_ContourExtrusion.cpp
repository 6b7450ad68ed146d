/*
 * Builds extrusion bodies from 2D contours, a signed thickness and optional clip planes, and
 * checks the resulting triangles, edges, texture coordinates and saved forms. A test fills the
 * contour of a body in the designer's model, sets the thickness, calls Build where it needs
 * geometry, and then picks the side and face lists out of the mesh by type. Contour, thickness and
 * plane changes reach the triangles through the next Build. The outline tests also move the view
 * of a recording renderer and call UpdateZOrder, which adds view-dependent edges behind those that
 * Build made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BodyRoundTrip.h"
#include "CSGTestSupport.h"
#include "KernelTestObjects.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"
#include "platform/Random.h"

namespace orv {
namespace {

// An extrusion body with a fixed build accuracy, so that segment counts do
// not follow the size of the model.
class TFixedAccuracyExtrusion : public TExtrusionBody {
  ORV_OBJECT3D_CLASS(TFixedAccuracyExtrusion)

public:
  // Public so that a test can tighten it before Build; the quarter-disc test sets 0.1 for its
  // radius of 1.
  double Accuracy = 0.5;
  double ObjectAccuracy() const override { return Accuracy; }

protected:
  // Protected, so tests obtain bodies through CreateOwned, which ties them to a model.
  explicit TFixedAccuracyExtrusion(const TObject3DInit& init) : TExtrusionBody(init) {}
};
const TObject3DClass TFixedAccuracyExtrusion::ClassInfo{"TFixedAccuracyExtrusion", &TExtrusionBody::ClassInfo,
                                                        &TObject3DClass::New<TFixedAccuracyExtrusion>};

// Keeps the mesh's list order, which the tests rely on when they index faces[0] or follow the
// texture from side to side. The pointers are borrowed from the mesh.
template <class L> std::vector<L*> ListsOf(const TTriMesh* mesh) {
  std::vector<L*> result;
  for (int32_t i = 0; i < mesh->TriListsCount(); ++i)
    if (auto* list = dynamic_cast<L*>(mesh->TriLists(i))) result.push_back(list);
  return result;
}

int32_t CountOf(const std::vector<TExtrusionSide*>& sides) {
  int32_t n = 0;
  for (const TExtrusionSide* s : sides)
    n += s->Count();
  return n;
}

// The mean of the corners lies inside the triangle, so for a wall triangle it lies on the wall
// itself and tells which wall the triangle belongs to.
TVector3d Centroid(const T3DTriangle* t) {
  return (t->Vertex1 + t->Vertex2 + t->Vertex3) / 3;
}

// Compares x and y only. The margin of 1e-6 lets points on the border count as inside, which
// matters because the centroids of a hole's walls lie exactly on the hole's outline.
bool InRect(const TVector3d& p, double x1, double y1, double x2, double y2) {
  return p.x > x1 - 1e-6 && p.x < x2 + 1e-6 && p.y > y1 - 1e-6 && p.y < y2 + 1e-6;
}

class ExtrusionTest : public ::testing::Test {
protected:
  // The body is made in the fixture's model, so the tests hold a plain pointer and do not delete
  // it.
  TFixedAccuracyExtrusion* NewBody() { return TFixedAccuracyExtrusion::CreateOwned(ds.Model()); }
  TDesigner3D ds;
};

TEST_F(ExtrusionTest, RectangleWithAHoleGivesSidesFacesAndTextureRuns) {
  TExtrusionBody* body = NewBody();
  body->Contour()->AddRectangle(0, 0, 60, 40);
  // The second closed loop lies inside the first and becomes a hole; nothing marks it as one when
  // it is added.
  body->Contour()->AddRectangle(10, 10, 20, 30);
  body->SetThickness(-18);
  body->Build();

  const auto sides = ListsOf<TExtrusionSide>(body);
  // Eight contour lines give one rectangular wall each, and each wall is two triangles: 8 * 2 =
  // 16.
  EXPECT_EQ(CountOf(sides), 16);
  const auto faces = ListsOf<TExtrusionFace>(body);
  ASSERT_EQ(faces.size(), 2u);
  struct {
    const TExtrusionFace* face;
    double z;
    TVector3d normal;
  } expected[] = {{faces[0], -18, {0, 0, -1}}, {faces[1], 0, {0, 0, 1}}};
  for (const auto& e : expected) {
    // The outer area less the hole: 60 * 40 - 10 * 20 = 2200.
    EXPECT_NEAR(e.face->SurfaceArea(), 2200, 1e-6);
    for (int32_t i = 0; i < e.face->Count(); ++i) {
      const T3DTriangle* t = e.face->Triangles(i);
      EXPECT_NEAR(t->Vertex1.z, e.z, 1e-9);
      EXPECT_NEAR(t->Vertex2.z, e.z, 1e-9);
      EXPECT_NEAR(t->Vertex3.z, e.z, 1e-9);
      EXPECT_TRUE(SameVector(t->Normal, e.normal));
      // The normal is also worked out from the corners, so a triangle with a correct stored normal
      // but reversed corner order still fails.
      EXPECT_TRUE(SameVector(TriangleNormal(t->Vertex1, t->Vertex2, t->Vertex3), e.normal));
    }
  }
  EXPECT_NEAR(body->CalcRealHeight(), 18, 1e-9);

  // The texture's x runs along the outline and restarts at 0 for each loop: up to 2 * (60 + 40) =
  // 200 around the outside and 2 * (10 + 20) = 60 around the hole. The extreme start values make
  // sure the first corner replaces them.
  double outerMin = 1e9, outerMax = -1e9, holeMin = 1e9, holeMax = -1e9;
  for (const TExtrusionSide* side : sides)
    for (int32_t i = 0; i < side->Count(); ++i) {
      const T3DTriangle* t = side->Triangles(i);
      const bool hole = InRect(Centroid(t), 10, 10, 20, 30);
      double& lo = hole ? holeMin : outerMin;
      double& hi = hole ? holeMax : outerMax;
      for (const TVector2f& tc : {t->TexCoord1, t->TexCoord2, t->TexCoord3}) {
        lo = std::min(lo, double(tc.x));
        hi = std::max(hi, double(tc.x));
        // The texture's y is the height itself. Both -18 and 0 are exact in a float, so the
        // comparison needs no tolerance.
        EXPECT_TRUE(tc.y == -18 || tc.y == 0);
      }
      if (hole) {
        // Into the hole: towards its centre.
        const TVector3d toCentre = TVector3d{15, 20, Centroid(t).z} - Centroid(t);
        EXPECT_GT(t->Normal * toCentre, 0);
      } else {
        // The centre takes the z of the centroid, so the vector is horizontal and the sign of the
        // product depends on the wall's direction alone.
        const TVector3d fromCentre = Centroid(t) - TVector3d{30, 20, Centroid(t).z};
        EXPECT_GT(t->Normal * fromCentre, 0);
      }
    }
  EXPECT_NEAR(outerMin, 0, 1e-5);
  EXPECT_NEAR(outerMax, 200, 1e-4);
  EXPECT_NEAR(holeMin, 0, 1e-5);
  EXPECT_NEAR(holeMax, 60, 1e-4);
  // Four line edges per side element.
  EXPECT_EQ(body->EdgesCount(), 32);
}

TEST_F(ExtrusionTest, CircleSegmentsEdgesAndHoleNormals) {
  {
    TExtrusionBody* body = NewBody();
    body->Contour()->AddCircle(0, 0, 50);
    body->SetThickness(10);
    body->Build();
    const auto sides = ListsOf<TExtrusionSide>(body);
    ASSERT_EQ(sides.size(), 1u);
    // With the accuracy of 0.5 the circle is split into 22 segments, each a wall of two triangles.
    EXPECT_EQ(sides[0]->Count(), 44);
    ASSERT_EQ(body->EdgesCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
      const auto* edge = dynamic_cast<const T3DCircleEdge*>(body->EdgeList()->Edges(i));
      ASSERT_NE(edge, nullptr);
      EXPECT_EQ(edge->EdgeType(), T3DEdge::e3tCircle);
      EXPECT_DOUBLE_EQ(edge->Radius(), 50);
      // The edge is a closed polyline: 22 segments need 23 points, the last one closing the ring.
      EXPECT_EQ(edge->Count(), 23);
      EXPECT_DOUBLE_EQ(edge->Center().z, i == 0 ? 0 : 10);
    }
    for (int32_t i = 0; i < sides[0]->Count(); ++i) {
      const T3DTriangle* t = sides[0]->Triangles(i);
      const TVector3d c = Centroid(t);
      const TVector3d radial{c.x, c.y, 0};
      EXPECT_GT(t->Normal * radial, 0) << "outwards";
    }
    EXPECT_TRUE(body->HasArcsOrCircles());
  }
  {
    TExtrusionBody* body = NewBody();
    body->Contour()->AddRectangle(-100, -100, 100, 100);
    body->Contour()->AddCircle(0, 0, 50);
    body->SetThickness(10);
    body->Build();
    int32_t holeTriangles = 0;
    for (const TExtrusionSide* side : ListsOf<TExtrusionSide>(body))
      for (int32_t i = 0; i < side->Count(); ++i) {
        const T3DTriangle* t = side->Triangles(i);
        // The outer walls lie at x or y = ±100, so this box around the circle leaves just the
        // hole's triangles.
        if (!InRect(Centroid(t), -50, -50, 50, 50)) continue;
        ++holeTriangles;
        // Curved walls carry a normal per corner. The vector from the corner to the axis at the
        // same height is horizontal, and a positive product means the normal points into the hole,
        // out of the material.
        for (const auto& [v, n] : {std::pair{t->Vertex1, t->Normal1}, {t->Vertex2, t->Normal2}})
          EXPECT_GT(n * (TVector3d{0, 0, v.z} - v), 0) << "towards the centre";
      }
    EXPECT_EQ(holeTriangles, 44);
    // The hole in the face is the 22-sided polygon, not the true circle, so the area taken off is
    // that of 22 isosceles triangles with legs of 50.
    EXPECT_NEAR(ListsOf<TExtrusionFace>(body)[0]->SurfaceArea(),
                200 * 200 - 22 * 0.5 * 50 * 50 * std::sin(2 * std::numbers::pi / 22), 1e-6);
  }
}

TEST_F(ExtrusionTest, ArcsGetEndEdgesAndAtLeastFiveSegments) {
  TFixedAccuracyExtrusion* body = NewBody();
  body->Accuracy = 0.1;
  // A quarter disc of radius 1.
  body->Contour()->AddLine(0, 0, 1, 0);
  body->Contour()->AddArc({1, 0}, {0, 1}, {0, 0}, true);
  body->Contour()->AddLine(0, 1, 0, 0);
  body->SetThickness(2);
  body->Build();
  const auto sides = ListsOf<TExtrusionSide>(body);
  int32_t arcTriangles = 0;
  // A straight wall has two triangles, so a higher count singles out the arc.
  for (const TExtrusionSide* side : sides)
    if (side->Count() > 2) arcTriangles = side->Count();
  EXPECT_EQ(arcTriangles, 2 * 5);
  int32_t arcs = 0;
  for (int32_t i = 0; i < body->EdgesCount(); ++i)
    if (body->EdgeList()->Edges(i)->EdgeType() == T3DEdge::e3tArc) ++arcs;
  EXPECT_EQ(arcs, 2);
  // Two lines of four edges, two arcs and the arc's vertical end edge.
  EXPECT_EQ(body->EdgesCount(), 4 + 4 + 2 + 1);
}

TEST_F(ExtrusionTest, ATinyLineIsSkippedWithoutBreakingTheTextureChain) {
  TExtrusionBody* body = NewBody();
  T2DElemList* c = body->Contour();
  c->AddLine(0, 0, 100, 0);
  // This line is only 0.0005 long and gives no wall, yet its neighbours still have to meet in the
  // texture.
  c->AddLine(100, 0, 100, 0.0005);
  c->AddLine(100, 0.0005, 100, 50);
  c->AddLine(100, 50, 0, 50);
  c->AddLine(0, 50, 0, 0);
  body->SetThickness(5);
  body->Build();
  const auto sides = ListsOf<TExtrusionSide>(body);
  // Four of the five lines leave a wall, two triangles each.
  EXPECT_EQ(CountOf(sides), 8);
  double previousEnd = 0;
  for (const TExtrusionSide* side : sides) {
    // A side without triangles would leave lo at 1e9 and fail the comparison with the previous
    // end.
    if (side->Count() == 0) continue;
    double lo = 1e9, hi = -1e9;
    for (int32_t i = 0; i < side->Count(); ++i)
      for (const TVector2f& tc : {side->Triangles(i)->TexCoord1, side->Triangles(i)->TexCoord2})
        lo = std::min(lo, double(tc.x)), hi = std::max(hi, double(tc.x));
    // Each wall has to start where the one before it ended, for example 0 to 100 and then 100 to
    // about 150.
    EXPECT_NEAR(lo, previousEnd, 1e-4);
    previousEnd = hi;
  }
  EXPECT_NEAR(previousEnd, 300, 0.001);
}

TEST_F(ExtrusionTest, DegenerateInputGivesNothing) {
  TExtrusionBody* body = NewBody();
  body->Build();
  EXPECT_EQ(body->TriCount(), 0);
  EXPECT_EQ(body->CalcRealHeight(), 0);
  // Set to 1 beforehand, so the zeros below show that the call writes both limits even for an
  // empty body.
  double lo = 1, hi = 1;
  body->CalcZLimits(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  // An open chain is dropped by the ordering.
  body->Contour()->AddLine(0, 0, 10, 0);
  body->Contour()->AddLine(10, 0, 10, 10);
  body->Build();
  EXPECT_EQ(body->TriCount(), 0);
}

TEST_F(ExtrusionTest, SurroundBoxNeedsNoBuild) {
  TExtrusionBody* body = NewBody();
  body->Contour()->AddRectangle(-5, 2, 15, 12);
  body->SetThickness(-3);
  TVector3d min, max;
  ASSERT_TRUE(body->CalculateSurroundGabarits(min, max, CreateTranslationMatrix(1, 0, 0)));
  // The box comes from the contour, the thickness and the matrix: x from -5 + 1 to 15 + 1, and z
  // from -3 to 0 as the thickness is negative.
  EXPECT_TRUE(SameVector(min, {-4, 2, -3}));
  EXPECT_TRUE(SameVector(max, {16, 12, 0}));
  double w = 0, h = 0;
  body->ContourSize(w, h);
  EXPECT_DOUBLE_EQ(w, 20);
  EXPECT_DOUBLE_EQ(h, 10);
}

TEST_F(ExtrusionTest, SettingTheContourTakesTheListOver) {
  TExtrusionBody* body = NewBody();
  auto list = std::make_unique<T2DElemList>();
  list->AddRectangle(0, 0, 10, 10);
  // Taken before the move, after which the unique pointer is null and could not show that the body
  // kept the same object.
  T2DElemList* raw = list.get();
  body->SetContour(std::move(list));
  EXPECT_EQ(body->Contour(), raw);
  // Null stands for an empty contour; Contour() still returns a list afterwards.
  body->SetContour(nullptr);
  ASSERT_NE(body->Contour(), nullptr);
  EXPECT_EQ(body->Contour()->Count(), 0);
}

TEST_F(ExtrusionTest, ClipPlanesCutTheBodyAndFollowTheThickness) {
  TExtrusionBody* body = NewBody();
  body->Contour()->AddRectangle(0, 0, 80, 30);
  body->SetThickness(20);
  // The side the normal points to is kept, so this plane removes everything below z = 5 and leaves
  // 20 - 5 = 15.
  body->ClipPlanes().Add(PlaneFromPointNormal({0, 0, 1}, {0, 0, 5}));
  body->Build();
  EXPECT_NEAR(body->CalcRealHeight(), 15, 1e-6);
  double zMin = 0, zMax = 0;
  body->CalcZLimits(zMin, zMax);
  EXPECT_NEAR(zMin, 5, 1e-6);
  EXPECT_NEAR(zMax, 20, 1e-6);
  // The cut face closes the body at the plane, facing away from it.
  double cutArea = 0;
  for (int32_t l = 0; l < body->TriListsCount(); ++l) {
    const TTriangleList* list = body->TriLists(l);
    for (int32_t i = 0; i < list->Count(); ++i) {
      const T3DTriangle* t = list->Triangles(i);
      if (std::fabs(t->Vertex1.z - 5) < 1e-6 && std::fabs(t->Vertex2.z - 5) < 1e-6 &&
          std::fabs(t->Vertex3.z - 5) < 1e-6) {
        EXPECT_TRUE(SameVector(t->Normal, {0, 0, -1}));
        cutArea += TriangleArea(t->Vertex1, t->Vertex2, t->Vertex3);
      }
    }
  }
  EXPECT_NEAR(cutArea, 80 * 30, 1e-3);
  EXPECT_TRUE(body->TriLists(0)->AdvBoundary());

  // This normal looks down and keeps what lies below z = 12. Together the planes leave 5 to 12, a
  // height of 7.
  body->ClipPlanes().Add(PlaneFromPointNormal({0, 0, -1}, {0, 0, 12}));
  body->Build();
  EXPECT_NEAR(body->CalcRealHeight(), 7, 1e-6);

  body->SetThickness(24);
  // The argument is the change of thickness, 24 - 20 = 4. The plane facing down moves with the far
  // end from 12 to 16, the other stays at 5, and the height becomes 16 - 5 = 11.
  body->TransformClipPlanes(4);
  EXPECT_TRUE(SamePlane(body->ClipPlanes().GetItem(0), PlaneFromPointNormal({0, 0, 1}, {0, 0, 5})));
  EXPECT_TRUE(SamePlane(body->ClipPlanes().GetItem(1), PlaneFromPointNormal({0, 0, -1}, {0, 0, 16})));
  body->Build();
  EXPECT_NEAR(body->CalcRealHeight(), 11, 1e-6);

  // With a negative thickness the far end lies below: the planes facing up
  // move.
  body->SetThickness(-24);
  body->TransformClipPlanes(-1);
  EXPECT_TRUE(SamePlane(body->ClipPlanes().GetItem(0), PlaneFromPointNormal({0, 0, 1}, {0, 0, 4})));
  EXPECT_TRUE(SamePlane(body->ClipPlanes().GetItem(1), PlaneFromPointNormal({0, 0, -1}, {0, 0, 16})));
}

TEST_F(ExtrusionTest, PlanesAlongTheAxisCutNothingAndClippedBodiesHaveNoOutlines) {
  TExtrusionBody* plain = NewBody();
  plain->Contour()->AddRectangle(0, 0, 80, 30);
  plain->SetThickness(20);
  plain->Build();
  TExtrusionBody* body = NewBody();
  body->Contour()->AddRectangle(0, 0, 80, 30);
  body->SetThickness(20);
  // The normal is at right angles to the extrusion axis. Such a plane is ignored: the body keeps
  // its full width of 80 instead of being halved at x = 40.
  body->ClipPlanes().Add(PlaneFromPointNormal({1, 0, 0}, {40, 0, 0}));
  body->Build();
  EXPECT_EQ(body->TriCount(), plain->TriCount());
  EXPECT_NEAR(body->CalcRealHeight(), 20, 1e-9);
  TVector3d min, max;
  ASSERT_TRUE(body->CalculateGabarits(min, max, IdentityMatrix));
  EXPECT_TRUE(SameVector(min, {0, 0, 0}));
  EXPECT_TRUE(SameVector(max, {80, 30, 20}));

  TExtrusionBody* round = NewBody();
  round->Contour()->AddCircle(0, 0, 10);
  round->SetThickness(10);
  round->ClipPlanes().Add(PlaneFromPointNormal({0, 0, -1}, {0, 0, 6}));
  round->Build();
  EXPECT_FALSE(round->HasArcsOrCircles());
  EXPECT_NEAR(round->CalcRealHeight(), 6, 1e-6);
  const int32_t edges = round->EdgesCount();
  // On an unclipped round body this call may append outline edges; here the count must stay the
  // same.
  round->UpdateZOrder(IdentityMatrix);
  EXPECT_EQ(round->EdgesCount(), edges);
  for (int32_t i = 0; i < edges; ++i)
    EXPECT_FALSE(round->EdgeList()->Edges(i)->DynamicEdge());
}

// A clipped body is cut by the Boolean operator, whose inside tests cast
// random rays: what it builds must not follow what the process-wide
// generator went through before (other tests, other builds).
TEST_F(ExtrusionTest, ClippedBodyBuildsTheSameWhateverTheProcessDidBefore) {
  TExtrusionBody* body = TExtrusionBody::CreateOwned(ds.Model());
  body->Contour()->AddRectangle(0, 0, 80, 30);
  body->Contour()->AddCircle(40, 15, 5);
  body->SetThickness(-18.5);
  // Keeps the part below z = -4, so the cut also passes through the wall of the round hole.
  body->ClipPlanes().Add(PlaneFromPointNormal({0, 0, -1}, {0, 0, -4}));
  const auto corners = [&] {
    std::vector<double> out;
    for (int32_t l = 0; l < body->TriListsCount(); ++l)
      for (int32_t i = 0; i < body->TriLists(l)->Count(); ++i) {
        const T3DTriangle* t = body->TriLists(l)->Triangles(i);
        for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3})
          out.insert(out.end(), {v->x, v->y, v->z});
      }
    return out;
  };
  // Twice, so that the build accuracy sees the model's final size.
  body->Build();
  body->Build();
  const std::vector<double> first = corners();
  EXPECT_EQ(test::ClosedSurfaceFault({body}), "");
  for (uint32_t seed : {1u, 2u, 3u, 676u, 869u, 2089u, 2136u, 2364u}) {
    // The factor spreads the small seeds over the 32-bit range, wrapping on overflow. The draws
    // that follow also shift the generator's position, for example by 676 % 7 = 4.
    GlobalRandom().SetSeed(seed * 2654435761u);
    for (uint32_t k = 0; k < seed % 7; ++k)
      GlobalRandom().RandomFloat();
    body->Build();
    // Compared without tolerance: the order of the triangles and every coordinate have to repeat
    // exactly.
    ASSERT_EQ(corners(), first) << seed;
  }
}

TEST_F(ExtrusionTest, RoundTripsKeepContourThicknessAndPlanes) {
  TExtrusionBody* body = TExtrusionBody::CreateOwned(ds.Model());
  body->SetMaterialName("Oak");
  body->Contour()->AddRectangle(0, 0, 80, 30);
  body->Contour()->AddCircle(40, 15, 5);
  body->SetThickness(-18.5);
  body->ClipPlanes().Add(PlaneFromPointNormal({0, 0, -1}, {0, 0, -4}));
  for (TExtrusionBody* copy : {test::XBSRoundTrip(body, ds), test::XmlRoundTrip(body, ds)}) {
    EXPECT_EQ(copy->Thickness(), -18.5);
    // Four lines of the rectangle and one circle.
    EXPECT_EQ(copy->Contour()->Count(), 5);
    ASSERT_EQ(copy->ClipPlanes().Count(), 1);
    EXPECT_TRUE(SamePlane(copy->ClipPlanes().GetItem(0), body->ClipPlanes().GetItem(0)));
    EXPECT_EQ(copy->MaterialName(), "Oak");
    EXPECT_EQ(copy->TriCount(), 0) << "loading does not build";
    test::ExpectSameBuild(body, copy);
  }

  // A thickness of 0 survives both forms; XML writes it since it is not the
  // reader's default, and leaves out the default itself.
  body->SetThickness(0);
  EXPECT_EQ(test::XBSRoundTrip(body, ds)->Thickness(), 0);
  EXPECT_EQ(test::XmlRoundTrip(body, ds)->Thickness(), 0);
  body->SetThickness(16);
  TNativeXml xml;
  xml.SetWriteOnDefault(false);
  body->SaveToXml(xml.Root());
  // 16 is the reader's default, so with default writing off the node is left out.
  EXPECT_FALSE(xml.Root().NodeByName("Thickness"));
  TExtrusionBody* read = TExtrusionBody::CreateOwned(ds.Model());
  // This circle and plane are there to be discarded; if loading appended to them, the counts below
  // would be 6 and 2.
  read->Contour()->AddCircle(0, 0, 1);
  read->ClipPlanes().Add(PlaneFromPointNormal({0, 0, 1}, {0, 0, 1}));
  read->LoadFromXml(xml.Root());
  EXPECT_EQ(read->Thickness(), 16);
  EXPECT_EQ(read->Contour()->Count(), 5) << "cleared before reading";
  EXPECT_EQ(read->ClipPlanes().Count(), 1);
  // Missing nodes leave the lists empty; a missing thickness reads as 16.
  TXBSDoc empty;
  read->LoadFromXBS(empty.NodeNew("Obj"));
  EXPECT_EQ(read->Thickness(), 16);
  EXPECT_EQ(read->Contour()->Count(), 0);
  EXPECT_EQ(read->ClipPlanes().Count(), 0);
}

TEST(ExtrusionOutlines, CurvedSidesGetDynamicOutlinesForTheView) {
  // Declared before the designer that uses it, so it is destroyed after it.
  test::TRecordingRenderer rd;
  TDesigner3D ds(&rd);
  if (ds.Camera()) ds.SetPerspective(false);
  TExtrusionBody* body = TExtrusionBody::CreateOwned(ds.Model());
  body->Contour()->AddCircle(0, 0, 10);
  body->SetThickness(4);
  body->Build();
  const int32_t built = body->EdgesCount();

  rd.SetViewDir({1, 0, 0});
  body->UpdateZOrder(IdentityMatrix);
  // Seen along x, the cylinder turns away from the view at y = 10 and y = -10, which gives two
  // upright lines as long as the thickness.
  ASSERT_EQ(body->EdgesCount(), built + 2);
  for (int32_t i = built; i < built + 2; ++i) {
    const T3DEdge* e = body->EdgeList()->Edges(i);
    EXPECT_TRUE(e->DynamicEdge());
    EXPECT_NEAR(std::fabs(e->Vertices(0).y), 10, 1e-9);
    EXPECT_NEAR(e->Vertices(0).x, 0, 1e-9);
    EXPECT_NEAR(e->Vertices(1).z - e->Vertices(0).z, 4, 1e-9);
  }
  // A view change replaces them.
  body->UpdateZOrder(IdentityMatrix);
  EXPECT_EQ(body->EdgesCount(), built + 2);
  // Looking along the axis: none.
  rd.SetViewDir({0, 0, -1});
  body->UpdateZOrder(IdentityMatrix);
  EXPECT_EQ(body->EdgesCount(), built);
}

TEST(ExtrusionOutlines, PerspectiveViewsTouchTheCircleFromTheEye) {
  test::TRecordingRenderer rd;
  TDesigner3D ds(&rd);
  ASSERT_NE(ds.Camera(), nullptr);
  ds.SetPerspective(true);
  TExtrusionBody* body = TExtrusionBody::CreateOwned(ds.Model());
  body->Contour()->AddCircle(0, 0, 10);
  // A quarter disc about (50, 0): of its arc's two tangent points seen from
  // the eye only one lies on the arc.
  body->Contour()->AddLine(50, 0, 60, 0);
  body->Contour()->AddArc({60, 0}, {50, 10}, {50, 0}, true);
  body->Contour()->AddLine(50, 10, 50, 0);
  body->SetThickness(4);
  body->Build();
  const int32_t built = body->EdgesCount();
  // Only the eye's x and y decide where the outlines lie, because the walls are upright; the
  // height of 50 plays no part.
  rd.SetViewPos({100, 0, 50});
  body->UpdateZOrder(IdentityMatrix);
  ASSERT_EQ(body->EdgesCount(), built + 3);
  // A tangent from distance d touches a circle of radius r at the angle acos(r / d) from the line
  // to the eye. Here that is acos(10 / 100), so the points are at x = 1, y = about ±9.95.
  const double c = std::acos(0.1);
  for (int32_t i = built; i < built + 2; ++i) {
    const TVector3d p = body->EdgeList()->Edges(i)->Vertices(0);
    EXPECT_NEAR(p.x, 10 * std::cos(c), 1e-9);
    EXPECT_NEAR(std::fabs(p.y), 10 * std::sin(c), 1e-9);
  }
  // The arc's centre is 50 from the eye, so the angle is acos(10 / 50), about 78 degrees. The arc
  // spans 0 to 90 degrees, so the point at -78 falls off it.
  const double a = std::acos(0.2);
  const TVector3d p = body->EdgeList()->Edges(built + 2)->Vertices(0);
  EXPECT_NEAR(p.x, 50 + 10.001 * std::cos(a), 1e-9);
  EXPECT_NEAR(p.y, 10.001 * std::sin(a), 1e-9);
  // Inside the circle the eye sees no outline.
  rd.SetViewPos({1, 0, 50});
  body->UpdateZOrder(IdentityMatrix);
  EXPECT_EQ(body->EdgesCount(), built);
}

TEST(ExtrusionTexture, StretchedSideAndFaceFollowTheBody) {
  TDesigner3D ds;
  TMaterial* mt = ds.MtList()->AddMaterial("Oak");
  mt->SetStretch(true);
  TExtrusionBody* body = TExtrusionBody::CreateOwned(ds.Model());
  body->SetMaterial(mt);
  body->Contour()->AddRectangle(0, 0, 100, 50);
  body->SetThickness(16);
  body->Build();
  const TExtrusionSide* side = ListsOf<TExtrusionSide>(body)[0];
  // Half the outline's length across, the thickness down.
  EXPECT_NEAR(side->TextureMatrix().Matrix.M[0][0], 1.0 / 150, 1e-12);
  EXPECT_NEAR(side->TextureMatrix().Matrix.M[1][1], -1.0 / 16, 1e-12);
  const TExtrusionFace* face = ListsOf<TExtrusionFace>(body)[0];
  EXPECT_NEAR(face->TextureMatrix().Matrix.M[0][0], 1.0 / 100, 1e-12);
  EXPECT_NEAR(face->TextureMatrix().Matrix.M[1][1], -1.0 / 50, 1e-12);
}

} // namespace
} // namespace orv
