#include "formats/OrvIniFiles.h"

#include <charconv>
#include <cmath>

#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

bool ParseInt(std::string_view s, int32_t& value) {
  bool neg = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  int64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  if (neg) v = -v;
  // Hexadecimal texts may give the bit pattern of a negative number.
  if (base == 16 && v > INT32_MAX && v <= UINT32_MAX) v = static_cast<int32_t>(static_cast<uint32_t>(v));
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string DecodeUtf16(const uint8_t* p, size_t n, bool bigEndian) {
  std::u16string u(n / 2, u'\0');
  for (size_t i = 0; i < u.size(); ++i)
    u[i] = bigEndian ? static_cast<char16_t>(p[2 * i] << 8 | p[2 * i + 1])
                     : static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
  return Utf16ToUtf8(u);
}

bool StartsWith(const std::vector<uint8_t>& b, std::initializer_list<uint8_t> mark) {
  if (b.size() < mark.size()) return false;
  size_t i = 0;
  for (uint8_t m : mark)
    if (b[i++] != m) return false;
  return true;
}

} // namespace

// ---- THashedStringList ----

std::string THashedStringList::Key(const std::string& S) const {
  std::string k = S;
  if (FByName) {
    size_t p = S.find('=');
    if (p == std::string::npos) return std::string();
    k = S.substr(0, p);
  }
  return FCaseSensitive ? k : AnsiUpperCase(k);
}

void THashedStringList::Add(std::string S) {
  FItems.push_back(std::move(S));
  Changed();
}

void THashedStringList::Put(size_t i, std::string S) {
  FItems.at(i) = std::move(S);
  Changed();
}

void THashedStringList::Delete(size_t i) {
  FItems.erase(FItems.begin() + static_cast<ptrdiff_t>(i));
  Changed();
}

void THashedStringList::Clear() {
  FItems.clear();
  Changed();
}

void THashedStringList::SetCaseSensitive(bool Value) {
  FCaseSensitive = Value;
  Changed();
}

int THashedStringList::IndexOf(const std::string& Name) const {
  if (!FValid) {
    FIndex.clear();
    for (size_t i = 0; i < FItems.size(); ++i) {
      if (FByName && FItems[i].find('=') == std::string::npos) continue;
      FIndex.try_emplace(Key(FItems[i]), i);
    }
    FValid = true;
  }
  auto it = FIndex.find(FCaseSensitive ? Name : AnsiUpperCase(Name));
  return it == FIndex.end() ? -1 : static_cast<int>(it->second);
}

// ---- TCustomIniFile ----

int32_t TCustomIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) {
  int32_t v = Default;
  std::string s = Trim(ReadString(Section, Ident, ""));
  return ParseInt(s, v) ? v : Default;
}

void TCustomIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) {
  WriteString(Section, Ident, std::to_string(Value));
}

bool TCustomIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string& Section, const std::string& Ident, double Default) {
  std::string s = Trim(ReadString(Section, Ident, ""));
  if (s.empty()) return Default;
  double v = 0;
  if (!ParseFloat(s, v)) throw EConvertError(Format("'%s' is not a valid floating point value", s.c_str()));
  return v;
}

void TCustomIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
  WriteString(Section, Ident, std::string(buf, r.ptr));
}

