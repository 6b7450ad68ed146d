// The current 3D point of the actions: capture of binding points, the
// forthcoming point, ortho locking, grid snapping, projection onto the
// fixed projection plane, the highlighted edge, the cursor jumps and the
// markers drawn for all this.
#include <algorithm>
#include <cmath>
#include <memory>

#include "kernel/Kernel3D.Anchors.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "view3d/ActionOptions.h"
#include "view3d/FrameActionMng.h"

namespace orv {

namespace {

// Large enough that every real pixel distance is below it: the cursor jumps pass it as a search
// limit that excludes nothing, and TEdgeSearch starts Best with it so that the first candidate is
// accepted.
constexpr double UnlimitedDistance = 1e25;

// Halves are rounded away from zero, as std::lround does: 10.5 gives 11 and -2.5 gives -3.
TPoint RoundPoint(const T2DPoint& p) {
  return {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))};
}

} // namespace

// ---- The point ----

TVector3d TBaseAction::Pos3() const {
  // The stored point is local to the coordinate system of FDS, while callers get and pass it in
  // world coordinates. An action with its own FPos3 keeps the point there; the others share the
  // one in FOptions, so a change made by one of them is seen by the rest.
  const TVector3d p = FPos3 ? FPos3->Value() : FOptions->PosValue();
  return FDS ? VectorTransform(p, FDS->CoordinateSystem()) : p;
}

void TBaseAction::SetPos3(const TVector3d& value) {
  // The inverse of the transform in Pos3, so a value written here is read back the same, apart
  // from rounding. Without FDS both methods use the raw value.
  const TVector3d p = FDS ? VectorTransform(value, MatrixInvert(FDS->CoordinateSystem())) : value;
  if (FPos3)
    FPos3->SetValue(p);
  else
    FOptions->SetPosValue(p);
}

bool TBaseAction::PointAvailable() const {
  return FOptions->PointAvailable();
}

void TBaseAction::SetPointAvailable(bool value) {
  FOptions->SetPointAvailable(value);
  // Makes the drawing flag follow the availability flag. The two can differ beforehand, since
  // SetPointParams sets them separately, so the test is on what is drawn and a repaint is asked
  // for when the marker appears or disappears.
  if (value != FOptions->PointAvailableDraw()) {
    FOptions->SetPointAvailableDraw(value);
    if (FControl) FControl->Repaint();
  }
}

bool TBaseAction::PointAvailableDraw() const {
  return FOptions->PointAvailableDraw();
}

void TBaseAction::SetPointAvailableDraw(bool value) {
  FOptions->SetPointAvailableDraw(value);
  if (FControl) FControl->Repaint();
}

void TBaseAction::SetPointParams(bool available, bool draw, TBindPointType pointType) {
  // Compared before the setters below overwrite the old values. A change of availability alone
  // does not count, as it is the drawing flag and the type that are tested here.
  const bool changed = FOptions->PointAvailableDraw() != draw || FOptions->Point3Type() != pointType;
  FOptions->SetPointAvailable(available);
  FOptions->SetPointAvailableDraw(draw);
  FOptions->SetPoint3Type(pointType);
  if (changed && FControl) FControl->Repaint();
}

void TBaseAction::SetShowPoints(bool v) {
  FShowPoints = v;
  if (FControl) FControl->Repaint();
}

void TBaseAction::SetShowEdges(bool v) {
  if (FShowEdges == v) return;
  FShowEdges = v;
  if (FControl) FControl->Repaint();
}

// Sets the origin, in world coordinates, from which ApplyOrtho measures. The lock takes effect
// only while OrthoEnabled of the options holds as well.
void TBaseAction::BeginOrtho3(const TVector3d& src) {
  FOrthoPos = src;
  FOrthoActive = true;
}

void TBaseAction::BeginOrtho3() {
  BeginOrtho3(Pos3());
}

// ---- Capture on mouse move ----

