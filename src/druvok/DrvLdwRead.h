// Sheets (".ldw") and fragments (".frw") of the drawing editor read into one
// layer buffer of the print kernel, flattened into what it prints: lines,
// circles, arcs, texts as strokes, hatch lines, pictures, title-block point
// elements and panels drawn as projected prisms.
//
// File head: the mark, a short string in 81 bytes ("*ORVEL*LDW*" or
// "*ORVEL*FRW*"), an 81-byte description, the version (Word at 162), the
// header length L (Word at 164) and L bytes of the header (up to ten
// doubles h0..h9; bytes past the tenth are passed over). The records follow,
// each a header (version 32: Word kind, Word count, 4 bytes; 35 to 80: Word
// kind, Word count; 81 on: Word kind, Integer count) and a body of a size
// fixed by its kind, read field by field at fixed offsets.
//
// Versions 32 and 35 on are read; 33, 34 and below 32 are refused, and a
// member of a library must be of version 35 or later. The result is the
// kernel's error code (Drv().ErrorCode): 0, or 9 ("Ошибка в структуре
// файла.") for a file of no accepted form or a record that breaks the
// format (a picture size below 0 or beyond the file, more than 100 panel
// details, more than 10 short items, a part's value count outside 1..20,
// nesting deeper than MaxLdwNesting), and for a file cut short: one that
// ends inside its header or a record, or before a counted list of nested
// records is complete (a part of a drawing is not taken for the whole). A
// file that cannot be read raises the file layer's exception (EFOpenError,
// EReadError).
//
// Nothing is written anywhere: pictures are decoded from the record's bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orv::druvok {

class TOblBufer;

constexpr int16_t DrvErrorStructure = 9;
constexpr int32_t MaxLdwNesting = 64;
constexpr int32_t MaxPanelDetails = 100;
constexpr int32_t MaxShortItems = 10;

// Files that state absurd sizes: a hatch of more scan lines than this, or a
// panel beyond this many millimetres from the origin, is not drawn.
constexpr double MaxHatchLines = 100000;
constexpr double MaxPanelExtent = 1e6;

// The extents of the lines, circles and arcs of a buffer, whatever their
// line type; false when it holds none or they are not finite.
bool ContourExtents(const TOblBufer& contour, double& minX, double& minY, double& maxX, double& maxY);
// The hatching work one read may spend, so that a file of many or huge
// hatches ends in bounded time and memory: scan lines times the contour's
// elements, and for the dashed patterns (types 3, 6, 7) also times the
// contour's size, which bounds their pieces. Take refuses a hatch of more
// than MaxHatchLines scan lines or of more work than is left.
constexpr double MaxHatchWork = 1e7;
class THatchBudget {
public:
  bool Take(const TOblBufer& contour, double step, int32_t type);

private:
  double FLeft = MaxHatchWork;
};

// Loads a sheet or fragment file into the layer (cleared first). After a
// load without error that gave elements, the file's folder becomes the
// current sheets or fragments folder (StoreFileDir, while RememberPaths is
// on). The header sets the kernel's window origin, scale and mark size.
void LoadDrawingFile(TOblBufer& layer, const std::string& fileName);

// Reads the drawing stored at a byte position of another file (an old
// drawing library): the end position, when above 0, ends the reading once
// the records reach it. Start 0 and end 0 read a whole sheet or fragment of
// version 35 or later; version 32 is refused here.
void ReadDrawingFile(const std::string& fileName, TOblBufer& layer, int64_t startPos, int64_t endPos);

// The same two reads over bytes in memory (the file's whole content).
// LoadDrawingBytes gives true for a fragment.
bool LoadDrawingBytes(TOblBufer& layer, std::span<const uint8_t> bytes);
void ReadDrawingBytes(std::span<const uint8_t> bytes, TOblBufer& layer, int64_t startPos, int64_t endPos);

} // namespace orv::druvok
