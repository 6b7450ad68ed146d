// The Windows bitmap file format (".bmp": file header, device-independent
// bitmap header, optional palette, pixel rows) for pictures kept inside
// other files and for picture files.
//
// Reading takes uncompressed bitmaps of 1, 4, 8, 24 and 32 bits a pixel
// (32 also with the standard bit fields) and refuses anything else, and
// any bitmap whose rows run past the bytes given, with EReadError.
// Writing gives a 24-bit bottom-up bitmap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orv {

// Pixels 0x00RRGGBB, rows from the top.
struct TBmpImage {
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
};

// The largest side and pixel count a bitmap may claim.
constexpr int32_t MaxBmpSide = 32768;
constexpr int64_t MaxBmpPixels = int64_t(1) << 26;

// The bitmap in the bytes (file header first); bytes after it are ignored.
TBmpImage ReadBmp(std::span<const uint8_t> bytes);
// The whole file of a 24-bit bitmap.
std::vector<uint8_t> WriteBmp(const TBmpImage& image);

} // namespace orv
