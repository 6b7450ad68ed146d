/*
 * Moves the camera between fixed standard views and a freely rotated one while the model point in
 * the middle of the viewport keeps its pixel. A change first notes that point, then switches the
 * camera inside an animation bracket and finally pans the point back. A second camera stores the
 * free view: it is filled when the main camera becomes fixed and copied back when an isometric or
 * perspective view is asked for. The fixed flag of the main camera decides both copies, so the
 * flag and the copy have to change together.
 */
#include "quelvin/ViewerActionOptions.h"

#include <cmath>

#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Viewports.h"

namespace orv::quelvin {

namespace {

struct TStandardView {
  TProjection3d Projection;
  double AngleY, AngleX;
};

// Serves both directions: ChangeCamera looks up angles by view, GetProjection3d looks up the view
// by angles.
constexpr TStandardView StandardViews[] = {
    {p3dFront, 0, 0}, {p3dBack, 180, 0}, {p3dLeft, 90, 0}, {p3dRight, -90, 0}, {p3dTop, 0, 90}, {p3dBottom, 0, -90},
};

// Ends the camera's animation bracket also when the change raises.
class TAnimateScope {
public:
  explicit TAnimateScope(TCamera3D* camera) : FCamera(camera) { FCamera->BeginAnimate(); }
  ~TAnimateScope() { FCamera->EndAnimate(); }
  TAnimateScope(const TAnimateScope&) = delete;
  TAnimateScope& operator=(const TAnimateScope&) = delete;

private:
  TCamera3D* FCamera;
};

} // namespace

TViewerActionOptions::TViewerActionOptions(TDesigner3D* ds, TActionDataStorage* storage)
    : TActionOptions(ds, storage), FIsoCamera(std::make_unique<TCamera3D>(nullptr)) {
  FIsoCamera->SetPerspective(false);
  FIsoCamera->SetAngleX(20);
  FIsoCamera->SetAngleY(-20);
}

TViewerActionOptions::~TViewerActionOptions() = default;

TObject3D* TViewerActionOptions::GetSelectObj(TObject3D* obj) {
  for (TObject3D* c = obj; c; c = c->Owner()) {
    T3DObjectList* owner = c->Owner();
    // When the chain ends without a model or layer, the object passed in is returned, not the
    // topmost owner reached.
    if (!owner) return obj;
    if (dynamic_cast<TModel3D*>(owner) || dynamic_cast<TLayer3D*>(owner)) return c;
  }
  return obj;
}

void TViewerActionOptions::SetProjection3d(TProjection3d value) {
  TDesigner3D* ds = DS();
  TCamera3D* camera = ds ? ds->Camera() : nullptr;
  if (!camera) return;
  // Only the flag changes here: the angles stay, and the remembered free view is not brought back.
  if (value == p3dAllowRotate) {
    camera->SetFixedProjection(false);
    return;
  }
  // The point P where the ray through the viewport's centre comes closest
  // to the centre of the model's bounding box, and its pixel.
  TViewport3D* view = ds->ActiveViewport();
  const double cx = view->WLeft() + view->WWidth() / 2.0;
  // WBottom counts up from the lower edge, while the pixel counts down from the top. With a height
  // of 600, a bottom of 100 and a viewport 300 high, cy is 600 - 100 - 150 = 350.
  const double cy = ds->Height() - view->WBottom() - view->WHeight() / 2.0;
  TVector3d rayPos, rayDir;
  camera->GetRayFromPoint(cx, cy, rayPos, rayDir);
  const TVector3d centre = (ds->Model()->GMin() + ds->Model()->GMax()) * 0.5;
  // The inner product is the distance along the ray to the foot of the perpendicular from the
  // centre, which holds for a direction of unit length.
  const TVector3d p = rayPos + rayDir * (rayDir * (centre - rayPos));
  const T2DPoint target = camera->ModelToScreen(p);

  {
    TAnimateScope animate(camera);
    ChangeCamera(camera, value);
  }
  // The pan brings P back to its pixel, after the animation: its end fits
  // the model into the view when the perspective changed. A pan is not a
  // plain pixel shift in perspective, so it is repeated until P is there.
  for (int i = 0; i < 32; ++i) {
    const T2DPoint s = camera->ModelToScreen(p);
    const double dx = s.x - target.x, dy = s.y - target.y;
    if (std::fabs(dx) < 1e-9 && std::fabs(dy) < 1e-9) break;
    // The signs differ because screen y grows downwards while MoveY shifts the picture upwards.
    camera->SetMoveX(camera->MoveX() - dx);
    camera->SetMoveY(camera->MoveY() + dy);
  }
}

void TViewerActionOptions::ChangeCamera(TCamera3D* camera, TProjection3d value) {
  if (value == p3dIsometric || value == p3dPerspective) {
    if (camera->FixedProjection()) {
      camera->Assign(*FIsoCamera);
      camera->SetFixedProjection(false);
    }
    camera->SetPerspective(value == p3dPerspective);
  } else {
    if (!camera->FixedProjection()) {
      // Saved before the flag is set, and only on leaving the free view. Going from front to top
      // therefore saves nothing, and the isometric view still returns to the last free rotation.
      FIsoCamera->Assign(*camera);
      camera->SetFixedProjection(true);
    }
    camera->SetPerspective(false);
    double ay = camera->AngleY(), ax = camera->AngleX();
    bool set = false;
    for (const TStandardView& v : StandardViews)
      if (v.Projection == value) {
        ay = v.AngleY;
        ax = v.AngleX;
        set = true;
      }
    // Relies on the automatic views being consecutive in the enumeration. A value that matches
    // neither the table nor this range just fixes the camera at its current angles.
    if (!set && value >= p3dAutoStandart && value <= p3dAutoBottom) {
      TProjection3d automatic = value;
      if (MiddleButtonInvDir()) {
        switch (automatic) {
        case p3dAutoLeft: automatic = p3dAutoRight; break;
        case p3dAutoRight: automatic = p3dAutoLeft; break;
        case p3dAutoTop: automatic = p3dAutoBottom; break;
        case p3dAutoBottom: automatic = p3dAutoTop; break;
        default: break;
        }
      }
      // Snaps to the nearest quarter turn before stepping: at 130° the angle becomes 90°, and
      // p3dAutoLeft then gives 0°. Left and right also level the view, while top and bottom keep
      // the snapped turn about Y.
      ay = std::nearbyint(ay / 90) * 90;
      ax = std::nearbyint(ax / 90) * 90;
      switch (automatic) {
      case p3dAutoLeft: ay -= 90, ax = 0; break;
      case p3dAutoRight: ay += 90, ax = 0; break;
      case p3dAutoTop: ax += 90; break;
      case p3dAutoBottom: ax -= 90; break;
      default: break;
      }
      set = true;
    }
    if (set) {
      camera->SetAngleX(ax);
      camera->SetAngleY(ay);
    }
  }
}

// A fixed camera whose angles match no row is reported by its perspective, just like a free one.
TProjection3d TViewerActionOptions::GetProjection3d() const {
  TDesigner3D* ds = DS();
  TCamera3D* camera = ds ? ds->Camera() : nullptr;
  if (!camera) return p3dNone;
  if (camera->FixedProjection())
    for (const TStandardView& v : StandardViews)
      if (camera->IsAnglesEqualTo(v.AngleX, v.AngleY)) return v.Projection;
  return camera->Perspective() ? p3dPerspective : p3dIsometric;
}

} // namespace orv::quelvin
