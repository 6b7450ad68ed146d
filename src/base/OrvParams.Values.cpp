#include "base/OrvParams.Values.h"

#include <cstdio>

namespace orv {

namespace {
// The classic desktop palette as 0x00BBGGRR, by system colour index.
const uint32_t kSystemColors[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x544E43, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};
} // namespace

uint32_t ColorToRGB(uint32_t color) {
  if ((color & 0xFF000000u) == 0x80000000u || (color & 0xFF000000u) == 0xFF000000u) {
    uint32_t index = color & 0xFF;
    if (index < std::size(kSystemColors)) return kSystemColors[index];
    return 0;
  }
  return color;
}

void TOvSectionWriter::HexColor(const char* key, uint32_t& v, uint32_t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", ColorToRGB(v));
  FNode.WriteString(key, buf);
}

void TOvSectionWriter::Single(const char* key, float& v, float) {
  std::string text = XmlFloatToText(v, 8);
  for (int digits = 1; digits < 8; ++digits) {
    std::string t = XmlFloatToText(v, digits);
    double back = 0;
    if (XmlTextToFloat(t, back) && static_cast<float>(back) == v) {
      text = t;
      break;
    }
  }
  FNode.WriteString(key, text);
}

} // namespace orv
