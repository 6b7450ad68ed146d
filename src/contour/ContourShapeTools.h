// ContourShapeTools: the contour editor's tools that draw whole shapes:
// chains of lines and arcs (polylines), regular polygons, rectangles and
// ellipses. Each takes its sizes from the cursor unless they are typed on the
// parameter panel, shows its preview in the dynamic style, and adds each
// finished shape to the working contour as one snapshot.
//
// Contours hold only lines, arcs and circles, so an ellipse is added as 32
// circular arcs that approximate it (EllipseArcs).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "contour/ContourTools.h"

namespace orv {

// ---------------------------------------------------------------------------
// Shape geometry

// The n vertices of a regular polygon about c: inscribed in the circle of
// radius r with the first vertex at angle b, or circumscribed about it (the
// first vertex at b + f/2 and radius r / cos(f/2), f = 2pi/n).
std::vector<T2DPoint> PolygonVertices(const T2DPoint& c, double r, double b, int32_t n, bool inscribed);
// The n sides of that polygon, the k-th from vertex k to vertex k + 1.
void PolygonLines(const T2DPoint& c, double r, double b, int32_t n, bool inscribed, T2DElemList& out);

// The corners of a rectangle, A to D; the sides are A-B, B-C, C-D, D-A.
struct TRectCorners {
  T2DPoint A, B, C, D;
};
// From corner a with the signed width w along angle ang and the signed height
// h across it (the angle is turned back by pi when w < 0 and ang is not 0).
TRectCorners RectByCorner(const T2DPoint& a, double w, double h, double ang);
// About the centre m with the full sizes w and h, turned by ang.
TRectCorners RectByCentre(const T2DPoint& m, double w, double h, double ang);
void RectLines(const TRectCorners& r, T2DElemList& out);

// The approximation of the ellipse x^2/p^2 + y^2/q^2 = 1 about the origin by
// 32 arcs at equally spaced curvatures (a line where three points lie on
// one), appended to out: the seven arcs of each quadrant, then the two
// vertex arcs on the x axis and the two on the y axis.
void EllipseArcs(double p, double q, T2DElemList& out);
// The ellipse about z with the semi-axis r1 towards the point axis and r2
// across it: one circle when they agree within 0.001, else the 32 arcs.
// False (out untouched) when a semi-axis is below 0.001 or above
// 2147483647.
bool BuildEllipse(const T2DPoint& z, const T2DPoint& axis, double r1, double r2, T2DElemList& out);

// ---------------------------------------------------------------------------
// Polyline tool: a chain of lines and three-point arcs.

enum TAddSequenceMode : int32_t { asmLine, asmArc };

class TAddSequenceSubAction : public TAddSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAddSequenceSubAction, ctkTool)

public:
  using TAddSubAction::TAddSubAction;

  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void AfterDrawModel(TRenderer* render) override;

  TAddSequenceMode Mode() const { return FMode; }
  void SetMode(TAddSequenceMode value);
  // Adds the element back to the chain's first point and ends the chain.
  void CloseChain();
  bool ChainStarted() const { return FLastPointAssigned; }
  const T2DPoint& LastPoint() const { return FLastPoint; }
  const T2DElement* Preview() const { return FCurElem.get(); }
  IDynButton* CloseButton() const { return FBtnClose; }
  IDynButton* CloseMenuItem() const { return FMenuClose; }

protected:
  ~TAddSequenceSubAction() override = default;

  // The preview for the cursor point p; none when there is nothing to show.
  void MakePreview(const T2DPoint& p);
  void UpdatePrompt();
  void UpdateClose();
  void ValueTyped(IDynControl* sender);

  IDynButton* FBtnLine = nullptr;
  IDynButton* FBtnArc = nullptr;
  IDynButton* FBtnClose = nullptr;
  IDynButton* FMenuClose = nullptr;
  IDynFloat* FLength = nullptr;
  IDynFloat* FAngle = nullptr;
  T2DPoint FFirstPoint;
  T2DPoint FLastPoint;
  bool FLastPointAssigned = false;
  T2DPoint FArcPoint;
  bool FArcPointAssigned = false;
  std::unique_ptr<T2DElement> FCurElem;
  TAddSequenceMode FMode = asmLine;
  IDynSeparator* FSep = nullptr;
  std::unique_ptr<IDynControl> FOwnMenuClose;
};

// ---------------------------------------------------------------------------
// Polygon tool: a regular polygon about a centre.

class TAddPolygonSubAction : public TAddSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAddPolygonSubAction, ctkTool)

public:
  using TAddSubAction::TAddSubAction;

  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void AfterDrawModel(TRenderer* render) override;

  bool Inscribed() const { return FBtnIn->GetChecked(); }
  bool CentreSet() const { return FStartAssigned; }
  const T2DElemList& Polygon() const { return *FPolygon; }
  IDynInteger* VertexCountField() const { return FVertexCount; }

protected:
  ~TAddPolygonSubAction() override = default;

  void Build(const T2DPoint& p);
  void ValuesChanged(IDynControl* sender);
  void UpdatePrompt();

  std::unique_ptr<T2DElemList> FPolygon;
  T2DPoint FPolygonStart;
  bool FStartAssigned = false;
  IDynButton* FBtnIn = nullptr;
  IDynButton* FBtnOut = nullptr;
  IDynInteger* FVertexCount = nullptr;
  IDynFloat* FDiameter = nullptr;
  IDynFloat* FAngle = nullptr;
  std::unique_ptr<IDynControl> FOwnVertexCount;
};

