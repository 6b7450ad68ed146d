/*
 * Stateless routines for comparing, filtering, matching and formatting small values; results
 * depend on the arguments alone, and RoundModeKind builds on NearlyEqual.
 */
#include "stoverk/Un_BaseHelpers.h"

#include <cmath>
#include <vector>

#include "formats/NativeXml.h"
#include "platform/Exceptions.h"

namespace stoverk {

bool NearlyEqual(double eps, double a, double b) {
  return std::fabs(b - a) < eps;
}

int32_t RoundModeKind(double x) {
  // The sign is tested before the tolerance, so -1e-9 gives 2 although it lies within 1e-6 of
  // zero.
  if (x < 0) return 2;
  return NearlyEqual(1e-6, 0, x) ? 1 : 3;
}

char32_t FilterNumericKey(char32_t key, bool decimals, bool minus, char32_t separator) {
  if (key == 8 || key == 13 || (key >= U'0' && key <= U'9')) return key;
  if (key == U'-') return minus ? key : 0;
  if (key == U',' || key == U'.') return decimals ? separator : 0;
  return 0;
}

namespace {
// The pieces of a text cut at every blank; empty pieces are left out, so
// that two blanks in a row (as at the end of a group row's codes) match
// nothing.
std::vector<std::string> Pieces(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last piece is also dropped when it holds nothing but tabs or line ends, so "12 \r\n"
  // yields just "12".
  if (cur.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(cur);
  return out;
}
} // namespace

bool ClassCodesOverlap(const std::string& codes, const std::string& text, bool zeroRule) {
  if (text.empty()) return false;
  // This looks at the text alone: "10 25" matches whatever codes holds, even nothing.
  if (zeroRule && text.size() >= 2 && text[1] == '0') return true;
  const std::vector<std::string> a = Pieces(codes), b = Pieces(text);
  for (const std::string& x : a)
    for (const std::string& y : b)
      if (x == y) return true;
  return false;
}

std::string FormatRounded(int32_t digits, double x, char separator) {
  // The limit also bounds the power loop below.
  if (digits < -20 || digits > 20) throw orv::ERangeError();
  if (std::isnan(x)) return "NAN";
  long double power = 1;
  for (int32_t i = 0; i < std::abs(digits); ++i)
    power *= 10;
  // A negative digits rounds left of the point: -2 with 1250 gives 12.5, the even neighbour 12,
  // then 1200. Infinity skips the scaling.
  long double r = x;
  if (std::isfinite(x)) {
    if (digits >= 0)
      r = std::nearbyint(static_cast<long double>(x) * power) / power;
    else
      r = std::nearbyint(static_cast<long double>(x) / power) * power;
  }
  std::string s = orv::XmlFloatToText(static_cast<double>(r), 15);
  for (char& c : s)
    if (c == '.') c = separator;
  return s;
}

} // namespace stoverk
