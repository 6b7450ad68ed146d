// Text lines of the print kernel against plain line elements, same run:
//   BM_TextLines_Orv      DrawText of 10,000 lines of 40 characters with a
//                         fraction and a roughness sign, into the scratch
//                         buffer (the caller's copy left out)
//   BM_TextLines_AddLine  as many line elements as those text lines give,
//                         added to a buffer with AddLine
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvText.h"
#include "druvok/OblBufer.h"

using namespace orv::druvok;

namespace {

constexpr int kLines = 10000;

const std::string& Line() {
  static const std::string s = "Panel 18 x!1;2! side&3Ra 1.6&  edge 0.4 mm";
  return s;
}

void BM_TextLines_Orv(benchmark::State& state) {
  if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
  for (auto _ : state) {
    int64_t n = 0;
    for (int i = 0; i < kLines; ++i) {
      DrawText(1, 0, 75, Line(), {0, double(i) * 8}, 1, 5, 0);
      n += Drv().ScratchBufer->Count();
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_TextLines_Orv)->Unit(benchmark::kMillisecond);

void BM_TextLines_AddLine(benchmark::State& state) {
  if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
  DrawText(1, 0, 75, Line(), {0, 0}, 1, 5, 0);
  const int perLine = std::max(1, static_cast<int>(Drv().ScratchBufer->Count()));
  for (auto _ : state) {
    TOblBufer b;
    for (int i = 0; i < kLines * perLine; ++i)
      b.AddLine(TPColor{}, 2, 0, 0, 0, {0, double(i), 40, double(i)});
    benchmark::DoNotOptimize(b.Count());
  }
}
BENCHMARK(BM_TextLines_AddLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
