/*
 * Converts text between UTF-8, UTF-16 and 8-bit code pages, and changes or compares letter case.
 * The 8-bit conversions go through iconv using two process-wide code page names, which are read
 * under a mutex for each call. UTF-16, case mapping and comparison avoid iconv and share one
 * hand-written UTF-8 decoder that turns malformed input into U+FFFD. Malformed text therefore does
 * not raise an error here.
 */
#include "platform/CodePages.h"

#include <cerrno>
#include <cwctype>
#include <iconv.h>
#include <mutex>

namespace orv {

namespace {
// Guards both names below. The getters return copies, so a conversion runs without holding the
// lock.
std::mutex gCpMutex;
std::string gAnsi = "CP1251";
std::string gOem = "CP866";

// Decodes one code point of UTF-8 at s[i]; advances i. Invalid -> U+FFFD.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // Bytes 80..C1 cannot start a sequence and give 0. F8 and above land in the three-byte case, so
  // the next test must reject them.
  int len = (c >= 0xF0 && c < 0xF8) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC2 && c < 0xE0) ? 2 : 0;
  if (len == 0 || (c >= 0xF8) || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The shift leaves just the payload bits of the lead byte: mask 1F for two bytes, 0F for three,
  // 07 for four.
  char32_t cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      // Step over the lead byte alone, so that the byte that broke the sequence is decoded afresh:
      // E2 41 42 gives U+FFFD, 'A', 'B'.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  // Overlong forms, values above U+10FFFF and encoded surrogates are rejected after i has moved,
  // so the whole sequence yields one U+FFFD.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0xFFFD;
  return cp;
}

void EncodeUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Converts with iconv; a character that cannot be converted becomes '?'.
std::string IconvConvert(std::string_view text, const std::string& from, const std::string& to) {
  if (text.empty()) return std::string();
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  // If iconv does not support the pair of code pages, the text comes back unchanged and no error
  // is raised.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  std::string out;
  out.resize(text.size() * 4 + 16);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* o = out.data();
  size_t oLeft = out.size();
  bool fromUtf8 = from == "UTF-8";
  while (inLeft > 0) {
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      // resize may move the buffer, so the output pointer is rebuilt from the number of bytes
      // already written.
      size_t used = out.size() - oLeft;
      out.resize(out.size() * 2);
      o = out.data() + used;
      oLeft = out.size() - used;
      continue;
    }
    // Unconvertible or invalid input: emit '?' and skip one character.
    if (oLeft == 0) {
      size_t used = out.size();
      out.resize(out.size() * 2);
      o = out.data() + used;
      oLeft = out.size() - used;
    }
    *o++ = '?';
    --oLeft;
    size_t skip = 1;
    // In UTF-8 a whole character is skipped, so a two-byte letter missing from the target page
    // gives one '?' and not two.
    if (fromUtf8) {
      size_t i = 0;
      DecodeUtf8(std::string_view(in, inLeft), i);
      skip = i;
    }
    in += skip;
    inLeft -= skip;
    // Puts the converter back into its initial state before it goes on after the skipped input.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  out.resize(out.size() - oLeft);
  return out;
}
} // namespace

void SetAnsiCodePage(const std::string& n) {
  std::lock_guard<std::mutex> l(gCpMutex);
  gAnsi = n;
}
void SetOemCodePage(const std::string& n) {
  std::lock_guard<std::mutex> l(gCpMutex);
  gOem = n;
}
std::string AnsiCodePage() {
  std::lock_guard<std::mutex> l(gCpMutex);
  return gAnsi;
}
std::string OemCodePage() {
  std::lock_guard<std::mutex> l(gCpMutex);
  return gOem;
}

std::string ConvertCodePage(std::string_view text, const std::string& from, const std::string& to) {
  return IconvConvert(text, from, to);
}

std::string AnsiToUtf8(std::string_view ansi) {
  return IconvConvert(ansi, AnsiCodePage(), "UTF-8");
}
std::string Utf8ToAnsi(std::string_view utf8) {
  return IconvConvert(utf8, "UTF-8", AnsiCodePage());
}
std::string OemToUtf8(std::string_view oem) {
  return IconvConvert(oem, OemCodePage(), "UTF-8");
}
std::string Utf8ToOem(std::string_view utf8) {
  return IconvConvert(utf8, "UTF-8", OemCodePage());
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t cp = DecodeUtf8(s, i);
    if (cp >= 0x10000) {
      // U+1F600 becomes F600 here: the top ten bits give D83D, the low ten give DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate is joined only with a low one right after it. Otherwise it becomes U+FFFD
      // and the next unit is handled on its own.
      if (i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
        ++i;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    EncodeUtf8(c, out);
  }
  return out;
}

namespace {
// Covers ASCII and U+0430..U+045F; other characters pass unchanged. The two Cyrillic ranges need
// different offsets: U+0430 goes to U+0410, but U+0451 goes to U+0401.
char32_t UpperCp(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20; // а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50; // ѐ..џ
  return c;
}
char32_t LowerCp(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}
template <class F> std::string MapCase(std::string_view s, F f) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    char32_t cp = DecodeUtf8(s, i);
    // Malformed bytes are copied as they were, not replaced by an encoded U+FFFD, so changing case
    // does not alter them.
    if (cp == 0xFFFD)
      out.append(s.substr(start, i - start));
    else
      EncodeUtf8(f(cp), out);
  }
  return out;
}
} // namespace

std::string AnsiUpperCase(std::string_view s) {
  return MapCase(s, UpperCp);
}
std::string AnsiLowerCase(std::string_view s) {
  return MapCase(s, LowerCp);
}

// Orders by lower-cased code point, not by alphabet: U+0451 sorts after U+044F. When one text is a
// prefix of the other, the shorter comes first.
int AnsiCompareText(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca = LowerCp(DecodeUtf8(a, i));
    char32_t cb = LowerCp(DecodeUtf8(b, j));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool SameText(std::string_view a, std::string_view b) {
  return AnsiCompareText(a, b) == 0;
}

} // namespace orv
