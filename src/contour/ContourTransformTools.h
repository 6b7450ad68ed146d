// ContourTransformTools: the contour editor's tools that move, rotate and
// mirror the selection and copy it along a line, by points and around a
// circle. Each takes the elements selected when it starts as its edit
// records and selects them again when it ends; each applied transform and
// each set of copies is one snapshot of the working copy.
//
// The transforms and copy layouts are plain functions of the working frame
// (first half of this header). Every transform is built with T2DTransform,
// whose operation added last acts first on a point.
#pragma once

#include <cstdint>
#include <memory>

#include "contour/ContourTools.h"
#include "geometry/Geometry2D.h"

namespace orv {

// ---- Move, rotate, mirror ----

// A rotation about base by angle (radians), then a translation by d.
T2DMatrix MoveTransform(const T2DPoint& base, const T2DPoint& d, double angle);
// A rotation about center by angle (radians).
T2DMatrix RotateTransform(const T2DPoint& center, double angle);
// The mirror about the line through p at angle (radians): added as
// translate(p), rotate(angle), scale(1, -1), rotate(-angle), translate(-p).
T2DMatrix MirrorTransform(const T2DPoint& p, double angle);
// The second point of a drawn mirror axis: p2, or p1 + (0, 1) when the two
// points meet within 0.001 (a vertical axis through p1).
T2DPoint MirrorAxisEnd(const T2DPoint& p1, const T2DPoint& p2);
// The mirror about the line through p1 and p2 (vertical through p1 when the
// points meet).
T2DMatrix MirrorTransform(const T2DPoint& p1, const T2DPoint& p2);

// ---- Copies along a line ----

// The number of copies and their step over a direction of length len.
struct TLineCopyLayout {
  int32_t Count = 0;
  double Step = 0;
  // The count and the step that the tool's fields show afterwards.
  bool CountComputed = false;
  bool StepComputed = false;
};

// With both values typed they are taken as they are; with the count free
// it is len / step + 1 rounded to the nearest integer, halves to even (the
// quotient first taken to a millionth, so that the noise of a snapped point
// does not decide a half; a step that gives no finite count, such as 0,
// gives no copy); with only the
// count typed the step is len / (count - 1), and the step stays as it is
// for one copy.
TLineCopyLayout LineCopyLayout(double len, int32_t count, bool countTyped, double step, bool stepTyped);
// Where copy k (from 0) of a fragment with base point bind moves: its base
// point onto first + dir * step * k (dir a unit vector).
T2DPoint LineCopyOffset(const T2DPoint& bind, const T2DPoint& first, const T2DPoint& dir, double step, int32_t k);

// ---- Copies by points ----

// The copy of a fragment with base point bind placed at p: scaled by scale
// about bind, rotated about bind by angle (radians), then moved by p - bind.
T2DMatrix PointCopyTransform(const T2DPoint& bind, const T2DPoint& p, double scale, double angle);
// A copy scale below 0.001 is taken as 1.
double ValidCopyScale(double scale);

// ---- Copies around a circle ----

// The angle between two copies: 2 pi / count around the full circle (0 for
// no copies), else the given step (radians).
double CircleCopyStep(bool fullCircle, int32_t count, double step);
// Copy k (from 1) of a fragment with base point bind around the circle of
// centre c and radius r: rotated about bind by startAngle (plus the copy's
// angle k * step when rotateCopies), then moved so that bind lies on the
// circle at angle k * step.
T2DMatrix CircleCopyTransform(const T2DPoint& bind, const T2DPoint& c, double r, int32_t k, double step,
                              double startAngle, bool rotateCopies);

// ---------------------------------------------------------------------------
// Panel helpers the tools share

// An integer field on the tool's panel that takes the focus when shown, or
// a stand-in kept by the owner when the host has no tool panel. The owner
// removes it from the panel when it ends.
class TToolIntegerField {
public:
  TToolIntegerField() = default;
  TToolIntegerField(const TToolIntegerField&) = delete;
  TToolIntegerField& operator=(const TToolIntegerField&) = delete;
  ~TToolIntegerField();

