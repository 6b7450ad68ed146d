// TMoveObjectAction: the collision-aware drag of the selection.
#include <cmath>
#include <cstdlib>

#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "quelvin/CollisionDetection3D.h"
#include "view3d/UndoRedo3D.h"

namespace orv::quelvin {

namespace {

// The framework's drag threshold in pixels.
constexpr int32_t DragThreshold = 7;

} // namespace

TMoveObjectAction::~TMoveObjectAction() = default;

void TMoveObjectAction::InitAction() {
  TMoveLightAction::InitAction();
  FSelectOnMouseUp = false;
}

void TMoveObjectAction::DoneAction() {
  FCD.reset();
  TSelectionAction::DoneAction();
}

void TMoveObjectAction::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TMoveLightAction::MouseDown(button, shift, x, y);
  // A detector holds the boxes and the selection as they were when it was built, so none is
  // carried from one drag into the next.
  FCD.reset();
}

void TMoveObjectAction::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TMoveLightAction::MouseUp(button, shift, x, y);
  FCD.reset();
}

// Moves on the horizontal plane through FOldPos unless the projection is fixed or the Y part of
// the view direction is below 0.05. At so flat an angle a few pixels would span a huge distance on
// that plane.
TVector3d TMoveObjectAction::CursorPlanePoint(int32_t x, int32_t y) const {
  TCamera3D* camera = GetCamera();
  const bool fixed = camera && camera->FixedProjection();
  const double up = camera ? std::fabs(camera->ViewDirection() * YAxis) : 0;
  if (fixed || up < 0.05) return DS()->Get3dPointOnNearestPlane(x, y, FOldPos);
  return DS()->Get3dPointOnPlaneXZ(x, y, FOldPos);
}

void TMoveObjectAction::CreateDetector(int32_t x, int32_t y) {
  FCD = TCollDetect3D::CreateModel(Model());
  FCD->SetPenetrationThresold(DS()->MillimetersInPixel() * DS()->Width() / 6);
  if (FForceMove) {
    TVector3d lo, hi;
    Model()->SelectedObj()->GetGlobalGabarits(lo, hi);
    FOldPos = VectorMidPoint(lo, hi);
  } else {
    FOldPos = Pos3();
    // CursorPlanePoint reads FOldPos to place its plane, so the point from Pos3 has to be stored
    // first and is then replaced by the point on that plane.
    FOldPos = CursorPlanePoint(x, y);
  }
}

void TMoveObjectAction::MoveSelection(const TVector3d& delta, TVector3d& done) {
  FCD->Move(delta, done);
}

void TMoveObjectAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TModel3D* model = Model();
  TObject3D* selected = model ? model->SelectedObj() : nullptr;
  if (!LeftBtnDown() || (!FObjUnderCursor && !FForceMove) || !selected || dynamic_cast<TLightSource*>(selected) ||
      !DS() || !DS()->Camera()) {
    TMoveLightAction::MouseMove(shift, x, y);
    return;
  }
  if (!FCD &&
      (std::abs(x - PrevMouseDownPos().X) > DragThreshold || std::abs(y - PrevMouseDownPos().Y) > DragThreshold)) {
    CreateDetector(x, y);
    if (TUndo3D* undo = Undo()) {
      undo->BeginOper(std::string());
      for (int32_t i = 0; i < model->SelectionCount(); ++i)
        undo->Transforming(model->GetSelections(i));
      undo->EndOper();
    }
  }
  if (!FCD) return;
  // FOldPos advances only by the travel made, so a held-back rest is asked for again: of 100
  // wanted with 30 done, the next event at the same pixel asks for 70.
  const TVector3d wanted = CursorPlanePoint(x, y) - FOldPos;
  FCD->ClearCollisionPlanes();
  TVector3d done;
  MoveSelection(wanted, done);
  FOldPos += done;
  if (FAutoRotate && FCD->CollisionOccured()) {
    bool same = false;
    TPlane last = FCD->CollisionPlanes().back();
    for (TPlane plane : FCD->CollisionPlanes()) {
      if (std::fabs(plane.N.y) < 0.001) {
        // Contact normals can point either way. Turned against the motion, they can be compared
        // with the wall of the last turn, so that the same wall does not turn the object again at
        // the next mouse move.
        if (plane.N * wanted > 0) plane.Invert();
        if (plane.N * FCollisionNormal > 1 - 0.001) same = true;
      }
      last = plane;
    }
    if (!same) TurnAgainstWall(last, x, y);
  }
  if (Control()) Control()->Repaint();
}

void TMoveObjectAction::TurnAgainstWall(const TPlane& plane, int32_t x, int32_t y) {
  if (std::fabs(plane.N.y) >= 0.001) return;
  TObject3D* obj = Model()->SelectedObj();
  if (!obj) return;
  FCollisionNormal = plane.N;
  const TVector3d anchor = obj->GlobalToObject(FOldPos);
  obj->OrientGCS(plane.N, YAxis);
  const TVector3d back = obj->ObjectToGlobal({anchor.x, anchor.y, obj->GMin().z});
  // Brings the point of the object's minimum-Z face that lies opposite the anchor onto the wall
  // plane, where the anchor projects.
  obj->TranslateGCS(ProjectPointOnPlane(FOldPos, plane) - back);
  FOldPos = obj->ObjectToGlobal(anchor);
  // The turn changed the object's matrix without the detector, and Move would otherwise sweep the
  // boxes of the old orientation.
  FCD->DynamicBody()->Build();
  TVector3d done;
  FCD->Move(CursorPlanePoint(x, y) - FOldPos, done);
  FOldPos += done;
}

} // namespace orv::quelvin
