#include "commands2d/CommandGeom2D.h"

#include "draw2d/geom.h"

namespace orv::cgeom {

double UglPnt(const Pnt& p, const Pnt& q) {
  return orv::UglPnt(p, q);
}
double RasstPnt(const Pnt& p, const Pnt& q) {
  return orv::RasstPnt(p, q);
}
bool RawnyPnt(const Pnt& p, const Pnt& q) {
  return orv::RawnyPnt(p, q);
}
bool RawnyChisla(double a, double b) {
  return orv::RawnyChisla(a, b);
}
Pnt PntPoUglu(const Pnt& p, double angle, double dist) {
  return orv::PntPoUglu(p, angle, dist);
}
void PntNaRasst(const Pnt& base, Pnt& p, double dist) {
  orv::PntNaRasst(base, p, dist);
}
void OrtoPnt(const Pnt& p1, Pnt& p2) {
  orv::OrtoPnt(p1, p2);
}
bool PntNaDug(const Pnt& p, const DUGA& d) {
  return orv::PntNaDug(p, d);
}
bool DugPo3Pnt(const Pnt& s, const Pnt& m, const Pnt& e, DUGA& d) {
  return orv::DugPo3Pnt(s, m, e, d);
}
double UglDug(const DUGA& d) {
  return orv::UglDug(d);
}
Pnt SeredinaLin(const LIN& l) {
  return orv::SeredinaLin(l);
}
Pnt SeredinaDug(const DUGA& d) {
  return orv::SeredinaDug(d);
}
void RasstPntLin(int32_t mode, const Pnt& p, const LIN& l, Pnt& foot, double& dist) {
  orv::RasstPntLin(mode, p, l, foot, dist);
}

} // namespace orv::cgeom
