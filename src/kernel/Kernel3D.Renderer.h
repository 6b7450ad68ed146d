// Kernel3D: TRenderer, the abstract drawing back end of the kernel. Model
// objects draw only through it: they hand it their geometry and colours,
// push their selection state on its state stack and put their placement on
// its matrix stack. The OpenGL renderer implements the primitives; a
// designer without a view makes a TNullRenderer, which draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Geometry3D.h"
#include "geometry/VectorListsLib.h"
#include "kernel/Kernel3D.Font3D.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class TCamera3D;
class TCustomTexture;
class TViewport3D;
enum TModelDrawMode : uint8_t;
class TTriangleList;
class TTriMesh;

enum TRenderObjectState : uint8_t { rosNormal = 0, rosSelected = 1, rosHighlighted = 2 };
// rmLinesFill is the pass of a shaded frame that draws the lines over the
// filled picture: meshes draw nothing in it (DrawMesh hands on no triangle
// and no edge), other objects their lines.
enum TRendererMode : uint8_t { rmLines, rmFill, rmLinesFill };

// A hole as the renderer shows its axis: its placement in the object that
// carries it (origin at the mouth, +Z along the axis into the material),
// its radius and its depth.
struct THoleAxis {
  TMatrix4 Matrix;
  double Radius = 0;
  double Depth = 0;
};

// Implemented by the model objects that carry holes (the fasteners): the
// renderer's hole-axis pass asks them for their holes.
class IHoleCarrier {
public:
  virtual ~IHoleCarrier() = default;
  virtual void GetHoleAxes(std::vector<THoleAxis>& holes) const = 0;
};

class TRenderer {
public:
  // The null material is "~$$$Null$$$", drawn with the colour $0000FF only.
  TRenderer();
  virtual ~TRenderer();
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;

  // ---- Frame ----
  // Prepares a frame for the viewport: its camera and matrices, the
  // designer's colours, the view position and direction and the draw mode.
  // The draw order of the model and of its temporary area is recomputed
  // only when the view turned since the last frame or the model changed
  // (zooming and panning keep it).
  virtual void BeginRender(TViewport3D* view);
  // Ends a frame: the model counts as unchanged again.
  virtual void EndRender();
  // Asks for a later redraw of the view; nothing here.
  virtual void RequestRedraw();
  // Draws the views now; nothing here.
  virtual void Update();
  virtual void SetLineWidth(double value) { FLineWidth = value; }
  // The designer's model draws its children in draw order.
  virtual void DrawModel();
  // The same for the model's temporary area.
  virtual void DrawTempArea();
  // The selected objects in global placement, or corner marks of their
  // boxes when the designer shows the selection as bounding boxes.
  virtual void DrawSelection();
  // The highlighted objects in global placement.
  virtual void DrawHighlighted();

  // ---- Primitives ----
  // A new texture object for a material (owned by the material); an empty
  // one here, an implementation loads the picture.
  virtual std::unique_ptr<TCustomTexture> AddTexture(const std::string& fileName, bool tile);
  // The list as pairs of points, each pair a segment.
  virtual void DrawLines(const TVectorList& lines) = 0;
  // The same for 2D points in the current plane.
  virtual void DrawLines(const TVector2fList& lines) = 0;
  virtual void DrawTriangles(const TTriangleList& triangles) = 0;
  // A dot of the given size in pixels at a point; nothing by default.
  virtual void DrawPoint(const TVector3d& point, double size) {}
  virtual void DrawMesh(const TTriMesh* mesh) = 0;
  virtual void SetMaterial(TMaterial* mt) = 0;
  virtual void SetColor(TColor color, double trasparency) = 0;
  void SetColor(TColor color) { SetColor(color, 0); }
  // The picture of the material's texture; false (none) here.
  virtual bool GetTextureData(TMaterial* mt, int32_t& width, int32_t& height, std::vector<uint8_t>& data);

  // ---- Placement and colour of objects drawn inside a frame ----
  // Multiplies the current placement by the matrix, keeping the previous one.
  virtual void PushMatrix(const TMatrix4& matrix) {}
  virtual void PopMatrix() {}
  // Makes the colour (opaque) the current colour, keeping the previous one.
  virtual void PushObjectColor(TColor color) {}
  virtual void PopObjectColor() {}

  // ---- State stack ----
  // The top of the stack.
  TRenderObjectState State() const { return FSelState.back(); }
  // Pushes and returns the combined state: highlight outranks selection,
  // and rosNormal keeps the enclosing state.
  TRenderObjectState PushState(TRenderObjectState newState);
  void PopState();
  int32_t StateDepth() const { return static_cast<int32_t>(FSelState.size()); }

  void LockUpdate() { ++FLockLevel; }
  void UnLockUpdate() { --FLockLevel; }
  int32_t LockLevel() const { return FLockLevel; }