TDateTime TCustomIniFile::ReadDate(const std::string& Section, const std::string& Ident, TDateTime Default) {
  std::string s = Trim(ReadString(Section, Ident, ""));
  if (s.empty()) return Default;
  int32_t d = 0, m = 0, y = 0;
  size_t p1 = s.find('.'), p2 = p1 == std::string::npos ? p1 : s.find('.', p1 + 1);
  if (p2 == std::string::npos || !ParseInt(s.substr(0, p1), d) || !ParseInt(s.substr(p1 + 1, p2 - p1 - 1), m) ||
      !ParseInt(s.substr(p2 + 1), y) || y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
    throw EConvertError(Format("'%s' is not a valid date", s.c_str()));
  TDateTime dt = EncodeDate(y, m, d);
  int yy, mm, dd, h, n, sec, ms;
  DecodeDateTime(dt, yy, mm, dd, h, n, sec, ms);
  if (dd != d) throw EConvertError(Format("'%s' is not a valid date", s.c_str()));
  return dt;
}

void TCustomIniFile::WriteDate(const std::string& Section, const std::string& Ident, TDateTime Value) {
  int y, m, d, h, n, s, ms;
  DecodeDateTime(Value, y, m, d, h, n, s, ms);
  WriteString(Section, Ident, Format("%02d.%02d.%04d", d, m, y));
}

bool TCustomIniFile::SectionExists(const std::string& Section) {
  std::vector<std::string> keys;
  ReadSection(Section, keys);
  return !keys.empty();
}

bool TCustomIniFile::ValueExists(const std::string& Section, const std::string& Ident) {
  std::vector<std::string> keys;
  ReadSection(Section, keys);
  THashedStringList l(false);
  for (auto& k : keys)
    l.Add(k);
  return l.IndexOf(Ident) >= 0;
}

// ---- TOvIniFile ----

TOvIniFile::TOvIniFile(const std::string& FileName) : TOvIniFile(FileName, TIniEncoding::ieAuto) {}

TOvIniFile::TOvIniFile(const std::string& FileName, TIniEncoding Encoding)
    : TCustomIniFile(FileName), FEncoding(Encoding) {
  LoadValues();
}

void TOvIniFile::LoadValues() {
  if (!FileName().empty() && FileExists(FileName())) {
    LoadFromBytes(ReadFileBytes(FileName()));
  } else {
    Clear();
    if (FEncoding == TIniEncoding::ieAuto) FEncoding = TIniEncoding::ieAnsi;
  }
}

void TOvIniFile::LoadFromBytes(const std::vector<uint8_t>& Bytes) {
  static const std::initializer_list<uint8_t> utf8 = {0xEF, 0xBB, 0xBF}, le = {0xFF, 0xFE}, be = {0xFE, 0xFF};
  if (FEncoding == TIniEncoding::ieAuto) {
    if (StartsWith(Bytes, utf8))
      FEncoding = TIniEncoding::ieUtf8;
    else if (StartsWith(Bytes, le))
      FEncoding = TIniEncoding::ieUtf16LE;
    else if (StartsWith(Bytes, be))
      FEncoding = TIniEncoding::ieUtf16BE;
    else
      FEncoding = TIniEncoding::ieAnsi;
  }
  const uint8_t* p = Bytes.data();
  size_t n = Bytes.size();
  std::string text;
  switch (FEncoding) {
  case TIniEncoding::ieUtf8:
    if (StartsWith(Bytes, utf8)) p += 3, n -= 3;
    text.assign(reinterpret_cast<const char*>(p), n);
    text = Utf16ToUtf8(Utf8ToUtf16(text)); // invalid sequences become U+FFFD
    break;
  case TIniEncoding::ieUtf16LE:
  case TIniEncoding::ieUtf16BE: {
    bool bigEndian = FEncoding == TIniEncoding::ieUtf16BE;
    if (StartsWith(Bytes, bigEndian ? be : le)) p += 2, n -= 2;
    text = DecodeUtf16(p, n, bigEndian);
    break;
  }
  default: text = AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(p), n)); break;
  }
  SetStrings(SplitLines(text));
}

void TOvIniFile::SetCaseSensitive(bool Value) {
  FSections.SetCaseSensitive(Value);
  for (auto& l : FLines)
    l->SetCaseSensitive(Value);
}

void TOvIniFile::Clear() {
  FSections.Clear();
  FLines.clear();
}

THashedStringList* TOvIniFile::Section(const std::string& Name) {
  int i = FSections.IndexOf(Name);
  return i < 0 ? nullptr : FLines[static_cast<size_t>(i)].get();
}

THashedStringList* TOvIniFile::AddSection(const std::string& Name) {
  FSections.Add(Name);
  FLines.push_back(std::make_unique<THashedStringList>(true));
  FLines.back()->SetCaseSensitive(FSections.CaseSensitive());
  return FLines.back().get();
}

std::string TOvIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) {
  THashedStringList* s = this->Section(Section);
  if (!s) return Default;
  int i = s->IndexOf(Ident);
  if (i < 0) return Default;
  const std::string& line = (*s)[static_cast<size_t>(i)];
  return line.substr(line.find('=') + 1);
}

void TOvIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  THashedStringList* s = this->Section(Section);
  if (!s) s = AddSection(Section);
  std::string line = Ident + "=" + Value;
  int i = FDisableCheck ? -1 : s->IndexOf(Ident);
  if (i >= 0)
    s->Put(static_cast<size_t>(i), std::move(line));
  else
    s->Add(std::move(line));
}

