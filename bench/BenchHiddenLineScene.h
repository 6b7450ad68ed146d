// The scene of the hidden-line benchmarks: n boxes standing in a square
// grid on the floor, each a mesh of 12 triangles with its 12 box edges
// flagged once, loaded into a hidden-line model under one view.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "drawgen/HiddenLineRemoval.h"
#include "kernel/Kernel3D.h"

namespace orv::benchhl {

struct TBoxScene {
  TDesigner3D DS;
  std::vector<TTriMesh*> Boxes;

  // Boxes of size x size x size, Spacing apart (Spacing = Size: touching).
  TBoxScene(int Count, double Size, double Spacing) {
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(Count))));
    for (int i = 0; i < Count; ++i) {
      TTriMesh* mesh = TTriMesh::CreateOwned(DS.Model());
      mesh->SetPosition({(i % cols) * Spacing, 0, (i / cols) * Spacing});
      AddBox(mesh, Size);
      Boxes.push_back(mesh);
    }
  }

  // The faces wound inwards: a face whose outside looks at the viewer
  // (towards smaller view z) has a normal with a positive z.
  static void AddBox(TTriMesh* mesh, double s) {
    const TVector3d v[8] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
    // Each face as a quad in outward counter-clockwise order.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    TTriangleList* list = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
    std::set<std::pair<int, int>> flagged;
    auto flag = [&](int a, int b) { return flagged.insert({std::min(a, b), std::max(a, b)}).second; };
    for (const auto& f : faces) {
      // Reversed quad: the winding points inwards.
      const int q[4] = {f[3], f[2], f[1], f[0]};
      for (int t = 0; t < 2; ++t) {
        const int a = q[0], b = q[t + 1], c = q[t + 2];
        T3DTriangle* tri = list->Add();
        tri->Vertex1 = v[a];
        tri->Vertex2 = v[b];
        tri->Vertex3 = v[c];
        // The quad's sides are box edges; the diagonal a-c (t = 0) or a-b
        // (t = 1) is not.
        tri->Edge12 = t == 0 && flag(a, b);
        tri->Edge23 = flag(b, c);
        tri->Edge31 = t == 1 && flag(c, a);
      }
    }
  }

  void Load(THLModel& model) const {
    for (TTriMesh* mesh : Boxes)
      model.AddObject(mesh);
  }
};

// The view of the benchmarks: turned by AngleY, then tilted by AngleX
// (degrees).
inline TMatrix4 ViewMatrix(double AngleX, double AngleY) {
  const double d = std::numbers::pi / 180;
  return MatrixMultiply(CreateRotationMatrixX(AngleX * d), CreateRotationMatrixY(AngleY * d));
}

inline double Length2D(const THLLine& s) {
  return std::hypot(s.Pos2.x - s.Pos1.x, s.Pos2.y - s.Pos1.y);
}

} // namespace orv::benchhl
