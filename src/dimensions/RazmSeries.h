// Dimensions that continue a series from a common dimension line or a
// common base, and the snap of a dimension line to the axes. They work on
// the working state of RazmerState.h (RazmPnts 1 to 3, RazmPrim, RazmVyn1,
// the flags) and add their lines to TekStructur in colour ColorRazm, line
// type 2, thickness -1. The drawing generator calls BuildNextRazmer too.
#pragma once

#include <cstdint>

#include "draw2d/gprdat.h"

namespace orv {

// The record after the two working texts: its text holds the text under
// the value, its line L the dimension line of the previous dimension of a
// series.
Primitiv& RazmPrev();
// The signs (-1, 0, 1) of the direction of a series, recorded when its
// first dimension is built; a component is 0 when the first dimension line
// has no extent along that axis.
Pnt& SeriesDir();

// Moves Moved onto the vertical (x of Base) or horizontal (y of Base)
// through Base when its direction from Base, in whole degrees, lies less
// than 15 degrees off that axis.
void OrtoRazmLine(const Pnt& Base, Pnt& Moved);

// The next dimension of a series from RazmPnts 1 (base extension line
// origin), 2 (on the dimension line) and 3 (the new measured point). With
// RazmPrim.npr 0 it is the first of the series, otherwise it continues
// from RazmPrev.L (from its start for the chain sub-kind 2, else from its
// end). Without DrawFlag only the rubber bands are drawn. Ok is false, and
// nothing is built, for collinear points and for a point against the
// direction of the series (SeriesDir). Unless KeepValue, RazmPrim.MIN
// takes the new length.
void BuildNextRazmer(bool DrawFlag, uint8_t StartType, uint8_t EndType, bool& Ok);

// A dimension from a common base: RazmPnts 1 the base origin, 2 the
// measured point, 3 the dimension line position; the dimension line stays
// parallel to the old one (RazmPrim.L) and ends on the base extension
// line's line (RazmVyn1). Without DrawFlag only the rubber bands. An
// extension line of no length becomes an invisible stub (type 10) of the
// working gap; the others overshoot the dimension line by the working gap.
// Arrows of kind 1 become kind 2 on a line shorter than 11 paper mm.
void BuildRazmerOtBazy(bool DrawFlag);

} // namespace orv
