// Reads arbitrary bytes as a vector font file and strokes every glyph of it
// through the text engine. Every glyph either reads within the file or is
// missing (advance 50, no strokes); no stroke list exceeds 200 values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "doc2d/ScreenDraw2D.h"
#include "doc2d/TextDraw2D.h"
#include "doc2d/VectorFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TOrvFont font;
  if (!font.LoadFromBytes(std::vector<uint8_t>(data, data + size))) return 0;
  for (int32_t entry = 0; entry < orv::FontTableEntries; ++entry) {
    int32_t offset = int32_t{font.FnTableEP[static_cast<size_t>(entry)]} + 1;
    orv::TGlyph2D g = orv::ReadFontGlyph(font, offset, false);
    if (g.Strokes.size() > static_cast<size_t>(orv::GlyphStrokeValues)) std::abort();
    if (g.Strokes.empty()) std::abort();
  }
  // The same bytes as font 1 of the list, stroked as a text line.
  orv::TMasorvFont& list = orv::FontList();
  *list.Font(1) = font;
  std::string text = "^01";
  for (int c = 32; c < 256; ++c)
    if (c != '^' && c != '\\' && c != '!' && c != '&' && c != '#' && c != '$' && c != '@') text += static_cast<char>(c);
  orv::TRecordingTarget2D target;
  orv::BuildVectorText(90, text, true, &target, {0, 0}, 1, 10, 0.3);
  *list.Font(1) = orv::TOrvFont();
  return 0;
}
