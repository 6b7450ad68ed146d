// The window of the hardware quantity parameters over TFrmPMMat
// (Un_PMMat.h).
#pragma once

#include <QDialog>

#include "stoverk/Un_PMMat.h"

class QTableView;
class QTreeView;

namespace stoverk {

class FormPMMat : public QDialog {
public:
  explicit FormPMMat(TFrmPMMat& params, QWidget* parent = nullptr);
  QTreeView* GroupTree() const { return FTree; }
  QTableView* ParamGrid() const { return FGrid; }

private:
  TFrmPMMat& FParams;
  QTreeView* FTree;
  QTableView* FGrid;
};

void RegisterPMMatWindow();

} // namespace stoverk
