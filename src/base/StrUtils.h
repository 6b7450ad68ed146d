// Small text helpers shared by the base services.
#pragma once

#include <string>
#include <string_view>

#include "platform/StrUtils.h" // Trim

namespace orv {

// Replaces every occurrence of `from` (not empty) by `to`.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// Number of code points of a UTF-8 text (a stray byte counts as one).
size_t Utf8Length(std::string_view s);
// The first `count` code points of a UTF-8 text.
std::string Utf8Left(std::string_view s, size_t count);

} // namespace orv
