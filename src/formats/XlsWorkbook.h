// Spreadsheet workbooks written as BIFF8 (the binary workbook of the 97 to
// 2003 spreadsheet versions): the "Workbook" stream of a compound file.
//
// A workbook is built in memory (worksheets, cells, formats, merges, row
// heights and column widths) and written whole; nothing is read back.
//
// Model:
//   - fonts: index 0 is the default font (Arial 10); AddFont gives the
//     index of an equal font or appends one;
//   - cell formats (TXlsCellFormat: font, number format, alignment, wrap,
//     borders): index 0 is the default; AddFormat gives the index of an
//     equal format or appends one. Number formats: the built-in codes
//     below 164 (0 "General", 2 "0.00", 4 "#,##0.00", 10 "0.00%", 14 a
//     date) or AddNumberFormat for a code of one's own;
//   - worksheets in order, each a grid of cells (65,536 rows by 256
//     columns): text (through the shared string table), number or blank
//     (a cell holding only a format), each with a cell format; merged
//     ranges that must not overlap; row heights in points; column widths
//     in characters of the default font.
// Sheet names: 1 to 31 characters, none of : \ / ? * [ ], unique ignoring
// case; a bad name raises EXlsError and changes nothing. MakeSheetName
// turns any text into a name a new sheet may take.
//
// A sheet's page setup (margins, the print-notes flag), once set, is
// written as LEFTMARGIN, RIGHTMARGIN, TOPMARGIN, BOTTOMMARGIN (inches) and
// SETUP (A4, portrait, the notes flag) after the sheet's BOF; a sheet
// without one writes none of them.
//
// Stream layout written (records: type, length, body; little-endian):
//   globals: BOF (0x0809, version 0x0600, kind 5), INTERFACEHDR, MMS,
//   INTERFACEEND, CODEPAGE 1200, DSF, WINDOW1, DATEMODE 0 (1900),
//   PRECISION, BOOKBOOL, FONT (the fifth, index 4, is never used by the
//   format and never written: the fonts after the fourth are read as
//   indexes 5 onward), FORMAT for each own number format (from index 164),
//   XF (15 style records, the default cell record 15, then one per cell
//   format), STYLE "Normal", BOUNDSHEET per worksheet (with the stream
//   offset of its BOF), SST (with CONTINUE records past 8,224 bytes, a
//   string's characters split with a new option byte), EXTSST, EOF;
//   per worksheet: BOF (kind 0x10), DEFCOLWIDTH, COLINFO, DIMENSIONS, per
//   block of 32 rows the ROW records and then their cells (LABELSST,
//   NUMBER, BLANK), WINDOW2 (the first sheet selected), MERGEDCELLS (at
//   most 1,026 ranges a record), EOF.
// Texts are UTF-16, stored as one byte a character when every character is
// below 256. Borders have the palette's colour 8 (black).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Exceptions.h"

