/*
 * Converts a TVariant to an integer, a float, a Boolean or text, reports its kind, and compares
 * two values. Each conversion visits the alternative held; text passes through the two strict
 * parsers below, and input that cannot be converted ends in CastError. VarToBool and VarCompare
 * build on VarToFloat, so a change to its numbers shows up in both. No state is kept between
 * calls.
 */
#include "formats/Variants.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "platform/CodePages.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// Joins several lambdas into one visitor for std::visit. A lambda that names the held type wins
// over the generic auto one, so auto receives just the kinds not listed beside it; an int8_t goes
// to auto and not to the bool lambda, since that would need a conversion.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

const char* VarTypeName(const TVariant& v) {
  switch (VarType(v)) {
  case varEmpty: return "Empty";
  case varNull: return "Null";
  case varBoolean: return "Boolean";
  case varSingle: return "Single";
  case varDouble: return "Double";
  case varCurrency: return "Currency";
  case varDate: return "Date";
  case varUString: return "UnicodeString";
  case varInt64: return "Int64";
  default: return "Integer";
  }
}

// Being noreturn lets value-returning callers end in this call without a return statement.
[[noreturn]] void CastError(const TVariant& v, const char* to) {
  throw EConvertError(Format("Could not convert variant of type (%s) into type (%s)", VarTypeName(v), to));
}

// Numbers in text: optional sign, digits, "." or "," as decimal separator,
// optional exponent; surrounding blanks are allowed.
bool TextToFloat(const std::string& s, double& out) {
  std::string t = s;
  // A comma is a decimal separator here, not a thousands mark: "1,234" gives 1.234, while
  // "1,234.5" has two points and fails the end check.
  for (char& c : t)
    if (c == ',') c = '.';
  size_t b = t.find_first_not_of(" \t");
  size_t e = t.find_last_not_of(" \t");
  if (b == std::string::npos) return false;
  t = t.substr(b, e - b + 1);
  // strtod alone would also take hexadecimal, "INF" and "NAN"; the character filter keeps these
  // out.
  if (t.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  return end == t.c_str() + t.size();
}

bool TextToInt(const std::string& s, int64_t& out) {
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t");
  if (b == std::string::npos) return false;
  std::string t = s.substr(b, e - b + 1);
  if (t.find_first_not_of("0123456789+-") != std::string::npos) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  out = std::strtoll(t.c_str(), &end, 10);
  return errno == 0 && end == t.c_str() + t.size();
}

// The general float form with 15 significant digits: "1.5", "1E20", "1E-5".
std::string FloatToText(double d) {
  if (std::isnan(d)) return "NAN";
  if (std::isinf(d)) return d > 0 ? "INF" : "-INF";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", d);
  std::string s = buf;
  size_t e = s.find('E');
  if (e == std::string::npos) return s;
  std::string mant = s.substr(0, e);
  // printf writes at least two exponent digits and a sign; going through an int turns "1E+20" into
  // "1E20" and "1E-05" into "1E-5".
  int exp = std::atoi(s.c_str() + e + 1);
  return mant + "E" + std::to_string(exp);
}

// remainder measures the distance to the nearest integer, ties going to the even one: 2.5 leaves
// 0.5 and gives 2, 3.5 leaves -0.5 and gives 4.
double RoundHalfEven(double d) {
  return d - std::remainder(d, 1.0);
}

int32_t FloatToInt(double d, const TVariant& v) {
  double r = RoundHalfEven(d);
  // The range is tested after rounding, so 2147483647.4 still fits. The negated form also rejects
  // NaN, which fails both comparisons; an infinity has become NaN by this point.
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) CastError(v, "Integer");
  return static_cast<int32_t>(r);
}

} // namespace

TVarType VarType(const TVariant& v) {
  // Must follow the order of the alternatives in TVariant, because the index selects the code. The
  // assertion below checks the count, not the order.
  static constexpr TVarType kinds[] = {varEmpty,   varNull,   varBoolean,  varShortInt, varSmallint,
                                       varInteger, varByte,   varWord,     varLongWord, varInt64,
                                       varSingle,  varDouble, varCurrency, varDate,     varUString};
  static_assert(std::variant_size_v<TVariant> == std::size(kinds));
  return kinds[v.index()];
}

bool VarIsOrdinal(const TVariant& v) {
  switch (VarType(v)) {
  case varShortInt:
  case varSmallint:
  case varInteger:
  case varByte:
  case varWord:
  case varLongWord: return true;
  default: return false;
  }
}

