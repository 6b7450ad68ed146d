// The text parameters "Параметры текста" on the screen: the height, the
// character slant, the width factor and the line slant in degrees, "ОК"
// and "Отмена".
#pragma once

#include <QDialog>
#include <array>

#include "commands2d/KomTable.h"

class QLineEdit;
class QPushButton;

namespace orv {

class TFormTextParamDialog : public QDialog {
public:
  explicit TFormTextParamDialog(TFormTextParam& model, QWidget* parent = nullptr);

  // HSim, NakSim, SugSim, NakStrText.
  QLineEdit* Field(int i) const { return FFields[static_cast<size_t>(i)]; }
  QPushButton* OkButton() const { return FOk; }
  QPushButton* CancelButton() const { return FCancel; }

  void done(int r) override;

private:
  TFormTextParam& FModel;
  std::array<QLineEdit*, 4> FFields{};
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
};

} // namespace orv
