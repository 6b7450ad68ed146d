/*
 * Turns character codes into stroked glyphs, from loaded font files or from the built-in tables.
 * Loading keeps a font's whole file in memory and decodes just its offset table; glyphs are
 * decoded on request. A caller asks GetGlyphOffset for a position and hands it to ReadGlyph with
 * the same font index. That position is a file offset for a loaded font and a main-table index
 * otherwise, so a reload between the two calls can change its meaning.
 */
#include "doc2d/VectorFont.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/OrvParams.h"
#include "base/VectorFontData.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

constexpr int32_t TableOffset = 100;
constexpr int32_t TableBytes = FontTableEntries * 2;
// Offsets passed around are the table value plus 1, so 599 more lands on value + 600: value 0
// gives offset 1 and an advance at byte 600.
constexpr int32_t AdvanceOffset = 599;

// Low byte first, whatever the byte order of the machine. The caller must have checked that at + 1
// lies within b.
int16_t ReadInt16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

std::string FontFileName(int32_t index) {
  return (index < 10 ? "fnt0" : "fnt") + std::to_string(index) + ".bsf";
}

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A glyph record of a built-in table, read within the table.
TGlyph2D TableGlyph(const int16_t* table, int32_t size, int32_t index, int16_t missingAdvance) {
  TGlyph2D g;
  g.Advance = missingAdvance;
  // Index 0 means no glyph; g then keeps its default end mark as its single stroke value.
  if (index <= 0 || index >= size) return g;
  g.Advance = table[index];
  g.Strokes.clear();
  for (int32_t i = index + 1; i < size && static_cast<int32_t>(g.Strokes.size()) < GlyphStrokeValues; ++i) {
    g.Strokes.push_back(table[i]);
    // The size is odd just after an x was stored, so a y above 1999 does not end the glyph.
    if (g.Strokes.size() % 2 == 1 && table[i] > 1999) break;
  }
  return g;
}

} // namespace

bool TOrvFont::LoadFromBytes(std::vector<uint8_t> bytes) {
  // Reset first, so a failed load also drops the font held before. The shortest accepted file has
  // 100 + 308 = 408 bytes.
  flagfont = false;
  Stream.clear();
  if (bytes.size() < static_cast<size_t>(TableOffset + TableBytes)) return false;
  Stream = std::move(bytes);
  for (int32_t i = 0; i < FontTableEntries; ++i)
    FnTableEP[static_cast<size_t>(i)] =
        static_cast<uint16_t>(ReadInt16(Stream, static_cast<size_t>(TableOffset + 2 * i)));
  flagfont = true;
  return true;
}

TMasorvFont::TMasorvFont() {
  for (int32_t i = 0; i < Count; ++i)
    FItems.push_back(std::make_unique<TOrvFont>());
}

void TMasorvFont::Reload() {
  std::string folder;
  if (TOvParams* p = OvParams()) folder = p->Paths().FONT.Path();
  ReloadFrom(folder);
}

void TMasorvFont::ReloadFrom(const std::string& folder) {
  // The old fonts are destroyed here: pointers got from Font() before a reload must not be used
  // after it.
  FItems.clear();
  FontsExists = false;
  for (int32_t i = 0; i < Count; ++i)
    FItems.push_back(std::make_unique<TOrvFont>());
  if (folder.empty()) return;
  // The files of the folder by their lower-case names.
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.emplace_back(Lower(it->path().filename().string()), it->path().string());
  // Makes the choice repeatable when names differ just in case: of FNT01.BSF and fnt01.bsf the
  // path sorting first is taken, in whatever order the folder lists them.
  std::sort(files.begin(), files.end());
  // Font 0 has no file and stays unloaded, so its text comes from the built-in main table.
  for (int32_t i = 1; i < Count; ++i) {
    if (i == 18) continue;
    std::string want = FontFileName(i);
    auto f = std::find_if(files.begin(), files.end(), [&](const auto& e) { return e.first == want; });
    if (f == files.end()) continue;
    std::vector<uint8_t> bytes;
    try {
      bytes = ReadFileBytes(f->second);
    } catch (const std::exception&) {
      continue; // an unreadable file leaves the font unloaded
    }
    if (FItems[static_cast<size_t>(i)]->LoadFromBytes(std::move(bytes))) FontsExists = true;
  }
}