void TBaseAction::CapturePoint(int32_t x, int32_t y) {
  if (!FDS || !FDS->Camera()) return;
  const double captureDistance = FOptions->CaptureDistance();
  // With forthcoming points on, the search reaches five times further than the capture itself.
  // With a capture distance of 8, points are looked for within 40 pixels, yet one is captured only
  // when closer than 10; anything between is shown as a near point and leaves the cursor's own
  // position in force.
  const double distance = FOptions->CaptureForthcomingPoints() ? captureDistance * 5 : captureDistance;
  const bool wasAvailable = FOptions->PointAvailable();
  // Both old states are read before anything is changed, because the repaint decision at the end
  // needs to know whether a marker has to be wiped.
  const bool wasNear = FOptions->ShowNearPoint();
  bool found = false;
  bool captured = false;
  bool nearPoint = false;
  TVector3d hit;
  TBindPointType pointType = bptEnd;
  // A local anchor takes the search result, so that FParAnchor changes only when the point is
  // really captured and not when it is merely near.
  TParamAnchor anchor(nullptr);
  if (FOptions->CapturePoints() && FShowPoints) found = FindBindingPoint({x, y}, distance, hit, pointType, &anchor);
  TVector3d point;
  if (found) {
    const T2DPoint s = FDS->ModelToScreen(hit);
    // Measured again on the screen from the point found, with a margin of two pixels over the
    // capture distance.
    if (std::hypot(s.x - x, s.y - y) < captureDistance + 2) {
      captured = true;
      point = hit;
      FOptions->SetPoint3Type(pointType);
      FParAnchor->Assign(anchor);
    } else {
      nearPoint = true;
      FOptions->SetPos3Near(hit);
    }
  }
  if (!captured) {
    // The current point serves as the depth reference for turning the flat mouse position into a
    // 3D one.
    point = FDS->Get3dPointOnNearestPlane(x, y, Pos3());
    if (!found) {
      if (FControl) FControl->Repaint();
      // The highlighted edge is read back from FParAnchor by Edge(), so the anchor has to survive
      // while an edge is shown. Otherwise a stale binding to an earlier point is dropped here.
      if (!FEdgeAvailable) FParAnchor->Clear();
    }
    // Ortho locking and the grid apply to a free point only. A captured point skips both, or it
    // would be pulled off the vertex or middle it was bound to.
    point = ApplyOrtho(point);
    point = SnapToGrid(point);
  }
  TVector3d projected;
  // Projection comes last and applies to captured points too, so the stored point lies on the
  // fixed projection plane whenever there is one.
  ProjectPoint(point, projected);
  SetPos3(projected);
  // Repaints while a marker is shown or has just gone: captured now, lost since the last move,
  // near now, or near before.
  if ((captured || wasAvailable != captured || nearPoint || wasNear) && FControl) FControl->Repaint();
  SetPointAvailable(captured);
  FOptions->SetShowNearPoint(nearPoint);
}

// Aligns the point with the ortho origin along one of the two axes of the observed plane; the
// third coordinate is left alone. Only the smaller offset can be removed, and only if the
// direction deviates from the axis by less than OrthoAngle, in radians. With offsets 100 and 5 the
// deviation is atan2(5, 100), about 0.05, so a limit of 0.1 sets the second coordinate to that of
// the origin.
TVector3d TBaseAction::ApplyOrtho(const TVector3d& src) const {
  if (!FOrthoActive || !FOptions->OrthoEnabled() || !FDS || !FDS->Camera()) return src;
  TVector3d point = src;
  int32_t ax = 0, ay = 1, az = 2;
  FDS->FindObservedPlane(ax, ay, az);
  const double a = std::fabs(point[ax] - FOrthoPos[ax]);
  const double b = std::fabs(point[ay] - FOrthoPos[ay]);
  const double angle = FOptions->OrthoAngle();
  // An offset of 0.001 or less means the point is already aligned, so there is nothing to lock.
  if (a > 0.001 && b > 0.001) {
    if (a > b && std::atan2(b, a) < angle)
      point[ay] = FOrthoPos[ay];
    else if (a <= b && std::atan2(a, b) < angle)
      point[ax] = FOrthoPos[ax];
  }
  return point;
}

// The grid lies in the view plane, so it is used only where the view cannot be turned freely:
// under a fixed projection, or while the active action, which may be a child of this one, forbids
// rotation.
bool TBaseAction::GridActive() const {
  if (!FOptions->GridEnabled() || !FDS || !FDS->Camera()) return false;
  TBaseAction* active = const_cast<TBaseAction*>(this)->ActiveAction();
  return FDS->Camera()->FixedProjection() || active->FDisableRotation;
}

