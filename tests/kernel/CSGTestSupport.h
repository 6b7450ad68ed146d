// Shared pieces of the CSG tests: boxes and cylinders as triangle meshes,
// volumes, and the check that a set of meshes forms a closed, consistently
// oriented surface.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.Mesh.h"

namespace orv::test {

// One triangle with flat normals and the given edge flags.
inline void AddTri(TTriangleList* list, const TVector3d& a, const TVector3d& b, const TVector3d& c, bool e12 = true,
                   bool e23 = true, bool e31 = true) {
  T3DTriangle* t = list->Add();
  t->Vertex1 = a;
  t->Vertex2 = b;
  t->Vertex3 = c;
  t->CalcNormal();
  t->ApplyNormal(t->Normal);
  t->Edge12 = e12;
  t->Edge23 = e23;
  t->Edge31 = e31;
}

// A quad given counter-clockwise as seen from outside: two triangles, the
// diagonal not an edge.
inline void AddQuad(TTriangleList* list, const TVector3d& a, const TVector3d& b, const TVector3d& c,
                    const TVector3d& d) {
  AddTri(list, a, b, c, true, true, false);
  AddTri(list, a, c, d, false, true, true);
}

inline TTriangleList* FirstList(TTriMesh* mesh) {
  return mesh->TriListsCount() ? mesh->TriLists(0) : TTriangleList::Create(mesh, nullptr);
}

// The 12 triangles of an axis-aligned box, normals outwards.
inline void AddBox(TTriMesh* mesh, const TVector3d& lo, const TVector3d& hi) {
  TTriangleList* l = FirstList(mesh);
  const auto p = [&](int i, int j, int k) { return TVector3d{i ? hi.x : lo.x, j ? hi.y : lo.y, k ? hi.z : lo.z}; };
  AddQuad(l, p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)); // z-
  AddQuad(l, p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)); // z+
  AddQuad(l, p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)); // y-
  AddQuad(l, p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0)); // y+
  AddQuad(l, p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0)); // x-
  AddQuad(l, p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)); // x+
}

// A prism about an axis along z: segments sides of two triangles and two
// fan caps, normals outwards.
inline void AddCylinder(TTriMesh* mesh, double cx, double cy, double radius, double z0, double z1, int segments) {
  TTriangleList* l = FirstList(mesh);
  std::vector<TVector3d> bottom, top;
  for (int i = 0; i < segments; ++i) {
    const double a = 2 * M_PI * i / segments;
    bottom.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a), z0});
    top.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a), z1});
  }
  for (int i = 0; i < segments; ++i) {
    const int j = (i + 1) % segments;
    AddQuad(l, bottom[i], bottom[j], top[j], top[i]);
  }
  for (int i = 1; i + 1 < segments; ++i) {
    AddTri(l, top[0], top[i], top[i + 1], i == 1, true, i + 2 == segments);
    AddTri(l, bottom[0], bottom[i + 1], bottom[i], i + 2 == segments, true, i == 1);
  }
}

inline double CylinderVolume(double radius, double height, int segments) {
  return 0.5 * segments * radius * radius * std::sin(2 * M_PI / segments) * height;
}

// The signed volume enclosed by the mesh's triangles (object coordinates).
inline double MeshVolume(const TTriMesh* mesh) {
  double v = 0;
  for (int32_t l = 0; l < mesh->TriListsCount(); ++l) {
    const TTriangleList* list = mesh->TriLists(l);
    for (int32_t i = 0; i < list->Count(); ++i) {
      const T3DTriangle* t = list->Triangles(i);
      v += t->Vertex1 * (t->Vertex2 / t->Vertex3);
    }
  }
  return v / 6;
}

