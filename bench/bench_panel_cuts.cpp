// The panel's Boolean step and bending.
//
// PanelGrooves: a 2000 x 600 x 16 panel with 20 separate grooves (8 wide,
// 8 deep, across the panel's width).
//   _Orv        the panel's own build: the cut bodies go to the Boolean
//               step, whose batches put all 20 (their boxes do not overlap)
//               into one TCSGOperator::Apply.
//   _OneAtATime the same flat panel and the same cut bodies (made by the
//               same CreateBody), subtracted with one Apply per groove,
//               edge processing on as in the batched build.
// Both sides are checked for the same volume (1e-6 relative) once before
// timing; the counters report the triangles of the result.
//
// PanelBend: the grooved panel bent along an arc of radius 1200 at the
// model accuracies 1, 0.1 and 0.01 (argument: -log10 of the accuracy),
// beside the same panel built flat (_Flat) at the same accuracy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../tests/kernel/CSGTestSupport.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.h"

using namespace orv;

namespace {

constexpr int GrooveCount = 20;

TFurnPanel* MakePanel(TDesigner3D& ds, bool withCuts) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->SetThickness(16);
  panel->MakeRectangleContour(2000, 600);
  if (withCuts)
    for (int i = 0; i < GrooveCount; ++i) {
      TFurnCut* cut = panel->Cuts()->Add();
      const double x = 50 + i * 95.0;
      cut->Trajectory()->AddLine(x, -10, x, 610);
      cut->Contour()->AddRectangle(T2DPoint{-4, 8}, T2DPoint{4, 18});
    }
  return panel;
}

// The flat panel minus each groove body in an operation of its own.
void SubtractOneAtATime(TFurnPanel& panel, TFurnPanel& source) {
  panel.Build();
  for (int i = 0; i < source.Cuts()->Count(); ++i) {
    std::unique_ptr<TSolidBody> body = source.Cuts()->Cuts(i)->CreateBody(&panel);
    TCSGOperator op;
    op.SetCSGFunction(csgfSubstraction);
    op.SetProcessEdges(true);
    op.Operand1().SetTransformToGCS(false);
    op.Operand2().SetTransformToGCS(false);
    op.Operand1().AddObject(&panel);
    op.Operand2().AddObject(body.get());
    op.Apply();
    for (int32_t l = 0; l < body->TriListsCount();) {
      TTriangleList* list = body->TriLists(l);
      if (list->Count() > 0)
        list->SetOwner(&panel);
      else
        ++l;
    }
  }
}

void CheckSameVolume() {
  static bool checked = false;
  if (checked) return;
  checked = true;
  TDesigner3D ds;
  TFurnPanel* batched = MakePanel(ds, true);
  batched->Build();
  TFurnPanel* single = MakePanel(ds, false);
  SubtractOneAtATime(*single, *batched);
  const double a = test::MeshVolume(batched), b = test::MeshVolume(single);
  const double expected = 2000.0 * 600 * 16 - GrooveCount * 8.0 * 8 * 600;
  std::printf("PanelGrooves volumes: batched %.3f, one at a time %.3f, expected %.3f\n", a, b, expected);
  if (std::fabs(a - b) > 1e-6 * expected || std::fabs(a - expected) > 1e-6 * expected) {
    std::fprintf(stderr, "PanelGrooves: the two sides differ\n");
    std::exit(1);
  }
}

void BM_PanelGrooves_Orv(benchmark::State& state) {
  CheckSameVolume();
  TDesigner3D ds;
  TFurnPanel* panel = MakePanel(ds, true);
  const int64_t before = TCSGOperator::ApplyCount();
  for (auto _ : state)
    panel->Build();
  state.counters["triangles"] = panel->TriCount();
  state.counters["operations"] =
      static_cast<double>(TCSGOperator::ApplyCount() - before) / static_cast<double>(state.iterations());
}

void BM_PanelGrooves_OneAtATime(benchmark::State& state) {
  CheckSameVolume();
  TDesigner3D ds;
  TFurnPanel* source = MakePanel(ds, true);
  TFurnPanel* panel = MakePanel(ds, false);
  const int64_t before = TCSGOperator::ApplyCount();
  for (auto _ : state)
    SubtractOneAtATime(*panel, *source);
  state.counters["triangles"] = panel->TriCount();
  state.counters["operations"] =
      static_cast<double>(TCSGOperator::ApplyCount() - before) / static_cast<double>(state.iterations());
}

void BendRun(benchmark::State& state, bool bent) {
  TDesigner3D ds;
  ds.SetModelAccuracy(std::pow(10.0, -static_cast<double>(state.range(0))));
  TFurnPanel* panel = MakePanel(ds, true);
  auto arc = std::make_unique<T2DElemList>();
  const double r = 1200, theta = 2000 / r;
  arc->AddArc(T2DPoint{r * std::cos(-M_PI / 2 - theta / 2), 1200 + r * std::sin(-M_PI / 2 - theta / 2)},
              T2DPoint{r * std::cos(theta / 2 - M_PI / 2), 1200 + r * std::sin(theta / 2 - M_PI / 2)},
              T2DPoint{0, 1200}, true);
  panel->SetBentContour(std::move(arc));
  panel->SetBent(bent);
  for (auto _ : state)
    panel->Build();
  state.counters["triangles"] = panel->TriCount();
}

void BM_PanelBend_Orv(benchmark::State& state) {
  BendRun(state, true);
}

void BM_PanelBend_Flat(benchmark::State& state) {
  BendRun(state, false);
}

} // namespace

BENCHMARK(BM_PanelGrooves_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelGrooves_OneAtATime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelBend_Orv)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelBend_Flat)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
