/*
 * Runs the viewer's resting action, a TMoveObjectAction whose selection can also be pushed from
 * the keyboard. The constructor picks the options to work on and InitAction adjusts what is
 * selected and shown. KeyDown turns a key into a direction in the camera's plane, moves the
 * selection through a collision detector built for that key press, and then calls the base
 * handler.
 */
#include "quelvin/ViewerDefaultAction.h"

#include <cmath>

#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Model.h"

namespace orv::quelvin {

namespace {

// Virtual key codes.
constexpr uint16_t VkSpace = 32, VkPrior = 33, VkNext = 34, VkEnd = 35, VkHome = 36;
constexpr uint16_t VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40;

// A null control fails the cast, so the options passed in stand.
TActionOptions* OptionsOf(IActionControl* gl, TActionOptions* options) {
  if (auto* source = dynamic_cast<IViewerOptionsSource*>(gl))
    if (TActionOptions* own = source->ViewerActionOptions()) return own;
  return options;
}

} // namespace

TDefaultAction::TDefaultAction(IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo)
    : TMoveObjectAction(gl, params, OptionsOf(gl, options), undo) {}

void TDefaultAction::InitAction() {
  TMoveObjectAction::InitAction();
  // Set after the base call, so these three hold whatever the base start-up chose.
  SetSelectObjects(true);
  SetShowEdges(false);
  SetShowPoints(true);
}

void TDefaultAction::DoneAction() {
  TMoveObjectAction::DoneAction();
}

TVector3d TDefaultAction::KeyDirection(uint16_t key, const TVector3d& r, const TVector3d& u) {
  switch (key) {
  case VkPrior: return r + u;
  case VkNext: return r - u;
  case VkEnd: return -r - u;
  case VkHome: return -r + u;
  case VkLeft: return -r;
  case VkUp: return u;
  case VkRight: return r;
  case VkDown: return -u;
  default: return ZeroVector;
  }
}

void TDefaultAction::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VkSpace) TCollDetect3D::DebugResetStatistics();
  TModel3D* model = Model();
  TCamera3D* camera = GetCamera();
  if (model && camera && model->SelectionCount() > 0) {
    TVector3d dir = KeyDirection(key, camera->RightDirection(), camera->UpDirection());
    if (!dir.Empty()) {
      // The base handler below then sees no key, so a key used here is not handled twice.
      key = 0;
      // Right plus up has length 1.41; normalized, a diagonal key moves one unit like a straight
      // one.
      dir = VectorNormalize(dir);
      std::unique_ptr<TCollDetect3D> cd = TCollDetect3D::CreateModel(model);
      TVector3d done;
      cd->Move(dir * 1.0, done);
      // The developers' tree view, when a host installed one; it is never
      // opened otherwise and takes the tree over.
      if (const TCDTreeViewer& viewer = CollisionTreeViewer()) viewer(cd->ReleaseStaticBody(), model);
      if (Control()) Control()->Repaint();
    }
  }
  TMoveObjectAction::KeyDown(key, shift);
}

} // namespace orv::quelvin
