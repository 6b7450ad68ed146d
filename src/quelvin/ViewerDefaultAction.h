// The viewer's default action: the collision-aware drag of the selection,
// whole objects selected, no edge highlighting, binding points shown, and
// the arrow and page keys moving the selection by one model unit along the
// camera's right and up directions.
#pragma once

#include <cstdint>

#include "quelvin/CollisionDetection3D.h"

namespace orv {
class TActionOptions;
}

namespace orv::quelvin {

// A view control that keeps options of its own for the viewer's actions.
class IViewerOptionsSource {
public:
  virtual ~IViewerOptionsSource() = default;
  // Nil: the options given to the action stand.
  virtual TActionOptions* ViewerActionOptions() const = 0;
};

class TDefaultAction : public TMoveObjectAction {
  ORV_ACTION_CLASS(TDefaultAction)

public:
  // On a control with options of its own, the action works on those.
  TDefaultAction(IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo);
  explicit TDefaultAction(TBaseAction* owner) : TMoveObjectAction(owner) {}
  void InitAction() override;
  void DoneAction() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;

  // The direction of a key from the camera's right and up directions;
  // zero for the other keys.
  static TVector3d KeyDirection(uint16_t key, const TVector3d& right, const TVector3d& up);

protected:
  ~TDefaultAction() override = default;
};

} // namespace orv::quelvin
