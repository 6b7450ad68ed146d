// CSG: operands, the operator and the model node TCSGOperation.
#include "kernel/CSG_Operations.h"
#include "kernel/CSG_Operations.Weld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "base/Localization.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel3D.Edges.h"

namespace orv {

namespace {

// The tolerance of the running operation (0.001 at furniture scale).
inline double Eps() {
  return CSGTolerance();
}
// Squared length below which two corners make a triangle degenerate (1e-7
// at furniture scale).
inline double DegenerateSqrDistance() {
  const double s = Eps() / GeomEpsilon;
  return 1e-7 * s * s;
}
// The probe offsets of the classification and of the collision test.
inline double ProbeOffset() {
  return Eps();
}
inline double CollisionProbeOffset() {
  return 5 * Eps();
}

TCSGTreeViewer& TreeViewer() {
  static TCSGTreeViewer viewer;
  return viewer;
}

bool IsDegenerate(const TCSG3DTriangle& t) {
  const double limit = DegenerateSqrDistance();
  return VectorSqrDistance(t.Vertex1, t.Vertex2) < limit || VectorSqrDistance(t.Vertex2, t.Vertex3) < limit ||
         VectorSqrDistance(t.Vertex3, t.Vertex1) < limit;
}

TVector3d Centroid(const TCSG3DTriangle& t) {
  return (t.Vertex1 + t.Vertex2 + t.Vertex3) * (1.0 / 3);
}

void Reverse(TCSG3DTriangle& t) {
  t.SwapVertices();
  t.Normal = -t.Normal;
  t.Normal1 = -t.Normal1;
  t.Normal2 = -t.Normal2;
  t.Normal3 = -t.Normal3;
}

// Removes the triangles whose flag is set, keeping the order of the rest.
void Compact(std::vector<std::unique_ptr<TCSG3DTriangle>>& list, const std::vector<char>& removed) {
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (!removed[i]) list[out++] = std::move(list[i]);
  list.resize(out);
}

bool TreeEmpty(const TCSGKDTree* tree) {
  return !tree || tree->TriCount() == 0;
}

// ---------------------------------------------------------------------------
// Closing the seams
//
// Each side is cut by the other's unsplit triangles, so a point where the
// curve crosses an inner side of one side's pieces is a vertex of that side
// only: the other side's edge along the curve passes it (a T-junction). The
// kept triangles of both sides are welded within the tolerance; every side
// without an opposite side is split where a vertex of another open side lies
// within the tolerance of it, at that vertex's foot on the side, so that the surface keeps
// its shape and becomes closed.

struct TSeamCloser : csg::TPointWelder {
  TSeamCloser() : csg::TPointWelder(Eps()) {}
};

struct TSeamTriangle {
  TCSG3DTriangle* Tri;
  TCSGOperand* Operand;
  uint8_t OpenMask; // bit s: side s (12, 23, 31) has no opposite side
};

TVector3d& Corner(TCSG3DTriangle& t, int32_t i) {
  return i == 0 ? t.Vertex1 : (i == 1 ? t.Vertex2 : t.Vertex3);
}
TVector3d& CornerNormal(TCSG3DTriangle& t, int32_t i) {
  return i == 0 ? t.Normal1 : (i == 1 ? t.Normal2 : t.Normal3);
}
TVector2f& CornerTex(TCSG3DTriangle& t, int32_t i) {
  return i == 0 ? t.TexCoord1 : (i == 1 ? t.TexCoord2 : t.TexCoord3);
}
bool& SideFlag(TCSG3DTriangle& t, int32_t s) {
  return s == 0 ? t.Edge12 : (s == 1 ? t.Edge23 : t.Edge31);
}

// True when every side of the triangles has an opposite side with the very
// same corners (the usual case: both sides of a seam share its points), so
// that there is nothing to close.
bool ExactlyClosed(TCSGOperand& A, TCSGOperand& B) {
  struct THash {
    size_t operator()(const TVector3d& p) const {
      uint64_t h = 1469598103934665603ull;
      for (double c : {p.x, p.y, p.z}) {
        uint64_t bits;
        std::memcpy(&bits, &c, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
        h ^= h >> 29;
      }
      return static_cast<size_t>(h);
    }
  };
  struct TEqual {
    bool operator()(const TVector3d& a, const TVector3d& b) const { return a.x == b.x && a.y == b.y && a.z == b.z; }
  };
  const size_t n = static_cast<size_t>(A.TriCount() + B.TriCount());
  std::unordered_map<TVector3d, int32_t, THash, TEqual> ids;
  ids.reserve(n);
  std::vector<uint64_t> sides;
  sides.reserve(n * 3);
  for (TCSGOperand* op : {&A, &B})
    for (int32_t i = 0; i < op->TriCount(); ++i) {
      const TCSG3DTriangle& t = *op->GetTriangle(i);
      int32_t v[3];
      int32_t k = 0;
      for (const TVector3d* p : {&t.Vertex1, &t.Vertex2, &t.Vertex3})
        v[k++] = ids.try_emplace(*p, static_cast<int32_t>(ids.size())).first->second;
      for (int32_t s = 0; s < 3; ++s)
        sides.push_back((static_cast<uint64_t>(static_cast<uint32_t>(v[s])) << 32) |
                        static_cast<uint32_t>(v[(s + 1) % 3]));
    }
  std::sort(sides.begin(), sides.end());
  for (size_t i = 0; i < sides.size(); ++i) {
    if (i + 1 < sides.size() && sides[i + 1] == sides[i]) return false;
    const uint64_t back = (sides[i] << 32) | (sides[i] >> 32);
    if (!std::binary_search(sides.begin(), sides.end(), back)) return false;
  }
  return true;
}

// True when the triangles of both operands, welded within the tolerance,
// use every side once in each direction (triangles the weld collapses left
// out): a closed, consistently oriented surface. With Snap, a surface that
// is closed so is made closed exactly: every corner moves to the point it
// was welded to (less than the tolerance away) and the collapsed triangles
// go, so that its sides meet with the very same corners and any later weld
// of a smaller tolerance finds it closed too.
// (The exact test is left out then: the seam closing has just made it.)
bool WeldedClosed(TCSGOperand& A, TCSGOperand& B, bool Snap = false) {
  if (!Snap && ExactlyClosed(A, B)) return true;
  csg::TPointWelder welder(Eps());
  std::vector<uint64_t> sides;
  sides.reserve(static_cast<size_t>(A.TriCount() + B.TriCount()) * 3);
  std::vector<int32_t> ids;
  ids.reserve(static_cast<size_t>(A.TriCount() + B.TriCount()) * 3);
  for (TCSGOperand* op : {&A, &B})
    for (int32_t i = 0; i < op->TriCount(); ++i) {
      const TCSG3DTriangle& t = *op->GetTriangle(i);
      const int32_t v[3] = {welder.Weld(t.Vertex1), welder.Weld(t.Vertex2), welder.Weld(t.Vertex3)};
      ids.insert(ids.end(), v, v + 3);
      if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) continue;
      for (int32_t k = 0; k < 3; ++k)
        sides.push_back((static_cast<uint64_t>(static_cast<uint32_t>(v[k])) << 32) |
                        static_cast<uint32_t>(v[(k + 1) % 3]));
    }
  std::sort(sides.begin(), sides.end());
  for (size_t i = 0; i < sides.size(); ++i) {
    if (i + 1 < sides.size() && sides[i + 1] == sides[i]) return false;
    const uint64_t back = (sides[i] << 32) | (sides[i] >> 32);
    if (!std::binary_search(sides.begin(), sides.end(), back)) return false;
  }
  if (!Snap) return true;
  size_t k = 0;
  for (TCSGOperand* op : {&A, &B}) {
    auto& list = op->Triangles();
    std::vector<char> removed(list.size(), 0);
    for (size_t i = 0; i < list.size(); ++i, k += 3) {
      const int32_t* v = &ids[k];
      if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) {
        removed[i] = 1;
        continue;
      }
      TCSG3DTriangle& t = *list[i];
      t.Vertex1 = welder.Points[static_cast<size_t>(v[0])];
      t.Vertex2 = welder.Points[static_cast<size_t>(v[1])];
      t.Vertex3 = welder.Points[static_cast<size_t>(v[2])];
      t.CalcSize();
    }
    Compact(list, removed);
  }
  return true;
}

// Returns true when there was nothing to close (ExactlyClosed).
bool CloseSeams(TCSGOperand& A, TCSGOperand& B) {
  if (ExactlyClosed(A, B)) return true;
  TSeamCloser welder;
  std::vector<TSeamTriangle> all;
  all.reserve(static_cast<size_t>(A.TriCount() + B.TriCount()));
  for (TCSGOperand* op : {&A, &B})
    for (int32_t i = 0; i < op->TriCount(); ++i)
      all.push_back({op->GetTriangle(i), op, 0});
  std::vector<int32_t> ids(all.size() * 3);
  for (size_t i = 0; i < all.size(); ++i)
    for (int32_t c = 0; c < 3; ++c)
      ids[i * 3 + static_cast<size_t>(c)] = welder.Weld(Corner(*all[i].Tri, c));
  const auto edgeKey = [](int32_t a, int32_t b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
  };
  std::unordered_set<uint64_t> edges;
  edges.reserve(all.size() * 3);
  for (size_t i = 0; i < all.size(); ++i)
    for (int32_t s = 0; s < 3; ++s) {
      const int32_t a = ids[i * 3 + static_cast<size_t>(s)], b = ids[i * 3 + static_cast<size_t>((s + 1) % 3)];
      if (a != b) edges.insert(edgeKey(a, b));
    }
  std::vector<TSeamTriangle> queue;
  std::vector<char> isOpen(welder.Points.size(), 0);
  for (size_t i = 0; i < all.size(); ++i) {
    uint8_t mask = 0;
    for (int32_t s = 0; s < 3; ++s) {
      const int32_t a = ids[i * 3 + static_cast<size_t>(s)], b = ids[i * 3 + static_cast<size_t>((s + 1) % 3)];
      if (a == b || edges.count(edgeKey(b, a))) continue;
      mask = static_cast<uint8_t>(mask | (1u << s));
      isOpen[static_cast<size_t>(a)] = isOpen[static_cast<size_t>(b)] = 1;
    }
    if (mask) queue.push_back({all[i].Tri, all[i].Operand, mask});
  }
  if (queue.empty()) return false;
  // The vertices of open sides, sorted on each axis.
  std::vector<int32_t> sorted[3];
  for (size_t v = 0; v < isOpen.size(); ++v)
    if (isOpen[v])
      for (auto& list : sorted)
        list.push_back(static_cast<int32_t>(v));
  for (int32_t axis = 0; axis < 3; ++axis)
    std::sort(sorted[axis].begin(), sorted[axis].end(), [&](int32_t l, int32_t r) {
      return welder.Points[static_cast<size_t>(l)][axis] < welder.Points[static_cast<size_t>(r)][axis];
    });
  const double eps = Eps();
  // The open vertices lying inside a side, ordered from a to b.
  const auto pointsOnSide = [&](const TVector3d& a, const TVector3d& b, std::vector<std::pair<double, int32_t>>& out) {
    out.clear();
    const auto& lists = sorted;
    // The axis with the fewest candidates in the side's range.
    using TIter = std::vector<int32_t>::const_iterator;
    TIter first{}, last{};
    int32_t axis = -1;
    for (int32_t ax = 0; ax < 3; ++ax) {
      const double lo = std::min(a[ax], b[ax]) - eps, hi = std::max(a[ax], b[ax]) + eps;
      const auto& list = lists[ax];
      const TIter f = std::lower_bound(list.begin(), list.end(), lo, [&](int32_t v, double x) {
        return welder.Points[static_cast<size_t>(v)][ax] < x;
      });
      const TIter l = std::upper_bound(
          f, list.end(), hi, [&](double x, int32_t v) { return x < welder.Points[static_cast<size_t>(v)][ax]; });
      if (axis < 0 || l - f < last - first) {
        axis = ax;
        first = f;
        last = l;
      }
      if (first == last) return;
    }
    const TVector3d d = b - a;
    const double len2 = d * d;
    for (TIter it = first; it != last; ++it) {
      const TVector3d& p = welder.Points[static_cast<size_t>(*it)];
      if (VectorSqrDistance(p, a) < eps * eps || VectorSqrDistance(p, b) < eps * eps) continue;
      if (DistanceToSegment(p, a, b) < eps) out.push_back({((p - a) * d) / len2, *it});
    }
    std::sort(out.begin(), out.end());
  };
  std::vector<std::pair<double, int32_t>> points;
  while (!queue.empty()) {
    TSeamTriangle item = queue.back();
    queue.pop_back();
    for (int32_t s = 0; s < 3; ++s) {
      if (!(item.OpenMask & (1u << s))) continue;
      TCSG3DTriangle& t = *item.Tri;
      const int32_t ia = s, ib = (s + 1) % 3, ic = (s + 2) % 3;
      pointsOnSide(Corner(t, ia), Corner(t, ib), points);
      if (points.empty()) continue;
      // A fan from the opposite corner over the chain a, p1..pk, b.
      TCSG3DTriangle src(t.Owner);
      src.AssignCSG(t);
      const bool sideFlag = SideFlag(src, s), nextFlag = SideFlag(src, ib), prevFlag = SideFlag(src, ic);
      const size_t k = points.size();
      std::vector<TCSG3DTriangle*> fan;
      fan.push_back(&t);
      for (size_t j = 0; j < k; ++j)
        fan.push_back(item.Operand->AppendCopy(src));
      for (size_t j = 0; j <= k; ++j) {
        TCSG3DTriangle& f = *fan[j];
        const auto place = [&](int32_t corner, size_t chain) {
          if (chain == 0) {
            Corner(f, corner) = Corner(src, ia);
            CornerNormal(f, corner) = CornerNormal(src, ia);
            CornerTex(f, corner) = CornerTex(src, ia);
          } else if (chain == k + 1) {
            Corner(f, corner) = Corner(src, ib);
            CornerNormal(f, corner) = CornerNormal(src, ib);
            CornerTex(f, corner) = CornerTex(src, ib);
          } else {
            // On the side itself, so that the surface does not change.
            const TVector3d p = ClosestPointOnSegment(welder.Points[static_cast<size_t>(points[chain - 1].second)],
                                                      Corner(src, ia), Corner(src, ib));
            Corner(f, corner) = p;
            src.InterpolateNormalAndTexture(p, CornerNormal(f, corner), CornerTex(f, corner));
          }
        };
        place(0, j);
        place(1, j + 1);
        f.Vertex3 = Corner(src, ic);
        f.Normal3 = CornerNormal(src, ic);
        f.TexCoord3 = CornerTex(src, ic);
        f.Edge12 = sideFlag;
        f.Edge23 = j == k ? nextFlag : false;
        f.Edge31 = j == 0 ? prevFlag : false;
        f.CalcSize();
      }
      // The other open sides of the triangle went to the first piece (side
      // 31) and to the last (side 23), in their own corner order.
      const bool prevOpen = item.OpenMask & (1u << ic), nextOpen = item.OpenMask & (1u << ib);
      if (prevOpen) queue.push_back({fan[0], item.Operand, static_cast<uint8_t>(1u << 2)});
      if (nextOpen) queue.push_back({fan[k], item.Operand, static_cast<uint8_t>(1u << 1)});
      break;
    }
  }
  return false;
}

} // namespace

