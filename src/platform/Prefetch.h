// Hints to the memory: a loop asks for the cache lines it will read a
// little later. Only hints: nothing is read, and no address can fault.
#pragma once

#include <cstddef>

namespace orv {

// Asks for the cache line at p. The compiler drops some plain prefetch
// builtins in loops; the instruction itself stays.
inline void PrefetchLine(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p);
#endif
}

// Asks for every cache line of the bytes at p.
inline void PrefetchBytes(const void* p, size_t bytes) {
  const char* at = static_cast<const char*>(p);
  for (size_t offset = 0; offset < bytes; offset += 64)
    PrefetchLine(at + offset);
  if (bytes > 0) PrefetchLine(at + bytes - 1);
}

} // namespace orv
