// Drawings.Objects3D.HLOptimizer: the line optimiser of projected views and
// its three search trees.
//
// The segments of a hidden-line view are raw: touching objects repeat the
// same edge, cutting leaves collinear pieces that touch, and round edges
// come as chains of short chords. THLLines is a list of such segments (it
// refers to them and never frees them; it must not outlive their owner) and
// carries the passes that clean it up: FuseByPointKD merges collinear
// segments meeting at an end point, FuseByLinesKD those that overlap or
// touch anywhere, FuseLinesToArcsAndCircles rebuilds chains of at least
// seven equal chords on one circle as arcs and circles, and
// RemoveInvisibleUnderVisible drops hidden segments that one visible segment
// covers entirely. The passes work on x and y only; a merged segment has
// z = 0 at both ends.
//
// The trees bring candidates together so that the pairwise tests run inside
// small groups: the point tree partitions end points, the angle tree
// directions, the parallel tree the offsets of one direction. A node holding
// more than 194 entries is split at the middle of its range unless its
// entries cannot be separated (within 0.001). A group that stays larger than
// that (one line cut into many pieces) is merged by one sort along its line
// and a sweep instead of the pairwise scan, with the same result: the first
// segment of each touching run, in list order, absorbs the rest and keeps
// its owner.
//
// Progress: every Optimize reports 100 to its node's callback before its own
// work; the children's callbacks report p as p / 2 (left) and 50 + p / 2
// (right) to their parent's. A handler that sets the cancel flag makes that
// node skip its own group.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "drawgen/HiddenLineRemoval.h"
#include "geometry/Geometry2D.h"

namespace orv {

class T2DElemList;

// The node bar: a node with more entries than this is split when it can be.
inline constexpr int32_t HLTreeSplitBar = 194;

// A list of segment references with the optimiser's passes.
class THLLines : public std::vector<THLLine*> {
public:
  using std::vector<THLLine*>::vector;

  // The bounds of the segments' stored Min and Max; (0, 0) for both when
  // the list is empty.
  void Gabarits(T2DPoint& Min, T2DPoint& Max) const;
  // The pairwise merge of one small group: each segment from the first
  // absorbs every later one that CollinearUnion joins to it, restarting
  // after each merge.
  void FuseContour();
  // The merge of a group whose segments lie on one line: sorted along the
  // line and swept, the first segment of each touching run in list order
  // absorbing the rest. Segments that CollinearUnion refuses to join to
  // their run are merged pairwise afterwards.
  void FuseCollinearRuns();
  void FuseByPointKD(const THLProgressEvent& OnProgress);
  void FuseByLinesKD(const THLProgressEvent& OnProgress);
  // OnProgress is accepted and not called; the new elements go to
  // OutContour (the caller's).
  void FuseLinesToArcsAndCircles(const THLProgressEvent& OnProgress, T2DElemList& OutContour);
  // Called on the visible list: changes Hidden only.
  void RemoveInvisibleUnderVisible(THLLines& Hidden) const;
};

// The direction key: a unit vector with y >= 0 that both directions of one
// line share; a near-horizontal segment pointing left (|y| < 0.001) gets
// exactly (1, 0).
T2DPoint HLDirectionKey(const THLLine& Line);

// The merged segment of A and B (z = 0, no owner; Min, Max and LineDir not
// set), or nothing when they are not parallel (|dA·dB| < 0.999999), A's
// start lies more than 0.001 off B's line, or they are more than 0.001
// apart on the measuring axis. The ends are taken on B's line.
std::unique_ptr<THLLine> CollinearUnion(const THLLine& A, const THLLine& B);

// ---------------------------------------------------------------------------
// The point tree

class TDrHLTreePointNode;

// One end point of a segment.
class TDrHLTreePoint {
public:
  // Axis 0 is x, 1 is y; any other raises Exception "Invalid axis".
  double GetVal(int32_t Axis) const;
  void SetVal(int32_t Axis, double Value);

  double x = 0, y = 0;
  THLLine* Line = nullptr;
  TDrHLTreePointNode* Node = nullptr; // the leaf holding the point, once split
  TDrHLTreePoint* SecondPoint = nullptr;
  // The segment was absorbed by a cluster merge: the point is out of the
  // tree wherever it still sits.
  bool Removed = false;
  // GetLines has taken the segment (through this point or the other).
  bool Collected = false;
};

// A list of points that owns them or not, as chosen at creation.
class TDrHLTreePoints : public std::vector<TDrHLTreePoint*> {
public:
  explicit TDrHLTreePoints(bool AOwnsObjects = false) : FOwnsObjects(AOwnsObjects) {}
  ~TDrHLTreePoints();
  TDrHLTreePoints(const TDrHLTreePoints&) = delete;
  TDrHLTreePoints& operator=(const TDrHLTreePoints&) = delete;
  bool OwnsObjects() const { return FOwnsObjects; }

private:
  bool FOwnsObjects;
};

class TDrHLTreePointNode {
public:
  explicit TDrHLTreePointNode(TDrHLTreePointNode* AOwner = nullptr);
  ~TDrHLTreePointNode();
  TDrHLTreePointNode(const TDrHLTreePointNode&) = delete;
  TDrHLTreePointNode& operator=(const TDrHLTreePointNode&) = delete;

