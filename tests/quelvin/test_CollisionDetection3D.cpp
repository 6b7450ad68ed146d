#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "CollisionTestModels.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "quelvin/CollisionDetection3D.h"

namespace orv::quelvin {

// A class derived from the model limits: the detector sees it.
class TTestLimits : public TModelLimits {
  ORV_OBJECT3D_CLASS(TTestLimits)

protected:
  explicit TTestLimits(const TObject3DInit& init) : TModelLimits(init) {}
};
inline const TObject3DClass TTestLimits::ClassInfo{"TTestLimits", &TModelLimits::ClassInfo,
                                                   &TObject3DClass::New<TTestLimits>};

namespace {

using test::AddBox;

void ExpectVector(const TVector3d& actual, const TVector3d& expected, double tol = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// Box A x, y, z in [0, 10] (selected), wall B x in [30, 40], y, z in
// [-50, 50].
class CollisionTest : public ::testing::Test {
protected:
  void SetUp() override {
    A = AddBox(DS.Model(), {0, 0, 0}, {10, 10, 10});
    B = AddBox(DS.Model(), {30, -50, -50}, {40, 50, 50});
    A->SetSelected(true);
  }
  std::unique_ptr<TCollDetect3D> Detector(double threshold = 0) {
    auto cd = TCollDetect3D::CreateModel(DS.Model());
    cd->SetPenetrationThresold(threshold);
    return cd;
  }
  TVector3d Where() const {
    TVector3d lo, hi;
    A->GetGlobalGabarits(lo, hi);
    return lo;
  }

  TDesigner3D DS;
  TTriMesh* A = nullptr;
  TTriMesh* B = nullptr;
};

TEST_F(CollisionTest, MoveStopsAtTheWallAndSlidesAlongIt) {
  struct Case {
    TVector3d Delta, Done;
    size_t Planes;
  };
  const Case cases[] = {
      {{25, 0, 0}, {20, 0, 0}, 1},                     // straight in: stops at the contact
      {{25, 0, 8}, {20, 0, 8}, 1},                     // diagonal: x stops, z slides on
      {{0.0009, -0.0009, 0}, {0.0009, -0.0009, 0}, 0}, // below the tolerance: reported, not made
      {{-5, 3, 0}, {-5, 3, 0}, 0},                     // away from the wall
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Delta.x << " " << c.Delta.y << " " << c.Delta.z);
    A->SetPosition({0, 0, 0});
    auto cd = Detector();
    TVector3d done;
    cd->Move(c.Delta, done);
    ExpectVector(done, c.Done);
    ASSERT_EQ(cd->CollisionPlanes().size(), c.Planes);
    EXPECT_EQ(cd->CollisionOccured(), c.Planes > 0);
    if (c.Planes) ExpectVector(cd->CollisionPlanes()[0].N, {-1, 0, 0});
    // A tiny request moves nothing at all.
    const bool tiny = std::fabs(c.Delta.x) < 0.001;
    ExpectVector(Where(), tiny ? TVector3d{0, 0, 0} : c.Done);
  }
}

TEST_F(CollisionTest, ABoxRestingOnTheWallSlidesButDoesNotEnter) {
  A->SetPosition({20, 0, 0});
  auto cd = Detector();
  TVector3d done;
  cd->Move({5, 0, 3}, done);
  ExpectVector(done, {0, 0, 3});
  ExpectVector(Where(), {20, 0, 3});
  // The dynamic tree followed: the same detector still holds the box back.
  cd->Move({2, 0, 0}, done);
  ExpectVector(done, {0, 0, 0});
  ExpectVector(Where(), {20, 0, 3});
}

TEST_F(CollisionTest, HeldBackFurtherThanTheThresholdTheMoveIsForced) {
  struct Case {
    double Threshold;
    double X;
  };
  for (const Case& c : {Case{2, 25}, Case{10, 20}, Case{0.0009, 20}}) {
    SCOPED_TRACE(c.Threshold);
    A->SetPosition({0, 0, 0});
    auto cd = Detector(c.Threshold);
    TVector3d done;
    cd->Move({25, 0, 0}, done);
    ExpectVector(done, {c.X, 0, 0});
    ExpectVector(Where(), {c.X, 0, 0});
  }
}

TEST_F(CollisionTest, WithoutObstaclesOrWithoutMovingMeshesEverythingMovesFreely) {
  delete B;
  B = nullptr;
  auto cd = Detector();
  EXPECT_EQ(cd->StaticBody()->MeshCount(), 0);
  TVector3d done;
  cd->Move({100, 0, 0}, done);
  ExpectVector(done, {100, 0, 0});
  ExpectVector(Where(), {100, 0, 0});
}

TEST_F(CollisionTest, FinerPointsAfterABorderTouchAndTheEdgeTest) {
  // B's face reaches exactly to A's side faces (z 0 and 10): every leading
  // corner of A touches its border, and only the centre of A's leading
  // face (or its edge midpoints) meets B.
  struct Case {
    const char* Name;
    TVector3d Lo, Hi;
    double X;
  };
  const Case cases[] = {
      {"face centre inside after a border touch", {30, 3, 0}, {40, 60, 10}, 20},
      {"touching along the top only", {30, 10, 0}, {40, 60, 10}, 25},
      {"passing beside", {30, 10.01, 0}, {40, 60, 10}, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    A->SetPosition({0, 0, 0});
    delete B;
    B = AddBox(DS.Model(), c.Lo, c.Hi);
    auto cd = Detector();
    TVector3d done;
    cd->Move({25, 0, 0}, done);
    EXPECT_NEAR(done.x, c.X, 1e-6);
  }
  EXPECT_GT(TCollDetect3D::Statistics().BorderTouches, 0);
}

TEST_F(CollisionTest, EdgeAgainstEdgeIsCaught) {
  // B is a bar along y turned by 45 degrees about y: its ridge points at A
  // at x 30, z 5 and crosses A's leading vertical edges; no corner of
  // either box meets a face of the other first.
  delete B;
  B = AddBox(DS.Model(), {-5, -50, -5}, {5, 50, 5});
  B->Rotate(YAxis, std::numbers::pi / 4);
  B->SetPosition({30 + 5 * std::sqrt(2.0), 0, 5});
  auto cd = Detector();
  TVector3d done;
  cd->Move({25, 0, 0}, done);
  EXPECT_NEAR(done.x, 20, 1e-6);
  ASSERT_EQ(cd->CollisionPlanes().size(), 1u);
  // The normal is the cross product of the two edges: along x.
  EXPECT_NEAR(std::fabs(cd->CollisionPlanes()[0].N.x), 1, 1e-9);
}

TEST_F(CollisionTest, TheSmallestDirectionComponentsOfThePointTest) {
  // Straight down or up at a tiny pace for a long way: a component of
  // +0.0005 is too small to reach a minimum face, -0.0005 (below -1e-10)
  // reaches a maximum face.
  struct Case {
    double Dy;
    double BLo, BHi;
    bool Found;
  };
  for (const Case& c : {Case{0.0005, 15, 25, false}, Case{-0.0005, -15, -5, true}}) {
    SCOPED_TRACE(c.Dy);
    delete B;
    B = AddBox(DS.Model(), {-50, c.BLo, -50}, {50, c.BHi, 50});
    TCDMesh3D a(A), b(B);
    TCDIntersectInfo info;
    info.Dir = {0, c.Dy, 0};
    info.InvDir = -info.Dir;
    info.Distance = 20000;
    TCDMesh3D::IntersectOBB(&a, &b, info);
    EXPECT_EQ(info.IntersectFound(), c.Found);
    if (c.Found) {
      EXPECT_NEAR(info.Distance, 10000, 1e-6);
      ExpectVector(info.IntersectNormal, {0, 1, 0});
    }
  }
}

TEST(CollisionTreeTest, SplitsOnlyWherePaysAndBelowLevel15) {
  TDesigner3D ds;
  std::vector<TTriMesh*> meshes;
  for (int i = 0; i < 4; ++i) {
    meshes.push_back(AddBox(ds.Model(), {0, 0, 0}, {1, 1, 1}));
    meshes.push_back(AddBox(ds.Model(), {10, 0, 0}, {11, 1, 1}));
  }
  const auto tree = [&](int count, int level) {
    auto t = std::make_unique<TCDTree3D>();
    for (int i = 0; i < count; ++i)
      t->AddMesh(meshes[size_t(i)]);
    t->SetLevel(level);
    t->UpdateBounds();
    t->Split();
    return t;
  };
  auto eight = tree(8, 0);
  ASSERT_TRUE(eight->IsSplitted());
  EXPECT_EQ(eight->SplitAxis(), 0);
  EXPECT_NEAR(eight->SplitPos(), 5.5, 1e-9);
  EXPECT_EQ(eight->ChildL()->MeshCount(), 4);
  EXPECT_EQ(eight->ChildR()->MeshCount(), 4);
  // The children's boxes overlap by 1e-10 about the split and hug their
  // meshes.
  EXPECT_NEAR(eight->ChildL()->GMax().x, 1, 1e-12);
  EXPECT_NEAR(eight->ChildR()->GMin().x, 10, 1e-12);
  EXPECT_EQ(eight->ChildL()->Level(), 1);
  // Children decide on their own split only when asked.
  EXPECT_FALSE(eight->ChildL()->TryToSplit());
  EXPECT_FALSE(eight->ChildL()->Splitted());
  EXPECT_TRUE(eight->ChildL()->TryToSplit());

  EXPECT_FALSE(tree(7, 0)->IsSplitted());
  EXPECT_FALSE(tree(8, 15)->IsSplitted());
  EXPECT_TRUE(tree(8, 14)->IsSplitted());

  // The diagnostic tree names each node by its mesh count.
  const TCDTree3D::TDebugItem item = eight->DebugAddToTree();
  EXPECT_EQ(item.Text, "8 meshes");
  ASSERT_EQ(item.Children.size(), 2u);
  EXPECT_EQ(item.Children[1].Text, "4 meshes");
}

TEST(CollisionTreeTest, EightStackedBoxesThatAllStraddleNeverSplit) {
  // Every candidate cuts through every mesh: 1.2 x 8 is not below 0.8 x 8.
  TDesigner3D ds;
  auto t = std::make_unique<TCDTree3D>();
  for (int i = 0; i < 8; ++i)
    t->AddMesh(AddBox(ds.Model(), {0, 0, 0}, {10, 10, 10}));
  t->UpdateBounds();
  t->Split();
  EXPECT_FALSE(t->IsSplitted());
}

TEST(CollisionTreeTest, TheContactRingStartsAtSlotOne) {
  TCDIntersectInfo info;
  TDesigner3D ds;
  TCDMesh3D a(AddBox(ds.Model(), {0, 0, 0}, {1, 1, 1})), b(AddBox(ds.Model(), {2, 0, 0}, {3, 1, 1}));
  info.SetIntersection(&a, &b);
  EXPECT_TRUE(info.IntersectFound());
  EXPECT_EQ(info.CachePointer(), 1);
  EXPECT_EQ(info.CacheDynamic(1), &a);
  EXPECT_EQ(info.CacheStatic(1), &b);
  info.AddToCache(&b, &a);
  info.AddToCache(&a, &a);
  EXPECT_EQ(info.CachePointer(), 0);
  EXPECT_EQ(info.CacheDynamic(0), &a);
  EXPECT_EQ(info.CacheStatic(0), &a);
}

TEST(CollisionObjectsTest, WhichMeshesMoveAndWhichAreLeftOut) {
  TDesigner3D ds;
  TModel3D* model = ds.Model();
  // A selected block with a box and a selected box inside it: the block
  // moves once, both boxes are dynamic.
  T3DObjectList* block = T3DObjectList::CreateOwned(model);
  TTriMesh* inner = AddBox(block, {0, 0, 0}, {10, 10, 10});
  TTriMesh* innerSelected = AddBox(block, {0, 20, 0}, {10, 30, 10});
  block->SetSelected(true);
  innerSelected->SetSelected(true);
  TTriMesh* wall = AddBox(model, {30, -50, -50}, {40, 50, 50});
  TFastener* fastener = AddBox<TFastener>(model, {12, 0, 0}, {14, 10, 10});
  TModelLimits* limits = AddBox<TModelLimits>(model, {15, 0, 0}, {16, 10, 10});
  TTestLimits* derived = AddBox<TTestLimits>(model, {25, -50, -50}, {26, 50, 50});
  auto cd = TCollDetect3D::CreateModel(model);
  ASSERT_EQ(cd->MovingObjects().size(), 1u);
  EXPECT_EQ(cd->MovingObjects()[0], block);
  EXPECT_EQ(cd->DynamicBody()->MeshCount(), 2);
  EXPECT_EQ(cd->StaticBody()->MeshCount(), 2); // the wall and the derived limits
  for (const TCDMesh3D* m : cd->StaticBody()->Meshes()) {
    EXPECT_NE(m->Mesh(), fastener);
    EXPECT_NE(m->Mesh(), limits);
  }
  (void)inner;
  (void)wall;
  // The exact fastener and limits are passed through; the derived limits
  // stop the block.
  TVector3d done;
  cd->Move({25, 0, 0}, done);
  EXPECT_NEAR(done.x, 15, 1e-6);
  EXPECT_NEAR(block->PositionX(), 15, 1e-6);
  EXPECT_NEAR(innerSelected->PositionX(), 0, 1e-12);
}

TEST(CollisionObjectsTest, TreeViewerTakesTheStaticTreeOver) {
  TDesigner3D ds;
  AddBox(ds.Model(), {0, 0, 0}, {1, 1, 1});
  auto cd = TCollDetect3D::CreateModel(ds.Model());
  TCDTree3D* before = cd->StaticBody();
  std::unique_ptr<TCDTree3D> tree = cd->ReleaseStaticBody();
  EXPECT_EQ(tree.get(), before);
  EXPECT_EQ(tree->MeshCount(), 1);
  EXPECT_EQ(cd->StaticBody()->MeshCount(), 0);
  // The detector still answers.
  TVector3d done;
  cd->Move({1, 0, 0}, done);
  ExpectVector(done, {1, 0, 0});
}

TEST(CollisionStatisticsTest, CountsQueriesAndResets) {
  TDesigner3D ds;
  TTriMesh* a = AddBox(ds.Model(), {0, 0, 0}, {10, 10, 10});
  AddBox(ds.Model(), {30, -50, -50}, {40, 50, 50});
  a->SetSelected(true);
  TCollDetect3D::DebugResetStatistics();
  EXPECT_EQ(TCollDetect3D::DebugNodePerFrameIntersect(), 0);
  auto cd = TCollDetect3D::CreateModel(ds.Model());
  TVector3d done;
  cd->Move({25, 0, 0}, done);
  EXPECT_EQ(TCollDetect3D::Statistics().Queries, 1);
  EXPECT_GE(TCollDetect3D::DebugNodePerFrameIntersect(), 1);
  EXPECT_GE(TCollDetect3D::DebugOBBPerFrameIntersect(), 1);
  TCollDetect3D::DebugResetStatistics();
  EXPECT_EQ(TCollDetect3D::Statistics().Queries, 0);
  EXPECT_EQ(TCollDetect3D::Statistics().NodeTests, 0);
}

} // namespace
} // namespace orv::quelvin
