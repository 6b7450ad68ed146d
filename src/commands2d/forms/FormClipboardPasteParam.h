// TFormClipboardPasteParam: the paste-parameters dialog of 3D objects
// ("Параметры вставки"): the view options of the model, the fast drawing
// style and the position numbers in three tabs, "Отмена" and "ОК" below.
// The options the parameters' interface flags leave out are hidden. OK
// writes the controls back into the parameters.
#pragma once

#include <QDialog>

#include "base/OrvParams.Mebel.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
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
};

// Shows the dialog modally; true when closed with OK.
bool ExecuteClipboardPasteParams(TOvModelViewParams& params);

} // namespace orv
