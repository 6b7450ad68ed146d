// The window of the output-form tables of one kind and the card
// "Таблица выходной формы", over TFrmTableForm and TFrmCardTab
// (Un_TableForm.h).
#pragma once

#include <QDialog>

#include "stoverk/Un_TableForm.h"

class QAction;
class QLineEdit;
class QTableView;
class QTreeView;

namespace stoverk {

class TBaseTableModel;
class TBaseTreeModel;

class FormTableForm : public QDialog {
public:
  explicit FormTableForm(TFrmTableForm& tables, QWidget* parent = nullptr);
  ~FormTableForm() override;
  QTreeView* GroupTree() const { return FTree; }
  QTableView* TableGrid() const { return FGrid; }
  QAction* AddTableAction() const { return FAddTable; }

private:
  TFrmTableForm& FTables;
  TBaseTreeModel* FGroupModel;
  TBaseTableModel* FTableModel;
  QTreeView* FTree;
  QTableView* FGrid;
  QAction* FAddTable;
  int32_t FSubscription;
};

class FormCardTab : public QDialog {
public:
  explicit FormCardTab(TFrmCardTab& card, QWidget* parent = nullptr);
  QLineEdit* NameEdit() const { return FName; }
  QLineEdit* AbbrevEdit() const { return FAbbrev; }
  QLineEdit* ClassesEdit() const { return FClasses; }
  void accept() override;

private:
  TFrmCardTab& FCard;
  QLineEdit* FName;
  QLineEdit* FAbbrev;
  QLineEdit* FClasses;
};

// Registers the card's runner and the window for the exports of kinds 10
// to 12 (read-only when the call frame says so).
void RegisterTableFormWindows();

} // namespace stoverk
