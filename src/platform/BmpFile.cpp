/*
 * Turns the bytes of a bitmap file into pixels and pixels back into a file. Reading takes the
 * headers first, then the size limits, the palette and the rows, each stage relying on the checks
 * before it. Header and palette values go through a bounds-checked reader, while pixel rows are
 * read by raw pointer after one check of their whole extent.
 */
#include "platform/BmpFile.h"

#include <cstring>

#include "platform/Exceptions.h"

namespace orv {

namespace {

class TBytes {
public:
  explicit TBytes(std::span<const uint8_t> b) : FB(b) {}
  uint32_t U(size_t at, int n) const {
    if (at + n > FB.size()) throw EReadError();
    // Little-endian: the highest byte is taken first, so 36 00 00 00 in hex gives 54.
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
      v = (v << 8) | FB[at + i];
    return v;
  }
  size_t Size() const { return FB.size(); }
  const uint8_t* Data() const { return FB.data(); }

private:
  std::span<const uint8_t> FB;
};

} // namespace

TBmpImage ReadBmp(std::span<const uint8_t> bytes) {
  TBytes b(bytes);
  if (b.U(0, 1) != 'B' || b.U(1, 1) != 'M') throw EReadError();
  const uint32_t offBits = b.U(10, 4);
  const uint32_t infoSize = b.U(14, 4);
  int64_t width, height;
  uint32_t bitCount, compression = 0, clrUsed = 0;
  size_t paletteEntry = 4;
  if (infoSize == 12) {
    width = b.U(18, 2);
    height = static_cast<int16_t>(b.U(20, 2));
    bitCount = b.U(24, 2);
    paletteEntry = 3;
  } else if (infoSize >= 40 && infoSize <= 124) {
    width = static_cast<int32_t>(b.U(18, 4));
    height = static_cast<int32_t>(b.U(22, 4));
    bitCount = b.U(28, 2);
    compression = b.U(30, 4);
    clrUsed = b.U(46, 4);
  } else {
    throw EReadError();
  }
  const bool topDown = height < 0;
  // The height is 64-bit here, so negating even the lowest 32-bit value does not overflow.
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > MaxBmpSide || height > MaxBmpSide || width * height > MaxBmpPixels)
    throw EReadError();
  const bool paletted = bitCount == 1 || bitCount == 4 || bitCount == 8;
  if (!paletted && bitCount != 24 && bitCount != 32) throw EReadError();
  if (!(compression == 0 || (compression == 3 && bitCount == 32))) throw EReadError();
  std::vector<uint32_t> palette;
  if (paletted) {
    // A zero colour count means the full table, 16 entries for 4 bits. A shorter table is
    // accepted, which is why each pixel's index is checked below.
    size_t n = clrUsed ? clrUsed : (size_t(1) << bitCount);
    if (n > 256) throw EReadError();
    size_t at = 14 + infoSize;
    for (size_t i = 0; i < n; ++i, at += paletteEntry)
      palette.push_back(b.U(at, 3));
  }
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3, so 12 bytes.
  const int64_t stride = ((width * bitCount + 31) / 32) * 4;
  // offBits is compared first because the unsigned subtraction would wrap if it were larger.
  if (offBits > b.Size() || int64_t(b.Size() - offBits) < stride * height) throw EReadError();
  TBmpImage img;
  img.Width = static_cast<int32_t>(width);
  img.Height = static_cast<int32_t>(height);
  img.Pixels.resize(static_cast<size_t>(width * height));
  const uint8_t* data = b.Data() + offBits;
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* src = data + row * stride;
    uint32_t* dst = img.Pixels.data() + (topDown ? row : height - 1 - row) * width;
    for (int64_t x = 0; x < width; ++x) {
      uint32_t v;
      if (bitCount == 24 || bitCount == 32) {
        const uint8_t* p = src + x * (bitCount / 8);
        v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
      } else {
        const int64_t bit = x * bitCount;
        // The leftmost pixel has the highest bits: at 4 bits a pixel, x = 1 gives bit 4 and shift
        // 8 - 4 - 4 = 0, the low half of the byte.
        const uint32_t idx = (src[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
        if (idx >= palette.size()) throw EReadError();
        v = palette[idx];
      }
      dst[x] = v & 0xFFFFFF;
    }
  }
  return img;
}

// Pixels must hold Width * Height values. Header fields not put here, such as the compression,
// stay zero from the vector's fill.
std::vector<uint8_t> WriteBmp(const TBmpImage& image) {
  const int64_t w = image.Width, h = image.Height;
  const int64_t stride = ((w * 24 + 31) / 32) * 4;
  const int64_t size = 54 + stride * h;
  std::vector<uint8_t> out(static_cast<size_t>(size), 0);
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
      out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put(2, static_cast<uint32_t>(size), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, static_cast<uint32_t>(stride * h), 4);
  for (int64_t row = 0; row < h; ++row) {
    // The height is written as positive, so the file's first row is the picture's last.
    uint8_t* dst = out.data() + 54 + (h - 1 - row) * stride;
    const uint32_t* src = image.Pixels.data() + row * w;
    for (int64_t x = 0; x < w; ++x) {
      dst[x * 3] = static_cast<uint8_t>(src[x]);
      dst[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
      dst[x * 3 + 2] = static_cast<uint8_t>(src[x] >> 16);
    }
  }
  return out;
}

} // namespace orv
