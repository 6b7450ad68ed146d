// The approach of the drawers aligner (MoveItemOffset with MaxApproximate)
// beside one plain nested scan of all pairs of element boxes, in the same
// run.
//
//   BM_AlignerApproach_Orv         alLeft with approach: the element boxes
//                                  of both drawers, the index over the
//                                  source's, nine coarse trials and nine
//                                  bisections (18 collision tests)
//   BM_AlignerApproach_NestedScan  one test of every source box against
//                                  every moved box (the boxes given)
//
// Two drawers of n element boxes (diagonal segments) in interleaved rows
// that never meet, so every trial runs to its end and the item slides over
// the whole range. Goal at 2,000 boxes each: the aligner at most the time
// of that one scan.
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

#include "doc2d/Doc2DStartup.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "drawgen/Drawings.AlignViews.h"

using namespace orv;

namespace {

struct TPair {
  TCustomItemDrawer Src, Item;

  explicit TPair(int64_t n) {
    StartUpDoc2D();
    Gpr().Reset();
    if (!Gpr().WydBufer) InitTypebuf();
    Gpr().NeRisovat = true;
    Gpr().TekMstb = 1;
    // Rows of 40 boxes 8 x 1; the source's rows at y = 4j, the item's at
    // 4j + 2: never an overlap on y.
    for (int64_t i = 0; i < n; ++i) {
      const double x = double(i % 40) * 10, y = double(i / 40) * 4;
      NewLin(Src.DrBufer(), TPColor{0, true}, 1, 0, 0, -1, LIN{x, y, x + 8, y + 1});
      NewLin(Item.DrBufer(), TPColor{0, true}, 1, 0, 0, -1, LIN{x, y + 2, x + 8, y + 3});
    }
  }
};

bool NestedScan(const std::vector<TBoundRect2P>& a, const std::vector<TBoundRect2P>& b, const Pnt& shift) {
  for (const TBoundRect2P& r : a)
    for (const TBoundRect2P& q : b)
      if (r.Intersect({q.BottomLeft + shift, q.TopRight + shift})) return true;
  return false;
}

void BM_AlignerApproach_Orv(benchmark::State& state) {
  TPair p(state.range(0));
  // The item ends on the source's left edge shifted back by the offset:
  // the whole range was free.
  const Pnt d = TDrawersAligner::MoveItemOffset(p.Src, p.Item, alLeft, 4, 0, true);
  if (std::abs(d.xp - 4) > 1e-9 || d.yp != 0) throw std::runtime_error("unexpected approach");
  for (auto _ : state)
    benchmark::DoNotOptimize(TDrawersAligner::MoveItemOffset(p.Src, p.Item, alLeft, 4, 0, true));
}

void BM_AlignerApproach_NestedScan(benchmark::State& state) {
  TPair p(state.range(0));
  p.Src.CalcObjectsRects();
  p.Item.CalcObjectsRects();
  const std::vector<TBoundRect2P>& a = p.Src.ObjectsRects();
  const std::vector<TBoundRect2P>& b = p.Item.ObjectsRects();
  if (NestedScan(a, b, {0, 0})) throw std::runtime_error("the rows meet");
  for (auto _ : state)
    benchmark::DoNotOptimize(NestedScan(a, b, {0, 0}));
}

BENCHMARK(BM_AlignerApproach_Orv)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlignerApproach_NestedScan)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
