// SelectionActions: the ordinary tool of a 3D view and its light-moving
// form. TSelectionAction picks objects by a click, or by a window drawn
// with Shift or Ctrl held (or by any drag in a view with a fixed
// projection); every other drag moves the camera. A window dragged from
// left to right selects the objects lying wholly inside it, one dragged
// from right to left every object it touches. TMoveLightAction also picks
// light sources and drags them (Alt turns an omni light into an attached
// spot light whose target is dragged), one undo step per drag.
#pragma once

#include <cstdint>
#include <memory>

#include "kernel/Kernel3D.Ray.h"
#include "view3d/FrameActionMng.h"

namespace orv {

class TLightSource;

class TSelectionAction : public TBaseAction {
  ORV_ACTION_CLASS(TSelectionAction)

public:
  using TBaseAction::TBaseAction;

  // The pick ray: auxiliary lines are passed over unless SelectAuxLines.
  class TSelectRay : public TRayInfo {
  public:
    bool SelectAuxLines = false;
    bool CanIntersect(const TObject3D* obj) const override;
  };

  void InitAction() override;
  void DoneAction() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void DblClick(TMouseButton button, int32_t x, int32_t y) override;
  void Paint2D() override;
  void SelectionChanged(TObject3D* obj) override;

  // Sets the selected state of the objects the window selects. The given
  // rectangle runs from the press point to the release point (not
  // normalised): left not greater than right is an inside selection.
  virtual void SelectByWindow(const TRect& rect, bool value);
  // After a pick, with the picked object (nil: a click cleared the
  // selection).
  virtual void ObjectPicked(TObject3D* obj) {}

  // The object the ray through the pixel hits first (nil: none).
  TObject3D* PickObject(int32_t x, int32_t y);
  void SelectAt(int32_t x, int32_t y, TShiftState shift);

  bool SelectObjects() const { return FSelectObjects; }
  void SetSelectObjects(bool v) { FSelectObjects = v; }
  bool SelectLights() const { return FSelectLights; }
  void SetSelectLights(bool v) { FSelectLights = v; }
  bool SelectLightTarget() const { return FSelectLightTarget; }
  bool SelectOnMouseUp() const { return FSelectOnMouseUp; }
  TObject3D* ObjUnderCursor() const { return FObjUnderCursor; }
  bool SelectingByWindow() const { return FSelectByWindow; }

protected:
  ~TSelectionAction() override = default;

  bool FSelectObjects = true;
  bool FSelectLights = false;
  bool FSelectOnMouseUp = false;
  bool FSelectLightTarget = false;
  TObject3D* FObjUnderCursor = nullptr;
  bool FObjAlreadySelect = false;
  bool FSelectByWindow = false;
  std::unique_ptr<TSelectRay> FTempRay;

private:
  // The window test of one object (see SelectByWindow).
  bool WindowTest(TObject3D* obj, const TRect& rect, bool inside) const;
  bool PointInRect(const TVector3d& p, const TRect& rect) const;
};

class TMoveLightAction : public TSelectionAction {
  ORV_ACTION_CLASS(TMoveLightAction)

public:
  using TSelectionAction::TSelectionAction;

  void InitAction() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

  // A dragged target snaps onto the model surface under the pointer.
  bool SmartTargetPoint() const { return FSmartTargetPoint; }
  void SetSmartTargetPoint(bool v) { FSmartTargetPoint = v; }
  TLightSource* MoveLight() const { return FMoveLight; }

protected:
  ~TMoveLightAction() override = default;

private:
  bool FSmartTargetPoint = false;
  bool FMoveStarted = false;
  bool FMoved = false;
  TLightSource* FMoveLight = nullptr;
};

} // namespace orv
