// The library side of the viewer: the member table of an old drawing
// library (".blf") as the tree its window shows, and the handler through
// which library windows hand a member over to be shown.
//
// Old library file (all little-endian): a length-prefixed text in the first
// 256 bytes, the signature "*Библиотека Чертежей ОРВЕЛ*" in the files' code
// page; at byte 256 an Int32 T, the offset of the member table; at T a Word
// N, the entry count, then N entries of 268 bytes: a length-prefixed name in
// 256 bytes (code page 1251), Word level, Word kind (0 the root, 1 a folder,
// 2 and more a drawing), Int32 start and Int32 end of the drawing's bytes.
// A wrong signature, T not below the file size or N of 0 is error 9; a
// table cut short ends at the last whole entry.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::sarvit {

class TSarvitView;

struct TOldLibEntry {
  std::string Name; // UTF-8
  uint16_t Level = 0;
  uint16_t Kind = 0;
  int32_t Start = 0, End = 0;
  int32_t Parent = -1; // index of the parent entry; -1 a top node
};

// The entries of the member table in file order, each with its parent (the
// nearest earlier entry of a smaller level, going up from the last one
// added). False (with the kernel's error 9) when the file is not an old
// library or its table is damaged; entries stay empty then.
bool ReadOldLibraryTree(std::span<const uint8_t> bytes, std::vector<TOldLibEntry>& entries);
bool ReadOldLibraryTreeFile(const std::string& file, std::vector<TOldLibEntry>& entries);

// An entry that shows a drawing when selected: kind above 1.
inline bool IsOldLibraryDrawing(const TOldLibEntry& e) {
  return e.Kind > 1;
}

// The handler of library windows: a member whose name does not end in
// ".ldw" or ".frw" (case ignored) is refused (false); otherwise the
// library-qualified path ("lib.bln\\folder\name.ldw") is read through the
// library manager, straight from the library without a file on disk, and
// shown fitted. False also when the member cannot be read. The remaining
// count of a group is not used.
bool ShowLibraryMember(TSarvitView& view, const std::string& libraryPath, int32_t remaining);

} // namespace orv::sarvit
