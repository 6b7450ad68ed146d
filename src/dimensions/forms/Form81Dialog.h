// "Формирование размерной надписи" on the screen: one widget per control of
// the inscription model, shown, enabled and filled as the model says after
// each handler. Typed keys, edits, exits and clicks go to the model's
// handlers; the focus follows the model's active control.
#pragma once

#include <array>

#include <QDialog>

#include "dimensions/KomRazmerAdd.h"

namespace orv {

class TForm81Dialog : public QDialog {
public:
  // The model is opened (FormActivate) by the caller.
  explicit TForm81Dialog(TForm81& model, QWidget* parent = nullptr);

  // The widget of a control (a label, line edit, list, tool button,
  // push button or check box).
  QWidget* Control(TForm81::TId id) const { return FWidgets[id]; }
  // Puts the model's state on the widgets.
  void Sync();

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void Clicked(TForm81::TId id, bool down);
  void ApplyFocus();

  TForm81& FModel;
  std::array<QWidget*, TForm81::ControlCount> FWidgets{};
  bool FSyncing = false;
};

// Puts the dialog behind RunRazmerTextDialog.
void RegisterForm81Dialog();

} // namespace orv
