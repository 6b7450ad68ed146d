#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "kernel/Kernel3D.h"
#include "platform/Random.h"
#include "view3d/RayCast.h"
#include "view3d/RayCastTriangle.h"

#include "../../bench/BenchScene.h"

namespace orv {
namespace {

constexpr double Sqrt1_2 = 0.70710678118654752;

// A model with one material and helpers to fill meshes.
struct TScene {
  TDesigner3D DS;
  TMaterial* Mt = DS.MtList()->AddMaterial("Wood");
  TRCMtList MtList;

  TTriMesh* NewMesh(T3DObjectList* owner = nullptr) {
    TTriMesh* mesh = TTriMesh::CreateOwned(owner ? owner : DS.Model());
    TTriangleList::Create(mesh, Mt);
    return mesh;
  }
};

void AddTri(TTriMesh* mesh, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  bench::AddTri(mesh->TriLists(0), a, b, c);
}

// An axis-aligned box, normals outwards.
void AddBox(TTriMesh* mesh, const TVector3d& lo, const TVector3d& hi) {
  bench::AddBox(mesh->TriLists(0), lo, hi);
}

TRCRayInfo Ray(const TVector3d& pos, TVector3d dir, double distance, bool shadow = false) {
  TRCRayInfo ray;
  ray.Pos = pos;
  dir.Normalize();
  ray.Dir = dir;
  ray.Distance = distance;
  ray.TestShadowOnly = shadow;
  return ray;
}

// Every node of the tree, depth first.
void ForEachNode(TKDNode* node, const std::function<void(TKDNode*)>& f) {
  if (!node) return;
  f(node);
  if (node->Decided() && node->Split()) {
    ForEachNode(node->ChildL, f);
    ForEachNode(node->ChildR, f);
  }
}

// The nearest hit over every prepared triangle of the tree.
PRTriangle BruteForce(TKDTree& tree, const TRCRayInfo& ray, double& distance) {
  PRTriangle best = nullptr;
  distance = ray.Distance;
  for (int32_t m = 0; m < tree.Count(); ++m)
    for (int32_t i = 0; i < tree.Items(m)->TriCount(); ++i) {
      PRTriangle t = tree.Items(m)->GetTriangleAddr(i);
      if (IntersectTriangle(*t, ray.Pos, ray.Dir, ray.TestShadowOnly, distance)) best = t;
    }
  return best;
}

// The index of a prepared triangle over all mesh objects of its tree.
int32_t TriIndex(TKDTree& tree, PRTriangle tri) {
  int32_t base = 0;
  for (int32_t m = 0; m < tree.Count(); ++m) {
    TMeshObject* mo = tree.Items(m);
    if (mo->TriCount() && tri >= mo->GetTriangleAddr(0) && tri <= mo->GetTriangleAddr(mo->TriCount() - 1))
      return base + int32_t(tri - mo->GetTriangleAddr(0));
    base += mo->TriCount();
  }
  return -1;
}

bool Prepare(TRTriangle& tri, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  const TVector3d v[3] = {a, b, c};
  const TVector3d n[3] = {};
  const TVector2f t[3] = {{0, 0}, {1, 0}, {0, 1}};
  return PrepareTriangle(tri, v, n, t, nullptr);
}

// ---------------------------------------------------------------------------
// Preparation and the test of one triangle

TEST(RayCastTriangle, DegenerateTrianglesAreLeftOut) {
  struct TCase {
    const char* What;
    TVector3d A, B, C;
  } cases[] = {
      {"two vertices closer than 1e-5", {0, 0, 0}, {5e-6, 0, 0}, {0, 1, 0}},
      {"area normal below 1e-9", {0, 0, 0}, {1, 0, 0}, {2, 1e-10, 0}},
      {"V1V2 shorter than 0.001", {0, 0, 0}, {10, 0, 0}, {10, 0.0005, 0}},
      {"V0 on the line V1V2", {50, 5e-11, 0}, {0, 0, 0}, {100, 0, 0}},
  };
  TScene s;
  TTriMesh* mesh = s.NewMesh();
  for (const TCase& c : cases) {
    TRTriangle tri;
    EXPECT_FALSE(Prepare(tri, c.A, c.B, c.C)) << c.What;
    AddTri(mesh, c.A, c.B, c.C);
  }
  AddTri(mesh, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  // A list without a material of its own in a mesh without one gives nothing.
  TTriMesh* bare = TTriMesh::CreateOwned(s.DS.Model());
  TTriangleList::Create(bare, nullptr);
  AddTri(bare, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  TMeshObject mo(s.MtList, mesh, IdentityMatrix);
  EXPECT_EQ(mo.TriCount(), 1);
  EXPECT_EQ(mo.GetTriangleAddr(0)->Mt, s.MtList.Add(s.Mt));
  EXPECT_EQ(mo.GetTriangleAddr(0)->Mt->Source(), s.Mt);
  TMeshObject none(s.MtList, bare, IdentityMatrix);
  EXPECT_EQ(none.TriCount(), 0);
  // The list's material wins over none of the mesh: one copy per material.
  bare->SetMaterial(s.Mt);
  TMeshObject withMeshMt(s.MtList, bare, IdentityMatrix);
  EXPECT_EQ(withMeshMt.TriCount(), 1);
  EXPECT_EQ(s.MtList.Count(), 1);
}

// For each facing direction: the vertex swap rule, a hit from the front and
// none from the back, for ordinary and shadow rays.
TEST(RayCastTriangle, FrontSideOnlyInEveryOrientation) {
  struct TCase {
    TVector3d A, B, C, Normal;
    bool Swapped;
  } cases[] = {
      {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, false}, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, true},
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, true},  {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, false},
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, false}, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, true},
  };
  for (const TCase& c : cases) {
    TRTriangle tri;
    ASSERT_TRUE(Prepare(tri, c.A, c.B, c.C));
    EXPECT_NEAR(VectorDistance(tri.Plane.N, c.Normal), 0, 1e-12);
    EXPECT_EQ(tri.V[0] == c.B, c.Swapped);
    const TVector3d inside = (c.A + c.B + c.C) / 3;
    for (bool shadow : {false, true}) {
      double d = 100;
      EXPECT_TRUE(IntersectTriangle(tri, inside + c.Normal * 5, -c.Normal, shadow, d));
      EXPECT_DOUBLE_EQ(d, shadow ? 100 : 5);
      d = 100;
      EXPECT_FALSE(IntersectTriangle(tri, inside - c.Normal * 5, c.Normal, shadow, d));
      // Outside the triangle's edges.
      d = 100;
      EXPECT_FALSE(IntersectTriangle(tri, c.B + (c.B - inside) + c.Normal * 5, -c.Normal, shadow, d));
    }
  }
}

TEST(RayCastTriangle, HitsNearTheStartAreIgnored) {
  TRTriangle tri;
  ASSERT_TRUE(Prepare(tri, {0, 0, 0}, {10, 0, 0}, {0, 10, 0}));
  double d = 100;
  EXPECT_FALSE(IntersectTriangle(tri, {1, 1, 0.0009}, {0, 0, -1}, false, d));
  EXPECT_TRUE(IntersectTriangle(tri, {1, 1, 0.0011}, {0, 0, -1}, false, d));
  EXPECT_NEAR(d, 0.0011, 1e-15);
  // Farther than the searched distance.
  d = 4.9;
  EXPECT_FALSE(IntersectTriangle(tri, {1, 1, 5}, {0, 0, -1}, false, d));
}

