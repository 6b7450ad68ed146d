/*
 * Translates between the preview's stored numbers and the texts of a dialog with a heights grid
 * and a depth edit. The drawer kind chooses the heights list, the row count and the captions.
 * ShowPreviewHeights turns the list into cells and SavePreviewHeights reads edited cells back,
 * with 0 standing for the automatic height both ways. The depth is shown less the kind's
 * allowance, and ApplyPreviewDepth adds the allowance again.
 */
#include "boxes/FormBoxPreviewParams.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/NumberText.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Classes.Routines.h"
#include "boxes/Boxes.Params.h"
#include "boxes/FrameBoxParamsBoard.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"

namespace orv {

TBoxesSetupParamsFacadeHeights& PreviewHeightsList(TBoxesSetupParams& setup, const TBoxParamsCustom* box) {
  TBoxesSetupParamsFacade& facade = *setup.FFacade;
  if (dynamic_cast<const TBoxParamsBoard*>(box)) return *facade.FBoardHeights;
  // Only a system with bsftFalsity has its own list; other systems, and a null box, for which both
  // casts give null, fall through to FFacadeHeights.
  if (const auto* sys = dynamic_cast<const TBoxParamsSys*>(box))
    if (sys->FFacadeType == bsftFalsity) return *facade.FSysBoxHeights;
  return *facade.FFacadeHeights;
}

int PreviewHeightsRowCount(const TBoxParamsCustom* box, int boxCount) {
  // A count below 1 is treated as 1. Three drawers with a facade give 4 rows; three without give
  // 3, the header and two gaps.
  const int n = std::max(boxCount, 1);
  return BoxHasFacade(box) ? n + 1 : n;
}

std::string PreviewHeightsCaption(const TBoxParamsCustom* box) {
  return TranslateStr(BoxHasFacade(box) ? "Высота" : "Зазор ZA");
}

std::string PreviewAutoText() {
  return TranslateStr("Авто");
}

bool IsPreviewAutoText(const std::string& text) {
  return SameText(text, PreviewAutoText());
}

std::string PreviewHeightText(double height) {
  return height == 0 ? PreviewAutoText() : ChisloToStr(height);
}

bool PreviewStrToFloat(const std::string& text, double& value) {
  std::string s = Trim(text);
  std::replace(s.begin(), s.end(), ',', '.');
  return !s.empty() && ParseFloat(s, value);
}

std::string PreviewHeightCellText(const std::string& text) {
  double v = 0;
  // A nonzero number stays as typed: "12,5" keeps its comma here and becomes 12.5 only in
  // PreviewHeightCellValue.
  if (!PreviewStrToFloat(text, v) || v == 0) return PreviewAutoText();
  return text;
}

double PreviewHeightCellValue(const std::string& text) {
  if (IsPreviewAutoText(text)) return 0;
  double v = 0;
  return PreviewStrToFloat(text, v) ? v : 0;
}

std::vector<std::string> ShowPreviewHeights(TBoxesSetupParamsFacadeHeights& list, int rowCount) {
  // The list only grows here, so heights past the rows shown now survive a smaller drawer count.
  if (list.GetHeightsCount() < rowCount - 1) list.SetHeightsCount(rowCount - 1);
  std::vector<std::string> cells;
  for (int r = 1; r < rowCount; ++r)
    cells.push_back(PreviewHeightText(list.FHeights[static_cast<size_t>(r - 1)]));
  return cells;
}

void SavePreviewHeights(TBoxesSetupParamsFacadeHeights& list, const std::vector<std::string>& cells, int rowCount) {
  if (list.GetHeightsCount() < rowCount + 1) list.SetHeightsCount(rowCount + 1);
  // Row 0 is the header, so row r belongs to index r - 1. With fewer cells than rows the remaining
  // heights keep their values.
  for (int r = 1; r < rowCount && r - 1 < static_cast<int>(cells.size()); ++r)
    list.FHeights[static_cast<size_t>(r - 1)] = PreviewHeightCellValue(cells[static_cast<size_t>(r - 1)]);
}

TPreviewEqualHeights PreviewEqualHeights(const TBoxParamsCustom* box, int boxCount, bool checked) {
  TPreviewEqualHeights result;
  if (BoxHasFacade(box)) {
    result.Visible = boxCount > 1;
    result.Caption = TranslateStr("Все фасады одной высоты");
    result.GridEnabled = !checked;
  } else {
    result.Visible = true;
    result.Caption = TranslateStr("Равномерно");
    result.GridEnabled = !checked && boxCount > 1;
  }
  return result;
}

double PreviewDepthMinus(const TBoxParamsCustom* box) {
  if (const auto* stand = dynamic_cast<const TBoxParamsStandart*>(box)) return stand->FBoxDepthMinus;
  return 0;
}

std::string PreviewFloatText(double value) {
  return BoxFloatText(value);
}

std::string PreviewDepthText(TBoxParamsCustom* box) {
  if (!box) return std::string();
  TBoxWidthList& list = box->BoxWidthList();
  // An empty list shows the depth it builds into; asking it for its active
  // length would add a default length to the definition.
  const double length = list.Count() > 0 ? list.ActiveItem().FWidth : list.FCurrentWidth;
  // A length of 500 with an allowance of 10 reads "490"; ApplyPreviewDepth turns that text back
  // into 500.
  return PreviewFloatText(length - PreviewDepthMinus(box));
}

void ApplyPreviewDepth(TBoxParamsCustom* box, int selectedRow, const std::string& depthText) {
  if (!box) return;
  TBoxWidthList& list = box->BoxWidthList();
  if (list.Count() > 0) {
    // A selected row outside the list is ignored. The active index is settled first because
    // ActiveItem() may be read below.
    if (selectedRow >= 0 && selectedRow < list.Count())
      list.SetActiveIndex(selectedRow);
    else if (list.ActiveIndex() < 0 || list.ActiveIndex() >= list.Count())
      list.SetActiveIndex(0);
  }
  double depth = 0;
  if (!PreviewStrToFloat(depthText, depth)) depth = list.Count() > 0 ? list.ActiveItem().FWidth : list.FCurrentWidth;
  list.FCurrentWidth = depth + PreviewDepthMinus(box);
}

} // namespace orv