// The same, measured about Origin: for a surface closed only within the
// weld's tolerance, the volume of its small gaps then stays small whatever
// the distance of the body from the origin of its coordinates.
inline double MeshVolumeAbout(const TTriMesh* mesh, const TVector3d& Origin) {
  double v = 0;
  for (int32_t l = 0; l < mesh->TriListsCount(); ++l) {
    const TTriangleList* list = mesh->TriLists(l);
    for (int32_t i = 0; i < list->Count(); ++i) {
      const T3DTriangle* t = list->Triangles(i);
      v += (t->Vertex1 - Origin) * ((t->Vertex2 - Origin) / (t->Vertex3 - Origin));
    }
  }
  return v / 6;
}

inline double MeshesVolume(const std::vector<TTriMesh*>& meshes) {
  double v = 0;
  for (const TTriMesh* m : meshes)
    v += MeshVolume(m);
  return v;
}

// Empty when the triangles of the meshes (in global coordinates), welded
// within Tolerance, use every edge exactly twice and in opposite directions;
// otherwise a description of the first faults.
inline std::string ClosedSurfaceFault(const std::vector<TTriMesh*>& meshes, double Tolerance = 0.001) {
  std::vector<TVector3d> reps;
  std::unordered_map<uint64_t, std::vector<int32_t>> grid;
  const double cell = 10 * Tolerance;
  const auto cellOf = [&](double v) { return static_cast<int64_t>(std::floor(v / cell)); };
  const auto key = [](int64_t x, int64_t y, int64_t z) {
    return (static_cast<uint64_t>(x & 0x1FFFFF) << 42) | (static_cast<uint64_t>(y & 0x1FFFFF) << 21) |
           static_cast<uint64_t>(z & 0x1FFFFF);
  };
  const auto weld = [&](const TVector3d& p) {
    for (int64_t x = cellOf(p.x) - 1; x <= cellOf(p.x) + 1; ++x)
      for (int64_t y = cellOf(p.y) - 1; y <= cellOf(p.y) + 1; ++y)
        for (int64_t z = cellOf(p.z) - 1; z <= cellOf(p.z) + 1; ++z) {
          auto it = grid.find(key(x, y, z));
          if (it == grid.end()) continue;
          for (int32_t id : it->second)
            if (VectorDistance(reps[id], p) < Tolerance) return id;
        }
    const auto id = static_cast<int32_t>(reps.size());
    reps.push_back(p);
    grid[key(cellOf(p.x), cellOf(p.y), cellOf(p.z))].push_back(id);
    return id;
  };
  std::map<std::pair<int32_t, int32_t>, int> directed;
  int triangles = 0;
  for (TTriMesh* mesh : meshes) {
    const TMatrix4 mt = mesh->GlobalMatrix();
    for (int32_t l = 0; l < mesh->TriListsCount(); ++l) {
      const TTriangleList* list = mesh->TriLists(l);
      for (int32_t i = 0; i < list->Count(); ++i) {
        const T3DTriangle* t = list->Triangles(i);
        const int32_t a = weld(VectorTransform(t->Vertex1, mt));
        const int32_t b = weld(VectorTransform(t->Vertex2, mt));
        const int32_t c = weld(VectorTransform(t->Vertex3, mt));
        ++triangles;
        if (a == b || b == c || c == a) continue; // collapsed by the weld
        ++directed[{a, b}];
        ++directed[{b, c}];
        ++directed[{c, a}];
      }
    }
  }
  std::ostringstream out;
  int faults = 0;
  for (const auto& [edge, count] : directed) {
    auto back = directed.find({edge.second, edge.first});
    const int opposite = back == directed.end() ? 0 : back->second;
    if (count != 1 || opposite != 1) {
      if (++faults <= 5) {
        const TVector3d& p = reps[edge.first];
        const TVector3d& q = reps[edge.second];
        out << "edge (" << p.x << ", " << p.y << ", " << p.z << ")-(" << q.x << ", " << q.y << ", " << q.z << ") used "
            << count << " times, backwards " << opposite << "; ";
      }
    }
  }
  if (triangles == 0) return "";
  if (faults) out << faults << " faulty edges of " << directed.size();
  return out.str();
}

// ---- Closed meshes at any scale ----

