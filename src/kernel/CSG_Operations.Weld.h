// CSG_Operations: welding points within the operation's tolerance on a grid
// of cells, shared by the cutting of both sides, the closing of the seams
// and the check of the result (an internal header of the unit).
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/Geometry3D.h"

namespace orv::csg {

// Points welded within Tol: Weld gives the index of a point already held
// within that distance, else adds the point. The cells are a hundred times
// the tolerance, so only the cells within Tol of a point are looked at.
struct TPointWelder {
  explicit TPointWelder(double tol) : Tol(tol), Cell(100 * tol) {}

  double Tol;
  double Cell;
  std::vector<TVector3d> Points;
  std::unordered_map<uint64_t, std::vector<int32_t>> Grid;

  int64_t CellOf(double v) const { return static_cast<int64_t>(std::floor(v / Cell)); }
  static uint64_t Key(int64_t x, int64_t y, int64_t z) {
    return (static_cast<uint64_t>(x & 0x1FFFFF) << 42) | (static_cast<uint64_t>(y & 0x1FFFFF) << 21) |
           static_cast<uint64_t>(z & 0x1FFFFF);
  }
  int32_t Weld(const TVector3d& p) {
    const int64_t x0 = CellOf(p.x - Tol), x1 = CellOf(p.x + Tol);
    const int64_t y0 = CellOf(p.y - Tol), y1 = CellOf(p.y + Tol);
    const int64_t z0 = CellOf(p.z - Tol), z1 = CellOf(p.z + Tol);
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y)
        for (int64_t z = z0; z <= z1; ++z) {
          auto it = Grid.find(Key(x, y, z));
          if (it == Grid.end()) continue;
          for (int32_t id : it->second)
            if (VectorSqrDistance(Points[static_cast<size_t>(id)], p) < Tol * Tol) return id;
        }
    const auto id = static_cast<int32_t>(Points.size());
    Points.push_back(p);
    Grid[Key(CellOf(p.x), CellOf(p.y), CellOf(p.z))].push_back(id);
    return id;
  }
};

} // namespace orv::csg