  IDynInteger* Make(IDynParameters* params, const std::string& caption, int32_t tag, int32_t value,
                    TDynChangeEvent onChange);
  void Remove();
  IDynInteger* Field() const { return FField; }

private:
  IDynToolParameters* FPanel = nullptr;
  IDynInteger* FField = nullptr;
  std::unique_ptr<IDynInteger> FDetached;
};

// The factor between working-frame and displayed angles of the editor
// (its FAngleScale), from the tool's angle mapping.
double EditorAngleScale(const TContourSubAction& tool);
// Degrees as working-frame radians scaled by the editor's angle scale but
// without its angle offset (the move and copy tools turn this way).
double ScaledAngle(const TContourSubAction& tool, double degrees);

// ---------------------------------------------------------------------------
// Move, rotate, mirror

// The base of the three transform tools: the "Копировать" switch (stored
// as "Copy"), applying the records as copies or in place, and previewing a
// transform of the records.
class TTransformSubAction : public TSelectionEditSubAction {
  ORV_CONTOUR_TOOL_CLASS(TTransformSubAction, ctkSelectionTool)

public:
  using TSelectionEditSubAction::TSelectionEditSubAction;
  void InitAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;

  IDynButton* CopyButton() const { return FCopy; }
  bool CopyMode() const { return FCopy && FCopy->GetChecked(); }

protected:
  ~TTransformSubAction() override = default;

  // The working copies are written back (as copies with "Копировать");
  // one snapshot.
  void ApplyTransform();
  // The working copies from their elements, transformed by m.
  void PreviewTransform(const T2DMatrix& m);

  IDynButton* FCopy = nullptr;
};

// Moves the records from a base point to a second point, turned about the
// base point by "Угол"; "Dx" and "Dy" typed replace the cursor's offsets,
// and both typed apply at once.
class TMoveSubAction : public TTransformSubAction {
  ORV_CONTOUR_TOOL_CLASS(TMoveSubAction, ctkSelectionTool)

public:
  using TTransformSubAction::TTransformSubAction;
  void InitAction() override;
  void UpdateHint() override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void AfterDrawModel(TRenderer* render) override;

  bool MoveStarted() const { return FMoveStarted; }
  const T2DPoint& SrcPoint() const { return FSrcPoint; }
  IDynFloat* DxField() const { return FDx; }
  IDynFloat* DyField() const { return FDy; }
  IDynFloat* AngleField() const { return FAngle; }

protected:
  ~TMoveSubAction() override = default;

  void UpdatePreview();
  void ValueTyped();

  T2DPoint FSrcPoint;
  bool FMoveStarted = false;
  IDynFloat* FDx = nullptr;
  IDynFloat* FDy = nullptr;
  IDynFloat* FAngle = nullptr;
};

// Rotates the records about a centre by the angle between a start
// direction and the cursor, or by a typed "Угол" at once.
class TRotateSubAction : public TTransformSubAction {
  ORV_CONTOUR_TOOL_CLASS(TRotateSubAction, ctkSelectionTool)

public:
  using TTransformSubAction::TTransformSubAction;
  void InitAction() override;
  void UpdateHint() override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void AfterDrawModel(TRenderer* render) override;

  bool CenterSelected() const { return FCenterSelected; }
  bool RotStarted() const { return FRotStarted; }
  const T2DPoint& RotCenter() const { return FRotCenter; }
  IDynFloat* AngleField() const { return FAngle; }

protected:
  ~TRotateSubAction() override = default;

  void AngleTyped();

  T2DPoint FRotCenter;
  T2DPoint FSrcPoint;
  bool FCenterSelected = false;
  bool FRotStarted = false;
  IDynFloat* FAngle = nullptr;
};

// Mirrors the records about an axis drawn through two points or about the
// line under the cursor; "Копировать" is on at the start.
class TSymmetrySubAction : public TTransformSubAction {
  ORV_CONTOUR_TOOL_CLASS(TSymmetrySubAction, ctkSelectionTool)

public:
  using TTransformSubAction::TTransformSubAction;
  void InitAction() override;
  void UpdateHint() override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void AfterDrawModel(TRenderer* render) override;

  bool Pos1Assigned() const { return FPos1Assigned; }
  // The line under the cursor taken as the axis; nil when none.
  const T2DLine* SymmetryElem() const { return FSymmetryElem.get(); }
  const T2DPoint& LinePos2() const { return FLinePos2; }

protected:
  ~TSymmetrySubAction() override = default;

  std::unique_ptr<T2DLine> FSymmetryElem;
  T2DPoint FLinePos1;
  T2DPoint FLinePos2;
  bool FPos1Assigned = false;
};

// ---------------------------------------------------------------------------
// Copies along a line, by points and around a circle

// The base of the tools that lay a series of copies of the records at
// once: a placement's copies go into the preview until the click that adds
// them to the contour, and the tool ends on that click's release.
class TSeriesCopySubAction : public TSelectionEditSubAction {
public:
  using TSelectionEditSubAction::TSelectionEditSubAction;
  // Ends on the release of the click that added the copies.
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

