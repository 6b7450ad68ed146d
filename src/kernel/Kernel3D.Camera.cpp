/*
 * Turns a camera state (angles or a quaternion, shift, scale, projection kind) into matrices, view
 * directions and picking rays, and animates between states. Setters change the fields and end in
 * CameraChanged, which drops the cached results and notifies the listeners; the matrix getters
 * then rebuild on demand, the window matrix from the transform matrix and the inverses from their
 * sources. Walk-through mode replaces both the projection and the view with its own, ignoring
 * shift and scale. Copies travel through the XBS form, so what is stored also decides what Assign
 * and the animations carry over.
 */
#include "kernel/Kernel3D.Camera.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "geometry/Geometry3D.IO.h"
#include "kernel/Kernel3D.h"

namespace orv {

namespace {

constexpr double DegToRad = std::numbers::pi / 180;
// SetScale and the mouse zoom keep the scale within these limits; the readers do not apply them.
constexpr double MinScale = 1e-6;
constexpr double MaxScale = 1e7;
// In degrees. Staying short of 90 keeps the walking direction from becoming parallel to the fixed
// up vector (0, 1, 0) that LookAt is given.
constexpr double NavigationAngleXLimit = 75;
// The vertical field of view outside the walk-through mode: pi/6 as a
// single-precision value.
constexpr double PerspectiveFieldOfView = 0.5235987901687622;
// The eye distance (in rotation-sphere radii) a change of projection kind
// passes through.
constexpr double AnimatedPerspAspect = 25;

// Angles are kept in (-180, 180]: -180 is the same direction as 180 and is
// stored as 180, so that the back view is recognised whichever way it was
// reached.
double CameraAngle(double degrees) {
  const double a = NormalizeAngle180(degrees);
  return a <= -180 ? 180 : a;
}

// Milliseconds from a steady clock, so a change of the system time does not disturb an animation.
// The 32-bit value wraps after about 49 days, but an unsigned difference of two readings stays
// right across one wrap.
uint32_t TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Tilts the vector (0, 0, 1) about X first and then turns it about Y, so the tilt stays relative
// to the horizontal plane whatever the turn. Both angles are in degrees.
TVector3d NavigationDirection(double angleX, double angleY) {
  TVector3d a{0, 0, 1};
  RotateVector(a, {1, 0, 0}, -angleX * DegToRad);
  RotateVector(a, {0, 1, 0}, -angleY * DegToRad);
  return a;
}

} // namespace

TCamera3D::TCamera3D(TViewport3D* view) : FDesigner(view ? view->DS() : nullptr), FView(view) {}

TCamera3D::~TCamera3D() = default;

// ---------------------------------------------------------------------------
// Designer values

double TCamera3D::ModelRadius() const {
  // The model may be absent; a radius of 0 then makes SetNavigationPosition refuse every position.
  return FDesigner && FDesigner->Model() ? FDesigner->Model()->SphereRad() : 0;
}

TVector3d TCamera3D::ModelCenter() const {
  return FDesigner && FDesigner->Model() ? FDesigner->Model()->GCenter() : ZeroVector;
}

double TCamera3D::DSWidth() const {
  return FDesigner ? FDesigner->Width() : 0;
}

double TCamera3D::DSHeight() const {
  return FDesigner ? FDesigner->Height() : 0;
}

double TCamera3D::DSAspect() const {
  return FDesigner ? FDesigner->Aspect() : 1;
}

void TCamera3D::Update() {
  // Without a model the previous centre and radius stay in force.
  if (!FDesigner || !FDesigner->Model()) return;
  FRotCenter = ModelCenter();
  // The lower bound keeps the eye at a positive distance when the model is empty or a single
  // point.
  FRotSphereRad = std::max(ModelRadius(), 0.01);
}

// Code that writes camera fields directly has to call this afterwards, or the getters keep
// returning results of the old state.
void TCamera3D::CameraChanged() {
  // The caches are dropped before anyone is told, so a handler that asks for a matrix gets the new
  // one.
  std::fill(std::begin(FCurMatrixAvailable), std::end(FCurMatrixAvailable), false);
  std::fill(std::begin(FCurDirAvailable), std::end(FCurDirAvailable), false);
  if (OnChange) OnChange(this);
  if (FDesigner) {
    if (FDesigner->OnCameraChange) FDesigner->OnCameraChange(this);
    FDesigner->Repaint();
  }
}

// ---------------------------------------------------------------------------
// Angles and rotation

void TCamera3D::SetAngleX(double value) {
  if (FNavigation) value = ClampValue(value, -NavigationAngleXLimit, NavigationAngleXLimit);
  FAngleX = CameraAngle(value);
  // Remembers the last free angles; a fixed standard view leaves them alone, so that SetProjection
  // can return to them.
  if (!FFixedProjection) FIsoAngleX = FAngleX;
  UpdateRotation();
}

void TCamera3D::SetAngleY(double value) {
  FAngleY = CameraAngle(value);
  if (!FFixedProjection) FIsoAngleY = FAngleY;
  UpdateRotation();
}

// Derives the quaternion from the two angles even outside trackball mode. Switching that mode on
// can therefore continue from the current view, and animations can interpolate the quaternion in
// either mode.
void TCamera3D::UpdateRotation() {
  std::unique_ptr<TObject3D> turn(TObject3D::Create(nullptr));
  turn->RotateX(FAngleX * DegToRad);
  turn->RotateInCurSys({0, 1, 0}, FAngleY * DegToRad);
  FRotation = turn->Rotation();
  Update();
  CameraChanged();
}

void TCamera3D::SetRotation(const TQuaternion& value) {
  // RotateLeft, RotateRight and the quaternion form of AnimateTo share this precondition. The
  // stored angles are not updated from the quaternion.
  if (!FTrackBall) throw E3DError("Camera is not in trackball mode");
  FRotation = value;
  CameraChanged();
}

void TCamera3D::SetTrackBall(bool value) {
  if (value == FTrackBall) return;
  FTrackBall = value;
  // Leaving trackball mode discards the free rotation and returns to the last stored angles;
  // entering it needs no work because FRotation is already set.
  if (!value) UpdateRotation();
}

void TCamera3D::RotateLeft(const TQuaternion& q) {
  // Quaternion products do not commute, so the same q generally turns the view differently here
  // than in RotateRight.
  SetRotation(QuaternionMultiply(q, FRotation));
}

void TCamera3D::RotateRight(const TQuaternion& q) {
  SetRotation(QuaternionMultiply(FRotation, q));
}

void TCamera3D::RotateCamera(const TPoint& oldPos, const TPoint& newPos) {
  // One pixel is one degree: a drag from (100, 100) to (110, 95) takes 5 from angle X and adds 10
  // to angle Y.
  SetAngleX(FAngleX + newPos.Y - oldPos.Y);
  SetAngleY(FAngleY + newPos.X - oldPos.X);
}

void TCamera3D::RotateTo(const TVector3d& newViewDir) {
  // Expects a unit vector. The clamp stops a rounding excess such as 1.0000001 from making asin
  // return NaN.
  const double ax = std::asin(ClampValue(newViewDir.y, -1, 1));
  // The turn about Y from both horizontal components, so that a direction
  // pointing away from the front (z < 0) is not mirrored to the front half.
  double ay = 0;
  // Looking straight up or down has no horizontal part, so the turn stays 0. The direction (1, 0,
  // 0) gives angle X 0 and angle Y -90, the right view.
  if (std::fabs(std::cos(ax)) > NearZeroEpsilon) ay = std::atan2(-newViewDir.x, newViewDir.z);
  SetAngleX(ax / DegToRad);
  SetAngleY(ay / DegToRad);
}

bool TCamera3D::IsAnglesEqualTo(double fiX, double fiY) const {
  // Compares plain differences without wrapping round the circle, which relies on the setters
  // storing the back view as 180 and not -180.
  return std::fabs(fiX - FAngleX) < GeomEpsilon && std::fabs(fiY - FAngleY) < GeomEpsilon;
}

// ---------------------------------------------------------------------------
// Zoom and shift

void TCamera3D::SetMoveX(double value) {
  // The shift is in pixels of the designer's window, and a positive X moves the picture to the
  // right.
  FMoveX = value;
  CameraChanged();
}

void TCamera3D::SetMoveY(double value) {
  FMoveY = value;
  CameraChanged();
}

void TCamera3D::SetScale(double value) {
  FScale = ClampValue(value, MinScale, MaxScale);
  Update();
  CameraChanged();
}

void TCamera3D::Zoom(double factor) {
  const int32_t w = FDesigner ? FDesigner->Width() : 0;
  const int32_t h = FDesigner ? FDesigner->Height() : 0;
  // The point held still is the middle of the designer's area, not that of the viewport.
  SetScaleFromPoint(factor * FScale, TPoint{w / 2, h / 2});
}

void TCamera3D::SetScaleFromPoint(double newScale, const TPoint& mousePos) {
  // Limited before the ratio is taken, so that the shift matches the scale really stored; at a
  // limit k becomes 1 and the picture does not creep. The division needs a nonzero FScale.
  const double v = ClampValue(newScale, MinScale, MaxScale);
  const double k = v / FScale;
  double wLeft = 0, wWidth = DSWidth(), wBottom = 0, wHeight = DSHeight();
  if (FView) {
    wLeft = FView->WLeft();
    wWidth = FView->WWidth();
    wBottom = FView->WBottom();
    wHeight = FView->WHeight();
  }
  const double c = mousePos.X - (wLeft + wWidth / 2);
  // Keeps the model point under the mouse in place. With the mouse 100 pixels right of the centre,
  // a shift of 20 and k = 2, the new shift is 100 - 80 * 2 = -60, and the point lands at -60 + 160
  // = 100 again.
  FMoveX = c - (c - FMoveX) * k;
  const double e = wBottom + wHeight / 2 - mousePos.Y;
  FMoveY = e - k * (e - FMoveY);
  SetScale(v);
}

void TCamera3D::SetScaleFromPoint(double newScale, const TVector3d& pos3) {
  // Measures where the point falls before and after scaling and shifts the picture back by the
  // difference.
  const T2DPoint s0 = ModelToScreen(pos3);
  SetScale(newScale);
  const T2DPoint s1 = ModelToScreen(pos3);
  SetMoveX(FMoveX + s0.x - s1.x);
  // Screen Y grows downwards but FMoveY upwards, hence the opposite sign: a point that slid from
  // 100 to 120 needs 20 more.
  SetMoveY(FMoveY - (s0.y - s1.y));
}

// ---------------------------------------------------------------------------
// Projection and walk-through mode

void TCamera3D::SetPerspective(bool value) {
  if (value == FPerspective) return;
  FPerspective = value;
  Update();
  CameraChanged();
  // Called after the caches are dropped, so whatever ViewAll asks of this camera already reflects
  // the new projection kind.
  if (FDesigner) FDesigner->ViewAll(-1, false);
}

void TCamera3D::SetPerspAspect(double value) {
  // The value is the eye distance in rotation-sphere radii; at least 2 keeps the eye outside that
  // sphere.
  FPerspAspect = value < 2 ? 2 : value;
  Update();
  CameraChanged();
  if (FDesigner) FDesigner->ViewAll(-1, false);
}

void TCamera3D::SetNavigation(bool value) {
  if (value == FNavigation) return;
  FNavigation = value;
  // Setting the angle to itself applies the walk-through limit, so 90 becomes 75 on entry, and
  // also sends the change notification. Leaving the mode does not bring the old angle back.
  SetAngleX(FAngleX);
  if (FDesigner) FDesigner->ViewAll(-1, false);
}

void TCamera3D::SetNavigationAngleOfView(double value) {
  FNavigationAngleOfView = ClampValue(value, 15, 120);
  CameraChanged();
}

void TCamera3D::SetNavigationPosition(const TVector3d& value) {
  // The negated comparison also rejects a NaN position. The distance is measured from the origin,
  // not from the model's centre.
  if (!(value.Length() < 5 * ModelRadius())) return;
  FNavigPos = value;
  CameraChanged();
}

void TCamera3D::SetAnimated(bool value) {
  FAnimated = value;
  CameraChanged();
}

TProjection3d TCamera3D::GetProjection() const {
  if (FFixedProjection) {
    struct TView {
      double ax, ay;
      TProjection3d projection;
    };
    static constexpr TView Views[] = {{0, 0, p3dFront},   {0, 180, p3dBack}, {0, 90, p3dLeft},
                                      {0, -90, p3dRight}, {90, 0, p3dTop},   {-90, 0, p3dBottom}};
    // The kind is recognised from the angles alone; a fixed camera at other angles is reported as
    // isometric.
    for (const TView& v : Views)
      if (IsAnglesEqualTo(v.ax, v.ay)) return v.projection;
    return p3dIsometric;
  }
  return FPerspective ? p3dPerspective : p3dIsometric;
}

void TCamera3D::SetProjection(TProjection3d value) {
  // Only releases the fixed view; angles and picture stay as they are.
  if (value == p3dAllowRotate) {
    FFixedProjection = false;
    return;
  }
  // The model point at the centre of the viewport stays there.
  double cx = 0, cy = 0;
  TVector3d p = ModelCenter();
  const bool keepCentre = FDesigner && FView;
  if (keepCentre) {
    cx = FView->WLeft() + FView->WWidth() / 2;
    // The viewport's bottom is measured upwards while window coordinates run downwards, so the
    // centre is converted here.
    cy = FDesigner->Height() - FView->WBottom() - FView->WHeight() / 2;
    TVector3d rayPos, rayDir;
    GetRayFromPoint(cx, cy, rayPos, rayDir);
    // The foot of the perpendicular from the model's centre to the ray through the viewport
    // centre. Any point of the ray would show at the same place now, but this one is at the
    // model's depth.
    p = rayPos + rayDir * (rayDir * (ModelCenter() - rayPos));
  }
  if (value == p3dIsometric || value == p3dPerspective) {
    // Cleared before the angles are set, so that the setters go on recording them as the free
    // angles.
    FFixedProjection = false;
    const double ax = FIsoAngleX, ay = FIsoAngleY;
    SetAngleX(ax);
    SetAngleY(ay);
    SetPerspective(value == p3dPerspective);
  } else {
    // Set before the angles change, so that the standard view does not overwrite the remembered
    // free angles.
    FFixedProjection = true;
    SetPerspective(false);
    double ax = FAngleX, ay = FAngleY;
    bool set = true;
    switch (value) {
    case p3dFront: ax = 0, ay = 0; break;
    case p3dBack: ax = 0, ay = 180; break;
    case p3dLeft: ax = 0, ay = 90; break;
    case p3dRight: ax = 0, ay = -90; break;
    case p3dTop: ax = 90, ay = 0; break;
    case p3dBottom: ax = -90, ay = 0; break;
    // Fixes the camera in a parallel projection at its present angles.
    case p3dNone: set = false; break;
    default: {
      // Automatic views turn from the nearest standard angles.
      ax = std::nearbyint(FAngleX / 90) * 90;
      // A turn of 100 snaps to 90, and p3dAutoRight then gives 180. Applied again it gives 270,
      // which SetAngleY stores as -90.
      ay = std::nearbyint(FAngleY / 90) * 90;
      if (value == p3dAutoLeft) {
        ax = 0;
        ay -= 90;
      } else if (value == p3dAutoRight) {
        ax = 0;
        ay += 90;
      } else if (value == p3dAutoTop) {
        ax += 90;
      } else if (value == p3dAutoBottom) {
        ax -= 90;
      }
      break;
    }
    }
    if (set) {
      SetAngleX(ax);
      SetAngleY(ay);
    }
  }
  if (keepCentre) {
    // Measured last, because the angle and projection changes above, including any ViewAll, may
    // have moved the point.
    const T2DPoint s = ModelToScreen(p);
    FMoveX -= s.x - cx;
    FMoveY -= cy - s.y;
    CameraChanged();
  }
}

// ---------------------------------------------------------------------------
// Matrices

void TCamera3D::SetupProjection(TMatrix3D& m) {
  const double r = ModelRadius();
  if (FNavigation) {
    // Positions are accepted up to 5 radii from the origin, so 6 radii also cover the far side of
    // a model centred there. With r = 1000 the range is 1 to 6000.
    m.Perspective(FNavigationAngleOfView * DegToRad, DSAspect(), 0.001 * r, 6 * r);
    return;
  }
  if (FView && FView->WWidth() > 0 && FView->WHeight() > 0)
    m.Translate(2 * FMoveX / DSWidth(), 2 * FMoveY / DSHeight(), 0);
  // Depth is not scaled, so zooming leaves the clipping distances alone. The shift above acts
  // after the projection, where the window is 2 units wide: 100 pixels of 800 become 0.25.
  m.Scale(FScale, FScale, 1);
  const double dist = FRotSphereRad * FPerspAspect;
  // How far the rotation centre lies beyond the model's centre along the view. With equal centres,
  // both radii 10 and an aspect of 25, the eye distance is 250 and the range runs from 240 to 260.
  const double b = (FRotCenter - ModelCenter()) * ViewDirection();
  double near0 = -b - r + dist;
  const double far0 = r - b + dist;
  // A perspective near plane has to lie in front of the eye, so a range starting too close falls
  // back to the rotation sphere, and to no less than 1.
  if (FPerspective && near0 < 1) near0 = std::max(dist - FRotSphereRad, 1.0);
  double n = near0, f = far0;
  if (FDesigner) FDesigner->CalculateClipRange(n, f, this);
  // The designer can widen the range but not cut into the model's own.
  n = std::min(n, near0);
  f = std::max(f, far0);
  // Near and far must differ, or the projection would divide by zero.
  if (n + 0.001 > f) f = n + 1;
  if (FPerspective)
    m.Perspective(PerspectiveFieldOfView, DSAspect(), n, f);
  else
    m.Ortho(-DSAspect(), DSAspect(), -1, 1, n, f);
}

void TCamera3D::SetupView(TMatrix3D& m) {
  if (FNavigation) {
    const TVector3d a = NavigationDirection(FAngleX, FAngleY);
    m.LookAt(FNavigPos, FNavigPos + a, {0, 1, 0});
    return;
  }
  // The steps act on a point in reverse order: the rotation centre goes to the origin, the model
  // is turned, and then it is pushed away from the eye.
  m.Translate(0, 0, -FRotSphereRad * FPerspAspect);
  if (FTrackBall) {
    m.Multiply(QuaternionToMatrix(FRotation));
  } else {
    m.RotateX(FAngleX * DegToRad);
    m.RotateY(FAngleY * DegToRad);
  }
  m.Translate(-FRotCenter.x, -FRotCenter.y, -FRotCenter.z);
}

void TCamera3D::SetupTransform(TMatrix3D& m) {
  SetupProjection(m);
  SetupView(m);
}

// Like the other matrix getters, returns a reference into the cache. Its contents change when the
// matrix is rebuilt after a camera change, so a caller that needs the old values must copy them.
const TMatrix4& TCamera3D::ProjectionMatrix() {
  if (!FCurMatrixAvailable[cProjection]) {
    TMatrix3D m;
    SetupProjection(m);
    FCurMatrix[cProjection] = m.Matrix;
    FCurMatrixAvailable[cProjection] = true;
  }
  return FCurMatrix[cProjection];
}

const TMatrix4& TCamera3D::ModelViewMatrix() {
  if (!FCurMatrixAvailable[cModelView]) {
    TMatrix3D m;
    m.SetAffine(true);
    SetupView(m);
    FCurMatrix[cModelView] = m.Matrix;
    FCurMatrixAvailable[cModelView] = true;
  }
  return FCurMatrix[cModelView];
}

const TMatrix4& TCamera3D::TransformMatrix() {
  if (!FCurMatrixAvailable[cTransform]) {
    TMatrix3D m;
    SetupTransform(m);
    FCurMatrix[cTransform] = m.Matrix;
    FCurMatrixAvailable[cTransform] = true;
  }
  return FCurMatrix[cTransform];
}

const TMatrix4& TCamera3D::WindowTransformMatrix() {
  if (!FCurMatrixAvailable[cWindowTransform]) {
    TMatrix3D m;
    // Read from the last step to the first: moves the projected range -1 to 1, scales it to pixels
    // with Y turned downwards, and takes off half a pixel. For a width of 800, -1 becomes -0.5 and
    // 1 becomes 799.5.
    m.Translate(-0.5, -0.5, 0);
    m.Scale(DSWidth() / 2, -DSHeight() / 2, 1);
    m.Translate(1, -1, 0);
    m.Multiply(TransformMatrix());
    FCurMatrix[cWindowTransform] = m.Matrix;
    FCurMatrixAvailable[cWindowTransform] = true;
  }
  return FCurMatrix[cWindowTransform];
}

namespace {
// CameraChanged clears the flags of the sources and of the inverses together, so a cached inverse
// cannot outlive the matrix it was made from.
const TMatrix4& Inverse(TMatrix4& cache, bool& available, const TMatrix4& source) {
  if (!available) {
    cache = MatrixInvert(source);
    available = true;
  }
  return cache;
}
} // namespace

const TMatrix4& TCamera3D::InvProjectionMatrix() {
  const TMatrix4& source = ProjectionMatrix();
  return Inverse(FCurMatrix[cInvProjection], FCurMatrixAvailable[cInvProjection], source);
}

const TMatrix4& TCamera3D::InvModelViewMatrix() {
  const TMatrix4& source = ModelViewMatrix();
  return Inverse(FCurMatrix[cInvModelView], FCurMatrixAvailable[cInvModelView], source);
}

const TMatrix4& TCamera3D::InvTransformMatrix() {
  const TMatrix4& source = TransformMatrix();
  return Inverse(FCurMatrix[cInvTransform], FCurMatrixAvailable[cInvTransform], source);
}

const TMatrix4& TCamera3D::InvWindowTransformMatrix() {
  const TMatrix4& source = WindowTransformMatrix();
  return Inverse(FCurMatrix[cInvWindowTransform], FCurMatrixAvailable[cInvWindowTransform], source);
}

const TVector3d& TCamera3D::ViewPosition() {
  if (!FCurDirAvailable[cViewPosition]) {
    // In view space a perspective eye is the origin. A parallel projection has no such point, so
    // one well back towards the viewer stands for it.
    const TVector3d eye = FPerspective ? ZeroVector : TVector3d{0, 0, 10 * FRotSphereRad};
    FCurDir[cViewPosition] = VectorTransform(eye, InvModelViewMatrix());
    FCurDirAvailable[cViewPosition] = true;
  }
  return FCurDir[cViewPosition];
}

const TVector3d& TCamera3D::ViewDirection() {
  if (!FCurDirAvailable[cViewDirection]) {
    // View space looks along -Z with Y up and X to the right. Only the view matrix is used, which
    // lets SetupProjection call this while the projection is still being built.
    FCurDir[cViewDirection] = VectorTransformDir({0, 0, -1}, InvModelViewMatrix());
    FCurDirAvailable[cViewDirection] = true;
  }
  return FCurDir[cViewDirection];
}

const TVector3d& TCamera3D::UpDirection() {
  if (!FCurDirAvailable[cUpDirection]) {
    FCurDir[cUpDirection] = VectorTransformDir({0, 1, 0}, InvModelViewMatrix());
    FCurDirAvailable[cUpDirection] = true;
  }
  return FCurDir[cUpDirection];
}

const TVector3d& TCamera3D::RightDirection() {
  if (!FCurDirAvailable[cRightDirection]) {
    FCurDir[cRightDirection] = VectorTransformDir({1, 0, 0}, InvModelViewMatrix());
    FCurDirAvailable[cRightDirection] = true;
  }
  return FCurDir[cRightDirection];
}

void TCamera3D::GetRayFromPoint(double xp, double yp, TVector3d& rayPos, TVector3d& rayDir) {
  const TMatrix4& inv = InvWindowTransformMatrix();
  // The window matrix keeps the projected depth, so -1 lies on the near plane and 0 farther in.
  // Joining the two points gives a ray that holds for both projection kinds and points away from
  // the viewer.
  const TVector3d a = VectorTransformPerspective({xp + 0.5, yp + 0.5, -1}, inv);
  const TVector3d b = VectorTransformPerspective({xp + 0.5, yp + 0.5, 0}, inv);
  rayPos = a;
  rayDir = VectorNormalize(b - a);
}

T2DPoint TCamera3D::ModelToScreen(const TVector3d& pos) {
  const TVector3d s = VectorTransformPerspective(pos, WindowTransformMatrix());
  return {s.x, s.y};
}

// ---------------------------------------------------------------------------
// Copies and animation

void TCamera3D::Assign(const TCamera3D& src) {
  if (&src == this) return;
  TXBSDoc doc;
  // A field missing from the XBS form would be lost in copies and at the end of animations. The
  // rotation centre and radius are not stored, so they are copied by hand below; the remembered
  // free angles are not copied.
  src.SaveToXBS(&doc);
  LoadFromXBS(&doc);
  FRotSphereRad = src.FRotSphereRad;
  FRotCenter = src.FRotCenter;
}

std::unique_ptr<TCamera3D> TCamera3D::Copy() const {
  // The copy shares the viewport and designer, so its setters also reach the designer's handler
  // and repaint. OnChange is not copied.
  auto copy = std::make_unique<TCamera3D>(FView);
  copy->Assign(*this);
  return copy;
}

void TCamera3D::BeginAnimate() {
  // Only the outermost call takes the snapshot; nested calls just count.
  if (!FSrcAnimateCamera) FSrcAnimateCamera = Copy();
  ++FAnimateCount;
}

void TCamera3D::EndAnimate() {
  if (FAnimateCount > 0) --FAnimateCount;
  if (FAnimateCount > 0 || !FSrcAnimateCamera) return;
  FIsAnimating = true;
  try {
    std::unique_ptr<TCamera3D> dest = Copy();
    // The snapshot must leave the member before AnimateTo runs, since AnimateTo jumps straight to
    // its target while one is held. The target was copied first, because the next step puts the
    // camera back to its start.
    std::unique_ptr<TCamera3D> src = std::move(FSrcAnimateCamera);
    Assign(*src);
    src.reset();
    AnimateTo(*dest);
  } catch (...) {
    FIsAnimating = false;
    throw;
  }
  FIsAnimating = false;
}

void TCamera3D::AnimateTo(const TCamera3D& dest) {
  // Between BeginAnimate and EndAnimate changes apply at once; the outermost EndAnimate then plays
  // the whole way from the snapshot.
  if (FSrcAnimateCamera) {
    Assign(dest);
    return;
  }
  const bool kindDiffers = dest.FPerspective != FPerspective;
  const int32_t animateTime = FDesigner ? FDesigner->AnimateTime() : 0;
  if (animateTime > 0) {
    std::unique_ptr<TCamera3D> s = Copy();
    // Makes the view follow the interpolated quaternion rather than the angles; the final Assign
    // restores the target's own mode.
    FTrackBall = true;
    const uint32_t t0 = TickCount();
    double targetAspect = AnimatedPerspAspect;
    // A distant eye looks almost parallel, so both changes of kind run in perspective. With an own
    // aspect of 4, going to perspective moves from 25 to 4, and going to parallel moves from 4 to
    // 25 before the final Assign switches over.
    if (kindDiffers) {
      if (dest.FPerspective) {
        targetAspect = s->FPerspAspect;
        FPerspective = true;
      }
      if (!s->FPerspective) s->FPerspAspect = AnimatedPerspAspect;
    }
    for (double t = 0; t < 1 - 0.001;) {
      // Progress follows the clock, so slow frames make larger steps and not a longer run. At 125
      // of 500 ms t is 0.25, and a scale going from 1 to 3 stands at 1.5. The clamp makes the last
      // frame land on 1 and ends the loop.
      t = ClampValue(double(TickCount() - t0) / animateTime, 0, 1);
      FRotation = QuaternionSlerp(s->FRotation, dest.FRotation, t);
      FScale = s->FScale + (dest.FScale - s->FScale) * t;
      FMoveX = s->FMoveX + (dest.FMoveX - s->FMoveX) * t;
      FMoveY = s->FMoveY + (dest.FMoveY - s->FMoveY) * t;
      if (kindDiffers) FPerspAspect = s->FPerspAspect + (targetAspect - s->FPerspAspect) * t;
      CameraChanged();
      FDesigner->Update();
    }
  }
  // Sets the exact target, including the mode flags and angles that were not interpolated, and is
  // the only step when no animation time is set.
  Assign(dest);
  if (kindDiffers && FDesigner) FDesigner->ViewAll(-1, false);
}

void TCamera3D::AnimateTo(const TQuaternion& rotation) {
  std::unique_ptr<TCamera3D> dest = Copy();
  dest->SetRotation(rotation);
  AnimateTo(*dest);
}

void TCamera3D::AnimateTo(double newAngleX, double newAngleY) {
  std::unique_ptr<TCamera3D> dest = Copy();
  // The angles define the target here, so a camera in trackball mode leaves it when the animation
  // ends.
  dest->SetTrackBall(false);
  dest->SetAngleX(newAngleX);
  dest->SetAngleY(newAngleY);
  AnimateTo(*dest);
}

// ---------------------------------------------------------------------------
// Persistence

void TCamera3D::SaveToXBS(TXBSNode* node) const {
  node->WriteBool("Navigation", FNavigation);
  node->WriteBool("Trackball", FTrackBall);
  node->WriteFloat("AngleX", FAngleX);
  node->WriteFloat("AngleY", FAngleY);
  node->WriteFloat("MoveX", FMoveX);
  node->WriteFloat("MoveY", FMoveY);
  node->WriteFloat("Scale", FScale);
  node->WriteBool("Fixed", FFixedProjection);
  SaveVectorToXBS(node, "FixedPos", FFixedProjectionPos);
  node->WriteBool("Perspective", FPerspective);
  node->WriteFloat("PerspAspect", FPerspAspect);
  SaveVectorToXBS(node, "NavPos", FNavigPos);
  node->WriteFloat("NavAngleOfView", FNavigationAngleOfView);
  // Stored beside the angles because a trackball rotation cannot be recovered from them.
  SaveQuaternionToXBS(node, "NavRot", FRotation);
}

void TCamera3D::LoadFromXBS(const TXBSNode* node) {
  // No node leaves the camera as it is, whereas a missing key sets its field to 0 or false.
  if (!node) return;
  FNavigation = node->ReadBool("Navigation", false);
  FTrackBall = node->ReadBool("Trackball", false);
  FAngleX = node->ReadFloat("AngleX", 0);
  FAngleY = node->ReadFloat("AngleY", 0);
  FMoveX = node->ReadFloat("MoveX", 0);
  FMoveY = node->ReadFloat("MoveY", 0);
  FScale = node->ReadFloat("Scale", 0);
  FFixedProjection = node->ReadBool("Fixed", false);
  FFixedProjectionPos = LoadVectorFromXBS(node, "FixedPos");
  FPerspective = node->ReadBool("Perspective", false);
  FPerspAspect = node->ReadFloat("PerspAspect", 0);
  FNavigPos = LoadVectorFromXBS(node, "NavPos");
  FNavigationAngleOfView = node->ReadFloat("NavAngleOfView", 0);
  FRotation = LoadQuaternionFromXBS(node, "NavRot");
  CameraStateLoaded();
}

void TCamera3D::SaveToXml(TXmlNode node) const {
  node.WriteBool("Navigation", FNavigation, false);
  node.WriteBool("Trackball", FTrackBall, false);
  node.WriteFloat("AngleX", FAngleX, 0);
  node.WriteFloat("AngleY", FAngleY, 0);
  node.WriteFloat("MoveX", FMoveX, 0);
  node.WriteFloat("MoveY", FMoveY, 0);
  node.WriteFloat("Scale", FScale, 0);
  node.WriteBool("Fixed", FFixedProjection, false);
  SaveVectorToXml(node, "FixedPos", FFixedProjectionPos);
  node.WriteBool("Perspective", FPerspective, false);
  node.WriteFloat("PerspAspect", FPerspAspect, 0);
  // Position and quaternion are written as separate numbers under names that differ from the XBS
  // keys, so the two forms have to be kept in step by hand.
  node.WriteFloat("NavX", FNavigPos.x, 0);
  node.WriteFloat("NavY", FNavigPos.y, 0);
  node.WriteFloat("NavZ", FNavigPos.z, 0);
  node.WriteFloat("NavAngleOfView", FNavigationAngleOfView, 0);
  node.WriteFloat("Navqx", FRotation.ImagPart.x, 0);
  node.WriteFloat("Navqy", FRotation.ImagPart.y, 0);
  node.WriteFloat("Navqz", FRotation.ImagPart.z, 0);
  node.WriteFloat("Navqw", FRotation.RealPart, 0);
}

void TCamera3D::LoadFromXml(TXmlNode node) {
  if (!node) return;
  FNavigation = node.ReadBool("Navigation", false);
  FTrackBall = node.ReadBool("Trackball", false);
  FAngleX = node.ReadFloat("AngleX", 0);
  FAngleY = node.ReadFloat("AngleY", 0);
  FMoveX = node.ReadFloat("MoveX", 0);
  FMoveY = node.ReadFloat("MoveY", 0);
  FScale = node.ReadFloat("Scale", 0);
  FFixedProjection = node.ReadBool("Fixed", false);
  FFixedProjectionPos = LoadVectorFromXml(node, "FixedPos");
  FPerspective = node.ReadBool("Perspective", false);
  FPerspAspect = node.ReadFloat("PerspAspect", 0);
  FNavigPos = {node.ReadFloat("NavX", 0), node.ReadFloat("NavY", 0), node.ReadFloat("NavZ", 0)};
  FNavigationAngleOfView = node.ReadFloat("NavAngleOfView", 0);
  // The braces follow the quaternion's layout: the imaginary part first, then the real part.
  FRotation = {{node.ReadFloat("Navqx", 0), node.ReadFloat("Navqy", 0), node.ReadFloat("Navqz", 0)},
               node.ReadFloat("Navqw", 0)};
  CameraStateLoaded();
}

// Both readers end here, so results cached for the previous state are dropped and the listeners
// hear of the new one.
void TCamera3D::CameraStateLoaded() {
  // The values stay as stored: no limits, no rotation derived from angles.
  CameraChanged();
}

} // namespace orv
