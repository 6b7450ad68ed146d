// "Допуска и посадки (мкм)" on the screen: the grids of the fits model, the
// two system buttons, the red no-tolerances label and OK, which takes the
// field of the current column of the grid entered last.
#pragma once

#include <QDialog>

#include "dimensions/Form811.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace orv {

class TForm811Dialog : public QDialog {
public:
  // The model is filled (FormCreate) by the caller.
  explicit TForm811Dialog(TForm811& model, QWidget* parent = nullptr);

  QLabel* Label1() const { return FLabel1; }
  QLabel* Label3() const { return FLabel3; }
  QPushButton* SBVal() const { return FSBVal; }
  QPushButton* SBOtv() const { return FSBOtv; }
  QTableWidget* StringGrid1() const { return FGrids[0]; }
  QTableWidget* StringGrid2() const { return FGrids[1]; }
  QPushButton* ButtonOk() const { return FOk; }

  // OK, a double click or Enter in a grid: closes with OK when the model
  // takes the field.
  void OkClick();

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void SBValClick();
  void Fill(QTableWidget* grid, const TForm811::TGrid& cells);

  TForm811& FModel;
  QLabel* FLabel1;
  QLabel* FLabel3;
  QPushButton* FSBVal;
  QPushButton* FSBOtv;
  QTableWidget* FGrids[2];
  QPushButton* FOk;
  QPushButton* FCancel;
};

// Puts the dialog behind RunForm811.
void RegisterForm811Dialog();

} // namespace orv
