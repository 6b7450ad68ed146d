// NumberText: reals as the short texts of the parameter pages and grids.
// The separator is passed in (the program's number format uses ".").
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// A real as short text: "0" for 0; values of 1 and more with at most three
// decimals; smaller ones (negative ones too) with up to six decimals, cut
// to two significant digits after leading zeros of the fraction, else to
// three decimals. Trailing zeros and a trailing separator are dropped.
std::string ChisloToStr(double x, char sep = '.');
// x rounded to n decimals (halves pushed up), trailing zeros and a trailing
// separator dropped; n outside 0..20 counts as 0.
std::string ChisloToStrN(int32_t n, double x, char sep = '.');

} // namespace orv