TVector3d TBaseAction::SnapToGrid(const TVector3d& pos) const {
  if (!GridActive() || FIgnoreGrid) return pos;
  const double size = FOptions->GridSize();
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes,
  // before the division by the step.
  if (!(size > 0)) return pos;
  const TMatrix4& mv = FDS->CurModelViewMatrix();
  // Snapping is done in view space, where the grid is parallel to the screen; v.z stays as it is,
  // so the depth is kept. With a step of 5 and the grid origin at 2, a coordinate of 13 gives 11 /
  // 5 = 2.2, rounded to 2, hence 12.
  TVector3d v = VectorTransform(pos, mv);
  const TVector3d o = VectorTransform(VectorTransform(TVector3d{0, 0, 0}, FDS->CoordinateSystem()), mv);
  // The step follows what the root action has drawn. When the points are too dense to be drawn,
  // DrawGrid leaves FDrawGrid false and the cursor snaps to the tenfold spacing of the grid lines.
  const double step = FRootAction->FDrawGrid ? size : size * 10;
  // Halves go to the even neighbour (the default rounding mode).
  v.x = o.x + step * std::nearbyint((v.x - o.x) / step);
  v.y = o.y + step * std::nearbyint((v.y - o.y) / step);
  return VectorTransform(v, FDS->CurInvModelViewMatrix());
}

void TBaseAction::ProjectPoint(const TVector3d& src, TVector3d& dst) {
  TCamera3D* camera = GetCamera();
  // While the view can be turned there is no plane to hold the point on, and it passes through
  // unchanged. FDoNotProjectPoint lets an action opt out under a fixed projection as well.
  if (FDoNotProjectPoint || !camera || (!camera->FixedProjection() && !FDisableRotation)) {
    dst = src;
    return;
  }
  dst = ProjectPointOnPlane(src, camera->FixedProjectionPos(), FDS->CurViewDirection());
}

// ---- Searches ----

bool TBaseAction::FindBindingPoint(const TPoint& cur, double distance, TVector3d& pos, TBindPointType& pointType,
                                   TParamAnchor* anchor) {
  if (!FDS || !FDS->Model() || !FDS->Camera()) return false;
  double d = distance;
  // The search is filtered through AcceptBindingPoint, which gives the action a say on each
  // candidate offered to it. The object returned serves here only as a sign of success.
  TObject3D* obj = FDS->FindBindingPoint(cur, pos, FOptions->BindingTypes(), d, pointType, anchor,
                                         [this](const TVector3d& p) { return AcceptBindingPoint(p, nullptr); });
  return obj != nullptr;
}

bool TBaseAction::FindEdgeMiddle(const TPoint& cur, TVector3d& pos, TParamAnchor* anchor) {
  if (!FDS || !FDS->Model() || !FDS->Camera()) return false;
  // No distance limit: this serves a cursor jump, which should find a target however far away it
  // is. The type found, middle or centre, is not handed back to the caller.
  double d = UnlimitedDistance;
  TBindPointType type = bptMiddle;
  return FDS->FindBindingPoint(cur, pos, BindPointBit(bptMiddle) | BindPointBit(bptCenter), d, type, anchor,
                               [this](const TVector3d& p) { return AcceptBindingPoint(p, nullptr); }) != nullptr;
}

T3DEdge* TBaseAction::FindEdge(const TPoint& cursorPos) {
  if (!FDS || !FDS->Model() || !FDS->Camera()) return nullptr;
  return FDS->FindEdge(cursorPos, FEdgeSearchDistance, [this](T3DEdge* e) { return AcceptEdge(e); });
}

namespace {

// Searches for the point on any visible edge that is nearest to a window position. Window, Target
// and MmInPixel must be set before Walk. Best, in pixels, and Result, in world coordinates, carry
// over from object to object, so one instance gives the nearest point of the whole model; on a tie
// the first one found stays.
struct TEdgeSearch {
  TMatrix4 Window;
  T2DPoint Target;
  double MmInPixel = 1;
  double Best = UnlimitedDistance;
  TVector3d Result;
  bool Found = false;

