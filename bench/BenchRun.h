// How much work a benchmark that fixes its own iterations or minimum time
// does: as it says in a benchmark run, one iteration (and no minimum time)
// when the test build checks that every benchmark program runs
// (ORV_BENCH_SMOKE set by scripts/bench-check).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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
