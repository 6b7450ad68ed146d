// The settings pages of the drawing-creation dialog on the screen: one
// widget a control of PageControls() on its inner page, showing the values
// of TDrawingsPages and forwarding the user's edits to it.
#pragma once

#include <QObject>
#include <array>
#include <memory>

#include "drawings/Drawings.MainDialog.Pages.h"

class QWidget;
class QPushButton;
class QToolButton;

namespace orv {

class TFrameBlockSpecific;
class TFrameButtsVisible;
class TFrameFastHolesVisible;
class TFrameModelViewParams;
class TFormDrawingsMain;

class TDrawingsPagesView : public QObject, public TDrawingsPages {
public:
  TDrawingsPagesView(TFormDrawingsMain& form, TAlignModelsPanel& alignModels,
                     IDrawingLayoutDesigner* designer = nullptr);

  QWidget* Widget(TPageCtl id) const { return FWidgets.at(size_t(id)); }
  QPushButton* MstbSetupButton() const { return FMstbSetup; }
  QPushButton* PanelDrawingButton() const { return FPanelDrawing; }
  // The picture button of "База размеров" ("Размеры").
  QToolButton* BaseButton() const { return FBaseButton; }
  // The dimension settings button of "Размеры".
  QToolButton* DimensionsButton() const { return FDimensionsButton; }
  // "Настройка" of the hole symbols ("Отверстия") and of the groove
  // symbols ("Пазы").
  QPushButton* HolesSymbolsButton() const { return FHolesSymbols; }
  QPushButton* CutsSymbolsButton() const { return FCutsSymbols; }
  TFrameModelViewParams* ModelViewFrame() const { return FModelViewFrame; }
  TFrameFastHolesVisible* FastHolesFrame() const { return FFastHolesFrame; }
  TFrameBlockSpecific* BlocksFrame() const { return FBlocksFrame; }
  TFrameButtsVisible* ButtsFrame(bool specif) const { return specif ? FButtsSpecifFrame : FButtsDrawingFrame; }
  void Refresh();

private:
  void Build();
  void PanelDrawing();

  TFormDrawingsMain& FForm;
  TAlignModelsPanel& FAlignModelsRef;
  IDrawingLayoutDesigner* FDesigner;
  TDrawingLayoutDesignerStandIn FNoDesigner;
  std::array<QWidget*, PageCtlCount> FWidgets{};
  QPushButton* FMstbSetup = nullptr;
  QPushButton* FPanelDrawing = nullptr;
  QToolButton* FBaseButton = nullptr;
  QToolButton* FDimensionsButton = nullptr;
  QPushButton *FHolesSymbols = nullptr, *FCutsSymbols = nullptr;
  TFrameModelViewParams* FModelViewFrame = nullptr;
  TFrameFastHolesVisible* FFastHolesFrame = nullptr;
  TFrameBlockSpecific* FBlocksFrame = nullptr;
  TFrameButtsVisible *FButtsDrawingFrame = nullptr, *FButtsSpecifFrame = nullptr;
  bool FUpdating = false;
};

// Registers the pages as the ones every drawing-creation dialog makes.
void RegisterDrawingsPages();
// The layout designer the pages open when they are given none (nil: the
// stand-in); the previous one comes back.
IDrawingLayoutDesigner* SetDrawingsPagesDesigner(IDrawingLayoutDesigner* designer);

} // namespace orv
