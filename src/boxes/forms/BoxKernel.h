// BoxKernel: the widget side of the services the drawer parameter pages
// share: pictures from the bundle "TessalornRes.rcc" beside the program,
// enabling and focusing controls, numeric property grids and the grid row
// of a hole template.
//
// The bundle is registered once per process by its absolute path; its
// pictures are the files of ":/Boxes/" named by the pages: an SVG drawing,
// else a bitmap (PNG), else a drawing fragment read through the fragment
// reader. A missing bundle is reported once ("Библиотека TessalornRes.rcc не
// найдена"); later pictures stay empty.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

#include "boxes/Boxes.Classes.Kernel.h"

class QWidget;

namespace orv {

class TStringGrid;
class TParamFastener;

// The picture control of the pages: the picture is drawn fitted into the
// control (proportional), centred, and enlarged only when Stretch is set.
class TBoxImage : public QLabel {
public:
  explicit TBoxImage(QWidget* parent = nullptr);
  // The picture's size; at least the picture scaled to MinPictureSide.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  static constexpr int MinPictureSide = 96;

  const QPixmap& Picture() const { return FPicture; }
  void SetPicture(const QPixmap& picture);
  void Clear() { SetPicture(QPixmap()); }
  bool Empty() const { return FPicture.isNull(); }

  bool Proportional = true;
  bool Center = true;
  bool Stretch = false;
  // The name last loaded (tests and hints).
  std::string ResName;

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  void Fit();
  QPixmap FPicture;
};

class TBoxKernel {
public:
  // Shows picture index of the list (an out-of-range index: empty).
  static void LoadImage(TBoxImage* image, const std::vector<QPixmap>& list, int index);
  // Shows the bundle's picture of the name; see above.
  static void LoadImageR(TBoxImage* image, const std::string& resName);
  // The fastener chooser with the current template preselected; the caller
  // owns the copy; nil when cancelled.
  static std::unique_ptr<TParamFastener> SelectFast(const TParamFastener* fast, TBoxFastFilter filter);
  // Makes the control visible and focused: the parents first (outermost
  // first), a tab page becomes the current page of its tab widget.
  static void SetFocusControl(QWidget* ctrl);
  // Enables or disables every child control, depth first; not the control.
  static void EnableComponents(QWidget* control, bool value);
  static void EnableComponentsSelf(QWidget* control, bool value);
  // Enables the control and every parent up to the window.
  static void EnableControlAndParent(QWidget* control);

  // The bundle's file (beside the program by default). Setting it frees a
  // registered bundle and lets the next picture try again (tests).
  static void SetResourceFile(const std::string& fileName);
  static std::string ResourceFile();
  // Unregisters the bundle (at the end of the program).
  static void FreeResourceLibrary();
};

// Numeric properties of one object as the rows of a two-column grid.
class TPropList {
public:
  void Add(const std::string& propName, const std::string& gridName) { FItems.emplace_back(propName, gridName); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TPropValue& Items(int i) const { return FItems[static_cast<size_t>(i)]; }
  void Clear() { FItems.clear(); }

  void SetObj(const TFloatProperties* obj);
  bool Loaded() const { return FLoaded; }

  // Caption in column 0, the value with at most two decimals in column 1,
  // the item as the row's object. An empty list leaves a disabled grid with
  // one empty row that carries nothing.
  void SaveToStringGrid(TStringGrid* grid) const;
  // Writes every row's number back; a row that does not parse lists
  // "Некорректный ввод параметров в таблице" (once per row), focuses the
  // grid and makes the result false; the other rows are still written.
  bool LoadFromStringGrid(TStringGrid* grid, std::vector<std::string>* errorList) const;
  static void ClearStringGrid(TStringGrid* grid);

private:
  std::vector<TPropValue> FItems;
  bool FLoaded = false;
};

// Row 0 "Наименование", "Артикул"; row 1 the name and the article of the
// template's caption, or two empty cells without a template.
void ShowHoleInGrid(TStringGrid* grid, const TParamFastener* hole);

// Reads a number in the program's format (a point; a comma counts too).
bool BoxStrToFloat(const std::string& text, double& value);

} // namespace orv
