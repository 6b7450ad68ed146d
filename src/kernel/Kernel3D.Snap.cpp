// The designer's snapping searches: binding points and edges under the
// cursor. Screen positions are pixels of the whole drawing area under the
// active camera's window matrix: x to the right, y downwards, z the window
// depth (smaller is nearer to the viewer).
#include <algorithm>
#include <cmath>

#include "kernel/Kernel3D.h"

namespace orv {

namespace {

// Starting value for searches for the least or nearest: the first real depth or coordinate
// compares below it, so no separate mark for "nothing found yet" is needed.
constexpr double FarDepth = 1e25;
// The nearest edge may lie this many pixels beyond the search distance.
constexpr double EdgeSlack = 1.2;
// The search distance of FindEdgeIntPoint when none is given.
constexpr double DefaultIntersectionDistance = 12;

bool Has(TBindPointTypes types, TBindPointType t) {
  return (types & BindPointBit(t)) != 0;
}

T2DPoint XY(const TVector3d& v) {
  return {v.x, v.y};
}

// Whether the object's gabarit, taken to the screen by the matrix, spans a
// rectangle of positive width that holds the cursor strictly inside after
// growing by the distance on every side.
bool CursorInScreenBox(const TObject3D* obj, const TMatrix4& screen, const T2DPoint& c, double distance) {
  const TVector3d mn = obj->GMin(), mx = obj->GMax();
  double x0 = FarDepth, x1 = -FarDepth, y0 = FarDepth, y1 = -FarDepth;
  // The three low bits of the corner number choose the low or high bound of x, y and z; corner 5
  // (binary 101) is mx.x, mn.y, mx.z. All eight are projected because a turned box can reach its
  // screen extremes at different corners.
  for (int corner = 0; corner < 8; ++corner) {
    const TVector3d p{corner & 1 ? mx.x : mn.x, corner & 2 ? mx.y : mn.y, corner & 4 ? mx.z : mn.z};
    const TVector3d s = VectorTransformPerspective(p, screen);
    x0 = std::min(x0, s.x);
    x1 = std::max(x1, s.x);
    y0 = std::min(y0, s.y);
    y1 = std::max(y1, s.y);
  }
  if (!(x1 - x0 > 0)) return false;
  // The comparisons are strict: with a box from x 100 to 140 and a distance of 10, a cursor at x
  // 91 passes and one at 90 fails.
  return x0 - distance < c.x && c.x < x1 + distance && y0 - distance < c.y && c.y < y1 + distance;
}

// The walk of FindBindingPoint.
class TBindingSearch {
public:
  // distance, pointType and pos are references to the caller's variables and are rewritten by an
  // accepted candidate, so distance is the search radius on entry and the best distance
  // afterwards. The filter is held by reference too and has to outlive the search.
  TBindingSearch(TDesigner3D* ds, const TPoint& cursor, TBindPointTypes types, double& distance,
                 TBindPointType& pointType, TVector3d& pos, IBindingAnchor* anchor, const T3DPointFilter& filter)
      : FDS(ds), FCursor{double(cursor.X), double(cursor.Y)}, FCursorPixel(cursor), FTypes(types), FDistance(distance),
        FPointType(pointType), FPos(pos), FAnchor(anchor), FFilter(filter) {}

