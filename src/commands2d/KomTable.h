// Tables on the drawing: the table dialog "Формирование таблицы" as a
// plain model (the grid of cells with its fixed header row and column, the
// numbers of data columns and rows, the title, the operations of the tool
// buttons), the separator dialog of delimited text files, the text
// parameters dialog, the build of the table into the selection buffer and
// the step that drags it to its place.
//
// Delimited text file: one line per data row, the cells of the row from
// column 1, each followed by one separator character (so every written
// line ends with it). Read through the shared text-file reader (a UTF-8 or
// UTF-16 byte-order mark, else Windows-1251; lines end at CR LF, LF or a
// lone CR), written in Windows-1251 with CR LF after every line. When read,
// field n is the text between separators n - 1 and n; an empty field
// followed by a separator is a single blank, the text after the last
// separator is the last field and an empty field ends the row. A file of
// more than MaxCount lines, or with a line of more than MaxCount fields, is
// refused and the grid stays as it was.
//
// Table geometry in paper millimetres, divided by the drawing scale
// TekMstb (h the text height HSimStr): rows h + 4 high, a column as wide
// as its widest text + 4, cell texts 2 right of the column's left line and
// 2 above the row's bottom line, the title 2 above the top-left corner,
// which is the origin; the table extends to the right and downward.
#pragma once

#include "commands2d/KomOform.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands2d/OrvCommands.h"

namespace orv {

// "В таблице больше 1000 строк или столбцов".
inline constexpr const char* TableTooLargeMessage = "В таблице больше 1000 строк или столбцов";
// "Не задан символ разделитель".
inline constexpr const char* NoSeparatorMessage = "Не задан символ разделитель";

// The fields of a delimited line for a separator (a character code): field
// n (from 1) as above, the empty string when the line has fewer fields.
std::string TableField(const std::string& Text, int32_t N, uint16_t Separator);
// The fields 1, 2, ... of a line up to the first empty one; at most limit
// + 1 of them are split off (more tells the caller the line is too long).
std::vector<std::string> TableFields(const std::string& Text, uint16_t Separator, size_t limit);

// ---- the separator dialog "Разделители для таблицы" ----

class TFormSetRazdel {
public:
  static constexpr const char* Caption = "Разделители для таблицы";
  static constexpr int32_t OtherIndex = 4;
  // The items of "Разделитель" and their codes (the last is "Другой").
  static const std::vector<std::string>& Items();
  static uint16_t ItemCode(int32_t index);

  int32_t ItemIndex = 0;
  std::string Edit1 = "|";
  bool Edit1Enabled() const { return ItemIndex == OtherIndex; }
  // The close check, for "ОК" and the title bar alike: "Другой" without a
  // character (or with one beyond 16 bits) shows the message and keeps the
  // dialog open.
  bool FormCloseQuery();
  // The chosen separator.
  uint16_t Result() const;
};

using TSetRazdelDialog = std::function<void(TFormSetRazdel&)>;
void SetSetRazdelDialog(TSetRazdelDialog dialog);
// Shows the separator dialog modally; the chosen code (tab without a
// dialog).
uint16_t ShowSeparatorDialog();

// ---- the text parameters dialog "Параметры текста" ----

class TFormTextParam {
public:
  static constexpr const char* Caption = "Параметры текста";
  // The fields' ranges.
  static constexpr double HSimMin = -1000, HSimMax = 1000;
  static constexpr double NakSimMin = 30, NakSimMax = 120;
  static constexpr double SugSimMin = -10, SugSimMax = 10;
  static constexpr double NakStrMin = -360, NakStrMax = 360;

  // Creation: the fields from the text settings, the line slant in whole
  // degrees.
  TFormTextParam();
  std::string HSim, NakSim, SugSim, NakStrText;
  // OK: every field checked (a wrong one is reported and keeps the dialog
  // open); then the settings take the values, the character slant rounded
  // and the line slant in radians.
  bool FormCloseQuery(bool ok);
};

using TTextParamDialog = std::function<bool(TFormTextParam&)>;
void SetTextParamDialog(TTextParamDialog dialog);
void ShowTextParamDialog();

// ---- the table dialog ----

class TFormTablica {
public:
  static constexpr const char* Caption = "Формирование таблицы";
  static constexpr int32_t MaxCount = 1000;
  static constexpr int32_t DefaultCount = 4;
  static constexpr int32_t DefaultColWidth = 90;
  static constexpr int32_t FixedColWidth = 30;
  static constexpr int32_t SaveFileKind = 61;
  static constexpr const char* OpenFilter = "Текстовые файлы(*.txt) |*.txt|Все файлы (*.*)|*.*";
  static constexpr const char* OpenDefaultExt = "*.txt";

