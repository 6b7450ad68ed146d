// Hit-testing a drawing sheet with the spatial index of its layer, beside
// the same calls with the index switched off (the plain scan), in the same
// run.
//
//   BM_ElementAtPoint_*      FindElementAtPoint with {0, 33}
//   BM_SnapPoint_*           FindSnapPoint (ends and midpoints)
//   BM_IntersectionPoint_*   FindIntersectionPoint over the document
//   *_Orv                    the index on; *_Linear the index off
//   BM_EditPick_Orv          one element moved in place, then one pick
//   BM_Rebuild_Orv           the whole layer moved (a mass change), then
//                            one pick: the bulk load of the index
//
// The sheet of n elements: segments, arcs, circles and text lines spread
// evenly, and n / 100 blocks of ten segments. Each iteration is one pick
// of 1,000 fixed points in turn. Both sides give the same records (checked
// before timing). Goals: at 100,000 elements the index at least 50 times
// faster than the scan, at 100 at most 1.2 times slower; an edit and a
// pick at most 3 indexed picks; a rebuild at most 10 scan picks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "doc2d/Doc2DStartup.h"
#include "doc2d/Search2D.h"
#include "doc2d/VectorFont.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"

using namespace orv;

namespace {

struct TSheet {
  std::unique_ptr<TOblOkn> Okn;
  TOblBufer* Layer = nullptr;
  std::vector<Pnt> Picks;
  size_t Next = 0;

  explicit TSheet(int64_t n) {
    StartUpDoc2D();
    Gpr().Reset();
    Gpr().NeRisovat = true;
    Gpr().EsOrto = false;
    Okn = std::make_unique<TOblOkn>("", 1);
    Layer = Gpr().TablSloev[Gpr().TekSloy];
    std::mt19937 rng(12345);
    const double side = std::sqrt(double(n)) * 10;
    std::uniform_real_distribution<double> at(0, side), small(0.5, 8);
    const TPColor c{0, false};
    const int64_t blocks = n / 100;
    const int64_t plain = n - blocks * 10;
    for (int64_t i = 0; i < plain; ++i) {
      const double x = at(rng), y = at(rng), s = small(rng);
      switch (i % 20) {
      case 0:
      case 1:
      case 2: {
        DUGA d;
        d.ORN = 1;
        d.SetPl3({x, y}), d.SetPl1({x + s, y}), d.SetPl2({x, y + s});
        NewDug(Layer, c, 1, 0, 0, -1, d);
        break;
      }
      case 3:
      case 4: NewOkr(Layer, c, 1, -1, OKR{x, y, s}); break;
      case 5: NewTextEl(Layer, c, 75, 0, 3.5, 1, 0, 0, {x, y}, "Деталь 12"); break;
      default: NewLin(Layer, c, 1, 0, 0, -1, LIN{x, y, x + s * std::cos(double(i)), y + s * std::sin(double(i))});
      }
    }
    for (int64_t b = 0; b < blocks; ++b) {
      const double x = at(rng), y = at(rng);
      NewBlock(Layer, "Б", false);
      TOblBufer* inner = Gpr().TekStructur;
      for (int k = 0; k < 10; ++k)
        NewLin(inner, c, 1, 0, 0, -1, LIN{x + k, y, x + k, y + 5});
    }
    for (int i = 0; i < 1000; ++i)
      Picks.push_back({at(rng), at(rng)});
  }
  ~TSheet() {
    SetSpatialIndexEnabled(true);
    Okn.reset();
    Gpr().Reset();
  }
  const Pnt& Pick() {
    const Pnt& p = Picks[Next];
    Next = (Next + 1) % Picks.size();
    return p;
  }

