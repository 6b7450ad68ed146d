// BentPanelMaterialList: the layers of a bent panel as its material dialog
// edits them. A bent panel is glued from sheet materials: the first layer
// is the panel's own material, the others are its facings on the front
// side. The list offers the materials of a sheet-material base, adds,
// removes and reorders layers, and keeps three numbers in step: the sum of
// the layer thicknesses, the gap between neighbouring layers and the total
// thickness (sum + (layers - 1) x gap). The dialog window only shows this
// state and forwards the user's actions; everything it decides lives here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/MaterialDB.h"
#include "base/OrvInterfaces.h"

namespace orv {

class TFurnPanel;

// The numbers and the control states the dialog shows.
struct TBentPanelNumbers {
  // "Толщина панели": the sum of the layer thicknesses.
  std::string MatThickText = "0";
  // "+ зазор между слоями" and "=": the texts of the two edits.
  std::string MarginText = "0";
  std::string ThicknessText = "0";
  double Sum = 0;
  double Gap = 0;
  double Total = 0;
  bool AddEnabled = false;
  bool RemoveEnabled = false;
  bool OKEnabled = false;
  bool MarginRed = false;
  bool ThicknessRed = false;
};

class TBentPanelMaterialList {
public:
  // One entry of the base list: its caption and the material's index in
  // the base.
  struct TBaseItem {
    std::string Caption;
    int32_t Index = -1;
  };

  TBentPanelMaterialList();
  ~TBentPanelMaterialList();
  TBentPanelMaterialList(const TBentPanelMaterialList&) = delete;
  TBentPanelMaterialList& operator=(const TBentPanelMaterialList&) = delete;

  // Fills the list from the panel (material first, then its facings in
  // order; the gap from its interlayer thickness) and the base list from
  // the base. Either may be nil.
  void LoadMaterials(TFurnPanel* panel, IMebrinerialBase* base);
  // The first layer becomes the panel material, the others its front
  // facings in order with the panel's texture direction; the gap becomes
  // the interlayer thickness. ApplyChanges() writes into the loaded panel.
  void ApplyChanges(TFurnPanel& panel) const;
  void ApplyChanges() const;

  TFurnPanel* Panel() const { return FPanel; }
  IMebrinerialBase* MtBase() const { return FMtBase.Get(); }

  // ---- the base list ----
  // Every material of the base by index, with its display caption; one of
  // a fixed width carries " [" + width + "]".
  void FillBaseList();
  const std::vector<TBaseItem>& BaseItems() const { return FBaseItems; }
  // The caption a material is shown with in both lists.
  static std::string MaterialItemCaption(const std::string& name, double width);
  // The row of the base list; -1 for none. Selecting (a click in either
  // list) refreshes the state from the gap.
  int32_t SelectedBase() const { return FSelectedBase; }
  void SetSelectedBase(int32_t row);

  // ---- the layers ----
  int32_t LayerCount() const { return FCurrentList->MtCount(); }
  TIntf<IMebrinerial> Layer(int32_t index) const { return FCurrentList->GetMebrinerial(index); }
  std::string LayerCaption(int32_t index) const;
  // -1 for none.
  int32_t SelectedLayer() const { return FSelectedLayer; }
  void SetSelectedLayer(int32_t index);

  // Adds the selected base material after the selected layer (at the top
  // when none is selected) and selects it. A material of a fixed width
  // narrower than the panel across its texture is refused with the
  // information box "Ширина панели [%g] превышает ширину материала [%g]".
  // False when nothing was added.
  bool AddSelected();
  // Deletes the selected layer and selects the last one; false without a
  // selection.
  bool RemoveSelected();
  // A drop of the selected layer on the item at targetIndex (-1 or beyond
  // the list: below the last item, which moves it to the end). False when
  // nothing moved.
  bool DropSelectedAt(int32_t targetIndex);
  // "Таблица материалов": the base's own material window, without editing
  // (its choice is not used); then the base list is filled again.
  void EditMaterials();

  // ---- the numbers ----
  // The edits' change events: the text is kept; a number updates the rest
  // (from the gap or from the total). Ignored while an update writes.
  void MarginChanged(const std::string& text);
  void ThicknessChanged(const std::string& text);
  // Recomputes the total from the gap (and the button states).
  void UpdateFromGap();
  void UpdateFromTotal();
  // The update from the total writes the gap's text and keeps the total's,
  // the one from the gap the other way round.
  const TBentPanelNumbers& Numbers() const { return FNumbers; }

  // Told after every change of the state, while the update still holds its
  // guard: text changes it causes in the window come back as change events
  // and are ignored.
  std::function<void()> OnChanged;

private:
  void Update(bool fromTotal);

  TFurnPanel* FPanel = nullptr;
  TIntf<IMebrinerialBase> FMtBase;
  TIntf<TTempMebrinerials> FCurrentList;
  std::vector<TBaseItem> FBaseItems;
  int32_t FSelectedBase = -1;
  int32_t FSelectedLayer = -1;
  TBentPanelNumbers FNumbers;
  // The re-entry guard of the number update.
  int32_t FUpdateTag = 0;
};

} // namespace orv
