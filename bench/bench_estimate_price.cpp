// The priced-model call of the estimate on a 200-panel model, against the
// model work it cannot do without, same run:
//   BM_PriceModel_Orv    TIntfEstimate::GetPriceModel3D repeated inside the
//                        reuse window (the connection, the base data and the
//                        model read, built and drilled from the same bytes
//                        kept, only the estimates cleared and the model
//                        walked again)
//   BM_PriceModel_Load   LoadModelDocument, the whole build with every mesh,
//                        drilling and LoadDataFromModel of the same stream
// and the first call, which prepares and connects (reported only):
//   BM_PriceModelFirst_Orv
// The base holds 10,000 materials besides; the model's panels are of
// "ЛДСП 16" and, with an argument, of one base material for every two
// panels (BM_PriceModel_Orv/50 and /500: the warm call's growth).
// The look-ups of pricing, 500 materials by name with their parameters
// and attendants:
//   BM_LookUps_Orv   TEstimateLookups::LoadBaseMaterial and LoadAttendants
//                    (their read-committed read transaction stays open
//                    from one look-up to the next)
//   BM_LookUps_Sql   the same three statements prepared once through the
//                    Firebird client interface on the same attachment,
//                    each run with the new values and its rows fetched,
//                    all in one read-committed read transaction, as ours
// Both count the rows they read ("rows").
#include <benchmark/benchmark.h>

#include <firebird/Interface.h>
#include <ibase.h>

#include <cstdlib>
#include <cstring>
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
#include "platform/firebird/FbDatabase.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/Un_MainDM.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ModelDocument.h"
#include "view3d/Startup.h"

namespace {

int BaseMaterials() {
  return orv::bench::SmokeRun() ? 200 : 10000;
}

std::string BaseMaterialName(int i) {
  return "Материал " + std::to_string(i);
}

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
      {
        orv::TFbQuery m(mdm.tr2, "INSERT INTO MATERIAL (ID_M, ID_GRM, ID_MS, NAME_MAT, COEF_EXC, PRICE) "
                                 "VALUES (?, 3, 2, ?, 1.05, ?)");
        orv::TFbQuery l(mdm.tr2, "INSERT INTO LINK_MATERIAL_PARAM_MODEL (ID_LMP, ID_M, ID_PM) VALUES (?, ?, 1)");
        for (int i = 0; i < BaseMaterials(); ++i) {
          m.Execute({int64_t(1000 + i), BaseMaterialName(i), 10 + 0.37 * (i % 113)});
          l.Execute({int64_t(1000 + i), int64_t(1000 + i)});
        }
      }
      mdm.tr2.Commit();
    }
    o.SaveToFile(root + "/" + stoverk::BaseSettingsFileName);
    return root + "/";
  }();
  return dir;
}

// Panels of "ЛДСП 16" (or of a base material for every two panels), as
// the bytes of a ".b3d" document.
std::vector<uint8_t> MakeModelBytes(int panels, bool manyMaterials) {
  {
    orv::TMemoryStream m;
    orv::TDesigner3D ds;
    auto article = orv::TFurnArticle::Create(&ds);
    for (int i = 0; i < panels; ++i) {
      orv::TFurnPanel* p = orv::TFurnPanel::CreateOwned(ds.Model());
      orv::T2DElemList c;
      c.AddRectangle(0, 0, 300 + i, 200 + i % 7);
      p->SetContour(c);
      p->SetThickness(16);
      p->SetMaterialName(manyMaterials ? BaseMaterialName(i / 2) : "ЛДСП 16");
    }
    orv::TXBS3DFile file(&ds);
    file.WriteHeader();
    orv::WriteModelDocument(file, ds, *article, "", false);
    file.SaveToStream(m);
    const auto* p = static_cast<const uint8_t*>(m.Memory());
    return std::vector<uint8_t>(p, p + m.Size());
  }
}

const std::vector<uint8_t>& ModelBytes() {
  static const std::vector<uint8_t> bytes = MakeModelBytes(200, false);
  return bytes;
}

void CopyOfModel(orv::TMemoryStream& s) {
  SettingsDir();
  s.WriteBuffer(ModelBytes().data(), static_cast<int64_t>(ModelBytes().size()));
}

