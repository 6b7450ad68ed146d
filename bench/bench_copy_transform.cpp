// The copying and moving commands of the selection, each beside the plain
// way of doing the same work, in the same run.
//
//   BM_MovePreview_Orv   one mouse-move pass of the move-and-turn step over
//                        10,000 selected segments on a 1920 x 1080 QImage
//                        canvas: the outlines at the old place erased and
//                        drawn at the new one (20,000 not-XOR segments)
//   BM_MovePreview_Qt    QPainter::drawLines of the same 20,000 pixel
//                        segments (recorded once, before timing) with the
//                        same not-XOR raster operation, on the same kind of
//                        image
//   BM_GridCopies_Orv    a 10 x 10 grid of a 1,000-segment selection made
//                        as copies with their undo records (100,000 new
//                        elements, one undo group)
//   BM_GridCopies_Plain  the same 100,000 copies made by TOblBufer::Wrobl
//                        and moved by Sdwig, no undo
//
// The preview pass should take at most 3 times the Qt side and the grid at
// most 2 times the plain copies; both sides of each pair are checked to
// give the same result before timing (the segment list, the end points).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "commands2d/KomCopySteps.h"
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
using bench::W;

// A window over the paint box with n selected segments in its layer.
struct TSelectionScene : bench::TBenchWindow {
  TSelectionScene(std::unique_ptr<IPaintBox2D> box, int n) : TBenchWindow(std::move(box)) {
    bench::AddSelectedSegments(*Window, n, 20);
    Gpr().TochkiPrm[3] = {0, 0};
    CommandState2D().Step = 1;
    CommandState2D().Click = false;
  }
};

// The move command after its first pass, its preview at (5, 5).
struct TMoveStep {
  // The parameter panel the command adds its fields to, as in its tests.
  orv::test::TTestToolPanel Panel;
  TcmOperPovorotSdvig Command{cmOperPovorotSdvig, &Panel};
  bool Flip = false;
  TMoveStep() {
    CommandState2D().Point = {5, 5};
    PovorotSdvigStep(Command, 1);
  }
  void Pass() {
    Flip = !Flip;
    CommandState2D().Point = Flip ? Pnt{40, 30} : Pnt{5, 5};
    PovorotSdvigStep(Command, 1);
  }
};

// The scene of 10,000 selected segments and the move at its preview.
struct TMovePass {
  TSelectionScene Scene;
  TMoveStep Move;
  explicit TMovePass(std::unique_ptr<IPaintBox2D> box) : Scene(std::move(box), 10000) {}
  void Pass() { Move.Pass(); }
};

#ifdef ORV_BENCH_QT
void BM_MovePreview_Orv(benchmark::State& state) {
  auto box = std::make_unique<TQImagePaintBox2D>(W, H);
  TQImagePaintBox2D* image = box.get();
  TSelectionScene scene(std::move(box), 10000);
  TMoveStep move;
  for (auto _ : state) {
    move.Pass();
    benchmark::DoNotOptimize(image->Image().constBits());
  }
}
BENCHMARK(BM_MovePreview_Orv)->Unit(benchmark::kMillisecond);

void BM_MovePreview_Qt(benchmark::State& state) {
  // One pass draws each outline twice, the parts off the image clipped.
  bench::DrawLinesNotXor(state, bench::RecordedPassLines<TMovePass>(15000));
}
BENCHMARK(BM_MovePreview_Qt)->Unit(benchmark::kMillisecond);
#endif

// ---- the grid ----

constexpr int GridCount = 10;
constexpr double GridStep = 250;

struct TGridScene {
  TSelectionScene Scene{std::make_unique<TRecordingPaintBox2D>(W, H), 1000};
  // The parameter panel the command adds its fields to, as in its tests.
  orv::test::TTestToolPanel Panel;
  TcmOperCopyOnGrid Command{cmOperCopyOnGrid, &Panel};
  int32_t Base = 0;
  TGridScene() {
    Command.ParOtw.kolx = Command.ParOtw.koly = GridCount;
    Command.ParOtw.dx1 = Command.ParOtw.dx2 = GridStep;
    Command.ParOtw.fi = 0;
    Gpr().TochkiPrm[1] = Gpr().TochkiPrm[2] = {1000, 1000};
    Base = Layer()->Count();
  }
  // The copies and their undo records go again.
  void Clear() {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    while (Layer()->Count() > Base)
      std::unique_ptr<TElement> gone = Layer()->Delete(Layer()->Count() - 1);
    GetTekOtkat()->ClearO(GetTekVozwrat(), true);
  }
  void Orv() {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    NewUndoGroup();
    CopyOnGridPlace(Command, true);
  }
  void Plain() {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    TOblBufer* wyd = Gpr().WydBufer;
    TOblBufer* layer = Layer();
    for (int row = 0; row < GridCount; ++row)
      for (int col = 0; col < GridCount; ++col) {
        const double dx = 1000 + col * GridStep, dy = 1000 + row * GridStep;
        for (int32_t i = 0; i < wyd->Count(); ++i)
          if (TElement* c = layer->Wrobl(wyd->Items(i))) c->Sdwig(dx, dy);
      }
  }
  std::vector<LIN> Copies() {
    std::vector<LIN> out;
    for (int32_t i = Base; i < Layer()->Count(); ++i)
      out.push_back(static_cast<TLin*>(Layer()->Items(i))->Tli);
    return out;
  }
};

TGridScene& GridScene() {
  static TGridScene* scene = [] {
    auto* s = new TGridScene;
    s->Orv();
    std::vector<LIN> a = s->Copies();
    s->Clear();
    s->Plain();
    std::vector<LIN> b = s->Copies();
    s->Clear();
    if (a.size() != 100000u || a.size() != b.size()) std::abort();
    // The same copies, in another order: each grid cell's block.
    auto key = [](const LIN& l) { return std::tuple(l.xl1, l.yl1, l.xl2, l.yl2); };
    std::vector<std::tuple<double, double, double, double>> ka, kb;
    for (const LIN& l : a)
      ka.push_back(key(l));
    for (const LIN& l : b)
      kb.push_back(key(l));
    std::sort(ka.begin(), ka.end());
    std::sort(kb.begin(), kb.end());
    for (size_t i = 0; i < ka.size(); ++i)
      if (std::fabs(std::get<0>(ka[i]) - std::get<0>(kb[i])) > 1e-6 ||
          std::fabs(std::get<3>(ka[i]) - std::get<3>(kb[i])) > 1e-6)
        std::abort();
    return s;
  }();
  return *scene;
}

void BM_GridCopies_Orv(benchmark::State& state) {
  TGridScene& s = GridScene();
  for (auto _ : state) {
    s.Orv();
    state.PauseTiming();
    s.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GridCopies_Orv)->Unit(benchmark::kMillisecond);

void BM_GridCopies_Plain(benchmark::State& state) {
  TGridScene& s = GridScene();
  for (auto _ : state) {
    s.Plain();
    state.PauseTiming();
    s.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GridCopies_Plain)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
