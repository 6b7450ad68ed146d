// ContourDrawTools: the basic drawing tools of the contour editor: straight
// segments, circles in three ways and arcs in four ways. Each works with the
// editor's snapped cursor point, shows its preview in the dynamic style,
// and adds each finished element to the working contour as one snapshot.
// Values typed into the tool's fields constrain the construction; an
// element of length 0.001 or less is never added.
#pragma once

#include <cstdint>
#include <memory>

#include "contour/ContourTools.h"

namespace orv {

// ---------------------------------------------------------------------------
// Line tool: one segment per two clicks.

class TAddLineSubAction : public TAddSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAddLineSubAction, ctkTool)

public:
  using TAddSubAction::TAddSubAction;

  void InitAction() override;
  void DoneAction() override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void AfterDrawModel(TRenderer* render) override;

  // The line being drawn; nil before its start is picked.
  const T2DLine* NewLine() const { return FNewLine.get(); }
  IDynFloat* LengthField() const { return FLength; }
  IDynFloat* AngleField() const { return FAngle; }

protected:
  ~TAddLineSubAction() override = default;

  // No line, ortho ended, both fields untyped.
  void Reset();
  void UpdateEnd();
  void ValueTyped(IDynControl* sender);

  std::unique_ptr<T2DLine> FNewLine;
  IDynFloat* FLength = nullptr;
  IDynFloat* FAngle = nullptr;
};

// ---------------------------------------------------------------------------
// Circle tool: by centre and diameter, by two points, by three points.

class TAddCircleSubAction : public TAddSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAddCircleSubAction, ctkTool)

public:
  using TAddSubAction::TAddSubAction;

  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;

  // 0 centre and diameter, 1 two points, 2 three points.
  int32_t ModeIndex() const { return FNumberBtnCircle2D; }
  const T2DCircle* NewCircle() const { return FNewCircle.get(); }
  bool IsError() const { return FIsError; }
  IDynFloat* DiameterField() const { return FDiameter; }
  IDynButton* BtnCenterDiam() const { return FBtnCenterDiam; }
  IDynButton* Btn2Points() const { return FBtn2Points; }
  IDynButton* Btn3Points() const { return FBtn3Points; }

protected:
  ~TAddCircleSubAction() override = default;

  // A preview about c of radius r, or the error prompt when r is not a
  // size (below 0.001 or above 2147483647).
  void SetCircle(const T2DPoint& c, double r);
  void DropPreview();
  // The mode of the checked button; no points, no preview.
  void Reset();
  void UpdatePrompt();
  void ValueTyped(IDynControl* sender);

  IDynFloat* FDiameter = nullptr;
  std::unique_ptr<T2DCircle> FNewCircle;
  T2DPoint FFirstPoint;
  T2DPoint FSecondPoint;
  T2DPoint FThirdPoint;
  bool FIsSecondPoint = false;
  bool FIsFirstPoint = false;
  bool FIsError = false;
  IDynSeparator* FSep1 = nullptr;
  IDynButton* FBtnCenterDiam = nullptr;
  IDynButton* FBtn2Points = nullptr;
  IDynButton* FBtn3Points = nullptr;
  int32_t FNumberBtnCircle2D = 0;
};

// ---------------------------------------------------------------------------
// Arc tool

enum TAddArcMode : int32_t { aam3Point, aamCenter2Points, aam2PointsRad, aam2PointAngAngle };

class TAddArcSubAction : public TAddSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAddArcSubAction, ctkTool)

public:
  using TAddSubAction::TAddSubAction;

  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;

  TAddArcMode Mode() const { return FMode; }
  // Restarts the construction in the mode.
  void SetMode(TAddArcMode value);
  // The step within the mode: points fixed, then choice steps.
  int32_t PointNum() const { return FPointNum; }
  // The preview: a line, circle or arc; nil when none.
  const T2DElement* NewArc() const { return FNewArc; }
  // The candidate arcs of the two-points-and-radius mode and of the
  // two-points-and-angle mode.
  const T2DElemList& RadiusCandidates() const { return *FElems; }
  const T2DElemList& AngleCandidates() const { return *FElemsList; }
  IDynFloat* RadiusField() const { return FRadius; }
  IDynFloat* AngleField() const { return FArcAngle; }
  IDynFloat* LengthField() const { return FArcLength; }
  IDynButton* ApplyItem() const { return FApply; }

protected:
  ~TAddArcSubAction() override = default;

  void UpdatePrompt();
  void SetOwnedPreview(std::unique_ptr<T2DElement> elem);
  // The preview is a candidate of the radius mode (not owned).
  void SetCandidatePreview(T2DElement* elem);
  void DropPreview();
  void MoveCenterMode(int32_t step);
  void MoveRadiusMode();
  // The two arcs of swept angle a (radians) over the chord of the first two
  // points; none when the chord or sin(a/2) vanishes.
  void MakeAngleCandidates(double a);
  // A copy of the arc candidate nearest the cursor becomes the preview.
  void PreviewNearestAngleCandidate();
  // Adds a copy of the preview when longer than 0.001 (one snapshot).
  bool CommitPreview();
  void ValueTyped(IDynControl* sender);
  double SweptToWorking(double degrees) const;

  T2DElement* FNewArc = nullptr;
  std::unique_ptr<T2DElement> FOwnedPreview;
  int32_t FPointNum = 0;
  T2DPoint FPoints[3];
  TAddArcMode FMode = aam3Point;
  IDynButton* FBtn3Points = nullptr;
  IDynButton* FBtn2PointsRad = nullptr;
  IDynButton* FBtnCenter2Points = nullptr;
  IDynButton* FBtn2PointAndAngle = nullptr;
  IDynButton* FApply = nullptr;
  IDynFloat* FRadius = nullptr;
  IDynFloat* FArcAngle = nullptr;
  IDynFloat* FArcLength = nullptr;
  std::unique_ptr<T2DElemList> FElems;
  std::unique_ptr<T2DElemList> FElemsList;
  bool FFixedRad = false;
  double FRad = 0;
  double FStartAngle = 0;
};

} // namespace orv
