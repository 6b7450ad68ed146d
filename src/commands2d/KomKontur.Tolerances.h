// The fixed tolerances of the contour search (KomKontur.h), in drawing
// units unless an angle is named. Points coincide within EpsRawn, read at
// every call, as everywhere in the engine.
#pragma once

#include <cstdint>

namespace orv {

// Two crossings at distances along the current piece that differ by less
// than this are one junction; a candidate arc no longer than this is left
// out.
constexpr double KonturEpsJunction = 0.001;
// The margin beyond the current piece's length within which a junction is
// looked for, the distance from the piece's start within which crossings
// are ignored, and the length up to which a candidate segment is left out.
constexpr double KonturEpsStep = 0.01;
// The walk has closed when a junction lies this near the start in x and
// in y; the chord length up to which the chord direction of an arc uses
// the whole arc.
constexpr double KonturEpsClose = 0.1;
// How far short of the crossing (radians) the arcs that run round a whole
// circle stop.
constexpr double KonturCircleGap = 0.2;
// Turning measures this near 0 or pi (radians) are decided by the chord
// directions of the arcs instead of their tangents.
constexpr double KonturEpsTurn = 1e-4;
// Within this distance of an arc's start, in x and in y, the side of a
// crossing is no longer told by the arc through it: every crossing counts
// as on the end side.
constexpr double KonturSideUnit = 1.0;
// The share of a long arc's sweep over which its tangent is measured.
constexpr double KonturTangentShare = 0.2;
// The walk never runs more steps than this.
constexpr int32_t KonturMaxSteps = 100000;

} // namespace orv