  // Sets the object's z-order with an all-zero matrix, then draws it in its
  // global placement.
  void DrawObj(TObject3D* obj);

  // ---- Stroke-font text (only while Rendering) ----
  // The text (in the system's 8-bit code page) from pos along x, Size high
  // (a negative size mirrors it vertically), its upright strokes at Angle
  // radians (pi/2: upright).
  void DrawText(const TVector3d& pos, const std::string& text, double size, double angle);
  void DrawText(const std::string& text, double size, double angle) { DrawText(ZeroVector, text, size, angle); }
  void DrawText(double x, double y, const std::string& text, double size, double angle) {
    DrawText(TVector3d{x, y, 0}, text, size, angle);
  }
  // Size times the sum of the advances, plus the slant's overhang of the
  // last letter when that is above 0.
  double TextLength(const std::string& text, double size, double angle) const;

  // ---- Properties ----
  TDesigner3D* DS() const { return FDS; }
  // The camera of the viewport being drawn (set by BeginRender).
  TCamera3D* Camera() const { return FCamera; }
  // The stroke font of texts (owned).
  TFont3D* Font() const { return FFont.get(); }
  TColor LinesColor() const { return FLinesColor; }
  TColor HighlightedColor() const { return FHighlightedColor; }
  TColor SelectionColor() const { return FSelectionColor; }
  TModelDrawMode DrawMode() const { return FDrawMode; }
  // Whether the view turned between the last two frames.
  bool ViewRotated() const { return FViewRotated; }
  void SetDS(TDesigner3D* ds) { FDS = ds; }
  TRendererMode Mode() const { return FMode; }
  void SetMode(TRendererMode value) { FMode = value; }
  double LineWidth() const { return FLineWidth; }
  bool DraftRender() const { return FDraftRender; }
  bool ForceGreyLinesColor() const { return FForceGreyLinesColor; }
  void SetForceGreyLinesColor(bool value) { FForceGreyLinesColor = value; }
  bool DrawNullMaterialAsDefault() const { return FDrawNullMaterialAsDefault; }
  void SetDrawNullMaterialAsDefault(bool value);
  // True while an implementation draws with its graphics library.
  bool Rendering() const { return FRendering; }
  bool ModelChanged() const { return FModelChanged; }
  // Set by the model when something changed; the next frame recomputes the
  // draw order.
  void SetModelChanged() { FModelChanged = true; }
  const TMatrix4& ModelViewMatrix() const { return FModelViewMatrix; }
  const TMatrix4& ProjectionMatrix() const { return FProjectionMatrix; }
  const TMatrix4& TransformMatrix() const { return FTransformMatrix; }
  // The view position and direction of the frame being drawn.
  const TVector3d& ViewPos() const { return FViewPos; }
  const TVector3d& ViewDir() const { return FViewDir; }
  // The material of objects that have none (owned); writing copies the
  // given material into it.
  TMaterial* NullMaterial() const { return FNullMaterial.get(); }
  void SetNullMaterial(const TMaterial* mt);
  // The material of selected objects (not owned).
  TMaterial* SelectedMaterial() const { return FSelectedMaterial; }
  void SetSelectedMaterial(TMaterial* mt);

protected:
  TRendererMode FMode = rmLines;
  TDesigner3D* FDS = nullptr;
  TCamera3D* FCamera = nullptr;
  std::unique_ptr<TFont3D> FFont;
  TColor FLinesColor = 0;
  TColor FHighlightedColor = 0;
  TModelDrawMode FDrawMode{};
  TColor FSelectionColor = 0;
  TMatrix4 FModelViewMatrix;
  TMatrix4 FProjectionMatrix = IdentityMatrix;
  TMatrix4 FTransformMatrix;
  TVector3d FViewPos;
  TVector3d FViewDir;
  std::vector<TRenderObjectState> FSelState;
  TMaterial* FSelectedMaterial = nullptr;
  std::unique_ptr<TMaterial> FNullMaterial;
  bool FDraftRender = false;
  bool FDrawNullMaterialAsDefault = true;
  bool FForceGreyLinesColor = false;
  int32_t FLockLevel = 0;
  double FLineWidth = 0;
  bool FModelChanged = false;
  bool FViewRotated = false;
  bool FRendering = false;

private:
  void DrawSelectionBox(TObject3D* obj);
};

// The renderer of a designer without a view: the primitives do nothing, and
// Update runs one frame of the active viewport without output (it only
// refreshes the draw order).
class TNullRenderer : public TRenderer {
public:
  void Update() override;
  void DrawLines(const TVectorList& lines) override {}
  void DrawLines(const TVector2fList& lines) override {}
  void DrawTriangles(const TTriangleList& triangles) override {}
  void DrawMesh(const TTriMesh* mesh) override {}
  void SetMaterial(TMaterial* mt) override {}
  void SetColor(TColor color, double trasparency) override {}
};

} // namespace orv
