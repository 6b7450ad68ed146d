/*
 * Finds how far a set of oriented boxes can travel before it meets another set, and moves the
 * selected objects by that much. CreateModel sorts the meshes into two trees; Move then asks
 * TestDirection for the nearest contact, which tries the recently hit pairs first and then
 * descends both trees down to box against box. One TCDIntersectInfo runs through the whole query,
 * and its Distance shrinks with the contacts found, so later tests reject more. During a move the
 * trees are shifted along with the travel, while the objects themselves follow once at the end. An
 * object changed in some other way needs Build on its tree before the next query.
 */
#include "quelvin/CollisionDetection3D.h"

#include <cmath>
#include <typeinfo>

#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.Model.h"

namespace orv::quelvin {

namespace {

// Below this a vector component, a travel or a distance counts as zero.
constexpr double Tol = 0.001;
// The widening of boxes against rounding.
constexpr double Tiny = 1e-10;
// The start value for minimum searches. A node without meshes keeps the inverted box Far..-Far,
// which the box test in Intersect rejects.
constexpr double Far = 1e25;

TCDStatistics& Stats() {
  static TCDStatistics stats;
  return stats;
}

bool NearlyZero(const TVector3d& v) {
  return std::fabs(v.x) < Tol && std::fabs(v.y) < Tol && std::fabs(v.z) < Tol;
}

// The global box swept along dir for distance.
void SweepBox(TVector3d& min, TVector3d& max, const TVector3d& dir, double distance) {
  // Only the leading side moves, since d carries the sign of dir: the range 0..10 with dir -1 and
  // distance 5 becomes -5..10.
  for (int i = 0; i < 3; ++i) {
    const double d = dir[i] * distance;
    if (dir[i] > 0)
      max[i] += d;
    else
      min[i] += d;
  }
}

TVector3d UnitAxis(int axis, double sign) {
  TVector3d v{0, 0, 0};
  v[axis] = sign;
  return v;
}

TVector3d GlobalNormal(const TVector3d& localNormal, const TMatrix4& global) {
  TVector3d n = VectorTransformDir(localNormal, global);
  const double len = VectorLength(n);
  return len > 0 ? n / len : n;
}

// One sweep of a box's points and edges against another box, in the
// latter's local coordinates.
class TBoxSweep {
public:
  TBoxSweep(TCDMesh3D* moving, TCDMesh3D* target, TCDMesh3D* dynMesh, TCDMesh3D* statMesh, const TVector3d& globalDir,
            TCDIntersectInfo& info)
      : FTarget(target), FDyn(dynMesh), FStat(statMesh), FInfo(info) {
    FToTarget = MatrixMultiply(target->InvGlobalMatrix(), moving->GlobalMatrix());
    // The direction is deliberately not normalized here, so t stays a global distance even under a
    // scaling matrix: at scale 2 a global unit step is 0.5 locally, and t = 10 covers 5 local
    // units, which are 10 global ones.
    FDir = VectorTransformDir(globalDir, target->InvGlobalMatrix());
    FMin = target->LocGMin();
    FMax = target->LocGMax();
    const TVector3d& a = moving->LocGMin();
    const TVector3d& b = moving->LocGMax();
    // The bits of i choose the maximum in x, y and z, so corner 5 is (max, min, max). The index
    // tables Faces and Edges depend on this numbering.
    for (int i = 0; i < 8; ++i)
      FCorners[size_t(i)] =
          VectorTransform(TVector3d{i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z}, FToTarget);
  }

  // Corners, then (after a border touch) the face centres and the edge
  // midpoints.
  void Points() {
    // PointTest does not count a hit on the rim of a face as a contact. When two equal boxes meet
    // squarely, the leading corners all land on the rim, and only the face centre shows that the
    // way is blocked.
    bool touched = false;
    for (const TVector3d& c : FCorners)
      touched |= PointTest(c);
    if (!touched) return;
    static constexpr int Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : Faces)
      PointTest((FCorners[size_t(f[0])] + FCorners[size_t(f[1])] + FCorners[size_t(f[2])] + FCorners[size_t(f[3])]) *
                0.25);
    for (const auto& e : Edges)
      PointTest(VectorMidPoint(FCorners[size_t(e[0])], FCorners[size_t(e[1])]));
  }