double TOvIniFile::ReadFloat(const std::string& Section, const std::string& Ident, double Default) {
  std::string s = Trim(ReadString(Section, Ident, ""));
  if (s.empty()) return Default;
  size_t p = s.find(',');
  if (p == std::string::npos) p = s.find('.');
  if (p != std::string::npos) s[p] = '.';
  double v = 0;
  if (!ParseFloat(s, v)) throw EConvertError(Format("'%s' is not a valid floating point value", s.c_str()));
  return v;
}

void TOvIniFile::ReadSection(const std::string& Section, std::vector<std::string>& Strings) {
  Strings.clear();
  THashedStringList* s = this->Section(Section);
  if (!s) return;
  for (size_t i = 0; i < s->Count(); ++i) {
    const std::string& line = (*s)[i];
    size_t p = line.find('=');
    if (p != std::string::npos) Strings.push_back(line.substr(0, p));
  }
}

void TOvIniFile::ReadSections(std::vector<std::string>& Strings) {
  Strings.clear();
  for (size_t i = 0; i < FSections.Count(); ++i)
    Strings.push_back(FSections[i]);
}

void TOvIniFile::ReadSectionValues(const std::string& Section, std::vector<std::string>& Strings) {
  Strings.clear();
  THashedStringList* s = this->Section(Section);
  if (!s) return;
  for (size_t i = 0; i < s->Count(); ++i)
    Strings.push_back((*s)[i]);
}

void TOvIniFile::EraseSection(const std::string& Section) {
  int i = FSections.IndexOf(Section);
  if (i < 0) return;
  FSections.Delete(static_cast<size_t>(i));
  FLines.erase(FLines.begin() + i);
}

void TOvIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  THashedStringList* s = this->Section(Section);
  if (!s) return;
  int i = s->IndexOf(Ident);
  if (i >= 0) s->Delete(static_cast<size_t>(i));
}

void TOvIniFile::GetStrings(std::vector<std::string>& List) {
  List.clear();
  for (size_t i = 0; i < FSections.Count(); ++i) {
    List.push_back("[" + FSections[i] + "]");
    const THashedStringList& s = *FLines[i];
    for (size_t j = 0; j < s.Count(); ++j)
      List.push_back(s[j]);
    List.emplace_back();
  }
}

void TOvIniFile::SetStrings(const std::vector<std::string>& List) {
  Clear();
  THashedStringList* current = nullptr;
  for (const std::string& raw : List) {
    std::string s = Trim(raw);
    if (s.empty() || s[0] == ';') continue;
    if (s[0] == '[' && s.back() == ']' && s.size() >= 2) {
      current = AddSection(Trim(std::string_view(s).substr(1, s.size() - 2)));
    } else if (current) {
      size_t p = s.find('=');
      if (p != std::string::npos)
        current->Add(Trim(std::string_view(s).substr(0, p)) + "=" + s.substr(p + 1));
      else
        current->Add(s);
    }
  }
}

std::vector<uint8_t> TOvIniFile::SaveToBytes() {
  std::vector<std::string> lines;
  GetStrings(lines);
  std::string text;
  for (const auto& l : lines)
    text += l + "\r\n";
  std::vector<uint8_t> out;
  switch (FEncoding) {
  case TIniEncoding::ieUtf8:
    out.reserve(text.size() + 3);
    out.push_back(0xEF);
    out.push_back(0xBB);
    out.push_back(0xBF);
    for (char c : text)
      out.push_back(static_cast<uint8_t>(c));
    break;
  case TIniEncoding::ieUtf16LE:
  case TIniEncoding::ieUtf16BE: {
    bool bigEndian = FEncoding == TIniEncoding::ieUtf16BE;
    out = bigEndian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
    for (char16_t c : Utf8ToUtf16(text)) {
      uint8_t lo = static_cast<uint8_t>(c), hi = static_cast<uint8_t>(c >> 8);
      out.push_back(bigEndian ? hi : lo);
      out.push_back(bigEndian ? lo : hi);
    }
    break;
  }
  default: {
    std::string ansi = Utf8ToAnsi(text);
    out.assign(ansi.begin(), ansi.end());
    break;
  }
  }
  return out;
}

void TOvIniFile::UpdateFile() {
  std::vector<uint8_t> bytes = SaveToBytes();
  WriteFileAtomically(FileName(), bytes.data(), bytes.size());
}

} // namespace orv
