// RayCastTriangle: the ray tracer's scene geometry. The model's triangle
// meshes become world-space triangle records prepared for a projected edge
// test (TRTriangle, one array per mesh in TMeshObject), organised in a k-d
// tree (TKDTree, TKDNode) whose nodes split where a binned surface-area
// cost is lowest (the centre unless a bin boundary is cheaper), lazily on
// the first ray that reaches them or all at once. The tree answers the
// nearest triangle along a ray, or whether any triangle lies on a segment
// (shadow rays), and interpolates the shading normal and texture
// coordinates at a hit.
//
// The TKDNode objects are where the tree is built and what the diagnostics
// show. Queries walk a compact copy of them: 8-byte nodes (split position,
// axis and the index of the two children, which lie side by side; or, for a
// leaf, where its triangles start in the leaf index store and how many),
// depth first with the left child's subtree before the right one's in a
// full build, the screen rectangles and the leaves' boxes beside them (a
// ray that misses a leaf's box tests none of its triangles), and one
// pair of arrays of intersection records (TKDTrianglePlane, TKDTriangleEdges)
// in the order of the prepared triangles. A query keeps its pending far children on a
// small fixed stack and allocates nothing. Shadow rays walk the nodes in
// singles with margins that reach at least every leaf the walk in doubles
// reaches, and test the triangles in doubles; before the walk each thread
// tests the triangle that last ended one of its shadow rays to the same far
// end (the light), which shadowed neighbours meet again.
//
// Threads: every query (TKDTree::RayCastIntersect) may run on all cores at
// once. The only shared writes are the lazy splits: the first worker that
// reaches an undecided node claims it and splits it while the others wait
// on that node alone (only the allocation of leaf index space takes the
// tree's short lock); the split writes the children's compact nodes, then
// stores the node's own compact word with release, then its decision flag
// with release, so a worker that sees either also sees what the split made.
// A full build splits the upper subtrees on several threads at once.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class TRCMaterial;
class TRCMtList;
class TKDTree;
class TKDNode;
class TTriMesh;
class T3DObjectList;

// One ray of the tracer, owned by whoever traces it.
struct TRCRayInfo {
  // Start point, model coordinates.
  TVector3d Pos;
  // Unit direction.
  TVector3d Dir;
  // |Dir| and 1 / Dir per component, filled by the k-d tree before a query.
  TVector3d AbsDir;
  TVector3d InvDir;
  // On entry the longest distance searched; after a hit the distance of the
  // nearest hit (unchanged for shadow rays).
  double Distance = 0;
  // Any hit ends the search.
  bool TestShadowOnly = false;
  // 1 for rays from the eye, parent level + 1 for secondary rays.
  int32_t RecurseLevel = 1;
  // Picture column and line of the ray (line 0 at the bottom).
  int32_t XScreen = 0;
  int32_t YScreen = 0;
  // The ray starts at the eye of a camera that is not navigating: the tree
  // may cull nodes by their screen rectangle.
  bool FromViewer = false;
  // Midpoint and half length of the searched segment, kept by the tree.
  TVector3d Mid;
  double HalfDist = 0;
};

// A prepared world-space triangle.
struct TRTriangle {
  TVector3d V[3];
  TVector3d N[3];
  TVector2f T[3];
  // Unit normal n and offset d (n · X + d = 0).
  TPlane Plane;
  // From V0 towards the line V1V2, perpendicular to it, scaled so that
  // (X - V0) · Perp = 1 on that line.
  TVector3d Perp;
  // Edge vectors projected on the dominant plane: b[2i] = dv, b[2i+1] = du
  // of the edge from Vi to Vi+1.
  float b[6];
  // The triangle's material (not owned).
  TRCMaterial* Mt;
  // The axis of the largest component of |n|.
  int32_t Dominant_Axis;
  // The axis of the largest component of |V2 - V1|.
  int32_t vAxis;
  // Reserved.
  int32_t EdgeFlag;
  // The record's place among the prepared triangles of the tree that holds
  // it, set when the tree is built.
  int32_t TreeIndex;
};
using PRTriangle = TRTriangle*;
using TRTriangleData = std::vector<TRTriangle>;

