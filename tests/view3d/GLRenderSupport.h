// Support of the render tests: an off-screen scene (OSMesa context, a host
// with a background, the OpenGL renderer and a designer of the same size),
// boxes with visible outer edges, a hole-carrying stand-in for fasteners,
// a synthetic image reader and pixel counting.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "kernel/Kernel3D.h"
#include "platform/gl/OSMesaContext.h"
#include "view3d/OpenGLRender.h"

namespace orv::test {

class TTestHost : public IGLRenderHost {
public:
  void Invalidate() override { ++Invalidates; }
  void Repaint() override { ++Repaints; }
  bool HandleAllocated() const override { return Handle; }
  TGLBackground* Background() const override { return Bg.get(); }
  int Invalidates = 0;
  int Repaints = 0;
  bool Handle = false;
  std::unique_ptr<TGLBackground> Bg;
};

// Holes given by the test, in the object's coordinates.
class TTestHoleCarrier : public TObject3D, public IHoleCarrier {
  ORV_OBJECT3D_CLASS(TTestHoleCarrier)

public:
  std::vector<THoleAxis> Holes;
  void GetHoleAxes(std::vector<THoleAxis>& holes) const override { holes = Holes; }
  // No extent of its own: the views fit the bodies around it.
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override { return false; }

protected:
  explicit TTestHoleCarrier(const TObject3DInit& init) : TObject3D(init) {}
};
inline const TObject3DClass TTestHoleCarrier::ClassInfo{"TTestHoleCarrier", &TObject3D::ClassInfo,
                                                        &TObject3DClass::New<TTestHoleCarrier>};

// Throws from its drawing while Fail is set (after asking for a
// transparent colour, so that depth writes are off when it throws).
class TFailingObject : public TObject3D {
  ORV_OBJECT3D_CLASS(TFailingObject)

public:
  bool Fail = true;
  int Draws = 0;
  void DoDraw(TRenderer* rd) override {
    ++Draws;
    if (!Fail) return;
    rd->SetColor(0x00FF00, 0.5);
    throw EConvertError("broken object");
  }

protected:
  explicit TFailingObject(const TObject3DInit& init) : TObject3D(init) {}
};
inline const TObject3DClass TFailingObject::ClassInfo{"TFailingObject", &TObject3D::ClassInfo,
                                                      &TObject3DClass::New<TFailingObject>};

// The box min..max as 12 triangles with outward normals, its face edges
// visible and its triangle list outlined when asked.
inline TSolidBody* AddEdgedBox(T3DObjectList* owner, const TVector3d& min, const TVector3d& max) {
  TSolidBody* body = TSolidBody::CreateOwned(owner);
  auto corner = [&](int i) { return TVector3d{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z}; };
  static constexpr int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : Faces) {
    T3DTriangle* a = body->AddTriangle();
    a->Vertex1 = corner(f[0]);
    a->Vertex2 = corner(f[1]);
    a->Vertex3 = corner(f[2]);
    a->CalcNormal();
    a->ApplyNormal(a->Normal);
    a->Edge12 = a->Edge23 = true;
    T3DTriangle* b = body->AddTriangle();
    b->Vertex1 = corner(f[0]);
    b->Vertex2 = corner(f[2]);
    b->Vertex3 = corner(f[3]);
    b->CalcNormal();
    b->ApplyNormal(b->Normal);
    b->Edge23 = b->Edge31 = true;
  }
  body->GetTriList(0)->SetAdvBoundary(true);
  body->SizeChanged();
  return body;
}

// Pictures named "<w>x<h>[...]" (any folder, any extension): a horizontal
// grey ramp, blue in the bottom-right pixel; every other name is unreadable.
inline bool SyntheticImage(const std::string& fileName, TGLBitmap& bm) {
  const std::string name = fileName.substr(fileName.find_last_of('/') + 1);
  int w = 0, h = 0;
  if (std::sscanf(name.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return false;
  bm.Width = w;
  bm.Height = h;
  bm.Pixels.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &bm.Pixels[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = p[1] = p[2] = static_cast<uint8_t>(w > 1 ? x * 255 / (w - 1) : 0);
    }
  uint8_t* last = &bm.Pixels[bm.Pixels.size() - 3];
  last[0] = last[1] = 0;
  last[2] = 255;
  return true;
}

class TGLScene {
public:
  TGLScene(int32_t width, int32_t height) : Ctx(width, height), Render(&Host), DS(&Render) {
    Host.Bg = std::make_unique<TGLBackground>(&Render);
    DS.SetWindowSize(width, height);
    Render.SetDefaultOptions();
  }
  ~TGLScene() {
    Ctx.MakeCurrent();
    Render.RCDeleting();
  }
  TViewport3D* View() { return DS.ActiveViewport(); }
  TCamera3D* Camera() { return View()->Camera(); }
  // A view along -Z (x right, y up) fitting the model.
  void FrontView() {
    Camera()->SetAngleX(0);
    Camera()->SetAngleY(0);
    DS.ViewAll(20, false);
  }
  // A view from the upper right front, fitting the model.
  void ObliqueView() {
    Camera()->SetAngleX(25);
    Camera()->SetAngleY(-35);
    DS.ViewAll(20, false);
  }
  bool Paint(TModelDrawMode mode, bool boundary = false, bool axes = false, double offset = 0) {
    View()->SetDrawMode(mode);
    const bool done = Render.PaintViewport(View(), boundary, axes, offset);
    return done;
  }
  // Pixels (y from the top) of exactly this colour.
  int Count(TColor color) const {
    int n = 0;
    for (int32_t y = 0; y < Ctx.Height(); ++y)
      for (int32_t x = 0; x < Ctx.Width(); ++x)
        if (Color(x, y) == color) ++n;
    return n;
  }
  int CountIf(const std::function<bool(TColor)>& pred) const {
    int n = 0;
    for (int32_t y = 0; y < Ctx.Height(); ++y)
      for (int32_t x = 0; x < Ctx.Width(); ++x)
        if (pred(Color(x, y))) ++n;
    return n;
  }
  TColor Color(int32_t x, int32_t y) const { return Ctx.Pixel(x, y) & 0xFFFFFF; }
  void Save(const std::string& name) const {
    Ctx.SavePNG(std::string(ORV_TEST_OUTPUT_DIR) + "/render/" + name + ".png");
  }

  TOSMesaContext Ctx;
  TTestHost Host;
  TGLRenderer Render;
  TDesigner3D DS;
};

inline int Channel(TColor c, int i) {
  return (c >> (8 * i)) & 0xFF;
}

} // namespace orv::test
