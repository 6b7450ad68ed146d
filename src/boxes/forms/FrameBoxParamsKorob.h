// FrameBoxParamsKorob: the parameter frame of carcass drawers: the side
// height, the niche width and its tolerance, the wall thickness, the sizes
// inside the carcass, whether there is a bottom and a facade, the bottom
// sizes, the picture, the grids of the side holes and of the facade holes
// and, on its last page, the guide-rail frame. The frame holds no
// parameters: its adapter loads the definition copy into the controls and
// reads them back.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "boxes/Boxes.BoxKorob.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/FrameBoxParams.AdapterOf.h"
#include "boxes/forms/FrameBoxParams.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace orv {

class TBoxesFrameAdapterKorob;
class TStringGrid;

class TFrmBoxParamsKorob : public QWidget {
public:
  explicit TFrmBoxParamsKorob(QWidget* parent = nullptr);

  // The adapter (not owned), set by the adapter's InitFrame.
  TBoxesFrameAdapterKorob* FAdapter = nullptr;
  // The rows of StringGridBokKulak and of StringGridFasKulak.
  TPropList FPropList, FPropList1;

  // What "Дно отсутствует" and the two facade buttons change: the bottom
  // depth edit, the caption of the width edit and the facade picture.
  void UpdateBottomAndFacadePicture();
  // The picture button (see TFrmBoxParamsBoard).
  void ButtonRisKulakClick();

  QTabWidget* PageControlKorob;
  QWidget *TabSheetKorobKonstr, *TabSheetKorobRails;
  QGroupBox* GroupBoxSizes;
  TBoxImage* ImageKulak;
  QLabel *LabelHBokKulak, *LabelLNishaKulak, *LabelZazKulak, *LabelShirinaStenki, *LabelY1MinKulak, *LabelY2MinKulak;
  QLineEdit *EditHBokKulak, *EditLNishaKulak, *EditZazKulak, *EditShirinaStenki, *EditY1MinKulak, *EditY2MinKulak;
  QGroupBox* GroupBoxBottom;
  QCheckBox *CheckBoxDnoKulakNet, *CheckBoxFasadKulakNet;
  QLabel *LabelXKulak, *LabelYKulak;
  QLineEdit *EditXKulak, *EditYKulak;
  QGroupBox* GroupBoxRis;
  QLineEdit* EditRisKulak;
  QToolButton* ButtonRisKulak;
  TBoxImage* ImageRisKulak;
  QGroupBox* GroupBoxBokKulak;
  TBoxImage* ImageBokKulak;
  TStringGrid* StringGridBokKulak;
  QGroupBox* GroupBoxFasKulak;
  TBoxImage* ImageFasKulak;
  QToolButton *SpeedButtonKulak4, *SpeedButtonKulak5;
  TStringGrid* StringGridFasKulak;
};

// The adapter of carcass drawers ("Короб").
class TBoxesFrameAdapterKorob
    : public TBoxesFrameAdapterOf<TBoxesFrameAdapterKorob, TFrmBoxParamsKorob, TBoxParamsKorob> {
public:
  static const char* ClassName() { return "TBoxesFrameAdapterKorob"; }
  // The translated caption of the kind's tab.
  static std::string TabName();

  void InitFrame() override;
  void LoadFixedImages() override;
  QWidget* GetRailsParent() override;
  std::string GetFrameClassName() const override { return "TFrmBoxParamsKorob"; }
  void LoadFrameParams() override;
  void SaveFrameParams(std::vector<std::string>& errorList) override;
  void UpdateControls() override;
  void SetEnabledBox(bool value) override;

  // Both property lists are marked as not loaded first.
  void LoadBoxParams(TBoxParamsCustom* params, bool enabledBox) override;

private:
  TFloatProperties FSideProps, FFacadeProps;
};

} // namespace orv