TEST(RayCastTriangle, InterpolatesNormalAndTexCoord) {
  TRTriangle tri;
  const TVector3d v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const TVector3d n[3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  const TVector2f t[3] = {{0.5f, 0.25f}, {1, 0}, {0, 1}};
  ASSERT_TRUE(PrepareTriangle(tri, v, n, t, nullptr));
  ASSERT_EQ(tri.V[1], (TVector3d{1, 0, 0}));
  TVector3d normal;
  TVector2f tc;
  InterpolateNormalAndTexCoord(tri, tri.V[0], normal, tc);
  EXPECT_EQ(normal, (TVector3d{1, 0, 0}));
  EXPECT_EQ(tc.x, 0.5f);
  EXPECT_EQ(tc.y, 0.25f);
  InterpolateNormalAndTexCoord(tri, (tri.V[1] + tri.V[2]) / 2, normal, tc);
  EXPECT_NEAR(normal.x, 0, 1e-12);
  EXPECT_NEAR(normal.y, Sqrt1_2, 1e-12);
  EXPECT_NEAR(normal.z, Sqrt1_2, 1e-12);
  EXPECT_FLOAT_EQ(tc.x, 0.5f);
  EXPECT_FLOAT_EQ(tc.y, 0.5f);
  // Half way from V0 to that midpoint.
  InterpolateNormalAndTexCoord(tri, (tri.V[1] + tri.V[2]) / 4, normal, tc);
  const TVector3d expected = VectorNormalize(TVector3d{0.5, 0.25, 0.25});
  EXPECT_NEAR(VectorDistance(normal, expected), 0, 1e-12);
  EXPECT_FLOAT_EQ(tc.x, 0.5f);
  EXPECT_FLOAT_EQ(tc.y, 0.375f);
}

TEST(RayCastTriangle, ZeroVertexNormalsTakeThePlaneNormal) {
  TRTriangle tri;
  ASSERT_TRUE(Prepare(tri, {0, 0, 0}, {0, 10, 0}, {0, 0, 10}));
  for (const TVector3d& n : tri.N)
    EXPECT_EQ(n, (TVector3d{1, 0, 0}));
}

TEST(RayCastTriangle, SotByZSortsByLargestZDescending) {
  TRTriangleList list;
  for (double z : {1.0, 5.0, 3.0}) {
    PRTriangle t = list.AddNew();
    t->V[0] = {0, 0, z};
    t->V[1] = {1, 0, z - 10};
    t->V[2] = {0, 1, z - 10};
  }
  list.SotByZ(IdentityMatrix);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetTriangle(0)->V[0].z, 5);
  EXPECT_EQ(list.GetTriangle(1)->V[0].z, 3);
  EXPECT_EQ(list.GetTriangle(2)->V[0].z, 1);
}

// ---------------------------------------------------------------------------
// Collecting meshes

