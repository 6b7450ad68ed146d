/*
 * Expands a format string against an argument list in one pass from left to right. Run copies
 * plain text and leaves each other "%" to Placeholder, which parses the fields, fetches the
 * argument and calls the converter for the type letter. The text position and the argument index
 * are shared by these steps, so the fields must be parsed before the value is fetched: a "*" takes
 * its argument first. Errors leave as EConvertError.
 */
#include "base/FormatArgs.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

#include "base/StrUtils.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// -1 marks a field that was not given, so that an explicit precision of 0 differs from the type's
// default.
struct TSpec {
  bool LeftJustify = false;
  int Width = -1;
  int Precision = -1;
  char Type = 0;
};

// Holds only a view of the format and a reference to the arguments, so both must outlive it. The
// positions are not reset, so one object serves one Run.
class TFormatter {
public:
  TFormatter(std::string_view fmt, const TFormatArgs& args) : FFmt(fmt), FArgs(args) {}

  std::string Run() {
    std::string out;
    while (FPos < FFmt.size()) {
      char c = FFmt[FPos++];
      if (c != '%') {
        out += c;
        continue;
      }
      if (FPos < FFmt.size() && FFmt[FPos] == '%') {
        out += '%';
        ++FPos;
        continue;
      }
      out += Placeholder();
    }
    return out;
  }

private:
  [[noreturn]] void Invalid() const {
    // The view need not end in a zero byte, so its length is passed along with the pointer.
    throw EConvertError(
        Format("Format '%.*s' invalid or incompatible with argument", static_cast<int>(FFmt.size()), FFmt.data()));
  }

  const TFormatArg& NextArg() {
    // This also catches an explicit index beyond the list, which ParseSpec stores unchecked.
    if (FArgIndex >= FArgs.size())
      throw EConvertError(Format("No argument for format '%.*s'", static_cast<int>(FFmt.size()), FFmt.data()));
    return FArgs[FArgIndex++];
  }

  // A decimal number or "*"; -1 when neither is there.
  int Number() {
    if (FPos < FFmt.size() && FFmt[FPos] == '*') {
      ++FPos;
      const TFormatArg& a = NextArg();
      if (!a.IsInteger()) Invalid();
      // A negative "*" value counts as 0; it does not turn on left justification.
      return static_cast<int>(std::clamp<int64_t>(a.AsInteger(), 0, 1 << 20));
    }
    if (FPos >= FFmt.size() || FFmt[FPos] < '0' || FFmt[FPos] > '9') return -1;
    int64_t v = 0;
    while (FPos < FFmt.size() && FFmt[FPos] >= '0' && FFmt[FPos] <= '9') {
      // Capping at every digit keeps a long run of digits from overflowing.
      v = std::min<int64_t>(v * 10 + (FFmt[FPos++] - '0'), 1 << 20);
    }
    return static_cast<int>(v);
  }

  // The first number is an index or a width, which only a following ":" decides. "%1:-8.3f" reads
  // 1 as the index, then "-", width 8, precision 3 and type f.
  TSpec ParseSpec() {
    TSpec s;
    int n = Number();
    if (FPos < FFmt.size() && FFmt[FPos] == ':') {
      ++FPos;
      if (n < 0) n = 0;
      FArgIndex = static_cast<size_t>(n);
      n = Number();
    }
    if (FPos < FFmt.size() && FFmt[FPos] == '-') {
      s.LeftJustify = true;
      ++FPos;
      n = Number();
    }
    s.Width = n;
    if (FPos < FFmt.size() && FFmt[FPos] == '.') {
      ++FPos;
      // A point without digits means precision 0, so "%.f" prints no decimals.
      s.Precision = std::max(Number(), 0);
    }
    if (FPos >= FFmt.size()) Invalid();
    s.Type = static_cast<char>(std::tolower(static_cast<unsigned char>(FFmt[FPos++])));
    return s;
  }

  std::string Placeholder() {
    TSpec s = ParseSpec();
    const TFormatArg& a = NextArg();
    std::string text;
    switch (s.Type) {
    case 'd': text = Integer(a, s, false); break;
    case 'u': text = Integer(a, s, true); break;
    case 'x': text = Hex(a, s); break;
    case 'e': text = Scientific(Float(a), s.Precision < 0 ? 15 : s.Precision); break;
    case 'f': text = Fixed(Float(a), s.Precision < 0 ? 2 : s.Precision, false); break;
    case 'n': text = Fixed(Float(a), s.Precision < 0 ? 2 : s.Precision, true); break;
    case 'g': text = General(Float(a), s.Precision < 0 ? 15 : s.Precision); break;
    case 's':
      if (!a.IsString()) Invalid();
      text = s.Precision >= 0 ? Utf8Left(a.AsString(), static_cast<size_t>(s.Precision)) : a.AsString();
      break;
    default: Invalid();
    }
    // The width counts what Utf8Length returns, not bytes. A longer text is not cut.
    size_t len = Utf8Length(text);
    if (s.Width > 0 && len < static_cast<size_t>(s.Width)) {
      std::string pad(static_cast<size_t>(s.Width) - len, ' ');
      text = s.LeftJustify ? text + pad : pad + text;
    }
    return text;
  }

