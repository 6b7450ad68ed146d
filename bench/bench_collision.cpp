// The viewer's collision detector, each side beside the plain way of
// answering the same question, in the same run.
//
//   BM_CollisionMove_Orv         a row of 10 boxes moved by 100 steps (50
//                                along +x, 50 back) over 5,000 static boxes
//                                on a grid, through the detector's trees
//                                (TCollDetect3D::Move); the row meets a wall
//                                on the way out
//   BM_CollisionMove_BruteForce  the same 100 steps answered by testing
//                                every dynamic mesh against every static
//                                mesh with IntersectOBB (no trees)
//   BM_CollisionMoveObjects_*    the same two with the model objects moved
//                                as well (what a drag does): each step then
//                                also refreshes the boxes of the moved
//                                objects' owners up to the model, the same
//                                on both sides (the model's MaxGabarit is
//                                cached, so this no longer walks the whole
//                                model)
//   BM_DynamicTree_Orv           the dynamic tree of the 10 boxes translated
//                                in place, 100 steps
//   BM_DynamicTree_Rebuild       the same tree rebuilt with Build, 100 steps
//
// Goals: the trees at least 20 times faster than the pairs, the translated
// tree at least 3 times faster than the rebuilt one. Both move sides are
// checked to give the same steps before timing.
//
// Last figures (Release, shared 15-core machine under load, medians of 3):
//   CollisionMove         0.070 ms vs 39.5 ms   (about 560x)
//   CollisionMoveObjects  0.84 ms  vs 35.1 ms   (about 42x; 6.3 ms vs 39 ms,
//                                                6x, while the model's box
//                                                walked the whole model)
//   DynamicTree           20.8 us  vs 236 us    (about 11x)
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "kernel/Kernel3D.h"
#include "quelvin/CollisionDetection3D.h"

using namespace orv;
using namespace orv::quelvin;

namespace {

constexpr int Steps = 100;
constexpr double Step = 1.0;

TTriMesh* AddBox(T3DObjectList* owner, const TVector3d& lo, const TVector3d& hi) {
  TTriMesh* mesh = TTriMesh::CreateOwned(owner);
  auto corner = [&](int i) { return TVector3d{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
  static constexpr int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : Faces)
    for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      T3DTriangle* t = mesh->AddTriangle();
      t->Vertex1 = corner(tri[0]);
      t->Vertex2 = corner(tri[1]);
      t->Vertex3 = corner(tri[2]);
      t->CalcNormal();
    }
  mesh->SizeChanged();
  return mesh;
}

// 5,000 boxes of 10 mm on a 50 x 100 grid at a pitch of 20 mm (y 0 to
// 10) in one block, and a block of 10 selected boxes in a row resting just
// above them; a wall in the way of the row's last box after 30 mm.
struct TScene {
  TDesigner3D DS;
  T3DObjectList* Grid = nullptr;
  T3DObjectList* Row = nullptr;
  std::vector<TTriMesh*> Moving;

  TScene() {
    TModel3D* model = DS.Model();
    Grid = T3DObjectList::CreateOwned(model);
    for (int i = 0; i < 50; ++i)
      for (int j = 0; j < 100; ++j)
        AddBox(Grid, {20.0 * i, 0, 20.0 * j}, {20.0 * i + 10, 10, 20.0 * j + 10});
    AddBox(Grid, {440, 10.5, 780}, {450, 30, 800});
    Row = T3DObjectList::CreateOwned(model);
    for (int k = 0; k < 10; ++k) {
      TTriMesh* box = AddBox(Row, {400.0, 10.5, 20.0 * k + 600}, {410, 20.5, 20.0 * k + 610});
      box->SetSelected(true);
      Moving.push_back(box);
    }
  }
  void Reset() {
    for (TTriMesh* box : Moving)
      box->SetPosition({0, 0, 0});
  }
  // The detector of a drag (the selected boxes move with it), or one of
  // the same meshes that moves only its trees.
  std::unique_ptr<TCollDetect3D> Detector(bool objects) {
    if (objects) return TCollDetect3D::CreateModel(DS.Model());
    auto cd = std::make_unique<TCollDetect3D>();
    cd->AddObjects(Grid, false);
    cd->AddObjects(Row, true);
    for (TCDTree3D* tree : {cd->StaticBody(), cd->DynamicBody()}) {
      tree->UpdateBounds();
      tree->Split();
    }
    return cd;
  }
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

TVector3d StepOf(int s) {
  return {s < Steps / 2 ? Step : -Step, 0, 0};
}

// The plain answer: every dynamic mesh against every static mesh.
struct TPairs {
  std::vector<std::unique_ptr<TCDMesh3D>> Dynamic, Static;
  std::vector<TObject3D*> Objects;
  TCDIntersectInfo Info;

