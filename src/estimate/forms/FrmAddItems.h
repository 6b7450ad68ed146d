// The dialogs adding base items to the current estimate: "Добавить
// материалы в расчеты" (TFrmAddMat), "Добавить операции в расчеты"
// (TFrmAddOpr) and "Добавить статью затрат" (TFrmAddCost). They show the
// state of TAddItemsWork: the group tree, the base grid with its filter,
// the chosen grid; "OK" adds the chosen items.
#pragma once

#include <QDialog>

#include "estimate/Un_EstAddItems.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace estimate {

class TFrmAddItems : public QDialog {
public:
  TFrmAddItems(TAddKind kind, stoverk::Tmdm& mdm, TListEstimate& list, QWidget* parent = nullptr);
  TAddItemsWork& Work() { return FWork; }
  QTreeWidget* Tree() const { return FTree; }
  QTableWidget* BaseGrid() const { return FBase; }
  QTableWidget* ChosenGrid() const { return FChosen; }
  QLineEdit* FilterEdit() const { return FFilter; }
  QPushButton* AddButton() const { return FAdd; }
  QAction* SubgroupsItem() const { return FSubgroups; }
  // "Добавить в таблицу" for the base grid's current row.
  void AddCurrent();
  void done(int result) override;

private:
  void FillBase();
  void FillChosen();

  TAddItemsWork FWork;
  QTreeWidget* FTree;
  QTableWidget *FBase, *FChosen;
  QLineEdit* FFilter;
  QComboBox* FField = nullptr;
  QPushButton* FAdd;
  QAction* FSubgroups;
  bool FFilling = false;
};

class TFrmAddMat : public TFrmAddItems {
public:
  TFrmAddMat(stoverk::Tmdm& mdm, TListEstimate& list, QWidget* parent = nullptr)
      : TFrmAddItems(TAddKind::akMaterial, mdm, list, parent) {}
  // True when closed with "OK" and at least one chosen row.
  static bool ShowForm(stoverk::Tmdm& mdm, TListEstimate& list, QWidget* parent = nullptr);
};

class TFrmAddOpr : public TFrmAddItems {
public:
  TFrmAddOpr(stoverk::Tmdm& mdm, TListEstimate& list, QWidget* parent = nullptr)
      : TFrmAddItems(TAddKind::akOperation, mdm, list, parent) {}
  static bool ShowForm(stoverk::Tmdm& mdm, TListEstimate& list, QWidget* parent = nullptr);
};

class TFrmAddCost : public TFrmAddItems {
public:
  TFrmAddCost(stoverk::Tmdm& mdm, TListEstimate& list, QWidget* parent = nullptr)
      : TFrmAddItems(TAddKind::akCosts, mdm, list, parent) {}
  static bool ShowForm(stoverk::Tmdm& mdm, TListEstimate& list, QWidget* parent = nullptr);
};

} // namespace estimate
