// FrameBoxGuideRails: the guide-rail sizes of a drawer definition: the list
// of rail lengths and, for the current length, the hole distances in the
// niche side and the drawer side, the holes in the face and the edge of the
// drawer sides and the rail material; the two rail fasteners. The sizes are
// edited on a working copy that SaveParams writes into the definition.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;

namespace orv {

class TBoxGuideRail;
class TBoxGuideRailHoleList;
class TBoxImage;
class TBoxParamsCustom;
class TFrmHoleList;
class TParamFastener;
class TStringGrid;

class TFrmBoxGuideRails : public QWidget {
public:
  explicit TFrmBoxGuideRails(QWidget* parent = nullptr);
  ~TFrmBoxGuideRails() override;

  void LoadParams(TBoxParamsCustom* params, bool enabledBox);
  bool SaveParams(std::vector<std::string>* errorList);
  void EnabledFastener();
  void SetReadOnlyControls(bool value);
  bool ReadOnlyControls() const { return FReadOnlyControls; }

  // The working copy.
  int RailCount() const { return static_cast<int>(FRails.size()); }
  TBoxGuideRail& Rail(int index) const { return *FRails[static_cast<size_t>(index)]; }
  TBoxGuideRail* CurRail() const { return FCurRail; }
  TParamFastener* FastGuideRailsNiche() const { return FFastGuideRailsNiche.get(); }
  TParamFastener* FastGuideRailsBox() const { return FFastGuideRailsBox.get(); }

  // The commands.
  void AddRail();
  void InsertRail();
  void DeleteRail();
  void MoveRailUp();
  void MoveRailDown();
  void CopyRailParams();
  void PasteRailParams();
  void SelectMaterial();
  // Chooses the rail fastener of the grid with tag 1 (niche) or 2 (drawer).
  void ChooseRailFastener(int tag);
  void DeleteRailFastener(int tag);
  // A distance grid left: its row 1 read back into the current size.
  void HoleSizesExit(TStringGrid* grid);

  // The materials module's chooser ("name" CR "article"; "" when nothing was
  // chosen); the materials base by default.
  std::function<std::string()> MaterialChooser;

  TStringGrid* StringGridSizesList;
  QToolButton *ButtonUp, *ButtonDown, *ButtonAdd, *ButtonInsert, *ButtonDelete;
  QMenu* PopupMenuRails;
  QAction *ActionRailAdd, *ActionRailInsert, *ActionRailDelete, *ActionRailFillDown;
  QTabWidget* PageControlGuidRailsHoles;
  QWidget *TabSheetHolesNiche, *TabSheetHolesBox, *TabSheetHolesSidePlast;
  TStringGrid* StringGridHolesNiche;
  TBoxImage* ImageSec;
  QLabel* Label2;
  TStringGrid* StringGridRailNicheFast;
  TBoxImage* Image1;
  QCheckBox* CheckBoxBokBazaFas;
  TStringGrid* StringGridRailBoxFast;
  TStringGrid* StringGridHolesBox;
  TFrmHoleList* FrmHolesSidePlast;
  TFrmHoleList* FrmHolesSideTorec;
  QToolButton *ButtonCopyParams, *ButtonPasteParams;
  QLineEdit* EditRailMaterial;
  QToolButton* ButtonSelectMaterial;
  QMenu* PopupMenuFastDelete;

  // Whether a page of the page control is shown.
  bool PageShown(QWidget* page) const;
  void SetPageShown(QWidget* page, bool shown);

private:
  void ShowSizes(int row);
  void ShowRail(TBoxGuideRail* rail);
  void ShowHoleSizes(TStringGrid* grid, const TBoxGuideRailHoleList* list, const std::string& prefix);
  void ShowFastener(TStringGrid* grid, const TParamFastener* fast);
  void SetSidePictures();
  void SizesCellChanged(int row, int col);
  void SizesCurrentChanged(int row, int col);
  int IndexOf(const TBoxGuideRail* rail) const;
  int CurrentIndex() const;
  bool eventFilter(QObject* watched, QEvent* event) override;

  TBoxParamsCustom* FParamsAdr = nullptr;
  // The working copy of the sizes and its flags.
  std::vector<std::unique_ptr<TBoxGuideRail>> FRails;
  int FActiveIndex = 0;
  double FCurrentWidth = 0;
  std::unique_ptr<TParamFastener> FFastGuideRailsNiche;
  std::unique_ptr<TParamFastener> FFastGuideRailsBox;
  bool FReadOnlyControls = false;
  TBoxGuideRail* FCurRail = nullptr;
  std::unique_ptr<TBoxGuideRail> FBoxGuideRail;
  int FFastMenuTag = 0;
  bool FShowing = false;
};

} // namespace orv
