/*
 * Builds small 3D scenes of cubes, draws them through TObjViewDrawer and checks the 2D elements,
 * the node list and the camera afterwards. Draw turns the objects into nodes, sorts their edges
 * into visible and hidden lines, writes lines or blocks into the drawer's buffer and returns the
 * view matrix. Balloons come in a second step, AlignAndDrawSPC, which needs the nodes and blocks
 * of a finished Draw. The tests share the global drawing settings, so the fixture resets these
 * around every test.
 */
#include "drawgen/Drawings.Objects3D.Drawers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "commands2d/Paste3DViewDrawer.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnArticles.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "view3d/Plane3DObjects.h"

namespace orv {
namespace {

// A cube mesh of side s with its lower corner at the mesh's origin: 12
// triangles wound inwards (the hidden-line model's convention), the 12
// cube edges flagged once.
void AddCube(TTriMesh* mesh, double s) {
  // Corners 0 to 3 lie at z = 0 and 4 to 7 above them at z = s, in the same order; the face table
  // relies on this numbering.
  const TVector3d v[8] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  TTriangleList* list = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
  // Two faces share each cube edge and run along it in opposite directions. Storing the smaller
  // index first makes both the same key, so flag answers true for the first face and false for the
  // second.
  std::set<std::pair<int, int>> flagged;
  auto flag = [&](int a, int b) { return flagged.insert({std::min(a, b), std::max(a, b)}).second; };
  for (const auto& f : faces) {
    // Reading the face backwards turns its winding round: {0, 3, 2, 1} becomes 1, 2, 3, 0.
    const int q[4] = {f[3], f[2], f[1], f[0]};
    for (int t = 0; t < 2; ++t) {
      // Both triangles fan out from q[0]: first q0, q1, q2, then q0, q2, q3. The diagonal q0-q2 is
      // side 31 of the first and side 12 of the second, and the tests on t below leave exactly
      // those two unflagged, so no diagonal is drawn across a face.
      const int a = q[0], b = q[t + 1], c = q[t + 2];
      T3DTriangle* tri = list->Add();
      tri->Vertex1 = v[a];
      tri->Vertex2 = v[b];
      tri->Vertex3 = v[c];
      tri->Edge12 = t == 0 && flag(a, b);
      tri->Edge23 = flag(b, c);
      tri->Edge31 = t == 1 && flag(c, a);
    }
  }
}

// Gives each test an empty model and known settings: scale 1 and text height 2.5, from which the
// expected dimension offsets are worked out. Settings are freed in TearDown too, so a test may
// change the active set without putting it back.
class ObjViewDrawer : public test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    StartUpDimensions();
    InitTypebuf();
    ResetRazmerState();
    FreeDrawingsParams();
    Gpr().ParRazRis.VysTxt = 2.5;
    Gpr().ParRazRis.RazmStrel = 5;
    Gpr().TekMstb = 1;
  }
  void TearDown() override {
    FreeDrawingsParams();
    ResetRazmerState();
    TDoc2DTest::TearDown();
  }

