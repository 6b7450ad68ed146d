// ContourRoundingPoint: rounding at a point. Circular arcs tangent to an
// element (a line, an arc's circle or a circle) and passing through a
// point, either of a given radius or tangent at a given point of the
// element; every candidate comes with its complementary arc, and the user
// adds the wanted ones to the contour one by one. The candidates are built
// by free functions so that they can be used and checked without a tool.
#pragma once

#include <memory>

#include "contour/ContourEditor.h"
#include "contour/ContourTools.h"
#include "geometry/Geometry2D.h"

namespace orv {

// ---- Candidates ----

// First mode ("Элемент, точка, радиус"): the arcs of radius r tangent to the
// element and passing through p, appended to out. For a line the radius is
// first raised to half the distance from p to the segment when it is
// smaller (r is changed); each centre on the line shifted by r to either
// side gives the arc from p to its foot on the line. For an arc or a circle
// the outer centres lie on the circle of radius R + r, the inner ones on
// that of radius |r - R| (only while the circle of radius r about p keeps
// clear of the element); the arcs run from the tangency point to p. Other
// kinds give nothing. Returns the number of arcs appended.
int RoundingByRadiusCandidates(const T2DElement& elem, const T2DPoint& p, double& r, T2DElemList& out);

// Second mode ("Элемент, точка на элементе, точка"): the arc tangent to the
// element at t and passing through p, and its complement. None when p lies
// on t, on the tangent at t, or the normal at t has no direction (p on a
// line element, t on the centre of a circle). Returns the number appended.
int RoundingByTangentCandidates(const T2DElement& elem, const T2DPoint& t, const T2DPoint& p, T2DElemList& out);

// The point of the element nearest the cursor for the second mode: the foot
// on a line's infinite line, the circle's point in the direction of the
// cursor from the centre (+X when the cursor is on it). False for other
// kinds.
bool RoundingTangencyPoint(const T2DElement& elem, const T2DPoint& cursor, T2DPoint& t);

// ---- The tool ----

// Rounding at a point (the editor's AddRoundingPoint): pick the element
// (contour or auxiliary), in the second mode the tangency point on it, then
// the point the arcs pass; every candidate arc is shown and a click adds
// the one nearest the cursor to the contour (one snapshot per arc). After
// the last one, or after a change of mode, the tool starts again from the
// choice of the element. Options "Radius" (real) and "Mode" (true: the
// first mode).
class TRoundingPointOrvSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TRoundingPointOrvSubAction, ctkTool)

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

  // "Элемент, точка, радиус" is checked.
  bool RadiusMode() const;
  const T2DElement* Elem() const { return FElem; }
  const T2DElement* CurElem() const { return FCurElem; }
  const T2DPoint& PointSopr() const { return FPointSopr; }
  const T2DPoint& PointElem() const { return FPointElem; }
  bool StartAssigned() const { return FStartAssigned; }
  bool PointElemAssigned() const { return EstPointEl; }
  const T2DElemList& RoundingList() const { return *FRoundingList; }
  // The candidate nearest the cursor; nil when none.
  const T2DArc* Rounding() const { return FRounding.get(); }
  IDynFloat* RadiusField() const { return FRadius; }
  IDynButton* SoprElTUgButton() const { return FSoprElTUg; }
  IDynButton* SoprEl2TButton() const { return FSoprEl2T; }

protected:
  ~TRoundingPointOrvSubAction() override = default;

private:
  void ModePressed(IDynControl* sender);
  void RadiusTyped();
  // The candidates for the chosen element and points.
  void BuildCandidates();
  // Back to the choice of an element.
  void Restart();
  // Forgets the chosen element and the one under the cursor when they are
  // no longer in the contour or the auxiliary list (the host deleted the
  // auxiliary lines meanwhile).
  void DropGoneElements();

  T2DElement* FElem = nullptr;
  T2DElement* FCurElem = nullptr;
  T2DPoint FPointSopr;
  T2DPoint FPointElem;
  std::unique_ptr<T2DArc> FRounding;
  // The candidate FRounding was copied from.
  T2DElement* FRoundingSrc = nullptr;
  std::unique_ptr<T2DElemList> FRoundingList = std::make_unique<T2DElemList>();
  IDynFloat* FRadius = nullptr;
  bool FStartAssigned = false;
  bool EstPointEl = false;
  // FPointSopr is given (it may have given no candidate).
  bool FPointGiven = false;
  IDynButton* FSoprElTUg = nullptr;
  IDynButton* FSoprEl2T = nullptr;
};

} // namespace orv
