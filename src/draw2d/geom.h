// Plane geometry of the 2D engine on Pnt, LIN, OKR and DUGA.
//
// Angles are radians from the positive x axis towards positive y; direction
// angles lie in [0, 2pi). Reals are equal when they differ by less than
// EpsRawn (read at every call), points coincide when both coordinates do.
//
// The intersection routines share one result code, input and output:
//   on entry   0 asks for points on the given segments and arcs only,
//              anything else for points on the whole lines and circles
//   0   no common point                 1   one point
//   2   two points                      5   parallel lines, or concentric
//                                           circles of different radii
//   254 the same circle; two arcs on one circle
//   255 the same line, or one segment lying on the other
// Of two points the first output gets the first accepted one.
//
// The routines allocate nothing, draw nothing and raise nothing of their
// own (RadToGrad raises ERangeError for an angle beyond 16 bits); only
// OrtoPnt writes the drawing state (OpornLin, EstOpornLin).
#pragma once

#include <cstdint>

#include "draw2d/gprdat.h"

namespace orv {

// The fixed tolerances besides EpsRawn.
constexpr double EpsUgl = 0.0001;     // direction angle; line-circle tangency (<=)
constexpr double EpsBoxLin = 0.00012; // box of a point on a segment
constexpr double EpsRadDug = 0.0005;  // radius of a point on an arc
constexpr double EpsParall = 0.00001; // parallel lines; circle discriminant and tangency
constexpr double EpsDet = 1e-6;       // determinant of a 2x2 system
constexpr double EpsCosSin = 1e-9;    // cosine and sine snapped to 0
constexpr double FarDistance = 1e21;  // a distance that does not count

// Intersection result codes.
constexpr uint8_t PrsNone = 0, PrsOne = 1, PrsTwo = 2, PrsParallel = 5, PrsSameCircle = 254, PrsSameLine = 255;

// ---- tests and measures ----

bool RawnyChisla(double a, double b);
bool RawnyPnt(const Pnt& p, const Pnt& q);
int32_t Znak(double x);
double RasstPnt(const Pnt& p, const Pnt& q);
double UglPnt(const Pnt& p, const Pnt& q);
double UglXY(double x, double y);
// Whole degrees, turns above 360 removed (360 stays), negatives kept,
// halves to even; ERangeError beyond -32768..32767 and for NaN.
int16_t RadToGrad(double angle);
// The sweep from start to end in the arc's direction, in (0, 2pi].
double UglDug(const DUGA& d);
bool PntNaPrjam(const Pnt& p, const Pnt& a, const Pnt& b);
bool PntNaLin(const Pnt& p, const LIN& l);
bool PntNaOkr(const Pnt& p, const OKR& o);
bool PntNaDug(const Pnt& p, const DUGA& d);
// mode 1: the nearer end when the foot is off the segment; mode -1 (255):
// FarDistance when the distance is below EpsRawn or the foot is off the
// segment; other modes: the foot on the whole line.
void RasstPntLin(int32_t mode, const Pnt& p, const LIN& l, Pnt& foot, double& dist);
void RasstPntOkr(const Pnt& p, const OKR& o, double& dist, Pnt& nearest);
void RasstPntDug(int32_t mode, const Pnt& p, const DUGA& d, Pnt& nearest, double& dist);
// res = (p, foot); a segment of zero length leaves res's second point as
// it was.
void PerpendLin(const LIN& l, const Pnt& p, LIN& res, double& length);
Pnt ProekPntLin(const LIN& l, const Pnt& p);

// ---- intersections ----

void PeresLinLin(const LIN& l1, const LIN& l2, uint8_t& code, Pnt& p);
void PeresPrjam(const LIN& l1, const LIN& l2, uint8_t& code, Pnt& p);
void PeresPrjamOkr(const OKR& o, const LIN& l, double angle, uint8_t& code, Pnt& p1, Pnt& p2);
void PeresLinOkr(const OKR& o, const LIN& l, uint8_t& code, Pnt& p1, Pnt& p2);
void PeresLinDug(const DUGA& d, const LIN& l, uint8_t& code, Pnt& p1, Pnt& p2);
void PeresOkrOkr(const OKR& c1, const OKR& c2, uint8_t& code, Pnt& p1, Pnt& p2);
void PeresOkrDug(const OKR& o, const DUGA& d, uint8_t& code, Pnt& p1, Pnt& p2);
void PeresDugDug(const DUGA& a1, const DUGA& a2, uint8_t& code, Pnt& p1, Pnt& p2);
// Keeps the candidates that lie on the arc (codes 1 and 2; others pass).
void OtborPntDug(uint8_t& code, Pnt c1, Pnt c2, const DUGA& d, Pnt& p1, Pnt& p2);
bool PeresLinUrawn(const LIN& l, double A, double B, double C, Pnt& p);

// ---- constructions and transforms ----

// a x + b y + c = 0 normalised (a^2 + b^2 = 1), a = y1 - y2, b = x2 - x1.
void UrawnLin(const LIN& l, double& a, double& b, double& c);
void UrawnParall(const LIN& l, const Pnt& p, double& A, double& B, double& C);
void UrawnPerpend(const LIN& l, const Pnt& p, double& A, double& B, double& C, Pnt& foot);
void PerpendKUrawn(const Pnt& p, double A, double B, double C, LIN& res);
// a1 x + b1 y = c1, a2 x + b2 y = c2; false (x, y untouched) when singular.
bool ReshSist2(double a1, double b1, double c1, double a2, double b2, double c2, double& x, double& y);
// a1 x + b1 y + c1 = 0, a2 x + b2 y + c2 = 0.
bool ReshSist2Nol(double a1, double b1, double c1, double a2, double b2, double c2, double& x, double& y);
bool DugPo3Pnt(const Pnt& s, const Pnt& m, const Pnt& e, DUGA& d);
Pnt PntPoUglu(const Pnt& p, double angle, double dist);
Pnt PntPoNormali(const LIN& l, const Pnt& p, double dist);
void PntNaRasst(const Pnt& base, Pnt& p, double dist);
void UdlinLin(LIN& l, double dist);
Pnt SeredinaPnt(const Pnt& a, const Pnt& b);
Pnt SeredinaLin(const LIN& l);
Pnt TretPntLin(const LIN& l);
Pnt SeredinaDug(const DUGA& d);
// Snaps p2 to p1's vertical or horizontal within OrtoZona degrees, then
// stores (p1, p2) as the reference line.
void OrtoPnt(const Pnt& p1, Pnt& p2);
void AffinPnt(Pnt& p, const Pnt& t, double angle, double dx, double dy, double scale);
void SdwigPnt(Pnt& p, double dx, double dy);
void DelitPnt(Pnt& p, double k);
void SummetPnt(Pnt& p, const LIN& l);
void GabaritPnt(const Pnt& p, Pnt& min, Pnt& max);
void KrajPnt(const Pnt& p, Pnt& left, Pnt& right, Pnt& bottom, Pnt& top);
void UporjadPnt(Pnt& a, Pnt& b);
void SwapDbl(double& a, double& b);

} // namespace orv