  TDrHLTreePoints& Points() { return FPoints; }
  const TDrHLTreePoints& Points() const { return FPoints; }
  bool Splitted() const { return FSplitted; }
  TDrHLTreePointNode* ChildL() const { return FChildL.get(); }
  TDrHLTreePointNode* ChildR() const { return FChildR.get(); }
  const THLProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(THLProgressEvent Value) { FOnProgress = std::move(Value); }
  int32_t Level() const { return FLevel; }
  bool Calced() const { return FCalced; }
  int32_t SplitAxis() const { return FSplitAxis; }
  double SplitPos() const { return FSplitPos; }
  const T2DPoint& GMin() const { return FGMin; }
  const T2DPoint& GMax() const { return FGMax; }
  void SetBox(const T2DPoint& AMin, const T2DPoint& AMax);

  void Split();
  // Merges, at every cluster of coinciding end points, the collinear
  // segments meeting there; an absorbed segment leaves the tree.
  void Optimize();
  // Every segment still in the tree, once.
  void GetLines(THLLines& List) const;
  // Appends the points within 0.001 of P in x and in y.
  void FindPoints(const T2DPoint& P, std::vector<TDrHLTreePoint*>& Result) const;

private:
  void CollectLines(THLLines& List) const;
  void MergeCluster(std::vector<TDrHLTreePoint*>& Cluster);

  TDrHLTreePointNode* FOwner;
  TDrHLTreePoints FPoints; // not owned
  T2DPoint FGMin, FGMax;
  int32_t FLevel = 0;
  bool FSplitted = false;
  double FSplitPos = 0;
  int32_t FSplitAxis = 0;
  std::unique_ptr<TDrHLTreePointNode> FChildL, FChildR;
  bool FCalced = false;
  // The parent's split has set the box from the points it handed over.
  bool FBoundsKnown = false;
  THLProgressEvent FOnProgress;
};

// ---------------------------------------------------------------------------
// The angle and parallel trees

// A segment with its direction key, and a segment with its offset; kept in
// the order of entry.
using TDrHLTreeLines = std::vector<std::pair<THLLine*, T2DPoint>>;
using TDrHLTreeLinesPar = std::vector<std::pair<THLLine*, double>>;

// Works on one group in place: whatever the list holds afterwards is what
// the group keeps.
using TDrHLTreeLinesNodeAction = std::function<void(THLLines& Group)>;

// Segments of one angle group, partitioned by their offset from the origin.
class TDrHLTreeLinesParallelNode {
public:
  explicit TDrHLTreeLinesParallelNode(TDrHLTreeLinesParallelNode* AOwner = nullptr);
  ~TDrHLTreeLinesParallelNode();
  TDrHLTreeLinesParallelNode(const TDrHLTreeLinesParallelNode&) = delete;
  TDrHLTreeLinesParallelNode& operator=(const TDrHLTreeLinesParallelNode&) = delete;

  TDrHLTreeLinesPar& Lines() { return FLines; }
  bool Splitted() const { return FSplitted; }
  TDrHLTreeLinesParallelNode* ChildL() const { return FChildL.get(); }
  TDrHLTreeLinesParallelNode* ChildR() const { return FChildR.get(); }
  const THLProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(THLProgressEvent Value) { FOnProgress = std::move(Value); }
  bool Calced() const { return FCalced; }

  void Split();
  void Optimize(const TDrHLTreeLinesNodeAction& Action);
  // Every segment of the subtree with a zero key.
  void GetLines(TDrHLTreeLines& List) const;

private:
  TDrHLTreeLinesParallelNode* FOwner;
  TDrHLTreeLinesPar FLines;
  int32_t FLevel = 0;
  bool FSplitted = false;
  std::unique_ptr<TDrHLTreeLinesParallelNode> FChildL, FChildR;
  bool FCalced = false;
  THLProgressEvent FOnProgress;
};

// Segments partitioned by direction key.
class TDrHLTreeLinesAngleNode {
public:
  explicit TDrHLTreeLinesAngleNode(TDrHLTreeLinesAngleNode* AOwner = nullptr);
  ~TDrHLTreeLinesAngleNode();
  TDrHLTreeLinesAngleNode(const TDrHLTreeLinesAngleNode&) = delete;
  TDrHLTreeLinesAngleNode& operator=(const TDrHLTreeLinesAngleNode&) = delete;

  TDrHLTreeLines& Lines() { return FLines; }
  // Adds a segment with its direction key.
  void Add(THLLine* Line) { FLines.emplace_back(Line, HLDirectionKey(*Line)); }
  bool Splitted() const { return FSplitted; }
  TDrHLTreeLinesAngleNode* ChildL() const { return FChildL.get(); }
  TDrHLTreeLinesAngleNode* ChildR() const { return FChildR.get(); }
  const THLProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(THLProgressEvent Value) { FOnProgress = std::move(Value); }
  bool Calced() const { return FCalced; }

  void Split();
  // Each leaf's segments go through a parallel tree whose groups the action
  // works on.
  void Optimize(const TDrHLTreeLinesNodeAction& Action);
  void GetLines(THLLines& List) const;

private:
  TDrHLTreeLinesAngleNode* FOwner;
  TDrHLTreeLines FLines;
  int32_t FLevel = 0;
  bool FSplitted = false;
  std::unique_ptr<TDrHLTreeLinesAngleNode> FChildL, FChildR;
  bool FCalced = false;
  THLProgressEvent FOnProgress;
};

} // namespace orv
