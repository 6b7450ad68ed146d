/*
 * Formats reals as short decimal text: printf-style output first, then cutting and trimming of the
 * string itself.
 */
#include "base/NumberText.h"

#include <cmath>
#include <cstdio>

namespace orv {

namespace {

constexpr double kZeroEps = 1e-10;

// x brought to the nearest multiple of 10^-n, halves pushed up by a small
// bias so that 2.345 typed by a user becomes 2.35.
double OkruglDo(int32_t n, double x) {
  if (std::fabs(x) < kZeroEps) return 0;
  long double f = std::pow(10.0L, n);
  // For n = 2, 2.345 becomes 234.501 and rounds to 235; -2.345 becomes -234.499 and rounds to
  // -234.
  long double scaled = (static_cast<long double>(x) + 0.00001L) * f;
  if (std::fabs(scaled) < 1.8e19L) scaled = std::nearbyint(scaled);
  return static_cast<double>(scaled / f);
}

std::string Fixed(double x, int32_t n, char sep) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", n, x);
  std::string s = buf;
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1); // "-0.00"
  if (sep != '.')
    for (char& c : s)
      if (c == '.') c = sep;
  return s;
}

void TrimZeros(std::string& s, char sep) {
  // Without a separator the zeros belong to the integer: "100" must stay "100".
  if (s.find(sep) == std::string::npos) return;
  while (!s.empty() && s.back() == '0')
    s.pop_back();
  if (!s.empty() && s.back() == sep) s.pop_back();
}

} // namespace

std::string ChisloToStr(double x, char sep) {
  if (std::fabs(x) < kZeroEps) return "0";
  if (std::trunc(x) >= 1) {
    std::string s = Fixed(x, 3, sep);
    TrimZeros(s, sep);
    return s;
  }
  std::string s = Fixed(x, 6, sep);
  size_t p = s.find(sep);
  if (p == std::string::npos) return s;
  TrimZeros(s, sep);
  // Rounding may leave only an integer, as 0.9999999 gives "1"; there is then no s[p + 1] to look
  // at.
  if (s.size() <= p + 1) return s;
  if (s[p + 1] == '0') {
    // 0.00123456 is "0.001235" here and becomes "0.0012".
    size_t nz = s.find_first_not_of('0', p + 1);
    if (nz != std::string::npos && nz + 2 < s.size()) s.resize(nz + 2);
  } else if (s.size() > p + 4) {
    s.resize(p + 4);
  }
  // The cut can expose zeros again: 0.0304 is now "0.030".
  TrimZeros(s, sep);
  return s;
}

std::string ChisloToStrN(int32_t n, double x, char sep) {
  if (n < 0 || n > 20) n = 0;
  std::string s = Fixed(OkruglDo(n, x), n, sep);
  TrimZeros(s, sep);
  return s;
}

} // namespace orv
