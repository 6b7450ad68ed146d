// The geometry of editing angular dimensions: the arc re-cut between the
// two extension lines at a new radius, and the direction of an inscription
// placed along the arc with its forbidden zone.
#pragma once

#include <cstdint>

#include "draw2d/gprdat.h"

namespace orv {

inline constexpr const char* MsgNadpZapretZona = "Надпись в запретной зоне";

// The arc about the vertex through the circle of point P2's radius, cut by
// the whole lines of the two extension lines: the sector that holds P2's
// direction (beyond the smallest or largest cut angle: from the largest to
// the smallest), as the smaller arc between its ends with Small, else the
// larger. ArrowType 1 becomes 2 for an arc of less than half a turn whose
// chord is shorter than 14 paper millimetres. Swapped: the arc starts on
// the second line, so the two lines change places.
struct TUglArc {
  DUGA D;
  double Sweep = 0; // radians
  uint8_t ArrowType = 1;
  bool Swapped = false;
};
TUglArc UglRazmerArc(const Pnt& Vertex, const LIN& Vyn1, const LIN& Vyn2, const Pnt& P2, bool Small, uint8_t ArrowType,
                     double Scale);

// The text angle (radians) of an inscription at the direction of P from
// the arc's centre: the tangent, rounded to whole degrees and turned to
// read from left to right (0 to 90 or 270 to 450 degrees). Forbidden when it falls strictly between 270
// and 300 degrees.
double UglTextAngle(const Pnt& Centre, const Pnt& P, bool& Forbidden);

} // namespace orv

namespace orv {

class TRazmer;

// The edit routine of angular dimensions between two lines (every sub-kind
// but one-sided), a pick routine of pick state 11 on the engine of
// RazmEdit.h. Grips: 1 and 2 the extension line origins (each slides along
// its own line), 3 the arc's start (the arc cut again at the cursor's
// radius in the sector of its direction, RazmMalDuga choosing the smaller
// or larger arc), 4 the inscription on a shelf.
void EditUglRazmer(bool DrawFlag);
// Its inscription mode: the dialog, then the texts along the arc or on a
// shelf.
void EditRazmerNadpUgl(TRazmer& Dimension);

} // namespace orv