  void Polyline(const T3DEdge* edge, const TMatrix4& m, const TMatrix4& global) {
    // Starting at 1 pairs each vertex with the one before it, so an edge with fewer than two
    // vertices adds nothing.
    for (int32_t i = 1; i < edge->Count(); ++i) {
      const TVector3d a = edge->Vertices(i - 1), b = edge->Vertices(i);
      const TVector3d sa = VectorTransformPerspective(a, m), sb = VectorTransformPerspective(b, m);
      const double dx = sb.x - sa.x, dy = sb.y - sa.y;
      const double len2 = dx * dx + dy * dy;
      // A segment seen end-on shrinks to a dot in the window; skipping it avoids dividing by a
      // length of nearly zero.
      if (len2 <= 0.001 * 0.001) continue;
      // The foot of the perpendicular as a fraction of the segment, clamped to its ends. For a
      // segment from (0, 0) to (100, 0), target (30, 40) gives t = 0.3 and distance 40, while
      // target (130, 40) gives 1.3, clamped to 1, and distance 50.
      double t = ((Target.x - sa.x) * dx + (Target.y - sa.y) * dy) / len2;
      t = std::clamp(t, 0.0, 1.0);
      const double d = std::hypot(sa.x + dx * t - Target.x, sa.y + dy * t - Target.y);
      if (d < Best) {
        Best = d;
        // The fraction found in the window is applied to the model segment, so the result lies on
        // the edge itself.
        Result = VectorTransform(a + (b - a) * t, global);
        Found = true;
      }
    }
  }

  // An arc or circle seen face-on; false when it is not.
  bool Circle(const T3DCircleEdge* edge, const TMatrix4& m, const TMatrix4& global) {
    // The normal is compared with the transformed origin so that translation cancels out. If both
    // fall on the same x and y, the normal points straight along the view and the circle appears
    // as a true circle.
    const TVector3d n0 = VectorTransform(TVector3d{0, 0, 0}, m);
    const TVector3d n1 = VectorTransform(edge->Normal(), m);
    if (std::fabs(n1.x - n0.x) > 1e-9 || std::fabs(n1.y - n0.y) > 1e-9) return false;
    const TVector3d c3 = VectorTransformPerspective(edge->Center(), m);
    const T2DPoint c{c3.x, c3.y};
    const double h = std::hypot(Target.x - c.x, Target.y - c.y);
    const double r = edge->Radius() / MmInPixel;
    // Returning true means the edge has been dealt with, even though it brings no better point;
    // false would send Walk on to the polyline.
    if (std::fabs(h - r) >= Best) return true;
    // Moves the target radially onto the circle: with centre (0, 0), r = 50 and target (60, 80), h
    // is 100 and the point is (30, 40). At the centre every direction is equally near, so one is
    // simply picked, which also avoids dividing by zero.
    T2DPoint s =
        h < 0.001 ? T2DPoint{c.x + r, c.y} : T2DPoint{c.x + (Target.x - c.x) * r / h, c.y + (Target.y - c.y) * r / h};
    // Back from the window to the object's own coordinates, at the depth of the circle centre,
    // which all points of a face-on circle share.
    const TVector3d p = VectorTransformPerspective(TVector3d{s.x, s.y, c3.z}, MatrixInvert(m));
    if (edge->EdgeType() == T3DEdge::e3tArc && edge->Count() > 0) {
      const auto* arc = static_cast<const T3DArcEdge*>(edge);
      // An arc covers just part of its circle. The point is accepted if it reaches as far along Q
      // as the first vertex does, less a small tolerance. With Q = (0, 10) and F = (7, 7) the
      // limit is 70: (0, 10) gives 100 and passes, (10, 0) gives 0 and is refused.
      const TVector3d C = edge->Center(), Q = arc->ArcCenter() - C, F = edge->First() - C;
      if (!((p - C) * Q > F * Q - 0.001)) return true;
    }
    Best = std::fabs(h - r);
    Result = VectorTransform(p, global);
    Found = true;
    return true;
  }

