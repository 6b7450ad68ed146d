// Specification sheets: tables with caption, header and footer lines,
// stacked on drawing sheets of their own, and the sheet maker that hands
// sheets out. The classes implement the printable-table interfaces of
// DrawingSpecif.h, through which the drawing maker and the estimate library
// fill them; each object lives while somebody holds a reference (a sheet
// holds its tables, the sheet maker its sheets).
//
// Drawing a table (T the table text size of the active settings, s the
// scale, r = 2T / s): the grid with every cell r by r, widened to its
// texts; above it the header lines ("name value", the value underlined
// 2 / s below the base line, the first line highest, r apart), then r + 2/s
// higher the caption lines at height 2T, centred and squeezed to the
// table's width, 2r apart; below it the footer lines, r apart. With
// TablesInBlocks all of it is one block "Таблица".
//
// A sheet draws its tables one under another (or side by side), each
// TablesOffset from the one before, and moves the whole so that its lower
// left corner is at the origin. An empty sheet makes no window and no
// library entry.
//
// Printing writes the sheet into a new file of its own in the temporary
// folder (created exclusively, readable by the user only, left for the
// print program) and asks the host to start the print program, named by
// its absolute path in the program folder, on it. Without a usable
// temporary folder the user is told "Ошибка создания временного файла:
// %s." and "Сохраните файл в другую папку" and offered the save dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/DrawingSpecif.h"
#include "drawgen/Drawings.Classes.StringTables.h"
#include "drawings/Drawings.CustomDrawing.h"
#include "drawings/core/Drawings.Params.Formats.h"

namespace orv {

enum TTypeSpecificTable : uint8_t { tstPanel, tstAssembly, tstKromka, tstHierarchyBlock };

// The file name of the print program, looked up in the program folder.
extern const char* const PrintProgramName; // "druvok8"

class TSpecificTable : public TStringTableMerged, public TSpecifImpl<ISpecificTable> {
public:
  TSpecificTable(int32_t cols, int32_t rows);
  ~TSpecificTable() override;

  std::vector<std::string>& Caption() { return FCaption; }
  std::vector<std::string>& Header() { return FHeader; }
  std::vector<std::string>& Footer() { return FFooter; }
  const std::vector<std::string>& Caption() const { return FCaption; }
  const std::vector<std::string>& Header() const { return FHeader; }
  const std::vector<std::string>& Footer() const { return FFooter; }

  void AddCaptionLine(const std::string& value) { FCaption.push_back(value); }
  // Appends name + "=" + value.
  void AddHeaderLine(const std::string& name, const std::string& value) { FHeader.push_back(name + "=" + value); }
  void AddFooterLine(const std::string& value) { FFooter.push_back(value); }

  // Kind, name, the three lists, the counts (new rows and columns of the
  // default size) and the texts; the source's regions are added to the own
  // ones. Neither TablesInBlocks nor the adapter is copied.
  void Assign(const TCustomItemDrawer& source) override;
  // The table with its lines (see the top of this file); the text height
  // comes back on every path.
  void Draw() override;

  bool TablesInBlocks = false;
  TTypeSpecificTable TypeSpecificTable = tstPanel;
  std::string Name;

  // ISpecificTable
  int32_t GetColCount() override { return ColCount(); }
  void SetColCount(int32_t value) override { TStringTable::SetColCount(value); }
  int32_t GetRowCount() override { return RowCount(); }
  void SetRowCount(int32_t value) override { TStringTable::SetRowCount(value); }
  int32_t GetCells(int32_t col, int32_t row, char* buffer, int32_t bufferSize) override;
  void SetCells(int32_t col, int32_t row, const char* value) override;
  using TStringTable::SetCells;
  bool GetTablesInBlocks() override { return TablesInBlocks; }
  void SetTablesInBlocks(bool value) override { TablesInBlocks = value; }
  void MergeCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t textAlign) override {
    TStringTableMerged::MergeCells(col1, row1, col2, row2, textAlign);
  }
  void AddCaptionLine(const char* value) override { AddCaptionLine(std::string(value ? value : "")); }
  void AddHeaderLine(const char* name, const char* value) override {
    AddHeaderLine(std::string(name ? name : ""), std::string(value ? value : ""));
  }
  void AddFooterLine(const char* value) override { AddFooterLine(std::string(value ? value : "")); }

private:
  std::vector<std::string> FCaption, FHeader, FFooter;
};

