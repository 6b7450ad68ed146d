// "Формирование спецификации": the parts specification of an assembly in a
// seven-column table divided into the sections of the standard, prepared
// by the user and turned into А4 specification sheets on confirmation.
//
// Table: row 0 holds the captions, rows 1.. the data; columns 0 format,
// 1 zone, 2 position, 3 designation, 4 name, 5 quantity, 6 note. A row is
// filled when any of its cells is not empty; a section header is a row
// whose name cell is one of the seven section names.
//
// Specification file ".spc" (Windows-1251, or the encoding of its
// byte-order mark when it has one; CR LF, LF or a lone CR end a line):
//   line 1    "*Таблица Орвел v60*" (the older "*Таблица Орвел*" is read too)
//   line 2..  one table row each, rows 1 to the last filled row, empty rows
//             in between included
// A row of version 60 holds its seven cells each followed by a tab; the
// older version separates them by "|". Field j of a line is the text after
// the (j-1)-th separator up to the next one or the line end; a missing
// field is empty. Writing always gives version 60 in Windows-1251 with
// CR LF after every line.
//
// The Qt dialog of the forms side shows this model and forwards the user's
// actions to it; the sheets (FormSpecif.Sheets.cpp) are built through the
// sheet-window maker of the 2D documents.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "doc2d/ListStamp.h"
#include "doc2d/SheetWindows.h"

namespace orv {

inline constexpr int32_t SpecColumns = 7;
using TSpecRow = std::array<std::string, SpecColumns>;

enum TSpecColumn : int32_t { scFormat, scZone, scPosition, scDesignation, scName, scQuantity, scNote };

inline constexpr const char* SpecHeader60 = "*Таблица Орвел v60*";
inline constexpr const char* SpecHeader35 = "*Таблица Орвел*";

// The seven section names (untranslated), sections 1..7.
const std::array<const char*, 7>& SpecSectionNames();
// 1..7 for a (translated) section name, 0 for any other text.
int32_t SectionOf(const std::string& text);
bool RowFilled(const TSpecRow& row);

// A parsed ".spc" file.
struct TSpcFile {
  int32_t Version = 60;       // 35 or 60
  std::vector<TSpecRow> Rows; // the row lines, rows 1..
};
// False (and file untouched) when the first line is neither header.
bool ParseSpcFile(std::span<const uint8_t> bytes, TSpcFile& file);
// The file form of rows 1 .. lastFilled of a table (rows[0] is the
// captions row and is not written).
std::vector<uint8_t> SpcFileBytes(const std::vector<TSpecRow>& rows, int32_t lastFilled);

// One table row kept apart while sorting.
class TStrokaSpec {
public:
  TStrokaSpec() : Text(SpecColumns) {}
  std::vector<std::string> Text;
};

class TSpisokStrok {
public:
  std::vector<std::unique_ptr<TStrokaSpec>> MasStr;
  // The column Sort compares: 3 (designation) or 4 (name).
  int32_t SortColumn = scDesignation;
  // By SortColumn, the texts compared code unit by code unit.
  void Sort();
};

// "Поставить позиции": the start and step of the numbering.
class TFormSetPos {
public:
  static constexpr const char* Caption = "Поставить позиции";
  static constexpr double StartMin = 1, StartMax = 1000, StepMin = 1, StepMax = 100;
  // The fields' values (their boxes hold them within the ranges); the
  // numbering rounds them to integers.
  double Start = 1;
  double Step = 1;
};

class TFormSpecif {
public:
  static constexpr const char* Caption = "Формирование спецификации";
  static constexpr int32_t DefaultRowCount = 500;
  static constexpr double TextHeightMin = 0.1, TextHeightMax = 1000, TextHeightDefault = 3.5;
  static constexpr const char* OpenFilter = "Файлы спецификаций (*.spc)|*.spc|Все файлы|*.*";
  static constexpr const char* SaveFilter = "Файлы спецификаций (*.spc)|*.spc|Все файлы(*.*)|*.*";
  static constexpr const char* DefaultExt = "*.spc";
  static constexpr const char* ListExt = ".spt";
  static constexpr const char* ListFilter = "Данные для спецификации(*.spt)|*.spt";

  // The captions (untranslated), the on-screen widths and the titles of
  // the entry lists, by column.
  static const std::array<const char*, SpecColumns>& ColumnCaptions();
  static const std::array<int32_t, SpecColumns>& ColumnWidths();
  static const std::array<const char*, SpecColumns>& ColumnTitles();

  // FormCreate: 500 rows, the captions in row 0, the mouse column 4.
  TFormSpecif();

  // ---- the table ----
  std::vector<TSpecRow> Cells;
  int32_t RowCount() const { return static_cast<int32_t>(Cells.size()); }
  void SetRowCount(int32_t n);
  // The current row (1..RowCount-1) and column.
  int32_t Row = 1;
  int32_t Col = 0;
  // The highest filled row, 0 when none.
  int32_t LastFilledRow() const;
  bool SectionExists(int32_t section) const;

