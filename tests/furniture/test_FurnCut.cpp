#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

std::vector<std::string> NodeNames(const TXBSNode* node) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < node->Count(); ++i)
    names.push_back(node->Nodes(i)->Name());
  return names;
}

std::vector<std::string> XmlNames(const TXmlNode& node) {
  std::vector<std::string> names;
  for (int i = 0; i < node.NodeCount(); ++i)
    names.push_back(node.Nodes(i).Name());
  return names;
}

// A closed rectangular section [x1, x2] x [y1, y2].
void AddSection(T2DElemList& list, double x1, double y1, double x2, double y2) {
  list.AddRectangle(T2DPoint{x1, y1}, T2DPoint{x2, y2});
}

class CutTest : public ::testing::Test {
protected:
  TFurnPanel* NewPanel() {
    TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
    panel->SetThickness(16);
    return panel;
  }
  TDesigner3D ds;
};

TEST_F(CutTest, StoredKeysInOrderAndTheirDefaults) {
  TFurnCut cut(nullptr);
  EXPECT_EQ(cut.CutMode(), fcmRemove);
  EXPECT_EQ(cut.IndexOfPanelElem(), -1);
  cut.SetName("Паз");
  cut.SetMaterial("МДФ");
  cut.SetCutMode(fcmAdd);
  cut.SetCutType(fctExtrusion);
  cut.SetIndexOfPanelElem(2);
  cut.SetThickness(4.5);
  AddSection(*cut.Contour(), 0, 0, 10, 5);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Cut");
  cut.SaveToXBS(node);
  EXPECT_EQ(NodeNames(node),
            (std::vector<std::string>{"Name", "Material", "Mode", "Type", "Elem", "Thick", "Contour", "Trajectory"}));
  EXPECT_EQ(node->ReadInteger("Mode"), 1);
  EXPECT_EQ(node->ReadInteger("Type"), 2);
  EXPECT_EQ(node->ReadInteger("Elem"), 2);

  TFurnCut copy(nullptr);
  copy.LoadFromXBS(node);
  EXPECT_EQ(copy.Name(), "Паз");
  EXPECT_EQ(copy.Material(), "МДФ");
  EXPECT_EQ(copy.CutMode(), fcmAdd);
  EXPECT_EQ(copy.CutType(), fctExtrusion);
  EXPECT_EQ(copy.IndexOfPanelElem(), 2);
  EXPECT_EQ(copy.Thickness(), 4.5);
  EXPECT_EQ(copy.Contour()->Count(), 4);

  // Element -1 is stored, element 0 is left out and reads back as 0.
  struct {
    int32_t elem;
    bool written;
  } cases[] = {{-1, true}, {0, false}, {1, true}};
  for (const auto& c : cases) {
    TFurnCut e(nullptr);
    e.SetIndexOfPanelElem(c.elem);
    TXBSDoc d;
    TXBSNode* n = d.NodeNew("Cut");
    e.SaveToXBS(n);
    EXPECT_EQ(n->FindNode("Elem") != nullptr, c.written) << c.elem;
    TFurnCut back(nullptr);
    back.LoadFromXBS(n);
    EXPECT_EQ(back.IndexOfPanelElem(), c.elem);
  }
}

