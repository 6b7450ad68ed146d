// The undo history of a model of 2,000 objects: recording 10,000 transforms
// (ten per object of the first thousand) and 1,000 deletions (the second
// thousand), undoing and redoing all of them, and saving and loading that
// history, beside saving and loading (with TXBS3D) a model document of the
// same byte size in the same run. One transform undone and redone is
// measured beside setting the same position and rotation directly.
//
//   BM_SaveHistory_Orv      the history into an XBS document, to bytes
//   BM_SaveHistory_Model    a model of the same byte size, to bytes
//   BM_LoadHistory_Orv      the bytes into a document, then into a history
//   BM_LoadHistory_Model    the bytes into a document, then into a model
//   BM_TransformStep_Orv    UndoStep and RedoStep of the last transform
//   BM_TransformStep_Direct SetPosition and SetRotation, twice
//   BM_Record_Orv, BM_UndoAll_Orv, BM_RedoAll_Orv: the whole history
//   BM_Record_Direct, BM_UndoAll_Direct, BM_RedoAll_Direct: as many
//                           changes made directly, with no history: the
//                           transforms, and the deletions (or, undoing,
//                           as many objects made again)
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "platform/Classes.h"
#include "view3d/Startup.h"
#include "view3d/UndoRedo3D.h"

using namespace orv;

namespace {

constexpr int kMoved = 1000;    // objects transformed ten times each
constexpr int kTransforms = 10; // per moved object
constexpr int kDeleted = 1000;  // objects deleted
constexpr int kSteps = kMoved * kTransforms + kDeleted;

// A designer with the objects of the benchmark and a history of all steps.
struct THistoryScene {
  TDesigner3D ds;
  std::vector<TObject3D*> moved;
  std::unique_ptr<TUndo3D> undo;

  THistoryScene() {
    StartUp();
    for (int i = 0; i < kMoved + kDeleted; ++i) {
      T3DObjectList* obj = T3DObjectList::CreateOwned(ds.Model());
      obj->SetName("Деталь " + std::to_string(i));
      obj->Translate(i * 0.5, i * 0.25, -i * 1.5);
      if (i < kMoved) moved.push_back(obj);
    }
  }

