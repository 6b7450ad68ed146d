// The 3D view handed to outside hosts: a 3D control showing its own model,
// with the kernel's navigation and a selection of whole top-level objects
// through the host's pick filter.
#pragma once

#include <memory>

#include "korvanel/Intf3D.h"
#include "view3d/ActionOptions.h"
#include "view3d/SelectionActions.h"
#include "view3d/qt/Control3D.h"

namespace orv {

// The options of the control's actions: whether a click selects, and which
// kinds of top-level object may be picked.
class TControl3DOptions : public TActionOptions {
public:
  using TActionOptions::TActionOptions;
  TObject3D* GetSelectObj(TObject3D* obj) override;
  bool SelectObjects() const { return FSelectObjects; }
  void SetSelectObjects(bool value) { FSelectObjects = value; }
  TSelection3DFilter SelFilter() const { return FSelFilter; }
  void SetSelFilter(TSelection3DFilter value) { FSelFilter = value; }

private:
  bool FSelectObjects = true;
  TSelection3DFilter FSelFilter = 0x1F;
};

// The view's own actions: a namespace of their own, since the kernel's
// window has an action of the same name.
namespace korvanel {

// The control's selection: the select switch taken from the control's
// options when it starts, no highlighting of edges under the cursor.
class TDefaultAction : public TSelectionAction {
  ORV_ACTION_CLASS(TDefaultAction)

public:
  TDefaultAction(IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo);
  explicit TDefaultAction(TBaseAction* owner) : TSelectionAction(owner) {}
  void InitAction() override;

protected:
  ~TDefaultAction() override = default;
};

} // namespace korvanel

class TControl3DImpl : public TControl3D, public IControl3D {
public:
  TControl3DImpl();
  ~TControl3DImpl() override;

  TControl3DOptions* HostOptions() const { return FHostOptions.get(); }

  // IOrvUnknown: a window component does not count references.
  int32_t AddRef() override { return -1; }
  int32_t Release() override { return -1; }
  bool QueryInterface(const char* iid, void** out) override;

  // IControl3D
  IModel3D* GetModel() override;
  ICamera3D* GetCamera() override;
  QWidget* GetParentWindow() override { return parentWidget(); }
  void SetParentWindow(QWidget* value) override;
  TControl3DDrawMode GetDrawMode() override;
  void SetDrawMode(TControl3DDrawMode value) override;
  TControl3DProjection GetProjection() override;
  void SetProjection(TControl3DProjection value) override;
  bool GetSelectObjects() override { return FHostOptions->SelectObjects(); }
  void SetSelectObjects(bool value) override;
  TSelection3DFilter GetSelectFilter() override { return FHostOptions->SelFilter(); }
  void SetSelectFilter(TSelection3DFilter value) override { FHostOptions->SetSelFilter(value); }
  void MouseWheel(uint32_t shift, int32_t wheelDelta, int32_t x, int32_t y) override;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

private:
  std::unique_ptr<TControl3DOptions> FHostOptions;
  TIntf<IModel3D> FModel;
  TIntf<ICamera3D> FCamera;
};

// The kernel's shift state of a host's shift bits (bit 0 Shift, 1 Alt,
// 2 Ctrl, 3 left, 4 right, 5 middle button, 6 double click; the rest is
// not kept).
TShiftState HostShiftState(uint32_t shift);

// A new control without parent (InitControl3D); it shows once it is given
// a host window.
IControl3D* NewControl3D();

} // namespace orv
