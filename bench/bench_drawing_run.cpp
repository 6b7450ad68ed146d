// The assembly view of a drawing run (the front view of the model with its
// hidden lines, one block per body), spread and overlapping, beside the
// bare hidden-line model on the same bodies, same run:
//   BM_DrawingRun_Orv/n/o      TObjViewDrawer::Draw of n boxes of 100 mm:
//                              o = 0 in a square grid 130 mm apart, o = 1
//                              all at one place (bodies copied on top of
//                              each other)
//   BM_DrawingRun_HLModel/n/o  the hidden-line model alone on the same
//                              boxes under the same projection: load and
//                              HideLines
// Goals: the spread view grows at most linearly from 50 to 500 boxes, and
// the overlapping one takes at most 3 times the spread one.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "BenchHiddenLineScene.h"
#include "BenchRun.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Objects3D.Drawers.h"
#include "view3d/Startup.h"

using namespace orv;
using namespace orv::benchhl;

namespace {

TOvModelViewParams ViewParams() {
  TOvModelViewParams p;
  p.ViewStyle = 3;
  p.OptimizeLines = true;
  p.MakeObjectsBlocks = true;
  p.ShowGabaritSizes = false;
  return p;
}

// A tenth of the bodies when the test build only checks that it runs.
int Bodies(int64_t n) {
  return static_cast<int>(orv::bench::SmokeRun() ? n / 10 : n);
}

struct TScene {
  TScene(int n, bool overlapping) : Boxes(n, 100, overlapping ? 0 : 130) {
    for (TTriMesh* m : Boxes.Boxes)
      List.Add(m);
  }
  TBoxScene Boxes;
  TList3D List;
};

TScene& Scene(int n, bool overlapping) {
  static bool started = [] {
    StartUp();
    InitTypebuf();
    Gpr().NeRisovat = true;
    return true;
  }();
  (void)started;
  static std::map<std::pair<int, bool>, std::unique_ptr<TScene>> scenes;
  auto& s = scenes[{n, overlapping}];
  if (!s) s = std::make_unique<TScene>(n, overlapping);
  return *s;
}

void BM_DrawingRun_Orv(benchmark::State& state) {
  TScene& s = Scene(Bodies(state.range(0)), state.range(1) != 0);
  TObjViewDrawer d(avFront);
  d.SetParams(ViewParams());
  for (auto _ : state) {
    d.Draw(&s.Boxes.DS, s.List);
    benchmark::DoNotOptimize(d.DrBufer()->Count());
    state.PauseTiming();
    d.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DrawingRun_Orv)->Args({50, 0})->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMillisecond);

uint64_t Fingerprint(const THLModel& model) {
  uint64_t h = 1469598103934665603ull;
  auto add = [&](const THLLine& l) {
    for (const TVector3d* p : {&l.Pos1, &l.Pos2})
      for (double v : {p->x, p->y, p->z})
        h = (h ^ std::bit_cast<uint64_t>(v)) * 1099511628211ull;
  };
  for (int32_t i = 0; i < model.LineCount(); ++i)
    add(*model.Lines(i));
  for (int32_t i = 0; i < model.HiddenLineCount(); ++i)
    add(*model.HiddenLines(i));
  return h;
}

void BM_DrawingRun_HLModel(benchmark::State& state) {
  TScene& s = Scene(Bodies(state.range(0)), state.range(1) != 0);
  TObjViewDrawer probe(avFront);
  TList3D none;
  const TMatrix4 m = probe.Draw(&s.Boxes.DS, none);
  int64_t hidden = 0;
  uint64_t print = 0;
  for (auto _ : state) {
    THLModel model;
    model.SetTransformationMatrix(m);
    s.Boxes.Load(model);
    model.HideLines();
    hidden = model.HiddenLineCount();
    state.PauseTiming();
    print = Fingerprint(model);
    state.ResumeTiming();
  }
  state.counters["hidden"] = static_cast<double>(hidden);
  // The segments' ends bit for bit, in order (the same before and after a
  // change of the hiding).
  state.counters["fingerprint"] = static_cast<double>(print % 1000000007);
}
BENCHMARK(BM_DrawingRun_HLModel)->Args({50, 0})->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
