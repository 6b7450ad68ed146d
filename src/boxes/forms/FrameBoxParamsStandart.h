// FrameBoxParamsStandart: the parameter frame of drawers on guide rails and
// its adapter. The frame holds no values: the adapter writes the private
// copy into the controls (LoadFrameParams), reads them back with
// validation (SaveFrameParams) and recomputes enabling, visibility and
// pictures (UpdateControls, by BoxStandartPageRules of
// boxes/Boxes.FrameAdapter.h) whenever a control that drives them changes.
//
// Pages: "Конструкция" (construction, grooves, bottom and rails, sizes,
// picture, cut-outs), "Крепеж" (the fastener groups of carcass, bottom and
// facade, the back-panel holes) and "Рассверловка боковин" (the guide-rail
// frame).
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "boxes/Boxes.BoxStandart.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/FrameBoxParams.AdapterOf.h"
#include "boxes/forms/FrameBoxParams.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace orv {

class TBoxesFrameAdapterStandart;
class TBoxParamsStandart;
class TBoxSetupFastener;
class TCutParams;
class TFloatProperties;
class TFrmHoleList;
class TRadioGroup;
class TStringGrid;

// The controls of one fastener placement group: "Крепить", the offset, the
// interval border, the step, the four count boxes (main before, additional
// before, main after, additional after; the additional ones absent in the
// horizontal facade group) and the "Свыше"/"До" labels.
struct TBoxFastGroupControls {
  QCheckBox* CheckBox = nullptr;
  QLineEdit* EditOffset = nullptr;
  QLineEdit* EditInter = nullptr;
  QLineEdit* EditStep = nullptr;
  QComboBox* MainBefore = nullptr;
  QComboBox* AdditionalBefore = nullptr;
  QComboBox* MainAfter = nullptr;
  QComboBox* AdditionalAfter = nullptr;
  std::vector<QLabel*> IntervalLabels;
  QLabel* LabelOffset = nullptr;
  QLabel* LabelInter = nullptr;
  QLabel* LabelStep = nullptr;
  QGroupBox* GroupMain = nullptr;
  QGroupBox* GroupAdditional = nullptr;
};

class TFrmBoxParamsStandart : public QWidget {
public:
  explicit TFrmBoxParamsStandart(QWidget* parent = nullptr);
  ~TFrmBoxParamsStandart() override;

  TBoxesFrameAdapterStandart* Adapter() const { return FAdapter; }
  void SetAdapter(TBoxesFrameAdapterStandart* adapter) { FAdapter = adapter; }
  TPropList& PropList() { return *FPropList; }
  // A new, not loaded property list (the copy its rows refer to goes).
  void ResetPropList();

  // ---- Handlers ----
  void UpdateControlsStand();
  void RadioGroupFacadeCutTypeClick();
  // The interval edit of a group changed.
  void IntervalChanged(TBoxFastGroupControls& group);
  void ChoosePicture();
  // tag 1: the box groove, 2: the rails groove.
  void ChooseCut(int tag);
  void DeleteCut(int tag);
  // The double-click on the fastener grid of the tag (1 sides, 2 facade,
  // 3 bottom, 4 additional); "Выбрать..." of the pop-up runs it too.
  void FastGridDblClick(int tag);
  void DeleteFast(int tag);

