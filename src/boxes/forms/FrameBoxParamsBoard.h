// FrameBoxParamsBoard: the parameter frame of pull-out shelves: the length
// allowance and the niche allowance, the sizes inside the carcass, the
// picture, the grid of the rail-hole sizes and, on its last page, the
// guide-rail frame. The frame holds no parameters: its adapter loads the
// definition copy into the controls and reads them back.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "boxes/Boxes.BoxBoard.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/FrameBoxParams.AdapterOf.h"
#include "boxes/forms/FrameBoxParams.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace orv {

class TBoxesFrameAdapterBoard;
class TRadioGroup;
class TStringGrid;

class TFrmBoxParamsBoard : public QWidget {
public:
  explicit TFrmBoxParamsBoard(QWidget* parent = nullptr);

  // The adapter (not owned), set by the adapter's InitFrame.
  TBoxesFrameAdapterBoard* FAdapter = nullptr;
  // The rows of StringGridPaz.
  TPropList FPropList;

  // Runs the adapter's UpdateControls.
  void UpdateControlsStand();
  // The picture button: the open dialog of pictures from the copy's
  // picture file; the chosen file goes into the edit and the copy.
  void ButtonRisNaprClick();

  QTabWidget* PageControlStandart;
  QWidget *TabSheetStandKonstr, *TabSheetStandRails;
  QGroupBox* GroupBoxAdv;
  QLabel *LabelRailsX1, *LabelRailsX2;
  QLineEdit *EditRailsX1, *EditRailsX2;
  TBoxImage* ImageAdv1;
  QGroupBox* GroupBoxYMin;
  QLabel *LabelY1Min, *LabelY2Min;
  QLineEdit *EditY1Min, *EditY2Min;
  TBoxImage* ImageYMin;
  QGroupBox* GroupBoxRis;
  QLineEdit* EditRisNapr;
  QToolButton* ButtonRisNapr;
  TBoxImage* ImageRisNapr;
  QGroupBox* GroupBoxDno;
  TRadioGroup* RadioGroupNapr;
  TBoxImage* ImageDno;
  TStringGrid* StringGridPaz;
};

// The adapter of pull-out shelves ("Выдвижная полка").
class TBoxesFrameAdapterBoard
    : public TBoxesFrameAdapterOf<TBoxesFrameAdapterBoard, TFrmBoxParamsBoard, TBoxParamsBoard> {
public:
  static const char* ClassName() { return "TBoxesFrameAdapterBoard"; }
  // The translated caption of the kind's tab.
  static std::string TabName();

  void InitFrame() override;
  void LoadFixedImages() override;
  QWidget* GetRailsParent() override;
  std::string GetFrameClassName() const override { return "TFrmBoxParamsBoard"; }
  void LoadFrameParams() override;
  void SaveFrameParams(std::vector<std::string>& errorList) override;
  void UpdateControls() override;
  void SetEnabledBox(bool value) override;

  // The property list is marked as not loaded first: its rows refer to
  // the copy about to be replaced.
  void LoadBoxParams(TBoxParamsCustom* params, bool enabledBox) override;

private:
  TFloatProperties FProps;
};

} // namespace orv
