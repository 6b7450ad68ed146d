// Cutting drawing elements by a contour: the contour (lines, circles and
// arcs) stands in the kernel's working buffer; every line, circle, arc and
// text of a list that crosses it is split at the crossings and only the
// pieces on the kept side stay. Points, pictures and other kinds are left.
#pragma once

#include <cstdint>
#include <vector>

#include "druvok/Geom.h"

namespace orv::druvok {

class TOblBufer;
struct Primitiv;

// One test point: its key (a distance or a sweep), the inside and on-contour
// flags and the crossings of the ray.
struct Pmas {
  Pnt P;
  double Key = 0;
  bool Inside = false, OnContour = false;
  int32_t Crossings = 0;
};

// The split points of an element and the test points between them.
class Tmas {
public:
  std::vector<Pmas> Points, Tests;
  void AddUnique(Pnt p);
  void SortByDistance(Pnt from);
  // The sweep from the arc's start (ORN and centre of the arc) to each
  // point; with full (a circle) the first point keeps 0 and is appended
  // again behind the others, so that the pieces close the circle.
  void SortByAngle(const DUGA& arc, bool full);
  // First point, the middle of every two consecutive points, last point.
  void TestPointsStraight();
  // The same along an arc of the given turn and centre; with full only the
  // arc middles. With a single point the two given ends are taken.
  void TestPointsCurved(uint8_t orn, Pnt centre, bool full, Pnt a, Pnt b);
};

// Classifies the test points against the contour of the working buffer by
// a ray from each point (turned by 9° when it meets a contour end or
// touches a circle); with boundary detection a point on the contour is
// inside.
void InsideContour(std::vector<Pmas>& tests, bool boundary);

// The cut of one element of a list. Touched: the element crosses the
// contour or has to go; removed: the caller takes it out (never with test
// only). The pieces are added to the list of pieces.
void CutElement(const Primitiv& element, bool keepInside, bool testOnly, TOblBufer& pieces, bool& removed,
                bool& touched);

// Cuts a list by the contour of the working buffer: keepInside true removes
// what lies outside, false what lies inside. Removed elements leave the
// list; the pieces that replace them are appended at its end and not
// visited again. Texts of drawing files kept as texts are first turned
// into their strokes.
void CutByContour(TOblBufer& list, bool keepInside);

} // namespace orv::druvok
