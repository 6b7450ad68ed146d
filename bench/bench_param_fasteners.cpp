// Making fasteners from parametric templates: one template of each of the
// twelve kinds with typical sizes (a 16 mm first and 18 mm second panel).
//
// Ours: TParamFastener::MakeFastener, which creates the fastener, lets the
// kind add its holes (and, for the two handles, build its bodies and copy
// their triangles), then MakeFromHoles and the extra parameters.
// Baseline: the same fastener made by hand: TFastener::Create, the rest
// angle, the same holes appended directly with their final positions,
// directions, radii, depths and drill modes (taken from a fastener made
// once outside the timing), the same name, datum mode and kind, then
// MakeFromHoles; for the handles the finished triangles are copied in
// instead of building the bodies.
// Both sides must end with the same number of holes and triangles.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "furniture/Fasteners.h"
#include "furniture/ParamFasteners.h"
#include "kernel/Kernel3D.h"
#include "view3d/Startup.h"

using namespace orv;

namespace {

std::unique_ptr<TParamFastener> Template(TParamFastType type) {
  std::unique_ptr<TParamFastener> t = TParamFastener::CreateNew(type);
  t->SetThickness1(16);
  t->SetThickness2(18);
  t->SetName("Bench");
  switch (type) {
  case pftScrew: {
    auto* s = static_cast<TScrewFastener*>(t.get());
    s->d1 = 5, s->d2 = 3.5, s->h = 50;
    break;
  }
  case pftMiniFix: {
    auto* s = static_cast<TMiniFixFastener*>(t.get());
    s->D = 8, s->H = 34, s->Y = 9.5, s->D1 = 15, s->H1 = 13, s->A1 = 24, s->D2 = 8, s->H2 = 11, s->x2 = 32;
    break;
  }
  case pftPin: {
    auto* s = static_cast<TPinFastener*>(t.get());
    s->d = 8, s->h = 30;
    break;
  }
  case pftHinge:
  case pftHinge180: {
    auto* s = static_cast<TCustomHingeFastener*>(t.get());
    s->D = 35, s->H = 12, s->Y = 22.5, s->D1 = 8, s->H1 = 10, s->Y1 = 6, s->A1 = 45, s->D2 = 5, s->H2 = 12;
    s->X1 = 20, s->X3 = 52, s->X2 = 36, s->D3 = 5, s->H3 = 12, s->A2 = 16;
    s->SetHingeOffset(2);
    break;
  }
  case pftHole:
  case pftBlindHole: {
    auto* s = static_cast<THoleFastener*>(t.get());
    s->d = 8, s->h = 12;
    break;
  }
  case pftLCorner: {
    auto* s = static_cast<TLCornerFastener*>(t.get());
    for (TParamFastGroup* g : {&s->Plane1Holes(), &s->Plane2Holes()})
      for (double x : {8.0, 24.0}) {
        auto* h = static_cast<THoleFastener*>(g->AddNew());
        h->x = x, h->y = 0, h->d = 4, h->h = 12;
      }
    break;
  }
  case pftShelfPin: {
    auto* s = static_cast<TShelfPinFastener*>(t.get());
    s->d = 5, s->h = 12, s->y = 37;
    s->TopHoles = 3, s->BottomHoles = 3;
    break;
  }
  case pftDblMiniFix: {
    auto* s = static_cast<TDoubleMiniFixFastener*>(t.get());
    s->D = 6, s->H = 60, s->Y = 9, s->D1 = 15, s->H1 = 13, s->A = 100;
    break;
  }
  case pftKnobHandle: {
    auto* s = static_cast<TKnobHandle*>(t.get());
    s->d = 4;
    break;
  }
  case pftCabHandle: {
    auto* s = static_cast<TCabinetHandle*>(t.get());
    s->d = 4, s->d1 = 3, s->l = 96;
    break;
  }
  case pftNone: break;
  }
  return t;
}

TDesigner3D& Designer() {
  static TDesigner3D* ds = [] {
    StartUp();
    return new TDesigner3D();
  }();
  return *ds;
}

void Check(const TFastener& made, const TFastener& reference, const char* side) {
  if (made.HoleCount() != reference.HoleCount() || made.TriCount() != reference.TriCount()) {
    std::fprintf(stderr, "%s: %d holes, %d triangles instead of %d, %d\n", side, made.HoleCount(), made.TriCount(),
                 reference.HoleCount(), reference.TriCount());
    std::abort();
  }
}

void BM_MakeFastener_Orv(benchmark::State& state) {
  const auto type = static_cast<TParamFastType>(state.range(0));
  std::unique_ptr<TParamFastener> t = Template(type);
  TDesigner3D& ds = Designer();
  const std::unique_ptr<TFastener> reference = t->MakeFastener(&ds);
  for (auto _ : state) {
    std::unique_ptr<TFastener> fast = t->MakeFastener(&ds);
    benchmark::DoNotOptimize(fast.get());
    state.PauseTiming();
    Check(*fast, *reference, "ours");
    fast.reset();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(reference->HoleCount()) + " holes");
}

void BM_MakeFastener_Direct(benchmark::State& state) {
  const auto type = static_cast<TParamFastType>(state.range(0));
  std::unique_ptr<TParamFastener> t = Template(type);
  TDesigner3D& ds = Designer();
  const std::unique_ptr<TFastener> reference = t->MakeFastener(&ds);
  for (auto _ : state) {
    std::unique_ptr<TFastener> fast = TFastener::Create(&ds);
    fast->SetRotationAngle(t->InterfacialAngle());
    fast->Build();
    fast->SetName(reference->Name());
    fast->SetDatumMode(reference->DatumMode());
    fast->SetParamType(type);
    fast->SetParamOffset(reference->ParamOffset());
    for (const auto& src : reference->Holes()) {
      THole* hole = fast->AddHole();
      hole->SetPosition(src->Position());
      hole->SetDirection(src->Direction());
      hole->SetRadius(src->Radius());
      hole->SetDepth(src->Depth());
      hole->SetDrillMode(src->DrillMode());
      hole->SetOptional(src->Optional());
    }
    fast->SetFirstRotatedHole(reference->FirstRotHole());
    if (reference->TriCount() > 0) fast->AssignTriangles(reference.get(), false);
    fast->MakeFromHoles();
    benchmark::DoNotOptimize(fast.get());
    state.PauseTiming();
    Check(*fast, *reference, "direct");
    fast.reset();
    state.ResumeTiming();
  }
}

void Kinds(benchmark::internal::Benchmark* b) {
  for (int type = pftScrew; type <= pftHinge180; ++type)
    b->Arg(type);
}

} // namespace

BENCHMARK(BM_MakeFastener_Orv)->Apply(Kinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeFastener_Direct)->Apply(Kinds)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