TEST(RayCastTriangle, CollectsThroughListsAndClonesUnderTheirMatrices) {
  TScene s;
  T3DObjectList* list = T3DObjectList::CreateOwned(s.DS.Model());
  list->SetPosition({10, 0, 0});
  list->SetRotation(QuaternionFromAxisAngle({0, 0, 1}, M_PI / 2));
  TTriMesh* mesh = s.NewMesh(list);
  mesh->SetPosition({5, 0, 0});
  AddTri(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // The original of the clone is hidden (not traced itself); its own
  // placement does not count for the clone.
  TTriMesh* original = s.NewMesh();
  original->SetPosition({100, 0, 0});
  AddBox(original, {0, 0, 0}, {10, 10, 10});
  original->SetVisible(false);
  T3DObjectClone* clone = T3DObjectClone::CreateOwned(s.DS.Model());
  clone->SetOriginal(original);
  clone->SetPosition({0, 0, 50});
  // A clone inside the list it shows adds that list once.
  T3DObjectList* cyclic = T3DObjectList::CreateOwned(s.DS.Model());
  cyclic->SetVisible(false);
  T3DObjectClone* self = T3DObjectClone::CreateOwned(cyclic);
  self->SetOriginal(cyclic);
  T3DObjectClone* outer = T3DObjectClone::CreateOwned(s.DS.Model());
  outer->SetOriginal(cyclic);

  TKDTree tree(s.DS.Model());
  tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
  ASSERT_EQ(tree.Count(), 2);
  EXPECT_EQ(tree.Items(0)->Mesh(), mesh);
  EXPECT_EQ(tree.Items(1)->Mesh(), original);
  PRTriangle t = tree.Items(0)->GetTriangleAddr(0);
  const bool atCorner = std::any_of(std::begin(t->V), std::end(t->V), [](const TVector3d& v) {
    return VectorDistance(v, {10, 5, 0}) < 1e-9;
  });
  EXPECT_TRUE(atCorner);
  tree.Build(false);
  TRCRayInfo ray = Ray({5, 5, 100}, {0, 0, -1}, 1000);
  PRTriangle hit = tree.RayCastIntersect(ray);
  ASSERT_NE(hit, nullptr);
  EXPECT_NEAR(ray.Distance, 40, 1e-9);
  // Nothing where the original itself stands.
  TRCRayInfo miss = Ray({105, 5, 100}, {0, 0, -1}, 1000);
  EXPECT_EQ(tree.RayCastIntersect(miss), nullptr);
}

TEST(RayCastTriangle, EmptyModelGivesUnitRootAndEveryRayMisses) {
  TScene s;
  TKDTree tree(s.DS.Model());
  tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
  for (bool recurse : {false, true}) {
    tree.Build(recurse);
    TKDNode* root = tree.Root();
    EXPECT_EQ(root->Pos(), (TVector3d{0, 0, 0}));
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(root->Size()[k], 1, 1e-9);
    EXPECT_FALSE(root->Split());
    TRCRayInfo ray = Ray({0, 0, 5}, {0, 0, -1}, 100);
    EXPECT_EQ(tree.RayCastIntersect(ray), nullptr);
    EXPECT_EQ(ray.Distance, 100);
  }
}

// ---------------------------------------------------------------------------
// Splitting

// 20 triangles inside -1..1: 10 wholly on each side of x = 0, all crossing
// y = 0 and z = 0.
void AddSeparable(TTriMesh* mesh, int count = 20) {
  for (int i = 0; i < count; ++i) {
    const double sx = i % 2 ? 1 : -1, d = 0.01 * i;
    AddTri(mesh, {sx * 1, -1, -1 + d}, {sx * 0.1, 1, -1}, {sx * 0.5, 0, 1 - d});
  }
}

// 20 triangles all crossing the centre on every axis.
void AddCrossing(TTriMesh* mesh) {
  for (int i = 0; i < 20; ++i) {
    const double d = 0.01 * i;
    AddTri(mesh, {-1, -1, -1 + d}, {1, -1, 1}, {0, 1, d});
  }
}

TEST(RayCastTriangle, SplitsWhenCheaperThanTheTriangleCount) {
  {
    TScene s;
    AddSeparable(s.NewMesh());
    TKDTree tree(s.DS.Model());
    tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
    tree.Build(false);
    {
      TKDNode node(&tree, nullptr, 1);
      node.Add(std::make_unique<TKDMeshObject>(tree.Items(0)));
      node.CalcBounds();
      EXPECT_NEAR(node.SplitCost(0, 0), 2.0 / 3 * 10 + 2.0 / 3 * 10 + 0.3, 1e-6);
      EXPECT_NEAR(node.SplitCost(1, 0), 2.0 / 3 * 20 * 2 + 0.3, 1e-6);
      EXPECT_NEAR(node.SplitCost(2, 0), 26.97, 0.01);
    }
    TKDNode* root = tree.Root();
    ASSERT_TRUE(root->Split());
    EXPECT_EQ(root->SplitAxis(), 0);
    EXPECT_EQ(root->SplitPos(), 0);
    // Each child holds its side, grown by 0.001 past the split.
    EXPECT_EQ(root->ChildL->TriCount() + root->ChildR->TriCount(), 20);
    EXPECT_FALSE(root->ChildL->Decided());
    EXPECT_FALSE(root->ChildL->IsSplit());
    EXPECT_EQ(root->ChildL->TriList().Count(), 10);
    EXPECT_EQ(tree.SplitDecisions(), 2);
  }
  {
    TScene s;
    AddCrossing(s.NewMesh());
    TKDTree tree(s.DS.Model());
    tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
    tree.Build(true);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(tree.Root()->SplitCost(k, 0), 26.97, 0.01) << k;
    EXPECT_FALSE(tree.Root()->Split());
    EXPECT_EQ(tree.Root()->TriList().Count(), 20);
  }
}

TEST(RayCastTriangle, SmallNodesAndDeepLevelsStayLeaves) {
  for (int count : {15, 16}) {
    TScene s;
    AddSeparable(s.NewMesh(), count);
    TKDTree tree(s.DS.Model());
    tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
    tree.Build(false);
    EXPECT_EQ(tree.Root()->Split(), count == 16) << count;
  }
  TScene s;
  AddSeparable(s.NewMesh());
  TKDTree tree(s.DS.Model());
  tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
  for (int level : {16, 17}) {
    TKDNode node(&tree, nullptr, level);
    node.Add(std::make_unique<TKDMeshObject>(tree.Items(0)));
    node.CalcBounds();
    node.ChooseSplit();
    EXPECT_EQ(node.Split(), level == 16) << level;
  }
}

TEST(RayCastTriangle, FullyBuiltTreeStopsAtTheDepthLimit) {
  // Groups of 20 tiny triangles at x = 2^j: 25 groups that a split never
  // cuts through, so the tree would split deeper than the limit of 3 allows.
  TScene s;
  TTriMesh* mesh = s.NewMesh();
  for (int j = 0; j < 25; ++j)
    for (int i = 0; i < 20; ++i) {
      const double x = std::ldexp(1.0, j);
      AddTri(mesh, {x, 0, 0}, {x + 0.5, 0, 0}, {x, 0.5, 0});
    }
  TKDTree tree(s.DS.Model());
  tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
  tree.SetMaxTreeDepth(3);
  tree.Build(true);
  int32_t maxLevel = 0, nodes = 0;
  ForEachNode(tree.Root(), [&](TKDNode* n) {
    ++nodes;
    EXPECT_TRUE(n->Decided());
    maxLevel = std::max(maxLevel, n->Level());
    if (n->Level() > 3) {
      EXPECT_FALSE(n->Split());
    }
  });
  EXPECT_EQ(maxLevel, 4);
  EXPECT_EQ(tree.SplitDecisions(), nodes);
}

TEST(RayCastTriangle, TrianglesAtTheSplitPositionAreDealtByTheirVertices) {
  TScene s;
  TTriMesh* mesh = s.NewMesh();
  AddSeparable(mesh);
  // One vertex at x = 0, the others above; all at or below x = 0.
  AddTri(mesh, {0, -1, -1}, {0.5, 1, 0}, {0.3, 0, 1});
  AddTri(mesh, {0, -1, -1}, {-0.5, 1, 0}, {-0.3, 0, 1});
  TKDTree tree(s.DS.Model());
  tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
  tree.Build(true);
  TKDNode* root = tree.Root();
  ASSERT_TRUE(root->Split());
  ASSERT_EQ(root->SplitPos(), 0);
  PRTriangle above = tree.Items(0)->GetTriangleAddr(20), below = tree.Items(0)->GetTriangleAddr(21);
  const auto holds = [](TKDNode* n, PRTriangle t) {
    const auto& items = n->TriList().Items();
    return std::find(items.begin(), items.end(), t) != items.end();
  };
  EXPECT_TRUE(holds(root->ChildL, above));
  EXPECT_TRUE(holds(root->ChildR, above));
  EXPECT_TRUE(holds(root->ChildL, below));
  EXPECT_FALSE(holds(root->ChildR, below));
  // The children's boxes meet at the split, grown by 0.001 each.
  EXPECT_NEAR(root->ChildL->Pos().x + root->ChildL->Size().x, 0.001, 1e-9);
  EXPECT_NEAR(root->ChildR->Pos().x - root->ChildR->Size().x, -0.001, 1e-9);
}

// ---------------------------------------------------------------------------
// Queries against brute force

// Random furniture-like boxes: panels of 16 mm and bigger carcass parts.
void AddFurniture(TScene& s, int boxes, uint32_t seed) {
  TRandomGenerator random(seed);
  for (int i = 0; i < boxes; ++i) {
    TTriMesh* mesh = s.NewMesh();
    const TVector3d lo{random.RandomFloat() * 2000, random.RandomFloat() * 2000, random.RandomFloat() * 2000};
    TVector3d size{16 + random.RandomFloat() * 600, 16 + random.RandomFloat() * 600, 16 + random.RandomFloat() * 600};
    size[random.Random(3)] = 16;
    AddBox(mesh, lo, lo + size);
  }
}

std::vector<TRCRayInfo> RandomRays(int count, uint32_t seed, bool shadow) {
  TRandomGenerator random(seed);
  std::vector<TRCRayInfo> rays;
  for (int i = 0; i < count; ++i) {
    const TVector3d pos{random.RandomFloat() * 2600 - 300, random.RandomFloat() * 2600 - 300,
                        random.RandomFloat() * 2600 - 300};
    TVector3d dir{random.RandomFloat() - 0.5, random.RandomFloat() - 0.5, random.RandomFloat() - 0.5};
    if (dir.Length() < 1e-3) dir = {0, 0, 1};
    rays.push_back(Ray(pos, dir, shadow ? 300 + random.RandomFloat() * 1000 : 5000, shadow));
  }
  return rays;
}

TEST(RayCastTriangle, NearestHitEqualsBruteForce) {
  TScene s;
  AddFurniture(s, 80, 7);
  for (bool recurse : {false, true}) {
    TKDTree tree(s.DS.Model());
    tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
    tree.Build(recurse);
    int hits = 0, shadowHits = 0;
    for (TRCRayInfo ray : RandomRays(3000, 11, false)) {
      double expected;
      PRTriangle want = BruteForce(tree, ray, expected);
      PRTriangle got = tree.RayCastIntersect(ray);
      ASSERT_EQ(got, want) << "recurse " << recurse;
      if (want) {
        ++hits;
        EXPECT_EQ(ray.Distance, expected);
      }
    }
    for (TRCRayInfo ray : RandomRays(3000, 12, true)) {
      double unused;
      const bool want = BruteForce(tree, ray, unused) != nullptr;
      const double before = ray.Distance;
      ASSERT_EQ(tree.RayCastIntersect(ray) != nullptr, want);
      EXPECT_EQ(ray.Distance, before);
      shadowHits += want;
    }
    // The cases are not trivial either way.
    EXPECT_GT(hits, 300);
    EXPECT_LT(hits, 2900);
    EXPECT_GT(shadowHits, 100);
    EXPECT_LT(shadowHits, 2900);
  }
}

// A row of 40 upright 16 mm panels 100 mm apart on a floor board: the tree
// splits between the panels, so rays along the axes, in the panels' faces
// and along the split planes test the node boxes at their edges.
TEST(RayCastTriangle, TableOfRaysEqualsBruteForce) {
  TScene s;
  AddBox(s.NewMesh(), {-50, -50, -20}, {4050, 650, 0});
  for (int i = 0; i < 40; ++i)
    AddBox(s.NewMesh(), {i * 100.0, 0, 0}, {i * 100.0 + 16, 600, 720});
  struct TCase {
    const char* Name;
    TVector3d Pos, Dir;
    double Distance;
    bool Shadow;
  };
  const TCase cases[] = {
      {"along x through every panel", {-100, 300, 360}, {1, 0, 0}, 10000, false},
      {"along -x from beyond the row", {4200, 300, 360}, {-1, 0, 0}, 10000, false},
      {"along x between two panels' tops", {-100, 300, 730}, {1, 0, 0}, 10000, false},
      {"along x in the panels' top faces", {-100, 300, 720}, {1, 0, 0}, 10000, false},
      {"down onto a panel's top", {1008, 300, 1000}, {0, 0, -1}, 10000, false},
      {"down onto a panel's edge", {1016, 300, 1000}, {0, 0, -1}, 10000, false},
      {"down in the gap to the floor", {1050, 300, 1000}, {0, 0, -1}, 10000, false},
      {"down on a split plane between panels", {1058, 300, 1000}, {0, 0, -1}, 10000, false},
      {"along y past a panel's face", {1016.0001, -100, 360}, {0, 1, 0}, 10000, false},
      {"along y into a panel", {1008, -100, 360}, {0, 1, 0}, 10000, false},
      {"from inside a panel outwards", {1008, 300, 360}, {1, 0, 0}, 10000, false},
      {"oblique across the row", {-100, -100, 900}, {1, 0.2, -0.25}, 10000, false},
      {"oblique ending short of the floor", {1050, 300, 700}, {0.01, 0, -1}, 650, false},
      {"up from under the floor", {2050, 300, -100}, {0, 0, 1}, 10000, false},
      {"shadow through the gap", {1050, 300, 0.5}, {0, 0, 1}, 2000, true},
      {"shadow across panels", {-100, 300, 360}, {1, 0, 0}, 10000, true},
      {"shadow stopping before the first panel", {-100, 300, 360}, {1, 0, 0}, 99, true},
      {"shadow reaching the first panel", {-100, 300, 360}, {1, 0, 0}, 101, true},
      {"shadow down onto a top", {3908, 300, 800}, {0, 0, -1}, 100, true},
      {"shadow oblique over the row", {-100, 300, 800}, {1, 0, 0.001}, 5000, true},
  };
  for (bool recurse : {false, true}) {
    TKDTree tree(s.DS.Model());
    tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
    tree.Build(recurse);
    ASSERT_TRUE(tree.Root()->Split());
    int hits = 0;
    for (const TCase& c : cases) {
      TRCRayInfo ray = Ray(c.Pos, c.Dir, c.Distance, c.Shadow);
      double expected;
      PRTriangle want = BruteForce(tree, ray, expected);
      PRTriangle got = tree.RayCastIntersect(ray);
      hits += want != nullptr;
      if (c.Shadow) {
        EXPECT_EQ(got != nullptr, want != nullptr) << c.Name << ", recurse " << recurse;
        EXPECT_EQ(ray.Distance, c.Distance) << c.Name;
        continue;
      }
      // Rays through shared edges may take either triangle of a tie; the
      // distance is the answer.
      ASSERT_EQ(got != nullptr, want != nullptr) << c.Name << ", recurse " << recurse;
      if (want) EXPECT_EQ(ray.Distance, expected) << c.Name << ", recurse " << recurse;
    }
    EXPECT_GT(hits, 12);
    EXPECT_LT(hits, int(std::size(cases)));
  }
}

// Shadow rays walk the tree in singles with widened margins; the answer
// must stay the one of every triangle tested in doubles. The row of panels
// lies at the origin and far from it (where singles round a coordinate by
// up to 2 mm), and the rays keep close to what the margins must cover:
// nearly parallel to faces and split planes (direction components down to
// and past what a single's reciprocal holds), grazing faces and edges,
// ending a hair before or after a face, very long and very short, and
// starting on a face.
TEST(RayCastTriangle, ShadowRaysFarAndNearTheOriginEqualBruteForce) {
  const TVector3d offsets[] = {{0, 0, 0}, {1e6 + 0.3, -2e6 - 0.7, 5e5}, {-4.1e6 - 0.1, 3.3e6, -2.2e6 + 0.9}};
  const double tilts[] = {0.3, 1e-4, 1e-7, 1e-12, 1e-19, 3e-21, -1e-7, -1e-19};
  struct TCase {
    const char* Name;
    TVector3d Pos;
    // The direction: Main + Tilt * Side, normalised.
    TVector3d Main, Side;
    double Distance;
  };
  const TCase cases[] = {
      {"across the panels, tilted up", {-100, 300, 360}, {1, 0, 0}, {0, 0, 1}, 10000},
      {"over the tops, tilted down", {-100, 300, 720.5}, {1, 0, 0}, {0, 0, -1}, 10000},
      {"in the plane of the tops", {-100, 300, 720}, {1, 0, 0}, {0, 1, 0}, 10000},
      {"along a panel's face", {1016, -100, 360}, {0, 1, 0}, {1, 0, 0}, 10000},
      {"along a panel's face, tilted away", {1016, -100, 360}, {0, 1, 0}, {-1, 0, 0}, 10000},
      {"along a panel's top edge", {1016, -100, 720}, {0, 1, 0}, {1, 0, 1}, 10000},
      {"down a split plane between panels", {1058, 300, 1000}, {0, 0, -1}, {1, 1, 0}, 10000},
      {"down the gap, ending a hair above the floor", {1050, 300, 1000}, {0, 0, -1}, {0, 1, 0}, 1000 - 1e-6},
      {"down the gap, ending a hair below the floor's face", {1050, 300, 1000}, {0, 0, -1}, {0, 1, 0}, 1000 + 1e-6},
      {"up from the floor's face", {1050, 300, 0}, {0, 0, 1}, {1, 0, 0}, 2000},
      {"from a panel's face into it", {1016, 300, 360}, {-1, 0, 0}, {0, 1, 0}, 2000},
      {"from a panel's face away from it", {1016, 300, 360}, {1, 0, 0}, {0, 1, 1}, 83},
      {"from a panel's face to the next one", {1016, 300, 360}, {1, 0, 0}, {0, 1, 1}, 85},
      {"very short, beyond the start tolerance", {1050, 300, 0.0015}, {0, 0, -1}, {1, 0, 0}, 0.002},
      {"very long, from far outside", {-4e6, 300, 360}, {1, 0, 0}, {0, 0, 1}, 1e7},
      {"very long, away from the row", {-100, 300, 360}, {-1, 0, 0}, {0, 1, 0}, 1e7},
  };
  TRandomGenerator random(17);
  int rays = 0, hits = 0;
  for (const TVector3d& o : offsets) {
    TScene s;
    AddBox(s.NewMesh(), o + TVector3d{-50, -50, -20}, o + TVector3d{4050, 650, 0});
    for (int i = 0; i < 40; ++i)
      AddBox(s.NewMesh(), o + TVector3d{i * 100.0, 0, 0}, o + TVector3d{i * 100.0 + 16, 600, 720});
    AddFurniture(s, 40, 23);
    for (bool recurse : {false, true}) {
      TKDTree tree(s.DS.Model());
      tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
      tree.Build(recurse);
      const auto check = [&](const TRCRayInfo& ray, const std::string& what) {
        double unused;
        const bool want = BruteForce(tree, ray, unused) != nullptr;
        TRCRayInfo copy = ray;
        EXPECT_EQ(tree.RayCastIntersect(copy) != nullptr, want) << what << ", recurse " << recurse;
        EXPECT_EQ(copy.Distance, ray.Distance) << what;
        ++rays;
        hits += want;
      };
      for (const TCase& c : cases)
        for (double tilt : tilts) {
          TRCRayInfo ray;
          ray.Pos = o + c.Pos;
          ray.Dir = c.Main + c.Side * tilt;
          ray.Dir.Normalize();
          ray.Distance = c.Distance;
          ray.TestShadowOnly = true;
          check(ray, std::string(c.Name) + ", tilt " + std::to_string(std::log10(std::fabs(tilt))) + ", offset " +
                         std::to_string(o.x));
        }
      // Rays between random points of the room, the far end exactly on a
      // panel's face or a hair before it.
      for (int i = 0; i < 400; ++i) {
        const TVector3d from = o + TVector3d{random.RandomFloat() * 4200 - 100, random.RandomFloat() * 800 - 100,
                                             random.RandomFloat() * 900 - 100};
        const TVector3d to = o + TVector3d{(random.Random(40) * 100.0) + (i % 2 ? 16 : 0), random.RandomFloat() * 600,
                                           random.RandomFloat() * 720};
        TRCRayInfo ray;
        ray.Pos = from;
        ray.Dir = to - from;
        const double length = ray.Dir.Length();
        ray.Dir.Normalize();
        ray.Distance = length - (i % 3 == 0 ? 1e-6 : 0);
        ray.TestShadowOnly = true;
        check(ray, "random " + std::to_string(i) + ", offset " + std::to_string(o.x));
      }
    }
  }
  // Both answers are common.
  EXPECT_GT(hits, 150);
  EXPECT_GT(rays - hits, 150);
}

// Shadow rays to a few lights from a grid on the floor, under boards that
// shadow some of the grid: neighbouring rays to one light alternate between
// shadowed by one board, by another and not at all, so that an answer taken
// from the triangle that ended the thread's last ray to that light without
// testing it again, or kept from another tree or build, would show. Rays
// from two threads and to more lights than the cache holds at once.
TEST(RayCastTriangle, ShadowRaysToTheSameLightAgreeWithBruteForce) {
  TScene s;
  AddBox(s.NewMesh(), {-500, -500, -20}, {2500, 2500, 0});
  for (int i = 0; i < 6; ++i)
    AddBox(s.NewMesh(), {i * 300.0 + 40, 100, 600}, {i * 300.0 + 140, 1900, 616});
  AddFurniture(s, 30, 5);
  const TVector3d lights[] = {{1000, 1000, 2000}, {200, 1500, 1800}, {1700, 300, 2200},
                              {900, 100, 2400},   {1900, 1900, 900}, {1000, 1000, 2000.5}};
  const auto castAll = [&](TKDTree& tree, int lightCount, int stride) {
    int hits = 0, misses = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; x += stride)
        for (int l = 0; l < lightCount; ++l) {
          const TVector3d from{x * 50.0 + 3, y * 50.0 + 7, 0};
          TVector3d dir = lights[l] - from;
          const double length = dir.Length();
          TRCRayInfo ray = Ray(from, dir, length, true);
          double unused;
          const bool want = BruteForce(tree, ray, unused) != nullptr;
          PRTriangle got = tree.RayCastIntersect(ray);
          EXPECT_EQ(got != nullptr, want) << "x " << x << " y " << y << " light " << l;
          if (got) {
            // Whatever triangle answers is hit on the segment.
            double d = length;
            EXPECT_TRUE(IntersectTriangle(*got, ray.Pos, ray.Dir, true, d));
          }
          (want ? hits : misses)++;
        }
    EXPECT_GT(hits, 200);
    EXPECT_GT(misses, 200);
  };
  TKDTree first(s.DS.Model());
  first.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
  for (bool recurse : {false, true}) {
    SCOPED_TRACE(recurse ? "full" : "lazy");
    first.Build(recurse);
    castAll(first, 2, 1);
    castAll(first, 6, 1);
    // Another tree of other triangles in between.
    TScene other;
    AddFurniture(other, 60, 9);
    TKDTree second(other.DS.Model());
    second.AddObjects(other.MtList, other.DS.Model(), IdentityMatrix);
    second.Build(recurse);
    castAll(second, 3, 2);
    castAll(first, 3, 2);
    // Two threads at once on the same tree.
    std::thread t([&] { castAll(first, 2, 1); });
    castAll(first, 2, 1);
    t.join();
  }
}

