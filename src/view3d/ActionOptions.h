// ActionOptions: the options every action of one 3D view shares, the shared
// state of the current 3D point, and the events through which the view's
// owner hears of prompts, cursors, popup menus and the life of actions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/MaterialDB.h"
#include "base/MessageDialogs.h"
#include "base/OrvInterfaces.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class TBaseAction;
class TActionDataStorage;
class TDesigner3D;
class TObject3D;
class IActionNotificationWindow;

// The behaviour generation of the tools.
enum TActionMode : uint8_t { amOrvel7, amOrvel8 };

using TActionEvent = std::function<void(TBaseAction* action)>;
// Right click without move; true when a menu was shown.
using TPopupMenuEvent = std::function<bool(int32_t x, int32_t y)>;
using TChangeHintEvent = std::function<void(const std::string& hint, TInfoMessageKind kind)>;
using TOptionsNotifyEvent = std::function<void(class TActionOptions* sender)>;

class TActionOptions {
public:
  // The store and the material base may be nil; none of the three is owned
  // (the material base is held by one reference).
  TActionOptions(TDesigner3D* ds, TActionDataStorage* storage = nullptr, IMebrinerialBase* materials = nullptr);
  virtual ~TActionOptions();
  TActionOptions(const TActionOptions&) = delete;
  TActionOptions& operator=(const TActionOptions&) = delete;

  // ---- Virtual operations ----
  // The projection of the designer's camera (p3dNone without a camera).
  virtual TProjection3d GetProjection3d() const;
  // p3dAllowRotate only releases the fixed projection; any other value is
  // applied inside one camera animation, the automatic sides exchanged
  // when MiddleButtonInvDir is on.
  virtual void SetProjection3d(TProjection3d value);
  // The object that a click on obj selects.
  virtual TObject3D* GetSelectObj(TObject3D* obj) { return obj; }
  // A tool changed model content that the owner may have to refresh.
  virtual void UpdateContent() {}

  TDesigner3D* DS() const { return FDS; }
  TActionDataStorage* Storage() const { return FStorage; }
  IMebrinerialBase* Materials() const { return FMaterials.Get(); }
  IActionNotificationWindow* NotifyWnd() const { return FNotifyWindow; }
  // The notification window is set by the view's owner (not owned).
  void SetNotifyWnd(IActionNotificationWindow* value) { FNotifyWindow = value; }
  TProjection3d Projection3d() const { return GetProjection3d(); }

  // ---- Options with notifying setters ----
  TActionMode ActionMode() const { return FActionMode; }
  void SetActionMode(TActionMode value);
  double CaptureDistance() const { return FCaptureDistance; }
  void SetCaptureDistance(double value);
  TColor CaptureRectColor() const { return FCaptureRectColor; }
  void SetCaptureRectColor(TColor value);
  double CaptureRectWidth() const { return FCaptureRectWidth; }
  void SetCaptureRectWidth(double value);
  // Kept within 0.1 .. 10; no notice.
  double ScaleFactor() const { return FScaleFactor; }
  void SetScaleFactor(double value);

  // ---- Plain options ----
  bool ClickOnMouseUp() const { return FClickOnMouseUp; }
  void SetClickOnMouseUp(bool v) { FClickOnMouseUp = v; }
  bool SelectionUsingShift() const { return FSelectionUsingShift; }
  void SetSelectionUsingShift(bool v) { FSelectionUsingShift = v; }
  bool AutomaticEditorProjection() const { return FAutomaticEditorProjection; }
  void SetAutomaticEditorProjection(bool v) { FAutomaticEditorProjection = v; }
  bool NumberingObjects() const { return FNumberingObjects; }
  void SetNumberingObjects(bool v) { FNumberingObjects = v; }
  bool SelectAuxObjects() const { return FSelectAuxObjects; }
  void SetSelectAuxObjects(bool v) { FSelectAuxObjects = v; }
  TBindPointTypes BindingTypes() const { return FBindingTypes; }
  void SetBindingTypes(TBindPointTypes v) { FBindingTypes = v; }
  bool CapturePoints() const { return FCapturePoints; }
  void SetCapturePoints(bool v) { FCapturePoints = v; }
  bool CaptureForthcomingPoints() const { return FCaptureForthcomingPoints; }
  void SetCaptureForthcomingPoints(bool v) { FCaptureForthcomingPoints = v; }
  bool Parametrization() const { return FParametrization; }
  void SetParametrization(bool v) { FParametrization = v; }
  bool DynamicHighlight() const { return FDynamicHighlight; }
  void SetDynamicHighlight(bool v) { FDynamicHighlight = v; }
  double CapturePlaneTransparency() const { return FCapturePlaneTransparency; }
  void SetCapturePlaneTransparency(double v) { FCapturePlaneTransparency = v; }
  TColor CapturePlaneColor() const { return FCapturePlaneColor; }
  void SetCapturePlaneColor(TColor v) { FCapturePlaneColor = v; }
  TColor CapturePlaneColor2() const { return FCapturePlaneColor2; }
  void SetCapturePlaneColor2(TColor v) { FCapturePlaneColor2 = v; }
  bool OrthoEnabled() const { return FOrthoEnabled; }
  void SetOrthoEnabled(bool v) { FOrthoEnabled = v; }
  double OrthoAngle() const { return FOrthoAngle; }
  void SetOrthoAngle(double v) { FOrthoAngle = v; }
  double OrthoStep() const { return FOrthoStep; }
  void SetOrthoStep(double v) { FOrthoStep = v; }
  bool MiddleButtonChangeView() const { return FMiddleButtonChangeView; }
  void SetMiddleButtonChangeView(bool v) { FMiddleButtonChangeView = v; }
  bool MiddleButtonInvDir() const { return FMiddleButtonInvDir; }
  void SetMiddleButtonInvDir(bool v) { FMiddleButtonInvDir = v; }
  bool MiddleButtonPointCapture() const { return FMiddleButtonPointCapture; }
  void SetMiddleButtonPointCapture(bool v) { FMiddleButtonPointCapture = v; }
  const std::string& ActiveMaterial() const { return FActiveMaterial; }
  void SetActiveMaterial(const std::string& v) { FActiveMaterial = v; }
  double ActiveMaterialWidth() const { return FActiveMaterialWidth; }
  void SetActiveMaterialWidth(double v) { FActiveMaterialWidth = v; }
  TColor ActiveColor() const { return FActiveColor; }
  void SetActiveColor(TColor v) { FActiveColor = v; }
  bool GridEnabled() const { return FGridEnabled; }
  void SetGridEnabled(bool v) { FGridEnabled = v; }
  double GridSize() const { return FGridSize; }
  void SetGridSize(double v) { FGridSize = v; }
  double GridPointSize() const { return FGridPointSize; }
  void SetGridPointSize(double v) { FGridPointSize = v; }
  // The width in pixels of the screen showing the view (sizes the view
  // gesture); the designer's width until the view's owner sets it.
  int32_t ScreenWidth() const;
  void SetScreenWidth(int32_t v) { FScreenWidth = v; }

