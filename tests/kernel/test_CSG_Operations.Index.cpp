#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CSGTestSupport.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.h"
#include "platform/Random.h"

namespace orv {
namespace {

using test::AddBox;

// Working triangles without a mesh (nothing to transform).
class TTriangleSet {
public:
  TCSG3DTriangle* Add(const TVector3d& a, const TVector3d& b, const TVector3d& c) {
    auto t = std::make_unique<TCSG3DTriangle>();
    t->Vertex1 = a;
    t->Vertex2 = b;
    t->Vertex3 = c;
    t->CalcNormal();
    t->CalcSize();
    FItems.push_back(std::move(t));
    FPointers.push_back(FItems.back().get());
    return FPointers.back();
  }
  const std::vector<TCSG3DTriangle*>& Items() const { return FPointers; }

private:
  std::vector<std::unique_ptr<TCSG3DTriangle>> FItems;
  std::vector<TCSG3DTriangle*> FPointers;
};

// A small triangle at x = 10·i.
void AddSmall(TTriangleSet& set, double x, double y = 0) {
  set.Add({x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0.5});
}

TEST(CSGKDTree, SplitsOnlyWhenLargeEnoughAndCheaper) {
  {
    TTriangleSet set;
    for (int i = 0; i < 14; ++i)
      AddSmall(set, 10.0 * i);
    TCSGKDTree tree(set.Items());
    EXPECT_FALSE(tree.Splitted());
    EXPECT_EQ(tree.ChildL(), nullptr);
  }
  {
    TTriangleSet set;
    for (int i = 0; i < 15; ++i)
      AddSmall(set, 10.0 * i);
    TCSGKDTree tree(set.Items());
    ASSERT_TRUE(tree.Splitted());
    EXPECT_TRUE(tree.SplittedCSG());
    EXPECT_EQ(tree.SplitAxis(), 0); // the only axis that separates them
    // The triangle at the middle (x 70..71) lies in both children.
    EXPECT_EQ(tree.ChildL()->TriCount() + tree.ChildR()->TriCount(), 16);
    EXPECT_EQ(tree.ChildL()->Level(), 1);
    EXPECT_EQ(tree.TriCount(), 15); // the node keeps its own list
    // The children's boxes lie within the halves of the parent's box.
    EXPECT_LE(tree.ChildL()->GMax().x, tree.SplitPos());
    EXPECT_GE(tree.ChildR()->GMin().x, tree.SplitPos());
  }
  {
    // 15 triangles through the middle of the box on every axis: cost 2.
    TTriangleSet set;
    for (int i = 0; i < 15; ++i)
      set.Add({-10.0 - i, -10, -10}, {10, 10.0 + i, 10}, {10, -10, 10.0 - i});
    TCSGKDTree tree(set.Items());
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_DOUBLE_EQ(tree.SplitCost(axis, tree.GPos()[axis]), 2.0) << axis;
    EXPECT_FALSE(tree.Splitted());
  }
}

TEST(CSGKDTree, BoxIsWidenedAndTiesKeepTheEarlierAxis) {
  // A square grid of triangles in x and y: x and y split equally well.
  TTriangleSet set;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      AddSmall(set, 10.0 * i, 10.0 * j);
  TCSGKDTree tree(set.Items());
  EXPECT_NEAR(tree.GMin().x, -0.001, 1e-12);
  EXPECT_NEAR(tree.GMax().z, 0.501, 1e-12);
  ASSERT_TRUE(tree.Splitted());
  EXPECT_EQ(tree.SplitAxis(), 0);
}

TEST(CSGKDTree, TriangleInBothChildrenCountsOncePerRay) {
  TTriangleSet set;
  for (int i = 0; i < 20; ++i) {
    AddSmall(set, -100 + i);
    AddSmall(set, 80 + i);
  }
  // A big triangle across the split position (as flat in z as the others,
  // so that x is the best axis).
  TCSG3DTriangle* big = set.Add({-100, -50, 0}, {100, -50, 0}, {0, 50, 0.5});
  TCSGKDTree tree(set.Items());
  ASSERT_TRUE(tree.Splitted());
  const auto& l = tree.ChildL()->TriList();
  const auto& r = tree.ChildR()->TriList();
  ASSERT_NE(std::find(l.begin(), l.end(), big), l.end());
  ASSERT_NE(std::find(r.begin(), r.end(), big), r.end());
  // A ray along the plane of the split hits both children and the big one.
  TCSGTestRay ray;
  ray.Pos = {tree.SplitPos(), -10, 0};
  ray.Dir = VectorNormalize({0, 0.01, 1});
  ray.SetRandom();
  EXPECT_EQ(tree.IntersectCount(ray), 1);
  // A new ray number counts it again; the same number does not.
  EXPECT_EQ(tree.IntersectCount(ray), 0);
  ray.SetRandom();
  EXPECT_EQ(tree.IntersectCount(ray), 1);
}

TEST(CSGKDTree, EmptyTree) {
  TTriangleSet set;
  TCSGKDTree tree(set.Items());
  EXPECT_EQ(tree.ClosestDistance({1, 2, 3}), 1e25);
  EXPECT_FALSE(tree.IsPointInside({0, 0, 0}));
  TCSGTestRay ray;
  ray.Dir = {1, 0, 0};
  ray.SetRandom();
  double d = 10;
  EXPECT_FALSE(tree.FindIntersectDistance(ray, d));
  EXPECT_EQ(d, 10);
}

class CSGPanelTree : public ::testing::Test {
protected:
  void SetUp() override {
    panel = TSolidBody::CreateOwned(ds.Model());
    AddBox(panel, {0, 0, 0}, {600, 400, 16});
    operand.AddMesh(panel);
    operand.CreateKDTree();
  }
  TDesigner3D ds;
  TSolidBody* panel = nullptr;
  TCSGOperand operand;
};

TEST_F(CSGPanelTree, InsideTestDoesNotDependOnTheRay) {
  ASSERT_EQ(operand.TriCount(), 12);
  TCSGKDTree& tree = *operand.KDTree();
  for (uint32_t seed : {1u, 2u, 77u, 12345u, 4000000000u}) {
    GlobalRandom().SetSeed(seed);
    EXPECT_TRUE(tree.IsPointInside({300, 200, 8})) << seed;
    EXPECT_FALSE(tree.IsPointInside({300, 200, 16.01})) << seed;
    EXPECT_FALSE(tree.IsPointInside({-0.01, 200, 8})) << seed;
    EXPECT_TRUE(tree.IsPointInside({0.01, 0.01, 0.01})) << seed;
    EXPECT_FALSE(tree.IsPointInside({700, -30, 50})) << seed;
  }
}

TEST_F(CSGPanelTree, NearestHitAlongARay) {
  TCSGKDTree& tree = *operand.KDTree();
  TCSGTestRay ray;
  ray.Pos = {100, 300, 8};
  ray.Dir = {0, 0, 1};
  ray.SetRandom();
  double d = 100;
  EXPECT_TRUE(tree.FindIntersectDistance(ray, d));
  EXPECT_NEAR(d, 8, 1e-9);
  ray.SetRandom();
  d = 5;
  EXPECT_FALSE(tree.FindIntersectDistance(ray, d));
  EXPECT_EQ(d, 5);
  // Backwards the bottom face is as near.
  ray.Dir = {0, 0, -1};
  ray.SetRandom();
  d = 100;
  EXPECT_TRUE(tree.FindIntersectDistance(ray, d));
  EXPECT_NEAR(d, 8, 1e-9);
}

TEST_F(CSGPanelTree, ClosestDistance) {
  TCSGKDTree& tree = *operand.KDTree();
  EXPECT_NEAR(tree.ClosestDistance({100, 300, 20}), 4, 1e-9);
  EXPECT_NEAR(tree.ClosestDistance({100, 300, 8}), 8, 1e-9);
  // Beside a corner the nearest point is on an edge.
  EXPECT_NEAR(tree.ClosestDistance({-3, -4, 8}), 5, 1e-9);
}

TEST_F(CSGPanelTree, CaptionTreeShowsCountsAndShare) {
  // Few triangles: the root stays a leaf.
  TCSGTreeItem root = operand.BuildTree();
  ASSERT_EQ(root.Children.size(), 1u);
  EXPECT_EQ(root.Children[0].Caption, "12");
  EXPECT_TRUE(root.Children[0].Children.empty());

  TTriangleSet set;
  for (int i = 0; i < 20; ++i) {
    AddSmall(set, -100 + i);
    AddSmall(set, 80 + i);
  }
  set.Add({-100, -50, 0}, {100, -50, 0}, {0, 50, 0.5});
  TCSGKDTree tree(set.Items());
  TCSGTreeItem top;
  const int32_t refs = tree.AddToTree(top);
  ASSERT_EQ(top.Children.size(), 1u);
  const TCSGTreeItem& item = top.Children[0];
  // 42 references in the children for 41 triangles.
  EXPECT_EQ(item.Caption, "41 (102.44)");
  EXPECT_EQ(item.Node, &tree);
  ASSERT_EQ(item.Children.size(), 2u);
  EXPECT_EQ(item.Children[0].Caption.substr(0, 3), "21 ");
  // The references of the leaves below, which split further.
  std::function<int(const TCSGTreeItem&)> leaves = [&](const TCSGTreeItem& i) {
    if (i.Children.empty()) return std::stoi(i.Caption);
    int sum = 0;
    for (const TCSGTreeItem& c : i.Children)
      sum += leaves(c);
    return sum;
  };
  EXPECT_EQ(refs, leaves(item));
  EXPECT_GE(refs, 42);
}

TEST(CSGKDTree, PointInTriangleFollowsTheNormal) {
  TTriangleSet set;
  TCSG3DTriangle* up = set.Add({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  TCSG3DTriangle* down = set.Add({0, 0, 0}, {0, 10, 0}, {10, 0, 0});
  TCSG3DTriangle* side = set.Add({0, 0, 0}, {0, 10, 0}, {0, 0, 10}); // normal along x
  EXPECT_EQ(up->MaxNormalCoord, 2);
  EXPECT_EQ(side->MaxNormalCoord, 0);
  for (const TCSG3DTriangle* t : {up, down}) {
    EXPECT_TRUE(PointInTriangle(*t, {2, 2, 0}));
    EXPECT_FALSE(PointInTriangle(*t, {6, 6, 0}));
    EXPECT_FALSE(PointInTriangle(*t, {-1, 2, 0}));
  }
  EXPECT_TRUE(PointInTriangle(*side, {0, 2, 2}));
  EXPECT_FALSE(PointInTriangle(*side, {0, 8, 8}));
}

TEST(CSGTestRay, RandomRayIsAUnitVectorAwayFromTheCentre) {
  GlobalRandom().SetSeed(5);
  for (int i = 0; i < 20; ++i) {
    TCSGTestRay ray = TCSGTestRay::CreateRandom({100, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(ray.Dir.Length(), 1, 1e-12);
    // (2, 0, 0) plus at most 1 on each component.
    EXPECT_GT(ray.Dir.x, 0.5);
    EXPECT_GE(ray.Dir.y, 0);
    EXPECT_GE(ray.Dir.z, 0);
    EXPECT_EQ(ray.DirXPos, ray.Dir.x > 0);
    EXPECT_EQ(ray.AbsDir.y, std::fabs(ray.Dir.y));
    EXPECT_GE(ray.Num, 0);
  }
}

} // namespace
} // namespace orv
