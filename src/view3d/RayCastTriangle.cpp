#include "view3d/RayCastTriangle.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kernel/Kernel3D.h"
#include "platform/ParallelWork.h"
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
bool PlaneMeetsBox(const TPlane& plane, const TVector3d& centre, const TVector3d& half) {
  const TVector3d& n = plane.N;
  const double reach = std::fabs(n.x) * half.x + std::fabs(n.y) * half.y + std::fabs(n.z) * half.z;
  const double dist = n.x * centre.x + n.y * centre.y + n.z * centre.z + plane.d;
  return std::fabs(dist) <= reach + 1e-6 * (1 + std::fabs(plane.d));
}

// VectorTransformPerspective's z and its x and y, computed as it computes
// them, here where the build's loops can inline them.
double PerspectiveZ(const TVector3d& v, const TMatrix4& m) {
  const double z = VectorTransformZ(v, m);
  const double w = VectorTransformW(v, m);
  return std::fabs(w - 1) < GeomEpsilon ? z : z / w;
}

void PerspectiveXY(const TVector3d& v, const TMatrix4& m, double& x, double& y) {
  x = v.x * m.M[0][0] + v.y * m.M[1][0] + v.z * m.M[2][0] + m.M[3][0];
  y = v.x * m.M[0][1] + v.y * m.M[1][1] + v.z * m.M[2][1] + m.M[3][1];
  const double w = VectorTransformW(v, m);
  if (std::fabs(w - 1) < GeomEpsilon) return;
  x /= w;
  y /= w;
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

void TKDTrianglePlane::Set(const TRTriangle& tri) {
  N[0] = tri.Plane.N.x;
  N[1] = tri.Plane.N.y;
  N[2] = tri.Plane.N.z;
  D = tri.Plane.d;
}

void TKDTriangleEdges::Set(const TRTriangle& tri) {
  int32_t u, v;
  ProjectionAxes(tri.Dominant_Axis, u, v);
  U = uint8_t(u);
  V = uint8_t(v);
  for (int i = 0; i < 3; ++i) {
    const TVector3d& next = tri.V[(i + 1) % 3];
    EndU[i] = next[u];
    EndV[i] = next[v];
  }
  for (int i = 0; i < 6; ++i)
    B[i] = tri.b[i];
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
  FBounds.resize(static_cast<size_t>(FTriCount));
  FPlanes.reserve(static_cast<size_t>(FTriCount));
  for (int32_t i = 0; i < FTriCount; ++i) {
    FBounds[static_cast<size_t>(i)].Set(FTriData[static_cast<size_t>(i)]);
    FPlanes.push_back(FTriData[static_cast<size_t>(i)].Plane);
  }
}

// ---------------------------------------------------------------------------
// TKDMeshObject

TKDMeshObject::TKDMeshObject(TMeshObject* mesh) {
  if (mesh->TriCount()) {
    FFirst = mesh->GetTriangleAddr(0);
    FBounds = mesh->Bounds();
  }
  FItems.reserve(static_cast<size_t>(mesh->TriCount()));
  for (int32_t i = 0; i < mesh->TriCount(); ++i)
    FItems.push_back(mesh->GetTriangleAddr(i));
}

void TKDMeshObject::CalcDims() {
  DimMin = {Big, Big, Big};
  DimMax = {-Big, -Big, -Big};
  if (FBounds) {
    // The table holds each triangle's smallest and largest vertex
    // coordinates.
    double mn[3] = {Big, Big, Big}, mx[3] = {-Big, -Big, -Big};
    for (PRTriangle t : FItems) {
      const TRTriangleBounds& b = FBounds[t - FFirst];
      for (int k = 0; k < 3; ++k) {
        mn[k] = std::min(mn[k], b.Min[k]);
        mx[k] = std::max(mx[k], b.Max[k]);
      }
    }
    DimMin = {mn[0], mn[1], mn[2]};
    DimMax = {mx[0], mx[1], mx[2]};
    return;
  }
  for (PRTriangle t : FItems)
    for (const TVector3d& v : t->V) {
      DimMin = VectorMin(DimMin, v);
      DimMax = VectorMax(DimMax, v);
    }
}

// ---------------------------------------------------------------------------
// The build threads: the process's work pool (platform/ParallelWork.h);
// a loop whose helpers are all busy elsewhere (the halves of the upper
// tree, each with loops of its own) is finished by its caller alone.

template <class F> void TKDTree::ParallelFor(size_t count, size_t weight, F f) const {
  // Below this much work a thread costs more than it saves.
  constexpr size_t MinWeight = 20000;
  const size_t threads = std::min(size_t(FBuildThreads), count);
  if (threads <= 1 || weight < MinWeight) {
    for (size_t i = 0; i < count; ++i)
      f(i);
    return;
  }
  RunItems(count, threads - 1, size_t(FBuildThreads) - 1, f, true);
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
  FParentTree->ScreenRect(c, h, FScrExtentMin, FScrExtentMax);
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
  // The centres of the axes are weighed first, then the boundaries of
  // SplitBins equal bins over the box on each axis, all counted in one pass
  // over the triangles. A triangle lies left of a position when its largest
  // coordinate is at or below it, right when its smallest is above it, and
  // on both sides otherwise (as SplitCost deals them).
  constexpr int32_t B = SplitBins;
  double lo[3], step[3], invStep[3], centre[3];
  bool used[3];
  for (int32_t k = 0; k < 3; ++k) {
    lo[k] = FPos[k] - FSize[k];
    step[k] = 2 * FSize[k] / B;
    used[k] = step[k] > 0 && std::isfinite(step[k]);
    invStep[k] = used[k] ? 1 / step[k] : 0;
    centre[k] = FPos[k];
  }
  // The first boundary at or above c, 1..B (B: none of the inner ones); a
  // coordinate within rounding of a boundary may count one bin off, which
  // only shifts a cost estimate.
  // Written without branches: the coordinates of neighbouring triangles
  // fall in bins no predictor guesses.
  const auto firstAtOrAbove = [&](int32_t k, double c) {
    double f = (c - lo[k]) * invStep[k];
    // Not above 1 (NaN included): 1; at or above B: B.
    f = f > 1 ? f : 1;
    f = f < B ? f : B;
    const int32_t i = int32_t(f);
    return i + int32_t(double(i) < f);
  };
  struct TCounts {
    int32_t Ends[3][B + 1] = {}, Starts[3][B + 1] = {};
    int32_t CentreLeft[3] = {}, CentreRight[3] = {};
  };
  const auto countObjects = [&](size_t begin, size_t end, TCounts& n) {
    for (size_t o = begin; o < end; ++o) {
      const TKDMeshObject* m = FItems[o].get();
      // A mesh object between two neighbouring boundaries and on one side
      // of the centre on every axis counts at once.
      int32_t whole[3];
      bool inOneBin = true;
      for (int32_t k = 0; k < 3 && inOneBin; ++k) {
        whole[k] = firstAtOrAbove(k, m->DimMax[k]);
        inOneBin =
            whole[k] == firstAtOrAbove(k, m->DimMin[k]) && (m->DimMin[k] > centre[k] || m->DimMax[k] <= centre[k]);
      }
      if (inOneBin) {
        for (int32_t k = 0; k < 3; ++k) {
          n.Ends[k][whole[k]] += m->Count();
          n.Starts[k][whole[k]] += m->Count();
          (m->DimMin[k] > centre[k] ? n.CentreRight : n.CentreLeft)[k] += m->Count();
        }
        continue;
      }
      TRTriangleBounds scratch;
#if defined(__SSE2__)
      // firstAtOrAbove two coordinates at a time, the same operations on
      // each: (min x, min y), (max x, max y) and (min z, max z). MAXPD and
      // MINPD give their second operand for NaN, as the comparisons do.
      const __m128d one = _mm_set1_pd(1), bins = _mm_set1_pd(B);
      const __m128d loXY = _mm_set_pd(lo[1], lo[0]), invXY = _mm_set_pd(invStep[1], invStep[0]);
      const __m128d loZ = _mm_set1_pd(lo[2]), invZ = _mm_set1_pd(invStep[2]);
      const __m128d centreXY = _mm_set_pd(centre[1], centre[0]), centreZ = _mm_set1_pd(centre[2]);
      static_assert(sizeof(TRTriangleBounds) == 6 * sizeof(double), "the bounds are read as Min, then Max");
      const auto boundaries = [&](__m128d c, __m128d l, __m128d inv) {
        __m128d f = _mm_mul_pd(_mm_sub_pd(c, l), inv);
        f = _mm_min_pd(_mm_max_pd(f, one), bins);
        const __m128i i = _mm_cvttpd_epi32(f);
        // All ones (-1) in a lane whose truncation lies below f.
        const __m128i below = _mm_castpd_si128(_mm_cmplt_pd(_mm_cvtepi32_pd(i), f));
        return _mm_sub_epi32(i, _mm_shuffle_epi32(below, _MM_SHUFFLE(3, 3, 2, 0)));
      };
      for (PRTriangle t : m->Items()) {
        const double* b = m->BoundsOf(t, scratch).Min;
        const __m128d mnXY = _mm_loadu_pd(b), mxXY = _mm_loadu_pd(b + 3);
        const __m128d z = _mm_loadh_pd(_mm_load_sd(b + 2), b + 5);
        const __m128i s = boundaries(mnXY, loXY, invXY), e = boundaries(mxXY, loXY, invXY);
        const __m128i sz = boundaries(z, loZ, invZ);
        n.Starts[0][_mm_cvtsi128_si32(s)]++;
        n.Starts[1][_mm_cvtsi128_si32(_mm_srli_si128(s, 4))]++;
        n.Ends[0][_mm_cvtsi128_si32(e)]++;
        n.Ends[1][_mm_cvtsi128_si32(_mm_srli_si128(e, 4))]++;
        n.Starts[2][_mm_cvtsi128_si32(sz)]++;
        n.Ends[2][_mm_cvtsi128_si32(_mm_srli_si128(sz, 4))]++;
        // Bit k: the smallest coordinate lies above the centre; the largest
        // at or below it.
        const int right =
            _mm_movemask_pd(_mm_cmpgt_pd(mnXY, centreXY)) | (_mm_movemask_pd(_mm_cmpgt_pd(z, centreZ)) & 1) << 2;
        const int left = _mm_movemask_pd(_mm_cmple_pd(mxXY, centreXY)) | (_mm_movemask_pd(_mm_cmple_pd(z, centreZ)) & 2)
                                                                             << 1;
        for (int32_t k = 0; k < 3; ++k) {
          n.CentreRight[k] += (right >> k) & 1;
          n.CentreLeft[k] += (left & ~right) >> k & 1;
        }
      }
#else
      for (PRTriangle t : m->Items()) {
        const TRTriangleBounds& b = m->BoundsOf(t, scratch);
        const double* mn = b.Min;
        const double* mx = b.Max;
        for (int32_t k = 0; k < 3; ++k) {
          n.Ends[k][firstAtOrAbove(k, mx[k])]++;
          n.Starts[k][firstAtOrAbove(k, mn[k])]++;
          const bool right = mn[k] > centre[k];
          n.CentreRight[k] += int32_t(right);
          n.CentreLeft[k] += int32_t(!right && mx[k] <= centre[k]);
        }
      }
#endif
    }
  };
  // A big node counts its mesh objects in shares on the build threads; the
  // sums are the same in any order.
  TCounts n;
  const size_t objects = FItems.size();
  const size_t shares = count >= ParallelNodeTriangles ? std::min<size_t>(objects, 64) : 1;
  if (shares > 1) {
    std::vector<TCounts> part(shares);
    FParentTree->ParallelFor(shares, size_t(count), [&](size_t i) {
      countObjects(objects * i / shares, objects * (i + 1) / shares, part[i]);
    });
    for (const TCounts& p : part)
      for (int32_t k = 0; k < 3; ++k) {
        for (int32_t i = 0; i <= B; ++i) {
          n.Ends[k][i] += p.Ends[k][i];
          n.Starts[k][i] += p.Starts[k][i];
        }
        n.CentreLeft[k] += p.CentreLeft[k];
        n.CentreRight[k] += p.CentreRight[k];
      }
  } else {
    countObjects(0, objects, n);
  }
  // CostOf's arithmetic in its order, with the node's area taken once.
  const double pos[3] = {FPos.x, FPos.y, FPos.z}, size[3] = {FSize.x, FSize.y, FSize.z};
  const double area = BoxArea(FSize), invArea = 1 / area;
  const auto faces = [&](int32_t k, double half) {
    const double sx = k == 0 ? half : size[0], sy = k == 1 ? half : size[1], sz = k == 2 ? half : size[2];
    return sx * sy + sx * sz + sy * sz;
  };
  const auto costOf = [&](int32_t k, double x, int32_t left, int32_t right, int32_t both) {
    const double hl = (x - (pos[k] - size[k])) / 2;
    const double hr = ((pos[k] + size[k]) - x) / 2;
    return faces(k, hl) / area * (left + both) + faces(k, hr) / area * (right + both) + SplitConstant;
  };
  auto& ends = n.Ends;
  auto& starts = n.Starts;
  auto& centreLeft = n.CentreLeft;
  auto& centreRight = n.CentreRight;
  for (int32_t k = 0; k < 3; ++k) {
    const double x = FPos[k];
    if (FPos[k] - x >= FSize[k]) continue;
    const double cost = costOf(k, x, centreLeft[k], centreRight[k], count - centreLeft[k] - centreRight[k]);
    if (cost < best) {
      best = cost;
      FSplitAxis = k;
      FSplitPos = float(x);
    }
  }
  for (int32_t k = 0; k < 3; ++k) {
    if (!used[k]) continue;
    // left: ends at or below boundary i; right: starts above it, i.e. whose
    // first boundary at or above the start lies beyond i.
    int32_t lefts[B], rights[B];
    int32_t left = 0, startsUpTo = 0;
    for (int32_t i = 1; i < B; ++i) {
      left += ends[k][i];
      startsUpTo += starts[k][i];
      lefts[i] = left;
      rights[i] = count - startsUpTo;
    }
    // The cost of every boundary with products for the quotients and the
    // faces summed in another order: within a few units in the last place
    // of its positive terms, so that a candidate this leaves at or above
    // the best even so is not weighed exactly. (One loop without branches
    // over all boundaries.)
    const double other = size[k == 0 ? 1 : 0], third = size[k == 2 ? 1 : 2];
    const double rim = other + third, end = other * third;
    const double low = pos[k] - size[k], high = pos[k] + size[k];
    double xs[B], quick[B];
    for (int32_t i = 1; i < B; ++i) {
      const double x = double(float(lo[k] + i * step[k]));
      xs[i] = x;
      quick[i] = (((x - low) / 2 * rim + end) * double(count - rights[i]) +
                  ((high - x) / 2 * rim + end) * double(count - lefts[i])) *
                     invArea +
                 SplitConstant;
    }
    for (int32_t i = 1; i < B; ++i) {
      const double x = xs[i];
      if (!(x > lo[k] && x < FPos[k] + FSize[k])) continue;
      if (quick[i] * (1 - 1e-12) >= best - 1e-9) continue;
      const int32_t left = lefts[i], right = rights[i];
      const double cost = costOf(k, x, left, right, count - left - right);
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
    // The box of the vertices of the triangles added to an object, from
    // their bounds (the smallest and largest vertex coordinates).
    const auto grow = [](TKDMeshObject& o, PRTriangle t, const TRTriangleBounds& b) {
      o.Add(t);
      for (int32_t i = 0; i < 3; ++i) {
        o.DimMin[i] = std::min(o.DimMin[i], b.Min[i]);
        o.DimMax[i] = std::max(o.DimMax[i], b.Max[i]);
      }
    };
    // A triangle whose bounds lie in a child's box has its plane through
    // that box without a look at the plane.
    double boxLo[2][3], boxHi[2][3];
    for (int32_t i = 0; i < 3; ++i) {
      boxLo[0][i] = ChildL->FPos[i] - ChildL->FSize[i];
      boxHi[0][i] = ChildL->FPos[i] + ChildL->FSize[i];
      boxLo[1][i] = ChildR->FPos[i] - ChildR->FSize[i];
      boxHi[1][i] = ChildR->FPos[i] + ChildR->FSize[i];
    }
    const auto meets = [&](const TKDMeshObject& o, const TRTriangleBounds& b, PRTriangle t, int32_t side,
                           const TKDNode* child) {
      if (b.Min[0] >= boxLo[side][0] && b.Min[1] >= boxLo[side][1] && b.Min[2] >= boxLo[side][2] &&
          b.Max[0] <= boxHi[side][0] && b.Max[1] <= boxHi[side][1] && b.Max[2] <= boxHi[side][2])
        return true;
      return PlaneMeetsBox(o.PlaneOf(t), child->FPos, child->FSize);
    };
    // Each mesh object's share of either child, side by side for a big
    // node; the children take them in the objects' order.
    const size_t objects = FItems.size();
    // Kept by the thread between nodes (empty again once the children took
    // their shares).
    // (The build threads write this thread's lists through the references.)
    thread_local std::vector<std::unique_ptr<TKDMeshObject>> scratchR, scratchL;
    std::vector<std::unique_ptr<TKDMeshObject>>& toR = scratchR;
    std::vector<std::unique_ptr<TKDMeshObject>>& toL = scratchL;
    // Left empty however the dealing ends: shares kept after a failure
    // (no memory) would go to the thread's next node, of another tree.
    struct TEmptyAfter {
      std::vector<std::unique_ptr<TKDMeshObject>>& R;
      std::vector<std::unique_ptr<TKDMeshObject>>& L;
      ~TEmptyAfter() {
        R.clear();
        L.clear();
      }
    } emptyAfter{toR, toL};
    toR.resize(objects);
    toL.resize(objects);
    const auto deal = [&](size_t o) {
      std::unique_ptr<TKDMeshObject>& m = FItems[o];
      // A whole object moves to its side with its box (the node gives its
      // objects up).
      if (m->DimMin[k] > split) {
        toR[o] = std::move(m);
      } else if (m->DimMax[k] < split) {
        toL[o] = std::move(m);
      } else {
        auto r = TKDMeshObject::SameMesh(*m);
        auto l = TKDMeshObject::SameMesh(*m);
        r->Reserve(m->Count());
        l->Reserve(m->Count());
        r->DimMin = l->DimMin = {Big, Big, Big};
        r->DimMax = l->DimMax = {-Big, -Big, -Big};
        TRTriangleBounds scratch;
        for (PRTriangle t : m->Items()) {
          // Any vertex above the split, any at or below it.
          const TRTriangleBounds& tb = m->BoundsOf(t, scratch);
          const bool above = tb.Max[k] > split;
          const bool atOrBelow = !(tb.Min[k] > split);
          // A large triangle (a wall) crossing the split goes only to the
          // children its plane passes through.
          if (above && meets(*m, tb, t, 1, ChildR)) grow(*r, t, tb);
          if (atOrBelow && meets(*m, tb, t, 0, ChildL)) grow(*l, t, tb);
        }
        if (r->Count()) toR[o] = std::move(r);
        if (l->Count()) toL[o] = std::move(l);
      }
    };
    const int32_t count = TriCount();
    if (count >= ParallelNodeTriangles && objects > 1) {
      const size_t shares = std::min<size_t>(objects, 64);
      FParentTree->ParallelFor(shares, size_t(count), [&](size_t i) {
        for (size_t o = objects * i / shares; o < objects * (i + 1) / shares; ++o)
          deal(o);
      });
    } else {
      for (size_t o = 0; o < objects; ++o)
        deal(o);
    }
    size_t countR = 0, countL = 0;
    for (size_t o = 0; o < objects; ++o) {
      countR += toR[o] != nullptr;
      countL += toL[o] != nullptr;
    }
    ChildR->FItems.reserve(countR);
    ChildL->FItems.reserve(countL);
    for (size_t o = 0; o < objects; ++o) {
      if (toR[o]) ChildR->FItems.push_back(std::move(toR[o]));
      if (toL[o]) ChildL->FItems.push_back(std::move(toL[o]));
    }
    toR.clear();
    toL.clear();
    // The list's room goes back now, on the thread that made it.
    std::vector<std::unique_ptr<TKDMeshObject>>().swap(FItems);
    ChildL->CalcBounds();
    ChildR->CalcBounds();
    if (recurse) {
      SplitChildren();
      FSubtreeNodes = 1 + ChildL->FSubtreeNodes + ChildR->FSubtreeNodes;
      FSubtreeRefs = ChildL->FSubtreeRefs + ChildR->FSubtreeRefs;
    }
  } else {
    BuildTriList();
    FSubtreeRefs = FLeafIds.size();
  }
  if (FFlatIndex >= 0 && FParentTree->FLazy) FParentTree->Publish(this);
  FTryToSplit.store(true, std::memory_order_release);
}

void TKDNode::SplitChildren() {
  // Big halves are offered to the build threads: subtrees of one size
  // differ several times in their work, and a half no thread takes costs
  // no more than a few locks.
  constexpr int32_t MinParallelTriangles = 2048;
  const int32_t threads = FParentTree->BuildThreads();
  if (threads > 1 && ChildL->TriCount() >= MinParallelTriangles && ChildR->TriCount() >= MinParallelTriangles) {
    // The other half goes to a thread of the pool that is free, or is
    // split here after the first when none is.
    const auto half = [this](size_t i) { (i == 0 ? ChildL : ChildR)->SplitNode(true); };
    RunItems(2, 1, size_t(threads) - 1, half, true);
    return;
  }
  ChildL->SplitNode(true);
  ChildR->SplitNode(true);
}

void TKDNode::BuildTriList() {
  const int32_t n = TriCount();
  FTriList.Clear();
  FTriList.Reserve(n);
  FLeafIds.clear();
  FLeafIds.reserve(static_cast<size_t>(n));
  // The keys SotByZ would compute, taken once per triangle when the tree was
  // built, sorted into the same stable order (a leaf is small: an insertion
  // sort without allocation).
  struct TKeyed {
    double first;
    PRTriangle second;
    uint32_t Id;
  };
  thread_local std::vector<TKeyed> sorted;
  sorted.clear();
  bool keyed = true;
  const auto& tris = FParentTree->FTestTris;
  const auto& keys = FParentTree->FSortKeys;
  for (const auto& m : FItems) {
    // A mesh object's records lie in the tree in order from its first one's
    // place: the places are found without reading the records (each is
    // checked against the tree's own list, as SortKey does).
    const PRTriangle first = m->First();
    const size_t base = first ? size_t(uint32_t(first->TreeIndex)) : 0;
    for (PRTriangle t : m->Items()) {
      FTriList.Add(t);
      if (!keyed) continue;
      size_t i = first ? base + size_t(t - first) : size_t(uint32_t(t->TreeIndex));
      if (!(i < keys.size() && tris[i] == t)) i = size_t(uint32_t(t->TreeIndex));
      keyed = i < keys.size() && tris[i] == t;
      if (keyed) sorted.push_back({keys[i], t, uint32_t(i)});
    }
  }
  if (keyed) {
    constexpr size_t InsertionSortCount = 32;
    if (sorted.size() <= InsertionSortCount) {
      for (size_t i = 1; i < sorted.size(); ++i) {
        const auto cur = sorted[i];
        size_t j = i;
        for (; j > 0 && sorted[j - 1].first < cur.first; --j)
          sorted[j] = sorted[j - 1];
        sorted[j] = cur;
      }
    } else {
      std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    FTriList.Clear();
    for (const auto& e : sorted) {
      FTriList.Add(e.second);
      FLeafIds.push_back(e.Id);
    }
    return;
  }
  TDesigner3D* ds = FParentTree->Designer();
  if (ds && ds->Camera()) FTriList.SotByZ(ds->CurTransformMatrix());
  for (PRTriangle t : FTriList.Items())
    FLeafIds.push_back(uint32_t(t->TreeIndex));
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
  // Slots in use, from the first; written by the block's thread alone.
  std::atomic<uint32_t> Used{0};
  // Left uninitialised: each slot is constructed when it is handed out.
  alignas(TKDNode) unsigned char Data[Nodes * sizeof(TKDNode)];
};

namespace {

uint64_t NextNodeEpoch() {
  static std::atomic<uint64_t> epochs{0};
  return epochs.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

TKDTree::TKDTree(TModel3D* model)
    : FModel(model), FBlockTable(std::make_unique<std::atomic<TNodeBlock*>[]>(MaxNodeBlocks)),
      FNodeEpoch(NextNodeEpoch()) {
  FBuildThreads = int32_t(std::max(1u, std::thread::hardware_concurrency()));
}

TKDNode* TKDTree::NewNode(TKDNode* parentNode, int32_t level) {
  // The block this thread fills, with the tree and build it belongs to.
  struct TCursor {
    uint64_t Epoch = 0;
    TNodeBlock* Block = nullptr;
  };
  thread_local TCursor cursor;
  if (cursor.Epoch != FNodeEpoch || cursor.Block->Used.load(std::memory_order_relaxed) == TNodeBlock::Nodes) {
    const size_t b = FNodeBlocks.fetch_add(1, std::memory_order_relaxed);
    if (b >= MaxNodeBlocks) throw std::length_error("k-d tree has too many nodes");
    std::unique_ptr<TNodeBlock> fresh(new TNodeBlock);
    FBlockTable[b].store(fresh.get(), std::memory_order_release);
    cursor = {FNodeEpoch, fresh.release()};
  }
  TNodeBlock* block = cursor.Block;
  const uint32_t slot = block->Used.load(std::memory_order_relaxed);
  TKDNode* node = new (block->Data + slot * sizeof(TKDNode)) TKDNode(this, parentNode, level);
  block->Used.store(slot + 1, std::memory_order_relaxed);
  return node;
}

void TKDTree::FreeNodes() {
  FSelNode = nullptr;
  FRoot = nullptr;
  const size_t blocks = std::min(FNodeBlocks.load(std::memory_order_relaxed), MaxNodeBlocks);
  // The nodes' lists are many small allocations: freed on the build
  // threads, a block each (one thread's memory, whose threads freeing
  // other blocks at the same time seldom share).
  ParallelFor(blocks, blocks * TNodeBlock::Nodes * 4, [&](size_t b) {
    TNodeBlock* block = FBlockTable[b].load(std::memory_order_acquire);
    if (!block) return;
    const size_t used = block->Used.load(std::memory_order_relaxed);
    for (size_t i = 0; i < used; ++i)
      std::launder(reinterpret_cast<TKDNode*>(block->Data + i * sizeof(TKDNode)))->~TKDNode();
    delete block;
    FBlockTable[b].store(nullptr, std::memory_order_relaxed);
  });
  FNodeBlocks.store(0, std::memory_order_relaxed);
  FNodeEpoch = NextNodeEpoch();
  FFlat.reset();
  FFlatRect.reset();
  FLeafBox.reset();
  FFlatOwner.reset();
  FFlatCapacity = 0;
  FFlatUsed.store(0, std::memory_order_relaxed);
  FLeafChunks.clear();
  std::fill(std::begin(FLeafBase), std::end(FLeafBase), nullptr);
  FLeafChunkUsed = FLeafChunkSize = FLeafNextSize = 0;
}

TKDTree::~TKDTree() {
  Clear();
}

TDesigner3D* TKDTree::Designer() const {
  return FModel ? FModel->DS() : nullptr;
}

void TKDTree::Clear() {
  FreeNodes();
  size_t triangles = 0;
  for (const auto& m : FItems)
    triangles += size_t(m->TriCount());
  ParallelFor(FItems.size(), triangles, [&](size_t i) { FItems[i].reset(); });
  FItems.clear();
}

// MatrixMultiply(owner, local) is the local matrix followed by the owner's.
void TKDTree::AddObjects(TRCMtList& mtList, T3DObjectList* list, const TMatrix4& ownerMt) {
  std::vector<const TObject3D*> showing;
  std::vector<TMeshJob> jobs;
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    if (!obj->RayTraced()) continue;
    AddObject(obj, MatrixMultiply(ownerMt, obj->LocalMatrix()), showing, jobs);
  }
  // The materials are copied in the order the meshes meet them; then the
  // meshes' triangles are prepared side by side, each only finding its
  // materials' copies.
  size_t triangles = 0;
  for (const TMeshJob& job : jobs) {
    for (int32_t l = 0; l < job.Mesh->TriListsCount(); ++l) {
      TTriangleList* tl = job.Mesh->TriLists(l);
      if (TMaterial* material = tl->Material() ? tl->Material() : job.Mesh->Material()) mtList.Add(material);
    }
    triangles += size_t(job.Mesh->TriCount());
  }
  const size_t first = FItems.size();
  FItems.resize(first + jobs.size());
  ParallelFor(jobs.size(), triangles,
              [&](size_t i) { FItems[first + i] = std::make_unique<TMeshObject>(mtList, jobs[i].Mesh, jobs[i].Mt); });
}

void TKDTree::AddObject(TObject3D* obj, const TMatrix4& mt, std::vector<const TObject3D*>& showing,
                        std::vector<TMeshJob>& jobs) {
  if (auto* clone = dynamic_cast<T3DObjectClone*>(obj)) {
    // A clone reached again inside what it shows would never end.
    if (std::find(showing.begin(), showing.end(), clone) != showing.end()) return;
    TObject3D* original = clone->Original();
    if (!original) return;
    showing.push_back(clone);
    AddObject(original, mt, showing, jobs);
    showing.pop_back();
    return;
  }
  if (auto* mesh = dynamic_cast<TTriMesh*>(obj)) {
    jobs.push_back({mesh, mt});
    return;
  }
  if (obj->List()) {
    auto* list = static_cast<T3DObjectList*>(obj);
    for (int32_t i = 0; i < list->Count(); ++i) {
      TObject3D* child = list->Objects(i);
      if (!child->RayTraced()) continue;
      AddObject(child, MatrixMultiply(mt, child->LocalMatrix()), showing, jobs);
    }
  }
}

void TKDTree::Build(bool recurse) {
  FreeNodes();
  FSplitDecisions.store(0, std::memory_order_relaxed);
  CaptureView();
  PrepareTests();
  FLazy = !recurse;
  if (FLazy) {
    // Room for every node the depth limit allows (levels 1 .. limit + 1),
    // at most 2^21 nodes; past that a node answers as one leaf.
    const int32_t levels = std::min(FMaxTreeDepth + 1, 21);
    AllocateFlat((size_t(1) << std::max(levels, 1)) - 1);
    FFlatUsed.store(1, std::memory_order_relaxed);
    FLeafNextSize = 1u << 14;
  }
  FRoot = NewNode(nullptr, 1);
  if (FLazy) {
    FRoot->FFlatIndex = 0;
    FFlatOwner[0] = FRoot;
  }
  // The root's objects with their boxes, made side by side.
  std::vector<std::unique_ptr<TKDMeshObject>> objects(FItems.size());
  ParallelFor(FItems.size(), FTestPlanes.size(), [&](size_t i) {
    if (FItems[i]->TriCount() == 0) return;
    objects[i] = std::make_unique<TKDMeshObject>(FItems[i].get());
    objects[i]->CalcDims();
  });
  for (auto& o : objects)
    if (o) FRoot->FItems.push_back(std::move(o));
  FRoot->CalcBounds();
  if (FLazy) SetFlatRect(0, FRoot);
  FRoot->SplitNode(recurse);
  if (!FLazy) Flatten();
}

void TKDTree::CaptureView() {
  FViewCaptured = true;
  TDesigner3D* ds = Designer();
  FHasView = ds && ds->Camera();
  if (!FHasView) return;
  FSortMatrix = ds->CurTransformMatrix();
  FScreenMatrix = ds->Camera()->WindowTransformMatrix();
  FScreenHeight = ds->Height();
}

void TKDTree::ScreenRect(const TVector3d& c, const TVector3d& h, TPoint& mn, TPoint& mx) const {
  mn = {};
  mx = {};
  TDesigner3D* ds = FViewCaptured ? nullptr : Designer();
  if (FViewCaptured ? !FHasView : !(ds && ds->Camera())) return;
  for (int i = 0; i < 8; ++i) {
    const TVector3d corner{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)};
    TPoint p;
    if (ds) {
      p = ds->ModelCoordToScreen(corner);
      p.Y = ds->Height() - p.Y;
    } else {
      // TDesigner3D::ModelCoordToScreen with the matrix of the build.
      double qx, qy;
      PerspectiveXY(corner, FScreenMatrix, qx, qy);
      p = {static_cast<int32_t>(std::nearbyint(qx)), static_cast<int32_t>(std::nearbyint(qy))};
      p.Y = FScreenHeight - p.Y;
    }
    if (i == 0) {
      mn = mx = p;
    } else {
      mn.X = std::min(mn.X, p.X);
      mn.Y = std::min(mn.Y, p.Y);
      mx.X = std::max(mx.X, p.X);
      mx.Y = std::max(mx.Y, p.Y);
    }
  }
}

void TKDTree::PrepareTests() {
  std::vector<size_t> base(FItems.size() + 1, 0);
  for (size_t m = 0; m < FItems.size(); ++m)
    base[m + 1] = base[m] + size_t(FItems[m]->TriCount());
  const size_t total = base.back();
  FTestPlanes.resize(total);
  FTestEdges.resize(total);
  FTestTris.resize(total);
  FSortKeys.clear();
  if (FHasView) FSortKeys.resize(total);
  ParallelFor(FItems.size(), total, [&](size_t m) {
    TMeshObject* mo = FItems[m].get();
    for (int32_t i = 0; i < mo->TriCount(); ++i) {
      const size_t n = base[m] + size_t(i);
      PRTriangle t = mo->GetTriangleAddr(i);
      t->TreeIndex = int32_t(n);
      FTestPlanes[n].Set(*t);
      FTestEdges[n].Set(*t);
      FTestTris[n] = t;
      if (FHasView) {
        double key = -Big;
        for (const TVector3d& v : t->V)
          key = std::max(key, PerspectiveZ(v, FSortMatrix));
        FSortKeys[n] = key;
      }
    }
  });
}

bool TKDTree::SortKey(PRTriangle tri, double& key) const {
  const size_t i = size_t(uint32_t(tri->TreeIndex));
  if (i >= FSortKeys.size() || FTestTris[i] != tri) return false;
  key = FSortKeys[i];
  return true;
}

namespace {

// Whether the segment 0 .. distance (with the slab test's slack) meets the
// box b (low corner, high corner); entry[k] is the side the ray enters
// through on axis k.
inline bool MeetsBox(const float b[6], const int32_t entry[3], const double pos[3], const double inv[3],
                     double distance) {
  double t0 = -SlabSlack, t1 = distance + SlabSlack;
  for (int k = 0; k < 3; ++k) {
    const int32_t e = entry[k], x = e < 3 ? e + 3 : e - 3;
    const double ta = (double(b[e]) - pos[k]) * inv[k];
    const double tb = (double(b[x]) - pos[k]) * inv[k];
    t0 = ta > t0 ? ta : t0;
    t1 = tb < t1 ? tb : t1;
  }
  return t0 <= t1 + SlabSlack;
}

constexpr uint32_t LeafKind = 3;
// The count of a node not decided yet (lazy trees).
constexpr uint32_t UndecidedCount = 0x3FFFFFFF;

uint64_t InnerWord(int32_t axis, float split, uint32_t pair) {
  uint32_t bits;
  std::memcpy(&bits, &split, sizeof bits);
  return (uint64_t(bits) << 32) | (uint64_t(pair) << 2) | uint32_t(axis);
}

uint64_t LeafWord(uint32_t first, uint32_t count) {
  return (uint64_t(first) << 32) | (uint64_t(count) << 2) | LeafKind;
}

constexpr uint64_t UndecidedWord = (uint64_t(UndecidedCount) << 2) | LeafKind;

} // namespace

void TKDTree::AllocateFlat(size_t capacity) {
  FFlatCapacity = capacity;
  // Each entry is written before any query can reach it; a lazy tree's
  // room for every possible node is only touched where it is used.
  FFlat = std::make_unique_for_overwrite<uint64_t[]>(capacity);
  FFlatRect = std::make_unique_for_overwrite<TFlatRect[]>(capacity);
  FLeafBox = std::make_unique_for_overwrite<TLeafBox[]>(capacity);
  if (FLazy) FFlatOwner = std::make_unique_for_overwrite<TKDNode*[]>(capacity);
}

uint32_t TKDTree::AllocLeaf(uint32_t count) {
  if (count == 0) return 0;
  if (FLeafChunks.empty() || FLeafChunkUsed + uint64_t(count) > FLeafChunkSize) {
    if (FLeafChunks.size() == size_t(MaxLeafChunks)) throw std::length_error("k-d tree leaf store is full");
    const uint32_t size = std::max(std::max(FLeafNextSize, 1u), count);
    // Every entry is written before a query can read it.
    FLeafChunks.push_back(std::make_unique_for_overwrite<uint32_t[]>(size));
    FLeafBase[FLeafChunks.size() - 1] = FLeafChunks.back().get();
    FLeafChunkSize = size;
    FLeafChunkUsed = 0;
    FLeafNextSize = std::min(FLeafNextSize * 2, 1u << LeafChunkBits);
  }
  const uint32_t address = (uint32_t(FLeafChunks.size() - 1) << LeafChunkBits) | FLeafChunkUsed;
  FLeafChunkUsed += count;
  return address;
}

uint32_t TKDTree::StoreLeaf(const std::vector<uint32_t>& ids) {
  const uint32_t count = uint32_t(ids.size());
  uint32_t address;
  if (FLazy) {
    std::lock_guard<std::mutex> lock(FUpdateLock);
    address = AllocLeaf(count);
  } else {
    address = AllocLeaf(count);
  }
  std::copy(ids.begin(), ids.end(), FLeafBase[address >> LeafChunkBits] + (address & ((1u << LeafChunkBits) - 1)));
  return address;
}

void TKDTree::SetFlatRect(uint32_t index, const TKDNode* node) {
  FFlatRect[index] = {node->FScrExtentMin.X, node->FScrExtentMin.Y, node->FScrExtentMax.X, node->FScrExtentMax.Y};
}

void TKDTree::SetLeafBox(uint32_t index, const TKDNode* node) {
  TLeafBox& box = FLeafBox[index];
  for (int k = 0; k < 3; ++k) {
    const double lo = node->FPos[k] - node->FSize[k], hi = node->FPos[k] + node->FSize[k];
    float l = float(lo), h = float(hi);
    if (double(l) > lo) l = std::nextafter(l, -HUGE_VALF);
    if (double(h) < hi) h = std::nextafter(h, HUGE_VALF);
    box.B[k] = l;
    box.B[k + 3] = h;
  }
}

void TKDTree::Flatten() {
  const size_t nodes = FRoot->FSubtreeNodes;
  const uint64_t refs = FRoot->FSubtreeRefs;
  AllocateFlat(nodes);
  FLeafNextSize = uint32_t(std::min<uint64_t>(std::max<uint64_t>(refs, 1), uint64_t(1) << LeafChunkBits));
  if (refs > (uint64_t(1) << LeafChunkBits)) {
    // More entries than one chunk holds: the leaves take their room one by
    // one in depth-first order.
    FFlatUsed.store(1, std::memory_order_relaxed);
    Emit(FRoot, 0);
    return;
  }
  // Every leaf's entries lie at their depth-first place in one chunk, and
  // every node's place follows from the counts of its left sibling's
  // subtree: the subtrees below the top are copied side by side.
  AllocLeaf(uint32_t(refs));
  const size_t grain = std::max<size_t>(nodes / (size_t(FBuildThreads) * 8), 1024);
  std::vector<TEmitTask> tasks;
  EmitAt({FRoot, 0, 1, 0}, grain, &tasks);
  ParallelFor(tasks.size(), nodes + size_t(refs), [&](size_t i) { EmitAt(tasks[i], grain, nullptr); });
  FFlatUsed.store(uint32_t(nodes), std::memory_order_relaxed);
}

void TKDTree::EmitAt(const TEmitTask& at, size_t grain, std::vector<TEmitTask>* tasks) {
  TKDNode* node = at.Node;
  if (tasks && node->FSubtreeNodes <= grain) {
    tasks->push_back(at);
    return;
  }
  node->FFlatIndex = int32_t(at.Index);
  SetFlatRect(at.Index, node);
  if (node->FSplit) {
    StoreFlat(at.Index, InnerWord(node->FSplitAxis, node->FSplitPos, at.Pair), std::memory_order_relaxed);
    // The left subtree's nodes below its root take the pairs after the
    // children's own.
    const uint32_t rightPair = at.Pair + 1 + node->ChildL->FSubtreeNodes;
    EmitAt({node->ChildL, at.Pair, at.Pair + 2, at.Leaf}, grain, tasks);
    EmitAt({node->ChildR, at.Pair + 1, rightPair, at.Leaf + node->ChildL->FSubtreeRefs}, grain, tasks);
    return;
  }
  SetLeafBox(at.Index, node);
  const std::vector<uint32_t>& ids = node->FLeafIds;
  const uint32_t first = ids.empty() ? 0 : uint32_t(at.Leaf);
  std::copy(ids.begin(), ids.end(), FLeafBase[0] + first);
  StoreFlat(at.Index, LeafWord(first, uint32_t(ids.size())), std::memory_order_relaxed);
}

void TKDTree::Emit(TKDNode* node, uint32_t index) {
  node->FFlatIndex = int32_t(index);
  SetFlatRect(index, node);
  if (node->FSplit) {
    const uint32_t pair = FFlatUsed.load(std::memory_order_relaxed);
    FFlatUsed.store(pair + 2, std::memory_order_relaxed);
    StoreFlat(index, InnerWord(node->FSplitAxis, node->FSplitPos, pair), std::memory_order_relaxed);
    Emit(node->ChildL, pair);
    Emit(node->ChildR, pair + 1);
    return;
  }
  SetLeafBox(index, node);
  StoreFlat(index, LeafWord(StoreLeaf(node->FLeafIds), uint32_t(node->FLeafIds.size())), std::memory_order_relaxed);
}

void TKDTree::Publish(TKDNode* node) {
  const uint32_t index = uint32_t(node->FFlatIndex);
  std::vector<uint32_t> ids;
  if (node->FSplit) {
    const uint32_t pair = FFlatUsed.fetch_add(2, std::memory_order_relaxed);
    if (size_t(pair) + 2 <= FFlatCapacity) {
      TKDNode* children[2] = {node->ChildL, node->ChildR};
      for (uint32_t i = 0; i < 2; ++i) {
        children[i]->FFlatIndex = int32_t(pair + i);
        FFlatOwner[pair + i] = children[i];
        SetFlatRect(pair + i, children[i]);
        StoreFlat(pair + i, UndecidedWord, std::memory_order_relaxed);
      }
      StoreFlat(index, InnerWord(node->FSplitAxis, node->FSplitPos, pair), std::memory_order_release);
      return;
    }
    // No room for the children: the node answers as one leaf of what they
    // hold.
    for (TKDNode* child : {node->ChildL, node->ChildR})
      for (const auto& m : child->FItems)
        for (PRTriangle t : m->Items())
          ids.push_back(uint32_t(t->TreeIndex));
  } else {
    ids = node->FLeafIds;
  }
  SetLeafBox(index, node);
  StoreFlat(index, LeafWord(StoreLeaf(ids), uint32_t(ids.size())), std::memory_order_release);
}

int32_t TKDTree::FlatNodeCount() const {
  return int32_t(std::min<size_t>(FFlatUsed.load(std::memory_order_relaxed), FFlatCapacity));
}

bool TKDTree::FlatNode(int32_t index, TFlatNodeInfo& info) const {
  if (index < 0 || index >= FlatNodeCount()) return false;
  const uint64_t w = LoadFlat(size_t(index));
  const uint32_t low = uint32_t(w);
  info = {};
  info.Kind = int32_t(low & 3);
  if (info.Kind != int32_t(LeafKind)) {
    const uint32_t bits = uint32_t(w >> 32);
    std::memcpy(&info.SplitPos, &bits, sizeof bits);
    info.Left = int32_t(low >> 2);
    info.Right = info.Left + 1;
    return true;
  }
  const uint32_t count = low >> 2;
  if (count == UndecidedCount) return false;
  const uint32_t first = uint32_t(w >> 32);
  const uint32_t* ids = FLeafBase[first >> LeafChunkBits] + (first & ((1u << LeafChunkBits) - 1));
  for (uint32_t i = 0; i < count; ++i)
    info.Triangles.push_back(FTestTris[ids[i]]);
  return true;
}

namespace {

// The unit roundoff of singles.
constexpr double SingleRoundoff = 1.0 / (1 << 24);

// A single at or below x, and one at or above it: x moved away by more
// than the rounding to singles can bring back.
inline float SingleDown(double x) {
  return float(x - std::fabs(x) * 1e-6 - 1e-30);
}

inline float SingleUp(double x) {
  return float(x + std::fabs(x) * 1e-6 + 1e-30);
}

} // namespace

template <bool Lazy>
bool TKDTree::ShadowWalk(const double pos[3], const double dir[3], const double inv[3], double distance, double tmin,
                         double tmax, PRTriangle& hit) {
  // Past this the walk's sums could leave the range of singles.
  constexpr double Range = 1e30;
  float p[3], iv[3], err[3], widen[3];
  bool fits = true;
  for (int k = 0; k < 3; ++k) {
    // Every split position and leaf box lies within the root's box (grown
    // a little level by level, and rounded outwards to singles).
    const double reach = (std::fabs(FRoot->FPos[k]) + FRoot->FSize[k]) * (1 + 1e-6) + 1;
    const double ai = std::fabs(inv[k]);
    // The largest crossing (split or box side minus start, over the
    // direction) the walk can compute on this axis.
    const double span = ai * (reach + std::fabs(pos[k]));
    // A component of 0 (or next to it) leaves no reciprocal in singles.
    fits = fits && std::fabs(dir[k]) >= 1e-20 && span < Range;
    p[k] = float(pos[k]);
    iv[k] = float(inv[k]);
    // Rounding the start, the difference, the reciprocal, the product and
    // the margin's sum to singles moves a crossing by less than 6 unit
    // roundoffs of span; the margin takes 16 (and a little more, so that
    // its own rounding to singles cannot make it smaller).
    const double e = 16.001 * SingleRoundoff * span;
    // A leaf box's side takes the slack of MeetsBox as well.
    err[k] = float(e + SlabSlack * 1.001);
    // A child's box reaches ChildGrowth past the split, and the walk in
    // doubles has its slack on top.
    widen[k] = float(e + (TKDNode::ChildGrowth * ai + SlabSlack) * 1.001);
  }
  if (!fits) return false;
  // The leaf boxes' stretch of the segment, as MeetsBox takes it.
  constexpr float boxFrom = float(-SlabSlack * 1.001);
  const float boxTo = SingleUp(distance + 2 * SlabSlack);
#if defined(__SSE2__)
  // The leaf box test on the three axes at once: lane 3 (start and
  // reciprocal 0, a margin beyond every crossing) leaves the bounds alone.
  const __m128 p4 = _mm_set_ps(0, p[2], p[1], p[0]), iv4 = _mm_set_ps(0, iv[2], iv[1], iv[0]);
  const __m128 err4 = _mm_set_ps(FLT_MAX, err[2], err[1], err[0]);
  const __m128 from4 = _mm_set_ss(boxFrom), to4 = _mm_set_ss(boxTo);
  const auto meetsLeafBox = [&](const float* b) {
    // (low x, low y, low z, high x) and (high x, high y, high z, low z).
    const __m128 lo = _mm_loadu_ps(b), hiRaw = _mm_loadu_ps(b + 2);
    const __m128 hi = _mm_shuffle_ps(hiRaw, hiRaw, _MM_SHUFFLE(0, 3, 2, 1));
    const __m128 ta = _mm_mul_ps(_mm_sub_ps(lo, p4), iv4), tb = _mm_mul_ps(_mm_sub_ps(hi, p4), iv4);
    // The crossing of the side the ray enters through is the smaller one.
    __m128 from = _mm_sub_ps(_mm_min_ps(ta, tb), err4), to = _mm_add_ps(_mm_max_ps(ta, tb), err4);
    from = _mm_max_ps(from, _mm_shuffle_ps(from, from, _MM_SHUFFLE(1, 0, 3, 2)));
    to = _mm_min_ps(to, _mm_shuffle_ps(to, to, _MM_SHUFFLE(1, 0, 3, 2)));
    from = _mm_max_ss(_mm_max_ss(from, _mm_shuffle_ps(from, from, _MM_SHUFFLE(2, 3, 0, 1))), from4);
    to = _mm_min_ss(_mm_min_ss(to, _mm_shuffle_ps(to, to, _MM_SHUFFLE(2, 3, 0, 1))), to4);
    return _mm_comile_ss(from, to) != 0;
  };
#else
  const uint32_t back[3] = {inv[0] > 0 ? 0u : 1u, inv[1] > 0 ? 0u : 1u, inv[2] > 0 ? 0u : 1u};
  const uint32_t entry[3] = {back[0] * 3, 1 + back[1] * 3, 2 + back[2] * 3};
  const uint32_t exit[3] = {3 - back[0] * 3, 4 - back[1] * 3, 5 - back[2] * 3};
  const auto meetsLeafBox = [&](const float* b) {
    float from = boxFrom, to = boxTo;
    for (int k = 0; k < 3; ++k) {
      const float ta = (b[entry[k]] - p[k]) * iv[k] - err[k];
      const float tb = (b[exit[k]] - p[k]) * iv[k] + err[k];
      from = ta > from ? ta : from;
      to = tb < to ? tb : to;
    }
    return from <= to;
  };
#endif

  struct TPending {
    uint32_t Node;
    float TMin, TMax;
  } stack[MaxMaxTreeDepth + 4];
  int32_t depth = 0;
  float t0 = SingleDown(tmin), t1 = SingleUp(tmax);
  uint32_t node = 0;
  constexpr uint32_t OffsetMask = (1u << LeafChunkBits) - 1;
  const TKDTrianglePlane* planes = FTestPlanes.data();
  const TKDTriangleEdges* edges = FTestEdges.data();
  for (;;) {
    uint64_t w = LoadFlat(node);
    if (Lazy && uint32_t(w) == uint32_t(UndecidedWord)) {
      FFlatOwner[node]->IsSplit();
      w = LoadFlat(node);
    }
    const uint32_t low = uint32_t(w);
    const uint32_t kind = low & 3;
    if (kind != LeafKind) {
      float split;
      const uint32_t bits = uint32_t(w >> 32);
      std::memcpy(&split, &bits, sizeof split);
      const uint32_t pair = low >> 2;
      const float at = (split - p[kind]) * iv[kind];
      const float nearEnd = at + widen[kind], farStart = at - widen[kind];
      // The near child by the direction's sign, as a branch: a choice by
      // arithmetic would hold up the next node's load.
      uint32_t nearNode = pair, farNode = pair + 1;
      if (iv[kind] < 0) std::swap(nearNode, farNode);
      const bool visitNear = t0 <= nearEnd;
      const bool visitFar = farStart <= t1;
      if (visitNear) {
        if (visitFar) stack[depth++] = {farNode, farStart > t0 ? farStart : t0, t1};
        node = nearNode;
        t1 = nearEnd < t1 ? nearEnd : t1;
        continue;
      }
      if (visitFar) {
        node = farNode;
        t0 = farStart > t0 ? farStart : t0;
        continue;
      }
    } else if (const uint32_t count = low >> 2; count) {
      if (meetsLeafBox(FLeafBox[node].B)) {
        const uint32_t first = uint32_t(w >> 32);
        const uint32_t* ids = FLeafBase[first >> LeafChunkBits] + (first & OffsetMask);
        for (uint32_t i = 0; i < count; ++i)
          if (IntersectTriangle(planes[ids[i]], edges[ids[i]], pos, dir, true, distance)) {
            hit = FTestTris[ids[i]];
            return true;
          }
      }
    }
    if (depth == 0) {
      hit = nullptr;
      return true;
    }
    const TPending& q = stack[--depth];
    node = q.Node;
    t0 = q.TMin;
    t1 = q.TMax;
  }
}

namespace {

// The triangles that last ended a thread's shadow rays, one for each of a
// few far ends (the lights): a shadow ray first tests the one of its far
// end, which neighbouring rays to the same light often meet again. A hit
// there is as good an answer as the walk's (any hit will do); the entries
// of another tree or build are never read.
struct TOccluderCache {
  static constexpr int32_t Slots = 4;
  static constexpr uint32_t None = UINT32_MAX;
  // The build the entries belong to (TKDTree::FNodeEpoch).
  uint64_t Epoch = 0;
  // Entries in use, from the first; the one a new far end takes next.
  int32_t Count = 0;
  int32_t Next = 0;
  double End[Slots][3] = {};
  // The triangle's place in the tree, None before a hit.
  uint32_t Tri[Slots] = {};
};

thread_local TOccluderCache GOccluders;

} // namespace

PRTriangle TKDTree::RayCastIntersect(TRCRayInfo& ray) {
  if (!FRoot || !FFlat) return nullptr;
  const double pos[3] = {ray.Pos.x, ray.Pos.y, ray.Pos.z};
  const double dir[3] = {ray.Dir.x, ray.Dir.y, ray.Dir.z};
  double inv[3];
#if defined(__SSE2__)
  {
    // x and y in one division; a component of 0 takes 1e300 with its sign.
    const __m128d d = _mm_loadu_pd(dir);
    const __m128d q = _mm_div_pd(_mm_set1_pd(1), d);
    const __m128d zero = _mm_cmpeq_pd(d, _mm_setzero_pd());
    const __m128d sign = _mm_and_pd(d, _mm_set1_pd(-0.0));
    const __m128d big = _mm_or_pd(_mm_set1_pd(1e300), sign);
    _mm_storeu_pd(inv, _mm_or_pd(_mm_and_pd(zero, big), _mm_andnot_pd(zero, q)));
    inv[2] = dir[2] != 0 ? 1 / dir[2] : std::copysign(1e300, dir[2]);
  }
#else
  for (int k = 0; k < 3; ++k)
    inv[k] = dir[k] != 0 ? 1 / dir[k] : std::copysign(1e300, dir[k]);
#endif
  const double half = ray.Distance / 2;
  ray.HalfDist = half;
  ray.AbsDir = {std::fabs(dir[0]), std::fabs(dir[1]), std::fabs(dir[2])};
  ray.InvDir = {inv[0], inv[1], inv[2]};
  ray.Mid = {pos[0] + dir[0] * half, pos[1] + dir[1] * half, pos[2] + dir[2] * half};
  const bool shadow = ray.TestShadowOnly;
  const bool viewer = ray.FromViewer;
  const int32_t xs = ray.XScreen, ys = ray.YScreen;
  double distance = ray.Distance;

  // A shadow ray's entry in the thread's occluder cache, looked up before
  // the test of the root's box (a triangle the segment meets lies in it).
  uint32_t* occluder = nullptr;
  if (shadow && !viewer) {
    TOccluderCache& cache = GOccluders;
    if (cache.Epoch != FNodeEpoch) {
      cache = {};
      cache.Epoch = FNodeEpoch;
    }
    const double end[3] = {pos[0] + dir[0] * distance, pos[1] + dir[1] * distance, pos[2] + dir[2] * distance};
    // Far ends within this of each other share an entry.
    const double tolerance = 1e-3 * (1 + std::fabs(end[0]) + std::fabs(end[1]) + std::fabs(end[2]));
    int32_t slot = -1;
    for (int32_t i = 0; i < cache.Count && slot < 0; ++i)
      if (std::fabs(cache.End[i][0] - end[0]) <= tolerance && std::fabs(cache.End[i][1] - end[1]) <= tolerance &&
          std::fabs(cache.End[i][2] - end[2]) <= tolerance)
        slot = i;
    if (slot < 0) {
      slot = cache.Next;
      cache.Next = (cache.Next + 1) % TOccluderCache::Slots;
      cache.Count = std::max(cache.Count, slot + 1);
      cache.Tri[slot] = TOccluderCache::None;
      for (int k = 0; k < 3; ++k)
        cache.End[slot][k] = end[k];
    } else if (const uint32_t last = cache.Tri[slot];
               last < FTestPlanes.size() && TestTriangle(last, pos, dir, true, distance)) {
      return FTestTris[last];
    }
    occluder = &cache.Tri[slot];
  }

  // The stretch of the segment inside the root's box, widened like the
  // children's boxes so that rounding never drops a triangle on a face.
  double tmin = -SlabSlack, tmax = distance + SlabSlack;
  {
    const TVector3d& c = FRoot->FPos;
    const TVector3d& h = FRoot->FSize;
    const double lo[3] = {c.x - h.x - TKDNode::ChildGrowth, c.y - h.y - TKDNode::ChildGrowth,
                          c.z - h.z - TKDNode::ChildGrowth};
    const double hi[3] = {c.x + h.x + TKDNode::ChildGrowth, c.y + h.y + TKDNode::ChildGrowth,
                          c.z + h.z + TKDNode::ChildGrowth};
    for (int k = 0; k < 3; ++k) {
      double t1 = (lo[k] - pos[k]) * inv[k];
      double t2 = (hi[k] - pos[k]) * inv[k];
      if (t1 > t2) std::swap(t1, t2);
      tmin = t1 > tmin ? t1 : tmin;
      tmax = t2 < tmax ? t2 : tmax;
    }
    if (!(tmin <= tmax + SlabSlack)) return nullptr;
  }

  if (occluder) {
    PRTriangle hit;
    if (FLazy ? ShadowWalk<true>(pos, dir, inv, distance, tmin, tmax, hit)
              : ShadowWalk<false>(pos, dir, inv, distance, tmin, tmax, hit)) {
      if (hit) *occluder = uint32_t(hit->TreeIndex);
      return hit;
    }
  }

  // Where the ray enters a box on each axis: the low side when it goes up.
  const int32_t entry[3] = {inv[0] >= 0 ? 0 : 3, inv[1] >= 0 ? 1 : 4, inv[2] >= 0 ? 2 : 5};
  // ChildGrowth along the ray on each axis (signed like the direction).
  const double growth[3] = {TKDNode::ChildGrowth * inv[0], TKDNode::ChildGrowth * inv[1],
                            TKDNode::ChildGrowth * inv[2]};
  // The far children still to visit with the ray's stretch in them; one per
  // level at most.
  struct TPending {
    uint32_t Node;
    double TMin, TMax;
  } stack[MaxMaxTreeDepth + 4];
  int32_t depth = 0;
  int32_t best = -1;
  uint32_t node = 0;
  constexpr uint32_t OffsetMask = (1u << LeafChunkBits) - 1;
  for (;;) {
    uint64_t w = LoadFlat(node);
    if (uint32_t(w) == uint32_t(UndecidedWord)) {
      FFlatOwner[node]->IsSplit();
      w = LoadFlat(node);
    }
    // Eye rays skip nodes whose screen rectangle leaves their pixel out.
    const TFlatRect* r = &FFlatRect[node];
    if (!viewer || node == 0 || (xs >= r->X0 && xs <= r->X1 && ys >= r->Y0 && ys <= r->Y1)) {
      const uint32_t low = uint32_t(w);
      const uint32_t kind = low & 3;
      if (kind != LeafKind) {
        float split;
        const uint32_t bits = uint32_t(w >> 32);
        std::memcpy(&split, &bits, sizeof split);
        const uint32_t pair = low >> 2;
        // Each child's box reaches ChildGrowth past the split.
        const double at = (double(split) - pos[kind]) * inv[kind];
        const double below = at - growth[kind], above = at + growth[kind];
        uint32_t nearNode, farNode;
        double nearEnd, farStart;
        if (inv[kind] > 0) {
          nearNode = pair;
          nearEnd = above;
          farNode = pair + 1;
          farStart = below;
        } else {
          nearNode = pair + 1;
          nearEnd = below;
          farNode = pair;
          farStart = above;
        }
        const bool visitNear = tmin <= nearEnd + SlabSlack;
        const bool visitFar = farStart <= tmax + SlabSlack;
        if (visitNear) {
          if (visitFar) stack[depth++] = {farNode, farStart > tmin ? farStart : tmin, tmax};
          node = nearNode;
          tmax = nearEnd < tmax ? nearEnd : tmax;
          continue;
        }
        if (visitFar) {
          node = farNode;
          tmin = farStart > tmin ? farStart : tmin;
          continue;
        }
      } else if (const uint32_t count = low >> 2; count && MeetsBox(FLeafBox[node].B, entry, pos, inv, distance)) {
        const uint32_t first = uint32_t(w >> 32);
        const uint32_t* ids = FLeafBase[first >> LeafChunkBits] + (first & OffsetMask);
        const TKDTrianglePlane* planes = FTestPlanes.data();
        const TKDTriangleEdges* edges = FTestEdges.data();
        for (uint32_t i = 0; i < count; ++i)
          if (IntersectTriangle(planes[ids[i]], edges[ids[i]], pos, dir, shadow, distance)) {
            best = int32_t(ids[i]);
            // A shadow ray ends at its first hit anywhere.
            if (shadow) {
              if (occluder) *occluder = ids[i];
              return FTestTris[size_t(best)];
            }
          }
      }
    }
    // The next pending far child that starts before the nearest hit.
    for (;;) {
      if (depth == 0) {
        if (best < 0) return nullptr;
        ray.Distance = distance;
        ray.HalfDist = distance / 2;
        ray.Mid = ray.Pos + ray.Dir * ray.HalfDist;
        return FTestTris[size_t(best)];
      }
      const TPending& p = stack[--depth];
      if (p.TMin <= distance + SlabSlack) {
        node = p.Node;
        tmin = p.TMin;
        tmax = p.TMax < distance ? p.TMax : distance;
        break;
      }
    }
  }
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
