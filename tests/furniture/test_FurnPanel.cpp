#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

// The key names written after those of a plain solid body.
std::vector<std::string> KeysAfterSolid(const TXBSNode* node, TDesigner3D& ds) {
  TXBSDoc doc;
  TXBSNode* solid = doc.NodeNew("Obj");
  TSolidBody::CreateOwned(ds.Model())->SaveToXBS(solid);
  std::vector<std::string> names;
  for (int32_t i = solid->Count(); i < node->Count(); ++i)
    names.push_back(node->Nodes(i)->Name());
  return names;
}

std::vector<std::string> XmlKeysAfterSolid(const TXmlNode& node, TDesigner3D& ds) {
  TNativeXml doc;
  doc.SetWriteOnDefault(false);
  TSolidBody::CreateOwned(ds.Model())->SaveToXml(doc.Root());
  std::vector<std::string> names;
  for (int i = doc.Root().NodeCount(); i < node.NodeCount(); ++i)
    names.push_back(node.Nodes(i).Name());
  return names;
}

std::unique_ptr<T2DElemList> Arc() {
  auto list = std::make_unique<T2DElemList>();
  list->AddArc(T2DPoint{0, 0}, T2DPoint{100, 0}, T2DPoint{50, -200}, true);
  return list;
}

class PanelTest : public ::testing::Test {
protected:
  TFurnPanel* NewPanel() { return TFurnPanel::CreateOwned(ds.Model()); }
  TDesigner3D ds;
};

TEST_F(PanelTest, NewPanelAndStoredPanelWithoutThicknessDiffer) {
  TFurnPanel* panel = NewPanel();
  EXPECT_EQ(panel->Thickness(), 1);
  EXPECT_EQ(panel->BentDirection(), fpfFront);
  EXPECT_EQ(panel->ForDrawing(), fcmPart);
  EXPECT_EQ(TFurnPanelCrop::CreateOwned(ds.Model())->ForDrawing(), fcmDrawing);
  TXBSDoc doc;
  panel->LoadFromXBS(doc.NodeNew("Obj"));
  EXPECT_EQ(panel->Thickness(), 16);
  TNativeXml xml;
  panel->SetThickness(3);
  panel->LoadFromXml(xml.Root());
  EXPECT_EQ(panel->Thickness(), 16);
}

TEST_F(PanelTest, XBSKeysFollowTheTableAndRoundTrip) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(600, 400);
  panel->SetKind(fpkTable);
  panel->SetTextureOrientation(ftoVertical);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Obj");
  panel->SaveToXBS(node);
  EXPECT_EQ(KeysAfterSolid(node, ds), (std::vector<std::string>{"Thick", "TexDir", "Kind", "Contour"}));
  EXPECT_EQ(node->ReadInteger("TexDir"), 2);
  EXPECT_EQ(node->ReadInteger("Kind"), 2);

  panel->SetBentContour(Arc());
  panel->SetBent(true);
  panel->SetInterlayerThickness(0.5);
  TXBSDoc bentDoc;
  TXBSNode* bent = bentDoc.NodeNew("Obj");
  panel->SaveToXBS(bent);
  EXPECT_EQ(KeysAfterSolid(bent, ds), (std::vector<std::string>{"Thick", "TexDir", "Bent", "Kind", "Contour",
                                                                "BentContour", "InterlayerThickness"}));

  TFurnPanel* copy = NewPanel();
  copy->LoadFromXBS(bent);
  EXPECT_TRUE(copy->Bent());
  EXPECT_EQ(copy->Kind(), fpkTable);
  EXPECT_EQ(copy->TextureOrientation(), ftoVertical);
  EXPECT_EQ(copy->InterlayerThickness(), 0.5);
  EXPECT_TRUE(copy->IsContourRectangle());
  // A read body takes the model's default material; from then on the
  // images agree byte for byte.
  TXBSDoc again, third;
  TXBSNode* second = again.NodeNew("Obj");
  copy->SaveToXBS(second);
  TFurnPanel* copy2 = NewPanel();
  copy2->LoadFromXBS(second);
  TXBSNode* last = third.NodeNew("Obj");
  copy2->SaveToXBS(last);
  second->FindNode("ID")->Delete();
  last->FindNode("ID")->Delete();
  EXPECT_EQ(second->DataString(), last->DataString());
}

TEST_F(PanelTest, IsDoorReadsAsDoorAndBentNeedsABentContour) {
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Obj");
  node->WriteBool("IsDoor", true);
  node->WriteInteger("Kind", 2);
  TFurnPanel* panel = NewPanel();
  panel->LoadFromXBS(node);
  EXPECT_EQ(panel->Kind(), fpkDoor);

  node->WriteBool("Bent", true);
  EXPECT_THROW(panel->LoadFromXBS(node), E3DError);
  EXPECT_THROW(NewPanel()->SetBent(true), E3DError);
}

