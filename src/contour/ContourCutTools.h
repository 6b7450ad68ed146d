// ContourCutTools: the tools that cut elements of the working copy. Delete
// the piece of an element between its neighbouring crossings, divide an
// element into equal parts (or only mark the division points), remove the
// part between two points, split everything a cutting element crosses, and
// trim or extend an element to a boundary. The geometry is given by free
// functions so that it can be used and checked without a tool.
//
// Auxiliary elements and nested element lists are never taken; new pieces
// are appended at the end of the working copy and keep the source's Data;
// every change is one snapshot; the tools stay active after each cut.
#pragma once

#include <memory>

#include "contour/ContourEditor.h"
#include "contour/ContourTools.h"
#include "geometry/Geometry2D.h"

namespace orv {

// ---- Geometry ----

// The piece of elem between the neighbouring points where the elements of
// cutters meet it that lies nearest the cursor. A line or arc with no
// crossings gives itself whole, a circle crossed at most once gives a copy
// of the whole circle; the pieces of a circle are counter-clockwise arcs.
// Nil for other kinds.
std::unique_ptr<T2DElement> CutPieceAt(const T2DElement& elem, const T2DElemList& cutters, const T2DPoint& cursor);

// What deleting the piece from elem leaves: true when elem goes whole.
// Otherwise shortened is elem's new geometry (nil when elem goes: the piece
// began at elem's start) and remainder the part after the piece (nil when
// the piece ended at elem's end); for a circle, shortened is the
// complementary arc of the piece.
bool CutPieceResult(const T2DElement& elem, const T2DElement& piece, std::unique_ptr<T2DElement>& shortened,
                    std::unique_ptr<T2DElement>& remainder);

// The n + 1 division points of a line, arc or circle into n equal parts (a
// circle from the direction startAngle on, its last point equal to the
// first); false for other kinds and for n below 1.
bool DivisionPoints(const T2DElement& elem, int n, double startAngle, T2DPointList& points);
// The n pieces of the division, appended to out with elem's Data: lines,
// copies of an arc, counter-clockwise arcs of a circle. Returns the number.
int DivideElement(const T2DElement& elem, int n, double startAngle, T2DElemList& out);

// The pieces of a line or arc left when the part between p1 and p2 is
// removed, appended to out (copies of elem keeping its Data; pieces of
// 0.001 or less are left out). A point off the element cuts nothing on its
// side. True when at least one point lies on the element (it is then
// replaced by the pieces); false for other kinds.
bool CutBetweenPoints(const T2DElement& elem, T2DPoint p1, T2DPoint p2, T2DElemList& out);
// A circle split at two points: the clockwise arc from p1 to p2 and the
// complementary one, both with the circle's Data.
void SplitCircle(const T2DCircle& circle, const T2DPoint& p1, const T2DPoint& p2, std::unique_ptr<T2DArc>& arc1,
                 std::unique_ptr<T2DArc>& arc2);

// The cutting element meets elem (a circle at least twice).
bool CrossedBy(const T2DElement& cutter, const T2DElement& elem);

// The trimmed or extended version of f at the boundary b: the piece of f
// nearest the cursor when they meet (a line once, other kinds twice),
// otherwise f extended to b's carrier (infinite line or full circle). Nil
// when there is neither.
std::unique_ptr<T2DElement> CropToBoundary(const T2DElement& f, const T2DElement& b, const T2DPoint& cursor);

// ---- Tools ----

// Deletes the piece of an element between neighbouring crossings.
class TCutElemSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TCutElemSubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;
  void InitAction() override;
  void DoneAction() override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;

  T2DElement* SrcElem() const { return FSrcElem; }
  const T2DElement* CutPart() const { return FCutPart.get(); }

protected:
  ~TCutElemSubAction() override = default;

  T2DElement* FSrcElem = nullptr;
  std::unique_ptr<T2DElement> FCutPart;
};