  // Returns null when no candidate was accepted; the caller's pos, distance and pointType then
  // keep the values they came in with.
  TObject3D* Run() {
    Visit(FDS->Model(), nullptr, FDS->Camera()->WindowTransformMatrix(), IdentityMatrix);
    return FResult;
  }

private:
  // s and g are the products of the matrices above this list, to the screen and to global space;
  // clone is the innermost clone being walked through, or null.
  void Visit(T3DObjectList* list, T3DObjectClone* clone, const TMatrix4& s, const TMatrix4& g) {
    // The origin of the designer's coordinate system is offered once, at the top of the walk, as
    // an end point owned by the model. It is already a global position, hence the identity in
    // FGlobal.
    if (list == FDS->Model() && Has(FTypes, bptEnd)) {
      FObj = FDS->Model();
      FClone = nullptr;
      FScreen = s;
      FGlobal = IdentityMatrix;
      Candidate(VectorTransform(ZeroVector, FDS->CoordinateSystem()), bptEnd);
    }
    for (int32_t i = 0; i < list->Count(); ++i) {
      TObject3D* child = list->Objects(i);
      if (!child->Visible()) continue;
      const TMatrix4 childScreen = MatrixMultiply(s, child->LocalMatrix());
      const TMatrix4 childGlobal = MatrixMultiply(g, child->LocalMatrix());
      T3DObjectClone* childClone = clone;
      TObject3D* obj = child;
      // A clone shows its original at the clone's placement.
      if (child->ClassType() == &T3DObjectClone::ClassInfo) {
        // From here on obj is the original while the matrices stay those of the clone, so the
        // original's own LocalMatrix plays no part. A clone met inside a cloned list replaces the
        // outer one in childClone.
        childClone = static_cast<T3DObjectClone*>(child);
        obj = childClone->Original();
        if (!obj) continue;
      }
      // FDistance shrinks as candidates are accepted, so later objects face a tighter test. A
      // failed test drops the whole subtree, which relies on a list's box enclosing its children.
      if (!CursorInScreenBox(obj, childScreen, FCursor, FDistance)) continue;
      if (obj->List()) Visit(static_cast<T3DObjectList*>(obj), childClone, childScreen, childGlobal);
      const T3DEdgeList* edges = obj->EdgeList();
      if (!edges) continue;
      for (int32_t e = 0; e < edges->Count(); ++e) {
        // Candidates of deeper objects may have changed the current object.
        FObj = obj;
        FClone = childClone;
        FScreen = childScreen;
        FGlobal = childGlobal;
        OfferEdge(edges->Edges(e));
      }
    }
  }

  void OfferEdge(const T3DEdge* edge) {
    const int32_t n = edge->Count();
    switch (edge->EdgeType()) {
    case T3DEdge::e3tPoint:
      if (Has(FTypes, bptCenter) && n > 0) Candidate(edge->Vertices(0), bptEnd);
      break;
    case T3DEdge::e3tLine:
      if (n < 2) break;
      if (Has(FTypes, bptEnd)) {
        Candidate(edge->Vertices(0), bptEnd);
        Candidate(edge->Vertices(1), bptEnd);
      }
      if (Has(FTypes, bptMiddle)) {
        const TVector3d a = edge->Vertices(0), b = edge->Vertices(1);
        // A line seen end-on has no middle to offer.
        if (!SamePoint2D(XY(VectorTransformPerspective(a, FScreen)), XY(VectorTransformPerspective(b, FScreen))))
          Candidate(VectorMidPoint(a, b), bptMiddle);
      }
      break;
    case T3DEdge::e3tArc:
    case T3DEdge::e3tCircle: {
      const auto* circle = dynamic_cast<const T3DCircleEdge*>(edge);
      if (edge->EdgeType() == T3DEdge::e3tArc && n > 0) {
        if (Has(FTypes, bptEnd)) {
          Candidate(edge->First(), bptEnd);
          Candidate(edge->Last(), bptEnd);
        }
        // The middle is the point ArcCenter gives; the centre of the arc's circle is offered
        // separately below, as bptCenter.
        if (Has(FTypes, bptMiddle))
          if (const auto* arc = dynamic_cast<const T3DArcEdge*>(edge)) Candidate(arc->ArcCenter(), bptMiddle);
      }
      if (circle && Has(FTypes, bptCenter)) Candidate(circle->Center(), bptCenter);
      break;
    }
    case T3DEdge::e3tSpline:
      if (Has(FTypes, bptEnd) && n > 0) {
        Candidate(edge->First(), bptEnd);
        Candidate(edge->Last(), bptEnd);
      }
      break;
    case T3DEdge::e3tGrid:
      if (Has(FTypes, bptEnd))
        if (const auto* grid = dynamic_cast<const T3DGridEdge*>(edge)) GridNode(grid);
      break;
    }
  }

