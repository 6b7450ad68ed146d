/*
 * Two windows read a dBase file and let the user assign a meaning to its fields, one for importing
 * materials and one for updating prices. Both embed TDbfGridPanel, which opens the file through a
 * TDbfFieldGrid and shows its fields as rows. The assignments live in the panel's combo boxes
 * until Store() copies them into the grid, so accept() must call Store() before CloseQuery.
 */
#include "stoverk/forms/FormImportDBF.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "stoverk/forms/BaseDataModels.h"

namespace stoverk {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
} // namespace

TDbfGridPanel::TDbfGridPanel(TDbfFieldGrid& grid, const std::vector<std::string>& meanings, QWidget* parent)
    : QWidget(parent), FGrid(grid), FMeanings(meanings) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout();
  FFile = new QLineEdit(this);
  FFile->setObjectName("FileEdit");
  FFile->setReadOnly(true);
  auto* browse = new QPushButton(Tr("Открыть"), this);
  browse->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, [this]() {
    const QString name = QFileDialog::getOpenFileName(this, Tr("Открыть"), FFile->text(), "dBASE (*.dbf)");
    if (!name.isEmpty()) Open(name);
  });
  FCodePage = new QComboBox(this);
  FCodePage->setObjectName("CodePageBox");
  FCodePage->addItems({"DOS", "Windows"});
  // activated fires on the user's choice alone, not on changes made by code. The handler depends
  // on the item order: index 0 is DOS, index 1 is Windows.
  connect(FCodePage, &QComboBox::activated, this, [this](int i) { FGrid.SetDos(i == 0); });
  row->addWidget(FFile, 1);
  row->addWidget(browse);
  row->addWidget(FCodePage);
  layout->addLayout(row);
  FTable = new QTableWidget(0, 4, this);
  FTable->setObjectName("FieldTable");
  FTable->setHorizontalHeaderLabels({Tr("Имя поля"), Tr("Тип поля"), Tr("Длина поля"), Tr("Соответствие")});
  FTable->verticalHeader()->hide();
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(FTable);
}

// The table is rebuilt from the rows the grid holds after the command. Each row gets a new combo
// box, so meanings chosen for an earlier file are dropped.
void TDbfGridPanel::Open(const QString& fileName) {
  FFile->setText(fileName);
  RunCommand([&]() { FGrid.OpenFile(fileName.toStdString()); });
  const auto& rows = FGrid.Rows();
  FTable->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    FTable->setItem(r, 0, new QTableWidgetItem(Q(rows[r].Name)));
    FTable->setItem(r, 1, new QTableWidgetItem(QString(QChar(rows[r].Type))));
    FTable->setItem(r, 2, new QTableWidgetItem(Q(rows[r].LengthText)));
    auto* box = new QComboBox(FTable);
    // This first item carries no data, so a field left unassigned gets an empty meaning in
    // Store().
    box->addItem("");
    // The box shows the translated text but keeps the original as item data; Store() reads the
    // data, so the result does not depend on the interface language.
    for (const auto& m : FMeanings)
      box->addItem(Tr(m.c_str()), Q(m));
    FTable->setCellWidget(r, 3, box);
  }
  if (OnOpened) OnOpened();
}

void TDbfGridPanel::Store() {
  auto& rows = FGrid.Rows();
  // Both counts bound the loop, so a table and a grid of different length cannot lead past the end
  // of either.
  for (int r = 0; r < FTable->rowCount() && r < static_cast<int>(rows.size()); ++r) {
    auto* box = qobject_cast<QComboBox*>(FTable->cellWidget(r, 3));
    rows[r].Meaning = box ? box->currentData().toString().toStdString() : "";
  }
}

FormImportDBF::FormImportDBF(TFrmImportDBF& import, QWidget* parent) : QDialog(parent), FImport(import) {
  setObjectName("FrmImportDBF");
  setWindowTitle(Tr(TFrmImportDBF::Caption));
  auto* layout = new QVBoxLayout(this);
  FPanel = new TDbfGridPanel(import.Grid(), TFrmImportDBF::Meanings(), this);
  layout->addWidget(FPanel);
  auto* form = new QFormLayout();
  FUnique = new QComboBox(this);
  FUnique->setObjectName("UniqueBox");
  FUnique->addItems({Tr("Наименованию"), Tr("Артикулу и наименованию")});
  // Index 1 is article and name together; index 0, the name alone, gives false.
  connect(FUnique, &QComboBox::activated, this, [this](int i) { FImport.SetByArticleAndName(i == 1); });
  form->addRow(Tr("Проверять уникальность материала по"), FUnique);
  layout->addLayout(form);
  layout->addWidget(OkCancelBox(this));
  resize(560, 420);
}

void FormImportDBF::accept() {
  FPanel->Store();
  TFrmImportDBF::TCloseResult r = TFrmImportDBF::TCloseResult::StayOpen;
  // The result is preset to StayOpen, so a close test that returns nothing keeps the window open.
  RunCommand([&]() { r = FImport.CloseQuery(); });
  if (r == TFrmImportDBF::TCloseResult::Ok) QDialog::accept();
}

FormUpdatePrice::FormUpdatePrice(TFrmUpdatePrice& update, QWidget* parent) : QDialog(parent), FUpdate(update) {
  setObjectName("FrmUpdatePrice");
  setWindowTitle(Tr(TFrmUpdatePrice::Caption));
  auto* layout = new QVBoxLayout(this);
  FPanel = new TDbfGridPanel(update.Grid(), TFrmUpdatePrice::Meanings(), this);
  layout->addWidget(FPanel);
  FCount = new QLabel(this);
  FCount->setObjectName("CountLabel");
  layout->addWidget(FCount);
  // Runs at the end of each Open(), when the grid already holds the new file's data. With 120
  // records and no date the label ends after "120"; a date, if there is one, is appended behind
  // it.
  FPanel->OnOpened = [this]() {
    QString text = Tr("Количество записей") + ": " + QString::number(FUpdate.Grid().RecordCount());
    const std::string date = FUpdate.Grid().FirstDate();
    if (!date.empty()) text += "   " + Tr("Дата выгрузки цен") + ": " + Q(date);
    FCount->setText(text);
  };
  auto* form = new QFormLayout();
  FMode = new QComboBox(this);
  FMode->setObjectName("ModeBox");
  FMode->addItems({Tr("Артикулу"), Tr("Артикулу и наименованию"), Tr("Наименованию")});
  // The index is passed on as the update type, so the item order is part of the contract: 0
  // article, 1 article and name, 2 name.
  connect(FMode, &QComboBox::activated, this, [this](int i) { FUpdate.SetTypeUpdate(i); });
  form->addRow(Tr("Поиск материала осуществляется по"), FMode);
  layout->addLayout(form);
  layout->addWidget(OkCancelBox(this));
  resize(560, 420);
}

void FormUpdatePrice::accept() {
  FPanel->Store();
  TFrmUpdatePrice::TCloseResult r = TFrmUpdatePrice::TCloseResult::StayOpen;
  RunCommand([&]() { r = FUpdate.CloseQuery(); });
  if (r == TFrmUpdatePrice::TCloseResult::Ok) QDialog::accept();
}

void RegisterImportDbfWindows() {
  RegisterModalRunner<FormImportDBF, TFrmImportDBF>();
  RegisterModalRunner<FormUpdatePrice, TFrmUpdatePrice>();
}

} // namespace stoverk
