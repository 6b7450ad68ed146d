// TFormInfo: the modal measurement information window. It shows the values
// of one TMeasureInfo (commands2d/MeasureInfo.h) read-only: panel 1 with L,
// Fi, Dx, Dy; panel 2 with Fi1, Fi2; panel 3 with R; only the panel of the
// kind is visible. OK, Enter and Esc close it.
#pragma once

#include <QDialog>
#include <array>

#include "commands2d/MeasureInfo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orv {

class TFormInfo : public QDialog {
public:
  explicit TFormInfo(const TMeasureInfo& info, QWidget* parent = nullptr);

  uint8_t NomInfo() const { return FNomInfo; }
  QWidget* Panel(int32_t n) const { return FPanels[static_cast<size_t>(n - 1)]; }
  // Label1 .. Label7 and Edit1 .. Edit7 in the order of the panels.
  QLabel* Label(int32_t n) const { return FLabels[static_cast<size_t>(n - 1)]; }
  QLineEdit* Edit(int32_t n) const { return FEdits[static_cast<size_t>(n - 1)]; }
  QPushButton* ButtonOk() const { return FButtonOk; }

private:
  uint8_t FNomInfo;
  std::array<QWidget*, 3> FPanels{};
  std::array<QLabel*, 7> FLabels{};
  std::array<QLineEdit*, 7> FEdits{};
  QPushButton* FButtonOk = nullptr;
};

// Puts the window behind the automatic entry's ShowInfoWindow.
void RegisterFormInfo();

} // namespace orv
