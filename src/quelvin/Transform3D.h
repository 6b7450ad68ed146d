// Transform3D: the viewer's precise move ("Переместить") and rotate
// ("Повернуть") tools. Both collect clones of the selected (and the
// highlighted) objects into a preview list drawn in grey lines, transform
// the preview while the user points or types, and apply the preview's
// transform to the objects, or to copies of them, as one undo step.
#pragma once

#include <cstdint>
#include <string>

#include "contour/DynToolParameters.h"
#include "view3d/FrameActionMng.h"

namespace orv {
class T3DObjectList;
class TObject3D;
} // namespace orv

namespace orv::quelvin {

class TTransform3DAction : public TBaseAction {
  ORV_ACTION_CLASS(TTransform3DAction)

public:
  using TBaseAction::TBaseAction;

  void InitAction() override;
  void DoneAction() override;
  // "Copy": the check state of "Копировать" (default false).
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  // A typed value updates the preview at once.
  virtual void ValueChanged();

  // Clones of the selected objects, then of the highlighted unselected
  // ones, placed where their originals are; the preview transform reset.
  void CollectObjects();
  // The preview transform applied to the originals (or to copies put into
  // the active root) in one undo group of that name.
  void ApplyTransform(const std::string& name);
  void ClearTransform();

  // The preview list (its local matrix is the preview transform).
  T3DObjectList* Preview() const { return FTransform; }
  IDynButton* CopyButton() const { return FCopy.Get(); }
  bool CopyChecked() const;

protected:
  ~TTransform3DAction() override;

  T3DObjectList* FTransform = nullptr;
  TDynItemHandle<IDynButton> FCopy;

private:
  void AddClone(TObject3D* obj);
};

class TPreciseMoveAction : public TTransform3DAction {
  ORV_ACTION_CLASS(TPreciseMoveAction)

public:
  using TTransform3DAction::TTransform3DAction;

  void InitAction() override;
  void DoneAction() override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;
  static std::string PrettyActionName();

  bool StartAssigned() const { return FStartAssigned; }
  const TVector3d& StartPos() const { return FStartPos; }
  IDynFloat* DxVal() const { return FDxVal.Get(); }
  IDynFloat* DyVal() const { return FDyVal.Get(); }
  IDynFloat* DzVal() const { return FDzVal.Get(); }
  IDynFloat* AngleVal() const { return FAngleVal.Get(); }

protected:
  ~TPreciseMoveAction() override = default;

private:
  bool FStartAssigned = false;
  TVector3d FStartPos;
  TDynItemHandle<IDynFloat> FDxVal, FDyVal, FDzVal, FAngleVal;
};

class TPreciseRotateAction : public TTransform3DAction {
  ORV_ACTION_CLASS(TPreciseRotateAction)

public:
  using TTransform3DAction::TTransform3DAction;

  void InitAction() override;
  void DoneAction() override;
  void MouseHover() override;
  void Click() override;
  void Paint2D() override;
  void UpdateHint() override;
  // Then a click at the current position: a typed angle is applied.
  void ValueChanged() override;
  static std::string PrettyActionName();

  bool CenterAssigned() const { return FCenterAssigned; }
  bool StartAssigned() const { return FStartAssigned; }
  const TVector3d& RotCenter() const { return FRotCenter; }
  const TVector3d& RotStartPos() const { return FRotStartPos; }
  IDynFloat* AngleVal() const { return FAngleVal.Get(); }
  // The angle in radians from a to b about the axis (a and b taken as they
  // are): the arc cosine of their normalised dot product clamped to
  // [-1, 1], negative when (a × b) · axis < 0; 0 when either is shorter
  // than 0.001.
  static double PointingAngle(const TVector3d& a, const TVector3d& b, const TVector3d& axis);

protected:
  ~TPreciseRotateAction() override = default;

private:
  // The rotation axis of the view.
  TVector3d ViewAxis() const;

  bool FCenterAssigned = false;
  TVector3d FRotCenter;
  bool FStartAssigned = false;
  TVector3d FRotStartPos;
  TDynItemHandle<IDynFloat> FAngleVal;
};

} // namespace orv::quelvin
