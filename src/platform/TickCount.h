// The millisecond tick of the animations: a monotonic clock kept as an
// unsigned 32-bit count that wraps around after about 49.7 days. Intervals
// are taken as unsigned differences (TickDifference), so a time taken just
// before a wrap still gives a small positive interval after it.
//
// The source is injectable: tests install their own tick function and drive
// the clock by hand; nil restores the system clock.
#pragma once

#include <cstdint>

namespace orv {

using TTickSource = uint32_t (*)();

// Milliseconds of the monotonic system clock, truncated to 32 bits.
uint32_t SystemTickCount();
// The tick of the installed source.
uint32_t GetTickCount();
// Installs a source (nil: the system clock) and returns the previous one.
TTickSource SetTickSource(TTickSource source);

// Milliseconds from then to now across a wrap of the counter.
inline uint32_t TickDifference(uint32_t now, uint32_t then) {
  return now - then;
}

// Installs a source for the length of a scope and puts the previous one back.
class TTickSourceScope {
public:
  explicit TTickSourceScope(TTickSource source) : FPrevious(SetTickSource(source)) {}
  ~TTickSourceScope() { SetTickSource(FPrevious); }
  TTickSourceScope(const TTickSourceScope&) = delete;
  TTickSourceScope& operator=(const TTickSourceScope&) = delete;

private:
  TTickSource FPrevious;
};

} // namespace orv