namespace orv {

// A refused workbook change (a bad sheet name, a cell outside the grid,
// overlapping merges, an unknown format).
class EXlsError : public Exception {
public:
  using Exception::Exception;
};

constexpr int32_t XlsMaxRows = 65536;
constexpr int32_t XlsMaxCols = 256;
constexpr size_t XlsMaxSheetName = 31;

// Palette indexes of the default palette.
constexpr uint16_t XlsColorBlack = 8;
constexpr uint16_t XlsColorAuto = 0x7FFF;

struct TXlsFont {
  std::string Name = "Arial";
  double Height = 10; // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  uint16_t Color = XlsColorAuto;
  uint8_t CharSet = 1; // the default character set
  bool operator==(const TXlsFont&) const = default;
};

enum class TXlsHAlign : uint8_t { General = 0, Left = 1, Center = 2, Right = 3, Fill = 4, Justify = 5 };
enum class TXlsVAlign : uint8_t { Top = 0, Center = 1, Bottom = 2, Justify = 3 };
// Line styles of a border side.
enum class TXlsLine : uint8_t { None = 0, Thin = 1, Medium = 2, Dashed = 3, Dotted = 4, Thick = 5, Double = 6 };

struct TXlsBorder {
  TXlsLine Left = TXlsLine::None, Right = TXlsLine::None, Top = TXlsLine::None, Bottom = TXlsLine::None;
  uint16_t Color = XlsColorBlack;
  // Thin black lines on the four sides.
  static TXlsBorder Thin() { return {TXlsLine::Thin, TXlsLine::Thin, TXlsLine::Thin, TXlsLine::Thin}; }
  bool operator==(const TXlsBorder&) const = default;
};

struct TXlsCellFormat {
  int32_t Font = 0;
  uint16_t NumberFormat = 0; // "General"
  TXlsHAlign HAlign = TXlsHAlign::General;
  TXlsVAlign VAlign = TXlsVAlign::Bottom;
  bool Wrap = false;
  TXlsBorder Border;
  bool operator==(const TXlsCellFormat&) const = default;
};

enum class TXlsCellKind : uint8_t { Blank, Text, Number };

struct TXlsCell {
  uint16_t Col = 0;
  TXlsCellKind Kind = TXlsCellKind::Blank;
  uint16_t Format = 0;
  uint32_t Text = 0; // index into the shared strings
  double Number = 0;
};

struct TXlsRange {
  int32_t Row1 = 0, Col1 = 0, Row2 = 0, Col2 = 0;
  bool Contains(int32_t row, int32_t col) const { return row >= Row1 && row <= Row2 && col >= Col1 && col <= Col2; }
};

class TXlsWorkbook;

// Margins in centimetres.
struct TXlsPageSetup {
  double LeftMargin = 1.905, RightMargin = 1.905, TopMargin = 2.54, BottomMargin = 2.54;
  bool PrintNotes = false;
  bool operator==(const TXlsPageSetup&) const = default;
};

class TXlsWorksheet {
public:
  const std::string& Name() const { return FName; }
  // The workbook the sheet belongs to (for its fonts and formats).
  TXlsWorkbook& Book() const { return FBook; }
  // The rules of the sheet names (see the top of this file).
  void SetName(const std::string& name);

  // The cell keeps its format unless one is given (>= 0).
  void SetText(int32_t row, int32_t col, const std::string& text, int32_t format = -1);
  void SetNumber(int32_t row, int32_t col, double value, int32_t format = -1);
  // A blank cell with the format (an existing value goes).
  void SetBlank(int32_t row, int32_t col, int32_t format);
  // The format of a cell, made blank when it does not exist.
  void SetFormat(int32_t row, int32_t col, int32_t format);
  // The format over a range; the cells keep their values.
  void SetRangeFormat(const TXlsRange& range, int32_t format);
  // Removes the cell.
  void Clear(int32_t row, int32_t col);

  // Merges a range (a single cell merges nothing); a range overlapping an
  // existing merge raises EXlsError.
  void Merge(int32_t row1, int32_t col1, int32_t row2, int32_t col2);
  const std::vector<TXlsRange>& Merges() const { return FMerges; }

  void SetPageSetup(const TXlsPageSetup& setup) {
    FPageSetup = setup;
    FHasPageSetup = true;
  }
  const TXlsPageSetup& PageSetup() const { return FPageSetup; }
  bool HasPageSetup() const { return FHasPageSetup; }

  // Points; 0 goes back to the default height.
  void SetRowHeight(int32_t row, double points);
  // Characters of the default font; 0 goes back to the default width.
  void SetColumnWidth(int32_t col, double chars);

