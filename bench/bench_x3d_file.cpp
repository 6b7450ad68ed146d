// Saving and loading a 3D document of 2,000 panels and 5,000 fasteners
// sharing 50 definitions (no thumbnail): the document file container
// (magic, header document, compressed main document) against the same
// objects through the kernel's compressed model document alone. Both sides
// write into one memory stream emptied before each round and read the
// objects back into an empty model.
#include <benchmark/benchmark.h>

#include <memory>

#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "view3d/FileFormatX3D.h"

using namespace orv;

namespace {

constexpr int kPanels = 2000;
constexpr int kFasteners = 5000;
constexpr int kDefinitions = 50;

TDesigner3D& Source() {
  static TDesigner3D* ds = [] {
    RegisterPersistentClasses();
    auto* d = new TDesigner3D();
    for (int i = 0; i < kPanels; ++i) {
      TFurnPanel* p = TFurnPanel::CreateOwned(d->Model());
      p->SetName("Panel " + std::to_string(i));
      p->Translate(i * 20.0, 0, 0);
    }
    for (int i = 0; i < kFasteners; ++i) {
      TFastener* f = TFastener::CreateOwned(d->Model());
      f->SetName("Hinge " + std::to_string(i % kDefinitions));
      f->SetFastID(1 + i % kDefinitions);
      f->Translate(0, i * 5.0, 0);
    }
    return d;
  }();
  return *ds;
}

void SaveContainer(TMemoryStream& s) {
  TXBS3DFile file(&Source());
  file.WriteHeader();
  file.SaveList(Source().Model(), file.ModelNode());
  s.Clear();
  file.SaveToStream(s);
}

void SaveKernel(TMemoryStream& s) {
  TXBS3D doc(&Source());
  doc.SetCompress(true);
  doc.FurnNode(); // the definitions shared in one table, as in the file
  doc.SaveList(Source().Model(), doc.ModelNode());
  s.Clear();
  doc.SaveToStream(s);
}

void BM_SaveDocument_Orv(benchmark::State& state) {
  Source(); // the model is made outside the timing
  TMemoryStream s;
  for (auto _ : state)
    SaveContainer(s);
  state.counters["bytes"] = double(s.Size());
}

void BM_SaveDocument_XBS3D(benchmark::State& state) {
  Source(); // the model is made outside the timing
  TMemoryStream s;
  for (auto _ : state)
    SaveKernel(s);
  state.counters["bytes"] = double(s.Size());
}

void BM_LoadDocument_Orv(benchmark::State& state) {
  Source(); // the model is made outside the timing
  TMemoryStream s;
  SaveContainer(s);
  int32_t count = 0;
  for (auto _ : state) {
    TDesigner3D ds;
    s.SetPosition(0);
    TXBS3DFile file(&ds);
    file.LoadFromStream(s);
    file.LoadList(file.ModelNode(), ds.Model());
    count = ds.Model()->Count();
  }
  if (count != kPanels + kFasteners) state.SkipWithError("objects lost");
}

void BM_LoadDocument_XBS3D(benchmark::State& state) {
  Source(); // the model is made outside the timing
  TMemoryStream s;
  SaveKernel(s);
  int32_t count = 0;
  for (auto _ : state) {
    TDesigner3D ds;
    s.SetPosition(0);
    TXBS3D doc(&ds);
    doc.LoadFromStream(s);
    doc.LoadList(doc.ModelNode(), ds.Model());
    count = ds.Model()->Count();
  }
  if (count != kPanels + kFasteners) state.SkipWithError("objects lost");
}

} // namespace

BENCHMARK(BM_SaveDocument_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDocument_XBS3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocument_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocument_XBS3D)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