  // The mesh is created inside owner, which may be the model or a group, and at is its lower
  // corner, not its centre. An empty pos leaves the object without a position number, so its block
  // heading is the bare name.
  TTriMesh* Cube(T3DObjectList* owner, double s, const TVector3d& at, const std::string& name,
                 const std::string& pos = "") {
    TTriMesh* m = TTriMesh::CreateOwned(owner);
    AddCube(m, s);
    m->SetPosition(at);
    m->SetName(name);
    m->SetArtPos(pos);
    return m;
  }
  // The view parameters of a test.
  static TOvModelViewParams Params(int32_t style, bool blocks = true, bool optimize = true) {
    // With blocks on, the lines of an object go into a block of their own; with blocks off they
    // lie directly in the drawer's buffer, where Lines can count them across objects. Overall
    // sizes are off so that they don't mix with the elements under test.
    TOvModelViewParams p;
    p.ViewStyle = style;
    p.MakeObjectsBlocks = blocks;
    p.OptimizeLines = optimize;
    p.ShowGabaritSizes = false;
    p.HideLinesColor = 0x00FF00;
    return p;
  }
  // The direction (model coordinates) that goes away from the viewer in a
  // view of that kind.
  TVector3d Away(TAssemblyViewType kind) {
    TObjViewDrawer probe(kind);
    TList3D none;
    // Drawing an empty list adds no objects but still returns the view matrix. Its third column
    // tells how much each model axis adds to the depth of a point, and dividing by the length
    // removes any scale in it.
    const TMatrix4 m = probe.Draw(&Ds, none);
    TVector3d d{m.M[0][2], m.M[1][2], m.M[2][2]};
    return d / std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
  // Searches the top level of the layer only and returns the first block with that heading, or
  // null, which the tests also use to prove that a block is absent.
  static TBlock* Block(TOblBufer* layer, const std::string& heading) {
    for (int32_t i = 0; i < layer->Count(); ++i)
      if (layer->Items(i)->nom == KindBlock && layer->Items(i)->BlockHeading() == heading)
        return static_cast<TBlock*>(layer->Items(i));
    return nullptr;
  }
  static std::vector<TLin*> Lines(TOblBufer* layer) {
    std::vector<TLin*> out;
    for (int32_t i = 0; i < layer->Count(); ++i)
      if (layer->Items(i)->nom == KindLin) out.push_back(static_cast<TLin*>(layer->Items(i)));
    return out;
  }
  static void ExpectSquare(const std::vector<TLin*>& lines, double side) {
    // The bounds start inside out, so an empty set of lines gives a span of -2e9 and fails the
    // check instead of passing unnoticed.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const TLin* l : lines) {
      minX = std::min({minX, l->Tli.xl1, l->Tli.xl2});
      maxX = std::max({maxX, l->Tli.xl1, l->Tli.xl2});
      minY = std::min({minY, l->Tli.yl1, l->Tli.yl2});
      maxY = std::max({maxY, l->Tli.yl1, l->Tli.yl2});
    }
    EXPECT_NEAR(maxX - minX, side, 1e-6);
    EXPECT_NEAR(maxY - minY, side, 1e-6);
  }
  // "Корпус" at "14" (40 mm) with "Вкладыш" (10 mm) wholly behind it.
  void HiddenScene() {
    const TVector3d away = Away(avFront);
    Cube(Ds.Model(), 40, {0, 0, 0}, "Корпус", "14");
    // The centre of the small cube lies 60 behind the centre of the large one. In depth the large
    // cube reaches 20 from its centre and the small one starts at 55, while across the view 5
    // stays well within 20, so it is covered completely. Subtracting 5 per axis turns the centre
    // into the lower corner that Cube expects.
    const TVector3d c = TVector3d{20, 20, 20} + away * 60;
    Cube(Ds.Model(), 10, c - TVector3d{5, 5, 5}, "Вкладыш");
  }

  TDesigner3D Ds;
};

TEST_F(ObjViewDrawer, ViewAngles) {
  struct Case {
    TAssemblyViewType kind;
    double x, y;
  } cases[] = {{avFront, 0, 0}, {avBack, 0, 180},   {avLeft, 0, 90},       {avRight, 0, -90},
               {avTop, 90, 0},  {avBottom, -90, 0}, {avStandart, 20, -20}, {avCamera, 0, 0}};
  for (const Case& c : cases) {
    // The angles follow from the view kind in the constructor; no Draw is needed before reading
    // them.
    TObjViewDrawer d(c.kind);
    EXPECT_EQ(d.ViewType(), c.kind);
    EXPECT_DOUBLE_EQ(d.AngleX(), c.x);
    EXPECT_DOUBLE_EQ(d.AngleY(), c.y);
    // Fresh parameters: wireframe.
    EXPECT_EQ(d.Params().ViewStyle, 0);
  }
}

