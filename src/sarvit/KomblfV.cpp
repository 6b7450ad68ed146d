#include "sarvit/KomblfV.h"

#include <cstring>

#include "base/LibManager.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvLdwRead.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "sarvit/UnitView.h"

namespace orv::sarvit {

namespace {

constexpr size_t EntrySize = 268;
constexpr size_t TableOffsetAt = 256;

uint16_t Word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int32_t Int(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

bool Bad(std::vector<TOldLibEntry>& entries) {
  entries.clear();
  druvok::Drv().ErrorCode = druvok::DrvErrorStructure;
  return false;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

} // namespace

bool ReadOldLibraryTree(std::span<const uint8_t> bytes, std::vector<TOldLibEntry>& entries) {
  entries.clear();
  druvok::Drv().ErrorCode = 0;
  const std::string sig = Utf8ToAnsi(OldLibrarySignature);
  const size_t size = bytes.size();
  if (size < TableOffsetAt + 4 || bytes[0] != sig.size() || std::memcmp(bytes.data() + 1, sig.data(), sig.size()) != 0)
    return Bad(entries);
  const int32_t t = Int(bytes.data() + TableOffsetAt);
  if (t < 0 || static_cast<size_t>(t) >= size || size - static_cast<size_t>(t) < 2) return Bad(entries);
  const uint16_t n = Word(bytes.data() + t);
  if (n == 0) return Bad(entries);
  size_t at = static_cast<size_t>(t) + 2;
  for (uint16_t i = 0; i < n; ++i, at += EntrySize) {
    if (size - at < EntrySize) {
      // A table cut short ends at its last whole entry; without the root
      // there is nothing.
      if (i == 0) return Bad(entries);
      break;
    }
    const uint8_t* p = bytes.data() + at;
    TOldLibEntry e;
    e.Name = AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
    e.Level = Word(p + 256);
    e.Kind = Word(p + 258);
    e.Start = Int(p + 260);
    e.End = Int(p + 264);
    if (i > 0) {
      // Up from the last node added while its level is not smaller.
      int32_t parent = static_cast<int32_t>(entries.size()) - 1;
      while (parent >= 0 && entries[static_cast<size_t>(parent)].Level >= e.Level)
        parent = entries[static_cast<size_t>(parent)].Parent;
      e.Parent = parent;
    }
    entries.push_back(std::move(e));
  }
  return true;
}

bool ReadOldLibraryTreeFile(const std::string& file, std::vector<TOldLibEntry>& entries) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(file);
  } catch (const std::exception&) {
    return Bad(entries);
  }
  return ReadOldLibraryTree(bytes, entries);
}

bool ShowLibraryMember(TSarvitView& view, const std::string& libraryPath, int32_t /*remaining*/) {
  const std::string ext = Lower(ExtractFileExt(libraryPath));
  if (ext != ".ldw" && ext != ".frw") return false;
  if (!IsLibraryPath(libraryPath)) return false;
  std::vector<uint8_t> bytes;
  try {
    bytes = GetLibManager().ReadFileBytes(libraryPath);
  } catch (const std::exception&) {
    return false;
  }
  return view.ShowBytes(bytes, 0, 0);
}

} // namespace orv::sarvit
