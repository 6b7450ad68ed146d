// Editing a segment, circle, arc or picture by one of its grips: the
// default command has laid the grips (the grip list Gpr().SpisMarkerov,
// the number of the grip clicked in its nom, the picked record in its lod,
// the grip points in entries 1 .. of Gpr().TochkiPrm) and starts the
// command of the element's kind. The command drags the grip with a live
// not-XOR preview, shows the length, angle, diameter, radius or offset in
// its fields (a value typed there wins over the mouse) and on the click
// replaces the element at its index in its layer, as one undo step with
// the neighbours that follow it.
//
// Neighbours: with "Редактировать смежные элементы" pressed, the segments
// and arcs of the current layer (inside blocks too) whose ends touch the
// edited element's ends follow the moved ends. They are collected on the
// first pass as copies in WydBufer, marked by a temporary kind: a segment
// 1 (touching the dragged end, that end made its start) or 10 (touching
// the fixed end, made its end); an arc 3 (touching the first end), 30
// (only the second) or 31 (both).
//
// A typed length, diameter or radius that leaves nothing to build, and a
// picture window of no width or height, are refused with "Tребуемое
// построение выполнить невозможно": the element and the step stay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands2d/KomEdit.h"
#include "commands2d/OrvCommands.Default.h"
#include "commands2d/OrvCommands.h"
#include "draw2d/gprdat.h"

namespace orv {

class TOblBufer;

// The smallest length, diameter or radius a typed value may give.
constexpr double MinTypedSize = 1e-9;

void EditLineStep(TcmEditLine& c, int32_t draw);
void EditCircleStep(TcmEditCircle& c, int32_t draw);
void EditDugStep(TcmEditDug& c, int32_t draw);
void EditBitMapStep(TcmEditBitMap& c, int32_t draw);

// The neighbours of the edited element's ends first and second (collect:
// into WydBufer with the sources; apply: each replaced, its marked ends
// moved to newFirst and newSecond, within the open undo group).
void SmezhnLin(const Primitiv& edited, const Pnt& first, const Pnt& second, std::vector<TSmezhnSource>& sources);
void SmezhnDug(const Primitiv& edited, const Pnt& first, const Pnt& second, std::vector<TSmezhnSource>& sources);
// The previews of the collected neighbours with their ends moved.
void DrawSmezhn(const Pnt& newFirst, const Pnt& newSecond);
void ApplySmezhn(const std::vector<TSmezhnSource>& sources, const Pnt& newFirst, const Pnt& newSecond);
// Replaces the element at the source by the buffer element i with its
// marked ends moved (one undo record of the current group).
void ReplaceSmezhnLin(const TSmezhnSource& source, int32_t i, const Pnt& newFirst, const Pnt& newSecond);
void ReplaceSmezhnDug(const TSmezhnSource& source, int32_t i, const Pnt& newFirst, const Pnt& newSecond);

} // namespace orv
