// Kernel3D: TDesigner3D, the scene controller that binds one model to its
// views. It owns the model, the identifier generator of all its objects, the
// layer list, the material list, the light list and, when it was given no
// renderer, a null renderer; it carries the drawing settings of the scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.GLCanvas.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Renderer.h"
#include "kernel/Kernel3D.Snap.h"
#include "kernel/Kernel3D.Triangles.h"
#include "kernel/Kernel3D.UID.h"
#include "kernel/Kernel3D.Viewports.h"

namespace orv {

class TSolidBody;

using T2DPaintEvent = std::function<void(TGLCanvas* canvas)>;
using TDesigner3DProgressEvent = std::function<void(const std::string& event, int32_t progress)>;
using TRenderEvent = std::function<void(TRenderer* render)>;
using TViewRenderEvent = std::function<void(TViewport3D* view)>;

class TDesigner3D {
public:
  // With nil the designer makes a TNullRenderer of its own and frees it
  // with itself; a given renderer stays owned by its creator.
  explicit TDesigner3D(TRenderer* render = nullptr);
  ~TDesigner3D();
  TDesigner3D(const TDesigner3D&) = delete;
  TDesigner3D& operator=(const TDesigner3D&) = delete;

  // ---- Scene and model ----
  TRenderer* Render() const { return FRender; }
  TUIDGenerator* UIDGen() const { return FIDGen.get(); }
  TModel3D* Model() const { return FModel.get(); }
  // Frees the current model and puts the new one (owned from now on) in its
  // place; an active root inside the old model becomes the new model. A nil
  // model or the current one changes nothing.
  void SetModel(TModel3D* value);
  TList3D& LayerList() { return FLayerList; }
  // The list into which tools put new objects.
  T3DObjectList* ActiveRoot() const { return FActiveRoot; }
  void SetActiveRoot(T3DObjectList* value) { FActiveRoot = value; }
  bool AlwaysActiveCurrentLayer() const { return FAlwaysActiveCurrentLayer; }
  void SetAlwaysActiveCurrentLayer(bool value) { FAlwaysActiveCurrentLayer = value; }
  TMaterialList* MtList() const { return FMtList.get(); }
  // The polygon tessellator shared by the triangulators of this designer.
  TGLUTesselator* Tesselator() const { return FGLUTesselator.get(); }
  TLightSourceList* LightList() const { return FLightList.get(); }
  TObject3D* FindObject(int32_t id) const { return FIDGen->FindObject(id); }
  TObject3D* FindObject(T3DObjectClass objClass) const { return FIDGen->FindObject(objClass); }
  TObject3D* GetObjectByID(int32_t id) const { return FIDGen->GetObjectByID(id); }
  // Appends every invisible object of the tree.
  void SaveVisibility(TList3D& list);
  // Makes every object of the tree visible, then hides the objects of the
  // list.
  void RestoreVisibility(const TList3D& list);

  // Texture coordinates of every object anew, then a repaint.
  void UpdateTextureCoord();
  // The value rounded to PrecisionDigitsCount (SizeDigitsCount) decimals,
  // halves to even, in the general number format. A digit count outside
  // -20..20 raises ERangeError.
  std::string FloatToStr(double value) const;
  std::string SizeFloatToStr(double value) const;

  // A line of the kernel's debug log: the designer's number, ":" and the text.
  void GLWriteLog(const std::string& str) const;
  // A number telling this designer apart from the others of the process.
  uint32_t DesignerNumber() const { return FNumber; }

  // ---- Drawing requests ----
  // A redraw when the view next paints.
  void Repaint();
  // Draw now.
  void Update();
  // Drawing is suspended until EndUpdate (not counted).
  void BeginUpdate() { FCanDraw = false; }
  void EndUpdate();
  bool CanDraw() const { return FCanDraw; }
  // The scene changed: the views drop what depends on the model's size.
  void UpdateCameras();

  // ---- Window ----
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Width / Height of the whole area.
  double Aspect() const { return double(FWidth) / FHeight; }
  // Stores the size and scales the cameras' shifts with it.
  void SetWindowSize(int32_t width, int32_t height);

