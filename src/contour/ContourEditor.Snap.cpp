// The contour editor's cursor point, ortho snapping, element search and the
// binding-point and edge searches.
#include <cmath>

#include "contour/ContourEditor.h"
#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.h"
#include "view3d/ActionOptions.h"

namespace orv {

namespace {

// Flattens nested lists depth first and appends to out without clearing it, so several lists can
// be gathered into one vector. The pointers stay owned by the lists.
void CollectElements(const T2DElemList& list, std::vector<const T2DElement*>& out) {
  for (const T2DElement* e : list) {
    if (e->IsList())
      CollectElements(e->AsList(), out);
    else
      out.push_back(e);
  }
}

bool BoundsOverlap(const T2DElement& e, const T2DPoint& mn, const T2DPoint& mx) {
  T2DPoint emn, emx;
  e.Gabarits(emn, emx);
  return RectsIntersect2D(emn, emx, mn, mx);
}

} // namespace

// distance is both input and output: it enters as the search radius in working units and shrinks
// with each closer auxiliary, ortho or intersection point. Those later sources replace the result
// only when strictly nearer, so on a tie the earlier source keeps the point.
bool FindContourBindingPoint2D(const TContourSnapSources& src, const T2DPoint& p0, double& distance, T2DPoint& pos,
                               TBindPointType& kind, bool boundsFilter) {
  bool found = false;
  // Characteristic points of the working copy.
  if (src.Contour) {
    int flags = 0;
    if (src.Types & BindPointBit(bptEnd)) flags |= SnapEnds;
    if (src.Types & BindPointBit(bptMiddle)) flags |= SnapMiddles;
    if (src.Types & BindPointBit(bptCenter)) flags |= SnapCentres;
    int k = 0;
    T2DPoint q;
    if (flags && FindNearestSnapPoint(*src.Contour, p0, distance, q, flags, k)) {
      pos = q;
      kind = k == 0 ? bptEnd : k == 1 ? bptMiddle : bptCenter;
      found = true;
    }
  }
  // Auxiliary binding points keep the kind found so far.
  if (src.BindPoints)
    for (int i = 0; i < src.BindPoints->Count(); ++i) {
      const T2DPoint q = src.BindPoints->GetItem(i);
      const double d = Distance2D(p0, q);
      if (d < distance) {
        distance = d;
        pos = q;
        found = true;
      }
    }
  if (src.OrthoPoints)
    for (int i = 0; i < src.OrthoPoints->Count(); ++i) {
      const T2DPoint q = src.OrthoPoints->GetItem(i);
      const double d = Distance2D(p0, q);
      if (d < distance) {
        distance = d;
        pos = q;
        kind = bptEnd;
        found = true;
      }
    }
  // Intersections of the copy, the auxiliary elements and the model edges.
  if (src.Types & BindPointBit(bptIntersection)) {
    std::vector<const T2DElement*> all;
    if (src.Contour) CollectElements(*src.Contour, all);
    if (src.Aux) CollectElements(*src.Aux, all);
    all.insert(all.end(), src.ModelEdges.begin(), src.ModelEdges.end());
    // The square is built from the distance left by the point searches above, so a close end or
    // centre already thins out the pair tests. With the cursor at (10, 10) and 2 left, only
    // elements whose bounds touch 8..12 on both axes remain.
    std::vector<const T2DElement*> near;
    if (boundsFilter) {
      // An intersection nearer than the best lies on both elements inside
      // the square of the best distance around the cursor.
      const T2DPoint mn{p0.x - distance, p0.y - distance}, mx{p0.x + distance, p0.y + distance};
      for (const T2DElement* e : all)
        if (BoundsOverlap(*e, mn, mx)) near.push_back(e);
    } else {
      near = all;
    }
    // Starting j at i + 1 tests each pair once and never an element against itself. The work grows
    // with the square of the count: 10 elements give 45 pairs, 100 give 4950.
    for (size_t i = 0; i < near.size(); ++i)
      for (size_t j = i + 1; j < near.size(); ++j) {
        T2DPoint i1, i2;
        const int n = near[i]->Intersect(*near[j], i1, i2);
        // Only two output points exist, so k is capped at 2 even if the returned count is larger.
        for (int k = 0; k < n && k < 2; ++k) {
          const T2DPoint q = k == 0 ? i1 : i2;
          const double d = Distance2D(p0, q);
          if (d < distance) {
            distance = d;
            pos = q;
            kind = bptIntersection;
            found = true;
          }
        }
      }
  }
  return found;
}

// Searches the contour first, then the auxiliary elements within a limit cut by 0.001, so the
// contour element is preferred when both lie practically equally near. A limit of 0.5 left after
// the first search becomes 0.499 for the second; at 0.001 or less the auxiliary list is not
// searched at all.
T2DElement* FindContourElementAt(const T2DElemList& contour, const T2DElemList& aux, const T2DPoint& p, double d) {
  T2DElement* best = nullptr;
  contour.FindNearestObject(p, d, best);
  d -= 0.001;
  T2DElement* a = nullptr;
  if (d > 0 && aux.FindNearestObject(p, d, a)) best = a;
  return best;
}

// ---------------------------------------------------------------------------

double TContourEditorAction::MillimetersInPixel() const {
  return DS() && DS()->Camera() ? DS()->MillimetersInPixel() : 1;
}

// Casts the view ray through the pixel onto the object plane and takes the hit into working
// coordinates, without any snapping. A missing camera or a ray that misses the plane yields (0,
// 0), which callers cannot tell from a real hit at the origin.
T2DPoint TContourEditorAction::CursorPoint2D(int32_t x, int32_t y) const {
  if (!DS() || !DS()->Camera()) return {0, 0};
  TVector3d rp, rd, hit;
  DS()->GetRayFromPoint(x, y, rp, rd);
  if (!LinePlaneIntersection(rp, rd, FObjPlane, hit)) return {0, 0};
  const TVector3d w = VectorTransform(hit, FInvObjMatrix);
  return {w.x, w.y};
}

// Starts from the editor's 3D position, not from the raw mouse pixel. When PointAvailable() holds,
// the point is returned exactly and ortho alignment is skipped. Otherwise the call can change the
// temporary ortho point's state through ApplyOrtho2D, so it is not a plain getter.
T2DPoint TContourEditorAction::CurPoint2D() {
  const TVector3d w = VectorTransform(Pos3(), FInvObjMatrix);
  T2DPoint p{w.x, w.y};
  if (PointAvailable()) return p;
  if (Options()->OrthoEnabled() && (FSrcOrthoPoints.Count() > 0 || FTempOrthoPointActive)) p = ApplyOrtho2D(p);
  return p;
}

// Aligns the two coordinates independently: y comes from the source closest to horizontal with p,
// x from the one closest to vertical. Two different sources can therefore fix both coordinates and
// place the result at the crossing of their guides.
T2DPoint TContourEditorAction::ApplyOrtho2D(const T2DPoint& p) {
  T2DPoint result = p;
  // The option is the largest deviation accepted, in radians, as it is compared with acos results.
  // For a source at (0, 0), p = (100, 5) deviates by about 0.05, so a limit of 0.1 gives (100, 0).
  double bestX = Options()->OrthoAngle(), bestY = bestX;
  bool tempAligned = false;
  auto align = [&](const T2DPoint& s) {
    T2DPoint d = s - p;
    // A point this close has no usable direction to normalize. Reporting it as aligned keeps the
    // temporary point alive while the cursor rests on it.
    if (d.Length() <= 0.001) return true;
    d.Normalize();
    bool aligned = false;
    // Rounding can leave a normalized component slightly above 1, where acos would return NaN; the
    // clamp prevents that.
    const double ax = std::acos(std::min(1.0, std::fabs(d.x)));
    if (ax < bestX) {
      result.y = s.y;
      bestX = ax;
      aligned = true;
    }
    const double ay = std::acos(std::min(1.0, std::fabs(d.y)));
    if (ay < bestY) {
      result.x = s.x;
      bestY = ay;
      aligned = true;
    }
    return aligned;
  };
  for (int i = 0; i < FSrcOrthoPoints.Count(); ++i)
    align(FSrcOrthoPoints.GetItem(i));
  if (FTempOrthoPointActive) {
    tempAligned = align(FTempOrthoPoint);
    // Repaints only when the state flips. AfterDrawModel reaches this code through CurPoint2D, so
    // an unconditional repaint would request a new frame from every frame that shows the guide.
    if (tempAligned != FTempOrthoPointDraw) {
      FTempOrthoPointDraw = tempAligned;
      Repaint();
    }
    // An aligned temporary point survives at any distance; an unaligned one is dropped beyond
    // twice the capture distance. With 10 pixels of capture at 0.5 mm per pixel, that is 10 units.
    if (!FTempOrthoPointDraw &&
        Distance2D(p, FTempOrthoPoint) > 2 * Options()->CaptureDistance() * MillimetersInPixel())
      FTempOrthoPointActive = false;
  }
  return result;
}

// Replaces the earlier ortho sources and also drops the temporary point. Use AddOrthoPoint
// afterwards to align with more than one point.
void TContourEditorAction::BeginOrtho(const T2DPoint& src) {
  EndOrtho();
  AddOrthoPoint(src);
}

void TContourEditorAction::AddOrthoPoint(const T2DPoint& p) {
  FSrcOrthoPoints.Add(p);
}

// The guide stays hidden until ApplyOrtho2D finds the cursor aligned with the point and sets the
// draw flag.
void TContourEditorAction::ActivateTempOrthoPoint(const T2DPoint& p) {
  FTempOrthoPoint = p;
  FTempOrthoPointActive = true;
  FTempOrthoPointDraw = false;
  Repaint();
}

void TContourEditorAction::EndOrtho() {
  FSrcOrthoPoints.Clear();
  FTempOrthoPointActive = false;
  FTempOrthoPointDraw = false;
  Repaint();
}

// The running tool's search distance takes precedence over the editor's own. Pixels are converted
// to working units, so the reach looks the same at every zoom. The returned element still belongs
// to its list.
T2DElement* TContourEditorAction::FindElementAtCursor() {
  if (!FObject || !FContour) return nullptr;
  TBaseAction* active = ActiveAction();
  const double searchPixels = active ? active->EdgeSearchDistance() : EdgeSearchDistance();
  const T2DPoint p = CursorPoint2D(MouseX(), MouseY());
  return FindContourElementAt(*FContour, *FAuxContour, p, MillimetersInPixel() * searchPixels);
}

// Fills src with borrowed pointers only. The projected model edges are owned by FEdgeLines, so src
// must not be used once that vector is cleared or this method runs again.
void TContourEditorAction::BuildSnapSources(TContourSnapSources& src, const TPoint& cur, double distance) {
  src.Contour = FContour.get();
  src.Aux = FAuxContour.get();
  src.BindPoints = &FBindPoints2D;
  src.OrthoPoints = &FSrcOrthoPoints;
  src.Types = Options()->BindingTypes();
  FEdgeLines.clear();
  if (!(src.Types & BindPointBit(bptIntersection))) return;
  std::vector<T3DEdge*> edges;
  // distance arrives in working units, while the edge search works in pixels.
  DS()->FindEdgeList(cur, distance / MillimetersInPixel(), &edges);
  for (T3DEdge* e : edges) {
    if (!e || e->Count() != 2 || e->EdgeType() != T3DEdge::e3tLine) continue;
    const TVector3d a = VectorTransform(e->GVertices(0), FInvObjMatrix);
    const TVector3d b = VectorTransform(e->GVertices(1), FInvObjMatrix);
    auto line = std::make_unique<T2DLine>(T2DPoint{a.x, a.y}, T2DPoint{b.x, b.y});
    // An edge perpendicular to the contour plane collapses to a point once z is dropped and cannot
    // be intersected as a line.
    if (line->ObjLength() <= 1e-10) continue;
    src.ModelEdges.push_back(line.get());
    FEdgeLines.push_back(std::move(line));
  }
}

// Searches the contour's sources in the working plane, then lets the model's points compete on the
// screen. distance is in pixels here, unlike in FindContourBindingPoint2D.
bool TContourEditorAction::FindBindingPoint(const TPoint& cur, double distance, TVector3d& pos,
                                            TBindPointType& pointType, TParamAnchor* anchor) {
  bool found = false;
  if (FObject && DS()->Camera()) {
    TVector3d rp, rd, hit;
    DS()->GetRayFromPoint(cur.X, cur.Y, rp, rd);
    if (LinePlaneIntersection(rp, rd, FObjPlane, hit)) {
      const TVector3d w = VectorTransform(hit, FInvObjMatrix);
      const T2DPoint p0{w.x, w.y};
      const double mmpp = MillimetersInPixel();
      double best = distance * mmpp;
      TContourSnapSources src;
      BuildSnapSources(src, cur, best);
      T2DPoint q;
      // Seeded with the caller's type because an auxiliary binding point leaves the kind
      // unchanged.
      TBindPointType kind = pointType;
      if (FindContourBindingPoint2D(src, p0, best, q, kind)) {
        pos = VectorTransform(TVector3d{q.x, q.y, 0}, FObjMatrix);
        pointType = kind;
        // Back to pixels, so that the model search below only looks within the distance already
        // achieved. At 0.25 mm per pixel, a point 1 unit away leaves 4 pixels.
        distance = Distance2D(p0, q) / mmpp;
        found = true;
      }
      FEdgeLines.clear();
    }
  }
  // The model's own points, taken only when nearer on the screen.
  TVector3d modelPos;
  TBindPointType modelKind = pointType;
  // The anchor is passed on only when no contour point was found, so a contour snap is not given
  // the anchor of a model point that may lose the comparison below.
  if (TCustomContourEditor::FindBindingPoint(cur, distance, modelPos, modelKind, found ? nullptr : anchor)) {
    if (!found || ScreenDistance(cur, modelPos) < distance) {
      pos = modelPos;
      pointType = modelKind;
      found = true;
    }
  }
  return found;
}

double TContourEditorAction::ScreenDistance(const TPoint& cur, const TVector3d& p) const {
  const T2DPoint s = DS()->ModelToScreen(p);
  return std::hypot(s.x - cur.X, s.y - cur.Y);
}

// Presents the contour element under the cursor as a 3D edge held by FTempObject, in working
// coordinates with z = 0. Without such an element, or for a kind other than line, arc or circle,
// the base search answers.
T3DEdge* TContourEditorAction::FindEdge(const TPoint& cursorPos) {
  T2DElement* e = FObject ? FindElementAtCursor() : nullptr;
  if (!e || !FTempObject) return TCustomContourEditor::FindEdge(cursorPos);
  T3DEdgeList* edges = FTempObject->Edges();
  T3DEdge* edge = nullptr;
  if (e->IsLine()) {
    // The line is created with two placeholder vertices, which must go before Approximate supplies
    // the real ones.
    edge = edges->AddLine({0, 0, 0}, {0, 0, 0});
    edge->VertList().Clear();
  } else if (e->IsArc()) {
    T3DArcEdge* arc = edges->AddArc();
    arc->SetCenter({e->AsArc().Center.x, e->AsArc().Center.y, 0});
    arc->SetRadius(e->AsArc().ArcRadius());
    edge = arc;
  } else if (e->IsCircle()) {
    T3DCircleEdge* circle = edges->AddCircle();
    circle->SetCenter({e->AsCircle().Center.x, e->AsCircle().Center.y, 0});
    circle->SetRadius(e->AsCircle().CirRadius);
    edge = circle;
  } else {
    return TCustomContourEditor::FindEdge(cursorPos);
  }
  e->Approximate(FDrawAccuracy, edge->VertList(), 0);
  return edge;
}

// The model's middle point and those of the contour compete by distance in the working plane. A
// circle or an ellipse offers its centre instead, and elements of other kinds are skipped.
bool TContourEditorAction::FindEdgeMiddle(const TPoint& cur, TVector3d& pos, TParamAnchor* anchor) {
  if (!FObject) return TCustomContourEditor::FindEdgeMiddle(cur, pos, anchor);
  const T2DPoint p = CursorPoint2D(cur.X, cur.Y);
  double best = 1e25;
  T2DPoint bestPoint;
  bool found = false;
  TVector3d modelPos;
  if (TCustomContourEditor::FindEdgeMiddle(cur, modelPos, anchor)) {
    const TVector3d w = VectorTransform(modelPos, FInvObjMatrix);
    bestPoint = {w.x, w.y};
    best = Distance2D(p, bestPoint);
    found = true;
  }
  for (const T2DElement* e : *FContour) {
    T2DPoint m;
    if (e->IsLine())
      m = e->AsLine().LineCenter();
    else if (e->IsArc())
      m = e->AsArc().ArcCenter();
    else if (e->IsCircle())
      m = e->AsCircle().Center;
    else if (e->IsEllipse())
      m = e->AsEllipse().Center;
    else
      continue;
    const double d = Distance2D(p, m);
    if (d < best) {
      best = d;
      bestPoint = m;
      found = true;
    }
  }
  // Rebuilt from the 2D point, so a middle taken from the model is also moved onto the contour
  // plane.
  if (found) pos = VectorTransform(TVector3d{bestPoint.x, bestPoint.y, 0}, FObjMatrix);
  return found;
}

// The closest points of the model, the contour and the auxiliary elements compete by distance to
// src after projection. On a tie the earlier source in that order stays.
bool TContourEditorAction::FindPointOnEdge(const TVector3d& src, TVector3d& pos) {
  if (!FObject) return TCustomContourEditor::FindPointOnEdge(src, pos);
  const TVector3d w = VectorTransform(src, FInvObjMatrix);
  const T2DPoint p{w.x, w.y};
  double best = 1e25;
  T2DPoint bestPoint;
  bool found = false;
  TVector3d modelPos;
  if (TCustomContourEditor::FindPointOnEdge(src, modelPos)) {
    const TVector3d m = VectorTransform(modelPos, FInvObjMatrix);
    bestPoint = {m.x, m.y};
    best = Distance2D(p, bestPoint);
    found = true;
  }
  for (const T2DElemList* list : std::initializer_list<const T2DElemList*>{FContour.get(), FAuxContour.get()}) {
    // An empty list has no closest point to offer, so it must not take part in the comparison.
    if (list->Count() == 0) continue;
    const T2DPoint q = list->ClosestPoint(p);
    const double d = Distance2D(p, q);
    if (d < best) {
      best = d;
      bestPoint = q;
      found = true;
    }
  }
  if (found) pos = VectorTransform(TVector3d{bestPoint.x, bestPoint.y, 0}, FObjMatrix);
  return found;
}

} // namespace orv