  const T2DElemList& Preview() const { return *FCopyCon; }

protected:
  ~TSeriesCopySubAction() override = default;

  // The copies for the current placement, into the preview or the contour.
  virtual void MakeCopies(bool intoContour) = 0;
  // One copy of the records moved by m: into the contour, or into the
  // preview when it is long enough to be written back.
  void AddCopy(const T2DMatrix& m, bool intoContour);
  // The copies into the contour, the preview emptied and the change
  // reported; the tool is done.
  void CommitCopies();
  // The preview's elements, drawn as dynamic ones.
  void DrawPreview(TRenderer* render);

  bool FDone = false;
  std::unique_ptr<T2DElemList> FCopyCon;
};

// Copies of the records at equal steps along a direction: the fragment's
// base point, the first copy's point, then the direction's end.
class TCopyAlongLine : public TSeriesCopySubAction {
  ORV_CONTOUR_TOOL_CLASS(TCopyAlongLine, ctkSelectionTool)

public:
  using TSeriesCopySubAction::TSeriesCopySubAction;
  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void UpdateHint() override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void AfterDrawModel(TRenderer* render) override;

  IDynInteger* CountField() const { return FCount.Field(); }
  IDynFloat* StepField() const { return FStep; }
  bool PointPriv() const { return FPointPriv; }
  bool Started() const { return FStart; }

protected:
  ~TCopyAlongLine() override = default;

  // The copies for the current direction.
  void MakeCopies(bool intoContour) override;

  TToolIntegerField FCount;
  IDynFloat* FStep = nullptr;
  bool FStart = false;
  bool FPointPriv = false;
  T2DPoint FLinePos1;
  T2DPoint FLinePos2;
  T2DPoint BindPoint;
  std::unique_ptr<T2DLine> FLineCopy;
};

// One copy of the records per click, scaled by "Масштаб копии" and turned
// by "Угол" about the fragment's base point.
class TCopyByPoints : public TSelectionEditSubAction {
  ORV_CONTOUR_TOOL_CLASS(TCopyByPoints, ctkSelectionTool)

public:
  using TSelectionEditSubAction::TSelectionEditSubAction;
  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void UpdateHint() override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void AfterDrawModel(TRenderer* render) override;

  IDynFloat* AngleField() const { return FAngle; }
  IDynFloat* ScaleField() const { return FMst; }
  bool PointPriv() const { return FPointPriv; }
  const T2DElemList& Preview() const { return *FCopyCon; }

protected:
  ~TCopyByPoints() override = default;

  void ValueChanged();
  // The copy for a point into the preview.
  void MakeCopy(const T2DPoint& p);

  bool FPointPriv = false;
  T2DPoint FBindPoint;
  IDynFloat* FAngle = nullptr;
  IDynFloat* FMst = nullptr;
  std::unique_ptr<T2DElemList> FCopyCon;
};

// Copies of the records at equal angles around a circle or arc of the
// contour: the fragment's base point, then the circle.
class TCopyAlongCircle : public TSeriesCopySubAction {
  ORV_CONTOUR_TOOL_CLASS(TCopyAlongCircle, ctkSelectionTool)

public:
  using TSeriesCopySubAction::TSeriesCopySubAction;
  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void UpdateHint() override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void AfterDrawModel(TRenderer* render) override;

  IDynFloat* StartAngleField() const { return FAngle1; }
  IDynFloat* StepField() const { return FStep; }
  IDynInteger* CountField() const { return FCount.Field(); }
  IDynButton* AroundButton() const { return FAround; }
  IDynButton* RotateButton() const { return FPovCopy; }
  bool PointPriv() const { return FPointPriv; }
  bool CircleChosen() const { return EsCircle; }
  const T2DElement* CurCircle() const { return FCurElem; }

protected:
  ~TCopyAlongCircle() override = default;

  void ValueChanged();
  void MakeCopies(bool intoContour) override;

  bool FPointPriv = false;
  bool EsCircle = false;
  T2DPoint BindPoint;
  TToolIntegerField FCount;
  IDynFloat* FStep = nullptr;
  IDynFloat* FAngle1 = nullptr;
  IDynButton* FAround = nullptr;
  IDynButton* FPovCopy = nullptr;
  T2DElement* FCurElem = nullptr;
  std::unique_ptr<T2DCircle> FCircle;
};

} // namespace orv
