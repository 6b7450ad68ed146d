// The dialog "Параметры линий": the printed widths of thick and thin lines
// in millimetres, or one width for all lines.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "druvok/DrvPrint.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace orv::druvok {

class TFormLinii : public QDialog {
public:
  explicit TFormLinii(const TDrvLineWidthsMM& widths, QWidget* parent = nullptr);

  // The widths and the flag as accepted; unchanged until OK passes.
  const TDrvLineWidthsMM& Widths() const { return FWidths; }

  QComboBox* ComboBox1 = nullptr; // thick
  QComboBox* ComboBox2 = nullptr; // thin
  QComboBox* ComboBox3 = nullptr; // one width
  QCheckBox* CheckBox1 = nullptr;
  QWidget* Panel = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;

  // The number check of a box's text for [0.001, 100]; false after it has
  // shown its message.
  std::function<bool(const std::string& text, double& value)> CheckValue;

  void accept() override;

private:
  void FlagChanged();
  bool TakeBox(QComboBox* box, double& value);
  TDrvLineWidthsMM FWidths;
};

// Shows the dialog modally; on OK the widths are taken and true returned.
bool ShowLinesDialog(QWidget* parent, TDrvLineWidthsMM& widths);

} // namespace orv::druvok
