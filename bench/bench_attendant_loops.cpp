// The attendant loop check on a generated embedded base of 20,000
// materials and 5,000 operations with group and item attendants, against
// the bare walk of the same PR_GET_ATTENDANT calls, same run:
//   BM_CheckLoops_Orv   CheckAttendantLoops (no cycle in the base)
//   BM_CheckLoops_Bare  one PR_GET_ATTENDANT call per material and
//                       operation with its rows read, nothing else done
#include <benchmark/benchmark.h>

#include <ibase.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchRun.h"
#include "stoverk/Un_AttendLoops.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/Un_MainDM.h"

namespace {

// Generates a Firebird base in a temporary folder the first time it is needed, then times two ways
// of walking its attendants. Both benchmarks go through Setup, whose constructor asks BaseFile for
// the path and connects, so they share one base and one connection within the process. Setup is
// called before the timing loop, which keeps generation and connecting out of the measured time.
// The base must stay free of cycles, because a found cycle ends the checked run with an error.
constexpr int Materials = 20000, Operations = 5000, MaterialGroups = 100, OperationGroups = 50;

const std::string& BaseFile() {
  static const std::string file = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-loops-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    // mkdtemp has replaced the X's in pattern by now. The copy is static so that the captureless
    // exit handler below can use it.
    static const std::string root = pattern;
    std::filesystem::create_directories(root + "/lock");
    ::setenv("FIREBIRD_LOCK", (root + "/lock").c_str(), 1);
    // Exit handlers and static destructors run in reverse order, so the static TSetup, completed
    // later, is destroyed before this handler shuts Firebird down and removes the folder.
    std::atexit([] {
      fb_shutdown(0, fb_shutrsn_app_stopped);
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    });
    const std::string f = root + "/bench.fdb";
    if (stoverk::CreateMaterialBaseWith(f, "ru", {}) != 1) std::abort();
    orv::TFbDatabase db;
    db.Params().FileName = f;
    db.Attach();
    orv::TFbTransaction t(db);
    auto run = [&](const std::string& sql, const std::vector<orv::TFbValue>& v) { t.ExecuteImmediate(sql, v); };
    // Groups 2.. below the roots; items spread over them.
    for (int g = 0; g < MaterialGroups; ++g)
      run("INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (?, 'G', 1)", {int64_t(g + 2)});
    for (int g = 0; g < OperationGroups; ++g)
      run("INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY) VALUES (?, 'G', 1)", {int64_t(g + 3)});
    {
      orv::TFbQuery q(t, "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT) VALUES (?, ?, 'M')");
      for (int i = 1; i <= Materials; ++i)
        q.Execute({int64_t(i), int64_t(2 + i % MaterialGroups)});
    }
    {
      orv::TFbQuery q(t, "INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER) VALUES (?, ?, 'O')");
      for (int i = 1; i <= Operations; ++i)
        q.Execute({int64_t(i), int64_t(3 + i % OperationGroups)});
    }
    // Attendants always point to a higher id of the "upper half", so no
    // chain closes: materials 1..10000 bring materials above 10000 and
    // operations; operations bring materials above 10000.
    {
      orv::TFbQuery q(t, "INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M, COUNT_ATT) VALUES (?, ?, 1)");
      // Material 1 brings 10002, 9999 brings 20000 and 10000 wraps to 10001, so each upper
      // material is brought exactly once here.
      for (int i = 1; i <= Materials / 2; ++i)
        q.Execute({int64_t(i), int64_t(Materials / 2 + 1 + i % (Materials / 2))});
    }
    {
      orv::TFbQuery q(t, "INSERT INTO ATTEND_OPER_MAT (ID_M, ID_O, COUNT_ATT) VALUES (?, ?, 1)");
      // Odd i gives even operation ids only: 1 and 5001 both bring operation 2, so 2,500
      // operations are used twice each.
      for (int i = 1; i <= Materials / 2; i += 2)
        q.Execute({int64_t(i), int64_t(1 + i % Operations)});
    }
    {
      orv::TFbQuery q(t, "INSERT INTO ATTEND_MAT_OPER (ID_O, ID_M, COUNT_ATT) VALUES (?, ?, 1)");
      // 7 shares no factor with 10000, so the 5,000 operations get distinct materials: operation 1
      // brings 10008, operation 1429 wraps to 10004.
      for (int i = 1; i <= Operations; ++i)
        q.Execute({int64_t(i), int64_t(Materials / 2 + 1 + (7 * i) % (Materials / 2))});
    }
    // Group attendants of the operation groups (materials of the upper half).
    for (int g = 0; g < OperationGroups; ++g)
      run("INSERT INTO ATTEND_MAT_GROUP_OPER (ID_GRO, ID_M, COUNT_ATT) VALUES (?, ?, 1)",
          {int64_t(g + 3), int64_t(Materials - g)});
    // The benchmarks read through another connection, which sees these rows only once they are
    // committed.
    t.Commit();
    return f;
  }();
  return file;
}

struct TSetup {
  stoverk::TBaseOption Options;
  stoverk::Tmdm Mdm;
  TSetup() {
    Options.SetBaseName(BaseFile());
    if (!Mdm.ConnectionBase(Options, true)) std::abort();
  }
};
TSetup& Setup() {
  static TSetup s;
  return s;
}

void CheckOrv(benchmark::State& state) {
  auto& s = Setup();
  for (auto _ : state) {
    std::string path;
    if (stoverk::CheckAttendantLoops(s.Mdm, path)) {
      state.SkipWithError("a cycle in the generated base");
      // SkipWithError does not leave a range-based loop by itself, hence the break.
      break;
    }
  }
}

void CheckBare(benchmark::State& state) {
  auto& s = Setup();
  for (auto _ : state) {
    for (const auto& [type, sql] : {std::pair<int64_t, const char*>{1, "SELECT ID_M, ID_GRM FROM MATERIAL"},
                                    std::pair<int64_t, const char*>{2, "SELECT ID_O, ID_GRO FROM OPERATION"}}) {
      // The list is read to its end first, and its query is gone before the procedure calls start.
      std::vector<std::pair<int64_t, int64_t>> items;
      {
        orv::TFbQuery q(s.Mdm.tr2, sql);
        q.Execute();
        while (q.Next())
          items.emplace_back(q.AsInteger(q.FieldName(0)), q.AsInteger(q.FieldName(1)));
      }
      // Adds up the AT_ID values rather than counting rows; the sum just makes every row's field
      // be read.
      int64_t rows = 0;
      for (const auto& [id, group] : items) {
        stoverk::TProcedureCall call(s.Mdm.tr2, stoverk::proc::PR_GET_ATTENDANT);
        call.Arg("TYPEDATA", type).Arg("ID_D", id).Arg("ID_GR_D", group);
        call.Execute();
        while (call.Next())
          rows += call.Query().AsInteger("AT_ID");
      }
      benchmark::DoNotOptimize(rows);
    }
  }
}

} // namespace

// A fixed count replaces the library's own search for an iteration number: three passes, or one in
// a smoke run.
BENCHMARK(CheckOrv)
    ->Name("BM_CheckLoops_Orv")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::BenchIterations(3));
BENCHMARK(CheckBare)
    ->Name("BM_CheckLoops_Bare")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::BenchIterations(3));

BENCHMARK_MAIN();
