// CollisionDetection3D: moving the selected objects of a model without
// letting their meshes pass through the other meshes, and the viewer's
// mouse tool that drags them that way.
//
// A detector (TCollDetect3D) is built for one model and one selection and
// lives for one gesture. Every mesh of the model goes into one of two
// bounding trees: the dynamic tree (meshes inside the selected, moving
// objects) and the static tree (all other meshes). Meshes are tested as
// oriented boxes (their own extents under their global matrix), never by
// their triangles. A move sweeps the dynamic meshes along the direction of
// motion against the static ones, stops at the first contact and slides
// along the contact plane for the rest of the way (at most four contacts);
// a move held back by more than the penetration threshold is made in full.
// Objects of exactly TFastener or TModelLimits are left out (their
// descendant classes are not). All geometry is global, in millimetres.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Geometry3D.h"
#include "view3d/SelectionActions.h"

namespace orv {
class T3DObjectList;
class TModel3D;
class TObject3D;
class TTriMesh;
} // namespace orv

namespace orv::quelvin {

class TCDIntersectInfo;
class TCDTree3D;

// Process-wide counters of the detector (main thread only).
struct TCDStatistics {
  int64_t NodeTests = 0;
  int64_t BoxTests = 0;
  int64_t Queries = 0;
  int64_t BorderTouches = 0;
};

// One mesh of the model as the trees see it; the mesh is not owned.
class TCDMesh3D {
public:
  // Builds the cache at once.
  explicit TCDMesh3D(TTriMesh* mesh);

  // The triangle count, the global matrix and its inverse, the own box
  // and the global axis-aligned box of it, its centre and radius.
  void UpdateCache();
  // Moves the cached placement by a global vector.
  void Translate(const TVector3d& dir);
  // The oriented box of mesh1 moving along info.Dir for at most
  // info.Distance against the box of mesh2; a nearer contact shortens
  // info.Distance and is recorded in info.
  static void IntersectOBB(TCDMesh3D* mesh1, TCDMesh3D* mesh2, TCDIntersectInfo& info);

  TTriMesh* Mesh() const { return FMesh; }
  int32_t TriCount() const { return FTriCount; }
  const TMatrix4& GlobalMatrix() const { return FGlobalMatrix; }
  const TMatrix4& InvGlobalMatrix() const { return FInvGlobalMatrix; }
  const TVector3d& LocGMin() const { return FLocGMin; }
  const TVector3d& LocGMax() const { return FLocGMax; }
  const TVector3d& GMin() const { return FGMin; }
  const TVector3d& GMax() const { return FGMax; }
  const TVector3d& GCenter() const { return FGCenter; }
  double GRad() const { return FGRad; }

private:
  TTriMesh* FMesh;
  int32_t FTriCount = 0;
  TMatrix4 FGlobalMatrix = IdentityMatrix;
  TMatrix4 FInvGlobalMatrix = IdentityMatrix;
  TVector3d FLocGMin, FLocGMax;
  TVector3d FGMin, FGMax, FGCenter;
  double FGRad = 0;
};

// A node of a bounding tree. A node splits lazily, the first time the
// traversal asks, when it lies above level 15 and holds more than 7 meshes
// and a split pays off.
class TCDNode3D {
public:
  static constexpr int32_t MaxLevel = 15;
  static constexpr int32_t MinSplitCount = 7;

  explicit TCDNode3D(TCDNode3D* owner);
  virtual ~TCDNode3D();
  TCDNode3D(const TCDNode3D&) = delete;
  TCDNode3D& operator=(const TCDNode3D&) = delete;

  // Wraps the mesh and appends it (the root owns its wrappers).
  TCDMesh3D* AddMesh(TTriMesh* mesh);
  void UpdateBounds();
  void Split();
  // Splits on first need.
  bool Splitted();
  // Dynamic node1 against static node2.
  static void Intersect(TCDNode3D* node1, TCDNode3D* node2, TCDIntersectInfo& info);
  // Moves the subtree's boxes (and, at the root, the meshes) by a vector.
  void Translate(const TVector3d& dir);
  int32_t TraverseComplexity();
  // Refreshes the caches of the node's meshes.
  void UpdateCache();