  void Walk(TObject3D* obj) {
    // A hidden list is left at once, so everything inside it is skipped whatever its own
    // visibility.
    if (!obj->Visible()) return;
    if (auto* list = dynamic_cast<T3DObjectList*>(obj)) {
      for (int32_t i = 0; i < list->Count(); ++i)
        Walk(list->Objects(i));
      return;
    }
    const T3DEdgeList* edges = obj->EdgeList();
    if (!edges || edges->Count() == 0) return;
    const TMatrix4 global = obj->GlobalMatrix();
    // Vertices are stored in object coordinates. The combined matrix takes them straight to the
    // window for measuring, while global alone turns the winning point into world coordinates.
    const TMatrix4 m = MatrixMultiply(Window, global);
    for (int32_t i = 0; i < edges->Count(); ++i) {
      const T3DEdge* e = edges->Edges(i);
      const bool round = e->EdgeType() == T3DEdge::e3tArc || e->EdgeType() == T3DEdge::e3tCircle;
      if (round) {
        const auto* circle = dynamic_cast<const T3DCircleEdge*>(e);
        // Circles and arcs that are not seen face-on fall through to the polyline search over
        // their vertices.
        if (circle && Circle(circle, m, global)) continue;
      }
      Polyline(e, m, global);
    }
  }
};

} // namespace

bool TBaseAction::FindPointOnEdge(const TVector3d& src, TVector3d& pos) {
  TCamera3D* camera = GetCamera();
  if (!camera || !FModel) return false;
  TEdgeSearch search;
  search.Window = camera->WindowTransformMatrix();
  const TVector3d t = VectorTransformPerspective(src, search.Window);
  search.Target = {t.x, t.y};
  search.MmInPixel = FDS->MillimetersInPixel();
  // Circle divides the radius by this value, so a size that is zero, negative or NaN is replaced
  // by 1.
  if (!(search.MmInPixel > 0)) search.MmInPixel = 1;
  for (int32_t i = 0; i < FModel->Count(); ++i)
    search.Walk(FModel->Objects(i));
  // The caller's pos is left untouched when no edge has been found.
  if (search.Found) pos = search.Result;
  return search.Found;
}

// ---- Edge highlight ----

void TBaseAction::HighlightEdge(int32_t x, int32_t y) {
  if (!FShowEdges) return;
  if (FOptions->PointAvailable() && FOptions->PointAvailableDraw()) {
    // A captured point on display: no edge is searched nor shown.
    if (FEdgeAvailable) {
      FEdgeAvailable = false;
      if (FControl) FControl->Repaint();
    }
    return;
  }
  T3DEdge* edge = FindEdge({x, y});
  // Edge() gives null when nothing is highlighted, so this also covers moving over empty space: no
  // change, no repaint.
  if (edge == Edge()) return;
  if (!edge) {
    FEdgeAvailable = false;
  } else {
    FEdgeAvailable = true;
    // The highlighted edge is not kept as a pointer but as owner and edge index in the anchor,
    // from which Edge() gets it back. The old binding is cleared first so that nothing of it is
    // mixed with the new one.
    FParAnchor->Clear();
    TObject3D* owner = edge->Owner();
    FParAnchor->SetObj(owner);
    FParAnchor->SetEdgeIndex(owner && owner->EdgeList() ? owner->EdgeList()->IndexOf(edge) : -1);
    FParAnchor->SetPointIndex(0);
  }
  if (FControl) FControl->Repaint();
}

T3DEdge* TBaseAction::Edge() const {
  return FEdgeAvailable && FParAnchor ? FParAnchor->Edge() : nullptr;
}

void TBaseAction::HideEdge() {
  // Goes up through the owner actions, since each has its own flag and anchor. Anchors without an
  // edge index are kept, and a single repaint of the root's control serves them all.
  for (TBaseAction* a = this; a; a = a->FOwnerAction) {
    a->FEdgeAvailable = false;
    if (a->FParAnchor && a->FParAnchor->EdgeIndex() >= 0) a->FParAnchor->Clear();
  }
  if (FRootAction && FRootAction->FControl) FRootAction->FControl->Repaint();
}

void TBaseAction::AfterDrawModel(TRenderer* render) {
  if (!FOptions->DynamicHighlight() || FDisableDrawEdge) return;
  if (T3DEdge* edge = Edge()) DrawEdge(render, edge);
}