TEST(RayCastTriangle, EyeRaysAreCulledByScreenRectangles) {
  TScene s;
  AddBox(s.NewMesh(), {0, 0, 0}, {100, 100, 100});
  AddBox(s.NewMesh(), {1000, 0, 0}, {1100, 100, 100});
  s.DS.SetWindowSize(400, 300);
  s.DS.ViewAll(0, false);
  TKDTree tree(s.DS.Model());
  tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
  tree.Build(true);
  ASSERT_TRUE(tree.Root()->Split());
  TRCRayInfo ray = Ray({50, 50, 500}, {0, 0, -1}, 5000);
  ray.FromViewer = true;
  TPoint p = s.DS.ModelCoordToScreen({50, 50, 100});
  ray.XScreen = p.X;
  ray.YScreen = s.DS.Height() - p.Y;
  TRCRayInfo culled = ray;
  EXPECT_NE(tree.RayCastIntersect(ray), nullptr);
  EXPECT_NEAR(ray.Distance, 400, 1e-9);
  culled.XScreen = -1000;
  culled.YScreen = -1000;
  EXPECT_EQ(tree.RayCastIntersect(culled), nullptr);
}

TEST(RayCastTriangle, ConcurrentQueriesSplitEachNodeOnceAndAgreeWithOneThread) {
  TScene s;
  AddFurniture(s, 60, 21);
  const std::vector<TRCRayInfo> rays = RandomRays(1500, 5, false);
  // One thread.
  TKDTree single(s.DS.Model());
  single.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
  single.Build(false);
  std::vector<int32_t> want;
  std::vector<double> wantDistance;
  for (TRCRayInfo ray : rays) {
    want.push_back(TriIndex(single, single.RayCastIntersect(ray)));
    wantDistance.push_back(ray.Distance);
  }
  // All cores at once on a fresh lazy tree, each thread starting at another
  // ray so that they meet on undecided nodes.
  TKDTree tree(s.DS.Model());
  tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
  tree.Build(false);
  const int threads = std::max(2u, std::thread::hardware_concurrency());
  std::vector<std::vector<int32_t>> got(threads, std::vector<int32_t>(rays.size()));
  std::vector<std::vector<double>> gotDistance(threads, std::vector<double>(rays.size()));
  std::atomic<int> ready{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < threads)
        std::this_thread::yield();
      for (size_t k = 0; k < rays.size(); ++k) {
        const size_t i = (k + t * 97) % rays.size();
        TRCRayInfo ray = rays[i];
        got[t][i] = TriIndex(tree, tree.RayCastIntersect(ray));
        gotDistance[t][i] = ray.Distance;
      }
    });
  for (std::thread& w : workers)
    w.join();
  for (int t = 0; t < threads; ++t) {
    EXPECT_EQ(got[t], want) << "thread " << t;
    EXPECT_EQ(gotDistance[t], wantDistance) << "thread " << t;
  }
  int32_t decided = 0;
  ForEachNode(tree.Root(), [&](TKDNode* n) { decided += n->Decided(); });
  EXPECT_EQ(tree.SplitDecisions(), decided);
  EXPECT_EQ(tree.SplitDecisions(), single.SplitDecisions());
  EXPECT_GT(decided, 3);
}

