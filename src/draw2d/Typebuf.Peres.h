// Intersection lists: the points where one curve (a segment, circle or arc)
// meets the segments, circles and arcs of an element list, and the inside
// test of a closed contour built on them.
//
// The list being filled is a local object of each caller, so the routines
// may be nested and called again from anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "draw2d/Typebuf.h"

namespace orv {

// One point of an intersection list.
class Pmas {
public:
  Pnt tp;
  double fi = 0;
  bool main = false;
};

// An intersection list; it owns its points.
class Tmas {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Point i; EListError outside the list.
  Pmas& Items(int32_t i) const;
  // Appends a point with fi 0 and main false.
  Pmas& Add(const Pnt& p);
  // Frees and removes point i; EListError outside the list.
  void Delete(int32_t Index);
  // Exchanges points i and j whole (tp, fi and main).
  void Exchange(int32_t i, int32_t j);
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<Pmas>> FItems;
};

// Adds to mas the intersections of the curve of lod (npr 1 segment L,
// 2 circle O, 3 arc D) with the elements of list, descending into blocks
// and splines. naEl becomes true when pnt lies on one of the elements.
// kod is the entry code of the intersection routines (0: points on both
// curves); without vseTochki a point must also lie on the element.
void PeresSloy(Tmas& mas, const TOblBufer* list, const Primitiv& lod, const Pnt& pnt, bool& naEl, bool vseTochki,
               uint8_t kod);
// Exchanges the positions of points i and i + 1 (fi and main stay).
void SwapTmas(Tmas& mas, int32_t i);
// Sorts the points along a curve from a to b: ascending by x when a and b
// differ in x by EpsRawn or more, else ascending by y.
void SortTmas(Tmas& mas, const Pnt& a, const Pnt& b);
// pnt lies inside the closed contour formed by the segments, circles and
// arcs of list, or on one of them; false for a missing list.
bool PntVKonture(const Pnt& pnt, const TOblBufer* list);

// Cuts seg at the elements of list: with more than one crossing (est),
// seg becomes the piece from the first crossing to the second and ostatok
// the piece from the last but one crossing to the last (along the
// segment); otherwise seg stays and ostatok is seg.
void RazrezLin(LIN& seg, LIN& ostatok, const TOblBufer* list, bool& est);
// The piece between the crossings with the elements of layer 0 and of the
// current layer (TablSloev[0] and TablSloev[TekSloy]) that holds pick: of
// a segment (kusok the segment itself when est is false), of a circle (a
// counter-clockwise arc; at least two crossings needed) and of an arc
// (with the arc's direction).
void DaiKusokLin(const LIN& seg, LIN& kusok, const Pnt& pick, bool& est);
void DaiKusokOkr(const OKR& okr, DUGA& kusok, const Pnt& pick, bool& est);
void DaiKusokDug(const DUGA& dug, DUGA& kusok, const Pnt& pick, bool& est);
// The tangent segment, as long as the radius, at the arc's start
// (uNachala) or end, running with the arc's travel direction.
void KasatDug(const DUGA& dug, bool uNachala, LIN& kas);
// The offset of a found segment (npr 1) or arc (any other kind) by dist;
// storona picks the side (for a segment the side its normal (y1 - y2,
// x2 - x1) points away from; for an arc inwards when the tangent at the
// start moves towards the centre). res.npr 0 when the offset arc would
// have no radius left.
void EkvidPrm(const Primitiv& lod, bool storona, Primitiv& res, double dist);
// The offset of a found segment, circle or arc by dist towards p (a
// circle writes only res.O).
void EkvidPrmPnt(const Pnt& p, const Primitiv& lod, Primitiv& res, double dist);

// ---- 4-component vectors and the 3D point turn ----

using TVector4 = std::array<double, 4>;
void Vector4(TVector4& v, double x, double y, double z, double w);
double Skalar4(const TVector4& a, const TVector4& b);
void SwapDouble(double& a, double& b);

// The pivot and the angles (radians) of PovorotPnt3; the panel block's
// prism drawing sets them.
struct TPovorot3 {
  Pnt3 TochkaPov;
  double UgolPovX = 0, UgolPovY = 0, UgolPovZ = 0;
};
TPovorot3& Povorot3();
// Turns src about the pivot by the three angles (x, then y, then z) in the
// drawing's axes (x' = -y, y' = x); all angles 0 give src.
void PovorotPnt3(const Pnt3& src, Pnt3& dst);

} // namespace orv
