/*
 * Exercises a furniture panel from the outside: how it is stored in XBS and XML, how its contour,
 * bands and facings are edited, and what mesh, heights, planes and texture matrices come out. The
 * storage tests save a panel, compare the key order with an expected list, load the image into
 * another panel and compare again. The geometry tests set contour, thickness and layers, call
 * Build, and then look up faces and sides, because a rebuild is what brings new settings into the
 * stacked heights. The tests share no state, since the fixture gives each one its own designer and
 * model.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

// The key names written after those of a plain solid body.
std::vector<std::string> KeysAfterSolid(const TXBSNode* node, TDesigner3D& ds) {
  TXBSDoc doc;
  // Saving a bare solid body gives the number of inherited keys, and the loop starts at that
  // index. This relies on the panel writing the same number of solid-body keys first. A key added
  // to the solid body moves both counts alike, so the expected lists need no change.
  TXBSNode* solid = doc.NodeNew("Obj");
  TSolidBody::CreateOwned(ds.Model())->SaveToXBS(solid);
  std::vector<std::string> names;
  for (int32_t i = solid->Count(); i < node->Count(); ++i)
    names.push_back(node->Nodes(i)->Name());
  return names;
}

// Counts the inherited keys as the XBS helper does. WriteOnDefault has to be off here as in the
// document under test: it decides whether default values are written, and a mismatch would shift
// the index where the panel's own keys begin.
std::vector<std::string> XmlKeysAfterSolid(const TXmlNode& node, TDesigner3D& ds) {
  TNativeXml doc;
  doc.SetWriteOnDefault(false);
  TSolidBody::CreateOwned(ds.Model())->SaveToXml(doc.Root());
  std::vector<std::string> names;
  for (int i = doc.Root().NodeCount(); i < node.NodeCount(); ++i)
    names.push_back(node.Nodes(i).Name());
  return names;
}

// Gives a one-element curve: an arc from (0, 0) to (100, 0) around the centre (50, -200). Both
// ends lie sqrt(50² + 200²), about 206.16, from the centre, so the three points agree.
std::unique_ptr<T2DElemList> Arc() {
  auto list = std::make_unique<T2DElemList>();
  list->AddArc(T2DPoint{0, 0}, T2DPoint{100, 0}, T2DPoint{50, -200}, true);
  return list;
}

class PanelTest : public ::testing::Test {
protected:
  // The panel is created inside the fixture's model and no test deletes the returned pointer. It
  // must not be used after ds is gone.
  TFurnPanel* NewPanel() { return TFurnPanel::CreateOwned(ds.Model()); }
  TDesigner3D ds;
};

// A fresh panel is 1 thick, but a stored panel without a thickness reads as 16, so the loader's
// default is separate from the constructor's.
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
  // The value is moved away from 16 first. Otherwise the 16 left by the XBS read would pass the
  // check even if the XML reader touched nothing.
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
  // Both settings are stored as plain numbers: ftoVertical as 2 and fpkTable as 2. Changing these
  // numbers would change the meaning of panels already stored.
  EXPECT_EQ(node->ReadInteger("TexDir"), 2);
  EXPECT_EQ(node->ReadInteger("Kind"), 2);

  // The curve has to be set before the flag, because SetBent(true) throws while there is no bent
  // contour.
  panel->SetBentContour(Arc());
  panel->SetBent(true);
  panel->SetInterlayerThickness(0.5);
  TXBSDoc bentDoc;
  TXBSNode* bent = bentDoc.NodeNew("Obj");
  panel->SaveToXBS(bent);
  // The order is that of the format, not of the setter calls: "Bent" lands between "TexDir" and
  // "Kind", while the curve and the glue layer follow the contour. In the flat panel above these
  // three keys were absent.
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
  // The two images come from different bodies of one model, so the ID is taken out of both. Every
  // other key has to match.
  second->FindNode("ID")->Delete();
  last->FindNode("ID")->Delete();
  EXPECT_EQ(second->DataString(), last->DataString());
}

TEST_F(PanelTest, BandsAndFacingsAreStoredAfterTheContour) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(600, 400);
  panel->SetKind(fpkTable);
  panel->SetTextureOrientation(ftoVertical);
  TFurnButt* butt = panel->Butts()->Add();
  // The name holds a carriage return and non-ASCII letters. Both must survive storage, since the
  // loaded name is compared with the whole string.
  butt->SetMaterial("Кромка\rK-2");
  butt->SetThickness(2);
  butt->SetElemIndex(1);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Obj");
  panel->SaveToXBS(node);
  EXPECT_EQ(KeysAfterSolid(node, ds), (std::vector<std::string>{"Thick", "TexDir", "Kind", "Contour", "Butts"}));
  // The bands sit in one list node with a child per band, so one band gives exactly one "Butt"
  // child.
  EXPECT_EQ(node->FindNode("Butts")->Count(), 1);
  EXPECT_EQ(node->FindNode("Butts")->Nodes(0)->Name(), "Butt");

  TFurnPlastic* facing = panel->Plastics()->Add();
  facing->SetMaterial("Шпон");
  facing->SetThickness(0.6);
  facing->SetSide(fpfBack);
  // A facing added through the panel's list can find its way back to that panel.
  EXPECT_EQ(facing->Panel(), panel);
  panel->SetBentContour(Arc());
  panel->SetBent(true);
  panel->SetInterlayerThickness(0.5);
  TXBSDoc bentDoc;
  TXBSNode* bent = bentDoc.NodeNew("Obj");
  panel->SaveToXBS(bent);
  EXPECT_EQ(KeysAfterSolid(bent, ds),
            (std::vector<std::string>{"Thick", "TexDir", "Bent", "Kind", "Contour", "BentContour",
                                      "InterlayerThickness", "Butts", "Plastics"}));

  // Read into a panel that had other bands: the lists are replaced.
  TFurnPanel* copy = NewPanel();
  copy->Butts()->Add();
  copy->Butts()->Add();
  copy->LoadFromXBS(bent);
  // ASSERT stops the test here if the count is wrong, as the lines below index into the list.
  ASSERT_EQ(copy->Butts()->Count(), 1);
  EXPECT_EQ(copy->Butts()->Butts(0)->Material(), "Кромка\rK-2");
  EXPECT_EQ(copy->Butts()->Butts(0)->ElemIndex(), 1);
  ASSERT_EQ(copy->Plastics()->Count(), 1);
  EXPECT_EQ(copy->Plastics()->Plastics(0)->Side(), fpfBack);
  TXBSDoc again;
  TXBSNode* second = again.NodeNew("Obj");
  copy->SaveToXBS(second);
  // The two list nodes can be compared with the very first image. The whole image is compared one
  // save later, because the solid part may change on the first read.
  EXPECT_EQ(second->FindNode("Butts")->DataString(), bent->FindNode("Butts")->DataString());
  EXPECT_EQ(second->FindNode("Plastics")->DataString(), bent->FindNode("Plastics")->DataString());
  TFurnPanel* copy2 = NewPanel();
  copy2->LoadFromXBS(second);
  TXBSDoc third;
  TXBSNode* last = third.NodeNew("Obj");
  copy2->SaveToXBS(last);
  second->FindNode("ID")->Delete();
  last->FindNode("ID")->Delete();
  EXPECT_EQ(second->DataString(), last->DataString());

  // A panel without bands and facings reads back without them.
  TXBSDoc plainDoc;
  TXBSNode* plain = plainDoc.NodeNew("Obj");
  NewPanel()->SaveToXBS(plain);
  // The target still holds one band and one facing, so the zero counts show that a missing list
  // node empties the list rather than leaving it alone.
  copy->LoadFromXBS(plain);
  EXPECT_EQ(copy->Butts()->Count(), 0);
  EXPECT_EQ(copy->Plastics()->Count(), 0);

  // XML carries both lists after "Bent".
  TNativeXml xml;
  xml.SetWriteOnDefault(false);
  panel->SaveToXml(xml.Root());
  // XML has its own order: "Bent" comes after the contours and the glue layer, and no "Kind"
  // appears although the panel is a table. The XBS list cannot be reused here.
  EXPECT_EQ(XmlKeysAfterSolid(xml.Root(), ds),
            (std::vector<std::string>{"Thick", "TexDir", "Contour", "BentContour", "InterlayerThickness", "Bent",
                                      "Butts", "Plastics"}));
  TFurnPanel* fromXml = NewPanel();
  fromXml->LoadFromXml(xml.Root());
  ASSERT_EQ(fromXml->Butts()->Count(), 1);
  EXPECT_EQ(fromXml->Butts()->Butts(0)->Material(), "Кромка\rK-2");
  EXPECT_EQ(fromXml->Butts()->Butts(0)->Thickness(), 2);
  ASSERT_EQ(fromXml->Plastics()->Count(), 1);
  // 0.6 has no exact binary form and passes through XML text, so a difference in the last few bits
  // is allowed.
  EXPECT_DOUBLE_EQ(fromXml->Plastics()->Plastics(0)->Thickness(), 0.6);
}

TEST_F(PanelTest, DeletingAnElementDropsItsBandsAndRenumbersTheRest) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(100, 50);
  // Bands refer to contour elements by index. Element 2 gets two bands, to show that all bands of
  // a deleted element go, not just the first one found.
  for (int32_t e : {0, 2, 2, 3})
    panel->Butts()->Add()->SetElemIndex(e);
  // From the indices 0, 2, 2, 3 both 2s are dropped, 0 stays, and 3 becomes 2 because its element
  // moved down by one. Without the renumbering the last band would point past the three remaining
  // elements.
  panel->DeleteContourElem(2);
  EXPECT_EQ(panel->Contour()->Count(), 3);
  ASSERT_EQ(panel->Butts()->Count(), 2);
  EXPECT_EQ(panel->Butts()->Butts(0)->ElemIndex(), 0);
  EXPECT_EQ(panel->Butts()->Butts(1)->ElemIndex(), 2);
  // The contour has no element 9; such a call leaves the bands as they are.
  panel->DeleteContourElem(9);
  EXPECT_EQ(panel->Butts()->Count(), 2);
}

TEST_F(PanelTest, IsDoorReadsAsDoorAndBentNeedsABentContour) {
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Obj");
  node->WriteBool("IsDoor", true);
  node->WriteInteger("Kind", 2);
  TFurnPanel* panel = NewPanel();
  panel->LoadFromXBS(node);
  // The node also says "Kind" 2, which alone reads as a table. "IsDoor" wins over it.
  EXPECT_EQ(panel->Kind(), fpkDoor);

  node->WriteBool("Bent", true);
  // The node now asks for bending but carries no curve. The reader refuses this with the same
  // exception type as the setter on the next line, so neither way leads to a bent panel without a
  // curve.
  EXPECT_THROW(panel->LoadFromXBS(node), E3DError);
  EXPECT_THROW(NewPanel()->SetBent(true), E3DError);
}

// The writer puts down what the reader reads: a model saved as XML used to
// come back as 16 mm panels with empty contours.
TEST_F(PanelTest, XmlWriterWritesWhatTheReaderReads) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(500, 300);
  // With WriteOnDefault off a default value leaves no key, so the settings here differ from what
  // the reader assumes: 19 instead of 16, for example, and fpfBack instead of fpfFront.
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
  // A new panel is 1 thick, so 16 has to be set explicitly to reach the case where the key is left
  // out.
  plain->SetThickness(16);
  TNativeXml plainXml;
  plainXml.SetWriteOnDefault(false);
  plain->SaveToXml(plainXml.Root());
  TFurnPanel* plainCopy = NewPanel();
  // Starting from 1 makes sure that the 16 below comes from the reader's default.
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
  // Resizing keeps the lower left corner. From (10, 20) a width of 40 puts the right edge at 50,
  // and a height of 30 puts the top edge at 50 as well.
  panel->SetContourWidth(40);
  panel->SetContourHeight(30);
  T2DPoint min, max;
  panel->Contour()->Gabarits(min, max);
  EXPECT_DOUBLE_EQ(min.x, 10);
  EXPECT_DOUBLE_EQ(min.y, 20);
  EXPECT_DOUBLE_EQ(max.x, 50);
  EXPECT_DOUBLE_EQ(max.y, 50);
  // No Build is called in this test, so the mesh has to come about without an explicit request.
  EXPECT_GT(panel->TriListsCount(), 0);

  // Not a rectangle: the size setters change nothing.
  panel->Contour()->Delete(3);
  // The element was removed on the contour itself, behind the panel's back, so the answer must
  // come from the current elements. The three lines left still span the old box, which is why the
  // width below is still 40 and not 200.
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
  // With the default direction the board grows upwards from z = 0: the back face lies at 0 and the
  // front face at the thickness.
  EXPECT_EQ(back->Triangles(0)->Vertex1.z, 0);
  EXPECT_EQ(front->Triangles(0)->Vertex1.z, 16);
  EXPECT_EQ(panel->LowZ(), 0);
  EXPECT_EQ(panel->HighZ(), 16);
  EXPECT_EQ(panel->MiddleZ(), 8);
  const TPlane plane = panel->CalcPanelPlane(fpfBack, false);
  // Face normals point out of the board, so the back looks along -Z. For the front, N.z is 1 and a
  // point at z = 16 must satisfy N.z * z + d = 0, which gives d = -16.
  EXPECT_EQ(plane.N.z, -1);
  EXPECT_EQ(panel->CalcPanelPlane(fpfFront, false).d, -16);
  // Sides can be found by contour element or by their order around the panel. The two numbers need
  // not be equal, so the test goes from one to the other and expects the same side back.
  for (int32_t e = 0; e < 4; ++e) {
    TFurnPanelSide* side = panel->FindSideFaceByElem(e);
    ASSERT_NE(side, nullptr) << e;
    EXPECT_GE(side->OrderedIndex, 0);
    EXPECT_EQ(panel->FindSideFaceByOrder(side->OrderedIndex), side);
  }
  // The rectangle has elements 0 to 3; the first index past them gives null, so callers have to
  // check the result.
  EXPECT_EQ(panel->FindSideFaceByElem(4), nullptr);

  // With the back as bent direction the board grows downwards instead, from 0 to -16. ZThickness
  // is the distance between the two heights and stays positive.
  panel->SetBentDirection(fpfBack);
  panel->Build();
  EXPECT_EQ(panel->LowZ(), -16);
  EXPECT_EQ(panel->HighZ(), 0);
  EXPECT_EQ(panel->ZThickness(), 16);
}

TEST_F(PanelTest, OpenContourAndCropGiveNoMesh) {
  TFurnPanel* open = NewPanel();
  // The two lines meet at (100, 0) but do not return to (0, 0). Without a closed outline there is
  // neither a prepared contour nor a mesh, and Build does not throw.
  open->Contour()->AddLine(0, 0, 100, 0);
  open->Contour()->AddLine(100, 0, 100, 100);
  open->Build();
  EXPECT_EQ(open->TriListsCount(), 0);
  EXPECT_EQ(open->ContourList().Count(), 0);

  // A crop starts in drawing mode, so Build still prepares the contour and its size but leaves out
  // the triangles.
  TFurnPanelCrop* crop = TFurnPanelCrop::CreateOwned(ds.Model());
  crop->MakeRectangleContour(200, 100);
  crop->Build();
  EXPECT_EQ(crop->TriListsCount(), 0);
  EXPECT_EQ(crop->ContourList().Count(), 1);
  EXPECT_DOUBLE_EQ(crop->ContourSizeMax().x, 200);
}

TEST_F(PanelTest, FacingsStackOnTheirSidesWithTheGlueLayer) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(600, 400);
  panel->SetThickness(16);
  panel->SetMaterialName("Плита");
  panel->Build();
  TFurnPanelFace* back = panel->FindFace(fpfBack);
  ASSERT_NE(back, nullptr);
  ASSERT_GT(back->Count(), 0);
  EXPECT_EQ(back->Triangles(0)->Normal.z, -1);
  EXPECT_EQ(back->Triangles(0)->Vertex2.z, 0);
  EXPECT_EQ(panel->FindFace(fpfFront)->Triangles(0)->Normal.z, 1);
  EXPECT_EQ(back->Plastic, nullptr);

  for (const char* name : {"Шпон 1", "Шпон 2"}) {
    TFurnPlastic* facing = panel->Plastics()->Add();
    facing->SetMaterial(name);
    facing->SetThickness(1);
  }
  panel->SetInterlayerThickness(0.5);
  panel->Build();
  EXPECT_DOUBLE_EQ(panel->LowZ(), 0);
  // Each facing adds its glue layer and its own thickness: 16 + (0.5 + 1) + (0.5 + 1) = 19. No
  // side was set, and both facings end up on the front, so the low side stays at 0.
  EXPECT_DOUBLE_EQ(panel->HighZ(), 19);
  TFurnPanelFace* front = panel->FindFace(fpfFront);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->Material()->MaterialName(), "Шпон 2");
  // The visible face belongs to the outermost layer, which is the facing added last.
  EXPECT_EQ(front->Plastic, panel->Plastics()->Plastics(1));
  EXPECT_DOUBLE_EQ(front->Triangles(0)->Vertex1.z, 19);
  EXPECT_EQ(panel->FindFace(fpfBack)->Material()->MaterialName(), "Плита");
  // Each layer has its own sides: board, two facings.
  std::vector<TFurnPanelSide*> sides;
  panel->FindSideFacesByElem(0, &sides);
  ASSERT_EQ(sides.size(), 3u);
  EXPECT_EQ(sides[2]->Material()->MaterialName(), "Шпон 2");

  // Growing from the back face, a back facing lies on the high side.
  TFurnPanel* fromBack = NewPanel();
  fromBack->MakeRectangleContour(600, 400);
  fromBack->SetThickness(16);
  fromBack->SetBentDirection(fpfBack);
  TFurnPlastic* facing = fromBack->Plastics()->Add();
  facing->SetMaterial("Пластик");
  facing->SetThickness(0.8);
  facing->SetSide(fpfBack);
  fromBack->Build();
  EXPECT_DOUBLE_EQ(fromBack->LowZ(), -16);
  EXPECT_DOUBLE_EQ(fromBack->HighZ(), 0.8);
  // FindFace goes by position here: fpfFront is the high face, even though the facing on it was
  // given the back side. When growth starts from the back, the two are swapped.
  EXPECT_EQ(fromBack->FindFace(fpfFront)->Plastic, facing);
  // And a front facing on the low side, whose face moves down with it.
  facing->SetSide(fpfFront);
  fromBack->Build();
  // The facing now lies under the board: -16 - 0.8 = -16.8, and the high side returns to 0. No
  // glue layer was set on this panel, so nothing more is added.
  EXPECT_DOUBLE_EQ(fromBack->LowZ(), -16.8);
  EXPECT_DOUBLE_EQ(fromBack->HighZ(), 0);
  TFurnPanelFace* low = fromBack->FindFace(fpfBack);
  EXPECT_EQ(low->Plastic, facing);
  EXPECT_EQ(low->Material()->MaterialName(), "Пластик");
  EXPECT_DOUBLE_EQ(low->Triangles(0)->Vertex1.z, -16.8);

  // The drawing modes stack the heights too, but make no mesh.
  fromBack->SetForDrawing(fcmDrawing);
  fromBack->Build();
  EXPECT_EQ(fromBack->TriListsCount(), 0);
  EXPECT_DOUBLE_EQ(fromBack->LowZ(), -16.8);
}

TEST_F(PanelTest, BandedSidesTakeTheBandMaterial) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(500, 300);
  panel->SetThickness(16);
  panel->SetMaterialName("Плита");
  // Two opposite edges get bands of different thickness, so that a mix-up of elements would show
  // in the outer size below.
  for (auto [elem, thickness] : {std::pair{0, 1.0}, std::pair{2, 2.0}}) {
    TFurnButt* butt = panel->Butts()->Add();
    butt->SetElemIndex(elem);
    butt->SetThickness(thickness);
    butt->SetMaterial("Кромка");
  }
  panel->Build();
  TFurnPanelSide* banded = panel->FindSideFaceByElem(0);
  ASSERT_NE(banded, nullptr);
  EXPECT_EQ(banded->Material()->MaterialName(), "Кромка");
  EXPECT_EQ(banded->Butt, panel->Butts()->Butts(0));
  TFurnPanelSide* plain = panel->FindSideFaceByElem(1);
  ASSERT_NE(plain, nullptr);
  // A null material on a side is a valid result and means that it has none of its own. Code that
  // reads side materials has to expect it.
  EXPECT_EQ(plain->Material(), nullptr) << "the panel's material applies";
  EXPECT_EQ(plain->Butt, nullptr);
  TVector3d min, max;
  ASSERT_TRUE(panel->CalculateGabarits(min, max, IdentityMatrix));
  // Bands are laid on outside the contour: element 0 is the edge at y = 0 and reaches -1, element
  // 2 is the edge at y = 300 and reaches 302.
  EXPECT_NEAR(min.y, -1, 1e-9);
  EXPECT_NEAR(max.y, 302, 1e-9);

  // A crop in drawing mode prepares the workpiece and builds nothing.
  TFurnPanelCrop* crop = TFurnPanelCrop::CreateOwned(ds.Model());
  crop->MakeRectangleContour(500, 300);
  TFurnButt* clipped = crop->Butts()->Add();
  clipped->SetElemIndex(1);
  clipped->SetThickness(0.5);
  clipped->SetClipPanel(true);
  clipped->SetAllowance(2);
  crop->Build();
  EXPECT_EQ(crop->TriListsCount(), 0);
  // A clipping band takes its thickness off the workpiece and its allowance is added: 500 - 0.5 +
  // 2 = 501.5.
  EXPECT_NEAR(crop->ContourSizeMax().x, 501.5, 1e-9);
}

TEST_F(PanelTest, TextureMatricesFollowMaterialAndDirection) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(T2DPoint{100, 50}, T2DPoint{700, 450});
  panel->SetThickness(16);
  panel->SetMaterialName("Плита");
  TMaterial* mt = panel->Material();
  mt->SetStretch(true);
  panel->Build();
  const TMatrix4& back = panel->FindFace(fpfBack)->TextureMatrix().Matrix;
  // Stretching fits the texture once over the contour's box, 700 - 100 = 600 by 450 - 50 = 400.
  // The Y scale is negative on the back face.
  EXPECT_NEAR(back[0][0], 1.0 / 600, 1e-12);
  EXPECT_NEAR(back[1][1], -1.0 / 400, 1e-12);
  EXPECT_NEAR(back[0][1], 0, 1e-12);
  // The box's corner goes to the texture's origin.
  const TVector3d corner = VectorTransform(TVector3d{100, 50, 0}, back);
  EXPECT_NEAR(corner.x, 0, 1e-9);
  EXPECT_NEAR(corner.y, 0, 1e-9);

  // Horizontal panels and sides turn the texture by a quarter; stretched,
  // the box's width and height change places, so that the 600 mm along X
  // still span the turned texture once.
  panel->SetTextureOrientation(ftoHorizontal);
  // The orientation changed without another Build, yet the matrix asked for now must already
  // follow it.
  const TMatrix4& turned = panel->FindFace(fpfFront)->TextureMatrix().Matrix;
  // After a quarter turn the scales move off the diagonal. The absolute value leaves open which
  // way the texture is turned.
  EXPECT_NEAR(std::fabs(turned[0][1]), 1.0 / 600, 1e-12);
  EXPECT_NEAR(std::fabs(turned[1][0]), 1.0 / 400, 1e-12);
  EXPECT_NEAR(turned[0][0], 0, 1e-12);
  const TMatrix4& side = panel->FindSideFaceByElem(0)->TextureMatrix().Matrix;
  EXPECT_NEAR(side[0][0], 0, 1e-12);

  // A tiled material: its own scale, halved when repeated.
  mt->SetStretch(false);
  mt->SetTexSX(200);
  mt->SetTexSY(100);
  mt->SetRetry(true);
  panel->SetTextureOrientation(ftoVertical);
  const TMatrix4& tiled = panel->FindFace(fpfBack)->TextureMatrix().Matrix;
  // The box no longer counts once stretching is off. Repeating doubles the tile, 200 * 2 = 400 and
  // 100 * 2 = 200, and the scale is the reciprocal.
  EXPECT_NEAR(tiled[0][0], 1.0 / 400, 1e-12);
  EXPECT_NEAR(tiled[1][1], -1.0 / 200, 1e-12);
}

TEST_F(PanelTest, CoordinateConversionsOfAPlacedPanel) {
  TFurnPanel* panel = NewPanel();
  panel->SetPosition(TVector3d{10, 20, 30});
  // The height is given separately from the 2D point: (1, 2) at height 3 moves by (10, 20, 30) to
  // (11, 22, 33). The way back drops the height.
  const TVector3d g = panel->P2DObjectToGlobal(T2DPoint{1, 2}, 3);
  EXPECT_DOUBLE_EQ(g.x, 11);
  EXPECT_DOUBLE_EQ(g.z, 33);
  const T2DPoint p = panel->P2DGlobalToObject(g);
  EXPECT_DOUBLE_EQ(p.x, 1);
  EXPECT_DOUBLE_EQ(p.y, 2);
  panel->MakeRectangleContour(10, 10);
  panel->SetThickness(4);
  panel->Build();
  // In global coordinates the front lies at 30 + 4 = 34, hence d = -34; passing false would leave
  // the position out.
  EXPECT_DOUBLE_EQ(panel->CalcPanelPlane(fpfFront, true).d, -34);
}

} // namespace
} // namespace orv
