// FrameBoxHoleList: the frame that shows and edits one list of panel holes
// in a grid (number, the two coordinates, the diameter and depth of the
// hole template), with its base selector and its picture.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "boxes/Boxes.Classes.Kernel.h"

class QGroupBox;
class QMenu;
class QAction;

namespace orv {

class TBoxPanelHoleList;
class TBoxImage;
class TRadioGroup;
class TStringGrid;

class TFrmHoleList : public QWidget {
public:
  explicit TFrmHoleList(QWidget* parent = nullptr);

  TBoxPanelHoleList* HoleList() const { return FHoleList; }
  // Stores the list, makes this grid the list's grid and shows it.
  void SetHoleList(TBoxPanelHoleList* list);
  void SetXY(const std::string& x, const std::string& y);
  TBoxFastFilter Filter() const { return FFilter; }
  void SetFilter(TBoxFastFilter filter) { FFilter = filter; }
  // Called when the base selector is clicked.
  std::function<void()> OnUpdateControls;
  // A row carrying a hole without a hole template lists "Не выбран
  // крепеж", selects that row and gives false; every row is checked.
  bool SaveParams(std::vector<std::string>* errorList);

  // The commands of the grid (the pop-up and the double-click).
  void AddHole();
  void DeleteHole();
  void ChooseFastener(int row);
  // Whether the pop-up's "Удалить" can run now.
  bool CanDelete() const;

  QGroupBox* GroupBoxHoles;
  TStringGrid* StringGridHoleList;
  TBoxImage* ImageFast;
  TRadioGroup* RadioGroupHolesBase;
  QMenu* PopupMenuHolesList;
  QAction* ActionAdd;
  QAction* ActionDelete;

private:
  void CellChanged(int row, int col);
  TBoxPanelHoleList* FHoleList = nullptr;
  std::string FX, FY;
  TBoxFastFilter FFilter;
  bool FShowing = false;
};

// Shows the list in the grid stored in it (a TStringGrid).
void ShowHoleList(TBoxPanelHoleList* list, const std::string& x, const std::string& y);
// Reads X and Y back from the list's grid; a hole without a hole template
// lists "Не выбрано крепежное отверстие" and ends with false; a coordinate
// that does not parse lists "Некорректный ввод параметров в таблице", is
// stored as 0 and makes the result false.
bool SaveHoleList(TBoxPanelHoleList* list, std::vector<std::string>* errorList);

} // namespace orv
