// The windows of the operation references: "Стоимость нормо-часа",
// "Группы коэффициентов серийности" with "Коэффициент серийности",
// "Параметры с модели", the hole diameters, the groove kinds, the
// operation card, the cost item card and the formula editor. Each shows the
// state of its plain class and forwards the user's actions to it.
#pragma once

#include <QDialog>

#include "stoverk/Un_CardCost.h"
#include "stoverk/Un_CardOperation.h"
#include "stoverk/Un_CoefSeria.h"
#include "stoverk/Un_Groove.h"
#include "stoverk/Un_HourPrice.h"
#include "stoverk/Un_ParModel.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTreeView;

namespace stoverk {

class FormHourPrice : public QDialog {
public:
  explicit FormHourPrice(TFrmHourPrice& prices, QWidget* parent = nullptr);
  QTableView* Grid() const { return FGrid; }
  void accept() override;

private:
  TFrmHourPrice& FPrices;
  QTableView* FGrid;
};

class FormCoeffCoef : public QDialog {
public:
  explicit FormCoeffCoef(TFrmCoeffCoef& coef, QWidget* parent = nullptr);
  QTableView* GroupGrid() const { return FGroups; }
  QTableView* RangeGrid() const { return FRanges; }
  void accept() override;

private:
  TFrmCoeffCoef& FCoef;
  QTableView* FGroups;
  QTableView* FRanges;
};

class FormCardCoef : public QDialog {
public:
  explicit FormCardCoef(TFrmCardCoef& card, QWidget* parent = nullptr);
  ~FormCardCoef() override;
  QLineEdit* Field(TFrmCardCoef::TField f) const { return FEdit[f]; }
  void accept() override;

private:
  void Store();
  TFrmCardCoef& FCard;
  QLineEdit* FEdit[4];
  QPushButton* FOk;
};

class FormParModel : public QDialog {
public:
  explicit FormParModel(TFrmParModel& params, QWidget* parent = nullptr);
  QTreeView* GroupTree() const { return FTree; }
  QTableView* Grid() const { return FGrid; }
  QAction* SubGroupsAction() const { return FSubGroups; }

private:
  TFrmParModel& FParams;
  QTreeView* FTree;
  QTableView* FGrid;
  QAction* FSubGroups;
};

class FormPMHole : public QDialog {
public:
  explicit FormPMHole(TFrmPMHole& holes, QWidget* parent = nullptr);
  QTableView* Grid() const { return FGrid; }
  void accept() override;

private:
  TFrmPMHole& FHoles;
  QTableView* FGrid;
};

class FormGroove : public QDialog {
public:
  explicit FormGroove(TFrmGroove& grooves, QWidget* parent = nullptr);
  QTableView* Grid() const { return FGrid; }
  void accept() override;

private:
  TFrmGroove& FGrooves;
  QTableView* FGrid;
};

class FormOper : public QDialog {
public:
  explicit FormOper(TFrmOper& card, QWidget* parent = nullptr);
  ~FormOper() override;
  QLineEdit* NameEdit() const { return FName; }
  QComboBox* MeasureBox() const { return FMeasure; }
  QComboBox* PriceBox() const { return FPrice; }
  void accept() override;

private:
  void Show();
  TFrmOper& FCard;
  QLineEdit *FName, *FArticle, *FClasses, *FParam, *FSeries, *FNorm;
  QComboBox *FMeasure, *FPrice;
  QCheckBox* FUpdateNorm;
  QRadioButton *FNoRound, *FRoundUp;
};

class FormCost : public QDialog {
public:
  explicit FormCost(TFrmCost& card, QWidget* parent = nullptr);
  ~FormCost() override;
  QLineEdit* NameEdit() const { return FName; }
  QLineEdit* FormulaEdit() const { return FFormula; }
  void accept() override;

private:
  void Show();
  TFrmCost& FCard;
  QLineEdit *FName, *FArticle, *FFormula, *FClasses;
};

class FormFunc : public QDialog {
public:
  explicit FormFunc(TFrmFunc& editor, QWidget* parent = nullptr);
  QLineEdit* FormulaEdit() const { return FFormula; }
  QTreeView* Tree() const { return FTree; }
  void accept() override;

private:
  void Take();
  void Show();
  TFrmFunc& FEditor;
  QLineEdit* FFormula;
  QTreeView* FTree;
};

// Registers the runners of these windows, the operation and cost cards of
// the base windows and the groove chooser of the library's export.
void RegisterOperationRefWindows();

} // namespace stoverk
