// The window of the attendant choosers over TFrmAttChooser
// (Un_AttendChoosers.h): the group tree and the items on top, the owner's
// attendant list below, "Добавить в таблицу" between them.
#pragma once

#include <QDialog>

#include "stoverk/Un_AttendChoosers.h"

class QPushButton;
class QTableView;
class QTreeView;

namespace stoverk {

class FormAttChooser : public QDialog {
public:
  explicit FormAttChooser(TFrmAttChooser& chooser, QWidget* parent = nullptr);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

public:
  QTreeView* GroupTree() const { return FTree; }
  QTableView* ItemGrid() const { return FItems; }
  QTableView* AttendantGrid() const { return FAttendants; }
  QPushButton* AddButton() const { return FAdd; }
  void accept() override;

private:
  TFrmAttChooser& FChooser;
  QTreeView* FTree;
  QTableView* FItems;
  QTableView* FAttendants;
  QPushButton* FAdd;
};

// Registers the chooser's runner.
void RegisterAttendChoosers();

} // namespace stoverk
