/*
 * Drives TPyramid3D through its extents, Build and both storage formats, and checks the mesh,
 * edges and bounds that result. The first test takes one object through a negative and then a
 * positive depth, so the second Build must replace the first one's triangles and edges. The others
 * save a pyramid, read it into another and compare extents; reading an XBS node creates no
 * triangles by itself.
 */
#include <gtest/gtest.h>

#include "BodyRoundTrip.h"
#include "kernel/GeomObjects3D.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

TEST(Pyramid, ApexBaseAndEdgesFollowTheSignOfDepth) {
  TDesigner3D ds;
  TPyramid3D* p = TPyramid3D::CreateOwned(ds.Model());
  // The base faces away from the apex: at depth -30 the apex lies below it and the normal is +z,
  // at depth 50 it is -z.
  struct Case {
    double depth;
    double baseNormalZ;
  } cases[] = {{-30, 1}, {50, -1}};
  for (const Case& c : cases) {
    p->SetWidth(120);
    p->SetHeight(80);
    p->SetDepth(c.depth);
    p->Build();
    ASSERT_EQ(p->TriCount(), 6);
    const TTriangleList* list = p->TriLists(0);
    for (int32_t i = 0; i < 2; ++i) {
      const T3DTriangle* t = list->Triangles(i);
      EXPECT_TRUE(SameVector(t->Normal, {0, 0, c.baseNormalZ})) << c.depth;
      EXPECT_TRUE(SameVector(t->Normal1, t->Normal));
      EXPECT_DOUBLE_EQ(t->Vertex1.z, 0);
    }
    // The sides face away from the pyramid's inside.
    const TVector3d inside{0, 0, c.depth / 4};
    // A normal points outward when its product with the vector from an inner point to the face is
    // positive. For depth -30 the inner point is (0, 0, -7.5), a quarter of the way to the apex.
    for (int32_t i = 2; i < 6; ++i) {
      const T3DTriangle* t = list->Triangles(i);
      EXPECT_TRUE(SameVector(t->Vertex3, {0, 0, c.depth}));
      EXPECT_TRUE(t->Edge12 && t->Edge23 && t->Edge31);
      EXPECT_GT(t->Normal * (t->Vertex1 - inside), 0) << c.depth << " side " << i;
    }
    ASSERT_EQ(p->EdgesCount(), 8);
    for (int32_t i = 0; i < 8; ++i)
      EXPECT_EQ(p->EdgeList()->Edges(i)->EdgeType(), T3DEdge::e3tLine);
    for (int32_t i = 4; i < 8; ++i)
      EXPECT_TRUE(SameVector(p->EdgeList()->Edges(i)->Last(), {0, 0, c.depth}));
    TVector3d min, max;
    ASSERT_TRUE(p->CalculateGabarits(min, max, IdentityMatrix));
    EXPECT_TRUE(SameVector(min, {-60, -40, std::min(0.0, c.depth)}));
    EXPECT_TRUE(SameVector(max, {60, 40, std::max(0.0, c.depth)}));
  }
  const TTriangleList* list = p->TriLists(0);
  // The diagonal that splits the base is not a real edge, so its flag is off in both triangles:
  // Edge31 of the first and Edge12 of the second.
  EXPECT_TRUE(list->Triangles(0)->Edge12 && list->Triangles(0)->Edge23 && !list->Triangles(0)->Edge31);
  EXPECT_TRUE(!list->Triangles(1)->Edge12 && list->Triangles(1)->Edge23 && list->Triangles(1)->Edge31);
}

TEST(Pyramid, KeysHoldTheExtentsCrosswise) {
  TDesigner3D ds;
  TPyramid3D* p = TPyramid3D::CreateOwned(ds.Model());
  p->SetWidth(120);
  p->SetHeight(80);
  p->SetDepth(-30);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Obj");
  p->SaveToXBS(node);
  // Width is stored as Length, Height as Width and Depth as Height, so a key must not be matched
  // to the property of the same name.
  EXPECT_DOUBLE_EQ(node->ReadFloat("Length", 0), 120);
  EXPECT_DOUBLE_EQ(node->ReadFloat("Width", 0), 80);
  EXPECT_DOUBLE_EQ(node->ReadFloat("Height", 0), -30);
  TPyramid3D* q = TPyramid3D::CreateOwned(ds.Model());
  q->LoadFromXBS(node);
  EXPECT_EQ(q->Width(), 120);
  EXPECT_EQ(q->Height(), 80);
  EXPECT_EQ(q->Depth(), -30);
  EXPECT_EQ(q->TriCount(), 0) << "loading does not build";

  TNativeXml xml;
  xml.SetWriteOnDefault(false);
  p->SetWidth(0);
  p->SaveToXml(xml.Root());
  EXPECT_FALSE(xml.Root().NodeByName("Length"));
  EXPECT_DOUBLE_EQ(xml.Root().ReadFloat("Width", 0), 80);
  TPyramid3D* r = TPyramid3D::CreateOwned(ds.Model());
  // The 7 proves that a key missing from the XML sets the width to 0 and does not leave the old
  // value.
  r->SetWidth(7);
  r->LoadFromXml(xml.Root());
  EXPECT_EQ(r->Width(), 0);
  EXPECT_EQ(r->Height(), 80);
  EXPECT_EQ(r->Depth(), -30);
}

TEST(Pyramid, RoundTrips) {
  TDesigner3D ds;
  TPyramid3D* p = TPyramid3D::CreateOwned(ds.Model());
  p->SetMaterialName("Oak");
  p->SetWidth(12.25);
  p->SetHeight(8);
  p->SetDepth(-3.5);
  for (TPyramid3D* copy : {test::XBSRoundTrip(p, ds), test::XmlRoundTrip(p, ds)}) {
    EXPECT_EQ(copy->Width(), 12.25);
    EXPECT_EQ(copy->Height(), 8);
    EXPECT_EQ(copy->Depth(), -3.5);
    test::ExpectSameBuild(p, copy);
  }
}

} // namespace
} // namespace orv
