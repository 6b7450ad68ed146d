// The rectangles and points every layout, fit and dimension rule of the
// drawings is written in: the two-point rectangle, the four extreme points
// of a set of elements, the conversions between the two point types, the
// standard gaps of the current text height and the mappings between
// dimension sides and sort axes.
#pragma once

#include <string>

#include "draw2d/gprdat.h"
#include "geometry/Geometry2D.h"

namespace orv {

class TObject3D;
class TOblBufer;

enum TSortAxis : uint8_t { sNone, sAxisX, sAxisY };
enum TSizedGroup : uint8_t { sNil, sLeft, sRight, sTop, sBottom };

// A rectangle in drawing units. Producers keep BottomLeft at the smaller
// coordinates; the operations do not normalise.
struct TBoundRect2P {
  Pnt BottomLeft, TopRight;

  Pnt TopLeft() const { return {BottomLeft.xp, TopRight.yp}; }
  Pnt BottomRight() const { return {TopRight.xp, BottomLeft.yp}; }
  Pnt Center() const;
  double Width() const;
  double Height() const;
  bool Equals(const TBoundRect2P& source) const;
  // Strictly inside.
  bool IngoingPoint(const Pnt& p) const;
  // They overlap by more than 0.001 on both axes.
  bool Intersect(const TBoundRect2P& source) const;
  void Clear() { BottomLeft = TopRight = Pnt{}; }
  // The four sides, as a block "Rect" of lines of type 1 and thickness 5
  // in the colour, into the layer.
  void Draw(TOblBufer* layer, uint32_t color) const;
};

// The union.
TBoundRect2P operator+(const TBoundRect2P& a, const TBoundRect2P& b);
TBoundRect2P operator*(const TBoundRect2P& r, double k);
TBoundRect2P operator/(const TBoundRect2P& r, double k);

// The leftmost, rightmost, highest and lowest points of a set of elements.
struct TBoundRect4P {
  Pnt Left, Right, Top, Bottom;

  Pnt Center() const { return {(Left.xp + Right.xp) / 2, (Top.yp + Bottom.yp) / 2}; }
  double Width() const;
  double Height() const;
  TBoundRect2P Rect2P() const { return {{Left.xp, Bottom.yp}, {Right.xp, Top.yp}}; }
};

TBoundRect4P operator/(const TBoundRect4P& r, double k);

TBoundRect2P MakeBoundRect2P(const T2DPoint& p1, const T2DPoint& p2);
inline Pnt MakePnt(double x, double y) {
  return {x, y};
}
inline Pnt ClearPnt() {
  return {0, 0};
}
inline Pnt T2DPointToPnt(const T2DPoint& p) {
  return {p.x, p.y};
}
inline T2DPoint PntTo2DPoint(const Pnt& p) {
  return {p.xp, p.yp};
}
// Twice the current text height of the 2D engine (on paper).
double GetTextGap();
double GetDoubleTextGap();
TSortAxis SizedGroupToSortAxis(TSizedGroup group);
TSortAxis CrossSortAxis(TSortAxis axis);
bool IsTopBottomGroup(TSizedGroup group);
bool IsFurnBlock(const TObject3D* obj);

} // namespace orv
