// A small writer of Windows resource-only modules and of the language-file
// resources, for the tests of the language files: a PE32 (or PE32+) image
// with one section ".rsrc" whose directory has one type, one directory per
// resource name and one language (0) per name.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/CodePages.h"

namespace orv::druvok::test {

using TBytes = std::vector<uint8_t>;

inline void Put16(TBytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(TBytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Append32(TBytes& b, uint32_t v) {
  b.resize(b.size() + 4);
  Put32(b, b.size() - 4, v);
}
inline void AppendUtf16(TBytes& b, const std::string& utf8) {
  for (char16_t c : Utf8ToUtf16(utf8)) {
    b.push_back(static_cast<uint8_t>(c));
    b.push_back(static_cast<uint8_t>(c >> 8));
  }
}
inline uint32_t Utf16Bytes(const std::string& utf8) {
  return static_cast<uint32_t>(Utf8ToUtf16(utf8).size() * 2);
}

struct TTestResource {
  std::string Name; // empty: numbered by Id
  uint16_t Id = 0;
  TBytes Data;
};

struct TTestModule {
  TBytes Bytes;
  size_t RsrcAt = 0;               // file offset of the resource table
  size_t TypeDirAt = 0;            // of the type's directory (file offset)
  std::vector<size_t> NameEntryAt; // file offset of each resource's entry
  std::vector<size_t> DataEntryAt; // file offset of each data entry
  uint32_t Rva(size_t fileOffset) const { return static_cast<uint32_t>(fileOffset - RsrcAt + 0x1000); }
};

inline TTestModule BuildModule(const std::vector<TTestResource>& resources, uint16_t type = 10, bool pe32plus = false) {
  constexpr size_t RsrcAt = 0x200;
  constexpr uint32_t SectionRva = 0x1000;
  const uint32_t optionalSize = pe32plus ? 240 : 224;
  TTestModule m;
  m.RsrcAt = RsrcAt;
  // Named entries come first in a directory.
  std::vector<size_t> order;
  for (size_t i = 0; i < resources.size(); ++i)
    if (!resources[i].Name.empty()) order.push_back(i);
  size_t named = order.size();
  for (size_t i = 0; i < resources.size(); ++i)
    if (resources[i].Name.empty()) order.push_back(i);
  const size_t n = resources.size();
  // Root (1 entry), type directory (n entries), n language directories
  // (1 entry each), n data entries, the names, the data.
  TBytes r;
  auto dir = [&r](uint16_t namedCount, uint16_t idCount) {
    const size_t at = r.size();
    r.resize(at + 16 + 8 * (namedCount + idCount));
    Put16(r, at + 12, namedCount);
    Put16(r, at + 14, idCount);
    return at;
  };
  const size_t root = dir(0, 1);
  const size_t typeDir = dir(static_cast<uint16_t>(named), static_cast<uint16_t>(n - named));
  Put32(r, root + 16, type);
  Put32(r, root + 20, 0x80000000u | static_cast<uint32_t>(typeDir));
  std::vector<size_t> langDirs(n), dataEntries(n), nameAt(n), entryAt(n);
  for (size_t k = 0; k < n; ++k)
    langDirs[k] = dir(0, 1);
  for (size_t k = 0; k < n; ++k) {
    dataEntries[k] = r.size();
    r.resize(r.size() + 16);
  }
  for (size_t k = 0; k < n; ++k) {
    const TTestResource& res = resources[order[k]];
    entryAt[order[k]] = typeDir + 16 + 8 * k;
    if (!res.Name.empty()) {
      nameAt[k] = r.size();
      const std::u16string name = Utf8ToUtf16(res.Name);
      r.resize(r.size() + 2);
      Put16(r, nameAt[k], static_cast<uint32_t>(name.size()));
      AppendUtf16(r, res.Name);
      Put32(r, entryAt[order[k]], 0x80000000u | static_cast<uint32_t>(nameAt[k]));
    } else {
      Put32(r, entryAt[order[k]], res.Id);
    }
    Put32(r, entryAt[order[k]] + 4, 0x80000000u | static_cast<uint32_t>(langDirs[k]));
    Put32(r, langDirs[k] + 16 + 4, static_cast<uint32_t>(dataEntries[k]));
  }
  m.DataEntryAt.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const TTestResource& res = resources[order[k]];
    while (r.size() % 4)
      r.push_back(0);
    Put32(r, dataEntries[k], SectionRva + static_cast<uint32_t>(r.size()));
    Put32(r, dataEntries[k] + 4, static_cast<uint32_t>(res.Data.size()));
    r.insert(r.end(), res.Data.begin(), res.Data.end());
    m.DataEntryAt[order[k]] = RsrcAt + dataEntries[k];
  }
  while (r.size() % 0x200)
    r.push_back(0);
  m.TypeDirAt = RsrcAt + typeDir;
  for (size_t i = 0; i < n; ++i)
    m.NameEntryAt.push_back(RsrcAt + entryAt[i]);

  TBytes& b = m.Bytes;
  b.assign(RsrcAt, 0);
  b[0] = 'M';
  b[1] = 'Z';
  Put32(b, 0x3C, 0x40);
  std::memcpy(&b[0x40], "PE\0\0", 4);
  const size_t coff = 0x44;
  Put16(b, coff, pe32plus ? 0x8664 : 0x14C);
  Put16(b, coff + 2, 1);
  Put16(b, coff + 16, optionalSize);
  Put16(b, coff + 18, 0x2102);
  const size_t opt = coff + 20;
  Put16(b, opt, pe32plus ? 0x20B : 0x10B);
  const size_t dirs = opt + (pe32plus ? 112 : 96);
  Put32(b, dirs - 4, 16);
  Put32(b, dirs + 16, SectionRva);
  Put32(b, dirs + 20, static_cast<uint32_t>(r.size()));
  const size_t sec = opt + optionalSize;
  std::memcpy(&b[sec], ".rsrc\0\0\0", 8);
  Put32(b, sec + 8, static_cast<uint32_t>(r.size()));
  Put32(b, sec + 12, SectionRva);
  Put32(b, sec + 16, static_cast<uint32_t>(r.size()));
  Put32(b, sec + 20, RsrcAt);
  b.insert(b.end(), r.begin(), r.end());
  return m;
}

// A header resource: "LCHEADER" (or another magic), flags, the codes and,
// for the "LCHEADE2" kind, the code pages.
inline TBytes LcHeader(uint8_t flags, const std::vector<int32_t>& codes, const std::vector<int32_t>& codePages = {},
                       const char* magic = "LCHEADER") {
  TBytes h(16, 0);
  std::memcpy(h.data(), magic, 8);
  h[8] = flags;
  Put32(h, 12, static_cast<uint32_t>(codes.size()));
  for (int32_t c : codes)
    Append32(h, static_cast<uint32_t>(c));
  for (int32_t c : codePages)
    Append32(h, static_cast<uint32_t>(c));
  return h;
}

// A numbered string: one column a text, none where nullopt.
inline TBytes StringResource(const std::vector<std::optional<std::string>>& columns) {
  TBytes s(8 * columns.size(), 0);
  for (size_t i = 0; i < columns.size(); ++i) {
    if (!columns[i]) {
      Put32(s, 8 * i, 0);
      Put32(s, 8 * i + 4, 0xFFFFFFFFu);
      continue;
    }
    Put32(s, 8 * i, static_cast<uint32_t>(s.size()));
    Put32(s, 8 * i + 4, Utf16Bytes(*columns[i]));
    AppendUtf16(s, *columns[i]);
  }
  return s;
}

struct TClassEntry {
  std::string Property;                              // "Component-Path", ASCII
  std::vector<std::optional<std::string>> Languages; // per language of the header
};

// A class resource: a length and text, the count, the pair table, the
// entries.
inline TBytes ClassResource(const std::vector<TClassEntry>& entries) {
  TBytes c;
  Append32(c, 4);
  c.insert(c.end(), {'t', 'e', 'x', 't'});
  Append32(c, static_cast<uint32_t>(entries.size()));
  const size_t table = c.size();
  c.resize(table + 8 * entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const TClassEntry& e = entries[i];
    const size_t at = c.size();
    const size_t pairs = 1 + e.Languages.size();
    TBytes entry(8 * pairs, 0);
    Put32(entry, 0, static_cast<uint32_t>(entry.size()));
    Put32(entry, 4, static_cast<uint32_t>(e.Property.size()));
    entry.insert(entry.end(), e.Property.begin(), e.Property.end());
    for (size_t l = 0; l < e.Languages.size(); ++l) {
      if (!e.Languages[l]) {
        Put32(entry, 8 * (l + 1) + 4, 0xFFFFFFFFu);
        continue;
      }
      Put32(entry, 8 * (l + 1), static_cast<uint32_t>(entry.size()));
      Put32(entry, 8 * (l + 1) + 4, Utf16Bytes(*e.Languages[l]));
      AppendUtf16(entry, *e.Languages[l]);
    }
    c.insert(c.end(), entry.begin(), entry.end());
    Put32(c, table + 8 * i, static_cast<uint32_t>(at - table));
    Put32(c, table + 8 * i + 4, static_cast<uint32_t>(entry.size()));
  }
  return c;
}

} // namespace orv::druvok::test
