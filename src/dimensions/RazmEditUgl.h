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

// An extension line from its origin to the end of the arc on it,
// lengthened past the arc by the gap (2 paper millimetres); a stub runs
// only from one gap before the arc to one gap past it.
LIN UglExtensionLine(const Pnt& Origin, const Pnt& ArcEnd, bool Stub);
// An extension line two gaps long is a stub.
bool UglExtensionIsStub(const LIN& Line);

// The two extension lines and the dimension arc from the vertex
// RazmPrim.pl, the point on the arc RazmPnts 2 and the extension lines
// RazmVyn1 and RazmVyn2 (a stub where the line kind tl of RazmDuga or
// RazmPolka is 0): without DrawFlag as rubber bands, with it added to
// TekStructur, the arc's index in RazmDuga.adres and the text line and
// value set from the arc.
void BuildUglRazmerArc(bool DrawFlag);
// The arc of a one-sided angular dimension: from RazmPnts 2 about the
// centre RazmPrim.pl to the nearer cut of its circle with the line of
// RazmVyn1, the shorter way round, its arrow at that end; the extension
// line (when the dimension has one) from the origin of RazmVyn1 to the
// arc, lengthened past it by the gap.
void BuildUglRazmerObryvArc(bool DrawFlag);
// The inscription of a one-sided angular dimension along its stored arc
// (RazmDuga.D, its element at RazmDuga.adres) at the direction of
// RazmPnts 5. A text direction in the forbidden zone is refused: with
// DrawFlag "Надпись в запретной зоне" and the shelf (NadpNaPolke) asked
// for, without it "Tребуемое построение выполнить невозможно" and nothing
// drawn. Otherwise the arc is cut back to end under the text; with
// DrawFlag the arc element is changed and the texts added (or, for a
// shelf, the whole arc kept and the shelf's base line set), without it
// the rubber band shown.
void PlaceUglRazmerText(bool DrawFlag);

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
// The edit routine of one-sided angular dimensions: grip 1 the extension
// line's origin (offered when the dimension has one), 2 the arc's free
// end (the arc cut again from it), 3 the inscription: its shelf, or the
// inscription along the arc.
void EditUglRazmerObryv(bool DrawFlag);
// Its inscription mode: the dialog, then the texts along the arc or on a
// shelf.
void EditRazmerNadpUgl(TRazmer& Dimension);

} // namespace orv
