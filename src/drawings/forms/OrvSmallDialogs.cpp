/*
 * Puts the small settings dialogs of the drawings on the screen, each form working on a logic
 * object it only refers to. Constructors fill the widgets from the logic; OK writes what is still
 * only in the widgets back to it. Where a click or an edit changes the logic at once, Refresh then
 * redraws the widgets from it, so pending text must be stored before a Refresh. The ShowForm
 * functions create the logic, then the form, and run it modally. The tick delegate and the grid
 * with movable rows serve the table forms.
 */
#include "drawings/forms/OrvSmallDialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/OrvUtils.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/core/Drawings.Params.Formats.h"
#include "drawings/core/Drawings.Params.h"
#include "drawings/forms/OrvDrawingsMain.h"
#include <QCheckBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QTableWidget>

// Q_INIT_RESOURCE may not stand inside a namespace.
static void InitDrawingsPictures() {
  // Resources linked in from a static library may stay unregistered unless this is called.
  Q_INIT_RESOURCE(DrawingsPictures);
}

namespace orv {

// The local static registers the pictures once, before the first lookup. An unknown name gives a
// null pixmap, which the callers here test for.
QPixmap DrawingsPicture(const std::string& name) {
  static const bool once = (InitDrawingsPictures(), true);
  (void)once;
  return QPixmap(":/" + QString::fromStdString(name));
}

void TTickCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant tick = index.data(TickRole);
  // Whether the cell has tick data decides, not its value: false still takes the path below and
  // gets the GH2 picture.
  if (!tick.isValid()) return QStyledItemDelegate::paint(painter, option, index);
  painter->save();
  painter->fillRect(option.rect, option.palette.base());
  painter->setPen(option.palette.color(QPalette::Mid));
  // A one-pixel outline reaches one pixel beyond the rectangle's size, so it is reduced to stay in
  // the cell: a cell 20 wide is drawn with 19 and covers columns 0 to 19.
  painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  const QPixmap picture = DrawingsPicture(tick.toBool() ? "GH1" : "GH2");
  if (!picture.isNull()) painter->drawPixmap(option.rect.topLeft() + PictureOffset, picture);
  painter->restore();
}

QSize TTickCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // The base hint is only ever enlarged, in each direction separately. An offset of (5, 2) would
  // give at least 24 by 20.
  if (index.data(TickRole).isValid()) size = size.expandedTo(QSize(2 * PictureOffset.x() + 14, PictureOffset.y() + 18));
  return size;
}

// The grid never reorders its own items. Both ways of dragging, by a cell or by a row header, end
// in RowMoved, and the owner changes its data and fills the grid again.
TRowMoveGrid::TRowMoveGrid(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::InternalMove);
  setDefaultDropAction(Qt::MoveAction);
  setDropIndicatorShown(true);
  verticalHeader()->setSectionsMovable(true);
  // Dragging a row header: the section goes back, the owner moves the row.
  connect(verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
    {
      // Moving the section back emits sectionMoved once more; without the blocker this handler
      // would call itself. As the header always returns to its natural order, from and to are also
      // row numbers of the data.
      QSignalBlocker block(verticalHeader());
      verticalHeader()->moveSection(to, from);
    }
    if (RowMoved) RowMoved(from, to);
  });
}

// A drop below the last row counts as a drop on it: with 5 rows, row 1 let go in the empty space
// gives RowMoved(1, 4). An empty grid, no current row or a drop on the same row does nothing.
void TRowMoveGrid::DropCurrentRowAt(QPoint at) {
  const int from = currentRow();
  int to = rowAt(at.y());
  if (to < 0) to = rowCount() - 1;
  if (from >= 0 && to >= 0 && from != to && RowMoved) RowMoved(from, to);
}

// The base method is left out on purpose of the class's rule: Qt must not move the items when the
// owner does it.
void TRowMoveGrid::dropEvent(QDropEvent* event) {
  // Not a move action: the drag source must not clear the rows it took.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  DropCurrentRowAt(event->position().toPoint());
}

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
std::string S(const QLineEdit* e) {
  return e->text().toStdString();
}

