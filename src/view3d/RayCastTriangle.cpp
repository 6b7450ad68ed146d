#include "view3d/RayCastTriangle.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

#include "kernel/Kernel3D.h"
#include "platform/Random.h"
#include "platform/StrUtils.h"
#include "view3d/RayCast.h"

namespace orv {

namespace {

// The axis of the largest component of |v|: x when it beats both others,
// else y when it beats z, else z.
int32_t LargestAxis(const TVector3d& v) {
  const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  if (ax > ay && ax > az) return 0;
  return ay > az ? 1 : 2;
}

// The projection plane (u, v) of a dominant axis.
void ProjectionAxes(int32_t k, int32_t& u, int32_t& v) {
  switch (k) {
  case 0:
    u = 1;
    v = 2;
    break;
  case 1:
    u = 0;
    v = 2;
    break;
  default:
    u = 0;
    v = 1;
    break;
  }
}

constexpr double Big = 1e25;
// Slack of the slab test, in model units along the ray.
constexpr double SlabSlack = 1e-6;

double BoxArea(const TVector3d& s) {
  return s.x * s.y + s.x * s.z + s.y * s.z;
}

// Whether the triangle's plane passes through the box (centre, half sizes),
// with a margin for rounding: a triangle whose plane misses the box has no
// point in it.
bool PlaneMeetsBox(const TRTriangle& tri, const TVector3d& centre, const TVector3d& half) {
  const TVector3d& n = tri.Plane.N;
  const double reach = std::fabs(n.x) * half.x + std::fabs(n.y) * half.y + std::fabs(n.z) * half.z;
  const double dist = n.x * centre.x + n.y * centre.y + n.z * centre.z + tri.Plane.d;
  return std::fabs(dist) <= reach + 1e-6 * (1 + std::fabs(tri.Plane.d));
}

TKDTreeViewer& TreeViewer() {
  static TKDTreeViewer viewer;
  return viewer;
}

} // namespace

void SetKDTreeViewer(TKDTreeViewer viewer) {
  TreeViewer() = std::move(viewer);
}

// ---------------------------------------------------------------------------
// One triangle

bool IntersectTriangle(const TRTriangle& tri, const TVector3d& pos, const TVector3d& dir, bool testShadowOnly,
                       double& distance) {
  const TVector3d& n = tri.Plane.N;
  const double a = n.x * dir.x + n.y * dir.y + n.z * dir.z;
  if (!(a <= -1e-10)) return false;
  const double t = -(tri.Plane.d + n.x * pos.x + n.y * pos.y + n.z * pos.z) / a;
  if (t < TRTolerances::MinHitDistance || t > distance) return false;
  int32_t u, v;
  ProjectionAxes(tri.Dominant_Axis, u, v);
  const double pu = pos[u] + t * dir[u];
  const double pv = pos[v] + t * dir[v];
  for (int i = 0; i < 3; ++i) {
    const TVector3d& next = tri.V[(i + 1) % 3];
    if ((next[v] - pv) * tri.b[2 * i + 1] > (next[u] - pu) * tri.b[2 * i]) return false;
  }
  if (!testShadowOnly) distance = t;
  return true;
}

void InterpolateNormalAndTexCoord(const TRTriangle& tri, const TVector3d& p, TVector3d& normal, TVector2f& texCoord) {
  const TVector3d q = p - tri.V[0];
  const double a = q * tri.Perp;
  if (a >= 1e-10) {
    const int32_t k = tri.vAxis;
    const double s = ((q[k] / a + tri.V[0][k]) - tri.V[1][k]) / (tri.V[2][k] - tri.V[1][k]);
    const TVector3d edgeN = tri.N[1] + (tri.N[2] - tri.N[1]) * s;
    normal = tri.N[0] + (edgeN - tri.N[0]) * a;
    normal.Normalize();
    const double eu = tri.T[1].x + s * (tri.T[2].x - tri.T[1].x);
    const double ev = tri.T[1].y + s * (tri.T[2].y - tri.T[1].y);
    texCoord.x = float(tri.T[0].x + a * (eu - tri.T[0].x));
    texCoord.y = float(tri.T[0].y + a * (ev - tri.T[0].y));
  } else {
    normal = tri.N[0];
    texCoord = tri.T[0];
  }
}

bool PrepareTriangle(TRTriangle& tri, const TVector3d v[3], const TVector3d n[3], const TVector2f t[3],
                     TRCMaterial* mt) {
  std::memset(static_cast<void*>(&tri), 0, sizeof tri);
  for (int i = 0; i < 3; ++i) {
    tri.V[i] = v[i];
    tri.N[i] = n[i];
    tri.T[i] = t[i];
  }
  if (VectorDistance(tri.V[0], tri.V[1]) < TRTolerances::VertexDistance ||
      VectorDistance(tri.V[1], tri.V[2]) < TRTolerances::VertexDistance ||
      VectorDistance(tri.V[0], tri.V[2]) < TRTolerances::VertexDistance)
    return false;
  if (VectorCrossProduct(tri.V[0] - tri.V[1], tri.V[0] - tri.V[2]).Length() < TRTolerances::AreaNormal) return false;

  TVector3d normal = VectorCrossProduct(tri.V[1] - tri.V[0], tri.V[2] - tri.V[0]);
  normal.Normalize();
  tri.Plane.N = normal;
  tri.Plane.d = -(normal * tri.V[0]);
  for (TVector3d& vn : tri.N)
    if (vn.Length() < 1e-10) vn = normal;

  const int32_t k = LargestAxis(normal);
  tri.Dominant_Axis = k;
  if ((normal[k] >= 0) == (k == 1)) {
    std::swap(tri.V[0], tri.V[1]);
    std::swap(tri.N[0], tri.N[1]);
    std::swap(tri.T[0], tri.T[1]);
  }
  tri.vAxis = LargestAxis(tri.V[2] - tri.V[1]);

  TVector3d e = tri.V[1] - tri.V[2];
  if (e.Length() < TRTolerances::EdgeLength) return false;
  e.Normalize();
  const TVector3d w = tri.V[0] - tri.V[2];
  TVector3d f = e * (w * e) - w;
  f.Normalize();
  const double h = w * f;
  if (!(std::fabs(h) >= 1e-10)) return false;
  tri.Perp = f * (-1.0 / h);

  int32_t u, vv;
  ProjectionAxes(k, u, vv);
  for (int i = 0; i < 3; ++i) {
    const TVector3d& a = tri.V[i];
    const TVector3d& b = tri.V[(i + 1) % 3];
    tri.b[2 * i] = float(b[vv] - a[vv]);
    tri.b[2 * i + 1] = float(b[u] - a[u]);
  }
  tri.Mt = mt;
  return true;
}

// ---------------------------------------------------------------------------
// TRTriangleList

PRTriangle TRTriangleList::AddNew() {
  FOwned.push_back(std::make_unique<TRTriangle>());
  PRTriangle tri = FOwned.back().get();
  std::memset(static_cast<void*>(tri), 0, sizeof *tri);
  FItems.push_back(tri);
  return tri;
}

void TRTriangleList::Clear() {
  FItems.clear();
  FOwned.clear();
}

bool TRTriangleList::RayCastIntersect(const TVector3d& rayPos, const TVector3d& rayDir, PRTriangle& tri,
                                      double& distance, bool testShadowOnly) const {
  bool hit = false;
  for (PRTriangle t : FItems)
    if (IntersectTriangle(*t, rayPos, rayDir, testShadowOnly, distance)) {
      tri = t;
      hit = true;
      if (testShadowOnly) break;
    }
  return hit;
}

void TRTriangleList::SotByZ(const TMatrix4& matrix) {
  // Exact keys in descending order: an order the comparison within 0.001
  // also accepts, and a strict weak ordering for the sort.
  std::vector<std::pair<double, PRTriangle>> keyed;
  keyed.reserve(FItems.size());
  for (PRTriangle t : FItems) {
    double key = -Big;
    for (const TVector3d& v : t->V)
      key = std::max(key, VectorTransformPerspective(v, matrix).z);
    keyed.emplace_back(key, t);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < keyed.size(); ++i)
    FItems[i] = keyed[i].second;
}

// ---------------------------------------------------------------------------
// TMeshObject

TMeshObject::TMeshObject(TRCMtList& mtList, TTriMesh* mesh, const TMatrix4& mt) : FMesh(mesh) {
  FTriData.resize(static_cast<size_t>(mesh->TriCount()));
  for (int32_t l = 0; l < mesh->TriListsCount(); ++l) {
    TTriangleList* list = mesh->TriLists(l);
    TMaterial* material = list->Material() ? list->Material() : mesh->Material();
    if (!material) continue;
    TRCMaterial* rcMt = mtList.Add(material);
    const TMatrix4& texMt = list->TextureMatrix().Matrix;
    for (int32_t i = 0; i < list->Count(); ++i) {
      const T3DTriangle* src = list->Triangles(i);
      const TVector3d v[3] = {VectorTransform(src->Vertex1, mt), VectorTransform(src->Vertex2, mt),
                              VectorTransform(src->Vertex3, mt)};
      const TVector3d n[3] = {VectorTransformDir(src->Normal1, mt), VectorTransformDir(src->Normal2, mt),
                              VectorTransformDir(src->Normal3, mt)};
      const TVector2f t[3] = {Vector2fTransform(src->TexCoord1, texMt), Vector2fTransform(src->TexCoord2, texMt),
                              Vector2fTransform(src->TexCoord3, texMt)};
      if (PrepareTriangle(FTriData[static_cast<size_t>(FTriCount)], v, n, t, rcMt)) ++FTriCount;
    }
  }
}

// ---------------------------------------------------------------------------
// TKDMeshObject

TKDMeshObject::TKDMeshObject(TMeshObject* mesh) {
  FItems.reserve(static_cast<size_t>(mesh->TriCount()));
  for (int32_t i = 0; i < mesh->TriCount(); ++i)
    FItems.push_back(mesh->GetTriangleAddr(i));
}

void TKDMeshObject::CalcDims() {
  DimMin = {Big, Big, Big};
  DimMax = {-Big, -Big, -Big};
  for (PRTriangle t : FItems)
    for (const TVector3d& v : t->V) {
      DimMin = VectorMin(DimMin, v);
      DimMax = VectorMax(DimMax, v);
    }
}

// ---------------------------------------------------------------------------
// TKDNode

TKDNode::TKDNode(TKDTree* parentTree, TKDNode* parentNode, int32_t level)
    : FParentNode(parentNode), FParentTree(parentTree), FLevel(level) {
  if (parentNode) {
    FPos = parentNode->FPos;
    FSize = parentNode->FSize;
  } else {
    FSize = {Big, Big, Big};
  }
}

TKDNode::~TKDNode() = default;

void TKDNode::Add(std::unique_ptr<TKDMeshObject> obj) {
  obj->CalcDims();
  FItems.push_back(std::move(obj));
}

int32_t TKDNode::TriCount() const {
  int32_t n = 0;
  for (const auto& m : FItems)
    n += m->Count();
  return n;
}

void TKDNode::CalcBounds() {
  TVector3d mn, mx;
  if (FItems.empty()) {
    mn = {-1, -1, -1};
    mx = {1, 1, 1};
  } else {
    mn = {Big, Big, Big};
    mx = {-Big, -Big, -Big};
    for (const auto& m : FItems) {
      mn = VectorMin(mn, m->DimMin);
      mx = VectorMax(mx, m->DimMax);
    }
  }
  const TVector3d lo = FPos - FSize, hi = FPos + FSize;
  mn = VectorMin(VectorMax(mn, lo), hi);
  mx = VectorMin(VectorMax(mx, lo), hi);
  TVector3d c, h;
  for (int k = 0; k < 3; ++k) {
    c[k] = (mn[k] + mx[k]) / 2;
    h[k] = mx[k] - c[k] + 1e-10;
    if (h[k] + 0.001 < FSize[k]) {
      FPos[k] = c[k];
      FSize[k] = h[k];
    }
  }
  FScrExtentMin = {};
  FScrExtentMax = {};
  TDesigner3D* ds = FParentTree->Designer();
  if (!ds || !ds->Camera()) return;
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    const TVector3d corner{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)};
    TPoint p = ds->ModelCoordToScreen(corner);
    p.Y = ds->Height() - p.Y;
    if (first) {
      FScrExtentMin = FScrExtentMax = p;
      first = false;
    } else {
      FScrExtentMin.X = std::min(FScrExtentMin.X, p.X);
      FScrExtentMin.Y = std::min(FScrExtentMin.Y, p.Y);
      FScrExtentMax.X = std::max(FScrExtentMax.X, p.X);
      FScrExtentMax.Y = std::max(FScrExtentMax.Y, p.Y);
    }
  }
}

