/*
 * Each function passes its arguments straight to one routine of the 2D engine, so units and edge
 * cases are the engine's. MoveToDistance changes its point in place, and ArcThroughPoints returns
 * its arc through d.
 */
#include "doc2d/PropertyClasses2D.Drawing.Geometry.h"

#include "draw2d/geom.h"

namespace orv::drawprops {

double Distance(const Pnt& p, const Pnt& q) {
  return RasstPnt(p, q);
}
double Direction(const Pnt& from, const Pnt& to) {
  return UglPnt(from, to);
}
double ArcSweep(const DUGA& d) {
  return UglDug(d);
}
Pnt PointAt(const Pnt& p, double angle, double dist) {
  return PntPoUglu(p, angle, dist);
}
void MoveToDistance(const Pnt& base, Pnt& p, double dist) {
  PntNaRasst(base, p, dist);
}
Pnt ArcMiddle(const DUGA& d) {
  return SeredinaDug(d);
}
bool ArcThroughPoints(const Pnt& s, const Pnt& m, const Pnt& e, DUGA& d) {
  return DugPo3Pnt(s, m, e, d);
}

} // namespace orv::drawprops
