// Setting up a scene of many panels: the model's bounds must not cost more
// than the panels themselves, however many there are.
//
// Ours (BM_Scene_Orv/N): N furniture panels (300..600 x 200..360 mm, 16 mm,
// two edge bands each) created in a model and built, inside one update
// bracket of the model, then the bracket closed: the model gathers its box,
// its build accuracy and its cameras once.
// Baseline (BM_Scene_Panels/N): the same N panels created and built alone,
// detached from any model.
// BM_SceneUnbracketed_Orv/N against the same baseline: the panels added and
// built without a bracket, the model's bounds kept right after every one.
// Both sides destroy their panels outside the timing. Before timing, the
// model's box is checked against the box of the detached panels.
// Each case runs five times, the runs of all cases interleaved at random,
// so a slow spell of the machine falls on both sides alike.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "BenchRun.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

using namespace orv;

namespace {

void SetUpPanel(TFurnPanel* panel, int i) {
  const double w = 300 + (i % 7) * 50, h = 200 + (i % 5) * 40;
  panel->SetMaterialName("Плита");
  panel->SetThickness(16);
  T2DElemList contour;
  contour.AddLine(0, 0, w, 0);
  contour.AddLine(w, 0, w, h);
  contour.AddLine(w, h, 0, h);
  contour.AddLine(0, h, 0, 0);
  panel->SetContour(contour);
  for (int b = 0; b < 2; ++b) {
    TFurnButt* butt = panel->Butts()->Add();
    butt->SetElemIndex(b * 2);
    butt->SetThickness(0.4 + 0.4 * b);
    butt->SetMaterial("Кромка");
  }
  // A row of cabinets: every panel in its own place.
  panel->SetPosition({(i % 50) * 700.0, (i / 50) * 500.0, (i % 3) * 20.0});
  panel->Build();
}

void BuildInModel(TDesigner3D& ds, int count, bool bracketed) {
  std::optional<TUpdateBracket> bracket;
  if (bracketed) bracket.emplace(ds.Model());
  for (int i = 0; i < count; ++i)
    SetUpPanel(TFurnPanel::CreateOwned(ds.Model()), i);
  if (bracket) bracket->Close();
}

std::vector<std::unique_ptr<TFurnPanel>> BuildAlone(TDesigner3D& ds, int count) {
  std::vector<std::unique_ptr<TFurnPanel>> panels;
  panels.reserve(count);
  for (int i = 0; i < count; ++i) {
    panels.push_back(TFurnPanel::Create(&ds));
    SetUpPanel(panels.back().get(), i);
  }
  return panels;
}

// The model's box equals the union of the detached panels' boxes.
void Check(int count, bool bracketed) {
  TDesigner3D inModel, alone;
  BuildInModel(inModel, count, bracketed);
  const auto panels = BuildAlone(alone, count);
  TVector3d lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
  for (const auto& panel : panels) {
    TVector3d pmin = panel->GMin(), pmax = panel->GMax();
    TransformGabarits(pmin, pmax, panel->LocalMatrix());
    lo = VectorMin(lo, pmin);
    hi = VectorMax(hi, pmax);
  }
  const TModel3D* model = inModel.Model();
  for (int k = 0; k < 3; ++k)
    if (std::fabs(model->GMin()[k] - lo[k]) > 1e-6 || std::fabs(model->GMax()[k] - hi[k]) > 1e-6) {
      std::fprintf(stderr, "bench_model_bounds: the model's box differs from its panels' on axis %d\n", k);
      std::abort();
    }
}

void Scene(benchmark::State& state, bool bracketed) {
  const int count = static_cast<int>(state.range(0));
  Check(count, bracketed);
  for (auto _ : state) {
    state.PauseTiming();
    auto ds = std::make_unique<TDesigner3D>();
    state.ResumeTiming();
    BuildInModel(*ds, count, bracketed);
    state.PauseTiming();
    ds.reset();
    state.ResumeTiming();
  }
  state.counters["panels"] = count;
}

void BM_Scene_Orv(benchmark::State& state) {
  Scene(state, true);
}
BENCHMARK(BM_Scene_Orv)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Apply(orv::bench::FiveRuns);

void BM_SceneUnbracketed_Orv(benchmark::State& state) {
  Scene(state, false);
}
BENCHMARK(BM_SceneUnbracketed_Orv)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Apply(orv::bench::FiveRuns);

void Alone(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TDesigner3D ds;
  for (auto _ : state) {
    auto panels = BuildAlone(ds, count);
    state.PauseTiming();
    panels.clear();
    state.ResumeTiming();
  }
  state.counters["panels"] = count;
}

void BM_Scene_Panels(benchmark::State& state) {
  Alone(state);
}
BENCHMARK(BM_Scene_Panels)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Apply(orv::bench::FiveRuns);

void BM_SceneUnbracketed_Panels(benchmark::State& state) {
  Alone(state);
}
BENCHMARK(BM_SceneUnbracketed_Panels)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Apply(orv::bench::FiveRuns);

} // namespace

int main(int argc, char** argv) {
  return orv::bench::RunInterleaved(argc, argv);
}