void SetCSGTreeViewer(TCSGTreeViewer Viewer) {
  TreeViewer() = std::move(Viewer);
}

// ---------------------------------------------------------------------------
// TCSGOperand

TCSGOperand::~TCSGOperand() {
  Clear();
  if (FFreeKDTree) delete FKDTree;
}

TCSG3DTriangle* TCSGOperand::AppendCopy(const TCSG3DTriangle& Src) {
  auto t = std::make_unique<TCSG3DTriangle>(Src.Owner);
  t->AssignCSG(Src);
  FList.push_back(std::move(t));
  return FList.back().get();
}

TCSG3DTriangle* TCSGOperand::Add(const T3DTriangle& T) {
  auto t = std::make_unique<TCSG3DTriangle>(T.Owner);
  t->Assign(T);
  if (FTransformToGCS)
    if (TTriMesh* mesh = T.Mesh()) t->Transform(mesh->GlobalMatrix(), true);
  t->CalcNormal();
  t->CalcSize();
  FList.push_back(std::move(t));
  return FList.back().get();
}

void TCSGOperand::AddMesh(TTriMesh* Mesh) {
  if (!Mesh) return;
  const TMatrix4 mt = Mesh->GlobalMatrix();
  FList.reserve(FList.size() + static_cast<size_t>(Mesh->TriCount()));
  for (int32_t l = 0; l < Mesh->TriListsCount(); ++l) {
    TTriangleList* list = Mesh->TriLists(l);
    for (int32_t i = 0; i < list->Count(); ++i) {
      const T3DTriangle* src = list->Triangles(i);
      auto t = std::make_unique<TCSG3DTriangle>(list);
      t->Assign(*src);
      if (FTransformToGCS) t->Transform(mt, true);
      t->CalcNormal();
      t->CalcSize();
      FList.push_back(std::move(t));
    }
    FMeshList.push_back(list);
  }
}

