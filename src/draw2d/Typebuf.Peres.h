// Intersection lists: the points where one curve (a segment, circle or arc)
// meets the segments, circles and arcs of an element list, and the inside
// test of a closed contour built on them.
//
// The list being filled is a local object of each caller, so the routines
// may be nested and called again from anywhere.
#pragma once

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

} // namespace orv