class TSpecificSheet : public TCustomDrawing, public TSpecifImpl<ISpecificSheet> {
public:
  explicit TSpecificSheet(TDrawingObj* drawingObj);
  ~TSpecificSheet() override;

  // The layout of the tables (see the top of this file).
  void MakeDrawing() override;
  // Only for a sheet that holds at least one element.
  void SaveToLibrary(ILibrary& library, const std::string& name) override;
  void CreateWindow(const std::string& name) override;
  bool NeedShtamp() override { return false; }

  // A table of 0 columns and 0 rows with the sheet's adapter and
  // TablesInBlocks, appended.
  TSpecificTable* AddTable();
  // The table at index; an error with an empty message when the entry is
  // not one of ours.
  TIntf<ISpecificTable> GetItem(int32_t index) const;
  TSpecificTable* Table(int32_t index) const;

  TOutInfoFormat* ColumnAdapter() const { return FColumnAdapter; }
  // Both pass the value on to every table already on the sheet.
  void SetColumnAdapter(TOutInfoFormat* value);
  bool TablesInBlocks() const { return FTablesInBlocks; }
  // The drawing object of the drawing that carries the sheet.
  void SetDrawingObj(TDrawingObj* value) { FDrawingObj = value; }

  bool HorizOrientation = false;
  int32_t TablesOffset = 20;
  double Scalling = 1.0;
  bool CreateWnd = true;
  std::string Caption;

  // ISpecificSheet
  bool GetHorizOrientation() override { return HorizOrientation; }
  void SetHorizOrientation(bool value) override { HorizOrientation = value; }
  int32_t GetTablesOffset() override { return TablesOffset; }
  void SetTablesOffset(int32_t value) override { TablesOffset = value; }
  bool GetTablesInBlocks() override { return FTablesInBlocks; }
  void SetTablesInBlocks(bool value) override;
  int32_t CountTables() override { return static_cast<int32_t>(FItems.size()); }
  // The range error outside the list.
  void DeleteTable(int32_t index) override;
  void NewTable(ISpecificTable** table) override;
  // Draws the sheet and shows it in a window of its own (when it holds
  // anything).
  void DrawSheet() override;
  void Print() override;

private:
  // The file the print program gets: a new one in the temporary folder, or
  // the one the user chose; empty when there is none.
  std::string WritePrintFile();

  std::vector<TIntf<ISpecificTable>> FItems;
  TOutInfoFormat* FColumnAdapter = nullptr;
  bool FTablesInBlocks = false;
};

class TSheetList : public TSpecifImpl<ISheetMaker> {
public:
  TSheetList() = default;

  // A sheet bound to DrawingObj with the caption, the window flag and the
  // list's TablesInBlocks, appended.
  TSpecificSheet* AddSheet(const std::string& caption, bool createWnd = true);
  // The sheet at index; an error with an empty message when the entry is
  // not one of ours.
  TIntf<ISpecificSheet> GetItem(int32_t index) const;
  int32_t ItemsCount() const { return static_cast<int32_t>(FItems.size()); }

  TDrawingObj* DrawingObj = nullptr;

  // ISheetMaker
  bool GetTablesInBlocks() override { return FTablesInBlocks; }
  void SetTablesInBlocks(bool value) override { FTablesInBlocks = value; }
  void NewSheet(const char* caption, ISpecificSheet** sheet) override;

private:
  std::vector<TIntf<ISpecificSheet>> FItems;
  bool FTablesInBlocks = false;
};

// Carries a sheet's drawing inside another drawing's layout.
class TSpecificSheetDrawer : public TCustomItemDrawer {};

// The columns of an operations table, with widths that count only when
// the title block writes the tables into the sheet format.
class TOutInfoFormatTablesOper : public TOutInfoFormat {
public:
  void Init() override;
};

} // namespace orv