TEST_F(ObjViewDrawer, TheUsersCameraStaysAsItWas) {
  Cube(Ds.Model(), 40, {0, 0, 0}, "Корпус");
  // Angles 35 and 10 with perspective on differ from the 90 and 0 of the top view, so a camera
  // left as the view set it would show in the checks.
  Ds.SetAngleX(35);
  Ds.SetAngleY(10);
  Ds.SetPerspective(true);
  TObjViewDrawer top(avTop);
  top.SetParams(Params(3));
  TList3D list;
  list.Add(Ds.Model()->Objects(0));
  top.Draw(&Ds, list);
  EXPECT_DOUBLE_EQ(Ds.AngleX(), 35);
  EXPECT_DOUBLE_EQ(Ds.AngleY(), 10);
  EXPECT_TRUE(Ds.Perspective());
  // Zero means that every lock taken on the renderer during Draw was released again.
  EXPECT_EQ(Ds.Render()->LockLevel(), 0);

  // The camera view keeps no copy (there is none to put back) and draws
  // with the camera as it stands, in perspective or not.
  TObjViewDrawer camera(avCamera);
  camera.SetParams(Params(1));
  camera.Draw(&Ds, list);
  EXPECT_DOUBLE_EQ(Ds.AngleX(), 35);
  EXPECT_DOUBLE_EQ(Ds.AngleY(), 10);
  EXPECT_TRUE(Ds.Perspective());
  EXPECT_EQ(Ds.Render()->LockLevel(), 0);
  Ds.SetPerspective(false);
  TObjViewDrawer parallel(avCamera);
  parallel.SetParams(Params(1));
  const TMatrix4 m = parallel.Draw(&Ds, list);
  EXPECT_DOUBLE_EQ(Ds.AngleX(), 35);
  EXPECT_FALSE(Ds.Perspective());
  ASSERT_EQ(parallel.DrBufer()->Count(), 1);
  // Seen straight on, a cube shrinks to the 4 sides of a square. More than 4 lines prove that the
  // view used the tilted camera, not the 0 and 0 that the drawer reports for this kind.
  EXPECT_GT(Lines(parallel.DrBufer()->Items(0)->InnerLayer()).size(), 4u);
  // The model origin maps to the 2D origin.
  const TVector3d o = VectorTransform(TVector3d{0, 0, 0}, m);
  EXPECT_NEAR(o.x, 0, 1e-9);
  EXPECT_NEAR(o.y, 0, 1e-9);
}

TEST_F(ObjViewDrawer, ALoadFailureUnlocksTheRendererAndRestoresTheCamera) {
  Ds.SetAngleX(35);
  Ds.SetPerspective(true);
  TObjViewDrawer top(avTop);
  top.SetParams(Params(3));
  // The handler is called from within Draw, so its exception leaves in the middle of the work,
  // while the renderer may be locked and the camera turned to the top view. Draw has to undo both
  // on the way out and still pass the exception on.
  top.SetOnProgress([](double, bool&, const std::string&) { throw std::runtime_error("stop"); });
  Cube(Ds.Model(), 40, {0, 0, 0}, "Корпус");
  TList3D list;
  list.Add(Ds.Model()->Objects(0));
  EXPECT_THROW(top.Draw(&Ds, list), std::runtime_error);
  EXPECT_EQ(Ds.Render()->LockLevel(), 0);
  EXPECT_DOUBLE_EQ(Ds.AngleX(), 35);
  EXPECT_TRUE(Ds.Perspective());
}

