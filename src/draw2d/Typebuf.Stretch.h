// Stretching of elements: the part of an element that lies in the stretch
// window moves (shifted, turned about a point or pushed away from it) and
// the rest stays attached by joining segments or arcs.
//
// The stretch window is entries 1 (lower left) and 2 (upper right) of
// TochkiPrm. With gde the stretched element is built into TekStructur (the
// element itself is never changed, apart from EditPnt); without it only
// its rubber band is drawn. The turning and radial stretches always build.
#pragma once

#include <vector>

#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv {

// At most this many points in the cut-point list of a circle or an arc.
constexpr int32_t MaxStretchPoints = 10;

// (x, y) lies in the stretch window, its edges included.
bool PntVRamke(double x, double y);
// q = p + (dx, dy).
void SdwigPntV(const Pnt& p, double dx, double dy, Pnt& q);
// p turned about the centre by fi.
Pnt PovorotPnt(const Pnt& p, const Pnt& centre, double fi);
// p moved along the ray from the centre so that its distance grows by dr.
Pnt RadPnt(const Pnt& centre, const Pnt& p, double dr);
// The points where the circle or arc meets the window's edges (bottom,
// right, top, left), coincident points once; writes corners 3 and 4 of
// TochkiPrm. ERangeError beyond MaxStretchPoints.
std::vector<Pnt> StretchCutPoints(const OKR& o);
std::vector<Pnt> StretchCutPoints(const DUGA& d);
// Orders pts (pts[0], the arc's start, stays first) by their sweep from
// the arc's start in its direction.
void SortPntDug(const DUGA& d, std::vector<Pnt>& pts);
// The centre of the arc with the old radius-to-chord shape and direction
// running from ns to ne.
Pnt DugPoKontsam(const DUGA& d, const Pnt& ns, const Pnt& ne);

void LinRNLin(TLin& e, bool gde, double dx, double dy);
void LinRNOkr(TOkr& e, bool gde, double dx, double dy);
void LinRNDug(TDug& e, bool gde, double dx, double dy);
void LinRNText(TText& e, bool gde, double dx, double dy);
void PntRNLin(TLin& e, bool gde, double dx, double dy);
void PntRNOkr(TOkr& e, bool gde, double dx, double dy);
void PntRNDug(TDug& e, bool gde, double dx, double dy);
void PntRNText(TText& e, bool gde, double dx, double dy);
// The picked end (kind 1 / 10 of a line, 3 / 30 / 31 of an arc) takes p1
// (the first end) or p2 (the second end).
void EditPntLin(TLin& e, bool gde, const Pnt& p1, const Pnt& p2);
void EditPntDug(TDug& e, bool gde, const Pnt& p1, const Pnt& p2);
void UglRNLin(TLin& e, const Pnt& pc, double fi, bool vs_lin);
void UglRNOkr(TOkr& e, const Pnt& pc, double fi, bool vs_lin);
void UglRNDug(TDug& e, const Pnt& pc, double fi, bool vs_lin);
void UglRNText(TText& e, const Pnt& pc, double fi);
// Turns (moves) the spline's nodes that lie in the window.
void UglRNSplain(TSplain& s, const Pnt& pc, double fi);
void RadRNLin(TLin& e, const Pnt& pc, double dr);
void RadRNOkr(TOkr& e, const Pnt& pc, double dr);
void RadRNDug(TDug& e, const Pnt& pc, double dr);
void RadRNText(TText& e, const Pnt& pc, double dr);
void RadRNSplain(TSplain& s, const Pnt& pc, double dr);

// The end of the dimension line on the side whose extension line did not
// move: lengthens or shortens the extension lines E1 = S1 T1 and
// E2 = S2 T2 so that the dimension line D0 D1 stays square to them.
void UdlinWynosn(bool movedE1, double L1, double L2, const Pnt& S1, Pnt& T1, const Pnt& S2, Pnt& T2, Pnt& D0,
                 const Pnt& D1);
// Rebuilds the stretched linear dimension R into TekStructur (gde) or
// draws its rubber band; Zna is the value the new dimension takes.
void LinRNRazmer(TRazmer& R, bool gde, double dx, double dy, double& Zna);
// The radial stretch of a linear or diametral dimension of sub-kind 0.
void RadRNRazmer(TRazmer& R, const Pnt& pc, double dr, double& Zna);

} // namespace orv
