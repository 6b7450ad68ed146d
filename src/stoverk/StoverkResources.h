// The data resources compiled into the library from resources/stoverk/:
// "BASE_SCRIPT" (the structure of a new materials base, plain ASCII) and
// "BASE_DATA" (its first content, UTF-8, see the head of InitialData.txt),
// "BASE_VER_2" to "BASE_VER_5" (the upgrade steps of older bases, UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stoverk {

// The bytes of a resource; nullopt for an unknown name.
std::optional<std::string_view> StoverkResource(const std::string& name);

} // namespace stoverk
