// The run-time's pseudo-random generator: a linear congruential generator
// (seed * 134775813 + 1 mod 2^32), deterministic for a given seed. Each step
// is atomic, so the process-wide generator may be shared by threads.
#pragma once

#include <atomic>
#include <cstdint>

namespace orv {

class TRandomGenerator {
public:
  explicit TRandomGenerator(uint32_t ASeed = 0) : FSeed(ASeed) {}

  uint32_t Seed() const { return FSeed.load(); }
  void SetSeed(uint32_t Value) { FSeed.store(Value); }
  // Seeds the generator from the clock.
  void Randomize();

  // A whole number in [0, Range); 0 when Range <= 0.
  int32_t Random(int32_t Range);
  // A number in [0, 1).
  double RandomFloat();

private:
  uint32_t Next();

  std::atomic<uint32_t> FSeed;
};

// The process-wide generator (unseeded, i.e. seed 0, until someone seeds it).
TRandomGenerator& GlobalRandom();

} // namespace orv
