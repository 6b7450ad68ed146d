// Grouping model panels into specification items: n panels with n / 10
// distinct names (or positions), each rectangle 16 mm thick.
//
// Ours (BM_SpecItems_Orv, BM_SpecItemsByPos_Orv): TSpecifObjList::AddObject
// of every panel, by name or by position.
// Baseline (BM_SpecItems_Map, BM_SpecItemsByPos_Map): the same grouping in a
// std::unordered_map from the key to its item, the item made and loaded
// from its first panel just as the list makes it, so the two differ only in
// how items are found. Growth is read from n = 5,000, 10,000 and 20,000.
#include <benchmark/benchmark.h>

#include <map>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "drawings/core/Drawings.SpecificClasses.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "view3d/Startup.h"

using namespace orv;

namespace {

struct Scene {
  explicit Scene(int n) {
    static const bool started = [] {
      StartUp();
      return true;
    }();
    (void)started;
    for (int i = 0; i < n; ++i) {
      TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
      const int design = i % (n / 10);
      p->SetName("Деталь " + std::to_string(design));
      p->SetArtPos(std::to_string(design + 1));
      p->MakeRectangleContour(300 + design % 500, 200 + design % 300);
      p->SetThickness(16);
      panels.push_back(p);
    }
  }
  TDesigner3D ds;
  std::vector<TFurnPanel*> panels;
};

// One scene of each size, shared by both sides and both keys (the panels
// are only read).
Scene& SceneOf(int n) {
  static std::map<int, std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene>& scene = scenes[n];
  if (!scene) scene = std::make_unique<Scene>(n);
  return *scene;
}

void Orv(benchmark::State& state, bool byPos) {
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TSpecifObjList list;
    for (TFurnPanel* p : scene.panels)
      list.AddObject(p, 1, byPos);
    benchmark::DoNotOptimize(list.Count());
    if (list.Count() != state.range(0) / 10) state.SkipWithError("wrong grouping");
  }
}

void Map(benchmark::State& state, bool byPos) {
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unordered_map<std::string, std::unique_ptr<TSpecifPanel>> items;
    for (TFurnPanel* p : scene.panels) {
      auto& slot = items[byPos ? p->ArtPos() : p->Name()];
      if (slot) {
        slot->IncCount();
        continue;
      }
      slot = std::make_unique<TSpecifPanel>();
      slot->LoadFromObject(p);
    }
    benchmark::DoNotOptimize(items.size());
  }
}

void BM_SpecItems_Orv(benchmark::State& state) {
  Orv(state, false);
}
void BM_SpecItems_Map(benchmark::State& state) {
  Map(state, false);
}
void BM_SpecItemsByPos_Orv(benchmark::State& state) {
  Orv(state, true);
}
void BM_SpecItemsByPos_Map(benchmark::State& state) {
  Map(state, true);
}

} // namespace

BENCHMARK(BM_SpecItems_Orv)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpecItems_Map)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpecItemsByPos_Orv)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpecItemsByPos_Map)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
