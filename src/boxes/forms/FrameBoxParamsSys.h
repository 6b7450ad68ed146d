// FrameBoxParamsSys: the parameter frame of metal drawer systems: the kind
// of front panel, the bottom with its length reductions by the materials of
// front and back, the back, the front panel, the sides, the sizes inside
// the carcass, the picture, the three hole lists (front, back, bottom) and,
// on its last page, the guide-rail frame. The frame holds no parameters:
// its adapter loads the definition copy into the controls and reads them
// back.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "boxes/Boxes.BoxSys.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/FrameBoxParams.AdapterOf.h"
#include "boxes/forms/FrameBoxParams.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace orv {

class TBoxesFrameAdapterSys;
class TFrmHoleList;
class TRadioGroup;
class TStringGrid;

class TFrmBoxParamsSys : public QWidget {
public:
  explicit TFrmBoxParamsSys(QWidget* parent = nullptr);

  // The adapter (not owned), set by the adapter's InitFrame.
  TBoxesFrameAdapterSys* FAdapter = nullptr;

  // Runs the adapter's UpdateControls ("Тип передней панели", "Относительно
  // дна", the label "Передняя панель" of the bottom group, the base
  // selectors of the hole lists).
  void UpdateControlsClick();
  // The picture button (see TFrmBoxParamsBoard).
  void ButtonRisBoxClick();

  QTabWidget* PageControlSys;
  QWidget *TabSheetSysKonstr, *TabSheetSysHoles, *TabSheetSysRails;
  TRadioGroup* RadioGroupFasFalsh;
  TBoxImage* ImageKonstr;
  QGroupBox* GroupBoxBottom;
  QLabel* LabelShirinaDno;
  QLineEdit* EditShirinaDno;
  QGroupBox* GroupBoxBottomLength;
  QLabel* LabelBottomFront;
  TStringGrid* StringGridBottom;
  QGroupBox* GroupBoxInsert;
  TBoxImage* ImageInsertBottomInFrontBack;
  QLabel *LabelBottomInsertBackPanel, *LabelBottomInsertFrontPanel;
  QLineEdit *EditBottomInsertBackPanel, *EditBottomInsertFrontPanel;
  QGroupBox* GroupBoxBack;
  QLabel *LabelShirinaZad, *LabelVisotaZad, *LabelBackTop;
  QLineEdit *EditShirinaZad, *EditVisotaZad;
  TRadioGroup* RadioGroupZad;
  QGroupBox* GroupBoxFalsh;
  QLabel *LabelShirinaFalsh, *LabelVisotaFalsh;
  QLineEdit *EditShirinaFalsh, *EditVisotaFalsh;
  QGroupBox* GroupBoxSide;
  QLabel* LabelSideHeight;
  QLineEdit* EditSideHeight;
  QGroupBox* GroupBoxYMin;
  TBoxImage* ImageNeo;
  QLabel *LabelY1, *LabelY2, *LabelY3;
  QLineEdit *EditY1, *EditY2, *EditY3;
  QGroupBox* GroupBoxAdv;
  TBoxImage* ImageAdv1;
  QLineEdit* EditKorpusB;
  QGroupBox* GroupBoxRis;
  QLineEdit* EditRisBox;
  QToolButton* ButtonRisBox;
  TBoxImage* ImageRisBox;
  TFrmHoleList *FrmHolesFacade, *FrmHolesBack, *FrmHolesBottom;

private:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The adapter of metal drawer systems ("Система Box").
class TBoxesFrameAdapterSys : public TBoxesFrameAdapterOf<TBoxesFrameAdapterSys, TFrmBoxParamsSys, TBoxParamsSys> {
public:
  static const char* ClassName() { return "TBoxesFrameAdapterSys"; }
  // The translated caption of the kind's tab.
  static std::string TabName();

  void InitFrame() override;
  void LoadFixedImages() override;
  QWidget* GetRailsParent() override;
  std::string GetFrameClassName() const override { return "TFrmBoxParamsSys"; }
  void LoadFrameParams() override;
  void SaveFrameParams(std::vector<std::string>& errorList) override;
  void UpdateControls() override;
  void SetEnabledBox(bool value) override;

private:
  // The bottom-length grid for the kind of front panel: two rows keep the
  // hidden row's values in the copy, three show them from it.
  void ShowBottomGrid(bool falsity);
};

} // namespace orv