  // ---- Viewports ----
  // The viewports in creation order; the designer frees them.
  int32_t ViewportCount() const { return static_cast<int32_t>(FViewPorts.size()); }
  TViewport3D* GetViewports(int32_t index) const;
  TViewport3D* ActiveViewport() const { return FActiveViewport; }
  // Fires OnCameraChange with the viewport's camera (not for nil).
  void SetActiveViewport(TViewport3D* value);
  // The active viewport when it is maximized; else the last viewport whose
  // rectangle holds the pixel strictly inside; nil when none.
  TViewport3D* ViewportAtPos(int32_t x, int32_t y) const;
  // "Active" (-1 when the active viewport is not in the list) and "List"
  // with one "View" per viewport.
  void SaveViewports(TXBSNode* node) const;
  // Replaces the viewports by the stored ones (at least one).
  void LoadViewports(TXBSNode* node);
  // Fits the model (or the selection) into every viewport.
  void ViewAll(int32_t offset, bool selection);
  // The near and far clipping distances in front of the camera (the active
  // one when nil) covering the temporary area and the lights, with a margin
  // of a fifth of the model's radius.
  void CalculateClipRange(double& nearDist, double& farDist, TCamera3D* camera = nullptr);
  // Called by the viewports themselves.
  void AddViewport(TViewport3D* view);
  void RemoveViewport(TViewport3D* view);

  // ---- The active camera ----
  TCamera3D* Camera() const { return FActiveViewport ? FActiveViewport->Camera() : nullptr; }
  double AngleX() const { return Camera()->AngleX(); }
  void SetAngleX(double value) { Camera()->SetAngleX(value); }
  double AngleY() const { return Camera()->AngleY(); }
  void SetAngleY(double value) { Camera()->SetAngleY(value); }
  double MoveX() const { return Camera()->MoveX(); }
  void SetMoveX(double value) { Camera()->SetMoveX(value); }
  double MoveY() const { return Camera()->MoveY(); }
  void SetMoveY(double value) { Camera()->SetMoveY(value); }
  double Scale() const { return Camera()->Scale(); }
  void SetScale(double value) { Camera()->SetScale(value); }
  bool Perspective() const { return Camera()->Perspective(); }
  void SetPerspective(bool value) { Camera()->SetPerspective(value); }
  double PerspAspect() const { return Camera()->PerspAspect(); }
  void SetPerspAspect(double value) { Camera()->SetPerspAspect(value); }
  bool Navigation() const { return Camera()->Navigation(); }
  void SetNavigation(bool value) { Camera()->SetNavigation(value); }
  const TVector3d& NavigationPosition() const { return Camera()->NavigationPosition(); }
  void SetNavigationPosition(const TVector3d& value) { Camera()->SetNavigationPosition(value); }
  double NavigationAngleOfView() const { return Camera()->NavigationAngleOfView(); }
  void SetNavigationAngleOfView(double value) { Camera()->SetNavigationAngleOfView(value); }
  const TMatrix4& CurProjectionMatrix() const { return Camera()->ProjectionMatrix(); }
  const TMatrix4& CurModelViewMatrix() const { return Camera()->ModelViewMatrix(); }
  const TMatrix4& CurTransformMatrix() const { return Camera()->TransformMatrix(); }
  const TMatrix4& CurInvProjectionMatrix() const { return Camera()->InvProjectionMatrix(); }
  const TMatrix4& CurInvModelViewMatrix() const { return Camera()->InvModelViewMatrix(); }
  const TMatrix4& CurInvTransformMatrix() const { return Camera()->InvTransformMatrix(); }
  const TVector3d& CurViewPosition() const { return Camera()->ViewPosition(); }
  const TVector3d& CurViewDirection() const { return Camera()->ViewDirection(); }
  TModelDrawMode DrawMode() const { return FActiveViewport->DrawMode(); }
  void SetDrawMode(TModelDrawMode value) { FActiveViewport->SetDrawMode(value); }
  // MoveX, MoveY := x, y.
  void MoveTo(double x, double y);
  // Adds to the angles (degrees).
  void RotateTo(double fiDX, double fiDY);
  void SetScaleFromPoint(double newScale, const TPoint& mousePos) { Camera()->SetScaleFromPoint(newScale, mousePos); }
  // Zooms to a rubber-band rectangle (one animation); false for a
  // rectangle without width or height.
  bool ViewRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Walk-through moves: forward along the view turned flat, sideways, up.
  void TranslatePosition(double value);
  void TranslateSide(double value);
  void TranslateHeight(double value);
  std::function<void(TCamera3D* sender)> OnCameraChange;