// ---------------------------------------------------------------------------
// Rectangle tool: by a diagonal (2), by three points (3), by the centre and
// a corner (4).

class TAddRectSubAction : public TAddSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAddRectSubAction, ctkTool)

public:
  using TAddSubAction::TAddSubAction;

  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;
  virtual void ValuesChanged(IDynControl* sender);

  int32_t Mode() const { return FMode; }
  // 1 no point, 2 first point given, 3 second point given.
  int32_t Stage() const { return FIsSecondPoint ? 3 : FIsFirstPoint ? 2 : 1; }
  TRectCorners Corners() const { return {FAPoint, FBPoint, FCPoint, FDPoint}; }
  IDynFloat* WidthField() const { return FWidth; }
  IDynFloat* HeightField() const { return FHeight; }
  IDynFloat* AngleField() const { return FAngle; }

  // Set the corners from a corner or the centre (angle in working radians)
  // and write the sizes into the fields; true.
  bool SetByCorner(const T2DPoint& a, double w, double h, double ang);
  bool SetByCentre(const T2DPoint& m, double w, double h, double ang);

protected:
  ~TAddRectSubAction() override = default;

  void BeginStage();
  void ModeClicked(IDynControl* sender);
  void Commit();
  // The 3D cursor is put on p and the move processing re-run.
  void MoveCursorTo(const T2DPoint& p);
  // In the three-point mode the height and the angle swap fields.
  IDynFloat* HField() const { return FMode == 3 ? FAngle : FHeight; }
  IDynFloat* AField() const { return FMode == 3 ? FHeight : FAngle; }
  double TypedAngle() const;
  double SignedW() const;
  double SignedH() const;
  // Height of the three-point mode from the cursor: negative on the right
  // of the base.
  double BaseSideHeight(double h) const;

  int32_t FMode = 2;
  bool FIsFirstPoint = false;
  bool FIsSecondPoint = false;
  T2DPoint FFirstPoint;
  T2DPoint FSecondPoint;
  T2DPoint FCenter;
  T2DPoint FAPoint, FBPoint, FCPoint, FDPoint;
  IDynFloat* FWidth = nullptr;
  IDynFloat* FHeight = nullptr;
  IDynFloat* FAngle = nullptr;
  IDynButton* FBtn3Points = nullptr;
  IDynButton* FBtnDiagonal = nullptr;
  IDynButton* FBtnCentrAndPoint = nullptr;
};

// ---------------------------------------------------------------------------
// Ellipse tool: by axes (0), by the diagonal of the circumscribed rectangle
// (1), by its centre and a corner (2), by turning a circle (3).

class TAddEllipseArcsSubAction : public TAddSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAddEllipseArcsSubAction, ctkTool)

public:
  using TAddSubAction::TAddSubAction;

  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;
  virtual void UpdateHint();

  int32_t Way() const { return FNumberBtn; }
  const T2DElemList* Preview() const { return FEllipse.get(); }
  bool IsError() const { return FIsError; }
  IDynFloat* FieldA() const { return FAdistance; }
  IDynFloat* FieldB() const { return FBdistance; }
  IDynFloat* FieldC() const { return FAngle; }
  // The ellipse about z with the semi-axis r1 towards q and r2 across; on a
  // refusal no preview and the error hint.
  bool Build(const T2DPoint& z, const T2DPoint& q, double r1, double r2);

protected:
  ~TAddEllipseArcsSubAction() override = default;

  void Reset();
  void Commit();
  void ValueTyped(IDynControl* sender);
  void MoveCursorTo(const T2DPoint& p);
  int32_t Stage() const;
  // Way 0: the first axis end from the cursor.
  void AxisFromCursor(const T2DPoint& p);
  bool BuildAxes();
  // Ways 1 and 2: from the corner (centre), the signed sides and the angle.
  bool BuildRectByCorner(double dx, double dy, double a);
  bool BuildRectByCentre(double w, double h, double a);
  void RectSides(const T2DPoint& p, double& dx, double& dy) const;
  bool BuildRect(const T2DPoint& p, double a);
  // Way 3: the radius from the diameter point, tilt and direction points.
  bool BuildTurned(double r, const T2DPoint& tilt, const T2DPoint* dir);
  double TurnRadius() const;

  std::unique_ptr<T2DElemList> FEllipse;
  T2DPoint FCenter;
  T2DPoint FFirstPoint;
  T2DPoint FSecondPoint;
  T2DPoint FAPoint, FBPoint, FCPoint, FDPoint;
  bool FIsCenterPoint = false;
  bool FIsFirstPoint = false;
  bool FIsSecondPoint = false;
  bool FIsError = false;
  IDynButton* FBtn3Points = nullptr;
  IDynButton* FBtnDiagonal = nullptr;
  IDynButton* FBtnCentrAndPoint = nullptr;
  IDynButton* FBtnRotateCircle = nullptr;
  IDynFloat* FAdistance = nullptr;
  IDynFloat* FBdistance = nullptr;
  IDynFloat* FAngle = nullptr;
  IDynSeparator* FSep1 = nullptr;
  IDynSeparator* FSep2 = nullptr;
  int32_t FNumberBtn = 0;
  bool FHasRect = false;
};

} // namespace orv
