// The Qt side of the dimension builders: RegisterDimensionsForms puts the
// dimension settings dialog behind ShowParRazm and the fits dialog behind
// RunForm811, once, after StartUpDimensions.
#pragma once

#include <QDialog>
#include <QImage>

#include "dimensions/ParRazmForm.h"

class QComboBox;
class QPushButton;

namespace orv {

constexpr int ArrowPictureWidth = 70;
constexpr int ArrowPictureHeight = 12;
// The picture "STR" + n (n 1..4) of an arrow type, drawn by the program on
// white with pure red as the transparent colour; a null image otherwise.
QImage LoadBitmapSTR(int n);

// "Параметры размеров": the boxes of the model; closing with OK runs its
// checks (a failure keeps the dialog open, the failing box focused) and
// writes it.
class TFormParRazmDialog : public QDialog {
public:
  explicit TFormParRazmDialog(TFormParRazm& model, QWidget* parent = nullptr);

  QComboBox* ComboBox1() const { return FBoxes[0]; }
  QComboBox* ComboBox2() const { return FBoxes[1]; }
  QComboBox* ComboBox3() const { return FBoxes[2]; }
  QComboBox* ComboBox4() const { return FBoxes[3]; }
  QComboBox* ComboBox5() const { return FBoxes[4]; }
  QComboBox* ComboboxTL() const { return FBoxes[5]; }
  QComboBox* ComboboxTU() const { return FBoxes[6]; }
  QPushButton* ButtonOk() const { return FOk; }

  void done(int r) override;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  TFormParRazm& FModel;
  QComboBox* FBoxes[7];
  QPushButton* FOk;
  QPushButton* FCancel;
};

void RegisterDimensionsForms();

} // namespace orv
