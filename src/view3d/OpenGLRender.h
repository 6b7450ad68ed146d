// OpenGLRender: TGLRenderer, the kernel's renderer in OpenGL (fixed-function
// pipeline of a compatibility context). It draws one viewport of the
// designer's model in one of the five draw modes (see DrawScene), applies
// materials with the selection and highlight tints, sets up the lights,
// draws the hole axes of hole-carrying objects and outlines one line width
// wide around bodies, and binds textures from the shared texture cache.
// It never makes a context: every call happens while its host (the view
// control) has made its context current. Every OpenGL call of the 3D view
// stays in this unit and in its texture and background units.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Kernel3D.h"
#include "view3d/OpenGLRender.Background.h"
#include "view3d/OpenGLRender.Textures.h"

namespace orv {

// What the renderer needs of the view that owns it.
class IGLRenderHost {
public:
  virtual ~IGLRenderHost() = default;
  // A paint later (the window's invalidation).
  virtual void Invalidate() = 0;
  // A paint now.
  virtual void Repaint() = 0;
  // Whether the window exists.
  virtual bool HandleAllocated() const = 0;
  // The background of the view (nil when none).
  virtual TGLBackground* Background() const = 0;
};

class TGLRenderer : public TRenderer {
public:
  explicit TGLRenderer(IGLRenderHost* host);
  ~TGLRenderer() override;

  void BeginRender(TViewport3D* view) override;
  void EndRender() override;
  void RequestRedraw() override;
  void Update() override;
  void SetLineWidth(double value) override;
  std::unique_ptr<TCustomTexture> AddTexture(const std::string& fileName, bool tile) override;
  void DrawLines(const TVectorList& lines) override;
  void DrawPoint(const TVector3d& point, double size) override;
  void DrawLines(const TVector2fList& lines) override;
  void DrawTriangles(const TTriangleList& triangles) override;
  void DrawMesh(const TTriMesh* mesh) override;
  void SetMaterial(TMaterial* mt) override;
  using TRenderer::SetColor;
  void SetColor(TColor color, double trasparency) override;
  bool GetTextureData(TMaterial* mt, int32_t& width, int32_t& height, std::vector<uint8_t>& data) override;
  void PushMatrix(const TMatrix4& matrix) override;
  void PopMatrix() override;
  void PushObjectColor(TColor color) override;
  void PopObjectColor() override;

  // Draws the current viewport (after BeginRender). Boundary asks for body
  // outlines, drawAxes for hole axes overhanging by axesOffset millimetres.
  void DrawScene(bool boundary, bool drawAxes, double axesOffset);
  // One whole frame of the viewport, as the view's paint does it: GL
  // viewport and scissor, BeginRender, background, lights, camera matrices,
  // DrawScene, EndRender. An exception of the drawing is caught and written
  // to the kernel's debug log (once while the same failure repeats); the
  // answer is false then, and the next frame draws normally.
  bool PaintViewport(TViewport3D* view, bool boundary = false, bool drawAxes = false, double axesOffset = 0);

  void ApplyLighting(TLightSourceList* lights);
  void SetupLight(TLightSource* source, uint32_t light);
  void SetupDefaultLight();
  // One-time state after a context was made.
  void SetDefaultOptions();
  void ResetColors();
  void DrawSelectedMaterialEdges();
  void DrawAxesForHoles(double offset);
  void DrawBoundariesStencil(TColor color, bool depthTest);
  void DrawShiftedBody(TTriangleList* list, double dx, double dy);

  // Hooks of the host around the life of a context: RCDeleting unloads the
  // cached textures (their GL names die with the context).
  void RCCreated() {}
  void RCDeleting();

  const std::string& DefaultTexture() const { return FTextures->DefaultTexture(); }
  void SetDefaultTexture(const std::string& value) { FTextures->SetDefaultTexture(value); }
  TGLTextureCache* Textures() const { return FTextures; }
  IGLRenderHost* Host() const { return FControl; }
  bool NeedDraw() const { return FNeedDraw; }
  // The host painted.
  void Painted() { FNeedDraw = false; }
  // Texture binds since the renderer was made.
  int64_t BindCount() const { return FBindCount; }
  const std::vector<TTriangleList*>& BoundaryList() const { return FBoundaryList; }
  // The text logged for the last failed frame (empty after a good one).
  const std::string& LastFailure() const { return FLastFailure; }

private:
  void SetTextureEnabled(bool value);
  void SetCurrentColor(TColor color, double alpha = 1);
  void RestoreDepthMask();
  void SelectionTail();
  void FillState();
  void LineState(bool alpha);
  void DepthOnlyState();
  void CollectBoundary(TTriangleList* list);

  IGLRenderHost* FControl;
  bool FOwnsTextures = false;
  TGLTextureCache* FTextures;
  bool FNeedDraw = false;
  uint32_t FActiveTexture = 0;
  bool FRestoreDepthMask = false;
  std::vector<TTriangleList*> FBoundaryList;
  bool FAddToBoundary = false;
  bool FGL_Texture = false;
  uint32_t FBodyList = 0;
  int64_t FBindCount = 0;
  std::string FLastFailure;
  // The arrays of the last draw call, kept so that they grow only once.
  std::vector<double> FVertices;
  std::vector<double> FNormals;
  std::vector<float> FTexCoords;
};

} // namespace orv