void TCSGOperand::AddObject(TObject3D* Obj) {
  if (!Obj) return;
  FObjectList.Add(Obj);
  if (Obj->ClassType()->InheritsFrom(&TSolidBody::ClassInfo)) {
    AddMesh(static_cast<TTriMesh*>(Obj));
  } else if (Obj->List()) {
    const auto* list = static_cast<const T3DObjectList*>(Obj);
    for (TObject3D* child : list->ObjList())
      AddObject(child);
  }
}

void TCSGOperand::Delete(int32_t Index) {
  FList.erase(FList.begin() + Index);
}

void TCSGOperand::Assign(const TCSGOperand& Source) {
  Clear();
  FList.reserve(Source.FList.size());
  for (const auto& t : Source.FList)
    AppendCopy(*t);
  FMeshList = Source.FMeshList;
  for (TObject3D* obj : Source.FObjectList)
    FObjectList.Add(obj);
  FTransformToGCS = Source.FTransformToGCS;
}

void TCSGOperand::Clear() {
  FList.clear();
  FMeshList.clear();
  FObjectList.Clear();
}

void TCSGOperand::ClearTriangles() {
  FList.clear();
}

void TCSGOperand::RestoreTriangles(const TCSGOperand& Source) {
  FList.clear();
  FList.reserve(Source.FList.size());
  for (const auto& t : Source.FList)
    AppendCopy(*t);
}