  // The node of the grid under the cursor.
  void GridNode(const T3DGridEdge* grid) {
    TVector3d rayPos, rayDir;
    FDS->GetRayFromPoint(FCursorPixel.X, FCursorPixel.Y, rayPos, rayDir);
    // The grid's position, normal and directions are in its own coordinates, so the ray is brought
    // there. FGlobal already contains the placement of a clone.
    const TMatrix4 inv = MatrixInvert(FGlobal);
    const TVector3d pos = VectorTransform(rayPos, inv);
    const TVector3d dir = VectorTransformDir(rayDir, inv);
    const TVector3d normal = grid->Normal();
    // A one-sided grid answers only when the ray runs against its normal: normal (0,0,1) with dir
    // (0,0,-1) gives -1 and goes on, with dir (0,0,1) it gives 1 and stops.
    if (!grid->TwoSided() && normal * dir >= 0) return;
    double t = 0;
    if (!LinePlaneIntersectParam(pos, dir, grid->Pos(), normal, t)) return;
    const TVector3d v = pos + dir * t - grid->Pos();
    if (grid->Step1() == 0 || grid->Step2() == 0) return;
    // Rounds to the nearest node: an offset of 7.3 along Dir1 with a Step1 of 2 gives 3.65, so
    // node 4, which lies 8 from Pos. This needs Dir1 and Dir2 to be unit vectors.
    const double i = std::nearbyint((v * grid->Dir1()) / grid->Step1());
    const double j = std::nearbyint((v * grid->Dir2()) / grid->Step2());
    // Both ends are included, so a Count1 of 10 admits the node numbers 0 to 10. The negated form
    // also turns away a value that is not a number.
    if (!(i >= 0 && i <= grid->Count1() && j >= 0 && j <= grid->Count2())) return;
    Candidate(grid->Pos() + grid->Dir1() * (i * grid->Step1()) + grid->Dir2() * (j * grid->Step2()), bptEnd);
  }

  // p is in the coordinates of FObj, so FObj, FClone, FScreen and FGlobal must be set before the
  // call. Ranking uses the screen position; the filter and the visibility test get the global one.
  void Candidate(const TVector3d& p, TBindPointType type) {
    const TVector3d s = VectorTransformPerspective(p, FScreen);
    if (FFilter && !FFilter(VectorTransform(p, FGlobal))) return;
    const double d = Distance2D(FCursor, XY(s));
    if (d > FDistance + 0.001) return;
    // A candidate wins by being clearly closer to the cursor, or, at about the same distance, by
    // lying in front, or, at the same depth too, by a lower point type. With a best of 5.0 pixels
    // at depth 0.4, one at 5.0005 and depth 0.3 wins by depth, and one at 4.99 wins at whatever
    // depth. The first candidate in reach passes the depth test against FarDepth, so the caller's
    // starting pointType does not matter.
    const bool accepted =
        d < FDistance - 0.001 || s.z < FBestDepth - 1e-10 || (type < FPointType && s.z < FBestDepth + 1e-10);
    if (!accepted) return;
    const TVector3d g = VectorTransform(p, FGlobal);
    // Asked last, only of a point that would win; a hidden point leaves the previous best and its
    // distance as they were.
    if (!FDS->IsPointVisible(g)) return;
    FPos = g;
    FDistance = d;
    FBestDepth = s.z;
    FResult = FObj;
    FPointType = type;
    if (FAnchor) {
      // Clear drops the object and the clone, so it has to come before the two setters.
      FAnchor->Clear();
      FAnchor->SetObj(FObj);
      FAnchor->SetClone(FClone);
    }
  }

  TDesigner3D* FDS;
  T2DPoint FCursor;
  TPoint FCursorPixel;
  TBindPointTypes FTypes;
  double& FDistance;
  TBindPointType& FPointType;
  TVector3d& FPos;
  IBindingAnchor* FAnchor;
  const T3DPointFilter& FFilter;
  double FBestDepth = FarDepth;
  TObject3D* FResult = nullptr;
  // The object whose points are offered now, with its matrices.
  TObject3D* FObj = nullptr;
  T3DObjectClone* FClone = nullptr;
  TMatrix4 FScreen;
  TMatrix4 FGlobal;
};

// The walk of FindEdgeList.
class TEdgeSearch {
public:
  // Two radii start out equal: FDistance stays fixed and decides what enters the list, while FBest
  // follows the nearest edge found so far.
  TEdgeSearch(TDesigner3D* ds, const TPoint& cursor, double distance, std::vector<T3DEdge*>* list,
              const T3DEdgeFilter& filter)
      : FDS(ds), FCursor{double(cursor.X), double(cursor.Y)}, FDistance(distance), FBest(distance), FList(list),
        FFilter(filter), FWindow(ds->Camera()->WindowTransformMatrix()) {}

