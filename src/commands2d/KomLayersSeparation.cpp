/*
 * Offers the layer names of the current view as a list and returns the number of the chosen layer.
 * The list is filled again when the layers dialog opened from it ends with OK.
 */
#include "commands2d/KomLayersSeparation.h"

#include "commands2d/KomLayers2D.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

namespace {

TLayerSeparationDialog& SeparationDialog() {
  static TLayerSeparationDialog dialog;
  return dialog;
}

} // namespace

TFormRassloenie::TFormRassloenie() {
  FillLayers();
}

void TFormRassloenie::FillLayers() {
  TGprDat& g = Gpr();
  Items.clear();
  const int32_t n = g.TekWid ? g.TekWid->Count() : 0;
  for (int32_t i = 1; i < n && i <= 255; ++i)
    if (TOblBufer* l = g.TablSloev[i]) Items.push_back(l->ImjS);
  ItemIndex = Items.empty() ? -1 : 0;
  if (OnChanged) OnChanged();
}

void TFormRassloenie::SpeedButtonSloyClick() {
  int32_t tek = 0;
  if (ShowLayersDialog(tek)) FillLayers();
}

void SetLayerSeparationDialog(TLayerSeparationDialog dialog) {
  SeparationDialog() = std::move(dialog);
}

bool ShowLayerSeparationDialog(int32_t& Layer) {
  if (!SeparationDialog()) return false;
  TFormRassloenie form;
  if (!SeparationDialog()(form)) return false;
  // Layer is written only after OK, as the item index plus one: item 2 gives layer 3.
  Layer = form.Layer();
  return true;
}

} // namespace orv