  // The version of the last file read.
  int32_t VersTabl = 60;
  // The column under the mouse pointer (StringGrid1MouseMove).
  int32_t MouseCol = 4;
  // "Высота текста" of the sheets.
  double TextHeight = TextHeightDefault;

  // ---- the state of the controls ----
  bool Editing = false;
  bool UpDownEnabled = true;
  bool ToolsEnabled() const { return !Editing; }
  bool PopupEnabled() const { return !Editing; }

  // ---- files ----
  // Reads a ".spc" file; false (table untouched) for another first line.
  // File errors raise.
  bool OpenNewFile(const std::string& fileName);
  // The table from the bytes of a file (the reader behind OpenNewFile).
  bool LoadFromBytes(std::span<const uint8_t> bytes);
  // Writes rows 1 .. the last filled row (atomically).
  void SaveToFile(const std::string& fileName) const;

  // ---- commands ----
  void SpeedButtonEditClick(); // F4: edit mode on or off
  void StringGrid1Enter() { UpDownEnabled = true; }
  void StringGrid1Exit();
  void StringGrid1MouseMove(int32_t col) { MouseCol = col; }
  void SpeedButtonInsClick(); // Ins
  void SpeedButtonDelClick(); // Del
  // Insert section 1..7 (asks when it exists).
  void N4Click(int32_t section);
  // Ctrl+Ins: an entry of the column under the pointer into the current row.
  void N16Click();
  void SpeedButtonSortClick();    // Ctrl+S
  void SpeedButtonAutoPozClick(); // Ctrl+P
  // The numbering itself, from the current row.
  void NumberPositions(int32_t start, int32_t step);
  void SpeedButtonUpClick();   // Ctrl+U
  void SpeedButtonDownClick(); // Ctrl+D
  void SpeedButtonNewListClick();
  // For OK and Cancel alike: false (and Row on the repeat) when a repeated
  // position is to be corrected.
  bool FormCloseQuery();

  // ---- the sheets ----
  // Title-block dialog, then one sheet window per А4 sheet added to list
  // (may be null). See FormSpecif.Sheets.cpp.
  void BuildSpecSheets(const std::string& baseName, std::vector<TSheetWindow>* list);

private:
  void InsertRowAt(int32_t row);
  // Sheet n into the current document of its window from table row j on;
  // j is left at the first row not written.
  void DrawSpecSheet(TOblOkn* okn, int32_t n, int32_t& j, double h);
};

// The dialogs: each shows its model modally, true for OK. Null removes it.
using TSpecifDialog = std::function<bool(TFormSpecif&)>;
void SetSpecifDialog(TSpecifDialog dialog);
using TSetPosDialog = std::function<bool(TFormSetPos&)>;
void SetSetPosDialog(TSetPosDialog dialog);

// Opens the editor on a ".spc" file (read when it exists); on OK the
// sheets are built with the file's name without folder and extension and
// added to list. True when OK was chosen; false without a dialog.
bool RunSpecifDialog(const std::string& fileName, std::vector<TSheetWindow>* list);

// ---- the sheets' pieces ----

// The title-block texts of the specification being built (null outside
// BuildSpecSheets).
TListStamp*& SpecShtamp();
// The lines of the first entry cell of SpecShtamp with that (translated)
// name joined by blanks (lines 2 and 3 only when not empty); empty when
// there is none.
std::string GetShtampCellText(const std::string& name);
// Line 1 of the first such cell.
void SetShtampCellLine(const std::string& name, const std::string& text);
// Every entry cell of SpecShtamp gives its three lines to the first entry
// cell of the same name in the current document's list.
void CopyShtampCellTexts();

// The lines of a text split at blanks after about limit characters; a
// standard's abbreviation ("ГОСТ", "ОСТ", "ТУ") stays with its number.
std::vector<std::string> WrapSpecText(const std::string& text, int32_t limit);

// The sheet layout: the first sheet holds the table from y 292 down to 45,
// the following ones down to 20; rows start at baseline 270.5, 8 mm apart.
struct TSpecColumnPlace {
  double Left, Width, TextX;
};
const std::array<TSpecColumnPlace, SpecColumns>& SpecColumnPlaces();
double SpecSheetBottom(int32_t sheet); // sheet 1..
// The lines a cell is written in at text height h (a blank for an empty
// cell; the quantity is never wrapped).
std::vector<std::string> SpecCellLines(int32_t col, const std::string& text, double h);
// The table rows 1..lastRow laid out on sheets: the first row of every
// sheet; its size is the number of sheets (0 when lastRow < 1).
std::vector<int32_t> LayoutSpecSheets(const std::vector<TSpecRow>& rows, int32_t lastRow, double h);

// The drawing steps into the current layer of the current view.
void DrawSpecHeader();
// A wrapped cell from baseline y; lastY is its lowest baseline.
void DrawSpecCell(int32_t col, const std::string& text, double& lastY, double b, double y, double x, double h);
// The quantity, centred on x 178.
void DrawSpecCentred(const std::string& text, double y, double h);

} // namespace orv
