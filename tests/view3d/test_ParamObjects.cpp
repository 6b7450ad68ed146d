/*
 * Exercises model objects whose place and size follow points of other objects: panels, fasteners,
 * auxiliary lines and a container that fills a box with copies. A test makes target objects with a
 * single point, binds anchors to them and calls Build, which reads the anchors and updates
 * position, contour or clones. Where a side has no valid anchor, the stored rectangle or box size
 * supplies it. The stream tests save a model, load it into a second designer and compare what has
 * survived. The XML test also has a Python script read the file, to check the node names
 * independently of the program's own reader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ObjPropertyClasses.h"
#include "view3d/ParamObjects.h"

namespace orv {
namespace {

// Compares each coordinate separately, so a failure tells which axis is off.
void ExpectNear(const TVector3d& actual, const TVector3d& expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ParamObjectsTest : public ::testing::Test {
protected:
  // The stream tests create objects again from their stored types, so the classes are registered
  // before a test body runs.
  void SetUp() override { RegisterPersistentClasses(); }

  // An object of the model with one point edge at pos (global).
  TObject3D* Target(const TVector3d& pos, const std::string& name = "target") {
    // The model owns the object. A caller may still delete it, as the deleted-anchor test does.
    T3DObjectList* obj = T3DObjectList::CreateOwned(ds.Model());
    obj->SetName(name);
    obj->Edges()->AddPoint(pos);
    return obj;
  }
  // Edge 0, point 0 is the one point Target adds, so the anchor resolves to exactly the position
  // given there.
  static void Bind(TParamAnchor* anchor, TObject3D* obj) {
    anchor->SetObj(obj);
    anchor->SetEdgeIndex(0);
    anchor->SetPointIndex(0);
  }
  // The extent is in the panel's own coordinates. The order left, bottom, right, top holds for all
  // rectangle literals here.
  static T2DRect ContourBox(const TFurnPanel* panel) {
    T2DPoint mn, mx;
    panel->Contour()->Gabarits(mn, mx);
    return {mn.x, mn.y, mx.x, mx.y};
  }

  TDesigner3D ds;
};

// Which side anchors are set decides how far the position anchor may move
// the panel and which sides come from PanelRect.
TEST_F(ParamObjectsTest, PanelSidesAndPositionFollowTheValidAnchors) {
  struct Case {
    bool left, right, bottom, top;
    TVector3d position;
    T2DRect contour;
  } cases[] = {
      // bottom and top only: left and right from PanelRect, moved within
      // the plane normal to Y
      {false, false, true, true, {100, 0, 300}, {10, 50, 610, 450}},
      // left and right only: moved within the plane normal to X
      {true, true, false, false, {0, 200, 300}, {-20, 0, 700, 400}},
      // all four: moved only along Z
      {true, true, true, true, {0, 0, 300}, {-20, 50, 700, 450}},
      // none: moved to the anchor point, contour untouched
      {false, false, false, false, {100, 200, 300}, {0, 0, 100, 50}},
  };
  for (const Case& c : cases) {
    // A new panel for each case, since anchors bound in one case would otherwise still be valid in
    // the next.
    TParamFurnPanel* panel = TParamFurnPanel::CreateOwned(ds.Model());
    // The 100 x 50 contour matches no PanelRect or anchor value, so the result shows whether Build
    // replaced it. Only the case without side anchors keeps it.
    panel->MakeRectangleContour(100, 50);
    panel->SetPanelRect({10, 0, 610, 400});
    // A left or right anchor counts by its X alone and a bottom or top anchor by its Y. The other
    // coordinates, 7, 9 and 3, must not show up in the results.
    if (c.left) Bind(panel->AnchorLeft(), Target({-20, 7, 9}));
    if (c.right) Bind(panel->AnchorRight(), Target({700, 7, 9}));
    if (c.bottom) Bind(panel->AnchorBottom(), Target({3, 50, 9}));
    if (c.top) Bind(panel->AnchorTop(), Target({3, 450, 9}));
    Bind(panel->AnchorPosition(), Target({100, 200, 300}));
    panel->Build();
    // Traced for the first case: the position anchor lies at (100, 200, 300), but bottom and top
    // already settle Y, so the panel moves to (100, 0, 300). Its contour takes 10 and 610 from
    // PanelRect and 50 and 450 from the anchors.
    ExpectNear(panel->Position(), c.position);
    const T2DRect box = ContourBox(panel);
    EXPECT_NEAR(box.Left, c.contour.Left, 1e-6);
    EXPECT_NEAR(box.Bottom, c.contour.Bottom, 1e-6);
    EXPECT_NEAR(box.Right, c.contour.Right, 1e-6);
    EXPECT_NEAR(box.Top, c.contour.Top, 1e-6);
    EXPECT_TRUE(panel->AnchorPosition()->Valid()) << "the build's own move keeps the binding";
  }
}

TEST_F(ParamObjectsTest, PanelAnchorsAreReadInPanelCoordinates) {
  // A panel turned about Y by 90°: its X axis lies along the global Z axis.
  TParamFurnPanel* panel = TParamFurnPanel::CreateOwned(ds.Model());
  panel->RotateY(std::numbers::pi / 2);
  panel->SetPanelRect({0, 0, 600, 400});
  // The point lies 250 along global Z, which is the panel's X axis after the turn. Read in global
  // coordinates its X would be 0 and the panel would have no width.
  Bind(panel->AnchorRight(), Target({0, 0, -250}));
  panel->Build();
  const T2DRect box = ContourBox(panel);
  // Absolute values leave open on which side of zero the anchored edge falls; one edge must be at
  // 0 and the other at a distance of 250.
  EXPECT_NEAR(std::max(std::fabs(box.Left), std::fabs(box.Right)), 250, 1e-6);
  EXPECT_NEAR(std::min(std::fabs(box.Left), std::fabs(box.Right)), 0, 1e-6);
  EXPECT_NEAR(box.Top, 400, 1e-6);
}

TEST_F(ParamObjectsTest, OffsetsNarrowTheRectangleAndATooSmallOneKeepsTheContour) {
  TParamFurnPanel* panel = TParamFurnPanel::CreateOwned(ds.Model());
  panel->SetPanelRect({0, 0, 600, 400});
  panel->SetPanelOffset({5, 5, 5, 5});
  // One valid side anchor is enough for Build to rebuild the contour; with none, the rectangle and
  // offsets would not be applied.
  Bind(panel->AnchorLeft(), Target({0, 0, 0}));
  panel->Build();
  T2DRect box = ContourBox(panel);
  // The offsets come off both sides: 600 - 5 - 5 = 590 and 400 - 5 - 5 = 390, with the left edge
  // at 0 + 5.
  EXPECT_NEAR(box.Right - box.Left, 590, 1e-9);
  EXPECT_NEAR(box.Top - box.Bottom, 390, 1e-9);
  EXPECT_NEAR(box.Left, 5, 1e-9);

  // 10 wide, offsets 5 + 5: nothing left, the contour stays as it was.
  panel->SetPanelRect({0, 0, 10, 400});
  panel->Build();
  box = ContourBox(panel);
  EXPECT_NEAR(box.Right - box.Left, 590, 1e-9);
  // The same with a rectangle just under 0.001 high.
  panel->SetPanelRect({0, 0, 600, 10.0009});
  panel->Build();
  box = ContourBox(panel);
  EXPECT_NEAR(box.Top - box.Bottom, 390, 1e-9);
}

TEST_F(ParamObjectsTest, AHandMadeMoveEndsThePositionBindingOfPanelAndFastener) {
  TParametricFastener* fast = TParametricFastener::CreateOwned(ds.Model());
  Bind(fast->AnchorPosition(), Target({10, 20, 30}));
  fast->Build();
  ExpectNear(fast->Position(), {10, 20, 30});
  EXPECT_TRUE(fast->AnchorValid());
  // A move from outside Build releases the anchor and its object reference. Otherwise the next
  // Build would pull the fastener back to (10, 20, 30).
  fast->SetPosition({1, 2, 3});
  EXPECT_FALSE(fast->AnchorPosition()->Valid());
  EXPECT_EQ(fast->AnchorPosition()->Obj(), nullptr);
  fast->Build();
  ExpectNear(fast->Position(), {1, 2, 3}); // no binding left

  TParamFurnPanel* panel = TParamFurnPanel::CreateOwned(ds.Model());
  Bind(panel->AnchorLeft(), Target({0, 0, 0}));
  Bind(panel->AnchorPosition(), Target({5, 6, 7}));
  panel->Build();
  // A relative move ends the binding just as SetPosition does, but only that of the position
  // anchor.
  panel->Translate(1, 0, 0);
  EXPECT_FALSE(panel->AnchorPosition()->Valid());
  EXPECT_TRUE(panel->AnchorLeft()->Valid()) << "side anchors stay";
  // Clears the side anchors too. The panel's AnchorValid is true while at least one anchor is
  // valid, so false here means that none is left.
  panel->ClearParams();
  EXPECT_FALSE(panel->AnchorValid());

  TParamAuxLine3D* line = TParamAuxLine3D::CreateOwned(ds.Model());
  Bind(line->AnchorPosition(), Target({-4, 0, 8}));
  line->Build();
  ExpectNear(line->Position(), {-4, 0, 8});
  EXPECT_TRUE(line->AnchorValid());
}

TEST_F(ParamObjectsTest, AnAnchorOnADeletedObjectFallsBackToTheStoredRectangle) {
  TParamFurnPanel* panel = TParamFurnPanel::CreateOwned(ds.Model());
  panel->SetPanelRect({0, 0, 600, 400});
  TObject3D* left = Target({-100, 0, 0});
  TObject3D* top = Target({0, 300, 0});
  Bind(panel->AnchorLeft(), left);
  Bind(panel->AnchorTop(), top);
  panel->Build();
  EXPECT_NEAR(ContourBox(panel).Left, -100, 1e-9);
  // The anchor notices the deletion at once, before the next Build, so it does not keep pointing
  // at a dead object.
  delete left;
  EXPECT_FALSE(panel->AnchorLeft()->Valid());
  EXPECT_TRUE(panel->AnchorValid()) << "the top anchor still is";
  // The top anchor is still valid, so the contour is rebuilt: the left side returns to the 0 of
  // PanelRect and the top stays at 300.
  panel->Build();
  const T2DRect box = ContourBox(panel);
  EXPECT_NEAR(box.Left, 0, 1e-9);
  EXPECT_NEAR(box.Top, 300, 1e-9);
}

TEST_F(ParamObjectsTest, PanelRectFromTheContourExtent) {
  TParamFurnPanel* panel = TParamFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(T2DPoint{-5, 10}, T2DPoint{300, 90});
  // Works in the opposite direction to Build, from the contour to the stored rectangle, and needs
  // no anchor.
  panel->GetRectFromPanel();
  EXPECT_EQ(panel->PanelRect().Left, -5);
  EXPECT_EQ(panel->PanelRect().Bottom, 10);
  EXPECT_EQ(panel->PanelRect().Right, 300);
  EXPECT_EQ(panel->PanelRect().Top, 90);
}

// Gives each test a container of 1200 x 600 x 900 that owns a limits object and a model list. The
// container refers to both by identifier, and the counts along its axes start at 1.
class ContainerTest : public ParamObjectsTest {
protected:
  void SetUp() override {
    ParamObjectsTest::SetUp();
    box = TParamContainter::CreateOwned(ds.Model());
    limits = TModelLimits::CreateOwned(box);
    model = T3DObjectList::CreateOwned(box);
    model->SetName("model");
    box->SetManagedObject(TObject3DID::Create(limits));
    box->SetManagedModel(TObject3DID::Create(model));
    box->SetSizeMin({0, 0, 0});
    box->SetSizeMax({1200, 600, 900});
  }
  // An entry that is not a clone comes back as null, so tests check the pointers before using
  // them.
  std::vector<T3DObjectClone*> Clones() const {
    std::vector<T3DObjectClone*> result;
    for (int32_t i = 0; i < box->Clones().Count(); ++i)
      result.push_back(dynamic_cast<T3DObjectClone*>(box->Clones().Obj(i)));
    return result;
  }

  TParamContainter* box = nullptr;
  TModelLimits* limits = nullptr;
  T3DObjectList* model = nullptr;
};

TEST_F(ContainerTest, FillsTheBoxWithCopiesAndFreesTheSurplusLastFirst) {
  // 3 x 1 x 2 makes six cells. The managed model fills the first itself, which leaves five for
  // clones.
  box->SetObjCountX(3);
  box->SetObjCountZ(2);
  box->Build();
  ExpectNear(limits->Position(), {0, 0, 0});
  // One cell is the box divided by the counts: 1200 / 3 = 400, 600 / 1 = 600 and 900 / 2 = 450.
  ExpectNear(limits->LimitSize(), {400, 600, 450});
  const std::vector<T3DObjectClone*> clones = Clones();
  ASSERT_EQ(clones.size(), 5u);
  // Z runs fastest and X slowest. The cell at the origin is missing because the model itself
  // stands there.
  const TVector3d expected[] = {{0, 0, 450}, {400, 0, 0}, {400, 0, 450}, {800, 0, 0}, {800, 0, 450}};
  for (size_t i = 0; i < clones.size(); ++i) {
    ASSERT_NE(clones[i], nullptr);
    EXPECT_EQ(clones[i]->Name(), "Копия сборки");
    EXPECT_EQ(clones[i]->Original(), model);
    EXPECT_EQ(clones[i]->Owner(), box);
    ExpectNear(clones[i]->Position(), expected[i]);
  }
  EXPECT_EQ(box->Count(), 7) << "limits, model and five clones";

  // Counts below 1 are ignored and the earlier value stays, so the cell size is not divided by
  // zero or a negative number.
  box->SetObjCountZ(-1);
  EXPECT_EQ(box->ObjCountZ(), 2);
  box->SetObjCountX(0);
  EXPECT_EQ(box->ObjCountX(), 3);

  // The identifier is copied now because the next Build frees clones, and a pointer could not be
  // trusted to tell which one survived.
  const int32_t firstID = clones[0]->UID();
  // 2 x 1 x 1 leaves two cells and thus one clone. The four surplus ones go from the end, and the
  // first moves from (0, 0, 450) to (600, 0, 0).
  box->SetObjCountX(2);
  box->SetObjCountZ(1);
  box->Build();
  const std::vector<T3DObjectClone*> kept = Clones();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->UID(), firstID) << "the last clones are the ones freed";
  ExpectNear(kept[0]->Position(), {600, 0, 0});
  ExpectNear(limits->LimitSize(), {600, 600, 900});
  EXPECT_EQ(box->Count(), 3);
}

TEST_F(ContainerTest, AnchorsReplaceSidesAndAWrongManagedObjectStopsTheBuild) {
  // The right anchor replaces the 1200 of the upper corner by 800, and the back anchor replaces
  // the 0 of the lower corner by 100. The size becomes 800 - 0 in X and 900 - 100 = 800 in Z.
  Bind(box->AnchorRight(), Target({800, 0, 0}));
  Bind(box->AnchorBack(), Target({0, 0, 100}));
  EXPECT_TRUE(box->AnchorValid());
  box->Build();
  ExpectNear(limits->Position(), {0, 0, 100});
  ExpectNear(limits->LimitSize(), {800, 600, 800});

  // The identifier leads to an existing object, but a list is not a TModelLimits. The getter and
  // Build both throw here and do not treat it as absent.
  box->SetManagedObject(TObject3DID::Create(model));
  EXPECT_THROW(box->GetManagedObject(), EInvalidCast);
  EXPECT_THROW(box->Build(), EInvalidCast);

  // Without a managed object only the list is built.
  box->SetManagedObject(TObject3DID());
  EXPECT_NO_THROW(box->Build());
}

TEST_F(ParamObjectsTest, XbsKeepsThePanelParametersAndNoOtherBinding) {
  TObject3D* target = Target({1, 2, 3});
  TParamFurnPanel* panel = TParamFurnPanel::CreateOwned(ds.Model());
  panel->SetPanelRect({1, 2, 603, 404});
  panel->SetPanelOffset({5, 6, 7, 8});
  TParamAnchor* anchors[] = {panel->AnchorLeft(), panel->AnchorRight(), panel->AnchorTop(), panel->AnchorBottom(),
                             panel->AnchorPosition()};
  for (int i = 0; i < 5; ++i) {
    Bind(anchors[i], target);
    // The X of the move equals the anchor's index, so two anchors swapped in the stream would be
    // noticed although all five share one target.
    anchors[i]->SetMove({double(i), 0, -1});
  }
  TParametricFastener* fast = TParametricFastener::CreateOwned(ds.Model());
  Bind(fast->AnchorPosition(), target);
  TParamAuxLine3D* line = TParamAuxLine3D::CreateOwned(ds.Model());
  Bind(line->AnchorPosition(), target);
  TParamContainter* box = TParamContainter::CreateOwned(ds.Model());
  // This binding and the count of 4 differ from a new container's state, so the checks at the end
  // can tell that the format does not carry them.
  Bind(box->AnchorTop(), target);
  box->SetObjCountX(4);

  TXBS3D doc(&ds);
  doc.SaveModel(ds.Model());
  TDesigner3D ds2;
  TXBS3D reader(&ds2);
  reader.SetDataString(doc.DataString());
  reader.LoadModel(ds2.Model());
  // Target, panel, fastener, line and container come back in the order of their creation; the
  // indexes below rely on it.
  ASSERT_EQ(ds2.Model()->Count(), 5);
  // Anchors must point to the object in the second model, not to the original target.
  TObject3D* target2 = ds2.Model()->Objects(0);
  auto* panel2 = dynamic_cast<TParamFurnPanel*>(ds2.Model()->Objects(1));
  ASSERT_NE(panel2, nullptr);
  EXPECT_EQ(panel2->PanelRect().Left, 1);
  EXPECT_EQ(panel2->PanelRect().Bottom, 2);
  EXPECT_EQ(panel2->PanelRect().Right, 603);
  EXPECT_EQ(panel2->PanelRect().Top, 404);
  EXPECT_EQ(panel2->PanelOffset().Left, 5);
  EXPECT_EQ(panel2->PanelOffset().Bottom, 6);
  EXPECT_EQ(panel2->PanelOffset().Right, 7);
  EXPECT_EQ(panel2->PanelOffset().Top, 8);
  TParamAnchor* anchors2[] = {panel2->AnchorLeft(), panel2->AnchorRight(), panel2->AnchorTop(), panel2->AnchorBottom(),
                              panel2->AnchorPosition()};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(anchors2[i]->Obj(), target2) << i;
    EXPECT_EQ(anchors2[i]->EdgeIndex(), 0) << i;
    EXPECT_EQ(anchors2[i]->PointIndex(), 0) << i;
    ExpectNear(anchors2[i]->Move(), {double(i), 0, -1});
  }
  auto* fast2 = dynamic_cast<TParametricFastener*>(ds2.Model()->Objects(2));
  auto* line2 = dynamic_cast<TParamAuxLine3D*>(ds2.Model()->Objects(3));
  auto* box2 = dynamic_cast<TParamContainter*>(ds2.Model()->Objects(4));
  ASSERT_TRUE(fast2 && line2 && box2);
  // The bindings of fastener, line and container are not kept in this format, and the container's
  // count falls back to 1.
  EXPECT_FALSE(fast2->AnchorValid());
  EXPECT_FALSE(line2->AnchorValid());
  EXPECT_FALSE(box2->AnchorValid());
  EXPECT_EQ(box2->ObjCountX(), 1);
}

// The XML model stream keeps the panel's rectangle, offsets and anchors in
// the nodes the readers look for; an outside XML reader finds them too.
TEST_F(ParamObjectsTest, XmlKeepsThePanelParametersInTheirNodes) {
  TObject3D* target = Target({1, 2, 3});
  TParamFurnPanel* panel = TParamFurnPanel::CreateOwned(ds.Model());
  panel->SetName("Полка");
  panel->Contour()->AddRectangle(0, 0, 600, 400);
  // The zeros in the left side and in the bottom offset are there on purpose, to check that zero
  // values are written too.
  panel->SetPanelRect({0, 2, 603, 404});
  panel->SetPanelOffset({5, 0, 7, 8});
  TParamAnchor* anchors[] = {panel->AnchorLeft(), panel->AnchorRight(), panel->AnchorTop(), panel->AnchorBottom(),
                             panel->AnchorPosition()};
  // Stops before the position anchor, so the file also holds an anchor without a target.
  for (int i = 0; i < 4; ++i) {
    Bind(anchors[i], target);
    anchors[i]->SetMove({double(i), 0, -1});
  }

  FileFormatX3D::TXml3D doc(&ds);
  doc.WriteHeader();
  // Switched off before saving, so that the file is plain XML the Python script can parse.
  doc.SetCompress(false);
  doc.SaveModel(ds.Model());
  const std::string file = (std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "param_panel.xml").lexically_normal().string();
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  doc.SaveToFile(file);

  TDesigner3D ds2;
  FileFormatX3D::TXml3D reader(&ds2);
  // Anchors name their target by identifier in the file, so the reader keeps the stored
  // identifiers and the bindings can find the target in the new model.
  reader.SetRestoreID(true);
  reader.LoadFromFile(file);
  reader.LoadModel(ds2.Model());
  ASSERT_EQ(ds2.Model()->Count(), 2);
  TObject3D* target2 = ds2.Model()->Objects(0);
  auto* panel2 = dynamic_cast<TParamFurnPanel*>(ds2.Model()->Objects(1));
  ASSERT_NE(panel2, nullptr);
  EXPECT_EQ(panel2->PanelRect().Left, 0);
  EXPECT_EQ(panel2->PanelRect().Bottom, 2);
  EXPECT_EQ(panel2->PanelRect().Right, 603);
  EXPECT_EQ(panel2->PanelRect().Top, 404);
  EXPECT_EQ(panel2->PanelOffset().Left, 5);
  EXPECT_EQ(panel2->PanelOffset().Bottom, 0);
  EXPECT_EQ(panel2->PanelOffset().Right, 7);
  EXPECT_EQ(panel2->PanelOffset().Top, 8);
  TParamAnchor* anchors2[] = {panel2->AnchorLeft(), panel2->AnchorRight(), panel2->AnchorTop(), panel2->AnchorBottom(),
                              panel2->AnchorPosition()};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(anchors2[i]->Obj(), target2) << i;
    ExpectNear(anchors2[i]->Move(), {double(i), 0, -1});
  }
  EXPECT_FALSE(anchors2[4]->Valid()) << "the unbound position anchor stays unbound";

  // Every value of "Rect" is written, zeros too, and each anchor has its
  // node; the bound ones name the target's identifier.
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "objs = E.parse(sys.argv[1]).getroot().find('Model').findall('Obj')\n"
      "p = [o for o in objs if o.findtext('Type') == 'ParamPanel'][0]\n"
      "t = objs[0].findtext('ID')\n"
      "r = p.find('Rect')\n"
      "want = {'Left': 0, 'Right': 603, 'Top': 404, 'Bottom': 2, 'dLeft': 5, 'dRight': 7, 'dTop': 8, 'dBottom': 0}\n"
      "assert all(float(r.findtext(k)) == v for k, v in want.items()), E.tostring(r)\n"
      "assert all(p.find(a) is not None for a in ['AncLeft', 'AncRight', 'AncTop', 'AncBottom', 'AncPos'])\n"
      "assert all(p.find(a).findtext('Obj') == t for a in ['AncLeft', 'AncRight', 'AncTop', 'AncBottom'])\n"
      "assert p.find('AncPos').findtext('Obj') is None\n";
  // A node missing from "Rect" makes float(None) raise, and a wrong value fails an assert. Either
  // way Python ends with a non-zero code. The script takes the first object as the target, which
  // holds because it was created first.
  const std::string scriptFile = file + ".py";
  {
    // The block closes the stream, so the script is completely on disk before Python opens it.
    std::ofstream out(scriptFile);
    out << script;
  }
  // Comes after the program's own round trip, so those checks have run even where Python is not
  // installed.
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  // The quotes keep paths with spaces together as one argument each.
  EXPECT_EQ(std::system(("python3 '" + scriptFile + "' '" + file + "'").c_str()), 0);
}

} // namespace
} // namespace orv
