#include "base/StrUtils.h"

namespace orv {

namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string r;
  size_t pos = 0;
  for (size_t hit; (hit = s.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    r.append(s.substr(pos, hit - pos));
    r.append(to);
  }
  r.append(s.substr(pos));
  return r;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

std::string Utf8Left(std::string_view s, size_t count) {
  size_t i = 0, n = 0;
  for (; i < s.size(); ++i) {
    if (!IsContinuation(s[i])) {
      if (n == count) break;
      ++n;
    }
  }
  return std::string(s.substr(0, i));
}

} // namespace orv
