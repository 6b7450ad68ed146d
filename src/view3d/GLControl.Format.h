// GLControl.Format: the choice of the view's framebuffer format. The window
// system offers a list of formats (TPixelFormat); the candidates that fit
// the requested antialiasing level are probed from the best down until one
// comes up, and the level is then taken from the samples that format really
// has. When no candidate comes up, the plain format with a 24-bit depth
// buffer is tried, then one with 16 bits, without antialiasing. Every step
// is written to the log given (the view control passes its designer's
// GLWriteLog).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

enum TFSAALevel : uint8_t { fsaaNone, fsaa2x, fsaa4x, fsaa8x, fsaa16x };

// The acceleration of a format, as the window systems number it.
constexpr int32_t WGL_NO_ACCELERATION_ARB = 0x2025;
constexpr int32_t WGL_GENERIC_ACCELERATION_ARB = 0x2026;
constexpr int32_t WGL_FULL_ACCELERATION_ARB = 0x2027;

struct TPixelFormat {
  int32_t Number = 0; // index from 1
  bool DoubleBuffered = false;
  bool DrawToWindow = false;
  int32_t Depth = 0;  // depth-buffer bits
  int32_t Colors = 0; // colour bits
  int32_t Stencil = 0;
  int32_t Samples = 0;
  int32_t Acceleration = 0;
};

// 0, 2, 4, 8, 16.
int32_t WantedSamples(TFSAALevel level);
// 2: fsaa2x, 3-4: fsaa4x, 5-8: fsaa8x, 9-64: fsaa16x, any other: fsaaNone.
TFSAALevel LevelFromSamples(int32_t samples);
// "None", "Software", "Hardware" or "Unknown".
std::string AccelerationName(int32_t acceleration);

class TGLFormatChoice {
public:
  using TLog = std::function<void(const std::string& line)>;
  // Sets the format; answers the samples it achieved, or -1 when it failed.
  using TProbe = std::function<int32_t(const TPixelFormat& format)>;
  // Sets the plain format with the depth bits; true on success.
  using TDefaultProbe = std::function<bool(int32_t depth)>;

  struct TResult {
    bool Success = false; // some format came up
    bool Default = false; // the plain format
    TPixelFormat Format;  // the candidate that came up (not Default)
    int32_t DefaultDepth = 0;
    TFSAALevel Level = fsaaNone;
  };

  // The formats that may serve: double-buffered, drawable to a window, at
  // least 8 depth bits, exactly displayColors colour bits, at most the
  // wanted samples and, with software, not fully accelerated. Sorted
  // ascending by acceleration, samples, depth, stencil: the best is last.
  static std::vector<TPixelFormat> Candidates(const std::vector<TPixelFormat>& formats, TFSAALevel level, bool software,
                                              int32_t displayColors);

  // Probes the candidates from the last, then the plain formats.
  static TResult Choose(const std::vector<TPixelFormat>& formats, TFSAALevel level, bool software,
                        int32_t displayColors, const TProbe& probe, const TDefaultProbe& defaultProbe, const TLog& log);
};

} // namespace orv