// Rays in and beside the planes the tree splits at, the hardest case for a
// walk that cuts the ray at each plane: in the plane itself (direction
// component +0 and -0), a hair and exactly ChildGrowth to either side, and
// almost parallel to it, against the root's plane and its children's.
TEST(RayCastTriangle, RaysAlongSplitPlanesEqualBruteForce) {
  TScene s;
  AddFurniture(s, 80, 31);
  for (bool recurse : {false, true}) {
    TKDTree tree(s.DS.Model());
    tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
    tree.Build(recurse);
    std::vector<TKDNode*> planes{tree.Root()};
    ASSERT_TRUE(tree.Root()->IsSplit());
    for (TKDNode* child : {tree.Root()->ChildL, tree.Root()->ChildR})
      if (child->IsSplit()) planes.push_back(child);
    ASSERT_GE(planes.size(), 2u);
    const double offsets[] = {0, 1e-7, -1e-7, TKDNode::ChildGrowth, -TKDNode::ChildGrowth, 0.5};
    const double along[] = {0.0, -0.0, 1e-13, -1e-13};
    TRandomGenerator random(3);
    int hits = 0, rays = 0;
    for (TKDNode* node : planes) {
      const int32_t k = node->SplitAxis();
      for (double offset : offsets)
        for (double d : along)
          for (bool shadow : {false, true})
            for (int i = 0; i < 12; ++i) {
              TVector3d pos{random.RandomFloat() * 2600 - 300, random.RandomFloat() * 2600 - 300,
                            random.RandomFloat() * 2600 - 300};
              pos[k] = double(node->SplitPos()) + offset;
              TVector3d dir{random.RandomFloat() - 0.5, random.RandomFloat() - 0.5, random.RandomFloat() - 0.5};
              dir[k] = 0;
              if (dir.Length() < 1e-3) dir[(k + 1) % 3] = 1;
              dir.Normalize();
              dir[k] = d;
              TRCRayInfo ray;
              ray.Pos = pos;
              ray.Dir = dir;
              ray.Distance = shadow ? 1500 : 6000;
              ray.TestShadowOnly = shadow;
              double expected;
              PRTriangle want = BruteForce(tree, ray, expected);
              const double before = ray.Distance;
              PRTriangle got = tree.RayCastIntersect(ray);
              ++rays;
              hits += want != nullptr;
              ASSERT_EQ(got != nullptr, want != nullptr)
                  << "axis " << k << " offset " << offset << " along " << d << " shadow " << shadow << " ray " << i
                  << ", recurse " << recurse;
              EXPECT_EQ(ray.Distance, shadow || !want ? before : expected);
            }
    }
    EXPECT_GT(hits, rays / 10);
    EXPECT_LT(hits, rays);
  }
}

