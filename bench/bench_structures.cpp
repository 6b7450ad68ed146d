// Moving a block of lines as one element, beside moving the same lines one
// by one, in the same run.
//
//   BM_BlockAffin_Orv    a block of n segments: TBlock::Affin with ris
//                        builds the turned and moved copy of the block
//                        (every member through TLin::Affin) into the list
//                        under construction
//   BM_BlockAffin_Lines  the same n segments in a layer: each one's
//                        TLin::Affin with ris into the same kind of list
//
// Both sides make the same n segments (checked before timing); the list is
// emptied outside the timing. The first side should take at most 1.3 times
// the second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

#include "draw2d/Typebuf.Structures.h"
#include "draw2d/gprdat.h"

using namespace orv;

namespace {

constexpr double Fi = 0.3, Dx = 5, Dy = 7;

void FillLines(TOblBufer* into, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    const double x = double(i % 100), y = double(i / 100);
    NewLin(into, TPColor{0xFF, false}, 1, 0, 0, -1, LIN{x, y, x + 0.5, y + 0.25});
  }
}

LIN SegmentOf(const TElement* e) {
  Primitiv g;
  e->DaiGeom(g);
  return g.L;
}

struct TScene {
  TOblBufer Layer{1};
  TOblBufer Lines{1};
  TOblBufer Target{2};
  TBlock* Block = nullptr;

  explicit TScene(int64_t n) {
    Gpr().Reset();
    Gpr().NeRisovat = true;
    Block = NewBlock(&Layer, "Б", false);
    FillLines(Gpr().TekStructur, n);
    FillLines(&Lines, n);
    Gpr().TekStructur = &Target;
  }
  ~TScene() {
    Target.AllClear();
    Gpr().Reset();
  }
  void MoveBlock() { Block->Affin(false, Fi, Dx, Dy, 1, Gpr().NulPnt, true); }
  void MoveLines() {
    for (int32_t i = 0; i < Lines.Count(); ++i)
      Lines.Items(i)->Affin(false, Fi, Dx, Dy, 1, Gpr().NulPnt, true);
  }
  // Both sides build the same segments.
  void Check(int64_t n) {
    MoveBlock();
    TOblBufer* copy = Target.First()->InnerLayer();
    MoveLines();
    if (Target.Count() != n + 1 || copy->Count() != n) throw std::runtime_error("the sides differ in count");
    for (int32_t i = 0; i < copy->Count(); ++i) {
      LIN a = SegmentOf(copy->Items(i)), b = SegmentOf(Target.Items(i + 1));
      if (a.xl1 != b.xl1 || a.yl2 != b.yl2) throw std::runtime_error("the sides differ in geometry");
    }
    Target.AllClear();
  }
};

void BM_BlockAffin_Orv(benchmark::State& state) {
  TScene scene(state.range(0));
  scene.Check(state.range(0));
  for (auto _ : state) {
    scene.MoveBlock();
    state.PauseTiming();
    scene.Target.AllClear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BlockAffin_Lines(benchmark::State& state) {
  TScene scene(state.range(0));
  for (auto _ : state) {
    scene.MoveLines();
    state.PauseTiming();
    scene.Target.AllClear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_BlockAffin_Orv)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlockAffin_Lines)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
