// How much work a benchmark that fixes its own iterations or minimum time
// does: as it says in a benchmark run, one iteration (and no minimum time)
// when the test build checks that every benchmark program runs
// (ORV_BENCH_SMOKE set by scripts/bench-check).
#pragma once

#include <cstdint>
#include <cstdlib>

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

} // namespace orv::bench
