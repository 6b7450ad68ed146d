// The copies-on-a-circle dialog on the screen: the fragment's starting
// turn, the even-placement boxes, the panel of the count and the copy
// angle, the rotation box, the group "Для информации" of an arc, and "ОК"
// / "Отмена". It shows TFormCopyOnCircle and forwards the clicks to it.
#pragma once

#include <QDialog>

#include "commands2d/KomCopyOnCircle.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace orv {

class TFormCopyOnCircleDialog : public QDialog {
public:
  explicit TFormCopyOnCircleDialog(TFormCopyOnCircle& model, QWidget* parent = nullptr);

  QCheckBox* CheckBoxPoOkr() const { return FPoOkr; }
  QCheckBox* CheckBoxPoObrazOkr() const { return FPoObrazOkr; }
  QCheckBox* CheckBoxRotate() const { return FRotate; }
  QLineEdit* NumEditStartAngle() const { return FStartAngle; }
  QLineEdit* NumEditStartAngleCopy() const { return FStartAngleCopy; }
  QLineEdit* NumEditCopyCount() const { return FCount; }
  QLineEdit* EditDN() const { return FDN; }
  QLineEdit* EditDK() const { return FDK; }
  QWidget* Panel() const { return FPanel; }

  void done(int r) override;
  void ShowModel();

private:
  void ReadControls();
  TFormCopyOnCircle& FModel;
  QCheckBox *FPoOkr, *FPoObrazOkr, *FRotate;
  QLineEdit *FStartAngle, *FStartAngleCopy, *FCount, *FDN, *FDK;
  QWidget* FPanel;
  QGroupBox* FInfo;
};

} // namespace orv
