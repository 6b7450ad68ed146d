// The lines of linear, diametral and angular dimensions, built from the
// working state (RazmerState.h) into TekStructur in colour ColorRazm, line
// type 2 unless said, with the cap kinds of the line drawing: 1 an
// arrowhead, 2 the arrowhead used when arrows do not fit, 4 a small circle.
#pragma once

#include <cstdint>

#include "draw2d/gprdat.h"

namespace orv {

// Extension line 1, extension line 2 and the dimension line from the
// measured points RazmPnts 1 and 2 and the line position 3. Without Final
// only the rubber band and RazmPrim.L. Mode is the sub-kind (3: a common
// dimension line, its end cap a circle); with Mode 1 the extension lines
// take the types ExtType1 and ExtType2. Sets RazmPrim.L and MIN (the
// measured length). Collinear points at three distinct places build
// nothing.
void BuildLineRazmer(bool Final, uint8_t Mode, uint8_t ExtType1, uint8_t ExtType2);
// The diameter line through the centre RazmPrim.pl (radius RazmPrim.max)
// towards RazmPnts 0; MIN the diameter.
void BuildDiamRazmer(bool Final);
// The text line of an angular dimension over the arc, its angle in degrees
// (RazmPrim.MIN), RazmDuga; sets KeepValue.
void UglRazmerLine(const DUGA& Arc);
// Places the texts of an angular dimension off its arc, or sets NadpNaPolke
// when they cannot stay there.
void UglNadpFit(const DUGA& Arc);

} // namespace orv
