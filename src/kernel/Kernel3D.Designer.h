// Kernel3D: TDesigner3D, the scene controller that binds one model to its
// views. It owns the model, the identifier generator of all its objects, the
// layer list, the material list, the light list and, when it was given no
// renderer, a null renderer; it carries the drawing settings of the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Renderer.h"
#include "kernel/Kernel3D.Triangles.h"
#include "kernel/Kernel3D.UID.h"

namespace orv {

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

private:
  template <class T> void SetAndRepaint(T& field, const T& value) {
    field = value;
    Repaint();
  }

  TRenderer* FRender = nullptr;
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