  TPairs(TScene& scene, bool objects) {
    for (int32_t i = 0; i < scene.Grid->Count(); ++i)
      Static.push_back(std::make_unique<TCDMesh3D>(static_cast<TTriMesh*>(scene.Grid->Objects(i))));
    for (TTriMesh* box : scene.Moving) {
      Dynamic.push_back(std::make_unique<TCDMesh3D>(box));
      if (objects) Objects.push_back(box);
    }
  }
  // The travel possible along the unit direction, up to length.
  double Free(const TVector3d& dir, double length) {
    Info.Dir = dir;
    Info.InvDir = -dir;
    Info.Distance = length;
    Info.SetIntersectFound(false);
    for (const auto& d : Dynamic)
      for (const auto& s : Static)
        TCDMesh3D::IntersectOBB(d.get(), s.get(), Info);
    if (!Info.IntersectFound()) return length;
    return Info.Distance < 0.001 ? 0.0 : Info.Distance;
  }
  TVector3d MoveStep(const TVector3d& delta) {
    const double length = VectorLength(delta);
    const TVector3d dir = delta / length;
    const TVector3d done = dir * Free(dir, length);
    for (const auto& d : Dynamic)
      d->Translate(done);
    if (!done.Empty() && !Objects.empty()) {
      TUpdateBracket bracket(Objects.front()->Model());
      for (TObject3D* obj : Objects)
        obj->TranslateGCS(done);
      bracket.Close();
    }
    return done;
  }
};

// Both sides take the same steps (the row stops at the wall on the way
// out); checked once.
bool SameAnswers() {
  TScene& scene = Scene();
  scene.Reset();
  auto cd = scene.Detector(true);
  std::vector<double> trees, pairs;
  for (int s = 0; s < Steps; ++s) {
    TVector3d done;
    cd->Move(StepOf(s), done);
    trees.push_back(done.x);
  }
  scene.Reset();
  TPairs plain(scene, true);
  for (int s = 0; s < Steps; ++s)
    pairs.push_back(plain.MoveStep(StepOf(s)).x);
  scene.Reset();
  int blocked = 0;
  for (int s = 0; s < Steps; ++s) {
    if (std::fabs(trees[size_t(s)] - pairs[size_t(s)]) > 1e-6) {
      std::fprintf(stderr, "step %d: trees %g, pairs %g\n", s, trees[size_t(s)], pairs[size_t(s)]);
      return false;
    }
    if (trees[size_t(s)] == 0) ++blocked;
  }
  return blocked == Steps / 2 - 30;
}

void MoveTrees(benchmark::State& state, bool objects) {
  if (!SameAnswers()) {
    state.SkipWithError("the two sides differ");
    return;
  }
  auto cd = Scene().Detector(objects);
  for (auto _ : state) {
    for (int s = 0; s < Steps; ++s) {
      TVector3d done;
      cd->Move(StepOf(s), done);
      benchmark::DoNotOptimize(done);
    }
  }
  Scene().Reset();
}

void MovePairs(benchmark::State& state, bool objects) {
  TPairs plain(Scene(), objects);
  for (auto _ : state)
    for (int s = 0; s < Steps; ++s)
      benchmark::DoNotOptimize(plain.MoveStep(StepOf(s)));
  Scene().Reset();
}

void BM_CollisionMove_Orv(benchmark::State& state) {
  MoveTrees(state, false);
}
BENCHMARK(BM_CollisionMove_Orv)->Unit(benchmark::kMillisecond);

void BM_CollisionMove_BruteForce(benchmark::State& state) {
  MovePairs(state, false);
}
BENCHMARK(BM_CollisionMove_BruteForce)->Unit(benchmark::kMillisecond);

void BM_CollisionMoveObjects_Orv(benchmark::State& state) {
  MoveTrees(state, true);
}
BENCHMARK(BM_CollisionMoveObjects_Orv)->Unit(benchmark::kMillisecond);

void BM_CollisionMoveObjects_BruteForce(benchmark::State& state) {
  MovePairs(state, true);
}
BENCHMARK(BM_CollisionMoveObjects_BruteForce)->Unit(benchmark::kMillisecond);

void BM_DynamicTree_Orv(benchmark::State& state) {
  auto cd = Scene().Detector(false);
  for (auto _ : state) {
    for (int s = 0; s < Steps; ++s)
      cd->DynamicBody()->Translate(StepOf(s));
    benchmark::DoNotOptimize(cd->DynamicBody()->GMin());
  }
}
BENCHMARK(BM_DynamicTree_Orv)->Unit(benchmark::kMicrosecond);

void BM_DynamicTree_Rebuild(benchmark::State& state) {
  auto cd = Scene().Detector(false);
  for (auto _ : state) {
    for (int s = 0; s < Steps; ++s)
      cd->DynamicBody()->Build();
    benchmark::DoNotOptimize(cd->DynamicBody()->GMin());
  }
}
BENCHMARK(BM_DynamicTree_Rebuild)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
