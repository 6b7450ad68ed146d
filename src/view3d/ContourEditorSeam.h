// What the 3D document window uses of the contour editor, the tool that
// edits a panel's contour on a copy with its own edit history. The editor
// runs as a child action of the window's running tool; the window finds it
// by walking the chain of child actions, bridges undo, redo, select-all and
// fitting to it, hears of its content changes and gives it the line
// drawing values of the settings and the picture numbers of its buttons.
#pragma once

#include <cstdint>
#include <functional>

#include "kernel/Kernel3D.Types.h"
#include "view3d/FrameActionMng.h"

namespace orv {

// The picture numbers (indexes into the host's image list) of the contour
// editor's tool buttons; -1 until the window sets them.
struct TContourEditorImages {
  int32_t Ok = -1;
  int32_t DividePoints = -1;
  int32_t DivideElems = -1;
  int32_t Ellipse1 = -1;
  int32_t Ellipse2 = -1;
  int32_t Ellipse3 = -1;
  int32_t Ellipse4 = -1;
  int32_t SelContourPoint = -1;
  int32_t SelContourElems = -1;
  int32_t Finish = -1;
  int32_t Line = -1;
  int32_t Arc = -1;
  int32_t Arc3Points = -1;
  int32_t Arc2PointsRad = -1;
  int32_t ArcCenter2Points = -1;
  int32_t Arc2PointAngAngle = -1;
  int32_t CirCenterDiam = -1;
  int32_t Cir2Points = -1;
  int32_t Cir3Points = -1;
  int32_t AuxParallel = -1;
  int32_t AuxPerpendicular = -1;
  int32_t AuxInclined = -1;
  int32_t AuxInclinedElem = -1;
  int32_t AuxBiSector = -1;
  int32_t CloseContour = -1;
  int32_t FlatFace2Length = -1;
  int32_t FlatFaceLengthAngle = -1;
  int32_t TangentPoint = -1;
  int32_t TangentAngle = -1;
  int32_t EquidistantRounding = -1;
  int32_t EquidistantCorner = -1;
  int32_t SoprElTUg = -1;
  int32_t SoprEl2T = -1;
  int32_t Rect2Points = -1;
  int32_t Rect3Points = -1;
  int32_t RectCentrAndPoint = -1;
  int32_t PolygonIn = -1;
  int32_t PolygonOut = -1;
  int32_t LDlina = -1;
  int32_t LDlina2 = -1;
  int32_t LUgol = -1;
  int32_t LUgolD = -1;
  int32_t LSmezh = -1;
  int32_t Dug1 = -1;
  int32_t Dug2 = -1;
  int32_t Dug3 = -1;
};

// The contour editor as the window sees it. The editor itself derives from
// this class; it is never made through this class.
class TCustomContourEditor : public TBaseAction {
public:
  using TBaseAction::TBaseAction;

  // The editor's own edit history, apart from the model's.
  virtual bool CanUndo() = 0;
  virtual bool CanRedo() = 0;
  virtual void UndoLast() = 0;
  virtual void RedoLast() = 0;
  virtual void SelectAll() = 0;
  // Fits the edited contour into the view (inside a camera animation when
  // animate is on).
  virtual void ViewAll(bool animate) = 0;

  // The edited contour changed.
  std::function<void(TCustomContourEditor* sender)> OnContentChanged;
  // The editor calls this after every change of its content.
  void ContentChanged() {
    if (OnContentChanged) OnContentChanged(this);
  }

  TContourEditorImages& Images() { return FImages; }

  // ---- Line drawing values ----
  double LineWidth() const { return FLineWidth; }
  void SetLineWidth(double v) { FLineWidth = v; }
  double HiddenLineWidth() const { return FHiddenLineWidth; }
  void SetHiddenLineWidth(double v) { FHiddenLineWidth = v; }
  double SelectedLineWidth() const { return FSelectedLineWidth; }
  void SetSelectedLineWidth(double v) { FSelectedLineWidth = v; }
  TColor AuxLineColor() const { return FAuxLineColor; }
  void SetAuxLineColor(TColor v) { FAuxLineColor = v; }
  TColor HighlightedLineColor() const { return FHighlightedLineColor; }
  void SetHighlightedLineColor(TColor v) { FHighlightedLineColor = v; }
  TColor DynamicLineColor() const { return FDynamicLineColor; }
  void SetDynamicLineColor(TColor v) { FDynamicLineColor = v; }
  TColor SelectorLineColor() const { return FSelectorLineColor; }
  void SetSelectorLineColor(TColor v) { FSelectorLineColor = v; }
  TColor SelectedLineColor() const { return FSelectedLineColor; }
  void SetSelectedLineColor(TColor v) { FSelectedLineColor = v; }

protected:
  ~TCustomContourEditor() override = default;

private:
  TContourEditorImages FImages;
  double FLineWidth = 1;
  double FHiddenLineWidth = 1;
  double FSelectedLineWidth = 1;
  TColor FAuxLineColor = 0;
  TColor FHighlightedLineColor = 0;
  TColor FDynamicLineColor = 0;
  TColor FSelectorLineColor = 0;
  TColor FSelectedLineColor = 0;
};

// The contour editor among the running action and its children (the first
// one going down); nil when none runs.
TCustomContourEditor* FindContourEditor(TBaseAction* root);

} // namespace orv
