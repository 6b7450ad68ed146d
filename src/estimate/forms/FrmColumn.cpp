/*
 * Shows the columns of a TListColumns as a checkable list and lets the user switch and, if
 * allowed, reorder them. FWork holds the state: a check, move or reset goes to it first, and Fill
 * then rebuilds the whole list from it. FFilling keeps that rebuild from being taken for user
 * input. Closing the dialog tells FWork whether the changes were accepted.
 */
#include "estimate/forms/FrmColumn.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Localization.h"

namespace estimate {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}
} // namespace

TFrmColumn::TFrmColumn(TListColumns& src, bool allowMove, QWidget* parent) : QDialog(parent), FWork(src, allowMove) {
  setWindowTitle(Tr("Отображение колонок"));
  setFixedSize(344, 475);
  auto* layout = new QVBoxLayout(this);
  FTitle = new QLineEdit(this);
  FTitle->setReadOnly(true);
  layout->addWidget(FTitle);
  auto* middle = new QHBoxLayout;
  FList = new QListWidget(this);
  middle->addWidget(FList);
  auto* side = new QVBoxLayout;
  FUp = new QPushButton(Tr("Переместить вверх"), this);
  FDown = new QPushButton(Tr("Переместить вниз"), this);
  FReset = new QPushButton(Tr("Сбросить все"), this);
  for (QPushButton* b : {FUp, FDown, FReset}) {
    side->addWidget(b);
    // The buttons are hidden when moving is not allowed, and that includes the reset.
    b->setVisible(allowMove);
  }
  side->addStretch();
  middle->addLayout(side);
  layout->addLayout(middle);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  FOk = new QPushButton("OK", this);
  FCancel = new QPushButton(Tr("Отмена"), this);
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  layout->addLayout(buttons);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (FFilling) return;
    FWork.Check(FList->row(item), item->checkState() == Qt::Checked);
    // Redrawn from FWork, so the box shows the state FWork settled on, not simply the one clicked.
    Fill();
  });
  connect(FList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (FFilling) return;
    // Selecting a row changes no column, so only the move buttons need updating.
    FWork.Click(row);
    UpdateButtons();
  });
  connect(FUp, &QPushButton::clicked, this, [this] {
    FWork.MoveUp();
    Fill();
  });
  connect(FDown, &QPushButton::clicked, this, [this] {
    FWork.MoveDown();
    Fill();
  });
  connect(FReset, &QPushButton::clicked, this, [this] {
    FWork.ResetAll();
    Fill();
  });
  Fill();
}

void TFrmColumn::Fill() {
  // Covers clear() and setCurrentRow() as well: without it their row changes would reach
  // FWork.Click and disturb the current row that is restored below.
  FFilling = true;
  FTitle->setText(QString::fromStdString(FWork.Title()));
  FList->clear();
  for (int32_t i = 0; i < FWork.Count(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(FWork.RowText(i)), FList);
    const TOutColumns::TColumnState s = FWork.RowState(i);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A fixed column is shown half-checked and in grey text, to tell it from visible (checked) and
    // hidden (unchecked) ones.
    item->setCheckState(s == TOutColumns::TColumnState::csFixed     ? Qt::PartiallyChecked
                        : s == TOutColumns::TColumnState::csVisible ? Qt::Checked
                                                                    : Qt::Unchecked);
    if (s == TOutColumns::TColumnState::csFixed)
      item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
  }
  if (FWork.Current() >= 0) FList->setCurrentRow(FWork.Current());
  FFilling = false;
  // Needed here because the row handler that normally does this is muted during the fill.
  UpdateButtons();
}

void TFrmColumn::UpdateButtons() {
  FUp->setEnabled(FWork.UpEnabled());
  FDown->setEnabled(FWork.DownEnabled());
}

// OK, Cancel, Escape and the window's close button all pass through here, so Finish is told the
// outcome each way, before the dialog closes.
void TFrmColumn::done(int result) {
  FWork.Finish(result == QDialog::Accepted);
  QDialog::done(result);
}

bool ShowColumnSelection(TListColumns& src, bool allowMove, QWidget* parent) {
  TFrmColumn form(src, allowMove, parent);
  return form.exec() == QDialog::Accepted;
}

} // namespace estimate
