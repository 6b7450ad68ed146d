#include "estimate/forms/FrmExpOrdDBF.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "estimate/Un_EstDBF.h"
#include "platform/FileUtils.h"

namespace estimate {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}
} // namespace

TFrmExpOrdDBF::TFrmExpOrdDBF(const TEstimate& estimate, const TOptionEstimate& options, QWidget* parent)
    : QDialog(parent), FEstimate(estimate), FOptions(options) {
  setWindowTitle(Tr("Экспорт заказа в DBF"));
  setFixedSize(564, 331);
  auto* layout = new QVBoxLayout(this);
  auto* files = new QGridLayout;
  const auto fileRow = [&](int row, const char* caption) {
    auto* edit = new QLineEdit(this);
    edit->setReadOnly(true);
    auto* button = new QPushButton("...", this);
    button->setFixedWidth(32);
    files->addWidget(new QLabel(Tr(caption), this), row, 0);
    files->addWidget(edit, row, 1);
    files->addWidget(button, row, 2);
    connect(button, &QPushButton::clicked, this, [this, edit] { ChooseFile(edit); });
    return edit;
  };
  FOrder = fileRow(0, "Файл заказа");
  FComposition = fileRow(1, "Файл состава заказа");
  layout->addLayout(files);
  layout->addWidget(new QLabel(Tr("Структура файла состава заказа"), this));
  FGrid = new QTableWidget(7, 4, this);
  FGrid->setHorizontalHeaderLabels({Tr("Наименование параметра"), Tr("Тип поля"), Tr("Длина поля"), Tr("Имя поля")});
  FGrid->verticalHeader()->setVisible(false);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setSelectionMode(QAbstractItemView::NoSelection);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  FGrid->setColumnWidth(0, 200);
  static const char* rows[7][4] = {{"Заказ", "Строка", "40", "CUSTID"},
                                   {"Код номенклатуры", "Строка", "20", "ITEMCODE"},
                                   {"Наименование номенклатуры", "Строка", "100", "ITEMNAME"},
                                   {"Количество", "Число", "20.5", "COUNT"},
                                   {"Единица измерения", "Строка", "20", "UNITNAME"},
                                   {"Цена", "Число", "20.5", "PRICE"},
                                   {"Стоимость", "Число", "20.5", "SUM"}};
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 4; ++c)
      FGrid->setItem(r, c, new QTableWidgetItem(c < 2 ? Tr(rows[r][c]) : QString(rows[r][c])));
  layout->addWidget(FGrid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  FOk = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(FOk);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

void TFrmExpOrdDBF::ChooseFile(QLineEdit* edit) {
  orv::TFileDialogRunner runner = orv::TFileDialogTable::SetRunner({});
  orv::TFileDialogTable::SetRunner(runner);
  if (!runner.Save) return;
  std::string name = edit->text().toStdString();
  const std::string folder = orv::ExcludeTrailingPathDelimiter(FOptions.PathORD());
  if (!runner.Save(orv::TranslateStr("Экспорт"), "dBASE (*.dbf)|*.dbf", folder, name, 1) || name.empty()) return;
  if (orv::ExtractFileExt(name).empty()) name += ".dbf";
  edit->setText(QString::fromStdString(name));
}

void TFrmExpOrdDBF::done(int result) {
  if (result != QDialog::Accepted) {
    QDialog::done(result);
    return;
  }
  const std::string order = FOrder->text().toStdString(), comp = FComposition->text().toStdString();
  if (order.empty() || comp.empty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Не введено наименование файла"));
    return;
  }
  if (!TEstimateHelperDBF::SaveOrderToFilesDBF(FEstimate, order, comp, FOptions)) return;
  QDialog::done(result);
}

void ExportOrderDBF(const TEstimate& estimate, const TOptionEstimate& options, QWidget* parent) {
  TFrmExpOrdDBF form(estimate, options, parent);
  form.exec();
}

} // namespace estimate