// Two boxes, one touching the root's split plane x = 0 from the left, the
// other 10 mm to its right: rays lying in that plane (the direction's x +0
// or -0) that come from outside the tree meet edges on the plane, which
// only the left child holds.
TEST(RayCastTriangle, RaysInTheSplitPlaneMeetEdgesOnIt) {
  TScene s;
  AddBox(s.NewMesh(), {-1000, 0, 0}, {0, 500, 500});
  AddBox(s.NewMesh(), {10, 0, 0}, {1000, 500, 500});
  struct TCase {
    const char* Name;
    TVector3d Pos, Dir;
    double Distance;
    bool Shadow;
    double Hit; // -1: none
  };
  const TCase cases[] = {
      {"down in the plane, +0", {0, 250, 800}, {0.0, 0.0, -1}, 2000, false, 300},
      {"down in the plane, -0", {0, 250, 800}, {-0.0, 0.0, -1}, 2000, false, 300},
      {"up in the plane, +0", {0, 250, -300}, {0.0, -0.0, 1}, 2000, false, 300},
      {"up in the plane, -0", {0, 250, -300}, {-0.0, 0.0, 1}, 2000, false, 300},
      {"along y in the plane, +0", {0, -100, 250}, {0.0, 1, 0.0}, 2000, false, 100},
      {"along y in the plane, -0", {0, -100, 250}, {-0.0, 1, -0.0}, 2000, false, 100},
      {"down a hair left of the plane", {-1e-9, 250, 800}, {0.0, 0.0, -1}, 2000, false, 300},
      {"down a hair right of the plane", {1e-9, 250, 800}, {0.0, 0.0, -1}, 2000, false, -1},
      {"down on the left child's grown face", {0.001, 250, 800}, {0.0, 0.0, -1}, 2000, false, -1},
      {"down through the gap", {5, 250, 800}, {0.0, 0.0, -1}, 2000, false, -1},
      {"shadow down in the plane, reaching", {0, 250, 800}, {0.0, 0.0, -1}, 301, true, 301},
      {"shadow down in the plane, short", {0, 250, 800}, {0.0, 0.0, -1}, 299, true, -1},
      {"shadow along y in the plane, +0", {0, -100, 250}, {0.0, 1, 0.0}, 2000, true, 2000},
  };
  for (bool recurse : {false, true}) {
    TKDTree tree(s.DS.Model());
    tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
    tree.Build(recurse);
    ASSERT_TRUE(tree.Root()->Split());
    ASSERT_EQ(tree.Root()->SplitAxis(), 0);
    ASSERT_EQ(tree.Root()->SplitPos(), 0);
    for (const TCase& c : cases) {
      TRCRayInfo ray;
      ray.Pos = c.Pos;
      ray.Dir = c.Dir;
      ray.Distance = c.Distance;
      ray.TestShadowOnly = c.Shadow;
      double expected;
      const bool want = BruteForce(tree, ray, expected) != nullptr;
      ASSERT_EQ(want, c.Hit >= 0) << c.Name;
      const bool got = tree.RayCastIntersect(ray) != nullptr;
      EXPECT_EQ(got, want) << c.Name << ", recurse " << recurse;
      EXPECT_EQ(ray.Distance, c.Hit >= 0 ? c.Hit : c.Distance) << c.Name << ", recurse " << recurse;
    }
  }
}

