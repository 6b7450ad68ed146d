// The table behind the fastener editors' grids: a string grid with one
// fixed header row, an object per cell, row operations and sorting. The
// windows show it; tests drive it without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Kernel3D.Types.h"

namespace orv {

// Something a cell carries besides its text (a hole group of a corner
// bracket, a hole of a model); the grid owns it unless it is marked shared.
class TGridCellObject {
public:
  virtual ~TGridCellObject() = default;
};

// Case-insensitive comparison by the rules of Russian and Latin
// alphabetical order ("ё" with "е"); < 0, 0, > 0.
int LocaleCompareText(const std::string& a, const std::string& b);

class TParamStringGrid {
public:
  TParamStringGrid(int32_t colCount = 1, int32_t rowCount = 2);

  int32_t ColCount() const { return FColCount; }
  void SetColCount(int32_t value);
  int32_t RowCount() const { return static_cast<int32_t>(FRows.size()); }
  // New rows are empty; rows taken away free their objects.
  void SetRowCount(int32_t value);
  int32_t FixedRows() const { return 1; }

  const std::string& Cells(int32_t col, int32_t row) const;
  void SetCell(int32_t col, int32_t row, const std::string& text);
  TGridCellObject* Objects(int32_t col, int32_t row) const;
  // Frees the object there before; column 0 carries a colour instead.
  void SetObject(int32_t col, int32_t row, std::unique_ptr<TGridCellObject> object);
  std::unique_ptr<TGridCellObject> TakeObject(int32_t col, int32_t row);
  // The row colour kept with column 0 (clNone: none).
  TColor RowColor(int32_t row) const;
  void SetRowColor(int32_t row, TColor color);

  int32_t ColWidth(int32_t col) const;
  void SetColWidth(int32_t col, int32_t width);
  int32_t DefaultColWidth() const { return FDefaultColWidth; }

  int32_t Row() const { return FRow; }
  int32_t Col() const { return FCol; }
  void SetRow(int32_t value);
  void SetCol(int32_t value);

  // Fills the last row when it is empty, else appends one; the row index.
  int32_t AddRow(const std::vector<std::string>& values);
  // Every cell of the row is empty.
  bool IsRowEmpty(int32_t index) const;
  // Clears the row (no colour, objects freed) and removes it.
  virtual void DeleteRow(int32_t row);
  // Every row below the header, from the bottom up.
  void Clear();
  // Selection sort of the rows below the header by the column: the
  // smallest remaining row first, or the largest when descending. An
  // empty cell is larger than any text; the last column compares by
  // alphabet, the others as numbers (0 when not one) that differ only when
  // at least 0.001 apart.
  void Sort(int32_t column, bool descending);
  // Whether the cell editor may open there (never in the last column).
  bool CanEditShow(int32_t col) const { return col < FColCount - 1; }

  virtual ~TParamStringGrid() = default;

private:
  struct TCell {
    std::string Text;
    std::unique_ptr<TGridCellObject> Object;
  };
  struct TRow {
    std::vector<TCell> Cells;
    TColor Color = clNone;
  };
  int CompareRows(const TRow& a, const TRow& b, int32_t column) const;
  void CheckCell(int32_t col, int32_t row) const;

  int32_t FColCount;
  std::vector<TRow> FRows;
  std::vector<int32_t> FColWidths;
  int32_t FDefaultColWidth = 64;
  int32_t FRow = 1;
  int32_t FCol = 1;
};

} // namespace orv
