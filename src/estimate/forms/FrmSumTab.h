// "Сводная стоимость по таблицам": the summary rows of a price window's
// output tables in a read-only grid, with "Файл" → "Экспорт" → "Экспорт в
// XLS" / "Экспорт в TXT" (save dialogs titled "Экспорт").
#pragma once

#include <QDialog>
#include <vector>

#include "estimate/Un_EstSummaryTab.h"

class QAction;
class QTableWidget;

namespace estimate {

class TFrmSumTab : public QDialog {
public:
  TFrmSumTab(std::vector<TSummaryRow> rows, bool showProduct, QWidget* parent = nullptr);
  QTableWidget* Grid() const { return FGrid; }
  QAction* ExportXls() const { return FXls; }
  QAction* ExportTxt() const { return FTxt; }
  // The save dialog and the export; false when cancelled.
  bool Export(bool xls);

private:
  std::vector<TSummaryRow> FRows;
  bool FShowProduct;
  QTableWidget* FGrid;
  QAction *FXls, *FTxt;
};

void ShowSummaryByTables(const std::vector<TSummaryTable>& tables, const TListEstimateObject& items, int32_t orderCount,
                         bool showProduct, const TOptionEstimate& options, QWidget* parent = nullptr);

} // namespace estimate
