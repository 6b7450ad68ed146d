// The nearest point of an ellipse and the intersection of two ellipses.
#pragma once

#include "geometry/Geometry2D.h"

namespace orv {

// The point of the ellipse x^2/RX^2 + y^2/RY^2 = 1 nearest to P (in Closest)
// and its distance.
double EllipseClosestPoint(const T2DPoint& P, T2DPoint& Closest, double RX, double RY);

// The points shared by two ellipses, each given by the matrix that maps it
// onto the unit circle: 0 to 4 distinct points (P1 first), or -1 when the
// ellipses coincide. Raises EMLibError when the quartic cannot be solved.
int EllipsesIntersection(const T2DMatrix& M1, const T2DMatrix& M2, T2DPoint& P1, T2DPoint& P2, T2DPoint& P3,
                         T2DPoint& P4);

} // namespace orv
