// The sheet layouts of panel drawings: the default trees of sheet 1 (the
// contour views with the tables below them, the right-hand tables and the
// title block in a column on the right) and sheet 2 (the tables sent to
// the next sheet), the drawer class and own scale of every item kind, and
// the pair of them kept together and in step with the per-item next-sheet
// flags of the drawing settings.
//
// Stored form: the node of the pair holds "Page1" and "Page2", each the
// layout XML of one sheet (Drawings.AlignViews.h).
//
// TDrawingPanel is the production drawing of one panel: its data prepared
// once (contours with and without bands, the cleaned hole list in panel
// coordinates, grooves, the face towards the reader), one view or a first
// view with a mirrored second one for the back face's holes, tables and
// groove sections laid out by the sheet-1 model, fitted to the sheet with
// the contour turned when that gives a larger scale. The items the settings
// send to sheet 2 are drawn by a TDrawingPanelChild, which becomes a second
// window or library entry when it drew something.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "drawgen/Drawings.AlignViews.h"
#include "drawgen/Drawings.Drawers.Butts.h"
#include "drawgen/Drawings.Drawers.Cuts.h"
#include "drawgen/Drawings.Drawers.Tables.h"
#include "drawgen/Drawings.Panel.Drawers.h"
#include "drawings/Drawings.CustomDrawing.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Params.Xml.h"

namespace orv {

class TCreateDrawingsParamsDrawingAdvanced;
class TSpecificSheetDrawer;

class TPanelPage1AlignViews : public TAlignViewsModel {
public:
  TPanelPage1AlignViews();
  std::unique_ptr<TXmlObject> Create() const override { return std::make_unique<TPanelPage1AlignViews>(); }
  void Init() override;
  void SetItemsParams() override;
};

class TPanelPage2AlignViews : public TAlignViewsModel {
public:
  TPanelPage2AlignViews();
  std::unique_ptr<TXmlObject> Create() const override { return std::make_unique<TPanelPage2AlignViews>(); }
  void Init() override;
  void SetItemsParams() override;
};

class TAlignModelsPanel : public TAlignViewsModels {
public:
  TAlignModelsPanel();
  ~TAlignModelsPanel() override;
  TAlignModelsPanel(const TAlignModelsPanel&) = delete;
  TAlignModelsPanel& operator=(const TAlignModelsPanel&) = delete;

  // Sheet 1 from "Page1", sheet 2 from "Page2" (both created when
  // missing), then the models synchronised.
  void LoadFrom(TXmlNode Node) override;
  void SaveTo(TXmlNode Node) override;
  // Each next-sheet flag sends its item of sheet 1 to sheet 2 (on) or 1
  // (off); the title block of sheet 1 is shown unless it is written into
  // the sheet frame (NeedWriteToFormat); then sheet 2 takes the sheets and
  // visibility of sheet 1's items.
  void LoadParamsFromOld(const TCreateDrawingsParamsDrawingAdvanced& AdvParams);
  // Each flag: its item of sheet 1 is on sheet 2.
  void SaveParamsToOld(TCreateDrawingsParamsDrawingAdvanced& AdvParams) const;

  TPanelPage1AlignViews& Page1() const { return *FPage1; }
  TPanelPage2AlignViews& Page2() const { return *FPage2; }

private:
  std::unique_ptr<TPanelPage1AlignViews> FPage1;
  std::unique_ptr<TPanelPage2AlignViews> FPage2;
};

class TDrawingPanelChild;

class TDrawingPanel : public TCustomDrawing {
public:
  // EInvalidCast when the drawing object's object is not a panel. The
  // settings mode is read here once for the whole drawing.
  explicit TDrawingPanel(TDrawingObj* drawingObj);
  ~TDrawingPanel() override;

  // The second sheet first (when an item of sheet 2 is to be drawn), then
  // this drawing's two passes.
  void MakeDrawing() override;
  // With a second sheet that drew something: "<name> Лист1" and
  // "<name> Лист2"; else this drawing alone under the name.
  void SaveToLibrary(ILibrary& library, const std::string& name) override;
  void CreateWindow(const std::string& name) override;
  // Sheet listIndex of 2 when the second sheet drew something.
  void DrawShtamp(int32_t listIndex, int32_t listCount) override;
  // (width, height) without bands, then with them.
  void GetGabSizes(TBoundRect2P& sizes) override;
  void DrawAllWithShtampA4OrUser(bool firstPass) override;
  void DrawAllWithShtampMebelOrNone(bool firstPass) override;
  // The candidate layouts (as is, turned; one view, or the second view to
  // the right or below) measured and the best chosen (see FitCandidate and
  // ChooseCandidate); the chosen turn is applied.
  void CalcFitScale(double& maxGabarit, double& scale) override;
  void AssignFrom(const TCustomDrawing& source) override;

  // Mirrors (sAxisX: x negated, sAxisY: y negated) and turns the prepared
  // contour and the bent end view; with needAssign the derived views are
  // rebuilt from it.
  void TransformData(TSortAxis mirrorAxis, double angle, bool needAssign);

