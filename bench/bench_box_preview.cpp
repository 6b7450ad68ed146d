// The preview's hand-over on the main thread.
//
// Five standard drawers (the model of bench_boxes_maker: grooved bottom
// 4 x 8, dowels on the box joints, two guide rails each) in a 600 x 900 x
// 500 niche, built once, untimed, on a worker designer with a null
// renderer. Each iteration empties the target designer's model first (on
// both sides), as the control's ClearModel does.
//   BM_HandOver_Orv      the worker's top-level objects written into an
//                        in-memory 3D document ("Model", one "Obj" node
//                        each) and read back as objects of the target model.
//   BM_HandOver_Clone    a plain deep copy (Clone into the target designer)
//                        of the same objects, owned by the target model.
//   BM_HandOverFull_Orv  the whole hand-over, HandOverPreviewModel: the
//                        document round trip, the marker materials, the
//                        model built and fitted.
//   BM_HandOverFull_Clone the deep copy, the same marker materials, the
//                        model built and fitted.
// The counters give the objects at every depth of the result; both sides
// must give the same count.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchFiveDrawers.h"
#include "boxes/FormBoxPreview.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/Startup.h"

using namespace orv;

namespace {

struct TScene : TBenchFiveDrawers {
  TDesigner3D Worker;
  bool Built = false;

  TScene() {
    StartUp();
    Configure(true);
    Built = Make(Worker, false);
  }
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

int32_t CountObjects(const T3DObjectList* list) {
  int32_t n = 0;
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    ++n;
    if (obj->List()) n += CountObjects(static_cast<const T3DObjectList*>(obj));
  }
  return n;
}

void ClearTarget(TDesigner3D& target) {
  target.Model()->Clear();
  target.Model()->Temp()->Clear();
  target.UIDGen()->ResetCounter();
}

// The document round trip alone.
void RoundTrip(const T3DObjectList& source, TDesigner3D& target) {
  TXBS3DFile file(&target);
  TList3D list;
  for (int32_t i = 0; i < source.Count(); ++i)
    list.Add(source.Objects(i));
  file.SaveList(list, file.ModelNode());
  TList3D read;
  file.LoadList(file.ModelNode(), read);
  for (TObject3D* obj : read)
    obj->SetOwner(target.Model());
}

void DeepCopy(const T3DObjectList& source, TDesigner3D& target) {
  for (int32_t i = 0; i < source.Count(); ++i)
    source.Objects(i)->Clone(&target).release()->SetOwner(target.Model());
}

void Markers(TDesigner3D& target) {
  for (TObject3D* obj : target.Model()->Enumerate(&TSolidBody::ClassInfo))
    for (const TPreviewMarker& marker : PreviewMarkers)
      ApplyMarkerMaterial(static_cast<TSolidBody*>(obj), marker, *target.MtList());
}

template <class TCopy> void Run(benchmark::State& state, TCopy copy) {
  TScene& scene = Scene();
  if (!scene.Built) {
    state.SkipWithError("build failed");
    return;
  }
  TDesigner3D target;
  for (auto _ : state) {
    ClearTarget(target);
    copy(*scene.Worker.Model(), target);
    benchmark::DoNotOptimize(target.Model());
  }
  state.counters["objects"] = double(CountObjects(target.Model()));
  state.counters["source"] = double(CountObjects(scene.Worker.Model()));
}

void BM_HandOver_Orv(benchmark::State& state) {
  Run(state, RoundTrip);
}
BENCHMARK(BM_HandOver_Orv)->Unit(benchmark::kMillisecond);

void BM_HandOver_Clone(benchmark::State& state) {
  Run(state, DeepCopy);
}
BENCHMARK(BM_HandOver_Clone)->Unit(benchmark::kMillisecond);

void BM_HandOverFull_Orv(benchmark::State& state) {
  Run(state, [](const T3DObjectList& source, TDesigner3D& target) {
    HandOverPreviewModel(
        source, target, [&target] { ClearTarget(target); }, nullptr);
  });
}
BENCHMARK(BM_HandOverFull_Orv)->Unit(benchmark::kMillisecond);

void BM_HandOverFull_Clone(benchmark::State& state) {
  Run(state, [](const T3DObjectList& source, TDesigner3D& target) {
    target.Model()->BeginUpdate();
    DeepCopy(source, target);
    Markers(target);
    target.Model()->Build();
    target.ViewAll(-1, false);
    target.Model()->EndUpdate(true);
  });
}
BENCHMARK(BM_HandOverFull_Clone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
