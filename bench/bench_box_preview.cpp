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
//   BM_HandOverBuilt_Orv the hand-over of the preview as it runs,
//                        HandOverBuiltPreviewModel: the same document round
//                        trip and markers, the copies of the panels taking
//                        the bodies the worker built (each iteration builds
//                        the worker's model again, untimed).
//   BM_HandOverBuilt_Clone the same freshly built model copied by hand,
//                        marked, built and fitted.
// The counters give the objects at every depth of the result; both sides
// must give the same count.
//
// Change to shown, the preview's whole road for the same five drawers
// (a 600 x 900 niche, the drawer depth 450): TPreviewBoxLogic::UpdateBox on
// the main thread (copies, build context, thread start), the build on the
// worker thread, the hand-over posted back and run on the main thread.
//   BM_ChangeToShown_Orv          from UpdateBox until the model is shown;
//                                 the counter main_ms is the time the main
//                                 thread spent in it (UpdateBox and the
//                                 posted calls).
//   BM_ChangeToShown_WorkerBuild  the worker's build alone (TBoxesMaker
//                                 into a designer with a null renderer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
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

void BM_HandOverBuilt_Orv(benchmark::State& state) {
  TScene& scene = Scene();
  TDesigner3D target;
  int32_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TDesigner3D worker;
    const bool built = scene.Make(worker, false);
    state.ResumeTiming();
    if (!built) {
      state.SkipWithError("build failed");
      return;
    }
    HandOverBuiltPreviewModel(
        *worker.Model(), target, [&target] { ClearTarget(target); }, nullptr);
    benchmark::DoNotOptimize(target.Model());
  }
  objects = CountObjects(target.Model());
  state.counters["objects"] = double(objects);
}
BENCHMARK(BM_HandOverBuilt_Orv)->Unit(benchmark::kMillisecond);

// The same freshly built model copied by hand, marked and built.
void BM_HandOverBuilt_Clone(benchmark::State& state) {
  TScene& scene = Scene();
  TDesigner3D target;
  for (auto _ : state) {
    state.PauseTiming();
    TDesigner3D worker;
    const bool built = scene.Make(worker, false);
    ClearTarget(target);
    state.ResumeTiming();
    if (!built) {
      state.SkipWithError("build failed");
      return;
    }
    target.Model()->BeginUpdate();
    DeepCopy(*worker.Model(), target);
    Markers(target);
    target.Model()->Build();
    target.ViewAll(-1, false);
    target.Model()->EndUpdate(true);
    benchmark::DoNotOptimize(target.Model());
  }
  state.counters["objects"] = double(CountObjects(target.Model()));
}
BENCHMARK(BM_HandOverBuilt_Clone)->Unit(benchmark::kMillisecond);

// The window of the preview, without a display: the posted calls are run
// by the benchmark's (main) thread, which times them.
class TBenchPreviewView : public IPreviewBoxView {
public:
  std::string WidthText() const override { return "600"; }
  void SetWidthText(const std::string&) override {}
  std::string HeightText() const override { return "900"; }
  void SetHeightText(const std::string&) override {}
  bool NisheVisible() const override { return false; }
  void SetNisheVisible(bool) override {}
  void CheckViewItem(int32_t) override {}
  void SetSetupParamsEnabled(bool) override {}
  void SetProgress(int32_t) override {}
  void ShowError(const std::string&) override {}
  TDesigner3D* Designer() const override { return &FTarget; }
  void ClearModel() override { ClearTarget(FTarget); }
  void ViewAll() override { ++Shown; }
  void PostToMainThread(std::function<void()> call) override {
    std::lock_guard<std::mutex> lock(FLock);
    FCalls.push_back(std::move(call));
    FPosted.notify_one();
  }
  // Runs the posted calls until the model is shown once more; the time
  // spent in them is added to mainTime.
  void RunUntilShown(int shown, std::chrono::nanoseconds& mainTime) {
    while (Shown < shown) {
      std::function<void()> call;
      {
        std::unique_lock<std::mutex> lock(FLock);
        FPosted.wait(lock, [this] { return !FCalls.empty(); });
        call = std::move(FCalls.front());
        FCalls.pop_front();
      }
      const auto start = std::chrono::steady_clock::now();
      call();
      mainTime += std::chrono::steady_clock::now() - start;
    }
  }
  int Shown = 0;

private:
  mutable TDesigner3D FTarget;
  std::mutex FLock;
  std::condition_variable FPosted;
  std::deque<std::function<void()>> FCalls;
};

