// "Настройка отображения": the columns of the export grid in two lists,
// "Невидимые столбцы" at the left and "Видимые столбцы" at the right. The
// arrows move the selected column across (shown or hidden at once, through
// OnVisibleChanged, and appended to the other list); up and down move the
// selected visible column by one place. A button is enabled only when it can
// act. OK gives the new order: the visible columns in the order of their
// list, then the hidden ones in theirs; "Отмена" keeps the order, but the
// visibility changes made meanwhile stay.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace orv::tavlo {

struct TFieldPosition {
  std::string Caption;
  bool Visible = true;
};

class TfrmFieldPositionEditor : public QDialog {
public:
  TfrmFieldPositionEditor(const std::vector<TFieldPosition>& columns, QWidget* parent = nullptr);

  // True on OK; order then holds the given columns' indexes in their new
  // order. onVisible(index, visible) runs for each move across the lists.
  static bool Execute(const std::vector<TFieldPosition>& columns, const std::function<void(int, bool)>& onVisible,
                      std::vector<int>& order, QWidget* parent = nullptr);

  std::vector<int> Order() const;
  void ToVisible();
  void ToHidden();
  void MoveUp();
  void MoveDown();
  void UpdateButtons();

  std::function<void(int index, bool visible)> OnVisibleChanged;
  QListWidget* ListVisible = nullptr;
  QListWidget* ListHidden = nullptr;
  QPushButton* ButtonToVisible = nullptr;
  QPushButton* ButtonToHidden = nullptr;
  QPushButton* ButtonUp = nullptr;
  QPushButton* ButtonDown = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

private:
  void MoveAcross(QListWidget* from, QListWidget* to, bool visible);
};

} // namespace orv::tavlo
