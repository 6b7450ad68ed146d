// The vector fonts of the print kernel: the font list (the .bsf files of the
// fonts folder, only their glyph tables kept in memory), the character to
// glyph lookups, and the stroke text routine that turns one text line with
// its font, sign and index markup into line elements of the scratch buffer.
//
// A .bsf file is little-endian: bytes 100 to 407 the glyph table (154 signed
// words, −1 or less no glyph), and at table value + 600 a glyph record of the
// advance width and 200 signed words of stroke pairs (x, y) in hundredths of
// the text height. x ≥ 2000 ends a glyph; 500 < x < 2000 starts a stroke at
// x − 1000 without drawing. Strokes are read from the file at every drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "druvok/Geom.h"

namespace orv::druvok {

constexpr int32_t BsfTableOffset = 100;
constexpr int32_t BsfTableEntries = 154;
constexpr int32_t BsfGlyphValues = 200;
constexpr int32_t FontListSize = 25;
constexpr int32_t NeverLoadedFont = 18;
constexpr int16_t BlankGlyphWidth = 50;

struct TDrvGlyph {
  int16_t Advance = BlankGlyphWidth;
  std::vector<int16_t> Strokes; // pairs, without the end value
};

class TOrvFont {
public:
  uint8_t Loaded = 0;
  std::array<int16_t, BsfTableEntries> Table{};
  std::string FileName;
};

class TMasorvFont {
public:
  // Loads every font file of the folder that exists ("Fnt01.bsf" to
  // "Fnt24.bsf", not 18).
  explicit TMasorvFont(const std::string& folder);
  void AllClear();
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TOrvFont* Font(int32_t i) { return i >= 0 && i < Count() ? FItems[static_cast<size_t>(i)].get() : nullptr; }
  // Loads one entry from a file; false leaves it unloaded.
  bool LoadFont(int32_t i, const std::string& path);

private:
  std::vector<std::unique_ptr<TOrvFont>> FItems;
};

std::string FontFileName(int32_t i);
// The kernel's font list (empty until SetFontList).
TMasorvFont* FontList();
void SetFontList(std::unique_ptr<TMasorvFont> list);

// The slot of a Windows-1251 character in a file font's table; −1 none.
int32_t FileFontSlot(uint8_t c);
int32_t FileFontCode(int32_t font, uint8_t c);
int32_t MainFontCode(uint8_t c);
int32_t SecondFontCode(uint8_t c);
int32_t SignFontCode(int32_t sign);
TDrvGlyph MainFontGlyph(int32_t entry, bool widthOnly);
TDrvGlyph SecondFontGlyph(int32_t entry, bool widthOnly);
TDrvGlyph SignFontGlyph(int32_t entry, bool widthOnly);
// A glyph of a file font at a glyph position (table value + 1); a position
// whose record lies beyond the file is no glyph.
TDrvGlyph ReadFileGlyph(int32_t font, bool widthOnly, int32_t position);
int32_t ParseFontNumber(const std::string& two);

// Strokes a text line (UTF-8) into the scratch buffer; returns its length.
double DrawVectorText(int32_t slant, const std::string& text, TPColor color, int16_t lineType, Pnt at, double height,
                      double widthFactor, double angle);
// The length DrawVectorText would report, without strokes.
double VectorTextLength(int32_t slant, const std::string& text, double height, double widthFactor);

} // namespace orv::druvok
