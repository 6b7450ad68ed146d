/*
 * Holds the drawing logic that does not depend on a graphics library: frame set-up, the passes
 * over model, selection and highlights, the state stack and stroke text. BeginRender takes camera,
 * matrices and colours into the shared fields and sorts the model if needed; the draw passes then
 * hand the renderer to the objects, and EndRender closes the frame. Output goes through the
 * virtual primitives, so a subclass decides what becomes visible.
 */
#include <cmath>
#include <numbers>

#include "kernel/Kernel3D.h"
#include "platform/CodePages.h"

namespace orv {

namespace {
// Depth of the renderer's state stack reserved up front.
constexpr size_t StateStackCapacity = 32;
// Elements of the change between two frames' transforms that stay zero
// while the view is only zoomed or panned.
constexpr double RotationEpsilon = 1e-12;

// Pops the matrix pushed for a text however the drawing ends.
class TMatrixGuard {
public:
  TMatrixGuard(TRenderer* rd, const TMatrix4& m) : FRender(rd) { rd->PushMatrix(m); }
  ~TMatrixGuard() { FRender->PopMatrix(); }
  // A copy would pop the same matrix a second time.
  TMatrixGuard(const TMatrixGuard&) = delete;
  TMatrixGuard& operator=(const TMatrixGuard&) = delete;

private:
  TRenderer* FRender;
};
} // namespace

TRenderer::TRenderer() {
  FFont = std::make_unique<TFont3D>();
  FSelState.reserve(StateStackCapacity);
  // State reads the top without a check, so the stack must hold at least this entry from the
  // start.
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
  // Copies into the owned material, so pointers already obtained from NullMaterial stay valid.
  FNullMaterial->Assign(mt);
}

void TRenderer::SetSelectedMaterial(TMaterial* mt) {
  FSelectedMaterial = mt;
  RequestRedraw();
}

void TRenderer::BeginRender(TViewport3D* view) {
  FCamera = view->Camera();
  FModelViewMatrix = FCamera->ModelViewMatrix();
  FProjectionMatrix = FCamera->ProjectionMatrix();
  const TMatrix4& transform = FCamera->TransformMatrix();
  // The change from the last frame's transform to this one: only scaling
  // and shifting leave its off-diagonal rotation elements zero. A half turn
  // in parallel projection keeps them zero too, but negates diagonal
  // elements, which zooming (always by a positive scale) never does.
  const TMatrix4 r = MatrixMultiply(transform, MatrixInvert(FTransformMatrix));
  static constexpr int Checked[9][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 3}};
  FViewRotated = false;
  // The comparison is negated so that a NaN, for instance from a failed inversion, counts as a
  // turn and forces a new sort.
  for (const auto& rc : Checked)
    if (!(std::fabs(r.M[rc[0]][rc[1]]) < RotationEpsilon)) FViewRotated = true;
  // A half turn about Y has the diagonal (-1, 1, -1) and off-diagonal elements near 1e-16, below
  // RotationEpsilon, so only the signs reveal it.
  for (int i = 0; i < 3; ++i)
    if (r.M[i][i] < 0) FViewRotated = true;
  // Replaced only after the comparison above; storing it earlier would compare the frame with
  // itself and no turn would be noticed.
  FTransformMatrix = transform;
  FViewPos = FCamera->ViewPosition();
  FViewDir = FCamera->ViewDirection();
  FDrawMode = view->DrawMode();
  if (FDS) {
    FLinesColor = FForceGreyLinesColor ? FDS->GreyLinesColor() : FDS->LinesColor();
    FSelectionColor = FDS->SelectionColor();
    FHighlightedColor = FDS->HighlightedColor();
    if ((FViewRotated || FModelChanged) && FDS->Model()) {
      FDS->Model()->UpdateZOrder(FModelViewMatrix);
      FDS->Model()->Temp()->UpdateZOrder(FModelViewMatrix);
    }
  }
}

void TRenderer::EndRender() {
  // Must follow BeginRender, which reads the flag to decide on sorting; without this reset each
  // later frame would sort again.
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
  // Marks are 20% of the box size and stand off by 2%. For an extent of 0 to 100 along x, the box
  // is widened to -2 to 102 and the mark at the low end runs from -2 to 18.
  const TVector3d len = obj->GSize() * 0.2;
  const TVector3d gap = len * 0.1;
  const TVector3d min = obj->GMin() - gap;
  const TVector3d max = obj->GMax() + gap;
  TVectorList points;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the corner number choose the high or low side per axis: corner 5 (binary
    // 101) is high x, low y, high z. Marks on a high side get a negative length so that they point
    // back along the edge.
    const bool hx = corner & 1, hy = corner & 2, hz = corner & 4;
    const TVector3d c{hx ? max.x : min.x, hy ? max.y : min.y, hz ? max.z : min.z};
    const TVector3d marks[3] = {{hx ? -len.x : len.x, 0, 0}, {0, hy ? -len.y : len.y, 0}, {0, 0, hz ? -len.z : len.z}};
    for (const TVector3d& mark : marks) {
      points.Add(c);
      points.Add(c + mark);
    }
  }
  // The box was built in the object's own coordinates; DrawLines gets global points because no
  // matrix is pushed here.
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

// An entry is pushed even when the state does not change, so each call needs its own PopState.
// With rosSelected on top, pushing rosNormal gives rosSelected; with rosHighlighted on top,
// pushing rosSelected gives rosHighlighted.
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

void TRenderer::DrawText(const TVector3d& pos, const std::string& text, double size, double angle) {
  if (!FRendering) return;
  const std::string ansi = Utf8ToAnsi(text);
  // Glyph points are slanted first, then scaled, then placed at pos.
  const TMatrix4 placement = MatrixMultiply(CreateTranslationMatrix(pos),
                                            MatrixMultiply(CreateScaleMatrix(std::fabs(size), size, 1),
                                                           CreateShearMatrix(std::tan(std::numbers::pi / 2 - angle))));
  TMatrixGuard placed(this, placement);
  // Pen position in unscaled glyph units, since the placement matrix already applies the size.
  double x = 0;
  for (const char c : ansi) {
    // The cast keeps bytes above 127 from turning negative where char is signed.
    const TFont3DSymbol* symbol = FFont->GetSymbol(static_cast<unsigned char>(c));
    {
      // Popped at the end of this block, so each offset counts from the start of the text instead
      // of adding to the previous glyph's.
      TMatrixGuard advanced(this, CreateTranslationMatrix(x, 0, 0));
      DrawLines(symbol->Lines());
    }
    x += symbol->IncX();
  }
}

double TRenderer::TextLength(const std::string& text, double size, double angle) const {
  double sum = 0;
  for (const char c : Utf8ToAnsi(text))
    sum += FFont->GetSymbol(static_cast<unsigned char>(c))->IncX();
  double length = size * sum;
  // With size 10, advances summing to 3 and an angle of pi/4, the length is 30 + 10 · 1 = 40.
  // Empty text stays 0, and a negative size gives a negative length without overhang.
  if (length > 0) length += size * std::tan(std::numbers::pi / 2 - angle);
  return length;
}

// Runs the full frame sequence although the primitives are empty: BeginRender does the sorting and
// EndRender clears the change flag. Without an active viewport it returns first and the flag stays
// set for a later call.
void TNullRenderer::Update() {
  if (!FDS || !FDS->ActiveViewport()) return;
  BeginRender(FDS->ActiveViewport());
  DrawModel();
  DrawTempArea();
  EndRender();
}

} // namespace orv
