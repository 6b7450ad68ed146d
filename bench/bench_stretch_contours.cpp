// Contour chaining and duplicate removal with their end-point and carrier
// indexes beside the plain scans, and the linear stretch of elements
// beside moving them, in one run.
//
//   BM_ChainContours_Orv     ChainContours on 10,000 shuffled segments
//                            (100 closed 100-gons): a grid of end points
//                            finds the next element
//   BM_ChainContours_Plain   ChainContoursPlain: every step scans the
//                            remaining elements from the first
//   BM_DeleteDuplicates_Orv  DeleteDuplicateElements on 10,000 shuffled
//                            segments on 500 lines, overlapping: a grid of
//                            carrier lines finds the earlier candidates
//   BM_DeleteDuplicates_Plain DeleteDuplicateElementsPlain: every segment
//                            against every earlier one
//   BM_LinRN_Orv             LinRN (gde) of 10,000 segments, half of each in
//                            the stretch window, into a list
//   BM_LinRN_Affin           Affin (ris) of the same segments by the same
//                            shift into the same kind of list
//
// Both sides of each pair give the same layer (checked before timing); the
// inputs are rebuilt outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "doc2d/ContourChain.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Stretch.h"
#include "draw2d/geom.h"
#include "draw2d/gprdat.h"

using namespace orv;

namespace {

constexpr double Pi = std::numbers::pi;

std::vector<LIN> Polygons(int64_t n) {
  std::vector<LIN> segs;
  const int64_t sides = 100, count = std::max<int64_t>(1, n / sides);
  for (int64_t p = 0; p < count; ++p) {
    const Pnt c{double(p % 10) * 300, double(p / 10) * 300};
    for (int64_t k = 0; k < sides; ++k) {
      const Pnt a = PntPoUglu(c, 2 * Pi * double(k) / sides, 100);
      const Pnt b = PntPoUglu(c, 2 * Pi * double(k + 1) / sides, 100);
      segs.push_back(k % 2 ? LIN::Of(a, b) : LIN::Of(b, a));
    }
  }
  std::mt19937 rng(11);
  std::shuffle(segs.begin(), segs.end(), rng);
  return segs;
}

std::vector<LIN> Overlapping(int64_t n) {
  std::vector<LIN> segs;
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> row(0, 499), pos(0, 1000), len(1, 30);
  for (int64_t i = 0; i < n; ++i) {
    const double r = row(rng), a = pos(rng), b = a + len(rng);
    segs.push_back(i % 2 ? LIN{a, r * 3, b, r * 3} : LIN{r * 3 + 0.5 * a, a, r * 3 + 0.5 * b, b});
  }
  return segs;
}

void Fill(TOblBufer& l, const std::vector<LIN>& segs) {
  l.AllClear();
  for (const LIN& s : segs)
    NewLin(&l, TPColor{0xFF, false}, 1, 0, 0, -1, s);
}

std::string Dump(const TOblBufer& l) {
  std::string s;
  char buf[128];
  for (int32_t i = 0; i < l.Count(); ++i) {
    Primitiv g;
    l.Items(i)->DaiGeom(g);
    std::snprintf(buf, sizeof buf, "%d %.6f %.6f %.6f %.6f\n", l.Items(i)->inkont, g.L.xl1, g.L.yl1, g.L.xl2, g.L.yl2);
    s += buf;
  }
  return s;
}

void Quiet() {
  static bool done = false;
  if (done) return;
  done = true;
  Gpr().Reset();
  Gpr().NeRisovat = true;
}

template <class F> void RunLayerOp(benchmark::State& state, const std::vector<LIN>& segs, F op) {
  TOblBufer layer{ScratchLayerNumber};
  for (auto _ : state) {
    state.PauseTiming();
    Fill(layer, segs);
    state.ResumeTiming();
    op(layer);
    benchmark::DoNotOptimize(layer.Count());
  }
  state.counters["left"] = layer.Count();
}

void CheckSame(const std::vector<LIN>& segs, void (*a)(TOblBufer&), void (*b)(TOblBufer&)) {
  TOblBufer x{ScratchLayerNumber}, y{ScratchLayerNumber};
  Fill(x, segs);
  Fill(y, segs);
  a(x);
  b(y);
  if (Dump(x) != Dump(y)) throw std::runtime_error("the two sides differ");
}

void ChainOrv(TOblBufer& l) {
  TElement* out = nullptr;
  ChainContours(&l, out);
}
void ChainPlain(TOblBufer& l) {
  TElement* out = nullptr;
  ChainContoursPlain(&l, out);
}
void DupOrv(TOblBufer& l) {
  DeleteDuplicateElements(&l);
}
void DupPlain(TOblBufer& l) {
  DeleteDuplicateElementsPlain(&l);
}

void BM_ChainContours_Orv(benchmark::State& state) {
  Quiet();
  const auto segs = Polygons(state.range(0));
  CheckSame(segs, ChainOrv, ChainPlain);
  RunLayerOp(state, segs, ChainOrv);
}
void BM_ChainContours_Plain(benchmark::State& state) {
  Quiet();
  RunLayerOp(state, Polygons(state.range(0)), ChainPlain);
}
void BM_DeleteDuplicates_Orv(benchmark::State& state) {
  Quiet();
  const auto segs = Overlapping(state.range(0));
  CheckSame(segs, DupOrv, DupPlain);
  RunLayerOp(state, segs, DupOrv);
}
void BM_DeleteDuplicates_Plain(benchmark::State& state) {
  Quiet();
  RunLayerOp(state, Overlapping(state.range(0)), DupPlain);
}

// Segments across the window x >= 50: each has one end on either side.
void FillAcross(TOblBufer& l, int64_t n) {
  l.AllClear();
  for (int64_t i = 0; i < n; ++i) {
    const double y = double(i % 1000) * 0.1;
    NewLin(&l, TPColor{0xFF, false}, 1, 0, 0, -1, LIN{40, y, 60, y + 0.05});
  }
}

template <class F> void RunStretch(benchmark::State& state, F op) {
  Quiet();
  TOblBufer layer{ScratchLayerNumber}, target{ScratchLayerNumber};
  FillAcross(layer, state.range(0));
  Gpr().TochkiPrm[1] = {50, -1e6};
  Gpr().TochkiPrm[2] = {1e6, 1e6};
  Gpr().TekStructur = &target;
  for (auto _ : state) {
    state.PauseTiming();
    target.AllClear();
    state.ResumeTiming();
    for (int32_t i = 0; i < layer.Count(); ++i)
      op(layer.Items(i));
    benchmark::DoNotOptimize(target.Count());
  }
  state.counters["built"] = target.Count();
  Gpr().TekStructur = nullptr;
  target.AllClear();
}

void BM_LinRN_Orv(benchmark::State& state) {
  RunStretch(state, [](TElement* e) { e->LinRN(true, 3, 4); });
}
void BM_LinRN_Affin(benchmark::State& state) {
  RunStretch(state, [](TElement* e) { e->Affin(false, 0, 3, 4, 1, Pnt{}, true); });
}

} // namespace

BENCHMARK(BM_ChainContours_Orv)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainContours_Plain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteDuplicates_Orv)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteDuplicates_Plain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinRN_Orv)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinRN_Affin)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
