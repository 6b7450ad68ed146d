// FiltrKlawChisla: the key filters of numeric edits. A key is the character
// of an edit's key-press event; the result replaces it, 0 swallows it.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The decimal separator of the program's number format.
constexpr char32_t kDecimalSeparator = U'.';

// Lets through backspace (8), Enter (13) and the digits; with drob also ","
// and "." and the separator, which become the separator (and, unless znaki
// is set, are swallowed when text already holds one); with minus "-"; with
// znaki "*", "+" and "/". Anything else, and any key above 255, gives 0.
char32_t FiltrKlawChisla(char32_t key, bool minus, const std::string& text, bool znaki, bool drob,
                         char32_t sep = kDecimalSeparator);
// FiltrKlawChisla with an empty text and no operator signs. (The 2D engine
// has its own three-argument filter with the user's separator.)
char32_t FiltrKlaw(char32_t key, bool minus, bool drob, char32_t sep = kDecimalSeparator);

} // namespace orv