  // ---- Screen and model coordinates (the active camera) ----
  T2DPoint ModelToScreen(const TVector3d& pos) const { return Camera()->ModelToScreen(pos); }
  T2DPoint ToScreen(const TVector3d& pos) const { return ModelToScreen(pos); }
  TPoint ModelCoordToScreen(const TVector3d& pos) const;
  TVector2f ModelCoordToScreen(const TVector3d& pos, uint8_t xz) const;
  // The ray through the centre of the pixel.
  void GetRayFromPoint(double xp, double yp, TVector3d& rayPos, TVector3d& rayDir) const {
    Camera()->GetRayFromPoint(xp, yp, rayPos, rayDir);
  }
  // The same into the ray, as long as (PerspAspect + 1) model radii.
  void GetRayFromPoint(double xp, double yp, TRayInfo* ray) const;
  // ---- Picking by pixel ----
  // The model's ray query through the pixel (the model's reusable ray: valid
  // until the next query).
  TRayInfo* GetHitInfo(int32_t x, int32_t y) { return FModel->RayModelIntersect(x, y); }
  TRayInfo* GetHitInfo(const TPoint& point) { return GetHitInfo(point.X, point.Y); }
  // The hit point under the pixel; false (pos unchanged) when nothing is hit.
  bool Get3DPoint(int32_t x, int32_t y, TVector3d& pos);
  // The hit point, object and material; without a hit the ray's far end,
  // nil and nil. True when something was hit.
  bool GetPointInfo(int32_t x, int32_t y, TVector3d& pos, TObject3D*& obj, TMaterial*& mt);
  bool Get3DObjectAndPosition(int32_t x, int32_t y, TObject3D*& obj, TVector3d& pos);
  // The hit object; nil when none.
  TObject3D* Get3DObject(int32_t x, int32_t y);
  // The global normal of the nearest front-facing triangle of a solid body
  // under the pixel; false when none is hit.
  bool Get3DNormal(double xp, double yp, TVector3d& normal) const;
  // In the shaded draw modes: nothing of the model lies between the viewer
  // and the point; in the line modes every point is visible.
  bool IsPointVisible(const TVector3d& p) const;

  // ---- Snapping (pixels of the whole area; defined in Kernel3D.Snap.cpp) ----
  // The object owning the best binding point of the requested kinds within
  // distance pixels of the cursor, or nil. On success pos (global), distance
  // and pointType are replaced (distance stays after an intersection). On
  // entry pointType is the kind a candidate at equal distance and depth
  // has to beat. The anchor and the filter may be nil.
  TObject3D* FindBindingPoint(const TPoint& cursor, TVector3d& pos, TBindPointTypes types, double& distance,
                              TBindPointType& pointType, IBindingAnchor* anchor = nullptr,
                              const T3DPointFilter& filter = nullptr);
  T3DEdge* FindEdge(const TPoint& cursorPos, double searchDistance, const T3DEdgeFilter& filter = nullptr);
  // The edge nearest to the cursor (up to 1.2 pixels beyond the distance),
  // nil when none; every edge strictly within the distance is appended to
  // the list when one is given.
  T3DEdge* FindEdgeList(const TPoint& cursorPos, double distance, std::vector<T3DEdge*>* list,
                        const T3DEdgeFilter& filter = nullptr);
  // True when an edge lies within the distance (12 pixels for a negative
  // one); edge := the nearest edge. When two edges also cross near the
  // cursor, pos := the crossing (global) and edge := nil. Crossings of
  // lines at different depths, and of arcs and circles, count only with
  // skewLines.
  bool FindEdgeIntPoint(const TPoint& cursorPos, bool skewLines, TVector3d& pos, T3DEdge*& edge, double distance);
  // The smallest screen distance to the edge's segments; 1e25 for an edge
  // of fewer than two vertices.
  double PointToEdgeDistance(const TPoint& point, const T3DEdge* edge) const;