TOrvFont* TMasorvFont::Font(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(FItems.size())) return nullptr;
  return FItems[static_cast<size_t>(index)].get();
}

int32_t FontTableEntry(uint8_t code) {
  int32_t c = code;
  // Ё and ё are replaced before the shift because it must still apply to them: 168 becomes 197,
  // then 133, then entry 93. Likewise 192 becomes 128 and entry 88, and 240 becomes 224 and entry
  // 136. Results other than -1 lie in 0 to 153, the bounds of FnTableEP.
  if (c == 168) c = 197; // Ё as Е
  if (c == 184) c = 229; // ё as е
  if (c >= 192 && c <= 239)
    c -= 64;
  else if (c >= 240)
    c -= 16;
  if (c >= 33 && c <= 93) return c - 33;
  if (c == 32) return 61;
  if (c >= 97 && c <= 122) return c - 35;
  if (c >= 128 && c <= 175) return c - 40;
  if (c >= 224 && c <= 239) return c - 88;
  if (c == 95) return 152;
  if (c == 94) return 153;
  return -1;
}

int32_t GetGlyphOffset(TMasorvFont& fonts, int32_t font, uint8_t code) {
  TOrvFont* f = fonts.Font(font);
  if (!f || !f->flagfont) return MainAlphabetIndex(code);
  int32_t entry = FontTableEntry(code);
  if (entry < 0) return 0;
  // A table value of 32766 gives 32767 and is kept; 32767 gives 32768 and counts as missing.
  int32_t o = int32_t{f->FnTableEP[static_cast<size_t>(entry)]} + 1;
  return o > 32767 ? 0 : o;
}

TGlyph2D ReadFontGlyph(const TOrvFont& font, int32_t offset, bool widthOnly) {
  TGlyph2D g;
  if (offset <= 0) return g;
  const std::vector<uint8_t>& b = font.Stream;
  size_t at = static_cast<size_t>(offset) + AdvanceOffset;
  if (at + 2 > b.size()) return g;
  int16_t advance = ReadInt16(b, at);
  std::vector<int16_t> strokes;
  bool ended = false;
  for (int32_t i = 0; i < GlyphStrokeValues; ++i) {
    size_t p = at + 2 + 2 * static_cast<size_t>(i);
    // Checked for widthOnly too, so a glyph cut off by the end of the file has the advance 50 in
    // both modes.
    if (p + 2 > b.size()) return g; // the strokes leave the file: missing
    int16_t v = ReadInt16(b, p);
    strokes.push_back(v);
    if (i % 2 == 0 && v > 1999) {
      ended = true;
      break;
    }
  }
  (void)ended; // 200 values without an end mark: the strokes stop there
  g.Advance = advance;
  if (!widthOnly) g.Strokes = std::move(strokes);
  return g;
}

TGlyph2D ReadGlyph(TMasorvFont& fonts, int32_t font, bool widthOnly, int32_t offset) {
  TOrvFont* f = fonts.Font(font);
  if (!f || !f->flagfont) {
    TGlyph2D g = BuiltInGlyph(TBuiltInTable::Main, offset);
    if (widthOnly) g.Strokes = {2000};
    return g;
  }
  return ReadFontGlyph(*f, offset, widthOnly);
}

int32_t MainAlphabetIndex(uint8_t code) {
  return fontdata::MainCodes[code];
}
int32_t SecondAlphabetIndex(uint8_t code) {
  return fontdata::SecondCodes[code];
}
int32_t SpecialSymbolIndex(int32_t number) {
  return number >= 0 && number < 54 ? fontdata::SpecialStart[number] : 0;
}

TGlyph2D BuiltInGlyph(TBuiltInTable table, int32_t index) {
  switch (table) {
  case TBuiltInTable::Main: return TableGlyph(fontdata::MainTable, fontdata::MainTableSize, index, 50);
  case TBuiltInTable::Second: return TableGlyph(fontdata::SecondTable, fontdata::SecondTableSize, index, 50);
  case TBuiltInTable::Special: return TableGlyph(fontdata::SpecialTable, fontdata::SpecialTableSize, index, 0);
  }
  return {};
}

} // namespace orv