// Tolerances of the preparation and of the hit test.
struct TRTolerances {
  // Vertices closer than this make a triangle degenerate.
  static constexpr double VertexDistance = 1e-5;
  // |(V0 - V1) × (V0 - V2)| below this: no area.
  static constexpr double AreaNormal = 1e-9;
  // V1V2 shorter than this.
  static constexpr double EdgeLength = 0.001;
  // Hits nearer than this to the ray's start are ignored.
  static constexpr double MinHitDistance = 0.001;
};

// Tests one prepared triangle; on a hit of an ordinary ray the distance is
// lowered to the hit. Only the side the plane normal faces can be hit.
bool IntersectTriangle(const TRTriangle& tri, const TVector3d& pos, const TVector3d& dir, bool testShadowOnly,
                       double& distance);

// What the tree's queries read of a prepared triangle, in two arrays in the
// order of the prepared triangles: the plane, which alone turns away most
// triangles a ray is tested against (those facing away from it, and those
// whose plane it meets behind its start or beyond its distance), and apart
// from it, read only for the rest, for each edge i (from Vi to Vi+1) the end
// point Vi+1 on the projection axes U and V with the edge vector b. The test
// computes exactly what IntersectTriangle does, in the same order.
struct alignas(32) TKDTrianglePlane {
  double N[3];
  double D;

  void Set(const TRTriangle& tri);
};

struct TKDTriangleEdges {
  double EndU[3];
  double EndV[3];
  float B[6];
  uint8_t U;
  uint8_t V;

  void Set(const TRTriangle& tri);
};

// The test of a triangle by its two records; a hit lowers distance unless
// the ray is a shadow ray.
inline bool IntersectTriangle(const TKDTrianglePlane& plane, const TKDTriangleEdges& edges, const double pos[3],
                              const double dir[3], bool testShadowOnly, double& distance) {
  const double* N = plane.N;
  const double a = N[0] * dir[0] + N[1] * dir[1] + N[2] * dir[2];
  if (!(a <= -1e-10)) return false;
  const double num = -(plane.D + N[0] * pos[0] + N[1] * pos[1] + N[2] * pos[2]);
  // A plane clearly behind the start or beyond the distance needs no
  // division (a < 0; the margin is far above the rounding of either side).
  if (num > a * (TRTolerances::MinHitDistance * (1 - 1e-12)) || num < a * (distance * (1 + 1e-12))) return false;
  const double t = num / a;
  if (t < TRTolerances::MinHitDistance || t > distance) return false;
  const double pu = pos[edges.U] + t * dir[edges.U];
  const double pv = pos[edges.V] + t * dir[edges.V];
  const double* EndU = edges.EndU;
  const double* EndV = edges.EndV;
  const float* B = edges.B;
  if ((EndV[0] - pv) * B[1] > (EndU[0] - pu) * B[0]) return false;
  if ((EndV[1] - pv) * B[3] > (EndU[1] - pu) * B[2]) return false;
  if ((EndV[2] - pv) * B[5] > (EndU[2] - pu) * B[4]) return false;
  if (!testShadowOnly) distance = t;
  return true;
}

// The unit shading normal and the texture coordinates at a point P of the
// triangle; N0 and T0 at V0.
void InterpolateNormalAndTexCoord(const TRTriangle& tri, const TVector3d& p, TVector3d& normal, TVector2f& texCoord);

// A list of triangle records; the records it made with AddNew are its own,
// the others belong to their mesh objects.
class TRTriangleList {
public:
  TRTriangleList() = default;
  TRTriangleList(const TRTriangleList&) = delete;
  TRTriangleList& operator=(const TRTriangleList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // A zeroed record of the list's own, appended.
  PRTriangle AddNew();
  void Add(PRTriangle tri) { FItems.push_back(tri); }
  void Reserve(int32_t count) { FItems.reserve(static_cast<size_t>(count)); }
  PRTriangle GetTriangle(int32_t index) const { return FItems.at(static_cast<size_t>(index)); }
  const std::vector<PRTriangle>& Items() const { return FItems; }
  void Clear();
  // Every triangle in order; the last one that reported a hit (for ordinary
  // rays the nearest, since each hit lowers the distance) goes to tri. A
  // shadow ray stops at its first hit. True on a hit.
  bool RayCastIntersect(const TVector3d& rayPos, const TVector3d& rayDir, PRTriangle& tri, double& distance,
                        bool testShadowOnly) const;
  // Sorts by the largest z of the vertices taken through the matrix (with the
  // perspective divide), descending.
  void SotByZ(const TMatrix4& matrix);

private:
  std::vector<PRTriangle> FItems;
  std::vector<std::unique_ptr<TRTriangle>> FOwned;
};

// The smallest and largest vertex coordinate of a prepared triangle on
// each axis.
struct TRTriangleBounds {
  double Min[3];
  double Max[3];

