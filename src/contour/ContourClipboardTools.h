// ContourClipboardTools: the contour editor's tools that hand the selected
// elements to the host as a fragment and place a fragment from the host.
// The fragment travels in a screen-aligned frame: its origin is the base
// point, X points to the right of the screen and Y up.
#pragma once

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

} // namespace orv
