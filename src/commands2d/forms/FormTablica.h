// The table dialog "Формирование таблицы" on the screen: the grid (a table
// widget whose header row and column show the fixed numbers of the
// model), "Столбцов" and "Строк", the title, the tool buttons of files,
// transposition, deleting and adding rows and columns and the text
// parameters, "ОК" and "Отмена". The widget's cells are read back into the
// model before every action; rows and columns moved by their headers move
// the cells of the model. The title field takes the width the bottom row
// leaves when the window is resized.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "commands2d/KomTable.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace orv {

class TNumEdit;

class TFormTablicaDialog : public QDialog {
public:
  static constexpr int MinWidth = 560, MinHeight = 380;

  explicit TFormTablicaDialog(TFormTablica& model, QWidget* parent = nullptr);
  // The number fields lose the focus while the children go: their
  // signals are cut first.
  ~TFormTablicaDialog() override;

  QTableWidget* StringGrid1() const { return FGrid; }
  TNumEdit* NumEdit1() const { return FNumEdit1; }
  TNumEdit* NumEdit2() const { return FNumEdit2; }
  QLineEdit* Edit1() const { return FEdit1; }
  // SpeedButton1 .. SpeedButton7, then SpeedButtonPartxt.
  QToolButton* Button(int i) const { return FButtons[static_cast<size_t>(i)]; }
  QPushButton* OkButton() const { return FOk; }
  QPushButton* CancelButton() const { return FCancel; }

  // The model's state into the widgets and back.
  void FromModel();
  void ToModel();

private:
  void Run(const std::function<void()>& action);
  void SectionMoved(bool rows);

  TFormTablica& FModel;
  QTableWidget* FGrid = nullptr;
  TNumEdit* FNumEdit1 = nullptr;
  TNumEdit* FNumEdit2 = nullptr;
  QLineEdit* FEdit1 = nullptr;
  QWidget* FBottom = nullptr;
  std::array<QToolButton*, 8> FButtons{};
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
  bool FUpdating = false;
};

} // namespace orv