  void Set(const TRTriangle& tri) {
    const TVector3d &p = tri.V[0], &q = tri.V[1], &r = tri.V[2];
    Min[0] = std::min(p.x, std::min(q.x, r.x));
    Min[1] = std::min(p.y, std::min(q.y, r.y));
    Min[2] = std::min(p.z, std::min(q.z, r.z));
    Max[0] = std::max(p.x, std::max(q.x, r.x));
    Max[1] = std::max(p.y, std::max(q.y, r.y));
    Max[2] = std::max(p.z, std::max(q.z, r.z));
  }
};

// The prepared triangles of one mesh in world coordinates.
class TMeshObject {
public:
  // Every triangle of every list of the mesh taken through mt; lists without
  // a material (their own or the mesh's) and degenerate triangles are left
  // out. The ray-tracer materials come from mtList.
  TMeshObject(TRCMtList& mtList, TTriMesh* mesh, const TMatrix4& mt);
  TMeshObject(const TMeshObject&) = delete;
  TMeshObject& operator=(const TMeshObject&) = delete;

  TTriMesh* Mesh() const { return FMesh; }
  int32_t TriCount() const { return FTriCount; }
  PRTriangle GetTriangleAddr(int32_t index) { return &FTriData.at(static_cast<size_t>(index)); }
  // The bounds of the stored triangles as they were prepared, beside their
  // records (the tree's build reads these instead of the vertices).
  const TRTriangleBounds* Bounds() const { return FBounds.data(); }
  // Their planes, side by side in the same order (read by the dealing of
  // triangles to a node's children).
  const TPlane* Planes() const { return FPlanes.data(); }

private:
  TTriMesh* FMesh;
  TRTriangleData FTriData;
  std::vector<TRTriangleBounds> FBounds;
  std::vector<TPlane> FPlanes;
  int32_t FTriCount = 0;
};

// Fills a record from three world-space corners with their normals and
// texture coordinates (steps of the preparation after the transform); false
// for a degenerate triangle, which is then left unfinished.
bool PrepareTriangle(TRTriangle& tri, const TVector3d v[3], const TVector3d n[3], const TVector2f t[3],
                     TRCMaterial* mt);

// A share of a mesh object's triangles inside a node (not owning them) with
// the box of their vertices.
class TKDMeshObject {
public:
  TKDMeshObject() = default;
  explicit TKDMeshObject(TMeshObject* mesh);
  explicit TKDMeshObject(const TKDMeshObject* mesh)
      : FItems(mesh->FItems), FFirst(mesh->FFirst), FBounds(mesh->FBounds), FPlanes(mesh->FPlanes) {}
  // An empty share of the same mesh object as from.
  static std::unique_ptr<TKDMeshObject> SameMesh(const TKDMeshObject& from) {
    auto m = std::make_unique<TKDMeshObject>();
    m->FFirst = from.FFirst;
    m->FBounds = from.FBounds;
    m->FPlanes = from.FPlanes;
    return m;
  }

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  PRTriangle GetTriangle(int32_t index) const { return FItems[static_cast<size_t>(index)]; }
  void Add(PRTriangle tri) { FItems.push_back(tri); }
  void Reserve(int32_t count) { FItems.reserve(static_cast<size_t>(count)); }
  const std::vector<PRTriangle>& Items() const { return FItems; }
  // The box of the vertices, from (1e25, ...) and (-1e25, ...).
  void CalcDims();

  TVector3d DimMin;
  TVector3d DimMax;