  void EdgesTest() {
    for (const auto& e : Edges)
      EdgeTest(FCorners[size_t(e[0])], FCorners[size_t(e[1])]);
  }

private:
  static constexpr int Edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                       {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

  // True for a border touch.
  bool PointTest(const TVector3d& p) {
    bool touched = false;
    for (int axis = 0; axis < 3; ++axis) {
      double t;
      double sign;
      // Only a face that the motion runs towards can be entered. The point must lie before it or
      // at most Tol beyond it, so a box already touching yields a travel near zero, possibly
      // slightly negative. With the face at 100, the point at 40 and a direction of 1, t is 60.
      if (FDir[axis] > Tol && p[axis] < FMin[axis] + Tol) {
        t = (FMin[axis] - p[axis]) / FDir[axis];
        sign = -1;
      } else if (FDir[axis] < -Tiny && p[axis] > FMax[axis] - Tol) {
        t = (FMax[axis] - p[axis]) / FDir[axis];
        sign = 1;
      } else {
        continue;
      }
      if (t >= FInfo.Distance) continue;
      const TVector3d q = p + FDir * t;
      bool inside = true;
      bool border = false;
      for (int j = 0; j < 3; ++j) {
        if (j == axis) continue;
        if (!(q[j] > FMin[j] - Tol && q[j] < FMax[j] + Tol)) inside = false;
        if (std::fabs(q[j] - FMin[j]) < Tol || std::fabs(q[j] - FMax[j]) < Tol) border = true;
      }
      if (!inside) continue;
      // A point that only grazes the rim does not stop the move; it is reported to Points, which
      // then probes further.
      if (border) {
        ++Stats().BorderTouches;
        touched = true;
        continue;
      }
      FInfo.SetIntersection(FDyn, FStat);
      // From here on only nearer contacts count, in this sweep and in those that follow with the
      // same info.
      FInfo.Distance = t;
      FInfo.IntersectNormal = GlobalNormal(UnitAxis(axis, sign), FTarget->GlobalMatrix());
      FInfo.IntersectPos = VectorTransform(q, FTarget->GlobalMatrix());
    }
    return touched;
  }

  void EdgeTest(const TVector3d& a0, const TVector3d& a1) {
    // 1. The swept range of the edge must overlap the box.
    TVector3d lo = VectorMin(a0, a1), hi = VectorMax(a0, a1);
    SweepBox(lo, hi, FDir, FInfo.Distance);
    for (int i = 0; i < 3; ++i)
      if (hi[i] < FMin[i] || lo[i] > FMax[i]) return;
    // 2. The plane swept by the edge.
    const TVector3d edge = a1 - a0;
    const double edgeLen = VectorLength(edge);
    if (edgeLen < Tol) return;
    const TVector3d ah = edge / edgeLen;
    TVector3d n = VectorCrossProduct(ah, FDir);
    const double nLen = VectorLength(n);
    if (nLen < Tiny) return; // the edge runs along the motion
    n = n / nLen;
    const double d = -(n * a0);
    const TVector3d cross = VectorCrossProduct(ah, FDir);
    const double cross2 = cross * cross;
    // 3. The edges of each face that the motion approaches.
    for (int axis = 0; axis < 3; ++axis) {
      if (std::fabs(FDir[axis]) <= Tiny) continue;
      // Motion towards plus meets the minimum face first, motion towards minus the maximum face.
      const double face = FDir[axis] > 0 ? FMin[axis] : FMax[axis];
      const int j = (axis + 1) % 3, k = (axis + 2) % 3;
      const double js[2] = {FMin[j], FMax[j]}, ks[2] = {FMin[k], FMax[k]};
      TVector3d corner[4];
      // Walks round the face as (min, min), (max, min), (max, max), (min, max) in j and k, so that
      // neighbouring corners, with the last joined to the first, form its four edges.
      for (int c = 0; c < 4; ++c) {
        corner[c][axis] = face;
        corner[c][j] = js[(c == 1 || c == 2) ? 1 : 0];
        corner[c][k] = ks[c >= 2 ? 1 : 0];
      }
      for (int c = 0; c < 4; ++c) {
        const TVector3d& e0 = corner[c];
        const TVector3d& e1 = corner[(c + 1) % 4];
        const double s0 = n * e0 + d, s1 = n * e1 + d;
        // The ends must lie clearly on opposite sides of the swept plane. This also keeps the
        // divisor s0 - s1 away from zero.
        if (!((s0 > Tol && s1 < -Tol) || (s0 < -Tol && s1 > Tol))) continue;
        const TVector3d x = e0 + (e1 - e0) * (s0 / (s0 - s1));
        const TVector3d w = x - a0;
        // Solves w = ah * s + FDir * u, where s is the place on the moving edge and u the travel.
        // With ah = (1,0,0), FDir = (0,0,1) and w = (3,0,5) this gives s = 3 and u = 5.
        const double s = (VectorCrossProduct(w, FDir) * cross) / cross2;
        const double u = (VectorCrossProduct(ah, w) * cross) / cross2;
        if (!(s > Tol && s < edgeLen - Tol && u > -Tol && u < FInfo.Distance - Tiny)) continue;
        FInfo.Distance = u;
        // Perpendicular to both edges, but its sign follows from their order, so it may point
        // along the motion as well as against it.
        FInfo.IntersectNormal = GlobalNormal(VectorNormalize(VectorCrossProduct(ah, e1 - e0)), FTarget->GlobalMatrix());
        FInfo.IntersectPos = VectorTransform(a0 + ah * s, FTarget->GlobalMatrix());
        FInfo.SetIntersection(FDyn, FStat);
      }
    }
  }

  TCDMesh3D* FTarget;
  TCDMesh3D* FDyn;
  TCDMesh3D* FStat;
  TCDIntersectInfo& FInfo;
  TMatrix4 FToTarget;
  TVector3d FDir;
  TVector3d FMin, FMax;
  std::array<TVector3d, 8> FCorners;
};

bool Excluded(const TObject3D* obj) {
  return typeid(*obj) == typeid(TFastener) || typeid(*obj) == typeid(TModelLimits);
}

TCDTreeViewer& TreeViewer() {
  static TCDTreeViewer viewer;
  return viewer;
}

} // namespace

void SetCollisionTreeViewer(TCDTreeViewer viewer) {
  TreeViewer() = std::move(viewer);
}

const TCDTreeViewer& CollisionTreeViewer() {
  return TreeViewer();
}

// ---- TCDMesh3D ----

TCDMesh3D::TCDMesh3D(TTriMesh* mesh) : FMesh(mesh) {
  UpdateCache();
}

void TCDMesh3D::UpdateCache() {
  FTriCount = FMesh->TriCount();
  FGlobalMatrix = FMesh->GlobalMatrix();
  FInvGlobalMatrix = AffineMatrixInvert(FGlobalMatrix);
  FLocGMin = FMesh->GMin();
  FLocGMax = FMesh->GMax();
  // The global box starts as a copy of the local one and is converted in place. The centre and
  // radius taken from it serve the cheap sphere test.
  FGMin = FLocGMin;
  FGMax = FLocGMax;
  TransformGabarits(FGMin, FGMax, FGlobalMatrix);
  FGCenter = VectorMidPoint(FGMin, FGMax);
  FGRad = VectorLength(FGMax - FGCenter);
}

void TCDMesh3D::Translate(const TVector3d& dir) {
  FGMin += dir;
  FGMax += dir;
  FGCenter += dir;
  FGlobalMatrix.M[3][0] += dir.x;
  FGlobalMatrix.M[3][1] += dir.y;
  FGlobalMatrix.M[3][2] += dir.z;
  // The right-hand factor acts first: a global point is moved back by dir and then goes through
  // the old inverse. This saves a new inversion at each step of a move.
  FInvGlobalMatrix = MatrixMultiply(FInvGlobalMatrix, CreateTranslationMatrix(-dir));
}

void TCDMesh3D::IntersectOBB(TCDMesh3D* mesh1, TCDMesh3D* mesh2, TCDIntersectInfo& info) {
  ++Stats().BoxTests;
  if (VectorLength(mesh1->FGCenter - mesh2->FGCenter) > mesh1->FGRad + mesh2->FGRad + info.Distance) return;
  TVector3d lo = mesh1->FGMin, hi = mesh1->FGMax;
  SweepBox(lo, hi, info.Dir, info.Distance);
  // Boxes that merely touch count as apart. A box whose underside is at y = 0 can therefore slide
  // sideways over a floor whose top is at y = 0.
  for (int i = 0; i < 3; ++i)
    if (mesh2->FGMin[i] + Tiny > hi[i] || mesh2->FGMax[i] - Tiny < lo[i]) return;
  TBoxSweep first(mesh1, mesh2, mesh1, mesh2, info.Dir, info);
  first.Points();
  first.EdgesTest();
  // The reverse view: the corners of mesh2 run against mesh1, which finds a corner of the target
  // hitting a face of the moving box. Normals found here point along the motion. Edge against edge
  // is symmetric and needs no second pass.
  TBoxSweep second(mesh2, mesh1, mesh1, mesh2, info.InvDir, info);
  second.Points();
}

// ---- TCDNode3D ----

TCDNode3D::TCDNode3D(TCDNode3D* owner) : FOwner(owner) {
  if (owner) {
    FTree = owner->FTree;
    FLevel = owner->FLevel + 1;
  }
}

TCDNode3D::~TCDNode3D() = default;

TCDMesh3D* TCDNode3D::AddMesh(TTriMesh* mesh) {
  auto wrapper = std::make_unique<TCDMesh3D>(mesh);
  TCDMesh3D* raw = wrapper.get();
  if (FTree) FTree->FOwnedMeshes.push_back(std::move(wrapper));
  FMeshList.push_back(raw);
  // Zero makes TraverseComplexity count again. Box and split are left alone, so UpdateBounds and
  // Split have to follow once the meshes are added.
  FTraverseComplexity = 0;
  return raw;
}

void TCDNode3D::UpdateBounds() {
  TVector3d lo{Far, Far, Far}, hi{-Far, -Far, -Far};
  for (const TCDMesh3D* m : FMeshList) {
    lo = VectorMin(lo, m->GMin());
    hi = VectorMax(hi, m->GMax());
  }
  if (!FOwner) {
    FGMin = lo - Tiny;
    FGMax = hi + Tiny;
  } else {
    // A mesh across the split plane belongs to both children, so its box is cut to the part the
    // parent assigned. With a split at 50, a mesh from 40 to 70 extends the left box only to 50
    // and the right one only down to 50.
    FGMin = VectorMax(lo, FGivenMin);
    FGMax = VectorMin(hi, FGivenMax);
  }
  FGPos = VectorMidPoint(FGMin, FGMax);
  FGSize = FGMax - FGPos;
  FGRad = VectorLength(FGSize);
}

void TCDNode3D::Split() {
  // Set before the early returns, so that a node which stays whole is not examined again at each
  // traversal.
  FTryToSplit = true;
  if (FLevel >= MaxLevel || MeshCount() <= MinSplitCount) return;
  double best = Far;
  static constexpr double Factors[3] = {0.5, 0.25, 0.75};
  for (double f : Factors)
    for (int axis = 0; axis < 3; ++axis) {
      const double lo = FGMin[axis], hi = FGMax[axis];
      const double pos = f * (lo + hi);
      if (!(pos > lo && pos < hi)) continue;
      int right = 0, left = 0, straddle = 0;
      for (const TCDMesh3D* m : FMeshList) {
        if (m->GMin()[axis] > pos)
          ++right;
        else if (m->GMax()[axis] >= pos)
          ++straddle;
        else
          ++left;
      }
      // Uneven halves cost, and straddling meshes cost more because both children get them. Of 10
      // meshes, 4 left, 5 right and 1 across give 1 + 1.2 = 2.2, below the limit of 8, so the node
      // splits; 10 across give 12 and it stays whole.
      const double cost = std::abs(right - left) + 1.2 * straddle;
      if (cost < best) {
        best = cost;
        FSplitAxis = axis;
        FSplitPos = pos;
      }
    }
  if (!(0.8 * MeshCount() > best)) return;
  FSplitted = true;
  FChildL = std::make_unique<TCDNode3D>(this);
  FChildR = std::make_unique<TCDNode3D>(this);
  for (TCDNode3D* child : {FChildL.get(), FChildR.get()}) {
    child->FGivenMin = FGMin;
    child->FGivenMax = FGMax;
  }
  FChildL->FGivenMax[FSplitAxis] = FSplitPos + Tiny;
  FChildR->FGivenMin[FSplitAxis] = FSplitPos - Tiny;
  for (TCDMesh3D* m : FMeshList) {
    if (m->GMin()[FSplitAxis] > FSplitPos) {
      FChildR->FMeshList.push_back(m);
    } else if (m->GMax()[FSplitAxis] >= FSplitPos) {
      FChildL->FMeshList.push_back(m);
      FChildR->FMeshList.push_back(m);
    } else {
      FChildL->FMeshList.push_back(m);
    }
  }
  FChildL->UpdateBounds();
  FChildR->UpdateBounds();
}

bool TCDNode3D::Splitted() {
  if (!FTryToSplit) Split();
  return FSplitted;
}

int32_t TCDNode3D::TraverseComplexity() {
  if (FTraverseComplexity == 0) FTraverseComplexity = MeshCount();
  return FTraverseComplexity;
}

void TCDNode3D::UpdateCache() {
  for (TCDMesh3D* m : FMeshList)
    m->UpdateCache();
}

void TCDNode3D::FreeChildren() {
  FChildL.reset();
  FChildR.reset();
  FSplitted = false;
  FTryToSplit = false;
}

void TCDNode3D::MoveBoxes(const TVector3d& dir) {
  FGMin += dir;
  FGMax += dir;
  FGPos += dir;
  FGivenMin += dir;
  FGivenMax += dir;
  if (FChildL) FChildL->MoveBoxes(dir);
  if (FChildR) FChildR->MoveBoxes(dir);
}

void TCDNode3D::Translate(const TVector3d& dir) {
  MoveBoxes(dir);
  // The root's list holds the meshes of the whole tree and the children share the same wrappers,
  // so moving them at other levels too would shift them more than once.
  if (!FOwner)
    for (TCDMesh3D* m : FMeshList)
      m->Translate(dir);
}

void TCDNode3D::Intersect(TCDNode3D* node1, TCDNode3D* node2, TCDIntersectInfo& info) {
  ++Stats().NodeTests;
  if (VectorLength(node1->FGPos - node2->FGPos) > node1->FGRad + node2->FGRad + info.Distance) return;
  TVector3d lo = node1->FGMin, hi = node1->FGMax;
  SweepBox(lo, hi, info.Dir, info.Distance);
  for (int i = 0; i < 3; ++i)
    if (lo[i] > node2->FGMax[i] || hi[i] < node2->FGMin[i]) return;
  // The child at the front of the motion goes first: an early contact shortens info.Distance and
  // lets the other child be rejected sooner. For the static node the order is reversed, since the
  // near side is met first.
  const auto descend1 = [&] {
    const bool rightFirst = info.Dir[node1->FSplitAxis] > 0;
    TCDNode3D* a = rightFirst ? node1->FChildR.get() : node1->FChildL.get();
    TCDNode3D* b = rightFirst ? node1->FChildL.get() : node1->FChildR.get();
    Intersect(a, node2, info);
    Intersect(b, node2, info);
  };
  const auto descend2 = [&] {
    const bool leftFirst = info.Dir[node2->FSplitAxis] > 0;
    TCDNode3D* a = leftFirst ? node2->FChildL.get() : node2->FChildR.get();
    TCDNode3D* b = leftFirst ? node2->FChildR.get() : node2->FChildL.get();
    Intersect(node1, a, info);
    Intersect(node1, b, info);
  };
  const bool split1 = node1->Splitted();
  const bool split2 = node2->Splitted();
  if (split1 && split2) {
    // Opens the node with more meshes, and the dynamic one on a tie.
    if (node1->TraverseComplexity() < node2->TraverseComplexity())
      descend2();
    else
      descend1();
  } else if (split2) {
    descend2();
  } else if (split1) {
    descend1();
  } else {
    for (TCDMesh3D* m1 : node1->FMeshList)
      for (TCDMesh3D* m2 : node2->FMeshList)
        TCDMesh3D::IntersectOBB(m1, m2, info);
  }
}

// ---- TCDTree3D ----

TCDTree3D::TCDTree3D() : TCDNode3D(nullptr) {
  FTree = this;
}

TCDTree3D::~TCDTree3D() = default;

void TCDTree3D::Build() {
  // The order matters: the node's box is made from the mesh boxes, and Split picks its planes from
  // the node's box.
  UpdateCache();
  FreeChildren();
  FTraverseComplexity = 0;
  UpdateBounds();
  Split();
}

TCDTree3D::TDebugItem TCDTree3D::DebugAddToTree() {
  const std::function<TDebugItem(TCDNode3D*)> add = [&](TCDNode3D* node) {
    TDebugItem item;
    item.Node = node;
    item.Text = std::to_string(node->MeshCount()) + " meshes";
    if (node->Splitted()) {
      item.Children.push_back(add(node->ChildL()));
      item.Children.push_back(add(node->ChildR()));
    }
    return item;
  };
  return add(this);
}

// ---- TCDIntersectInfo ----

void TCDIntersectInfo::SetIntersection(TCDMesh3D* dynMesh, TCDMesh3D* statMesh) {
  FIntersectFound = true;
  AddToCache(dynMesh, statMesh);
}

void TCDIntersectInfo::AddToCache(TCDMesh3D* dynMesh, TCDMesh3D* statMesh) {
  FCachePointer = (FCachePointer + 1) % 3;
  FCacheDynamic[size_t(FCachePointer)] = dynMesh;
  FCacheStatic[size_t(FCachePointer)] = statMesh;
}

void TCDIntersectInfo::CheckCache() {
  // A contact found here adds its pair again: the ring is read first.
  const std::array<TCDMesh3D*, 3> dyn = FCacheDynamic, stat = FCacheStatic;
  // A pair hit lately is likely to be hit again, and finding it first shortens the distance before
  // the trees are searched. Unused slots are null and are skipped.
  for (size_t i = 0; i < 3; ++i)
    if (dyn[i] && stat[i]) TCDMesh3D::IntersectOBB(dyn[i], stat[i], *this);
}

// ---- TCollDetect3D ----

TCollDetect3D::TCollDetect3D()
    : FStatic(std::make_unique<TCDTree3D>()), FDynamic(std::make_unique<TCDTree3D>()),
      FCDInfo(std::make_unique<TCDIntersectInfo>()) {}

TCollDetect3D::~TCollDetect3D() = default;

std::unique_ptr<TCollDetect3D> TCollDetect3D::CreateModel(TModel3D* model) {
  auto cd = std::make_unique<TCollDetect3D>();
  if (model) cd->AddObjects(model, false);
  for (TCDTree3D* tree : {cd->FStatic.get(), cd->FDynamic.get()}) {
    tree->UpdateBounds();
    tree->Split();
  }
  return cd;
}

void TCollDetect3D::AddObjects(T3DObjectList* list, bool dynamic) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    // Objects below a selected one arrive with dynamic set and are not listed: they travel with
    // their parent, and listing them would move them twice.
    if (!dynamic && obj->Selected()) FMovingObjects.push_back(obj);
    if (auto* mesh = dynamic_cast<TTriMesh*>(obj)) {
      if (!Excluded(obj)) (dynamic || obj->Selected() ? FDynamic : FStatic)->AddMesh(mesh);
    } else if (auto* sub = dynamic_cast<T3DObjectList*>(obj)) {
      AddObjects(sub, dynamic || obj->Selected());
    }
  }
}