double TKDNode::SplitCost(int32_t axis, double x) const {
  int32_t left = 0, right = 0, both = 0;
  for (const auto& m : FItems) {
    if (m->DimMin[axis] > x) {
      right += m->Count();
    } else if (m->DimMax[axis] < x) {
      left += m->Count();
    } else {
      for (PRTriangle t : m->Items()) {
        int above = 0;
        for (const TVector3d& v : t->V)
          if (v[axis] > x) ++above;
        if (above == 3)
          ++right;
        else if (above > 0)
          ++both;
        else
          ++left;
      }
    }
  }
  return CostOf(axis, x, left, right, both);
}

double TKDNode::CostOf(int32_t axis, double x, int32_t left, int32_t right, int32_t both) const {
  const double a = BoxArea(FSize);
  TVector3d sl = FSize, sr = FSize;
  sl[axis] = (x - (FPos[axis] - FSize[axis])) / 2;
  sr[axis] = ((FPos[axis] + FSize[axis]) - x) / 2;
  return BoxArea(sl) / a * (left + both) + BoxArea(sr) / a * (right + both) + SplitConstant;
}

void TKDNode::ChooseSplit() {
  double best = Big;
  FSplit = false;
  const int32_t count = TriCount();
  if (FLevel > FParentTree->MaxTreeDepth() || count < MinSplitCount) return;
  for (int32_t k = 0; k < 3; ++k) {
    const double x = FPos[k];
    if (FPos[k] - x >= FSize[k]) continue;
    const double cost = SplitCost(k, x);
    if (cost < best) {
      best = cost;
      FSplitAxis = k;
      FSplitPos = float(x);
    }
  }
  // The boundaries of SplitBins equal bins over the box on each axis, all
  // weighed in one pass over the triangles: a triangle lies left of the
  // boundary i when its largest coordinate is at or below it, right when its
  // smallest is above it (as SplitCost deals them).
  constexpr int32_t B = SplitBins;
  double lo[3], step[3], invStep[3];
  bool used[3];
  for (int32_t k = 0; k < 3; ++k) {
    lo[k] = FPos[k] - FSize[k];
    step[k] = 2 * FSize[k] / B;
    used[k] = step[k] > 0 && std::isfinite(step[k]);
    invStep[k] = used[k] ? 1 / step[k] : 0;
  }
  // The first boundary at or above c, 1..B (B: none of the inner ones); a
  // coordinate within rounding of a boundary may count one bin off, which
  // only shifts a cost estimate.
  const auto firstAtOrAbove = [&](int32_t k, double c) {
    const double f = std::ceil((c - lo[k]) * invStep[k]);
    return f < 1 ? 1 : (f > B ? B : int32_t(f));
  };
  // One pass over the triangles for the three axes.
  int32_t ends[3][B + 1] = {}, starts[3][B + 1] = {};
  for (const auto& m : FItems) {
    // A mesh object between two neighbouring boundaries on every axis
    // counts at once.
    int32_t whole[3];
    bool inOneBin = true;
    for (int32_t k = 0; k < 3 && inOneBin; ++k) {
      whole[k] = firstAtOrAbove(k, m->DimMax[k]);
      inOneBin = whole[k] == firstAtOrAbove(k, m->DimMin[k]);
    }
    if (inOneBin) {
      for (int32_t k = 0; k < 3; ++k) {
        ends[k][whole[k]] += m->Count();
        starts[k][whole[k]] += m->Count();
      }
      continue;
    }
    for (PRTriangle t : m->Items())
      for (int32_t k = 0; k < 3; ++k) {
        const double a = t->V[0][k], b = t->V[1][k], c = t->V[2][k];
        ends[k][firstAtOrAbove(k, std::max(a, std::max(b, c)))]++;
        starts[k][firstAtOrAbove(k, std::min(a, std::min(b, c)))]++;
      }
  }
  for (int32_t k = 0; k < 3; ++k) {
    if (!used[k]) continue;
    // left: ends at or below boundary i; right: starts above it, i.e. whose
    // first boundary at or above the start lies beyond i.
    int32_t left = 0, startsUpTo = 0;
    for (int32_t i = 1; i < B; ++i) {
      left += ends[k][i];
      startsUpTo += starts[k][i];
      const int32_t right = count - startsUpTo;
      const double x = double(float(lo[k] + i * step[k]));
      if (!(x > lo[k] && x < FPos[k] + FSize[k])) continue;
      const double cost = CostOf(k, x, left, right, count - left - right);
      if (cost < best - 1e-9) {
        best = cost;
        FSplitAxis = k;
        FSplitPos = float(x);
      }
    }
  }
  FSplit = count > best;
}