// The thickness used to be read as "Thickness" while written as "Thick",
// so every reload lost it.
TEST_F(CutTest, ThicknessSurvivesAReloadAndOlderKeyStillReads) {
  TFurnCut cut(nullptr);
  cut.SetThickness(6);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Cut");
  cut.SaveToXBS(node);
  TFurnCut back(nullptr);
  back.LoadFromXBS(node);
  EXPECT_EQ(back.Thickness(), 6);

  TXBSDoc older;
  TXBSNode* old = older.NodeNew("Cut");
  old->WriteFloat("Thickness", 3);
  back.LoadFromXBS(old);
  EXPECT_EQ(back.Thickness(), 3);

  TNativeXml xml;
  xml.SetWriteOnDefault(false);
  cut.SetName("Четверть");
  cut.SetCutType(fctPlankEnd);
  cut.SetIndexOfPanelElem(-1);
  cut.SaveToXml(xml.Root());
  EXPECT_EQ(XmlNames(xml.Root()), (std::vector<std::string>{"Name", "Type", "Elem", "Thick", "Contour", "Trajectory"}));
  TFurnCut fromXml(nullptr);
  fromXml.LoadFromXml(xml.Root());
  EXPECT_EQ(fromXml.Thickness(), 6);
  EXPECT_EQ(fromXml.Name(), "Четверть");
  EXPECT_EQ(fromXml.CutType(), fctPlankEnd);
  EXPECT_EQ(fromXml.IndexOfPanelElem(), -1);
  TNativeXml olderXml;
  olderXml.Root().WriteFloat("Thickness", 2.5);
  fromXml.LoadFromXml(olderXml.Root());
  EXPECT_EQ(fromXml.Thickness(), 2.5);
}

TEST_F(CutTest, ListsTemporaryCutsAndFreeing) {
  // Without a panel Add makes temporary cuts that Clear frees.
  TFurnCutList loose;
  TFurnCut* temp = loose.Add();
  EXPECT_TRUE(temp->Temp());
  EXPECT_EQ(temp->Panel(), nullptr);
  loose.Add();
  EXPECT_EQ(loose.Count(), 2);
  loose.Clear();
  EXPECT_EQ(loose.Count(), 0);

  // With a panel the cut enters the panel's list by itself.
  TFurnPanel* panel = NewPanel();
  TFurnCut* a = panel->Cuts()->Add();
  TFurnCut* b = panel->Cuts()->Add();
  EXPECT_FALSE(a->Temp());
  EXPECT_EQ(a->Panel(), panel);
  ASSERT_EQ(panel->Cuts()->Count(), 2);
  EXPECT_EQ(panel->Cuts()->Cuts(1), b);
  delete a; // freeing a panel's cut takes it out of the list
  ASSERT_EQ(panel->Cuts()->Count(), 1);
  EXPECT_EQ(panel->Cuts()->Cuts(0), b);
  EXPECT_THROW(panel->Cuts()->Cuts(1), EListError);

  // A temporary cut keeps no panel and touches no list.
  {
    std::unique_ptr<TFurnCut> t = TFurnCut::CreateTemp(panel);
    EXPECT_EQ(t->Panel(), nullptr);
    EXPECT_EQ(panel->Cuts()->Count(), 1);
  }
  EXPECT_EQ(panel->Cuts()->Count(), 1);

  // Delete and RemoveItem take entries out without freeing.
  TFurnCut own(nullptr);
  panel->Cuts()->AddItem(&own);
  panel->Cuts()->RemoveItem(&own);
  EXPECT_EQ(panel->Cuts()->Count(), 1);
  panel->Cuts()->Delete(0);
  EXPECT_EQ(panel->Cuts()->Count(), 0);
  delete b; // no longer listed: nothing to leave
  panel->Cuts()->Add();
  panel->Cuts()->Clear();
  EXPECT_EQ(panel->Cuts()->Count(), 0);
}