// The kind of the fragment-file dialog.
constexpr int32_t FragmentDialogKind = 6;

} // namespace

// The box belongs to the dialog, but the caller still has to put it into a layout. Because accept
// is virtual, OK reaches the form's own override.
QDialogButtonBox* OkCancel(QDialog* dlg) {
  auto* box = new QDialogButtonBox(dlg);
  QPushButton* ok = box->addButton(Tr("ОК"), QDialogButtonBox::AcceptRole);
  box->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  return box;
}

TFormShtampOptions::TFormShtampOptions(TShtampOptionsDialog& logic, QWidget* parent) : QDialog(parent), FLogic(logic) {
  setWindowTitle(Tr("Настройка полей штампа"));
  auto* v = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  const char* captions[] = {"Разраб", "Фирма", "Утв.", "Н.контр", "Т.контр", "Пров."};
  // The order must match the captions here and the array in accept, since the index alone ties an
  // edit to its field: index 2 is "Утв." and Utv in all three.
  const std::string* values[] = {&logic.Razrab, &logic.Firm, &logic.Utv, &logic.NKontr, &logic.TKontr, &logic.Proveril};
  for (int i = 0; i < 6; ++i) {
    FEdits[size_t(i)] = new QLineEdit(Q(*values[i]), this);
    form->addRow(Tr(captions[i]), FEdits[size_t(i)]);
  }
  v->addLayout(form);
  v->addWidget(OkCancel(this));
}

// Only the logic's fields are written here; ShowFormShtampOptions passes them on after the dialog
// has closed.
void TFormShtampOptions::accept() {
  std::string* values[] = {&FLogic.Razrab, &FLogic.Firm, &FLogic.Utv, &FLogic.NKontr, &FLogic.TKontr, &FLogic.Proveril};
  for (int i = 0; i < 6; ++i)
    *values[i] = S(FEdits[size_t(i)]);
  QDialog::accept();
}

TFormUserShtamp::TFormUserShtamp(TUserShtampDialog& logic, QWidget* parent) : QDialog(parent), FLogic(logic) {
  setWindowTitle(Tr("Настройка пользовательского формата"));
  auto* v = new QVBoxLayout(this);
  auto* zone = new QGroupBox(Tr("Зона изображения"), this);
  auto* g = new QGridLayout(zone);
  const std::string* values[] = {&logic.X1, &logic.Y1, &logic.X2, &logic.Y2};
  for (int i = 0; i < 4; ++i) {
    auto* e = new QLineEdit(Q(*values[i]), zone);
    // Digits only, so no sign or separator can be typed; an empty field is acceptable to the
    // validator.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), e));
    FCorners[size_t(i)] = e;
  }
  g->addWidget(new QLabel(Tr("X1, Y1"), zone), 0, 0);
  g->addWidget(FCorners[0], 0, 1);
  g->addWidget(FCorners[1], 0, 2);
  g->addWidget(new QLabel(Tr("X2, Y2"), zone), 1, 0);
  g->addWidget(FCorners[2], 1, 1);
  g->addWidget(FCorners[3], 1, 2);
  g->addWidget(new QLabel(Tr("(0, 0) - Базовая точка фрагмента"), zone), 2, 0, 1, 3);
  v->addWidget(zone);
  auto* file = new QGroupBox(Tr("Имя фрагмента штампа"), this);
  auto* fh = new QHBoxLayout(file);
  FFileName = new QLineEdit(Q(logic.FileName), file);
  FFileName->setObjectName("FilenameEdit");
  auto* browse = new QPushButton("...", file);
  fh->addWidget(FFileName, 1);
  fh->addWidget(browse);
  v->addWidget(file);
  v->addWidget(OkCancel(this));
  // A chooser set before the form is created is kept; the file dialog is just the default.
  if (!FLogic.ChooseFile)
    FLogic.ChooseFile = [](std::string& name) { return TFileDialogTable::ExecuteOpenDialog(FragmentDialogKind, name); };
  connect(browse, &QPushButton::clicked, this, [this] {
    // The typed name goes to the logic first and the result is read back, so text entered by hand
    // is not replaced by an older name.
    FLogic.FileName = S(FFileName);
    FLogic.ChooseFragment();
    FFileName->setText(Q(FLogic.FileName));
  });
}