TEST_F(ObjViewDrawer, HiddenLinesByStyle) {
  HiddenScene();
  TList3D list;
  for (int32_t i = 0; i < Ds.Model()->Count(); ++i)
    list.Add(Ds.Model()->Objects(i));
  // Style 3 keeps covered lines as type 2 in the hidden-line colour. Style 2 drops them, and the
  // covered object, left with nothing to draw, gets no block at all. Styles 1 and 0 draw them like
  // visible lines, as type 1.
  struct Case {
    int32_t style;
    bool innerBlock;
    int32_t innerType;
  } cases[] = {{3, true, 2}, {2, false, 0}, {1, true, 1}, {0, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    TObjViewDrawer d(avFront);
    d.SetParams(Params(c.style));
    d.Draw(&Ds, list);
    // A position made of digits is padded to three places in the heading, so "14" reads 014. One
    // with a letter, such as "3б", is kept as it is.
    TBlock* outer = Block(d.DrBufer(), "Корпус (поз.014)");
    ASSERT_NE(outer, nullptr);
    std::vector<TLin*> lines = Lines(outer->InnerLayer());
    // Front and back faces fall on the same square, so their 8 edges merge into 4 lines; the other
    // 4 edges run along the view and shrink to points.
    ASSERT_EQ(lines.size(), 4u);
    for (const TLin* l : lines)
      EXPECT_EQ(l->tipl, 1);
    ExpectSquare(lines, 40);
    TBlock* inner = Block(d.DrBufer(), "Вкладыш");
    ASSERT_EQ(inner != nullptr, c.innerBlock);
    if (!inner) continue;
    std::vector<TLin*> hidden = Lines(inner->InnerLayer());
    ASSERT_EQ(hidden.size(), 4u);
    ExpectSquare(hidden, 10);
    for (const TLin* l : hidden) {
      EXPECT_EQ(l->tipl, c.innerType);
      if (c.style == 3) {
        EXPECT_EQ(l->ColorEl.Color, 0x00FF00u);
        EXPECT_FALSE(l->ColorEl.PoSloy);
      }
    }
  }
}

// Merging off reaches the drawer (the stored form of the parameters has no
// such switch): the back edges of a cube stay drawn thin under its front
// edges.
TEST_F(ObjViewDrawer, UnmergedLinesInBlocks) {
  Cube(Ds.Model(), 40, {0, 0, 0}, "Корпус");
  TList3D list;
  list.Add(Ds.Model()->Objects(0));
  for (bool optimize : {true, false}) {
    SCOPED_TRACE(optimize);
    TObjViewDrawer d(avFront);
    d.SetParams(Params(3, true, optimize));
    EXPECT_EQ(d.Params().OptimizeLines, optimize);
    d.Draw(&Ds, list);
    TBlock* block = Block(d.DrBufer(), "Корпус");
    ASSERT_NE(block, nullptr);
    // Unmerged, the 4 front and 4 back edges all remain. The 4 edges along the view are missing in
    // both cases, because they have no length on the sheet.
    EXPECT_EQ(Lines(block->InnerLayer()).size(), optimize ? 4u : 8u);
  }
}

TEST_F(ObjViewDrawer, DashedHiddenLinesAndPositionHeadings) {
  HiddenScene();
  Ds.Model()->Objects(0)->SetArtPos("3б");
  TList3D list;
  for (int32_t i = 0; i < Ds.Model()->Count(); ++i)
    list.Add(Ds.Model()->Objects(i));
  TOvModelViewParams p = Params(3);
  // This switch changes the type of hidden lines from the 2 seen in HiddenLinesByStyle to 3.
  p.HideLinesStyle = 1;
  TObjViewDrawer d(avFront);
  d.SetParams(p);
  d.Draw(&Ds, list);
  ASSERT_NE(Block(d.DrBufer(), "Корпус (поз.3б)"), nullptr);
  TBlock* inner = Block(d.DrBufer(), "Вкладыш");
  ASSERT_NE(inner, nullptr);
  for (const TLin* l : Lines(inner->InnerLayer()))
    EXPECT_EQ(l->tipl, 3);
}

TEST_F(ObjViewDrawer, ColoursAreNeverMerged) {
  const TVector3d away = Away(avFront);
  // Two 40 mm cubes side by side across the view.
  TVector3d side{1, 0, 0};
  // The step from one cube to the other must lie across the view. If the view looks along x, a
  // step in x would put one cube behind the other, so z is taken instead.
  if (std::fabs(away.x) > 0.5) side = {0, 0, 1};
  TTriMesh* a = Cube(Ds.Model(), 40, {0, 0, 0}, "A");
  TTriMesh* b = Cube(Ds.Model(), 40, side * 40, "B");
  TList3D list;
  list.Add(a);
  list.Add(b);
  // Different colours keep both squares whole, 4 + 4 = 8, with the common edge drawn twice. With
  // one colour the tops and the bottoms join into two long lines, and two ends and one common edge
  // make 5. Without blocks this holds even with optimize off.
  struct Case {
    TColor ca, cb;
    bool optimize;
    size_t lines;
  } cases[] = {{0x0000FF, 0xFF0000, true, 8}, {0x0000FF, 0x0000FF, true, 5}, {0x0000FF, 0x0000FF, false, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    a->SetColor(c.ca);
    b->SetColor(c.cb);
    TObjViewDrawer d(avFront);
    d.SetParams(Params(2, false, c.optimize));
    d.Draw(&Ds, list);
    std::vector<TLin*> lines = Lines(d.DrBufer());
    EXPECT_EQ(lines.size(), c.lines);
    // Counts the lines in the second cube's colour: all 4 of its sides when the colours differ,
    // none when both cubes have the first colour.
    size_t red = 0;
    for (const TLin* l : lines)
      if (l->ColorEl.Color == 0xFF0000) ++red;
    EXPECT_EQ(red, c.ca == c.cb ? 0u : 4u);
  }
}

TEST_F(ObjViewDrawer, NodesOfTheTree) {
  TTriMesh* box = Cube(Ds.Model(), 40, {0, 0, 0}, "Корпус", "4");
  TFurnArticle* limits = nullptr;
  (void)limits;
  TModelLimits* lim = TModelLimits::CreateOwned(Ds.Model());
  TAuxLine3D* aux = TAuxLine3D::CreateOwned(Ds.Model());
  TLightSource* light = TLightSource::CreateOwned(Ds.Model());
  T3DObjectList* empty = T3DObjectList::CreateOwned(Ds.Model());
  T3DObjectList* group = T3DObjectList::CreateOwned(Ds.Model());
  TTriMesh* hiddenBox = Cube(group, 10, {0, 0, 0}, "Скрытый");
  hiddenBox->SetVisible(false);
  TSize3D* size = TSize3D::CreateOwned(group);
  TList3D list;
  // Of these six only the box and the group get a node. The limits, the auxiliary line, the light
  // and the empty list get none.
  for (TObject3D* o : std::vector<TObject3D*>{box, lim, aux, light, empty, group})
    list.Add(o);
  TObjViewDrawer d(avFront);
  d.SetParams(Params(1));
  d.Draw(&Ds, list);
  TRectList& rects = d.RectList();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0]->Obj, box);
  EXPECT_EQ(rects[1]->Obj, group);
  // The two lookups treat an unknown object differently: the index search answers -1, the node
  // search throws.
  EXPECT_EQ(rects.RectIndexByObj(lim), -1);
  EXPECT_THROW(rects.RectByObj(lim), EListError);
  // The 3D size has no node of its own; it is collected in the model's root node, although it
  // belongs to the group.
  EXPECT_EQ(rects.ModelRect()->Sizes.Count(), 1);
  EXPECT_EQ(rects.ModelRect()->Sizes[0], size);
  // A hidden object gets a node when the settings add hidden objects.
  DrawingsParams()->ActiveSet()->AddHiddenObjects = true;
  d.Draw(&Ds, list);
  // A second Draw on the same drawer rebuilds the list instead of adding to it: box, group and the
  // hidden cube make 3, not 2 + 3.
  EXPECT_EQ(rects.size(), 3u);
  EXPECT_GE(rects.RectIndexByObj(hiddenBox), 0);
}