// The model of a case: argument 0 the 200 panels of "ЛДСП 16", else that
// many panels of the base materials.
void ModelOfCase(int64_t panels, orv::TMemoryStream& s) {
  if (panels <= 0) return CopyOfModel(s);
  SettingsDir();
  const std::vector<uint8_t> bytes = MakeModelBytes(static_cast<int>(panels), true);
  s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void PriceModelOrv(benchmark::State& state) {
  auto intf = orv::MakeIntf<estimate::TIntfEstimate>(SettingsDir(), "", "ru", uintptr_t(0));
  orv::TMemoryStream s;
  ModelOfCase(state.range(0), s);
  if (intf->GetPriceModel3D(&s) <= 0) state.SkipWithError("no price");
  for (auto _ : state)
    benchmark::DoNotOptimize(intf->GetPriceModel3D(&s));
  intf->Timer().Fire();
}

void PriceModelLoadOf(benchmark::State& state, int64_t panels) {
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
  ModelOfCase(panels, s);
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

void PriceModelLoad(benchmark::State& state) {
  PriceModelLoadOf(state, state.range(0));
}

void PriceModelFirstLoad(benchmark::State& state) {
  PriceModelLoadOf(state, 0);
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

int LookUpCount() {
  return orv::bench::SmokeRun() ? 20 : 500;
}

// The materials looked up: every twentieth of the base.
std::string LookedUpName(int i) {
  return BaseMaterialName(i * 20 % BaseMaterials());
}

struct TLookUpBase {
  stoverk::Tmdm Mdm;
  bool Open() {
    stoverk::TBaseOption o;
    o.LoadFromFile(SettingsDir() + stoverk::BaseSettingsFileName);
    return Mdm.ConnectionBase(o, true);
  }
};

void LookUpsOrv(benchmark::State& state) {
  TLookUpBase base;
  if (!base.Open()) {
    state.SkipWithError("the base did not open");
    return;
  }
  estimate::TEstimateLookups lookups(base.Mdm);
  int64_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (int i = 0; i < LookUpCount(); ++i) {
      std::unique_ptr<stoverk::TBaseMaterial> m;
      if (!lookups.LoadBaseMaterial(m, LookedUpName(i), "", 0)) {
        state.SkipWithError("a material was not found");
        return;
      }
      rows += 1 + m->ParamModel().Count();
      rows += static_cast<int64_t>(lookups.LoadAttendants(1, m->ID(), m->ID_GR()).size());
    }
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * LookUpCount());
}

// A prepared statement of the client interface with its message buffers.
struct TRawStatement {
  Firebird::IStatement* S = nullptr;
  Firebird::IMessageMetadata *In = nullptr, *Out = nullptr;
  std::vector<unsigned char> InBuf, OutBuf;
  void Prepare(Firebird::ThrowStatusWrapper& st, Firebird::IAttachment* a, Firebird::ITransaction* t, const char* sql) {
    S = a->prepare(&st, t, 0, sql, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    In = S->getInputMetadata(&st);
    Out = S->getOutputMetadata(&st);
    InBuf.assign(In->getMessageLength(&st), 0);
    OutBuf.assign(Out->getMessageLength(&st), 0);
  }
  void SetInt(Firebird::ThrowStatusWrapper& st, unsigned i, int32_t v) {
    *reinterpret_cast<int16_t*>(&InBuf[In->getNullOffset(&st, i)]) = 0;
    unsigned char* at = &InBuf[In->getOffset(&st, i)];
    if ((In->getType(&st, i) & ~1u) == SQL_INT64)
      *reinterpret_cast<int64_t*>(at) = v;
    else
      *reinterpret_cast<int32_t*>(at) = v;
  }
  void SetText(Firebird::ThrowStatusWrapper& st, unsigned i, const std::string& v) {
    *reinterpret_cast<int16_t*>(&InBuf[In->getNullOffset(&st, i)]) = 0;
    unsigned char* at = &InBuf[In->getOffset(&st, i)];
    const uint16_t n = static_cast<uint16_t>(v.size());
    std::memcpy(at, &n, 2);
    std::memcpy(at + 2, v.data(), n);
  }
  int32_t Int(Firebird::ThrowStatusWrapper& st, unsigned i) {
    return *reinterpret_cast<const int32_t*>(&OutBuf[Out->getOffset(&st, i)]);
  }
  // Opens the cursor and fetches every row; the count of rows.
  int64_t Rows(Firebird::ThrowStatusWrapper& st, Firebird::ITransaction* t, int64_t most = -1) {
    Firebird::IResultSet* c = S->openCursor(&st, t, In, InBuf.data(), Out, 0);
    int64_t n = 0;
    while ((most < 0 || n < most) && c->fetchNext(&st, OutBuf.data()) == Firebird::IStatus::RESULT_OK)
      ++n;
    c->close(&st);
    return n;
  }
  void Free(Firebird::ThrowStatusWrapper& st) {
    In->release();
    Out->release();
    S->free(&st);
  }
};

void LookUpsSql(benchmark::State& state) {
  TLookUpBase base;
  if (!base.Open()) {
    state.SkipWithError("the base did not open");
    return;
  }
  Firebird::IMaster* master = Firebird::fb_get_master_interface();
  Firebird::ThrowStatusWrapper st(master->getStatus());
  Firebird::IAttachment* a = base.Mdm.db1.Handle();
  const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
  int64_t rows = 0;
  try {
    Firebird::ITransaction* t = a->startTransaction(&st, sizeof tpb, tpb);
    TRawStatement mat, par, att;
    mat.Prepare(st, a, t,
                "SELECT FIRST 1 M.ID_M, M.NAME_MAT, M.ARTICLE, M.ID_GRM, M.ID_MS, M.COEF_EXC, M.PRICE, "
                "M.ROUND_MODE, M.\"COMMENT\" AS COMMENT_MAT, MS.NAME_MEAS, "
                "(SELECT RES FROM PR_TABLE_LINK_CLASS(1, M.ID_M)) AS CLASSES "
                "FROM MATERIAL M LEFT JOIN MEASURE MS ON MS.ID_MS = M.ID_MS WHERE M.NAME_MAT = ? ORDER BY M.ID_M");
    par.Prepare(st, a, t,
                "SELECT L.ID_PM, P.NAME_PAR, P.VALUE_PAR FROM LINK_MATERIAL_PARAM_MODEL L "
                "JOIN PARAM_MODEL P ON P.ID_PM = L.ID_PM WHERE L.ID_M = ? ORDER BY L.ID_LMP");
    att.Prepare(st, a, t,
                "SELECT AT_TYPEDATA, AT_ID, AT_ID_GR, AT_ID_GR_PAR, AT_COUNT, AT_OUT_NORM "
                "FROM PR_GET_ATTENDANT(?, ?, ?)");
    t->commit(&st);
    // One read-committed read transaction for all look-ups, as ours keeps:
    // each statement still sees what was committed before it ran.
    t = a->startTransaction(&st, sizeof tpb, tpb);
    for (auto _ : state) {
      rows = 0;
      for (int i = 0; i < LookUpCount(); ++i) {
        mat.SetText(st, 0, LookedUpName(i));
        Firebird::IResultSet* c = mat.S->openCursor(&st, t, mat.In, mat.InBuf.data(), mat.Out, 0);
        if (c->fetchNext(&st, mat.OutBuf.data()) != Firebird::IStatus::RESULT_OK) {
          state.SkipWithError("a material was not found");
          return;
        }
        const int32_t id = mat.Int(st, 0), group = mat.Int(st, 3);
        c->close(&st);
        ++rows;
        par.SetInt(st, 0, id);
        rows += par.Rows(st, t);
        att.SetInt(st, 0, 1);
        att.SetInt(st, 1, id);
        att.SetInt(st, 2, group);
        rows += att.Rows(st, t);
      }
    }
    t->rollback(&st);
    mat.Free(st);
    par.Free(st);
    att.Free(st);
  } catch (const Firebird::FbException&) {
    state.SkipWithError("the client interface failed");
    return;
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * LookUpCount());
}

} // namespace

BENCHMARK(PriceModelOrv)->Name("BM_PriceModel_Orv")->Arg(0)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(LookUpsOrv)->Name("BM_LookUps_Orv")->Unit(benchmark::kMillisecond);
BENCHMARK(LookUpsSql)->Name("BM_LookUps_Sql")->Unit(benchmark::kMillisecond);
BENCHMARK(PriceModelLoad)->Name("BM_PriceModel_Load")->Arg(0)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(PriceModelFirstOrv)
    ->Name("BM_PriceModelFirst_Orv")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::BenchIterations(3));
BENCHMARK(PriceModelFirstLoad)
    ->Name("BM_PriceModelFirst_Load")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::BenchIterations(3));

BENCHMARK_MAIN();
