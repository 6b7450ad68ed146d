// The 2D document window: its full repaint and its snap search, each
// beside the plain way of doing the same work, in the same run.
//
//   BM_RepaintAll_Orv    TChild2D::RepaintAll of a drawing of 100,000
//                        segments (line type 1) into a 1920 x 1080 image
//                        through the QPainter canvas: background, every
//                        layer, markers, snap raster refill off
//   BM_RepaintAll_Qt     QPainter::drawLines of the pixel segments the first
//                        side draws (recorded once, before timing), on the
//                        same kind of image
//   BM_RastrFind_Orv     TMaspntRastr::Find's search (the cells of 4r) over
//                        300,000 snap points, 1,000 cursor positions
//   BM_RastrFind_Plain   the same search scanning every point in order
//
// The repaint should take at most 3 times the Qt side; the cell search
// should be at least 50 times faster than the plain scan (both give the
// same points, which the benchmark checks before timing).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "base/OrvParams.h"
#include "doc2d/Child2D.h"
#include "doc2d/Doc2DStartup.h"
#include "draw2d/Typebuf.Primitives.h"

#if __has_include(<QImage>)
#include <QImage>
#include <QPainter>

#include "doc2d/qt/QtCanvas2D.h"
#define ORV_BENCH_QT 1
#endif

#include "Bench2DWindow.h"

using namespace orv;

namespace {

using bench::GSeed;
using bench::H;
using bench::Rnd;
using bench::TBenchSite;
using bench::W;

void FillDrawing() {
  TOblBufer* layer = Gpr().TablSloev[Gpr().TekSloy];
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  for (int i = 0; i < 100000; ++i) {
    const double x = Rnd() * 480, y = Rnd() * 270, dx = Rnd() * 20 - 10, dy = Rnd() * 20 - 10;
    NewLin(layer, TPColor{}, 1, 0, 0, 0, LIN{x, y, x + dx, y + dy});
  }
}

struct TWindowScene {
  TBenchSite Site;
  std::unique_ptr<IPaintBox2D> Box;
  std::unique_ptr<TChild2D> Window;
  explicit TWindowScene(std::unique_ptr<IPaintBox2D> box) : Box(std::move(box)) {
    static bool started = [] {
      StartUpDoc2D();
      return true;
    }();
    (void)started;
    GSeed = 12345;
    Window = std::make_unique<TChild2D>(&Site, Box.get());
    FillDrawing();
    Window->ShowAllForce();
  }
};

#ifdef ORV_BENCH_QT
void BM_RepaintAll_Orv(benchmark::State& state) {
  auto box = std::make_unique<TQImagePaintBox2D>(W, H);
  TQImagePaintBox2D* image = box.get();
  TWindowScene scene(std::move(box));
  for (auto _ : state) {
    scene.Window->RepaintAll();
    benchmark::DoNotOptimize(image->Image().constBits());
  }
}
BENCHMARK(BM_RepaintAll_Orv)->Unit(benchmark::kMillisecond);

void BM_RepaintAll_Qt(benchmark::State& state) {
  std::vector<QLine> lines;
  {
    auto box = std::make_unique<TRecordingPaintBox2D>(W, H);
    TRecordingPaintBox2D* rec = box.get();
    TWindowScene scene(std::move(box));
    rec->Recording().Records.clear();
    scene.Window->RepaintAll();
    for (const auto& r : rec->Recording().Of(TRecordingCanvas2D::TOp::Line))
      lines.emplace_back(r.Points[0].X, r.Points[0].Y, r.Points[1].X, r.Points[1].Y);
  }
  QImage image(W, H, QImage::Format_RGB32);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 0));
  for (auto _ : state) {
    image.fill(Qt::white);
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["segments"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_RepaintAll_Qt)->Unit(benchmark::kMillisecond);
#endif

struct TRastrScene {
  TMaspntRastr Raster;
  std::vector<Pnt> Cursors;
  TRastrScene() {
    Raster.AwtoZaxwat = true;
    uint32_t seed = 99;
    auto rnd = [&] {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / double(1 << 24);
    };
    for (int i = 0; i < 300000; ++i)
      Raster.add(1, {rnd() * 2000, rnd() * 1000});
    for (int i = 0; i < 1000; ++i)
      Cursors.push_back({rnd() * 2000, rnd() * 1000});
    for (const Pnt& c : Cursors) {
      int32_t s1, n1, s2, n2;
      Raster.ScanAll(c, 1.5, s1, n1);
      Raster.ScanCells(c, 1.5, s2, n2);
      if (s1 != s2 || n1 != n2) std::abort();
    }
  }
};

TRastrScene& RastrScene() {
  static TRastrScene scene;
  return scene;
}

void BM_RastrFind_Orv(benchmark::State& state) {
  TRastrScene& s = RastrScene();
  for (auto _ : state)
    for (const Pnt& c : s.Cursors) {
      int32_t snap, nearby;
      s.Raster.ScanCells(c, 1.5, snap, nearby);
      benchmark::DoNotOptimize(snap);
    }
}
BENCHMARK(BM_RastrFind_Orv)->Unit(benchmark::kMillisecond);

void BM_RastrFind_Plain(benchmark::State& state) {
  TRastrScene& s = RastrScene();
  for (auto _ : state)
    for (const Pnt& c : s.Cursors) {
      int32_t snap, nearby;
      s.Raster.ScanAll(c, 1.5, snap, nearby);
      benchmark::DoNotOptimize(snap);
    }
}
BENCHMARK(BM_RastrFind_Plain)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