TEST_F(ObjViewDrawer, SmallRules) {
  TObjectViewRect node(nullptr, nullptr);
  // Depth doesn't count towards the length: despite its 80 in z this line covers only 0.0005 by
  // 0.0009 on the sheet and is dropped, while 0.0011 along x is enough for the other to be kept.
  // The flag of AddHLLine chooses between the visible and the hidden list.
  THLLine point({0, 0, 0}, {0.0005, 0.0009, 80});
  THLLine shortLine({0, 0, 0}, {0.0011, 0, 0});
  node.AddHLLine(&point, true);
  node.AddHLLine(&shortLine, false);
  EXPECT_TRUE(node.VisibleLines.empty());
  ASSERT_EQ(node.HiddenLines.size(), 1u);

  // The aspect coefficient.
  TObjViewDrawer front(avFront);
  TObjViewDrawer standard(avStandart);
  for (TObjViewDrawer* drawer : {&front, &standard}) {
    TObjectViewRect r(nullptr, nullptr);
    r.SetViewDrawer(drawer);
    THLLine diagonal({0, 0, 0}, {30, 120, 0});
    r.AddHLLine(&diagonal, true);
    EXPECT_TRUE(r.CalcRect());
    r.CalcRectKoef();
    // The coefficient is the short side over the long one, 30 / 120 = 0.25, and so at most 1. A
    // standard view, or a node without lines, gets 999999 instead, far above any real ratio. The
    // area, 30 * 120 = 3600, is the same for both drawers.
    EXPECT_DOUBLE_EQ(r.KoefRect, drawer == &front ? 0.25 : 999999);
    EXPECT_DOUBLE_EQ(r.AreaRect(), 3600);
    TObjectViewRect none(nullptr, nullptr);
    none.SetViewDrawer(drawer);
    EXPECT_FALSE(none.CalcRect());
    none.CalcRectKoef();
    EXPECT_DOUBLE_EQ(none.KoefRect, 999999);
  }
}

