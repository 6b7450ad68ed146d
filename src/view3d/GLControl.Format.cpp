/*
 * Picks a framebuffer format by filtering and ranking the offered list, then trying formats
 * through the caller's callbacks until one succeeds. Ranking puts acceleration ahead of
 * antialiasing, so a hardware format with no samples is tried before a software one with four. The
 * reported level comes from the samples achieved, and may be lower than the one requested.
 */
#include "view3d/GLControl.Format.h"

#include <algorithm>
#include <tuple>

namespace orv {

int32_t WantedSamples(TFSAALevel level) {
  static constexpr int32_t Samples[] = {0, 2, 4, 8, 16};
  // The enum is unsigned, so the upper bound alone keeps the index inside the table.
  return level <= fsaa16x ? Samples[level] : 0;
}

TFSAALevel LevelFromSamples(int32_t samples) {
  if (samples == 2) return fsaa2x;
  if (samples >= 3 && samples <= 4) return fsaa4x;
  if (samples >= 5 && samples <= 8) return fsaa8x;
  if (samples >= 9 && samples <= 64) return fsaa16x;
  return fsaaNone;
}

std::string AccelerationName(int32_t acceleration) {
  switch (acceleration) {
  case WGL_NO_ACCELERATION_ARB: return "None";
  case WGL_GENERIC_ACCELERATION_ARB: return "Software";
  case WGL_FULL_ACCELERATION_ARB: return "Hardware";
  default: return "Unknown";
  }
}

std::vector<TPixelFormat> TGLFormatChoice::Candidates(const std::vector<TPixelFormat>& formats, TFSAALevel level,
                                                      bool software, int32_t displayColors) {
  const int32_t wanted = WantedSamples(level);
  std::vector<TPixelFormat> list;
  for (const TPixelFormat& f : formats) {
    // Formats with fewer samples than wanted stay in as fallbacks: at fsaa4x, 0, 2 and 4 samples
    // pass and 8 is dropped.
    if (!f.DoubleBuffered || !f.DrawToWindow || f.Depth < 8 || f.Colors != displayColors || f.Samples > wanted)
      continue;
    if (software && f.Acceleration == WGL_FULL_ACCELERATION_ARB) continue;
    list.push_back(f);
  }
  // The acceleration constants rise from none to full, so plain ascending order leaves hardware
  // last. Equal formats keep their offered order, which means the reverse walk in Choose tries the
  // later one first.
  std::stable_sort(list.begin(), list.end(), [](const TPixelFormat& a, const TPixelFormat& b) {
    return std::tie(a.Acceleration, a.Samples, a.Depth, a.Stencil) <
           std::tie(b.Acceleration, b.Samples, b.Depth, b.Stencil);
  });
  return list;
}

TGLFormatChoice::TResult TGLFormatChoice::Choose(const std::vector<TPixelFormat>& formats, TFSAALevel level,
                                                 bool software, int32_t displayColors, const TProbe& probe,
                                                 const TDefaultProbe& defaultProbe, const TLog& log) {
  auto write = [&log](const std::string& line) {
    if (log) log(line);
  };
  TResult result;
  const std::vector<TPixelFormat> list = Candidates(formats, level, software, displayColors);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    write("Probing pixel format:");
    write("  Number = " + std::to_string(it->Number));
    write("  Acceleration = " + AccelerationName(it->Acceleration));
    write("  Color depth = " + std::to_string(it->Colors) + " bits");
    write("  ZDepth = " + std::to_string(it->Depth) + " bits");
    write("  Antialiasing = " + std::to_string(it->Samples) + "x");
    // A missing probe counts as a failure for each candidate, leading on to the plain formats.
    // Zero samples is a success; only negative answers fail.
    const int32_t achieved = probe ? probe(*it) : -1;
    if (achieved >= 0) {
      result.Success = true;
      result.Format = *it;
      result.Level = LevelFromSamples(achieved);
      write("Succeed!");
      return result;
    }
    write("Failed!");
  }
  result.Level = fsaaNone;
  // Here Format keeps its default values, and DefaultDepth tells which depth worked. If both
  // depths fail, Success stays false.
  for (int32_t depth : {24, 16}) {
    write("Probing default pixel format, depth = " + std::to_string(depth));
    if (defaultProbe && defaultProbe(depth)) {
      result.Success = true;
      result.Default = true;
      result.DefaultDepth = depth;
      write("Succeed!");
      return result;
    }
    write("Failed!");
  }
  return result;
}

} // namespace orv