  TFurnPanel* GetPanel() const { return FPanel; }
  TContourDrawer& OrigContourDrawer() const { return *FOrigContourDrawer; }
  TContourDrawers& ContourDrawers() const { return *FContourDrawers; }
  TPanelBentViewDrawer& BentViewDrawer() const { return *FBentViewDrawer; }
  TTableFGRDrawer& TableFGR() const { return *FTableFGR; }
  TTableHolesCoordDrawer& TableHolesCoord() const { return *FTableHolesCoord; }
  TTableButtsListDrawer& TableButtsList() const { return *FTableButtsList; }
  TTablePlasticsListDrawer& TablePlasticsList() const { return *FTablePlasticsList; }
  TCutsViewDrawer& CutsViewDrawer() const { return *FCutsViewDrawer; }
  TAlignModelsPanel& AlignModelsPanel() const { return *FAlignModelsPanel; }
  TAlignViewsModel& PanelAlignViews() const { return *FPanelAlignViews; }
  int32_t DrawContourCount() const { return FDrawContourCount; }
  TSortAxis Draw2ViewAxis() const { return FDraw2ViewAxis; }
  TDrawingPanelChild* ChildDrawing() const { return FChildDrawing.get(); }
  TDrawingMode DrawingMode() const { return FMode; }
  // Whether the second sheet exists and drew something.
  bool HasSecondSheet() const;

  // The cleaning of a hole list: holes meeting an earlier hole end to end
  // go; with deleteDuplicates also duplicates (see the implementation).
  static void CleanHoles(std::vector<std::unique_ptr<TDrilledHole>>& holes, bool deleteDuplicates);
  // The holes of a view: every hole with one view; with two the blind
  // holes of its face, then the blind edge holes, then the through holes.
  static void GetHoles(const TDrillHoleList& allHoles, TDrillHoleList& holeList, bool secondView, int32_t contourCount);
  // The frame fit of one candidate in area at scale s (NewMstb, and the
  // mark when the fixed part leaves less than 10 mm on paper).
  static void FitCandidate(TContoursAlingItem& item, const TBoundRect2P& area, double s, bool withBentView);
  // The index of the chosen candidate (-1 for none) and whether it did not
  // fit: among those that fit (or all when none does) the largest scale in
  // the frame, else the ratio closest to the area's.
  static int32_t ChooseCandidate(const std::vector<TContoursAlingItem>& items, bool inFrame, const TBoundRect2P& area,
                                 bool& notFit);

protected:
  TDrawingPanel(TDrawingObj* drawingObj, bool child);
  // The data preparation of the panel; nothing in a child.
  virtual void AfterCreate();
  TFurnTextureOrientation ShtampTextureOrientation() override;

  bool IsChild() const { return FIsChild; }
  void AssignContourDrawers(TContourDrawer& drawer, TContourDrawers* drawers);
  void GetShownDrawers(TContourDrawers& drawers) const;
  // The views drawn and the second one put beside the first; with
  // bindItem the contour leaf of the layout gets the set.
  void DrawContours(TContourDrawers& drawers, bool bindItem);
  bool NeedDrawItem(TAlignObjectType objType) const;
  bool DrawBentView();
  bool DrawButtsTable();
  bool DrawPlasticsTable();
  bool DrawOperTable();
  bool DrawHolesFRGTable(TContourDrawer* left, TContourDrawer* second);
  bool DrawHolesCoordTable();
  bool DrawCutsView();
  void MoveBlankContourToLayer();
  // The layout's moves forgotten, the contour leaf given the shown views.
  void StartPass();
  // Moves the whole layout so that the centre of its room is the work
  // rectangle's.
  void CentreLayout();

  std::unique_ptr<TAlignModelsPanel> FAlignModelsPanel;
  TAlignViewsModel* FPanelAlignViews = nullptr;
  std::unique_ptr<TContourDrawer> FOrigContourDrawer;
  std::unique_ptr<TContourDrawers> FContourDrawers;
  // The views shown in the current pass (not owned).
  std::unique_ptr<TContourDrawers> FShownDrawers;
  std::unique_ptr<TPanelBentViewDrawer> FBentViewDrawer;
  std::unique_ptr<TTableFGRDrawer> FTableFGR;
  std::unique_ptr<TTableHolesCoordDrawer> FTableHolesCoord;
  std::unique_ptr<TTableButtsListDrawer> FTableButtsList;
  std::unique_ptr<TTablePlasticsListDrawer> FTablePlasticsList;
  std::unique_ptr<TCutsViewDrawer> FCutsViewDrawer;
  std::unique_ptr<TSpecificSheetDrawer> FTableOperSheet;
  int32_t FDrawContourCount = 1;
  TSortAxis FDraw2ViewAxis = sNone;
  std::unique_ptr<TDrawingPanelChild> FChildDrawing;
  TFurnPanel* FPanel = nullptr;
  TDrawingMode FMode = dmDefault;
  bool FIsChild = false;
};

class TDrawingPanelChild : public TDrawingPanel {
public:
  explicit TDrawingPanelChild(TDrawingObj* drawingObj);

  void MakeDrawing() override;
  // Always sheet 2 of 2.
  void DrawShtamp(int32_t listIndex, int32_t listCount) override;
  void DrawAllWithShtampA4OrUser(bool firstPass) override;
  void DrawAllWithShtampMebelOrNone(bool firstPass) override;
  // Also fills the hole coordinates table.
  void AssignFrom(const TCustomDrawing& source) override;

  bool NeedCreateWnd() const { return FNeedCreateWnd; }

protected:
  void AfterCreate() override {}

private:
  void DrawPass(bool inFrame, bool firstPass);

  bool FNeedCreateWnd = false;
};

// The panel drawing's drawer classes entered in the registry of the sheet
// layouts (with those of the drawing generator).
void RegisterDrawings();

} // namespace orv
