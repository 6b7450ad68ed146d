/*
 * Owns one 3D scene and connects its model, materials, lights and viewports to a renderer. Mouse
 * queries turn a pixel into a ray and intersect it with the model, a plane or a line; the opposite
 * path projects model points to pixels. Results therefore depend on the current camera and the
 * window size, and a change to the model or the size has to go through UpdateCameras so that no
 * camera keeps stale matrices. Drawing is not done by the setters: they store a value and ask for
 * a redraw. Viewports are held as plain pointers that the designer deletes, and each deletion must
 * take the viewport out of the list.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "base/OrvUtils.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel3D.h"

namespace orv {

namespace {
// Designers are numbered in the order of their creation in the process.
std::atomic<uint32_t> gDesignerCount{0};
} // namespace

// The renderer is bound first because the material list is built on it. A renderer passed in is
// borrowed, not owned, and must outlive the designer, since the destructor still calls it.
TDesigner3D::TDesigner3D(TRenderer* render) : FNumber(++gDesignerCount) {
  if (render) {
    FRender = render;
  } else {
    // Without a renderer a null one is created and owned here, so FRender is set in both cases and
    // the other methods use it without a check.
    FNullRender = std::make_unique<TNullRenderer>();
    FRender = FNullRender.get();
  }
  FRender->SetDS(this);
  FGLUTesselator = std::make_unique<TGLUTesselator>();
  FIDGen = std::make_unique<TUIDGenerator>();
  FModel = TModel3D::Create(this);
  FModel->SetName("Model");
  FActiveRoot = FModel.get();
  FMtList = std::make_unique<TMaterialList>(FRender);
  FLightList = std::make_unique<TLightSourceList>(this);
  new TViewport3D(this); // becomes the active viewport; freed by the destructor
}

// The model goes first, while the lights, viewports, materials and renderer still exist. The
// renderer is detached only after the materials built on it are gone.
TDesigner3D::~TDesigner3D() {
  // The host hears nothing more of a designer going away.
  OnCameraChange = nullptr;
  FModel.reset();
  FActiveRoot = nullptr;
  FLightList.reset();
  FLayerList.Clear();
  // The loop ends only because a deleted viewport leaves FViewPorts. It takes the last element
  // anew each time, as an iterator would not survive the removal.
  while (!FViewPorts.empty())
    delete FViewPorts.back();
  FMtList.reset();
  FIDGen.reset();
  // A borrowed renderer may have been bound to another designer in the meantime; that binding is
  // left alone.
  if (FRender->DS() == this) FRender->SetDS(nullptr);
  FNullRender.reset();
  FGLUTesselator.reset();
}

// Takes ownership of value and destroys the old model. Null or the present model is ignored;
// without the second test the model would be deleted and then installed again.
void TDesigner3D::SetModel(TModel3D* value) {
  if (!value || value == FModel.get()) return;
  // Has to be worked out before the old model is destroyed, because afterwards FActiveRoot could
  // point into freed memory. A root outside the old model is kept.
  const bool rootInOldModel = !FActiveRoot || (FModel && FActiveRoot->IsOwner(FModel.get()));
  // FModel is already null while the old model is being destroyed, so code reached from its
  // destructor finds no model instead of a half-destroyed one.
  std::unique_ptr<TModel3D> old(FModel.release());
  old.reset();
  FModel.reset(value);
  // The second test matters when the root was cleared during the destruction of the old model.
  if (rootInOldModel || !FActiveRoot) FActiveRoot = FModel.get();
  UpdateCameras();
}

// Collects the hidden objects, not the visible ones, and appends to whatever the list already
// holds.
void TDesigner3D::SaveVisibility(TList3D& list) {
  for (TObject3D* obj : FModel->Enumerate(nullptr))
    if (!obj->Visible()) list.Add(obj);
}

// Shows everything first and then hides the listed objects, so an object added to the model since
// SaveVisibility ends up visible.
void TDesigner3D::RestoreVisibility(const TList3D& list) {
  for (TObject3D* obj : FModel->Enumerate(nullptr))
    obj->SetVisible(true);
  for (TObject3D* obj : list)
    obj->SetVisible(false);
}

void TDesigner3D::UpdateTextureCoord() {
  FModel->CalcTextureMatrix();
  Repaint();
}

namespace {
// Rounds to the given number of decimals (halves to even) and writes the
// value in the general number format. Negative counts round to tens,
// hundreds and so on.
std::string RoundedText(double value, int32_t digits) {
  // Keeps the power of ten below within 1e20. Infinities and NaN skip the rounding and go to the
  // formatter as they are.
  if (digits < -20 || digits > 20) throw ERangeError();
  if (std::isfinite(value)) {
    const double scale = std::pow(10.0, std::abs(digits));
    const double scaled = digits >= 0 ? value * scale : value / scale;
    // From 2^53 on a double has no fractional part, so rounding could change nothing and scaling
    // back would only add error; the value is left as it is.
    if (std::isfinite(scaled) && std::fabs(scaled) < 9007199254740992.0) {
      // With 2 digits 0.125 becomes 12.5, then 12, then 0.12. With -2 digits 1250 becomes 12.5,
      // then 12, then 1200.
      const double rounded = std::nearbyint(scaled);
      value = digits >= 0 ? rounded / scale : rounded * scale;
    }
  }
  return FloatToStrDigits(value, std::max(digits, 0));
}
} // namespace

std::string TDesigner3D::FloatToStr(double value) const {
  return RoundedText(value, FPrecisionDigitsCount);
}

std::string TDesigner3D::SizeFloatToStr(double value) const {
  return RoundedText(value, FSizeDigitsCount);
}

// The number in front tells the lines of several designers apart in a common log.
void TDesigner3D::GLWriteLog(const std::string& str) const {
  WriteDebugLog(std::to_string(FNumber) + ":" + str);
}

void TDesigner3D::Repaint() {
  FRender->RequestRedraw();
}

void TDesigner3D::Update() {
  FRender->Update();
}

// FCanDraw is a flag and not a counter, so a single call turns drawing on again, even if updates
// were nested.
void TDesigner3D::EndUpdate() {
  FCanDraw = true;
  Repaint();
}

// Needed when something the cached matrices depend on changes outside the cameras, such as the
// model or the window size.
void TDesigner3D::UpdateCameras() {
  for (TViewport3D* view : FViewPorts)
    view->Camera()->CameraChanged();
  Repaint();
}

// ---------------------------------------------------------------------------
// Window and viewports

void TDesigner3D::SetWindowSize(int32_t width, int32_t height) {
  // The camera shifts are in pixels, so they are scaled with the window to keep the picture in the
  // same relative place: a MoveX of 100 at width 800 becomes 150 at width 1200. The first sizing,
  // from 0, leaves the shifts alone and avoids a division by zero.
  const int32_t oldWidth = FWidth, oldHeight = FHeight;
  FWidth = width;
  FHeight = height;
  for (TViewport3D* view : FViewPorts) {
    TCamera3D* camera = view->Camera();
    if (oldWidth > 0) camera->SetMoveX(camera->MoveX() * width / oldWidth);
    if (oldHeight > 0) camera->SetMoveY(camera->MoveY() * height / oldHeight);
  }
  UpdateCameras();
}

TViewport3D* TDesigner3D::GetViewports(int32_t index) const {
  if (index < 0 || index >= ViewportCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FViewPorts[static_cast<size_t>(index)];
}

// The host is told even when the same viewport is set again, but not when the active viewport
// becomes null.
void TDesigner3D::SetActiveViewport(TViewport3D* value) {
  FActiveViewport = value;
  if (value && OnCameraChange) OnCameraChange(value->Camera());
}

void TDesigner3D::AddViewport(TViewport3D* view) {
  FViewPorts.push_back(view);
}

// The view is erased before a successor is chosen, so the one going away cannot become active
// again. The last remaining viewport takes over, or none if the list is empty.
void TDesigner3D::RemoveViewport(TViewport3D* view) {
  FViewPorts.erase(std::remove(FViewPorts.begin(), FViewPorts.end(), view), FViewPorts.end());
  if (FActiveViewport == view) SetActiveViewport(FViewPorts.empty() ? nullptr : FViewPorts.back());
}

TViewport3D* TDesigner3D::ViewportAtPos(int32_t x, int32_t y) const {
  // A maximized active viewport gets the point without any test of its bounds.
  if (FActiveViewport && FActiveViewport->Maximized()) return FActiveViewport;
  // Viewport bounds are fractions of the window with y upwards, while pixels count downwards. In
  // an 800 x 600 window pixel (200, 150) becomes (0.25, 0.75).
  const double fx = double(x) / FWidth;
  const double fy = 1 - double(y) / FHeight;
  // Searched from the end, so the viewport added last wins where several overlap. The strict
  // comparisons leave a point exactly on a border to neither neighbour.
  for (auto it = FViewPorts.rbegin(); it != FViewPorts.rend(); ++it) {
    const TViewport3D* v = *it;
    if (v->Left() < fx && fx < v->Right() && v->Bottom() < fy && fy < v->Top()) return *it;
  }
  return nullptr;
}

void TDesigner3D::SaveViewports(TXBSNode* node) const {
  const auto found = std::find(FViewPorts.begin(), FViewPorts.end(), FActiveViewport);
  // The active viewport is stored by its position in the list, -1 if there is none, so the order
  // of the views written below must stay the same.
  node->WriteInteger("Active", found == FViewPorts.end() ? -1 : int32_t(found - FViewPorts.begin()), 0);
  TXBSNode* list = node->NodeNew("List");
  for (const TViewport3D* view : FViewPorts)
    view->SaveTo(list->NodeNew("View"));
}

// Replaces all present viewports, so pointers to them or their cameras are invalid afterwards. A
// node without a list still yields one default viewport.
void TDesigner3D::LoadViewports(TXBSNode* node) {
  while (!FViewPorts.empty())
    delete FViewPorts.back();
  if (const TXBSNode* list = node->FindNode("List"))
    for (int32_t i = 0; i < list->Count(); ++i)
      (new TViewport3D(this))->LoadFrom(list->Nodes(i));
  if (FViewPorts.empty()) new TViewport3D(this);
  const int32_t active = node->ReadInteger("Active", 0);
  // At least one viewport exists here, so front() is valid; it is used for a stored -1 or an index
  // beyond the list.
  SetActiveViewport(active >= 0 && active < ViewportCount() ? FViewPorts[size_t(active)] : FViewPorts.front());
}

void TDesigner3D::ViewAll(int32_t offset, bool selection) {
  // Iterates over a copy, so the loop stays valid if the list changes during a call.
  for (TViewport3D* view : std::vector<TViewport3D*>(FViewPorts))
    view->ViewAll(offset, selection);
}

// The camera looks along negative z, so the largest z is the nearest. Until the signs are turned
// at the end, nearDist holds the greatest z and farDist the smallest. With the centre at z = -10
// and both radii 2 they start at -8 and -12 and end as 7.6 and 12.4. Without a camera argument the
// current one is used.
void TDesigner3D::CalculateClipRange(double& nearDist, double& farDist, TCamera3D* camera) {
  if (!camera) camera = Camera();
  const TMatrix4& v = camera->ModelViewMatrix();
  TModel3D::TTempArea* temp = FModel ? FModel->Temp() : nullptr;
  const double z = temp ? VectorTransform(temp->GCenter(), v).z : 0;
  const double r = temp ? temp->SphereRad() : 0;
  nearDist = z + r;
  farDist = z - r;
  // Lights outside the model widen the range so that they are not clipped away.
  for (int32_t i = 0; i < FLightList->Count(); ++i) {
    const double lz = VectorTransform(FLightList->Light(i)->GPosition(), v).z;
    nearDist = std::max(nearDist, lz);
    farDist = std::min(farDist, lz);
  }
  const double modelRadius = FModel ? FModel->SphereRad() : 0;
  nearDist = -nearDist - 0.2 * modelRadius;
  farDist = -farDist + 0.2 * modelRadius;
  // With the eye inside the scene the near distance comes out negative, but a perspective
  // projection needs it above zero.
  nearDist = std::max(nearDist, 0.001);
}

// ---------------------------------------------------------------------------
// Camera moves

void TDesigner3D::MoveTo(double x, double y) {
  Camera()->SetMoveX(x);
  Camera()->SetMoveY(y);
  UpdateCameras();
}

// The arguments are added to the present angles; they are not target angles.
void TDesigner3D::RotateTo(double fiDX, double fiDY) {
  SetAngleX(AngleX() + fiDX);
  SetAngleY(AngleY() + fiDY);
}

// Zooms to a pixel rectangle whose corners may come in any order. In an 800 x 600 window the
// rectangle (100, 100)-(300, 250) adds 200 to MoveX, takes 125 from MoveY and multiplies the scale
// by 4. An empty rectangle changes nothing and returns false.
bool TDesigner3D::ViewRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 == x2 || y1 == y2) return false;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  TCamera3D* camera = Camera();
  // The bracket turns the shift and the zoom into one transition. EndAnimate must also run on an
  // exception, or the camera would stay in its animating state.
  camera->BeginAnimate();
  try {
    // The shift comes first: it brings the middle of the rectangle to the window centre, which the
    // zoom then keeps in place. MoveY has the opposite sign because pixels count downwards.
    camera->SetMoveX(camera->MoveX() - (x1 + x2 - FWidth) / 2.0);
    camera->SetMoveY(camera->MoveY() + (y1 + y2 - FHeight) / 2.0);
    // The larger of the two ratios is used so that the whole rectangle fits, not just its width or
    // height.
    const double k = std::max(double(x2 - x1) / FWidth, double(y2 - y1) / FHeight);
    camera->SetScaleFromPoint(camera->Scale() / k, TPoint{FWidth / 2, FHeight / 2});
  } catch (...) {
    camera->EndAnimate();
    throw;
  }
  camera->EndAnimate();
  return true;
}

namespace {
// (0, 0, 1) or another axis turned about Y by -angleY degrees.
TVector3d FlatDirection(const TVector3d& axis, double angleY, double length) {
  TVector3d d = axis;
  RotateVector(d, {0, 1, 0}, -angleY * std::numbers::pi / 180);
  // Keeps a walk at constant height by removing any vertical part, including rounding left by the
  // rotation. The length may be negative to go backwards.
  d.y = 0;
  return VectorNormalize(d) * length;
}
} // namespace

// Uses only the turn about Y, so looking up or down changes neither the height nor the length of a
// step.
void TDesigner3D::TranslatePosition(double value) {
  SetNavigationPosition(NavigationPosition() + FlatDirection({0, 0, 1}, AngleY(), value));
}

void TDesigner3D::TranslateSide(double value) {
  SetNavigationPosition(NavigationPosition() + FlatDirection({1, 0, 0}, AngleY(), value));
}

void TDesigner3D::TranslateHeight(double value) {
  SetNavigationPosition(NavigationPosition() + TVector3d{0, value, 0});
}

// ---------------------------------------------------------------------------
// Screen and model coordinates

void TDesigner3D::GetRayFromPoint(double xp, double yp, TRayInfo* ray) const {
  TVector3d pos, dir;
  GetRayFromPoint(xp, yp, pos, dir);
  ray->SetPosition(pos);
  ray->SetDirection(dir);
  // Limits how far the ray searches: an aspect of 5 and a model radius of 2 give 12. Get3DNormal
  // uses the same limit.
  ray->SetDistance((PerspAspect() + 1) * FModel->SphereRad());
}

// On a miss pos keeps its old value, unlike in GetPointInfo, which writes it in either case.
bool TDesigner3D::Get3DPoint(int32_t x, int32_t y, TVector3d& pos) {
  const TRayInfo* ray = GetHitInfo(x, y);
  if (!ray->Intersected()) return false;
  pos = ray->InterPos();
  return true;
}

// The position is meaningful only when the result is true; on a miss obj and mt are set to null.
bool TDesigner3D::GetPointInfo(int32_t x, int32_t y, TVector3d& pos, TObject3D*& obj, TMaterial*& mt) {
  const TRayInfo* ray = GetHitInfo(x, y);
  pos = ray->InterPos();
  const bool hit = ray->Intersected();
  obj = hit ? ray->Object3D() : nullptr;
  mt = hit ? ray->Material() : nullptr;
  return hit;
}

bool TDesigner3D::Get3DObjectAndPosition(int32_t x, int32_t y, TObject3D*& obj, TVector3d& pos) {
  TMaterial* mt = nullptr;
  return GetPointInfo(x, y, pos, obj, mt);
}

TObject3D* TDesigner3D::Get3DObject(int32_t x, int32_t y) {
  const TRayInfo* ray = GetHitInfo(x, y);
  return ray->Intersected() ? ray->Object3D() : nullptr;
}

// Walks the object tree recursively. The same length and normal are handed to every level and
// triangle test, so the last triangle accepted supplies the normal. Without a hit normal stays
// unchanged.
bool TDesigner3D::NormalInList(const T3DObjectList* list, const TVector3d& rayPos, const TVector3d& rayDir,
                               double& length, TVector3d& normal) const {
  bool found = false;
  for (TObject3D* obj : list->ObjList()) {
    // A hidden list is skipped together with all it contains.
    if (!obj->Visible() || !obj->RayTraced()) continue;
    if (obj->List()) {
      found |= NormalInList(static_cast<const T3DObjectList*>(obj), rayPos, rayDir, length, normal);
      continue;
    }
    // The class test is what makes the cast below valid.
    if (!obj->InheritsFrom(&TSolidBody::ClassInfo)) continue;
    const TSolidBody* body = static_cast<const TSolidBody*>(obj);
    // The ray in the body's coordinates.
    const TMatrix4 global = body->GlobalMatrix();
    // Moving the ray into the body's coordinates once is cheaper than transforming every triangle
    // out of them.
    const TMatrix4 inv = MatrixInvert(global);
    const TVector3d pos = VectorTransform(rayPos, inv);
    const TVector3d dir = VectorTransformDir(rayDir, inv);
    // Quick rejection by the bounding sphere.
    const TVector3d o = pos - body->GCenter();
    const double r = body->SphereRad();
    // Discriminant of the ray and sphere equation, with the squared length of dir taken as 1;
    // below zero the line misses. For o = (0, 3, -10), dir = (0, 0, 1) and r = 2 it is 400 - 420,
    // a miss. A sphere behind the start still passes, and the triangle tests decide.
    const double b = 2 * (o * dir);
    if (b * b - 4 * (o * o - r * r) < 0) continue;
    for (int32_t l = 0; l < body->TriListsCount(); ++l) {
      const TTriangleList* tris = body->TriLists(l);
      for (int32_t i = 0; i < tris->Count(); ++i) {
        const T3DTriangle* t = tris->Triangles(i);
        // Only triangles facing the ray count. The negated form also drops a triangle whose normal
        // is not a number.
        if (!(t->Normal * dir < 0)) continue;
        if (RayTriangleIntersect(pos, dir, t->Vertex1, t->Vertex2, t->Vertex3, length)) {
          normal = VectorTransformDir(t->Normal, global);
          found = true;
        }
      }
    }
  }
  return found;
}

bool TDesigner3D::Get3DNormal(double xp, double yp, TVector3d& normal) const {
  TVector3d pos, dir;
  GetRayFromPoint(xp, yp, pos, dir);
  double length = (PerspAspect() + 1) * FModel->SphereRad();
  return NormalInList(FModel.get(), pos, dir, length, normal);
}

bool TDesigner3D::IsPointVisible(const TVector3d& p) const {
  const TModelDrawMode mode = DrawMode();
  // Only these three modes let surfaces hide a point; in any other mode every point counts as
  // visible.
  if (mode != dmShade && mode != dmVisibleLine && mode != dmShadeAndLines) return true;
  TVector3d start, dir;
  double length;
  if (Perspective()) {
    start = CurViewPosition();
    const TVector3d d = p - start;
    dir = VectorNormalize(d);
    // Stops just short of the point, since the surface it lies on would otherwise hide it.
    length = d.Length() - 0.01;
  } else {
    // A parallel view has no eye to start from, so the ray begins more than a model diameter in
    // front of the point. With r = 50 it starts 100.01 away and runs 100, again ending 0.01 short.
    const double r = FModel->SphereRad();
    dir = CurViewDirection();
    length = 2 * r;
    start = p - dir * (2 * r + 0.01);
  }
  return !FModel->RayModelIntersect(start, dir, length, true)->Intersected();
}

TPoint TDesigner3D::ModelCoordToScreen(const TVector3d& pos) const {
  const T2DPoint p = ModelToScreen(pos);
  return {static_cast<int32_t>(std::nearbyint(p.x)), static_cast<int32_t>(std::nearbyint(p.y))};
}

// The unnamed argument only selects this overload, which keeps fractions of a pixel.
TVector2f TDesigner3D::ModelCoordToScreen(const TVector3d& pos, uint8_t) const {
  const T2DPoint p = ModelToScreen(pos);
  return {float(p.x), float(p.y)};
}

double TDesigner3D::GetPointPerspCorrection(const TVector3d& pos) const {
  return VectorTransformW(pos, CurTransformMatrix());
}

// Measures two neighbouring pixels at the window centre, at the depth of the rotation centre. In
// perspective the result holds for that depth only.
double TDesigner3D::MillimetersInPixel() const {
  const TVector3d c = Camera()->RotCenter();
  return VectorDistance(Get3dPointOnPlane(FWidth / 2, FHeight / 2, c),
                        Get3dPointOnPlane(FWidth / 2 + 1, FHeight / 2, c));
}

TVector3d TDesigner3D::Get3dPointOnPlane(int32_t x, int32_t y, const TVector3d& pos) const {
  // The plane passes through pos at right angles to the pixel's own ray, so the result is the
  // point of the ray closest to pos. This needs a unit direction: from (0, 0, 10) along (0, 0, -1)
  // with pos (3, 4, 2) the distance is 8 and the result (0, 0, 2).
  TVector3d rp, rd;
  GetRayFromPoint(x, y, rp, rd);
  return rp + rd * (rd * (pos - rp));
}

TVector3d TDesigner3D::Get3dPointOnPlaneXZ(int32_t x, int32_t y, const TVector3d& pos) const {
  TVector3d rp, rd;
  GetRayFromPoint(x, y, rp, rd);
  // A ray almost parallel to the plane would meet it extremely far away or not at all, so pos is
  // returned instead.
  if (std::fabs(rd.y) < 0.001) return pos;
  return rp + rd * ((pos.y - rp.y) / rd.y);
}

TVector3d TDesigner3D::Get3dPointOnCustomPlane(int32_t x, int32_t y, const TPlane& plane, const TVector3d& pos) const {
  TVector3d rp, rd;
  GetRayFromPoint(x, y, rp, rd);
  const double a = plane.N * rd;
  if (std::fabs(a) < 0.001) return pos;
  // Solves N * p + d = 0 along the ray. The factor may be negative, which gives a point behind the
  // start of the ray.
  return rp + rd * (-(plane.d + plane.N * rp) / a);
}

// Picks the coordinate plane that faces the viewer most. In a parallel view the ray's part along
// its normal is then at least about 0.577, so the near-parallel fallback is not reached.
TVector3d TDesigner3D::Get3dPointOnNearestPlane(int32_t x, int32_t y, const TVector3d& planePos) const {
  return Get3dPointOnCustomPlane(x, y, PlaneFromPointNormal(ObservedDir(), planePos), planePos);
}

// Returns the position along the line, measured from lineStart; lineDir must be a unit vector for
// the test and the result to hold.
double TDesigner3D::Get3dPointOnLine(int32_t x, int32_t y, const TVector3d& lineStart, const TVector3d& lineDir) const {
  const TVector3d v = CurViewDirection();
  // A line within about 2.6 degrees of the view direction looks like a point, so no position can
  // be read from the mouse; 0 means lineStart.
  if (1 - std::fabs(v * lineDir) <= 0.001) return 0;
  // The part of the view direction perpendicular to the line. The plane with this normal contains
  // the line and faces the viewer as far as possible, so the pixel meets it at a good angle. For
  // the line (1, 0, 0) and the view (0.6, 0, -0.8) it is (0, 0, -0.8).
  const TVector3d n = VectorCrossProduct(lineDir, VectorCrossProduct(v, lineDir));
  const TVector3d q = Get3dPointOnCustomPlane(x, y, PlaneFromPointNormal(n, lineStart), lineStart);
  return PointLineParam(q, lineStart, lineDir);
}

// The extra argument is needed because overloads cannot differ by return type alone; this one
// returns the point instead of the parameter.
TVector3d TDesigner3D::Get3dPointOnLine(int32_t x, int32_t y, const TVector3d& lineStart, const TVector3d& lineDir,
                                        uint8_t) const {
  return lineStart + lineDir * Get3dPointOnLine(x, y, lineStart, lineDir);
}

namespace {

// The index of the largest absolute component: x only when strictly larger
// than both others, else y when strictly larger than z, else z.
int ObservedIndex(const TVector3d& v) {
  const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  if (ax > ay && ax > az) return 0;
  if (ay > az) return 1;
  return 2;
}

// Snaps a direction to the closest signed coordinate axis: (0.2, -0.9, 0.4) gives (0, -1, 0). A
// zero vector gives (0, 0, -1).
TVector3d ObservedAxis(const TVector3d& v) {
  const int i = ObservedIndex(v);
  TVector3d axis;
  axis[i] = v[i] > 0 ? 1 : -1;
  return axis;
}

} // namespace

TVector3d TDesigner3D::ObservedDir() const {
  return ObservedAxis(Camera()->ViewDirection());
}

TVector3d TDesigner3D::ObservedUpDir() const {
  return ObservedAxis(Camera()->UpDirection());
}

TVector3d TDesigner3D::ObservedRightDir() const {
  return ObservedAxis(Camera()->RightDirection());
}

void TDesigner3D::FindObservedPlane(int32_t& xAxis, int32_t& yAxis, int32_t& zAxis) const {
  xAxis = DominantAxis(Camera()->RightDirection());
  yAxis = DominantAxis(Camera()->UpDirection());
  // In a tilted view right and up can share a dominant axis; the next index is then taken, so
  // zAxis stays within 0..2 but the three are not distinct. Otherwise the branches pick the
  // missing index: 1 and 2 give 0, 0 and 1 give 2, 0 and 2 give 1.
  if (xAxis == yAxis)
    zAxis = (xAxis + 1) % 3;
  else if (xAxis != 0 && yAxis != 0)
    zAxis = 0;
  else if (xAxis == 1 || yAxis == 1)
    zAxis = 2;
  else
    zAxis = 1;
}

// The axes point against the camera's directions, the reverse of ObservedDir and its companions: a
// view along (0, 0, -1) gives a zAxis of (0, 0, 1), towards the viewer.
void TDesigner3D::FindObservedVectors(TVector3d& xAxis, TVector3d& yAxis, TVector3d& zAxis) const {
  auto opposite = [](const TVector3d& v) {
    const int i = DominantAxis(v);
    TVector3d axis;
    axis[i] = v[i] > 0 ? -1 : 1;
    return axis;
  };
  xAxis = opposite(Camera()->RightDirection());
  yAxis = opposite(Camera()->UpDirection());
  zAxis = opposite(Camera()->ViewDirection());
}

// Not a tight box but a cube of two radii to each side of the centre, rounded to whole units:
// centre 0 and radius 10.3 give -21 to 21.
void TDesigner3D::GetGabarits(double& minX, double& maxX, double& minY, double& maxY, double& minZ,
                              double& maxZ) const {
  const TVector3d c = FModel->GCenter();
  const double r = FModel->SphereRad();
  minX = std::nearbyint(c.x - 2 * r);
  maxX = std::nearbyint(c.x + 2 * r);
  minY = std::nearbyint(c.y - 2 * r);
  maxY = std::nearbyint(c.y + 2 * r);
  minZ = std::nearbyint(c.z - 2 * r);
  maxZ = std::nearbyint(c.z + 2 * r);
}

void TDesigner3D::CalculateGabaritsInPixels(TPoint& min, TPoint& max) const {
  TVector3d n0, n1;
  FModel->CalculateGabarits(n0, n1, CurTransformMatrix());
  auto round = [](double v) { return static_cast<int32_t>(std::nearbyint(v)); };
  // Maps -1..1 to pixels: at width 800 an x of -0.5 becomes 200. As y is flipped, the upper bound
  // n1.y yields min.Y. Parts outside the window give values beyond its edges.
  min.X = round((n0.x + 1) * FWidth / 2);
  max.X = round((n1.x + 1) * FWidth / 2);
  min.Y = round((1 - n1.y) * FHeight / 2);
  max.Y = round((1 - n0.y) * FHeight / 2);
}

void TDesigner3D::DrawCoordinateSystem(const TMatrix4& transform, double axisSize, double axisWidth) {
  // axisSize is in pixels; converting it to a model length keeps the axes about the same size on
  // screen at any zoom. An axis tilted towards the viewer still looks shorter.
  const double l = MillimetersInPixel() * axisSize;
  auto screen = [&](const TVector3d& p) { return ModelCoordToScreen(VectorTransform(p, transform), 0); };
  const TVector2f o = screen({0, 0, 0}), ex = screen({l, 0, 0}), ey = screen({0, l, 0}), ez = screen({0, 0, l});
  TGLCanvas* c = FCanvas.get();
  auto line = [c](double x1, double y1, double x2, double y2) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  c->Pen()->SetWidth(axisWidth);
  c->Pen()->SetColor(0x0000FF);
  line(o.x, o.y, ex.x, ex.y);
  // Two strokes draw a small letter X beside the axis end; the Y and Z below are made the same
  // way.
  line(ex.x + 1, ex.y - 1, ex.x + 6, ex.y - 7);
  line(ex.x + 1, ex.y - 7, ex.x + 6, ex.y - 1);
  c->Pen()->SetColor(0x00FF00);
  line(o.x, o.y, ey.x, ey.y);
  line(ey.x + 1, ey.y - 1, ey.x + 6, ey.y - 7);
  line(ey.x + 1, ey.y - 7, ey.x + 3.5, ey.y - 4);
  c->Pen()->SetColor(0xFF0000);
  line(o.x, o.y, ez.x, ez.y);
  c->MoveTo(ez.x + 1, ez.y - 7);
  c->LineTo(ez.x + 6, ez.y - 7);
  c->LineTo(ez.x + 1, ez.y - 1);
  c->LineTo(ez.x + 6, ez.y - 1);
}

// Finds a light whose position, or for a spot also its target, is drawn less than 5 pixels away.
// Later lights win, and a light's position is tested before its target. The target flag is written
// only when a light is returned.
TLightSource* TDesigner3D::GetLightAtPos(int32_t x, int32_t y, bool& target) const {
  if (!FLightList->EnableLighting()) return nullptr;
  auto near = [x, y](const T2DPoint& s) { return std::hypot(s.x - x, s.y - y) < 5; };
  for (int32_t i = FLightList->Count() - 1; i >= 0; --i) {
    TLightSource* light = FLightList->Light(i);
    const TVector3d origin = light->GPosition();
    if (near(ModelToScreen(origin))) {
      target = false;
      return light;
    }
    if (light->LightStyle() == lsSpot && near(ModelToScreen(origin + light->Direction()))) {
      target = true;
      return light;
    }
  }
  return nullptr;
}

void TDesigner3D::SetSelectionColor(TColor value) {
  SetAndRepaint(FSelectionColor, value);
}
void TDesigner3D::SetLinesColor(TColor value) {
  SetAndRepaint(FLinesColor, value);
}
void TDesigner3D::SetAuxLinesColor(TColor value) {
  SetAndRepaint(FAuxLinesColor, value);
}
void TDesigner3D::SetPlaneLinesColor(TColor value) {
  SetAndRepaint(FPlaneLinesColor, value);
}
void TDesigner3D::SetGreyLinesColor(TColor value) {
  SetAndRepaint(FGreyLinesColor, value);
}
void TDesigner3D::SetSelectionLinesColor(TColor value) {
  SetAndRepaint(FSelectionLinesColor, value);
}
void TDesigner3D::SetHighlightedColor(TColor value) {
  SetAndRepaint(FHighlightedColor, value);
}
void TDesigner3D::SetBoundingBoxSelection(bool value) {
  SetAndRepaint(FBoundingBoxSelection, value);
}
void TDesigner3D::SetLineSmooth(bool value) {
  SetAndRepaint(FLineSmooth, value);
}
void TDesigner3D::SetCoordinateSystem(const TMatrix4& value) {
  SetAndRepaint(FCoordinateSystem, value);
}
void TDesigner3D::SetCoordinateSystemVisible(bool value) {
  SetAndRepaint(FCoordinateSystemVisible, value);
}
void TDesigner3D::SetSceneAmbient(double value) {
  SetAndRepaint(FSceneAmbient, value);
}
void TDesigner3D::SetDrawObjectsTransparent(bool value) {
  SetAndRepaint(FDrawObjectsTransparent, value);
}
void TDesigner3D::SetObjectsTransparency(double value) {
  SetAndRepaint(FObjectsTransparency, value);
}
// FloatToStr raises ERangeError for a count outside -20..20, so callers should keep within that
// range.
void TDesigner3D::SetPrecisionDigitsCount(int32_t value) {
  SetAndRepaint(FPrecisionDigitsCount, value);
}

void TDesigner3D::SetDrawInvisibleLines(bool value) {
  Repaint();
  FDrawInvisibleLines = value;
}

// Limits the value to 0.001..1 and rebuilds the whole model, even if the value is unchanged, so
// repeated calls can be costly.
void TDesigner3D::SetModelAccuracy(double value) {
  // A value that is not a number counts as too small.
  if (!(value >= 0.001))
    value = 0.001;
  else if (value > 1)
    value = 1;
  FModelAccuracy = value;
  FModel->Build();
  Repaint();
}

void TDesigner3D::SetQualityLighting(bool value) {
  FQualityLighting = value;
  // The rebuild precedes the redraw request so that the next picture shows the new state.
  FModel->Build();
  Repaint();
}

} // namespace orv
