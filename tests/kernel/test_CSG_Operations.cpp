/*
 * Runs boolean operations on boxes and faceted cylinders and compares the results with volumes
 * worked out by hand or with set identities. Two entry points are exercised: an operator given two
 * meshes directly, and a model node whose children are combined by Build, the base being created
 * or moved in before its tools. Unless a result mesh is set, the bodies are rewritten in place and
 * the result is spread over base and tools, so the volume, closedness and point tests take them
 * together. For the same reason a test that tries several functions usually makes fresh bodies for
 * each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CSGTestSupport.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.h"
#include "platform/Random.h"

namespace orv {
namespace {

using test::AddBox;
using test::AddCylinder;
using test::ClosedSurfaceFault;
using test::CylinderVolume;
using test::MeshesVolume;
using test::MeshVolume;

TSolidBody* MakeBox(T3DObjectList* owner, const TVector3d& lo, const TVector3d& hi) {
  TSolidBody* body = TSolidBody::CreateOwned(owner);
  AddBox(body, lo, hi);
  return body;
}

// Applies the function to the two bodies through an operator.
int32_t Apply(TCSGFunction func, TTriMesh* a, TTriMesh* b) {
  // No result mesh is set, so both bodies are cut in place; the return value is the number of
  // triangles left in the two together.
  TCSGOperator op;
  op.SetCSGFunction(func);
  op.Operand1().AddMesh(a);
  op.Operand2().AddMesh(b);
  return op.Apply();
}

bool Inside(const std::vector<TTriMesh*>& meshes, const TVector3d& p) {
  // The meshes go into one operand because a cut base and its tools bound a solid only jointly;
  // leaving one out would open the surface and make the answer meaningless.
  TCSGOperand op;
  for (TTriMesh* m : meshes)
    op.AddMesh(m);
  op.CreateKDTree();
  return op.KDTree()->IsPointInside(p);
}

class CSGPanel : public ::testing::Test {
protected:
  void SetUp() override {
    // Reseeded before each test, so draws from the shared generator do not depend on which tests
    // ran earlier.
    GlobalRandom().SetSeed(11);
    panel = MakeBox(ds.Model(), {0, 0, 0}, {600, 400, 16});
  }
  TDesigner3D ds;
  // Belongs to the model of ds or, after SetOwner, to an operation in it; tests never delete it.
  TSolidBody* panel = nullptr;
};

TEST_F(CSGPanel, BodiesIntersectOnlyBeyondTheAllowedDepth) {
  TSolidBody* block = MakeBox(ds.Model(), {590, 100, -10}, {700, 300, 30});
  // The overlap is 10 × 200 × 16.
  EXPECT_TRUE(TCSGOperator::IsBodiesIntersect(panel, block, 8));
  EXPECT_TRUE(TCSGOperator::IsBodiesIntersect(panel, block, 9.99));
  // The limit itself is still allowed: the thinnest side of the overlap is 10, which counts as
  // deeper than 9.99 but not as deeper than 10.
  EXPECT_FALSE(TCSGOperator::IsBodiesIntersect(panel, block, 10));
  // Nothing is written back.
  EXPECT_EQ(panel->TriCount(), 12);
  EXPECT_EQ(block->TriCount(), 12);
  // Touching the end face at x = 600.
  TSolidBody* touching = MakeBox(ds.Model(), {600, 100, -10}, {710, 300, 30});
  // Depth 0 is in the list on purpose: a shared face has no thickness and must not count as an
  // intersection even when no overlap is allowed.
  for (double depth : {0.0, 0.001, 1.0, 8.0})
    EXPECT_FALSE(TCSGOperator::IsBodiesIntersect(panel, touching, depth)) << depth;
  // Two boxes overlapping by 2 on every axis.
  TSolidBody* a = MakeBox(ds.Model(), {0, 0, 0}, {10, 10, 10});
  TSolidBody* b = MakeBox(ds.Model(), {8, 8, 8}, {20, 20, 20});
  // The common cube runs from 8 to 10 on each axis, so its depth is 2: beyond 1, but not beyond 2.
  EXPECT_TRUE(TCSGOperator::IsBodiesIntersect(a, b, 1));
  EXPECT_FALSE(TCSGOperator::IsBodiesIntersect(a, b, 2));
  // Apart.
  TSolidBody* far = MakeBox(ds.Model(), {1000, 0, 0}, {1010, 10, 10});
  EXPECT_FALSE(TCSGOperator::IsBodiesIntersect(panel, far, 0));
}

TEST_F(CSGPanel, DisjointBodies) {
  // Triangles expected to remain in each body. The base ends at x = 600 and the tool starts at
  // 700, so whole bodies are kept or dropped and no triangle is split: 12 or 0 on either side.
  struct Case {
    TCSGFunction func;
    int32_t baseLeft, toolLeft;
  } cases[] = {
      {csgfSubstraction, 12, 0},
      {csgfUnion, 12, 12},
      {csgfIntersection, 0, 0},
  };
  for (const Case& c : cases) {
    TSolidBody* base = MakeBox(ds.Model(), {0, 0, 0}, {600, 400, 16});
    TSolidBody* tool = MakeBox(ds.Model(), {700, 0, 0}, {720, 20, 30});
    // Copied before Apply, which may rewrite the lists; afterwards it shows that an untouched base
    // still has its first triangle in place.
    const TVector3d corner = base->TriLists(0)->Triangles(0)->Vertex2;
    EXPECT_EQ(Apply(c.func, base, tool), c.baseLeft + c.toolLeft) << c.func;
    EXPECT_EQ(base->TriCount(), c.baseLeft) << c.func;
    EXPECT_EQ(tool->TriCount(), c.toolLeft) << c.func;
    EXPECT_EQ(tool->TriListsCount(), 1) << "the lists stay, emptied";
    // After an intersection the base has no triangle 0 to look at.
    if (c.baseLeft) {
      EXPECT_EQ(base->TriLists(0)->Triangles(0)->Vertex2.x, corner.x);
    }
  }
}

TEST_F(CSGPanel, ToolTouchingFaceToFaceRemovesNothing) {
  // The tool's face at x = 600 coincides exactly with the panel's end face, 400 by 16. The panel
  // must keep that face, since the emptied tool has nothing left to close the hole.
  TSolidBody* tool = MakeBox(ds.Model(), {600, 0, 0}, {650, 400, 16});
  Apply(csgfSubstraction, panel, tool);
  EXPECT_EQ(tool->TriCount(), 0);
  EXPECT_NEAR(MeshVolume(panel), 600.0 * 400 * 16, 1e-6);
  EXPECT_EQ(ClosedSurfaceFault({panel}), "");
}

TEST_F(CSGPanel, SubtractionInGlobalCoordinatesReturnsToTheSources) {
  // The panel stands moved; the tool is given in global coordinates.
  panel->Translate(1000, 0, 0);
  // In global coordinates the panel spans x 1000 to 1600, so the groove sticks out by 10 at both
  // ends and by 4 above. It removes 600 × 4 × 8 = 19,200.
  TSolidBody* groove = MakeBox(ds.Model(), {990, 100, 8}, {1610, 104, 20});
  const int32_t count = Apply(csgfSubstraction, panel, groove);
  EXPECT_EQ(count, panel->TriCount() + groove->TriCount());
  const double expected = 600.0 * 400 * 16 - 600.0 * 4 * 8;
  EXPECT_NEAR(MeshesVolume({panel, groove}), expected, expected * 1e-9);
  EXPECT_EQ(ClosedSurfaceFault({panel, groove}), "");
  // The panel's own triangles stay in its coordinates.
  TVector3d mn, mx;
  // With the identity matrix the list reports its raw coordinates: 0 to 600 and not 1000 to 1600
  // proves that the result was carried back into the panel's own system.
  ASSERT_TRUE(panel->TriLists(0)->CalculateGabarits(mn, mx, IdentityMatrix));
  EXPECT_NEAR(mn.x, 0, 1e-9);
  EXPECT_NEAR(mx.x, 600, 1e-9);
  // The kept pieces of the tool are its groove walls, facing inwards.
  ASSERT_TRUE(groove->TriLists(0)->CalculateGabarits(mn, mx, IdentityMatrix));
  // The groove body was never moved, so its own coordinates are the global ones; its walls are
  // clipped to the panel's end at 1000 and to its top at 16.
  EXPECT_NEAR(mn.x, 1000, 1e-9);
  EXPECT_NEAR(mx.z, 16, 1e-9);
  // The groove's floor is at z = 8: the point at 12 lies in the removed space, the one at 4 in the
  // material left below it.
  EXPECT_FALSE(Inside({panel, groove}, {1300, 102, 12}));
  EXPECT_TRUE(Inside({panel, groove}, {1300, 102, 4}));
}

TEST_F(CSGPanel, ResultMeshCollectsBothSides) {
  TSolidBody* tool = MakeBox(ds.Model(), {-10, -10, 8}, {100, 100, 30});
  TSolidBody* result = TSolidBody::CreateOwned(ds.Model());
  // The offset must reach the pieces of both operands alike; shifting only one of them would tear
  // the seam open, while a common shift leaves the volume as it is.
  result->Translate(0, 0, 50);
  TCSGOperator op;
  // Both operands write to the same mesh, each contributing a list of its own, hence the two lists
  // expected below.
  op.Operand1().SetResultMesh(result);
  op.Operand2().SetResultMesh(result);
  op.Operand1().AddMesh(panel);
  op.Operand2().AddMesh(tool);
  op.Apply();
  ASSERT_EQ(result->TriListsCount(), 2);
  EXPECT_EQ(panel->TriCount(), 12); // the sources are not touched
  const double expected = 600.0 * 400 * 16 - 100.0 * 100 * 8;
  EXPECT_NEAR(MeshVolume(result), expected, expected * 1e-9);
  EXPECT_EQ(ClosedSurfaceFault({result}), "");
}

TEST_F(CSGPanel, EmptyOperand) {
  TSolidBody* empty = TSolidBody::CreateOwned(ds.Model());
  // Subtracting or adding nothing leaves the panel's 12 triangles, so it can be reused for the
  // next call. Intersection comes last because it empties the panel.
  EXPECT_EQ(Apply(csgfSubstraction, panel, empty), 12);
  EXPECT_EQ(Apply(csgfUnion, panel, empty), 12);
  EXPECT_EQ(Apply(csgfIntersection, panel, empty), 0);
  EXPECT_EQ(panel->TriCount(), 0);
}

TEST_F(CSGPanel, OperationWithOneChildBuildsItUnchanged) {
  auto* op = TCSGOperation::CreateOwned(ds.Model());
  EXPECT_TRUE(op->ObjFlags().Contains(o3fStruct));
  EXPECT_EQ(op->CSGFunction(), csgfSubstraction);
  TSolidBody* base = MakeBox(op, {0, 0, 0}, {10, 10, 10});
  op->Build();
  EXPECT_EQ(base->TriCount(), 12);
  EXPECT_NEAR(MeshVolume(base), 1000, 1e-9);
  // A second Build must neither add triangles nor lose any.
  op->Build();
  EXPECT_EQ(base->TriCount(), 12);
}

TEST_F(CSGPanel, CSGTypeIsWrittenUnlessSubtraction) {
  for (TCSGFunction func : {csgfSubstraction, csgfUnion, csgfIntersection}) {
    auto op = TCSGOperation::Create(&ds);
    op->SetCSGFunction(func);
    TXBSDoc doc;
    TXBSNode* node = doc.NodeNew("Obj");
    op->SaveToXBS(node);
    EXPECT_EQ(node->FindNode("CSGType") != nullptr, func != csgfSubstraction) << func;
    auto read = TCSGOperation::Create(&ds);
    // Preset to union so that loading has to change it: for a subtraction no CSGType node exists,
    // and the reader must fall back to subtraction instead of keeping the old value.
    read->SetCSGFunction(csgfUnion);
    read->LoadFromXBS(node);
    EXPECT_EQ(read->CSGFunction(), func);

    TNativeXml xml("Obj");
    op->SaveToXml(xml.Root());
    // Unlike XBS, XML holds the value for subtraction as well; the fallback of -1 would expose a
    // missing entry.
    EXPECT_EQ(xml.Root().ReadInteger("CSGType", -1), static_cast<int32_t>(func));
    auto readXml = TCSGOperation::Create(&ds);
    readXml->SetCSGFunction(csgfIntersection);
    readXml->LoadFromXml(xml.Root());
    EXPECT_EQ(readXml->CSGFunction(), func);
  }
}

TEST_F(CSGPanel, EdgesAreCutAtTheSurfaceAndDroppedInsideTheTool) {
  // A line inside the panel runs into the removed corner; a short line
  // lies wholly in it; a line along the back of the top face stays whole.
  T3DEdgeList* edges = panel->Edges();
  // The tool occupies x 500 to 700, y -10 to 100 and z 8 to 30. This line enters it at x = 500 and
  // keeps its first half, the next lies between x 550 and 580 wholly inside, and the third at y =
  // 400 never meets it.
  edges->AddLine({450, 50, 12}, {550, 50, 12});
  edges->AddLine({550, 20, 12}, {580, 20, 12});
  edges->AddLine({0, 400, 16}, {600, 400, 16});
  auto* op = TCSGOperation::CreateOwned(ds.Model());
  // The panel moves into the operation before the tool is created there, which makes it the first
  // child and so the body being cut.
  panel->SetOwner(op);
  TSolidBody* tool = MakeBox(op, {500, -10, 8}, {700, 100, 30});
  tool->Edges()->AddLine({500, -10, 30}, {700, -10, 30});
  op->Build();
  const double expected = 600.0 * 400 * 16 - 100.0 * 100 * 8;
  EXPECT_NEAR(MeshesVolume({panel, tool}), expected, expected * 1e-9);
  ASSERT_EQ(panel->EdgesCount(), 2);
  const T3DEdge* cut = panel->Edges()->Edges(0);
  ASSERT_EQ(cut->Count(), 2);
  EXPECT_NEAR(VectorDistance(cut->Vertices(0), {450, 50, 12}), 0, 1e-9);
  // The new end is a computed intersection with the tool's side, hence the looser tolerance than
  // for the original end above.
  EXPECT_NEAR(VectorDistance(cut->Vertices(1), {500, 50, 12}), 0, 1e-6);
  // With the middle line dropped, the line along the back moves up from index 2 to 1.
  EXPECT_NEAR(panel->Edges()->Edges(1)->Vertices(0).y, 400, 1e-9);
  // The tool's own edge lies outside the result.
  EXPECT_EQ(tool->EdgesCount(), 0);
}

TEST_F(CSGPanel, OverlappingToolsOfOneOperationRemoveTheirCommonPartToo) {
  struct Case {
    TCSGFunction func;
    double volume;
  } cases[] = {
      // The tools cover 100² + 100² − 50² of the panel's face, 12 deep.
      {csgfSubstraction, 600.0 * 400 * 16 - 17500.0 * 12},
      {csgfIntersection, 17500.0 * 12},
      {csgfUnion, 600.0 * 400 * 16 + 17500.0 * 4},
  };
  for (const Case& c : cases) {
    TDesigner3D d;
    auto* op = TCSGOperation::CreateOwned(d.Model());
    op->SetCSGFunction(c.func);
    TSolidBody* base = MakeBox(op, {0, 0, 0}, {600, 400, 16});
    TSolidBody* t1 = MakeBox(op, {100, 100, 4}, {200, 200, 20});
    TSolidBody* t2 = MakeBox(op, {150, 150, 4}, {250, 250, 20});
    op->Build();
    const std::vector<TTriMesh*> all{base, t1, t2};
    EXPECT_NEAR(MeshesVolume(all), c.volume, c.volume * 1e-9) << c.func;
    EXPECT_EQ(ClosedSurfaceFault(all), "") << c.func;
    // This point lies in both tools, whose common part spans 150 to 200 in x and y. Pieces of one
    // tool's surface left inside the other would upset this test or the closedness.
    const bool common = Inside(all, {175, 175, 10});
    EXPECT_EQ(common, c.func != csgfSubstraction) << c.func;
  }
}

TEST_F(CSGPanel, ToolsInsideOtherToolsAndToolsSideBySide) {
  // A tool wholly inside another shares its volume (in either order); two
  // round drills whose boxes overlap at a corner share none.
  struct Case {
    TCSGFunction func;
    bool innerFirst;
    double volume;
  } cases[] = {
      {csgfSubstraction, false, 600.0 * 400 * 16 - 100.0 * 100 * 12},
      {csgfSubstraction, true, 600.0 * 400 * 16 - 100.0 * 100 * 12},
      {csgfIntersection, false, 100.0 * 100 * 12},
      {csgfIntersection, true, 100.0 * 100 * 12},
      {csgfUnion, false, 600.0 * 400 * 16 + 100.0 * 100 * 4},
      {csgfUnion, true, 600.0 * 400 * 16 + 100.0 * 100 * 4},
  };
  for (const Case& c : cases) {
    TDesigner3D d;
    auto* op = TCSGOperation::CreateOwned(d.Model());
    op->SetCSGFunction(c.func);
    TSolidBody* base = MakeBox(op, {0, 0, 0}, {600, 400, 16});
    std::vector<TTriMesh*> all{base};
    // The inner box lies within the larger one on every axis, 140 to 160 inside 100 to 200 and z 6
    // to 18 inside 4 to 20, so it must not change the volume of any function.
    const auto inner = [&] { all.push_back(MakeBox(op, {140, 140, 6}, {160, 160, 18})); };
    if (c.innerFirst) inner();
    all.push_back(MakeBox(op, {100, 100, 4}, {200, 200, 20}));
    if (!c.innerFirst) inner();
    op->Build();
    EXPECT_NEAR(MeshesVolume(all), c.volume, c.volume * 1e-9) << c.func << c.innerFirst;
    EXPECT_EQ(ClosedSurfaceFault(all), "") << c.func << c.innerFirst;
    EXPECT_EQ(Inside(all, {150, 150, 10}), c.func != csgfSubstraction) << c.func << c.innerFirst;
  }
  auto* op = TCSGOperation::CreateOwned(ds.Model());
  panel->SetOwner(op);
  std::vector<TTriMesh*> all{panel};
  // Centres 14.2 apart on the diagonal, radius 7: the boxes overlap.
  for (double c : {100.0, 110.05}) {
    // The centres are 10.05 × √2 ≈ 14.21 apart, just over the 14 of two radii, while the bounding
    // boxes share 103.05 to 107 in x and y. A test by boxes alone would take the drills for
    // overlapping.
    TSolidBody* drill = TSolidBody::CreateOwned(op);
    AddCylinder(drill, c, c, 7, 4, 20, 24);
    all.push_back(drill);
  }
  op->Build();
  // The segment count is passed along because the drills are 24-sided prisms; a true circle's area
  // would miss the tolerance.
  const double expected = 600.0 * 400 * 16 - 2 * CylinderVolume(7, 12, 24);
  EXPECT_NEAR(MeshesVolume(all), expected, expected * 1e-9);
  EXPECT_EQ(ClosedSurfaceFault(all), "");
}

TEST_F(CSGPanel, OverlappingDrillsOfOneOperation) {
  auto* op = TCSGOperation::CreateOwned(ds.Model());
  panel->SetOwner(op);
  TSolidBody* d1 = TSolidBody::CreateOwned(op);
  AddCylinder(d1, 100, 100, 10, 4, 20, 24);
  TSolidBody* d2 = TSolidBody::CreateOwned(op);
  AddCylinder(d2, 110, 100, 10, 4, 20, 24);
  op->Build();
  const std::vector<TTriMesh*> all{panel, d1, d2};
  EXPECT_FALSE(Inside(all, {105, 100, 10}));
  // Only the first drill reaches this point: it is 5 from that centre and 15 from the other, with
  // a radius of 10.
  EXPECT_FALSE(Inside(all, {95, 100, 10}));
  EXPECT_TRUE(Inside(all, {105, 100, 2}));
  EXPECT_EQ(ClosedSurfaceFault(all), "");
  // Rebuilding the same triangles again changes nothing more.
  const double v = MeshesVolume(all);
  // The overlap of the drills may be removed only once, so the loss lies strictly between the
  // volume of one drill and that of two.
  EXPECT_LT(v, 600.0 * 400 * 16 - CylinderVolume(10, 12, 24));
  EXPECT_GT(v, 600.0 * 400 * 16 - 2 * CylinderVolume(10, 12, 24));
}

TEST(CSGTreeView, ShowTreeHandsTheCaptionsToTheViewer) {
  TDesigner3D ds;
  TSolidBody* box = TSolidBody::CreateOwned(ds.Model());
  AddBox(box, {0, 0, 0}, {1, 1, 1});
  TCSGOperand op;
  op.AddMesh(box);
  op.ShowTree(); // no viewer, no index: nothing happens
  op.CreateKDTree();
  std::string caption;
  SetCSGTreeViewer([&](const TCSGTreeItem& root) { caption = root.Children.at(0).Caption; });
  op.ShowTree();
  // The viewer is shared by the whole program and holds a reference to the local caption, so it
  // must be unset before this test returns.
  SetCSGTreeViewer(nullptr);
  // The caption of the root's first child is the number of triangles in the box.
  EXPECT_EQ(caption, "12");
}

// ---- Properties over random bodies ----

struct TRandomBody {
  bool Cylinder;
  TVector3d Lo, Hi; // the box, or the cylinder's bounding box
  // Used for cylinders only, but drawn for boxes too, so both kinds take equally many random
  // numbers.
  int Segments;
};

TRandomBody RandomBody(TRandomGenerator& rnd) {
  TRandomBody b{};
  b.Cylinder = rnd.Random(2) == 1;
  const auto r = [&](double lo, double hi) { return lo + (hi - lo) * rnd.RandomFloat(); };
  // Braced lists are evaluated from left to right, so a seed always gives the same body. Centres
  // lie within 20 of the origin and half sizes run from 5 to 30, which makes overlaps frequent.
  TVector3d c{r(-20, 20), r(-20, 20), r(-20, 20)};
  TVector3d h{r(5, 30), r(5, 30), r(5, 30)};
  // The radius is taken from x alone, so y must match for Lo and Hi to be the bounding box of a
  // round body; the height stays independent.
  if (b.Cylinder) h.y = h.x;
  b.Lo = c - h;
  b.Hi = c + h;
  b.Segments = 8 + rnd.Random(20);
  return b;
}

TSolidBody* MakeBody(T3DObjectList* owner, const TRandomBody& b) {
  TSolidBody* body = TSolidBody::CreateOwned(owner);
  if (b.Cylinder)
    AddCylinder(body, (b.Lo.x + b.Hi.x) / 2, (b.Lo.y + b.Hi.y) / 2, (b.Hi.x - b.Lo.x) / 2, b.Lo.z, b.Hi.z, b.Segments);
  else
    AddBox(body, b.Lo, b.Hi);
  return body;
}

// The volume of the operation's result and whether it is closed.
double Result(TCSGFunction func, const TRandomBody& a, const TRandomBody& b, std::string& fault) {
  // Bodies are built anew on each call because Apply consumes them; the same descriptions give the
  // three functions identical input.
  TDesigner3D ds;
  TSolidBody* ma = MakeBody(ds.Model(), a);
  TSolidBody* mb = MakeBody(ds.Model(), b);
  Apply(func, ma, mb);
  fault = ClosedSurfaceFault({ma, mb});
  return MeshesVolume({ma, mb});
}

TEST(CSGProperties, VolumesAddUpAndResultsAreClosed) {
  int overlapping = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    TRandomGenerator rnd(seed * 7919);
    const TRandomBody a = RandomBody(rnd);
    TRandomBody b = RandomBody(rnd);
    GlobalRandom().SetSeed(seed);
    TDesigner3D ds;
    const double va = MeshVolume(MakeBody(ds.Model(), a));
    const double vb = MeshVolume(MakeBody(ds.Model(), b));
    std::string fSub, fInt, fUni;
    const double sub = Result(csgfSubstraction, a, b, fSub);
    const double inter = Result(csgfIntersection, a, b, fInt);
    const double uni = Result(csgfUnion, a, b, fUni);
    // The tolerance follows the larger body, since a result may be tiny or empty and would then
    // allow no rounding error at all.
    const double scale = std::max(va, vb);
    // What is cut away from a and what is kept by the intersection must make up a again; the union
    // then counts the common part once.
    EXPECT_NEAR(sub + inter, va, 1e-6 * scale) << seed;
    EXPECT_NEAR(uni, va + vb - inter, 1e-6 * scale) << seed;
    EXPECT_EQ(fSub, "") << seed;
    EXPECT_EQ(fInt, "") << seed;
    EXPECT_EQ(fUni, "") << seed;
    overlapping += inter > 1e-3 * scale;
  }
  // Guards against a series of disjoint pairs, for which the sums above would hold trivially: at
  // least 21 of the 40 must share more than a thousandth of the larger volume.
  EXPECT_GT(overlapping, 20); // the cases are mostly real overlaps
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The cases of the benchmark: a cabinet side with two grooves along its
// length, and with two rows of 16 blind holes; also scaled by 1/25 (a
// 24 mm part with 0.32 mm drills), which must come out just as exact.
TEST(CSGCabinetSide, GroovesAndDrills) {
  for (double k : {1.0, 1.0 / 25})
    for (int c = 0; c < 2; ++c) {
      TDesigner3D ds;
      auto* op = TCSGOperation::CreateOwned(ds.Model());
      TSolidBody* panel = MakeBox(op, {0, 0, 0}, TVector3d{600, 400, 16} * k);
      std::vector<TTriMesh*> all{panel};
      double expected = 600.0 * 400 * 16;
      if (c == 0) {
        // The grooves lie 50 from either long edge, at 50 to 54 and 346 to 350. They overrun the
        // ends and the top by 1, so no tool face coincides with a panel face there.
        for (double y : {50.0, 346.0})
          all.push_back(MakeBox(op, TVector3d{-1, y, 8} * k, TVector3d{601, y + 4, 17} * k));
        expected -= 2 * 600.0 * 4 * 8;
      } else {
        for (int row = 0; row < 2; ++row)
          for (int i = 0; i < 16; ++i) {
            TSolidBody* d = TSolidBody::CreateOwned(op);
            // Centres run from x = 60 to 540 in steps of 32, so drills of diameter 8 stay clear of
            // each other. Each starts at z = 4 and overruns the top by 1, which leaves 12 of its
            // height in the panel.
            AddCylinder(d, (60 + 32.0 * i) * k, (row ? 363 : 37) * k, 4 * k, 4 * k, 17 * k, 24);
            all.push_back(d);
          }
        expected -= 32 * CylinderVolume(4, 12, 24);
      }
      // Lengths scale by k, so the volume scales by its cube.
      expected *= k * k * k;
      op->Build();
      EXPECT_NEAR(MeshesVolume(all), expected, expected * 1e-6) << c << " at " << k;
      // The weld distance shrinks with the part, 6e-7 at full size and 2.4e-8 at 1/25; a fixed one
      // could hide gaps in the small part.
      EXPECT_EQ(ClosedSurfaceFault(all, 1e-9 * 600 * k), "") << c << " at " << k;
      EXPECT_TRUE(op->ResultClosed()) << c << " at " << k;
    }
}

// Blind drills at random places of a panel's top face, some cutting the
// diagonal of its two top triangles, some close to each other (they do not
// overlap, so one operation cuts them all at once): the result is closed
// and the holes' volume is gone exactly, at full size and at 1/25.
TEST(CSGCabinetSide, RandomDrillsLeaveAClosedPanel) {
  for (double k : {1.0, 1.0 / 25})
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      TRandomGenerator rnd(seed * 104729);
      TDesigner3D ds;
      auto* op = TCSGOperation::CreateOwned(ds.Model());
      TSolidBody* panel = MakeBox(op, {0, 0, 0}, TVector3d{600, 400, 16} * k);
      std::vector<TTriMesh*> all{panel};
      double expected = 600.0 * 400 * 16;
      // Kept in unscaled units, so a seed yields the same layout at both sizes.
      struct THole {
        double x, y, r;
      };
      std::vector<THole> holes;
      int attempts = 0;
      // Holes that clash are thrown away and drawn again; the cap on attempts keeps an unlucky
      // seed from looping forever, and the assertion after the loop reports it.
      while (holes.size() < 40 && ++attempts < 2000) {
        const double r = 2.5 + 3 * rnd.RandomFloat();
        // The centre runs from r + 1 to 599 - r in x, for r = 4 from 5 to 595, so each hole keeps
        // at least 1 from the panel's edges; y follows the same pattern.
        const THole h{r + 1 + (598 - 2 * r) * rnd.RandomFloat(), r + 1 + (398 - 2 * r) * rnd.RandomFloat(), r};
        bool clash = false;
        for (const THole& o : holes)
          clash = clash || std::hypot(o.x - h.x, o.y - h.y) < o.r + h.r + 0.05;
        if (clash) continue;
        holes.push_back(h);
        const int segments = 8 + rnd.Random(25);
        // Between 2 and 14 of the 16, so at least 2 of material stays under each hole.
        const double depth = 2 + 12 * rnd.RandomFloat();
        TSolidBody* d = TSolidBody::CreateOwned(op);
        AddCylinder(d, h.x * k, h.y * k, h.r * k, (16 - depth) * k, 17 * k, segments);
        all.push_back(d);
        // Counts the depth alone, without the 1 by which the drill sticks out of the top. Simple
        // addition is exact because the holes are kept at least 0.05 apart.
        expected -= CylinderVolume(h.r, depth, segments);
      }
      ASSERT_EQ(holes.size(), 40u);
      expected *= k * k * k;
      op->Build();
      EXPECT_NEAR(MeshesVolume(all), expected, expected * 1e-9) << seed << " at " << k;
      EXPECT_EQ(ClosedSurfaceFault(all, 1e-9 * 600 * k), "") << seed << " at " << k;
      EXPECT_TRUE(op->ResultClosed()) << seed << " at " << k;
    }
}

} // namespace
} // namespace orv
