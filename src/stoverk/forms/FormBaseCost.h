// The window "База статей затрат" over TFrmBaseCost (Un_BaseCost.h): the
// group tree, the items grid with its filter and footer, the menus and the
// notice of other users' changes.
#pragma once

#include <QDialog>
#include <map>
#include <string>

#include "stoverk/Un_BaseCost.h"

class QAction;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeView;

namespace stoverk {

class TBaseTableModel;
class TBaseTreeModel;

class FormBaseCost : public QDialog {
public:
  explicit FormBaseCost(TFrmBaseCost& base, QWidget* parent = nullptr);
  ~FormBaseCost() override;
  QTreeView* GroupTree() const { return FTree; }
  QTableView* CostGrid() const { return FGrid; }
  QLabel* Footer() const { return FFooter; }
  QAction* Action(const std::string& caption) const;

protected:
  void done(int result) override;

private:
  void UpdateTexts();
  TFrmBaseCost& FBase;
  TBaseTreeModel* FGroupModel;
  TBaseTableModel* FCostModel;
  QTreeView* FTree;
  QTableView* FGrid;
  QLabel* FFooter;
  QLabel* FStatus;
  QAction* FRefresh;
  std::map<std::string, QAction*> FActions;
  int32_t FSubscription;
  bool FSaved = false;
};

// Registers the window for the library's ShowCostsBase (kind 3).
void RegisterCostWindow();

} // namespace stoverk
