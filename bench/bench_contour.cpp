// The closed-contour search on a drawing sheet with the spatial index of
// its layer, beside the same calls with the index switched off (every step
// against every element, the plain scan), in the same run.
//
//   BM_ContourTrace_*     a point-mode pick inside an outline of 200 pieces
//                         (100 segments and 100 arcs round a circle): the
//                         whole outline traced into the selection buffer
//   BM_ContourElement_*   an element-mode pick on a grid segment: its piece
//                         between the nearest crossings
//   *_Orv                 the index on; *_Linear the index off
//
// The sheet of n elements: square cells of 10 units, each a horizontal and
// a vertical segment and a quarter arc from edge to edge, leaving a hole
// round the outline, which comes on top (so the sheet holds n + 200
// elements). Each iteration is one pick; the buffer is emptied after it.
// Both sides give the same buffer, closed flag and length (checked before
// timing). Goals: at 100,000 elements the index at least 20 times faster
// than the scan, at 100 at most 1.2 times slower.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

#include "commands2d/KomKontur.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

using namespace orv;

namespace {

constexpr double Pi = std::numbers::pi;

class TPick : public TcmCommand, public IKonturCommand {
public:
  explicit TPick(uint8_t sub) : TcmCommand("TcmBenchKontur") { SubCommand = sub; }
  TcmCommand& KonturCommand() override { return *this; }
  bool IsLengthCommand() const override { return false; }
  void SetZamknut(bool value) override { Zamknut = value; }
  void SetDlkontur(double value) override { Dlkontur = value; }
  void SetLengthField(double) override {}
  bool Zamknut = false;
  double Dlkontur = 0;
};

struct TSheet {
  std::unique_ptr<TOblOkn> Okn;
  TOblBufer* Layer = nullptr;
  Pnt Inside, OnGrid;

  explicit TSheet(int64_t n) {
    StartUpDoc2D();
    Gpr().Reset();
    if (!Gpr().WydBufer) InitTypebuf();
    Gpr().EsOrto = false;
    Okn = std::make_unique<TOblOkn>("", 1);
    Layer = Gpr().TablSloev[Gpr().TekSloy];
    SetLinstr(TKindSet{1, 6, 8, 9});
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    const TPColor c{0, false};
    const int64_t side = static_cast<int64_t>(std::ceil(std::sqrt(double(n) / 3))) + 12;
    const Pnt centre{side * 5.0, side * 5.0};
    const double R = 40;
    int64_t made = 0;
    for (int64_t j = 0; j < side && made < n; ++j)
      for (int64_t i = 0; i < side && made < n; ++i) {
        const double x = 10.0 * i, y = 10.0 * j;
        if (std::hypot(x + 5 - centre.xp, y + 5 - centre.yp) < R + 15) continue;
        NewLin(Layer, c, 1, 0, 0, 0, LIN{x, y, x + 10, y});
        if (++made == n) break;
        NewLin(Layer, c, 1, 0, 0, 0, LIN{x, y, x, y + 10});
        if (++made == n) break;
        DUGA d;
        d.ORN = 1;
        d.SetPl3({x, y}), d.SetPl1({x + 5, y}), d.SetPl2({x, y + 5});
        NewDug(Layer, c, 1, 0, 0, 0, d);
        ++made;
        if (OnGrid.xp == 0) OnGrid = {x + 7, y + 0.5};
      }
    for (int k = 0; k < 200; ++k) {
      const double a1 = 2 * Pi * k / 200, a2 = 2 * Pi * (k + 1) / 200;
      const Pnt p1 = centre + Pnt{R * std::cos(a1), R * std::sin(a1)};
      const Pnt p2 = centre + Pnt{R * std::cos(a2), R * std::sin(a2)};
      if (k % 2 == 0) {
        NewLin(Layer, c, 1, 0, 0, 0, LIN::Of(p1, p2));
      } else {
        DUGA d;
        d.ORN = 1;
        d.SetPl1(p1), d.SetPl2(p2), d.SetPl3(centre);
        NewDug(Layer, c, 1, 0, 0, 0, d);
      }
    }
    Inside = centre + Pnt{R - 3, 0.3};
  }
  ~TSheet() {
    SetSpatialIndexEnabled(true);
    ClearSelectionBuffer();
    Okn.reset();
    Gpr().Reset();
  }

  struct TAnswer {
    bool Zamknut = false;
    double Dlkontur = 0;
  };
  static TAnswer Pick(uint8_t sub, const Pnt& at) {
    TPick cmd(sub);
    TCommandState2D& s = CommandState2D();
    s.Point = at;
    s.Click = true;
    KonturPickProc(cmd, 1);
    s.Click = false;
    return {cmd.Zamknut, cmd.Dlkontur};
  }

  // Both sides give the same answers, and the trace gives the outline.
  void Check() {
    for (uint8_t sub : {1, 5}) {
      const Pnt& at = sub == 1 ? Inside : OnGrid;
      SetSpatialIndexEnabled(true);
      const TAnswer a = Pick(sub, at);
      const int32_t countA = Gpr().WydBufer->Count();
      ClearSelectionBuffer();
      SetSpatialIndexEnabled(false);
      const TAnswer b = Pick(sub, at);
      const int32_t countB = Gpr().WydBufer->Count();
      ClearSelectionBuffer();
      SetSpatialIndexEnabled(true);
      if (countA != countB || a.Zamknut != b.Zamknut || a.Dlkontur != b.Dlkontur)
        throw std::runtime_error("the picks differ in mode " + std::to_string(sub));
      if (sub == 1 && (countA != 200 || !a.Zamknut)) throw std::runtime_error("the outline was not traced");
      if (sub == 5 && (countA != 1 || std::fabs(a.Dlkontur - 5) > 1e-9))
        throw std::runtime_error("the grid piece was not cut");
    }
  }
};

void Run(benchmark::State& state, bool indexed, uint8_t sub) {
  TSheet sheet(state.range(0));
  sheet.Check();
  SetSpatialIndexEnabled(indexed);
  const Pnt at = sub == 1 ? sheet.Inside : sheet.OnGrid;
  TSheet::Pick(sub, at); // builds the index outside the timing
  ClearSelectionBuffer();
  for (auto _ : state) {
    const TSheet::TAnswer cmd = TSheet::Pick(sub, at);
    benchmark::DoNotOptimize(cmd.Dlkontur);
    ClearSelectionBuffer();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ContourTrace_Orv(benchmark::State& state) {
  Run(state, true, 1);
}
void BM_ContourTrace_Linear(benchmark::State& state) {
  Run(state, false, 1);
}
void BM_ContourElement_Orv(benchmark::State& state) {
  Run(state, true, 5);
}
void BM_ContourElement_Linear(benchmark::State& state) {
  Run(state, false, 5);
}

} // namespace

BENCHMARK(BM_ContourTrace_Orv)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContourTrace_Linear)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContourElement_Orv)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContourElement_Linear)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
