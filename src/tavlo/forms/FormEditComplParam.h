// "Редактирование составного параметра": the name, the fill and space
// characters, the bad-character switch and the components of one
// composite. The left list "Все параметры" offers every parameter of the
// program and "Дата печати"; the arrows move names into the component list
// (at its top, length 1) and back (to the end of the left list); up and
// down, also Alt+Up and Alt+Down in the component list, reorder; Alt+Delete
// gives a component back. The length cells take digits only.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "tavlo/UN_TavloClass.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace orv::tavlo {

class TTavloMain;

class TfrmEditComplParam : public QDialog {
public:
  // param: the composite edited, nullptr for a new one.
  TfrmEditComplParam(TTavloMain& main, TComplexParam* param, QWidget* parent = nullptr);

  // An existing composite: true on OK, the composite then edited.
  static bool EditParam(TTavloMain& main, TComplexParam& param, QWidget* parent = nullptr);
  // A new one: the created composite on OK, else nullptr.
  static std::unique_ptr<TComplexParam> EditNewParam(TTavloMain& main, QWidget* parent = nullptr);

  std::unique_ptr<TComplexParam> TakeCreated() { return std::move(FCreated); }
  void accept() override;

  void MoveRight();
  void MoveLeft();
  void MoveUp();
  void MoveDown();
  void UpdateButtons();

  QListWidget* ListAll = nullptr;
  QLineEdit* EditName = nullptr;
  QLineEdit* EditAddChar = nullptr;
  QLineEdit* EditReplaceChar = nullptr;
  QCheckBox* CheckReplaceBadChar = nullptr;
  QTableWidget* ListComponents = nullptr;
  QPushButton* ButtonRight = nullptr;
  QPushButton* ButtonLeft = nullptr;
  QPushButton* ButtonUp = nullptr;
  QPushButton* ButtonDown = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void InsertComponent(int row, const std::string& name, const std::string& length);
  void SwapComponents(int a, int b);
  TTavloMain& FMain;
  TComplexParam* FParam;
  std::unique_ptr<TComplexParam> FCreated;
};

} // namespace orv::tavlo
