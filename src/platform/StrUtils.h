// Small text helpers shared by every library (the base services add their
// own in base/StrUtils.h).
#pragma once

#include <string>
#include <string_view>

namespace orv {

// Removes leading and trailing blanks and control characters (every byte
// up to and including the space), as the run-time's Trim does.
std::string Trim(std::string_view s);

// A decimal number with a point as separator, the whole text used (a
// leading "+" allowed). Gives false, leaving value as it is, for anything
// else.
bool ParseFloat(std::string_view s, double& value);

// The number as the format "0.##" shows it: rounded to at most two
// decimals, without trailing zeros, and "0" for a negative zero.
std::string FormatFloat2(double value);

// Lower case of UTF-8 text by the Unicode rules of the "C.UTF-8" locale
// (every script, one character for one character); invalid bytes become
// U+FFFD. Where that locale cannot be made, Latin and Cyrillic only, as
// AnsiLowerCase does.
std::string UnicodeLowerCase(std::string_view utf8);

} // namespace orv
