// The tagged value kept by XBS nodes and moved by the tagged streams: the
// kinds of the class library's Variant that our files store, with its kind
// codes (reported by the "Unsupported variant type %x" messages) and its
// conversions.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace orv {

// Kind codes of the class library's Variant.
enum TVarType : uint16_t {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varBoolean = 0x000B,
  varShortInt = 0x0010,
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varUString = 0x0102,
};

// The null value (distinct from "no value", std::monostate).
struct TVarNull {
  bool operator==(const TVarNull&) const = default;
};
// Currency: a fixed-point number scaled by 10,000.
struct TCurrency {
  int64_t Value = 0;
  bool operator==(const TCurrency&) const = default;
};
// A date-time value (days since 30 December 1899).
struct TVarDate {
  double Value = 0;
  bool operator==(const TVarDate&) const = default;
};

// std::monostate is "no value" (varEmpty). Strings are UTF-8.
using TVariant = std::variant<std::monostate, TVarNull, bool, int8_t, int16_t, int32_t, uint8_t, uint16_t, uint32_t,
                              int64_t, float, double, TCurrency, TVarDate, std::string>;

TVarType VarType(const TVariant& v);
inline bool VarIsEmpty(const TVariant& v) {
  return std::holds_alternative<std::monostate>(v);
}
inline bool VarIsNull(const TVariant& v) {
  return std::holds_alternative<TVarNull>(v);
}
// True for the 8-, 16- and 32-bit integer kinds (not Int64).
bool VarIsOrdinal(const TVariant& v);
bool VarIsFloat(const TVariant& v); // single, double, currency
bool VarIsStr(const TVariant& v);

// Conversions as the class library's Variant does them. Empty and null give
// 0, false and "". A Boolean is -1 (true) or 0 as a number; a number is true
// when not 0; a float becomes an integer rounded half to even. A string is
// parsed as a number ("." or "," as the decimal separator) or, for Booleans,
// as "True"/"False" in any case; a string that does not parse raises
// EConvertError. Floats become text with up to 15 significant digits.
int32_t VarToInt(const TVariant& v);
double VarToFloat(const TVariant& v);
bool VarToBool(const TVariant& v);
std::string VarToStr(const TVariant& v);

// Relationship of two values: -1 less, 0 equal, 1 greater, -2 not comparable
// (one empty or null and the other not, or a string that is not a number
// against a number). Empty and null are equal to each other.
int VarCompare(const TVariant& a, const TVariant& b);

} // namespace orv
