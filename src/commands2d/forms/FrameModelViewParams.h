// TFrameModelViewParams: the model-view parameters frame, three tabs for
// the model (view style, hidden lines, overall sizes, blocks, line
// optimisation, progress, scale), the fast drawing style and the position
// numbers. LoadParams shows a TOvModelViewParams, its interface flags
// deciding which options are offered; SaveParams writes the user's choices
// back. A stored value no control can show (a view style or balloon kind
// out of range, a hidden line style neither solid nor dotted) is kept
// unless the user picks another.
#pragma once

#include <QWidget>
#include <cstdint>

#include "base/OrvParams.Mebel.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QTabWidget;

namespace orv {

class TFrameModelViewParams : public QWidget {
public:
  explicit TFrameModelViewParams(QWidget* parent = nullptr);

  void LoadParams(const TOvModelViewParams& p);
  void SaveParams(TOvModelViewParams& p) const;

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
  // The colour of hidden lines the frame holds (0x00BBGGRR as stored).
  uint32_t HideLinesColor() const { return FHideLinesColor; }
  void SetHideLinesColor(uint32_t color);

private:
  QTabWidget* FTabs = nullptr;
  int FPositionsTab = -1;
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

} // namespace orv
