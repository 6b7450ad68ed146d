// String tables: a grid of texts drawn as real 2D elements (the
// specification tables, the hole, band and facing tables of part drawings).
//
// A table keeps its texts (one row after another, ColCount cells each), its
// column widths and row heights in drawing units, and, in the merged kind,
// merged regions with a text alignment and an optional column adapter (a
// column format whose widths act as upper bounds of the columns).
//
// Geometry: the origin is the table's top-left corner, columns run towards
// +x, rows towards -y. The rectangle of a cell inside a merged region is the
// region's rectangle.
//
// Alignment codes of a region: 0 centred horizontally at mid-height (of the
// region when it spans more than one row, else of the cell); 1, 2, 3 at the
// top, 4, 5, 6 at mid-height, 7, 8, 9 at the bottom, each row of three
// left, centre, right. A region of alignment -1 only joins the cells.
//
// Errors of Cells: "Строка = <r> не найдена в таблице. Всего строк = <n>",
// "Колонка = <c> не найдена в таблице. Всего колонок = <n>"; a negative
// index, and any bad index of ColWidths and RowHeights, the range error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawings/core/Drawings.Classes.Drawers.h"

namespace orv {

class TOutInfoFormat;

class TMergedCell {
public:
  TMergedCell() = default;
  TMergedCell(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t textAlign)
      : Col1(col1), Row1(row1), Col2(col2), Row2(row2), TextAlign(textAlign) {}
  void Assign(const TMergedCell& source) { *this = source; }

  int32_t Col1 = 0, Row1 = 0, Col2 = 0, Row2 = 0;
  int32_t TextAlign = 0;
};

class TMergedCells {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TMergedCell* Items(int32_t index) const;
  TMergedCell* Add(const TMergedCell& cell);
  void Clear() { FItems.clear(); }

  // The first region whose top-left cell is (col1, row1), else nil.
  TMergedCell* FindMergedCell(int32_t col1, int32_t row1) const;
  // The first region holding the cell (col1, row1): true with the region's
  // five values in the arguments; false, the arguments untouched, else.
  bool GetMergeCell(int32_t& col1, int32_t& row1, int32_t& col2, int32_t& row2, int32_t& textAlign) const;

private:
  std::vector<std::unique_ptr<TMergedCell>> FItems;
};

class TStringTable : public TCustomItemDrawer {
public:
  TStringTable(int32_t cols, int32_t rows);
  ~TStringTable() override;

  // The element buffer, then both counts 0.
  void Clear() override;

  int32_t ColCount() const { return static_cast<int32_t>(FColWidths.size()); }
  int32_t RowCount() const { return static_cast<int32_t>(FRowHeights.size()); }
  // New columns and rows get the default size (twice the current text
  // height over the scale) and empty cells; removed ones drop their texts.
  void SetColCount(int32_t value);
  void SetRowCount(int32_t value);
  double Width() const;
  double Height() const;
  // Every column width, then every row height, becomes value.
  void SetDefaultCellSize(double value);

  double ColWidths(int32_t col) const;
  void SetColWidths(int32_t col, double value);
  double RowHeights(int32_t row) const;
  void SetRowHeights(int32_t row, double value);
  const std::string& Cells(int32_t col, int32_t row) const;
  void SetCells(int32_t col, int32_t row, const std::string& value);

  // The size of a new row or column at the current text height and scale.
  static double DefaultSize();

protected:
  // The cell checked as Cells says.
  void CheckCell(int32_t col, int32_t row) const;

  std::vector<std::vector<std::string>> FData;
  std::vector<double> FRowHeights;
  std::vector<double> FColWidths;
};

// A cell rectangle in table coordinates.
struct TTableRect {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TStringTableMerged : public TStringTable {
public:
  TStringTableMerged(int32_t cols, int32_t rows);
  ~TStringTableMerged() override;

  void Clear() override;

  // A region with the same top-left cell grows to the larger corner and
  // takes the new alignment; else a new region is appended.
  void MergeCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t textAlign);
  // A one-cell region that only carries the alignment.
  void AlignCell(int32_t col, int32_t row, int32_t textAlign);

  TMergedCells& MergedCells() { return *FMergedCells; }
  const TMergedCells& MergedCells() const { return *FMergedCells; }
  TOutInfoFormat* ColumnAdapter() const { return FColumnAdapter; }
  void SetColumnAdapter(TOutInfoFormat* value) { FColumnAdapter = value; }

  // The text a cell shows: that of its region's top-left cell when it lies
  // inside a region of an alignment other than -1.
  std::string ShownText(int32_t col, int32_t row) const;
  // The rectangle of one cell, or of its region when merged is set and it
  // lies in one.
  TTableRect CellRect(int32_t col, int32_t row, bool merged) const;

  // Removes column col: the columns right of it move one place left with
  // the regions wholly right of it; a region covering it is dropped.
  void DeleteColumn(int32_t col);

  // Widens every column to its shown texts (a region's text shared among
  // its columns), capped by the adapter's width where one applies.
  virtual void AutoSizeColumns();
  // AutoSizeColumns, then the grid (each line once over its whole length,
  // line type 2 in its colour) and the texts into the drawer's buffer.
  virtual void Draw();

private:
  void DrawGrid();
  void DrawTexts();

  std::unique_ptr<TMergedCells> FMergedCells;
  TOutInfoFormat* FColumnAdapter = nullptr;
  // The lengths of the own texts while Draw runs (row by row), else empty.
  std::vector<double> FLengths;
};

} // namespace orv
