// "Экспорт номенклатуры": the column table with its ticks and the file to
// write; shows the state of TFrmExportBase (Un_ExportBase.h).
#pragma once

#include <QDialog>

#include "stoverk/Un_ExportBase.h"

class QLineEdit;
class QTableWidget;

namespace stoverk {

class FormExportBase : public QDialog {
public:
  explicit FormExportBase(TFrmExportBase& exporter, QWidget* parent = nullptr);
  QTableWidget* Table() const { return FTable; }
  QLineEdit* FileEdit() const { return FFile; }
  void accept() override;

private:
  TFrmExportBase& FExport;
  QTableWidget* FTable;
  QLineEdit* FFile;
};

void RegisterExportWindows();

} // namespace stoverk
