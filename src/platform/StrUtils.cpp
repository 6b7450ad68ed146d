/*
 * Trims text, converts numbers to and from text without regard to blanks or trailing zeros, and
 * lowers UTF-8 text. Lowering decodes one code point at a time, maps it through a process-wide
 * locale and encodes it again, so malformed input passes through as replacement characters and
 * does not stop the conversion.
 */
#include "platform/StrUtils.h"

#include <clocale>
#include <cstdio>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

#include <charconv>

#include "platform/CodePages.h"

namespace orv {

namespace {

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
// negative and count as blanks.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// One code point of UTF-8 text at i (advanced past it); U+FFFD for a
// malformed sequence, which consumes one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = 0;
  char32_t cp = 0;
  if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
  // text is refused before its bytes are read.
  if (i + size_t(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k)
    if ((byte(i + size_t(k)) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
  for (int k = 1; k <= extra; ++k)
    cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
  // The least value for each count of extra bytes turns away overlong forms: C0 80 decodes to 0
  // with one extra byte, below 0x80. Surrogates are refused too.
  static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += size_t(extra) + 1;
  return cp;
}

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// The "C.UTF-8" locale, made once for the process and never freed; none
// when the system lacks it.
locale_t UnicodeLocale() {
  // The static's initialiser runs once even when several threads arrive together. The second
  // spelling is tried only if the first fails.
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!made) made = newlocale(LC_CTYPE_MASK, "C.utf8", locale_t(0));
    return made;
  }();
  return locale;
}

} // namespace

std::string UnicodeLowerCase(std::string_view utf8) {
  locale_t locale = UnicodeLocale();
  if (!locale) return AnsiLowerCase(utf8);
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = NextCodePoint(utf8, i);
    static_assert(sizeof(wchar_t) == 4, "wide characters hold UTF-32");
    AppendUtf8(static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale)), out);
  }
  return out;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b]))
    ++b;
  while (e > b && IsBlank(s[e - 1]))
    --e;
  return std::string(s.substr(b, e - b));
}

bool ParseFloat(std::string_view s, double& value) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  // Keeps out words such as "inf" and "nan", which from_chars would accept.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+')) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string FormatFloat2(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  // The point stops the loop, so zeros before it stay: "100.00" becomes "100." and then "100".
  // Text without a point, such as "inf", is left alone.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0')
      text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A small negative such as -0.001 prints as "-0.00" and is "-0" by now.
  if (text == "-0") text = "0";
  return text;
}

} // namespace orv
