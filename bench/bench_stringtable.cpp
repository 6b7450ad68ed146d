// Drawing a string table beside emitting its raw cell edges, in one run.
//
//   BM_Table_Orv        TStringTableMerged::Draw of an n x 12 table of
//                       empty cells: columns fitted, the 4 x 12 x n cell
//                       edges fused by the line optimiser, one line element
//                       per grid line
//   BM_Table_RawEdges   the same 4 x 12 x n cell edges, unfused, each made
//                       a line element of line type 2 (the floor: no fit, no
//                       fusing, four times the elements)
//   BM_TextTable_Orv    Draw of the same table with a short text in every
//                       cell (fitting and one text element per cell on top)
//   BM_TextTable_RawElements the raw edges again and one text element per
//                       cell at a fixed place (no measuring, no fit), as its
//                       baseline
//
// n runs 100, 200, 400 (400 x 12: 19,200 edges). Both sides draw into a
// buffer of their own, emptied outside the timing, with painting off.
// Before timing, the fused grid must hold n + 1 + 13 lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/OrvParams.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/VectorFont.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Classes.StringTables.h"

using namespace orv;

namespace {

constexpr int32_t Cols = 12;

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  StartUpDoc2D();
  static TOvParams params("", false);
  SetOvParams(&params);
  FontList().ReloadFrom("");
  TGprDat& g = Gpr();
  g.TekMstb = 1;
  g.ParRazRis.VysTxt = 2.5;
  g.NeRisovat = true;
}

std::unique_ptr<TStringTableMerged> MakeTable(int32_t rows, bool texts) {
  auto t = std::make_unique<TStringTableMerged>(Cols, rows);
  if (texts)
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < Cols; ++c)
        t->SetCells(c, r, std::to_string(r * Cols + c));
  return t;
}

void CheckGrid(int32_t rows) {
  auto t = MakeTable(rows, false);
  t->Draw();
  if (t->DrBufer()->Count() != rows + 1 + Cols + 1) {
    std::fprintf(stderr, "grid of %d rows: %d lines\n", rows, t->DrBufer()->Count());
    std::abort();
  }
}

void DrawTable(benchmark::State& state, bool texts) {
  Prepare();
  const auto rows = static_cast<int32_t>(state.range(0));
  CheckGrid(rows);
  auto t = MakeTable(rows, texts);
  for (auto _ : state) {
    t->Draw();
    state.PauseTiming();
    t->DrBufer()->AllClear();
    t->SetDefaultCellSize(5);
    state.ResumeTiming();
  }
  state.SetComplexityN(rows);
}

void RawEdges(benchmark::State& state, bool texts) {
  Prepare();
  const auto rows = static_cast<int32_t>(state.range(0));
  TOblBufer layer(1);
  const double w = 5, h = 5;
  const TPColor color = Gpr().TablColor[2];
  for (auto _ : state) {
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < Cols; ++c) {
        const double left = c * w, right = left + w, top = -r * h, bottom = top - h;
        NewLin(&layer, color, 2, 0, 0, -1, LIN{left, top, right, top});
        NewLin(&layer, color, 2, 0, 0, -1, LIN{right, top, right, bottom});
        NewLin(&layer, color, 2, 0, 0, -1, LIN{right, bottom, left, bottom});
        NewLin(&layer, color, 2, 0, 0, -1, LIN{left, bottom, left, top});
        if (texts)
          NewTextEl(&layer, color, 90, 0, 2.5, 1, 0, 0, Pnt{left + 2, bottom + 1}, std::to_string(r * Cols + c));
      }
    state.PauseTiming();
    layer.AllClear();
    state.ResumeTiming();
  }
  state.SetComplexityN(rows);
}

void BM_Table_Orv(benchmark::State& state) {
  DrawTable(state, false);
}
void BM_Table_RawEdges(benchmark::State& state) {
  RawEdges(state, false);
}
void BM_TextTable_Orv(benchmark::State& state) {
  DrawTable(state, true);
}
void BM_TextTable_RawElements(benchmark::State& state) {
  RawEdges(state, true);
}

} // namespace

BENCHMARK(BM_Table_Orv)->RangeMultiplier(2)->Range(100, 400)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Table_RawEdges)->RangeMultiplier(2)->Range(100, 400)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TextTable_Orv)->RangeMultiplier(2)->Range(100, 400)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TextTable_RawElements)->RangeMultiplier(2)->Range(100, 400)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_MAIN();