// The corners are stored in the order X1, Y1, X2, Y2 used by the constructor, and all fields must
// be in the logic before its Accept runs.
void TFormUserShtamp::accept() {
  FLogic.FileName = S(FFileName);
  FLogic.X1 = S(FCorners[0]);
  FLogic.Y1 = S(FCorners[1]);
  FLogic.X2 = S(FCorners[2]);
  FLogic.Y2 = S(FCorners[3]);
  FLogic.Accept();
  QDialog::accept();
}

// A missing picture gives an empty icon, and the button can still be told by its number.
QIcon TFormSelectBase::LoadBaseType(TBaseType base) {
  const QPixmap p = DrawingsPicture(TSelectBaseDialog::BaseResourceName(base));
  return p.isNull() ? QIcon() : QIcon(p);
}

TFormSelectBase::TFormSelectBase(TSelectBaseDialog& logic, QWidget* parent) : QDialog(parent), FLogic(logic) {
  setWindowTitle(Tr("Выбор базы"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(Tr("Задайте базу для простановки размеров до отверстий"), this));
  auto* grid = new QGridLayout;
  auto* group = new QButtonGroup(this);
  // The tag is at once the base type, the button's id and the logic's Nomer, while the text counts
  // from one. Tag 5 stands in the second row, second column, and reads "6".
  for (int tag = 0; tag < 8; ++tag) {
    auto* b = new QToolButton(this);
    b->setCheckable(true);
    b->setIcon(LoadBaseType(TBaseType(tag)));
    b->setIconSize(QSize(48, 48));
    b->setText(QString::number(tag + 1));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    group->addButton(b, tag);
    grid->addWidget(b, tag / 4, tag % 4);
    FButtons[size_t(tag)] = b;
  }
  v->addLayout(grid);
  connect(group, &QButtonGroup::idClicked, this, [this](int tag) { FLogic.Nomer = tag; });
  auto* basing = new QGroupBox(Tr("Базирование"), this);
  auto* bh = new QHBoxLayout(basing);
  const char* items[] = {"общая база", "симметричное", "от центра"};
  for (int i = 0; i < 3; ++i) {
    FBasing[size_t(i)] = new QRadioButton(Tr(items[i]), basing);
    bh->addWidget(FBasing[size_t(i)]);
    // The choice of basing decides whether the value can be entered, hence the Refresh. The
    // clicked signal does not come from setChecked, so Refresh cannot set this off again.
    connect(FBasing[size_t(i)], &QRadioButton::clicked, this, [this, i] {
      FLogic.Basing = i;
      Refresh();
    });
  }
  v->addWidget(basing);
  auto* row = new QHBoxLayout;
  FValueLabel = new QLabel(Tr("База"), this);
  FValue = new QLineEdit(Q(logic.Value), this);
  // Digits with at most one point or comma: "12,5" and ",5" pass, "1.2.3" does not. Empty text
  // passes as well.
  FValue->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*([.,]\\d*)?"), FValue));
  row->addWidget(FValueLabel);
  row->addWidget(FValue, 1);
  v->addLayout(row);
  v->addWidget(OkCancel(this));
  Refresh();
}

// The clamps keep the array index in range and do not change the logic: a Nomer of 9 shows the
// last button checked and stays 9 until a button is clicked.
void TFormSelectBase::Refresh() {
  FButtons[size_t(std::clamp(FLogic.Nomer, 0, 7))]->setChecked(true);
  FBasing[size_t(std::clamp(FLogic.Basing, 0, 2))]->setChecked(true);
  FValueLabel->setEnabled(FLogic.ValueEnabled());
  FValue->setEnabled(FLogic.ValueEnabled());
}

void TFormSelectBase::accept() {
  FLogic.Value = S(FValue);
  FLogic.Accept();
  QDialog::accept();
}

TFormOutputInfo::TFormOutputInfo(TOutputInfoDialog& logic, QWidget* parent) : QDialog(parent), FLogic(logic) {
  setWindowTitle(Tr("Тип выходной информации"));
  auto* v = new QVBoxLayout(this);
  auto* boxes = new QHBoxLayout;
  boxes->addStretch(1);
  for (int c = 1; c <= 2; ++c) {
    FAll[size_t(c - 1)] = new QCheckBox(Tr("Все"), this);
    boxes->addWidget(FAll[size_t(c - 1)]);
    // Columns 1 and 2 of the grid use boxes 0 and 1. Only a user's click gets here, so the
    // setChecked in Refresh does not set a whole column.
    connect(FAll[size_t(c - 1)], &QCheckBox::clicked, this, [this, c](bool on) {
      FLogic.SetAll(c, on);
      Refresh();
    });
  }
  v->addLayout(boxes);
  FGrid = new TRowMoveGrid(0, 3, this);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setItemDelegate(new TTickCellDelegate(FGrid));
  FGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  FGrid->horizontalHeader()->setSectionsClickable(true);
  for (int c = 1; c <= 2; ++c)
    FGrid->setColumnWidth(c, 2 * TTickCellDelegate::PictureOffset.x() + 14);
  v->addWidget(FGrid, 1);
  v->addWidget(OkCancel(this));
  connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section != 0) return;
    FLogic.NextSort();
    Refresh();
  });
  connect(FGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column < 1) return;
    FLogic.ToggleFlag(row, column);
    Refresh();
  });
  // Refresh replaces the items, so the selection is put on the target row afterwards and follows
  // the row that was moved.
  FGrid->RowMoved = [this](int from, int to) {
    FLogic.MoveRow(from, to);
    Refresh();
    FGrid->selectRow(to);
  };
  Refresh();
  // Grown to show every row, but to at most 600 pixels.
  const int rows = FGrid->rowCount() + 1;
  // The added row stands for the header. With 10 rows of 30 pixels the need is 11 * 30 + 4 = 334;
  // if the grid's own hint is 192, the dialog grows by 142.
  const int need = rows * FGrid->verticalHeader()->defaultSectionSize() + 4;
  const int extra = std::max(0, need - FGrid->sizeHint().height());
  resize(std::max(width(), 360), std::min(600, sizeHint().height() + extra));
}

