/*
 * Lets the user split columns into a visible and a hidden list and order the visible ones. Each
 * list item carries its column's index in the input vector, and items are moved between the lists,
 * never copied, so every index stays present exactly once. Visibility is reported through
 * OnVisibleChanged at each move, while the order is read from the lists once, after OK.
 */
#include "tavlo/forms/FormFieldPositionEditor.h"
#include "tavlo/forms/TavloDialogButtons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::tavlo {

namespace {

constexpr int IndexRole = Qt::UserRole;

void AddItem(QListWidget* list, const QString& caption, int index) {
  // Constructing the item with the list as parent appends it, so no addItem follows.
  auto* item = new QListWidgetItem(caption, list);
  item->setData(IndexRole, index);
}

} // namespace

TfrmFieldPositionEditor::TfrmFieldPositionEditor(const std::vector<TFieldPosition>& columns, QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmFieldPositionEditor");
  setWindowTitle("Настройка отображения");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Невидимые столбцы", this), 0, 0);
  grid->addWidget(new QLabel("Видимые столбцы", this), 0, 2);
  ListHidden = new QListWidget(this);
  ListHidden->setObjectName("ListHidden");
  ListVisible = new QListWidget(this);
  ListVisible->setObjectName("ListVisible");
  grid->addWidget(ListHidden, 1, 0);
  grid->addWidget(ListVisible, 1, 2);
  auto* arrows = new QVBoxLayout;
  ButtonToVisible = new QPushButton("→", this);
  ButtonToVisible->setObjectName("ButtonToVisible");
  ButtonToHidden = new QPushButton("←", this);
  ButtonToHidden->setObjectName("ButtonToHidden");
  arrows->addStretch(1);
  arrows->addWidget(ButtonToVisible);
  arrows->addWidget(ButtonToHidden);
  arrows->addStretch(1);
  grid->addLayout(arrows, 1, 1);
  grid->addLayout(UpDownColumn(this, ButtonUp, ButtonDown), 1, 3);
  grid->addLayout(OkCancelRow(this, ButtonOK, ButtonCancel), 2, 0, 1, 4);
  for (QPushButton* b : {ButtonToVisible, ButtonToHidden, ButtonUp, ButtonDown, ButtonOK, ButtonCancel})
    b->setAutoDefault(false);

  for (size_t i = 0; i < columns.size(); ++i)
    AddItem(columns[i].Visible ? ListVisible : ListHidden, QString::fromStdString(columns[i].Caption),
            static_cast<int>(i));
  if (ListVisible->count() > 0) ListVisible->setCurrentRow(0);
  if (ListHidden->count() > 0) ListHidden->setCurrentRow(0);

  connect(ButtonToVisible, &QPushButton::clicked, this, [this] { ToVisible(); });
  connect(ButtonToHidden, &QPushButton::clicked, this, [this] { ToHidden(); });
  connect(ButtonUp, &QPushButton::clicked, this, [this] { MoveUp(); });
  connect(ButtonDown, &QPushButton::clicked, this, [this] { MoveDown(); });
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListVisible, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(ListHidden, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  // The rows selected above were set before the signals were connected, so the buttons need this
  // first update.
  UpdateButtons();
  resize(520, 360);
}

// Up needs a row above and Down a row below. With three visible rows, row 0 allows only Down, row
// 2 only Up; with no current row (-1), both are off.
void TfrmFieldPositionEditor::UpdateButtons() {
  const int row = ListVisible->currentRow();
  const int count = ListVisible->count();
  ButtonToVisible->setEnabled(ListHidden->currentRow() >= 0);
  ButtonToHidden->setEnabled(row >= 0);
  ButtonUp->setEnabled(row > 0);
  ButtonDown->setEnabled(row >= 0 && row < count - 1);
}

void TfrmFieldPositionEditor::MoveAcross(QListWidget* from, QListWidget* to, bool visible) {
  const int row = from->currentRow();
  if (row < 0) return;
  // takeItem removes the item without deleting it and leaves its ownership to the caller, so it
  // has to go into the other list.
  QListWidgetItem* item = from->takeItem(row);
  const int index = item->data(IndexRole).toInt();
  to->addItem(item);
  // The selection stays at its place, or on the last entry.
  if (from->count() > 0) from->setCurrentRow(std::min(row, from->count() - 1));
  // A list that was empty has no current row; selecting the first one lets its arrow button work
  // at once.
  if (to->currentRow() < 0) to->setCurrentRow(0);
  // Called after both lists are updated, and skipped when no callback is set.
  if (OnVisibleChanged) OnVisibleChanged(index, visible);
  // Needed besides the signals: adding an item need not change the current row. With row 1 of two
  // current, Down is off, and a third item must turn it on.
  UpdateButtons();
}

void TfrmFieldPositionEditor::ToVisible() {
  MoveAcross(ListHidden, ListVisible, true);
}

void TfrmFieldPositionEditor::ToHidden() {
  MoveAcross(ListVisible, ListHidden, false);
}

// The item is taken out and put back one row higher, then selected again so that repeated clicks
// keep moving the same column. From row 2 it goes to row 1; the first row stays.
void TfrmFieldPositionEditor::MoveUp() {
  const int row = ListVisible->currentRow();
  if (row <= 0) return;
  QListWidgetItem* item = ListVisible->takeItem(row);
  ListVisible->insertItem(row - 1, item);
  ListVisible->setCurrentRow(row - 1);
  UpdateButtons();
}

void TfrmFieldPositionEditor::MoveDown() {
  const int row = ListVisible->currentRow();
  // The last row has nothing below it, and an empty selection gives -1; both leave the list alone.
  if (row < 0 || row >= ListVisible->count() - 1) return;
  QListWidgetItem* item = ListVisible->takeItem(row);
  ListVisible->insertItem(row + 1, item);
  ListVisible->setCurrentRow(row + 1);
  UpdateButtons();
}

// Visible columns come first, then the hidden ones. With 0 and 2 visible and 1 and 3 hidden,
// moving 2 up gives 2, 0, 1, 3.
std::vector<int> TfrmFieldPositionEditor::Order() const {
  std::vector<int> order;
  for (QListWidget* list : {ListVisible, ListHidden})
    for (int i = 0; i < list->count(); ++i)
      order.push_back(list->item(i)->data(IndexRole).toInt());
  return order;
}

// On Cancel, order is left untouched, but the visibility calls made during the dialog have already
// taken place. The callback is set after construction, so filling the lists does not trigger it.
bool TfrmFieldPositionEditor::Execute(const std::vector<TFieldPosition>& columns,
                                      const std::function<void(int, bool)>& onVisible, std::vector<int>& order,
                                      QWidget* parent) {
  TfrmFieldPositionEditor d(columns, parent);
  d.OnVisibleChanged = onVisible;
  if (d.exec() != QDialog::Accepted) return false;
  order = d.Order();
  return true;
}

} // namespace orv::tavlo