void TKDNode::SplitNode(bool recurse) {
  FParentTree->CountSplitDecision();
  ChooseSplit();
  if (FSplit) {
    const int32_t k = FSplitAxis;
    const double split = FSplitPos;
    ChildL = FParentTree->NewNode(this, FLevel + 1);
    ChildR = FParentTree->NewNode(this, FLevel + 1);
    const double lower = FPos[k] - FSize[k], upper = FPos[k] + FSize[k];
    const double hl = (split - lower) / 2, hr = (upper - split) / 2;
    ChildL->FSize[k] = hl + ChildGrowth;
    ChildL->FPos[k] = lower + hl;
    ChildR->FSize[k] = hr + ChildGrowth;
    ChildR->FPos[k] = upper - hr;
    for (const auto& m : FItems) {
      if (m->DimMin[k] > split) {
        ChildR->Add(std::make_unique<TKDMeshObject>(m.get()));
      } else if (m->DimMax[k] < split) {
        ChildL->Add(std::make_unique<TKDMeshObject>(m.get()));
      } else {
        auto r = std::make_unique<TKDMeshObject>();
        auto l = std::make_unique<TKDMeshObject>();
        for (PRTriangle t : m->Items()) {
          bool above = false, atOrBelow = false;
          for (const TVector3d& v : t->V) {
            if (v[k] > split)
              above = true;
            else
              atOrBelow = true;
          }
          // A large triangle (a wall) crossing the split goes only to the
          // children its plane passes through.
          if (above && PlaneMeetsBox(*t, ChildR->FPos, ChildR->FSize)) r->Add(t);
          if (atOrBelow && PlaneMeetsBox(*t, ChildL->FPos, ChildL->FSize)) l->Add(t);
        }
        if (r->Count()) ChildR->Add(std::move(r));
        if (l->Count()) ChildL->Add(std::move(l));
      }
    }
    FItems.clear();
    ChildL->CalcBounds();
    ChildR->CalcBounds();
    if (recurse) {
      ChildL->SplitNode(true);
      ChildR->SplitNode(true);
    }
  } else {
    BuildTriList();
  }
  FTryToSplit.store(true, std::memory_order_release);
}

