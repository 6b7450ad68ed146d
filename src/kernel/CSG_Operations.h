// CSG: Boolean operations on triangle bodies (subtraction, union and
// intersection), with the spatial index and the triangle splitting they use.
//
// An operation copies the triangles of both sides into two operands (in
// global coordinates by default), cuts every triangle of each side along
// the other side's surface, keeps or drops each piece by a parity inside
// test against the other side, and writes the kept pieces back into the
// triangle lists they came from. Three units share this header:
//   CSG_Operations.Index.cpp      the k-d tree over triangles and the
//                                 inside, ray and distance queries
//   CSG_Operations.Splitting.cpp  cutting triangles along the intersection
//                                 curve and inserting points into them
//   CSG_Operations.cpp            operands, the operator, the model node
//                                 TCSGOperation
//
// Tolerances: an operation on bodies of 500 and more across works with
// the kernel's 0.001 for coincidence; smaller bodies with the same share of
// their size (CSGTolerance), so that a 20 mm fitting is cut exactly like a
// 500 mm part. Directions use 1e-10 for parallel lines. Inside tests cast
// rays in directions drawn from a generator of the index, seeded from the
// triangles it holds: the same operands always give the same result,
// whatever the process did before. The classification probes a piece at
// the tolerance in front of and behind it, or at half its centroid's
// distance to the other surface when that is nearer (but not on it).
//
// A result is checked: every side of its triangles, welded within the
// tolerance, must meet one opposite side; a result closed so gets the
// welded corners themselves, so that both sides of every seam have the
// very same corners. A cut that leaves the surface open (features of the
// two sides lying within the tolerance of each other without meeting) is
// done again from the unsplit triangles at 1/64 and at 1/4096 of the
// tolerance. When no attempt closes (an open operand, or a fault of the
// cut), the operator says so (ResultClosed) and
// the model node keeps the mark (ResultClosed, ResultFault) instead of
// raising, so that a view showing the model keeps working; callers that
// want an error call CheckResultClosed (ECSGResultNotClosed).
//
// Persistence of TCSGOperation: TObject3D's own keys, then "CSGType" (the
// ordinal of CSGFunction; XBS skips 0, XML default 0). The children are
// written like those of any list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.Triangles.h"
#include "platform/Random.h"

namespace orv {

class TCSGOperand;

// The distance tolerance of the CSG routines on this thread: 0.001 outside
// an operation (the routines called on their own) and during operations
// on bodies of 500 and more; for smaller bodies 0.001 · Extent / 500.
double CSGTolerance();
// The tolerance of an operation on bodies whose common box is Extent at
// most across (its largest side).
double CSGToleranceForExtent(double Extent);
// Sets the tolerance of the thread for its lifetime.
class TCSGToleranceScope {
public:
  explicit TCSGToleranceScope(double Tolerance);
  ~TCSGToleranceScope();
  // The tolerance the scope set.
  double Value() const { return FValue; }
  TCSGToleranceScope(const TCSGToleranceScope&) = delete;
  TCSGToleranceScope& operator=(const TCSGToleranceScope&) = delete;

private:
  double FPrevious;
  double FValue;
};

// The result of a Boolean operation is not a closed surface.
class ECSGResultNotClosed : public E3DError {
public:
  using E3DError::E3DError;
  static constexpr const char* Message = "Результат булевой операции не замкнут";
};

enum TCSGFunction : uint8_t { csgfSubstraction = 0, csgfUnion = 1, csgfIntersection = 2 };

// A working triangle of an operand with the data of the index.
class TCSG3DTriangle : public T3DTriangle {
public:
  explicit TCSG3DTriangle(TTriangleList* owner = nullptr) : T3DTriangle(owner) {}

  // GMin, GMax from the vertices and MaxNormalCoord from the face normal.
  void CalcSize();
  // T3DTriangle::Assign plus the box and the dominant normal axis.
  void AssignCSG(const TCSG3DTriangle& source);

  // The last ray or query that tested this triangle (each query tests a
  // triangle met in several leaves once). -1: none yet.
  int32_t LastRayNum = -1;
  TVector3d GMin, GMax;
  // Axis of the largest absolute normal component (DominantAxis).
  int32_t MaxNormalCoord = 2;
};

// A ray of the inside and distance queries.
class TCSGTestRay {
public:
  TCSGTestRay() = default;
  static TCSGTestRay CreateRandom(const TVector3d& APos, const TVector3d& ANodePos);

