// The indexes behind the contour operations of the 3D frame: a grid of
// points for finding ends within a tolerance, the segment index of a
// contour (duplicates and FindLinKont in the order of the list) and the
// chainer that closes chains of segments (KolElemDoZamik). Each gives the
// answer of the plain search over the list, in less than quadratic time.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "draw2d/gprdat.h"

namespace orv::karkas3d {

class TLinKont;

// Points by cells of a square grid. A point is filed in every cell that a
// point within eps of it can fall into, so a query looks in one cell only
// (ids may repeat; callers test the real condition). eps is at most the
// cell.
class TPointGrid {
public:
  TPointGrid(double cell, double eps) : FCell(cell), FEps(eps) {}
  double Cell() const { return FCell; }
  double Eps() const { return FEps; }
  void Clear();
  void Reserve(size_t points);
  void Insert(const Pnt& p, int32_t id);
  template <class F> void Near(const Pnt& p, F&& visit) const {
    if (FSlots.empty()) return;
    const TSlot& slot = FSlots[Find({CoordOf(p.xp), CoordOf(p.yp)})];
    for (int32_t e = slot.Head; e >= 0; e = FEntries[static_cast<size_t>(e)].Next)
      visit(FEntries[static_cast<size_t>(e)].Id);
  }

private:
  struct TKey {
    int64_t x, y;
    bool operator==(const TKey&) const = default;
  };
  // An open-addressed table of cells, each the head of a list of entries.
  struct TSlot {
    TKey Key{0, 0};
    int32_t Head = -1; // -1: a free slot
  };
  struct TEntry {
    int32_t Id, Next;
  };
  static size_t Hash(const TKey& k) {
    uint64_t h =
        static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h ^ (h >> 29));
  }
  size_t Find(const TKey& k) const;
  void Rehash(size_t slots);
  int64_t CoordOf(double v) const;
  // The cells of the reals within eps of v.
  void Range(double v, int64_t& lo, int64_t& hi) const;
  double FCell, FEps;
  std::vector<TSlot> FSlots; // a power of two long
  std::vector<TEntry> FEntries;
  size_t FUsed = 0;
};

// The segments of one contour by their ends, for the tests of "the same
// segment" (both ends coincide within the drawing tolerance, either
// direction).
class TSegmentIndex {
public:
  TSegmentIndex();
  // False once the drawing tolerance outgrew the grid: then the plain
  // search is used.
  bool Usable() const;
  void Added(const std::vector<std::unique_ptr<TLinKont>>& items, int32_t index);
  // The first segment of the list equal to l; -1 when none.
  int32_t FindSame(const std::vector<std::unique_ptr<TLinKont>>& items, const LIN& l) const;

private:
  TPointGrid FGrid;
};

// Closes chains of segments as KolElemDoZamik does on a list, keeping the
// list's order of the segments not taken yet, so that one chainer serves
// every contour split from one list.
class TChainer {
public:
  // Takes the segments over (items is left empty).
  explicit TChainer(std::vector<std::unique_ptr<TLinKont>>& items);
  ~TChainer();
  TChainer(const TChainer&) = delete;
  TChainer& operator=(const TChainer&) = delete;

  // The segments not taken.
  int32_t Count() const { return static_cast<int32_t>(FRest.size()); }
  // The chain from the first segment: with a closure its n segments go to
  // chain, in order, and n is the answer; without one the answer is 0,
  // every segment keeps its new order and, with Del, the first is freed.
  int32_t Next(bool Del, std::vector<std::unique_ptr<TLinKont>>& chain);
  // Appends the segments not taken, in order.
  void TakeAll(std::vector<std::unique_ptr<TLinKont>>& out);

private:
  // replay: the segments are the walk of a chain that did not close, in
  // its order (see Next).
  void Reset(std::vector<std::unique_ptr<TLinKont>>&& items, bool replay);
  std::unique_ptr<TLinKont> Take(int32_t id);
  int32_t NextReplay(bool Del, std::vector<std::unique_ptr<TLinKont>>& chain);
  std::vector<std::unique_ptr<TLinKont>> FSegs; // by order; null once taken
  std::set<int32_t> FRest;
  TPointGrid FGrid; // both ends (a fresh list) or the ends only (a replay)
  bool FReplay = false;
};

} // namespace orv::karkas3d
