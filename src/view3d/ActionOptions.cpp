/*
 * Holds the option methods that do more than store a value. Projection calls go to the designer's
 * camera; without one, reading gives p3dNone and setting does nothing.
 */
#include "view3d/ActionOptions.h"

#include <algorithm>

#include "kernel/Kernel3D.Designer.h"

namespace orv {

TActionOptions::TActionOptions(TDesigner3D* ds, TActionDataStorage* storage, IMebrinerialBase* materials)
    : FDS(ds), FStorage(storage) {
  if (materials) {
    // Supplies the one reference that FMaterials then holds.
    materials->AddRef();
    FMaterials = TIntf<IMebrinerialBase>(materials);
  }
}

TActionOptions::~TActionOptions() = default;

TProjection3d TActionOptions::GetProjection3d() const {
  TCamera3D* camera = FDS ? FDS->Camera() : nullptr;
  return camera ? camera->Projection() : p3dNone;
}

void TActionOptions::SetProjection3d(TProjection3d value) {
  TCamera3D* camera = FDS ? FDS->Camera() : nullptr;
  if (!camera) return;
  if (value == p3dAllowRotate) {
    camera->SetFixedProjection(false);
    return;
  }
  // With the inversion on, p3dAutoLeft is applied as p3dAutoRight; projections outside these two
  // pairs pass unchanged.
  if (FMiddleButtonInvDir) {
    switch (value) {
    case p3dAutoLeft: value = p3dAutoRight; break;
    case p3dAutoRight: value = p3dAutoLeft; break;
    case p3dAutoTop: value = p3dAutoBottom; break;
    case p3dAutoBottom: value = p3dAutoTop; break;
    default: break;
    }
  }
  camera->BeginAnimate();
  try {
    camera->SetProjection(value);
  } catch (...) {
    // Each BeginAnimate needs its EndAnimate, also when SetProjection throws.
    camera->EndAnimate();
    throw;
  }
  camera->EndAnimate();
}

void TActionOptions::SetActionMode(TActionMode value) {
  FActionMode = value;
  // Comes after the store, so the handler reads the new value; it is called even when the value is
  // the same.
  Changed();
}

void TActionOptions::SetCaptureDistance(double value) {
  FCaptureDistance = value;
  Changed();
}

void TActionOptions::SetCaptureRectColor(TColor value) {
  FCaptureRectColor = value;
  Changed();
}

void TActionOptions::SetCaptureRectWidth(double value) {
  FCaptureRectWidth = value;
  Changed();
}

void TActionOptions::SetScaleFactor(double value) {
  // 25 is stored as 10, and 0 as 0.1.
  FScaleFactor = std::clamp(value, 0.1, 10.0);
}

int32_t TActionOptions::ScreenWidth() const {
  // Zero or less counts as not set.
  if (FScreenWidth > 0) return FScreenWidth;
  return FDS ? FDS->Width() : 0;
}

} // namespace orv
