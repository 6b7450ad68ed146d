// The windows of the classes and units: the classes window with its class
// group card, "Входящие классы", "Единицы измерения" and "Замена единицы
// измерения". Each shows the state of its plain class (Un_Classes.h,
// Un_ClassDel.h, Un_Measure.h) and forwards the user's actions to it.
#pragma once

#include <QDialog>

#include "stoverk/Un_ClassDel.h"
#include "stoverk/Un_Classes.h"
#include "stoverk/Un_Measure.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeView;

namespace stoverk {

class TBaseTableModel;
class TBaseTreeModel;

class FormClasses : public QDialog {
public:
  explicit FormClasses(TFrmClasses& classes, QWidget* parent = nullptr);
  ~FormClasses() override;
  QTreeView* GroupTree() const { return FTree; }
  QTableView* ClassGrid() const { return FGrid; }
  QAction* AddClassAction() const { return FAddClass; }

private:
  void UpdateActions();
  TFrmClasses& FClasses;
  TBaseTreeModel* FGroupModel;
  TBaseTableModel* FClassModel;
  QTreeView* FTree;
  QTableView* FGrid;
  int32_t FGroupSubscription, FClassSubscription;
  QAction *FAddGroup, *FRenameGroup, *FDeleteGroup, *FAddClass, *FEditClass, *FDeleteClass;
};

class FormCardGrClass : public QDialog {
public:
  explicit FormCardGrClass(TFrmCardGrClass& card, QWidget* parent = nullptr);
  ~FormCardGrClass() override;
  QLineEdit* NameEdit() const { return FName; }
  QLineEdit* CodeEdit() const { return FCode; }
  void accept() override;

private:
  TFrmCardGrClass& FCard;
  QLineEdit* FName;
  QLineEdit* FCode;
};

class FormClassDel : public QDialog {
public:
  explicit FormClassDel(TFrmClassDel& links, QWidget* parent = nullptr);
  QTableView* Grid() const { return FGrid; }
  QPushButton* DeleteButton() const { return FDelete; }
  QPushButton* DeleteAllButton() const { return FDeleteAll; }

private:
  void UpdateButtons();
  TFrmClassDel& FLinks;
  TBaseTableModel* FModel;
  QTableView* FGrid;
  QPushButton* FDelete;
  QPushButton* FDeleteAll;
};

class FormMeasure : public QDialog {
public:
  explicit FormMeasure(TFrmMeasure& units, QWidget* parent = nullptr);
  QTableView* Grid() const { return FGrid; }
  TBaseTableModel* Model() const { return FModel; }

private:
  TFrmMeasure& FUnits;
  TBaseTableModel* FModel;
  QTableView* FGrid;
};

class FormRepMes : public QDialog {
public:
  explicit FormRepMes(TFrmRepMes& choice, QWidget* parent = nullptr);
  QComboBox* SourceBox() const { return FSource; }
  QComboBox* ReplacementBox() const { return FReplacement; }
  void accept() override;

private:
  TFrmRepMes& FChoice;
  QComboBox* FSource;
  QComboBox* FReplacement;
};

// Registers the runners of these windows (TModalForm).
void RegisterClassWindows();

} // namespace stoverk
