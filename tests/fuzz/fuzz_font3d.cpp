// Feeds arbitrary bytes to the stroke font reader as the text of a font
// file, then writes the font that was read and reads it back. Every failure
// must be one of the suite's exceptions, and a font read back from its own
// text must have the same strokes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kernel/Kernel3D.Font3D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TFont3D font;
  try {
    font.LoadFromString(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const orv::Exception&) {
    return 0;
  }
  orv::TFont3D copy;
  copy.LoadFromString(font.SaveToString());
  for (int code = 0; code < orv::TFont3D::SymbolCount; ++code) {
    const orv::TFont3DSymbol* a = font.Symbols(static_cast<unsigned char>(code));
    const orv::TFont3DSymbol* b = copy.Symbols(static_cast<unsigned char>(code));
    if (a->Lines().Count() % 2 != 0 || a->Lines().Count() != b->Lines().Count()) std::abort();
  }
  return 0;
}
