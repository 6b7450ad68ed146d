// "Копирование по сетке" on the screen: the two count combos, the two
// spacing edits and the turn of the fragment, "ОК" / "Отмена". It shows
// TFormCopyOnGrid and passes the keys through its filters.
#pragma once

#include <QDialog>

#include "commands2d/KomCopyOnGrid.h"

class QComboBox;
class QLineEdit;

namespace orv {

class TFormCopyOnGridDialog : public QDialog {
public:
  explicit TFormCopyOnGridDialog(TFormCopyOnGrid& model, QWidget* parent = nullptr);

  QComboBox* ComboBox1() const { return FCountX; }
  QComboBox* ComboBox2() const { return FCountY; }
  QLineEdit* EditSx() const { return FSx; }
  QLineEdit* EditSy() const { return FSy; }
  QLineEdit* Editf() const { return FF; }

  void done(int r) override;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void ReadControls();
  TFormCopyOnGrid& FModel;
  QComboBox *FCountX, *FCountY;
  QLineEdit *FSx, *FSy, *FF;
};

} // namespace orv
