// The selection transforms and the copy tools.
#include "contour/ContourTransformTools.h"

#include <cmath>
#include <numbers>

namespace orv {

T2DMatrix MoveTransform(const T2DPoint& base, const T2DPoint& d, double angle) {
  T2DTransform t;
  t.Translate(d);
  t.Rotate(base, angle);
  return t.Matrix();
}

T2DMatrix RotateTransform(const T2DPoint& center, double angle) {
  T2DTransform t;
  t.Rotate(center, angle);
  return t.Matrix();
}

T2DMatrix MirrorTransform(const T2DPoint& p, double angle) {
  T2DTransform t;
  t.Translate(p);
  t.Rotate(angle);
  t.Scale(1, -1);
  t.Rotate(-angle);
  t.Translate(Negate2D(p));
  return t.Matrix();
}

T2DPoint MirrorAxisEnd(const T2DPoint& p1, const T2DPoint& p2) {
  if (Distance2D(p1, p2) < 0.001) return p1 + T2DPoint{0, 1};
  return p2;
}

T2DMatrix MirrorTransform(const T2DPoint& p1, const T2DPoint& p2) {
  return MirrorTransform(p1, DirectionAngle2D(p1, MirrorAxisEnd(p1, p2)));
}

TLineCopyLayout LineCopyLayout(double len, int32_t count, bool countTyped, double step, bool stepTyped) {
  TLineCopyLayout r;
  r.Count = count;
  r.Step = step;
  if (countTyped && stepTyped) return r;
  if (!countTyped) {
    // A count that no integer can hold (a zero step, say) gives no copy.
    const double n = std::nearbyint(len / step + 1);
    r.Count = std::isfinite(n) && std::fabs(n) <= 2147483647.0 ? static_cast<int32_t>(n) : 0;
    r.CountComputed = true;
    return r;
  }
  if (count != 1) {
    r.Step = len / (count - 1.0);
    r.StepComputed = true;
  }
  return r;
}

T2DPoint LineCopyOffset(const T2DPoint& bind, const T2DPoint& first, const T2DPoint& dir, double step, int32_t k) {
  return (first - bind) + dir * (step * k);
}

T2DMatrix PointCopyTransform(const T2DPoint& bind, const T2DPoint& p, double scale, double angle) {
  T2DTransform t;
  t.Translate(p - bind);
  t.Rotate(bind, angle);
  t.Translate(bind);
  t.Scale(scale);
  t.Translate(Negate2D(bind));
  return t.Matrix();
}

double ValidCopyScale(double scale) {
  return scale < 0.001 ? 1.0 : scale;
}

double CircleCopyStep(bool fullCircle, int32_t count, double step) {
  if (!fullCircle) return step;
  return count != 0 ? 2 * std::numbers::pi / count : 0.0;
}

T2DMatrix CircleCopyTransform(const T2DPoint& bind, const T2DPoint& c, double r, int32_t k, double step,
                              double startAngle, bool rotateCopies) {
  const double a = k * step;
  const T2DPoint q = c + T2DPoint{r * std::cos(a), r * std::sin(a)};
  T2DTransform t;
  t.Translate(q - bind);
  t.Rotate(bind, startAngle + (rotateCopies ? a : 0.0));
  return t.Matrix();
}

} // namespace orv
