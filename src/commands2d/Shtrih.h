// The hatch pattern generator: the hatch lines of a boundary of segments,
// circles and arcs (holes and nested contours by the even-odd rule) at an
// angle and a step, drawn at once in one of nine material patterns. Nothing
// is stored; a hatch element calls it on every draw, highlight and erase.
//
// The boundary is turned by -angle so that the hatch lines are horizontal;
// the first line lies half a step above the lowest point, the next ones a
// step apart (kind 4 "Керамика" in pairs 1.5 apart). A line that touches a
// vertex or a tangent point (within a thousandth of the step) is moved up by
// a tenth of the step. Lines are taken forward and backward in turn, so dash
// patterns run as a zig-zag. Every piece is a thin solid line (type 2) in
// the colour and drawing mode given (1 draw, 2 erase, 3 highlighted).
//
// Sheet lengths (the step and the pattern lengths) are divided by the
// drawing scale TekMstb. A step of 0 or less (or not finite), a boundary
// that would need more than MaxHatchLines lines in a pass, and a dash
// pattern (kinds 3, 6, 7) that would need more than MaxHatchPieces dashes,
// draw nothing: the hatch is drawn on every paint.
#pragma once

#include <cstdint>

#include "draw2d/gprdat.h"

namespace orv {

class TOblBufer;

constexpr int64_t MaxHatchLines = 1000000;
constexpr int64_t MaxHatchPieces = 10000000;

// Kind 0 nothing, 1 "Металл", 2 "Неметалл" (a second pass at angle + 90),
// 3 "Камень", 4 "Керамика", 5 "Бетон", 6 "Стекло", 7 "Вода", 8 "Грунт",
// 9 "Дерево"; other kinds draw nothing. The angle is in degrees.
void ShtrihBufer(int32_t kind, double angleDeg, TOblBufer* contour, int32_t mode, uint32_t color, double step);

// The direction of the hatch lines: cos and sin of the angle.
struct THatchDirection {
  double Cos = 1, Sin = 0;
};

// Draws the pattern of the kind on one span from p to q of a hatch line;
// forward: the span runs along the direction, else against it. length is
// the span's length.
void DrawHatchSpan(int32_t kind, const Pnt& p, const Pnt& q, double length, const THatchDirection& dir, bool forward,
                   int32_t mode, uint32_t color);

// The rotation of the hatch: pi / 180 as the engine takes it.
constexpr double HatchDegToRad = 0.017453292519943295769;

} // namespace orv
