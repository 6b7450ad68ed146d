// The hatch generator and the spline engine, each beside a plain peer, in
// the same run (no drawing: the element drawers of the engine are the
// do-nothing defaults, NeRisovat is set).
//
//   BM_HatchStar_Orv      ShtrihBufer on a star of 10,000 segments (5,000
//                         spikes from radius 98 to 100), 1,000 hatch lines
//                         (kind 1, angle 0 and 30; about 64 crossings a
//                         line), through its edge table sorted by height
//   BM_HatchStar_Plain    the same hatch by the plain scan of the tests: every
//                         boundary element tried on every line (same spans)
//   BM_HatchDeepStar_...  the same with spikes from radius 90 (about 320
//                         crossings a line: sorting and drawing the spans,
//                         which both sides share, weigh more)
//   BM_HatchSmall_Orv     the same two on a star of 40 segments
//   BM_HatchSmall_Plain
//   BM_Spline_Orv         BuildSplain of 50 nodes (about 2,000 samples) of
//                         kinds 1 to 5, segments added to a scratch list
//   BM_Spline_NewLin      NewLin of the same segments into a scratch list
//
// The star hatch should take at most a tenth of the plain scan, the small
// one at most 1.2 times it; a spline at most twice its NewLin side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../tests/commands2d/HatchTestSupport.h"
#include "commands2d/Shtrih.h"
#include "commands2d/splwinDat.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"

using namespace orv;

namespace {

// Counts what would be drawn, so that neither side is optimised away.
class TCountingDraw : public IDrawServices2D {
public:
  int64_t Pieces = 0;
  void DrawLinElement(int32_t, uint32_t, int32_t, const LIN&, int32_t, int32_t) override { ++Pieces; }
};

struct TBenchState {
  TBenchState() {
    Gpr().Reset();
    Gpr().TekMstb = 1;
    Gpr().NeRisovat = true;
    Gpr().TekCanvas = nullptr;
    Gpr().TekPaintBox = nullptr;
    SetDrawServices2D(&Draw);
  }
  ~TBenchState() { SetDrawServices2D(nullptr); }
  TCountingDraw Draw;
};

// The star fits in a circle of radius 100: 1,000 lines at step 0.2.
constexpr double HatchStep = 0.2;

template <bool Plain> void HatchBench(benchmark::State& state, int spikes, double inner = 98) {
  TBenchState s;
  const test::TBoundary star = test::Star(spikes, inner, 100);
  const double angle = static_cast<double>(state.range(0));
  for (auto _ : state) {
    if (Plain)
      test::ShtrihBuferPlain(1, angle, star.Get(), 1, 0, HatchStep);
    else
      ShtrihBufer(1, angle, star.Get(), 1, 0, HatchStep);
  }
  benchmark::DoNotOptimize(s.Draw.Pieces);
  state.counters["pieces/run"] = static_cast<double>(s.Draw.Pieces) / static_cast<double>(state.iterations());
}

void BM_HatchStar_Orv(benchmark::State& state) {
  HatchBench<false>(state, 5000);
}
void BM_HatchStar_Plain(benchmark::State& state) {
  HatchBench<true>(state, 5000);
}
void BM_HatchDeepStar_Orv(benchmark::State& state) {
  HatchBench<false>(state, 5000, 90);
}
void BM_HatchDeepStar_Plain(benchmark::State& state) {
  HatchBench<true>(state, 5000, 90);
}
void BM_HatchSmall_Orv(benchmark::State& state) {
  HatchBench<false>(state, 20);
}
void BM_HatchSmall_Plain(benchmark::State& state) {
  HatchBench<true>(state, 20);
}
BENCHMARK(BM_HatchStar_Orv)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchStar_Plain)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchDeepStar_Orv)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchDeepStar_Plain)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchSmall_Orv)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HatchSmall_Plain)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

// 50 nodes 200 apart, up and down: a curve of about 10,000 units.
struct TSplineNodes {
  Mas_PointSplain X, Y;
  TSplineNodes() {
    for (int32_t i = 1; i <= 50; ++i)
      X[i] = 200.0 * i, Y[i] = (i % 2) * 60.0 + (i % 7) * 10.0;
  }
};

void BM_Spline_Orv(benchmark::State& state) {
  TBenchState s;
  const TSplineNodes n;
  const auto kind = static_cast<int32_t>(state.range(0));
  TOblBufer list(ScratchLayerNumber);
  TGprGuard<TOblBufer*> target(Gpr().TekStructur, &list);
  int64_t segments = 0;
  for (auto _ : state) {
    list.AllClear();
    BuildSplain(2, TPColor{}, 1, -1, n.X, n.Y, 50, kind, false, true);
    segments += list.Count();
  }
  state.counters["segments"] = static_cast<double>(segments) / static_cast<double>(state.iterations());
}

void BM_Spline_NewLin(benchmark::State& state) {
  TBenchState s;
  const TSplineNodes n;
  const auto kind = static_cast<int32_t>(state.range(0));
  TOblBufer list(ScratchLayerNumber);
  std::vector<LIN> segments;
  {
    TGprGuard<TOblBufer*> target(Gpr().TekStructur, &list);
    BuildSplain(2, TPColor{}, 1, -1, n.X, n.Y, 50, kind, false, true);
    for (int32_t i = 0; i < list.Count(); ++i)
      segments.push_back(static_cast<TLin*>(list.Items(i))->Tli);
  }
  for (auto _ : state) {
    list.AllClear();
    for (const LIN& l : segments)
      NewLin(&list, TPColor{}, 2, 0, 0, -1, l);
  }
  state.counters["segments"] = static_cast<double>(segments.size());
}
BENCHMARK(BM_Spline_Orv)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Spline_NewLin)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
