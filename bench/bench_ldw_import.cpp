// The drawing-to-3D importer on a drawing of 300 panels (150 pairs of a
// horizontal and a vertical panel) with 1,500 fasteners (per pair six
// screws in ten parameter sets over the drawing, two pins, one minifix and
// one shelf pin): Convert into a fresh model, against building the same
// panels and fasteners with the same holes drilled straight through the
// furniture classes. Both sides end with the same counts of panels,
// hardware and holes; the importer makes about ten hardware conversions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "doc2d/Doc2DStartup.h"
#include "doc2d/OrvelToFurn.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Furniture.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Model.h"
#include "view3d/Startup.h"

using namespace orv;

namespace {

constexpr int kPairs = 150;
constexpr double kPi = 3.14159265358979323846;

void Start() {
  static bool started = [] {
    StartUp();
    StartUpDoc2D();
    InitTypebuf();
    return true;
  }();
  (void)started;
  Gpr().NeRisovat = true;
}

std::unique_ptr<TBlockM> Panel(int32_t tip, const Pnt3& p) {
  auto b = std::make_unique<TBlockM>(tip, TPColor{0x00AA00, false});
  b->p = p;
  b->X = 600;
  b->Y = 400;
  b->Z = 16;
  b->ParamM.AddNew("ДСП", "", 1, 0, 16);
  b->NewKonturRect(0, 1);
  return b;
}

struct TKind {
  int32_t tipkr;
  const char* text;
  std::vector<double> params;
  bool paired;
};

// The ten fasteners of one pair; screw parameters cycle over ten sets.
std::vector<TKind> PairKinds(int pair) {
  std::vector<TKind> kinds;
  for (int s = 0; s < 6; ++s) {
    const int set = (pair * 6 + s) % 10;
    kinds.push_back({2, "Конфирмат", {4.0 + set * 0.5, 30, 0, 0}, true});
  }
  kinds.push_back({4, "Шкант", {8, 30, 0}, true});
  kinds.push_back({4, "Шкант", {8, 30, 0}, true});
  kinds.push_back({7, "Минификс", {15, 34, 0, 0, 0, 0, 0}, true});
  kinds.push_back({3, "Полкодержатель", {5, 10, 0}, false});
  return kinds;
}

std::unique_ptr<TOblBufer> Drawing() {
  auto layer = std::make_unique<TOblBufer>(1);
  for (int p = 0; p < kPairs; ++p) {
    const double y = p * 1000.0;
    auto* a = static_cast<TBlockM*>(layer->Add(Panel(2, {0, y, 0})));
    auto* b = static_cast<TBlockM*>(layer->Add(Panel(1, {0, y, 0})));
    int32_t nom = p * 100;
    for (const TKind& k : PairKinds(p)) {
      ++nom;
      const Pnt at{50.0 + (nom % 100) * 40, 100};
      auto f = std::make_unique<TKrepeg>(nom, 1);
      f->Tipkr = k.tipkr;
      f->txt = k.text;
      f->MasParamKr = k.params;
      f->MasCount = static_cast<int32_t>(k.params.size());
      f->tp2 = at;
      f->MasP.push_back(a);
      if (k.paired) f->MasP.push_back(b);
      f->MasOtw.AddO(at, false, k.tipkr, 0, k.text, true, false, 10, 5);
      a->OblKrepPanel.Add(std::move(f));
      if (!k.paired) continue;
      auto h = std::make_unique<TKrepeg>(nom, 1);
      h->Tipkr = k.tipkr;
      h->txt = k.text;
      h->tp2 = at;
      h->MasP.push_back(b);
      h->MasOtw.AddO(at, false, k.tipkr, 0, k.text, true, false, 10, 5);
      b->OblKrepPanel.Add(std::move(h));
    }
  }
  return layer;
}

void BM_LdwImport_Orv(benchmark::State& state) {
  Start();
  std::unique_ptr<TOblBufer> layer = Drawing();
  int32_t conversions = 0;
  for (auto _ : state) {
    TDesigner3D ds;
    TLDWImporter imp;
    imp.Convert(*layer, ds.Model());
    conversions = imp.FastCache().Count();
    benchmark::DoNotOptimize(ds.Model()->Count());
  }
  state.counters["conversions"] = conversions;
}
BENCHMARK(BM_LdwImport_Orv)->Unit(benchmark::kMillisecond);

// The same panels and fasteners made directly: each panel placed like the
// importer's, each fastener a hardware object with its holes drilled.
void BM_LdwImport_Direct(benchmark::State& state) {
  Start();
  for (auto _ : state) {
    TDesigner3D ds;
    TModel3D* m = ds.Model();
    for (int p = 0; p < kPairs; ++p) {
      const double y = p * 1000.0;
      TFurnPanel* a = TFurnPanel::CreateOwned(m);
      a->MakeRectangleContour(T2DPoint{0, 0}, T2DPoint{600, 400});
      a->SetThickness(16);
      a->Translate(0, y, 0);
      a->RotateInCurSys({1, 0, 0}, -kPi / 2);
      TFurnPanel* b = TFurnPanel::CreateOwned(m);
      b->MakeRectangleContour(T2DPoint{0, 0}, T2DPoint{600, 400});
      b->SetThickness(16);
      b->Translate(0, y, 0);
      b->RotateInCurSys({0, 1, 0}, -kPi / 2);
      b->TranslateInCurSys(-16, 0, 0);
      a->Build();
      b->Build();
      int32_t nom = p * 100;
      for (const TKind& k : PairKinds(p)) {
        ++nom;
        const double u = 50.0 + (nom % 100) * 40;
        TFastener* f = TFastener::CreateOwned(m);
        f->SetName(k.text);
        f->SetPosition(a->ObjectToGlobal({u, 100, 16}));
        for (TFurnPanel* panel : {a, b}) {
          if (panel == b && !k.paired) break;
          THole* h = f->AddHole();
          h->SetDiameter(5);
          h->SetDepth(10);
          h->SetDrillMode(hdmBlind);
          h->SetPosition(f->GlobalToObject(panel->ObjectToGlobal({u, 100, 16})));
          h->SetDirection(f->NGlobalToObject(panel->NObjectToGlobal({0, 0, -1})));
        }
        f->DrillHoles();
        f->MakeFromHoles();
        f->Build();
      }
    }
    benchmark::DoNotOptimize(m->Count());
  }
}
BENCHMARK(BM_LdwImport_Direct)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
