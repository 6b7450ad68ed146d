// The hidden-line model's k-d tree beside a flat cut, in one run.
//
//   BM_HideLines_Orv/n    THLModel::HideLines on n boxes: the tree over the
//                         visible segments, every triangle cutting only the
//                         nodes its box reaches
//   BM_HideLines_Flat/n   the same cut rules (THLKDNode::ClipList) applied
//                         triangle by triangle to one list of all the
//                         visible segments, without a tree
//
// The scene: n boxes of 100 mm in a square grid 130 mm apart on the floor,
// each a mesh of 12 triangles with its 12 box edges flagged once (all of
// them loaded as visible segments), seen at AngleX 20, AngleY -20, so that
// the rows behind overlap the rows in front. Loading is not timed. Before
// timing, both sides are run once and must give the same number and the
// same total length of visible and of hidden segments (1e-6 relative).
// Counters: ns per triangle (the growth from 500 to 4,000 boxes shows the
// cost per triangle), segments and triangles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "BenchHiddenLineScene.h"
#include "BenchRun.h"

using namespace orv;
using namespace orv::benchhl;

namespace {

struct TResult {
  size_t Visible = 0, Hidden = 0;
  double VisibleLength = 0, HiddenLength = 0;
};

bool SameResult(const TResult& a, const TResult& b) {
  auto close = [](double x, double y) { return std::fabs(x - y) <= 1e-6 * std::max(std::fabs(x), std::fabs(y)); };
  return a.Visible == b.Visible && a.Hidden == b.Hidden && close(a.VisibleLength, b.VisibleLength) &&
         close(a.HiddenLength, b.HiddenLength);
}

struct TScene {
  explicit TScene(int n) : Boxes(n, 100, 130) {}
  TBoxScene Boxes;

  void Load(THLModel& model) const {
    model.SetTransformationMatrix(ViewMatrix(20, -20));
    model.SetAddEdgeMode(hlaemVisible);
    Boxes.Load(model);
  }
};

const TScene& Scene(int n) {
  static std::map<int, std::unique_ptr<TScene>> scenes;
  auto& s = scenes[n];
  if (!s) s = std::make_unique<TScene>(n);
  return *s;
}

TResult TreeResult(const THLModel& model) {
  TResult r;
  r.Visible = model.LineCount();
  r.Hidden = model.HiddenLineCount();
  for (int i = 0; i < model.LineCount(); ++i)
    r.VisibleLength += Length2D(*model.Lines(i));
  for (int i = 0; i < model.HiddenLineCount(); ++i)
    r.HiddenLength += Length2D(*model.HiddenLines(i));
  return r;
}

// The flat cut of the model's visible segments by its triangles; the model
// itself is left as it was.
TResult FlatCut(const THLModel& model) {
  std::vector<THLLine*> list;
  list.reserve(model.LineCount());
  for (int i = 0; i < model.LineCount(); ++i)
    list.push_back(new THLLine(*model.Lines(i)));
  std::vector<std::unique_ptr<THLLine>> hidden;
  THLBoxList boxes;
  for (int i = 0; i < model.TriangleCount(); ++i)
    THLKDNode::ClipList(list, boxes, *model.Triangles(i), hidden);
  TResult r;
  r.Visible = list.size();
  r.Hidden = hidden.size();
  for (THLLine* s : list) {
    r.VisibleLength += Length2D(*s);
    delete s;
  }
  for (const auto& s : hidden)
    r.HiddenLength += Length2D(*s);
  return r;
}

bool Checked(int n) {
  static std::map<int, bool> checked;
  auto it = checked.find(n);
  if (it != checked.end()) return it->second;
  THLModel flat, tree;
  Scene(n).Load(flat);
  Scene(n).Load(tree);
  const TResult a = FlatCut(flat);
  tree.HideLines();
  const TResult b = TreeResult(tree);
  const bool same = SameResult(a, b);
  std::fprintf(stderr, "%d boxes: %zu visible (%.6g), %zu hidden (%.6g); flat %zu (%.6g), %zu (%.6g)%s\n", n, b.Visible,
               b.VisibleLength, b.Hidden, b.HiddenLength, a.Visible, a.VisibleLength, a.Hidden, a.HiddenLength,
               same ? "" : "  DIFFERENT");
  return checked[n] = same;
}

void BM_HideLines_Orv(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Checked(n)) {
    state.SkipWithError("the tree and the flat cut differ");
    return;
  }
  int triangles = 0, segments = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<THLModel>();
    Scene(n).Load(*model);
    triangles = model->TriangleCount();
    segments = model->LineCount();
    state.ResumeTiming();
    model->HideLines();
    benchmark::DoNotOptimize(model->HiddenLineCount());
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  state.counters["triangles"] = triangles;
  state.counters["segments"] = segments;
  state.counters["ns_per_triangle"] = benchmark::Counter(
      static_cast<double>(triangles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HideLines_Orv)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_HideLines_Flat(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Checked(n)) {
    state.SkipWithError("the tree and the flat cut differ");
    return;
  }
  THLModel model;
  Scene(n).Load(model);
  for (auto _ : state) {
    const TResult r = FlatCut(model);
    benchmark::DoNotOptimize(r.Hidden);
  }
  state.counters["triangles"] = model.TriangleCount();
  state.counters["segments"] = model.LineCount();
}
BENCHMARK(BM_HideLines_Flat)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::BenchIterations(1));

} // namespace

BENCHMARK_MAIN();
