// The ray tracer's whole render of a kitchen, 1280 x 960 with two lights,
// shadows and antialiasing, on one worker and on one worker per core in the
// same run, beside Embree casting the same eye and shadow rays against the
// same triangles.
//
// The kitchen: a 4.2 x 3.6 x 2.7 m room (walls facing inwards) with a row
// of 7 base cabinets and 7 wall cabinets along the back wall and 4 base
// cabinets along the side wall, each two sides, top, bottom, back and two
// doors as boxes and two round handles of 24 segments, and a worktop. Two
// omni lights under the ceiling cast shadow rays (stRayTrace).
//
// Ours: TRayCastScene::Trace into a view of the picture's size (the tree
// built lazily, as for a render into the view), the posted main-thread
// calls run by the benchmark until the last worker has ended. /1: one
// worker (MultiThread off); /0: one worker per processor, each bound to its
// processor; /4: four workers (the scaling on a loaded machine). Embree: one scene (RTC_BUILD_QUALITY_HIGH, one float
// triangle geometry), rtcIntersect1 per eye ray of the picture (the tracer's own eye rays) and rtcOccluded1 per shadow
// ray from every eye hit to each light it faces, on one std::thread per core, rays dealt in blocks of 64; the scene
// build is not timed. The antialiasing rays of our render have no counterpart on the Embree side. Each case runs
// five times, the runs of all cases interleaved at random (scripts/bench reports the median and the fastest).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "BenchEmbree.h"
#include "BenchRun.h"
#include "BenchScene.h"
#include "kernel/Kernel3D.h"
#include "view3d/OpenGLRender.Background.h"
#include "view3d/RayCastScene.h"

using namespace orv;
using namespace orv::bench;