TEST_F(ObjViewDrawer, DuplicatesLeaveTheFlatListOnly) {
  // Nodes at "4", "4", "5": the two "4" at one place.
  TTriMesh* a = Cube(Ds.Model(), 40, {0, 0, 0}, "A", "4");
  TTriMesh* b = Cube(Ds.Model(), 40, {0, 0, 0}, "B", "4");
  TTriMesh* c = Cube(Ds.Model(), 40, {0, 0, 0}, "C", "5");
  TList3D list;
  list.Add(a);
  list.Add(b);
  list.Add(c);
  TObjViewDrawer d(avFront);
  d.SetParams(Params(1));
  d.Draw(&Ds, list);
  ASSERT_EQ(d.RectList().size(), 3u);
  // Of nodes with the same position the first stays, so "4", "4", "5" leaves A and C. C is kept
  // although it stands in the same place, because its position differs.
  d.RectList().UnCheckDuplicates();
  ASSERT_EQ(d.RectList().size(), 2u);
  EXPECT_EQ(d.RectList()[0]->Obj, a);
  EXPECT_EQ(d.RectList()[1]->Obj, c);
  // B was drawn before its node left the list, and removing the node doesn't touch the block in
  // the buffer.
  EXPECT_NE(Block(d.DrBufer(), "B (поз.004)"), nullptr);
}

TEST_F(ObjViewDrawer, OverallSizes) {
  Cube(Ds.Model(), 40, {0, 0, 0}, "Корпус");
  TList3D list;
  list.Add(Ds.Model()->Objects(0));
  TOvModelViewParams p = Params(2);
  p.ShowGabaritSizes = true;
  TObjViewDrawer d(avTop);
  d.SetParams(p);
  d.Draw(&Ds, list);
  std::vector<TRazmer*> sizes;
  for (int32_t i = 0; i < d.DrBufer()->Count(); ++i)
    if (d.DrBufer()->Items(i)->nom == KindRazmer) sizes.push_back(static_cast<TRazmer*>(d.DrBufer()->Items(i)));
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_NEAR(sizes[0]->Zna, 40, 1e-6);
  EXPECT_NEAR(sizes[1]->Zna, 40, 1e-6);
  // The width's dimension line 5 (twice the text height) below the drawn
  // square, the height's 5 left of it.
  TBlock* block = Block(d.DrBufer(), "Корпус");
  ASSERT_NE(block, nullptr);
  // The expected places are measured from the drawn square itself, so the check doesn't depend on
  // where the view matrix puts the cube on the sheet.
  double minX = 1e9, minY = 1e9;
  for (const TLin* l : Lines(block->InnerLayer())) {
    minX = std::min({minX, l->Tli.xl1, l->Tli.xl2});
    minY = std::min({minY, l->Tli.yl1, l->Tli.yl2});
  }
  // Looks among the lines of the dimension's own structure for one lying at the given level. Lines
  // of length 1 or less are passed over, so a short stroke can't be taken for the dimension line.
  auto hasLine = [](TRazmer* r, bool horizontal, double at) {
    for (const TLin* l : Lines(r->Structur.get())) {
      const bool h = std::fabs(l->Tli.yl1 - l->Tli.yl2) < 1e-9 && std::fabs(l->Tli.xl1 - l->Tli.xl2) > 1;
      const bool v = std::fabs(l->Tli.xl1 - l->Tli.xl2) < 1e-9 && std::fabs(l->Tli.yl1 - l->Tli.yl2) > 1;
      if (horizontal && h && std::fabs(l->Tli.yl1 - at) < 1e-6) return true;
      if (!horizontal && v && std::fabs(l->Tli.xl1 - at) < 1e-6) return true;
    }
    return false;
  };
  EXPECT_TRUE(hasLine(sizes[0], true, minY - 5));
  EXPECT_TRUE(hasLine(sizes[1], false, minX - 5));

  // With positions the sizes come after the balloons.
  p.PositionsEnabled = true;
  p.PositionsForDetails = true;
  TObjViewDrawer withPositions(avTop);
  withPositions.SetParams(p);
  withPositions.Draw(&Ds, list);
  auto countSizes = [](TOblBufer* layer) {
    int n = 0;
    for (int32_t i = 0; i < layer->Count(); ++i)
      n += layer->Items(i)->nom == KindRazmer;
    return n;
  };
  // With positions on, Draw leaves the overall sizes out, and AlignAndDrawSPC adds both. A caller
  // that skips the second step gets no sizes.
  EXPECT_EQ(countSizes(withPositions.DrBufer()), 0);
  withPositions.AlignAndDrawSPC();
  EXPECT_EQ(countSizes(withPositions.DrBufer()), 2);

  // A standard view never gets them.
  TObjViewDrawer standard(avStandart);
  standard.SetParams(p);
  standard.Draw(&Ds, list);
  standard.AlignAndDrawSPC();
  EXPECT_EQ(countSizes(standard.DrBufer()), 0);
}

