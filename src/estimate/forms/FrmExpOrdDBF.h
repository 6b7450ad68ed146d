// "Экспорт заказа в DBF": the current estimate as an order for an
// accounting program, two dBase files of fixed layout (the order and its
// composition). The window shows the structure of the composition file and
// asks for the two file names; "ОК" writes both and closes, unless a name
// is missing ("Не введено наименование файла") or a file could not be
// written (the writer's message shown): then it stays open with both names.
#pragma once

#include <QDialog>
#include <string>

#include "estimate/Un_EstSettings.h"
#include "estimate/Un_TypeEstimateData.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace estimate {

class TFrmExpOrdDBF : public QDialog {
public:
  TFrmExpOrdDBF(const TEstimate& estimate, const TOptionEstimate& options, QWidget* parent = nullptr);
  QLineEdit* OrderFile() const { return FOrder; }
  QLineEdit* CompositionFile() const { return FComposition; }
  QTableWidget* Structure() const { return FGrid; }
  QPushButton* OkButton() const { return FOk; }
  // The save dialog of an edit's button.
  void ChooseFile(QLineEdit* edit);
  void done(int result) override;

private:
  const TEstimate& FEstimate;
  const TOptionEstimate& FOptions;
  QLineEdit *FOrder, *FComposition;
  QTableWidget* FGrid;
  QPushButton* FOk;
};

// Shows the window modally for the estimate.
void ExportOrderDBF(const TEstimate& estimate, const TOptionEstimate& options, QWidget* parent = nullptr);

} // namespace estimate
