#include "druvok/PeResources.h"

#include <algorithm>
#include <cstring>

#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv::druvok {

namespace {

constexpr uint32_t HighBit = 0x80000000u;
constexpr uint32_t DirectoryHeaderSize = 16, DirectoryEntrySize = 8, DataEntrySize = 16;
constexpr uint32_t SectionHeaderSize = 40, CoffHeaderSize = 20;
constexpr uint32_t ResourceDirectoryIndex = 2;

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Upper case of one UTF-16 code unit: Latin and Cyrillic letters.
char16_t Upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c >= 0x0430 && c <= 0x044F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x0450 && c <= 0x045F) return static_cast<char16_t>(c - 0x50);
  return c;
}

std::u16string UpperName(std::u16string s) {
  for (char16_t& c : s)
    c = Upper(c);
  return s;
}

[[noreturn]] void NotAModule() {
  throw EPeFormatError("Файл не является модулем Windows");
}

} // namespace

TResId TResId::Text(std::string_view utf8) {
  TResId r;
  r.Name = UpperName(Utf8ToUtf16(utf8));
  return r;
}

void TPeResources::LoadFromFile(const std::string& fileName) {
  LoadFromBytes(ReadFileBytes(fileName));
}

void TPeResources::LoadFromBytes(std::vector<uint8_t> bytes) {
  FBytes.clear();
  FSections.clear();
  FRsrcBase = FRsrcEnd = 0;
  const uint64_t n = bytes.size();
  const uint8_t* b = bytes.data();
  if (n < 0x40 || b[0] != 'M' || b[1] != 'Z') NotAModule();
  const uint64_t pe = U32(b + 0x3C);
  if (pe + 4 + CoffHeaderSize > n || std::memcmp(b + pe, "PE\0\0", 4) != 0) NotAModule();
  const uint64_t coff = pe + 4;
  const uint32_t sectionCount = U16(b + coff + 2);
  const uint32_t optionalSize = U16(b + coff + 16);
  const uint64_t opt = coff + CoffHeaderSize;
  if (optionalSize < 2 || opt + optionalSize > n) NotAModule();
  const uint16_t magic = U16(b + opt);
  uint32_t directories = 0;
  if (magic == 0x10B)
    directories = 96;
  else if (magic == 0x20B)
    directories = 112;
  else
    NotAModule();
  uint32_t resourceRva = 0;
  bool hasResourceDirectory = false;
  if (optionalSize >= directories) {
    const uint32_t count = U32(b + opt + directories - 4);
    const uint64_t at = directories + uint64_t{ResourceDirectoryIndex} * 8;
    if (count > ResourceDirectoryIndex && at + 8 <= optionalSize) {
      resourceRva = U32(b + opt + at);
      hasResourceDirectory = resourceRva != 0 && U32(b + opt + at + 4) != 0;
    }
  }
  const uint64_t table = opt + optionalSize;
  if (table + uint64_t{sectionCount} * SectionHeaderSize > n) NotAModule();
  std::optional<size_t> rsrc;
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const uint8_t* s = b + table + uint64_t{i} * SectionHeaderSize;
    TSection sec;
    sec.VirtualSize = U32(s + 8);
    sec.VirtualAddress = U32(s + 12);
    sec.RawSize = U32(s + 16);
    sec.RawOffset = U32(s + 20);
    // Raw data past the end of the file is not there.
    if (sec.RawOffset >= n)
      sec.RawSize = 0;
    else
      sec.RawSize = static_cast<uint32_t>(std::min<uint64_t>(sec.RawSize, n - sec.RawOffset));
    FSections.push_back(sec);
    const uint64_t span = std::max(sec.VirtualSize, sec.RawSize);
    if (hasResourceDirectory) {
      if (!rsrc && resourceRva >= sec.VirtualAddress && resourceRva - uint64_t{sec.VirtualAddress} < span) rsrc = i;
    } else if (!rsrc && std::memcmp(s, ".rsrc\0\0\0", 8) == 0) {
      rsrc = i;
      resourceRva = sec.VirtualAddress;
    }
  }
  FBytes = std::move(bytes);
  if (!rsrc) return; // a module without resources
  const TSection& sec = FSections[*rsrc];
  const uint64_t into = uint64_t{resourceRva} - sec.VirtualAddress;
  if (into >= sec.RawSize) return;
  FRsrcBase = uint64_t{sec.RawOffset} + into;
  FRsrcEnd = uint64_t{sec.RawOffset} + sec.RawSize;
}

