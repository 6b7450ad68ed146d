// Writing 10,000 dimension inscriptions with a quality looked up in the
// tolerance file (the shipped table's size: 13 intervals, 16 fields),
// against the same inscriptions without a quality. The table is read once
// and again only when the file changes, so a lookup costs the check of
// the file's state and a search of the table; both sides write inscriptions
// of the same values and kind and must give the texts expected.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/OrvParams.h"
#include "dimensions/Dopusk.h"
#include "dimensions/RazmerText.h"
#include "draw2d/gprdat.h"
#include "platform/FileUtils.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

constexpr int kCalls = 10000;
const double kBounds[] = {3, 6, 10, 18, 30, 50, 80, 120, 180, 250, 315, 400, 500};
const char* const kFields[] = {"d9", "e8",  "f7",  "g6",  "h5", "h6", "h7", "h8",
                               "h9", "h11", "h12", "js6", "k6", "m6", "n6", "p6"};

void Put(std::vector<uint8_t>& out, const void* p, size_t n) {
  out.insert(out.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
}

// A program folder holding a tolerance file; every h field has upper 0 and
// lower -(q + 1) * (k + 1) micrometres, the others two deviations.
void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::string dir = (fs::temp_directory_path() / ("orv_bench_dopusk_" + std::to_string(::getpid()))).string();
  fs::create_directories(dir);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("orv_bench_dopusk_" + std::to_string(::getpid())), ec);
  });
  TOvFolders::SetProgramFolder(dir + "/");
  // The settings of a running program, whose path setting names the folder.
  static TOvParams params("", false);
  SetOvParams(&params);
  const int32_t n = 13, m = 16;
  std::vector<uint8_t> b;
  Put(b, &n, 4);
  Put(b, &m, 4);
  Put(b, kBounds, sizeof kBounds);
  for (const char* f : kFields) {
    std::string name = f;
    name.resize(6, ' ');
    Put(b, name.data(), 6);
  }
  for (int q = 0; q < m; ++q)
    for (int k = 0; k < n; ++k) {
      const bool h = kFields[q][0] == 'h';
      const double up = h ? 0 : 10 + k, lo = -(q + 1.0) * (k + 1);
      Put(b, &up, 8);
      Put(b, &lo, 8);
    }
  WriteFileAtomically(dir + "/DOPUSK.WIN", b.data(), b.size());
  TGprDat& g = Gpr();
  g.TekParRaz.TochnLin = 1;
  g.ParRazRis.SposobDop = 0;
  g.NetSoobsh = true;
}

// Sizes over every interval.
double SizeOf(int i) {
  return 1 + (i % 499) + 0.25;
}

void BM_Inscription_Orv(benchmark::State& state) {
  Prepare();
  if (MakeRazmerText(1, "h7", 0, 25, 0, 0, -1, false, "", "", "") != "25h7$(-0.035)$")
    state.SkipWithError("wrong inscription with a quality");
  size_t length = 0;
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i)
      length += MakeRazmerText(1, kFields[i % 16], 0, SizeOf(i), 0, 0, -1, false, "", "", "").size();
  benchmark::DoNotOptimize(length);
}
BENCHMARK(BM_Inscription_Orv)->Unit(benchmark::kMillisecond);

// The same calls with an empty quality: no lookup.
void BM_Inscription_NoQuality(benchmark::State& state) {
  Prepare();
  if (MakeRazmerText(1, "", 0, 25, 0, 0, -1, false, "", "", "") != "25")
    state.SkipWithError("wrong inscription without a quality");
  size_t length = 0;
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i)
      length += MakeRazmerText(1, "", 0, SizeOf(i), 0, 0, -1, false, "", "", "").size();
  benchmark::DoNotOptimize(length);
}
BENCHMARK(BM_Inscription_NoQuality)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
