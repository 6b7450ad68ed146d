/*
 * Checks how a hidden-line model turns mesh faces and edges into drawable segments and splits them
 * into visible and hidden pieces. Larger z lies farther from the viewer, so a face hides what has
 * greater z inside its x, y outline. The usual path is to choose the settings, load objects or
 * loose lines, run HideLines, then compare the two result lists with pieces worked out by hand.
 * Settings such as the edge mode and the matrix act while loading, so they are set before the
 * objects are added. Other cases cover the tree that orders the segments, progress and cancelling,
 * dropped input and drawing to a canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "draw2d/gprdat.h"
#include "drawgen/HiddenLineRemoval.h"
#include "kernel/Kernel3D.h"

using namespace orv;

namespace {

// Expected end points in the drawing plane. Depth is left out, so a case that cares about z checks
// it separately.
struct TXY {
  double x1, y1, x2, y2;
};

// Direction counts: Pos1 is compared with the first pair and Pos2 with the second, so a piece with
// its ends swapped fails.
void ExpectXY(const THLLine* s, const TXY& e) {
  EXPECT_NEAR(s->Pos1.x, e.x1, 1e-9);
  EXPECT_NEAR(s->Pos1.y, e.y1, 1e-9);
  EXPECT_NEAR(s->Pos2.x, e.x2, 1e-9);
  EXPECT_NEAR(s->Pos2.y, e.y2, 1e-9);
}

// Min, Max and LineDir agree with the end points.
void ExpectCurrent(const THLLine* s) {
  for (int a = 0; a < 3; ++a) {
    // LineDir is the plain difference of the ends, not a unit vector. A cut that moves an end
    // without refreshing LineDir, Min and Max is caught here.
    EXPECT_DOUBLE_EQ(s->LineDir[a], s->Pos2[a] - s->Pos1[a]);
    EXPECT_DOUBLE_EQ(s->Min[a], std::min(s->Pos1[a], s->Pos2[a]));
    EXPECT_DOUBLE_EQ(s->Max[a], std::max(s->Pos1[a], s->Pos2[a]));
  }
}

// A mesh in the designer's model with one list of the given material.
struct TMeshFixture {
  // The order of these fields matters: members are initialised in declaration order, the mesh
  // needs the designer's model and the list needs the mesh.
  TDesigner3D ds;
  TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
  TTriangleList* list = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));

  // The order of the corners decides the facing: counter-clockwise in x, y faces the viewer. With
  // the edge flags left false the face can still hide things but adds no segment of its own.
  T3DTriangle* Add(const TVector3d& a, const TVector3d& b, const TVector3d& c, bool e12 = false, bool e23 = false,
                   bool e31 = false) {
    T3DTriangle* t = list->Add();
    t->Vertex1 = a;
    t->Vertex2 = b;
    t->Vertex3 = c;
    t->Edge12 = e12;
    t->Edge23 = e23;
    t->Edge31 = e31;
    return t;
  }
};

TEST(HLModel, WorkedExampleSplitsTwoSegmentsInAFixedOrder) {
  TMeshFixture f;
  f.Add({0, 0, 5}, {4, 0, 5}, {0, 4, 5});
  THLModel model;
  model.AddObject(f.mesh);
  ASSERT_EQ(model.TriangleCount(), 1);
  EXPECT_EQ(model.LineCount(), 0); // no edge flagged
  const THLTriangle* t = model.Triangles(0);
  // The corner order gives (4,0,0) x (0,4,0) = (0,0,16), which is +1 in z at unit length. The
  // plane is normal * p + d = 0, so z = 5 gives d = -5.
  EXPECT_DOUBLE_EQ(t->Normal.z, 1);
  EXPECT_DOUBLE_EQ(t->Plane.d, -5);
  EXPECT_DOUBLE_EQ(t->Max.x, 4);

  // At y = 1 the face spans x = 0 to x = 3, where x + y = 4, and z = 9 is behind it. The line is
  // therefore cut into -1..0 visible, 0..3 hidden and 3..5 visible.
  model.AddLine({-1, 1, 9}, {5, 1, 9}, nullptr, false);
  // At y = 2 the face spans x = 0..2, but z climbs from 3 to 7 and passes 5 only at x = 1. Just
  // 1..2 is hidden, leaving -1..1 and 2..3 visible.
  model.AddLine({-1, 2, 3}, {3, 2, 7}, f.mesh, false);
  model.HideLines();

  ASSERT_EQ(model.LineCount(), 4);
  // The checks go by index, so the order of the pieces is part of the contract: the right-hand
  // pieces come first here, and the second line's hidden piece comes before the first line's.
  ExpectXY(model.Lines(0), {3, 1, 5, 1});
  ExpectXY(model.Lines(1), {2, 2, 3, 2});
  ExpectXY(model.Lines(2), {-1, 2, 1, 2});
  ExpectXY(model.Lines(3), {-1, 1, 0, 1});
  ASSERT_EQ(model.HiddenLineCount(), 2);
  ExpectXY(model.HiddenLines(0), {1, 2, 2, 2});
  ExpectXY(model.HiddenLines(1), {0, 1, 3, 1});
  // L2 pierces the plane at t = 0.5: its hidden piece starts there.
  EXPECT_NEAR(model.HiddenLines(0)->Pos1.z, 5, 1e-9);
  // Every piece carries its segment's owner and current bounds, the hidden
  // ones included.
  EXPECT_EQ(model.Lines(1)->Owner, f.mesh);
  EXPECT_EQ(model.Lines(2)->Owner, f.mesh);
  EXPECT_EQ(model.HiddenLines(0)->Owner, f.mesh);
  EXPECT_EQ(model.HiddenLines(1)->Owner, nullptr);
  for (int i = 0; i < model.LineCount(); ++i)
    ExpectCurrent(model.Lines(i));
  for (int i = 0; i < model.HiddenLineCount(); ++i)
    ExpectCurrent(model.HiddenLines(i));
}

// Three lines stay whole and the piercing one leaves two visible pieces, -1..0 and 1..3, which
// makes the five visible segments. A line lying exactly in the face's plane counts as visible.
TEST(HLModel, SegmentsInFrontOrBesideAFaceStayWhole) {
  TMeshFixture f;
  f.Add({0, 0, 5}, {4, 0, 5}, {0, 4, 5});
  THLModel model;
  model.AddObject(f.mesh);
  model.AddLine({-1, 1, 1}, {5, 1, 1}, nullptr, false);  // in front, crossing the face
  model.AddLine({-1, 1, 5}, {5, 1, 5}, nullptr, false);  // on the plane
  model.AddLine({-1, 5, 9}, {5, 5, 9}, nullptr, false);  // behind, beside it
  model.AddLine({-1, 2, 7}, {3, 2, 3}, nullptr, false);  // piercing: behind only before t = 0.5
  model.AddLine({1, 1, 9}, {1, 1, 9.5}, nullptr, false); // too short in x and y: dropped
  model.HideLines();
  ASSERT_EQ(model.LineCount(), 5);
  ASSERT_EQ(model.HiddenLineCount(), 1);
  // The piercing segment is hidden from x = 0 (the edge) to x = 1 (the plane).
  ExpectXY(model.HiddenLines(0), {0, 2, 1, 2});
}

// No triangles are loaded, so HideLines cuts nothing and any change in the list comes from the
// tree's ordering alone. The segments are compared by pointer, which also shows that uncut
// segments remain the same objects.
TEST(HLModel, TreeOrderIsPostOrderWithChildrenFilledBackwards) {
  for (int count : {16, 14}) {
    THLModel model;
    std::vector<THLLine*> added;
    for (int k = 0; k < count; ++k) {
      // Even segments lie at x = 0..1 and odd ones at x = 9..10, so a split at the middle, x = 5,
      // separates them without crossing any.
      const double x = k % 2 == 0 ? 0 : 9;
      model.AddLine({x, double(k), 0}, {x + 1, double(k), 0}, nullptr, false);
      added.push_back(model.Lines(k));
    }
    if (count == 16) {
      // x and y both cost 1 (no segment crosses either middle), z costs 2:
      // the earlier axis wins.
      THLKDNode root;
      // A separate root gets a copy of the pointer list, so building it does not reorder the
      // model's own list before HideLines runs.
      root.LinesList() = added;
      root.Build();
      ASSERT_TRUE(root.Splitted());
      EXPECT_EQ(root.SplitAxis(), 0);
      EXPECT_NEAR(root.SplitPos(), 5, 1e-12);
    }
    model.HideLines();
    ASSERT_EQ(model.LineCount(), count);
    std::vector<THLLine*> expected;
    if (count == 16) {
      // The left child's segments come out first, last to first (14, 12, ... 0), then the right
      // child's in the same way (15, 13, ... 1).
      for (int k = 14; k >= 0; k -= 2)
        expected.push_back(added[k]);
      for (int k = 15; k >= 1; k -= 2)
        expected.push_back(added[k]);
    } else {
      expected = added; // 14 segments: a leaf, unchanged
    }
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(model.Lines(i), expected[i]) << count << " at " << i;
  }
}

TEST(HLKDNode, BuildRules) {
  // Returns owning pointers, while the nodes hold raw ones, so the vector must outlive any node
  // filled from it.
  auto lines = [](int n, bool crossing) {
    std::vector<std::unique_ptr<THLLine>> v;
    for (int k = 0; k < n; ++k) {
      if (crossing) // every segment crosses the middle of the box in x, y and z
        v.push_back(
            std::make_unique<THLLine>(TVector3d{-1.0 - k, -1.0 - k, -1.0 - k}, TVector3d{1.0 + k, 1.0 + k, 1.0 + k}));
      else
        v.push_back(std::make_unique<THLLine>(TVector3d{k * 2.0, 0, 0}, TVector3d{k * 2.0 + 1, 0, 0}));
    }
    return v;
  };
  struct TCase {
    int count;
    bool crossing;
    // Fourteen segments stay a leaf and fifteen are enough to split. Fifteen that all cross the
    // middle are not split, because no axis would separate them.
    bool split;
  } cases[] = {{14, false, false}, {15, false, true}, {15, true, false}};
  for (const TCase& c : cases) {
    auto v = lines(c.count, c.crossing);
    THLKDNode root;
    for (auto& s : v)
      root.LinesList().push_back(s.get());
    root.Build();
    EXPECT_EQ(root.Splitted(), c.split) << c.count << " " << c.crossing;
    // The longest crossing segment has k = 14 and starts at -15, which is -count. The tolerance
    // leaves room for the box margin, and the next check then pins that margin exactly.
    EXPECT_NEAR(root.GMin().x, c.crossing ? -c.count : 0, 0.0001);
    EXPECT_DOUBLE_EQ(root.GMin().x, v[c.crossing ? c.count - 1 : 0]->Min.x - THLKDNode::BoxMargin);
    if (c.split) {
      EXPECT_EQ(root.SplitAxis(), 0);
      EXPECT_EQ(root.ChildL()->Level(), 1);
      // Segments crossing the split plane remain in the parent's own list, so the three counts
      // together must give the total with none lost or doubled.
      EXPECT_EQ(root.ChildL()->LineCount() + root.ChildR()->LineCount() + root.LineCount(), c.count);
      // The child's box is its segments' box within the parent's half.
      EXPECT_LE(root.ChildL()->GMax().x, root.SplitPos());
      EXPECT_GE(root.ChildR()->GMin().x, root.SplitPos());
    }
  }

  // A node at level 21 is never split.
  auto v = lines(40, false);
  // Holds every ancestor, since each node is constructed from a pointer to its parent. Each link
  // adds one level, from 0 at the root to MaxLevel at the end.
  std::vector<std::unique_ptr<THLKDNode>> chain;
  chain.push_back(std::make_unique<THLKDNode>());
  for (int l = 1; l <= THLKDNode::MaxLevel; ++l)
    chain.push_back(std::make_unique<THLKDNode>(chain.back().get()));
  THLKDNode* node = chain.back().get();
  EXPECT_EQ(node->Level(), 21);
  // A box far larger than the segments leaves their own extent to decide the result. Forty
  // segments would be plenty for a split, so only the level prevents it.
  node->SetBox({-1e9, -1e9, -1e9}, {1e9, 1e9, 1e9});
  for (auto& s : v)
    node->LinesList().push_back(s.get());
  node->Build();
  EXPECT_FALSE(node->Splitted());
  // The box the parent gave limits the child's.
  EXPECT_DOUBLE_EQ(node->GMin().x, -THLKDNode::BoxMargin);
  // The segments reach x = 79, so the given limit of 10 cuts the box on that side. At the low end
  // the limit of 0 also removes the margin.
  node->SetBox({0, 0, 0}, {10, 1, 1});
  node->Build();
  EXPECT_DOUBLE_EQ(node->GMax().x, 10);
  EXPECT_DOUBLE_EQ(node->GMin().x, 0);
}

// The face is wound clockwise: (0,4,0) x (4,0,0) points towards -z. In the automatic mode its edge
// goes straight to the hidden list and the face hides nothing. Inverting the matrix reverses the
// facing, giving a visible edge and an occluder. The visible mode changes where the edge goes but
// still does not make the face an occluder.
TEST(HLModel, FacingAndEdgeModes) {
  struct TCase {
    const char* name;
    THLAddEdgeMode mode;
    bool inverted;
    int visible, hidden, occluders;
  } cases[] = {
      {"auto", hlaemAuto, false, 0, 1, 0},
      {"inverted", hlaemAuto, true, 1, 0, 1},
      {"visible", hlaemVisible, false, 1, 0, 0},
      {"do not add", hlaemDoNotAdd, false, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    TMeshFixture f;
    f.Add({0, 0, 5}, {0, 4, 5}, {4, 0, 5}, true); // clockwise: faces away
    THLModel model;
    model.SetAddEdgeMode(c.mode);
    model.SetInvertedMatrix(c.inverted);
    model.AddObject(f.mesh);
    EXPECT_EQ(model.LineCount(), c.visible) << c.name;
    EXPECT_EQ(model.HiddenLineCount(), c.hidden) << c.name;
    EXPECT_EQ(model.TriangleCount(), c.occluders) << c.name;
    const THLLine* edge = c.visible ? model.Lines(0) : c.hidden ? model.HiddenLines(0) : nullptr;
    if (edge) {
      ExpectXY(edge, {0, 0, 0, 4});
      EXPECT_EQ(edge->Owner, f.mesh);
    }
    // A face accepted through the inverted setting is stored with its normal turned to positive z,
    // like any other occluder.
    if (c.occluders) EXPECT_GT(model.Triangles(0)->Normal.z, 0);
  }

  // The counter-clockwise twin with hlaemDoNotAdd: an occluder, no segment.
  TMeshFixture f;
  f.Add({0, 0, 5}, {4, 0, 5}, {0, 4, 5}, true, true, true);
  THLModel model;
  model.SetAddEdgeMode(hlaemDoNotAdd);
  model.AddObject(f.mesh);
  EXPECT_EQ(model.TriangleCount(), 1);
  EXPECT_EQ(model.LineCount() + model.HiddenLineCount(), 0);
}

// At 0.5 a face still hides what is behind it, at 0.6 it no longer does. The list's material is
// used when it has one, otherwise the mesh's. The flagged edge is loaded in all four cases, so
// transparency affects the occluders and not the segments.
TEST(HLModel, TransparencyAboveTheThresholdDoesNotOcclude) {
  struct TCase {
    float transparency;
    bool onList; // the list's own material, else the mesh's
    int occluders;
  } cases[] = {{0.6f, true, 0}, {0.5f, true, 1}, {0.6f, false, 0}, {0.5f, false, 1}};
  for (const TCase& c : cases) {
    TMeshFixture f;
    TMaterial* glass = f.ds.MtList()->AddMaterial("Glass");
    glass->SetTransparentValue(c.transparency);
    if (c.onList)
      f.list->SetMaterial(glass);
    else
      f.mesh->SetMaterial(glass);
    f.Add({0, 0, 5}, {4, 0, 5}, {0, 4, 5}, true);
    THLModel model;
    model.AddObject(f.mesh);
    EXPECT_EQ(model.TriangleCount(), c.occluders) << c.transparency << " " << c.onList;
    EXPECT_EQ(model.LineCount(), 1); // the front-facing edge is visible either way
  }
}

TEST(HLModel, GroupsLoadTheirMeshesInOrderAndOtherObjectsNothing) {
  TDesigner3D ds;
  T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
  block->SetPosition({10, 0, 0});
  TTriMesh* m1 = TTriMesh::CreateOwned(block);
  TObject3D::CreateOwned(block)->Edges()->AddLine({0, 0, 0}, {1, 1, 0}); // not a mesh
  TTriMesh* m2 = TTriMesh::CreateOwned(block);
  for (TTriMesh* m : {m1, m2}) {
    T3DTriangle* t = TTriangleList::Create(m, static_cast<TMaterial*>(nullptr))->Add();
    t->Vertex1 = {0, 0, 0};
    // Different lengths tell the meshes apart: the second mesh's point is at 2 locally and at 12
    // once the block's shift of 10 is added.
    t->Vertex2 = {m == m1 ? 1.0 : 2.0, 0, 0};
    t->Vertex3 = {0, 1, 0};
    t->Edge12 = true;
  }
  THLModel model;
  model.AddObject(block);
  ASSERT_EQ(model.TriangleCount(), 2);
  ASSERT_EQ(model.LineCount(), 2);
  EXPECT_EQ(model.Lines(0)->Owner, m1);
  EXPECT_EQ(model.Lines(1)->Owner, m2);
  // The global matrix comes first: the block's position moves the points.
  EXPECT_DOUBLE_EQ(model.Triangles(1)->Pos2.x, 12);
  model.Clear();
  // With object transforms off, the same point is loaded at its local x = 2.
  model.SetTransformObjects(false);
  model.AddObject(block);
  EXPECT_DOUBLE_EQ(model.Triangles(1)->Pos2.x, 2);
}

TEST(HLModel, ProgressEveryFiveHundredTrianglesAndCancelKeepsTheWorkDone) {
  TMeshFixture f;
  for (int i = 0; i < 1500; ++i) {
    // Only this triangle can hide the test segment: at y = 1 it spans x = -1 to 2.75, which covers
    // 0..1 entirely. All the others lie at x = 1000 or beyond.
    if (i == 1200)
      f.Add({-1, 0, 5}, {4, 0, 5}, {-1, 4, 5});
    else
      f.Add({1000.0 + i, 0, 5}, {1001.0 + i, 0, 5}, {1000.0 + i, 1, 5});
  }
  for (bool cancelFirst : {false, true}) {
    THLModel model;
    model.AddObject(f.mesh);
    ASSERT_EQ(model.TriangleCount(), 1500);
    model.AddLine({0, 1, 9}, {1, 1, 9}, nullptr, false);
    std::vector<double> seen;
    model.SetOnProgress([&](bool& cancel, double percent) {
      // Cancel is passed in as false on each call, even on the closing report that follows a
      // cancelled run.
      EXPECT_FALSE(cancel);
      seen.push_back(percent);
      if (cancelFirst) cancel = true;
    });
    model.HideLines();
    if (cancelFirst) {
      // Cancelling at the first report, after 500 triangles, skips the one at 1,000 but not the
      // closing 100.
      ASSERT_EQ(seen.size(), 2u);
      EXPECT_DOUBLE_EQ(seen[0], 500 * 100.0 / 1500);
      EXPECT_DOUBLE_EQ(seen[1], 100);
      EXPECT_EQ(model.LineCount(), 1); // triangle 1,200 was never reached
      EXPECT_EQ(model.HiddenLineCount(), 0);
    } else {
      ASSERT_EQ(seen.size(), 3u);
      EXPECT_DOUBLE_EQ(seen[0], 500 * 100.0 / 1500);
      EXPECT_DOUBLE_EQ(seen[1], 1000 * 100.0 / 1500);
      EXPECT_DOUBLE_EQ(seen[2], 100);
      EXPECT_EQ(model.LineCount(), 0);
      EXPECT_EQ(model.HiddenLineCount(), 1);
    }
  }
}

TEST(HLModel, ProgressWithAThousandTrianglesAndWithNone) {
  TMeshFixture f;
  for (int i = 0; i < 1000; ++i)
    f.Add({0, 0, 5}, {1, 0, 5}, {0, 1, 5});
  THLModel model;
  model.AddObject(f.mesh);
  std::vector<double> seen;
  model.SetOnProgress([&](bool&, double percent) { seen.push_back(percent); });
  model.HideLines();
  // When the count is an exact multiple of 500 the end is reported once, not as a step and again
  // as the closing 100. An empty model still reports 100.
  EXPECT_EQ(seen, (std::vector<double>{50, 100}));
  THLModel empty;
  seen.clear();
  empty.SetOnProgress([&](bool&, double percent) { seen.push_back(percent); });
  empty.HideLines();
  EXPECT_EQ(seen, (std::vector<double>{100}));
}

// Loads through the base class and then throws, so the exception arrives while the temporary
// scaling is in force. It relies on the scaled loaders calling these virtual methods.
class TThrowingModel : public THLModel {
public:
  void AddObjectEdges(TObject3D* Obj) override {
    THLModel::AddObjectEdges(Obj);
    throw std::runtime_error("load failed");
  }
  void AddObject(TObject3D* Obj) override {
    THLModel::AddObject(Obj);
    throw std::runtime_error("load failed");
  }
};

// The edge runs from -5 to 5 about a local centre of 0. Doubling gives -10..10, and the position
// of 100 then moves it to 90..110. Scaling about the world origin would give 190..210 instead.
TEST(HLModel, ScaledLoadingScalesAboutTheCentreAndRestoresTheMatrix) {
  TDesigner3D ds;
  TObject3D* obj = TObject3D::CreateOwned(ds.Model());
  obj->SetPosition({100, 0, 0});
  obj->Edges()->AddLine({-5, 0, 0}, {5, 0, 0});
  ASSERT_DOUBLE_EQ(obj->GCenter().x, 0);
  THLModel model;
  model.AddObjectEdgesScale(obj, 2);
  ASSERT_EQ(model.LineCount(), 1);
  EXPECT_NEAR(model.Lines(0)->Pos1.x, 90, 1e-9);
  EXPECT_NEAR(model.Lines(0)->Pos2.x, 110, 1e-9);
  EXPECT_EQ(model.Lines(0)->Owner, obj);
  EXPECT_TRUE(SameMatrix(model.TransformationMatrix(), IdentityMatrix));

  // The scale acts before the view transformation.
  const TMatrix4 view = MatrixMultiply(CreateTranslationMatrix(0, 7, 0), CreateRotationMatrixZ(0.3));
  THLModel turned;
  turned.SetTransformationMatrix(view);
  turned.AddObjectEdgesScale(obj, 2);
  // 110 is the end point already scaled and placed, so turning it by the view gives the result
  // only if the scale is applied first.
  const TVector3d expected = VectorTransform({110, 0, 0}, view);
  EXPECT_NEAR(turned.Lines(0)->Pos2.x, expected.x, 1e-9);
  EXPECT_NEAR(turned.Lines(0)->Pos2.y, expected.y, 1e-9);

  TThrowingModel failing;
  failing.SetTransformationMatrix(view);
  EXPECT_THROW(failing.AddObjectEdgesScale(obj, 2), std::runtime_error);
  // The matrix must match bit for bit after a failed load. Putting back a saved copy achieves
  // that, while undoing the scale by an inverse could leave rounding differences.
  EXPECT_EQ(std::memcmp(&failing.TransformationMatrix(), &view, sizeof view), 0);
  EXPECT_THROW(failing.AddObjectScale(obj, 3), std::runtime_error);
  EXPECT_EQ(std::memcmp(&failing.TransformationMatrix(), &view, sizeof view), 0);
}

TEST(HLModel, EdgesOfTheObjectComeBeforeItsChildrenAndPolylinesAreNotClosed) {
  TDesigner3D ds;
  T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
  TObject3D* child = TObject3D::CreateOwned(block);
  // The child gets its edge before the block does, so the expected result order comes from the
  // walk, parent first, and not from the order of creation.
  child->Edges()->AddLine({0, 5, 0}, {1, 5, 0});
  T3DEdge* poly = block->Edges()->AddLine({0, 0, 0}, {1, 0, 0});
  poly->AddVertex({1, 1, 0});
  poly->AddVertex({1, 1.0005, 3}); // too short in the drawing plane
  THLModel model;
  model.AddObjectEdges(block);
  // Two segments come from the polyline and one from the child. The step of 0.0005 in y is dropped
  // despite its 3 units of depth, and no segment runs back to the start.
  ASSERT_EQ(model.LineCount(), 3);
  ExpectXY(model.Lines(0), {0, 0, 1, 0});
  ExpectXY(model.Lines(1), {1, 0, 1, 1});
  EXPECT_EQ(model.Lines(1)->Owner, block);
  ExpectXY(model.Lines(2), {0, 5, 1, 5});
  EXPECT_EQ(model.Lines(2)->Owner, child);
}

TEST(HLModel, DegenerateInputIsDropped) {
  TMeshFixture f;
  // Each side is long enough to draw by itself, so having no segments shows that a degenerate
  // triangle takes its flagged edges with it.
  f.Add({0, 0, 0}, {10, 0, 0}, {20, 0.0004, 0}, true, true, true); // collinear
  THLModel model;
  model.AddObject(f.mesh);
  EXPECT_EQ(model.TriangleCount(), 0);
  EXPECT_EQ(model.LineCount() + model.HiddenLineCount(), 0);
  // The limit applies to x and y separately: 0.0005 and 0.0009 are both under 0.001, although the
  // length in the plane is about 0.00103. The 30 units of depth do not count, and the hidden list
  // follows the same rule.
  model.AddLine({1, 1, 0}, {1.0005, 1.0009, 30}, nullptr, false);
  model.AddLine({1, 1, 0}, {1.0005, 1.0009, 30}, nullptr, true);
  EXPECT_EQ(model.LineCount() + model.HiddenLineCount(), 0);
  // 0.001 in x is drawable.
  model.AddLine({0, 1, 0}, {0.001, 1, 0}, nullptr, true);
  EXPECT_EQ(model.HiddenLineCount(), 1);
}

TEST(HLModel, PointsOnTheEyePlaneAreDropped) {
  // A perspective whose w is z: a point at z = 0 divides by zero.
  TMatrix4 persp = IdentityMatrix;
  persp.M[2][3] = 1;
  persp.M[3][3] = 0;
  TMeshFixture f;
  // One bad vertex drops the whole triangle, including the flagged edge between its two good ones.
  f.Add({0, 0, 0}, {4, 0, 2}, {0, 4, 2}, true, true, true); // one vertex on the eye plane
  f.Add({0, 0, 2}, {4, 0, 2}, {0, 4, 2}, true);             // a sound one
  f.mesh->Edges()->AddLine({0, 0, 0}, {4, 4, 4});
  // Dividing by w = z gives (1, 0, 1) and (1, 1, 1), an ordinary segment of length 1, so this edge
  // is kept while the one starting at z = 0 is not.
  f.mesh->Edges()->AddLine({1, 0, 1}, {4, 4, 4});
  THLModel model;
  model.SetTransformationMatrix(persp);
  model.AddObject(f.mesh);
  // Both calls are needed: AddObject loads the triangles with their flagged edges, and
  // AddObjectEdges loads the mesh's separate edge lines.
  model.AddObjectEdges(f.mesh);
  model.AddLine({0, 0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1, 0}, nullptr, false);
  EXPECT_EQ(model.TriangleCount(), 1);
  ASSERT_EQ(model.LineCount(), 2); // the sound triangle's edge and the second polyline
  for (int i = 0; i < model.LineCount(); ++i)
    for (int a = 0; a < 3; ++a)
      EXPECT_TRUE(std::isfinite(model.Lines(i)->Min[a]));
  model.HideLines();
}

TEST(HLModel, DrawRoundsHalvesToEven) {
  THLModel model;
  model.AddLine({0.5, 1.5, 0}, {2.5, -0.5, 0}, nullptr, false);
  model.AddLine({-1, -1, 0}, {1, 1, 0}, nullptr, true);
  TRecordingCanvas2D canvas;
  model.Draw(canvas, IdentityMatrix, false);
  ASSERT_EQ(canvas.Records.size(), 1u);
  // Ties go to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2 and -0.5 to 0. The single record
  // shows that the hidden line is not drawn when the last argument is false.
  EXPECT_EQ(canvas.Records[0].Points, (std::vector<TPixel2D>{{0, 2}, {2, 0}}));

  canvas.Records.clear();
  // Rounding comes after the matrix: 0.5 * 3 = 1.5 becomes 2, whereas rounding first would give 0.
  model.Draw(canvas, CreateScaleMatrix(3, 3, 1), false); // (1.5, 4.5)-(7.5, -1.5)
  ASSERT_EQ(canvas.Records.size(), 1u);
  EXPECT_EQ(canvas.Records[0].Points, (std::vector<TPixel2D>{{2, 4}, {8, -2}}));

  canvas.Records.clear();
  // The size overload maps -1..1 in x and y to the whole canvas with y pointing up, so (-1, -1)
  // lands at (0, 100) and (1, 1) at (200, 0). The last argument true draws the hidden list in
  // place of the visible one.
  model.Draw(canvas, 200, 100, true);
  ASSERT_EQ(canvas.Records.size(), 1u);
  EXPECT_EQ(canvas.Records[0].Points, (std::vector<TPixel2D>{{0, 100}, {200, 0}}));
}

TEST(HLModel, CapacitiesAndClear) {
  TMeshFixture f;
  for (int i = 0; i < 40; ++i)
    f.Add({0, 0, 5}, {1, 0, 5}, {0, 1, 5});
  THLModel model;
  model.SetLinesCapacity(7);
  EXPECT_GE(model.LinesCapacity(), 7);
  model.AddObject(f.mesh);
  // None of the 40 faces has a flagged edge, so no segment is added. The room for at least 20,
  // half the triangle count, is there without any list growth from loading.
  EXPECT_GE(model.LinesCapacity(), 20);
  model.SetAddEdgeMode(hlaemVisible);
  model.SetTransparencyThresold(0.2);
  // Clear empties the loaded data but keeps the settings, so a model can be filled again without
  // being configured anew.
  model.Clear();
  EXPECT_EQ(model.TriangleCount() + model.LineCount() + model.HiddenLineCount(), 0);
  EXPECT_EQ(model.AddEdgeMode(), hlaemVisible);
  EXPECT_DOUBLE_EQ(model.TransparencyThresold(), 0.2);
}

// The triangles survive a pass, so lines added later can be hidden by another one. The first
// line's visible pieces, -1..0 and 3..5, pass through unchanged, and new hidden pieces are
// appended after the earlier ones.
TEST(HLModel, HideLinesAgainClipsByTheSameTriangles) {
  TMeshFixture f;
  f.Add({0, 0, 5}, {4, 0, 5}, {0, 4, 5});
  THLModel model;
  model.AddObject(f.mesh);
  model.AddLine({-1, 1, 9}, {5, 1, 9}, nullptr, false);
  model.HideLines();
  ASSERT_EQ(model.HiddenLineCount(), 1);
  model.AddLine({1, 2, 9}, {1.5, 2, 9}, nullptr, false); // wholly behind the face
  model.HideLines();
  EXPECT_EQ(model.LineCount(), 2);
  ASSERT_EQ(model.HiddenLineCount(), 2);
  ExpectXY(model.HiddenLines(1), {1, 2, 1.5, 2});
}

// Faces copied onto each other (bodies at one place): each copy's
// segments come out exactly as the one face's, the copies hiding nothing
// more, whether a copy comes before, between or after the other faces.
TEST(HLModel, FacesCopiedOntoEachOtherHideWhatOneDoes) {
  auto hide = [](int copies) {
    TMeshFixture f;
    const TVector3d a{0, 0, 5}, b{4, 0, 5}, c{0, 4, 5};
    f.Add(a, b, c, true, true, true);
    // Its depth is z = 6 - y, so it passes through the first face's plane along y = 1.
    f.Add({1, -1, 7}, {6, -1, 7}, {1, 3, 3}, true, true, true); // a slanted face piercing the first
    for (int i = 1; i < copies; ++i)
      f.Add(a, b, c, true, true, true);
    THLModel model;
    model.AddObject(f.mesh);
    model.AddLine({-1, 1, 9}, {5, 1, 9}, nullptr, false); // behind both
    // Its depth reaches 5 at x = 2, exactly where the first face ends at y = 2. The plane cut and
    // the edge cut therefore meet in one point, a place where repeated faces could leave stray
    // slivers.
    model.AddLine({-1, 2, 6}, {5, 2, 4}, nullptr, false); // through the first face's plane
    model.HideLines();
    // Each row holds 0 for visible or 1 for hidden, then both end points. Sorting the rows makes
    // the comparison independent of output order, while the coordinates must still be exactly
    // equal.
    std::vector<std::vector<double>> out;
    for (const auto* list : {&model.LinesList(), &model.HiddenLinesList()}) {
      for (const auto& l : *list)
        out.push_back(
            {list == &model.LinesList() ? 0.0 : 1.0, l->Pos1.x, l->Pos1.y, l->Pos1.z, l->Pos2.x, l->Pos2.y, l->Pos2.z});
      std::sort(out.begin(), out.end());
    }
    return out;
  };
  const auto one = hide(1), three = hide(3);
  ASSERT_FALSE(one.empty());
  // Every segment of the copies is one of the single face's.
  std::vector<std::vector<double>> rest = three;
  for (const auto& s : one) {
    const auto it = std::find(rest.begin(), rest.end(), s);
    ASSERT_NE(it, rest.end());
    // Each match is used up, so a segment occurring twice for the single face must occur at least
    // twice for the copies. What is left over comes from the copies' own flagged edges.
    rest.erase(it);
  }
  for (const auto& s : rest)
    EXPECT_NE(std::find(one.begin(), one.end(), s), one.end());
  EXPECT_FALSE(rest.empty()) << "the copies' own edges";
}

} // namespace