// The corners (three per triangle) of the "v x y z" and "f a b c" records
// of a mesh file; empty when it cannot be read.
inline std::vector<TVector3d> ReadMeshFile(const std::string& path) {
  std::ifstream in(path);
  std::vector<TVector3d> v, out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind;
    s >> kind;
    if (kind == "v") {
      TVector3d p;
      s >> p.x >> p.y >> p.z;
      v.push_back(p);
    } else if (kind == "f") {
      int a = 0, b = 0, c = 0;
      s >> a >> b >> c;
      for (int k : {a, b, c})
        out.push_back(v.at(static_cast<size_t>(k - 1)));
    }
  }
  return out;
}

// The corners of a mesh's triangles in global coordinates.
inline std::vector<TVector3d> MeshCorners(TTriMesh* mesh) {
  std::vector<TVector3d> out;
  const TMatrix4 mt = mesh->GlobalMatrix();
  for (int32_t l = 0; l < mesh->TriListsCount(); ++l)
    for (int32_t i = 0; i < mesh->TriLists(l)->Count(); ++i) {
      const T3DTriangle* t = mesh->TriLists(l)->Triangles(i);
      for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3})
        out.push_back(VectorTransform(*v, mt));
    }
  return out;
}

// The corners scaled about their box's centre so that its largest side is
// E, and turned a little about z so that no face stays parallel to the
// tools' faces.
inline std::vector<TVector3d> ScaledCorners(const std::vector<TVector3d>& corners, double E) {
  if (corners.empty()) return {};
  TVector3d lo = corners.front(), hi = lo;
  for (const TVector3d& p : corners) {
    lo = VectorMin(lo, p);
    hi = VectorMax(hi, p);
  }
  const TVector3d size = hi - lo;
  const double k = E / std::max({size.x, size.y, size.z});
  const TVector3d c = (lo + hi) * 0.5;
  const double a = 0.137, ca = std::cos(a), sa = std::sin(a);
  std::vector<TVector3d> out;
  out.reserve(corners.size());
  for (const TVector3d& p : corners) {
    const TVector3d q = (p - c) * k;
    out.push_back({ca * q.x - sa * q.y, sa * q.x + ca * q.y, q.z});
  }
  return out;
}

// A body of the given triangles (flat normals, every side an edge).
inline TSolidBody* BodyOfCorners(T3DObjectList* owner, const std::vector<TVector3d>& corners) {
  TSolidBody* body = TSolidBody::CreateOwned(owner);
  TTriangleList* list = TTriangleList::Create(body, nullptr);
  list->SetCapacity(static_cast<int32_t>(corners.size() / 3));
  for (size_t i = 0; i + 2 < corners.size(); i += 3)
    AddTri(list, corners[i], corners[i + 1], corners[i + 2]);
  return body;
}

// The tools cut out of a mesh whose box is [lo, hi]: a box cutting off the
// corner at the minimum through the whole height, a 32-sided cylinder
// drilled through along z, and the same cylinder ending at 0.57 of the
// height.
enum TMeshTool { mtBox = 0, mtThroughCylinder = 1, mtBlindCylinder = 2 };

inline void AddMeshTool(TTriMesh* body, TMeshTool tool, const TVector3d& lo, const TVector3d& hi) {
  const TVector3d size = hi - lo;
  const double m = 0.1 * std::max({size.x, size.y, size.z});
  const double cx = lo.x + 0.31 * size.x, cy = lo.y + 0.46 * size.y;
  const double r = 0.17 * std::min(size.x, size.y);
  switch (tool) {
  case mtBox: AddBox(body, lo - m, {lo.x + 0.43 * size.x, lo.y + 0.39 * size.y, hi.z + m}); break;
  case mtThroughCylinder: AddCylinder(body, cx, cy, r, lo.z - m, hi.z + m, 32); break;
  case mtBlindCylinder: AddCylinder(body, cx, cy, r, lo.z - m, lo.z + 0.57 * size.z, 32); break;
  }
}

} // namespace orv::test