void TBaseAction::DrawEdge(TRenderer* render, const T3DEdge* edge) {
  if (!render || !edge) return;
  // The line width is put back at the end so that later drawing is not affected by the highlight.
  const double width = render->LineWidth();
  render->SetLineWidth(2);
  render->SetColor(FOptions->CaptureRectColor(), 0);
  const bool placed = edge->Owner() != nullptr;
  // The edge is in its owner's coordinates, so the owner's matrix is pushed around the drawing; an
  // edge without an owner is drawn as it stands.
  if (placed) render->PushMatrix(edge->Owner()->GlobalMatrix());
  edge->DrawLines(render);
  if (placed) render->PopMatrix();
  render->SetLineWidth(width);
}

// ---- Cursor jumps ----

void TBaseAction::CursorToClosestPoint() {
  if (!FDS || !FDS->Camera()) return;
  // JumpPointer runs a full mouse move, during which this action may be destroyed. The shared flag
  // outlives the object and can be read afterwards, when the members may be gone.
  const std::shared_ptr<bool> alive = FAlive;
  ++FActionActive;
  TVector3d hit;
  TBindPointType type = bptEnd;
  TParamAnchor anchor(nullptr);
  const bool found = FindBindingPoint(FPrevMousePos, UnlimitedDistance, hit, type, &anchor);
  if (found) {
    TVector3d p;
    ProjectPoint(hit, p);
    SetPos3(p);
    SetPointParams(true, FOptions->CapturePoints(), type);
    // Taken from the projected point, not from the hit, so the pointer lands where the marker is
    // drawn. An off-screen target is brought into view next, which alters s to match.
    TPoint s = RoundPoint(FDS->ModelToScreen(p));
    AdjustPointAndCameraToViewport(s.X, s.Y);
    // Bound before the jump, so that the mouse move it triggers already finds the new anchor.
    if (anchor.Valid()) FParAnchor->Assign(anchor);
    JumpPointer(s);
  }
  // Must come before any use of a member. The counter raised at the top is lowered only on a live
  // action, and CheckFinish then runs once the jump is over.
  if (!*alive) return;
  --FActionActive;
  CheckFinish();
}

void TBaseAction::CursorToClosestLine() {
  if (!FDS || !FDS->Camera()) return;
  TBaseAction* active = ActiveAction();
  TVector3d p;
  // Search and projection go through the active action, since a child may have its own point and
  // restrictions; the result is stored through this action.
  if (!active->FindPointOnEdge(active->Pos3(), p)) return;
  FParAnchor->Clear();
  // The point counts as available but gets no marker, as it lies just somewhere on the edge and
  // not at a binding point.
  SetPointParams(true, false, FOptions->Point3Type());
  TVector3d projected;
  active->ProjectPoint(p, projected);
  SetPos3(projected);
  JumpPointer(RoundPoint(FDS->ModelToScreen(projected)));
}

void TBaseAction::CursorToMiddleOfLine() {
  if (!FDS || !FDS->Camera()) return;
  TBaseAction* active = ActiveAction();
  TVector3d p;
  if (!active->FindEdgeMiddle(active->FMousePos, p, nullptr)) return;
  TVector3d projected;
  active->ProjectPoint(p, projected);
  SetPos3(projected);
  SetPointParams(true, FOptions->CapturePoints(), bptMiddle);
  JumpPointer(RoundPoint(FDS->ModelToScreen(projected)));
}

void TBaseAction::Pos3Changed() {
  TCamera3D* camera = GetCamera();
  if (!camera) return;
  const TVector3d p = Pos3();
  // The projection plane is moved through the new point before the jump. The mouse move that
  // follows projects onto that plane and would otherwise take the point back to the old one.
  camera->SetFixedProjectionPos(p);
  SetPointParams(true, false, FOptions->Point3Type());
  JumpPointer(RoundPoint(FDS->ModelToScreen(p)));
}