  // The two sides give the same answers.
  void Check() {
    for (size_t i = 0; i < Picks.size(); i += 50) {
      Primitiv a, b;
      Pnt sa, sb, xa, xb;
      bool fa = false, fb = false;
      SetSpatialIndexEnabled(true);
      FindElementAtPoint({0, 33}, Picks[i], false, a);
      FindSnapPoint(Layer, Picks[i], sa, 1, true, true);
      FindIntersectionPoint(Picks[i], xa, fa);
      SetSpatialIndexEnabled(false);
      FindElementAtPoint({0, 33}, Picks[i], false, b);
      FindSnapPoint(Layer, Picks[i], sb, 1, true, true);
      FindIntersectionPoint(Picks[i], xb, fb);
      SetSpatialIndexEnabled(true);
      if (a.npr != b.npr || a.adres != b.adres || a.MIN != b.MIN || a.OblAdres != b.OblAdres)
        throw std::runtime_error("the element picks differ");
      if (sa.xp != sb.xp || sa.yp != sb.yp) throw std::runtime_error("the snap points differ");
      if (fa != fb || xa.xp != xb.xp || xa.yp != xb.yp) throw std::runtime_error("the crossings differ");
    }
  }
};

template <class F> void Run(benchmark::State& state, bool indexed, F pick) {
  TSheet sheet(state.range(0));
  sheet.Check();
  SetSpatialIndexEnabled(indexed);
  pick(sheet, sheet.Pick()); // builds the index outside the timing
  for (auto _ : state)
    pick(sheet, sheet.Pick());
  state.SetItemsProcessed(state.iterations());
}

void ElementAtPoint(TSheet&, const Pnt& p) {
  Primitiv lod;
  FindElementAtPoint({0, 33}, p, false, lod);
  benchmark::DoNotOptimize(lod.MIN);
}

void SnapPoint(TSheet& s, const Pnt& p) {
  Pnt res;
  benchmark::DoNotOptimize(FindSnapPoint(s.Layer, p, res, 1, true, true));
}

void IntersectionPoint(TSheet&, const Pnt& p) {
  Pnt res;
  bool found = false;
  FindIntersectionPoint(p, res, found);
  benchmark::DoNotOptimize(found);
}

void BM_ElementAtPoint_Orv(benchmark::State& state) {
  Run(state, true, ElementAtPoint);
}
void BM_ElementAtPoint_Linear(benchmark::State& state) {
  Run(state, false, ElementAtPoint);
}
void BM_SnapPoint_Orv(benchmark::State& state) {
  Run(state, true, SnapPoint);
}
void BM_SnapPoint_Linear(benchmark::State& state) {
  Run(state, false, SnapPoint);
}
void BM_IntersectionPoint_Orv(benchmark::State& state) {
  Run(state, true, IntersectionPoint);
}
void BM_IntersectionPoint_Linear(benchmark::State& state) {
  Run(state, false, IntersectionPoint);
}

// One element moved, then a pick (the index brought up to date first).
void EditPick(benchmark::State& state, bool indexed) {
  TSheet sheet(state.range(0));
  SetSpatialIndexEnabled(indexed);
  ElementAtPoint(sheet, sheet.Pick());
  double d = 0.25;
  int32_t i = 0;
  for (auto _ : state) {
    sheet.Layer->Items(i)->Sdwig(d, d);
    d = -d;
    i = (i + 7919) % sheet.Layer->Count();
    ElementAtPoint(sheet, sheet.Pick());
  }
  state.SetItemsProcessed(state.iterations());
}

// The whole layer moved, then a pick (the index built again).
void Rebuild(benchmark::State& state, bool indexed) {
  TSheet sheet(state.range(0));
  SetSpatialIndexEnabled(indexed);
  ElementAtPoint(sheet, sheet.Pick());
  double d = 0.25;
  for (auto _ : state) {
    sheet.Layer->MoveElements(d, d, false);
    d = -d;
    ElementAtPoint(sheet, sheet.Pick());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_EditPick_Orv(benchmark::State& state) {
  EditPick(state, true);
}
void BM_EditPick_Linear(benchmark::State& state) {
  EditPick(state, false);
}
void BM_Rebuild_Orv(benchmark::State& state) {
  Rebuild(state, true);
}
void BM_Rebuild_Linear(benchmark::State& state) {
  Rebuild(state, false);
}

} // namespace

BENCHMARK(BM_ElementAtPoint_Orv)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElementAtPoint_Linear)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPoint_Orv)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPoint_Linear)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntersectionPoint_Orv)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntersectionPoint_Linear)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditPick_Orv)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditPick_Linear)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rebuild_Orv)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rebuild_Linear)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
