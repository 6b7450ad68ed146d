// The separator choice "Разделители для таблицы" on the screen: a tool
// window with the radio group "Разделитель", the one-character field of
// "Другой" and "ОК". Closing it by the title bar runs the same check and
// gives the chosen separator too.
#pragma once

#include <QDialog>
#include <vector>

#include "commands2d/KomTable.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv {

class TFormSetRazdelDialog : public QDialog {
public:
  explicit TFormSetRazdelDialog(TFormSetRazdel& model, QWidget* parent = nullptr);

  QRadioButton* Item(int i) const { return FItems[static_cast<size_t>(i)]; }
  QLineEdit* Edit1() const { return FEdit; }
  QPushButton* Button1() const { return FOk; }

  void done(int r) override;

private:
  void ToModel();
  TFormSetRazdel& FModel;
  std::vector<QRadioButton*> FItems;
  QLineEdit* FEdit = nullptr;
  QPushButton* FOk = nullptr;
};

} // namespace orv
