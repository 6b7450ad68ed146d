// Small object classes for the kernel tests: a box with real geometry (and a
// ray test against it), a list that counts its gabarit computations, a solid
// box made of triangles, an anchor that notes what it was given, and a
// renderer that records what objects ask of it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/Kernel3D.h"

namespace orv::test {

// An axis-aligned box from (0, 0, 0) to Size in object coordinates.
class TTestBox : public TObject3D {
  ORV_OBJECT3D_CLASS(TTestBox)

public:
  void SetSize(const TVector3d& size) {
    FSize = size;
    SizeChanged();
  }
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override {
    min = ZeroVector;
    max = FSize;
    TransformGabarits(min, max, mt);
    return true;
  }
  // The nearest crossing of the ray with the box (slab test).
  void RayIntersect(TRayInfo* ray) override {
    ray->Push(this);
    if (ray->CanIntersect(this)) {
      double t0 = 0, t1 = ray->Distance();
      bool hit = true;
      for (int i = 0; i < 3 && hit; ++i) {
        const double p = ray->Position()[i], d = ray->Direction()[i];
        if (std::fabs(d) < 1e-12) {
          hit = p >= 0 && p <= FSize[i];
          continue;
        }
        double a = (0 - p) / d, b = (FSize[i] - p) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        hit = t0 <= t1;
      }
      if (hit && t0 > 0 && t0 < ray->Distance()) {
        ray->SetDistance(t0);
        ray->SetIntersected(true);
        ray->SetObject3D(this);
      }
    }
    ray->Pop();
  }
  // Hands the draw colour to the renderer (the recording renderer notes it
  // with the renderer's state).
  void DoDraw(TRenderer* rd) override { rd->SetColor(DrawColor()); }
  // How often the draw order asked for the box's depth.
  int ZOrderCount = 0;
  void UpdateZOrder(const TMatrix4& mt) override {
    ++ZOrderCount;
    TObject3D::UpdateZOrder(mt);
  }
  int BuildCount = 0;
  void Build() override {
    ++BuildCount;
    TObject3D::Build();
  }

protected:
  explicit TTestBox(const TObject3DInit& init) : TObject3D(init) {}

private:
  TVector3d FSize{1, 1, 1};
};
inline const TObject3DClass TTestBox::ClassInfo{"TTestBox", &TObject3D::ClassInfo, &TObject3DClass::New<TTestBox>};

// A list that counts how often its cached gabarit is computed.
class TCountingList : public T3DObjectList {
  ORV_OBJECT3D_CLASS(TCountingList)

public:
  mutable int SurroundCount = 0;
  bool CalculateSurroundGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override {
    ++SurroundCount;
    return T3DObjectList::CalculateSurroundGabarits(min, max, mt);
  }

protected:
  explicit TCountingList(const TObject3DInit& init) : T3DObjectList(init) {}
};
inline const TObject3DClass TCountingList::ClassInfo{"TCountingList", &T3DObjectList::ClassInfo,
                                                     &TObject3DClass::New<TCountingList>};

// A solid body: the box min..max as 12 triangles with outward normals.
inline TSolidBody* AddBoxBody(T3DObjectList* owner, const TVector3d& min, const TVector3d& max) {
  TSolidBody* body = TSolidBody::CreateOwned(owner);
  auto corner = [&](int i) { return TVector3d{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z}; };
  // Each face as four corners, counter-clockwise seen from outside.
  static constexpr int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : Faces) {
    for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      T3DTriangle* t = body->AddTriangle();
      t->Vertex1 = corner(tri[0]);
      t->Vertex2 = corner(tri[1]);
      t->Vertex3 = corner(tri[2]);
      t->CalcNormal();
    }
  }
  body->SizeChanged();
  return body;
}

// Notes the object and clone a snapped point was tied to.
class TTestAnchor : public IBindingAnchor {
public:
  void Clear() override {
    Obj = nullptr;
    Clone = nullptr;
    ++Clears;
  }
  void SetObj(TObject3D* obj) override { Obj = obj; }
  void SetClone(T3DObjectClone* clone) override { Clone = clone; }
  TObject3D* Obj = nullptr;
  T3DObjectClone* Clone = nullptr;
  int Clears = 0;
};

// Records the calls that drawing makes on a renderer inside a frame. It
// keeps the placement that PushMatrix builds up, so that the 2D lines
// (stroke-font text) are also noted as points in model space.
class TRecordingRenderer : public TRenderer {
public:
  explicit TRecordingRenderer(bool rendering = true) { FRendering = rendering; }
  std::vector<std::string> Calls;
  int Redraws = 0;
  // Frames begun and ended.
  int Frames = 0;
  int FramesEnded = 0;
  // The points of every DrawLines of 2D points, in the placement of the call.
  TVectorList Lines2D;
  // Pushed placements not yet popped.
  int MatrixDepth() const { return static_cast<int>(FPlacement.size()) - 1; }

  void BeginRender(TViewport3D* view) override {
    ++Frames;
    TRenderer::BeginRender(view);
  }
  void EndRender() override {
    ++FramesEnded;
    TRenderer::EndRender();
  }

  void RequestRedraw() override { ++Redraws; }
  void DrawLines(const TVectorList& lines) override {
    Calls.push_back("lines " + std::to_string(lines.Count()));
    LastLines = lines;
  }
  void DrawLines(const TVector2fList& lines) override {
    Calls.push_back("lines2d");
    for (int32_t i = 0; i < lines.Count(); ++i) {
      const TVector2f p = lines.GetItem(i);
      Lines2D.Add(VectorTransform(TVector3d{p.x, p.y, 0}, FPlacement.back()));
    }
  }
  void DrawTriangles(const TTriangleList& triangles) override {
    Calls.push_back("triangles " + std::to_string(triangles.Count()));
  }
  void DrawMesh(const TTriMesh* mesh) override { Calls.push_back("mesh " + mesh->Name()); }
  void DrawPoint(const TVector3d& point, double size) override {
    Calls.push_back("point " + std::to_string(static_cast<int>(size)));
    LastPoint = point;
  }
  TVector3d LastPoint{};
  void SetMaterial(TMaterial* mt) override { Calls.push_back("material " + (mt ? mt->MaterialName() : "-")); }
  // The points handed to the last DrawLines of 3D points.
  TVectorList LastLines;
  void SetViewDir(const TVector3d& dir) { FViewDir = dir; }
  void SetViewPos(const TVector3d& pos) { FViewPos = pos; }
  void SetColor(TColor color, double trasparency) override {
    Calls.push_back("draw " + std::to_string(color) + " state " + std::to_string(State()));
  }
  void PushMatrix(const TMatrix4& matrix) override {
    Calls.push_back("push matrix");
    FPlacement.push_back(MatrixMultiply(FPlacement.back(), matrix));
  }
  void PopMatrix() override {
    Calls.push_back("pop matrix");
    if (FPlacement.size() > 1) FPlacement.pop_back();
  }
  void PushObjectColor(TColor color) override { Calls.push_back("push color " + std::to_string(color)); }
  void PopObjectColor() override { Calls.push_back("pop color"); }

private:
  std::vector<TMatrix4> FPlacement{IdentityMatrix};
};

} // namespace orv::test
