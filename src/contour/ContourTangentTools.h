// ContourTangentTools: straight segments built from other elements. The
// perpendicular tool drops segments from the cursor onto a line, an arc or a
// circle, of free or typed length; the tangent tool draws the tangents from
// a point to a circle or arc, or two auxiliary lines touching it at a given
// angle; the common-tangent tool draws the external and internal common
// tangents of two circles or arcs. An arc always counts as its full circle.
// The constructions are free functions, usable and checked without a view.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "contour/ContourEditor.h"
#include "contour/ContourTools.h"
#include "geometry/Geometry2D.h"

namespace orv {

// ---------------------------------------------------------------------------
// Constructions

// The foot of the perpendicular from p on the element: on a line's infinite
// line; on an arc's or a circle's circle the point nearest p (p + (C - p) *
// (|p - C| - R) / |p - C|), the centre itself when p lies exactly on the
// circle; for p on the centre an arc's start or the circle's point C + (R, 0).
// False for any other kind (an ellipse has no foot).
bool PerpendicularFoot(const T2DElement& elem, const T2DPoint& p, T2DPoint& foot);

// The tangents from p to the circle (centre c, radius r), t1 and t2 from
// their touching points to p. With p on the circle both are the one segment
// of length r from the touching point along the tangent; with p inside, or
// for tangents shorter than 0.001, none. Returns how many are set (0 to 2);
// the unset ones are nil.
int TangentsFromPoint(const T2DPoint& c, double r, const T2DPoint& p, std::unique_ptr<T2DLine>& t1,
                      std::unique_ptr<T2DLine>& t2);

// The common tangents of two circles, numbered for the larger circle (the
// circles are exchanged when the second is larger) and running from the
// larger to the smaller: 0 and 1 the external ones (0 on the left of the
// line from the larger centre to the smaller), 2 and 3 the internal ones
// (only for circles apart). Radii within 1e-10 of each other give the two
// segments between the circles' points at the normals of the line of
// centres. Coincident centres, nested circles and tangents shorter than
// 1e-10 give nil entries; no entry is ever made of points that are not
// finite. Returns the number set.
int CommonTangents(const T2DPoint& c1, double r1, const T2DPoint& c2, double r2,
                   std::array<std::unique_ptr<T2DLine>, 4>& out);

// ---------------------------------------------------------------------------
// The perpendicular tool (the editor's AddPerpendicular)

// Pick an element (contour or auxiliary, any kind), then every click adds
// the perpendicular from the cursor onto it, of the cursor's distance or of
// the length typed in "Длина"; "Закончить" lets the element go.
class TAddPerpendicularSubAction : public TAddSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAddPerpendicularSubAction, ctkTool)

public:
  using TAddSubAction::TAddSubAction;

  void InitAction() override;
  void DoneAction() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  const T2DElement* Elem() const { return FElem; }
  const T2DElement* CurElem() const { return FCurElem; }
  // The previewed segment: Pos1 the start, Pos2 on the element; nil when none.
  const T2DLine* Perpendicular() const { return FPerpendicular.get(); }
  IDynFloat* LengthField() const { return FLength; }
  IDynButton* ApplyItem() const { return FApply; }

protected:
  ~TAddPerpendicularSubAction() override = default;

private:
  // The preview from p onto the chosen element.
  void CalcPerpendicular(const T2DPoint& p);
  void LengthTyped();
  // "Закончить": the element is let go.
  void Apply();
  // Forgets the elements that left the working copy and the auxiliary list.
  void DropGoneElements();

  T2DElement* FElem = nullptr;
  T2DElement* FCurElem = nullptr;
  std::unique_ptr<T2DLine> FPerpendicular;
  IDynFloat* FLength = nullptr;
  IDynButton* FApply = nullptr;
  std::unique_ptr<IDynControl> FOwnApply;
};

// ---------------------------------------------------------------------------
// The tangent tool (the editor's AddTangent1Circle)