  TCDTree3D* Tree() const { return FTree; }
  TCDNode3D* Owner() const { return FOwner; }
  int32_t Level() const { return FLevel; }
  const std::vector<TCDMesh3D*>& Meshes() const { return FMeshList; }
  int32_t MeshCount() const { return static_cast<int32_t>(FMeshList.size()); }
  const TVector3d& GMin() const { return FGMin; }
  const TVector3d& GMax() const { return FGMax; }
  const TVector3d& GPos() const { return FGPos; }
  double GRad() const { return FGRad; }
  // The state without splitting.
  bool TryToSplit() const { return FTryToSplit; }
  bool IsSplitted() const { return FSplitted; }
  int32_t SplitAxis() const { return FSplitAxis; }
  double SplitPos() const { return FSplitPos; }
  TCDNode3D* ChildL() const { return FChildL.get(); }
  TCDNode3D* ChildR() const { return FChildR.get(); }
  // For the tests: a node placed at a given depth.
  void SetLevel(int32_t value) { FLevel = value; }

protected:
  void FreeChildren();
  void MoveBoxes(const TVector3d& dir);

  TCDTree3D* FTree = nullptr;
  TCDNode3D* FOwner = nullptr;
  int32_t FLevel = 0;
  std::vector<TCDMesh3D*> FMeshList;
  // The box that the parent gave a child.
  TVector3d FGivenMin, FGivenMax;
  TVector3d FGMin, FGMax, FGPos, FGSize;
  double FGRad = 0;
  bool FTryToSplit = false;
  bool FSplitted = false;
  int32_t FSplitAxis = 0;
  double FSplitPos = 0;
  std::unique_ptr<TCDNode3D> FChildL, FChildR;
  int32_t FTraverseComplexity = 0;
};

// The root of a bounding tree; it owns the mesh wrappers.
class TCDTree3D : public TCDNode3D {
public:
  TCDTree3D();
  ~TCDTree3D() override;

  // Refreshes the mesh caches, drops the children and splits afresh.
  void Build();
  // Triangle mode is not offered: always false.
  bool UseTriangles() const { return false; }

  // The diagnostic tree: one item per node with the node and the text
  // "%d meshes", children in order (left, right). Splits every node that
  // would split.
  struct TDebugItem {
    TCDNode3D* Node = nullptr;
    std::string Text;
    std::vector<TDebugItem> Children;
  };
  TDebugItem DebugAddToTree();

private:
  std::vector<std::unique_ptr<TCDMesh3D>> FOwnedMeshes;
  friend class TCDNode3D;
};

// The state of one sweep query and its nearest contact.
class TCDIntersectInfo {
public:
  TVector3d Dir;
  TVector3d InvDir;
  double Distance = 0;
  TVector3d IntersectNormal;
  TVector3d IntersectPos;

  bool IntersectFound() const { return FIntersectFound; }
  void SetIntersectFound(bool v) { FIntersectFound = v; }
  // Marks a contact and adds the pair to the ring.
  void SetIntersection(TCDMesh3D* dynMesh, TCDMesh3D* statMesh);
  // The next slot of the ring (0, 1, 2, 0, ...; the first pair lands in 1).
  void AddToCache(TCDMesh3D* dynMesh, TCDMesh3D* statMesh);
  // Tests the stored pairs, slots 0 to 2.
  void CheckCache();
  TCDMesh3D* CacheDynamic(int i) const { return FCacheDynamic[size_t(i)]; }
  TCDMesh3D* CacheStatic(int i) const { return FCacheStatic[size_t(i)]; }
  int32_t CachePointer() const { return FCachePointer; }

private:
  bool FIntersectFound = false;
  std::array<TCDMesh3D*, 3> FCacheDynamic{};
  std::array<TCDMesh3D*, 3> FCacheStatic{};
  int32_t FCachePointer = 0;
};

class TCollDetect3D {
public:
  // Empty trees, no objects.
  TCollDetect3D();
  // The model's meshes in the two trees (by the selection) and both roots
  // split.
  static std::unique_ptr<TCollDetect3D> CreateModel(TModel3D* model);
  ~TCollDetect3D();
  TCollDetect3D(const TCollDetect3D&) = delete;
  TCollDetect3D& operator=(const TCollDetect3D&) = delete;

