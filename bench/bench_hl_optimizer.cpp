// The line optimiser's tree merges beside a bucket-and-sweep baseline, in
// one run.
//
//   BM_Fuse_Orv        FuseByPointKD, then FuseByLinesKD, on the segments
//                      of a 2,000-box view after hidden-line removal
//   BM_Fuse_Buckets    the same segments bucketed by (direction key rounded
//                      to 1e-6, offset rounded to 1e-3) with one sort, each
//                      bucket merged by its order along its axis and a sweep
//                      (touching within 0.001)
//   BM_OneLine_Orv     FuseByLinesKD on one line of 5,000 touching pieces in
//                      shuffled order
//   BM_OneLine_Sweep   the same sort and sweep on those pieces
//
// The view: 2,000 boxes of 100 mm touching in a square grid on the floor
// (neighbours repeat each other's edges), drawn in an oblique projection
// (x + z/2, y + z/2) so that every segment is axis-aligned or at 45
// degrees; the visible and the hidden segments of HideLines together are
// the input. Copying the input for each run is not timed. Before timing,
// both sides must give the same segment count and total length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "BenchHiddenLineScene.h"
#include "drawgen/Drawings.Objects3D.HLOptimizer.h"

using namespace orv;
using namespace orv::benchhl;

namespace {

struct TInput {
  std::vector<THLLine> Lines;
};

TInput ViewInput() {
  TBoxScene scene(2000, 100, 100);
  THLModel model;
  TMatrix4 oblique = IdentityMatrix;
  oblique.M[2][0] = 0.5;
  oblique.M[2][1] = 0.5;
  model.SetTransformationMatrix(oblique);
  model.SetAddEdgeMode(hlaemVisible);
  scene.Load(model);
  model.HideLines();
  TInput in;
  for (int i = 0; i < model.LineCount(); ++i)
    in.Lines.push_back(*model.Lines(i));
  for (int i = 0; i < model.HiddenLineCount(); ++i)
    in.Lines.push_back(*model.HiddenLines(i));
  return in;
}

TInput OneLineInput() {
  TInput in;
  for (int k = 0; k < 5000; ++k)
    in.Lines.emplace_back(TVector3d{k * 2.0, 5, 0}, TVector3d{k * 2.0 + 2, 5, 0});
  std::mt19937 rng(7);
  std::shuffle(in.Lines.begin(), in.Lines.end(), rng);
  return in;
}

const TInput& View() {
  static const TInput in = ViewInput();
  return in;
}

const TInput& OneLine() {
  static const TInput in = OneLineInput();
  return in;
}

struct TResult {
  size_t Count = 0;
  double Length = 0;
};

THLLines gLast;
TResult OrvFuse(std::vector<THLLine>& work, bool points) {
  THLLines list;
  list.reserve(work.size());
  for (THLLine& s : work)
    list.push_back(&s);
  if (points) list.FuseByPointKD(nullptr);
  list.FuseByLinesKD(nullptr);
  gLast = list;
  TResult r{list.size(), 0};
  for (const THLLine* s : list)
    r.Length += Length2D(*s);
  return r;
}

// The baseline: one sort by (key, offset, start along the axis), then a
// sweep over each bucket.
TResult BucketFuse(const std::vector<THLLine>& lines) {
  struct TRec {
    int64_t Kx, Ky, Off;
    double Lo, Hi, Scale;
  };
  std::vector<TRec> recs;
  recs.reserve(lines.size());
  for (const THLLine& s : lines) {
    const T2DPoint k = HLDirectionKey(s);
    const double off = k.x * s.Pos1.y - k.y * s.Pos1.x;
    const int axis = std::fabs(k.x) > std::fabs(k.y) ? 0 : 1;
    const double a = s.Pos1[axis], b = s.Pos2[axis];
    recs.push_back({std::llround(k.x * 1e6), std::llround(k.y * 1e6), std::llround(off * 1e3), std::min(a, b),
                    std::max(a, b), 1 / std::fabs(axis == 0 ? k.x : k.y)});
  }
  std::sort(recs.begin(), recs.end(), [](const TRec& a, const TRec& b) {
    return std::tie(a.Kx, a.Ky, a.Off, a.Lo) < std::tie(b.Kx, b.Ky, b.Off, b.Lo);
  });
  TResult r;
  for (size_t i = 0; i < recs.size();) {
    double lo = recs[i].Lo, hi = recs[i].Hi;
    size_t j = i + 1;
    for (; j < recs.size() && recs[j].Kx == recs[i].Kx && recs[j].Ky == recs[i].Ky && recs[j].Off == recs[i].Off &&
           !(recs[j].Lo - 0.001 > hi);
         ++j)
      hi = std::max(hi, recs[j].Hi);
    ++r.Count;
    r.Length += (hi - lo) * recs[i].Scale;
    i = j;
  }
  return r;
}

bool Same(const TResult& a, const TResult& b) {
  return a.Count == b.Count && std::fabs(a.Length - b.Length) <= 1e-6 * std::max(a.Length, b.Length);
}

bool Checked(const TInput& in, bool points, const char* name) {
  std::vector<THLLine> work = in.Lines;
  const TResult a = OrvFuse(work, points);
  const TResult b = BucketFuse(in.Lines);
  for (size_t i = 0; i < gLast.size(); ++i)
    for (size_t j = i + 1; j < gLast.size(); ++j)
      if (CollinearUnion(*gLast[i], *gLast[j])) {
        const THLLine& p = *gLast[i];
        const THLLine& q = *gLast[j];
        T2DPoint kp = HLDirectionKey(p), kq = HLDirectionKey(q);
        std::fprintf(
            stderr, "(%.17g,%.17g)-(%.17g,%.17g) k(%.17g,%.17g) | (%.17g,%.17g)-(%.17g,%.17g) k(%.17g,%.17g)\n",
            p.Pos1.x, p.Pos1.y, p.Pos2.x, p.Pos2.y, kp.x, kp.y, q.Pos1.x, q.Pos1.y, q.Pos2.x, q.Pos2.y, kq.x, kq.y);
      }
  std::fprintf(stderr, "%s: %zu segments in; trees %zu (%.9g), buckets %zu (%.9g)%s\n", name, in.Lines.size(), a.Count,
               a.Length, b.Count, b.Length, Same(a, b) ? "" : "  DIFFERENT");
  return Same(a, b);
}

void RunOrv(benchmark::State& state, const TInput& in, bool points) {
  std::vector<THLLine> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = in.Lines;
    state.ResumeTiming();
    const TResult r = OrvFuse(work, points);
    benchmark::DoNotOptimize(r.Count);
  }
  state.counters["segments"] = static_cast<double>(in.Lines.size());
}

void BM_Fuse_Orv(benchmark::State& state) {
  static const bool ok = Checked(View(), true, "view");
  if (!ok) return state.SkipWithError("the trees and the buckets differ");
  RunOrv(state, View(), true);
}
BENCHMARK(BM_Fuse_Orv)->Unit(benchmark::kMillisecond);

void BM_Fuse_Buckets(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(BucketFuse(View().Lines).Count);
}
BENCHMARK(BM_Fuse_Buckets)->Unit(benchmark::kMillisecond);

void BM_OneLine_Orv(benchmark::State& state) {
  static const bool ok = Checked(OneLine(), false, "one line");
  if (!ok) return state.SkipWithError("the trees and the sweep differ");
  RunOrv(state, OneLine(), false);
}
BENCHMARK(BM_OneLine_Orv)->Unit(benchmark::kMicrosecond);

void BM_OneLine_Sweep(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(BucketFuse(OneLine().Lines).Count);
}
BENCHMARK(BM_OneLine_Sweep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