// A model big enough that the meshes' triangles are prepared on several
// threads: the mesh objects keep the model's order, the material copies
// the order the meshes first use them, and every record is the one a
// single thread prepares.
TEST(RayCastTriangle, MeshesPreparedSideBySideKeepTheirOrder) {
  TScene s;
  TMaterial* mts[3] = {s.DS.MtList()->AddMaterial("Oak"), s.DS.MtList()->AddMaterial("Ash"), s.Mt};
  AddFurniture(s, 1800, 61);
  ASSERT_EQ(s.DS.Model()->Count(), 1800);
  for (int32_t i = 0; i < s.DS.Model()->Count(); ++i)
    static_cast<TTriMesh*>(s.DS.Model()->Objects(i))->TriLists(0)->SetMaterial(mts[(i / 5 + 1) % 3]);
  TRCMtList oneList, manyList;
  TKDTree one(s.DS.Model()), many(s.DS.Model());
  one.SetBuildThreads(1);
  many.SetBuildThreads(8);
  one.AddObjects(oneList, s.DS.Model(), IdentityMatrix);
  many.AddObjects(manyList, s.DS.Model(), IdentityMatrix);
  ASSERT_EQ(many.Count(), 1800);
  ASSERT_EQ(manyList.Count(), 3);
  EXPECT_EQ(manyList.Items(0)->Source(), mts[1]);
  EXPECT_EQ(manyList.Items(1)->Source(), mts[2]);
  EXPECT_EQ(manyList.Items(2)->Source(), mts[0]);
  for (int32_t i = 0; i < many.Count(); ++i) {
    ASSERT_EQ(many.Items(i)->Mesh(), s.DS.Model()->Objects(i));
    ASSERT_EQ(many.Items(i)->TriCount(), one.Items(i)->TriCount());
    for (int32_t k = 0; k < many.Items(i)->TriCount(); ++k) {
      const TRTriangle& a = *one.Items(i)->GetTriangleAddr(k);
      const TRTriangle& b = *many.Items(i)->GetTriangleAddr(k);
      EXPECT_EQ(b.Mt->Source(), mts[(i / 5 + 1) % 3]);
      EXPECT_EQ(std::memcmp(a.V, b.V, sizeof a.V), 0);
      EXPECT_EQ(std::memcmp(&a.Plane, &b.Plane, sizeof a.Plane), 0);
      EXPECT_EQ(std::memcmp(a.b, b.b, sizeof a.b), 0);
    }
  }
}

// Every decided node object against the compact node the queries walk: the
// same split or the same triangles in the same order. A full build lays the
// nodes out depth first: visiting the split nodes left subtree first, their
// children pairs follow one another (1, 3, 5, ...).
TEST(RayCastTriangle, CompactNodesFollowTheNodeObjects) {
  TScene s;
  AddFurniture(s, 60, 41);
  for (bool recurse : {false, true}) {
    TKDTree tree(s.DS.Model());
    tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
    tree.Build(recurse);
    for (TRCRayInfo ray : RandomRays(300, 9, false))
      tree.RayCastIntersect(ray);
    int32_t decided = 0, nextPair = 1;
    ForEachNode(tree.Root(), [&](TKDNode* n) {
      if (!n->Decided()) return;
      ++decided;
      TKDTree::TFlatNodeInfo info;
      ASSERT_TRUE(tree.FlatNode(n->FlatIndex(), info)) << n->FlatIndex();
      if (n->Split()) {
        EXPECT_EQ(info.Kind, n->SplitAxis());
        EXPECT_EQ(info.SplitPos, n->SplitPos());
        EXPECT_EQ(info.Left, n->ChildL->FlatIndex());
        EXPECT_EQ(info.Right, n->ChildR->FlatIndex());
        if (recurse) {
          EXPECT_EQ(info.Left, nextPair);
          nextPair += 2;
        }
      } else {
        EXPECT_EQ(info.Kind, 3);
        EXPECT_EQ(info.Triangles, n->TriList().Items());
      }
    });
    EXPECT_EQ(decided, tree.SplitDecisions());
    if (recurse) EXPECT_EQ(tree.FlatNodeCount(), decided);
    EXPECT_GT(decided, 20);
  }
}

// The upper subtrees of a full build split on threads of their own; the
// tree is the one a single thread builds, node for node.
TEST(RayCastTriangle, ParallelBuildMakesTheSameTree) {
  TScene s;
  AddFurniture(s, 1200, 51);
  TKDTree one(s.DS.Model()), many(s.DS.Model());
  one.SetBuildThreads(1);
  many.SetBuildThreads(8);
  for (TKDTree* tree : {&one, &many}) {
    tree->AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
    tree->Build(true);
  }
  std::function<void(TKDNode*, TKDNode*)> same = [&](TKDNode* a, TKDNode* b) {
    ASSERT_EQ(a->Split(), b->Split()) << a->Level();
    EXPECT_EQ(a->Pos(), b->Pos());
    EXPECT_EQ(a->Size(), b->Size());
    EXPECT_EQ(a->FlatIndex(), b->FlatIndex());
    if (!a->Split()) {
      // The trees have their own triangle records; compare their places.
      ASSERT_EQ(a->TriList().Count(), b->TriList().Count());
      for (int32_t i = 0; i < a->TriList().Count(); ++i)
        EXPECT_EQ(TriIndex(one, a->TriList().GetTriangle(i)), TriIndex(many, b->TriList().GetTriangle(i)));
      return;
    }
    EXPECT_EQ(a->SplitAxis(), b->SplitAxis());
    EXPECT_EQ(a->SplitPos(), b->SplitPos());
    same(a->ChildL, b->ChildL);
    same(a->ChildR, b->ChildR);
  };
  same(one.Root(), many.Root());
  EXPECT_EQ(one.SplitDecisions(), many.SplitDecisions());
  EXPECT_EQ(one.FlatNodeCount(), many.FlatNodeCount());
  EXPECT_GT(one.SplitDecisions(), 200);
  for (TRCRayInfo ray : RandomRays(500, 13, false)) {
    TRCRayInfo other = ray;
    EXPECT_EQ(TriIndex(one, one.RayCastIntersect(ray)), TriIndex(many, many.RayCastIntersect(other)));
    EXPECT_EQ(ray.Distance, other.Distance);
  }
}

