/*
 * Measures, compares, merges, scales and draws axis-aligned rectangles, and maps the sides of a
 * drawing to coordinate axes. Sizes, the overlap test and the union take the corners in either
 * order, while the strict inside test relies on BottomLeft being the smaller corner. Nothing is
 * cached: the text gap is read from the 2D engine's current parameters at each call.
 */
#include "drawings/core/Drawings.Classes.Rects.h"

#include <algorithm>
#include <cmath>

#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "furniture/FurnBlocks.h"

namespace orv {

namespace {

constexpr double OverlapTolerance = 0.001;

// The two ends of a rectangle on one axis overlap the other's by more than
// the tolerance.
bool AxisOverlap(double a1, double a2, double b1, double b2) {
  const double aLo = std::min(a1, a2), aHi = std::max(a1, a2);
  const double bLo = std::min(b1, b2), bHi = std::max(b1, b2);
  return aLo < bHi - OverlapTolerance && aHi > bLo + OverlapTolerance;
}

} // namespace

Pnt TBoundRect2P::Center() const {
  return {(BottomLeft.xp + TopRight.xp) / 2, (BottomLeft.yp + TopRight.yp) / 2};
}

double TBoundRect2P::Width() const {
  return std::fabs(TopRight.xp - BottomLeft.xp);
}

double TBoundRect2P::Height() const {
  return std::fabs(TopRight.yp - BottomLeft.yp);
}

// Compares exactly, so corners that differ only by rounding count as unequal.
bool TBoundRect2P::Equals(const TBoundRect2P& s) const {
  return BottomLeft.xp == s.BottomLeft.xp && BottomLeft.yp == s.BottomLeft.yp && TopRight.xp == s.TopRight.xp &&
         TopRight.yp == s.TopRight.yp;
}

bool TBoundRect2P::IngoingPoint(const Pnt& p) const {
  return BottomLeft.xp < p.xp && p.xp < TopRight.xp && BottomLeft.yp < p.yp && p.yp < TopRight.yp;
}

bool TBoundRect2P::Intersect(const TBoundRect2P& s) const {
  return AxisOverlap(BottomLeft.xp, TopRight.xp, s.BottomLeft.xp, s.TopRight.xp) &&
         AxisOverlap(BottomLeft.yp, TopRight.yp, s.BottomLeft.yp, s.TopRight.yp);
}

void TBoundRect2P::Draw(TOblBufer* layer, uint32_t color) const {
  TGprGuard<TOblBufer*> current(Gpr().TekStructur);
  TBlock* block = NewBlock(layer, "Rect", false);
  // Without a block the lines have no structure to go into, so none are drawn.
  if (!block) return;
  TOblBufer* inner = block->Structur.get();
  const TPColor c{color, false};
  const Pnt tl = TopLeft(), br = BottomRight();
  NewLin(inner, c, 1, 0, 0, 5, LIN{BottomLeft.xp, BottomLeft.yp, br.xp, br.yp});
  NewLin(inner, c, 1, 0, 0, 5, LIN{BottomLeft.xp, BottomLeft.yp, tl.xp, tl.yp});
  NewLin(inner, c, 1, 0, 0, 5, LIN{TopRight.xp, TopRight.yp, tl.xp, tl.yp});
  NewLin(inner, c, 1, 0, 0, 5, LIN{TopRight.xp, TopRight.yp, br.xp, br.yp});
}

// Takes the extremes over both corners of both operands, so the result is in order even when an
// operand is not. A cleared rectangle is not neutral here: it pulls the origin into the union.
TBoundRect2P operator+(const TBoundRect2P& a, const TBoundRect2P& b) {
  return {{std::min({a.BottomLeft.xp, a.TopRight.xp, b.BottomLeft.xp, b.TopRight.xp}),
           std::min({a.BottomLeft.yp, a.TopRight.yp, b.BottomLeft.yp, b.TopRight.yp})},
          {std::max({a.BottomLeft.xp, a.TopRight.xp, b.BottomLeft.xp, b.TopRight.xp}),
           std::max({a.BottomLeft.yp, a.TopRight.yp, b.BottomLeft.yp, b.TopRight.yp})}};
}

// A negative factor reverses the corner order, and IngoingPoint then accepts no point.
TBoundRect2P operator*(const TBoundRect2P& r, double k) {
  return {{r.BottomLeft.xp * k, r.BottomLeft.yp * k}, {r.TopRight.xp * k, r.TopRight.yp * k}};
}

TBoundRect2P operator/(const TBoundRect2P& r, double k) {
  return {{r.BottomLeft.xp / k, r.BottomLeft.yp / k}, {r.TopRight.xp / k, r.TopRight.yp / k}};
}

double TBoundRect4P::Width() const {
  return std::fabs(Right.xp - Left.xp);
}

double TBoundRect4P::Height() const {
  return std::fabs(Bottom.yp - Top.yp);
}

TBoundRect4P operator/(const TBoundRect4P& r, double k) {
  auto d = [k](const Pnt& p) { return Pnt{p.xp / k, p.yp / k}; };
  return {d(r.Left), d(r.Right), d(r.Top), d(r.Bottom)};
}

TBoundRect2P MakeBoundRect2P(const T2DPoint& p1, const T2DPoint& p2) {
  return {T2DPointToPnt(p1), T2DPointToPnt(p2)};
}

// A text height of 3.5 gives 7. To get drawing units, the result has to be divided by the scale
// TekMstb.
double GetTextGap() {
  return 2 * Gpr().ParRazRis.VysTxt;
}

double GetDoubleTextGap() {
  return 2 * GetTextGap();
}

TSortAxis SizedGroupToSortAxis(TSizedGroup group) {
  switch (group) {
  case sLeft:
  case sRight: return sAxisY;
  case sTop:
  case sBottom: return sAxisX;
  default: return sNone;
  }
}

TSortAxis CrossSortAxis(TSortAxis axis) {
  return axis == sAxisX ? sAxisY : axis == sAxisY ? sAxisX : sNone;
}

bool IsTopBottomGroup(TSizedGroup group) {
  return group == sTop || group == sBottom;
}

// Null gives false, as dynamic_cast passes a null pointer through.
bool IsFurnBlock(const TObject3D* obj) {
  return dynamic_cast<const TFurnBlock*>(obj) != nullptr;
}

} // namespace orv