  // 1 in parallel projection, the perspective divisor otherwise.
  double GetPointPerspCorrection(const TVector3d& pos) const;
  // The model length of one pixel at the camera's rotation centre.
  double MillimetersInPixel() const;
  // The point of the pixel's ray nearest to pos.
  TVector3d Get3dPointOnPlane(int32_t x, int32_t y, const TVector3d& pos) const;
  // The crossings of the pixel's ray with the floor plane y = pos.y, a given
  // plane, and the plane through planePos facing the principal view axis;
  // pos when the ray runs parallel to the plane.
  TVector3d Get3dPointOnPlaneXZ(int32_t x, int32_t y, const TVector3d& pos) const;
  TVector3d Get3dPointOnCustomPlane(int32_t x, int32_t y, const TPlane& plane, const TVector3d& pos) const;
  TVector3d Get3dPointOnNearestPlane(int32_t x, int32_t y, const TVector3d& planePos) const;
  // The cursor's parameter along a line (0 for a line pointing at the
  // viewer), and the point at it.
  double Get3dPointOnLine(int32_t x, int32_t y, const TVector3d& lineStart, const TVector3d& lineDir) const;
  TVector3d Get3dPointOnLine(int32_t x, int32_t y, const TVector3d& lineStart, const TVector3d& lineDir,
                             uint8_t dummy) const;
  // The unit principal axes nearest to the view, up and right directions.
  TVector3d ObservedDir() const;
  TVector3d ObservedUpDir() const;
  TVector3d ObservedRightDir() const;
  void FindObservedPlane(int32_t& xAxis, int32_t& yAxis, int32_t& zAxis) const;
  void FindObservedVectors(TVector3d& xAxis, TVector3d& yAxis, TVector3d& zAxis) const;
  // A generous range around the model: centre -/+ 2 radii, rounded.
  void GetGabarits(double& minX, double& maxX, double& minY, double& maxY, double& minZ, double& maxZ) const;
  // The model's box in pixels of the whole area.
  void CalculateGabaritsInPixels(TPoint& min, TPoint& max) const;
  // ---- The view overlay ----
  TGLCanvas* Canvas() const { return FCanvas.get(); }
  // Puts another canvas (owned from now on) in the place of the current one.
  void SetCanvas(std::unique_ptr<TGLCanvas> canvas) {
    if (canvas) FCanvas = std::move(canvas);
  }
  // An axis cross of the coordinate system placed by the matrix, AxisSize
  // pixels long, in red (x), green (y) and blue (z) with the letters X, Y,
  // Z at the ends.
  void DrawCoordinateSystem(const TMatrix4& transform, double axisSize, double axisWidth);

  // The light whose origin (Target false) or, for a spot light, whose
  // target (Target true) lies within 5 pixels; nil when lighting is off.
  TLightSource* GetLightAtPos(int32_t x, int32_t y, bool& target) const;

  // ---- Drawing settings (the setters repaint) ----
  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor value);
  TColor LinesColor() const { return FLinesColor; }
  void SetLinesColor(TColor value);
  TColor AuxLinesColor() const { return FAuxLinesColor; }
  void SetAuxLinesColor(TColor value);
  TColor PlaneLinesColor() const { return FPlaneLinesColor; }
  void SetPlaneLinesColor(TColor value);
  TColor GreyLinesColor() const { return FGreyLinesColor; }
  void SetGreyLinesColor(TColor value);
  TColor SelectionLinesColor() const { return FSelectionLinesColor; }
  void SetSelectionLinesColor(TColor value);
  TColor HighlightedColor() const { return FHighlightedColor; }
  void SetHighlightedColor(TColor value);
  bool BoundingBoxSelection() const { return FBoundingBoxSelection; }
  void SetBoundingBoxSelection(bool value);
  bool LineSmooth() const { return FLineSmooth; }
  void SetLineSmooth(bool value);
  const TMatrix4& CoordinateSystem() const { return FCoordinateSystem; }
  void SetCoordinateSystem(const TMatrix4& value);
  bool CoordinateSystemVisible() const { return FCoordinateSystemVisible; }
  void SetCoordinateSystemVisible(bool value);
  double SceneAmbient() const { return FSceneAmbient; }
  void SetSceneAmbient(double value);
  bool DrawObjectsTransparent() const { return FDrawObjectsTransparent; }
  void SetDrawObjectsTransparent(bool value);
  double ObjectsTransparency() const { return FObjectsTransparency; }
  void SetObjectsTransparency(double value);
  int32_t PrecisionDigitsCount() const { return FPrecisionDigitsCount; }
  void SetPrecisionDigitsCount(int32_t value);
  // Repaints first, then stores.
  bool DrawInvisibleLines() const { return FDrawInvisibleLines; }
  void SetDrawInvisibleLines(bool value);
  // Limited to 0.001..1; rebuilds the model.
  double ModelAccuracy() const { return FModelAccuracy; }
  void SetModelAccuracy(double value);
  // Rebuilds the model.
  bool QualityLighting() const { return FQualityLighting; }
  void SetQualityLighting(bool value);
  // Plain settings.
  double LinesWidth() const { return FLinesWidth; }
  void SetLinesWidth(double value) { FLinesWidth = value; }
  double GreyLinesWidth() const { return FGreyLinesWidth; }
  void SetGreyLinesWidth(double value) { FGreyLinesWidth = value; }
  bool IgnoreButtMaterial() const { return FIgnoreButtMaterial; }
  void SetIgnoreButtMaterial(bool value) { FIgnoreButtMaterial = value; }
  int32_t SizeDigitsCount() const { return FSizeDigitsCount; }
  void SetSizeDigitsCount(int32_t value) { FSizeDigitsCount = value; }
  int32_t AnimateTime() const { return FAnimateTime; }
  void SetAnimateTime(int32_t value) { FAnimateTime = value; }
  uint32_t LastDrawTime() const { return FLastDrawTime; }
  void SetLastDrawTime(uint32_t value) { FLastDrawTime = value; }