TEST_F(CutTest, AssignAndPanelStoredFormCarryTheCuts) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(500, 300);
  TFurnCut* cut = panel->Cuts()->Add();
  cut->SetName("Паз");
  cut->SetSign("A");
  cut->SetThickness(8);
  cut->Trajectory()->AddLine(0, 100, 500, 100);
  AddSection(*cut->Contour(), -4, 10, 4, 17);
  panel->Cuts()->Add()->SetCutMode(fcmAdd);

  TFurnCut copy(nullptr);
  copy.Assign(*cut);
  EXPECT_EQ(copy.Sign(), "A");
  EXPECT_EQ(copy.Trajectory()->Count(), 1);
  EXPECT_EQ(copy.Contour()->Count(), 4);

  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Obj");
  panel->SaveToXBS(node);
  const TXBSNode* cuts = node->FindNode("Cuts");
  ASSERT_NE(cuts, nullptr);
  EXPECT_EQ(NodeNames(cuts), (std::vector<std::string>{"Cut", "Cut"}));
  TFurnPanel* back = NewPanel();
  back->Cuts()->Add(); // cleared by the read
  back->LoadFromXBS(node);
  ASSERT_EQ(back->Cuts()->Count(), 2);
  EXPECT_EQ(back->Cuts()->Cuts(0)->Name(), "Паз");
  EXPECT_EQ(back->Cuts()->Cuts(0)->Thickness(), 8);
  EXPECT_EQ(back->Cuts()->Cuts(0)->Panel(), back);
  EXPECT_EQ(back->Cuts()->Cuts(1)->CutMode(), fcmAdd);

  TNativeXml xml;
  panel->SaveToXml(xml.Root());
  TFurnPanel* fromXml = NewPanel();
  fromXml->LoadFromXml(xml.Root());
  ASSERT_EQ(fromXml->Cuts()->Count(), 2);
  EXPECT_EQ(fromXml->Cuts()->Cuts(0)->Contour()->Count(), 4);

  TFurnCutList list;
  list.Assign(*panel->Cuts());
  ASSERT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.Cuts(0)->Temp());
  EXPECT_EQ(list.Cuts(0)->Name(), "Паз");
}

// The clockwise contour (0,0)->(0,400)->(600,400)->(600,0)->(0,0).
void MakeClockwiseContour(TFurnPanel& panel) {
  panel.Contour()->Clear();
  panel.Contour()->AddLine(0, 0, 0, 400);
  panel.Contour()->AddLine(0, 400, 600, 400);
  panel.Contour()->AddLine(600, 400, 600, 0);
  panel.Contour()->AddLine(600, 0, 0, 0);
}

TEST_F(CutTest, PlankEndPathComesFromThePanelContourOnce) {
  TFurnPanel* panel = NewPanel();
  MakeClockwiseContour(*panel);
  panel->Build();
  TFurnCut* cut = panel->Cuts()->Add();
  cut->SetCutType(fctPlankEnd);
  cut->SetIndexOfPanelElem(0);
  AddSection(*cut->Contour(), -2, 8, 2, 17);
  std::unique_ptr<TSolidBody> body = cut->CreateBody(panel);
  // The point 0.001 left of the element's middle lies outside: the path is
  // reversed so that the panel lies on its left.
  ASSERT_EQ(cut->Trajectory()->Count(), 1);
  const T2DLine& path = cut->Trajectory()->First()->AsLine();
  EXPECT_EQ(path.Pos1, (T2DPoint{0, 400}));
  EXPECT_EQ(path.Pos2, (T2DPoint{0, 0}));
  EXPECT_EQ(cut->IndexOfPanelElem(), -1);
  EXPECT_GT(body->TriCount(), 0);

  // A second call reuses that path, whatever the contour now is.
  panel->MakeRectangleContour(50, 50);
  cut->CreateBody(panel);
  EXPECT_EQ(cut->Trajectory()->First()->AsLine().Pos1, (T2DPoint{0, 400}));

  // An element inside a counter-clockwise contour keeps its direction.
  panel->MakeRectangleContour(600, 400);
  cut->SetIndexOfPanelElem(0);
  cut->CreateBody(panel);
  EXPECT_EQ(cut->Trajectory()->First()->AsLine().Pos1, (T2DPoint{0, 0}));
  EXPECT_EQ(cut->Trajectory()->First()->AsLine().Pos2, (T2DPoint{600, 0}));

  // Element -1, and an element outside the contour, keep the given path;
  // the index is reset either way.
  for (int32_t elem : {-1, 9}) {
    TFurnCut* given = panel->Cuts()->Add();
    given->SetCutType(fctPlankEnd);
    given->SetIndexOfPanelElem(elem);
    given->Trajectory()->AddLine(10, 20, 30, 20);
    AddSection(*given->Contour(), -2, 8, 2, 17);
    given->CreateBody(panel);
    ASSERT_EQ(given->Trajectory()->Count(), 1) << elem;
    EXPECT_EQ(given->Trajectory()->First()->AsLine().Pos1, (T2DPoint{10, 20})) << elem;
    EXPECT_EQ(given->IndexOfPanelElem(), -1) << elem;
  }
}