bool TPeResources::NameMatches(uint32_t nameOffset, const std::u16string& upperName) const {
  const uint64_t size = FRsrcEnd - FRsrcBase;
  if (uint64_t{nameOffset} + 2 > size) return false;
  const uint8_t* p = FBytes.data() + FRsrcBase + nameOffset;
  const uint32_t length = U16(p);
  if (length != upperName.size() || uint64_t{nameOffset} + 2 + uint64_t{length} * 2 > size) return false;
  for (uint32_t i = 0; i < length; ++i)
    if (Upper(static_cast<char16_t>(U16(p + 2 + i * 2))) != upperName[i]) return false;
  return true;
}

std::optional<uint32_t> TPeResources::FindEntry(uint32_t dir, const TResId& id) const {
  const uint64_t size = FRsrcEnd - FRsrcBase;
  if (uint64_t{dir} + DirectoryHeaderSize > size) return std::nullopt;
  const uint8_t* d = FBytes.data() + FRsrcBase + dir;
  // The counts are bounded by the bytes that follow the table.
  const uint64_t declared = uint64_t{U16(d + 12)} + U16(d + 14);
  const uint64_t fits = (size - dir - DirectoryHeaderSize) / DirectoryEntrySize;
  const uint64_t count = std::min(declared, fits);
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* e = d + DirectoryHeaderSize + i * DirectoryEntrySize;
    const uint32_t name = U32(e);
    const bool match =
        (name & HighBit) ? !id.IsNumber() && NameMatches(name & ~HighBit, id.Name) : id.IsNumber() && name == id.Id;
    if (match) return U32(e + 4);
  }
  return std::nullopt;
}

std::optional<std::span<const uint8_t>> TPeResources::DataOf(uint32_t dataEntry) const {
  const uint64_t size = FRsrcEnd - FRsrcBase;
  if (uint64_t{dataEntry} + DataEntrySize > size) return std::nullopt;
  const uint8_t* e = FBytes.data() + FRsrcBase + dataEntry;
  const uint32_t rva = U32(e), length = U32(e + 4);
  for (const TSection& s : FSections) {
    if (rva < s.VirtualAddress) continue;
    const uint64_t into = uint64_t{rva} - s.VirtualAddress;
    if (into >= std::max(s.VirtualSize, s.RawSize)) continue;
    // The data must lie in the section's bytes of the file.
    if (into + length > s.RawSize) return std::nullopt;
    return std::span<const uint8_t>(FBytes.data() + s.RawOffset + into, length);
  }
  return std::nullopt;
}

std::optional<std::span<const uint8_t>> TPeResources::Find(const TResId& type, const TResId& name) const {
  if (!HasResources()) return std::nullopt;
  // Type, name, language: three directories, each entered once.
  std::vector<uint32_t> visited = {0};
  uint32_t dir = 0;
  for (const TResId* id : {&type, &name}) {
    const std::optional<uint32_t> target = FindEntry(dir, *id);
    if (!target || !(*target & HighBit)) return std::nullopt;
    dir = *target & ~HighBit;
    if (std::find(visited.begin(), visited.end(), dir) != visited.end()) return std::nullopt;
    visited.push_back(dir);
  }
  // The first language; a deeper directory is not followed.
  const uint64_t size = FRsrcEnd - FRsrcBase;
  if (uint64_t{dir} + DirectoryHeaderSize > size) return std::nullopt;
  const uint8_t* d = FBytes.data() + FRsrcBase + dir;
  const uint64_t declared = uint64_t{U16(d + 12)} + U16(d + 14);
  const uint64_t count = std::min(declared, (size - dir - DirectoryHeaderSize) / DirectoryEntrySize);
  for (uint64_t i = 0; i < count; ++i) {
    const uint32_t target = U32(d + DirectoryHeaderSize + i * DirectoryEntrySize + 4);
    if (!(target & HighBit)) return DataOf(target);
  }
  return std::nullopt;
}

} // namespace orv::druvok
