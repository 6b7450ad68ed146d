// A uniform grid over the boxes of a list's elements, used by the contour
// algorithms to pass over elements that cannot meet the one at hand. A query
// returns a superset of the elements whose boxes meet the query, in list
// order, so that a scan over the result gives what a scan over the whole
// list gives.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Geometry2D.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv::geomindex {

// The boxes of a short list by their sides, each side's values for all
// elements in a row: MinX[i], MinY[i], MaxX[i], MaxY[i] for element i, the
// rows readable up to an even count (the scan takes two at a time).
struct TBoxSides {
  double *MinX = nullptr, *MinY = nullptr, *MaxX = nullptr, *MaxY = nullptr;
  int Count = 0;
};

// Bit k set for each box Base + k (k < 64, Base + k < Count) that meets the
// box Lo..Hi: none of the comparisons MaxX < Lo.x, Hi.x < MinX, MaxY < Lo.y,
// Hi.y < MinY holds (so that a side not a number excludes nothing). The
// scan calls nothing and has no branch for each box: in the scans of short
// lists which boxes meet is hard to guess.
inline uint64_t MeetingBoxes(const TBoxSides& Boxes, int Base, const T2DPoint& Lo, const T2DPoint& Hi) {
  const int count = Boxes.Count - Base < 64 ? Boxes.Count - Base : 64;
  uint64_t hits = 0;
#if defined(__SSE2__)
  const __m128d lox = _mm_set1_pd(Lo.x), loy = _mm_set1_pd(Lo.y);
  const __m128d hix = _mm_set1_pd(Hi.x), hiy = _mm_set1_pd(Hi.y);
  for (int k = 0; k < count; k += 2) {
    const int i = Base + k;
    const __m128d inX =
        _mm_and_pd(_mm_cmpnlt_pd(_mm_loadu_pd(Boxes.MaxX + i), lox), _mm_cmpnlt_pd(hix, _mm_loadu_pd(Boxes.MinX + i)));
    const __m128d inY =
        _mm_and_pd(_mm_cmpnlt_pd(_mm_loadu_pd(Boxes.MaxY + i), loy), _mm_cmpnlt_pd(hiy, _mm_loadu_pd(Boxes.MinY + i)));
    hits |= uint64_t(_mm_movemask_pd(_mm_and_pd(inX, inY))) << k;
  }
  // The filler after the last box of an odd count.
  if (count < 64) hits &= (uint64_t(1) << count) - 1;
#else
  for (int k = 0; k < count; ++k) {
    const int i = Base + k;
    const bool meets = !(Boxes.MaxX[i] < Lo.x || Hi.x < Boxes.MinX[i] || Boxes.MaxY[i] < Lo.y || Hi.y < Boxes.MinY[i]);
    hits |= uint64_t(meets ? 1 : 0) << k;
  }
#endif
  return hits;
}

// TBoxSides over Store: room for Count boxes (and the filler), set with Set.
class TBoxSidesStore {
public:
  explicit TBoxSidesStore(std::vector<double>& Store) : FStore(Store) {}
  void Reset(int Count) {
    FStride = (Count + 1) & ~1;
    FStore.assign(size_t(4) * FStride, 0);
    double* at = FStore.data();
    FSides = {at, at + FStride, at + 2 * FStride, at + 3 * FStride, Count};
  }
  void Set(int Index, const T2DPoint& Min, const T2DPoint& Max) {
    FSides.MinX[Index] = Min.x;
    FSides.MinY[Index] = Min.y;
    FSides.MaxX[Index] = Max.x;
    FSides.MaxY[Index] = Max.y;
  }
  const TBoxSides& Sides() const { return FSides; }

private:
  std::vector<double>& FStore;
  int FStride = 0;
  TBoxSides FSides;
};