  T3DEdge* Run() {
    Visit(FDS->Model());
    return FResult;
  }

private:
  void Visit(const T3DObjectList* list) {
    for (TObject3D* obj : list->ObjList()) {
      if (!obj->Visible()) continue;
      const TMatrix4 global = obj->GlobalMatrix();
      const TMatrix4 screen = MatrixMultiply(FWindow, global);
      // Objects without an owner, layers and objects with a bounding sphere radius below 0.001
      // skip the box test, so their edges and children are examined wherever the cursor is.
      const bool passes = !obj->Owner() || obj->InheritsFrom(&TLayer3D::ClassInfo) || obj->SphereRad() < 0.001 ||
                          CursorInScreenBox(obj, screen, FCursor, FBest);
      if (!passes) continue;
      if (const T3DEdgeList* edges = obj->EdgeList())
        for (int32_t e = 0; e < edges->Count(); ++e) {
          T3DEdge* edge = edges->Edges(e);
          if (edge->Count() < 2) continue;
          // Shared by all segments of the edge, so that an edge with several segments near the
          // cursor enters the list once.
          bool appended = false;
          for (int32_t k = 0; k + 1 < edge->Count(); ++k)
            Segment(edge, edge->Vertices(k), edge->Vertices(k + 1), global, screen, appended);
        }
      if (obj->List()) Visit(static_cast<const T3DObjectList*>(obj));
    }
  }

  // Serves two results: it adds the edge to the list if the segment is within FDistance, with no
  // regard to depth or visibility, and then lets the segment compete to be the single nearest
  // visible edge.
  void Segment(T3DEdge* edge, const TVector3d& p0, const TVector3d& p1, const TMatrix4& global, const TMatrix4& screen,
               bool& appended) {
    const T2DPoint a = XY(VectorTransformPerspective(p0, screen));
    const T2DPoint b = XY(VectorTransformPerspective(p1, screen));
    const double ab = Distance2D(a, b);
    if (ab < 0.001 || Distance2D(a, FCursor) < 0.001) return;
    const double e = DistanceToSegment2D(FCursor, a, b);
    if (FList && e < FDistance && !appended && (!FFilter || FFilter(edge))) {
      FList->push_back(edge);
      appended = true;
    }
    if (!(e < FBest + EdgeSlack)) return;
    // The model point under the nearest point of the screen segment.
    const T2DPoint q = ClosestPointOnSegment2D(FCursor, a, b);
    // The fraction along the screen segment is reused along the model segment. With a at (0,0), b
    // at (10,0) and the cursor at (4,3), e is 3, q is (4,0) and f is 0.4. The division relies on
    // the check above that ab is at least 0.001.
    const double f = Distance2D(a, q) / ab;
    const TVector3d p = p0 + (p1 - p0) * f;
    const double z = VectorTransformPerspective(p, screen).z;
    // An edge closer by at least the slack wins whatever its depth; otherwise it must not lie
    // behind the current best. With FBest at 6, an edge at 4.5 wins outright, while one at 5.5 or
    // 7 needs a depth no greater than FBestDepth. FBest can therefore grow a little.
    const bool nearer = FBest - EdgeSlack >= e || z <= FBestDepth;
    if (!nearer || !FDS->IsPointVisible(VectorTransform(p, global))) return;
    if (FFilter && !FFilter(edge)) return;
    FResult = edge;
    FBest = e;
    FBestDepth = z;
  }

