/*
 * Swaps forbidden characters one byte for one byte, so a repaired name keeps its length and UTF-8
 * letters pass through whole.
 */
#include "base/FileNameRepair.h"

#include <string_view>

namespace orv {

namespace {
std::string Repair(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
  return r;
}
} // namespace

void IspravImjFaila(const std::string& name, bool onlyName, std::string& res) {
  if (!onlyName) {
    res = Repair(name);
    return;
  }
  size_t slash = name.rfind('/');
  // Without a slash the whole name is repaired; "a/b:c" gives start 2 and "a/b_c".
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  res = name.substr(0, start) + Repair(std::string_view(name).substr(start));
}

std::string IspravImjFaila(const std::string& name, bool onlyName) {
  std::string res;
  IspravImjFaila(name, onlyName, res);
  return res;
}

} // namespace orv