bool TCSGOperand::CalcSize(TVector3d& Min, TVector3d& Max) const {
  if (FList.empty()) return false;
  Min = FList.front()->Vertex1;
  Max = Min;
  for (const auto& t : FList)
    for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3}) {
      Min = VectorMin(Min, *v);
      Max = VectorMax(Max, *v);
    }
  return true;
}

void TCSGOperand::CreateKDTree() {
  if (FFreeKDTree) delete FKDTree;
  FKDTree = new TCSGKDTree(*this);
  FFreeKDTree = true;
}

void TCSGOperand::SetKDTree(TCSGKDTree* Tree) {
  if (FFreeKDTree) delete FKDTree;
  FKDTree = Tree;
  FFreeKDTree = false;
}

void TCSGOperand::ApplyResult() {
  if (FResultMesh) {
    TTriangleList* list = TTriangleList::Create(FResultMesh, FResultMesh->Material());
    const TMatrix4 inv = FTransformToGCS ? AffineMatrixInvert(FResultMesh->GlobalMatrix()) : IdentityMatrix;
    list->SetCapacity(static_cast<int32_t>(FList.size()));
    for (const auto& t : FList) {
      T3DTriangle* dst = list->Add();
      dst->Assign(*t);
      if (FTransformToGCS) dst->Transform(inv, true);
    }
    FResultMesh->SizeChanged();
    return;
  }
  for (TTriangleList* list : FMeshList)
    list->Clear();
  TTriangleList* previous = nullptr;
  TMatrix4 inv = IdentityMatrix;
  for (const auto& t : FList) {
    TTriangleList* target = t->Owner;
    if (!target) continue;
    if (target != previous && FTransformToGCS)
      inv = target->Owner() ? AffineMatrixInvert(target->Owner()->GlobalMatrix()) : IdentityMatrix;
    previous = target;
    T3DTriangle* dst = target->Add();
    dst->Assign(*t);
    if (FTransformToGCS) dst->Transform(inv, true);
  }
  for (TObject3D* obj : FObjectList)
    obj->SizeChanged();
  // Meshes added without their object get the notice too, so that their
  // gabarit follows the new triangles.
  TTriMesh* last = nullptr;
  for (TTriangleList* list : FMeshList) {
    TTriMesh* mesh = list->Owner();
    if (!mesh || mesh == last || FObjectList.Contains(mesh)) continue;
    last = mesh;
    mesh->SizeChanged();
  }
}

