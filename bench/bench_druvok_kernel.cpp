// The print kernel's hot path: a segment converted to pixels and clipped to
// the window, over a million random segments, beside a loop that only
// multiplies and adds the same coordinates (the least any transform costs).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "druvok/DrvGlobals.h"

using namespace orv::druvok;

namespace {

constexpr int N = 1000000;

struct TGen {
  uint32_t seed = 12345;
  double Next() {
    seed = seed * 134775813u + 1;
    return double(seed) / 4294967296.0;
  }
};

const std::vector<LIN>& Segments() {
  static const std::vector<LIN> segs = [] {
    std::vector<LIN> v(N);
    TGen g;
    // Segments over a field three times the window, so that some are inside,
    // some cross it and some miss it.
    for (LIN& s : v)
      s = {g.Next() * 300 - 100, g.Next() * 300 - 100, g.Next() * 300 - 100, g.Next() * 300 - 100};
    return v;
  }();
  return segs;
}

void SetUpWindow() {
  ResetDrvState();
  TDrvState& g = Drv();
  g.PixMMX = g.PixMMY = 96 / 25.4;
  g.KFokno = 1.5;
  g.TekMstb = 0.5;
  g.Xokno = 3;
  g.Yokno = 4;
  g.OknoH1 = 599;
  g.OknoMin = {0, 0};
  g.OknoMax = {100, 100};
}

void BM_TransformClip_Orv(benchmark::State& state) {
  SetUpWindow();
  const auto& segs = Segments();
  const Pnt mn = Drv().OknoMin, mx = Drv().OknoMax;
  for (auto _ : state) {
    int64_t sum = 0;
    for (const LIN& s : segs) {
      Pnt a{s.xl1, s.yl1}, b{s.xl2, s.yl2};
      bool visible = false;
      ClipSegmentToRect(mn, mx, a, b, visible);
      if (!visible) continue;
      TPixel p = ModelToScreen(a.xp, a.yp), q = ModelToScreen(b.xp, b.yp);
      sum += p.x + p.y + q.x + q.y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_TransformClip_MulAdd(benchmark::State& state) {
  SetUpWindow();
  const auto& segs = Segments();
  const TDrvState& g = Drv();
  const double kx = g.TekMstb * g.UnitFactor * g.KFokno * g.PixMMX;
  const double ky = g.TekMstb * g.UnitFactor * g.KFokno * g.PixMMY;
  const double x0 = g.Xokno, y0 = g.Yokno, h = g.OknoH1;
  for (auto _ : state) {
    double sum = 0;
    for (const LIN& s : segs)
      sum += (s.xl1 - x0) * kx + h - (s.yl1 - y0) * ky + (s.xl2 - x0) * kx + h - (s.yl2 - y0) * ky;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * N);
}

} // namespace

BENCHMARK(BM_TransformClip_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformClip_MulAdd)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
