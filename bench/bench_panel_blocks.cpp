// The panel blocks of older drawings, in one run:
//
// - BM_RedrawPanels_Orv: NewDrawBlockMOkn of a document of 300 panels
//   (600 x 400 contours with one arc corner of radius 50, one fastener
//   with two holes each; every second panel turned by 0.4 rad about y, so
//   it is drawn as its prism), against BM_RedrawPanels_CopyContours: the
//   baseline copies each panel's contour into a layer (the least a redraw
//   of an unturned panel does). Target: at most 10 times.
// - BM_NumberGroup_Orv: NumerKrepeg then SoberiKrepeg of 5,000 fasteners
//   (2,500 joints of two panels' halves over 100 panels), against
//   BM_NumberGroup_Collect: one SoberiKrepegSloy pass over the same layer.
//   Target: at most 3 times.
//
// Before timing both sides are checked: the redraw leaves every panel a
// drawing of at least its contour's count; numbering gives the 2,500 joints
// 2,500 numbers and grouping joins each half to both panels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "doc2d/Doc2DStartup.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Krepeg.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

using namespace orv;

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "bench_panel_blocks: %s\n", what);
  std::abort();
}

void Start() {
  static bool started = [] {
    StartUpDoc2D();
    return true;
  }();
  (void)started;
  Gpr().Reset();
  InitTypebuf();
  Gpr().NeRisovat = true;
  Gpr().TekMstb = 1;
}

std::unique_ptr<TBlockM> MakePanel(int32_t i) {
  auto b = std::make_unique<TBlockM>(3, TPColor{0x00AA00, false});
  b->NomerPanel = i + 1;
  const double x0 = (i % 20) * 700.0, y0 = (i / 20) * 500.0;
  b->p = {0, y0, x0};
  b->X = 600;
  b->Y = 400;
  b->Z = 16;
  b->ParamM.AddNew("ДСП", "", 1, 0, 16);
  TOblBufer* c = b->KonturLayer();
  const TPColor col{0x00AA00, false};
  NewLin(c, col, 1, 0, 0, 0, LIN{x0, y0, x0 + 550, y0});
  DUGA arc;
  arc.ORN = 1;
  arc.XD1 = x0 + 550, arc.YD1 = y0, arc.XD2 = x0 + 600, arc.YD2 = y0 + 50, arc.XDC = x0 + 550, arc.YDC = y0 + 50;
  NewDug(c, col, 1, 0, 0, 0, arc);
  NewLin(c, col, 1, 0, 0, 0, LIN{x0 + 600, y0 + 50, x0 + 600, y0 + 400});
  NewLin(c, col, 1, 0, 0, 0, LIN{x0 + 600, y0 + 400, x0, y0 + 400});
  NewLin(c, col, 1, 0, 0, 0, LIN{x0, y0 + 400, x0, y0});
  // One fastener with two holes, its mark the two circles.
  auto k = std::make_unique<TKrepeg>(i + 1, 0);
  k->Tipkr = 4;
  for (const Pnt h : {Pnt{x0 + 100, y0 + 100}, Pnt{x0 + 500, y0 + 300}}) {
    NewOkr(k->OB.get(), col, 1, 0, OKR{h.xp, h.yp, 4});
    k->MasOtw.AddOK(h, false, 4, 0, "Шкант", true, false, 12, 8, 0, 0);
  }
  b->OblKrepPanel.Add(std::move(k));
  if (i % 2 == 1) b->fiy = 0.4;
  return b;
}

struct TRedrawScene {
  std::unique_ptr<TOblOkn> Doc = std::make_unique<TOblOkn>("", 1);
  TOblBufer* Layer() { return Doc->Items(1)->Items(1); }
  TRedrawScene() {
    for (int32_t i = 0; i < 300; ++i)
      Layer()->Add(MakePanel(i));
  }
};

void BM_RedrawPanels_Orv(benchmark::State& state) {
  Start();
  TRedrawScene s;
  NewDrawBlockMOkn(s.Doc.get());
  for (int32_t i = 0; i < s.Layer()->Count(); ++i) {
    auto* b = static_cast<TBlockM*>(s.Layer()->Items(i));
    if (b->Structur->Count() < 5) Fail("a panel without its drawing");
  }
  for (auto _ : state) {
    NewDrawBlockMOkn(s.Doc.get());
    benchmark::DoNotOptimize(s.Layer()->Items(0));
  }
}
BENCHMARK(BM_RedrawPanels_Orv)->Unit(benchmark::kMillisecond);

void BM_RedrawPanels_CopyContours(benchmark::State& state) {
  Start();
  TRedrawScene s;
  TOblBufer target(ScratchLayerNumber);
  for (auto _ : state) {
    target.AllClear();
    for (int32_t i = 0; i < s.Layer()->Count(); ++i)
      target.CopyObl(*static_cast<TBlockM*>(s.Layer()->Items(i))->KonturLayer());
    benchmark::DoNotOptimize(target.Count());
  }
  if (target.Count() != 300 * 5) Fail("the contours were not copied");
}
BENCHMARK(BM_RedrawPanels_CopyContours)->Unit(benchmark::kMillisecond);

struct TFastenerScene {
  std::unique_ptr<TOblOkn> Doc = std::make_unique<TOblOkn>("", 1);
  std::vector<TKrepeg*> All;
  TOblBufer* Layer() { return Doc->Items(1)->Items(1); }
  TFastenerScene() {
    std::vector<TBlockM*> panels;
    for (int32_t i = 0; i < 100; ++i) {
      auto b = std::make_unique<TBlockM>(3, TPColor{});
      b->NomerPanel = i + 1;
      panels.push_back(static_cast<TBlockM*>(Layer()->Add(std::move(b))));
    }
    for (int32_t j = 0; j < 2500; ++j) {
      for (int32_t half = 0; half < 2; ++half) {
        TBlockM* p = panels[static_cast<size_t>((j + half * 37) % 100)];
        auto k = std::make_unique<TKrepeg>(j + 1, half);
        k->Tipkr = 4;
        All.push_back(&p->OblKrepPanel.Add(std::move(k)));
      }
    }
  }
  void Reset() {
    for (size_t i = 0; i < All.size(); ++i)
      All[i]->SetNomK(static_cast<int32_t>(i / 2 + 1));
  }
};

void BM_NumberGroup_Orv(benchmark::State& state) {
  Start();
  TFastenerScene s;
  int32_t counter = 0;
  NumerKrepeg(s.Doc.get(), true, counter);
  if (counter != 2500) Fail("the joints were not numbered in pairs");
  SoberiKrepegOkn(s.Doc.get());
  for (TKrepeg* k : s.All)
    if (k->MasP.size() != 2) Fail("a half without its two panels");
  for (auto _ : state) {
    s.Reset();
    int32_t n = 0;
    NumerKrepeg(s.Doc.get(), true, n);
    SoberiKrepegOkn(s.Doc.get());
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_NumberGroup_Orv)->Unit(benchmark::kMillisecond);

void BM_NumberGroup_Collect(benchmark::State& state) {
  Start();
  TFastenerScene s;
  std::vector<TKrepeg*> all;
  for (auto _ : state) {
    s.Reset();
    all.clear();
    SoberiKrepegSloy(*s.Layer(), all);
    benchmark::DoNotOptimize(all.data());
  }
  if (all.size() != 5000) Fail("the fasteners were not collected");
}
BENCHMARK(BM_NumberGroup_Collect)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