  // Pos := APos; Dir := APos − ANodePos, shortened to length 2 when longer,
  // plus a random number of Rnd (the process-wide generator without it) in
  // [0, 1) on each component, normalised; then SetRandom().
  void SetRandom(const TVector3d& APos, const TVector3d& ANodePos);
  void SetRandom(const TVector3d& APos, const TVector3d& ANodePos, TRandomGenerator& Rnd);
  // A new ray number (NewCSGQueryNumber), then CalcData.
  void SetRandom();
  // AbsDir and the sign flags from Dir.
  void CalcData();

  TVector3d Pos, Dir, AbsDir;
  bool DirXPos = false, DirYPos = false, DirZPos = false;
  int32_t Num = 0;
};

// A number not given before on this thread (from 0 up, wrapping after
// 2^31): rays and queries mark the triangles they tested with it.
int32_t NewCSGQueryNumber();

// The projected inside test of a point lying in the triangle's plane.
bool PointInTriangle(const TCSG3DTriangle& Tri, const TVector3d& P);

// A plain tree of captions for the diagnostic view of an index.
struct TCSGTreeItem {
  std::string Caption;
  const class TCSGKDNode* Node = nullptr;
  std::vector<TCSGTreeItem> Children;
};

// A node of the k-d tree over triangles. Nodes split lazily: the decision
// is taken on the first read of Splitted or SplittedCSG.
class TCSGKDNode {
public:
  // Leaves keep fewer triangles than this whole.
  static constexpr int32_t MinSplitCount = 15;
  // Nodes deeper than this stay leaves (leaves reach level 21 at most).
  static constexpr int32_t MaxSplitLevel = 20;
  // A split must bring the triangle references per triangle below this.
  static constexpr double MaxSplitCost = 1.3;
  static constexpr double EmptyDistance = 1e25;

  explicit TCSGKDNode(TCSGKDNode* AOwner = nullptr);
  virtual ~TCSGKDNode();
  TCSGKDNode(const TCSGKDNode&) = delete;
  TCSGKDNode& operator=(const TCSGKDNode&) = delete;

  void AddTriangle(TCSG3DTriangle* Tri) { FTriList.push_back(Tri); }
  TCSG3DTriangle* GetTriangles(int32_t Index) const { return FTriList[static_cast<size_t>(Index)]; }
  int32_t TriCount() const { return static_cast<int32_t>(FTriList.size()); }
  const std::vector<TCSG3DTriangle*>& TriList() const { return FTriList; }

  bool Splitted() {
    if (!FTryToSplit) Split();
    return FSplitted;
  }
  bool SplittedCSG() {
    if (!FTryToSplit) Split();
    return FSplittedCSG;
  }
  TCSGKDNode* ChildL() const { return FChildL.get(); }
  TCSGKDNode* ChildR() const { return FChildR.get(); }
  TCSGKDNode* Owner() const { return FOwner; }
  int32_t Level() const { return FLevel; }
  int32_t SplitAxis() const { return FSplitAxis; }
  double SplitPos() const { return FSplitPos; }
  const TVector3d& GMin() const { return FGMin; }
  const TVector3d& GMax() const { return FGMax; }
  const TVector3d& GPos() const { return FGPos; }
  const TVector3d& GSize() const { return FGSize; }

  // Triangles the ray crosses (each once; a crossing behind the origin by
  // less than a thousandth of the tolerance counts).
  int32_t IntersectCount(const TCSGTestRay& Ray);
  // The nearest hit with 0 < t < Distance; on success Distance := t.
  bool FindIntersectDistance(const TCSGTestRay& Ray, double& Distance);
  // Distance to the nearest triangle; 1e25 without triangles.
  double ClosestDistance(const TVector3d& Pos);
  // The same, but Bound when no triangle is nearer than Bound (only the
  // nodes within Bound of Pos are looked at).
  double ClosestDistance(const TVector3d& Pos, double Bound) { return ClosestDistanceWithin(Pos, Bound); }
  // Appends the item of this node (and its subtree) to Parent; returns the
  // number of triangle references in the leaves below.
  int32_t AddToTree(TCSGTreeItem& Parent);

  // The union of the triangles' boxes widened by the tolerance
  // (CSGTolerance), within the box the parent gave; nothing changes
  // without triangles.
  void UpdateBox();
  // References after a split at Pos on Axis per triangle before it (1..2).
  double SplitCost(int32_t Axis, double Pos) const;
  // The separating-axis test of the ray's line against the node's box,
  // with the origin tested per axis.
  bool RayHitsBox(const TCSGTestRay& Ray) const;

protected:
  void Split();
  double ClosestDistanceWithin(const TVector3d& Pos, double Bound);
  void SetBox(const TVector3d& AMin, const TVector3d& AMax);

