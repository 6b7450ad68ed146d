// Formatting with an argument array, as the run-time's Format does:
// "%" [index ":"] ["-"] [width] ["." precision] type, with the types
// d (integer), u (unsigned), x (hexadecimal, upper case), e (scientific),
// f (fixed), g (general), n (fixed with thousands separators), s (text)
// and "%%". Index, width and precision may be "*" (taken from the next
// argument). An index ("%1:s") reuses an argument; the following
// placeholders go on from it. A placeholder without an argument or of the
// wrong kind raises EConvertError instead of reading past the arguments, so
// a faulty translated format never crashes the program.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv {

// One argument of a format: an integer, a floating-point value or a text.
class TFormatArg {
public:
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) TFormatArg(T v) : FValue(static_cast<int64_t>(v)) {}
  TFormatArg(double v) : FValue(v) {}
  TFormatArg(float v) : FValue(static_cast<double>(v)) {}
  TFormatArg(const char* v) : FValue(std::string(v ? v : "")) {}
  TFormatArg(std::string v) : FValue(std::move(v)) {}
  TFormatArg(std::string_view v) : FValue(std::string(v)) {}
  TFormatArg(bool) = delete;

  bool IsInteger() const { return std::holds_alternative<int64_t>(FValue); }
  bool IsFloat() const { return std::holds_alternative<double>(FValue); }
  bool IsString() const { return std::holds_alternative<std::string>(FValue); }
  int64_t AsInteger() const { return std::get<int64_t>(FValue); }
  double AsFloat() const { return IsInteger() ? static_cast<double>(AsInteger()) : std::get<double>(FValue); }
  const std::string& AsString() const { return std::get<std::string>(FValue); }

private:
  std::variant<int64_t, double, std::string> FValue;
};

using TFormatArgs = std::vector<TFormatArg>;

std::string FormatArgs(std::string_view fmt, const TFormatArgs& args);
inline std::string FormatArgs(std::string_view fmt, std::initializer_list<TFormatArg> args) {
  return FormatArgs(fmt, TFormatArgs(args));
}

} // namespace orv
