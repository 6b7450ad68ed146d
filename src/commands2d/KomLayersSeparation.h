// The dialog "Расслоение изображения" as a plain model (the Qt dialog of
// the forms side shows it): into which layer the selected elements are to
// be moved. Its button "Параметры слоев" opens the layers dialog first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

class TFormRassloenie {
public:
  static constexpr const char* Caption = "Расслоение изображения";
  static constexpr const char* GroupCaption = "В какой слой переместить выделенные элементы";

  // The names of layers 1 .. n - 1 of the current view, item 0 selected.
  TFormRassloenie();
  void FillLayers();
  // "Параметры слоев": the layers dialog; confirmed, the list is filled
  // again.
  void SpeedButtonSloyClick();
  // The layer number of the selected item (0 without one).
  int32_t Layer() const { return ItemIndex >= 0 ? ItemIndex + 1 : 0; }

  std::vector<std::string> Items;
  int32_t ItemIndex = -1;
  std::function<void()> OnChanged;
};

// The dialog: shows the model modally, true for OK. Null removes it.
using TLayerSeparationDialog = std::function<bool(TFormRassloenie&)>;
void SetLayerSeparationDialog(TLayerSeparationDialog dialog);
// Runs the dialog; on OK Layer is the chosen layer's number and the
// result true. False without a dialog.
bool ShowLayerSeparationDialog(int32_t& Layer);

} // namespace orv