bool VarIsFloat(const TVariant& v) {
  TVarType t = VarType(v);
  return t == varSingle || t == varDouble || t == varCurrency;
}

bool VarIsStr(const TVariant& v) {
  return std::holds_alternative<std::string>(v);
}

int32_t VarToInt(const TVariant& v) {
  return std::visit(Overloaded{
                        [](std::monostate) -> int32_t { return 0; },
                        [](TVarNull) -> int32_t { return 0; },
                        [](bool b) -> int32_t { return b ? -1 : 0; },
                        [&](float f) -> int32_t { return FloatToInt(f, v); },
                        [&](double d) -> int32_t { return FloatToInt(d, v); },
                        [&](TCurrency c) -> int32_t { return FloatToInt(c.Value / 10000.0, v); },
                        [&](TVarDate d) -> int32_t { return FloatToInt(d.Value, v); },
                        [&](const std::string& s) -> int32_t {
                          int64_t i;
                          // Whole numbers are tried first. "2.5" and "1E3" fail here and go
                          // through the float parser, giving 2 and 1000; "3000000000" parses but
                          // is out of range, and FloatToInt then raises the error.
                          if (TextToInt(s, i) && i >= INT32_MIN && i <= INT32_MAX) return static_cast<int32_t>(i);
                          double d;
                          if (TextToFloat(s, d)) return FloatToInt(d, v);
                          CastError(v, "Integer");
                        },
                        [](auto i) -> int32_t { return static_cast<int32_t>(i); },
                    },
                    v);
}

double VarToFloat(const TVariant& v) {
  return std::visit(Overloaded{
                        [](std::monostate) { return 0.0; },
                        [](TVarNull) { return 0.0; },
                        [](bool b) { return b ? -1.0 : 0.0; },
                        [](TCurrency c) { return c.Value / 10000.0; },
                        [](TVarDate d) { return d.Value; },
                        [&](const std::string& s) {
                          double d;
                          if (!TextToFloat(s, d)) CastError(v, "Double");
                          return d;
                        },
                        [](auto x) { return static_cast<double>(x); },
                    },
                    v);
}

bool VarToBool(const TVariant& v) {
  if (const auto* s = std::get_if<std::string>(&v)) {
    // The words are tried before numbers, so "0,0" is false and "2" is true.
    if (SameText(*s, "True")) return true;
    if (SameText(*s, "False")) return false;
    double d;
    if (TextToFloat(*s, d)) return d != 0;
    CastError(v, "Boolean");
  }
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  return VarToFloat(v) != 0;
}

std::string VarToStr(const TVariant& v) {
  return std::visit(Overloaded{
                        [](std::monostate) { return std::string(); },
                        [](TVarNull) { return std::string(); },
                        [](bool b) { return std::string(b ? "True" : "False"); },
                        [](float f) { return FloatToText(f); },
                        [](double d) { return FloatToText(d); },
                        [](TCurrency c) { return FloatToText(c.Value / 10000.0); },
                        [](TVarDate d) { return DateTimeToStr(d.Value); },
                        [](const std::string& s) { return s; },
                        [](auto i) { return std::to_string(i); },
                    },
                    v);
}

int VarCompare(const TVariant& a, const TVariant& b) {
  bool aNone = VarIsEmpty(a) || VarIsNull(a);
  bool bNone = VarIsEmpty(b) || VarIsNull(b);
  if (aNone || bNone) return aNone && bNone ? 0 : -2;
  const auto* sa = std::get_if<std::string>(&a);
  const auto* sb = std::get_if<std::string>(&b);
  if (sa && sb) {
    // Two strings compare byte by byte and case-sensitively, even if both hold numbers: "10" is
    // less than "9".
    int c = sa->compare(*sb);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  double x, y;
  // The comma expression stores the number and yields false, meaning no failure. Strings use the
  // parser directly, so bad text returns -2 instead of raising EConvertError.
  if (sa ? !TextToFloat(*sa, x) : (x = VarToFloat(a), false)) return -2;
  if (sb ? !TextToFloat(*sb, y) : (y = VarToFloat(b), false)) return -2;
  if (x < y) return -1;
  if (x > y) return 1;
  // With NaN on either side all three comparisons fail, which makes the values not comparable.
  return x == y ? 0 : -2;
}

} // namespace orv
