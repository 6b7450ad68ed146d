/*
 * Holds a grid of text cells in memory, in which each cell can also own an object and each row
 * carries a colour, and sorts its rows by a column. The grid keeps at least one column and one
 * row, every row has exactly FColCount cells, and the current cell is clamped into range when the
 * size changes. The accessors depend on this: CheckCell tests an index against the counts, and the
 * vectors are then indexed directly. Sort orders rows through CompareRows, which uses
 * LocaleCompareText for the last column and numbers for the others.
 */
#include "furniture/HelperControls.h"

#include <algorithm>
#include <cmath>

#include "base/OrvUtils.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// The alphabetical weight of a lowered UTF-16 unit: "ё" sorts with "е",
// just after it.
double Weight(char16_t c) {
  // The half step puts "ё" between "е" and "ж", whose codes are adjacent; by its own code it would
  // come after "я".
  if (c == u'ё') return u'е' + 0.5;
  return c;
}

double CellNumber(const std::string& text) {
  double value = 0;
  // Text that is not a number counts as 0, so it sorts among the zeros instead of failing.
  if (!TryTextToFloat(text, value)) return 0;
  return value;
}

} // namespace

// Ignores case and returns -1, 0 or 1. The first differing unit decides, so "ёж" comes after
// "ель"; if one text begins the other, the shorter comes first.
int LocaleCompareText(const std::string& a, const std::string& b) {
  std::u16string la = Utf8ToUtf16(AnsiLowerCase(a));
  std::u16string lb = Utf8ToUtf16(AnsiLowerCase(b));
  size_t n = std::min(la.size(), lb.size());
  for (size_t i = 0; i < n; ++i) {
    double wa = Weight(la[i]), wb = Weight(lb[i]);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (la.size() != lb.size()) return la.size() < lb.size() ? -1 : 1;
  return 0;
}

TParamStringGrid::TParamStringGrid(int32_t colCount, int32_t rowCount) : FColCount(std::max(1, colCount)) {
  FColWidths.assign(static_cast<size_t>(FColCount), FDefaultColWidth);
  SetRowCount(rowCount);
}

void TParamStringGrid::SetColCount(int32_t value) {
  // Cells and widths are resized together with the count. Shrinking destroys the text and objects
  // of the dropped columns.
  FColCount = std::max(1, value);
  FColWidths.resize(static_cast<size_t>(FColCount), FDefaultColWidth);
  for (TRow& r : FRows)
    r.Cells.resize(static_cast<size_t>(FColCount));
  FCol = std::min(FCol, FColCount - 1);
}

void TParamStringGrid::SetRowCount(int32_t value) {
  value = std::max(1, value);
  // Rows are removed from the end, along with the objects their cells own.
  while (RowCount() > value)
    FRows.pop_back();
  while (RowCount() < value) {
    TRow r;
    r.Cells.resize(static_cast<size_t>(FColCount));
    FRows.push_back(std::move(r));
  }
  FRow = std::clamp(FRow, 0, RowCount() - 1);
}

void TParamStringGrid::CheckCell(int32_t col, int32_t row) const {
  if (col < 0 || col >= FColCount || row < 0 || row >= RowCount()) throw EListError("Grid index out of bounds");
}

const std::string& TParamStringGrid::Cells(int32_t col, int32_t row) const {
  CheckCell(col, row);
  return FRows[static_cast<size_t>(row)].Cells[static_cast<size_t>(col)].Text;
}

void TParamStringGrid::SetCell(int32_t col, int32_t row, const std::string& text) {
  CheckCell(col, row);
  FRows[static_cast<size_t>(row)].Cells[static_cast<size_t>(col)].Text = text;
}

TGridCellObject* TParamStringGrid::Objects(int32_t col, int32_t row) const {
  CheckCell(col, row);
  return FRows[static_cast<size_t>(row)].Cells[static_cast<size_t>(col)].Object.get();
}

void TParamStringGrid::SetObject(int32_t col, int32_t row, std::unique_ptr<TGridCellObject> object) {
  CheckCell(col, row);
  FRows[static_cast<size_t>(row)].Cells[static_cast<size_t>(col)].Object = std::move(object);
}

// Ownership passes to the caller and the cell is left without an object, whereas Objects only
// lends the pointer.
std::unique_ptr<TGridCellObject> TParamStringGrid::TakeObject(int32_t col, int32_t row) {
  CheckCell(col, row);
  return std::move(FRows[static_cast<size_t>(row)].Cells[static_cast<size_t>(col)].Object);
}

TColor TParamStringGrid::RowColor(int32_t row) const {
  // Column 0 always exists, so this checks the row alone.
  CheckCell(0, row);
  return FRows[static_cast<size_t>(row)].Color;
}

void TParamStringGrid::SetRowColor(int32_t row, TColor color) {
  CheckCell(0, row);
  FRows[static_cast<size_t>(row)].Color = color;
}

int32_t TParamStringGrid::ColWidth(int32_t col) const {
  CheckCell(col, 0);
  return FColWidths[static_cast<size_t>(col)];
}

void TParamStringGrid::SetColWidth(int32_t col, int32_t width) {
  CheckCell(col, 0);
  FColWidths[static_cast<size_t>(col)] = std::max(0, width);
}

void TParamStringGrid::SetRow(int32_t value) {
  FRow = std::clamp(value, 0, RowCount() - 1);
}
void TParamStringGrid::SetCol(int32_t value) {
  FCol = std::clamp(value, 0, FColCount - 1);
}

int32_t TParamStringGrid::AddRow(const std::vector<std::string>& values) {
  int32_t row = RowCount() - 1;
  // A blank last row is filled before a new one is added: with one fixed row and one blank row,
  // the first call uses row 1 and the second appends row 2. Values beyond the last column are
  // ignored.
  if (row < FixedRows() || !IsRowEmpty(row)) {
    SetRowCount(RowCount() + 1);
    row = RowCount() - 1;
  }
  for (size_t i = 0; i < values.size() && i < static_cast<size_t>(FColCount); ++i)
    SetCell(static_cast<int32_t>(i), row, values[i]);
  return row;
}

bool TParamStringGrid::IsRowEmpty(int32_t index) const {
  CheckCell(0, index);
  // Only text counts; a row with a colour or objects but no text is still empty.
  for (const TCell& c : FRows[static_cast<size_t>(index)].Cells)
    if (!c.Text.empty()) return false;
  return true;
}

void TParamStringGrid::DeleteRow(int32_t row) {
  CheckCell(0, row);
  TRow& r = FRows[static_cast<size_t>(row)];
  r.Color = clNone;
  for (TCell& c : r.Cells)
    c.Object.reset();
  FRows.erase(FRows.begin() + row);
  // Restores the minimum of one row with a blank one. FRow keeps its index where it can, so it may
  // now refer to the row that followed.
  if (FRows.empty()) SetRowCount(1);
  FRow = std::clamp(FRow, 0, RowCount() - 1);
}

void TParamStringGrid::Clear() {
  // Going from the bottom up keeps the remaining indexes valid while rows disappear.
  for (int32_t r = RowCount() - 1; r >= FixedRows(); --r)
    DeleteRow(r);
}

int TParamStringGrid::CompareRows(const TRow& a, const TRow& b, int32_t column) const {
  const std::string& ta = a.Cells[static_cast<size_t>(column)].Text;
  const std::string& tb = b.Cells[static_cast<size_t>(column)].Text;
  if (ta == tb) return 0;
  // Empty cells rank above any value, so they come last in ascending order and first in descending
  // order.
  if (ta.empty()) return 1;
  if (tb.empty()) return -1;
  if (column == FColCount - 1) return LocaleCompareText(ta, tb);
  double va = CellNumber(ta), vb = CellNumber(tb);
  // Numbers closer than 0.001 are treated as equal, so rounding noise does not reorder rows.
  if (std::fabs(va - vb) < 0.001) return 0;
  return va < vb ? -1 : 1;
}

void TParamStringGrid::Sort(int32_t column, bool descending) {
  CheckCell(column, 0);
  for (int32_t pos = FixedRows(); pos < RowCount(); ++pos) {
    int32_t best = pos;
    for (int32_t r = pos + 1; r < RowCount(); ++r) {
      int c = CompareRows(FRows[static_cast<size_t>(r)], FRows[static_cast<size_t>(best)], column);
      // The strict comparison keeps the earliest of equal rows as the best one.
      if (descending ? c > 0 : c < 0) best = r;
    }
    if (best != pos) {
      // The row is moved out and reinserted, not swapped, so the rows it passes keep their order:
      // 3a, 3b, 1 becomes 1, 3a, 3b, where a swap would give 1, 3b, 3a. Its colour and objects
      // travel with it.
      TRow moved = std::move(FRows[static_cast<size_t>(best)]);
      FRows.erase(FRows.begin() + best);
      FRows.insert(FRows.begin() + pos, std::move(moved));
    }
  }
}

} // namespace orv
