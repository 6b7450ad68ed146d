// The windows of the value dialogs and pickers: the input box, "Задание
// нормы выработки", "Группа материалов", "Выберите группу" and "Тип
// материала". Each shows the state of its plain class (Un_InputBox.h,
// Un_SelectGroup.h) and forwards the user's actions to it.
#pragma once

#include <QDialog>

#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_SelectGroup.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeView;

namespace stoverk {

class TBaseTableModel;
class TBaseTreeModel;

class FormInputBox : public QDialog {
public:
  explicit FormInputBox(TfrmInputBox& box, QWidget* parent = nullptr);
  QLineEdit* Edit() const { return FEdit; }
  void accept() override;

private:
  TfrmInputBox& FBox;
  QLineEdit* FEdit;
};

class FormNormOut : public QDialog {
public:
  explicit FormNormOut(TFrmNormOut& norm, QWidget* parent = nullptr);
  ~FormNormOut() override;
  QLineEdit* HoursEdit() const { return FHours; }
  QLineEdit* UnitsEdit() const { return FUnits; }
  void accept() override;

private:
  void ShowTexts();
  TFrmNormOut& FNorm;
  QLineEdit* FHours;
  QLineEdit* FUnits;
};

class FormCardGrMat : public QDialog {
public:
  explicit FormCardGrMat(TFrmCardGrMat& card, QWidget* parent = nullptr);
  QLineEdit* NameEdit() const { return FName; }
  QComboBox* TypeBox() const { return FType; }
  void accept() override;

private:
  TFrmCardGrMat& FCard;
  QLineEdit* FName;
  QComboBox* FType;
};

class FormSelGr : public QDialog {
public:
  explicit FormSelGr(TFrmSelGr& chooser, QWidget* parent = nullptr);
  QTreeView* Tree() const { return FTree; }

private:
  TBaseTreeModel* FModel;
  QTreeView* FTree;
};

class FormTypeGrMat : public QDialog {
public:
  explicit FormTypeGrMat(TFrmTypeGrMat& chooser, QWidget* parent = nullptr);
  QTableView* Grid() const { return FGrid; }

private:
  TBaseTableModel* FModel;
  QTableView* FGrid;
};

// Registers the runners of these windows (TModalForm).
void RegisterValueDialogs();

} // namespace stoverk