  // Creation: DefaultCount data columns and rows, empty, numbered.
  TFormTablica();

  // The grid: column 0 and row 0 are the fixed headers.
  int32_t ColCount() const { return FColCount; }
  int32_t RowCount() const { return static_cast<int32_t>(FCells.size()); }
  const std::string& Cells(int32_t col, int32_t row) const;
  void SetCell(int32_t col, int32_t row, const std::string& text);
  // The counts with their fixed one; new cells are empty, cells beyond are
  // dropped.
  void SetColCount(int32_t n);
  void SetRowCount(int32_t n);
  // The column widths in pixels (entry 0 the fixed column).
  std::vector<int32_t> ColWidths;
  // The current cell (a data cell).
  int32_t Col = 1, Row = 1;

  // "Столбцов", "Строк" and "Заголовок" as typed.
  std::string NumEdit1, NumEdit2;
  std::string Edit1;
  // The separator of the last file read or written.
  uint16_t Razdel = 9;
  int32_t HelpContext = 0;
  // Measures a text in pixels with the form's font (the Qt side sets it;
  // without it 8 pixels a character).
  std::function<int32_t(const std::string&)> TextWidth;
  // The open dialog (the Qt side sets it): title, filter, folder, the
  // chosen name; false when cancelled.
  std::function<bool(const std::string&, const std::string&, const std::string&, std::string&)> OpenDialog;

  // The numbers 1, 2, ... into the fixed row and column.
  void NumberTableHeaders();
  // "Столбцов" / "Строк" left or Enter: a whole number 1..MaxCount sets
  // the count (false, nothing changed, for another text).
  bool NumEdit1Exit();
  bool NumEdit2Exit();
  // The title field's width for the bottom panel's width and its left.
  static int32_t TitleWidth(int32_t panelWidth, int32_t left) { return panelWidth - left - 6; }

  std::string GetPodstroka(const std::string& Text, int32_t N) const { return TableField(Text, N, Razdel); }

  // The text lines into the grid (the read part of "Открыть файл"); false
  // with the message for too many lines or fields, the grid unchanged.
  bool ReadLines(const std::vector<std::string>& lines);
  // "Открыть файл" with a chosen name: nothing when it does not exist;
  // the separator asked, the file read (a read error raises, the cells
  // stay) and ReadLines.
  void OpenFile(const std::string& fileName);
  // The bytes of the file of the data cells.
  std::vector<uint8_t> FileBytes() const;
  // "Сохранить в файле" with a chosen name: the separator asked, the file
  // written (atomically).
  void SaveFile(const std::string& fileName);
  // The buttons with their file dialogs.
  void OpenFileClick();
  void SaveFileClick();
  // "Развернуть таблицу".
  void Transpose();
  // "Удалить строку" / "Удалить столбец": the current one, not the last.
  void DeleteRow();
  void DeleteCol();
  // "Добавить строку" / "Добавить столбец": an empty one at the current
  // place (not beyond MaxCount).
  void AddRow();
  void AddCol();
  // "?".
  void TextParamClick() { ShowTextParamDialog(); }

  // Builds the table of the data cells, the title and the text settings
  // into the selection buffer: one block "Таблица".
  void BuildTable() const;

private:
  void ShowCounts();
  std::vector<std::vector<std::string>> FCells; // [row][col]
  int32_t FColCount = 0;
};

using TTablicaDialog = std::function<bool(TFormTablica&)>;
void SetTablicaDialog(TTablicaDialog dialog);
// Shows the table dialog; true when confirmed, the table then built into
// the selection buffer. False without a dialog.
bool ShowTableDialog();

// The points of the placing step: 3 the table's origin, 1 the cursor.
struct TTablePlace {
  Pnt P1, P3;
  bool Drawn = false;
};
TTablePlace& TablePlace();
// The step routine of the table command.
void TablePlaceStep(bool Draw);

} // namespace orv