void TKDNode::BuildTriList() {
  FTriList.Clear();
  for (const auto& m : FItems)
    for (PRTriangle t : m->Items())
      FTriList.Add(t);
  TDesigner3D* ds = FParentTree->Designer();
  if (ds && ds->Camera()) FTriList.SotByZ(ds->CurTransformMatrix());
}

void TKDNode::SplitUnderLock() {
  if (!FClaimed.exchange(true, std::memory_order_acq_rel)) {
    SplitNode(false);
    return;
  }
  while (!FTryToSplit.load(std::memory_order_acquire))
    std::this_thread::yield();
}

bool TKDNode::RayInNode(const TRCRayInfo& ray) const {
  if (!FParentNode) return true;
  if (ray.FromViewer)
    return ray.XScreen >= FScrExtentMin.X && ray.XScreen <= FScrExtentMax.X && ray.YScreen >= FScrExtentMin.Y &&
           ray.YScreen <= FScrExtentMax.Y;
  // The segment's stretch inside the box's slabs, widened by a hair so that
  // rounding never drops a triangle on the box's face.
  double tNear = -SlabSlack, tFar = ray.Distance + SlabSlack;
  for (int k = 0; k < 3; ++k) {
    const double inv = ray.InvDir[k];
    double t1 = (FPos[k] - FSize[k] - ray.Pos[k]) * inv;
    double t2 = (FPos[k] + FSize[k] - ray.Pos[k]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    // NaN (a ray in the slab's plane) keeps the bounds.
    tNear = t1 > tNear ? t1 : tNear;
    tFar = t2 < tFar ? t2 : tFar;
  }
  return tNear <= tFar + SlabSlack;
}

PRTriangle TKDNode::RayCastIntersect(TRCRayInfo& ray) {
  if (!(IsSplit() || !FItems.empty())) return nullptr;
  if (!RayInNode(ray)) return nullptr;
  if (FSplit) {
    const int32_t k = FSplitAxis;
    TKDNode* first = ray.Dir[k] > 0 ? ChildL : ChildR;
    TKDNode* second = ray.Dir[k] > 0 ? ChildR : ChildL;
    PRTriangle hit = first->RayCastIntersect(ray);
    if (hit) {
      if (ray.TestShadowOnly) return hit;
      const double c = ray.Pos[k] + ray.Dir[k] * ray.Distance;
      if (ray.Dir[k] > 0 ? c < FSplitPos : c > FSplitPos) return hit;
    }
    if (PRTriangle other = second->RayCastIntersect(ray)) hit = other;
    return hit;
  }
  PRTriangle hit = nullptr;
  double distance = ray.Distance;
  if (!FTriList.RayCastIntersect(ray.Pos, ray.Dir, hit, distance, ray.TestShadowOnly)) return nullptr;
  if (!ray.TestShadowOnly) {
    ray.Distance = distance;
    ray.HalfDist = distance / 2;
    ray.Mid = ray.Pos + ray.Dir * ray.HalfDist;
  }
  return hit;
}

int32_t TKDNode::AddToTree(TKDTreeItem& parent) {
  parent.Children.push_back({});
  const size_t index = parent.Children.size() - 1;
  TKDTreeItem item;
  item.Node = this;
  const int32_t count = TriCount();
  item.Caption = std::to_string(count);
  if (Decided() && FSplit) {
    const int32_t children = ChildL->AddToTree(item) + ChildR->AddToTree(item);
    if (count > 0) item.Caption += " (" + FormatFloat2(children * 100.0 / count) + ")";
  }
  parent.Children[index] = std::move(item);
  return count;
}

// ---------------------------------------------------------------------------
// TKDTree

struct TKDTree::TNodeBlock {
  static constexpr size_t Nodes = 256;
  alignas(TKDNode) unsigned char Data[Nodes * sizeof(TKDNode)];
};

TKDTree::TKDTree(TModel3D* model) : FModel(model) {}

TKDNode* TKDTree::NewNode(TKDNode* parentNode, int32_t level) {
  std::lock_guard<std::mutex> lock(FUpdateLock);
  if (FBlocks.empty() || FBlockUsed == TNodeBlock::Nodes) {
    FBlocks.push_back(std::make_unique<TNodeBlock>());
    FBlockUsed = 0;
  }
  void* place = FBlocks.back()->Data + FBlockUsed * sizeof(TKDNode);
  TKDNode* node = new (place) TKDNode(this, parentNode, level);
  ++FBlockUsed;
  return node;
}

void TKDTree::FreeNodes() {
  FSelNode = nullptr;
  FRoot = nullptr;
  for (size_t b = 0; b < FBlocks.size(); ++b) {
    const size_t used = b + 1 == FBlocks.size() ? FBlockUsed : TNodeBlock::Nodes;
    for (size_t i = 0; i < used; ++i)
      std::launder(reinterpret_cast<TKDNode*>(FBlocks[b]->Data + i * sizeof(TKDNode)))->~TKDNode();
  }
  FBlocks.clear();
  FBlockUsed = 0;
}

TKDTree::~TKDTree() {
  Clear();
}

TDesigner3D* TKDTree::Designer() const {
  return FModel ? FModel->DS() : nullptr;
}

void TKDTree::Clear() {
  FreeNodes();
  FItems.clear();
}

// MatrixMultiply(owner, local) is the local matrix followed by the owner's.
void TKDTree::AddObjects(TRCMtList& mtList, T3DObjectList* list, const TMatrix4& ownerMt) {
  std::vector<const TObject3D*> showing;
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    if (!obj->RayTraced()) continue;
    AddObject(mtList, obj, MatrixMultiply(ownerMt, obj->LocalMatrix()), showing);
  }
}

