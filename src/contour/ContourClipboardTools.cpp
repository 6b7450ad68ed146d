// The clipboard copy and paste tools.
#include "contour/ContourClipboardTools.h"

namespace orv {

T2DMatrix CopyFragmentTransform(const T2DPoint& base, bool flipX, bool flipY) {
  T2DTransform t;
  if (flipX) t.Scale(-1, 1);
  if (flipY) t.Scale(1, -1);
  t.Translate(Negate2D(base));
  return t.Matrix();
}

T2DMatrix PasteFragmentTransform(const T2DPoint& pos, bool flipX, bool flipY, double angle, double scale) {
  T2DTransform t;
  t.Translate(pos);
  if (flipX) t.Scale(-1, 1);
  if (flipY) t.Scale(1, -1);
  t.Rotate(angle);
  t.Scale(scale);
  return t.Matrix();
}

double ValidPasteScale(double scale) {
  return scale < 1e-10 ? 1.0 : scale;
}

TViewFlips ViewFlips(const TVector3d& objectX, const TVector3d& objectY, const TVector3d& cameraRight,
                     const TVector3d& cameraUp) {
  TViewFlips f;
  f.X = objectX * cameraRight < 0;
  f.Y = objectY * cameraUp < 0;
  return f;
}

} // namespace orv