// Divides an element into N equal parts, or marks the division points.
class TCutElemNPartsSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TCutElemNPartsSubAction, ctkTool)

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

  // "Разбить элемент на N частей" is checked.
  bool DivideMode() const;
  // The count of parts, never below 2.
  int Count() const;
  int PointNum() const { return FPointNum; }
  const T2DElement* CutElem() const { return FCutElem.get(); }
  IDynButton* PointsButton() const { return FRazbitTochki; }
  IDynButton* DivideButton() const { return FRazbitNaN; }
  IDynInteger* CountField() const { return FCount; }
  IDynFloat* AngleField() const { return FAngle; }

protected:
  ~TCutElemNPartsSubAction() override;

private:
  void Reset();
  void CountTyped();
  void ModePressed(IDynControl* sender);

  T2DElement* FSrcElem = nullptr;
  std::unique_ptr<T2DElement> FCutElem;
  int FPointNum = 0;
  IDynButton* FRazbitTochki = nullptr;
  IDynButton* FRazbitNaN = nullptr;
  IDynInteger* FCount = nullptr;
  IDynFloat* FAngle = nullptr;
  IDynSeparator* FSeparator = nullptr;
  // The count field when the host has no tool panel.
  std::unique_ptr<IDynInteger> FDetachedCount;
};

// Removes the part of a line or arc between two points; splits a circle at
// two points and keeps the chosen arcs.
class TCutElem2Points : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TCutElem2Points, ctkTool)

public:
  using TContourSubAction::TContourSubAction;
  void InitAction() override;
  void DoneAction() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  int PointNum() const { return FPointNum; }
  const T2DElement* CutElem() const { return FCutElem.get(); }
  const T2DArc* Arc1() const { return FArc1.get(); }
  const T2DArc* Arc2() const { return FArc2.get(); }
  bool CurArc1() const { return FCurArc1; }
  const T2DPoint& FirstPoint() const { return FFirstPoint; }
  const T2DPoint& SecondPoint() const { return FSecondPoint; }

protected:
  ~TCutElem2Points() override = default;

private:
  void Reset();
  void Process();

  T2DElement* FSrcElem = nullptr;
  std::unique_ptr<T2DElement> FCutElem;
  std::unique_ptr<T2DArc> FArc1;
  std::unique_ptr<T2DArc> FArc2;
  bool FCurArc1 = false;
  int FPointNum = 0;
  T2DPoint FFirstPoint;
  T2DPoint FSecondPoint;
};

// Splits every element crossing a chosen cutting element.
class TCutElemsByElemSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TCutElemsByElemSubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;
  void InitAction() override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  // Splits the elements crossed by the cutting element (one snapshot when
  // any) and waits for the next cutting element.
  void Apply();

  T2DElement* FocusedElem() const { return FFocusedElem; }
  T2DElement* SelectedElem() const { return FSelectedElem; }
  IDynButton* ApplyItem() const { return FApply; }

protected:
  ~TCutElemsByElemSubAction() override = default;

private:
  void Reset();

  T2DElement* FFocusedElem = nullptr;
  T2DElement* FSelectedElem = nullptr;
  IDynButton* FApply = nullptr;
};

// Trims an element at a boundary, keeping the indicated piece, or extends
// it to the boundary.
class TCutElemByElemSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TCutElemByElemSubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;
  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  T2DElement* SeparateElem() const { return FSeparateElem; }
  T2DElement* FocusedElem() const { return FFocusedElem; }
  const T2DElement* CropElem() const { return FCropElem.get(); }
  IDynButton* ApplyItem() const { return FApply; }
  IDynButton* DynamicButton() const { return FDynamic; }

protected:
  ~TCutElemByElemSubAction() override = default;

private:
  void Reset();
  void Hover();

  T2DElement* FSeparateElem = nullptr;
  std::unique_ptr<T2DElement> FCropElem;
  T2DElement* FFocusedElem = nullptr;
  IDynButton* FApply = nullptr;
  IDynButton* FDynamic = nullptr;
};

} // namespace orv
