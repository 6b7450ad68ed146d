// Layout schemes of the print program: which drawings a layout places and
// how (name, scale, angle, offset, old-library positions), kept in a binary
// ".sxm" or a text ".sxt" file, so that the layout can be rebuilt from the
// same files later.
//
// Binary: a 256-byte header holding the short string "SXM1", then one
// record of 296 bytes an image: the name as a short string in 256 bytes
// (ANSI), the doubles Mstb, Ugol, SmX, SmY at 256 to 280 and the integers
// AdrLib, DlinLib at 288 and 292 (little-endian). Older files have no
// header and records of 288 bytes without the integers.
//
// Text (ini, ANSI): section "Параметры листа" with "Схема=SXT1", the sheet
// size and orientation; section "Данные" with "Путь_n", "Масштаб_n",
// "Угол_n", "Смещение по Х_n", "Смещение по У_n" for n from 1.
//
// Schemes are outside input: the form is told by the content (the "SXM1"
// header, the "Параметры листа" section), the extension ".sxm" only for the
// headerless form (of one whole record at least); every field is read at
// its offset within the bytes left.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::druvok {

class TDrvLayout;

struct TSchemeEntry {
  std::string Name;
  double Mstb = 1, Ugol = 0, SmX = 0, SmY = 0;
  int32_t AdrLib = 0, DlinLib = 0;
};

enum class TSchemeForm { Binary, Text };

constexpr size_t SchemeHeaderBytes = 256, SchemeRecordBytes = 296, OldSchemeRecordBytes = 288;

// The entries of a scheme's bytes; false when the bytes are no scheme. A
// record cut short by the end is not taken; a record whose numbers are not
// finite is left out.
bool ParseScheme(std::span<const uint8_t> bytes, const std::string& fileName, std::vector<TSchemeEntry>& entries);

// The bytes of a scheme of the layout's images (deleted ones left out).
std::vector<uint8_t> SchemeBytes(const TDrvLayout& layout, TSchemeForm form, bool landscape);

// Writes the scheme under the name with the extension of the form
// (".sxm" or ".sxt"), atomically; returns the file written. The file
// layer's exception passes.
std::string SaveScheme(const TDrvLayout& layout, const std::string& fileName, TSchemeForm form, bool landscape);

// Rebuilds the layout from a scheme file: a file that is no scheme (or
// cannot be read) shows error 9 and leaves the layout and both undo lists
// as they were; otherwise the layout is emptied, every entry whose file
// exists is read (LoadSchemeEntry) and both undo lists end empty.
bool LoadScheme(TDrvLayout& layout, const std::string& fileName);
// One entry: a plain file read at the entry's positions, a member of a
// ".bln" library, or a member of an old drawing library ("file>>path")
// read at the positions its member table gives now; false when it gives no
// image (nothing shown, except "Нет указанного файла." for an old-library
// member that is not in its table).
bool LoadSchemeEntry(TDrvLayout& layout, const TSchemeEntry& entry);

} // namespace orv::druvok
