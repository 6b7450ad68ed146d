// Drawing of line, arc, circle and point elements in the line types of the
// drafting standard: dash patterns laid out in millimetres of the printed
// sheet (divided by TekMstb) so that every line starts and ends with a full
// dash, wavy and broken lines, arcs in chords that stay within 0.05 screen
// millimetres of the arc, and the end signs of lines and arcs.
//
// Mode: 1 normal, 2 erase (the pen kind negated; 0 or below becomes -1),
// 3 selected. With a target the strokes go there in drawing units instead
// of onto the canvas.
#pragma once

#include <cstdint>

#include "doc2d/ScreenDraw2D.h"

namespace orv {

void DrawLinElement(int32_t mode, uint32_t color, int32_t lineType, IElementTarget2D* target, const LIN& line,
                    int32_t startKind, int32_t endKind);
void DrawPntElement(int32_t mode, uint32_t color, const Pnt& point);
// Types above 120 lose the flag 128 first.
void DrawDugElement(int32_t mode, uint32_t color, int32_t lineType, const DUGA& arc, int32_t startKind, int32_t endKind,
                    IElementTarget2D* target = nullptr);
void DrawOkrElement(int32_t mode, uint32_t color, int32_t lineType, const OKR& circle,
                    IElementTarget2D* target = nullptr);

} // namespace orv
