// The plane geometry of the drawing-element properties: the routines of the
// 2D engine (draw2d/geom.h) they use, reached through this header because
// the engine's tolerances and the model kernel's share names
// (FarDistance) and cannot meet in one translation unit.
#pragma once

#include "draw2d/gprdat.h"

namespace orv::drawprops {

// RasstPnt, UglPnt, UglDug, PntPoUglu, PntNaRasst, SeredinaDug, DugPo3Pnt.
double Distance(const Pnt& p, const Pnt& q);
double Direction(const Pnt& from, const Pnt& to);
double ArcSweep(const DUGA& d);
Pnt PointAt(const Pnt& p, double angle, double dist);
void MoveToDistance(const Pnt& base, Pnt& p, double dist);
Pnt ArcMiddle(const DUGA& d);
bool ArcThroughPoints(const Pnt& s, const Pnt& m, const Pnt& e, DUGA& d);

} // namespace orv::drawprops