// The build reads each triangle's bounds from its mesh object's table; a
// share made without one (triangles added one by one) takes them from the
// vertices. Both make the same subtree: the same splits, the same leaves.
TEST(RayCastTriangle, SplitsFromTheBoundsTableEqualThoseFromTheVertices) {
  TScene s;
  AddFurniture(s, 400, 57);
  // Boxes lying exactly on bin boundaries and centres of the root.
  AddBox(s.NewMesh(), {0, 0, 0}, {1000, 16, 1000});
  AddBox(s.NewMesh(), {-0.0, 500, -300}, {16, 900, 700});
  TKDTree tree(s.DS.Model());
  tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
  TKDNode table(&tree, nullptr, 1), vertices(&tree, nullptr, 1);
  for (int32_t m = 0; m < tree.Count(); ++m) {
    table.Add(std::make_unique<TKDMeshObject>(tree.Items(m)));
    auto share = std::make_unique<TKDMeshObject>();
    for (int32_t i = 0; i < tree.Items(m)->TriCount(); ++i)
      share->Add(tree.Items(m)->GetTriangleAddr(i));
    vertices.Add(std::move(share));
  }
  int32_t leaves = 0;
  std::function<void(TKDNode*, TKDNode*)> same = [&](TKDNode* a, TKDNode* b) {
    ASSERT_EQ(a->Split(), b->Split()) << a->Level();
    EXPECT_EQ(a->Pos(), b->Pos());
    EXPECT_EQ(a->Size(), b->Size());
    if (!a->Split()) {
      ++leaves;
      EXPECT_EQ(a->TriList().Items(), b->TriList().Items());
      return;
    }
    EXPECT_EQ(a->SplitAxis(), b->SplitAxis());
    EXPECT_EQ(a->SplitPos(), b->SplitPos());
    same(a->ChildL, b->ChildL);
    same(a->ChildR, b->ChildR);
  };
  for (TKDNode* n : {&table, &vertices}) {
    n->CalcBounds();
    n->SplitNode(true);
  }
  same(&table, &vertices);
  EXPECT_GT(leaves, 100);
}

// Rows of cabinets three high in a room, one mesh each (sides, top,
// bottom, back, two doors and two round handles: 268 triangles), and the
// room's walls: 13 x 19 cabinets make the 198,624 triangles of the
// ray-casting benchmark.
void AddRoom(TScene& s, int rows, int cols) {
  AddBox(s.NewMesh(), {0, 0, 0}, {12000, 10000, 2800});
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col)
      for (int level = 0; level < 3; ++level)
        bench::AddCabinet(s.NewMesh()->TriLists(0), 100 + col * 610, 300 + row * 760, level * 722, 600, 560, 720);
}

// A 64-bit FNV-1a digest of what a tree is made of: every node object depth
// first (its box, its split or its leaf's triangles in order, by their place
// in the tree) and, after a full build, every compact node.
struct TTreeDigest {
  uint64_t Hash = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i)
      Hash = (Hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  }
  template <class T> void Add(const T& value) { Add(&value, sizeof value); }
  void AddNode(TKDNode* n) {
    for (int k = 0; k < 3; ++k) {
      Add(n->Pos()[k]);
      Add(n->Size()[k]);
    }
    Add(n->Split());
    if (!n->Split()) {
      Add(n->TriList().Count());
      for (PRTriangle t : n->TriList().Items())
        Add(t->TreeIndex);
      return;
    }
    Add(n->SplitAxis());
    Add(n->SplitPos());
    AddNode(n->ChildL);
    AddNode(n->ChildR);
  }
  void AddFlat(const TKDTree& tree) {
    Add(tree.FlatNodeCount());
    for (int32_t i = 0; i < tree.FlatNodeCount(); ++i) {
      TKDTree::TFlatNodeInfo info;
      Add(tree.FlatNode(i, info));
      Add(info.Kind);
      Add(info.SplitPos);
      Add(info.Left);
      for (PRTriangle t : info.Triangles)
        Add(t->TreeIndex);
    }
  }
};

// Splits every node of a lazy tree, parents first.
void SplitAll(TKDNode* node) {
  if (node->IsSplit()) {
    SplitAll(node->ChildL);
    SplitAll(node->ChildR);
  }
}

// The build's split rule, fixed: on a table of scenes, the trees (full and
// lazy, on one thread and on several) are node for node the ones this rule
// made when it was written down, digest for digest.
TEST(RayCastTriangle, TreesKeepTheirSplitsBoxesAndLeaves) {
  struct TCase {
    const char* Name;
    std::function<void(TScene&)> Fill;
    uint64_t Full, Lazy;
  };
  const TCase cases[] = {
      {"empty", [](TScene&) {}, 0x5067977eff9f8096ull, 0xe82248aadce8dfa3ull},
      {"one triangle",
       [](TScene& s) {
         AddTri(s.NewMesh(), {0, 0, 0}, {100, 0, 0}, {0, 100, 10});
       },
       0x5eef33e6df21c949ull, 0xfa0ca7602018c82aull},
      {"equal triangles",
       [](TScene& s) {
         for (int m = 0; m < 3; ++m) {
           TTriMesh* mesh = s.NewMesh();
           for (int i = 0; i < 40; ++i)
             AddTri(mesh, {0, 0, 0}, {100, 0, 0}, {0, 100, 10});
         }
       },
       0x5bfcc15d16a18576ull, 0x86dcf7910e830783ull},
      {"triangles in split planes",
       [](TScene& s) {
         // A cube of 0 .. 1024 whose centre and bin boundaries (multiples of
         // 32) carry boxes' faces and flat triangles.
         AddBox(s.NewMesh(), {0, 0, 0}, {1024, 1024, 1024});
         TTriMesh* mesh = s.NewMesh();
         for (int i = 0; i <= 32; ++i) {
           const double x = 32.0 * i;
           AddTri(mesh, {x, 10, 10}, {x, 1000, 10}, {x, 10, 1000});
           AddTri(mesh, {10, x, 10}, {10, x, 1000}, {1000, x, 10});
           AddBox(s.NewMesh(), {512, x, 512}, {544, x + 16, 512 + x});
         }
       },
       0x1398160c307a9f64ull, 0x9f80bfeae857f85full},
      {"furniture", [](TScene& s) { AddFurniture(s, 400, 57); }, 0x3cdef6b0cbaa880cull, 0x9aab1e7dfbcaf853ull},
      {"benchmark room", [](TScene& s) { AddRoom(s, 13, 19); }, 0xaf71a6dc9a53e770ull, 0x3d101d7548468c6aull},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScene s;
    c.Fill(s);
    for (int32_t threads : {1, 8}) {
      for (bool recurse : {true, false}) {
        TKDTree tree(s.DS.Model());
        tree.SetBuildThreads(threads);
        tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
        tree.Build(recurse);
        if (!recurse) SplitAll(tree.Root());
        TTreeDigest digest;
        digest.AddNode(tree.Root());
        if (recurse) digest.AddFlat(tree);
        EXPECT_EQ(digest.Hash, recurse ? c.Full : c.Lazy) << "threads " << threads << " recurse " << recurse;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Diagnostics

TEST(RayCastTriangle, DiagnosticsTreeSpeedAndSelection) {
  TScene s;
  AddSeparable(s.NewMesh());
  TKDTree tree(s.DS.Model());
  tree.AddObjects(s.MtList, s.DS.Model(), IdentityMatrix);
  tree.Build(true);
  const TKDTreeItem root = tree.BuildTree();
  ASSERT_EQ(root.Children.size(), 1u);
  const TKDTreeItem& top = root.Children[0];
  EXPECT_EQ(top.Node, tree.Root());
  ASSERT_EQ(top.Children.size(), 2u);
  EXPECT_EQ(top.Children[0].Caption, "10");
  EXPECT_EQ(top.Children[1].Caption, "10");
  const std::string speed = tree.CalcSpeed();
  EXPECT_EQ(speed.rfind("KD tree speed is ", 0), 0u) << speed;
  EXPECT_NE(speed.find(" thousand query per second"), std::string::npos);
  tree.TreeChange(tree.Root()->ChildL);
  EXPECT_EQ(tree.SelNode(), tree.Root()->ChildL);
  // Without a viewer installed nothing is shown.
  tree.ShowTree();
}

} // namespace
} // namespace orv
