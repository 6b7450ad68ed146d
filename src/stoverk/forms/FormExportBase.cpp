/*
 * Lets the user tick the columns to export and name the target file. The constructor fills the
 * table from the exporter's column list and ticks, and accept() writes ticks and file name back
 * before asking the exporter whether the window may close.
 */
#include "stoverk/forms/FormExportBase.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "stoverk/forms/BaseDataModels.h"

namespace stoverk {

FormExportBase::FormExportBase(TFrmExportBase& exporter, QWidget* parent) : QDialog(parent), FExport(exporter) {
  setObjectName("FrmExportBase");
  setWindowTitle(QString::fromStdString(exporter.FormCaption()));
  auto* layout = new QVBoxLayout(this);
  const auto& columns = TFrmExportBase::Columns();
  FTable = new QTableWidget(TFrmExportBase::ColumnCount, 5, this);
  FTable->setObjectName("ColumnTable");
  FTable->setHorizontalHeaderLabels(
      {Tr("Наименование параметра"), Tr("Тип поля"), Tr("Длина поля"), Tr("Имя поля"), Tr("Экспортировать")});
  FTable->verticalHeader()->hide();
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Row r stands for Columns()[r] and arParam()[r] alike; accept() relies on this, so the table
  // must not be sorted or reordered.
  for (int r = 0; r < TFrmExportBase::ColumnCount; ++r) {
    const auto& c = columns[r];
    FTable->setItem(r, 0, new QTableWidgetItem(Tr(c.Heading)));
    FTable->setItem(r, 1, new QTableWidgetItem(Tr(c.TypeText)));
    FTable->setItem(r, 2, new QTableWidgetItem(QString::fromUtf8(c.LengthText)));
    FTable->setItem(r, 3, new QTableWidgetItem(QString::fromUtf8(c.Field)));
    auto* tick = new QTableWidgetItem();
    // The tick stays clickable although edit triggers are off, because a check box is not an
    // editor.
    tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    tick->setCheckState(exporter.arParam()[r] ? Qt::Checked : Qt::Unchecked);
    FTable->setItem(r, 4, tick);
  }
  // Type, length and field name are filled in any case and merely hidden; the heading and the tick
  // stay visible.
  for (int col = 1; col <= 3; ++col)
    FTable->setColumnHidden(col, !exporter.ShowFieldColumns());
  FTable->horizontalHeader()->setStretchLastSection(true);
  FTable->resizeColumnsToContents();
  layout->addWidget(FTable);
  auto* row = new QHBoxLayout();
  FFile = new QLineEdit(this);
  FFile->setObjectName("FileEdit");
  auto* browse = new QPushButton(Tr("Сохранить как..."), this);
  browse->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, [this]() {
    QString filter = QString::fromStdString(FExport.FileFilter());
    // Keeps the part before the first bar: "DBF (*.dbf)|*.dbf" becomes "DBF (*.dbf)", the form Qt
    // reads.
    const int bar = filter.indexOf('|');
    if (bar >= 0) filter = filter.left(bar).trimmed();
    QString name = QFileDialog::getSaveFileName(this, Tr("Сохранить как..."), FFile->text(), filter);
    if (name.isEmpty()) return;
    const QString ext = QString::fromStdString(FExport.DefaultExt());
    // No dot is added here, so DefaultExt must bring it: with ".dbf", "list" becomes "list.dbf"
    // and "LIST.DBF" stays.
    if (!name.endsWith(ext, Qt::CaseInsensitive)) name += ext;
    FFile->setText(name);
  });
  row->addWidget(FFile);
  row->addWidget(browse);
  layout->addLayout(row);
  layout->addWidget(OkCancelBox(this));
  resize(620, 400);
}

void FormExportBase::accept() {
  for (int r = 0; r < TFrmExportBase::ColumnCount; ++r)
    FExport.arParam()[r] = FTable->item(r, 4)->checkState() == Qt::Checked;
  FExport.SetFileName(FFile->text().trimmed().toStdString());
  // Starts as StayOpen, so only a returned Ok closes the window.
  TFrmExportBase::TCloseResult result = TFrmExportBase::TCloseResult::StayOpen;
  RunCommand([&]() { result = FExport.CloseQuery(); });
  if (result == TFrmExportBase::TCloseResult::Ok) QDialog::accept();
}

void RegisterExportWindows() {
  RegisterModalRunner<FormExportBase, TFrmExportBase>();
}

} // namespace stoverk
