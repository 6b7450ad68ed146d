// Stretching what a window catches: the user opens a window (the window
// pick of the framework, pick state 4, leaves its corners in entries 1 and
// 2 of Gpr().TochkiPrm), the elements of the current layer it catches are
// selected, and a displacement from a base point (entry 9) to a moving
// point (entry 10), or typed in "D&x" and "D&y", moves the parts of those
// elements inside the window while the parts outside stay.
//
// TcmEditRezNitLin stretches by each element's linear stretch (LinRN; the
// results go to each element's own layer, one undo record a layer, one
// group); TcmEditRezNitPoint by its point stretch (PntRN; the results go
// to the current layer under one undo record). The results are built into
// the target list Gpr().TekStructur. A window that catches nothing ends the
// command without change.
#pragma once

#include <cstdint>

#include "commands2d/KomEdit.h"
#include "commands2d/OrvCommands.h"

namespace orv {

void RezNitLinStep(TcmEditRezNit& c, int32_t draw);
void RezNitPointStep(TcmEditRezNit& c, int32_t draw);
// The stretch of every element of WydBufer by (FDx, FDy): drawn as rubber
// outlines, or (apply) built with their undo records.
void RezNitLinApply(TcmEditRezNit& c, bool apply);
void RezNitPointApply(TcmEditRezNit& c, bool apply);

} // namespace orv