  // The mesh object's first record (nil for a share made without a bounds
  // table).
  PRTriangle First() const { return FFirst; }
  // The bounds of one of the object's triangles.
  const TRTriangleBounds& BoundsOf(PRTriangle tri, TRTriangleBounds& scratch) const {
    if (FBounds) return FBounds[tri - FFirst];
    scratch.Set(*tri);
    return scratch;
  }
  // The plane of one of the object's triangles.
  const TPlane& PlaneOf(PRTriangle tri) const { return FPlanes ? FPlanes[tri - FFirst] : tri->Plane; }

private:
  std::vector<PRTriangle> FItems;
  // The mesh object's first record, its bounds and its planes (none for a
  // share made without them: they then come from the records).
  PRTriangle FFirst = nullptr;
  const TRTriangleBounds* FBounds = nullptr;
  const TPlane* FPlanes = nullptr;
};

// One caption of the diagnostic tree view per node.
struct TKDTreeItem {
  std::string Caption;
  TKDNode* Node = nullptr;
  std::vector<TKDTreeItem> Children;
};

// A node of the k-d tree: a list of mesh objects (owned) with its box. The
// fields a query reads come first, in the node's first two cache lines.
class alignas(64) TKDNode {
public:
  // Triangle counts below this stay in one leaf.
  static constexpr int32_t MinSplitCount = 16;
  // The constant term of the split cost.
  static constexpr double SplitConstant = 0.3;
  // Growth of the children's half sizes on the split axis.
  static constexpr double ChildGrowth = 0.001;
  // Bins per axis of the split search.
  static constexpr int32_t SplitBins = 32;
  // Nodes with this many triangles count and deal them on the build
  // threads.
  static constexpr int32_t ParallelNodeTriangles = 50000;

  // Level 1 is the root; the box is the parent's (or the whole space).
  TKDNode(TKDTree* parentTree, TKDNode* parentNode, int32_t level);
  // The children belong to the tree, which frees every node it made.
  virtual ~TKDNode();
  TKDNode(const TKDNode&) = delete;
  TKDNode& operator=(const TKDNode&) = delete;

  // ---- Mesh objects ----
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TKDMeshObject* Items(int32_t index) const { return FItems[static_cast<size_t>(index)].get(); }
  // Takes the object and computes its box.
  void Add(std::unique_ptr<TKDMeshObject> obj);
  // Triangles of all mesh objects.
  int32_t TriCount() const;

  // ---- Building ----
  // The box shrunk to the mesh objects' box and its screen rectangle.
  void CalcBounds();
  // Takes the split decision: FSplit, FSplitAxis, FSplitPos. The centres of
  // the axes are weighed first; a boundary of the bins is taken only when it
  // is cheaper.
  void ChooseSplit();
  double SplitCost(int32_t axis, double x) const;
  // The decision, the children (split further with recurse) or the leaf
  // list; then the node is decided. Callers other than the tree's build have
  // claimed the node.
  void SplitNode(bool recurse);
  // The triangles of the mesh objects in order, sorted by SotByZ.
  void BuildTriList();
  // Whether the node is split, splitting it first when undecided.
  bool IsSplit() {
    if (!FTryToSplit.load(std::memory_order_acquire)) SplitUnderLock();
    return FSplit;
  }

  // ---- Queries ----
  // The query over this node's subtree alone, by the node objects (the
  // tree's own queries walk its compact form).
  virtual PRTriangle RayCastIntersect(TRCRayInfo& ray);
  bool RayInNode(const TRCRayInfo& ray) const;

  // ---- Diagnostics ----
  // Appends the node's item (and its children's) to parent; the node's
  // triangle count.
  int32_t AddToTree(TKDTreeItem& parent);

  // ---- State ----
  TKDTree* ParentTree() const { return FParentTree; }
  TKDNode* ParentNode() const { return FParentNode; }
  int32_t Level() const { return FLevel; }
  bool Split() const { return FSplit; }
  bool Decided() const { return FTryToSplit.load(std::memory_order_acquire); }
  const TVector3d& Pos() const { return FPos; }
  const TVector3d& Size() const { return FSize; }
  float SplitPos() const { return FSplitPos; }
  int32_t SplitAxis() const { return FSplitAxis; }
  const TRTriangleList& TriList() const { return FTriList; }
  const TPoint& ScrExtentMin() const { return FScrExtentMin; }
  const TPoint& ScrExtentMax() const { return FScrExtentMax; }