  TCSGKDNode* FOwner;
  std::vector<TCSG3DTriangle*> FTriList;
  TVector3d FGMin, FGMax, FGPos, FGSize;
  int32_t FLevel = 0;
  bool FTryToSplit = false;
  bool FSplitted = false;
  bool FSplittedCSG = false;
  double FSplitPos = 0;
  int32_t FSplitAxis = 0;
  std::unique_ptr<TCSGKDNode> FChildL, FChildR;
};

// The root of an index over the working triangles of one or two operands.
class TCSGKDTree : public TCSGKDNode {
public:
  explicit TCSGKDTree(const TCSGOperand& Source);
  TCSGKDTree(const TCSGOperand& Source1, const TCSGOperand* Source2);
  // Over a plain set of triangles (which must outlive the tree).
  explicit TCSGKDTree(const std::vector<TCSG3DTriangle*>& Triangles);

  // Parity of the crossings of a random ray from Pos; a ray passing within
  // 1e-4 of the tolerance of a side of a triangle it meets (or running along
  // a face) is cast again, up to 8 rays. The directions come from the
  // tree's own generator, seeded from its triangles, so that the answers
  // depend on the triangles only.
  bool IsPointInside(const TVector3d& Pos);
  TCSGTestRay& Ray() { return FRay; }

private:
  void SeedFromTriangles();

  TCSGTestRay FRay;
  TRandomGenerator FRandom;
};

// ---- Splitting ----
// Cuts A's working triangles by the triangles of B (the unsplit copy of the
// other side, with its own index).
void SplitByOperand(TCSGOperand& A, TCSGOperand& B);
// The walk of B's tree for the pieces of one of A's triangles (the first
// entry is the triangle itself; its box covers all its pieces).
void SplitByKDNode(std::vector<TCSG3DTriangle*>& Pieces, TCSGKDNode* Node, TCSGOperand& A, int32_t Query);
// Cuts every triangle of A and of B once along the whole intersection
// curve: the cut of each pair of triangles is computed once, its points are
// shared by both sides, and each cut triangle is triangulated anew with its
// cuts as edges. CopyA and CopyB are the unsplit copies with their indexes.
void SplitOperandsAlongCurve(TCSGOperand& A, TCSGOperand& CopyA, TCSGOperand& B, TCSGOperand& CopyB);
// Cuts one piece of A by one triangle T of the other side.
void SplitTriangleByTriangle(TCSG3DTriangle* Piece, const TCSG3DTriangle* T, TCSGOperand& A);

// One side of an operation.
class TCSGOperand {
public:
  TCSGOperand() = default;
  ~TCSGOperand();
  TCSGOperand(const TCSGOperand&) = delete;
  TCSGOperand& operator=(const TCSGOperand&) = delete;

  int32_t TriCount() const { return static_cast<int32_t>(FList.size()); }
  TCSG3DTriangle* GetTriangle(int32_t Index) const { return FList[static_cast<size_t>(Index)].get(); }
  const std::vector<TTriangleList*>& MeshList() const { return FMeshList; }
  const TList3D& ObjectList() const { return FObjectList; }
  TSolidBody* ResultMesh() const { return FResultMesh; }
  void SetResultMesh(TSolidBody* Value) { FResultMesh = Value; }
  bool TransformToGCS() const { return FTransformToGCS; }
  void SetTransformToGCS(bool Value) { FTransformToGCS = Value; }
  TCSGKDTree* KDTree() const { return FKDTree; }

  // A working copy of T (same Owner list), in global coordinates when
  // TransformToGCS; the face normal recomputed, the box set.
  TCSG3DTriangle* Add(const T3DTriangle& T);
  // Every triangle of every list of the mesh; the lists become targets of
  // the write-back.
  void AddMesh(TTriMesh* Mesh);
  // A solid body with AddMesh, a list with each child; every object added
  // is remembered for edge processing and the size notice.
  void AddObject(TObject3D* Obj);
  void Delete(int32_t Index);
  // Copies of Source's triangles, mesh lists, objects and TransformToGCS
  // (not its index, not ResultMesh).
  void Assign(const TCSGOperand& Source);
  // Frees the triangles, forgets the lists and objects.
  void Clear();
  // The box of the working triangles; false without triangles.
  bool CalcSize(TVector3d& Min, TVector3d& Max) const;
  // Cuts the edges of the objects where they cross the surface indexed by
  // KDTree and deletes those lying outside it.
  void CutEdges(TCSGKDTree& KDTree);
  // Removes the edges of the objects.
  void ClearEdges();
  // The caption tree of the operand's index (empty without index).
  TCSGTreeItem BuildTree() const;
  // Hands the caption tree to the viewer installed with SetCSGTreeViewer;
  // nothing happens without one.
  void ShowTree() const;

