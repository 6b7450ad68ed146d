/*
 * Reads the tick through an atomic function pointer, so a source can be swapped while other
 * threads read it.
 */
#include "platform/TickCount.h"

#include <atomic>
#include <chrono>

namespace orv {

namespace {
std::atomic<TTickSource> CurrentSource{&SystemTickCount};
} // namespace

uint32_t SystemTickCount() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint32_t>(ms.count());
}

uint32_t GetTickCount() {
  return CurrentSource.load(std::memory_order_relaxed)();
}

TTickSource SetTickSource(TTickSource source) {
  // The exchange hands back the old source in one step, for a later restore.
  return CurrentSource.exchange(source ? source : &SystemTickCount);
}

} // namespace orv
