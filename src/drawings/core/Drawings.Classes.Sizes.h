// The hole dimensions of a panel drawing: chains of dimension points on the
// four sides of the contour. A point holds copies of the holes that share a
// coordinate along its chain; the chains of opposite sides are balanced by
// the room they take and how near their holes lie to each side.
#pragma once

#include <memory>
#include <vector>

#include "drawings/core/Drawings.Classes.h"
#include "furniture/HoleDrilling.h"

namespace orv {

// One dimension point: copies of the holes sharing one coordinate.
class TSizePoint : public TDrillHoleList {
public:
  TSizePoint() : TDrillHoleList(true) {}
  // Appends a copy of the hole (same body and fastener).
  void AddHole(const TDrilledHole& hole);
};

// One dimension chain of a side.
class TSize {
public:
  explicit TSize(TSizedGroup group) : FGroup(group) {}
  TSizedGroup Group() const { return FGroup; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TSizePoint* Items(int32_t index) const { return FItems.at(size_t(index)).get(); }
  TSizePoint* operator[](int32_t index) const { return Items(index); }
  TSizePoint* AddNew();
  // Appends copies of the source's points.
  void Assign(const TSize& source);
  std::unique_ptr<TSize> CreateCopy() const;
  // One hole a point: the one nearest the side with DrawFastImmediate on,
  // the farthest without. "SPoint.Count = 0" for an empty point.
  void GetSizedHoles(TSizedGroup group, TSizePoint& sizedHoles) const;
  void CalcSizedHoles() { GetSizedHoles(FGroup, FSizedHoles); }
  TSizePoint& SizedHoles() { return FSizedHoles; }
  int32_t GetRealCountHoles() const;
  void SortSizePoints();
  // The source's points join the points of the same coordinate, else are
  // added.
  void Merge(const TSize& source);
  double Height() const { return FHeight; }
  void SetHeight(double value) { FHeight = value; }

private:
  TSizedGroup FGroup;
  std::vector<std::unique_ptr<TSizePoint>> FItems;
  TSizePoint FSizedHoles;
  double FHeight = 0;
};

class TSizesList;

// The chains of one side.
class TGroupSizes {
public:
  TGroupSizes(TSizedGroup group, TSizesList* owner) : FGroup(group), FOwner(owner) {}
  TSizedGroup Group() const { return FGroup; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TSize* Items(int32_t index) const { return FItems.at(size_t(index)).get(); }
  TSize* operator[](int32_t index) const { return Items(index); }
  void Clear() { FItems.clear(); }
  TSize* Add(std::unique_ptr<TSize> size);
  // One chain from the holes (sorted along the side's axis in place).
  void AddSizeFromHoles(TDrillHoleList& holes);
  // Takes the source's chains from its last to its first.
  void MoveItems(TGroupSizes& source);
  // Most points first.
  void SortSizes();
  double GetAllSizeHeight(bool addOffs, bool addGabSize) const;
  void GetSizeLinePoints(TSizedBase flags, double offs, Pnt& startPoint, Pnt& linePoint, Pnt& endPoint) const;
  TBoundRect4P Bounds;

private:
  TSizedGroup FGroup;
  TSizesList* FOwner;
  std::vector<std::unique_ptr<TSize>> FItems;
};

// The four sides.
class TSizesList {
public:
  TSizesList();
  TGroupSizes LeftList, RightList, TopList, BottomList;
  void Clear();
  TGroupSizes* GetSizesGroup(TSizedGroup group);
  // The sides of the overall dimensions: the top or bottom and the left or
  // right that hold fewer chains.
  TSizedBase GetGabSizesPos() const;
  void SortAllSizes();
  // Places every chain of opposite sides on the cheaper one.
  void BalanceSides(const TBoundRect4P& bounds);
};

// Orders dimension points by their first hole.
class TSorterTSizePoints {
public:
  explicit TSorterTSizePoints(TSortAxis axis) : FSortAxis(axis) {}
  int Compare(const TSizePoint& left, const TSizePoint& right) const;
  void Sort(std::vector<std::unique_ptr<TSizePoint>>& points) const;

private:
  TSortAxis FSortAxis;
};

} // namespace orv
