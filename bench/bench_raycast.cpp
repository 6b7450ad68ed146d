// Rays per second through the ray tracer's k-d tree on a furniture room of
// about 200,000 triangles, beside Embree casting the same rays against the
// same triangles in the same run.
//
// The room: 12 x 10 x 2.8 m, walls facing inwards, with 741 cabinets in 13
// rows, three high (each two sides, top, bottom, back and two doors as
// boxes, and two round handles of 24 segments): 198,624 triangles.
// Primary rays: a 320 x 240 pinhole camera from a corner under the ceiling
// looking across the room. Shadow rays: from each primary hit whose surface
// faces the light to a light under the ceiling (segments, any hit).
//
// Ours: TKDTree fully built (Build(true), as for a render window),
// TKDTree::RayCastIntersect per ray, ordinary rays (no screen-rectangle
// culling). Embree: one scene with RTC_BUILD_QUALITY_HIGH, the triangles as
// one float triangle geometry; rtcIntersect1 per ray (Embree) or
// rtcIntersect8 on 4 x 2 pixel packets with the coherent flag
// (EmbreePackets) for primary rays, rtcOccluded1 for shadow rays. Both run on
// one thread (/1) and on one thread per core (/N: the calling thread and
// threads of the process's work pool, started once and kept, so that a
// pass of a few milliseconds does not pay for starting threads), rays dealt
// in interleaved blocks of 64. Build times are compared as BM_Build_*.
//
// Each case runs five times, the runs of all cases in a random order among
// each other (scripts/bench reports the median and the fastest): the
// single-thread casts swing by half between spells of a busy machine.
//
// Both sides must agree: the set-up compares every primary hit distance and
// every shadow answer and reports the share that differs as a counter
// (Embree also hits back faces, which closed solids seen from outside never
// show first; grazing hits at shared edges may differ).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "BenchEmbree.h"
#include "BenchRun.h"
#include "BenchScene.h"
#include "kernel/Kernel3D.h"
#include "platform/ParallelWork.h"
#include "view3d/RayCast.h"
#include "view3d/RayCastTriangle.h"

using namespace orv;
using namespace orv::bench;

namespace {

constexpr int ImageW = 320, ImageH = 240;

struct TBenchRoom {
  TDesigner3D DS;
  TRCMtList MtList;
  std::unique_ptr<TKDTree> Tree;
  std::vector<float> Vertices; // x, y, z per corner
  std::vector<TRCRayInfo> Primary;
  std::vector<TRCRayInfo> Shadow;
  std::vector<double> OurDistance; // per primary ray, -1 without hit
  int32_t Triangles = 0;

  TBenchRoom() {
    TMaterial* mt = DS.MtList()->AddMaterial("Board");
    const auto newList = [&] {
      TTriMesh* mesh = TTriMesh::CreateOwned(DS.Model());
      return TTriangleList::Create(mesh, mt);
    };
    AddBox(newList(), {0, 0, 0}, {12000, 10000, 2800}, true);
    const double w = 600, d = 560, h = 720;
    for (int row = 0; row < 13; ++row)
      for (int col = 0; col < 19; ++col)
        for (int level = 0; level < 3; ++level) {
          const double x = 100 + col * 610, y = 300 + row * 760, z = level * 722;
          AddCabinet(newList(), x, y, z, w, d, h);
        }
    for (int32_t i = 0; i < DS.Model()->Count(); ++i) {
      TTriMesh* mesh = static_cast<TTriMesh*>(DS.Model()->Objects(i));
      const TTriangleList* l = mesh->TriLists(0);
      for (int32_t k = 0; k < l->Count(); ++k) {
        const T3DTriangle* tri = l->Triangles(k);
        for (const TVector3d* v : {&tri->Vertex1, &tri->Vertex2, &tri->Vertex3})
          Vertices.insert(Vertices.end(), {float(v->x), float(v->y), float(v->z)});
      }
    }
    Triangles = int32_t(Vertices.size() / 9);
    BuildTree();

    // The camera.
    const TVector3d eye{300, 200, 2600}, target{7000, 6000, 500};
    TVector3d fw = VectorNormalize(target - eye);
    TVector3d right = VectorNormalize(VectorCrossProduct(fw, {0, 0, 1}));
    TVector3d up = VectorCrossProduct(right, fw);
    const double tanHalf = std::tan(30 * M_PI / 180);
    for (int y = 0; y < ImageH; ++y)
      for (int x = 0; x < ImageW; ++x) {
        const double u = (2 * (x + 0.5) / ImageW - 1) * tanHalf * ImageW / ImageH;
        const double v = (1 - 2 * (y + 0.5) / ImageH) * tanHalf;
        TRCRayInfo ray;
        ray.Pos = eye;
        ray.Dir = VectorNormalize(fw + right * u + up * v);
        ray.Distance = 30000;
        ray.XScreen = x;
        ray.YScreen = ImageH - 1 - y;
        Primary.push_back(ray);
      }
    // Shadow rays from the hits that face the light.
    const TVector3d light{6000, 5000, 2700};
    for (TRCRayInfo ray : Primary) {
      PRTriangle hit = Tree->RayCastIntersect(ray);
      OurDistance.push_back(hit ? ray.Distance : -1);
      if (!hit) continue;
      const TVector3d p = ray.Pos + ray.Dir * ray.Distance;
      TVector3d toLight = light - p;
      const double dist = toLight.Length();
      toLight /= dist;
      if (hit->Plane.N * toLight <= 0) continue;
      TRCRayInfo s;
      s.Pos = p;
      s.Dir = toLight;
      s.Distance = dist;
      s.TestShadowOnly = true;
      s.RecurseLevel = 2;
      Shadow.push_back(s);
    }
  }

