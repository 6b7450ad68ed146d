// NumEdit: the numeric field of the drafting dialogs. The rules (key
// filter, range check, empty-field rule, decimals) are TNumEditRules; the
// widget forwards its keys and focus changes to them.
#pragma once

#include <QLineEdit>

#include "doc2d/SmallControls.h"

namespace orv {

class TNumEdit : public QLineEdit {
public:
  explicit TNumEdit(QWidget* parent = nullptr);

  double Min() const { return FRules.Min(); }
  void SetMin(double v) { FRules.SetMin(v); }
  double Max() const { return FRules.Max(); }
  void SetMax(double v) { FRules.SetMax(v); }
  // Reading runs the leave-field check first, as leaving the field does.
  bool Error();
  void SetError(bool v) { FRules.SetError(v); }

  double Value() const;
  // Shows the value as "0.###" with the decimals it needs.
  void SetValue(double v);
  int32_t Decimals() const { return FRules.Decimals(); }

  TNumEditRules& Rules() { return FRules; }
  void CheckRange();

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  void LeaveField();
  TNumEditRules FRules;
};

} // namespace orv
