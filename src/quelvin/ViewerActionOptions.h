// ViewerActionOptions: the options of the viewer's 3D view. A click selects
// a whole top-level object (the object directly under the model or under a
// layer), and the standard views keep the last freely rotated view in a
// camera of their own, so that the isometric and perspective views bring it
// back.
#pragma once

#include <memory>

#include "view3d/ActionOptions.h"

namespace orv {
class TCamera3D;
}

namespace orv::quelvin {

class TViewerActionOptions : public TActionOptions {
public:
  TViewerActionOptions(TDesigner3D* ds, TActionDataStorage* storage = nullptr);
  ~TViewerActionOptions() override;

  // Climbs from obj through its owners to the first object whose owner is
  // the model or a layer; obj itself when it stands there already (or has
  // no owner).
  TObject3D* GetSelectObj(TObject3D* obj) override;
  // p3dAllowRotate releases the fixed projection. Any other value works in
  // one animation bracket: the fixed views remember the free camera (when
  // not fixed yet) and fix it at their angles without perspective; the
  // isometric and perspective views restore the remembered camera (when
  // fixed) and switch perspective off or on. The model point at the centre
  // of the active viewport stays there.
  void SetProjection3d(TProjection3d value) override;
  // From the camera: a fixed camera at the angles of a standard view gives
  // that view; otherwise p3dPerspective or p3dIsometric by its perspective.
  TProjection3d GetProjection3d() const override;

  // The remembered free view (angles 20° about X, −20° about Y, no
  // perspective at the start).
  TCamera3D* IsoCamera() const { return FIsoCamera.get(); }

private:
  // The angles and perspective of the projection.
  void ChangeCamera(TCamera3D* camera, TProjection3d value);

  std::unique_ptr<TCamera3D> FIsoCamera;
};

} // namespace orv::quelvin
