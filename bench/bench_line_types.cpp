// Changing the line type of the selected lines of a layer, at 10,000 and
// 100,000 lines, in the same run:
//
//   BM_LineTypes_Orv      ChangeLineTypeSelected to the auxiliary type 0:
//                         every line copied into layer 0 and taken out of
//                         its layer into the run's undo record
//   BM_LineTypes_InPlace  the same call to type 2: every line changed in
//                         place, its earlier state saved for undo
//
// Both sides start from the same freshly filled, selected layer (filling
// is not timed) and end with the count checked: layer 0 holding every line
// and layer 1 empty, or layer 1 holding every line of type 2. The time per
// line of the first side should stay flat from 10,000 to 100,000 (the
// lines leave their layer in one pass).
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "commands2d/Commands2DStartup.h"
#include "commands2d/KomLineTypeChange.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"

using namespace orv;

namespace {

struct TScene {
  TScene() {
    static bool started = [] {
      StartUpCommands2D();
      return true;
    }();
    (void)started;
    Gpr().Reset();
    InitTypebuf();
    Gpr().NeRisovat = true;
    Doc = NewOknObl();
    CommandState2D().Current = std::make_unique<TcmEditChangeLineTypeSelected>(cmEditChangeLineTypeSelected, nullptr);
  }
  ~TScene() {
    CommandState2D().Current.reset();
    Doc.reset();
    Gpr().Reset();
  }
  TOblBufer* Layer(int32_t i) { return Gpr().TablSloev[i]; }
  void Prepare(int64_t n, int32_t type) {
    Doc->OblOtkat.ClearO(&Doc->OblVozwrat, true);
    Layer(0)->AllClear();
    TOblBufer* l = Layer(1);
    l->AllClear();
    for (int64_t i = 0; i < n; ++i) {
      const double y = static_cast<double>(i);
      NewLin(l, TPColor{0x0000FF, false}, 1, 0, 0, -1, LIN{0, y, 10, y});
      l->Last()->jrk = true;
    }
    auto& c = static_cast<TcmEditChangeLineTypeSelected&>(*CommandState2D().Current);
    c.CmdFinish = false;
    c.LineTypeParams = {type, 0x00AA00, 0};
  }
  std::unique_ptr<TOblOkn> Doc;
};

void Run(benchmark::State& state, int32_t type) {
  TScene scene;
  const int64_t n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    scene.Prepare(n, type);
    state.ResumeTiming();
    ChangeLineTypeSelected();
    state.PauseTiming();
    const int64_t in0 = scene.Layer(0)->Count(), in1 = scene.Layer(1)->Count();
    if (type == 0 ? (in0 != n || in1 != 0) : (in0 != 0 || in1 != n || scene.Layer(1)->Items(0)->tipl != 2))
      throw std::runtime_error("wrong result");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_LineTypes_Orv(benchmark::State& state) {
  Run(state, 0);
}
BENCHMARK(BM_LineTypes_Orv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LineTypes_InPlace(benchmark::State& state) {
  Run(state, 2);
}
BENCHMARK(BM_LineTypes_InPlace)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