  // The node's place in the tree's compact form; -1 when it has none (a
  // node made outside a build, or in a full build before it is copied).
  int32_t FlatIndex() const { return FFlatIndex; }

private:
  friend class TKDTree;
  // The lazy split: decides the node unless another thread did (or does)
  // first, then waits for that one.
  void SplitUnderLock();
  // Splits the children of a full build, the larger ones on threads of
  // their own.
  void SplitChildren();
  // Cost of splitting at x from the counts of triangles on each side.
  double CostOf(int32_t axis, double x, int32_t left, int32_t right, int32_t both) const;

  TVector3d FPos;
  TVector3d FSize;
  float FSplitPos = 0;
  int32_t FSplitAxis = 0;
  std::atomic<bool> FTryToSplit{false};
  bool FSplit = false;
  // Taken by the worker that splits the node lazily.
  std::atomic<bool> FClaimed{false};

public:
  // Made by the tree when the node splits.
  TKDNode* ChildL = nullptr;
  TKDNode* ChildR = nullptr;

private:
  TKDNode* FParentNode;
  TKDTree* FParentTree;
  int32_t FLevel;
  TRTriangleList FTriList;
  TPoint FScrExtentMin;
  TPoint FScrExtentMax;
  int32_t FFlatIndex = -1;
  // A full build's count of the nodes in the subtree (this one included)
  // and of the leaf entries under it: where its compact form goes.
  uint32_t FSubtreeNodes = 1;
  uint64_t FSubtreeRefs = 0;
  // A leaf's triangles by their place in the tree (as in FTriList).
  std::vector<uint32_t> FLeafIds;
  std::vector<std::unique_ptr<TKDMeshObject>> FItems;
};

// An allocator whose containers default-initialise their new elements:
// arrays that are written whole afterwards are not zero-filled first.
template <class T> struct TUninitAllocator : std::allocator<T> {
  template <class U> struct rebind { using other = TUninitAllocator<U>; };
  TUninitAllocator() = default;
  template <class U> TUninitAllocator(const TUninitAllocator<U>&) noexcept {}
  template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A> void construct(U* p, A&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
  }
};

// Shows the diagnostic tree view of a k-d tree (modal, until closed).
using TKDTreeViewer = std::function<void(TKDTree* tree, const TKDTreeItem& root)>;
// Installed by the diagnostics window behind a debug option; without one
// ShowTree does nothing.
void SetKDTreeViewer(TKDTreeViewer viewer);

// The k-d tree over the prepared triangles of a model (a list of mesh
// objects, owned).
class TKDTree {
public:
  static constexpr int32_t DefaultMaxTreeDepth = 16;
  // The deepest limit a tree takes: a query keeps one pending far child per
  // level on its fixed stack.
  static constexpr int32_t MaxMaxTreeDepth = 60;

  explicit TKDTree(TModel3D* model);
  ~TKDTree();
  TKDTree(const TKDTree&) = delete;
  TKDTree& operator=(const TKDTree&) = delete;

  TModel3D* Model() const { return FModel; }
  // The model's designer; nil without model.
  TDesigner3D* Designer() const;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TMeshObject* Items(int32_t index) const { return FItems[static_cast<size_t>(index)].get(); }
  int32_t MaxTreeDepth() const { return FMaxTreeDepth; }
  void SetMaxTreeDepth(int32_t value) { FMaxTreeDepth = value < MaxMaxTreeDepth ? value : MaxMaxTreeDepth; }
  TKDNode* Root() const { return FRoot; }
  std::mutex& UpdateLock() { return FUpdateLock; }

  // Collects the meshes of the list (objects the ray tracer renders), each
  // under its local matrix followed by ownerMt; clones as the object they
  // show, lists descended.
  void AddObjects(TRCMtList& mtList, T3DObjectList* list, const TMatrix4& ownerMt);
  // A new root over every mesh object; with recurse every node is split at
  // once, else only the root and the rest on first use.
  void Build(bool recurse);
  // Frees the root and every mesh object.
  void Clear();