void TCSGOperand::CutEdges(TCSGKDTree& KDTree) {
  const double eps = Eps();
  TCSGTestRay ray;
  for (TObject3D* obj : FObjectList) {
    if (obj->EdgesCount() == 0) continue;
    T3DEdgeList* edges = obj->Edges();
    int32_t i = 0;
    while (i < edges->Count()) {
      T3DEdge* e = edges->Edges(i);
      const auto vertex = [&](int32_t j) { return FTransformToGCS ? e->GVertices(j) : e->Vertices(j); };
      const int32_t n = e->Count();
      if (n > 1) {
        for (int32_t j = 0; j + 1 < n; ++j) {
          const TVector3d vj = vertex(j);
          const TVector3d d = vertex(j + 1) - vj;
          const double len = d.Length();
          if (len < eps) continue;
          // The nearest crossing with eps < t < len − eps (eps: the
          // tolerance): the ray starts eps along the segment.
          const TVector3d dir = d / len;
          ray.Pos = vj + dir * eps;
          ray.Dir = dir;
          ray.SetRandom();
          double dist = len - 2 * eps;
          if (!(dist > 0) || !KDTree.FindIntersectDistance(ray, dist)) continue;
          TVector3d p = vj + dir * (dist + eps);
          if (FTransformToGCS) p = obj->GlobalToObject(p);
          std::unique_ptr<T3DEdge> clone = e->Clone(obj);
          clone->SetCount(0);
          clone->AddVertex(p);
          for (int32_t k = j + 1; k < n; ++k)
            clone->AddVertex(e->Vertices(k));
          e->SetCount(j + 2);
          e->SetVertices(j + 1, p);
          edges->Add(std::move(clone));
          break;
        }
      }
      if (e->Count() >= 1) {
        const TVector3d tp = e->Count() == 1 ? vertex(0) : VectorMidPoint(vertex(0), vertex(1));
        // An edge on the other surface (within the tolerance) stays; only
        // then does it matter on which side of that surface it lies.
        if (KDTree.ClosestDistance(tp, eps) >= eps && !KDTree.IsPointInside(tp)) {
          edges->Delete(i);
          continue;
        }
      }
      ++i;
    }
  }
}

void TCSGOperand::ClearEdges() {
  for (TObject3D* obj : FObjectList)
    obj->ClearBindings();
}

TCSGTreeItem TCSGOperand::BuildTree() const {
  TCSGTreeItem root;
  if (FKDTree) FKDTree->AddToTree(root);
  return root;
}

void TCSGOperand::ShowTree() const {
  if (TreeViewer()) TreeViewer()(BuildTree());
}

// ---------------------------------------------------------------------------
// TCSGOperator