void TBaseAction::JumpPointer(const TPoint& p) {
  // Current and previous positions are set to the same value along the whole chain of actions, so
  // the jump is not taken for a drag and neither pans nor rotates the view.
  for (TBaseAction* a = FRootAction; a; a = a->FChildAction) {
    a->FMousePos = p;
    a->FPrevMousePos = p;
  }
  // The platform may refuse to move the screen pointer; the logical one
  // and the point have moved all the same.
  if (FControl) FControl->SetCursorPos(p);
  // Sent to the root so that the event takes the same way down the chain as a real mouse move.
  FRootAction->OnMouseMoveEvent(nullptr, FShiftState, p.X, p.Y);
}

// Shifts the view so that an outside point comes to lie 20 pixels inside the nearest border, and
// returns its new position. With a width of 800, x = 830 becomes 780 and the scene moves by -50.
// The vertical shift has the opposite sign because MoveY grows upwards while y grows downwards.
void TBaseAction::AdjustPointAndCameraToViewport(int32_t& x, int32_t& y) {
  if (!FDS || !FDS->Camera()) return;
  const int32_t width = FDS->Width(), height = FDS->Height();
  int32_t nx = x, ny = y;
  if (x < 0)
    nx = 20;
  else if (x > width)
    nx = width - 20;
  if (y < 0)
    ny = 20;
  else if (y > height)
    ny = height - 20;
  if (nx == x && ny == y) return;
  FDS->MoveTo(FDS->MoveX() + (nx - x), FDS->MoveY() - (ny - y));
  x = nx;
  y = ny;
}

// ---- Markers and grid ----

void TBaseAction::DrawPointMarkers() {
  if (!FDS || !FDS->Camera() || !FCanvas) return;
  if (FOptions->PointAvailable() && FOptions->PointAvailableDraw()) {
    const T2DPoint s = FDS->ModelToScreen(Pos3());
    // A captured point takes precedence; the near one is drawn only when there is none on display.
    DrawBindingPointMarker(FOptions->Point3Type(), clNone, s.x, s.y, 1);
  } else if (FOptions->ShowNearPoint()) {
    const T2DPoint s = FDS->ModelToScreen(FOptions->Pos3Near());
    // A dashed outline tells a near point from a captured one. The solid pattern is restored
    // afterwards, or all later lines would be dashed too.
    FCanvas->SetLineStipple(3, 0xAAAA);
    DrawBindingPointMarker(bptEnd, clNone, s.x, s.y, 1);
    FCanvas->SetLineStipple(0, 0xFFFF);
  }
}

void TBaseAction::DrawBindingPointMarker(TBindPointType pointType, TColor color, double x, double y, double scale) {
  if (!FCanvas) return;
  TGLCanvas* c = FCanvas;
  const double e = FOptions->CaptureDistance() * scale;
  if (color == clNone) {
    c->Pen()->SetColor(FOptions->CaptureRectColor());
    c->Pen()->SetWidth(FOptions->CaptureRectWidth());
  } else {
    c->Pen()->SetColor(color);
    c->Pen()->SetWidth(1);
  }
  // Each side is lengthened by h at both ends so that thick strokes meet at the corners without a
  // notch.
  const double h = c->Pen()->Width() / 2;
  c->MoveTo(x - e - h, y - e);
  c->LineTo(x + e + h, y - e);
  c->MoveTo(x + e, y - e - h);
  c->LineTo(x + e, y + e + h);
  c->MoveTo(x + e + h, y + e);
  c->LineTo(x - e - h, y + e);
  c->MoveTo(x - e, y + e + h);
  c->LineTo(x - e, y - e - h);
  // The sign for the type stands to the lower right, clear of the square. With e = 8 and the point
  // at (100, 100) its centre is (116, 116).
  const double cx = x + 2 * e, cy = y + 2 * e;
  switch (pointType) {
  case bptMiddle:
    c->MoveTo(cx - e, cy);
    c->LineTo(cx + e, cy);
    c->MoveTo(cx, cy - e / 2);
    c->LineTo(cx, cy + e / 2);
    break;
  case bptCenter:
    c->Circle(cx, cy, 0.9 * e);
    c->Point(cx, cy, 1.5);
    break;
  case bptIntersection:
    c->MoveTo(x + 1.4 * e, y + 1.4 * e);
    c->LineTo(x + 2.6 * e, y + 2.6 * e);
    c->MoveTo(x + 2.6 * e, y + 1.4 * e);
    c->LineTo(x + 1.4 * e, y + 2.6 * e);
    break;
  // Other types, such as bptEnd, are shown by the bare square.
  default: break;
  }
}

