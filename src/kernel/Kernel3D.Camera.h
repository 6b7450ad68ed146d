// Kernel3D: TCamera3D, the view of one viewport. It orbits the model centre
// by two angles (tilt about X, turn about Y, in degrees) or by a free
// trackball rotation, zooms by a scale, shifts the picture by pixels, and
// projects in parallel or in perspective. A walk-through ("navigation") mode
// has its own eye position and field of view. Standard views (front, top,
// ...) fix the angles; animation brackets show a change as one smooth
// transition.
//
// The projection, model-view, combined and window matrices with their
// inverses and the view position and directions are derived on demand and
// cached until the next change (CameraChanged).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "geometry/Geometry2D.h"
#include "geometry/Geometry3D.MatrixStack.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class TViewport3D;

// A pixel of the drawing area (x to the right, y downwards).
struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// Pixel margins or a pixel rectangle.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

enum TProjection3d : uint8_t {
  p3dNone = 0,
  p3dFront = 1,
  p3dBack = 2,
  p3dLeft = 3,
  p3dRight = 4,
  p3dTop = 5,
  p3dBottom = 6,
  p3dIsometric = 7,
  p3dPerspective = 8,
  p3dAutoStandart = 9,
  p3dAutoLeft = 10,
  p3dAutoRight = 11,
  p3dAutoTop = 12,
  p3dAutoBottom = 13,
  p3dAllowRotate = 14,
};

class TCamera3D {
public:
  explicit TCamera3D(TViewport3D* view);
  virtual ~TCamera3D();
  TCamera3D(const TCamera3D&) = delete;
  TCamera3D& operator=(const TCamera3D&) = delete;

  // ---- Matrix set-up (overridable) ----
  virtual void SetupProjection(TMatrix3D& m);
  virtual void SetupView(TMatrix3D& m);
  // SetupProjection, then SetupView.
  virtual void SetupTransform(TMatrix3D& m);
  // Drops the cached values, fires OnChange and the designer's
  // OnCameraChange, and repaints.
  virtual void CameraChanged();
  // Mouse orbiting, one degree per pixel.
  virtual void RotateCamera(const TPoint& oldPos, const TPoint& newPos);

  // ---- Owners ----
  TDesigner3D* DS() const { return FDesigner; }
  TViewport3D* View() const { return FView; }
  std::function<void(TCamera3D* sender)> OnChange;

  // Takes the model's centre and bounding-sphere radius (at least 0.01).
  void Update();
  const TVector3d& RotCenter() const { return FRotCenter; }
  double RotSphereRad() const { return FRotSphereRad; }

  // ---- Angles and rotation ----
  double AngleX() const { return FAngleX; }
  // Limited to -75..75 in navigation mode; kept in (-180, 180].
  void SetAngleX(double value);
  double AngleY() const { return FAngleY; }
  void SetAngleY(double value);
  // Derives the rotation from the angles.
  void UpdateRotation();
  const TQuaternion& Rotation() const { return FRotation; }
  // Only in trackball mode (else E3DError "Camera is not in trackball
  // mode"); the angles stay as they are.
  void SetRotation(const TQuaternion& value);
  bool TrackBall() const { return FTrackBall; }
  void SetTrackBall(bool value);
  void RotateLeft(const TQuaternion& q);
  void RotateRight(const TQuaternion& q);
  // The angles that make the camera look along the direction.
  void RotateTo(const TVector3d& newViewDir);
  bool IsAnglesEqualTo(double fiX, double fiY) const;

  // ---- Zoom and shift ----
  double MoveX() const { return FMoveX; }
  void SetMoveX(double value);
  double MoveY() const { return FMoveY; }
  void SetMoveY(double value);
  double Scale() const { return FScale; }
  // Limited to 1e-6..1e7.
  void SetScale(double value);
  // About the centre of the drawing area.
  void Zoom(double factor);
  // Keeps the pixel under the mouse (viewport relative) in place.
  void SetScaleFromPoint(double newScale, const TPoint& mousePos);
  // Keeps the model point under the same pixel.
  void SetScaleFromPoint(double newScale, const TVector3d& pos3);

  // ---- Projection ----
  bool Perspective() const { return FPerspective; }
  void SetPerspective(bool value);
  double PerspAspect() const { return FPerspAspect; }
  // At least 2.
  void SetPerspAspect(double value);
  TProjection3d Projection() const { return GetProjection(); }
  void SetProjection(TProjection3d value);
  bool FixedProjection() const { return FFixedProjection; }
  void SetFixedProjection(bool value) { FFixedProjection = value; }
  const TVector3d& FixedProjectionPos() const { return FFixedProjectionPos; }
  void SetFixedProjectionPos(const TVector3d& value) { FFixedProjectionPos = value; }

