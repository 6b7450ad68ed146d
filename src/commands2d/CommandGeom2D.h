// The plane geometry of the drafting engine (draw2d/geom.h) for the units
// of the command kinds, whose headers reach the 3D geometry through the
// parameter panel and cannot include geom.h beside it (both name a
// FarDistance of their own). Each routine is the engine's routine of the
// name given.
#pragma once

#include "draw2d/gprdat.h"

namespace orv::cgeom {

double UglPnt(const Pnt& p, const Pnt& q);
double RasstPnt(const Pnt& p, const Pnt& q);
bool RawnyPnt(const Pnt& p, const Pnt& q);
bool RawnyChisla(double a, double b);
Pnt PntPoUglu(const Pnt& p, double angle, double dist);
void PntNaRasst(const Pnt& base, Pnt& p, double dist);
void OrtoPnt(const Pnt& p1, Pnt& p2);
bool PntNaDug(const Pnt& p, const DUGA& d);
bool DugPo3Pnt(const Pnt& s, const Pnt& m, const Pnt& e, DUGA& d);
double UglDug(const DUGA& d);
Pnt SeredinaLin(const LIN& l);
Pnt SeredinaDug(const DUGA& d);
void RasstPntLin(int32_t mode, const Pnt& p, const LIN& l, Pnt& foot, double& dist);

} // namespace orv::cgeom
