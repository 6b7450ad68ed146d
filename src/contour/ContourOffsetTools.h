// ContourOffsetTools: the contour editor's offset tool (the equidistant of a
// chosen contour or of chosen elements, at a typed or cursor-driven distance
// on the cursor's side, with sharp or rounded corners) and the grid copy of
// the selection (rows and columns along the working-frame axes, the
// fragment turned about its base point). Each placed offset and each grid
// is one snapshot of the working copy.
#pragma once

#include <cstdint>
#include <memory>

#include "contour/ContourSelectTools.h"
#include "contour/ContourTools.h"
#include "contour/ContourTransformTools.h"
#include "geometry/Geometry2D.h"

namespace orv {

// ---- Grid layout ----

// Where column i of a grid places a fragment with base point bind when the
// grid point is p: turned about bind by angle (radians), moved by
// i * step along dir (a unit vector), and the base point moved onto p.
T2DMatrix GridCopyTransform(const T2DPoint& bind, const T2DPoint& p, const T2DPoint& dir, double step, int32_t i,
                            double angle);

// ---------------------------------------------------------------------------
// Offset

// Offsets a chosen contour, or chosen elements, by "D" to the cursor's side
// with rounded ("Сглаженная") or sharp ("Угловая") corners. The source is
// chosen as the base chooses it and confirmed with "Закончить"; then every
// move previews the offset (through the cursor while "D" holds no typed
// value) and a click adds it to the contour and starts choosing again. A
// value typed into "D" places the offset at once and stays for the next
// sources until the field is emptied.
class TEquidistantSubAction : public TSelectContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TEquidistantSubAction, ctkTool)

public:
  using TSelectContourSubAction::TSelectContourSubAction;
  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;
  void SelectModeChanged(IDynControl* sender) override;

  // "Закончить": the source is chosen, the placing starts.
  void ApplySource();

  // The offset shown (and placed by a click).
  const T2DElemList& Dest() const { return *FDest; }
  // 1 sharp corners, 0 rounded ones.
  int32_t Mode() const { return FMode; }
  IDynFloat* OffsetField() const { return FOffset; }
  IDynButton* CornerButton() const { return FModeCorner; }
  IDynButton* RoundingButton() const { return FModeRounding; }
  IDynButton* ApplyItem() const { return FApply; }

protected:
  ~TEquidistantSubAction() override = default;

  // The offset of the source for the cursor (placing only).
  void UpdatePreview();
  // The source turned so that the cursor lies on its left.
  void OrientSource(const T2DPoint& cursor);
  void OffsetTyped();
  void ModeClicked(IDynControl* sender);
  // The "Закончить" item is shown only while a chosen source waits.
  void UpdateApplyItem();

  std::unique_ptr<T2DElemList> FDest;
  IDynFloat* FOffset = nullptr;
  IDynButton* FModeCorner = nullptr;
  IDynButton* FModeRounding = nullptr;
  IDynButton* FApply = nullptr;
  int32_t FMode = 0;
  // The stand-in of "Закончить" when the host has no tool panel.
  std::unique_ptr<IDynControl> FOwnApply;
};

// ---------------------------------------------------------------------------
// Grid copy

// Copies the records as CountX columns and CountY rows, StepX and StepY
// apart along the working frame's x and y axes: the fragment's base point,
// then the grid point (the first copy's base point); the tool ends on the
// release of the second click.
class TCopyAlongGrid : public TSelectionEditSubAction {
  ORV_CONTOUR_TOOL_CLASS(TCopyAlongGrid, ctkSelectionTool)

public:
  using TSelectionEditSubAction::TSelectionEditSubAction;
  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void UpdateHint() override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void AfterDrawModel(TRenderer* render) override;

  // Rebuilds the grid of copies with its grid point at p.
  void BuildGrid(const T2DPoint& p);

  IDynFloat* AngleField() const { return FAngle; }
  IDynInteger* CountXField() const { return FCountX.Field(); }
  IDynInteger* CountYField() const { return FCountY.Field(); }
  IDynFloat* StepXField() const { return FStepX; }
  IDynFloat* StepYField() const { return FStepY; }
  bool PointPriv() const { return FPointPriv; }
  const T2DPoint& BasePoint() const { return BindPoint; }
  // The grid of copies shown; nil before the first build.
  const T2DElemList* Preview() const { return FCopyCon.get(); }

protected:
  ~TCopyAlongGrid() override = default;

  IDynFloat* FAngle = nullptr;
  TToolIntegerField FCountX;
  TToolIntegerField FCountY;
  IDynFloat* FStepX = nullptr;
  IDynFloat* FStepY = nullptr;
  T2DPoint BindPoint;
  bool FPointPriv = false;
  std::unique_ptr<T2DElemList> FCopyCon;
  // The copies are in the contour: the tool ends on the release.
  bool FDone = false;
};

} // namespace orv