TEST_F(ObjViewDrawer, ThreeDimensionalSizesAreDrawnOnceByTheRoot) {
  T3DObjectList* group = T3DObjectList::CreateOwned(Ds.Model());
  // The sizes sit two groups deep. If each level drew what lies beneath it, they would appear more
  // than once in the buffer.
  T3DObjectList* inner = T3DObjectList::CreateOwned(group);
  Cube(inner, 40, {0, 0, 0}, "Корпус");
  TSize3D* size = TSize3D::CreateOwned(inner);
  ASSERT_TRUE(size->MakeOnPoints({0, 0, 0}, {600, 0, 0}, {0, 100, 0}));
  TSize3D* flat = TSize3D::CreateOwned(inner);
  ASSERT_TRUE(flat->MakeOnPoints({0, 0, 0}, {0, 0, 600}, {0, 100, 0}));
  const TVector3d away = Away(avFront);
  TList3D list;
  list.Add(group);
  TObjViewDrawer d(avFront);
  d.SetParams(Params(1, false));
  d.Draw(&Ds, list);
  int drawn = 0;
  for (int32_t i = 0; i < d.DrBufer()->Count(); ++i) {
    if (d.DrBufer()->Items(i)->nom != KindRazmer) continue;
    ++drawn;
    auto* r = static_cast<TRazmer*>(d.DrBufer()->Items(i));
    EXPECT_NEAR(r->Zna, 600, 1e-6);
  }
  // One of the two is seen end-on unless the view looks along x.
  EXPECT_EQ(drawn, std::fabs(away.x) > 0.5 ? 1 : (std::fabs(away.z) > 0.5 ? 1 : 2));
}

TEST_F(ObjViewDrawer, ProgressStagesAndCancel) {
  HiddenScene();
  TList3D list;
  for (int32_t i = 0; i < Ds.Model()->Count(); ++i)
    list.Add(Ds.Model()->Objects(i));
  struct TReport {
    double p;
    std::string info;
  };
  std::vector<TReport> reports;
  TObjViewDrawer d(avFront);
  d.SetParams(Params(3, false));
  d.SetOnProgress([&](double p, bool&, const std::string& info) { reports.push_back({p, info}); });
  d.Draw(&Ds, list);
  std::vector<std::string> stages;
  // Successive reports with the same text count as one stage, so the comparison checks the order
  // of the stages and not how often each one reports.
  for (const TReport& r : reports)
    if (stages.empty() || stages.back() != r.info) stages.push_back(r.info);
  const std::vector<std::string> expected = {"Удаление невидимых линий...", "Добавление видимых линий...",
                                             "Добавление невидимых линий...", "Объединение линий...",
                                             "Отрисовка объектов..."};
  EXPECT_EQ(stages, expected);
  for (const TReport& r : reports) {
    if (r.info == expected[0]) EXPECT_TRUE(r.p >= 40 && r.p <= 50) << r.p;
    if (r.info == expected[1]) EXPECT_DOUBLE_EQ(r.p, 50);
    if (r.info == expected[2]) EXPECT_DOUBLE_EQ(r.p, 60);
    if (r.info == expected[3]) EXPECT_TRUE(r.p >= 70 && r.p <= 95) << r.p;
    if (r.info == expected[4]) EXPECT_TRUE(r.p >= 95 && r.p <= 100) << r.p;
  }

  // Cancel pressed during hidden-line removal, with the progress window's
  // handler (Cancel stays pressed).
  Ds.SetAngleX(35);
  Ds.SetPerspective(true);
  TProgressState state;
  // Cancel is pressed at the first hidden-line report, and Report then hands the pressed state to
  // the drawer through cancel. The handler refers to state, which is declared before the drawer
  // and so outlives it.
  state.OnProgress = [&](double p, bool& cancel, const std::string& info) {
    if (info == expected[0]) state.CancelClick();
    state.Report(p, cancel, info);
  };
  TObjViewDrawer c(avFront);
  c.SetParams(Params(3));
  {
    // The line put in beforehand shows what a cancelled Draw does to a buffer in use: the count
    // stays 1, so the old line survives and nothing is added. The guard limits the changed global
    // flag to this scope.
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    NewLin(c.DrBufer(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 0});
  }
  c.SetOnProgress(state.OnProgress);
  const TMatrix4 m = c.Draw(&Ds, list);
  EXPECT_EQ(c.DrBufer()->Count(), 1);
  EXPECT_DOUBLE_EQ(Ds.AngleX(), 35);
  EXPECT_TRUE(Ds.Perspective());
  EXPECT_EQ(Ds.Render()->LockLevel(), 0);
  // A cancelled Draw still returns the complete view matrix, equal to the one of an uncancelled
  // drawing of no objects, and the camera is put back as usual.
  TObjViewDrawer plain(avFront);
  TList3D none;
  const TMatrix4 expectedM = plain.Draw(&Ds, none);
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(m.M[r][k], expectedM.M[r][k], 1e-9);
}

