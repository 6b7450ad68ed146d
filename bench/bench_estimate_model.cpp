// The quantities of an estimate from a priced model: 1,000 panels of
// 600 x 400, each with four tape edges, one groove straight across and
// eight holes (two fasteners of four holes each drilling into its face).
//
// BM_EstimateModel_Orv: TComputeParam::LoadDataFromModel over the built and
// drilled model (materials looked up by key, the edged panels' blanks
// cropped). BM_EstimateModel_BuildDrill: building and drilling the same
// model, what every priced-model call does first. The estimate must stay
// within a quarter of the second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "estimate/Un_ComputeParam.h"
#include "estimate/Un_EstLookups.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"
#include "view3d/Startup.h"

using namespace orv;
using namespace estimate;

namespace {

constexpr int Panels = 1000;

// A base that knows nothing: every material is made up once.
class TNoBase : public IEstimateLookups {
public:
  bool LoadBaseMaterial(std::unique_ptr<stoverk::TBaseMaterial>&, const std::string&, const std::string&,
                        int32_t) override {
    return false;
  }
  bool LoadBaseOperation(std::unique_ptr<stoverk::TBaseOperation>&, const std::string&, int32_t) override {
    return false;
  }
  bool LoadBaseCosts(std::unique_ptr<stoverk::TBaseCosts>&, const std::string&, int32_t) override { return false; }
  std::vector<TAttendantRow> LoadAttendants(int32_t, int32_t, int32_t) override { return {}; }
  void LoadAllBaseCosts(std::vector<std::unique_ptr<stoverk::TBaseObject>>&) override {}
  void LoadOutFormClasses(TListBaseOutFormClass&) override {}
  void LoadUserParamModel(TListUserParamModel& tables) override {
    tables.FListGroove.Append(1003, std::string("Паз 4 мм"));
    tables.FListHoleThrough.Append(1001, 5.0);
  }
  std::vector<int32_t> LoadModelOperations() override { return {}; }
  std::string GetGroupName(int32_t, int32_t) override { return {}; }
  bool GetCoefSeriaRange(int32_t, int32_t&, int32_t&, double&, double&) override { return false; }
};

void MakeModel(TDesigner3D& ds) {
  ds.Model()->Clear();
  for (int i = 0; i < Panels; ++i) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->MakeRectangleContour(600, 400);
    p->SetThickness(16);
    p->SetMaterialName(i % 2 ? "ЛДСП 16 Белый" : "ЛДСП 16 Дуб");
    for (int e = 0; e < 4; ++e) {
      TFurnButt* b = p->Butts()->Add();
      b->SetElemIndex(e);
      b->SetMaterial("Кромка 2");
      b->SetOverhung(2);
    }
    TFurnCut* cut = new TFurnCut(p);
    cut->SetName("Паз 4 мм");
    cut->Contour()->AddRectangle(-2, 12, 2, 16);
    cut->Trajectory()->AddLine(0, 200, 600, 200);
    p->Translate(0, 0, i * 100.0);
    for (int f = 0; f < 2; ++f) {
      TFastener* fast = TFastener::CreateOwned(ds.Model());
      fast->SetName("Конфирмат");
      fast->Translate(100 + f * 400, 0, i * 100.0 + 16);
      for (int h = 0; h < 4; ++h) {
        THole* hole = fast->AddHole();
        hole->SetPosition({0, 50.0 + h * 100, 0});
        hole->SetDirection({0, 0, -1});
        hole->SetRadius(2.5);
        hole->SetDepth(10);
        hole->SetDrillMode(hdmBlind);
      }
      fast->ReCalcGabarits();
      fast->SizeChanged();
    }
  }
}

void BuildAndDrill(TDesigner3D& ds, THoleDrilling& drilling) {
  ds.Model()->Build();
  drilling.Clear();
  drilling.AddBodies(ds.Model());
  drilling.AddFasteners(ds.Model());
  drilling.DrillHoles();
}

void BM_EstimateModel_BuildDrill(benchmark::State& state) {
  StartUp();
  TDesigner3D ds;
  MakeModel(ds);
  THoleDrilling drilling;
  for (auto _ : state) {
    BuildAndDrill(ds, drilling);
    benchmark::DoNotOptimize(drilling.Bodies().Count());
  }
}

void BM_EstimateModel_Orv(benchmark::State& state) {
  StartUp();
  TDesigner3D ds;
  MakeModel(ds);
  THoleDrilling drilling;
  BuildAndDrill(ds, drilling);
  TNoBase base;
  double area = 0;
  for (auto _ : state) {
    TListEstimate list(&base);
    list.LoadFromBaseUserParam();
    TListMaterCorresp cor;
    TComputeParam::LoadDataFromModel(*ds.Model(), &drilling, list, &cor);
    const TEstimateObject* first = list.EstimateCurrent()->ListObjectMat().FindObjectByName(
        stoverk::TTypeBaseObject::tbMaterial, "ЛДСП 16 Дуб", "");
    area = first ? first->CountByCalcul() : 0;
    benchmark::DoNotOptimize(area);
  }
  if (std::abs(area - Panels / 2 * 0.24) > 1e-6) {
    std::fprintf(stderr, "unexpected area %g\n", area);
    std::abort();
  }
}

} // namespace

BENCHMARK(BM_EstimateModel_BuildDrill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstimateModel_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
