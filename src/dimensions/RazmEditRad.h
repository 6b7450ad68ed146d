// The geometry of editing radial and diametral dimensions: where a
// dimension turned about its centre goes, and the leader of a radial
// dimension rebuilt towards a new inscription point.
#pragma once

#include <cstdint>
#include <vector>

#include "draw2d/gprdat.h"

namespace orv {

// The new target of a radial dimension turned about the centre of its
// measured circle (Arc null) or arc: the cursor moved onto the circle; on
// an arc a point off the arc gives the previous target, so the dimension
// never leaves its arc.
Pnt RotateRadTarget(const Pnt& Centre, double Radius, const DUGA* Arc, const Pnt& Cursor, const Pnt& Previous);
// The same for a diametral dimension: the cursor moved onto the circle
// through Base about the centre. Angle is the turn from Base to the result
// (radians).
Pnt RotateDiamTarget(const Pnt& Centre, const Pnt& Base, const Pnt& Cursor, double& Angle);

// The lines of a rebuilt radial leader from Start (on the circle) to Far
// (the inscription side): kind 3, or kind 4 whose third plus the text width
// does not leave room, one straight line; kind 4 otherwise the first third,
// a jog of 5 paper millimetres at a right angle to the left and a piece of
// two thirds, whose last TextWidth is the text base line.
struct TRadLeader {
  std::vector<LIN> Lines; // the first is the dimension line
  bool Jogged = false;
  LIN TextBase; // jogged only
};
TRadLeader RadLeaderLines(const Pnt& Start, const Pnt& Far, int32_t Kind, double TextWidth, double Scale);

// The leader of a radial dimension rebuilt towards its inscription: from
// the leader's start RazmPrim.pl to the far end of RazmPrim.L (the line
// under the texts placed there), straight or jogged (RadLeaderLines), into
// the dimension line element at RazmPrim.adres of TekStructur and the
// lines after it; with LeaderFromCircle a line of the radius from the
// leader's start towards the centre when the leader ends outside the
// circle; then the texts.
void BuildRadRazmerLeader();

} // namespace orv

namespace orv {

class TRazmer;

// The edit routine of diametral dimensions (kind 5, not one-sided), a pick
// routine of pick state 11 on the engine of RazmEdit.h. Grips: 1 and 2 the
// dimension line's ends, 3 the leader start on a shelf, else the
// inscription. A line end turns the whole dimension about the centre, or,
// with the inscription on a shelf, only the dimension line.
void EditDiamRazmer(bool DrawFlag);
// The edit routine of radial dimensions (kinds 3 and 4) and one-sided
// diametral ones: grip 1 the leader's start on the circle turns the whole
// dimension about the centre, kept on a measured arc, the measured
// element staying where it was; grip 2 (winning ties) the inscription.
void EditRadRazmer(bool DrawFlag);
// The inscription mode of the diametral routine: the dialog, then the
// texts on the line, a shelf or their own place.
void EditRazmerNadpRad(TRazmer& Dimension);

} // namespace orv
