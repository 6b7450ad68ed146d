/*
 * Turns mouse events into changes of the model's selection. A press or a release leads to
 * SelectAt, which looks for a light, then the current anchor's object, then the object hit by a
 * ray, and reports an object pick through ObjectPicked. A long enough drag may open a window
 * instead; Paint2D draws it and the release hands its corners to SelectByWindow. FObjUnderCursor
 * and FObjAlreadySelect carry the result of a pick to the later move and release. The light action
 * builds on the same pick and then moves the light or its target.
 */
#include "view3d/SelectionActions.h"

#include <cstdlib>

#include "base/Localization.h"
#include "kernel/Kernel3D.Anchors.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Triangles.h"
#include "view3d/ActionOptions.h"
#include "view3d/Plane3DObjects.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

namespace {

// A pointer further than this from the press point (along X or Y) counts
// as a drag.
constexpr int32_t DragThreshold = 7;

bool ShiftOrCtrl(TShiftState shift) {
  return shift.Contains(ssShift) || shift.Contains(ssCtrl);
}

} // namespace

// ---- TSelectRay ----

bool TSelectionAction::TSelectRay::CanIntersect(const TObject3D* obj) const {
  // The exact type is compared, so classes derived from TAuxLine3D are still hit.
  if (!SelectAuxLines && obj && typeid(*obj) == typeid(TAuxLine3D)) return false;
  return TRayInfo::CanIntersect(obj);
}

// ---- TSelectionAction ----

void TSelectionAction::InitAction() {
  TBaseAction::InitAction();
  SetIgnoreGrid(true);
  SetShowEdges(true);
  FTempRay = std::make_unique<TSelectRay>();
  // Read once here: a changed option takes effect at the next InitAction.
  FSelectOnMouseUp = Options()->ClickOnMouseUp();
}

void TSelectionAction::DoneAction() {
  TBaseAction::DoneAction();
  FTempRay.reset();
}

void TSelectionAction::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TBaseAction::MouseDown(button, shift, x, y);
  // The pick happens either here or in MouseUp, depending on FSelectOnMouseUp.
  if (button == mbLeft && LeftBtnDown() && !FSelectOnMouseUp) SelectAt(x, y, shift);
}

void TSelectionAction::DblClick(TMouseButton button, int32_t x, int32_t y) {
  // The empty shift state makes this pick act as if no modifier were held.
  if (button == mbLeft) SelectAt(x, y, TShiftState{});
}

void TSelectionAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TCamera3D* camera = GetCamera();
  // The threshold is strict and taken per axis: 7 pixels do not open the window, 8 do.
  if (!FSelectByWindow && LeftBtnDown() &&
      (std::abs(x - PrevMouseDownPos().X) > DragThreshold || std::abs(y - PrevMouseDownPos().Y) > DragThreshold) &&
      (ShiftOrCtrl(shift) || (camera && camera->FixedProjection()))) {
    // The press may have selected an object before the drag proved to be a window, so that
    // selection is taken back. An object already picked before the press is not touched here.
    if (FObjUnderCursor && !FObjAlreadySelect) {
      FObjUnderCursor->SetPicked(false);
      ObjectPicked(FObjUnderCursor);
    }
    FSelectByWindow = true;
  }
  if (FSelectByWindow) {
    // The base handler is bypassed while the window is open, so its own dragging does not run
    // alongside.
    if (Control()) Control()->Repaint();
    return;
  }
  TBaseAction::MouseMove(shift, x, y);
}

void TSelectionAction::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TBaseAction::MouseUp(button, shift, x, y);
  if (button == mbLeft && FSelectObjects) {
    // The delayed pick must come first, because the empty-click test below reads the
    // FObjUnderCursor it sets.
    if (FSelectOnMouseUp && !WasMoved()) SelectAt(x, y, shift);
    if (WasMoved()) {
      if (FSelectByWindow) {
        // The corners stay in drag order, since SelectByWindow reads the direction from Left and
        // Right.
        TRect r;
        r.Left = PrevMouseDownPos().X;
        r.Top = PrevMouseDownPos().Y;
        r.Right = MousePos().X;
        r.Bottom = MousePos().Y;
        SelectByWindow(r, true);
      }
    } else if (Options()->SelectionUsingShift() && !FObjUnderCursor && !ShiftOrCtrl(shift) && Model()) {
      // A plain click on empty space clears the selection, but only in the mode where Shift
      // extends it.
      Model()->UnSelectAll(nullptr);
      Model()->UnHighlightAll();
      ObjectPicked(nullptr);
    }
  }
  FSelectByWindow = false;
}

void TSelectionAction::Paint2D() {
  TBaseAction::Paint2D();
  if (FSelectByWindow) DrawSelectionWindow();
}

void TSelectionAction::SelectionChanged(TObject3D* obj) {
  TBaseAction::SelectionChanged(obj);
  // Forgets an object that has lost its picked state, so later steps do not act on it.
  if (obj && obj == FObjUnderCursor && !obj->Picked()) FObjUnderCursor = nullptr;
}

