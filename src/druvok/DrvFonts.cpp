/*
 * Turns marked-up text into line segments in the scratch buffer, or measures its length without
 * drawing. The text is brought to the ANSI code page, split into entries that each carry a font
 * choice, an index level and a glyph position, and then walked with a pen that adds up the
 * advances. Glyphs come from tables built into the program or from numbered font files. For a font
 * file the position table is kept in memory, while strokes are read from disk glyph by glyph.
 * SetFontList has to run before file fonts can appear; until then their characters take the main
 * font.
 */
#include "druvok/DrvFonts.h"

#include <cmath>
#include <fstream>

#include "base/VectorFontData.h"
#include "druvok/DrvGlobals.h"
#include "druvok/OblBufer.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv::druvok {

namespace {

constexpr double Pi = 3.14159265358979323846;
std::unique_ptr<TMasorvFont> gFontList;

// Little-endian and signed, so the bytes FF FF give -1; FileFontCode relies on the sign to
// recognise absent glyphs.
int16_t Word(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// Windows-1251 letters as code page 866 codes for the slot order.
int32_t LoadedFontChar(uint8_t c) {
  // Both replacements must come before the range tests, which then shift the new code: 168 becomes
  // 197 and leaves as 133.
  if (c == 168) c = 197; // Ё as Е
  if (c == 184) c = 229; // ё as е
  if (c >= 192 && c <= 239) return c - 64;
  if (c >= 240) return c - 16;
  return c;
}

} // namespace

std::string FontFileName(int32_t i) {
  return (i < 10 ? "Fnt0" : "Fnt") + std::to_string(i) + ".bsf";
}

// The slots are created first because LoadFont fills an existing object. Number 0 is not loaded,
// since a font number of 0 means "no file font" in the text markup.
TMasorvFont::TMasorvFont(const std::string& folder) {
  for (int32_t i = 0; i < FontListSize; ++i)
    FItems.push_back(std::make_unique<TOrvFont>());
  for (int32_t i = 1; i < FontListSize; ++i) {
    if (i == NeverLoadedFont) continue;
    std::string path = folder + "/" + FontFileName(i);
    if (FileExists(path)) LoadFont(i, path);
  }
}

void TMasorvFont::AllClear() {
  FItems.clear();
}

// Resets the slot before reading, so a failed load leaves a default font and not the previous one.
// Loaded is set last, after the whole table has been read; FileName is kept because ReadFileGlyph
// opens the file again for strokes.
bool TMasorvFont::LoadFont(int32_t i, const std::string& path) {
  TOrvFont* f = Font(i);
  if (!f) return false;
  *f = TOrvFont{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::array<uint8_t, BsfTableEntries * 2> bytes{};
  in.seekg(BsfTableOffset);
  in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return false;
  for (int32_t k = 0; k < BsfTableEntries; ++k)
    f->Table[static_cast<size_t>(k)] = Word(&bytes[static_cast<size_t>(2 * k)]);
  f->FileName = path;
  f->Loaded = 1;
  return true;
}

TMasorvFont* FontList() {
  return gFontList.get();
}

// Takes ownership and destroys the previous list, so pointers obtained earlier through FontList
// are no longer valid.
void SetFontList(std::unique_ptr<TMasorvFont> list) {
  gFontList = std::move(list);
}

// Maps a character to its index in a font file's table: 0 to 60 for codes 33 to 93, 61 for the
// space, 62 to 87 for small Latin letters, 88 to 151 for Russian letters, then "_" and "^". For
// example, "р" is 240, becomes 224 and lands in slot 136. Characters without a slot give -1.
int32_t FileFontSlot(uint8_t c) {
  int32_t k = LoadedFontChar(c);
  if (k >= 33 && k <= 93) return k - 33;
  if (k == ' ') return 61;
  if (k >= 'a' && k <= 'z') return 62 + k - 'a';
  if (k >= 128 && k <= 175) return 88 + k - 128;
  if (k >= 224 && k <= 239) return 136 + k - 224;
  if (k == '_') return 152;
  if (k == '^') return 153;
  return -1;
}

namespace {

// Null covers a missing list, a missing slot and a font that is not loaded, so callers need one
// test before falling back to the main font.
TOrvFont* LoadedFont(int32_t font) {
  TMasorvFont* list = FontList();
  TOrvFont* f = list ? list->Font(font) : nullptr;
  return f && f->Loaded ? f : nullptr;
}

} // namespace

int32_t FileFontCode(int32_t font, uint8_t c) {
  TOrvFont* f = LoadedFont(font);
  if (!f) return MainFontCode(c);
  int32_t slot = FileFontSlot(c);
  if (slot < 0) return 0;
  int32_t v = f->Table[static_cast<size_t>(slot)];
  // Positions are stored plus one, which leaves 0 free to mean a blank. ReadFileGlyph takes the
  // one off again.
  return v < 0 ? 0 : v + 1;
}

namespace {

// A glyph record of a built-in table: the advance width, then stroke pairs
// up to the end value (not kept) or 200 values. An entry outside the table
// is no glyph, of the font's own blank width.
TDrvGlyph BuiltInGlyph(const int16_t* table, int32_t size, int32_t entry, bool widthOnly, int16_t blank) {
  TDrvGlyph g{blank, {}};
  if (entry <= 0 || entry >= size) return g;
  g.Advance = table[entry];
  if (widthOnly) return g;
  for (int32_t i = entry + 1; i + 1 < size && static_cast<int32_t>(g.Strokes.size()) < BsfGlyphValues; i += 2) {
    // A first value of 2000 or more ends the record. Values are taken in pairs, so Strokes keeps
    // an even length.
    if (table[i] >= 2000) break;
    g.Strokes.push_back(table[i]);
    g.Strokes.push_back(table[i + 1]);
  }
  return g;
}

} // namespace

int32_t MainFontCode(uint8_t c) {
  return fontdata::MainCodes[c];
}
int32_t SecondFontCode(uint8_t c) {
  return fontdata::SecondCodes[c];
}
// A number outside 0 to 53 gives 0, which the drawing loop passes over as a blank.
int32_t SignFontCode(int32_t sign) {
  return sign >= 0 && sign < 54 ? fontdata::SpecialStart[sign] : 0;
}
TDrvGlyph MainFontGlyph(int32_t entry, bool widthOnly) {
  return BuiltInGlyph(fontdata::MainTable, fontdata::MainTableSize, entry, widthOnly, BlankGlyphWidth);
}
TDrvGlyph SecondFontGlyph(int32_t entry, bool widthOnly) {
  return BuiltInGlyph(fontdata::SecondTable, fontdata::SecondTableSize, entry, widthOnly, 0);
}
TDrvGlyph SignFontGlyph(int32_t entry, bool widthOnly) {
  return BuiltInGlyph(fontdata::SpecialTable, fontdata::SpecialTableSize, entry, widthOnly, 0);
}

TDrvGlyph ReadFileGlyph(int32_t font, bool widthOnly, int32_t position) {
  TOrvFont* f = LoadedFont(font);
  // A file that has vanished since loading marks the font as not loaded, so later texts look up
  // main font codes.
  if (f && !FileExists(f->FileName)) {
    f->Loaded = 0;
    f = nullptr;
  }
  if (!f) return MainFontGlyph(position, widthOnly);
  TDrvGlyph g;
  if (position <= 0) return g;
  std::ifstream in(f->FileName, std::ios::binary);
  if (!in) return g;
  in.seekg(0, std::ios::end);
  const int64_t size = static_cast<int64_t>(in.tellg());
  // Glyph records start at byte 600 and position is one too high, hence 599: a table value of 250
  // arrives as 251 and is read at byte 850.
  const int64_t at = int64_t{position} + 599;
  if (at + 2 > size) return g; // the record lies beyond the file: no glyph
  std::array<uint8_t, 2 + 2 * BsfGlyphValues> rec{};
  in.seekg(at);
  // A record near the end of the file may be shorter than the buffer. With 50 bytes left, the
  // width and 12 pairs are read.
  const int64_t n = std::min<int64_t>(size - at, static_cast<int64_t>(rec.size()));
  in.read(reinterpret_cast<char*>(rec.data()), n);
  if (in.gcount() != n) return g;
  g.Advance = Word(rec.data());
  if (widthOnly) return g;
  const int64_t values = (n - 2) / 2;
  for (int64_t i = 0; i + 1 < values; i += 2) {
    int16_t x = Word(&rec[static_cast<size_t>(2 + 2 * i)]);
    if (x >= 2000) break;
    g.Strokes.push_back(x);
    g.Strokes.push_back(Word(&rec[static_cast<size_t>(4 + 2 * i)]));
  }
  return g;
}

// Anything but two digits gives 0, which returns the text to the main font.
int32_t ParseFontNumber(const std::string& two) {
  if (two.size() < 2 || !std::isdigit(static_cast<unsigned char>(two[0])) ||
      !std::isdigit(static_cast<unsigned char>(two[1])))
    return 0;
  return (two[0] - '0') * 10 + (two[1] - '0');
}

namespace {

enum TFontMode { fmMain = 0, fmSecond = 2, fmSign = 4 };
enum TIndexMode { imNormal = 0, imUpper = 10, imLower = 20 };

// Kind packs three choices into one number: the file font in the thousands, the index level in the
// tens and the mode in the units. 7010 is file font 7, upper index, main mode.
struct TGlyphEntry {
  int32_t Kind = 0, Position = 0, Sign = -1;
  bool Blank() const { return Position == 0; }
  int32_t FileFont() const { return Kind / 1000; }
  int32_t Mode() const { return Kind % 10; }
  int32_t Index() const { return Kind % 1000 / 10 * 10; }
};

// Reads the markup in one pass, with the mode, index level and file font holding until a later
// mark changes them. Each entry records the state at its character, so drawing needs no markup
// knowledge.
std::vector<TGlyphEntry> ParseText(const std::string& s) {
  std::vector<TGlyphEntry> out;
  int32_t mode = fmMain, index = imNormal, file = 0;
  bool second = false;
  auto add = [&](uint8_t c, int32_t m, int32_t sign = -1) {
    TGlyphEntry e;
    e.Kind = m + index + 1000 * file;
    e.Sign = sign;
    if (m == fmSign)
      e.Position = SignFontCode(sign);
    else if (m == fmSecond)
      e.Position = SecondFontCode(c);
    else
      e.Position = file ? FileFontCode(file, c) : MainFontCode(c);
    // Entries past the 255th are dropped.
    if (out.size() < 255) out.push_back(e);
  };
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    if (c == '@') {
      second = !second;
      mode = second ? fmSecond : fmMain;
      file = 0;
    } else if (c == '\\') {
      // A doubled backslash draws one backslash and, unlike a sign, leaves the file font in force.
      if (i + 1 < n && s[i + 1] == '\\') {
        add('\\', mode);
        ++i;
        continue;
      }
      // A sign ends the file font, so the text after it needs a new "^NN" to return to that font.
      // "\17" gives sign 17.
      file = 0;
      if (i + 2 < n) {
        int32_t d1 = static_cast<uint8_t>(s[i + 1]) - '0', d2 = static_cast<uint8_t>(s[i + 2]) - '0';
        add(0, fmSign, d1 * 10 + d2);
        i += 2;
      } else if (i + 1 < n) {
        // With a single character left there is no room for a sign number, so that character is
        // drawn from the main font.
        add(static_cast<uint8_t>(s[i + 1]), fmMain);
        ++i;
      }
    } else if (c == '^' && i + 2 < n) {
      file = ParseFontNumber(s.substr(i + 1, 2));
      if (file >= FontListSize) file = 0;
      i += 2;
    } else if (c == '^') {
      // Fewer than two characters follow, so the caret is drawn as itself; a closing "^^" gives
      // one caret.
      add(c, mode);
      if (i + 1 < n && s[i + 1] == '^') ++i;
    } else if (c == '#') {
      index = index == imNormal ? imUpper : imNormal;
    } else if (c == '$') {
      // From the upper index this goes straight to the lower one: in "x#2$1$" the 2 is raised, the
      // 1 is lowered and the last mark returns to normal.
      index = index == imLower ? imNormal : imLower;
    } else {
      add(c, mode);
    }
  }
  return out;
}

TDrvGlyph EntryGlyph(const TGlyphEntry& e) {
  if (e.Mode() == fmSign) return SignFontGlyph(e.Position, false);
  if (e.Mode() == fmSecond) return SecondFontGlyph(e.Position, false);
  if (e.FileFont()) return ReadFileGlyph(e.FileFont(), false, e.Position);
  return MainFontGlyph(e.Position, false);
}

// Letters follow the slant of the text; signs stay upright except for the listed numbers.
bool Sheared(const TGlyphEntry& e) {
  if (e.Mode() != fmSign) return true;
  return (e.Sign >= 31 && e.Sign <= 33) || (e.Sign >= 40 && e.Sign <= 51);
}

} // namespace

namespace {

// The text in the ANSI code page: ASCII and the Russian letters of code
// page 1251 directly (iconv is slow), anything else through the converter.
std::string TextToAnsi(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    // Russian letters start with D0 or D1 in UTF-8. Any other sequence abandons the partial result
    // and converts the whole text anew.
    if ((c != 0xD0 && c != 0xD1) || (next & 0xC0) != 0x80) return Utf8ToAnsi(text);
    // For "А" the bytes D0 90 give 410 hex, which becomes C0.
    const uint32_t cp = ((c & 0x1Fu) << 6) | (next & 0x3Fu);
    if (cp >= 0x410 && cp <= 0x44F)
      out += static_cast<char>(cp - 0x410 + 0xC0);
    else if (cp == 0x401)
      out += '\xA8';
    else if (cp == 0x451)
      out += '\xB8';
    else
      return Utf8ToAnsi(text);
    ++i;
  }
  // The length differs only if a Russian letter was shortened to one byte. Those bytes are right
  // for code page 1251 alone, while plain ASCII needs no such check.
  if (out.size() != text.size() && AnsiCodePage() != "CP1251") return Utf8ToAnsi(text);
  return out;
}

double StrokeText(bool draw, int32_t slant, const std::string& text, TPColor color, int16_t lineType, Pnt at,
                  double height, double widthFactor, double angle) {
  std::string s = TextToAnsi(text);
  // Written as a negated comparison so that a height that is not a number is also turned away.
  if (s.empty() || !(std::fabs(height) > 0)) return 0;
  double dir = 1;
  if (height < 0) {
    height = -height;
    dir = -1;
    // An angle within one degree of zero is treated as zero, giving exactly half a turn; 30
    // degrees becomes 210.
    if (std::trunc(angle * 180 / Pi) == 0)
      angle = Pi;
    else {
      angle += Pi;
      if (angle > 2 * Pi) angle -= 2 * Pi;
    }
  }
  // The slant is measured from the baseline in degrees. Zero stands for upright and must be
  // replaced, because the shear divides by its sine. At 75 degrees the shear is about 0.27.
  if (slant == 0) slant = 90;
  const double a = slant * Pi / 180;
  const double shear = std::cos(a) / std::sin(a);
  const double ca = std::cos(angle), sa = std::sin(angle);
  auto place = [&](double x, double y) { return Pnt{at.xp + x * ca - y * sa, at.yp + x * sa + y * ca}; };
  // A null buffer turns drawing off while the pen still moves, so measured and drawn lengths
  // agree.
  TOblBufer* buf = draw ? Drv().ScratchBufer.get() : nullptr;
  double pen = 0, base = 0, lastGap = 0;
  for (const TGlyphEntry& e : ParseText(s)) {
    const double k = e.Index() == imNormal ? 1 : 0.7;
    base = e.Index() == imUpper ? 0.7 * height : e.Index() == imLower ? -0.35 * height : 0;
    lastGap = 0;
    if (e.Blank()) {
      // lastGap stays 0 here, so blanks at the end count in the length. At height 5 and factor 1 a
      // normal blank takes 4 units.
      pen += dir * 0.8 * height * k * widthFactor;
      continue;
    }
    TDrvGlyph g = EntryGlyph(e);
    // Glyph units are hundredths of the letter height; the width factor stretches x alone.
    const double sx = height * 0.01 * k * widthFactor, sy = height * 0.01 * k;
    const double sh = Sheared(e) ? shear : 0;
    Pnt prev{};
    for (size_t i = 0; i + 1 < g.Strokes.size(); i += 2) {
      double x = g.Strokes[i], y = g.Strokes[i + 1];
      bool move = i == 0;
      // An x in this range lifts the pen, with 1000 added to the coordinate: 1020 moves to 20 and
      // 990 to -10.
      if (x >= 500 && x < 2000) {
        move = true;
        if (x > 500) x -= 1000;
      }
      Pnt p = place(pen + dir * (x + y * sh) * sx, base + dir * y * sy);
      if (!move && buf) buf->AddLine(color, lineType, 0, 0, 0, MakeLin(prev, p));
      // Updated after a move too, since the next line starts from there.
      prev = p;
    }
    pen += dir * g.Advance * sx;
    // Glyphs of a loaded file font advance by their own width; the built-in fonts get an extra gap
    // of a fifth of the height.
    if (e.Mode() != fmMain || !LoadedFont(e.FileFont())) {
      lastGap = dir * 0.2 * height * k * widthFactor;
      pen += lastGap;
    }
  }
  // The gap after the last glyph is left out: two normal main font glyphs of advance 60 at height
  // 10 give 16 - 2 = 14. The pen runs negative for negative heights, hence the absolute value.
  return std::fabs(pen - lastGap);
}

} // namespace

double DrawVectorText(int32_t slant, const std::string& text, TPColor color, int16_t lineType, Pnt at, double height,
                      double widthFactor, double angle) {
  return StrokeText(true, slant, text, color, lineType, at, height, widthFactor, angle);
}

// Angle and position do not affect the length, so zeros are passed.
double VectorTextLength(int32_t slant, const std::string& text, double height, double widthFactor) {
  return StrokeText(false, slant, text, TPColor{}, 0, {0, 0}, height, widthFactor, 0);
}

} // namespace orv::druvok
