/*
 * Reads lines, fields, numbers and characters out of text; malformed input gives a default, 0 or a
 * shorter result instead of an error. The functions share no state and need no order of calls.
 * SplitComponentLine builds on StrToIntDef, so a component length follows the same number rules
 * before it is capped.
 */
#include "tavlo/TavloText.h"

#include <algorithm>
#include <cctype>

#include "platform/CodePages.h"

namespace orv::tavlo {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair; otherwise the pair would count as two line ends and add
    // an empty line.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines)
    text += l + "\r\n";
  return text;
}

// Neighbouring tabs keep the empty field between them, so "a", TAB, TAB, "b" gives three fields;
// an empty line gives none.
std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < line.size()) {
    const size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.emplace_back(line.substr(start));
      break;
    }
    fields.emplace_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  return fields;
}

int32_t StrToIntDef(std::string_view text, int32_t def) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A lone sign, "$" or "0x" has no digits and gives def.
  if (i >= text.size()) return def;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && std::isxdigit(c))
      digit = std::tolower(c) - 'a' + 10;
    else
      return def;
    value = value * base + digit;
    // One more than INT32_MAX passes here so that "-2147483648" can be read; without the minus the
    // last range check refuses it. Leaving early also keeps long input from overflowing the 64-bit
    // value.
    if (value > (base == 16 ? int64_t(UINT32_MAX) : int64_t(INT32_MAX) + 1)) return def;
  }
  // Hexadecimal digits are taken as a 32-bit pattern: "$FFFFFFFF" gives -1.
  if (base == 16) value = static_cast<int32_t>(static_cast<uint32_t>(value));
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return def;
  return static_cast<int32_t>(value);
}

bool SameLatinText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

TComponentLine SplitComponentLine(const std::string& line) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return {line, 0};
  // Only the top is limited: "Code=9999" gives 4096, while a negative length passes and
  // FitToLength makes an empty text of it.
  return {line.substr(0, eq), std::min(StrToIntDef(line.substr(eq + 1), 0), MaxComponentLength)};
}

char32_t CharOfCode(int64_t code) {
  if (code < 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return static_cast<char32_t>(code);
}

std::string DeleteFirstChars(const std::string& text, size_t count) {
  size_t i = 0;
  for (size_t n = 0; n < count && i < text.size(); ++n) {
    ++i;
    // Continuation bytes (10xxxxxx) go with their lead byte, so a two-byte Cyrillic letter counts
    // as one character.
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
      ++i;
  }
  return text.substr(i);
}

} // namespace orv::tavlo
