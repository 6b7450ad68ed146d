// The paste of a sheet into a drawing beside the plain read of the same
// sheet, in the same run.
//
//   BM_SheetPaste_Orv      OpenLDW: the sheet read into a temporary
//                          document, its four views gathered into the
//                          selection buffer, each brought to the drawing's
//                          scale, the active document restored
//   BM_SheetPaste_ReadLDW  TRWFiles::ReadLDWFromFile of the same file into
//                          a fresh document
//
// The sheet holds 100,000 lines and circles in four views at the scales 1,
// 2, 4 and 1. Both sides read the same file (checked: the paste gathers as
// many elements as the read made). The paste should take at most 1.5 times
// the read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "commands2d/Commands2DStartup.h"
#include "commands2d/KomFragment.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

using namespace orv;

namespace {

constexpr int32_t kElements = 100000;
constexpr int32_t kViews = 4;

int32_t CountElements(const TOblOkn& doc) {
  int32_t n = 0;
  for (int32_t v = 1; v < doc.Count(); ++v)
    for (int32_t l = 1; l < doc.Items(v)->Count(); ++l)
      n += doc.Items(v)->Items(l)->Count();
  return n;
}

struct TScene {
  TScene() {
    StartUpCommands2D();
    Gpr().Reset();
    InitTypebuf();
    Gpr().NeRisovat = true;
    Gpr().NetSoobsh = true;
    File = (std::filesystem::temp_directory_path() / "orv_bench_paste.ldw").string();
    {
      std::unique_ptr<TOblOkn> sheet = NewOknObl();
      const double scales[kViews] = {1, 2, 4, 1};
      sheet->Items(1)->MstbW = scales[0];
      for (int32_t v = 1; v < kViews; ++v)
        sheet->AddWid(scales[v])->MstbW = scales[v];
      for (int32_t i = 0; i < kElements; ++i) {
        TOblBufer* l = sheet->Items(1 + i % kViews)->Items(1);
        const double x = i % 1000, y = i / 1000;
        if (i % 4 == 3)
          NewOkr(l, TPColor{0xFF, false}, 2, -1, OKR{x, y, 0.4});
        else
          NewLin(l, TPColor{0xFF, false}, 1, 0, 0, -1, LIN{x, y, x + 0.5, y + 0.5});
      }
      TRWFiles::WriteOblToFile(sheet.get(), File, true);
    }
    Target = NewOknObl();
  }
  ~TScene() { std::filesystem::remove(File); }
  std::string File;
  std::unique_ptr<TOblOkn> Target;
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

void BM_SheetPaste_Orv(benchmark::State& state) {
  TScene& s = Scene();
  for (auto _ : state) {
    if (!OpenLDW(s.File)) throw std::runtime_error("the sheet was not pasted");
    if (Gpr().WydBufer->Count() != kElements) throw std::runtime_error("not every element was gathered");
    if (Gpr().TekOkn != s.Target.get()) throw std::runtime_error("the active document was not restored");
    state.PauseTiming();
    Gpr().WydBufer->AllClear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SheetPaste_Orv)->Unit(benchmark::kMillisecond);

void BM_SheetPaste_ReadLDW(benchmark::State& state) {
  TScene& s = Scene();
  for (auto _ : state) {
    std::unique_ptr<TOblOkn> doc = NewOknObl();
    if (!TRWFiles::ReadLDWFromFile(s.File, doc.get())) throw std::runtime_error("the sheet was not read");
    if (CountElements(*doc) != kElements) throw std::runtime_error("the read lost elements");
    state.PauseTiming();
    doc.reset();
    s.Target->Activate();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SheetPaste_ReadLDW)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
