// Contour builders and area measures shared by the contour tests and the
// contour benchmark (no test framework needed).
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/GeomAlgorithm2d.h"

namespace orv::geomtest {

// A star of N vertices round Centre, the even ones at Outer and the odd ones
// at Inner from it, the first at 0.01 rad. With a Bulge other than 0 every
// second edge (from an even vertex) is an arc through the point Bulge times
// the chord to the right of travel from its middle; the others are lines.
inline void AddStar(T2DElemList& List, const T2DPoint& Centre, int N, double Outer, double Inner, double Bulge) {
  std::vector<T2DPoint> p;
  for (int k = 0; k < N; ++k)
    p.push_back(PointOnCircle2D(Centre, k % 2 ? Inner : Outer, 2 * std::numbers::pi * k / N + 0.01));
  for (int k = 0; k < N; ++k) {
    const T2DPoint &from = p[k], &to = p[(k + 1) % N];
    if (Bulge != 0 && k % 2 == 0) {
      T2DPoint mid = MidPoint2D(from, to), d = to - from;
      List.AddArc3(from, mid + T2DPoint{d.y, -d.x} * Bulge, to);
    } else {
      List.AddLine(from, to);
    }
  }
}

// The signed area of one closed contour of lines and arcs (counter-clockwise
// positive); a lone circle counts by the contour reading of Dir (true is
// clockwise).
inline double ContourArea(const T2DElemList& List) {
  double area = 0;
  for (const T2DElement* e : List) {
    if (e->IsLine()) {
      area += (e->AsLine().Pos1 / e->AsLine().Pos2) / 2;
    } else if (e->IsArc()) {
      const T2DArc& a = e->AsArc();
      double r = a.ArcRadius(), t = a.ArcAngle();
      double segment = r * r / 2 * (t - std::sin(t));
      area += (a.Pos1 / a.Pos2) / 2 + (a.ArcDir ? segment : -segment);
    } else if (e->IsCircle()) {
      const T2DCircle& c = e->AsCircle();
      area += (c.Dir ? -1 : 1) * std::numbers::pi * c.CirRadius * c.CirRadius;
    }
  }
  return area;
}

// The area enclosed by loose Boolean pieces: chained into closed contours,
// nested and oriented, outer boundaries count positive and holes negative.
inline double PiecesArea(const T2DElemList& Pieces) {
  TContoursList contours;
  contours.AddAndOrder(Pieces);
  double area = 0;
  for (int i = 0; i < contours.Count(); ++i)
    area += ContourArea(contours.Contour(i));
  return area;
}

} // namespace orv::geomtest
