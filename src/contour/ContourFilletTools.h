// ContourFilletTools: corners between two elements. The fillet tool puts a
// circular arc of a typed radius, or of the radius that the cursor gives,
// tangent to two elements (lines, arcs as their circles, circles) and can
// trim both back to it; the chamfer tool puts a straight segment between two
// lines, by two legs or a leg and an angle; the tangent circle preview shows
// the circles through the cursor that touch two picked elements. The
// geometry is in free functions, usable and checked without a view.
#pragma once

#include <memory>

#include "contour/ContourEditor.h"
#include "contour/ContourTools.h"
#include "geometry/Geometry2D.h"

namespace orv {

// ---------------------------------------------------------------------------
// Fillet geometry

// The fillet candidates of radius r between two elements (lines, arcs taken
// as their full circles, circles), appended to out: each arc as built (its
// shorter way round) followed by its complement (ArcDir flipped). Pos1 lies
// on the first element and Pos2 on the second, except for a line and a
// circle, where Pos1 is the tangent point on the circle. Parallel lines,
// coincident circles and other kinds give nothing. Returns the number of
// arcs appended.
int FilletCandidates(const T2DElement& e1, const T2DElement& e2, double r, T2DElemList& out);

// The two half circles between two parallel lines at the cursor: the
// perpendicular to the first line through the cursor meets the lines at F1
// and F2; the centre is their midpoint moved by half their distance along
// the first line; Pos1 is on the left-normal side. Nothing when the lines are
// not parallel or coincide. Returns the number of arcs appended (0 or 2).
int ParallelFilletCandidates(const T2DLine& l1, const T2DLine& l2, const T2DPoint& cursor, T2DElemList& out);

// The radius of a circle through p tangent to both elements (the dynamic
// fillet radius) and its centre; false when there is none.
bool FilletRadiusThroughPoint(const T2DElement& e1, const T2DElement& e2, const T2DPoint& p, double& r,
                              T2DPoint& centre);

// The tangent points of a fillet on the two elements: a first line with a
// second element that is not a line meets the fillet at its Pos2 (and the
// second at Pos1), every other pair at Pos1 and Pos2.
void FilletTangentPoints(const T2DElement& e1, const T2DElement& e2, const T2DArc& fillet, T2DPoint& t1, T2DPoint& t2);

// Trims a line or an arc at the tangent point t of the fillet: the end is
// moved to t that lies ahead along the fillet's travel at t. False (nothing
// changed) when t is off the element by more than 0.001 or the element is
// an auxiliary line, a circle or another kind.
bool TrimAtFilletPoint(T2DElement& elem, const T2DArc& fillet, const T2DPoint& t);

// What remains of a trimmed line or arc next to the fillet (nil for other
// kinds): a line runs from its end farther from the fillet's tangent point
// to that point; an arc is the longer of the two shortest arcs from its ends
// to that point.
std::unique_ptr<T2DElement> FilletRemainingPiece(const T2DElement& trimmed, const T2DArc& fillet);

// ---------------------------------------------------------------------------
// Chamfer geometry

struct TChamferInput {
  bool TwoLengths = true; // legs l1 and l2; otherwise the leg l1 on the second line and an angle
  double Length1 = 20;
  double Length2 = 20;
  double Angle = 0; // working radians (length-and-angle mode)
};

// The chamfer between two lines picked at p1 and p2 (the picks tell which
// side of the corner stays): from the first line's point (Pos1) to the
// second's (Pos2). False when the lines are parallel or an end falls off its
// segment.
bool ComputeChamfer(const T2DLine& l1, const T2DPoint& p1, const T2DLine& l2, const T2DPoint& p2,
                    const TChamferInput& in, T2DLine& chamfer);

// Trims a line picked at p to the chamfer end q on it: the end on the other
// side of the corner x (the lines' crossing) moves to q.
void TrimAtChamfer(T2DLine& line, const T2DPoint& p, const T2DPoint& x, const T2DPoint& q);

// ---------------------------------------------------------------------------
// Circles through a point touching two elements

// The circles through p that touch both elements, appended to out as
// T2DCircle: for two lines on the bisector of p's angle region; for a line
// and a circle (either order) touching the circle from outside, then from
// inside; for two circles by inversion about p (the common tangents of the
// two inverted circles). Arcs count as their full circles. Returns the
// number appended.
int TangentCirclesThroughPoint(const T2DElement& e1, const T2DElement& e2, const T2DPoint& p, T2DElemList& out);

// ---------------------------------------------------------------------------
// The fillet tool

class TRoundingSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TRoundingSubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;

  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  bool Dynamic() const { return FBtnDynamic->GetChecked(); }
  bool CutEnds() const { return FCutEnds->GetChecked(); }
  const T2DElement* Elem1() const { return FElem1; }
  const T2DElement* Elem2() const { return FElem2; }
  const T2DElement* CurElem() const { return FCurElem; }
  const T2DArc* Rounding() const { return FRounding.get(); }
  const T2DElemList& RoundingList() const { return *FRoundingList; }
  // The previews of what remains of the two elements (nil when none).
  const T2DElement* Line1() const { return FLine1.get(); }
  const T2DElement* Line2() const { return FLine2.get(); }
  IDynFloat* RadiusField() const { return FRadius; }
  IDynButton* CutEndsButton() const { return FCutEnds; }
  IDynButton* DynamicButton() const { return FBtnDynamic; }

protected:
  ~TRoundingSubAction() override = default;

private:
  void Restart();
  void RadiusTyped();
  // The candidates for the field's radius (and the half circles of parallel
  // lines at the cursor).
  void BuildCandidates();
  void ChooseNearest();
  void UpdatePreview();
  void ApplyRounding();
  void DropGoneElements();
  static bool Pickable(const T2DElement* e);

