// TFormClipboardPasteParam: the paste-parameters dialog of 3D objects
// ("Параметры вставки", or the parameters' InterCaption): the model-view
// parameters frame, "Отмена" and "ОК" below. OK writes the frame back into
// the parameters.
#pragma once

#include <QDialog>
#include <cstdint>

#include "base/OrvParams.Mebel.h"
#include "commands2d/forms/FrameModelViewParams.h"

namespace orv {

class TFormClipboardPasteParam : public QDialog {
public:
  explicit TFormClipboardPasteParam(TOvModelViewParams& params, QWidget* parent = nullptr);

  TFrameModelViewParams* Frame() const { return FFrame; }
  QTabWidget* Tabs() const { return FFrame->Tabs(); }
  QComboBox* ViewStyle() const { return FFrame->ViewStyle(); }
  QCheckBox* GabaritSizes() const { return FFrame->GabaritSizes(); }
  QCheckBox* ObjectsBlocks() const { return FFrame->ObjectsBlocks(); }
  QDoubleSpinBox* DrawMstb() const { return FFrame->DrawMstb(); }
  QComboBox* FastStyle() const { return FFrame->FastStyle(); }
  QCheckBox* Positions() const { return FFrame->Positions(); }
  QCheckBox* PositionsDetails() const { return FFrame->PositionsDetails(); }
  QComboBox* HideLinesStyle() const { return FFrame->HideLinesStyle(); }
  QPushButton* HideLinesColorButton() const { return FFrame->HideLinesColorButton(); }
  QCheckBox* ShowProgress() const { return FFrame->ShowProgress(); }
  QComboBox* PositionsType() const { return FFrame->PositionsType(); }
  uint32_t HideLinesColor() const { return FFrame->HideLinesColor(); }
  void SetHideLinesColor(uint32_t color) { FFrame->SetHideLinesColor(color); }

  // The frame into the parameters.
  void SaveParams();

private:
  void LoadParams();
  TOvModelViewParams& FModelViewParams;
  TFrameModelViewParams* FFrame = nullptr;
};

// Shows the dialog modally; true when closed with OK.
bool ExecuteClipboardPasteParams(TOvModelViewParams& params);

} // namespace orv
