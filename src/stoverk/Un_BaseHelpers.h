// Small routines shared by the cards and windows of the materials base and
// the cost estimate: a tolerance comparison, the kind of a rounding value,
// the key filter of numeric fields, the class-code test and the rounded
// number text.
#pragma once

#include <cstdint>
#include <string>

#include "base/FiltrKlawChisla.h"

namespace stoverk {

// True when |b - a| < eps (a difference equal to eps counts as different).
bool NearlyEqual(double eps, double a, double b);

// The kind of a rounding value: 2 when x is negative (round up to a whole
// number); else 1 when x is within 1e-6 of 0 (no rounding); else 3 (round
// up to a multiple of x).
int32_t RoundModeKind(double x);

// The key a numeric field passes on: backspace (8), Enter (13) and the
// digits pass; "-" when minus is allowed; "," or "." become the decimal
// separator when decimals are allowed. Every other key becomes 0
// (swallowed).
char32_t FilterNumericKey(char32_t key, bool decimals, bool minus, char32_t separator = orv::kDecimalSeparator);

// Whether a class codes text and another text share a code. False for an
// empty text; with the zero rule true when the text's second character is
// "0"; otherwise both are cut at every blank and any equal pair of
// non-empty pieces (exact comparison) is a match.
bool ClassCodesOverlap(const std::string& codes, const std::string& text, bool zeroRule);

// x rounded to `digits` decimals (scaled by the power of ten in extended
// precision, halves to the even neighbour) in the general number format:
// up to 15 significant digits, no trailing zeros, the decimal separator.
// ERangeError when digits lies outside -20..20.
std::string FormatRounded(int32_t digits, double x, char separator = '.');

} // namespace stoverk
