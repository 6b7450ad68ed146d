// The path ellipsis of the base windows' captions: the file name and a
// drive stay, leading folders give way to "..." one by one until the text
// fits. Folders are separated by "/"; a path whose second character is ":"
// keeps its drive ("C:") until nothing else is left to cut.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace stoverk {

// The width of a text on the caller's canvas (a fixed one in tests).
using TTextWidth = std::function<int32_t(const std::string& text)>;

// "/" becomes empty; otherwise the first folder (after a leading "/" and a
// leading ".../") is replaced by ".../", the leading "/" kept; a text with
// no further "/" becomes empty.
std::string CutFirstFolder(const std::string& folders);
std::string MinimizePath(const std::string& path, int32_t maxWidth, const TTextWidth& width);

} // namespace stoverk
