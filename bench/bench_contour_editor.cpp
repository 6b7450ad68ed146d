// The searches the contour editor runs on every mouse move, beside the same
// searches without the bounds filter of the intersection step, in one run.
//
//   BM_EditorMove_Orv    one move: the element at the cursor and the 2D
//                        binding-point search (ends and middles, then
//                        intersections of the elements whose bounds overlap
//                        the square of the best distance around the cursor)
//   BM_EditorMove_Plain  the same move intersecting all element pairs
//
// The contour is a closed polygon of n sides of 10 mm with one auxiliary
// line across it; the cursor lies 1 mm off a vertex, the capture radius is
// 3 mm (6 pixels at half a millimetre). Both sides find the same point
// (checked before timing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "BenchRun.h"
#include "contour/ContourEditor.h"

using namespace orv;

namespace {

struct TScene {
  T2DElemList Contour;
  T2DElemList Aux;
  T2DPoint Cursor;
};

void MakeScene(TScene& s, int64_t n) {
  const double r = 10 / (2 * std::sin(std::numbers::pi / double(n)));
  auto vertex = [&](int64_t k) {
    const double a = 2 * std::numbers::pi * double(k % n) / double(n);
    return T2DPoint{r * std::cos(a), r * std::sin(a)};
  };
  for (int64_t k = 0; k < n; ++k)
    s.Contour.AddLine(vertex(k), vertex(k + 1));
  const T2DPoint v = vertex(n / 3);
  auto* aux = new TAuxLine(v, {v.x + 1, v.y + 0.5});
  aux->MakeAux();
  s.Aux.Add(aux);
  s.Cursor = {v.x + 0.6, v.y + 0.8};
}

struct TResult {
  const T2DElement* Elem = nullptr;
  T2DPoint Pos;
  bool Found = false;
};

TResult OneMove(const TScene& s, bool filter) {
  TResult r;
  r.Elem = FindContourElementAt(s.Contour, s.Aux, s.Cursor, 5);
  TContourSnapSources src;
  src.Contour = &s.Contour;
  src.Aux = &s.Aux;
  src.Types = BindPointBit(bptMiddle) | BindPointBit(bptIntersection);
  double d = 3;
  TBindPointType kind = bptEnd;
  r.Found = FindContourBindingPoint2D(src, s.Cursor, d, r.Pos, kind, filter);
  return r;
}

void Check(const TScene& s) {
  const TResult a = OneMove(s, true), b = OneMove(s, false);
  if (a.Elem != b.Elem || a.Found != b.Found || !(a.Pos == b.Pos) || !a.Found)
    throw std::runtime_error("the two searches differ");
}

void BM_EditorMove_Orv(benchmark::State& state) {
  TScene s;
  MakeScene(s, state.range(0));
  Check(s);
  for (auto _ : state)
    benchmark::DoNotOptimize(OneMove(s, true));
  state.SetComplexityN(state.range(0));
}

void BM_EditorMove_Plain(benchmark::State& state) {
  TScene s;
  MakeScene(s, state.range(0));
  Check(s);
  for (auto _ : state)
    benchmark::DoNotOptimize(OneMove(s, false));
  state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_EditorMove_Orv)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_EditorMove_Plain)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorMove_Plain)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(orv::bench::BenchIterations(2));

BENCHMARK_MAIN();