void BM_ChangeToShown_Orv(benchmark::State& state) {
  TScene& scene = Scene();
  TBenchPreviewView view;
  TPreviewBoxLogic logic(view);
  logic.LoadFromRoot(nullptr);
  logic.ApplySizes();
  TBoxesSetupParams& setup = logic.BoxesSetupParams();
  setup.FBoxCount = scene.Setup->FBoxCount;
  setup.FFacade->FFacadeHeights->FHeights = scene.Setup->FFacade->FFacadeHeights->FHeights;
  setup.FBox->FSetupSelectType = scene.Setup->FBox->FSetupSelectType;
  std::chrono::nanoseconds mainTime{0};
  int64_t runs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    logic.UpdateBox(scene.Params.get());
    mainTime += std::chrono::steady_clock::now() - start;
    view.RunUntilShown(view.Shown + 1, mainTime);
    ++runs;
  }
  if (logic.SetupErrorList().Count() > 0) state.SkipWithError("the build reported errors");
  state.counters["main_ms"] = runs ? std::chrono::duration<double, std::milli>(mainTime).count() / double(runs) : 0;
  state.counters["objects"] = double(CountObjects(view.Designer()->Model()));
}
BENCHMARK(BM_ChangeToShown_Orv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChangeToShown_WorkerBuild(benchmark::State& state) {
  TScene& scene = Scene();
  // The setup as the preview's requests carry it.
  std::unique_ptr<TBoxesSetupParams> setup = scene.Setup->MakeCopy();
  setup->FForPreView = true;
  setup->FHandles->FHandleType = bhtNone;
  int32_t objects = 0;
  for (auto _ : state) {
    TDesigner3D worker(nullptr);
    TBoxesMaker maker;
    maker.Gabarits = {{0, 0, 0}, {600, 900, scene.Params->BoxWidthList().FCurrentWidth}};
    maker.Owner = worker.Model();
    maker.SetupParams = setup.get();
    maker.Params = scene.Params.get();
    maker.DeleteGabPanels = true;
    maker.CheckBuiltSizes = true;
    if (!maker.MakeBoxes()) {
      state.SkipWithError("build failed");
      return;
    }
    objects = CountObjects(worker.Model());
  }
  state.counters["objects"] = double(objects);
}
BENCHMARK(BM_ChangeToShown_WorkerBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The checks of the built drawers without and with the intersection step
// (the preview runs the first; the second is the full check of the host).
void CheckBuilt(benchmark::State& state, bool withIntersections) {
  TScene& scene = Scene();
  std::unique_ptr<TBoxesSetupParams> setup = scene.Setup->MakeCopy();
  setup->FForPreView = true;
  setup->FHandles->FHandleType = bhtNone;
  TDesigner3D worker(nullptr);
  TBoxesMaker maker;
  maker.Gabarits = {{0, 0, 0}, {600, 900, scene.Params->BoxWidthList().FCurrentWidth}};
  maker.Owner = worker.Model();
  maker.SetupParams = setup.get();
  maker.Params = scene.Params.get();
  TBoxSetupErrorList errors;
  maker.SetupErrorList = &errors;
  if (!maker.MakeBoxes()) {
    state.SkipWithError("build failed");
    return;
  }
  for (auto _ : state) {
    errors.Clear();
    maker.CheckErrors(withIntersections);
  }
  state.counters["messages"] = double(errors.Count());
}
// The host's full check (with the intersections) beside the sizes alone.
void BM_CheckBuilt_Orv(benchmark::State& state) {
  CheckBuilt(state, true);
}
void BM_CheckBuilt_SizesOnly(benchmark::State& state) {
  CheckBuilt(state, false);
}
BENCHMARK(BM_CheckBuilt_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckBuilt_SizesOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