  // ---- Shared state of the current point ----
  const TVector3d& PosValue() const { return FPosValue; }
  void SetPosValue(const TVector3d& v) { FPosValue = v; }
  bool PointAvailable() const { return FPointAvailable; }
  void SetPointAvailable(bool v) { FPointAvailable = v; }
  TBindPointType Point3Type() const { return FPoint3Type; }
  void SetPoint3Type(TBindPointType v) { FPoint3Type = v; }
  bool PointAvailableDraw() const { return FPointAvailableDraw; }
  void SetPointAvailableDraw(bool v) { FPointAvailableDraw = v; }
  const TVector3d& Pos3Near() const { return FPos3Near; }
  void SetPos3Near(const TVector3d& v) { FPos3Near = v; }
  bool ShowNearPoint() const { return FShowNearPoint; }
  void SetShowNearPoint(bool v) { FShowNearPoint = v; }

  // ---- Events ----
  TOptionsNotifyEvent OnChange;
  TActionEvent AfterActionCreation;
  TActionEvent BeforeActionDestruction;
  TActionEvent AfterActionDestruction;
  TPopupMenuEvent OnPopupMenu;
  TChangeHintEvent OnChangeHint;
  TActionEvent OnChangeCursor;

protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }

private:
  TDesigner3D* FDS;
  TActionDataStorage* FStorage;
  TIntf<IMebrinerialBase> FMaterials;
  TActionMode FActionMode = amOrvel8;
  bool FClickOnMouseUp = false;
  double FScaleFactor = 1.2;
  bool FSelectionUsingShift = true;
  bool FAutomaticEditorProjection = false;
  bool FNumberingObjects = false;
  bool FSelectAuxObjects = false;
  TBindPointTypes FBindingTypes = BindPointBit(bptEnd) | BindPointBit(bptMiddle) | BindPointBit(bptIntersection);
  bool FCapturePoints = false;
  bool FCaptureForthcomingPoints = true;
  double FCaptureDistance = 6;
  double FCaptureRectWidth = 2;
  TColor FCaptureRectColor = 0xFF00FF;
  bool FParametrization = true;
  bool FDynamicHighlight = true;
  double FCapturePlaneTransparency = 0;
  TColor FCapturePlaneColor = 0;
  TColor FCapturePlaneColor2 = 0;
  bool FOrthoEnabled = true;
  double FOrthoAngle = 0.12217304855585098; // 7 degrees
  double FOrthoStep = 0;
  bool FMiddleButtonChangeView = false;
  bool FMiddleButtonInvDir = false;
  bool FMiddleButtonPointCapture = true;
  std::string FActiveMaterial;
  double FActiveMaterialWidth = 0;
  TColor FActiveColor = 0;
  bool FGridEnabled = true;
  double FGridSize = 50;
  double FGridPointSize = 1;
  int32_t FScreenWidth = 0;
  TVector3d FPosValue{0, 0, 0};
  bool FPointAvailable = false;
  TBindPointType FPoint3Type = bptEnd;
  bool FPointAvailableDraw = false;
  TVector3d FPos3Near{0, 0, 0};
  bool FShowNearPoint = false;
  IActionNotificationWindow* FNotifyWindow = nullptr;
};

} // namespace orv