TObject3D* TSelectionAction::PickObject(int32_t x, int32_t y) {
  if (!DS() || !Model() || !DS()->Camera()) return nullptr;
  // DoneAction frees the ray, so a pick made without one creates it anew.
  if (!FTempRay) FTempRay = std::make_unique<TSelectRay>();
  DS()->GetRayFromPoint(x, y, FTempRay.get());
  // Copied for each pick, so a changed option applies to the next click.
  FTempRay->SelectAuxLines = Options()->SelectAuxObjects();
  FTempRay->SetFindFirstIntersection(false);
  FTempRay->Start();
  Model()->RayIntersect(FTempRay.get());
  return FTempRay->Intersected() ? FTempRay->Object3D() : nullptr;
}

void TSelectionAction::SelectAt(int32_t x, int32_t y, TShiftState shift) {
  TModel3D* model = Model();
  if (!model || !DS()) return;
  // Lights take precedence over objects. A hit ends the pick without calling ObjectPicked, and
  // only Shift, not Ctrl, keeps the rest of the selection.
  if (FSelectLights && DS()->LightList() && DS()->LightList()->EnableLighting() && DS()->Camera()) {
    bool target = false;
    TLightSource* light = DS()->GetLightAtPos(x, y, target);
    if (light) {
      FSelectLightTarget = target;
      FObjUnderCursor = light;
      if (!shift.Contains(ssShift)) model->UnSelectAll(light);
      light->SetSelected(true);
      return;
    }
    // A click that misses every light drops a selected light before objects are tried.
    if (dynamic_cast<TLightSource*>(model->SelectedObj())) model->SelectedObj()->SetSelected(false);
  }
  if (!FSelectObjects) return;
  TObject3D* candidate = nullptr;
  // The anchor's object is preferred; the ray is cast only when this yields nothing selectable.
  if (ParAnchor() && ParAnchor()->Obj()) candidate = Options()->GetSelectObj(ParAnchor()->Obj());
  if (!candidate) {
    TObject3D* hit = PickObject(x, y);
    if (hit) candidate = Options()->GetSelectObj(hit);
  }
  // Stored even when null: MouseUp recognises a click on empty space by it.
  FObjUnderCursor = candidate;
  if (!candidate) {
    FObjAlreadySelect = false;
    return;
  }
  // Must be read before the state changes below; MouseMove uses it to decide whether to undo the
  // pick.
  FObjAlreadySelect = candidate->Picked();
  if (Options()->SelectionUsingShift()) {
    // With A and B selected, a plain click on A keeps both, a plain click on C leaves only C, and
    // a Ctrl click on A removes A alone.
    if (!ShiftOrCtrl(shift) && !candidate->Selected()) model->UnSelectAll(candidate);
    if (ShiftOrCtrl(shift) && FObjAlreadySelect)
      candidate->SetPicked(false);
    else
      candidate->SetSelected(true);
  } else if (FObjAlreadySelect) {
    // Without the Shift mode each click toggles the object and leaves the others as they are.
    candidate->SetPicked(false);
  } else {
    candidate->SetSelected(true);
  }
  ObjectPicked(candidate);
}

bool TSelectionAction::PointInRect(const TVector3d& p, const TRect& rect) const {
  // Maps the projected -1 .. 1 range to pixels with y turned downwards: at width 800, s.x = 0
  // gives 400, and s.y = 1 gives the top line. A point exactly on the border is outside. DS() must
  // not be null, which SelectByWindow checks.
  const TVector3d s = VectorTransformPerspective(p, DS()->CurTransformMatrix());
  const double x = DS()->Width() * (s.x + 1) / 2;
  const double y = DS()->Height() * (1 - s.y) / 2;
  return x > rect.Left && x < rect.Right && y > rect.Top && y < rect.Bottom;
}