void TKDTree::AddObject(TRCMtList& mtList, TObject3D* obj, const TMatrix4& mt, std::vector<const TObject3D*>& showing) {
  if (auto* clone = dynamic_cast<T3DObjectClone*>(obj)) {
    // A clone reached again inside what it shows would never end.
    if (std::find(showing.begin(), showing.end(), clone) != showing.end()) return;
    TObject3D* original = clone->Original();
    if (!original) return;
    showing.push_back(clone);
    AddObject(mtList, original, mt, showing);
    showing.pop_back();
    return;
  }
  if (auto* mesh = dynamic_cast<TTriMesh*>(obj)) {
    FItems.push_back(std::make_unique<TMeshObject>(mtList, mesh, mt));
    return;
  }
  if (obj->List()) {
    auto* list = static_cast<T3DObjectList*>(obj);
    for (int32_t i = 0; i < list->Count(); ++i) {
      TObject3D* child = list->Objects(i);
      if (!child->RayTraced()) continue;
      AddObject(mtList, child, MatrixMultiply(mt, child->LocalMatrix()), showing);
    }
  }
}

void TKDTree::Build(bool recurse) {
  FreeNodes();
  FSplitDecisions.store(0, std::memory_order_relaxed);
  FRoot = NewNode(nullptr, 1);
  for (const auto& m : FItems)
    if (m->TriCount() > 0) FRoot->Add(std::make_unique<TKDMeshObject>(m.get()));
  FRoot->CalcBounds();
  FRoot->SplitNode(recurse);
}