  // An index over the working triangles, owned by the operand.
  void CreateKDTree();
  // Uses another operand's index without owning it (nil: none).
  void SetKDTree(TCSGKDTree* Tree);
  // Frees the working triangles only.
  void ClearTriangles();
  // The working triangles become copies of Source's (lists, objects and
  // index stay).
  void RestoreTriangles(const TCSGOperand& Source);
  // Writes the working triangles back (into ResultMesh or their lists).
  void ApplyResult();
  // Inserts P into Tri (one of this operand's triangles): 0 outside, 1 at a
  // vertex (nothing changes), 2 split in two (P moved onto the side it lies
  // within the tolerance of), 3 split in three.
  int32_t SplitTriangleAtPoint(TCSG3DTriangle* Tri, TVector3d& P);
  // Appends a copy of Src (box included).
  TCSG3DTriangle* AppendCopy(const TCSG3DTriangle& Src);
  // The working triangles themselves.
  std::vector<std::unique_ptr<TCSG3DTriangle>>& Triangles() { return FList; }

private:
  std::vector<std::unique_ptr<TCSG3DTriangle>> FList;
  std::vector<TTriangleList*> FMeshList;
  TSolidBody* FResultMesh = nullptr;
  bool FTransformToGCS = true;
  TCSGKDTree* FKDTree = nullptr;
  bool FFreeKDTree = false;
  TList3D FObjectList;
};

// The viewer of the diagnostic tree (a debug window installed by the view
// library); empty by default.
using TCSGTreeViewer = std::function<void(const TCSGTreeItem& Root)>;
void SetCSGTreeViewer(TCSGTreeViewer Viewer);

// Performs one operation on two operands.
class TCSGOperator {
public:
  TCSGOperator() = default;
  TCSGOperator(const TCSGOperator&) = delete;
  TCSGOperator& operator=(const TCSGOperator&) = delete;

  TCSGOperand& Operand1() { return FOperand1; }
  TCSGOperand& Operand2() { return FOperand2; }
  TCSGFunction CSGFunction() const { return FCSGFunction; }
  void SetCSGFunction(TCSGFunction Value) { FCSGFunction = Value; }
  bool ProcessEdges() const { return FProcessEdges; }
  void SetProcessEdges(bool Value) { FProcessEdges = Value; }

  // Performs CSGFunction, writes the results back, clears both operands and
  // returns the number of triangles of both after the operation. The
  // result is checked (ResultClosed), an open one done again at the finer
  // tolerances; the last one is written back, closed or not.
  int32_t Apply();
  // After Apply: whether the result (the triangles of both operands),
  // welded within the tolerance, uses every side once in each direction.
  // False also when an operand was open. True before any Apply.
  bool ResultClosed() const { return FResultClosed; }
  // Raises ECSGResultNotClosed (the catalogue's text) when the last result
  // was not closed.
  void CheckResultClosed() const;
  // True when the bodies overlap by more than the depth on every axis;
  // writes nothing back; clears both operands.
  bool Intersect(double AllowedPenetrationDepth);
  static bool IsBodiesIntersect(TTriMesh* Body1, TTriMesh* Body2, double AllowedPenetrationDepth);

  // Test hook: the number of Apply calls in this thread so far (tests read
  // the difference across the code they watch).
  static int64_t ApplyCount();
  // Of those, the calls with edge processing on.
  static int64_t ApplyWithEdgesCount();

private:
  TCSGOperand FOperand1, FOperand2;
  TCSGFunction FCSGFunction = csgfSubstraction;
  bool FProcessEdges = false;
  bool FResultClosed = true;
};

// A model node whose first child is the base body and whose other children
// are the tools; building it applies CSGFunction to the children's
// triangles in place.
class TCSGOperation : public T3DObjectList {
  ORV_OBJECT3D_CLASS(TCSGOperation)

public:
  TCSGFunction CSGFunction() const { return FCSGFunction; }
  void SetCSGFunction(TCSGFunction Value) { FCSGFunction = Value; }

  // Builds every child, then applies the function. Tools that overlap
  // each other are united first (in rounds of tools that do not overlap
  // each other), so that they act like one body; then one operation takes
  // the base and all the tools, and every cut triangle of the base is
  // triangulated once with the cuts of every tool. A result
  // that is not closed raises nothing: the node is marked (ResultClosed)
  // and the fault noted in the kernel's debug log, so that the model still
  // shows.
  void Build() override;
  // After Build: whether every operation gave a closed result.
  bool ResultClosed() const { return FResultClosed; }
  // The text of the fault in the current language ("Результат булевой
  // операции не замкнут"), empty when the result is closed.
  std::string ResultFault() const;

  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

protected:
  explicit TCSGOperation(const TObject3DInit& init);

private:
  TCSGFunction FCSGFunction = csgfSubstraction;
  bool FResultClosed = true;
};

} // namespace orv