// Stands in for the real placement: it marks every node, with or without a position, so what is
// missing afterwards was held back by the drawer and not by the aligner.
class TFixedAligner : public ISPCAligner {
public:
  void AlignPositions(TObjViewDrawer& drawer) override {
    for (TObjectViewRect* r : drawer.RectList()) {
      r->SPCPos = {100, 100};
      r->DrawSPC = true;
    }
  }
};

TEST_F(ObjViewDrawer, BalloonsOnTheObjects) {
  TTriMesh* a = Cube(Ds.Model(), 40, {0, 0, 0}, "A", "7");
  TTriMesh* b = Cube(Ds.Model(), 40, {0, 0, 0}, "B");
  TList3D list;
  list.Add(a);
  list.Add(b);
  TOvModelViewParams p = Params(2);
  p.PositionsEnabled = true;
  p.PositionsForDetails = true;
  p.PositionsType = 1;
  TObjViewDrawer d(avFront);
  d.SetParams(p);
  TFixedAligner aligner;
  d.SetSPCAligner(&aligner);
  d.Draw(&Ds, list);
  d.AlignAndDrawSPC();
  auto signs = [](TOblBufer* layer) {
    std::vector<TSpecznak*> out;
    for (int32_t i = 0; i < layer->Count(); ++i)
      if (layer->Items(i)->nom == KindSpecznak) out.push_back(static_cast<TSpecznak*>(layer->Items(i)));
    return out;
  };
  TBlock* blockA = Block(d.DrBufer(), "A (поз.007)");
  TBlock* blockB = Block(d.DrBufer(), "B");
  ASSERT_NE(blockA, nullptr);
  ASSERT_NE(blockB, nullptr);
  std::vector<TSpecznak*> inA = signs(blockA->InnerLayer());
  ASSERT_EQ(inA.size(), 1u);
  EXPECT_EQ(inA[0]->nomspc, 52);
  // B was marked as well, but it has no position number and so gets no balloon.
  EXPECT_TRUE(signs(blockB->InnerLayer()).empty());

  // An object that draws nothing leaves no block, and a balloon chosen for
  // it goes nowhere.
  TTriMesh* nothing = TTriMesh::CreateOwned(Ds.Model());
  nothing->SetName("Пусто");
  nothing->SetArtPos("5");
  list.Add(nothing);
  TObjViewDrawer e(avFront);
  e.SetParams(p);
  e.SetSPCAligner(&aligner);
  e.Draw(&Ds, list);
  EXPECT_EQ(Block(e.DrBufer(), "Пусто (поз.005)"), nullptr);
  // The node exists although nothing was drawn, but its block pointer is null. AlignAndDrawSPC
  // meets this node marked for a balloon and has to pass over it.
  EXPECT_EQ(e.RectList().RectByObj(nothing)->BlockBufer, nullptr);
  e.AlignAndDrawSPC();
  ASSERT_NE(Block(e.DrBufer(), "A (поз.007)"), nullptr);
  EXPECT_EQ(signs(Block(e.DrBufer(), "A (поз.007)")->InnerLayer()).size(), 1u);
}

TEST_F(ObjViewDrawer, ThePasteOfTheDraftingCommandsDrawsThroughTheDrawer) {
  // The registered drawer is global, so the earlier one is remembered here and put back at the end
  // for the tests that follow.
  IPaste3DViewDrawer* before = Paste3DViewDrawer();
  RegisterDrawgen();
  ASSERT_NE(Paste3DViewDrawer(), nullptr);
  Cube(Ds.Model(), 40, {0, 0, 0}, "Корпус");
  TList3D list;
  list.Add(Ds.Model()->Objects(0));
  TOblBufer target(ScratchLayerNumber);
  Paste3DViewDrawer()->DrawView(Ds, list, avTop, Params(2), target);
  EXPECT_NE(Block(&target, "Корпус"), nullptr);
  target.AllClear();
  SetPaste3DViewDrawer(before);
}

} // namespace
} // namespace orv
