// CSG_Operations: welding points within 0.001 on a grid of cells, shared by
// the cutting of both sides and the closing of the seams (an internal header
// of the unit).
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/Geometry3D.h"

namespace orv::csg {

// Points welded within GeomEpsilon: Weld gives the index of a point already
// held within that distance, else adds the point. The cells are far larger
// than the tolerance, so only the cells within GeomEpsilon of a point are
// looked at.
struct TPointWelder {
  static constexpr double Cell = 0.1;

  std::vector<TVector3d> Points;
  std::unordered_map<uint64_t, std::vector<int32_t>> Grid;

  static int64_t CellOf(double v) { return static_cast<int64_t>(std::floor(v / Cell)); }
  static uint64_t Key(int64_t x, int64_t y, int64_t z) {
    return (static_cast<uint64_t>(x & 0x1FFFFF) << 42) | (static_cast<uint64_t>(y & 0x1FFFFF) << 21) |
           static_cast<uint64_t>(z & 0x1FFFFF);
  }
  int32_t Weld(const TVector3d& p) {
    const int64_t x0 = CellOf(p.x - GeomEpsilon), x1 = CellOf(p.x + GeomEpsilon);
    const int64_t y0 = CellOf(p.y - GeomEpsilon), y1 = CellOf(p.y + GeomEpsilon);
    const int64_t z0 = CellOf(p.z - GeomEpsilon), z1 = CellOf(p.z + GeomEpsilon);
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y)
        for (int64_t z = z0; z <= z1; ++z) {
          auto it = Grid.find(Key(x, y, z));
          if (it == Grid.end()) continue;
          for (int32_t id : it->second)
            if (VectorSqrDistance(Points[static_cast<size_t>(id)], p) < GeomEpsilon * GeomEpsilon) return id;
        }
    const auto id = static_cast<int32_t>(Points.size());
    Points.push_back(p);
    Grid[Key(CellOf(p.x), CellOf(p.y), CellOf(p.z))].push_back(id);
    return id;
  }
};

} // namespace orv::csg
