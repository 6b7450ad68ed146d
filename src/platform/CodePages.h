// Conversions between UTF-8 (the suite's in-memory text) and the 8-bit code
// pages and UTF-16LE that files store.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// The system's ANSI and OEM code pages (iconv names). Defaults: "CP1251" and
// "CP866". Changing them affects every later conversion in the process.
void SetAnsiCodePage(const std::string& iconvName);
void SetOemCodePage(const std::string& iconvName);
std::string AnsiCodePage();
std::string OemCodePage();

// 8-bit text in the ANSI / OEM code page <-> UTF-8. Characters that the
// code page cannot represent become '?'; invalid UTF-8 bytes become '?'.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
std::string OemToUtf8(std::string_view oem);
std::string Utf8ToOem(std::string_view utf8);
// Between any two iconv code pages.
std::string ConvertCodePage(std::string_view text, const std::string& from, const std::string& to);

// UTF-16 (host order, stored little-endian) <-> UTF-8. Unpaired surrogates
// and invalid UTF-8 become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Upper and lower case of UTF-8 text (Latin and Cyrillic).
std::string AnsiUpperCase(std::string_view utf8);
std::string AnsiLowerCase(std::string_view utf8);
// Case-insensitive comparison of UTF-8 texts (Latin and Cyrillic).
int AnsiCompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

} // namespace orv
