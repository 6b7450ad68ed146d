/*
 * Does the render window's arithmetic and holds its pixels without touching any window. The free
 * functions classify a file name and format a percentage. The picture class keeps one unpadded
 * buffer, top row first, and its static helpers work from their arguments alone.
 */
#include "view3d/RenderFormLogic.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace orv {

TRenderFileKind RenderFileKindOf(const std::string& fileName) {
  // Only the last extension counts, and a bare ".bmp" has none, so it is unknown.
  std::string ext = std::filesystem::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".jpg" || ext == ".jpeg") return rfkJPEG;
  if (ext == ".bmp") return rfkBMP;
  return rfkUnknown;
}

std::string FormatPercent(double value) {
  // Halves away from zero, as the format does.
  const double tenths = std::round(value * 10);
  char buf[64];
  // tenths is already whole, so the remainder test is exact: 12.34 gives 123 and "12.3", while
  // 99.96 gives 1000 and "100".
  if (std::fmod(tenths, 10) == 0)
    std::snprintf(buf, sizeof buf, "%.0f", tenths / 10);
  else
    std::snprintf(buf, sizeof buf, "%.1f", tenths / 10);
  return buf;
}

// The buffer is sized from the limited FW and FH, which are declared before it and so set first.
TRenderPicture::TRenderPicture(int32_t w, int32_t h)
    : FW(std::max(w, 1)), FH(std::max(h, 1)), FBits(static_cast<size_t>(FW) * FH * 3) {
  for (int32_t r = 0; r < FH; ++r) {
    uint8_t* p = FBits.data() + static_cast<size_t>(r) * FW * 3;
    // The bands are 9 and 11 pixels: (0, 0) is white, (9, 0) grey, (9, 9) white again.
    const bool topHalf = r % 20 < 9;
    for (int32_t x = 0; x < FW; ++x, p += 3) {
      const bool leftHalf = x % 20 < 9;
      const uint8_t v = topHalf == leftHalf ? 0xFF : 0xC0;
      p[0] = p[1] = p[2] = v;
    }
  }
}

void TRenderPicture::SetColor(int32_t x, int32_t y, uint32_t color) {
  if (x < 0 || y < 0 || x >= FW || y >= FH) return;
  // In a 4 × 3 picture, (1, 0) lies in row 2 at byte (2 * 4 + 1) * 3 = 27.
  uint8_t* p = FBits.data() + (static_cast<size_t>(FH - y - 1) * FW + x) * 3;
  p[0] = static_cast<uint8_t>(color >> 16);
  p[1] = static_cast<uint8_t>(color >> 8);
  p[2] = static_cast<uint8_t>(color);
}

uint32_t TRenderPicture::GetColor(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= FW || y >= FH) return 0;
  const uint8_t* p = FBits.data() + (static_cast<size_t>(FH - y - 1) * FW + x) * 3;
  return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
}

int32_t TRenderPicture::ProgressPosition(double value) {
  return static_cast<int32_t>(std::lround(std::clamp(value, 0.0, 100.0)));
}

std::string TRenderPicture::ProgressCaption(const std::string& original, double value) {
  return original + " - " + FormatPercent(std::clamp(value, 0.0, 100.0)) + "%";
}

void TRenderPicture::WindowSize(int32_t w, int32_t h, int32_t desktopW, int32_t desktopH, int32_t frameW,
                                int32_t frameH, int32_t& width, int32_t& height) {
  // Multiplying first keeps the integer result close: a desktop 1920 wide allows 1440.
  width = std::min(desktopW * 3 / 4, w + frameW + 4);
  height = std::min(desktopH * 3 / 4, h + frameH + 4);
}

void TRenderPicture::CanResize(bool hScroll, bool vScroll, int32_t curW, int32_t curH, int32_t& newW, int32_t& newH) {
  // Shrinking is allowed in either case; with a scroll bar the proposed size passes unchanged.
  if (!hScroll) newW = std::min(newW, curW);
  if (!vScroll) newH = std::min(newH, curH);
}

} // namespace orv
