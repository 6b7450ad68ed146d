// How much work a benchmark that fixes its own iterations or minimum time
// does: as it says in a benchmark run, one iteration (and no minimum time)
// when the test build checks that every benchmark program runs
// (ORV_BENCH_SMOKE set by scripts/bench-check).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace orv::bench {

inline bool SmokeRun() {
  static const bool smoke = [] {
    const char* v = std::getenv("ORV_BENCH_SMOKE");
    return v && *v && *v != '0';
  }();
  return smoke;
}

inline int64_t BenchIterations(int64_t n) {
  return SmokeRun() ? 1 : n;
}

inline double BenchMinTime(double seconds) {
  return SmokeRun() ? 1e-6 : seconds;
}

// Repetitions of a case whose runs swing on a busy machine (scripts/bench
// reports their median and minimum); one in the check run.
inline int BenchRepetitions(int n) {
  return SmokeRun() ? 1 : n;
}

// Five runs of a case of about 0.2 s each (one short run in the check run):
// BENCHMARK(...)->Apply(FiveRuns).
inline void FiveRuns(benchmark::internal::Benchmark* b) {
  b->MinTime(BenchMinTime(0.2))->Repetitions(BenchRepetitions(5));
}

// Runs the registered benchmarks with the repetitions of all cases in a
// random order among each other, unless the arguments say otherwise: a slow
// spell of a busy machine then falls on every side alike, not on the cases
// that happened to run in it. The program's main.
inline int RunInterleaved(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool given = false;
  for (const char* a : args)
    given = given || std::string(a).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (!given) args.insert(args.begin() + (args.empty() ? 0 : 1), interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// A folder of its own in the system's temporary folder ("<name>_<pid>/"),
// removed with everything in it when the object goes; kept in a static, it
// goes when the program ends.
class TBenchTempFolder {
public:
  explicit TBenchTempFolder(const std::string& name)
      : FPath((std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))).string() + "/") {
    std::filesystem::create_directories(FPath);
  }
  ~TBenchTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TBenchTempFolder(const TBenchTempFolder&) = delete;
  TBenchTempFolder& operator=(const TBenchTempFolder&) = delete;

  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

} // namespace orv::bench
