// The materials window on one group of 20,000 materials (embedded engine),
// against the bare work of the same query, same run:
//   BM_ReadGroup_Orv    the window's materials data set re-read (what the
//                       grid model shows)
//   BM_ReadGroup_Plain  the same statement's rows fetched into plain
//                       structures with the client layer's query
//   BM_Filter_Orv       the window's filter pass on "NAME_MAT" over those rows
//   BM_Filter_Plain     a plain substring scan of the same upper-cased texts
#include <benchmark/benchmark.h>

#include <ibase.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/CodePages.h"
#include "stoverk/Un_BaseMat.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/Un_MainDM.h"

namespace {

// The fill loop in BaseFile and the row count check in ReadGroupOrv both use this number, so they
// change together.
constexpr int MaterialCount = 20000;

// A private folder (engine locks and the base), removed at exit; the base
// holds group 2 with MaterialCount materials.
const std::string& BaseFile() {
  // The initializer runs once, on the first call; later calls return the same path without
  // touching the base.
  static const std::string file = [] {
    // mkdtemp replaces the six X characters in place, so after the call the pattern holds the real
    // folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-matwin-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    // Static so that the captureless exit handler can name it. It is constructed before the
    // handler is registered, so it is destroyed only after the handler has run.
    static const std::string root = pattern;
    std::filesystem::create_directories(root + "/lock");
    ::setenv("FIREBIRD_LOCK", (root + "/lock").c_str(), 1);
    // Exit work runs in reverse order of registration. This handler is registered while TSetup is
    // still being constructed, so the window and its connection are destroyed first, then the
    // engine shuts down, and only then is the folder deleted. The error_code overload keeps a
    // failed removal from throwing during exit.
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
    t.ExecuteImmediate("INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (2, 'Плиты', 1, 2)");
    orv::TFbQuery q(t,
                    "INSERT INTO MATERIAL (ID_M, ID_GRM, ID_MS, NAME_MAT, ARTICLE, PRICE) VALUES (?, 2, 1, ?, ?, ?)");
    // Numbers run from 1 to 20000 and prices from 0.5 to 10000. The number ends the name, so "дуб
    // 19" matches 19, 190-199, 1900-1999 and 19000-19999: 1 + 10 + 100 + 1000 = 1111 rows.
    for (int i = 1; i <= MaterialCount; ++i)
      q.Execute({int64_t(i), "Плита ЛДСП дуб " + std::to_string(i), "A-" + std::to_string(i), i * 0.5});
    // The window reads through another connection, which sees these rows only once they are
    // committed.
    t.Commit();
    return f;
  }();
  return file;
}

// Members are destroyed in reverse order, so Window goes before the Mdm and Options it was made
// from.
struct TSetup {
  stoverk::TBaseOption Options;
  stoverk::Tmdm Mdm;
  std::unique_ptr<stoverk::TFrmBaseMat> Window;
  TSetup() {
    Options.SetBaseName(BaseFile());
    Options.ListObjAccess() = {{1, true, true}};
    if (!Mdm.ConnectionBase(Options, true)) std::abort();
    Window = std::make_unique<stoverk::TFrmBaseMat>(Mdm, Options);
    Window->Groups().Locate("ID_GRM", int64_t(2));
  }
};

// Built on first use, outside the timed loops, and shared by all four benchmarks, so a filter or
// position left in the window carries over to the next one.
TSetup& Setup() {
  static TSetup s;
  return s;
}

void ReadGroupOrv(benchmark::State& state) {
  auto& w = *Setup().Window;
  for (auto _ : state) {
    w.Materials().Refresh();
    benchmark::DoNotOptimize(w.Materials().RecordCount());
  }
  if (w.Materials().RecordCount() != MaterialCount) state.SkipWithError("wrong row count");
}

// Filled by position in ReadGroupPlain, so the field order must match the braces there.
struct TPlainRow {
  int64_t Id, Group, Measure;
  std::string Name, Article, Classes, MeasureName;
  double Coef, Price, Round, Weight;
  int64_t NoAvailable, HasTexture;
};

void ReadGroupPlain(benchmark::State& state) {
  auto& s = Setup();
  const std::string sql = s.Window->Materials().SelectSql();
  for (auto _ : state) {
    // Made anew in each pass without a reserve, so growing and freeing the rows is part of the
    // measured time.
    std::vector<TPlainRow> rows;
    orv::TFbQuery q(s.Mdm.tr2, sql);
    q.Execute({int64_t(2)});
    while (q.Next())
      rows.push_back({q.AsInteger("ID_M"), q.AsInteger("ID_GRM"), q.AsInteger("ID_MS"), q.AsString("NAME_MAT"),
                      q.AsString("ARTICLE"), q.AsString("MAT_CLASS"), q.AsString("NAME_MEAS"), q.AsDouble("COEF_EXC"),
                      q.AsDouble("PRICE"), q.AsDouble("ROUND_MODE"), q.AsDouble("WEIGHT"), q.AsInteger("NOAVAILABLE"),
                      q.AsInteger("HAS_TEXTURE")});
    benchmark::DoNotOptimize(rows.size());
  }
}

void FilterOrv(benchmark::State& state) {
  auto& w = *Setup().Window;
  w.Materials().Refresh();
  w.SetFilterField(1);
  w.SetFilterText("дуб 19");
  for (auto _ : state) {
    w.ApplyFilter();
    benchmark::DoNotOptimize(w.Materials().RecordCount());
  }
  w.SetFilterText("");
  w.ApplyFilter();
}

void FilterPlain(benchmark::State& state) {
  auto& w = *Setup().Window;
  w.Materials().Refresh();
  // Names are copied out before timing, which keeps data set access out of the plain scan.
  std::vector<std::string> names;
  for (int32_t row = 0; row < w.Materials().RecordCount(); ++row)
    names.push_back(w.Materials().AsString(row, "NAME_MAT"));
  const std::string needle = orv::AnsiUpperCase("дуб 19");
  for (auto _ : state) {
    std::vector<int32_t> shown;
    // Each pass upper-cases every name again, while the needle was converted once above.
    for (int32_t i = 0; i < static_cast<int32_t>(names.size()); ++i)
      if (orv::AnsiUpperCase(names[i]).find(needle) != std::string::npos) shown.push_back(i);
    benchmark::DoNotOptimize(shown.size());
  }
}

} // namespace

// The given names replace the function names in reports and in the benchmark filter option.
BENCHMARK(ReadGroupOrv)->Name("BM_ReadGroup_Orv")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadGroupPlain)->Name("BM_ReadGroup_Plain")->Unit(benchmark::kMillisecond);
BENCHMARK(FilterOrv)->Name("BM_Filter_Orv")->Unit(benchmark::kMillisecond);
BENCHMARK(FilterPlain)->Name("BM_Filter_Plain")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