namespace {

// The unsplit copies of both operands with their indexes, lent to the
// operands for the length of one operation.
class TOperandCopies {
public:
  TOperandCopies(TCSGOperand& a, TCSGOperand& b) : FA(a), FB(b) {
    FCopyA.Assign(a);
    FCopyA.CreateKDTree();
    a.SetKDTree(FCopyA.KDTree());
    FCopyB.Assign(b);
    FCopyB.CreateKDTree();
    b.SetKDTree(FCopyB.KDTree());
  }
  ~TOperandCopies() {
    FA.SetKDTree(nullptr);
    FB.SetKDTree(nullptr);
    FA.Clear();
    FB.Clear();
  }
  TCSGOperand& CopyA() { return FCopyA; }
  TCSGOperand& CopyB() { return FCopyB; }
  bool Overlap() const {
    const TCSGKDTree* ta = FCopyA.KDTree();
    const TCSGKDTree* tb = FCopyB.KDTree();
    if (TreeEmpty(ta) || TreeEmpty(tb)) return false;
    return GabaritsIntersect(ta->GMin(), ta->GMax(), tb->GMin(), tb->GMax());
  }

private:
  TCSGOperand& FA;
  TCSGOperand& FB;
  TCSGOperand FCopyA, FCopyB;
};

enum TCSGSide { csFirst, csSecond };

// The regions of an operand's triangles: triangles meeting along a side
// that is no edge (the cut curve always is one), with the very same
// corners, lie on the same side of the other body. Returns the region of
// each triangle.
std::vector<int32_t> Regions(const std::vector<std::unique_ptr<TCSG3DTriangle>>& list) {
  struct THash {
    size_t operator()(const std::pair<TVector3d, TVector3d>& e) const {
      uint64_t h = 1469598103934665603ull;
      for (double c : {e.first.x, e.first.y, e.first.z, e.second.x, e.second.y, e.second.z}) {
        uint64_t bits;
        std::memcpy(&bits, &c, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
        h ^= h >> 29;
      }
      return static_cast<size_t>(h);
    }
  };
  struct TEqual {
    static bool Same(const TVector3d& a, const TVector3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    bool operator()(const std::pair<TVector3d, TVector3d>& a, const std::pair<TVector3d, TVector3d>& b) const {
      return Same(a.first, b.first) && Same(a.second, b.second);
    }
  };
  std::vector<int32_t> parent(list.size());
  for (size_t i = 0; i < list.size(); ++i)
    parent[i] = static_cast<int32_t>(i);
  const std::function<int32_t(int32_t)> find = [&](int32_t x) {
    while (parent[static_cast<size_t>(x)] != x) {
      parent[static_cast<size_t>(x)] = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
      x = parent[static_cast<size_t>(x)];
    }
    return x;
  };
  std::unordered_map<std::pair<TVector3d, TVector3d>, int32_t, THash, TEqual> open;
  open.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    TCSG3DTriangle& t = *list[i];
    for (int32_t side = 0; side < 3; ++side) {
      if (SideFlag(t, side)) continue;
      const TVector3d& a = Corner(t, side);
      const TVector3d& b = Corner(t, (side + 1) % 3);
      auto it = open.find({b, a});
      if (it != open.end()) {
        const int32_t ra = find(static_cast<int32_t>(i)), rb = find(it->second);
        if (ra != rb) parent[static_cast<size_t>(ra)] = rb;
        open.erase(it);
      } else {
        open.emplace(std::make_pair(a, b), static_cast<int32_t>(i));
      }
    }
  }
  for (size_t i = 0; i < list.size(); ++i)
    parent[i] = find(static_cast<int32_t>(i));
  return parent;
}

// Keeps or drops (or reverses) every triangle of the operand by the table of
// the operation, against the index of the other side's copy. Each region is
// decided once, by its largest triangle.
void Classify(TCSGOperand& op, TCSGKDTree& other, TCSGFunction func, TCSGSide side) {
  enum TDecision : char { dKeep, dRemove, dReverse };
  auto& list = op.Triangles();
  const auto decide = [&](const TCSG3DTriangle& t) {
    const TVector3d c = Centroid(t);
    // A piece cut off close to the other surface (a corner of a mesh just
    // beyond a face of the other body, or the small face closing it) has
    // its centroid nearer that surface than the probe offset: the probes
    // stay within half that distance, so that they do not cross it. Pieces
    // lying on the other surface (faces touching face to face, within a
    // hundredth of the tolerance) keep the full offset.
    double offset = ProbeOffset();
    const double d = other.ClosestDistance(c, offset);
    if (d >= 0.01 * offset && d < offset) offset = d / 2;
    const auto behind = [&] { return other.IsPointInside(c - t.Normal * offset); };
    const auto front = [&] { return other.IsPointInside(c + t.Normal * offset); };
    if (side == csFirst) {
      switch (func) {
      case csgfSubstraction: return behind() ? dRemove : dKeep;
      case csgfUnion: return front() ? dRemove : dKeep;
      case csgfIntersection: return !behind() ? dRemove : dKeep;
      default: return dKeep;
      }
    }
    switch (func) {
    case csgfSubstraction: return behind() && front() ? dReverse : dRemove;
    case csgfUnion: return behind() || front() ? dRemove : dKeep;
    case csgfIntersection: return !(front() && behind()) ? dRemove : dKeep;
    default: return dKeep;
    }
  };
  const std::vector<int32_t> region = Regions(list);
  // The largest triangle of each region.
  std::vector<int32_t> best(list.size(), -1);
  std::vector<double> area(list.size(), 0);
  for (size_t i = 0; i < list.size(); ++i) {
    const TCSG3DTriangle& t = *list[i];
    if (IsDegenerate(t)) continue;
    area[i] = TriangleArea(t.Vertex1, t.Vertex2, t.Vertex3);
    const auto r = static_cast<size_t>(region[i]);
    if (best[r] < 0 || area[i] > area[static_cast<size_t>(best[r])]) best[r] = static_cast<int32_t>(i);
  }
  std::vector<char> decision(list.size(), dRemove);
  for (size_t r = list.size(); r-- > 0;)
    if (best[r] >= 0) decision[r] = decide(*list[static_cast<size_t>(best[r])]);
  std::vector<char> removed(list.size(), 0);
  for (size_t i = 0; i < list.size(); ++i) {
    TCSG3DTriangle& t = *list[i];
    const char d = IsDegenerate(t) ? static_cast<char>(dRemove) : decision[static_cast<size_t>(region[i])];
    if (d == dReverse) Reverse(t);
    removed[i] = d == dRemove;
  }
  Compact(list, removed);
}

} // namespace

namespace {
thread_local int64_t ApplyCalls = 0;
thread_local int64_t ApplyWithEdgesCalls = 0;
} // namespace

int64_t TCSGOperator::ApplyCount() {
  return ApplyCalls;
}

int64_t TCSGOperator::ApplyWithEdgesCount() {
  return ApplyWithEdgesCalls;
}

namespace {

// The tolerances of the attempts of one operation, as shares of the
// operation's own.
constexpr double RetryTolerances[] = {1, 1.0 / 64, 1.0 / 4096};

// The tolerance of an operation on the two operands: from the largest side
// of their common box.

double OperationTolerance(const TCSGOperand& A, const TCSGOperand& B) {
  TVector3d mn, mx, bmn, bmx;
  const bool a = A.CalcSize(mn, mx);
  if (B.CalcSize(bmn, bmx)) {
    mn = a ? VectorMin(mn, bmn) : bmn;
    mx = a ? VectorMax(mx, bmx) : bmx;
  } else if (!a) {
    return GeomEpsilon;
  }
  const TVector3d size = mx - mn;
  return CSGToleranceForExtent(std::max({size.x, size.y, size.z}));
}

} // namespace

void TCSGOperator::CheckResultClosed() const {
  if (!FResultClosed) throw ECSGResultNotClosed(TranslateStr(ECSGResultNotClosed::Message));
}

int32_t TCSGOperator::Apply() {
  ++ApplyCalls;
  if (FProcessEdges) ++ApplyWithEdgesCalls;
  TCSGOperand& A = FOperand1;
  TCSGOperand& B = FOperand2;
  const TCSGToleranceScope tolerance(OperationTolerance(A, B));
  TOperandCopies copies(A, B);
  if (!copies.Overlap()) {
    if (FCSGFunction == csgfSubstraction || FCSGFunction == csgfIntersection) {
      B.ClearTriangles();
      if (FProcessEdges) B.ClearEdges();
      B.ApplyResult();
    }
    if (FCSGFunction == csgfIntersection) {
      A.ClearTriangles();
      if (FProcessEdges) A.ClearEdges();
      A.ApplyResult();
    }
    FResultClosed = WeldedClosed(A, B);
  } else {
    // A cut that leaves the surface open comes from features of the two
    // sides lying within the tolerance of each other without meeting (an
    // edge of one passing an edge of the other, a vertex just off a face),
    // which the tests decide differently for neighbouring triangles. The
    // operation is then done again from the unsplit copies with finer
    // tolerances, at which those features lie clearly apart; coincidences
    // of the design (faces on faces, ends on faces) are exact to rounding
    // and stay coincident at every one of them.
    for (size_t attempt = 0; attempt < std::size(RetryTolerances); ++attempt) {
      const TCSGToleranceScope finer(tolerance.Value() * RetryTolerances[attempt]);
      if (attempt > 0) {
        A.RestoreTriangles(copies.CopyA());
        B.RestoreTriangles(copies.CopyB());
      }
      SplitOperandsAlongCurve(A, copies.CopyA(), B, copies.CopyB());
      Classify(A, *copies.CopyB().KDTree(), FCSGFunction, csFirst);
      Classify(B, *copies.CopyA().KDTree(), FCSGFunction, csSecond);
      FResultClosed = CloseSeams(A, B) || WeldedClosed(A, B, true);
      if (FResultClosed) break;
    }
    if (FProcessEdges) {
      TCSGKDTree tree(A, &B);
      A.CutEdges(tree);
      B.CutEdges(tree);
    }
    A.ApplyResult();
    B.ApplyResult();
  }
  return A.TriCount() + B.TriCount();
}

bool TCSGOperator::Intersect(double AllowedPenetrationDepth) {
  TCSGOperand& A = FOperand1;
  TCSGOperand& B = FOperand2;
  const TCSGToleranceScope tolerance(OperationTolerance(A, B));
  TOperandCopies copies(A, B);
  if (!copies.Overlap()) return false;
  SplitByOperand(A, copies.CopyB());
  SplitByOperand(B, copies.CopyA());
  TCSGKDTree& tb = *copies.CopyB().KDTree();
  TCSGKDTree& ta = *copies.CopyA().KDTree();
  {
    auto& list = A.Triangles();
    std::vector<char> removed(list.size(), 0);
    for (size_t i = list.size(); i-- > 0;) {
      const TCSG3DTriangle& t = *list[i];
      removed[i] = IsDegenerate(t) || !tb.IsPointInside(Centroid(t) - t.Normal * CollisionProbeOffset());
    }
    Compact(list, removed);
  }
  {
    auto& list = B.Triangles();
    std::vector<char> removed(list.size(), 0);
    for (size_t i = list.size(); i-- > 0;) {
      const TCSG3DTriangle& t = *list[i];
      const TVector3d c = Centroid(t);
      removed[i] = IsDegenerate(t) || !ta.IsPointInside(c + t.Normal * CollisionProbeOffset()) ||
                   !ta.IsPointInside(c - t.Normal * CollisionProbeOffset());
    }
    Compact(list, removed);
  }
  TVector3d mn, mx;
  if (!A.CalcSize(mn, mx)) return false;
  TVector3d bmn, bmx;
  if (B.CalcSize(bmn, bmx)) {
    mn = VectorMin(mn, bmn);
    mx = VectorMax(mx, bmx);
  }
  const TVector3d size = mx - mn;
  return size.x > AllowedPenetrationDepth && size.y > AllowedPenetrationDepth && size.z > AllowedPenetrationDepth;
}

bool TCSGOperator::IsBodiesIntersect(TTriMesh* Body1, TTriMesh* Body2, double AllowedPenetrationDepth) {
  TCSGOperator op;
  op.Operand1().AddMesh(Body1);
  op.Operand2().AddMesh(Body2);
  return op.Intersect(AllowedPenetrationDepth);
}

// ---------------------------------------------------------------------------
// TCSGOperation

const TObject3DClass TCSGOperation::ClassInfo{"TCSGOperation", &T3DObjectList::ClassInfo,
                                              &TObject3DClass::New<TCSGOperation>};

TCSGOperation::TCSGOperation(const TObject3DInit& init) : T3DObjectList(init) {
  FObjFlags.Include(o3fStruct);
}

namespace {

bool GlobalBox(const TObject3D* obj, TVector3d& mn, TVector3d& mx) {
  return obj->CalculateGabarits(mn, mx, obj->GlobalMatrix());
}

// True when the two tools share some volume: their boxes overlap and part
// of the surface of one lies inside the other. Tools whose boxes merely
// overlap (two drills side by side) can go in one round, so that the thin
// triangles the first of them leaves on the base are not cut again.
bool ToolsOverlap(TObject3D* a, TObject3D* b, bool swapped = false) {
  TCSGOperator op;
  op.Operand1().AddObject(a);
  op.Operand2().AddObject(b);
  // Without a triangle of either meeting the other's box the surfaces do not
  // meet and neither body lies within the other (its triangles would lie in
  // the other's box).
  const auto meetsBox = [](const TCSGOperand& o, const TCSGOperand& other) {
    TVector3d mn, mx;
    if (!other.CalcSize(mn, mx)) return false;
    for (int32_t i = 0; i < o.TriCount(); ++i) {
      const TCSG3DTriangle& t = *o.GetTriangle(i);
      if (GabaritsIntersect(t.GMin, t.GMax, mn, mx)) return true;
    }
    return false;
  };
  if (!meetsBox(op.Operand1(), op.Operand2()) && !meetsBox(op.Operand2(), op.Operand1())) return false;
  // Any piece of the first surface inside the second counts (Intersect
  // finds none where the first side keeps no piece: a body wholly around
  // the other), then the other way round.
  return op.Intersect(-1) || (!swapped && ToolsOverlap(b, a, true));
}

// Splits the tools into rounds of tools that do not overlap each other, in
// their order.
std::vector<std::vector<TObject3D*>> ToolRounds(const std::vector<TObject3D*>& tools) {
  struct TBox {
    TVector3d Min, Max;
    bool Valid;
  };
  std::vector<TBox> boxes;
  boxes.reserve(tools.size());
  for (TObject3D* t : tools) {
    TBox b{};
    b.Valid = GlobalBox(t, b.Min, b.Max);
    boxes.push_back(b);
  }
  std::vector<std::vector<TObject3D*>> rounds;
  std::vector<size_t> rest(tools.size());
  for (size_t i = 0; i < rest.size(); ++i)
    rest[i] = i;
  while (!rest.empty()) {
    std::vector<size_t> round, later;
    for (size_t i : rest) {
      bool clash = false;
      for (size_t j : round)
        if (boxes[i].Valid && boxes[j].Valid &&
            GabaritsIntersect(boxes[i].Min, boxes[i].Max, boxes[j].Min, boxes[j].Max) &&
            ToolsOverlap(tools[i], tools[j])) {
          clash = true;
          break;
        }
      (clash ? later : round).push_back(i);
    }
    rounds.emplace_back();
    for (size_t i : round)
      rounds.back().push_back(tools[i]);
    rest = std::move(later);
  }
  return rounds;
}

} // namespace

void TCSGOperation::Build() {
  T3DObjectList::Build();
  FResultClosed = true;
  if (Count() < 2) return;
  TUpdateBracket bracket(this);
  std::vector<TObject3D*> tools;
  for (int32_t i = 1; i < Count(); ++i)
    tools.push_back(Objects(i));
  const std::vector<std::vector<TObject3D*>> rounds = ToolRounds(tools);
  FResultClosed = true;
  const auto run = [&](TCSGFunction func, const std::vector<TObject3D*>& first, const std::vector<TObject3D*>& second) {
    TCSGOperator op;
    op.SetCSGFunction(func);
    op.SetProcessEdges(true);
    for (TObject3D* obj : first)
      op.Operand1().AddObject(obj);
    for (TObject3D* obj : second)
      op.Operand2().AddObject(obj);
    op.Apply();
    FResultClosed = FResultClosed && op.ResultClosed();
  };
  // Overlapping tools are united first, round by round, into one closed
  // surface; the base then meets all of them in one operation, so that
  // each of its cut triangles is triangulated once with the cuts of every
  // tool (the base minus, with or times the union of the tools).
  std::vector<TObject3D*> united = rounds[0];
  for (size_t r = 1; r < rounds.size(); ++r) {
    run(csgfUnion, united, rounds[r]);
    united.insert(united.end(), rounds[r].begin(), rounds[r].end());
  }
  run(FCSGFunction, {Objects(0)}, united);
  // The cuts split flat faces into pieces whose shared sides are no edges.
  const std::function<void(TObject3D*)> clearFlat = [&clearFlat](TObject3D* obj) {
    if (obj->IsMesh()) obj->AsMesh()->ClearFlatEdgeFlags();
    if (T3DObjectList* list = obj->List() ? obj->AsList() : nullptr)
      for (int32_t i = 0; i < list->Count(); ++i)
        clearFlat(list->Objects(i));
  };
  for (int32_t i = 0; i < Count(); ++i)
    clearFlat(Objects(i));
  if (!FResultClosed && DebugLogActive()) WriteDebugLog(std::string(ECSGResultNotClosed::Message) + ": " + Name());
  bracket.Close();
}

std::string TCSGOperation::ResultFault() const {
  return FResultClosed ? std::string() : TranslateStr(ECSGResultNotClosed::Message);
}

void TCSGOperation::SaveToXml(TXmlNode node) const {
  T3DObjectList::SaveToXml(node);
  node.WriteInteger("CSGType", static_cast<int32_t>(FCSGFunction), 0);
}

void TCSGOperation::LoadFromXml(TXmlNode node) {
  T3DObjectList::LoadFromXml(node);
  FCSGFunction = static_cast<TCSGFunction>(static_cast<uint8_t>(node.ReadInteger("CSGType", 0)));
}

void TCSGOperation::SaveToXBS(TXBSNode* node) const {
  T3DObjectList::SaveToXBS(node);
  node->WriteInteger("CSGType", static_cast<int32_t>(FCSGFunction));
}

void TCSGOperation::LoadFromXBS(TXBSNode* node) {
  T3DObjectList::LoadFromXBS(node);
  FCSGFunction = static_cast<TCSGFunction>(static_cast<uint8_t>(node->ReadInteger("CSGType", 0)));
}

} // namespace orv
