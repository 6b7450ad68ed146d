// Triangle builders shared by the ray-tracing benchmarks: boxes and round
// handles of furniture-like scenes, as plain triangle lists.
#pragma once

#include <cmath>
#include <vector>

#include "kernel/Kernel3D.h"

namespace orv::bench {

inline void AddTri(TTriangleList* list, const TVector3d& a, const TVector3d& b, const TVector3d& c) {
  T3DTriangle* t = list->Add();
  t->Vertex1 = a;
  t->Vertex2 = b;
  t->Vertex3 = c;
  t->CalcNormal();
  t->ApplyNormal(t->Normal);
}

inline void AddBox(TTriangleList* l, const TVector3d& lo, const TVector3d& hi, bool inwards = false) {
  const auto p = [&](int i, int j, int k) { return TVector3d{i ? hi.x : lo.x, j ? hi.y : lo.y, k ? hi.z : lo.z}; };
  const auto quad = [&](const TVector3d& a, const TVector3d& b, const TVector3d& c, const TVector3d& d) {
    if (inwards) {
      AddTri(l, a, c, b);
      AddTri(l, a, d, c);
    } else {
      AddTri(l, a, b, c);
      AddTri(l, a, c, d);
    }
  };
  quad(p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0));
  quad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1));
  quad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1));
  quad(p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0));
  quad(p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0));
  quad(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1));
}

// A round handle along -y from the door at (cx, y0, cz): a closed prism.
inline void AddHandle(TTriangleList* l, double cx, double y0, double cz, double radius, double length, int segments) {
  std::vector<TVector3d> back, front;
  for (int i = 0; i < segments; ++i) {
    const double a = 2 * M_PI * i / segments;
    back.push_back({cx + radius * std::cos(a), y0, cz + radius * std::sin(a)});
    front.push_back({cx + radius * std::cos(a), y0 - length, cz + radius * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i) {
    const int j = (i + 1) % segments;
    AddTri(l, back[i], back[j], front[j]);
    AddTri(l, back[i], front[j], front[i]);
  }
  for (int i = 1; i + 1 < segments; ++i) {
    AddTri(l, front[0], front[i + 1], front[i]);
    AddTri(l, back[0], back[i], back[i + 1]);
  }
}

// A cabinet with its front towards -y at (x, y, z), w × d × h: sides, bottom
// and top 16 thick, a back, two doors and two round handles (268
// triangles).
inline void AddCabinet(TTriangleList* l, double x, double y, double z, double w, double d, double h) {
  const double t = 16;
  AddBox(l, {x, y, z + t + 1}, {x + t, y + d, z + h - t - 1});                         // left side
  AddBox(l, {x + w - t, y, z + t + 1}, {x + w, y + d, z + h - t - 1});                 // right side
  AddBox(l, {x, y, z}, {x + w, y + d, z + t});                                         // bottom
  AddBox(l, {x, y, z + h - t}, {x + w, y + d, z + h});                                 // top
  AddBox(l, {x + t + 1, y + d - 4, z + t + 1}, {x + w - t - 1, y + d, z + h - t - 1}); // back
  AddBox(l, {x + 1, y - 19, z + 1}, {x + w / 2 - 1, y - 1, z + h - 1});                // doors
  AddBox(l, {x + w / 2 + 1, y - 19, z + 1}, {x + w - 1, y - 1, z + h - 1});
  AddHandle(l, x + w / 2 - 40, y - 19, z + h / 2, 6, 30, 24);
  AddHandle(l, x + w / 2 + 40, y - 19, z + h / 2, 6, 30, 24);
}

} // namespace orv::bench
