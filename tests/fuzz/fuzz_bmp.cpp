// Feeds arbitrary bytes to the Windows bitmap reader. It refuses with the
// stream's read error or gives a picture that writes and reads back pixel
// for pixel.
#include <cstdint>
#include <span>

#include "platform/BmpFile.h"
#include "platform/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TBmpImage img;
  try {
    img = orv::ReadBmp(std::span<const uint8_t>(data, size));
  } catch (const orv::EReadError&) {
    return 0;
  }
  if (img.Pixels.size() != static_cast<size_t>(img.Width) * img.Height) __builtin_trap();
  const auto bytes = orv::WriteBmp(img);
  const orv::TBmpImage back = orv::ReadBmp(bytes);
  if (back.Width != img.Width || back.Height != img.Height || back.Pixels != img.Pixels) __builtin_trap();
  return 0;
}
