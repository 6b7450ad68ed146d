// OpenGLRender: TGLRenderer, the kernel's renderer in OpenGL (fixed-function
// pipeline of a compatibility context). It draws one viewport of the
// designer's model in one of the five draw modes (see DrawScene), applies
// materials with the selection and highlight tints, sets up the lights,
// draws the hole axes of hole-carrying objects and outlines one line width
// wide around bodies, and binds textures from the shared texture cache.
// It never makes a context: every call happens while its host (the view
// control) has made its context current. Every OpenGL call of the 3D view
// stays in this unit and in its texture, buffer and background units.
//
// The bodies' triangles and edges are kept between frames (see
// OpenGLRender.Buffers.h) and, while the model, the temporary area, the
// selection or the highlighted objects are drawn, gathered: the edges of
// consecutive bodies go into one call until anything else is drawn or
// changed (a colour, a line width, a material, another primitive), so the
// lines come in the same order and style; opaque triangles go into one call
// per material and selection state until anything else is drawn (the depth
// test decides what is seen of them whatever their order), and a
// transparent list first draws what was gathered and is then drawn in its
// turn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Kernel3D.h"
#include "view3d/OpenGLRender.Background.h"
#include "view3d/OpenGLRender.Buffers.h"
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
  // The model, the temporary area, the selection and the highlighted
  // objects as the base draws them, with the bodies' triangles and edges
  // gathered into as few calls as the draw order allows (see DrawMesh).
  void DrawModel() override;
  void DrawTempArea() override;
  void DrawSelection() override;
  void DrawHighlighted() override;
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
  // Array draw calls and glBegin batches since the last BeginRender.
  int64_t DrawCalls() const { return FDrawCalls; }
  // The bodies' geometry kept between frames.
  TGLBufferCache& Buffers() { return FBuffers; }
  // Lines or triangles of the kept arrays drawn before the work is handed
  // on to the driver (TGLBufferCache::HandOn): a larger array is drawn in
  // parts of this many, each handed on as it is drawn, smaller ones are
  // handed on together once they make a part, so that a rasteriser working
  // beside the renderer starts on a frame's first lines while the rest are
  // still prepared. 0: never in parts.
  int32_t PartPrimitives() const { return FPartPrimitives; }
  void SetPartPrimitives(int32_t value) { FPartPrimitives = value; }
  // Whether surfaces without a specular part (a material of zero
  // brightness) are lit with the plain light model: one colour per vertex
  // and the viewer at infinity instead of the separate specular colour and
  // the local viewer SetDefaultOptions chooses. Both models give such a
  // surface the same colour, the plain one at less cost per vertex and
  // fragment; surfaces with a specular part always get the chosen model.
  // On by default; off keeps the chosen model for everything.
  bool PlainLightModel() const { return FPlainLightModel; }
  void SetPlainLightModel(bool value) { FPlainLightModel = value; }

private:
  void SetTextureEnabled(bool value);
  void SetCurrentColor(TColor color, double alpha = 1);
  void RestoreDepthMask();
  void SelectionTail();
  void FillState();
  void LineState(bool alpha);
  void DepthOnlyState();
  void CollectBoundary(TTriangleList* list);
  // The light model for what is drawn next: the one SetDefaultOptions
  // chose when specular is true, else the plain one (see PlainLightModel).
  // Nothing before SetDefaultOptions ran.
  void SpecularLightModel(bool specular);
  // SetMaterial for the given selection state.
  void ApplyMaterial(TMaterial* mt, TRenderObjectState state);
  // A material whose triangles may be drawn out of turn: opaque, so that
  // the depth test alone decides what is seen.
  static bool Opaque(const TMaterial* mt);
  // Runs fn with the bodies' calls gathered; what is gathered is drawn
  // before any other drawing of the renderer and at the end.
  template <class F> void Gathered(const F& fn);
  // Draws what was gathered; false when nothing was.
  bool FlushGathered();
  void DrawEdgeArray(const TGLArrays& arrays);
  void DrawFillArray(const TGLArrays& arrays);
  // glDrawElements over the bound arrays, in parts (see PartPrimitives).
  void DrawElements(uint32_t mode, size_t perPrimitive, const TGLIndexBuffer& indices);
  // The placement of the object being drawn, relative to where gathering
  // began (the identity outside).
  const TMatrix4& CurrentPlacement() const { return FPlacements.back(); }
  bool CurrentIsIdentity() const { return FIdentities.back(); }

  IGLRenderHost* FControl;
  bool FOwnsTextures = false;
  TGLTextureCache* FTextures;
  bool FNeedDraw = false;
  uint32_t FActiveTexture = 0;
  bool FRestoreDepthMask = false;
  std::vector<TTriangleList*> FBoundaryList;
  bool FAddToBoundary = false;
  bool FGL_Texture = false;
  int64_t FBindCount = 0;
  std::string FLastFailure;
  // The arrays of the last draw call, kept so that they grow only once.
  std::vector<double> FVertices;
  std::vector<double> FNormals;
  std::vector<float> FTexCoords;

  // Gathering of the bodies' calls. The edges of consecutive bodies share
  // one call while nothing else is drawn or changed between them (so the
  // draw order stays); opaque triangles share one call per material and
  // selection state until anything else is drawn.
  struct TFillGroup {
    TMaterial* Material = nullptr;
    TRenderObjectState State = rosNormal;
    bool Textured = false;
    TMatrix4 TextureMatrix;
    std::vector<TGLRunPart> Parts;
  };
  TGLBufferCache FBuffers;
  int32_t FGathering = 0;
  TMatrix4 FGatherBase;
  std::vector<TMatrix4> FPlacements{IdentityMatrix};
  std::vector<bool> FIdentities{true};
  std::vector<TGLRunPart> FEdgeRun;
  std::vector<TFillGroup> FFillGroups;
  size_t FFillGroupsUsed = 0;
  // What the last gathered list leaves behind when drawn in turn.
  TMatrix4 FLastGatheredTexture = IdentityMatrix;
  TVector3d FLastGatheredNormal;
  TVector2f FLastGatheredTexCoord;
  int64_t FDrawCalls = 0;
  int32_t FPartPrimitives = 32768;
  bool FPlainLightModel = true;
  // SetDefaultOptions chose the separate specular colour (OpenGL 1.2) and
  // the local viewer; whether that model is the one set now.
  bool FDefaultLightModel = false;
  bool FSeparateSpecular = false;
  bool FSpecularModelSet = true;
  // Lines and triangles drawn since the work was last handed on.
  int64_t FNotHandedOn = 0;
};

} // namespace orv