// A working array lent by the thread for one use and given back with its
// room when the use ends, so that the many small Booleans of a drawing do
// not allocate their arrays each time. Uses that overlap take different
// slots; one nested in a use of the same slot gets an array of its own.
template <class T, int Slot = 0> class TScratch {
public:
  TScratch() {
    FItems.swap(Spare());
    FItems.clear();
  }
  ~TScratch() {
    std::vector<T>& spare = Spare();
    if (FItems.capacity() <= MaxKept && FItems.capacity() > spare.capacity()) {
      FItems.clear();
      FItems.swap(spare);
    }
  }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;
  std::vector<T>& operator*() { return FItems; }
  std::vector<T>* operator->() { return &FItems; }

private:
  // Larger arrays go back to the heap.
  static constexpr size_t MaxKept = size_t(1) << 16;
  static std::vector<T>& Spare() {
    thread_local std::vector<T> spare;
    return spare;
  }
  std::vector<T> FItems;
};

// Below this many elements the plain scans are used.
constexpr int IndexThreshold = 24;

// A box around a line, arc, circle or ellipse that holds every point of it
// (an arc's box without the angle functions of Gabarits).
void ElementBox(const T2DElement& El, T2DPoint& Min, T2DPoint& Max);

// What the grid needs of one element of a list: its kind and the box of
// ElementBox (lines, arcs, circles and ellipses only).
struct TListBox {
  enum TKind : uint8_t { kNone, kOther, kBoxed, kCircle };
  T2DPoint Min, Max;
  TKind Kind = kNone; // kNone for an empty entry, kOther for one without a box
};

// The boxes of a list's elements, in list order, into Boxes.
void ListBoxes(const T2DElemList& List, std::vector<TListBox>& Boxes);

class TElementBoxIndex {
public:
  // Every element's box is widened by Margin on all sides. The grid has
  // about Density cells per element.
  TElementBoxIndex(const T2DElemList& List, double Margin, double Density = 1);
  // The same over the boxes of ListBoxes, worked out once for several uses.
  TElementBoxIndex(const std::vector<TListBox>& Boxes, double Margin, double Density = 1);
  // The storage goes back to a pool of the thread, for the next grid.
  ~TElementBoxIndex();
  TElementBoxIndex(const TElementBoxIndex&) = delete;
  TElementBoxIndex& operator=(const TElementBoxIndex&) = delete;

  // Indices (ascending) of the elements whose widened boxes may meet the box
  // Min..Max.
  void Query(const T2DPoint& Min, const T2DPoint& Max, std::vector<int>& Out);
  // The same in no particular order.
  void QueryUnordered(const T2DPoint& Min, const T2DPoint& Max, std::vector<int>& Out);
  // Indices of the elements that the ray P + t*D (t >= 0, D.x and
  // D.y positive) may cross, and of every circle (whose crossing does not
  // depend on the ray).
  // The same in no particular order: for sums over the candidates.
  void QueryRay(const T2DPoint& P, const T2DPoint& D, std::vector<int>& Out);
  // Some element's widened box meets the box Min..Max (always true for
  // elements without a finite box).
  bool Meets(const T2DPoint& Min, const T2DPoint& Max) const;
  // The widened box of the element at Index meets the box Min..Max (true
  // for an element without a finite box).
  bool BoxMeets(int Index, const T2DPoint& Min, const T2DPoint& Max) const {
    return !FBoxed[Index] ||
           (FMin[Index].x <= Max.x && Min.x <= FMax[Index].x && FMin[Index].y <= Max.y && Min.y <= FMax[Index].y);
  }

private:
  // By the cells' reciprocal sizes: the grid is entered and queried through
  // the same two functions, so a cell boundary an ulp off moves nothing.
  int CellX(double x) const { return Clamp((x - FX0) * FPerCellW, FNx, FLastX); }
  int CellY(double y) const { return Clamp((y - FY0) * FPerCellH, FNy, FLastY); }
  // The floor of V clamped to 0 .. Cells - 1 (Last is that as a number),
  // without the floor: V below 1 (or not a number) gives 0, V from Last on
  // the last cell, and in between the floor of V is its cut-off.
  static int Clamp(double V, int Cells, double Last) {
    if (!(V >= 1)) return 0;
    return V >= Last ? Cells - 1 : static_cast<int>(V);
  }
  void Mark(int Index, std::vector<int>& Out) {
    if (FStamp[Index] == FGeneration) return;
    FStamp[Index] = FGeneration;
    Out.push_back(Index);
  }
  void CollectCells(int x0, int x1, int y0, int y1, std::vector<int>& Out);
  void Build(const std::vector<TListBox>& Boxes, double Density);
  struct TPoolAccess;

