// Reads arbitrary bytes as font file 1 of the print kernel and strokes every
// slot of it and a markup line through the stroke text routine. Glyphs read
// only within the file; no glyph gives more than 200 stroke values.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "druvok/DrvFonts.h"
#include "druvok/DrvGlobals.h"
#include "druvok/OblBufer.h"

using namespace orv::druvok;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    std::string d = "/tmp/fuzz_druvok_bsf." + std::to_string(::getpid());
    std::string cmd = "mkdir -p " + d;
    if (std::system(cmd.c_str()) != 0) std::abort();
    return d;
  }();
  {
    std::ofstream out(dir + "/Fnt01.bsf", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
  SetFontList(std::make_unique<TMasorvFont>(dir));
  TOrvFont* font = FontList()->Font(1);
  if (font->Loaded) {
    for (int32_t slot = 0; slot < BsfTableEntries; ++slot) {
      TDrvGlyph g = ReadFileGlyph(1, false, int32_t{font->Table[static_cast<size_t>(slot)]} + 1);
      if (g.Strokes.size() > static_cast<size_t>(BsfGlyphValues)) std::abort();
    }
  }
  std::string text = "^01";
  for (int c = 32; c < 127; ++c)
    text += static_cast<char>(c);
  text += "АБВЯабвя Ёё №";
  Drv().ScratchBufer->AllClear();
  DrawVectorText(75, text, TPColor{}, 2, {0, 0}, 5, 1, 0.3);
  DrawVectorText(0, "^01#x$y$z", TPColor{}, 2, {0, 0}, -5, 0.5, 0);
  Drv().ScratchBufer->AllClear();
  return 0;
}
