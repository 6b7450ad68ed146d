// CSG: the lazy k-d tree over triangles, the parity inside test and the ray
// and distance queries.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/CSG_Operations.h"
#include "platform/Random.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

// Stamps the rays of this thread: a query writes its number into LastRayNum of the triangles it
// visits, so triangles that several nodes or trees share must not be queried from two threads at
// once.
thread_local uint32_t QueryNumber = 0;
// Changed only through TCSGToleranceScope. The limits in this file are fractions of it or scale
// with it.
thread_local double Tolerance = GeomEpsilon;

inline double Coord(const TVector3d& v, int32_t axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
inline double& Coord(TVector3d& v, int32_t axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The quick rejection of a triangle by its box along the ray's sense.
inline bool BoxAhead(const TCSG3DTriangle& tri, const TCSGTestRay& ray) {
  // A direction component of zero counts as negative here. Passing proves nothing yet: it only
  // means that the box is not wholly behind the origin on some axis.
  if (ray.DirXPos ? ray.Pos.x > tri.GMax.x : ray.Pos.x < tri.GMin.x) return false;
  if (ray.DirYPos ? ray.Pos.y > tri.GMax.y : ray.Pos.y < tri.GMin.y) return false;
  if (ray.DirZPos ? ray.Pos.z > tri.GMax.z : ray.Pos.z < tri.GMin.z) return false;
  return true;
}

// U and V follow the dropped axis h in cyclic order (h = 1 gives z, x), so the winding of the
// projected triangle depends only on the sign of the normal's component h. Swapping them would
// turn the side tests inside out.
inline int32_t ProjectionU(int32_t h) {
  return h == 0 ? 1 : (h == 1 ? 2 : 0);
}
inline int32_t ProjectionV(int32_t h) {
  return h == 0 ? 2 : (h == 1 ? 0 : 1);
}

// Set by RayCrosses when a crossing lies so near a side of its triangle
// (or the ray so nearly in its plane) that rounding could decide it: the
// inside test then casts another ray.
thread_local bool AmbiguousCrossing = false;

// PointInTriangle that also sets AmbiguousCrossing when P lies within
// Limit of a side (in the projection), inside or out.
inline bool PointInTriangleMarked(const TCSG3DTriangle& tri, const TVector3d& P, double limit) {
  const int32_t u = ProjectionU(tri.MaxNormalCoord), v = ProjectionV(tri.MaxNormalCoord);
  const bool positive = Coord(tri.Normal, tri.MaxNormalCoord) >= 0;
  const double pu = Coord(P, u), pv = Coord(P, v);
  // The first corner is repeated so that sides 1-2, 2-3 and 3-1 come out of one loop.
  const TVector3d* corners[4] = {&tri.Vertex1, &tri.Vertex2, &tri.Vertex3, &tri.Vertex1};
  bool inside = true, near = false;
  for (int32_t i = 0; i < 3; ++i) {
    const TVector3d& a = *corners[i];
    const TVector3d& b = *corners[i + 1];
    const double bu = Coord(b, u), bv = Coord(b, v);
    const double eu = Coord(a, u) - bu, ev = Coord(a, v) - bv;
    // Twice the signed area of the side and P. With normal +z, side (0,0)-(1,0) and P = (0.25,
    // 0.25) it is 0.25, so P lies on the inner side. Zero, exactly on the side, counts as outside
    // for a positive normal and as inside for a negative one.
    const double c = (pu - bu) * ev - eu * (pv - bv);
    if (positive ? !(c > 0) : (c > 0)) inside = false;
    const double len2 = eu * eu + ev * ev;
    // The distance from the side's line is |c| / sqrt(len2); comparing squares spares the root for
    // sides that are far away.
    if (c * c < limit * limit * len2) {
      // Runs from 0 at b to len2 at a, so a point near the side's line but beyond its ends by more
      // than the limit does not mark the crossing.
      const double along = (pu - bu) * eu + (pv - bv) * ev;
      const double margin = limit * std::sqrt(len2);
      if (along > -margin && along < len2 + margin) near = true;
    }
  }
  // The flag is only raised here, never lowered; IsPointInside lowers it before each ray.
  if (near) AmbiguousCrossing = true;
  return inside;
}

// Whether the ray crosses the triangle (the inside test's count).
inline bool RayCrosses(const TCSG3DTriangle& tri, const TCSGTestRay& ray) {
  if (!BoxAhead(tri, ray)) return false;
  // Between vectors * is the dot product. The ratio t0 / dn is the ray parameter of the plane,
  // whatever the length of the normal.
  const double dn = ray.Dir * tri.Normal;
  const double t0 = (tri.Vertex1 - ray.Pos) * tri.Normal;
  if (!(std::fabs(dn) > GeomEpsilon)) {
    // Along the plane: a ray that runs in it may pass the triangle.
    if (std::fabs(t0) < CSGTolerance()) AmbiguousCrossing = true;
    return false;
  }
  // Crossings just behind the origin count, within a thousandth of the
  // tolerance: the classification's probes may lie as close as half a
  // hundredth of it to the surface they are tested against.
  const double t = t0 / dn;
  if (!(t > -1e-3 * CSGTolerance())) return false;
  return PointInTriangleMarked(tri, ray.Pos + ray.Dir * t, 1e-4 * CSGTolerance());
}

// The Möller–Trumbore test of RayTriangleIntersect with its limit on the
// determinant (an area) following the square of the tolerance, so that
// small triangles of small bodies are hit as large ones of large bodies.
inline bool RayHitsTriangle(const TCSGTestRay& ray, const TCSG3DTriangle& tri, double minDet, double& T) {
  // Between vectors / is the cross product; u and v below are the barycentric weights of Vertex2
  // and Vertex3.
  const TVector3d e1 = tri.Vertex2 - tri.Vertex1;
  const TVector3d e2 = tri.Vertex3 - tri.Vertex1;
  const TVector3d p = ray.Dir / e2;
  const double det = e1 * p;
  if (std::fabs(det) < minDet) return false;
  const double inv = 1.0 / det;
  const TVector3d s = ray.Pos - tri.Vertex1;
  const double u = (s * p) * inv;
  if (u < 0 || u > 1) return false;
  const TVector3d q = s / e1;
  const double v = (ray.Dir * q) * inv;
  if (v < -NearZeroEpsilon || u + v > 1 + NearZeroEpsilon) return false;
  const double t = (e2 * q) * inv;
  // T is both bound and result: only a hit ahead of the origin and nearer than the best so far
  // replaces it, so one variable can be passed through many triangles.
  if (t <= 0 || t >= T) return false;
  T = t;
  return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Tolerances and query numbers

double CSGTolerance() {
  return Tolerance;
}

// Proportional below an extent of 500: an extent of 50 gives a tenth of GeomEpsilon. Zero,
// negative, NaN and larger extents give GeomEpsilon itself.
double CSGToleranceForExtent(double Extent) {
  constexpr double FullSize = 500;
  if (!(Extent > 0) || !(Extent < FullSize)) return GeomEpsilon;
  return GeomEpsilon * Extent / FullSize;
}

// Scopes nest: each one remembers the value it replaced, so they must end in reverse order and on
// the thread that opened them.
TCSGToleranceScope::TCSGToleranceScope(double Value) : FPrevious(Tolerance), FValue(Value) {
  Tolerance = Value;
}

TCSGToleranceScope::~TCSGToleranceScope() {
  Tolerance = FPrevious;
}

int32_t NewCSGQueryNumber() {
  // The mask keeps the number non-negative; after 0x7FFFFFFF it starts again at 0.
  return static_cast<int32_t>(QueryNumber++ & 0x7FFFFFFFu);
}

// ---------------------------------------------------------------------------
// TCSG3DTriangle

void TCSG3DTriangle::CalcSize() {
  // Must run after any change of the vertices or the normal: the ray and distance tests trust this
  // box, and the point tests drop the axis MaxNormalCoord.
  GMin = VectorMin(VectorMin(Vertex1, Vertex2), Vertex3);
  GMax = VectorMax(VectorMax(Vertex1, Vertex2), Vertex3);
  MaxNormalCoord = DominantAxis(Normal);
}

void TCSG3DTriangle::AssignCSG(const TCSG3DTriangle& source) {
  Assign(source);
  // The derived data are copied, not computed, so the source needs its CalcSize first.
  GMin = source.GMin;
  GMax = source.GMax;
  MaxNormalCoord = source.MaxNormalCoord;
}

// ---------------------------------------------------------------------------
// TCSGTestRay

TCSGTestRay TCSGTestRay::CreateRandom(const TVector3d& APos, const TVector3d& ANodePos) {
  TCSGTestRay ray;
  ray.SetRandom(APos, ANodePos);
  return ray;
}

void TCSGTestRay::SetRandom(const TVector3d& APos, const TVector3d& ANodePos) {
  SetRandom(APos, ANodePos, GlobalRandom());
}

void TCSGTestRay::SetRandom(const TVector3d& APos, const TVector3d& ANodePos, TRandomGenerator& rnd) {
  Pos = APos;
  // The ray points away from the node's centre, which tends to leave fewer triangles ahead of it.
  // At the centre itself the random part alone decides.
  Dir = APos - ANodePos;
  const double len = Dir.Length();
  // The cap keeps the random part noticeable far from the centre: an offset of length 10 is cut to
  // 2, one of length 1 stays.
  if (len > 2) Dir = Dir * (2 / len);
  Dir.x += rnd.RandomFloat();
  Dir.y += rnd.RandomFloat();
  Dir.z += rnd.RandomFloat();
  Dir.Normalize();
  // Comes last, because the signs and absolute values are derived from the final direction.
  SetRandom();
}

void TCSGTestRay::SetRandom() {
  // Pos and Dir stay as they are. A ray used for another query needs a new number, or triangles
  // already stamped with the old one are skipped.
  Num = NewCSGQueryNumber();
  CalcData();
}

void TCSGTestRay::CalcData() {
  AbsDir = VectorAbs(Dir);
  DirXPos = Dir.x > 0;
  DirYPos = Dir.y > 0;
  DirZPos = Dir.z > 0;
}

// ---------------------------------------------------------------------------
// PointInTriangle

bool PointInTriangle(const TCSG3DTriangle& Tri, const TVector3d& P) {
  // P is judged by its projection along the dropped axis; its distance from the triangle's plane
  // is not looked at.
  int32_t u, v;
  switch (Tri.MaxNormalCoord) {
  case 0:
    u = 1;
    v = 2;
    break;
  case 1:
    u = 2;
    v = 0;
    break;
  default:
    u = 0;
    v = 1;
    break;
  }
  const bool positive = Coord(Tri.Normal, Tri.MaxNormalCoord) >= 0;
  const double pu = Coord(P, u), pv = Coord(P, v);
  const TVector3d* corners[4] = {&Tri.Vertex1, &Tri.Vertex2, &Tri.Vertex3, &Tri.Vertex1};
  for (int32_t i = 0; i < 3; ++i) {
    const TVector3d& a = *corners[i];
    const TVector3d& b = *corners[i + 1];
    const double bu = Coord(b, u), bv = Coord(b, v);
    const double c = (pu - bu) * (Coord(a, v) - bv) - (Coord(a, u) - bu) * (pv - bv);
    if (positive ? !(c > 0) : (c > 0)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// TCSGKDNode

TCSGKDNode::TCSGKDNode(TCSGKDNode* AOwner) : FOwner(AOwner) {
  if (AOwner) FLevel = AOwner->FLevel + 1;
}

TCSGKDNode::~TCSGKDNode() = default;

void TCSGKDNode::SetBox(const TVector3d& AMin, const TVector3d& AMax) {
  FGMin = AMin;
  FGMax = AMax;
  // The box is also kept as centre and half extents, as RayHitsBox needs it: 0..4 gives centre 2
  // and size 2.
  FGPos = (FGMin + FGMax) * 0.5;
  FGSize = FGMax - FGPos;
}

void TCSGKDNode::UpdateBox() {
  // Without triangles the box set earlier stays.
  if (FTriList.empty()) return;
  TVector3d mn = FTriList.front()->GMin, mx = FTriList.front()->GMax;
  for (const TCSG3DTriangle* tri : FTriList) {
    mn = VectorMin(mn, tri->GMin);
    mx = VectorMax(mx, tri->GMax);
  }
  // The margin gives a flat set, such as triangles all in one plane z = const, a box of some
  // thickness.
  const double eps = CSGTolerance();
  mn = mn - eps;
  mx = mx + eps;
  // A child holds triangles that reach across the split plane, so its box is clipped to the half
  // that Split gave it; SetBox must therefore precede UpdateBox there.
  if (FOwner) {
    mn = VectorMax(mn, FGMin);
    mx = VectorMin(mx, FGMax);
  }
  SetBox(mn, mx);
}

double TCSGKDNode::SplitCost(int32_t Axis, double Pos) const {
  if (FTriList.empty()) return 1;
  int32_t l = 0, r = 0, b = 0;
  for (const TCSG3DTriangle* tri : FTriList) {
    // A vertex exactly on the plane counts as left, as in the distribution in Split.
    const bool a1 = Coord(tri->Vertex1, Axis) > Pos;
    const bool a2 = Coord(tri->Vertex2, Axis) > Pos;
    const bool a3 = Coord(tri->Vertex3, Axis) > Pos;
    if (a1 && a2 && a3)
      ++r;
    else if (!a1 && !a2 && !a3)
      ++l;
    else
      ++b;
  }
  // Triangle references after the split per triangle before it, from 1 to 2: with 4 left, 4 right
  // and 2 across, (4 + 8) / 10 = 1.2.
  return static_cast<double>(2 * b + l + r) / static_cast<double>(FTriList.size());
}

void TCSGKDNode::Split() {
  // Set before the early returns, so that a node that stays whole is marked as tried too.
  FTryToSplit = true;
  if (FLevel > MaxSplitLevel || TriCount() < MinSplitCount) return;
  double bestCost = EmptyDistance;
  int32_t bestAxis = -1;
  double bestPos = 0;
  for (int32_t axis = 0; axis < 3; ++axis) {
    const double pos = Coord(FGPos, axis);
    if (!(pos > Coord(FGMin, axis) && pos < Coord(FGMax, axis))) continue;
    const double cost = SplitCost(axis, pos);
    if (cost < bestCost) {
      bestCost = cost;
      bestAxis = axis;
      bestPos = pos;
    }
  }
  // A split that would put too many triangles into both halves is not worth its nodes.
  if (bestAxis < 0 || !(bestCost < MaxSplitCost)) return;
  FSplitAxis = bestAxis;
  FSplitPos = bestPos;
  FChildL = std::make_unique<TCSGKDNode>(this);
  FChildR = std::make_unique<TCSGKDNode>(this);
  TVector3d lMax = FGMax, rMin = FGMin;
  Coord(lMax, bestAxis) = bestPos;
  Coord(rMin, bestAxis) = bestPos;
  FChildL->SetBox(FGMin, lMax);
  FChildR->SetBox(rMin, FGMax);
  for (TCSG3DTriangle* tri : FTriList) {
    const double c1 = Coord(tri->Vertex1, bestAxis), c2 = Coord(tri->Vertex2, bestAxis),
                 c3 = Coord(tri->Vertex3, bestAxis);
    // A triangle across the plane goes into both children and every other one into exactly one.
    // This is why the ray queries stamp triangles. The node keeps its own list, which the
    // emptiness checks and AddToTree still read.
    if (c1 > bestPos || c2 > bestPos || c3 > bestPos) FChildR->AddTriangle(tri);
    if (c1 <= bestPos || c2 <= bestPos || c3 <= bestPos) FChildL->AddTriangle(tri);
  }
  FChildL->UpdateBox();
  FChildR->UpdateBox();
  FSplitted = true;
  FSplittedCSG = true;
}

bool TCSGKDNode::RayHitsBox(const TCSGTestRay& Ray) const {
  const TVector3d& p = Ray.Pos;
  if (p.x < FGMin.x && !Ray.DirXPos) return false;
  if (p.x > FGMax.x && Ray.DirXPos) return false;
  if (p.y < FGMin.y && !Ray.DirYPos) return false;
  if (p.y > FGMax.y && Ray.DirYPos) return false;
  if (p.z < FGMin.z && !Ray.DirZPos) return false;
  if (p.z > FGMax.z && Ray.DirZPos) return false;
  // Separating axis test of the ray's line against the box, on the cross products of the direction
  // with the three axes. With half extents 1, direction (1,0,0) and d = (5, 0.5, 2) the second
  // check finds 2 > 1: a miss.
  const TVector3d d = FGPos - p;
  const TVector3d& h = FGSize;
  const TVector3d& dir = Ray.Dir;
  const TVector3d& a = Ray.AbsDir;
  if (std::fabs(d.y * dir.z - d.z * dir.y) > h.y * a.z + h.z * a.y) return false;
  if (std::fabs(d.z * dir.x - d.x * dir.z) > h.x * a.z + h.z * a.x) return false;
  if (std::fabs(d.x * dir.y - d.y * dir.x) > h.x * a.y + h.y * a.x) return false;
  return true;
}

int32_t TCSGKDNode::IntersectCount(const TCSGTestRay& Ray) {
  if (FTriList.empty() || !RayHitsBox(Ray)) return 0;
  // The sum counts no triangle twice, since the first leaf to reach it stamps it with the ray's
  // number.
  if (Splitted()) return FChildL->IntersectCount(Ray) + FChildR->IntersectCount(Ray);
  int32_t count = 0;
  for (TCSG3DTriangle* tri : FTriList) {
    if (tri->LastRayNum == Ray.Num) continue;
    tri->LastRayNum = Ray.Num;
    if (RayCrosses(*tri, Ray)) ++count;
  }
  return count;
}

bool TCSGKDNode::FindIntersectDistance(const TCSGTestRay& Ray, double& Distance) {
  if (FTriList.empty() || !RayHitsBox(Ray)) return false;
  if (Splitted()) {
    // Both children are asked, as the nearer hit may lie in either. Distance comes in as the upper
    // limit, and a hit in the left child already narrows the search in the right one.
    const bool l = FChildL->FindIntersectDistance(Ray, Distance);
    const bool r = FChildR->FindIntersectDistance(Ray, Distance);
    return l || r;
  }
  bool found = false;
  const double scale = CSGTolerance() / GeomEpsilon;
  // With a tolerance of a tenth of GeomEpsilon the scale is 0.1 and the limit falls to a
  // hundredth.
  const double minDet = GeomEpsilon * scale * scale;
  for (TCSG3DTriangle* tri : FTriList) {
    if (tri->LastRayNum == Ray.Num) continue;
    tri->LastRayNum = Ray.Num;
    if (!BoxAhead(*tri, Ray)) continue;
    if (RayHitsTriangle(Ray, *tri, minDet, Distance)) found = true;
  }
  return found;
}

double TCSGKDNode::ClosestDistance(const TVector3d& Pos) {
  // A tree without triangles returns EmptyDistance.
  return ClosestDistanceWithin(Pos, EmptyDistance);
}

double TCSGKDNode::ClosestDistanceWithin(const TVector3d& Pos, double Bound) {
  if (FTriList.empty()) return Bound;
  // The node is skipped when the cube of half side Bound around Pos misses its box; Bound then
  // comes back unchanged.
  if (Pos.x + Bound < FGMin.x || Pos.x - Bound > FGMax.x || Pos.y + Bound < FGMin.y || Pos.y - Bound > FGMax.y ||
      Pos.z + Bound < FGMin.z || Pos.z - Bound > FGMax.z)
    return Bound;
  if (Splitted()) {
    // The left result becomes the bound of the right child, which can then often be skipped whole.
    // Triangles in both children may be measured twice, which does not alter a minimum.
    Bound = FChildL->ClosestDistanceWithin(Pos, Bound);
    return FChildR->ClosestDistanceWithin(Pos, Bound);
  }
  for (const TCSG3DTriangle* tri : FTriList) {
    // A triangle whose box lies farther than the bound cannot be nearer.
    if (Pos.x + Bound < tri->GMin.x || Pos.x - Bound > tri->GMax.x || Pos.y + Bound < tri->GMin.y ||
        Pos.y - Bound > tri->GMax.y || Pos.z + Bound < tri->GMin.z || Pos.z - Bound > tri->GMax.z)
      continue;
    double d;
    // If the projection falls inside, the nearest point is taken in the plane, otherwise on one of
    // the three sides.
    if (PointInTriangle(*tri, Pos)) {
      d = VectorDistance(Pos, ProjectPointOnPlane(Pos, PlaneFromPointNormal(tri->Normal, tri->Vertex1)));
    } else {
      d = std::min(DistanceToSegment(Pos, tri->Vertex1, tri->Vertex2),
                   std::min(DistanceToSegment(Pos, tri->Vertex2, tri->Vertex3),
                            DistanceToSegment(Pos, tri->Vertex3, tri->Vertex1)));
    }
    if (d < Bound) Bound = d;
  }
  return Bound;
}

int32_t TCSGKDNode::AddToTree(TCSGTreeItem& Parent) {
  Parent.Children.push_back({});
  const size_t index = Parent.Children.size() - 1;
  int32_t refs;
  if (Splitted()) {
    TCSGTreeItem item;
    refs = FChildL->AddToTree(item);
    refs += FChildR->AddToTree(item);
    // Shows the cost of the split: 10 triangles of which 2 lie in both children give 12, or 120
    // percent. The return value sums the references over all leaves below.
    const int32_t childCount = FChildL->TriCount() + FChildR->TriCount();
    item.Caption = std::to_string(TriCount());
    if (TriCount() > 0) item.Caption += " (" + FormatFloat2(100.0 * childCount / TriCount()) + ")";
    item.Node = this;
    Parent.Children[index] = std::move(item);
  } else {
    refs = TriCount();
    Parent.Children[index].Caption = std::to_string(TriCount());
    Parent.Children[index].Node = this;
  }
  return refs;
}

// ---------------------------------------------------------------------------
// TCSGKDTree

TCSGKDTree::TCSGKDTree(const TCSGOperand& Source) : TCSGKDTree(Source, nullptr) {}

TCSGKDTree::TCSGKDTree(const TCSGOperand& Source1, const TCSGOperand* Source2) {
  // The tree keeps pointers to the triangles, which must stay valid as long as it is queried.
  FTriList.reserve(static_cast<size_t>(Source1.TriCount() + (Source2 ? Source2->TriCount() : 0)));
  for (int32_t i = 0; i < Source1.TriCount(); ++i)
    FTriList.push_back(Source1.GetTriangle(i));
  if (Source2)
    for (int32_t i = 0; i < Source2->TriCount(); ++i)
      FTriList.push_back(Source2->GetTriangle(i));
  // The box must be ready before seeding, which hashes it.
  UpdateBox();
  SeedFromTriangles();
}

TCSGKDTree::TCSGKDTree(const std::vector<TCSG3DTriangle*>& Triangles) {
  FTriList = Triangles;
  UpdateBox();
  SeedFromTriangles();
}

void TCSGKDTree::SeedFromTriangles() {
  // Seeding from the geometry makes the rays repeatable: the same triangles in the same order,
  // asked the same sequence of points, give the same answers.
  uint64_t h = 1469598103934665603ull ^ FTriList.size();
  const auto mix = [&](double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
    h ^= h >> 31;
  };
  for (int32_t axis = 0; axis < 3; ++axis) {
    mix(FGMin[axis]);
    mix(FGMax[axis]);
  }
  // A few corners spread over the list tell apart bodies with the same box.
  const size_t n = FTriList.size();
  // With 100 triangles these are numbers 0, 12, 25, 37, 50, 62, 75 and 87; with fewer than 8 each
  // is taken once, and an empty list takes none.
  for (size_t k = 0; k < std::min<size_t>(n, 8); ++k) {
    const TCSG3DTriangle* t = FTriList[k * n / std::min<size_t>(n, 8)];
    mix(t->Vertex1.x);
    mix(t->Vertex2.y);
    mix(t->Vertex3.z);
  }
  FRandom.SetSeed(static_cast<uint32_t>(h ^ (h >> 32)));
}

bool TCSGKDTree::IsPointInside(const TVector3d& Pos) {
  // A ray through a side or a corner of the surface may count a crossing
  // twice or not at all: such rays are cast again in another direction.
  constexpr int32_t MaxRays = 8;
  bool inside = false;
  for (int32_t k = 0; k < MaxRays; ++k) {
    AmbiguousCrossing = false;
    FRay.SetRandom(Pos, FGPos, FRandom);
    // An odd number of crossings means inside, which presumes a closed surface. An empty tree
    // counts 0 and so answers outside.
    inside = (IntersectCount(FRay) & 1) != 0;
    // The first unambiguous ray decides; if all eight are ambiguous, the answer of the last one
    // stands.
    if (!AmbiguousCrossing) break;
  }
  AmbiguousCrossing = false;
  return inside;
}

} // namespace orv
