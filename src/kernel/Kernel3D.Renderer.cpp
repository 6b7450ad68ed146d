#include "kernel/Kernel3D.h"

namespace orv {

namespace {
// Depth of the renderer's state stack reserved up front.
constexpr size_t StateStackCapacity = 32;
} // namespace

TRenderer::TRenderer() {
  FSelState.reserve(StateStackCapacity);
  FSelState.push_back(rosNormal);
  FNullMaterial = std::make_unique<TMaterial>("~$$$Null$$$");
  FNullMaterial->SetColorUse(true);
  FNullMaterial->SetDiffuseColor(0x0000FF);
}

TRenderer::~TRenderer() = default;

std::unique_ptr<TCustomTexture> TRenderer::AddTexture(const std::string& fileName, bool tile) {
  return std::make_unique<TCustomTexture>();
}

bool TRenderer::GetTextureData(TMaterial* mt, int32_t& width, int32_t& height, std::vector<uint8_t>& data) {
  return false;
}

void TRenderer::SetNullMaterial(const TMaterial* mt) {
  FNullMaterial->Assign(mt);
}

void TRenderer::SetSelectedMaterial(TMaterial* mt) {
  FSelectedMaterial = mt;
  RequestRedraw();
}

void TRenderer::EndRender() {
  FModelChanged = false;
}

void TRenderer::RequestRedraw() {}

void TRenderer::Update() {}

void TRenderer::DrawModel() {
  if (FDS && FDS->Model()) FDS->Model()->DoDraw(this);
}

void TRenderer::DrawTempArea() {
  if (FDS && FDS->Model()) FDS->Model()->Temp()->DoDraw(this);
}

void TRenderer::DrawSelection() {
  if (!FDS || !FDS->Model()) return;
  TList3D selection;
  FDS->Model()->GetSelectedObjects(selection);
  for (TObject3D* obj : selection) {
    if (FDS->BoundingBoxSelection())
      DrawSelectionBox(obj);
    else
      obj->DrawGlobal(this);
  }
}

void TRenderer::DrawSelectionBox(TObject3D* obj) {
  const TVector3d len = obj->GSize() * 0.2;
  const TVector3d gap = len * 0.1;
  const TVector3d min = obj->GMin() - gap;
  const TVector3d max = obj->GMax() + gap;
  TVectorList points;
  for (int corner = 0; corner < 8; ++corner) {
    const bool hx = corner & 1, hy = corner & 2, hz = corner & 4;
    const TVector3d c{hx ? max.x : min.x, hy ? max.y : min.y, hz ? max.z : min.z};
    const TVector3d marks[3] = {{hx ? -len.x : len.x, 0, 0}, {0, hy ? -len.y : len.y, 0}, {0, 0, hz ? -len.z : len.z}};
    for (const TVector3d& mark : marks) {
      points.Add(c);
      points.Add(c + mark);
    }
  }
  points.Transform(obj->GlobalMatrix());
  DrawLines(points);
}

void TRenderer::DrawHighlighted() {
  if (!FDS || !FDS->Model()) return;
  TModel3D* model = FDS->Model();
  TList3D highlights;
  for (int32_t i = 0; i < model->HighlightCount(); ++i)
    highlights.Add(model->GetHighlights(i));
  for (TObject3D* obj : highlights)
    obj->DrawGlobal(this);
}

TRenderObjectState TRenderer::PushState(TRenderObjectState newState) {
  TRenderObjectState combined = State();
  if (newState == rosHighlighted)
    combined = rosHighlighted;
  else if (newState == rosSelected && combined != rosHighlighted)
    combined = rosSelected;
  FSelState.push_back(combined);
  return combined;
}

void TRenderer::PopState() {
  // The bottom rosNormal entry stays.
  if (FSelState.size() > 1) FSelState.pop_back();
}

void TRenderer::DrawObj(TObject3D* obj) {
  obj->UpdateZOrder(ZeroMatrix);
  obj->DrawGlobal(this);
}

void TRenderer::SetDrawNullMaterialAsDefault(bool value) {
  FDrawNullMaterialAsDefault = value;
  RequestRedraw();
}

void TNullRenderer::Update() {
  DrawModel();
  DrawTempArea();
  EndRender();
}

} // namespace orv