  // The nearest hit triangle (any hit for a shadow ray: which one may
  // depend on the thread's earlier shadow rays), nil without one; on a hit
  // of an ordinary ray ray.Distance holds the hit distance.
  PRTriangle RayCastIntersect(TRCRayInfo& ray);

  // A node of this tree; the tree frees it with the others (Clear, Build).
  // Nodes lie in blocks of slots, each block filled by the one thread that
  // took it (blocks are handed out by one atomic count): the threads of a
  // build or of a lazy render never wait for each other here, and a
  // block's nodes hold memory of one thread, freed together.
  TKDNode* NewNode(TKDNode* parentNode, int32_t level);

  // Split decisions taken so far (each node decides once).
  int32_t SplitDecisions() const { return FSplitDecisions.load(std::memory_order_relaxed); }
  void CountSplitDecision() { FSplitDecisions.fetch_add(1, std::memory_order_relaxed); }

  // Threads a full build may split subtrees on (1: the calling thread alone;
  // the default is one per processor).
  int32_t BuildThreads() const { return FBuildThreads; }
  void SetBuildThreads(int32_t value) { FBuildThreads = value > 1 ? value : 1; }
  // Nodes in the compact form the queries walk (grows with lazy splits).
  int32_t FlatNodeCount() const;
  // The compact node a decided node was copied to, as the queries read it:
  // its kind (0, 1, 2: split on that axis; 3: leaf), its split position or
  // its triangles. False for a node without a compact copy.
  struct TFlatNodeInfo {
    int32_t Kind = 0;
    float SplitPos = 0;
    int32_t Left = -1, Right = -1;
    std::vector<PRTriangle> Triangles;
  };
  bool FlatNode(int32_t index, TFlatNodeInfo& info) const;

  // ---- Diagnostics ----
  // 10001 random rays from around the model centre; the message "KD tree
  // speed is %s thousand query per second".
  std::string CalcSpeed();
  // The caption tree of every node.
  TKDTreeItem BuildTree();
  // Hands the caption tree to the installed viewer.
  void ShowTree();
  // The node chosen in the tree view; repaints the designer.
  void TreeChange(TKDNode* node);
  TKDNode* SelNode() const { return FSelNode; }

private:
  friend class TKDNode;
  struct TMeshJob {
    TTriMesh* Mesh;
    TMatrix4 Mt;
  };
  void AddObject(TObject3D* obj, const TMatrix4& mt, std::vector<const TObject3D*>& showing,
                 std::vector<TMeshJob>& jobs);
  // f(i) for every i below count, on the build threads when the work is
  // large enough (weight: about the triangles it touches).
  template <class F> void ParallelFor(size_t count, size_t weight, F f) const;

  void FreeNodes();

  // ---- The compact form ----
  struct TFlatRect {
    int32_t X0, Y0, X1, Y1;
  };
  // A leaf's box in singles rounded outwards: the low corner, then the
  // high one.
  struct TLeafBox {
    float B[6];
  };
  static constexpr int32_t LeafChunkBits = 22;
  static constexpr int32_t MaxLeafChunks = 1024;
  // The intersection records, the triangles' tree indices and sort keys.
  void PrepareTests();
  // The designer's matrices and view height, taken once per build.
  void CaptureView();
  // The screen rectangle of the box c ± h (the view's y upwards).
  void ScreenRect(const TVector3d& c, const TVector3d& h, TPoint& mn, TPoint& mx) const;
  // The sort key of a triangle of this tree (SotByZ's key); false when the
  // tree has none for it.
  bool SortKey(PRTriangle tri, double& key) const;
  void AllocateFlat(size_t capacity);
  // Room for count leaf entries; the caller holds FUpdateLock where other
  // threads may allocate.
  uint32_t AllocLeaf(uint32_t count);
  uint32_t StoreLeaf(const std::vector<uint32_t>& ids);
  void SetFlatRect(uint32_t index, const TKDNode* node);
  void SetLeafBox(uint32_t index, const TKDNode* node);
  // A full build's node objects copied depth first.
  void Flatten();
  void Emit(TKDNode* node, uint32_t index);
  // The subtree of node copied to index, its children's pair at pair and
  // its leaf entries from leaf on; subtrees larger than grain (when tasks
  // is given) leave their children to the tasks, copied after.
  struct TEmitTask {
    TKDNode* Node;
    uint32_t Index, Pair;
    uint64_t Leaf;
  };
  void EmitAt(const TEmitTask& at, size_t grain, std::vector<TEmitTask>* tasks);
  // A lazy split's result written to the node's compact word.
  void Publish(TKDNode* node);
  // A shadow ray's walk in singles over the stretch tmin .. tmax of the
  // root's box, its margins wide enough that it reaches every leaf the walk
  // in doubles reaches (a few more cannot change whether anything is hit);
  // the triangles are tested in doubles. False (and nothing walked) when
  // the ray does not fit singles: a direction component of 0 or nearly so,
  // or coordinates beyond their range.
  // Lazy: the tree may still have undecided nodes.
  template <bool Lazy>
  bool ShadowWalk(const double pos[3], const double dir[3], const double inv[3], double distance, double tmin,
                  double tmax, PRTriangle& hit);