  // ---- Events (fired by the view and its renderer) ----
  T2DPaintEvent On2DPaint;
  T2DPaintEvent On2DPaintForAction;
  TDesigner3DProgressEvent OnProgress;
  TRenderEvent AfterDrawModel;
  TRenderEvent AfterDrawModelForAction;
  TRenderEvent BeforeDrawModel;
  TRenderEvent BeforeDrawModelForAction;
  TViewRenderEvent OnDrawView2DAction;
  TViewRenderEvent OnDrawView2D;

private:
  // The normal search through one list (see Get3DNormal).
  bool NormalInList(const T3DObjectList* list, const TVector3d& rayPos, const TVector3d& rayDir, double& length,
                    TVector3d& normal) const;
  template <class T> void SetAndRepaint(T& field, const T& value) {
    field = value;
    Repaint();
  }

  TRenderer* FRender = nullptr;
  std::vector<TViewport3D*> FViewPorts;
  std::unique_ptr<TGLCanvas> FCanvas = std::make_unique<TGLCanvas>();
  TViewport3D* FActiveViewport = nullptr;
  std::unique_ptr<TRenderer> FNullRender; // the renderer when the designer made it
  std::unique_ptr<TGLUTesselator> FGLUTesselator;
  std::unique_ptr<TUIDGenerator> FIDGen;
  std::unique_ptr<TModel3D> FModel;
  TList3D FLayerList;
  T3DObjectList* FActiveRoot = nullptr;
  bool FAlwaysActiveCurrentLayer = false;
  std::unique_ptr<TMaterialList> FMtList;
  std::unique_ptr<TLightSourceList> FLightList;
  uint32_t FNumber = 0;
  uint32_t FLastDrawTime = 0;
  int32_t FWidth = 100;
  int32_t FHeight = 100;
  TColor FSelectionColor = 0xFF5555;
  TColor FLinesColor = 0x000000;
  TColor FAuxLinesColor = 0x00FF00;
  TColor FPlaneLinesColor = 0x808000;
  TColor FGreyLinesColor = 0xA0A0A0;
  TColor FSelectionLinesColor = 0xFF0000;
  TColor FHighlightedColor = 0x0000FF;
  double FGreyLinesWidth = 1.0;
  double FLinesWidth = 1.0;
  bool FBoundingBoxSelection = false;
  TMatrix4 FCoordinateSystem = IdentityMatrix;
  bool FCoordinateSystemVisible = true;
  bool FDrawInvisibleLines = true;
  bool FLineSmooth = false;
  bool FCanDraw = true;
  double FSceneAmbient = 0.5;
  bool FDrawObjectsTransparent = false;
  double FObjectsTransparency = 0.6;
  double FModelAccuracy = 0.25;
  bool FQualityLighting = false;
  bool FIgnoreButtMaterial = false;
  int32_t FPrecisionDigitsCount = 0;
  int32_t FSizeDigitsCount = 0;
  int32_t FAnimateTime = 250;
};

} // namespace orv