  // ---- Walk-through mode ----
  bool Navigation() const { return FNavigation; }
  void SetNavigation(bool value);
  double NavigationAngleOfView() const { return FNavigationAngleOfView; }
  // Limited to 15..120 degrees.
  void SetNavigationAngleOfView(double value);
  const TVector3d& NavigationPosition() const { return FNavigPos; }
  // Ignored at 5 model radii or more from the origin.
  void SetNavigationPosition(const TVector3d& value);
  // The walk-through moves are the designer's; these change nothing.
  void TranslatePosition(double) {}
  void TranslateSide(double) {}
  void TranslateHeight(double) {}

  bool Animated() const { return FAnimated; }
  void SetAnimated(bool value);

  // ---- Derived values (cached) ----
  const TMatrix4& ProjectionMatrix();
  const TMatrix4& ModelViewMatrix();
  const TMatrix4& TransformMatrix();
  // Model to window pixels of the whole area (y downwards).
  const TMatrix4& WindowTransformMatrix();
  const TMatrix4& InvProjectionMatrix();
  const TMatrix4& InvModelViewMatrix();
  const TMatrix4& InvTransformMatrix();
  const TMatrix4& InvWindowTransformMatrix();
  const TVector3d& ViewPosition();
  const TVector3d& ViewDirection();
  const TVector3d& UpDirection();
  const TVector3d& RightDirection();
  // The ray through the centre of a pixel of the whole area (unit
  // direction), from the near plane on.
  void GetRayFromPoint(double xp, double yp, TVector3d& rayPos, TVector3d& rayDir);
  // Pixels of the whole area, y downwards.
  T2DPoint ModelToScreen(const TVector3d& pos);

  // ---- Copies and animation ----
  // The persistent state of src (and its rotation centre and radius).
  void Assign(const TCamera3D& src);
  // Changes between BeginAnimate and the outermost EndAnimate are shown as
  // one animation.
  void BeginAnimate();
  void EndAnimate();
  bool IsAnimating() const { return FAnimateCount > 0 || FIsAnimating; }
  void AnimateTo(const TCamera3D& dest);
  // Needs trackball mode (the copy's rotation setter raises otherwise).
  void AnimateTo(const TQuaternion& rotation);
  void AnimateTo(double newAngleX, double newAngleY);

  // ---- Persistence ----
  void SaveToXBS(TXBSNode* node) const;
  // A nil node changes nothing; the values are taken as stored.
  void LoadFromXBS(const TXBSNode* node);
  void SaveToXml(TXmlNode node) const;
  void LoadFromXml(TXmlNode node);

private:
  TProjection3d GetProjection() const;
  // The designer's model radius (0 without designer).
  double ModelRadius() const;
  TVector3d ModelCenter() const;
  double DSWidth() const;
  double DSHeight() const;
  double DSAspect() const;
  std::unique_ptr<TCamera3D> Copy() const;
  void CameraStateLoaded();

  TDesigner3D* FDesigner = nullptr;
  TViewport3D* FView = nullptr;
  bool FAnimated = false;
  bool FNavigation = false;
  bool FPerspective = true;
  TQuaternion FRotation = IdentityQuaternion;
  double FMoveY = 0;
  double FMoveX = 0;
  double FAngleX = 0;
  double FAngleY = 0;
  double FIsoAngleX = 0;
  double FIsoAngleY = 0;
  double FScale = 1;
  double FPerspAspect = 5;
  double FNavigationAngleOfView = 60;
  TVector3d FNavigPos;
  bool FFixedProjection = false;
  TVector3d FFixedProjectionPos;

  // The cached values and their flags.
  enum TCached : uint8_t {
    cProjection,
    cModelView,
    cTransform,
    cWindowTransform,
    cInvProjection,
    cInvModelView,
    cInvTransform,
    cInvWindowTransform,
    cMatrixCount
  };
  enum TCachedDir : uint8_t { cViewPosition, cViewDirection, cUpDirection, cRightDirection, cDirCount };
  TMatrix4 FCurMatrix[cMatrixCount];
  bool FCurMatrixAvailable[cMatrixCount] = {};
  TVector3d FCurDir[cDirCount];
  bool FCurDirAvailable[cDirCount] = {};

  bool FTrackBall = false;
  TVector3d FRotCenter;
  double FRotSphereRad = 1;
  std::unique_ptr<TCamera3D> FSrcAnimateCamera;
  int32_t FAnimateCount = 0;
  bool FIsAnimating = false;
};

} // namespace orv