  void BuildTree() {
    Tree = std::make_unique<TKDTree>(DS.Model());
    Tree->AddObjects(MtList, DS.Model(), IdentityMatrix);
    Tree->Build(true);
  }
};

TBenchRoom& Room() {
  static TBenchRoom room;
  return room;
}

int ThreadCount(const benchmark::State& state) {
  return state.range(0) == 0 ? int(std::max(1u, std::thread::hardware_concurrency())) : int(state.range(0));
}

// Calls work(begin, end) over blocks of 64 items on the given threads (the
// calling one among them).
template <class F> void RunParallel(int threads, size_t count, F work) {
  constexpr size_t Block = 64;
  if (threads <= 1) {
    work(size_t(0), count);
    return;
  }
  const size_t blocks = (count + Block - 1) / Block;
  auto block = [&](size_t i) { work(i * Block, std::min(count, (i + 1) * Block)); };
  RunItems(blocks, size_t(threads - 1), size_t(threads), block, false);
}

void Rates(benchmark::State& state, size_t rays, int threads) {
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rays));
  state.counters["threads"] = threads;
  state.counters["triangles"] = Room().Triangles;
}

// The primary (or, with shadow, the shadow) rays of the room cast by
// `cast` (true: a hit) on the threads of the argument; the hits counted
// under "hits" (or "occluded").
template <class F> void CastRays(benchmark::State& state, bool shadow, F cast) {
  TBenchRoom& r = Room();
  const std::vector<TRCRayInfo>& rays = shadow ? r.Shadow : r.Primary;
  const int threads = ThreadCount(state);
  std::atomic<int64_t> hits{0};
  for (auto _ : state) {
    hits = 0;
    RunParallel(threads, rays.size(), [&](size_t b, size_t e) {
      int64_t h = 0;
      for (size_t i = b; i < e; ++i)
        h += cast(rays[i]);
      hits += h;
    });
  }
  Rates(state, rays.size(), threads);
  state.counters[shadow ? "occluded" : "hits"] = double(hits);
}

// Our cast of one ray through the room's tree (on a copy: the cast
// shortens its distance).
auto OrvHit() {
  TKDTree* tree = Room().Tree.get();
  return [tree](const TRCRayInfo& ray) {
    TRCRayInfo copy = ray;
    return tree->RayCastIntersect(copy) != nullptr;
  };
}

void BM_PrimaryRays_Orv(benchmark::State& state) {
  CastRays(state, false, OrvHit());
}

void BM_ShadowRays_Orv(benchmark::State& state) {
  CastRays(state, true, OrvHit());
}

void BM_Build_Orv(benchmark::State& state) {
  TBenchRoom& r = Room();
  for (auto _ : state)
    r.BuildTree();
  state.counters["triangles"] = r.Triangles;
}

#ifdef ORV_HAVE_EMBREE
struct TEmbree {
  TEmbreeScene Scene{Room().Vertices};
  double PrimaryMismatch = 0, ShadowMismatch = 0;

  // Eight primary rays of a 4 x 2 pixel tile starting at ray index first of
  // the row-major image; the number of hits.
  int Intersect8(const std::vector<TRCRayInfo>& rays, int x0, int y0) const {
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    ctx.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
    alignas(32) RTCRayHit8 rh;
    alignas(32) int valid[8];
    for (int k = 0; k < 8; ++k) {
      const TRCRayInfo& ray = rays[size_t(y0 + k / 4) * ImageW + size_t(x0 + k % 4)];
      valid[k] = -1;
      rh.ray.org_x[k] = float(ray.Pos.x);
      rh.ray.org_y[k] = float(ray.Pos.y);
      rh.ray.org_z[k] = float(ray.Pos.z);
      rh.ray.dir_x[k] = float(ray.Dir.x);
      rh.ray.dir_y[k] = float(ray.Dir.y);
      rh.ray.dir_z[k] = float(ray.Dir.z);
      rh.ray.tnear[k] = 0.001f;
      rh.ray.tfar[k] = float(ray.Distance);
      rh.ray.mask[k] = 0xFFFFFFFF;
      rh.ray.flags[k] = 0;
      rh.ray.time[k] = 0;
      rh.hit.geomID[k] = RTC_INVALID_GEOMETRY_ID;
      rh.hit.instID[0][k] = RTC_INVALID_GEOMETRY_ID;
    }
    rtcIntersect8(valid, Scene.Scene(), &ctx, &rh);
    int hits = 0;
    for (int k = 0; k < 8; ++k)
      hits += rh.hit.geomID[k] != RTC_INVALID_GEOMETRY_ID;
    return hits;
  }