namespace {

constexpr int ImageW = 1280, ImageH = 960;

class TBenchView : public IRayCastView {
public:
  TBenchView() {
    DSObj.SetWindowSize(ImageW, ImageH);
    Bg.SetMode(bmFillColor);
    Bg.SetColor(0x404040);
  }
  TDesigner3D* DS() const override { return const_cast<TDesigner3D*>(&DSObj); }
  int32_t Width() const override { return ImageW; }
  int32_t Height() const override { return ImageH; }
  TGLBackground* Background() const override { return const_cast<TGLBackground*>(&Bg); }
  TRenderer* Render() const override { return nullptr; }
  void Invalidate() override {}
  void Repaint() override {}
  bool Rendering() const override { return FRendering; }
  void SetRendering(bool value) override {
    FRendering = value;
    if (!value && Scene) {
      auto scene = std::move(Scene);
      scene.reset();
    }
  }
  void PrepareImage() override {}
  uint32_t GetPixel(int32_t x, int32_t y) const override { return Pix[size_t(y) * ImageW + x]; }
  void SetPixel(int32_t x, int32_t y, uint32_t v) override { Pix[size_t(y) * ImageW + x] = v; }
  void FillLine(int32_t y, uint32_t c) override { std::fill_n(Pix.begin() + ptrdiff_t(y) * ImageW, ImageW, c); }
  void PostToMainThread(std::function<void()> call) override {
    std::lock_guard<std::mutex> lock(Lock);
    Queue.push_back(std::move(call));
  }
  void RunUntilDone() {
    while (FRendering) {
      std::deque<std::function<void()>> calls;
      {
        std::lock_guard<std::mutex> lock(Lock);
        calls.swap(Queue);
      }
      for (auto& c : calls)
        c();
      if (calls.empty()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  TDesigner3D DSObj;
  TGLBackground Bg{nullptr};
  std::vector<uint32_t> Pix = std::vector<uint32_t>(size_t(ImageW) * ImageH, 0);
  bool FRendering = false;
  std::unique_ptr<TRayCastScene> Scene;
  std::mutex Lock;
  std::deque<std::function<void()>> Queue;
};

struct TKitchen {
  TBenchView View;
  std::vector<float> Vertices;
  std::vector<TRCRayInfo> Eye, Shadow;
  std::vector<TVector3d> Lights{{1200, 1000, 2600}, {3000, 2400, 2600}};

  TKitchen() {
    TDesigner3D& ds = View.DSObj;
    TMaterial* board = ds.MtList()->AddMaterial("Board");
    board->SetColorUse(true);
    board->SetDiffuseColor(0x3070B0);
    board->SetBrightValue(0.3f);
    board->SetShinessValue(20);
    TMaterial* wall = ds.MtList()->AddMaterial("Wall");
    wall->SetColorUse(true);
    wall->SetDiffuseColor(0xE0E0E0);
    const auto newList = [&](TMaterial* mt) {
      TTriMesh* mesh = TTriMesh::CreateOwned(ds.Model());
      return TTriangleList::Create(mesh, mt);
    };
    AddBox(newList(wall), {0, -1800, 0}, {4200, 1800, 2700}, true);
    for (int i = 0; i < 7; ++i) {
      AddCabinet(newList(board), 100 + i * 600, 1200, 100, 600, 560, 720);
      AddCabinet(newList(board), 100 + i * 600, 1450, 1400, 600, 320, 720);
    }
    for (int i = 0; i < 4; ++i)
      AddCabinet(newList(board), 3600, -1200 + i * 600, 100, 580, 560, 720);
    AddBox(newList(board), {80, 1150, 821}, {4220, 1780, 860});
    for (const TVector3d& p : Lights) {
      TLightSource* l = ds.LightList()->AddLight();
      l->SetPosition(p);
      l->ShadowEnabled = true;
      l->ShadowType = stRayTrace;
    }
    for (int32_t i = 0; i < ds.Model()->Count(); ++i)
      ds.Model()->Objects(i)->SizeChanged();
    for (int32_t i = 0; i < ds.Model()->Count(); ++i) {
      TTriMesh* mesh = dynamic_cast<TTriMesh*>(ds.Model()->Objects(i));
      if (!mesh || mesh->TriListsCount() == 0) continue; // the lights
      const TTriangleList* l = mesh->TriLists(0);
      for (int32_t k = 0; k < l->Count(); ++k) {
        const T3DTriangle* tri = l->Triangles(k);
        for (const TVector3d* v : {&tri->Vertex1, &tri->Vertex2, &tri->Vertex3})
          Vertices.insert(Vertices.end(), {float(v->x), float(v->y), float(v->z)});
      }
    }
    ds.Camera()->SetAngleX(20);
    ds.Camera()->SetAngleY(-25);
    ds.ViewAll(0, false);
    ds.SetScale(ds.Scale() * 1.6);

    // The tracer's own eye rays, and the shadow rays from their hits.
    TRayCastScene scene(&View);
    scene.AddObjects(ds.Model(), IdentityMatrix);
    scene.PrepareRender();
    const double du = 2.0 / ImageW;
    for (int y = 0; y < ImageH; ++y) {
      double u = -1;
      for (int x = 0; x < ImageW; ++x, u += du) {
        TRCRayInfo ray;
        scene.EyeRay(u, 2.0 * y / ImageH - 1, x, y, ray);
        Eye.push_back(ray);
        TRCRayInfo hit = ray;
        PRTriangle tri = scene.Tree()->RayCastIntersect(hit);
        if (!tri) continue;
        const TVector3d p = hit.Pos + hit.Dir * hit.Distance;
        for (const TVector3d& light : Lights) {
          TVector3d toLight = light - p;
          const double dist = toLight.Length();
          toLight /= dist;
          if (tri->Plane.N * toLight < 0.001) continue;
          TRCRayInfo s;
          s.Pos = p;
          s.Dir = toLight;
          s.Distance = dist;
          s.TestShadowOnly = true;
          Shadow.push_back(s);
        }
      }
    }
    scene.Stop();
  }
};

TKitchen& Kitchen() {
  static TKitchen kitchen;
  return kitchen;
}

int Cores() {
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

void BM_Render_Orv(benchmark::State& state) {
  TKitchen& k = Kitchen();
  // 0: every processor; more than 1: that many workers.
  const int64_t workers = state.range(0);
  const bool all = workers != 1;
  TRayCastScene::SetReportedCPUCount(workers > 1 ? int32_t(workers) : 0);
  for (auto _ : state) {
    k.View.Scene = std::make_unique<TRayCastScene>(&k.View);
    TRayCastScene* scene = k.View.Scene.get();
    scene->AddObjects(k.View.DSObj.Model(), IdentityMatrix);
    scene->SetMultiThread(all);
    scene->Trace();
    k.View.RunUntilDone();
  }
  TRayCastScene::SetReportedCPUCount(0);
  state.counters["threads"] = workers == 0 ? Cores() : double(workers);
  state.counters["triangles"] = double(k.Vertices.size() / 9);
  state.counters["eye_rays"] = double(k.Eye.size());
  state.counters["shadow_rays"] = double(k.Shadow.size());
}

#ifdef ORV_HAVE_EMBREE
void BM_Render_Embree(benchmark::State& state) {
  TKitchen& k = Kitchen();
  const TEmbreeScene embree(k.Vertices);
  // The argument is the number of threads, as on our side (0: every core).
  const int threads = state.range(0) > 0 ? static_cast<int>(state.range(0)) : Cores();
  std::atomic<int64_t> hits{0};
  for (auto _ : state) {
    std::atomic<size_t> next{0};
    const size_t eye = k.Eye.size(), total = eye + k.Shadow.size();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&] {
        int64_t local = 0;
        for (;;) {
          const size_t b = next.fetch_add(64);
          if (b >= total) break;
          for (size_t i = b; i < std::min(total, b + 64); ++i)
            local += i < eye ? embree.Intersect(k.Eye[i]) >= 0 : embree.Occluded(k.Shadow[i - eye]);
        }
        hits += local;
      });
    for (std::thread& th : pool)
      th.join();
  }
  benchmark::DoNotOptimize(hits.load());
  state.counters["threads"] = threads;
}
#endif

} // namespace

BENCHMARK(BM_Render_Orv)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::BenchIterations(2))
    ->Repetitions(orv::bench::BenchRepetitions(5));
#ifdef ORV_HAVE_EMBREE
BENCHMARK(BM_Render_Embree)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(orv::bench::BenchRepetitions(5));
#endif

int main(int argc, char** argv) {
  return orv::bench::RunInterleaved(argc, argv);
}
