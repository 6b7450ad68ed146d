// Segments, circles and arcs of the print kernel in the ten line types, with
// their start and end marks, and the pen of a line type.
//
// Lengths of the patterns are paper millimetres: divided by the drawing
// scale for segments, and also by the zoom factor along arcs. The pattern
// routines below give the pieces in model coordinates; the Draw routines
// paint them on the current canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "druvok/Geom.h"

namespace orv::druvok {

// Drawing modes of the callers: 1 and 4 draw, 2 erases, 3 highlights.
constexpr int32_t DrawModeErase = 2;
constexpr int32_t DrawModeHighlight = 3;
constexpr uint32_t HighlightColor = 0xFFFF00;

void SetPen(uint32_t color, int32_t penMode, int32_t width);
// The pen width SetDrawPen chooses for a line type (negative: erase).
int32_t DrawPenWidth(int32_t t);
void SetDrawPen(int32_t t, uint32_t color, bool highlight);

// The dashes of a segment in types 3, 4, 5 and 7 (other types: the whole
// segment); a segment of zero length has none.
std::vector<LIN> DashedPieces(int32_t t, const LIN& segment);
// The polyline of a wavy segment (type 6) and of a break line (type 9).
std::vector<Pnt> WavyPoints(const LIN& segment);
std::vector<Pnt> BreakPoints(const LIN& segment);
// The chord polylines of a circle (circle set) or an arc in a line type.
std::vector<std::vector<Pnt>> ArcPolylines(int32_t t, const DUGA& arc, bool circle);

void DrawDashedSegment(int32_t t, const LIN& segment);
void DrawWavyLine(const LIN& segment);
void DrawBreakLine(const LIN& segment);
void DrawLine(int32_t mode, uint32_t color, int32_t t, const LIN& segment, int32_t endMark, int32_t startMark);
void DrawArc(int32_t mode, uint32_t color, int32_t t, const DUGA& arc, int32_t endMark, int32_t startMark);
void DrawCircle(int32_t mode, uint32_t color, int32_t t, const OKR& circle);
void DrawArcMarks(int32_t startMark, int32_t endMark, double a1, double a2, double r, Pnt centre);

} // namespace orv::druvok