  void Record() {
    undo = std::make_unique<TUndo3D>(&ds);
    undo->SetMaxUndo(kSteps + 1);
    for (int t = 0; t < kTransforms; ++t)
      for (TObject3D* obj : moved) {
        undo->Transforming(obj, "Перемещение");
        obj->Translate(1.0 / 3, 0.5, t);
        obj->RotateZ(0.1);
      }
    for (int i = 0; i < kDeleted; ++i)
      undo->Delete(ds.Model()->Objects(ds.Model()->Count() - 1), "Удаление");
  }
};

THistoryScene& Scene() {
  static const std::unique_ptr<THistoryScene> scene = [] {
    auto s = std::make_unique<THistoryScene>();
    s->Record();
    return s;
  }();
  return *scene;
}

std::string SaveHistoryBytes(const TUndo3D& undo) {
  TXBSDoc doc("Document");
  undo.SaveTo(doc.NodeNew("Undo"));
  TMemoryStream stream;
  doc.SaveToStream(stream);
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// A model whose document has (at least) the byte size of the history's.
struct TModelScene {
  TDesigner3D ds;
  size_t historyBytes = 0;
  size_t modelBytes = 0;

  void Fill(int count) {
    ds.Model()->Clear();
    for (int i = 0; i < count; ++i) {
      T3DObjectList* obj = T3DObjectList::CreateOwned(ds.Model());
      obj->SetName("Деталь " + std::to_string(i));
      obj->Translate(i * 0.5, i * 0.25, -i * 1.5);
      obj->RotateZ(0.1 * i);
    }
  }
  std::string Bytes() {
    TXBS3D doc(&ds);
    doc.SaveModel(ds.Model());
    TMemoryStream stream;
    doc.SaveToStream(stream);
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  }
  explicit TModelScene(size_t target) : historyBytes(target) {
    Fill(1000);
    const double perObject = static_cast<double>(Bytes().size()) / 1000;
    int count = static_cast<int>(std::ceil(static_cast<double>(target) / perObject));
    Fill(count);
    while (Bytes().size() < target)
      Fill(count += 100);
    modelBytes = Bytes().size();
  }
};

TModelScene& ModelScene() {
  static TModelScene scene(SaveHistoryBytes(*Scene().undo).size());
  return scene;
}

void BM_SaveHistory_Orv(benchmark::State& state) {
  THistoryScene& s = Scene();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = SaveHistoryBytes(*s.undo).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveHistory_Orv)->Unit(benchmark::kMillisecond);

void BM_SaveHistory_Model(benchmark::State& state) {
  TModelScene& m = ModelScene();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = m.Bytes().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveHistory_Model)->Unit(benchmark::kMillisecond);

void BM_LoadHistory_Orv(benchmark::State& state) {
  THistoryScene& s = Scene();
  const std::string bytes = SaveHistoryBytes(*s.undo);
  TUndo3D loaded(&s.ds);
  for (auto _ : state) {
    TMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    TXBSDoc doc;
    doc.LoadFromStream(stream);
    loaded.LoadFrom(doc.FindNode("Undo"));
  }
  if (loaded.OpCount() != s.undo->OpCount()) state.SkipWithError("history not loaded whole");
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadHistory_Orv)->Unit(benchmark::kMillisecond);

void BM_LoadHistory_Model(benchmark::State& state) {
  TModelScene& m = ModelScene();
  const std::string bytes = m.Bytes();
  const int32_t count = m.ds.Model()->Count();
  TDesigner3D ds;
  for (auto _ : state) {
    TMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    TXBS3D doc(&ds);
    doc.LoadFromStream(stream);
    doc.LoadModel(ds.Model());
  }
  if (ds.Model()->Count() != count) state.SkipWithError("model not loaded whole");
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadHistory_Model)->Unit(benchmark::kMillisecond);

void BM_TransformStep_Orv(benchmark::State& state) {
  THistoryScene& s = Scene();
  // The last transform: undo the deletions before it once.
  s.undo->Undo(kDeleted);
  for (auto _ : state) {
    s.undo->UndoStep();
    s.undo->RedoStep();
  }
  s.undo->Redo(kDeleted);
}
BENCHMARK(BM_TransformStep_Orv);

void BM_TransformStep_Direct(benchmark::State& state) {
  THistoryScene& s = Scene();
  TObject3D* obj = s.moved.back();
  const TVector3d p1 = obj->Position(), p2 = p1 + TVector3d{1, 2, 3};
  const TQuaternion q1 = obj->Rotation(), q2 = QuaternionFromAxisAngle(ZAxis, 0.3);
  for (auto _ : state) {
    obj->SetPosition(p2);
    obj->SetRotation(q2);
    obj->SetPosition(p1);
    obj->SetRotation(q1);
  }
}
BENCHMARK(BM_TransformStep_Direct);

void BM_Record_Orv(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<THistoryScene>();
    state.ResumeTiming();
    scene->Record();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = kSteps;
}
BENCHMARK(BM_Record_Orv)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::BenchIterations(5));

void BM_UndoAll_Orv(benchmark::State& state) {
  THistoryScene& s = Scene();
  for (auto _ : state) {
    s.undo->Undo(kSteps);
    state.PauseTiming();
    s.undo->Redo(kSteps);
    state.ResumeTiming();
  }
  state.counters["steps"] = kSteps;
}
BENCHMARK(BM_UndoAll_Orv)->Unit(benchmark::kMillisecond);

void BM_RedoAll_Orv(benchmark::State& state) {
  THistoryScene& s = Scene();
  for (auto _ : state) {
    state.PauseTiming();
    s.undo->Undo(kSteps);
    state.ResumeTiming();
    s.undo->Redo(kSteps);
  }
  state.counters["steps"] = kSteps;
}
BENCHMARK(BM_RedoAll_Orv)->Unit(benchmark::kMillisecond);

// The changes of the history made directly on a scene of its own.
struct TDirectScene {
  THistoryScene scene;
  std::vector<std::pair<TVector3d, TQuaternion>> start;
  TDirectScene() {
    for (TObject3D* obj : scene.moved)
      start.emplace_back(obj->Position(), obj->Rotation());
  }
  void Transform() {
    for (int t = 0; t < kTransforms; ++t)
      for (TObject3D* obj : scene.moved) {
        obj->Translate(1.0 / 3, 0.5, t);
        obj->RotateZ(0.1);
      }
  }
  void SetBack() {
    for (int t = 0; t < kTransforms; ++t)
      for (size_t i = 0; i < scene.moved.size(); ++i) {
        scene.moved[i]->SetPosition(start[i].first);
        scene.moved[i]->SetRotation(start[i].second);
      }
  }
  void Delete() { scene.ds.Model()->SetCount(scene.ds.Model()->Count() - kDeleted); }
  void MakeAgain() {
    for (int i = kMoved; i < kMoved + kDeleted; ++i) {
      T3DObjectList* obj = T3DObjectList::CreateOwned(scene.ds.Model());
      obj->SetName("Деталь " + std::to_string(i));
      obj->Translate(i * 0.5, i * 0.25, -i * 1.5);
    }
  }
};

void BM_Record_Direct(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto direct = std::make_unique<TDirectScene>();
    state.ResumeTiming();
    direct->Transform();
    direct->Delete();
    state.PauseTiming();
    direct.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = kSteps;
}
BENCHMARK(BM_Record_Direct)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::BenchIterations(5));

void BM_UndoAll_Direct(benchmark::State& state) {
  TDirectScene direct;
  direct.Transform();
  direct.Delete();
  for (auto _ : state) {
    direct.SetBack();
    direct.MakeAgain();
    state.PauseTiming();
    direct.Transform();
    direct.Delete();
    state.ResumeTiming();
  }
  state.counters["steps"] = kSteps;
}
BENCHMARK(BM_UndoAll_Direct)->Unit(benchmark::kMillisecond);

void BM_RedoAll_Direct(benchmark::State& state) {
  TDirectScene direct;
  for (auto _ : state) {
    direct.Transform();
    direct.Delete();
    state.PauseTiming();
    direct.SetBack();
    direct.MakeAgain();
    state.ResumeTiming();
  }
  state.counters["steps"] = kSteps;
}
BENCHMARK(BM_RedoAll_Direct)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
