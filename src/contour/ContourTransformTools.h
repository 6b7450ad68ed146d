// ContourTransformTools: the contour editor's tools that move, rotate and
// mirror the selection and copy it along a line, by points and around a
// circle. The transforms and copy layouts are plain functions of the
// working frame. Every transform is built with
// T2DTransform, whose operation added last acts first on a point.
#pragma once

#include <cstdint>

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
// it is len / step + 1 rounded to the nearest integer, halves to even (a
// step that gives no finite count, such as 0, gives no copy); with only the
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

} // namespace orv