  T2DElement* FElem1 = nullptr;
  T2DElement* FElem2 = nullptr;
  std::unique_ptr<T2DElement> FLine1;
  std::unique_ptr<T2DElement> FLine2;
  std::unique_ptr<T2DElement> FElem1Cut;
  std::unique_ptr<T2DElement> FElem2Cut;
  T2DElement* FCurElem = nullptr;
  std::unique_ptr<T2DArc> FRounding;
  std::unique_ptr<T2DElemList> FRoundingList = std::make_unique<T2DElemList>();
  IDynFloat* FRadius = nullptr;
  IDynButton* FCutEnds = nullptr;
  IDynButton* FBtnDynamic = nullptr;
  // The candidates are the half circles of parallel lines at the cursor.
  bool FHalfCircles = false;
};

// ---------------------------------------------------------------------------
// The chamfer tool

class TFlatFaceSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TFlatFaceSubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;

  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  bool TwoLengths() const { return F2Length->GetChecked(); }
  const T2DElement* Elem1() const { return FElem1; }
  const T2DElement* Elem2() const { return FElem2; }
  const T2DElement* CurElem() const { return FCurElem; }
  const T2DLine* FlatFace() const { return FFlatFace.get(); }
  IDynButton* TwoLengthsButton() const { return F2Length; }
  IDynButton* LengthAngleButton() const { return FLengthAngle; }
  IDynButton* CutEndsButton() const { return FCutEnds; }
  IDynFloat* Length1Field() const { return FLength1; }
  IDynFloat* Length2Field() const { return FLength2; }
  IDynFloat* AngleField() const { return FAngle; }

protected:
  ~TFlatFaceSubAction() override = default;

private:
  void ModePressed(IDynControl* sender);
  void ShowModeFields();
  // The chamfer for the chosen lines and the fields; nil when none fits.
  void CalcFlatFace();
  // Adds the chamfer (trimming as set, one snapshot) and starts again.
  void ApplyFlatFace();
  void Restart();
  void DropGoneElements();

  T2DElement* FElem1 = nullptr;
  T2DElement* FElem2 = nullptr;
  T2DPoint FElemP1;
  T2DPoint FElemP2;
  T2DElement* FCurElem = nullptr;
  std::unique_ptr<T2DLine> FFlatFace;
  IDynButton* F2Length = nullptr;
  IDynButton* FLengthAngle = nullptr;
  IDynButton* FCutEnds = nullptr;
  IDynFloat* FLength1 = nullptr;
  IDynFloat* FLength2 = nullptr;
  IDynFloat* FAngle = nullptr;
};

// ---------------------------------------------------------------------------
// The tangent circle preview

// Picks two elements, then shows the circles through the cursor that touch
// both; adds and records nothing.
class TNewRoundingSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TNewRoundingSubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;

  void InitAction() override;
  void DoneAction() override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;

  const T2DElement* Elem1() const { return FElem1; }
  const T2DElement* Elem2() const { return FElem2; }
  const T2DElement* CurElem() const { return FCurElem; }
  const T2DElemList& RoundingList() const { return *FRoundingList; }

protected:
  ~TNewRoundingSubAction() override = default;

private:
  void Rebuild();

  T2DElement* FElem1 = nullptr;
  T2DElement* FElem2 = nullptr;
  T2DElement* FCurElem = nullptr;
  std::unique_ptr<T2DElemList> FRoundingList = std::make_unique<T2DElemList>();
};

} // namespace orv
