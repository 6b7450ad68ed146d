// The special-sign text dialogs on the screen: "Параметры спецзнака" with
// its four fields and the palette of drawing symbols (tool buttons that
// never take the focus, their pictures stroked from the font's own
// symbols), and "Группа позиций" with its memo of positions.
#pragma once

#include <array>

#include <QDialog>
#include <QIcon>

#include "dimensions/KomSpecznakText.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace orv {

// The picture of drawing symbol n of the font's symbol set.
QIcon SpecznakSymbolIcon(int32_t Number, int32_t Size = 24);

class TForm47_1Dialog : public QDialog {
public:
  // The model is opened (FormActivate) by the caller.
  explicit TForm47_1Dialog(TForm47_1& model, QWidget* parent = nullptr);

  QLineEdit* Field(int32_t i) const { return FFields[static_cast<size_t>(i)]; }
  QLabel* Label(int32_t i) const { return FLabels[static_cast<size_t>(i)]; }
  QToolButton* PaletteButton(int32_t i) const { return FPalette[static_cast<size_t>(i)]; }
  QPushButton* ButtonOk() const { return FOk; }
  // The fields into the model (texts and carets).
  void Take();
  void done(int r) override;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void PaletteClicked(int32_t Tag);
  void Put();

  TForm47_1& FModel;
  std::array<QLineEdit*, 4> FFields{};
  std::array<QLabel*, 4> FLabels{};
  std::array<QToolButton*, 49> FPalette{};
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
  // The field last active (the palette takes no focus).
  int32_t FLastField = 0;
};

class TForm47_19Dialog : public QDialog {
public:
  explicit TForm47_19Dialog(TForm47_19& model, QWidget* parent = nullptr);
  QPlainTextEdit* Memo() const { return FMemo; }
  void done(int r) override;

private:
  TForm47_19& FModel;
  QPlainTextEdit* FMemo = nullptr;
};

// Puts both dialogs behind EditSpecznakTexts and EditGroupPozic.
void RegisterSpecznakTextDialogs();

} // namespace orv
