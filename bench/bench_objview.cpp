// The object view drawer beside the bare hidden-line model, in one run.
//
//   BM_ObjView_Orv/n      TObjViewDrawer::Draw of n boxes: the front view,
//                         hidden lines thin (style 3), lines merged, one
//                         block per box; everything the drawer does (camera,
//                         projection, the node tree, loading, hiding,
//                         handing the segments to the nodes, merging,
//                         drawing the blocks)
//   BM_ObjView_HLModel/n  the hidden-line model alone on the same boxes
//                         under the same projection: load (AddObject of
//                         every box) and HideLines
//
// The scene: n boxes of 100 mm in a square grid 130 mm apart on the floor,
// each a mesh of 12 triangles with its 12 box edges flagged once. Before
// timing, the drawer is run once without merging and must draw exactly the
// visible and the hidden segments the bare model gives (those that do not
// project to a point), so that both sides did the same hiding. The goal:
// at most twice the bare model, and the drawer's time growing linearly from
// 100 to 400 boxes (the per-box counter, seconds per box, stays flat).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "BenchHiddenLineScene.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Objects3D.Drawers.h"
#include "view3d/Startup.h"

using namespace orv;
using namespace orv::benchhl;

namespace {

TOvModelViewParams ViewParams(bool optimize) {
  TOvModelViewParams p;
  p.ViewStyle = 3;
  p.OptimizeLines = optimize;
  p.MakeObjectsBlocks = true;
  p.ShowGabaritSizes = false;
  return p;
}

struct TScene {
  explicit TScene(int n) : Boxes(n, 100, 130) {
    for (TTriMesh* m : Boxes.Boxes)
      List.Add(m);
  }
  TBoxScene Boxes;
  TList3D List;
};

TScene& Scene(int n) {
  static bool started = [] {
    StartUp();
    InitTypebuf();
    Gpr().NeRisovat = true;
    return true;
  }();
  (void)started;
  static std::map<int, std::unique_ptr<TScene>> scenes;
  auto& s = scenes[n];
  if (!s) s = std::make_unique<TScene>(n);
  return *s;
}

bool ToPoint(const THLLine& l) {
  return std::fabs(l.Pos1.x - l.Pos2.x) < 0.001 && std::fabs(l.Pos1.y - l.Pos2.y) < 0.001;
}

void CountLines(TOblBufer* layer, int& visible, int& hidden) {
  for (int32_t i = 0; i < layer->Count(); ++i) {
    TElement* e = layer->Items(i);
    if (e->nom == KindLin) (e->tipl == 1 ? visible : hidden)++;
    if (TOblBufer* inner = e->InnerLayer()) CountLines(inner, visible, hidden);
  }
}

// The drawer's projection, found once per scene.
TMatrix4 Projection(int n) {
  static std::map<int, TMatrix4> found;
  auto it = found.find(n);
  if (it != found.end()) return it->second;
  TObjViewDrawer d(avFront);
  TList3D none;
  return found[n] = d.Draw(&Scene(n).Boxes.DS, none);
}

bool Checked(int n) {
  static std::map<int, bool> checked;
  auto it = checked.find(n);
  if (it != checked.end()) return it->second;
  TScene& s = Scene(n);
  THLModel model;
  model.SetTransformationMatrix(Projection(n));
  s.Boxes.Load(model);
  model.HideLines();
  int bareVisible = 0, bareHidden = 0;
  for (int i = 0; i < model.LineCount(); ++i)
    bareVisible += !ToPoint(*model.Lines(i));
  for (int i = 0; i < model.HiddenLineCount(); ++i)
    bareHidden += !ToPoint(*model.HiddenLines(i));
  TObjViewDrawer d(avFront);
  d.SetParams(ViewParams(false));
  d.Draw(&s.Boxes.DS, s.List);
  int visible = 0, hidden = 0;
  CountLines(d.DrBufer(), visible, hidden);
  const bool same = visible == bareVisible && hidden == bareHidden;
  std::fprintf(stderr, "%d boxes: model %d visible, %d hidden; drawer %d, %d%s\n", n, bareVisible, bareHidden, visible,
               hidden, same ? "" : "  DIFFERENT");
  return checked[n] = same;
}

void BM_ObjView_Orv(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Checked(n)) {
    state.SkipWithError("the drawer and the bare model differ");
    return;
  }
  TScene& s = Scene(n);
  // One drawer, made and given its parameters once, as its owner keeps it.
  TObjViewDrawer d(avFront);
  d.SetParams(ViewParams(true));
  for (auto _ : state) {
    d.Draw(&s.Boxes.DS, s.List);
    benchmark::DoNotOptimize(d.DrBufer()->Count());
    state.PauseTiming();
    d.Clear();
    state.ResumeTiming();
  }
  state.counters["time_per_box"] = benchmark::Counter(
      static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ObjView_Orv)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_ObjView_HLModel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Checked(n)) {
    state.SkipWithError("the drawer and the bare model differ");
    return;
  }
  TScene& s = Scene(n);
  const TMatrix4 m = Projection(n);
  for (auto _ : state) {
    THLModel model;
    model.SetTransformationMatrix(m);
    s.Boxes.Load(model);
    model.HideLines();
    benchmark::DoNotOptimize(model.HiddenLineCount());
  }
  state.counters["time_per_box"] = benchmark::Counter(
      static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ObjView_HLModel)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
