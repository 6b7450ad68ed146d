// Deleting a whole layer into an undo record and taking it back, beside
// freeing the same layer, in the same run, at 10,000 and 100,000 elements.
//
//   BM_DeleteAndUndo_Orv    AllDelet with an open record (every element
//                           handed to the record), then Get (every element
//                           put back at its index, one redo record each)
//   BM_DeleteAndUndo_Clear  AllClear of the same layer (every element freed)
//
// Both sides start from the same freshly filled layer (filling is not
// timed) and end with the same count checked: the layer full again after
// Get, empty after AllClear. The time per element of the first side should
// stay flat from 10,000 to 100,000 (no removal or insertion at the front of
// the list one element at a time).
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"

using namespace orv;

namespace {

class TBenchEl : public TElement {
public:
  explicit TBenchEl(double x) : TElement(KindLin, TPColor{}, 1, 0, 0, 0), X(x) {}
  void Copy(std::unique_ptr<TElement>& p1) const override {
    p1 = std::make_unique<TBenchEl>(X);
    TElement::Copy(p1);
  }
  double X;
};

void Fill(TOblBufer& layer, int64_t n) {
  for (int64_t i = 0; i < n; ++i)
    layer.Add(std::make_unique<TBenchEl>(static_cast<double>(i)));
}

struct TScene {
  TScene() {
    Gpr().Reset();
    InitTypebuf();
    Gpr().NeRisovat = true;
    Doc = NewOknObl();
  }
  ~TScene() {
    Doc.reset();
    Gpr().Reset();
  }
  std::unique_ptr<TOblOkn> Doc;
};

void BM_DeleteAndUndo_Orv(benchmark::State& state) {
  TScene scene;
  TOblBufer* layer = scene.Doc->TekBufer();
  int64_t n = state.range(0);
  Fill(*layer, n);
  for (auto _ : state) {
    TOtkat& undo = scene.Doc->OblOtkat;
    undo.Open();
    layer->AllDelet();
    undo.SetAdres(-1, -1, layer);
    undo.Get();
    if (layer->Count() != n) throw std::runtime_error("undo lost elements");
    state.PauseTiming();
    scene.Doc->OblVozwrat.ClearO(nullptr, true);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_DeleteAndUndo_Clear(benchmark::State& state) {
  TScene scene;
  TOblBufer* layer = scene.Doc->TekBufer();
  int64_t n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    Fill(*layer, n);
    state.ResumeTiming();
    layer->AllClear();
    if (layer->Count() != 0) throw std::runtime_error("clear left elements");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_DeleteAndUndo_Orv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAndUndo_Clear)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
