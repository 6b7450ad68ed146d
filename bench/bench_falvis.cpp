// The exchange document against the 3D document of the same model, both
// ways: a model of 500 built panels (with a few differently sized ones),
//   BM_FalvisSave_Orv   TFalvisDoc::ExportModel and the save into memory
//   BM_FalvisSave_B3d   the .b3d document's save of the model (TXBS3DFile)
//   BM_FalvisLoad_Orv   loading the exchange document and ImportModel
//   BM_FalvisLoad_B3d   loading the .b3d document and its objects
// Both sides write into one memory stream emptied before each round and read
// the objects back into an empty model of their own.
#include <benchmark/benchmark.h>

#include <string>

#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "korvanel/Falvis7Exporter.h"
#include "platform/Classes.h"
#include "view3d/FileFormatX3D.h"

using namespace orv;

namespace {

constexpr int kPanels = 500;

TDesigner3D& Source() {
  static TDesigner3D* ds = [] {
    RegisterPersistentClasses();
    auto* d = new TDesigner3D();
    for (int i = 0; i < kPanels; ++i) {
      TFurnPanel* p = TFurnPanel::CreateOwned(d->Model());
      p->SetName("Панель " + std::to_string(i));
      p->SetThickness(16);
      p->MakeRectangleContour(400 + (i % 7) * 50, 300 + (i % 5) * 40);
      p->Translate((i % 25) * 700.0, (i / 25) * 500.0, 0);
      if (i % 3 == 0) p->RotateInCurSys({1, 0, 0}, 1.5707963267948966);
    }
    d->Model()->Build();
    return d;
  }();
  return *ds;
}

void SaveFalvis(TMemoryStream& s) {
  TFalvisDoc doc(&Source());
  doc.ExportModel(Source().Model());
  s.Clear();
  doc.SaveToStream(s);
}

void SaveB3d(TMemoryStream& s) {
  TXBS3DFile file(&Source());
  file.WriteHeader();
  file.SaveList(Source().Model(), file.ModelNode());
  s.Clear();
  file.SaveToStream(s);
}

void BM_FalvisSave_Orv(benchmark::State& state) {
  Source(); // the model is made outside the timing
  TMemoryStream s;
  for (auto _ : state)
    SaveFalvis(s);
  state.counters["bytes"] = double(s.Size());
}

void BM_FalvisSave_B3d(benchmark::State& state) {
  Source();
  TMemoryStream s;
  for (auto _ : state)
    SaveB3d(s);
  state.counters["bytes"] = double(s.Size());
}

void BM_FalvisLoad_Orv(benchmark::State& state) {
  Source();
  TMemoryStream s;
  SaveFalvis(s);
  int32_t count = 0;
  for (auto _ : state) {
    TDesigner3D ds;
    s.SetPosition(0);
    TFalvisDoc doc(&ds);
    doc.LoadFromStream(s);
    doc.ImportModel(ds.Model());
    count = ds.Model()->Count();
  }
  if (count != kPanels) state.SkipWithError("objects lost");
}

void BM_FalvisLoad_B3d(benchmark::State& state) {
  Source();
  TMemoryStream s;
  SaveB3d(s);
  int32_t count = 0;
  for (auto _ : state) {
    TDesigner3D ds;
    s.SetPosition(0);
    TXBS3DFile file(&ds);
    file.LoadFromStream(s);
    file.LoadList(file.ModelNode(), ds.Model());
    count = ds.Model()->Count();
  }
  if (count != kPanels) state.SkipWithError("objects lost");
}

} // namespace

BENCHMARK(BM_FalvisSave_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FalvisSave_B3d)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FalvisLoad_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FalvisLoad_B3d)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
