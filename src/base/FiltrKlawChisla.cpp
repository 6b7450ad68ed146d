/*
 * Decides for each key press whether a numeric edit takes the character, changes it or drops it.
 */
#include "base/FiltrKlawChisla.h"

namespace orv {

char32_t FiltrKlawChisla(char32_t key, bool minus, const std::string& text, bool znaki, bool drob, char32_t sep) {
  if (key > 255) return 0;
  if (key == 8 || key == 13 || (key >= U'0' && key <= U'9')) return key;
  if (drob && (key == U',' || key == U'.' || key == sep)) {
    // The search is by byte, so only an ASCII separator is looked up. With znaki "1.5+2.5" needs a
    // second separator.
    if (!znaki && sep < 128 && text.find(static_cast<char>(sep)) != std::string::npos) return 0;
    return sep;
  }
  if (minus && key == U'-') return key;
  if (znaki && (key == U'*' || key == U'+' || key == U'/')) return key;
  return 0;
}

char32_t FiltrKlaw(char32_t key, bool minus, bool drob, char32_t sep) {
  return FiltrKlawChisla(key, minus, std::string(), false, drob, sep);
}

} // namespace orv