bool TSelectionAction::WindowTest(TObject3D* obj, const TRect& rect, bool inside) const {
  if (auto* list = dynamic_cast<T3DObjectList*>(obj)) {
    // A hidden child never fails an inside test and never counts as touched. A list without
    // visible children therefore answers true for inside and false for touching.
    bool any = false;
    bool all = true;
    for (int32_t i = 0; i < list->Count(); ++i) {
      TObject3D* child = list->Objects(i);
      const bool pass = !child->Visible() || WindowTest(child, rect, inside);
      if (child->Visible() && pass) any = true;
      if (!pass) all = false;
    }
    return inside ? all : any;
  }
  std::vector<TVector3d> points;
  const TMatrix4 global = obj->GlobalMatrix();
  // The points come from the triangles if there are some, otherwise from the edges, otherwise from
  // the object's origin alone. All are taken to global space before the test.
  if (auto* mesh = dynamic_cast<TTriMesh*>(obj); mesh && mesh->TriCount() > 0) {
    for (int32_t l = 0; l < mesh->TriListsCount(); ++l) {
      const TTriangleList* tris = mesh->TriLists(l);
      for (int32_t t = 0; t < tris->Count(); ++t) {
        const T3DTriangle* tri = tris->Triangles(t);
        points.push_back(VectorTransform(tri->Vertex1, global));
        points.push_back(VectorTransform(tri->Vertex2, global));
        points.push_back(VectorTransform(tri->Vertex3, global));
      }
    }
  } else if (const T3DEdgeList* edges = obj->EdgeList(); edges && edges->Count() > 0) {
    for (int32_t i = 0; i < edges->Count(); ++i) {
      const T3DEdge* e = edges->Edges(i);
      if (e->EdgeType() == T3DEdge::e3tPoint) continue;
      for (int32_t k = 0; k < e->Count(); ++k)
        points.push_back(VectorTransform(e->Vertices(k), global));
    }
  } else {
    points.push_back(VectorTransform(TVector3d{0, 0, 0}, global));
  }
  // One point outside settles an inside test, one point inside settles a touching test. If neither
  // occurs, the answer equals the flag itself.
  for (const TVector3d& p : points) {
    const bool in = PointInRect(p, rect);
    if (inside && !in) return false;
    if (!inside && in) return true;
  }
  return inside;
}

void TSelectionAction::SelectByWindow(const TRect& rect, bool value) {
  if (!Model() || !DS() || !DS()->Camera()) return;
  // The direction must be read before the corners are sorted: a press at x = 300 and a release at
  // 100 give inside = false, then Left = 100 and Right = 300.
  const bool inside = rect.Left <= rect.Right;
  TRect r;
  r.Left = std::min(rect.Left, rect.Right);
  r.Right = std::max(rect.Left, rect.Right);
  r.Top = std::min(rect.Top, rect.Bottom);
  r.Bottom = std::max(rect.Top, rect.Bottom);
  std::function<void(T3DObjectList*)> walk = [&](T3DObjectList* list) {
    for (int32_t i = 0; i < list->Count(); ++i) {
      TObject3D* obj = list->Objects(i);
      if (!obj->Visible()) continue;
      // An object that is its own selection unit is tested as a whole; otherwise a list is entered
      // and its children are tried.
      if (Options()->GetSelectObj(obj) == obj) {
        // Objects that fail the test keep their state, so a window adds to the selection.
        if (WindowTest(obj, r, inside)) obj->SetSelected(value);
      } else if (auto* sub = dynamic_cast<T3DObjectList*>(obj)) {
        walk(sub);
      }
    }
  };
  walk(Model());
  if (Control()) Control()->Repaint();
}

// ---- TMoveLightAction ----

void TMoveLightAction::InitAction() {
  TSelectionAction::InitAction();
  SetSelectLights(true);
}

void TMoveLightAction::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TSelectionAction::MouseDown(button, shift, x, y);
  FMoveStarted = false;
  // Null when the picked object is no light, which leaves the drag to the selection action.
  FMoveLight = dynamic_cast<TLightSource*>(FObjUnderCursor);
}

void TMoveLightAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (!LeftBtnDown() || !FMoveLight || !DS() || !DS()->Camera()) {
    TSelectionAction::MouseMove(shift, x, y);
    return;
  }
  if (!FMoveStarted) {
    // Announced before the first change and once per drag, so the undo step holds the light as it
    // was.
    if (Undo()) Undo()->Changing(FMoveLight, FormatArgs(TranslateStr("Перемещение %s"), {FMoveLight->Name()}));
    FMoveStarted = true;
  }
  FMoved = true;
  // Once the style is lsSpot this no longer applies, and the flag keeps the rest of the drag on
  // the target.
  if (shift.Contains(ssAlt) && FMoveLight->LightStyle() == lsOmni) {
    FMoveLight->SetLightStyle(lsSpot);
    FMoveLight->SetAttached(true);
    FSelectLightTarget = true;
  }
  if (!FSelectLightTarget) {
    FMoveLight->SetGPosition(DS()->Get3dPointOnPlane(x, y, FMoveLight->GPosition()));
  } else {
    TVector3d surface;
    // If no surface point is found under the pointer, the target moves on a plane as without
    // snapping.
    if (FSmartTargetPoint && DS()->Get3DPoint(x, y, surface))
      FMoveLight->SetTargetPoint(surface);
    else
      FMoveLight->SetTargetPoint(DS()->Get3dPointOnPlane(x, y, FMoveLight->TargetPoint()));
  }
  if (Control()) Control()->Repaint();
}

void TMoveLightAction::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TSelectionAction::MouseUp(button, shift, x, y);
  FMoveLight = nullptr;
  // A click without a drag changed nothing in the light, so the content is updated only after a
  // real move.
  if (FMoveStarted) {
    FMoveStarted = false;
    FMoved = false;
    Options()->UpdateContent();
  }
}

} // namespace orv