PRTriangle TKDTree::RayCastIntersect(TRCRayInfo& ray) {
  if (!FRoot) return nullptr;
  ray.HalfDist = ray.Distance / 2;
  ray.AbsDir = VectorAbs(ray.Dir);
  for (int k = 0; k < 3; ++k)
    ray.InvDir[k] = ray.Dir[k] != 0 ? 1 / ray.Dir[k] : std::copysign(1e300, ray.Dir[k]);
  ray.Mid = ray.Pos + ray.Dir * ray.HalfDist;
  return FRoot->RayCastIntersect(ray);
}

std::string TKDTree::CalcSpeed() {
  const double radius = FModel ? FModel->SphereRad() : 1;
  const TVector3d centre = FModel ? FModel->GCenter() : TVector3d{};
  TRandomGenerator random(1);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i <= 10000; ++i) {
    TRCRayInfo ray;
    ray.Pos = {centre.x + radius * (random.RandomFloat() - 0.5), centre.y + radius * (random.RandomFloat() - 0.5),
               centre.z + radius * (random.RandomFloat() - 0.5)};
    TVector3d dir{random.RandomFloat(), random.RandomFloat(), random.RandomFloat()};
    if (dir.Length() < 1e-10) dir = {0, 0, 1};
    dir.Normalize();
    ray.Dir = dir;
    ray.RecurseLevel = 1;
    ray.Distance = radius;
    RayCastIntersect(ray);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", 10000 / std::max(ms, 1e-6));
  return std::string("KD tree speed is ") + buf + " thousand query per second";
}

TKDTreeItem TKDTree::BuildTree() {
  TKDTreeItem root;
  if (FRoot) FRoot->AddToTree(root);
  return root;
}

void TKDTree::ShowTree() {
  if (TreeViewer()) TreeViewer()(this, BuildTree());
}

void TKDTree::TreeChange(TKDNode* node) {
  FSelNode = node;
  if (TDesigner3D* ds = Designer()) ds->Repaint();
}

} // namespace orv