  // Filled whole by each build.
  std::vector<TKDTrianglePlane, TUninitAllocator<TKDTrianglePlane>> FTestPlanes;
  std::vector<TKDTriangleEdges, TUninitAllocator<TKDTriangleEdges>> FTestEdges;
  // The test of the triangle at place i.
  bool TestTriangle(size_t i, const double pos[3], const double dir[3], bool testShadowOnly, double& distance) const {
    return IntersectTriangle(FTestPlanes[i], FTestEdges[i], pos, dir, testShadowOnly, distance);
  }
  std::vector<PRTriangle, TUninitAllocator<PRTriangle>> FTestTris;
  std::vector<double, TUninitAllocator<double>> FSortKeys;
  // The compact words, read and written through std::atomic_ref (lazy splits
  // publish them while other threads walk the tree).
  std::unique_ptr<uint64_t[]> FFlat;
  uint64_t LoadFlat(size_t index) const {
    return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(FFlat[index])).load(std::memory_order_acquire);
  }
  void StoreFlat(size_t index, uint64_t word, std::memory_order order) {
    std::atomic_ref<uint64_t>(FFlat[index]).store(word, order);
  }
  std::unique_ptr<TFlatRect[]> FFlatRect;
  std::unique_ptr<TLeafBox[]> FLeafBox;
  std::unique_ptr<TKDNode*[]> FFlatOwner;
  size_t FFlatCapacity = 0;
  std::atomic<uint32_t> FFlatUsed{0};
  bool FLazy = false;
  uint32_t* FLeafBase[MaxLeafChunks] = {};
  std::vector<std::unique_ptr<uint32_t[]>> FLeafChunks;
  uint32_t FLeafChunkUsed = 0;
  uint32_t FLeafChunkSize = 0;
  uint32_t FLeafNextSize = 0;
  bool FViewCaptured = false;
  bool FHasView = false;
  TMatrix4 FSortMatrix;
  TMatrix4 FScreenMatrix;
  int32_t FScreenHeight = 0;
  int32_t FBuildThreads = 1;

  struct TNodeBlock;
  static constexpr size_t MaxNodeBlocks = size_t(1) << 16;
  TModel3D* FModel;
  TKDNode* FRoot = nullptr;
  std::unique_ptr<std::atomic<TNodeBlock*>[]> FBlockTable;
  std::atomic<size_t> FNodeBlocks{0};
  // Unique among all trees and their builds: a thread's block of an
  // earlier build (or of another tree) is never filled further.
  uint64_t FNodeEpoch = 0;
  TKDNode* FSelNode = nullptr;
  int32_t FMaxTreeDepth = DefaultMaxTreeDepth;
  // Guards the allocation of leaf index space in a lazy tree only.
  std::mutex FUpdateLock;
  std::atomic<int32_t> FSplitDecisions{0};
  std::vector<std::unique_ptr<TMeshObject>> FItems;
};

} // namespace orv
