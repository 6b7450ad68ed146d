/*
 * Adapts Qt's table to a string grid with fixed cells and one object pointer per row, and adds a
 * radio group addressed by index. Size changes, cell writes and editing switches pass through
 * ApplyFlags, which creates missing items and sets what may be edited. Cell calls take the column
 * first, while Qt takes the row first.
 */
#include "boxes/forms/BoxStringGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace orv {

TStringGrid::TStringGrid(int colCount, int fixedRows, int fixedCols, QWidget* parent)
    : QTableWidget(parent), FFixedRows(fixedRows), FFixedCols(fixedCols) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Columns come first, so that adding the rows then creates the items of every cell.
  SetColCount(colCount);
  SetRowCount(fixedRows + 1);
  // A narrow grid (names and values) fills its width with its last column
  // and asks for room for all of them.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

QSize TStringGrid::minimumSizeHint() const {
  QSize hint = QTableWidget::minimumSizeHint();
  if (columnCount() > NarrowGridColumns) return hint;
  // The last column counts with its minimum width, since it stretches: with columns of 100, 80 and
  // 300, the sum takes 100 + 80 + MinLastColumnWidth, plus frame and scroll bar.
  int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + MinLastColumnWidth;
  for (int c = 0; c + 1 < columnCount(); ++c)
    if (!isColumnHidden(c)) width += columnWidth(c);
  hint.setWidth(std::max(hint.width(), width));
  return hint;
}

void TStringGrid::SetRowCount(int count) {
  int old = rowCount();
  // At least one row remains, so a count of 0 gives 1.
  count = std::max(count, 1);
  setRowCount(count);
  // FObjects has one entry per row; new rows start with null, and pointers of removed rows are
  // dropped without deleting anything.
  FObjects.resize(static_cast<size_t>(count), nullptr);
  for (int r = old; r < count; ++r)
    for (int c = 0; c < columnCount(); ++c)
      ApplyFlags(r, c);
}

void TStringGrid::SetColCount(int count) {
  int old = columnCount();
  setColumnCount(std::max(count, 1));
  // The stretch follows the column count, so it is set again at each change.
  horizontalHeader()->setStretchLastSection(columnCount() <= NarrowGridColumns);
  updateGeometry();
  for (int r = 0; r < rowCount(); ++r)
    for (int c = old; c < columnCount(); ++c)
      ApplyFlags(r, c);
}

// Safe to repeat on an existing cell: its text stays and its flags are computed anew.
void TStringGrid::ApplyFlags(int row, int col) {
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem();
    setItem(row, col, it);
  }
  bool fixed = row < FFixedRows || col < FFixedCols;
  // A cell can be edited while editing is on, it lies outside the fixed rows and columns, and its
  // column is listed. An empty list admits every column.
  bool editable = FEditing && !fixed &&
                  (FEditableColumns.empty() ||
                   std::find(FEditableColumns.begin(), FEditableColumns.end(), col) != FEditableColumns.end());
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) f |= Qt::ItemIsEditable;
  it->setFlags(f);
  if (fixed) it->setBackground(palette().button());
}

std::string TStringGrid::Cell(int col, int row) const {
  QTableWidgetItem* it = item(row, col);
  return it ? it->text().toStdString() : std::string();
}

void TStringGrid::SetCell(int col, int row, const std::string& text) {
  if (row < 0 || col < 0) return;
  // Writing past the edge grows the grid, which also creates the items of the new rows or columns;
  // negative positions are ignored.
  if (row >= rowCount()) SetRowCount(row + 1);
  if (col >= columnCount()) SetColCount(col + 1);
  ApplyFlags(row, col);
  item(row, col)->setText(QString::fromStdString(text));
}

void* TStringGrid::Object(int row) const {
  return row >= 0 && row < static_cast<int>(FObjects.size()) ? FObjects[static_cast<size_t>(row)] : nullptr;
}

// The grid stores the pointer without owning it; the caller keeps the object alive.
void TStringGrid::SetObject(int row, void* object) {
  if (row < 0) return;
  if (row >= rowCount()) SetRowCount(row + 1);
  FObjects[static_cast<size_t>(row)] = object;
}

void TStringGrid::SetEditing(bool value) {
  FEditing = value;
  // The triggers apply to the whole table, so the flags of each cell must be renewed as well to
  // keep fixed cells closed.
  setEditTriggers(value ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      ApplyFlags(r, c);
}

void TStringGrid::SetEditableColumns(std::vector<int> columns) {
  FEditableColumns = std::move(columns);
  // Setting the present mode again renews the flags for the new column list.
  SetEditing(FEditing);
}

void TStringGrid::SetColor(uint32_t color) {
  FColor = color;
  QPalette p = palette();
  // Red is in the lowest byte: 0x0000FF gives red and 0xFF0000 blue.
  p.setColor(QPalette::Base, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
  setPalette(p);
}

} // namespace orv

#include <QAbstractButton>
#include <QGridLayout>
#include <QRadioButton>

namespace orv {

TRadioGroup::TRadioGroup(const std::string& caption, const std::vector<std::string>& items, int columns,
                         QWidget* parent)
    : QGroupBox(QString::fromStdString(caption), parent), FButtons(new QButtonGroup(this)) {
  auto* layout = new QGridLayout(this);
  columns = std::max(columns, 1);
  for (size_t i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(QString::fromStdString(items[i]), this);
    // The position in items becomes the button's id, which the index calls below look up.
    FButtons->addButton(b, static_cast<int>(i));
    // Filled row by row: with 2 columns, item 3 lands in row 1, column 1.
    layout->addWidget(b, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  }
}

void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* b = FButtons->button(index)) {
    b->setChecked(true);
    return;
  }
  // An exclusive group does not let its checked button be cleared, so exclusivity is lifted for
  // the loop. An index without a button, such as -1, thus leaves nothing selected.
  FButtons->setExclusive(false);
  for (QAbstractButton* b : FButtons->buttons())
    b->setChecked(false);
  FButtons->setExclusive(true);
}

std::string TRadioGroup::Item(int index) const {
  QAbstractButton* b = FButtons->button(index);
  return b ? b->text().toStdString() : std::string();
}

void TRadioGroup::SetItem(int index, const std::string& caption) {
  if (QAbstractButton* b = FButtons->button(index)) b->setText(QString::fromStdString(caption));
}

} // namespace orv
