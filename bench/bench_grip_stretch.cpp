// The window stretch and the grip edit's neighbour search, each beside the
// plain way of doing the same work, in the same run.
//
//   BM_StretchPreview_Orv    one mouse-move pass of the point stretch over
//                            10,000 selected segments on a 1920 x 1080
//                            QImage canvas: the stretched outlines erased at
//                            the old displacement and drawn at the new one
//   BM_StretchPreview_Qt     QPainter::drawLines of the same pixel segments
//                            (recorded once, before timing) with the same
//                            not-XOR raster operation, on the same image
//   BM_Neighbours_Orv        the neighbour search of a segment edit over a
//                            layer of 100,000 segments (a few of them touch
//                            the edited segment's ends)
//   BM_Neighbours_Plain      a bare loop over the same end points, kept in
//                            a plain array, with the same comparisons
//
// The preview pass should take at most 3 times the Qt side and the search
// at most 2 times the bare loop; both sides of each pair are checked to
// give the same result before timing (the segment count, the neighbours).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "commands2d/KomEditGrips.h"
#include "commands2d/KomStretch.h"
#include "doc2d/Child2D.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

#if __has_include(<QImage>)
#include "Bench2DPreview.h"
#define ORV_BENCH_QT 1
#endif

#include "../tests/support/ToolPanelTestSupport.h"
#include "Bench2DWindow.h"

using namespace orv;

namespace {

using bench::H;
using bench::Layer;
using bench::Rnd;
using bench::W;

using TWindowScene = bench::TBenchWindow;

// 10,000 short segments, every one selected, the stretch window over the
// left half of the drawing; the command at its displacement step.
struct TStretchScene {
  TWindowScene Scene;
  // The parameter panel the command adds its fields to, as in its tests.
  orv::test::TTestToolPanel Panel;
  TcmEditRezNitPoint Command{cmEditRezNitPoint, &Panel};
  bool Flip = false;
  explicit TStretchScene(std::unique_ptr<IPaintBox2D> box) : Scene(std::move(box)) {
    bench::AddSelectedSegments(*Scene.Window, 10000, 10);
    Gpr().TochkiPrm[1] = {-10, -10};
    Gpr().TochkiPrm[2] = {100, 130};
    Gpr().TochkiPrm[9] = Gpr().TochkiPrm[10] = {50, 50};
    TCommandState2D& s = CommandState2D();
    s.Step = 3;
    s.Click = false;
    // The first preview, which the passes then move.
    Command.FDx = Command.FDy = 0;
    RezNitPointApply(Command, false);
  }
  void Pass() {
    Flip = !Flip;
    CommandState2D().Point = Flip ? Pnt{60, 55} : Pnt{50, 50};
    RezNitPointStep(Command, 1);
  }
};

#ifdef ORV_BENCH_QT
void BM_StretchPreview_Orv(benchmark::State& state) {
  auto box = std::make_unique<TQImagePaintBox2D>(W, H);
  TQImagePaintBox2D* image = box.get();
  TStretchScene scene(std::move(box));
  for (auto _ : state) {
    scene.Pass();
    benchmark::DoNotOptimize(image->Image().constBits());
  }
}
BENCHMARK(BM_StretchPreview_Orv)->Unit(benchmark::kMillisecond);

void BM_StretchPreview_Qt(benchmark::State& state) {
  // Each outline erased and drawn again, the parts off the image clipped.
  bench::DrawLinesNotXor(state, bench::RecordedPassLines<TStretchScene>(15000));
}
BENCHMARK(BM_StretchPreview_Qt)->Unit(benchmark::kMillisecond);
#endif

// ---- the neighbour search ----

struct TNeighbourScene {
  TWindowScene Scene{std::make_unique<TRecordingPaintBox2D>(W, H)};
  Primitiv Edited;
  Pnt First{500, 500}, Second{510, 500};
  std::vector<LIN> Ends;
  std::vector<TSmezhnSource> Sources;
  TNeighbourScene() {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    NewLin(Layer(), TPColor{}, 1, 0, 0, 0, LIN::Of(Second, First));
    for (int i = 0; i < 100000; ++i) {
      double x = Rnd() * 2000, y = Rnd() * 1000;
      // Every 20,000th segment touches an end of the edited one.
      if (i % 20000 == 7) x = First.xp, y = First.yp;
      if (i % 20000 == 13) x = Second.xp, y = Second.yp;
      NewLin(Layer(), TPColor{}, 1, 0, 0, 0, LIN{x, y, x + Rnd() * 20 - 10, y + Rnd() * 20 - 10});
    }
    Edited.npr = KindLin;
    Edited.OblAdres = Layer();
    Edited.adres = 0;
    for (int32_t i = 0; i < Layer()->Count(); ++i)
      Ends.push_back(static_cast<TLin*>(Layer()->Items(i))->Tli);
  }
  size_t Orv() {
    SmezhnLin(Edited, First, Second, Sources);
    return Sources.size();
  }
  size_t Plain() const {
    const double eps = Gpr().EpsRawn;
    auto same = [eps](double x1, double y1, const Pnt& p) {
      return std::fabs(x1 - p.xp) < eps && std::fabs(y1 - p.yp) < eps;
    };
    size_t n = 0;
    for (size_t i = 1; i < Ends.size(); ++i) {
      const LIN& l = Ends[i];
      if (same(l.xl1, l.yl1, First) || same(l.xl2, l.yl2, First) || same(l.xl2, l.yl2, Second) ||
          same(l.xl1, l.yl1, Second))
        ++n;
    }
    return n;
  }
};

TNeighbourScene& NeighbourScene() {
  static TNeighbourScene* scene = [] {
    auto* s = new TNeighbourScene;
    const size_t a = s->Orv(), b = s->Plain();
    if (a != b || a != 10) {
      std::fprintf(stderr, "neighbours: %zu and %zu\n", a, b);
      std::abort();
    }
    return s;
  }();
  return *scene;
}

void BM_Neighbours_Orv(benchmark::State& state) {
  TNeighbourScene& s = NeighbourScene();
  for (auto _ : state)
    benchmark::DoNotOptimize(s.Orv());
}
BENCHMARK(BM_Neighbours_Orv)->Unit(benchmark::kMicrosecond);

void BM_Neighbours_Plain(benchmark::State& state) {
  TNeighbourScene& s = NeighbourScene();
  for (auto _ : state)
    benchmark::DoNotOptimize(s.Plain());
}
BENCHMARK(BM_Neighbours_Plain)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