  TDesigner3D* FDS;
  T2DPoint FCursor;
  double FDistance;
  double FBest;
  double FBestDepth = FarDepth;
  std::vector<T3DEdge*>* FList;
  const T3DEdgeFilter& FFilter;
  TMatrix4 FWindow;
  T3DEdge* FResult = nullptr;
};

// An edge as a plane element on the screen, for crossings of other kinds
// than two lines; nil when the edge has no usable screen form. depth is the
// window depth of the edge's reference point.
std::unique_ptr<T2DElement> ScreenElement(const T3DEdge* edge, const TMatrix4& m, bool perspective,
                                          double pixelsPerUnit, double& depth) {
  if (edge->Count() < 1) return nullptr;
  switch (edge->EdgeType()) {
  case T3DEdge::e3tLine: {
    const TVector3d a = VectorTransformPerspective(edge->First(), m);
    const TVector3d b = VectorTransformPerspective(edge->Last(), m);
    depth = a.z;
    if (Distance2D(XY(a), XY(b)) < 0.001) return nullptr;
    return std::make_unique<T2DLine>(XY(a), XY(b));
  }
  case T3DEdge::e3tArc: {
    const auto* arc = dynamic_cast<const T3DArcEdge*>(edge);
    // Only a parallel projection keeps a circle round on the screen, so arcs are left out under
    // perspective. The next test asks for a normal along the line of sight for the same reason.
    if (!arc || perspective) return nullptr;
    const TVector3d n = VectorTransformDir(arc->Normal(), m);
    if (!(std::fabs(n.x) < 0.001 && std::fabs(n.y) < 0.001)) return nullptr;
    const TVector3d a = VectorTransformPerspective(edge->First(), m);
    const TVector3d b = VectorTransformPerspective(edge->Last(), m);
    const TVector3d c = VectorTransformPerspective(arc->Center(), m);
    depth = a.z;
    // The last argument gives the sense of the arc: seen from the other side of its plane, the
    // same arc runs the opposite way round.
    return std::make_unique<T2DArc>(XY(a), XY(b), XY(c), !(n.z < 0));
  }
  case T3DEdge::e3tCircle: {
    const auto* circle = dynamic_cast<const T3DCircleEdge*>(edge);
    if (!circle || perspective) return nullptr;
    const TVector3d n = VectorTransformDir(circle->Normal(), m);
    const TVector3d c = VectorTransformPerspective(circle->Center(), m);
    const double r = circle->Radius() * pixelsPerUnit;
    depth = c.z;
    if (std::fabs(n.x) < 0.001 && std::fabs(n.y) < 0.001) {
      auto element = std::make_unique<T2DCircle>(r);
      element->Center = XY(c);
      return element;
    }
    if (std::fabs(n.z) < 0.001) {
      // Seen edge-on: the diameter across the normal.
      T2DPoint d{n.x, n.y};
      const double len = d.Length();
      if (len < 1e-10) return nullptr;
      d = {d.x / len, d.y / len};
      // The end points lie r to either side of the centre, at right angles to the normal: centre
      // (100,50), d (1,0) and r 20 give (100,70) and (100,30).
      return std::make_unique<T2DLine>(T2DPoint{c.x - d.y * r, c.y + d.x * r}, T2DPoint{c.x + d.y * r, c.y - d.x * r});
    }
    // A tilted circle would be an ellipse, which has no element here.
    return nullptr;
  }
  default: return nullptr;
  }
}

} // namespace

TObject3D* TDesigner3D::FindBindingPoint(const TPoint& cursor, TVector3d& pos, TBindPointTypes types, double& distance,
                                         TBindPointType& pointType, IBindingAnchor* anchor,
                                         const T3DPointFilter& filter) {
  TBindingSearch search(this, cursor, types, distance, pointType, pos, anchor, filter);
  TObject3D* result = search.Run();
  if (Has(types, bptIntersection)) {
    TVector3d crossing;
    T3DEdge* edge = nullptr;
    // The walk has already reduced distance to that of its best point, so a crossing has to come
    // closer still. A true result with a non-null edge means only an edge was found, no crossing,
    // hence the test of edge.
    if (FindEdgeIntPoint(cursor, Camera()->FixedProjection(), crossing, edge, distance) && !edge) {
      const T2DPoint s = ModelToScreen(crossing);
      if (Distance2D({double(cursor.X), double(cursor.Y)}, s) < distance - 1e-10) {
        pos = crossing;
        // A crossing belongs to no single object, so the model is reported as owner and the anchor
        // is left cleared.
        result = FModel.get();
        pointType = bptIntersection;
        if (anchor) anchor->Clear();
      }
    }
  }
  return result;
}

T3DEdge* TDesigner3D::FindEdge(const TPoint& cursorPos, double searchDistance, const T3DEdgeFilter& filter) {
  return FindEdgeList(cursorPos, searchDistance, nullptr, filter);
}

// Returns the nearest edge and appends the edges within reach to list, which is not emptied first.
// A null list turns the collecting off.
T3DEdge* TDesigner3D::FindEdgeList(const TPoint& cursorPos, double distance, std::vector<T3DEdge*>* list,
                                   const T3DEdgeFilter& filter) {
  return TEdgeSearch(this, cursorPos, distance, list, filter).Run();
}

// There are three outcomes: true with edge null means a crossing in pos; true with an edge means
// only that nearest edge, with pos untouched; false means neither. A negative distance selects the
// default.
bool TDesigner3D::FindEdgeIntPoint(const TPoint& cursorPos, bool skewLines, TVector3d& pos, T3DEdge*& edge,
                                   double distance) {
  if (distance < 0) distance = DefaultIntersectionDistance;
  const double pixelsPerUnit = 1 / MillimetersInPixel();
  TCamera3D* camera = Camera();
  const bool perspective = camera->Perspective();
  const TMatrix4 window = camera->WindowTransformMatrix();
  const TMatrix4 invWindow = camera->InvWindowTransformMatrix();
  std::vector<T3DEdge*> edges;
  edge = FindEdgeList(cursorPos, distance, &edges, nullptr);
  bool result = edge != nullptr;
  // Distances are compared squared, so a limit of 12 pixels is kept as 144.
  double best = distance * distance;
  const T2DPoint c{double(cursorPos.X), double(cursorPos.Y)};

  auto candidate = [&](double x, double y, double z) {
    const double d = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
    if (!(d < best)) return;
    // The screen point and its depth go back through the inverse window matrix, which gives a
    // position in global coordinates.
    pos = VectorTransformPerspective({x, y, z}, invWindow);
    best = d;
    result = true;
    edge = nullptr;
  };
  auto matrixOf = [&](const T3DEdge* e) {
    return e->Owner() ? MatrixMultiply(window, e->Owner()->GlobalMatrix()) : window;
  };

  for (size_t i = 0; i < edges.size(); ++i)
    for (size_t j = i + 1; j < edges.size(); ++j) {
      const T3DEdge* e1 = edges[i];
      const T3DEdge* e2 = edges[j];
      const TMatrix4 m1 = matrixOf(e1), m2 = matrixOf(e2);
      if (e1->EdgeType() == T3DEdge::e3tLine && e2->EdgeType() == T3DEdge::e3tLine) {
        const TVector3d a1 = VectorTransformPerspective(e1->First(), m1);
        const TVector3d b1 = VectorTransformPerspective(e1->Last(), m1);
        const TVector3d a2 = VectorTransformPerspective(e2->First(), m2);
        const TVector3d b2 = VectorTransformPerspective(e2->Last(), m2);
        if (Distance2D(XY(a1), XY(b1)) < 0.001 || Distance2D(XY(a2), XY(b2)) < 0.001) continue;
        double t1 = 0, t2 = 0;
        if (!LinesIntersectParams2D(XY(a1), XY(b1 - a1), XY(a2), XY(b2 - a2), t1, t2)) continue;
        // Crossings at or very near an end are left out, so lines that merely share a corner give
        // none: t1 = 0.9995 is refused.
        if (!(t1 > 0.001 && t1 < 0.999 && t2 > 0.001 && t2 < 0.999)) continue;
        const TVector3d p1 = a1 + (b1 - a1) * t1;
        if (!skewLines) {
          // The lines must really meet in space.
          const TVector3d p2 = a2 + (b2 - a2) * t2;
          if (!(std::fabs(p1.z - p2.z) < 0.001)) continue;
        }
        candidate(p1.x, p1.y, p1.z);
      } else if (skewLines) {
        double depth1 = 0, depth2 = 0;
        const auto el1 = ScreenElement(e1, m1, perspective, pixelsPerUnit, depth1);
        const auto el2 = ScreenElement(e2, m2, perspective, pixelsPerUnit, depth2);
        if (!el1 || !el2) continue;
        T2DPoint q1, q2;
        const int count = el1->Intersect(*el2, q1, q2);
        // The depth of the second edge's reference point serves for both crossings, because plane
        // elements carry no depth of their own.
        if (count >= 1) candidate(q1.x, q1.y, depth2);
        if (count >= 2) candidate(q2.x, q2.y, depth2);
      }
    }
  return result;
}

// Measures to the polyline through the edge's vertices as projected to the screen. Each end point
// is carried over as the next start, so a vertex is projected once; an edge with fewer than two
// vertices gives a distance too large to be chosen.
double TDesigner3D::PointToEdgeDistance(const TPoint& point, const T3DEdge* edge) const {
  if (edge->Count() < 2) return 1e25;
  const T2DPoint p{double(point.X), double(point.Y)};
  double best = 1e25;
  T2DPoint a = ModelToScreen(edge->GVertices(0));
  for (int32_t k = 1; k < edge->Count(); ++k) {
    const T2DPoint b = ModelToScreen(edge->GVertices(k));
    best = std::min(best, DistanceToSegment2D(p, a, b));
    a = b;
  }
  return best;
}

} // namespace orv
