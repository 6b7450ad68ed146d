// Kernel3D: TViewport3D, one view pane of a designer's drawing area: a
// rectangle given as fractions of the whole area (measured from the bottom
// left corner), a camera of its own, a draw mode, and maximizing to the
// whole area with an animated transition. A designer always has at least one
// viewport; it frees them itself (deleting a viewport takes it out of its
// designer's list).
#pragma once

#include <cstdint>
#include <memory>

#include "formats/XBSFormat.h"
#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.Camera.h"

namespace orv {

enum TModelDrawMode : uint8_t {
  dmShade = 0,
  dmLines = 1,
  dmVisibleLine = 2,
  dmVisibleAndHideLine = 3,
  dmShadeAndLines = 4,
};

class TViewport3D {
public:
  // Appends itself to the designer's viewports and becomes the active one
  // when the designer has none.
  explicit TViewport3D(TDesigner3D* ds);
  // Leaves the designer's list; when it was active, the last remaining
  // viewport becomes active (nil when none is left).
  ~TViewport3D();
  TViewport3D(const TViewport3D&) = delete;
  TViewport3D& operator=(const TViewport3D&) = delete;

  TDesigner3D* DS() const { return FDS; }
  TCamera3D* Camera() const { return FCamera.get(); }

  // The effective edges (the whole area while maximized); the setters store
  // the edges kept for the return.
  double Left() const { return FMaximized ? 0 : FLeft; }
  double Right() const { return FMaximized ? 1 : FRight; }
  double Bottom() const { return FMaximized ? 0 : FBottom; }
  double Top() const { return FMaximized ? 1 : FTop; }
  void SetLeft(double value) { FLeft = value; }
  void SetRight(double value) { FRight = value; }
  void SetBottom(double value) { FBottom = value; }
  void SetTop(double value) { FTop = value; }
  double Width() const { return Right() - Left(); }
  double Height() const { return Top() - Bottom(); }

  // Pixels of the whole area (halves rounded to even).
  int32_t WLeft() const;
  int32_t WRight() const;
  int32_t WTop() const;
  int32_t WBottom() const;
  int32_t WWidth() const;
  int32_t WHeight() const;
  double Aspect() const;

  TModelDrawMode DrawMode() const { return FDrawMode; }
  void SetDrawMode(TModelDrawMode value);
  bool Maximized() const { return FMaximized; }
  // Animated when the designer's AnimateTime is above 0.
  void SetMaximized(bool value);
  bool Maximizing() const { return FMaximizing; }
  // Pixels ViewAll keeps free on the left, top, right and bottom.
  const TRect& ViewOffset() const { return FViewOffset; }
  void SetViewOffset(const TRect& value) { FViewOffset = value; }

  // Pixels of the whole area, y downwards.
  T2DPoint ModelToScreen(const TVector3d& pos);
  // Fits the model (or the selection) into the viewport, keeping Offset
  // pixels free on every side (the ViewOffset margins when Offset < 1).
  void ViewAll(int32_t offset, bool selection);

  void SaveTo(TXBSNode* node) const;
  // A missing "Camera" child leaves the camera as it is.
  void LoadFrom(const TXBSNode* node);

private:
  TDesigner3D* FDS;
  double FRight = 1;
  double FBottom = 0;
  double FTop = 1;
  double FLeft = 0;
  std::unique_ptr<TCamera3D> FCamera;
  TModelDrawMode FDrawMode = dmShade;
  bool FMaximized = false;
  bool FMaximizing = false;
  TRect FViewOffset{10, 10, 10, 10};
};

} // namespace orv
