// Dragging one node of a spline with a live curve, and turning the
// selection about a segment of the drawing.
//
// TcmEditSpline is started on a grip of a spline (the default command's
// grip list names the node in nom and the spline in its record): the node
// follows the cursor with a not-XOR rubber curve, and the click puts a new
// spline of the same kind, colour and line type through the moved node in
// the old one's place, one undo step.
//
// TcmEditPovorotOs turns the selected segments, circles, arcs and hatches
// about the segment clicked in the current layer or in layer 0 by its
// "&Fi" (the other selected elements lose their highlight first): the
// turned copies replace the selection in the current layer, one undo
// step. A click that finds no segment is refused with "Tребуемое
// построение выполнить невозможно" and changes nothing.
#pragma once

#include <cstdint>

#include "commands2d/KomEdit.h"
#include "commands2d/KomOper.h"
#include "commands2d/OrvCommands.h"
#include "draw2d/gprdat.h"

namespace orv {

void EditSplineStep(TcmEditSpline& c, int32_t draw);
void PovorotOsStep(TcmEditPovorotOs& c);

} // namespace orv