void TFormOutputInfo::Refresh() {
  FUpdating = true;
  FGrid->setHorizontalHeaderLabels({Q(FLogic.Header(0)), Q(FLogic.Header(1)), Q(FLogic.Header(2))});
  FGrid->setRowCount(FLogic.Count());
  for (int32_t r = 0; r < FLogic.Count(); ++r) {
    // The caption is for display only; the logic is addressed by row number, so the text is never
    // read back. setItem takes over the new item and deletes the one it replaces.
    auto* name = new QTableWidgetItem(Q(MaterialCaption(FLogic.Name(r))));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    FGrid->setItem(r, 0, name);
    for (int c = 1; c <= 2; ++c) {
      auto* item = new QTableWidgetItem;
      item->setData(TTickCellDelegate::TickRole, FLogic.Flag(r, c));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
      FGrid->setItem(r, c, item);
    }
  }
  for (int c = 1; c <= 2; ++c)
    FAll[size_t(c - 1)]->setChecked(FLogic.All(c));
  FUpdating = false;
}

namespace {

// The cells of the scale table: digits and one separator; Enter in the
// gabarit column goes on to the scale of the same row.
class TScaleCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*([.,]\\d*)?"), e));
    // The event filter receives the editor without its index, so the column travels with the
    // editor as a property.
    e->setProperty("column", index.column());
    return e;
  }

protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (editor && event->type() == QEvent::KeyPress && editor->property("column").toInt() == 0) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The text is committed before the editor closes, or it would be lost. Returning true
        // keeps the key from the base filter, which would close the editor without going on to the
        // next cell.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }
};

} // namespace

TFormListMSTB::TFormListMSTB(TListMstbDialog& logic, QWidget* parent) : QDialog(parent), FLogic(logic) {
  setWindowTitle(Tr("Подбор масштабов чертежей"));
  auto* v = new QVBoxLayout(this);
  FGrid = new QTableWidget(0, 2, this);
  FGrid->setHorizontalHeaderLabels({Tr("Макс. габарит чертежа"), Tr("Масштаб")});
  FGrid->setItemDelegate(new TScaleCellDelegate(FGrid));
  FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  v->addWidget(FGrid, 1);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(Tr("Добавить"), this);
  auto* del = new QPushButton(Tr("Удалить"), this);
  auto* reset = new QPushButton(Tr("Сброс"), this);
  for (QPushButton* b : {add, del, reset})
    buttons->addWidget(b);
  v->addLayout(buttons);
  v->addWidget(new QLabel(Tr("Формула") + ":", this));
  v->addWidget(new QLabel(Tr("Масштаб = Коэф. / Макс. габарит чертежа"), this));
  auto* koefRow = new QHBoxLayout;
  koefRow->addWidget(new QLabel(Tr("Коэффициент"), this));
  FKoef = new QLineEdit(this);
  FKoef->setValidator(new QRegularExpressionValidator(QRegularExpression("[\\d.,]*"), FKoef));
  koefRow->addWidget(FKoef, 1);
  auto* recalc = new QPushButton(Tr("Пересчитать"), this);
  koefRow->addWidget(recalc);
  v->addLayout(koefRow);
  v->addWidget(OkCancel(this));
  connect(add, &QPushButton::clicked, this, [this] {
    // Refresh writes the grid anew from the logic, so the cells' texts are taken over first;
    // otherwise whatever was typed since the last Take would vanish. Deleting and recalculating
    // follow the same order.
    Take();
    FLogic.AddRow();
    Refresh();
    FGrid->setCurrentCell(FLogic.CurrentRow, 1);
  });
  connect(del, &QPushButton::clicked, this, [this] {
    Take();
    // The logic does not follow the grid's selection, so the row is handed over just before the
    // deletion; it is -1 when no cell is current.
    FLogic.CurrentRow = FGrid->currentRow();
    FLogic.DeleteRow();
    Refresh();
  });
  // No Take here: the typed texts are dropped for whatever Reset leaves in the logic.
  connect(reset, &QPushButton::clicked, this, [this] {
    FLogic.Reset();
    Refresh();
  });
  connect(recalc, &QPushButton::clicked, this, [this] {
    Take();
    FLogic.Recalc();
    Refresh();
  });
  Refresh();
}

// Copies the coefficient and the cells to the logic as text, without checking them. A cell that
// has no item counts as empty, and the loop stops at the shorter of grid and list.
void TFormListMSTB::Take() {
  FLogic.Koef = S(FKoef);
  for (int r = 0; r < FGrid->rowCount() && size_t(r) < FLogic.Rows.size(); ++r) {
    FLogic.Rows[size_t(r)].MaxGab = FGrid->item(r, 0) ? FGrid->item(r, 0)->text().toStdString() : std::string();
    FLogic.Rows[size_t(r)].Mstb = FGrid->item(r, 1) ? FGrid->item(r, 1)->text().toStdString() : std::string();
  }
}

void TFormListMSTB::Refresh() {
  FKoef->setText(Q(FLogic.Koef));
  FGrid->setRowCount(int(FLogic.Rows.size()));
  for (int r = 0; r < FGrid->rowCount(); ++r) {
    FGrid->setItem(r, 0, new QTableWidgetItem(Q(FLogic.Rows[size_t(r)].MaxGab)));
    FGrid->setItem(r, 1, new QTableWidgetItem(Q(FLogic.Rows[size_t(r)].Mstb)));
  }
}