  // Collects the objects of the list (see the unit comment); the selected
  // ones of the first level are the moving objects.
  void AddObjects(T3DObjectList* list, bool dynamic);
  // Moves the moving objects by at most delta without collisions; done is
  // the translation applied.
  void Move(const TVector3d& delta, TVector3d& done);
  // One sweep query along the unit direction for distance; true with the
  // contact's travel in distance and its normal in normal.
  bool TestDirection(const TVector3d& dir, double& distance, TVector3d& normal);

  TCDTree3D* StaticBody() const { return FStatic.get(); }
  TCDTree3D* DynamicBody() const { return FDynamic.get(); }
  const std::vector<TObject3D*>& MovingObjects() const { return FMovingObjects; }
  const std::vector<TPlane>& CollisionPlanes() const { return FCollisionPlanes; }
  void ClearCollisionPlanes() { FCollisionPlanes.clear(); }
  bool CollisionOccured() const { return !FCollisionPlanes.empty(); }
  TCDIntersectInfo& CDInfo() { return *FCDInfo; }
  double PenetrationThresold() const { return FPenetrationThresold; }
  void SetPenetrationThresold(double value) { FPenetrationThresold = value; }
  // Hands the static tree over (to a diagnostic window); the detector is
  // left with an empty one.
  std::unique_ptr<TCDTree3D> ReleaseStaticBody();

  static TCDStatistics& Statistics();
  static void DebugResetStatistics();
  // Node tests and box tests per query (0 without queries).
  static double DebugNodePerFrameIntersect();
  static double DebugOBBPerFrameIntersect();

private:
  std::unique_ptr<TCDTree3D> FStatic, FDynamic;
  std::vector<TObject3D*> FMovingObjects;
  std::vector<TPlane> FCollisionPlanes;
  std::unique_ptr<TCDIntersectInfo> FCDInfo;
  double FPenetrationThresold = 0;
};

// The developers' view of a static tree after a key move, off unless a
// host installs one (the viewer does only when started with
// ORV_DEBUG_COLLISION_TREE set). It takes the tree over and frees it with
// its window; nothing waits for it.
using TCDTreeViewer = std::function<void(std::unique_ptr<TCDTree3D> tree, TModel3D* model)>;
void SetCollisionTreeViewer(TCDTreeViewer viewer);
const TCDTreeViewer& CollisionTreeViewer();

// The mouse tool: a drag that starts on an object moves the selection
// through the detector, one unnamed undo group per drag.
class TMoveObjectAction : public TMoveLightAction {
  ORV_ACTION_CLASS(TMoveObjectAction)

public:
  using TMoveLightAction::TMoveLightAction;

  void InitAction() override;
  void DoneAction() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  // The detector's Move on the running detector.
  virtual void MoveSelection(const TVector3d& delta, TVector3d& done);

  // Turn the dragged object against a vertical wall it meets.
  bool AutoRotate() const { return FAutoRotate; }
  void SetAutoRotate(bool v) { FAutoRotate = v; }
  // Move the selection even from a drag that did not start on an object,
  // anchored at the selected object's centre.
  bool ForceMove() const { return FForceMove; }
  void SetForceMove(bool v) { FForceMove = v; }
  TCollDetect3D* Detector() const { return FCD.get(); }
  const TVector3d& OldPos() const { return FOldPos; }
  const TVector3d& CollisionNormal() const { return FCollisionNormal; }

protected:
  ~TMoveObjectAction() override;

private:
  // The point under the mouse on the drag plane through the anchor.
  TVector3d CursorPlanePoint(int32_t x, int32_t y) const;
  void CreateDetector(int32_t x, int32_t y);
  // Automatic rotation against a wall plane, then the rest of the way.
  void TurnAgainstWall(const TPlane& plane, int32_t x, int32_t y);

  std::unique_ptr<TCollDetect3D> FCD;
  TVector3d FOldPos;
  TVector3d FCollisionNormal;
  bool FAutoRotate = false;
  bool FForceMove = false;
};

} // namespace orv::quelvin
