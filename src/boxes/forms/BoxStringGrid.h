// BoxStringGrid: the string grid of the drawer parameter pages. Row and
// column numbers count the fixed rows and columns as well (row 0 of a grid
// with one fixed row holds the captions), every row may carry an object (not
// owned), and the grid keeps at least one row.
#pragma once

#include <QTableWidget>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The colours the pages give grids (0x00BBGGRR).
constexpr uint32_t clAqua = 0x00FFFF00;
constexpr uint32_t clWindow = 0x00FFFFFF;

class TStringGrid : public QTableWidget {
public:
  TStringGrid(int colCount, int fixedRows, int fixedCols, QWidget* parent = nullptr);

  // A grid of at most NarrowGridColumns columns stretches its last column
  // and is at least as wide as its other columns and MinLastColumnWidth.
  static constexpr int NarrowGridColumns = 3;
  static constexpr int MinLastColumnWidth = 48;
  QSize minimumSizeHint() const override;

  int RowCount() const { return rowCount(); }
  // At least one row stays.
  void SetRowCount(int count);
  int ColCount() const { return columnCount(); }
  void SetColCount(int count);
  int FixedRows() const { return FFixedRows; }
  int FixedCols() const { return FFixedCols; }

  std::string Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);
  void* Object(int row) const;
  void SetObject(int row, void* object);
  template <class T> T* ObjectAs(int row) const { return static_cast<T*>(Object(row)); }

  // The current cell (the selected one).
  int Row() const { return currentRow(); }
  int Col() const { return currentColumn(); }
  void Select(int col, int row) { setCurrentCell(row, col); }

  // Whether data cells can be edited.
  bool Editing() const { return FEditing; }
  void SetEditing(bool value);
  // Columns whose cells can be edited (empty: all data columns).
  void SetEditableColumns(std::vector<int> columns);

  uint32_t Color() const { return FColor; }
  void SetColor(uint32_t color);

  int Tag = 0;

private:
  void ApplyFlags(int row, int col);
  int FFixedRows, FFixedCols;
  bool FEditing = false;
  std::vector<int> FEditableColumns;
  std::vector<void*> FObjects;
  uint32_t FColor = clWindow;
};

} // namespace orv

#include <QButtonGroup>
#include <QGroupBox>

namespace orv {

// A group of radio buttons with an item index (-1: none checked).
class TRadioGroup : public QGroupBox {
public:
  TRadioGroup(const std::string& caption, const std::vector<std::string>& items, int columns,
              QWidget* parent = nullptr);
  int ItemIndex() const { return FButtons->checkedId(); }
  void SetItemIndex(int index);
  int Count() const { return static_cast<int>(FButtons->buttons().size()); }
  std::string Item(int index) const;
  void SetItem(int index, const std::string& caption);
  QButtonGroup* Buttons() const { return FButtons; }

private:
  QButtonGroup* FButtons;
};

} // namespace orv
