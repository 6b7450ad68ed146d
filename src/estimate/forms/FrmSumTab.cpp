/*
 * Shows summary rows in a read-only grid and exports them to XLS or TXT. ShowSummaryByTables
 * computes the rows once and hands them to the window, which owns them; Export writes from those
 * rows and not from the grid, so both show the same figures.
 */
#include "estimate/forms/FrmSumTab.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/FileUtils.h"

namespace estimate {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}
} // namespace

TFrmSumTab::TFrmSumTab(std::vector<TSummaryRow> rows, bool showProduct, QWidget* parent)
    : QDialog(parent), FRows(std::move(rows)), FShowProduct(showProduct) {
  setWindowTitle(Tr("Сводная стоимость по таблицам"));
  resize(561, 441);
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  layout->setMenuBar(menu);
  QMenu* exp = menu->addMenu(Tr("Файл"))->addMenu(Tr("Экспорт"));
  FXls = exp->addAction(Tr("Экспорт в XLS"));
  FTxt = exp->addAction(Tr("Экспорт в TXT"));
  connect(FXls, &QAction::triggered, this, [this] { Export(true); });
  connect(FTxt, &QAction::triggered, this, [this] { Export(false); });

  FGrid = new QTableWidget(static_cast<int>(FRows.size()), 4, this);
  QStringList captions;
  for (const std::string& c : SummaryCaptions())
    captions << QString::fromStdString(c);
  FGrid->setHorizontalHeaderLabels(captions);
  FGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Sorting has to be off during filling: in a sorted table setItem may move the row before its
  // other cells are set.
  FGrid->setSortingEnabled(false);
  FGrid->verticalHeader()->setVisible(false);
  for (size_t r = 0; r < FRows.size(); ++r) {
    const TSummaryRow& row = FRows[r];
    // The cells must follow the order of SummaryCaptions, and column 2 must stay the product cost,
    // as it is the one hidden below.
    const std::string cells[] = {row.Classes, row.Name, row.Product, row.Order};
    for (int c = 0; c < 4; ++c)
      FGrid->setItem(static_cast<int>(r), c, new QTableWidgetItem(QString::fromStdString(cells[c])));
  }
  // The column is filled and then hidden, not left out, so the indexes are the same in both modes.
  FGrid->setColumnHidden(2, !FShowProduct);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(FGrid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton("OK", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
}

// False means that nothing was exported: no runner, a cancelled dialog, an empty name or a failed
// write. Only the failed write shows a message.
bool TFrmSumTab::Export(bool xls) {
  // Reads the installed runner by replacing it with an empty one and restores it right away, so
  // later dialogs still have it.
  orv::TFileDialogRunner runner = orv::TFileDialogTable::SetRunner({});
  orv::TFileDialogTable::SetRunner(runner);
  if (!runner.Save) return false;
  const std::string filter =
      xls ? std::string("Microsoft Excel (*.xls)|*.xls") : orv::TranslateStr("Текстовые документы") + " (*.txt)|*.txt";
  std::string name;
  if (!runner.Save(orv::TranslateStr("Экспорт"), filter, "", name, 1) || name.empty()) return false;
  // "sum" becomes "sum.xls" or "sum.txt" by the chosen format; a typed extension is kept, even one
  // of the other format.
  if (orv::ExtractFileExt(name).empty()) name += xls ? ".xls" : ".txt";
  try {
    if (xls)
      SaveSummaryToXLS(FRows, FShowProduct, name);
    else
      SaveSummaryToTXT(FRows, FShowProduct, name);
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
    return false;
  }
  return true;
}

void ShowSummaryByTables(const std::vector<TSummaryTable>& tables, const TListEstimateObject& items, int32_t orderCount,
                         bool showProduct, const TOptionEstimate& options, QWidget* parent) {
  // The summary is computed before the window opens and is not updated while it is shown.
  TFrmSumTab form(SummaryByTables(tables, items, orderCount, options), showProduct, parent);
  form.exec();
}

} // namespace estimate
