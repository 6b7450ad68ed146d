// The text editing dialog on the screen: the memo of the lines, the four
// attribute fields, the three alignment buttons (any of them can be
// released, leaving the lines' alignment as it is), the line step of a text
// block, the file and blank buttons, the palette of 49 special characters
// (buttons of 30 x 30 in rows of seven that never take the focus) and
// "ОК" / "Отмена".
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

#include "commands2d/TextEditDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace orv {

class TFormTextEditDialog : public QDialog {
public:
  static constexpr int MinWidth = 600, MinHeight = 280;
  static constexpr int PaletteButtonSize = 30;

  explicit TFormTextEditDialog(TFormTextEdit& model, QWidget* parent = nullptr);

  QTextEdit* Memo1() const { return FMemo; }
  QLineEdit* Field(TFormTextEdit::TField f) const { return FFields[static_cast<size_t>(f)]; }
  QToolButton* AlignButton(int tag) const { return FAlign[static_cast<size_t>(tag)]; }
  QLabel* Label2() const { return FStepLabel; }
  const std::vector<QToolButton*>& Palette() const { return FPalette; }
  QPushButton* OpenFileButton() const { return FOpen; }
  QPushButton* SaveFileButton() const { return FSave; }
  QToolButton* BlankButton() const { return FBlank; }
  QPushButton* OkButton() const { return FOk; }
  QPushButton* CancelButton() const { return FCancel; }

  void done(int r) override;

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  // The memo, caret and fields into the model, the action (an error is
  // shown), the model back on the screen.
  void Run(const std::function<void()>& action);
  void ToModel();
  void FromModel();
  void ApplyAlignment();

  TFormTextEdit& FModel;
  QTextEdit* FMemo = nullptr;
  std::array<QLineEdit*, 5> FFields{};
  std::array<QToolButton*, 3> FAlign{};
  QLabel* FStepLabel = nullptr;
  std::vector<QToolButton*> FPalette;
  QPushButton* FOpen = nullptr;
  QPushButton* FSave = nullptr;
  QToolButton* FBlank = nullptr;
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
  bool FUpdating = false;
};

} // namespace orv