  QTabWidget* PageControlStandart;
  QWidget *TabSheetStandKonstr, *TabSheetStandFast, *TabSheetStandRails;
  // Construction.
  QGroupBox* GroupBoxKon;
  QButtonGroup* ButtonGroupKon;
  std::array<QToolButton*, 8> SpeedButtonKon{}; // by tag 1..7
  QCheckBox* CheckBoxFrezFas;
  QGroupBox* GroupBoxFacadeCut;
  QRadioButton *RadioButtonFacadeCutType1, *RadioButtonFacadeCutType0;
  QLineEdit* EditCutFacadeAdd;
  TBoxImage* ImageFacadeCutType;
  // Rails and bottom.
  TRadioGroup* RadioGroupNapr;
  QGroupBox* GroupBoxBottomType;
  QButtonGroup* ButtonGroupBottom;
  std::array<QRadioButton*, 5> RBBottomType{};
  TStringGrid* StringGridPaz;
  TBoxImage* ImageDno;
  // Sizes.
  QLineEdit *EditDlBoxMinus, *EditKorpusN, *EditZazorNakl, *EditY1Min, *EditY2Min;
  TBoxImage *ImageAdv1, *ImageAdv2, *ImageAdv3, *ImageYMin;
  // Picture.
  QLineEdit* EditRisNapr;
  QToolButton* ButtonRisNapr;
  TBoxImage* ImageRisNapr;
  // Grooves.
  QGroupBox* GroupBoxCutBox;
  QLabel *LabelBoxCutName, *LabelCutFacade;
  QLineEdit *EditBoxCutDX, *EditBoxCutG, *EditBoxCutH;
  QPushButton *ButtonBoxCutChoose, *ButtonBoxCutDelete;
  QGroupBox* GroupBoxCutRails;
  QLabel* LabelRailsCutName;
  QLineEdit *EditRailsCutG, *EditRailsCutH;
  QPushButton *ButtonRailsCutChoose, *ButtonRailsCutDelete;
  // Lower edges and cut-outs.
  QWidget* PanelCutBackFalsity;
  QCheckBox *CheckBoxBackPanelYEqalsTopPanelY, *CheckBoxFalsityPanelYEqalsTopPanelY;
  QGroupBox *GroupBoxCutBack, *GroupBoxCutFalsity;
  QLineEdit *EditCutBackWidth, *EditCutFalsityWidth;
  TBoxImage *ImageCutBack, *ImageCutFalsity;
  // Fasteners.
  QTabWidget* PageControlFast;
  QWidget *TabSheetFastKorobBottom, *TabSheetFastFacade, *TabSheetFastSides;
  TBoxFastGroupControls Korob, Dno, FacadeVert, FacadeHor;
  QCheckBox *CheckBox1, *CheckBox4, *CheckBox2;
  QGroupBox* GroupBox22;
  QLabel *LabelKorobKrep, *LabelDnoKrep, *LabelFFKrep, *LabelShkantKrep;
  TStringGrid *StringGridKorobKrep, *StringGridFFKrep, *StringGridDnoKrep, *StringGridShkantKrep;
  QMenu* PopupMenuFast;
  QAction *ActionFastChoose, *ActionFastDelete;
  TFrmHoleList* FrmHolesBack;

  TBoxNumberKeyFilter* KeyFilter;

  // The fastener grid of a tag; nil for another tag.
  TStringGrid* FastGrid(int tag) const;

private:
  TBoxesFrameAdapterStandart* FAdapter = nullptr;
  std::unique_ptr<TPropList> FPropList;
};

class TBoxesFrameAdapterStandart
    : public TBoxesFrameAdapterOf<TBoxesFrameAdapterStandart, TFrmBoxParamsStandart, TBoxParamsStandart> {
public:
  static const char* ClassName() { return "TBoxesFrameAdapterStandart"; }
  static std::string TabName();

  void InitFrame() override;
  void LoadFixedImages() override;
  // The group "Конструкция ящика" keeps its state.
  bool IsControlExcluded(const QWidget* control) const override;
  QWidget* GetRailsParent() override;
  std::string GetFrameClassName() const override { return "TFrmBoxParamsStandart"; }
  void LoadFrameParams() override;
  void SaveFrameParams(std::vector<std::string>& errorList) override;
  void UpdateControls() override;
  void SetEnabledBox(bool value) override;
  void LoadBoxParams(TBoxParamsCustom* params, bool enabledBox) override;
  void EnabledFastener() override;

  // What the controls give now.
  TBoxConstructionType ReadConstruction() const;
  TBoxBottomType ReadBottomType() const;
  TBoxGuideRailsType ReadRailsType() const;
  // Shows the four fastener grids and both grooves from the copy.
  void ShowFasts();
  void ShowCuts();

private:
  void LoadFastGroup(TBoxFastGroupControls& group, const TBoxSetupFastener& setup);
  void SaveFastGroup(TBoxFastGroupControls& group, TBoxSetupFastener& setup);
  std::unique_ptr<TFloatProperties> FProps;
};

} // namespace orv
