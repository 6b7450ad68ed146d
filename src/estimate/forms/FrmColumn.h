// "Отображение колонок": the columns of a set in a check list (fixed ones
// greyed), with "Переместить вверх", "Переместить вниз" and "Сбросить все"
// when moving is allowed. Anything but "OK" gives the set back as it was.
#pragma once

#include <QDialog>

#include "estimate/Un_SelectColumns.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace estimate {

class TFrmColumn : public QDialog {
public:
  TFrmColumn(TListColumns& src, bool allowMove, QWidget* parent = nullptr);
  QListWidget* List() const { return FList; }
  QPushButton* UpButton() const { return FUp; }
  QPushButton* DownButton() const { return FDown; }
  QPushButton* ResetButton() const { return FReset; }
  QPushButton* OkButton() const { return FOk; }
  TColumnSelection& Work() { return FWork; }
  void done(int result) override;

private:
  void Fill();
  void UpdateButtons();

  TColumnSelection FWork;
  QLineEdit* FTitle;
  QListWidget* FList;
  QPushButton *FUp, *FDown, *FReset, *FOk, *FCancel;
  bool FFilling = false;
};

// True when confirmed.
bool ShowColumnSelection(TListColumns& src, bool allowMove, QWidget* parent = nullptr);

} // namespace estimate
