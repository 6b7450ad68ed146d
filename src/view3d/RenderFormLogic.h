// RenderFormLogic: what the render window shows and decides, without the
// window: its size on the desktop, the 24-bit picture with its checkerboard
// for pixels not yet traced, pixel access counted from the bottom line, the
// progress caption, the limits of resizing and the file kind of a save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

enum TRenderFileKind : uint8_t { rfkUnknown, rfkJPEG, rfkBMP };

// ".jpg" and ".jpeg" (any case) are JPEG, ".bmp" is BMP, anything else is
// unknown.
TRenderFileKind RenderFileKindOf(const std::string& fileName);

// The number as "##0.#": at most one decimal, none when it is zero.
std::string FormatPercent(double value);

class TRenderPicture {
public:
  // Light grey of the checkerboard.
  static constexpr uint32_t CheckerGrey = 0xC0C0C0;
  static constexpr uint32_t CheckerWhite = 0xFFFFFF;

  // A w × h picture (sizes below 1 are taken as 1) filled with a 20 × 20
  // checkerboard tile from its top left.
  TRenderPicture(int32_t w, int32_t h);

  int32_t Width() const { return FW; }
  int32_t Height() const { return FH; }
  // Pixel (x, y), y counted upwards from the bottom line: bitmap row
  // FH - y - 1, bytes B, G, R of 0x00BBGGRR. Outside the picture SetColor
  // does nothing and GetColor answers 0.
  void SetColor(int32_t x, int32_t y, uint32_t color);
  uint32_t GetColor(int32_t x, int32_t y) const;
  // Row r from the top: B, G, R per pixel.
  const uint8_t* ScanLine(int32_t row) const { return FBits.data() + static_cast<size_t>(row) * FW * 3; }
  // The colour at (x, y) counted from the top left.
  uint32_t PixelFromTop(int32_t x, int32_t y) const { return GetColor(x, FH - y - 1); }

  // The progress bar position (the value limited to 0 .. 100, rounded) and
  // the caption original + " - " + value "##0.#" + "%".
  static int32_t ProgressPosition(double value);
  static std::string ProgressCaption(const std::string& original, double value);

  // The window size: the smaller of ¾ of the desktop and the picture plus
  // the window's frame around the scroll box plus 4, in each direction.
  static void WindowSize(int32_t w, int32_t h, int32_t desktopW, int32_t desktopH, int32_t frameW, int32_t frameH,
                         int32_t& width, int32_t& height);
  // A resize to (newW, newH) from (curW, curH): without a horizontal scroll
  // bar the width may not grow, without a vertical one the height may not.
  static void CanResize(bool hScroll, bool vScroll, int32_t curW, int32_t curH, int32_t& newW, int32_t& newH);

private:
  int32_t FW;
  int32_t FH;
  std::vector<uint8_t> FBits;
};

} // namespace orv
