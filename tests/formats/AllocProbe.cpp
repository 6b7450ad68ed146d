/*
 * Replaces the program's global operator new and delete with malloc and free, noting the largest
 * request while a TProbe lives. The record is shared by all threads and probes, so probes must not
 * overlap.
 */
#include "AllocProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gActive{false};
std::atomic<size_t> gLargest{0};

void* Allocate(size_t n) {
  if (gActive.load(std::memory_order_relaxed)) {
    size_t cur = gLargest.load(std::memory_order_relaxed);
    while (n > cur && !gLargest.compare_exchange_weak(cur, n)) {
    }
  }
  // malloc may return null for zero bytes, which would look like a failure here.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
} // namespace

void* operator new(size_t n) {
  return Allocate(n);
}
void* operator new[](size_t n) {
  return Allocate(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

namespace alloc_probe {
TProbe::TProbe() {
  gLargest = 0;
  gActive = true;
}
TProbe::~TProbe() {
  gActive = false;
}
size_t TProbe::Largest() const {
  return gLargest.load();
}
} // namespace alloc_probe
