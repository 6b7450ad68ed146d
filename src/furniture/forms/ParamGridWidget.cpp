/*
 * Mirrors a TParamStringGrid in a Qt table. The grid holds the data and the table items are only a
 * copy, rewritten by Refresh; edits and clicks leave through callbacks, after which Refresh reads
 * the grid again. Each callback may be unset. They take the column first, while Qt's own signals
 * give the row first.
 */
#include "furniture/forms/ParamGridWidget.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace orv {

namespace {

// The lowest byte is red and the third is blue: 0xFF8000 gives red 0, green 128, blue 255.
QColor ToQColor(TColor c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The cell editor: each typed character asks the grid's rule.
class TFilterEdit : public QLineEdit {
public:
  TFilterEdit(QWidget* parent, std::function<bool(char32_t)> accept) : QLineEdit(parent), FAccept(std::move(accept)) {}

protected:
  // One refused character drops the whole key press. Keys without text, such as the arrows, skip
  // the rule, but Backspace usually carries a control character and is therefore put to it.
  void keyPressEvent(QKeyEvent* e) override {
    QString text = e->text();
    if (!text.isEmpty() && FAccept) {
      for (char32_t ch : text.toUcs4())
        if (!FAccept(ch)) {
          e->ignore();
          return;
        }
    }
    QLineEdit::keyPressEvent(e);
  }

private:
  std::function<bool(char32_t)> FAccept;
};

class TParamGridDelegate : public QStyledItemDelegate {
public:
  explicit TParamGridDelegate(TParamGridWidget* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    int col = index.column(), row = index.row();
    return new TFilterEdit(parent,
                           [this, col, row](char32_t ch) { return !FGrid->CanType || FGrid->CanType(col, row, ch); });
  }
  // Reads the grid and not the table item, whose text may come from DisplayText and differ from
  // the stored value.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QLineEdit*>(editor)->setText(QString::fromStdString(FGrid->Table().Cells(index.column(), index.row())));
  }
  // The table model is bypassed. With no CellEdited set, the typed text is lost, as Refresh writes
  // the grid's value back.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    std::string text = static_cast<QLineEdit*>(editor)->text().toStdString();
    if (FGrid->CellEdited) FGrid->CellEdited(index.column(), index.row(), text);
    FGrid->Refresh();
  }
  // Adds a colour box at the right of column 0, except in the heading row. With a right edge of 59
  // the box starts at x 40. For clNone no brush is set, leaving just the frame.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(p, option, index);
    if (index.column() != 0 || index.row() < 1) return;
    TColor c = FGrid->Table().RowColor(index.row());
    QRect box(option.rect.right() - 19, option.rect.center().y() - 8, 16, 16);
    p->save();
    p->setPen(QColor(0xB8, 0xC7, 0xCB));
    if (c != clNone) p->setBrush(ToQColor(c));
    p->drawRect(box);
    p->restore();
  }

private:
  TParamGridWidget* FGrid;
};

} // namespace

TParamGridWidget::TParamGridWidget(TParamStringGrid& grid, QWidget* parent) : QTableWidget(parent), FGrid(grid) {
  setItemDelegate(new TParamGridDelegate(this));
  verticalHeader()->hide();
  horizontalHeader()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
    if (FRefreshing) return;
    if (row == 0) {
      if (HeaderClicked) HeaderClicked(col);
    } else if (CellClicked) {
      CellClicked(col, row);
    }
    Refresh();
  });
  // No callback is set yet, so this shows the raw cells; owners refresh again after setting
  // theirs.
  Refresh();
}

// While FRefreshing is set, the click and key handlers do not act on the half-updated table. Other
// signals, such as currentCellChanged, still go out.
void TParamGridWidget::Refresh() {
  FRefreshing = true;
  setColumnCount(FGrid.ColCount());
  setRowCount(FGrid.RowCount());
  for (int c = 0; c < FGrid.ColCount(); ++c) {
    setColumnWidth(c, FGrid.ColWidth(c));
    // A width of 0 in the grid means a hidden column.
    setColumnHidden(c, FGrid.ColWidth(c) == 0);
  }
  for (int r = 0; r < FGrid.RowCount(); ++r)
    for (int c = 0; c < FGrid.ColCount(); ++c) {
      QTableWidgetItem* it = item(r, c);
      if (!it) {
        it = new QTableWidgetItem;
        setItem(r, c, it);
      }
      std::string text = DisplayText ? DisplayText(c, r) : FGrid.Cells(c, r);
      it->setText(QString::fromStdString(text));
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      // Headings are never editable. A CanEdit that returns false throughout makes the whole table
      // read-only.
      bool editable = r >= 1 && c >= 1 && FGrid.CanEditShow(c) && (!CanEdit || CanEdit(c, r));
      if (editable) flags |= Qt::ItemIsEditable;
      it->setFlags(flags);
      if (r == 0 || c == 0) it->setBackground(palette().button());
    }
  if (FGrid.Row() < rowCount() && FGrid.Col() < columnCount()) setCurrentCell(FGrid.Row(), FGrid.Col());
  FRefreshing = false;
}

void TParamGridWidget::keyPressEvent(QKeyEvent* event) {
  // On the last row, Down goes to the callback, which may add a row, and Refresh then shows the
  // outcome. Otherwise Qt moves first, and the new current cell is copied to the grid afterwards;
  // copying earlier would store the old one.
  if (event->key() == Qt::Key_Down && currentRow() == rowCount() - 1 && DownOnLastRow) {
    DownOnLastRow();
    Refresh();
    return;
  }
  QTableWidget::keyPressEvent(event);
  if (!FRefreshing && currentRow() >= 0) {
    FGrid.SetRow(currentRow());
    FGrid.SetCol(currentColumn());
  }
}

} // namespace orv
