// TFormClipboardPasteParam: the paste-parameters dialog of 3D objects
// ("Параметры вставки"): the view options of the model, the fast drawing
// style and the position numbers in three tabs, "Отмена" and "ОК" below.
// The options the parameters' interface flags leave out are hidden. OK
// writes the controls back into the parameters; a stored value no control
// can show (a view style or balloon kind out of range) is kept unless the
// user picks another.
#pragma once

#include <QDialog>
#include <cstdint>

#include "base/OrvParams.Mebel.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QTabWidget;

namespace orv {

class TFormClipboardPasteParam : public QDialog {
public:
  explicit TFormClipboardPasteParam(TOvModelViewParams& params, QWidget* parent = nullptr);

  QTabWidget* Tabs() const { return FTabs; }
  QComboBox* ViewStyle() const { return FViewStyle; }
  QCheckBox* GabaritSizes() const { return FGabaritSizes; }
  QCheckBox* ObjectsBlocks() const { return FObjectsBlocks; }
  QDoubleSpinBox* DrawMstb() const { return FDrawMstb; }
  QComboBox* FastStyle() const { return FFastStyle; }
  QCheckBox* Positions() const { return FPositions; }
  QCheckBox* PositionsDetails() const { return FPositionsDetails; }
  QComboBox* HideLinesStyle() const { return FHideLinesStyle; }
  QPushButton* HideLinesColorButton() const { return FHideLinesColorButton; }
  QCheckBox* ShowProgress() const { return FShowProgress; }
  QComboBox* PositionsType() const { return FPositionsType; }
  // The colour of hidden lines the dialog holds (0x00BBGGRR).
  uint32_t HideLinesColor() const { return FHideLinesColor; }
  void SetHideLinesColor(uint32_t color);

  // The controls into the parameters.
  void SaveParams();

private:
  void LoadParams();
  TOvModelViewParams& FModelViewParams;
  QTabWidget* FTabs = nullptr;
  QComboBox *FViewStyle = nullptr, *FFastStyle = nullptr;
  QCheckBox *FGabaritSizes = nullptr, *FObjectsBlocks = nullptr, *FOptimize = nullptr;
  QCheckBox *FPositions = nullptr, *FPositionsFast = nullptr, *FPositionsDetails = nullptr, *FPositionsAsm = nullptr,
            *FPositionsDuplicates = nullptr;
  QDoubleSpinBox *FDrawMstb = nullptr, *FFastenerScale = nullptr;
  QComboBox *FHideLinesStyle = nullptr, *FPositionsType = nullptr;
  QPushButton* FHideLinesColorButton = nullptr;
  QCheckBox* FShowProgress = nullptr;
  uint32_t FHideLinesColor = 0;
};

// Shows the dialog modally; true when closed with OK.
bool ExecuteClipboardPasteParams(TOvModelViewParams& params);

} // namespace orv
