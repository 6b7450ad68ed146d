// ContourSelectTools: the choice of source geometry for the tools that work
// on whole contours or on chosen elements, the base of the tools that may
// run inside another tool, the measuring of radii and the placing of the
// designer's displayed coordinate system.
//
// The choice works on the working copy split at all mutual intersections,
// so that a "contour" is the loop of pieces around the place the user
// points at, even where outlines cross: two overlapping rectangles offer
// their common part, or either part outside the other.
#pragma once

#include <memory>
#include <vector>

#include "contour/ContourEditor.h"
#include "contour/ContourTools.h"
#include "geometry/GeomAlgorithm2d.Index.h"
#include "geometry/Geometry2D.h"

namespace orv {

// ---------------------------------------------------------------------------
// Choosing contours or elements

// The base of the tools that first let the user choose source geometry,
// either whole contours (pointing inside them) or single elements. A click
// adds the offered contour or element to FSrc, or takes it out when it is
// there already. The choosing is over when a derived tool sets
// FSrcSelected; until then the base handles hovering and clicking.
//
// Option "SelectByElem" (the way "Указанием элементов" is pressed).
class TSelectContourSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TSelectContourSubAction, ctkTool)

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

  // A way of choosing was pressed (the handler of both way buttons): the
  // choice starts again, the split contour is rebuilt for the way and the
  // hover is recomputed. Derived tools override it and call it.
  virtual void SelectModeChanged(IDynControl* sender);

  // "Указанием элементов" is pressed (single elements are chosen).
  bool SelectByElem() const;
  const T2DElemList& Src() const { return FSrc; }
  const T2DElemList& CropContour() const { return FCropContour; }
  const T2DElemList& FocusedContour() const { return FFocusedContour; }
  bool SrcSelected() const { return FSrcSelected; }
  bool SelectOneContour() const { return FSelectOneContour; }
  IDynButton* SelectPointButton() const { return FSelectPoint; }
  IDynButton* SelectElemButton() const { return FSelectElem; }

protected:
  ~TSelectContourSubAction() override;

  // FSrc emptied, FSrcSelected cleared, the split contour rebuilt for the
  // pressed way, the cursor and the prompt set, the hover recomputed: the
  // body of SelectModeChanged, without the derived tools' part.
  void ApplySelectMode();
  // FCropContour: every element of the working copy split at its
  // intersections with all of them; when pointing inside contours, the
  // dangling pieces are removed. A derived tool that changed the working
  // copy calls it (FFocusedContour is emptied).
  void RebuildCropContour();
  // FFocusedContour for the pointer (while the choosing is not over; it is
  // left as it is while FSrcSelected is set).
  void UpdateFocusedContour();
  // The pointer in the working frame (not snapped: the choice depends on
  // where the user points, not on the binding point near it).
  T2DPoint SelectCursor() const;

  // The chosen source elements (owned copies).
  T2DElemList FSrc;
  // The working copy split at all mutual intersections (owned pieces).
  T2DElemList FCropContour;
  // What a click would choose now: a contour or one element (owned copies).
  T2DElemList FFocusedContour;
  // The choosing is over (set by the derived tool).
  bool FSrcSelected = false;
  // Way button "Точкой внутри контура".
  IDynButton* FSelectPoint = nullptr;
  // Way button "Указанием элементов".
  IDynButton* FSelectElem = nullptr;
  // Only one contour may be chosen (set at the start): with a contour in
  // FSrc, pointing inside contours offers only contours that share a piece
  // with FSrc. Single elements are not bound by it.
  bool FSelectOneContour = true;

private:
  void FocusElement(const T2DPoint& p);
  void FocusContour(const T2DPoint& p);

  // The ends of the pieces of FCropContour, for the loop search.
  std::unique_ptr<geomindex::TEndPointHash> FCropEnds;
  std::vector<T2DElement*> FCropItems;
};

// ---------------------------------------------------------------------------
// Tools that run inside another tool

// The base of the tools that may run under another tool instead of
// directly under the editor: their editor is the nearest contour editor up
// the chain of owner actions.
class TContourNestedAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TContourNestedAction, ctkNested)

public:
  using TContourSubAction::TContourSubAction;

  // The nearest TContourEditorAction among the owner, its owner, and so
  // on; nil when there is none.
  TContourEditorAction* GetEditor() const override;

protected:
  ~TContourNestedAction() override = default;
};

// ---------------------------------------------------------------------------
// Radius measuring

// Shows the radius and the diameter of the arc or circle under the cursor
// (kept while the cursor moves over empty space or other elements); a click
// appends its centre to the editor's auxiliary binding points, so that
// later tools snap to it. The tool stays active.
class TMeasure2DRadiusSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TMeasure2DRadiusSubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;

  void InitAction() override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;
  void Paint2D() override;

  // The measured arc or circle (of the working copy or the auxiliary
  // elements, not owned); nil before the first.
  const T2DElement* Element() const { return FElement; }
  const T2DPoint& Center() const { return FCenter; }
  IDynFloat* RadiusField() const { return FRadius; }
  IDynFloat* DiameterField() const { return FDiameter; }

protected:
  ~TMeasure2DRadiusSubAction() override = default;

private:
  // Forgets the measured element when it is no longer in the contour or
  // the auxiliary elements; true while one is measured.
  bool ElementKept();
  void Measure(const T2DElement& elem);

  T2DElement* FElement = nullptr;
  IDynFloat* FRadius = nullptr;
  IDynFloat* FDiameter = nullptr;
  T2DPoint FCenter;
};

// ---------------------------------------------------------------------------
// The displayed coordinate system

// Places the designer's displayed coordinate system at a clicked point: a
// pure translation, the axes parallel to the global ones; then finishes.
// The editor resets the coordinate system when it finishes.
class TSetupLCSAction2D : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TSetupLCSAction2D, ctkTool)

public:
  using TContourSubAction::TContourSubAction;

  void InitAction() override;
  void Click() override;
  // The axes glyph (axis width 1.5, 25 pixels) at the cursor.
  void Paint2D() override;

  // The glyph's size and pen width.
  static constexpr double AxisSize = 25;
  static constexpr double AxisWidth = 1.5;

protected:
  ~TSetupLCSAction2D() override = default;

private:
  // The cursor's point of the working plane in global coordinates.
  TVector3d CursorGlobal() const;
};

} // namespace orv
