/*
 * Checks how a flat panel is bent along a 2D curve: triangles are split along X until they are
 * short enough, then points and normals are carried onto the curve, and V3DGlobalToObject takes
 * them back. Several tests start from one XML panel with known radius, position and thickness, so
 * the expected radii and angles can be worked out by hand. Setting the flag without a curve
 * throws, whereas trouble found while loading an old radius or during Build ends up in the panel's
 * message list. The last test covers the storage of a separate, obsolete panel type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "geometry/Geometry2DIO.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

constexpr double Pi = std::numbers::pi;

class BentPanelTest : public ::testing::Test {
protected:
  // The older XML panel 1000 x 400, 18 thick, bent with "BentRad" and
  // "BentPos".
  TFurnPanel* OlderBentPanel(double bentRad = -800, double bentPos = 50) {
    TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
    panel->MakeRectangleContour(1000, 400);
    TNativeXml xml;
    // The contour goes into the XML too, because the arc made on reading depends on the panel's
    // width of 1000.
    SaveContourToXml(xml.Root().NodeNew("Contour"), *panel->Contour());
    xml.Root().WriteFloat("Thick", 18);
    xml.Root().WriteBool("Bent", true);
    xml.Root().WriteFloat("BentRad", bentRad);
    xml.Root().WriteFloat("BentPos", bentPos);
    panel->LoadFromXml(xml.Root());
    return panel;
  }
  TDesigner3D ds;
};

TEST_F(BentPanelTest, SettersKeepBentAndTheBentContourConsistent) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  EXPECT_THROW(panel->SetBent(true), E3DError);
  // The refused call must leave the flag as it was.
  EXPECT_FALSE(panel->Bent());
  // EXPECT_THROW above has already shown that the call throws; this second call is there to
  // compare the message text.
  try {
    panel->SetBent(true);
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Bent contour is not assigned");
  }

  panel->MakeRectangleContour(600, 400);
  panel->SetThickness(16);
  T2DElemList arc;
  arc.AddArc(T2DPoint{0, 0}, T2DPoint{600, 0}, T2DPoint{300, -800}, true);
  panel->SetBentContour(&arc);
  arc.Clear(); // the panel keeps its own copy
  ASSERT_NE(panel->BentContour(), nullptr);
  EXPECT_EQ(panel->BentContour()->Count(), 1);
  panel->SetBent(true);
  panel->Build();
  // A flat board of this kind lies between z = 0 and 16, so a single vertex below -10 proves that
  // the curve was applied. Looking at one vertex per triangle is enough for that.
  double lowest = 0;
  for (int32_t l = 0; l < panel->TriListsCount(); ++l)
    for (int32_t i = 0; i < panel->TriLists(l)->Count(); ++i)
      lowest = std::min(lowest, panel->TriLists(l)->Triangles(i)->Vertex1.z);
  EXPECT_LT(lowest, -10); // bent

  // The cast names the overload that takes a raw pointer, not the one that takes over a
  // unique_ptr. Removing the curve must clear the flag as well, or the panel would be in the very
  // state that SetBent refuses.
  panel->SetBentContour(static_cast<const T2DElemList*>(nullptr));
  EXPECT_FALSE(panel->Bent());
  EXPECT_EQ(panel->BentContour(), nullptr);
  panel->Build();
  for (int32_t l = 0; l < panel->TriListsCount(); ++l)
    for (int32_t i = 0; i < panel->TriLists(l)->Count(); ++i) {
      const T3DTriangle* t = panel->TriLists(l)->Triangles(i);
      // Here all three corners are checked, since a single one left off the flat board would mean
      // that some bending remained.
      for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3}) {
        EXPECT_GE(v->z, 0);
        EXPECT_LE(v->z, 16);
      }
    }
}

TEST_F(BentPanelTest, OlderXmlArcFromBentRadAndBentPos) {
  TFurnPanel* panel = OlderBentPanel();
  EXPECT_TRUE(panel->Bent());
  ASSERT_NE(panel->BentContour(), nullptr);
  ASSERT_EQ(panel->BentContour()->Count(), 1);
  const T2DArc& arc = panel->BentContour()->First()->AsArc();
  // The arc runs on the inner radius, 800 less the thickness of 18, and is as long as the panel is
  // wide. Its angle is therefore 1000 / 782, about 1.2788.
  const double theta = 1000.0 / 782;
  EXPECT_NEAR(theta, 1.2787724, 1e-7);
  // The centre comes straight from the stored values: "BentPos" gives X and the signed "BentRad"
  // gives Y.
  EXPECT_NEAR(arc.Center.x, 50, 1e-9);
  EXPECT_NEAR(arc.Center.y, -800, 1e-9);
  EXPECT_NEAR(arc.ArcRadius(), 782, 1e-9);
  EXPECT_FALSE(arc.ArcDir); // clockwise
  // The arc is symmetric about the vertical through its centre, with half the angle on either
  // side. Going clockwise, it starts at the larger angle, which is the left end.
  EXPECT_NEAR(arc.Pos1Angle(), Pi / 2 + theta / 2, 1e-9);
  EXPECT_NEAR(arc.Pos2Angle(), Pi / 2 - theta / 2, 1e-9);
  EXPECT_NEAR(arc.ObjLength(), 1000, 1e-6);

  // A positive radius bends the other way, counter-clockwise below.
  const T2DArc& up = OlderBentPanel(500)->BentContour()->First()->AsArc();
  EXPECT_TRUE(up.ArcDir);
  EXPECT_NEAR(up.ArcRadius(), 482, 1e-9);
  // Angles may differ by a full turn and still mean the same direction, so the remainder of the
  // difference is compared with 0.
  EXPECT_NEAR(std::remainder(up.Pos1Angle() - (-Pi / 2 - 1000.0 / 482 / 2), 2 * Pi), 0, 1e-9);

  // Without "BentRad" the "BentContour" node is read.
  TNativeXml xml;
  xml.Root().WriteFloat("Thick", 18);
  xml.Root().WriteBool("Bent", true);
  // A straight line is used because the radius rule would give an arc; finding a line proves that
  // the node was read.
  T2DElemList line;
  line.AddLine(0, 0, 1000, 0);
  SaveContourToXml(xml.Root().NodeNew("BentContour"), line);
  TFurnPanel* withNode = TFurnPanel::CreateOwned(ds.Model());
  withNode->LoadFromXml(xml.Root());
  ASSERT_NE(withNode->BentContour(), nullptr);
  EXPECT_TRUE(withNode->BentContour()->First()->IsLine());
  EXPECT_TRUE(withNode->Bent());
}

// The radius less the thickness used to divide the width unchecked.
TEST_F(BentPanelTest, OlderArcWithNoRadiusLeftStaysFlatAndIsReported) {
  // Less the thickness of 18 these radii leave 0, 0.0005 and -8. None can carry an arc, so loading
  // reports an error and drops the bending, and Build still yields a flat mesh.
  for (double rad : {18.0, -18.0005, 10.0}) {
    TFurnPanel* panel = OlderBentPanel(rad);
    EXPECT_FALSE(panel->Bent()) << rad;
    EXPECT_EQ(panel->BentContour(), nullptr) << rad;
    ASSERT_EQ(panel->Messages().Count(), 1) << rad;
    EXPECT_EQ(panel->Messages().Items(0).Kind, imkError);
    EXPECT_NO_THROW(panel->Build());
    EXPECT_GT(panel->TriCount(), 0);
  }
  // A remainder of 0.002 is still enough, so the limit lies between 0.0005 and 0.002.
  EXPECT_TRUE(OlderBentPanel(18.002)->Bent());
}

TEST_F(BentPanelTest, RefinementKeepsEveryTriangleWithinTheStep) {
  TFurnPanel* panel = OlderBentPanel();
  // Bending is switched off so that Build leaves the plain flat mesh, and the refinement can be
  // called and counted on its own.
  panel->SetBent(false);
  panel->Build();
  const double step = std::min(1000.0 / 10, std::sqrt(panel->ObjectAccuracy() * 10000));
  const int32_t flat = panel->TriCount();
  EXPECT_TRUE(panel->RefineForBending(step));
  EXPECT_GT(panel->TriCount(), flat);
  for (int32_t l = 0; l < panel->TriListsCount(); ++l)
    for (int32_t i = 0; i < panel->TriLists(l)->Count(); ++i) {
      const T3DTriangle* t = panel->TriLists(l)->Triangles(i);
      // Just the extent along X counts, because the curve bends in that direction. A triangle may
      // stay long in Y.
      const double e = std::max({std::fabs(t->Vertex1.x - t->Vertex2.x), std::fabs(t->Vertex2.x - t->Vertex3.x),
                                 std::fabs(t->Vertex3.x - t->Vertex1.x)});
      ASSERT_LE(e, step + 1e-9);
    }

  // The split bound stops a refinement that would run on.
  panel->Build();
  panel->SetBendSplitLimit(10);
  EXPECT_FALSE(panel->RefineForBending(step));
  // A split turns one triangle into two, so ten allowed splits add exactly ten triangles before
  // the refinement gives up and returns false.
  EXPECT_EQ(panel->TriCount(), flat + 10);
  // The limit of 10 is still set, so the refinement inside Build runs into it too. That is a
  // warning, not an exception.
  panel->SetBent(true);
  panel->Build();
  ASSERT_EQ(panel->Messages().Count(), 1);
  EXPECT_EQ(panel->Messages().Items(0).Kind, imkWarning);
}

TEST_F(BentPanelTest, BentFacesLieOnTheirRadiiAndUnbendBack) {
  TFurnPanel* panel = OlderBentPanel();
  panel->Build();
  const TFurnPanelFace* back = panel->FindFace(fpfBack);
  const TFurnPanelFace* front = panel->FindFace(fpfFront);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(front, nullptr);
  EXPECT_TRUE(back->AdvBoundary());
  // Distance from the arc centre (50, -800) in the XZ plane. Y runs along the axis of the bend and
  // does not matter.
  const auto radius = [](const TVector3d& v) { return std::hypot(v.x - 50, v.z + 800); };
  // The back face at z = 0 falls on the arc itself, 782, and the front face lies one thickness
  // further out, 782 + 18 = 800.
  for (const auto& [face, r] : {std::pair{back, 782.0}, std::pair{front, 800.0}}) {
    ASSERT_GT(face->Count(), 2);
    for (int32_t i = 0; i < face->Count(); ++i) {
      const T3DTriangle* t = face->Triangles(i);
      ASSERT_NEAR(radius(t->Vertex1), r, 0.01);
      ASSERT_NEAR(radius(t->Vertex2), r, 0.01);
      ASSERT_NEAR(radius(t->Vertex3), r, 0.01);
    }
  }
  // The front face still faces away from the centre.
  const T3DTriangle* t = front->Triangles(0);
  // The dot product of the normal with this outward direction is positive when the face looks away
  // from the centre. A wrong vertex order after bending would turn the sign.
  const TVector3d out{t->Vertex1.x - 50, 0, t->Vertex1.z + 800};
  EXPECT_GT(t->Normal.x * out.x + t->Normal.z * out.z, 0);
  // The arc centre is among the edges as a point.
  bool centre = false;
  for (int32_t i = 0; i < panel->EdgeList()->Count(); ++i) {
    const T3DEdge* e = panel->EdgeList()->Edges(i);
    if (e->EdgeType() == T3DEdge::e3tPoint && (e->First() - TVector3d{50, 0, -800}).Length() < 1e-9) centre = true;
  }
  EXPECT_TRUE(centre);
  // The long edges of the front face were refined and turned back into
  // arcs on the front radius.
  int32_t frontArcs = 0;
  for (int32_t i = 0; i < panel->EdgeList()->Count(); ++i) {
    const T3DEdge* e = panel->EdgeList()->Edges(i);
    // The type has to be checked before the cast below, since the list holds edges of other types
    // as well.
    if (e->EdgeType() != T3DEdge::e3tArc) continue;
    const auto* arcEdge = static_cast<const T3DArcEdge*>(e);
    if (std::fabs(arcEdge->Radius() - 800) < 0.01 && std::fabs(arcEdge->Center().x - 50) < 0.01 &&
        std::fabs(arcEdge->Center().z + 800) < 0.01)
      ++frontArcs;
  }
  EXPECT_GE(frontArcs, 2);

  // Flat points map onto the curve and back.
  for (const TVector3d flat : {TVector3d{0, 10, 0}, TVector3d{500, 200, 18}, TVector3d{733.3, 5, 9}}) {
    TVector3d p = flat, n{0, 0, 1};
    panel->BentVNTransform(p, n, true);
    const TVector3d back3 = panel->V3DGlobalToObject(p);
    EXPECT_NEAR(back3.x, flat.x, 0.01);
    EXPECT_NEAR(back3.y, flat.y, 1e-9);
    EXPECT_NEAR(back3.z, flat.z, 0.01);
    // The face normal points out of the circle.
    EXPECT_NEAR(n.x * (p.x - 50) + n.z * (p.z + 800), radius(p), 1e-6);
  }

  // Beyond the end the last element goes on, before the start the first.
  const T2DArc& arc = panel->BentContour()->First()->AsArc();
  TVector3d beyond{1100, 0, 0}, unused;
  panel->BentVNTransform(beyond, unused, false);
  EXPECT_NEAR(radius(beyond), 782, 1e-6);
  // The point lies 100 past the width of 1000, so the arc continues by 100 / 782, about 0.128.
  // Clockwise travel makes the angle smaller past the end and larger before the start.
  EXPECT_NEAR(std::atan2(beyond.z + 800, beyond.x - 50), arc.Pos2Angle() - 100 / 782.0, 1e-9);
  TVector3d before{-100, 0, 0};
  panel->BentVNTransform(before, unused, false);
  EXPECT_NEAR(std::atan2(before.z + 800, before.x - 50), arc.Pos1Angle() + 100 / 782.0, 1e-9);
}

TEST_F(BentPanelTest, LineCurveExtendsAlongItsLines) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(T2DPoint{100, 0}, T2DPoint{400, 200});
  panel->SetThickness(10);
  auto curve = std::make_unique<T2DElemList>();
  // The curve is 100 of line, a quarter circle of radius 100 and 200 of line, about 457.08 in all.
  // That is longer than the panel's width of 300, which is allowed.
  curve->AddLine(0, 0, 100, 0);
  curve->AddArc(T2DPoint{100, 0}, T2DPoint{200, 100}, T2DPoint{100, 100}, true);
  curve->AddLine(200, 100, 200, 300);
  panel->SetBentContour(std::move(curve));
  panel->SetBent(true);
  panel->Build();
  TVector3d unused;
  // X is taken from the contour's left edge (100).
  TVector3d start{150, 0, 0};
  panel->BentVNTransform(start, unused, false);
  EXPECT_NEAR(start.x, 50, 1e-9);
  EXPECT_NEAR(start.z, 0, 1e-9);
  // X 50 is 50 to the left of the contour, so the first line is followed backwards to -50. The
  // height of 2 stays as the distance from the line.
  TVector3d before{50, 0, 2};
  panel->BentVNTransform(before, unused, false);
  EXPECT_NEAR(before.x, -50, 1e-9);
  EXPECT_NEAR(before.z, 2, 1e-9);
  const double total = 100 + Pi * 50 + 200;
  // The point is 30 past the end at (200, 300). It goes on up the last line to 330, and its height
  // of 1 moves it left to 199.
  TVector3d beyond{100 + total + 30, 0, 1};
  panel->BentVNTransform(beyond, unused, false);
  EXPECT_NEAR(beyond.x, 199, 1e-9); // the left normal of an upward line is -X
  EXPECT_NEAR(beyond.z, 330, 1e-9);
  // A point on the arc within the curve.
  TVector3d onArc{100 + 100 + Pi * 25, 0, 0}, n{1, 0, 0};
  panel->BentVNTransform(onArc, n, true);
  EXPECT_NEAR(onArc.x, 100 + 100 * std::cos(-Pi / 4), 1e-9);
  EXPECT_NEAR(onArc.z, 100 + 100 * std::sin(-Pi / 4), 1e-9);
  EXPECT_NEAR(n.x, std::cos(Pi / 4), 1e-9);
  EXPECT_NEAR(n.z, std::sin(Pi / 4), 1e-9);
  const TVector3d flat = panel->V3DGlobalToObject(onArc);
  EXPECT_NEAR(flat.x, 100 + 100 + Pi * 25, 1e-6);
}

TEST_F(BentPanelTest, NarrowContourSkipsBending) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  // A contour 0.005 wide is too narrow to bend. The flag can still be set because a curve exists,
  // and it is Build that skips the bending and leaves one warning.
  panel->MakeRectangleContour(0.005, 100);
  panel->SetThickness(10);
  auto curve = std::make_unique<T2DElemList>();
  curve->AddArc(T2DPoint{0, 0}, T2DPoint{100, 0}, T2DPoint{50, -200}, true);
  panel->SetBentContour(std::move(curve));
  panel->SetBent(true);
  panel->Build();
  ASSERT_EQ(panel->Messages().Count(), 1);
  EXPECT_EQ(panel->Messages().Items(0).Kind, imkWarning);
}

TEST_F(BentPanelTest, ObsoleteBentPanelKeepsItsThicknessAndLayers) {
  auto obsolete = TObsoleteBentPanel::Create(&ds);
  obsolete->SetMaterialThickness(4);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Obj");
  obsolete->SaveToXBS(node);
  ASSERT_NE(node->FindNode("MatThick"), nullptr);
  // An empty layer list leaves no node at all, so the reader must take a missing node as no
  // layers.
  EXPECT_EQ(node->FindNode("BentMaterials"), nullptr);
  TFurnPlastic* layer = obsolete->BentMaterials()->Add();
  layer->SetMaterial("Шпон");
  layer->SetThickness(0.6);
  obsolete->BentMaterials()->Add()->SetMaterial("Фанера");
  TXBSDoc layered;
  TXBSNode* withLayers = layered.NodeNew("Obj");
  obsolete->SaveToXBS(withLayers);
  auto back = TObsoleteBentPanel::Create(&ds);
  back->LoadFromXBS(withLayers);
  EXPECT_EQ(back->MaterialThickness(), 4);
  ASSERT_EQ(back->BentMaterials()->Count(), 2);
  EXPECT_EQ(back->BentMaterials()->Plastics(0)->Material(), "Шпон");
  EXPECT_EQ(back->BentMaterials()->Plastics(0)->Thickness(), 0.6);
  // The object still holds two layers from the previous load, so this shows that reading replaces
  // them instead of adding to them.
  back->LoadFromXBS(node);
  EXPECT_EQ(back->BentMaterials()->Count(), 0);
  // Likewise a missing thickness reads as 0 and does not keep the 4 loaded before.
  node->FindNode("MatThick")->Delete();
  back->LoadFromXBS(node);
  EXPECT_EQ(back->MaterialThickness(), 0);

  // XML carries the layers only.
  TNativeXml xml;
  obsolete->SaveToXml(xml.Root());
  EXPECT_FALSE(xml.Root().NodeByName("MatThick"));
  auto fromXml = TObsoleteBentPanel::Create(&ds);
  fromXml->LoadFromXml(xml.Root());
  EXPECT_EQ(fromXml->BentMaterials()->Count(), 2);
  // Since the thickness is not carried by XML, a panel that went through it comes back with 0
  // although 4 was set.
  EXPECT_EQ(fromXml->MaterialThickness(), 0);
}

} // namespace
} // namespace orv
