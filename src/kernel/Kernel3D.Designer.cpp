#include <atomic>

#include "kernel/DebugLog.h"
#include "kernel/Kernel3D.h"

namespace orv {

namespace {
// Designers are numbered in the order of their creation in the process.
std::atomic<uint32_t> gDesignerCount{0};
} // namespace

TDesigner3D::TDesigner3D(TRenderer* render) : FNumber(++gDesignerCount) {
  if (render) {
    FRender = render;
  } else {
    FNullRender = std::make_unique<TNullRenderer>();
    FRender = FNullRender.get();
  }
  FRender->SetDS(this);
  FGLUTesselator = std::make_unique<TGLUTesselator>();
  FIDGen = std::make_unique<TUIDGenerator>();
  FModel = TModel3D::Create(this);
  FModel->SetName("Model");
  FActiveRoot = FModel.get();
  FMtList = std::make_unique<TMaterialList>(FRender);
  FLightList = std::make_unique<TLightSourceList>(this);
}

TDesigner3D::~TDesigner3D() {
  FModel.reset();
  FActiveRoot = nullptr;
  FLightList.reset();
  FLayerList.Clear();
  FMtList.reset();
  FIDGen.reset();
  if (FRender->DS() == this) FRender->SetDS(nullptr);
  FNullRender.reset();
  FGLUTesselator.reset();
}

void TDesigner3D::SetModel(TModel3D* value) {
  if (!value || value == FModel.get()) return;
  const bool rootInOldModel = !FActiveRoot || (FModel && FActiveRoot->IsOwner(FModel.get()));
  std::unique_ptr<TModel3D> old(FModel.release());
  old.reset();
  FModel.reset(value);
  if (rootInOldModel || !FActiveRoot) FActiveRoot = FModel.get();
  UpdateCameras();
}

void TDesigner3D::SaveVisibility(TList3D& list) {
  for (TObject3D* obj : FModel->Enumerate(nullptr))
    if (!obj->Visible()) list.Add(obj);
}

void TDesigner3D::RestoreVisibility(const TList3D& list) {
  for (TObject3D* obj : FModel->Enumerate(nullptr))
    obj->SetVisible(true);
  for (TObject3D* obj : list)
    obj->SetVisible(false);
}

void TDesigner3D::GLWriteLog(const std::string& str) const {
  WriteDebugLog(std::to_string(FNumber) + ":" + str);
}

void TDesigner3D::Repaint() {
  FRender->RequestRedraw();
}

void TDesigner3D::Update() {
  FRender->Update();
}

void TDesigner3D::EndUpdate() {
  FCanDraw = true;
  Repaint();
}

void TDesigner3D::UpdateCameras() {
  Repaint();
}

void TDesigner3D::SetSelectionColor(TColor value) {
  SetAndRepaint(FSelectionColor, value);
}
void TDesigner3D::SetLinesColor(TColor value) {
  SetAndRepaint(FLinesColor, value);
}
void TDesigner3D::SetAuxLinesColor(TColor value) {
  SetAndRepaint(FAuxLinesColor, value);
}
void TDesigner3D::SetPlaneLinesColor(TColor value) {
  SetAndRepaint(FPlaneLinesColor, value);
}
void TDesigner3D::SetGreyLinesColor(TColor value) {
  SetAndRepaint(FGreyLinesColor, value);
}
void TDesigner3D::SetSelectionLinesColor(TColor value) {
  SetAndRepaint(FSelectionLinesColor, value);
}
void TDesigner3D::SetHighlightedColor(TColor value) {
  SetAndRepaint(FHighlightedColor, value);
}
void TDesigner3D::SetBoundingBoxSelection(bool value) {
  SetAndRepaint(FBoundingBoxSelection, value);
}
void TDesigner3D::SetLineSmooth(bool value) {
  SetAndRepaint(FLineSmooth, value);
}
void TDesigner3D::SetCoordinateSystem(const TMatrix4& value) {
  SetAndRepaint(FCoordinateSystem, value);
}
void TDesigner3D::SetCoordinateSystemVisible(bool value) {
  SetAndRepaint(FCoordinateSystemVisible, value);
}
void TDesigner3D::SetSceneAmbient(double value) {
  SetAndRepaint(FSceneAmbient, value);
}
void TDesigner3D::SetDrawObjectsTransparent(bool value) {
  SetAndRepaint(FDrawObjectsTransparent, value);
}
void TDesigner3D::SetObjectsTransparency(double value) {
  SetAndRepaint(FObjectsTransparency, value);
}
void TDesigner3D::SetPrecisionDigitsCount(int32_t value) {
  SetAndRepaint(FPrecisionDigitsCount, value);
}

void TDesigner3D::SetDrawInvisibleLines(bool value) {
  Repaint();
  FDrawInvisibleLines = value;
}

void TDesigner3D::SetModelAccuracy(double value) {
  // A value that is not a number counts as too small.
  if (!(value >= 0.001))
    value = 0.001;
  else if (value > 1)
    value = 1;
  FModelAccuracy = value;
  FModel->Build();
  Repaint();
}

void TDesigner3D::SetQualityLighting(bool value) {
  FQualityLighting = value;
  FModel->Build();
  Repaint();
}

} // namespace orv
