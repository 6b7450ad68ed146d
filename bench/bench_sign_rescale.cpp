// Bringing 10,000 special signs of every rebuilt kind and 10,000 linear
// dimensions made at scale 1 into a view of scale 2 (ChangeElemsMstb,
// which lays each sign and dimension out anew), beside building the same
// elements at scale 2 straight away with the builders. Both sides end with
// the same element count.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerRescale.h"
#include "dimensions/RazmerState.h"
#include "dimensions/Specznak.Geometry.h"
#include "dimensions/Specznak.Symbols.h"
#include "dimensions/SpecznakLeaders.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/RWFiles.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"

using namespace orv;

namespace {

// Both counts fill a grid 100 columns wide, so 10,000 elements make 100 full rows.
constexpr int kSigns = 10000;
constexpr int kDimensions = 10000;

// The static initialiser runs the start-up calls once per process, while the shared settings are
// reset on each call, so a benchmark doesn't inherit the scale or current structure left by the
// one before.
void Prepare() {
  static bool done = [] {
    StartUpDoc2D();
    StartUpDimensions();
    InitTypebuf();
    return true;
  }();
  (void)done;
  TGprDat& g = Gpr();
  g.Reset();
  g.NeRisovat = true;
  g.ParRazRis.TipStrel = 1;
  g.ParRazRis.RazmStrel = 5;
  g.ParRazRis.VysTxt = 5;
  g.ParRazRis.NaklSim = 75;
}

// Sets both values together because the second is derived from the first: scale 1 gives 2, scale 2
// gives 1. A scale of zero must not be passed.
void Scale(double m) {
  Gpr().TekMstb = m;
  Gpr().RabZazor = 2 / m;
}

const std::vector<int32_t>& Kinds() {
  static const std::vector<int32_t> kinds = [] {
    std::vector<int32_t> k;
    for (int32_t n = 1; n <= 51; ++n)
      if (TSpecznak::RebuiltForScale(n)) k.push_back(n);
    return k;
  }();
  return kinds;
}

// A sign of the kind at P, laid out by its builder at the current scale.
void MakeSign(TOblBufer& layer, int32_t kind, const Pnt& P) {
  TGprDat& g = Gpr();
  TSpecznak* s = NewSpecznak(&layer, kind, P);
  // The builder calls below receive neither the sign nor the layer, so the sign's structure is
  // made current before any of them.
  g.TekStructur = s->Structur.get();
  const Pnt A = P + Pnt{30, 40};
  // The branches test upper bounds in rising order, so their order matters: kind 25 fails the
  // tests up to 22 and lands in the one for 30. The last branch takes 48 and above.
  if (kind <= 18) {
    BuildSpecznakLeader(kind, P, A, A + Pnt{30, 0}, "far", "near", "lower", "upper", 1, 0);
  } else if (kind == 19) {
    std::vector<std::string> t{"1", "2", "3"};
    BuildGroupPozic(true, P, A, t);
  } else if (kind <= 22) {
    // Kind 22 gets the frame alone; 20 and 21 also get two lines, differing in the style argument
    // (13 or 1).
    if (kind != 22) {
      SignThinLine(true, LIN::Of(P, P + Pnt{10, 0}), kind == 20 ? 13 : 1);
      SignThinLine(true, LIN::Of(P + Pnt{10, 0}, P + Pnt{10, 10}));
    }
    BuildRamkaText(P + Pnt{10, 10}, "A", 10, 0);
  } else if (kind <= 30) {
    if (kind != 23) SignThinLine(true, LIN::Of(P, P + Pnt{10, 10}), 1);
    BuildRamkaCells(kind, P + Pnt{10, 10}, "1", "2", "3", "", 10, 10);
  } else if (kind == 31) {
    BuildOkrZnak(true, P, P + Pnt{5, 0}, "A", A + Pnt{10, 0}, A);
  } else if (kind <= 38) {
    BuildPozicLeader(kind, true, P, "a", "b", "1", A);
  } else if (kind == 39) {
    BuildVidStrelka(true, P, "A", 0.5);
  } else if (kind <= 46) {
    BuildSherohZnak(kind, true, P, LIN{}, LIN{}, false, "a", "b", "3.2", P + Pnt{0, 10}, 0);
  } else if (kind == 47) {
    BuildSpecznakLeader(47, P, A, A + Pnt{20, 0}, "", "", "lo", "up", 1, 0);
    SignThinLine(true, LIN::Of(P + Pnt{-20, 0}, A), 1);
  } else {
    BuildStrelkaZnak(kind, P, 1);
  }
}

// A linear dimension of 60 with its line 20 units (at scale 1) away.
void MakeDimension(TOblBufer& layer, const Pnt& P, double lineAt) {
  TGprDat& g = Gpr();
  TRazmer* R = NewRazmer(&layer);
  // For P = (0, -10000) and lineAt 20 the points are (0, -10000), (60, -10000) and (60, -9980).
  RazmPnts()[1] = P, RazmPnts()[2] = P + Pnt{60, 0}, RazmPnts()[3] = P + Pnt{60, lineAt};
  RazmPrim().npr = 0;
  g.PodtipRazm = 0;
  BuildLineRazmer(true, 0, 2, 2);
  bool steep = false;
  RazmerTextAngle(RazmPrim().L, steep);
  RazmTxt1().tt.txt = "60";
  RazmTxt1().MIN = GetTextLength(g.ParRazRis.NaklSim, "60", 1, g.ParRazRis.VysTxt);
  // These accessors return shared state, so the second text is blanked before the width and
  // placement steps.
  RazmTxt2() = Primitiv{};
  RazmerTextWidth();
  RazmerTextsOnLine(RazmPrim().L);
  SetParamRazmer(R, 1, 0, false, -1, 0, "", 60, 0, 0, "", "", "");
  R->gde_nadp = 1;
}

// lineAt: the distance of the dimension lines in drawing units.
void Fill(TOblBufer& layer, double lineAt) {
  const std::vector<int32_t>& kinds = Kinds();
  // Kinds take turns by remainder. Sign 250 stands in column 50, row 2, at (5000, 200); dimension
  // 250 goes to (5000, -10200), in rows running downwards, away from the signs.
  for (int i = 0; i < kSigns; ++i)
    MakeSign(layer, kinds[static_cast<size_t>(i) % kinds.size()], Pnt{(i % 100) * 100.0, (i / 100) * 100.0});
  for (int i = 0; i < kDimensions; ++i)
    MakeDimension(layer, Pnt{(i % 100) * 100.0, -10000 - (i / 100) * 100.0}, lineAt);
  // Callers clear the layer after filling it, so no sign's structure is left current.
  Gpr().TekStructur = nullptr;
}

// Counts one level down only: elements without an inner layer add nothing, nor do the outer
// elements themselves.
int64_t Members(const TOblBufer& layer) {
  int64_t n = 0;
  for (int32_t i = 0; i < layer.Count(); ++i)
    if (const TOblBufer* inner = layer.Items(i)->InnerLayer()) n += inner->Count();
  return n;
}

void BM_SignRescale_Orv(benchmark::State& state) {
  Prepare();
  int64_t members = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TOblBufer layer(1);
    Scale(1);
    Fill(layer, 20);
    // Must follow Fill, which lays elements out at the current scale; only the rescaling itself is
    // then timed.
    Scale(2);
    state.ResumeTiming();
    ChangeElemsMstb(&layer, 1);
    state.PauseTiming();
    members = Members(layer);
    // Cleared while the clock is stopped, so freeing the elements isn't measured.
    layer.AllClear();
    state.ResumeTiming();
  }
  state.counters["members"] = static_cast<double>(members);
}
BENCHMARK(BM_SignRescale_Orv)->Unit(benchmark::kMillisecond);

void BM_SignRescale_Builders(benchmark::State& state) {
  Prepare();
  int64_t members = 0;
  for (auto _ : state) {
    TOblBufer layer(1);
    Scale(2);
    // A distance of 20 at scale 1 corresponds to 20 / 2 = 10 here.
    Fill(layer, 10);
    state.PauseTiming();
    members = Members(layer);
    layer.AllClear();
    state.ResumeTiming();
  }
  state.counters["members"] = static_cast<double>(members);
}
BENCHMARK(BM_SignRescale_Builders)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