void TBaseAction::DrawGrid() {
  // Cleared before the early exits, so that SnapToGrid does not use the fine step for a grid that
  // has not been drawn.
  FDrawGrid = false;
  FDrawGridLines = false;
  if (!FDS || !FDS->Camera() || !FCanvas) return;
  const double mm = FDS->MillimetersInPixel();
  if (!(mm > 0)) return;
  // Grid spacing in pixels. A size of 5 at 1 mm per pixel gives 5, too dense for points, but its
  // tenfold lines are 50 pixels apart and are drawn. At 0.25 mm per pixel it is 20, and both
  // appear.
  double p = FOptions->GridSize() / mm;
  if (!(p > 0) || !std::isfinite(p)) return;
  TGLCanvas* c = FCanvas;
  const double width = FDS->Width(), height = FDS->Height();
  const T2DPoint o = FDS->ModelToScreen(VectorTransform(TVector3d{0, 0, 0}, FDS->CoordinateSystem()));
  // The control offers no full-scene anti-aliasing: square points.
  c->SetPointSmooth(false);
  c->Pen()->SetColor(FDS->LinesColor());
  if (p > 10) {
    FDrawGrid = true;
    // The last grid position at or before the left and top borders. With o.x = 130 and p = 40,
    // floor(-3.25) is -4 and x0 is -30; the loops include their upper bound so that the far border
    // is reached from there.
    const double x0 = o.x + std::floor(-o.x / p) * p, y0 = o.y + std::floor(-o.y / p) * p;
    const int32_t ni = static_cast<int32_t>(std::ceil(width / p)), nj = static_cast<int32_t>(std::ceil(height / p));
    for (int32_t i = 0; i <= ni; ++i)
      for (int32_t j = 0; j <= nj; ++j)
        c->Point(x0 + i * p, y0 + j * p, FOptions->GridPointSize());
  }
  p *= 10;
  if (p > 10) {
    FDrawGridLines = true;
    c->SetOpacity(0.1);
    c->Pen()->SetWidth(1);
    const double x0 = o.x + std::floor(-o.x / p) * p, y0 = o.y + std::floor(-o.y / p) * p;
    for (int32_t i = 0; i <= static_cast<int32_t>(std::ceil(width / p)); ++i) {
      c->MoveTo(x0 + i * p, 0);
      c->LineTo(x0 + i * p, height);
    }
    for (int32_t j = 0; j <= static_cast<int32_t>(std::ceil(height / p)); ++j) {
      c->MoveTo(0, y0 + j * p);
      c->LineTo(width, y0 + j * p);
    }
    c->SetOpacity(1);
  }
}

void TBaseAction::DrawSelectionWindow() {
  if (!FCanvas || !FDS) return;
  const double x1 = FPrevMouseDownPos.X, y1 = FPrevMouseDownPos.Y, x2 = FMousePos.X, y2 = FMousePos.Y;
  // The fill colour shows the direction of the drag: to the right, or straight up or down, takes
  // the first colour, to the left the second.
  const TColor fill = x1 <= x2 ? FOptions->CapturePlaneColor() : FOptions->CapturePlaneColor2();
  FCanvas->FillRect(x1, y1, x2, y2, fill, 0.25);
  FCanvas->Pen()->SetColor(FDS->SelectionColor());
  FCanvas->Pen()->SetWidth(1);
  FCanvas->Rect(x1, y1, x2, y2);
}

void TBaseAction::Paint2D() {
  if (this == FRootAction) {
    // Drawn by the root alone and before everything else, so the grid lies beneath the editors and
    // markers and is not repeated for each child.
    if (GridActive()) DrawGrid();
  }
  DrawValueEditors();
  // While the view gesture is open it replaces the point markers. Otherwise the active action
  // alone draws them, so they do not appear twice along the chain.
  if (FRootAction->FShowViewSelection) {
    if (this == FRootAction) DrawViewSelection();
  } else if (this == FRootAction->ActiveAction()) {
    DrawPointMarkers();
  }
}

} // namespace orv
