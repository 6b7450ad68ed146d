// ContourClipboardTools: the contour editor's tools that hand the selected
// elements to the host as a fragment and place a fragment from the host.
// The fragment travels in a screen-aligned frame: its origin is the base
// point, X points to the right of the screen and Y up.
//
// The editor never touches the system clipboard: the copy tool hands the
// fragment to a callback of the host and the paste tool takes the fragment
// the host gives it; the format is the host's.
#pragma once

#include <memory>

#include "contour/ContourTools.h"
#include "geometry/Geometry2D.h"

namespace orv {

// ---- Clipboard fragments ----

// The working frame into the screen-aligned fragment frame: the base point
// moved to the origin, then X mirrored when flipX and Y when flipY.
T2DMatrix CopyFragmentTransform(const T2DPoint& base, bool flipX, bool flipY);
// The fragment frame back into a working frame: scaled by scale about the
// base point, rotated by angle (radians), flipped, and its base point moved
// onto pos.
T2DMatrix PasteFragmentTransform(const T2DPoint& pos, bool flipX, bool flipY, double angle, double scale);
// A paste scale below 1e-10 is taken as 1.
double ValidPasteScale(double scale);

// The view flips of a working frame: X is flipped when the object's X axis
// (in global coordinates) points against the camera's right direction, Y
// when the object's Y axis points against the camera's up direction.
struct TViewFlips {
  bool X = false;
  bool Y = false;
};
TViewFlips ViewFlips(const TVector3d& objectX, const TVector3d& objectY, const TVector3d& cameraRight,
                     const TVector3d& cameraUp);

// The view flips of the editor's working frame, from the edited object's
// axes and the current camera (none without an object or a camera).
TViewFlips EditorViewFlips(TContourEditorAction& editor);

// ---------------------------------------------------------------------------
// The tools

// The base of the two clipboard tools.
class TClipBoardSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TClipBoardSubAction, ctkNested)

public:
  using TContourSubAction::TContourSubAction;

protected:
  ~TClipBoardSubAction() override = default;
};

// Takes the selected elements relative to a clicked base point and hands
// them to the callback; on the release of the click it deletes them in cut
// mode and ends. It runs inside
// the running tool, leaving it as it is.
class TCopySubAction : public TClipBoardSubAction {
  ORV_CONTOUR_TOOL_CLASS(TCopySubAction, ctkNested)

public:
  using TClipBoardSubAction::TClipBoardSubAction;
  void InitAction() override;
  void UpdateHint() override;
  void Click() override;
  // Ends on the release of its click, so that the release does not reach
  // the editor.
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

  void SetOnCopy(T2DCopyNotifyEvent value) { FOnCopy = std::move(value); }
  bool CutMode() const { return FCutMode; }
  void SetCutMode(bool value) { FCutMode = value; }

protected:
  ~TCopySubAction() override = default;

  T2DCopyNotifyEvent FOnCopy;
  bool FCutMode = false;
  bool FCopied = false;
};

// Places a fragment from the host at every click, turned by "Fi" degrees
// and scaled by "M" about its base point.
class TPasteSubAction : public TClipBoardSubAction {
  ORV_CONTOUR_TOOL_CLASS(TPasteSubAction, ctkTool)

public:
  using TClipBoardSubAction::TClipBoardSubAction;
  void InitAction() override;
  void DoneAction() override;
  void UpdateHint() override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;

  // Takes the fragment: copies of its elements when it owns them, the same
  // elements otherwise.
  void SetPasteContour(const T2DElemList& value);
  const T2DElemList& PasteContour() const { return *FPasteContour; }
  // The fragment placed at the cursor.
  const T2DElemList& DrawContour() const { return *FDrawContour; }
  IDynFloat* AngleField() const { return FAngle; }
  IDynFloat* ScaleField() const { return FScale; }

protected:
  ~TPasteSubAction() override = default;

  void ValueChanged();

  std::unique_ptr<T2DElemList> FPasteContour;
  std::unique_ptr<T2DElemList> FDrawContour;
  IDynFloat* FAngle = nullptr;
  IDynFloat* FScale = nullptr;
};

} // namespace orv