bool TCollDetect3D::TestDirection(const TVector3d& dir, double& distance, TVector3d& normal) {
  ++Stats().Queries;
  TCDIntersectInfo& info = *FCDInfo;
  info.Dir = dir;
  info.InvDir = -dir;
  info.Distance = distance;
  info.IntersectNormal = normal;
  info.SetIntersectFound(false);
  info.CheckCache();
  // With a contact at practically no travel the trees could offer nothing useful, so their
  // traversal is saved.
  if (!(info.IntersectFound() && info.Distance < Tiny)) TCDNode3D::Intersect(FDynamic.get(), FStatic.get(), info);
  if (!info.IntersectFound()) return false;
  FCollisionPlanes.push_back(PlaneFromPointNormal(info.IntersectNormal, info.IntersectPos));
  normal = info.IntersectNormal;
  distance = info.Distance;
  return true;
}

void TCollDetect3D::Move(const TVector3d& delta, TVector3d& done) {
  FCollisionPlanes.clear();
  if (NearlyZero(delta)) {
    done = delta;
    return;
  }
  const double wanted = VectorLength(delta);
  TVector3d dir = delta / wanted;
  double length = wanted;
  done = ZeroVector;
  for (int contact = 0; contact < 4; ++contact) {
    double t = length;
    TVector3d normal = ZeroVector;
    if (!TestDirection(dir, t, normal)) {
      done += dir * length;
      FDynamic->Translate(dir * length);
      break;
    }
    // Lying deeper than Tol in a contact ends the sliding. Smaller values of either sign count as
    // zero travel, so a touching box can still slide on.
    if (t < -Tol) break;
    if (t < Tol) t = 0;
    done += dir * t;
    FDynamic->Translate(dir * t);
    if (NearlyZero(normal) || VectorLength(done) > wanted) break;
    TVector3d rest = delta - done;
    // Removes the part of the rest that runs into the plane; the sign of the normal cancels out.
    // For delta (100,0,50) stopped at done (40,0,20) by normal (-1,0,0), the rest (60,0,30)
    // becomes (0,0,30), and the slide continues along z for 30.
    rest -= normal * (rest * normal);
    length = VectorLength(rest);
    if (length < Tol) break;
    dir = rest / length;
  }
  const TVector3d missing = delta - done;
  // In that example (60,0,0) is missing at the end, so a threshold of 50 lets the selection jump
  // through and one of 400 holds it. A threshold below Tol, such as the initial 0, turns the jump
  // off. The collision planes stay recorded either way.
  if (std::fabs(FPenetrationThresold) >= Tol && VectorLength(missing) > FPenetrationThresold) {
    FDynamic->Translate(missing);
    done = delta;
  }
  if (NearlyZero(done) || FMovingObjects.empty()) return;
  // One refresh of the model's box for the whole selection.
  TUpdateBracket bracket(FMovingObjects.front()->Model());
  for (TObject3D* obj : FMovingObjects)
    obj->TranslateGCS(done);
  bracket.Close();
}

std::unique_ptr<TCDTree3D> TCollDetect3D::ReleaseStaticBody() {
  std::unique_ptr<TCDTree3D> tree = std::move(FStatic);
  FStatic = std::make_unique<TCDTree3D>();
  // Gives the new tree the inverted empty box, so later queries find nothing to hit.
  FStatic->UpdateBounds();
  FCDInfo = std::make_unique<TCDIntersectInfo>(); // its ring pointed into the old tree
  return tree;
}

TCDStatistics& TCollDetect3D::Statistics() {
  return Stats();
}

void TCollDetect3D::DebugResetStatistics() {
  Stats() = TCDStatistics{};
}

// Counts per TestDirection call, of which one Move makes up to four.
double TCollDetect3D::DebugNodePerFrameIntersect() {
  return Stats().Queries ? double(Stats().NodeTests) / double(Stats().Queries) : 0;
}

double TCollDetect3D::DebugOBBPerFrameIntersect() {
  return Stats().Queries ? double(Stats().BoxTests) / double(Stats().Queries) : 0;
}

} // namespace orv::quelvin
