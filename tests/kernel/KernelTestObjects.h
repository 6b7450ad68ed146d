// Small object classes for the kernel tests: a box with real geometry (and a
// ray test against it), a list that counts its gabarit computations, and a
// renderer that records what objects ask of it.
#pragma once

#include <algorithm>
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

// Records the calls that drawing makes on a renderer inside a frame.
class TRecordingRenderer : public TRenderer {
public:
  explicit TRecordingRenderer(bool rendering = true) { FRendering = rendering; }
  std::vector<std::string> Calls;
  int Redraws = 0;

  void RequestRedraw() override { ++Redraws; }
  void DrawLines(const TVectorList& lines) override {
    Calls.push_back("lines " + std::to_string(lines.Count()));
    LastLines = lines;
  }
  void DrawLines(const TVector2fList& lines) override { Calls.push_back("lines2d"); }
  void DrawTriangles(const TTriangleList& triangles) override {
    Calls.push_back("triangles " + std::to_string(triangles.Count()));
  }
  void DrawMesh(const TTriMesh* mesh) override { Calls.push_back("mesh " + mesh->Name()); }
  void SetMaterial(TMaterial* mt) override { Calls.push_back("material " + (mt ? mt->MaterialName() : "-")); }
  // The points handed to the last DrawLines of 3D points.
  TVectorList LastLines;
  void SetViewDir(const TVector3d& dir) { FViewDir = dir; }
  void SetColor(TColor color, double trasparency) override {
    Calls.push_back("draw " + std::to_string(color) + " state " + std::to_string(State()));
  }
  void PushMatrix(const TMatrix4& matrix) override { Calls.push_back("push matrix"); }
  void PopMatrix() override { Calls.push_back("pop matrix"); }
  void PushObjectColor(TColor color) override { Calls.push_back("push color " + std::to_string(color)); }
  void PopObjectColor() override { Calls.push_back("pop color"); }
};

} // namespace orv::test