  // The share of rays on which both sides disagree.
  void Compare() {
    TBenchRoom& r = Room();
    size_t bad = 0;
    for (size_t i = 0; i < r.Primary.size(); ++i) {
      const double ours = r.OurDistance[i];
      const double theirs = Scene.Intersect(r.Primary[i]);
      if ((ours < 0) != (theirs < 0) || (ours >= 0 && std::fabs(ours - theirs) > 1e-3 * std::max(1.0, ours))) ++bad;
    }
    PrimaryMismatch = double(bad) / double(r.Primary.size());
    bad = 0;
    for (TRCRayInfo ray : r.Shadow) {
      const bool ours = r.Tree->RayCastIntersect(ray) != nullptr;
      if (ours != Scene.Occluded(ray)) ++bad;
    }
    ShadowMismatch = double(bad) / double(std::max<size_t>(1, r.Shadow.size()));
    std::fprintf(stderr,
                 "bench_raycast: %d triangles, %zu primary rays (%.4f%% differ), %zu shadow rays (%.4f%% differ)\n",
                 r.Triangles, r.Primary.size(), PrimaryMismatch * 100, r.Shadow.size(), ShadowMismatch * 100);
  }
};

// One scene for the whole run, compared with ours once.
TEmbree& EmbreeCompared() {
  static TEmbree* e = [] {
    TEmbree* x = new TEmbree;
    x->Compare();
    return x;
  }();
  return *e;
}

void BM_PrimaryRays_Embree(benchmark::State& state) {
  TEmbree& e = EmbreeCompared();
  CastRays(state, false, [&e](const TRCRayInfo& ray) { return e.Scene.Intersect(ray) >= 0; });
  state.counters["differ_pct"] = e.PrimaryMismatch * 100;
}

void BM_PrimaryRays_EmbreePackets(benchmark::State& state) {
  TBenchRoom& r = Room();
  TEmbree& e = EmbreeCompared();
  const int threads = ThreadCount(state);
  // Tiles of 4 x 2 pixels, dealt in blocks.
  const size_t tiles = size_t(ImageW / 4) * size_t(ImageH / 2);
  std::atomic<int64_t> hits{0};
  for (auto _ : state) {
    hits = 0;
    RunParallel(threads, tiles, [&](size_t b, size_t end) {
      int64_t h = 0;
      for (size_t t = b; t < end; ++t)
        h += e.Intersect8(r.Primary, int(t % (ImageW / 4)) * 4, int(t / (ImageW / 4)) * 2);
      hits += h;
    });
  }
  Rates(state, r.Primary.size(), threads);
  state.counters["hits"] = double(hits);
}

void BM_ShadowRays_Embree(benchmark::State& state) {
  TEmbree& e = EmbreeCompared();
  CastRays(state, true, [&e](const TRCRayInfo& ray) { return e.Scene.Occluded(ray); });
  state.counters["differ_pct"] = e.ShadowMismatch * 100;
}

void BM_Build_Embree(benchmark::State& state) {
  TEmbree& e = EmbreeCompared();
  for (auto _ : state)
    e.Scene.Build(Room().Vertices);
  state.counters["triangles"] = Room().Triangles;
}
#endif

// /1: one thread; /0: one thread per core.
#define ORV_RAY_BENCH(name)                                                                                            \
  BENCHMARK(name)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(BenchRepetitions(5))

ORV_RAY_BENCH(BM_PrimaryRays_Orv);
ORV_RAY_BENCH(BM_ShadowRays_Orv);
BENCHMARK(BM_Build_Orv)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(BenchRepetitions(5));
#ifdef ORV_HAVE_EMBREE
ORV_RAY_BENCH(BM_PrimaryRays_Embree);
ORV_RAY_BENCH(BM_PrimaryRays_EmbreePackets);
ORV_RAY_BENCH(BM_ShadowRays_Embree);
BENCHMARK(BM_Build_Embree)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(BenchRepetitions(5));
#endif

} // namespace

int main(int argc, char** argv) {
  return RunInterleaved(argc, argv);
}