  // The cell, or none.
  const TXlsCell* Cell(int32_t row, int32_t col) const;
  // The text of a text cell, else empty.
  std::string Text(int32_t row, int32_t col) const;
  // One past the last row that holds a cell (0 for an empty sheet).
  int32_t RowCount() const { return static_cast<int32_t>(FRows.size()); }

private:
  friend class TXlsWorkbook;
  struct TRow {
    std::vector<TXlsCell> Cells; // by column
    uint16_t Height = 0;         // twips; 0 the default
  };
  TXlsWorksheet(TXlsWorkbook& book, std::string name) : FBook(book), FName(std::move(name)) {}
  TXlsCell& Touch(int32_t row, int32_t col);
  // The written records of the row's block of 32 rows are made again.
  void Changed(int32_t row);
  void CheckFormat(int32_t format) const;
  void WriteStream(std::vector<uint8_t>& out, bool first) const;
  // The ROW records of a block of 32 rows, then their cells.
  void WriteBlock(std::vector<uint8_t>& out, int32_t block) const;

  TXlsWorkbook& FBook;
  std::string FName;
  std::vector<TRow> FRows;
  std::vector<TXlsRange> FMerges;
  std::vector<uint16_t> FColWidths; // 1/256 of a character; 0 the default
  // The ROW and cell records of each block of 32 rows as last written;
  // none for a block changed since (a workbook written again and again
  // while it grows makes only its new blocks).
  mutable std::vector<std::unique_ptr<std::vector<uint8_t>>> FBlocks;
  TXlsPageSetup FPageSetup;
  bool FHasPageSetup = false;
};

class TXlsWorkbook {
public:
  TXlsWorkbook();
  TXlsWorkbook(const TXlsWorkbook&) = delete;
  TXlsWorkbook& operator=(const TXlsWorkbook&) = delete;

  // A new worksheet at the end.
  TXlsWorksheet& AddSheet(const std::string& name);
  int32_t SheetCount() const { return static_cast<int32_t>(FSheets.size()); }
  TXlsWorksheet& Sheet(int32_t index);
  const TXlsWorksheet& Sheet(int32_t index) const;
  // The index of the sheet of that name, ignoring case; -1 when none.
  int32_t FindSheet(const std::string& name) const;
  // Empty when the name may be given to a sheet (other than `except`), else
  // the reason.
  std::string CheckSheetName(const std::string& name, const TXlsWorksheet* except = nullptr) const;
  // A name a new sheet may take: cut to 31 characters, each of : \ / ? * [ ]
  // made "_", "Лист" for an empty text, and " (2)", " (3)", ... added
  // (the name cut further to make room) while another sheet has it.
  std::string MakeSheetName(const std::string& text) const;

  int32_t AddFont(const TXlsFont& font);
  const TXlsFont& Font(int32_t index) const { return FFonts.at(index); }
  int32_t FontCount() const { return static_cast<int32_t>(FFonts.size()); }
  // The index of a number format code of one's own (164 onward).
  uint16_t AddNumberFormat(const std::string& code);
  int32_t AddFormat(const TXlsCellFormat& format);
  const TXlsCellFormat& Format(int32_t index) const { return FFormats.at(index); }
  int32_t FormatCount() const { return static_cast<int32_t>(FFormats.size()); }

  // The shared string table.
  uint32_t AddString(const std::string& text);
  const std::string& String(uint32_t index) const { return FStrings.at(index).Text; }

  // The BIFF8 stream.
  std::vector<uint8_t> WorkbookStream() const;
  // The compound file holding the stream as "Workbook".
  std::vector<uint8_t> SaveToBytes() const;
  // Written whole to a new file beside the old one, then renamed over it.
  void SaveToFile(const std::string& fileName) const;

private:
  struct TSharedString {
    std::string Text;
    std::vector<uint8_t> Chars; // the stored characters
    uint16_t Length = 0;        // characters
    bool Wide = false;
  };

  std::vector<std::unique_ptr<TXlsWorksheet>> FSheets;
  std::vector<TXlsFont> FFonts;
  std::vector<std::pair<uint16_t, std::string>> FNumberFormats;
  std::vector<TXlsCellFormat> FFormats;
  std::vector<TSharedString> FStrings;
  std::unordered_map<std::string, uint32_t> FStringIndex;
};

} // namespace orv
