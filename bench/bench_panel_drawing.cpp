// The whole drawing of one panel beside one drawing of its prepared
// contour, in the same run.
//
//   BM_PanelDrawing_Orv       DrawAction: the second sheet tried, the first
//                             pass, the candidate layouts (as is and
//                             turned) and the second pass with the tables
//   BM_PanelDrawing_Contour   one TContourDrawer::Draw of the drawing's
//                             prepared contour
//
// A 1200 x 600 panel with 120 blind holes on each face (so two views),
// four grooves, bands on its four sides, the A4 frame and turning allowed.
// Goal: the drawing at most 12 times the one contour (the passes draw the
// views about eight times).
#include <benchmark/benchmark.h>

#include <memory>

#include "dimensions/DimensionsStartup.h"
#include "doc2d/Doc2DStartup.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"

using namespace orv;

namespace {

struct TScene {
  TDesigner3D Ds;
  std::unique_ptr<TDrawingObj> Obj;
  TFurnPanel* Panel = nullptr;

  TScene() {
    StartUpDoc2D();
    StartUpDimensions();
    Gpr().Reset();
    if (!Gpr().WydBufer) InitTypebuf();
    Gpr().NeRisovat = true;
    Gpr().TekMstb = 1;
    Gpr().ParRazRis.VysTxt = 2.5;
    RegisterDrawings();
    TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
    set->Shtamp().ShtampType = shtA4;
    TCreateDrawingsParamsDrawingAdvanced& adv = set->Drawing().AdvParams();
    adv.AllowRotateContour = true;
    adv.SecondViewDraw = svdHolesFrontAndBack;
    adv.CutsViewDraw = true;
    adv.TableHolesCoordDraw = true;
    adv.ButtsDrawType = bdShort;

    Panel = TFurnPanel::CreateOwned(Ds.Model());
    Panel->MakeRectangleContour(1200, 600);
    Panel->SetThickness(16);
    Panel->SetName("Крышка");
    for (int32_t e = 0; e < 4; ++e) {
      TFurnButt* b = Panel->Butts()->Add();
      b->SetElemIndex(e);
      b->SetSign("К" + std::to_string(e));
    }
    for (int32_t k = 0; k < 4; ++k) {
      TFurnCut* cut = Panel->Cuts()->Add();
      cut->SetName("Паз " + std::to_string(k));
      cut->Contour()->AddRectangle(-4, 12, 4, 16);
      cut->Trajectory()->AddLine(0, 100 + 120.0 * k, 1200, 100 + 120.0 * k);
    }
    Panel->Build();
    Obj = std::make_unique<TDrawingObj>(Panel);
    for (int32_t i = 0; i < 240; ++i) {
      const bool front = i < 120;
      const int32_t j = i % 120;
      auto h = std::make_unique<TDrilledHole>(nullptr, nullptr);
      h->SetPosition({50 + 9.0 * j, front ? 40.0 : 560.0, front ? 16.0 : 0.0});
      h->SetDirection({0, 0, front ? -1.0 : 1.0});
      h->SetDiameter(5);
      h->SetDepth(10);
      h->SetDrillMode(hdmBlind);
      Obj->HoleList().Add(std::move(h));
    }
  }
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

void BM_PanelDrawing_Orv(benchmark::State& state) {
  TScene& s = Scene();
  for (auto _ : state) {
    // The preparation is the constructor's; the drawing is what is timed.
    state.PauseTiming();
    auto drawing = std::make_unique<TDrawingPanel>(s.Obj.get());
    state.ResumeTiming();
    drawing->DrawAction();
    benchmark::DoNotOptimize(drawing->OblOkn()->TekBufer()->Count());
    state.PauseTiming();
    drawing.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PanelDrawing_Orv)->Unit(benchmark::kMillisecond);

void BM_PanelDrawing_Contour(benchmark::State& state) {
  TScene& s = Scene();
  TDrawingPanel drawing(s.Obj.get());
  for (auto _ : state) {
    drawing.OrigContourDrawer().Draw();
    benchmark::DoNotOptimize(drawing.OrigContourDrawer().DrBufer()->Count());
  }
}
BENCHMARK(BM_PanelDrawing_Contour)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
