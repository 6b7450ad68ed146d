// Boxes as triangle meshes for the collision tests, placed in global
// coordinates of their owner.
#pragma once

#include "kernel/Kernel3D.h"

namespace orv::quelvin::test {

// Fills the mesh with the 12 triangles of the box lo..hi (its own
// coordinates).
inline void FillBox(TTriMesh* mesh, const TVector3d& lo, const TVector3d& hi) {
  auto corner = [&](int i) { return TVector3d{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
  static constexpr int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : Faces)
    for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      T3DTriangle* t = mesh->AddTriangle();
      t->Vertex1 = corner(tri[0]);
      t->Vertex2 = corner(tri[1]);
      t->Vertex3 = corner(tri[2]);
      t->CalcNormal();
    }
  mesh->SizeChanged();
}

template <class T = TTriMesh> T* AddBox(T3DObjectList* owner, const TVector3d& lo, const TVector3d& hi) {
  T* mesh = T::CreateOwned(owner);
  FillBox(mesh, lo, hi);
  return mesh;
}

} // namespace orv::quelvin::test
