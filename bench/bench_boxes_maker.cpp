// The drawer builder driver.
//
// BoxesMaker: five standard drawers (grooved bottom 4 x 8, dowels on the
// box joints, two guide rails each) in a 600 x 900 x 500 niche; argument 1
// a preview build, 0 a full one.
//   _Orv     TBoxesMaker::MakeBoxes into a fresh model: usable niche,
//            heights, niche panels, five builders, the model built.
//   _Direct  the same panels with the same grooves (copies of the panels
//            of one untimed MakeBoxes) attached to a fresh model and built
//            directly, without builders, fasteners or rails.
// The counters give the panels of each side.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchFiveDrawers.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

using namespace orv;

namespace {

using TScene = TBenchFiveDrawers;

void Collect(const T3DObjectList* list, std::vector<TFurnPanel*>& out) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    if (auto* panel = dynamic_cast<TFurnPanel*>(obj)) out.push_back(panel);
    if (obj->List()) Collect(static_cast<const T3DObjectList*>(obj), out);
  }
}

void BM_BoxesMaker_Orv(benchmark::State& state) {
  TScene scene(state.range(0) != 0);
  size_t panels = 0;
  for (auto _ : state) {
    TDesigner3D ds;
    if (!scene.Make(ds)) state.SkipWithError("build failed");
    std::vector<TFurnPanel*> list;
    Collect(ds.Model(), list);
    panels = list.size();
    benchmark::DoNotOptimize(ds.Model());
  }
  state.counters["panels"] = double(panels);
}
BENCHMARK(BM_BoxesMaker_Orv)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BoxesMaker_Direct(benchmark::State& state) {
  TScene scene(state.range(0) != 0);
  TDesigner3D source;
  if (!scene.Make(source)) {
    state.SkipWithError("build failed");
    return;
  }
  std::vector<TFurnPanel*> panels;
  Collect(source.Model(), panels);
  for (auto _ : state) {
    TDesigner3D ds;
    for (TFurnPanel* panel : panels) {
      std::unique_ptr<TObject3D> copy = panel->Clone();
      TObject3D* raw = copy.release();
      raw->SetOwner(ds.Model());
      raw->SetLocalMatrix(panel->GlobalMatrix());
    }
    ds.Model()->Build();
    benchmark::DoNotOptimize(ds.Model());
  }
  state.counters["panels"] = double(panels.size());
}
BENCHMARK(BM_BoxesMaker_Direct)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
