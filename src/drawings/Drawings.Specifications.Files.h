// Specification tables written to files: the engineering-specification
// text ".spc" (read back by the specification dialog of the drafting
// commands) and plain text ".txt".
//
// Files are lines of Windows-1251 text, each ended by CR LF, written whole
// and atomically into a folder created when missing. Appending keeps the
// lines of the existing file in front (read in either line ending; a
// missing file adds nothing).
//
// A table as text lines: with the header switch, "name TAB value" per
// header line, then each caption line without "Спецификация на " when
// something is left; every table row, header rows included, its cells
// joined by TAB with every "$" removed; with the footer switch an empty line
// and the footer lines.
//
// ".spc": "*Таблица Орвел v60*" first (unless appending), then the rows
// without the first (the column captions); with AddGOSTMater of the
// specification settings the rows stand between the line of four TABs, the
// material caption and two TABs, and three empty lines.
//
// ".txt": the name part cleaned of the characters a file name cannot hold
// and ".txt" added when missing; header, caption, rows and footer, an empty
// line, and with a separator the separator line and another empty line.
//
// ".dbf" (dBase III): the name part cleaned; appending keeps the fields
// and records of the existing file (a file that does not read is started
// anew). New fields are declared for the columns the table still has: a
// table of the hierarchy of blocks gets only "NAME" C 80, a panel table the
// fields of the visible items of the panel format, an assembly table those
// of the assembly format, each field paired with its item's own column (an
// item whose column was removed as empty declares none, so the later values
// stay in their own fields). Every data row (after the format's header
// rows) is one record; a numeric field takes its cell read as a number
// with either decimal separator, and a cell that does not read (an empty
// one included) leaves the field blank. A number too wide for its field
// writes nothing: it raises "Значение %s не помещается в поле %s шириной
// %d" (the cell, the field, its width).
//
// A file that cannot be written raises the file-creation error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "drawings/Drawings.Specifications.h"

namespace orv {

class TSpecifObjList;

class TTableSpecifExport {
public:
  TTableSpecifExport() = delete;

  // The parts table (panels, bodies, facings) or, with onlyButts, the
  // edge-band items only, laid out by the format: the header rows (two
  // when a visible column spans two, one-column items then merged over
  // both, the size and count-per-product columns with their second-row
  // captions), one row per item, or more where a band side column lists
  // several bands one per row (for ffDBF they are joined by ";" in one
  // cell). The footer holds the edge-band legend ("1 - Дуб(0.4мм)", sorted,
  // then "*  - (смотри чертеж)" when a see-drawing marker is there) only
  // when the combined band column was written; every band of the panels
  // gets its legend number. Then RemoveEmptyColumns.
  static void FillTable(TSpecificTable& table, TSpecifObjList& list, TSpecifFileFormat fileFormat,
                        TOutInfoFormat& format, bool onlyButts);
  // The edge-band table by OutInfoFormatSpecifButts of the active settings:
  // the captions in row 0, one row per edge-band item.
  static void FillTableButts(TSpecificTable& table, TSpecifObjList& list);
  // The assembly and fastener table by OutInfoFormatAssembly: one header
  // row, or two in the project-specification mode (rows 0 and 1 merged,
  // the count per product under "В изделии" and "Всего"); one row per item.
  static void FillTableAssembly(TSpecificTable& table, TSpecifObjList& list);

  // The code of a position: a whole number with three digits ("7" gives
  // "007"), else its leading digits so (none: "000") and the rest ("12а"
  // gives "012а", "б" gives "000б").
  static std::string PositionCode(const std::string& position);
  // A whole number with three digits, any other position unchanged.
  static std::string PositionThreeDigits(const std::string& position);
  // The count divided by the products of the order (a setting below 1
  // counts as 1), rounded to the nearest whole number.
  static int32_t CountPerProduct(int32_t count);

  // From the last column down to column 1: a column whose header cell
  // names a hide-when-empty item (the first item when none matches) and
  // whose rows below row 0 are all empty is removed and the item marked
  // empty; any other column with a header marks its item not empty.
  static void RemoveEmptyColumns(TSpecificTable& table, TOutInfoFormat& format);
  static std::vector<std::string> TableLines(const TSpecificTable& table, bool withHeader, bool withFooter);

  static void SaveToSPC(const TSpecificTable& table, const std::string& fileName, bool addDataToFile);
  // The name actually written comes back.
  static std::string SaveToTXT(const TSpecificTable& table, const std::string& fileName, bool addDataToFile,
                               const std::string& separator);

  // The name actually written comes back.
  static std::string SaveToDBF(const TSpecificTable& table, const std::string& fileName, bool addDataToFile);
  static std::string SaveToDBFAssembly(const TSpecificTable& table, const std::string& fileName, bool addDataToFile);
  // A cell as a number: either decimal separator, blanks around it
  // allowed; false for anything else, an empty text included.
  static bool ReadNumber(const std::string& text, double& value);

  // The lines of an existing file's bytes (Windows-1251; CR LF, LF or a
  // lone CR end a line; a last line without an ending counts).
  static std::vector<std::string> SplitFileLines(std::string_view bytes);
  // The lines of a file; none when it is missing.
  static std::vector<std::string> ReadFileLines(const std::string& fileName);
  static void WriteFileLines(const std::string& fileName, const std::vector<std::string>& lines);
};

} // namespace orv