// An added profile used to take the material named by the cut's Name.
TEST_F(CutTest, AddedBodyTakesTheCutMaterialElseThePanels) {
  TFurnPanel* panel = NewPanel();
  panel->SetMaterialName("ДСП");
  panel->MakeRectangleContour(500, 300);
  TFurnCut* cut = panel->Cuts()->Add();
  cut->SetName("Профиль");
  cut->SetCutMode(fcmAdd);
  cut->Trajectory()->AddLine(0, 100, 500, 100);
  AddSection(*cut->Contour(), -4, 16, 4, 20);
  EXPECT_EQ(cut->CreateBody(panel)->MaterialName(), "ДСП");
  cut->SetMaterial("Бук");
  EXPECT_EQ(cut->CreateBody(panel)->MaterialName(), "Бук");
  EXPECT_EQ(ds.MtList()->Find("Профиль"), nullptr);
  // A removing cut is always of the panel's material.
  cut->SetCutMode(fcmRemove);
  EXPECT_EQ(cut->CreateBody(panel)->MaterialName(), "ДСП");
}

TEST_F(CutTest, BodyPlacementAndExtrusionThroughThePanel) {
  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(500, 300);
  panel->Build();
  TFurnCut* cut = panel->Cuts()->Add();
  cut->SetCutType(fctExtrusion);
  cut->Contour()->AddCircle(100, 100, 20);
  std::unique_ptr<TSolidBody> body = cut->CreateBody(panel);
  TVector3d mn, mx;
  ASSERT_TRUE(body->CalculateGabarits(mn, mx, IdentityMatrix));
  // No thickness of its own: through the panel and beyond both faces.
  EXPECT_LT(mn.z, 0);
  EXPECT_GT(mx.z, 16);
  EXPECT_NEAR(mn.x, 80, 1); // the circle as a polygon

  cut->SetThickness(5);
  cut->SetMatrix(CreateTranslationMatrix(10, 0, 11));
  body = cut->CreateBody(panel);
  ASSERT_TRUE(body->CalculateGabarits(mn, mx, IdentityMatrix));
  EXPECT_NEAR(mn.x, 90, 1);
  EXPECT_NEAR(mn.z, 11, 1e-9);
  EXPECT_NEAR(mx.z, 16, 1e-9);
}

// A closed path running back on itself raises in the sweep.
void MakeUnbuildable(TFurnCut& cut) {
  cut.Trajectory()->AddLine(0, 100, 100, 100);
  cut.Trajectory()->AddLine(100, 100, 0, 100);
  AddSection(*cut.Contour(), -4, 8, 4, 17);
}

TEST_F(CutTest, BodyWhoseBuildRaisesComesBackEmptyAndThePanelBuildsWithoutIt) {
  TFurnPanel* plain = NewPanel();
  plain->MakeRectangleContour(500, 300);
  plain->Build();

  TFurnPanel* panel = NewPanel();
  panel->MakeRectangleContour(500, 300);
  TFurnCut* cut = panel->Cuts()->Add();
  MakeUnbuildable(*cut);
  EXPECT_EQ(cut->CreateBody(panel)->TriCount(), 0);
  const int64_t before = TCSGOperator::ApplyCount();
  EXPECT_NO_THROW(panel->Build());
  EXPECT_EQ(TCSGOperator::ApplyCount(), before);
  EXPECT_EQ(panel->TriCount(), plain->TriCount());
}

} // namespace
} // namespace orv
