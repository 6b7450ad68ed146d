/*
 * Advances one atomic 32-bit seed and scales each new value to a range.
 */
#include "platform/Random.h"

#include <chrono>

namespace orv {

uint32_t TRandomGenerator::Next() {
  uint32_t old = FSeed.load();
  uint32_t next;
  // A failed exchange reloads old, so next is computed again and no step is lost between threads.
  do {
    next = old * 134775813u + 1u;
  } while (!FSeed.compare_exchange_weak(old, next));
  return next;
}

void TRandomGenerator::Randomize() {
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  FSeed.store(static_cast<uint32_t>(ticks));
}

int32_t TRandomGenerator::Random(int32_t Range) {
  uint32_t r = Next();
  if (Range <= 0) return 0;
  // Takes the product's high half: r = 2^31 with Range 10 gives 5.
  return static_cast<int32_t>((static_cast<uint64_t>(r) * static_cast<uint32_t>(Range)) >> 32);
}

double TRandomGenerator::RandomFloat() {
  return Next() * (1.0 / 4294967296.0);
}

TRandomGenerator& GlobalRandom() {
  static TRandomGenerator generator;
  return generator;
}

} // namespace orv
