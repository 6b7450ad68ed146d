// The vector fonts every text of a drawing is stroked with: the font files
// "Fnt01.bsf" .. "Fnt24.bsf" (18 is not used) of the fonts folder and the
// three built-in stroke tables (main alphabet, second alphabet, special
// symbols).
//
// Font file (".bsf"): 100 bytes not read; at 100 the glyph offset table of
// 154 unsigned 16-bit entries; a glyph with table value t has its advance
// (16-bit signed) at t + 600 and up to 200 stroke values after it.
//
// Strokes (files and tables alike): pairs (x, y) in hundredths of the
// letter height. The first pair and every pair with x of 500 or more move
// the pen (x above 500 is stored plus 1000); the others draw from the
// previous point. A pair with x above 1999 ends the glyph (2000).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

// One glyph: its advance width and its stroke values up to and with the end
// mark (at most 200 values).
struct TGlyph2D {
  int16_t Advance = 50;
  std::vector<int16_t> Strokes{2000};
};

constexpr int32_t GlyphStrokeValues = 200;
constexpr int32_t FontTableEntries = 154;

class TOrvFont {
public:
  bool flagfont = false;
  std::array<uint16_t, FontTableEntries> FnTableEP{};
  std::vector<uint8_t> Stream; // the whole font file

  // Takes the file's bytes; false (and not loaded) when they are too short
  // for the table.
  bool LoadFromBytes(std::vector<uint8_t> bytes);
};

class TMasorvFont {
public:
  static constexpr int32_t Count = 25;
  bool FontsExists = false;

  TMasorvFont();
  // Reads the font files of the fonts folder anew (names without regard to
  // case); a missing or short file leaves that font unloaded.
  void Reload();
  // The same from a given folder.
  void ReloadFrom(const std::string& folder);
  TOrvFont* Font(int32_t index);

private:
  std::vector<std::unique_ptr<TOrvFont>> FItems;
};

// The table entry of a character code (1251) of a loaded font; -1 for none.
int32_t FontTableEntry(uint8_t code);
// The glyph's offset in the font's file (table value + 1; 0 when the font
// lacks the character or the value does not fit a positive SmallInt). For a
// font index beyond the list or a font not loaded, the glyph's index in the
// built-in main table.
int32_t GetGlyphOffset(TMasorvFont& fonts, int32_t font, uint8_t code);
// The glyph at the offset; from the built-in main table when the font is
// not loaded. A glyph whose data leave the file, and an offset of 0 or
// below, is missing: advance 50, no strokes.
TGlyph2D ReadGlyph(TMasorvFont& fonts, int32_t font, bool widthOnly, int32_t offset);
// The glyph of a font image (the reading rules above).
TGlyph2D ReadFontGlyph(const TOrvFont& font, int32_t offset, bool widthOnly);

// The built-in tables: the index of a glyph record, 0 for none.
int32_t MainAlphabetIndex(uint8_t code);
int32_t SecondAlphabetIndex(uint8_t code);
int32_t SpecialSymbolIndex(int32_t number);
enum class TBuiltInTable : uint8_t { Main, Second, Special };
// The record at the index of a table (missing: advance 50, or 0 for the
// special symbols).
TGlyph2D BuiltInGlyph(TBuiltInTable table, int32_t index);

} // namespace orv
