// The priced-model call of the estimate on a 200-panel model, against the
// model work it cannot do without, same run:
//   BM_PriceModel_Orv    TIntfEstimate::GetPriceModel3D repeated inside the
//                        reuse window (the connection and the base data
//                        kept, only the estimates cleared)
//   BM_PriceModel_Load   LoadModelDocument, build, drilling and
//                        LoadDataFromModel of the same stream
// and the first call, which prepares and connects (reported only):
//   BM_PriceModelFirst_Orv
#include <benchmark/benchmark.h>

#include <firebird/Interface.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchRun.h"
#include "estimate/Un_ComputeParam.h"
#include "estimate/Un_EstLookups.h"
#include "estimate/Un_Estimates.h"
#include "estimate/Un_TypeIntfEst.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/Un_MainDM.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ModelDocument.h"
#include "view3d/Startup.h"

namespace {

// A private folder with the base (one priced sheet material and the cost
// item "Итого" = M0) and the settings naming it; removed at exit.
const std::string& SettingsDir() {
  static const std::string dir = [] {
    orv::StartUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-estprice-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    static const std::string root = pattern;
    std::filesystem::create_directories(root + "/lock");
    ::setenv("FIREBIRD_LOCK", (root + "/lock").c_str(), 1);
    std::atexit([] {
      estimate::Estimates().Release();
      fb_shutdown(0, fb_shutrsn_app_stopped);
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    });
    const std::string f = root + "/bench.fdb";
    if (stoverk::CreateMaterialBaseWith(f, "ru", {}) != 1) std::abort();
    stoverk::TBaseOption o;
    o.SetBaseName(f);
    {
      stoverk::Tmdm mdm;
      if (!mdm.ConnectionBase(o, true)) std::abort();
      for (const char* sql :
           {"INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (3, 'Плиты', 1, 2)",
            "INSERT INTO MATERIAL (ID_M, ID_GRM, ID_MS, NAME_MAT, COEF_EXC, PRICE) VALUES (100, 3, 2, 'ЛДСП 16', 1, "
            "100)",
            "INSERT INTO LINK_MATERIAL_CLASS (ID_LMC, ID_M, ID_CM) SELECT 1, 100, ID_CM FROM CLASS_MATERIAL WHERE "
            "NAME_CLASS = 'Общий'",
            "INSERT INTO LINK_MATERIAL_PARAM_MODEL (ID_LMP, ID_M, ID_PM) VALUES (1, 100, 1)",
            "INSERT INTO GROUP_COSTS (ID_GRC, NAME_GROUP, ENTRY) VALUES (2, 'Накладные', 1)",
            "INSERT INTO COSTS (ID_C, ID_GRC, NAME_COST, FUNC_CALC) VALUES (1, 2, 'Итого', 'M0')"})
        mdm.tr2.ExecuteImmediate(sql);
      mdm.tr2.Commit();
    }
    o.SaveToFile(root + "/" + stoverk::BaseSettingsFileName);
    return root + "/";
  }();
  return dir;
}

// 200 panels of "ЛДСП 16", as the bytes of a ".b3d" document.
const std::vector<uint8_t>& ModelBytes() {
  static const std::vector<uint8_t> bytes = [] {
    orv::TMemoryStream m;
    orv::TDesigner3D ds;
    auto article = orv::TFurnArticle::Create(&ds);
    for (int i = 0; i < 200; ++i) {
      orv::TFurnPanel* p = orv::TFurnPanel::CreateOwned(ds.Model());
      orv::T2DElemList c;
      c.AddRectangle(0, 0, 300 + i, 200 + i % 7);
      p->SetContour(c);
      p->SetThickness(16);
      p->SetMaterialName("ЛДСП 16");
    }
    orv::TXBS3DFile file(&ds);
    file.WriteHeader();
    orv::WriteModelDocument(file, ds, *article, "", false);
    file.SaveToStream(m);
    const auto* p = static_cast<const uint8_t*>(m.Memory());
    return std::vector<uint8_t>(p, p + m.Size());
  }();
  return bytes;
}

void CopyOfModel(orv::TMemoryStream& s) {
  SettingsDir();
  s.WriteBuffer(ModelBytes().data(), static_cast<int64_t>(ModelBytes().size()));
}

void PriceModelOrv(benchmark::State& state) {
  auto intf = orv::MakeIntf<estimate::TIntfEstimate>(SettingsDir(), "", "ru", uintptr_t(0));
  orv::TMemoryStream s;
  CopyOfModel(s);
  if (intf->GetPriceModel3D(&s) <= 0) state.SkipWithError("no price");
  for (auto _ : state)
    benchmark::DoNotOptimize(intf->GetPriceModel3D(&s));
  intf->Timer().Fire();
}

void PriceModelLoad(benchmark::State& state) {
  SettingsDir();
  stoverk::Tmdm mdm;
  stoverk::TBaseOption o;
  o.LoadFromFile(SettingsDir() + stoverk::BaseSettingsFileName);
  if (!mdm.ConnectionBase(o, true)) {
    state.SkipWithError("the base did not open");
    return;
  }
  estimate::TEstimateLookups lookups(mdm);
  estimate::TListEstimate list(&lookups);
  estimate::TListMaterCorresp cor;
  orv::TMemoryStream s;
  CopyOfModel(s);
  for (auto _ : state) {
    list.Clear(true);
    cor.Clear();
    orv::TDesigner3D ds;
    ds.SetModelAccuracy(0.2);
    auto article = orv::TFurnArticle::Create(&ds);
    s.SetPosition(0);
    orv::LoadModelDocument(s, ds, ds.Model(), *article, true);
    ds.Model()->Build();
    orv::THoleDrilling drilling;
    drilling.AddBodies(ds.Model());
    drilling.AddFasteners(ds.Model());
    drilling.DrillHoles();
    estimate::TComputeParam::LoadDataFromModel(*ds.Model(), &drilling, list, &cor);
    benchmark::DoNotOptimize(list.EstimateCurrent());
  }
}

void PriceModelFirstOrv(benchmark::State& state) {
  orv::TMemoryStream s;
  CopyOfModel(s);
  for (auto _ : state) {
    auto intf = orv::MakeIntf<estimate::TIntfEstimate>(SettingsDir(), "", "ru", uintptr_t(0));
    benchmark::DoNotOptimize(intf->GetPriceModel3D(&s));
    state.PauseTiming();
    intf->Timer().Fire();
    state.ResumeTiming();
  }
}

} // namespace

BENCHMARK(PriceModelOrv)->Name("BM_PriceModel_Orv")->Unit(benchmark::kMillisecond);
BENCHMARK(PriceModelLoad)->Name("BM_PriceModel_Load")->Unit(benchmark::kMillisecond);
BENCHMARK(PriceModelFirstOrv)
    ->Name("BM_PriceModelFirst_Orv")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::BenchIterations(3));
BENCHMARK(PriceModelLoad)
    ->Name("BM_PriceModelFirst_Load")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::BenchIterations(3));

BENCHMARK_MAIN();
