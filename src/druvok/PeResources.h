// The resources of a Windows module (a PE/COFF image) read as data: the
// module is never run, only its resource directory is walked. Language
// files are resource-only modules of this kind.
//
// Byte layout read here (little-endian):
//   DOS header: "MZ" at 0; at 0x3C the file offset of the PE signature.
//   "PE\0\0", then the COFF header (20 bytes): the number of sections at +2,
//   the size of the optional header at +16.
//   Optional header: magic 0x10B (PE32) or 0x20B (PE32+); the number of data
//   directories at 92 (PE32) or 108 (PE32+), the directories (virtual
//   address and size, 8 bytes each) right after it; directory 2 is the
//   resource table. Without one the section ".rsrc" holds the resources.
//   Section table after the optional header, 40 bytes a section: name (8),
//   virtual size, virtual address, size of raw data, file offset of the raw
//   data, ...
//   Resource directory (offsets count from the start of the resource table):
//   a 16-byte table with the number of named entries at +12 and of numbered
//   entries at +14, then 8-byte entries: the name (high bit set: the offset
//   of a 16-bit length and that many UTF-16 code units; else the number) and
//   the target (high bit set: the offset of a subdirectory; else of a data
//   entry). Three levels: type, name, language. A data entry (16 bytes): the
//   virtual address of the data, its size, its code page, reserved.
//
// Every offset, count and size is checked against the section and the file:
// a resource that lies outside either is not there. The walk goes down at
// most three levels and never enters a directory twice, so a directory that
// points back to itself ends the look-up instead of looping.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"

namespace orv::druvok {

// Not a Windows module, or its headers run past the file.
class EPeFormatError : public Exception {
public:
  using Exception::Exception;
};

// A resource type or name: a number, or a text compared without letter
// case (as Windows upper-cases the names it stores and looks up).
struct TResId {
  uint16_t Id = 0;
  std::u16string Name; // empty: the number
  static TResId Number(uint16_t id) { return TResId{id, {}}; }
  static TResId Text(std::string_view utf8);
  bool IsNumber() const { return Name.empty(); }
};

class TPeResources {
public:
  static constexpr uint16_t RT_RCDATA = 10;

  // Reads the module; EPeFormatError when it is not one (a file that cannot
  // be read raises the file layer's error).
  void LoadFromFile(const std::string& fileName);
  void LoadFromBytes(std::vector<uint8_t> bytes);

  // The bytes of the first language of the resource; none when there is no
  // such resource or its data lies outside the file. The span lives as long
  // as this object and is not changed by a later look-up.
  std::optional<std::span<const uint8_t>> Find(const TResId& type, const TResId& name) const;
  // A raw-data resource by its name ("LCHEADER") or number.
  std::optional<std::span<const uint8_t>> FindRcData(std::string_view name) const {
    return Find(TResId::Number(RT_RCDATA), TResId::Text(name));
  }
  std::optional<std::span<const uint8_t>> FindRcData(uint16_t id) const {
    return Find(TResId::Number(RT_RCDATA), TResId::Number(id));
  }

  bool HasResources() const { return FRsrcEnd > FRsrcBase; }

private:
  struct TSection {
    uint32_t VirtualAddress = 0, VirtualSize = 0, RawSize = 0, RawOffset = 0;
  };
  // The target of the entry of a directory (offset from the resource
  // table) that matches id; none when there is no match.
  std::optional<uint32_t> FindEntry(uint32_t dir, const TResId& id) const;
  bool NameMatches(uint32_t nameOffset, const std::u16string& upperName) const;
  std::optional<std::span<const uint8_t>> DataOf(uint32_t dataEntry) const;

  std::vector<uint8_t> FBytes;
  std::vector<TSection> FSections;
  // The resource table in the file: [FRsrcBase, FRsrcEnd).
  uint64_t FRsrcBase = 0, FRsrcEnd = 0;
};

} // namespace orv::druvok
