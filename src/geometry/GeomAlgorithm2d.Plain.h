// The direct forms of the contour algorithms that have faster paths: the
// same results by the plain route (a ray for every inside test, every pair
// of offset pieces searched for crossings). The tests hold the fast paths to
// them; nothing else should call them.
#pragma once

#include "geometry/GeomAlgorithm2d.h"

namespace orv::geomplain {

// ContoursBoolean with a ray cast for every side of every piece.
bool ContoursBoolean(const T2DElemList& A, const T2DElemList& B, int Mode, T2DElemList& ResultA, T2DElemList& ResultB);
// OffsetContour with every piece split at its crossings with every other.
void OffsetContour(const T2DElemList& Src, T2DElemList& Dest, const T2DPoint& Pos, double Dist, bool SharpCorners,
                   int Mode);

} // namespace orv::geomplain