  int FCount = 0;
  double FMargin = 0;
  double FX0 = 0, FY0 = 0, FCellW = 1, FCellH = 1, FPerCellW = 1, FPerCellH = 1;
  int FNx = 1, FNy = 1;
  double FLastX = 0, FLastY = 0; // FNx - 1, FNy - 1
  // The elements of cell c are FCellItems[FCellStart[c] .. FCellStart[c + 1]).
  std::vector<int> FCellStart;
  std::vector<int> FCellItems;
  std::vector<T2DPoint> FMin, FMax;
  std::vector<uint8_t> FBoxed;
  // Elements in no cell: boxes too large or not finite, nested lists.
  std::vector<int> FAlways;
  std::vector<int> FCircles;
  std::vector<uint32_t> FStamp;
  uint32_t FGeneration = 0;
  // The cells of each element entered in cells (x0, x1, y0, y1), while the
  // grid is built.
  std::vector<std::array<int, 4>> FRanges;
};

// The ends of the lines and arcs of a list bucketed in a uniform grid, so
// that the elements with an end at a point are found without a scan. The
// elements may be turned round afterwards (their ends swap places), not
// moved.
// SplitElementsAtIntersections that also appends to Far (when given) the
// pieces of the elements of Src whose boxes meet no box of an element of
// Others widened by 0.01: pieces more than 0.01 away from every element of
// Others.
void SplitRecordingFar(const T2DElemList& Src, const T2DElemList& Others, T2DElemList& Dest,
                       std::vector<const T2DElement*>* Far);
// What SplitBothRecorded keeps of one list's pieces, in the order they are
// made. Given Parents and Far: the index of the element of the list each
// was cut from, and whether it keeps more than 0.01 from every element of
// the other list (1: by the boxes, as the Far of SplitRecordingFar, or for
// a line whose box meets only lines, each lying clear of the other's
// carrier); given FarPieces, those far pieces appended. Grid is the grid over the list's own
// elements, their boxes widened by 0.01 (none for a short list).
//
// Far holds kFar for a far piece and kHalfClear for the first or last piece
// of a line cut in two or more of which the half at the line's own end
// keeps more than 0.0025 from every element of the other list; given
// HalfClearPieces, those pieces appended.
struct TSplitRecord {
  static constexpr uint8_t kFar = 1, kHalfClear = 2;
  std::vector<int>* Parents = nullptr;
  std::vector<uint8_t>* Far = nullptr;
  std::vector<const T2DElement*>* FarPieces = nullptr;
  std::vector<const T2DElement*>* HalfClearPieces = nullptr;
  std::unique_ptr<TElementBoxIndex> Grid;
};
// Splits A at B into PiecesA and B at A into PiecesB, each list's boxes and
// grid worked out once for both splits; Parents and Far are refilled.
void SplitBothRecorded(const T2DElemList& A, const T2DElemList& B, T2DElemList& PiecesA, TSplitRecord& RecordA,
                       T2DElemList& PiecesB, TSplitRecord& RecordB);

class TEndPointHash {
public:
  explicit TEndPointHash(const std::vector<T2DElement*>& Items);

  // Indices (ascending, without repeats) of the elements that may have an
  // end within the point tolerance of P.
  void Query(const T2DPoint& P, std::vector<int>& Out) const;

private:
  int CellX(double x) const { return Clamp(std::floor((x - FX0) / FCellW)); }
  int CellY(double y) const { return Clamp(std::floor((y - FY0) / FCellH)); }
  int Clamp(double Cell) const {
    if (!(Cell > 0)) return 0;
    return Cell >= FSide - 1 ? FSide - 1 : static_cast<int>(Cell);
  }
  size_t Cell(const T2DPoint& P) const { return size_t(CellY(P.y)) * FSide + CellX(P.x); }

  int FSide = 1;
  double FX0 = 0, FY0 = 0, FCellW = 1, FCellH = 1;
  std::vector<int> FStart;
  std::vector<int> FEntries;
  std::vector<int> FUnhashed;
};

} // namespace orv::geomindex
