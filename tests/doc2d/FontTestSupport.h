// Test-made font files: a table of 154 entries and the glyphs after it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace orv::test {

// The bytes of a font whose glyphs are given by table entry: advance, then
// the stored stroke values (with the end mark).
inline std::vector<uint8_t> MakeFontBytes(const std::map<int, std::vector<int16_t>>& glyphs) {
  std::vector<uint8_t> b(601, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  for (const auto& [entry, values] : glyphs) {
    size_t at = b.size();
    put16(100 + 2 * static_cast<size_t>(entry), static_cast<uint16_t>(at - 600));
    for (size_t i = 0; i < values.size(); ++i)
      put16(at + 2 * i, static_cast<uint16_t>(values[i]));
  }
  return b;
}

// The glyph "A" (entry 32) of the fixture font 7: advance 60, strokes
// (0,0), (30,100), (60,0), the bar (15,50)-(45,50), end; and "Е" (entry
// 93), a single stroke.
inline std::vector<uint8_t> Fnt07Bytes() {
  return MakeFontBytes({{32, {60, 0, 0, 30, 100, 60, 0, 1015, 50, 45, 50, 2000}}, {93, {50, 0, 0, 0, 100, 2000}}});
}

inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

} // namespace orv::test