void TFormListMSTB::accept() {
  Take();
  // When the logic refuses the rows the dialog stays open, with the texts still in the grid for
  // correction.
  if (FLogic.Accept()) QDialog::accept();
}

TFormColumnsOrder::TFormColumnsOrder(TColumnsOrderDialog& logic, QWidget* parent) : QDialog(parent), FLogic(logic) {
  setWindowTitle(Tr("Настройка колонок таблицы"));
  auto* h = new QHBoxLayout(this);
  FList = new QListWidget(this);
  h->addWidget(FList, 1);
  auto* side = new QVBoxLayout;
  auto* columnRow = new QHBoxLayout;
  columnRow->addWidget(new QLabel(Tr("Колонка") + ":", this));
  FColumn = new QLabel(this);
  FColumn->setWordWrap(true);
  columnRow->addWidget(FColumn, 1);
  side->addLayout(columnRow);
  side->addWidget(new QLabel(Tr("Название"), this));
  FName = new QLineEdit(this);
  side->addWidget(FName);
  auto* width = new QGroupBox(Tr("Ширина"), this);
  auto* wg = new QGridLayout(width);
  FAuto = new QRadioButton(Tr("Авто"), width);
  FFixed = new QRadioButton(" ", width);
  FWidth = new QLineEdit(width);
  FWidth->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*([.,]\\d*)?"), FWidth));
  wg->addWidget(FAuto, 0, 0);
  wg->addWidget(FFixed, 1, 0);
  wg->addWidget(FWidth, 1, 1);
  side->addWidget(width);
  FHide = new QCheckBox(Tr("Скрывать столбец, если нет значений в ячейках"), this);
  side->addWidget(FHide);
  auto* moves = new QHBoxLayout;
  auto* up = new QPushButton(Tr("Вверх"), this);
  auto* down = new QPushButton(Tr("Вниз"), this);
  auto* reset = new QPushButton(Tr("Сбросить все"), this);
  for (QPushButton* b : {up, down, reset})
    moves->addWidget(b);
  side->addLayout(moves);
  side->addStretch(1);
  side->addWidget(OkCancel(this));
  h->addLayout(side);
  connect(FList, &QListWidget::currentRowChanged, this, [this](int row) {
    // Clearing and refilling the list in Refresh changes the current row too. Without this test
    // those signals would select other entries and start Refresh inside itself.
    if (FIsUpdate) return;
    FLogic.Select(row);
    Refresh();
  });
  connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Setting flags and check states in Refresh also emits itemChanged; only a user's tick may
    // reach the entry.
    if (FIsUpdate) return;
    const int row = FList->row(item);
    if (row >= 0 && size_t(row) < FLogic.Entries.size())
      FLogic.Entries[size_t(row)].Checked = item->checkState() == Qt::Checked;
  });
  // These signals come from the user's input alone, not from setText or setChecked, so Refresh
  // does not feed its own values back as edits.
  connect(FName, &QLineEdit::textEdited, this, [this] { Edited(); });
  connect(FWidth, &QLineEdit::textEdited, this, [this] { Edited(); });
  connect(FAuto, &QRadioButton::clicked, this, [this] { Edited(); });
  connect(FFixed, &QRadioButton::clicked, this, [this] { Edited(); });
  connect(FHide, &QCheckBox::clicked, this, [this] { Edited(); });
  connect(up, &QPushButton::clicked, this, [this] {
    FLogic.MoveUp();
    Refresh();
  });
  connect(down, &QPushButton::clicked, this, [this] {
    FLogic.MoveDown();
    Refresh();
  });
  connect(reset, &QPushButton::clicked, this, [this] {
    FLogic.ResetAll();
    Refresh();
  });
  Refresh();
}

