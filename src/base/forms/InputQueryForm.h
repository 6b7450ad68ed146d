// The input form of TDialogs::InputQuery: a prompt, an edit field (or an
// editable combo box with the proposed values) and "ОК" / "Отмена".
// The state and the layout rules are TInputQuery's.
#pragma once

#include "base/MessageDialogs.h"
#include "base/forms/Localization.Forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class TInputQueryForm : public TForm {
public:
  TInputQueryForm(TInputQuery& query, QWidget* parent = nullptr);

  void GTTranslate() override;

  QLabel* PromptLabel() const { return FPrompt; }
  // The edit field (the combo box's own with a value list).
  QLineEdit* Edit() const { return FEdit; }
  QComboBox* Combo() const { return FCombo; }
  QPushButton* OkButton() const { return FOk; }
  QPushButton* CancelButton() const { return FCancel; }

private:
  void TextChanged(const QString& text);
  void OkClicked();

  TInputQuery& FQuery;
  QLabel* FPrompt = nullptr;
  QLineEdit* FEdit = nullptr;
  QComboBox* FCombo = nullptr;
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
};

} // namespace orv
