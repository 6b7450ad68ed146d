/*
 * Wraps a panel mesh that was built flat onto a curve of lines and arcs, and maps points of the
 * bent panel back to flat coordinates. BendMesh drives the work: it picks a step, has
 * RefineForBending split triangles down to that width in X or until a limit is met, then sends
 * vertices and edge points through BentVNTransform. Refining has to come first, because the
 * mapping only moves existing points and a wide triangle would cut straight across the curve.
 * V3DGlobalToObject goes the other way, measuring length along the same contour.
 * TObsoleteBentPanel stands apart and only stores its layers and thickness.
 */
#include "furniture/FurnPanelBent.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Triangles.h"
#include "platform/Exceptions.h"

namespace orv {

const TObject3DClass TObsoleteBentPanel::ClassInfo{"TObsoleteBentPanel", &TExtrusionBody::ClassInfo,
                                                   &TObject3DClass::New<TObsoleteBentPanel>};

namespace {

constexpr double Pi = std::numbers::pi;

// The refinement step below which bending is not attempted (a contour of
// no width would otherwise never finish splitting).
constexpr double MinBendStep = 0.001;

// std::fmod keeps the sign of its dividend, so a negative remainder needs one more turn: -90
// degrees comes out as 270.
double NormalizedAngle(double a) {
  a = std::fmod(a, 2 * Pi);
  if (a < 0) a += 2 * Pi;
  return a;
}

// The swept angle from the arc's start to the direction of p, in the arc's
// direction, in [0, 2pi).
double AngleFromStart(const T2DArc& arc, const T2DPoint& p) {
  const double a = std::atan2(p.y - arc.Center.y, p.x - arc.Center.x);
  double d = arc.ArcDir ? a - arc.Pos1Angle() : arc.Pos1Angle() - a;
  d = NormalizedAngle(d);
  // Rounding can put a point at the arc's start a hair before it, which would read as almost a
  // full turn and add the whole circumference to a length; such an angle counts as 0.
  if (d > 2 * Pi - 1e-9) d = 0;
  return d;
}

double XExtent(const TVector3d& a, const TVector3d& b) {
  return std::fabs(a.x - b.x);
}

// Only X decides whether a triangle is fine enough: the bend leaves Y alone, and its direction
// depends on X only, so a triangle tall in Y but narrow in X needs no split.
double TriangleXExtent(const T3DTriangle& t) {
  return std::max({XExtent(t.Vertex1, t.Vertex2), XExtent(t.Vertex2, t.Vertex3), XExtent(t.Vertex3, t.Vertex1)});
}

struct TCorner {
  TVector3d V, N;
  TVector2f T;
};

TCorner Corner(const T3DTriangle& t, int k) {
  switch (k) {
  case 0: return {t.Vertex1, t.Normal1, t.TexCoord1};
  case 1: return {t.Vertex2, t.Normal2, t.TexCoord2};
  default: return {t.Vertex3, t.Normal3, t.TexCoord3};
  }
}

void SetCorners(T3DTriangle& t, const TCorner& a, const TCorner& b, const TCorner& c) {
  t.Vertex1 = a.V;
  t.Normal1 = a.N;
  t.TexCoord1 = a.T;
  t.Vertex2 = b.V;
  t.Normal2 = b.N;
  t.TexCoord2 = b.T;
  t.Vertex3 = c.V;
  t.Normal3 = c.N;
  t.TexCoord3 = c.T;
}

bool EdgeFlag(const T3DTriangle& t, int k) {
  return k == 0 ? t.Edge12 : k == 1 ? t.Edge23 : t.Edge31;
}

// Splits the triangle at the middle of its longest edge in X when that is
// longer than step: the triangle keeps the first half, the second half is
// appended to the list. False when nothing was split.
bool SplitLongestX(TTriangleList& list, int32_t index, double step) {
  // The corners are taken cyclically from the longest edge: a and b are its ends, c the corner
  // opposite, m the new middle. The halves (a, m, c) and (m, b, c) therefore keep the winding of
  // the original. With corners at X 0, 10 and 4 and a step of 3, the edge from 0 to 10 is cut at
  // 5.
  const T3DTriangle& t = *list.Triangles(index);
  int edge = 0;
  double longest = -1;
  for (int k = 0; k < 3; ++k) {
    const double e = XExtent(Corner(t, k).V, Corner(t, (k + 1) % 3).V);
    if (e > longest) {
      longest = e;
      edge = k;
    }
  }
  if (longest <= step) return false;
  const TCorner a = Corner(t, edge), b = Corner(t, (edge + 1) % 3), c = Corner(t, (edge + 2) % 3);
  const bool fab = EdgeFlag(t, edge), fbc = EdgeFlag(t, (edge + 1) % 3), fca = EdgeFlag(t, (edge + 2) % 3);
  TCorner m;
  m.V = (a.V + b.V) * 0.5;
  m.N = a.N + b.N;
  const double nl = m.N.Length();
  // Opposite normals cancel out to nearly zero length and cannot be normalised, so the normal of
  // the edge's first corner is used instead.
  m.N = nl > 1e-10 ? m.N * (1 / nl) : a.N;
  m.T = TVector2f{(a.T.x + b.T.x) / 2, (a.T.y + b.T.y) / 2};
  const TVector3d faceNormal = t.Normal;
  // Everything needed from t has been copied by now, and the triangle is fetched again by index
  // after Add, so no reference from before the list grew is used.
  T3DTriangle* second = list.Add();
  T3DTriangle* first = list.EditTriangle(index);
  SetCorners(*first, a, m, c);
  first->Edge12 = fab;
  // The cut from m to c lies inside the old triangle, so neither half flags it as an edge; both
  // parts of the split edge inherit its flag.
  first->Edge23 = false;
  first->Edge31 = fca;
  SetCorners(*second, m, b, c);
  second->Normal = faceNormal;
  second->Edge12 = fab;
  second->Edge23 = fbc;
  second->Edge31 = false;
  return true;
}

// Points between neighbours farther apart in X than step are filled in by
// halving until none are, as long as the budget of inserted points lasts;
// false when nothing was inserted.
bool RefinePolyline(TVectorList& points, double step, double& budget, bool& bounded) {
  if (points.Count() < 2) return false;
  TVectorList result;
  bool refined = false;
  result.Add(points.GetItem(0));
  for (int32_t i = 1; i < points.Count(); ++i) {
    const TVector3d a = points.GetItem(i - 1), b = points.GetItem(i);
    int32_t pieces = 1;
    // Doubling gives 2 * pieces - 1 inserted points, which is checked against the budget before it
    // is done. An extent of 10 with a step of 3 goes from 1 to 2 to 4 pieces of 2.5 and costs 3
    // points.
    while (XExtent(a, b) / pieces > step && pieces * 2 - 1 <= budget && pieces < (1 << 20))
      pieces *= 2;
    // The segment is still too wide, so the budget or the cap on pieces stopped the halving. The
    // flag is only ever raised here, which lets the caller collect it over many edges.
    if (XExtent(a, b) / pieces > step) bounded = true;
    budget -= pieces - 1;
    for (int32_t k = 1; k < pieces; ++k)
      result.Add(a + (b - a) * (static_cast<double>(k) / pieces));
    if (pieces > 1) refined = true;
    result.Add(b);
  }
  if (refined) points = result;
  return refined;
}

} // namespace

// ---------------------------------------------------------------------------
// Mapping

void TFurnPanel::BentVNTransform(TVector3d& p, TVector3d& n, bool calcNormal) const {
  // The flat X, counted from the contour's minimum, is used as a length along the curve, and the
  // flat Z as an offset to the left of its direction. Y is never touched. Without a usable contour
  // the point and normal stay as they were.
  if (!FBentContour || FBentContour->Count() == 0) return;
  const T2DElemList& curve = *FBentContour;
  const double x = p.x - FContourSizeMin.x;
  const T2DElement* elem = nullptr;
  double start = 0;
  double total = 0;
  for (const T2DElement* e : curve) {
    const double len = e->ObjLength();
    // The first matching element wins, so a point on a joint, or up to 0.001 past it, stays on the
    // earlier element. With lengths 100 and 50, x = 130 falls on the second element with total =
    // 100, leaving d = 30.
    if (!elem && start - 1e-10 < x && x < start + len + 0.001) {
      elem = e;
      total = start;
    }
    if (!elem) start += len;
  }
  if (!elem) {
    double whole = 0;
    for (const T2DElement* e : curve)
      whole += e->ObjLength();
    // Points outside the curve's length are carried on from the nearest end: d becomes negative
    // before the first element or exceeds the length of the last, so a line is prolonged and an
    // arc continues around its circle.
    if (x >= 0) {
      elem = curve.Last();
      total = whole - elem->ObjLength();
    } else {
      elem = curve.First();
      total = 0;
    }
  }
  const double d = x - total;
  T2DPoint q;
  double angle;
  if (elem->IsLine()) {
    const T2DLine& line = elem->AsLine();
    T2DPoint dir = line.Pos2 - line.Pos1;
    const double len = dir.Length();
    dir = len > 1e-10 ? dir / len : T2DPoint{1, 0};
    q = line.Pos1 + dir * d + T2DPoint{-dir.y, dir.x} * p.z;
    angle = std::atan2(dir.y, dir.x);
  } else if (elem->IsArc()) {
    const T2DArc& arc = elem->AsArc();
    const double r = arc.ArcRadius();
    if (r < 1e-10) return;
    double t, radius;
    // The left normal points to the centre on a counterclockwise arc and away from it on a
    // clockwise one, hence the opposite signs of p.z. With r = 100 and p.z = 16 the radius is 84
    // or 116. Length is kept only at Z = 0; other layers are stretched or squeezed.
    if (arc.ArcDir) {
      t = arc.Pos1Angle() + d / r;
      radius = r - p.z;
      angle = t + Pi / 2;
    } else {
      t = arc.Pos1Angle() - d / r;
      radius = r + p.z;
      angle = t - Pi / 2;
    }
    q = arc.Center + T2DPoint{std::cos(t), std::sin(t)} * radius;
  } else {
    return;
  }
  p.x = q.x;
  p.z = q.y;
  if (calcNormal) {
    // The flat X turns into the curve's direction and the flat Z into its
    // left normal.
    const double c = std::cos(angle), s = std::sin(angle);
    const double nx = c * n.x - s * n.z;
    const double nz = c * n.z + s * n.x;
    n.x = nx;
    n.z = nz;
  }
}

// Undoes BentVNTransform for a point: X is rebuilt from the contour length up to the closest point
// on the curve, Z from the distance to it. Until the panel is bent, the plain object coordinates
// are returned.
TVector3d TFurnPanel::V3DGlobalToObject(const TVector3d& v) const {
  TVector3d p = GlobalToObject(v);
  if (!FBent || !FBentContour || FBentContour->Count() == 0) return p;
  const T2DPoint q{p.x, p.z};
  const T2DPoint proj = FBentContour->ClosestPoint(q);
  double x = FContourSizeMin.x;
  double z = 0;
  for (const T2DElement* e : *FBentContour) {
    // Elements that do not carry the projection add their full length to x. The first one within
    // 0.001 ends the search, so a joint belongs to the earlier element, as in BentVNTransform.
    if (e->DistanceToPoint(proj) >= 0.001) {
      x += e->ObjLength();
      continue;
    }
    T2DPoint dir{1, 0};
    if (e->IsLine()) {
      const T2DLine& line = e->AsLine();
      x += (proj - line.Pos1).Length();
      dir = line.Pos2 - line.Pos1;
    } else if (e->IsArc()) {
      const T2DArc& arc = e->AsArc();
      x += AngleFromStart(arc, proj) * arc.ArcRadius();
      const T2DPoint r = proj - arc.Center;
      dir = arc.ArcDir ? T2DPoint{-r.y, r.x} : T2DPoint{r.y, -r.x};
    }
    const T2DPoint off = q - proj;
    z = off.Length();
    // Length gives no side, so the sign comes from the curve's direction at the projection; for an
    // arc that is the tangent in its own sense of travel.
    if (dir / off < 0) z = -z;
    break;
  }
  p.x = x;
  p.z = z;
  return p;
}

// ---------------------------------------------------------------------------
// Bending the mesh

bool TFurnPanel::RefineForBending(double step) {
  // Midpoint halving at most triples a triangle each time its X extent
  // halves; twice that count bounds the splits of a sound mesh.
  double implied = 0;
  for (int32_t l = 0; l < TriListsCount(); ++l) {
    const TTriangleList* list = TriLists(l);
    for (int32_t i = 0; i < list->Count(); ++i) {
      const double e = TriangleXExtent(*list->Triangles(i));
      if (e > step) implied += std::pow(3.0, std::ceil(std::log2(e / step)));
    }
  }
  // A triangle 10 wide with a step of 3 needs two halvings, which implies 9 and allows 18 splits.
  // The limit is shared by all lists together, not granted to each.
  const double limit = std::min(2 * implied, FBendSplitLimit);
  double splits = 0;
  for (int32_t l = 0; l < TriListsCount(); ++l) {
    TTriangleList& list = *TriLists(l);
    for (int32_t i = 0; i < list.Count(); ++i) {
      // The triangle at i keeps its first half, so it is tested again until narrow enough. The
      // second halves go to the end of the list, where the outer loop reaches them because Count
      // is read anew each time.
      while (TriangleXExtent(*list.Triangles(i)) > step) {
        if (splits >= limit) return false;
        SplitLongestX(list, i, step);
        ++splits;
      }
    }
  }
  return true;
}

// Expects the flat mesh and changes it in place, so it must run once per build: a second run would
// take bent coordinates for flat ones.
void TFurnPanel::BendMesh() {
  if (!FBentContour) {
    FBent = false;
    return;
  }
  const double width = FContourSizeMax.x - FContourSizeMin.x;
  const double accuracy = FBuildAccuracy > 0 ? FBuildAccuracy : ObjectAccuracy();
  // Gives at least ten steps across the width, or more for a finer accuracy: a width of 600 and an
  // accuracy of 0.01 give min(60, 10) = 10.
  const double step = std::min(width / 10, std::sqrt(accuracy * 10000));
  // Written as a negated comparison so that a NaN step is caught too. The mesh is left flat in
  // that case.
  if (!(step >= MinBendStep)) {
    FMessages.Msg(Format(TranslateStr("Панель \"%s\" не изогнута: шаг разбиения %g мм слишком мал").c_str(),
                         Name().c_str(), step),
                  imkWarning, this);
    return;
  }
  bool bounded = !RefineForBending(step);
  // Edges get a budget of their own, shared by all of them, so the splits spent on triangles do
  // not reduce it.
  double edgeBudget = FBendSplitLimit;
  const auto reportBound = [&] {
    FMessages.Msg(Format(TranslateStr("Панель \"%s\": разбиение для изгиба остановлено на пределе числа "
                                      "треугольников")
                             .c_str(),
                         Name().c_str()),
                  imkWarning, this);
  };
  for (int32_t l = 0; l < TriListsCount(); ++l) {
    TTriangleList& list = *TriLists(l);
    for (int32_t i = 0; i < list.Count(); ++i) {
      T3DTriangle& t = *list.EditTriangle(i);
      BentVNTransform(t.Vertex1, t.Normal1, true);
      BentVNTransform(t.Vertex2, t.Normal2, true);
      BentVNTransform(t.Vertex3, t.Normal3, true);
      // The face normal is recomputed from the moved vertices, while the corner normals were
      // turned along with their points.
      t.CalcNormal();
    }
  }

  if (T3DEdgeList* edges = EdgeList() ? Edges() : nullptr) {
    const int32_t count = edges->Count();
    TVector3d unused;
    const auto map = [&](TVector3d p) {
      BentVNTransform(p, unused, false);
      return p;
    };
    std::vector<TVector3d> references;
    for (int32_t i = 0; i < count; ++i) {
      T3DEdge* edge = edges->Edges(i);
      const T3DEdge::TEdgeType type = edge->EdgeType();
      if (type == T3DEdge::e3tGrid) continue;
      TVectorList points;
      points = edge->VertList();
      const bool refined = RefinePolyline(points, step, edgeBudget, bounded);
      // These points are taken while the edge still has its flat geometry, which is overwritten or
      // deleted below. They are added only after all edges are done, so they are not bent twice.
      if (refined && type == T3DEdge::e3tLine && edge->Count() >= 2) {
        references.push_back(map((edge->First() + edge->Last()) * 0.5));
      } else if (refined && type == T3DEdge::e3tArc) {
        const auto* arc = static_cast<const T3DArcEdge*>(edge);
        references.push_back(map(arc->Center()));
        references.push_back(map(arc->ArcCenter()));
      } else if (refined && type == T3DEdge::e3tCircle) {
        references.push_back(map(static_cast<const T3DCircleEdge*>(edge)->Center()));
      }
      for (int32_t k = 0; k < points.Count(); ++k)
        points.SetItem(k, map(points.GetItem(k)));
      if (type == T3DEdge::e3tArc || type == T3DEdge::e3tCircle) {
        // The centre and normal of a curve no longer hold: the mapped points
        // become a polyline, turned back into an arc below where they allow.
        auto spline = std::make_unique<T3DEdge>(this);
        spline->SetDynamicEdge(edge->DynamicEdge());
        spline->VertList() = points;
        spline->SetEdgeType(T3DEdge::e3tSpline);
        // Deleting and inserting at the same index keeps the order of the edges and the count that
        // both loops rely on.
        edges->Delete(i);
        edge = edges->Insert(i, std::move(spline));
      } else {
        edge->VertList() = points;
        // A refined line now has inner points that may follow the curve, so it can no longer be a
        // two-point line. An unrefined one stays a line between its mapped ends.
        if (refined && type == T3DEdge::e3tLine) edge->SetEdgeType(T3DEdge::e3tSpline);
      }
    }
    for (int32_t i = 0; i < count; ++i)
      if (edges->Edges(i)->EdgeType() == T3DEdge::e3tSpline) edges->TransformToArc(i);
    for (const TVector3d& p : references)
      edges->AddPoint(p);
  }
  // One notice for a refinement of triangles or edges stopped at the bound.
  if (bounded) reportBound();
  // The contour is two-dimensional, and its Y is the panel's Z, so the arc centres go in with a Y
  // of 0.
  for (const T2DElement* e : *FBentContour)
    if (e->IsArc()) Edges()->AddPoint(TVector3d{e->AsArc().Center.x, 0, e->AsArc().Center.y});
}

// ---------------------------------------------------------------------------
// The bent arc of older XML files

std::unique_ptr<T2DElemList> TFurnPanel::MakeOlderBentArc(double radius, double pos) {
  // The sign of radius selects the side of the bend, and its size less the thickness is the arc's
  // radius: 300 with a thickness of 16 gives 284. A null result tells the caller that there is no
  // contour.
  const double r = std::fabs(radius) - FThickness;
  if (r <= 0.001) {
    FMessages.Msg(Format(TranslateStr("Панель \"%s\": радиус изгиба %g мм не больше толщины %g мм, панель "
                                      "оставлена плоской")
                             .c_str(),
                         Name().c_str(), radius, FThickness),
                  imkError, this);
    return nullptr;
  }
  // The angle is chosen so that the arc is exactly as long as the contour is wide: 446 / 284 is
  // about 1.57 radians, a quarter turn.
  const double theta = ContourWidth() / r;
  const T2DPoint center{pos, radius};
  double a1, a2;
  bool ccw;
  // The arc is centred on X = pos, at the lowest point of the circle for a positive radius and the
  // highest for a negative one. The direction flips with it, so that for arcs up to half a turn
  // the start is on the left and flat X still runs left to right.
  if (radius > 0) {
    a1 = -Pi / 2 - theta / 2;
    a2 = theta / 2 - Pi / 2;
    ccw = true;
  } else {
    a1 = Pi / 2 + theta / 2;
    a2 = Pi / 2 - theta / 2;
    ccw = false;
  }
  auto list = std::make_unique<T2DElemList>();
  list->AddArc(center + T2DPoint{std::cos(a1), std::sin(a1)} * r, center + T2DPoint{std::cos(a2), std::sin(a2)} * r,
               center, ccw);
  return list;
}

// ---------------------------------------------------------------------------
// TObsoleteBentPanel

TObsoleteBentPanel::TObsoleteBentPanel(const TObject3DInit& init)
    : TExtrusionBody(init), FBentMaterials(std::make_unique<TFurnPlasticList>(this)) {}

TObsoleteBentPanel::~TObsoleteBentPanel() = default;

void TObsoleteBentPanel::SaveToXBS(TXBSNode* node) const {
  TExtrusionBody::SaveToXBS(node);
  node->WriteFloat("MatThick", FMaterialThickness);
  if (FBentMaterials->Count() > 0) FBentMaterials->SaveToXBS(node->NodeNew("BentMaterials"));
}

void TObsoleteBentPanel::LoadFromXBS(TXBSNode* node) {
  TExtrusionBody::LoadFromXBS(node);
  FMaterialThickness = node->ReadFloat("MatThick", 0);
  FBentMaterials->LoadFromXBS(node->FindNode("BentMaterials"));
}

void TObsoleteBentPanel::SaveToXml(TXmlNode node) const {
  TExtrusionBody::SaveToXml(node);
  if (FBentMaterials->Count() > 0) FBentMaterials->SaveToXml(node.NodeNew("BentMaterials"));
}

// The thickness is not part of the XML form, so it keeps the value it had before loading, which is
// 0 in a new object.
void TObsoleteBentPanel::LoadFromXml(TXmlNode node) {
  TExtrusionBody::LoadFromXml(node);
  FBentMaterials->LoadFromXml(node.NodeByName("BentMaterials"));
}

} // namespace orv