// Without a selected entry there is nothing to edit. All the fields are handed over together
// whichever one changed, with width mode 1 for the fixed width and 0 for the automatic one.
void TFormColumnsOrder::Edited() {
  if (FIsUpdate || FLogic.Selected < 0) return;
  FLogic.Name = S(FName);
  FLogic.Width = S(FWidth);
  FLogic.WidthMode = FFixed->isChecked() ? 1 : 0;
  FLogic.HideEmpty = FHide->isChecked();
  FLogic.Edit();
  Refresh();
}

// The flag stays up from the clearing of the list until the last widget is set, since the list's
// handlers must ignore every change made in between.
void TFormColumnsOrder::Refresh() {
  FIsUpdate = true;
  FList->clear();
  for (size_t i = 0; i < FLogic.Entries.size(); ++i) {
    auto* item = new QListWidgetItem(Q(FLogic.EntryText(int32_t(i))), FList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(FLogic.Entries[i].Checked ? Qt::Checked : Qt::Unchecked);
  }
  FList->setCurrentRow(FLogic.Selected);
  FColumn->setText(Q(FLogic.ColumnLabel));
  // setText moves the cursor to the end. Edited calls Refresh after each keystroke, so the text is
  // set only if it differs, or typing in the middle of a name would jump. The width field is
  // treated alike.
  if (S(FName) != FLogic.Name) FName->setText(Q(FLogic.Name));
  FName->setEnabled(FLogic.NameEnabled);
  if (S(FWidth) != FLogic.Width) FWidth->setText(Q(FLogic.Width));
  (FLogic.WidthMode == 1 ? FFixed : FAuto)->setChecked(true);
  FWidth->setEnabled(FLogic.WidthEnabled());
  FHide->setChecked(FLogic.HideEmpty);
  FIsUpdate = false;
}

// Nothing is collected here: edits and ticks went to the logic as they were made.
void TFormColumnsOrder::accept() {
  FLogic.Accept();
  QDialog::accept();
}

bool ShowFormColumnsOrder(TOutInfoFormat& format) {
  TColumnsOrderDialog logic(format);
  TFormColumnsOrder form(logic);
  return form.exec() == QDialog::Accepted;
}

bool ShowFormListMSTB(TMstbList& list) {
  TListMstbDialog logic(list);
  TFormListMSTB form(logic);
  return form.exec() == QDialog::Accepted;
}

bool ShowFormOutputInfo(IDrawingsMainMaker& drawings) {
  // The parameters are loaded before the logic takes the material list. On Cancel neither Accept
  // nor SaveParams runs, so nothing is saved.
  drawings.LoadParams();
  TOutputInfoDialog logic(drawings.Materials().MaterialList());
  TFormOutputInfo form(logic);
  if (form.exec() != QDialog::Accepted) return false;
  logic.Accept();
  drawings.SaveParams();
  return true;
}

bool ShowFormShtampOptions(TCrDrawingShtamp& shtamp, std::string& razrab) {
  TShtampOptionsDialog logic(shtamp, razrab);
  TFormShtampOptions form(logic);
  if (form.exec() != QDialog::Accepted) return false;
  // This Accept needs razrab, which the form does not know, so it is called here and only after
  // OK.
  logic.Accept(razrab);
  return true;
}

bool ShowFormUserShtamp(TCrDrawingShtamp& shtamp) {
  TUserShtampDialog logic(shtamp);
  TFormUserShtamp form(logic);
  return form.exec() == QDialog::Accepted;
}

// The form's accept has already called the logic's Accept by the time exec returns, so only the
// result is left to report.
bool ShowFormSelectBase(TCreateDrawingsParamsDrawing& drawing) {
  TSelectBaseDialog logic(drawing);
  TFormSelectBase form(logic);
  return form.exec() == QDialog::Accepted;
}

void RegisterDrawingsSmallDialogs() {
  // A factory is registered rather than an object: each call of it makes a new
  // TDrawingsSmallDialogsQt owned by the caller.
  SetDrawingsSmallDialogsMaker([] { return std::make_unique<TDrawingsSmallDialogsQt>(); });
}

} // namespace orv
