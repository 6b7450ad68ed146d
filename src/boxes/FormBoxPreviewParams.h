// FormBoxPreviewParams: the plain side of the preview parameters dialog:
// what the dialog edits (the preview's setup parameters and the width list
// of the drawer definition copy) and the rules of its heights grid, its
// equal-heights box and its depth edit. The dialog (forms/) shows these and
// holds no rule of its own.
//
// The heights list the dialog edits: Facade.BoardHeights for pull-out
// shelves, Facade.SysBoxHeights for metal systems with a false front,
// Facade.FacadeHeights for the others (the drawers with a facade). The
// grid has one header row and one row per height: N rows of heights for N
// drawers with a facade, N - 1 distances for N shelves or false fronts.
// A height of 0 reads "Авто" (translated).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orv {

class TBoxesSetupParams;
class TBoxesSetupParamsFacadeHeights;
class TBoxParamsCustom;

// What the preview hands to the dialog; none of it owned.
struct TBoxesPreviewParamsData {
  TBoxesSetupParams* SetupParams = nullptr;
  TBoxParamsCustom* BoxParams = nullptr;
  // Asks the preview to rebuild; the dialog shows "Применить" only when
  // it is set.
  std::function<void()> OnUpdateViewProc;
};

// The heights list of the drawer kind (see above).
TBoxesSetupParamsFacadeHeights& PreviewHeightsList(TBoxesSetupParams& setup, const TBoxParamsCustom* box);
// The heights grid's row count (header included) for the drawer count.
int PreviewHeightsRowCount(const TBoxParamsCustom* box, int boxCount);
// The header of the height column: "Высота" for drawers with a facade,
// "Зазор ZA" otherwise (translated).
std::string PreviewHeightsCaption(const TBoxParamsCustom* box);

// The translated "Авто".
std::string PreviewAutoText();
// Whether the text is "Авто" (translated, without regard to case).
bool IsPreviewAutoText(const std::string& text);
// A height as the grid shows it: "Авто" for 0, else ChisloToStr.
std::string PreviewHeightText(double height);
// What a changed cell shows: "Авто" when its text reads as 0 or as no
// number, else the text itself.
std::string PreviewHeightCellText(const std::string& text);
// What a cell stores: 0 for "Авто" and for a text that is not a number,
// else its number.
double PreviewHeightCellValue(const std::string& text);

// Lengthens the list to rowCount - 1 heights when shorter (new heights 0)
// and gives the texts of the grid rows 1 .. rowCount - 1.
std::vector<std::string> ShowPreviewHeights(TBoxesSetupParamsFacadeHeights& list, int rowCount);
// Lengthens the list to rowCount + 1 heights when shorter, then stores the
// cell of grid row r (cells[r - 1]) into height r - 1.
void SavePreviewHeights(TBoxesSetupParamsFacadeHeights& list, const std::vector<std::string>& cells, int rowCount);

// The equal-heights box and the heights grid for the drawer count.
struct TPreviewEqualHeights {
  bool Visible = true;
  std::string Caption; // translated
  bool GridEnabled = true;
};
// Drawers with a facade: the box "Все фасады одной высоты" only for more
// than one drawer; shelves and false fronts: "Равномерно" always, and no
// grid for one of them. A ticked box disables the grid.
TPreviewEqualHeights PreviewEqualHeights(const TBoxParamsCustom* box, int boxCount, bool checked);

// The depth allowance of the kind: BoxDepthMinus for standard drawers, 0
// for the others.
double PreviewDepthMinus(const TBoxParamsCustom* box);
// The depth edit's text for the active length: the length less the
// allowance (shortest decimal text).
std::string PreviewDepthText(TBoxParamsCustom* box);
// A real in the shortest decimal text of the program's number format.
std::string PreviewFloatText(double value);
// Reads a real as the dialog's edits do ("," counts as "."); false for
// anything that is not one number.
bool PreviewStrToFloat(const std::string& text, double& value);

// Applying the length and the depth: the selected row (a negative one:
// none) becomes the active length; a list with lengths but none active
// makes the first one active; CurrentWidth := the depth text's number (the
// active length when it is not a number) plus the allowance.
void ApplyPreviewDepth(TBoxParamsCustom* box, int selectedRow, const std::string& depthText);

} // namespace orv
