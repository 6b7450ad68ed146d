// FormCursorOffset: the small modal dialog in which the 2D window takes a
// point typed from the keyboard, as an offset (Dx, Dy) from the cursor or
// as a length and an angle in degrees. Both fields take formulas; the
// rules are TCursorOffsetRules.
#pragma once

#include <QDialog>

#include "doc2d/SmallControls.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class TFormCursorOffset : public QDialog {
public:
  explicit TFormCursorOffset(bool polar, QWidget* parent = nullptr);

  QLineEdit* EditDx() const { return FEditDx; }
  QLineEdit* EditDy() const { return FEditDy; }
  QLabel* Label1() const { return FLabel1; }
  QLabel* Label2() const { return FLabel2; }
  QPushButton* ButtonOk() const { return FButtonOk; }
  const TCursorOffsetRules& Rules() const { return FRules; }

  // Closing with OK evaluates both fields; a field that does not evaluate
  // keeps the dialog open with that field focused (no message).
  void done(int r) override;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  TCursorOffsetRules FRules;
  QLabel* FLabel1;
  QLabel* FLabel2;
  QLineEdit* FEditDx;
  QLineEdit* FEditDy;
  QPushButton* FButtonOk;
  QPushButton* FButtonCancel;
};

// The offset dialog; on OK dx and dy hold the evaluated fields.
bool InputCursorOffset(double& dx, double& dy);
// The length-and-angle dialog; on OK length is the first field and angle
// the second one in radians (the field holds degrees).
bool InputPolarOffset(double& length, double& angle);

} // namespace orv
