/*
 * Converts a pane's fractional edges to pixels, animates the change between its own rectangle and
 * the whole area, fits the model into it and stores its state. The pixel methods read the
 * effective edges, which depend on the maximized flag, while saving and the animation work on the
 * stored fields. Fitting first brings the camera to a neutral state, measures the model there, and
 * then derives scale and shift from the pixel sizes.
 */
#include "kernel/Kernel3D.Viewports.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "kernel/Kernel3D.h"

namespace orv {

namespace {

// Rounding to the nearest integer with halves to even; values beyond the
// pixel range (or not a number) are held at its ends.
int32_t RoundPixel(double value) {
  // Written as a negated comparison so that NaN, which fails every comparison, is caught here and
  // gives INT32_MIN; converting it to an integer would be undefined.
  if (!(value > INT32_MIN)) return value > 0 ? INT32_MAX : INT32_MIN;
  if (value >= INT32_MAX) return INT32_MAX;
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int32_t>(std::nearbyint(value));
}

// A fraction of the drawing area read from a file: within 0..1, a value that
// is not a number taking the default.
double AreaFraction(double value, double def) {
  // Tested first because clamp would pass NaN through.
  if (std::isnan(value)) return def;
  return std::clamp(value, 0.0, 1.0);
}

// The 32-bit count wraps after about 49.7 days; the unsigned difference of two readings stays
// right across one wrap.
uint32_t TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

TViewport3D::TViewport3D(TDesigner3D* ds) : FDS(ds) {
  // Created before the designer learns of the pane, so the camera is already there for whoever
  // reaches the pane through the designer.
  FCamera = std::make_unique<TCamera3D>(this);
  FDS->AddViewport(this);
  if (!FDS->ActiveViewport()) FDS->SetActiveViewport(this);
}

TViewport3D::~TViewport3D() {
  FDS->RemoveViewport(this);
}

int32_t TViewport3D::WLeft() const {
  // Edges map to pixel positions 0 to Width - 1: in an area 801 pixels wide, 0.5 gives 400 and 1
  // gives 800.
  return RoundPixel(Left() * (FDS->Width() - 1));
}

int32_t TViewport3D::WRight() const {
  return RoundPixel(Right() * (FDS->Width() - 1));
}

int32_t TViewport3D::WTop() const {
  return RoundPixel(Top() * (FDS->Height() - 1));
}

int32_t TViewport3D::WBottom() const {
  return RoundPixel(Bottom() * FDS->Height());
}

int32_t TViewport3D::WWidth() const {
  // Taken from the fractions, not as WRight - WLeft: a full pane in an area of 801 pixels is 801
  // wide, while its edges differ by 800.
  return RoundPixel((Right() - Left()) * FDS->Width());
}

int32_t TViewport3D::WHeight() const {
  return RoundPixel((Top() - Bottom()) * FDS->Height());
}

double TViewport3D::Aspect() const {
  return double(WWidth()) / WHeight();
}

void TViewport3D::SetDrawMode(TModelDrawMode value) {
  FDrawMode = value;
  FDS->Repaint();
}

void TViewport3D::SetMaximized(bool value) {
  const int32_t animateTime = FDS->AnimateTime();
  if (animateTime > 0) {
    const uint32_t t0 = TickCount();
    const double stored[4] = {FLeft, FRight, FBottom, FTop};
    // The effective edges, so a return from maximized starts at the whole area and not at the
    // stored rectangle.
    const double start[4] = {Left(), Right(), Bottom(), Top()};
    // While the flag is off the getters return the fields, so each frame is drawn with the moving
    // edges.
    FMaximized = false;
    const double target[4] = {value ? 0 : stored[0], value ? 1 : stored[1], value ? 0 : stored[2],
                              value ? 1 : stored[3]};
    FMaximizing = true;
    double* edges[4] = {&FLeft, &FRight, &FBottom, &FTop};
    try {
      for (double t = 0; t < 1 - 0.001;) {
        // Progress follows the clock, not the frame count. With 200 ms set and 50 ms gone t is
        // 0.25, and a left edge going from 0.5 to 0 stands at 0.375; min stops a late frame from
        // overshooting.
        t = double(TickCount() - t0) / animateTime;
        for (int i = 0; i < 4; ++i)
          *edges[i] = start[i] + (target[i] - start[i]) * std::min(t, 1.0);
        FDS->Update();
      }
    } catch (...) {
      FMaximizing = false;
      for (int i = 0; i < 4; ++i)
        *edges[i] = stored[i];
      throw;
    }
    FMaximizing = false;
    // The fields get the return rectangle back; the maximized flag alone then makes the getters
    // report the whole area.
    for (int i = 0; i < 4; ++i)
      *edges[i] = stored[i];
  }
  FMaximized = value;
  FDS->Repaint();
}

T2DPoint TViewport3D::ModelToScreen(const TVector3d& pos) {
  return FCamera->ModelToScreen(pos);
}

void TViewport3D::ViewAll(int32_t offset, bool selection) {
  const int32_t wWidth = WWidth(), wHeight = WHeight();
  // An empty pane leaves the camera untouched.
  if (wWidth == 0 || wHeight == 0) return;
  TCamera3D* camera = FCamera.get();
  // Reset before the window matrix is taken below, so the extents are measured unscaled and
  // unshifted.
  camera->SetScale(1);
  camera->SetMoveX(0);
  camera->SetMoveY(0);
  const TRect m = offset < 1 ? FViewOffset : TRect{offset, offset, offset, offset};
  TModel3D* model = FDS->Model();
  if (camera->Navigation()) {
    // The view axis is turned back by the camera angles to point from the model's centre to the
    // camera. The distance is radius / tan(half the view angle): radius 10 at 60 degrees gives
    // about 17.3.
    TVector3d d{0, 0, 1};
    RotateVector(d, {1, 0, 0}, -camera->AngleX() * std::numbers::pi / 180);
    RotateVector(d, {0, 1, 0}, -camera->AngleY() * std::numbers::pi / 180);
    const double r = model ? model->SphereRad() : 0;
    const TVector3d centre = model ? model->GCenter() : ZeroVector;
    camera->SetNavigationPosition(centre +
                                  d * (r / std::tan(camera->NavigationAngleOfView() * std::numbers::pi / 360)));
  } else if (model) {
    const TMatrix4 wm = camera->WindowTransformMatrix();
    TVector3d min, max;
    const bool found = selection ? model->CalculateSelectionGabarit(min, max, wm)
                                 : model->CalculateGabaritsVisibleObjects(min, max, wm);
    if (found) {
      // Extents this small would make the divisions below blow up the scale.
      if (max.x - min.x < 0.001 || max.y - min.y < 0.001) return;
      const int32_t w = FDS->Width(), h = FDS->Height();
      const double sx = Width() > 0 ? (wWidth - (m.Left + m.Right)) / (max.x - min.x) : 1;
      const double sy = Height() > 0 ? (wHeight - (m.Top + m.Bottom)) / (max.y - min.y) : 1;
      // The smaller ratio fits both directions: 780 free pixels over 390 give 2, 580 over 580 give
      // 1, so the scale is 1.
      camera->SetScale(std::min(sx, sy));
      const double scale = camera->Scale();
      camera->SetMoveX((m.Left - m.Right) / 2 + (WLeft() + wWidth / 2 - w / 2) - (max.x + min.x - w) * scale / 2);
      camera->SetMoveY((WBottom() + wHeight / 2 - h / 2) - (m.Bottom - m.Top) / 2 + (max.y + min.y - h) * scale / 2);
    }
  }
  FDS->UpdateCameras();
  FDS->Repaint();
}

void TViewport3D::SaveTo(TXBSNode* node) const {
  // The stored fields, not the effective edges, so a maximized pane keeps its return rectangle in
  // the file.
  node->WriteFloat("Left", FLeft);
  node->WriteFloat("Right", FRight);
  node->WriteFloat("Bottom", FBottom);
  node->WriteFloat("Top", FTop);
  node->WriteInteger("DrawMode", FDrawMode);
  node->WriteBool("Maximized", FMaximized);
  FCamera->SaveToXBS(node->NodeNew("Camera"));
}

void TViewport3D::LoadFrom(const TXBSNode* node) {
  FLeft = AreaFraction(node->ReadFloat("Left", 0), 0);
  FRight = AreaFraction(node->ReadFloat("Right", 0), 0);
  FBottom = AreaFraction(node->ReadFloat("Bottom", 0), 0);
  FTop = AreaFraction(node->ReadFloat("Top", 0), 0);
  const int32_t mode = node->ReadInteger("DrawMode", 0);
  // A code outside the draw modes leaves the mode as it was.
  if (mode >= dmShade && mode <= dmShadeAndLines) FDrawMode = static_cast<TModelDrawMode>(mode);
  // Set directly, without the animation or repaint of SetMaximized.
  FMaximized = node->ReadBool("Maximized", false);
  if (const TXBSNode* camera = node->FindNode("Camera")) FCamera->LoadFromXBS(camera);
}

} // namespace orv