// The writer puts down what the reader reads: a model saved as XML used to
// come back as 16 mm panels with empty contours.
TEST_F(PanelTest, XmlWriterWritesWhatTheReaderReads) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(500, 300);
  panel->SetThickness(19);
  panel->SetTextureOrientation(ftoHorizontal);
  panel->SetBentContour(Arc());
  panel->SetInterlayerThickness(0.25);
  panel->SetBentDirection(fpfBack);
  panel->SetBent(true);
  TNativeXml xml;
  xml.SetWriteOnDefault(false);
  panel->SaveToXml(xml.Root());
  EXPECT_EQ(XmlKeysAfterSolid(xml.Root(), ds),
            (std::vector<std::string>{"Thick", "TexDir", "Contour", "BentContour", "InterlayerThickness",
                                      "BentDirection", "Bent"}));
  TFurnPanel* copy = NewPanel();
  copy->LoadFromXml(xml.Root());
  EXPECT_EQ(copy->Thickness(), 19);
  EXPECT_EQ(copy->TextureOrientation(), ftoHorizontal);
  EXPECT_EQ(copy->Contour()->Count(), 4);
  EXPECT_TRUE(copy->Bent());
  EXPECT_EQ(copy->BentDirection(), fpfBack);
  EXPECT_EQ(copy->InterlayerThickness(), 0.25);
  ASSERT_NE(copy->BentContour(), nullptr);
  EXPECT_EQ(copy->BentContour()->Count(), 1);

  // A 16 mm panel leaves "Thick" out and still reads back as 16.
  TFurnPanel* plain = NewPanel();
  plain->SetThickness(16);
  TNativeXml plainXml;
  plainXml.SetWriteOnDefault(false);
  plain->SaveToXml(plainXml.Root());
  TFurnPanel* plainCopy = NewPanel();
  plainCopy->SetThickness(1);
  plainCopy->LoadFromXml(plainXml.Root());
  EXPECT_EQ(plainCopy->Thickness(), 16);
  EXPECT_FALSE(plainCopy->Bent());
}

TEST_F(PanelTest, RectangleContourAndItsSize) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(500, 300);
  EXPECT_TRUE(panel->IsContourRectangle());
  EXPECT_DOUBLE_EQ(panel->ContourWidth(), 500);
  EXPECT_DOUBLE_EQ(panel->ContourHeight(), 300);
  panel->MakeRectangleContour(T2DPoint{10, 20}, T2DPoint{110, 70});
  panel->SetContourWidth(40);
  panel->SetContourHeight(30);
  T2DPoint min, max;
  panel->Contour()->Gabarits(min, max);
  EXPECT_DOUBLE_EQ(min.x, 10);
  EXPECT_DOUBLE_EQ(min.y, 20);
  EXPECT_DOUBLE_EQ(max.x, 50);
  EXPECT_DOUBLE_EQ(max.y, 50);
  EXPECT_GT(panel->TriListsCount(), 0);

  // Not a rectangle: the size setters change nothing.
  panel->Contour()->Delete(3);
  EXPECT_FALSE(panel->IsContourRectangle());
  panel->SetContourWidth(200);
  EXPECT_DOUBLE_EQ(panel->ContourWidth(), 40);
}

TEST_F(PanelTest, BuildMakesBackAndFrontFacesAndSides) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(600, 400);
  panel->SetThickness(16);
  panel->Build();
  TFurnPanelFace* back = panel->FindFace(fpfBack);
  TFurnPanelFace* front = panel->FindFace(fpfFront);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(front, nullptr);
  ASSERT_GT(back->Count(), 0);
  EXPECT_EQ(back->Triangles(0)->Vertex1.z, 0);
  EXPECT_EQ(front->Triangles(0)->Vertex1.z, 16);
  EXPECT_EQ(panel->LowZ(), 0);
  EXPECT_EQ(panel->HighZ(), 16);
  EXPECT_EQ(panel->MiddleZ(), 8);
  const TPlane plane = panel->CalcPanelPlane(fpfBack, false);
  EXPECT_EQ(plane.N.z, -1);
  EXPECT_EQ(panel->CalcPanelPlane(fpfFront, false).d, -16);
  for (int32_t e = 0; e < 4; ++e) {
    TFurnPanelSide* side = panel->FindSideFaceByElem(e);
    ASSERT_NE(side, nullptr) << e;
    EXPECT_GE(side->OrderedIndex, 0);
    EXPECT_EQ(panel->FindSideFaceByOrder(side->OrderedIndex), side);
  }
  EXPECT_EQ(panel->FindSideFaceByElem(4), nullptr);

  panel->SetBentDirection(fpfBack);
  panel->Build();
  EXPECT_EQ(panel->LowZ(), -16);
  EXPECT_EQ(panel->HighZ(), 0);
  EXPECT_EQ(panel->ZThickness(), 16);
}

TEST_F(PanelTest, OpenContourAndCropGiveNoMesh) {
  TFurnPanel* open = NewPanel();
  open->Contour()->AddLine(0, 0, 100, 0);
  open->Contour()->AddLine(100, 0, 100, 100);
  open->Build();
  EXPECT_EQ(open->TriListsCount(), 0);
  EXPECT_EQ(open->ContourList().Count(), 0);

  TFurnPanelCrop* crop = TFurnPanelCrop::CreateOwned(ds.Model());
  crop->MakeRectangleContour(200, 100);
  crop->Build();
  EXPECT_EQ(crop->TriListsCount(), 0);
  EXPECT_EQ(crop->ContourList().Count(), 1);
  EXPECT_DOUBLE_EQ(crop->ContourSizeMax().x, 200);
}

TEST_F(PanelTest, CoordinateConversionsOfAPlacedPanel) {
  TFurnPanel* panel = NewPanel();
  panel->SetPosition(TVector3d{10, 20, 30});
  const TVector3d g = panel->P2DObjectToGlobal(T2DPoint{1, 2}, 3);
  EXPECT_DOUBLE_EQ(g.x, 11);
  EXPECT_DOUBLE_EQ(g.z, 33);
  const T2DPoint p = panel->P2DGlobalToObject(g);
  EXPECT_DOUBLE_EQ(p.x, 1);
  EXPECT_DOUBLE_EQ(p.y, 2);
  panel->MakeRectangleContour(10, 10);
  panel->SetThickness(4);
  panel->Build();
  EXPECT_DOUBLE_EQ(panel->CalcPanelPlane(fpfFront, true).d, -34);
}

} // namespace
} // namespace orv