// Pick a circle or an arc of the contour. In the point mode a click gives
// the tangents from the click point and further clicks add them, the nearer
// first; in the angle mode a click hands two auxiliary lines touching the
// circle at the angle "Угол" (typed, or that of the first tangent from the
// click point) to the editor. Option "TangentAngle" (the angle mode).
class TAddTangent1CircleSubAction : public TAddSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAddTangent1CircleSubAction, ctkTool)

public:
  using TAddSubAction::TAddSubAction;

  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  // "Касательные под заданным углом" is checked.
  bool AngleMode() const;
  const T2DElement* Elem() const { return FElem; }
  // The circle or arc under the cursor while choosing, else the marked
  // tangent (nil when none).
  const T2DElement* CurElem() const { return FCurElem; }
  const T2DLine* Tangent1() const { return FTangent1.get(); }
  const T2DLine* Tangent2() const { return FTangent2.get(); }
  const TAuxLine* AuxTangent1() const { return FAuxTangent1.get(); }
  const TAuxLine* AuxTangent2() const { return FAuxTangent2.get(); }
  // The tangents from a clicked point are shown, one is to be picked.
  bool TangentsShown() const { return EsTangent; }
  IDynButton* PointButton() const { return FTangentPoint; }
  IDynButton* AngleButton() const { return FTangentAngle; }
  IDynFloat* AngleField() const { return FAngle; }

protected:
  ~TAddTangent1CircleSubAction() override = default;

private:
  void ModePressed(IDynControl* sender);
  // The pick state, the mark and the previews dropped; "Угол" shown while
  // an element is chosen; the preview refreshed at the cursor.
  void Reset();
  // Back to the choice of a circle.
  void Restart();
  void DropPreviews();
  // The tangents from p (and, in the angle mode, the auxiliary lines in
  // their place).
  void CalcTangents(const T2DPoint& p);
  // The nearer of the two tangents to p (a missing one counts as 1e21, a
  // tie goes to the second).
  std::unique_ptr<T2DLine>& NearerTangent(const T2DPoint& p);
  void DropGoneElements();

  T2DElement* FElem = nullptr;
  T2DElement* FCurElem = nullptr;
  std::unique_ptr<T2DLine> FTangent1;
  std::unique_ptr<T2DLine> FTangent2;
  IDynButton* FTangentPoint = nullptr;
  IDynButton* FTangentAngle = nullptr;
  std::unique_ptr<TAuxLine> FAuxTangent1;
  std::unique_ptr<TAuxLine> FAuxTangent2;
  bool EsTangent = false;
  IDynFloat* FAngle = nullptr;
};

// ---------------------------------------------------------------------------
// The common-tangent tool (the editor's AddTangentTwoCircle)

// Pick two circles or arcs of the contour; their common tangents are shown
// and each click adds the one nearest the click point. When none is left the
// tool starts again; Esc lets the chosen circles go.
class TAddTangentTwoCircleSubAction : public TAddSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAddTangentTwoCircleSubAction, ctkTool)

public:
  using TAddSubAction::TAddSubAction;

  void InitAction() override;
  void DoneAction() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  const T2DElement* Elem1() const { return FElem1; }
  const T2DElement* Elem2() const { return FElem2; }
  // The circle or arc marked while choosing, else the tangent nearest the
  // cursor (nil when none).
  const T2DElement* CurElem() const { return FCurElem; }
  // FTangent1 ... FTangent4 by index 0 to 3: external, then internal.
  const T2DLine* Tangent(int index) const { return FTangents.at(static_cast<size_t>(index)).get(); }

protected:
  ~TAddTangentTwoCircleSubAction() override = default;

private:
  // The index of the tangent nearest p (a missing one counts as 1e25, a tie
  // goes to the lower index); -1 when none is left.
  int NearestTangent(const T2DPoint& p) const;
  void CalcTangents();
  void Restart();
  void DropGoneElements();

  T2DElement* FElem1 = nullptr;
  T2DElement* FElem2 = nullptr;
  T2DElement* FCurElem = nullptr;
  std::array<std::unique_ptr<T2DLine>, 4> FTangents;
};

} // namespace orv