  // Integers are accepted too and widened by AsFloat; only text is refused.
  double Float(const TFormatArg& a) const {
    if (a.IsString()) Invalid();
    return a.AsFloat();
  }

  // Precision is a minimum number of digits. Integer adds the sign afterwards, so -5 with "%.3d"
  // gives "-005".
  static std::string ZeroPad(std::string digits, int precision) {
    if (precision > 0 && digits.size() < static_cast<size_t>(precision))
      digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    return digits;
  }

  std::string Integer(const TFormatArg& a, const TSpec& s, bool asUnsigned) const {
    if (!a.IsInteger()) Invalid();
    int64_t v = a.AsInteger();
    if (asUnsigned && v < 0) {
      // A negative value that fits 32 bits prints as a 32-bit one: -1 gives 4294967295. Smaller
      // values use all 64 bits.
      uint64_t u = v >= INT32_MIN ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
      return ZeroPad(std::to_string(u), s.Precision);
    }
    // Negating as unsigned avoids the overflow that the smallest int64_t would cause.
    std::string digits = v < 0 ? std::to_string(0 - static_cast<uint64_t>(v)) : std::to_string(v);
    return (v < 0 ? "-" : "") + ZeroPad(digits, s.Precision);
  }

  std::string Hex(const TFormatArg& a, const TSpec& s) const {
    if (!a.IsInteger()) Invalid();
    int64_t v = a.AsInteger();
    uint64_t u = (v < 0 && v >= INT32_MIN) ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(u));
    return ZeroPad(buf, s.Precision);
  }

  static std::string NonFinite(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
  }

  static std::string Scientific(double v, int precision) {
    if (!std::isfinite(v)) return NonFinite(v);
    precision = std::clamp(precision, 1, 18);
    char buf[64];
    // Precision counts all digits of the mantissa, one of them before the point: 1500 with
    // precision 3 prints as "1.50E+03", and the padding below makes it "1.50E+003".
    std::snprintf(buf, sizeof buf, "%.*E", precision - 1, v);
    std::string s = buf;
    size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    std::string exp = s.substr(e + 2);
    while (exp.size() < 3)
      exp.insert(0, "0");
    return mantissa + "E" + sign + exp;
  }

  static std::string Fixed(double v, int precision, bool thousands) {
    if (!std::isfinite(v)) return NonFinite(v);
    precision = std::clamp(precision, 0, 18);
    // The largest double has 309 digits before the point; with sign, point, 18 decimals and
    // terminator it still fits.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", precision, v);
    std::string s = buf;
    if (!thousands) return s;
    size_t start = s[0] == '-' ? 1 : 0;
    size_t end = s.find('.');
    if (end == std::string::npos) end = s.size();
    // Going from right to left keeps the positions still to be visited valid. "1234567.00" gets
    // commas at 4 and then at 1; the bound stops a comma before the first digit or after the
    // minus.
    for (size_t i = end; i > start + 3; i -= 3)
      s.insert(i - 3, ",");
    return s;
  }

  static std::string General(double v, int precision) {
    if (!std::isfinite(v)) return NonFinite(v);
    precision = std::clamp(precision, 1, 18);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", precision, v);
    std::string s = buf;
    size_t e = s.find('E');
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    std::string exp = s.substr(e + 2);
    // Strips the leading zeros but keeps at least one digit: "1E-05" becomes "1E-5", and "1E+20"
    // loses only its plus.
    exp.erase(0, std::min(exp.find_first_not_of('0'), exp.size() - 1));
    return mantissa + "E" + (sign == '-' ? "-" : "") + exp;
  }

  std::string_view FFmt;
  const TFormatArgs& FArgs;
  size_t FPos = 0;
  size_t FArgIndex = 0;
};

} // namespace

std::string FormatArgs(std::string_view fmt, const TFormatArgs& args) {
  return TFormatter(fmt, args).Run();
}

} // namespace orv
